// Quantile definitions of the summary statistics (hidden).
#pragma once

#include <cmath>
#include <vector>

namespace zrv_ref::vsl {

// The order in which values are sorted: NaN after every number, so that the comparison stays a
// strict weak order (a plain < with NaN in the data would let the sort run off its range).
inline bool before(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

// The sample quantile of order q in [0, 1] of sorted values (at least one).
double interpolated_quantile(const std::vector<double> &sorted, double q);
// The streaming quantile: the order statistic of rank max(1, ceil(q n)).
double rank_quantile(const std::vector<double> &sorted, double q);
// Whether *count > 0 and every order (floats when single, else doubles) lies in [0, 1].
bool valid_orders(const int *count, const void *orders, bool single);

}  // namespace zrv_ref::vsl
