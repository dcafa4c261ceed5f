// The drivers against LAPACK's dense eigenvalues of the same problems: every storage (dense,
// band, CSR), triangle ('U', 'L', 'F'), standard and generalised problem, in the four precisions;
// the eigenvectors' residuals and B-orthonormality computed here; the fpm options that change
// what is returned.
#include "feast_support.h"

namespace feast_test {
namespace {

// Default fpm (relative trace change): eigenvalues to the tolerance; eigenvectors to about its
// square root, as the trace converges twice as fast as the vectors.
template <typename T>
void EigenpairsInTheIntervalMatchLapack() {
    const int n = 20, first = 8, count = 4, m0 = 7;
    const Matrix<T> a = random_matrix<T>(n, 3, 0.6, 7u), b = metric<T>(n, 1);
    int fpm[128];
    feastinit(fpm);
    const char uplos[] = {'U', 'L', 'F'};
    for (Storage storage : {kDense, kBand, kCsr})
        for (bool generalised : {false, true}) {
            const char uplo = uplos[(2 * storage + generalised) % 3];
            SCOPED_TRACE(std::string(storage_name(storage)) + " " + uplo + (generalised ? " generalised" : ""));
            const Matrix<T> *bp = generalised ? &b : nullptr;
            const std::vector<double> w = reference_eigenvalues(a, bp);
            double emin, emax;
            interval(w, first, count, &emin, &emax);
            const double scale = std::max(std::fabs(emin), std::fabs(emax));
            Result<T> r = run(storage, uplo, a, bp, fpm, emin, emax, m0);
            ASSERT_EQ(r.info, 0);
            ASSERT_EQ(r.m, count);
            EXPECT_GE(r.loop, 1);
            EXPECT_LT(r.epsout, kSingle<T> ? 1e-5 : 1e-12);
            for (int i = 0; i < count; ++i) {
                EXPECT_NEAR(r.e[i], w[first + i], value_tolerance<T>() * scale) << i;
                EXPECT_LT(r.res[i], kSingle<T> ? 1e-2 : 1e-5) << i;
            }
            check_pairs(a, bp, r.m, r.e, r.x, kSingle<T> ? 1e-2 : 1e-5);
        }
}

// The residual criterion with 16 points: eigenvectors to the tolerance; then the converged
// vectors handed back as the initial subspace converge in the first loop.
template <typename T>
void OptionsReachTheSameEigenpairs() {
    const int n = 24, first = 4, count = 4, m0 = 7;
    const Matrix<T> a = random_matrix<T>(n, 2, 0.8, 11u), b = metric<T>(n, 2);
    const std::vector<double> w = reference_eigenvalues(a, &b);
    double emin, emax;
    interval(w, first, count, &emin, &emax);
    const double scale = std::max(std::fabs(emin), std::fabs(emax));
    int fpm[128];
    feastinit(fpm);
    fpm[5] = 1;
    fpm[1] = 16;
    Result<T> r = run(kBand, 'L', a, &b, fpm, emin, emax, m0);
    ASSERT_EQ(r.info, 0);
    ASSERT_EQ(r.m, count);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(r.e[i], w[first + i], value_tolerance<T>() * scale);
    EXPECT_LT(r.epsout, kSingle<T> ? 1e-5 : 1e-12);  // the largest residual
    check_pairs(a, &b, r.m, r.e, r.x, kSingle<T> ? 1e-4 : 1e-10);
    fpm[1] = 8;
    fpm[4] = 1;
    Result<T> again = run(kCsr, 'F', a, &b, fpm, emin, emax, m0, &r.x);
    ASSERT_EQ(again.info, 0);
    EXPECT_EQ(again.loop, 0);
    for (int i = 0; i < count; ++i) EXPECT_NEAR(again.e[i], w[first + i], value_tolerance<T>() * scale);
}

// fpm[13] = 2 estimates the count; fpm[13] = 1 returns the subspace after one filtering, and a
// run started from it finds the eigenpairs, no slower than from the solver's own start.
template <typename T>
void EstimateAndSubspaceOnly() {
    const int n = 30, first = 8, count = 8, m0 = 13;
    const Matrix<T> a = random_matrix<T>(n, 3, 0.5, 5u);
    const Matrix<T> *none = nullptr;
    const std::vector<double> w = reference_eigenvalues(a, none);
    double emin, emax;
    interval(w, first, count, &emin, &emax);
    int fpm[128];
    feastinit(fpm);
    fpm[13] = 2;
    Result<T> r = run(kCsr, 'U', a, none, fpm, emin, emax, m0);
    ASSERT_EQ(r.info, 5);
    EXPECT_NEAR(r.m, count, count / 2.0);
    fpm[13] = 1;
    Result<T> subspace = run(kDense, 'L', a, none, fpm, emin, emax, m0);
    ASSERT_EQ(subspace.info, 4);
    fpm[13] = 0;
    Result<T> fresh = run(kDense, 'L', a, none, fpm, emin, emax, m0);
    ASSERT_EQ(fresh.info, 0);
    fpm[4] = 1;
    Result<T> ahead = run(kDense, 'L', a, none, fpm, emin, emax, m0, &subspace.x);
    ASSERT_EQ(ahead.info, 0);
    EXPECT_LE(ahead.loop, fresh.loop);
    ASSERT_EQ(ahead.m, count);
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(ahead.e[i], w[first + i], value_tolerance<T>() * std::max(std::fabs(emin), std::fabs(emax)));
}

TEST(FeastDrivers, EigenpairsInTheIntervalMatchLapack) { FEAST_EACH_PRECISION(EigenpairsInTheIntervalMatchLapack); }
TEST(FeastDrivers, OptionsReachTheSameEigenpairs) { FEAST_EACH_PRECISION(OptionsReachTheSameEigenpairs); }
TEST(FeastDrivers, EstimateAndSubspaceOnly) { FEAST_EACH_PRECISION(EstimateAndSubspaceOnly); }

}  // namespace
}  // namespace feast_test
