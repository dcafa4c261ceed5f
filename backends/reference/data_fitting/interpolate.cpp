// Interpolation (values and derivatives at sites, with or without their cells) and cell search.
// Everything the caller passed is checked before the first result is written; only a callback's
// own error can stop a call half-way.
#include "buffer.h"
#include "evaluate.h"

namespace zrv_df {
namespace {

// Cap on ndorder. The requested orders are gathered into a fixed array of this size, so a larger
// ndorder is refused before that array is filled.
constexpr int kMaxDerivatives = 32;

// Position of result (function F, site S, derivative D) under the results hint.
struct Layout {
    // The hint is the results hint. ny and nsite count functions and sites. nder counts the
    // requested derivatives, which is the number of entries gathered into orders, not the highest
    // order asked for.
    int hint, ny, nsite, nder;
    // Converting to size_t before multiplying keeps large products from overflowing int. Example
    // with ny=2, nsite=3, nder=2 and the default order: (f=1,s=2,d=1) gives (1*3+2)*2+1 = 11, the
    // last of 12 slots. Under DF_MATRIX_STORAGE_FUNCS_DERS_SITES it gives (1*2+1)*3+2 = 11 too.
    size_t at(int f, int s, int d) const {
        const size_t F = f, S = s, D = d;
        switch (hint) {
        case DF_MATRIX_STORAGE_FUNCS_DERS_SITES: return (F * nder + D) * nsite + S;
        case DF_MATRIX_STORAGE_SITES_FUNCS_DERS: return (S * ny + F) * nder + D;
        case DF_MATRIX_STORAGE_SITES_DERS_FUNCS: return (S * nder + D) * ny + F;
        default: return (F * nsite + S) * nder + D;  // functions, sites, derivatives
        }
    }
};

// DF_NO_HINT is accepted and falls to Layout::at's default branch, so it lays results out exactly
// as functions, sites, derivatives does.
bool valid_results_hint(int hint) {
    return hint == DF_NO_HINT || hint == DF_MATRIX_STORAGE_FUNCS_SITES_DERS ||
           hint == DF_MATRIX_STORAGE_FUNCS_DERS_SITES || hint == DF_MATRIX_STORAGE_SITES_FUNCS_DERS ||
           hint == DF_MATRIX_STORAGE_SITES_DERS_FUNCS;
}

// The checks run in a fixed order, and that order decides which error a caller with several bad
// inputs gets. No result or cell is written until all of them pass.
template <typename T>
int interpolate(DFTaskPtr handle, int type, int method, int nsite, const T *site, int sitehint, int ndorder,
                const int *dorder, T *r, int rhint, int *cell, typename Callbacks<T>::Interp le_cb,
                const void *le_params, typename Callbacks<T>::Interp re_cb, const void *re_params,
                typename Callbacks<T>::Interp i_cb, const void *i_params, typename Callbacks<T>::Search search_cb,
                const void *search_params) {
    const Task<T> *task = task_of<T>(handle);
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    const Task<T> &t = *task;
    const bool user_cells = (type & DF_INTERP_USER_CELL) != 0;
    // DF_INTERP_USER_CELL implies values. Its cells are read from cell, which is why it cannot be
    // combined with DF_CELL, which writes cell.
    const bool want_values = (type & DF_INTERP) != 0 || user_cells, want_cells = (type & DF_CELL) != 0;
    if (type == 0 || (type & ~(DF_INTERP | DF_CELL | DF_INTERP_USER_CELL)) != 0 || (user_cells && want_cells))
        return DF_ERROR_COMP_TYPE_NOT_SUPPORTED;
    if (method != DF_METHOD_PP && method != DF_METHOD_STD) return DF_ERROR_METHOD_NOT_SUPPORTED;
    if (nsite < 1) return DF_ERROR_BAD_NSITE;
    if (site == nullptr) return DF_ERROR_BAD_SITE;
    // Under DF_UNIFORM_PARTITION the site array holds only its two ends, so with more than one
    // site they must satisfy site[0] < site[1].
    if (!valid_point_hint(sitehint) || (sitehint == DF_UNIFORM_PARTITION && nsite > 1 && !(site[0] < site[1])))
        return DF_ERROR_BAD_SITE_HINT;
    // Requested derivative orders: dorder[k] != 0 asks for derivative k; none given, the values.
    int orders[kMaxDerivatives], nder = 0;
    if (ndorder < 0 || (ndorder > 0 && dorder == nullptr)) return DF_ERROR_BAD_NDORDER;
    if (ndorder > kMaxDerivatives) return DF_ERROR_BAD_NDORDER;
    // Example: ndorder=3 and dorder={1,0,1} give orders={0,2} and nder=2. Only nonzero entries
    // count, so an all-zero dorder falls back to the values alone.
    for (int k = 0; k < ndorder; ++k)
        if (dorder[k] != 0) orders[nder++] = k;
    if (nder == 0) orders[nder++] = 0;
    // r and rhint matter only when values are wanted, so a cells-only call may pass a null r.
    if (want_values) {
        if (r == nullptr) return DF_ERROR_BAD_INTERP;
        if (!valid_results_hint(rhint)) return DF_ERROR_BAD_INTERP_HINT;
    }
    if ((want_cells || user_cells) && cell == nullptr) return DF_ERROR_BAD_CELL_IDX;
    // Values need the whole task to be ready for evaluation. Cells need only a valid partition.
    int status = want_values ? check_evaluation(t) : check_partition(t);
    if (status != DF_STATUS_OK) return status;
    // Caller cells may lie anywhere in 0..nx inclusive, with the ends included.
    if (user_cells)
        for (int s = 0; s < nsite; ++s)
            if (cell[s] < 0 || cell[s] > t.nx) return DF_ERROR_BAD_CELL_IDX;
    const bool lookup = want_values && t.s_type == DF_LOOKUP_INTERPOLANT;
    // A lookup interpolant accepts only sites that land exactly on a knot: find_cell must give a
    // nonzero cell c whose knot c-1 equals the site.
    if (lookup)
        for (int s = 0; s < nsite; ++s) {
            const double v = point(site, sitehint, nsite, s);
            const int c = find_cell(t, v);
            if (c == 0 || v != knot(t, c - 1)) return DF_ERROR_BAD_LOOKUP_INTERP_SITE;
        }

    const Layout layout{rhint, t.ny, nsite, nder};
    // Scratch is sized for one site's results over every function and every requested derivative.
    const size_t per_site = product(t.ny, nder);
    T *scratch = nullptr;  // a callback's results for one site: function-major, then derivatives
    // Scratch is allocated only when some callback could run. The built-in path writes straight
    // into r.
    if (want_values && (le_cb != nullptr || re_cb != nullptr || i_cb != nullptr)) {
        scratch = allocate<T>(per_site);
        if (scratch == nullptr) return DF_ERROR_MEM_FAILURE;
    }
    // A site below first goes to le_cb and one above last goes to re_cb. Sites inside the range,
    // including the two ends exactly, go to i_cb.
    const double first = knot(t, 0), last = knot(t, t.nx - 1);
    // The loop stops at the first failing status. Results and cells already written for earlier
    // sites stay in place.
    for (int s = 0; s < nsite && status == DF_STATUS_OK; ++s) {
        const double v = point(site, sitehint, nsite, s);
        int c = 0;
        if (user_cells)
            c = cell[s];
        else
            status = search_cell(t, v, search_cb, search_params, &c);
        if (status != DF_STATUS_OK) break;
        if (want_cells) cell[s] = c;
        if (!want_values) continue;
        const typename Callbacks<T>::Interp cb = v < first ? le_cb : (v > last ? re_cb : i_cb);
        const void *params = v < first ? le_params : (v > last ? re_params : i_params);
        if (cb != nullptr) {
            // The callback takes its arguments by pointer: one site per call, with the cell
            // widened to 64 bits.
            long long n = 1, cell64 = c;
            T at = static_cast<T>(v);
            dfInterpCallBackLibraryParams library{0};
            status = cb(&n, &cell64, &at, scratch, const_cast<void *>(params), &library);
            // A negative callback status ends the call and is returned. Any other status is reset
            // to OK so the loop goes on.
            if (status < 0) break;
            status = DF_STATUS_OK;
            // Scratch is read function-major, as scratch[f*nder+d], and each entry is copied to
            // its place under the results hint.
            for (int f = 0; f < t.ny; ++f)
                for (int d = 0; d < nder; ++d) r[layout.at(f, s, d)] = scratch[static_cast<size_t>(f) * nder + d];
            continue;
        }
        // With no callback, each function's piece on cell c is evaluated for every requested
        // order.
        for (int f = 0; f < t.ny; ++f) {
            const Piece p = piece_of(t, f, c, v);
            for (int d = 0; d < nder; ++d) r[layout.at(f, s, d)] = static_cast<T>(derivative(p, orders[d], v));
        }
    }
    // scratch is null when no callback could run, and delete[] on null does nothing.
    delete[] scratch;
    return status;
}

// Cell search alone, with DF_METHOD_STD only. The site checks match interpolate. Cells are written
// one by one until the first failing status, which is returned.
template <typename T>
int search_cells(DFTaskPtr handle, int method, int nsite, const T *site, int sitehint, int *cell,
                 typename Callbacks<T>::Search search_cb, const void *search_params) {
    const Task<T> *task = task_of<T>(handle);
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    if (method != DF_METHOD_STD) return DF_ERROR_METHOD_NOT_SUPPORTED;
    if (nsite < 1) return DF_ERROR_BAD_NSITE;
    if (site == nullptr) return DF_ERROR_BAD_SITE;
    if (!valid_point_hint(sitehint) || (sitehint == DF_UNIFORM_PARTITION && nsite > 1 && !(site[0] < site[1])))
        return DF_ERROR_BAD_SITE_HINT;
    if (cell == nullptr) return DF_ERROR_BAD_CELL_IDX;
    int status = check_partition(*task);
    for (int s = 0; s < nsite && status == DF_STATUS_OK; ++s)
        status = search_cell(*task, point(site, sitehint, nsite, s), search_cb, search_params, &cell[s]);
    return status;
}

}  // namespace
}  // namespace zrv_df

using zrv_df::interpolate;
using zrv_df::search_cells;

// The non-Ex entry points pass null callbacks, so interpolate always takes the built-in path. The
// unnamed array argument is ignored.
ZRV_REF_EXPORT int dfdInterpolate1D(DFTaskPtr task, const int type, const int method, const int nsite,
                                    const double site[], const int sitehint, const int ndorder, const int dorder[],
                                    const double[], double r[], const int rhint, int cell[]) {
    return interpolate<double>(task, type, method, nsite, site, sitehint, ndorder, dorder, r, rhint, cell, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
ZRV_REF_EXPORT int dfsInterpolate1D(DFTaskPtr task, const int type, const int method, const int nsite,
                                    const float site[], const int sitehint, const int ndorder, const int dorder[],
                                    const float[], float r[], const int rhint, int cell[]) {
    return interpolate<float>(task, type, method, nsite, site, sitehint, ndorder, dorder, r, rhint, cell, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}
ZRV_REF_EXPORT int dfdInterpolateEx1D(DFTaskPtr task, const int type, const int method, const int nsite,
                                      const double site[], const int sitehint, const int ndorder, const int dorder[],
                                      const double[], double r[], const int rhint, int cell[],
                                      const dfdInterpCallBack le_cb, const void *le_params,
                                      const dfdInterpCallBack re_cb, const void *re_params,
                                      const dfdInterpCallBack i_cb, const void *i_params,
                                      const dfdSearchCellsCallBack search_cb, const void *search_params) {
    return interpolate<double>(task, type, method, nsite, site, sitehint, ndorder, dorder, r, rhint, cell, le_cb,
                               le_params, re_cb, re_params, i_cb, i_params, search_cb, search_params);
}
ZRV_REF_EXPORT int dfsInterpolateEx1D(DFTaskPtr task, const int type, const int method, const int nsite,
                                      const float site[], const int sitehint, const int ndorder, const int dorder[],
                                      const float[], float r[], const int rhint, int cell[],
                                      const dfsInterpCallBack le_cb, const void *le_params,
                                      const dfsInterpCallBack re_cb, const void *re_params,
                                      const dfsInterpCallBack i_cb, const void *i_params,
                                      const dfsSearchCellsCallBack search_cb, const void *search_params) {
    return interpolate<float>(task, type, method, nsite, site, sitehint, ndorder, dorder, r, rhint, cell, le_cb,
                              le_params, re_cb, re_params, i_cb, i_params, search_cb, search_params);
}

// The unnamed array argument is ignored here as well. Only the Ex forms pass a search callback.
ZRV_REF_EXPORT int dfdSearchCells1D(DFTaskPtr task, const int method, const int nsite, const double site[],
                                    const int sitehint, const double[], int cell[]) {
    return search_cells<double>(task, method, nsite, site, sitehint, cell, nullptr, nullptr);
}
ZRV_REF_EXPORT int dfsSearchCells1D(DFTaskPtr task, const int method, const int nsite, const float site[],
                                    const int sitehint, const float[], int cell[]) {
    return search_cells<float>(task, method, nsite, site, sitehint, cell, nullptr, nullptr);
}
ZRV_REF_EXPORT int dfdSearchCellsEx1D(DFTaskPtr task, const int method, const int nsite, const double site[],
                                      const int sitehint, const double[], int cell[],
                                      const dfdSearchCellsCallBack search_cb, const void *search_params) {
    return search_cells<double>(task, method, nsite, site, sitehint, cell, search_cb, search_params);
}
ZRV_REF_EXPORT int dfsSearchCellsEx1D(DFTaskPtr task, const int method, const int nsite, const float site[],
                                      const int sitehint, const float[], int cell[],
                                      const dfsSearchCellsCallBack search_cb, const void *search_params) {
    return search_cells<float>(task, method, nsite, site, sitehint, cell, search_cb, search_params);
}
