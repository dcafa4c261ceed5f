// The element functions of the real vector functions, one struct per function: eval computes
// one result; pole tells, for a finite argument with an infinite result, whether the argument
// is a pole (else the result overflowed). Most evaluate in long double and round once; the ones
// that IEEE arithmetic rounds correctly stay in the element type.
#pragma once

#include <cmath>
#include <limits>

#include "vml_special.h"

namespace zrv_vml {
namespace real_kernels {

using W = long double;
constexpr W kPi = 3.141592653589793238462643383279502884L;

template <typename T>
T nan_of() {
    return std::numeric_limits<T>::quiet_NaN();
}

struct NoPole {
    template <typename... T>
    static bool pole(T...) {
        return false;
    }
};
struct AlwaysPole {
    template <typename... T>
    static bool pole(T...) {
        return true;
    }
};

// The larger and the smaller of two numbers, a number before a NaN, and +0 > -0.
template <typename T>
T larger(T x, T y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y) || x > y) return x;
    return x == y && !std::signbit(x) ? x : y;
}
template <typename T>
T smaller(T x, T y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y) || x < y) return x;
    return x == y && std::signbit(x) ? x : y;
}
// The argument of larger (smaller) magnitude, as larger (smaller) for equal magnitudes.
template <typename T>
T larger_magnitude(T x, T y) {
    const T ax = std::fabs(x), ay = std::fabs(y);
    return ax > ay ? x : ay > ax ? y : larger(x, y);
}
template <typename T>
T smaller_magnitude(T x, T y) {
    const T ax = std::fabs(x), ay = std::fabs(y);
    return ax < ay ? x : ay < ax ? y : smaller(x, y);
}

// Results of SinCos and Modf.
template <typename T>
struct Pair {
    T first, second;
};

// NAME(x) = EXPR of the long double argument w; POLE decides a pole (w, again, the argument).
#define ZRV_VML_WIDE1(name, expr, pole_base) \
    struct name : pole_base {                \
        template <typename T>                \
        static T eval(T x) {                 \
            const W w = x;                   \
            return static_cast<T>(expr);     \
        }                                    \
    };
// NAME(x) = EXPR in the element type.
#define ZRV_VML_EXACT1(name, expr, pole_base) \
    struct name : pole_base {                 \
        template <typename T>                 \
        static T eval(T x) {                  \
            return expr;                      \
        }                                     \
    };
// Two arguments: long double wa, wb, or the element type's x, y.
#define ZRV_VML_WIDE2(name, expr, pole_base) \
    struct name : pole_base {                \
        template <typename T>                \
        static T eval(T x, T y) {            \
            const W wa = x, wb = y;          \
            return static_cast<T>(expr);     \
        }                                    \
    };
#define ZRV_VML_EXACT2(name, expr, pole_base) \
    struct name : pole_base {                 \
        template <typename T>                 \
        static T eval(T x, T y) {             \
            return expr;                      \
        }                                     \
    };

// Poles at zero (of the only argument, or of the first one).
struct PoleAtZero {
    template <typename T>
    static bool pole(T x) {
        return x == 0;
    }
    template <typename T>
    static bool pole(T x, T) {
        return x == 0;
    }
};
struct PoleAtZeroDivisor {
    template <typename T>
    static bool pole(T, T y) {
        return y == 0;
    }
};
// lgamma is infinite at 0 and the negative integers: all poles; overflow needs a huge x > 0.
struct PoleAtNonPositive {
    template <typename T>
    static bool pole(T x) {
        return x <= 0;
    }
};

ZRV_VML_EXACT1(Abs, std::fabs(x), NoPole)
ZRV_VML_EXACT1(Sqrt, std::sqrt(x), NoPole)
ZRV_VML_WIDE1(Exp, expl(w), NoPole)
ZRV_VML_WIDE1(Ln, logl(w), AlwaysPole)
ZRV_VML_WIDE1(Log10, log10l(w), AlwaysPole)
ZRV_VML_WIDE1(Log2, log2l(w), AlwaysPole)
ZRV_VML_WIDE1(Log1p, log1pl(w), AlwaysPole)
ZRV_VML_EXACT1(Logb, std::logb(x), AlwaysPole)
ZRV_VML_WIDE1(Expm1, expm1l(w), NoPole)
ZRV_VML_WIDE1(Exp2, exp2l(w), NoPole)
ZRV_VML_WIDE1(Exp10, exp10l(w), NoPole)
ZRV_VML_WIDE1(Cos, cosl(w), NoPole)
ZRV_VML_WIDE1(Sin, sinl(w), NoPole)
ZRV_VML_WIDE1(Tan, tanl(w), NoPole)
ZRV_VML_WIDE1(Acos, acosl(w), NoPole)
ZRV_VML_WIDE1(Asin, asinl(w), NoPole)
ZRV_VML_WIDE1(Atan, atanl(w), NoPole)
ZRV_VML_WIDE1(Acosh, acoshl(w), NoPole)
ZRV_VML_WIDE1(Asinh, asinhl(w), NoPole)
ZRV_VML_WIDE1(Atanh, atanhl(w), AlwaysPole)
ZRV_VML_WIDE1(Cosh, coshl(w), NoPole)
ZRV_VML_WIDE1(Sinh, sinhl(w), NoPole)
ZRV_VML_WIDE1(Tanh, tanhl(w), NoPole)
ZRV_VML_EXACT1(Ceil, std::ceil(x), NoPole)
ZRV_VML_EXACT1(Floor, std::floor(x), NoPole)
ZRV_VML_EXACT1(Trunc, std::trunc(x), NoPole)
ZRV_VML_EXACT1(Round, std::round(x), NoPole)
ZRV_VML_EXACT1(NearbyInt, std::nearbyint(x), NoPole)
ZRV_VML_EXACT1(Rint, std::rint(x), NoPole)
ZRV_VML_EXACT1(Frac, (std::isinf(x) ? std::copysign(T(0), x) : x - std::trunc(x)), NoPole)
ZRV_VML_EXACT1(Inv, T(1) / x, PoleAtZero)
ZRV_VML_WIDE1(InvSqrt, 1 / sqrtl(w), AlwaysPole)
ZRV_VML_WIDE1(Cbrt, cbrtl(w), NoPole)
ZRV_VML_WIDE1(InvCbrt, 1 / cbrtl(w), AlwaysPole)
ZRV_VML_WIDE1(Pow2o3, cbrtl(w) * cbrtl(w), NoPole)
ZRV_VML_WIDE1(Pow3o2, (w < 0 ? nan_of<W>() : w * sqrtl(w)), NoPole)
ZRV_VML_EXACT1(Sqr, x *x, NoPole)
ZRV_VML_WIDE1(Erf, erfl(w), NoPole)
ZRV_VML_WIDE1(Erfc, erfcl(w), NoPole)
ZRV_VML_WIDE1(ErfInv, erf_inverse(w), AlwaysPole)
ZRV_VML_WIDE1(ErfcInv, erfc_inverse(w), AlwaysPole)
ZRV_VML_WIDE1(CdfNorm, cdfnorm(w), NoPole)
ZRV_VML_WIDE1(CdfNormInv, cdfnorm_inverse(w), AlwaysPole)
ZRV_VML_WIDE1(ExpInt1, exponential_integral_e1(w), AlwaysPole)
ZRV_VML_WIDE1(TGamma, tgammal(w), PoleAtZero)
struct LGamma : PoleAtNonPositive {
    template <typename T>
    static T eval(T x) {
        int sign;
        return static_cast<T>(lgammal_r(x, &sign));
    }
};
ZRV_VML_WIDE1(Sinpi, sin_pi(w), NoPole)
ZRV_VML_WIDE1(Cospi, cos_pi(w), NoPole)
ZRV_VML_WIDE1(Tanpi, tan_pi(w), AlwaysPole)
ZRV_VML_WIDE1(Sind, sin_degrees(w), NoPole)
ZRV_VML_WIDE1(Cosd, cos_degrees(w), NoPole)
ZRV_VML_WIDE1(Tand, tan_degrees(w), AlwaysPole)
ZRV_VML_WIDE1(Acospi, acosl(w) / kPi, NoPole)
ZRV_VML_WIDE1(Asinpi, asinl(w) / kPi, NoPole)
ZRV_VML_WIDE1(Atanpi, atanl(w) / kPi, NoPole)

ZRV_VML_EXACT2(Add, x + y, NoPole)
ZRV_VML_EXACT2(Sub, x - y, NoPole)
ZRV_VML_EXACT2(Mul, x *y, NoPole)
ZRV_VML_EXACT2(Div, x / y, PoleAtZeroDivisor)
ZRV_VML_WIDE2(Pow, powl(wa, wb), PoleAtZero)
ZRV_VML_WIDE2(Powr, (wa < 0 ? nan_of<W>() : powl(wa == 0 ? 0 : wa, wb)), PoleAtZero)
ZRV_VML_WIDE2(Atan2, atan2l(wa, wb), NoPole)
ZRV_VML_WIDE2(Atan2pi, atan2l(wa, wb) / kPi, NoPole)
ZRV_VML_WIDE2(Hypot, hypotl(wa, wb), NoPole)
ZRV_VML_EXACT2(CopySign, std::copysign(x, y), NoPole)
ZRV_VML_EXACT2(NextAfter, std::nextafter(x, y), NoPole)
ZRV_VML_EXACT2(Fdim, std::fdim(x, y), NoPole)
ZRV_VML_EXACT2(Fmax, larger(x, y), NoPole)
ZRV_VML_EXACT2(Fmin, smaller(x, y), NoPole)
ZRV_VML_EXACT2(MaxMag, larger_magnitude(x, y), NoPole)
ZRV_VML_EXACT2(MinMag, smaller_magnitude(x, y), NoPole)
ZRV_VML_EXACT2(Remainder, std::remainder(x, y), NoPole)
ZRV_VML_EXACT2(Fmod, std::fmod(x, y), NoPole)

struct SinCos : NoPole {
    template <typename T>
    static Pair<T> eval(T x) {
        const W w = x;
        return {static_cast<T>(sinl(w)), static_cast<T>(cosl(w))};
    }
};
// Integral part first, fraction second; infinities split into themselves and a signed zero.
struct Modf : NoPole {
    template <typename T>
    static Pair<T> eval(T x) {
        T integral;
        const T fraction = std::modf(x, &integral);
        return {integral, fraction};
    }
};

// (scalea a + shifta) / (scaleb b + shiftb); a pole where the divisor is zero.
template <typename T>
struct LinearFrac {
    T scalea, shifta, scaleb, shiftb;
    T eval(T a, T b) const { return static_cast<T>((W(scalea) * a + shifta) / (W(scaleb) * b + shiftb)); }
    bool pole(T, T b) const { return W(scaleb) * b + shiftb == 0; }
};

#undef ZRV_VML_WIDE1
#undef ZRV_VML_EXACT1
#undef ZRV_VML_WIDE2
#undef ZRV_VML_EXACT2

}  // namespace real_kernels
}  // namespace zrv_vml
