/* The library's sparse BLAS: the handle-based interface (matrix handles made from CSR, CSC, COO and
 * BSR arrays and the operations on them) and the legacy routines on CSR, CSC, COO, DIA, SKY and BSR
 * arrays. Integers are 32 bits; complex scalars are real/imaginary pairs of the precision. */
#ifndef ZRV_SPARSE_BLAS_H
#define ZRV_SPARSE_BLAS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handle-based sparse BLAS. */

/* Complex scalars: the real, then the imaginary component. */
#ifndef ZRV_COMPLEX_TYPES_DEFINED
#define ZRV_COMPLEX_TYPES_DEFINED
/* Single-precision complex scalar, used as T for the c functions: two floats, real part first.
   Both typedefs sit inside the ZRV_COMPLEX_TYPES_DEFINED guard, so another header that uses the
   same guard can declare them too without a redefinition error, whichever is included first. */
typedef struct _ZRV_Complex8 {
    float real;
    float imag;
} ZRV_Complex8;
/* Double-precision counterpart, used as T for the z functions. Because these are structs, the
   handle-based calls pass a complex alpha or beta by value as one whole pair, while the legacy
   routines take them by address. */
typedef struct _ZRV_Complex16 {
    double real;
    double imag;
} ZRV_Complex16;
#endif

/* Every handle-based function declared here returns this status, including
   zrv_sparse_set_verbose_mode, which takes no handle. Only SPARSE_STATUS_SUCCESS is zero, so a
   test against zero tells success from every other code, and the value then names the cause. */
typedef enum {
    SPARSE_STATUS_SUCCESS = 0,          /* the operation succeeded */
    SPARSE_STATUS_NOT_INITIALIZED = 1,  /* empty handle or matrix array */
    SPARSE_STATUS_ALLOC_FAILED = 2,     /* internal memory allocation failed */
    SPARSE_STATUS_INVALID_VALUE = 3,    /* invalid input value */
    SPARSE_STATUS_EXECUTION_FAILED = 4, /* e.g. a zero on the diagonal of a solve */
    SPARSE_STATUS_INTERNAL_ERROR = 5,
    SPARSE_STATUS_NOT_SUPPORTED = 6 /* the combination of arguments is not supported */
} sparse_status_t;

/* Selects op(A) for the handle operations. The enums here for operation, matrix type, fill,
   diagonal, layout, verbose, memory, request and SOR use disjoint numeric ranges, so a value of
   one never equals a value of another. Index base and status are the exceptions, since both start
   at zero. */
typedef enum {
    SPARSE_OPERATION_NON_TRANSPOSE = 10,
    SPARSE_OPERATION_TRANSPOSE = 11,
    /* For the real precisions s and d, conjugation changes nothing, so this gives the same op(A)
       as SPARSE_OPERATION_TRANSPOSE. */
    SPARSE_OPERATION_CONJUGATE_TRANSPOSE = 12
} sparse_operation_t;

/* Stored in matrix_descr.type. Symmetric and Hermitian differ only for complex data; for real s
   and d matrices both describe the same matrix. */
typedef enum {
    SPARSE_MATRIX_TYPE_GENERAL = 20,
    SPARSE_MATRIX_TYPE_SYMMETRIC = 21,
    SPARSE_MATRIX_TYPE_HERMITIAN = 22,
    SPARSE_MATRIX_TYPE_TRIANGULAR = 23,
    SPARSE_MATRIX_TYPE_DIAGONAL = 24,
    SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR = 25,
    SPARSE_MATRIX_TYPE_BLOCK_DIAGONAL = 26
} sparse_matrix_type_t;

/* Index base of the arrays given to the create functions; the export functions report it back
   through a pointer. In the four-array CSR form, rows_start {0,2} and rows_end {2,3} put entries 0
   and 1 in row 0 and entry 2 in row 1 under SPARSE_INDEX_BASE_ZERO. Written one-based, the same
   matrix is {1,3} and {3,4}, with every column index raised by one as well. */
typedef enum { SPARSE_INDEX_BASE_ZERO = 0, SPARSE_INDEX_BASE_ONE = 1 } sparse_index_base_t;

/* Stored in matrix_descr.mode; FULL is the only member that names no single triangle. */
typedef enum {
    SPARSE_FILL_MODE_LOWER = 40,
    SPARSE_FILL_MODE_UPPER = 41,
    SPARSE_FILL_MODE_FULL = 42
} sparse_fill_mode_t;

/* Stored in matrix_descr.diag, alongside the type and fill mode of the same descriptor. */
typedef enum { SPARSE_DIAG_NON_UNIT = 50, SPARSE_DIAG_UNIT = 51 } sparse_diag_type_t;

/* Used for the blocks of BSR handles (create_bsr, export_bsr, convert_bsr) and for the dense
   operands of mm, trsm, spmmd and syrkd. In a dense array with leading dimension ld, element (i,
   j) sits at i*ld + j row-major and at i + j*ld column-major. With ld = 5, element (2, 3) is at 13
   and at 17 respectively. */
typedef enum { SPARSE_LAYOUT_ROW_MAJOR = 101, SPARSE_LAYOUT_COLUMN_MAJOR = 102 } sparse_layout_t;

/* Applied through zrv_sparse_set_verbose_mode, which takes no handle, so the setting holds for the
   whole library rather than for one matrix. */
typedef enum { SPARSE_VERBOSE_OFF = 70, SPARSE_VERBOSE_BASIC = 71, SPARSE_VERBOSE_EXTENDED = 72 } verbose_mode_t;

/* Set per handle through zrv_sparse_set_memory_hint, unlike the verbose mode, which is set once
   for the library. */
typedef enum { SPARSE_MEMORY_NONE = 80, SPARSE_MEMORY_AGGRESSIVE = 81 } sparse_memory_usage_t;

typedef enum {
    SPARSE_STAGE_FULL_MULT = 90,
    SPARSE_STAGE_NNZ_COUNT = 91,
    SPARSE_STAGE_FINALIZE_MULT = 92,
    SPARSE_STAGE_FULL_MULT_NO_VAL = 93,
    SPARSE_STAGE_FINALIZE_MULT_NO_VAL = 94
} sparse_request_t;

typedef enum { SPARSE_SOR_FORWARD = 110, SPARSE_SOR_BACKWARD = 111, SPARSE_SOR_SYMMETRIC = 112 } sparse_sor_type_t;

/* The matrix descriptor, passed by value. */
struct matrix_descr {
    /* The descriptor travels by value into each operation and hint, so each call gets its own
       copy. One variable can be changed between calls without altering what earlier calls
       received. */
    sparse_matrix_type_t type; /* which entries an operation uses, and how */
    sparse_fill_mode_t mode;   /* the triangle of symmetric, Hermitian and triangular types */
    sparse_diag_type_t diag;   /* unit: the diagonal is taken as ones, stored diagonal ignored */
};

/* A matrix handle. Made from the caller's arrays it uses them in place (they must stay alive until
 * zrv_sparse_destroy); the results of conversions, sums, products and copies own their arrays. */
struct sparse_matrix;
/* Callers only hold this pointer. Functions that make a handle take sparse_matrix_t * and write
   the new handle through it; the rest take it by value. Because const applies to the pointer here,
   a const sparse_matrix_t parameter means struct sparse_matrix * const, which does not stop the
   callee from changing the matrix itself. */
typedef struct sparse_matrix *sparse_matrix_t;

/* Precision-independent operations. */
sparse_status_t zrv_sparse_destroy(sparse_matrix_t A);
/* Writes a new handle to *dest, which needs its own zrv_sparse_destroy call, independent of source
   and of whether source uses the caller's arrays. */
sparse_status_t zrv_sparse_copy(const sparse_matrix_t source, struct matrix_descr descr, sparse_matrix_t *dest);
/* The operation lets the result hold op(source) rather than source; a transposed 3 x 5 matrix
   comes back as a 5 x 3 CSR handle. */
sparse_status_t zrv_sparse_convert_csr(const sparse_matrix_t source, sparse_operation_t operation,
                                       sparse_matrix_t *dest);
/* Works like convert_csr, with the block size and the layout of values inside each block chosen
   for the result. */
sparse_status_t zrv_sparse_convert_bsr(const sparse_matrix_t source, int block_size, sparse_layout_t block_layout,
                                       sparse_operation_t operation, sparse_matrix_t *dest);
/* Takes a const handle, but as with every const sparse_matrix_t, that constness does not prevent
   changes to the matrix behind it. */
sparse_status_t zrv_sparse_order(const sparse_matrix_t A);
/* Takes only the handle, so whatever it prepares can depend only on the matrix and on what earlier
   calls, such as the set_*_hint functions, left in that handle. */
sparse_status_t zrv_sparse_optimize(sparse_matrix_t A);
sparse_status_t zrv_sparse_set_verbose_mode(verbose_mode_t verbose);
sparse_status_t zrv_sparse_set_memory_hint(const sparse_matrix_t A, sparse_memory_usage_t policy);
/* Each hint repeats the arguments of the operation it names: operation and descr here, as in _mv.
   The mm and sm hints add a layout, as _mm and _trsm take, plus a dense size. */
sparse_status_t zrv_sparse_set_mv_hint(const sparse_matrix_t A, sparse_operation_t operation, struct matrix_descr descr,
                                       int expected_calls);
sparse_status_t zrv_sparse_set_sv_hint(const sparse_matrix_t A, sparse_operation_t operation, struct matrix_descr descr,
                                       int expected_calls);
sparse_status_t zrv_sparse_set_dotmv_hint(const sparse_matrix_t A, sparse_operation_t operation,
                                          struct matrix_descr descr, int expected_calls);
/* The arguments match those of _symgs and _symgs_mv: operation and descr, followed by the shared
   expected_calls. */
sparse_status_t zrv_sparse_set_symgs_hint(const sparse_matrix_t A, sparse_operation_t operation,
                                          struct matrix_descr descr, int expected_calls);
sparse_status_t zrv_sparse_set_mm_hint(const sparse_matrix_t A, sparse_operation_t operation, struct matrix_descr descr,
                                       sparse_layout_t layout, int dense_matrix_size, int expected_calls);
sparse_status_t zrv_sparse_set_sm_hint(const sparse_matrix_t A, sparse_operation_t operation, struct matrix_descr descr,
                                       sparse_layout_t layout, int dense_matrix_size, int expected_calls);
/* Writes the product to a new handle in *C and takes no alpha, beta or descriptor; the typed spmmd
   instead writes into a caller's dense array described by layout and ldc. op(A) must have as many
   columns as B has rows, so a 4 x 3 op(A) times a 3 x 2 B gives a 4 x 2 C. */
sparse_status_t zrv_sparse_spmm(sparse_operation_t operation, const sparse_matrix_t A, const sparse_matrix_t B,
                                sparse_matrix_t *C);
/* Takes one matrix and writes a new handle to *C. syrkd is the form that takes alpha, beta and a
   caller's dense C with layout and ldc. */
sparse_status_t zrv_sparse_syrk(sparse_operation_t operation, const sparse_matrix_t A, sparse_matrix_t *C);

/* The operations of one precision: P is the letter, T the scalar type. */
#define ZRV_SPARSE_HANDLE_API(P, T)                                                                                   \
    sparse_status_t zrv_sparse_##P##_create_csr(sparse_matrix_t *A, sparse_index_base_t indexing, int rows, int cols, \
                                                int *rows_start, int *rows_end, int *col_indx, T *values);            \
    sparse_status_t zrv_sparse_##P##_create_csc(sparse_matrix_t *A, sparse_index_base_t indexing, int rows, int cols, \
                                                int *cols_start, int *cols_end, int *row_indx, T *values);            \
    sparse_status_t zrv_sparse_##P##_create_coo(sparse_matrix_t *A, sparse_index_base_t indexing, int rows, int cols, \
                                                int nnz, int *row_indx, int *col_indx, T *values);                    \
    sparse_status_t zrv_sparse_##P##_create_bsr(sparse_matrix_t *A, sparse_index_base_t indexing,                     \
                                                sparse_layout_t block_layout, int rows, int cols, int block_size,     \
                                                int *rows_start, int *rows_end, int *col_indx, T *values);            \
    sparse_status_t zrv_sparse_##P##_export_csr(const sparse_matrix_t source, sparse_index_base_t *indexing,          \
                                                int *rows, int *cols, int **rows_start, int **rows_end,               \
                                                int **col_indx, T **values);                                          \
    sparse_status_t zrv_sparse_##P##_export_bsr(const sparse_matrix_t source, sparse_index_base_t *indexing,          \
                                                sparse_layout_t *block_layout, int *rows, int *cols, int *block_size, \
                                                int **rows_start, int **rows_end, int **col_indx, T **values);        \
    sparse_status_t zrv_sparse_##P##_set_value(const sparse_matrix_t A, int row, int col, T value);                   \
    sparse_status_t zrv_sparse_##P##_mv(sparse_operation_t operation, T alpha, const sparse_matrix_t A,               \
                                        struct matrix_descr descr, const T *x, T beta, T *y);                         \
    sparse_status_t zrv_sparse_##P##_trsv(sparse_operation_t operation, T alpha, const sparse_matrix_t A,             \
                                          struct matrix_descr descr, const T *x, T *y);                               \
    sparse_status_t zrv_sparse_##P##_mm(sparse_operation_t operation, T alpha, const sparse_matrix_t A,               \
                                        struct matrix_descr descr, sparse_layout_t layout, const T *x, int columns,   \
                                        int ldx, T beta, T *y, int ldy);                                              \
    sparse_status_t zrv_sparse_##P##_trsm(sparse_operation_t operation, T alpha, const sparse_matrix_t A,             \
                                          struct matrix_descr descr, sparse_layout_t layout, const T *x, int columns, \
                                          int ldx, T *y, int ldy);                                                    \
    sparse_status_t zrv_sparse_##P##_add(sparse_operation_t operation, const sparse_matrix_t A, T alpha,              \
                                         const sparse_matrix_t B, sparse_matrix_t *C);                                \
    sparse_status_t zrv_sparse_##P##_spmmd(sparse_operation_t operation, const sparse_matrix_t A,                     \
                                           const sparse_matrix_t B, sparse_layout_t layout, T *C, int ldc);           \
    sparse_status_t zrv_sparse_##P##_syrkd(sparse_operation_t operation, const sparse_matrix_t A, T alpha, T beta,    \
                                           T *C, sparse_layout_t layout, int ldc);                                    \
    sparse_status_t zrv_sparse_##P##_dotmv(sparse_operation_t operation, T alpha, const sparse_matrix_t A,            \
                                           struct matrix_descr descr, const T *x, T beta, T *y, T *d);                \
    sparse_status_t zrv_sparse_##P##_symgs(sparse_operation_t operation, const sparse_matrix_t A,                     \
                                           struct matrix_descr descr, T alpha, const T *b, T *x);                     \
    sparse_status_t zrv_sparse_##P##_symgs_mv(sparse_operation_t operation, const sparse_matrix_t A,                  \
                                              struct matrix_descr descr, T alpha, const T *b, T *x, T *y);
/* Each expansion declares the same operations for one scalar type. For example,
   ZRV_SPARSE_HANDLE_API(d, double) yields zrv_sparse_d_create_csr taking double *values and
   zrv_sparse_d_mv taking double alpha and beta. The export functions hand arrays back through int
   ** and T **, so the caller supplies no buffers. The macro is undefined after the four expansions
   so its name does not leak into including code. */
ZRV_SPARSE_HANDLE_API(s, float)
ZRV_SPARSE_HANDLE_API(d, double)
ZRV_SPARSE_HANDLE_API(c, ZRV_Complex8)
ZRV_SPARSE_HANDLE_API(z, ZRV_Complex16)
#undef ZRV_SPARSE_HANDLE_API

/* Legacy sparse BLAS. */

/* The routines of the legacy sparse BLAS, Fortran style: every argument by address, characters
 * as const char * (a single character each; matdescra has six: type G/S/H/T/A/D, triangle L/U,
 * diagonal N/U, index base F (one-based) or C (zero-based)). Per precision p = s (float),
 * d (double), c (ZRV_Complex8), z (ZRV_Complex16):
 *   zrv_p<fmt>mv/mm   y := alpha op(A) x + beta y, C := alpha op(A) B + beta C
 *   zrv_p<fmt>sv/sm   y := alpha inv(op(A)) x, C := alpha inv(op(A)) B (triangular or diagonal A)
 *   zrv_p<fmt>gemv/symv/trsv   y := op(A) x, y := A x (symmetric), y := inv(op(A)) x, one-based;
 *   zrv_cspblas_p<fmt>gemv/symv/trsv the same with zero-based arrays;
 *   zrv_pdnscsr, zrv_pcsrcoo, zrv_pcsrcsc, zrv_pcsrbsr, zrv_pcsrdia, zrv_pcsrsky: conversions
 *   controlled by job[0..5];
 *   zrv_pcsradd, zrv_pcsrmultcsr (request 0/1/2, sort, nzmax, info), zrv_pcsrmultd.
 * With zero-based arrays the dense B and C of the ..mm/..sm routines are row-major. */
/* ZRV_Complex8 and ZRV_Complex16: as declared for the handle-based functions above. */
#define ZRV_LEGACY_SPARSE_FORMAT(p, T, f, A)                                                                           \
    void zrv_##p##f##mv(const char *transa, const int *m, const int *k, const T *alpha, const char *matdescra, A,      \
                        const T *x, const T *beta, T *y);                                                              \
    void zrv_##p##f##sv(const char *transa, const int *m, const T *alpha, const char *matdescra, A, const T *x, T *y); \
    void zrv_##p##f##mm(const char *transa, const int *m, const int *n, const int *k, const T *alpha,                  \
                        const char *matdescra, A, const T *b, const int *ldb, const T *beta, T *c, const int *ldc);    \
    void zrv_##p##f##sm(const char *transa, const int *m, const int *n, const T *alpha, const char *matdescra, A,      \
                        const T *b, const int *ldb, T *c, const int *ldc);
#define ZRV_LEGACY_SPARSE_SIMPLE(name, T, A)                                \
    void name##gemv(const char *transa, const int *m, A, const T *x, T *y); \
    void name##symv(const char *uplo, const int *m, A, const T *x, T *y);   \
    void name##trsv(const char *uplo, const char *transa, const char *diag, const int *m, A, const T *x, T *y);
#define ZRV_LEGACY_CSR_ARRAYS(T) const T *val, const int *indx, const int *pntrb, const int *pntre
#define ZRV_LEGACY_IA_ARRAYS(T) const T *a, const int *ia, const int *ja
#define ZRV_LEGACY_COO_ARRAYS(T) const T *val, const int *rowind, const int *colind, const int *nnz
#define ZRV_LEGACY_DIA_ARRAYS(T) const T *val, const int *lval, const int *idiag, const int *ndiag
#define ZRV_LEGACY_SKY_ARRAYS(T) const T *val, const int *pntr
#define ZRV_LEGACY_BSR_IA_ARRAYS(T) const int *lb, const T *a, const int *ia, const int *ja

#define ZRV_LEGACY_SPARSE(p, T)                                                                                       \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, csr, ZRV_LEGACY_CSR_ARRAYS(T))                                                     \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, csc, ZRV_LEGACY_CSR_ARRAYS(T))                                                     \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, coo, ZRV_LEGACY_COO_ARRAYS(T))                                                     \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, dia, ZRV_LEGACY_DIA_ARRAYS(T))                                                     \
    ZRV_LEGACY_SPARSE_FORMAT(p, T, sky, ZRV_LEGACY_SKY_ARRAYS(T))                                                     \
    void zrv_##p##bsrmv(const char *transa, const int *m, const int *k, const int *lb, const T *alpha,                \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *x, const T *beta, T *y);            \
    void zrv_##p##bsrsv(const char *transa, const int *m, const int *lb, const T *alpha, const char *matdescra,       \
                        ZRV_LEGACY_CSR_ARRAYS(T), const T *x, T *y);                                                  \
    void zrv_##p##bsrmm(const char *transa, const int *m, const int *n, const int *k, const int *lb, const T *alpha,  \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *b, const int *ldb, const T *beta,   \
                        T *c, const int *ldc);                                                                        \
    void zrv_##p##bsrsm(const char *transa, const int *m, const int *n, const int *lb, const T *alpha,                \
                        const char *matdescra, ZRV_LEGACY_CSR_ARRAYS(T), const T *b, const int *ldb, T *c,            \
                        const int *ldc);                                                                              \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##csr, T, ZRV_LEGACY_IA_ARRAYS(T))                                                \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##bsr, T, ZRV_LEGACY_BSR_IA_ARRAYS(T))                                            \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##coo, T, ZRV_LEGACY_COO_ARRAYS(T))                                               \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_##p##dia, T, ZRV_LEGACY_DIA_ARRAYS(T))                                               \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##csr, T, ZRV_LEGACY_IA_ARRAYS(T))                                        \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##bsr, T, ZRV_LEGACY_BSR_IA_ARRAYS(T))                                    \
    ZRV_LEGACY_SPARSE_SIMPLE(zrv_cspblas_##p##coo, T, ZRV_LEGACY_COO_ARRAYS(T))                                       \
    void zrv_##p##dnscsr(const int *job, const int *m, const int *n, T *adns, const int *lda, T *acsr, int *ja,       \
                         int *ia, int *info);                                                                         \
    void zrv_##p##csrcoo(const int *job, const int *n, T *acsr, int *ja, int *ia, int *nnz, T *acoo, int *rowind,     \
                         int *colind, int *info);                                                                     \
    void zrv_##p##csrcsc(const int *job, const int *m, T *acsr, int *ja, int *ia, T *acsc, int *ja1, int *ia1,        \
                         int *info);                                                                                  \
    void zrv_##p##csrbsr(const int *job, const int *m, const int *mblk, const int *ldabsr, T *acsr, int *ja, int *ia, \
                         T *absr, int *jab, int *iab, int *info);                                                     \
    void zrv_##p##csrdia(const int *job, const int *n, T *acsr, int *ja, int *ia, T *adia, const int *ndiag,          \
                         int *distance, int *idiag, T *acsr_rem, int *ja_rem, int *ia_rem, int *info);                \
    void zrv_##p##csrsky(const int *job, const int *m, T *acsr, int *ja, int *ia, T *asky, int *pointers, int *info); \
    void zrv_##p##csradd(const char *trans, const int *request, const int *sort, const int *m, const int *n, T *a,    \
                         int *ja, int *ia, const T *beta, T *b, int *jb, int *ib, T *c, int *jc, int *ic,             \
                         const int *nzmax, int *info);                                                                \
    void zrv_##p##csrmultcsr(const char *trans, const int *request, const int *sort, const int *m, const int *n,      \
                             const int *k, T *a, int *ja, int *ia, T *b, int *jb, int *ib, T *c, int *jc, int *ic,    \
                             const int *nzmax, int *info);                                                            \
    void zrv_##p##csrmultd(const char *trans, const int *m, const int *n, const int *k, const T *a, const int *ja,    \
                           const int *ia, const T *b, const int *jb, const int *ib, T *c, const int *ldc);

ZRV_LEGACY_SPARSE(s, float)
ZRV_LEGACY_SPARSE(d, double)
ZRV_LEGACY_SPARSE(c, ZRV_Complex8)
ZRV_LEGACY_SPARSE(z, ZRV_Complex16)

#ifdef __cplusplus
}
#endif

#endif /* ZRV_SPARSE_BLAS_H */
