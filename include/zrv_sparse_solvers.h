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

/* Iterative solvers by reverse communication, incomplete factorisations and the matrix checker. */

/* Reverse-communication solvers. Every argument is passed by address (Fortran convention); ipar and
 * dpar have 128 elements (dcgmrhs: 128 + 2*nrhs), tmp is laid out as each solver documents:
 * dcg tmp(n,4), dcgmrhs tmp(n,3+nrhs), dfgmres
 * ((2*ipar[14]+1)*n + ipar[14]*(ipar[14]+9)/2 + 1) elements. */
void dcg_init(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar,
              double *tmp);
void dcg_check(const int *n, const double *x, const double *b, int *rci_request, int *ipar, double *dpar,
               double *tmp);
void dcg(const int *n, double *x, double *b, int *rci_request, int *ipar, double *dpar, double *tmp);
void dcg_get(const int *n, const double *x, const double *b, const int *rci_request, const int *ipar,
             const double *dpar, const double *tmp, int *itercount);

void dcgmrhs_init(const int *n, const double *x, const int *nrhs, const double *b, const int *method,
                  int *rci_request, int *ipar, double *dpar, double *tmp);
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
void dfgmres_get(const int *n, double *x, double *b, int *rci_request, const int *ipar, const double *dpar,
                 double *tmp, int *itercount);

/* Incomplete LU factorisations of a one-based CSR matrix (three-array variation). */
void dcsrilu0(const int *n, const double *a, const int *ia, const int *ja, double *bilu0, const int *ipar,
              const double *dpar, int *ierr);
void dcsrilut(const int *n, const double *a, const int *ia, const int *ja, double *bilut, int *ibilut,
              int *jbilut, const double *tol, const int *maxfil, const int *ipar, const double *dpar, int *ierr);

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
