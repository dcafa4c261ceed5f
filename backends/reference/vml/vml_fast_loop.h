// The loop of the functions that have a vectorised SSE2 kernel. Each block of two doubles or
// four floats whose arguments all lie in the kernel's ordinary range (where the result is a
// finite normal number and nothing is reported) goes through the vector kernel; a block with an
// argument outside it takes the vector results of its ordinary lanes and sends the others one
// by one through the element kernel and its checks (map1's path), so that NaN, infinities,
// domain errors, poles, overflow and the subnormal range keep their results, statuses, errno
// and callbacks exactly. The thread's accuracy mode picks the vector kernel once per call.
//
// A fast kernel F for the element kernel K is a struct with, for V = __m128d and __m128:
//   static V ordinary(V x)             all-ones lanes where F computes x on its own;
//   template <Accuracy A> static V eval(V x)   the results (any value in the other lanes);
// and a specialisation FastKernel<K> { using type = F; } plugs it in. A kernel whose results
// are exact in every mode declares `static constexpr bool mode_free = true` and is compiled once.
#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "vml_loops.h"

namespace zrv_vml {

enum class Accuracy { HA, LA, EP };

template <typename K>
struct FastKernel {
    using type = void;
};

namespace fast {

template <typename T>
struct Lanes;
template <>
struct Lanes<double> {
    using V = __m128d;
    static constexpr int count = 2;
    static V load(const double *p) { return _mm_loadu_pd(p); }
    static void store(double *p, V v) { _mm_storeu_pd(p, v); }
    static int mask(V m) { return _mm_movemask_pd(m); }
    // Every lane of R1 and R2 finite (see ResultChecked).
    static bool all_finite(V r1, V r2) {
        const V t = _mm_add_pd(r1, r2), zero_or_nan = _mm_sub_pd(t, t);
        return _mm_movemask_pd(_mm_cmpunord_pd(zero_or_nan, zero_or_nan)) == 0;
    }
};
template <>
struct Lanes<float> {
    using V = __m128;
    static constexpr int count = 4;
    static V load(const float *p) { return _mm_loadu_ps(p); }
    static void store(float *p, V v) { _mm_storeu_ps(p, v); }
    static int mask(V m) { return _mm_movemask_ps(m); }
    static bool all_finite(V r1, V r2) {
        const V t = _mm_add_ps(r1, r2), zero_or_nan = _mm_sub_ps(t, t);
        return _mm_movemask_ps(_mm_cmpunord_ps(zero_or_nan, zero_or_nan)) == 0;
    }
};

// Float HA through a double kernel on the widened arguments, rounded once.
template <typename F>
inline __m128 widened(__m128 x, F f) {
    const __m128d lo = f(_mm_cvtps_pd(x));
    const __m128d hi = f(_mm_cvtps_pd(_mm_movehl_ps(x, x)));
    return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

// One block of Lanes<T>::count elements from IN to OUT (which may be IN: every argument is read
// before any result is written); FIRST is the index of its first element in the call, and only
// the first VALID elements are real (the tail's block is padded).
template <typename F, Accuracy A, typename K, typename T>
__attribute__((flatten)) inline void block(const char *name, const K &kernel, int first, int valid, const T *in, T *out) {
    using L = Lanes<T>;
    const typename L::V x = L::load(in);
    const int ordinary = L::mask(F::ordinary(x));
    if (__builtin_expect(ordinary == (1 << L::count) - 1, 1)) {
        L::store(out, F::template eval<A>(x));
        return;
    }
    alignas(16) T args[L::count];
    L::store(args, x);
    L::store(out, F::template eval<A>(x));
    for (int lane = 0; lane < valid; ++lane) {
        if (ordinary >> lane & 1) continue;
        T y = kernel.eval(args[lane]);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, first + lane, args[lane], y);
        out[lane] = y;
    }
}

// A kernel whose ordinary lanes are exactly those with a finite result declares
// `static constexpr bool result_checked = true`; its loop then checks two blocks at once: their
// results' sum t is finite when every lane of both is, and t - t is then +0, else NaN (a sum
// that overflows only sends a pair of blocks the long way). Nothing is stored before the check,
// so the element path reloads the arguments even where the results overwrite them.
template <typename F, typename = void>
struct ResultChecked : std::false_type {};
template <typename F>
struct ResultChecked<F, std::enable_if_t<F::result_checked>> : std::true_type {};

template <typename F, Accuracy A, typename K, typename T>
void blocks(const char *name, int n, const T *a, T *r, const K &kernel) {
    using L = Lanes<T>;
    constexpr int lanes = L::count;
    int i = 0;
    if constexpr (ResultChecked<F>::value) {
        for (; i + 2 * lanes <= n; i += 2 * lanes) {
            const typename L::V r1 = F::template eval<A>(L::load(a + i));
            const typename L::V r2 = F::template eval<A>(L::load(a + i + lanes));
            if (__builtin_expect(L::all_finite(r1, r2), 1)) {
                L::store(r + i, r1);
                L::store(r + i + lanes, r2);
                continue;
            }
            block<F, A>(name, kernel, i, lanes, a + i, r + i);
            block<F, A>(name, kernel, i + lanes, lanes, a + i + lanes, r + i + lanes);
        }
    }
#pragma GCC unroll 2
    for (; i + lanes <= n; i += lanes) block<F, A>(name, kernel, i, lanes, a + i, r + i);
    if (i == n) return;
    // The tail goes through the same kernel, so that an element's result does not depend on its
    // position. The padding lanes are never reported; 1 keeps most kernels on the vector path.
    alignas(16) T buffer[lanes];
    for (int k = 0; k < lanes; ++k) buffer[k] = k < n - i ? a[i + k] : T(1);
    block<F, A>(name, kernel, i, n - i, buffer, buffer);
    for (int k = 0; k < n - i; ++k) r[i + k] = buffer[k];
}

}  // namespace fast

template <typename F, typename = void>
struct IsModeFree : std::false_type {};
template <typename F>
struct IsModeFree<F, std::enable_if_t<F::mode_free>> : std::true_type {};

// r[i] = f(a[i]) through the fast kernel of K in the thread's accuracy mode.
template <typename F, typename K, typename T>
void map1_fast(const char *name, int n, const T *a, T *r, const K &kernel) {
    if (!check_call(n, a, r)) return;
    const ErrnoKeeper errno_keeper;
    if constexpr (IsModeFree<F>::value) {
        fast::blocks<F, Accuracy::HA>(name, n, a, r, kernel);
        return;
    }
    switch (accuracy_mode()) {
    case VML_EP: fast::blocks<F, Accuracy::EP>(name, n, a, r, kernel); break;
    case VML_LA: fast::blocks<F, Accuracy::LA>(name, n, a, r, kernel); break;
    default: fast::blocks<F, Accuracy::HA>(name, n, a, r, kernel); break;
    }
}

// map1, or map1_fast where K has a fast kernel for real arguments and results of one type.
template <typename K, typename In, typename Out>
void map1_best(const char *name, int n, const In *a, Out *r, const K &kernel) {
    using F = typename FastKernel<K>::type;
    if constexpr (!std::is_void<F>::value && std::is_same<In, Out>::value && std::is_floating_point<In>::value)
        map1_fast<F>(name, n, a, r, kernel);
    else
        map1(name, n, a, r, kernel);
}

}  // namespace zrv_vml
