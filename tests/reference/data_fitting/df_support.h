// What the data-fitting tests share: the two precisions' functions under one name, a task that
// deletes itself, and the independent references (polynomials and their integrals in long double).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zrv_data_fitting.h"

namespace df_test {

template <typename T>
struct Df;
template <>
struct Df<double> {
    static constexpr auto new_task = dfdNewTask1D;
    static constexpr auto edit_pp = dfdEditPPSpline1D;
    static constexpr auto edit_ptr = dfdEditPtr;
    static constexpr auto edit_idx_ptr = dfdEditIdxPtr;
    static constexpr auto query_ptr = dfdQueryPtr;
    static constexpr auto query_idx_ptr = dfdQueryIdxPtr;
    static constexpr auto construct = dfdConstruct1D;
    static constexpr auto interpolate = dfdInterpolate1D;
    static constexpr auto interpolate_ex = dfdInterpolateEx1D;
    static constexpr auto integrate = dfdIntegrate1D;
    static constexpr auto integrate_ex = dfdIntegrateEx1D;
    static constexpr auto search = dfdSearchCells1D;
    static constexpr auto search_ex = dfdSearchCellsEx1D;
    static constexpr double tolerance = 1e-10;
};
template <>
struct Df<float> {
    static constexpr auto new_task = dfsNewTask1D;
    static constexpr auto edit_pp = dfsEditPPSpline1D;
    static constexpr auto edit_ptr = dfsEditPtr;
    static constexpr auto edit_idx_ptr = dfsEditIdxPtr;
    static constexpr auto query_ptr = dfsQueryPtr;
    static constexpr auto query_idx_ptr = dfsQueryIdxPtr;
    static constexpr auto construct = dfsConstruct1D;
    static constexpr auto interpolate = dfsInterpolate1D;
    static constexpr auto interpolate_ex = dfsInterpolateEx1D;
    static constexpr auto integrate = dfsIntegrate1D;
    static constexpr auto integrate_ex = dfsIntegrateEx1D;
    static constexpr auto search = dfsSearchCells1D;
    static constexpr auto search_ex = dfsSearchCellsEx1D;
    static constexpr double tolerance = 2e-4;
};

// A task handle deleted at the end of the scope.
struct Task {
    DFTaskPtr handle = nullptr;
    ~Task() {
        if (handle != nullptr) dfDeleteTask(&handle);
    }
};

// p(x) = sum a_k x^k and its derivatives and integrals, in long double.
struct Poly {
    std::vector<long double> a;
    long double derivative(int order, long double x) const {
        long double sum = 0;
        for (int m = static_cast<int>(a.size()) - 1; m >= order; --m) {
            long double factor = 1;
            for (int q = m; q > m - order; --q) factor *= q;
            sum = sum * x + factor * a[m];
        }
        return sum;
    }
    long double operator()(long double x) const { return derivative(0, x); }
    long double integral(long double l, long double r) const {
        long double pl = 0, pr = 0;
        for (int m = static_cast<int>(a.size()) - 1; m >= 0; --m) {
            pl = pl * l + a[m] / (m + 1);
            pr = pr * r + a[m] / (m + 1);
        }
        return pr * r - pl * l;
    }
};

// A non-uniform partition of [-1, 2] with NX knots (steps vary by a factor of about 3).
inline std::vector<double> knots(int nx) {
    std::vector<double> x(nx);
    for (int i = 0; i < nx; ++i) {
        const double u = static_cast<double>(i) / (nx - 1);
        x[i] = -1 + 3 * (u + 0.15 * std::sin(3.0 * u) * (1 - u));
    }
    x[nx - 1] = 2;
    return x;
}

template <typename T>
std::vector<T> cast(const std::vector<double> &v) {
    return std::vector<T>(v.begin(), v.end());
}

}  // namespace df_test
