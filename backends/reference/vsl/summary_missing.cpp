// Multiple imputation of missing values (Schafer 1997): EM from the start the caller gives (or
// the available-case means and variances) to the maximum-likelihood mean and covariance, then, per
// copy, da_iter_num data-augmentation iterations from that estimate, each an I-step (the missing
// values drawn given the observed ones and the current parameters) and a P-step (the parameters
// drawn from their posterior given the completed data). A copy's imputed values are those of its
// last I-step; its estimates the parameters of each P-step. The draws come from one stream made
// from the parameters (BRNG, seed, Gaussian method), in this order per iteration: one Gaussian per
// missing value, observation by observation; k gamma values for the Bartlett diagonal; the
// k (k - 1) / 2 Gaussians below it, row by row; k Gaussians for the mean.
#include <cmath>
#include <limits>

#include "summary_imputation.h"
#include "summary_missing.h"

namespace zrv_ref::vsl {
namespace {

double real_at(const void *a, size_t i, bool single) {
    return single ? static_cast<const float *>(a)[i] : static_cast<const double *>(a)[i];
}

bool whole(double v, double low, double high) { return v >= low && v <= high && v == std::floor(v); }

struct Settings {
    int em_iterations = 0, da_iterations = 0, copies = 0, brng = 0, gaussian_method = 0;
    double accuracy = 0, missing_count = 0, marker = 0;
    unsigned int seed = 0;
};

int read_settings(const SummaryTask &task, Settings *s) {
    const int *count = int_parameter(task, VSL_SS_ED_MI_PARAMS_N);
    const void *params = task.address[VSL_SS_ED_MI_PARAMS];
    if (count == nullptr) return VSL_SS_ERROR_BAD_MI_PARAMS_N_ADDR;
    if (*count != 8 && *count != 9) return VSL_SS_ERROR_BAD_MI_BAD_PARAMS_N;
    if (params == nullptr) return VSL_SS_ERROR_BAD_MI_PARAMS_ADDR;
    double v[9];
    for (int i = 0; i < *count; ++i) v[i] = real_at(params, static_cast<size_t>(i), task.single);
    constexpr double kIntMax = std::numeric_limits<int>::max();
    if (!whole(v[0], 0, kIntMax) || !whole(v[1], 0, kIntMax) || !(v[2] >= 0 && std::isfinite(v[2])) ||
        !whole(v[3], 1, kIntMax) || !whole(v[4], 0, kIntMax) || !whole(v[5], 0, kIntMax) ||
        !whole(v[6], 0, 4294967295.0) || !whole(v[7], 0, kIntMax))
        return VSL_SS_ERROR_BAD_MI_PARAMS;
    const int method = static_cast<int>(v[7]);
    if (method != VSL_RNG_METHOD_GAUSSIAN_BOXMULLER && method != VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2 &&
        method != VSL_RNG_METHOD_GAUSSIAN_ICDF)
        return VSL_SS_ERROR_BAD_MI_PARAMS;
    s->em_iterations = static_cast<int>(v[0]), s->da_iterations = static_cast<int>(v[1]);
    s->accuracy = v[2], s->copies = static_cast<int>(v[3]), s->missing_count = v[4];
    s->brng = static_cast<int>(v[5]), s->seed = static_cast<unsigned int>(v[6]), s->gaussian_method = method;
    // Quasi-random sequences are not random draws.
    if (s->brng == VSL_BRNG_SOBOL || s->brng == VSL_BRNG_NIEDERR) return VSL_SS_ERROR_BAD_MI_PARAMS;
    s->marker = *count == 9 ? v[8] : std::numeric_limits<double>::quiet_NaN();
    return VSL_STATUS_OK;
}

// The selected components as observations of k values, the missing ones marked (NaN always
// marks one), and the position of each missing value in the order of the observation array.
int read_data(const SummaryTask &task, const Observations &obs, const Settings &s, IncompleteData *data,
              std::vector<size_t> *positions) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    data->k = static_cast<int>(k), data->n = obs.n;
    data->y.assign(n * k, 0);
    data->missing.assign(n * k, 0);
    for (size_t c = 0; c < k; ++c) {
        size_t observed = 0;
        for (size_t j = 0; j < n; ++j) {
            const double v = obs.row(c)[j];
            const bool missing = std::isnan(v) || v == s.marker;
            data->y[j * k + c] = missing ? 0 : v;
            data->missing[j * k + c] = missing;
            observed += !missing;
        }
        if (observed == 0) return VSL_SS_ERROR_MI_COMPONENT_ALL_MISSING;
    }
    if (static_cast<double>(data->missing_count()) != s.missing_count) return VSL_SS_ERROR_BAD_MI_MISSING_VALS_N;
    const bool rows = *int_parameter(task, VSL_SS_ED_OBSERV_STORAGE) == VSL_SS_MATRIX_STORAGE_ROWS;
    positions->clear();
    for (size_t a = 0; a < (rows ? k : n); ++a)
        for (size_t b = 0; b < (rows ? n : k); ++b) {
            const size_t i = rows ? b * k + a : a * k + b;
            if (data->missing[i]) positions->push_back(i);
        }
    return VSL_STATUS_OK;
}

// A symmetric k x k matrix (row by row) from its U_PACKED values at a[offset ..].
std::vector<double> unpack(const void *a, size_t offset, int k, bool single) {
    std::vector<double> m(static_cast<size_t>(k) * k);
    for (int i = 0; i < k; ++i)
        for (int j = i; j < k; ++j)
            m[i * k + j] = m[j * k + i] =
                real_at(a, offset + matrix_index(k, VSL_SS_MATRIX_STORAGE_U_PACKED, i, j), single);
    return m;
}

bool all_finite(const std::vector<double> &v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The EM start: the caller's, or the available-case means and variances with covariances 0.
int read_start(const SummaryTask &task, const IncompleteData &data, NormalParameters *theta) {
    const int *count = int_parameter(task, VSL_SS_ED_MI_INIT_ESTIMATES_N);
    const void *init = task.address[VSL_SS_ED_MI_INIT_ESTIMATES];
    const int k = data.k;
    const size_t uk = static_cast<size_t>(k), n = static_cast<size_t>(data.n);
    if (count != nullptr && *count != 0) {
        if (*count != k + k * (k + 1) / 2) return VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_N_ADDR;
        if (init == nullptr) return VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_ADDR;
        theta->mean.resize(uk);
        for (size_t c = 0; c < uk; ++c) theta->mean[c] = real_at(init, c, task.single);
        theta->cov = unpack(init, uk, k, task.single);
        if (!all_finite(theta->mean) || !all_finite(theta->cov)) return VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_ADDR;
        return VSL_STATUS_OK;
    }
    theta->mean.assign(uk, 0);
    theta->cov.assign(uk * uk, 0);
    for (size_t c = 0; c < uk; ++c) {
        long double sum = 0, squares = 0;
        size_t m = 0;
        for (size_t j = 0; j < n; ++j)
            if (!data.missing[j * uk + c]) sum += data.y[j * uk + c], ++m;
        const long double mean = sum / m;
        for (size_t j = 0; j < n; ++j)
            if (!data.missing[j * uk + c]) squares += (data.y[j * uk + c] - mean) * (data.y[j * uk + c] - mean);
        theta->mean[c] = static_cast<double>(mean);
        theta->cov[c * uk + c] = static_cast<double>(squares / m);
    }
    return VSL_STATUS_OK;
}

// The prior: the caller's {tau, m, mu0, inverse scale U_PACKED}, or the noninformative one.
int read_prior(const SummaryTask &task, const IncompleteData &data, int da_iterations, NormalPrior *prior) {
    const int *count = int_parameter(task, VSL_SS_ED_MI_PRIOR_N);
    const void *values = task.address[VSL_SS_ED_MI_PRIOR];
    const int k = data.k;
    const size_t uk = static_cast<size_t>(k);
    if (count != nullptr && *count != 0) {
        if (*count != 2 + k + k * (k + 1) / 2) return VSL_SS_ERROR_BAD_MI_PRIOR_N_ADDR;
        if (values == nullptr) return VSL_SS_ERROR_BAD_MI_PRIOR_ADDR;
        prior->tau = real_at(values, 0, task.single), prior->m = real_at(values, 1, task.single);
        prior->mu0.resize(uk);
        for (size_t c = 0; c < uk; ++c) prior->mu0[c] = real_at(values, 2 + c, task.single);
        prior->inverse_scale = unpack(values, 2 + uk, k, task.single);
        // The posterior degrees of freedom m + n must exceed k - 1 for a proper Wishart draw.
        if (!(prior->tau >= 0) || !std::isfinite(prior->tau) || !std::isfinite(prior->m) ||
            !(prior->m + data.n > k - 1) || !all_finite(prior->mu0) || !all_finite(prior->inverse_scale))
            return VSL_SS_ERROR_BAD_MI_PRIOR_ADDR;
        return VSL_STATUS_OK;
    }
    prior->mu0.assign(uk, 0);
    prior->inverse_scale.assign(uk * uk, 0);
    // Without a prior the posterior scale is the cross-product matrix, singular unless n > k.
    if (da_iterations > 0 && data.n <= k) return VSL_SS_ERROR_SINGULAR_COV;
    return VSL_STATUS_OK;
}

// An output is asked for when its array or a nonzero count is given; it then needs both and room
// for `needed` values.
int check_output(const SummaryTask &task, int count_parameter, int array_parameter, size_t needed, int count_status,
                 int array_status, int room_status, bool *wanted) {
    const int *count = int_parameter(task, count_parameter);
    const void *array = task.address[array_parameter];
    *wanted = array != nullptr || (count != nullptr && *count != 0);
    if (!*wanted) return VSL_STATUS_OK;
    if (count == nullptr) return count_status;
    if (array == nullptr) return array_status;
    if (*count < 0 || static_cast<size_t>(*count) < needed) return room_status;
    return VSL_STATUS_OK;
}

// Appends the mean and the U_PACKED covariance.
void record(const NormalParameters &theta, int k, std::vector<double> *out) {
    for (int c = 0; c < k; ++c) out->push_back(theta.mean[c]);
    for (int i = 0; i < k; ++i)
        for (int j = i; j < k; ++j) out->push_back(theta.cov[i * k + j]);
}

// A stream deleted at the end of its scope.
struct OwnedStream {
    VSLStreamStatePtr stream = nullptr;
    ~OwnedStream() {
        if (stream != nullptr) vslDeleteStream(&stream);
    }
};

}  // namespace

int impute_missing_values(const SummaryTask &task, const Observations &obs, MissingResults *results) {
    Settings s;
    int status = read_settings(task, &s);
    if (status != VSL_STATUS_OK) return status;
    IncompleteData data;
    std::vector<size_t> positions;
    if ((status = read_data(task, obs, s, &data, &positions)) != VSL_STATUS_OK) return status;
    NormalParameters theta;
    if ((status = read_start(task, data, &theta)) != VSL_STATUS_OK) return status;
    NormalPrior prior;
    if ((status = read_prior(task, data, s.da_iterations, &prior)) != VSL_STATUS_OK) return status;
    const size_t k = static_cast<size_t>(data.k), copies = static_cast<size_t>(s.copies);
    const size_t iterations = s.da_iterations > 0 ? static_cast<size_t>(s.da_iterations) : 1;
    const size_t estimate_size = k + k * (k + 1) / 2;
    // Counts past what memory can hold cannot have room.
    if (!positions.empty() && copies > std::numeric_limits<size_t>::max() / 2 / positions.size())
        return VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N;
    if (iterations > std::numeric_limits<size_t>::max() / 2 / estimate_size / copies)
        return VSL_SS_ERROR_BAD_MI_ESTIMATES_N;
    status = check_output(task, VSL_SS_ED_MI_SIMUL_VALS_N, VSL_SS_ED_MI_SIMUL_VALS, copies * positions.size(),
                          VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N_ADDR, VSL_SS_ERROR_BAD_MI_SIMUL_VALS_ADDR,
                          VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N, &results->write_simulated);
    if (status != VSL_STATUS_OK) return status;
    status = check_output(task, VSL_SS_ED_MI_ESTIMATES_N, VSL_SS_ED_MI_ESTIMATES, copies * iterations * estimate_size,
                          VSL_SS_ERROR_BAD_MI_ESTIMATES_N_ADDR, VSL_SS_ERROR_BAD_MI_ESTIMATES_ADDR,
                          VSL_SS_ERROR_BAD_MI_ESTIMATES_N, &results->write_estimates);
    if (status != VSL_STATUS_OK) return status;
    if (!results->write_simulated && !results->write_estimates) return VSL_SS_ERROR_BAD_MI_OUTPUT_PARAMS;
    OwnedStream owned;
    if (vslNewStreamEx(&owned.stream, s.brng, 1, &s.seed) != VSL_STATUS_OK) {
        owned.stream = nullptr;
        return VSL_SS_ERROR_BAD_MI_PARAMS;
    }
    if ((status = expectation_maximization(data, s.em_iterations, s.accuracy, &theta)) != VSL_STATUS_OK) return status;

    const Randomness rng{owned.stream, s.gaussian_method};
    std::vector<double> completed, z(positions.size());
    results->simulated.clear();
    results->estimates.clear();
    for (size_t copy = 0; copy < copies; ++copy) {
        NormalParameters current = theta;
        if (s.da_iterations == 0) {
            if ((status = complete_data(data, current, nullptr, &completed)) != VSL_STATUS_OK) return status;
            if (results->write_estimates) record(current, data.k, &results->estimates);
        }
        for (int step = 0; step < s.da_iterations; ++step) {
            if (!z.empty()) {
                status = vdRngGaussian(s.gaussian_method, owned.stream, static_cast<int>(z.size()), z.data(), 0, 1);
                if (status != VSL_STATUS_OK) return status;
            }
            if ((status = complete_data(data, current, z.data(), &completed)) != VSL_STATUS_OK) return status;
            if ((status = draw_parameters(data, completed, prior, rng, &current)) != VSL_STATUS_OK) return status;
            if (results->write_estimates) record(current, data.k, &results->estimates);
        }
        if (results->write_simulated)
            for (size_t i : positions) results->simulated.push_back(completed[i]);
    }
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
