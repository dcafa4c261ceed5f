// The family's routines and the standard LAPACK routines the tests compare them with, by
// precision, all called through libzrv.so.
#pragma once

#include <complex>
#include <cstddef>

#include "zrv_lapack_extensions.h"

extern "C" {
// Declares ?GTSV and ?LACPY for one precision prefix p, with T as the element pointer type. Every
// instance below passes void, so std::complex arrays cross as untyped addresses. The trailing
// size_t of ?LACPY is the hidden length of its UPLO character, which Fortran callers pass after
// the visible arguments.
#define LAPACK_EXTRAS_STANDARD(p, T, R)                                                                              \
    void p##gtsv_(const int *, const int *, T *, T *, T *, T *, const int *, int *);                                 \
    void p##lacpy_(const char *, const int *, const int *, const T *, const int *, T *, const int *, size_t);
LAPACK_EXTRAS_STANDARD(s, void, float)
LAPACK_EXTRAS_STANDARD(d, void, double)
LAPACK_EXTRAS_STANDARD(c, void, float)
LAPACK_EXTRAS_STANDARD(z, void, double)
void ssyev_(const char *, const char *, const int *, float *, const int *, float *, float *, const int *, int *,
            size_t, size_t);
// The two trailing size_t are the hidden lengths of JOBZ and UPLO; the tests pass 1 for each.
void dsyev_(const char *, const char *, const int *, double *, const int *, double *, double *, const int *, int *,
            size_t, size_t);
// The Hermitian drivers take an extra real RWORK array just before INFO, which the symmetric ones
// lack.
void cheev_(const char *, const char *, const int *, void *, const int *, float *, void *, const int *, float *,
            int *, size_t, size_t);
void zheev_(const char *, const char *, const int *, void *, const int *, double *, void *, const int *, double *,
            int *, size_t, size_t);
// ?STERF computes the eigenvalues of the symmetric tridiagonal matrix (d, e) in place, overwriting
// d and destroying e.
void ssterf_(const int *, float *, float *, int *);
void dsterf_(const int *, double *, double *, int *);
// Each of these takes one character and then its hidden length.
double dlamch_(const char *, size_t);
float slamch_(const char *, size_t);
}

namespace lapack_extras_test {

// Only declared: each specialization below maps one element type to its routines, so the typed
// tests write A::rdb and the like. A type without a specialization fails to compile where it is
// used.
template <typename T>
struct Api;

// P and p are the upper- and lower-case precision prefixes, and prefix holds P as a string for
// building XERBLA names. RDB names the band reduction, which differs by kind. Each member is a
// constexpr function pointer, so auto keeps the routine's exact signature.
#define LAPACK_EXTRAS_API(P, p, T, R, RDB)                                                                 \
    template <>                                                                                            \
    struct Api<T> {                                                                                        \
        static constexpr const char *prefix = #P;                                                          \
        static constexpr auto dttrfb = P##DTTRFB;                                                          \
        static constexpr auto dttrsb = P##DTTRSB;                                                          \
        static constexpr auto dtsvb = P##DTSVB;                                                            \
        static constexpr auto gtsv = p##gtsv_;                                                             \
        static constexpr auto tppack = ZRV_##P##TPPACK;                                                    \
        static constexpr auto tpunpack = ZRV_##P##TPUNPACK;                                                \
        static constexpr auto lapacke_tppack = LAPACKE_zrv_##p##tppack;                                    \
        static constexpr auto lapacke_tppack_work = LAPACKE_zrv_##p##tppack_work;                          \
        static constexpr auto lapacke_tpunpack = LAPACKE_zrv_##p##tpunpack;                                \
        static constexpr auto lapacke_tpunpack_work = LAPACKE_zrv_##p##tpunpack_work;                      \
        static constexpr auto rdb = RDB;                                                                   \
        static constexpr auto larfp = P##LARFP;                                                            \
    };
// Real precisions use ?SYRDB and complex ones ?HERDB.
LAPACK_EXTRAS_API(S, s, float, float, SSYRDB)
LAPACK_EXTRAS_API(D, d, double, double, DSYRDB)
LAPACK_EXTRAS_API(C, c, std::complex<float>, float, CHERDB)
LAPACK_EXTRAS_API(Z, z, std::complex<double>, double, ZHERDB)

}  // namespace lapack_extras_test
