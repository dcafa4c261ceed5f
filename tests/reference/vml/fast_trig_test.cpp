// The vector kernels of Sin, Cos, Tan and SinCos in each accuracy mode: random arguments over
// the vector path's range (|x| <= 2^20 in double, 2^15 in float) and past it, the floating-point
// numbers closest to multiples of pi/2 inside that range (the reduction's hardest cases), and
// the range's edges; blocks mixing ordinary and special arguments; SinCos's two results.
#include <cfloat>
#include <cstring>
#include <algorithm>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

const LD kHalfPi = 1.570796326794896619231321691639751442L;

// The numbers of T nearest k pi/2 for k up to the range whose sine or cosine (the one that
// vanishes there) is smallest: the COUNT hardest cases of the reduction.
template <typename T>
std::vector<T> nearest_multiples(int largest_k, int count) {
    std::vector<std::pair<LD, T>> found;
    for (int k = 1; k <= largest_k; ++k) {
        const T x = rounded<T>(k * kHalfPi);
        const LD distance = std::fabs(k % 2 ? cosl(x) : sinl(x));
        found.push_back({distance, x});
    }
    std::partial_sort(found.begin(), found.begin() + count, found.end());
    std::vector<T> v;
    for (int i = 0; i < count; ++i) v.push_back(found[i].second), v.push_back(-found[i].second);
    return v;
}

template <typename T>
std::vector<T> trig_arguments(T range, int largest_k) {
    std::vector<T> v;
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> near(-10, 10), whole(-range, range), past(-4 * range, 4 * range);
    for (int i = 0; i < 800; ++i) v.push_back(static_cast<T>(near(random)));
    for (int i = 0; i < 600; ++i) v.push_back(static_cast<T>(whole(random)));
    for (int i = 0; i < 100; ++i) v.push_back(static_cast<T>(past(random)));
    for (int i = 0; i < 60; ++i) v.push_back(static_cast<T>(std::ldexp(near(random), -4 - i)));
    for (T x : nearest_multiples<T>(largest_k, 12)) around(v, x, 1);
    for (int k = 1; k < 40; ++k) around(v, rounded<T>((k + 0.5L) * kHalfPi), 1);  // |r| largest
    around(v, range, 3);
    around(v, -range, 3);
    for (T x : {T(1e6), T(1e22), std::numeric_limits<T>::max(), std::numeric_limits<T>::min()})
        v.push_back(x), v.push_back(-x);
    return v;
}
std::vector<float> trig_float_arguments() { return trig_arguments<float>(0x1p15f, 20861); }
std::vector<double> trig_double_arguments() { return trig_arguments<double>(0x1p20, 667544); }

LD sin_ld(LD x) { return sinl(x); }
LD cos_ld(LD x) { return cosl(x); }
LD tan_ld(LD x) { return tanl(x); }

const Case kCases[] = {
    {"Sin", vsSin, vdSin, sin_ld, trig_float_arguments, trig_double_arguments},
    {"Cos", vsCos, vdCos, cos_ld, trig_float_arguments, trig_double_arguments},
    {"Tan", vsTan, vdTan, tan_ld, trig_float_arguments, trig_double_arguments},
};

INSTANTIATE_TEST_SUITE_P(Trig, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// NaN and the infinities (a domain error for all three), zeros of both signs, subnormals and
// huge arguments in blocks with ordinary ones.
TEST(FastTrigBlocks, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const std::vector<std::pair<int, double>> specials = {{0, nan},  {2, -0.0},      {3, inf},   {5, 1e22},
                                                          {6, -inf}, {8, kSubnormal}, {9, 0.0}, {10, -3e5}};
    const SpecialCase cases[] = {
        {"Sin", vsSin, vdSin, sin_ld, specials, {3, 6}},
        {"Cos", vsCos, vdCos, cos_ld, specials, {3, 6}},
        {"Tan", vsTan, vdTan, tan_ld, specials, {3, 6}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
    }
    double zero = -0.0, s, co;
    vdSin(1, &zero, &s);
    EXPECT_TRUE(std::signbit(s));
    vdTan(1, &zero, &s);
    EXPECT_TRUE(std::signbit(s));
    vdSinCos(1, &zero, &s, &co);
    EXPECT_TRUE(std::signbit(s));
    EXPECT_EQ(co, 1);
}

// SinCos: both results within each mode's bound and equal to Sin's and Cos's in that mode,
// out of place and in place (r1 == a, r2 == a).
template <typename T>
void check_sincos(void (*sincos)(int, const T *, T *, T *), Function<T> sin, Function<T> cos,
                  const std::vector<T> &args) {
    const int n = static_cast<int>(args.size());
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        std::vector<T> s(n), c(n), s_alone(n), c_alone(n);
        sincos(n, args.data(), s.data(), c.data());
        sin(n, args.data(), s_alone.data());
        cos(n, args.data(), c_alone.data());
        EXPECT_EQ(std::memcmp(s.data(), s_alone.data(), n * sizeof(T)), 0) << mode.name;
        EXPECT_EQ(std::memcmp(c.data(), c_alone.data(), n * sizeof(T)), 0) << mode.name;
        std::vector<T> first = args, second(n), third = args, fourth(n);
        sincos(n, first.data(), first.data(), second.data());
        sincos(n, third.data(), fourth.data(), third.data());
        EXPECT_EQ(std::memcmp(first.data(), s.data(), n * sizeof(T)), 0) << mode.name << " r1 == a";
        EXPECT_EQ(std::memcmp(third.data(), c.data(), n * sizeof(T)), 0) << mode.name << " r2 == a";
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

TEST(FastTrigSinCos, EqualsSinAndCosInEveryForm) {
    const std::vector<double> d = trig_double_arguments();
    check_sincos<double>(vdSinCos, vdSin, vdCos, d);
    const std::vector<float> f = trig_float_arguments();
    check_sincos<float>(vsSinCos, vsSin, vsCos, f);
}

// The callback sees SinCos's infinite arguments with both results, and what it stores.
int pair_callback(DefVmlErrorContext *c) {
    g_indices.push_back(c->iIndex);
    c->dbR1 = 42;
    c->dbR2 = 43;
    return 0;
}
TEST(FastTrigSinCos, SpecialArgumentsAndCallback) {
    const double nan = NAN, inf = INFINITY;
    std::vector<double> a = {0.5, nan, -inf, 2, 3, -0.0, 1e22, inf, 7};
    vmlSetErrorCallBack(pair_callback);
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_CALLBACK);
        g_indices.clear();
        std::vector<double> s(a.size()), c(a.size());
        vdSinCos(static_cast<int>(a.size()), a.data(), s.data(), c.data());
        EXPECT_EQ(g_indices, (std::vector<int>{2, 7})) << mode.name;
        EXPECT_EQ(s[2], 42);
        EXPECT_EQ(c[2], 43);
        EXPECT_EQ(s[7], 42);
        EXPECT_EQ(c[7], 43);
        EXPECT_TRUE(std::isnan(s[1]) && std::isnan(c[1]));
        EXPECT_TRUE(std::signbit(s[5]));
        EXPECT_EQ(c[5], 1);
        for (size_t i : {0, 3, 4, 6, 8}) {
            EXPECT_LE(ulp_error(s[i], sinl(a[i])), mode.double_ulps) << a[i];
            EXPECT_LE(ulp_error(c[i], cosl(a[i])), mode.double_ulps) << a[i];
        }
        std::vector<float> fa(a.begin(), a.end()), fs(a.size()), fc(a.size());
        g_indices.clear();
        vsSinCos(static_cast<int>(fa.size()), fa.data(), fs.data(), fc.data());
        EXPECT_EQ(g_indices, (std::vector<int>{2, 7})) << mode.name;
        EXPECT_EQ(fs[7], 42);
        EXPECT_EQ(fc[7], 43);
        for (size_t i : {0, 3, 4, 8}) {
            EXPECT_LE(ulp_error(fs[i], sinl(fa[i])), mode.float_ulps) << fa[i];
            EXPECT_LE(ulp_error(fc[i], cosl(fa[i])), mode.float_ulps) << fa[i];
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

}  // namespace
