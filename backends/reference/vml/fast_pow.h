// Pow's SSE2 kernels: x^y = exp(y ln(x)) for x > 0. An error d in y ln(x) is a relative error d
// in the result, and |y ln(x)| reaches 709, so double HA needs ln(x) to about 2^-66 relative.
//
// Double HA and LA: x = 2^k m with m in [sqrt(1/2), sqrt(2)) (Ln's split), j = round(64 (m - 1)),
// and 1/c_j (c_j = 1 + j/64) rounded to 10 bits from a table with L_j = -ln(1/c_j) in two
// parts: r = m/c_j - 1 = (m_hi/c_j - 1) + m_lo/c_j, where m_hi is m rounded to a multiple of
// 2^-21 so that the first part is exact and has at most 25 bits (its square is exact too),
// |r| < 0.0121; near 1, m_hi = 1 and r = m - 1 exactly.
// ln(x) = k ln2 + L_j + r - r^2/2 + r^3 Q(r), Q the Taylor series to r^10 (HA) or r^9 (LA); the
// large terms are added with their rounding errors (fast two-sums) into a head and a tail.
// y ln(x) as an exact product (Dekker's) plus y times the tail; exp of the pair by Exp's table
// reduction, the pair's tail added to the reduced argument; HA keeps the table's tail and a
// degree-5 polynomial, LA a degree-4 one (Exp's kernels). EP: Ln's LA kernel times y, and Exp's
// EP kernel. Float: HA and LA run double's Ln LA kernel on the widened arguments, then Exp's
// LA (HA) or EP (LA) kernel in double; EP stays in float with Ln's LA and Exp's EP kernels.
#pragma once

#include <emmintrin.h>

#include <cfloat>
#include <cmath>

#include "fast_exp.h"
#include "fast_ln.h"
#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// Rows j + 19 for j = -19..27: {1/c_j to 10 bits, L_j high, L_j low, 0}; the rows up to 63 are
// zeros, read by the lanes that are not ordinary (their index is taken modulo 64).
struct PowLogTable {
    alignas(16) double v[4 * 64];
};
inline PowLogTable make_pow_log_table() {
    PowLogTable t{};
    for (int j = -19; j <= 27; ++j) {
        int e;
        const long double mantissa = frexpl(1 / (1 + j / 64.0L), &e);
        const long double inverse = ldexpl(roundl(ldexpl(mantissa, 10)), e - 10);
        const long double L = -log1pl(inverse - 1);
        double *row = t.v + 4 * (j + 19);
        row[0] = static_cast<double>(inverse);
        row[1] = static_cast<double>(L);
        row[2] = static_cast<double>(L - row[1]);
        row[3] = 0;
    }
    return t;
}
inline const PowLogTable kPowLogTable = make_pow_log_table();

struct PowFast {
    // x positive and normal, y finite, and |y| (|k| + 1.75 |m - 1|), a bound on |y log2(x)|, at
    // most 1016 (124 in float): the result is normal and finite, and Exp's kernels run within
    // their range. In double also |y| <= 2^900 (the exact product's split stays finite). Negative
    // x (integer y or not), zeros, subnormals, infinities, NaN and results that may overflow or
    // underflow take the element path, which decides them and reports what it must.
    static __m128d ordinary(__m128d x, __m128d y) {
        __m128d kd, f;
        LnFast::split(x, kd, f);
        const __m128d abs = _mm_set1_pd(-0.0), ay = _mm_andnot_pd(abs, y);
        const __m128d bound = _mm_add_pd(_mm_andnot_pd(abs, kd), _mm_mul_pd(_mm_set1_pd(1.75), _mm_andnot_pd(abs, f)));
        const __m128d range = _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(x, _mm_set1_pd(DBL_MAX)));
        return _mm_and_pd(_mm_and_pd(range, _mm_cmple_pd(ay, _mm_set1_pd(0x1p900))),
                          _mm_cmple_pd(_mm_mul_pd(ay, bound), _mm_set1_pd(1016.0)));
    }
    static __m128 ordinary(__m128 x, __m128 y) {
        __m128 kf, f;
        LnFast::split(x, kf, f);
        const __m128 abs = _mm_set1_ps(-0.0f);
        const __m128 bound = _mm_add_ps(_mm_andnot_ps(abs, kf), _mm_mul_ps(_mm_set1_ps(1.75f), _mm_andnot_ps(abs, f)));
        const __m128 range = _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(x, _mm_set1_ps(FLT_MAX)));
        return _mm_and_ps(range, _mm_cmple_ps(_mm_mul_ps(_mm_andnot_ps(abs, y), bound), _mm_set1_ps(124.0f)));
    }

    static void split(__m128d x, __m128d &hi, __m128d &lo) {
        const __m128d c = _mm_mul_pd(x, _mm_set1_pd(134217729.0));
        hi = _mm_sub_pd(c, _mm_sub_pd(c, x));
        lo = _mm_sub_pd(x, hi);
    }
    // s + e = a + b exactly, for |a| >= |b| or a = 0.
    static __m128d fast_two_sum(__m128d a, __m128d b, __m128d &e) {
        const __m128d s = _mm_add_pd(a, b);
        e = _mm_sub_pd(b, _mm_sub_pd(s, a));
        return s;
    }

    // ln(x) = hi + lo, |lo| <= ulp(hi)/2, for positive normal x.
    template <Accuracy A>
    static void log_pair(__m128d x, __m128d &hi, __m128d &lo) {
        __m128d kd, f;
        LnFast::split(x, kd, f);
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128i jd = _mm_castpd_si128(_mm_add_pd(_mm_mul_pd(f, _mm_set1_pd(64.0)), shift));
        const int j0 = (_mm_cvtsi128_si32(jd) + 19) & 63, j1 = (_mm_cvtsi128_si32(_mm_srli_si128(jd, 8)) + 19) & 63;
        const __m128d a0 = _mm_load_pd(kPowLogTable.v + 4 * j0), a1 = _mm_load_pd(kPowLogTable.v + 4 * j1);
        const __m128d b0 = _mm_load_pd(kPowLogTable.v + 4 * j0 + 2), b1 = _mm_load_pd(kPowLogTable.v + 4 * j1 + 2);
        const __m128d inverse = _mm_unpacklo_pd(a0, a1), L_hi = _mm_unpackhi_pd(a0, a1), L_lo = _mm_unpacklo_pd(b0, b1);
        const __m128d m = _mm_add_pd(f, _mm_set1_pd(1.0));
        // m to a multiple of 2^-21 by the shifter: near 1 it is 1, and r_lo = m - 1 exactly.
        const __m128d m_hi = _mm_sub_pd(_mm_add_pd(m, _mm_set1_pd(0x1.8p31)), _mm_set1_pd(0x1.8p31));
        const __m128d r_hi = _mm_sub_pd(_mm_mul_pd(m_hi, inverse), _mm_set1_pd(1.0));
        const __m128d r_lo = _mm_mul_pd(_mm_sub_pd(m, m_hi), inverse);
        const __m128d r = _mm_add_pd(r_hi, r_lo);
        // Q(r) = 1/3 - r/4 + r^2/5 - ...
        __m128d q;
        if (A == Accuracy::HA) {
            q = _mm_add_pd(_mm_set1_pd(1.0 / 9), _mm_mul_pd(r, _mm_set1_pd(-1.0 / 10)));
            q = _mm_add_pd(_mm_set1_pd(-1.0 / 8), _mm_mul_pd(r, q));
        } else {
            q = _mm_add_pd(_mm_set1_pd(-1.0 / 8), _mm_mul_pd(r, _mm_set1_pd(1.0 / 9)));
        }
        q = _mm_add_pd(_mm_set1_pd(1.0 / 7), _mm_mul_pd(r, q));
        q = _mm_add_pd(_mm_set1_pd(-1.0 / 6), _mm_mul_pd(r, q));
        q = _mm_add_pd(_mm_set1_pd(1.0 / 5), _mm_mul_pd(r, q));
        q = _mm_add_pd(_mm_set1_pd(-1.0 / 4), _mm_mul_pd(r, q));
        q = _mm_add_pd(_mm_set1_pd(1.0 / 3), _mm_mul_pd(r, q));
        // ln2 in two parts, the first of 42 bits so that k times it is exact.
        __m128d e1, e2, e3;
        const __m128d s1 = fast_two_sum(_mm_mul_pd(kd, _mm_set1_pd(0.6931471805598903)), L_hi, e1);
        __m128d e4;
        const __m128d s2 = fast_two_sum(fast_two_sum(s1, r_hi, e2), r_lo, e4);
        const __m128d s3 = fast_two_sum(s2, _mm_mul_pd(_mm_set1_pd(-0.5), _mm_mul_pd(r_hi, r_hi)), e3);
        // -r^2/2 beyond -r_hi^2/2: -r_lo (r_hi + r_lo/2).
        const __m128d square_rest = _mm_mul_pd(r_lo, _mm_add_pd(r_hi, _mm_mul_pd(_mm_set1_pd(0.5), r_lo)));
        __m128d tail = _mm_add_pd(_mm_mul_pd(kd, _mm_set1_pd(5.497923018708371e-14)), L_lo);
        tail = _mm_add_pd(tail, _mm_add_pd(_mm_add_pd(e1, e2), _mm_add_pd(e3, e4)));
        tail = _mm_sub_pd(tail, square_rest);
        tail = _mm_add_pd(tail, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(r, r), r), q));
        hi = fast_two_sum(s3, tail, lo);
    }

    // exp(hi + lo) for |hi| <= 705, |lo| <= ulp(hi): Exp's table reduction, lo added to the
    // reduced argument.
    template <Accuracy A>
    static __m128d exp_pair(__m128d hi, __m128d lo) {
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d kd = _mm_add_pd(_mm_mul_pd(hi, _mm_set1_pd(184.6649652337873)), shift);
        const __m128d nd = _mm_sub_pd(kd, shift);
        __m128d r = _mm_sub_pd(hi, _mm_mul_pd(nd, _mm_set1_pd(0.005415212347998022)));
        r = _mm_add_pd(_mm_sub_pd(r, _mm_mul_pd(nd, _mm_set1_pd(1.2655086083325438e-13))), lo);
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(kd), _mm_castpd_si128(shift));
        const int j0 = _mm_cvtsi128_si32(n) & 127, j1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 8)) & 127;
        const __m128d e0 = _mm_load_pd(kExp2Table.v + 2 * j0), e1 = _mm_load_pd(kExp2Table.v + 2 * j1);
        const __m128d t = _mm_unpacklo_pd(e0, e1);
        __m128d y;
        if (A == Accuracy::HA) {
            __m128d p = _mm_add_pd(_mm_set1_pd(0.041666681939858986), _mm_mul_pd(r, _mm_set1_pd(0.008333335878865332)));
            p = _mm_add_pd(_mm_set1_pd(0.16666666666665733), _mm_mul_pd(r, p));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, r), p));
            y = _mm_add_pd(t, _mm_add_pd(_mm_unpackhi_pd(e0, e1), _mm_mul_pd(t, p)));
        } else {
            __m128d p = _mm_add_pd(_mm_set1_pd(0.1666667430326306), _mm_mul_pd(r, _mm_set1_pd(0.041666681939858986)));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(0.99999999999986), _mm_mul_pd(r, p)));
            y = _mm_add_pd(t, _mm_mul_pd(t, p));
        }
        const __m128i scale = _mm_slli_epi64(_mm_andnot_si128(_mm_set1_epi64x(127), n), 45);
        return _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(y), scale));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x, __m128d y) {
        if (A == Accuracy::EP) return ExpFast::eval<Accuracy::EP>(_mm_mul_pd(y, LnFast::eval<Accuracy::LA>(x)));
        __m128d hi, lo;
        log_pair<A>(x, hi, lo);
        // y (hi + lo) = p + e + y lo, p + e = y hi exactly.
        __m128d yh, yl, hh, hl;
        split(y, yh, yl);
        split(hi, hh, hl);
        const __m128d p = _mm_mul_pd(y, hi);
        const __m128d e = _mm_add_pd(
            _mm_add_pd(_mm_add_pd(_mm_sub_pd(_mm_mul_pd(yh, hh), p), _mm_mul_pd(yh, hl)), _mm_mul_pd(yl, hh)),
            _mm_mul_pd(yl, hl));
        return exp_pair<A>(p, _mm_add_pd(e, _mm_mul_pd(y, lo)));
    }

    template <Accuracy A>
    static __m128 eval(__m128 x, __m128 y) {
        if (A == Accuracy::EP) {
            const __m128 t = _mm_mul_ps(y, LnFast::log_plus<Accuracy::LA, false>(x, _mm_setzero_ps()));
            return ExpFast::eval<Accuracy::EP>(t);
        }
        constexpr Accuracy E = A == Accuracy::HA ? Accuracy::LA : Accuracy::EP;
        const __m128d lo = _mm_mul_pd(_mm_cvtps_pd(y), LnFast::eval<Accuracy::LA>(_mm_cvtps_pd(x)));
        const __m128d hi =
            _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(y, y)), LnFast::eval<Accuracy::LA>(_mm_cvtps_pd(_mm_movehl_ps(x, x))));
        return _mm_movelh_ps(_mm_cvtpd_ps(ExpFast::eval<E>(lo)), _mm_cvtpd_ps(ExpFast::eval<E>(hi)));
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Pow> {
    using type = fast::PowFast;
};

}  // namespace zrv_vml
