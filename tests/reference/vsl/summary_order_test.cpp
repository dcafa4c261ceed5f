// Summary statistics: quantiles and order statistics against sorting, streaming quantiles over
// blocks, group and pooled covariances against per-group direct computations, partial
// covariance against its closed form, and the error statuses (nothing written on error).
#include <algorithm>
#include <functional>

#include "summary_support.h"

using namespace ss_test;

namespace {

// Output arrays are prefilled with this value; a slot still holding it was not written.
constexpr double kUnset = -777.0;

// Linear interpolation between order statistics at (n - 1) q.
double type7(std::vector<double> v, double q) {
    // v is taken by value, so sorting leaves the caller's data alone.
    std::sort(v.begin(), v.end());
    // f = (n - 1) q. For n = 12 and q = 0.73, f = 8.03 and the result is v[8] + 0.03 (v[9] -
    // v[8]). For q = 1, f = 11 and j + 1 = 12 is not below the size, so v.back() is returned.
    const double f = (v.size() - 1) * q;
    const size_t j = static_cast<size_t>(f);
    return j + 1 < v.size() ? v[j] + (f - j) * (v[j + 1] - v[j]) : v.back();
}

TEST(SummaryOrder, QuantilesAndOrderStatisticsMatchSorting) {
    const Rows rows = small_dataset();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_COLS, m = 5;
    const std::vector<double> x = lay_out(rows, storage);
    const double orders[m] = {0, 0.1, 0.5, 0.73, 1};
    // Component 1 is left out; only components 0 and 2 get quantiles and order statistics.
    const int indices[p] = {1, 0, 1};
    for (int stats_storage : {VSL_SS_MATRIX_STORAGE_ROWS, VSL_SS_MATRIX_STORAGE_COLS}) {
        // The order statistics of every component fill p * n slots; their layout follows
        // stats_storage.
        std::vector<double> quants(p * m, kUnset), stats(p * n, kUnset);
        Task task;
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, indices), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditQuantiles(task.get(), &m, orders, quants.data(), stats.data(), &stats_storage),
                  VSL_STATUS_OK);
        ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_QUANTS | VSL_SS_ORDER_STATS, VSL_SS_METHOD_FAST), VSL_STATUS_OK);
        for (int c : {0, 2}) {
            std::vector<double> sorted = rows[c];
            std::sort(sorted.begin(), sorted.end());
            for (int j = 0; j < n; ++j)
                EXPECT_EQ(stats[stats_storage == VSL_SS_MATRIX_STORAGE_ROWS ? c * n + j : j * p + c], sorted[j]);
            for (int j = 0; j < m; ++j) EXPECT_DOUBLE_EQ(quants[c * m + j], type7(rows[c], orders[j]));
        }
        // The unselected component's quantile row is never written.
        for (int j = 0; j < m; ++j) EXPECT_EQ(quants[1 * m + j], kUnset) << "unselected component";
    }
}

// NaN observations sort after every number (past the 16 values below which the sort only inserts).
TEST(SummaryOrder, NotANumberSortsLast) {
    const int p = 1, n = 40, storage = VSL_SS_MATRIX_STORAGE_ROWS;
    std::vector<double> x(n);
    // Every seventh value starting at j = 3 is NaN (j = 3, 10, 17, 24, 31, 38): 6 NaNs among 40.
    // The other 34 values are integers in [-20, 20].
    for (int j = 0; j < n; ++j) x[j] = j % 7 == 3 ? std::nan("") : (j * 17) % 41 - 20.0;
    std::vector<double> stats(n, kUnset);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    // Only the order-statistics array is given; m, the orders, the quantile array and the storage
    // are null.
    ASSERT_EQ(vsldSSEditQuantiles(task.get(), nullptr, nullptr, nullptr, stats.data(), nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_ORDER_STATS, VSL_SS_METHOD_FAST), VSL_STATUS_OK);
    std::vector<double> numbers;
    for (double v : x)
        if (!std::isnan(v)) numbers.push_back(v);
    std::sort(numbers.begin(), numbers.end());
    // The first 34 slots must be the sorted numbers and the last 6 must be NaN.
    for (int j = 0; j < n; ++j) {
        if (j < static_cast<int>(numbers.size())) {
            EXPECT_EQ(stats[j], numbers[j]) << j;
        } else {
            EXPECT_TRUE(std::isnan(stats[j])) << j;
        }
    }
}

// Two blocks: each Compute gives the order statistic of rank max(1, ceil(q N)) of all N values
// seen so far; editing the parameters starts afresh.
TEST(SummaryOrder, StreamingQuantilesCoverEveryBlockSeen) {
    const Rows rows = small_dataset();
    const int p = 1, storage = VSL_SS_MATRIX_STORAGE_ROWS, m = 4, nparams = 1;
    // n is not const: the task reads it at each Compute, and it is changed to 5 for the second
    // block.
    int n = 7;
    const double orders[m] = {0, 0.25, 0.5, 1}, eps = 0.01;
    std::vector<double> block(rows[0].begin(), rows[0].begin() + 7), quants(m);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, block.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditStreamQuantiles(task.get(), &m, orders, quants.data(), &nparams, &eps), VSL_STATUS_OK);
    auto expect_ranks = [&](std::vector<double> seen) {
        std::sort(seen.begin(), seen.end());
        for (int j = 0; j < m; ++j) {
            // Rank max(1, ceil(q N)). For N = 7: q = 0 gives rank 1, q = 0.25 gives ceil(1.75) =
            // 2, q = 0.5 gives 4 and q = 1 gives 7.
            const size_t rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(orders[j] * seen.size())));
            EXPECT_EQ(quants[j], seen[rank - 1]) << "order " << orders[j] << " of " << seen.size();
        }
    };
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_STREAM_QUANTS, VSL_SS_METHOD_SQUANTS_ZW), VSL_STATUS_OK);
    expect_ranks(block);
    // The second block holds observations 7 to 11; the expected ranks then range over all 12.
    block.assign(rows[0].begin() + 7, rows[0].end());
    n = 5;
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_STREAM_QUANTS, VSL_SS_METHOD_SQUANTS_ZW), VSL_STATUS_OK);
    expect_ranks(rows[0]);
    // Re-editing with the same arguments discards the stream state, so the next Compute sees only
    // the 5 values now in block.
    ASSERT_EQ(vsldSSEditStreamQuantiles(task.get(), &m, orders, quants.data(), &nparams, &eps), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_STREAM_QUANTS, VSL_SS_METHOD_SQUANTS_ZW), VSL_STATUS_OK);
    expect_ranks(block);
}

TEST(SummaryOrder, GroupAndPooledCovariancesMatchPerGroupComputations) {
    const Rows rows = small_dataset();
    const std::vector<double> weights = small_weights();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL,
              packed = VSL_SS_MATRIX_STORAGE_U_PACKED;
    const std::vector<double> x = lay_out(rows, storage);
    // The 12 observations fall into groups 0, 1 and 2, four each. wanted asks for per-group
    // results of groups 1 and 2 only, so group_mean and group_cov hold those two, in group order.
    const int groups[n] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 2, 0, 1}, wanted[3] = {0, 1, 1};
    // pooled_mean gets the mean of all 3 groups. group_cov holds 2 matrices of 6 entries each, an
    // upper-packed 3 x 3.
    std::vector<double> pooled_mean(3 * p), pooled(9), group_mean(2 * p), group_cov(2 * 6);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), weights.data(), nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditPooledCovariance(task.get(), groups, pooled_mean.data(), pooled.data(), wanted,
                                         group_mean.data(), group_cov.data()),
              VSL_STATUS_OK);
    // The storage of both outputs is set through the integer editor: full for the pooled matrix,
    // upper packed for the group matrices.
    ASSERT_EQ(vsliSSEditTask(task.get(), VSL_SS_ED_POOLED_COV_STORAGE, &full), VSL_STATUS_OK);
    ASSERT_EQ(vsliSSEditTask(task.get(), VSL_SS_ED_GROUP_COV_STORAGE, &packed), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_POOLED_COV | VSL_SS_GROUP_COV, VSL_SS_METHOD_FAST), VSL_STATUS_OK);
    // The reference pooled covariance is the sum of each group's cross products divided by the sum
    // over groups of W - W2 / W, where W and W2 are the group's weight sum and squared-weight sum.
    std::vector<std::vector<long double>> sums(p, std::vector<long double>(p, 0));
    long double degrees = 0;
    for (int g = 0; g < 3; ++g) {
        Rows part(p);
        std::vector<double> w;
        for (int j = 0; j < n; ++j)
            if (groups[j] == g) {
                for (int c = 0; c < p; ++c) part[c].push_back(rows[c][j]);
                w.push_back(weights[j]);
            }
        const Reference ref(part, w);
        degrees += ref.w - ref.w2 / ref.w;
        for (int a = 0; a < p; ++a) {
            expect_close(pooled_mean[g * p + a], ref.mean[a], 1e-13, "group mean");
            if (g > 0) expect_close(group_mean[(g - 1) * p + a], ref.mean[a], 1e-13, "requested group's mean");
            for (int b = 0; b < p; ++b) sums[a][b] += ref.cross[a][b];
        }
        if (g > 0) {  // upper triangle, row by row: (0,0) (0,1) (0,2) (1,1) (1,2) (2,2)
            // Only slots 1, 4 and 5 of each packed matrix are sampled: (0,1), (1,2) and (2,2).
            const double *u = group_cov.data() + (g - 1) * 6;
            expect_close(u[1], ref.cov(0, 1), 1e-13, "group cov");
            expect_close(u[4], ref.cov(1, 2), 1e-13, "group cov");
            expect_close(u[5], ref.cov(2, 2), 1e-13, "group cov");
        }
    }
    for (int a = 0; a < p; ++a)
        for (int b = 0; b < p; ++b) expect_close(pooled[a * p + b], sums[a][b] / degrees, 1e-13, "pooled cov");
}

// With one controlling component z: P = C_YY - C_Yz C_zY / C_zz, from the covariance computed in
// the same call and from one given in the covariance array (packed).
TEST(SummaryOrder, PartialCovarianceMatchesItsClosedForm) {
    const Rows rows = small_dataset();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL;
    const std::vector<double> x = lay_out(rows, storage);
    // An index of -1 marks the controlling component; components marked 1 get the partial
    // estimates, here a 2 x 2 result.
    const int idx[p] = {1, -1, 1};  // partial of components 0 and 2 given component 1
    const Reference ref(rows, std::vector<double>(n, 1.0));
    const int y[2] = {0, 2};
    // The closed form with a single controlling component 1: C(a, b) - C(a, 1) C(1, b) / C(1, 1).
    auto partial = [&](int a, int b) {
        return ref.cov(y[a], y[b]) - ref.cov(y[a], 1) * ref.cov(1, y[b]) / ref.cov(1, 1);
    };
    std::vector<double> cov(9), pcov(4, kUnset), pcor(4, kUnset);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    // cov is both the output of VSL_SS_COV and the input of the partial estimates, so the partial
    // computation must use the covariance written earlier in the same call.
    ASSERT_EQ(vsldSSEditPartialCovCor(task.get(), idx, cov.data(), &full, nullptr, nullptr, pcov.data(), &full,
                                      pcor.data(), &full),
              VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_COV | VSL_SS_PARTIAL_COV | VSL_SS_PARTIAL_COR, VSL_SS_METHOD_FAST),
              VSL_STATUS_OK);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            expect_close(pcov[a * 2 + b], partial(a, b), 1e-12, "partial cov");
            expect_close(pcor[a * 2 + b], partial(a, b) / std::sqrt(partial(a, a) * partial(b, b)), 1e-12,
                         "partial cor");
        }
    // The covariance as input, lower packed.
    const int lower = VSL_SS_MATRIX_STORAGE_L_PACKED;
    // Lower packed from the full 3 x 3: (0,0) (1,0) (1,1) (2,0) (2,1) (2,2) are full slots 0, 3,
    // 4, 6, 7, 8.
    std::vector<double> packed = {cov[0], cov[3], cov[4], cov[6], cov[7], cov[8]}, pcov2(4);
    ASSERT_EQ(vsldSSEditPartialCovCor(task.get(), idx, packed.data(), &lower, nullptr, nullptr, pcov2.data(), &full,
                                      nullptr, nullptr),
              VSL_STATUS_OK);
    // Only the partial covariance is requested, so the given packed matrix is read as input.
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_PARTIAL_COV, VSL_SS_METHOD_FAST), VSL_STATUS_OK);
    for (int e = 0; e < 4; ++e) EXPECT_NEAR(pcov2[e], pcov[e], 1e-12);
}

// R has the eigenvector (1, -1, 1) / sqrt(3) of eigenvalue -0.8 and the double eigenvalue 1.9:
// B = R + 0.8 v v^T has 19/15 on the diagonal and +-19/30 off it, so the nearest correlation is
// 1 and +-1/2. A positive semidefinite one comes back unchanged.
TEST(SummaryOrder, CorrelationParameterizationClipsNegativeEigenvalues) {
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL,
              packed = VSL_SS_MATRIX_STORAGE_U_PACKED;
    const std::vector<double> x = lay_out(small_dataset(), storage);
    // Off-diagonals of plus or minus 0.9 make the matrix indefinite, with the eigenvalue -0.8 from
    // the comment above.
    const double indefinite[9] = {1, 0.9, -0.9, 0.9, 1, 0.9, -0.9, 0.9, 1};
    const double expected[9] = {1, 0.5, -0.5, 0.5, 1, 0.5, -0.5, 0.5, 1};
    const double definite[6] = {1, 0.3, -0.2, 1, 0.4, 1};  // upper packed
    std::vector<double> out(9, kUnset);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditCorParameterization(task.get(), indefinite, &full, out.data(), &full), VSL_STATUS_OK);
    // The fast method is refused for this estimate; the SD method is required.
    EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_PARAMTR_COR, VSL_SS_METHOD_FAST), VSL_SS_ERROR_METHOD_NOT_SUPPORTED);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_PARAMTR_COR, VSL_SS_METHOD_SD), VSL_STATUS_OK);
    for (int e = 0; e < 9; ++e) EXPECT_NEAR(out[e], expected[e], 1e-13) << e;
    // Input and output both use upper-packed storage, so the six returned values can be compared
    // slot by slot.
    ASSERT_EQ(vsldSSEditCorParameterization(task.get(), definite, &packed, out.data(), &packed), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_PARAMTR_COR, VSL_SS_METHOD_SD), VSL_STATUS_OK);
    for (int e = 0; e < 6; ++e) EXPECT_NEAR(out[e], definite[e], 1e-13) << e;
}

// 60 correlated Gaussian pairs (MT19937, fixed seed) and 4 gross outliers, two of them only
// against the correlation (within 4 standard deviations of each coordinate): BACON marks exactly
// the outliers with weight 0, from either start.
TEST(SummaryOrder, BaconMarksTheGrossOutliers) {
    const int p = 2, n = 64, storage = VSL_SS_MATRIX_STORAGE_ROWS, nparams = 3;
    std::vector<double> z(2 * 60);
    VSLStreamStatePtr stream = nullptr;
    // A fixed seed makes the 60 pairs, and so the expected weights, the same on every run.
    ASSERT_EQ(vslNewStream(&stream, VSL_BRNG_MT19937, 2024), VSL_STATUS_OK);
    ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, 120, z.data(), 0, 1), VSL_STATUS_OK);
    ASSERT_EQ(vslDeleteStream(&stream), VSL_STATUS_OK);
    Rows rows(p, std::vector<double>(n));
    // The second coordinate is 0.9 z1 + 0.43 z2, with variance 0.81 + 0.1849 = 0.9949, close to 1,
    // and correlation with the first of about 0.9.
    for (int j = 0; j < 60; ++j) rows[0][j] = z[2 * j], rows[1][j] = 0.9 * z[2 * j] + 0.43 * z[2 * j + 1];
    // The first two points lie against the positive correlation; the last two are far from
    // everything.
    const double outliers[4][2] = {{3, -3}, {-3.5, 3.5}, {12, 12}, {-20, 5}};
    for (int j = 0; j < 4; ++j) rows[0][60 + j] = outliers[j][0], rows[1][60 + j] = outliers[j][1];
    const std::vector<double> x = lay_out(rows, storage);
    // Both starting rules must reach the same subset.
    for (double start : {VSL_SS_METHOD_BACON_MAHALANOBIS_INIT, VSL_SS_METHOD_BACON_MEDIAN_INIT}) {
        // The first parameter picks the start and the second is alpha. The call with 1.5 in that
        // slot is refused below.
        const double params[3] = {start, 0.05, 0.005};
        std::vector<double> w(n, kUnset);
        Task task;
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditOutliersDetection(task.get(), &nparams, params, w.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_STATUS_OK);
        // Observations 0 to 59 keep weight 1 and the four outliers get 0.
        for (int j = 0; j < n; ++j) EXPECT_EQ(w[j], j < 60 ? 1.0 : 0.0) << "observation " << j << " start " << start;
        // The final subset is a fixed point: the weights are [d < c_npr sqrt(chi2(2, alpha / n))] for the
        // Mahalanobis distances d from the subset's own mean and covariance, the chi-square point of two
        // degrees of freedom being -2 ln(alpha / n); alpha = 0.9 also cuts off tail points of the 60.
        for (double alpha : {0.05, 0.9}) {
            const double fit[3] = {start, alpha, 0};
            ASSERT_EQ(vsldSSEditOutliersDetection(task.get(), &nparams, fit, w.data()), VSL_STATUS_OK);
            ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_STATUS_OK);
            long double r = 0, m0 = 0, m1 = 0, s00 = 0, s01 = 0, s11 = 0;
            for (int j = 0; j < n; ++j)
                if (w[j] == 1) r += 1, m0 += rows[0][j], m1 += rows[1][j];
            m0 /= r, m1 /= r;
            for (int j = 0; j < n; ++j)
                if (w[j] == 1) {
                    const long double a = rows[0][j] - m0, b = rows[1][j] - m1;
                    s00 += a * a, s01 += a * b, s11 += b * b;
                }
            s00 /= r - 1, s01 /= r - 1, s11 /= r - 1;
            // h = floor((n + p + 1) / 2) with p = 2 written as 2: floor(67 / 2) = 33.
            const long double det = s00 * s11 - s01 * s01, h = std::floor((n + 2 + 1) / 2.0);
            // c_npr = 1 + 3/62 + 1/29 + max(0, (33 - r) / (33 + r)). For a subset of r = 60 the
            // last term is 0.
            const long double cnpr = 1 + 3.0L / (n - 2) + 1 / (n - h - 2) + std::fmax(0.0L, (h - r) / (h + r));
            // For alpha = 0.05 the chi-square point is 2 ln(1280), about 14.31, and its root is
            // about 3.78, before the c_npr factor.
            const long double limit = cnpr * std::sqrt(-2 * std::log(alpha / n));
            int cut_off = 0;
            for (int j = 0; j < n; ++j) {
                const long double a = rows[0][j] - m0, b = rows[1][j] - m1;
                // The Mahalanobis distance through the explicit inverse of the 2 x 2 covariance:
                // [s11 a^2 - 2 s01 a b + s00 b^2] / det.
                const long double d = std::sqrt((s11 * a * a - 2 * s01 * a * b + s00 * b * b) / det);
                // Points within 1e-9 of the limit are skipped, since rounding could put them on
                // either side.
                if (std::fabs(d - limit) > 1e-9) {
                    EXPECT_EQ(w[j], d < limit ? 1.0 : 0.0) << "observation " << j;
                }
                cut_off += j < 60 && w[j] == 0;
            }
            if (alpha == 0.9) {
                EXPECT_GT(cut_off, 0) << "alpha 0.9 cuts off some of the Gaussian pairs";
            }
        }
        // Alpha 1.5 is out of range. A parameter count of 2 is refused as well. w is reset first,
        // so it can be checked as untouched by both refusals.
        const double bad_alpha[3] = {start, 1.5, 0};
        const int two = 2;
        std::fill(w.begin(), w.end(), kUnset);
        ASSERT_EQ(vsldSSEditOutliersDetection(task.get(), &nparams, bad_alpha, w.data()), VSL_STATUS_OK);
        EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON), VSL_SS_ERROR_BAD_OUTLIERS_PARAMS);
        ASSERT_EQ(vsldSSEditOutliersDetection(task.get(), &two, params, w.data()), VSL_STATUS_OK);
        EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_OUTLIERS, VSL_SS_METHOD_BACON),
                  VSL_SS_ERROR_BAD_OUTLIERS_PARAMS_N_ADDR);
        EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](double v) { return v == kUnset; }));
    }
}

// 200 correlated Gaussian pairs (MT19937, fixed seed; true means 0, variances 1 and 1, covariance
// 0.9): the translated biweight estimate is close to the sample estimates (it is consistent at the
// normal; bounds of about 3 standard errors); with 20 more pairs at (6, -6) (9%) its mean and
// correlation stay there, while the sample mean moves by 0.5 and the sample correlation falls
// below 0.
TEST(SummaryOrder, TranslatedBiweightResistsContamination) {
    const int p = 2, storage = VSL_SS_MATRIX_STORAGE_COLS, nparams = 4, full = VSL_SS_MATRIX_STORAGE_FULL;
    std::vector<double> z(2 * 200);
    VSLStreamStatePtr stream = nullptr;
    ASSERT_EQ(vslNewStream(&stream, VSL_BRNG_MT19937, 77), VSL_STATUS_OK);
    ASSERT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, stream, 400, z.data(), 0, 1), VSL_STATUS_OK);
    ASSERT_EQ(vslDeleteStream(&stream), VSL_STATUS_OK);
    Rows rows(p);
    for (int j = 0; j < 200; ++j)
        rows[0].push_back(z[2 * j]), rows[1].push_back(0.9 * z[2 * j] + std::sqrt(0.19) * z[2 * j + 1]);
    // A first parameter of 0.25 is accepted, while 0.7 in the same slot is refused at the end of
    // the test.
    const double params[4] = {0.25, 0.001, 1e-7, 200};
    for (int contaminated : {0, 20}) {
        SCOPED_TRACE(contaminated);
        Rows data = rows;
        // 20 extra pairs at (6, -6) make 220 observations, pulling the sample mean and correlation
        // away from the truth.
        for (int j = 0; j < contaminated; ++j) data[0].push_back(6), data[1].push_back(-6);
        const int n = static_cast<int>(data[0].size());
        const std::vector<double> x = lay_out(data, storage);
        std::vector<double> mean(p, kUnset), cov(4, kUnset);
        Task task;
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditRobustCovariance(task.get(), &full, &nparams, params, mean.data(), cov.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS), VSL_STATUS_OK);
        const Reference sample(data, std::vector<double>(n, 1.0));
        if (contaminated) {
            EXPECT_GT(std::fabs(static_cast<double>(sample.mean[0])), 0.4);
            EXPECT_LT(static_cast<double>(sample.cor(0, 1)), 0.0);
            EXPECT_GT(static_cast<double>(sample.cov(0, 0)), 3.0);
        }
        for (int c = 0; c < p; ++c) EXPECT_NEAR(mean[c], 0.0, 0.25) << c;
        // The rejected pairs still enter the scale equation at rho's maximum, which inflates the
        // scale (the S-estimators' bias) but not the shape: a wider band for the variances then,
        // still far below the sample's (above 3).
        const double spread = contaminated ? 0.8 : 0.35;
        // The band is centred at 1 + spread - 0.35, so its lower end stays at 0.65 in both cases:
        // [0.65, 1.35] clean and [0.65, 2.25] contaminated.
        EXPECT_NEAR(cov[0], 1.0 + spread - 0.35, spread);
        EXPECT_NEAR(cov[3], 1.0 + spread - 0.35, spread);
        // Full storage holds both off-diagonal entries, and they must be identical.
        EXPECT_EQ(cov[1], cov[2]);
        // Correlation from the robust matrix, about 0.9 even when the sample correlation has
        // turned negative.
        EXPECT_NEAR(cov[1] / std::sqrt(cov[0] * cov[3]), 0.9, 0.05);
    }
    // Parameters out of range: refused, nothing written.
    const int n = 200;
    const std::vector<double> x = lay_out(rows, storage);
    std::vector<double> mean(p, kUnset), cov(4, kUnset);
    const double bad[4] = {0.7, 0.001, 1e-7, 200};
    const int three = 3;
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditRobustCovariance(task.get(), &full, &nparams, bad, mean.data(), cov.data()), VSL_STATUS_OK);
    EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS), VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS);
    ASSERT_EQ(vsldSSEditRobustCovariance(task.get(), &full, &three, params, mean.data(), cov.data()), VSL_STATUS_OK);
    EXPECT_EQ(vsldSSCompute(task.get(), VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS),
              VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS_N_ADDR);
    EXPECT_EQ(mean, std::vector<double>(p, kUnset));
    EXPECT_EQ(cov, std::vector<double>(4, kUnset));
}

// Each bad task or argument gets its status and leaves the result arrays as they were.
struct ErrorCase {
    const char *what;
    int expected;
    std::function<int()> call;
};

TEST(SummaryErrors, BadTasksGetTheirStatusAndWriteNothing) {
    const Rows rows = small_dataset();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS;
    // bad_storage is registered as the covariance storage just below, so any Compute asking for
    // VSL_SS_COV fails on it until storage is reset to full at the end.
    const int zero = 0, minus = -1, bad_storage = 0x7777;
    const std::vector<double> x = lay_out(rows, storage);
    // negative differs from the small weights only at slot 4, which is set to -0.5.
    std::vector<double> negative = small_weights(), zeros(n, 0.0), mean(p, kUnset), cov(9, kUnset),
                        quants(p * 2, kUnset), accumulated = {0, 0};
    negative[4] = -0.5;
    const double orders[2] = {0.5, 1.5};
    const int two = 2;
    // Every failing creation or delete must leave this handle null, which is checked after each
    // case.
    VSLSSTaskPtr unused = nullptr;
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditCovCor(task.get(), mean.data(), cov.data(), &bad_storage, nullptr, nullptr), VSL_STATUS_OK);
    // The cases capture the raw handle; they run in order and some leave edits on the task that
    // later cases rely on or undo.
    VSLSSTaskPtr t = task.get();
    const ErrorCase cases[] = {
        {"null task address", VSL_SS_ERROR_NULL_TASK_DESCRIPTOR,
         [&] { return vsldSSNewTask(nullptr, &p, &n, &storage, x.data(), nullptr, nullptr); }},
        {"p null", VSL_SS_ERROR_BAD_DIMEN,
         [&] { return vsldSSNewTask(&unused, nullptr, &n, &storage, x.data(), nullptr, nullptr); }},
        {"p zero", VSL_SS_ERROR_BAD_DIMEN,
         [&] { return vsldSSNewTask(&unused, &zero, &n, &storage, x.data(), nullptr, nullptr); }},
        {"n negative", VSL_SS_ERROR_BAD_OBSERV_N,
         [&] { return vsldSSNewTask(&unused, &p, &minus, &storage, x.data(), nullptr, nullptr); }},
        {"bad observation storage", VSL_SS_ERROR_STORAGE_NOT_SUPPORTED,
         [&] { return vsldSSNewTask(&unused, &p, &n, &bad_storage, x.data(), nullptr, nullptr); }},
        {"null observations", VSL_SS_ERROR_BAD_OBSERV_ADDR,
         [&] { return vslsSSNewTask(&unused, &p, &n, &storage, nullptr, nullptr, nullptr); }},
        {"compute on no task", VSL_SS_ERROR_NULL_TASK_DESCRIPTOR,
         [&] { return vsldSSCompute(nullptr, VSL_SS_MEAN, VSL_SS_METHOD_FAST); }},
        {"unknown estimate bit", VSL_SS_ERROR_BAD_ESTIMATES,
         [&] { return vsldSSCompute(t, VSL_SS_MEAN | (1ULL << 50), VSL_SS_METHOD_FAST); }},
        {"unknown method", VSL_SS_ERROR_METHOD_NOT_SUPPORTED, [&] { return vsldSSCompute(t, VSL_SS_MEAN, 0x4000); }},
        {"quantiles by one pass", VSL_SS_ERROR_METHOD_NOT_SUPPORTED,
         [&] { return vsldSSCompute(t, VSL_SS_QUANTS, VSL_SS_METHOD_1PASS); }},
        {"bad matrix storage", VSL_SS_ERROR_STORAGE_NOT_SUPPORTED,
         [&] { return vsldSSCompute(t, VSL_SS_MEAN | VSL_SS_COV, VSL_SS_METHOD_FAST); }},
        {"no max array", VSL_SS_ERROR_BAD_MAX_ADDR,
         [&] { return vsldSSCompute(t, VSL_SS_MEAN | VSL_SS_MAX, VSL_SS_METHOD_FAST); }},
        {"negative weight", VSL_SS_ERROR_BAD_WEIGHTS,
         [&] {
             // The negative weights stay registered after this case; the next case replaces them
             // with zeros.
             vsldSSEditTask(t, VSL_SS_ED_WEIGHTS, negative.data());
             return vsldSSCompute(t, VSL_SS_MEAN, VSL_SS_METHOD_FAST);
         }},
        {"weights summing to zero", VSL_SS_ERROR_BAD_WEIGHTS,
         [&] {
             vsldSSEditTask(t, VSL_SS_ED_WEIGHTS, zeros.data());
             // Zero weights are refused under the one-pass method as well.
             return vsldSSCompute(t, VSL_SS_MEAN, VSL_SS_METHOD_1PASS);
         }},
        {"observations removed", VSL_SS_ERROR_BAD_OBSERV_ADDR,
         [&] {
             // Weights are cleared first, so the zero weights left by the previous case cannot be
             // the reason for the failure. The observations are restored after the call.
             vsldSSEditTask(t, VSL_SS_ED_WEIGHTS, nullptr);
             vsldSSEditTask(t, VSL_SS_ED_OBSERV, nullptr);
             const int s = vsldSSCompute(t, VSL_SS_MEAN, VSL_SS_METHOD_FAST);
             vsldSSEditTask(t, VSL_SS_ED_OBSERV, x.data());
             return s;
         }},
        {"count edited to zero", VSL_SS_ERROR_BAD_OBSERV_N,
         [&] {
             // The count is restored to 12 after the call, since later cases and the final check
             // need it.
             vsliSSEditTask(t, VSL_SS_ED_OBSERV_N, &zero);
             const int s = vsldSSCompute(t, VSL_SS_MEAN, VSL_SS_METHOD_FAST);
             vsliSSEditTask(t, VSL_SS_ED_OBSERV_N, &n);
             return s;
         }},
        {"quantile order above 1", VSL_SS_ERROR_BAD_QUANT_ORDER,
         [&] {
             // The second order, 1.5, is above 1. The quantile array stays registered, but no
             // later Compute requests quantiles.
             vsldSSEditQuantiles(t, &two, orders, quants.data(), nullptr, nullptr);
             return vsldSSCompute(t, VSL_SS_MEAN | VSL_SS_QUANTS, VSL_SS_METHOD_FAST);
         }},
        {"accumulated weights of another task", VSL_SS_ERROR_BAD_ACCUM_WEIGHT_ADDR,
         [&] {
             // Nonzero totals this task did not accumulate are refused. The refused call must
             // leave them as they were, and the edit back to nullptr detaches them.
             accumulated = {3, 3};
             vsldSSEditTask(t, VSL_SS_ED_ACCUM_WEIGHT, accumulated.data());
             const int s = vsldSSCompute(t, VSL_SS_MEAN, VSL_SS_METHOD_FAST);
             vsldSSEditTask(t, VSL_SS_ED_ACCUM_WEIGHT, nullptr);
             EXPECT_EQ(accumulated, (std::vector<double>{3, 3}));
             return s;
         }},
        {"missing values without their parameters", VSL_SS_ERROR_BAD_MI_PARAMS_N_ADDR,
         [&] { return vsldSSCompute(t, VSL_SS_MISSING_VALS, VSL_SS_METHOD_MI); }},
        {"robust covariance with the mean", VSL_SS_ERROR_METHOD_NOT_SUPPORTED,
         [&] { return vsldSSCompute(t, VSL_SS_MEAN | VSL_SS_ROBUST_COV, VSL_SS_METHOD_TBS); }},
        {"integer parameter through the real editor", VSL_SS_ERROR_BAD_PARAMETER,
         [&] { return vsldSSEditTask(t, VSL_SS_ED_OBSERV_N, x.data()); }},
        {"unknown parameter", VSL_SS_ERROR_BAD_PARAMETER, [&] { return vsliSSEditTask(t, 999, &n); }},
        {"delete no task", VSL_SS_ERROR_NULL_TASK_DESCRIPTOR, [&] { return vslSSDeleteTask(&unused); }},
    };
    for (const ErrorCase &c : cases) {
        // After each case the handle must still be null and the mean, cov and quantile arrays must
        // still hold only the sentinel.
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(unused, nullptr) << c.what;
        EXPECT_TRUE(std::all_of(mean.begin(), mean.end(), [](double v) { return v == kUnset; })) << c.what;
        EXPECT_TRUE(std::all_of(cov.begin(), cov.end(), [](double v) { return v == kUnset; })) << c.what;
        EXPECT_TRUE(std::all_of(quants.begin(), quants.end(), [](double v) { return v == kUnset; })) << c.what;
    }
    // The task still works.
    const int full = VSL_SS_MATRIX_STORAGE_FULL;
    // With the storage reset to full, the same task computes again, showing that none of the
    // refusals broke it.
    ASSERT_EQ(vsldSSEditCovCor(t, mean.data(), cov.data(), &full, nullptr, nullptr), VSL_STATUS_OK);
    EXPECT_EQ(vsldSSCompute(t, VSL_SS_MEAN | VSL_SS_COV, VSL_SS_METHOD_FAST), VSL_STATUS_OK);
    EXPECT_NE(mean[0], kUnset);
}

}  // namespace
