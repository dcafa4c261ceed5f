// The multivariate normal model behind multiple imputation (Schafer, "Analysis of incomplete
// multivariate data", 1997): EM for the maximum-likelihood mean and covariance, and the two
// steps of data augmentation, drawing the missing values given the parameters (I-step) and the
// parameters given the completed data (P-step) (hidden).
#pragma once

#include <cstddef>
#include <vector>

#include "summary_task.h"

namespace zrv_ref::vsl {

// n observations of k components, observation j at y[j k ..]; missing[j k + c] marks the
// values to impute (their entries in y are ignored).
struct IncompleteData {
    int k = 0, n = 0;
    std::vector<double> y;
    std::vector<unsigned char> missing;
    size_t missing_count() const;
};

// A mean (k values) and a covariance (k x k, row by row).
struct NormalParameters {
    std::vector<double> mean, cov;
};

// The normal-inverse-Wishart prior mu | Sigma ~ N(mu0, Sigma / tau), Sigma ~ W^-1(m, Psi) with
// the inverse scale Psi (k x k). The noninformative one is tau = 0, m = -1, Psi = 0.
struct NormalPrior {
    double tau = 0, m = -1;
    std::vector<double> mu0, inverse_scale;
};

// The draws of the P- and I-steps come from a stream, by one Gaussian method.
struct Randomness {
    VSLStreamStatePtr stream;
    int gaussian_method;
};

// Runs at most `iterations` EM steps from *theta, stopping after the first whose largest change
// of a mean or covariance entry is at most `accuracy`. Returns 0 or VSL_SS_ERROR_SINGULAR_COV.
int expectation_maximization(const IncompleteData &data, int iterations, double accuracy, NormalParameters *theta);

// The data completed under theta: each observation's missing values are their conditional mean
// given its observed ones, plus (when z is given) the conditional covariance's Cholesky factor
// times the next standard normal values of z, taken observation by observation. *completed gets
// n x k values. Returns 0 or VSL_SS_ERROR_SINGULAR_COV.
int complete_data(const IncompleteData &data, const NormalParameters &theta, const double *z,
                  std::vector<double> *completed);

// Draws the mean and covariance from their posterior given the completed data (n x k): Sigma by
// Bartlett's decomposition of a Wishart matrix, then mu given Sigma. Returns 0, the stream's
// status, or VSL_SS_ERROR_SINGULAR_COV.
int draw_parameters(const IncompleteData &data, const std::vector<double> &completed, const NormalPrior &prior,
                    const Randomness &rng, NormalParameters *theta);

}  // namespace zrv_ref::vsl
