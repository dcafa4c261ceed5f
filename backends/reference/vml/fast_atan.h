// Atan's and Atan2's SSE2 kernels. Double: q = |x| (Atan) or |y|/|x| (Atan2) falls in one of five
// intervals with breakpoints 7/16, 11/16, 19/16, 39/16 and centre c = 0, 1/2, 1, 3/2, infinity;
// u = (q - c)/(1 + c q) (-1/q for the last), exact but for one or two roundings, |u| <= 0.45, and
// atan(q) = atan(c) + u + u z P(z), z = u^2. atan(c) comes from a table row with the interval's
// formula (u = (a q - b)/(a + b q)) and atan(c) in two parts; Atan2 takes rows holding
// pi - atan(c) where x < 0 and subtracts the rest. HA: P of degree 10, the small parts summed
// before the large one (error below 1 ulp), and for Atan2 the rounding error of y/x (exact
// product) carried as atan's derivative times it; LA: degree 10, no tails; EP: degree 5
// (relative error below 2^-31). Float: HA runs double's EP kernel on the widened arguments; LA
// and EP stay in float with three intervals (c = 0, 1, infinity; breakpoints tan(pi/8) and
// tan(3pi/8), |u| <= tan(pi/8)) and P of degree 3 and 1. The coefficients are Chebyshev
// interpolants (tools/atan_coefficients.py).
#pragma once

#include <emmintrin.h>

#include <cfloat>
#include <cmath>

#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// Rows 0-4: x >= 0, {a, b, atan(c) hi, lo}; rows 5-9: x < 0, {a, b, pi - atan(c) hi, lo}.
struct AtanTable {
    alignas(16) double v[40];
};
inline AtanTable make_atan_table() {
    const long double pi = 3.14159265358979323846264338327950288L;
    const long double a[5] = {1, 1, 1, 1, 0}, b[5] = {0, 0.5L, 1, 1.5L, 1};
    const long double c[5] = {0, atanl(0.5L), pi / 4, atanl(1.5L), pi / 2};
    AtanTable t;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 5; ++i) {
            double *row = t.v + 4 * (5 * side + i);
            const long double w = side ? pi - c[i] : c[i];
            row[0] = static_cast<double>(a[i]);
            row[1] = static_cast<double>(b[i]);
            row[2] = static_cast<double>(w);
            row[3] = static_cast<double>(w - row[2]);
        }
    }
    return t;
}
inline const AtanTable kAtanTable = make_atan_table();

struct AtanFast {
    // 2^-1022 <= |x| <= DBL_MAX: zeros (whose sign the result keeps), subnormals, infinities
    // and NaN take the element path.
    static __m128d ordinary(__m128d x) {
        const __m128d ax = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmpge_pd(ax, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(ax, _mm_set1_pd(DBL_MAX)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 ax = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmpge_ps(ax, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(ax, _mm_set1_ps(FLT_MAX)));
    }

    // u z P(z) for each mode's degree.
    static __m128d series(Accuracy A, __m128d u) {
        const __m128d z = _mm_mul_pd(u, u);
        __m128d p;
        if (A == Accuracy::EP) {
            p = _mm_add_pd(_mm_set1_pd(-0.0847838604709508), _mm_mul_pd(z, _mm_set1_pd(0.047015444111000206)));
            p = _mm_add_pd(_mm_set1_pd(0.11049948527570179), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.1428288660363124), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(0.19999951537437125), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.3333333319736743), _mm_mul_pd(z, p));
        } else {
            p = _mm_add_pd(_mm_set1_pd(0.03703559303842902), _mm_mul_pd(z, _mm_set1_pd(-0.016704814424651895)));
            p = _mm_add_pd(_mm_set1_pd(-0.05002557856407482), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(0.058408359219636295), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.06662328172632342), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(0.07692013006716036), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.09090896516417693), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(0.11111110796421125), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.14285714281659015), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(0.1999999999997955), _mm_mul_pd(z, p));
            p = _mm_add_pd(_mm_set1_pd(-0.33333333333333315), _mm_mul_pd(z, p));
        }
        return _mm_mul_pd(_mm_mul_pd(u, z), p);
    }

    // atan(q) for q >= 0; with QUADRANTS (Atan2), pi - atan(q) in the lanes where NEGATIVE is
    // all ones, and TAIL (a small correction in the argument's scale, HA only) added to q.
    template <Accuracy A, bool quadrants>
    static __m128d core(__m128d q, __m128d negative, __m128d tail) {
        const __m128i count = _mm_add_epi64(
            _mm_add_epi64(_mm_castpd_si128(_mm_cmpge_pd(q, _mm_set1_pd(0.4375))),
                          _mm_castpd_si128(_mm_cmpge_pd(q, _mm_set1_pd(0.6875)))),
            _mm_add_epi64(_mm_castpd_si128(_mm_cmpge_pd(q, _mm_set1_pd(1.1875))),
                          _mm_castpd_si128(_mm_cmpge_pd(q, _mm_set1_pd(2.4375)))));
        // Minus the row: the masks are -1, and the negative side adds -5.
        const __m128i row =
            quadrants ? _mm_add_epi64(count, _mm_and_si128(_mm_castpd_si128(negative), _mm_set1_epi64x(-5))) : count;
        const int r0 = -_mm_cvtsi128_si32(row), r1 = -_mm_cvtsi128_si32(_mm_srli_si128(row, 8));
        const __m128d ab0 = _mm_load_pd(kAtanTable.v + 4 * r0), ab1 = _mm_load_pd(kAtanTable.v + 4 * r1);
        const __m128d c0 = _mm_load_pd(kAtanTable.v + 4 * r0 + 2), c1 = _mm_load_pd(kAtanTable.v + 4 * r1 + 2);
        const __m128d a = _mm_unpacklo_pd(ab0, ab1), b = _mm_unpackhi_pd(ab0, ab1);
        const __m128d hi = _mm_unpacklo_pd(c0, c1);
        const __m128d u = _mm_div_pd(_mm_sub_pd(_mm_mul_pd(a, q), b), _mm_add_pd(a, _mm_mul_pd(b, q)));
        __m128d t = series(A, u);
        if (A == Accuracy::HA) {
            const __m128d lo = _mm_unpackhi_pd(c0, c1);
            if (!quadrants) return _mm_add_pd(hi, _mm_add_pd(_mm_add_pd(lo, t), u));
            // The tail at u: d atan(u)/dq = 1/(1 + q^2), whatever the interval.
            const __m128d sign = _mm_and_pd(negative, _mm_set1_pd(-0.0));
            t = _mm_add_pd(t, _mm_div_pd(tail, _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(q, q))));
            return _mm_add_pd(hi, _mm_add_pd(_mm_add_pd(lo, _mm_xor_pd(t, sign)), _mm_xor_pd(u, sign)));
        }
        if (!quadrants) return _mm_add_pd(hi, _mm_add_pd(u, t));
        return _mm_add_pd(hi, _mm_xor_pd(_mm_add_pd(u, t), _mm_and_pd(negative, _mm_set1_pd(-0.0))));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        const __m128d sign = _mm_and_pd(x, _mm_set1_pd(-0.0));
        const __m128d r = core<A, false>(_mm_xor_pd(x, sign), _mm_setzero_pd(), _mm_setzero_pd());
        return _mm_or_pd(r, sign);
    }

    // Float: the three intervals; with QUADRANTS, pi - atan(q) where NEGATIVE is all ones.
    template <Accuracy A, bool quadrants>
    static __m128 core(__m128 q, __m128 negative) {
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 middle = _mm_cmpge_ps(q, _mm_set1_ps(0.414213562f));
        const __m128 large = _mm_cmpge_ps(q, _mm_set1_ps(2.41421356f));
        // u = q, (q - 1)/(q + 1) or -1/q.
        const __m128 num = _mm_or_ps(_mm_andnot_ps(large, _mm_sub_ps(q, _mm_and_ps(middle, one))),
                                     _mm_and_ps(large, _mm_set1_ps(-1.0f)));
        const __m128 den = _mm_or_ps(_mm_andnot_ps(large, _mm_add_ps(one, _mm_and_ps(middle, q))), _mm_and_ps(large, q));
        const __m128 u = _mm_div_ps(num, den);
        const __m128 z = _mm_mul_ps(u, u);
        __m128 p;
        if (A == Accuracy::LA) {
            p = _mm_add_ps(_mm_set1_ps(-0.140240697f), _mm_mul_ps(z, _mm_set1_ps(0.0852015339f)));
            p = _mm_add_ps(_mm_set1_ps(0.199912339f), _mm_mul_ps(z, p));
            p = _mm_add_ps(_mm_set1_ps(-0.333332865f), _mm_mul_ps(z, p));
        } else {
            p = _mm_add_ps(_mm_set1_ps(-0.332870013f), _mm_mul_ps(z, _mm_set1_ps(0.178041974f)));
        }
        const __m128 quarter = _mm_set1_ps(0.785398163f);  // pi/4, pi/2 = 2 (pi/4) exactly
        const __m128 offset = _mm_add_ps(_mm_and_ps(middle, quarter), _mm_and_ps(large, quarter));
        const __m128 r = _mm_add_ps(offset, _mm_add_ps(u, _mm_mul_ps(_mm_mul_ps(u, z), p)));
        if (!quadrants) return r;
        // pi - r: pi in two parts.
        const __m128 flipped =
            _mm_add_ps(_mm_sub_ps(_mm_set1_ps(3.14159274f), r), _mm_set1_ps(-8.74227766e-08f));
        return _mm_or_ps(_mm_andnot_ps(negative, r), _mm_and_ps(negative, flipped));
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) {
            return widened(x, [](__m128d v) { return eval<Accuracy::EP>(v); });
        }
        const __m128 sign = _mm_and_ps(x, _mm_set1_ps(-0.0f));
        return _mm_or_ps(core<A, false>(_mm_xor_ps(x, sign), _mm_setzero_ps()), sign);
    }
};

// Atan2(y, x) = sign(y) atan(|y|/|x|), or sign(y) (pi - atan(|y|/|x|)) where x < 0.
struct Atan2Fast {
    // Both |y| and |x| in [2^-480, 2^480] (2^-60 and 2^60 in float): the ratio and the exact
    // product of HA's correction stay normal. Zeros, infinities, NaN and the rest take the
    // element path.
    static __m128d ordinary(__m128d y, __m128d x) {
        const __m128d abs = _mm_set1_pd(-0.0), lo = _mm_set1_pd(0x1p-480), hi = _mm_set1_pd(0x1p480);
        const __m128d ay = _mm_andnot_pd(abs, y), ax = _mm_andnot_pd(abs, x);
        return _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(ay, lo), _mm_cmple_pd(ay, hi)),
                          _mm_and_pd(_mm_cmpge_pd(ax, lo), _mm_cmple_pd(ax, hi)));
    }
    static __m128 ordinary(__m128 y, __m128 x) {
        const __m128 abs = _mm_set1_ps(-0.0f), lo = _mm_set1_ps(0x1p-60f), hi = _mm_set1_ps(0x1p60f);
        const __m128 ay = _mm_andnot_ps(abs, y), ax = _mm_andnot_ps(abs, x);
        return _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(ay, lo), _mm_cmple_ps(ay, hi)),
                          _mm_and_ps(_mm_cmpge_ps(ax, lo), _mm_cmple_ps(ax, hi)));
    }

    // The high and low halves (26 and 27 bits) of x, so that their products are exact.
    static void split(__m128d x, __m128d &hi, __m128d &lo) {
        const __m128d c = _mm_mul_pd(x, _mm_set1_pd(134217729.0));
        hi = _mm_sub_pd(c, _mm_sub_pd(c, x));
        lo = _mm_sub_pd(x, hi);
    }

    template <Accuracy A>
    static __m128d eval(__m128d y, __m128d x) {
        const __m128d abs = _mm_set1_pd(-0.0);
        const __m128d ay = _mm_andnot_pd(abs, y), ax = _mm_andnot_pd(abs, x);
        const __m128d q = _mm_div_pd(ay, ax);
        const __m128d negative = _mm_castsi128_pd(_mm_srai_epi32(_mm_shuffle_epi32(_mm_castpd_si128(x), 0xf5), 31));
        __m128d tail = _mm_setzero_pd();
        if (A == Accuracy::HA) {
            // |y|/|x| - q = (|y| - q |x|)/|x|, with q |x| exact in two parts (Dekker's product).
            __m128d qh, ql, xh, xl;
            split(q, qh, ql);
            split(ax, xh, xl);
            const __m128d p = _mm_mul_pd(q, ax);
            const __m128d e = _mm_add_pd(
                _mm_add_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(qh, xh), p), _mm_mul_pd(qh, xl)), _mm_mul_pd(ql, xh)),
                _mm_mul_pd(ql, xl));
            tail = _mm_div_pd(_mm_sub_pd(_mm_sub_pd(ay, p), e), ax);
        }
        const __m128d r = AtanFast::core<A, true>(q, negative, tail);
        return _mm_or_pd(r, _mm_and_pd(y, abs));
    }

    template <Accuracy A>
    static __m128 eval(__m128 y, __m128 x) {
        if (A == Accuracy::HA) {
            const __m128d lo = eval<Accuracy::EP>(_mm_cvtps_pd(y), _mm_cvtps_pd(x));
            const __m128d hi = eval<Accuracy::EP>(_mm_cvtps_pd(_mm_movehl_ps(y, y)), _mm_cvtps_pd(_mm_movehl_ps(x, x)));
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        }
        const __m128 abs = _mm_set1_ps(-0.0f);
        const __m128 q = _mm_div_ps(_mm_andnot_ps(abs, y), _mm_andnot_ps(abs, x));
        const __m128 negative = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x), 31));
        return _mm_or_ps(AtanFast::core<A, true>(q, negative), _mm_and_ps(y, abs));
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Atan> {
    using type = fast::AtanFast;
};
template <>
struct FastKernel<real_kernels::Atan2> {
    using type = fast::Atan2Fast;
};

}  // namespace zrv_vml
