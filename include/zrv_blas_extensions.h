/* The library's BLAS and CBLAS extensions beyond the standard interfaces: their prototypes and
 * the enumerators they take. The standard routines themselves are declared by any CBLAS header
 * (cblas.h); the enumerators here extend its CBLAS_LAYOUT/CBLAS_TRANSPOSE/... values. */
#ifndef ZRV_BLAS_EXTENSIONS_H
#define ZRV_BLAS_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sparse level 1, mixed-precision and two-vector products, packed and integer GEMM.
 *
 * Fortran forms take every argument by address and their CHARACTER arguments' lengths (size_t)
 * last; they are declared here under their lower-case names (the upper-case names and those with
 * a trailing underscore are the same functions). Complex data is passed as void pointers to
 * {re, im} pairs. */

/* Selectors beside the CBLAS ones: the operand of a packed GEMM, a packed operand in
 * cblas_?gemm_compute, and the offset form of the integer GEMMs. */
typedef enum { CblasPacked = 151 } CBLAS_STORAGE;
typedef enum { CblasAMatrix = 161, CblasBMatrix = 162 } CBLAS_IDENTIFIER;
typedef enum { CblasRowOffset = 171, CblasColOffset = 172, CblasFixOffset = 173 } CBLAS_OFFSET;

/* Sparse level 1: x compressed (nz values), indx the positions of its values in the full vector
 * y, counting from 1 in the Fortran forms and from 0 in the cblas_ forms. nz <= 0 does nothing
 * (the dot products give 0). */
void saxpyi(const int *nz, const float *a, const float *x, const int *indx, float *y);
void daxpyi(const int *nz, const double *a, const double *x, const int *indx, double *y);
void caxpyi(const int *nz, const void *a, const void *x, const int *indx, void *y);
void zaxpyi(const int *nz, const void *a, const void *x, const int *indx, void *y);
float sdoti(const int *nz, const float *x, const int *indx, const float *y);
double ddoti(const int *nz, const double *x, const int *indx, const double *y);
void sgthr(const int *nz, const float *y, float *x, const int *indx);
void dgthr(const int *nz, const double *y, double *x, const int *indx);
void cgthr(const int *nz, const void *y, void *x, const int *indx);
void zgthr(const int *nz, const void *y, void *x, const int *indx);
void sgthrz(const int *nz, float *y, float *x, const int *indx);
void dgthrz(const int *nz, double *y, double *x, const int *indx);
void cgthrz(const int *nz, void *y, void *x, const int *indx);
void zgthrz(const int *nz, void *y, void *x, const int *indx);
void ssctr(const int *nz, const float *x, const int *indx, float *y);
void dsctr(const int *nz, const double *x, const int *indx, double *y);
void csctr(const int *nz, const void *x, const int *indx, void *y);
void zsctr(const int *nz, const void *x, const int *indx, void *y);
void sroti(const int *nz, float *x, const int *indx, float *y, const float *c, const float *s);
void droti(const int *nz, double *x, const int *indx, double *y, const double *c, const double *s);

void cblas_saxpyi(int nz, float a, const float *x, const int *indx, float *y);
void cblas_daxpyi(int nz, double a, const double *x, const int *indx, double *y);
void cblas_caxpyi(int nz, const void *a, const void *x, const int *indx, void *y);
void cblas_zaxpyi(int nz, const void *a, const void *x, const int *indx, void *y);
float cblas_sdoti(int nz, const float *x, const int *indx, const float *y);
double cblas_ddoti(int nz, const double *x, const int *indx, const double *y);
void cblas_cdotci_sub(int nz, const void *x, const int *indx, const void *y, void *dotci);
void cblas_cdotui_sub(int nz, const void *x, const int *indx, const void *y, void *dotui);
void cblas_zdotci_sub(int nz, const void *x, const int *indx, const void *y, void *dotci);
void cblas_zdotui_sub(int nz, const void *x, const int *indx, const void *y, void *dotui);
void cblas_sgthr(int nz, const float *y, float *x, const int *indx);
void cblas_dgthr(int nz, const double *y, double *x, const int *indx);
void cblas_cgthr(int nz, const void *y, void *x, const int *indx);
void cblas_zgthr(int nz, const void *y, void *x, const int *indx);
void cblas_sgthrz(int nz, float *y, float *x, const int *indx);
void cblas_dgthrz(int nz, double *y, double *x, const int *indx);
void cblas_cgthrz(int nz, void *y, void *x, const int *indx);
void cblas_zgthrz(int nz, void *y, void *x, const int *indx);
void cblas_ssctr(int nz, const float *x, const int *indx, float *y);
void cblas_dsctr(int nz, const double *x, const int *indx, double *y);
void cblas_csctr(int nz, const void *x, const int *indx, void *y);
void cblas_zsctr(int nz, const void *x, const int *indx, void *y);
void cblas_sroti(int nz, float *x, const int *indx, float *y, float c, float s);
void cblas_droti(int nz, double *x, const int *indx, double *y, double c, double s);
/* |re z| + |im z| of the complex number at z. */
float cblas_scabs1(const void *z);
double cblas_dcabs1(const void *z);

/* A real, B/x and C/y complex: C := alpha op(A) op(B) + beta C, y := alpha op(A) x + beta y,
 * alpha and beta complex. */
void scgemm(const char *transa, const char *transb, const int *m, const int *n, const int *k, const void *alpha,
            const float *a, const int *lda, const void *b, const int *ldb, const void *beta, void *c, const int *ldc,
            size_t transa_length, size_t transb_length);
void dzgemm(const char *transa, const char *transb, const int *m, const int *n, const int *k, const void *alpha,
            const double *a, const int *lda, const void *b, const int *ldb, const void *beta, void *c,
            const int *ldc, size_t transa_length, size_t transb_length);
void scgemv(const char *trans, const int *m, const int *n, const void *alpha, const float *a, const int *lda,
            const void *x, const int *incx, const void *beta, void *y, const int *incy, size_t trans_length);
void dzgemv(const char *trans, const int *m, const int *n, const void *alpha, const double *a, const int *lda,
            const void *x, const int *incx, const void *beta, void *y, const int *incy, size_t trans_length);
/* y1 := alpha A x1 + beta y1 and y2 := alpha A^T x2 + beta y2 (A^H in ?gem2vc); A is m x n. */
void sgem2vu(const int *m, const int *n, const float *alpha, const float *a, const int *lda, const float *x1,
             const int *incx1, const float *x2, const int *incx2, const float *beta, float *y1, const int *incy1,
             float *y2, const int *incy2);
void dgem2vu(const int *m, const int *n, const double *alpha, const double *a, const int *lda, const double *x1,
             const int *incx1, const double *x2, const int *incx2, const double *beta, double *y1,
             const int *incy1, double *y2, const int *incy2);
void cgem2vc(const int *m, const int *n, const void *alpha, const void *a, const int *lda, const void *x1,
             const int *incx1, const void *x2, const int *incx2, const void *beta, void *y1, const int *incy1,
             void *y2, const int *incy2);
void zgem2vc(const int *m, const int *n, const void *alpha, const void *a, const int *lda, const void *x1,
             const int *incx1, const void *x2, const int *incx2, const void *beta, void *y1, const int *incy1,
             void *y2, const int *incy2);

/* Packed GEMM: an operand packed once (alpha and op() applied) for many products. identifier
 * "A" or "B" (CblasAMatrix, CblasBMatrix); in ?gemm_compute a code "P" (CblasPacked) marks a
 * packed operand, whose leading dimension is then ignored; the product carries the packed
 * operands' alphas (1 for an operand not packed). The buffer's content is private to the
 * library; free it with ?gemm_free. */
float *sgemm_alloc(const char *identifier, const int *m, const int *n, const int *k, size_t identifier_length);
double *dgemm_alloc(const char *identifier, const int *m, const int *n, const int *k, size_t identifier_length);
void sgemm_pack(const char *identifier, const char *trans, const int *m, const int *n, const int *k,
                const float *alpha, const float *src, const int *ld, float *dest, size_t identifier_length,
                size_t trans_length);
void dgemm_pack(const char *identifier, const char *trans, const int *m, const int *n, const int *k,
                const double *alpha, const double *src, const int *ld, double *dest, size_t identifier_length,
                size_t trans_length);
void sgemm_compute(const char *transa, const char *transb, const int *m, const int *n, const int *k, const float *a,
                   const int *lda, const float *b, const int *ldb, const float *beta, float *c, const int *ldc,
                   size_t transa_length, size_t transb_length);
void dgemm_compute(const char *transa, const char *transb, const int *m, const int *n, const int *k, const double *a,
                   const int *lda, const double *b, const int *ldb, const double *beta, double *c, const int *ldc,
                   size_t transa_length, size_t transb_length);
void sgemm_free(float *dest);
void dgemm_free(double *dest);

/* layout: CblasRowMajor (101) or CblasColMajor (102); trans and transa/transb: CblasNoTrans,
 * CblasTrans, CblasConjTrans (111-113), or CblasPacked in cblas_?gemm_compute. */
float *cblas_sgemm_alloc(int identifier, int m, int n, int k);
double *cblas_dgemm_alloc(int identifier, int m, int n, int k);
void cblas_sgemm_pack(int layout, int identifier, int trans, int m, int n, int k, float alpha, const float *src,
                      int ld, float *dest);
void cblas_dgemm_pack(int layout, int identifier, int trans, int m, int n, int k, double alpha, const double *src,
                      int ld, double *dest);
void cblas_sgemm_compute(int layout, int transa, int transb, int m, int n, int k, const float *a, int lda,
                         const float *b, int ldb, float beta, float *c, int ldc);
void cblas_dgemm_compute(int layout, int transa, int transb, int m, int n, int k, const double *a, int lda,
                         const double *b, int ldb, double beta, double *c, int ldc);
void cblas_sgemm_free(float *dest);
void cblas_dgemm_free(double *dest);

/* Integer GEMM: C := alpha (op(A) + ao) (op(B) + bo) + beta C + co, 32-bit C. offsetc "F"
 * (CblasFixOffset: co has 1 value), "C" (CblasColOffset: m values, co[i] added to row i) or "R"
 * (CblasRowOffset: n values, co[j] added to column j). */
void gemm_s8u8s32(const char *transa, const char *transb, const char *offsetc, const int *m, const int *n,
                  const int *k, const float *alpha, const signed char *a, const int *lda, const signed char *ao,
                  const unsigned char *b, const int *ldb, const signed char *bo, const float *beta, int *c,
                  const int *ldc, const int *co, size_t transa_length, size_t transb_length, size_t offsetc_length);
void gemm_s16s16s32(const char *transa, const char *transb, const char *offsetc, const int *m, const int *n,
                    const int *k, const float *alpha, const short *a, const int *lda, const short *ao, const short *b,
                    const int *ldb, const short *bo, const float *beta, int *c, const int *ldc, const int *co,
                    size_t transa_length, size_t transb_length, size_t offsetc_length);
void cblas_gemm_s8u8s32(int layout, int transa, int transb, int offsetc, int m, int n, int k, float alpha,
                        const void *a, int lda, signed char ao, const void *b, int ldb, signed char bo, float beta,
                        int *c, int ldc, const int *co);
void cblas_gemm_s16s16s32(int layout, int transa, int transb, int offsetc, int m, int n, int k, float alpha,
                          const short *a, int lda, short ao, const short *b, int ldb, short bo, float beta, int *c,
                          int ldc, const int *co);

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
