/* The library's sparse BLAS: the handle-based interface (matrix handles made from CSR, CSC, COO and
 * BSR arrays and the operations on them) and the legacy routines on CSR, CSC, COO, DIA, SKY and BSR
 * arrays. Integers are 32 bits; complex scalars are real/imaginary pairs of the precision. */
#ifndef ZRV_SPARSE_BLAS_H
#define ZRV_SPARSE_BLAS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handle-based sparse BLAS. */

/* Legacy sparse BLAS. */

/* The routines of the legacy sparse BLAS, Fortran style: every argument by address, characters
 * as const char * (a single character each; matdescra has six: type G/S/H/T/A/D, triangle L/U,
 * diagonal N/U, index base F (one-based) or C (zero-based)). Per precision p = s (float),
 * d (double), c (ZRV_Complex8), z (ZRV_Complex16):
 *   zrv_p<fmt>mv/mm   y := alpha op(A) x + beta y, C := alpha op(A) B + beta C
 *   zrv_p<fmt>sv/sm   y := alpha inv(op(A)) x, C := alpha inv(op(A)) B (triangular or diagonal A)
 *   zrv_p<fmt>gemv/symv/trsv   y := op(A) x, y := A x (symmetric), y := inv(op(A)) x, one-based;
 *   zrv_cspblas_p<fmt>gemv/symv/trsv the same with zero-based arrays;
 *   zrv_pdnscsr, zrv_pcsrcoo, zrv_pcsrcsc, zrv_pcsrbsr, zrv_pcsrdia, zrv_pcsrsky: conversions
 *   controlled by job[0..5];
 *   zrv_pcsradd, zrv_pcsrmultcsr (request 0/1/2, sort, nzmax, info), zrv_pcsrmultd.
 * With zero-based arrays the dense B and C of the ..mm/..sm routines are row-major. */
#ifndef ZRV_COMPLEX_TYPES_DEFINED
#define ZRV_COMPLEX_TYPES_DEFINED
typedef struct {
    float real;
    float imag;
} ZRV_Complex8;
typedef struct {
    double real;
    double imag;
} ZRV_Complex16;
#endif

#define ZRV_LEGACY_SPARSE_FORMAT(p, T, f, A)                                                             \
    void zrv_##p##f##mv(const char *transa, const int *m, const int *k, const T *alpha,                 \
                        const char *matdescra, A, const T *x, const T *beta, T *y);                     \
    void zrv_##p##f##sv(const char *transa, const int *m, const T *alpha, const char *matdescra, A,     \
                        const T *x, T *y);                                                              \
    void zrv_##p##f##mm(const char *transa, const int *m, const int *n, const int *k, const T *alpha,   \
                        const char *matdescra, A, const T *b, const int *ldb, const T *beta, T *c,      \
                        const int *ldc);                                                                \
    void zrv_##p##f##sm(const char *transa, const int *m, const int *n, const T *alpha,                 \
                        const char *matdescra, A, const T *b, const int *ldb, T *c, const int *ldc);
#define ZRV_LEGACY_SPARSE_SIMPLE(name, T, A)                                                             \
    void name##gemv(const char *transa, const int *m, A, const T *x, T *y);                             \
    void name##symv(const char *uplo, const int *m, A, const T *x, T *y);                               \
    void name##trsv(const char *uplo, const char *transa, const char *diag, const int *m, A, const T *x, \
                    T *y);
#define ZRV_LEGACY_CSR_ARRAYS(T) const T *val, const int *indx, const int *pntrb, const int *pntre
#define ZRV_LEGACY_IA_ARRAYS(T) const T *a, const int *ia, const int *ja
#define ZRV_LEGACY_COO_ARRAYS(T) const T *val, const int *rowind, const int *colind, const int *nnz
#define ZRV_LEGACY_DIA_ARRAYS(T) const T *val, const int *lval, const int *idiag, const int *ndiag
#define ZRV_LEGACY_SKY_ARRAYS(T) const T *val, const int *pntr
#define ZRV_LEGACY_BSR_IA_ARRAYS(T) const int *lb, const T *a, const int *ia, const int *ja

#define ZRV_LEGACY_SPARSE(p, T)                                                                          \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, csr, ZRV_LEGACY_CSR_ARRAYS(T))                                        \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, csc, ZRV_LEGACY_CSR_ARRAYS(T))                                        \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, coo, ZRV_LEGACY_COO_ARRAYS(T))                                        \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, dia, ZRV_LEGACY_DIA_ARRAYS(T))                                        \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, sky, ZRV_LEGACY_SKY_ARRAYS(T))                                       \
    void zrv_##p##bsrmv(const char *transa, const int *m, const int *k, const int *lb, const T *alpha,  \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *x, const T *beta,     \
                        T *y);                                                                          \
    void zrv_##p##bsrsv(const char *transa, const int *m, const int *lb, const T *alpha,                \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *x, T *y);             \
    void zrv_##p##bsrmm(const char *transa, const int *m, const int *n, const int *k, const int *lb,    \
                        const T *alpha, const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *b,    \
                        const int *ldb, const T *beta, T *c, const int *ldc);                           \
    void zrv_##p##bsrsm(const char *transa, const int *m, const int *n, const int *lb, const T *alpha,  \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *b, const int *ldb,    \
                        T *c, const int *ldc);                                                          \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##csr, T, ZRV_LEGACY_IA_ARRAYS(T))                                   \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##bsr, T, ZRV_LEGACY_BSR_IA_ARRAYS(T))                               \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##coo, T, ZRV_LEGACY_COO_ARRAYS(T))                                  \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##dia, T, ZRV_LEGACY_DIA_ARRAYS(T))                                  \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##csr, T, ZRV_LEGACY_IA_ARRAYS(T))                           \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##bsr, T, ZRV_LEGACY_BSR_IA_ARRAYS(T))                       \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##coo, T, ZRV_LEGACY_COO_ARRAYS(T))                          \
    void zrv_##p##dnscsr(const int *job, const int *m, const int *n, T *adns, const int *lda, T *acsr,  \
                         int *ja, int *ia, int *info);                                                  \
    void zrv_##p##csrcoo(const int *job, const int *n, T *acsr, int *ja, int *ia, int *nnz, T *acoo,    \
                         int *rowind, int *colind, int *info);                                          \
    void zrv_##p##csrcsc(const int *job, const int *m, T *acsr, int *ja, int *ia, T *acsc, int *ja1,    \
                         int *ia1, int *info);                                                          \
    void zrv_##p##csrbsr(const int *job, const int *m, const int *mblk, const int *ldabsr, T *acsr,     \
                         int *ja, int *ia, T *absr, int *jab, int *iab, int *info);                     \
    void zrv_##p##csrdia(const int *job, const int *n, T *acsr, int *ja, int *ia, T *adia,              \
                         const int *ndiag, int *distance, int *idiag, T *acsr_rem, int *ja_rem,         \
                         int *ia_rem, int *info);                                                       \
    void zrv_##p##csrsky(const int *job, const int *m, T *acsr, int *ja, int *ia, T *asky,              \
                         int *pointers, int *info);                                                     \
    void zrv_##p##csradd(const char *trans, const int *request, const int *sort, const int *m,          \
                         const int *n, T *a, int *ja, int *ia, const T *beta, T *b, int *jb, int *ib,   \
                         T *c, int *jc, int *ic, const int *nzmax, int *info);                          \
    void zrv_##p##csrmultcsr(const char *trans, const int *request, const int *sort, const int *m,      \
                             const int *n, const int *k, T *a, int *ja, int *ia, T *b, int *jb,         \
                             int *ib, T *c, int *jc, int *ic, const int *nzmax, int *info);             \
    void zrv_##p##csrmultd(const char *trans, const int *m, const int *n, const int *k, const T *a,     \
                           const int *ja, const int *ia, const T *b, const int *jb, const int *ib,      \
                           T *c, const int *ldc);

ZRV_LEGACY_SPARSE(s, float)
ZRV_LEGACY_SPARSE(d, double)
ZRV_LEGACY_SPARSE(c, ZRV_Complex8)
ZRV_LEGACY_SPARSE(z, ZRV_Complex16)

#ifdef __cplusplus
}
#endif

#endif /* ZRV_SPARSE_BLAS_H */
