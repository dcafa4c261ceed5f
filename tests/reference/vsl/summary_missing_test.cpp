// Summary statistics, missing values by multiple imputation: EM against a direct long-double EM
// loop (and against the sample mean and maximum-likelihood covariance when nothing is missing),
// the imputations of one I-step against the conditional normal distribution, the P-step's draws
// against their posterior moments, an informative prior, the output layouts and the error
// statuses (nothing written on error).
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "summary_support.h"

using namespace ss_test;

namespace {

// Every output slot starts at this value, so any slot still holding it after a run was not
// written; -777 is not a value the tests expect to be imputed or estimated.
constexpr double kUnset = -777.0;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// 40 correlated pairs (y1 = 2 + 1.5 z1, y2 = -1 + 0.8 (y1 - 2) + 0.6 z2) from a fixed
// linear congruential generator and Box-Muller; with `holes`, y2 is missing in every fifth
// observation from 1 and y1 in every seventh from 3 (observation 31 loses both).
Rows pairs(bool holes) {
    uint64_t state = 12345;
    auto uniform = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state plus one half, divided by 2^53, give a uniform value
        // strictly inside (0, 1), so the log in Box-Muller never sees zero.
        return (static_cast<double>(state >> 11) + 0.5) / 9007199254740992.0;
    };
    Rows rows(2, std::vector<double>(40));
    for (int j = 0; j < 40; ++j) {
        // Box-Muller: one radius and one angle in [0, 2π) feed both the cosine and the sine, so
        // each observation uses two uniforms and the stream stays fixed for a given seed.
        const double r = std::sqrt(-2 * std::log(uniform())), a = 6.283185307179586 * uniform();
        rows[0][j] = 2 + 1.5 * r * std::cos(a);
        rows[1][j] = -1 + 0.8 * (rows[0][j] - 2) + 0.6 * r * std::sin(a);
        // Counting the holes: j % 5 == 1 gives j = 1, 6, ..., 36 (8 values of y2), and j % 7 == 3
        // gives 3, 10, 17, 24, 31, 38 (6 values of y1), 14 in all.
        if (holes && j % 5 == 1) rows[1][j] = kNaN;
        if (holes && j % 7 == 3) rows[0][j] = kNaN;
    }
    return rows;
}

// The maximum-likelihood mean and covariance of bivariate data with missing values by EM, in
// long double, iterated until nothing changes.
struct BivariateFit {
    // The covariance is kept as a full symmetric 2x2 matrix, so both off-diagonal entries are set
    // and compared on every step.
    long double mean[2], cov[2][2];
    explicit BivariateFit(const Rows &rows) {
        const size_t n = rows[0].size();
        // Start at mean 0 and identity covariance, the same start the first test passes explicitly
        // as {0, 0, 1, 0, 1}.
        mean[0] = mean[1] = 0, cov[0][0] = cov[1][1] = 1, cov[0][1] = cov[1][0] = 0;
        for (int step = 0; step < 10000; ++step) {
            long double t1[2] = {0, 0}, t2[2][2] = {{0, 0}, {0, 0}};
            // E-step: each observation adds its expected values to t1 and its expected products to
            // t2, observed values counting as themselves.
            for (size_t j = 0; j < n; ++j) {
                long double e[2], extra[2][2] = {{0, 0}, {0, 0}};
                const bool miss0 = std::isnan(rows[0][j]), miss1 = std::isnan(rows[1][j]);
                e[0] = rows[0][j], e[1] = rows[1][j];
                // With both components missing, the expectation is the current mean, and the full
                // current covariance adds to the expected products.
                if (miss0 && miss1) {
                    e[0] = mean[0], e[1] = mean[1];
                    for (int a = 0; a < 2; ++a)
                        for (int b = 0; b < 2; ++b) extra[a][b] = cov[a][b];
                } else if (miss0 || miss1) {
                    // m is the missing component and o the observed one; the regression of m on o
                    // gives its conditional mean, and its conditional variance adds only to the
                    // t2[m][m] product.
                    const int m = miss0 ? 0 : 1, o = 1 - m;
                    e[m] = mean[m] + cov[m][o] / cov[o][o] * (e[o] - mean[o]);
                    extra[m][m] = cov[m][m] - cov[m][o] * cov[m][o] / cov[o][o];
                }
                for (int a = 0; a < 2; ++a) {
                    t1[a] += e[a];
                    for (int b = 0; b < 2; ++b) t2[a][b] += e[a] * e[b] + extra[a][b];
                }
            }
            long double change = 0;
            // Within the comma expression the change is measured against the old mean before
            // mean[a] is overwritten.
            for (int a = 0; a < 2; ++a) change = std::fmax(change, std::fabs(t1[a] / n - mean[a])), mean[a] = t1[a] / n;
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    // M-step: the covariance with divisor n uses the mean just updated above,
                    // which is the maximum-likelihood form.
                    const long double v = t2[a][b] / n - mean[a] * mean[b];
                    change = std::fmax(change, std::fabs(v - cov[a][b]));
                    cov[a][b] = v;
                }
            // The bound sits below double precision for values of this size, so in practice the
            // loop ends when successive iterates agree to long-double rounding, or after 10000
            // steps.
            if (change < 1e-17L) break;
        }
    }
    // The conditional mean and variance of component c of observation j given its observed part.
    void conditional(const Rows &rows, size_t j, int c, long double *m, long double *v) const {
        const int o = 1 - c;
        // When the other component is also missing (observation 31), the conditional distribution
        // is just the marginal one.
        if (std::isnan(rows[o][j])) {
            *m = mean[c], *v = cov[c][c];
            return;
        }
        *m = mean[c] + cov[c][o] / cov[o][o] * (rows[o][j] - mean[o]);
        *v = cov[c][c] - cov[c][o] * cov[c][o] / cov[o][o];
    }
};

// The missing values' (observation, component) in the order of the observation array.
std::vector<std::pair<size_t, int>> holes_of(const Rows &rows, int storage) {
    std::vector<std::pair<size_t, int>> holes;
    const size_t n = rows[0].size();
    // Row storage lays out all of component 0 before component 1, so the holes of y1 come first;
    // column storage interleaves the components per observation.
    if (storage == VSL_SS_MATRIX_STORAGE_ROWS) {
        for (int c = 0; c < 2; ++c)
            for (size_t j = 0; j < n; ++j)
                if (std::isnan(rows[c][j])) holes.emplace_back(j, c);
    } else {
        for (size_t j = 0; j < n; ++j)
            for (int c = 0; c < 2; ++c)
                if (std::isnan(rows[c][j])) holes.emplace_back(j, c);
    }
    return holes;
}

// Everything the imputation editor takes, with room to spare in the outputs (filled with kUnset
// to show what is written).
struct Imputation {
    // The estimates hold five numbers per set in the order mean 0, mean 1, cov 00, cov 01, cov 11,
    // as the tests read them.
    std::vector<double> params;  // em, da, accuracy, copies, missing count, brng, seed, method
    int nparams = 8, init_n = 0, prior_n = 0, simul_n = 0, estimates_n = 0;
    std::vector<double> init, prior, simul, estimates;
    // The count and array pointers start at this object's own fields, so tests can null any one of
    // them; the object is therefore used in place and not copied.
    const int *nparams_at = &nparams, *init_n_at = &init_n, *prior_n_at = &prior_n, *simul_n_at = &simul_n,
              *estimates_n_at = &estimates_n;
    const double *params_at = nullptr, *init_at = nullptr, *prior_at = nullptr;
    double *simul_at = nullptr, *estimates_at = nullptr;

    Imputation(double em, double da, double accuracy, double copies, double missing, double seed = 7) {
        params = {em, da, accuracy, copies, missing, VSL_BRNG_MT19937, seed, VSL_RNG_METHOD_GAUSSIAN_ICDF};
        // With no data-augmentation iteration, one estimate set per copy is still written.
        const size_t iterations = da > 0 ? static_cast<size_t>(da) : 1;
        simul_n = static_cast<int>(copies * missing);
        estimates_n = static_cast<int>(copies * iterations * 5);
        // Three spare slots past each declared count stay kUnset unless the library writes beyond
        // the count it was given.
        simul.assign(static_cast<size_t>(simul_n) + 3, kUnset);
        estimates.assign(static_cast<size_t>(estimates_n) + 3, kUnset);
        params_at = params.data(), simul_at = simul.data(), estimates_at = estimates.data();
    }
    int edit(VSLSSTaskPtr task) const {
        return vsldSSEditMissingValues(task, nparams_at, params_at, init_n_at, init_at, prior_n_at, prior_at,
                                       simul_n_at, simul_at, estimates_n_at, estimates_at);
    }
    // Checks the spare slots as well, so it tells apart a run that wrote nothing from one that
    // wrote only part.
    bool untouched() const {
        for (double v : simul)
            if (v != kUnset) return false;
        for (double v : estimates)
            if (v != kUnset) return false;
        return true;
    }
};

// Runs the imputation on the rows in a storage; the observations must come back unchanged.
int impute(const Rows &rows, int storage, const Imputation &mi) {
    const int p = 2, n = static_cast<int>(rows[0].size());
    const std::vector<double> x = lay_out(rows, storage);
    // The task gets a copy, so that afterwards the data can be compared with the untouched x; NaN
    // is matched by isnan because NaN never equals itself.
    std::vector<double> copy = x;
    Task task;
    EXPECT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, copy.data(), nullptr, nullptr), VSL_STATUS_OK);
    EXPECT_EQ(mi.edit(task.get()), VSL_STATUS_OK);
    const int status = vsldSSCompute(task.get(), VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI);
    for (size_t i = 0; i < x.size(); ++i)
        EXPECT_TRUE(copy[i] == x[i] || (std::isnan(copy[i]) && std::isnan(x[i]))) << "observation " << i;
    // The status of vsldSSCompute is returned for the caller to check, while task creation and
    // editing are only checked here.
    return status;
}

int missing_count(const Rows &rows) {
    int m = 0;
    for (const auto &r : rows)
        for (double v : r) m += std::isnan(v);
    return m;
}

TEST(SummaryMissing, EmReachesTheMaximumLikelihoodEstimate) {
    const Rows rows = pairs(true);
    const BivariateFit fit(rows);
    const int m = missing_count(rows);
    // 14 matches the 8 holes of y2 and 6 of y1 counted in pairs, observation 31 contributing one
    // to each.
    ASSERT_EQ(m, 14);
    for (int storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS})
        for (bool own_start : {false, true}) {
            // With no data-augmentation iteration the outputs are the EM estimate and the
            // conditional means under it.
            Imputation mi(5000, 0, 1e-14, 1, m);
            if (own_start) {
                // This start equals BivariateFit's own start, so both branches must reach the same
                // estimate.
                mi.init = {0, 0, 1, 0, 1}, mi.init_n = 5, mi.init_at = mi.init.data();
            }
            ASSERT_EQ(impute(rows, storage, mi), VSL_STATUS_OK);
            const long double expected[5] = {fit.mean[0], fit.mean[1], fit.cov[0][0], fit.cov[0][1], fit.cov[1][1]};
            for (int i = 0; i < 5; ++i) expect_close(mi.estimates[i], expected[i], 1e-10, "EM estimate");
            // simul lists the imputed values in the order of the observation array, which depends
            // on the storage.
            const auto holes = holes_of(rows, storage);
            for (int r = 0; r < m; ++r) {
                long double mean, variance;
                fit.conditional(rows, holes[r].first, holes[r].second, &mean, &variance);
                expect_close(mi.simul[r], mean, 1e-10, "conditional mean");
            }
            // Only m imputed values and one set of 5 estimates may be written; the next slot must
            // still be kUnset.
            EXPECT_EQ(mi.simul[m], kUnset);
            EXPECT_EQ(mi.estimates[5], kUnset);
        }
}

// Only the selected components count: a third one full of NaN, left out, changes nothing.
TEST(SummaryMissing, UnselectedComponentsAreIgnored) {
    Rows rows = pairs(true);
    const int m = missing_count(rows);
    Imputation two(100, 2, 1e-10, 2, m);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_COLS, two), VSL_STATUS_OK);
    // The inserted all-NaN component becomes index 1, and indices {1, 0, 1} select components 0
    // and 2, the original pair.
    rows.insert(rows.begin() + 1, std::vector<double>(40, kNaN));
    const int p = 3, n = 40, storage = VSL_SS_MATRIX_STORAGE_COLS, indices[p] = {1, 0, 1};
    const std::vector<double> x = lay_out(rows, storage);
    Imputation three(100, 2, 1e-10, 2, m);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, indices), VSL_STATUS_OK);
    ASSERT_EQ(three.edit(task.get()), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), VSL_STATUS_OK);
    // Both runs use the default seed 7 and the same selected data, so their outputs must be
    // identical, not merely close.
    EXPECT_EQ(three.simul, two.simul);
    EXPECT_EQ(three.estimates, two.estimates);
}

// Nothing missing: one EM step from anywhere gives the sample mean and the covariance with
// divisor n.
TEST(SummaryMissing, EmOnCompleteDataIsTheSampleEstimate) {
    const Rows rows = pairs(false);
    const Reference direct(rows, std::vector<double>(40, 1.0));
    Imputation mi(1, 0, 0, 1, 0);
    // With nothing missing there are no values to impute, so the imputed-values count and array
    // are passed as null.
    mi.simul_n_at = nullptr, mi.simul_at = nullptr;
    mi.simul.clear();
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_COLS, mi), VSL_STATUS_OK);
    // direct.cross divided by 40 is the covariance with divisor n, which the EM M-step produces.
    const long double expected[5] = {direct.mean[0], direct.mean[1], direct.cross[0][0] / 40, direct.cross[0][1] / 40,
                                     direct.cross[1][1] / 40};
    for (int i = 0; i < 5; ++i) expect_close(mi.estimates[i], expected[i], 1e-13, "complete-data estimate");
}

// The first I-step of every copy draws at the EM estimate: each imputed value is normal with the
// conditional mean and variance. 400 copies: the mean within 4.5 standard errors, the sample
// variance within 4.5 of its standard deviations sqrt(2 / 399) = 0.071.
TEST(SummaryMissing, ImputationsFollowTheConditionalNormal) {
    const Rows rows = pairs(true);
    const BivariateFit fit(rows);
    const int m = missing_count(rows), copies = 400;
    Imputation mi(5000, 1, 1e-14, copies, m);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_ROWS, mi), VSL_STATUS_OK);
    const auto holes = holes_of(rows, VSL_SS_MATRIX_STORAGE_ROWS);
    for (int r = 0; r < m; ++r) {
        long double mean, variance;
        fit.conditional(rows, holes[r].first, holes[r].second, &mean, &variance);
        long double sum = 0, squares = 0;
        // The imputed values are stored copy by copy: value r of copy c sits at c * m + r.
        for (int c = 0; c < copies; ++c) sum += mi.simul[c * m + r];
        const long double average = sum / copies;
        for (int c = 0; c < copies; ++c) squares += (mi.simul[c * m + r] - average) * (mi.simul[c * m + r] - average);
        const std::string what = "missing value " + std::to_string(r);
        EXPECT_NEAR(static_cast<double>(average), static_cast<double>(mean),
                    4.5 * std::sqrt(static_cast<double>(variance) / copies))
            << what;
        // The sample variance of 400 normal draws over the true variance has standard deviation
        // sqrt(2 / 399) = 0.071, hence the tolerance of 4.5 * 0.071.
        EXPECT_NEAR(static_cast<double>(squares / (copies - 1) / variance), 1.0, 4.5 * 0.071) << what;
    }
    // With one data-augmentation iteration, each copy writes one set of 5 estimates.
    EXPECT_EQ(mi.simul[copies * m], kUnset);
    EXPECT_EQ(mi.estimates[copies * 5], kUnset);
}

// Nothing missing, the noninformative prior: Sigma_11 = A_11 / chi2(n - 2) (A the cross sums),
// of mean A_11 / (n - 4) and variance 2 A_11^2 / ((n - 4)^2 (n - 6)); mu_1 - ybar_1 has
// variance E Sigma_11 / n. 400 draws: means within 4.5 standard errors, the variance of mu_1
// within 30% (about 4 standard deviations of a sample variance of 400).
TEST(SummaryMissing, PosteriorDrawsHaveThePosteriorMoments) {
    const Rows rows = pairs(false);
    const Reference direct(rows, std::vector<double>(40, 1.0));
    const int copies = 400;
    const double n = 40, a11 = static_cast<double>(direct.cross[0][0]), ybar = static_cast<double>(direct.mean[0]);
    Imputation mi(10, 1, 0, copies, 0);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_COLS, mi), VSL_STATUS_OK);
    double s11 = 0, mu = 0, mu2 = 0;
    for (int c = 0; c < copies; ++c) {
        // Each copy writes one set of 5 estimates since there is one iteration.
        const double *e = &mi.estimates[c * 5];
        // A 2x2 covariance is positive definite when its diagonal is positive and its determinant
        // e[2] e[4] - e[3]^2 is positive; this checks the determinant.
        EXPECT_GT(e[2] * e[4] - e[3] * e[3], 0) << "a positive definite covariance";
        s11 += e[2], mu += e[0], mu2 += (e[0] - ybar) * (e[0] - ybar);
    }
    // With n = 40, the expected s11 is a11 / 36 and its standard deviation is a11 sqrt(2 / 34) /
    // 36.
    const double expected_s11 = a11 / (n - 4), sd_s11 = a11 * std::sqrt(2 / (n - 6)) / (n - 4);
    EXPECT_NEAR(s11 / copies, expected_s11, 4.5 * sd_s11 / std::sqrt(copies));
    EXPECT_NEAR(mu / copies, ybar, 4.5 * std::sqrt(expected_s11 / n / copies));
    // mu2 / copies estimates the variance of mu_1 about ybar; divided by expected_s11 / n, it
    // should be near 1.
    EXPECT_NEAR(mu2 / copies / (expected_s11 / n), 1.0, 0.3);
}

// A prior worth a million observations: the draws sit at its mean and covariance.
TEST(SummaryMissing, InformativePriorDominates) {
    const Rows rows = pairs(true);
    const int m = missing_count(rows), copies = 5;
    Imputation mi(100, 3, 1e-10, copies, m);
    // The target covariance is the last three prior values scaled down by 1e6, and the target
    // means are the third and fourth values.
    mi.prior = {1e6, 1e6, 5, 5, 2e6, 0.5e6, 1e6}, mi.prior_n = 7, mi.prior_at = mi.prior.data();
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_COLS, mi), VSL_STATUS_OK);
    const double target[5] = {5, 5, 2, 0.5, 1};
    // Three data-augmentation iterations per copy give copies * 3 estimate sets, each within 2% of
    // the prior.
    for (int e = 0; e < copies * 3; ++e)
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(mi.estimates[e * 5 + i], target[i], 0.02 * std::fabs(target[i]));
}

// The float task, a marker of its own, the shapes of the outputs, and one stream per seed.
TEST(SummaryMissing, OutputsAndMarkerAndSeed) {
    Rows rows = pairs(true);
    const int m = missing_count(rows), copies = 3, iterations = 4;
    Imputation nan_marked(50, iterations, 1e-8, copies, m);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_ROWS, nan_marked), VSL_STATUS_OK);
    EXPECT_EQ(nan_marked.simul[copies * m], kUnset);
    EXPECT_EQ(nan_marked.estimates[copies * iterations * 5], kUnset);
    // The last declared slot is written, so the estimates fill exactly copies * iterations * 5
    // values.
    EXPECT_NE(nan_marked.estimates[copies * iterations * 5 - 1], kUnset);
    // Copies and iterations are draws of their own.
    EXPECT_NE(nan_marked.simul[0], nan_marked.simul[m]);
    EXPECT_NE(nan_marked.estimates[0], nan_marked.estimates[5]);

    Imputation again(50, iterations, 1e-8, copies, m), other_seed(50, iterations, 1e-8, copies, m, 8);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_ROWS, again), VSL_STATUS_OK);
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_ROWS, other_seed), VSL_STATUS_OK);
    // The same seed of 7 must reproduce every output exactly; seed 8 must change at least the
    // first imputed value.
    EXPECT_EQ(again.simul, nan_marked.simul);
    EXPECT_EQ(again.estimates, nan_marked.estimates);
    EXPECT_NE(other_seed.simul[0], nan_marked.simul[0]);

    // The same data marked by -999.
    for (auto &r : rows)
        for (double &v : r)
            if (std::isnan(v)) v = -999;
    Imputation marked(50, iterations, 1e-8, copies, m);
    // A ninth parameter gives the marker of missing values, here -999 in place of NaN.
    marked.params.push_back(-999), marked.nparams = 9, marked.params_at = marked.params.data();
    ASSERT_EQ(impute(rows, VSL_SS_MATRIX_STORAGE_ROWS, marked), VSL_STATUS_OK);
    // Only the marker differs, so the imputed values must match the NaN-marked run exactly.
    EXPECT_EQ(marked.simul, nan_marked.simul);

    // Single precision: the same computation, rounded.
    const int p = 2, n = 40, storage = VSL_SS_MATRIX_STORAGE_ROWS;
    // Concatenating the rows of pairs(true) gives the row-storage layout used for the double runs.
    std::vector<float> x;
    for (const auto &r : pairs(true))
        for (double v : r) x.push_back(static_cast<float>(v));
    std::vector<float> params(nan_marked.params.begin(), nan_marked.params.end());
    // One spare slot each, set to -777, which a float holds exactly, so the equality checks on
    // them are exact.
    std::vector<float> simul(copies * m + 1, kUnset), estimates(copies * iterations * 5 + 1, kUnset);
    const int nparams = 8, simul_n = copies * m, estimates_n = copies * iterations * 5;
    Task task;
    ASSERT_EQ(vslsSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vslsSSEditMissingValues(task.get(), &nparams, params.data(), nullptr, nullptr, nullptr, nullptr, &simul_n,
                                      simul.data(), &estimates_n, estimates.data()),
              VSL_STATUS_OK);
    ASSERT_EQ(vslsSSCompute(task.get(), VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI), VSL_STATUS_OK);
    EXPECT_EQ(simul[copies * m], kUnset);
    EXPECT_EQ(estimates[estimates_n], kUnset);
    for (int i = 0; i < copies * m; ++i) EXPECT_TRUE(std::isfinite(simul[i]));
    // Float rounding can move the draws slightly, so only the first imputed value is compared,
    // with a tolerance of 1e-3 relative to its size or to 1.
    EXPECT_NEAR(simul[0], nan_marked.simul[0], 1e-3 * std::fmax(1.0, std::fabs(nan_marked.simul[0])));
}

TEST(SummaryMissing, ErrorsWriteNothing) {
    const Rows rows = pairs(true);
    const int m = missing_count(rows);
    Rows empty_component = rows;
    for (double &v : empty_component[1]) v = kNaN;
    using Change = std::function<void(Imputation &)>;
    struct Case {
        const char *what;
        int expected;
        Change change;
        const Rows *data = nullptr;
        int method = 0;
    };
    // Each case changes one thing from a valid setup; editing still succeeds, the error comes from
    // vsldSSCompute, and no output slot may be written.
    const Case cases[] = {
        {"no parameter count", VSL_SS_ERROR_BAD_MI_PARAMS_N_ADDR, [](Imputation &mi) { mi.nparams_at = nullptr; }},
        {"seven parameters", VSL_SS_ERROR_BAD_MI_BAD_PARAMS_N, [](Imputation &mi) { mi.nparams = 7; }},
        {"no parameters", VSL_SS_ERROR_BAD_MI_PARAMS_ADDR, [](Imputation &mi) { mi.params_at = nullptr; }},
        {"no copies", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[3] = 0; }},
        {"negative accuracy", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[2] = -1; }},
        {"fractional iterations", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[1] = 1.5; }},
        {"unknown Gaussian method", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[7] = 2.5; }},
        {"huge Gaussian method", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[7] = 1e300; }},
        {"copies past memory", VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N, [](Imputation &mi) { mi.params[3] = 2147483647; }},
        {"quasi-random stream", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[5] = VSL_BRNG_SOBOL; }},
        {"unknown stream", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[5] = 12345; }},
        {"seed past 32 bits", VSL_SS_ERROR_BAD_MI_PARAMS, [](Imputation &mi) { mi.params[6] = 4294967296.0; }},
        {"wrong missing count", VSL_SS_ERROR_BAD_MI_MISSING_VALS_N, [](Imputation &mi) { mi.params[4] = 13; }},
        {"start of 4 values", VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_N_ADDR, [](Imputation &mi) { mi.init_n = 4; }},
        {"no start", VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_ADDR, [](Imputation &mi) { mi.init_n = 5; }},
        {"indefinite start", VSL_SS_ERROR_SINGULAR_COV,
         [](Imputation &mi) {
             // This covariance [[1, 2], [2, 1]] has determinant 1 - 4 = -3, so it is not positive
             // definite.
             mi.init = {0, 0, 1, 2, 1}, mi.init_n = 5, mi.init_at = mi.init.data();
         }},
        {"prior of 6 values", VSL_SS_ERROR_BAD_MI_PRIOR_N_ADDR, [](Imputation &mi) { mi.prior_n = 6; }},
        {"no prior", VSL_SS_ERROR_BAD_MI_PRIOR_ADDR, [](Imputation &mi) { mi.prior_n = 7; }},
        {"negative tau", VSL_SS_ERROR_BAD_MI_PRIOR_ADDR,
         [](Imputation &mi) { mi.prior = {-1, 5, 0, 0, 1, 0, 1}, mi.prior_n = 7, mi.prior_at = mi.prior.data(); }},
        {"too few places for the imputed values", VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N,
         [](Imputation &mi) { mi.simul_n -= 1; }},
        {"no imputed-values array", VSL_SS_ERROR_BAD_MI_SIMUL_VALS_ADDR, [](Imputation &mi) { mi.simul_at = nullptr; }},
        {"no imputed-values count", VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N_ADDR,
         [](Imputation &mi) { mi.simul_n_at = nullptr; }},
        {"too few places for the estimates", VSL_SS_ERROR_BAD_MI_ESTIMATES_N,
         [](Imputation &mi) { mi.estimates_n -= 1; }},
        {"no estimates array", VSL_SS_ERROR_BAD_MI_ESTIMATES_ADDR, [](Imputation &mi) { mi.estimates_at = nullptr; }},
        {"no estimates count", VSL_SS_ERROR_BAD_MI_ESTIMATES_N_ADDR,
         [](Imputation &mi) { mi.estimates_n_at = nullptr; }},
        {"no output", VSL_SS_ERROR_BAD_MI_OUTPUT_PARAMS,
         [](Imputation &mi) {
             // With both outputs null, each count and array is absent together, which is reported
             // as no output rather than as a missing address.
             mi.simul_n_at = mi.estimates_n_at = nullptr;
             mi.simul_at = mi.estimates_at = nullptr;
         }},
        {"a component never observed", VSL_SS_ERROR_MI_COMPONENT_ALL_MISSING, [](Imputation &) {}, &empty_component},
        {"another method", VSL_SS_ERROR_METHOD_NOT_SUPPORTED, [](Imputation &) {}, nullptr, VSL_SS_METHOD_FAST},
    };
    for (const Case &c : cases) {
        const Rows &data = c.data != nullptr ? *c.data : rows;
        const int p = 2, n = 40, storage = VSL_SS_MATRIX_STORAGE_COLS;
        const std::vector<double> x = lay_out(data, storage);
        // The base setup asks for 2 copies and 2 iterations, so simul_n = 28 and estimates_n = 20
        // are set before the change; the copies case keeps these counts, hence its count error.
        Imputation mi(20, 2, 1e-6, 2, m);
        c.change(mi);
        Task task;
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
        ASSERT_EQ(mi.edit(task.get()), VSL_STATUS_OK) << c.what;
        // A method of 0 in a case means the multiple-imputation method.
        EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_MISSING_VALS, c.method != 0 ? c.method : VSL_SS_METHOD_MI),
                  c.expected)
            << c.what;
        // On any error status every slot, spare ones included, must still hold kUnset.
        EXPECT_TRUE(mi.untouched()) << c.what;
    }
}

}  // namespace
