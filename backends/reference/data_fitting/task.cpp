// Task creation, editing, queries and deletion. Edits record what they are given after checking
// what can be checked on its own (ranges of ids, orders, types, hints, null arrays); whatever
// depends on several parameters together is checked where it is used.
#include <new>

#include "buffer.h"
#include "task.h"

namespace zrv_df {
namespace {

// Accepted partition hints. knot reads xhint on every call, so changing it needs no re-resolving.
bool valid_xhint(int hint) {
    return hint == DF_NO_HINT || hint == DF_NON_UNIFORM_PARTITION || hint == DF_QUASI_UNIFORM_PARTITION ||
           hint == DF_UNIFORM_PARTITION;
}

bool valid_yhint(int hint) {
    return hint == DF_NO_HINT || hint == DF_MATRIX_STORAGE_ROWS || hint == DF_MATRIX_STORAGE_COLS ||
           hint == DF_1ST_COORDINATE;
}

bool valid_order(int order) {
    return order == DF_PP_STD || order == DF_PP_LINEAR || order == DF_PP_QUADRATIC || order == DF_PP_CUBIC;
}

// Accepts every value from DF_PP_DEFAULT to DF_PP_HYMAN inclusive.
bool valid_type(int type) { return type >= DF_PP_DEFAULT && type <= DF_PP_HYMAN; }

// Replaces the per-function arrays by NY fresh (null) entries.
template <typename T>
int allocate_functions(Task<T> &t, int ny) {
    const T **fy = allocate<const T *>(ny);
    int *stride = allocate<int>(ny);
    T **fc = allocate<T *>(ny);
    // All three arrays are obtained before any old one is freed. On failure the task keeps its old
    // arrays and ny unchanged. On success the caller must resolve the new entries.
    if (fy == nullptr || stride == nullptr || fc == nullptr) {
        delete[] fy;
        delete[] stride;
        delete[] fc;
        return DF_ERROR_MEM_FAILURE;
    }
    delete[] t.fy;
    delete[] t.fy_stride;
    delete[] t.fc;
    t.fy = fy;
    t.fy_stride = stride;
    t.fc = fc;
    t.ny = ny;
    return DF_STATUS_OK;
}

template <typename T>
void destroy(Task<T> *t) {
    // The tag is cleared before the memory is freed, so the freed block no longer carries a tag
    // that task_of or any_task would accept.
    t->tag = 0;
    delete[] t->fy;
    delete[] t->fy_stride;
    delete[] t->fc;
    delete t;
}

template <typename T>
int new_task(DFTaskPtr *handle, int nx, const T *x, int xhint, int ny, const T *y, int yhint) {
    // The handle is set to null first, so on every error path the caller is left holding null.
    if (handle == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    *handle = nullptr;
    if (nx < 2) return DF_ERROR_BAD_NX;
    if (!valid_xhint(xhint)) return DF_ERROR_BAD_X_HINT;
    if (ny < 1) return DF_ERROR_BAD_NY;
    if (!valid_yhint(yhint)) return DF_ERROR_BAD_Y_HINT;
    // Value-initialisation zeroes every member, so unset pointers start null and unset types start
    // at 0.
    Task<T> *t = new (std::nothrow) Task<T>();
    if (t == nullptr) return DF_ERROR_MEM_FAILURE;
    t->nx = nx;
    t->x = x;
    t->xhint = xhint;
    t->y = y;
    t->yhint = yhint;
    t->s_order = DF_PP_LINEAR;
    t->s_type = DF_PP_DEFAULT;
    t->scoeffhint = DF_NO_HINT;
    t->check_flag = DF_ENABLE_CHECK_FLAG;
    // The tag is not yet set and allocate_functions assigned nothing, so a plain delete is enough
    // here.
    if (allocate_functions(*t, ny) != DF_STATUS_OK) {
        delete t;
        return DF_ERROR_MEM_FAILURE;
    }
    // A null x fails here with DF_ERROR_BAD_X. From this point the arrays exist, so destroy frees
    // them.
    const int status = check_partition(*t);
    if (status != DF_STATUS_OK) {
        destroy(t);
        return status;
    }
    resolve_functions(*t);
    // The tag is set last, so the handle passes task_of only once the task is fully built.
    t->tag = Tag<T>::value;
    *handle = t;
    return DF_STATUS_OK;
}

template <typename T>
int edit_pp_spline(DFTaskPtr handle, int s_order, int s_type, int bc_type, const T *bc, int ic_type, const T *ic,
                   const T *scoeff, int scoeffhint) {
    Task<T> *t = task_of<T>(handle);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (!valid_order(s_order)) return DF_ERROR_BAD_SPLINE_ORDER;
    if (!valid_type(s_type)) return DF_ERROR_BAD_SPLINE_TYPE;
    if (scoeffhint != DF_NO_HINT && scoeffhint != DF_1ST_COORDINATE) return DF_ERROR_BAD_PP_COEFF_HINT;
    t->s_order = s_order;
    t->s_type = s_type;
    t->bc_type = bc_type;
    t->bc = bc;
    t->ic_type = ic_type;
    t->ic = ic;
    t->scoeff = const_cast<T *>(scoeff);  // the coefficients' output array, as published
    t->scoeffhint = scoeffhint;
    resolve_coefficients(*t);
    return DF_STATUS_OK;
}

template <typename T>
int edit_ptr(DFTaskPtr handle, int attr, const T *ptr) {
    Task<T> *t = task_of<T>(handle);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    switch (attr) {
    case DF_X:
        // Only nullness is checked here. The ordering of the new knots is checked by
        // check_partition when the task is next used.
        if (ptr == nullptr) return DF_ERROR_BAD_X;
        t->x = ptr;
        return DF_STATUS_OK;
    case DF_Y:
        if (ptr == nullptr) return DF_ERROR_BAD_Y;
        t->y = ptr;
        // Every function's start depends on y, so the pointers are re-resolved.
        resolve_functions(*t);
        return DF_STATUS_OK;
    // IC and BC accept null.
    case DF_IC: t->ic = ptr; return DF_STATUS_OK;
    case DF_BC: t->bc = ptr; return DF_STATUS_OK;
    case DF_PP_SCOEFF:
        if (ptr == nullptr) return DF_ERROR_BAD_PP_COEFF;
        t->scoeff = const_cast<T *>(ptr);
        resolve_coefficients(*t);
        return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
    }
}

// One function's own array: its values (DF_Y) or its coefficients (DF_PP_SCOEFF).
template <typename T>
int edit_idx_ptr(DFTaskPtr handle, int attr, int idx, const T *ptr) {
    Task<T> *t = task_of<T>(handle);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (attr != DF_Y && attr != DF_PP_SCOEFF) return DF_ERROR_BAD_DATA_ATTR;
    if (idx < 0 || idx >= t->ny) return DF_ERROR_BAD_DATA_IDX;
    if (attr == DF_Y) {
        if (ptr == nullptr) return DF_ERROR_BAD_Y;
        // This entry can be overwritten by a later resolve_functions. That resolve runs after
        // editing y, nx, ny or yhint, unless yhint is DF_1ST_COORDINATE and idx > 0.
        t->fy[idx] = ptr;
        t->fy_stride[idx] = 1;
        // resolve_functions recomputes function 0 from y even under DF_1ST_COORDINATE. Setting y
        // here keeps that recomputation pointing at this array.
        if (idx == 0 && t->yhint == DF_1ST_COORDINATE) t->y = ptr;
    } else {
        if (ptr == nullptr) return DF_ERROR_BAD_PP_COEFF;
        t->fc[idx] = const_cast<T *>(ptr);
        // Function 0's coefficients are recomputed from scoeff by resolve_coefficients, so scoeff
        // follows this array. Under DF_NO_HINT the other functions' starts also move with it at
        // the next resolve.
        if (idx == 0) t->scoeff = const_cast<T *>(ptr);
    }
    return DF_STATUS_OK;
}

template <typename T>
int query_ptr(DFTaskPtr handle, int attr, T **ptr) {
    Task<T> *t = task_of<T>(handle);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (ptr == nullptr) return DF_ERROR_NULL_PTR;
    switch (attr) {
    case DF_X: *ptr = const_cast<T *>(t->x); return DF_STATUS_OK;
    case DF_Y: *ptr = const_cast<T *>(t->y); return DF_STATUS_OK;
    case DF_IC: *ptr = const_cast<T *>(t->ic); return DF_STATUS_OK;
    case DF_BC: *ptr = const_cast<T *>(t->bc); return DF_STATUS_OK;
    // The base pointers come back as recorded. The const is cast away only to fit the query
    // signature.
    case DF_PP_SCOEFF: *ptr = t->scoeff; return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
    }
}

template <typename T>
int query_idx_ptr(DFTaskPtr handle, int attr, int idx, T **ptr) {
    Task<T> *t = task_of<T>(handle);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (ptr == nullptr) return DF_ERROR_NULL_PTR;
    if (attr != DF_Y && attr != DF_PP_SCOEFF) return DF_ERROR_BAD_DATA_ATTR;
    if (idx < 0 || idx >= t->ny) return DF_ERROR_BAD_DATA_IDX;
    *ptr = attr == DF_Y ? const_cast<T *>(t->fy[idx]) : t->fc[idx];
    return DF_STATUS_OK;
}

// Integer parameters of a task of precision T.
template <typename T>
int edit_val(Task<T> &t, int attr, int val) {
    switch (attr) {
    case DF_NX:
        if (val < 2) return DF_ERROR_BAD_NX;
        // Per-function offsets depend on nx. Under row storage with nx=5, for example, function 2
        // starts at y+10. So both sets of pointers are recomputed.
        t.nx = val;
        resolve_functions(t);
        resolve_coefficients(t);
        return DF_STATUS_OK;
    case DF_XHINT:
        if (!valid_xhint(val)) return DF_ERROR_BAD_X_HINT;
        t.xhint = val;
        return DF_STATUS_OK;
    case DF_NY:
        if (val < 1) return DF_ERROR_BAD_NY;
        // New per-function arrays replace the old ones, discarding any set through the IdxPtr
        // edits. If allocation fails, ny and the old arrays stay as they were.
        if (allocate_functions(t, val) != DF_STATUS_OK) return DF_ERROR_MEM_FAILURE;
        resolve_functions(t);
        resolve_coefficients(t);
        return DF_STATUS_OK;
    case DF_YHINT:
        if (!valid_yhint(val)) return DF_ERROR_BAD_Y_HINT;
        // Coefficient offsets do not depend on yhint, so only the function pointers are
        // re-resolved.
        t.yhint = val;
        resolve_functions(t);
        return DF_STATUS_OK;
    case DF_SPLINE_ORDER:
        if (!valid_order(val)) return DF_ERROR_BAD_SPLINE_ORDER;
        t.s_order = val;
        resolve_coefficients(t);
        return DF_STATUS_OK;
    case DF_SPLINE_TYPE:
        if (!valid_type(val)) return DF_ERROR_BAD_SPLINE_TYPE;
        t.s_type = val;
        resolve_coefficients(t);
        return DF_STATUS_OK;
    // IC and BC types are stored unchecked.
    case DF_IC_TYPE: t.ic_type = val; return DF_STATUS_OK;
    case DF_BC_TYPE: t.bc_type = val; return DF_STATUS_OK;
    case DF_PP_COEFF_HINT:
        if (val != DF_NO_HINT && val != DF_1ST_COORDINATE) return DF_ERROR_BAD_PP_COEFF_HINT;
        t.scoeffhint = val;
        resolve_coefficients(t);
        return DF_STATUS_OK;
    case DF_CHECK_FLAG:
        if (val != DF_ENABLE_CHECK_FLAG && val != DF_DISABLE_CHECK_FLAG) return DF_ERROR_BAD_CHECK_FLAG;
        t.check_flag = val;
        return DF_STATUS_OK;
    default: return DF_ERROR_BAD_DATA_ATTR;
    }
}

}  // namespace
}  // namespace zrv_df

using namespace zrv_df;

ZRV_REF_EXPORT int dfdNewTask1D(DFTaskPtr *task, const int nx, const double x[], const int xhint, const int ny,
                                const double y[], const int yhint) {
    return new_task(task, nx, x, xhint, ny, y, yhint);
}
ZRV_REF_EXPORT int dfsNewTask1D(DFTaskPtr *task, const int nx, const float x[], const int xhint, const int ny,
                                const float y[], const int yhint) {
    return new_task(task, nx, x, xhint, ny, y, yhint);
}

ZRV_REF_EXPORT int dfdEditPPSpline1D(DFTaskPtr task, const int s_order, const int s_type, const int bc_type,
                                     const double bc[], const int ic_type, const double ic[], const double scoeff[],
                                     const int scoeffhint) {
    return edit_pp_spline(task, s_order, s_type, bc_type, bc, ic_type, ic, scoeff, scoeffhint);
}
ZRV_REF_EXPORT int dfsEditPPSpline1D(DFTaskPtr task, const int s_order, const int s_type, const int bc_type,
                                     const float bc[], const int ic_type, const float ic[], const float scoeff[],
                                     const int scoeffhint) {
    return edit_pp_spline(task, s_order, s_type, bc_type, bc, ic_type, ic, scoeff, scoeffhint);
}

ZRV_REF_EXPORT int dfdEditPtr(DFTaskPtr task, const int ptr_attr, const double *ptr) {
    return edit_ptr(task, ptr_attr, ptr);
}
ZRV_REF_EXPORT int dfsEditPtr(DFTaskPtr task, const int ptr_attr, const float *ptr) {
    return edit_ptr(task, ptr_attr, ptr);
}
ZRV_REF_EXPORT int dfdEditIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, const double *ptr) {
    return edit_idx_ptr(task, ptr_attr, idx, ptr);
}
ZRV_REF_EXPORT int dfsEditIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, const float *ptr) {
    return edit_idx_ptr(task, ptr_attr, idx, ptr);
}
ZRV_REF_EXPORT int dfdQueryPtr(DFTaskPtr task, const int ptr_attr, double **ptr) {
    return query_ptr(task, ptr_attr, ptr);
}
ZRV_REF_EXPORT int dfsQueryPtr(DFTaskPtr task, const int ptr_attr, float **ptr) {
    return query_ptr(task, ptr_attr, ptr);
}
ZRV_REF_EXPORT int dfdQueryIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, double **ptr) {
    return query_idx_ptr(task, ptr_attr, idx, ptr);
}
ZRV_REF_EXPORT int dfsQueryIdxPtr(DFTaskPtr task, const int ptr_attr, const int idx, float **ptr) {
    return query_idx_ptr(task, ptr_attr, idx, ptr);
}

ZRV_REF_EXPORT int dfiEditVal(DFTaskPtr task, const int val_attr, const int val) {
    // The task is tried as double first and then as float, and the tag decides which one matches.
    if (Task<double> *t = task_of<double>(task)) return edit_val(*t, val_attr, val);
    if (Task<float> *t = task_of<float>(task)) return edit_val(*t, val_attr, val);
    return DF_ERROR_NULL_TASK_DESCRIPTOR;
}

ZRV_REF_EXPORT int dfiQueryVal(DFTaskPtr task, const int val_attr, int *val) {
    // Every queried field lives in TaskBase, so either precision can be read through any_task.
    const TaskBase *t = any_task(task);
    if (t == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (val == nullptr) return DF_ERROR_NULL_PTR;
    switch (val_attr) {
    case DF_NX: *val = t->nx; break;
    case DF_XHINT: *val = t->xhint; break;
    case DF_NY: *val = t->ny; break;
    case DF_YHINT: *val = t->yhint; break;
    case DF_SPLINE_ORDER: *val = t->s_order; break;
    case DF_SPLINE_TYPE: *val = t->s_type; break;
    case DF_IC_TYPE: *val = t->ic_type; break;
    case DF_BC_TYPE: *val = t->bc_type; break;
    case DF_PP_COEFF_HINT: *val = t->scoeffhint; break;
    case DF_CHECK_FLAG: *val = t->check_flag; break;
    default: return DF_ERROR_BAD_DATA_ATTR;
    }
    return DF_STATUS_OK;
}

ZRV_REF_EXPORT int dfDeleteTask(DFTaskPtr *task) {
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    // The handle is cleared only after a successful deletion. A handle that matches neither
    // precision is left untouched.
    if (Task<double> *t = task_of<double>(*task))
        destroy(t);
    else if (Task<float> *s = task_of<float>(*task))
        destroy(s);
    else
        return DF_ERROR_NULL_TASK_DESCRIPTOR;
    *task = nullptr;
    return DF_STATUS_OK;
}
