// What the legacy sparse BLAS units share: the element types, the character codes, the matrix
// descriptor (matdescra), one walker over the stored elements of every format, and small
// owned buffers.
//
// Every operation sees a sparse matrix as the stream of its stored elements (row, column,
// value) with zero-based positions, whatever the format and index base: the walker below is
// the only place that knows the layouts, and the products, solves and conversions are written
// once against it.
#pragma once

#include <cstddef>
#include <new>

#include "../core.h"

namespace zrv_legacy {

using c8 = __complex__ float;
using c16 = __complex__ double;

template <typename T>
inline T conj(T v) {
    return v;
}
inline c8 conj(c8 v) { return ~v; }  // GCC's ~ on a complex value conjugates it
inline c16 conj(c16 v) { return ~v; }

inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// op(A): the matrix, its transpose or its conjugate transpose (the transpose for real data).
enum Op { kNoTrans, kTrans, kConjTrans };
inline bool parse_op(const char *code, Op *op) {
    if (code == nullptr) return false;
    switch (upper(*code)) {
    case 'N': *op = kNoTrans; return true;
    case 'T': *op = kTrans; return true;
    case 'C': *op = kConjTrans; return true;
    default: return false;
    }
}
inline bool parse_uplo(const char *code, bool *lower) {
    if (code == nullptr || (upper(*code) != 'L' && upper(*code) != 'U')) return false;
    *lower = upper(*code) == 'L';
    return true;
}
inline bool parse_diag(const char *code, bool *unit) {
    if (code == nullptr || (upper(*code) != 'N' && upper(*code) != 'U')) return false;
    *unit = upper(*code) == 'U';
    return true;
}

// The matrix descriptor: type G (general), S (symmetric), H (Hermitian), T (triangular),
// A (anti-symmetric) or D (diagonal); the triangle L/U that S, H, T and A read; unit
// diagonal for S, H, T and D; index base F (one-based) or C (zero-based).
struct Descr {
    char type = 'G';
    bool lower = true;
    bool unit = false;
    int base = 1;
};

// Reads matdescra's first four characters; only those the type uses are checked, except
// the triangle when the storage itself needs it (skyline).
inline bool parse_descr(const char *md, bool need_fill, Descr *d) {
    if (md == nullptr) return false;
    d->type = upper(md[0]);
    switch (d->type) {
    case 'G':
    case 'S':
    case 'H':
    case 'T':
    case 'A':
    case 'D': break;
    default: return false;
    }
    const bool fill = d->type == 'S' || d->type == 'H' || d->type == 'T' || d->type == 'A';
    if ((fill || need_fill) && !parse_uplo(md + 1, &d->lower)) return false;
    const bool diag = d->type == 'S' || d->type == 'H' || d->type == 'T' || d->type == 'D';
    d->unit = false;
    if (diag && !parse_diag(md + 2, &d->unit)) return false;
    switch (upper(md[3])) {
    case 'F': d->base = 1; return true;
    case 'C': d->base = 0; return true;
    default: return false;
    }
}

enum Format { kCSR, kCSC, kCOO, kDIA, kSKY, kBSR };

// The arrays of one stored matrix. The routine fills the arrays and scalar addresses; the
// operation then sets the shape (rows x cols elements), the base, the skyline direction and
// the order inside BSR blocks (column-major for one-based, row-major for zero-based arrays).
template <typename T>
struct Sparse {
    Format format = kCSR;
    const T *val = nullptr;
    const int *indx = nullptr, *pntrb = nullptr, *pntre = nullptr;             // CSR (rows), CSC (columns), BSR
    const int *rowind = nullptr, *colind = nullptr, *nnz_arg = nullptr;        // COO
    const int *lval_arg = nullptr, *distance = nullptr, *ndiag_arg = nullptr;  // DIA
    const int *pntr = nullptr;                                                 // SKY
    int nnz = 0, lval = 0, ndiag = 0, lb = 1;
    int rows = 0, cols = 0, base = 1;
    bool sky_lower = true, block_rows = false;
};

template <typename T>
Sparse<T> csr_arrays(const T *val, const int *indx, const int *pntrb, const int *pntre, Format f = kCSR) {
    Sparse<T> a;
    a.format = f;
    a.val = val, a.indx = indx, a.pntrb = pntrb, a.pntre = pntre;
    return a;
}
template <typename T>
Sparse<T> coo_arrays(const T *val, const int *rowind, const int *colind, const int *nnz) {
    Sparse<T> a;
    a.format = kCOO;
    a.val = val, a.rowind = rowind, a.colind = colind, a.nnz_arg = nnz;
    return a;
}
template <typename T>
Sparse<T> dia_arrays(const T *val, const int *lval, const int *distance, const int *ndiag) {
    Sparse<T> a;
    a.format = kDIA;
    a.val = val, a.lval_arg = lval, a.distance = distance, a.ndiag_arg = ndiag;
    return a;
}
template <typename T>
Sparse<T> sky_arrays(const T *val, const int *pntr) {
    Sparse<T> a;
    a.format = kSKY;
    a.val = val, a.pntr = pntr;
    return a;
}

// Reads the size scalars of COO and DIA. Returns the offset (from the value array) of the
// argument at fault, or 0.
template <typename T>
int read_sizes(Sparse<T> &a) {
    if (a.format == kCOO) {
        if (a.nnz_arg == nullptr || *a.nnz_arg < 0) return 3;
        a.nnz = *a.nnz_arg;
    } else if (a.format == kDIA) {
        if (a.lval_arg == nullptr || *a.lval_arg < (a.rows > 1 ? a.rows : 1)) return 1;
        if (a.ndiag_arg == nullptr || *a.ndiag_arg < 0) return 3;
        a.lval = *a.lval_arg, a.ndiag = *a.ndiag_arg;
    }
    return 0;
}

// Whether every stored position lies inside the matrix and the pointers advance (the sizes
// read). Nothing is read past what the pointers promise.
template <typename T>
bool well_formed(const Sparse<T> &a) {
    const int b = a.base;
    auto pointers = [&](int count, int inner) {
        if (count == 0) return true;
        if (a.pntrb == nullptr || a.pntre == nullptr || a.indx == nullptr || a.val == nullptr) return false;
        for (int i = 0; i < count; ++i) {
            const int first = a.pntrb[i] - b, end = a.pntre[i] - b;
            if (first < 0 || end < first) return false;
            for (int p = first; p < end; ++p)
                if (a.indx[p] - b < 0 || a.indx[p] - b >= inner) return false;
        }
        return true;
    };
    switch (a.format) {
    case kCSR: return pointers(a.rows, a.cols);
    case kCSC: return pointers(a.cols, a.rows);
    case kBSR: return pointers(a.rows / a.lb, a.cols / a.lb);
    case kCOO:
        if (a.nnz == 0) return true;
        if (a.rowind == nullptr || a.colind == nullptr || a.val == nullptr) return false;
        for (int p = 0; p < a.nnz; ++p)
            if (a.rowind[p] - b < 0 || a.rowind[p] - b >= a.rows || a.colind[p] - b < 0 || a.colind[p] - b >= a.cols)
                return false;
        return true;
    case kDIA: return a.ndiag == 0 || a.rows == 0 || (a.distance != nullptr && a.val != nullptr);
    case kSKY: {
        const int lines = a.sky_lower ? a.rows : a.cols;
        if (lines == 0) return true;
        if (a.pntr == nullptr || a.val == nullptr || a.pntr[0] - b < 0) return false;
        for (int i = 0; i < lines; ++i) {
            const int length = a.pntr[i + 1] - a.pntr[i];
            if (length < 0 || length > i + 1) return false;
        }
        return true;
    }
    }
    return false;
}

// Calls f(row, column, value) for every stored element, positions from 0. DIA elements that
// fall outside the matrix (the padding of short diagonals) are skipped; skyline rows (lower)
// or columns (upper) end at the diagonal; every element of a BSR block is visited.
template <typename T, typename F>
void for_each(const Sparse<T> &a, F &&f) {
    const int b = a.base;
    switch (a.format) {
    case kCSR:
        for (int i = 0; i < a.rows; ++i)
            for (int p = a.pntrb[i] - b; p < a.pntre[i] - b; ++p) f(i, a.indx[p] - b, a.val[p]);
        break;
    case kCSC:
        for (int j = 0; j < a.cols; ++j)
            for (int p = a.pntrb[j] - b; p < a.pntre[j] - b; ++p) f(a.indx[p] - b, j, a.val[p]);
        break;
    case kCOO:
        for (int p = 0; p < a.nnz; ++p) f(a.rowind[p] - b, a.colind[p] - b, a.val[p]);
        break;
    case kDIA:
        for (int d = 0; d < a.ndiag; ++d) {
            const int dist = a.distance[d];
            const int first = dist < 0 ? -dist : 0;
            const int end = a.cols - dist < a.rows ? a.cols - dist : a.rows;
            const T *column = a.val + static_cast<ptrdiff_t>(d) * a.lval;
            for (int i = first; i < end; ++i) f(i, i + dist, column[i]);
        }
        break;
    case kSKY: {
        const int lines = a.sky_lower ? a.rows : a.cols;
        for (int i = 0; i < lines; ++i) {
            const int start = a.pntr[i] - b, length = a.pntr[i + 1] - a.pntr[i];
            for (int t = 0; t < length; ++t) {
                const int other = i - length + 1 + t;
                if (a.sky_lower)
                    f(i, other, a.val[start + t]);
                else
                    f(other, i, a.val[start + t]);
            }
        }
        break;
    }
    case kBSR: {
        const int lb = a.lb, size = lb * lb;
        for (int bi = 0; bi < a.rows / lb; ++bi)
            for (int p = a.pntrb[bi] - b; p < a.pntre[bi] - b; ++p) {
                const T *block = a.val + static_cast<ptrdiff_t>(p) * size;
                const int bj = a.indx[p] - b;
                for (int r = 0; r < lb; ++r)
                    for (int c = 0; c < lb; ++c)
                        f(bi * lb + r, bj * lb + c, a.block_rows ? block[r * lb + c] : block[c * lb + r]);
            }
        break;
    }
    }
}

// A dense matrix by its strides: column-major (rs 1, cs ld) for one-based arrays, row-major
// (rs ld, cs 1) for zero-based ones; a vector is one column.
template <typename T>
struct Dense {
    T *p;
    ptrdiff_t rs, cs;
    T &at(int r, int c) const { return p[r * rs + c * cs]; }
};

// An owned array from new(std::nothrow); empty() after a failed allocation.
template <typename T>
class Buffer {
public:
    explicit Buffer(size_t n) : data_(new (std::nothrow) T[n > 0 ? n : 1]) {}
    ~Buffer() { delete[] data_; }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    bool empty() const { return data_ == nullptr; }
    T *get() const { return data_; }
    T &operator[](size_t i) const { return data_[i]; }

private:
    T *data_;
};

// Sorts the pairs (key[i], value[i]), i < n, by key (shell sort: in place, no allocation).
template <typename T>
void sort_pairs(int *key, T *value, int n) {
    for (int gap = n / 2; gap > 0; gap = gap == 2 ? 1 : gap * 5 / 11)
        for (int i = gap; i < n; ++i) {
            const int k = key[i];
            T v = value != nullptr ? value[i] : T();
            int j = i;
            for (; j >= gap && key[j - gap] > k; j -= gap) {
                key[j] = key[j - gap];
                if (value != nullptr) value[j] = value[j - gap];
            }
            key[j] = k;
            if (value != nullptr) value[j] = v;
        }
}

// Reports an illegal argument of routine NAME (its back-end name) at POSITION through xerbla_.
inline void report(const char *name, int position) { zrv_ref::report_illegal_argument(name, position); }

}  // namespace zrv_legacy
