// The gamma and beta distributions through libzrv.so: Kolmogorov-Smirnov fits against their
// distribution functions (the regularised incomplete gamma and beta functions, computed here in
// long double by series and continued fractions), moments at large shapes, the exponential case
// of the gamma, the float forms against the double ones, the support (and the accurate beta's
// exact bounds) and the argument errors.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "stream_support.h"

using namespace vsl_test;

namespace {

constexpr int kSample = 10000;
const int kGammaMethods[] = {VSL_RNG_METHOD_GAMMA_GNORM, VSL_RNG_METHOD_GAMMA_GNORM_ACCURATE};
const int kBetaMethods[] = {VSL_RNG_METHOD_BETA_CJA, VSL_RNG_METHOD_BETA_CJA_ACCURATE};

using LD = long double;

// P(s, x) = gamma(s, x) / Gamma(s): the series x^s e^-x / Gamma(s + 1) sum x^k / ((s + 1) ... (s + k))
// below x = s + 1, above it 1 - Q(s, x) with Q's continued fraction (modified Lentz).
LD regularised_gamma(LD s, LD x) {
    if (x <= 0) return 0;
    const LD log_front = s * std::log(x) - x;
    if (x < s + 1) {
        LD term = 1, sum = 1;
        for (int k = 1; k < 100000 && term > sum * 1e-19L; ++k) sum += term *= x / (s + k);
        return std::exp(log_front - std::lgamma(s + 1)) * sum;
    }
    const LD tiny = 1e-300L;
    LD b = x + 1 - s, c = 1 / tiny, d = 1 / b, h = d;
    for (int k = 1; k < 100000; ++k) {
        const LD an = -k * (k - s);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const LD delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-19L) break;
    }
    return 1 - std::exp(log_front - std::lgamma(s)) * h;
}

// I_x(p, q) by its continued fraction (modified Lentz), through I_x(p, q) = 1 - I_(1-x)(q, p)
// above x = (p + 1) / (p + q + 2), where the fraction converges fast.
LD regularised_beta(LD p, LD q, LD x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    if (x > (p + 1) / (p + q + 2)) return 1 - regularised_beta(q, p, 1 - x);
    const LD tiny = 1e-300L;
    const LD front =
        std::exp(p * std::log(x) + q * std::log1p(-x) - std::lgamma(p) - std::lgamma(q) + std::lgamma(p + q)) / p;
    LD c = 1, d = 1 - (p + q) * x / (p + 1);
    if (std::fabs(d) < tiny) d = tiny;
    d = 1 / d;
    LD h = d;
    for (int m = 1; m < 100000; ++m) {
        for (int odd = 0; odd < 2; ++odd) {
            const LD an = odd ? -(p + m) * (p + q + m) * x / ((p + 2 * m) * (p + 2 * m + 1))
                              : m * (q - m) * x / ((p + 2 * m - 1) * (p + 2 * m));
            d = 1 + an * d;
            if (std::fabs(d) < tiny) d = tiny;
            c = 1 + an / c;
            if (std::fabs(c) < tiny) c = tiny;
            d = 1 / d;
            h *= d * c;
            if (odd && std::fabs(d * c - 1) < 1e-19L) return front * h;
        }
    }
    return front * h;
}

// sqrt(n) D of a sample of values rounded to T (float or double) against a continuous
// distribution function F. A value that several draws share (values piled up at a bound, or tiny
// variates lost in their displacement) stands for the reals that round to it: the sample's
// distribution function is compared below it with F half a unit below, above it with F half a
// unit above. A value drawn once is compared with F at the value itself.
template <typename T>
double kolmogorov_smirnov(const std::vector<T> &values, const std::function<double(LD)> &F) {
    std::vector<T> x(values);
    std::sort(x.begin(), x.end());
    const int n = static_cast<int>(x.size());
    const T inf = std::numeric_limits<T>::infinity();
    double d = 0;
    for (int i = 0, next; i < n; i = next) {
        for (next = i + 1; next < n && x[next] == x[i];) ++next;
        double below, above;
        if (next == i + 1) {
            below = above = F(x[i]);
        } else {
            below = F((LD(x[i]) + LD(std::nextafter(x[i], -inf))) / 2);
            above = F((LD(x[i]) + LD(std::nextafter(x[i], inf))) / 2);
        }
        d = std::max({d, below - double(i) / n, double(next) / n - above});
    }
    return std::sqrt(double(n)) * d;
}

struct GammaCase {
    double alpha, a, beta;
};

struct BetaCase {
    double p, q;
};

// The plain method on a 32-bit generator, the accurate one on the 59-bit MCG59.
struct FitRun {
    int method, brng;
};
const FitRun kGammaRuns[] = {{VSL_RNG_METHOD_GAMMA_GNORM, VSL_BRNG_MT19937},
                             {VSL_RNG_METHOD_GAMMA_GNORM_ACCURATE, VSL_BRNG_MCG59}};

// Each shape regime (tiny, below 1, 1, between 1 and 2, large) and both methods; sqrt(n) D under
// 1.95, the 0.1% critical value of its limiting distribution, with fixed seeds. (The float forms
// give these values rounded: see ShapeOneIsTheExponentialAndFloatFollowsDouble.)
TEST(GammaDistribution, SamplesFitTheRegularisedIncompleteGamma) {
    const GammaCase cases[] = {{0.01, 0, 1}, {0.4, -1, 2}, {1, 0.5, 3}, {1.5, 0, 0.5}, {30, 10, 1}};
    for (const GammaCase &c : cases) {
        const auto F = [&](LD x) { return double(regularised_gamma(c.alpha, (x - c.a) / c.beta)); };
        for (const FitRun &run : kGammaRuns) {
            Stream stream(run.brng, {20240611u});
            std::vector<double> r(kSample);
            ASSERT_EQ(vdRngGamma(run.method, stream.get(), kSample, r.data(), c.alpha, c.a, c.beta), VSL_STATUS_OK);
            EXPECT_LT(kolmogorov_smirnov(r, F), 1.95) << "alpha " << c.alpha << ", method " << run.method;
        }
    }
}

// Large shapes, beyond what the series above evaluates cheaply: mean alpha and variance alpha of
// the standard variate within 5 standard errors (the kurtosis is close to 3: the variance's
// standard error is sqrt(2 / n) of it).
TEST(GammaDistribution, LargeShapesHaveTheirMoments) {
    for (double alpha : {1e4, 1e9, 1e15}) {
        Stream stream(VSL_BRNG_PHILOX4X32X10, {7u});
        std::vector<double> r(kSample);
        ASSERT_EQ(vdRngGamma(VSL_RNG_METHOD_GAMMA_GNORM, stream.get(), kSample, r.data(), alpha, 0, 1), VSL_STATUS_OK);
        LD sum = 0, squares = 0;
        for (double x : r) sum += x;
        const LD mean = sum / kSample;
        for (double x : r) squares += (x - mean) * (x - mean);
        const LD variance = squares / (kSample - 1);
        EXPECT_NEAR(double(mean / alpha), 1, 5 * std::sqrt(1 / (alpha * kSample))) << alpha;
        EXPECT_NEAR(double(variance / alpha), 1, 5 * std::sqrt(2.0 / kSample)) << alpha;
    }
}

// Shape 1 is the exponential distribution by inversion, value for value from the same stream
// state as vdRngExponential; and the float forms round the double values of the same stream
// state, so both draw the same raw outputs (a rejection method's count varies from value to
// value: a difference would shift every later value).
TEST(GammaDistribution, ShapeOneIsTheExponentialAndFloatFollowsDouble) {
    constexpr int n = 600;
    for (int brng : kGenerators) {
        Stream stream(brng, {11u}), copy;
        ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
        std::vector<double> g(n), e(n);
        ASSERT_EQ(vdRngGamma(VSL_RNG_METHOD_GAMMA_GNORM, stream.get(), n, g.data(), 1, 2, 0.5), VSL_STATUS_OK);
        ASSERT_EQ(vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF, copy.get(), n, e.data(), 2, 0.5), VSL_STATUS_OK);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(g[i], e[i], 1e-14 * e[i]) << brng << ", value " << i;
        for (double alpha : {0.375, 1.0, 4.5}) {
            for (int method : kGammaMethods) {
                ASSERT_EQ(vslCopyStreamState(copy.get(), stream.get()), VSL_STATUS_OK);
                std::vector<double> d(n);
                std::vector<float> f(n);
                ASSERT_EQ(vdRngGamma(method, stream.get(), n, d.data(), alpha, -1, 2), VSL_STATUS_OK);
                ASSERT_EQ(vsRngGamma(method, copy.get(), n, f.data(), float(alpha), -1, 2), VSL_STATUS_OK);
                for (int i = 0; i < n; ++i)
                    ASSERT_NEAR(f[i], d[i], std::fabs(d[i]) * FLT_EPSILON) << brng << ", alpha " << alpha << ", " << i;
            }
        }
    }
}

// Results never fall below the displacement, also where the scaled part is below its precision,
// and the accurate method keeps them finite where a + beta g would overflow.
TEST(GammaDistribution, ResultsStayAboveTheDisplacementAndFinite) {
    constexpr int n = 2000;
    Stream stream(VSL_BRNG_MT19937, {3u});
    std::vector<double> d(n);
    std::vector<float> f(n);
    ASSERT_EQ(vdRngGamma(VSL_RNG_METHOD_GAMMA_GNORM, stream.get(), n, d.data(), 0.2, 1e16, 1e-3), VSL_STATUS_OK);
    for (double x : d) ASSERT_GE(x, 1e16);
    ASSERT_EQ(vsRngGamma(VSL_RNG_METHOD_GAMMA_GNORM, stream.get(), n, f.data(), 0.7f, -1e8f, 1e-2f), VSL_STATUS_OK);
    for (float x : f) ASSERT_GE(x, -1e8f);
    ASSERT_EQ(vsRngGamma(VSL_RNG_METHOD_GAMMA_GNORM_ACCURATE, stream.get(), n, f.data(), 5, 1, FLT_MAX / 4),
              VSL_STATUS_OK);
    for (float x : f) ASSERT_TRUE(std::isfinite(x) && x >= 1) << x;
    ASSERT_EQ(vdRngGamma(VSL_RNG_METHOD_GAMMA_GNORM_ACCURATE, stream.get(), n, d.data(), 5, -1, DBL_MAX / 4),
              VSL_STATUS_OK);
    for (double x : d) ASSERT_TRUE(std::isfinite(x) && x >= -1) << x;
}

// Every algorithm: inversion (p = 1 or q = 1), Johnk (both below 1, down to tiny shapes), Cheng's
// BB (both above 1, up to large shapes) and BC (one on each side of 1, either way round); sqrt(n) D
// under 1.95 as above, the values standardised by the displacement and scale. The cases alternate
// between the plain method on MT19937 and the accurate one on MCG59, so each algorithm is drawn
// both ways.
TEST(BetaDistribution, SamplesFitTheRegularisedIncompleteBeta) {
    const BetaCase cases[] = {{1, 1},       {1, 3},     {2.5, 1}, {0.5, 0.5}, {0.3, 0.8},
                              {0.05, 0.02}, {0.7, 0.6}, {2, 3},   {40, 15},   {300, 700},
                              {1.01, 1.02}, {0.5, 4},   {3, 0.4}, {0.9, 1.1}, {0.05, 200}};
    const FitRun runs[] = {{VSL_RNG_METHOD_BETA_CJA, VSL_BRNG_MT19937},
                           {VSL_RNG_METHOD_BETA_CJA_ACCURATE, VSL_BRNG_MCG59}};
    const double a = -1, beta = 2;
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const BetaCase &c = cases[k];
        const FitRun &run = runs[k % 2];
        const auto F = [&](LD x) { return double(regularised_beta(c.p, c.q, (x - a) / beta)); };
        Stream stream(run.brng, {20240611u});
        std::vector<double> r(kSample);
        ASSERT_EQ(vdRngBeta(run.method, stream.get(), kSample, r.data(), c.p, c.q, a, beta), VSL_STATUS_OK);
        EXPECT_LT(kolmogorov_smirnov(r, F), 1.95) << "p " << c.p << ", q " << c.q << ", method " << run.method;
    }
}

// The float forms round the double values of the same stream state (the same raw outputs), for
// each algorithm.
TEST(BetaDistribution, FloatFollowsDouble) {
    constexpr int n = 600;
    const BetaCase cases[] = {{1, 2}, {0.375, 0.625}, {2, 5}, {0.5, 3}};
    for (int brng : kGenerators) {
        for (const BetaCase &c : cases) {
            for (int method : kBetaMethods) {
                Stream stream(brng, {12u}), copy;
                ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
                std::vector<double> d(n);
                std::vector<float> f(n);
                ASSERT_EQ(vdRngBeta(method, stream.get(), n, d.data(), c.p, c.q, 0.5, 4), VSL_STATUS_OK);
                ASSERT_EQ(vsRngBeta(method, copy.get(), n, f.data(), float(c.p), float(c.q), 0.5f, 4), VSL_STATUS_OK);
                for (int i = 0; i < n; ++i) ASSERT_NEAR(f[i], d[i], d[i] * FLT_EPSILON) << brng << ", value " << i;
            }
        }
    }
}

// The accurate method keeps results in [a, a + beta] exactly, also where a + beta x rounds past
// a + beta (scales of a few units in the last place of a, huge scales), and at shapes that put
// most values next to 0 or 1.
TEST(BetaDistribution, AccurateResultsStayInsideTheInterval) {
    struct Case {
        double p, q, a, beta;
    };
    const Case cases[] = {
        {2, 0.5, 1, 3 * 0x1p-54},  // a + beta lies between 1 and the next double
        {0.5, 0.5, 1, 3 * 0x1p-54}, {1, 1, 1, 3 * 0x1p-54},
        {5, 5, 1, 3 * 0x1p-54},     {0.05, 0.05, -1, 2},  // values pile up at both ends
        {3, 0.2, 1e300, DBL_MAX},                         // a + beta overflows
    };
    constexpr int n = 3000;
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MCG59, {5u});
        std::vector<double> d(n);
        ASSERT_EQ(vdRngBeta(VSL_RNG_METHOD_BETA_CJA_ACCURATE, stream.get(), n, d.data(), c.p, c.q, c.a, c.beta),
                  VSL_STATUS_OK);
        for (double x : d) {
            ASSERT_GE(x, c.a) << c.p << ", " << c.q;
            ASSERT_LE(LD(x), LD(c.a) + LD(c.beta)) << c.p << ", " << c.q;
        }
    }
    const float fa = 1, fbeta = 1e-7f;  // 1 + 1e-7 lies between 1 and the next float
    for (const BetaCase &c : {BetaCase{3, 0.3}, BetaCase{1, 1}, BetaCase{5, 5}}) {
        Stream stream(VSL_BRNG_MT19937, {6u});
        std::vector<float> f(n);
        ASSERT_EQ(
            vsRngBeta(VSL_RNG_METHOD_BETA_CJA_ACCURATE, stream.get(), n, f.data(), float(c.p), float(c.q), fa, fbeta),
            VSL_STATUS_OK);
        for (float x : f) {
            ASSERT_GE(x, fa);
            ASSERT_LE(double(x), double(fa) + double(fbeta));
        }
    }
}

// Bad arguments get their status, nothing is written, and the stream does not advance.
TEST(GammaBetaErrors, BadArgumentsWriteNothing) {
    constexpr int kN = 8;
    constexpr double kMarker = -777.0;
    const double nan = std::nan("");
    const int accurate = VSL_RNG_METHOD_ACCURACY_FLAG;
    alignas(16) static unsigned char foreign_block[4096];
    VSLStreamStatePtr foreign = foreign_block;
    struct Case {
        const char *what;
        int expected;
        std::function<int(VSLStreamStatePtr, double *, float *)> call;
    };
#define CALL(expression) [=](VSLStreamStatePtr s, double *d, float *f) { return (void)s, (void)d, (void)f, expression; }
    const Case cases[] = {
        {"gamma null stream", VSL_ERROR_NULL_PTR, CALL(vdRngGamma(0, nullptr, kN, d, 1, 0, 1))},
        {"gamma foreign stream", VSL_RNG_ERROR_BAD_STREAM, CALL(vsRngGamma(0, foreign, kN, f, 1, 0, 1))},
        {"gamma method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngGamma(1, s, kN, d, 1, 0, 1))},
        {"gamma accurate method", VSL_RNG_ERROR_BAD_METHOD, CALL(vsRngGamma(accurate | 1, s, kN, f, 1, 0, 1))},
        {"gamma negative count", VSL_ERROR_BADARGS, CALL(vdRngGamma(0, s, -1, d, 1, 0, 1))},
        {"gamma null result", VSL_ERROR_NULL_PTR, CALL(vdRngGamma(0, s, kN, nullptr, 1, 0, 1))},
        {"gamma alpha zero", VSL_ERROR_BADARGS, CALL(vdRngGamma(0, s, kN, d, 0, 0, 1))},
        {"gamma alpha negative", VSL_ERROR_BADARGS, CALL(vsRngGamma(accurate, s, kN, f, -0.5f, 0, 1))},
        {"gamma alpha NaN", VSL_ERROR_BADARGS, CALL(vdRngGamma(0, s, kN, d, nan, 0, 1))},
        {"gamma alpha infinite", VSL_ERROR_BADARGS, CALL(vdRngGamma(0, s, kN, d, HUGE_VAL, 0, 1))},
        {"gamma beta zero", VSL_ERROR_BADARGS, CALL(vsRngGamma(0, s, kN, f, 2, 0, 0))},
        {"gamma beta negative", VSL_ERROR_BADARGS, CALL(vdRngGamma(accurate, s, kN, d, 2, 0, -1))},
        {"gamma displacement infinite", VSL_ERROR_BADARGS, CALL(vdRngGamma(0, s, kN, d, 2, -HUGE_VAL, 1))},
        {"beta null stream", VSL_ERROR_NULL_PTR, CALL(vsRngBeta(0, nullptr, kN, f, 1, 1, 0, 1))},
        {"beta method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngBeta(2, s, kN, d, 1, 1, 0, 1))},
        {"beta null result", VSL_ERROR_NULL_PTR, CALL(vsRngBeta(0, s, kN, nullptr, 1, 1, 0, 1))},
        {"beta p zero", VSL_ERROR_BADARGS, CALL(vdRngBeta(0, s, kN, d, 0, 1, 0, 1))},
        {"beta q negative", VSL_ERROR_BADARGS, CALL(vsRngBeta(accurate, s, kN, f, 1, -1, 0, 1))},
        {"beta p NaN", VSL_ERROR_BADARGS, CALL(vdRngBeta(0, s, kN, d, nan, 1, 0, 1))},
        {"beta q infinite", VSL_ERROR_BADARGS, CALL(vdRngBeta(0, s, kN, d, 1, HUGE_VAL, 0, 1))},
        {"beta scale zero", VSL_ERROR_BADARGS, CALL(vdRngBeta(accurate, s, kN, d, 1, 1, 0, 0))},
        {"beta displacement NaN", VSL_ERROR_BADARGS, CALL(vsRngBeta(0, s, kN, f, 1, 1, float(nan), 1))},
    };
#undef CALL
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MT19937, {5489u});
        std::vector<double> d(kN, kMarker);
        std::vector<float> f(kN, float(kMarker));
        EXPECT_EQ(c.call(stream.get(), d.data(), f.data()), c.expected) << c.what;
        EXPECT_EQ(d, std::vector<double>(kN, kMarker)) << c.what;
        EXPECT_EQ(f, std::vector<float>(kN, float(kMarker))) << c.what;
        EXPECT_EQ(bits(stream.get(), 1)[0], 3499211612u) << c.what;
    }
}

}  // namespace
