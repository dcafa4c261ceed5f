// The helper routines against plain loops in long double: the |A| |x| products with their
// perturbation away from zero, backward errors, the head-and-tail sum, scalings, pivot growth,
// the Skeel condition estimates against an explicit inverse, and the refinement loop itself with
// and without its extra-precise residual.
#include "refinement_support.h"

namespace refinement_test {
namespace {

template <typename T>
class Helpers : public testing::Test {};
using Precisions = testing::Types<float, double, c8, c16>;
TYPED_TEST_SUITE(Helpers, Precisions);

// Deterministic test data: element k is built from sin(seed + 1.7k) and cos(2*seed + 0.3k); with
// seed 0.5, element 0 uses sin(0.5) and cos(1.0).
template <typename T>
std::vector<T> values(size_t count, double seed) {
    std::vector<T> v(count);
    for (size_t k = 0; k < count; ++k) v[k] = make<T>(std::sin(seed + 1.7 * k), std::cos(seed * 2 + 0.3 * k));
    return v;
}

template <typename R>
void expect_close(R actual, long double expected) {
    // The tolerance is relative, at 8 epsilons of the real type, so an expected value of 0 demands
    // an exact 0.
    EXPECT_NEAR(static_cast<long double>(actual), expected, 8 * std::numeric_limits<R>::epsilon() * std::fabs(expected));
}

TYPED_TEST(Helpers, AbsoluteProductsMatchPlainLoops) {
    using T = TypeParam;
    using R = Real<T>;
    // m > n makes the matrix rectangular, so the transposed forms have y and x lengths swapped;
    // lda = 5 leaves one unused row under each column.
    const int m = 4, n = 3, lda = 5, kl = 1, ku = 1;
    std::vector<T> a = values<T>(static_cast<size_t>(lda) * n, 0.5);
    for (int j = 0; j < n; ++j) a[2 + static_cast<size_t>(j) * lda] = T(0);  // row 2 of A is zero
    const std::vector<T> x = values<T>(8, 1.5);
    const R alpha = 2, beta = R(0.5);
    // 111 is the no-transpose code, so y has m entries; 112 and 113 give y n entries built from
    // A's columns.
    for (int trans : {111, 112, 113}) {
        SCOPED_TRACE(trans);
        const bool notrans = trans == 111;
        // incx = -1 reads x from its last used element backwards; incy = 2 writes every other y
        // element, and the skipped ones must stay 0.
        const int leny = notrans ? m : n, lenx = notrans ? n : m, incx = -1, incy = 2;
        std::vector<R> y(2 * leny), band_y;
        // y starts at -1.5 + i except the structurally zero row; for i = 0 the expected start term
        // is |-1.5 * 0.5| = 0.75.
        for (int i = 0; i < leny; ++i) y[2 * i] = R(i == 2 ? 0 : -1.5 + i);
        band_y = y;
        Routines<T>::la_geamv(&trans, &m, &n, &alpha, a.data(), &lda, x.data(), &incx, &beta, y.data(), &incy);
        // The band routine on the same matrix's band (m x n, widths KL, KU), stored as it wants.
        const int ldab = kl + ku + 1;
        std::vector<T> ab(static_cast<size_t>(ldab) * n, T(0));
        for (int j = 0; j < n; ++j)
            for (int i = std::max(0, j - ku); i <= std::min(m - 1, j + kl); ++i)
                ab[ku + i - j + static_cast<size_t>(j) * ldab] = a[i + static_cast<size_t>(j) * lda];
        Routines<T>::la_gbamv(&trans, &m, &n, &kl, &ku, &alpha, ab.data(), &ldab, x.data(), &incx, &beta,
                              band_y.data(), &incy);
        for (int i = 0; i < leny; ++i) {
            long double full = 0, band = 0;
            const bool zero = notrans && i == 2;
            for (int j = 0; j < lenx; ++j) {
                const T aij = notrans ? a[i + static_cast<size_t>(j) * lda] : a[j + static_cast<size_t>(i) * lda];
                // With incx = -1, the j-th logical element of x is stored at lenx-1-j.
                const long double term = abs1(aij) * abs1(x[lenx - 1 - j]);  // incx = -1 runs backwards
                full += term;
                const int row = notrans ? i : j, column = notrans ? j : i;
                // Only terms at most kl below or ku above the diagonal count toward the band
                // routine's expected sum.
                if (row - column <= kl && column - row <= ku) band += term;
            }
            // The routines add |beta * y|, so the expected start uses the absolute value.
            const long double start = std::fabs((i == 2 ? 0 : -1.5 + i) * 0.5L);
            // Only the no-transpose row 2 is all zero; in the transposed forms index 2 comes from
            // a column that is not zero.
            if (zero) {
                EXPECT_EQ(y[2 * i], 0) << "a zero by structure stays zero";
            } else {
                expect_close(y[2 * i], alpha * full + start);
            }
            if (!zero) expect_close(band_y[2 * i], alpha * band + start);
            EXPECT_EQ(y[2 * i + 1], 0) << "between the strided elements";
        }
    }
    // The symmetric form reads one triangle only.
    const int ns = 3;
    // Entries outside the triangle chosen by uplo are overwritten with NaN, so any read of the
    // wrong triangle turns the result into NaN.
    std::vector<T> s = values<T>(9, 2.5);
    for (int uplo : {121, 122}) {
        std::vector<T> stored = s;
        for (int j = 0; j < ns; ++j)
            for (int i = 0; i < ns; ++i)
                if (uplo == 121 ? i > j : i < j) stored[i + j * ns] = make<T>(NAN, NAN);
        std::vector<R> y(ns, 1);
        const int one = 1;
        const R zero_beta = 0;
        Routines<T>::la_syamv(&uplo, &ns, &alpha, stored.data(), &ns, x.data(), &one, &zero_beta, y.data(), &one);
        for (int i = 0; i < ns; ++i) {
            long double sum = 0;
            for (int j = 0; j < ns; ++j) {
                // Entry (i, j) in the stored triangle is read directly; its mirror comes from s(j,
                // i), as for a symmetric matrix.
                const bool in = uplo == 121 ? i <= j : i >= j;
                sum += abs1(in ? s[i + j * ns] : s[j + i * ns]) * abs1(x[j]);
            }
            expect_close(y[i], alpha * sum);
        }
    }
}

TYPED_TEST(Helpers, BackwardErrorsSumsAndScalingsMatchPlainLoops) {
    using T = TypeParam;
    using R = Real<T>;
    const int n = 4, nrhs = 2;
    const std::vector<T> res = values<T>(n * nrhs, 0.1);
    std::vector<R> ayb(n * nrhs);
    // ayb is zero at k = 1, 4, 7; those rows must be skipped, and the loop below skips them too.
    for (int k = 0; k < n * nrhs; ++k) ayb[k] = R(k % 3 == 1 ? 0 : 0.25 + k);
    std::vector<R> berr(nrhs);
    Routines<T>::la_lin_berr(&n, &n, &nrhs, res.data(), ayb.data(), berr.data());
    for (int j = 0; j < nrhs; ++j) {
        long double worst = 0;
        for (int i = 0; i < n; ++i)
            if (ayb[i + j * n] != 0) worst = std::max(worst, abs1(res[i + j * n]) / ayb[i + j * n]);
        expect_close(berr[j], worst);
    }
    // X + Y + W as a new head X and a tail Y much smaller than it, for a correction W small
    // against X (as the refinement's are).
    std::vector<T> x = values<T>(n, 0.3), y(n), w = values<T>(n, 0.9);
    for (int i = 0; i < n; ++i) {
        // The tail starts 1e-3 epsilons below the head, and the correction w is scaled down by
        // 1e-3.
        y[i] = x[i] * R(1e-3) * eps<T>();
        w[i] *= R(1e-3);
    }
    const std::vector<T> x0 = x, y0 = y;
    Routines<T>::la_wwaddw(&n, x.data(), y.data(), w.data());
    for (int i = 0; i < n; ++i) {
        const long double head = abs_ld(x[i]);
        // After the add, the tail is at most 2 epsilons of the head, so head and tail stay a
        // normalized pair.
        EXPECT_LE(abs_ld(y[i]), 2 * eps<T>() * head);
        // A float head and tail sum exactly in long double, so the whole pair is compared. For
        // double only the head is checked, against x0 + w, because the old tail lies below the
        // head's rounding.
        if constexpr (sizeof(R) == sizeof(float)) {  // float sums are exact in long double
            using L = std::complex<long double>;
            auto wide = [](T v) { return L(std::real(v), std::imag(v)); };
            EXPECT_LE(std::abs(wide(x[i]) + wide(y[i]) - (wide(x0[i]) + wide(y0[i]) + wide(w[i]))), 1e-12L * head);
        } else {
            expect_close(std::real(x[i]), static_cast<long double>(std::real(x0[i])) + std::real(w[i]));
        }
    }
    // Row scaling by D and by inv(D).
    const int m = 3, cols = 2, ldx = 4;
    std::vector<T> z = values<T>(ldx * cols, 1.1), scaled = z, unscaled = z;
    // Powers of two give exact products and quotients, hence EXPECT_EQ; row 3 lies beyond m and
    // must be left unchanged.
    const R d[3] = {2, R(0.25), -8};
    Routines<T>::lascl2(&m, &cols, d, scaled.data(), &ldx);
    Routines<T>::larscl2(&m, &cols, d, unscaled.data(), &ldx);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < ldx; ++i) {
            const T v = z[i + j * ldx];
            EXPECT_EQ(scaled[i + j * ldx], i < m ? v * d[i] : v);
            EXPECT_EQ(unscaled[i + j * ldx], i < m ? v / d[i] : v);
        }
}

TYPED_TEST(Helpers, PivotGrowthAndSkeelConditionMatchTheirDefinitions) {
    using T = TypeParam;
    using R = Real<T>;
    const int n = 5;
    std::vector<T> a = values<T>(n * n, 0.7);
    // Adding 3 to the diagonal keeps the factorization away from tiny pivots.
    for (int i = 0; i < n; ++i) a[i + i * n] += T(3);  // well away from singular
    std::vector<T> af = a;
    std::vector<int> ipiv(n);
    int info = -1;
    Routines<T>::getrf(&n, &n, af.data(), &n, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    long double growth = 1;
    // Reciprocal pivot growth over the first 3 columns: the minimum over j of max|A(:, j)| /
    // max|U(0..j, j)|. The start at 1 caps it at 1.
    for (int j = 0; j < 3; ++j) {
        long double amax = 0, umax = 0;
        for (int i = 0; i < n; ++i) amax = std::max(amax, abs1(a[i + j * n]));
        for (int i = 0; i <= j; ++i) umax = std::max(umax, abs1(af[i + j * n]));
        growth = std::min(growth, amax / umax);
    }
    const int ncols = 3;
    expect_close(Routines<T>::la_gerpvgrw(&n, &ncols, a.data(), &n, af.data(), &n), growth);
    // 1 / || inv(W) inv(A) diag(|A W| e) ||_inf for column weights W: the estimate never exceeds
    // the norm, and LACN2 rarely misses it by more than a small factor.
    const auto inv = inverse(a, n);
    std::vector<R> c(n);
    // c[i] = 2^(2i-3), giving 1/8, 1/2, 2, 8, 32: exact values spread over a wide range.
    for (int i = 0; i < n; ++i) c[i] = R(std::ldexp(1.0, 2 * i - 3));
    const std::vector<T> xw = values<T>(n, 3.3);
    // The exact value is 1 / max_i (sum_k |inv(A)(i, k)| * sum_j |A(k, j) w(j)|) / |w(i)|,
    // computed with the long double inverse.
    auto skeel = [&](auto weight) {
        long double worst = 0;
        for (int i = 0; i < n; ++i) {
            long double sum = 0;
            for (int k = 0; k < n; ++k) {
                long double r = 0;
                for (int j = 0; j < n; ++j) r += abs1(a[k + j * n] * weight(j));
                sum += std::abs(inv[i + k * n]) * r;
            }
            worst = std::max(worst, sum / abs_ld(weight(i)));
        }
        return 1 / worst;
    };
    std::vector<int> iwork(n);
    std::vector<T> work(3 * n);
    std::vector<R> rwork(n);
    const char trans = 'N';
    struct Expectation {
        R estimate;
        long double truth;
    };
    std::vector<Expectation> checks;
    if constexpr (kComplex<T>) {
        const int apply = 1, none = 0;
        R with_c, without_c, with_x;
        if constexpr (std::is_same<T, c8>::value) {
            with_c = cla_gercond_c_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), c.data(), &apply, &info,
                                    work.data(), rwork.data(), 1);
            without_c = cla_gercond_c_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), c.data(), &none, &info,
                                       work.data(), rwork.data(), 1);
            with_x = cla_gercond_x_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), xw.data(), &info,
                                    work.data(), rwork.data(), 1);
        } else {
            with_c = zla_gercond_c_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), c.data(), &apply, &info,
                                    work.data(), rwork.data(), 1);
            without_c = zla_gercond_c_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), c.data(), &none, &info,
                                       work.data(), rwork.data(), 1);
            with_x = zla_gercond_x_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), xw.data(), &info,
                                    work.data(), rwork.data(), 1);
        }
        // The c-form with capply = 1 weights column j by 1/c[j], without it by 1, and the x-form
        // weights by xw[j].
        checks.push_back({with_c, skeel([&](int j) { return T(1 / c[j]); })});
        checks.push_back({without_c, skeel([](int) { return T(1); })});
        checks.push_back({with_x, skeel([&](int j) { return xw[j]; })});
    } else {
        for (int cmode : {1, 0, -1}) {
            R estimate;
            if constexpr (std::is_same<T, float>::value)
                estimate = sla_gercond_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), &cmode, c.data(), &info,
                                        work.data(), iwork.data(), 1);
            else
                estimate = dla_gercond_(&trans, &n, a.data(), &n, af.data(), &n, ipiv.data(), &cmode, c.data(), &info,
                                        work.data(), iwork.data(), 1);
            // cmode 1 weights by c, 0 by 1, and -1 by 1/c, matching the three calls in that order.
            checks.push_back({estimate, skeel([&](int j) { return cmode == 1 ? T(c[j]) : cmode == 0 ? T(1) : T(1 / c[j]); })});
        }
    }
    EXPECT_EQ(info, 0);
    for (const Expectation &e : checks) {
        // The estimate may lie slightly below the exact value (0.999) for rounding, and up to ten
        // times above it.
        EXPECT_GE(e.estimate, 0.999L * e.truth);
        EXPECT_LE(e.estimate, 10 * e.truth);
    }
}

TYPED_TEST(Helpers, TheRefinementLoopNeedsItsExtraPreciseResidual) {
    using T = TypeParam;
    using R = Real<T>;
    // Hilbert systems grow ill-conditioned quickly, so n = 8 for double and n = 5 for single
    // precision keep each solvable.
    const int n = sizeof(R) == sizeof(double) ? 8 : 5, nrhs = 1;
    const ExactSystem<T> s = hilbert_system<T>(n, GE);
    std::vector<T> af = s.a;
    std::vector<int> ipiv(n);
    int info = -1;
    Routines<T>::getrf(&n, &n, af.data(), &n, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
    // The plain solution, refined with the working precision's residual and with the extra one.
    long double errors[2];
    // Index 0 asks for the working precision's residual, which is 212 or 211 depending on the
    // type, and index 1 for 214, the extra one.
    const int precisions[2] = {sizeof(R) == sizeof(double) ? 212 : 211, 214};
    for (int p = 0; p < 2; ++p) {
        // Each pass starts again from the plain gesv solution, so both passes refine the same
        // starting point with the same factor af.
        std::vector<T> y = s.b, res(n), dy(n), tail(n);
        std::vector<T> lu = s.a;
        std::vector<int> piv(n);
        Routines<T>::gesv(&n, &nrhs, lu.data(), &n, piv.data(), y.data(), &n, &info);
        // en and ec start at -1 so entries the loop leaves alone remain visible.
        std::vector<R> berr(1), en(3, -1), ec(3, -1), ayb(n);
        const int trans = 111, colequ = 0, n_norms = 2, ithresh = 10, ignore = 0;
        const R rcond = R(1e-3), rthresh = R(0.5), dz_ub = R(0.25);
        const std::vector<R> c(n, 1);
        Routines<T>::la_gerfsx_extended(&precisions[p], &trans, &n, &nrhs, s.a.data(), &n, af.data(), &n, ipiv.data(),
                                        &colequ, c.data(), s.b.data(), &n, y.data(), &n, berr.data(), &n_norms,
                                        en.data(), ec.data(), res.data(), ayb.data(), dy.data(), tail.data(), &rcond,
                                        &ithresh, &rthresh, &dz_ub, &ignore, &info);
        EXPECT_EQ(info, 0);
        errors[p] = componentwise_error(y, s.x, n);
        EXPECT_EQ(en[0], -1) << "only column 2 of the bounds is the loop's";
        EXPECT_GE(ec[1], errors[p] / 2) << "the componentwise estimate covers the error";
        EXPECT_LE(berr[0], 4 * eps<T>());
    }
    // The extra-precise residual reaches 4 epsilons, and the working one must be worse by more
    // than a factor of 10.
    EXPECT_LE(errors[1], 4 * eps<T>());
    EXPECT_GT(errors[0], 10 * errors[1]);
}

}  // namespace
}  // namespace refinement_test
