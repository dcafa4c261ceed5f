// The operations with dense vectors and matrices: products (mv, mm, dotmv), triangular solves
// (trsv, trsm) and the symmetric Gauss-Seidel sweep (symgs, symgs_mv), all on op(descr(A)) in
// the working form.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "../core.h"
#include "matrix.h"

using namespace zrv_sparse;

namespace {

// Compares with T(0); for the complex types this holds only when both the real and the imaginary
// part are zero.
template <typename T>
bool is_zero(const T &x) {
    return x == T(0);
}

// y := alpha A x + beta y on contiguous vectors; y is not read when beta is zero. PLAIN: alpha = 1,
// beta = 0, the plain loop (its own instantiation, so that no row pays for the general case).
template <typename T, bool kPlain>
void multiply_rows(const Csr<T> &a, T alpha, const T *x, T beta, T *y) {
    // Each row's sum runs over the working form's entries from ptr[i] to ptr[i + 1], so a row with
    // no entries gives s = 0 and y[i] becomes beta y[i], or 0 when beta is zero.
    const int *ptr = a.ptr, *col = a.col;
    const T *val = a.val;
    for (int i = 0; i < a.m; ++i) {
        T s = T(0);
        for (int k = ptr[i], end = ptr[i + 1]; k < end; ++k) s += val[k] * x[col[k]];
        // Skipping the read of y when beta is zero means whatever y holds beforehand, even NaN,
        // cannot reach the result.
        if (kPlain)
            y[i] = s;
        else
            y[i] = is_zero(beta) ? alpha * s : alpha * s + beta * y[i];
    }
}

template <typename T>
void multiply(const Csr<T> &a, T alpha, const T *x, T beta, T *y) {
    // Both branches give the same values for alpha = 1 and beta = 0, since alpha * s is then s;
    // the split only picks the instantiation.
    if (alpha == T(1) && is_zero(beta))
        multiply_rows<T, true>(a, alpha, x, beta, y);
    else
        multiply_rows<T, false>(a, alpha, x, beta, y);
}

// The same on vectors with strides (columns of row- or column-major dense matrices).
template <typename T>
void multiply_strided(const Csr<T> &a, T alpha, const T *x, ptrdiff_t incx, T beta, T *y, ptrdiff_t incy) {
    // Element j of x sits at x[j * incx] and element i of y at y[i * incy]; for a row-major dense
    // column the stride is the leading dimension, for a column-major one it is 1.
    for (int i = 0; i < a.m; ++i) {
        T s = T(0);
        for (int k = a.ptr[i]; k < a.ptr[i + 1]; ++k) s += a.val[k] * x[a.col[k] * incx];
        T &out = y[i * incy];
        out = is_zero(beta) ? alpha * s : alpha * s + beta * out;
    }
}

// Solves D z = r in place for a dense BS x BS row-major block (Gaussian elimination with row
// pivoting); false when D is singular.
template <typename T>
bool solve_block(T *d, T *r, int bs) {
    // Column j takes as pivot the row from j down whose entry has the largest absolute value (the
    // modulus for complex types).
    for (int j = 0; j < bs; ++j) {
        int pivot = j;
        for (int i = j + 1; i < bs; ++i)
            if (std::abs(d[i * bs + j]) > std::abs(d[pivot * bs + j])) pivot = i;
        // The pivot is the largest candidate, so a zero pivot means the whole remaining column is
        // zero. D and R are then left partly eliminated, and callers discard them.
        if (is_zero(d[pivot * bs + j])) return false;
        if (pivot != j) {
            for (int q = 0; q < bs; ++q) std::swap(d[j * bs + q], d[pivot * bs + q]);
            std::swap(r[j], r[pivot]);
        }
        // The update runs from q = j, because the columns left of j are already zero in the rows
        // below the pivot. The update at q = j itself clears d[i * bs + j].
        for (int i = j + 1; i < bs; ++i) {
            const T f = d[i * bs + j] / d[j * bs + j];
            for (int q = j; q < bs; ++q) d[i * bs + q] -= f * d[j * bs + q];
            r[i] -= f * r[j];
        }
    }
    // Back substitution on the upper triangle that elimination left in D. For bs = 1 the pivot and
    // elimination loops do nothing, and this is just r[0] /= d[0].
    for (int j = bs - 1; j >= 0; --j) {
        for (int q = j + 1; q < bs; ++q) r[j] -= d[j * bs + q] * r[q];
        r[j] /= d[j * bs + j];
    }
    return true;
}

// A triangular (block triangular, diagonal) working matrix and how to solve with it.
template <typename T>
struct Triangle {
    // E points either at what optimize prepared or at scratch, so scratch must live as long as E
    // is used. BLOCK (bs x bs) and RHS (bs) are work buffers for one diagonal block.
    const Csr<T> *e = nullptr;
    Csr<T> scratch;
    bool lower = true;
    int bs = 1;
    T *block = nullptr, *rhs = nullptr;
    // std::free accepts null, so a Triangle whose setup returned early is destroyed without
    // trouble.
    ~Triangle() { std::free(block), std::free(rhs); }

    int setup(const sparse_matrix &a, int op, const Descr &d) {
        if (!valid_operation(op)) return kInvalidValue;
        int status = check_descr(a, d);
        if (status != kSuccess) return status;
        // Only these four types are solved; the general, symmetric and Hermitian types give
        // kNotSupported before any working matrix is built.
        if (d.type != kTriangular && d.type != kDiagonal && d.type != kBlockTriangular && d.type != kBlockDiagonal)
            return kNotSupported;
        status = effective_matrix(a, op, d, scratch, e);
        if (status != kSuccess) return status;
        // Transposing turns a lower triangle into an upper one, so the solve runs forward when the
        // fill mode and the operation agree. Example: kUpper with kTrans gives false == false, so
        // forward.
        lower = (d.mode == kLower) == (op == kNoTrans);
        // For the scalar types bs = 1, so every diagonal "block" is the single diagonal entry of a
        // row.
        bs = d.type == kBlockTriangular || d.type == kBlockDiagonal ? a.block_size : 1;
        block = allocate<T>(size_t(bs) * bs);
        rhs = allocate<T>(size_t(bs));
        return block && rhs ? kSuccess : kAllocFailed;
    }

    // t := alpha inv(E) x (x with stride incx, t contiguous); false when a diagonal block is singular.
    bool solve(T alpha, const T *x, ptrdiff_t incx, T *t) {
        // Blocks are solved first to last for a lower triangle and last to first for an upper one.
        // Either way, every t[c] outside the current diagonal block has already been solved when
        // row i reads it.
        const int blocks = e->m / bs;
        for (int step = 0; step < blocks; ++step) {
            const int b = lower ? step : blocks - 1 - step, first = b * bs;
            // The block is cleared for each step because the sparse rows may leave some of its
            // positions unset.
            std::fill(block, block + bs * bs, T(0));
            for (int p = 0; p < bs; ++p) {
                const int i = first + p;
                // Each right-hand side starts at alpha x[i] and loses the contributions of the
                // columns already solved.
                T r = alpha * x[i * incx];
                for (int k = e->ptr[i]; k < e->ptr[i + 1]; ++k) {
                    const int c = e->col[k];
                    // Column c lies in the current diagonal block when c / bs == b. Example: bs =
                    // 2, b = 1, first = 2, c = 3 is stored at block[p * 2 + 1].
                    if (c / bs == b)
                        block[p * bs + c - first] = e->val[k];
                    else
                        r -= e->val[k] * t[c];
                }
                rhs[p] = r;
            }
            // On failure t is partly written; both callers then return kExecutionFailed without
            // copying t into y.
            if (!solve_block(block, rhs, bs)) return false;
            std::copy(rhs, rhs + bs, t + first);
        }
        return true;
    }
};

// Checks of a dense operand: ROWS x COLUMNS in LAYOUT with leading dimension LD.
bool dense_fits(int layout, int rows, int columns, int ld) {
    // The leading dimension must cover the column length for column-major data and the row length
    // for row-major data, and must be at least 1. Example: a column-major 5 x 3 operand needs ld
    // >= 5.
    if (layout != kRowMajor && layout != kColumnMajor) return false;
    return columns >= 0 && ld >= std::max(1, layout == kColumnMajor ? rows : columns);
}

// y := alpha A x + beta y straight from the caller's CSR arrays (a handle that optimize has not
// prepared), after a pass that checks them: nothing is written when an index is bad.
template <typename T>
int mv_direct(const sparse_matrix &a, T alpha, const T *x, T beta, T *y) {
    // Indices here are in the caller's base b, so each one has b subtracted. Columns need not be
    // sorted, and duplicate entries simply add up in the sum.
    const int b = a.base, *starts = a.starts, *ends = a.ends, *cols = a.indices;
    for (int i = 0; i < a.rows; ++i) {
        if (starts[i] - b < 0 || ends[i] < starts[i]) return kInvalidValue;
        for (int k = starts[i] - b; k < ends[i] - b; ++k)
            if (cols[k] - b < 0 || cols[k] - b >= a.cols) return kInvalidValue;
    }
    // The index pass runs first, so bad indices are reported as kInvalidValue even when a vector
    // is null.
    if ((x == nullptr && a.cols > 0) || (y == nullptr && a.rows > 0)) return kNotInitialized;
    const T *v = static_cast<const T *>(a.values);
    for (int i = 0; i < a.rows; ++i) {
        T s = T(0);
        for (int k = starts[i] - b, end = ends[i] - b; k < end; ++k) s += v[k] * x[cols[k] - b];
        // As in multiply_rows, y is not read when beta is zero.
        y[i] = is_zero(beta) ? alpha * s : alpha * s + beta * y[i];
    }
    return kSuccess;
}

template <typename T>
int mv(int op, T alpha, const sparse_matrix *a, Descr d, const T *x, T beta, T *y) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    // This path serves an unprepared CSR handle with no transpose and the general type; it reads
    // the caller's arrays and builds no working copy. Every other case obtains op(descr(A))
    // through effective_matrix.
    if (a->format == kCsr && a->prepared.stored == nullptr && op == kNoTrans && d.type == kGeneral) {
        status = check_descr(*a, d);
        return status != kSuccess ? status : mv_direct(*a, alpha, x, beta, y);
    }
    Csr<T> scratch;
    const Csr<T> *e = nullptr;
    status = effective_matrix(*a, op, d, scratch, e);
    if (status != kSuccess) return status;
    // x has e->n entries and y has e->m, so a null vector is an error only when its length is
    // nonzero.
    if ((x == nullptr && e->n > 0) || (y == nullptr && e->m > 0)) return kNotInitialized;
    multiply(*e, alpha, x, beta, y);
    return kSuccess;
}

template <typename T>
int dotmv(int op, T alpha, const sparse_matrix *a, Descr d, const T *x, T beta, T *y, T *dot) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    Csr<T> scratch;
    const Csr<T> *e = nullptr;
    status = effective_matrix(*a, op, d, scratch, e);
    if (status != kSuccess) return status;
    if ((x == nullptr && e->n > 0) || (y == nullptr && e->m > 0) || dot == nullptr) return kNotInitialized;
    // The dot product pairs x[i] with y[i], so the effective matrix must be square. The sum
    // conj(x_i) y_i reduces to a plain product for real types, since conj_of is the identity
    // there.
    if (e->m != e->n) return kInvalidValue;
    multiply(*e, alpha, x, beta, y);
    T sum = T(0);
    for (int i = 0; i < e->m; ++i) sum += conj_of(x[i]) * y[i];
    *dot = sum;
    return kSuccess;
}

template <typename T>
int mm(int op, T alpha, const sparse_matrix *a, Descr d, int layout, const T *x, int columns, int ldx, T beta, T *y,
       int ldy) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    Csr<T> scratch;
    const Csr<T> *e = nullptr;
    status = effective_matrix(*a, op, d, scratch, e);
    if (status != kSuccess) return status;
    // X has e->n rows and Y has e->m rows, each with COLUMNS columns, in the same layout.
    if (!dense_fits(layout, e->n, columns, ldx) || !dense_fits(layout, e->m, columns, ldy)) return kInvalidValue;
    if (columns > 0 && ((x == nullptr && e->n > 0) || (y == nullptr && e->m > 0))) return kNotInitialized;
    const bool rows = layout == kRowMajor;
    // Column j is processed as a strided vector. Example: row-major with ldx = 4 gives column 2 as
    // x[2], x[6], x[10], and so on; column-major starts at x + 2 * ldx with stride 1.
    for (int j = 0; j < columns; ++j)
        multiply_strided(*e, alpha, x + (rows ? j : ptrdiff_t(j) * ldx), rows ? ldx : 1, beta,
                         y + (rows ? j : ptrdiff_t(j) * ldy), rows ? ldy : 1);
    return kSuccess;
}

template <typename T>
int trsv(int op, T alpha, const sparse_matrix *a, Descr d, const T *x, T *y) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    // Setup checks the operation, the descriptor and the type, then obtains the effective
    // triangle.
    Triangle<T> tri;
    status = tri.setup(*a, op, d);
    if (status != kSuccess) return status;
    const int n = tri.e->m;
    if (n > 0 && (x == nullptr || y == nullptr)) return kNotInitialized;
    // The solve writes into t, and y is written only after the whole solve succeeds, so y is
    // unchanged when kExecutionFailed is returned.
    T *t = allocate<T>(size_t(n));
    if (t == nullptr) return kAllocFailed;
    const bool solved = tri.solve(alpha, x, 1, t);
    if (solved) std::copy(t, t + n, y);
    std::free(t);
    return solved ? kSuccess : kExecutionFailed;
}

template <typename T>
int trsm(int op, T alpha, const sparse_matrix *a, Descr d, int layout, const T *x, int columns, int ldx, T *y,
         int ldy) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    Triangle<T> tri;
    status = tri.setup(*a, op, d);
    if (status != kSuccess) return status;
    const int n = tri.e->m;
    if (!dense_fits(layout, n, columns, ldx) || !dense_fits(layout, n, columns, ldy)) return kInvalidValue;
    if (n > 0 && columns > 0 && (x == nullptr || y == nullptr)) return kNotInitialized;
    T *t = allocate<T>(size_t(n));
    if (t == nullptr) return kAllocFailed;
    const bool rows = layout == kRowMajor;
    // Whether a block is singular does not depend on the column: a failure comes with the first one,
    // before anything is written.
    for (int j = 0; j < columns; ++j) {
        if (!tri.solve(alpha, x + (rows ? j : ptrdiff_t(j) * ldx), rows ? ldx : 1, t)) {
            std::free(t);
            return kExecutionFailed;
        }
        T *out = y + (rows ? j : ptrdiff_t(j) * ldy);
        // Solution i of column j goes to row i of Y: stride ldy for row-major data, 1 for
        // column-major.
        for (int i = 0; i < n; ++i) out[i * ptrdiff_t(rows ? ldy : 1)] = t[i];
    }
    std::free(t);
    return kSuccess;
}

// One symmetric Gauss-Seidel step with E = L + D + U: x0 = alpha x, (L + D) x1 = b - U x0,
// (U + D) x = b - L x1; then y := E x when Y is given.
template <typename T>
int symgs(int op, const sparse_matrix *a, Descr d, T alpha, const T *b, T *x, T *y) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    // Block types are rejected before any working matrix is built.
    if (d.type == kBlockTriangular || d.type == kBlockDiagonal) return kNotSupported;
    Csr<T> scratch;
    const Csr<T> *e = nullptr;
    status = effective_matrix(*a, op, d, scratch, e);
    if (status != kSuccess) return status;
    const int n = e->m;
    if (n != e->n) return kInvalidValue;
    if (n > 0 && (b == nullptr || x == nullptr)) return kNotInitialized;
    T *t = allocate<T>(size_t(n));
    if (t == nullptr) return kAllocFailed;
    // t starts as x0 = alpha x, which the sweeps then overwrite entry by entry.
    for (int i = 0; i < n; ++i) t[i] = alpha * x[i];
    for (int sweep = 0; sweep < 2; ++sweep)
        for (int step = 0; step < n; ++step) {
            // The forward sweep solves (L + D) x1 and the backward sweep solves (U + D) x. Each
            // row reads the newest t, so in the forward sweep columns below i already hold x1
            // while columns above still hold x0.
            const int i = sweep == 0 ? step : n - 1 - step;
            T s = b[i], diagonal = T(0);
            for (int k = e->ptr[i]; k < e->ptr[i + 1]; ++k) {
                // Columns in a working row are unique, so at most one entry is the diagonal.
                if (e->col[k] == i)
                    diagonal = e->val[k];
                else
                    s -= e->val[k] * t[e->col[k]];
            }
            // A zero or absent diagonal fails here, before x is written.
            if (is_zero(diagonal)) {
                std::free(t);
                return kExecutionFailed;
            }
            t[i] = s / diagonal;
        }
    std::copy(t, t + n, x);
    std::free(t);
    // With beta zero, multiply overwrites y with E x without reading it.
    if (y != nullptr) multiply(*e, T(1), x, T(0), y);
    return kSuccess;
}

template <typename T>
int symgs_mv(int op, const sparse_matrix *a, Descr d, T alpha, const T *b, T *x, T *y) {
    // Unlike symgs, this entry point needs Y whenever the handle's matrix has scalar rows. A null
    // handle passes on to symgs, whose check_handle returns kNotInitialized.
    if (y == nullptr && a != nullptr && scalar_rows(*a) > 0) return kNotInitialized;
    return symgs(op, a, d, alpha, b, x, y);
}

}  // namespace

// For each precision, one exported wrapper per operation converts the scalar arguments from
// argument words to the working type. The plain symgs passes a null Y, so it computes no product.
#define ZRV_SPARSE_OPERATION_ROWS(p, T, S)                                                                             \
    ZRV_REF_EXPORT int zrv_sparse_##p##_mv(int op, S alpha, const sparse_matrix *a, Descr d, const T *x, S beta,       \
                                           T *y) {                                                                     \
        return mv<T>(op, zrv_sparse_value(alpha), a, d, x, zrv_sparse_value(beta), y);                                 \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_dotmv(int op, S alpha, const sparse_matrix *a, Descr d, const T *x, S beta,    \
                                              T *y, T *dot) {                                                          \
        return dotmv<T>(op, zrv_sparse_value(alpha), a, d, x, zrv_sparse_value(beta), y, dot);                         \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_mm(int op, S alpha, const sparse_matrix *a, Descr d, int layout, const T *x,   \
                                           int columns, int ldx, S beta, T *y, int ldy) {                              \
        return mm<T>(op, zrv_sparse_value(alpha), a, d, layout, x, columns, ldx, zrv_sparse_value(beta), y, ldy);      \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_trsv(int op, S alpha, const sparse_matrix *a, Descr d, const T *x, T *y) {     \
        return trsv<T>(op, zrv_sparse_value(alpha), a, d, x, y);                                                       \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_trsm(int op, S alpha, const sparse_matrix *a, Descr d, int layout, const T *x, \
                                             int columns, int ldx, T *y, int ldy) {                                    \
        return trsm<T>(op, zrv_sparse_value(alpha), a, d, layout, x, columns, ldx, y, ldy);                            \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_symgs(int op, const sparse_matrix *a, Descr d, S alpha, const T *b, T *x) {    \
        return symgs<T>(op, a, d, zrv_sparse_value(alpha), b, x, nullptr);                                             \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_sparse_##p##_symgs_mv(int op, const sparse_matrix *a, Descr d, S alpha, const T *b, T *x,   \
                                                 T *y) {                                                               \
        return symgs_mv<T>(op, a, d, zrv_sparse_value(alpha), b, x, y);                                                \
    }
// Expands the wrappers for s, d, c and z: seven exported functions each.
ZRV_SPARSE_PRECISIONS(ZRV_SPARSE_OPERATION_ROWS)
