// A real matrix with complex data (SCGEMM, DZGEMM, SCGEMV, DZGEMV) and the two-vector products
// (?GEM2VU, ?GEM2VC) through libzrv.so against long double loops: every TRANS code, leading
// dimensions and increments (negative ones too) larger than needed with the elements between
// left alone, beta = 0 not reading the output, and sizes that cross the implementation's blocks.
#include <cctype>
#include <cmath>
#include <limits>

#include "blas_test_support.h"

using namespace blas_test;
using extension_test::random_values;
using extension_test::scalar;

namespace {

using cl = std::complex<long double>;

template <typename R>
struct RealComplex;
template <>
struct RealComplex<float> {
    using C = cf;
    static constexpr auto gemm = scgemm;
    static constexpr auto gemv = scgemv;
};
template <>
struct RealComplex<double> {
    using C = cz;
    static constexpr auto gemm = dzgemm;
    static constexpr auto gemv = dzgemv;
};

template <typename R>
class RealComplexProducts : public testing::Test {};
TYPED_TEST_SUITE(RealComplexProducts, RealTypes);

// C := alpha op(A) op(B) + beta C against the loop; SLACK widens the tolerance for long sums.
template <typename R>
void check_gemm(const char code_a, const char code_b, int m, int n, int k, bool beta_zero, long double slack,
                unsigned seed) {
    using C = typename RealComplex<R>::C;
    // The reference loop uses the upper-cased codes, but the routine receives the codes as given,
    // so the lowercase 'n', 't' and 'c' from the callers check that it accepts either case.
    const char ta = static_cast<char>(std::toupper(code_a)), tb = static_cast<char>(std::toupper(code_b));
    // These are the stored shapes of A and B before op(); for example, ta 'N' with m = 5 and k = 3
    // stores A as 5 x 3, and any other code stores it as 3 x 5.
    const int a_rows = ta == 'N' ? m : k, a_cols = ta == 'N' ? k : m;
    const int b_rows = tb == 'N' ? k : n, b_cols = tb == 'N' ? n : k;
    // Each leading dimension is larger than its row count (by 2, 1 and 3), so there are elements
    // between the columns that can be checked as untouched; for example, 'N' with m = 5 gives lda
    // = 7.
    const int lda = a_rows + 2, ldb = b_rows + 1, ldc = m + 3;
    const std::vector<R> a = guarded_matrix<R>(a_rows, a_cols, lda, seed);
    const std::vector<C> b = guarded_matrix<C>(b_rows, b_cols, ldb, seed + 1);
    std::vector<C> c = guarded_matrix<C>(m, n, ldc, seed + 2);
    // With beta = 0 the live part of C holds NaN, so a routine that multiplied the old C by zero
    // instead of ignoring it would produce NaN and fail the comparison.
    if (beta_zero)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i) c[size_t(j) * ldc + i] = C(std::numeric_limits<R>::quiet_NaN(), 0);
    // The snapshot gives the beta term of the reference and the values the padding rows must keep.
    const std::vector<C> c0 = c;
    const C alpha(R(0.5), R(-1.5)), beta = beta_zero ? C(0) : C(R(-0.75), R(0.25));
    RealComplex<R>::gemm(&code_a, &code_b, &m, &n, &k, &alpha, a.data(), &lda, b.data(), &ldb, &beta, c.data(), &ldc, 1,
                         1);
    // i runs to ldc rather than m, so the padding rows of every column are checked as well.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < ldc; ++i) {
            const C got = c[size_t(j) * ldc + i];
            if (i >= m) {
                ASSERT_EQ(got, c0[size_t(j) * ldc + i]) << "guard row " << i;
                continue;
            }
            cl sum = 0;
            long double scale = 0;
            for (int l = 0; l < k; ++l) {
                // A is real, so 'T' and 'C' read it the same way: element (i, l) of op(A) is A(l,
                // i) whenever the code is not 'N'.
                const long double al = a[ta == 'N' ? size_t(l) * lda + i : size_t(i) * lda + l];
                cl bl = wide(b[tb == 'N' ? size_t(j) * ldb + l : size_t(l) * ldb + j]);
                // Only B can need conjugating, since conjugating the real A would change nothing.
                if (tb == 'C') bl = std::conj(bl);
                sum += al * bl;
                // scale accumulates the magnitudes of the terms, so the tolerance follows the size
                // of the terms even when the sum itself cancels.
                scale += std::abs(al * bl);
            }
            cl expected = wide(alpha) * sum;
            scale *= std::abs(wide(alpha));
            if (!beta_zero) {
                expected += wide(beta) * wide(c0[size_t(j) * ldc + i]);
                scale += std::abs(wide(beta) * wide(c0[size_t(j) * ldc + i]));
            }
            ASSERT_TRUE(close(got, expected, scale, slack))
                << code_a << code_b << " beta 0: " << beta_zero << " (" << i << ", " << j << ")";
        }
}

TYPED_TEST(RealComplexProducts, GemmEveryTransposition) {
    // 5 x 4 x 3 is small enough to run every pairing of codes with both beta cases.
    for (char ta : {'N', 'T', 'C', 'n', 't'})
        for (char tb : {'N', 'T', 'C', 'c'})
            for (bool beta_zero : {false, true}) check_gemm<TypeParam>(ta, tb, 5, 4, 3, beta_zero, 1, 11);
}

// Sizes past the blocks of op(A) (512 rows, 512 deep) and of the workspace's columns (63 here).
TYPED_TEST(RealComplexProducts, GemmCrossesItsBlocks) {
    // With 'N', 513 rows are one more than the 512-row block, and 64 columns are more than the 63
    // of the workspace.
    check_gemm<TypeParam>('N', 'T', 513, 64, 2, false, 1, 12);
    // k = 513 crosses the 512-deep block, and the slack of 64 allows for the rounding of a
    // 513-term sum.
    check_gemm<TypeParam>('T', 'C', 2, 64, 513, false, 64, 13);
}

TYPED_TEST(RealComplexProducts, GemmQuickReturnsAndScaling) {
    using R = TypeParam;
    using C = typename RealComplex<R>::C;
    const int m = 3, n = 2, lda = 3, ldb = 4, ldc = 3;
    const std::vector<R> a(12, std::numeric_limits<R>::quiet_NaN());  // not read: alpha = 0 or k = 0
    // B is also all NaN, so any read of it spoils the result.
    const std::vector<C> b(12, C(std::numeric_limits<R>::quiet_NaN(), 0));
    const std::vector<C> c0 = random_values<C>(6, 13);
    const C one(1, 0), zero(0, 0), beta(R(2), R(-1));
    const char plain = 'N';
    // The loop covers three quick cases: k = 0 with alpha 0 or 1, and k = 4 with alpha 0. k = 4
    // with alpha 1 is skipped because it would really read the NaN operands.
    for (int k : {0, 4})
        for (C alpha : {zero, one}) {
            if (k == 4 && alpha == one) continue;
            std::vector<C> c = c0;
            RealComplex<R>::gemm(&plain, &plain, &m, &n, &k, &alpha, a.data(), &lda, b.data(), &ldb, &one, c.data(),
                                 &ldc, 1, 1);
            // With beta = 1, c must still equal c0 bit for bit.
            EXPECT_EQ(c, c0);
            RealComplex<R>::gemm(&plain, &plain, &m, &n, &k, &alpha, a.data(), &lda, b.data(), &ldb, &beta, c.data(),
                                 &ldc, 1, 1);
            // With beta = 2 - i, only the scaling remains, so the result is beta * c0; c still
            // holds c0 here because the first call left it as it was.
            for (int i = 0; i < 6; ++i) EXPECT_TRUE(close(c[i], wide(beta) * wide(c0[i]), 4)) << i;
        }
}

// This mirrors check_gemm for y := alpha op(A) x + beta y, with x and y stored at strides incx and
// incy.
template <typename R>
void check_gemv(char trans, int m, int n, int incx, int incy, bool beta_zero, unsigned seed) {
    using C = typename RealComplex<R>::C;
    // For 'N', x has n elements and y has m; for the transposed codes the two lengths swap.
    const int lda = m + 2, lenx = trans == 'N' ? n : m, leny = trans == 'N' ? m : n;
    const std::vector<R> a = guarded_matrix<R>(m, n, lda, seed);
    StridedVector<C> x(lenx, incx, seed + 1), y(leny, incy, seed + 2);
    // With beta = 0, y is set to NaN (imaginary part 1), so any read of the old y shows up in the
    // result.
    if (beta_zero)
        for (int i = 0; i < leny; ++i) y[i] = C(std::numeric_limits<R>::quiet_NaN(), 1);
    StridedVector<C> y0 = y;
    const C alpha(R(1.25), R(0.5)), beta = beta_zero ? C(0) : C(R(0.5), R(-2));
    // The trailing 1 is the length of the one-character trans argument.
    RealComplex<R>::gemv(&trans, &m, &n, &alpha, a.data(), &lda, x.data.data(), &incx, &beta, y.data.data(), &incy, 1);
    ASSERT_TRUE(y.guards_intact());
    for (int i = 0; i < leny; ++i) {
        cl sum = 0;
        long double scale = 0;
        for (int l = 0; l < lenx; ++l) {
            // A is real, so 'T' and 'C' index it identically here too.
            const long double al = a[trans == 'N' ? size_t(l) * lda + i : size_t(i) * lda + l];
            sum += al * wide(x[l]);
            scale += std::abs(al * wide(x[l]));
        }
        cl expected = wide(alpha) * sum;
        scale *= std::abs(wide(alpha));
        if (!beta_zero) {
            expected += wide(beta) * wide(y0[i]);
            scale += std::abs(wide(beta) * wide(y0[i]));
        }
        // Sums of more than 100 terms get 16 times the base tolerance.
        ASSERT_TRUE(close(y[i], expected, scale, lenx > 100 ? 16 : 1))
            << trans << " incx " << incx << " incy " << incy << " element " << i;
    }
}

TYPED_TEST(RealComplexProducts, GemvEveryTranspositionAndIncrement) {
    // Each pair is (incx, incy), covering a negative stride on x, on y and on both.
    const int increments[][2] = {{1, 1}, {-2, 3}, {2, -1}, {-1, -2}};
    for (char trans : {'N', 'T', 'C', 't'})
        for (const auto &inc : increments)
            for (bool beta_zero : {false, true}) check_gemv<TypeParam>(trans, 5, 4, inc[0], inc[1], beta_zero, 21);
}

// x longer than the workspace's block of columns (32768 elements).
TYPED_TEST(RealComplexProducts, GemvCrossesItsBlocks) {
    // Either shape makes x 40000 long, past the 32768-element block: 'N' with n = 40000, and 'T'
    // with m = 40000.
    check_gemv<TypeParam>('N', 2, 40000, -1, 1, false, 22);
    check_gemv<TypeParam>('T', 40000, 2, 2, -1, false, 23);
}

TYPED_TEST(RealComplexProducts, GemvQuickReturns) {
    using R = TypeParam;
    using C = typename RealComplex<R>::C;
    // a and x are all NaN, so any read of them would appear in y.
    const int m = 3, n = 2, lda = 3, inc = 1;
    const std::vector<R> a(6, std::numeric_limits<R>::quiet_NaN());
    const std::vector<C> x(3, C(std::numeric_limits<R>::quiet_NaN(), 0)), y0 = random_values<C>(3, 24);
    const C zero(0, 0), one(1, 0), beta(0, 1);
    const char plain = 'N';
    std::vector<C> y = y0;
    // With alpha 0 and beta 1, y must be left exactly as it was.
    RealComplex<R>::gemv(&plain, &m, &n, &zero, a.data(), &lda, x.data(), &inc, &one, y.data(), &inc, 1);
    EXPECT_EQ(y, y0);
    RealComplex<R>::gemv(&plain, &m, &n, &zero, a.data(), &lda, x.data(), &inc, &beta, y.data(), &inc, 1);
    // beta = i maps each element a + bi to -b + ai, which is exact, so an exact comparison holds.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(y[i], C(-y0[i].imag(), y0[i].real()));
    const int none = 0;
    y = y0;
    // m = 0 is a quick return: y stays as it was, even with alpha 1 and beta = i.
    RealComplex<R>::gemv(&plain, &none, &n, &one, a.data(), &lda, x.data(), &inc, &beta, y.data(), &inc, 1);
    EXPECT_EQ(y, y0);
}

// The two-vector products, every precision.
template <typename T>
struct Gem2v;
// The real precisions call ?GEM2VU, and the complex ones call ?GEM2VC through wrappers with the
// same argument list, so Gem2v<T>::call is uniform.
template <>
struct Gem2v<float> {
    static constexpr auto call = sgem2vu;
};
template <>
struct Gem2v<double> {
    static constexpr auto call = dgem2vu;
};
template <>
struct Gem2v<cf> {
    static void call(const int *m, const int *n, const cf *alpha, const cf *a, const int *lda, const cf *x1,
                     const int *incx1, const cf *x2, const int *incx2, const cf *beta, cf *y1, const int *incy1, cf *y2,
                     const int *incy2) {
        cgem2vc(m, n, alpha, a, lda, x1, incx1, x2, incx2, beta, y1, incy1, y2, incy2);
    }
};
template <>
struct Gem2v<cz> {
    static void call(const int *m, const int *n, const cz *alpha, const cz *a, const int *lda, const cz *x1,
                     const int *incx1, const cz *x2, const int *incx2, const cz *beta, cz *y1, const int *incy1, cz *y2,
                     const int *incy2) {
        zgem2vc(m, n, alpha, a, lda, x1, incx1, x2, incx2, beta, y1, incy1, y2, incy2);
    }
};

template <typename T>
class TwoVectorProducts : public testing::Test {};
TYPED_TEST_SUITE(TwoVectorProducts, extension_test::Precisions);

TYPED_TEST(TwoVectorProducts, BothProductsWithOneMatrix) {
    using T = TypeParam;
    // This is true when T differs from its real type, that is, for cf and cz, and it decides
    // whether A is conjugated in the y2 reference.
    const bool complex = !std::is_same<T, typename extension_test::Real<T>::type>::value;
    const int m = 5, n = 4, lda = 7;
    // Each row holds the strides (incx1, incx2, incy1, incy2).
    const int increments[][4] = {{1, 1, 1, 1}, {2, -1, -2, 3}, {-3, 2, 1, -1}};
    const std::vector<T> a = guarded_matrix<T>(m, n, lda, 31);
    const T alpha = scalar<T>(0.75, 0.5), beta = scalar<T>(-1.5, 0.25);
    for (const auto &inc : increments) {
        // x1 and y2 have n elements, and x2 and y1 have m: y1 gets alpha A x1 + beta y1, and y2
        // gets alpha times the transposed A times x2, plus beta y2.
        StridedVector<T> x1(n, inc[0], 32), x2(m, inc[1], 33), y1(m, inc[2], 34), y2(n, inc[3], 35);
        StridedVector<T> y1_0 = y1, y2_0 = y2;
        Gem2v<T>::call(&m, &n, &alpha, a.data(), &lda, x1.data.data(), &inc[0], x2.data.data(), &inc[1], &beta,
                       y1.data.data(), &inc[2], y2.data.data(), &inc[3]);
        EXPECT_TRUE(y1.guards_intact());
        EXPECT_TRUE(y2.guards_intact());
        for (int i = 0; i < m; ++i) {
            typename Wide<T>::type sum = 0;
            for (int j = 0; j < n; ++j) sum += wide(a[size_t(j) * lda + i]) * wide(x1[j]);
            // The tolerance 2n + 2 allows for n products plus the alpha and beta terms.
            EXPECT_TRUE(close(y1[i], wide(alpha) * sum + wide(beta) * wide(y1_0[i]), 2 * n + 2)) << "y1 " << i;
        }
        for (int j = 0; j < n; ++j) {
            typename Wide<T>::type sum = 0;
            for (int i = 0; i < m; ++i)
                sum += extension_test::conj_if(wide(a[size_t(j) * lda + i]), complex) * wide(x2[i]);
            EXPECT_TRUE(close(y2[j], wide(alpha) * sum + wide(beta) * wide(y2_0[j]), 2 * m + 2)) << "y2 " << j;
        }
    }
}

}  // namespace
