// The loop of the functions of two arguments that have a vectorised SSE2 kernel: vml_fast_loop.h's
// blocks, with a second argument. A block whose argument pairs all lie in the kernel's ordinary
// range goes through the vector kernel; a block with a pair outside it keeps the vector results
// of its ordinary lanes and sends the others one by one through the element kernel and the
// two-argument checks (map2's path, or Powx's with its fixed second argument), so that special
// values, statuses, errno and callbacks stay exact. The accuracy mode is chosen once per call.
//
// A fast kernel F of two arguments has, for V = __m128d and __m128:
//   static V ordinary(V x, V y)                 all-ones lanes where F computes f(x, y) itself;
//   template <Accuracy A> static V eval(V x, V y)   the results (any value in the other lanes);
// and FastKernel<K> { using type = F; } plugs it in, as for one argument (mode_free too).
#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "vml_fast_loop.h"
#include "vml_loops.h"

namespace zrv_vml {
namespace fast {

// One block of argument pairs X, Y to OUT (which may alias their sources: both are loaded before
// any result is written); FIRST is the index of its first element in the call. SPECIAL(index,
// x, y) computes and reports one element that is not ordinary; only the first VALID lanes are
// real.
template <typename F, Accuracy A, typename T, typename Special>
__attribute__((flatten)) inline void block2(int first, int valid, typename Lanes<T>::V x, typename Lanes<T>::V y,
                                            T *out, Special special) {
    using L = Lanes<T>;
    const int ordinary = L::mask(F::ordinary(x, y));
    if (__builtin_expect(ordinary == (1 << L::count) - 1, 1)) {
        L::store(out, F::template eval<A>(x, y));
        return;
    }
    alignas(16) T xs[L::count], ys[L::count];
    L::store(xs, x);
    L::store(ys, y);
    L::store(out, F::template eval<A>(x, y));
    for (int lane = 0; lane < valid; ++lane)
        if (!(ordinary >> lane & 1)) out[lane] = special(first + lane, xs[lane], ys[lane]);
}

// r[i] = f(a[i], b[i]).
template <typename F, Accuracy A, typename K, typename T>
void blocks2(const char *name, int n, const T *a, const T *b, T *r, const K &kernel) {
    using L = Lanes<T>;
    constexpr int lanes = L::count;
    int i = 0;
    const auto special = [&](int index, T x, T z) {
        T y = kernel.eval(x, z);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, index, x, z, y);
        return y;
    };
    if constexpr (ResultChecked<F>::value) {
        // Two blocks per check, as in the one-argument loop.
        for (; i + 2 * lanes <= n; i += 2 * lanes) {
            const typename L::V r1 = F::template eval<A>(L::load(a + i), L::load(b + i));
            const typename L::V r2 = F::template eval<A>(L::load(a + i + lanes), L::load(b + i + lanes));
            if (__builtin_expect(L::all_finite(r1, r2), 1)) {
                L::store(r + i, r1);
                L::store(r + i + lanes, r2);
                continue;
            }
            block2<F, A>(i, lanes, L::load(a + i), L::load(b + i), r + i, special);
            block2<F, A>(i + lanes, lanes, L::load(a + i + lanes), L::load(b + i + lanes), r + i + lanes, special);
        }
    }
#pragma GCC unroll 2
    for (; i + lanes <= n; i += lanes) block2<F, A>(i, lanes, L::load(a + i), L::load(b + i), r + i, special);
    if (i == n) return;
    // The padded tail, as in the one-argument loop (1 and 1 stay on the vector path).
    alignas(16) T x[lanes], z[lanes];
    for (int k = 0; k < lanes; ++k) x[k] = k < n - i ? a[i + k] : T(1), z[k] = k < n - i ? b[i + k] : T(1);
    block2<F, A>(i, n - i, L::load(x), L::load(z), x, special);
    for (int k = 0; k < n - i; ++k) r[i + k] = x[k];
}

// r[i] = f(a[i], b), the scalar broadcast to every lane.
template <typename F, Accuracy A, typename K, typename T>
void blocks_scalar(const char *name, int n, const T *a, T *r, const WithScalar<K, T> &kernel) {
    using L = Lanes<T>;
    constexpr int lanes = L::count;
    alignas(16) T scalar[lanes];
    for (T &s : scalar) s = kernel.b;
    const typename L::V y = L::load(scalar);
    int i = 0;
    const auto special = [&](int index, T x, T) {
        T v = kernel.eval(x);
        if (__builtin_expect(!finite(v), 0)) v = checked(name, kernel, index, x, v);
        return v;
    };
#pragma GCC unroll 2
    for (; i + lanes <= n; i += lanes) block2<F, A>(i, lanes, L::load(a + i), y, r + i, special);
    if (i == n) return;
    alignas(16) T x[lanes];
    for (int k = 0; k < lanes; ++k) x[k] = k < n - i ? a[i + k] : T(1);
    block2<F, A>(i, n - i, L::load(x), y, x, special);
    for (int k = 0; k < n - i; ++k) r[i + k] = x[k];
}

}  // namespace fast

// r[i] = f(a[i], b[i]) through the fast kernel of K in the thread's accuracy mode.
template <typename F, typename K, typename T>
void map2_fast(const char *name, int n, const T *a, const T *b, T *r, const K &kernel) {
    if (!check_call(n, a, b, r)) return;
    const ErrnoKeeper errno_keeper;
    if constexpr (IsModeFree<F>::value) {
        fast::blocks2<F, Accuracy::HA>(name, n, a, b, r, kernel);
        return;
    }
    switch (accuracy_mode()) {
    case VML_EP: fast::blocks2<F, Accuracy::EP>(name, n, a, b, r, kernel); break;
    case VML_LA: fast::blocks2<F, Accuracy::LA>(name, n, a, b, r, kernel); break;
    default: fast::blocks2<F, Accuracy::HA>(name, n, a, b, r, kernel); break;
    }
}

// map2, or map2_fast where K has a fast kernel (of two arguments).
template <typename K, typename T>
void map2_best(const char *name, int n, const T *a, const T *b, T *r, const K &kernel) {
    using F = typename FastKernel<K>::type;
    if constexpr (!std::is_void<F>::value && std::is_floating_point<T>::value)
        map2_fast<F>(name, n, a, b, r, kernel);
    else
        map2(name, n, a, b, r, kernel);
}

// r[i] = f(a[i], b) for a kernel of two arguments with the second one fixed (Powx): map1, or the
// fast kernel of K with b in every lane.
template <typename K, typename T>
void map_scalar_best(const char *name, int n, const T *a, T *r, const WithScalar<K, T> &kernel) {
    using F = typename FastKernel<K>::type;
    if constexpr (!std::is_void<F>::value && std::is_floating_point<T>::value) {
        if (!check_call(n, a, r)) return;
        const ErrnoKeeper errno_keeper;
        switch (accuracy_mode()) {
        case VML_EP: fast::blocks_scalar<F, Accuracy::EP>(name, n, a, r, kernel); break;
        case VML_LA: fast::blocks_scalar<F, Accuracy::LA>(name, n, a, r, kernel); break;
        default: fast::blocks_scalar<F, Accuracy::HA>(name, n, a, r, kernel); break;
        }
    } else {
        map1(name, n, a, r, kernel);
    }
}

}  // namespace zrv_vml
