// Matrix copy, transposition and addition in four precisions, written here: no wrapped library
// has them under these names (OpenBLAS's own cblas_?omatcopy has no omatcopy2 or omatadd and no
// 'R' selector in every version).
//
//   omatcopy   B := alpha * op(A)                       out of place
//   omatcopy2  B := alpha * op(A), with element strides  out of place
//   imatcopy   AB := alpha * op(AB)                     in place; the leading dimension may change
//   omatadd    C := alpha * op(A) + beta * op(B)
//
// ORDERING is 'C' (column-major) or 'R' (row-major), either case. A TRANS selector is 'N' (as is),
// 'T' (transposed), 'C' (conjugate transposed) or 'R' (conjugated, not transposed), either case;
// for real data 'C' is 'T' and 'R' is 'N'. An unknown ordering or selector leaves every output
// untouched (these functions have no error report of their own).
//
// ROWS and COLS are the dimensions of the source A in the copies (B is COLS x ROWS when op
// transposes), and the dimensions of the result C in omatadd (op(A) and op(B) are ROWS x COLS).
// A leading dimension is the distance between the first elements of adjacent columns
// (column-major) or rows (row-major); omatcopy2's stride is the distance between adjacent elements
// within a column (column-major) or a row (row-major), 1 in the other functions.
//
// A row-major matrix is, in memory, the column-major matrix of its transpose, and every op
// commutes with transposition, so the row-major case is the column-major one with ROWS and COLS
// exchanged.
//
// Two forms each: the Fortran-callable zrv_?op with every argument by address (the caller's
// hidden CHARACTER lengths follow and are not used), and the C form ZRV_?op with the selectors as
// char and the scaling factors by value.
#include <cstddef>
#include <cstdlib>

#include "core.h"

namespace {
using c8 = __complex__ float;
using c16 = __complex__ double;

inline float conjugate(float x) { return x; }
inline double conjugate(double x) { return x; }
inline c8 conjugate(c8 x) { return ~x; }
inline c16 conjugate(c16 x) { return ~x; }

struct Op {
    bool valid, transpose, conjugate;
};

Op parse_op(char trans) {
    switch (trans) {
    case 'N':
    case 'n': return {true, false, false};
    case 'T':
    case 't': return {true, true, false};
    case 'C':
    case 'c': return {true, true, true};
    case 'R':
    case 'r': return {true, false, true};
    default: return {false, false, false};
    }
}

// 1: row-major, 0: column-major, -1: unknown.
int parse_ordering(char ordering) {
    return ordering == 'R' || ordering == 'r' ? 1 : ordering == 'C' || ordering == 'c' ? 0 : -1;
}

// Element (i, j) of a column-major matrix with row stride S and column stride LD.
template <typename T>
inline T element(const T *a, size_t i, size_t j, size_t ld, size_t s, const Op &op) {
    const T x = op.transpose ? a[j * s + i * ld] : a[i * s + j * ld];
    return op.conjugate ? conjugate(x) : x;
}

// Column-major B := alpha * op(A), A rows x cols; B is cols x rows when op transposes.
template <typename T>
void copy_scaled(Op op, size_t rows, size_t cols, T alpha, const T *a, size_t lda, size_t sa, T *b, size_t ldb,
                 size_t sb) {
    const size_t b_rows = op.transpose ? cols : rows, b_cols = op.transpose ? rows : cols;
    for (size_t j = 0; j < b_cols; ++j)
        for (size_t i = 0; i < b_rows; ++i) b[i * sb + j * ldb] = alpha * element(a, i, j, lda, sa, op);
}

template <typename T>
void omatcopy2(char ordering, char trans, size_t rows, size_t cols, T alpha, const T *a, size_t lda, size_t sa, T *b,
               size_t ldb, size_t sb) {
    const int row_major = parse_ordering(ordering);
    const Op op = parse_op(trans);
    if (row_major < 0 || !op.valid) return;
    if (row_major)
        copy_scaled(op, cols, rows, alpha, a, lda, sa, b, ldb, sb);
    else
        copy_scaled(op, rows, cols, alpha, a, lda, sa, b, ldb, sb);
}

// In place through a packed copy of the source, so that any pair of leading dimensions works.
// If that copy cannot be allocated, AB is left as it was.
template <typename T>
void imatcopy(char ordering, char trans, size_t rows, size_t cols, T alpha, T *ab, size_t lda, size_t ldb) {
    int row_major = parse_ordering(ordering);
    const Op op = parse_op(trans);
    if (row_major < 0 || !op.valid || rows == 0 || cols == 0) return;
    if (row_major) {
        const size_t swap = rows;
        rows = cols, cols = swap;
    }
    T *packed = static_cast<T *>(std::malloc(rows * cols * sizeof(T)));
    if (packed == nullptr) return;
    for (size_t j = 0; j < cols; ++j)
        for (size_t i = 0; i < rows; ++i) packed[i + j * rows] = ab[i + j * lda];
    copy_scaled(op, rows, cols, alpha, packed, rows, 1, ab, ldb, 1);
    std::free(packed);
}

template <typename T>
void omatadd(char ordering, char transa, char transb, size_t rows, size_t cols, T alpha, const T *a, size_t lda, T beta,
             const T *b, size_t ldb, T *c, size_t ldc) {
    const int row_major = parse_ordering(ordering);
    const Op op_a = parse_op(transa), op_b = parse_op(transb);
    if (row_major < 0 || !op_a.valid || !op_b.valid) return;
    const size_t m = row_major ? cols : rows, n = row_major ? rows : cols;
    for (size_t j = 0; j < n; ++j)
        for (size_t i = 0; i < m; ++i)
            c[i + j * ldc] = alpha * element(a, i, j, lda, 1, op_a) + beta * element(b, i, j, ldb, 1, op_b);
}
}  // namespace

#define ZRV_TRANSPOSITION(p, P, T)                                                                                   \
    ZRV_REF_EXPORT void zrv_##p##imatcopy(const char *ordering, const char *trans, const size_t *rows,               \
                                          const size_t *cols, const T *alpha, T *ab, const size_t *lda,              \
                                          const size_t *ldb) {                                                       \
        imatcopy<T>(*ordering, *trans, *rows, *cols, *alpha, ab, *lda, *ldb);                                        \
    }                                                                                                                \
    ZRV_REF_EXPORT void zrv_##p##omatcopy(const char *ordering, const char *trans, const size_t *rows,               \
                                          const size_t *cols, const T *alpha, const T *a, const size_t *lda, T *b,   \
                                          const size_t *ldb) {                                                       \
        omatcopy2<T>(*ordering, *trans, *rows, *cols, *alpha, a, *lda, 1, b, *ldb, 1);                               \
    }                                                                                                                \
    ZRV_REF_EXPORT void zrv_##p##omatcopy2(const char *ordering, const char *trans, const size_t *rows,              \
                                           const size_t *cols, const T *alpha, const T *a, const size_t *lda,        \
                                           const size_t *stridea, T *b, const size_t *ldb, const size_t *strideb) {  \
        omatcopy2<T>(*ordering, *trans, *rows, *cols, *alpha, a, *lda, *stridea, b, *ldb, *strideb);                 \
    }                                                                                                                \
    ZRV_REF_EXPORT void zrv_##p##omatadd(const char *ordering, const char *transa, const char *transb,               \
                                         const size_t *rows, const size_t *cols, const T *alpha, const T *a,         \
                                         const size_t *lda, const T *beta, const T *b, const size_t *ldb, T *c,      \
                                         const size_t *ldc) {                                                        \
        omatadd<T>(*ordering, *transa, *transb, *rows, *cols, *alpha, a, *lda, *beta, b, *ldb, c, *ldc);             \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##imatcopy(char ordering, char trans, size_t rows, size_t cols, T alpha, T *ab,       \
                                          size_t lda, size_t ldb) {                                                  \
        imatcopy<T>(ordering, trans, rows, cols, alpha, ab, lda, ldb);                                               \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##omatcopy(char ordering, char trans, size_t rows, size_t cols, T alpha, const T *a,  \
                                          size_t lda, T *b, size_t ldb) {                                            \
        omatcopy2<T>(ordering, trans, rows, cols, alpha, a, lda, 1, b, ldb, 1);                                      \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##omatcopy2(char ordering, char trans, size_t rows, size_t cols, T alpha, const T *a, \
                                           size_t lda, size_t stridea, T *b, size_t ldb, size_t strideb) {           \
        omatcopy2<T>(ordering, trans, rows, cols, alpha, a, lda, stridea, b, ldb, strideb);                          \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##omatadd(char ordering, char transa, char transb, size_t rows, size_t cols, T alpha, \
                                         const T *a, size_t lda, T beta, const T *b, size_t ldb, T *c, size_t ldc) { \
        omatadd<T>(ordering, transa, transb, rows, cols, alpha, a, lda, beta, b, ldb, c, ldc);                       \
    }

ZRV_TRANSPOSITION(s, S, float)
ZRV_TRANSPOSITION(d, D, double)
ZRV_TRANSPOSITION(c, C, c8)
ZRV_TRANSPOSITION(z, Z, c16)
