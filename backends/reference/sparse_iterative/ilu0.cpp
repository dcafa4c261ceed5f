// ILU0: the incomplete LU factorisation on the pattern of A (DCSRILU0). bilu0 shares A's one-based
// CSR pattern and holds the strictly lower triangle of the unit lower factor and the upper factor with
// its diagonal. IPAR(31) /= 0 replaces a computed diagonal smaller than |DPAR(31)| by DPAR(32).
#include <cmath>
#include <new>

#include "csr_input.h"

namespace zrv_ref {
namespace iterative {

// All row pointers are checked before any column is read, so ja is read only within the bounds
// given by ia. A repeated column fails the strict ordering test.
CsrFault check_csr(int n, const int *ia, const int *ja, int *diagonal) {
    if (ia[0] != 1) return kCsrRows;
    for (int i = 0; i < n; ++i)
        if (ia[i + 1] < ia[i]) return kCsrRows;
    for (int i = 0; i < n; ++i) {
        if (diagonal != nullptr) diagonal[i] = -1;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            const int column = ja[p];
            if (column < 1 || column > n) return kCsrColumnRange;
            if (p > ia[i] - 1 && column <= ja[p - 1]) return kCsrColumnOrder;
            // The diagonal's position is zero-based into a/ja; a row without one keeps -1.
            if (column == i + 1 && diagonal != nullptr) diagonal[i] = p;
        }
    }
    return kCsrFine;
}

namespace {

int fail(const int *ipar, int code, int first) {
    if (ipar[kErrorMessages] != 0) report(kIlu0Error, first, 2);
    return code;
}

}  // namespace

}  // namespace iterative
}  // namespace zrv_ref

using namespace zrv_ref::iterative;

ZRV_REF_EXPORT void DCSRILU0(const int *n, const double *a, const int *ia, const int *ja, double *bilu0,
                             const int *ipar, const double *dpar, int *ierr) {
    if (ierr == nullptr) return;
    if (ipar == nullptr || dpar == nullptr || n == nullptr) {
        *ierr = -105;
        return;
    }
    if (*n <= 0) {
        *ierr = fail(ipar, -105, 702);
        return;
    }
    if (a == nullptr || ia == nullptr || ja == nullptr || bilu0 == nullptr) {
        *ierr = fail(ipar, -106, 704);
        return;
    }
    const int size = *n;
    // One allocation holds both n-length arrays: the diagonal positions, then `where`.
    int *diagonal = new (std::nothrow) int[2 * static_cast<size_t>(size)];
    if (diagonal == nullptr) {
        *ierr = fail(ipar, -104, 700);
        return;
    }
    int *where = diagonal + size;  // position of each column in the current row, or -1
    if (check_csr(size, ia, ja, diagonal) != kCsrFine) {
        delete[] diagonal;
        *ierr = fail(ipar, -106, 704);
        return;
    }
    // Every row must hold its diagonal, otherwise the factorisation has no pivot and stops with
    // -101.
    for (int i = 0; i < size; ++i) {
        if (diagonal[i] < 0) {
            delete[] diagonal;
            *ierr = fail(ipar, -101, 694);
            return;
        }
        where[i] = -1;
    }
    const int entries = ia[size] - 1;
    // A is copied first and then factorised in place in bilu0.
    for (int p = 0; p < entries; ++p) bilu0[p] = a[p];
    const bool replace = ipar[30] != 0;
    const double limit = std::fabs(dpar[30]), replacement = dpar[31];
    // Row i is scattered into `where`. For each lower entry (column k < i, in increasing order
    // because columns are sorted), the multiplier a_ik / u_kk is stored, and factor times row k of
    // U is subtracted only where row i already has an entry, so no fill is created.
    for (int i = 0; i < size; ++i) {
        const int first = ia[i] - 1, last = ia[i + 1] - 1;
        for (int p = first; p < last; ++p) where[ja[p] - 1] = p;
        for (int p = first; p < diagonal[i]; ++p) {
            const int k = ja[p] - 1;
            // Row k < i is already final, so its pivot bilu0[diagonal[k]] is the finished U
            // diagonal.
            const double factor = bilu0[p] / bilu0[diagonal[k]];
            bilu0[p] = factor;
            for (int q = diagonal[k] + 1; q < ia[k + 1] - 1; ++q) {
                const int target = where[ja[q] - 1];
                if (target >= 0) bilu0[target] -= factor * bilu0[q];
            }
        }
        // `where` is reset so that the next row does not see row i's positions.
        for (int p = first; p < last; ++p) where[ja[p] - 1] = -1;
        double &pivot = bilu0[diagonal[i]];
        // With replacement on, a pivot smaller than |DPAR(31)| becomes DPAR(32), and it fails only
        // if it is still zero. With replacement off, a zero pivot gives -102 and a small one gives
        // -103.
        if (replace) {
            if (limit != 0.0 && std::fabs(pivot) < limit) pivot = replacement;
            if (pivot == 0.0) {
                delete[] diagonal;
                *ierr = fail(ipar, -102, 696);
                return;
            }
        } else if (pivot == 0.0) {
            delete[] diagonal;
            *ierr = fail(ipar, -102, 696);
            return;
        } else if (std::fabs(pivot) < limit) {
            delete[] diagonal;
            *ierr = fail(ipar, -103, 698);
            return;
        }
    }
    delete[] diagonal;
    *ierr = 0;
}
