/* The library's sparse solvers: the direct sparse solver and its simpler DSS interface, the
 * iterative solvers by reverse communication, the incomplete factorisations that precondition them,
 * and the sparse matrix checker. Integers are 32 bits unless a name says _64. */
#ifndef ZRV_SPARSE_SOLVERS_H
#define ZRV_SPARSE_SOLVERS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Direct sparse solver and DSS. */

/* A handle: pt[64] of the direct solver (zeroed before the first call), or a DSS handle. */
typedef void *_ZRV_DSS_HANDLE_t;

/* The direct solver: every argument by address. mtype 1, 2, -2, 3, 4, -4, 6, 11, 13; phases 11,
 * 12, 13, 22, 23, 33, 331, 332, 333, 0 (release matrix mnum), -1 (release all). a, b and x are
 * double or float (iparm[27] = 1), real or complex as mtype says. */
int duraduv(_ZRV_DSS_HANDLE_t *pt, const int *maxfct, const int *mnum, const int *mtype, const int *phase, const int *n,
            const void *a, const int *ia, const int *ja, int *perm, const int *nrhs, int *iparm, const int *msglvl,
            void *b, void *x, int *error);
int duraduv_64(_ZRV_DSS_HANDLE_t *pt, const long long *maxfct, const long long *mnum, const long long *mtype,
               const long long *phase, const long long *n, const void *a, const long long *ia, const long long *ja,
               long long *perm, const long long *nrhs, long long *iparm, const long long *msglvl, void *b, void *x,
               long long *error);
int duraduvinit(_ZRV_DSS_HANDLE_t *pt, const int *mtype, int *iparm);

/* The typed forms of the solver (what a generic Fortran interface resolves to): s, d, sc, dc for
 * arrays of float, double, complex float, complex double; _2d with B and X as n x nrhs arrays;
 * _64 with 64-bit integers. The same arguments as duraduv (duraduv_64); a matrix type or
 * iparm[27] that names another type of array gives error -1. */
#define ZRV_DURADUV_TYPED_PROTOTYPE(name, I)                                                                      \
    int name(_ZRV_DSS_HANDLE_t *pt, const I *maxfct, const I *mnum, const I *mtype, const I *phase, const I *n,   \
             const void *a, const I *ia, const I *ja, I *perm, const I *nrhs, I *iparm, const I *msglvl, void *b, \
             void *x, I *error);
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_s, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_s_2d, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_s_64, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_s_64_2d, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_d, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_d_2d, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_d_64, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_d_64_2d, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_sc, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_sc_2d, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_sc_64, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_sc_64_2d, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_dc, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_dc_2d, int)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_dc_64, long long)
ZRV_DURADUV_TYPED_PROTOTYPE(duraduv_dc_64_2d, long long)
#undef ZRV_DURADUV_TYPED_PROTOTYPE

/* Handle environment: the out-of-core file name (kept; the solver works in memory). */
enum DURADUV_ENV_PARAM { DURADUV_OOC_FILE_NAME = 1 };
int duraduv_getenv(const _ZRV_DSS_HANDLE_t *pt, const enum DURADUV_ENV_PARAM *param, char *value);
int duraduv_setenv(_ZRV_DSS_HANDLE_t *pt, const enum DURADUV_ENV_PARAM *param, const char *value);

/* Store a handle in a directory, restore it from there, delete the stored file. */
int duraduv_handle_store(_ZRV_DSS_HANDLE_t *pt, const char *dirname, int *error);
int duraduv_handle_restore(_ZRV_DSS_HANDLE_t *pt, const char *dirname, int *error);
int duraduv_handle_delete(const char *dirname, int *error);
int duraduv_handle_store_64(_ZRV_DSS_HANDLE_t *pt, const char *dirname, long long *error);
int duraduv_handle_restore_64(_ZRV_DSS_HANDLE_t *pt, const char *dirname, long long *error);
int duraduv_handle_delete_64(const char *dirname, long long *error);

/* Sparse Schur complement export (iparm[35] < 0): step 1 registers the CSR arrays, -1 releases. */
int duraduv_export_schur(_ZRV_DSS_HANDLE_t *pt, void *values, int *rows, int *columns, const int *step,
                         const int *iparm, int *error);
int duraduv_export_schur_s(_ZRV_DSS_HANDLE_t *pt, void *values, int *rows, int *columns, const int *step,
                           const int *iparm, int *error);
int duraduv_export_schur_d(_ZRV_DSS_HANDLE_t *pt, void *values, int *rows, int *columns, const int *step,
                           const int *iparm, int *error);
int duraduv_export_schur_c(_ZRV_DSS_HANDLE_t *pt, void *values, int *rows, int *columns, const int *step,
                           const int *iparm, int *error);
int duraduv_export_schur_z(_ZRV_DSS_HANDLE_t *pt, void *values, int *rows, int *columns, const int *step,
                           const int *iparm, int *error);

/* Pivots of the factorisation (df) and diagonal of A (da) of matrix mnum. */
int duraduv_getdiag(const _ZRV_DSS_HANDLE_t *pt, void *df, void *da, const int *mnum, int *error);
int duraduv_getdiag_d(const _ZRV_DSS_HANDLE_t *pt, void *df, void *da, const int *mnum, int *error);
int duraduv_getdiag_z(const _ZRV_DSS_HANDLE_t *pt, void *df, void *da, const int *mnum, int *error);

/* DSS options (added together) and return codes. */
#define ZRV_DSS_DEFAULTS 0
#define ZRV_DSS_OOC_VARIABLE 1024
#define ZRV_DSS_OOC_STRONG 2048
#define ZRV_DSS_REFINEMENT_OFF 4096
#define ZRV_DSS_REFINEMENT_ON 8192
#define ZRV_DSS_FORWARD_SOLVE 16384
#define ZRV_DSS_DIAGONAL_SOLVE 32768
#define ZRV_DSS_BACKWARD_SOLVE 49152
#define ZRV_DSS_SINGLE_PRECISION 65536
#define ZRV_DSS_ZERO_BASED_INDEXING 131072
#define ZRV_DSS_TRANSPOSE_SOLVE 262144
#define ZRV_DSS_CONJUGATE_SOLVE 524288

#define ZRV_DSS_MSG_LVL_SUCCESS (-2147483647)
#define ZRV_DSS_MSG_LVL_DEBUG (-2147483646)
#define ZRV_DSS_MSG_LVL_INFO (-2147483645)
#define ZRV_DSS_MSG_LVL_WARNING (-2147483644)
#define ZRV_DSS_MSG_LVL_ERROR (-2147483643)
#define ZRV_DSS_MSG_LVL_FATAL (-2147483642)

#define ZRV_DSS_TERM_LVL_SUCCESS 1073741832
#define ZRV_DSS_TERM_LVL_DEBUG 1073741840
#define ZRV_DSS_TERM_LVL_INFO 1073741848
#define ZRV_DSS_TERM_LVL_WARNING 1073741856
#define ZRV_DSS_TERM_LVL_ERROR 1073741864
#define ZRV_DSS_TERM_LVL_FATAL 1073741872

#define ZRV_DSS_SYMMETRIC 536870976
#define ZRV_DSS_SYMMETRIC_STRUCTURE 536871040
#define ZRV_DSS_NON_SYMMETRIC 536871104
#define ZRV_DSS_SYMMETRIC_COMPLEX 536871168
#define ZRV_DSS_SYMMETRIC_STRUCTURE_COMPLEX 536871232
#define ZRV_DSS_NON_SYMMETRIC_COMPLEX 536871296

#define ZRV_DSS_AUTO_ORDER 268435520
#define ZRV_DSS_MY_ORDER 268435584
#define ZRV_DSS_OPTION1_ORDER 268435648
#define ZRV_DSS_GET_ORDER 268435712
#define ZRV_DSS_METIS_ORDER 268435776
#define ZRV_DSS_METIS_OPENMP_ORDER 268435840

#define ZRV_DSS_POSITIVE_DEFINITE 134217792
#define ZRV_DSS_INDEFINITE 134217856
#define ZRV_DSS_HERMITIAN_POSITIVE_DEFINITE 134217920
#define ZRV_DSS_HERMITIAN_INDEFINITE 134217984

#define ZRV_DSS_SUCCESS 0
#define ZRV_DSS_ZERO_PIVOT (-1)
#define ZRV_DSS_OUT_OF_MEMORY (-2)
#define ZRV_DSS_FAILURE (-3)
#define ZRV_DSS_ROW_ERR (-4)
#define ZRV_DSS_COL_ERR (-5)
#define ZRV_DSS_TOO_FEW_VALUES (-6)
#define ZRV_DSS_TOO_MANY_VALUES (-7)
#define ZRV_DSS_NOT_SQUARE (-8)
#define ZRV_DSS_STATE_ERR (-9)
#define ZRV_DSS_INVALID_OPTION (-10)
#define ZRV_DSS_OPTION_CONFLICT (-11)
#define ZRV_DSS_MSG_LVL_ERR (-12)
#define ZRV_DSS_TERM_LVL_ERR (-13)
#define ZRV_DSS_STRUCTURE_ERR (-14)
#define ZRV_DSS_REORDER_ERR (-15)
#define ZRV_DSS_VALUES_ERR (-16)
#define ZRV_DSS_STATISTICS_INVALID_MATRIX (-17)
#define ZRV_DSS_STATISTICS_INVALID_STATE (-18)
#define ZRV_DSS_STATISTICS_INVALID_STRING (-19)

int dss_create(_ZRV_DSS_HANDLE_t *handle, const int *opt);
int dss_define_structure(_ZRV_DSS_HANDLE_t *handle, const int *opt, const int *rowIndex, const int *nRows,
                         const int *nCols, const int *columns, const int *nNonZeros);
int dss_reorder(_ZRV_DSS_HANDLE_t *handle, const int *opt, int *perm);
int dss_factor_real(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *rValues);
int dss_factor_real_d(_ZRV_DSS_HANDLE_t *handle, const int *opt, const double *rValues);
int dss_factor_real_s(_ZRV_DSS_HANDLE_t *handle, const int *opt, const float *rValues);
int dss_factor_complex(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cValues);
int dss_factor_complex_d(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cValues);
int dss_factor_complex_s(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cValues);
int dss_solve_real(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *rRhsValues, const int *nRhs,
                   void *rSolValues);
int dss_solve_real_d(_ZRV_DSS_HANDLE_t *handle, const int *opt, const double *rRhsValues, const int *nRhs,
                     double *rSolValues);
int dss_solve_real_s(_ZRV_DSS_HANDLE_t *handle, const int *opt, const float *rRhsValues, const int *nRhs,
                     float *rSolValues);
int dss_solve_complex(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cRhsValues, const int *nRhs,
                      void *cSolValues);
int dss_solve_complex_d(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cRhsValues, const int *nRhs,
                        void *cSolValues);
int dss_solve_complex_s(_ZRV_DSS_HANDLE_t *handle, const int *opt, const void *cRhsValues, const int *nRhs,
                        void *cSolValues);
int dss_statistics(_ZRV_DSS_HANDLE_t *handle, const int *opt, const char *statArr, double *retValues);
int dss_delete(_ZRV_DSS_HANDLE_t *handle, const int *opt);

/* Iterative solvers by reverse communication, incomplete factorisations and the matrix checker. */

/* Reverse-communication solvers. Every argument is passed by address (Fortran convention); ipar and
 * dpar have 128 elements (dcgmrhs: 128 + 2*nrhs), tmp is laid out as each solver documents:
 * dcg tmp(n,4), dcgmrhs tmp(n,3+nrhs), dfgmres
 * ((2*ipar[14]+1)*n + ipar[14]*(ipar[14]+9)/2 + 1) elements. */
void dcg_init(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar, double *tmp);
void dcg_check(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar, double *tmp);
void dcg(const int *n, double *x, double *b, int *rci_request, int *ipar, double *dpar, double *tmp);
void dcg_get(const int *n, const double *x, const double *b, const int *rci_request, const int *ipar,
             const double *dpar, const double *tmp, int *itercount);

void dcgmrhs_init(const int *n, const double *x, const int *nrhs, const double *b, const int *method, int *rci_request,
                  int *ipar, double *dpar, double *tmp);
void dcgmrhs_check(const int *n, const double *x, const int *nrhs, const double *b, int *rci_request, int *ipar,
                   double *dpar, double *tmp);
void dcgmrhs(const int *n, double *x, const int *nrhs, double *b, int *rci_request, int *ipar, double *dpar,
             double *tmp);
void dcgmrhs_get(const int *n, const double *x, const int *nrhs, const double *b, const int *rci_request,
                 const int *ipar, const double *dpar, const double *tmp, int *itercount);

void dfgmres_init(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar,
                  double *tmp);
void dfgmres_check(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar,
                   double *tmp);
void dfgmres(const int *n, double *x, double *b, int *rci_request, int *ipar, double *dpar, double *tmp);
void dfgmres_get(const int *n, double *x, double *b, int *rci_request, const int *ipar, const double *dpar, double *tmp,
                 int *itercount);

/* Incomplete LU factorisations of a one-based CSR matrix (three-array variation). */
void dcsrilu0(const int *n, const double *a, const int *ia, const int *ja, double *bilu0, const int *ipar,
              const double *dpar, int *ierr);
void dcsrilut(const int *n, const double *a, const int *ia, const int *ja, double *bilut, int *ibilut, int *jbilut,
              const double *tol, const int *maxfil, const int *ipar, const double *dpar, int *ierr);

/* Sparse matrix checker. */
typedef enum { ZRV_ZERO_BASED = 0, ZRV_ONE_BASED = 1 } sparse_matrix_indexing;
typedef enum { ZRV_C_STYLE = 0, ZRV_FORTRAN_STYLE = 1 } sparse_matrix_print_styles;
typedef enum { ZRV_CSR = 0 } sparse_matrix_formats;
typedef enum {
    ZRV_GENERAL_STRUCTURE = 0,
    ZRV_UPPER_TRIANGULAR = 1,
    ZRV_LOWER_TRIANGULAR = 2,
    ZRV_STRUCTURAL_SYMMETRIC = 3
} sparse_matrix_structures;
typedef enum { ZRV_NO_PRINT = 0, ZRV_PRINT = 1 } sparse_matrix_message_levels;
typedef enum {
    ZRV_SPARSE_CHECKER_SUCCESS = 0,
    ZRV_SPARSE_CHECKER_NON_MONOTONIC = 21,
    ZRV_SPARSE_CHECKER_OUT_OF_RANGE = 22,
    ZRV_SPARSE_CHECKER_NONTRIANGULAR = 23,
    ZRV_SPARSE_CHECKER_NONORDERED = 24
} sparse_checker_error_values;

typedef struct _sparse_struct {
    int n;
    int *csr_ia;
    int *csr_ja;
    int check_result[3];
    sparse_matrix_indexing indexing;
    sparse_matrix_structures matrix_structure;
    sparse_matrix_formats matrix_format;
    sparse_matrix_message_levels message_level;
    sparse_matrix_print_styles print_style;
} sparse_struct;

void sparse_matrix_checker_init(sparse_struct *handle);
sparse_checker_error_values sparse_matrix_checker(sparse_struct *handle);

/* Copies a Fortran string (length from its hidden length word) into a null-terminated C buffer of
 * *dest_length bytes. */
void zrv_cvt_to_null_terminated_str(char *dest, const int *dest_length, const char *src, size_t dest_hidden_length,
                                    size_t src_length);

#ifdef __cplusplus
}
#endif

#endif /* ZRV_SPARSE_SOLVERS_H */
