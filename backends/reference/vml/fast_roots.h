// SSE2 kernels of Sqrt, InvSqrt, Cbrt and InvCbrt.
//
// Sqrt: _mm_sqrt_pd/_mm_sqrt_ps round correctly and are one instruction, cheaper than any
// reciprocal-square-root estimate with Newton steps: every mode uses them, so the modes give the
// same results.
//
// InvSqrt: LA and EP take 1/sqrt(x) in the element type (two instructions; below 1.5 ulp), which
// no estimate-and-Newton form undercuts, so EP is LA. Double HA corrects it: with s = sqrt(x)
// and y = 1/s both rounded, e = x - s^2 and d = 1 - s y are exact by splitting s and y into
// halves, and 1/sqrt(x) = y + y (d - e y^2/2) to far below an ulp. Float HA runs double's LA on
// the widened arguments.
//
// Cbrt: the high word of |x| divided by 3 plus a constant is a cube root within 3.2%; one
// Halley step y (y^3 + 2x) / (2y^3 + x) brings it within 2^-15. EP then takes one Newton step
// (2^-30). LA takes d = (x - y^3)/y^3 and cbrt(x) = y (1 + d)^(1/3) with three terms of the
// series (rounding of y^3 costs about 1/3 ulp); HA first cuts y to 17 bits, so that y^3 and
// x - y^3 are exact (error below 0.6 ulp). InvCbrt: w = 1/y and (1 + d)^(-1/3)'s series, HA
// with w's rounding error 1 - y w exact (w split in halves). Float: EP is the start and Halley
// step in float, LA adds the Newton step; HA runs double's EP kernel on the widened arguments.
#pragma once

#include <emmintrin.h>

#include <cfloat>

#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// Lanes with x in [lo, DBL_MAX] (or FLT_MAX): NaN fails both comparisons.
inline __m128d between(__m128d x, double lo) {
    return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(lo)), _mm_cmple_pd(x, _mm_set1_pd(DBL_MAX)));
}
inline __m128 between(__m128 x, float lo) {
    return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(lo)), _mm_cmple_ps(x, _mm_set1_ps(FLT_MAX)));
}

// The high and low halves of x (26 and 27 bits), whose products with other halves are exact.
inline void split(__m128d x, __m128d &hi, __m128d &lo) {
    const __m128d t = _mm_mul_pd(x, _mm_set1_pd(134217729.0));  // 2^27 + 1
    hi = _mm_sub_pd(t, _mm_sub_pd(t, x));
    lo = _mm_sub_pd(x, hi);
}

struct SqrtFast {
    // Zeros (sqrt(-0) = -0), subnormals and positive normals; negatives, infinity and NaN take
    // the element path, which reports the domain errors. These are the lanes with a finite
    // result, which the loop checks for two blocks at once.
    static constexpr bool result_checked = true;
    static __m128d ordinary(__m128d x) { return between(x, 0.0); }
    static __m128 ordinary(__m128 x) { return between(x, 0.0f); }

    template <Accuracy>
    static __m128d eval(__m128d x) {
        return _mm_sqrt_pd(x);
    }
    template <Accuracy>
    static __m128 eval(__m128 x) {
        return _mm_sqrt_ps(x);
    }
};

struct InvSqrtFast {
    // Positive normal numbers; zeros (poles), subnormals and the rest take the element path.
    // Double: from 2^-960 to 2^1020, so that HA's e (about 2^-53 x) stays normal and s's halves
    // squared stay finite; the ends take the element path.
    static __m128d ordinary(__m128d x) {
        return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(0x1p-960)), _mm_cmple_pd(x, _mm_set1_pd(0x1p1020)));
    }
    static __m128 ordinary(__m128 x) { return between(x, FLT_MIN); }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d s = _mm_sqrt_pd(x), y = _mm_div_pd(one, s);
        if (A != Accuracy::HA) return y;
        __m128d sh, sl, yh, yl;
        split(s, sh, sl);
        split(y, yh, yl);
        const __m128d e = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(x, _mm_mul_pd(sh, sh)), _mm_mul_pd(_mm_add_pd(sh, sh), sl)),
                                     _mm_mul_pd(sl, sl));
        __m128d d = _mm_sub_pd(_mm_sub_pd(one, _mm_mul_pd(sh, yh)), _mm_mul_pd(sh, yl));
        d = _mm_sub_pd(_mm_sub_pd(d, _mm_mul_pd(sl, yh)), _mm_mul_pd(sl, yl));
        const __m128d half_e_y2 = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(0.5), e), _mm_mul_pd(y, y));
        return _mm_add_pd(y, _mm_mul_pd(y, _mm_sub_pd(d, half_e_y2)));
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::LA>(w); });
        return _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(x));
    }
};

// Cube roots of positive normal numbers: the start and Halley step shared by the kernels.
inline __m128d cbrt_start(__m128d ax) {
    const __m128i high = _mm_shuffle_epi32(_mm_castpd_si128(ax), _MM_SHUFFLE(3, 1, 3, 1));
    const __m128d third = _mm_mul_pd(_mm_cvtepi32_pd(high), _mm_set1_pd(1.0 / 3));
    const __m128i start = _mm_add_epi32(_mm_cvttpd_epi32(third), _mm_set1_epi32(0x2a9f7600));
    const __m128d y = _mm_castsi128_pd(_mm_unpacklo_epi32(_mm_setzero_si128(), start));
    const __m128d y3 = _mm_mul_pd(_mm_mul_pd(y, y), y), s = _mm_add_pd(y3, ax);
    return _mm_mul_pd(y, _mm_div_pd(_mm_add_pd(s, ax), _mm_add_pd(s, y3)));  // no product below DBL_MIN
}
inline __m128 cbrt_start(__m128 ax) {
    const __m128 third = _mm_mul_ps(_mm_cvtepi32_ps(_mm_castps_si128(ax)), _mm_set1_ps(1.0f / 3));
    const __m128 y = _mm_castsi128_ps(_mm_add_epi32(_mm_cvttps_epi32(third), _mm_set1_epi32(0x2a510680)));
    const __m128 y3 = _mm_mul_ps(_mm_mul_ps(y, y), y), s = _mm_add_ps(y3, ax);
    return _mm_mul_ps(y, _mm_div_ps(_mm_add_ps(s, ax), _mm_add_ps(s, y3)));
}
// One Newton step y - (y^3 - x) / (3 y^2).
inline __m128d cbrt_newton(__m128d y, __m128d ax) {
    const __m128d y2 = _mm_mul_pd(y, y);
    return _mm_sub_pd(y, _mm_div_pd(_mm_sub_pd(_mm_mul_pd(y2, y), ax), _mm_mul_pd(y2, _mm_set1_pd(3.0))));
}
inline __m128 cbrt_newton(__m128 y, __m128 ax) {
    const __m128 y2 = _mm_mul_ps(y, y);
    return _mm_sub_ps(y, _mm_div_ps(_mm_sub_ps(_mm_mul_ps(y2, y), ax), _mm_mul_ps(y2, _mm_set1_ps(3.0f))));
}
// d = (x - y^3) / y^3 after the Halley step, HA first cutting y to 17 bits (y^3 exact).
template <Accuracy A>
inline __m128d cbrt_residual(__m128d ax, __m128d &y) {
    y = cbrt_start(ax);
    if (A == Accuracy::HA) y = _mm_and_pd(y, _mm_castsi128_pd(_mm_set1_epi64x(-(1LL << 36))));
    const __m128d y3 = _mm_mul_pd(_mm_mul_pd(y, y), y);
    return _mm_div_pd(_mm_sub_pd(ax, y3), y3);
}

// The sign of x, and |x|.
template <typename V>
inline V sign_of(V x, V &ax);
template <>
inline __m128d sign_of(__m128d x, __m128d &ax) {
    const __m128d sign = _mm_and_pd(x, _mm_set1_pd(-0.0));
    ax = _mm_xor_pd(x, sign);
    return sign;
}
template <>
inline __m128 sign_of(__m128 x, __m128 &ax) {
    const __m128 sign = _mm_and_ps(x, _mm_set1_ps(-0.0f));
    ax = _mm_xor_ps(x, sign);
    return sign;
}

struct CbrtFast {
    // Normal numbers of either sign up to 2^1020 (float 2^124), so that the start's cube stays
    // finite; zeros, subnormals, the largest numbers, infinities and NaN take the element path.
    static __m128d ordinary(__m128d x) {
        const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmpge_pd(a, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(a, _mm_set1_pd(0x1p1020)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmpge_ps(a, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(a, _mm_set1_ps(0x1p124f)));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        __m128d ax;
        const __m128d sign = sign_of(x, ax);
        if (A == Accuracy::EP) return _mm_or_pd(cbrt_newton(cbrt_start(ax), ax), sign);
        __m128d y;
        const __m128d d = cbrt_residual<A>(ax, y);
        // (1 + d)^(1/3) - 1 = d/3 - d^2/9 + 5d^3/81 - ..., |d| < 2^-13
        __m128d c = _mm_sub_pd(_mm_set1_pd(1.0 / 9), _mm_mul_pd(d, _mm_set1_pd(5.0 / 81)));
        c = _mm_mul_pd(d, _mm_sub_pd(_mm_set1_pd(1.0 / 3), _mm_mul_pd(d, c)));
        return _mm_or_pd(_mm_add_pd(y, _mm_mul_pd(y, c)), sign);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::EP>(w); });
        __m128 ax;
        const __m128 sign = sign_of(x, ax);
        __m128 y = cbrt_start(ax);
        if (A == Accuracy::LA) y = cbrt_newton(y, ax);
        return _mm_or_ps(y, sign);
    }
};

struct InvCbrtFast {
    static __m128d ordinary(__m128d x) { return CbrtFast::ordinary(x); }
    static __m128 ordinary(__m128 x) { return CbrtFast::ordinary(x); }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        __m128d ax;
        const __m128d sign = sign_of(x, ax);
        const __m128d one = _mm_set1_pd(1.0);
        if (A == Accuracy::EP) return _mm_or_pd(_mm_div_pd(one, cbrt_newton(cbrt_start(ax), ax)), sign);
        __m128d y;
        const __m128d d = cbrt_residual<A>(ax, y);
        const __m128d w = _mm_div_pd(one, y);
        // (1 + d)^(-1/3) - 1 = -d/3 + 2d^2/9 - 14d^3/81 + ...
        __m128d c = _mm_sub_pd(_mm_set1_pd(2.0 / 9), _mm_mul_pd(d, _mm_set1_pd(14.0 / 81)));
        c = _mm_mul_pd(d, _mm_sub_pd(_mm_mul_pd(d, c), _mm_set1_pd(1.0 / 3)));
        if (A == Accuracy::HA) {
            // 1/y = w (1 + e) with e = 1 - y w, exact: y has 17 bits, w's halves 26 and 27.
            __m128d wh, wl;
            split(w, wh, wl);
            const __m128d e = _mm_sub_pd(_mm_sub_pd(one, _mm_mul_pd(y, wh)), _mm_mul_pd(y, wl));
            c = _mm_add_pd(c, e);
        }
        return _mm_or_pd(_mm_add_pd(w, _mm_mul_pd(w, c)), sign);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::EP>(w); });
        __m128 ax;
        const __m128 sign = sign_of(x, ax);
        __m128 y = cbrt_start(ax);
        if (A == Accuracy::LA) y = cbrt_newton(y, ax);
        return _mm_or_ps(_mm_div_ps(_mm_set1_ps(1.0f), y), sign);
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Sqrt> {
    using type = fast::SqrtFast;
};
template <>
struct FastKernel<real_kernels::InvSqrt> {
    using type = fast::InvSqrtFast;
};
template <>
struct FastKernel<real_kernels::Cbrt> {
    using type = fast::CbrtFast;
};
template <>
struct FastKernel<real_kernels::InvCbrt> {
    using type = fast::InvCbrtFast;
};

}  // namespace zrv_vml
