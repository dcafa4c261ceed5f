// The missing-values estimate: multiple imputation (VSL_SS_METHOD_MI) (hidden).
#pragma once

#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// The outputs of one imputation, computed before anything is written.
struct MissingResults {
    bool write_simulated = false, write_estimates = false;
    std::vector<double> simulated;  // copies x missing values, in the order of the observation array
    std::vector<double> estimates;  // copies x iterations x (k + k (k + 1) / 2)
};

// Checks the parameters and addresses of the task's imputation and computes it. Returns 0 or the
// status.
int impute_missing_values(const SummaryTask &task, const Observations &obs, MissingResults *results);

template <typename T>
void write_missing_values(const SummaryTask &task, const MissingResults &results) {
    if (results.write_simulated) {
        T *simulated = static_cast<T *>(const_cast<void *>(task.address[VSL_SS_ED_MI_SIMUL_VALS]));
        for (size_t i = 0; i < results.simulated.size(); ++i) simulated[i] = static_cast<T>(results.simulated[i]);
    }
    if (results.write_estimates) {
        T *estimates = static_cast<T *>(const_cast<void *>(task.address[VSL_SS_ED_MI_ESTIMATES]));
        for (size_t i = 0; i < results.estimates.size(); ++i) estimates[i] = static_cast<T>(results.estimates[i]);
    }
}

}  // namespace zrv_ref::vsl
