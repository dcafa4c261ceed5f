// BACON outlier detection (Billor, Hadi and Velleman, "BACON: blocked adaptive computationally
// efficient outlier nominators", 2000, algorithms 2 and 3). From an initial basic subset of
// m = 4k observations (k components; more while its covariance is singular), repeat: the mean
// and covariance of the basic subset, each observation's Mahalanobis distance d from them, and
// the new basic subset {d < c_npr chi(k, alpha / n)}, with chi the square root of the chi-square
// upper point, c_npr = c_np + c_hr, c_np = 1 + (k + 1) / (n - k) + 1 / (n - h - k),
// h = floor((n + k + 1) / 2), c_hr = max(0, (h - r) / (h + r)), r the subset's size; until the
// subset no longer changes.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "summary_outliers.h"
#include "summary_quantiles.h"

namespace zrv_ref::vsl {
namespace {

// The regularized upper incomplete gamma function Q(a, x): the series of P below x = a + 1,
// Legendre's continued fraction (modified Lentz) above.
double upper_gamma(double a, double x) {
    if (x <= 0) return 1;
    const double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int i = 1; i < 1000 && std::fabs(term) > sum * 1e-17; ++i) sum += term *= x / (a + i);
        return 1 - sum * front;
    }
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-17) break;
    }
    return h * front;
}

// Mean and Cholesky factor (lower, row-major) of the covariance of the observations in `subset`;
// false when the covariance is not positive definite.
bool subset_fit(const Observations &obs, const std::vector<size_t> &subset, std::vector<double> *mean,
                std::vector<double> *chol) {
    const size_t k = obs.selected.size(), r = subset.size();
    if (r < 2) return false;
    mean->assign(k, 0);
    for (size_t c = 0; c < k; ++c) {
        for (size_t j : subset) (*mean)[c] += obs.row(c)[j];
        (*mean)[c] /= static_cast<double>(r);
    }
    std::vector<double> &l = *chol;
    l.assign(k * k, 0);
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b <= a; ++b) {
            double s = 0;
            for (size_t j : subset) s += (obs.row(a)[j] - (*mean)[a]) * (obs.row(b)[j] - (*mean)[b]);
            l[a * k + b] = s / static_cast<double>(r - 1);
        }
    for (size_t a = 0; a < k; ++a) {
        for (size_t b = 0; b <= a; ++b) {
            double s = l[a * k + b];
            for (size_t t = 0; t < b; ++t) s -= l[a * k + t] * l[b * k + t];
            if (a == b) {
                if (!(s > 1e-13 * std::fabs(l[a * k + a]) && s > 0)) return false;
                l[a * k + a] = std::sqrt(s);
            } else {
                l[a * k + b] = s / l[b * k + b];
            }
        }
    }
    return true;
}

// Mahalanobis distances of all observations by forward substitution with the factor.
std::vector<double> distances(const Observations &obs, const std::vector<double> &mean, const std::vector<double> &l) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    std::vector<double> d(n), z(k);
    for (size_t j = 0; j < n; ++j) {
        double s2 = 0;
        for (size_t a = 0; a < k; ++a) {
            double s = obs.row(a)[j] - mean[a];
            for (size_t t = 0; t < a; ++t) s -= l[a * k + t] * z[t];
            z[a] = s / l[a * k + a];
            s2 += z[a] * z[a];
        }
        d[j] = std::sqrt(s2);
    }
    return d;
}

// The observations in order of a key, nearest first.
std::vector<size_t> by_key(const std::vector<double> &key) {
    std::vector<size_t> order(key.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return before(key[a], key[b]); });
    return order;
}

}  // namespace

double chi_square_upper_point(int k, double tail) {
    double lo = 0, hi = 1;
    while (upper_gamma(k / 2.0, hi / 2) > tail) hi *= 2;
    for (int i = 0; i < 200 && hi - lo > 1e-14 * hi; ++i) {
        const double mid = (lo + hi) / 2;
        (upper_gamma(k / 2.0, mid / 2) > tail ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

int detect_outliers(const SummaryTask &task, const Observations &obs, std::vector<double> *weights) {
    const int *nparams = int_parameter(task, VSL_SS_ED_OUTLIERS_PARAMS_N);
    const void *params = task.address[VSL_SS_ED_OUTLIERS_PARAMS];
    if (nparams == nullptr || *nparams != 3) return VSL_SS_ERROR_BAD_OUTLIERS_PARAMS_N_ADDR;
    if (params == nullptr) return VSL_SS_ERROR_BAD_OUTLIERS_PARAMS_ADDR;
    if (task.address[VSL_SS_ED_OUTLIERS_WEIGHT] == nullptr) return VSL_SS_ERROR_BAD_OUTLIERS_WEIGHTS_ADDR;
    double value[2];
    for (int i = 0; i < 2; ++i)
        value[i] = task.single ? static_cast<const float *>(params)[i] : static_cast<const double *>(params)[i];
    const double start = value[0], alpha = value[1];
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    const double h = std::floor((n + k + 1) / 2.0);
    if ((start != VSL_SS_METHOD_BACON_MAHALANOBIS_INIT && start != VSL_SS_METHOD_BACON_MEDIAN_INIT) ||
        !(alpha > 0 && alpha < 1) || !(static_cast<double>(n) - h - static_cast<double>(k) > 0))
        return VSL_SS_ERROR_BAD_OUTLIERS_PARAMS;

    // The initial order: Mahalanobis distance from the mean of all, or Euclidean distance from the
    // coordinate-wise median.
    std::vector<size_t> all(n);
    std::iota(all.begin(), all.end(), size_t{0});
    std::vector<double> key(n, 0), mean, chol;
    if (start == VSL_SS_METHOD_BACON_MAHALANOBIS_INIT) {
        if (!subset_fit(obs, all, &mean, &chol)) return VSL_SS_ERROR_SINGULAR_COV;
        key = distances(obs, mean, chol);
    } else {
        for (size_t c = 0; c < k; ++c) {
            std::vector<double> v(obs.row(c), obs.row(c) + n);
            std::sort(v.begin(), v.end(), before);
            const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
            for (size_t j = 0; j < n; ++j) key[j] += (obs.row(c)[j] - median) * (obs.row(c)[j] - median);
        }
    }
    const std::vector<size_t> order = by_key(key);
    size_t m = std::min(n, 4 * k);
    std::vector<size_t> subset(order.begin(), order.begin() + static_cast<long>(m));
    while (!subset_fit(obs, subset, &mean, &chol)) {
        if (m == n) return VSL_SS_ERROR_SINGULAR_COV;
        subset.push_back(order[m++]);
    }

    const double cut = std::sqrt(chi_square_upper_point(static_cast<int>(k), alpha / static_cast<double>(n)));
    const double cnp = 1 + (k + 1.0) / (static_cast<double>(n) - k) + 1 / (static_cast<double>(n) - h - k);
    std::vector<char> in(n, 0);
    for (int iteration = 0; iteration < 1000; ++iteration) {
        const double r = static_cast<double>(subset.size());
        const double limit = (cnp + std::max(0.0, (h - r) / (h + r))) * cut;
        const std::vector<double> d = distances(obs, mean, chol);
        std::vector<size_t> next;
        for (size_t j = 0; j < n; ++j)
            if (d[j] < limit) next.push_back(j);
        if (next == subset) break;
        if (!subset_fit(obs, next, &mean, &chol)) break;  // keep the last subset with a covariance
        subset.swap(next);
    }
    weights->assign(n, 0);
    for (size_t j : subset) (*weights)[j] = 1;
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
