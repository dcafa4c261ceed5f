// The element loops of the vector functions. The normal path is the kernel and one finiteness
// test per result; only a non-finite result takes the out-of-line path that tells a domain
// error, a pole or an overflow from a NaN or infinite argument passed through.
#pragma once

#include <cmath>
#include <type_traits>

#include "vml_errors.h"
#include "vml_real_kernels.h"

namespace zrv_vml {

// Element traits: real elements, complex elements, and the result pairs of SinCos and Modf.
inline bool has_nan(float x) { return std::isnan(x); }
inline bool has_nan(double x) { return std::isnan(x); }
inline bool has_inf(float x) { return std::isinf(x); }
inline bool has_inf(double x) { return std::isinf(x); }
template <typename C>
bool has_nan(const C &z) {
    return has_nan(z.re) || has_nan(z.im);
}
template <typename C>
bool has_inf(const C &z) {
    return has_inf(z.re) || has_inf(z.im);
}
template <typename T>
bool has_nan(const real_kernels::Pair<T> &p) {
    return has_nan(p.first) || has_nan(p.second);
}
template <typename T>
bool has_inf(const real_kernels::Pair<T> &p) {
    return has_inf(p.first) || has_inf(p.second);
}
template <typename T>
bool finite(const T &x) {
    return !has_nan(x) && !has_inf(x);
}

inline void get(float x, double &re, double &im, double &) { re = x, im = 0; }
inline void get(double x, double &re, double &im, double &) { re = x, im = 0; }
template <typename C>
void get(const C &z, double &re, double &im, double &) {
    re = z.re, im = z.im;
}
template <typename T>
void get(const real_kernels::Pair<T> &p, double &first, double &, double &second) {
    first = p.first, second = p.second;
}
inline void put(float &x, double re, double, double) { x = static_cast<float>(re); }
inline void put(double &x, double re, double, double) { x = re; }
template <typename C>
void put(C &z, double re, double im, double) {
    using R = decltype(z.re);
    z = {static_cast<R>(re), static_cast<R>(im)};
}
template <typename T>
void put(real_kernels::Pair<T> &p, double first, double, double second) {
    p = {static_cast<T>(first), static_cast<T>(second)};
}

// A kernel of two arguments with the second one fixed (Powx).
template <typename K, typename T>
struct WithScalar {
    T b;
    auto eval(T x) const { return K::eval(x, b); }
    bool pole(T x) const { return K::pole(x, b); }
};

// The error of a non-finite result Y, or 0 when the arguments explain it. A complex result with
// an infinite part is infinite, whatever the other part.
template <typename Out, typename PoleTest>
int error_code(bool nan_argument, bool infinite_argument, const Out &y, PoleTest pole) {
    if (nan_argument) return 0;
    if (has_inf(y)) return infinite_argument ? 0 : pole() ? VML_STATUS_SING : VML_STATUS_OVERFLOW;
    return VML_STATUS_ERRDOM;
}

template <typename T>
constexpr bool is_pair(const real_kernels::Pair<T> *) {
    return true;
}
constexpr bool is_pair(const void *) { return false; }
// Complex elements are the structures with a real and an imaginary part.
template <typename T>
constexpr bool is_complex() {
    return !std::is_floating_point<T>::value && !is_pair(static_cast<const T *>(nullptr));
}

// Reports element I (of ARGUMENTS arguments: A, and B if there are two) with result Y, and
// returns the result to store.
template <typename A, typename B, typename Out>
Out reported(const char *name, int code, int i, int arguments, const A &a, const B &b, Out y) {
    BadElement e{code, i, 0, 0, 0, 0, 0, 0, 0, 0};
    e.arguments = arguments;
    e.results = is_pair(static_cast<const Out *>(nullptr)) ? 2 : 1;
    e.complex_arguments = is_complex<A>();
    e.complex_result = is_complex<Out>();
    double unused = 0;
    get(a, e.a1, e.a1im, unused);
    get(b, e.a2, e.a2im, unused);
    get(y, e.r1, e.r1im, e.r2);
    report(name, e);
    put(y, e.r1, e.r1im, e.r2);
    return y;
}

template <typename K, typename In, typename Out>
__attribute__((noinline, cold)) Out checked(const char *name, const K &kernel, int i, In x, Out y) {
    const int code = error_code(has_nan(x), has_inf(x), y, [&] { return kernel.pole(x); });
    return code ? reported(name, code, i, 1, x, 0.0, y) : y;
}
template <typename K, typename T, typename Out>
__attribute__((noinline, cold)) Out checked(const char *name, const WithScalar<K, T> &kernel, int i, T x, Out y) {
    const int code =
        error_code(has_nan(x) || has_nan(kernel.b), has_inf(x) || has_inf(kernel.b), y, [&] { return kernel.pole(x); });
    return code ? reported(name, code, i, 2, x, kernel.b, y) : y;
}
template <typename K, typename T>
__attribute__((noinline, cold)) T checked(const char *name, const K &kernel, int i, T x, T z, T y) {
    const int code =
        error_code(has_nan(x) || has_nan(z), has_inf(x) || has_inf(z), y, [&] { return kernel.pole(x, z); });
    return code ? reported(name, code, i, 2, x, z, y) : y;
}

// r[i] = f(a[i]).
template <typename K, typename In, typename Out>
void map1(const char *name, int n, const In *a, Out *r, const K &kernel) {
    if (!check_call(n, a, r)) return;
    const ErrnoKeeper errno_keeper;
    for (int i = 0; i < n; ++i) {
        const In x = a[i];
        auto y = kernel.eval(x);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, i, x, y);
        r[i] = y;
    }
}

// r[i] = f(a[i], b[i]).
template <typename K, typename T>
void map2(const char *name, int n, const T *a, const T *b, T *r, const K &kernel) {
    if (!check_call(n, a, b, r)) return;
    const ErrnoKeeper errno_keeper;
    for (int i = 0; i < n; ++i) {
        const T x = a[i], z = b[i];
        T y = kernel.eval(x, z);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, i, x, z, y);
        r[i] = y;
    }
}

// r1[i], r2[i] = f(a[i]).
template <typename K, typename T>
void map1_pair(const char *name, int n, const T *a, T *r1, T *r2, const K &kernel) {
    if (!check_call(n, a, r1, r2)) return;
    const ErrnoKeeper errno_keeper;
    for (int i = 0; i < n; ++i) {
        const T x = a[i];
        real_kernels::Pair<T> y = kernel.eval(x);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, i, x, y);
        r1[i] = y.first;
        r2[i] = y.second;
    }
}

}  // namespace zrv_vml
