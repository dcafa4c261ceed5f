// The vector kernels of Atan, Atan2, Pow and Powx in each accuracy mode: random arguments (fixed
// seeds) and the worst cases of each reduction against long double within the mode's bound, the
// mode choosing the kernel, and blocks mixing ordinary and special pairs, which must report and
// store exactly as the element path does, in place or not.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

// ---- Atan: one argument, through the shared table test.

// Log-uniform over the whole range, both signs; uniform over [-4, 4]; near 0; the breakpoints of
// the double reduction (7/16, 11/16, 19/16, 39/16) and of the float one (tan(pi/8), tan(3pi/8));
// 1; the largest and smallest normal numbers and a subnormal.
template <typename T>
std::vector<T> atan_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(4213);
    std::uniform_real_distribution<double> significand(0.5, 1), middle(-4, 4);
    std::uniform_int_distribution<int> exponent(L::min_exponent - 3, L::max_exponent);
    for (int i = 0; i < 1000; ++i) {
        const T x = rounded<T>(std::ldexp(LD(significand(random)), exponent(random)));
        v.push_back(i % 2 ? x : -x);
    }
    for (int i = 0; i < 600; ++i) v.push_back(static_cast<T>(middle(random)));
    for (int i = 1; i < 60; ++i) v.push_back(static_cast<T>(std::ldexp(significand(random), -i)));
    for (LD b : {7 / 16.0L, 11 / 16.0L, 19 / 16.0L, 39 / 16.0L, 0.41421356237309504880L, 2.41421356237309504880L,
                 1.0L}) {
        around(v, rounded<T>(b), 3);
        around(v, rounded<T>(-b), 1);
    }
    around(v, L::max(), 2);
    around(v, L::min(), 2);
    v.push_back(L::denorm_min());
    return v;
}

const Case kCases[] = {
    {"Atan", vsAtan, vdAtan, [](LD x) { return std::atan(x); }, atan_arguments<float>, atan_arguments<double>},
};

INSTANTIATE_TEST_SUITE_P(Atan, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// ---- Atan2, Pow, Powx: pairs of arguments.

template <typename T>
using Pairs = std::vector<std::pair<T, T>>;

// Atan2: random pairs log-uniform in both magnitudes and signs (ratios from tiny to huge), every
// quadrant and sign of zero with finite, infinite and NaN partners, ratios at the reduction's
// breakpoints (x either sign), and magnitudes at the edges of the vector path.
template <typename T>
Pairs<T> atan2_arguments() {
    using L = std::numeric_limits<T>;
    Pairs<T> v;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> significand(0.5, 1), unit(-1, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - 3, L::max_exponent), near(-30, 30);
    const auto signed_value = [&](int e) {
        const T x = rounded<T>(std::ldexp(LD(significand(random)), e));
        return unit(random) < 0 ? -x : x;
    };
    for (int i = 0; i < 800; ++i) v.push_back({signed_value(exponent(random)), signed_value(exponent(random))});
    for (int i = 0; i < 800; ++i) v.push_back({signed_value(near(random)), signed_value(near(random))});
    for (int i = 0; i < 200; ++i) v.push_back({static_cast<T>(unit(random)), static_cast<T>(unit(random))});
    const T specials[] = {0, -0.0, 1, -1, L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min()};
    for (T y : specials)
        for (T x : specials) v.push_back({y, x});
    for (LD q : {7 / 16.0L, 11 / 16.0L, 19 / 16.0L, 39 / 16.0L, 0.41421356237309504880L, 2.41421356237309504880L,
                 1.0L}) {
        for (T x : {T(1), T(-3), T(0.1)}) {
            std::vector<T> ys;
            around(ys, rounded<T>(q * x), 2);
            for (T y : ys) v.push_back({y, x}), v.push_back({-y, x});
        }
    }
    const T edge = sizeof(T) == 4 ? T(0x1p60f) : T(0x1p480);
    for (T e : {edge, 1 / edge}) {
        std::vector<T> es;
        around(es, e, 1);
        for (T a : es) v.push_back({a, T(0.7)}), v.push_back({T(-0.7), a}), v.push_back({a, a});
    }
    return v;
}

// Pow: x log-uniform over the positive numbers with y such that the result spans the normal
// range; small random pairs with x of both signs; x near 1 with large y (where y ln(x) must be
// accurate to the last bits); results near the overflow and underflow thresholds (both sides);
// integer y with negative x; and the special values.
template <typename T>
Pairs<T> pow_arguments() {
    using L = std::numeric_limits<T>;
    Pairs<T> v;
    std::mt19937_64 random(1729);
    std::uniform_real_distribution<double> significand(0.5, 1), unit(-1, 1), result_log2(L::min_exponent - 8,
                                                                                          L::max_exponent + 4);
    std::uniform_int_distribution<int> exponent(L::min_exponent, L::max_exponent - 1);
    for (int i = 0; i < 1000; ++i) {
        const LD x = rounded<T>(std::ldexp(LD(significand(random)), exponent(random)));
        if (x == 1) continue;
        v.push_back({static_cast<T>(x), rounded<T>(result_log2(random) / std::log2(x))});
    }
    for (int i = 0; i < 500; ++i) v.push_back({static_cast<T>(4 * unit(random)), static_cast<T>(8 * unit(random))});
    const int digits = L::digits;
    for (int i = 0; i < 400; ++i) {
        // x = 1 +- d, d from 2^-digits to 2^-4, y near the largest |y| keeping the result normal.
        const int k = 4 + i % (digits - 4);
        const LD d = std::ldexp(LD(significand(random)), -k);
        const T x = rounded<T>(i % 2 ? 1 + d : 1 - d);
        if (x == 1) continue;
        const LD target = (L::max_exponent - 2) * unit(random);
        v.push_back({x, rounded<T>(target / std::log2(LD(x)))});
    }
    for (LD t : {LD(L::max_exponent), LD(L::min_exponent - 1), LD(L::min_exponent - digits)}) {
        for (T x : {T(2), T(0.5), T(10), T(1.0001), T(0.9999)}) {
            std::vector<T> ys;
            around(ys, rounded<T>(t / std::log2(LD(x))), 3);
            for (T y : ys) v.push_back({x, y});
        }
    }
    for (T x : {T(-2), T(-0.5), T(-1), T(-3.25)})
        for (T y : {T(0), T(1), T(2), T(3), T(-1), T(-2), T(-3), T(11), T(-12), T(0.5), T(2.5)}) v.push_back({x, y});
    const T specials[] = {0, -0.0, 1, -1, L::infinity(), -L::infinity(), L::quiet_NaN(), L::denorm_min(), L::max()};
    for (T x : specials)
        for (T y : specials) v.push_back({x, y});
    return v;
}

template <typename T>
using Binary = void (*)(int, const T *, const T *, T *);

struct BinaryCase {
    const char *name;
    Binary<float> s;
    Binary<double> d;
    LD (*reference)(LD, LD);
    Pairs<float> (*float_arguments)();
    Pairs<double> (*double_arguments)();
};

const BinaryCase kBinaryCases[] = {
    {"Atan2", vsAtan2, vdAtan2, [](LD y, LD x) { return std::atan2(y, x); }, atan2_arguments<float>,
     atan2_arguments<double>},
    {"Pow", vsPow, vdPow, [](LD x, LD y) { return std::pow(x, y); }, pow_arguments<float>, pow_arguments<double>},
};

// Computes f over the pairs in the thread's mode; Powx (POWX set) by runs of pairs sharing y.
template <typename T>
struct PowxOf {
    using type = void (*)(int, const T *, T, T *);
};
template <typename T>
std::vector<T> compute(const Pairs<T> &args, Binary<T> f, typename PowxOf<T>::type powx) {
    const int n = static_cast<int>(args.size());
    std::vector<T> a(n), b(n), r(n);
    for (int i = 0; i < n; ++i) a[i] = args[i].first, b[i] = args[i].second;
    if (!powx) {
        f(n, a.data(), b.data(), r.data());
        return r;
    }
    for (int i = 0; i < n;) {
        int j = i;
        while (j < n && std::memcmp(&b[j], &b[i], sizeof(T)) == 0) ++j;
        powx(j - i, a.data() + i, b[i], r.data() + i);
        i = j;
    }
    return r;
}

// Pow's pairs regrouped for Powx: each y with several x (blocks of fixed y, with a tail).
template <typename T>
Pairs<T> powx_arguments(const Pairs<T> &pow) {
    Pairs<T> v;
    for (size_t i = 0; i + 7 <= pow.size(); i += 97)
        for (size_t k = 0; k < 7; ++k) v.push_back({pow[i + k * 13 % (pow.size() - i)].first, pow[i].second});
    return v;
}

template <typename T>
double largest_binary_error(const char *name, const Mode &mode, LD (*reference)(LD, LD), const Pairs<T> &args,
                            const std::vector<T> &results) {
    const double bound = sizeof(T) == 4 ? mode.float_ulps : mode.double_ulps;
    double largest = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const LD expected = reference(args[i].first, args[i].second);
        const LD error = ulp_error(results[i], expected);
        EXPECT_TRUE(error >= 0 && error <= bound)
            << name << " " << mode.name << (sizeof(T) == 4 ? " float(" : " double(") << args[i].first << ", "
            << args[i].second << ") = " << results[i] << ", expected " << expected << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    return largest;
}

TEST(FastBinaryKernels, WithinEachModesBound) {
    for (const BinaryCase &c : kBinaryCases) {
        const Pairs<float> float_args = c.float_arguments();
        const Pairs<double> double_args = c.double_arguments();
        const bool pow = std::string(c.name) == "Pow";
        for (const Mode &mode : kModes) {
            vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
            const double s = largest_binary_error(c.name, mode, c.reference, float_args, compute(float_args, c.s, nullptr));
            const double d =
                largest_binary_error(c.name, mode, c.reference, double_args, compute(double_args, c.d, nullptr));
            const std::string row = mode.bits == VML_HA ? c.name : std::string(c.name) + " (" + mode.name + ")";
            record_error(row, 0, s);
            record_error(row, 1, d);
            if (pow) {
                const Pairs<float> fx = powx_arguments(float_args);
                const Pairs<double> dx = powx_arguments(double_args);
                largest_binary_error("Powx", mode, c.reference, fx, compute<float>(fx, nullptr, vsPowx));
                largest_binary_error("Powx", mode, c.reference, dx, compute<double>(dx, nullptr, vdPowx));
            }
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

// The mode chooses the kernel: each pair of modes differs somewhere over the same pairs.
TEST(FastBinaryKernels, ModesComputeDifferently) {
    for (const BinaryCase &c : kBinaryCases) {
        const Pairs<float> float_args = c.float_arguments();
        const Pairs<double> double_args = c.double_arguments();
        std::vector<float> s[3];
        std::vector<double> d[3];
        for (int m = 0; m < 3; ++m) {
            vmlSetMode(kModes[m].bits | VML_ERRMODE_IGNORE);
            s[m] = compute(float_args, c.s, nullptr);
            d[m] = compute(double_args, c.d, nullptr);
        }
        vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
        for (int m = 0; m < 3; ++m) {
            const int other = (m + 1) % 3;
            EXPECT_NE(s[m], s[other]) << c.name << " float: " << kModes[m].name << " and " << kModes[other].name;
            EXPECT_NE(d[m], d[other]) << c.name << " double: " << kModes[m].name << " and " << kModes[other].name;
        }
    }
}

// ---- blocks with special pairs

// Eleven pairs (five blocks of two doubles and a tail; two blocks of four floats and a tail of
// three), special ones in first, middle, last and tail lanes: in every mode, in place on either
// argument or not, the callback sees exactly the bad elements and its result is stored; the
// other elements are within the mode's bound.
struct SpecialPairs {
    const char *name;
    Binary<float> s;
    Binary<double> d;
    LD (*reference)(LD, LD);
    std::vector<std::pair<int, std::pair<double, double>>> specials;
    std::vector<int> bad;
};

template <typename T>
void check_special_pairs(const SpecialPairs &c, Binary<T> f) {
    const int n = 11;
    std::vector<T> a(n), b(n);
    for (int i = 0; i < n; ++i) a[i] = static_cast<T>(0.75 + 0.5 * i), b[i] = static_cast<T>(1.5 - 0.375 * i);
    for (const auto &s : c.specials) a[s.first] = static_cast<T>(s.second.first), b[s.first] = static_cast<T>(s.second.second);
    vmlSetErrorCallBack(replacing_callback);
    for (const Mode &mode : kModes) {
        for (int place = 0; place < 3; ++place) {
            vmlSetMode(mode.bits | VML_ERRMODE_CALLBACK);
            vmlClearErrStatus();
            g_indices.clear();
            std::vector<T> x = a, y = b, r(n, T(-7));
            T *out = place == 0 ? r.data() : place == 1 ? x.data() : y.data();
            f(n, x.data(), y.data(), out);
            const std::string what = std::string(c.name) + (sizeof(T) == 4 ? " float " : " double ") + mode.name +
                                     (place == 1 ? " in place on a" : place == 2 ? " in place on b" : "");
            EXPECT_EQ(g_indices, c.bad) << what;
            EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK) << what;
            for (int i = 0; i < n; ++i) {
                if (std::find(c.bad.begin(), c.bad.end(), i) != c.bad.end()) {
                    EXPECT_EQ(out[i], 42) << what << ", element " << i;
                    continue;
                }
                const LD error = ulp_error(out[i], c.reference(a[i], b[i]));
                const double bound = sizeof(T) == 4 ? mode.float_ulps : mode.double_ulps;
                EXPECT_TRUE(error >= 0 && error <= bound)
                    << what << ", element " << i << ": f(" << a[i] << ", " << b[i] << ") = " << out[i];
            }
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

TEST(FastBinaryKernels, SpecialPairsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const SpecialPairs cases[] = {
        {"Pow",
         vsPow,
         vdPow,
         [](LD x, LD y) { return std::pow(x, y); },
         {{0, {0, -1}}, {2, {-2, 0.5}}, {3, {-2, 3}}, {5, {10, 400}}, {6, {nan, 1}}, {7, {1, nan}}, {9, {-0.0, 2}},
          {10, {0, -3}}},
         {0, 2, 5, 10}},
        {"Atan2",
         vsAtan2,
         vdAtan2,
         [](LD y, LD x) { return std::atan2(y, x); },
         {{0, {0, -1}}, {3, {-0.0, -0.0}}, {4, {inf, -inf}}, {7, {nan, 1}}, {8, {-1e-300, 1e300}}, {10, {inf, 2}}},
         {}},
    };
    for (const SpecialPairs &c : cases) {
        check_special_pairs(c, c.s);
        check_special_pairs(c, c.d);
    }
}

// Powx with a fixed exponent: the pole at 0 with b = -1 and overflow with b = 400, in place or
// not, with the special elements in block and tail lanes.
TEST(FastBinaryKernels, PowxReportsTheBadElements) {
    vmlSetErrorCallBack(replacing_callback);
    for (const Mode &mode : kModes) {
        for (bool in_place : {false, true}) {
            vmlSetMode(mode.bits | VML_ERRMODE_CALLBACK);
            std::vector<double> a = {1.5, 0, 2, 3, 0.5, 7, 1.25, 0, 9, -0.0, 4};
            std::vector<float> fa(a.begin(), a.end());
            std::vector<double> r(a.size());
            std::vector<float> fr(a.size());
            g_indices.clear();
            vdPowx(11, a.data(), -1.0, in_place ? a.data() : r.data());
            vsPowx(11, fa.data(), -1.0f, in_place ? fa.data() : fr.data());
            EXPECT_EQ(g_indices, (std::vector<int>{1, 7, 9, 1, 7, 9})) << mode.name;
            const std::vector<double> &dr = in_place ? a : r;
            EXPECT_NEAR(dr[0], 1 / 1.5, 1e-7) << mode.name;
            EXPECT_EQ(dr[1], 42);
            EXPECT_NEAR(dr[10], 0.25, 1e-7);
            std::vector<double> big = {2, 3, 1e10, 0.5, 1e200};
            g_indices.clear();
            vdPowx(5, big.data(), 400.0, big.data());
            EXPECT_EQ(g_indices, (std::vector<int>{2, 4})) << mode.name;
            EXPECT_NEAR(big[1] / std::pow(3.0, 400), 1, 1e-7);
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

}  // namespace
