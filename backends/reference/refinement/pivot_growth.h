// Reciprocal pivot growth factors: for each factored column, the largest magnitude of A's column
// over the largest of the factor's, their smallest ratio (1 when no column counts). A factor
// column of zeros (a zero column of A, or an underflow) is no growth and is skipped. Complex
// entries are measured by |re| + |im|.
#pragma once

#include "system.h"

namespace zrv_refine {

template <typename R>
void keep_smaller_ratio(R amax, R umax, R &rpvgrw) {
    if (umax != 0 && amax / umax < rpvgrw) rpvgrw = amax / umax;
}

// LU of a general matrix: U is the upper triangle of AF.
template <typename T>
Real<T> ge_pivot_growth(int n, int ncols, const T *a, int lda, const T *af, int ldaf) {
    Real<T> rpvgrw = 1;
    for (int j = 0; j < ncols; ++j) {
        Real<T> amax = 0, umax = 0;
        for (int i = 0; i < n; ++i) amax = std::fmax(amax, abs1(a[i + static_cast<ptrdiff_t>(j) * lda]));
        for (int i = 0; i <= j && i < n; ++i) umax = std::fmax(umax, abs1(af[i + static_cast<ptrdiff_t>(j) * ldaf]));
        keep_smaller_ratio(amax, umax, rpvgrw);
    }
    return rpvgrw;
}

// Band LU: A's column j in rows KU + i - j of AB, U's (KL + KU superdiagonals) in rows
// KL + KU + i - j of AFB.
template <typename T>
Real<T> gb_pivot_growth(int n, int kl, int ku, int ncols, const T *ab, int ldab, const T *afb, int ldafb) {
    Real<T> rpvgrw = 1;
    for (int j = 0; j < ncols; ++j) {
        Real<T> amax = 0, umax = 0;
        const int top = j - ku > 0 ? j - ku : 0, bottom = j + kl < n - 1 ? j + kl : n - 1;
        for (int i = top; i <= bottom; ++i) amax = std::fmax(amax, abs1(ab[ku + i - j + static_cast<ptrdiff_t>(j) * ldab]));
        const int utop = j - kl - ku > 0 ? j - kl - ku : 0;
        for (int i = utop; i <= j && i < n; ++i)
            umax = std::fmax(umax, abs1(afb[kl + ku + i - j + static_cast<ptrdiff_t>(j) * ldafb]));
        keep_smaller_ratio(amax, umax, rpvgrw);
    }
    return rpvgrw;
}

// Cholesky: the stored triangle's columns of A and of the factor, over the leading NCOLS.
template <typename T>
Real<T> po_pivot_growth(bool upper, int ncols, const T *a, int lda, const T *af, int ldaf) {
    Real<T> rpvgrw = 1;
    for (int j = 0; j < ncols; ++j) {
        Real<T> amax = 0, umax = 0;
        const int first = upper ? 0 : j, last = upper ? j : ncols - 1;
        for (int i = first; i <= last; ++i) {
            amax = std::fmax(amax, abs1(a[i + static_cast<ptrdiff_t>(j) * lda]));
            umax = std::fmax(umax, abs1(af[i + static_cast<ptrdiff_t>(j) * ldaf]));
        }
        keep_smaller_ratio(amax, umax, rpvgrw);
    }
    return rpvgrw;
}

// Bunch-Kaufman (symmetric or Hermitian): A's column maxima (both triangles) permuted by the
// factorization's interchanges, in its order, against the columns of the stored factor (U or L
// with D). The factorization runs to its end even when D is singular, so every column counts.
template <typename T>
Real<T> sy_pivot_growth(bool upper, int n, const T *a, int lda, const T *af, int ldaf, const int *ipiv) {
    using R = Real<T>;
    if (n <= 0) return 1;
    R *amax = static_cast<R *>(std::calloc(static_cast<size_t>(n), sizeof(R)));
    if (amax == nullptr) return 1;
    for (int j = 0; j < n; ++j)
        for (int i = upper ? 0 : j; i <= (upper ? j : n - 1); ++i) {
            const R v = abs1(a[i + static_cast<ptrdiff_t>(j) * lda]);
            amax[i] = std::fmax(amax[i], v);
            amax[j] = std::fmax(amax[j], v);
        }
    auto swap = [&](int p, int q) {
        if (p < 0 || q < 0 || p >= n || q >= n) return;
        const R t = amax[p];
        amax[p] = amax[q];
        amax[q] = t;
    };
    if (upper) {
        for (int k = n - 1; k >= 0;) {
            if (ipiv[k] > 0) {
                swap(k, ipiv[k] - 1);
                k -= 1;
            } else {
                swap(k - 1, -ipiv[k] - 1);
                k -= 2;
            }
        }
    } else {
        for (int k = 0; k < n;) {
            if (ipiv[k] > 0) {
                swap(k, ipiv[k] - 1);
                k += 1;
            } else {
                swap(k + 1, -ipiv[k] - 1);
                k += 2;
            }
        }
    }
    R rpvgrw = 1;
    for (int j = 0; j < n; ++j) {
        R umax = 0;
        for (int i = upper ? 0 : j; i <= (upper ? j : n - 1); ++i)
            umax = std::fmax(umax, abs1(af[i + static_cast<ptrdiff_t>(j) * ldaf]));
        keep_smaller_ratio(amax[j], umax, rpvgrw);
    }
    std::free(amax);
    return rpvgrw;
}

}  // namespace zrv_refine
