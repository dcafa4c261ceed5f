// CSR drivers ?FEAST_SCSREV, ?FEAST_SCSRGV, ?FEAST_HCSREV, ?FEAST_HCSRGV (one-based arrays; uplo
// 'U' / 'L': that triangle, the other mirrors; 'F': every entry). A and B become one compressed-
// column pattern (their union, with the diagonal), z B - A is factored per contour point by
// UMFPACK's complex LU (one symbolic analysis for all points), and the positive definiteness of
// B is checked, when asked, by CHOLMOD's Cholesky.
#include <algorithm>

#include "driver.h"
#include "sparse.h"

namespace zrv_feast {
namespace {

template <typename T>
void csr(const char *uplo, const int *n, const T *a, const int *ia, const int *ja, const T *b, const int *ib,
         const int *jb, const Call<T> &c) {
    if (c.info == nullptr) return;
    const bool generalised = c.first == 9;
    const void *matrices[] = {uplo, n, a, ia, ja, b, ib, jb};
    int status = check_call(c, matrices, generalised ? 8 : 5, n ? *n : 0, true, generalised);
    const char tri = status == 0 ? triangle(uplo) : 0;
    if (status == 0 && tri == 0) status = bad_argument(1);
    const bool strict = status == 0 && c.fpm[kCheckMatrix] == 1;
    if (status == 0) status = check_csr(*n, tri, ia, ja, strict, 4);
    if (status == 0 && generalised) status = check_csr(*n, tri, ib, jb, strict, 7);
    if (status != 0) {
        *c.info = status;
        return;
    }
    Sparse<Wide<T>> op;
    status = op.load(*n, tri, a, ia, ja, generalised ? b : nullptr, ib, jb);
    if (status == 0 && generalised && c.fpm[kCheckDefinite] == 1) status = op.b_definite();
    if (status != 0) {
        *c.info = status;
        return;
    }
    drive<T>(op, *n, c);
}

}  // namespace
}  // namespace zrv_feast

using zrv_feast::c16;
using zrv_feast::c8;

#define ZRV_FEAST_CSREV(NAME, T)                                                                       \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const T *a, const int *ia, const int *ja, \
                             ZRV_FEAST_TAIL(T)) {                                                      \
        zrv_feast::csr<T>(uplo, n, a, ia, ja, nullptr, nullptr, nullptr, ZRV_FEAST_CALL(T, 6));        \
    }
#define ZRV_FEAST_CSRGV(NAME, T)                                                                                   \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const T *a, const int *ia, const int *ja, const T *b, \
                             const int *ib, const int *jb, ZRV_FEAST_TAIL(T)) {                                    \
        zrv_feast::csr<T>(uplo, n, a, ia, ja, b, ib, jb, ZRV_FEAST_CALL(T, 9));                                    \
    }
ZRV_FEAST_CSREV(SFEAST_SCSREV, float)
ZRV_FEAST_CSREV(DFEAST_SCSREV, double)
ZRV_FEAST_CSREV(CFEAST_HCSREV, c8)
ZRV_FEAST_CSREV(ZFEAST_HCSREV, c16)
ZRV_FEAST_CSRGV(SFEAST_SCSRGV, float)
ZRV_FEAST_CSRGV(DFEAST_SCSRGV, double)
ZRV_FEAST_CSRGV(CFEAST_HCSRGV, c8)
ZRV_FEAST_CSRGV(ZFEAST_HCSRGV, c16)
