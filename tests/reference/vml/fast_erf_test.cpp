// The vector kernels of Erf, Erfc and CdfNorm in each accuracy mode against long double: random arguments
// over the whole range (fixed seeds), near zero, around the switch between the central polynomial
// and exp(-x^2) R(x) (|x| = 27/32 for erf, 15/32 for erfc), around each interval of R
// (15/32 + k/2), where erf saturates to +-1 and erfc to 2, and erfc's far tail down to the
// underflow threshold; and the blocks that mix ordinary and special arguments.
#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

#include "fast_kernel_checks.h"

using namespace vml_test;

namespace {

template <typename T>
std::vector<T> erf_arguments() {
    using L = std::numeric_limits<T>;
    std::vector<T> v;
    std::mt19937_64 random(1307);
    std::uniform_real_distribution<double> whole(-7, 7), central(-1, 1), significand(0.5, 1);
    for (int i = 0; i < 1200; ++i) v.push_back(static_cast<T>(whole(random)));
    for (int i = 0; i < 400; ++i) v.push_back(static_cast<T>(central(random)));
    // Tiny arguments down to the smallest normal number, where erf(x) = 2x/sqrt(pi) relative.
    std::uniform_int_distribution<int> exponent(L::min_exponent, -1);
    for (int i = 0; i < 300; ++i) {
        const T t = static_cast<T>(std::ldexp(significand(random), exponent(random)));
        v.push_back(i & 1 ? -t : t);
    }
    for (int k = 0; k <= 12; ++k) {
        around(v, T(0.46875 + k / 2.0), 3);
        around(v, T(-0.46875 - k / 2.0), 3);
    }
    for (T e : {T(0.84375), T(5.96875), T(6), T(7), T(27), T(1e10), L::max(), L::min(), T(0.5)}) {
        around(v, e, 3);
        around(v, T(-e), 3);
    }
    return v;
}

// Erfc: Erf's arguments, and the tail: uniform up to past the underflow threshold (26.5 in double,
// 9.15 in float: the vector path's edge), each interval of R, and the threshold's neighbours.
template <typename T>
std::vector<T> erfc_arguments(double threshold) {
    std::vector<T> v = erf_arguments<T>();
    std::mt19937_64 random(1308);
    std::uniform_real_distribution<double> tail(0.4, threshold + 1), deep(threshold - 2, threshold + 0.1);
    for (int i = 0; i < 1200; ++i) v.push_back(static_cast<T>(tail(random)));
    for (int i = 0; i < 300; ++i) v.push_back(static_cast<T>(deep(random)));
    for (int k = 0; 0.46875 + k / 2.0 < threshold; ++k) around(v, T(0.46875 + k / 2.0), 2);
    around(v, T(threshold), 4);
    return v;
}
std::vector<float> erfc_float_arguments() { return erfc_arguments<float>(9.15); }
std::vector<double> erfc_double_arguments() { return erfc_arguments<double>(26.5); }

// CdfNorm(x) = erfc(-x/sqrt 2)/2: Erfc's cases mapped through -sqrt 2 x, down to the vector
// path's threshold -37.47 (-12.86 in float) and its neighbours above. (Below, the element path
// rounds -x/sqrt 2 in long double, off by up to 0.1 ulp from this reference.)
template <typename T>
std::vector<T> cdfnorm_arguments(double threshold, double lowest) {
    std::vector<T> v;
    for (T u : erfc_arguments<T>(threshold))
        if (-1.4142135623730951L * u >= lowest) v.push_back(static_cast<T>(-1.4142135623730951L * u));
    T x = static_cast<T>(lowest);
    for (int i = 0; i < 4; ++i, x = std::nextafter(x, T(0))) v.push_back(x);
    return v;
}
std::vector<float> cdfnorm_float_arguments() { return cdfnorm_arguments<float>(9.1, -12.86); }
std::vector<double> cdfnorm_double_arguments() { return cdfnorm_arguments<double>(26.5, -37.47); }

// erfc(-x/sqrt 2)/2 with -x/sqrt 2 as u + d (the reference rounds u in long double, which
// erfc's slope 2u amplifies by up to 2^10): erfc(u + d) = erfc(u) - d 2/sqrt(pi) exp(-u^2).
LD cdfnorm_reference(LD x) {
    const LD c = 0.707106781186547524400844362104849039L;
    const LD u = -x * c, d = std::isfinite(x) ? std::fma(-x, c, -u) : 0;
    return (erfcl(u) - d * 1.12837916709551257390L * expl(-u * u)) / 2;
}

const Case kCases[] = {
    {"Erf", vsErf, vdErf, [](LD x) { return erfl(x); }, erf_arguments<float>, erf_arguments<double>},
    {"Erfc", vsErfc, vdErfc, [](LD x) { return erfcl(x); }, erfc_float_arguments, erfc_double_arguments},
    {"CdfNorm", vsCdfNorm, vdCdfNorm, cdfnorm_reference, cdfnorm_float_arguments, cdfnorm_double_arguments},
};

INSTANTIATE_TEST_SUITE_P(ErfErfcCdfNorm, FastKernelAccuracy, testing::ValuesIn(kCases), case_name);

// NaN, infinities, signed zeros, subnormals and erfc's underflow range take the element path
// (exact +-1, zeros and 2x/sqrt(pi) in the subnormal range; erfc's subnormal and zero results)
// beside ordinary lanes; neither function reports anything.
TEST(FastErfBlocks, SpecialArgumentsTakeTheElementPath) {
    const double nan = NAN, inf = INFINITY;
    const SpecialCase erfc = {"Erfc",
                              vsErfc,
                              vdErfc,
                              [](LD x) { return erfcl(x); },
                              {{0, nan}, {2, -inf}, {3, -0.0}, {5, 26.6}, {6, kSubnormal}, {7, -30}, {9, inf}, {10, 1e30}},
                              {}};
    check_specials(erfc, erfc.s);
    check_specials(erfc, erfc.d);
    const SpecialCase cdfnorm = {"CdfNorm",
                                 vsCdfNorm,
                                 vdCdfNorm,
                                 cdfnorm_reference,
                                 {{0, nan}, {2, -inf}, {3, -0.0}, {5, -37.6}, {6, kSubnormal}, {7, 1e300}, {9, inf}, {10, -50}},
                                 {}};
    check_specials(cdfnorm, cdfnorm.s);
    check_specials(cdfnorm, cdfnorm.d);
    const SpecialCase cases[] = {
        {"Erf",
         vsErf,
         vdErf,
         [](LD x) { return erfl(x); },
         {{0, nan}, {2, -inf}, {3, -0.0}, {5, 0.0}, {6, kSubnormal}, {8, -3}, {9, inf}, {10, -nan}},
         {}},
    };
    for (const SpecialCase &c : cases) {
        check_specials(c, c.s);
        check_specials(c, c.d);
        // The sign of zero survives.
        for (const Mode &mode : kModes) {
            vmlSetMode(mode.bits);
            const double dz[2] = {-0.0, 0.0};
            double dr[2];
            c.d(2, dz, dr);
            EXPECT_TRUE(std::signbit(dr[0]) && dr[0] == 0 && !std::signbit(dr[1]) && dr[1] == 0) << mode.name;
            const float fz[2] = {-0.0f, 0.0f};
            float fr[2];
            c.s(2, fz, fr);
            EXPECT_TRUE(std::signbit(fr[0]) && fr[0] == 0 && !std::signbit(fr[1]) && fr[1] == 0) << mode.name;
        }
        vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    }
}

}  // namespace
