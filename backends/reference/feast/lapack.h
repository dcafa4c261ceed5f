// The BLAS and LAPACK routines the eigensolver composes, in double and double complex, called in
// OpenBLAS through addresses from its own handle (never by name, which would come back through the
// library's entries). Each address is looked up once.
#pragma once

#include "feast.h"

namespace zrv_feast {

#define ZRV_FEAST_ROUTINE(F, d, z)                                \
    static void *slots[2];                                        \
    static const char *const names[2] = {d, z};                   \
    constexpr int index = std::is_same<W, double>::value ? 0 : 1; \
    F *routine = zrv_ref::cached_function<F>(slots[index], zrv_ref::OPENBLAS, names[index])

// C := op(A) B (alpha 1, beta 0); OP 'N', 'T' or 'C'.
template <typename W>
void gemm(char opa, int m, int n, int k, const W *a, int lda, const W *b, int ldb, W *c, int ldc) {
    using F = void(const char *, const char *, const int *, const int *, const int *, const W *, const W *, const int *,
                   const W *, const int *, const W *, W *, const int *, size_t, size_t);
    ZRV_FEAST_ROUTINE(F, "dgemm_", "zgemm_");
    const char opb = 'N';
    const W one(1), zero(0);
    routine(&opa, &opb, &m, &n, &k, &one, a, &lda, b, &ldb, &zero, c, &ldc, 1, 1);
}

// Eigenvalues (ascending) and eigenvectors of the Hermitian matrix in A's upper triangle.
template <typename W>
int heev(int n, W *a, int lda, double *w) {
    int info = 0, lwork = -1;
    const char jobz = 'V', uplo = 'U';
    W query(0);
    Buffer<double> rwork(3 * static_cast<size_t>(n));
    if (!rwork) return -1;
    auto call = [&](W *work, int lw) {
        if constexpr (std::is_same<W, double>::value) {
            using F = void(const char *, const char *, const int *, double *, const int *, double *, double *,
                           const int *, int *, size_t, size_t);
            static void *slot;
            zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "dsyev_")(&jobz, &uplo, &n, a, &lda, w, work, &lw,
                                                                           &info, 1, 1);
        } else {
            using F = void(const char *, const char *, const int *, W *, const int *, double *, W *, const int *,
                           double *, int *, size_t, size_t);
            static void *slot;
            zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "zheev_")(&jobz, &uplo, &n, a, &lda, w, work, &lw,
                                                                           rwork, &info, 1, 1);
        }
    };
    call(&query, lwork);
    lwork = static_cast<int>(real(query));
    if (lwork < 1) lwork = 1;
    Buffer<W> work(static_cast<size_t>(lwork));
    if (!work) return -1;
    call(work, lwork);
    return info == 0 ? 0 : -3;
}

// LU of the complex n x n matrix; returns LAPACK's info.
inline int getrf(int n, c16 *a, int *ipiv) {
    using F = void(const int *, const int *, c16 *, const int *, int *, int *);
    static void *slot;
    int info = 0;
    zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "zgetrf_")(&n, &n, a, &n, ipiv, &info);
    return info;
}

inline void getrs(char trans, int n, int nrhs, const c16 *a, const int *ipiv, c16 *b) {
    using F = void(const char *, const int *, const int *, const c16 *, const int *, const int *, c16 *, const int *,
                   int *, size_t);
    static void *slot;
    int info = 0;
    zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "zgetrs_")(&trans, &n, &nrhs, a, &n, ipiv, b, &n, &info, 1);
}

// LU of the complex band matrix (KL = KU = K) in LAPACK's factored band layout, LDAB = 3K + 1.
inline int gbtrf(int n, int k, c16 *ab, int ldab, int *ipiv) {
    using F = void(const int *, const int *, const int *, const int *, c16 *, const int *, int *, int *);
    static void *slot;
    int info = 0;
    zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "zgbtrf_")(&n, &n, &k, &k, ab, &ldab, ipiv, &info);
    return info;
}

inline void gbtrs(char trans, int n, int k, int nrhs, const c16 *ab, int ldab, const int *ipiv, c16 *b) {
    using F = void(const char *, const int *, const int *, const int *, const int *, const c16 *, const int *,
                   const int *, c16 *, const int *, int *, size_t);
    static void *slot;
    int info = 0;
    zrv_ref::cached_function<F>(slot, zrv_ref::OPENBLAS, "zgbtrs_")(&trans, &n, &k, &k, &nrhs, ab, &ldab, ipiv, b, &n,
                                                                    &info, 1);
}

// Cholesky of the Hermitian matrix in A's upper triangle: whether it is positive definite.
template <typename W>
bool potrf(int n, W *a) {
    using F = void(const char *, const int *, W *, const int *, int *, size_t);
    ZRV_FEAST_ROUTINE(F, "dpotrf_", "zpotrf_");
    const char uplo = 'U';
    int info = 0;
    routine(&uplo, &n, a, &n, &info, 1);
    return info == 0;
}

// Cholesky of the Hermitian band matrix (upper band, K superdiagonals, LDAB = K + 1).
template <typename W>
bool pbtrf(int n, int k, W *ab) {
    using F = void(const char *, const int *, const int *, W *, const int *, int *, size_t);
    ZRV_FEAST_ROUTINE(F, "dpbtrf_", "zpbtrf_");
    const char uplo = 'U';
    const int ldab = k + 1;
    int info = 0;
    routine(&uplo, &n, &k, ab, &ldab, &info, 1);
    return info == 0;
}

#undef ZRV_FEAST_ROUTINE

}  // namespace zrv_feast
