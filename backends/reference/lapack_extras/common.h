// What the lapack_extras routines share: the four precisions, conjugation that is the identity
// on real data, and the wrapped OpenBLAS and LAPACKE routines looked up once by name.
#pragma once

#include <complex>
#include <cstddef>

#include "core.h"

namespace zrv_extras {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

template <typename T>
struct Precision;
template <>
struct Precision<float> {
    using Real = float;
    static constexpr int index = 0;
};
template <>
struct Precision<double> {
    using Real = double;
    static constexpr int index = 1;
};
template <>
struct Precision<c8> {
    using Real = float;
    static constexpr int index = 2;
};
template <>
struct Precision<c16> {
    using Real = double;
    static constexpr int index = 3;
};

template <typename T>
inline T conjugate(T x) {
    return x;
}
template <typename R>
inline std::complex<R> conjugate(std::complex<R> x) {
    return std::conj(x);
}

inline bool same_letter(const char *c, char upper) { return *c == upper || *c == upper - 'A' + 'a'; }

// The wrapped routine NAMES[precision of T] of LIBRARY, looked up on the first call through the
// caller's SLOTS (one per precision; concurrent first calls store the same address).
template <typename F, typename T>
F *wrapped(void *(&slots)[4], const char *const (&names)[4], zrv_ref::Library library = zrv_ref::OPENBLAS) {
    return zrv_ref::cached_function<F>(slots[Precision<T>::index], library, names[Precision<T>::index]);
}

// LAPACKE's report of an illegal argument of a C form (its own LAPACKE_xerbla, which prints
// "Wrong parameter N in NAME"); INFO is the LAPACKE code (-position, the layout being 1).
ZRV_REF_HIDDEN void lapacke_illegal_argument(const char *name, int info);

constexpr int kRowMajor = 101, kColMajor = 102;

}  // namespace zrv_extras
