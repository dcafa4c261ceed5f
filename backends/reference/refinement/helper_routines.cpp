// The published helper routines of the extra-precise refinement, as Fortran forms:
//   ?LA_GEAMV, ?LA_GBAMV, ?LA_SYAMV, ?LA_HEAMV   Y := ALPHA * |op(A)| * |X| + BETA * |Y| (TRANS /
//       UPLO as BLAS-standard integers: 111 / 112 / 113, 121 / 122), results not zero by their
//       terms moved away from zero by (N + 1) * safe minimum;
//   ?LA_LIN_BERR, ?LA_WWADDW, ?LASCL2, ?LARSCL2;
//   ?LA_GERPVGRW, ?LA_GBRPVGRW, ?LA_PORPVGRW, ?LA_SYRPVGRW, ?LA_HERPVGRW   reciprocal pivot growth;
//   ?LA_GERCOND, ?LA_GBRCOND, ?LA_PORCOND, ?LA_SYRCOND (real; CMODE 1 / 0 / -1 weighs the columns by
//       C / I / inv(C)), and the complex _C (inv(C) when CAPPLY) and _X (diag(X)) forms with HERCOND:
//       reciprocal Skeel condition numbers estimated with LACN2 and the factorization's solves.
//   ?LA_GERFSX_EXTENDED, ?LA_GBRFSX_EXTENDED, ?LA_PORFSX_EXTENDED, ?LA_SYRFSX_EXTENDED,
//       ?LA_HERFSX_EXTENDED   the refinement loop itself.
// Functions returning REAL / DOUBLE PRECISION return float / double (x87 st(0) on this target).
#include "drivers.h"

namespace {
using namespace zrv_refine;

// Exposes the refinement helpers as Fortran-callable entry points: each macro expansion
// dereferences its pointer arguments and forwards to a template here or to a shared zrv_refine
// routine. The absolute-value products check arguments in Fortran argument order and report the
// first illegal one. They then hand abs_mv three lambdas: one reads |op(A)(i,j)| from the storage,
// one gives row i's column range, and one reads |X(j)| through its increment. Condition estimates
// pass rcond_system, which validates and fills a System, then call skeel_rcond with their form's
// weights. Refinement entries fill a System and call extended, which packs the controls for
// refine_extended.
template <typename T>
using R = Real<T>;

// Any TRANS code outside 111..113, or UPLO code other than 121 or 122, is reported by the AMV
// forms as illegal argument 1.
constexpr int kNoTrans = 111, kTrans = 112, kConjTrans = 113, kUpper = 121, kLower = 122;

// Returns 0 for an unknown code, and every caller treats that 0 as the illegal-argument signal.
// Code 113 maps to 'C' even for real T, where it reads the same entries as 'T'.
char trans_char(int trans) { return trans == kNoTrans ? 'N' : trans == kTrans ? 'T' : trans == kConjTrans ? 'C' : 0; }

// The X vector's element J (of LEN) for increment INC, counted from the end when negative.
template <typename T>
const T &strided(const T *x, int len, int inc, int j) {
    // Example: LEN 4, INC -2 gives J 0 -> x[6] and J 3 -> x[0], so a negative increment walks
    // backward from the last stored element. The ptrdiff_t cast keeps J * INC from overflowing int
    // on long vectors.
    return inc > 0 ? x[static_cast<ptrdiff_t>(j) * inc] : x[static_cast<ptrdiff_t>(len - 1 - j) * -inc];
}

// Computes the general-matrix form. For TRANS 111 it walks rows of A; for 112 or 113 it walks A's
// columns as the rows of op(A).
template <typename T>
void ge_amv(const char *name, int trans, int m, int n, R<T> alpha, const T *a, int lda, const T *x, int incx,
            R<T> beta, R<T> *y, int incy) {
    // Stays 0 only when every check passes; otherwise it holds the Fortran argument number that
    // failed first.
    int position = 0;
    // The checks run in argument order, so only the earliest bad argument is reported, e.g. a bad
    // TRANS hides a negative M. LDA must be at least max(1, M), so M 0 still needs LDA 1.
    if (trans_char(trans) == 0)
        position = 1;
    else if (m < 0)
        position = 2;
    else if (n < 0)
        position = 3;
    else if (lda < (m > 1 ? m : 1))
        position = 6;
    else if (incx == 0)
        position = 8;
    else if (incy == 0)
        position = 11;
    // Reports and leaves Y untouched; these void forms set no INFO.
    if (position != 0) return zrv_ref::report_illegal_argument(name, position);
    // Quick return when op(A) has no entries, or when ALPHA 0 and BETA 1 would leave every Y(i) as
    // it is.
    if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
    const bool notrans = trans == kNoTrans;
    // op(A) is M x N without transpose and N x M with it. Example: M 3, N 5, TRANS 112 gives Y
    // length 5 and X length 3.
    const int leny = notrans ? m : n, lenx = notrans ? n : m;
    // The entry lambda reads A column-major. Under transpose op(A)(i,j) is A(j,i), so the indices
    // swap before applying LDA.
    abs_mv<R<T>>(
        leny, n, alpha,
        [&](int i, int j) { return abs1(notrans ? a[i + static_cast<ptrdiff_t>(j) * lda] : a[j + static_cast<ptrdiff_t>(i) * lda]); },
        [&](int, int &first, int &last) {
            // Every row of a full matrix visits all LENX columns, as the half-open range
            // 0..LENX-1.
            first = 0;
            // LENX, not N, bounds the range, so under transpose only the M stored rows of A are
            // read.
            last = lenx;
        },
        [&](int j) { return abs1(strided(x, lenx, incx, j)); }, beta, y, incy);
}

// Computes the band form. AB holds KL + KU + 1 diagonals per column, and rows of op(A) visit only
// the columns inside the band.
template <typename T>
void gb_amv(const char *name, int trans, int m, int n, int kl, int ku, R<T> alpha, const T *ab, int ldab,
            const T *x, int incx, R<T> beta, R<T> *y, int incy) {
    // Stays 0 unless a check fails, in which case it holds the first failing Fortran argument
    // number.
    int position = 0;
    // Positions 1 to 13 follow the argument list TRANS, M, N, KL, KU, ALPHA, AB, LDAB, X, INCX,
    // BETA, Y, INCY. LDAB must hold all KL + KU + 1 stored diagonals.
    if (trans_char(trans) == 0)
        position = 1;
    else if (m < 0)
        position = 2;
    else if (n < 0)
        position = 3;
    else if (kl < 0)
        position = 4;
    else if (ku < 0)
        position = 5;
    else if (ldab < kl + ku + 1)
        position = 8;
    else if (incx == 0)
        position = 10;
    else if (incy == 0)
        position = 13;
    // Reports the illegal argument and returns without touching Y.
    if (position != 0) return zrv_ref::report_illegal_argument(name, position);
    // Same quick return as the general form: an empty matrix, or ALPHA 0 with BETA 1.
    if (m == 0 || n == 0 || (alpha == 0 && beta == 1)) return;
    // As in the general form, transposing swaps which of M and N sizes Y and X.
    const bool notrans = trans == kNoTrans;
    const int leny = notrans ? m : n, lenx = notrans ? n : m;
    // Entry (i, j) of the M x N band matrix lies in row KU + i - j of AB.
    abs_mv<R<T>>(
        leny, n, alpha,
        [&](int i, int j) {
            // Maps the op(A) indices back to the stored (row, column) of A before locating the
            // entry.
            const int row = notrans ? i : j, column = notrans ? j : i;
            // Example: KU 2, row 1, column 3 reads ab[0 + 3 * LDAB], the top stored diagonal of
            // column 3.
            return abs1(ab[ku + row - column + static_cast<ptrdiff_t>(column) * ldab]);
        },
        [&](int i, int &first, int &last) {
            // Under transpose the band's widths swap: a row of A^T reaches KU columns to the left
            // and KL to the right.
            const int below = notrans ? kl : ku, above = notrans ? ku : kl;
            // Example without transpose, KL 1, KU 2, LENX 6, row 4: FIRST is 3.
            first = i - below > 0 ? i - below : 0;
            // Continuing the example: LAST is min(7, 6) = 6, so columns 3..5 are visited.
            last = i + above + 1 < lenx ? i + above + 1 : lenx;
            // A row beyond the band's reach, e.g. KL 1, LENX 3, row 5, gives FIRST 4 and LAST 3.
            // The clamp turns this into an empty range instead of a negative one.
            if (last < first) last = first;
        },
        [&](int j) { return abs1(strided(x, lenx, incx, j)); }, beta, y, incy);
}

// Computes the symmetric form, also used by the HEAMV entries. Only the UPLO triangle of A is
// read, and the other half is mirrored from it.
template <typename T>
void sy_amv(const char *name, int uplo, int n, R<T> alpha, const T *a, int lda, const T *x, int incx, R<T> beta,
            R<T> *y, int incy) {
    // Stays 0 unless a check fails, in which case it holds the first failing Fortran argument
    // number.
    int position = 0;
    // Positions follow UPLO, N, ALPHA, A, LDA, X, INCX, BETA, Y, INCY. LDA must be at least max(1,
    // N).
    if (uplo != kUpper && uplo != kLower)
        position = 1;
    else if (n < 0)
        position = 2;
    else if (lda < (n > 1 ? n : 1))
        position = 5;
    else if (incx == 0)
        position = 7;
    else if (incy == 0)
        position = 10;
    // Reports the illegal argument and returns without touching Y.
    if (position != 0) return zrv_ref::report_illegal_argument(name, position);
    // Quick return for an empty matrix, or for ALPHA 0 with BETA 1.
    if (n == 0 || (alpha == 0 && beta == 1)) return;
    // UPLO was already checked to be 121 or 122, so any non-upper code here means lower.
    const bool upper = uplo == kUpper;
    // The matrix is square, so Y and X both have N entries and share the same strided reader.
    abs_mv<R<T>>(
        n, n, alpha,
        [&](int i, int j) {
            // An entry outside the stored triangle is read at its mirror (j, i). The HEAMV forms
            // reuse this reader, so the magnitude abs1 returns stands for a conjugated entry too.
            const bool stored = upper ? i <= j : i >= j;
            return abs1(stored ? a[i + static_cast<ptrdiff_t>(j) * lda] : a[j + static_cast<ptrdiff_t>(i) * lda]);
        },
        [&](int, int &first, int &last) {
            // Every row visits all N columns, since mirroring makes both triangles readable.
            first = 0;
            last = n;
        },
        [&](int j) { return abs1(strided(x, n, incx, j)); }, beta, y, incy);
}

// Adds W into the head/tail pair (X, Y) elementwise. Afterwards X holds the rounded sum and Y the
// part that rounding dropped.
template <typename T>
void wwaddw(int n, T *x, T *y, const T *w) {
    // N <= 0 runs no iterations and leaves X and Y unchanged.
    for (int i = 0; i < n; ++i) {
        // X + Y + W as a new head X and tail Y: S rounds X + W to a value whose sum with the
        // tail is exact, (S + S) - S strips the bits a later rounding could lose.
        T s = x[i] + w[i];
        // Relies on each operation rounding to T. If the compiler reassociated it, the expression
        // would fold back to S and the splitting would be lost.
        s = (s + s) - s;
        // Uses the old X before it is overwritten. The new tail gathers what S left out of X + W,
        // plus the previous tail.
        y[i] = ((x[i] - s) + w[i]) + y[i];
        // Renormalizes: the head becomes the rounded sum of S and the gathered tail.
        x[i] = s + y[i];
        // Recovers the rounding error of the previous line, so head plus tail still equals X + Y +
        // W.
        y[i] = (s - x[i]) + y[i];
    }
}

// Sets up the System of a condition estimate; returns the illegal argument's position (reported)
// or 0.
template <typename T>
int rcond_system(System<T> &s, const char *name, Kind kind, char form, int n, int kl, int ku, const T *a, int lda,
                  const T *af, int ldaf, const int *ipiv) {
    // Upper-casing lets 'n', 't', 'c', 'u' and 'l' pass as their capitals.
    const char f = upper_case(form);
    // Stays 0 unless a check fails, in which case it holds the first failing Fortran argument
    // number.
    int position = 0;
    // The band forms carry KL and KU as arguments 3 and 4, so LDA and LDAF move from positions 4
    // and 6 to 6 and 8.
    const int g = kind == GB ? 2 : 0;
    // The band A needs KL + KU + 1 rows; the other kinds need max(1, N).
    const int min_lda = kind == GB ? kl + ku + 1 : (n > 1 ? n : 1);
    // The factored band needs KL more rows than AB, 2 * KL + KU + 1, which matches LAPACK's band
    // LU storage.
    const int min_ldaf = kind == GB ? 2 * kl + ku + 1 : (n > 1 ? n : 1);
    // GE and GB accept a TRANS letter; PO, SY and HE accept an UPLO letter. Every other letter is
    // position 1.
    if (kind == GE || kind == GB ? f != 'N' && f != 'T' && f != 'C' : f != 'U' && f != 'L')
        position = 1;
    else if (n < 0)
        position = 2;
    else if (kind == GB && kl < 0)
        position = 3;
    else if (kind == GB && ku < 0)
        position = 4;
    else if (lda < min_lda)
        position = 4 + g;
    else if (ldaf < min_ldaf)
        position = 6 + g;
    // On error the System is left unfilled, and every caller returns 0 with INFO set to the
    // negated position.
    if (position != 0) {
        // Reports the position before returning it, so callers only need to set INFO.
        zrv_ref::report_illegal_argument(name, position);
        return position;
    }
    // The System keeps the caller's pointers, so A, AF and IPIV must stay valid while skeel_rcond
    // runs.
    s.kind = kind;
    // Only GE and GB carry a transpose; the triangular kinds are always 'N'.
    s.trans = kind == GE || kind == GB ? f : 'N';
    // For GE and GB the form letter is N, T or C, so UPPER ends up false there.
    s.upper = f == 'U';
    s.n = n;
    // KL and KU are 0 for every kind except GB, because the callers pass 0 for them.
    s.kl = kl;
    s.ku = ku;
    s.a = a;
    s.lda = lda;
    s.af = af;
    s.ldaf = ldaf;
    // The PO callers pass nullptr here, since that factorization has no pivots.
    s.ipiv = ipiv;
    return 0;
}

// CMODE of the real forms: the columns weighed by C (1), not at all (0) or by inv(C) (other).
template <typename T>
R<T> rcond_cmode(const System<T> &s, int cmode, const R<T> *c, int *info) {
    *info = 0;
    // CMODE 0 passes no weights. CMODE 1 passes C with the flag false. Any other value, -1 or
    // otherwise, passes C with the flag true, which the header pairs with inv(C). Example: CMODE
    // -1 gives skeel_rcond(s, c, true).
    return cmode == 0 ? skeel_rcond<T, R<T>>(s, nullptr, false) : skeel_rcond<T, R<T>>(s, c, cmode != 1);
}

// Shared by every ?LA_*RFSX_EXTENDED entry. It turns the Fortran integer flags into booleans and
// runs refine_extended on the System the entry built.
template <typename T>
void extended(const System<T> &s, int prec_type, int nrhs, int colequ, const R<T> *c, const T *b, int ldb, T *y,
              int ldy, R<T> *berr, int n_norms, R<T> *err_norm, R<T> *err_comp, T *res, R<T> *ayb, T *dy, T *y_tail,
              R<T> rcond, int ithresh, R<T> rthresh, R<T> dz_ub, int ignore_cwise, int *info) {
    *info = 0;
    // Every control is copied into K before refine_extended runs, so K carries one call's
    // settings.
    RefineControls<R<T>> k;
    k.prec_type = prec_type;
    // Any nonzero COLEQU counts as scaled, and then C is used as the column scaling.
    k.scaled = colequ != 0;
    k.scale = c;
    k.n_norms = n_norms;
    k.rcond = rcond;
    k.ithresh = ithresh;
    k.rthresh = rthresh;
    k.dz_ub = dz_ub;
    // Any nonzero IGNORE_CWISE sets the flag.
    k.ignore_cwise = ignore_cwise != 0;
    // The bounds go to column 2 of the NRHS-row arrays.
    refine_extended(s, nrhs, b, ldb, y, ldy, berr, err_norm + nrhs, err_comp + nrhs, res, ayb, dy, y_tail, k);
}

}  // namespace

// Each expansion defines one precision's AMV forms, LIN_BERR, WWADDW, LASCL2, LARSCL2, the
// GE/GB/PO/SY pivot growths and the GE/GB/PO/SY refinements. LASCL2 multiplies row i of X by D(i)
// and LARSCL2 divides it, with no checks; a zero D(i) makes LARSCL2 divide by zero. Trailing
// size_t parameters take the hidden Fortran character lengths, and unnamed parameters are ignored.
// Only the GE and GB refinements validate anything: a bad TRANS_TYPE gives INFO -2.
#define ZRV_AMV(PREFIX, T)                                                                                          \
    ZRV_REF_EXPORT void PREFIX##LA_GEAMV(const int *trans, const int *m, const int *n, const R<T> *alpha,           \
                                         const T *a, const int *lda, const T *x, const int *incx,                   \
                                         const R<T> *beta, R<T> *y, const int *incy) {                               \
        ge_amv<T>(#PREFIX "LA_GEAMV", *trans, *m, *n, *alpha, a, *lda, x, *incx, *beta, y, *incy);                  \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_GBAMV(const int *trans, const int *m, const int *n, const int *kl, const int *ku, \
                                         const R<T> *alpha, const T *ab, const int *ldab, const T *x,              \
                                         const int *incx, const R<T> *beta, R<T> *y, const int *incy) {             \
        gb_amv<T>(#PREFIX "LA_GBAMV", *trans, *m, *n, *kl, *ku, *alpha, ab, *ldab, x, *incx, *beta, y, *incy);      \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_SYAMV(const int *uplo, const int *n, const R<T> *alpha, const T *a,              \
                                         const int *lda, const T *x, const int *incx, const R<T> *beta, R<T> *y,   \
                                         const int *incy) {                                                         \
        sy_amv<T>(#PREFIX "LA_SYAMV", *uplo, *n, *alpha, a, *lda, x, *incx, *beta, y, *incy);                       \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_LIN_BERR(const int *n, const int *nz, const int *nrhs, const T *res,             \
                                            const R<T> *ayb, R<T> *berr) {                                          \
        lin_berr<T>(*n, *nz, *nrhs, res, ayb, berr);                                                                \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_WWADDW(const int *n, T *x, T *y, const T *w) { wwaddw<T>(*n, x, y, w); }        \
    ZRV_REF_EXPORT void PREFIX##LASCL2(const int *m, const int *n, const R<T> *d, T *x, const int *ldx) {           \
        for (int j = 0; j < *n; ++j)                                                                                \
            for (int i = 0; i < *m; ++i) x[i + static_cast<ptrdiff_t>(j) * *ldx] *= d[i];                           \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LARSCL2(const int *m, const int *n, const R<T> *d, T *x, const int *ldx) {          \
        for (int j = 0; j < *n; ++j)                                                                                \
            for (int i = 0; i < *m; ++i) x[i + static_cast<ptrdiff_t>(j) * *ldx] /= d[i];                           \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GERPVGRW(const int *n, const int *ncols, const T *a, const int *lda,             \
                                            const T *af, const int *ldaf) {                                         \
        return ge_pivot_growth<T>(*n, *ncols, a, *lda, af, *ldaf);                                                  \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GBRPVGRW(const int *n, const int *kl, const int *ku, const int *ncols,           \
                                            const T *ab, const int *ldab, const T *afb, const int *ldafb) {         \
        return gb_pivot_growth<T>(*n, *kl, *ku, *ncols, ab, *ldab, afb, *ldafb);                                    \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_PORPVGRW(const char *uplo, const int *ncols, const T *a, const int *lda,         \
                                            const T *af, const int *ldaf, R<T> *, size_t) {                         \
        return po_pivot_growth<T>(upper_case(*uplo) == 'U', *ncols, a, *lda, af, *ldaf);                            \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_SYRPVGRW(const char *uplo, const int *n, const int *, const T *a,                \
                                            const int *lda, const T *af, const int *ldaf, const int *ipiv, R<T> *,  \
                                            size_t) {                                                               \
        return sy_pivot_growth<T>(upper_case(*uplo) == 'U', *n, a, *lda, af, *ldaf, ipiv);                          \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_GERFSX_EXTENDED(                                                                 \
        const int *prec_type, const int *trans_type, const int *n, const int *nrhs, const T *a, const int *lda,      \
        const T *af, const int *ldaf, const int *ipiv, const int *colequ, const R<T> *c, const T *b,               \
        const int *ldb, T *y, const int *ldy, R<T> *berr_out, const int *n_norms, R<T> *err_norm, R<T> *err_comp,  \
        T *res, R<T> *ayb, T *dy, T *y_tail, const R<T> *rcond, const int *ithresh, const R<T> *rthresh,           \
        const R<T> *dz_ub, const int *ignore_cwise, int *info) {                                                    \
        System<T> s;                                                                                                \
        if (trans_char(*trans_type) == 0) {                                                                         \
            zrv_ref::report_illegal_argument(#PREFIX "LA_GERFSX_EXTENDED", 2);                                      \
            *info = -2;                                                                                             \
            return;                                                                                                 \
        }                                                                                                           \
        s.kind = GE;                                                                                                \
        s.trans = trans_char(*trans_type);                                                                          \
        s.n = *n;                                                                                                   \
        s.a = a;                                                                                                    \
        s.lda = *lda;                                                                                               \
        s.af = af;                                                                                                  \
        s.ldaf = *ldaf;                                                                                             \
        s.ipiv = ipiv;                                                                                              \
        extended<T>(s, *prec_type, *nrhs, *colequ, c, b, *ldb, y, *ldy, berr_out, *n_norms, err_norm, err_comp,     \
                    res, ayb, dy, y_tail, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);                 \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_GBRFSX_EXTENDED(                                                                 \
        const int *prec_type, const int *trans_type, const int *n, const int *kl, const int *ku, const int *nrhs,   \
        const T *ab, const int *ldab, const T *afb, const int *ldafb, const int *ipiv, const int *colequ,          \
        const R<T> *c, const T *b, const int *ldb, T *y, const int *ldy, R<T> *berr_out, const int *n_norms,       \
        R<T> *err_norm, R<T> *err_comp, T *res, R<T> *ayb, T *dy, T *y_tail, const R<T> *rcond,                   \
        const int *ithresh, const R<T> *rthresh, const R<T> *dz_ub, const int *ignore_cwise, int *info) {           \
        System<T> s;                                                                                                \
        if (trans_char(*trans_type) == 0) {                                                                         \
            zrv_ref::report_illegal_argument(#PREFIX "LA_GBRFSX_EXTENDED", 2);                                      \
            *info = -2;                                                                                             \
            return;                                                                                                 \
        }                                                                                                           \
        s.kind = GB;                                                                                                \
        s.trans = trans_char(*trans_type);                                                                          \
        s.n = *n;                                                                                                   \
        s.kl = *kl;                                                                                                 \
        s.ku = *ku;                                                                                                 \
        s.a = ab;                                                                                                   \
        s.lda = *ldab;                                                                                              \
        s.af = afb;                                                                                                 \
        s.ldaf = *ldafb;                                                                                            \
        s.ipiv = ipiv;                                                                                              \
        extended<T>(s, *prec_type, *nrhs, *colequ, c, b, *ldb, y, *ldy, berr_out, *n_norms, err_norm, err_comp,     \
                    res, ayb, dy, y_tail, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);                 \
    }                                                                                                               \
    ZRV_REF_EXPORT void PREFIX##LA_PORFSX_EXTENDED(                                                                 \
        const int *prec_type, const char *uplo, const int *n, const int *nrhs, const T *a, const int *lda,          \
        const T *af, const int *ldaf, const int *colequ, const R<T> *c, const T *b, const int *ldb, T *y,          \
        const int *ldy, R<T> *berr_out, const int *n_norms, R<T> *err_norm, R<T> *err_comp, T *res, R<T> *ayb,     \
        T *dy, T *y_tail, const R<T> *rcond, const int *ithresh, const R<T> *rthresh, const R<T> *dz_ub,           \
        const int *ignore_cwise, int *info, size_t) {                                                               \
        System<T> s;                                                                                                \
        s.kind = PO;                                                                                                \
        s.upper = upper_case(*uplo) == 'U';                                                                         \
        s.n = *n;                                                                                                   \
        s.a = a;                                                                                                    \
        s.lda = *lda;                                                                                               \
        s.af = af;                                                                                                  \
        s.ldaf = *ldaf;                                                                                             \
        extended<T>(s, *prec_type, *nrhs, *colequ, c, b, *ldb, y, *ldy, berr_out, *n_norms, err_norm, err_comp,     \
                    res, ayb, dy, y_tail, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);                 \
    }                                                                                                               \
    ZRV_SYRFSX_EXTENDED(PREFIX##LA_SYRFSX_EXTENDED, SY, T)

// KIND lets one body serve both SY and HE refinements. UPLO is not validated: any letter other
// than 'U' or 'u' selects the lower triangle.
#define ZRV_SYRFSX_EXTENDED(NAME, KIND, T)                                                                          \
    ZRV_REF_EXPORT void NAME(const int *prec_type, const char *uplo, const int *n, const int *nrhs, const T *a,     \
                             const int *lda, const T *af, const int *ldaf, const int *ipiv, const int *colequ,      \
                             const R<T> *c, const T *b, const int *ldb, T *y, const int *ldy, R<T> *berr_out,      \
                             const int *n_norms, R<T> *err_norm, R<T> *err_comp, T *res, R<T> *ayb, T *dy,         \
                             T *y_tail, const R<T> *rcond, const int *ithresh, const R<T> *rthresh,                \
                             const R<T> *dz_ub, const int *ignore_cwise, int *info, size_t) {                       \
        System<T> s;                                                                                                \
        s.kind = KIND;                                                                                              \
        s.upper = upper_case(*uplo) == 'U';                                                                         \
        s.n = *n;                                                                                                   \
        s.a = a;                                                                                                    \
        s.lda = *lda;                                                                                               \
        s.af = af;                                                                                                  \
        s.ldaf = *ldaf;                                                                                             \
        s.ipiv = ipiv;                                                                                              \
        extended<T>(s, *prec_type, *nrhs, *colequ, c, b, *ldb, y, *ldy, berr_out, *n_norms, err_norm, err_comp,     \
                    res, ayb, dy, y_tail, *rcond, *ithresh, *rthresh, *dz_ub, *ignore_cwise, info);                 \
    }

// ZRV_SYRFSX_EXTENDED is defined after ZRV_AMV but before these expansions, so it resolves here.
// HERFSX, HEAMV, HERPVGRW and the _C/_X condition forms exist only for the complex prefixes C and
// Z. In the expansions that follow, the real forms weigh by CMODE. The complex _C forms pass C
// only when CAPPLY is nonzero, always with the inverse flag set. The _X forms weigh by the complex
// X without inversion.
ZRV_AMV(S, float)
ZRV_AMV(D, double)
ZRV_AMV(C, c8)
ZRV_AMV(Z, c16)
ZRV_SYRFSX_EXTENDED(CLA_HERFSX_EXTENDED, HE, c8)
ZRV_SYRFSX_EXTENDED(ZLA_HERFSX_EXTENDED, HE, c16)

// The Hermitian forms of the complex helpers.
#define ZRV_HERMITIAN(PREFIX, T)                                                                                    \
    ZRV_REF_EXPORT void PREFIX##LA_HEAMV(const int *uplo, const int *n, const R<T> *alpha, const T *a,              \
                                         const int *lda, const T *x, const int *incx, const R<T> *beta, R<T> *y,   \
                                         const int *incy) {                                                         \
        sy_amv<T>(#PREFIX "LA_HEAMV", *uplo, *n, *alpha, a, *lda, x, *incx, *beta, y, *incy);                       \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_HERPVGRW(const char *uplo, const int *n, const int *, const T *a,                \
                                            const int *lda, const T *af, const int *ldaf, const int *ipiv, R<T> *,  \
                                            size_t) {                                                               \
        return sy_pivot_growth<T>(upper_case(*uplo) == 'U', *n, a, *lda, af, *ldaf, ipiv);                          \
    }
ZRV_HERMITIAN(C, c8)
ZRV_HERMITIAN(Z, c16)

// Condition estimates. Real forms: CMODE; complex: _C (CAPPLY: inv(C)) and _X (diag(X)).
#define ZRV_REAL_RCOND(PREFIX, T)                                                                                   \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GERCOND(const char *trans, const int *n, const T *a, const int *lda,             \
                                           const T *af, const int *ldaf, const int *ipiv, const int *cmode,         \
                                           const R<T> *c, int *info, T *, int *, size_t) {                          \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_GERCOND", GE, *trans, *n, 0, 0, a, *lda, af, *ldaf, ipiv)) return *info = -position, R<T>(0); \
        return rcond_cmode(s, *cmode, c, info);                                                                    \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GBRCOND(const char *trans, const int *n, const int *kl, const int *ku,           \
                                           const T *ab, const int *ldab, const T *afb, const int *ldafb,            \
                                           const int *ipiv, const int *cmode, const R<T> *c, int *info, T *, int *, \
                                           size_t) {                                                                \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_GBRCOND", GB, *trans, *n, *kl, *ku, ab, *ldab, afb, *ldafb, ipiv))         \
            return *info = -position, R<T>(0);                                                                             \
        return rcond_cmode(s, *cmode, c, info);                                                                    \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_PORCOND(const char *uplo, const int *n, const T *a, const int *lda, const T *af, \
                                           const int *ldaf, const int *cmode, const R<T> *c, int *info, T *, int *, \
                                           size_t) {                                                                \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_PORCOND", PO, *uplo, *n, 0, 0, a, *lda, af, *ldaf, nullptr))               \
            return *info = -position, R<T>(0);                                                                             \
        return rcond_cmode(s, *cmode, c, info);                                                                    \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_SYRCOND(const char *uplo, const int *n, const T *a, const int *lda, const T *af, \
                                           const int *ldaf, const int *ipiv, const int *cmode, const R<T> *c,       \
                                           int *info, T *, int *, size_t) {                                         \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_SYRCOND", SY, *uplo, *n, 0, 0, a, *lda, af, *ldaf, ipiv))                  \
            return *info = -position, R<T>(0);                                                                             \
        return rcond_cmode(s, *cmode, c, info);                                                                    \
    }
ZRV_REAL_RCOND(S, float)
ZRV_REAL_RCOND(D, double)

#define ZRV_COMPLEX_RCOND(NAME, KIND, T)                                                                            \
    ZRV_REF_EXPORT R<T> NAME##_C(const char *form, const int *n, const T *a, const int *lda, const T *af,           \
                                 const int *ldaf, const int *ipiv, const R<T> *c, const int *capply, int *info,    \
                                 T *, R<T> *, size_t) {                                                             \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #NAME "_C", KIND, *form, *n, 0, 0, a, *lda, af, *ldaf, ipiv)) return *info = -position, R<T>(0); \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, R<T>>(s, *capply ? c : nullptr, true);                                                \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> NAME##_X(const char *form, const int *n, const T *a, const int *lda, const T *af,           \
                                 const int *ldaf, const int *ipiv, const T *x, int *info, T *, R<T> *, size_t) {    \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #NAME "_X", KIND, *form, *n, 0, 0, a, *lda, af, *ldaf, ipiv)) return *info = -position, R<T>(0); \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, T>(s, x, false);                                                                      \
    }
ZRV_COMPLEX_RCOND(CLA_GERCOND, GE, c8)
ZRV_COMPLEX_RCOND(ZLA_GERCOND, GE, c16)
ZRV_COMPLEX_RCOND(CLA_SYRCOND, SY, c8)
ZRV_COMPLEX_RCOND(ZLA_SYRCOND, SY, c16)
ZRV_COMPLEX_RCOND(CLA_HERCOND, HE, c8)
ZRV_COMPLEX_RCOND(ZLA_HERCOND, HE, c16)

#define ZRV_COMPLEX_PO_GB_RCOND(PREFIX, T)                                                                          \
    ZRV_REF_EXPORT R<T> PREFIX##LA_PORCOND_C(const char *uplo, const int *n, const T *a, const int *lda,            \
                                             const T *af, const int *ldaf, const R<T> *c, const int *capply,        \
                                             int *info, T *, R<T> *, size_t) {                                      \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_PORCOND_C", PO, *uplo, *n, 0, 0, a, *lda, af, *ldaf, nullptr))             \
            return *info = -position, R<T>(0);                                                                             \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, R<T>>(s, *capply ? c : nullptr, true);                                                \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_PORCOND_X(const char *uplo, const int *n, const T *a, const int *lda,            \
                                             const T *af, const int *ldaf, const T *x, int *info, T *, R<T> *,      \
                                             size_t) {                                                              \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_PORCOND_X", PO, *uplo, *n, 0, 0, a, *lda, af, *ldaf, nullptr))             \
            return *info = -position, R<T>(0);                                                                             \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, T>(s, x, false);                                                                      \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GBRCOND_C(const char *trans, const int *n, const int *kl, const int *ku,         \
                                             const T *ab, const int *ldab, const T *afb, const int *ldafb,          \
                                             const int *ipiv, const R<T> *c, const int *capply, int *info, T *,     \
                                             R<T> *, size_t) {                                                      \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_GBRCOND_C", GB, *trans, *n, *kl, *ku, ab, *ldab, afb, *ldafb, ipiv))       \
            return *info = -position, R<T>(0);                                                                             \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, R<T>>(s, *capply ? c : nullptr, true);                                                \
    }                                                                                                               \
    ZRV_REF_EXPORT R<T> PREFIX##LA_GBRCOND_X(const char *trans, const int *n, const int *kl, const int *ku,         \
                                             const T *ab, const int *ldab, const T *afb, const int *ldafb,          \
                                             const int *ipiv, const T *x, int *info, T *, R<T> *, size_t) {         \
        System<T> s;                                                                                                \
        if (int position = rcond_system(s, #PREFIX "LA_GBRCOND_X", GB, *trans, *n, *kl, *ku, ab, *ldab, afb, *ldafb, ipiv))       \
            return *info = -position, R<T>(0);                                                                             \
        *info = 0;                                                                                                  \
        return skeel_rcond<T, T>(s, x, false);                                                                      \
    }
ZRV_COMPLEX_PO_GB_RCOND(C, c8)
ZRV_COMPLEX_PO_GB_RCOND(Z, c16)
