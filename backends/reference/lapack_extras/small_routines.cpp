// The small additions: ?LARFP, the LAPACKE conjugating transposition, the automatic-offload
// inquiry, and LAPACKE's error report for the family's C forms.
#include "common.h"

namespace zrv_extras {
void lapacke_illegal_argument(const char *name, int info) {
    static void *slot;
    using Xerbla = void(const char *, int);
    zrv_ref::cached_function<Xerbla>(slot, zrv_ref::LAPACKE, "LAPACKE_xerbla")(name, info);
}
}  // namespace zrv_extras

namespace {
using namespace zrv_extras;

// ?LARFP is LAPACK 3.2's name of ?LARFGP (elementary reflector with a non-negative beta).
template <typename T>
using Larfgp = void(const int *, T *, T *, const int *, T *);
void *larfgp_slots[4];
const char *const kLarfgp[4] = {"slarfgp_", "dlarfgp_", "clarfgp_", "zlarfgp_"};

// OUT := the M x N matrix IN (in LAYOUT) conjugated, in the other layout: LAPACKE's ?ge_trans
// with conjugation. Like it, nothing is done for an unknown layout or a null array, and the
// copy stays within the leading dimensions given.
template <typename T>
void ge_transc(int layout, int m, int n, const T *in, int ldin, T *out, int ldout) {
    if (in == nullptr || out == nullptr) return;
    int x, y;  // IN's elements (i, j) at in[j * ldin + i] for i < y, j < x go to out[i * ldout + j].
    if (layout == kColMajor) {
        x = n;
        y = m;
    } else if (layout == kRowMajor) {
        x = m;
        y = n;
    } else {
        return;
    }
    const int rows = y < ldin ? y : ldin, cols = x < ldout ? x : ldout;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            out[static_cast<size_t>(i) * ldout + j] = std::conj(in[static_cast<size_t>(j) * ldin + i]);
}
}  // namespace

#define ZRV_LARFP(P, T)                                                                       \
    ZRV_REF_EXPORT void P##LARFP(const int *n, T *alpha, T *x, const int *incx, T *tau) {     \
        wrapped<Larfgp<T>, T>(larfgp_slots, kLarfgp)(n, alpha, x, incx, tau);                 \
    }
ZRV_LARFP(S, float)
ZRV_LARFP(D, double)
ZRV_LARFP(C, c8)
ZRV_LARFP(Z, c16)

ZRV_REF_EXPORT void LAPACKE_cge_transc(int layout, int m, int n, const c8 *in, int ldin, c8 *out, int ldout) {
    ge_transc(layout, m, n, in, ldin, out, ldout);
}
ZRV_REF_EXPORT void LAPACKE_zge_transc(int layout, int m, int n, const c16 *in, int ldin, c16 *out, int ldout) {
    ge_transc(layout, m, n, in, ldin, out, ldout);
}

// The automatic-offload inquiry. The reference back-end offloads nothing and has no devices, so
// it answers 0 ("no offload") as the function's result and writes none of the six arguments:
// which of them are outputs is not fixed by anything this back-end can rely on, and writing an
// input would corrupt the caller.
ZRV_REF_EXPORT int ZRV_AO_INQUIRY(void *, void *, void *, void *, void *, void *, size_t, size_t) { return 0; }
