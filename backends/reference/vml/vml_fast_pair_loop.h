// The loop of the two-result functions that have a vectorised SSE2 kernel (SinCos), built like
// vml_fast_loop.h: blocks of two doubles or four floats go through the vector kernel when all
// their arguments are ordinary; the other lanes take the element kernel and its checks, so that
// NaN, infinities and domain errors keep their results, statuses, errno and callbacks. The tail
// is padded, and the thread's accuracy mode picks the kernel once per call. Each block stores
// its first results before its second ones, after reading its arguments, so the in-place forms
// (r1 or r2 being a) and r1 == r2 (the second result kept) behave as the element loop.
//
// A fast pair kernel F for the element kernel K is a struct with, for V = __m128d and __m128:
//   static V ordinary(V x)
//   template <Accuracy A> static void eval(V x, V &first, V &second)
// and a specialisation FastPairKernel<K> { using type = F; } plugs it in.
#pragma once

#include <emmintrin.h>

#include <type_traits>

#include "vml_fast_loop.h"
#include "vml_loops.h"

namespace zrv_vml {

template <typename K>
struct FastPairKernel {
    using type = void;
};

namespace fast {

// One block from IN to OUT1 and OUT2; FIRST is the index of its first element in the call, and
// only the first VALID elements are real.
template <typename F, Accuracy A, typename K, typename T>
__attribute__((flatten)) inline void pair_block(const char *name, const K &kernel, int first, int valid, const T *in, T *out1, T *out2) {
    using L = Lanes<T>;
    const typename L::V x = L::load(in);
    const int ordinary = L::mask(F::ordinary(x));
    typename L::V y1, y2;
    F::template eval<A>(x, y1, y2);
    if (__builtin_expect(ordinary == (1 << L::count) - 1, 1)) {
        L::store(out1, y1);
        L::store(out2, y2);
        return;
    }
    alignas(16) T args[L::count], firsts[L::count], seconds[L::count];
    L::store(args, x);
    L::store(firsts, y1);
    L::store(seconds, y2);
    for (int lane = 0; lane < valid; ++lane) {
        if (ordinary >> lane & 1) continue;
        real_kernels::Pair<T> y = kernel.eval(args[lane]);
        if (__builtin_expect(!finite(y), 0)) y = checked(name, kernel, first + lane, args[lane], y);
        firsts[lane] = y.first;
        seconds[lane] = y.second;
    }
    L::store(out1, L::load(firsts));
    L::store(out2, L::load(seconds));
}

template <typename F, Accuracy A, typename K, typename T>
void pair_blocks(const char *name, int n, const T *a, T *r1, T *r2, const K &kernel) {
    constexpr int lanes = Lanes<T>::count;
    int i = 0;
    for (; i + lanes <= n; i += lanes) pair_block<F, A>(name, kernel, i, lanes, a + i, r1 + i, r2 + i);
    if (i == n) return;
    alignas(16) T buffer[lanes], firsts[lanes], seconds[lanes];
    for (int k = 0; k < lanes; ++k) buffer[k] = k < n - i ? a[i + k] : T(1);
    pair_block<F, A>(name, kernel, i, n - i, buffer, firsts, seconds);
    for (int k = 0; k < n - i; ++k) {
        r1[i + k] = firsts[k];
        r2[i + k] = seconds[k];
    }
}

}  // namespace fast

// r1[i], r2[i] = f(a[i]) through the fast pair kernel of K in the thread's accuracy mode.
template <typename F, typename K, typename T>
void map1_pair_fast(const char *name, int n, const T *a, T *r1, T *r2, const K &kernel) {
    if (!check_call(n, a, r1, r2)) return;
    const ErrnoKeeper errno_keeper;
    switch (accuracy_mode()) {
    case VML_EP: fast::pair_blocks<F, Accuracy::EP>(name, n, a, r1, r2, kernel); break;
    case VML_LA: fast::pair_blocks<F, Accuracy::LA>(name, n, a, r1, r2, kernel); break;
    default: fast::pair_blocks<F, Accuracy::HA>(name, n, a, r1, r2, kernel); break;
    }
}

// map1_pair, or map1_pair_fast where K has a fast pair kernel.
template <typename K, typename T>
void map1_pair_best(const char *name, int n, const T *a, T *r1, T *r2, const K &kernel) {
    using F = typename FastPairKernel<K>::type;
    if constexpr (!std::is_void<F>::value)
        map1_pair_fast<F>(name, n, a, r1, r2, kernel);
    else
        map1_pair(name, n, a, r1, r2, kernel);
}

}  // namespace zrv_vml
