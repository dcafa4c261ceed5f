// ZRV_?TPPACK / ZRV_?TPUNPACK and their LAPACKE forms: submatrices inside, across and on the edge
// of either triangle, every TRANS, both layouts, against plain loops over a packed layout built by
// enumeration; elements outside the triangle and the arrays' padding stay untouched; round trips;
// illegal arguments.
#include <string>

#include "api.h"
#include "extension_support.h"
#include "xerbla_capture.h"

using namespace extension_test;
using namespace lapack_extras_test;

namespace {
// The LAPACKE row- and column-major layout codes.
constexpr int kRowMajor = 101, kColMajor = 102;

// Position of element (r, c) of the N x N triangle in the packed array, or -1 outside it: the
// triangle's elements enumerated column by column (column-major) or row by row (row-major).
std::vector<int> packed_index(int n, bool upper, bool row_major) {
    // The index is addressed column-major as r + c * n whatever the packing order, and is -1
    // outside the triangle.
    std::vector<int> index(static_cast<size_t>(n * n), -1);
    // For example, with n = 3 and upper: column-major gives (0,0)=0, (0,1)=1, (1,1)=2, (0,2)=3;
    // row-major gives (0,0)=0, (0,1)=1, (0,2)=2, (1,1)=3.
    int next = 0;
    for (int outer = 0; outer < n; ++outer)
        for (int inner = 0; inner < n; ++inner) {
            const int r = row_major ? outer : inner, c = row_major ? inner : outer;
            if (upper ? r <= c : r >= c) index[static_cast<size_t>(r + c * n)] = next++;
        }
    return index;
}

// The Fortran entry, the high-level LAPACKE form, and the LAPACKE _work form.
enum Form { kFortran, kLapacke, kLapackeWork };
// i and j are the 1-based position in the N x N matrix of the submatrix's top-left element, which
// has rows x cols elements.
struct Case {
    int i, j, rows, cols;
};
// With n = 6 these cover the whole matrix, an interior block, the corner (6,6), zero rows, and
// blocks reaching the last row or column. The triangle holds 6 * 7 / 2 = 21 elements, which is
// AP's length.
const Case kCases[] = {{1, 1, 6, 6}, {2, 3, 3, 2}, {4, 2, 3, 4}, {6, 6, 1, 1}, {3, 1, 0, 4}, {1, 5, 6, 2}, {5, 1, 2, 6}};

template <typename T>
class Packing : public testing::Test {};
TYPED_TEST_SUITE(Packing, Precisions);

// Only 'C' conjugates; the transposition itself is done by a_at's index swap.
template <typename T>
T op(char trans, T x) {
    return trans == 'C' ? conj_if(x, true) : x;
}

TYPED_TEST(Packing, CopiesTheTrianglesPartOfTheSubmatrix) {
    using T = TypeParam;
    using A = Api<T>;
    const int n = 6;
    for (Form form : {kFortran, kLapacke, kLapackeWork})
        for (bool row_major : {false, true}) {
            // The Fortran form takes no layout, so it runs only column-major.
            if (form == kFortran && row_major) continue;
            for (char uplo : {'U', 'L'})
                for (char trans : {'N', 'T', 'C'})
                    for (const Case &c : kCases) {
                        SCOPED_TRACE(testing::Message() << "form " << form << " row-major " << row_major << " uplo "
                                                        << uplo << " trans " << trans << " at " << c.i << "," << c.j
                                                        << " " << c.rows << "x" << c.cols);
                        const std::vector<int> index = packed_index(n, uplo == 'U', row_major);
                        // For TRANS 'T' or 'C', A holds the cols x rows transpose of the
                        // submatrix.
                        const int a_rows = trans == 'N' ? c.rows : c.cols, a_cols = trans == 'N' ? c.cols : c.rows;
                        // Two elements beyond the minimum leave padding in each leading dimension.
                        const int lda = (row_major ? a_cols : a_rows) + 2;
                        const size_t a_size = static_cast<size_t>(lda) * (row_major ? a_rows : a_cols);
                        // Element (p, q) of the submatrix in A as stored.
                        auto a_at = [&](int p, int q) {
                            // For example, with 'T', column-major, and (p, q) = (1, 2): x = 2, y =
                            // 1, giving 2 + lda.
                            const int x = trans == 'N' ? p : q, y = trans == 'N' ? q : p;
                            return static_cast<size_t>(row_major ? x * lda + y : x + y * lda);
                        };
                        auto in_triangle = [&](int p, int q) {
                            // Maps submatrix (p, q) to (i - 1 + p, j - 1 + q) of the full matrix
                            // and returns its packed position, or -1.
                            return index[static_cast<size_t>(c.i - 1 + p + (c.j - 1 + q) * n)];
                        };
                        const std::vector<T> a = random_values<T>(a_size, 1), ap = random_values<T>(21, 2);
                        // Guard fills of -7 and -9 expose writes outside the expected elements.
                        const std::vector<T> a_guard(a_size, T(-7)), ap_guard(21, T(-9));

                        // Returns INFO for the Fortran form or the LAPACKE return value, so both
                        // directions share one call site.
                        auto run = [&](bool pack, T *packed, T *full) {
                            if (form == kFortran) {
                                // -99 makes an unwritten INFO fail the check against 0.
                                int info = -99;
                                if (pack)
                                    A::tppack(&uplo, &trans, &n, packed, &c.i, &c.j, &c.rows, &c.cols, full, &lda,
                                              &info, 1, 1);
                                else
                                    A::tpunpack(&uplo, &trans, &n, packed, &c.i, &c.j, &c.rows, &c.cols, full, &lda,
                                                &info, 1, 1);
                                return info;
                            }
                            const int layout = row_major ? kRowMajor : kColMajor;
                            if (pack)
                                return (form == kLapacke ? A::lapacke_tppack : A::lapacke_tppack_work)(
                                    layout, uplo, trans, n, packed, c.i, c.j, c.rows, c.cols, full, lda);
                            return (form == kLapacke ? A::lapacke_tpunpack : A::lapacke_tpunpack_work)(
                                layout, uplo, trans, n, packed, c.i, c.j, c.rows, c.cols, full, lda);
                        };

                        // Pack into a guarded AP: the copied elements are op(A)'s, the others stay.
                        std::vector<T> packed = ap_guard, full = a;
                        // Packing must only read A, so full must still equal a.
                        ASSERT_EQ(run(true, packed.data(), full.data()), 0);
                        std::vector<T> expected = ap_guard;
                        for (int p = 0; p < c.rows; ++p)
                            for (int q = 0; q < c.cols; ++q)
                                if (in_triangle(p, q) >= 0) expected[in_triangle(p, q)] = op(trans, a[a_at(p, q)]);
                        EXPECT_EQ(packed, expected);
                        EXPECT_EQ(full, a);

                        // Unpack into a guarded A, then pack that back into a guarded AP: the round
                        // trip gives AP's elements of the submatrix back.
                        std::vector<T> unpacked = a_guard;
                        packed = ap;
                        // Unpacking must only read AP.
                        ASSERT_EQ(run(false, packed.data(), unpacked.data()), 0);
                        EXPECT_EQ(packed, ap);
                        // expected_ap holds AP's elements of the submatrix's triangle part and the
                        // guard elsewhere.
                        std::vector<T> expected_a = a_guard, expected_ap = ap_guard;
                        for (int p = 0; p < c.rows; ++p)
                            for (int q = 0; q < c.cols; ++q)
                                if (in_triangle(p, q) >= 0) {
                                    expected_a[a_at(p, q)] = op(trans, ap[in_triangle(p, q)]);
                                    expected_ap[in_triangle(p, q)] = ap[in_triangle(p, q)];
                                }
                        EXPECT_EQ(unpacked, expected_a);
                        std::vector<T> back = ap_guard;
                        // op is applied twice on the round trip; for 'C', conj(conj(x)) = x, so
                        // AP's values come back unchanged.
                        ASSERT_EQ(run(true, back.data(), unpacked.data()), 0);
                        EXPECT_EQ(back, expected_ap);
                    }
        }
}

TYPED_TEST(Packing, IllegalArguments) {
    using T = TypeParam;
    using A = Api<T>;
    // The routine's name is appended per direction below.
    const std::string name = std::string("ZRV_") + A::prefix;
    std::vector<T> ap(10, T(3)), a(16, T(4));
    const std::vector<T> ap0 = ap, a0 = a;
    // position counts UPLO 1, TRANS 2, N 3, I 5, J 6, ROWS 7, COLS 8, LDA 10. For example, I 3
    // with ROWS 3 reaches row 5 > N 4, giving 7. With TRANS 'T', A has COLS 3 rows, so LDA 2 gives
    // 10.
    struct Bad {
        char uplo, trans;
        int n, i, j, rows, cols, lda, position;
    };
    const Bad cases[] = {
        {'X', 'N', 4, 1, 1, 2, 2, 4, 1}, {'U', 'X', 4, 1, 1, 2, 2, 4, 2}, {'L', 'N', -1, 1, 1, 0, 0, 4, 3},
        {'U', 'N', 4, 0, 1, 2, 2, 4, 5}, {'U', 'N', 4, 1, 0, 2, 2, 4, 6}, {'U', 'N', 4, 3, 1, 3, 2, 4, 7},
        {'L', 'N', 4, 1, 2, -1, 2, 4, 7}, {'L', 'T', 4, 1, 2, 2, 4, 4, 8}, {'U', 'N', 4, 1, 1, 3, 2, 2, 10},
        {'U', 'T', 4, 1, 1, 1, 3, 2, 10},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE("position " + std::to_string(b.position));
        // Every case is checked for both directions, in the Fortran form and in one LAPACKE form
        // each.
        for (bool pack : {true, false}) {
            int info = 0;
            reset_xerbla();
            if (pack)
                A::tppack(&b.uplo, &b.trans, &b.n, ap.data(), &b.i, &b.j, &b.rows, &b.cols, a.data(), &b.lda, &info,
                          1, 1);
            else
                A::tpunpack(&b.uplo, &b.trans, &b.n, ap.data(), &b.i, &b.j, &b.rows, &b.cols, a.data(), &b.lda, &info,
                            1, 1);
            EXPECT_EQ(info, -b.position);
            EXPECT_XERBLA(name + (pack ? "TPPACK" : "TPUNPACK"), b.position);
            // The LAPACKE forms count the layout as argument 1.
            EXPECT_EQ(A::lapacke_tppack_work(kColMajor, b.uplo, b.trans, b.n, ap.data(), b.i, b.j, b.rows, b.cols,
                                             a.data(), b.lda),
                      -(b.position + 1));
            EXPECT_EQ(A::lapacke_tpunpack(kColMajor, b.uplo, b.trans, b.n, ap.data(), b.i, b.j, b.rows, b.cols,
                                          a.data(), b.lda),
                      -(b.position + 1));
        }
    }
    // Row-major A needs LDA >= its columns: 3 columns for N with COLS = 3.
    EXPECT_EQ(A::lapacke_tppack(kRowMajor, 'U', 'N', 4, ap.data(), 1, 1, 4, 3, a.data(), 2), -11);
    // Layout codes 0 and 103 are unknown, and LAPACKE reports argument 1.
    EXPECT_EQ(A::lapacke_tpunpack(0, 'U', 'N', 4, ap.data(), 1, 1, 2, 2, a.data(), 4), -1);
    EXPECT_EQ(A::lapacke_tppack_work(103, 'U', 'N', 4, ap.data(), 1, 1, 2, 2, a.data(), 4), -1);
    // No rejected call wrote to either array.
    EXPECT_EQ(a, a0);
    EXPECT_EQ(ap, ap0);
    // A valid row-major call with LDA equal to COLS returns 0.
    EXPECT_EQ(A::lapacke_tpunpack(kRowMajor, 'U', 'N', 4, ap.data(), 1, 1, 4, 3, a.data(), 3), 0);
    EXPECT_EQ(xerbla_record.calls, 0);
}
}  // namespace
