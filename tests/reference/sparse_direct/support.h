// Test matrices for the direct solvers (2-D Laplacian, convection-diffusion, complex Hermitian,
// complex symmetric, symmetric indefinite), their CSR forms as each matrix type stores them, and
// the independent reference: dense LU solves through the library's own LAPACK entry (zgesv_).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "zrv_sparse_solvers.h"

extern "C" void zgesv_(const int *, const int *, void *, const int *, int *, void *, const int *, int *);

namespace sparse_direct_test {

using Z = std::complex<double>;

// A dense square matrix, column-major.
struct Dense {
    int n = 0;
    std::vector<Z> a;
    Z &operator()(int i, int j) { return a[static_cast<size_t>(j) * n + i]; }
    Z operator()(int i, int j) const { return a[static_cast<size_t>(j) * n + i]; }
};

inline Dense zeros(int n) {
    Dense d;
    d.n = n;
    d.a.assign(static_cast<size_t>(n) * n, Z(0));
    return d;
}

// The 5-point operator on a g x g grid: 4 + SHIFT on the diagonal, -1 - WIND/-1 + WIND to the
// horizontal neighbours (convection), -1 to the vertical ones.
inline Dense grid(int g, double shift = 0, double wind = 0) {
    Dense d = zeros(g * g);
    for (int x = 0; x < g; ++x)
        for (int y = 0; y < g; ++y) {
            const int i = x * g + y;
            d(i, i) = 4 + shift;
            if (y > 0) d(i, i - 1) = -1;
            if (y + 1 < g) d(i, i + 1) = -1;
            if (x > 0) d(i, i - g) = -1 - wind;
            if (x + 1 < g) d(i, i + g) = -1 + wind;
        }
    return d;
}

// The matrix of each mtype on a g x g grid.
inline Dense matrix_for(int mtype, int g) {
    Dense d;
    switch (mtype) {
    case 2: return grid(g);
    case -2: return grid(g, -3.3);  // eigenvalues on both sides of zero
    case 1:
    case 11: return grid(g, 0.1, 0.4);  // convection-diffusion
    default: break;
    }
    d = grid(g, mtype == -4 ? -3.3 : 0.5, mtype == 3 || mtype == 13 ? 0.3 : 0);
    for (int i = 0; i < d.n; ++i)
        for (int j = 0; j < d.n; ++j) {
            if (d(i, j) == Z(0)) continue;
            if (mtype == 4 || mtype == -4) {
                // Hermitian: an imaginary skew stage
                if (i < j) d(i, j) += Z(0, 0.3 * ((i + j) % 3 - 1));
                if (i > j) d(i, j) = std::conj(d(j, i));
            } else if (mtype == 6) {
                if (i <= j) d(i, j) += Z(0, 0.2 * ((i * 7 + j) % 5 - 2));
                if (i > j) d(i, j) = d(j, i);
            } else {
                d(i, j) += Z(0, 0.1 * ((3 * i + j) % 4));
            }
        }
    if (mtype == 3 || mtype == 13) d(0, 1) = 0;  // structurally symmetric only for 3
    if (mtype == 3) d(0, 1) = Z(0, 1e-3);
    return d;
}

inline bool is_complex_type(int mtype) { return mtype == 3 || mtype == 4 || mtype == -4 || mtype == 6 || mtype == 13; }
inline bool is_upper_type(int mtype) { return mtype == 2 || mtype == -2 || mtype == 4 || mtype == -4 || mtype == 6; }

// CSR of D as matrix type MTYPE stores it (upper triangle of symmetric types, one- or zero-based),
// values real or interleaved complex.
struct Csr {
    int n = 0;
    std::vector<int> ia, ja;
    std::vector<double> a;
};

inline Csr to_csr(const Dense &d, int mtype, int base = 1) {
    Csr c;
    c.n = d.n;
    const bool complex = is_complex_type(mtype), upper = is_upper_type(mtype);
    c.ia.push_back(base);
    for (int i = 0; i < d.n; ++i) {
        for (int j = upper ? i : 0; j < d.n; ++j) {
            // Structurally symmetric types keep the pattern of A + A^T (explicit zeros).
            const bool keep = d(i, j) != Z(0) || i == j || ((mtype == 1 || mtype == 3) && d(j, i) != Z(0));
            if (!keep) continue;
            c.ja.push_back(j + base);
            c.a.push_back(d(i, j).real());
            if (complex) c.a.push_back(d(i, j).imag());
        }
        c.ia.push_back(static_cast<int>(c.ja.size()) + base);
    }
    return c;
}

// op(D): 0 D, 1 D^H, 2 D^T.
inline Dense apply_op(const Dense &d, int op) {
    if (op == 0) return d;
    Dense t = zeros(d.n);
    for (int i = 0; i < d.n; ++i)
        for (int j = 0; j < d.n; ++j) t(i, j) = op == 1 ? std::conj(d(j, i)) : d(j, i);
    return t;
}

// The reference solution of op(D) X = B (n x nrhs, column-major) by dense LU.
inline std::vector<Z> dense_solve(const Dense &d, int op, std::vector<Z> b, int nrhs) {
    Dense a = apply_op(d, op);
    std::vector<int> pivots(d.n);
    int info = 0;
    zgesv_(&a.n, &nrhs, a.a.data(), &a.n, pivots.data(), b.data(), &a.n, &info);
    EXPECT_EQ(info, 0);
    return b;
}

inline std::vector<Z> right_hand_sides(int n, int nrhs) {
    std::vector<Z> b(static_cast<size_t>(n) * nrhs);
    for (size_t k = 0; k < b.size(); ++k) b[k] = Z(std::sin(0.7 * k + 1), std::cos(0.3 * k));
    return b;
}

// Real values only for real types; the storage the solver reads (double, interleaved if complex).
inline std::vector<double> pack(const std::vector<Z> &v, bool complex) {
    std::vector<double> out;
    for (const Z &z : v) {
        out.push_back(z.real());
        if (complex) out.push_back(z.imag());
    }
    return out;
}

inline std::vector<Z> unpack(const std::vector<double> &v, bool complex) {
    std::vector<Z> out;
    for (size_t k = 0; k < v.size(); k += complex ? 2 : 1) out.push_back(complex ? Z(v[k], v[k + 1]) : Z(v[k], 0));
    return out;
}

inline std::vector<Z> real_only(std::vector<Z> v) {
    for (Z &z : v) z = Z(z.real(), 0);
    return v;
}

// max |x - y| / max |y|
inline double relative_error(const std::vector<Z> &x, const std::vector<Z> &y) {
    double diff = 0, size = 0;
    for (size_t k = 0; k < y.size(); ++k) {
        diff = std::fmax(diff, std::abs(x[k] - y[k]));
        size = std::fmax(size, std::abs(y[k]));
    }
    return diff / size;
}

// The direct solver's handle and arguments, released at the end.
struct Handle {
    void *pt[64] = {};
    int iparm[64] = {};
    int maxfct = 1, mnum = 1, mtype = 11, msglvl = 0;
    std::vector<int> perm;

    explicit Handle(int type) : mtype(type) { duraduvinit(pt, &mtype, iparm); }
    ~Handle() { release(); }
    int release() {
        int phase = -1, error = 0, n = 1, nrhs = 1;
        duraduv(pt, &maxfct, &mnum, &mtype, &phase, &n, nullptr, nullptr, nullptr, nullptr, &nrhs, iparm, &msglvl,
                nullptr, nullptr, &error);
        return error;
    }
    int call(int phase, const Csr &c, const void *a, void *b, void *x, int nrhs = 1) {
        int error = 99;
        if (perm.size() < static_cast<size_t>(c.n)) perm.resize(c.n, 0);
        duraduv(pt, &maxfct, &mnum, &mtype, &phase, &c.n, a, c.ia.data(), c.ja.data(), perm.data(), &nrhs, iparm,
                &msglvl, b, x, &error);
        return error;
    }
    int call(int phase, const Csr &c, void *b = nullptr, void *x = nullptr, int nrhs = 1) {
        return call(phase, c, c.a.data(), b, x, nrhs);
    }
};

}  // namespace sparse_direct_test
