// Quantiles, order statistics and streaming quantiles of the selected components.
#include <algorithm>
#include <cmath>

#include "summary_quantiles.h"

namespace zrv_ref::vsl {

// Sample quantile of order q of sorted values v[0..n): with f = (n - 1) q and j = floor(f),
// v[j] + (f - j) (v[j + 1] - v[j]), the linear interpolation between order statistics.
double interpolated_quantile(const std::vector<double> &v, double q) {
    const double f = (static_cast<double>(v.size()) - 1) * q;
    const size_t j = static_cast<size_t>(std::floor(f));
    if (j + 1 >= v.size()) return v.back();
    return v[j] + (f - static_cast<double>(j)) * (v[j + 1] - v[j]);
}

// The streaming quantile of order q of sorted values v[0..n): the order statistic of rank
// max(1, ceil(q n)), an observation itself. It is exact, so it meets any accuracy eps of
// the epsilon-approximate definition (a rank within eps n of q n).
double rank_quantile(const std::vector<double> &v, double q) {
    const double r = std::ceil(q * static_cast<double>(v.size()));
    size_t rank = r < 1 ? 1 : static_cast<size_t>(r);
    if (rank > v.size()) rank = v.size();
    return v[rank - 1];
}

bool valid_orders(const int *count, const void *orders, bool single) {
    if (*count <= 0) return false;
    for (int j = 0; j < *count; ++j) {
        const double q = single ? static_cast<const float *>(orders)[j] : static_cast<const double *>(orders)[j];
        if (!(q >= 0 && q <= 1)) return false;
    }
    return true;
}

}  // namespace zrv_ref::vsl
