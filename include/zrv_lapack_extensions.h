/* The library's LAPACK and LAPACKE extensions beyond the standard interfaces: their prototypes.
 * Fortran routines take every argument by address, CHARACTER arguments followed by their lengths
 * (size_t) at the end, as gfortran passes them. The standard routines are declared by lapacke.h. */
#ifndef ZRV_LAPACK_EXTENSIONS_H
#define ZRV_LAPACK_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* LU without pivoting and its relatives. */

/* Compact LAPACK: batches of small matrices in an interleaved layout. */

/* Other LAPACK additions. */
/* The library exports each of these Fortran routines also in lower case, with and without a
 * trailing underscore. Complex data is passed as void pointers (to float or double pairs), as
 * CBLAS does, so that the declarations serve C and C++ alike. */

/* Tridiagonal systems without pivoting, factored from both ends (A = L1 U L2, for diagonally
 * dominant matrices). */
void SDTTRFB(const int *n, float *dl, float *d, const float *du, int *info);
void DDTTRFB(const int *n, double *dl, double *d, const double *du, int *info);
void CDTTRFB(const int *n, void *dl, void *d, const void *du, int *info);
void ZDTTRFB(const int *n, void *dl, void *d, const void *du, int *info);
void SDTTRSB(const char *trans, const int *n, const int *nrhs, const float *dl, const float *d, const float *du,
            float *b, const int *ldb, int *info, size_t trans_length);
void DDTTRSB(const char *trans, const int *n, const int *nrhs, const double *dl, const double *d, const double *du,
            double *b, const int *ldb, int *info, size_t trans_length);
void CDTTRSB(const char *trans, const int *n, const int *nrhs, const void *dl, const void *d, const void *du,
            void *b, const int *ldb, int *info, size_t trans_length);
void ZDTTRSB(const char *trans, const int *n, const int *nrhs, const void *dl, const void *d, const void *du,
            void *b, const int *ldb, int *info, size_t trans_length);
void SDTSVB(const int *n, const int *nrhs, float *dl, float *d, float *du, float *b, const int *ldb, int *info);
void DDTSVB(const int *n, const int *nrhs, double *dl, double *d, double *du, double *b, const int *ldb, int *info);
void CDTSVB(const int *n, const int *nrhs, void *dl, void *d, void *du, void *b, const int *ldb, int *info);
void ZDTSVB(const int *n, const int *nrhs, void *dl, void *d, void *du, void *b, const int *ldb, int *info);

/* Copies between a submatrix of a packed triangular matrix and a full-storage array. */
void ZRV_STPPACK(const char *uplo, const char *trans, const int *n, float *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const float *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_STPUNPACK(const char *uplo, const char *trans, const int *n, const float *ap, const int *i, const int *j,
                 const int *rows, const int *cols, float *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_DTPPACK(const char *uplo, const char *trans, const int *n, double *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const double *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_DTPUNPACK(const char *uplo, const char *trans, const int *n, const double *ap, const int *i, const int *j,
                 const int *rows, const int *cols, double *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_CTPPACK(const char *uplo, const char *trans, const int *n, void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_CTPUNPACK(const char *uplo, const char *trans, const int *n, const void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_ZTPPACK(const char *uplo, const char *trans, const int *n, void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, const void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
void ZRV_ZTPUNPACK(const char *uplo, const char *trans, const int *n, const void *ap, const int *i, const int *j,
                 const int *rows, const int *cols, void *a, const int *lda, int *info, size_t uplo_length,
                 size_t trans_length);
int LAPACKE_zrv_stppack(int matrix_layout, char uplo, char trans, int n, float *ap, int i, int j,
                           int rows, int cols, const float *a, int lda);
int LAPACKE_zrv_stppack_work(int matrix_layout, char uplo, char trans, int n, float *ap, int i, int j,
                           int rows, int cols, const float *a, int lda);
int LAPACKE_zrv_stpunpack(int matrix_layout, char uplo, char trans, int n, const float *ap, int i, int j,
                           int rows, int cols, float *a, int lda);
int LAPACKE_zrv_stpunpack_work(int matrix_layout, char uplo, char trans, int n, const float *ap, int i, int j,
                           int rows, int cols, float *a, int lda);
int LAPACKE_zrv_dtppack(int matrix_layout, char uplo, char trans, int n, double *ap, int i, int j,
                           int rows, int cols, const double *a, int lda);
int LAPACKE_zrv_dtppack_work(int matrix_layout, char uplo, char trans, int n, double *ap, int i, int j,
                           int rows, int cols, const double *a, int lda);
int LAPACKE_zrv_dtpunpack(int matrix_layout, char uplo, char trans, int n, const double *ap, int i, int j,
                           int rows, int cols, double *a, int lda);
int LAPACKE_zrv_dtpunpack_work(int matrix_layout, char uplo, char trans, int n, const double *ap, int i, int j,
                           int rows, int cols, double *a, int lda);
int LAPACKE_zrv_ctppack(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
int LAPACKE_zrv_ctppack_work(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
int LAPACKE_zrv_ctpunpack(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
int LAPACKE_zrv_ctpunpack_work(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
int LAPACKE_zrv_ztppack(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
int LAPACKE_zrv_ztppack_work(int matrix_layout, char uplo, char trans, int n, void *ap, int i, int j,
                           int rows, int cols, const void *a, int lda);
int LAPACKE_zrv_ztpunpack(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);
int LAPACKE_zrv_ztpunpack_work(int matrix_layout, char uplo, char trans, int n, const void *ap, int i, int j,
                           int rows, int cols, void *a, int lda);

/* Reduction of a symmetric (Hermitian) matrix to tridiagonal form through band form. */
void SSYRDB(const char *jobz, const char *uplo, const int *n, const int *kd, float *a, const int *lda, float *d,
           float *e, float *tau, float *z, const int *ldz, float *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
void DSYRDB(const char *jobz, const char *uplo, const int *n, const int *kd, double *a, const int *lda, double *d,
           double *e, double *tau, double *z, const int *ldz, double *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
void CHERDB(const char *jobz, const char *uplo, const int *n, const int *kd, void *a, const int *lda, float *d,
           float *e, void *tau, void *z, const int *ldz, void *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);
void ZHERDB(const char *jobz, const char *uplo, const int *n, const int *kd, void *a, const int *lda, double *d,
           double *e, void *tau, void *z, const int *ldz, void *work, const int *lwork, int *info, size_t jobz_length,
           size_t uplo_length);

/* LAPACK 3.2's name of ?LARFGP: an elementary reflector with a non-negative beta. */
void SLARFP(const int *n, float *alpha, float *x, const int *incx, float *tau);
void DLARFP(const int *n, double *alpha, double *x, const int *incx, double *tau);
void CLARFP(const int *n, void *alpha, void *x, const int *incx, void *tau);
void ZLARFP(const int *n, void *alpha, void *x, const int *incx, void *tau);

/* LAPACK 3.0's machine parameters (LOGICAL arguments as int, .TRUE. = 1). */
void SLAMC1(int *beta, int *t, int *rnd, int *ieee1);
void SLAMC2(int *beta, int *t, int *rnd, float *eps, int *emin, float *rmin, int *emax, float *rmax);
void SLAMC4(int *emin, const float *start, const int *base);
void SLAMC5(const int *beta, const int *p, const int *emin, const int *ieee, int *emax, float *rmax);
void DLAMC1(int *beta, int *t, int *rnd, int *ieee1);
void DLAMC2(int *beta, int *t, int *rnd, double *eps, int *emin, double *rmin, int *emax, double *rmax);
void DLAMC4(int *emin, const double *start, const int *base);
void DLAMC5(const int *beta, const int *p, const int *emin, const int *ieee, int *emax, double *rmax);

/* LAPACKE's transposition between layouts, with conjugation. */
void LAPACKE_cge_transc(int matrix_layout, int m, int n, const void *in, int ldin, void *out, int ldout);
void LAPACKE_zge_transc(int matrix_layout, int m, int n, const void *in, int ldin, void *out, int ldout);

/* The automatic-offload inquiry: the reference back-end has no offload devices; it returns 0 and
 * writes none of its arguments (the library appends the two hidden lengths itself). */
int ZRV_AO_INQUIRY(void *, void *, void *, void *, void *, void *);

/* Extra-precise iterative refinement. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_LAPACK_EXTENSIONS_H */
