// One linear system op(A) * x = b of any of the refinement family's matrix kinds, with A's
// factorization: its entries, its solves, and the measures the refinement takes of it.
#pragma once

#include <cstdlib>
#include <limits>

#include "lapack.h"

namespace zrv_refine {

enum Kind { GE, GB, PO, SY, HE };

template <typename T>
struct System {
    using R = Real<T>;
    Kind kind = GE;
    char trans = 'N';    // op of GE and GB: 'N', 'T' or 'C'; the symmetric kinds are their own op
    bool upper = true;   // stored triangle of PO, SY and HE
    int n = 0, kl = 0, ku = 0;
    const T *a = nullptr;  // A (GB: band storage, KL + KU + 1 rows)
    int lda = 1;
    const T *af = nullptr;  // its factorization (GB: 2 * KL + KU + 1 rows)
    int ldaf = 1;
    const int *ipiv = nullptr;

    bool symmetric() const { return kind == PO || kind == SY || kind == HE; }
    // Complex PO is Hermitian, as HE is.
    bool hermitian() const { return kComplex<T> && (kind == HE || kind == PO); }

    // Entry (i, j) of A, both triangles of the symmetric kinds.
    T stored(int i, int j) const {
        if (kind == GE) return a[i + static_cast<ptrdiff_t>(j) * lda];
        if (kind == GB) return (i - j > kl || j - i > ku) ? T(0) : a[ku + i - j + static_cast<ptrdiff_t>(j) * lda];
        if (i == j && hermitian()) return T(re(a[i + static_cast<ptrdiff_t>(i) * lda]));
        if (upper ? i <= j : i >= j) return a[i + static_cast<ptrdiff_t>(j) * lda];
        T mirrored = a[j + static_cast<ptrdiff_t>(i) * lda];
        return hermitian() ? conj_of(mirrored) : mirrored;
    }
    // Entry (i, j) of op(A).
    T op(int i, int j) const {
        if (trans == 'N') return stored(i, j);
        return trans == 'T' ? stored(j, i) : conj_of(stored(j, i));
    }
    // The columns [first, last) of row I of op(A) that may hold nonzeros.
    void row_range(int i, int &first, int &last) const {
        first = 0;
        last = n;
        if (kind != GB) return;
        const int below = trans == 'N' ? kl : ku, above = trans == 'N' ? ku : kl;
        first = i - below > 0 ? i - below : 0;
        last = i + above + 1 < n ? i + above + 1 : n;
    }

    // X := inv(M) * X for M = A ('N'), A^T ('T'), A^H ('C') or conj(A) ('K').
    void solve_stored(char mode, T *x) const {
        if (!kComplex<T>) mode = mode == 'K' ? 'N' : mode == 'C' ? 'T' : mode;
        if (!kComplex<T> && symmetric()) mode = 'N';
        if ((hermitian() && mode == 'C') || (kind == SY && mode == 'T')) mode = 'N';
        // What remains beyond the factorization's own solves is conj(A) (A^T of a Hermitian
        // matrix, A^H of a complex symmetric one): the conjugate of the system with A.
        const bool conjugate = mode == 'K' || (symmetric() && mode != 'N');
        if (conjugate) {
            mode = 'N';
            for (int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
        }
        int info = 0;
        const char uplo = upper ? 'U' : 'L';
        switch (kind) {
            case GE: getrs(mode, n, 1, af, ldaf, ipiv, x, n, &info); break;
            case GB: gbtrs(mode, n, kl, ku, 1, af, ldaf, ipiv, x, n, &info); break;
            case PO: potrs(uplo, n, 1, af, ldaf, x, n, &info); break;
            case SY: sytrs(false, uplo, n, 1, af, ldaf, ipiv, x, n, &info); break;
            case HE: sytrs(true, uplo, n, 1, af, ldaf, ipiv, x, n, &info); break;
        }
        if (conjugate)
            for (int i = 0; i < n; ++i) x[i] = conj_of(x[i]);
    }
    // X := inv(op(A)) * X, or inv(op(A))^H * X.
    void solve(T *x, bool adjoint) const {
        char mode = symmetric() ? 'N' : trans;
        if (adjoint) mode = mode == 'N' ? 'C' : mode == 'T' ? 'K' : 'N';
        solve_stored(mode, x);
    }
};

template <typename R>
R epsilon() { return std::numeric_limits<R>::epsilon() / 2; }  // LAPACK's 'Epsilon'
template <typename R>
R safe_minimum() { return std::numeric_limits<R>::min(); }

// RES := B - op(A) * (Y + Y_TAIL) (Y_TAIL may be null), summed in ACC for each component.
template <typename Acc, typename T>
void residual(const System<T> &s, const T *b, const T *y, const T *y_tail, T *res) {
    for (int i = 0; i < s.n; ++i) {
        Acc sr, si;
        sr.add(re(b[i]));
        if constexpr (kComplex<T>) si.add(im(b[i]));
        int first, last;
        s.row_range(i, first, last);
        for (int j = first; j < last; ++j) {
            const T aij = s.op(i, j);
            for (int part = 0; part < (y_tail ? 2 : 1); ++part) {
                const T v = part == 0 ? y[j] : y_tail[j];
                sr.add_product(-re(aij), re(v));
                if constexpr (kComplex<T>) {
                    sr.add_product(im(aij), im(v));
                    si.add_product(-re(aij), im(v));
                    si.add_product(-im(aij), re(v));
                }
            }
        }
        res[i] = make<T>(static_cast<Real<T>>(sr.value()), static_cast<Real<T>>(si.value()));
    }
}

// Y := ALPHA * |A| * |X| + BETA * |Y| over LENY rows, where MAG(i, j) = |A(i, j)| on the columns
// RANGE(i) gives and XMAG(j) = |X(j)|. A result that is not exactly zero by its terms is moved
// away from zero by (N + 1) * safe minimum, so that a later division by it stays finite; one that
// is zero by structure stays zero.
template <typename R, typename Mag, typename Range, typename XMag>
void abs_mv(int leny, int n, R alpha, const Mag &mag, const Range &range, const XMag &xmag, R beta, R *y, int incy) {
    const R safe1 = static_cast<R>(n + 1) * safe_minimum<R>();
    R *yi = incy > 0 ? y : y - static_cast<ptrdiff_t>(leny - 1) * incy;
    for (int i = 0; i < leny; ++i, yi += incy) {
        bool symbolic_zero;
        if (beta == 0) {
            symbolic_zero = true;
            *yi = 0;
        } else if (*yi == 0) {
            symbolic_zero = true;
        } else {
            symbolic_zero = false;
            *yi = beta * std::fabs(*yi);
        }
        if (alpha != 0) {
            int first, last;
            range(i, first, last);
            for (int j = first; j < last; ++j) {
                const R aij = mag(i, j), xj = xmag(j);
                symbolic_zero = symbolic_zero && (aij == 0 || xj == 0);
                *yi += alpha * xj * aij;
            }
        }
        if (!symbolic_zero) *yi += std::copysign(safe1, *yi);
    }
}

// AYB := |op(A)| * |Y| + |B|, the denominators of the componentwise backward error.
template <typename T>
void abs_residual_scale(const System<T> &s, const T *b, const T *y, Real<T> *ayb) {
    for (int i = 0; i < s.n; ++i) ayb[i] = abs1(b[i]);
    abs_mv<Real<T>>(
        s.n, s.n, 1, [&](int i, int j) { return abs1(s.op(i, j)); },
        [&](int i, int &first, int &last) { s.row_range(i, first, last); }, [&](int j) { return abs1(y[j]); }, 1,
        ayb, 1);
}

// BERR(j) = max_i (safe + |RES(i, j)|) / AYB(i, j) over the nonzero denominators.
template <typename T>
void lin_berr(int n, int nz, int nrhs, const T *res, const Real<T> *ayb, Real<T> *berr) {
    using R = Real<T>;
    const R safe1 = static_cast<R>(nz + 1) * safe_minimum<R>();
    for (int j = 0; j < nrhs; ++j) {
        R worst = 0;
        for (int i = 0; i < n; ++i) {
            const ptrdiff_t k = i + static_cast<ptrdiff_t>(j) * n;
            if (ayb[k] != 0) {
                const R ratio = (safe1 + abs1(res[k])) / ayb[k];
                if (ratio > worst) worst = ratio;
            }
        }
        berr[j] = worst;
    }
}

// Scratch of the condition estimates: N elements of T twice, N reals and N integers.
template <typename T>
struct EstimateScratch {
    T *v = nullptr, *x = nullptr;
    Real<T> *rows = nullptr;
    int *isgn = nullptr;
    void *block = nullptr;
    explicit EstimateScratch(int n) {
        const size_t count = n > 0 ? static_cast<size_t>(n) : 1;
        block = std::malloc(count * (2 * sizeof(T) + sizeof(Real<T>) + sizeof(int)));
        if (block == nullptr) return;
        v = static_cast<T *>(block);
        x = v + count;
        rows = reinterpret_cast<Real<T> *>(x + count);
        isgn = reinterpret_cast<int *>(rows + count);
    }
    ~EstimateScratch() { std::free(block); }
    EstimateScratch(const EstimateScratch &) = delete;
    EstimateScratch &operator=(const EstimateScratch &) = delete;
};

// Estimates the infinity norm of D1 * inv(op(A))^(H if adjoint) * D2 through LACN2, where
// APPLY_LEFT(x) and APPLY_RIGHT(x) multiply by D1 and D2 (and by their adjoints when asked).
template <typename T, typename Left, typename Right>
Real<T> inverse_norm(const System<T> &s, EstimateScratch<T> &w, const Left &left, const Right &right) {
    Real<T> est = 0;
    int kase = 0, isave[3] = {0, 0, 0};
    for (;;) {
        lacn2(s.n, w.v, w.x, w.isgn, &est, &kase, isave);
        if (kase == 0) break;
        // LACN2 estimates the 1-norm of the adjoint B^H of B = D1 inv(op(A)) D2; kase 2 asks
        // for B * x, kase 1 for B^H * x.
        if (kase == 2) {
            right(w.x, false);
            s.solve(w.x, false);
            left(w.x, false);
        } else {
            left(w.x, true);
            s.solve(w.x, true);
            right(w.x, true);
        }
    }
    return est;
}

// The reciprocal of the normwise condition number ||op(A)||_inf * ||inv(op(A))||_inf.
template <typename T>
Real<T> normwise_rcond(const System<T> &s) {
    using R = Real<T>;
    if (s.n == 0) return 1;
    R anorm = 0;
    for (int i = 0; i < s.n; ++i) {
        int first, last;
        s.row_range(i, first, last);
        R sum = 0;
        for (int j = first; j < last; ++j) sum += abs2(s.op(i, j));
        if (sum > anorm || sum != sum) anorm = sum;
    }
    if (!(anorm > 0)) return 0;
    EstimateScratch<T> w(s.n);
    if (w.block == nullptr) return 0;
    auto identity = [](T *, bool) {};
    const R est = inverse_norm(s, w, identity, identity);
    if (!(est > 0) || !std::isfinite(est)) return 0;
    return (1 / est) / anorm;
}

// The reciprocal Skeel condition number of op(A) * W, 1 / || inv(W) inv(op(A)) diag(r) ||_inf with
// r = |op(A) W| e, for the column weights W = diag(w) (identity when W is null, inv(diag(w)) when
// INVERT). The weights are real scale factors or, for the componentwise measure, a solution.
template <typename T, typename W>
Real<T> skeel_rcond(const System<T> &s, const W *w, bool invert) {
    using R = Real<T>;
    if (s.n == 0) return 1;
    EstimateScratch<T> scratch(s.n);
    if (scratch.block == nullptr) return 0;
    auto weight = [&](int j) -> W { return w == nullptr ? W(1) : invert ? W(1) / w[j] : w[j]; };
    for (int i = 0; i < s.n; ++i) {
        int first, last;
        s.row_range(i, first, last);
        R sum = 0;
        for (int j = first; j < last; ++j) sum += abs1(s.op(i, j) * T(weight(j)));
        scratch.rows[i] = sum;
    }
    auto left = [&](T *x, bool adjoint) {  // inv(W), or its adjoint
        if (w == nullptr) return;
        for (int i = 0; i < s.n; ++i) x[i] = x[i] / T(adjoint ? conj_of(weight(i)) : weight(i));
    };
    auto right = [&](T *x, bool) {  // diag(r) is real
        for (int i = 0; i < s.n; ++i) x[i] = x[i] * scratch.rows[i];
    };
    const R est = inverse_norm(s, scratch, left, right);
    return est != 0 ? 1 / est : 0;
}

}  // namespace zrv_refine
