/* The library's data fitting: tasks on one-dimensional partitions, spline construction,
 * interpolation, integration and cell search. Integers are 32 bits. */
#ifndef ZRV_DATA_FITTING_H
#define ZRV_DATA_FITTING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Data fitting. */

/* A task: an opaque handle owned by the library (dfdNewTask1D/dfsNewTask1D create it,
 * dfDeleteTask frees it). The task keeps the caller's arrays by pointer. */
typedef void *DFTaskPtr;

/* Status codes. */
#define DF_STATUS_OK 0
/* The one error code outside the run that starts at -1000; it is negative like all the others, so
   a caller can treat any status below zero shown here as a failure. */
#define DF_ERROR_CPU_NOT_SUPPORTED -1
/* The error codes count down by one from -1000 to -1037. DF_STATUS_EXACT_RESULT (1000) is positive
   and falls outside this range, so it cannot be mistaken for an error. */
#define DF_ERROR_NULL_TASK_DESCRIPTOR -1000
#define DF_ERROR_MEM_FAILURE -1001
#define DF_ERROR_METHOD_NOT_SUPPORTED -1002
#define DF_ERROR_COMP_TYPE_NOT_SUPPORTED -1003
#define DF_ERROR_BAD_NX -1004
#define DF_ERROR_BAD_X -1005
#define DF_ERROR_BAD_X_HINT -1006
#define DF_ERROR_BAD_NY -1007
#define DF_ERROR_BAD_Y -1008
#define DF_ERROR_BAD_Y_HINT -1009
#define DF_ERROR_BAD_SPLINE_ORDER -1010
#define DF_ERROR_BAD_SPLINE_TYPE -1011
#define DF_ERROR_BAD_IC_TYPE -1012
#define DF_ERROR_BAD_IC -1013
#define DF_ERROR_BAD_BC_TYPE -1014
#define DF_ERROR_BAD_BC -1015
#define DF_ERROR_BAD_PP_COEFF -1016
#define DF_ERROR_BAD_PP_COEFF_HINT -1017
#define DF_ERROR_BAD_PERIODIC_VAL -1018
#define DF_ERROR_BAD_DATA_ATTR -1019
#define DF_ERROR_BAD_DATA_IDX -1020
/* The site and derivative-order errors below (-1021 to -1028) correspond to the site, sitehint,
   ndorder, dorder, datahint and r arguments of dfdInterpolate1D. */
#define DF_ERROR_BAD_NSITE -1021
#define DF_ERROR_BAD_SITE -1022
#define DF_ERROR_BAD_SITE_HINT -1023
#define DF_ERROR_BAD_NDORDER -1024
#define DF_ERROR_BAD_DORDER -1025
#define DF_ERROR_BAD_DATA_HINT -1026
#define DF_ERROR_BAD_INTERP -1027
#define DF_ERROR_BAD_INTERP_HINT -1028
#define DF_ERROR_BAD_CELL_IDX -1029
/* The limit errors correspond to the nlim, llim and rlim arguments of dfdIntegrate1D. */
#define DF_ERROR_BAD_NLIM -1030
#define DF_ERROR_BAD_LLIM -1031
#define DF_ERROR_BAD_RLIM -1032
#define DF_ERROR_BAD_INTEGR -1033
#define DF_ERROR_BAD_INTEGR_HINT -1034
#define DF_ERROR_BAD_LOOKUP_INTERP_SITE -1035
#define DF_ERROR_BAD_CHECK_FLAG -1036
#define DF_ERROR_NULL_PTR -1037
/* Status a user callback may return: it computed the exact result (processing continues).
 * A negative callback status stops the computation and is returned to the caller. */
#define DF_STATUS_EXACT_RESULT 1000

/* Parameter ids of the task (dfxEditPtr, dfxEditIdxPtr, dfxQueryPtr, dfxQueryIdxPtr,
 * dfiEditVal, dfiQueryVal). */
#define DF_X 1
/* DF_X to DF_PP_SCOEFF (1 to 5) match the array arguments x, y, ic, bc and scoeff taken by
   dfdNewTask1D and dfdEditPPSpline1D. The ids form two runs, 1 to 5 and 14 to 23, and no id here
   uses 6 to 13. */
#define DF_Y 2
#define DF_IC 3
#define DF_BC 4
#define DF_PP_SCOEFF 5
/* DF_NX to DF_CHECK_FLAG match the int arguments of those same two calls, and DF_CHECK_FLAG takes
   one of the two DF_*_CHECK_FLAG values. */
#define DF_NX 14
#define DF_XHINT 15
#define DF_NY 16
#define DF_YHINT 17
#define DF_SPLINE_ORDER 18
#define DF_SPLINE_TYPE 19
#define DF_IC_TYPE 20
#define DF_BC_TYPE 21
#define DF_PP_COEFF_HINT 22
#define DF_CHECK_FLAG 23

/* Spline orders (degree + 1). */
#define DF_PP_STD 0
/* These values are orders, not degrees: DF_PP_CUBIC is 4, which means degree 3. DF_PP_STD (0) has
   no degree. */
#define DF_PP_LINEAR 2
#define DF_PP_QUADRATIC 3
#define DF_PP_CUBIC 4

/* Spline types. */
#define DF_PP_DEFAULT 0
/* Types 1 to 5 and 9 name polynomial spline kinds. Types 6 to 8 are interpolants, whose names do
   not begin with DF_PP. */
#define DF_PP_SUBBOTIN 1
#define DF_PP_NATURAL 2
#define DF_PP_HERMITE 3
#define DF_PP_BESSEL 4
#define DF_PP_AKIMA 5
#define DF_LOOKUP_INTERPOLANT 6
#define DF_CR_STEPWISE_CONST_INTERPOLANT 7
#define DF_CL_STEPWISE_CONST_INTERPOLANT 8
#define DF_PP_HYMAN 9

/* Boundary conditions (bit set). */
#define DF_NO_BC 0
/* Each condition is its own power of two, so conditions combine with |. For example,
   DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER is 4 | 32 = 36, passed as bc_type. */
#define DF_BC_NOT_A_KNOT 1
#define DF_BC_FREE_END 2
#define DF_BC_1ST_LEFT_DER 4
#define DF_BC_1ST_RIGHT_DER 8
#define DF_BC_2ND_LEFT_DER 16
#define DF_BC_2ND_RIGHT_DER 32
#define DF_BC_PERIODIC 64
#define DF_BC_Q_VAL 128

/* Internal conditions. */
#define DF_NO_IC 0
/* These are also powers of two; 4 is not used, so DF_IC_Q_KNOT is 8. */
#define DF_IC_1ST_DER 1
#define DF_IC_2ND_DER 2
#define DF_IC_Q_KNOT 8

/* Hints on partitions, sites and limits. */
#define DF_NO_HINT 0x00000000
/* The three partition hints are single bits 1, 2 and 4, and DF_NO_HINT (0) sets none of them. */
#define DF_NON_UNIFORM_PARTITION 0x00000001
#define DF_QUASI_UNIFORM_PARTITION 0x00000002
#define DF_UNIFORM_PARTITION 0x00000004
/* DF_SORTED_DATA shares the value 0x40 with DF_MATRIX_STORAGE_SITES_FUNCS_DERS, so its meaning
   depends on which argument it is passed in (a site or limit hint versus rhint). */
#define DF_SORTED_DATA 0x00000040

/* Storage of functions and results. */
#define DF_MATRIX_STORAGE_ROWS 0x00000010
/* The alias names list dimensions outermost first: FUNCS_SITES_DERS is the row storage (0x10),
   with functions outermost and derivatives varying fastest. */
#define DF_MATRIX_STORAGE_COLS 0x00000020
#define DF_MATRIX_STORAGE_FUNCS_SITES_DERS DF_MATRIX_STORAGE_ROWS
#define DF_MATRIX_STORAGE_FUNCS_DERS_SITES DF_MATRIX_STORAGE_COLS
#define DF_MATRIX_STORAGE_SITES_FUNCS_DERS 0x00000040
#define DF_MATRIX_STORAGE_SITES_DERS_FUNCS 0x00000080
/* For integrals, sites-first storage is COLS (0x20), whereas sites-first storage for interpolation
   results is 0x40. The same layout name therefore has a different value in rhint of dfdIntegrate1D
   than in dfdInterpolate1D. */
#define DF_MATRIX_STORAGE_FUNCS_SITES_INTEGRALS DF_MATRIX_STORAGE_ROWS
#define DF_MATRIX_STORAGE_SITES_FUNCS_INTEGRALS DF_MATRIX_STORAGE_COLS
/* Same value as DF_MATRIX_STORAGE_SITES_DERS_FUNCS (0x80). */
#define DF_1ST_COORDINATE 0x00000080

/* Check of the partition's order before computations. */
#define DF_ENABLE_CHECK_FLAG 0x00000000
/* Enabling is 0, so a zero flag value leaves the order check on. */
#define DF_DISABLE_CHECK_FLAG 0x00000001

/* Spline formats and computation methods. */
#define DF_PP_SPLINE 0
/* DF_PP_SPLINE and DF_METHOD_STD are both 0; these are the s_format and method values for
   dfdConstruct1D. */
#define DF_METHOD_STD 0
#define DF_METHOD_PP 1

/* Computation types of the interpolation functions (bit set). */
#define DF_INTERP 0x00000001
#define DF_CELL 0x00000002
#define DF_INTERP_USER_CELL 0x00000004

/* Data hints: datahint[0] holds the hint's size, datahint[1] its kind, datahint[3] the cell. */
#define DF_APRIORI_MOST_LIKELY_CELL 1

/* Parameters the library hands every callback beside the caller's own. */
typedef struct _dfInterpCallBackLibraryParams {
    int reserved1;
} dfInterpCallBackLibraryParams;
/* Each of the three library-parameter structs holds a single int, and each callback receives its
   struct by pointer after the caller's own parameter. */
typedef struct _dfIntegrCallBackLibraryParams {
    int reserved1;
} dfIntegrCallBackLibraryParams;
typedef struct _dfSearchCallBackLibraryParams {
    int reserved1;
} dfSearchCallBackLibraryParams;

/* Callbacks of the Ex forms: N sites (or limit pairs), their cells, results R. */
typedef int (*dfdInterpCallBack)(long long *n, long long cell[], double site[], double r[], void *user_param,
                                 dfInterpCallBackLibraryParams *library_params);
/* The single-precision twin of dfdInterpCallBack. The count n is passed by pointer and cells are
   long long here, while the non-Ex calls write cells into int arrays. */
typedef int (*dfsInterpCallBack)(long long *n, long long cell[], float site[], float r[], void *user_param,
                                 dfInterpCallBackLibraryParams *library_params);
/* The integration callbacks take limits as n left/right pairs (lp[i], rp[i]) and write one result
   per pair into r. */
typedef int (*dfdIntegrCallBack)(long long *n, double lp[], double rp[], double r[], void *user_params,
                                 dfIntegrCallBackLibraryParams *library_params);
typedef int (*dfsIntegrCallBack)(long long *n, float lp[], float rp[], float r[], void *user_params,
                                 dfIntegrCallBackLibraryParams *library_params);
/* The search callbacks write a cell per site and also fill an int flag array for the n sites. */
typedef int (*dfdSearchCellsCallBack)(long long *n, double site[], long long cell[], int flag[], void *user_params,
                                      dfSearchCallBackLibraryParams *library_params);
typedef int (*dfsSearchCellsCallBack)(long long *n, float site[], long long cell[], int flag[], void *user_params,
                                      dfSearchCallBackLibraryParams *library_params);

/* Stores the new handle in *task. x and y are kept by pointer, so both arrays must stay valid
   until dfDeleteTask; nx and ny are 32-bit ints. */
int dfdNewTask1D(DFTaskPtr *task, const int nx, const double x[], const int xhint, const int ny, const double y[],
                 const int yhint);
int dfsNewTask1D(DFTaskPtr *task, const int nx, const float x[], const int xhint, const int ny, const float y[],
                 const int yhint);
/* bc_type is a DF_BC_* bit set and ic_type a DF_IC_* value; bc, ic and scoeff are arrays handed to
   the task. */
int dfdEditPPSpline1D(DFTaskPtr task, const int s_order, const int s_type, const int bc_type, const double bc[],
                      const int ic_type, const double ic[], const double scoeff[], const int scoeffhint);
int dfsEditPPSpline1D(DFTaskPtr task, const int s_order, const int s_type, const int bc_type, const float bc[],
                      const int ic_type, const float ic[], const float scoeff[], const int scoeffhint);
/* ptr_attr is one of the ids 1 to 5; the float and double forms differ only in the element type. */
int dfdEditPtr(DFTaskPtr task, const int ptr_attr, const double *ptr);
int dfsEditPtr(DFTaskPtr task, const int ptr_attr, const float *ptr);
int dfdEditIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, const double *ptr);
int dfsEditIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, const float *ptr);
/* Writes the address the task holds for ptr_attr into *ptr; the result is an address, not a copy
   of the data. */
int dfdQueryPtr(DFTaskPtr task, const int ptr_attr, double **ptr);
int dfsQueryPtr(DFTaskPtr task, const int ptr_attr, float **ptr);
int dfdQueryIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, double **ptr);
int dfsQueryIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, float **ptr);
/* Sets one of the integer ids, such as DF_NX or DF_SPLINE_ORDER, to val. */
int dfiEditVal(DFTaskPtr task, const int val_attr, const int val);
int dfiQueryVal(DFTaskPtr task, const int val_attr, int *val);
/* Takes no data arrays, so it works only from what the task already holds through creation and the
   edit calls. */
int dfdConstruct1D(DFTaskPtr task, const int s_format, const int method);
int dfsConstruct1D(DFTaskPtr task, const int s_format, const int method);
/* type is a DF_INTERP/DF_CELL/DF_INTERP_USER_CELL bit set. There are nsite sites and ndorder
   entries in dorder. rhint picks a DF_MATRIX_STORAGE_* layout for r, and cell receives int
   indices. */
int dfdInterpolate1D(DFTaskPtr task, const int type, const int method, const int nsite, const double site[],
                     const int sitehint, const int ndorder, const int dorder[], const double datahint[], double r[],
                     const int rhint, int cell[]);
int dfsInterpolate1D(DFTaskPtr task, const int type, const int method, const int nsite, const float site[],
                     const int sitehint, const int ndorder, const int dorder[], const float datahint[], float r[],
                     const int rhint, int cell[]);
/* Same as dfdInterpolate1D plus callbacks: le_cb and re_cb (their names suggest the left and right
   ends), i_cb, and search_cb, each given its own params pointer. A callback can return
   DF_STATUS_EXACT_RESULT to continue, or a negative status to stop. */
int dfdInterpolateEx1D(DFTaskPtr task, const int type, const int method, const int nsite, const double site[],
                       const int sitehint, const int ndorder, const int dorder[], const double datahint[], double r[],
                       const int rhint, int cell[], const dfdInterpCallBack le_cb, const void *le_params,
                       const dfdInterpCallBack re_cb, const void *re_params, const dfdInterpCallBack i_cb,
                       const void *i_params, const dfdSearchCellsCallBack search_cb, const void *search_params);
int dfsInterpolateEx1D(DFTaskPtr task, const int type, const int method, const int nsite, const float site[],
                       const int sitehint, const int ndorder, const int dorder[], const float datahint[], float r[],
                       const int rhint, int cell[], const dfsInterpCallBack le_cb, const void *le_params,
                       const dfsInterpCallBack re_cb, const void *re_params, const dfsInterpCallBack i_cb,
                       const void *i_params, const dfsSearchCellsCallBack search_cb, const void *search_params);
/* There are nlim limit pairs taken from llim and rlim, each with its own hint and data hint. r is
   laid out by rhint using the DF_MATRIX_STORAGE_*_INTEGRALS values. */
int dfdIntegrate1D(DFTaskPtr task, const int method, const int nlim, const double llim[], const int llimhint,
                   const double rlim[], const int rlimhint, const double ldatahint[], const double rdatahint[],
                   double r[], const int rhint);
int dfsIntegrate1D(DFTaskPtr task, const int method, const int nlim, const float llim[], const int llimhint,
                   const float rlim[], const int rlimhint, const float ldatahint[], const float rdatahint[], float r[],
                   const int rhint);
/* The integration callbacks here receive limit pairs rather than sites, and search_cb uses the
   same cell-search callback type as the interpolation Ex calls. */
int dfdIntegrateEx1D(DFTaskPtr task, const int method, const int nlim, const double llim[], const int llimhint,
                     const double rlim[], const int rlimhint, const double ldatahint[], const double rdatahint[],
                     double r[], const int rhint, const dfdIntegrCallBack le_cb, const void *le_params,
                     const dfdIntegrCallBack re_cb, const void *re_params, const dfdIntegrCallBack i_cb,
                     const void *i_params, const dfdSearchCellsCallBack search_cb, const void *search_params);
int dfsIntegrateEx1D(DFTaskPtr task, const int method, const int nlim, const float llim[], const int llimhint,
                     const float rlim[], const int rlimhint, const float ldatahint[], const float rdatahint[],
                     float r[], const int rhint, const dfsIntegrCallBack le_cb, const void *le_params,
                     const dfsIntegrCallBack re_cb, const void *re_params, const dfsIntegrCallBack i_cb,
                     const void *i_params, const dfsSearchCellsCallBack search_cb, const void *search_params);
/* Writes nsite int cell indices into cell. datahint can carry DF_APRIORI_MOST_LIKELY_CELL in the
   layout described above. */
int dfdSearchCells1D(DFTaskPtr task, const int method, const int nsite, const double site[], const int sitehint,
                     const double datahint[], int cell[]);
int dfsSearchCells1D(DFTaskPtr task, const int method, const int nsite, const float site[], const int sitehint,
                     const float datahint[], int cell[]);
/* search_cb takes over the search with long long cells, which are then reported through the int
   cell array of this call. */
int dfdSearchCellsEx1D(DFTaskPtr task, const int method, const int nsite, const double site[], const int sitehint,
                       const double datahint[], int cell[], const dfdSearchCellsCallBack search_cb,
                       const void *search_params);
int dfsSearchCellsEx1D(DFTaskPtr task, const int method, const int nsite, const float site[], const int sitehint,
                       const float datahint[], int cell[], const dfsSearchCellsCallBack search_cb,
                       const void *search_params);
/* Takes the handle's address rather than the handle itself, like dfdNewTask1D. */
int dfDeleteTask(DFTaskPtr *task);

#ifdef __cplusplus
}
#endif

#endif /* ZRV_DATA_FITTING_H */
