/* The library's extended eigensolver: eigenpairs of real symmetric and complex Hermitian
 * problems in an interval by contour integration. Every argument by address. */
#ifndef ZRV_FEAST_H
#define ZRV_FEAST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Extended eigensolver. */

/* The eigenpairs of A x = lambda x or A x = lambda B x (A real symmetric / complex Hermitian, B
 * positive definite) with lambda in [emin, emax], by contour integration. fpm is an int[128]
 * filled by feastinit with the published defaults:
 *   fpm[0]  runtime messages (0 off, 1 on)       fpm[1]  contour points (8; 3,4,5,6,8,10,12,16,20,24,32,40,48)
 *   fpm[2]  double tolerance 10^-fpm[2] (12)     fpm[3]  refinement loops allowed (20)
 *   fpm[4]  1: x holds the initial subspace      fpm[5]  stopping test: 0 trace change, 1 residual
 *   fpm[6]  single tolerance 10^-fpm[6] (5)      fpm[13] 0 eigenpairs, 1 subspace only, 2 count estimate
 *   fpm[23], fpm[24] RCI products: first column (one-based) and number of columns
 *   fpm[26] check the CSR arrays                 fpm[27] check that B is positive definite
 *   fpm[63] 1: fpm[64..127] carry sparse direct solver parameters
 * Complex arrays are float/double pairs (void * here): a, b, x, ze, work (hrci), workc, aq and sq
 * (hrci), q (hrci). e, res: m0 entries; x: n x m0 (the first m columns on return). uplo 'U', 'L'
 * or 'F'; CSR arrays one-based. */
#define ZRV_FEAST_FPM_SIZE 128

/* info values. */
#define ZRV_FEAST_SUCCESS 0
#define ZRV_FEAST_NO_EIGENVALUE 1      /* none in [emin, emax] */
#define ZRV_FEAST_NO_CONVERGENCE 2     /* fpm[3] loops exceeded */
#define ZRV_FEAST_SUBSPACE_TOO_SMALL 3 /* m0 < m */
#define ZRV_FEAST_SUBSPACE_ONLY 4      /* fpm[13] = 1 */
#define ZRV_FEAST_ESTIMATE_ONLY 5      /* fpm[13] = 2: m is the estimate */
#define ZRV_FEAST_NOT_ORTHONORMAL 6    /* converged, x not B-orthonormal */
#define ZRV_FEAST_ALLOCATION (-1)
#define ZRV_FEAST_INNER_SOLVER (-2)
#define ZRV_FEAST_REDUCED_SOLVER (-3)
#define ZRV_FEAST_NOT_DEFINITE (-4) /* fpm[27] = 1 found B not positive definite */
/* 100 + i: fpm[i - 1] wrong; 200 emin >= emax; 201 m0 < 1 or m0 > n; 202 n < 1;
 * -(100 + i): the i-th argument wrong. */

void feastinit(int *fpm);

#define ZRV_FEAST_TAIL_(R, X) \
    int *fpm, R *epsout, int *loop, const R *emin, const R *emax, const int *m0, R *e, X *x, int *m, R *res, int *info

void sfeast_syev(const char *uplo, const int *n, const float *a, const int *lda, ZRV_FEAST_TAIL_(float, float));
void dfeast_syev(const char *uplo, const int *n, const double *a, const int *lda, ZRV_FEAST_TAIL_(double, double));
void cfeast_heev(const char *uplo, const int *n, const void *a, const int *lda, ZRV_FEAST_TAIL_(float, void));
void zfeast_heev(const char *uplo, const int *n, const void *a, const int *lda, ZRV_FEAST_TAIL_(double, void));

void sfeast_sygv(const char *uplo, const int *n, const float *a, const int *lda, const float *b, const int *ldb,
                 ZRV_FEAST_TAIL_(float, float));
void dfeast_sygv(const char *uplo, const int *n, const double *a, const int *lda, const double *b, const int *ldb,
                 ZRV_FEAST_TAIL_(double, double));
void cfeast_hegv(const char *uplo, const int *n, const void *a, const int *lda, const void *b, const int *ldb,
                 ZRV_FEAST_TAIL_(float, void));
void zfeast_hegv(const char *uplo, const int *n, const void *a, const int *lda, const void *b, const int *ldb,
                 ZRV_FEAST_TAIL_(double, void));

void sfeast_sbev(const char *uplo, const int *n, const int *kla, const float *a, const int *lda,
                 ZRV_FEAST_TAIL_(float, float));
void dfeast_sbev(const char *uplo, const int *n, const int *kla, const double *a, const int *lda,
                 ZRV_FEAST_TAIL_(double, double));
void cfeast_hbev(const char *uplo, const int *n, const int *kla, const void *a, const int *lda,
                 ZRV_FEAST_TAIL_(float, void));
void zfeast_hbev(const char *uplo, const int *n, const int *kla, const void *a, const int *lda,
                 ZRV_FEAST_TAIL_(double, void));

void sfeast_sbgv(const char *uplo, const int *n, const int *kla, const float *a, const int *lda, const int *klb,
                 const float *b, const int *ldb, ZRV_FEAST_TAIL_(float, float));
void dfeast_sbgv(const char *uplo, const int *n, const int *kla, const double *a, const int *lda, const int *klb,
                 const double *b, const int *ldb, ZRV_FEAST_TAIL_(double, double));
void cfeast_hbgv(const char *uplo, const int *n, const int *kla, const void *a, const int *lda, const int *klb,
                 const void *b, const int *ldb, ZRV_FEAST_TAIL_(float, void));
void zfeast_hbgv(const char *uplo, const int *n, const int *kla, const void *a, const int *lda, const int *klb,
                 const void *b, const int *ldb, ZRV_FEAST_TAIL_(double, void));

void sfeast_scsrev(const char *uplo, const int *n, const float *a, const int *ia, const int *ja,
                   ZRV_FEAST_TAIL_(float, float));
void dfeast_scsrev(const char *uplo, const int *n, const double *a, const int *ia, const int *ja,
                   ZRV_FEAST_TAIL_(double, double));
void cfeast_hcsrev(const char *uplo, const int *n, const void *a, const int *ia, const int *ja,
                   ZRV_FEAST_TAIL_(float, void));
void zfeast_hcsrev(const char *uplo, const int *n, const void *a, const int *ia, const int *ja,
                   ZRV_FEAST_TAIL_(double, void));

void sfeast_scsrgv(const char *uplo, const int *n, const float *a, const int *ia, const int *ja, const float *b,
                   const int *ib, const int *jb, ZRV_FEAST_TAIL_(float, float));
void dfeast_scsrgv(const char *uplo, const int *n, const double *a, const int *ia, const int *ja, const double *b,
                   const int *ib, const int *jb, ZRV_FEAST_TAIL_(double, double));
void cfeast_hcsrgv(const char *uplo, const int *n, const void *a, const int *ia, const int *ja, const void *b,
                   const int *ib, const int *jb, ZRV_FEAST_TAIL_(float, void));
void zfeast_hcsrgv(const char *uplo, const int *n, const void *a, const int *ia, const int *ja, const void *b,
                   const int *ib, const int *jb, ZRV_FEAST_TAIL_(double, void));

/* Reverse communication. Start with ijob = -1, then act on each ijob returned until it is 0:
 *   10: factorise ze*B - A            11: solve (ze*B - A) Y = workc (n x m0), Y into workc
 *   20: factorise (ze*B - A)^H (hrci) 21: solve with (ze*B - A)^H (hrci), as 11
 *   30: work(:, i:j) := A q(:, i:j)   40: work(:, i:j) := B q(:, i:j) (B = I: a copy)
 * with i = fpm[23] and j = fpm[23] + fpm[24] - 1 (one-based). fpm[40..48] keep the iteration's
 * position between calls: leave them alone. srci: work, aq, sq, q real, ze and workc complex. */
void sfeast_srci(int *ijob, const int *n, void *ze, float *work, void *workc, float *aq, float *sq, int *fpm,
                 float *epsout, int *loop, const float *emin, const float *emax, const int *m0, float *lambda, float *q,
                 int *m, float *res, int *info);
void dfeast_srci(int *ijob, const int *n, void *ze, double *work, void *workc, double *aq, double *sq, int *fpm,
                 double *epsout, int *loop, const double *emin, const double *emax, const int *m0, double *lambda,
                 double *q, int *m, double *res, int *info);
void cfeast_hrci(int *ijob, const int *n, void *ze, void *work, void *workc, void *aq, void *sq, int *fpm,
                 float *epsout, int *loop, const float *emin, const float *emax, const int *m0, float *lambda, void *q,
                 int *m, float *res, int *info);
void zfeast_hrci(int *ijob, const int *n, void *ze, void *work, void *workc, void *aq, void *sq, int *fpm,
                 double *epsout, int *loop, const double *emin, const double *emax, const int *m0, double *lambda,
                 void *q, int *m, double *res, int *info);

#undef ZRV_FEAST_TAIL_

#ifdef __cplusplus
}
#endif

#endif /* ZRV_FEAST_H */
