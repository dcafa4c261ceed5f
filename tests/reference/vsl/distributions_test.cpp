// The distributions through libzrv.so: sample moments for every method and both generators,
// the transforms themselves (against the raw outputs of a copy of the stream), interval bounds
// where rounding pushes against them, and how far each method advances the stream.
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// Values drawn per case and generator; standard errors below scale with 1/sqrt of it.
constexpr int kSample = 20000;

// Fills r with n values from the stream; returns the status.
using Draw = std::function<int(VSLStreamStatePtr, int, double *)>;

// Adapts a float or int generator to the double-valued Draw by filling a temporary vector of T and
// widening each value; the status passes through unchanged. T must be named explicitly because it
// cannot be deduced from F.
template <typename T, typename F>
Draw draw_as_double(F f) {
    return [f](VSLStreamStatePtr stream, int n, double *r) {
        std::vector<T> values(static_cast<size_t>(n));
        const int status = f(stream, n, values.data());
        for (int i = 0; i < n; ++i) r[i] = values[i];
        return status;
    };
}

struct MomentCase {
    std::string name;
    Draw draw;
    double mean, variance;
    double kurtosis;  // fourth central moment / variance^2, for the variance's standard error
};

std::vector<MomentCase> moment_cases() {
    const double w = 5.0;  // uniform width
    std::vector<MomentCase> cases;
    for (int method : {VSL_RNG_METHOD_UNIFORM_STD, VSL_RNG_METHOD_UNIFORM_STD_ACCURATE}) {
        // The suffix relies on the standard method's id being 0 and the accurate one's being
        // nonzero.
        const std::string suffix = method ? " accurate" : "";
        cases.push_back({"vsRngUniform" + suffix, draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngUniform(method, s, n, r, -2.0f, 3.0f);
                         }),
                         0.5, w * w / 12, 1.8});
        cases.push_back({"vdRngUniform" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngUniform(method, s, n, r, -2.0, 3.0);
                         }),
                         0.5, w * w / 12, 1.8});
    }
    // Integers in [-3, 7): ten values, variance (10^2 - 1) / 12.
    cases.push_back({"viRngUniform", draw_as_double<int>([](VSLStreamStatePtr s, int n, int *r) {
                         return viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, s, n, r, -3, 7);
                     }),
                     1.5, 99.0 / 12, 1.78});
    for (int method :
         {VSL_RNG_METHOD_GAUSSIAN_BOXMULLER, VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, VSL_RNG_METHOD_GAUSSIAN_ICDF}) {
        const std::string suffix = " method " + std::to_string(method);
        cases.push_back({"vsRngGaussian" + suffix,
                         draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngGaussian(method, s, n, r, 10.0f, 2.0f);
                         }),
                         10.0, 4.0, 3.0});
        cases.push_back({"vdRngGaussian" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngGaussian(method, s, n, r, -1.0, 0.5);
                         }),
                         -1.0, 0.25, 3.0});
    }
    for (int method : {VSL_RNG_METHOD_EXPONENTIAL_ICDF, VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE}) {
        const std::string suffix = method ? " accurate" : "";
        cases.push_back({"vsRngExponential" + suffix,
                         draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngExponential(method, s, n, r, 1.0f, 3.0f);
                         }),
                         4.0, 9.0, 9.0});
        cases.push_back({"vdRngExponential" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngExponential(method, s, n, r, -2.0, 0.5);
                         }),
                         -1.5, 0.25, 9.0});
    }
    const double gamma = 0.5772156649015329;  // Euler's constant: the Gumbel mean is a - gamma beta
    cases.push_back({"vsRngLaplace", draw_as_double<float>([](VSLStreamStatePtr s, int n, float *r) {
                         return vsRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, 1.0f, 2.0f);
                     }),
                     1.0, 8.0, 6.0});
    cases.push_back({"vdRngLaplace", draw_as_double<double>([](VSLStreamStatePtr s, int n, double *r) {
                         return vdRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, -3.0, 0.25);
                     }),
                     -3.0, 0.125, 6.0});
    cases.push_back({"vsRngGumbel", draw_as_double<float>([](VSLStreamStatePtr s, int n, float *r) {
                         return vsRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, 5.0f, 1.5f);
                     }),
                     5.0 - gamma * 1.5, M_PI * M_PI * 2.25 / 6, 5.4});
    cases.push_back({"vdRngGumbel", draw_as_double<double>([](VSLStreamStatePtr s, int n, double *r) {
                         return vdRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, -2.0, 4.0);
                     }),
                     -2.0 - gamma * 4.0, M_PI * M_PI * 16 / 6, 5.4});
    // Weibull moments: E (x - a)^k = beta^k Gamma(1 + k / alpha); Rayleigh is alpha = 2.
    auto weibull = [](double alpha, double a, double beta) {
        double g[5];
        for (int k = 1; k <= 4; ++k) g[k] = std::tgamma(1 + k / alpha);
        const double variance = g[2] - g[1] * g[1];
        // Fourth central moment expanded from the raw moments: E(Y - m)^4 = g4 - 4 g3 m + 6 g2 m^2
        // - 3 m^4 with m = g1.
        const double fourth = g[4] - 4 * g[3] * g[1] + 6 * g[2] * g[1] * g[1] - 3 * std::pow(g[1], 4);
        return std::vector<double>{a + beta * g[1], beta * beta * variance, fourth / (variance * variance)};
    };
    for (int method : {VSL_RNG_METHOD_RAYLEIGH_ICDF, VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE}) {
        const std::string suffix = method ? " accurate" : "";
        // Rayleigh (1, 2) and (-4, 0.5) taken as Weibull with alpha = 2 and the same displacement
        // and scale.
        const std::vector<double> f = weibull(2, 1, 2), d = weibull(2, -4, 0.5);
        cases.push_back({"vsRngRayleigh" + suffix,
                         draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngRayleigh(method, s, n, r, 1.0f, 2.0f);
                         }),
                         f[0], f[1], f[2]});
        cases.push_back({"vdRngRayleigh" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngRayleigh(method, s, n, r, -4.0, 0.5);
                         }),
                         d[0], d[1], d[2]});
    }
    for (int method : {VSL_RNG_METHOD_WEIBULL_ICDF, VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE}) {
        const std::string suffix = method ? " accurate" : "";
        // The calls below pass alpha first, then displacement and scale, matching these argument
        // orders.
        const std::vector<double> f = weibull(1.5, 2, 3), d = weibull(0.75, -1, 0.5);
        cases.push_back({"vsRngWeibull" + suffix, draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngWeibull(method, s, n, r, 1.5f, 2.0f, 3.0f);
                         }),
                         f[0], f[1], f[2]});
        cases.push_back({"vdRngWeibull" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngWeibull(method, s, n, r, 0.75, -1.0, 0.5);
                         }),
                         d[0], d[1], d[2]});
    }
    // Lognormal b + beta exp(a + sigma z): mean b + beta e^(a + sigma^2 / 2), variance
    // beta^2 (e^(sigma^2) - 1) e^(2 a + sigma^2), kurtosis e^(4 s2) + 2 e^(3 s2) + 3 e^(2 s2) - 3.
    const double s2 = 0.0625;  // sigma = 1/4
    // The kurtosis depends only on sigma, so every lognormal case shares it.
    const double kurtosis = std::exp(4 * s2) + 2 * std::exp(3 * s2) + 3 * std::exp(2 * s2) - 3;
    for (int method : {VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2, VSL_RNG_METHOD_LOGNORMAL_ICDF,
                       VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE, VSL_RNG_METHOD_LOGNORMAL_ICDF_ACCURATE}) {
        const std::string suffix = " method " + std::to_string(method);
        cases.push_back({"vsRngLognormal" + suffix,
                         draw_as_double<float>([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngLognormal(method, s, n, r, 0.5f, 0.25f, -1.0f, 2.0f);
                         }),
                         -1.0 + 2.0 * std::exp(0.5 + s2 / 2), 4.0 * std::expm1(s2) * std::exp(1.0 + s2), kurtosis});
        cases.push_back({"vdRngLognormal" + suffix,
                         draw_as_double<double>([method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngLognormal(method, s, n, r, -1.0, 0.25, 3.0, 0.5);
                         }),
                         3.0 + 0.5 * std::exp(-1.0 + s2 / 2), 0.25 * std::expm1(s2) * std::exp(-2.0 + s2), kurtosis});
    }
    return cases;
}

// Mean and variance within 4.5 standard errors (a fixed seed: the test is deterministic).
TEST(Distributions, SampleMomentsMatch) {
    for (const MomentCase &c : moment_cases()) {
        for (int brng : kGenerators) {
            Stream stream(brng, {20240611u});
            std::vector<double> r(kSample);
            ASSERT_EQ(c.draw(stream.get(), kSample, r.data()), VSL_STATUS_OK) << c.name;
            double mean = 0, variance = 0;
            for (double x : r) mean += x;
            mean /= kSample;
            for (double x : r) variance += (x - mean) * (x - mean);
            variance /= kSample - 1;
            const std::string where = c.name + ", generator " + std::to_string(brng);
            EXPECT_NEAR(mean, c.mean, 4.5 * std::sqrt(c.variance / kSample)) << where;
            // The sample variance's standard error is about variance * sqrt((kurtosis - 1) / n);
            // for vsRngGaussian the bound is 4.5 * 4 * 0.01 = 0.18.
            EXPECT_NEAR(variance, c.variance, 4.5 * c.variance * std::sqrt((c.kurtosis - 1) / kSample)) << where;
        }
    }
}

// Each value against its definition from the raw outputs that made it; the inverse normal
// function is checked through erfc, to near double precision.
TEST(Distributions, TransformsFollowTheirDefinitions) {
    constexpr int n = 600;  // crosses the generation blocks
    for (int brng : kGenerators) {
        const double d = denominator(brng);
        // stream is never drawn from afterwards, so its state serves as the common starting point
        // for every transform.
        Stream stream(brng, {99u}), copy;
        ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
        const std::vector<uint64_t> raw = raw_outputs(brng, 99u, copy.get(), 2 * n);
        // Resets copy to stream's state before each transform, so all of them read the same raw
        // outputs from the start.
        auto rewind = [&] { ASSERT_EQ(vslCopyStreamState(copy.get(), stream.get()), VSL_STATUS_OK); };
        std::vector<double> r(n);

        rewind();
        ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, copy.get(), n, r.data(), -1.0, 3.0), VSL_STATUS_OK);
        // u = raw / d mapped onto [-1, 3) as a + (b - a) u, within 1e-15.
        for (int i = 0; i < n; ++i) ASSERT_NEAR(r[i], -1.0 + 4.0 * (raw[i] / d), 1e-15) << i;

        rewind();
        ASSERT_EQ(vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE, copy.get(), n, r.data(), 2.0, 3.0),
                  VSL_STATUS_OK);
        // Inverse exponential a - beta log(1 - u), with a tolerance relative to the value, which
        // is at least 2.
        for (int i = 0; i < n; ++i) ASSERT_NEAR(r[i], 2.0 - 3.0 * std::log1p(-(raw[i] / d)), 1e-13 * r[i]) << i;

        rewind();
        ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, copy.get(), n, r.data(), 0.0, 1.0), VSL_STATUS_OK);
        for (int i = 0; i < n; ++i) {  // the tail beyond r[i] against the probability it should hold
            // The inverse normal uses the midpoint u = (raw + 0.5) / d; the tail beyond |r| is p
            // for negative r and 1 - p otherwise, compared relative to its own size so the far
            // tails are checked as tightly as the centre.
            const double p = (raw[i] + 0.5) / d, tail = r[i] < 0 ? p : 1 - p;
            ASSERT_NEAR(0.5 * std::erfc(std::fabs(r[i]) / std::sqrt(2.0)), tail, 1e-13 * tail) << i;
        }

        rewind();
        ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, copy.get(), n, r.data(), 0.0, 1.0), VSL_STATUS_OK);
        for (int i = 0; i < n; i += 2) {
            // BOXMULLER2 takes the radius from the first word of a pair and the angle from the
            // second, giving the sine first and the cosine second.
            const double rho = std::sqrt(-2 * std::log(1 - raw[i] / d)), angle = 2 * M_PI * (raw[i + 1] / d);
            ASSERT_NEAR(r[i], rho * std::sin(angle), 1e-12) << i;
            ASSERT_NEAR(r[i + 1], rho * std::cos(angle), 1e-12) << i;
        }
    }
}

// Over the whole int range, floor((2^32 - 1) raw / 2^32) is raw - 1 for raw > 0: no overflow and
// no rounding on the way.
TEST(Distributions, IntegerUniformCoversTheWholeIntRange) {
    Stream stream(VSL_BRNG_MT19937, {8u}), copy;
    ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
    std::vector<int> r(1000);
    ASSERT_EQ(viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream.get(), 1000, r.data(), INT_MIN, INT_MAX), VSL_STATUS_OK);
    const std::vector<unsigned> raw = bits(copy.get(), 1000);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(static_cast<long long>(r[i]), static_cast<long long>(INT_MIN) + raw[i] - (raw[i] > 0)) << i;
}

// Intervals a few representable values wide, where a + (b - a) u rounds onto b for a large share
// of u, and intervals wide enough for b - a to overflow: every result stays in [a, b).
TEST(Distributions, UniformResultsStayInsideTheInterval) {
    struct Interval {
        double a, b;
    };
    // Float spacing at 1e8 is 8, so the first interval holds 8 values; the second holds only 1.0;
    // the third's b - a overflows; -1e-40 is subnormal.
    const Interval floats[] = {{1e8, 1e8 + 64}, {1.0, 1.0 + FLT_EPSILON}, {-FLT_MAX, FLT_MAX}, {-1e-40, 0}};
    // Double spacing at 1e16 is 2, giving 4 values; [0, 5e-324) contains only 0, so every result
    // must be exactly 0.
    const Interval doubles[] = {{1e16, 1e16 + 8}, {1.0, 1.0 + DBL_EPSILON}, {-DBL_MAX, DBL_MAX}, {0, 5e-324}};
    constexpr int n = 3000;
    for (int brng : kGenerators) {
        for (int method : {VSL_RNG_METHOD_UNIFORM_STD, VSL_RNG_METHOD_UNIFORM_STD_ACCURATE}) {
            // One stream per generator and method, shared in turn by all eight intervals.
            Stream stream(brng, {3u});
            for (const Interval &i : floats) {
                const float a = static_cast<float>(i.a), b = static_cast<float>(i.b);
                std::vector<float> r(n);
                ASSERT_EQ(vsRngUniform(method, stream.get(), n, r.data(), a, b), VSL_STATUS_OK);
                for (float x : r)
                    ASSERT_TRUE(x >= a && x < b) << x << " from [" << a << ", " << b << "), method " << method;
            }
            for (const Interval &i : doubles) {
                std::vector<double> r(n);
                ASSERT_EQ(vdRngUniform(method, stream.get(), n, r.data(), i.a, i.b), VSL_STATUS_OK);
                for (double x : r)
                    ASSERT_TRUE(x >= i.a && x < i.b) << x << " from [" << i.a << ", " << i.b << "), method " << method;
            }
        }
    }
}

// With beta = FLT_MAX / 4, beta times the -log(1 - u) factor passes FLT_MAX once that factor
// exceeds 4 (u above about 0.982); every value must still be finite and no smaller than the
// displacement.
TEST(Distributions, AccurateExponentialStaysFiniteAndAboveItsDisplacement) {
    constexpr int n = 3000;
    Stream stream(VSL_BRNG_MT19937, {4u});
    std::vector<float> f(n);
    ASSERT_EQ(vsRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE, stream.get(), n, f.data(), 1e8f, FLT_MAX / 4),
              VSL_STATUS_OK);
    for (float x : f) ASSERT_TRUE(x >= 1e8f && std::isfinite(x)) << x;
    std::vector<double> d(n);
    ASSERT_EQ(vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE, stream.get(), n, d.data(), 1e16, DBL_MAX / 4),
              VSL_STATUS_OK);
    for (double x : d) ASSERT_TRUE(x >= 1e16 && std::isfinite(x)) << x;
}

// Box-Muller takes two raw words per value, its paired form two per pair of values (a whole pair
// for an odd count), the inverse-function methods one; results do not depend on how a request is
// split into calls, as long as pairs are not split.
TEST(Distributions, StreamAdvancesByTheMethodsUse) {
    struct Case {
        const char *name;
        std::function<int(VSLStreamStatePtr, int, double *)> draw;
        // Values requested and the raw words the draw must consume for them.
        int values;
        int words;
    };
// Builds a captureless lambda around one library call; undefined again after the table.
#define DRAW(expression) [](VSLStreamStatePtr s, int n, double *r) { return expression; }
    const Case cases[] = {
        {"Box-Muller", DRAW(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER, s, n, r, 0, 1)), 301, 602},
        {"Box-Muller pairs", DRAW(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, s, n, r, 0, 1)), 301, 302},
        {"inverse normal", DRAW(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, s, n, r, 0, 1)), 301, 301},
        {"exponential", DRAW(vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF, s, n, r, 0, 1)), 301, 301},
        {"uniform", DRAW(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, s, n, r, 0, 1)), 301, 301},
        {"Cauchy", DRAW(vdRngCauchy(VSL_RNG_METHOD_CAUCHY_ICDF, s, n, r, 0, 1)), 301, 301},
        {"Laplace", DRAW(vdRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, 0, 1)), 301, 301},
        {"Gumbel", DRAW(vdRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, 0, 1)), 301, 301},
        {"Rayleigh", DRAW(vdRngRayleigh(VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE, s, n, r, 0, 1)), 301, 301},
        {"Weibull", DRAW(vdRngWeibull(VSL_RNG_METHOD_WEIBULL_ICDF, s, n, r, 2, 0, 1)), 301, 301},
        {"lognormal pairs", DRAW(vdRngLognormal(VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2, s, n, r, 0, 1, 0, 1)), 301, 302},
        {"lognormal pairs accurate",
         DRAW(vdRngLognormal(VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE, s, n, r, 0, 1, 0, 1)), 301, 302},
        {"lognormal inverse", DRAW(vdRngLognormal(VSL_RNG_METHOD_LOGNORMAL_ICDF, s, n, r, 0, 1, 0, 1)), 301, 301},
    };
#undef DRAW
    for (const Case &c : cases) {
        // Three streams from one seed: one drawn in a single call, one skipped ahead by the
        // expected words, one drawn in two calls.
        Stream drawn(VSL_BRNG_MT19937, {6u}), skipped(VSL_BRNG_MT19937, {6u}), split(VSL_BRNG_MT19937, {6u});
        std::vector<double> whole(c.values), parts(c.values);
        ASSERT_EQ(c.draw(drawn.get(), c.values, whole.data()), VSL_STATUS_OK);
        ASSERT_EQ(vslSkipAheadStream(skipped.get(), c.words), VSL_STATUS_OK);
        // The next five words agree only if the draw consumed exactly c.words.
        EXPECT_EQ(bits(drawn.get(), 5), bits(skipped.get(), 5)) << c.name;

        // 258 is even, so the split falls on a pair boundary for the paired methods, and the
        // remaining 43 values form an odd second call.
        ASSERT_EQ(c.draw(split.get(), 258, parts.data()), VSL_STATUS_OK);
        ASSERT_EQ(c.draw(split.get(), c.values - 258, parts.data() + 258), VSL_STATUS_OK);
        EXPECT_EQ(parts, whole) << c.name;
    }
}

}  // namespace
