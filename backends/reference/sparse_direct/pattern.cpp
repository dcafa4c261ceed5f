/*
 * Turns the caller's CSR into the factorisations' compressed-column form in three steps that must
 * run in order. read_csr checks the indices, makes them zero-based and marks ignored
 * lower-triangle entries with -1. Pattern::build then lays out the columns, gives every column a
 * diagonal slot, merges repeated rows and records map and mirror for each input entry. gather is
 * called for each new set of values and follows map and mirror, so it needs no search.
 */
#include "pattern.h"

#include <climits>
#include <cstdlib>

namespace zrv_sd {

template <typename I>
int read_csr(int n, const I *ia, const I *ja, const CsrLayout &layout, Csr &out) {
    if (n <= 0 || ia == nullptr) return -1;
    if (ia[0] != layout.base) return -1;
    for (int i = 0; i < n; ++i)
        if (ia[i + 1] < ia[i]) return -1;
    // Capped at INT_MAX / 2 because build may place each off-diagonal entry twice when expanding,
    // and slot numbers stay int.
    const long long nnz = static_cast<long long>(ia[n]) - layout.base;
    if (nnz < 0 || nnz > INT_MAX / 2) return -1;
    if (nnz > 0 && ja == nullptr) return -1;
    out.n = n;
    if (!out.rowptr.allocate(static_cast<size_t>(n) + 1) || !out.col.allocate(static_cast<size_t>(nnz))) return -2;
    for (int i = 0; i <= n; ++i) out.rowptr[i] = static_cast<int>(ia[i] - layout.base);
    for (int i = 0; i < n; ++i) {
        long long previous = -1;
        for (int k = out.rowptr[i]; k < out.rowptr[i + 1]; ++k) {
            const long long j = static_cast<long long>(ja[k]) - layout.base;
            if (j < 0 || j >= n) return -1;
            // The check needs strictly increasing columns; previous starts at -1, so any first
            // column passes.
            if (layout.check && (j <= previous || (layout.upper_only && j < i))) return -1;
            previous = j;
            // Without the checker, a lower-triangle entry of a symmetric type is kept as column
            // -1, so build and gather skip it.
            out.col[k] = layout.upper_only && j < i ? -1 : static_cast<int>(j);
        }
    }
    return 0;
}

template int read_csr<int>(int, const int *, const int *, const CsrLayout &, Csr &);
template int read_csr<long long>(int, const long long *, const long long *, const CsrLayout &, Csr &);

namespace {

struct Slot {
    int row, slot;
};

// Ties on row fall back to slot order. This gives a fixed order even though qsort is not stable.
int by_row(const void *a, const void *b) {
    const Slot &x = *static_cast<const Slot *>(a), &y = *static_cast<const Slot *>(b);
    return x.row != y.row ? (x.row < y.row ? -1 : 1) : (x.slot < y.slot ? -1 : x.slot > y.slot);
}

}  // namespace

int Pattern::build(const Csr &csr, bool expand, bool upper_triangle, bool hermitian_mirror) {
    n = csr.n;
    input_nnz = csr.nnz();
    upper = upper_triangle;
    hermitian = hermitian_mirror;
    const size_t in = static_cast<size_t>(input_nnz);
    if (!colptr.allocate(static_cast<size_t>(n) + 1) || !map.allocate(in) || !mirror.allocate(in)) return -2;
    // Count the entries of each column: entry (i, j) of row i goes to column j; an expanded
    // off-diagonal one also to column i.
    // Every diagonal entry gets a slot, given or not: pivot perturbation adds to it.
    Array<int> count;
    if (!count.allocate(static_cast<size_t>(n) + 1)) return -2;
    // Counts are shifted one place so the prefix sum below gives the column starts. The 1 reserves
    // the diagonal slot.
    for (int j = 0; j < n; ++j) count[j + 1] = 1;
    for (int i = 0; i < n; ++i)
        for (int k = csr.rowptr[i]; k < csr.rowptr[i + 1]; ++k) {
            const int j = csr.col[k];
            if (j < 0) continue;
            ++count[j + 1];
            if (expand && j != i) ++count[i + 1];
        }
    // For example, n = 2 with counts {0, 2, 3} gives column 0 slots 0..1 and column 1 slots 2..4.
    for (int j = 0; j < n; ++j) count[j + 1] += count[j];
    const int slots = count[n];
    Array<Slot> entries;
    if (!entries.allocate(static_cast<size_t>(slots))) return -2;
    // Each column's diagonal takes its first slot; afterwards count[j] is the next free slot of
    // column j.
    for (int j = 0; j < n; ++j) {
        entries[count[j]] = {j, count[j]};
        ++count[j];
    }
    for (int i = 0; i < n; ++i)
        for (int k = csr.rowptr[i]; k < csr.rowptr[i + 1]; ++k) {
            const int j = csr.col[k];
            map[k] = mirror[k] = -1;
            if (j < 0) continue;
            // Entry (i, j) goes to column j as row i. Its mirror (j, i) goes to column i as row j.
            map[k] = count[j]++;
            entries[map[k]] = {i, map[k]};
            if (expand && j != i) {
                mirror[k] = count[i]++;
                entries[mirror[k]] = {j, mirror[k]};
            }
        }
    // Sort each column by row (already sorted when the caller's rows were) and merge repeated
    // entries into one slot: the factorisations want strictly increasing rows.
    Array<int> renumber;
    if (!renumber.allocate(static_cast<size_t>(slots)) || !rowind.allocate(static_cast<size_t>(slots))) return -2;
    int kept = 0, begin = 0;
    for (int j = 0; j < n; ++j) {
        // After the fill, count[j] is the end of column j, which is also where column j + 1
        // begins.
        const int end = count[j];
        bool sorted = true;
        for (int p = begin + 1; p < end; ++p)
            if (entries[p].row <= entries[p - 1].row) sorted = false;
        if (!sorted) std::qsort(entries.data() + begin, static_cast<size_t>(end - begin), sizeof(Slot), by_row);
        colptr[j] = kept;
        for (int p = begin; p < end; ++p) {
            // Repeated rows share one index. For example, rows {0, 2, 2, 5} give rowind {0, 2, 5},
            // and their slots become 0, 1, 1, 2.
            if (p == begin || entries[p].row != entries[p - 1].row) rowind[kept++] = entries[p].row;
            renumber[entries[p].slot] = kept - 1;
        }
        begin = end;
    }
    colptr[n] = kept;
    // map and mirror are rewritten from the pre-merge slots to the merged indices.
    for (size_t k = 0; k < in; ++k) {
        if (map[k] >= 0) map[k] = renumber[map[k]];
        if (mirror[k] >= 0) mirror[k] = renumber[mirror[k]];
    }
    return 0;
}

namespace {

template <typename T>
void gather_as(const T *a, bool complex, const Pattern &p, double *out) {
    const int width = complex ? 2 : 1;
    for (int k = 0; k < p.input_nnz; ++k) {
        for (int component = 0; component < width; ++component) {
            const double v = static_cast<double>(a[static_cast<size_t>(k) * width + component]);
            // Adds rather than assigns, so merged duplicates sum; this needs out to be zeroed
            // first, which gather does.
            if (p.map[k] >= 0) out[static_cast<size_t>(p.map[k]) * width + component] += v;
            if (p.mirror[k] >= 0)
                out[static_cast<size_t>(p.mirror[k]) * width + component] += (component == 1 && p.hermitian) ? -v : v;
        }
    }
}

}  // namespace

void Pattern::gather(const void *values, bool single, bool complex, double *out) const {
    const size_t count = static_cast<size_t>(nnz()) * (complex ? 2 : 1);
    for (size_t k = 0; k < count; ++k) out[k] = 0;
    if (single)
        gather_as(static_cast<const float *>(values), complex, *this, out);
    else
        gather_as(static_cast<const double *>(values), complex, *this, out);
}

}  // namespace zrv_sd
