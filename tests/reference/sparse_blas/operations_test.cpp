// The operations with dense vectors and matrices in every precision, against zgemm_/zgesv_ on the
// dense matrix the descriptor selects: mv over every format, index base, descriptor and
// operation; mm in both layouts with padded leading dimensions; trsv and trsm over the triangular,
// diagonal and block types; dotmv; symgs and symgs_mv against the sweep's two dense solves.
#include "sparse_support.h"

namespace {

// kN is a multiple of kBlock, so every BSR build covers the whole matrix: 12 / 3 = 4 block rows,
// and the rectangular width kN - kBlock = 9 gives 3 block columns.
constexpr int kN = 12, kBlock = 3;

template <typename T>
class Operations : public ::testing::Test {};
// Each test body runs once for each of float, double, std::complex<float> and
// std::complex<double>.
TYPED_TEST_SUITE(Operations, Precisions);

// Every descriptor a square matrix takes (the block ones only with BSR).
std::vector<matrix_descr> square_descriptors(bool block) {
    // Nine descriptors cover every non-block type in both fill modes, with the unit diagonal on
    // one of each pair. Passing block adds three more, making twelve, because view() applies the
    // block types through kBlock-sized blocks.
    std::vector<matrix_descr> all = {descr(SPARSE_MATRIX_TYPE_GENERAL),
                                     descr(SPARSE_MATRIX_TYPE_SYMMETRIC, SPARSE_FILL_MODE_LOWER),
                                     descr(SPARSE_MATRIX_TYPE_SYMMETRIC, SPARSE_FILL_MODE_UPPER, SPARSE_DIAG_UNIT),
                                     descr(SPARSE_MATRIX_TYPE_HERMITIAN, SPARSE_FILL_MODE_UPPER),
                                     descr(SPARSE_MATRIX_TYPE_HERMITIAN, SPARSE_FILL_MODE_LOWER, SPARSE_DIAG_UNIT),
                                     descr(SPARSE_MATRIX_TYPE_TRIANGULAR, SPARSE_FILL_MODE_LOWER),
                                     descr(SPARSE_MATRIX_TYPE_TRIANGULAR, SPARSE_FILL_MODE_UPPER, SPARSE_DIAG_UNIT),
                                     descr(SPARSE_MATRIX_TYPE_DIAGONAL),
                                     descr(SPARSE_MATRIX_TYPE_DIAGONAL, SPARSE_FILL_MODE_UPPER, SPARSE_DIAG_UNIT)};
    if (block) {
        all.push_back(descr(SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR, SPARSE_FILL_MODE_LOWER));
        all.push_back(descr(SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR, SPARSE_FILL_MODE_UPPER, SPARSE_DIAG_UNIT));
        all.push_back(descr(SPARSE_MATRIX_TYPE_BLOCK_DIAGONAL));
    }
    return all;
}

// The operations are kept as plain ints, and the Api wrappers cast them back to
// sparse_operation_t.
const int kOperations[] = {SPARSE_OPERATION_NON_TRANSPOSE, SPARSE_OPERATION_TRANSPOSE,
                           SPARSE_OPERATION_CONJUGATE_TRANSPOSE};

TYPED_TEST(Operations, MvEveryFormatBaseDescriptorAndOperation) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    // In real precisions from_z drops the imaginary part, so only the complex runs see a complex
    // alpha and beta.
    const Z alpha = complex ? Z(1.5, -0.5) : Z(1.5), beta = complex ? Z(-0.5, 0.25) : Z(-0.5);
    // The loop needs the Format enumerators to run in sequence from CSR to BSR_COL, so every
    // format, including both BSR block layouts, is built.
    for (int format = CSR; format <= BSR_COL; ++format)
        for (int base = 0; base <= 1; ++base)
            for (int shape = 0; shape < 2; ++shape) {  // square, then rectangular (general only)
                // The second shape is 12x9, which only the general descriptor can describe, so the
                // square-only types are tried on the 12x12 shape alone.
                const int m = kN, n = shape == 0 ? kN : kN - kBlock;
                // The seed changes with format and base, so each combination gets its own matrix;
                // for example format 3 with base 1 uses seed 131.
                const Dense a = random_matrix(m, n, 0.3, complex, 100 + format * 10 + base);
                Sparse<T> s(a, format, base, kBlock);
                ASSERT_EQ(s.status, SPARSE_STATUS_SUCCESS) << format_name(format);
                const bool block = format >= BSR_ROW;
                // The rectangular shape gets a single general descriptor.
                const auto descriptors = shape == 0 ? square_descriptors(block)
                                                    : std::vector<matrix_descr>{descr(SPARSE_MATRIX_TYPE_GENERAL)};
                for (const matrix_descr &d : descriptors)
                    for (int op : kOperations) {
                        // v is op applied to the descriptor's view. For a transposed 12x9 matrix v
                        // is 9x12, so x takes v.n entries and y takes v.m entries.
                        const Dense v = view(a, d, op, kBlock);
                        const std::vector<Z> x = random_vector(v.n, complex, 7), y0 = random_vector(v.m, complex, 8);
                        Dense want = column(y0);
                        // The reference computes alpha v x + beta y0 with zgemm_ on a copy of y0.
                        // y is then updated in place by mv and compared against it.
                        want = gemm(v, column(x), alpha, &want, beta);
                        std::vector<T> xs = cast<T>(x), y = cast<T>(y0);
                        ASSERT_EQ(Api<T>::mv(op, from_z<T>(alpha), s.h, d, xs.data(), from_z<T>(beta), y.data()),
                                  SPARSE_STATUS_SUCCESS);
                        // The failure message names every loop variable, so a single failing
                        // combination can be told apart from the others.
                        EXPECT_LT(difference(y, want.a), tolerance<T>())
                            << format_name(format) << " base " << base << " type " << d.type << " mode " << d.mode
                            << " diag " << d.diag << " op " << op << " " << m << "x" << n;
                    }
            }
}

TYPED_TEST(Operations, MmBothLayoutsPaddedLeadingDimensions) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    // The sparse matrix is 12x9 and there are k = 3 dense right-hand columns.
    const int m = kN, n = kN - kBlock, k = 3;
    const Dense a = random_matrix(m, n, 0.3, complex, 21);
    const Z alpha = complex ? Z(0.5, 1) : Z(0.5), beta = complex ? Z(2, -1) : Z(2);
    for (int format : {CSR, COO, BSR_COL})
        for (int layout : {SPARSE_LAYOUT_ROW_MAJOR, SPARSE_LAYOUT_COLUMN_MAJOR})
            for (int op : kOperations) {
                // The index base follows the layout: zero-based for row-major and one-based for
                // column-major. This covers both bases without another loop.
                Sparse<T> s(a, format, layout == SPARSE_LAYOUT_ROW_MAJOR ? 0 : 1, kBlock);
                const matrix_descr g = descr(SPARSE_MATRIX_TYPE_GENERAL);
                const Dense v = view(a, g, op);
                Dense x = random_matrix(v.n, k, 1, complex, 22), y0 = random_matrix(v.m, k, 1, complex, 23);
                const Dense want = gemm(v, x, alpha, &y0, beta);
                // Dense operands with two spare entries per leading dimension, which must stay as they are.
                const bool rows = layout == SPARSE_LAYOUT_ROW_MAJOR;
                // A row-major line holds k entries and a column-major line holds v.n or v.m
                // entries. Two are added to each. For example, column-major without transpose (v
                // is 12x9) gives ldx = 11 and ldy = 14.
                const int ldx = (rows ? k : v.n) + 2, ldy = (rows ? k : v.m) + 2;
                // The fill values 99 and 77 mark the padding, so any entry mm writes there can be
                // detected.
                std::vector<T> xs(size_t(ldx) * (rows ? v.n : k), from_z<T>(99)),
                    ys(size_t(ldy) * (rows ? v.m : k), from_z<T>(77));
                for (int i = 0; i < v.n; ++i)
                    for (int j = 0; j < k; ++j) xs[rows ? i * ldx + j : j * ldx + i] = from_z<T>(x(i, j));
                for (int i = 0; i < v.m; ++i)
                    for (int j = 0; j < k; ++j) ys[rows ? i * ldy + j : j * ldy + i] = from_z<T>(y0(i, j));
                ASSERT_EQ(Api<T>::mm(op, from_z<T>(alpha), s.h, g, layout, xs.data(), k, ldx, from_z<T>(beta),
                                     ys.data(), ldy),
                          SPARSE_STATUS_SUCCESS);
                Dense got(v.m, k);
                for (int i = 0; i < v.m; ++i)
                    for (int j = 0; j < k; ++j) got(i, j) = to_z(ys[rows ? i * ldy + j : j * ldy + i]);
                EXPECT_LT(difference(got, want), tolerance<T>())
                    << format_name(format) << " layout " << layout << " op " << op;
                // An index is padding when its position within its leading-dimension line is one
                // of the last two. With ldy = 14 that means i % 14 is 12 or 13.
                for (size_t i = 0; i < ys.size(); ++i)
                    if (int(i % ldy) >= ldy - 2) {
                        ASSERT_EQ(to_z(ys[i]), Z(77)) << "padding written at " << i;
                    }
            }
}

TYPED_TEST(Operations, TrsvAndTrsmEveryTriangleOperationAndLayout) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    // The diagonal is made dominant here, so zgesv_ and the sparse solves both work on
    // well-conditioned triangles.
    const Dense a = random_matrix(kN, kN, 0.35, complex, 31, true);
    const Z alpha = complex ? Z(2, 1) : Z(2);
    std::vector<matrix_descr> triangles;
    // Four types, two fill modes and two diagonal kinds give sixteen descriptors.
    for (int type : {SPARSE_MATRIX_TYPE_TRIANGULAR, SPARSE_MATRIX_TYPE_DIAGONAL, SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR,
                     SPARSE_MATRIX_TYPE_BLOCK_DIAGONAL})
        for (int mode : {SPARSE_FILL_MODE_LOWER, SPARSE_FILL_MODE_UPPER})
            for (int diag : {SPARSE_DIAG_NON_UNIT, SPARSE_DIAG_UNIT}) triangles.push_back(descr(type, mode, diag));
    for (int format : {CSR, CSC, COO, BSR_ROW, BSR_COL}) {
        // The base alternates with the format: CSR 0, CSC 1, COO 0, BSR_ROW 1, BSR_COL 0.
        Sparse<T> s(a, format, format % 2, kBlock);
        ASSERT_EQ(s.status, SPARSE_STATUS_SUCCESS);
        for (const matrix_descr &d : triangles) {
            // The block types are numbered from SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR upward, and
            // they are only tried on BSR handles.
            if (d.type >= SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR && format < BSR_ROW) continue;
            for (int op : kOperations) {
                const Dense v = view(a, d, op, kBlock);
                const std::vector<Z> x = random_vector(kN, complex, 32);
                Dense rhs = column(x);
                for (Z &e : rhs.a) e *= alpha;
                // The expected result is inv(op(view)) times alpha x, solved densely with zgesv_.
                const Dense want = solve(v, rhs);
                std::vector<T> xs = cast<T>(x), y(static_cast<size_t>(kN));
                ASSERT_EQ(Api<T>::trsv(op, from_z<T>(alpha), s.h, d, xs.data(), y.data()), SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(y, want.a), tolerance<T>())
                    << format_name(format) << " type " << d.type << " mode " << d.mode << " diag " << d.diag << " op "
                    << op;
                // trsm: two right-hand sides, both layouts (the leading dimension one more than needed).
                const Dense xx = random_matrix(kN, 2, 1, complex, 33);
                Dense rr = xx;
                for (Z &e : rr.a) e *= alpha;
                const Dense want2 = solve(v, rr);
                for (int layout : {SPARSE_LAYOUT_ROW_MAJOR, SPARSE_LAYOUT_COLUMN_MAJOR}) {
                    const bool rows = layout == SPARSE_LAYOUT_ROW_MAJOR;
                    const int ld = rows ? 3 : kN + 1;
                    // Input and output use the same leading dimension. The one spare entry per
                    // line stays zero in xm and is never read back from ym.
                    std::vector<T> xm(size_t(ld) * (rows ? kN : 2)), ym(xm.size());
                    for (int i = 0; i < kN; ++i)
                        for (int j = 0; j < 2; ++j) xm[rows ? i * ld + j : j * ld + i] = from_z<T>(xx(i, j));
                    ASSERT_EQ(Api<T>::trsm(op, from_z<T>(alpha), s.h, d, layout, xm.data(), 2, ld, ym.data(), ld),
                              SPARSE_STATUS_SUCCESS);
                    Dense got(kN, 2);
                    for (int i = 0; i < kN; ++i)
                        for (int j = 0; j < 2; ++j) got(i, j) = to_z(ym[rows ? i * ld + j : j * ld + i]);
                    EXPECT_LT(difference(got, want2), tolerance<T>()) << "trsm layout " << layout << " op " << op;
                }
            }
        }
    }
}

TYPED_TEST(Operations, DotmvAndSymmetricGaussSeidel) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    const Dense a = random_matrix(kN, kN, 0.3, complex, 41, true);
    const Z alpha = complex ? Z(0.5, 0.5) : Z(0.5);
    for (int format : {CSR, COO, BSR_ROW}) {
        // Every format here is built one-based.
        Sparse<T> s(a, format, 1, kBlock);
        // The plain symmetric descriptor uses descr's default fill mode, lower; the third one
        // reads the upper triangle.
        for (const matrix_descr &d : {descr(SPARSE_MATRIX_TYPE_GENERAL), descr(SPARSE_MATRIX_TYPE_SYMMETRIC),
                                      descr(SPARSE_MATRIX_TYPE_SYMMETRIC, SPARSE_FILL_MODE_UPPER)})
            for (int op : kOperations) {
                const Dense v = view(a, d, op);
                // dotmv: y := alpha op(A) x + beta y and d = sum conj(x_i) y_i.
                const std::vector<Z> x = random_vector(kN, complex, 42), y0 = random_vector(kN, complex, 43);
                Dense want = column(y0);
                // beta is -1, so the reference y is alpha v x - y0.
                want = gemm(v, column(x), alpha, &want, Z(-1));
                Z dot = 0;
                // The dot product uses the updated y. In real precisions conj changes nothing,
                // since the imaginary parts are zero.
                for (int i = 0; i < kN; ++i) dot += std::conj(x[i]) * want.a[i];
                std::vector<T> xs = cast<T>(x), y = cast<T>(y0);
                T got_dot{};
                ASSERT_EQ(Api<T>::dotmv(op, from_z<T>(alpha), s.h, d, xs.data(), from_z<T>(-1), y.data(), &got_dot),
                          SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(y, want.a), tolerance<T>());
                // The scalar is compared with an absolute error scaled by 1 + |dot|, because
                // difference() only handles vectors.
                EXPECT_LT(std::abs(to_z(got_dot) - dot), tolerance<T>() * (1 + std::abs(dot)));
                // symgs: x0 = alpha x, (L + D) x1 = b - U x0, (U + D) x = b - L x1 with E = L + D + U.
                Dense lower(kN, kN), upper(kN, kN), l_strict(kN, kN), u_strict(kN, kN);
                for (int i = 0; i < kN; ++i)
                    for (int j = 0; j < kN; ++j) {
                        // The lower and upper parts include the diagonal and the strict parts do
                        // not. So lower + u_strict and l_strict + upper both equal v.
                        if (i >= j) lower(i, j) = v(i, j);
                        if (i <= j) upper(i, j) = v(i, j);
                        if (i > j) l_strict(i, j) = v(i, j);
                        if (i < j) u_strict(i, j) = v(i, j);
                    }
                const std::vector<Z> b = random_vector(kN, complex, 44);
                const Dense bcol = column(b);
                Dense x0 = column(x);
                for (Z &e : x0.a) e *= alpha;
                // Forward sweep: x1 solves lower * x1 = b - u_strict * (alpha x).
                const Dense x1 = solve(lower, gemm(u_strict, x0, Z(-1), &bcol, Z(1)));
                const Dense r2 = gemm(l_strict, x1, Z(-1), &bcol, Z(1));
                // Backward sweep: the result solves upper * x2 = b - l_strict * x1.
                const Dense x2 = solve(upper, r2);
                // symgs_mv must also return y = v x2, the product with the swept x.
                const Dense y2 = gemm(v, x2);
                // symgs and symgs_mv both update x in place, so each gets its own copy of x.
                std::vector<T> bs = cast<T>(b), xg = cast<T>(x), xm = cast<T>(x), ym(static_cast<size_t>(kN));
                ASSERT_EQ(Api<T>::symgs(op, s.h, d, from_z<T>(alpha), bs.data(), xg.data()), SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(xg, x2.a), tolerance<T>())
                    << format_name(format) << " type " << d.type << " op " << op;
                ASSERT_EQ(Api<T>::symgs_mv(op, s.h, d, from_z<T>(alpha), bs.data(), xm.data(), ym.data()),
                          SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(xm, x2.a), tolerance<T>());
                EXPECT_LT(difference(ym, y2.a), tolerance<T>());
            }
    }
}

}  // namespace
