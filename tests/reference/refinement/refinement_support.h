// Helpers of the refinement tests: the routines of each precision, systems with exactly known
// solutions, and the expert drivers called on a full matrix stored as each matrix kind wants.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

#include "zrv_lapack_extensions.h"
#include "../precision_types.h"

extern "C" {
// Standard drivers (forwarded to OpenBLAS by the library), the independent references.
void sgesvx_(const char *, const char *, const int *, const int *, float *, const int *, float *, const int *, int *,
             char *, float *, float *, float *, const int *, float *, const int *, float *, float *, float *, float *,
             int *, int *, size_t, size_t, size_t);
// Each Fortran routine takes three trailing size_t values, the hidden lengths of its character
// arguments FACT, TRANS and EQUED.
void dgesvx_(const char *, const char *, const int *, const int *, double *, const int *, double *, const int *, int *,
             char *, double *, double *, double *, const int *, double *, const int *, double *, double *, double *,
             double *, int *, int *, size_t, size_t, size_t);
// Complex matrices are passed as void *. The complex forms take a real rwork array where the real
// forms take an int iwork.
void cgesvx_(const char *, const char *, const int *, const int *, void *, const int *, void *, const int *, int *,
             char *, float *, float *, void *, const int *, void *, const int *, float *, float *, float *, void *,
             float *, int *, size_t, size_t, size_t);
void zgesvx_(const char *, const char *, const int *, const int *, void *, const int *, void *, const int *, int *,
             char *, double *, double *, void *, const int *, void *, const int *, double *, double *, double *, void *,
             double *, int *, size_t, size_t, size_t);
// Plain LU solvers and factorizations, declared with Fortran's pass-by-pointer convention.
void sgesv_(const int *, const int *, float *, const int *, int *, float *, const int *, int *);
void dgesv_(const int *, const int *, double *, const int *, int *, double *, const int *, int *);
void cgesv_(const int *, const int *, void *, const int *, int *, void *, const int *, int *);
void zgesv_(const int *, const int *, void *, const int *, int *, void *, const int *, int *);
void sgetrf_(const int *, const int *, float *, const int *, int *, int *);
void dgetrf_(const int *, const int *, double *, const int *, int *, int *);
void cgetrf_(const int *, const int *, void *, const int *, int *, int *);
void zgetrf_(const int *, const int *, void *, const int *, int *, int *);
}

namespace refinement_test {

using zrv_precision::c16;
using zrv_precision::c8;
using zrv_precision::kComplex;
using zrv_precision::Real;
using zrv_precision::RealOf;

// Half the C++ epsilon is the unit roundoff: 2^-24 for float and c8, and 2^-53 for double and c16.
template <typename T>
Real<T> eps() {
    return std::numeric_limits<Real<T>>::epsilon() / 2;
}

// Builds a scalar from two doubles; real types drop the imaginary part.
template <typename T>
T make(double re, double im) {
    if constexpr (kComplex<T>)
        return T(Real<T>(re), Real<T>(im));
    else
        return T(re);
}
// Returns the modulus in long double; hypot avoids the overflow and underflow that squaring the
// parts could cause.
template <typename T>
long double abs_ld(T v) {
    if constexpr (kComplex<T>)
        return std::hypot(static_cast<long double>(v.real()), static_cast<long double>(v.imag()));
    else
        return std::fabs(static_cast<long double>(v));
}

enum Kind { GE, GB, PO, SY, HE };
// Indexed by the enum's value, so the names must stay in the order of Kind.
inline const char *kind_name(Kind k) {
    static const char *const names[] = {"GE", "GB", "PO", "SY", "HE"};
    return names[k];
}

// The precision's routines.
template <typename T>
struct Routines;
// P gives the upper-case routine names and p the lower-case Fortran symbols with their trailing
// underscore. Each member is a function pointer with that routine's signature.
#define REFINEMENT_ROUTINES(T, p, P)                                       \
    template <>                                                            \
    struct Routines<T> {                                                   \
        static constexpr auto gesvxx = P##GESVXX;                          \
        static constexpr auto gerfsx = P##GERFSX;                          \
        static constexpr auto gbsvxx = P##GBSVXX;                          \
        static constexpr auto posvxx = P##POSVXX;                          \
        static constexpr auto sysvxx = P##SYSVXX;                          \
        static constexpr auto gesvx = p##gesvx_;                           \
        static constexpr auto gesv = p##gesv_;                             \
        static constexpr auto getrf = p##getrf_;                           \
        static constexpr auto la_geamv = p##la_geamv_;                     \
        static constexpr auto la_gbamv = p##la_gbamv_;                     \
        static constexpr auto la_syamv = p##la_syamv_;                     \
        static constexpr auto la_lin_berr = p##la_lin_berr_;               \
        static constexpr auto la_wwaddw = p##la_wwaddw_;                   \
        static constexpr auto lascl2 = p##lascl2_;                         \
        static constexpr auto larscl2 = p##larscl2_;                       \
        static constexpr auto la_gerpvgrw = p##la_gerpvgrw_;               \
        static constexpr auto la_gerfsx_extended = p##la_gerfsx_extended_; \
    };
REFINEMENT_ROUTINES(float, s, S)
REFINEMENT_ROUTINES(double, d, D)
REFINEMENT_ROUTINES(c8, c, C)
REFINEMENT_ROUTINES(c16, z, Z)
#undef REFINEMENT_ROUTINES

// A system A x = b whose A, x and b are exact in the working precision: a scaled Hilbert matrix
// (integer entries lcm(1..2n-1) / (i + j + 1)), made complex by unit diagonal factors that keep
// it symmetric (SY: D H D) or Hermitian (HE, complex PO: D H D^H) and its singular values, and an
// integer solution of mixed magnitudes.
template <typename T>
struct ExactSystem {
    int n = 0;
    std::vector<T> a;  // full, column-major
    // X is n x nrhs column-major, and b is A times x.
    std::vector<T> x;
    std::vector<T> b;
};

template <typename T>
T unit_power(int k) {  // i^k for complex, (-1)^k... kept 1 for real
    // K & 3 is k mod 4 even for negative k in two's complement: k = -1 gives 3, so i^-1 = -i as
    // required.
    if constexpr (kComplex<T>) {
        static const double re[4] = {1, 0, -1, 0}, im[4] = {0, 1, 0, -1};
        return make<T>(re[k & 3], im[k & 3]);
    } else {
        (void)k;
        return T(1);
    }
}

template <typename T>
ExactSystem<T> hilbert_system(int n, Kind kind, int nrhs = 1) {
    ExactSystem<T> s;
    s.n = n;
    // Every denominator i + j + 1 lies in 1..2n-1, so l is divisible by each and every entry is an
    // exact integer. For n = 3, l = lcm(1..5) = 60 and the first row is 60, 30, 20.
    long long l = 1;
    for (int k = 1; k <= 2 * n - 1; ++k) l = std::lcm(l, static_cast<long long>(k));
    s.a.assign(static_cast<size_t>(n) * n, T(0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const T h = make<T>(static_cast<double>(l / (i + j + 1)), 0);
            // SY uses i^i * i^j, which is the same at (i, j) and (j, i), so D H D stays symmetric.
            // The other kinds use i^i * i^-j, whose value at (j, i) is the conjugate, so D H D^H
            // is Hermitian. Real T get d = 1 and the plain scaled Hilbert matrix.
            T d = unit_power<T>(i) * unit_power<T>(kind == SY ? j : -j);
            // GE and GB take i^(i + 2j): a(0, 1) gets -1 and a(1, 0) gets i, so the matrix is
            // neither symmetric nor Hermitian.
            if (kind == GE || kind == GB) d = unit_power<T>(i + 2 * j);
            s.a[i + static_cast<size_t>(j) * n] = d * h;
        }
    s.x.resize(static_cast<size_t>(n) * nrhs);
    for (int r = 0; r < nrhs; ++r)
        for (int i = 0; i < n; ++i) {
            // Magnitudes 1..5, and 64 times that for some components in double precision.
            const double big = sizeof(Real<T>) == sizeof(double) && i % 3 == 0 ? 64.0 : 1.0;
            // The magnitude is (7i + 3r) mod 5 + 1, in 1..5, and the sign alternates with i + r.
            // For i = 0, r = 0 in double this gives 64, with imaginary part -1 in the complex
            // types.
            const double v = ((i * 7 + r * 3) % 5 + 1) * big * ((i + r) % 2 ? -1.0 : 1.0);
            s.x[i + static_cast<size_t>(r) * n] = make<T>(v, (i + r) % 3 - 1.0);
        }
    s.b.assign(static_cast<size_t>(n) * nrhs, T(0));
    // Column r of b is A times column r of x, summed in T.
    for (int r = 0; r < nrhs; ++r)
        for (int i = 0; i < n; ++i) {
            T sum = T(0);  // exact: integers far below 2^24 / 2^53
            for (int j = 0; j < n; ++j)
                sum += s.a[i + static_cast<size_t>(j) * n] * s.x[j + static_cast<size_t>(r) * n];
            s.b[i + static_cast<size_t>(r) * n] = sum;
        }
    return s;
}

// max_i |x_i - t_i| / |t_i| and max_i |x_i - t_i| / max_i |t_i| of column R.
template <typename T>
long double componentwise_error(const std::vector<T> &x, const std::vector<T> &t, int n, int r = 0) {
    // Components of hilbert_system's solutions have real part of magnitude at least 1, so each
    // ratio has a nonzero denominator.
    long double worst = 0;
    for (int i = 0; i < n; ++i) {
        const size_t k = i + static_cast<size_t>(r) * n;
        worst = std::max(worst, abs_ld(x[k] - t[k]) / abs_ld(t[k]));
    }
    return worst;
}
template <typename T>
long double normwise_error(const std::vector<T> &x, const std::vector<T> &t, int n, int r = 0) {
    // Both maxima are taken over column r only.
    long double diff = 0, norm = 0;
    for (int i = 0; i < n; ++i) {
        const size_t k = i + static_cast<size_t>(r) * n;
        diff = std::max(diff, abs_ld(x[k] - t[k]));
        norm = std::max(norm, abs_ld(t[k]));
    }
    return diff / norm;
}

// Explicit inverse in long double by Gauss-Jordan with partial pivoting.
template <typename T>
std::vector<std::complex<long double>> inverse(const std::vector<T> &a, int n) {
    using C = std::complex<long double>;
    // The augmented matrix [A | I] is stored row-major with rows of length 2n, unlike the
    // column-major input and output.
    std::vector<C> m(static_cast<size_t>(n) * 2 * n);
    auto at = [&](int i, int j) -> C & { return m[i * static_cast<size_t>(2 * n) + j]; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const T v = a[i + static_cast<size_t>(j) * n];
            if constexpr (kComplex<T>)
                at(i, j) = C(v.real(), v.imag());
            else
                at(i, j) = C(v, 0);
        }
        // The identity in the right half accumulates the inverse.
        at(i, n + i) = 1;
    }
    for (int k = 0; k < n; ++k) {
        int p = k;
        // The pivot is the entry of largest modulus in column k at or below row k.
        for (int i = k + 1; i < n; ++i)
            if (std::abs(at(i, k)) > std::abs(at(p, k))) p = i;
        for (int j = 0; j < 2 * n; ++j) std::swap(at(k, j), at(p, j));
        const C pivot = at(k, k);
        for (int j = 0; j < 2 * n; ++j) at(k, j) /= pivot;
        for (int i = 0; i < n; ++i)
            if (i != k) {
                const C f = at(i, k);
                for (int j = 0; j < 2 * n; ++j) at(i, j) -= f * at(k, j);
            }
    }
    // Copies the right half back out in column-major order.
    std::vector<C> inv(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) inv[i + static_cast<size_t>(j) * n] = at(i, n + j);
    return inv;
}

// Returns |re| + |im|, which lies between the true modulus and sqrt(2) times it.
template <typename T>
long double abs1(T v) {
    if constexpr (kComplex<T>)
        return std::fabs(static_cast<long double>(v.real())) + std::fabs(static_cast<long double>(v.imag()));
    else
        return std::fabs(static_cast<long double>(v));
}

// What an expert driver returns.
template <typename T>
struct Outcome {
    using R = Real<T>;
    int info = 0;
    // Sentinels: '?' and -1 mark an output the driver never wrote.
    char equed = '?';
    R rcond = -1, rpvgrw = -1;
    std::vector<T> x, a, b;  // a: as the driver left it (kind's storage)
    // R and c are the scale factors and berr has one entry per right-hand side. The error bounds
    // are nrhs x n_err_bnds.
    std::vector<R> r, c, berr, err_norm, err_comp;
};

// Calls the kind's expert driver (FACT 'N' or 'E', TRANS / UPLO as given) on the full matrix A
// (GB: band widths KL, KU; PO, SY, HE: the FORM triangle, the other filled with NaN, which must
// not be read).
template <typename T>
Outcome<T> expert_solve(Kind kind, char fact, char form, const std::vector<T> &a, const std::vector<T> &b, int n,
                        int nrhs, int kl = 0, int ku = 0, int n_err_bnds = 3, std::vector<Real<T>> params = {}) {
    using R = Real<T>;
    Outcome<T> o;
    const bool band = kind == GB;
    // GB uses band storage: KL + KU + 1 rows for A and 2 KL + KU + 1 for the factor. Max(1, n)
    // keeps each leading dimension at least 1 when n is 0.
    const int lda = band ? kl + ku + 1 : std::max(1, n), ldaf = band ? 2 * kl + ku + 1 : std::max(1, n);
    const R nan = std::numeric_limits<R>::quiet_NaN();
    // Every position starts as NaN, so entries outside the copied triangle or band, and the unused
    // corners of the band array, stay NaN. A driver that read them would spread NaN into its
    // results.
    o.a.assign(static_cast<size_t>(lda) * std::max(1, n), make<T>(nan, nan));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const T v = a[i + static_cast<size_t>(j) * n];
            if (band) {
                // Entry (i, j) goes to row ku + i - j of column j. With kl = 2 and ku = 1, a(3, 1)
                // goes to row 3 and the diagonal to row 1.
                if (i - j <= kl && j - i <= ku) o.a[ku + i - j + static_cast<size_t>(j) * lda] = v;
            } else if (kind == GE || (form == 'U' ? i <= j : i >= j)) {
                o.a[i + static_cast<size_t>(j) * lda] = v;
            }
        }
    // Af starts as zeros; with FACT 'N' or 'E' the driver writes the factorization there.
    std::vector<T> af(static_cast<size_t>(ldaf) * std::max(1, n));
    std::vector<int> ipiv(std::max(1, n));
    o.b = b;
    o.x.assign(b.size(), T(0));
    o.r.assign(std::max(1, n), 0);
    o.c.assign(std::max(1, n), 0);
    // -1 sentinels as in Outcome; max(1, ...) keeps the arrays non-empty for zero sizes.
    o.berr.assign(std::max(1, nrhs), -1);
    o.err_norm.assign(static_cast<size_t>(std::max(1, nrhs)) * std::max(1, n_err_bnds), -1);
    o.err_comp = o.err_norm;
    std::vector<T> work(4 * std::max(1, n));
    std::vector<R> rwork(4 * std::max(1, n));
    std::vector<int> iwork(std::max(1, n));
    // Complex routines take a real rwork and real ones an int iwork, in the same argument
    // position.
    void *second_work = kComplex<T> ? static_cast<void *>(rwork.data()) : static_cast<void *>(iwork.data());
    // Nparams is read before the placeholder is added, so an empty params still passes nparams = 0
    // but with a valid pointer.
    const int ldb = std::max(1, n), nparams = static_cast<int>(params.size());
    if (params.empty()) params.push_back(0);
    switch (kind) {
    case GE:
        // The trailing 1, 1, 1 are the lengths of the three character arguments. FORM is TRANS for
        // GE and GB and UPLO for the others.
        Routines<T>::gesvxx(&fact, &form, &n, &nrhs, o.a.data(), &lda, af.data(), &ldaf, ipiv.data(), &o.equed,
                            o.r.data(), o.c.data(), o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw,
                            o.berr.data(), &n_err_bnds, o.err_norm.data(), o.err_comp.data(), &nparams, params.data(),
                            work.data(), second_work, &o.info, 1, 1, 1);
        break;
    case GB:
        Routines<T>::gbsvxx(&fact, &form, &n, &kl, &ku, &nrhs, o.a.data(), &lda, af.data(), &ldaf, ipiv.data(),
                            &o.equed, o.r.data(), o.c.data(), o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw,
                            o.berr.data(), &n_err_bnds, o.err_norm.data(), o.err_comp.data(), &nparams, params.data(),
                            work.data(), second_work, &o.info, 1, 1, 1);
        break;
    case PO:
        Routines<T>::posvxx(&fact, &form, &n, &nrhs, o.a.data(), &lda, af.data(), &ldaf, &o.equed, o.r.data(),
                            o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw, o.berr.data(), &n_err_bnds,
                            o.err_norm.data(), o.err_comp.data(), &nparams, params.data(), work.data(), second_work,
                            &o.info, 1, 1, 1);
        break;
    case SY:
        Routines<T>::sysvxx(&fact, &form, &n, &nrhs, o.a.data(), &lda, af.data(), &ldaf, ipiv.data(), &o.equed,
                            o.r.data(), o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw, o.berr.data(),
                            &n_err_bnds, o.err_norm.data(), o.err_comp.data(), &nparams, params.data(), work.data(),
                            second_work, &o.info, 1, 1, 1);
        break;
    case HE:
        // For real T nothing is called, and o keeps its sentinels with info 0.
        if constexpr (kComplex<T>) {
            if constexpr (std::is_same<T, c8>::value)
                CHESVXX(&fact, &form, &n, &nrhs, o.a.data(), &lda, af.data(), &ldaf, ipiv.data(), &o.equed, o.r.data(),
                        o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw, o.berr.data(), &n_err_bnds,
                        o.err_norm.data(), o.err_comp.data(), &nparams, params.data(), work.data(), second_work,
                        &o.info, 1, 1, 1);
            else
                ZHESVXX(&fact, &form, &n, &nrhs, o.a.data(), &lda, af.data(), &ldaf, ipiv.data(), &o.equed, o.r.data(),
                        o.b.data(), &ldb, o.x.data(), &ldb, &o.rcond, &o.rpvgrw, o.berr.data(), &n_err_bnds,
                        o.err_norm.data(), o.err_comp.data(), &nparams, params.data(), work.data(), second_work,
                        &o.info, 1, 1, 1);
        }
        break;
    }
    return o;
}

}  // namespace refinement_test
