// Exp's SSE2 kernels. Double: x = n ln2/128 + r, |r| <= ln2/256, exp(x) = 2^(n/128) (1 + p(r)),
// with 2^(j/128) from a table and p a polynomial: HA keeps the table's tail and a degree-5 p
// (error below 0.51 ulp), LA drops the tail and takes degree 4 (below 1.5 ulp), EP takes
// degree 2 (relative error below 2^-27). Float stays in float, four lanes, with x = n ln2 + r,
// |r| <= ln2/2: HA keeps r's and 1 + r's rounding errors, with p of degree 7; LA and EP
// take p of degree 6 and 4. The polynomials are the Taylor
// series economized with Chebyshev polynomials over the reduced interval.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <initializer_list>

#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// 2^(j/128), j = 0..127, as pairs {hi, lo}: hi rounded to double, lo the rest, from long double.
struct Exp2Table {
    alignas(16) double v[256];
};
inline Exp2Table make_exp2_table() {
    Exp2Table t;
    for (int j = 0; j < 128; ++j) {
        const long double w = exp2l(j / 128.0L);
        t.v[2 * j] = static_cast<double>(w);
        t.v[2 * j + 1] = static_cast<double>(w - t.v[2 * j]);
    }
    return t;
}
inline const Exp2Table kExp2Table = make_exp2_table();

struct ExpFast {
    // Results normal and finite, and 2^(n/128) with a normal exponent: the exact thresholds
    // (about -708.4 and 709.8 in double, -87.3 and 88.7 in float) and beyond take the element path.
    static __m128d ordinary(__m128d x) {
        return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(-707.0)), _mm_cmple_pd(x, _mm_set1_pd(709.0)));
    }
    static __m128 ordinary(__m128 x) {
        return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(-86.0f)), _mm_cmple_ps(x, _mm_set1_ps(88.0f)));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        // n = round(x 128/ln2) by the shifter's rounding: its low bits hold n.
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d kd = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(184.6649652337873)), shift);
        const __m128d nd = _mm_sub_pd(kd, shift);
        __m128d r;
        if (A == Accuracy::EP) {
            r = _mm_sub_pd(x, _mm_mul_pd(nd, _mm_set1_pd(0.0054152123481245725)));
        } else {
            // ln2/128 in two parts, the first of 34 bits so that n times it is exact.
            r = _mm_sub_pd(x, _mm_mul_pd(nd, _mm_set1_pd(0.005415212347998022)));
            r = _mm_sub_pd(r, _mm_mul_pd(nd, _mm_set1_pd(1.2655086083325438e-13)));
        }
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(kd), _mm_castpd_si128(shift));
        const int j0 = _mm_cvtsi128_si32(n) & 127, j1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 8)) & 127;
        const __m128d e0 = _mm_load_pd(kExp2Table.v + 2 * j0), e1 = _mm_load_pd(kExp2Table.v + 2 * j1);
        const __m128d hi = _mm_unpacklo_pd(e0, e1);
        __m128d y;
        if (A == Accuracy::HA) {
            __m128d p = _mm_add_pd(_mm_set1_pd(0.041666681939858986), _mm_mul_pd(r, _mm_set1_pd(0.008333335878865332)));
            p = _mm_add_pd(_mm_set1_pd(0.16666666666665733), _mm_mul_pd(r, p));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, r), p));
            const __m128d lo = _mm_unpackhi_pd(e0, e1);
            y = _mm_add_pd(hi, _mm_add_pd(lo, _mm_mul_pd(hi, p)));
        } else if (A == Accuracy::LA) {
            __m128d p = _mm_add_pd(_mm_set1_pd(0.1666667430326306), _mm_mul_pd(r, _mm_set1_pd(0.041666681939858986)));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(0.99999999999986), _mm_mul_pd(r, p)));
            y = _mm_add_pd(hi, _mm_mul_pd(hi, p));
        } else {
            const __m128d p = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(r, _mm_set1_pd(0.5))));
            y = _mm_add_pd(hi, _mm_mul_pd(hi, p));
        }
        // Times 2^floor(n/128), added to the exponent field: (n - j) << 45 = floor(n/128) << 52.
        const __m128i scale = _mm_slli_epi64(_mm_andnot_si128(_mm_set1_epi64x(127), n), 45);
        return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(y), scale));
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        const __m128 shift = _mm_set1_ps(0x1.8p23f);
        const __m128 kf = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(1.44269502f)), shift);
        const __m128 nf = _mm_sub_ps(kf, shift);
        __m128 p;
        if (A == Accuracy::HA) {
            // r = x - n ln2 rounded and t its rounding error (x - n ln2's 16-bit head is exact,
            // then a fast two-sum), and 1 + r as a head s and its rounding error e: the one
            // rounding that matters is the last sum's. q = (e^r - 1 - r)/r^2 to degree 5,
            // Taylor's; t enters times e^r ~ s.
            const __m128 rh = _mm_sub_ps(x, _mm_mul_ps(nf, _mm_set1_ps(0.693145751953125f)));
            const __m128 rl = _mm_mul_ps(nf, _mm_set1_ps(-1.42860677e-06f));
            const __m128 r = _mm_add_ps(rh, rl), t = _mm_add_ps(_mm_sub_ps(rh, r), rl);
            __m128 q = _mm_add_ps(_mm_set1_ps(1.0f / 720), _mm_mul_ps(r, _mm_set1_ps(1.0f / 5040)));
            q = _mm_add_ps(_mm_set1_ps(1.0f / 120), _mm_mul_ps(r, q));
            q = _mm_add_ps(_mm_set1_ps(1.0f / 24), _mm_mul_ps(r, q));
            q = _mm_add_ps(_mm_set1_ps(1.0f / 6), _mm_mul_ps(r, q));
            q = _mm_add_ps(_mm_set1_ps(0.5f), _mm_mul_ps(r, q));
            const __m128 one = _mm_set1_ps(1.0f), s = _mm_add_ps(one, r);
            const __m128 e = _mm_add_ps(_mm_sub_ps(one, s), r);
            const __m128 y =
                _mm_add_ps(s, _mm_add_ps(_mm_add_ps(e, _mm_mul_ps(t, s)), _mm_mul_ps(_mm_mul_ps(r, r), q)));
            const __m128i n = _mm_sub_epi32(_mm_castps_si128(kf), _mm_castps_si128(shift));
            return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(y), _mm_slli_epi32(n, 23)));
        }
        if (A == Accuracy::LA) {
            // ln2 in two parts, the first of 16 bits so that n times it is exact.
            __m128 r = _mm_sub_ps(x, _mm_mul_ps(nf, _mm_set1_ps(0.693145751953125f)));
            r = _mm_sub_ps(r, _mm_mul_ps(nf, _mm_set1_ps(1.42860677e-06f)));
            p = _mm_add_ps(_mm_set1_ps(0.00837521270f), _mm_mul_ps(r, _mm_set1_ps(0.00139487005f)));
            p = _mm_add_ps(_mm_set1_ps(0.0416662165f), _mm_mul_ps(r, p));
            p = _mm_add_ps(_mm_set1_ps(0.166664145f), _mm_mul_ps(r, p));
            p = _mm_add_ps(_mm_set1_ps(0.500000011f), _mm_mul_ps(r, p));
            p = _mm_mul_ps(r, _mm_add_ps(_mm_set1_ps(1.00000004f), _mm_mul_ps(r, p)));
        } else {
            const __m128 r = _mm_sub_ps(x, _mm_mul_ps(nf, _mm_set1_ps(0.693147182f)));
            p = _mm_add_ps(_mm_set1_ps(0.167924128f), _mm_mul_ps(r, _mm_set1_ps(0.0419180329f)));
            p = _mm_add_ps(_mm_set1_ps(0.499988646f), _mm_mul_ps(r, p));
            p = _mm_mul_ps(r, _mm_add_ps(_mm_set1_ps(0.999962127f), _mm_mul_ps(r, p)));
        }
        const __m128 y = _mm_add_ps(_mm_set1_ps(1.0f), p);
        const __m128i n = _mm_sub_epi32(_mm_castps_si128(kf), _mm_castps_si128(shift));
        return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(y), _mm_slli_epi32(n, 23)));
    }
};

// Expm1: Exp's reduction, with t = 2^(n/128) from the table and the exponent field,
// exp(x) - 1 = (t - 1) + t p(r), where p(r) = e^r - 1 must now be accurate relative to r (near
// 0 the result is p itself): Taylor polynomials of degree 6 (HA), 5 (LA) and 3 (EP). HA and LA
// add the table's tail (t - 1 can be far smaller than t), HA also t - 1's rounding error
// (two-sum): below 1 ulp. Float: HA runs double's EP kernel widened; LA and EP stay in float with
// |r| <= ln2/2 and degree 7 and 5.
struct Expm1Fast {
    // Exp's range, without the zeros (whose sign the result keeps).
    static __m128d ordinary(__m128d x) { return _mm_and_pd(ExpFast::ordinary(x), _mm_cmpneq_pd(x, _mm_setzero_pd())); }
    static __m128 ordinary(__m128 x) { return _mm_and_ps(ExpFast::ordinary(x), _mm_cmpneq_ps(x, _mm_setzero_ps())); }

    // c0 + r (c1 + r (c2 + ...)) for the coefficients from the highest down.
    template <typename V, typename Mul, typename Add, typename Set>
    static V horner(V r, std::initializer_list<double> coefficients, Mul mul, Add add, Set set) {
        const double *c = coefficients.begin();
        V p = set(c[0]);
        for (size_t i = 1; i < coefficients.size(); ++i) p = add(set(c[i]), mul(r, p));
        return p;
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d kd = _mm_add_pd(_mm_mul_pd(x, _mm_set1_pd(184.6649652337873)), shift);
        const __m128d nd = _mm_sub_pd(kd, shift);
        __m128d r;
        if (A == Accuracy::EP) {
            r = _mm_sub_pd(x, _mm_mul_pd(nd, _mm_set1_pd(0.0054152123481245725)));
        } else {
            r = _mm_sub_pd(x, _mm_mul_pd(nd, _mm_set1_pd(0.005415212347998022)));
            r = _mm_sub_pd(r, _mm_mul_pd(nd, _mm_set1_pd(1.2655086083325438e-13)));
        }
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(kd), _mm_castpd_si128(shift));
        const int j0 = _mm_cvtsi128_si32(n) & 127, j1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 8)) & 127;
        const __m128d e0 = _mm_load_pd(kExp2Table.v + 2 * j0), e1 = _mm_load_pd(kExp2Table.v + 2 * j1);
        // 2^e, e = floor(n/128) (normal over the ordinary range), and t = 2^e 2^(j/128) exactly.
        const __m128i scale = _mm_slli_epi64(_mm_andnot_si128(_mm_set1_epi64x(127), n), 45);
        const __m128d two_e = _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(_mm_set1_pd(1.0)), scale));
        const __m128d t = _mm_mul_pd(_mm_unpacklo_pd(e0, e1), two_e);
        const auto mul = [](__m128d a, __m128d b) { return _mm_mul_pd(a, b); };
        const auto add = [](__m128d a, __m128d b) { return _mm_add_pd(a, b); };
        const auto set = [](double c) { return _mm_set1_pd(c); };
        const __m128d one = _mm_set1_pd(1.0);
        __m128d q;  // (p(r) - r) / r^2: p = r + r^2 q rounds once where it matters, in the sum
        if (A == Accuracy::HA)
            q = horner(r, {1.0 / 720, 1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5}, mul, add, set);
        else if (A == Accuracy::LA)
            q = horner(r, {1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5}, mul, add, set);
        else
            q = horner(r, {1.0 / 6, 0.5}, mul, add, set);
        const __m128d p = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, r), q));
        const __m128d tail = _mm_mul_pd(_mm_unpackhi_pd(e0, e1), two_e);
        if (A == Accuracy::EP) return _mm_add_pd(_mm_sub_pd(t, one), _mm_mul_pd(t, p));
        // (t + tail)(1 + p) - 1 with t - 1, exact from t = 1/2 to 2^53; HA adds its rounding error
        // outside that range (a two-sum).
        const __m128d head = _mm_sub_pd(t, one);
        const __m128d rest = _mm_add_pd(tail, _mm_mul_pd(_mm_add_pd(t, tail), p));
        if (A == Accuracy::LA) return _mm_add_pd(head, rest);
        const __m128d back = _mm_sub_pd(head, t);
        const __m128d error = _mm_sub_pd(_mm_sub_pd(t, _mm_sub_pd(head, back)), _mm_add_pd(one, back));
        return _mm_add_pd(head, _mm_add_pd(error, rest));
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) {
            return widened(x, [](__m128d v) { return eval<Accuracy::EP>(v); });
        }
        const __m128 shift = _mm_set1_ps(0x1.8p23f);
        const __m128 kf = _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(1.44269502f)), shift);
        const __m128 nf = _mm_sub_ps(kf, shift);
        __m128 r = _mm_sub_ps(x, _mm_mul_ps(nf, _mm_set1_ps(0.693145751953125f)));
        r = _mm_sub_ps(r, _mm_mul_ps(nf, _mm_set1_ps(1.42860677e-06f)));
        const auto mul = [](__m128 a, __m128 b) { return _mm_mul_ps(a, b); };
        const auto add = [](__m128 a, __m128 b) { return _mm_add_ps(a, b); };
        const auto set = [](double c) { return _mm_set1_ps(static_cast<float>(c)); };
        const __m128 q = A == Accuracy::LA
                             ? horner(r, {1.0 / 5040, 1.0 / 720, 1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5, 1.0}, mul, add, set)
                             : horner(r, {1.0 / 120, 1.0 / 24, 1.0 / 6, 0.5, 1.0}, mul, add, set);
        const __m128i n = _mm_sub_epi32(_mm_castps_si128(kf), _mm_castps_si128(shift));
        const __m128 t = _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(_mm_set1_ps(1.0f)), _mm_slli_epi32(n, 23)));
        return _mm_add_ps(_mm_sub_ps(t, _mm_set1_ps(1.0f)), _mm_mul_ps(t, _mm_mul_ps(r, q)));
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Exp> {
    using type = fast::ExpFast;
};
template <>
struct FastKernel<real_kernels::Expm1> {
    using type = fast::Expm1Fast;
};

}  // namespace zrv_vml
