// The refiners (?xxRFSX) and expert drivers (?xxSVXX) of every matrix kind: argument checks in the
// published order, then the shared work. The Fortran rows and the LAPACKE forms both call these.
#pragma once

#include "pivot_growth.h"
#include "refine.h"

namespace zrv_refine {

inline char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// One call's arguments. GE and GB have row and column scales R and C; PO, SY and HE one scale S,
// held in R.
template <typename T>
struct Call {
    using Rl = Real<T>;
    Kind kind = GE;
    const char *name = "";
    char fact = 'F';  // drivers only
    char form = 'N';  // TRANS (GE, GB) or UPLO (PO, SY, HE)
    char *equed = nullptr;
    int n = 0, kl = 0, ku = 0, nrhs = 0;
    T *a = nullptr;
    int lda = 1;
    T *af = nullptr;
    int ldaf = 1;
    int *ipiv = nullptr;
    Rl *r = nullptr, *c = nullptr;
    T *b = nullptr;
    int ldb = 1;
    T *x = nullptr;
    int ldx = 1;
    Rl *rcond = nullptr, *rpvgrw = nullptr, *berr = nullptr;
    int n_err_bnds = 0;
    Rl *err_norm = nullptr, *err_comp = nullptr;
    int nparams = 0;
    Rl *params = nullptr;

    bool two_sided() const { return kind == GE || kind == GB; }
    bool has_ipiv() const { return kind != PO; }
    // Argument positions that depend on the kind (GB adds KL and KU; PO has no IPIV; the
    // symmetric kinds one scale).
    int shift() const { return kind == GB ? 2 : 0; }
    int scales() const { return two_sided() ? 2 : 1; }

    System<T> system() const {
        System<T> s;
        s.kind = kind;
        s.trans = two_sided() ? upper_case(form) : 'N';
        s.upper = upper_case(form) == 'U';
        s.n = n;
        s.kl = kl;
        s.ku = ku;
        s.a = a;
        s.lda = lda;
        s.af = af;
        s.ldaf = ldaf;
        s.ipiv = ipiv;
        return s;
    }
    int min_lda() const { return kind == GB ? kl + ku + 1 : (n > 1 ? n : 1); }
    int min_ldaf() const { return kind == GB ? 2 * kl + ku + 1 : (n > 1 ? n : 1); }
};

// Checks of the arguments the refiners and drivers share, after their first ones: N, KL, KU,
// NRHS, LDA, LDAF at FIRST_N onwards. Returns the illegal position or 0.
template <typename T>
int check_dimensions(const Call<T> &k) {
    if (k.n < 0) return 3;
    if (k.kind == GB && k.kl < 0) return 4;
    if (k.kind == GB && k.ku < 0) return 5;
    if (k.nrhs < 0) return 4 + k.shift();
    if (k.lda < k.min_lda()) return 6 + k.shift();
    if (k.ldaf < k.min_ldaf()) return 8 + k.shift();
    return 0;
}

template <typename T>
bool valid_form(const Call<T> &k) {
    const char f = upper_case(k.form);
    return k.two_sided() ? f == 'N' || f == 'T' || f == 'C' : f == 'U' || f == 'L';
}

// Whether solution X of the (possibly equilibrated) system is diag(scale) times the unscaled
// one's, and which scale that is: C for op(A) = A, R for its transpose, S for the symmetric kinds.
template <typename T>
const Real<T> *solution_scale(const Call<T> &k, bool rowequ, bool colequ) {
    if (!k.two_sided()) return rowequ ? k.r : nullptr;
    if (upper_case(k.form) == 'N') return colequ ? k.c : nullptr;
    return rowequ ? k.r : nullptr;
}

template <typename T>
int fail(const Call<T> &k, int position) {
    zrv_ref::report_illegal_argument(k.name, position);
    return -position;
}

// ?xxRFSX. Returns INFO.
template <typename T>
int refiner(Call<T> &k) {
    const char e = upper_case(*k.equed);
    const bool rowequ = k.two_sided() ? e == 'R' || e == 'B' : e == 'Y';
    const bool colequ = k.two_sided() ? e == 'C' || e == 'B' : e == 'Y';
    int position = 0;
    if (!valid_form(k))
        position = 1;
    else if (!rowequ && !colequ && e != 'N')
        position = 2;
    else if ((position = check_dimensions(k)) != 0) {
    } else {
        const int ldb_position = 11 + (k.has_ipiv() ? 1 : 0) + (k.scales() - 1) + k.shift();
        if (k.ldb < (k.n > 1 ? k.n : 1))
            position = ldb_position;
        else if (k.ldx < (k.n > 1 ? k.n : 1))
            position = ldb_position + 2;
    }
    if (position != 0) return fail(k, position);
    const Real<T> *scale = solution_scale(k, rowequ, colequ);
    return refine_solution(k.system(), scale != nullptr, scale, k.nrhs, k.b, k.ldb, k.x, k.ldx, k.rcond, k.berr,
                           k.n_err_bnds, k.err_norm, k.err_comp, k.nparams, k.params);
}

template <typename R>
void scale_rows(int m, int n, const R *d, R *x, ptrdiff_t ldx) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) x[i + j * ldx] *= d[i];
}
template <typename R>
void scale_rows(int m, int n, const R *d, std::complex<R> *x, ptrdiff_t ldx) {
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) x[i + j * ldx] *= d[i];
}

// Copies A into AF in the layout the factorization wants and factors it. Returns its INFO.
template <typename T>
int factor(const Call<T> &k) {
    const ptrdiff_t lda = k.lda, ldaf = k.ldaf;
    const char uplo = upper_case(k.form);
    int info = 0;
    switch (k.kind) {
        case GE:
            for (int j = 0; j < k.n; ++j)
                for (int i = 0; i < k.n; ++i) k.af[i + j * ldaf] = k.a[i + j * lda];
            getrf(k.n, k.af, k.ldaf, k.ipiv, &info);
            break;
        case GB:
            for (int j = 0; j < k.n; ++j)
                for (int i = 0; i <= k.kl + k.ku; ++i) k.af[k.kl + i + j * ldaf] = k.a[i + j * lda];
            gbtrf(k.n, k.kl, k.ku, k.af, k.ldaf, k.ipiv, &info);
            break;
        default:
            for (int j = 0; j < k.n; ++j)
                for (int i = uplo == 'U' ? 0 : j; i <= (uplo == 'U' ? j : k.n - 1); ++i)
                    k.af[i + j * ldaf] = k.a[i + j * lda];
            if (k.kind == PO) {
                potrf(uplo, k.n, k.af, k.ldaf, &info);
            } else {
                T query = T(0);
                sytrf(k.kind == HE, uplo, k.n, k.af, k.ldaf, k.ipiv, &query, -1, &info);
                int lwork = static_cast<int>(re(query));
                if (lwork < 1) lwork = 1;
                T *work = static_cast<T *>(std::malloc(static_cast<size_t>(lwork) * sizeof(T)));
                if (work == nullptr) {
                    lwork = 1;
                    work = &query;
                }
                sytrf(k.kind == HE, uplo, k.n, k.af, k.ldaf, k.ipiv, work, lwork, &info);
                if (work != &query) std::free(work);
            }
            break;
    }
    return info;
}

template <typename T>
Real<T> pivot_growth(const Call<T> &k, int ncols) {
    const bool upper = upper_case(k.form) == 'U';
    switch (k.kind) {
        case GE: return ge_pivot_growth(k.n, ncols, k.a, k.lda, k.af, k.ldaf);
        case GB: return gb_pivot_growth(k.n, k.kl, k.ku, ncols, k.a, k.lda, k.af, k.ldaf);
        case PO: return po_pivot_growth(upper, ncols, k.a, k.lda, k.af, k.ldaf);
        default: return sy_pivot_growth(upper, k.n, k.a, k.lda, k.af, k.ldaf, k.ipiv);
    }
}

// Computes scale factors, applies them when they help, and returns whether rows / columns are
// scaled (the symmetric kinds: both or neither).
template <typename T>
void equilibrate(const Call<T> &k, bool &rowequ, bool &colequ) {
    using R = Real<T>;
    R rowcnd = 0, colcnd = 0, amax = 0;
    int info = 0;
    const char uplo = upper_case(k.form);
    switch (k.kind) {
        case GE:
            geequb(k.n, k.a, k.lda, k.r, k.c, &rowcnd, &colcnd, &amax, &info);
            if (info == 0) laqge(k.n, k.a, k.lda, k.r, k.c, rowcnd, colcnd, amax, k.equed);
            break;
        case GB:
            gbequb(k.n, k.kl, k.ku, k.a, k.lda, k.r, k.c, &rowcnd, &colcnd, &amax, &info);
            if (info == 0) laqgb(k.n, k.kl, k.ku, k.a, k.lda, k.r, k.c, rowcnd, colcnd, amax, k.equed);
            break;
        case PO:
            poequb(k.n, k.a, k.lda, k.r, &rowcnd, &amax, &info);
            if (info == 0) laqsy(kComplex<T>, uplo, k.n, k.a, k.lda, k.r, rowcnd, amax, k.equed);
            break;
        default: {
            const size_t count = static_cast<size_t>(k.n > 0 ? 2 * k.n : 1);
            T *work = static_cast<T *>(std::malloc(count * sizeof(T)));
            if (work == nullptr) return;
            syequb(k.kind == HE, uplo, k.n, k.a, k.lda, k.r, &rowcnd, &amax, work, &info);
            std::free(work);
            if (info == 0) laqsy(k.kind == HE, uplo, k.n, k.a, k.lda, k.r, rowcnd, amax, k.equed);
            break;
        }
    }
    const char e = upper_case(*k.equed);
    rowequ = k.two_sided() ? e == 'R' || e == 'B' : e == 'Y';
    colequ = k.two_sided() ? e == 'C' || e == 'B' : e == 'Y';
}

// Whether every scale factor is positive.
template <typename R>
bool positive(const R *d, int n) {
    for (int i = 0; i < n; ++i)
        if (!(d[i] > 0)) return false;
    return true;
}

// ?xxSVXX. Returns INFO.
template <typename T>
int expert_driver(Call<T> &k) {
    using R = Real<T>;
    const char fact = upper_case(k.fact);
    const bool nofact = fact == 'N', equil = fact == 'E';
    bool rowequ = false, colequ = false;
    if (!nofact && !equil) {
        const char e = upper_case(*k.equed);
        rowequ = k.two_sided() ? e == 'R' || e == 'B' : e == 'Y';
        colequ = k.two_sided() ? e == 'C' || e == 'B' : e == 'Y';
    }
    *k.rpvgrw = 0;
    const int equed_position = 9 + (k.has_ipiv() ? 1 : 0) + k.shift();
    const int ldb_position = equed_position + k.scales() + 2;
    int position = 0;
    if (!nofact && !equil && fact != 'F')
        position = 1;
    else if (!valid_form(k))
        position = 2;
    else if ((position = check_dimensions(k)) != 0) {
    } else if (fact == 'F' && !rowequ && !colequ && upper_case(*k.equed) != 'N')
        position = equed_position;
    else if (rowequ && !positive(k.r, k.n))
        position = equed_position + 1;
    else if (k.two_sided() && colequ && !positive(k.c, k.n))
        position = equed_position + 2;
    else if (k.ldb < (k.n > 1 ? k.n : 1))
        position = ldb_position;
    else if (k.ldx < (k.n > 1 ? k.n : 1))
        position = ldb_position + 2;
    if (position != 0) return fail(k, position);

    if (nofact || equil) *k.equed = 'N';
    if (equil) {
        equilibrate(k, rowequ, colequ);
        // Scale factors not applied read as 1.
        for (int i = 0; i < k.n; ++i) {
            if (!rowequ) k.r[i] = 1;
            if (k.two_sided() && !colequ) k.c[i] = 1;
        }
    }
    const bool notrans = !k.two_sided() || upper_case(k.form) == 'N';
    // B of the scaled system.
    if (!k.two_sided() || notrans) {
        if (rowequ) scale_rows(k.n, k.nrhs, k.r, k.b, k.ldb);
    } else if (colequ) {
        scale_rows(k.n, k.nrhs, k.c, k.b, k.ldb);
    }
    if (nofact || equil) {
        const int info = factor(k);
        if (info > 0) {
            // Pivot INFO is exactly zero: the growth of the columns factored before it.
            *k.rpvgrw = pivot_growth(k, info);
            *k.rcond = 0;
            return info;
        }
    }
    *k.rpvgrw = pivot_growth(k, k.n);
    const System<T> s = k.system();
    for (int j = 0; j < k.nrhs; ++j) {
        T *xj = k.x + static_cast<ptrdiff_t>(j) * k.ldx;
        const T *bj = k.b + static_cast<ptrdiff_t>(j) * k.ldb;
        for (int i = 0; i < k.n; ++i) xj[i] = bj[i];
        if (k.n > 0) s.solve(xj, false);
    }
    const R *scale = solution_scale(k, rowequ, colequ);
    const int info = refine_solution(s, scale != nullptr, scale, k.nrhs, k.b, k.ldb, k.x, k.ldx, k.rcond, k.berr,
                                     k.n_err_bnds, k.err_norm, k.err_comp, k.nparams, k.params);
    // The solution of the unscaled system.
    if (scale != nullptr) scale_rows(k.n, k.nrhs, scale, k.x, k.ldx);
    return info;
}

}  // namespace zrv_refine
