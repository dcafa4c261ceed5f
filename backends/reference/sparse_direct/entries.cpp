// The direct solver's exported back-end names: the solver itself (32- and 64-bit integers), its
// initialisation, and the support routines (environment, store and restore, Schur export,
// diagonals). Every argument comes by address.
#include <cstring>

#include "solver.h"

using zrv_sd::Call;

namespace {

template <typename I>
int clamp(I value) {
    return value > static_cast<I>(2147483647)    ? 2147483647
           : value < static_cast<I>(-2147483647) ? -2147483647
                                                 : static_cast<int>(value);
}

template <typename I>
int run_solver(void **pt, const I *maxfct, const I *mnum, const I *mtype, const I *phase, const I *n, const void *a,
               const I *ia, const I *ja, I *perm, const I *nrhs, I *iparm, const I *msglvl, void *b, void *x,
               I *error) {
    int status = zrv_sd::kInconsistent;
    // 64-bit sizes beyond int cannot be addressed on this 32-bit library anyway: inconsistent.
    auto fits = [](const I *v) { return v != nullptr && *v == static_cast<I>(clamp(*v)); };
    if (fits(maxfct) && fits(mnum) && fits(mtype) && fits(phase) && fits(n) && fits(nrhs) && fits(msglvl) &&
        iparm != nullptr) {
        // The 64-bit form works on an int copy of iparm that goes back afterwards.
        int params[zrv_sd::kParams];
        for (int k = 0; k < zrv_sd::kParams; ++k) params[k] = clamp(iparm[k]);
        const Call call{pt, clamp(*maxfct), clamp(*mnum), clamp(*mtype), clamp(*phase),  clamp(*n), a, ia,
                        ja, perm,           clamp(*nrhs), params,        clamp(*msglvl), b,         x, sizeof(I) == 8};
        status = zrv_sd::run(call);
        for (int k = 0; k < zrv_sd::kParams; ++k) iparm[k] = params[k];
    }
    if (error != nullptr) *error = status;
    return status;
}

}  // namespace

ZRV_REF_EXPORT int duraduv(void **pt, const int *maxfct, const int *mnum, const int *mtype, const int *phase,
                           const int *n, const void *a, const int *ia, const int *ja, int *perm, const int *nrhs,
                           int *iparm, const int *msglvl, void *b, void *x, int *error) {
    return run_solver(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, error);
}

ZRV_REF_EXPORT int duraduv_64(void **pt, const long long *maxfct, const long long *mnum, const long long *mtype,
                              const long long *phase, const long long *n, const void *a, const long long *ia,
                              const long long *ja, long long *perm, const long long *nrhs, long long *iparm,
                              const long long *msglvl, void *b, void *x, long long *error) {
    return run_solver(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, error);
}

// The typed forms, to which the solver's generic Fortran interface resolves by the type of the
// arrays: s, d (real float, double), sc, dc (complex float, double), _64 with 64-bit integers, _2d
// with B and X as n x nrhs arrays (the same column-major storage). Each is the same call for arrays
// of its type; a call whose matrix type or iparm[27] (with the caller's own parameters) names
// another type is refused as inconsistent (-1) rather than having its arrays read at the wrong width.
namespace {

template <bool kSingle, bool kComplex, typename I>
int run_typed(void **pt, const I *maxfct, const I *mnum, const I *mtype, const I *phase, const I *n, const void *a,
              const I *ia, const I *ja, I *perm, const I *nrhs, I *iparm, const I *msglvl, void *b, void *x, I *error) {
    if (mtype != nullptr && iparm != nullptr) {
        const I t = *mtype;
        const bool complex = t == 3 || t == 4 || t == -4 || t == 6 || t == 13;
        const bool real = t == 1 || t == 2 || t == -2 || t == 11;
        const bool single = iparm[0] != 0 && iparm[27] == 1;
        if ((complex || real) && (complex != kComplex || single != kSingle)) {
            if (error != nullptr) *error = zrv_sd::kInconsistent;
            return zrv_sd::kInconsistent;
        }
    }
    return run_solver(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, x, error);
}

}  // namespace

#define ZRV_DURADUV_TYPED(name, I, single, complex)                                                                   \
    ZRV_REF_EXPORT int name(void **pt, const I *maxfct, const I *mnum, const I *mtype, const I *phase, const I *n,    \
                            const void *a, const I *ia, const I *ja, I *perm, const I *nrhs, I *iparm,                \
                            const I *msglvl, void *b, void *x, I *error) {                                            \
        return run_typed<single, complex>(pt, maxfct, mnum, mtype, phase, n, a, ia, ja, perm, nrhs, iparm, msglvl, b, \
                                          x, error);                                                                  \
    }
#define ZRV_DURADUV_TYPED_FORMS(p, single, complex)                 \
    ZRV_DURADUV_TYPED(duraduv_##p, int, single, complex)            \
    ZRV_DURADUV_TYPED(duraduv_##p##_2d, int, single, complex)       \
    ZRV_DURADUV_TYPED(duraduv_##p##_64, long long, single, complex) \
    ZRV_DURADUV_TYPED(duraduv_##p##_64_2d, long long, single, complex)

ZRV_DURADUV_TYPED_FORMS(s, true, false)
ZRV_DURADUV_TYPED_FORMS(d, false, false)
ZRV_DURADUV_TYPED_FORMS(sc, true, true)
ZRV_DURADUV_TYPED_FORMS(dc, false, true)

ZRV_REF_EXPORT int duraduvinit(void **pt, const int *mtype, int *iparm) {
    if (pt != nullptr)
        for (int k = 0; k < zrv_sd::kParams; ++k) pt[k] = nullptr;
    if (iparm != nullptr) zrv_sd::default_parameters(mtype != nullptr ? *mtype : 11, iparm);
    return 0;
}

// The environment of a handle: parameter 1 is the out-of-core file name, kept (and given back)
// although this solver always works in memory.
namespace {

constexpr int kOocFileName = 1;

int get_name(void *const *pt, const int *param, char *value, size_t capacity) {
    zrv_sd::Solver *solver = zrv_sd::handle_of(pt);
    if (solver == nullptr || param == nullptr || *param != kOocFileName || value == nullptr) return 1;
    const char *name = zrv_sd::solver_file_name(solver);
    const size_t length = std::strlen(name);
    if (capacity == 0) {
        std::memcpy(value, name, length + 1);
    } else {  // a Fortran CHARACTER: blank-padded
        for (size_t k = 0; k < capacity; ++k) value[k] = k < length ? name[k] : ' ';
    }
    return 0;
}

// VALUE has LENGTH characters, trailing blanks not counted (Fortran), or is a C string (FORTRAN false).
int set_name(void *const *pt, const int *param, const char *value, bool fortran, size_t length) {
    zrv_sd::Solver *solver = zrv_sd::handle_of(pt);
    if (solver == nullptr || param == nullptr || *param != kOocFileName || value == nullptr) return 1;
    if (!fortran) length = std::strlen(value);
    while (fortran && length > 0 && value[length - 1] == ' ') --length;
    if (length >= static_cast<size_t>(zrv_sd::kFileNameLength)) return 1;
    char *name = zrv_sd::solver_file_name(solver);
    std::memcpy(name, value, length);
    name[length] = '\0';
    return 0;
}

}  // namespace

ZRV_REF_EXPORT int duraduv_getenv(void *const *pt, const int *param, char *value) {
    return get_name(pt, param, value, 0);
}
ZRV_REF_EXPORT int duraduv_setenv(void *const *pt, const int *param, const char *value) {
    return set_name(pt, param, value, false, 0);
}
// Fortran forms: VALUE is a CHARACTER of LENGTH characters.
ZRV_REF_EXPORT int duraduv_getenv_f(void *const *pt, const int *param, char *value, size_t length) {
    return length == 0 ? 1 : get_name(pt, param, value, length);
}
ZRV_REF_EXPORT int duraduv_setenv_f(void *const *pt, const int *param, const char *value, size_t length) {
    return set_name(pt, param, value, true, length);
}

// Store and restore: the handle's state in a file of DIRECTORY (see store.cpp).
namespace {

template <typename I>
int finish(int status, I *error) {
    if (error != nullptr) *error = status;
    return status;
}

}  // namespace

ZRV_REF_EXPORT int duraduv_handle_store(void **pt, const char *directory, int *error) {
    return finish(zrv_sd::store(zrv_sd::handle_of(pt), directory), error);
}
ZRV_REF_EXPORT int duraduv_handle_restore(void **pt, const char *directory, int *error) {
    return finish(zrv_sd::restore(pt, directory, false), error);
}
ZRV_REF_EXPORT int duraduv_handle_delete(const char *directory, int *error) {
    return finish(zrv_sd::delete_stored(directory), error);
}
ZRV_REF_EXPORT int duraduv_handle_store_64(void **pt, const char *directory, long long *error) {
    return finish(zrv_sd::store(zrv_sd::handle_of(pt), directory), error);
}
ZRV_REF_EXPORT int duraduv_handle_restore_64(void **pt, const char *directory, long long *error) {
    return finish(zrv_sd::restore(pt, directory, true), error);
}
ZRV_REF_EXPORT int duraduv_handle_delete_64(const char *directory, long long *error) {
    return finish(zrv_sd::delete_stored(directory), error);
}

// Export of the Schur complement in CSR: STEP 1 registers the arrays the next factorisation with
// iparm[35] < 0 fills, STEP -1 forgets them. The suffix fixes the values' precision (s, c: float;
// d, z: double; none: as the handle's iparm[27]); the integer width is the handle's interface.
namespace {

int export_schur(void *const *pt, void *values, void *rows, void *columns, const int *step, int *error, int precision) {
    zrv_sd::Solver *solver = zrv_sd::handle_of(pt);
    int status = zrv_sd::kOk;
    if (solver == nullptr || step == nullptr || (*step != 1 && *step != -1) ||
        (*step == 1 && (values == nullptr || rows == nullptr || columns == nullptr))) {
        status = zrv_sd::kInconsistent;
    } else {
        zrv_sd::SchurExport &e = *zrv_sd::solver_schur_export(solver);
        e = zrv_sd::SchurExport{};
        if (*step == 1) {
            e = {values, rows, columns, false, precision};
            // The integer width follows the interface the handle was made with.
            e.wide = zrv_sd::solver_is_wide(solver);
        }
    }
    return finish(status, error);
}

}  // namespace

ZRV_REF_EXPORT int duraduv_export_schur(void *const *pt, void *values, void *rows, void *columns, const int *step,
                                        const int *, int *error) {
    return export_schur(pt, values, rows, columns, step, error, 0);
}
ZRV_REF_EXPORT int duraduv_export_schur_s(void *const *pt, void *values, void *rows, void *columns, const int *step,
                                          const int *, int *error) {
    return export_schur(pt, values, rows, columns, step, error, 1);
}
ZRV_REF_EXPORT int duraduv_export_schur_d(void *const *pt, void *values, void *rows, void *columns, const int *step,
                                          const int *, int *error) {
    return export_schur(pt, values, rows, columns, step, error, 2);
}
ZRV_REF_EXPORT int duraduv_export_schur_c(void *const *, void *, void *, void *, const int *, const int *, int *)
    ZRV_REF_ALIAS(duraduv_export_schur_s);
ZRV_REF_EXPORT int duraduv_export_schur_z(void *const *, void *, void *, void *, const int *, const int *, int *)
    ZRV_REF_ALIAS(duraduv_export_schur_d);

// The pivots of the factorisation (DF) and the diagonal of A (DA) of matrix MNUM, each at its
// original row; _d and _z give them in double whatever iparm[27] said.
namespace {

int getdiag(void *const *pt, void *df, void *da, const int *mnum, int *error, int precision) {
    const int status = mnum == nullptr ? zrv_sd::kInconsistent
                                       : zrv_sd::solver_diagonals(zrv_sd::handle_of(pt), *mnum, df, da, precision);
    return finish(status, error);
}

}  // namespace

ZRV_REF_EXPORT int duraduv_getdiag(void *const *pt, void *df, void *da, const int *mnum, int *error) {
    return getdiag(pt, df, da, mnum, error, 0);
}
ZRV_REF_EXPORT int duraduv_getdiag_d(void *const *pt, void *df, void *da, const int *mnum, int *error) {
    return getdiag(pt, df, da, mnum, error, 2);
}
ZRV_REF_EXPORT int duraduv_getdiag_z(void *const *, void *, void *, const int *, int *)
    ZRV_REF_ALIAS(duraduv_getdiag_d);
