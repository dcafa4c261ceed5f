// Robust location and covariance by Rocke's translated biweight S-estimator (hidden).
#pragma once

#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// Checks the parameters and addresses and computes the robust mean (k values) and covariance
// (k x k, full) of the selected components; returns 0 or the status.
int robust_covariance(const SummaryTask &task, const Observations &obs, std::vector<double> *mean,
                      std::vector<double> *cov);

}  // namespace zrv_ref::vsl
