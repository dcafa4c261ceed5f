// The standard LAPACK routines the refinement family composes, called in OpenBLAS through addresses
// from its own handle (never by name, which would come back through the library's entries). One
// typed wrapper per routine over the four precisions; each address is looked up once.
#pragma once

#include <cstddef>

#include "../core.h"
#include "arith.h"

namespace zrv_refine {

// Returns the address of NAME in LIBRARY, which is OpenBLAS unless told otherwise. *SLOT is handed
// to zrv_ref::cached_function as the cache for that one address.
inline void *wrapped_address(void **slot, const char *name, zrv_ref::Library library = zrv_ref::OPENBLAS) {
    return zrv_ref::cached_function<void>(*slot, library, name);
}

// Declares the wrapped routine NAME's address for precision T, typed F.
#define ZRV_REFINE_ROUTINE(F, s, d, c, z)                                            \
    static void *slots[4];                                                           \
    static const char *const names[4] = {s, d, c, z};                                \
    F *routine = reinterpret_cast<F *>(                                              \
        wrapped_address(&slots[Traits<T>::kIndex], names[Traits<T>::kIndex]))

// This is the LU factorization of a square matrix, so M and N are both passed as &n. Every
// argument goes by address, as the Fortran interface takes them. The macro's slots and names are
// function statics, so each instantiation for T keeps its own four-entry table and only ever uses
// the entry at Traits<T>::kIndex.
template <typename T>
void getrf(int n, T *a, int lda, int *ipiv, int *info) {
    using F = void(const int *, const int *, T *, const int *, int *, int *);
    ZRV_REFINE_ROUTINE(F, "sgetrf_", "dgetrf_", "cgetrf_", "zgetrf_");
    routine(&n, &n, a, &lda, ipiv, info);
}

template <typename T>
void getrs(char trans, int n, int nrhs, const T *af, int ldaf, const int *ipiv, T *b, int ldb, int *info) {
    using F = void(const char *, const int *, const int *, const T *, const int *, const int *, T *, const int *, int *,
                   size_t);
    ZRV_REFINE_ROUTINE(F, "sgetrs_", "dgetrs_", "cgetrs_", "zgetrs_");
    // The trailing size_t is the hidden length that Fortran compilers such as gfortran append for
    // each character argument, here TRANS. It is 1 because a single character is passed.
    routine(&trans, &n, &nrhs, af, &ldaf, ipiv, b, &ldb, info, 1);
}

// Row and column scale factors of the square matrix A, with M = N again. ROWCND, COLCND and AMAX
// come back through pointers, and no character argument means no hidden length follows INFO.
template <typename T>
void geequb(int n, const T *a, int lda, Real<T> *r, Real<T> *c, Real<T> *rowcnd, Real<T> *colcnd, Real<T> *amax,
            int *info) {
    using R = Real<T>;
    using F = void(const int *, const int *, const T *, const int *, R *, R *, R *, R *, R *, int *);
    ZRV_REFINE_ROUTINE(F, "sgeequb_", "dgeequb_", "cgeequb_", "zgeequb_");
    routine(&n, &n, a, &lda, r, c, rowcnd, colcnd, amax, info);
}

// Unlike geequb, this takes ROWCND, COLCND and AMAX by value, so the wrapper passes the addresses
// of its own parameters. EQUED is written by the routine and gets its hidden length 1.
template <typename T>
void laqge(int n, T *a, int lda, const Real<T> *r, const Real<T> *c, Real<T> rowcnd, Real<T> colcnd, Real<T> amax,
           char *equed) {
    using R = Real<T>;
    using F = void(const int *, const int *, T *, const int *, const R *, const R *, const R *, const R *, const R *,
                   char *, size_t);
    ZRV_REFINE_ROUTINE(F, "slaqge_", "dlaqge_", "claqge_", "zlaqge_");
    routine(&n, &n, a, &lda, r, c, &rowcnd, &colcnd, &amax, equed, 1);
}

// Band LU of an N x N matrix with KL sub- and KU superdiagonals. AB needs room for the KL extra
// superdiagonals that pivoting fills, so LDAB must be at least 2*KL+KU+1.
template <typename T>
void gbtrf(int n, int kl, int ku, T *ab, int ldab, int *ipiv, int *info) {
    using F = void(const int *, const int *, const int *, const int *, T *, const int *, int *, int *);
    ZRV_REFINE_ROUTINE(F, "sgbtrf_", "dgbtrf_", "cgbtrf_", "zgbtrf_");
    routine(&n, &n, &kl, &ku, ab, &ldab, ipiv, info);
}

// Solves with the band factor from gbtrf. KL and KU are the original band widths, not the widened
// ones.
template <typename T>
void gbtrs(char trans, int n, int kl, int ku, int nrhs, const T *ab, int ldab, const int *ipiv, T *b, int ldb,
           int *info) {
    using F = void(const char *, const int *, const int *, const int *, const int *, const T *, const int *,
                   const int *, T *, const int *, int *, size_t);
    ZRV_REFINE_ROUTINE(F, "sgbtrs_", "dgbtrs_", "cgbtrs_", "zgbtrs_");
    routine(&trans, &n, &kl, &ku, &nrhs, ab, &ldab, ipiv, b, &ldb, info, 1);
}

// Band counterpart of geequb: AB is read in band storage of leading dimension LDAB.
template <typename T>
void gbequb(int n, int kl, int ku, const T *ab, int ldab, Real<T> *r, Real<T> *c, Real<T> *rowcnd, Real<T> *colcnd,
            Real<T> *amax, int *info) {
    using R = Real<T>;
    using F = void(const int *, const int *, const int *, const int *, const T *, const int *, R *, R *, R *, R *,
                   R *, int *);
    ZRV_REFINE_ROUTINE(F, "sgbequb_", "dgbequb_", "cgbequb_", "zgbequb_");
    routine(&n, &n, &kl, &ku, ab, &ldab, r, c, rowcnd, colcnd, amax, info);
}

// Scales the band in place with R and C, passing the three scalars by address as laqge does.
template <typename T>
void laqgb(int n, int kl, int ku, T *ab, int ldab, const Real<T> *r, const Real<T> *c, Real<T> rowcnd,
           Real<T> colcnd, Real<T> amax, char *equed) {
    using R = Real<T>;
    using F = void(const int *, const int *, const int *, const int *, T *, const int *, const R *, const R *,
                   const R *, const R *, const R *, char *, size_t);
    ZRV_REFINE_ROUTINE(F, "slaqgb_", "dlaqgb_", "claqgb_", "zlaqgb_");
    routine(&n, &n, &kl, &ku, ab, &ldab, r, c, &rowcnd, &colcnd, &amax, equed, 1);
}

// Cholesky factorization of the UPLO triangle, with one hidden length for UPLO.
template <typename T>
void potrf(char uplo, int n, T *a, int lda, int *info) {
    using F = void(const char *, const int *, T *, const int *, int *, size_t);
    ZRV_REFINE_ROUTINE(F, "spotrf_", "dpotrf_", "cpotrf_", "zpotrf_");
    routine(&uplo, &n, a, &lda, info, 1);
}

// Solves with the Cholesky factor AF, which must have been produced with the same UPLO.
template <typename T>
void potrs(char uplo, int n, int nrhs, const T *af, int ldaf, T *b, int ldb, int *info) {
    using F = void(const char *, const int *, const int *, const T *, const int *, T *, const int *, int *, size_t);
    ZRV_REFINE_ROUTINE(F, "spotrs_", "dpotrs_", "cpotrs_", "zpotrs_");
    routine(&uplo, &n, &nrhs, af, &ldaf, b, &ldb, info, 1);
}

// Takes no UPLO and no character argument, so, unlike the other symmetric routines here, no hidden
// length follows INFO.
template <typename T>
void poequb(int n, const T *a, int lda, Real<T> *s, Real<T> *scond, Real<T> *amax, int *info) {
    using R = Real<T>;
    using F = void(const int *, const T *, const int *, R *, R *, R *, int *);
    ZRV_REFINE_ROUTINE(F, "spoequb_", "dpoequb_", "cpoequb_", "zpoequb_");
    routine(&n, a, &lda, s, scond, amax, info);
}

// Symmetric (HERMITIAN false) or Hermitian scaling diag(S) * A * diag(S) of a stored triangle.
template <typename T>
void laqsy(bool hermitian, char uplo, int n, T *a, int lda, const Real<T> *s, Real<T> scond, Real<T> amax,
           char *equed) {
    using R = Real<T>;
    using F = void(const char *, const int *, T *, const int *, const R *, const R *, const R *, char *, size_t,
                   size_t);
    // Each branch expands the macro in its own block, so each branch gets separate static caches.
    // The real precisions name slaqsy_ and dlaqsy_ in both branches, because a real Hermitian
    // matrix is symmetric. Two hidden lengths follow, one for UPLO and one for EQUED.
    if (hermitian) {
        ZRV_REFINE_ROUTINE(F, "slaqsy_", "dlaqsy_", "claqhe_", "zlaqhe_");
        routine(&uplo, &n, a, &lda, s, &scond, &amax, equed, 1, 1);
    } else {
        ZRV_REFINE_ROUTINE(F, "slaqsy_", "dlaqsy_", "claqsy_", "zlaqsy_");
        routine(&uplo, &n, a, &lda, s, &scond, &amax, equed, 1, 1);
    }
}

// Bunch-Kaufman factorization, symmetric or Hermitian.
template <typename T>
void sytrf(bool hermitian, char uplo, int n, T *a, int lda, int *ipiv, T *work, int lwork, int *info) {
    using F = void(const char *, const int *, T *, const int *, int *, T *, const int *, int *, size_t);
    // WORK and LWORK are passed straight through. Sizing them, for example by a workspace query
    // with LWORK = -1, is up to the caller.
    if (hermitian) {
        ZRV_REFINE_ROUTINE(F, "ssytrf_", "dsytrf_", "chetrf_", "zhetrf_");
        routine(&uplo, &n, a, &lda, ipiv, work, &lwork, info, 1);
    } else {
        ZRV_REFINE_ROUTINE(F, "ssytrf_", "dsytrf_", "csytrf_", "zsytrf_");
        routine(&uplo, &n, a, &lda, ipiv, work, &lwork, info, 1);
    }
}

template <typename T>
void sytrs(bool hermitian, char uplo, int n, int nrhs, const T *af, int ldaf, const int *ipiv, T *b, int ldb,
           int *info) {
    using F = void(const char *, const int *, const int *, const T *, const int *, const int *, T *, const int *,
                   int *, size_t);
    // AF and IPIV must come from sytrf with the same HERMITIAN choice and UPLO.
    if (hermitian) {
        ZRV_REFINE_ROUTINE(F, "ssytrs_", "dsytrs_", "chetrs_", "zhetrs_");
        routine(&uplo, &n, &nrhs, af, &ldaf, ipiv, b, &ldb, info, 1);
    } else {
        ZRV_REFINE_ROUTINE(F, "ssytrs_", "dsytrs_", "csytrs_", "zsytrs_");
        routine(&uplo, &n, &nrhs, af, &ldaf, ipiv, b, &ldb, info, 1);
    }
}

// WORK: 2 * N elements of T.
template <typename T>
void syequb(bool hermitian, char uplo, int n, const T *a, int lda, Real<T> *s, Real<T> *scond, Real<T> *amax,
            T *work, int *info) {
    using R = Real<T>;
    using F = void(const char *, const int *, const T *, const int *, R *, R *, R *, T *, int *, size_t);
    // For complex T the Hermitian branch reaches ?heequb and the other reaches ?syequb; real T
    // reaches ?syequb either way.
    if (hermitian) {
        ZRV_REFINE_ROUTINE(F, "ssyequb_", "dsyequb_", "cheequb_", "zheequb_");
        routine(&uplo, &n, a, &lda, s, scond, amax, work, info, 1);
    } else {
        ZRV_REFINE_ROUTINE(F, "ssyequb_", "dsyequb_", "csyequb_", "zsyequb_");
        routine(&uplo, &n, a, &lda, s, scond, amax, work, info, 1);
    }
}

// Reverse-communication 1-norm estimate; ISGN is used by the real forms only.
template <typename T>
void lacn2(int n, T *v, T *x, int *isgn, Real<T> *est, int *kase, int *isave) {
    using R = Real<T>;
    // The complex forms take no ISGN, so the two branches have different signatures. if constexpr
    // keeps the unmatched branch from being instantiated, and the name entries a branch never
    // indexes for its T are never looked up. A caller starts with KASE = 0 and, while KASE comes
    // back nonzero, applies the operator (or its adjoint when KASE is 2) to X and calls again.
    // ISAVE and EST carry the state between calls.
    if constexpr (kComplex<T>) {
        using F = void(const int *, T *, T *, R *, int *, int *);
        ZRV_REFINE_ROUTINE(F, "", "", "clacn2_", "zlacn2_");
        routine(&n, v, x, est, kase, isave);
    } else {
        using F = void(const int *, T *, T *, int *, R *, int *, int *);
        ZRV_REFINE_ROUTINE(F, "slacn2_", "dlacn2_", "", "");
        routine(&n, v, x, isgn, est, kase, isave);
    }
}

#undef ZRV_REFINE_ROUTINE

// The same for LAPACKE's own utilities (transposition, NaN checks, error report).
#define ZRV_REFINE_UTILITY(F, s, d, c, z)                                                    \
    static void *slots[4];                                                                   \
    static const char *const names[4] = {s, d, c, z};                                        \
    F *routine = reinterpret_cast<F *>(                                                      \
        wrapped_address(&slots[Traits<T>::kIndex], names[Traits<T>::kIndex], zrv_ref::LAPACKE))

}  // namespace zrv_refine
