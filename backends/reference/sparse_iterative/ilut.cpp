// ILUT: the incomplete LU factorisation with threshold and fill limit (DCSRILUT), row by row
// (IKJ order) on a dense work row. An entry is dropped when smaller than tol times the L2 norm of
// its row of A; of the rest, each row keeps the maxfil largest of its lower side and of its upper
// side, and always its diagonal. The result is one-based CSR with sorted columns: the strictly
// lower triangle of the unit lower factor, then the upper factor with its diagonal.
#include <algorithm>
#include <cmath>
#include <new>

#include "rci.h"

namespace zrv_ref {
namespace iterative {
namespace {

struct Work {
    double *row = nullptr;   // dense values of the current row
    int *slot = nullptr;     // per column: its place in `columns`, or -1
    int *columns = nullptr;  // columns present in the current row
    int *diagonal = nullptr;
    int *upper = nullptr;           // kept upper columns of the current row
    unsigned char *done = nullptr;  // lower columns already eliminated
    bool allocate(int n) {
        row = new (std::nothrow) double[n];
        slot = new (std::nothrow) int[4 * static_cast<size_t>(n)];
        done = new (std::nothrow) unsigned char[n];
        if (row == nullptr || slot == nullptr || done == nullptr) return false;
        columns = slot + n;
        diagonal = columns + n;
        upper = diagonal + n;
        for (int i = 0; i < n; ++i) slot[i] = -1, done[i] = 0;
        return true;
    }
    ~Work() {
        delete[] row;
        delete[] slot;
        delete[] done;
    }
};

void message(const int *ipar, bool error, int first, int count) {
    if (ipar[error ? kErrorMessages : kWarningMessages] != 0) report(error ? kIlutError : kIlutWarning, first, count);
}

// Keeps the LIMIT largest magnitudes among COLS[0..count) of ROW; returns the new count, sorted by column.
int keep_largest(int *cols, int count, int limit, const double *row) {
    if (count > limit) {
        std::nth_element(cols, cols + limit, cols + count,
                         [row](int a, int b) { return std::fabs(row[a]) > std::fabs(row[b]); });
        count = limit;
    }
    std::sort(cols, cols + count);
    return count;
}

int factorise(int n, const double *a, const int *ia, const int *ja, double *bilut, int *ibilut, int *jbilut, double tol,
              int maxfil, const int *ipar, const double *dpar) {
    Work w;
    if (!w.allocate(n)) {
        message(ipar, true, 716, 2);
        return -104;
    }
    const bool replace = ipar[30] != 0;
    int out = 0;  // zero-based write position
    ibilut[0] = 1;
    for (int i = 0; i < n; ++i) {
        int count = 0;
        double norm = 0.0;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            const int col = ja[p] - 1;
            if (w.slot[col] < 0) {
                w.slot[col] = count;
                w.columns[count++] = col;
                w.row[col] = 0.0;
            }
            w.row[col] += a[p];
            norm += a[p] * a[p];
        }
        norm = std::sqrt(norm);
        const double drop = tol * norm;
        // Eliminate the lower columns in increasing order, fill included.
        for (;;) {
            int k = n;
            for (int c = 0; c < count; ++c) {
                const int col = w.columns[c];
                if (col < i && !w.done[col] && col < k) k = col;
            }
            if (k == n) break;
            w.done[k] = 1;
            const double factor = w.row[k] / bilut[w.diagonal[k]];
            w.row[k] = factor;
            if (std::fabs(factor) < drop || factor == 0.0) continue;
            for (int q = w.diagonal[k] + 1; q < ibilut[k + 1] - 1; ++q) {
                const int col = jbilut[q] - 1;
                if (w.slot[col] < 0) {
                    w.slot[col] = count;
                    w.columns[count++] = col;
                    w.row[col] = 0.0;
                }
                w.row[col] -= factor * bilut[q];
            }
        }
        // Keep the diagonal, and the entries above the drop limit split into lower and upper.
        int lower = 0, upper = 0;
        double pivot = 0.0;
        for (int c = 0; c < count; ++c) {
            const int col = w.columns[c];
            w.slot[col] = -1;
            w.done[col] = 0;
            if (col == i) {
                pivot = w.row[col];
            } else if (std::fabs(w.row[col]) >= drop && w.row[col] != 0.0) {
                if (col < i)
                    w.columns[lower++] = col;  // lower <= c: overwrites only columns already read
                else
                    w.upper[upper++] = col;
            }
        }
        lower = keep_largest(w.columns, lower, maxfil, w.row);
        upper = keep_largest(w.upper, upper, maxfil, w.row);
        if (std::fabs(pivot) <= drop) {
            if (!replace) {
                message(ipar, true, 709, 5);
                return -102;
            }
            pivot = (pivot < 0.0 ? -1.0 : 1.0) * dpar[30] * norm;
            if (pivot == 0.0) {
                message(ipar, true, 709, 5);
                return -102;
            }
        }
        for (int c = 0; c < lower; ++c) {
            bilut[out] = w.row[w.columns[c]];
            jbilut[out++] = w.columns[c] + 1;
        }
        w.diagonal[i] = out;
        bilut[out] = pivot;
        jbilut[out++] = i + 1;
        for (int c = 0; c < upper; ++c) {
            bilut[out] = w.row[w.upper[c]];
            jbilut[out++] = w.upper[c] + 1;
        }
        ibilut[i + 1] = out + 1;
    }
    return 0;
}

}  // namespace
}  // namespace iterative
}  // namespace zrv_ref

using namespace zrv_ref::iterative;

ZRV_REF_EXPORT void DCSRILUT(const int *n, const double *a, const int *ia, const int *ja, double *bilut, int *ibilut,
                             int *jbilut, const double *tol, const int *maxfil, const int *ipar, const double *dpar,
                             int *ierr) {
    if (ierr == nullptr) return;
    if (n == nullptr || ipar == nullptr || dpar == nullptr) {
        *ierr = -106;
        return;
    }
    if (*n <= 0) {
        message(ipar, true, 720, 2);
        *ierr = -106;
        return;
    }
    if (maxfil == nullptr || *maxfil < 0) {
        message(ipar, true, 718, 2);
        *ierr = -105;
        return;
    }
    if (a == nullptr || ia == nullptr || ja == nullptr || bilut == nullptr || ibilut == nullptr || jbilut == nullptr ||
        tol == nullptr) {
        message(ipar, true, 706, 3);
        *ierr = -101;
        return;
    }
    const int size = *n;
    // Row pointers: one-based, increasing; then every row non-empty; then columns in range.
    if (ia[0] != 1) {
        message(ipar, true, 714, 2);
        *ierr = -103;
        return;
    }
    for (int i = 0; i < size; ++i) {
        if (ia[i + 1] < ia[i]) {
            message(ipar, true, 714, 2);
            *ierr = -103;
            return;
        }
    }
    for (int i = 0; i < size; ++i) {
        if (ia[i + 1] == ia[i]) {
            message(ipar, true, 706, 3);
            *ierr = -101;
            return;
        }
    }
    for (int p = 0; p < ia[size] - 1; ++p) {
        if (ja[p] < 1 || ja[p] > size) {
            message(ipar, true, 722, 2);
            *ierr = -107;
            return;
        }
    }
    // Questionable parameters: corrected and reported when warnings are on (IPAR(7)), refused
    // (the warning's code, nothing computed) when they are off.
    const bool warnings = ipar[kWarningMessages] != 0;
    int warning = 0;
    int fill = *maxfil;
    double threshold = *tol;
    if (fill >= size) {
        if (!warnings) {
            *ierr = 101;
            return;
        }
        message(ipar, false, 724, 3);
        fill = size - 1;
        warning = 101;
    }
    if (threshold < 0.0) {
        if (!warnings) {
            *ierr = 102;
            return;
        }
        message(ipar, false, 727, 2);
        threshold = -threshold;
        warning = 102;
    }
    if (threshold > std::fabs(dpar[30])) {
        message(ipar, false, 729, 3);
        warning = 103;
    }
    if (dpar[30] == 0.0) {
        message(ipar, false, 732, 3);
        warning = 104;
    }
    const int result = factorise(size, a, ia, ja, bilut, ibilut, jbilut, threshold, fill, ipar, dpar);
    *ierr = result != 0 ? result : warning;
}
