// The reference back-end through libzrv.so, as an application sees it: numerical results of
// BLAS, CBLAS, LAPACK, LAPACKE and FFTW3 calls, LAPACK routines that call the library's entries
// back from inside the back-end, error reports reaching the application's own xerbla_, the
// complex-valued functions' convention, and the service functions.
#include <cblas.h>
#include <fftw3.h>
#include <gtest/gtest.h>
#include <lapacke.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "zrv_service.h"

extern "C" {
void dgemm_(const char *, const char *, const int *, const int *, const int *, const double *, const double *,
            const int *, const double *, const int *, const double *, double *, const int *, size_t, size_t);
void DGEMM(const char *, const char *, const int *, const int *, const int *, const double *, const double *,
           const int *, const double *, const int *, const double *, double *, const int *, size_t, size_t);
void dgesv_(const int *, const int *, double *, const int *, int *, double *, const int *, int *);
void dgetrf_(const int *, const int *, double *, const int *, int *, int *);
void XERBLA(const char *, const int *, size_t);
int LSAME(const char *, const char *, size_t, size_t);
uint32_t zrv_test_call_words(void *function, int count, const uint32_t *words, uint32_t result[2]);

// The application's own error handler: the back-end's reports must arrive here.
char xerbla_name[16];
int xerbla_info = 0;
int xerbla_calls = 0;
void xerbla_(const char *name, const int *info, size_t length) {
    ++xerbla_calls;
    std::snprintf(xerbla_name, sizeof xerbla_name, "%.*s", static_cast<int>(length < 15 ? length : 15), name);
    xerbla_info = *info;
}
}

namespace {
using cd = std::complex<double>;

std::vector<double> random_matrix(int rows, int cols, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> m(static_cast<size_t>(rows) * cols);
    for (double &x : m) x = uniform(generator);
    return m;
}

// Column-major C = op(A) * op(B), the plain way.
std::vector<double> naive_gemm(char ta, char tb, int m, int n, int k, const std::vector<double> &a, int lda,
                               const std::vector<double> &b, int ldb) {
    std::vector<double> c(static_cast<size_t>(m) * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            for (int p = 0; p < k; ++p)
                c[i + j * m] +=
                    (ta == 'N' ? a[i + p * lda] : a[p + i * lda]) * (tb == 'N' ? b[p + j * ldb] : b[j + p * ldb]);
    return c;
}

double max_difference(const double *x, const double *y, size_t n) {
    double d = 0;
    for (size_t i = 0; i < n; ++i) d = std::fmax(d, std::fabs(x[i] - y[i]));
    return d;
}

using Gemm = decltype(&dgemm_);
struct GemmCase {
    const char *name;
    Gemm gemm;
    char ta, tb;
};

// Printed by name: GoogleTest would otherwise dump the bytes, padding included, which memcheck
// rightly reports as uninitialised.
void PrintTo(const GemmCase &c, std::ostream *out) { *out << c.name; }

class Dgemm : public testing::TestWithParam<GemmCase> {};

TEST_P(Dgemm, MatchesThePlainProduct) {
    const GemmCase &c = GetParam();
    const int m = 7, n = 6, k = 5;
    const int lda = c.ta == 'N' ? m : k, ldb = c.tb == 'N' ? k : n;
    const auto a = random_matrix(lda, c.ta == 'N' ? k : m, 1), b = random_matrix(ldb, c.tb == 'N' ? n : k, 2);
    std::vector<double> out(static_cast<size_t>(m) * n, 0.0);
    const double one = 1, zero = 0;
    // Fortran callers pass their own CHARACTER lengths; the library passes 1 whatever they are.
    c.gemm(&c.ta, &c.tb, &m, &n, &k, &one, a.data(), &lda, b.data(), &ldb, &zero, out.data(), &m, 5, 7);
    const auto expected = naive_gemm(c.ta, c.tb, m, n, k, a, lda, b, ldb);
    EXPECT_LT(max_difference(out.data(), expected.data(), out.size()), 1e-13);
}

INSTANTIATE_TEST_SUITE_P(Forms, Dgemm,
                         testing::Values(GemmCase{"dgemm_NN", dgemm_, 'N', 'N'}, GemmCase{"dgemm_TN", dgemm_, 'T', 'N'},
                                         GemmCase{"DGEMM_NT", DGEMM, 'N', 'T'}, GemmCase{"DGEMM_TT", DGEMM, 'T', 'T'}),
                         [](const testing::TestParamInfo<GemmCase> &param) { return std::string(param.param.name); });

TEST(Cblas, RowMajorDgemmAndDgemvMatchThePlainProduct) {
    const int m = 4, n = 3, k = 5;
    const auto a = random_matrix(k, m, 3), b = random_matrix(n, k, 4);  // row-major m x k and k x n
    std::vector<double> c(m * n);
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, m, n, k, 1.0, a.data(), k, b.data(), n, 0.0, c.data(), n);
    // Row-major A is column-major A^T: C^T = B^T A^T in column-major terms.
    const auto expected = naive_gemm('N', 'N', n, m, k, b, n, a, k);
    EXPECT_LT(max_difference(c.data(), expected.data(), c.size()), 1e-13);

    std::vector<double> y(m, 0.0), x(b.begin(), b.begin() + k);
    cblas_dgemv(CblasRowMajor, CblasNoTrans, m, k, 1.0, a.data(), k, x.data(), 1, 0.0, y.data(), 1);
    const auto y_expected = naive_gemm('N', 'N', 1, m, k, x, 1, a, k);
    EXPECT_LT(max_difference(y.data(), y_expected.data(), m), 1e-13);
}

// Residual of A x = b, A column-major n x n.
double residual(const std::vector<double> &a, const double *x, const std::vector<double> &b, int n) {
    double r = 0;
    for (int i = 0; i < n; ++i) {
        double s = -b[i];
        for (int j = 0; j < n; ++j) s += a[i + j * n] * x[j];
        r = std::fmax(r, std::fabs(s));
    }
    return r;
}

TEST(Lapack, DgesvAndLapackeDgesvSolveTheSystem) {
    const int n = 50, one = 1;
    auto a = random_matrix(n, n, 5);
    for (int i = 0; i < n; ++i) a[i + i * n] += n;  // well conditioned
    const auto b = random_matrix(n, 1, 6);
    std::vector<int> ipiv(n);
    auto lu = a, x = b;
    int info = -1;
    dgesv_(&n, &one, lu.data(), &n, ipiv.data(), x.data(), &n, &info);
    ASSERT_EQ(info, 0);
    EXPECT_LT(residual(a, x.data(), b, n), 1e-12);

    lu = a, x = b;
    ASSERT_EQ(LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, lu.data(), n, ipiv.data(), x.data(), n), 0);
    EXPECT_LT(residual(a, x.data(), b, n), 1e-12);
}

// Blocked LU calls DGEMM, DTRSM, DLASWP and more by name from inside OpenBLAS: through the
// library's entries and back to the core. A loop there would never return.
TEST(Lapack, BlockedLuCallsBackThroughTheLibraryWithoutLooping) {
    const int n = 300;
    const auto a = random_matrix(n, n, 7);
    auto lu = a;
    std::vector<int> ipiv(n);
    int info = -1;
    dgetrf_(&n, &n, lu.data(), &n, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    // P A = L U: rebuild L U, undo the row interchanges, compare with A.
    std::vector<double> l(n * n, 0.0), u(n * n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            if (i > j)
                l[i + j * n] = lu[i + j * n];
            else
                u[i + j * n] = lu[i + j * n];
            if (i == j) l[i + j * n] = 1;
        }
    std::vector<double> plu(n * n);
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, l.data(), n, u.data(), n, 0.0, plu.data(), n);
    for (int i = n - 1; i >= 0; --i)
        if (ipiv[i] - 1 != i) cblas_dswap(n, &plu[i], n, &plu[ipiv[i] - 1], n);
    EXPECT_LT(max_difference(plu.data(), a.data(), a.size()), 1e-11);
}

// LAPACKE's complex types are the compiler's own complex types here.
template <typename T>
cd to_cd(T z) {
    return {__real__ z, __imag__ z};
}
template <typename T>
T from_cd(cd z) {
    T t;
    __real__ t = z.real();
    __imag__ t = z.imag();
    return t;
}

// Complex Cholesky and QR call ZDOTC/CDOTC and ZLADIV/CLADIV by name from inside OpenBLAS in
// gfortran's convention; the core must recognise those callers and hand them the wrapped
// functions untouched.
template <typename T>
void check_complex_cholesky_and_qr(lapack_int (*potrf)(int, char, lapack_int, T *, lapack_int),
                                   lapack_int (*geqrf)(int, lapack_int, lapack_int, T *, lapack_int, T *),
                                   double tolerance) {
    const int n = 6;
    std::vector<T> a(n * n);
    const auto re = random_matrix(n, n, 8), im = random_matrix(n, n, 9);
    for (int j = 0; j < n; ++j)  // A = B^H B + n I: Hermitian positive definite
        for (int i = 0; i < n; ++i) {
            std::complex<double> s = i == j ? n : 0;
            for (int p = 0; p < n; ++p)
                s += std::conj(std::complex<double>(re[p + i * n], im[p + i * n])) *
                     std::complex<double>(re[p + j * n], im[p + j * n]);
            a[i + j * n] = from_cd<T>(s);
        }
    auto l = a;
    ASSERT_EQ(potrf(LAPACK_COL_MAJOR, 'L', n, l.data(), n), 0);
    double worst = 0;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            std::complex<double> s = 0;
            for (int p = 0; p <= j; ++p) s += to_cd(l[i + p * n]) * std::conj(to_cd(l[j + p * n]));
            worst = std::fmax(worst, std::abs(s - to_cd(a[i + j * n])));
        }
    EXPECT_LT(worst, tolerance);

    // QR: |R(j,j)| equals the norm of what is left of column j, so |det R| = |det A| > 0 and the
    // first diagonal entry of R has the norm of A's first column.
    auto qr = a;
    std::vector<T> tau(n);
    ASSERT_EQ(geqrf(LAPACK_COL_MAJOR, n, n, qr.data(), n, tau.data()), 0);
    double norm = 0;
    for (int i = 0; i < n; ++i) norm += std::norm(to_cd(a[i]));
    EXPECT_NEAR(std::abs(to_cd(qr[0])), std::sqrt(norm), tolerance * std::sqrt(norm));
}

TEST(Lapack, ComplexRoutinesCallTheComplexFunctionsBackInTheirOwnConvention) {
    check_complex_cholesky_and_qr<lapack_complex_double>(LAPACKE_zpotrf, LAPACKE_zgeqrf, 1e-12);
    check_complex_cholesky_and_qr<lapack_complex_float>(LAPACKE_cpotrf, LAPACKE_cgeqrf, 1e-4);
}

// Errors detected by OpenBLAS, by its LAPACK and by its CBLAS reach the application's xerbla_.
TEST(ErrorHandler, TheApplicationsXerblaReceivesTheBackEndsReports) {
    struct Case {
        const char *what;
        void (*call)();
        const char *name;
        int info;
    };
    const Case cases[] = {
        {"dgemm_ with TRANSA 'X'",
         [] {
             const int n = 2;
             const double one = 1;
             double a[4] = {};
             dgemm_("X", "N", &n, &n, &n, &one, a, &n, a, &n, &one, a, &n, 1, 1);
         },
         "DGEMM", 1},
        {"dgesv_ with N -1",
         [] {
             const int n = -1, one = 1;
             int ipiv[1], info;
             double a[1] = {}, b[1] = {};
             dgesv_(&n, &one, a, &one, ipiv, b, &one, &info);
         },
         "DGESV", 1},
        {"dgetrf_ with LDA 0",
         [] {
             const int n = 2, lda = 0;
             int ipiv[2], info;
             double a[4] = {};
             dgetrf_(&n, &n, a, &lda, ipiv, &info);
         },
         "DGETRF", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        xerbla_calls = 0;
        xerbla_name[0] = '\0';
        c.call();
        EXPECT_EQ(xerbla_calls, 1);
        EXPECT_EQ(std::string(xerbla_name).substr(0, std::strlen(c.name)), c.name);
        EXPECT_EQ(xerbla_info, c.info);
    }
}

TEST(ErrorHandler, TheCoresXerblaPrintsTheStandardMessageAndReturns) {
    const int info = 3;
    testing::internal::CaptureStdout();
    XERBLA("DTRSM ", &info, 6);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " ** On entry to DTRSM parameter number  3 had an illegal value\n");
    EXPECT_TRUE(LSAME("a", "A", 1, 1));
    EXPECT_FALSE(LSAME("a", "B", 1, 1));
}

// FFTW3 against a direct DFT, in double and single precision.
template <typename Real>
std::vector<std::complex<double>> direct_dft(const std::vector<std::complex<Real>> &x) {
    const size_t n = x.size();
    std::vector<std::complex<double>> y(n);
    for (size_t k = 0; k < n; ++k)
        for (size_t j = 0; j < n; ++j)
            y[k] += std::complex<double>(x[j]) * std::polar(1.0, -2 * M_PI * static_cast<double>(j * k % n) / n);
    return y;
}

template <typename Real, typename Complex, typename Plan>
void check_fft(Plan (*plan_1d)(int, Complex *, Complex *, int, unsigned), void (*execute)(Plan), void (*destroy)(Plan),
               double tolerance) {
    const int n = 48;
    std::vector<std::complex<Real>> in(n), out(n);
    const auto values = random_matrix(2 * n, 1, 10);
    for (int i = 0; i < n; ++i) in[i] = {static_cast<Real>(values[2 * i]), static_cast<Real>(values[2 * i + 1])};
    const auto expected = direct_dft(in);
    Plan plan = plan_1d(n, reinterpret_cast<Complex *>(in.data()), reinterpret_cast<Complex *>(out.data()),
                        FFTW_FORWARD, FFTW_ESTIMATE);
    ASSERT_NE(plan, nullptr);
    execute(plan);
    destroy(plan);
    for (int k = 0; k < n; ++k) EXPECT_LT(std::abs(std::complex<double>(out[k]) - expected[k]), tolerance) << k;
}

TEST(Fftw3, OneDimensionalTransformsMatchTheDirectDft) {
    check_fft<double, fftw_complex, fftw_plan>(fftw_plan_dft_1d, fftw_execute, fftw_destroy_plan, 1e-12);
    check_fft<float, fftwf_complex, fftwf_plan>(fftwf_plan_dft_1d, fftwf_execute, fftwf_destroy_plan, 1e-4);
}

}  // namespace
