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

/* Extra-precise iterative refinement. */
/* Expert drivers ?xxSVXX and refiners ?xxRFSX with their error bounds (ERR_BNDS_NORM / ERR_BNDS_COMP:
 * NRHS x N_ERR_BNDS, columns trusted flag, bound, reciprocal condition number; PARAMS: refinement
 * on/off, iteration limit, componentwise measure on/off), and their helper routines. The helpers'
 * TRANS / UPLO (and TRANS_TYPE) are the BLAS-standard integers 111 / 112 / 113 and 121 / 122;
 * PREC_TYPE is 211 (single), 212 (double), 213 (indigenous) or 214 (extra). Complex arrays are
 * passed as void pointers (pairs of float / double). The LAPACKE forms are declared by lapacke.h. */
/* S: REAL */
void sgesvxx_(const char *fact, const char *trans, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, int *ipiv, char *equed, float *r, float *c, float *b, const int *ldb,
    float *x, const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t, size_t);
void sgerfsx_(const char *trans, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const int *ipiv, const float *r, const float *c,
    const float *b, const int *ldb, float *x, const int *ldx, float *rcond, float *berr,
    const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params,
    void *work, void *iwork, int *info, size_t, size_t);
void sgbsvxx_(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, float *ab, const int *ldab, float *afb, const int *ldafb, int *ipiv, char *equed,
    float *r, float *c, float *b, const int *ldb, float *x, const int *ldx, float *rcond, float *rpvgrw,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
void sgbrfsx_(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const float *ab, const int *ldab, const float *afb, const int *ldafb, const int *ipiv,
    const float *r, const float *c, const float *b, const int *ldb, float *x, const int *ldx, float *rcond,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t);
void sposvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, char *equed, float *s, float *b, const int *ldb, float *x, const int *ldx,
    float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void sporfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const float *s, const float *b, const int *ldb,
    float *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t);
void ssysvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, float *a, const int *lda,
    float *af, const int *ldaf, int *ipiv, char *equed, float *s, float *b, const int *ldb, float *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void ssyrfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const float *a,
    const int *lda, const float *af, const int *ldaf, const int *ipiv, const float *s, const float *b,
    const int *ldb, float *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
void sla_geamv_(const int *trans, const int *m, const int *n, const float *alpha, const float *a,
    const int *lda, const float *x, const int *incx, const float *beta, float *y, const int *incy);
void sla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const float *alpha, const float *ab, const int *ldab, const float *x, const int *incx, const float *beta,
    float *y, const int *incy);
void sla_syamv_(const int *uplo, const int *n, const float *alpha, const float *a, const int *lda,
    const float *x, const int *incx, const float *beta, float *y, const int *incy);
float sla_gercond_(const char *trans, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *ipiv, const int *cmode, const float *c, int *info, float *work, int *iwork,
    size_t);
float sla_gbrcond_(const char *trans, const int *n, const int *kl, const int *ku, const float *ab,
    const int *ldab, const float *afb, const int *ldafb, const int *ipiv, const int *cmode, const float *c,
    int *info, float *work, int *iwork, size_t);
float sla_porcond_(const char *uplo, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *cmode, const float *c, int *info, float *work, int *iwork, size_t);
float sla_syrcond_(const char *uplo, const int *n, const float *a, const int *lda, const float *af,
    const int *ldaf, const int *ipiv, const int *cmode, const float *c, int *info, float *work, int *iwork,
    size_t);
void sla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const float *b, const int *ldb, float *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy,
    float *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info);
void sla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const float *ab, const int *ldab, const float *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const float *c, const float *b, const int *ldb, float *y,
    const int *ldy, float *berr_out, const int *n_norms, float *err_bnds_norm, float *err_bnds_comp,
    float *res, float *ayb, float *dy, float *y_tail, const float *rcond, const int *ithresh,
    const float *rthresh, const float *dz_ub, const int *ignore_cwise, int *info);
void sla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *colequ, const float *c,
    const float *b, const int *ldb, float *y, const int *ldy, float *berr_out, const int *n_norms,
    float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy, float *y_tail,
    const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub, const int *ignore_cwise,
    int *info, size_t);
void sla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const float *a, const int *lda, const float *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const float *b, const int *ldb, float *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, float *res, float *ayb, float *dy,
    float *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
float sla_gerpvgrw_(const int *n, const int *ncols, const float *a, const int *lda, const float *af,
    const int *ldaf);
float sla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const float *ab,
    const int *ldab, const float *afb, const int *ldafb);
float sla_porpvgrw_(const char *uplo, const int *ncols, const float *a, const int *lda, const float *af,
    const int *ldaf, float *work, size_t);
float sla_syrpvgrw_(const char *uplo, const int *n, const int *info, const float *a, const int *lda,
    const float *af, const int *ldaf, const int *ipiv, float *work, size_t);
void sla_lin_berr_(const int *n, const int *nz, const int *nrhs, const float *res, const float *ayb,
    float *berr);
void sla_wwaddw_(const int *n, float *x, float *y, const float *w);
void slascl2_(const int *m, const int *n, const float *d, float *x, const int *ldx);
void slarscl2_(const int *m, const int *n, const float *d, float *x, const int *ldx);
/* D: DOUBLE PRECISION */
void dgesvxx_(const char *fact, const char *trans, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, int *ipiv, char *equed, double *r, double *c, double *b, const int *ldb,
    double *x, const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t, size_t);
void dgerfsx_(const char *trans, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const int *ipiv, const double *r, const double *c,
    const double *b, const int *ldb, double *x, const int *ldx, double *rcond, double *berr,
    const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params,
    void *work, void *iwork, int *info, size_t, size_t);
void dgbsvxx_(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, double *ab, const int *ldab, double *afb, const int *ldafb, int *ipiv, char *equed,
    double *r, double *c, double *b, const int *ldb, double *x, const int *ldx, double *rcond, double *rpvgrw,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
void dgbrfsx_(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const double *ab, const int *ldab, const double *afb, const int *ldafb, const int *ipiv,
    const double *r, const double *c, const double *b, const int *ldb, double *x, const int *ldx,
    double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp,
    const int *nparams, double *params, void *work, void *iwork, int *info, size_t, size_t);
void dposvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, char *equed, double *s, double *b, const int *ldb, double *x, const int *ldx,
    double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void dporfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const double *s, const double *b, const int *ldb,
    double *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t);
void dsysvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, double *a, const int *lda,
    double *af, const int *ldaf, int *ipiv, char *equed, double *s, double *b, const int *ldb, double *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void dsyrfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const double *a,
    const int *lda, const double *af, const int *ldaf, const int *ipiv, const double *s, const double *b,
    const int *ldb, double *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
void dla_geamv_(const int *trans, const int *m, const int *n, const double *alpha, const double *a,
    const int *lda, const double *x, const int *incx, const double *beta, double *y, const int *incy);
void dla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const double *alpha, const double *ab, const int *ldab, const double *x, const int *incx,
    const double *beta, double *y, const int *incy);
void dla_syamv_(const int *uplo, const int *n, const double *alpha, const double *a, const int *lda,
    const double *x, const int *incx, const double *beta, double *y, const int *incy);
double dla_gercond_(const char *trans, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *ipiv, const int *cmode, const double *c, int *info, double *work, int *iwork,
    size_t);
double dla_gbrcond_(const char *trans, const int *n, const int *kl, const int *ku, const double *ab,
    const int *ldab, const double *afb, const int *ldafb, const int *ipiv, const int *cmode, const double *c,
    int *info, double *work, int *iwork, size_t);
double dla_porcond_(const char *uplo, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *cmode, const double *c, int *info, double *work, int *iwork, size_t);
double dla_syrcond_(const char *uplo, const int *n, const double *a, const int *lda, const double *af,
    const int *ldaf, const int *ipiv, const int *cmode, const double *c, int *info, double *work, int *iwork,
    size_t);
void dla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const double *b, const int *ldb, double *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy,
    double *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info);
void dla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const double *ab, const int *ldab, const double *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const double *c, const double *b, const int *ldb, double *y,
    const int *ldy, double *berr_out, const int *n_norms, double *err_bnds_norm, double *err_bnds_comp,
    double *res, double *ayb, double *dy, double *y_tail, const double *rcond, const int *ithresh,
    const double *rthresh, const double *dz_ub, const int *ignore_cwise, int *info);
void dla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *colequ, const double *c,
    const double *b, const int *ldb, double *y, const int *ldy, double *berr_out, const int *n_norms,
    double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy, double *y_tail,
    const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
void dla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const double *a, const int *lda, const double *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const double *b, const int *ldb, double *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, double *res, double *ayb, double *dy,
    double *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
double dla_gerpvgrw_(const int *n, const int *ncols, const double *a, const int *lda, const double *af,
    const int *ldaf);
double dla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const double *ab,
    const int *ldab, const double *afb, const int *ldafb);
double dla_porpvgrw_(const char *uplo, const int *ncols, const double *a, const int *lda, const double *af,
    const int *ldaf, double *work, size_t);
double dla_syrpvgrw_(const char *uplo, const int *n, const int *info, const double *a, const int *lda,
    const double *af, const int *ldaf, const int *ipiv, double *work, size_t);
void dla_lin_berr_(const int *n, const int *nz, const int *nrhs, const double *res, const double *ayb,
    double *berr);
void dla_wwaddw_(const int *n, double *x, double *y, const double *w);
void dlascl2_(const int *m, const int *n, const double *d, double *x, const int *ldx);
void dlarscl2_(const int *m, const int *n, const double *d, double *x, const int *ldx);
/* C: COMPLEX (void * arrays) */
void cgesvxx_(const char *fact, const char *trans, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *r, float *c, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void cgerfsx_(const char *trans, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *r, const float *c,
    const void *b, const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
void cgbsvxx_(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, void *ab, const int *ldab, void *afb, const int *ldafb, int *ipiv, char *equed, float *r,
    float *c, void *b, const int *ldb, void *x, const int *ldx, float *rcond, float *rpvgrw, float *berr,
    const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params,
    void *work, void *iwork, int *info, size_t, size_t, size_t);
void cgbrfsx_(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb, const int *ipiv,
    const float *r, const float *c, const void *b, const int *ldb, void *x, const int *ldx, float *rcond,
    float *berr, const int *n_err_bnds, float *err_bnds_norm, float *err_bnds_comp, const int *nparams,
    float *params, void *work, void *iwork, int *info, size_t, size_t);
void cposvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, char *equed, float *s, void *b, const int *ldb, void *x, const int *ldx,
    float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void cporfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const float *s, const void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t);
void csysvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *s, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void csyrfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *s, const void *b,
    const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
void chesvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, float *s, void *b, const int *ldb, void *x,
    const int *ldx, float *rcond, float *rpvgrw, float *berr, const int *n_err_bnds, float *err_bnds_norm,
    float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void cherfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const float *s, const void *b,
    const int *ldb, void *x, const int *ldx, float *rcond, float *berr, const int *n_err_bnds,
    float *err_bnds_norm, float *err_bnds_comp, const int *nparams, float *params, void *work, void *iwork,
    int *info, size_t, size_t);
void cla_geamv_(const int *trans, const int *m, const int *n, const float *alpha, const void *a,
    const int *lda, const void *x, const int *incx, const float *beta, float *y, const int *incy);
void cla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const float *alpha, const void *ab, const int *ldab, const void *x, const int *incx, const float *beta,
    float *y, const int *incy);
void cla_syamv_(const int *uplo, const int *n, const float *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const float *beta, float *y, const int *incy);
void cla_heamv_(const int *uplo, const int *n, const float *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const float *beta, float *y, const int *incy);
float cla_gercond_c_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
float cla_gercond_x_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
float cla_syrcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
float cla_syrcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
float cla_hercond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const float *c, const int *capply, int *info, void *work, float *rwork,
    size_t);
float cla_hercond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, float *rwork, size_t);
float cla_gbrcond_c_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const float *c, const int *capply,
    int *info, void *work, float *rwork, size_t);
float cla_gbrcond_x_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const void *x, int *info, void *work,
    float *rwork, size_t);
float cla_porcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const float *c, const int *capply, int *info, void *work, float *rwork, size_t);
float cla_porcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const void *x, int *info, void *work, float *rwork, size_t);
void cla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info);
void cla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const float *c, const void *b, const int *ldb, void *y,
    const int *ldy, float *berr_out, const int *n_norms, float *err_bnds_norm, float *err_bnds_comp,
    void *res, float *ayb, void *dy, void *y_tail, const float *rcond, const int *ithresh,
    const float *rthresh, const float *dz_ub, const int *ignore_cwise, int *info);
void cla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *colequ, const float *c,
    const void *b, const int *ldb, void *y, const int *ldy, float *berr_out, const int *n_norms,
    float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy, void *y_tail,
    const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub, const int *ignore_cwise,
    int *info, size_t);
void cla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
void cla_herfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const float *c, const void *b, const int *ldb, void *y, const int *ldy, float *berr_out,
    const int *n_norms, float *err_bnds_norm, float *err_bnds_comp, void *res, float *ayb, void *dy,
    void *y_tail, const float *rcond, const int *ithresh, const float *rthresh, const float *dz_ub,
    const int *ignore_cwise, int *info, size_t);
float cla_gerpvgrw_(const int *n, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf);
float cla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const void *ab,
    const int *ldab, const void *afb, const int *ldafb);
float cla_porpvgrw_(const char *uplo, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf, float *work, size_t);
float cla_syrpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, float *work, size_t);
float cla_herpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, float *work, size_t);
void cla_lin_berr_(const int *n, const int *nz, const int *nrhs, const void *res, const float *ayb,
    float *berr);
void cla_wwaddw_(const int *n, void *x, void *y, const void *w);
void clascl2_(const int *m, const int *n, const float *d, void *x, const int *ldx);
void clarscl2_(const int *m, const int *n, const float *d, void *x, const int *ldx);
/* Z: COMPLEX*16 (void * arrays) */
void zgesvxx_(const char *fact, const char *trans, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *r, double *c, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void zgerfsx_(const char *trans, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *r, const double *c,
    const void *b, const int *ldb, void *x, const int *ldx, double *rcond, double *berr,
    const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params,
    void *work, void *iwork, int *info, size_t, size_t);
void zgbsvxx_(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,
    const int *nrhs, void *ab, const int *ldab, void *afb, const int *ldafb, int *ipiv, char *equed,
    double *r, double *c, void *b, const int *ldb, void *x, const int *ldx, double *rcond, double *rpvgrw,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t, size_t);
void zgbrfsx_(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,
    const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb, const int *ipiv,
    const double *r, const double *c, const void *b, const int *ldb, void *x, const int *ldx, double *rcond,
    double *berr, const int *n_err_bnds, double *err_bnds_norm, double *err_bnds_comp, const int *nparams,
    double *params, void *work, void *iwork, int *info, size_t, size_t);
void zposvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, char *equed, double *s, void *b, const int *ldb, void *x, const int *ldx,
    double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void zporfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const double *s, const void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t);
void zsysvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *s, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void zsyrfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *s, const void *b,
    const int *ldb, void *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
void zhesvxx_(const char *fact, const char *uplo, const int *n, const int *nrhs, void *a, const int *lda,
    void *af, const int *ldaf, int *ipiv, char *equed, double *s, void *b, const int *ldb, void *x,
    const int *ldx, double *rcond, double *rpvgrw, double *berr, const int *n_err_bnds, double *err_bnds_norm,
    double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork, int *info, size_t,
    size_t, size_t);
void zherfsx_(const char *uplo, const char *equed, const int *n, const int *nrhs, const void *a,
    const int *lda, const void *af, const int *ldaf, const int *ipiv, const double *s, const void *b,
    const int *ldb, void *x, const int *ldx, double *rcond, double *berr, const int *n_err_bnds,
    double *err_bnds_norm, double *err_bnds_comp, const int *nparams, double *params, void *work, void *iwork,
    int *info, size_t, size_t);
void zla_geamv_(const int *trans, const int *m, const int *n, const double *alpha, const void *a,
    const int *lda, const void *x, const int *incx, const double *beta, double *y, const int *incy);
void zla_gbamv_(const int *trans, const int *m, const int *n, const int *kl, const int *ku,
    const double *alpha, const void *ab, const int *ldab, const void *x, const int *incx, const double *beta,
    double *y, const int *incy);
void zla_syamv_(const int *uplo, const int *n, const double *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const double *beta, double *y, const int *incy);
void zla_heamv_(const int *uplo, const int *n, const double *alpha, const void *a, const int *lda,
    const void *x, const int *incx, const double *beta, double *y, const int *incy);
double zla_gercond_c_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
double zla_gercond_x_(const char *trans, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
double zla_syrcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
double zla_syrcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
double zla_hercond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const double *c, const int *capply, int *info, void *work,
    double *rwork, size_t);
double zla_hercond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const int *ipiv, const void *x, int *info, void *work, double *rwork, size_t);
double zla_gbrcond_c_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const double *c, const int *capply,
    int *info, void *work, double *rwork, size_t);
double zla_gbrcond_x_(const char *trans, const int *n, const int *kl, const int *ku, const void *ab,
    const int *ldab, const void *afb, const int *ldafb, const int *ipiv, const void *x, int *info, void *work,
    double *rwork, size_t);
double zla_porcond_c_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const double *c, const int *capply, int *info, void *work, double *rwork, size_t);
double zla_porcond_x_(const char *uplo, const int *n, const void *a, const int *lda, const void *af,
    const int *ldaf, const void *x, int *info, void *work, double *rwork, size_t);
void zla_gerfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info);
void zla_gbrfsx_extended_(const int *prec_type, const int *trans_type, const int *n, const int *kl,
    const int *ku, const int *nrhs, const void *ab, const int *ldab, const void *afb, const int *ldafb,
    const int *ipiv, const int *colequ, const double *c, const void *b, const int *ldb, void *y,
    const int *ldy, double *berr_out, const int *n_norms, double *err_bnds_norm, double *err_bnds_comp,
    void *res, double *ayb, void *dy, void *y_tail, const double *rcond, const int *ithresh,
    const double *rthresh, const double *dz_ub, const int *ignore_cwise, int *info);
void zla_porfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *colequ, const double *c,
    const void *b, const int *ldb, void *y, const int *ldy, double *berr_out, const int *n_norms,
    double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy, void *y_tail,
    const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
void zla_syrfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
void zla_herfsx_extended_(const int *prec_type, const char *uplo, const int *n, const int *nrhs,
    const void *a, const int *lda, const void *af, const int *ldaf, const int *ipiv, const int *colequ,
    const double *c, const void *b, const int *ldb, void *y, const int *ldy, double *berr_out,
    const int *n_norms, double *err_bnds_norm, double *err_bnds_comp, void *res, double *ayb, void *dy,
    void *y_tail, const double *rcond, const int *ithresh, const double *rthresh, const double *dz_ub,
    const int *ignore_cwise, int *info, size_t);
double zla_gerpvgrw_(const int *n, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf);
double zla_gbrpvgrw_(const int *n, const int *kl, const int *ku, const int *ncols, const void *ab,
    const int *ldab, const void *afb, const int *ldafb);
double zla_porpvgrw_(const char *uplo, const int *ncols, const void *a, const int *lda, const void *af,
    const int *ldaf, double *work, size_t);
double zla_syrpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, double *work, size_t);
double zla_herpvgrw_(const char *uplo, const int *n, const int *info, const void *a, const int *lda,
    const void *af, const int *ldaf, const int *ipiv, double *work, size_t);
void zla_lin_berr_(const int *n, const int *nz, const int *nrhs, const void *res, const double *ayb,
    double *berr);
void zla_wwaddw_(const int *n, void *x, void *y, const void *w);
void zlascl2_(const int *m, const int *n, const double *d, void *x, const int *ldx);
void zlarscl2_(const int *m, const int *n, const double *d, void *x, const int *ldx);


#ifdef __cplusplus
}
#endif

#endif /* ZRV_LAPACK_EXTENSIONS_H */
