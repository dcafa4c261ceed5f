// The element functions of the complex vector functions: the C library's complex functions in
// long double (through the compiler's built-in names for them), rounded once to the element type. Poles as for the real
// kernels.
#pragma once

#include <cmath>

#include "zrv_vml.h"

namespace zrv_vml {
namespace complex_kernels {

using W = _Complex long double;
// Log10 divides the long double logarithm by this, scaling the real part and the argument alike
// (log10 z = ln z / ln 10), before the single rounding in narrow.
constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

// Widening float or double parts to long double is exact, so each kernel starts from the element's
// exact value.
inline W widen(VMLComplex8 z) {
    W w;
    __real__ w = z.re;
    __imag__ w = z.im;
    return w;
}
inline W widen(VMLComplex16 z) {
    W w;
    __real__ w = z.re;
    __imag__ w = z.im;
    return w;
}
// Declared only: the two specializations below round each part once to float or double.
template <typename T>
T narrow(W w);
template <>
inline VMLComplex8 narrow<VMLComplex8>(W w) {
    return {static_cast<float>(__real__ w), static_cast<float>(__imag__ w)};
}
template <>
inline VMLComplex16 narrow<VMLComplex16>(W w) {
    return {static_cast<double>(__real__ w), static_cast<double>(__imag__ w)};
}
// RealOf gives the part type of a complex element, the result type of Abs and Arg; ComplexOf maps
// a real type back for CIS.
template <typename T>
struct RealOf;
template <>
struct RealOf<VMLComplex8> {
    using type = float;
};
template <>
struct RealOf<VMLComplex16> {
    using type = double;
};
template <typename R>
struct ComplexOf;
template <>
struct ComplexOf<float> {
    using type = VMLComplex8;
};
template <>
struct ComplexOf<double> {
    using type = VMLComplex16;
};

// Comparisons are numeric, so -0 counts as zero and a NaN part makes the test false.
inline bool is_zero(W w) { return __real__ w == 0 && __imag__ w == 0; }

// Answers false for any number of arguments, so one base serves one- and two-argument kernels.
struct NoPole {
    template <typename... T>
    static bool pole(T...) {
        return false;
    }
};
// Both overloads test only the first argument; for Pow that is the base, whatever the exponent.
struct PoleAtZero {
    template <typename T>
    static bool pole(T x) {
        return is_zero(widen(x));
    }
    template <typename T>
    static bool pole(T x, T) {
        return is_zero(widen(x));
    }
};
// atanh is infinite at +-1, atan at +-i.
struct PoleAtUnitReal {
    template <typename T>
    static bool pole(T x) {
        // Exact comparisons: im of -0 passes, and a value one ulp from 1 is not a pole.
        return x.im == 0 && (x.re == 1 || x.re == -1);
    }
};
struct PoleAtUnitImaginary {
    template <typename T>
    static bool pole(T x) {
        return x.re == 0 && (x.im == 1 || x.im == -1);
    }
};
// Only the divisor is tested; a zero dividend over a nonzero divisor is no pole.
struct PoleAtZeroDivisor {
    template <typename T>
    static bool pole(T, T y) {
        return is_zero(widen(y));
    }
};

// x^y, with 0^y taken as 0 when Re y > 0 and as 1 when y = 0 (the logarithm has no value there).
inline W power(W x, W y) {
    // cpowl would take the logarithm of zero. Traced: y = 2+3i gives 0, y = 0 gives 1, and y = -1,
    // y = i or a NaN real part gives +inf, each with imaginary part 0.
    if (is_zero(x)) {
        W r;
        __imag__ r = 0;
        if (is_zero(y))
            __real__ r = 1;
        else if (__real__ y > 0)
            __real__ r = 0;
        else
            __real__ r = __builtin_infl();
        return r;
    }
    return __builtin_cpowl(x, y);
}

// expr is written in terms of w, the widened argument (wa and wb in the two-argument form), is
// evaluated in long double and narrowed once to T.
#define ZRV_VML_COMPLEX1(name, expr, pole_base) \
    struct name : pole_base {                   \
        template <typename T>                   \
        static T eval(T x) {                    \
            const W w = widen(x);               \
            return narrow<T>(expr);             \
        }                                       \
    };
#define ZRV_VML_COMPLEX2(name, expr, pole_base)   \
    struct name : pole_base {                     \
        template <typename T>                     \
        static T eval(T x, T y) {                 \
            const W wa = widen(x), wb = widen(y); \
            return narrow<T>(expr);               \
        }                                         \
    };

// Only Ln, Log10, Atan and Atanh among these report a pole; the others take every finite or
// infinite argument as it comes.
ZRV_VML_COMPLEX1(Sqrt, __builtin_csqrtl(w), NoPole)
ZRV_VML_COMPLEX1(Exp, __builtin_cexpl(w), NoPole)
ZRV_VML_COMPLEX1(Ln, __builtin_clogl(w), PoleAtZero)
ZRV_VML_COMPLEX1(Log10, __builtin_clogl(w) / kLn10, PoleAtZero)
ZRV_VML_COMPLEX1(Cos, __builtin_ccosl(w), NoPole)
ZRV_VML_COMPLEX1(Sin, __builtin_csinl(w), NoPole)
ZRV_VML_COMPLEX1(Tan, __builtin_ctanl(w), NoPole)
ZRV_VML_COMPLEX1(Acos, __builtin_cacosl(w), NoPole)
ZRV_VML_COMPLEX1(Acosh, __builtin_cacoshl(w), NoPole)
ZRV_VML_COMPLEX1(Asin, __builtin_casinl(w), NoPole)
ZRV_VML_COMPLEX1(Asinh, __builtin_casinhl(w), NoPole)
ZRV_VML_COMPLEX1(Atan, __builtin_catanl(w), PoleAtUnitImaginary)
ZRV_VML_COMPLEX1(Atanh, __builtin_catanhl(w), PoleAtUnitReal)
ZRV_VML_COMPLEX1(Cosh, __builtin_ccoshl(w), NoPole)
ZRV_VML_COMPLEX1(Sinh, __builtin_csinhl(w), NoPole)
ZRV_VML_COMPLEX1(Tanh, __builtin_ctanhl(w), NoPole)
ZRV_VML_COMPLEX1(Conj, __builtin_conjl(w), NoPole)

// Real results of complex arguments.
struct Abs : NoPole {
    template <typename T>
    static typename RealOf<T>::type eval(T x) {
        // The modulus is taken in long double and cast to float or double, one rounding.
        return static_cast<typename RealOf<T>::type>(__builtin_cabsl(widen(x)));
    }
};
struct Arg : NoPole {
    template <typename T>
    static typename RealOf<T>::type eval(T x) {
        return static_cast<typename RealOf<T>::type>(__builtin_cargl(widen(x)));
    }
};
// cos x + i sin x of a real x.
struct CIS : NoPole {
    // R is float or double, and ComplexOf picks the matching complex element for the result.
    template <typename R>
    static typename ComplexOf<R>::type eval(R x) {
        const long double w = x;
        // cosl and sinl of the widened argument, each rounded once to R.
        return {static_cast<R>(cosl(w)), static_cast<R>(sinl(w))};
    }
};

// Sums and differences round correctly in the element type.
struct Add : NoPole {
    template <typename T>
    static T eval(T x, T y) {
        // No widening: each part is one IEEE addition in the element type.
        return {x.re + y.re, x.im + y.im};
    }
};
struct Sub : NoPole {
    template <typename T>
    static T eval(T x, T y) {
        return {x.re - y.re, x.im - y.im};
    }
};
// MulByConj gives x times the conjugate of y; Pow flags any zero base as a pole even though power
// returns a value there.
ZRV_VML_COMPLEX2(Mul, wa *wb, NoPole)
ZRV_VML_COMPLEX2(MulByConj, wa *__builtin_conjl(wb), NoPole)
ZRV_VML_COMPLEX2(Div, wa / wb, PoleAtZeroDivisor)
ZRV_VML_COMPLEX2(Pow, power(wa, wb), PoleAtZero)

#undef ZRV_VML_COMPLEX1
#undef ZRV_VML_COMPLEX2

}  // namespace complex_kernels
}  // namespace zrv_vml
