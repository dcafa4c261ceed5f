// SSE2 kernels of Sinh, Cosh and Tanh, from e^|x| and e^-|x| with Exp's reduction.
//
// Double: |x| = n ln2/128 + r, |r| <= ln2/256, e^(+-|x|) = T+- (1 + c(r) +- s(r)) with
// T+- = 2^(+-n/128) from Exp's table (the exponent of -n apart) and c = cosh r - 1, s = sinh r.
// Then 2 sinh|x| = D (1 + c) + S s and 2 cosh x = S (1 + c) + D s with D = T+ - T-,
// S = T+ + T-. HA keeps r's low-order term, the table's tails and the rounding errors of D, S and of
// D + 2r (two-sums; S s is 2s plus (S - 2) s, the latter exact where it matters), so that one
// rounding remains (Sinh, Cosh below 0.51 ulp); Tanh HA divides those unrounded sums with the
// remainder's correction (Dekker's product; below 0.75 ulp). LA drops the two-sums and Cosh's
// tails; EP also Sinh's and takes c and s of lower degree. Tanh LA and EP are u/(u + 2) with
// u = e^2|x| - 1 from Expm1's kernel of the mode (LA below 2 ulp), x itself below 2^-27.
// Float: HA runs double's EP kernel on the widened arguments; LA and EP stay in float, four
// lanes, with n = round(|x|/ln2), T+- = 2^(+-n) and c, s of higher degree.
// Sinh and Tanh give x's sign to the result of |x|. Tanh takes |x| at most 20 (double) or 10
// (float), where it rounds to 1: e^-|x| is below half an ulp of e^|x|, so D = S (and in Tanh
// LA and EP, u + 2 rounds to u).
#pragma once

#include <emmintrin.h>

#include <cfloat>

#include "fast_exp.h"
#include "fast_roots.h"
#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// e^a and e^-a for 0 <= a <= 708 in the terms the kernels combine.
struct ExpPair {
    __m128d tp, tm;  // T+, T-
    __m128d lp, lm;  // the table's tails, scaled
    __m128d r, rl;   // r (exact, HA) and its low-order term
    __m128d c, s;    // cosh r - 1 and sinh r - r (the latter with rl added)

    template <Accuracy A>
    static ExpPair of(__m128d a) {
        ExpPair p;
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d kd = _mm_add_pd(_mm_mul_pd(a, _mm_set1_pd(184.6649652337873)), shift);
        const __m128d nd = _mm_sub_pd(kd, shift);
        if (A == Accuracy::EP) {
            p.r = _mm_sub_pd(a, _mm_mul_pd(nd, _mm_set1_pd(0.0054152123481245725)));
            p.rl = _mm_setzero_pd();
        } else {
            // ln2/128 as a sum of two constants, the first of 34 bits: n times it, and a minus that, are exact.
            p.r = _mm_sub_pd(a, _mm_mul_pd(nd, _mm_set1_pd(0.005415212347998022)));
            p.rl = _mm_mul_pd(nd, _mm_set1_pd(-1.2655086083325438e-13));
        }
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(kd), _mm_castpd_si128(shift));
        const __m128i m = _mm_sub_epi64(_mm_setzero_si128(), n);
        const int j0 = _mm_cvtsi128_si32(n) & 127, j1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 8)) & 127;
        const int i0 = _mm_cvtsi128_si32(m) & 127, i1 = _mm_cvtsi128_si32(_mm_srli_si128(m, 8)) & 127;
        const __m128d e0 = _mm_load_pd(kExp2Table.v + 2 * j0), e1 = _mm_load_pd(kExp2Table.v + 2 * j1);
        const __m128d f0 = _mm_load_pd(kExp2Table.v + 2 * i0), f1 = _mm_load_pd(kExp2Table.v + 2 * i1);
        // 2^floor(+-n/128), normal for a <= 708.
        const __m128i mask = _mm_set1_epi64x(127), one = _mm_castpd_si128(_mm_set1_pd(1.0));
        const __m128d kp = _mm_castsi128_pd(_mm_add_epi64(one, _mm_slli_epi64(_mm_andnot_si128(mask, n), 45)));
        const __m128d km = _mm_castsi128_pd(_mm_add_epi64(one, _mm_slli_epi64(_mm_andnot_si128(mask, m), 45)));
        p.tp = _mm_mul_pd(_mm_unpacklo_pd(e0, e1), kp);
        p.tm = _mm_mul_pd(_mm_unpacklo_pd(f0, f1), km);
        if (A != Accuracy::EP) {
            p.lp = _mm_mul_pd(_mm_unpackhi_pd(e0, e1), kp);
            p.lm = _mm_mul_pd(_mm_unpackhi_pd(f0, f1), km);
        }
        // c and s of the whole r: for large n, r's low-order term changes c by far more than an ulp.
        const __m128d whole = _mm_add_pd(p.r, p.rl), z = _mm_mul_pd(whole, whole);
        if (A == Accuracy::EP) {
            p.c = _mm_mul_pd(z, _mm_set1_pd(0.5));
            p.s = _mm_mul_pd(_mm_mul_pd(p.r, z), _mm_set1_pd(1.0 / 6));
        } else {
            // The dropped terms: z^3/720 and r z^3/5040, below 2^-60 of the results.
            p.c = _mm_mul_pd(z, _mm_add_pd(_mm_set1_pd(0.5), _mm_mul_pd(z, _mm_set1_pd(1.0 / 24))));
            const __m128d q = _mm_add_pd(_mm_set1_pd(1.0 / 6), _mm_mul_pd(z, _mm_set1_pd(1.0 / 120)));
            p.s = _mm_add_pd(p.rl, _mm_mul_pd(_mm_mul_pd(whole, z), q));
        }
        return p;
    }

    // 2 sinh a and 2 cosh a, each as head + tail with the tail below half an ulp of the head's
    // rounding (HA), or rounded (LA, EP: tail zero).
    template <Accuracy A>
    void twice_sinh(__m128d &head, __m128d &tail) const {
        const __m128d d = _mm_sub_pd(tp, tm);
        if (A != Accuracy::HA) {
            // LA keeps the tails: D can be far smaller than T+ and T-.
            const __m128d sum = _mm_add_pd(tp, tm), sinh_r = _mm_add_pd(r, s);
            __m128d t = _mm_add_pd(_mm_mul_pd(d, c), _mm_mul_pd(sum, sinh_r));
            if (A == Accuracy::LA) t = _mm_add_pd(t, _mm_sub_pd(lp, lm));
            head = _mm_add_pd(d, t);
            tail = _mm_setzero_pd();
            return;
        }
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d d_error = _mm_sub_pd(_mm_sub_pd(tp, d), tm);
        const __m128d sum_less_2 = _mm_add_pd(_mm_sub_pd(tp, one), _mm_sub_pd(tm, one));
        const __m128d two_r = _mm_add_pd(r, r);
        head = _mm_add_pd(d, two_r);  // d = 0 or |d| > |2r|: a fast two-sum
        const __m128d error = _mm_sub_pd(two_r, _mm_sub_pd(head, d));
        __m128d t = _mm_add_pd(_mm_mul_pd(d, c), _mm_mul_pd(sum_less_2, _mm_add_pd(r, s)));
        t = _mm_add_pd(t, _mm_add_pd(_mm_add_pd(s, s), _mm_sub_pd(lp, lm)));
        tail = _mm_add_pd(t, _mm_add_pd(error, d_error));
    }
    template <Accuracy A>
    void twice_cosh(__m128d &head, __m128d &tail) const {
        head = _mm_add_pd(tp, tm);
        const __m128d d = _mm_sub_pd(tp, tm);
        const __m128d t = _mm_add_pd(_mm_mul_pd(head, c), _mm_mul_pd(d, _mm_add_pd(r, s)));
        if (A != Accuracy::HA) {
            head = _mm_add_pd(head, t);
            tail = _mm_setzero_pd();
            return;
        }
        const __m128d error = _mm_sub_pd(tm, _mm_sub_pd(head, tp));
        tail = _mm_add_pd(t, _mm_add_pd(error, _mm_add_pd(lp, lm)));
    }
};

// Float: e^a and e^-a for 0 <= a <= 87, T+- = 2^(+-n) exact.
struct ExpPairFloat {
    __m128 tp, tm, c, sinh_r;

    template <Accuracy A>
    static ExpPairFloat of(__m128 a) {
        ExpPairFloat p;
        const __m128 shift = _mm_set1_ps(0x1.8p23f);
        const __m128 kf = _mm_add_ps(_mm_mul_ps(a, _mm_set1_ps(1.44269502f)), shift);
        const __m128 nf = _mm_sub_ps(kf, shift);
        __m128 r;
        if (A == Accuracy::LA) {
            // ln2 as a sum of two constants, the first of 16 bits so that n times it is exact.
            r = _mm_sub_ps(a, _mm_mul_ps(nf, _mm_set1_ps(0.693145751953125f)));
            r = _mm_sub_ps(r, _mm_mul_ps(nf, _mm_set1_ps(1.42860677e-06f)));
        } else {
            r = _mm_sub_ps(a, _mm_mul_ps(nf, _mm_set1_ps(0.693147182f)));
        }
        const __m128i n = _mm_slli_epi32(_mm_sub_epi32(_mm_castps_si128(kf), _mm_castps_si128(shift)), 23);
        const __m128i one = _mm_castps_si128(_mm_set1_ps(1.0f));
        p.tp = _mm_castsi128_ps(_mm_add_epi32(one, n));
        p.tm = _mm_castsi128_ps(_mm_sub_epi32(one, n));
        const __m128 z = _mm_mul_ps(r, r);
        __m128 c, s;
        if (A == Accuracy::LA) {
            // |r| <= ln2/2: dropped terms z^4/40320 and r z^4/362880, below 2^-27.
            c = _mm_add_ps(_mm_set1_ps(1.0f / 24), _mm_mul_ps(z, _mm_set1_ps(1.0f / 720)));
            s = _mm_add_ps(_mm_set1_ps(1.0f / 120), _mm_mul_ps(z, _mm_set1_ps(1.0f / 5040)));
        } else {
            c = _mm_set1_ps(1.0f / 24);
            s = _mm_set1_ps(1.0f / 120);
        }
        p.c = _mm_mul_ps(z, _mm_add_ps(_mm_set1_ps(0.5f), _mm_mul_ps(z, c)));
        s = _mm_add_ps(_mm_set1_ps(1.0f / 6), _mm_mul_ps(z, s));
        p.sinh_r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(r, z), s));
        return p;
    }
    __m128 twice_sinh() const {
        const __m128 d = _mm_sub_ps(tp, tm);
        return _mm_add_ps(d, _mm_add_ps(_mm_mul_ps(d, c), _mm_mul_ps(_mm_add_ps(tp, tm), sinh_r)));
    }
    __m128 twice_cosh() const {
        const __m128 sum = _mm_add_ps(tp, tm);
        return _mm_add_ps(sum, _mm_add_ps(_mm_mul_ps(sum, c), _mm_mul_ps(_mm_sub_ps(tp, tm), sinh_r)));
    }
};

struct CoshFast {
    // |x| <= 708 (double), 87 (float): e^|x| and e^-|x| normal, the result finite; NaN fails.
    static __m128d ordinary(__m128d x) { return _mm_cmple_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), x), _mm_set1_pd(708.0)); }
    static __m128 ordinary(__m128 x) { return _mm_cmple_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), x), _mm_set1_ps(87.0f)); }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        const ExpPair p = ExpPair::of<A>(_mm_andnot_pd(_mm_set1_pd(-0.0), x));
        __m128d head, tail;
        p.twice_cosh<A>(head, tail);
        return _mm_mul_pd(_mm_set1_pd(0.5), A == Accuracy::HA ? _mm_add_pd(head, tail) : head);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::EP>(w); });
        const ExpPairFloat p = ExpPairFloat::of<A>(_mm_andnot_ps(_mm_set1_ps(-0.0f), x));
        return _mm_mul_ps(_mm_set1_ps(0.5f), p.twice_cosh());
    }
};

struct SinhFast {
    // Cosh's range without the zeros and subnormals (sinh x = x there).
    static __m128d ordinary(__m128d x) {
        const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmpge_pd(a, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(a, _mm_set1_pd(708.0)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmpge_ps(a, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(a, _mm_set1_ps(87.0f)));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        __m128d a;
        const __m128d sign = sign_of(x, a);
        const ExpPair p = ExpPair::of<A>(a);
        __m128d head, tail;
        p.twice_sinh<A>(head, tail);
        const __m128d y = _mm_mul_pd(_mm_set1_pd(0.5), A == Accuracy::HA ? _mm_add_pd(head, tail) : head);
        return _mm_or_pd(y, sign);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::EP>(w); });
        __m128 a;
        const __m128 sign = sign_of(x, a);
        const ExpPairFloat p = ExpPairFloat::of<A>(a);
        return _mm_or_ps(_mm_mul_ps(_mm_set1_ps(0.5f), p.twice_sinh()), sign);
    }
};

struct TanhFast {
    // All finite numbers but the zeros and subnormals (tanh x = x there).
    static __m128d ordinary(__m128d x) { return between(_mm_andnot_pd(_mm_set1_pd(-0.0), x), DBL_MIN); }
    static __m128 ordinary(__m128 x) { return between(_mm_andnot_ps(_mm_set1_ps(-0.0f), x), FLT_MIN); }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        __m128d a;
        const __m128d sign = sign_of(x, a);
        a = _mm_min_pd(a, _mm_set1_pd(20.0));
        if (A != Accuracy::HA) {
            // u/(u + 2) with u = e^2|x| - 1 from Expm1's kernel of the mode (LA below 1 ulp, so
            // Tanh LA below 2). Past tanh's rounding to 1 (|x| > 19.0616), u + 2 rounds to u.
            // Below 2^-27, where u + 2's rounding could move the quotient off x, tanh x = x.
            const __m128d u = Expm1Fast::eval<A>(_mm_add_pd(a, a));
            const __m128d q = _mm_div_pd(u, _mm_add_pd(u, _mm_set1_pd(2.0)));
            const __m128d tiny = _mm_cmplt_pd(a, _mm_set1_pd(0x1p-27));
            return _mm_or_pd(_mm_or_pd(_mm_and_pd(tiny, a), _mm_andnot_pd(tiny, q)), sign);
        }
        const ExpPair p = ExpPair::of<A>(a);
        __m128d nh, nl, mh, ml;
        p.twice_sinh<A>(nh, nl);
        p.twice_cosh<A>(mh, ml);
        // The numerator and denominator renormalised, q = nh/mh, and q + (n - q m)/mh with
        // q mh's rounding error exact.
        __m128d t = _mm_add_pd(nh, nl);
        nl = _mm_sub_pd(nl, _mm_sub_pd(t, nh));
        nh = t;
        t = _mm_add_pd(mh, ml);
        ml = _mm_sub_pd(ml, _mm_sub_pd(t, mh));
        mh = t;
        const __m128d q = _mm_div_pd(nh, mh);
        __m128d qh, ql, mhh, mhl;
        split(q, qh, ql);
        split(mh, mhh, mhl);
        const __m128d product = _mm_mul_pd(q, mh);
        __m128d error = _mm_add_pd(_mm_sub_pd(_mm_mul_pd(qh, mhh), product), _mm_mul_pd(qh, mhl));
        error = _mm_add_pd(_mm_add_pd(error, _mm_mul_pd(ql, mhh)), _mm_mul_pd(ql, mhl));
        const __m128d remainder =
            _mm_sub_pd(_mm_add_pd(_mm_sub_pd(_mm_sub_pd(nh, product), error), nl), _mm_mul_pd(q, ml));
        return _mm_or_pd(_mm_add_pd(q, _mm_div_pd(remainder, mh)), sign);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d w) { return eval<Accuracy::EP>(w); });
        __m128 a;
        const __m128 sign = sign_of(x, a);
        const ExpPairFloat p = ExpPairFloat::of<A>(_mm_min_ps(a, _mm_set1_ps(10.0f)));
        return _mm_or_ps(_mm_div_ps(p.twice_sinh(), p.twice_cosh()), sign);
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Sinh> {
    using type = fast::SinhFast;
};
template <>
struct FastKernel<real_kernels::Cosh> {
    using type = fast::CoshFast;
};
template <>
struct FastKernel<real_kernels::Tanh> {
    using type = fast::TanhFast;
};

}  // namespace zrv_vml
