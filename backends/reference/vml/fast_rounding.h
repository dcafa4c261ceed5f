// SSE2 kernels of the functions whose results IEEE arithmetic gives exactly: the rounding
// functions (Floor, Ceil, Trunc, Round, Rint, NearbyInt, Frac) and Abs, Inv, Sqr. Their
// results are the element path's to the bit in every mode, so the mode buys nothing here and
// one kernel serves all three (mode_free).
//
// Rounding to an integer: below 2^52 (2^23 in float) in magnitude, (x + c) - c with
// c = copysign(2^52, x) is rint(x) in the current rounding mode, an integer next to x; Floor,
// Ceil, Trunc and Round correct it by one where it lies on the wrong side, which holds in every
// rounding mode. Every one of these results has the sign of x (zeros included), so the sign
// bit is copied from x at the end. Larger magnitudes are integers already: they, NaN and the
// infinities take the element path.
#pragma once

#include <emmintrin.h>

#include "fast_ops.h"
#include "vml_fast_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// The magnitude of R with the sign of X.
template <typename V>
V with_sign_of(V r, V x) {
    using O = Ops<V>;
    return O::or_(O::andnot(O::sign_mask(), r), O::and_(O::sign_mask(), x));
}

// rint(x) in the current rounding mode, |x| < 2^52 (2^23); the sign is fixed by the callers.
template <typename V>
V nearest_integer(V x) {
    using O = Ops<V>;
    const V c = O::or_(O::integral(), O::and_(O::sign_mask(), x));
    return O::sub(O::add(x, c), c);
}

// x, minus 1 where r > x (Floor), or plus 1 where r < x (Ceil).
template <typename V>
V floor_of(V x) {
    using O = Ops<V>;
    const V r = nearest_integer(x);
    return with_sign_of(O::sub(r, O::and_(O::lt(x, r), O::set(1))), x);
}
template <typename V>
V ceil_of(V x) {
    using O = Ops<V>;
    const V r = nearest_integer(x);
    return with_sign_of(O::add(r, O::and_(O::lt(r, x), O::set(1))), x);
}
// Floor of the magnitude, with x's sign.
template <typename V>
V trunc_of(V x) {
    using O = Ops<V>;
    return with_sign_of(floor_of(O::andnot(O::sign_mask(), x)), x);
}

// Magnitudes below 2^52 (2^23); the larger numbers are integers already, and they, NaN and the
// infinities take the element path, which gives them back.
struct RoundingFast {
    static constexpr bool mode_free = true;
    template <typename V>
    static V ordinary(V x) {
        using O = Ops<V>;
        return O::lt(O::andnot(O::sign_mask(), x), O::integral());
    }
};

struct FloorFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        return floor_of(x);
    }
};
struct CeilFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        return ceil_of(x);
    }
};
struct TruncFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        return trunc_of(x);
    }
};
// Halfway cases away from zero: the magnitude's floor, plus 1 where the rest is at least 1/2
// (the rest is exact).
struct RoundFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        using O = Ops<V>;
        const V magnitude = O::andnot(O::sign_mask(), x);
        const V t = floor_of(magnitude);
        const V up = O::and_(O::ge(O::sub(magnitude, t), O::set(0.5)), O::set(1));
        return with_sign_of(O::add(t, up), x);
    }
};
// Rint and NearbyInt round in the current rounding mode (the element path's std::rint and
// std::nearbyint do too).
struct RintFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        return with_sign_of(nearest_integer(x), x);
    }
};
// x - trunc(x), as the element path computes it (an integral x gives +0).
struct FracFast : RoundingFast {
    template <Accuracy, typename V>
    static V eval(V x) {
        return Ops<V>::sub(x, trunc_of(x));
    }
};

// Abs clears the sign bit of every lane, NaN and infinities included, as fabs does.
struct AbsFast {
    static constexpr bool mode_free = true;
    template <typename V>
    static V ordinary(V) {
        return Ops<V>::all();
    }
    template <Accuracy, typename V>
    static V eval(V x) {
        return Ops<V>::andnot(Ops<V>::sign_mask(), x);
    }
};
// 1/x for normal finite x (a subnormal's reciprocal can overflow; zero is a pole).
struct InvFast {
    static constexpr bool mode_free = true;
    template <typename V>
    static V ordinary(V x) {
        using O = Ops<V>;
        const V magnitude = O::andnot(O::sign_mask(), x);
        return O::and_(O::ge(magnitude, O::set(O::kMin)), O::le(magnitude, O::set(O::kMax)));
    }
    template <Accuracy, typename V>
    static V eval(V x) {
        return Ops<V>::div(Ops<V>::set(1), x);
    }
};
// x^2 where it cannot overflow: |x| < 2^511 (2^63 in float).
struct SqrFast {
    static constexpr bool mode_free = true;
    template <typename V>
    static V ordinary(V x) {
        using O = Ops<V>;
        return O::lt(O::andnot(O::sign_mask(), x), O::set(O::kSqrtMax));
    }
    template <Accuracy, typename V>
    static V eval(V x) {
        return Ops<V>::mul(x, x);
    }
};

}  // namespace fast

template <>
struct FastKernel<real_kernels::Floor> {
    using type = fast::FloorFast;
};
template <>
struct FastKernel<real_kernels::Ceil> {
    using type = fast::CeilFast;
};
template <>
struct FastKernel<real_kernels::Trunc> {
    using type = fast::TruncFast;
};
template <>
struct FastKernel<real_kernels::Round> {
    using type = fast::RoundFast;
};
template <>
struct FastKernel<real_kernels::Rint> {
    using type = fast::RintFast;
};
template <>
struct FastKernel<real_kernels::NearbyInt> {
    using type = fast::RintFast;
};
template <>
struct FastKernel<real_kernels::Frac> {
    using type = fast::FracFast;
};
template <>
struct FastKernel<real_kernels::Abs> {
    using type = fast::AbsFast;
};
template <>
struct FastKernel<real_kernels::Inv> {
    using type = fast::InvFast;
};
template <>
struct FastKernel<real_kernels::Sqr> {
    using type = fast::SqrFast;
};

}  // namespace zrv_vml
