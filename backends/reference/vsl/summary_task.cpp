// Summary-statistics tasks: creation, editing of the addresses they hold, deletion.
#include <cmath>
#include <new>

#include "core.h"
#include "summary_task.h"

namespace zrv_ref::vsl {

// Only the codes listed here take int addresses; every other code, including the observation,
// weight and result arrays, is a real one. edit compares this answer with the entry point used, so
// vsliSSEditTask can set only these codes and the real editors can set only the rest.
bool integer_parameter(int parameter) {
    switch (parameter) {
    case VSL_SS_ED_DIMEN:
    case VSL_SS_ED_OBSERV_N:
    case VSL_SS_ED_OBSERV_STORAGE:
    case VSL_SS_ED_INDC:
    case VSL_SS_ED_COV_STORAGE:
    case VSL_SS_ED_COR_STORAGE:
    case VSL_SS_ED_QUANT_ORDER_N:
    case VSL_SS_ED_ORDER_STATS_STORAGE:
    case VSL_SS_ED_GROUP_INDC:
    case VSL_SS_ED_POOLED_COV_STORAGE:
    case VSL_SS_ED_GROUP_COV_INDC:
    case VSL_SS_ED_GROUP_COV_STORAGE:
    case VSL_SS_ED_ROBUST_COV_STORAGE:
    case VSL_SS_ED_ROBUST_COV_PARAMS_N:
    case VSL_SS_ED_OUTLIERS_PARAMS_N:
    case VSL_SS_ED_PARTIAL_COV_IDX:
    case VSL_SS_ED_PARTIAL_COV_STORAGE:
    case VSL_SS_ED_PARTIAL_COR_STORAGE:
    case VSL_SS_ED_MI_PARAMS_N:
    case VSL_SS_ED_MI_INIT_ESTIMATES_N:
    case VSL_SS_ED_MI_SIMUL_VALS_N:
    case VSL_SS_ED_MI_ESTIMATES_N:
    case VSL_SS_ED_MI_PRIOR_N:
    case VSL_SS_ED_PARAMTR_COR_STORAGE:
    case VSL_SS_ED_STREAM_QUANT_PARAMS_N:
    case VSL_SS_ED_STREAM_QUANT_ORDER_N:
    case VSL_SS_ED_CP_STORAGE: return true;
    default: return false;
    }
}

// Gives null both for a null handle and for one whose mark is not kLiveTask. Every entry point
// turns that null into VSL_SS_ERROR_NULL_TASK_DESCRIPTOR.
SummaryTask *live_task(void *handle) {
    auto *task = static_cast<SummaryTask *>(handle);
    return task != nullptr && task->mark == kLiveTask ? task : nullptr;
}

namespace {

// Only the rows and columns layouts describe the p x n observation matrix; the FULL and packed
// codes of matrix_storage are for symmetric result matrices and are rejected here.
bool observation_storage(int storage) {
    return storage == VSL_SS_MATRIX_STORAGE_ROWS || storage == VSL_SS_MATRIX_STORAGE_COLS;
}

// The checks run in a fixed order (handle, dimension, count, storage, observations), and the first
// failure is the status returned. Nothing is allocated and *handle is left untouched until all of
// them pass. Weights and indices may be null. The task keeps the caller's pointers rather than
// their values, so *p, *n and the arrays are read again at each Compute and must stay valid until
// then.
int new_task(void **handle, const int *p, const int *n, const int *xstorage, const void *x, const void *w,
             const int *indices, bool single) {
    if (handle == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    if (p == nullptr || *p <= 0) return VSL_SS_ERROR_BAD_DIMEN;
    if (n == nullptr || *n <= 0) return VSL_SS_ERROR_BAD_OBSERV_N;
    if (xstorage == nullptr || !observation_storage(*xstorage)) return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
    if (x == nullptr) return VSL_SS_ERROR_BAD_OBSERV_ADDR;
    // nothrow new makes an allocation failure come back as a status code instead of an exception
    // crossing the exported C functions.
    auto *task = new (std::nothrow) SummaryTask();
    if (task == nullptr) return VSL_SS_ERROR_ALLOCATION_FAILURE;
    task->mark = kLiveTask;
    task->single = single;
    // Every code starts out null so that any parameter never given reads as unset; the six below
    // are then filled from the arguments.
    for (auto &a : task->address) a = nullptr;
    task->address[VSL_SS_ED_DIMEN] = p;
    task->address[VSL_SS_ED_OBSERV_N] = n;
    task->address[VSL_SS_ED_OBSERV_STORAGE] = xstorage;
    task->address[VSL_SS_ED_OBSERV] = x;
    task->address[VSL_SS_ED_WEIGHTS] = w;
    task->address[VSL_SS_ED_INDC] = indices;
    *handle = task;
    return VSL_STATUS_OK;
}

// Editing the streaming-quantile parameters starts the stream afresh.
void set(SummaryTask *task, int parameter, const void *address) {
    // The address is stored as given, and a null address unsets the parameter. Any code whose
    // number lies between the two stream-quantile bounds also discards the values collected so
    // far, so that test depends on how those constants are ordered.
    task->address[parameter] = address;
    if (parameter >= VSL_SS_ED_STREAM_QUANT_PARAMS_N && parameter <= VSL_SS_ED_STREAM_QUANT_QUANTILES)
        task->stream_values.clear();
}

// Three cases give VSL_SS_ERROR_BAD_PARAMETER: a code outside 1..kLastParameter, a code whose
// int-ness differs from the entry point, and a real address whose precision differs from the
// task's. For example, vsliSSEditTask with VSL_SS_ED_OBSERV fails because that code is not an
// integer one. A vsldSSEditTask call on a task made by vslsSSNewTask fails the precision test.
// Integer edits skip that test because int arrays are the same for both precisions.
int edit(void *handle, int parameter, const void *address, bool integer, bool single) {
    SummaryTask *task = live_task(handle);
    if (task == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    if (parameter < 1 || parameter > kLastParameter || integer_parameter(parameter) != integer ||
        (!integer && task->single != single))
        return VSL_SS_ERROR_BAD_PARAMETER;
    set(task, parameter, address);
    return VSL_STATUS_OK;
}

// An Edit helper: the parameters and addresses it sets, all checked before any is set.
struct Setting {
    // One of the fixed VSL_SS_ED_ codes supplied by the group editors below.
    int parameter;
    // The pointer to store; a null one unsets that parameter.
    const void *address;
};
// N is deduced from the array the caller builds. The handle and the precision are tested once, and
// a mismatch returns before any address changes. After that, every entry is stored in array order,
// so a group call replaces all the addresses in its group, clearing those passed as null.
template <size_t N>
int edit_many(void *handle, bool single, const Setting (&settings)[N]) {
    SummaryTask *task = live_task(handle);
    if (task == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    if (task->single != single) return VSL_SS_ERROR_BAD_PARAMETER;
    for (const Setting &s : settings) set(task, s.parameter, s.address);
    return VSL_STATUS_OK;
}

// The seven moment outputs are set in one call; T is deduced from the exported wrapper.
template <typename T>
int edit_moments(void *task, T *mean, T *r2m, T *r3m, T *r4m, T *c2m, T *c3m, T *c4m) {
    const Setting s[] = {{VSL_SS_ED_MEAN, mean},  {VSL_SS_ED_2R_MOM, r2m}, {VSL_SS_ED_3R_MOM, r3m},
                         {VSL_SS_ED_4R_MOM, r4m}, {VSL_SS_ED_2C_MOM, c2m}, {VSL_SS_ED_3C_MOM, c3m},
                         {VSL_SS_ED_4C_MOM, c4m}};
    // sizeof(T) == 4 marks the float instantiation, so float pointers are accepted only on a
    // single-precision task and double pointers only on a double one.
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_sums(void *task, T *sum, T *r2s, T *r3s, T *r4s, T *c2s, T *c3s, T *c4s) {
    const Setting s[] = {{VSL_SS_ED_SUM, sum},    {VSL_SS_ED_2R_SUM, r2s}, {VSL_SS_ED_3R_SUM, r3s},
                         {VSL_SS_ED_4R_SUM, r4s}, {VSL_SS_ED_2C_SUM, c2s}, {VSL_SS_ED_3C_SUM, c3s},
                         {VSL_SS_ED_4C_SUM, c4s}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_cov_cor(void *task, T *mean, T *cov, const int *cov_storage, T *cor, const int *cor_storage) {
    // VSL_SS_ED_MEAN is the same slot that edit_moments and edit_cp set, so whichever of these
    // calls comes last decides where the mean is written.
    const Setting s[] = {{VSL_SS_ED_MEAN, mean},
                         {VSL_SS_ED_COV, cov},
                         {VSL_SS_ED_COV_STORAGE, cov_storage},
                         {VSL_SS_ED_COR, cor},
                         {VSL_SS_ED_COR_STORAGE, cor_storage}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_cp(void *task, T *mean, T *sum, T *cp, const int *cp_storage) {
    // VSL_SS_ED_MEAN and VSL_SS_ED_SUM are shared with edit_moments and edit_sums, so this call
    // overwrites their addresses as well.
    const Setting s[] = {
        {VSL_SS_ED_MEAN, mean}, {VSL_SS_ED_SUM, sum}, {VSL_SS_ED_CP, cp}, {VSL_SS_ED_CP_STORAGE, cp_storage}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_partial(void *task, const int *idx, T *cov, const int *cov_storage, T *cor, const int *cor_storage, T *p_cov,
                 const int *p_cov_storage, T *p_cor, const int *p_cor_storage) {
    // The covariance and correlation slots and their storage codes are the same ones edit_cov_cor
    // sets; only the index array and the two partial matrices are specific to this group.
    const Setting s[] = {{VSL_SS_ED_PARTIAL_COV_IDX, idx},
                         {VSL_SS_ED_COV, cov},
                         {VSL_SS_ED_COV_STORAGE, cov_storage},
                         {VSL_SS_ED_COR, cor},
                         {VSL_SS_ED_COR_STORAGE, cor_storage},
                         {VSL_SS_ED_PARTIAL_COV, p_cov},
                         {VSL_SS_ED_PARTIAL_COV_STORAGE, p_cov_storage},
                         {VSL_SS_ED_PARTIAL_COR, p_cor},
                         {VSL_SS_ED_PARTIAL_COR_STORAGE, p_cor_storage}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_quantiles(void *task, const int *order_n, const T *order, T *quants, T *order_stats,
                   const int *order_stats_storage) {
    // The quantile order count, the orders and the order-statistics storage are read through these
    // addresses when the task is computed, not copied here.
    const Setting s[] = {{VSL_SS_ED_QUANT_ORDER_N, order_n},
                         {VSL_SS_ED_QUANT_ORDER, order},
                         {VSL_SS_ED_QUANT_QUANTILES, quants},
                         {VSL_SS_ED_ORDER_STATS, order_stats},
                         {VSL_SS_ED_ORDER_STATS_STORAGE, order_stats_storage}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_stream_quantiles(void *task, const int *order_n, const T *order, T *quants, const int *nparams,
                          const T *params) {
    // Each entry goes through set, so an entry whose code falls in set's stream range also
    // discards the stream values collected so far.
    const Setting s[] = {{VSL_SS_ED_STREAM_QUANT_ORDER_N, order_n},
                         {VSL_SS_ED_STREAM_QUANT_ORDER, order},
                         {VSL_SS_ED_STREAM_QUANT_QUANTILES, quants},
                         {VSL_SS_ED_STREAM_QUANT_PARAMS_N, nparams},
                         {VSL_SS_ED_STREAM_QUANT_PARAMS, params}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_pooled(void *task, const int *grp_indices, T *pld_mean, T *pld_cov, const int *grp_cov_indices, T *grp_means,
                T *grp_cov) {
    // The group index arrays are int codes, and the means and covariances are real ones, but all
    // of them are stored in one call under the task's precision check.
    const Setting s[] = {{VSL_SS_ED_GROUP_INDC, grp_indices}, {VSL_SS_ED_POOLED_MEAN, pld_mean},
                         {VSL_SS_ED_POOLED_COV, pld_cov},     {VSL_SS_ED_GROUP_COV_INDC, grp_cov_indices},
                         {VSL_SS_ED_GROUP_MEAN, grp_means},   {VSL_SS_ED_GROUP_COV, grp_cov}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_robust(void *task, const int *rcov_storage, const int *nparams, const T *params, T *rmean, T *rcov) {
    // The storage code and parameter count are int addresses and the parameter array is real, but
    // all share the single precision check in edit_many.
    const Setting s[] = {{VSL_SS_ED_ROBUST_COV_STORAGE, rcov_storage},
                         {VSL_SS_ED_ROBUST_COV_PARAMS_N, nparams},
                         {VSL_SS_ED_ROBUST_COV_PARAMS, params},
                         {VSL_SS_ED_ROBUST_MEAN, rmean},
                         {VSL_SS_ED_ROBUST_COV, rcov}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_outliers(void *task, const int *nparams, const T *params, T *w) {
    // The weight array w is an output slot here, VSL_SS_ED_OUTLIERS_WEIGHT, distinct from the
    // observation weights set by NewTask.
    const Setting s[] = {
        {VSL_SS_ED_OUTLIERS_PARAMS_N, nparams}, {VSL_SS_ED_OUTLIERS_PARAMS, params}, {VSL_SS_ED_OUTLIERS_WEIGHT, w}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_missing(void *task, const int *nparams, const T *params, const int *init_n, const T *init, const int *prior_n,
                 const T *prior, const int *simul_n, T *simul, const int *estimates_n, T *estimates) {
    // Five count-and-array pairs are set together; each count address is an integer code paired
    // with the real array after it.
    const Setting s[] = {{VSL_SS_ED_MI_PARAMS_N, nparams},        {VSL_SS_ED_MI_PARAMS, params},
                         {VSL_SS_ED_MI_INIT_ESTIMATES_N, init_n}, {VSL_SS_ED_MI_INIT_ESTIMATES, init},
                         {VSL_SS_ED_MI_PRIOR_N, prior_n},         {VSL_SS_ED_MI_PRIOR, prior},
                         {VSL_SS_ED_MI_SIMUL_VALS_N, simul_n},    {VSL_SS_ED_MI_SIMUL_VALS, simul},
                         {VSL_SS_ED_MI_ESTIMATES_N, estimates_n}, {VSL_SS_ED_MI_ESTIMATES, estimates}};
    return edit_many(task, sizeof(T) == 4, s);
}
template <typename T>
int edit_cor_parameterization(void *task, const T *cor, const int *cor_storage, T *pcor, const int *pcor_storage) {
    // Here cor is an input, hence const, yet it occupies the same VSL_SS_ED_COR slot that
    // edit_cov_cor uses for an output.
    const Setting s[] = {{VSL_SS_ED_COR, cor},
                         {VSL_SS_ED_COR_STORAGE, cor_storage},
                         {VSL_SS_ED_PARAMTR_COR, pcor},
                         {VSL_SS_ED_PARAMTR_COR_STORAGE, pcor_storage}};
    return edit_many(task, sizeof(T) == 4, s);
}

// Converts count values of T to double. The caller picks float or double from task.single, so
// count must fit the array the caller supplied.
template <typename T>
void widen(const void *from, size_t count, double *to) {
    const T *source = static_cast<const T *>(from);
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<double>(source[i]);
}

}  // namespace

// All checks are repeated at compute time because edits may have replaced or nulled any of the
// addresses since NewTask. Example: p = 3, n = 2, indices {1, 0, 1} gives selected {0, 2}. With
// columns storage, obs->x[1 * 2 + 1] (component 2, observation 1) comes from all[1 * 3 + 2].
int read_observations(const SummaryTask &task, Observations *obs) {
    const int *p = int_parameter(task, VSL_SS_ED_DIMEN), *n = int_parameter(task, VSL_SS_ED_OBSERV_N);
    const int *storage = int_parameter(task, VSL_SS_ED_OBSERV_STORAGE);
    const int *indices = int_parameter(task, VSL_SS_ED_INDC);
    const void *x = task.address[VSL_SS_ED_OBSERV], *w = task.address[VSL_SS_ED_WEIGHTS];
    if (p == nullptr || *p <= 0) return VSL_SS_ERROR_BAD_DIMEN;
    if (n == nullptr || *n <= 0) return VSL_SS_ERROR_BAD_OBSERV_N;
    if (storage == nullptr || !observation_storage(*storage)) return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
    if (x == nullptr) return VSL_SS_ERROR_BAD_OBSERV_ADDR;
    // p and n are copied once, so the rest of the read uses one consistent size even if the
    // caller's ints change later.
    obs->p = *p, obs->n = *n;
    const size_t np = static_cast<size_t>(obs->p), nn = static_cast<size_t>(obs->n);
    // assign resizes and refills, so a reused Observations never keeps weights from an earlier
    // call; without a weight array every observation counts 1.
    obs->w.assign(nn, 1.0);
    if (w != nullptr) {
        if (task.single)
            widen<float>(w, nn, obs->w.data());
        else
            widen<double>(w, nn, obs->w.data());
    }
    long double sum = 0, squares = 0;
    for (double v : obs->w) {
        // !(v >= 0) rejects negatives and NaN in one test, and isinf rejects +infinity; zero
        // weights are allowed.
        if (!(v >= 0) || std::isinf(v)) return VSL_SS_ERROR_BAD_WEIGHTS;
        // The total and the sum of squares are accumulated in long double and rounded to double
        // only once, after the loop.
        sum += v, squares += static_cast<long double>(v) * v;
    }
    obs->weight = static_cast<double>(sum), obs->squared_weight = static_cast<double>(squares);
    // Indices, when given, must hold p entries; any nonzero entry selects its component, and the
    // order of selected follows component order.
    obs->selected.clear();
    for (int i = 0; i < obs->p; ++i)
        if (indices == nullptr || indices[i] != 0) obs->selected.push_back(i);
    // The whole p x n matrix is widened first, including unselected components, and is then copied
    // out per selected component.
    std::vector<double> all(np * nn);
    if (task.single)
        widen<float>(x, np * nn, all.data());
    else
        widen<double>(x, np * nn, all.data());
    obs->x.resize(obs->selected.size() * nn);
    // In rows storage, component i's n values are contiguous at i * n; in columns storage,
    // observation j's p values are contiguous at j * p.
    const bool rows = *storage == VSL_SS_MATRIX_STORAGE_ROWS;
    for (size_t c = 0; c < obs->selected.size(); ++c) {
        const size_t i = static_cast<size_t>(obs->selected[c]);
        for (size_t j = 0; j < nn; ++j) obs->x[c * nn + j] = rows ? all[i * nn + j] : all[j * np + i];
    }
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl

using namespace zrv_ref::vsl;

// The double entry point makes a task with single = false, which every later real edit must match.
ZRV_REF_EXPORT int vsldSSNewTask(VSLSSTaskPtr *task, const int *p, const int *n, const int *xstorage, const double *x,
                                 const double *w, const int *indices) {
    return new_task(task, p, n, xstorage, x, w, indices, false);
}
// The float entry point sets single = true, so only the vsls editors and vsliSSEditTask work on
// this task.
ZRV_REF_EXPORT int vslsSSNewTask(VSLSSTaskPtr *task, const int *p, const int *n, const int *xstorage, const float *x,
                                 const float *w, const int *indices) {
    return new_task(task, p, n, xstorage, x, w, indices, true);
}
// integer = false and single = false: only real codes, on a double task.
ZRV_REF_EXPORT int vsldSSEditTask(VSLSSTaskPtr task, int parameter, const double *address) {
    return edit(task, parameter, address, false, false);
}
ZRV_REF_EXPORT int vslsSSEditTask(VSLSSTaskPtr task, int parameter, const float *address) {
    return edit(task, parameter, address, false, true);
}
// The single flag passed here is ignored by edit, because integer addresses are accepted on tasks
// of either precision.
ZRV_REF_EXPORT int vsliSSEditTask(VSLSSTaskPtr task, int parameter, const int *address) {
    return edit(task, parameter, address, true, false);
}
// T = double, so edit_many demands a double task.
ZRV_REF_EXPORT int vsldSSEditMoments(VSLSSTaskPtr task, double *mean, double *r2m, double *r3m, double *r4m,
                                     double *c2m, double *c3m, double *c4m) {
    return edit_moments(task, mean, r2m, r3m, r4m, c2m, c3m, c4m);
}
// T = float, so edit_many demands a single-precision task.
ZRV_REF_EXPORT int vslsSSEditMoments(VSLSSTaskPtr task, float *mean, float *r2m, float *r3m, float *r4m, float *c2m,
                                     float *c3m, float *c4m) {
    return edit_moments(task, mean, r2m, r3m, r4m, c2m, c3m, c4m);
}
ZRV_REF_EXPORT int vsldSSEditSums(VSLSSTaskPtr task, double *sum, double *r2s, double *r3s, double *r4s, double *c2s,
                                  double *c3s, double *c4s) {
    return edit_sums(task, sum, r2s, r3s, r4s, c2s, c3s, c4s);
}
ZRV_REF_EXPORT int vslsSSEditSums(VSLSSTaskPtr task, float *sum, float *r2s, float *r3s, float *r4s, float *c2s,
                                  float *c3s, float *c4s) {
    return edit_sums(task, sum, r2s, r3s, r4s, c2s, c3s, c4s);
}
ZRV_REF_EXPORT int vsldSSEditCovCor(VSLSSTaskPtr task, double *mean, double *cov, const int *cov_storage, double *cor,
                                    const int *cor_storage) {
    return edit_cov_cor(task, mean, cov, cov_storage, cor, cor_storage);
}
ZRV_REF_EXPORT int vslsSSEditCovCor(VSLSSTaskPtr task, float *mean, float *cov, const int *cov_storage, float *cor,
                                    const int *cor_storage) {
    return edit_cov_cor(task, mean, cov, cov_storage, cor, cor_storage);
}
// Passes mean and sum as well, which replaces the addresses set by EditMoments and EditSums.
ZRV_REF_EXPORT int vsldSSEditCP(VSLSSTaskPtr task, double *mean, double *sum, double *cp, const int *cp_storage) {
    return edit_cp(task, mean, sum, cp, cp_storage);
}
ZRV_REF_EXPORT int vslsSSEditCP(VSLSSTaskPtr task, float *mean, float *sum, float *cp, const int *cp_storage) {
    return edit_cp(task, mean, sum, cp, cp_storage);
}
ZRV_REF_EXPORT int vsldSSEditPartialCovCor(VSLSSTaskPtr task, const int *p_idx_array, double *cov,
                                           const int *cov_storage, double *cor, const int *cor_storage, double *p_cov,
                                           const int *p_cov_storage, double *p_cor, const int *p_cor_storage) {
    return edit_partial(task, p_idx_array, cov, cov_storage, cor, cor_storage, p_cov, p_cov_storage, p_cor,
                        p_cor_storage);
}
ZRV_REF_EXPORT int vslsSSEditPartialCovCor(VSLSSTaskPtr task, const int *p_idx_array, float *cov,
                                           const int *cov_storage, float *cor, const int *cor_storage, float *p_cov,
                                           const int *p_cov_storage, float *p_cor, const int *p_cor_storage) {
    return edit_partial(task, p_idx_array, cov, cov_storage, cor, cor_storage, p_cov, p_cov_storage, p_cor,
                        p_cor_storage);
}
ZRV_REF_EXPORT int vsldSSEditQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const double *quant_order,
                                       double *quants, double *order_stats, const int *order_stats_storage) {
    return edit_quantiles(task, quant_order_n, quant_order, quants, order_stats, order_stats_storage);
}
ZRV_REF_EXPORT int vslsSSEditQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const float *quant_order,
                                       float *quants, float *order_stats, const int *order_stats_storage) {
    return edit_quantiles(task, quant_order_n, quant_order, quants, order_stats, order_stats_storage);
}
// Any call here may restart the collected stream values through set.
ZRV_REF_EXPORT int vsldSSEditStreamQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const double *quant_order,
                                             double *quants, const int *nparams, const double *params) {
    return edit_stream_quantiles(task, quant_order_n, quant_order, quants, nparams, params);
}
ZRV_REF_EXPORT int vslsSSEditStreamQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const float *quant_order,
                                             float *quants, const int *nparams, const float *params) {
    return edit_stream_quantiles(task, quant_order_n, quant_order, quants, nparams, params);
}
ZRV_REF_EXPORT int vsldSSEditPooledCovariance(VSLSSTaskPtr task, const int *grp_indices, double *pld_mean,
                                              double *pld_cov, const int *grp_cov_indices, double *grp_means,
                                              double *grp_cov) {
    return edit_pooled(task, grp_indices, pld_mean, pld_cov, grp_cov_indices, grp_means, grp_cov);
}
ZRV_REF_EXPORT int vslsSSEditPooledCovariance(VSLSSTaskPtr task, const int *grp_indices, float *pld_mean,
                                              float *pld_cov, const int *grp_cov_indices, float *grp_means,
                                              float *grp_cov) {
    return edit_pooled(task, grp_indices, pld_mean, pld_cov, grp_cov_indices, grp_means, grp_cov);
}
ZRV_REF_EXPORT int vsldSSEditRobustCovariance(VSLSSTaskPtr task, const int *rcov_storage, const int *nparams,
                                              const double *params, double *rmean, double *rcov) {
    return edit_robust(task, rcov_storage, nparams, params, rmean, rcov);
}
ZRV_REF_EXPORT int vslsSSEditRobustCovariance(VSLSSTaskPtr task, const int *rcov_storage, const int *nparams,
                                              const float *params, float *rmean, float *rcov) {
    return edit_robust(task, rcov_storage, nparams, params, rmean, rcov);
}
ZRV_REF_EXPORT int vsldSSEditOutliersDetection(VSLSSTaskPtr task, const int *nparams, const double *params, double *w) {
    return edit_outliers(task, nparams, params, w);
}
ZRV_REF_EXPORT int vslsSSEditOutliersDetection(VSLSSTaskPtr task, const int *nparams, const float *params, float *w) {
    return edit_outliers(task, nparams, params, w);
}
ZRV_REF_EXPORT int vsldSSEditMissingValues(VSLSSTaskPtr task, const int *nparams, const double *params,
                                           const int *init_estimates_n, const double *init_estimates,
                                           const int *prior_n, const double *prior, const int *simul_missing_vals_n,
                                           double *simul_missing_vals, const int *estimates_n, double *estimates) {
    return edit_missing(task, nparams, params, init_estimates_n, init_estimates, prior_n, prior, simul_missing_vals_n,
                        simul_missing_vals, estimates_n, estimates);
}
ZRV_REF_EXPORT int vslsSSEditMissingValues(VSLSSTaskPtr task, const int *nparams, const float *params,
                                           const int *init_estimates_n, const float *init_estimates, const int *prior_n,
                                           const float *prior, const int *simul_missing_vals_n,
                                           float *simul_missing_vals, const int *estimates_n, float *estimates) {
    return edit_missing(task, nparams, params, init_estimates_n, init_estimates, prior_n, prior, simul_missing_vals_n,
                        simul_missing_vals, estimates_n, estimates);
}
ZRV_REF_EXPORT int vsldSSEditCorParameterization(VSLSSTaskPtr task, const double *cor, const int *cor_storage,
                                                 double *pcor, const int *pcor_storage) {
    return edit_cor_parameterization(task, cor, cor_storage, pcor, pcor_storage);
}
ZRV_REF_EXPORT int vslsSSEditCorParameterization(VSLSSTaskPtr task, const float *cor, const int *cor_storage,
                                                 float *pcor, const int *pcor_storage) {
    return edit_cor_parameterization(task, cor, cor_storage, pcor, pcor_storage);
}
// A null pointer to the handle and a handle that is not live both give
// VSL_SS_ERROR_NULL_TASK_DESCRIPTOR.
ZRV_REF_EXPORT int vslSSDeleteTask(VSLSSTaskPtr *task) {
    if (task == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    SummaryTask *live = live_task(*task);
    if (live == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    // The mark is cleared and the task freed; the caller's handle is then nulled, so a later call
    // through the same variable fails live_task's null test.
    live->mark = 0;
    delete live;
    *task = nullptr;
    // Only a live task reaches this point; every failure above returns before anything is freed.
    return VSL_STATUS_OK;
}
