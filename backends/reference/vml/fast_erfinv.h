// ErfInv's, ErfcInv's and CdfNormInv's SSE2 kernels, in double. All three are erfinv(x) for
// x = X (ErfInv), x = 1 - y (ErfcInv, as a pair: 1 - y and its rounding error) and x = 1 - 2p
// (CdfNormInv = -sqrt 2 erfcinv(2p)), computed as x h(w) with w = -ln(1 - x^2) and h(w) =
// erfinv(x)/x, a smooth function of w (h(0) = sqrt(pi)/2, h ~ sqrt(w) for large w). 1 - x^2 is
// never formed by subtraction near x = +-1: it is (1 - |x|)(1 + |x|) for ErfInv and b(2 - b),
// b = min(y, 2 - y), for ErfcInv, so that the tails keep their relative accuracy down to the
// smallest normal y. h is a polynomial in w - centre on [0, 1/2] and on quarters of the binades
// [2^e, 2^(e+1)], e = -1..9 (w <= 708), its coefficients gathered per lane by the interval that
// w's exponent and two leading bits name. w's error enters the result damped (by at most a
// quarter), so HA takes Ln's HA kernel, degree 12 and the product x h with its rounding error
// (Dekker's product of x and h's constant term): below 1 ulp; LA takes Ln's LA kernel and degree
// 10; EP Ln's EP kernel and degree 6. Float widens to double: HA with EP's pieces, LA and EP with
// lower degrees.
#pragma once

#include <emmintrin.h>

#include <cfloat>

#include "fast_erf.h"
#include "fast_erfinv_tables.h"
#include "fast_ln.h"
#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// One accuracy's pieces: h's degree and table, Ln's accuracy, and whether the product keeps its
// rounding error.
template <int Degree, Accuracy LnAccuracy, bool Exact>
struct ErfInvPlan {
    static constexpr int degree = Degree;
    static constexpr Accuracy ln_accuracy = LnAccuracy;
    static constexpr bool exact = Exact;
    const double *table;
};

struct ErfInvCore {
    static constexpr ErfInvPlan<12, Accuracy::HA, true> kHA{kErfInvHA[0]};
    static constexpr ErfInvPlan<10, Accuracy::LA, false> kLA{kErfInvLA[0]};
    static constexpr ErfInvPlan<6, Accuracy::EP, false> kWide{kErfInvWide[0]};
    static constexpr ErfInvPlan<5, Accuracy::EP, false> kMid{kErfInvMid[0]};
    static constexpr ErfInvPlan<3, Accuracy::EP, false> kLow{kErfInvLow[0]};
    static constexpr int kIntervals = 45;

    // The interval of w: 0 below 1/2, then 1 + 4 (e + 1) + k for w in 2^e [1 + k/4, 1 + (k+1)/4).
    // Clamped, so that lanes that are not ordinary (whatever their w) read inside the table.
    static int interval(int raw) {
        const int i = raw - (1022 * 4 - 1);
        return i < 0 ? 0 : i < kIntervals ? i : kIntervals - 1;
    }

    // erfinv(x + xl) = head + tail (unrounded), for 1 - x^2 = m > 0 given without cancellation.
    template <typename Plan>
    static __m128d run(__m128d x, __m128d xl, __m128d m, const Plan &plan, __m128d *tail) {
        constexpr int n = Plan::degree;
        // m may round up to 1 + ulp for |x| < 2^-27: w is kept >= +0.
        const __m128d w = _mm_max_pd(_mm_sub_pd(_mm_setzero_pd(), LnFast::eval<Plan::ln_accuracy>(m)), _mm_setzero_pd());
        const __m128i raw = _mm_srli_epi64(_mm_castpd_si128(w), 50);
        const double *c0 = plan.table + (n + 3) * interval(_mm_cvtsi128_si32(raw));
        const double *c1 = plan.table + (n + 3) * interval(_mm_cvtsi128_si32(_mm_srli_si128(raw, 8)));
        const auto gather = [&](int k) { return _mm_loadh_pd(_mm_load_sd(c0 + k), c1 + k); };
        const __m128d t = _mm_sub_pd(w, gather(0));
        __m128d q = gather(1);
        for (int k = 2; k <= n; ++k) q = _mm_add_pd(gather(k), _mm_mul_pd(t, q));
        const __m128d rest = _mm_add_pd(gather(n + 2), _mm_mul_pd(t, q));  // h - h's constant's head
        const __m128d h0 = gather(n + 1);
        if (!Plan::exact) {
            *tail = _mm_setzero_pd();
            return _mm_mul_pd(x, _mm_add_pd(h0, rest));
        }
        const __m128d head = _mm_mul_pd(x, h0);
        *tail = _mm_add_pd(_mm_add_pd(ErfcFast::product_error(x, h0, head), _mm_mul_pd(x, rest)),
                           _mm_mul_pd(xl, _mm_add_pd(h0, rest)));
        return head;
    }

    // erfinv(x) for |x| < 1: 1 - x^2 = (1 - |x|)(1 + |x|), the first factor exact from 1/2 on.
    template <typename Plan>
    static __m128d erfinv(__m128d x, const Plan &plan, __m128d *tail) {
        const __m128d one = _mm_set1_pd(1.0), a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        const __m128d m = _mm_mul_pd(_mm_sub_pd(one, a), _mm_add_pd(one, a));
        return run(x, _mm_setzero_pd(), m, plan, tail);
    }

    // erfcinv(y) for 0 < y < 2: x = 1 - y as a pair (exact from y = 1/2 on), 1 - x^2 = b (2 - b)
    // with b = min(y, 2 - y) (2 - y exact where it is the smaller).
    template <typename Plan>
    static __m128d erfcinv(__m128d y, const Plan &plan, __m128d *tail) {
        const __m128d one = _mm_set1_pd(1.0), two = _mm_set1_pd(2.0);
        const __m128d x = _mm_sub_pd(one, y), xl = _mm_sub_pd(_mm_sub_pd(one, x), y);
        const __m128d b = _mm_min_pd(y, _mm_sub_pd(two, y));
        return run(x, xl, _mm_mul_pd(b, _mm_sub_pd(two, b)), plan, tail);
    }

    template <typename Plan>
    static __m128d erfinv_value(__m128d x, const Plan &plan) {
        __m128d tail;
        const __m128d head = erfinv(x, plan, &tail);
        return Plan::exact ? _mm_add_pd(head, tail) : head;
    }
    template <typename Plan>
    static __m128d erfcinv_value(__m128d y, const Plan &plan) {
        __m128d tail;
        const __m128d head = erfcinv(y, plan, &tail);
        return Plan::exact ? _mm_add_pd(head, tail) : head;
    }
    // -sqrt(2) erfcinv(2p), the product by sqrt 2's two parts with its rounding error in HA.
    template <typename Plan>
    static __m128d cdfnorminv_value(__m128d p, const Plan &plan) {
        const __m128d sqrt2 = _mm_set1_pd(0x1.6a09e667f3bcdp+0), sqrt2_lo = _mm_set1_pd(-0x1.bdd3413b26456p-54);
        __m128d tail;
        const __m128d head = erfcinv(_mm_add_pd(p, p), plan, &tail);
        if (!Plan::exact) return _mm_mul_pd(_mm_set1_pd(-0x1.6a09e667f3bcdp+0), head);
        const __m128d product = _mm_mul_pd(head, sqrt2);
        __m128d rest = _mm_add_pd(ErfcFast::product_error(head, sqrt2, product), _mm_mul_pd(tail, sqrt2));
        rest = _mm_add_pd(rest, _mm_mul_pd(head, sqrt2_lo));
        return _mm_sub_pd(_mm_setzero_pd(), _mm_add_pd(product, rest));
    }
};

// The three kernels: each mode's plan, and float through the double kernel.
template <typename Derived>
struct InverseErrorFunction {
    template <Accuracy A>
    static __m128d eval(__m128d x) {
        if (A == Accuracy::HA) return Derived::value(x, ErfInvCore::kHA);
        if (A == Accuracy::LA) return Derived::value(x, ErfInvCore::kLA);
        return Derived::value(x, ErfInvCore::kWide);
    }
    template <Accuracy A>
    static __m128 eval(__m128 x) {
        if (A == Accuracy::HA) return widened(x, [](__m128d v) { return Derived::value(v, ErfInvCore::kWide); });
        if (A == Accuracy::LA) return widened(x, [](__m128d v) { return Derived::value(v, ErfInvCore::kMid); });
        return widened(x, [](__m128d v) { return Derived::value(v, ErfInvCore::kLow); });
    }
};

// |x| from 2^-968 (double; 2^-125 in float) up to below 1. Below, erfinv(x) = 0.886 x comes near
// the subnormal range, where HA's product error would itself be subnormal and inexact: tiny
// arguments, zeros (whose sign the result keeps), subnormals, +-1 (poles), beyond (domain
// errors) and NaN take the element path.
struct ErfInvFast : InverseErrorFunction<ErfInvFast> {
    template <typename Plan>
    static __m128d value(__m128d x, const Plan &plan) {
        return ErfInvCore::erfinv_value(x, plan);
    }
    static __m128d ordinary(__m128d x) {
        const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmpge_pd(a, _mm_set1_pd(0x1p-968)), _mm_cmplt_pd(a, _mm_set1_pd(1.0)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmpge_ps(a, _mm_set1_ps(0x1p-125f)), _mm_cmplt_ps(a, _mm_set1_ps(1.0f)));
    }
};

// y from the smallest normal number up to below 2; 0 and 2 (poles), subnormals, outside
// (domain errors) and NaN take the element path.
struct ErfcInvFast : InverseErrorFunction<ErfcInvFast> {
    template <typename Plan>
    static __m128d value(__m128d y, const Plan &plan) {
        return ErfInvCore::erfcinv_value(y, plan);
    }
    static __m128d ordinary(__m128d y) {
        return _mm_and_pd(_mm_cmpge_pd(y, _mm_set1_pd(DBL_MIN)), _mm_cmplt_pd(y, _mm_set1_pd(2.0)));
    }
    static __m128 ordinary(__m128 y) {
        return _mm_and_ps(_mm_cmpge_ps(y, _mm_set1_ps(FLT_MIN)), _mm_cmplt_ps(y, _mm_set1_ps(2.0f)));
    }
};

// p from the smallest normal number up to below 1, but 1/2, whose result is +0 (x h(w) would
// give -0); 0 and 1 (poles), outside (domain errors), subnormals and NaN take the element path.
struct CdfNormInvFast : InverseErrorFunction<CdfNormInvFast> {
    template <typename Plan>
    static __m128d value(__m128d p, const Plan &plan) {
        return ErfInvCore::cdfnorminv_value(p, plan);
    }
    static __m128d ordinary(__m128d p) {
        const __m128d range = _mm_and_pd(_mm_cmpge_pd(p, _mm_set1_pd(DBL_MIN)), _mm_cmplt_pd(p, _mm_set1_pd(1.0)));
        return _mm_and_pd(range, _mm_cmpneq_pd(p, _mm_set1_pd(0.5)));
    }
    static __m128 ordinary(__m128 p) {
        const __m128 range = _mm_and_ps(_mm_cmpge_ps(p, _mm_set1_ps(FLT_MIN)), _mm_cmplt_ps(p, _mm_set1_ps(1.0f)));
        return _mm_and_ps(range, _mm_cmpneq_ps(p, _mm_set1_ps(0.5f)));
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::ErfInv> {
    using type = fast::ErfInvFast;
};
template <>
struct FastKernel<real_kernels::ErfcInv> {
    using type = fast::ErfcInvFast;
};
template <>
struct FastKernel<real_kernels::CdfNormInv> {
    using type = fast::CdfNormInvFast;
};

}  // namespace zrv_vml
