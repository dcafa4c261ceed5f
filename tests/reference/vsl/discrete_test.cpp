// The integer distributions through libzrv.so: chi-square goodness of fit against the exact
// probabilities, mean and variance within their standard errors, each value against the raw
// output that made it (the smallest k with F(k) > u), degenerate parameters, the per-value means
// of PoissonV, and one raw output per value. The probabilities are computed here from their
// closed forms, independently of the library's ratios.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// Values drawn per case and generator; the moment bounds below shrink with 1/sqrt of this count.
constexpr int kSample = 20000;

using Draw = std::function<int(VSLStreamStatePtr, int, int *)>;
using Pmf = std::function<double(int)>;

// Uses lgamma so the terms stay finite for n up to 5000, where the factorials would overflow a
// double; e.g. log_choose(4, 2) = ln 24 - ln 2 - ln 2 = ln 6.
double log_choose(double n, double k) { return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1); }

Pmf bernoulli_pmf(double p) {
    // Any k other than 0 or 1 gets probability 0.
    return [=](int k) { return k == 0 ? 1 - p : k == 1 ? p : 0.0; };
}
Pmf geometric_pmf(double p) {
    // Counts failures before the first success, so the support starts at 0; for p = 0.2 the mass
    // at and beyond 200 is 0.8^200, about 4e-20, which is why a support of 200 is enough.
    return [=](int k) { return p * std::pow(1 - p, k); };
}
Pmf binomial_pmf(int n, double p) {
    return [=](int k) {
        // Works in logs, with log1p(-p) keeping the failure term accurate for small p; k above n
        // returns 0 before lgamma sees a non-positive argument.
        return k > n ? 0.0 : std::exp(log_choose(n, k) + k * std::log(p) + (n - k) * std::log1p(-p));
    };
}
Pmf poisson_pmf(double lambda) {
    // e^-lambda lambda^k / k! in logs; at k = 0 the first term vanishes and the result is
    // e^-lambda.
    return [=](int k) { return std::exp(k * std::log(lambda) - lambda - std::lgamma(k + 1.0)); };
}
// max(0, floor(lambda + sqrt(lambda) z + 1/2)), z standard normal.
Pmf rounded_normal_pmf(double lambda) {
    // Normal distribution function with mean and variance lambda, through erfc so the lower tail
    // keeps its relative accuracy.
    auto phi = [=](double x) { return 0.5 * std::erfc(-(x - lambda) / std::sqrt(2 * lambda)); };
    // floor(x + 1/2) is k for x in [k - 1/2, k + 1/2); k = 0 also takes every negative x clipped
    // by the max, hence phi(0.5) whole. E.g. lambda = 3: (0.5 - 3) / sqrt 3 = -1.44, so P(0) is
    // about 0.075.
    return [=](int k) { return k == 0 ? phi(0.5) : phi(k + 0.5) - phi(k - 0.5); };
}
Pmf hypergeometric_pmf(int l, int s, int m) {
    return [=](int k) {
        // Zero unless k fits both the sample s and the m marked items, and the s - k unmarked
        // items fit the l - m available.
        if (k > s || k > m || s - k > l - m) return 0.0;
        // C(m, k) C(l - m, s - k) / C(l, s), with all three computed as logs.
        return std::exp(log_choose(m, k) + log_choose(l - m, s - k) - log_choose(l, s));
    };
}
Pmf negbinomial_pmf(double a, double p) {
    return [=](int k) {
        // Gamma(a + k) / (Gamma(a) k!) p^a (1 - p)^k, which also covers non-integer a such as 0.5.
        return std::exp(std::lgamma(a + k) - std::lgamma(a) - std::lgamma(k + 1.0) + a * std::log(p) +
                        k * std::log1p(-p));
    };
}

struct FitCase {
    std::string name;
    // Fills n ints from the stream and returns the library status.
    Draw draw;
    Pmf pmf;
    int support;     // values lie in [0, support); the probabilities beyond are negligible
    bool inversion;  // the value of u is the smallest k with F(k) > u
};

// Each factory lambda captures its parameters by value, so the returned Draw objects outlive this
// function. Every support is chosen so that the probability beyond it is negligible; the tests
// assert each drawn value lies below it, so a value past the bound fails the case.
std::vector<FitCase> fit_cases() {
    const int ptpe = VSL_RNG_METHOD_POISSON_PTPE, poisnorm = VSL_RNG_METHOD_POISSON_POISNORM;
    auto bernoulli = [](double p) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) { return viRngBernoulli(VSL_RNG_METHOD_BERNOULLI_ICDF, s, n, r, p); };
    };
    auto geometric = [](double p) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) { return viRngGeometric(VSL_RNG_METHOD_GEOMETRIC_ICDF, s, n, r, p); };
    };
    auto binomial = [](int t, double p) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(VSL_RNG_METHOD_BINOMIAL_BTPE, s, n, r, t, p); };
    };
    auto poisson = [](int method, double lambda) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) { return viRngPoisson(method, s, n, r, lambda); };
    };
    auto poisson_v = [](double lambda) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) {
            // PoissonV takes one mean per value, so n copies of lambda make it comparable with a
            // single-mean Poisson; the vector lives only for the call.
            const std::vector<double> means(static_cast<size_t>(n), lambda);
            return viRngPoissonV(VSL_RNG_METHOD_POISSONV_POISNORM, s, n, r, means.data());
        };
    };
    auto hypergeometric = [](int l, int sample, int m) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) {
            return viRngHypergeometric(VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE, s, n, r, l, sample, m);
        };
    };
    auto negbinomial = [](double a, double p) -> Draw {
        return [=](VSLStreamStatePtr s, int n, int *r) {
            return viRngNegbinomial(VSL_RNG_METHOD_NEGBINOMIAL_NBAR, s, n, r, a, p);
        };
    };
    // The inversion flag is false only for POISNORM at means 3 and 100 and PoissonV at 40, which
    // are checked against the rounded normal; POISNORM 0.7 and PoissonV 0.25 are compared with the
    // exact Poisson and checked as inversions.
    return {
        {"Bernoulli 0.3", bernoulli(0.3), bernoulli_pmf(0.3), 2, true},
        {"Bernoulli 0.999", bernoulli(0.999), bernoulli_pmf(0.999), 2, true},
        {"geometric 0.2", geometric(0.2), geometric_pmf(0.2), 200, true},
        {"geometric 0.9", geometric(0.9), geometric_pmf(0.9), 30, true},
        {"geometric 0.001", geometric(0.001), geometric_pmf(0.001), 40000, true},
        {"binomial 20, 0.3", binomial(20, 0.3), binomial_pmf(20, 0.3), 21, true},
        {"binomial 1000, 0.02", binomial(1000, 0.02), binomial_pmf(1000, 0.02), 1001, true},
        {"binomial 50, 0.9", binomial(50, 0.9), binomial_pmf(50, 0.9), 51, true},
        {"binomial 5000, 0.5", binomial(5000, 0.5), binomial_pmf(5000, 0.5), 5001, true},
        {"binomial 1, 0.5", binomial(1, 0.5), binomial_pmf(1, 0.5), 2, true},
        {"Poisson PTPE 0.5", poisson(ptpe, 0.5), poisson_pmf(0.5), 40, true},
        {"Poisson PTPE 4", poisson(ptpe, 4), poisson_pmf(4), 60, true},
        {"Poisson PTPE 150", poisson(ptpe, 150), poisson_pmf(150), 400, true},
        {"Poisson POISNORM 0.7", poisson(poisnorm, 0.7), poisson_pmf(0.7), 40, true},
        {"Poisson POISNORM 3", poisson(poisnorm, 3), rounded_normal_pmf(3), 60, false},
        {"Poisson POISNORM 100", poisson(poisnorm, 100), rounded_normal_pmf(100), 300, false},
        {"PoissonV 0.25", poisson_v(0.25), poisson_pmf(0.25), 40, true},
        {"PoissonV 40", poisson_v(40), rounded_normal_pmf(40), 150, false},
        {"hypergeometric 100, 20, 30", hypergeometric(100, 20, 30), hypergeometric_pmf(100, 20, 30), 21, true},
        {"hypergeometric 1000, 500, 10", hypergeometric(1000, 500, 10), hypergeometric_pmf(1000, 500, 10), 11, true},
        {"hypergeometric 50, 45, 40", hypergeometric(50, 45, 40), hypergeometric_pmf(50, 45, 40), 41, true},
        {"negative binomial 2.5, 0.3", negbinomial(2.5, 0.3), negbinomial_pmf(2.5, 0.3), 200, true},
        {"negative binomial 0.5, 0.6", negbinomial(0.5, 0.6), negbinomial_pmf(0.5, 0.6), 80, true},
        {"negative binomial 40, 0.8", negbinomial(40, 0.8), negbinomial_pmf(40, 0.8), 100, true},
    };
}

// The probabilities of 0 .. support - 1.
std::vector<double> probabilities(const FitCase &c) {
    // These sum to slightly less than 1, short by the neglected tail.
    std::vector<double> p(static_cast<size_t>(c.support));
    for (int k = 0; k < c.support; ++k) p[k] = c.pmf(k);
    return p;
}

// The chi-square statistic of the counts against the probabilities, adjacent values pooled
// until each class expects at least 5, and its degrees of freedom.
std::pair<double, int> chi_square(const std::vector<int> &count, const std::vector<double> &p, int n) {
    // Pools values from k = 0 upward into classes, keeping the running expected and observed
    // counts of the class being filled.
    std::vector<double> expected, observed;
    double e = 0, o = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        e += n * p[k];
        o += count[k];
        // A class closes as soon as its expectation reaches 5; e.g. Bernoulli 0.999 with n = 20000
        // expects 20 at k = 0, which closes at once, and 19980 at k = 1.
        if (e >= 5) {
            expected.push_back(e), observed.push_back(o);
            e = o = 0;
        }
    }
    // If even the whole support expects fewer than 5 there is no class; df = 0 tells the caller to
    // skip the test.
    if (expected.empty()) return {0, 0};
    // The leftover tail, whose expectation never reached 5, joins the last closed class instead of
    // forming its own.
    expected.back() += e, observed.back() += o;
    double x = 0;
    for (size_t i = 0; i < expected.size(); ++i) x += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    // Classes minus one degree of freedom, since no parameter is fitted from the sample.
    return {x, static_cast<int>(expected.size()) - 1};
}

// The 0.1% critical value of the chi-square distribution (Wilson-Hilferty).
double critical_value(int df) {
    // (X / df)^(1/3) is nearly normal with mean 1 - h and variance h; 3.0902 is the upper 0.1%
    // normal point. E.g. df = 10: h = 0.0222, 1 - h + 3.0902 * 0.149 = 1.438, cubed 2.976, giving
    // 29.76 against the exact 29.59.
    const double h = 2.0 / (9 * df);
    return df * std::pow(1 - h + 3.0902 * std::sqrt(h), 3);
}

// Chi-square at the 0.1% level, and the sample mean and variance within 5 standard errors of the
// exact ones, for every generator; fixed seeds: the test is deterministic.
TEST(DiscreteDistributions, SamplesFitTheirProbabilities) {
    for (const FitCase &c : fit_cases()) {
        const std::vector<double> p = probabilities(c);
        double mean = 0, variance = 0, fourth = 0;
        // Mean, variance and fourth central moment come from the truncated probabilities, the same
        // ones the chi-square uses.
        for (int k = 0; k < c.support; ++k) mean += k * p[k];
        for (int k = 0; k < c.support; ++k) {
            const double d = k - mean;
            variance += d * d * p[k], fourth += d * d * d * d * p[k];
        }
        for (int brng : kGenerators) {
            // The same seed for every case and generator keeps the outcome fixed.
            Stream stream(brng, {20240611u});
            std::vector<int> r(kSample);
            ASSERT_EQ(c.draw(stream.get(), kSample, r.data()), VSL_STATUS_OK) << c.name;
            std::vector<int> count(static_cast<size_t>(c.support));
            double sum = 0, squares = 0;
            for (int x : r) {
                // Checked before count[x] is indexed; the ASSERT returns from the whole test at
                // the first out-of-range value, so the increment never runs out of bounds.
                ASSERT_TRUE(x >= 0 && x < c.support) << c.name << " value " << x;
                ++count[x];
                sum += x;
            }
            const double sample_mean = sum / kSample;
            // A second pass around the sample mean gives the sum of squares for the n - 1
            // variance.
            for (int x : r) squares += (x - sample_mean) * (x - sample_mean);
            const auto [x2, df] = chi_square(count, p, kSample);
            // With a single class nothing can be tested.
            if (df > 0) {
                EXPECT_LT(x2, critical_value(df)) << c.name << " generator " << brng << " df " << df;
            }
            // Standard error of the mean is sqrt(variance / n); binomial 20, 0.3 has variance 4.2,
            // giving a bound of 5 * 0.0145 = 0.072.
            EXPECT_NEAR(sample_mean, mean, 5 * std::sqrt(variance / kSample)) << c.name << " generator " << brng;
            // Var(s^2) = (mu4 - (n - 3) / (n - 1) sigma^4) / n.
            const double spread = (fourth - (kSample - 3.0) / (kSample - 1) * variance * variance) / kSample;
            // Sample variance with the n - 1 denominator, within five standard deviations of its
            // own sampling spread.
            EXPECT_NEAR(squares / (kSample - 1), variance, 5 * std::sqrt(spread))
                << c.name << " generator " << brng;
        }
    }
}

// Every value is the smallest k with F(k) > u for the uniform u = raw / denominator of the raw
// output that made it (F within 1e-9: a u closer to a step of F may go either way).
TEST(DiscreteDistributions, ValuesInvertTheDistributionFunction) {
    // Fewer values than the fit test, since each one is checked against its own raw output.
    constexpr int n = 2000;
    for (const FitCase &c : fit_cases()) {
        // The rounded-normal cases come from a normal deviate, not from inverting F, so they are
        // skipped.
        if (!c.inversion) continue;
        std::vector<double> cdf = probabilities(c);
        // Running sums turn the probabilities into F(k) = P(X <= k).
        for (size_t k = 1; k < cdf.size(); ++k) cdf[k] += cdf[k - 1];
        for (int brng : {VSL_BRNG_MCG31, VSL_BRNG_MCG59, VSL_BRNG_MRG32K3A}) {
            // copy starts from the same seed, so its raw outputs line up index for index with the
            // values drawn from stream when each value uses one output.
            Stream stream(brng, {4321u}), copy(brng, {4321u});
            std::vector<int> r(n);
            ASSERT_EQ(c.draw(stream.get(), n, r.data()), VSL_STATUS_OK) << c.name;
            const std::vector<uint64_t> raw = raw_outputs(brng, 4321u, copy.get(), n);
            for (int i = 0; i < n; ++i) {
                const double u = raw[i] / denominator(brng);
                const int x = r[i];
                ASSERT_TRUE(x >= 0 && x < c.support) << c.name;
                // F(x) > u, with 1e-9 of slack for rounding in the running sums.
                EXPECT_GT(cdf[x], u - 1e-9) << c.name << " generator " << brng << " value " << i;
                if (x > 0) {
                    // F(x - 1) <= u makes x the smallest such k; x = 0 has no lower condition.
                    // E.g. Bernoulli 0.3 has F(0) = 0.7, so u = 0.5 must give 0 and u = 0.8 must
                    // give 1.
                    EXPECT_LE(cdf[x - 1], u + 1e-9) << c.name << " generator " << brng << " value " << i;
                }
            }
        }
    }
}

// Degenerate parameters give their one value; every call advances the stream by one raw output
// per value.
TEST(DiscreteDistributions, DegenerateParametersAndStreamAdvance) {
    struct Case {
        const char *name;
        Draw draw;
        int value;  // -1: any
    };
    // Named method ids; the other cases pass literal method numbers.
    const int btpe = VSL_RNG_METHOD_BINOMIAL_BTPE, h2pe = VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE;
    // Every case with a fixed value allows exactly one outcome, e.g. a sample of all 30 items with
    // 11 marked always holds 11. The last three cases only check non-negativity here; their size
    // is checked in LargeParametersStayNearTheMean.
    const Case cases[] = {
        {"Bernoulli p = 0", [](VSLStreamStatePtr s, int n, int *r) { return viRngBernoulli(0, s, n, r, 0.0); }, 0},
        {"Bernoulli p = 1", [](VSLStreamStatePtr s, int n, int *r) { return viRngBernoulli(0, s, n, r, 1.0); }, 1},
        {"binomial ntrial = 0", [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(btpe, s, n, r, 0, 0.5); }, 0},
        {"binomial p = 0", [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(btpe, s, n, r, 70, 0.0); }, 0},
        {"binomial p = 1", [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(btpe, s, n, r, 70, 1.0); }, 70},
        {"binomial p = 1e-300", [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(btpe, s, n, r, 9, 1e-300); }, 0},
        {"hypergeometric empty lot", [=](VSLStreamStatePtr s, int n, int *r) { return viRngHypergeometric(h2pe, s, n, r, 0, 0, 0); }, 0},
        {"hypergeometric no sample", [=](VSLStreamStatePtr s, int n, int *r) { return viRngHypergeometric(h2pe, s, n, r, 30, 0, 12); }, 0},
        {"hypergeometric none marked", [=](VSLStreamStatePtr s, int n, int *r) { return viRngHypergeometric(h2pe, s, n, r, 30, 7, 0); }, 0},
        {"hypergeometric all marked", [=](VSLStreamStatePtr s, int n, int *r) { return viRngHypergeometric(h2pe, s, n, r, 30, 7, 30); }, 7},
        {"hypergeometric whole lot", [=](VSLStreamStatePtr s, int n, int *r) { return viRngHypergeometric(h2pe, s, n, r, 30, 30, 11); }, 11},
        {"Poisson tiny mean", [](VSLStreamStatePtr s, int n, int *r) { return viRngPoisson(0, s, n, r, 1e-300); }, 0},
        {"Poisson POISNORM tiny mean", [](VSLStreamStatePtr s, int n, int *r) { return viRngPoisson(1, s, n, r, 1e-300); }, 0},
        {"geometric p near 1", [](VSLStreamStatePtr s, int n, int *r) { return viRngGeometric(0, s, n, r, 1 - 1e-15); }, 0},
        {"Poisson mean 2^30", [](VSLStreamStatePtr s, int n, int *r) { return viRngPoisson(0, s, n, r, 0x1p30); }, -1},
        {"binomial 2^31 - 1 trials", [=](VSLStreamStatePtr s, int n, int *r) { return viRngBinomial(btpe, s, n, r, 2147483647, 1e-6); }, -1},
        {"negative binomial large a", [](VSLStreamStatePtr s, int n, int *r) { return viRngNegbinomial(0, s, n, r, 1e6, 0.5); }, -1},
    };
    // An odd count, so no method can hide a consumption of values in pairs.
    constexpr int n = 37;
    for (const Case &c : cases) {
        for (int brng : {VSL_BRNG_MCG31, VSL_BRNG_MT19937, VSL_BRNG_MCG59}) {
            Stream stream(brng, {99u}), copy(brng, {99u});
            // Prefilled with -5, so any slot the call leaves unwritten fails both the equality and
            // the non-negativity check.
            std::vector<int> r(n, -5);
            ASSERT_EQ(c.draw(stream.get(), n, r.data()), VSL_STATUS_OK) << c.name;
            if (c.value >= 0) {
                EXPECT_EQ(r, std::vector<int>(n, c.value)) << c.name;
            } else {
                for (int x : r) EXPECT_GE(x, 0) << c.name;
            }
            // copy skips n raw words; the next three words of both streams then agree only if the
            // draw consumed exactly one word per value.
            bits(copy.get(), n);
            EXPECT_EQ(bits(stream.get(), 3), bits(copy.get(), 3)) << c.name << " generator " << brng;
        }
    }
}

// The large cases above stay near their means: Poisson(2^30) within 6 standard deviations,
// Binomial(2^31 - 1, 1e-6) and the negative binomial likewise.
TEST(DiscreteDistributions, LargeParametersStayNearTheMean) {
    constexpr int n = 200;
    struct Case {
        const char *name;
        Draw draw;
        // Expected mean and standard deviation of a single value.
        double mean, sigma;
    };
    // Poisson sigma is sqrt(2^30) = 2^15; the negative binomial with p = 0.5 has mean a (1 - p) /
    // p = 1e6 and variance a (1 - p) / p^2 = 2e6.
    const Case cases[] = {
        {"Poisson 2^30", [](VSLStreamStatePtr s, int k, int *r) { return viRngPoisson(0, s, k, r, 0x1p30); }, 0x1p30, 0x1p15},
        {"binomial 2^31 - 1, 1e-6",
         [](VSLStreamStatePtr s, int k, int *r) { return viRngBinomial(0, s, k, r, 2147483647, 1e-6); },
         2147.483647, std::sqrt(2147.483647 * (1 - 1e-6))},
        {"negative binomial 1e6, 0.5", [](VSLStreamStatePtr s, int k, int *r) { return viRngNegbinomial(0, s, k, r, 1e6, 0.5); },
         1e6, std::sqrt(2e6)},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_PHILOX4X32X10, {5u});
        std::vector<int> r(n);
        ASSERT_EQ(c.draw(stream.get(), n, r.data()), VSL_STATUS_OK) << c.name;
        double sum = 0;
        for (int x : r) {
            // Each value within 6 sigma of the mean.
            EXPECT_LT(std::abs(x - c.mean), 6 * c.sigma) << c.name;
            sum += x;
        }
        // The average within 5 standard errors; for Poisson that is 5 * 32768 / sqrt 200, about
        // 11585.
        EXPECT_NEAR(sum / n, c.mean, 5 * c.sigma / std::sqrt(double(n))) << c.name;
    }
}

// PoissonV with a different mean per value gives what viRngPoisson POISNORM gives for each value
// on the same stream state.
TEST(DiscreteDistributions, PoissonVTakesOneMeanPerValue) {
    std::vector<double> means;
    // Means cycle through 0.3, 7.5 and a large 1000 + i (1002 up to 1599), so neighbouring values
    // use very different means.
    for (int i = 0; i < 600; ++i) means.push_back(i % 3 == 0 ? 0.3 : i % 3 == 1 ? 7.5 : 1000 + i);
    const int n = static_cast<int>(means.size());
    Stream stream(VSL_BRNG_SFMT19937, {17u}), one_by_one(VSL_BRNG_SFMT19937, {17u});
    std::vector<int> r(n);
    ASSERT_EQ(viRngPoissonV(VSL_RNG_METHOD_POISSONV_POISNORM, stream.get(), n, r.data(), means.data()), VSL_STATUS_OK);
    for (int i = 0; i < n; ++i) {
        int x = -1;
        // One value per call on the second stream; equality at every i needs PoissonV to consume
        // the stream value by value in the same order as these calls.
        ASSERT_EQ(viRngPoisson(VSL_RNG_METHOD_POISSON_POISNORM, one_by_one.get(), 1, &x, means[i]), VSL_STATUS_OK);
        EXPECT_EQ(r[i], x) << i;
    }
}

}  // namespace
