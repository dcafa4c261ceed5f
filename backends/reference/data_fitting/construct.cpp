// Spline construction (dfxConstruct1D): the piecewise-polynomial coefficients of every function,
// P_j(t) = c_0 + c_1 (t - x_j) + ... on cell j, stored c_0 first, (nx-1)*order per function.
// Both precisions compute in double and round the coefficients once.
//
// Cubic splines are built in Hermite form from a slope s_i per knot: the C2 spline (default,
// natural, and the start of Hyman's) solves the tridiagonal system of second-derivative
// continuity with LAPACK's GTSV (all functions as right-hand sides of one solve); the local
// spline types (Hermite, Bessel, Akima) take their interior slopes from their definitions and
// their end slopes from the boundary conditions.
#include <cmath>

#include "buffer.h"
#include "task.h"

namespace zrv_df {
namespace {

using Gtsv = void(const int *, const int *, double *, double *, double *, double *, const int *, int *);
void *gtsv_slot;

// The boundary condition on one side: kind (first or second derivative, not-a-knot) and value.
enum class End { kFirst, kSecond, kNotAKnot };
struct Side {
    End kind;
    double value;
};
struct Ends {
    Side left, right;
    bool periodic;
};

// Decodes a cubic spline's boundary conditions; the values come from BC in the order left, right.
template <typename T>
int cubic_ends(const Task<T> &t, Ends *e) {
    const int bc_type = t.bc_type;
    e->periodic = false;
    if (bc_type == DF_BC_PERIODIC) {
        if (t.nx < 3) return DF_ERROR_BAD_NX;
        e->periodic = true;
        return DF_STATUS_OK;
    }
    if (bc_type == DF_BC_NOT_A_KNOT || bc_type == DF_BC_FREE_END ||
        (bc_type == DF_NO_BC && t.s_type == DF_PP_NATURAL)) {
        const End kind = bc_type == DF_BC_NOT_A_KNOT ? End::kNotAKnot : End::kSecond;
        e->left = {kind, 0.0};
        e->right = {kind, 0.0};
        return DF_STATUS_OK;
    }
    const int left = bc_type & (DF_BC_1ST_LEFT_DER | DF_BC_2ND_LEFT_DER);
    const int right = bc_type & (DF_BC_1ST_RIGHT_DER | DF_BC_2ND_RIGHT_DER);
    if (bc_type != (left | right) || (left != DF_BC_1ST_LEFT_DER && left != DF_BC_2ND_LEFT_DER) ||
        (right != DF_BC_1ST_RIGHT_DER && right != DF_BC_2ND_RIGHT_DER))
        return DF_ERROR_BAD_BC_TYPE;
    if (t.bc == nullptr) return DF_ERROR_BAD_BC;
    e->left = {left == DF_BC_1ST_LEFT_DER ? End::kFirst : End::kSecond, static_cast<double>(t.bc[0])};
    e->right = {right == DF_BC_1ST_RIGHT_DER ? End::kFirst : End::kSecond, static_cast<double>(t.bc[1])};
    return DF_STATUS_OK;
}

// The partition's steps h_j and one function's values and divided differences d_j.
struct Data {
    int n;            // knots
    const double *h;  // n-1 steps
    double *y, *d;    // n values, n-1 differences
};

// Slopes of the C2 cubic spline of every function (column f of S, n rows) with ends E.
int c2_slopes(const Data *fn, int ny, const Ends &e, double *s) {
    const int n = fn[0].n;
    const double *h = fn[0].h;
    // Not-a-knot on both ends of three knots or fewer: the interpolating parabola (line).
    if (!e.periodic && e.left.kind == End::kNotAKnot && e.right.kind == End::kNotAKnot && n <= 3) {
        for (int f = 0; f < ny; ++f) {
            const double *d = fn[f].d;
            double *sf = s + static_cast<size_t>(f) * n;
            if (n == 2) {
                sf[0] = sf[1] = d[0];
            } else {
                const double d2 = (d[1] - d[0]) / (h[0] + h[1]);
                sf[0] = d[0] - h[0] * d2;
                sf[1] = d[0] + h[0] * d2;
                sf[2] = d[1] + h[1] * d2;
            }
        }
        return DF_STATUS_OK;
    }
    const int m = e.periodic ? n - 1 : n;  // unknowns (periodic: s_{n-1} = s_0)
    const int columns = ny + (e.periodic ? 1 : 0);
    Buffer lower(m), diag(m), upper(m), rhs(product(m, columns));
    if (!lower.ok() || !diag.ok() || !upper.ok() || !rhs.ok()) return DF_ERROR_MEM_FAILURE;
    // Row i: h_i s_{i-1} + 2 (h_{i-1} + h_i) s_i + h_{i-1} s_{i+1} = 3 (h_i d_{i-1} + h_{i-1} d_i).
    double corner_first = 0, corner_last = 0;  // periodic: s_{m-1} in row 0, s_0 in row m-1
    for (int i = 0; i < m; ++i) {
        const bool interior = i > 0 && i < n - 1;
        if (!interior && !e.periodic) continue;
        const int p = i == 0 ? m - 1 : i - 1;  // previous cell, wrapping for periodic ends
        const double a = h[i], c = h[p];
        diag[i] = 2 * (h[p] + h[i]);
        if (i == 0)
            corner_first = a;
        else
            lower[i - 1] = a;
        if (i == m - 1)
            corner_last = c;
        else
            upper[i] = c;
        for (int f = 0; f < ny; ++f) rhs[static_cast<size_t>(f) * m + i] = 3 * (h[i] * fn[f].d[p] + h[p] * fn[f].d[i]);
    }
    if (!e.periodic) {
        const double h0 = h[0], h1 = n > 2 ? h[1] : 0, hl = h[n - 2], hk = n > 2 ? h[n - 3] : 0;
        for (int f = 0; f < ny; ++f) {
            const double *d = fn[f].d;
            double *b = rhs.data() + static_cast<size_t>(f) * m;
            switch (e.left.kind) {
            case End::kFirst: b[0] = e.left.value; break;
            case End::kSecond: b[0] = 3 * d[0] - e.left.value * h0 / 2; break;
            case End::kNotAKnot: b[0] = ((h0 + 2 * (h0 + h1)) * h1 * d[0] + h0 * h0 * d[1]) / (h0 + h1); break;
            }
            switch (e.right.kind) {
            case End::kFirst: b[n - 1] = e.right.value; break;
            case End::kSecond: b[n - 1] = 3 * d[n - 2] + e.right.value * hl / 2; break;
            case End::kNotAKnot:
                b[n - 1] = (hl * hl * d[n - 3] + (2 * (hk + hl) + hl) * hk * d[n - 2]) / (hk + hl);
                break;
            }
        }
        switch (e.left.kind) {
        case End::kFirst:
            diag[0] = 1;
            upper[0] = 0;
            break;
        case End::kSecond:
            diag[0] = 2;
            upper[0] = 1;
            break;
        case End::kNotAKnot:
            diag[0] = h1;
            upper[0] = h0 + h1;
            break;
        }
        switch (e.right.kind) {
        case End::kFirst:
            diag[n - 1] = 1;
            lower[n - 2] = 0;
            break;
        case End::kSecond:
            diag[n - 1] = 2;
            lower[n - 2] = 1;
            break;
        case End::kNotAKnot:
            diag[n - 1] = hk;
            lower[n - 2] = hk + hl;
            break;
        }
    } else if (m == 2) {
        // Both neighbours of each unknown are the other one: a 2x2 system solved directly.
        const double a00 = diag[0], a01 = upper[0] + corner_first, a10 = lower[0] + corner_last, a11 = diag[1];
        const double det = a00 * a11 - a01 * a10;
        for (int f = 0; f < ny; ++f) {
            double *b = rhs.data() + static_cast<size_t>(f) * m, *sf = s + static_cast<size_t>(f) * n;
            sf[0] = (b[0] * a11 - a01 * b[1]) / det;
            sf[1] = (a00 * b[1] - a10 * b[0]) / det;
            sf[2] = sf[0];
        }
        return DF_STATUS_OK;
    } else {
        // Cyclic system by Sherman-Morrison: A = A' + u v^T with u = (g, 0.., corner_last),
        // v = (1, 0.., corner_first / g); the last column solves A' z = u.
        const double g = -diag[0];
        diag[0] -= g;
        diag[m - 1] -= corner_first * corner_last / g;
        double *z = rhs.data() + static_cast<size_t>(ny) * m;
        z[0] = g;
        z[m - 1] = corner_last;
        int info = 0, nrhs = columns;
        zrv_ref::cached_function<Gtsv>(gtsv_slot, zrv_ref::OPENBLAS, "dgtsv_")(&m, &nrhs, lower.data(), diag.data(),
                                                                               upper.data(), rhs.data(), &m, &info);
        if (info != 0) return DF_ERROR_BAD_X;
        const double vz = 1 + z[0] + corner_first * z[m - 1] / g;
        for (int f = 0; f < ny; ++f) {
            const double *xf = rhs.data() + static_cast<size_t>(f) * m;
            const double factor = (xf[0] + corner_first * xf[m - 1] / g) / vz;
            double *sf = s + static_cast<size_t>(f) * n;
            for (int i = 0; i < m; ++i) sf[i] = xf[i] - factor * z[i];
            sf[n - 1] = sf[0];
        }
        return DF_STATUS_OK;
    }
    int info = 0, nrhs = ny;
    zrv_ref::cached_function<Gtsv>(gtsv_slot, zrv_ref::OPENBLAS, "dgtsv_")(&m, &nrhs, lower.data(), diag.data(),
                                                                           upper.data(), rhs.data(), &m, &info);
    if (info != 0) return DF_ERROR_BAD_X;
    for (int f = 0; f < ny; ++f)
        for (int i = 0; i < n; ++i) s[static_cast<size_t>(f) * n + i] = rhs[static_cast<size_t>(f) * m + i];
    return DF_STATUS_OK;
}

// End slopes of a local cubic spline from its interior ones and the boundary conditions.
void local_ends(const Data &fn, const Ends &e, double *s) {
    const int n = fn.n;
    const double *h = fn.h, *d = fn.d;
    if (n == 2) {  // no interior knot: the ends only see each other
        s[0] = s[1] = d[0];
        if (e.left.kind == End::kFirst) s[0] = e.left.value;
        if (e.right.kind == End::kFirst) s[1] = e.right.value;
        if (e.left.kind == End::kSecond) s[0] = (3 * d[0] - s[1]) / 2 - e.left.value * h[0] / 4;
        if (e.right.kind == End::kSecond) s[1] = (3 * d[0] - s[0]) / 2 + e.right.value * h[0] / 4;
        return;
    }
    switch (e.left.kind) {
    case End::kFirst: s[0] = e.left.value; break;
    case End::kSecond: s[0] = (3 * d[0] - s[1]) / 2 - e.left.value * h[0] / 4; break;
    case End::kNotAKnot: s[0] = d[0] - h[0] * (d[1] - d[0]) / (h[0] + h[1]); break;
    }
    const double hl = h[n - 2], dl = d[n - 2];
    switch (e.right.kind) {
    case End::kFirst: s[n - 1] = e.right.value; break;
    case End::kSecond: s[n - 1] = (3 * dl - s[n - 2]) / 2 + e.right.value * hl / 4; break;
    case End::kNotAKnot: s[n - 1] = dl + hl * (dl - d[n - 3]) / (h[n - 3] + hl); break;
    }
}

// Akima's slope at interior knot i from the differences around it; the differences beyond the
// ends continue linearly (d_{-1} = 2 d_0 - d_1, ...), as in Akima's construction.
double akima_slope(const Data &fn, int i) {
    const int cells = fn.n - 1;
    auto m = [&](int k) -> double {
        if (k >= 0 && k < cells) return fn.d[k];
        if (cells == 1) return fn.d[0];
        if (k == -1) return 2 * fn.d[0] - fn.d[1];
        if (k == -2) return 3 * fn.d[0] - 2 * fn.d[1];
        if (k == cells) return 2 * fn.d[cells - 1] - fn.d[cells - 2];
        return 3 * fn.d[cells - 1] - 2 * fn.d[cells - 2];  // k == cells + 1
    };
    const double w1 = std::fabs(m(i + 1) - m(i)), w2 = std::fabs(m(i - 1) - m(i - 2));
    if (w1 + w2 == 0) return (m(i - 1) + m(i)) / 2;
    return (w1 * m(i - 1) + w2 * m(i)) / (w1 + w2);
}

// Hyman's filter: each slope is clipped into the range that keeps monotone data monotone on
// both neighbouring cells (same sign as the data, at most three times the smaller difference);
// a knot where the data turn gets slope zero.
void hyman_filter(const Data &fn, double *s) {
    const int n = fn.n;
    const double *d = fn.d;
    auto clip = [](double slope, double limit_pos_or_neg, double sign) {
        if (sign > 0) return std::fmin(std::fmax(0.0, slope), limit_pos_or_neg);
        return std::fmax(std::fmin(0.0, slope), limit_pos_or_neg);
    };
    for (int i = 0; i < n; ++i) {
        const double a = i > 0 ? d[i - 1] : d[0], b = i < n - 1 ? d[i] : d[n - 2];
        if (a * b <= 0) {
            s[i] = 0;
        } else if (b > 0) {
            s[i] = clip(s[i], 3 * std::fmin(a, b), 1);
        } else {
            s[i] = clip(s[i], 3 * std::fmax(a, b), -1);
        }
    }
}

// Quadratic spline with knots at the data (C1): one slope fixes all others, s_{i+1} = 2 d_i - s_i.
template <typename T>
int quadratic_slopes(const Task<T> &t, const Data &fn, double *s) {
    const int n = fn.n, bc_type = t.bc_type;
    const double *h = fn.h, *d = fn.d;
    if (bc_type != DF_BC_FREE_END && t.bc == nullptr) return DF_ERROR_BAD_BC;
    const double b = bc_type == DF_BC_FREE_END ? 0.0 : static_cast<double>(t.bc[0]);
    bool from_left = true;
    switch (bc_type) {
    case DF_BC_1ST_LEFT_DER: s[0] = b; break;
    case DF_BC_FREE_END:
    case DF_BC_2ND_LEFT_DER: s[0] = d[0] - b * h[0] / 2; break;
    case DF_BC_Q_VAL: s[0] = 4 * (b - fn.y[0]) / h[0] - d[0]; break;  // value at the first cell's middle
    case DF_BC_1ST_RIGHT_DER:
        s[n - 1] = b;
        from_left = false;
        break;
    case DF_BC_2ND_RIGHT_DER:
        s[n - 1] = d[n - 2] + b * h[n - 2] / 2;
        from_left = false;
        break;
    default: return DF_ERROR_BAD_BC_TYPE;
    }
    if (from_left)
        for (int i = 0; i + 1 < n; ++i) s[i + 1] = 2 * d[i] - s[i];
    else
        for (int i = n - 2; i >= 0; --i) s[i] = 2 * d[i] - s[i + 1];
    return DF_STATUS_OK;
}

// The quadratic Subbotin spline: C1 on its knots t_0..t_n (n = nx cells), through y_i at x_i in
// cell i. Unknowns are the slopes m_j at the knots; on cell j (width g_j, x_j at offset u_j)
// S = S_j + m_j (t - t_j) + (m_{j+1} - m_j) (t - t_j)^2 / (2 g_j) and S_{j+1} - S_j =
// g_j (m_j + m_{j+1}) / 2. The difference of the interpolation conditions at x_{i-1} and x_i
// is tridiagonal in m; the two boundary conditions close it. Writes the coefficients.
template <typename T>
int subbotin(const Task<T> &t, const Data *fn, const Ends &e) {
    const int n = t.nx, ny = t.ny, unknowns = n + 1;
    Buffer tk(n + 1), g(n), u(n), lower(n), diag(n + 1), upper(n), m(product(unknowns, ny));
    if (!tk.ok() || !g.ok() || !u.ok() || !lower.ok() || !diag.ok() || !upper.ok() || !m.ok())
        return DF_ERROR_MEM_FAILURE;
    for (int j = 0; j <= n; ++j) tk[j] = subbotin_knot(t, j);
    for (int j = 0; j < n; ++j) {
        g[j] = tk[j + 1] - tk[j];
        u[j] = knot(t, j) - tk[j];
    }
    for (int i = 1; i < n; ++i) {
        const double a = g[i - 1], ua = u[i - 1], ub = u[i], b = g[i];
        lower[i - 1] = a / 2 - ua + ua * ua / (2 * a);
        diag[i] = a / 2 + ub - ub * ub / (2 * b) - ua * ua / (2 * a);
        upper[i] = ub * ub / (2 * b);
        for (int f = 0; f < ny; ++f) m[static_cast<size_t>(f) * unknowns + i] = fn[f].y[i] - fn[f].y[i - 1];
    }
    const bool first_left = e.left.kind == End::kFirst, first_right = e.right.kind == End::kFirst;
    diag[0] = first_left ? 1 : -1;
    upper[0] = first_left ? 0 : 1;
    lower[n - 1] = first_right ? 0 : -1;
    diag[n] = 1;
    for (int f = 0; f < ny; ++f) {
        m[static_cast<size_t>(f) * unknowns] = first_left ? e.left.value : e.left.value * g[0];
        m[static_cast<size_t>(f) * unknowns + n] = first_right ? e.right.value : e.right.value * g[n - 1];
    }
    int info = 0, nrhs = ny;
    zrv_ref::cached_function<Gtsv>(gtsv_slot, zrv_ref::OPENBLAS, "dgtsv_")(&unknowns, &nrhs, lower.data(), diag.data(),
                                                                           upper.data(), m.data(), &unknowns, &info);
    if (info != 0) return DF_ERROR_BAD_IC;
    for (int f = 0; f < ny; ++f) {
        const double *mf = m.data() + static_cast<size_t>(f) * unknowns;
        T *c = t.fc[f];
        for (int j = 0; j < n; ++j, c += 3) {
            const double c2 = (mf[j + 1] - mf[j]) / (2 * g[j]);
            c[0] = static_cast<T>(fn[f].y[j] - mf[j] * u[j] - c2 * u[j] * u[j]);
            c[1] = static_cast<T>(mf[j]);
            c[2] = static_cast<T>(c2);
        }
    }
    return DF_STATUS_OK;
}

// Checks everything construction needs before anything is written.
template <typename T>
int check_construction(const Task<T> &t) {
    int status = check_partition(t);
    if (status != DF_STATUS_OK) return status;
    for (int f = 0; f < t.ny; ++f)
        if (t.fy[f] == nullptr) return DF_ERROR_BAD_Y;
    if (!is_pp(t.s_type)) return DF_STATUS_OK;
    switch (t.s_order) {
    case DF_PP_LINEAR:
        if (t.s_type != DF_PP_DEFAULT) return DF_ERROR_BAD_SPLINE_TYPE;
        break;
    case DF_PP_QUADRATIC:
        if (t.s_type == DF_PP_SUBBOTIN) {
            // Interior knots: the caller's, strictly between their data points, or midpoints.
            if (t.ic_type == DF_IC_Q_KNOT) {
                if (t.ic == nullptr) return DF_ERROR_BAD_IC;
                for (int j = 1; j < t.nx; ++j)
                    if (!(knot(t, j - 1) < t.ic[j - 1] && t.ic[j - 1] < knot(t, j))) return DF_ERROR_BAD_IC;
            } else if (t.ic_type != DF_NO_IC) {
                return DF_ERROR_BAD_IC_TYPE;
            }
            Ends e;
            status = cubic_ends(t, &e);
            if (status != DF_STATUS_OK) return status;
            if (e.periodic || e.left.kind == End::kNotAKnot) return DF_ERROR_BAD_BC_TYPE;
        } else if (t.s_type != DF_PP_DEFAULT) {
            return DF_ERROR_BAD_SPLINE_TYPE;
        }
        break;
    case DF_PP_CUBIC:
        if (t.s_type == DF_PP_SUBBOTIN) return DF_ERROR_BAD_SPLINE_TYPE;
        if (t.s_type == DF_PP_HERMITE) {
            if (t.ic_type != DF_IC_1ST_DER) return DF_ERROR_BAD_IC_TYPE;
            if (t.ic == nullptr && t.nx > 2) return DF_ERROR_BAD_IC;
        }
        break;
    default: return DF_ERROR_BAD_SPLINE_ORDER;
    }
    for (int f = 0; f < t.ny; ++f)
        if (t.fc[f] == nullptr) return DF_ERROR_BAD_PP_COEFF;
    if (t.s_order == DF_PP_CUBIC) {
        Ends e;
        status = cubic_ends(t, &e);
        if (status != DF_STATUS_OK) return status;
        const bool global = t.s_type == DF_PP_DEFAULT || t.s_type == DF_PP_NATURAL || t.s_type == DF_PP_HYMAN;
        if (e.periodic) {
            if (!global) return DF_ERROR_BAD_BC_TYPE;
            for (int f = 0; f < t.ny; ++f)
                if (t.fy[f][0] != t.fy[f][static_cast<size_t>(t.nx - 1) * t.fy_stride[f]])
                    return DF_ERROR_BAD_PERIODIC_VAL;
        }
    }
    return DF_STATUS_OK;
}

template <typename T>
int construct(DFTaskPtr handle, int s_format, int method) {
    Task<T> *task = task_of<T>(handle);
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (s_format != DF_PP_SPLINE || method != DF_METHOD_STD) return DF_ERROR_METHOD_NOT_SUPPORTED;
    const Task<T> &t = *task;
    int status = check_construction(t);
    if (status != DF_STATUS_OK || !is_pp(t.s_type)) return status;

    const int n = t.nx, ny = t.ny, order = t.s_order;
    const size_t nn = static_cast<size_t>(n);
    Buffer h(nn), values(product(nn, ny)), diffs(product(nn, ny)), slopes(product(nn, ny));
    Data *fn = allocate<Data>(ny);
    if (!h.ok() || !values.ok() || !diffs.ok() || !slopes.ok() || fn == nullptr) {
        delete[] fn;
        return DF_ERROR_MEM_FAILURE;
    }
    for (int j = 0; j + 1 < n; ++j) h[j] = knot(t, j + 1) - knot(t, j);
    for (int f = 0; f < ny; ++f) {
        fn[f] = {n, h.data(), values.data() + f * nn, diffs.data() + f * nn};
        for (int i = 0; i < n; ++i) fn[f].y[i] = t.fy[f][static_cast<size_t>(i) * t.fy_stride[f]];
        for (int j = 0; j + 1 < n; ++j) fn[f].d[j] = (fn[f].y[j + 1] - fn[f].y[j]) / h[j];
    }

    if (order == DF_PP_CUBIC) {
        Ends e;
        cubic_ends(t, &e);
        if (t.s_type == DF_PP_DEFAULT || t.s_type == DF_PP_NATURAL || t.s_type == DF_PP_HYMAN) {
            status = c2_slopes(fn, ny, e, slopes.data());
            if (status == DF_STATUS_OK && t.s_type == DF_PP_HYMAN)
                for (int f = 0; f < ny; ++f) hyman_filter(fn[f], slopes.data() + f * nn);
        } else {
            for (int f = 0; f < ny; ++f) {
                double *s = slopes.data() + f * nn;
                for (int i = 1; i + 1 < n; ++i) {
                    const double *d = fn[f].d;
                    if (t.s_type == DF_PP_HERMITE)
                        s[i] = t.ic[static_cast<size_t>(f) * (n - 2) + (i - 1)];
                    else if (t.s_type == DF_PP_BESSEL)
                        s[i] = (h[i] * d[i - 1] + h[i - 1] * d[i]) / (h[i - 1] + h[i]);
                    else
                        s[i] = akima_slope(fn[f], i);
                }
                local_ends(fn[f], e, s);
            }
        }
    } else if (is_subbotin(t)) {
        Ends e;
        cubic_ends(t, &e);
        status = subbotin(t, fn, e);
        delete[] fn;
        return status;
    } else if (order == DF_PP_QUADRATIC) {
        for (int f = 0; f < ny && status == DF_STATUS_OK; ++f)
            status = quadratic_slopes(t, fn[f], slopes.data() + f * nn);
    }
    if (status == DF_STATUS_OK) {
        for (int f = 0; f < ny; ++f) {
            const double *y = fn[f].y, *d = fn[f].d, *s = slopes.data() + f * nn;
            T *c = t.fc[f];
            for (int j = 0; j + 1 < n; ++j, c += order) {
                c[0] = static_cast<T>(y[j]);
                if (order == DF_PP_LINEAR) {
                    c[1] = static_cast<T>(d[j]);
                } else if (order == DF_PP_QUADRATIC) {
                    c[1] = static_cast<T>(s[j]);
                    c[2] = static_cast<T>((d[j] - s[j]) / h[j]);
                } else {
                    c[1] = static_cast<T>(s[j]);
                    c[2] = static_cast<T>((3 * d[j] - 2 * s[j] - s[j + 1]) / h[j]);
                    c[3] = static_cast<T>((s[j] + s[j + 1] - 2 * d[j]) / (h[j] * h[j]));
                }
            }
        }
    }
    delete[] fn;
    return status;
}

}  // namespace
}  // namespace zrv_df

ZRV_REF_EXPORT int dfdConstruct1D(DFTaskPtr task, const int s_format, const int method) {
    return zrv_df::construct<double>(task, s_format, method);
}
ZRV_REF_EXPORT int dfsConstruct1D(DFTaskPtr task, const int s_format, const int method) {
    return zrv_df::construct<float>(task, s_format, method);
}
