// EM and data augmentation for multivariate normal data with missing values (Schafer 1997, ch.
// 5). Each observation's conditional distribution comes from one Cholesky factorization (LAPACK's
// DPOTRF) of the covariance with its observed components ordered first: with L = [L_oo 0; L_mo
// L_mm], e = L_oo^-1 (y_o - mu_o), the missing part is mu_m + L_mo e + L_mm z, z standard normal,
// so its conditional mean is mu_m + L_mo e and its conditional covariance L_mm L_mm^T.
#include <cmath>
#include <cstddef>

#include "core.h"
#include "summary_imputation.h"

namespace zrv_ref::vsl {
namespace {

using Potrf = void(const char *, const int *, double *, const int *, int *, size_t);

// The lower Cholesky factor of the k x k symmetric a (overwritten; column by column, L(r, c) at
// a[c k + r]). False when a is not positive definite.
bool cholesky(int k, std::vector<double> *a) {
    int info = 0;
    function<Potrf>(OPENBLAS, "dpotrf_")("L", &k, a->data(), &k, &info, 1);
    return info == 0;
}

// Observation j completed under theta into row (k values); z, when given, supplies one standard
// normal value per missing component; spread, when given, accumulates the conditional covariance
// (k x k). Returns false when the covariance is not positive definite.
bool complete_row(const IncompleteData &data, const NormalParameters &theta, size_t j, const double *z, double *row,
                  double *spread) {
    const size_t k = static_cast<size_t>(data.k);
    const double *y = &data.y[j * k];
    const unsigned char *missing = &data.missing[j * k];
    std::vector<size_t> order;  // observed components first
    for (size_t c = 0; c < k; ++c)
        if (!missing[c]) order.push_back(c), row[c] = y[c];
    const size_t observed = order.size();
    if (observed == k) return true;
    for (size_t c = 0; c < k; ++c)
        if (missing[c]) order.push_back(c);
    std::vector<double> l(k * k);
    for (size_t r = 0; r < k; ++r)
        for (size_t c = 0; c < k; ++c) l[c * k + r] = theta.cov[order[r] * k + order[c]];
    if (!cholesky(data.k, &l)) return false;
    auto at = [&](size_t r, size_t c) { return l[c * k + r]; };
    std::vector<double> e(observed);
    for (size_t c = 0; c < observed; ++c) {
        double v = y[order[c]] - theta.mean[order[c]];
        for (size_t d = 0; d < c; ++d) v -= at(c, d) * e[d];
        e[c] = v / at(c, c);
    }
    for (size_t q = observed; q < k; ++q) {
        double v = theta.mean[order[q]];
        for (size_t c = 0; c < observed; ++c) v += at(q, c) * e[c];
        if (z != nullptr)
            for (size_t c = observed; c <= q; ++c) v += at(q, c) * z[c - observed];
        row[order[q]] = v;
        if (spread != nullptr)
            for (size_t r = observed; r < k; ++r) {
                double s = 0;
                for (size_t c = observed; c <= q && c <= r; ++c) s += at(q, c) * at(r, c);
                spread[order[q] * k + order[r]] += s;
            }
    }
    return std::isfinite(row[order[k - 1]]);
}

// The mean of the completed data and its cross sums of deviations (k x k).
void cross_sums(int components, int count, const std::vector<double> &completed, std::vector<double> *mean,
                std::vector<double> *sums) {
    const size_t k = static_cast<size_t>(components), n = static_cast<size_t>(count);
    mean->assign(k, 0);
    sums->assign(k * k, 0);
    for (size_t c = 0; c < k; ++c) {
        long double s = 0;
        for (size_t j = 0; j < n; ++j) s += completed[j * k + c];
        (*mean)[c] = static_cast<double>(s / n);
    }
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b <= a; ++b) {
            long double s = 0;
            for (size_t j = 0; j < n; ++j)
                s += static_cast<long double>(completed[j * k + a] - (*mean)[a]) * (completed[j * k + b] - (*mean)[b]);
            (*sums)[a * k + b] = (*sums)[b * k + a] = static_cast<double>(s);
        }
}

}  // namespace

size_t IncompleteData::missing_count() const {
    size_t count = 0;
    for (unsigned char m : missing) count += m != 0;
    return count;
}

int complete_data(const IncompleteData &data, const NormalParameters &theta, const double *z,
                  std::vector<double> *completed) {
    const size_t k = static_cast<size_t>(data.k), n = static_cast<size_t>(data.n);
    completed->assign(n * k, 0);
    for (size_t j = 0; j < n; ++j) {
        if (!complete_row(data, theta, j, z, &(*completed)[j * k], nullptr)) return VSL_SS_ERROR_SINGULAR_COV;
        if (z != nullptr)
            for (size_t c = 0; c < k; ++c) z += data.missing[j * k + c] != 0;
    }
    return VSL_STATUS_OK;
}

int expectation_maximization(const IncompleteData &data, int iterations, double accuracy, NormalParameters *theta) {
    const size_t k = static_cast<size_t>(data.k), n = static_cast<size_t>(data.n);
    std::vector<double> completed(n * k), spread, mean, sums;
    for (int step = 0; step < iterations; ++step) {
        // E-step: the expected sufficient statistics are those of the data completed by the
        // conditional means, plus the conditional covariances.
        spread.assign(k * k, 0);
        for (size_t j = 0; j < n; ++j)
            if (!complete_row(data, *theta, j, nullptr, &completed[j * k], spread.data()))
                return VSL_SS_ERROR_SINGULAR_COV;
        // M-step: the maximum-likelihood mean and covariance (divisor n) of those statistics.
        cross_sums(data.k, data.n, completed, &mean, &sums);
        double change = 0;
        for (size_t c = 0; c < k; ++c) change = std::fmax(change, std::fabs(mean[c] - theta->mean[c]));
        for (size_t i = 0; i < k * k; ++i) {
            const double v = (sums[i] + spread[i]) / static_cast<double>(n);
            if (!std::isfinite(v)) return VSL_SS_ERROR_SINGULAR_COV;
            change = std::fmax(change, std::fabs(v - theta->cov[i]));
            theta->cov[i] = v;
        }
        theta->mean = mean;
        if (change <= accuracy) break;
    }
    return VSL_STATUS_OK;
}

int draw_parameters(const IncompleteData &data, const std::vector<double> &completed, const NormalPrior &prior,
                    const Randomness &rng, NormalParameters *theta) {
    const size_t k = static_cast<size_t>(data.k);
    const double n = data.n;
    std::vector<double> mean, sums;
    cross_sums(data.k, data.n, completed, &mean, &sums);
    // The posterior: tau' = tau + n, m' = m + n, mu0' = (n ybar + tau mu0) / tau', and the inverse
    // scale Psi + A + (tau n / tau') (ybar - mu0)(ybar - mu0)^T, A the cross sums.
    const double tau = prior.tau + n, df = prior.m + n;
    std::vector<double> center(k), psi(k * k);
    for (size_t c = 0; c < k; ++c) center[c] = (n * mean[c] + prior.tau * prior.mu0[c]) / tau;
    for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b)
            psi[a * k + b] = prior.inverse_scale[a * k + b] + sums[a * k + b] +
                             prior.tau * n / tau * (mean[a] - prior.mu0[a]) * (mean[b] - prior.mu0[b]);
    if (!cholesky(data.k, &psi)) return VSL_SS_ERROR_SINGULAR_COV;
    auto l = [&](size_t r, size_t c) { return r >= c ? psi[c * k + r] : 0.0; };
    // Sigma^-1 = L^-T B B^T L^-1 is Wishart(m', (L L^T)^-1) when B is lower triangular with
    // B_ii^2 ~ chi2(m' - i) and standard normal B_ij below the diagonal (Bartlett); then
    // Sigma = X^T X with X = B^-1 L^T.
    std::vector<double> b(k * k, 0), x(k * k), z(k);
    for (size_t i = 0; i < k; ++i) {
        double g = 0;
        const int status =
            vdRngGamma(VSL_RNG_METHOD_GAMMA_GNORM, rng.stream, 1, &g, (df - static_cast<double>(i)) / 2, 0, 1);
        if (status != VSL_STATUS_OK) return status;
        b[i * k + i] = std::sqrt(2 * g);
    }
    if (k > 1) {
        std::vector<double> below(k * (k - 1) / 2);
        const int status =
            vdRngGaussian(rng.gaussian_method, rng.stream, static_cast<int>(below.size()), below.data(), 0, 1);
        if (status != VSL_STATUS_OK) return status;
        size_t next = 0;
        for (size_t i = 1; i < k; ++i)
            for (size_t j = 0; j < i; ++j) b[i * k + j] = below[next++];
    }
    for (size_t c = 0; c < k; ++c)
        for (size_t i = 0; i < k; ++i) {
            double v = l(c, i);  // (L^T)(i, c)
            for (size_t j = 0; j < i; ++j) v -= b[i * k + j] * x[j * k + c];
            x[i * k + c] = v / b[i * k + i];
        }
    const int status = vdRngGaussian(rng.gaussian_method, rng.stream, data.k, z.data(), 0, 1);
    if (status != VSL_STATUS_OK) return status;
    // mu = mu0' + X^T z / sqrt(tau'), whose covariance is Sigma / tau'.
    const double shrink = 1 / std::sqrt(tau);
    for (size_t a = 0; a < k; ++a) {
        double m = 0;
        for (size_t i = 0; i < k; ++i) m += x[i * k + a] * z[i];
        theta->mean[a] = center[a] + m * shrink;
        for (size_t c = 0; c < k; ++c) {
            double s = 0;
            for (size_t i = 0; i < k; ++i) s += x[i * k + a] * x[i * k + c];
            theta->cov[a * k + c] = s;
        }
    }
    for (double v : theta->cov)
        if (!std::isfinite(v)) return VSL_SS_ERROR_SINGULAR_COV;
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
