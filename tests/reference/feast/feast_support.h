// Support of the extended eigensolver's tests: the routines of each precision, banded Hermitian
// test problems in every storage the drivers take, LAPACK's dense eigenvalues through the library
// as the reference, and residuals computed here in double.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "zrv_feast.h"
#include "../precision_types.h"

extern "C" {
void dsygv_(const int *, const char *, const char *, const int *, double *, const int *, double *, const int *,
            double *, double *, const int *, int *, size_t, size_t);
void zhegv_(const int *, const char *, const char *, const int *, void *, const int *, void *, const int *, double *,
            void *, const int *, double *, int *, size_t, size_t);
void zgesv_(const int *, const int *, void *, const int *, int *, void *, const int *, int *);
}

namespace feast_test {

using zrv_precision::c16;
using zrv_precision::c8;
using zrv_precision::kComplex;
using zrv_precision::Real;
using zrv_precision::RealOf;
template <typename T>
constexpr bool kSingle = std::is_same<Real<T>, float>::value;

// The routines of precision T.
template <typename T>
struct Api;
#define FEAST_API(T, p, s, h)                              \
    template <>                                            \
    struct Api<T> {                                        \
        static constexpr auto ev = p##feast_##s##ev;       \
        static constexpr auto gv = p##feast_##s##gv;       \
        static constexpr auto bev = p##feast_##h##bev;     \
        static constexpr auto bgv = p##feast_##h##bgv;     \
        static constexpr auto csrev = p##feast_##h##csrev; \
        static constexpr auto csrgv = p##feast_##h##csrgv; \
        static constexpr auto rci = p##feast_##h##rci;     \
    };
FEAST_API(float, s, sy, s)
FEAST_API(double, d, sy, s)
FEAST_API(c8, c, he, h)
FEAST_API(c16, z, he, h)
#undef FEAST_API

inline double conj_of(double x) { return x; }
inline c16 conj_of(c16 x) { return std::conj(x); }

// A Hermitian (symmetric) n x n matrix with half-bandwidth k, held full (column major, double or
// complex double) and as the caller's precision T (rounded; the reference uses the rounded values).
template <typename T>
struct Matrix {
    using W = std::conditional_t<kComplex<T>, c16, double>;
    int n = 0, k = 0;
    std::vector<W> full;
    W at(int i, int j) const { return full[i + static_cast<size_t>(j) * n]; }
    T t(int i, int j) const {
        if constexpr (kComplex<T>)
            return T(static_cast<Real<T>>(at(i, j).real()), static_cast<Real<T>>(at(i, j).imag()));
        else
            return static_cast<T>(at(i, j));
    }

    // Dense array of the triangle UPLO (the other triangle filled with garbage, never read).
    std::vector<T> dense(char uplo, int lda) const {
        std::vector<T> a(static_cast<size_t>(lda) * n, T(1e3));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                if (uplo == 'F' || (uplo == 'U' ? i <= j : i >= j)) a[i + static_cast<size_t>(j) * lda] = t(i, j);
        return a;
    }
    // LAPACK band layout of UPLO: 'U' row k + i - j, 'L' row i - j, 'F' row k + i - j of 2k + 1.
    std::vector<T> band(char uplo, int lda) const {
        std::vector<T> a(static_cast<size_t>(lda) * n, T(7e2));
        for (int j = 0; j < n; ++j)
            for (int i = std::max(0, j - k); i <= std::min(n - 1, j + k); ++i) {
                if (uplo == 'U' && i > j) continue;
                if (uplo == 'L' && i < j) continue;
                const int row = uplo == 'L' ? i - j : k + i - j;
                a[row + static_cast<size_t>(j) * lda] = t(i, j);
            }
        return a;
    }
    // One-based CSR of the triangle UPLO.
    void csr(char uplo, std::vector<T> &v, std::vector<int> &ia, std::vector<int> &ja) const {
        v.clear();
        ja.clear();
        ia.assign(1, 1);
        for (int i = 0; i < n; ++i) {
            for (int j = std::max(0, i - k); j <= std::min(n - 1, i + k); ++j) {
                if ((uplo == 'U' && j < i) || (uplo == 'L' && j > i)) continue;
                v.push_back(t(i, j));
                ja.push_back(j + 1);
            }
            ia.push_back(static_cast<int>(v.size()) + 1);
        }
    }
    // The rounded matrix back in double, the reference's input.
    std::vector<W> rounded() const {
        std::vector<W> r(full.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const T v = t(i, j);
                if constexpr (kComplex<T>)
                    r[i + static_cast<size_t>(j) * n] = W(v.real(), v.imag());
                else
                    r[i + static_cast<size_t>(j) * n] = W(v);
            }
        return r;
    }
};

inline double unit(unsigned &state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / (1u << 24) * 2 - 1;
}

// A: half-bandwidth K, diagonal rising by SPREAD per row (eigenvalues spread over about n * SPREAD).
template <typename T>
Matrix<T> random_matrix(int n, int k, double spread, unsigned seed) {
    Matrix<T> m;
    m.n = n;
    m.k = k;
    m.full.assign(static_cast<size_t>(n) * n, 0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i <= std::min(n - 1, j + k); ++i) {
            typename Matrix<T>::W v;
            if (i == j)
                v = spread * i + unit(seed);
            else if constexpr (kComplex<T>)
                v = c16(unit(seed), unit(seed));
            else
                v = unit(seed);
            m.full[i + static_cast<size_t>(j) * n] = v;
            m.full[j + static_cast<size_t>(i) * n] = conj_of(v);
        }
    return m;
}

// B: positive definite (diagonally dominant), or with one negative diagonal entry when INDEFINITE.
template <typename T>
Matrix<T> metric(int n, int k, bool indefinite = false) {
    Matrix<T> b = random_matrix<T>(n, k, 0, 99u);
    for (int i = 0; i < n; ++i) b.full[i + static_cast<size_t>(i) * n] = 2.0 + 2.0 * k + 0.01 * i;
    if (indefinite) b.full[n / 2 + static_cast<size_t>(n / 2) * n] = -3.0;
    for (auto &v : b.full) v *= 0.5;
    return b;
}

// All eigenvalues of (A, B) (B null: standard) by LAPACK through the library, ascending.
template <typename T>
std::vector<double> reference_eigenvalues(const Matrix<T> &a, const Matrix<T> *b) {
    const int n = a.n, itype = 1, lwork = 4 * n;
    std::vector<typename Matrix<T>::W> ar = a.rounded(), br(static_cast<size_t>(n) * n, 0.0);
    if (b != nullptr)
        br = b->rounded();
    else
        for (int i = 0; i < n; ++i) br[i + static_cast<size_t>(i) * n] = 1.0;
    std::vector<double> w(n), rwork(3 * n);
    std::vector<typename Matrix<T>::W> work(lwork);
    int info = 0;
    if constexpr (kComplex<T>)
        zhegv_(&itype, "N", "U", &n, ar.data(), &n, br.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info,
               1, 1);
    else
        dsygv_(&itype, "N", "U", &n, ar.data(), &n, br.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
    EXPECT_EQ(info, 0);
    return w;
}

// max over the returned pairs of ||A x - lambda B x||_2 / (||A||_F ||x||_2), and the deviation of
// X^H B X from I; in double from the rounded matrices.
template <typename T>
void check_pairs(const Matrix<T> &a, const Matrix<T> *b, int m, const std::vector<Real<T>> &e, const std::vector<T> &x,
                 double tolerance) {
    using W = typename Matrix<T>::W;
    const int n = a.n;
    const std::vector<W> ar = a.rounded();
    std::vector<W> br;
    if (b != nullptr) br = b->rounded();
    double norm = 0;
    for (const W &v : ar) norm += std::norm(v);
    norm = std::sqrt(norm);
    std::vector<W> ax(n), bx(n);
    std::vector<std::vector<W>> bxs;
    for (int j = 0; j < m; ++j) {
        const T *xj = x.data() + static_cast<size_t>(j) * n;
        double r = 0, xn = 0;
        for (int i = 0; i < n; ++i) {
            W s = 0, t = 0;
            for (int l = 0; l < n; ++l) {
                const W xl = W(xj[l]);
                s += ar[i + static_cast<size_t>(l) * n] * xl;
                t += (b ? br[i + static_cast<size_t>(l) * n] : W(i == l ? 1.0 : 0.0)) * xl;
            }
            bx[i] = t;
            r += std::norm(s - double(e[j]) * t);
            xn += std::norm(W(xj[i]));
        }
        EXPECT_LE(std::sqrt(r) / (norm * std::sqrt(xn)), tolerance) << "pair " << j;
        bxs.push_back(bx);
    }
    for (int j = 0; j < m; ++j)
        for (int l = 0; l < m; ++l) {
            W g = 0;
            for (int i = 0; i < n; ++i) g += conj_of(W(x[static_cast<size_t>(j) * n + i])) * bxs[l][i];
            EXPECT_NEAR(std::abs(g - W(j == l ? 1.0 : 0.0)), 0.0, tolerance * 10)
                << "B-inner product " << j << "," << l;
        }
}

// Tolerances for eigenvalues (relative to the interval's magnitude) and residuals.
template <typename T>
double value_tolerance() {
    return kSingle<T> ? 1e-4 : 1e-9;
}

}  // namespace feast_test

namespace feast_test {

enum Storage { kDense, kBand, kCsr };
inline const char *storage_name(Storage s) { return s == kDense ? "dense" : s == kBand ? "band" : "csr"; }

template <typename T>
struct Result {
    int info = -999, m = -1, loop = -1;
    Real<T> epsout = -1;
    std::vector<Real<T>> e, res;
    std::vector<T> x;
};

// Runs the driver of STORAGE (generalised when B is given) on the triangle UPLO. X0 (n x m0) is
// the initial content of x.
template <typename T>
Result<T> run(Storage storage, char uplo, const Matrix<T> &a, const Matrix<T> *b, const int *fpm, double emin,
              double emax, int m0, const std::vector<T> *x0 = nullptr) {
    using A = Api<T>;
    const int n = a.n;
    Result<T> r;
    r.e.assign(m0, Real<T>(0));
    r.res.assign(m0, Real<T>(0));
    r.x = x0 ? *x0 : std::vector<T>(static_cast<size_t>(n) * m0, T(0));
    const Real<T> lo = static_cast<Real<T>>(emin), hi = static_cast<Real<T>>(emax);
    int *f = const_cast<int *>(fpm);
#define FEAST_TAIL f, &r.epsout, &r.loop, &lo, &hi, &m0, r.e.data(), r.x.data(), &r.m, r.res.data(), &r.info
    if (storage == kDense) {
        const int lda = n + 2;
        std::vector<T> av = a.dense(uplo, lda);
        if (b) {
            std::vector<T> bv = b->dense(uplo, lda);
            A::gv(&uplo, &n, av.data(), &lda, bv.data(), &lda, FEAST_TAIL);
        } else {
            A::ev(&uplo, &n, av.data(), &lda, FEAST_TAIL);
        }
    } else if (storage == kBand) {
        const int kla = a.k, lda = (uplo == 'F' ? 2 * kla + 1 : kla + 1) + 1;
        std::vector<T> av = a.band(uplo, lda);
        if (b) {
            const int klb = b->k, ldb = (uplo == 'F' ? 2 * klb + 1 : klb + 1);
            std::vector<T> bv = b->band(uplo, ldb);
            A::bgv(&uplo, &n, &kla, av.data(), &lda, &klb, bv.data(), &ldb, FEAST_TAIL);
        } else {
            A::bev(&uplo, &n, &kla, av.data(), &lda, FEAST_TAIL);
        }
    } else {
        std::vector<T> av, bv;
        std::vector<int> ia, ja, ib, jb;
        a.csr(uplo, av, ia, ja);
        if (b) {
            b->csr(uplo, bv, ib, jb);
            A::csrgv(&uplo, &n, av.data(), ia.data(), ja.data(), bv.data(), ib.data(), jb.data(), FEAST_TAIL);
        } else {
            A::csrev(&uplo, &n, av.data(), ia.data(), ja.data(), FEAST_TAIL);
        }
    }
#undef FEAST_TAIL
    return r;
}

// An interval around eigenvalues FIRST .. FIRST + COUNT - 1 of W (midpoints to the neighbours).
inline void interval(const std::vector<double> &w, int first, int count, double *emin, double *emax) {
    *emin = first > 0 ? (w[first - 1] + w[first]) / 2 : w[0] - 1;
    const int last = first + count - 1;
    *emax = last + 1 < static_cast<int>(w.size()) ? (w[last] + w[last + 1]) / 2 : w[last] + 1;
}

}  // namespace feast_test

// Runs the test body template F for the four precisions (a failed assertion ends that precision's
// run only).
#define FEAST_EACH_PRECISION(F)     \
    do {                            \
        {                           \
            SCOPED_TRACE("float");  \
            F<float>();             \
        }                           \
        {                           \
            SCOPED_TRACE("double"); \
            F<double>();            \
        }                           \
        {                           \
            SCOPED_TRACE("c8");     \
            F<feast_test::c8>();    \
        }                           \
        {                           \
            SCOPED_TRACE("c16");    \
            F<feast_test::c16>();   \
        }                           \
    } while (0)
