// The vector kernels of Sqrt, InvSqrt, Cbrt, InvCbrt, Sinh, Cosh and Tanh in each accuracy mode:
// arguments over the whole range against long double within each mode's bound, and the blocks
// that mix ordinary and special arguments. Sqrt's modes all take the correctly rounded
// instruction, and InvSqrt's LA and EP the same two instructions, so their own tests check what
// their modes promise instead of the shared one that each pair of modes differs.
#include <cfloat>
#include <cstring>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

// Positive numbers: log-uniform over the whole range, subnormals included; every power of two
// and its neighbours (the exponent's parity and remainder modulo 3 pick the reduction's case);
// zero, the smallest subnormal and normal numbers, the largest number.
template <typename T>
std::vector<T> positive_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(1312);
    std::uniform_real_distribution<double> significand(0.5, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
    for (int i = 0; i < 1500; ++i) v.push_back(rounded<T>(std::ldexp(LD(significand(random)), exponent(random))));
    for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) around(v, std::ldexp(T(1), e), 1);
    v.push_back(0);
    around(v, L::denorm_min(), 2);
    around(v, L::min(), 2);
    around(v, L::max(), 2);
    return v;
}

// Both signs of the positive arguments, and the exact cubes k^3 with their neighbours (where
// the cube root's start and Newton steps meet a result that the HA modes must round exactly).
template <typename T>
std::vector<T> signed_arguments() {
    std::vector<T> v = positive_arguments<T>();
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    for (int k = 1; k <= 200; ++k) around(v, T(k * k * k), 1), v.push_back(-T(k * k * k));
    for (int k = 1; k <= 20; ++k) v.push_back(rounded<T>(std::pow(2.0L, -3 * k) * 27));
    return v;
}

// Sinh, Cosh, Tanh: uniform over [-WIDTH, WIDTH] (past the overflow thresholds for Sinh and
// Cosh); near zero and tiny, down to the subnormals; the points halfway between multiples of
// ln2/128 and of ln2/2 (where the reductions' n changes: the first ones switch sinh's sum from
// 2r alone to D + 2r); and EDGES with their neighbours (the vector path's ends, the overflow
// thresholds, Tanh's saturation and clamp).
template <typename T>
std::vector<T> hyperbolic_arguments(double width, std::initializer_list<T> edges) {
    std::vector<T> v;
    std::mt19937_64 random(1213);
    std::uniform_real_distribution<double> whole(-width, width), near_zero(-2, 2);
    for (int i = 0; i < 1200; ++i) v.push_back(static_cast<T>(whole(random)));
    for (int i = 0; i < 400; ++i) v.push_back(static_cast<T>(near_zero(random)));
    for (int i = 1; i < 1100; i += 7) v.push_back(static_cast<T>(std::ldexp(near_zero(random), -i)));
    const LD ln2 = 0.693147180559945309417232121458176568L;
    for (int k = -40; k <= 40; ++k) {
        around(v, rounded<T>((k + 0.5L) * ln2 / 128), 1);
        around(v, rounded<T>((k + 0.5L) * ln2 / 2), 1);
    }
    for (T e : edges) around(v, e, 4), around(v, -e, 4);
    return v;
}
std::vector<float> sinh_float_arguments() { return hyperbolic_arguments<float>(95, {87, 89.4159851f, 0.5f}); }
std::vector<double> sinh_double_arguments() {
    return hyperbolic_arguments<double>(720, {708, 710.475860073944, 0.5, 87, 89.4159851});
}
// tanh rounds to 1 from about 9.01 (float) and 19.06 (double); the kernels clamp at 10 and 20.
std::vector<float> tanh_float_arguments() {
    std::vector<float> v = hyperbolic_arguments<float>(30, {9.01091290f, 10, 0.5f, 0.55f, 20});
    v.push_back(FLT_MAX), v.push_back(-FLT_MAX), v.push_back(1e30f);
    return v;
}
std::vector<double> tanh_double_arguments() {
    std::vector<double> v = hyperbolic_arguments<double>(40, {19.061547465398498, 20, 9.01091290, 10, 0.5, 0.55});
    v.push_back(DBL_MAX), v.push_back(-DBL_MAX), v.push_back(1e300);
    return v;
}

LD cbrt_reference(LD x) { return std::cbrt(x); }
LD inv_cbrt_reference(LD x) { return 1 / std::cbrt(x); }
LD sqrt_reference(LD x) { return std::sqrt(x); }
LD inv_sqrt_reference(LD x) { return 1 / std::sqrt(x); }

const Case kCases[] = {
    {"Cbrt", vsCbrt, vdCbrt, cbrt_reference, signed_arguments<float>, signed_arguments<double>},
    {"InvCbrt", vsInvCbrt, vdInvCbrt, inv_cbrt_reference, signed_arguments<float>, signed_arguments<double>},
    {"Sinh", vsSinh, vdSinh, [](LD x) { return std::sinh(x); }, sinh_float_arguments, sinh_double_arguments},
    {"Cosh", vsCosh, vdCosh, [](LD x) { return std::cosh(x); }, sinh_float_arguments, sinh_double_arguments},
    {"Tanh", vsTanh, vdTanh, [](LD x) { return std::tanh(x); }, tanh_float_arguments, tanh_double_arguments},
};
INSTANTIATE_TEST_SUITE_P(RootsAndHyperbolic, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// Results of one function in each mode over the same arguments.
template <typename T>
std::vector<std::vector<T>> in_each_mode(Function<T> function, const std::vector<T> &args) {
    std::vector<std::vector<T>> results;
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        results.emplace_back(args.size());
        function(static_cast<int>(args.size()), args.data(), results.back().data());
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    return results;
}

template <typename T>
bool same_bits(const std::vector<T> &a, const std::vector<T> &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Sqrt rounds correctly in every mode (negative arguments, for the element path, included).
TEST(FastRoots, SqrtRoundsCorrectlyInEveryMode) {
    const Case c{"Sqrt", vsSqrt, vdSqrt, sqrt_reference, positive_arguments<float>, positive_arguments<double>};
    std::vector<float> s = c.float_arguments();
    std::vector<double> d = c.double_arguments();
    s.push_back(-1), s.push_back(-0.0f), d.push_back(-1), d.push_back(-0.0);
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        record_error(mode.bits == VML_HA ? "Sqrt" : std::string("Sqrt (") + mode.name + ")", 0,
                     largest_error(c, mode, c.s, s, 0.5));
        record_error(mode.bits == VML_HA ? "Sqrt" : std::string("Sqrt (") + mode.name + ")", 1,
                     largest_error(c, mode, c.d, d, 0.5));
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

// InvSqrt within each mode's bound; HA's correction changes results that LA and EP round
// differently, and those two share their kernel.
TEST(FastRoots, InvSqrtWithinEachModesBound) {
    const Case c{
        "InvSqrt", vsInvSqrt, vdInvSqrt, inv_sqrt_reference, positive_arguments<float>, positive_arguments<double>};
    const std::vector<float> s = c.float_arguments();
    const std::vector<double> d = c.double_arguments();
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        const std::string row = mode.bits == VML_HA ? "InvSqrt" : std::string("InvSqrt (") + mode.name + ")";
        record_error(row, 0, largest_error(c, mode, c.s, s, mode.float_ulps));
        record_error(row, 1, largest_error(c, mode, c.d, d, mode.double_ulps));
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    const auto rs = in_each_mode(c.s, s);
    const auto rd = in_each_mode(c.d, d);
    EXPECT_FALSE(same_bits(rs[0], rs[1]));
    EXPECT_FALSE(same_bits(rd[0], rd[1]));
    EXPECT_TRUE(same_bits(rs[1], rs[2]));
    EXPECT_TRUE(same_bits(rd[1], rd[2]));
}

// Tanh saturates to exactly +-1 and returns tiny arguments themselves, signs kept, in every mode
// (Sinh too for the tiny ones).
template <typename T>
void check_tanh_ends(Function<T> tanh, Function<T> sinh, T saturated, T clamp) {
    std::vector<T> large, tiny;
    for (T x : {saturated, clamp, T(25.5), T(1e6), std::numeric_limits<T>::max()}) {
        large.push_back(x), large.push_back(-x);
        large.push_back(std::nextafter(x, T(0))), large.push_back(-std::nextafter(x, T(0)));
    }
    for (int e = -30; e >= std::numeric_limits<T>::min_exponent - 1; --e) {
        tiny.push_back(std::ldexp(T(1.375), e)), tiny.push_back(-std::ldexp(T(1.0625), e));
    }
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        std::vector<T> r(large.size()), t(tiny.size()), s(tiny.size());
        tanh(static_cast<int>(large.size()), large.data(), r.data());
        tanh(static_cast<int>(tiny.size()), tiny.data(), t.data());
        sinh(static_cast<int>(tiny.size()), tiny.data(), s.data());
        for (size_t i = 0; i < large.size(); ++i)
            EXPECT_EQ(r[i], large[i] > 0 ? 1 : -1) << mode.name << " tanh(" << large[i] << ")";
        for (size_t i = 0; i < tiny.size(); ++i) {
            EXPECT_EQ(t[i], tiny[i]) << mode.name << " tanh(" << tiny[i] << ")";
            EXPECT_EQ(s[i], tiny[i]) << mode.name << " sinh(" << tiny[i] << ")";
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}
TEST(FastHyperbolic, TanhSaturatesAndTinyArgumentsStayExact) {
    check_tanh_ends<float>(vsTanh, vsSinh, 9.02f, 10);
    check_tanh_ends<double>(vdTanh, vdSinh, 19.07, 20);
}

TEST(FastRoots, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const SpecialCase cases[] = {
        {"Sqrt",
         vsSqrt,
         vdSqrt,
         sqrt_reference,
         {{0, -1}, {2, -0.0}, {3, kSubnormal}, {4, nan}, {6, inf}, {7, -inf}, {8, 0}, {10, -2}},
         {0, 7, 10}},
        {"InvSqrt",
         vsInvSqrt,
         vdInvSqrt,
         inv_sqrt_reference,
         {{0, 0}, {1, kSubnormal}, {3, -0.0}, {5, nan}, {6, inf}, {7, -3}, {9, -inf}, {10, 0}},
         {0, 3, 7, 9, 10}},
        {"Cbrt",
         vsCbrt,
         vdCbrt,
         cbrt_reference,
         {{0, -0.0}, {1, -8}, {2, kSubnormal}, {4, nan}, {6, -inf}, {7, inf}, {9, 0}, {10, -27}},
         {}},
        {"InvCbrt",
         vsInvCbrt,
         vdInvCbrt,
         inv_cbrt_reference,
         {{0, -0.0}, {1, -8}, {2, kSubnormal}, {4, nan}, {6, -inf}, {7, inf}, {9, 0}, {10, -27}},
         {0, 9}},
        {"Sinh",
         vsSinh,
         vdSinh,
         [](LD x) { return std::sinh(x); },
         {{0, nan}, {1, 1000}, {2, -0.0}, {4, kSubnormal}, {5, -1000}, {7, inf}, {8, -inf}, {10, 0}},
         {1, 5}},
        {"Cosh",
         vsCosh,
         vdCosh,
         [](LD x) { return std::cosh(x); },
         {{0, -inf}, {3, -1000}, {4, -0.0}, {6, nan}, {7, inf}, {9, kSubnormal}, {10, 1000}},
         {3, 10}},
        {"Tanh",
         vsTanh,
         vdTanh,
         [](LD x) { return std::tanh(x); },
         {{0, -0.0}, {2, inf}, {3, -inf}, {5, nan}, {6, kSubnormal}, {7, 1e30}, {9, -1e30}, {10, 0}},
         {}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
    }
}

}  // namespace
