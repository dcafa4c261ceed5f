// Integration of every function over NLIM intervals [llim_i, rlim_i] (reversed limits give the
// negated integral). The interval is cut at the knots and each piece integrated exactly from
// its cell's polynomial; outside the partition the end polynomials (or end values) continue.
// The Ex forms hand the portions left of x_0, right of x_{nx-1} and inside to the caller's
// callbacks where given.
#include "buffer.h"
#include "evaluate.h"

namespace zrv_df {
namespace {

// Integral of function F over [A, B] (A <= B) from the task's own polynomials.
template <typename T>
double integrate_pieces(const Task<T> &t, int f, double a, double b) {
    // Walks A to B one stretch at a time, each ending at the next knot right of A or at B, and
    // sums the exact integral of each stretch. For knots 0, 1, 2 and [0.5, 1.5], find_cell gives
    // 1, so the first stretch is [0.5, 1] and the second [1, 1.5].
    double sum = 0;
    while (a < b) {
        const int c = find_cell(t, a);
        double end = c < t.nx && knot(t, c) < b ? knot(t, c) : b;
        // Subbotin splines change polynomial at their own knots, which lie between the partition
        // knots, so the stretch is also cut there.
        if (is_subbotin(t) && c > 0 && c < t.nx) {
            const double own = subbotin_knot(t, c);  // the spline's own knot t_c lies in (x_{c-1}, x_c)
            if (own > a && own < end) end = own;
        }
        if (!(end > a)) end = b;  // no progress (only with inconsistent rounding): finish on this piece
        // The cell is looked up again at the stretch's midpoint, not at A, so a knot at A cannot
        // select the neighbouring cell's polynomial or the knot's own stepwise value.
        const double middle = a + (end - a) / 2;
        sum += integral(piece_of(t, f, find_cell(t, middle), middle), a, end);
        a = end;
    }
    return sum;
}

template <typename T>
struct Handlers {
    // Indexed in the same order as the three portions in integrate: 0 left of x_0, 1 inside, 2
    // right of x_{nx-1}.
    typename Callbacks<T>::Integr cb[3];  // left, inside, right
    const void *params[3];
};

template <typename T>
int integrate(DFTaskPtr handle, int method, int nlim, const T *llim, int llimhint, const T *rlim, int rlimhint, T *r,
              int rhint, const Handlers<T> &handlers) {
    const Task<T> *task = task_of<T>(handle);
    if (task == nullptr) return DF_ERROR_NULL_TASK_DESCRIPTOR;
    const Task<T> &t = *task;
    // Validation runs in this order, so the first failing check decides the returned status.
    if (method != DF_METHOD_PP && method != DF_METHOD_STD) return DF_ERROR_METHOD_NOT_SUPPORTED;
    if (nlim < 1) return DF_ERROR_BAD_NLIM;
    if (llim == nullptr || !valid_point_hint(llimhint)) return DF_ERROR_BAD_LLIM;
    if (rlim == nullptr || !valid_point_hint(rlimhint)) return DF_ERROR_BAD_RLIM;
    if (r == nullptr) return DF_ERROR_BAD_INTEGR;
    if (rhint != DF_NO_HINT && rhint != DF_MATRIX_STORAGE_ROWS && rhint != DF_MATRIX_STORAGE_COLS)
        return DF_ERROR_BAD_INTEGR_HINT;
    int status = check_evaluation(t);
    if (status != DF_STATUS_OK) return status;
    if (t.s_type == DF_LOOKUP_INTERPOLANT) return DF_ERROR_METHOD_NOT_SUPPORTED;  // defined at knots only

    const int ny = t.ny;
    Buffer totals(static_cast<size_t>(ny));
    // Allocated only when at least one callback is set, because only callbacks write into it.
    T *scratch = nullptr;  // a callback's integrals, one per function
    if (handlers.cb[0] != nullptr || handlers.cb[1] != nullptr || handlers.cb[2] != nullptr) {
        scratch = allocate<T>(ny);
        if (scratch == nullptr) return DF_ERROR_MEM_FAILURE;
    }
    if (!totals.ok()) {
        delete[] scratch;
        return DF_ERROR_MEM_FAILURE;
    }
    const double first = knot(t, 0), last = knot(t, t.nx - 1);
    for (int i = 0; i < nlim && status == DF_STATUS_OK; ++i) {
        // With a uniform hint the limit array holds just its two ends, and NLIM is the number of
        // points spread between them.
        double a = point(llim, llimhint, nlim, i), b = point(rlim, rlimhint, nlim, i);
        // Reversed limits are swapped and the sign applied at the end: [3, 1] becomes [1, 3] with
        // sign -1.
        const double sign = a <= b ? 1 : -1;
        if (b < a) {
            const double swap = a;
            a = b;
            b = swap;
        }
        // The three portions: left of x_0, inside, right of x_{nx-1} (empty ones are skipped).
        const double from[3] = {a, a < first ? first : a, a > last ? a : last};
        const double to[3] = {b < first ? b : first, b > last ? last : b, b};
        for (int f = 0; f < ny; ++f) totals[f] = 0;
        for (int k = 0; k < 3 && status == DF_STATUS_OK; ++k) {
            if (!(from[k] < to[k])) continue;
            if (handlers.cb[k] != nullptr) {
                long long n = 1;
                T lp = static_cast<T>(from[k]), rp = static_cast<T>(to[k]);
                dfIntegrCallBackLibraryParams library{0};
                status = handlers.cb[k](&n, &lp, &rp, scratch, const_cast<void *>(handlers.params[k]), &library);
                // Only negative callback statuses stop the run. Non-negative ones are reset to OK
                // so that the loop continues.
                if (status < 0) break;
                status = DF_STATUS_OK;
                for (int f = 0; f < ny; ++f) totals[f] += scratch[f];
            } else {
                for (int f = 0; f < ny; ++f) totals[f] += integrate_pieces(t, f, from[k], to[k]);
            }
        }
        if (status != DF_STATUS_OK) break;
        // With column storage the ny results of interval i sit together at i*ny+f. Otherwise each
        // function's nlim results sit together at f*nlim+i. For ny = 2 and nlim = 3, interval 1 of
        // function 0 goes to index 2 or index 1.
        for (int f = 0; f < ny; ++f)
            r[rhint == DF_MATRIX_STORAGE_COLS ? static_cast<size_t>(i) * ny + f : static_cast<size_t>(f) * nlim + i] =
                static_cast<T>(sign * totals[f]);
    }
    // Reached after success and after a callback failure alike, so scratch is released on both
    // paths.
    delete[] scratch;
    return status;
}

}  // namespace
}  // namespace zrv_df

using zrv_df::Handlers;
using zrv_df::integrate;

// The two unnamed array parameters are never read. The empty Handlers leave every portion to the
// task's own polynomials.
ZRV_REF_EXPORT int dfdIntegrate1D(DFTaskPtr task, const int method, const int nlim, const double llim[],
                                  const int llimhint, const double rlim[], const int rlimhint, const double[],
                                  const double[], double r[], const int rhint) {
    return integrate<double>(task, method, nlim, llim, llimhint, rlim, rlimhint, r, rhint, Handlers<double>{});
}
ZRV_REF_EXPORT int dfsIntegrate1D(DFTaskPtr task, const int method, const int nlim, const float llim[],
                                  const int llimhint, const float rlim[], const int rlimhint, const float[],
                                  const float[], float r[], const int rhint) {
    return integrate<float>(task, method, nlim, llim, llimhint, rlim, rlimhint, r, rhint, Handlers<float>{});
}
ZRV_REF_EXPORT int dfdIntegrateEx1D(DFTaskPtr task, const int method, const int nlim, const double llim[],
                                    const int llimhint, const double rlim[], const int rlimhint, const double[],
                                    const double[], double r[], const int rhint, const dfdIntegrCallBack le_cb,
                                    const void *le_params, const dfdIntegrCallBack re_cb, const void *re_params,
                                    const dfdIntegrCallBack i_cb, const void *i_params, const dfdSearchCellsCallBack,
                                    const void *) {
    // The Ex arguments arrive as left, right, inside and are reordered here to the left, inside,
    // right order of Handlers. The search callback and its parameters are never read, so
    // integration always finds cells with find_cell.
    return integrate<double>(task, method, nlim, llim, llimhint, rlim, rlimhint, r, rhint,
                             Handlers<double>{{le_cb, i_cb, re_cb}, {le_params, i_params, re_params}});
}
ZRV_REF_EXPORT int dfsIntegrateEx1D(DFTaskPtr task, const int method, const int nlim, const float llim[],
                                    const int llimhint, const float rlim[], const int rlimhint, const float[],
                                    const float[], float r[], const int rhint, const dfsIntegrCallBack le_cb,
                                    const void *le_params, const dfsIntegrCallBack re_cb, const void *re_params,
                                    const dfsIntegrCallBack i_cb, const void *i_params, const dfsSearchCellsCallBack,
                                    const void *) {
    return integrate<float>(task, method, nlim, llim, llimhint, rlim, rlimhint, r, rhint,
                            Handlers<float>{{le_cb, i_cb, re_cb}, {le_params, i_params, re_params}});
}
