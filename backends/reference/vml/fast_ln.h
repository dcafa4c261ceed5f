// Ln's SSE2 kernels. x = 2^k m with m in [sqrt(1/2), sqrt(2)), f = m - 1 (exact), s = f/(2 + f):
// ln(x) = k ln2 + 2s + s R(s^2) with R(z) = sum 2 z^i/(2i + 1), |s| <= 0.1716. Double: HA sums
// the parts so that the large ones are exact (k ln2 in two parts, f - (f^2/2 - s(f^2/2 + R)))
// with R of degree 7 (error below 1 ulp); LA takes degree 6 and k ln2 in one part (a few
// ulp); EP degree 3 in the short form k ln2 + s(2 + R) (relative error below 2^-28). Float: HA
// runs double's EP kernel on the widened arguments; LA and EP stay in float, four lanes, with R
// of degree 3 and 1. R is the series economized with Chebyshev polynomials over [0, 0.0297].
#pragma once

#include <emmintrin.h>

#include <cfloat>

#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

struct LnFast {
    // Positive normal numbers; zero, subnormals, negatives, infinity and NaN take the element path.
    static __m128d ordinary(__m128d x) {
        return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(DBL_MIN)), _mm_cmple_pd(x, _mm_set1_pd(DBL_MAX)));
    }
    static __m128 ordinary(__m128 x) {
        return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(FLT_MIN)), _mm_cmple_ps(x, _mm_set1_ps(FLT_MAX)));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        return log_plus<A, false>(x, _mm_setzero_pd());
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) {
            return widened(x, [](__m128d v) { return eval<Accuracy::EP>(v); });
        }
        return log_plus<A, false>(x, _mm_setzero_ps());
    }

    // x = 2^k m with m in [sqrt(1/2), sqrt(2)): k, and f = m - 1 (exact). The split point comes
    // from the high word's distance to sqrt(1/2)'s; m = x 2^-k by the exponent field.
    static void split(__m128d x, __m128d &kd, __m128d &f) {
        const __m128i bits = _mm_castpd_si128(x);
        const __m128i high = _mm_sub_epi32(_mm_srli_epi64(bits, 32), _mm_set1_epi64x(0x3fe6a09e));
        const __m128i k = _mm_srai_epi32(high, 20);  // dwords 0 and 2; 1 and 3 are 0
        const __m128d m = _mm_castsi128_pd(_mm_sub_epi64(bits, _mm_slli_epi64(k, 52)));
        kd = _mm_cvtepi32_pd(_mm_shuffle_epi32(k, _MM_SHUFFLE(3, 1, 2, 0)));
        f = _mm_sub_pd(m, _mm_set1_pd(1.0));
    }
    static void split(__m128 x, __m128 &kf, __m128 &f) {
        const __m128i bits = _mm_castps_si128(x);
        const __m128i k = _mm_srai_epi32(_mm_sub_epi32(bits, _mm_set1_epi32(0x3f3504f3)), 23);
        const __m128 m = _mm_castsi128_ps(_mm_sub_epi32(bits, _mm_slli_epi32(k, 23)));
        kf = _mm_cvtepi32_ps(k);
        f = _mm_sub_ps(m, _mm_set1_ps(1.0f));
    }

    // R(z) of each mode's degree.
    static __m128d series(Accuracy A, __m128d z) {
        __m128d R;
        if (A == Accuracy::EP) {
            R = _mm_add_pd(_mm_set1_pd(0.3997375621482276), _mm_mul_pd(z, _mm_set1_pd(0.29953635378676285)));
            return _mm_mul_pd(z, _mm_add_pd(_mm_set1_pd(0.6666682519794227), _mm_mul_pd(z, R)));
        }
        if (A == Accuracy::LA) {
            R = _mm_add_pd(_mm_set1_pd(0.1811934125437414), _mm_mul_pd(z, _mm_set1_pd(0.16869317387086147)));
            R = _mm_add_pd(_mm_set1_pd(0.22223513576129858), _mm_mul_pd(z, R));
            R = _mm_add_pd(_mm_set1_pd(0.2857141492159033), _mm_mul_pd(z, R));
            R = _mm_add_pd(_mm_set1_pd(0.4000000006857546), _mm_mul_pd(z, R));
            R = _mm_add_pd(_mm_set1_pd(0.6666666666653761), _mm_mul_pd(z, R));
            return _mm_add_pd(_mm_set1_pd(3.962533579591067e-16), _mm_mul_pd(z, R));
        }
        R = _mm_add_pd(_mm_set1_pd(0.1530940076847924), _mm_mul_pd(z, _mm_set1_pd(0.14842030998299424)));
        R = _mm_add_pd(_mm_set1_pd(0.18183749888471007), _mm_mul_pd(z, R));
        R = _mm_add_pd(_mm_set1_pd(0.22222194855884372), _mm_mul_pd(z, R));
        R = _mm_add_pd(_mm_set1_pd(0.28571428781510355), _mm_mul_pd(z, R));
        R = _mm_add_pd(_mm_set1_pd(0.39999999999209007), _mm_mul_pd(z, R));
        return _mm_mul_pd(z, _mm_add_pd(_mm_set1_pd(0.666666666666678), _mm_mul_pd(z, R)));
    }
    static __m128 series(Accuracy A, __m128 z) {
        if (A == Accuracy::EP) return _mm_mul_ps(z, _mm_set1_ps(0.678925169f));
        const __m128 R = _mm_add_ps(_mm_set1_ps(0.399737562f), _mm_mul_ps(z, _mm_set1_ps(0.299536354f)));
        return _mm_mul_ps(z, _mm_add_ps(_mm_set1_ps(0.666668252f), _mm_mul_ps(z, R)));
    }

    // ln(x) + c for a small correction c (Log1p's rounding error of 1 + x over 1 + x), added to
    // the low part; with CORRECTED false, c is ignored.
    template <Accuracy A, bool corrected>
    static __m128d log_plus(__m128d x, __m128d c) {
        __m128d kd, f;
        split(x, kd, f);
        const __m128d s = _mm_div_pd(f, _mm_add_pd(_mm_set1_pd(2.0), f));
        const __m128d R = series(A, _mm_mul_pd(s, s));
        if (A == Accuracy::EP) {
            __m128d log1p_f = _mm_mul_pd(s, _mm_add_pd(_mm_set1_pd(2.0), R));
            if (corrected) log1p_f = _mm_add_pd(log1p_f, c);
            return _mm_add_pd(_mm_mul_pd(kd, _mm_set1_pd(0.6931471805599453)), log1p_f);
        }
        const __m128d hfsq = _mm_mul_pd(_mm_set1_pd(0.5), _mm_mul_pd(f, f));
        __m128d low = _mm_mul_pd(s, _mm_add_pd(hfsq, R));
        if (A == Accuracy::LA) {
            if (corrected) low = _mm_add_pd(low, c);
            const __m128d log1p_f = _mm_sub_pd(f, _mm_sub_pd(hfsq, low));
            return _mm_add_pd(_mm_mul_pd(kd, _mm_set1_pd(0.6931471805599453)), log1p_f);
        }
        // ln2 in two parts, the first of 32 bits so that k times it is exact.
        low = _mm_add_pd(low, _mm_mul_pd(kd, _mm_set1_pd(-4.2009150726810846e-11)));
        if (corrected) low = _mm_add_pd(low, c);
        return _mm_sub_pd(_mm_mul_pd(kd, _mm_set1_pd(0.6931471806019545)), _mm_sub_pd(_mm_sub_pd(hfsq, low), f));
    }

    template <Accuracy A, bool corrected>
    static __m128 log_plus(__m128 x, __m128 c) {
        __m128 kf, f;
        split(x, kf, f);
        const __m128 s = _mm_div_ps(f, _mm_add_ps(_mm_set1_ps(2.0f), f));
        __m128 log1p_f = _mm_mul_ps(s, _mm_add_ps(_mm_set1_ps(2.0f), series(A, _mm_mul_ps(s, s))));
        if (A == Accuracy::EP) {
            if (corrected) log1p_f = _mm_add_ps(log1p_f, c);
            return _mm_add_ps(_mm_mul_ps(kf, _mm_set1_ps(0.693147182f)), log1p_f);
        }
        // ln2 in two parts, the first of 16 bits so that k times it is exact.
        __m128 low = _mm_add_ps(log1p_f, _mm_mul_ps(kf, _mm_set1_ps(1.42860677e-06f)));
        if (corrected) low = _mm_add_ps(low, c);
        return _mm_add_ps(_mm_mul_ps(kf, _mm_set1_ps(0.693145751953125f)), low);
    }
};

// Log10: Ln's reduction, times log10(e). Double HA splits ln(1 + f) into a 21-bit head and its
// tail, so that the head times log10(e)'s 32-bit head, and k times log10(2)'s 40-bit head, are
// exact; the small products and the rounding error of the one large sum go into the tail (error
// below 1 ulp). LA and EP: k log10(2) + ln(1 + f) log10(e) with Ln's series of their degree.
// Float HA: double's EP kernel, widened.
struct Log10Fast {
    static __m128d ordinary(__m128d x) { return LnFast::ordinary(x); }
    static __m128 ordinary(__m128 x) { return LnFast::ordinary(x); }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        __m128d kd, f;
        LnFast::split(x, kd, f);
        const __m128d s = _mm_div_pd(f, _mm_add_pd(_mm_set1_pd(2.0), f));
        const __m128d R = LnFast::series(A, _mm_mul_pd(s, s));
        const __m128d log10_2 = _mm_set1_pd(0.3010299956639812), log10_e = _mm_set1_pd(0.4342944819032518);
        if (A == Accuracy::EP) {
            const __m128d log1p_f = _mm_mul_pd(s, _mm_add_pd(_mm_set1_pd(2.0), R));
            return _mm_add_pd(_mm_mul_pd(kd, log10_2), _mm_mul_pd(log1p_f, log10_e));
        }
        const __m128d hfsq = _mm_mul_pd(_mm_set1_pd(0.5), _mm_mul_pd(f, f));
        if (A == Accuracy::LA) {
            const __m128d log1p_f = _mm_sub_pd(f, _mm_sub_pd(hfsq, _mm_mul_pd(s, _mm_add_pd(hfsq, R))));
            return _mm_add_pd(_mm_mul_pd(kd, log10_2), _mm_mul_pd(log1p_f, log10_e));
        }
        const __m128d head_mask = _mm_castsi128_pd(_mm_set1_epi64x(static_cast<long long>(0xffffffff00000000ull)));
        const __m128d hi = _mm_and_pd(_mm_sub_pd(f, hfsq), head_mask);
        const __m128d lo = _mm_add_pd(_mm_sub_pd(_mm_sub_pd(f, hi), hfsq), _mm_mul_pd(s, _mm_add_pd(hfsq, R)));
        const __m128d e_hi = _mm_set1_pd(0.4342944818781689), e_lo = _mm_set1_pd(2.5082946711645275e-11);
        const __m128d k_hi = _mm_mul_pd(kd, _mm_set1_pd(0.3010299956640665));
        const __m128d f_hi = _mm_mul_pd(hi, e_hi);
        __m128d tail = _mm_add_pd(_mm_mul_pd(kd, _mm_set1_pd(-8.532344317057107e-14)),
                                  _mm_add_pd(_mm_mul_pd(_mm_add_pd(lo, hi), e_lo), _mm_mul_pd(lo, e_hi)));
        const __m128d sum = _mm_add_pd(k_hi, f_hi);
        tail = _mm_add_pd(tail, _mm_add_pd(_mm_sub_pd(k_hi, sum), f_hi));
        return _mm_add_pd(tail, sum);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) {
            return widened(x, [](__m128d v) { return eval<Accuracy::EP>(v); });
        }
        __m128 kf, f;
        LnFast::split(x, kf, f);
        const __m128 s = _mm_div_ps(f, _mm_add_ps(_mm_set1_ps(2.0f), f));
        const __m128 log1p_f = _mm_mul_ps(s, _mm_add_ps(_mm_set1_ps(2.0f), LnFast::series(A, _mm_mul_ps(s, s))));
        const __m128 scaled = _mm_mul_ps(log1p_f, _mm_set1_ps(0.434294492f));
        if (A == Accuracy::EP) return _mm_add_ps(_mm_mul_ps(kf, _mm_set1_ps(0.30103001f)), scaled);
        // log10(2) in two parts, the first of 16 bits so that k times it is exact.
        const __m128 low = _mm_add_ps(scaled, _mm_mul_ps(kf, _mm_set1_ps(-3.02435546e-06f)));
        return _mm_add_ps(_mm_mul_ps(kf, _mm_set1_ps(0.30103302001953125f)), low);
    }
};

// Log1p: u = 1 + x rounded and c its rounding error, exactly (1 - (u - x) from x = 1 on,
// x - (u - 1) below): ln(1 + x) = ln(u) + c/u to within far less than an ulp, by Ln's kernels.
struct Log1pFast {
    // x > -1, finite, nonzero; -1 (pole), below (domain), infinity, NaN and the zeros (whose
    // sign the result keeps) take the element path.
    static __m128d ordinary(__m128d x) {
        const __m128d range = _mm_and_pd(_mm_cmpgt_pd(x, _mm_set1_pd(-1.0)), _mm_cmple_pd(x, _mm_set1_pd(DBL_MAX)));
        return _mm_and_pd(range, _mm_cmpneq_pd(x, _mm_setzero_pd()));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 range = _mm_and_ps(_mm_cmpgt_ps(x, _mm_set1_ps(-1.0f)), _mm_cmple_ps(x, _mm_set1_ps(FLT_MAX)));
        return _mm_and_ps(range, _mm_cmpneq_ps(x, _mm_setzero_ps()));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        if (A == Accuracy::EP) return ep(x);
        const __m128d one = _mm_set1_pd(1.0), u = _mm_add_pd(one, x), large = _mm_cmpge_pd(x, one);
        const __m128d c = _mm_or_pd(_mm_and_pd(large, _mm_sub_pd(one, _mm_sub_pd(u, x))),
                                    _mm_andnot_pd(large, _mm_sub_pd(x, _mm_sub_pd(u, one))));
        return LnFast::log_plus<A, true>(u, _mm_div_pd(c, u));
    }
    // EP drops the correction: where 1 + x = m (k = 0) the reduced argument f is x itself,
    // exact; elsewhere ln(1 + x) >= ln(sqrt 2)/2 in magnitude and the rounding of 1 + x costs
    // only its 2^-53 relative.
    static __m128d ep(__m128d x) {
        __m128d kd, f;
        LnFast::split(_mm_add_pd(_mm_set1_pd(1.0), x), kd, f);
        const __m128d unscaled = _mm_cmpeq_pd(kd, _mm_setzero_pd());
        f = _mm_or_pd(_mm_and_pd(unscaled, x), _mm_andnot_pd(unscaled, f));
        const __m128d s = _mm_div_pd(f, _mm_add_pd(_mm_set1_pd(2.0), f));
        const __m128d R = LnFast::series(Accuracy::EP, _mm_mul_pd(s, s));
        const __m128d log1p_f = _mm_mul_pd(s, _mm_add_pd(_mm_set1_pd(2.0), R));
        return _mm_add_pd(_mm_mul_pd(kd, _mm_set1_pd(0.6931471805599453)), log1p_f);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) {
            return widened(x, [](__m128d v) { return eval<Accuracy::EP>(v); });
        }
        const __m128 one = _mm_set1_ps(1.0f), u = _mm_add_ps(one, x), large = _mm_cmpge_ps(x, one);
        const __m128 c = _mm_or_ps(_mm_and_ps(large, _mm_sub_ps(one, _mm_sub_ps(u, x))),
                                   _mm_andnot_ps(large, _mm_sub_ps(x, _mm_sub_ps(u, one))));
        return LnFast::log_plus<A, true>(u, _mm_div_ps(c, u));
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Ln> {
    using type = fast::LnFast;
};
template <>
struct FastKernel<real_kernels::Log1p> {
    using type = fast::Log1pFast;
};
template <>
struct FastKernel<real_kernels::Log10> {
    using type = fast::Log10Fast;
};

}  // namespace zrv_vml
