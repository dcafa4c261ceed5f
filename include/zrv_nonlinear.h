/* The library's trust-region nonlinear least-squares solvers (with and without bounds) by reverse
 * communication and its Jacobian matrices by central differences. Every argument by address. */
#ifndef ZRV_NONLINEAR_H
#define ZRV_NONLINEAR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Nonlinear least squares. */

/* Minimise ||F(x)||_2 for F: R^n -> R^m by a trust-region method and reverse communication:
 * ?trnlsp_solve moves the caller's x (the array given to init) and answers in RCI_Request what it
 * needs next. fjac is m x n, column-major (fjac[i + j*m] = dF_i/dx_j). eps[0..5]: the region's
 * radius, ||F||, a column norm of J (singular), the trial step, the model's decrease
 * ||F|| - ||F + J s||, and the trial step's precision. rs: the initial radius (100 when rs <= 0). */
#define TR_SUCCESS 1501
#define TR_INVALID_OPTION 1502
#define TR_OUT_OF_MEMORY 1503

typedef void *_TRNSP_HANDLE_t;
typedef void *_TRNSPBC_HANDLE_t;

int dtrnlsp_init(_TRNSP_HANDLE_t *handle, const int *n, const int *m, double *x, const double *eps, const int *iter1,
                 const int *iter2, const double *rs);
int dtrnlsp_check(_TRNSP_HANDLE_t *handle, const int *n, const int *m, const double *fjac, const double *fvec,
                  const double *eps, int *info);
int dtrnlsp_solve(_TRNSP_HANDLE_t *handle, double *fvec, double *fjac, int *RCI_Request);
int dtrnlsp_get(_TRNSP_HANDLE_t *handle, int *iter, int *st_cr, double *r1, double *r2);
int dtrnlsp_delete(_TRNSP_HANDLE_t *handle);
int strnlsp_init(_TRNSP_HANDLE_t *handle, const int *n, const int *m, float *x, const float *eps, const int *iter1,
                 const int *iter2, const float *rs);
int strnlsp_check(_TRNSP_HANDLE_t *handle, const int *n, const int *m, const float *fjac, const float *fvec,
                  const float *eps, int *info);
int strnlsp_solve(_TRNSP_HANDLE_t *handle, float *fvec, float *fjac, int *RCI_Request);
int strnlsp_get(_TRNSP_HANDLE_t *handle, int *iter, int *st_cr, float *r1, float *r2);
int strnlsp_delete(_TRNSP_HANDLE_t *handle);

/* The same with bounds LW[j] <= x[j] <= UP[j]. */
int dtrnlspbc_init(_TRNSPBC_HANDLE_t *handle, const int *n, const int *m, double *x, const double *LW, const double *UP,
                   const double *eps, const int *iter1, const int *iter2, const double *rs);
int dtrnlspbc_check(_TRNSPBC_HANDLE_t *handle, const int *n, const int *m, const double *fjac, const double *fvec,
                    const double *LW, const double *UP, const double *eps, int *info);
int dtrnlspbc_solve(_TRNSPBC_HANDLE_t *handle, double *fvec, double *fjac, int *RCI_Request);
int dtrnlspbc_get(_TRNSPBC_HANDLE_t *handle, int *iter, int *st_cr, double *r1, double *r2);
int dtrnlspbc_delete(_TRNSPBC_HANDLE_t *handle);
int strnlspbc_init(_TRNSPBC_HANDLE_t *handle, const int *n, const int *m, float *x, const float *LW, const float *UP,
                   const float *eps, const int *iter1, const int *iter2, const float *rs);
int strnlspbc_check(_TRNSPBC_HANDLE_t *handle, const int *n, const int *m, const float *fjac, const float *fvec,
                    const float *LW, const float *UP, const float *eps, int *info);
int strnlspbc_solve(_TRNSPBC_HANDLE_t *handle, float *fvec, float *fjac, int *RCI_Request);
int strnlspbc_get(_TRNSPBC_HANDLE_t *handle, int *iter, int *st_cr, float *r1, float *r2);
int strnlspbc_delete(_TRNSPBC_HANDLE_t *handle);

/* Jacobian matrices. */

/* fjac (m x n, column-major) of F: R^n -> R^m at x by central differences; eps sets the step.
 * The function receives (m, n, x, f) by address, and user_data in the ?jacobix forms. The
 * reverse-communication form moves the caller's x: RCI_Request 1 asks for F(x) in f1, 2 for F(x)
 * in f2, 0 means fjac is complete. */
typedef void *_JACOBIMATRIX_HANDLE_t;
typedef void (*USRFCND)(int *m, int *n, double *x, double *f);
typedef void (*USRFCNXD)(int *m, int *n, double *x, double *f, void *user_data);
typedef void (*USRFCNS)(int *m, int *n, float *x, float *f);
typedef void (*USRFCNXS)(int *m, int *n, float *x, float *f, void *user_data);

int djacobi_init(_JACOBIMATRIX_HANDLE_t *handle, const int *n, const int *m, double *x, double *fjac,
                 const double *eps);
int djacobi_solve(_JACOBIMATRIX_HANDLE_t *handle, double *f1, double *f2, int *RCI_Request);
int djacobi_delete(_JACOBIMATRIX_HANDLE_t *handle);
int djacobi(USRFCND fcn, const int *n, const int *m, double *fjac, double *x, const double *eps);
int djacobix(USRFCNXD fcn, const int *n, const int *m, double *fjac, double *x, const double *eps, void *user_data);
int sjacobi_init(_JACOBIMATRIX_HANDLE_t *handle, const int *n, const int *m, float *x, float *fjac, const float *eps);
int sjacobi_solve(_JACOBIMATRIX_HANDLE_t *handle, float *f1, float *f2, int *RCI_Request);
int sjacobi_delete(_JACOBIMATRIX_HANDLE_t *handle);
int sjacobi(USRFCNS fcn, const int *n, const int *m, float *fjac, float *x, const float *eps);
int sjacobix(USRFCNXS fcn, const int *n, const int *m, float *fjac, float *x, const float *eps, void *user_data);

#ifdef __cplusplus
}
#endif

#endif /* ZRV_NONLINEAR_H */
