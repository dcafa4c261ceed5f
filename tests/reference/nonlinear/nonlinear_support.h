// Shared code of the nonlinear least-squares and Jacobian tests: the routines of each precision, test
// problems with analytic Jacobians, and a reverse-communication driver that watches the
// solver's promises (x and fvec at the current point after each iteration, x inside the box).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "zrv_nonlinear.h"

namespace nonlinear_test {

template <typename T>
struct Api;

template <>
struct Api<double> {
    // Each member is a constexpr pointer to the double-precision routine, so code templated on T
    // calls A::solve, A::jacobix and the rest without naming the precision; the bc_ members drive
    // the box-constrained solver that run picks when Options::bounded is set.
    static constexpr auto init = dtrnlsp_init;
    static constexpr auto check = dtrnlsp_check;
    static constexpr auto solve = dtrnlsp_solve;
    static constexpr auto get = dtrnlsp_get;
    static constexpr auto remove = dtrnlsp_delete;
    static constexpr auto bc_init = dtrnlspbc_init;
    static constexpr auto bc_check = dtrnlspbc_check;
    static constexpr auto bc_solve = dtrnlspbc_solve;
    static constexpr auto bc_get = dtrnlspbc_get;
    static constexpr auto bc_remove = dtrnlspbc_delete;
    static constexpr auto jacobi_init = djacobi_init;
    static constexpr auto jacobi_solve = djacobi_solve;
    static constexpr auto jacobi_remove = djacobi_delete;
    static constexpr auto jacobi = djacobi;
    static constexpr auto jacobix = djacobix;
    // Kept as double and cast to T where it is used; differentiate and run pass it as the step of
    // ?jacobi and ?jacobix.
    static constexpr double kStepEps = 1e-6;  // a Jacobian step for this precision
};

template <>
struct Api<float> {
    static constexpr auto init = strnlsp_init;
    static constexpr auto check = strnlsp_check;
    static constexpr auto solve = strnlsp_solve;
    static constexpr auto get = strnlsp_get;
    static constexpr auto remove = strnlsp_delete;
    static constexpr auto bc_init = strnlspbc_init;
    static constexpr auto bc_check = strnlspbc_check;
    static constexpr auto bc_solve = strnlspbc_solve;
    static constexpr auto bc_get = strnlspbc_get;
    static constexpr auto bc_remove = strnlspbc_delete;
    static constexpr auto jacobi_init = sjacobi_init;
    static constexpr auto jacobi_solve = sjacobi_solve;
    static constexpr auto jacobi_remove = sjacobi_delete;
    static constexpr auto jacobi = sjacobi;
    static constexpr auto jacobix = sjacobix;
    // A thousand times the double step; the float tolerances in the Jacobian tests, such as 2e-2,
    // are set against this step.
    static constexpr double kStepEps = 1e-3;
};

using Function = std::function<void(const double *x, double *f)>;

// F: R^n -> R^m with its Jacobian (column-major m x n), evaluated in double.
struct Problem {
    std::string name;
    // n variables and m residuals; x0 must hold n values.
    int n, m;
    std::vector<double> x0;
    // Writes m residuals at an x of n values.
    Function f;
    // Writes m*n entries column-major, so the derivative of residual i by variable c sits at j[i +
    // c*m].
    Function jac;
};

// Rosenbrock's valley: F = (10 (x1 - x0^2), 1 - x0), minimum 0 at (1, 1).
inline Problem rosenbrock() {
    return {"rosenbrock",
            2,
            2,
            {-1.2, 1},
            [](const double *x, double *f) {
                f[0] = 10 * (x[1] - x[0] * x[0]);
                f[1] = 1 - x[0];
            },
            [](const double *x, double *j) {
                // At the start (-1.2, 1) this gives j[0] = 24; f[1] depends only on x0, hence
                // column 1 is (10, 0).
                j[0] = -20 * x[0], j[1] = -1;  // column 0
                j[2] = 10, j[3] = 0;           // column 1
            }};
}

// Powell's singular function repeated over blocks of four: minimum 0 at 0, where J is singular.
inline Problem extended_powell(int n) {
    std::vector<double> x0(n);
    // Each block of four starts at (3, -1, 0, 1).
    for (int i = 0; i < n; i += 4) x0[i] = 3, x0[i + 1] = -1, x0[i + 2] = 0, x0[i + 3] = 1;
    const double r5 = std::sqrt(5.0), r10 = std::sqrt(10.0);
    return {"powell" + std::to_string(n),
            n,
            n,
            x0,
            [n, r5, r10](const double *x, double *f) {
                for (int i = 0; i < n; i += 4) {
                    f[i] = x[i] + 10 * x[i + 1];
                    f[i + 1] = r5 * (x[i + 2] - x[i + 3]);
                    f[i + 2] = (x[i + 1] - 2 * x[i + 2]) * (x[i + 1] - 2 * x[i + 2]);
                    f[i + 3] = r10 * (x[i] - x[i + 3]) * (x[i] - x[i + 3]);
                }
            },
            [n, r5, r10](const double *x, double *j) {
                // Only eight of the sixteen entries in each diagonal block are set, so the rest
                // must be zeroed first; since m == n, n serves as the leading dimension.
                for (int k = 0; k < n * n; ++k) j[k] = 0;
                auto at = [j, n](int row, int col) -> double & { return j[row + col * n]; };
                for (int i = 0; i < n; i += 4) {
                    // Residuals i+2 and i+3 are d^2 and r10*e^2, so the chain rule gives 2d and
                    // -4d, and 2*r10*e and -2*r10*e.
                    const double d = x[i + 1] - 2 * x[i + 2], e = x[i] - x[i + 3];
                    at(i, i) = 1, at(i, i + 1) = 10;
                    at(i + 1, i + 2) = r5, at(i + 1, i + 3) = -r5;
                    at(i + 2, i + 1) = 2 * d, at(i + 2, i + 2) = -4 * d;
                    at(i + 3, i) = 2 * r10 * e, at(i + 3, i + 3) = -2 * r10 * e;
                }
            }};
}

// Residuals of a * exp(-b t_i) against Y at t_i = 0.2 i, i < m.
inline Problem exponential_fit(std::vector<double> y, std::vector<double> x0) {
    const int m = static_cast<int>(y.size());
    return {"exponential",
            2,
            m,
            x0,
            [y, m](const double *x, double *f) {
                // For example, i = 5 gives t = 1.0 and f[5] = a*exp(-b) - y[5].
                for (int i = 0; i < m; ++i) f[i] = x[0] * std::exp(-x[1] * 0.2 * i) - y[i];
            },
            [m](const double *x, double *j) {
                for (int i = 0; i < m; ++i) {
                    const double t = 0.2 * i, e = std::exp(-x[1] * t);
                    // Column 0 is the derivative by a.
                    j[i] = e;
                    // Column 1 starts at offset m and is the derivative by b.
                    j[i + m] = -x[0] * t * e;
                }
            }};
}

// Noise-free samples of a * exp(-b t) at t_i = 0.2 i.
inline std::vector<double> decay_samples(double a, double b, int m) {
    std::vector<double> y(m);
    // Uses the same t grid as exponential_fit, so fitting these samples from any start has zero
    // residual at (a, b).
    for (int i = 0; i < m; ++i) y[i] = a * std::exp(-b * 0.2 * i);
    return y;
}

struct Options {
    // The six tolerances passed to init; the tests treat eps[0] as the region bound, eps[1] as the
    // residual bound, eps[3] as the step bound and eps[4] as the decrease bound.
    double eps[6] = {1e-5, 1e-5, 1e-5, 1e-5, 1e-5, 1e-5};
    int iter1 = 1000, iter2 = 100;
    double rs = 0;
    bool bounded = false;
    // Read only when bounded is true, and then each must have n entries.
    std::vector<double> lower, upper;
    bool differences = false;  // the Jacobian by ?jacobi rather than the analytic one
};

struct Outcome {
    std::vector<double> x;
    // These start values stay in place if init fails and run returns early.
    int iter = -1, st_cr = -1, request = 99;
    double r1 = -1, r2 = -1;
    int f_requests = 0, j_requests = 0;
    // Counted at each request 0 by an exact comparison with a fresh F(x).
    int inconsistent = 0;  // iterations after which fvec was not F(x)
    int outside = 0;       // trial points outside the box
};

inline std::vector<double> evaluate(const Problem &p, const std::vector<double> &x) {
    std::vector<double> f(p.m);
    p.f(x.data(), f.data());
    return f;
}

inline double norm(const std::vector<double> &v) {
    long double s = 0;
    // Accumulates in long double to reduce rounding in the sum of squares.
    for (double e : v) s += static_cast<long double>(e) * e;
    return static_cast<double>(std::sqrt(s));
}

// J^T F at x, in long double.
inline std::vector<double> gradient(const Problem &p, const std::vector<double> &x) {
    // The size is cast to size_t before multiplying, so m*n is not formed in int.
    std::vector<double> f = evaluate(p, x), j(static_cast<size_t>(p.m) * p.n), g(p.n);
    p.jac(x.data(), j.data());
    for (int c = 0; c < p.n; ++c) {
        long double s = 0;
        // Column c of J dotted with F gives component c of J^T F.
        for (int i = 0; i < p.m; ++i) s += static_cast<long double>(j[i + c * p.m]) * f[i];
        g[c] = static_cast<double>(s);
    }
    return g;
}

template <typename T>
void jacobian_callback(int *m, int *n, T *x, T *f, void *data) {
    // data must point to a Problem; run passes its own through jacobix.
    const Problem &p = *static_cast<const Problem *>(data);
    // Widens x to double, evaluates, and then rounds the residuals back to T.
    std::vector<double> xd(x, x + *n), fd(*m);
    p.f(xd.data(), fd.data());
    for (int i = 0; i < *m; ++i) f[i] = static_cast<T>(fd[i]);
}

// The whole reverse-communication loop of the solver in precision T.
template <typename T>
Outcome run(const Problem &p, const Options &o) {
    using A = Api<T>;
    Outcome out;
    // x starts as x0 rounded to T; the solver works on this array in place, and every evaluation
    // and the final out.x read it.
    std::vector<T> x(p.x0.begin(), p.x0.end()), fvec(p.m, T(0)), fjac(static_cast<size_t>(p.m) * p.n, T(0));
    std::vector<T> lw(o.lower.begin(), o.lower.end()), up(o.upper.begin(), o.upper.end());
    T eps[6], rs = static_cast<T>(o.rs);
    for (int i = 0; i < 6; ++i) eps[i] = static_cast<T>(o.eps[i]);
    void *handle = nullptr;
    const int n = p.n, m = p.m;
    int status = o.bounded ? A::bc_init(&handle, &n, &m, x.data(), lw.data(), up.data(), eps, &o.iter1, &o.iter2, &rs)
                           : A::init(&handle, &n, &m, x.data(), eps, &o.iter1, &o.iter2, &rs);
    EXPECT_EQ(status, TR_SUCCESS);
    // On failure the Outcome keeps its start values.
    if (status != TR_SUCCESS) return out;
    auto evaluate_into = [&](std::vector<T> &to, bool jacobian) {
        // A Jacobian request fills m*n values and an F request fills m.
        std::vector<double> xd(x.begin(), x.end()), v(jacobian ? to.size() : static_cast<size_t>(m));
        (jacobian ? p.jac : p.f)(xd.data(), v.data());
        for (size_t i = 0; i < v.size(); ++i) to[i] = static_cast<T>(v[i]);
    };
    int request = 0;
    // The call cap stops a solver that never reaches a stop request.
    for (int calls = 0; calls < 100000; ++calls) {
        status = o.bounded ? A::bc_solve(&handle, fvec.data(), fjac.data(), &request)
                           : A::solve(&handle, fvec.data(), fjac.data(), &request);
        EXPECT_EQ(status, TR_SUCCESS);
        if (status != TR_SUCCESS) break;
        // A negative request is the stop; the tests expect it to equal -st_cr, and it is kept for
        // out.request.
        if (request < 0) break;
        if (request == 1) {
            ++out.f_requests;
            if (o.bounded)
                for (int j = 0; j < n; ++j) out.outside += x[j] < lw[j] || x[j] > up[j];
            evaluate_into(fvec, false);
        } else if (request == 2) {
            ++out.j_requests;
            if (o.differences) {
                T step = static_cast<T>(A::kStepEps);
                // jacobix takes non-const user data; jacobian_callback only reads it.
                auto *data = const_cast<Problem *>(&p);
                // Differences at the current x with step kStepEps replace the analytic fjac.
                EXPECT_EQ(A::jacobix(jacobian_callback<T>, &n, &m, fjac.data(), x.data(), &step, data), TR_SUCCESS);
            } else {
                evaluate_into(fjac, true);
            }
        } else if (request == 0) {
            std::vector<T> current(m);
            evaluate_into(current, false);
            // An exact comparison: fvec must be the F that the caller last wrote for this very x.
            out.inconsistent += current != fvec;
        } else {
            // Any other request code fails the test and ends the loop.
            ADD_FAILURE() << "request " << request;
            break;
        }
    }
    out.request = request;
    T r1 = -1, r2 = -1;
    // r1 and r2 are read into T and then widened into out.
    EXPECT_EQ(o.bounded ? A::bc_get(&handle, &out.iter, &out.st_cr, &r1, &r2)
                        : A::get(&handle, &out.iter, &out.st_cr, &r1, &r2),
              TR_SUCCESS);
    out.r1 = r1, out.r2 = r2;
    EXPECT_EQ(o.bounded ? A::bc_remove(&handle) : A::remove(&handle), TR_SUCCESS);
    out.x.assign(x.begin(), x.end());
    return out;
}

}  // namespace nonlinear_test
