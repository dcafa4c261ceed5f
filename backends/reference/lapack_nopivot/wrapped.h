// The OpenBLAS and LAPACKE routines that the factorisations without pivoting are built on, by
// precision, looked up once in the wrapped libraries' own handles (never by name: that would come
// back through the library's entries).
#pragma once

#include <complex>
#include <cstddef>

#include "../core.h"

namespace zrv_nopivot {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

template <typename T>
constexpr int kPrecision = -1;
template <>
constexpr int kPrecision<float> = 0;
template <>
constexpr int kPrecision<double> = 1;
template <>
constexpr int kPrecision<c8> = 2;
template <>
constexpr int kPrecision<c16> = 3;

template <typename T>
using Gemm = void(const char *, const char *, const int *, const int *, const int *, const T *, const T *, const int *,
                  const T *, const int *, const T *, T *, const int *, size_t, size_t);
template <typename T>
using Trsm = void(const char *, const char *, const char *, const char *, const int *, const int *, const T *,
                  const T *, const int *, T *, const int *, size_t, size_t, size_t, size_t);
template <typename T>
using Trtri = void(const char *, const char *, const int *, T *, const int *, int *, size_t, size_t);
// LAPACKE's own functions: its error report and the general-matrix transposition between layouts.
using Xerbla = void(const char *, int);
template <typename T>
using GeTrans = void(int, int, int, const T *, int, T *, int);

// NAMES lists the four precisions' symbols; the address is resolved on first use.
template <typename F, typename T>
F *wrapped(zrv_ref::Library library, const char *const (&names)[4]) {
    static void *slot;
    return zrv_ref::cached_function<F>(slot, library, names[kPrecision<T>]);
}

template <typename T>
Gemm<T> *gemm() {
    static const char *const names[4] = {"sgemm_", "dgemm_", "cgemm_", "zgemm_"};
    return wrapped<Gemm<T>, T>(zrv_ref::OPENBLAS, names);
}
template <typename T>
Trsm<T> *trsm() {
    static const char *const names[4] = {"strsm_", "dtrsm_", "ctrsm_", "ztrsm_"};
    return wrapped<Trsm<T>, T>(zrv_ref::OPENBLAS, names);
}
template <typename T>
Trtri<T> *trtri() {
    static const char *const names[4] = {"strtri_", "dtrtri_", "ctrtri_", "ztrtri_"};
    return wrapped<Trtri<T>, T>(zrv_ref::OPENBLAS, names);
}
template <typename T>
GeTrans<T> *ge_trans() {
    static const char *const names[4] = {"LAPACKE_sge_trans", "LAPACKE_dge_trans", "LAPACKE_cge_trans",
                                         "LAPACKE_zge_trans"};
    return wrapped<GeTrans<T>, T>(zrv_ref::LAPACKE, names);
}
inline Xerbla *lapacke_xerbla() {
    static const char *const names[4] = {"LAPACKE_xerbla", "LAPACKE_xerbla", "LAPACKE_xerbla", "LAPACKE_xerbla"};
    return wrapped<Xerbla, float>(zrv_ref::LAPACKE, names);
}

// The Fortran routines' bodies (getrfnp.cpp): argument checks reported under NAME through
// xerbla_, then the column-major computation; INFO as LAPACK returns it.
template <typename T>
void fortran_getrfnp(const char *name, int m, int n, T *a, int lda, int *info);
template <typename T>
void fortran_getrfnpi(const char *name, int m, int n, int nfact, T *a, int lda, int *info, bool blocked);
template <typename T>
void fortran_getrinp(const char *name, int n, T *a, int lda, T *work, int lwork, int *info);

}  // namespace zrv_nopivot
