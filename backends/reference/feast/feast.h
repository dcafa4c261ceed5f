// Shared declarations of the extended eigensolver: precision traits, the fpm layout, owned
// buffers, and the reverse-communication core that every driver runs.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "../core.h"

namespace zrv_feast {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

// T is the caller's element type; Wide the precision the computation runs in (double or its complex).
template <typename T>
struct Traits;
template <>
struct Traits<float> {
    using Real = float;
    using Complex = c8;
    using Wide = double;
    static constexpr bool kComplex = false, kSingle = true;
};
template <>
struct Traits<double> {
    using Real = double;
    using Complex = c16;
    using Wide = double;
    static constexpr bool kComplex = false, kSingle = false;
};
template <>
struct Traits<c8> {
    using Real = float;
    using Complex = c8;
    using Wide = c16;
    static constexpr bool kComplex = true, kSingle = true;
};
template <>
struct Traits<c16> {
    using Real = double;
    using Complex = c16;
    using Wide = c16;
    static constexpr bool kComplex = true, kSingle = false;
};
template <typename T>
using Real = typename Traits<T>::Real;
template <typename T>
using Complex = typename Traits<T>::Complex;
template <typename T>
using Wide = typename Traits<T>::Wide;
template <typename T>
constexpr bool kComplex = Traits<T>::kComplex;

inline double conj(double x) { return x; }
inline c16 conj(c16 x) { return std::conj(x); }
inline double real(double x) { return x; }
inline double real(c16 x) { return x.real(); }
inline double abs1(double x) { return x < 0 ? -x : x; }
inline double abs1(c16 x) { return std::abs(x.real()) + std::abs(x.imag()); }

// Conversions between the caller's precision and the wide one.
template <typename W, typename T>
inline W widen(T x) {
    if constexpr (std::is_floating_point<T>::value)
        return W(x);
    else
        return W(x.real(), x.imag());
}
template <typename T, typename W>
inline T narrow(W x) {
    if constexpr (std::is_floating_point<T>::value)
        return T(x);
    else
        return T(static_cast<Real<T>>(x.real()), static_cast<Real<T>>(x.imag()));
}

// fpm entries (zero-based) with their published meaning.
enum Fpm {
    kPrint = 0,           // runtime messages
    kPoints = 1,          // contour points on the half contour
    kTolDouble = 2,       // stopping tolerance 10^-fpm[2] in double precision
    kMaxLoops = 3,        // refinement loops allowed
    kUserSubspace = 4,    // x holds the initial subspace
    kCriterion = 5,       // 0 relative trace change, 1 relative residual
    kTolSingle = 6,       // stopping tolerance 10^-fpm[6] in single precision
    kMode = 13,           // 0 eigenpairs, 1 subspace only, 2 stochastic estimate of the count
    kFirstColumn = 23,    // RCI products: first column (one-based) of the range
    kColumns = 24,        // RCI products: number of columns
    kCheckMatrix = 26,    // check the CSR arrays
    kCheckDefinite = 27,  // check that B is positive definite
    kSolverParams = 63,   // 1: fpm[64..127] are the sparse direct solver's parameters
    kFpmSize = 128
};

// info values.
enum Info {
    kSuccess = 0,
    kNoEigenvalue = 1,
    kNoConvergence = 2,
    kSubspaceTooSmall = 3,
    kSubspaceOnly = 4,
    kEstimateOnly = 5,
    kNotOrthonormal = 6,
    kAllocation = -1,
    kInnerSolver = -2,
    kReducedSolver = -3,
    kNotDefinite = -4,
    kBadFpm = 100,  // + one-based fpm index
    kBadInterval = 200,
    kBadSubspaceSize = 201,
    kBadSize = 202,
};
// -(100 + i): the i-th argument (one-based) is wrong.
inline int bad_argument(int position) { return -(100 + position); }

// Checks n, m0, the interval and the fpm entries a routine uses; returns 0 or the info value.
// SINGLE picks fpm[6] as the tolerance, SPARSE adds the CSR-only entries, GENERALISED fpm[27].
int check_common(int n, int m0, double emin, double emax, const int *fpm, bool single, bool sparse,
                 bool generalised) ZRV_REF_HIDDEN;

// Node and weight of Gauss-Legendre quadrature point E (0-based) of N on [-1, 1].
void gauss_legendre(int n, int e, double *node, double *weight) ZRV_REF_HIDDEN;

// A malloc'd array that frees itself; null after a failed allocation.
template <typename T>
class Buffer {
public:
    Buffer() = default;
    explicit Buffer(size_t count) { allocate(count); }
    ~Buffer() { std::free(data_); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    bool allocate(size_t count) {
        std::free(data_);
        data_ = static_cast<T *>(std::calloc(count ? count : 1, sizeof(T)));
        return data_ != nullptr;
    }
    T *get() const { return data_; }
    operator T *() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    T *data_ = nullptr;
};

// Whether the routine's uplo character is valid, and which triangle it names ('U', 'L' or 'F').
inline char triangle(const char *uplo) {
    switch (*uplo) {
    case 'U':
    case 'u': return 'U';
    case 'L':
    case 'l': return 'L';
    case 'F':
    case 'f': return 'F';
    default: return 0;
    }
}

// The reverse-communication core of ?FEAST_SRCI / ?FEAST_HRCI for element type T (real T: the
// symmetric form, complex T: the Hermitian form). SINGLE selects the single-precision tolerance
// (the single-precision drivers run it in double).
template <typename T>
void rci(int *ijob, const int *n, Complex<T> *ze, T *work, Complex<T> *workc, T *aq, T *sq, int *fpm, Real<T> *epsout,
         int *loop, const Real<T> *emin, const Real<T> *emax, const int *m0, Real<T> *lambda, T *q, int *m,
         Real<T> *res, int *info, bool single) ZRV_REF_HIDDEN;

// The Rayleigh-Ritz step in the wide precision on the subspace Q (n x m0): SQ = Q^H B Q (m0 x m0)
// is diagonalised to B-orthonormalise Q (directions below DROP * largest eigenvalue dropped; one
// below -NEGATIVE * largest means B is not positive definite). Without AQ, Q's first K columns
// become that B-orthonormal basis. With AQ = Q^H A Q, they become the Ritz vectors of the
// projected problem, their values ascending in LAMBDA. Returns 0, -1 (allocation) or -3.
template <typename W>
int rayleigh_ritz(int n, int m0, const W *aq, const W *sq, W *q, double *lambda, int *k, double drop,
                  double negative) ZRV_REF_HIDDEN;

}  // namespace zrv_feast
