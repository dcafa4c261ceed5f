// What the blas family's units share: the element types, the CBLAS selector values, the
// argument checks of the Fortran CHARACTER codes and the wrapped OpenBLAS routines they call
// (through addresses from its own handle, never by name).
#pragma once

#include <cstddef>

#include "../core.h"

namespace zrv_blas {

using c8 = __complex__ float;
using c16 = __complex__ double;

// The published CBLAS enumerator values.
enum : int {
    kRowMajor = 101,
    kColMajor = 102,
    kNoTrans = 111,
    kTrans = 112,
    kConjTrans = 113,
    kPacked = 151,
    kAMatrix = 161,
    kBMatrix = 162,
    kRowOffset = 171,
    kColOffset = 172,
    kFixOffset = 173,
};

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool is_trans_code(char c) { return upper(c) == 'N' || upper(c) == 'T' || upper(c) == 'C'; }
// The Fortran code of a CBLAS_TRANSPOSE value, 0 for another value.
inline char trans_code(int t) { return t == kNoTrans ? 'N' : t == kTrans ? 'T' : t == kConjTrans ? 'C' : 0; }
inline int max1(int n) { return n > 1 ? n : 1; }

// The wrapped routine NAME, looked up once (concurrent first calls store the same address).
template <typename F>
F *wrapped(void *&slot, const char *name) {
    return zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, name);
}

template <typename T>
using Gemm = void(const char *, const char *, const int *, const int *, const int *, const T *, const T *, const int *,
                  const T *, const int *, const T *, T *, const int *, size_t, size_t);
template <typename T>
using Gemv = void(const char *, const int *, const int *, const T *, const T *, const int *, const T *, const int *,
                  const T *, T *, const int *, size_t);

template <typename T>
struct Names;
template <>
struct Names<float> {
    static constexpr const char *gemm = "sgemm_", *gemv = "sgemv_";
};
template <>
struct Names<double> {
    static constexpr const char *gemm = "dgemm_", *gemv = "dgemv_";
};
template <>
struct Names<c8> {
    static constexpr const char *gemm = "cgemm_", *gemv = "cgemv_";
};
template <>
struct Names<c16> {
    static constexpr const char *gemm = "zgemm_", *gemv = "zgemv_";
};

template <typename T>
Gemm<T> *gemm() {
    static void *slot;
    return wrapped<Gemm<T>>(slot, Names<T>::gemm);
}
template <typename T>
Gemv<T> *gemv() {
    static void *slot;
    return wrapped<Gemv<T>>(slot, Names<T>::gemv);
}

}  // namespace zrv_blas
