// The working CSR form: built from a handle's arrays in any format, from the descriptor's view of
// a matrix, by transposition and by products. Every builder takes its entries from an EMIT
// function that it runs twice (count, then fill), so that each form is one short lambda.
#include <algorithm>
#include <cstring>
#include <new>

#include "matrix.h"

namespace zrv_sparse {
namespace {

// Pairs a column with its value so that one sort per row moves both together.
template <typename T>
struct Entry {
    int c;
    T v;
};

// Builds the working form of an M x N matrix from EMIT(sink), which calls sink(r, c, v) for every
// entry (in any order, duplicates summed) and returns false when it meets an invalid index.
template <typename T, typename Emit>
int build(int m, int n, Emit emit, Csr<T> &out) {
    // Before the prefix sum, ptr[r + 1] holds the count of row r, which leaves ptr[0] at zero.
    int *ptr = allocate<int>(size_t(m) + 1);
    if (ptr == nullptr) return kAllocFailed;
    std::fill(ptr, ptr + m + 1, 0);
    bool inside = true;
    // First pass only counts: an index outside M x N clears INSIDE instead of touching ptr, and
    // EMIT itself may return false.
    const bool valid = emit([&](int r, int c, const T &) {
        if (r < 0 || r >= m || c < 0 || c >= n)
            inside = false;
        else
            ++ptr[r + 1];
    });
    // At this point only ptr has been allocated, so a rejected matrix leaves OUT as it was.
    if (!valid || !inside) {
        std::free(ptr);
        return kInvalidValue;
    }
    // Turns counts into row starts; for example counts {0, 2, 1} become {0, 2, 3}.
    for (int i = 0; i < m; ++i) ptr[i + 1] += ptr[i];
    const size_t total = size_t(ptr[m]);
    Entry<T> *entries = allocate<Entry<T>>(total);
    // One write cursor per row, starting at that row's first slot.
    int *next = allocate<int>(size_t(m));
    if (entries == nullptr || next == nullptr) {
        std::free(ptr), std::free(entries), std::free(next);
        return kAllocFailed;
    }
    // The second run of EMIT must produce the same entries as the first, or the cursors leave gaps
    // or overrun a row.
    std::copy(ptr, ptr + m, next);
    emit([&](int r, int c, const T &v) { entries[next[r]++] = Entry<T>{c, v}; });
    std::free(next);
    // Sort each row by column and sum the duplicates, compacting in place.
    int written = 0;
    for (int i = 0; i < m; ++i) {
        Entry<T> *first = entries + ptr[i], *last = entries + ptr[i + 1];
        std::sort(first, last, [](const Entry<T> &x, const Entry<T> &y) { return x.c < y.c; });
        // first and last were taken before ptr[i] is overwritten. The compacted position never
        // passes the row's original start, so no entry is overwritten before it is read.
        ptr[i] = written;
        for (Entry<T> *e = first; e != last; ++e) {
            // The check against ptr[i] stops a row's first entry from merging into the previous
            // row's last entry when they share a column. Example: row 0 holding (1, a) and (1, c)
            // compacts to the single entry (1, a + c).
            if (written > ptr[i] && entries[written - 1].c == e->c)
                entries[written - 1].v += e->v;
            else
                entries[written++] = *e;
        }
    }
    ptr[m] = written;
    int *col = allocate<int>(size_t(written));
    T *val = allocate<T>(size_t(written));
    if (col == nullptr || val == nullptr) {
        std::free(ptr), std::free(entries), std::free(col), std::free(val);
        return kAllocFailed;
    }
    // Splits the compacted entries into the separate column and value arrays of the CSR form.
    for (int k = 0; k < written; ++k) col[k] = entries[k].c, val[k] = entries[k].v;
    std::free(entries);
    // OUT is replaced only after every allocation has succeeded, so on any failure it keeps its
    // old contents.
    out.clear();
    out.m = m, out.n = n, out.ptr = ptr, out.col = col, out.val = val;
    return kSuccess;
}

// Calls sink(r, c, v) for every stored entry of the handle's arrays; false for a row (column,
// block row) whose range is reversed or starts before the base, or a block column outside.
template <typename T, typename Sink>
bool emit_stored(const sparse_matrix &a, Sink sink) {
    // Offsets are taken relative to the handle's base, so a one-based first entry becomes index 0.
    const T *v = static_cast<const T *>(a.values);
    const int b = a.base;
    switch (a.format) {
    case kCsr:
    case kCsc:
    case kBsr: {
        // CSC walks columns and emits each entry transposed back to (row, column); CSR and BSR
        // walk rows (block rows).
        const int lines = a.format == kCsc ? a.cols : a.rows;
        const int bs = a.format == kBsr ? a.block_size : 1;
        // A stored BSR entry is a whole bs x bs block of values.
        const size_t block = size_t(bs) * bs;
        for (int i = 0; i < lines; ++i) {
            // Only the line's range is checked here; CSR and CSC column (row) indices are left to
            // the sink to check.
            const int first = a.starts[i] - b, last = a.ends[i] - b;
            if (first < 0 || last < first) return false;
            for (int k = first; k < last; ++k) {
                const int j = a.indices[k] - b;
                if (a.format == kCsr)
                    sink(i, j, v[k]);
                else if (a.format == kCsc)
                    sink(j, i, v[k]);
                else if (j < 0 || j >= a.cols)
                    return false;
                else
                    for (int p = 0; p < bs; ++p)
                        for (int q = 0; q < bs; ++q)
                            sink(
                                i * bs + p, j * bs + q,
                                v[k * block + (a.block_layout == kRowMajor ? size_t(p) * bs + q : size_t(q) * bs + p)]);
            }
        }
        return true;
    }
    case kCoo:
        // COO entries are emitted unchecked; the sink rejects any row or column that is out of
        // range.
        for (int k = 0; k < a.nnz; ++k) sink(a.starts[k] - b, a.indices[k] - b, v[k]);
        return true;
    }
    // Reached only for a format outside the cases above.
    return false;
}

template <typename T>
T one() {
    return T(1);
}

}  // namespace

// Only the three operations are accepted; any other value is rejected.
bool valid_operation(int op) { return op == kNoTrans || op == kTrans || op == kConjTrans; }

int check_descr(const sparse_matrix &a, const Descr &d) {
    // Each field of the descriptor must lie within its own enumeration range.
    if (d.type < kGeneral || d.type > kBlockDiagonal || d.diag < kNonUnit || d.diag > kUnit || d.mode < kLower ||
        d.mode > kFull)
        return kInvalidValue;
    const bool triangle =
        d.type == kSymmetric || d.type == kHermitian || d.type == kTriangular || d.type == kBlockTriangular;
    // Symmetric, Hermitian and triangular views need a half to read, so kFull is rejected for
    // them.
    if (triangle && d.mode == kFull) return kInvalidValue;
    // Every view other than general reads a diagonal and mirrors entries across it, so the scalar
    // matrix must be square.
    if (d.type != kGeneral && scalar_rows(a) != scalar_cols(a)) return kInvalidValue;
    // Block views need the block size of a BSR handle.
    if ((d.type == kBlockTriangular || d.type == kBlockDiagonal) && a.format != kBsr) return kNotSupported;
    return kSuccess;
}

template <typename T>
int stored_matrix(const sparse_matrix &a, Csr<T> &scratch, const Csr<T> *&result) {
    if (a.prepared.stored != nullptr) {
        result = static_cast<const Csr<T> *>(a.prepared.stored);
        return kSuccess;
    }
    const int status = build<T>(
        scalar_rows(a), scalar_cols(a), [&](auto sink) { return emit_stored<T>(a, sink); }, scratch);
    result = &scratch;
    return status;
}

template <typename T>
int transposed(const Csr<T> &a, bool conjugate, Csr<T> &out) {
    // Swapping the dimensions and each entry's row and column is enough, because build sorts every
    // row again.
    return build<T>(
        a.n, a.m,
        [&](auto sink) {
            for (int i = 0; i < a.m; ++i)
                for (int k = a.ptr[i]; k < a.ptr[i + 1]; ++k)
                    sink(a.col[k], i, conjugate ? conj_of(a.val[k]) : a.val[k]);
            return true;
        },
        out);
}

template <typename T>
int effective_matrix(const sparse_matrix &a, int op, const Descr &d, Csr<T> &scratch, const Csr<T> *&result) {
    if (!valid_operation(op)) return kInvalidValue;
    int status = check_descr(a, d);
    if (status != kSuccess) return status;
    const Prepared &p = a.prepared;
    // A form prepared from the hint is reused only when the operation and all three descriptor
    // fields match the hint exactly.
    if (p.effective != nullptr && p.op == op && p.descr.type == d.type && p.descr.mode == d.mode &&
        p.descr.diag == d.diag) {
        result = static_cast<const Csr<T> *>(p.effective);
        return kSuccess;
    }
    // The general, non-transposed view is the stored matrix itself, so no second build is needed.
    if (d.type == kGeneral && op == kNoTrans) return stored_matrix(a, scratch, result);
    // OWN holds the stored form only while the view is built from it; RESULT then points to
    // SCRATCH.
    Csr<T> own;
    const Csr<T> *s = nullptr;
    status = stored_matrix(a, own, s);
    if (status != kSuccess) return status;
    const bool block = d.type == kBlockTriangular || d.type == kBlockDiagonal;
    const int bs = block ? a.block_size : 1;
    const bool lower = d.mode == kLower, unit = d.diag == kUnit;
    const bool flip = op != kNoTrans, conj = op == kConjTrans;
    // Transposition swaps the dimensions of the result.
    const int m = flip ? s->n : s->m, n = flip ? s->m : s->n;
    status = build<T>(
        m, n,
        [&](auto sink) {
            // Every kept entry passes through put, which applies the transposition and the
            // conjugation.
            auto put = [&](int r, int c, const T &v) {
                if (flip)
                    sink(c, r, conj ? conj_of(v) : v);
                else
                    sink(r, c, v);
            };
            for (int r = 0; r < s->m; ++r)
                for (int k = s->ptr[r]; k < s->ptr[r + 1]; ++k) {
                    const int c = s->col[k];
                    const T &v = s->val[k];
                    // For non-block types bs is 1, so rb and cb are the scalar row and column.
                    const int rb = r / bs, cb = c / bs;
                    // True only strictly inside the chosen half; diagonal entries (diagonal
                    // blocks) fail both tests.
                    const bool below = lower ? rb > cb : rb < cb;
                    switch (d.type) {
                    case kGeneral: put(r, c, v); break;
                    case kSymmetric:
                    case kHermitian:
                        // Example, lower symmetric: stored (2, 0, v) gives both (2, 0, v) and (0,
                        // 2, v), while a stored (0, 2) entry is ignored. For Hermitian the
                        // mirrored copy is conjugated.
                        if (r == c) {
                            if (!unit) put(r, c, v);
                        } else if (below) {
                            put(r, c, v);
                            put(c, r, d.type == kHermitian ? conj_of(v) : v);
                        }
                        break;
                    case kTriangular:
                    case kBlockTriangular:
                        // Block triangular keeps whole diagonal blocks; scalar triangular keeps
                        // only the diagonal. Both drop these under kUnit.
                        if (rb == cb ? !unit && (block || r == c) : below) put(r, c, v);
                        break;
                    case kDiagonal:
                    case kBlockDiagonal:
                        // Off-diagonal entries (blocks) are dropped whatever the mode.
                        if (rb == cb && !unit && (block || r == c)) put(r, c, v);
                        break;
                    }
                }
            // The unit diagonal is added as ones after the stored diagonal has been skipped, so
            // that, for example, a unit triangular 3 x 3 matrix gains (0,0), (1,1) and (2,2) equal
            // to one.
            if (unit && d.type != kGeneral)
                for (int i = 0; i < s->m; ++i) put(i, i, one<T>());
            return true;
        },
        scratch);
    result = &scratch;
    return status;
}

template <typename T>
int operated_matrix(const sparse_matrix &a, int op, Csr<T> &scratch, const Csr<T> *&result) {
    // A general, full, non-unit view, so only the operation changes the matrix.
    return effective_matrix(a, op, Descr{kGeneral, kFull, kNonUnit}, scratch, result);
}

template <typename T>
int product(const Csr<T> &a, const Csr<T> &b, Csr<T> &out) {
    // Row by row with a dense accumulator and a marker per column of B.
    const int m = a.m, n = b.n;
    int *ptr = allocate<int>(size_t(m) + 1), *mark = allocate<int>(size_t(n));
    T *acc = allocate<T>(size_t(n));
    auto fail = [&](int status) {
        std::free(ptr), std::free(mark), std::free(acc);
        return status;
    };
    if (ptr == nullptr || mark == nullptr || acc == nullptr) return fail(kAllocFailed);
    // mark[j] == i means column j was already met in row i, so no reset is needed between rows.
    std::fill(mark, mark + n, -1);
    ptr[0] = 0;
    for (int i = 0; i < m; ++i) {
        int count = 0;
        // Symbolic pass: for example, A row 0 with columns {0, 1}, B row 0 with {2} and B row 1
        // with {2, 3} gives a count of 2.
        for (int k = a.ptr[i]; k < a.ptr[i + 1]; ++k)
            for (int l = b.ptr[a.col[k]]; l < b.ptr[a.col[k] + 1]; ++l)
                if (mark[b.col[l]] != i) mark[b.col[l]] = i, ++count;
        ptr[i + 1] = ptr[i] + count;
    }
    int *col = allocate<int>(size_t(ptr[m]));
    T *val = allocate<T>(size_t(ptr[m]));
    if (col == nullptr || val == nullptr) {
        std::free(col), std::free(val);
        return fail(kAllocFailed);
    }
    // Reset because the numeric pass reuses the same row numbers as marks.
    std::fill(mark, mark + n, -1);
    for (int i = 0; i < m; ++i) {
        int *row = col + ptr[i], count = 0;
        for (int k = a.ptr[i]; k < a.ptr[i + 1]; ++k)
            for (int l = b.ptr[a.col[k]]; l < b.ptr[a.col[k] + 1]; ++l) {
                const int j = b.col[l];
                // A column's accumulator is zeroed the first time the row meets it, so only the
                // touched columns are cleared.
                if (mark[j] != i) mark[j] = i, acc[j] = T(0), row[count++] = j;
                acc[j] += a.val[k] * b.val[l];
            }
        // Columns are collected in the order first met; sorting them gives sorted rows, and the
        // values are then gathered in that order.
        std::sort(row, row + count);
        for (int k = 0; k < count; ++k) val[ptr[i] + k] = acc[row[k]];
    }
    std::free(mark), std::free(acc);
    out.clear();
    out.m = m, out.n = n, out.ptr = ptr, out.col = col, out.val = val;
    return kSuccess;
}

template <typename T>
int new_csr_handle(Csr<T> &a, int base, sparse_matrix **out) {
    sparse_matrix *h = new (std::nothrow) sparse_matrix();
    if (h == nullptr) return kAllocFailed;
    const int nnz = a.nnz();
    // Shifts offsets and columns into the requested base; for example, with base 1, ptr {0, 2}
    // becomes {1, 3}.
    if (base != 0) {
        for (int i = 0; i <= a.m; ++i) a.ptr[i] += base;
        for (int k = 0; k < nnz; ++k) a.col[k] += base;
    }
    h->precision = Traits<T>::precision;
    h->format = kCsr;
    h->base = base;
    h->rows = a.m, h->cols = a.n;
    h->block_size = 1, h->block_layout = kRowMajor;
    // ends shares the ptr array one slot on, so destroy frees only starts.
    h->starts = a.ptr, h->ends = a.ptr + 1, h->indices = a.col, h->values = a.val;
    h->owned = true;
    // A no longer refers to the arrays, which now belong to the handle and are freed by
    // zrv_sparse_destroy.
    a.ptr = a.col = nullptr;
    a.val = nullptr;
    *out = h;
    return kSuccess;
}

template <typename T>
static void drop(Prepared &p) {
    delete static_cast<Csr<T> *>(p.stored);
    delete static_cast<Csr<T> *>(p.effective);
    p.stored = p.effective = nullptr;
}

template <typename T>
static int check_indices_of(const sparse_matrix &a) {
    const int m = scalar_rows(a), n = scalar_cols(a);
    bool inside = true;
    const bool valid = emit_stored<T>(a, [&](int r, int c, const T &) {
        if (r < 0 || r >= m || c < 0 || c >= n) inside = false;
    });
    return valid && inside ? kSuccess : kInvalidValue;
}

int check_indices(const sparse_matrix &a) {
    // Dispatches on precision to the matching value type; an unknown precision gives
    // kInternalError.
    switch (a.precision) {
    case kS: return check_indices_of<float>(a);
    case kD: return check_indices_of<double>(a);
    case kC: return check_indices_of<std::complex<float>>(a);
    case kZ: return check_indices_of<std::complex<double>>(a);
    }
    return kInternalError;
}

void drop_prepared(sparse_matrix &a) {
    // Dispatches on precision so that the prepared forms are deleted as their own value type.
    switch (a.precision) {
    case kS: drop<float>(a.prepared); break;
    case kD: drop<double>(a.prepared); break;
    case kC: drop<std::complex<float>>(a.prepared); break;
    case kZ: drop<std::complex<double>>(a.prepared); break;
    }
}

// Instantiates every exported template of this file for one precision.
#define ZRV_SPARSE_FORMS(p, T, S)                                                                           \
    template int stored_matrix<T>(const sparse_matrix &, Csr<T> &, const Csr<T> *&);                        \
    template int effective_matrix<T>(const sparse_matrix &, int, const Descr &, Csr<T> &, const Csr<T> *&); \
    template int operated_matrix<T>(const sparse_matrix &, int, Csr<T> &, const Csr<T> *&);                 \
    template int transposed<T>(const Csr<T> &, bool, Csr<T> &);                                             \
    template int product<T>(const Csr<T> &, const Csr<T> &, Csr<T> &);                                      \
    template int new_csr_handle<T>(Csr<T> &, int, sparse_matrix **);
ZRV_SPARSE_PRECISIONS(ZRV_SPARSE_FORMS)

}  // namespace zrv_sparse
