// Shared pieces of the iterative-solver tests: CSR test matrices (one-based), the test's own products
// and triangular solves, dense references through the library's dgesv_, and a driver that answers
// the solvers' reverse-communication requests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "zrv_sparse_solvers.h"

extern "C" void dgesv_(const int *, const int *, double *, const int *, int *, double *, const int *, int *);

namespace iterative_test {

struct Csr {
    int n = 0;
    std::vector<int> ia, ja;  // one-based
    std::vector<double> a;
};

// Builds a one-based CSR matrix from a rule giving each (row, column) value, 0 meaning absent,
// over the columns COLUMNS(row) lists in increasing order.
inline Csr build(int n, const std::function<std::vector<int>(int)> &columns,
                 const std::function<double(int, int)> &value) {
    Csr m;
    m.n = n;
    m.ia.push_back(1);
    for (int i = 0; i < n; ++i) {
        for (int j : columns(i)) {
            m.ja.push_back(j + 1);
            m.a.push_back(value(i, j));
        }
        m.ia.push_back(static_cast<int>(m.ja.size()) + 1);
    }
    return m;
}

inline std::vector<int> five_point_columns(int side, int i) {
    const int x = i % side, y = i / side;
    std::vector<int> c;
    if (y > 0) c.push_back(i - side);
    if (x > 0) c.push_back(i - 1);
    c.push_back(i);
    if (x + 1 < side) c.push_back(i + 1);
    if (y + 1 < side) c.push_back(i + side);
    return c;
}

// The 2-D Laplacian (five-point stencil) on a SIDE x SIDE grid: symmetric positive definite.
inline Csr laplacian(int side) {
    return build(
        side * side, [side](int i) { return five_point_columns(side, i); },
        [](int i, int j) { return i == j ? 4.0 : -1.0; });
}

// Convection-diffusion on a SIDE x SIDE grid with upwinded convection PECLET: nonsymmetric.
inline Csr convection_diffusion(int side, double peclet) {
    return build(
        side * side, [side](int i) { return five_point_columns(side, i); },
        [side, peclet](int i, int j) {
            if (i == j) return 4.0 + 2.0 * peclet;
            if (j == i - 1 || j == i - side) return -1.0 - peclet;
            return -1.0;
        });
}

inline void multiply(const Csr &m, const double *x, double *y) {
    for (int i = 0; i < m.n; ++i) {
        double s = 0;
        for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p) s += m.a[p] * x[m.ja[p] - 1];
        y[i] = s;
    }
}

inline std::vector<double> dense(const Csr &m) {  // column-major
    std::vector<double> d(static_cast<size_t>(m.n) * m.n, 0.0);
    for (int i = 0; i < m.n; ++i)
        for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p) d[static_cast<size_t>(m.ja[p] - 1) * m.n + i] = m.a[p];
    return d;
}

// Solves A X = B (NRHS columns) densely through the library's dgesv_.
inline std::vector<double> dense_solve(const Csr &m, std::vector<double> b, int nrhs) {
    std::vector<double> d = dense(m);
    std::vector<int> pivots(m.n);
    int info = -1;
    dgesv_(&m.n, &nrhs, d.data(), &m.n, pivots.data(), b.data(), &m.n, &info);
    EXPECT_EQ(info, 0);
    return b;
}

// z = (L U)^-1 r for factors in one-based CSR with sorted columns: unit lower triangle, then the
// upper triangle with its diagonal (the layout of dcsrilu0 and dcsrilut).
inline void lu_solve(int n, const int *ia, const int *ja, const double *lu, const double *r, double *z) {
    for (int i = 0; i < n; ++i) {
        double s = r[i];
        for (int p = ia[i] - 1; p < ia[i + 1] - 1 && ja[p] - 1 < i; ++p) s -= lu[p] * z[ja[p] - 1];
        z[i] = s;
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = z[i], diagonal = 0;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            const int j = ja[p] - 1;
            if (j == i) diagonal = lu[p];
            if (j > i) s -= lu[p] * z[j];
        }
        z[i] = s / diagonal;
    }
}

inline double residual_norm(const Csr &m, const double *x, const double *b) {
    std::vector<double> ax(m.n);
    multiply(m, x, ax.data());
    double s = 0;
    for (int i = 0; i < m.n; ++i) s += (b[i] - ax[i]) * (b[i] - ax[i]);
    return std::sqrt(s);
}

inline double norm(const std::vector<double> &v) {
    double s = 0;
    for (double x : v) s += x * x;
    return std::sqrt(s);
}

// A right-hand side with a known solution: b = A * xs for xs(i) = 1 + i/n.
inline std::vector<double> known_solution(int n) {
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i) x[i] = 1.0 + static_cast<double>(i) / n;
    return x;
}

}  // namespace iterative_test
