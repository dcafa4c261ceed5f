// The back-end names of the trust-region solvers, ?TRNLSP_* (no bounds) and ?TRNLSPBC_* (bounds
// LW <= x <= UP), for double and float: every argument by address, the published return codes.
// The handle is the caller's pointer-sized word; init stores the solver's address in it.
#include "trust_region.h"

namespace {
using namespace zrv_nls;

// The kind goes into the handle's mark, so a bounded handle passed to the unbounded routines, or
// the reverse, fails live() and is refused with kInvalidOption.
constexpr Kind kind_of(bool bounded) { return bounded ? kBoundedSolver : kPlainSolver; }

template <typename T>
int init(void **handle, const int *n, const int *m, T *x, const T *lower, const T *upper, const T *eps,
         const int *iter1, const int *iter2, const T *rs, bool bounded) {
    // The handle is cleared before any other check, so every failed init leaves it null and later
    // calls on it are refused.
    if (handle == nullptr) return kInvalidOption;
    *handle = nullptr;
    if (n == nullptr || m == nullptr || eps == nullptr || iter1 == nullptr || iter2 == nullptr || rs == nullptr ||
        (bounded && (lower == nullptr || upper == nullptr)))
        return kInvalidOption;
    // The solver reads the six eps this way: eps[0] minimum radius, eps[1] residual norm, eps[2]
    // Jacobian column norm, eps[3] step norm, eps[4] relative model decrease, eps[5] tolerance of
    // the lambda iteration (default 1e-10 when not positive, capped at 0.5).
    double e[6];
    convert(eps, 6, e);
    Solver *s = nullptr;
    // create_solver refuses non-positive sizes and negative iteration counts, and keeps the
    // caller's x by address. A non-positive or non-finite rs gives radius 100. The single flag
    // makes trial points round to float.
    const int status = create_solver(&s, mark<T>(kind_of(bounded)), bounded, sizeof(T) == 4, *n, *m, x, e, *iter1,
                                     *iter2, static_cast<double>(*rs));
    if (status != kSuccess) return status;
    // The bounds are copied into the solver's own doubles once, here. NaN bounds or lower > upper
    // are refused only at the first SOLVE, by start().
    if (bounded) {
        convert(lower, static_cast<size_t>(*n), s->lower);
        convert(upper, static_cast<size_t>(*n), s->upper);
    }
    *handle = s;
    return kSuccess;
}

// info[0] handle, info[1] fjac, info[2] fvec, then eps, or LW, UP and eps with bounds. The sizes
// have no info code: sizes that are not positive, or not the handle's, make the answer
// TR_INVALID_OPTION (the arrays are still examined when the sizes allow it).
template <typename T>
int check(void **handle, const int *n, const int *m, const T *fjac, const T *fvec, const T *lower, const T *upper,
          const T *eps, int *info, bool bounded) {
    if (info == nullptr) return kInvalidOption;
    const Solver *s = live<Solver, T>(handle, kind_of(bounded));
    // With bad sizes the counts become 0, so fjac, fvec and the bounds are examined over zero
    // elements. For example, n = 3 and m = 5 examine 15 fjac and 5 fvec entries.
    const bool sizes = n != nullptr && m != nullptr && *n > 0 && *m > 0;
    const long long nn = sizes ? *n : 0, mm = sizes ? *m : 0;
    info[0] = s == nullptr ? 1 : 0;
    info[1] = check_array(fjac, mm * nn);
    info[2] = check_array(fvec, mm);
    // info[4] and info[5] are zeroed so the unbounded form, which uses only info[0..3], still
    // leaves defined values there.
    info[4] = info[5] = 0;
    if (bounded) {
        info[3] = check_array(lower, nn);
        info[4] = check_array(upper, nn);
        // The pairwise test runs only when both bound arrays passed check_array, since it reads
        // every element. Any crossed pair marks both entries 4.
        if (info[3] == 0 && info[4] == 0)
            for (long long j = 0; j < nn; ++j)
                if (lower[j] > upper[j]) info[3] = info[4] = 4;
        info[5] = check_array(eps, 6, true);
    } else {
        info[3] = check_array(eps, 6, true);
    }
    // info is filled in full before this, so the caller sees the array findings even when the
    // sizes are refused.
    if (!sizes || (s != nullptr && (s->n != *n || s->m != *m))) return kInvalidOption;
    return kSuccess;
}

template <typename T>
int solve(void **handle, T *fvec, T *fjac, int *request, bool bounded) {
    Solver *s = live<Solver, T>(handle, kind_of(bounded));
    if (s == nullptr || fvec == nullptr || fjac == nullptr || request == nullptr) return kInvalidOption;
    const size_t n = static_cast<size_t>(s->n), m = static_cast<size_t>(s->m);
    T *x = static_cast<T *>(s->x_caller);
    // The inputs are decided before solver_step, which advances the stage. The start stage reads
    // x, the two F stages read fvec, and the Jacobian stage reads fjac. Other arrays are not read,
    // so their contents at that call do not matter.
    const unsigned inputs = solver_inputs(*s);
    if (inputs & kX) convert(x, n, s->io_x);
    if (inputs & kF) convert(fvec, m, s->io_f);
    if (inputs & kJ) convert(fjac, m * n, s->jac);
    unsigned outputs = 0;
    // The result is kInvalidOption when the array read at this stage holds a non-finite value,
    // with the stage unchanged. After a stop, request holds the negated stop code on every call.
    const int status = solver_step(*s, request, &outputs);
    // x is written back when a trial point is proposed, when start moves x into the box, or when a
    // rejection restores the current point. fvec is written back only on rejection, and fjac never
    // is.
    if (outputs & kX) convert(s->io_x, n, x);
    if (outputs & kF) convert(s->io_f, m, fvec);
    return status;
}

// r1 is the residual norm at the start point and r2 the norm at the last accepted point. The
// iteration count includes rejected trials.
template <typename T>
int get(void **handle, int *iter, int *st_cr, T *r1, T *r2, bool bounded) {
    const Solver *s = live<Solver, T>(handle, kind_of(bounded));
    if (s == nullptr || iter == nullptr || st_cr == nullptr || r1 == nullptr || r2 == nullptr) return kInvalidOption;
    *iter = s->iterations;
    *st_cr = s->stop;
    *r1 = static_cast<T>(s->r1);
    *r2 = static_cast<T>(s->r2);
    return kSuccess;
}

template <typename T>
int remove(void **handle, bool bounded) {
    Solver *s = live<Solver, T>(handle, kind_of(bounded));
    if (s == nullptr) return kInvalidOption;
    // destroy_solver clears the mark before freeing. Nulling the handle makes a repeated delete
    // return kInvalidOption.
    destroy_solver(s);
    *handle = nullptr;
    return kSuccess;
}

}  // namespace

// One row per precision: P the name's letter, T the element type.
#define ZRV_TRNLSP(P, T)                                                                                               \
    ZRV_REF_EXPORT int P##TRNLSP_INIT(void **handle, const int *n, const int *m, T *x, const T *eps, const int *iter1, \
                                      const int *iter2, const T *rs) {                                                 \
        return init<T>(handle, n, m, x, nullptr, nullptr, eps, iter1, iter2, rs, false);                               \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSP_CHECK(void **handle, const int *n, const int *m, const T *fjac, const T *fvec,        \
                                       const T *eps, int *info) {                                                      \
        return check<T>(handle, n, m, fjac, fvec, nullptr, nullptr, eps, info, false);                                 \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSP_SOLVE(void **handle, T *fvec, T *fjac, int *request) {                                \
        return solve<T>(handle, fvec, fjac, request, false);                                                           \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSP_GET(void **handle, int *iter, int *st_cr, T *r1, T *r2) {                             \
        return get<T>(handle, iter, st_cr, r1, r2, false);                                                             \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSP_DELETE(void **handle) { return remove<T>(handle, false); }                            \
    ZRV_REF_EXPORT int P##TRNLSPBC_INIT(void **handle, const int *n, const int *m, T *x, const T *lw, const T *up,     \
                                        const T *eps, const int *iter1, const int *iter2, const T *rs) {               \
        return init<T>(handle, n, m, x, lw, up, eps, iter1, iter2, rs, true);                                          \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSPBC_CHECK(void **handle, const int *n, const int *m, const T *fjac, const T *fvec,      \
                                         const T *lw, const T *up, const T *eps, int *info) {                          \
        return check<T>(handle, n, m, fjac, fvec, lw, up, eps, info, true);                                            \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSPBC_SOLVE(void **handle, T *fvec, T *fjac, int *request) {                              \
        return solve<T>(handle, fvec, fjac, request, true);                                                            \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSPBC_GET(void **handle, int *iter, int *st_cr, T *r1, T *r2) {                           \
        return get<T>(handle, iter, st_cr, r1, r2, true);                                                              \
    }                                                                                                                  \
    ZRV_REF_EXPORT int P##TRNLSPBC_DELETE(void **handle) { return remove<T>(handle, true); }

// The mark's precision letter comes from sizeof(T): 'S' for the float row and 'D' for the double
// row. A handle therefore works only with routines of its own letter.
ZRV_TRNLSP(D, double)
ZRV_TRNLSP(S, float)
