// SSE2 kernels of the arithmetic operators Add, Sub, Mul and Div: one instruction per block,
// exact (correctly rounded) in every mode, so one kernel serves all three (mode_free). The
// vector path keeps the lanes with a finite result; the others (NaN or infinite operands,
// overflow, division by zero) go through the element path, which reports overflow and poles.
// Underflow to subnormals or zero is not reported, on either path.
#pragma once

#include "fast_ops.h"
#include "vml_fast_binary_loop.h"
#include "vml_real_kernels.h"

namespace zrv_vml {
namespace fast {

// The lanes where the result is finite: then the operands were finite and nothing overflowed or
// divided by zero (x/inf = 0 comes back as IEEE division gives it, as on the element path).
// The compiler computes the operation once for ordinary and eval.
template <typename V>
V finite_result(V r) {
    using O = Ops<V>;
    return O::le(O::andnot(O::sign_mask(), r), O::set(O::kMax));
}

// An operator OP (a struct with apply(x, y)) as a fast kernel.
template <typename Op>
struct OperatorFast {
    static constexpr bool mode_free = true;
    static constexpr bool result_checked = true;
    template <typename V>
    static V ordinary(V x, V y) {
        return finite_result(Op::apply(x, y));
    }
    template <Accuracy, typename V>
    static V eval(V x, V y) {
        return Op::apply(x, y);
    }
};
#define ZRV_VML_OPERATOR(name, operation)      \
    struct name##Op {                          \
        template <typename V>                  \
        static V apply(V x, V y) {             \
            return Ops<V>::operation(x, y);    \
        }                                      \
    };                                         \
    using name##Fast = OperatorFast<name##Op>;
ZRV_VML_OPERATOR(Add, add)
ZRV_VML_OPERATOR(Sub, sub)
ZRV_VML_OPERATOR(Mul, mul)
ZRV_VML_OPERATOR(Div, div)
#undef ZRV_VML_OPERATOR

}  // namespace fast

template <>
struct FastKernel<real_kernels::Add> {
    using type = fast::AddFast;
};
template <>
struct FastKernel<real_kernels::Sub> {
    using type = fast::SubFast;
};
template <>
struct FastKernel<real_kernels::Mul> {
    using type = fast::MulFast;
};
template <>
struct FastKernel<real_kernels::Div> {
    using type = fast::DivFast;
};

}  // namespace zrv_vml
