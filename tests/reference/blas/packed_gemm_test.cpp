// Packed GEMM through libzrv.so against a long double loop: A packed, B packed, both and neither,
// every transposition of each, the Fortran forms and the CBLAS forms in both layouts, sizes off
// the panels' multiples, leading dimensions past the matrices with the elements between left
// alone, beta = 0 not reading C, a packed operand reused by several products, and the empty
// sizes.
#include <cmath>
#include <cstring>
#include <limits>

#include "blas_test_support.h"

using namespace blas_test;
using extension_test::random_values;

namespace {

// Packed gathers the Fortran and CBLAS packed-GEMM entry points of one precision, so each check is
// written once; p is the precision letter pasted into each name.
template <typename T>
struct Packed;
#define PACKED_FORMS(p, T)                                             \
    template <>                                                        \
    struct Packed<T> {                                                 \
        static constexpr auto alloc = p##gemm_alloc;                   \
        static constexpr auto pack = p##gemm_pack;                     \
        static constexpr auto compute = p##gemm_compute;               \
        static constexpr auto release = p##gemm_free;                  \
        static constexpr auto cblas_alloc = cblas_##p##gemm_alloc;     \
        static constexpr auto cblas_pack = cblas_##p##gemm_pack;       \
        static constexpr auto cblas_compute = cblas_##p##gemm_compute; \
        static constexpr auto cblas_release = cblas_##p##gemm_free;    \
    };
// Only the two real precisions get a specialization, matching RealTypes.
PACKED_FORMS(s, float)
PACKED_FORMS(d, double)

// A logical matrix (rows x cols, element (i, j) at i * cols + j) stored as the routine reads
// it: transposed when TRANS, in either layout, its leading dimension 2 past the minimum and the
// elements between guard values.
template <typename T>
struct Stored {
    std::vector<T> data;
    int ld;
    // For example, a 13 x 5 logical matrix with trans in column-major gives srows 5, scols 13, ld
    // 7 and 91 elements, and logical (i, j) lands at data[i * 7 + j].
    Stored(const std::vector<T> &logical, int rows, int cols, bool trans, bool row_major) {
        const int srows = trans ? cols : rows, scols = trans ? rows : cols;
        ld = (row_major ? scols : srows) + 2;
        // Every element starts as a guard value, and only the live ones are overwritten below.
        data.assign(size_t(ld) * (row_major ? srows : scols), guard_value<T>());
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const int r = trans ? j : i, c = trans ? i : j;
                data[row_major ? size_t(r) * ld + c : size_t(c) * ld + r] = logical[size_t(i) * cols + j];
            }
    }
};

// cblas picks the entry points, and row_major is read only when cblas is set.
struct Case {
    bool cblas, row_major;
    char ta, tb;  // transposition of A and B as stored ('N', 'T' or 'C')
    bool pack_a, pack_b, beta_zero;
};

// These are the CBLAS transposition codes: 111 for no transpose, 112 for transpose and 113 for
// conjugate transpose.
int cblas_trans(char t) { return t == 'N' ? 111 : t == 'T' ? 112 : 113; }

// One product: the operands packed as the case says, compared with the loop.
template <typename T>
void check_product(const Case &cs, int m, int n, int k, unsigned seed) {
    const std::vector<T> a_logical = random_values<T>(size_t(m) * k, seed),
                         b_logical = random_values<T>(size_t(k) * n, seed + 1);
    // Stored transposes the logical data whenever the code is not 'N', and for real data 'C'
    // stores it the same way as 'T'.
    const Stored<T> a(a_logical, m, k, cs.ta != 'N', cs.row_major), b(b_logical, k, n, cs.tb != 'N', cs.row_major);
    // c_inner is the live length of one stored column (column-major) or row (row-major); positions
    // from c_inner to ldc - 1 are padding.
    const int ldc = (cs.row_major ? n : m) + 3, c_outer = cs.row_major ? m : n, c_inner = cs.row_major ? n : m;
    // At least one stretch of ldc elements is allocated, so the buffer is not empty even when the
    // outer size is 0.
    std::vector<T> c = random_values<T>(size_t(ldc) * (c_outer > 0 ? c_outer : 1), seed + 2);
    // Padding gets guard values; with beta = 0 the live elements become NaN, which would leak into
    // the result if C were read.
    for (int o = 0; o < c_outer; ++o)
        for (int i = 0; i < ldc; ++i)
            if (i >= c_inner)
                c[size_t(o) * ldc + i] = guard_value<T>();
            else if (cs.beta_zero)
                c[size_t(o) * ldc + i] = std::numeric_limits<T>::quiet_NaN();
    const std::vector<T> c0 = c;
    // Packing scales by its alpha and compute takes none, so the product carries alpha_a *
    // alpha_b, with 1 for an unpacked operand: 1.5, -0.5 or -0.75 overall.
    const T alpha_a = cs.pack_a ? T(1.5) : T(1), alpha_b = cs.pack_b ? T(-0.5) : T(1);
    const T beta = cs.beta_zero ? T(0) : T(0.25);
    const char id_a = 'A', id_b = 'B', code_packed = 'P';
    T *packed_a = nullptr, *packed_b = nullptr;
    if (cs.pack_a) {
        // Allocation takes the operand's identity and all three sizes, and the trailing 1 is the
        // length of the Fortran character argument.
        packed_a = cs.cblas ? Packed<T>::cblas_alloc(CblasAMatrix, m, n, k) : Packed<T>::alloc(&id_a, &m, &n, &k, 1);
        ASSERT_NE(packed_a, nullptr);
        // 101 and 102 are the CBLAS row-major and column-major layouts.
        if (cs.cblas)
            Packed<T>::cblas_pack(cs.row_major ? 101 : 102, CblasAMatrix, cblas_trans(cs.ta), m, n, k, alpha_a,
                                  a.data.data(), a.ld, packed_a);
        else
            Packed<T>::pack(&id_a, &cs.ta, &m, &n, &k, &alpha_a, a.data.data(), &a.ld, packed_a, 1, 1);
    }
    if (cs.pack_b) {
        packed_b = cs.cblas ? Packed<T>::cblas_alloc(CblasBMatrix, m, n, k) : Packed<T>::alloc(&id_b, &m, &n, &k, 1);
        ASSERT_NE(packed_b, nullptr);
        if (cs.cblas)
            Packed<T>::cblas_pack(cs.row_major ? 101 : 102, CblasBMatrix, cblas_trans(cs.tb), m, n, k, alpha_b,
                                  b.data.data(), b.ld, packed_b);
        else
            Packed<T>::pack(&id_b, &cs.tb, &m, &n, &k, &alpha_b, b.data.data(), &b.ld, packed_b, 1, 1);
    }
    // A packed operand's leading dimension is ignored: pass 0.
    const T *a_arg = cs.pack_a ? packed_a : a.data.data(), *b_arg = cs.pack_b ? packed_b : b.data.data();
    const int lda = cs.pack_a ? 0 : a.ld, ldb = cs.pack_b ? 0 : b.ld;
    if (cs.cblas) {
        // A packed operand is named by CblasPacked in place of its transposition code.
        Packed<T>::cblas_compute(cs.row_major ? 101 : 102, cs.pack_a ? int(CblasPacked) : cblas_trans(cs.ta),
                                 cs.pack_b ? int(CblasPacked) : cblas_trans(cs.tb), m, n, k, a_arg, lda, b_arg, ldb,
                                 beta, c.data(), ldc);
    } else {
        // The Fortran form marks a packed operand with the code 'P'.
        const char *ta = cs.pack_a ? &code_packed : &cs.ta, *tb = cs.pack_b ? &code_packed : &cs.tb;
        Packed<T>::compute(ta, tb, &m, &n, &k, a_arg, &lda, b_arg, &ldb, &beta, c.data(), &ldc, 1, 1);
    }
    // Release also receives the nullptr of an operand that was not packed.
    if (cs.cblas) {
        Packed<T>::cblas_release(packed_a);
        Packed<T>::cblas_release(packed_b);
    } else {
        Packed<T>::release(packed_a);
        Packed<T>::release(packed_b);
    }
    // o picks a stored column or row, and p runs through all ldc of its positions, padding
    // included.
    for (int o = 0; o < c_outer; ++o)
        for (int p = 0; p < ldc; ++p) {
            const size_t at = size_t(o) * ldc + p;
            if (p >= c_inner) {
                ASSERT_EQ(c[at], guard_value<T>()) << "between the columns (rows), " << p;
                continue;
            }
            // The stored position maps back to logical (i, j), with the roles swapped in
            // row-major.
            const int i = cs.row_major ? o : p, j = cs.row_major ? p : o;
            long double sum = 0, scale = 0;
            for (int l = 0; l < k; ++l) {
                // The reference reads the logical data, so it does not depend on layout,
                // transposition or packing.
                const long double t = wide(a_logical[size_t(i) * k + l]) * b_logical[size_t(l) * n + j];
                sum += t;
                scale += std::abs(t);
            }
            const long double alphas = wide(alpha_a) * alpha_b;
            long double expected = alphas * sum;
            scale *= std::abs(alphas);
            if (!cs.beta_zero) {
                expected += wide(beta) * c0[at];
                scale += std::abs(wide(beta) * c0[at]);
            }
            ASSERT_TRUE(close(c[at], expected, scale))
                << (cs.cblas ? (cs.row_major ? "row-major" : "column-major") : "Fortran") << " " << cs.ta << cs.tb
                << " packed " << cs.pack_a << cs.pack_b << " beta 0 " << cs.beta_zero << " (" << i << ", " << j << ")";
        }
}

template <typename T>
class PackedGemm : public testing::Test {};
TYPED_TEST_SUITE(PackedGemm, RealTypes);

// 13 rows and 7 columns: neither a multiple of the panels (4 or 8 rows, 2 columns).
TYPED_TEST(PackedGemm, EveryFormLayoutOperandAndTransposition) {
    // The Fortran form has no layout, so only three forms are tried.
    const bool forms[][2] = {{false, false}, {true, false}, {true, true}};  // cblas, row-major
    // Each row says which operands are packed: A only, B only, both, or neither.
    const bool operands[][2] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto &form : forms)
        for (const auto &packed : operands)
            for (char ta : {'N', 'T', 'C'})
                for (char tb : {'N', 'T', 'C'})
                    for (bool beta_zero : {false, true})
                        check_product<TypeParam>({form[0], form[1], ta, tb, packed[0], packed[1], beta_zero}, 13, 7, 5,
                                                 41);
}

TYPED_TEST(PackedGemm, EmptyAndThinSizes) {
    // Each of m, n and k is zero in turn, then come single rows, columns and depths, and 17 rows,
    // one more than two 8-row panels.
    const int sizes[][3] = {{0, 3, 2}, {3, 0, 2}, {3, 2, 0}, {1, 1, 1}, {9, 1, 3}, {1, 9, 4}, {17, 3, 1}};
    for (const auto &s : sizes)
        for (bool row_major : {false, true}) {
            // The three calls use a packed A with 'N'/'T', a packed B with 'T'/'N', and both
            // operands packed with beta = 0.
            check_product<TypeParam>({true, row_major, 'N', 'T', true, false, false}, s[0], s[1], s[2], 42);
            check_product<TypeParam>({true, row_major, 'T', 'N', false, true, false}, s[0], s[1], s[2], 43);
            check_product<TypeParam>({true, row_major, 'N', 'N', true, true, true}, s[0], s[1], s[2], 44);
        }
}

// One packed A for several products: each is right, and the first one again is bit for bit the
// same, so computing leaves the packed operand as it was.
TYPED_TEST(PackedGemm, APackedOperandServesManyProducts) {
    using T = TypeParam;
    // Storage is column-major with no padding, and beta = 0 means the zeros C starts with are
    // never needed.
    const int m = 10, n = 6, k = 7, lda = m, ldb = k, ldc = m;
    const char id = 'A', plain = 'N', packed = 'P';
    const T alpha = T(2), beta = T(0);
    const std::vector<T> a = random_values<T>(size_t(lda) * k, 51);
    T *buffer = Packed<T>::alloc(&id, &m, &n, &k, 1);
    ASSERT_NE(buffer, nullptr);
    // alpha = 2 is folded into the packed A, so every product is 2 A B.
    Packed<T>::pack(&id, &plain, &m, &n, &k, &alpha, a.data(), &lda, buffer, 1, 1);
    std::vector<T> first;
    for (unsigned product = 0; product < 4; ++product) {
        // The seeds run 52, 53, 54, 52, so products 0 and 3 use the same B.
        const std::vector<T> b = random_values<T>(size_t(ldb) * n, 52 + product % 3);
        std::vector<T> c(size_t(ldc) * n);
        Packed<T>::compute(&packed, &plain, &m, &n, &k, buffer, &lda, b.data(), &ldb, &beta, c.data(), &ldc, 1, 1);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) {
                long double sum = 0;
                for (int l = 0; l < k; ++l) sum += wide(a[size_t(l) * lda + i]) * b[size_t(j) * ldb + l];
                // The tolerance 2k covers k products, each scaled by 2.
                ASSERT_TRUE(close(c[size_t(j) * ldc + i], 2 * sum, 2 * k)) << product;
            }
        if (product == 0) first = c;
        if (product == 3) {
            // Product 3 repeats product 0's inputs, so a bitwise match shows that compute did not
            // alter the packed buffer.
            EXPECT_EQ(std::memcmp(c.data(), first.data(), c.size() * sizeof(T)), 0);
        }
    }
    Packed<T>::release(buffer);
    // Releasing nullptr must be harmless.
    Packed<T>::release(nullptr);
}

// alpha = 0 packs zeros without reading the source (GEMM reads no operand then).
TYPED_TEST(PackedGemm, ZeroAlphaPacksZeros) {
    using T = TypeParam;
    const int m = 5, n = 3, k = 4, ld = 5, ldb = 4, ldc = 5;
    const std::vector<T> nan(size_t(ld) * k, std::numeric_limits<T>::quiet_NaN());
    const std::vector<T> b = random_values<T>(size_t(ldb) * n, 61), c0 = random_values<T>(size_t(ldc) * n, 62);
    T *buffer = Packed<T>::cblas_alloc(CblasAMatrix, m, n, k);
    ASSERT_NE(buffer, nullptr);
    // The call uses column-major (102), no transpose (111) and alpha 0, so the NaN source must not
    // be read.
    Packed<T>::cblas_pack(102, CblasAMatrix, 111, m, n, k, T(0), nan.data(), ld, buffer);
    std::vector<T> c = c0;
    // beta = -1 with an all-zero packed A gives exactly -c0, so the comparison can be exact.
    Packed<T>::cblas_compute(102, CblasPacked, 111, m, n, k, buffer, 0, b.data(), ldb, T(-1), c.data(), ldc);
    Packed<T>::cblas_release(buffer);
    for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], -c0[i]);
}

}  // namespace
