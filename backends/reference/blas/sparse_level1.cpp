// Sparse level 1: a vector x in compressed form (its NZ values) and INDX, the position of each
// value in a vector y in full storage. Positions count from 1 in the Fortran forms and from 0 in
// the CBLAS forms, as the arrays of each language do.
//
//   ?AXPYI   y(indx(i)) += a * x(i)
//   ?DOTI    sum of x(i) * y(indx(i))   (the complex ?DOTCI/?DOTUI live in complex_functions.cpp)
//   ?GTHR    x(i) = y(indx(i))
//   ?GTHRZ   x(i) = y(indx(i)), then y(indx(i)) = 0
//   ?SCTR    y(indx(i)) = x(i)
//   ?ROTI    the plane rotation (c, s) of the pairs (x(i), y(indx(i))), as ?ROT applies it
//   cblas_?cabs1   |re z| + |im z|
//
// NZ <= 0 does nothing (?DOTI gives 0): the routines report no errors. The elements are taken
// in order; positions that repeat (which the published routines rule out) then see each update
// in turn.
#include "blas_common.h"

namespace {
using zrv_blas::c16;
using zrv_blas::c8;

template <typename T>
void axpyi(int nz, T a, const T *x, const int *indx, T *y, int base) {
    for (int i = 0; i < nz; ++i) y[indx[i] - base] += a * x[i];
}

template <typename T>
T doti(int nz, const T *x, const int *indx, const T *y, int base) {
    T sum = 0;
    for (int i = 0; i < nz; ++i) sum += x[i] * y[indx[i] - base];
    return sum;
}

template <typename T>
void gthr(int nz, const T *y, T *x, const int *indx, int base) {
    for (int i = 0; i < nz; ++i) x[i] = y[indx[i] - base];
}

template <typename T>
void gthrz(int nz, T *y, T *x, const int *indx, int base) {
    for (int i = 0; i < nz; ++i) {
        x[i] = y[indx[i] - base];
        y[indx[i] - base] = 0;
    }
}

template <typename T>
void sctr(int nz, const T *x, const int *indx, T *y, int base) {
    for (int i = 0; i < nz; ++i) y[indx[i] - base] = x[i];
}

template <typename T>
void roti(int nz, T *x, const int *indx, T *y, T c, T s, int base) {
    for (int i = 0; i < nz; ++i) {
        T &yi = y[indx[i] - base];
        const T xi = x[i];
        x[i] = c * xi + s * yi;
        yi = c * yi - s * xi;
    }
}

template <typename R, typename C>
R cabs1(const void *z) {
    const C v = *static_cast<const C *>(z);
    const R re = __real__ v, im = __imag__ v;
    return (re < 0 ? -re : re) + (im < 0 ? -im : im);
}
}  // namespace

// Fortran forms (every argument by address, positions from 1) and CBLAS forms (NZ and real
// scalars by value, a complex scalar by address, positions from 0).
#define ZRV_SPARSE_LEVEL1(P, p, T, A, VALUE)                                                                       \
    ZRV_REF_EXPORT void P##AXPYI(const int *nz, const T *a, const T *x, const int *indx, T *y) {                   \
        axpyi<T>(*nz, *a, x, indx, y, 1);                                                                          \
    }                                                                                                              \
    ZRV_REF_EXPORT void P##GTHR(const int *nz, const T *y, T *x, const int *indx) { gthr<T>(*nz, y, x, indx, 1); } \
    ZRV_REF_EXPORT void P##GTHRZ(const int *nz, T *y, T *x, const int *indx) { gthrz<T>(*nz, y, x, indx, 1); }     \
    ZRV_REF_EXPORT void P##SCTR(const int *nz, const T *x, const int *indx, T *y) { sctr<T>(*nz, x, indx, y, 1); } \
    ZRV_REF_EXPORT void cblas_##p##axpyi(int nz, A a, const T *x, const int *indx, T *y) {                         \
        axpyi<T>(nz, VALUE(T, a), x, indx, y, 0);                                                                  \
    }                                                                                                              \
    ZRV_REF_EXPORT void cblas_##p##gthr(int nz, const T *y, T *x, const int *indx) { gthr<T>(nz, y, x, indx, 0); } \
    ZRV_REF_EXPORT void cblas_##p##gthrz(int nz, T *y, T *x, const int *indx) { gthrz<T>(nz, y, x, indx, 0); }     \
    ZRV_REF_EXPORT void cblas_##p##sctr(int nz, const T *x, const int *indx, T *y) { sctr<T>(nz, x, indx, y, 0); }
#define ZRV_REAL_VALUE(T, a) (a)
#define ZRV_COMPLEX_VALUE(T, a) (*static_cast<const T *>(a))

ZRV_SPARSE_LEVEL1(S, s, float, float, ZRV_REAL_VALUE)
ZRV_SPARSE_LEVEL1(D, d, double, double, ZRV_REAL_VALUE)
ZRV_SPARSE_LEVEL1(C, c, c8, const void *, ZRV_COMPLEX_VALUE)
ZRV_SPARSE_LEVEL1(Z, z, c16, const void *, ZRV_COMPLEX_VALUE)

#define ZRV_SPARSE_REAL(P, p, T)                                                                      \
    ZRV_REF_EXPORT T P##DOTI(const int *nz, const T *x, const int *indx, const T *y) {                \
        return doti<T>(*nz, x, indx, y, 1);                                                           \
    }                                                                                                 \
    ZRV_REF_EXPORT void P##ROTI(const int *nz, T *x, const int *indx, T *y, const T *c, const T *s) { \
        roti<T>(*nz, x, indx, y, *c, *s, 1);                                                          \
    }                                                                                                 \
    ZRV_REF_EXPORT T cblas_##p##doti(int nz, const T *x, const int *indx, const T *y) {               \
        return doti<T>(nz, x, indx, y, 0);                                                            \
    }                                                                                                 \
    ZRV_REF_EXPORT void cblas_##p##roti(int nz, T *x, const int *indx, T *y, T c, T s) {              \
        roti<T>(nz, x, indx, y, c, s, 0);                                                             \
    }

ZRV_SPARSE_REAL(S, s, float)
ZRV_SPARSE_REAL(D, d, double)

ZRV_REF_EXPORT float cblas_scabs1(const void *z) { return cabs1<float, c8>(z); }
ZRV_REF_EXPORT double cblas_dcabs1(const void *z) { return cabs1<double, c16>(z); }
