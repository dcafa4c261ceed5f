// The Cauchy, Laplace, Gumbel, Rayleigh, Weibull and lognormal distributions through libzrv.so:
// goodness of fit against their distribution functions, each value against the probability of
// the raw output that made it (also at the extreme raw outputs), the float forms against the
// double ones, and results that stay finite and above their displacement.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// The fit test's sample size n. With sqrt(20000) ≈ 141.4, the bound of 1.95 on sqrt(n) D allows a
// largest distribution-function gap D of about 0.0138.
constexpr int kSample = 20000;
// Each of these four methods gets a float and a double fit case below, labelled by its numeric
// value.
const int kLognormalMethods[] = {VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2, VSL_RNG_METHOD_LOGNORMAL_ICDF,
                                 VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE, VSL_RNG_METHOD_LOGNORMAL_ICDF_ACCURATE};

using Draw = std::function<int(VSLStreamStatePtr, int, double *)>;
using DrawFloat = std::function<int(VSLStreamStatePtr, int, float *)>;
using Function = std::function<double(double)>;

// Lets a float draw stand where a Draw is expected: it fills a float buffer of n values, widens
// each into r, and passes the library's status through unchanged, so the fit and bound tests treat
// the float and double forms alike.
Draw as_double(DrawFloat f) {
    return [f](VSLStreamStatePtr stream, int n, double *r) {
        std::vector<float> values(static_cast<size_t>(n));
        const int status = f(stream, n, values.data());
        for (int i = 0; i < n; ++i) r[i] = values[i];
        return status;
    };
}

// Distribution functions.
Function cauchy_cdf(double a, double b) {
    // For example, x = a gives 0.5 and x = a + b gives 0.5 + atan(1)/pi = 0.75.
    return [=](double x) { return 0.5 + std::atan((x - a) / b) / M_PI; };
}
Function laplace_cdf(double a, double beta) {
    // Split at a so each branch takes exp of a non-positive argument; at x = a both branches give
    // 0.5.
    return [=](double x) { return x < a ? 0.5 * std::exp((x - a) / beta) : 1 - 0.5 * std::exp((a - x) / beta); };
}
Function gumbel_cdf(double a, double beta) {
    // F(x) = 1 - exp(-exp((x - a)/beta)), with expm1 keeping precision far to the left where
    // exp((x - a)/beta) is tiny; at x = a it gives 1 - 1/e ≈ 0.632.
    return [=](double x) { return -std::expm1(-std::exp((x - a) / beta)); };
}
Function weibull_cdf(double alpha, double a, double beta) {
    // Shape alpha, displacement a, scale beta, and 0 at or below the displacement. The Rayleigh
    // cases reuse it with alpha = 2.
    return [=](double x) { return x <= a ? 0.0 : -std::expm1(-std::pow((x - a) / beta, alpha)); };
}
Function lognormal_cdf(double a, double sigma, double b, double beta) {
    return [=](double x) {
        // log((x - b)/beta) is taken as normal with mean a and deviation sigma, and Phi(t) is
        // written as 0.5 erfc(-t / sqrt 2). For example, x = b + beta e^a gives t = 0 and so 0.5.
        return x <= b ? 0.0 : 0.5 * std::erfc(-(std::log((x - b) / beta) - a) / (sigma * std::sqrt(2.0)));
    };
}

// One draw paired with the distribution function its output should follow; name only labels
// failures.
struct FitCase {
    std::string name;
    Draw draw;
    Function cdf;
};

std::vector<FitCase> fit_cases() {
    // Six fixed cases, then two methods times float and double for Rayleigh and Weibull, and four
    // times two for lognormal: 22 cases in all.
    std::vector<FitCase> cases = {
        {"vsRngCauchy", as_double([](VSLStreamStatePtr s, int n, float *r) {
             return vsRngCauchy(VSL_RNG_METHOD_CAUCHY_ICDF, s, n, r, 2.0f, 0.5f);
         }),
         cauchy_cdf(2.0, 0.5)},
        {"vdRngCauchy",
         [](VSLStreamStatePtr s, int n, double *r) {
             return vdRngCauchy(VSL_RNG_METHOD_CAUCHY_ICDF, s, n, r, -1.0, 3.0);
         },
         cauchy_cdf(-1.0, 3.0)},
        {"vsRngLaplace", as_double([](VSLStreamStatePtr s, int n, float *r) {
             return vsRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, 1.0f, 2.0f);
         }),
         laplace_cdf(1.0, 2.0)},
        {"vdRngLaplace",
         [](VSLStreamStatePtr s, int n, double *r) {
             return vdRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, -3.0, 0.25);
         },
         laplace_cdf(-3.0, 0.25)},
        {"vsRngGumbel", as_double([](VSLStreamStatePtr s, int n, float *r) {
             return vsRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, 5.0f, 1.5f);
         }),
         gumbel_cdf(5.0, 1.5)},
        {"vdRngGumbel",
         [](VSLStreamStatePtr s, int n, double *r) {
             return vdRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, -2.0, 4.0);
         },
         gumbel_cdf(-2.0, 4.0)},
    };
    for (int method : {VSL_RNG_METHOD_RAYLEIGH_ICDF, VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE}) {
        const std::string suffix = method ? " accurate" : "";
        // Rayleigh is checked as a Weibull of shape 2 with the same displacement and scale:
        // displacement 1, scale 2 here.
        cases.push_back({"vsRngRayleigh" + suffix, as_double([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngRayleigh(method, s, n, r, 1.0f, 2.0f);
                         }),
                         weibull_cdf(2.0, 1.0, 2.0)});
        cases.push_back(
            {"vdRngRayleigh" + suffix,
             [method](VSLStreamStatePtr s, int n, double *r) { return vdRngRayleigh(method, s, n, r, -4.0, 0.5); },
             weibull_cdf(2.0, -4.0, 0.5)});
    }
    for (int method : {VSL_RNG_METHOD_WEIBULL_ICDF, VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE}) {
        const std::string suffix = method ? " accurate" : "";
        cases.push_back({"vsRngWeibull" + suffix, as_double([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngWeibull(method, s, n, r, 0.75f, 2.0f, 3.0f);
                         }),
                         weibull_cdf(0.75, 2.0, 3.0)});
        cases.push_back(
            {"vdRngWeibull" + suffix,
             [method](VSLStreamStatePtr s, int n, double *r) { return vdRngWeibull(method, s, n, r, 3.5, -1.0, 0.5); },
             weibull_cdf(3.5, -1.0, 0.5)});
    }
    for (int method : kLognormalMethods) {
        const std::string suffix = " method " + std::to_string(method);
        cases.push_back({"vsRngLognormal" + suffix, as_double([method](VSLStreamStatePtr s, int n, float *r) {
                             return vsRngLognormal(method, s, n, r, 0.5f, 0.75f, -1.0f, 2.0f);
                         }),
                         lognormal_cdf(0.5, 0.75, -1.0, 2.0)});
        cases.push_back({"vdRngLognormal" + suffix,
                         [method](VSLStreamStatePtr s, int n, double *r) {
                             return vdRngLognormal(method, s, n, r, -1.0, 1.5, 3.0, 0.5);
                         },
                         lognormal_cdf(-1.0, 1.5, 3.0, 0.5)});
    }
    return cases;
}

// The Kolmogorov-Smirnov statistic sqrt(n) D of a sample against a continuous distribution
// function, under 1.95 (the 0.1% critical value of its limiting distribution); fixed seeds: the
// test is deterministic.
TEST(ContinuousDistributions, SamplesFitTheirDistributionFunctions) {
    // Every case runs under every generator of kGenerators from the same fixed seed, so a failure
    // reproduces exactly.
    for (const FitCase &c : fit_cases()) {
        for (int brng : kGenerators) {
            Stream stream(brng, {20240611u});
            std::vector<double> r(kSample);
            ASSERT_EQ(c.draw(stream.get(), kSample, r.data()), VSL_STATUS_OK) << c.name;
            // After sorting, the empirical function steps from i/n to (i+1)/n at the i-th value,
            // so D is the largest gap on either side of any step. For example, with n = 4 and F =
            // 0.4 at i = 2, the gaps are 0.4 - 0.5 = -0.1 and 0.75 - 0.4 = 0.35.
            std::sort(r.begin(), r.end());
            double d = 0;
            for (int i = 0; i < kSample; ++i) {
                const double f = c.cdf(r[i]);
                d = std::max({d, f - double(i) / kSample, double(i + 1) / kSample - f});
            }
            EXPECT_LT(std::sqrt(double(kSample)) * d, 1.95) << c.name << ", generator " << brng;
        }
    }
}

// An inverse-function method of standard parameters: the probability p of each raw output's
// cell, or u = raw / denominator, and the distribution function F and its complement 1 - F.
struct InverseCase {
    std::string name;
    bool midpoint;  // p = (raw + 1/2) / denominator rather than raw / denominator
    Draw draw;
    DrawFloat draw_float;  // the same parameters in float
    // lower is F and upper is 1 - F, each written so that it needs no subtraction in the tail
    // where it is small.
    Function lower, upper;
};

std::vector<InverseCase> inverse_cases() {
    std::vector<InverseCase> cases = {
        {"Cauchy", true,
         [](VSLStreamStatePtr s, int n, double *r) { return vdRngCauchy(VSL_RNG_METHOD_CAUCHY_ICDF, s, n, r, 0, 1); },
         [](VSLStreamStatePtr s, int n, float *r) { return vsRngCauchy(VSL_RNG_METHOD_CAUCHY_ICDF, s, n, r, 0, 1); },
         [](double x) { return x < 0 ? std::atan(-1 / x) / M_PI : 0.5 + std::atan(x) / M_PI; },
         [](double x) { return x > 0 ? std::atan(1 / x) / M_PI : 0.5 - std::atan(x) / M_PI; }},
        {"Laplace", true,
         [](VSLStreamStatePtr s, int n, double *r) { return vdRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, 0, 1); },
         [](VSLStreamStatePtr s, int n, float *r) { return vsRngLaplace(VSL_RNG_METHOD_LAPLACE_ICDF, s, n, r, 0, 1); },
         [](double x) { return x < 0 ? 0.5 * std::exp(x) : 1 - 0.5 * std::exp(-x); },
         [](double x) { return x > 0 ? 0.5 * std::exp(-x) : 1 - 0.5 * std::exp(x); }},
        {"Gumbel", true,
         [](VSLStreamStatePtr s, int n, double *r) { return vdRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, 0, 1); },
         [](VSLStreamStatePtr s, int n, float *r) { return vsRngGumbel(VSL_RNG_METHOD_GUMBEL_ICDF, s, n, r, 0, 1); },
         [](double x) { return -std::expm1(-std::exp(x)); }, [](double x) { return std::exp(-std::exp(x)); }},
    };
    // Rayleigh of scale 1.5 and displacement 0, with no midpoint: p = raw / denominator.
    for (int method : {VSL_RNG_METHOD_RAYLEIGH_ICDF, VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE}) {
        cases.push_back(
            {std::string("Rayleigh") + (method ? " accurate" : ""), false,
             [method](VSLStreamStatePtr s, int n, double *r) { return vdRngRayleigh(method, s, n, r, 0, 1.5); },
             [method](VSLStreamStatePtr s, int n, float *r) { return vsRngRayleigh(method, s, n, r, 0, 1.5f); },
             [](double x) { return -std::expm1(-(x / 1.5) * (x / 1.5)); },
             [](double x) { return std::exp(-(x / 1.5) * (x / 1.5)); }});
    }
    // Weibull of shape 0.75, displacement 0 and scale 2.5, also without a midpoint.
    for (int method : {VSL_RNG_METHOD_WEIBULL_ICDF, VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE}) {
        cases.push_back(
            {std::string("Weibull") + (method ? " accurate" : ""), false,
             [method](VSLStreamStatePtr s, int n, double *r) { return vdRngWeibull(method, s, n, r, 0.75, 0, 2.5); },
             [method](VSLStreamStatePtr s, int n, float *r) { return vsRngWeibull(method, s, n, r, 0.75f, 0, 2.5f); },
             [](double x) { return -std::expm1(-std::pow(x / 2.5, 0.75)); },
             [](double x) { return std::exp(-std::pow(x / 2.5, 0.75)); }});
    }
    return cases;
}

// A stream whose next raw outputs are known.
struct Source {
    std::string name;
    int brng;
    std::vector<unsigned> seed;
    // The number of raw outputs to compare: 600 for the ordinary streams, 1 for the extreme seeds.
    int values;
};

// The multiplicative inverse of an odd a modulo 2^59 (Newton's iteration doubles the correct
// bits) and of a modulo 2^31 - 1 (Fermat).
uint64_t inverse_mod_2_59(uint64_t a) {
    // For odd a, a·a ≡ 1 mod 8, so x = a is right to 3 bits. Each step doubles that, 3, 6, 12, 24,
    // 48, 96, and five steps pass 59. The uint64 wraparound is modulo 2^64, a multiple of 2^59, so
    // the mask gives the residue.
    uint64_t x = a;  // correct to 3 bits
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x & (kMcg59Modulus - 1);
}
uint64_t inverse_mod_mcg31(uint64_t a) {
    // a^(m-2) mod m for the prime m = 2^31 - 1, by square-and-multiply over the exponent's bits.
    // Each product of two residues below 2^31 fits in 64 bits.
    uint64_t result = 1, base = a % kMcg31Modulus;
    for (uint64_t e = kMcg31Modulus - 2; e > 0; e >>= 1, base = base * base % kMcg31Modulus)
        if (e & 1) result = result * base % kMcg31Modulus;
    return result;
}

// Every generator, and streams whose first raw output is the smallest or the largest possible:
// MCG31 and MCG59 from the seed that the multiplier maps to 1 (or to 2^59 - 1), MRG32K3A from
// seeds whose two components both give 0, so that z = m1.
std::vector<Source> sources() {
    std::vector<Source> r;
    // Seed 99 with 600 raw outputs for each ordinary generator.
    for (int brng : kGenerators) r.push_back({"generator " + std::to_string(brng), brng, {99u}, 600});
    // one is the seed the multiplier maps to 1. top = -one mod 2^59 is mapped to -1 ≡ 2^59 - 1,
    // the largest output.
    const uint64_t one = inverse_mod_2_59(kMcg59Multiplier), top = (kMcg59Modulus - one) & (kMcg59Modulus - 1);
    // The 64-bit seed is passed as its low word, then its high word.
    r.push_back({"MCG59 raw 1", VSL_BRNG_MCG59, {unsigned(one), unsigned(one >> 32)}, 1});
    r.push_back({"MCG59 raw 2^59 - 1", VSL_BRNG_MCG59, {unsigned(top), unsigned(top >> 32)}, 1});
    // The seed is the inverse of the MCG31 multiplier modulo 2^31 - 1, so the first output is 1.
    r.push_back({"MCG31 raw 1", VSL_BRNG_MCG31, {unsigned(inverse_mod_mcg31(1132489760u))}, 1});
    r.push_back({"MRG32K3A raw m1", VSL_BRNG_MRG32K3A, {0, 0, 1, 0, 1, 0}, 1});
    return r;
}

// The raw outputs of a source, the MCG59 ones recomputed from its seed.
std::vector<uint64_t> source_raw(const Source &s, VSLStreamStatePtr stream) {
    // bits gives unsigned words, too narrow for MCG59's outputs. For that generator the vector is
    // replaced by values recomputed from the seed, reduced modulo 2^59, with a zero seed counting
    // as 1.
    std::vector<uint64_t> raw(s.values);
    const std::vector<unsigned> low = bits(stream, s.values);
    std::copy(low.begin(), low.end(), raw.begin());
    if (s.brng == VSL_BRNG_MCG59) {
        const uint64_t high = s.seed.size() > 1 ? s.seed[1] : 0, x0 = (high << 32 | s.seed[0]) % kMcg59Modulus;
        raw = mcg59_sequence(x0 == 0 ? 1 : x0, s.values);
    }
    return raw;
}

// Each value's distribution function (or its complement, in the upper half) against the
// probability of the raw output's cell, relative to the smaller tail; the float forms give the
// double values rounded to float.
TEST(ContinuousDistributions, InverseFunctionsMatchTheRawOutputs) {
    for (const Source &s : sources()) {
        const double d = denominator(s.brng);
        const uint64_t whole = static_cast<uint64_t>(d);
        Stream stream, copy;
        // raw is read from a copy so stream keeps the start state. Before each draw the copy is
        // reset to that state, so the double and float draws consume the same raw outputs as raw.
        ASSERT_EQ(vslNewStreamEx(stream.out(), s.brng, int(s.seed.size()), s.seed.data()), VSL_STATUS_OK);
        ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
        const std::vector<uint64_t> raw = source_raw(s, copy.get());
        // The single-value sources must really start at 1 or at whole - 1, confirming the seed
        // arithmetic above.
        EXPECT_TRUE(s.values > 1 || raw[0] == 1 || raw[0] == whole - 1) << s.name << ": " << raw[0];
        for (const InverseCase &c : inverse_cases()) {
            const std::string where = c.name + ", " + s.name;
            std::vector<double> r(s.values);
            std::vector<float> f(s.values);
            ASSERT_EQ(vslCopyStreamState(copy.get(), stream.get()), VSL_STATUS_OK);
            ASSERT_EQ(c.draw(copy.get(), s.values, r.data()), VSL_STATUS_OK) << where;
            ASSERT_EQ(vslCopyStreamState(copy.get(), stream.get()), VSL_STATUS_OK);
            ASSERT_EQ(c.draw_float(copy.get(), s.values, f.data()), VSL_STATUS_OK) << where;
            for (int i = 0; i < s.values; ++i) {
                const double half = c.midpoint ? 0.5 : 0.0;
                // q comes from the integer whole - raw, so it does not cancel near 1. For example,
                // with d = 8, raw = 6 and a midpoint: p = 6.5/8 = 0.8125 and q = (8 - 6 - 0.5)/8 =
                // 0.1875.
                const double p = (raw[i] + half) / d, q = (double(whole - raw[i]) - half) / d;
                ASSERT_TRUE(std::isfinite(r[i])) << where << ", value " << i;
                // The smaller tail is compared, each relative to its own size, so the 1e-12 bound
                // stays meaningful at extreme probabilities.
                if (p < 0.5) {
                    ASSERT_NEAR(c.lower(r[i]), p, 1e-12 * p) << where << ", value " << i;
                } else {
                    ASSERT_NEAR(c.upper(r[i]), q, 1e-12 * q) << where << ", value " << i;
                }
                // The float value may differ from the double one by at most one float epsilon
                // relative to it.
                ASSERT_NEAR(f[i], r[i], std::fabs(r[i]) * FLT_EPSILON) << where << ", value " << i;
            }
        }
    }
}

// The lognormal methods against the Gaussian method of the same name from the same stream state:
// b + beta exp(a + sigma z).
TEST(ContinuousDistributions, LognormalTransformsTheGaussian) {
    struct Pair {
        int lognormal, gaussian;
    };
    // The accurate lognormal methods pair with the plain Gaussian method of the same transform.
    const Pair pairs[] = {
        {VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2, VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2},
        {VSL_RNG_METHOD_LOGNORMAL_ICDF, VSL_RNG_METHOD_GAUSSIAN_ICDF},
        {VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE, VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2},
        {VSL_RNG_METHOD_LOGNORMAL_ICDF_ACCURATE, VSL_RNG_METHOD_GAUSSIAN_ICDF},
    };
    constexpr int n = 601;  // crosses the generation blocks and ends on an odd count
    const double a = 0.25, sigma = 1.5, b = -2.0, beta = 3.0;
    for (int brng : kGenerators) {
        for (const Pair &m : pairs) {
            const std::string where = "method " + std::to_string(m.lognormal) + ", generator " + std::to_string(brng);
            // Order matters. The copy draws z, is reset, then draws x. stream, untouched until
            // then, draws the floats last. All three start from the same state.
            Stream stream(brng, {31u}), copy;
            ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
            std::vector<double> z(n), x(n);
            std::vector<float> f(n);
            ASSERT_EQ(vdRngGaussian(m.gaussian, copy.get(), n, z.data(), 0, 1), VSL_STATUS_OK);
            ASSERT_EQ(vslCopyStreamState(copy.get(), stream.get()), VSL_STATUS_OK);
            ASSERT_EQ(vdRngLognormal(m.lognormal, copy.get(), n, x.data(), a, sigma, b, beta), VSL_STATUS_OK);
            ASSERT_EQ(vsRngLognormal(m.lognormal, stream.get(), n, f.data(), 0.25f, 1.5f, -2.0f, 3.0f), VSL_STATUS_OK);
            for (int i = 0; i < n; ++i) {
                const double expected = beta * std::exp(a + sigma * z[i]);
                // x - b is compared with beta exp(a + sigma z) to 1e-13 relative.
                ASSERT_NEAR(x[i] - b, expected, 1e-13 * expected) << where << ", value " << i;
                ASSERT_NEAR(f[i], x[i], std::fabs(x[i]) * FLT_EPSILON) << where << ", value " << i;
            }
        }
    }
}

// Huge scales and displacements where the scaled part is below their precision: results stay
// finite under the accurate methods and never fall below the displacement.
TEST(ContinuousDistributions, ResultsStayFiniteAndAboveTheirDisplacement) {
    struct Case {
        std::string name;
        Draw draw;
        double displacement;
        // Only the accurate cases must be finite; the others only have to stay at or above the
        // displacement.
        bool finite;  // the method promises finite results
    };
    const int rayleigh = VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE, weibull = VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE;
    const int lognormal = VSL_RNG_METHOD_LOGNORMAL_ICDF_ACCURATE,
              lognormal2 = VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE;
// DRAW makes a double Draw from an expression in s, n and r. DRAW_FLOAT makes a float one and
// widens it with as_double.
#define DRAW(expression) [](VSLStreamStatePtr s, int n, double *r) { return expression; }
#define DRAW_FLOAT(expression) as_double([](VSLStreamStatePtr s, int n, float *r) { return expression; })
    const Case cases[] = {
        {"float Rayleigh accurate", DRAW_FLOAT(vsRngRayleigh(rayleigh, s, n, r, 1e8f, FLT_MAX / 4)), 1e8, true},
        {"double Rayleigh accurate", DRAW(vdRngRayleigh(rayleigh, s, n, r, 1e16, DBL_MAX / 4)), 1e16, true},
        {"float Weibull accurate", DRAW_FLOAT(vsRngWeibull(weibull, s, n, r, 0.5f, -1e8f, FLT_MAX / 4)), -1e8, true},
        {"double Weibull accurate", DRAW(vdRngWeibull(weibull, s, n, r, 0.5, -1e16, DBL_MAX / 4)), -1e16, true},
        {"float lognormal accurate", DRAW_FLOAT(vsRngLognormal(lognormal, s, n, r, 0, 4, 1, FLT_MAX / 4)), 1, true},
        {"double lognormal accurate", DRAW(vdRngLognormal(lognormal2, s, n, r, 0, 4, 1, DBL_MAX / 4)), 1, true},
        {"float Rayleigh, tiny scale", DRAW_FLOAT(vsRngRayleigh(0, s, n, r, 1e8f, 1e-3f)), 1e8, false},
        {"double Weibull, tiny scale", DRAW(vdRngWeibull(0, s, n, r, 2.5, 1e16, 1e-3)), 1e16, false},
        {"double lognormal, exp underflows", DRAW(vdRngLognormal(0, s, n, r, -700, 10, 5, 1)), 5, false},
    };
#undef DRAW
#undef DRAW_FLOAT
    constexpr int n = 3000;
    for (const Case &c : cases) {
        // Every case draws 3000 values from MT19937 seeded with 4.
        Stream stream(VSL_BRNG_MT19937, {4u});
        std::vector<double> r(n);
        ASSERT_EQ(c.draw(stream.get(), n, r.data()), VSL_STATUS_OK) << c.name;
        for (double x : r) {
            // ASSERT_GE, not GT: a scaled part below the displacement's precision leaves the
            // displacement itself, as in the tiny-scale cases.
            ASSERT_GE(x, c.displacement) << c.name;
            if (c.finite) {
                ASSERT_TRUE(std::isfinite(x)) << c.name;
            }
        }
    }
}

}  // namespace
