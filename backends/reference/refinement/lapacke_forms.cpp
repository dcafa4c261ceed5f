// The LAPACKE forms of the refiners and expert drivers: LAPACKE_?gerfsx, ?gbrfsx, ?porfsx,
// ?syrfsx, ?herfsx, ?gesvxx, ?gbsvxx, ?posvxx, ?sysvxx, ?hesvxx and their _work forms.
//
// As LAPACKE does: a bad layout is -1; the column-major form calls the Fortran form and moves a
// negative INFO one place (the layout argument comes first); the row-major form checks its leading
// dimensions (reported through LAPACKE_xerbla), works on column-major copies (matrices, right-hand
// sides, solutions and the NRHS x N_ERR_BNDS error bounds) and copies back what the routine
// writes. The forms without _work first check the inputs for NaN when LAPACKE's NaN checking is
// on (returning the position of the first argument holding one) and need no workspace. The copies
// and the check use the wrapped LAPACKE's own utilities.
#include "drivers.h"

namespace {
using namespace zrv_refine;

// These are LAPACKE's LAPACK_ROW_MAJOR and LAPACK_COL_MAJOR layout codes, and its
// LAPACK_TRANSPOSE_MEMORY_ERROR, which is returned when the row-major copies cannot be allocated.
constexpr int kRowMajor = 101, kColMajor = 102;
constexpr int kTransposeMemoryError = -1011;

template <typename T>
using R = Real<T>;

// Forwards to the wrapped LAPACKE's LAPACKE_xerbla. INFO is a negative argument position or
// kTransposeMemoryError.
void lapacke_xerbla(const char *name, int info) {
    static void *slot;
    using F = void(const char *, int);
    reinterpret_cast<F *>(wrapped_address(&slot, "LAPACKE_xerbla", zrv_ref::LAPACKE))(name, info);
}

// Asks the wrapped LAPACKE on every call and caches only the address, so a change of the setting
// counts from the next form called.
bool nan_checking() {
    static void *slot;
    using F = int();
    return reinterpret_cast<F *>(wrapped_address(&slot, "LAPACKE_get_nancheck", zrv_ref::LAPACKE))() != 0;
}

// Checks N reals with stride 1. The real type alone picks the routine, told apart by size: float
// for the s and c forms, double for d and z. Complex T therefore shares the real check for its
// scale vectors and PARAMS.
template <typename T>
bool vector_has_nan(int n, const R<T> *x) {
    using Self = R<T>;
    using F = int(int, const Self *, int);
    static void *slots[2];
    static const char *const names[2] = {"LAPACKE_s_nancheck", "LAPACKE_d_nancheck"};
    const int index = sizeof(Self) == sizeof(float) ? 0 : 1;
    return reinterpret_cast<F *>(wrapped_address(&slots[index], names[index], zrv_ref::LAPACKE))(n, x, 1) != 0;
}

// NaN check of a matrix of KIND in LAYOUT (GB: KL, KU are its band widths).
template <typename T>
bool matrix_has_nan(Kind kind, int layout, char uplo, int n, int kl, int ku, const T *a, int lda) {
    // In the real precisions HE maps to the sy checks, since a real Hermitian matrix is symmetric.
    // Each case expands its own static cache. GB checks an N x N band of the given widths, so
    // callers pass KL + KU as KU for a band factor.
    switch (kind) {
        case GE: {
            using F = int(int, int, int, const T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_sge_nancheck", "LAPACKE_dge_nancheck", "LAPACKE_cge_nancheck",
                               "LAPACKE_zge_nancheck");
            return routine(layout, n, n, a, lda) != 0;
        }
        case GB: {
            using F = int(int, int, int, int, int, const T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_sgb_nancheck", "LAPACKE_dgb_nancheck", "LAPACKE_cgb_nancheck",
                               "LAPACKE_zgb_nancheck");
            return routine(layout, n, n, kl, ku, a, lda) != 0;
        }
        case PO: {
            using F = int(int, char, int, const T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_spo_nancheck", "LAPACKE_dpo_nancheck", "LAPACKE_cpo_nancheck",
                               "LAPACKE_zpo_nancheck");
            return routine(layout, uplo, n, a, lda) != 0;
        }
        case SY: {
            using F = int(int, char, int, const T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_ssy_nancheck", "LAPACKE_dsy_nancheck", "LAPACKE_csy_nancheck",
                               "LAPACKE_zsy_nancheck");
            return routine(layout, uplo, n, a, lda) != 0;
        }
        case HE: {
            using F = int(int, char, int, const T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_ssy_nancheck", "LAPACKE_dsy_nancheck", "LAPACKE_che_nancheck",
                               "LAPACKE_zhe_nancheck");
            return routine(layout, uplo, n, a, lda) != 0;
        }
    }
    // Reached only for a Kind outside the five cases, which is then reported as holding no NaN.
    return false;
}

// Copies an M x N general matrix from LAYOUT into the other layout. It serves the right-hand
// sides, the solutions and the error bounds, whose shapes differ from the square A.
template <typename T>
void general_trans(int layout, int m, int n, const T *in, int ldin, T *out, int ldout) {
    using F = void(int, int, int, const T *, int, T *, int);
    ZRV_REFINE_UTILITY(F, "LAPACKE_sge_trans", "LAPACKE_dge_trans", "LAPACKE_cge_trans", "LAPACKE_zge_trans");
    routine(layout, m, n, in, ldin, out, ldout);
}

// Copies a matrix of KIND from LAYOUT to the other one (GB: KL, KU are its band widths).
template <typename T>
void matrix_trans(Kind kind, int layout, char uplo, int n, int kl, int ku, const T *in, int ldin, T *out, int ldout) {
    // PO, SY and HE copy only the UPLO triangle. Any kind other than GE, GB, HE and PO falls
    // through to the sy copy.
    switch (kind) {
        case GE: general_trans(layout, n, n, in, ldin, out, ldout); return;
        case GB: {
            using F = void(int, int, int, int, int, const T *, int, T *, int);
            ZRV_REFINE_UTILITY(F, "LAPACKE_sgb_trans", "LAPACKE_dgb_trans", "LAPACKE_cgb_trans", "LAPACKE_zgb_trans");
            routine(layout, n, n, kl, ku, in, ldin, out, ldout);
            return;
        }
        default: {
            using F = void(int, char, int, const T *, int, T *, int);
            // Real HE takes the sy copy, as in matrix_has_nan.
            if (kind == HE) {
                ZRV_REFINE_UTILITY(F, "LAPACKE_ssy_trans", "LAPACKE_dsy_trans", "LAPACKE_che_trans",
                                   "LAPACKE_zhe_trans");
                routine(layout, uplo, n, in, ldin, out, ldout);
            } else if (kind == PO) {
                ZRV_REFINE_UTILITY(F, "LAPACKE_spo_trans", "LAPACKE_dpo_trans", "LAPACKE_cpo_trans",
                                   "LAPACKE_zpo_trans");
                routine(layout, uplo, n, in, ldin, out, ldout);
            } else {
                ZRV_REFINE_UTILITY(F, "LAPACKE_ssy_trans", "LAPACKE_dsy_trans", "LAPACKE_csy_trans",
                                   "LAPACKE_zsy_trans");
                routine(layout, uplo, n, in, ldin, out, ldout);
            }
            return;
        }
    }
}

// The same routine as the GE case of matrix_has_nan, but with separate M and N for the N x NRHS
// right-hand sides and solutions, and with its own cached address.
template <typename T>
bool general_has_nan(int layout, int m, int n, const T *a, int lda) {
    using F = int(int, int, int, const T *, int);
    ZRV_REFINE_UTILITY(F, "LAPACKE_sge_nancheck", "LAPACKE_dge_nancheck", "LAPACKE_cge_nancheck",
                       "LAPACKE_zge_nancheck");
    return routine(layout, m, n, a, lda) != 0;
}

// This is max(1, v). It keeps the row-major leading dimensions and buffer sizes positive when N,
// NRHS or N_ERR_BNDS is 0.
int at_least_one(int v) { return v > 1 ? v : 1; }

// The _work forms. K holds the caller's arguments (its NAME the Fortran form's, for the
// column-major path's reports); WORK_NAME is the LAPACKE form's.
template <typename T>
int work_form(int layout, Call<T> &k, bool driver, const char *work_name) {
    // Column-major data goes straight to the Fortran-form logic. A negative INFO there names a
    // Fortran argument position, and the LAPACKE form puts LAYOUT first, so -6 becomes -7.
    if (layout == kColMajor) {
        const int info = driver ? expert_driver(k) : refiner(k);
        return info < 0 ? info - 1 : info;
    }
    // Any layout other than the two codes is reported as argument 1.
    if (layout != kRowMajor) {
        lapacke_xerbla(work_name, -1);
        return -1;
    }
    // Leading dimensions, in the LAPACKE form's positions (the Fortran ones plus one).
    const int shift = k.shift();
    // This is B's position in the LAPACKE form. For dgesvxx with IPIV, shift 0 and k.scales() = 2,
    // it is 9 + 1 + 0 + 2 + 2 = 14, so LDB is reported as 15 and LDX as 17. For dgerfsx it is 11 +
    // 1 + (2 - 1) + 0 = 13, giving 14 and 16.
    const int ldb_position = driver ? 9 + (k.has_ipiv() ? 1 : 0) + shift + k.scales() + 2
                                    : 11 + (k.has_ipiv() ? 1 : 0) + (k.scales() - 1) + shift;
    // Only the first bad leading dimension is reported, checked in the order LDA, LDAF, LDB, LDX.
    // Row-major arrays need N or NRHS columns; a row-major band also spans N columns, so a GB LDA
    // is compared with N as well.
    int position = 0;
    if (k.lda < k.n)
        position = 7 + shift;
    else if (k.ldaf < k.n)
        position = 9 + shift;
    else if (k.ldb < k.nrhs)
        position = ldb_position + 1;
    else if (k.ldx < k.nrhs)
        position = ldb_position + 3;
    if (position != 0) {
        lapacke_xerbla(work_name, -position);
        return -position;
    }
    // For GE and GB, FORM holds TRANS, and uplo then goes unused because their copies ignore it.
    const char uplo = upper_case(k.form);
    const int n = k.n, nrhs = k.nrhs;
    // Column-major leading dimensions for the copies. A band with KL sub- and KU superdiagonals
    // takes KL + KU + 1 rows, and its factor takes KL more. With KL = 1 and KU = 2 this gives
    // lda_t = 4 and ldaf_t = 5; otherwise both are max(1, N).
    const int lda_t = k.kind == GB ? at_least_one(k.kl + k.ku + 1) : at_least_one(n);
    const int ldaf_t = k.kind == GB ? at_least_one(2 * k.kl + k.ku + 1) : at_least_one(n);
    // A negative N_ERR_BNDS counts as 0, and then no bounds are copied.
    const int ldb_t = at_least_one(n), nerr = k.n_err_bnds > 0 ? k.n_err_bnds : 0;
    // Sizes are in elements. For N = 3, NRHS = 2 and N_ERR_BNDS = 3 in double, the matrix and
    // factor take 9 each, the right-hand sides 6 each and the bounds 6 each, so the block is 30 *
    // 8 + 12 * 8 = 336 bytes.
    const size_t matrix = static_cast<size_t>(lda_t) * at_least_one(n),
                 factor = static_cast<size_t>(ldaf_t) * at_least_one(n),
                 rhs = static_cast<size_t>(ldb_t) * at_least_one(nrhs),
                 bounds = static_cast<size_t>(at_least_one(nrhs)) * at_least_one(nerr);
    // One allocation holds A, AF, B and X as T, followed by the two bound arrays as R<T>.
    void *block = std::malloc((matrix + factor + 2 * rhs) * sizeof(T) + 2 * bounds * sizeof(R<T>));
    // Nothing has been copied yet, so there is nothing to free on this path.
    if (block == nullptr) {
        lapacke_xerbla(work_name, kTransposeMemoryError);
        return kTransposeMemoryError;
    }
    T *a_t = static_cast<T *>(block), *af_t = a_t + matrix, *b_t = af_t + factor, *x_t = b_t + rhs;
    R<T> *norm_t = reinterpret_cast<R<T> *>(x_t + rhs), *comp_t = norm_t + bounds;
    // The factor of a band matrix has KL more superdiagonals.
    const int af_ku = k.kind == GB ? k.kl + k.ku : k.ku, af_kl = k.kl;
    matrix_trans(k.kind, kRowMajor, uplo, n, k.kl, k.ku, k.a, k.lda, a_t, lda_t);
    // The factor is an input unless the driver computes it.
    const bool factor_in = !driver || upper_case(k.fact) == 'F';
    // When the driver factors itself (FACT not 'F'), af_t is left unset for the routine to fill.
    if (factor_in) matrix_trans(k.kind, kRowMajor, uplo, n, af_kl, af_ku, k.af, k.ldaf, af_t, ldaf_t);
    general_trans(kRowMajor, n, nrhs, k.b, k.ldb, b_t, ldb_t);
    // Only the refiners read X; the drivers only write it.
    if (!driver) general_trans(kRowMajor, n, nrhs, k.x, k.ldx, x_t, ldb_t);
    if (nerr > 0) {
        // The bounds are NRHS x N_ERR_BNDS, with leading dimension N_ERR_BNDS in row-major order
        // and max(1, NRHS) in the column-major copy.
        general_trans(kRowMajor, nrhs, nerr, k.err_norm, nerr, norm_t, at_least_one(nrhs));
        general_trans(kRowMajor, nrhs, nerr, k.err_comp, nerr, comp_t, at_least_one(nrhs));
    }
    // The copy keeps every other pointer. IPIV, the scale vectors, EQUED, RCOND, RPVGRW, BERR and
    // PARAMS are therefore read and written in the caller's memory directly; only the
    // two-dimensional arrays are redirected.
    Call<T> c = k;
    c.a = a_t;
    c.lda = lda_t;
    c.af = af_t;
    c.ldaf = ldaf_t;
    c.b = b_t;
    c.ldb = ldb_t;
    c.x = x_t;
    c.ldx = ldb_t;
    c.err_norm = norm_t;
    c.err_comp = comp_t;
    int info = driver ? expert_driver(c) : refiner(c);
    // This is the same shift as on the column-major path, because INFO names a Fortran position.
    if (info < 0) info -= 1;
    // Copy back what the routine may have written.
    if (driver) {
        // For the drivers, A, AF and B are copied back whatever INFO is, since the driver may have
        // equilibrated A and B and factored into AF.
        matrix_trans(k.kind, kColMajor, uplo, n, k.kl, k.ku, a_t, lda_t, k.a, k.lda);
        matrix_trans(k.kind, kColMajor, uplo, n, af_kl, af_ku, af_t, ldaf_t, k.af, k.ldaf);
        general_trans(kColMajor, n, nrhs, b_t, ldb_t, k.b, k.ldb);
    }
    // X and the bounds are copied back only when INFO is not negative.
    if (info >= 0) {
        general_trans(kColMajor, n, nrhs, x_t, ldb_t, k.x, k.ldx);
        if (nerr > 0) {
            general_trans(kColMajor, nrhs, nerr, norm_t, at_least_one(nrhs), k.err_norm, nerr);
            general_trans(kColMajor, nrhs, nerr, comp_t, at_least_one(nrhs), k.err_comp, nerr);
        }
    }
    std::free(block);
    return info;
}

// The forms without _work: the layout, the NaN checks, then the _work form.
template <typename T>
int plain_form(int layout, Call<T> &k, bool driver, const char *name, const char *work_name) {
    // The layout error is reported under the plain form's name; the leading-dimension and memory
    // errors are reported by work_form under the _work name.
    if (layout != kColMajor && layout != kRowMajor) {
        lapacke_xerbla(name, -1);
        return -1;
    }
    // Runs only when NaN checking is on. The first argument found holding a NaN is returned,
    // checked in the order A, AF, R, C, B, X, PARAMS.
    if (nan_checking()) {
        const int shift = k.shift();
        const char uplo = upper_case(k.form), equed = upper_case(*k.equed);
        // AF and the scale vectors are inputs, and so are checked, always for the refiners and for
        // the drivers only with FACT = 'F'.
        const bool factored = !driver || upper_case(k.fact) == 'F';
        // GE and GB, the two-sided kinds, use R when EQUED is 'R' or 'B' and C when it is 'C' or
        // 'B'. The other kinds keep their single scale vector in r and use it when EQUED is 'Y'.
        const bool rowequ = k.two_sided() ? equed == 'R' || equed == 'B' : equed == 'Y';
        const bool colequ = k.two_sided() && (equed == 'C' || equed == 'B');
        // Positions of the Fortran form (the LAPACKE one is one more).
        const int scales = driver ? 10 + (k.has_ipiv() ? 1 : 0) + shift : 9 + (k.has_ipiv() ? 1 : 0) + shift;
        const int b = scales + k.scales(), x = b + 2, params = x + (driver ? 9 : 8);
        const int af_ku = k.kind == GB ? k.kl + k.ku : k.ku;
        int position = 0;
        // A is Fortran argument 5 + shift and AF is 7 + shift. A band factor is checked with KL +
        // KU superdiagonals.
        if (matrix_has_nan(k.kind, layout, uplo, k.n, k.kl, k.ku, k.a, k.lda))
            position = 5 + shift;
        else if (factored && matrix_has_nan(k.kind, layout, uplo, k.n, k.kl, af_ku, k.af, k.ldaf))
            position = 7 + shift;
        else if (factored && rowequ && vector_has_nan<T>(k.n, k.r))
            position = scales;
        else if (factored && colequ && vector_has_nan<T>(k.n, k.c))
            position = scales + 1;
        else if (general_has_nan(layout, k.n, k.nrhs, k.b, k.ldb))
            position = b;
        else if (!driver && general_has_nan(layout, k.n, k.nrhs, k.x, k.ldx))
            position = x;
        else if (k.nparams > 0 && vector_has_nan<T>(k.nparams, k.params))
            position = params;
        // Adds one for LAYOUT, so a NaN in DGESVXX's A, Fortran argument 5, comes back as -6.
        if (position != 0) return -(position + 1);
    }
    return work_form(layout, k, driver, work_name);
}

}  // namespace

namespace {

// A Call from the LAPACKE arguments every form has (by value); KL / KU are 0 and C null where
// the kind has none.
template <typename T>
Call<T> lapacke_call(Kind kind, const char *name, char form, const char *equed, int n, int kl, int ku, int nrhs,
                     const T *a, int lda, const T *af, int ldaf, const int *ipiv, const R<T> *r, const R<T> *c,
                     const T *b, int ldb, T *x, int ldx, R<T> *rcond, R<T> *berr, int n_err_bnds, R<T> *err_norm,
                     R<T> *err_comp, int nparams, R<T> *params) {
    // Call holds non-const pointers, which the drivers' arrays need, so the refiners' const inputs
    // are stored through const_cast. FACT and RPVGRW are not set here and keep what Call's default
    // construction gives; with_fact sets them for the drivers.
    Call<T> k;
    k.kind = kind;
    k.name = name;
    k.form = form;
    // For the refiners this points at the generated function's by-value EQUED parameter, which
    // lives for the whole call.
    k.equed = const_cast<char *>(equed);
    k.n = n;
    k.kl = kl;
    k.ku = ku;
    k.nrhs = nrhs;
    k.a = const_cast<T *>(a);
    k.lda = lda;
    k.af = const_cast<T *>(af);
    k.ldaf = ldaf;
    k.ipiv = const_cast<int *>(ipiv);
    k.r = const_cast<R<T> *>(r);
    k.c = const_cast<R<T> *>(c);
    k.b = const_cast<T *>(b);
    k.ldb = ldb;
    k.x = x;
    k.ldx = ldx;
    k.rcond = rcond;
    k.berr = berr;
    k.n_err_bnds = n_err_bnds;
    k.err_norm = err_norm;
    k.err_comp = err_comp;
    k.nparams = nparams;
    k.params = params;
    return k;
}

// Takes K by value and returns the changed copy, so it can wrap lapacke_call inside the generated
// functions' initializers.
template <typename T>
Call<T> with_fact(Call<T> k, char fact, R<T> *rpvgrw) {
    k.fact = fact;
    k.rpvgrw = rpvgrw;
    return k;
}

}  // namespace

// These are the trailing LAPACKE parameters shared by all refiners, in LAPACKE order.
#define ZRV_BOUNDS(T)                                                                                           \
    zrv_refine::Real<T> *rcond, zrv_refine::Real<T> *berr, int n_err_bnds, zrv_refine::Real<T> *err_norm,        \
        zrv_refine::Real<T> *err_comp, int nparams, zrv_refine::Real<T> *params
// The drivers' trailing parameters are the same, with RPVGRW inserted after RCOND, matching the
// LAPACKE order.
#define ZRV_DRIVER_BOUNDS(T)                                                                                    \
    zrv_refine::Real<T> *rcond, zrv_refine::Real<T> *rpvgrw, zrv_refine::Real<T> *berr, int n_err_bnds,          \
        zrv_refine::Real<T> *err_norm, zrv_refine::Real<T> *err_comp, int nparams, zrv_refine::Real<T> *params

// Each row defines NAME_work (workspace arguments accepted, not needed) and NAME from one
// parameter list and one Call.
#define ZRV_PAIR(NAME, DRIVER, MAKE, ...)                                                                      \
    ZRV_REF_EXPORT int NAME##_work(int layout, __VA_ARGS__, void *, void *) {                                   \
        auto k = MAKE;                                                                                         \
        return work_form(layout, k, DRIVER, #NAME "_work");                                                    \
    }                                                                                                          \
    ZRV_REF_EXPORT int NAME(int layout, __VA_ARGS__) {                                                         \
        auto k = MAKE;                                                                                         \
        return plain_form(layout, k, DRIVER, #NAME, #NAME "_work");                                            \
    }

// Refiner rows take EQUED by value and store its address. The generated _work form ends with two
// unnamed void * parameters in the places of LAPACKE's work arrays.
#define ZRV_GERFSX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, false,                                                                                      \
             lapacke_call<T>(GE, #FORTRAN, trans, &equed, n, 0, 0, nrhs, a, lda, af, ldaf, ipiv, r, c, b, ldb, x, \
                             ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params),                 \
             char trans, char equed, int n, int nrhs, const T *a, int lda, const T *af, int ldaf, const int *ipiv, \
             const R<T> *r, const R<T> *c, const T *b, int ldb, T *x, int ldx, ZRV_BOUNDS(T))
// NAME sets the exported symbol, FORTRAN the name stored in Call for its reports, and T the
// precision.
ZRV_GERFSX(LAPACKE_sgerfsx, SGERFSX, float)
ZRV_GERFSX(LAPACKE_dgerfsx, DGERFSX, double)
ZRV_GERFSX(LAPACKE_cgerfsx, CGERFSX, c8)
ZRV_GERFSX(LAPACKE_zgerfsx, ZGERFSX, c16)

#define ZRV_GBRFSX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, false,                                                                                      \
             lapacke_call<T>(GB, #FORTRAN, trans, &equed, n, kl, ku, nrhs, ab, ldab, afb, ldafb, ipiv, r, c, b,   \
                             ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params),          \
             char trans, char equed, int n, int kl, int ku, int nrhs, const T *ab, int ldab, const T *afb,        \
             int ldafb, const int *ipiv, const R<T> *r, const R<T> *c, const T *b, int ldb, T *x, int ldx,        \
             ZRV_BOUNDS(T))
ZRV_GBRFSX(LAPACKE_sgbrfsx, SGBRFSX, float)
ZRV_GBRFSX(LAPACKE_dgbrfsx, DGBRFSX, double)
ZRV_GBRFSX(LAPACKE_cgbrfsx, CGBRFSX, c8)
ZRV_GBRFSX(LAPACKE_zgbrfsx, ZGBRFSX, c16)

#define ZRV_PORFSX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, false,                                                                                      \
             lapacke_call<T>(PO, #FORTRAN, uplo, &equed, n, 0, 0, nrhs, a, lda, af, ldaf, nullptr, s, nullptr, b, \
                             ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params),          \
             char uplo, char equed, int n, int nrhs, const T *a, int lda, const T *af, int ldaf, const R<T> *s,   \
             const T *b, int ldb, T *x, int ldx, ZRV_BOUNDS(T))
ZRV_PORFSX(LAPACKE_sporfsx, SPORFSX, float)
ZRV_PORFSX(LAPACKE_dporfsx, DPORFSX, double)
ZRV_PORFSX(LAPACKE_cporfsx, CPORFSX, c8)
ZRV_PORFSX(LAPACKE_zporfsx, ZPORFSX, c16)

#define ZRV_SYRFSX(NAME, FORTRAN, KIND, T)                                                                     \
    ZRV_PAIR(NAME, false,                                                                                      \
             lapacke_call<T>(KIND, #FORTRAN, uplo, &equed, n, 0, 0, nrhs, a, lda, af, ldaf, ipiv, s, nullptr, b,  \
                             ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params),          \
             char uplo, char equed, int n, int nrhs, const T *a, int lda, const T *af, int ldaf, const int *ipiv, \
             const R<T> *s, const T *b, int ldb, T *x, int ldx, ZRV_BOUNDS(T))
ZRV_SYRFSX(LAPACKE_ssyrfsx, SSYRFSX, SY, float)
ZRV_SYRFSX(LAPACKE_dsyrfsx, DSYRFSX, SY, double)
ZRV_SYRFSX(LAPACKE_csyrfsx, CSYRFSX, SY, c8)
ZRV_SYRFSX(LAPACKE_zsyrfsx, ZSYRFSX, SY, c16)
ZRV_SYRFSX(LAPACKE_cherfsx, CHERFSX, HE, c8)
ZRV_SYRFSX(LAPACKE_zherfsx, ZHERFSX, HE, c16)

#define ZRV_GESVXX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, true,                                                                                       \
             with_fact(lapacke_call<T>(GE, #FORTRAN, trans, equed, n, 0, 0, nrhs, a, lda, af, ldaf, ipiv, r, c, b, \
                                       ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params), \
                       fact, rpvgrw),                                                                          \
             char fact, char trans, int n, int nrhs, T *a, int lda, T *af, int ldaf, int *ipiv, char *equed,      \
             R<T> *r, R<T> *c, T *b, int ldb, T *x, int ldx, ZRV_DRIVER_BOUNDS(T))
ZRV_GESVXX(LAPACKE_sgesvxx, SGESVXX, float)
ZRV_GESVXX(LAPACKE_dgesvxx, DGESVXX, double)
ZRV_GESVXX(LAPACKE_cgesvxx, CGESVXX, c8)
ZRV_GESVXX(LAPACKE_zgesvxx, ZGESVXX, c16)

#define ZRV_GBSVXX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, true,                                                                                       \
             with_fact(lapacke_call<T>(GB, #FORTRAN, trans, equed, n, kl, ku, nrhs, ab, ldab, afb, ldafb, ipiv, r, \
                                       c, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams,   \
                                       params),                                                                \
                       fact, rpvgrw),                                                                          \
             char fact, char trans, int n, int kl, int ku, int nrhs, T *ab, int ldab, T *afb, int ldafb,          \
             int *ipiv, char *equed, R<T> *r, R<T> *c, T *b, int ldb, T *x, int ldx, ZRV_DRIVER_BOUNDS(T))
ZRV_GBSVXX(LAPACKE_sgbsvxx, SGBSVXX, float)
ZRV_GBSVXX(LAPACKE_dgbsvxx, DGBSVXX, double)
ZRV_GBSVXX(LAPACKE_cgbsvxx, CGBSVXX, c8)
ZRV_GBSVXX(LAPACKE_zgbsvxx, ZGBSVXX, c16)

#define ZRV_POSVXX(NAME, FORTRAN, T)                                                                           \
    ZRV_PAIR(NAME, true,                                                                                       \
             with_fact(lapacke_call<T>(PO, #FORTRAN, uplo, equed, n, 0, 0, nrhs, a, lda, af, ldaf, nullptr, s,    \
                                       nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp,      \
                                       nparams, params),                                                       \
                       fact, rpvgrw),                                                                          \
             char fact, char uplo, int n, int nrhs, T *a, int lda, T *af, int ldaf, char *equed, R<T> *s, T *b,   \
             int ldb, T *x, int ldx, ZRV_DRIVER_BOUNDS(T))
ZRV_POSVXX(LAPACKE_sposvxx, SPOSVXX, float)
ZRV_POSVXX(LAPACKE_dposvxx, DPOSVXX, double)
ZRV_POSVXX(LAPACKE_cposvxx, CPOSVXX, c8)
ZRV_POSVXX(LAPACKE_zposvxx, ZPOSVXX, c16)

#define ZRV_SYSVXX(NAME, FORTRAN, KIND, T)                                                                     \
    ZRV_PAIR(NAME, true,                                                                                       \
             with_fact(lapacke_call<T>(KIND, #FORTRAN, uplo, equed, n, 0, 0, nrhs, a, lda, af, ldaf, ipiv, s,     \
                                       nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp,      \
                                       nparams, params),                                                       \
                       fact, rpvgrw),                                                                          \
             char fact, char uplo, int n, int nrhs, T *a, int lda, T *af, int ldaf, int *ipiv, char *equed,       \
             R<T> *s, T *b, int ldb, T *x, int ldx, ZRV_DRIVER_BOUNDS(T))
ZRV_SYSVXX(LAPACKE_ssysvxx, SSYSVXX, SY, float)
ZRV_SYSVXX(LAPACKE_dsysvxx, DSYSVXX, SY, double)
ZRV_SYSVXX(LAPACKE_csysvxx, CSYSVXX, SY, c8)
ZRV_SYSVXX(LAPACKE_zsysvxx, ZSYSVXX, SY, c16)
ZRV_SYSVXX(LAPACKE_chesvxx, CHESVXX, HE, c8)
ZRV_SYSVXX(LAPACKE_zhesvxx, ZHESVXX, HE, c16)
