// Rocke's translated biweight S-estimator (Rocke, "Robustness properties of S-estimators of
// multivariate location and shape in high dimension", 1996). Its psi function is d below M,
// d (1 - ((d - M) / c)^2)^2 between M and M + c, and 0 above, so rho is d^2 / 2, a polynomial of
// degree 6, and the constant M^2 / 2 + c (5c + 16M) / 30 above M + c.
// The constants: M + c = sqrt(chi2(k) upper point at alpha) (the asymptotic rejection
// probability), and M such that b0 = E rho(d) for d^2 ~ chi2(k) (consistency at the normal) is
// eps rho(infinity) (the breakdown point); a pair that cannot be met is refused.
// The start: the mean and covariance of the floor((n + k + 1) / 2) observations nearest the
// coordinate-wise median. Then, until the mean and covariance change by less than delta
// (relatively) or the iteration limit: the scale s with mean rho(d_i / s) = b0, S <- s^2 S, the
// weights w_i = psi(d_i) / d_i, mean = sum w x / sum w, S = k sum w (x - mean)(x - mean)^T /
// sum w d^2.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "summary_outliers.h"
#include "summary_quantiles.h"
#include "summary_robust.h"

namespace zrv_ref::vsl {
namespace {

struct Biweight {
    double m, c;
    double rho_max() const { return m * m / 2 + c * (5 * c + 16 * m) / 30; }
    double rho(double d) const {
        if (d < m) return d * d / 2;
        if (d > m + c) return rho_max();
        const double m2 = m * m, c2 = c * c, c4 = c2 * c2, d2 = d * d;
        return m2 / 2 - m2 * (m2 * m2 - 5 * m2 * c2 + 15 * c4) / (30 * c4) + d2 * (0.5 + m2 * m2 / (2 * c4) - m2 / c2) +
               d2 * d * (4 * m / (3 * c2) - 4 * m2 * m / (3 * c4)) + d2 * d2 * (3 * m2 / (2 * c4) - 1 / (2 * c2)) -
               4 * m * d2 * d2 * d / (5 * c4) + d2 * d2 * d2 / (6 * c4);
    }
    double weight(double d) const {
        if (d < m) return 1;
        if (d > m + c) return 0;
        const double u = (d - m) / c, v = 1 - u * u;
        return v * v;
    }
};

// E rho(d) for d^2 ~ chi2(k): Simpson's rule on [0, r] with the chi density, and rho's constant
// times the tail probability alpha beyond r.
double expected_rho(const Biweight &b, int k, double r, double alpha) {
    const int steps = 2000;
    const double h = r / steps, norm = std::lgamma(k / 2.0) + (k / 2.0 - 1) * std::log(2.0);
    double sum = 0;
    for (int i = 0; i <= steps; ++i) {
        const double d = i * h;
        const double f = d > 0 ? std::exp((k - 1) * std::log(d) - d * d / 2 - norm) : (k == 1 ? std::exp(-norm) : 0);
        sum += (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2) * b.rho(d) * f;
    }
    return sum * h / 3 + alpha * b.rho_max();
}

// Mean and scaled cross sums sum v (x - mean)(x - mean)^T / denominator of the observations with
// weights v (1 and 0 select a subset); false when the weights sum to 0.
bool weighted_fit(const Observations &obs, const std::vector<double> &v, double scale_denominator,
                  std::vector<double> *mean, std::vector<double> *cov) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    double total = 0;
    for (double x : v) total += x;
    if (!(total > 0)) return false;
    mean->assign(k, 0);
    for (size_t c = 0; c < k; ++c) {
        for (size_t j = 0; j < n; ++j) (*mean)[c] += v[j] * obs.row(c)[j];
        (*mean)[c] /= total;
    }
    cov->assign(k * k, 0);
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b <= a; ++b) {
            double s = 0;
            for (size_t j = 0; j < n; ++j) s += v[j] * (obs.row(a)[j] - (*mean)[a]) * (obs.row(b)[j] - (*mean)[b]);
            (*cov)[a * k + b] = (*cov)[b * k + a] = s / scale_denominator;
        }
    return true;
}

// The lower Cholesky factor (row-major); false when a is not positive definite.
bool cholesky(const std::vector<double> &a, size_t k, std::vector<double> *l) {
    l->assign(k * k, 0);
    for (size_t i = 0; i < k; ++i)
        for (size_t j = 0; j <= i; ++j) {
            double s = a[i * k + j];
            for (size_t t = 0; t < j; ++t) s -= (*l)[i * k + t] * (*l)[j * k + t];
            if (i == j) {
                if (!(s > 1e-300)) return false;
                (*l)[i * k + i] = std::sqrt(s);
            } else {
                (*l)[i * k + j] = s / (*l)[j * k + j];
            }
        }
    return true;
}

// Every observation's Mahalanobis distance, by forward substitution with the factor.
std::vector<double> mahalanobis(const Observations &obs, const std::vector<double> &mean,
                                const std::vector<double> &l) {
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

// The s > 0 with mean rho(d_i / s) = b0 (the mean falls as s grows), by bisection on log s.
double scale_for(const Biweight &b, const std::vector<double> &d, double b0) {
    auto mean_rho = [&](double s) {
        double sum = 0;
        for (double x : d) sum += b.rho(x / s);
        return sum / static_cast<double>(d.size());
    };
    double lo = 1e-3, hi = 1e3;
    while (mean_rho(lo) < b0 && lo > 1e-300) lo /= 1e3;
    while (mean_rho(hi) > b0 && hi < 1e300) hi *= 1e3;
    for (int i = 0; i < 200; ++i) {
        const double mid = std::sqrt(lo * hi);
        (mean_rho(mid) > b0 ? lo : hi) = mid;
        if (hi / lo - 1 < 1e-15) break;
    }
    return std::sqrt(lo * hi);
}

}  // namespace

int robust_covariance(const SummaryTask &task, const Observations &obs, std::vector<double> *mean,
                      std::vector<double> *cov) {
    const int *nparams = int_parameter(task, VSL_SS_ED_ROBUST_COV_PARAMS_N);
    const void *params = task.address[VSL_SS_ED_ROBUST_COV_PARAMS];
    if (nparams == nullptr || *nparams != 4) return VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS_N_ADDR;
    if (params == nullptr) return VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS_ADDR;
    if (task.address[VSL_SS_ED_ROBUST_MEAN] == nullptr) return VSL_SS_ERROR_BAD_ROBUST_MEAN_ADDR;
    if (task.address[VSL_SS_ED_ROBUST_COV] == nullptr) return VSL_SS_ERROR_BAD_ROBUST_COV_ADDR;
    const int *storage = int_parameter(task, VSL_SS_ED_ROBUST_COV_STORAGE);
    if (storage != nullptr && !matrix_storage(*storage)) return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
    double value[4];
    for (int i = 0; i < 4; ++i)
        value[i] = task.single ? static_cast<const float *>(params)[i] : static_cast<const double *>(params)[i];
    const double eps = value[0], alpha = value[1], delta = value[2], limit = value[3];
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    if (!(eps > 0 && eps <= 0.5) || !(alpha > 0 && alpha < 1) || !(delta >= 0) || !(limit >= 1 && limit <= 1e6) ||
        n < 2 * k + 1)
        return VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS;
    const int dims = static_cast<int>(k);

    // M from the breakdown point: eps rho(inf) - E rho, by bisection on M in [0, r).
    const double r = std::sqrt(chi_square_upper_point(dims, alpha));
    auto excess = [&](double m) {
        const Biweight b{m, r - m};
        return expected_rho(b, dims, r, alpha) - eps * b.rho_max();
    };
    double lo = 0, hi = r * (1 - 1e-9);
    if ((excess(lo) > 0) == (excess(hi) > 0)) return VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS;
    const bool rising = excess(hi) > excess(lo);
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        ((excess(mid) > 0) == rising ? hi : lo) = mid;
    }
    const Biweight b{(lo + hi) / 2, r - (lo + hi) / 2};
    const double b0 = eps * b.rho_max();

    // The start: the half nearest the coordinate-wise median.
    std::vector<double> key(n, 0);
    for (size_t c = 0; c < k; ++c) {
        std::vector<double> v(obs.row(c), obs.row(c) + n);
        std::sort(v.begin(), v.end(), before);
        const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        for (size_t j = 0; j < n; ++j) key[j] += (obs.row(c)[j] - median) * (obs.row(c)[j] - median);
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return before(key[x], key[y]); });
    const size_t half = (n + k + 1) / 2;
    std::vector<double> v(n, 0), l;
    for (size_t i = 0; i < half; ++i) v[order[i]] = 1;
    if (!weighted_fit(obs, v, static_cast<double>(half) - 1, mean, cov) || !cholesky(*cov, k, &l))
        return VSL_SS_ERROR_SINGULAR_COV;

    for (int iteration = 0; iteration < static_cast<int>(limit); ++iteration) {
        std::vector<double> d = mahalanobis(obs, *mean, l);
        const double s = scale_for(b, d, b0);
        double weighted_d2 = 0;
        for (size_t j = 0; j < n; ++j) {
            d[j] /= s;
            v[j] = b.weight(d[j]);
            weighted_d2 += v[j] * d[j] * d[j];
        }
        if (!(weighted_d2 > 0)) return VSL_SS_ERROR_SINGULAR_COV;
        // cov = k sum w (x - m)(x - m)^T / sum w d^2, with d measured against s^2 cov.
        std::vector<double> next_mean, next_cov;
        if (!weighted_fit(obs, v, weighted_d2 / static_cast<double>(k), &next_mean, &next_cov) ||
            !cholesky(next_cov, k, &l))
            return VSL_SS_ERROR_SINGULAR_COV;
        double change = 0, size = 0;
        for (size_t c = 0; c < k; ++c) change = std::max(change, std::fabs(next_mean[c] - (*mean)[c]));
        for (size_t e = 0; e < k * k; ++e) {
            change = std::max(change, std::fabs(next_cov[e] - (*cov)[e] * s * s));
            size = std::max(size, std::fabs(next_cov[e]));
        }
        mean->swap(next_mean), cov->swap(next_cov);
        if (change <= delta * size) break;
    }
    // The final scale, so that the distances meet the constraint.
    const double s = scale_for(b, mahalanobis(obs, *mean, l), b0);
    for (double &x : *cov) x *= s * s;
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
