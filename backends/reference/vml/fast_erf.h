// Erf's, Erfc's and CdfNorm's SSE2 kernels, in double. On |x| < 27/32, erf(x) = x + x h(x^2), h a
// polynomial in x^2 - centre whose constant term is kept as a pair (hi, lo). Above,
// erfc(a) = exp(-a^2) R(a), R(a) = erfc(a) exp(a^2) a polynomial in a - centre on intervals of
// width 1/2 from 15/32 (coefficients gathered per lane), and erf(a) = 1 - erfc(a) up to 6, where
// |x| is clamped and the result rounds to +-1 (erfc/erf < 1/3 there, so erfc's errors shrink).
// exp(-a^2) takes ExpFast's reduction and table, with a^2 as a pair in HA and LA. HA keeps the
// table's tail and degree 5, LA degree 4, EP degree 2 and a^2 rounded; LA and EP take lower
// degrees of h and R. Float runs the double kernel on the widened arguments with the Wide (HA),
// Mid (LA) or Low (EP) coefficients. The odd symmetry is |x|'s result with x's sign bit put back.
#pragma once

#include <emmintrin.h>

#include "fast_erf_tables.h"
#include "fast_exp.h"
#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// One accuracy's coefficients: degrees of h and R, and the exp used (0 HA, 1 LA, 2 EP).
template <int HDegree, int RDegree, int ExpLevel>
struct ErfPlan {
    static constexpr int h_degree = HDegree, r_degree = RDegree, exp_level = ExpLevel;
    const double *small, *scaled;
};

struct ErfFast {
    static constexpr double kClamp = 5.96875;  // erfc below 2^-55 beyond: the result rounds to 1
    static constexpr double kSwitch = 0.84375;  // from the central polynomial to 1 - exp(-x^2) R(x)
    static constexpr double kTableStart = 0.46875;  // R's first interval

    // exp(-(hi + lo)) = scale (head + tail) for hi in [0, 710], by ExpFast's reduction by ln2/128
    // and its table: head + tail in [1/2, 2] (tail, HA only, the rounding error of head), scale =
    // 2^floor(n/128), normal over that range.
    struct Exp {
        __m128d head, tail, scale;
    };
    template <int Level>
    static Exp exp_minus(__m128d hi, __m128d lo) {
        const __m128d shift = _mm_set1_pd(0x1.8p52);
        const __m128d z = _mm_sub_pd(_mm_setzero_pd(), hi);
        const __m128d kd = _mm_add_pd(_mm_mul_pd(z, _mm_set1_pd(184.6649652337873)), shift);
        const __m128d nd = _mm_sub_pd(kd, shift);
        __m128d r = _mm_sub_pd(z, _mm_mul_pd(nd, _mm_set1_pd(0.005415212347998022)));
        r = _mm_sub_pd(r, _mm_mul_pd(nd, _mm_set1_pd(1.2655086083325438e-13)));
        if (Level < 2) r = _mm_sub_pd(r, lo);
        const __m128i n = _mm_sub_epi64(_mm_castpd_si128(kd), _mm_castpd_si128(shift));
        const int j0 = _mm_cvtsi128_si32(n) & 127, j1 = _mm_cvtsi128_si32(_mm_srli_si128(n, 8)) & 127;
        const __m128d e0 = _mm_load_pd(kExp2Table.v + 2 * j0), e1 = _mm_load_pd(kExp2Table.v + 2 * j1);
        const __m128d t = _mm_unpacklo_pd(e0, e1);
        const __m128i k = _mm_slli_epi64(_mm_andnot_si128(_mm_set1_epi64x(127), n), 45);
        Exp e;
        e.scale = _mm_castsi128_pd(_mm_add_epi64(_mm_castpd_si128(_mm_set1_pd(1.0)), k));
        e.tail = _mm_setzero_pd();
        __m128d p;
        if (Level == 0) {
            p = _mm_add_pd(_mm_set1_pd(0.041666681939858986), _mm_mul_pd(r, _mm_set1_pd(0.008333335878865332)));
            p = _mm_add_pd(_mm_set1_pd(0.16666666666665733), _mm_mul_pd(r, p));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_add_pd(r, _mm_mul_pd(_mm_mul_pd(r, r), p));
            const __m128d rest = _mm_add_pd(_mm_unpackhi_pd(e0, e1), _mm_mul_pd(t, p));
            e.head = _mm_add_pd(t, rest);
            e.tail = _mm_add_pd(_mm_sub_pd(t, e.head), rest);
        } else if (Level == 1) {
            p = _mm_add_pd(_mm_set1_pd(0.1666667430326306), _mm_mul_pd(r, _mm_set1_pd(0.041666681939858986)));
            p = _mm_add_pd(_mm_set1_pd(0.49999999999995803), _mm_mul_pd(r, p));
            p = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(0.99999999999986), _mm_mul_pd(r, p)));
            e.head = _mm_add_pd(t, _mm_add_pd(_mm_unpackhi_pd(e0, e1), _mm_mul_pd(t, p)));
        } else {
            p = _mm_mul_pd(r, _mm_add_pd(_mm_set1_pd(1.0), _mm_mul_pd(r, _mm_set1_pd(0.5))));
            e.head = _mm_add_pd(t, _mm_mul_pd(t, p));
        }
        return e;
    }

    // b^2 - b*b exactly, from b's halves of 26 bits.
    static __m128d square_tail(__m128d b, __m128d square) {
        const __m128d split = _mm_mul_pd(b, _mm_set1_pd(134217729.0));
        const __m128d bh = _mm_sub_pd(split, _mm_sub_pd(split, b));
        const __m128d bl = _mm_sub_pd(b, bh);
        __m128d lo = _mm_sub_pd(_mm_mul_pd(bh, bh), square);
        lo = _mm_add_pd(lo, _mm_mul_pd(_mm_add_pd(bh, bh), bl));
        return _mm_add_pd(lo, _mm_mul_pd(bl, bl));
    }

    // h(a^2), erf(a) = a + a h(a^2) for |a| <= 1.
    template <typename Plan>
    static __m128d scaled_h(__m128d a, const Plan &plan) {
        constexpr int hn = Plan::h_degree;
        const double *c = plan.small;
        const __m128d s = _mm_mul_pd(a, a);
        __m128d t = _mm_sub_pd(s, _mm_set1_pd(c[0]));
        if (Plan::exp_level == 0) t = _mm_add_pd(t, square_tail(a, s));  // HA: a^2's rounding error too
        __m128d q = _mm_set1_pd(c[1]);
        for (int k = 2; k <= hn; ++k) q = _mm_add_pd(_mm_set1_pd(c[k]), _mm_mul_pd(t, q));
        __m128d h = _mm_mul_pd(t, q);
        if (Plan::exp_level < 2) h = _mm_add_pd(_mm_set1_pd(c[hn + 2]), h);
        return _mm_add_pd(_mm_set1_pd(c[hn + 1]), h);
    }

    // erf(a) for a = |x| >= 0 (any value where a is not finite: the lane is not ordinary).
    template <typename Plan>
    static __m128d positive(__m128d a, const Plan &plan) {
        constexpr int rn = Plan::r_degree;
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d small = _mm_cmplt_pd(a, _mm_set1_pd(kSwitch));
        const int which = _mm_movemask_pd(small);
        __m128d ys = one, yl = one;
        if (which != 0) ys = _mm_add_pd(a, _mm_mul_pd(a, scaled_h(a, plan)));
        if (which != 3) {
            const __m128d b = _mm_max_pd(_mm_min_pd(a, _mm_set1_pd(kClamp)), _mm_set1_pd(kSwitch));
            const __m128i index = _mm_cvttpd_epi32(_mm_add_pd(b, _mm_sub_pd(b, _mm_set1_pd(2 * kTableStart))));
            const double *c0 = plan.scaled + (rn + 3) * _mm_cvtsi128_si32(index);
            const double *c1 = plan.scaled + (rn + 3) * _mm_cvtsi128_si32(_mm_srli_si128(index, 4));
            const auto gather = [&](int k) { return _mm_loadh_pd(_mm_load_sd(c0 + k), c1 + k); };
            const __m128d t = _mm_sub_pd(b, gather(0));
            __m128d q = gather(1);
            for (int k = 2; k <= rn; ++k) q = _mm_add_pd(gather(k), _mm_mul_pd(t, q));
            __m128d r = _mm_mul_pd(t, q);
            if (Plan::exp_level < 2) r = _mm_add_pd(gather(rn + 2), r);
            r = _mm_add_pd(gather(rn + 1), r);
            const __m128d hi = _mm_mul_pd(b, b);
            const __m128d lo = Plan::exp_level < 2 ? square_tail(b, hi) : _mm_setzero_pd();
            const Exp e = exp_minus<Plan::exp_level>(hi, lo);
            yl = _mm_sub_pd(one, _mm_mul_pd(_mm_mul_pd(_mm_add_pd(e.head, e.tail), r), e.scale));
        }
        return _mm_or_pd(_mm_and_pd(small, ys), _mm_andnot_pd(small, yl));
    }

    static constexpr ErfPlan<11, 13, 0> kHA{kErfSmallHA, kErfcScaledHA[0]};
    static constexpr ErfPlan<10, 12, 1> kLA{kErfSmallLA, kErfcScaledLA[0]};
    static constexpr ErfPlan<6, 7, 2> kWide{kErfSmallWide, kErfcScaledWide[0]};
    static constexpr ErfPlan<5, 6, 2> kMid{kErfSmallMid, kErfcScaledMid[0]};
    static constexpr ErfPlan<3, 4, 2> kLow{kErfSmallLow, kErfcScaledLow[0]};

    // Finite with a normal result: |x| >= the smallest normal number; zeros, subnormals, NaN and
    // infinities take the element path.
    static __m128d ordinary(__m128d x) {
        const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
        return _mm_and_pd(_mm_cmpge_pd(a, _mm_set1_pd(0x1p-1022)), _mm_cmple_pd(a, _mm_set1_pd(0x1.fffffffffffffp1023)));
    }
    static __m128 ordinary(__m128 x) {
        const __m128 a = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
        return _mm_and_ps(_mm_cmpge_ps(a, _mm_set1_ps(0x1p-126f)), _mm_cmple_ps(a, _mm_set1_ps(0x1.fffffep127f)));
    }

    template <typename Plan>
    static __m128d signed_erf(__m128d x, const Plan &plan) {
        const __m128d sign = _mm_set1_pd(-0.0);
        return _mm_or_pd(_mm_and_pd(sign, x), positive(_mm_andnot_pd(sign, x), plan));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        if (A == Accuracy::HA) return signed_erf(x, kHA);
        if (A == Accuracy::LA) return signed_erf(x, kLA);
        return signed_erf(x, kWide);
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        const auto run = [&](const auto &plan) {
            const __m128d lo = signed_erf(_mm_cvtps_pd(x), plan);
            const __m128d hi = signed_erf(_mm_cvtps_pd(_mm_movehl_ps(x, x)), plan);
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        };
        if (A == Accuracy::HA) return run(kWide);
        if (A == Accuracy::LA) return run(kMid);
        return run(kLow);
    }
};

// Erfc: on |x| < 15/32, 1 - erf(x) from Erf's central polynomial (erf(x) < 1/2: the subtraction
// loses nothing); above, erfc(a) = exp(-a^2) R(a), R on 53 intervals of width 1/2 up to the
// underflow threshold (26.5 in double, 9.15 in float), and erfc(-a) = 2 - erfc(a). HA takes
// exp(-a^2) and R as pairs and their product exactly (Dekker's product from 26-bit halves), and
// scales by 2^k last, exact while the result is normal: below 0.6 ulp.
struct ErfcFast {
    static constexpr double kLargest = 26.5, kLargestFloat = 9.15;
    static constexpr double kSwitch = ErfFast::kTableStart;
    // LA: HA's R (the first interval needs its degree), Erf's LA exp and a rounded product.
    static constexpr ErfPlan<10, 13, 1> kLA{kErfSmallLA, kErfcScaledHA[0]};

    // Finite and at most the threshold: beyond, the result is subnormal or zero.
    static __m128d ordinary(__m128d x) {
        return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(-0x1.fffffffffffffp1023)), _mm_cmple_pd(x, _mm_set1_pd(kLargest)));
    }
    static __m128 ordinary(__m128 x) {
        return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(-0x1.fffffep127f)),
                          _mm_cmple_ps(x, _mm_set1_ps(static_cast<float>(kLargestFloat))));
    }

    // hi + lo = a b exactly (Dekker's product from 26-bit halves).
    static __m128d product_error(__m128d a, __m128d b, __m128d product) {
        const __m128d c = _mm_set1_pd(134217729.0);
        const __m128d sa = _mm_mul_pd(a, c), sb = _mm_mul_pd(b, c);
        const __m128d ah = _mm_sub_pd(sa, _mm_sub_pd(sa, a)), bh = _mm_sub_pd(sb, _mm_sub_pd(sb, b));
        const __m128d al = _mm_sub_pd(a, ah), bl = _mm_sub_pd(b, bh);
        __m128d e = _mm_sub_pd(_mm_mul_pd(ah, bh), product);
        e = _mm_add_pd(e, _mm_mul_pd(ah, bl));
        e = _mm_add_pd(e, _mm_mul_pd(al, bh));
        return _mm_add_pd(e, _mm_mul_pd(al, bl));
    }

    // erfc(x + xl), xl a tail below x's rounding error (Pair) or none.
    template <bool Pair, typename Plan>
    static __m128d run(__m128d x, __m128d xl, const Plan &plan, double largest) {
        constexpr int rn = Plan::r_degree;
        const __m128d one = _mm_set1_pd(1.0), sign = _mm_set1_pd(-0.0);
        const __m128d a = _mm_andnot_pd(sign, x);
        const __m128d small = _mm_cmplt_pd(a, _mm_set1_pd(kSwitch));
        const int which = _mm_movemask_pd(small);
        __m128d ys = one, yl = one;
        if (which != 0) {
            // 1 - x - x h(x^2), with 1 - x and its rounding error (a two-sum).
            const __m128d xs = _mm_max_pd(_mm_min_pd(x, _mm_set1_pd(kSwitch)), _mm_set1_pd(-kSwitch));
            const __m128d head = _mm_sub_pd(one, xs);
            const __m128d error = _mm_sub_pd(_mm_sub_pd(one, head), xs);
            __m128d rest = _mm_sub_pd(_mm_mul_pd(xs, ErfFast::scaled_h(xs, plan)), error);
            if (Pair) {  // + xl erf'(x), erf'(x) = 2/sqrt(pi) exp(-x^2) to 3% here (xl is tiny)
                const __m128d slope = _mm_mul_pd(_mm_set1_pd(1.1283791670955126), _mm_sub_pd(one, _mm_mul_pd(xs, xs)));
                rest = _mm_add_pd(rest, _mm_mul_pd(xl, slope));
            }
            ys = _mm_sub_pd(head, rest);
        }
        if (which != 3) {
            const __m128d b = _mm_max_pd(_mm_min_pd(a, _mm_set1_pd(largest)), _mm_set1_pd(kSwitch));
            const __m128i index = _mm_cvttpd_epi32(_mm_add_pd(b, _mm_sub_pd(b, _mm_set1_pd(2 * ErfFast::kTableStart))));
            const double *c0 = plan.scaled + (rn + 3) * _mm_cvtsi128_si32(index);
            const double *c1 = plan.scaled + (rn + 3) * _mm_cvtsi128_si32(_mm_srli_si128(index, 4));
            const auto gather = [&](int k) { return _mm_loadh_pd(_mm_load_sd(c0 + k), c1 + k); };
            // |x + xl| = b + bl.
            const __m128d bl = Pair ? _mm_xor_pd(xl, _mm_and_pd(sign, x)) : _mm_setzero_pd();
            __m128d t = _mm_sub_pd(b, gather(0));
            if (Pair) t = _mm_add_pd(t, bl);
            __m128d q = gather(1);
            for (int k = 2; k <= rn; ++k) q = _mm_add_pd(gather(k), _mm_mul_pd(t, q));
            __m128d s = _mm_mul_pd(t, q);
            if (Plan::exp_level < 2) s = _mm_add_pd(gather(rn + 2), s);
            const __m128d r0 = gather(rn + 1), r = _mm_add_pd(r0, s);
            const __m128d hi = _mm_mul_pd(b, b);
            __m128d lo = Plan::exp_level < 2 ? ErfFast::square_tail(b, hi) : _mm_setzero_pd();
            if (Pair && Plan::exp_level < 2) lo = _mm_add_pd(lo, _mm_mul_pd(_mm_add_pd(b, b), bl));
            const ErfFast::Exp e = ErfFast::exp_minus<Plan::exp_level>(hi, lo);
            __m128d y = _mm_mul_pd(e.head, r);
            if (Plan::exp_level == 0) {
                const __m128d r_tail = _mm_add_pd(_mm_sub_pd(r0, r), s);
                const __m128d rest = _mm_add_pd(_mm_mul_pd(e.head, r_tail), _mm_mul_pd(e.tail, r));
                y = _mm_add_pd(y, _mm_add_pd(product_error(e.head, r, y), rest));
            }
            y = _mm_mul_pd(y, e.scale);
            const __m128d negative = _mm_cmplt_pd(x, _mm_setzero_pd());
            yl = _mm_or_pd(_mm_andnot_pd(negative, y), _mm_and_pd(negative, _mm_sub_pd(_mm_set1_pd(2.0), y)));
        }
        return _mm_or_pd(_mm_and_pd(small, ys), _mm_andnot_pd(small, yl));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        const __m128d none = _mm_setzero_pd();
        if (A == Accuracy::HA) return run<false>(x, none, ErfFast::kHA, kLargest);
        if (A == Accuracy::LA) return run<false>(x, none, kLA, kLargest);
        return run<false>(x, none, ErfFast::kWide, kLargest);
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        const auto widened = [&](const auto &plan) {
            const __m128d none = _mm_setzero_pd();
            const __m128d lo = run<false>(_mm_cvtps_pd(x), none, plan, kLargestFloat);
            const __m128d hi = run<false>(_mm_cvtps_pd(_mm_movehl_ps(x, x)), none, plan, kLargestFloat);
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        };
        if (A == Accuracy::HA) return widened(ErfFast::kWide);
        if (A == Accuracy::LA) return widened(ErfFast::kMid);
        return widened(ErfFast::kLow);
    }
};

// CdfNorm(x) = erfc(-x/sqrt 2)/2 through Erfc's kernel: in double -x/sqrt 2 is taken as a pair
// (HA and LA: Dekker's product by 1/sqrt 2's two parts), its tail entering R's variable, the
// square and the central polynomial; float widens. Down to x = -37.47 (-12.86 in float), where
// the result stays normal.
struct CdfNormFast {
    static constexpr double kLowest = -37.47, kLowestFloat = -12.86;
    static __m128d ordinary(__m128d x) {
        return _mm_and_pd(_mm_cmpge_pd(x, _mm_set1_pd(kLowest)), _mm_cmple_pd(x, _mm_set1_pd(0x1.fffffffffffffp1023)));
    }
    static __m128 ordinary(__m128 x) {
        return _mm_and_ps(_mm_cmpge_ps(x, _mm_set1_ps(static_cast<float>(kLowestFloat))),
                          _mm_cmple_ps(x, _mm_set1_ps(0x1.fffffep127f)));
    }

    template <bool Pair, typename Plan>
    static __m128d run(__m128d x, const Plan &plan, double largest) {
        // Beyond 40 the result rounds to 1; the clamp keeps the product's split finite.
        const __m128d c = _mm_min_pd(x, _mm_set1_pd(40.0));
        const __m128d hi = _mm_mul_pd(c, _mm_set1_pd(-0.70710678118654757));
        __m128d lo = _mm_setzero_pd();
        if (Pair) {
            lo = ErfcFast::product_error(c, _mm_set1_pd(-0.70710678118654757), hi);
            lo = _mm_add_pd(lo, _mm_mul_pd(c, _mm_set1_pd(4.8336466567264567e-17)));
        }
        return _mm_mul_pd(_mm_set1_pd(0.5), ErfcFast::run<Pair>(hi, lo, plan, largest));
    }

    template <Accuracy A>
    static __m128d eval(__m128d x) {
        if (A == Accuracy::HA) return run<true>(x, ErfFast::kHA, ErfcFast::kLargest);
        if (A == Accuracy::LA) return run<true>(x, ErfcFast::kLA, ErfcFast::kLargest);
        return run<false>(x, ErfFast::kWide, ErfcFast::kLargest);
    }

    template <Accuracy A>
    static __m128 eval(__m128 x) {
        const auto widened = [&](const auto &plan) {
            const __m128d lo = run<false>(_mm_cvtps_pd(x), plan, ErfcFast::kLargestFloat);
            const __m128d hi = run<false>(_mm_cvtps_pd(_mm_movehl_ps(x, x)), plan, ErfcFast::kLargestFloat);
            return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
        };
        if (A == Accuracy::HA) return widened(ErfFast::kWide);
        if (A == Accuracy::LA) return widened(ErfFast::kMid);
        return widened(ErfFast::kLow);
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Erf> {
    using type = fast::ErfFast;
};
template <>
struct FastKernel<real_kernels::Erfc> {
    using type = fast::ErfcFast;
};
template <>
struct FastKernel<real_kernels::CdfNorm> {
    using type = fast::CdfNormFast;
};

}  // namespace zrv_vml
