// The four precisions as the reference back-end's tests name them: the complex types, the real
// type under each, and whether a type is complex.
#pragma once

#include <complex>
#include <type_traits>

namespace zrv_precision {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

template <typename T>
struct RealOf {
    using type = T;
};
template <typename R>
struct RealOf<std::complex<R>> {
    using type = R;
};
template <typename T>
using Real = typename RealOf<T>::type;
template <typename T>
constexpr bool kComplex = !std::is_same<T, Real<T>>::value;

}  // namespace zrv_precision
