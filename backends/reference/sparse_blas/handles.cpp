// Matrix handles: creation from the caller's CSR, CSC, COO and BSR arrays (used in place),
// export, copy, conversion to CSR and BSR, ordering, changing a value, destruction, and the
// hints and optimisation that prepare the working form once for repeated operations.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "../core.h"
#include "matrix.h"

using namespace zrv_sparse;

namespace {

// The handle of created arrays, after the checks that every creation shares.
int create(sparse_matrix **out, Precision precision, Format format, int base, int rows, int cols, int block_size,
           int block_layout, int nnz, int *starts, int *ends, int *indices, void *values) {
    // A missing output pointer is reported before any argument check.
    if (out == nullptr) return kNotInitialized;
    if (base != kZeroBased && base != kOneBased) return kInvalidValue;
    if (rows < 0 || cols < 0 || nnz < 0 || block_size < 1) return kInvalidValue;
    if (block_layout != kRowMajor && block_layout != kColumnMajor) return kInvalidValue;
    // Scalar dimensions must fit in int; for example, 70000 rows with block size 40000 give 2.8e9
    // and are rejected.
    if (int64_t(rows) * block_size > INT32_MAX || int64_t(cols) * block_size > INT32_MAX) return kInvalidValue;
    // Arrays are required only when there is a line (COO: an entry) to read, so an empty matrix
    // may pass null pointers.
    const bool lines = format == kCoo ? nnz > 0 : (format == kCsc ? cols : rows) > 0;
    if (lines && (starts == nullptr || indices == nullptr || values == nullptr || (format != kCoo && ends == nullptr)))
        return kNotInitialized;
    // The probe lets check_indices walk the caller's arrays before anything is allocated; the
    // handle is then copied from it.
    sparse_matrix probe = {};
    probe.precision = precision, probe.format = format, probe.base = base;
    probe.rows = rows, probe.cols = cols, probe.block_size = block_size, probe.block_layout = block_layout;
    probe.nnz = nnz, probe.starts = starts, probe.ends = ends, probe.indices = indices, probe.values = values;
    probe.memory_hint = 81;  // aggressive: optimize prepares the working form
    const int status = check_indices(probe);
    if (status != kSuccess) return status;
    sparse_matrix *h = new (std::nothrow) sparse_matrix(probe);
    if (h == nullptr) return kAllocFailed;
    *out = h;
    return kSuccess;
}

template <typename T>
int create_csr(sparse_matrix **a, int base, int rows, int cols, int *starts, int *ends, int *indices, T *values) {
    // CSR, CSC and BSR pass nnz as 0 because their entry counts come from starts and ends.
    return create(a, Traits<T>::precision, kCsr, base, rows, cols, 1, kRowMajor, 0, starts, ends, indices, values);
}
template <typename T>
int create_csc(sparse_matrix **a, int base, int rows, int cols, int *starts, int *ends, int *indices, T *values) {
    return create(a, Traits<T>::precision, kCsc, base, rows, cols, 1, kRowMajor, 0, starts, ends, indices, values);
}
template <typename T>
int create_coo(sparse_matrix **a, int base, int rows, int cols, int nnz, int *row_indx, int *col_indx, T *values) {
    // COO row indices go in starts and column indices in indices, which is how emit_stored reads a
    // COO handle.
    return create(a, Traits<T>::precision, kCoo, base, rows, cols, 1, kRowMajor, nnz, row_indx, nullptr, col_indx,
                  values);
}
template <typename T>
int create_bsr(sparse_matrix **a, int base, int layout, int rows, int cols, int block_size, int *starts, int *ends,
               int *indices, T *values) {
    return create(a, Traits<T>::precision, kBsr, base, rows, cols, block_size, layout, 0, starts, ends, indices,
                  values);
}

template <typename T>
int export_csr(const sparse_matrix *a, int *base, int *rows, int *cols, int **starts, int **ends, int **indices,
               T **values) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    if (a->format != kCsr) return kInvalidValue;
    if (!base || !rows || !cols || !starts || !ends || !indices || !values) return kInvalidValue;
    *base = a->base, *rows = a->rows, *cols = a->cols;
    *starts = a->starts, *ends = a->ends, *indices = a->indices, *values = static_cast<T *>(a->values);
    return kSuccess;
}

template <typename T>
int export_bsr(const sparse_matrix *a, int *base, int *layout, int *rows, int *cols, int *block_size, int **starts,
               int **ends, int **indices, T **values) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    if (a->format != kBsr) return kInvalidValue;
    if (!base || !layout || !rows || !cols || !block_size || !starts || !ends || !indices || !values)
        return kInvalidValue;
    *base = a->base, *layout = a->block_layout, *rows = a->rows, *cols = a->cols, *block_size = a->block_size;
    *starts = a->starts, *ends = a->ends, *indices = a->indices, *values = static_cast<T *>(a->values);
    return kSuccess;
}

// Bytes per value: 4 for float, 16 for complex double, 8 for double and for complex float.
size_t value_size(Precision p) { return p == kS ? 4 : p == kZ ? 16 : 8; }

// Stored entries (blocks) of the handle's arrays, and how many lines (rows, columns, block rows).
int handle_lines(const sparse_matrix &a) { return a.format == kCsc ? a.cols : a.rows; }
// For BSR an entry is a whole block; for example, block size 3 in double takes 8 * 9 = 72 bytes.
size_t entry_bytes(const sparse_matrix &a) {
    return value_size(a.precision) * (a.format == kBsr ? size_t(a.block_size) * a.block_size : 1);
}

// A handle owning compact copies of the source's arrays, in its format and entry order.
int copy_handle(const sparse_matrix &s, sparse_matrix **out) {
    // Any gap between one line's end and the next line's start is dropped. Example, base 1: starts
    // {1, 5} with ends {3, 6} becomes starts {1, 3, 4}, with ends reading {3, 4}.
    const int status = check_indices(s);  // the caller's arrays may have changed since creation
    if (status != kSuccess) return status;
    const bool coo = s.format == kCoo;
    const int lines = handle_lines(s);
    size_t count = 0;
    if (coo)
        count = size_t(s.nnz);
    else
        for (int i = 0; i < lines; ++i) count += size_t(s.ends[i] - s.starts[i]);
    const size_t bytes = entry_bytes(s);
    int *starts = allocate<int>(coo ? count : size_t(lines) + 1), *indices = allocate<int>(count);
    char *values = allocate<char>(count * bytes);
    // The copy keeps the source's dimensions, format, base, hints and memory hint; its arrays are
    // replaced below.
    sparse_matrix *h = new (std::nothrow) sparse_matrix(s);
    if (!starts || !indices || !values || !h) {
        std::free(starts), std::free(indices), std::free(values);
        delete h;
        return kAllocFailed;
    }
    if (coo) {
        std::copy(s.starts, s.starts + count, starts);
        std::copy(s.indices, s.indices + count, indices);
        std::memcpy(values, s.values, count * bytes);
        // COO handles have no ends array.
        h->ends = nullptr;
    } else {
        int next = 0;
        for (int i = 0; i < lines; ++i) {
            const int first = s.starts[i] - s.base, size = s.ends[i] - s.starts[i];
            starts[i] = next + s.base;
            std::copy(s.indices + first, s.indices + first + size, indices + next);
            std::memcpy(values + size_t(next) * bytes, static_cast<const char *>(s.values) + size_t(first) * bytes,
                        size_t(size) * bytes);
            next += size;
        }
        starts[lines] = next + s.base;
        // As for handles from new_csr_handle, ends shares the starts array, so destroy frees only
        // starts.
        h->ends = starts + 1;
    }
    h->starts = starts, h->indices = indices, h->values = values;
    h->owned = true;
    // Without this reset the copy would share the source's prepared forms, and destroying both
    // handles would delete them twice.
    h->prepared = Prepared();
    *out = h;
    return kSuccess;
}

// Sorts the entries of each line by index (COO: by row, then column), moving their values along.
int order_handle(sparse_matrix &a) {
    // Sorts in place, in the caller's arrays when the handle does not own them. Values move as raw
    // byte blocks, so a single path serves every precision and block size.
    const int status = check_indices(a);
    if (status != kSuccess) return status;
    const bool coo = a.format == kCoo;
    // COO is treated as one line of nnz entries, ordered by row and then column.
    const int lines = coo ? 1 : handle_lines(a);
    size_t longest = coo ? size_t(a.nnz) : 0;
    for (int i = 0; !coo && i < lines; ++i) longest = std::max(longest, size_t(a.ends[i] - a.starts[i]));
    const size_t bytes = entry_bytes(a);
    // Scratch is sized for the longest line and reused for every line.
    int *perm = allocate<int>(longest), *indices = allocate<int>(longest), *rows = allocate<int>(longest);
    char *values = allocate<char>(longest * bytes);
    if (!perm || !indices || !rows || !values) {
        std::free(perm), std::free(indices), std::free(rows), std::free(values);
        return kAllocFailed;
    }
    char *stored = static_cast<char *>(a.values);
    for (int i = 0; i < lines; ++i) {
        const int first = coo ? 0 : a.starts[i] - a.base, size = coo ? a.nnz : a.ends[i] - a.starts[i];
        int *index = a.indices + first;
        for (int k = 0; k < size; ++k) perm[k] = k;
        // stable_sort keeps duplicate positions in their stored order; for example, column lists
        // {3, 1, 3} give the permutation {1, 0, 2}.
        if (coo)
            std::stable_sort(perm, perm + size, [&](int x, int y) {
                return a.starts[x] != a.starts[y] ? a.starts[x] < a.starts[y] : index[x] < index[y];
            });
        else
            std::stable_sort(perm, perm + size, [&](int x, int y) { return index[x] < index[y]; });
        for (int k = 0; k < size; ++k) {
            indices[k] = index[perm[k]];
            if (coo) rows[k] = a.starts[perm[k]];
            std::memcpy(values + size_t(k) * bytes, stored + (size_t(first) + perm[k]) * bytes, bytes);
        }
        // Writes the permuted indices, COO rows and values back over the line's own slots.
        std::copy(indices, indices + size, index);
        if (coo) std::copy(rows, rows + size, a.starts);
        std::memcpy(stored + size_t(first) * bytes, values, size_t(size) * bytes);
    }
    std::free(perm), std::free(indices), std::free(rows), std::free(values);
    return kSuccess;
}

// Sets the first stored entry at the scalar position (ROW, COL), both in the handle's base.
template <typename T>
int set_value(sparse_matrix *a, int row, int col, T value) {
    int status = check_handle<T>(a);
    if (status != kSuccess) return status;
    const int r = row - a->base, c = col - a->base;
    if (r < 0 || r >= scalar_rows(*a) || c < 0 || c >= scalar_cols(*a)) return kInvalidValue;
    T *v = static_cast<T *>(a->values);
    T *target = nullptr;
    if (a->format == kCoo) {
        for (int k = 0; k < a->nnz && !target; ++k)
            if (a->starts[k] - a->base == r && a->indices[k] - a->base == c) target = v + k;
    } else {
        const int bs = a->block_size;
        const bool csc = a->format == kCsc;
        // Example: bs = 2, r = 3 and c = 2 give block row 1, block column 1, p = 1 and q = 0,
        // which is value offset 2 in a row-major block.
        const int line = (csc ? c : r) / bs, index = (csc ? r : c) / bs, p = r % bs, q = c % bs;
        // The same range checks as emit_stored, applied to the single line searched.
        if (a->starts[line] < a->base || a->ends[line] < a->starts[line]) return kInvalidValue;
        for (int k = a->starts[line] - a->base; k < a->ends[line] - a->base && !target; ++k)
            if (a->indices[k] - a->base == index)
                target = v + size_t(k) * bs * bs + (a->block_layout == kRowMajor ? p * bs + q : q * bs + p);
    }
    if (target == nullptr) return kInvalidValue;
    *target = value;
    // What optimize prepared holds the old value: prepare it again.
    if (a->prepared.stored != nullptr) {
        status = prepare(*a);
        if (status != kSuccess) drop_prepared(*a);
    }
    return kSuccess;
}

template <typename T>
int prepare_as(sparse_matrix &a) {
    Csr<T> *stored = new (std::nothrow) Csr<T>();
    if (stored == nullptr) return kAllocFailed;
    drop_prepared(a);
    const Csr<T> *built = nullptr;
    // Prepared forms were just dropped, so this builds from the arrays into STORED.
    int status = stored_matrix(a, *stored, built);
    if (status != kSuccess) {
        delete stored;
        return status;
    }
    a.prepared.stored = stored;
    // The hinted operation's view, unless it is the stored matrix itself.
    if (a.hint_op != 0 && !(a.hint_op == kNoTrans && a.hint_descr.type == kGeneral)) {
        Csr<T> *effective = new (std::nothrow) Csr<T>();
        // On failure the stored form is kept and effective_matrix builds the view when an
        // operation asks for it.
        if (effective == nullptr) return kSuccess;
        const Csr<T> *view = nullptr;
        if (effective_matrix(a, a.hint_op, a.hint_descr, *effective, view) != kSuccess) {
            delete effective;
            return kSuccess;  // the operation will report its own error
        }
        a.prepared.effective = effective;
        a.prepared.op = a.hint_op, a.prepared.descr = a.hint_descr;
    }
    return kSuccess;
}

int hint(sparse_matrix *a, int op, const Descr &descr, int expected_calls) {
    // Records the operation and view that the next optimize prepares; operations whose operation
    // and descriptor match then reuse that form.
    if (a == nullptr) return kNotInitialized;
    if (!valid_operation(op) || expected_calls < 0) return kInvalidValue;
    const int status = check_descr(*a, descr);
    if (status != kSuccess) return status;
    a->hint_op = op, a->hint_descr = descr;
    return kSuccess;
}

int verbose_mode = 70;  // only read and written atomically

}  // namespace

namespace zrv_sparse {
// Builds the prepared forms in the handle's own value type.
int prepare(sparse_matrix &a) {
    switch (a.precision) {
    case kS: return prepare_as<float>(a);
    case kD: return prepare_as<double>(a);
    case kC: return prepare_as<std::complex<float>>(a);
    case kZ: return prepare_as<std::complex<double>>(a);
    }
    return kInternalError;
}
}  // namespace zrv_sparse

// The exported functions.
#define ZRV_SPARSE_HANDLE_ROWS(p, T, S)                                                                               \
    ZRV_REF_EXPORT int zrv_sparse_##p##_create_csr(sparse_matrix **a, int base, int rows, int cols, int *starts,      \
                                                   int *ends, int *indices, T *values) {                              \
        return create_csr<T>(a, base, rows, cols, starts, ends, indices, values);                                     \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_create_csc(sparse_matrix **a, int base, int rows, int cols, int *starts,      \
                                                   int *ends, int *indices, T *values) {                              \
        return create_csc<T>(a, base, rows, cols, starts, ends, indices, values);                                     \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_create_coo(sparse_matrix **a, int base, int rows, int cols, int nnz,          \
                                                   int *row_indx, int *col_indx, T *values) {                         \
        return create_coo<T>(a, base, rows, cols, nnz, row_indx, col_indx, values);                                   \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_create_bsr(sparse_matrix **a, int base, int layout, int rows, int cols,       \
                                                   int block_size, int *starts, int *ends, int *indices, T *values) { \
        return create_bsr<T>(a, base, layout, rows, cols, block_size, starts, ends, indices, values);                 \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_export_csr(const sparse_matrix *a, int *base, int *rows, int *cols,           \
                                                   int **starts, int **ends, int **indices, T **values) {             \
        return export_csr<T>(a, base, rows, cols, starts, ends, indices, values);                                     \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_export_bsr(const sparse_matrix *a, int *base, int *layout, int *rows,         \
                                                   int *cols, int *block_size, int **starts, int **ends,              \
                                                   int **indices, T **values) {                                       \
        return export_bsr<T>(a, base, layout, rows, cols, block_size, starts, ends, indices, values);                 \
    }                                                                                                                 \
    ZRV_REF_EXPORT int zrv_sparse_##p##_set_value(sparse_matrix *a, int row, int col, S value) {                      \
        return set_value<T>(a, row, col, zrv_sparse_value(value));                                                    \
    }
// Defines the create, export and set_value entry points for every precision.
ZRV_SPARSE_PRECISIONS(ZRV_SPARSE_HANDLE_ROWS)

ZRV_REF_EXPORT int zrv_sparse_destroy(sparse_matrix *a) {
    if (a == nullptr) return kNotInitialized;
    // Prepared forms are freed first, as they belong to every handle.
    drop_prepared(*a);
    // Only handles made by copy or conversion own their arrays; arrays passed in at creation are
    // left to the caller.
    if (a->owned) std::free(a->starts), std::free(a->indices), std::free(a->values);
    delete a;
    return kSuccess;
}

ZRV_REF_EXPORT int zrv_sparse_copy(const sparse_matrix *source, Descr descr, sparse_matrix **dest) {
    if (source == nullptr) return kNotInitialized;
    if (dest == nullptr) return kInvalidValue;
    // The descriptor is checked against the source but does not change the copy.
    const int status = check_descr(*source, descr);
    return status != kSuccess ? status : copy_handle(*source, dest);
}

ZRV_REF_EXPORT int zrv_sparse_order(sparse_matrix *a) { return a == nullptr ? int(kNotInitialized) : order_handle(*a); }

ZRV_REF_EXPORT int zrv_sparse_optimize(sparse_matrix *a) {
    if (a == nullptr) return kNotInitialized;
    // Every handle starts at 81 from create, and copies inherit the source's hint.
    if (a->memory_hint == 80) return kSuccess;  // no memory for prepared forms: compute from the arrays
    return prepare(*a);
}

ZRV_REF_EXPORT int zrv_sparse_set_memory_hint(sparse_matrix *a, int policy) {
    if (a == nullptr) return kNotInitialized;
    // Only the two policies 80 and 81 are accepted.
    if (policy != 80 && policy != 81) return kInvalidValue;
    a->memory_hint = policy;
    return kSuccess;
}

ZRV_REF_EXPORT int zrv_sparse_set_verbose_mode(int mode) {
    // Only modes 70 through 72 are accepted.
    if (mode < 70 || mode > 72) return kInvalidValue;
    __atomic_store_n(&verbose_mode, mode, __ATOMIC_RELAXED);
    return kSuccess;
}

// Every kind of hint is recorded in the same single slot, so the latest hint replaces any earlier
// one.
ZRV_REF_EXPORT int zrv_sparse_set_mv_hint(sparse_matrix *a, int op, Descr descr, int expected_calls) {
    return hint(a, op, descr, expected_calls);
}
ZRV_REF_EXPORT int zrv_sparse_set_sv_hint(sparse_matrix *a, int op, Descr descr, int expected_calls) {
    return hint(a, op, descr, expected_calls);
}
ZRV_REF_EXPORT int zrv_sparse_set_dotmv_hint(sparse_matrix *a, int op, Descr descr, int expected_calls) {
    return hint(a, op, descr, expected_calls);
}
ZRV_REF_EXPORT int zrv_sparse_set_symgs_hint(sparse_matrix *a, int op, Descr descr, int expected_calls) {
    return hint(a, op, descr, expected_calls);
}
ZRV_REF_EXPORT int zrv_sparse_set_mm_hint(sparse_matrix *a, int op, Descr descr, int layout, int dense_columns,
                                          int expected_calls) {
    // Matrix-matrix hints also check the dense layout and column count; a null handle falls
    // through to hint, which reports kNotInitialized.
    if (a != nullptr && ((layout != kRowMajor && layout != kColumnMajor) || dense_columns < 0)) return kInvalidValue;
    return hint(a, op, descr, expected_calls);
}
ZRV_REF_EXPORT int zrv_sparse_set_sm_hint(sparse_matrix *a, int op, Descr descr, int layout, int dense_columns,
                                          int expected_calls) {
    if (a != nullptr && ((layout != kRowMajor && layout != kColumnMajor) || dense_columns < 0)) return kInvalidValue;
    return hint(a, op, descr, expected_calls);
}
