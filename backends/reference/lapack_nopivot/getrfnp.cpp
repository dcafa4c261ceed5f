// LU factorisation without pivoting and the inverse from it, Fortran forms:
//
//   ZRV_?GETRFNP(M, N, A, LDA, INFO)            A = L * U, L unit lower (M x min), U upper.
//   ZRV_?GETRFNPI(M, N, NFACT, A, LDA, INFO)    the incomplete form: the first NFACT columns and
//   ZRV_?GETF2NPI(M, N, NFACT, A, LDA, INFO)    rows are factored and the trailing block holds the
//       Schur complement A22 - L21 * U12. GETF2NPI is the unblocked (level-2) variant.
//   ZRV_?GETRINP(N, A, LDA, WORK, LWORK, INFO)  inv(A) from the factors of ZRV_?GETRFNP: inv(U) by
//       TRTRI, then X * L = inv(U) solved from the last block column to the first, as GETRI does
//       without its interchanges. LWORK >= max(1, N); N * 64 lets it work in blocks; LWORK = -1
//       returns that size in WORK(1).
//
// The factorisation is right-looking: a panel of 32 columns is factored with plain loops, then
// U12 = inv(L11) * A12 by TRSM and A22 -= L21 * U12 by GEMM (OpenBLAS). A zero pivot does not stop
// it: as GETF2 does, the column under it is left unscaled, INFO records the first such pivot and
// the remaining columns are still factored ("completed, but U is exactly singular").
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "wrapped.h"

namespace zrv_nopivot {
namespace {

constexpr int kPanel = 32;      // columns factored with plain loops between two GEMM updates
constexpr int kInverseNb = 64;  // block size of the inverse when the work space allows it

template <typename T>
T *at(T *a, int lda, int i, int j) {
    return a + i + static_cast<ptrdiff_t>(j) * lda;
}

// Columns [j, j + jb) of the M-row matrix, from row j down, updating the columns up to LAST.
template <typename T>
void factor_columns(int m, int j, int jb, int last, T *a, int lda, int *info) {
    using R = decltype(std::abs(T()));
    for (int k = j; k < j + jb; ++k) {
        T *column = at(a, lda, k, k);
        const T pivot = column[0];
        const int below = m - k - 1;
        if (pivot == T(0)) {
            if (*info == 0) *info = k + 1;
        } else if (std::abs(pivot) >= std::numeric_limits<R>::min()) {
            const T reciprocal = T(1) / pivot;
            for (int i = 1; i <= below; ++i) column[i] *= reciprocal;
        } else {  // 1/pivot would overflow
            for (int i = 1; i <= below; ++i) column[i] /= pivot;
        }
        for (int c = k + 1; c < last; ++c) {
            T *other = at(a, lda, k, c);
            const T factor = other[0];
            if (factor == T(0)) continue;
            for (int i = 1; i <= below; ++i) other[i] -= column[i] * factor;
        }
    }
}

}  // namespace

template <typename T>
void getrfnpi(int m, int n, int nfact, T *a, int lda, int *info, bool blocked) {
    *info = 0;
    if (!blocked || nfact <= kPanel) {  // one panel whose updates reach every trailing column
        factor_columns(m, 0, nfact, n, a, lda, info);
        return;
    }
    const char left = 'L', lower = 'L', plain = 'N', unit = 'U';
    const T one(1), minus_one(-1);
    for (int j = 0; j < nfact; j += kPanel) {
        const int jb = std::min(kPanel, nfact - j);
        factor_columns(m, j, jb, j + jb, a, lda, info);
        const int rest = n - j - jb, rows = m - j - jb;
        if (rest <= 0) continue;
        trsm<T>()(&left, &lower, &plain, &unit, &jb, &rest, &one, at(a, lda, j, j), &lda, at(a, lda, j, j + jb), &lda,
                  1, 1, 1, 1);
        if (rows > 0)
            gemm<T>()(&plain, &plain, &rows, &rest, &jb, &minus_one, at(a, lda, j + jb, j), &lda, at(a, lda, j, j + jb),
                      &lda, &one, at(a, lda, j + jb, j + jb), &lda, 1, 1);
    }
}

template <typename T>
void getrinp(int n, T *a, int lda, T *work, int lwork, int *info) {
    *info = 0;
    if (n == 0) return;
    const char upper = 'U', right = 'R', lower = 'L', plain = 'N', unit = 'U';
    trtri<T>()(&upper, &plain, &n, a, &lda, info, 1, 1);
    if (*info != 0) return;
    const int nb = std::max(1, std::min(kInverseNb, lwork / n));
    const T one(1), minus_one(-1);
    // The block columns from the last: save L's entries below the diagonal in WORK (N x jb) and
    // clear them, then A(:, j:j+jb) = (A(:, j:j+jb) - A(:, j+jb:) * L(j+jb:, j:j+jb)) * inv(L(j:j+jb, j:j+jb)).
    for (int j = ((n - 1) / nb) * nb; j >= 0; j -= nb) {
        const int jb = std::min(nb, n - j);
        for (int c = j; c < j + jb; ++c)
            for (int i = c + 1; i < n; ++i) {
                *at(work, n, i, c - j) = *at(a, lda, i, c);
                *at(a, lda, i, c) = T(0);
            }
        const int after = n - j - jb;
        if (after > 0)
            gemm<T>()(&plain, &plain, &n, &jb, &after, &minus_one, at(a, lda, 0, j + jb), &lda, work + j + jb, &n, &one,
                      at(a, lda, 0, j), &lda, 1, 1);
        trsm<T>()(&right, &lower, &plain, &unit, &n, &jb, &one, work + j, &n, at(a, lda, 0, j), &lda, 1, 1, 1, 1);
    }
}

static int getrinp_work_size(int n) { return std::max(1, n * kInverseNb); }

template <typename T>
void fortran_getrfnpi(const char *name, int m, int n, int nfact, T *a, int lda, int *info, bool blocked) {
    int bad = 0;
    if (m < 0)
        bad = 1;
    else if (n < 0)
        bad = 2;
    else if (nfact < 0 || nfact > std::min(m, n))
        bad = 3;
    else if (lda < std::max(1, m))
        bad = 5;
    if (bad != 0) {
        *info = -bad;
        zrv_ref::report_illegal_argument(name, bad);
        return;
    }
    getrfnpi(m, n, nfact, a, lda, info, blocked);
}

template <typename T>
void fortran_getrfnp(const char *name, int m, int n, T *a, int lda, int *info) {
    int bad = 0;
    if (m < 0)
        bad = 1;
    else if (n < 0)
        bad = 2;
    else if (lda < std::max(1, m))
        bad = 4;
    if (bad != 0) {
        *info = -bad;
        zrv_ref::report_illegal_argument(name, bad);
        return;
    }
    getrfnpi(m, n, std::min(m, n), a, lda, info, true);
}

template <typename T>
void fortran_getrinp(const char *name, int n, T *a, int lda, T *work, int lwork, int *info) {
    const bool query = lwork == -1;
    int bad = 0;
    if (n < 0)
        bad = 1;
    else if (lda < std::max(1, n))
        bad = 3;
    else if (lwork < std::max(1, n) && !query)
        bad = 5;
    if (bad != 0) {
        *info = -bad;
        zrv_ref::report_illegal_argument(name, bad);
        return;
    }
    if (query) {
        *info = 0;
        work[0] = T(static_cast<float>(getrinp_work_size(n)));
        return;
    }
    getrinp(n, a, lda, work, lwork, info);
}

#define ZRV_NOPIVOT_INSTANCES(T)                                                           \
    template void fortran_getrfnp<T>(const char *, int, int, T *, int, int *);             \
    template void fortran_getrfnpi<T>(const char *, int, int, int, T *, int, int *, bool); \
    template void fortran_getrinp<T>(const char *, int, T *, int, T *, int, int *);
ZRV_NOPIVOT_INSTANCES(float)
ZRV_NOPIVOT_INSTANCES(double)
ZRV_NOPIVOT_INSTANCES(c8)
ZRV_NOPIVOT_INSTANCES(c16)
}  // namespace zrv_nopivot

using namespace zrv_nopivot;

#define ZRV_NOPIVOT_FORTRAN(P, T)                                                                                    \
    ZRV_REF_EXPORT void ZRV_##P##GETRFNP(const int *m, const int *n, T *a, const int *lda, int *info) {              \
        fortran_getrfnp<T>("ZRV_" #P "GETRFNP", *m, *n, a, *lda, info);                                              \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##GETRFNPI(const int *m, const int *n, const int *nfact, T *a, const int *lda,        \
                                          int *info) {                                                               \
        fortran_getrfnpi<T>("ZRV_" #P "GETRFNPI", *m, *n, *nfact, a, *lda, info, true);                              \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##GETF2NPI(const int *m, const int *n, const int *nfact, T *a, const int *lda,        \
                                          int *info) {                                                               \
        fortran_getrfnpi<T>("ZRV_" #P "GETF2NPI", *m, *n, *nfact, a, *lda, info, false);                             \
    }                                                                                                                \
    ZRV_REF_EXPORT void ZRV_##P##GETRINP(const int *n, T *a, const int *lda, T *work, const int *lwork, int *info) { \
        fortran_getrinp<T>("ZRV_" #P "GETRINP", *n, a, *lda, work, *lwork, info);                                    \
    }

ZRV_NOPIVOT_FORTRAN(S, float)
ZRV_NOPIVOT_FORTRAN(D, double)
ZRV_NOPIVOT_FORTRAN(C, c8)
ZRV_NOPIVOT_FORTRAN(Z, c16)
