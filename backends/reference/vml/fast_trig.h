// Sin, Cos, Tan and SinCos's SSE2 kernels. x = k pi/2 + r, |r| <= pi/4 (a little more where
// k's rounding errs), with pi/2 in parts (Cody-Waite); then sin r = r + r^3 S(r^2) and
// cos r = 1 - r^2/2 + r^4 C(r^2), the quadrant k mod 4 choosing and negating them, and
// tan = sin/cos or -cos/sin. S and C are weighted minimax polynomials (tools/trig_coefficients.py).
//
// Double, |x| <= 2^20 (|k| < 2^20): pi/2 = C1 + C2 + C3, C1 of 33 bits down to 2^-32 and C2
// down to 2^-53, so that k C1 and k C2 are exact and so are x - k C1 and then - k C2 (all
// multiples of 2^-53 below 1); C3 is one double in EP, and two parts in LA and HA (33 bits,
// k times it exact, and the rest), pi/2 to 2^-142. The smallest |r| over the range is 2^-60.5
// (x = 0x1.6c6cbc45dc8dep+5), far above the reduction's error. HA keeps r as hi + lo (a
// two-sum), S and C of degree 5, adds lo's terms and 1 - r^2/2's rounding error (below
// 0.8 ulp); Tan HA divides with the quotient's residual from an exact product (Dekker). LA: r
// in one double, S of degree 5 and C of 4; EP: degree 2 and 2 (relative error below 2^-27).
//
// Float, |x| <= 2^15 (|k| < 2^15): LA and EP in float, four lanes, pi/2 in five parts of which
// k times the first four is exact (three of them cover pi/2 down to 2^-24, as in double); S
// and C of degree 2 and 2 (LA), 1 and 0 (EP). HA runs double's EP kernel on the widened
// arguments. Zero, subnormals, larger arguments, infinities and NaN take the element path,
// which keeps the sign of zero and reports the infinities.
#pragma once

#include <emmintrin.h>

#include <cfloat>

#include "vml_fast_loop.h"
#include "vml_fast_pair_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

struct TrigFast {
    static __m128d ordinary(__m128d x) {
        const __m128d ax = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmple_pd(ax, _mm_set1_pd(0x1p20)), _mm_cmpge_pd(ax, _mm_set1_pd(DBL_MIN)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 ax = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmple_ps(ax, _mm_set1_ps(0x1p15f)), _mm_cmpge_ps(ax, _mm_set1_ps(FLT_MIN)));
    }

    // sin r and cos r, each a head and a tail (the tails zero but in HA), and k's integer bits.
    struct Double {
        __m128d sin_head, sin_tail, cos_head, cos_tail;
        __m128i k;
    };
    struct Float {
        __m128 sin, cos;
        __m128i k;
    };

    template <Accuracy A>
    static Double sin_cos(__m128d x) {
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d ks = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(0x1.45f306dc9c883p-1)), shift);
        const __m128d kd = _mm_sub_pd(ks, shift);
        __m128d a = _mm_sub_pd(x, _mm_mul_pd(kd, _mm_set1_pd(0x1.921fb544p+0)));
        a = _mm_sub_pd(a, _mm_mul_pd(kd, _mm_set1_pd(0x1.0b462p-34)));
        __m128d hi, lo = _mm_setzero_pd();
        if (A == Accuracy::EP) {
            hi = _mm_sub_pd(a, _mm_mul_pd(kd, _mm_set1_pd(-0x1.cb3b399d747f2p-55)));
        } else {
            const __m128d p = _mm_mul_pd(kd, _mm_set1_pd(-0x1.cb3b399dp-55));
            const __m128d tail = _mm_mul_pd(kd, _mm_set1_pd(-0x1.d1fc8f8cbb5bfp-89));
            hi = _mm_sub_pd(a, p);
            if (A == Accuracy::LA) {
                hi = _mm_sub_pd(hi, tail);
            } else {
                const __m128d back = _mm_sub_pd(hi, a);
                lo = _mm_sub_pd(_mm_sub_pd(_mm_sub_pd(a, _mm_sub_pd(hi, back)), _mm_add_pd(p, back)), tail);
            }
        }
        const __m128d z = _mm_mul_pd(hi, hi), v = _mm_mul_pd(z, hi), hz = _mm_mul_pd(z, _mm_set1_pd(0.5));
        const auto c = [](double value) { return _mm_set1_pd(value); };
        __m128d S, C;
        if (A == Accuracy::EP) {
            S = _mm_add_pd(c(0.008332160756037885), _mm_mul_pd(z, c(-0.00019515282389550844)));
            S = _mm_add_pd(c(-0.16666654609457782), _mm_mul_pd(z, S));
            C = _mm_add_pd(c(-0.0013887316246334236), _mm_mul_pd(z, c(2.4433156123802927e-05)));
            C = _mm_add_pd(c(0.041666645682814335), _mm_mul_pd(z, C));
        } else {
            S = _mm_add_pd(c(-2.505074775634131e-08), _mm_mul_pd(z, c(1.589622976691401e-10)));
            S = _mm_add_pd(c(2.7557313621345586e-06), _mm_mul_pd(z, S));
            S = _mm_add_pd(c(-0.00019841269829589428), _mm_mul_pd(z, S));
            S = _mm_add_pd(c(0.008333333333322118), _mm_mul_pd(z, S));
            S = _mm_add_pd(c(-0.1666666666666663), _mm_mul_pd(z, S));
            if (A == Accuracy::LA) {
                C = _mm_add_pd(c(-2.7555523103475617e-07), _mm_mul_pd(z, c(2.0645118475900264e-09)));
                C = _mm_add_pd(c(2.4801580707284032e-05), _mm_mul_pd(z, C));
                C = _mm_add_pd(c(-0.0013888888877611706), _mm_mul_pd(z, C));
                C = _mm_add_pd(c(0.04166666666659654), _mm_mul_pd(z, C));
            } else {
                C = _mm_add_pd(c(2.087570083679862e-09), _mm_mul_pd(z, c(-1.1358536246969155e-11)));
                C = _mm_add_pd(c(-2.7557314179259603e-07), _mm_mul_pd(z, C));
                C = _mm_add_pd(c(2.480158728885158e-05), _mm_mul_pd(z, C));
                C = _mm_add_pd(c(-0.0013888888888873056), _mm_mul_pd(z, C));
                C = _mm_add_pd(c(0.041666666666666595), _mm_mul_pd(z, C));
            }
        }
        Double d;
        d.k = _mm_castpd_si128(ks);
        const __m128d one = c(1.0), w = _mm_sub_pd(one, hz), z2c = _mm_mul_pd(_mm_mul_pd(z, z), C);
        d.sin_head = hi;
        d.cos_head = w;
        if (A != Accuracy::HA) {
            d.sin_tail = _mm_mul_pd(v, S);
            d.cos_tail = z2c;
            return d;
        }
        // sin(hi + lo) = sin hi + lo (1 - hi^2/2), cos(hi + lo) = cos hi - lo hi; 1 - hz's
        // rounding error, (1 - w) - hz, is exact.
        d.sin_tail = _mm_add_pd(_mm_mul_pd(v, S), _mm_sub_pd(lo, _mm_mul_pd(lo, hz)));
        d.cos_tail = _mm_add_pd(_mm_sub_pd(_mm_sub_pd(one, w), hz), _mm_sub_pd(z2c, _mm_mul_pd(hi, lo)));
        return d;
    }

    template <Accuracy A>
    static Float sin_cos(__m128 x) {
        const __m128 shift = _mm_set1_ps(0x1.8p23f);
        const __m128 ks = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(0x1.45f306p-1f)), shift);
        const __m128 kf = _mm_sub_ps(ks, shift);
        __m128 r = _mm_sub_ps(x, _mm_mul_ps(kf, _mm_set1_ps(0x1.92p+0f)));
        r = _mm_sub_ps(r, _mm_mul_ps(kf, _mm_set1_ps(0x1.f8p-12f)));
        r = _mm_sub_ps(r, _mm_mul_ps(kf, _mm_set1_ps(0x1.a8p-19f)));
        r = _mm_sub_ps(r, _mm_mul_ps(kf, _mm_set1_ps(0x1.11p-26f)));
        r = _mm_sub_ps(r, _mm_mul_ps(kf, _mm_set1_ps(0x1.68c234p-39f)));
        const __m128 z = _mm_mul_ps(r, r), v = _mm_mul_ps(z, r);
        const auto c = [](float value) { return _mm_set1_ps(value); };
        __m128 S, C;
        if (A == Accuracy::EP) {
            S = _mm_add_ps(c(-0.166633904f), _mm_mul_ps(z, c(0.00816328150f)));
            C = c(0.0408993035f);
        } else {
            S = _mm_add_ps(c(0.00833216076f), _mm_mul_ps(z, c(-0.000195152824f)));
            S = _mm_add_ps(c(-0.166666546f), _mm_mul_ps(z, S));
            C = _mm_add_ps(c(-0.00138873162f), _mm_mul_ps(z, c(2.44331561e-05f)));
            C = _mm_add_ps(c(0.0416666457f), _mm_mul_ps(z, C));
        }
        Float f;
        f.k = _mm_castps_si128(ks);
        f.sin = _mm_add_ps(r, _mm_mul_ps(v, S));
        f.cos = _mm_add_ps(_mm_sub_ps(c(1.0f), _mm_mul_ps(z, c(0.5f))), _mm_mul_ps(_mm_mul_ps(z, z), C));
        return f;
    }

    // All-ones lanes where k is odd; the sign bit where k (plus ADD) has bit 1 set.
    static __m128d odd(__m128d, __m128i k) {
        return _mm_castsi128_pd(_mm_sub_epi64(_mm_setzero_si128(), _mm_and_si128(k, _mm_set1_epi64x(1))));
    }
    static __m128 odd(__m128, __m128i k) {
        return _mm_castsi128_ps(_mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(k, _mm_set1_epi32(1))));
    }
    static __m128d negated(__m128d, __m128i k) { return _mm_castsi128_pd(_mm_slli_epi64(_mm_srli_epi64(k, 1), 63)); }
    static __m128 negated(__m128, __m128i k) { return _mm_castsi128_ps(_mm_slli_epi32(_mm_srli_epi32(k, 1), 31)); }
    static __m128i plus_one(__m128d, __m128i k) { return _mm_add_epi64(k, _mm_set1_epi64x(1)); }
    static __m128i plus_one(__m128, __m128i k) { return _mm_add_epi32(k, _mm_set1_epi32(1)); }

    // sin x and cos x from sin r and cos r: swapped where k is odd, negated by the quadrant.
    template <Accuracy A>
    static void both(__m128d x, __m128d &s, __m128d &c) {
        const Double d = sin_cos<A>(x);
        const __m128d sr = _mm_add_pd(d.sin_head, d.sin_tail), cr = _mm_add_pd(d.cos_head, d.cos_tail);
        swap(x, d.k, sr, cr, s, c);
    }
    template <Accuracy A>
    static void both(__m128 x, __m128 &s, __m128 &c) {
        if (A == Accuracy::HA) {
            __m128d s0, c0, s1, c1;
            both<Accuracy::EP>(_mm_cvtps_pd(x), s0, c0);
            both<Accuracy::EP>(_mm_cvtps_pd(_mm_movehl_ps(x, x)), s1, c1);
            s = _mm_movelh_ps(_mm_cvtpd_ps(s0), _mm_cvtpd_ps(s1));
            c = _mm_movelh_ps(_mm_cvtpd_ps(c0), _mm_cvtpd_ps(c1));
            return;
        }
        const Float f = sin_cos<A>(x);
        swap(x, f.k, f.sin, f.cos, s, c);
    }
    static void swap(__m128d x, __m128i k, __m128d sr, __m128d cr, __m128d &s, __m128d &c) {
        const __m128d flip = _mm_and_pd(odd(x, k), _mm_xor_pd(sr, cr));
        s = _mm_xor_pd(_mm_xor_pd(sr, flip), negated(x, k));
        c = _mm_xor_pd(_mm_xor_pd(cr, flip), negated(x, plus_one(x, k)));
    }
    static void swap(__m128 x, __m128i k, __m128 sr, __m128 cr, __m128 &s, __m128 &c) {
        const __m128 flip = _mm_and_ps(odd(x, k), _mm_xor_ps(sr, cr));
        s = _mm_xor_ps(_mm_xor_ps(sr, flip), negated(x, k));
        c = _mm_xor_ps(_mm_xor_ps(cr, flip), negated(x, plus_one(x, k)));
    }

    // tan x = n/d: sin r / cos r where k is even, -cos r / sin r where it is odd.
    template <Accuracy A>
    static __m128d tan(__m128d x) {
        const Double d = sin_cos<A>(x);
        const __m128d m = odd(x, d.k), sign = _mm_and_pd(m, _mm_set1_pd(-0.0));
        if (A != Accuracy::HA) {
            const __m128d sr = _mm_add_pd(d.sin_head, d.sin_tail), cr = _mm_add_pd(d.cos_head, d.cos_tail);
            const __m128d flip = _mm_and_pd(m, _mm_xor_pd(sr, cr));
            return _mm_xor_pd(_mm_div_pd(_mm_xor_pd(sr, flip), _mm_xor_pd(cr, flip)), sign);
        }
        // sin r and cos r as rounded sums and their errors (fast two-sums: the heads are larger).
        const __m128d sh = _mm_add_pd(d.sin_head, d.sin_tail), ch = _mm_add_pd(d.cos_head, d.cos_tail);
        const __m128d st = _mm_add_pd(_mm_sub_pd(d.sin_head, sh), d.sin_tail);
        const __m128d ct = _mm_add_pd(_mm_sub_pd(d.cos_head, ch), d.cos_tail);
        const __m128d flip_head = _mm_and_pd(m, _mm_xor_pd(sh, ch)), flip_tail = _mm_and_pd(m, _mm_xor_pd(st, ct));
        const __m128d nh = _mm_xor_pd(sh, flip_head), dh = _mm_xor_pd(ch, flip_head);
        const __m128d nt = _mm_xor_pd(st, flip_tail), dt = _mm_xor_pd(ct, flip_tail);
        // y0 = nh/dh and its residual nh - y0 dh, exactly: the 26-bit heads' products are exact.
        const __m128d y0 = _mm_div_pd(nh, dh);
        const __m128d mask = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(0xfffffffff8000000ull)));
        const __m128d y1 = _mm_and_pd(y0, mask), y2 = _mm_sub_pd(y0, y1);
        const __m128d d1 = _mm_and_pd(dh, mask), d2 = _mm_sub_pd(dh, d1);
        __m128d rho = _mm_sub_pd(nh, _mm_mul_pd(y1, d1));
        rho = _mm_sub_pd(rho, _mm_mul_pd(y1, d2));
        rho = _mm_sub_pd(rho, _mm_mul_pd(y2, d1));
        rho = _mm_sub_pd(rho, _mm_mul_pd(y2, d2));
        const __m128d correction = _mm_div_pd(_mm_sub_pd(_mm_add_pd(rho, nt), _mm_mul_pd(y0, dt)), dh);
        return _mm_xor_pd(_mm_add_pd(y0, correction), sign);
    }
    template <Accuracy A>
    static __m128 tan(__m128 x) {
        if (A == Accuracy::HA) {
            const __m128d lo = tan<Accuracy::EP>(_mm_cvtps_pd(x));
            const __m128d hi = tan<Accuracy::EP>(_mm_cvtps_pd(_mm_movehl_ps(x, x)));
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        }
        const Float f = sin_cos<A>(x);
        const __m128 m = odd(x, f.k), flip = _mm_and_ps(m, _mm_xor_ps(f.sin, f.cos));
        const __m128 q = _mm_div_ps(_mm_xor_ps(f.sin, flip), _mm_xor_ps(f.cos, flip));
        return _mm_xor_ps(q, _mm_and_ps(m, _mm_set1_ps(-0.0f)));
    }
};

struct SinFast : TrigFast {
    template <Accuracy A, typename V>
    static V eval(V x) {
        V s, c;
        both<A>(x, s, c);
        return s;
    }
};
struct CosFast : TrigFast {
    template <Accuracy A, typename V>
    static V eval(V x) {
        V s, c;
        both<A>(x, s, c);
        return c;
    }
};
struct TanFast : TrigFast {
    template <Accuracy A, typename V>
    static V eval(V x) {
        return tan<A>(x);
    }
};
struct SinCosFast : TrigFast {
    template <Accuracy A, typename V>
    static void eval(V x, V &s, V &c) {
        both<A>(x, s, c);
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Sin> {
    using type = fast::SinFast;
};
template <>
struct FastKernel<real_kernels::Cos> {
    using type = fast::CosFast;
};
template <>
struct FastKernel<real_kernels::Tan> {
    using type = fast::TanFast;
};
template <>
struct FastPairKernel<real_kernels::SinCos> {
    using type = fast::SinCosFast;
};

}  // namespace zrv_vml
