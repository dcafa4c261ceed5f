// Group and pooled covariances, and partial covariances and correlations (hidden).
#pragma once

#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// The groups' means (groups x components) and covariances (components x components each, full),
// the pooled covariance, and the groups whose results the caller asked for.
struct GroupResults {
    int groups = 0, components = 0;
    std::vector<double> means, covariances, pooled;
    std::vector<int> requested;
};
// Checks the group indices and the addresses and computes; returns 0 or the status.
int compute_groups(const SummaryTask &task, const Observations &obs, uint64_t estimates, GroupResults *r);

// The partial covariance and correlation of the components marked 1 given those marked -1.
struct PartialResults {
    int components = 0;
    std::vector<double> cov, cor;
};
// cov: the covariance of the selected components computed by the same call (full), or null to
// read the one in the covariance array.
int compute_partial(const SummaryTask &task, const Observations &obs, uint64_t estimates,
                    const std::vector<double> *cov, PartialResults *r);

template <typename T>
void write_groups(const SummaryTask &task, const Observations &obs, uint64_t estimates, const GroupResults &r) {
    const size_t p = static_cast<size_t>(obs.p), k = static_cast<size_t>(r.components);
    auto at = [&](int parameter) { return static_cast<T *>(const_cast<void *>(task.address[parameter])); };
    auto storage = [&](int parameter) {
        const int *s = int_parameter(task, parameter);
        return s == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *s;
    };
    if (estimates & VSL_SS_POOLED_COV) {
        T *mean = at(VSL_SS_ED_POOLED_MEAN);
        for (size_t g = 0; g < static_cast<size_t>(r.groups); ++g)
            for (size_t c = 0; c < k; ++c) mean[g * p + obs.selected[c]] = static_cast<T>(r.means[g * k + c]);
        store_matrix(r.pooled.data(), r.components, storage(VSL_SS_ED_POOLED_COV_STORAGE), at(VSL_SS_ED_POOLED_COV));
    }
    if (estimates & VSL_SS_GROUP_COV) {
        const int s = storage(VSL_SS_ED_GROUP_COV_STORAGE);
        T *mean = at(VSL_SS_ED_GROUP_MEAN), *cov = at(VSL_SS_ED_GROUP_COV);
        for (size_t q = 0; q < r.requested.size(); ++q) {
            const size_t g = static_cast<size_t>(r.requested[q]);
            for (size_t c = 0; c < k; ++c) mean[q * p + obs.selected[c]] = static_cast<T>(r.means[g * k + c]);
            store_matrix(r.covariances.data() + g * k * k, r.components, s, cov + q * matrix_size(r.components, s));
        }
    }
}

template <typename T>
void write_partial(const SummaryTask &task, uint64_t estimates, const PartialResults &r) {
    auto at = [&](int parameter) { return static_cast<T *>(const_cast<void *>(task.address[parameter])); };
    auto storage = [&](int parameter) {
        const int *s = int_parameter(task, parameter);
        return s == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *s;
    };
    if (estimates & VSL_SS_PARTIAL_COV)
        store_matrix(r.cov.data(), r.components, storage(VSL_SS_ED_PARTIAL_COV_STORAGE), at(VSL_SS_ED_PARTIAL_COV));
    if (estimates & VSL_SS_PARTIAL_COR)
        store_matrix(r.cor.data(), r.components, storage(VSL_SS_ED_PARTIAL_COR_STORAGE), at(VSL_SS_ED_PARTIAL_COR));
}

}  // namespace zrv_ref::vsl
