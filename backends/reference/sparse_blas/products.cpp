// Operations whose result is a matrix: conversion to CSR and BSR with an operation, the sum
// alpha op(A) + B, the products op(A) B into a sparse (spmm) or dense (spmmd) result, and the
// symmetric products op(A) op(A)^H (syrk, syrkd). Results in handles own their arrays.
#include <algorithm>
#include <cstring>
#include <new>

#include "../core.h"
#include "matrix.h"

using namespace zrv_sparse;

namespace {

// The handle's precision picks the instantiation of a function of the precision-less names.
#define ZRV_SPARSE_DISPATCH(a, f, ...)                    \
    switch ((a)->precision) {                             \
    case kS: return f<float>(__VA_ARGS__);                \
    case kD: return f<double>(__VA_ARGS__);               \
    case kC: return f<std::complex<float>>(__VA_ARGS__);  \
    case kZ: return f<std::complex<double>>(__VA_ARGS__); \
    }                                                     \
    return kInternalError;

// Copies op(A) into a new CSR handle with A's index base. A null dest is refused before any work,
// so nothing is allocated for it.
template <typename T>
int convert_csr(const sparse_matrix *a, int op, sparse_matrix **dest) {
    if (dest == nullptr) return kInvalidValue;
    Csr<T> scratch, own;
    const Csr<T> *e = nullptr;
    // operated_matrix either builds op(A) in scratch or points e at a form the handle already
    // holds; any error it reports is returned unchanged.
    int status = operated_matrix(*a, op, scratch, e);
    if (status != kSuccess) return status;
    if (e != &scratch) {  // prepared by optimize: the new handle needs its own copy
        // Two calls through own rebuild that matrix in scratch, which is what new_csr_handle is
        // then given; a failure in either returns before any handle exists.
        status = transposed(*e, false, own);
        if (status == kSuccess) status = transposed(own, false, scratch);
        if (status != kSuccess) return status;
    }
    return new_csr_handle(scratch, a->base, dest);
}

// Builds a BSR handle for op(A) from square bs by bs blocks, each block stored row- or
// column-major as layout says; block row and block column indices get A's base.
template <typename T>
int convert_bsr(const sparse_matrix *a, int bs, int layout, int op, sparse_matrix **dest) {
    if (dest == nullptr || bs < 1 || (layout != kRowMajor && layout != kColumnMajor)) return kInvalidValue;
    Csr<T> scratch;
    const Csr<T> *e = nullptr;
    int status = operated_matrix(*a, op, scratch, e);
    if (status != kSuccess) return status;
    // Both dimensions of op(A) must be multiples of bs: a 6 by 4 matrix takes bs 2 (3 by 2 blocks)
    // but not bs 4.
    if (e->m % bs != 0 || e->n % bs != 0) return kInvalidValue;
    const int mb = e->m / bs, nb = e->n / bs;
    // ptr holds mb+1 block row starts and slot one entry per block column; slot is scratch for
    // both passes and is freed before returning.
    int *ptr = allocate<int>(size_t(mb) + 1), *slot = allocate<int>(size_t(nb));
    sparse_matrix *h = new (std::nothrow) sparse_matrix();
    int *col = nullptr;
    T *val = nullptr;
    // Frees whichever arrays and handle exist. std::free and delete ignore null, so the same
    // lambda serves every failure point.
    auto fail = [&](int code) {
        std::free(ptr), std::free(slot), std::free(col), std::free(val);
        delete h;
        return code;
    };
    if (!ptr || !slot || !h) return fail(kAllocFailed);
    // Pass 1: the nonzero blocks of each block row; pass 2: their sorted columns and values.
    std::fill(slot, slot + nb, -1);
    ptr[0] = 0;
    // slot[bc] equal to bi marks block column bc as already counted for this block row, so each
    // distinct block is counted once. For example, with bs 2, row 0 holding columns 0 and 3 and
    // row 1 holding column 1 touch blocks 0, 1 and 0, giving count 2.
    for (int bi = 0; bi < mb; ++bi) {
        int count = 0;
        for (int i = bi * bs; i < (bi + 1) * bs; ++i)
            for (int k = e->ptr[i]; k < e->ptr[i + 1]; ++k)
                if (slot[e->col[k] / bs] != bi) slot[e->col[k] / bs] = bi, ++count;
        ptr[bi + 1] = ptr[bi] + count;
    }
    const size_t blocks = size_t(ptr[mb]), area = size_t(bs) * bs;
    col = allocate<int>(blocks);
    val = allocate<T>(blocks * area);
    if (!col || !val) return fail(kAllocFailed);
    // Zeroing matters because entries of a nonzero block that op(A) does not store must read as
    // zero.
    std::fill(val, val + blocks * area, T(0));
    std::fill(slot, slot + nb, -1);
    // The second pass marks with -2-bi rather than bi. After each block row, slot[bc] holds that
    // block's index in col, a value of 0 or more, and that index could equal a later bi and be
    // taken for a mark.
    for (int bi = 0; bi < mb; ++bi) {
        // row is this block row's slice of col. It is filled with the distinct block columns in
        // first-seen order and then sorted.
        int *row = col + ptr[bi], count = 0;
        for (int i = bi * bs; i < (bi + 1) * bs; ++i)
            for (int k = e->ptr[i]; k < e->ptr[i + 1]; ++k)
                if (slot[e->col[k] / bs] != -2 - bi) slot[e->col[k] / bs] = -2 - bi, row[count++] = e->col[k] / bs;
        std::sort(row, row + count);
        // slot now maps each block column of this block row to its block index, which places the
        // values below.
        for (int q = 0; q < count; ++q) slot[row[q]] = ptr[bi] + q;
        for (int i = bi * bs; i < (bi + 1) * bs; ++i)
            for (int k = e->ptr[i]; k < e->ptr[i + 1]; ++k) {
                // p and c are the entry's row and column inside its block. Example with bs 2 and
                // entry (3,2): block row 1, block column 1, p 1, c 0, offset 2 row-major or 1
                // column-major.
                const int p = i - bi * bs, c = e->col[k] % bs;
                val[size_t(slot[e->col[k] / bs]) * area + (layout == kRowMajor ? p * bs + c : c * bs + p)] = e->val[k];
            }
    }
    std::free(slot);
    // Indices are shifted to A's base only after they are no longer used as offsets.
    for (int bi = 0; bi <= mb; ++bi) ptr[bi] += a->base;
    for (size_t k = 0; k < blocks; ++k) col[k] += a->base;
    h->precision = Traits<T>::precision, h->format = kBsr, h->base = a->base;
    h->rows = mb, h->cols = nb, h->block_size = bs, h->block_layout = layout;
    // ends aliases ptr shifted by one, so block row bi ends where block row bi+1 starts.
    h->starts = ptr, h->ends = ptr + 1, h->indices = col, h->values = val;
    h->owned = true;
    h->memory_hint = 81;
    *dest = h;
    return kSuccess;
}

// Forms alpha op(A) + B as a new CSR handle with A's base. B is used as stored and is never
// transposed.
template <typename T>
int add(int op, const sparse_matrix *a, T alpha, const sparse_matrix *b, sparse_matrix **dest) {
    int status = check_handle<T>(a);
    if (status == kSuccess) status = check_handle<T>(b);
    if (status != kSuccess) return status;
    if (dest == nullptr) return kInvalidValue;
    Csr<T> sa, sb;
    const Csr<T> *x = nullptr, *y = nullptr;
    status = operated_matrix(*a, op, sa, x);
    if (status == kSuccess) status = stored_matrix(*b, sb, y);
    if (status != kSuccess) return status;
    // op(A) and B must have the same shape after the operation. For example, A 3 by 5 with a
    // transposing op needs B 5 by 3.
    if (x->m != y->m || x->n != y->n) return kInvalidValue;
    // Merge of sorted rows: count, then fill.
    Csr<T> c;
    c.m = x->m, c.n = x->n;
    c.ptr = allocate<int>(size_t(c.m) + 1);
    if (c.ptr == nullptr) return kAllocFailed;
    // Pass 0 only counts entries and fills c.ptr. Pass 1 repeats the same walk, so it writes
    // exactly the counted number of entries into col and val.
    for (int pass = 0; pass < 2; ++pass) {
        int written = 0;
        for (int i = 0; i < c.m; ++i) {
            if (pass == 0) c.ptr[i] = written;
            int k = x->ptr[i], l = y->ptr[i];
            const int ke = x->ptr[i + 1], le = y->ptr[i + 1];
            while (k < ke || l < le) {
                // A finished row yields the sentinel c.n, which is larger than every column, so
                // min picks the other side. Example: x columns {0,2} and y columns {2,3} give j 0
                // (alpha x only), 2 (alpha x plus y) and 3 (y only), three entries.
                const int cx = k < ke ? x->col[k] : c.n, cy = l < le ? y->col[l] : c.n;
                const int j = std::min(cx, cy);
                if (pass == 1) {
                    c.col[written] = j;
                    // An entry present in either input is written even when the sum is zero.
                    c.val[written] = (cx == j ? alpha * x->val[k] : T(0)) + (cy == j ? y->val[l] : T(0));
                }
                // A column found in both rows advances both cursors, so it appears once; this
                // needs columns ascending within each row.
                k += cx == j, l += cy == j, ++written;
            }
        }
        if (pass == 0) {
            c.ptr[c.m] = written;
            c.col = allocate<int>(size_t(written));
            c.val = allocate<T>(size_t(written));
            if (!c.col || !c.val) return kAllocFailed;
        }
    }
    return new_csr_handle(c, a->base, dest);
}

// P = op(A) and B in the working form, their sizes checked for the product P B.
template <typename T>
struct Factors {
    // p and q may point into sa and sb, so a copied Factors would keep pointing at the original's
    // storage; every use here keeps it a local.
    Csr<T> sa, sb;
    const Csr<T> *p = nullptr, *q = nullptr;
    int load(int op, const sparse_matrix *a, const sparse_matrix *b) {
        int status = check_handle<T>(a);
        if (status == kSuccess) status = check_handle<T>(b);
        if (status == kSuccess) status = operated_matrix(*a, op, sa, p);
        if (status == kSuccess) status = stored_matrix(*b, sb, q);
        // Inner dimensions must agree: P is m by k and B is k by n.
        if (status == kSuccess && p->n != q->m) status = kInvalidValue;
        return status;
    }
    // For syrk and syrkd: P = op(A) and Q with P Q = A A^H, A^T A or A^H A.
    int load_symmetric(int op, const sparse_matrix *a) {
        int status = check_handle<T>(a);
        if (status == kSuccess) status = operated_matrix(*a, op, sa, p);
        // For kNoTrans P is A and Q is A^H; otherwise P is A^T or A^H and Q is A as stored. P Q is
        // then always square, so no size check follows.
        if (status == kSuccess)
            status = op == kNoTrans ? operated_matrix(*a, kConjTrans, sb, q) : stored_matrix(*a, sb, q);
        return status;
    }
};

// Sparse product op(A) B into a new CSR handle with A's base. Handle and size errors from load
// take precedence over the dest check.
template <typename T>
int spmm(int op, const sparse_matrix *a, const sparse_matrix *b, sparse_matrix **dest) {
    Factors<T> f;
    int status = f.load(op, a, b);
    if (status != kSuccess) return status;
    if (dest == nullptr) return kInvalidValue;
    Csr<T> c;
    status = product(*f.p, *f.q, c);
    return status != kSuccess ? status : new_csr_handle(c, a->base, dest);
}

// C := alpha P + beta C on a dense matrix, every entry or (UPPER) those on and above the diagonal;
// C is not read when beta is zero.
template <typename T>
void to_dense(const Csr<T> &p, T alpha, T beta, bool upper, int layout, T *c, int ldc) {
    // Maps (i, j) into the dense array: i ldc + j for row-major, j ldc + i for column-major. The
    // arithmetic is done in ptrdiff_t so a large ldc does not overflow int.
    auto at = [&](int i, int j) -> T & {
        return c[layout == kRowMajor ? ptrdiff_t(i) * ldc + j : ptrdiff_t(j) * ldc + i];
    };
    // When beta is zero, entries are assigned zero instead of being scaled, so NaN or
    // uninitialised contents are not carried into C. In UPPER mode, entries below the diagonal are
    // not touched.
    for (int i = 0; i < p.m; ++i)
        for (int j = upper ? i : 0; j < p.n; ++j) at(i, j) = beta == T(0) ? T(0) : beta * at(i, j);
    // In UPPER mode, product entries below the diagonal are dropped, matching the scaling above.
    for (int i = 0; i < p.m; ++i)
        for (int k = p.ptr[i]; k < p.ptr[i + 1]; ++k)
            if (!upper || p.col[k] >= i) at(i, p.col[k]) += alpha * p.val[k];
}

// The leading dimension must reach the length of a stored line and be at least 1. A 5 by 3 matrix
// needs ld 5 or more column-major, 3 or more row-major.
bool dense_fits(int layout, int rows, int columns, int ld) {
    if (layout != kRowMajor && layout != kColumnMajor) return false;
    return ld >= std::max(1, layout == kColumnMajor ? rows : columns);
}

template <typename T>
int spmmd(int op, const sparse_matrix *a, const sparse_matrix *b, int layout, T *c, int ldc) {
    Factors<T> f;
    int status = f.load(op, a, b);
    if (status != kSuccess) return status;
    if (!dense_fits(layout, f.p->m, f.q->n, ldc)) return kInvalidValue;
    // A null C is accepted only when the result has no entries, since to_dense then never touches
    // it.
    if (c == nullptr && f.p->m > 0 && f.q->n > 0) return kNotInitialized;
    Csr<T> r;
    status = product(*f.p, *f.q, r);
    // With alpha 1 and beta 0, C is overwritten with the product and its old contents are never
    // read.
    if (status == kSuccess) to_dense(r, T(1), T(0), false, layout, c, ldc);
    return status;
}

template <typename T>
int syrk(int op, const sparse_matrix *a, sparse_matrix **dest) {
    // The op is validated before load_symmetric, which only distinguishes kNoTrans from the
    // others.
    if (!valid_operation(op)) return kInvalidValue;
    // Complex precisions accept only kNoTrans and kConjTrans.
    if (op == kTrans && (Traits<T>::precision == kC || Traits<T>::precision == kZ)) return kNotSupported;
    Factors<T> f;
    int status = f.load_symmetric(op, a);
    if (status != kSuccess) return status;
    if (dest == nullptr) return kInvalidValue;
    Csr<T> c;
    status = product(*f.p, *f.q, c);
    if (status != kSuccess) return status;
    // Keep the upper triangle.
    int written = 0;
    // Compacts in place to the entries with column >= i. written never passes k, so no unread
    // entry is overwritten. first saves the row's start before c.ptr[i] is rewritten, and
    // c.ptr[i+1] is still the original end while row i runs.
    for (int i = 0; i < c.m; ++i) {
        const int first = c.ptr[i];
        c.ptr[i] = written;
        for (int k = first; k < c.ptr[i + 1]; ++k)
            if (c.col[k] >= i) c.col[written] = c.col[k], c.val[written++] = c.val[k];
    }
    c.ptr[c.m] = written;
    return new_csr_handle(c, a->base, dest);
}

template <typename T>
int syrkd(int op, const sparse_matrix *a, T alpha, T beta, T *c, int layout, int ldc) {
    if (!valid_operation(op)) return kInvalidValue;
    if (op == kTrans && (Traits<T>::precision == kC || Traits<T>::precision == kZ)) return kNotSupported;
    Factors<T> f;
    int status = f.load_symmetric(op, a);
    if (status != kSuccess) return status;
    // The result is square with p->m rows and columns, so ldc is checked against p->m both ways.
    if (!dense_fits(layout, f.p->m, f.p->m, ldc)) return kInvalidValue;
    if (c == nullptr && f.p->m > 0) return kNotInitialized;
    Csr<T> r;
    status = product(*f.p, *f.q, r);
    // Only the upper triangle of C is scaled by beta and updated; the part below the diagonal
    // keeps its contents.
    if (status == kSuccess) to_dense(r, alpha, beta, true, layout, c, ldc);
    return status;
}

template <typename T>
int spmm_any(int op, const sparse_matrix *a, const sparse_matrix *b, sparse_matrix **dest) {
    return spmm<T>(op, a, b, dest);
}

}  // namespace

ZRV_REF_EXPORT int zrv_sparse_convert_csr(const sparse_matrix *a, int op, sparse_matrix **dest) {
    // A null a is refused before the dispatch reads a->precision.
    if (a == nullptr) return kNotInitialized;
    ZRV_SPARSE_DISPATCH(a, convert_csr, a, op, dest)
}

ZRV_REF_EXPORT int zrv_sparse_convert_bsr(const sparse_matrix *a, int block_size, int layout, int op,
                                          sparse_matrix **dest) {
    if (a == nullptr) return kNotInitialized;
    ZRV_SPARSE_DISPATCH(a, convert_bsr, a, block_size, layout, op, dest)
}

ZRV_REF_EXPORT int zrv_sparse_spmm(int op, const sparse_matrix *a, const sparse_matrix *b, sparse_matrix **dest) {
    // The dispatch follows a's precision; b's precision is then checked by check_handle inside
    // load.
    if (a == nullptr || b == nullptr) return kNotInitialized;
    ZRV_SPARSE_DISPATCH(a, spmm_any, op, a, b, dest)
}

ZRV_REF_EXPORT int zrv_sparse_syrk(int op, const sparse_matrix *a, sparse_matrix **dest) {
    if (a == nullptr) return kNotInitialized;
    ZRV_SPARSE_DISPATCH(a, syrk, op, a, dest)
}

// Defines add, spmmd and syrkd for one precision. p is the name prefix, T the element type and S
// the scalar type of alpha and beta, which goes through zrv_sparse_value before use.
#define ZRV_SPARSE_PRODUCT_ROWS(p, T, S)                                                                          \
    ZRV_REF_EXPORT int zrv_sparse_##p##_add(int op, const sparse_matrix *a, S alpha, const sparse_matrix *b,      \
                                            sparse_matrix **dest) {                                               \
        return add<T>(op, a, zrv_sparse_value(alpha), b, dest);                                                   \
    }                                                                                                             \
    ZRV_REF_EXPORT int zrv_sparse_##p##_spmmd(int op, const sparse_matrix *a, const sparse_matrix *b, int layout, \
                                              T *c, int ldc) {                                                    \
        return spmmd<T>(op, a, b, layout, c, ldc);                                                                \
    }                                                                                                             \
    ZRV_REF_EXPORT int zrv_sparse_##p##_syrkd(int op, const sparse_matrix *a, S alpha, S beta, T *c, int layout,  \
                                              int ldc) {                                                          \
        return syrkd<T>(op, a, zrv_sparse_value(alpha), zrv_sparse_value(beta), c, layout, ldc);                  \
    }
// Expands the three entry points for each precision that ZRV_SPARSE_PRECISIONS lists.
ZRV_SPARSE_PRECISIONS(ZRV_SPARSE_PRODUCT_ROWS)
