/* The library's BLAS and CBLAS extensions beyond the standard interfaces: their prototypes and
 * the enumerators they take. The standard routines themselves are declared by any CBLAS header
 * (cblas.h); the enumerators here extend its CBLAS_LAYOUT/CBLAS_TRANSPOSE/... values. */
#ifndef ZRV_BLAS_EXTENSIONS_H
#define ZRV_BLAS_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sparse level 1, mixed-precision and two-vector products, packed and integer GEMM. */

/* Compact BLAS: batches of small matrices in an interleaved layout. */

/* A compact batch stores NM matrices of one shape in groups of V: each element (i, j) of a group
 * fills one register of the format's width with the V matrices' values side by side (complex:
 * the V real parts, then the V imaginary parts), elements in the matrices' layout order with the
 * given leading dimension; V = width / element size (SSE: 4 float, 2 double, 2 float complex,
 * 1 double complex). The C forms take CBLAS's layout/transpose/uplo/side/diag values, complex
 * scalars by address, and the compact arrays as arrays of reals; a format argument is one of: */
typedef enum { ZRV_COMPACT_SSE = 181, ZRV_COMPACT_AVX = 182, ZRV_COMPACT_AVX512 = 183 } ZRV_COMPACT_PACK;

int zrv_get_format_compact(void);
int zrv_sget_size_compact(int ld, int sd, int format, int nm);
int zrv_dget_size_compact(int ld, int sd, int format, int nm);
int zrv_cget_size_compact(int ld, int sd, int format, int nm);
int zrv_zget_size_compact(int ld, int sd, int format, int nm);

void zrv_sgepack_compact(int layout, int rows, int columns, const float *const *a, int lda, float *ap, int ldap,
                         int format, int nm);
void zrv_dgepack_compact(int layout, int rows, int columns, const double *const *a, int lda, double *ap, int ldap,
                         int format, int nm);
void zrv_cgepack_compact(int layout, int rows, int columns, const void *const *a, int lda, float *ap, int ldap,
                         int format, int nm);
void zrv_zgepack_compact(int layout, int rows, int columns, const void *const *a, int lda, double *ap, int ldap,
                         int format, int nm);
void zrv_sgeunpack_compact(int layout, int rows, int columns, float *const *a, int lda, const float *ap, int ldap,
                           int format, int nm);
void zrv_dgeunpack_compact(int layout, int rows, int columns, double *const *a, int lda, const double *ap, int ldap,
                           int format, int nm);
void zrv_cgeunpack_compact(int layout, int rows, int columns, void *const *a, int lda, const float *ap, int ldap,
                           int format, int nm);
void zrv_zgeunpack_compact(int layout, int rows, int columns, void *const *a, int lda, const double *ap, int ldap,
                           int format, int nm);

void zrv_sgemm_compact(int layout, int transa, int transb, int m, int n, int k, float alpha, const float *ap,
                       int ldap, const float *bp, int ldbp, float beta, float *cp, int ldcp, int format, int nm);
void zrv_dgemm_compact(int layout, int transa, int transb, int m, int n, int k, double alpha, const double *ap,
                       int ldap, const double *bp, int ldbp, double beta, double *cp, int ldcp, int format, int nm);
void zrv_cgemm_compact(int layout, int transa, int transb, int m, int n, int k, const void *alpha, const float *ap,
                       int ldap, const float *bp, int ldbp, const void *beta, float *cp, int ldcp, int format, int nm);
void zrv_zgemm_compact(int layout, int transa, int transb, int m, int n, int k, const void *alpha, const double *ap,
                       int ldap, const double *bp, int ldbp, const void *beta, double *cp, int ldcp, int format,
                       int nm);

void zrv_strsm_compact(int layout, int side, int uplo, int transa, int diag, int m, int n, float alpha,
                       const float *ap, int ldap, float *bp, int ldbp, int format, int nm);
void zrv_dtrsm_compact(int layout, int side, int uplo, int transa, int diag, int m, int n, double alpha,
                       const double *ap, int ldap, double *bp, int ldbp, int format, int nm);
void zrv_ctrsm_compact(int layout, int side, int uplo, int transa, int diag, int m, int n, const void *alpha,
                       const float *ap, int ldap, float *bp, int ldbp, int format, int nm);
void zrv_ztrsm_compact(int layout, int side, int uplo, int transa, int diag, int m, int n, const void *alpha,
                       const double *ap, int ldap, double *bp, int ldbp, int format, int nm);

/* Fortran forms (also upper case and without the underscore): every argument by address, the
 * layout as 'R' or 'C' and the options as letters; the library appends the hidden lengths. */
void sgemm_compact_(const char *layout, const char *transa, const char *transb, const int *m, const int *n,
                    const int *k, const float *alpha, const float *ap, const int *ldap, const float *bp,
                    const int *ldbp, const float *beta, float *cp, const int *ldcp, const int *format, const int *nm);
void dgemm_compact_(const char *layout, const char *transa, const char *transb, const int *m, const int *n,
                    const int *k, const double *alpha, const double *ap, const int *ldap, const double *bp,
                    const int *ldbp, const double *beta, double *cp, const int *ldcp, const int *format,
                    const int *nm);
void cgemm_compact_(const char *layout, const char *transa, const char *transb, const int *m, const int *n,
                    const int *k, const void *alpha, const float *ap, const int *ldap, const float *bp,
                    const int *ldbp, const void *beta, float *cp, const int *ldcp, const int *format, const int *nm);
void zgemm_compact_(const char *layout, const char *transa, const char *transb, const int *m, const int *n,
                    const int *k, const void *alpha, const double *ap, const int *ldap, const double *bp,
                    const int *ldbp, const void *beta, double *cp, const int *ldcp, const int *format,
                    const int *nm);
void strsm_compact_(const char *layout, const char *side, const char *uplo, const char *transa, const char *diag,
                    const int *m, const int *n, const float *alpha, const float *ap, const int *ldap, float *bp,
                    const int *ldbp, const int *format, const int *nm);
void dtrsm_compact_(const char *layout, const char *side, const char *uplo, const char *transa, const char *diag,
                    const int *m, const int *n, const double *alpha, const double *ap, const int *ldap, double *bp,
                    const int *ldbp, const int *format, const int *nm);
void ctrsm_compact_(const char *layout, const char *side, const char *uplo, const char *transa, const char *diag,
                    const int *m, const int *n, const void *alpha, const float *ap, const int *ldap, float *bp,
                    const int *ldbp, const int *format, const int *nm);
void ztrsm_compact_(const char *layout, const char *side, const char *uplo, const char *transa, const char *diag,
                    const int *m, const int *n, const void *alpha, const double *ap, const int *ldap, double *bp,
                    const int *ldbp, const int *format, const int *nm);
void sgepack_compact_(const char *layout, const int *rows, const int *columns, const float *const *a,
                      const int *lda, float *ap, const int *ldap, const int *format, const int *nm);
void dgepack_compact_(const char *layout, const int *rows, const int *columns, const double *const *a,
                      const int *lda, double *ap, const int *ldap, const int *format, const int *nm);
void cgepack_compact_(const char *layout, const int *rows, const int *columns, const void *const *a,
                      const int *lda, float *ap, const int *ldap, const int *format, const int *nm);
void zgepack_compact_(const char *layout, const int *rows, const int *columns, const void *const *a,
                      const int *lda, double *ap, const int *ldap, const int *format, const int *nm);
void sgeunpack_compact_(const char *layout, const int *rows, const int *columns, float *const *a, const int *lda,
                        const float *ap, const int *ldap, const int *format, const int *nm);
void dgeunpack_compact_(const char *layout, const int *rows, const int *columns, double *const *a, const int *lda,
                        const double *ap, const int *ldap, const int *format, const int *nm);
void cgeunpack_compact_(const char *layout, const int *rows, const int *columns, void *const *a, const int *lda,
                        const float *ap, const int *ldap, const int *format, const int *nm);
void zgeunpack_compact_(const char *layout, const int *rows, const int *columns, void *const *a, const int *lda,
                        const double *ap, const int *ldap, const int *format, const int *nm);

#ifdef __cplusplus
}
#endif

#endif /* ZRV_BLAS_EXTENSIONS_H */
