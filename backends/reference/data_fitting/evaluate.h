// What interpolation, integration and cell search share: the cell of a point, the polynomial
// that holds on a cell for each spline type, the sites a hint describes, and the callbacks.
#pragma once

#include "task.h"

namespace zrv_df {

template <typename T>
struct Callbacks;
template <>
struct Callbacks<double> {
    using Interp = dfdInterpCallBack;
    using Integr = dfdIntegrCallBack;
    using Search = dfdSearchCellsCallBack;
};
template <>
struct Callbacks<float> {
    using Interp = dfsInterpCallBack;
    using Integr = dfsIntegrCallBack;
    using Search = dfsSearchCellsCallBack;
};

// The published cell numbering: the number of knots at or left of V, so cell i (1..nx-1) is
// [x_{i-1}, x_i), cell 0 lies left of x_0 and cell nx at or right of x_{nx-1}.
template <typename T>
int find_cell(const Task<T> &t, double v) {
    int lo = 0, hi = t.nx;  // answer in [lo, hi]
    if (t.xhint == DF_UNIFORM_PARTITION) {
        const double a = t.x[0], step = (static_cast<double>(t.x[1]) - a) / (t.nx - 1);
        double guess = (v - a) / step + 1;
        if (!(guess >= 0)) guess = 0;  // also NaN
        if (guess > t.nx) guess = t.nx;
        int k = static_cast<int>(guess);
        while (k > 0 && v < knot(t, k - 1)) --k;
        while (k < t.nx && !(v < knot(t, k))) ++k;
        return k;
    }
    while (lo < hi) {  // first knot strictly right of v
        const int mid = lo + (hi - lo) / 2;
        if (v < static_cast<double>(t.x[mid]))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The polynomial of function F on cell C: coefficients (c_0 first) about BASE, and their count.
// Splines continue their end polynomials outside the partition; stepwise constants their end
// values. V is the point the cell was found for (the left-continuous stepwise constant takes a
// knot's own value at the knot).
struct Piece {
    double c[4];
    double base;
    int order;
};

template <typename T>
Piece piece_of(const Task<T> &t, int f, int cell, double v) {
    Piece p{{0, 0, 0, 0}, 0, 1};
    const int n = t.nx;
    if (is_subbotin(t)) {        // the cell of the spline's own knots
        int lo = 0, hi = n - 1;  // last j in [0, n-1] with t_j <= v
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (subbotin_knot(t, mid) <= v)
                lo = mid;
            else
                hi = mid - 1;
        }
        p.order = DF_PP_QUADRATIC;
        p.base = subbotin_knot(t, lo);
        const T *c = t.fc[f] + static_cast<size_t>(lo) * DF_PP_QUADRATIC;
        for (int k = 0; k < p.order; ++k) p.c[k] = c[k];
        return p;
    }
    if (is_pp(t.s_type)) {
        const int j = cell < 1 ? 0 : (cell > n - 1 ? n - 2 : cell - 1);
        p.order = t.s_order;
        p.base = knot(t, j);
        const T *c = t.fc[f] + static_cast<size_t>(j) * t.s_order;
        for (int k = 0; k < p.order; ++k) p.c[k] = c[k];
        return p;
    }
    int i;
    if (t.s_type == DF_CL_STEPWISE_CONST_INTERPOLANT) {
        const int k = cell > 0 && v == knot(t, cell - 1) ? cell - 1 : cell;  // knots strictly left of v
        i = k > n - 1 ? n - 1 : k;
    } else {  // right-continuous and look-up: the value of the knot at or left of v
        i = cell < 1 ? 0 : (cell > n ? n - 1 : cell - 1);
    }
    p.c[0] = t.fy[f][static_cast<size_t>(i) * t.fy_stride[f]];
    return p;
}

// Derivative K of the piece at V.
inline double derivative(const Piece &p, int k, double v) {
    const double dt = v - p.base;
    double sum = 0;
    for (int m = p.order - 1; m >= k; --m) {
        double factor = 1;
        for (int q = m; q > m - k; --q) factor *= q;
        sum = sum * dt + factor * p.c[m];
    }
    return sum;
}

// Integral of the piece over [A, B].
inline double integral(const Piece &p, double a, double b) {
    const double ta = a - p.base, tb = b - p.base;
    double pa = 0, pb = 0;
    for (int m = p.order - 1; m >= 0; --m) {
        pa = pa * ta + p.c[m] / (m + 1);
        pb = pb * tb + p.c[m] / (m + 1);
    }
    return pb * tb - pa * ta;
}

inline bool valid_point_hint(int hint) {
    return hint == DF_NO_HINT || hint == DF_SORTED_DATA || hint == DF_NON_UNIFORM_PARTITION ||
           hint == DF_QUASI_UNIFORM_PARTITION || hint == DF_UNIFORM_PARTITION;
}

// Point I of N given by POINTS under HINT (uniform: POINTS holds the two ends).
template <typename T>
double point(const T *points, int hint, int n, int i) {
    if (hint != DF_UNIFORM_PARTITION) return points[i];
    if (i == 0 || n == 1) return points[0];
    if (i == n - 1) return points[1];
    return static_cast<double>(points[0]) + i * ((static_cast<double>(points[1]) - points[0]) / (n - 1));
}

// Whether every function has what evaluation reads (values, or coefficients for splines).
template <typename T>
int check_evaluation(const Task<T> &t) {
    const int status = check_partition(t);
    if (status != DF_STATUS_OK) return status;
    for (int f = 0; f < t.ny; ++f) {
        if (is_pp(t.s_type)) {
            if (t.s_order != DF_PP_LINEAR && t.s_order != DF_PP_QUADRATIC && t.s_order != DF_PP_CUBIC)
                return DF_ERROR_BAD_SPLINE_ORDER;
            if (t.fc[f] == nullptr) return DF_ERROR_BAD_PP_COEFF;
        } else if (t.fy[f] == nullptr) {
            return DF_ERROR_BAD_Y;
        }
    }
    return DF_STATUS_OK;
}

// The cell of V, from the caller's search callback when it finds one. Status or DF_STATUS_OK.
template <typename T>
int search_cell(const Task<T> &t, double v, typename Callbacks<T>::Search search_cb, const void *search_params,
                int *cell) {
    if (search_cb != nullptr) {
        long long n = 1, found = 0;
        T site = static_cast<T>(v);
        int flag = 0;
        dfSearchCallBackLibraryParams library{0};
        const int status = search_cb(&n, &site, &found, &flag, const_cast<void *>(search_params), &library);
        if (status < 0) return status;
        if (flag != 0) {
            if (found < 0 || found > t.nx) return DF_ERROR_BAD_CELL_IDX;
            *cell = static_cast<int>(found);
            return DF_STATUS_OK;
        }
    }
    *cell = find_cell(t, v);
    return DF_STATUS_OK;
}

}  // namespace zrv_df
