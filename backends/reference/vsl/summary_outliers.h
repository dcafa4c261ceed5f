// Outlier detection by the BACON algorithm (hidden).
#pragma once

#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// Checks the parameters and addresses and computes the weights (1: in the final basic subset,
// 0: an outlier) of the n observations into *weights; returns 0 or the status.
int detect_outliers(const SummaryTask &task, const Observations &obs, std::vector<double> *weights);

// The upper-tail point of the chi-square distribution with k degrees of freedom: the x with
// P(X > x) = tail.
double chi_square_upper_point(int k, double tail);

}  // namespace zrv_ref::vsl
