// The Fortran forms of the refiners and expert drivers: ?GERFSX, ?GBRFSX, ?PORFSX, ?SYRFSX,
// ?HERFSX, ?GESVXX, ?GBSVXX, ?POSVXX, ?SYSVXX, ?HESVXX. Every argument arrives by address; the
// CHARACTER arguments' hidden lengths (appended by the library's entries) are not needed. WORK and
// IWORK / RWORK are accepted and left alone: the shared code takes its own scratch.
#include "drivers.h"

namespace {
using namespace zrv_refine;

// R<T> is the real type behind T: float for float and c8, double for double and c16, so the scale
// factors, RCOND, BERR, the error bounds and PARAMS of a complex form are real arrays of the
// matching precision.
template <typename T>
using R = Real<T>;

// Fills a Call from the address arguments every form has; KL / KU and C may be null.
template <typename T>
Call<T> make_call(Kind kind, const char *name, const char *form, const char *equed, const int *n, const int *kl,
                  const int *ku, const int *nrhs, const T *a, const int *lda, const T *af, const int *ldaf,
                  const int *ipiv, const R<T> *r, const R<T> *c, const T *b, const int *ldb, T *x, const int *ldx,
                  R<T> *rcond, R<T> *berr, const int *n_err_bnds, R<T> *err_norm, R<T> *err_comp, const int *nparams,
                  R<T> *params) {
    // Defaults come from Call: FACT stays 'F' and RPVGRW null until the driver macros set them
    // after this returns; the refiners never read either.
    Call<T> k;
    // The kind picks the argument positions reported for an illegal value (shift, scales,
    // has_ipiv) and the factorization and pivot-growth branch the driver takes.
    k.kind = kind;
    // The stringized entry name, such as "DGERFSX", is what report_illegal_argument prints before
    // INFO becomes minus the position.
    k.name = name;
    // Only the first character of TRANS or UPLO is read; upper_case folds it later, so 'n' and 'N'
    // both pass valid_form.
    k.form = *form;
    // Drivers write EQUED ('N' when FACT is N or E, then whatever equilibration sets), so the
    // pointer is held non-const; the refiners only read it.
    k.equed = const_cast<char *>(equed);
    // N is taken as given; a negative value is caught by check_dimensions as position 3 before any
    // array is touched.
    k.n = *n;
    // Non-band forms pass null KL and KU and get 0, which is never read for them: shift, min_lda,
    // min_ldaf and the KL/KU checks all test for GB first.
    k.kl = kl ? *kl : 0;
    k.ku = ku ? *ku : 0;
    k.nrhs = *nrhs;
    // The drivers equilibrate A in place and the refiners only read it, hence one non-const field
    // for both.
    k.a = const_cast<T *>(a);
    k.lda = *lda;
    // AF is overwritten by the driver's factor step when FACT is N or E; with FACT 'F' it must
    // already hold the factorization.
    k.af = const_cast<T *>(af);
    k.ldaf = *ldaf;
    // PO forms pass null; has_ipiv is false for PO, so the reported positions skip IPIV and the
    // Cholesky branch never reads it.
    k.ipiv = const_cast<int *>(ipiv);
    // The symmetric kinds' single scale S arrives here; under FACT 'E' the driver's equilibrate
    // writes it and resets unapplied factors to 1.
    k.r = const_cast<R<T> *>(r);
    // Null for PO, SY and HE; solution_scale, the positivity check and the reset of C in the
    // driver only read it when the kind is GE or GB.
    k.c = const_cast<R<T> *>(c);
    // The driver scales B by R (or by C for a transposed GE/GB system) in place, so B returns as
    // the right-hand side of the equilibrated system.
    k.b = const_cast<T *>(b);
    k.ldb = *ldb;
    // The driver first copies each column of B into X and solves, then refines, then multiplies X
    // by the solution scale to undo equilibration.
    k.x = x;
    k.ldx = *ldx;
    k.rcond = rcond;
    k.berr = berr;
    // The counts are read by value here, while the bound and parameter arrays they size are passed
    // on as addresses.
    k.n_err_bnds = *n_err_bnds;
    k.err_norm = err_norm;
    k.err_comp = err_comp;
    k.nparams = *nparams;
    k.params = params;
    // The Call is returned by value; it holds only pointers and scalars, so the caller's arrays
    // are what the refiner or driver changes.
    return k;
}

}  // namespace

// Shared tail of every refiner's arguments, from RCOND on; the two unnamed void pointers take the
// WORK and IWORK or RWORK addresses, and INFO receives the refiner's return: a negative position
// for an illegal argument, otherwise what refine_solution reports.
#define ZRV_BOUNDS(T)                                                                                          \
    zrv_refine::Real<T> *rcond, zrv_refine::Real<T> *berr, const int *n_err_bnds, zrv_refine::Real<T> *err_norm, \
        zrv_refine::Real<T> *err_comp, const int *nparams, zrv_refine::Real<T> *params, void *, void *, int *info

// Positions follow the published order, so with TRANS 1, EQUED 2 and B 12, refiner computes LDB as
// 11 + 1 (IPIV) + 1 (second scale) + 0 (no KL, KU) = 13 and LDX as 15; the GB form shifts these by
// 2, giving 15 and 17. The two trailing size_t take the hidden lengths of TRANS and EQUED.
#define ZRV_GERFSX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *trans, const char *equed, const int *n, const int *nrhs, const T *a,       \
                             const int *lda, const T *af, const int *ldaf, const int *ipiv,                        \
                             const zrv_refine::Real<T> *r, const zrv_refine::Real<T> *c, const T *b, const int *ldb, \
                             T *x, const int *ldx, ZRV_BOUNDS(T), size_t, size_t) {                                 \
        Call<T> k = make_call<T>(GE, #NAME, trans, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, ipiv, r, c, b, \
                                 ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params);        \
        *info = refiner(k);                                                                                         \
    }
// One expansion per precision; CGERFSX and SGERFSX share float as the real type of scales and
// bounds, as ZGERFSX and DGERFSX share double.
ZRV_GERFSX(SGERFSX, float)
ZRV_GERFSX(DGERFSX, double)
ZRV_GERFSX(CGERFSX, c8)
ZRV_GERFSX(ZGERFSX, c16)

#define ZRV_GBRFSX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *trans, const char *equed, const int *n, const int *kl, const int *ku,     \
                             const int *nrhs, const T *ab, const int *ldab, const T *afb, const int *ldafb,         \
                             const int *ipiv, const zrv_refine::Real<T> *r, const zrv_refine::Real<T> *c,          \
                             const T *b, const int *ldb, T *x, const int *ldx, ZRV_BOUNDS(T), size_t, size_t) {     \
        Call<T> k = make_call<T>(GB, #NAME, trans, equed, n, kl, ku, nrhs, ab, ldab, afb, ldafb, ipiv, r, c, b, ldb, \
                                 x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params);             \
        *info = refiner(k);                                                                                         \
    }
ZRV_GBRFSX(SGBRFSX, float)
ZRV_GBRFSX(DGBRFSX, double)
ZRV_GBRFSX(CGBRFSX, c8)
ZRV_GBRFSX(ZGBRFSX, c16)

#define ZRV_PORFSX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *uplo, const char *equed, const int *n, const int *nrhs, const T *a,        \
                             const int *lda, const T *af, const int *ldaf, const zrv_refine::Real<T> *s,           \
                             const T *b, const int *ldb, T *x, const int *ldx, ZRV_BOUNDS(T), size_t, size_t) {     \
        Call<T> k = make_call<T>(PO, #NAME, uplo, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, nullptr, s,   \
                                 nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams,     \
                                 params);                                                                           \
        *info = refiner(k);                                                                                         \
    }
ZRV_PORFSX(SPORFSX, float)
ZRV_PORFSX(DPORFSX, double)
ZRV_PORFSX(CPORFSX, c8)
ZRV_PORFSX(ZPORFSX, c16)

#define ZRV_SYRFSX(NAME, KIND, T)                                                                                   \
    ZRV_REF_EXPORT void NAME(const char *uplo, const char *equed, const int *n, const int *nrhs, const T *a,        \
                             const int *lda, const T *af, const int *ldaf, const int *ipiv,                        \
                             const zrv_refine::Real<T> *s, const T *b, const int *ldb, T *x, const int *ldx,       \
                             ZRV_BOUNDS(T), size_t, size_t) {                                                       \
        Call<T> k = make_call<T>(KIND, #NAME, uplo, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, ipiv, s,    \
                                 nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams,     \
                                 params);                                                                           \
        *info = refiner(k);                                                                                         \
    }
ZRV_SYRFSX(SSYRFSX, SY, float)
ZRV_SYRFSX(DSYRFSX, SY, double)
ZRV_SYRFSX(CSYRFSX, SY, c8)
ZRV_SYRFSX(ZSYRFSX, SY, c16)
ZRV_SYRFSX(CHERFSX, HE, c8)
ZRV_SYRFSX(ZHERFSX, HE, c16)

// The drivers: FACT first, the pivot growth after RCOND.
#define ZRV_DRIVER_BOUNDS(T)                                                                                      \
    zrv_refine::Real<T> *rcond, zrv_refine::Real<T> *rpvgrw, zrv_refine::Real<T> *berr, const int *n_err_bnds,   \
        zrv_refine::Real<T> *err_norm, zrv_refine::Real<T> *err_comp, const int *nparams,                       \
        zrv_refine::Real<T> *params, void *, void *, int *info

#define ZRV_GESVXX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *fact, const char *trans, const int *n, const int *nrhs, T *a,             \
                             const int *lda, T *af, const int *ldaf, int *ipiv, char *equed, zrv_refine::Real<T> *r, \
                             zrv_refine::Real<T> *c, T *b, const int *ldb, T *x, const int *ldx,                  \
                             ZRV_DRIVER_BOUNDS(T), size_t, size_t, size_t) {                                        \
        Call<T> k = make_call<T>(GE, #NAME, trans, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, ipiv, r, c, b, \
                                 ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params);        \
        k.fact = *fact;                                                                                             \
        k.rpvgrw = rpvgrw;                                                                                          \
        *info = expert_driver(k);                                                                                   \
    }
ZRV_GESVXX(SGESVXX, float)
ZRV_GESVXX(DGESVXX, double)
ZRV_GESVXX(CGESVXX, c8)
ZRV_GESVXX(ZGESVXX, c16)

#define ZRV_GBSVXX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *fact, const char *trans, const int *n, const int *kl, const int *ku,      \
                             const int *nrhs, T *ab, const int *ldab, T *afb, const int *ldafb, int *ipiv,          \
                             char *equed, zrv_refine::Real<T> *r, zrv_refine::Real<T> *c, T *b, const int *ldb,    \
                             T *x, const int *ldx, ZRV_DRIVER_BOUNDS(T), size_t, size_t, size_t) {                  \
        Call<T> k = make_call<T>(GB, #NAME, trans, equed, n, kl, ku, nrhs, ab, ldab, afb, ldafb, ipiv, r, c, b, ldb, \
                                 x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams, params);             \
        k.fact = *fact;                                                                                             \
        k.rpvgrw = rpvgrw;                                                                                          \
        *info = expert_driver(k);                                                                                   \
    }
ZRV_GBSVXX(SGBSVXX, float)
ZRV_GBSVXX(DGBSVXX, double)
ZRV_GBSVXX(CGBSVXX, c8)
ZRV_GBSVXX(ZGBSVXX, c16)

#define ZRV_POSVXX(NAME, T)                                                                                         \
    ZRV_REF_EXPORT void NAME(const char *fact, const char *uplo, const int *n, const int *nrhs, T *a,              \
                             const int *lda, T *af, const int *ldaf, char *equed, zrv_refine::Real<T> *s, T *b,    \
                             const int *ldb, T *x, const int *ldx, ZRV_DRIVER_BOUNDS(T), size_t, size_t, size_t) { \
        Call<T> k = make_call<T>(PO, #NAME, uplo, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, nullptr, s,   \
                                 nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams,     \
                                 params);                                                                           \
        k.fact = *fact;                                                                                             \
        k.rpvgrw = rpvgrw;                                                                                          \
        *info = expert_driver(k);                                                                                   \
    }
ZRV_POSVXX(SPOSVXX, float)
ZRV_POSVXX(DPOSVXX, double)
ZRV_POSVXX(CPOSVXX, c8)
ZRV_POSVXX(ZPOSVXX, c16)

#define ZRV_SYSVXX(NAME, KIND, T)                                                                                   \
    ZRV_REF_EXPORT void NAME(const char *fact, const char *uplo, const int *n, const int *nrhs, T *a,              \
                             const int *lda, T *af, const int *ldaf, int *ipiv, char *equed, zrv_refine::Real<T> *s, \
                             T *b, const int *ldb, T *x, const int *ldx, ZRV_DRIVER_BOUNDS(T), size_t, size_t,     \
                             size_t) {                                                                              \
        Call<T> k = make_call<T>(KIND, #NAME, uplo, equed, n, nullptr, nullptr, nrhs, a, lda, af, ldaf, ipiv, s,    \
                                 nullptr, b, ldb, x, ldx, rcond, berr, n_err_bnds, err_norm, err_comp, nparams,     \
                                 params);                                                                           \
        k.fact = *fact;                                                                                             \
        k.rpvgrw = rpvgrw;                                                                                          \
        *info = expert_driver(k);                                                                                   \
    }
ZRV_SYSVXX(SSYSVXX, SY, float)
ZRV_SYSVXX(DSYSVXX, SY, double)
ZRV_SYSVXX(CSYSVXX, SY, c8)
ZRV_SYSVXX(ZSYSVXX, SY, c16)
ZRV_SYSVXX(CHESVXX, HE, c8)
ZRV_SYSVXX(ZHESVXX, HE, c16)
