// The vector kernels of Exp, Expm1, Ln, Log10 and Log1p in each accuracy mode: random arguments over the whole range
// (fixed seeds) and the worst cases of each argument reduction against long double, within
// the mode's bound; the mode really choosing the kernel; and the blocks that mix ordinary and
// special arguments, which must report and store exactly as the element path does.
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

// Exp (and Expm1): uniform over the finite-result range and past it; near 0; the points halfway between
// multiples of ln2/128 (largest reduced argument, table index flips) and of ln2/2; the edges of
// the vector path (-707, 709 in double, -86, 88 in float), the overflow threshold and the
// normal and subnormal underflow thresholds.
template <typename T>
std::vector<T> exp_arguments(T lowest, T highest, std::initializer_list<T> edges) {
    std::vector<T> v;
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> whole(lowest, highest), near_zero(-1, 1);
    for (int i = 0; i < 1200; ++i) v.push_back(static_cast<T>(whole(random)));
    for (int i = 0; i < 200; ++i) v.push_back(static_cast<T>(near_zero(random)));
    for (int i = 0; i < 40; ++i) v.push_back(static_cast<T>(std::ldexp(near_zero(random), -10 - i)));
    const LD ln2 = 0.693147180559945309417232121458176568L;
    for (int k = -300; k <= 300; k += 7) {
        around(v, rounded<T>((k + 0.5L) * ln2 / 128), 1);
        around(v, rounded<T>((k + 0.5L) * ln2 / 2), 1);
    }
    for (T e : edges) around(v, e, 4);
    return v;
}
std::vector<float> exp_float_arguments() {
    const float max_exp = std::log(FLT_MAX), min_normal = std::log(FLT_MIN);
    return exp_arguments<float>(-110, 95, {-86, 88, max_exp, min_normal, std::log(FLT_TRUE_MIN), 0});
}
std::vector<double> exp_double_arguments() {
    const double max_exp = std::log(DBL_MAX), min_normal = std::log(DBL_MIN);
    return exp_arguments<double>(-760, 720, {-707, 709, max_exp, min_normal, std::log(DBL_TRUE_MIN), 0});
}

// Ln: log-uniform over all positive numbers, subnormals included; 1 and its neighbours; 1 +- 2^-k;
// the split of the significand at sqrt(1/2) (scaled by powers of two); the ends of the range.
template <typename T>
std::vector<T> ln_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(1213);
    std::uniform_real_distribution<double> significand(0.5, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
    for (int i = 0; i < 1200; ++i) v.push_back(rounded<T>(std::ldexp(LD(significand(random)), exponent(random))));
    std::uniform_real_distribution<double> near_one(0.9, 1.1);
    for (int i = 0; i < 200; ++i) v.push_back(static_cast<T>(near_one(random)));
    around(v, T(1), 8);
    for (int k = 1; k < L::digits; ++k) v.push_back(1 + std::ldexp(T(1), -k)), v.push_back(1 - std::ldexp(T(1), -k));
    for (int e : {-1000, -100, -1, 0, 1, 60, 100, 1000})
        if (e > L::min_exponent && e < L::max_exponent) around(v, std::ldexp(std::sqrt(T(0.5)), e), 2);
    around(v, L::min(), 2);
    around(v, L::denorm_min(), 2);
    around(v, L::max(), 2);
    return v;
}

// Log10: Ln's cases, and the powers of ten and their neighbours.
template <typename T>
std::vector<T> log10_arguments() {
    std::vector<T> v = ln_arguments<T>();
    for (int e = -30; e <= 30; e += 3) around(v, rounded<T>(std::pow(10.0L, e)), 1);
    return v;
}

// Log1p: both signs log-uniform over the whole range above -1; tiny arguments (1 + x rounds to
// 1); near -1; around 1, where the rounding error of 1 + x changes its formula; where 1 + x
// crosses the split at sqrt(1/2) times a power of two.
template <typename T>
std::vector<T> log1p_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> significand(0.5, 1), unit(-1, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
    for (int i = 0; i < 800; ++i) v.push_back(rounded<T>(std::ldexp(LD(significand(random)), exponent(random))));
    for (int i = 0; i < 400; ++i) v.push_back(static_cast<T>(unit(random)));
    for (int i = 0; i < 200; ++i) v.push_back(-static_cast<T>(std::ldexp(significand(random), -(i % 60))));
    for (int k = 1; k < L::digits + 10; ++k) {
        const T t = std::ldexp(T(1), -k);
        v.push_back(t), v.push_back(-t), v.push_back(-1 + t);
    }
    around(v, T(1), 3);
    around(v, T(-0.5), 3);
    for (int e : {-1, 0, 1, 2, 10}) around(v, std::ldexp(std::sqrt(T(0.5)), e) - 1, 2);
    around(v, L::max(), 2);
    v.push_back(L::denorm_min()), v.push_back(-L::denorm_min()), v.push_back(L::min());
    return v;
}

const Case kCases[] = {
    {"Exp", vsExp, vdExp, [](LD x) { return std::exp(x); }, exp_float_arguments, exp_double_arguments},
    {"Expm1", vsExpm1, vdExpm1, [](LD x) { return std::expm1(x); }, exp_float_arguments, exp_double_arguments},
    {"Ln", vsLn, vdLn, [](LD x) { return std::log(x); }, ln_arguments<float>, ln_arguments<double>},
    {"Log10", vsLog10, vdLog10, [](LD x) { return std::log10(x); }, log10_arguments<float>, log10_arguments<double>},
    {"Log1p", vsLog1p, vdLog1p, [](LD x) { return std::log1p(x); }, log1p_arguments<float>, log1p_arguments<double>},
};

TEST_P(FastKernelAccuracy, WithinEachModesBound) {
    const Case &c = GetParam();
    const std::vector<float> float_args = c.float_arguments();
    const std::vector<double> double_args = c.double_arguments();
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        const double s = largest_error(c, mode, c.s, float_args, mode.float_ulps);
        const double d = largest_error(c, mode, c.d, double_args, mode.double_ulps);
        const std::string row = mode.bits == VML_HA ? c.name : std::string(c.name) + " (" + mode.name + ")";
        record_error(row, 0, s);
        record_error(row, 1, d);
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

// The mode chooses the kernel: over the same arguments each pair of modes gives different
// results somewhere (all of them within their bounds, above).
TEST_P(FastKernelAccuracy, ModesComputeDifferently) {
    const Case &c = GetParam();
    const std::vector<float> float_args = c.float_arguments();
    const std::vector<double> double_args = c.double_arguments();
    std::vector<float> s[3];
    std::vector<double> d[3];
    for (int m = 0; m < 3; ++m) {
        vmlSetMode(kModes[m].bits | VML_ERRMODE_IGNORE);
        s[m].resize(float_args.size());
        d[m].resize(double_args.size());
        c.s(static_cast<int>(float_args.size()), float_args.data(), s[m].data());
        c.d(static_cast<int>(double_args.size()), double_args.data(), d[m].data());
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    for (int m = 0; m < 3; ++m) {
        const int other = (m + 1) % 3;
        EXPECT_NE(s[m], s[other]) << c.name << " float: " << kModes[m].name << " and " << kModes[other].name;
        EXPECT_NE(d[m], d[other]) << c.name << " double: " << kModes[m].name << " and " << kModes[other].name;
    }
}

INSTANTIATE_TEST_SUITE_P(ExpAndLog, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// ---- blocks with special arguments

TEST(FastKernelBlocks, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const SpecialCase cases[] = {
        {"Exp",
         vsExp,
         vdExp,
         [](LD x) { return std::exp(x); },
         {{0, nan}, {3, 1000}, {5, -inf}, {6, -720}, {7, -1e4}, {10, inf}},
         {3}},
        {"Expm1",
         vsExpm1,
         vdExpm1,
         [](LD x) { return std::expm1(x); },
         {{0, nan}, {3, 1000}, {5, -inf}, {6, -720}, {7, -0.0}, {9, kSubnormal}, {10, inf}},
         {3}},
        {"Ln",
         vsLn,
         vdLn,
         [](LD x) { return std::log(x); },
         {{1, -1}, {2, 0}, {4, -0.0}, {7, kSubnormal}, {8, nan}, {9, inf}, {10, -1}},
         {1, 2, 4, 10}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
    }
}

// An element's result does not depend on its place: in a block, in the padded tail, or alone.
TEST_P(FastKernelAccuracy, ResultsDoNotDependOnPosition) {
    const Case &c = GetParam();
    {
        std::vector<double> args = c.double_arguments();
        args.resize(37);
        std::vector<float> float_args(args.begin(), args.end());
        for (const Mode &mode : kModes) {
            vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
            std::vector<double> all(args.size());
            std::vector<float> float_all(args.size());
            c.d(static_cast<int>(args.size()), args.data(), all.data());
            c.s(static_cast<int>(args.size()), float_args.data(), float_all.data());
            for (size_t i = 0; i < args.size(); ++i) {
                double one;
                float float_one;
                c.d(1, &args[i], &one);
                c.s(1, &float_args[i], &float_one);
                EXPECT_EQ(std::memcmp(&one, &all[i], sizeof one), 0) << c.name << " " << mode.name << " " << args[i];
                EXPECT_EQ(std::memcmp(&float_one, &float_all[i], sizeof float_one), 0)
                    << c.name << " " << mode.name << " " << float_args[i];
            }
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

}  // namespace
