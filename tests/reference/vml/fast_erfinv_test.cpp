// The vector kernels of ErfInv, ErfcInv and CdfNormInv in each accuracy mode against long double
// bisection: random arguments over the whole domain (fixed seeds), the tails towards the poles
// (1 - x down to an ulp, y and p down to the smallest normal number), tiny |x| (where
// 1 - x^2 rounds up to 1), the edges of the kernel's intervals of w = -ln(1 - x^2), and the
// blocks that mix ordinary and special arguments.
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"
#include "inverse_references.h"

using namespace vml_test;

namespace {

// x with -ln(1 - x^2) = w, for the interval edges w = 1/2 and 2^e (1 + k/4).
LD x_of_w(LD w) { return std::sqrt(-std::expm1(-w)); }

template <typename T>
std::vector<T> erfinv_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(2207);
    std::uniform_real_distribution<double> whole(-1, 1), significand(0.5, 1);
    for (int i = 0; i < 1500; ++i) v.push_back(static_cast<T>(whole(random)));
    // 1 - |x| down to an ulp below 1.
    std::uniform_int_distribution<int> depth(1, L::digits);
    for (int i = 0; i < 400; ++i) {
        const T t = static_cast<T>(1 - std::ldexp(significand(random), -depth(random)));
        v.push_back(i & 1 ? -t : t);
    }
    // Tiny |x| down to the smallest normal number.
    std::uniform_int_distribution<int> exponent(L::min_exponent, -1);
    for (int i = 0; i < 300; ++i) {
        const T t = static_cast<T>(std::ldexp(significand(random), exponent(random)));
        v.push_back(i & 1 ? -t : t);
    }
    around(v, T(1 - L::epsilon() / 2), 3);
    around(v, T(0x1p-27), 3);
    around(v, T(0.5), 3);
    around(v, L::min(), 2);
    around(v, T(sizeof(T) == 4 ? 0x1p-125 : 0x1p-968), 2);  // the vector path's lower edge
    around(v, static_cast<T>(x_of_w(0.5L)), 3);
    for (int e = -1; e <= 5; ++e)
        for (int k = 0; k < 4; ++k) {
            const T x = static_cast<T>(x_of_w(std::ldexp(1 + k / 4.0L, e)));
            if (x < 1) around(v, x, 2);
        }
    return v;
}

// ErfcInv: y over (0, 2), y = 1 -+ x for ErfInv's x (near 1, where x = 1 - y is a pair), and the
// far tails: y (and 2 - y) down to the smallest normal number, where w reaches 708; the interval
// edges of the tail.
template <typename T>
std::vector<T> erfcinv_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(2208);
    std::uniform_real_distribution<double> whole(0, 2), significand(0.5, 1);
    for (int i = 0; i < 1500; ++i) v.push_back(static_cast<T>(whole(random)));
    for (T x : erfinv_arguments<T>())
        if (std::fabs(x) < 0.25) v.push_back(static_cast<T>(1 - x));
    std::uniform_int_distribution<int> exponent(L::min_exponent, 0);
    for (int i = 0; i < 600; ++i) {
        const T y = static_cast<T>(std::ldexp(significand(random), exponent(random)));
        v.push_back(i % 3 == 0 ? static_cast<T>(2 - y) : y);
    }
    around(v, L::min(), 3);
    around(v, T(2 - L::epsilon()), 2);
    around(v, T(0.5), 3);
    around(v, T(1), 3);
    for (int e = -1; e <= 9; ++e)
        for (int k = 0; k < 4; ++k) {
            const LD w = std::ldexp(1 + k / 4.0L, e), m = std::exp(-w);
            const T y = static_cast<T>(m / (1 + std::sqrt(1 - m)));  // 1 - x without cancellation
            if (y >= L::min()) around(v, y, 2);
        }
    return v;
}

// CdfNormInv(p) = -sqrt 2 erfcinv(2p): ErfcInv's arguments halved (exact), and the median.
template <typename T>
std::vector<T> cdfnorminv_arguments() {
    std::vector<T> v;
    for (T y : erfcinv_arguments<T>()) v.push_back(y / 2);
    around(v, T(0.5), 3);
    return v;
}

LD cdfnorminv_reference(LD p) { return p == 0.5L ? 0 : -std::sqrt(2.0L) * erfcinv_ref(2 * p); }

const Case kCases[] = {
    {"ErfInv", vsErfInv, vdErfInv, erfinv_ref, erfinv_arguments<float>, erfinv_arguments<double>},
    {"ErfcInv", vsErfcInv, vdErfcInv, erfcinv_ref, erfcinv_arguments<float>, erfcinv_arguments<double>},
    {"CdfNormInv", vsCdfNormInv, vdCdfNormInv, cdfnorminv_reference, cdfnorminv_arguments<float>,
     cdfnorminv_arguments<double>},
};

INSTANTIATE_TEST_SUITE_P(InverseErrorFunctions, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// Poles (the callback sees them), domain errors, NaN, zeros, subnormals and CdfNormInv's median
// take the element path beside ordinary lanes.
TEST(FastErfInvBlocks, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN;
    const SpecialCase cases[] = {
        {"ErfInv",
         vsErfInv,
         vdErfInv,
         erfinv_ref,
         {{0, 0.3}, {1, nan}, {2, -1}, {3, 0.999}, {4, -0.0}, {5, 1.5}, {6, kSubnormal}, {7, -0.9}, {8, 1}, {9, 1e-30}, {10, -0.5}},
         {2, 5, 8}},
        {"ErfcInv",
         vsErfcInv,
         vdErfcInv,
         erfcinv_ref,
         {{0, 0.3}, {1, nan}, {2, 0}, {3, 1.999}, {4, 1}, {5, 2.5}, {6, kSubnormal}, {7, 1e-30}, {8, 2}, {9, 0.7}, {10, 1e-10}},
         {2, 5, 8}},
        {"CdfNormInv",
         vsCdfNormInv,
         vdCdfNormInv,
         cdfnorminv_reference,
         {{0, 0.3}, {1, nan}, {2, 0}, {3, 0.999}, {4, 0.5}, {5, 1.5}, {6, kSubnormal}, {7, 1e-30}, {8, 1}, {9, 0.7}, {10, 1e-10}},
         {2, 5, 8}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
    }
    // Signed zeros keep their sign; the median's quantile is +0.
    for (const Mode &mode : kModes) {
        vmlSetMode(mode.bits);
        const double dz[3] = {-0.0, 0.0, 0.5};
        double dr[3];
        vdErfInv(2, dz, dr);
        EXPECT_TRUE(std::signbit(dr[0]) && dr[0] == 0 && !std::signbit(dr[1]) && dr[1] == 0) << mode.name;
        vdCdfNormInv(1, dz + 2, dr + 2);
        EXPECT_TRUE(dr[2] == 0 && !std::signbit(dr[2])) << mode.name;
        const float fz[3] = {-0.0f, 0.0f, 0.5f};
        float fr[3];
        vsErfInv(2, fz, fr);
        EXPECT_TRUE(std::signbit(fr[0]) && fr[0] == 0 && !std::signbit(fr[1]) && fr[1] == 0) << mode.name;
        vsCdfNormInv(1, fz + 2, fr + 2);
        EXPECT_TRUE(fr[2] == 0 && !std::signbit(fr[2])) << mode.name;
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
}

}  // namespace
