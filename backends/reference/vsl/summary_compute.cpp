// vsl?SSCompute: checks every address and value an estimate needs, computes into the task's own
// memory, then writes the results; on error nothing is written.
#include <algorithm>
#include <cmath>

#include "core.h"
#include "summary_correlation.h"
#include "summary_groups.h"
#include "summary_missing.h"
#include "summary_outliers.h"
#include "summary_quantiles.h"
#include "summary_robust.h"
#include "summary_task.h"

namespace zrv_ref::vsl {
namespace {

// Any of these bits requires a moment method in method_fits and makes compute run compute_moments.
constexpr uint64_t kMomentBits = VSL_SS_MEAN | VSL_SS_2R_MOM | VSL_SS_3R_MOM | VSL_SS_4R_MOM | VSL_SS_2C_MOM |
                                 VSL_SS_3C_MOM | VSL_SS_4C_MOM | VSL_SS_KURTOSIS | VSL_SS_SKEWNESS | VSL_SS_MIN |
                                 VSL_SS_MAX | VSL_SS_VARIATION | VSL_SS_COV | VSL_SS_COR | VSL_SS_SUM | VSL_SS_2R_SUM |
                                 VSL_SS_3R_SUM | VSL_SS_4R_SUM | VSL_SS_2C_SUM | VSL_SS_3C_SUM | VSL_SS_4C_SUM |
                                 VSL_SS_CP;
// Cross sums are built only when one of these is asked, or when the previous accumulation already
// had them.
constexpr uint64_t kCrossBits = VSL_SS_COV | VSL_SS_COR | VSL_SS_CP;
constexpr uint64_t kOrderBits = VSL_SS_QUANTS | VSL_SS_ORDER_STATS;
constexpr uint64_t kGroupBits = VSL_SS_GROUP_COV | VSL_SS_POOLED_COV;
constexpr uint64_t kPartialBits = VSL_SS_PARTIAL_COV | VSL_SS_PARTIAL_COR;
constexpr uint64_t kMissingBits = VSL_SS_MISSING_VALS;
// A bit outside this set makes compute return VSL_SS_ERROR_BAD_ESTIMATES before any other check.
constexpr uint64_t kKnownBits = kMomentBits | kOrderBits | kGroupBits | kPartialBits | kMissingBits |
                                VSL_SS_STREAM_QUANTS | VSL_SS_PARAMTR_COR | VSL_SS_OUTLIERS | VSL_SS_ROBUST_COV;

// A per-component estimate: its bit, parameter and the status of a null address.
struct Vector {
    uint64_t bit;
    int parameter, null_status;
};
// One table drives both the address checks in compute_moments and the writes in write_moments.
// Every sum shares one null-address status.
const Vector kVectors[] = {
    {VSL_SS_MEAN, VSL_SS_ED_MEAN, VSL_SS_ERROR_BAD_MEAN_ADDR},
    {VSL_SS_2R_MOM, VSL_SS_ED_2R_MOM, VSL_SS_ERROR_BAD_2R_MOM_ADDR},
    {VSL_SS_3R_MOM, VSL_SS_ED_3R_MOM, VSL_SS_ERROR_BAD_3R_MOM_ADDR},
    {VSL_SS_4R_MOM, VSL_SS_ED_4R_MOM, VSL_SS_ERROR_BAD_4R_MOM_ADDR},
    {VSL_SS_2C_MOM, VSL_SS_ED_2C_MOM, VSL_SS_ERROR_BAD_2C_MOM_ADDR},
    {VSL_SS_3C_MOM, VSL_SS_ED_3C_MOM, VSL_SS_ERROR_BAD_3C_MOM_ADDR},
    {VSL_SS_4C_MOM, VSL_SS_ED_4C_MOM, VSL_SS_ERROR_BAD_4C_MOM_ADDR},
    {VSL_SS_KURTOSIS, VSL_SS_ED_KURTOSIS, VSL_SS_ERROR_BAD_KURTOSIS_ADDR},
    {VSL_SS_SKEWNESS, VSL_SS_ED_SKEWNESS, VSL_SS_ERROR_BAD_SKEWNESS_ADDR},
    {VSL_SS_MIN, VSL_SS_ED_MIN, VSL_SS_ERROR_BAD_MIN_ADDR},
    {VSL_SS_MAX, VSL_SS_ED_MAX, VSL_SS_ERROR_BAD_MAX_ADDR},
    {VSL_SS_VARIATION, VSL_SS_ED_VARIATION, VSL_SS_ERROR_BAD_VARIATION_ADDR},
    {VSL_SS_SUM, VSL_SS_ED_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_2R_SUM, VSL_SS_ED_2R_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_3R_SUM, VSL_SS_ED_3R_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_4R_SUM, VSL_SS_ED_4R_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_2C_SUM, VSL_SS_ED_2C_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_3C_SUM, VSL_SS_ED_3C_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
    {VSL_SS_4C_SUM, VSL_SS_ED_4C_SUM, VSL_SS_ERROR_BAD_SUM_ADDR},
};

// A matrix estimate: its bit, parameters and the status of a null address.
struct Matrix {
    uint64_t bit;
    int parameter, storage, null_status;
};
// Each matrix has its own storage parameter; storage_of falls back to FULL when that parameter is
// absent.
const Matrix kMatrices[] = {
    {VSL_SS_COV, VSL_SS_ED_COV, VSL_SS_ED_COV_STORAGE, VSL_SS_ERROR_BAD_COV_ADDR},
    {VSL_SS_COR, VSL_SS_ED_COR, VSL_SS_ED_COR_STORAGE, VSL_SS_ERROR_BAD_COR_ADDR},
    {VSL_SS_CP, VSL_SS_ED_CP, VSL_SS_ED_CP_STORAGE, VSL_SS_ERROR_BAD_CP_ADDR},
};

// A matrix's storage: FULL when no storage address was given.
int storage_of(const SummaryTask &task, int parameter) {
    const int *s = int_parameter(task, parameter);
    return s == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *s;
}

// Each family of estimates accepts only some methods. A mixed request must name a method that
// every requested family accepts: MEAN with QUANTS passes only with VSL_SS_METHOD_FAST. With
// estimates 0, every check passes.
bool method_fits(uint64_t estimates, int method) {
    const bool moments =
        method == VSL_SS_METHOD_FAST || method == VSL_SS_METHOD_1PASS || method == VSL_SS_METHOD_FAST_USER_MEAN;
    if ((estimates & kMomentBits) && !moments) return false;
    if ((estimates & (kOrderBits | kGroupBits | kPartialBits)) && method != VSL_SS_METHOD_FAST) return false;
    if ((estimates & VSL_SS_STREAM_QUANTS) && method != VSL_SS_METHOD_SQUANTS_ZW &&
        method != VSL_SS_METHOD_SQUANTS_ZW_FAST)
        return false;
    if ((estimates & VSL_SS_PARAMTR_COR) && method != VSL_SS_METHOD_SD) return false;
    if ((estimates & VSL_SS_OUTLIERS) && method != VSL_SS_METHOD_BACON) return false;
    if ((estimates & VSL_SS_ROBUST_COV) && method != VSL_SS_METHOD_TBS) return false;
    if ((estimates & kMissingBits) && method != VSL_SS_METHOD_MI) return false;
    return true;
}

// The estimate of one component from the running sums.
double vector_value(const MomentState &s, uint64_t bit, size_t c) {
    // variance is the weighted unbiased form s2·w/(w² − Σw²). With three unit weights, w = 3 and
    // Σw² = 3, so the factor is 3/6 and the result is s2/2, that is s2/(n−1). m2 is the plain s2/w
    // used by skewness and kurtosis.
    const double w = s.weight, variance = s.s2[c] * w / (w * w - s.squared_weight);
    const double m2 = s.s2[c] / w;
    switch (bit) {
    case VSL_SS_MEAN: return s.mean[c];
    case VSL_SS_2R_MOM: return static_cast<double>(s.r2[c] / w);
    case VSL_SS_3R_MOM: return static_cast<double>(s.r3[c] / w);
    case VSL_SS_4R_MOM: return static_cast<double>(s.r4[c] / w);
    case VSL_SS_2C_MOM: return variance;
    case VSL_SS_3C_MOM: return s.s3[c] / w;
    case VSL_SS_4C_MOM: return s.s4[c] / w;
    case VSL_SS_SKEWNESS: return s.s3[c] / w / (m2 * std::sqrt(m2));
    // Excess kurtosis: the fourth central moment over m2 squared, minus 3.
    case VSL_SS_KURTOSIS: return s.s4[c] / w / (m2 * m2) - 3;
    case VSL_SS_VARIATION: return std::sqrt(variance) / s.mean[c];
    case VSL_SS_MIN: return s.min[c];
    case VSL_SS_MAX: return s.max[c];
    case VSL_SS_SUM: return static_cast<double>(s.r1[c]);
    case VSL_SS_2R_SUM: return static_cast<double>(s.r2[c]);
    case VSL_SS_3R_SUM: return static_cast<double>(s.r3[c]);
    case VSL_SS_4R_SUM: return static_cast<double>(s.r4[c]);
    case VSL_SS_2C_SUM: return s.s2[c];
    case VSL_SS_3C_SUM: return s.s3[c];
    // Only VSL_SS_4C_SUM reaches the default, since every other bit in kVectors has its own case.
    default: return s.s4[c];
    }
}

// The full k x k matrix of an estimate from the running cross sums.
std::vector<double> matrix_value(const MomentState &s, uint64_t bit) {
    const size_t k = static_cast<size_t>(s.components);
    std::vector<double> m(k * k);
    // The same weight factor that turns s2 into the unbiased variance in vector_value.
    const double factor = s.weight / (s.weight * s.weight - s.squared_weight);
    for (size_t i = 0; i < k; ++i)
        for (size_t j = 0; j < k; ++j) {
            const double cij = s.c[i * k + j];
            // CP returns the raw cross sums, and COV scales them by factor. COR divides by the
            // square root of the two diagonal sums, so factor cancels and the diagonal is set to
            // exactly 1.
            m[i * k + j] = bit == VSL_SS_CP    ? cij
                           : bit == VSL_SS_COV ? cij * factor
                           : i == j            ? 1.0
                                               : cij / std::sqrt(s.c[i * k + i] * s.c[j * k + j]);
        }
    return m;
}

template <typename T>
T *out(const SummaryTask &task, int parameter) {
    // Task addresses are stored as const void*, so writes go through this cast. It yields null for
    // an address that was never set.
    return static_cast<T *>(const_cast<void *>(task.address[parameter]));
}

// Checks the moment-like estimates' addresses, accumulation and weights; on success computes
// the new running sums into *next.
template <typename T>
int compute_moments(const SummaryTask &task, const Observations &obs, uint64_t estimates, int method, bool cross_wanted,
                    MomentState *next) {
    // Every address is checked before any sums are computed, so a missing one returns without
    // work.
    for (const Vector &v : kVectors)
        if ((estimates & v.bit) && task.address[v.parameter] == nullptr) return v.null_status;
    for (const Matrix &m : kMatrices)
        if (estimates & m.bit) {
            if (task.address[m.parameter] == nullptr) return m.null_status;
            if (!matrix_storage(storage_of(task, m.storage))) return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
        }
    const T *user_mean = out<T>(task, VSL_SS_ED_MEAN);
    if (method == VSL_SS_METHOD_FAST_USER_MEAN && user_mean == nullptr) return VSL_SS_ERROR_BAD_MEAN_ADDR;
    const T *accumulated = out<T>(task, VSL_SS_ED_ACCUM_WEIGHT);
    const MomentState &previous = task.moments;
    // A non-zero accumulated pair asks for this block to be added to the sums kept in the task.
    // USER_MEAN never continues.
    const bool continuing = method != VSL_SS_METHOD_FAST_USER_MEAN && accumulated != nullptr &&
                            (accumulated[0] != 0 || accumulated[1] != 0);
    // The caller's pair must equal the stored weights at T's precision. The component count must
    // also match, and the cross sums must exist if they are now wanted. For example, stored weight
    // 10 passes only if accumulated[0] is 10.
    if (continuing &&
        (static_cast<T>(previous.weight) != accumulated[0] ||
         static_cast<T>(previous.squared_weight) != accumulated[1] ||
         previous.components != static_cast<int>(obs.selected.size()) || (cross_wanted && !previous.cross)))
        return VSL_SS_ERROR_BAD_ACCUM_WEIGHT_ADDR;
    // The total weight, earlier plus this block, must be positive.
    if ((continuing ? previous.weight : 0) + obs.weight <= 0) return VSL_SS_ERROR_BAD_WEIGHTS;
    // Once cross sums exist they keep being accumulated, so a later call can still ask for a
    // matrix.
    const bool cross = cross_wanted || (continuing && previous.cross);
    MomentState block;
    if (method == VSL_SS_METHOD_FAST_USER_MEAN) {
        std::vector<double> mean(obs.selected.size());
        // The user's mean is indexed by the original component, then packed into selected order.
        for (size_t c = 0; c < mean.size(); ++c) mean[c] = static_cast<double>(user_mean[obs.selected[c]]);
        block_moments_around(obs, mean.data(), cross, &block);
    } else if (method == VSL_SS_METHOD_1PASS) {
        block_moments_one_pass(obs, cross, &block);
    } else {
        block_moments_two_pass(obs, cross, &block);
    }
    // The merge is done on a copy; task.moments changes only later in compute, after every check
    // has passed.
    if (continuing) {
        *next = previous;
        next->merge(block);
    } else {
        *next = block;
    }
    return VSL_STATUS_OK;
}

template <typename T>
void write_moments(const SummaryTask &task, const Observations &obs, uint64_t estimates, int method,
                   const MomentState &s) {
    for (const Vector &v : kVectors) {
        if (!(estimates & v.bit)) continue;
        if (v.bit == VSL_SS_MEAN && method == VSL_SS_METHOD_FAST_USER_MEAN) continue;  // an input here
        T *a = out<T>(task, v.parameter);
        for (size_t c = 0; c < obs.selected.size(); ++c) a[obs.selected[c]] = static_cast<T>(vector_value(s, v.bit, c));
    }
    for (const Matrix &m : kMatrices)
        if (estimates & m.bit)
            store_matrix(matrix_value(s, m.bit).data(), s.components, storage_of(task, m.storage),
                         out<T>(task, m.parameter));
    if (method == VSL_SS_METHOD_FAST_USER_MEAN) return;  // sums around a given mean do not accumulate
    // The new totals are written back, so the next call with the same array continues from them.
    if (T *accumulated = out<T>(task, VSL_SS_ED_ACCUM_WEIGHT)) {
        accumulated[0] = static_cast<T>(s.weight);
        accumulated[1] = static_cast<T>(s.squared_weight);
    }
}

// Only reads the task. It runs before any write, so a bad quantile request stops the call before
// anything is written.
int check_quantiles(const SummaryTask &task, uint64_t estimates) {
    if (estimates & VSL_SS_QUANTS) {
        const int *count = int_parameter(task, VSL_SS_ED_QUANT_ORDER_N);
        const void *orders = task.address[VSL_SS_ED_QUANT_ORDER];
        if (count == nullptr || orders == nullptr) return VSL_SS_ERROR_BAD_QUANT_ORDER_ADDR;
        if (!valid_orders(count, orders, task.single)) return VSL_SS_ERROR_BAD_QUANT_ORDER;
        if (task.address[VSL_SS_ED_QUANT_QUANTILES] == nullptr) return VSL_SS_ERROR_BAD_QUANT_ADDR;
    }
    if (estimates & VSL_SS_ORDER_STATS) {
        if (task.address[VSL_SS_ED_ORDER_STATS] == nullptr) return VSL_SS_ERROR_BAD_ORDER_STATS_ADDR;
        const int *storage = int_parameter(task, VSL_SS_ED_ORDER_STATS_STORAGE);
        if (storage != nullptr && *storage != VSL_SS_MATRIX_STORAGE_ROWS && *storage != VSL_SS_MATRIX_STORAGE_COLS)
            return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
    }
    if (estimates & VSL_SS_STREAM_QUANTS) {
        const int *count = int_parameter(task, VSL_SS_ED_STREAM_QUANT_ORDER_N);
        const void *orders = task.address[VSL_SS_ED_STREAM_QUANT_ORDER];
        if (count == nullptr || orders == nullptr) return VSL_SS_ERROR_BAD_STREAM_QUANT_ORDER_ADDR;
        if (!valid_orders(count, orders, task.single)) return VSL_SS_ERROR_BAD_STREAM_QUANT_ORDER;
        if (task.address[VSL_SS_ED_STREAM_QUANT_QUANTILES] == nullptr) return VSL_SS_ERROR_BAD_STREAM_QUANT_ADDR;
        const int *nparams = int_parameter(task, VSL_SS_ED_STREAM_QUANT_PARAMS_N);
        const void *params = task.address[VSL_SS_ED_STREAM_QUANT_PARAMS];
        if (nparams == nullptr) return VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS_N_ADDR;
        // Exactly one parameter, eps, is accepted.
        if (*nparams != 1) return VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS;
        if (params == nullptr) return VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS_ADDR;
        // eps is read at the task's precision and must lie strictly between 0 and 1.
        const double eps = task.single ? static_cast<const float *>(params)[0] : static_cast<const double *>(params)[0];
        if (!(eps > 0 && eps < 1)) return VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS;
    }
    return VSL_STATUS_OK;
}

template <typename T>
void write_quantiles(SummaryTask *task, const Observations &obs, uint64_t estimates) {
    const size_t n = static_cast<size_t>(obs.n), p = static_cast<size_t>(obs.p);
    if (estimates & kOrderBits) {
        const int *storage = int_parameter(*task, VSL_SS_ED_ORDER_STATS_STORAGE);
        // Row storage is the default when no storage is given.
        const bool rows = storage == nullptr || *storage == VSL_SS_MATRIX_STORAGE_ROWS;
        for (size_t c = 0; c < obs.selected.size(); ++c) {
            const size_t i = static_cast<size_t>(obs.selected[c]);
            // The n values of selected component c, copied and then sorted with before.
            std::vector<double> v(obs.row(c), obs.row(c) + n);
            std::sort(v.begin(), v.end(), before);
            if (estimates & VSL_SS_QUANTS) {
                const size_t m = static_cast<size_t>(*int_parameter(*task, VSL_SS_ED_QUANT_ORDER_N));
                const T *order = out<T>(*task, VSL_SS_ED_QUANT_ORDER);
                T *quants = out<T>(*task, VSL_SS_ED_QUANT_QUANTILES);
                for (size_t j = 0; j < m; ++j)
                    quants[i * m + j] = static_cast<T>(interpolated_quantile(v, static_cast<double>(order[j])));
            }
            if (estimates & VSL_SS_ORDER_STATS) {
                T *stats = out<T>(*task, VSL_SS_ED_ORDER_STATS);
                // With rows, component i's stats are contiguous; with columns they have stride p.
                // For p = 3, n = 4 and i = 1, rows fill indexes 4–7 and columns fill 1, 4, 7 and
                // 10.
                for (size_t j = 0; j < n; ++j) stats[rows ? i * n + j : j * p + i] = static_cast<T>(v[j]);
            }
        }
    }
    if (estimates & VSL_SS_STREAM_QUANTS) {
        auto &values = task->stream_values;
        // stream_values lasts across calls and holds every value seen so far; it is reset when the
        // number of components changes.
        if (values.size() != obs.selected.size()) values.assign(obs.selected.size(), {});
        const size_t m = static_cast<size_t>(*int_parameter(*task, VSL_SS_ED_STREAM_QUANT_ORDER_N));
        const T *order = out<T>(*task, VSL_SS_ED_STREAM_QUANT_ORDER);
        T *quants = out<T>(*task, VSL_SS_ED_STREAM_QUANT_QUANTILES);
        for (size_t c = 0; c < obs.selected.size(); ++c) {
            const size_t i = static_cast<size_t>(obs.selected[c]);
            // Kept sorted: each block is sorted and merged in.
            std::vector<double> block(obs.row(c), obs.row(c) + n);
            std::sort(block.begin(), block.end(), before);
            // The sorted history merged with the sorted block stays sorted, so rank_quantile reads
            // the quantiles of all data seen so far.
            std::vector<double> merged(values[c].size() + n);
            std::merge(values[c].begin(), values[c].end(), block.begin(), block.end(), merged.begin(), before);
            values[c].swap(merged);
            for (size_t j = 0; j < m; ++j)
                quants[i * m + j] = static_cast<T>(rank_quantile(values[c], static_cast<double>(order[j])));
        }
    }
}

template <typename T>
int compute(void *handle, uint64_t estimates, int method) {
    SummaryTask *task = live_task(handle);
    if (task == nullptr) return VSL_SS_ERROR_NULL_TASK_DESCRIPTOR;
    // The entry point's precision must match the one the task was created with.
    if (task->single != (sizeof(T) == 4)) return VSL_SS_ERROR_BAD_PARAMETER;
    if (estimates & ~kKnownBits) return VSL_SS_ERROR_BAD_ESTIMATES;
    if (!method_fits(estimates, method)) return VSL_SS_ERROR_METHOD_NOT_SUPPORTED;
    // Estimates of 0 succeed after the bit and method checks, without reading the data.
    if (estimates == 0) return VSL_STATUS_OK;
    Observations obs;
    int status = read_observations(*task, &obs);
    if (status != VSL_STATUS_OK) return status;
    // With no selected components, nothing is read or written.
    if (obs.selected.empty()) return VSL_STATUS_OK;
    MomentState next;
    const bool moments = (estimates & kMomentBits) != 0;
    if (moments) {
        status = compute_moments<T>(*task, obs, estimates, method, (estimates & kCrossBits) != 0, &next);
        if (status != VSL_STATUS_OK) return status;
    }
    // The quantile checks come after the moment computation but before any write.
    if ((status = check_quantiles(*task, estimates)) != VSL_STATUS_OK) return status;
    GroupResults groups;
    if ((estimates & kGroupBits) && (status = compute_groups(*task, obs, estimates, &groups)) != VSL_STATUS_OK)
        return status;
    PartialResults partial;
    if (estimates & kPartialBits) {
        // From the covariance computed now, or else from the one in the covariance array.
        std::vector<double> cov;
        // COV is one of kMomentBits, so next holds the sums just computed.
        if (estimates & VSL_SS_COV) cov = matrix_value(next, VSL_SS_COV);
        status = compute_partial(*task, obs, estimates, (estimates & VSL_SS_COV) ? &cov : nullptr, &partial);
        if (status != VSL_STATUS_OK) return status;
    }
    std::vector<double> parameterized;
    const int k = static_cast<int>(obs.selected.size());
    if ((estimates & VSL_SS_PARAMTR_COR) &&
        (status = parameterize_correlation(*task, k, &parameterized)) != VSL_STATUS_OK)
        return status;
    std::vector<double> outlier_weights;
    if ((estimates & VSL_SS_OUTLIERS) && (status = detect_outliers(*task, obs, &outlier_weights)) != VSL_STATUS_OK)
        return status;
    std::vector<double> robust_mean, robust_cov;
    if ((estimates & VSL_SS_ROBUST_COV) &&
        (status = robust_covariance(*task, obs, &robust_mean, &robust_cov)) != VSL_STATUS_OK)
        return status;
    MissingResults missing;
    if ((estimates & kMissingBits) && (status = impute_missing_values(*task, obs, &missing)) != VSL_STATUS_OK)
        return status;
    // Writing starts here, after every check and computation above has succeeded.
    if (moments) {
        write_moments<T>(*task, obs, estimates, method, next);
        // USER_MEAN sums are not kept, so a later call still continues from the earlier
        // accumulation.
        if (method != VSL_SS_METHOD_FAST_USER_MEAN) task->moments = next;
    }
    write_quantiles<T>(task, obs, estimates);
    if (estimates & kGroupBits) write_groups<T>(*task, obs, estimates, groups);
    if (estimates & kPartialBits) write_partial<T>(*task, estimates, partial);
    if (estimates & VSL_SS_PARAMTR_COR) write_parameterized_correlation<T>(*task, k, parameterized);
    if (estimates & VSL_SS_ROBUST_COV) {
        T *m = out<T>(*task, VSL_SS_ED_ROBUST_MEAN);
        // The robust mean is scattered by original component index; the covariance is the k × k
        // matrix over the selected components only.
        for (size_t c = 0; c < obs.selected.size(); ++c) m[obs.selected[c]] = static_cast<T>(robust_mean[c]);
        store_matrix(robust_cov.data(), k, storage_of(*task, VSL_SS_ED_ROBUST_COV_STORAGE),
                     out<T>(*task, VSL_SS_ED_ROBUST_COV));
    }
    if (estimates & kMissingBits) write_missing_values<T>(*task, missing);
    if (estimates & VSL_SS_OUTLIERS) {
        T *w = out<T>(*task, VSL_SS_ED_OUTLIERS_WEIGHT);
        // One weight per entry of outlier_weights, written contiguously.
        for (size_t j = 0; j < outlier_weights.size(); ++j) w[j] = static_cast<T>(outlier_weights[j]);
    }
    return VSL_STATUS_OK;
}

}  // namespace
}  // namespace zrv_ref::vsl

// Double-precision entry point; compute refuses a single-precision task.
ZRV_REF_EXPORT int vsldSSCompute(VSLSSTaskPtr task, unsigned long long estimates, int method) {
    return zrv_ref::vsl::compute<double>(task, estimates, method);
}
// Single-precision entry point; compute refuses a double-precision task.
ZRV_REF_EXPORT int vslsSSCompute(VSLSSTaskPtr task, unsigned long long estimates, int method) {
    return zrv_ref::vsl::compute<float>(task, estimates, method);
}
