// The vector kernels of the exact functions (Floor, Ceil, Trunc, Round, Rint, NearbyInt, Frac,
// Abs, Inv, Sqr, and the operators Add, Sub, Mul, Div): the same bits as the C library's
// functions or IEEE arithmetic, in every accuracy mode and every rounding mode, over the cases
// where rounding to an integer goes wrong (halves, the largest fractions below an integer, the
// edge of the integral range 2^52 / 2^23, signed zeros and the negative numbers that round to
// zero) and the edges of the operators' vector path; overflow and poles reported as before.
#include <cfenv>
#include <cfloat>
#include <cstring>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

struct ExactCase {
    const char *name;
    Function<float> s;
    Function<double> d;
    float (*reference_s)(float);
    double (*reference_d)(double);
};

// The references of the rounding functions go through long double (x87, honouring the rounding
// mode; the compiler's inline SSE2 forms of floor and rint assume rounding to nearest): their
// results are integers or x itself, exact in T. The argument passes through memory, or the
// compiler narrows ceill((long double)x) to an inline ceil(x).
template <typename T, long double (*f)(long double)>
T integral(T x) {
    volatile long double w = x;
    return static_cast<T>(f(w));
}
template <typename T>
T frac(T x) {
    return std::isinf(x) ? std::copysign(T(0), x) : static_cast<T>(static_cast<long double>(x) - truncl(x));
}

#define ZRV_TEST_INTEGRAL(name, f) {#name, vs##name, vd##name, integral<float, f>, integral<double, f>}
const ExactCase kExact[] = {
    ZRV_TEST_INTEGRAL(Floor, floorl),
    ZRV_TEST_INTEGRAL(Ceil, ceill),
    ZRV_TEST_INTEGRAL(Trunc, truncl),
    ZRV_TEST_INTEGRAL(Round, roundl),
    ZRV_TEST_INTEGRAL(Rint, rintl),
    ZRV_TEST_INTEGRAL(NearbyInt, nearbyintl),
    {"Frac", vsFrac, vdFrac, frac<float>, frac<double>},
    {"Abs", vsAbs, vdAbs, [](float x) { return std::fabs(x); }, [](double x) { return std::fabs(x); }},
    {"Inv", vsInv, vdInv, [](float x) { return 1 / x; }, [](double x) { return 1 / x; }},
    {"Sqr", vsSqr, vdSqr, [](float x) { return x * x; }, [](double x) { return x * x; }},
};

template <typename T>
std::vector<T> exact_arguments() {
    using L = std::numeric_limits<T>;
    const T integral = std::ldexp(T(1), L::digits - 1);  // 2^52, 2^23: integers from here on
    std::vector<T> v;
    std::mt19937_64 random(52);
    std::uniform_real_distribution<double> wide(-100, 100), significand(0.5, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
    for (int i = 0; i < 400; ++i) v.push_back(static_cast<T>(wide(random)));
    for (int i = 0; i < 400; ++i) {
        const T x = static_cast<T>(std::ldexp(significand(random), exponent(random)));
        v.push_back(x), v.push_back(-x);
    }
    for (T k : {T(0), T(1), T(2), T(3), T(10), integral / 4, integral / 2 - 1, integral - 1}) {
        for (T x : {k, k + T(0.5)}) {
            around(v, x, 2);
            around(v, -x, 2);
        }
    }
    for (T x : {integral, 2 * integral, L::max(), L::min(), L::denorm_min(), std::sqrt(L::max())}) {
        around(v, x, 2);
        around(v, -x, 2);
    }
    for (T x : {L::infinity(), -L::infinity(), L::quiet_NaN()}) v.push_back(x);
    return v;
}

template <typename T>
bool same_bits(T a, T b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename T>
void check_exact(const ExactCase &c, Function<T> function, T (*reference)(T), const char *rounding) {
    const std::vector<T> args = exact_arguments<T>();
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        std::vector<T> r(args.size());
        function(static_cast<int>(args.size()), args.data(), r.data());
        for (size_t i = 0; i < args.size(); ++i) {
            const T expected = reference(args[i]);
            EXPECT_TRUE(same_bits(r[i], expected))
                << c.name << (sizeof(T) == 4 ? " float" : " double") << " " << mode.name << ", rounding "
                << rounding << ": f(" << args[i] << ") = " << r[i] << ", expected " << expected;
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

// The four IEEE rounding modes.
struct Rounding {
    int mode;
    const char *name;
};
const Rounding kRoundings[] = {{FE_TONEAREST, "to nearest"}, {FE_DOWNWARD, "downward"}, {FE_UPWARD, "upward"},
                               {FE_TOWARDZERO, "toward zero"}};

TEST(FastExactKernels, SameBitsAsTheCLibraryInEveryRoundingMode) {
    for (const Rounding &rounding : kRoundings) {
        ASSERT_EQ(std::fesetround(rounding.mode), 0);
        for (const ExactCase &c : kExact) {
            check_exact(c, c.s, c.reference_s, rounding.name);
            check_exact(c, c.d, c.reference_d, rounding.name);
        }
    }
    std::fesetround(FE_TONEAREST);
}

// ---- the operators

struct OperatorCase {
    const char *name;
    void (*s)(int, const float *, const float *, float *);
    void (*d)(int, const double *, const double *, double *);
    float (*reference_s)(float, float);
    double (*reference_d)(double, double);
};
#define ZRV_TEST_OPERATOR(name, op)                                                                             \
    {                                                                                                           \
        #name, vs##name, vd##name, [](float x, float y) { return x op y; }, [](double x, double y) { return x op y; } \
    }
const OperatorCase kOperators[] = {ZRV_TEST_OPERATOR(Add, +), ZRV_TEST_OPERATOR(Sub, -), ZRV_TEST_OPERATOR(Mul, *),
                                   ZRV_TEST_OPERATOR(Div, /)};

// Every pair of a set of operands: random ones of all magnitudes, zeros, subnormals, the edges of
// the vector path (half the largest number, the square root of the largest and its reciprocal),
// the largest number, infinities and NaN.
template <typename T>
std::vector<std::pair<T, T>> operator_pairs() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> significand(0.5, 1);
    std::uniform_int_distribution<int> exponent(L::min_exponent - L::digits, L::max_exponent);
    for (int i = 0; i < 20; ++i) v.push_back(static_cast<T>(std::ldexp(significand(random), exponent(random))));
    const T root = std::ldexp(T(1), L::max_exponent / 2 - 1);
    for (T x : {T(0), T(1), T(3), L::max() / 2, root, 1 / root, L::max(), L::min(), L::denorm_min()}) around(v, x, 1);
    const size_t count = v.size();
    for (size_t i = 0; i < count; ++i) v.push_back(-v[i]);
    for (T x : {L::infinity(), -L::infinity(), L::quiet_NaN()}) v.push_back(x);
    std::vector<std::pair<T, T>> pairs;
    for (T x : v)
        for (T y : v) pairs.push_back({x, y});
    return pairs;
}

template <typename T>
void check_operator(const OperatorCase &c, void (*f)(int, const T *, const T *, T *), T (*reference)(T, T),
                    const char *rounding) {
    const std::vector<std::pair<T, T>> pairs = operator_pairs<T>();
    std::vector<T> x, y;
    for (const auto &p : pairs) x.push_back(p.first), y.push_back(p.second);
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits | VML_ERRMODE_IGNORE);
        std::vector<T> r(x.size());
        f(static_cast<int>(x.size()), x.data(), y.data(), r.data());
        for (size_t i = 0; i < x.size(); ++i) {
            const T expected = reference(x[i], y[i]);
            EXPECT_TRUE(same_bits(r[i], expected))
                << c.name << (sizeof(T) == 4 ? " float" : " double") << " " << mode.name << ", rounding " << rounding
                << ": f(" << x[i] << ", " << y[i] << ") = " << r[i] << ", expected " << expected;
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

TEST(FastExactKernels, OperatorsGiveIeeeResultsInEveryRoundingMode) {
    for (const Rounding &rounding : kRoundings) {
        ASSERT_EQ(std::fesetround(rounding.mode), 0);
        for (const OperatorCase &c : kOperators) {
            check_operator(c, c.s, c.reference_s, rounding.name);
            check_operator(c, c.d, c.reference_d, rounding.name);
        }
    }
    std::fesetround(FE_TONEAREST);
}

// Overflow and division by zero in ordinary blocks: the callback sees exactly those elements, in
// order, and its result is stored; NaN and infinite operands pass through unreported.
TEST(FastExactKernels, OperatorsReportOverflowAndPoles) {
    for (const OperatorCase &c : kOperators) {
        for (bool d : {false, true}) {
            const double big = d ? DBL_MAX : FLT_MAX;
            // Element 2 overflows: big + big, big - (-big), big big, big / 0.25; element 10 is
            // Div's pole 1 / 0.
            const bool div = std::string(c.name) == "Div";
            std::vector<double> x(11, 1.5), y(11, 0.5);
            x[2] = big, y[2] = div ? 0.25 : std::string(c.name) == "Sub" ? -big : big;
            x[5] = NAN;
            y[7] = INFINITY;
            x[10] = 1, y[10] = div ? 0 : 1;
            const std::vector<int> bad = div ? std::vector<int>{2, 10} : std::vector<int>{2};
            vmlSetErrorCallBack(replacing_callback);
            vmlSetMode(VML_HA | VML_ERRMODE_CALLBACK);
            g_indices.clear();
            std::vector<double> r(11);
            if (d) {
                c.d(11, x.data(), y.data(), r.data());
            } else {
                std::vector<float> xs(x.begin(), x.end()), ys(y.begin(), y.end()), rs(11);
                c.s(11, xs.data(), ys.data(), rs.data());
                r.assign(rs.begin(), rs.end());
            }
            const std::string what = std::string(c.name) + (d ? " double" : " float");
            EXPECT_EQ(g_indices, bad) << what;
            for (int i : bad) EXPECT_EQ(r[i], 42) << what << ", element " << i;
            EXPECT_TRUE(std::isnan(r[5])) << what;
            EXPECT_TRUE(std::isinf(r[7]) || r[7] == 0) << what;
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

// Results of three quarters of the largest number: each is finite, but any two of them sum to
// infinity, which sends every group of blocks the long way. The results are still the IEEE ones,
// in place or not, and nothing is reported.
template <typename T>
void check_large_results(const OperatorCase &c, void (*f)(int, const T *, const T *, T *), T (*reference)(T, T)) {
    const T half = std::numeric_limits<T>::max() / 2;
    const std::string name = c.name;
    const T second = name == "Add" ? half / 2 : name == "Sub" ? -half / 2 : name == "Mul" ? T(1.5) : T(2) / T(3);
    const int n = 19;
    for (bool in_place : {false, true}) {
        std::vector<T> x(n), y(n, second), r(n, T(-7));
        for (int i = 0; i < n; ++i) x[i] = i % 3 == 1 ? -half : half;
        const std::vector<T> a = x;
        g_indices.clear();
        vmlClearErrStatus();
        f(n, x.data(), y.data(), in_place ? x.data() : r.data());
        const std::vector<T> &out = in_place ? x : r;
        const std::string what = name + (sizeof(T) == 4 ? " float" : " double") + (in_place ? " in place" : "");
        EXPECT_TRUE(g_indices.empty()) << what;
        EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK) << what;
        for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], reference(a[i], second)) << what << ", element " << i;
    }
}

TEST(FastExactKernels, OperatorsNearTheOverflowThreshold) {
    vmlSetErrorCallBack(replacing_callback);
    vmlSetMode(VML_HA | VML_ERRMODE_CALLBACK);
    for (const OperatorCase &c : kOperators) {
        check_large_results<float>(c, c.s, c.reference_s);
        check_large_results<double>(c, c.d, c.reference_d);
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

TEST(FastExactKernels, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const SpecialCase cases[] = {
        {"Inv",
         vsInv,
         vdInv,
         [](LD x) { return 1 / x; },
         {{0, nan}, {2, 0}, {3, -0.0}, {5, kSubnormal}, {9, -inf}, {10, 0}},
         {2, 3, 5, 10}},
        {"Floor",
         vsFloor,
         vdFloor,
         [](LD x) { return std::floor(x); },
         {{0, inf}, {3, nan}, {7, -inf}, {8, -0.0}, {10, kSubnormal}},
         {}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
    }
    // Sqr overflows from 2^64 (float) and 2^512 (double) on.
    const auto square = [](LD x) { return x * x; };
    check_specials({"Sqr", vsSqr, vdSqr, square, {{1, nan}, {4, 0x1p64}, {6, -inf}, {10, -1e30}}, {4, 10}}, vsSqr);
    check_specials({"Sqr", vsSqr, vdSqr, square, {{1, nan}, {4, 0x1p512}, {6, -inf}, {10, -1e300}}, {4, 10}}, vdSqr);
}

}  // namespace
