// LAPACKE forms of the factorisations without pivoting, with lapacke.h's conventions: a leading
// layout (101 row-major, 102 column-major), the Fortran routine's INFO returned (its negative
// codes moved by one for the layout argument), -1 and LAPACKE_xerbla for an unknown layout, a
// row-major array's leading dimension checked here, then the array transposed into a column-major
// copy, factored and transposed back (-1011 when that copy cannot be allocated). The high-level
// forms skip LAPACKE's optional NaN check of the input (it only rejects, never changes, a result)
// and LAPACKE_zrv_?getrinp allocates the blocked inverse's work space itself.
#include <algorithm>
#include <cstdlib>

#include "wrapped.h"

namespace {
using namespace zrv_nopivot;

constexpr int kRowMajor = 101, kColMajor = 102;
constexpr int kTransposeMemoryError = -1011, kWorkMemoryError = -1010;

int bad_argument(const char *name, int code) {
    lapacke_xerbla()(name, code);
    return code;
}

// Runs COMPUTE(column-major copy, its leading dimension) on the row-major M x N array A.
template <typename T, typename Compute>
int on_column_major_copy(int m, int n, T *a, int lda, Compute compute) {
    const int lda_t = std::max(1, m);
    T *copy = static_cast<T *>(std::malloc(sizeof(T) * lda_t * std::max(1, n)));
    if (copy == nullptr) return kTransposeMemoryError;
    ge_trans<T>()(kRowMajor, m, n, a, lda, copy, lda_t);
    const int info = compute(copy, lda_t);
    ge_trans<T>()(kColMajor, m, n, copy, lda_t, a, lda);
    std::free(copy);
    return info;
}

int shifted(int info) { return info < 0 ? info - 1 : info; }

// COMPLETE: LAPACKE_zrv_?getrfnp (no NFACT, LDA is argument 5); otherwise ?getrfnpi.
template <typename T>
int getrfnp_work(const char *name, const char *fortran, bool complete, int layout, int m, int n, int nfact, T *a,
                 int lda) {
    auto compute = [&](T *matrix, int ld) {
        int info = 0;
        if (complete)
            fortran_getrfnp<T>(fortran, m, n, matrix, ld, &info);
        else
            fortran_getrfnpi<T>(fortran, m, n, nfact, matrix, ld, &info, true);
        return shifted(info);
    };
    if (layout == kColMajor) return compute(a, lda);
    if (layout != kRowMajor) return bad_argument(name, -1);
    if (lda < n) return bad_argument(name, complete ? -5 : -6);
    const int info = on_column_major_copy(m, n, a, lda, compute);
    if (info == kTransposeMemoryError) lapacke_xerbla()(name, info);
    return info;
}

template <typename T>
int getrinp_work(const char *name, const char *fortran, int layout, int n, T *a, int lda, T *work, int lwork) {
    auto compute = [&](T *matrix, int ld) {
        int info = 0;
        fortran_getrinp<T>(fortran, n, matrix, ld, work, lwork, &info);
        return shifted(info);
    };
    if (layout == kColMajor) return compute(a, lda);
    if (layout != kRowMajor) return bad_argument(name, -1);
    if (lda < n) return bad_argument(name, -4);
    if (lwork == -1) return compute(a, std::max(1, n));  // a query: nothing is read or written but WORK
    const int info = on_column_major_copy(n, n, a, lda, compute);
    if (info == kTransposeMemoryError) lapacke_xerbla()(name, info);
    return info;
}

template <typename T>
int getrinp(const char *name, const char *work_name, const char *fortran, int layout, int n, T *a, int lda) {
    if (layout != kColMajor && layout != kRowMajor) return bad_argument(name, -1);
    T size_word(0);
    int info = getrinp_work<T>(work_name, fortran, layout, n, a, lda, &size_word, -1);
    if (info != 0) return info;
    const int lwork = static_cast<int>(std::real(size_word));
    T *work = static_cast<T *>(std::malloc(sizeof(T) * lwork));
    if (work == nullptr) return bad_argument(name, kWorkMemoryError);
    info = getrinp_work<T>(work_name, fortran, layout, n, a, lda, work, lwork);
    std::free(work);
    return info;
}
}  // namespace

#define ZRV_NOPIVOT_LAPACKE(p, P, T)                                                                                   \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrfnp_work(int layout, int m, int n, T *a, int lda) {                        \
        return getrfnp_work<T>("LAPACKE_zrv_" #p "getrfnp_work", "ZRV_" #P "GETRFNP", true, layout, m, n, 0, a, lda);  \
    }                                                                                                                  \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrfnp(int layout, int m, int n, T *a, int lda) {                             \
        return getrfnp_work<T>("LAPACKE_zrv_" #p "getrfnp", "ZRV_" #P "GETRFNP", true, layout, m, n, 0, a, lda);       \
    }                                                                                                                  \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrfnpi_work(int layout, int m, int n, int nfact, T *a, int lda) {            \
        return getrfnp_work<T>("LAPACKE_zrv_" #p "getrfnpi_work", "ZRV_" #P "GETRFNPI", false, layout, m, n, nfact, a, \
                               lda);                                                                                   \
    }                                                                                                                  \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrfnpi(int layout, int m, int n, int nfact, T *a, int lda) {                 \
        return getrfnp_work<T>("LAPACKE_zrv_" #p "getrfnpi", "ZRV_" #P "GETRFNPI", false, layout, m, n, nfact, a,      \
                               lda);                                                                                   \
    }                                                                                                                  \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrinp_work(int layout, int n, T *a, int lda, T *work, int lwork) {           \
        return getrinp_work<T>("LAPACKE_zrv_" #p "getrinp_work", "ZRV_" #P "GETRINP", layout, n, a, lda, work, lwork); \
    }                                                                                                                  \
    ZRV_REF_EXPORT int LAPACKE_zrv_##p##getrinp(int layout, int n, T *a, int lda) {                                    \
        return getrinp<T>("LAPACKE_zrv_" #p "getrinp", "LAPACKE_zrv_" #p "getrinp_work", "ZRV_" #P "GETRINP", layout,  \
                          n, a, lda);                                                                                  \
    }

ZRV_NOPIVOT_LAPACKE(s, S, float)
ZRV_NOPIVOT_LAPACKE(d, D, double)
ZRV_NOPIVOT_LAPACKE(c, C, c8)
ZRV_NOPIVOT_LAPACKE(z, Z, c16)
