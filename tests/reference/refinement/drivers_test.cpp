// The expert drivers against independent references: ill-conditioned systems with exactly known
// solutions (the promised componentwise bounds hold where plain refinement's accuracy does not),
// well-conditioned ones (the standard solver's answer, LAPACK's condition numbers from an
// explicit inverse), equilibration, singular and nearly singular matrices, and PARAMS.
#include <string>

#include "refinement_support.h"

namespace refinement_test {
namespace {

// Every test below runs once for each of the four precisions: float, double, c8 and c16.
template <typename T>
class Drivers : public testing::Test {};
using Precisions = testing::Types<float, double, c8, c16>;
TYPED_TEST_SUITE(Drivers, Precisions);

template <typename T>
std::vector<Kind> kinds() {
    // HE is added only for complex types; for real types it would coincide with SY.
    if constexpr (kComplex<T>) return {GE, GB, PO, SY, HE};
    else return {GE, GB, PO, SY};
}

// Error-bound entry (solution j, column k) of an NRHS-row array.
template <typename R>
R bound(const std::vector<R> &err, int nrhs, int j, int k) {
    // The bounds array is NRHS rows by one column per measure, column-major. For example, nrhs 2,
    // j 1, k 2 gives index 5.
    return err[j + static_cast<size_t>(k) * nrhs];
}

TYPED_TEST(Drivers, IllConditionedSystemsMeetTheirComponentwiseBounds) {
    using T = TypeParam;
    // The size follows the real type, so c16 runs at 8 like double, and float and c8 at 5.
    const int n = sizeof(Real<T>) == sizeof(double) ? 8 : 5, nrhs = 2;
    for (Kind kind : kinds<T>()) {
        const bool general = kind == GE || kind == GB;
        // The general kinds solve with A, A^T and A^H; the symmetric kinds store the upper or the
        // lower triangle.
        for (char form : general ? std::vector<char>{'N', 'T', 'C'} : std::vector<char>{'U', 'L'}) {
            SCOPED_TRACE(std::string(kind_name(kind)) + " " + form);
            ExactSystem<T> s = hilbert_system<T>(n, kind, nrhs);
            // hilbert_system's b fits A x, so it is rebuilt for the transposed forms. For real T,
            // 'C' gives the same b as 'T' because the conjugation is compiled out.
            if (form != 'N' && general) {
                // b := op(A) x, exact as A x is.
                for (int j = 0; j < nrhs; ++j)
                    for (int i = 0; i < n; ++i) {
                        T sum = T(0);
                        for (int k = 0; k < n; ++k) {
                            // a[k + i n] is A(k,i), which is op(A)(i,k) for the transposed forms.
                            T aki = s.a[k + static_cast<size_t>(i) * n];
                            if constexpr (kComplex<T>)
                                if (form == 'C') aki = std::conj(aki);
                            sum += aki * s.x[k + static_cast<size_t>(j) * n];
                        }
                        s.b[i + static_cast<size_t>(j) * n] = sum;
                    }
            }
            // kl = ku = n-1 makes GB's band hold the whole matrix, so GB solves the same system as
            // GE.
            const Outcome<T> o = expert_solve<T>(kind, 'N', form, s.a, s.b, n, nrhs, n - 1, n - 1);
            ASSERT_EQ(o.info, 0);
            for (int j = 0; j < nrhs; ++j) {
                const long double comp = componentwise_error(o.x, s.x, n, j), norm = normwise_error(o.x, s.x, n, j);
                // Column 0 of each bound array is the trust flag, where 1 means trusted, and
                // column 1 is the error bound.
                EXPECT_EQ(bound(o.err_comp, nrhs, j, 0), 1) << "componentwise bound trusted";
                EXPECT_EQ(bound(o.err_norm, nrhs, j, 0), 1) << "normwise bound trusted";
                const Real<T> comp_bound = bound(o.err_comp, nrhs, j, 1), norm_bound = bound(o.err_norm, nrhs, j, 1);
                EXPECT_LE(comp, comp_bound);
                EXPECT_LE(norm, norm_bound);
                // The componentwise bound itself must be small, for example 80 eps for n = 8.
                EXPECT_LE(comp_bound, 10 * n * eps<T>());
                EXPECT_LE(o.berr[j], 4 * eps<T>());
            }
        }
    }
}

TYPED_TEST(Drivers, PlainRefinementFallsShortOfTheExtraPreciseOne) {
    using T = TypeParam;
    const int n = sizeof(Real<T>) == sizeof(double) ? 8 : 5, nrhs = 1;
    const ExactSystem<T> s = hilbert_system<T>(n, GE, nrhs);
    // The extra-precise driver's componentwise bound serves as the yardstick for the standard
    // driver below.
    const Outcome<T> o = expert_solve<T>(GE, 'N', 'N', s.a, s.b, n, nrhs);
    ASSERT_EQ(o.info, 0);
    // The standard expert driver refines with a working-precision residual.
    std::vector<T> a = s.a, af(a.size()), b = s.b, x(b.size()), work(4 * n);
    std::vector<Real<T>> r(n), c(n), ferr(1), berr(1), rwork(2 * n);
    std::vector<int> ipiv(n), iwork(n);
    char equed = 'N';
    Real<T> rcond = 0;
    int info = -1;
    // The real routine takes an integer workspace as its last array and the complex one a real
    // workspace; the matching pointer is picked here and cast back below.
    void *second = kComplex<T> ? static_cast<void *>(rwork.data()) : static_cast<void *>(iwork.data());
    // The trailing 1, 1, 1 are the hidden lengths of FACT, TRANS and EQUED.
    if constexpr (kComplex<T>)
        Routines<T>::gesvx("N", "N", &n, &nrhs, a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(),
                           b.data(), &n, x.data(), &n, &rcond, ferr.data(), berr.data(), work.data(),
                           static_cast<Real<T> *>(second), &info, 1, 1, 1);
    else
        Routines<T>::gesvx("N", "N", &n, &nrhs, a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(),
                           b.data(), &n, x.data(), &n, &rcond, ferr.data(), berr.data(), work.data(),
                           static_cast<int *>(second), &info, 1, 1, 1);
    ASSERT_EQ(info, 0);
    const long double plain = componentwise_error(x, s.x, n), extra = componentwise_error(o.x, s.x, n);
    // The plain answer must miss the extra-precise bound by more than a factor 10, while the
    // extra-precise one stays within it.
    EXPECT_GT(plain, 10 * bound(o.err_comp, 1, 0, 1)) << "plain " << static_cast<double>(plain);
    EXPECT_LE(extra, bound(o.err_comp, 1, 0, 1));
}

TYPED_TEST(Drivers, WellConditionedSystemsMatchTheStandardSolverAndLapacksConditionNumbers) {
    using T = TypeParam;
    const int n = 7, nrhs = 2;
    std::vector<T> a(static_cast<size_t>(n) * n), b(static_cast<size_t>(n) * nrhs);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            a[i + static_cast<size_t>(j) * n] = make<T>(std::sin(1.0 + i * 3 + j * 5) + (i == j ? 6.0 : 0.0),
                                                        std::cos(2.0 * i + j));
    for (size_t k = 0; k < b.size(); ++k) b[k] = make<T>(std::cos(0.7 * k), std::sin(1.3 * k));
    const Outcome<T> o = expert_solve<T>(GE, 'N', 'N', a, b, n, nrhs);
    ASSERT_EQ(o.info, 0);
    std::vector<T> lu = a, x = b;
    std::vector<int> ipiv(n);
    int info = -1;
    // The standard solver's answer is the reference.
    Routines<T>::gesv(&n, &nrhs, lu.data(), &n, ipiv.data(), x.data(), &n, &info);
    ASSERT_EQ(info, 0);
    for (int j = 0; j < nrhs; ++j) {
        EXPECT_LE(normwise_error(o.x, x, n, j), 20 * eps<T>());
        EXPECT_LE(o.berr[j], 4 * eps<T>());
    }
    // RCOND = 1 / (||A||_inf ||inv(A)||_inf); column 3 of the normwise bounds the Skeel condition
    // 1 / || |inv(A)| |A| ||_inf, of the componentwise ones 1 / max_i (|inv(A)| |A| |x|)_i / |x_i|.
    // The estimates (LACN2) never exceed the norms, so the reciprocals are at least the truth.
    const auto inv = inverse(a, n);
    long double anorm = 0, ainvnorm = 0, skeel = 0;
    std::vector<long double> abs_a_x(n, 0);
    for (int i = 0; i < n; ++i) {
        long double row = 0, inv_row = 0, skeel_row = 0;
        for (int j = 0; j < n; ++j) {
            row += abs_ld(a[i + static_cast<size_t>(j) * n]);
            inv_row += std::abs(inv[i + static_cast<size_t>(j) * n]);
            long double inv_abs_a = 0;
            for (int k = 0; k < n; ++k)
                inv_abs_a += abs1(inv[i + static_cast<size_t>(k) * n]) * abs1(a[k + static_cast<size_t>(j) * n]);
            skeel_row += inv_abs_a;
        }
        anorm = std::max(anorm, row);
        ainvnorm = std::max(ainvnorm, inv_row);
        skeel = std::max(skeel, skeel_row);
    }
    // The exact reciprocal condition from the explicit inverse.
    const long double rcond = 1 / (anorm * ainvnorm);
    // The driver's estimate may exceed the truth, but not by more than a factor 10.
    EXPECT_GE(o.rcond, 0.999 * rcond);
    EXPECT_LE(o.rcond, 10 * rcond);
    // The complex measures use |re| + |im|, within a factor 2 of the modulus.
    const long double slack = kComplex<T> ? 2 : 1;
    for (int j = 0; j < nrhs; ++j) {
        EXPECT_GE(bound(o.err_norm, nrhs, j, 2), 0.999 / skeel / slack);
        EXPECT_LE(bound(o.err_norm, nrhs, j, 2), 10 * slack / skeel);
        long double cwise = 0;
        for (int i = 0; i < n; ++i) {
            long double sum = 0;
            for (int k = 0; k < n; ++k) {
                long double ak = 0;
                // ak is (|A| |x|)_k, using the driver's own solution for x.
                for (int m = 0; m < n; ++m) ak += abs1(a[k + static_cast<size_t>(m) * n]) * abs1(o.x[m + static_cast<size_t>(j) * n]);
                sum += abs1(inv[i + static_cast<size_t>(k) * n]) * ak;
            }
            // cwise is max_i (|inv(A)| |A| |x|)_i / |x_i|, the componentwise condition whose
            // reciprocal column 2 should estimate.
            cwise = std::max(cwise, sum / abs1(o.x[i + static_cast<size_t>(j) * n]));
        }
        EXPECT_GE(bound(o.err_comp, nrhs, j, 2), 0.999 / cwise / slack);
        EXPECT_LE(bound(o.err_comp, nrhs, j, 2), 10 * slack / cwise);
        EXPECT_EQ(bound(o.err_comp, nrhs, j, 0), 1);
    }
}

TYPED_TEST(Drivers, EquilibrationScalesBadlyScaledSystemsAndKeepsTheirAccuracy) {
    using T = TypeParam;
    using R = Real<T>;
    // Smaller orders keep the scaled Hilbert system solvable in single precision.
    const int n = sizeof(R) == sizeof(double) ? 6 : 4;
    for (Kind kind : {GE, PO}) {
        SCOPED_TRACE(kind_name(kind));
        ExactSystem<T> s = hilbert_system<T>(n, kind);
        // Powers of two keep everything exact: A := D1 A D2, x := inv(D2) x, b := D1 b. GE's rows
        // spread widely (no measure of the error depends on them); the columns (and PO's
        // symmetric scaling) less, since the normwise condition of the unscaled system grows
        // with their spread.
        std::vector<R> d1(n), d2(n);
        for (int i = 0; i < n; ++i) {
            // The column scales halve twice per step: 8, 2, 1/2 and so on, down to 2^-7 at i = 5.
            // PO uses the same scale on both sides so the matrix stays symmetric.
            d2[i] = std::ldexp(R(1), 3 - 2 * i);
            // GE's row scales grow by 2^7 per row, from 2^-14 to 2^21 at i = 5.
            d1[i] = kind == PO ? d2[i] : std::ldexp(R(1), 7 * i - 14);
        }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) s.a[i + static_cast<size_t>(j) * n] *= d1[i] * d2[j];
        for (int i = 0; i < n; ++i) {
            // Since A D2 (inv(D2) x) = A x, dividing x by D2 and multiplying b by D1 keeps the
            // system exact.
            s.x[i] /= d2[i];
            s.b[i] *= d1[i];
        }
        // 'E' asks the driver to equilibrate before factoring, and PO uses upper storage.
        const Outcome<T> o = expert_solve<T>(kind, 'E', kind == GE ? 'N' : 'U', s.a, s.b, n, 1);
        ASSERT_EQ(o.info, 0);
        if (kind == GE) {
            // 'B' means rows and columns were both scaled; 'Y' is the symmetric scaling PO
            // reports.
            EXPECT_EQ(o.equed, 'B');
        } else {
            EXPECT_EQ(o.equed, 'Y');
        }
        EXPECT_LE(componentwise_error(o.x, s.x, n), bound(o.err_comp, 1, 0, 1));
        EXPECT_EQ(bound(o.err_comp, 1, 0, 0), 1);
        // A and B come back scaled: diag(R) A diag(C) and diag(R) B (PO: S on both sides).
        const std::vector<R> &c = kind == GE ? o.c : o.r;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= (kind == GE ? n - 1 : j); ++i)
                EXPECT_EQ(o.a[i + static_cast<size_t>(j) * n], s.a[i + static_cast<size_t>(j) * n] * o.r[i] * c[j]);
        for (int i = 0; i < n; ++i) EXPECT_EQ(o.b[i], s.b[i] * o.r[i]);
    }
}

TYPED_TEST(Drivers, EveryKindAgreesWithTheGeneralSolver) {
    using T = TypeParam;
    // GB uses two subdiagonals and one superdiagonal.
    const int n = 9, nrhs = 2, kl = 2, ku = 1;
    std::vector<T> b(static_cast<size_t>(n) * nrhs);
    for (size_t k = 0; k < b.size(); ++k) b[k] = make<T>(std::cos(0.7 * k), std::sin(1.3 * k));
    for (Kind kind : kinds<T>()) {
        const bool general = kind == GE || kind == GB;
        for (char form : general ? std::vector<char>{'N', 'T'} : std::vector<char>{'L'}) {
            SCOPED_TRACE(std::string(kind_name(kind)) + " " + form);
            // A well-conditioned matrix of the kind's structure (GB: a narrow band; the symmetric
            // kinds indefinite except PO), and op(A) for the general solver.
            std::vector<T> a(static_cast<size_t>(n) * n, T(0)), op(a.size());
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // The value depends only on the unordered pair (p, q), which makes the matrix
                    // symmetric.
                    const int p = std::min(i, j), q = std::max(i, j);
                    // For HE and PO the imaginary part changes sign across the diagonal, giving a
                    // Hermitian matrix.
                    T v = make<T>(std::sin(1.0 + 3 * p + 5 * q), kind == HE || kind == PO ? (i < j ? 1 : -1) * std::cos(1.0 * p + q) : std::cos(1.0 * p + q));
                    if (general) v = make<T>(std::sin(1.0 + 3 * i + 5 * j), std::cos(2.0 * i + j));
                    if (i == j)
                        v = make<T>(kind == PO ? 12.0 : (kind == SY || kind == HE) && i % 2 ? -4.0 : 4.0,
                                    kind == HE || kind == PO ? 0 : 0.5);
                    // GB zeroes everything more than kl below or ku above the diagonal.
                    if (kind == GB && (i - j > kl || j - i > ku)) v = T(0);
                    a[i + static_cast<size_t>(j) * n] = v;
                }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // The general solver gets A for 'N' and for the symmetric kinds, and A^T for
                    // 'T'.
                    T v = form == 'N' || !general ? a[i + static_cast<size_t>(j) * n] : a[j + static_cast<size_t>(i) * n];
                    op[i + static_cast<size_t>(j) * n] = v;
                }
            const Outcome<T> o = expert_solve<T>(kind, 'N', form, a, b, n, nrhs, kl, ku);
            ASSERT_EQ(o.info, 0);
            std::vector<T> x = b;
            std::vector<int> ipiv(n);
            int info = -1;
            Routines<T>::gesv(&n, &nrhs, op.data(), &n, ipiv.data(), x.data(), &n, &info);
            ASSERT_EQ(info, 0);
            for (int j = 0; j < nrhs; ++j) EXPECT_LE(normwise_error(o.x, x, n, j), 20 * eps<T>());
            // The reciprocal pivot growth must lie in (0, 1].
            EXPECT_GT(o.rpvgrw, 0);
            EXPECT_LE(o.rpvgrw, 1);
        }
    }
}

TYPED_TEST(Drivers, ExactlySingularMatricesReportTheirZeroPivot) {
    using T = TypeParam;
    const int n = 5;
    std::vector<T> a(static_cast<size_t>(n) * n), b(n, make<T>(1, 0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) a[i + static_cast<size_t>(j) * n] = make<T>(j == 2 ? 0 : 1 + i * j + (i == j), 0);
    std::vector<T> lu = a;
    std::vector<int> ipiv(n);
    int expected = 0;
    Routines<T>::getrf(&n, &n, lu.data(), &n, ipiv.data(), &expected);
    // getrf's positive info is the index of the first zero pivot, which both drivers must report.
    ASSERT_GT(expected, 0);
    for (Kind kind : {GE, GB}) {
        // Full bandwidth lets GB factor the same matrix as GE.
        const Outcome<T> o = expert_solve<T>(kind, 'N', 'N', a, b, n, 1, n - 1, n - 1);
        EXPECT_EQ(o.info, expected) << kind_name(kind);
        EXPECT_EQ(o.rcond, 0);
        EXPECT_GT(o.rpvgrw, 0);
    }
}

TYPED_TEST(Drivers, NearlySingularMatricesFlagUntrustedBoundsWithInfoNPlusOne) {
    using T = TypeParam;
    // Hilbert matrices beyond 1 / (n eps): order 12 in double, 7 in single precision.
    const int n = sizeof(Real<T>) == sizeof(double) ? 12 : 7, nrhs = 2;
    const ExactSystem<T> s = hilbert_system<T>(n, GE, nrhs);
    const Outcome<T> o = expert_solve<T>(GE, 'N', 'N', s.a, s.b, n, nrhs);
    // n+1 means the matrix is singular to working precision: the factorization succeeded but rcond
    // is below eps.
    EXPECT_EQ(o.info, n + 1);
    EXPECT_LT(o.rcond, n * eps<T>());
    for (int j = 0; j < nrhs; ++j) {
        // The normwise bound is flagged untrusted (0) and set to 1, with the condition column
        // below n eps.
        EXPECT_EQ(bound(o.err_norm, nrhs, j, 0), 0);
        EXPECT_EQ(bound(o.err_norm, nrhs, j, 1), 1);
        EXPECT_LT(bound(o.err_norm, nrhs, j, 2), n * eps<T>());
    }
}

TYPED_TEST(Drivers, ParamsSelectRefinementAndTakeTheirDefaults) {
    using T = TypeParam;
    const int n = sizeof(Real<T>) == sizeof(double) ? 8 : 5;
    const ExactSystem<T> s = hilbert_system<T>(n, GE);
    // Negative entries take the defaults and are written back.
    std::vector<Real<T>> params = {-1, -1, -1};
    std::vector<T> a = s.a, af(a.size()), b = s.b, x(n), work(4 * n);
    std::vector<Real<T>> r(n), c(n), berr(1), en(3), ec(3), rwork(4 * n);
    std::vector<int> ipiv(n), iwork(n);
    char equed = 'N';
    Real<T> rcond, rpvgrw;
    // three is the number of error-bound columns requested, and nparams the length of params.
    int info = -1, nrhs = 1, three = 3, nparams = 3;
    void *second = kComplex<T> ? static_cast<void *>(rwork.data()) : static_cast<void *>(iwork.data());
    Routines<T>::gesvxx("N", "N", &n, &nrhs, a.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(), c.data(),
                        b.data(), &n, x.data(), &n, &rcond, &rpvgrw, berr.data(), &three, en.data(), ec.data(),
                        &nparams, params.data(), work.data(), second, &info, 1, 1, 1);
    EXPECT_EQ(info, 0);
    // The defaults are refinement on (1), at most 10 iterations, and the componentwise measure on
    // (1).
    EXPECT_EQ(params, (std::vector<Real<T>>{1, 10, 1}));
    // No refinement: the plain solution (as accurate as the standard solver's), and no bounds.
    const Outcome<T> plain = expert_solve<T>(GE, 'N', 'N', s.a, s.b, n, 1, 0, 0, 3, {0});
    std::vector<T> lu = s.a, y = s.b;
    Routines<T>::gesv(&n, &nrhs, lu.data(), &n, ipiv.data(), y.data(), &n, &info);
    const long double standard = componentwise_error(y, s.x, n), unrefined = componentwise_error(plain.x, s.x, n);
    // Unrefined, the Hilbert answer is well above n eps yet within a factor 100 of the standard
    // solver's.
    EXPECT_GT(unrefined, 100 * n * eps<T>());
    EXPECT_LT(unrefined, 100 * standard);
    // With one right-hand side, index 1 is the componentwise bound, which stays at 1 when no bound
    // was computed.
    EXPECT_EQ(plain.err_comp[1], 1);
    // No componentwise measure: its bounds stay unknown, the normwise one is still computed.
    const Outcome<T> normwise = expert_solve<T>(GE, 'N', 'N', s.a, s.b, n, 1, 0, 0, 3, {1, 10, 0});
    EXPECT_EQ(normwise.info, 0);
    EXPECT_EQ(normwise.err_comp[1], 1);
    EXPECT_LE(normwise.err_norm[1], 10 * n * eps<T>());
}

}  // namespace
}  // namespace refinement_test
