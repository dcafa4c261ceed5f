// The data-fitting task: what dfxNewTask1D, the Edit functions and dfiEditVal record, read by
// construction, interpolation, integration and cell search. The task keeps the caller's arrays
// by pointer; per function it resolves where that function's values and coefficients start and
// their stride, so that row, column and per-function storage read alike.
#pragma once

#include "../core.h"
#include "zrv_data_fitting.h"

namespace zrv_df {

// Precision tags in the first word: a dfs call on a dfd task (or on anything else) is refused.
constexpr unsigned kTagDouble = 0x64664454u, kTagSingle = 0x73664454u;

template <typename T>
struct Tag;
template <>
struct Tag<double> {
    static constexpr unsigned value = kTagDouble;
};
template <>
struct Tag<float> {
    static constexpr unsigned value = kTagSingle;
};

struct TaskBase {
    unsigned tag;
    int nx, xhint, ny, yhint;
    int s_order, s_type, bc_type, ic_type, scoeffhint, check_flag;
};

template <typename T>
struct Task : TaskBase {
    const T *x, *y, *bc, *ic;
    T *scoeff;
    // Per function (ny entries): start of its values and their stride; start of its coefficients.
    const T **fy;
    int *fy_stride;
    T **fc;
};

// The task behind HANDLE if it is one of precision T, else null.
template <typename T>
Task<T> *task_of(DFTaskPtr handle) {
    if (handle == nullptr) return nullptr;
    Task<T> *task = static_cast<Task<T> *>(handle);
    return task->tag == Tag<T>::value ? task : nullptr;
}

// The base of a task of either precision (dfiEditVal, dfiQueryVal, dfDeleteTask).
inline TaskBase *any_task(DFTaskPtr handle) {
    if (handle == nullptr) return nullptr;
    TaskBase *task = static_cast<TaskBase *>(handle);
    return task->tag == kTagDouble || task->tag == kTagSingle ? task : nullptr;
}

// Whether the spline type keeps piecewise-polynomial coefficients (the others read y directly).
inline bool is_pp(int s_type) {
    return s_type != DF_LOOKUP_INTERPOLANT && s_type != DF_CR_STEPWISE_CONST_INTERPOLANT &&
           s_type != DF_CL_STEPWISE_CONST_INTERPOLANT;
}

// The quadratic Subbotin spline has its own knots t_0 = x_0 < t_1 < ... < t_nx = x_{nx-1}, one
// between each two data points, and so nx cells; the other splines have the nx-1 cells of x.
inline bool is_subbotin(const TaskBase &t) { return t.s_order == DF_PP_QUADRATIC && t.s_type == DF_PP_SUBBOTIN; }

// Knot I of the partition (uniform partitions keep only their ends).
template <typename T>
double knot(const Task<T> &t, int i) {
    if (t.xhint == DF_UNIFORM_PARTITION) {
        if (i == t.nx - 1) return t.x[1];
        return static_cast<double>(t.x[0]) + i * ((static_cast<double>(t.x[1]) - t.x[0]) / (t.nx - 1));
    }
    return t.x[i];
}

// Knot J (0..nx) of the Subbotin spline: the caller's (DF_IC_Q_KNOT: ic holds the nx-1 interior
// knots) or the midpoints of the cells of x.
template <typename T>
double subbotin_knot(const Task<T> &t, int j) {
    if (j <= 0) return knot(t, 0);
    if (j >= t.nx) return knot(t, t.nx - 1);
    if (t.ic_type == DF_IC_Q_KNOT && t.ic != nullptr) return t.ic[j - 1];
    return (knot(t, j - 1) + knot(t, j)) / 2;
}

// The partition's validity: strictly increasing knots (uniform: a < b). Status or DF_STATUS_OK.
template <typename T>
int check_partition(const Task<T> &t) {
    if (t.x == nullptr) return DF_ERROR_BAD_X;
    if (t.check_flag == DF_DISABLE_CHECK_FLAG) return DF_STATUS_OK;
    if (t.xhint == DF_UNIFORM_PARTITION) return t.x[0] < t.x[1] ? DF_STATUS_OK : DF_ERROR_BAD_X;
    for (int i = 1; i < t.nx; ++i)
        if (!(t.x[i - 1] < t.x[i])) return DF_ERROR_BAD_X;
    return DF_STATUS_OK;
}

// Resolves the per-function pointers from the task's base arrays and hints.
template <typename T>
void resolve_functions(Task<T> &t) {
    for (int f = 0; f < t.ny; ++f) {
        if (t.yhint == DF_MATRIX_STORAGE_COLS) {
            t.fy[f] = t.y == nullptr ? nullptr : t.y + f;
            t.fy_stride[f] = t.ny;
        } else if (t.yhint == DF_1ST_COORDINATE && f > 0) {
            t.fy_stride[f] = 1;  // the function's own array, given by dfxEditIdxPtr, stays
        } else {
            t.fy[f] = t.y == nullptr ? nullptr : t.y + static_cast<long long>(f) * t.nx;
            t.fy_stride[f] = 1;
        }
    }
}

template <typename T>
void resolve_coefficients(Task<T> &t) {
    const long long per_function =
        static_cast<long long>(is_subbotin(t) ? t.nx : t.nx - 1) * (t.s_order > 0 ? t.s_order : 1);
    for (int f = 0; f < t.ny; ++f) {
        if (t.scoeffhint == DF_1ST_COORDINATE && f > 0) continue;  // given by dfxEditIdxPtr
        t.fc[f] = t.scoeff == nullptr ? nullptr : t.scoeff + f * per_function;
    }
}

}  // namespace zrv_df
