// Quantile definitions of the summary statistics (hidden).
#pragma once

#include <vector>

namespace zrv_ref::vsl {

// The sample quantile of order q in [0, 1] of sorted values (at least one).
double interpolated_quantile(const std::vector<double> &sorted, double q);
// The streaming quantile: the order statistic of rank max(1, ceil(q n)).
double rank_quantile(const std::vector<double> &sorted, double q);
// Whether *count > 0 and every order (floats when single, else doubles) lies in [0, 1].
bool valid_orders(const int *count, const void *orders, bool single);

}  // namespace zrv_ref::vsl
