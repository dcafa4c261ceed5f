// The Rayleigh-Ritz step on LAPACK: B-orthonormalise the filtered subspace by the eigenvectors of
// its Gram matrix Q^H B Q (directions the filter has all but removed are dropped rather than
// amplified into noise), then solve the projected standard problem. Robust where a generalised
// solver on the raw Gram matrix fails for a numerically rank-deficient subspace.
#include <cmath>

#include "feast.h"
#include "lapack.h"

namespace zrv_feast {

template <typename W>
int rayleigh_ritz(int n, int m0, const W *aq, const W *sq, W *q, double *lambda, int *k, double drop, double negative) {
    const size_t mm = static_cast<size_t>(m0) * m0;
    *k = 0;
    Buffer<W> v(mm), t(mm), c(mm), mq(mm), x(static_cast<size_t>(n) * m0);
    Buffer<double> d(m0);
    if (!v || !t || !c || !mq || !x || !d) return kAllocation;
    for (size_t i = 0; i < mm; ++i) v[i] = sq[i];
    int status = heev<W>(m0, v, m0, d);
    if (status != 0) return status;
    const double largest = d[m0 - 1];
    if (largest < 0 || d[0] < -negative * largest) return kReducedSolver;  // B is not positive definite
    if (largest == 0) return 0;
    int first = 0;
    while (d[first] <= drop * largest) ++first;
    const int kk = m0 - first;
    // U = V_kept D^-1/2: Q U is B-orthonormal.
    W *u = v + static_cast<size_t>(first) * m0;
    for (int j = 0; j < kk; ++j) {
        const double s = 1 / std::sqrt(d[first + j]);
        for (int i = 0; i < m0; ++i) u[static_cast<size_t>(j) * m0 + i] *= s;
    }
    const W *coefficients = u;
    if (aq != nullptr) {
        const char adjoint = std::is_same<W, double>::value ? 'T' : 'C';
        gemm<W>('N', m0, kk, m0, aq, m0, u, m0, t, m0);     // A Q U, projected
        gemm<W>(adjoint, kk, kk, m0, u, m0, t, m0, c, kk);  // U^H (Q^H A Q) U
        status = heev<W>(kk, c, kk, lambda);
        if (status != 0) return status;
        gemm<W>('N', m0, kk, kk, u, m0, c, kk, mq, m0);  // coefficients of the Ritz vectors in Q
        coefficients = mq;
    }
    gemm<W>('N', n, kk, m0, q, n, coefficients, m0, x, n);
    for (size_t i = 0; i < static_cast<size_t>(n) * kk; ++i) q[i] = x[i];
    *k = kk;
    return 0;
}

template int rayleigh_ritz<double>(int, int, const double *, const double *, double *, double *, int *, double, double);
template int rayleigh_ritz<c16>(int, int, const c16 *, const c16 *, c16 *, double *, int *, double, double);

}  // namespace zrv_feast
