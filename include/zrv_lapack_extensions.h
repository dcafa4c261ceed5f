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

/* A = L * U without row interchanges (INFO = i > 0: U(i,i) is exactly zero, the factorisation is
 * complete); the incomplete forms factor the first NFACT columns and rows and leave the Schur
 * complement in the trailing block; ?GETRINP inverts A from those factors (LWORK >= max(1,N),
 * LWORK = -1 asks for the blocked size). Complex arrays are float/double pairs (void * here). */
void zrv_sgetrfnp_(const int *m, const int *n, float *a, const int *lda, int *info);
void zrv_dgetrfnp_(const int *m, const int *n, double *a, const int *lda, int *info);
void zrv_cgetrfnp_(const int *m, const int *n, void *a, const int *lda, int *info);
void zrv_zgetrfnp_(const int *m, const int *n, void *a, const int *lda, int *info);
void zrv_sgetrfnpi_(const int *m, const int *n, const int *nfact, float *a, const int *lda, int *info);
void zrv_dgetrfnpi_(const int *m, const int *n, const int *nfact, double *a, const int *lda, int *info);
void zrv_cgetrfnpi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
void zrv_zgetrfnpi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
void zrv_sgetf2npi_(const int *m, const int *n, const int *nfact, float *a, const int *lda, int *info);
void zrv_dgetf2npi_(const int *m, const int *n, const int *nfact, double *a, const int *lda, int *info);
void zrv_cgetf2npi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
void zrv_zgetf2npi_(const int *m, const int *n, const int *nfact, void *a, const int *lda, int *info);
void zrv_sgetrinp_(const int *n, float *a, const int *lda, float *work, const int *lwork, int *info);
void zrv_dgetrinp_(const int *n, double *a, const int *lda, double *work, const int *lwork, int *info);
void zrv_cgetrinp_(const int *n, void *a, const int *lda, void *work, const int *lwork, int *info);
void zrv_zgetrinp_(const int *n, void *a, const int *lda, void *work, const int *lwork, int *info);

/* LAPACKE forms: layout 101 (row-major) or 102 (column-major), LAPACKE's return codes. */
int LAPACKE_zrv_sgetrfnp(int layout, int m, int n, float *a, int lda);
int LAPACKE_zrv_dgetrfnp(int layout, int m, int n, double *a, int lda);
int LAPACKE_zrv_cgetrfnp(int layout, int m, int n, void *a, int lda);
int LAPACKE_zrv_zgetrfnp(int layout, int m, int n, void *a, int lda);
int LAPACKE_zrv_sgetrfnp_work(int layout, int m, int n, float *a, int lda);
int LAPACKE_zrv_dgetrfnp_work(int layout, int m, int n, double *a, int lda);
int LAPACKE_zrv_cgetrfnp_work(int layout, int m, int n, void *a, int lda);
int LAPACKE_zrv_zgetrfnp_work(int layout, int m, int n, void *a, int lda);
int LAPACKE_zrv_sgetrfnpi(int layout, int m, int n, int nfact, float *a, int lda);
int LAPACKE_zrv_dgetrfnpi(int layout, int m, int n, int nfact, double *a, int lda);
int LAPACKE_zrv_cgetrfnpi(int layout, int m, int n, int nfact, void *a, int lda);
int LAPACKE_zrv_zgetrfnpi(int layout, int m, int n, int nfact, void *a, int lda);
int LAPACKE_zrv_sgetrfnpi_work(int layout, int m, int n, int nfact, float *a, int lda);
int LAPACKE_zrv_dgetrfnpi_work(int layout, int m, int n, int nfact, double *a, int lda);
int LAPACKE_zrv_cgetrfnpi_work(int layout, int m, int n, int nfact, void *a, int lda);
int LAPACKE_zrv_zgetrfnpi_work(int layout, int m, int n, int nfact, void *a, int lda);
int LAPACKE_zrv_sgetrinp(int layout, int n, float *a, int lda);
int LAPACKE_zrv_dgetrinp(int layout, int n, double *a, int lda);
int LAPACKE_zrv_cgetrinp(int layout, int n, void *a, int lda);
int LAPACKE_zrv_zgetrinp(int layout, int n, void *a, int lda);
int LAPACKE_zrv_sgetrinp_work(int layout, int n, float *a, int lda, float *work, int lwork);
int LAPACKE_zrv_dgetrinp_work(int layout, int n, double *a, int lda, double *work, int lwork);
int LAPACKE_zrv_cgetrinp_work(int layout, int n, void *a, int lda, void *work, int lwork);
int LAPACKE_zrv_zgetrinp_work(int layout, int n, void *a, int lda, void *work, int lwork);

/* Compact LAPACK: batches of small matrices in an interleaved layout. */

/* The factorisations of every matrix of a compact batch (format and layout as in the compact BLAS
 * of zrv_blas_extensions.h: ZRV_COMPACT_SSE 181, AVX 182, AVX512 183; layout 101/102; uplo
 * 121/122). INFO is one integer: 0, -i for an illegal argument i, or the smallest i at which some
 * matrix has a zero pivot (GETRFNP, GETRINP) or a non-positive leading minor (POTRF). TAUP is a
 * compact array of min(m, n) elements per matrix. WORK needs one element (LWORK = -1 asks). */
void zrv_sgetrfnp_compact(int layout, int m, int n, float *ap, int ldap, int *info, int format, int nm);
void zrv_dgetrfnp_compact(int layout, int m, int n, double *ap, int ldap, int *info, int format, int nm);
void zrv_cgetrfnp_compact(int layout, int m, int n, float *ap, int ldap, int *info, int format, int nm);
void zrv_zgetrfnp_compact(int layout, int m, int n, double *ap, int ldap, int *info, int format, int nm);
void zrv_sgetrinp_compact(int layout, int n, float *ap, int ldap, float *work, int lwork, int *info, int format,
                          int nm);
void zrv_dgetrinp_compact(int layout, int n, double *ap, int ldap, double *work, int lwork, int *info, int format,
                          int nm);
void zrv_cgetrinp_compact(int layout, int n, float *ap, int ldap, void *work, int lwork, int *info, int format,
                          int nm);
void zrv_zgetrinp_compact(int layout, int n, double *ap, int ldap, void *work, int lwork, int *info, int format,
                          int nm);
void zrv_sgeqrf_compact(int layout, int m, int n, float *ap, int ldap, float *taup, float *work, int lwork,
                        int *info, int format, int nm);
void zrv_dgeqrf_compact(int layout, int m, int n, double *ap, int ldap, double *taup, double *work, int lwork,
                        int *info, int format, int nm);
void zrv_cgeqrf_compact(int layout, int m, int n, float *ap, int ldap, float *taup, void *work, int lwork,
                        int *info, int format, int nm);
void zrv_zgeqrf_compact(int layout, int m, int n, double *ap, int ldap, double *taup, void *work, int lwork,
                        int *info, int format, int nm);
void zrv_spotrf_compact(int layout, int uplo, int n, float *ap, int ldap, int *info, int format, int nm);
void zrv_dpotrf_compact(int layout, int uplo, int n, double *ap, int ldap, int *info, int format, int nm);
void zrv_cpotrf_compact(int layout, int uplo, int n, float *ap, int ldap, int *info, int format, int nm);
void zrv_zpotrf_compact(int layout, int uplo, int n, double *ap, int ldap, int *info, int format, int nm);

/* Other LAPACK additions. */

/* Extra-precise iterative refinement. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_LAPACK_EXTENSIONS_H */
