// ?DTTRFB, ?DTTRSB, ?DTSVB: tridiagonal systems without pivoting, factored from both ends at once
// (for diagonally dominant matrices, where no pivoting is needed).
//
// With k = n / 2 the factorization is A = L1 * U * L2: L1 is unit lower bidiagonal with its k
// multipliers in DL(1..k) (Gaussian elimination of the subdiagonal from the top, row by row), L2
// unit lower bidiagonal with its n - k - 1 multipliers in DL(k+1..n-1) (elimination of the
// subdiagonal from the bottom by column operations), and U upper bidiagonal with its diagonal in
// D and its superdiagonal, which neither elimination changes, in DU. The two eliminations touch
// disjoint pivots and meet at U(k+1,k+1), which both update.
//
// INFO = i > 0 reports the first exactly zero U(i,i). A zero pivot ends the elimination on its side
// (no division by zero is made), so the factors are complete only when the zero is U(k+1,k+1), the
// one diagonal element that is never a pivot; ?DTSVB then solves nothing.
#include "common.h"

namespace {
using namespace zrv_extras;

template <typename T>
int factor(int n, T *dl, T *d, const T *du) {
    const int k = n / 2;
    for (int i = 0; i < k && d[i] != T(0); ++i) {
        dl[i] /= d[i];
        d[i + 1] -= dl[i] * du[i];
    }
    for (int i = n - 2; i >= k && d[i + 1] != T(0); --i) {
        dl[i] /= d[i + 1];
        d[i] -= dl[i] * du[i];
    }
    for (int i = 0; i < n; ++i)
        if (d[i] == T(0)) return i + 1;
    return 0;
}

// One right-hand side: op(A) x = b with op(A) = A (conj = transpose = false), A^T or A^H.
template <typename T>
void solve(bool transpose, bool conj, int n, const T *dl, const T *d, const T *du, T *b) {
    const int k = n / 2;
    auto c = [conj](T x) { return conj ? conjugate(x) : x; };
    if (!transpose) {
        for (int i = 0; i < k; ++i) b[i + 1] -= dl[i] * b[i];
        b[n - 1] /= d[n - 1];
        for (int i = n - 2; i >= 0; --i) b[i] = (b[i] - du[i] * b[i + 1]) / d[i];
        for (int i = k; i < n - 1; ++i) b[i + 1] -= dl[i] * b[i];
    } else {
        // op(A) = op(L2) op(U) op(L1): L2 first, then U (lower bidiagonal), then L1.
        for (int i = n - 2; i >= k; --i) b[i] -= c(dl[i]) * b[i + 1];
        b[0] /= c(d[0]);
        for (int i = 1; i < n; ++i) b[i] = (b[i] - c(du[i - 1]) * b[i - 1]) / c(d[i]);
        for (int i = k - 1; i >= 0; --i) b[i] -= c(dl[i]) * b[i + 1];
    }
}

template <typename T>
void solve_all(bool transpose, bool conj, int n, int nrhs, const T *dl, const T *d, const T *du, T *b, int ldb) {
    if (n == 0) return;
    for (int j = 0; j < nrhs; ++j) solve(transpose, conj, n, dl, d, du, b + static_cast<ptrdiff_t>(j) * ldb);
}

int max1(int n) { return n > 1 ? n : 1; }

template <typename T>
void dttrfb(const char *name, const int *n, T *dl, T *d, const T *du, int *info) {
    if (*n < 0) {
        *info = -1;
        zrv_ref::report_illegal_argument(name, 1);
        return;
    }
    *info = factor(*n, dl, d, du);
}

template <typename T>
void dttrsb(const char *name, const char *trans, const int *n, const int *nrhs, const T *dl, const T *d, const T *du,
            T *b, const int *ldb, int *info) {
    const bool plain = same_letter(trans, 'N'), transpose = same_letter(trans, 'T'), conj = same_letter(trans, 'C');
    *info = !plain && !transpose && !conj ? -1 : *n < 0 ? -2 : *nrhs < 0 ? -3 : *ldb < max1(*n) ? -8 : 0;
    if (*info != 0) {
        zrv_ref::report_illegal_argument(name, -*info);
        return;
    }
    solve_all(!plain, conj, *n, *nrhs, dl, d, du, b, *ldb);
}

template <typename T>
void dtsvb(const char *name, const int *n, const int *nrhs, T *dl, T *d, T *du, T *b, const int *ldb, int *info) {
    *info = *n < 0 ? -1 : *nrhs < 0 ? -2 : *ldb < max1(*n) ? -7 : 0;
    if (*info != 0) {
        zrv_ref::report_illegal_argument(name, -*info);
        return;
    }
    *info = factor(*n, dl, d, du);
    if (*info == 0) solve_all(false, false, *n, *nrhs, dl, d, du, b, *ldb);
}
}  // namespace

#define ZRV_BOTH_ENDS(P, T)                                                                                       \
    ZRV_REF_EXPORT void P##DTTRFB(const int *n, T *dl, T *d, const T *du, int *info) {                            \
        dttrfb<T>(#P "DTTRFB", n, dl, d, du, info);                                                               \
    }                                                                                                             \
    ZRV_REF_EXPORT void P##DTTRSB(const char *trans, const int *n, const int *nrhs, const T *dl, const T *d,      \
                                  const T *du, T *b, const int *ldb, int *info, size_t) {                         \
        dttrsb<T>(#P "DTTRSB", trans, n, nrhs, dl, d, du, b, ldb, info);                                          \
    }                                                                                                             \
    ZRV_REF_EXPORT void P##DTSVB(const int *n, const int *nrhs, T *dl, T *d, T *du, T *b, const int *ldb,         \
                                 int *info) {                                                                     \
        dtsvb<T>(#P "DTSVB", n, nrhs, dl, d, du, b, ldb, info);                                                   \
    }

ZRV_BOTH_ENDS(S, float)
ZRV_BOTH_ENDS(D, double)
ZRV_BOTH_ENDS(C, c8)
ZRV_BOTH_ENDS(Z, c16)
