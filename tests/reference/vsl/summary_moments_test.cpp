// Summary statistics, moment-like estimates: every estimate of a small weighted dataset against a
// direct long-double computation, in both observation storages, with component selection, all
// matrix storages, both methods; a large mean; blocks against one shot; the float task; the
// Fortran forms.
#include <algorithm>
#include <cstdint>

#include "summary_support.h"

using namespace ss_test;

extern "C" {
// Declared here with C linkage so the test calls the underscore-suffixed symbols directly; every
// scalar, the task handle included, is passed by address.
int vsldssnewtask_(VSLSSTaskPtr *task, const int *p, const int *n, const int *xstorage, const double *x,
                   const double *w, const int *indices);
int VSLDSSEDITTASK_(VSLSSTaskPtr *task, const int *parameter, const double *address);
int vsldsseditmoments_(VSLSSTaskPtr *task, double *mean, double *r2m, double *r3m, double *r4m, double *c2m,
                       double *c3m, double *c4m);
int VSLDSSCOMPUTE_(VSLSSTaskPtr *task, const unsigned long long *estimates, const int *method);
int vslssdeletetask_(VSLSSTaskPtr *task);
}

namespace {

// Every output array is prefilled with this value, so a slot still equal to it after Compute was
// not written by the library.
constexpr double kUnset = -777.0;

// One configuration of the first test: observation storage, whether the small weights or all-ones
// weights are used, whether component 1 is left out, the Compute method, and the storage shared by
// the cov, cor and cross-product outputs.
struct Layout {
    int storage;
    bool weighted;
    bool skip_middle;  // component 1 not selected
    int method;
    int matrix_storage;
};

// Position of (i, j) of a k x k symmetric matrix in a storage, as the header describes it.
size_t position(int k, int storage, int i, int j) {
    // Full storage is row-major: (1, 2) of a 3 x 3 matrix is at 1 * 3 + 2 = 5.
    if (storage == VSL_SS_MATRIX_STORAGE_FULL) return static_cast<size_t>(i * k + j);
    // The packed forms store one triangle only, so (i, j) and (j, i) map to the same slot through
    // hi and lo.
    const int hi = std::max(i, j), lo = std::min(i, j);
    // Lower packed stores row hi's entries 0..hi after the hi(hi+1)/2 entries of earlier rows: (2,
    // 1) of a 3 x 3 is at 3 + 1 = 4.
    if (storage == VSL_SS_MATRIX_STORAGE_L_PACKED) return static_cast<size_t>(hi * (hi + 1) / 2 + lo);
    // Upper packed: row r holds k - r entries, so skip lo whole rows, then move hi - lo along. For
    // k = 3 and (1, 2): 3 + 1 = 4, matching the order (0,0) (0,1) (0,2) (1,1) (1,2) (2,2).
    size_t at = 0;
    for (int r = 0; r < lo; ++r) at += static_cast<size_t>(k - r);
    return at + static_cast<size_t>(hi - lo);
}

// Five layouts cover both observation storages, weighted and unweighted data, component selection,
// both methods and all three matrix storages; each builds a fresh task and checks all 22
// estimates.
TEST(SummaryMoments, EveryEstimateMatchesTheDirectComputation) {
    const Rows rows = small_dataset();
    const int p = 3, n = 12;
    const Layout layouts[] = {
        {VSL_SS_MATRIX_STORAGE_ROWS, false, false, VSL_SS_METHOD_FAST, VSL_SS_MATRIX_STORAGE_FULL},
        {VSL_SS_MATRIX_STORAGE_COLS, true, false, VSL_SS_METHOD_FAST, VSL_SS_MATRIX_STORAGE_L_PACKED},
        {VSL_SS_MATRIX_STORAGE_ROWS, true, true, VSL_SS_METHOD_1PASS, VSL_SS_MATRIX_STORAGE_U_PACKED},
        {VSL_SS_MATRIX_STORAGE_COLS, true, true, VSL_SS_METHOD_FAST, VSL_SS_MATRIX_STORAGE_FULL},
        {VSL_SS_MATRIX_STORAGE_COLS, false, false, VSL_SS_METHOD_1PASS, VSL_SS_MATRIX_STORAGE_L_PACKED},
    };
    for (const Layout &l : layouts) {
        SCOPED_TRACE(testing::Message() << "storage " << l.storage << " weighted " << l.weighted << " skip "
                                        << l.skip_middle << " method " << l.method << " matrix " << l.matrix_storage);
        // Unweighted layouts pass nullptr to the task, while the reference still needs explicit
        // weights, so all-ones weights stand in for the reference.
        const std::vector<double> weights = l.weighted ? small_weights() : std::vector<double>(n, 1.0);
        const Reference ref(rows, weights);
        const std::vector<double> x = lay_out(rows, l.storage);
        // An index of 0 leaves component 1 out. selected lists the component numbers that do get
        // results, and k, its size, is the dimension of the matrices written.
        const int indices[p] = {1, l.skip_middle ? 0 : 1, 1};
        std::vector<size_t> selected = {0, 1, 2};
        if (l.skip_middle) selected = {0, 2};
        const int k = static_cast<int>(selected.size());

        Task task;
        ASSERT_EQ(
            vsldSSNewTask(task.out(), &p, &n, &l.storage, x.data(), l.weighted ? weights.data() : nullptr, indices),
            VSL_STATUS_OK);
        // The matrices have 9 slots, enough for a full 3 x 3, so a packed or 2 x 2 result leaves a
        // tail that can be checked as untouched.
        std::vector<double> mean(p, kUnset), r2m(p, kUnset), r3m(p, kUnset), r4m(p, kUnset), c2m(p, kUnset),
            c3m(p, kUnset), c4m(p, kUnset), skew(p, kUnset), kurt(p, kUnset), var(p, kUnset), mn(p, kUnset),
            mx(p, kUnset), sum(p, kUnset), r2s(p, kUnset), r3s(p, kUnset), r4s(p, kUnset), c2s(p, kUnset),
            c3s(p, kUnset), c4s(p, kUnset), cov(9, kUnset), cor(9, kUnset), cp(9, kUnset);
        // The same mean array is registered with the moments, covariance and cross-product
        // editors, and sum with both the sums and cross-product editors. One array serves every
        // estimate that needs it.
        ASSERT_EQ(vsldSSEditMoments(task.get(), mean.data(), r2m.data(), r3m.data(), r4m.data(), c2m.data(), c3m.data(),
                                    c4m.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditSums(task.get(), sum.data(), r2s.data(), r3s.data(), r4s.data(), c2s.data(), c3s.data(),
                                 c4s.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(
            vsldSSEditCovCor(task.get(), mean.data(), cov.data(), &l.matrix_storage, cor.data(), &l.matrix_storage),
            VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditCP(task.get(), mean.data(), sum.data(), cp.data(), &l.matrix_storage), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_SKEWNESS, skew.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_KURTOSIS, kurt.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_VARIATION, var.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MIN, mn.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MAX, mx.data()), VSL_STATUS_OK);
        const unsigned long long all = VSL_SS_MEAN | VSL_SS_2R_MOM | VSL_SS_3R_MOM | VSL_SS_4R_MOM | VSL_SS_2C_MOM |
                                       VSL_SS_3C_MOM | VSL_SS_4C_MOM | VSL_SS_SKEWNESS | VSL_SS_KURTOSIS |
                                       VSL_SS_VARIATION | VSL_SS_MIN | VSL_SS_MAX | VSL_SS_SUM | VSL_SS_2R_SUM |
                                       VSL_SS_3R_SUM | VSL_SS_4R_SUM | VSL_SS_2C_SUM | VSL_SS_3C_SUM | VSL_SS_4C_SUM |
                                       VSL_SS_COV | VSL_SS_COR | VSL_SS_CP;
        // All the estimates come from one Compute call, so the test also covers the library
        // scheduling dependent estimates (means before central moments, variances before
        // correlations) inside a single call.
        ASSERT_EQ(vsldSSCompute(task.get(), all, l.method), VSL_STATUS_OK);

        const double rel = 1e-12;
        for (size_t c = 0; c < p; ++c) {
            if (std::find(selected.begin(), selected.end(), c) == selected.end()) {
                // An unselected component keeps the sentinel in its slot; only mean and max are
                // sampled.
                EXPECT_EQ(mean[c], kUnset) << "an unselected component is not written";
                EXPECT_EQ(mx[c], kUnset);
                continue;
            }
            // m2 divides by the total weight w, unlike ref.variance, which the 2c check below
            // treats as the unbiased variance. Skewness is m3 / m2^1.5 and kurtosis is m4 / m2^2 -
            // 3, both built on m2.
            const long double w = ref.w, m2 = ref.s2[c] / w;
            expect_close(mean[c], ref.mean[c], rel, "mean");
            expect_close(r2m[c], ref.r2[c] / w, rel, "2r");
            expect_close(r3m[c], ref.r3[c] / w, rel, "3r");
            expect_close(r4m[c], ref.r4[c] / w, rel, "4r");
            expect_close(c2m[c], ref.variance(c), rel, "2c (unbiased variance)");
            expect_close(c3m[c], ref.s3[c] / w, rel, "3c");
            expect_close(c4m[c], ref.s4[c] / w, rel, "4c");
            expect_close(skew[c], ref.s3[c] / w / std::pow(m2, 1.5L), rel, "skewness");
            expect_close(kurt[c], ref.s4[c] / w / (m2 * m2) - 3, rel, "kurtosis");
            expect_close(var[c], std::sqrt(ref.variance(c)) / ref.mean[c], rel, "variation");
            // Min and max are values picked from the input, so they are compared exactly.
            EXPECT_EQ(mn[c], static_cast<double>(ref.min[c]));
            EXPECT_EQ(mx[c], static_cast<double>(ref.max[c]));
            expect_close(sum[c], ref.r1[c], rel, "sum");
            expect_close(r2s[c], ref.r2[c], rel, "2r sum");
            expect_close(r3s[c], ref.r3[c], rel, "3r sum");
            expect_close(r4s[c], ref.r4[c], rel, "4r sum");
            expect_close(c2s[c], ref.s2[c], rel, "2c sum");
            expect_close(c3s[c], ref.s3[c], rel, "3c sum");
            expect_close(c4s[c], ref.s4[c], rel, "4c sum");
        }
        // The number of stored entries: k^2 for full, k(k+1)/2 for packed. With k = 2 packed that
        // is 3, so slots 3..8 must stay at the sentinel; with k = 3 full all 9 are used.
        const size_t values = l.matrix_storage == VSL_SS_MATRIX_STORAGE_FULL ? k * k : k * (k + 1) / 2;
        // Both (a, b) and (b, a) are visited, so in packed storage each off-diagonal slot is
        // checked against the reference twice.
        for (int a = 0; a < k; ++a)
            for (int b = 0; b < k; ++b) {
                const size_t at = position(k, l.matrix_storage, a, b);
                expect_close(cov[at], ref.cov(selected[a], selected[b]), rel, "cov");
                expect_close(cor[at], ref.cor(selected[a], selected[b]), rel, "cor");
                expect_close(cp[at], ref.cross[selected[a]][selected[b]], rel, "cross-product");
            }
        // Only cov is checked past the stored entries; cor and cp share its storage and size.
        for (size_t e = values; e < 9; ++e) EXPECT_EQ(cov[e], kUnset) << "past the matrix's storage";
    }
}

// Observations around 1e9 with a spread of about 1: a naive one-pass sum of squares would lose
// every digit of the variance (1e18 against 1); both methods keep at least 9.
TEST(SummaryMoments, LargeMeanKeepsTheVarianceDigits) {
    // Component 0 is 1e9 plus a value in [0, 2]. Component 1 is about -3e8 plus a value in [0,
    // 2.4] plus rows[0] * 1e-9 (about 1), which ties it weakly to component 0.
    const int p = 2, n = 200, storage = VSL_SS_MATRIX_STORAGE_COLS;
    Rows rows(p, std::vector<double>(n));
    for (int j = 0; j < n; ++j) {
        rows[0][j] = 1e9 + ((j * 37) % 101) / 50.0;
        rows[1][j] = -3e8 + ((j * 53) % 97) / 40.0 + rows[0][j] * 1e-9;
    }
    const std::vector<double> weights(n, 1.0);
    const Reference ref(rows, weights);
    const std::vector<double> x = lay_out(rows, storage);
    for (int method : {VSL_SS_METHOD_FAST, VSL_SS_METHOD_1PASS}) {
        Task task;
        // No weights and no indices: all components, each observation weighted 1.
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
        std::vector<double> mean(p), c2m(p), c3m(p), c4m(p), cov(4), cor(4);
        const int full = VSL_SS_MATRIX_STORAGE_FULL;
        ASSERT_EQ(
            vsldSSEditMoments(task.get(), mean.data(), nullptr, nullptr, nullptr, c2m.data(), c3m.data(), c4m.data()),
            VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditCovCor(task.get(), mean.data(), cov.data(), &full, cor.data(), &full), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSCompute(task.get(),
                                VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_3C_MOM | VSL_SS_4C_MOM | VSL_SS_COV | VSL_SS_COR,
                                method),
                  VSL_STATUS_OK);
        for (int c = 0; c < p; ++c) {
            // An absolute 1e-6 on a mean near 1e9 is a relative bound of about 1e-15.
            EXPECT_NEAR(mean[c], static_cast<double>(ref.mean[c]), 1e-6);
            // The variance and the fourth moment are compared as ratios. The third moment is
            // compared absolutely, since a ratio would be unstable if its reference is close to
            // zero.
            EXPECT_NEAR(c2m[c] / static_cast<double>(ref.variance(c)), 1.0, 1e-9) << method;
            EXPECT_NEAR(c3m[c], static_cast<double>(ref.s3[c] / ref.w), 1e-7) << method;
            EXPECT_NEAR(c4m[c] / static_cast<double>(ref.s4[c] / ref.w), 1.0, 1e-9) << method;
        }
        // In full storage cov[1] is entry (0, 1) and cor[2] is entry (1, 0), so both off-diagonal
        // positions get checked.
        EXPECT_NEAR(cov[1] / static_cast<double>(ref.cov(0, 1)), 1.0, 1e-9) << method;
        EXPECT_NEAR(cor[2], static_cast<double>(ref.cor(1, 0)), 1e-9) << method;
    }
}

// Blocks of 5, 1 and 6 observations fed one after another, with the accumulated weights kept,
// give the one-shot estimates (the merge is exact up to rounding); resetting the accumulated
// weights starts afresh, and weights this task did not make are refused.
TEST(SummaryMoments, BlocksAccumulateToTheOneShotEstimates) {
    const Rows rows = small_dataset();
    const std::vector<double> weights = small_weights();
    const Reference ref(rows, weights);
    const int p = 3, storage = VSL_SS_MATRIX_STORAGE_ROWS, full = VSL_SS_MATRIX_STORAGE_FULL;
    for (int method : {VSL_SS_METHOD_FAST, VSL_SS_METHOD_1PASS}) {
        SCOPED_TRACE(method);
        // n is not const: the task reads the count, observations and weights through the addresses
        // given here at each Compute. Changing n and the contents of block and w between calls is
        // what feeds the next block.
        int n = 5;
        // Sized for all 12 observations, the largest a block could be. In row storage, component c
        // of a block of size s occupies block[c * s .. c * s + s - 1].
        std::vector<double> block(p * 12), w(12);
        Task task;
        ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, block.data(), w.data(), nullptr), VSL_STATUS_OK);
        // accumulated holds the running total weight and total squared weight (checked against
        // ref.w and ref.w2). It must start at zero so the first block starts afresh.
        std::vector<double> mean(p), c2m(p), c4m(p), skew(p), mn(p), mx(p), cov(9), accumulated = {0, 0};
        ASSERT_EQ(
            vsldSSEditMoments(task.get(), mean.data(), nullptr, nullptr, nullptr, c2m.data(), nullptr, c4m.data()),
            VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditCovCor(task.get(), mean.data(), cov.data(), &full, nullptr, nullptr), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_SKEWNESS, skew.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MIN, mn.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MAX, mx.data()), VSL_STATUS_OK);
        ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_ACCUM_WEIGHT, accumulated.data()), VSL_STATUS_OK);
        const unsigned long long estimates =
            VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_4C_MOM | VSL_SS_SKEWNESS | VSL_SS_MIN | VSL_SS_MAX | VSL_SS_COV;
        int start = 0;
        // Blocks of 5, 1 and 6 cover all 12 observations; start is the offset of the current block
        // within rows.
        for (int size : {5, 1, 6}) {
            n = size;
            for (int c = 0; c < p; ++c)
                for (int j = 0; j < size; ++j) block[c * size + j] = rows[c][start + j];
            for (int j = 0; j < size; ++j) w[j] = weights[start + j];
            ASSERT_EQ(vsldSSCompute(task.get(), estimates, method), VSL_STATUS_OK);
            start += size;
        }
        // After three blocks the accumulated weights equal the one-shot totals, which is what
        // makes the merged estimates match.
        EXPECT_DOUBLE_EQ(accumulated[0], static_cast<double>(ref.w));
        EXPECT_DOUBLE_EQ(accumulated[1], static_cast<double>(ref.w2));
        for (int c = 0; c < p; ++c) {
            expect_close(mean[c], ref.mean[c], 1e-13, "mean");
            expect_close(c2m[c], ref.variance(c), 1e-13, "variance");
            expect_close(c4m[c], ref.s4[c] / ref.w, 1e-13, "4c");
            const long double m2 = ref.s2[c] / ref.w;
            expect_close(skew[c], ref.s3[c] / ref.w / std::pow(m2, 1.5L), 1e-13, "skewness");
            EXPECT_EQ(mn[c], static_cast<double>(ref.min[c]));
            EXPECT_EQ(mx[c], static_cast<double>(ref.max[c]));
            for (int b = 0; b < p; ++b) expect_close(cov[c * p + b], ref.cov(c, b), 1e-13, "cov");
        }
        // Weights the task did not accumulate: refused, nothing written.
        accumulated[0] += 1;
        // Kept to show that the refused Compute leaves the mean untouched.
        const std::vector<double> before = mean;
        EXPECT_EQ(vsldSSCompute(task.get(), estimates, method), VSL_SS_ERROR_BAD_ACCUM_WEIGHT_ADDR);
        EXPECT_EQ(mean, before);
        // Reset: the last block alone.
        accumulated = {0, 0};
        // With the weights zeroed the call sees only what block and n still hold: the last block,
        // observations 6 to 11.
        ASSERT_EQ(vsldSSCompute(task.get(), estimates, method), VSL_STATUS_OK);
        // The last block as its own dataset, for a reference that covers only it.
        const Rows last = {{rows[0].begin() + 6, rows[0].end()},
                           {rows[1].begin() + 6, rows[1].end()},
                           {rows[2].begin() + 6, rows[2].end()}};
        const Reference tail(last, std::vector<double>(weights.begin() + 6, weights.end()));
        for (int c = 0; c < p; ++c) expect_close(mean[c], tail.mean[c], 1e-13, "last block's mean");
        EXPECT_DOUBLE_EQ(accumulated[0], static_cast<double>(tail.w));
    }
}

// The user's mean: central estimates around it, not around the data's mean; the mean is left.
TEST(SummaryMoments, FastUserMeanCentresOnTheGivenMean) {
    const Rows rows = small_dataset();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS;
    const std::vector<double> x = lay_out(rows, storage);
    // The mean array holds the user's values before Compute. VSL_SS_MEAN is requested too, yet
    // under the user-mean method the array is left as given (checked below).
    std::vector<double> mean = {1.0, -10.0, 5.0}, c3m(p), c2s(p);
    Task task;
    ASSERT_EQ(vsldSSNewTask(task.out(), &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MEAN, mean.data()), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_3C_MOM, c3m.data()), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_2C_SUM, c2s.data()), VSL_STATUS_OK);
    ASSERT_EQ(vsldSSCompute(task.get(), VSL_SS_MEAN | VSL_SS_3C_MOM | VSL_SS_2C_SUM, VSL_SS_METHOD_FAST_USER_MEAN),
              VSL_STATUS_OK);
    EXPECT_EQ(mean, (std::vector<double>{1.0, -10.0, 5.0}));
    for (int c = 0; c < p; ++c) {
        long double s2 = 0, s3 = 0;
        // Central sums around the user's mean, in long double. With no weights, the third moment
        // is s3 / n and the 2c sum is s2 itself.
        for (double v : rows[c]) s2 += (v - mean[c]) * (v - mean[c]), s3 += std::pow(v - mean[c], 3.0L);
        expect_close(c3m[c], s3 / n, 1e-13, "3c around the user's mean");
        expect_close(c2s[c], s2, 1e-13, "2c sum around the user's mean");
    }
}

// The float task computes the same estimates, rounded to float.
TEST(SummaryMoments, FloatTaskMatchesTheDirectComputation) {
    const Rows rows = small_dataset();
    const std::vector<double> weights = small_weights();
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_COLS, packed = VSL_SS_MATRIX_STORAGE_L_PACKED;
    const std::vector<double> xd = lay_out(rows, storage);
    // The reference is computed from the double data. It matches because every value converts to
    // float exactly.
    const std::vector<float> x(xd.begin(), xd.end()), w(weights.begin(), weights.end());
    // Six slots hold a lower-packed 3 x 3 correlation.
    std::vector<float> mean(p), kurt(p), cor(6);
    Task task;
    ASSERT_EQ(vslsSSNewTask(task.out(), &p, &n, &storage, x.data(), w.data(), nullptr), VSL_STATUS_OK);
    // cov is nullptr: only the correlation is asked for, with the mean array registered alongside.
    ASSERT_EQ(vslsSSEditCovCor(task.get(), mean.data(), nullptr, nullptr, cor.data(), &packed), VSL_STATUS_OK);
    ASSERT_EQ(vslsSSEditTask(task.get(), VSL_SS_ED_KURTOSIS, kurt.data()), VSL_STATUS_OK);
    // The double editor on a float task is refused with a bad-parameter status.
    EXPECT_EQ(vsldSSEditTask(task.get(), VSL_SS_ED_MEAN, nullptr), VSL_SS_ERROR_BAD_PARAMETER)
        << "a double array for a float task";
    ASSERT_EQ(vslsSSCompute(task.get(), VSL_SS_MEAN | VSL_SS_KURTOSIS | VSL_SS_COR, VSL_SS_METHOD_1PASS),
              VSL_STATUS_OK);
    const Reference ref(rows, weights);  // the data are floats exactly
    for (int c = 0; c < p; ++c) {
        expect_close(mean[c], ref.mean[c], 1e-6, "mean");
        const long double m2 = ref.s2[c] / ref.w;
        expect_close(kurt[c], ref.s4[c] / ref.w / (m2 * m2) - 3, 1e-6, "kurtosis");
    }
    // Lower packed order is (0,0) (1,0) (1,1) (2,0) (2,1) (2,2), so slot 1 is (1, 0) and slot 3 is
    // (2, 0).
    expect_close(cor[1], ref.cor(1, 0), 1e-6, "cor");
    expect_close(cor[3], ref.cor(2, 0), 1e-6, "cor");
}

// The Fortran forms take every scalar by reference and reach the same task functions.
TEST(SummaryMoments, FortranFormsComputeTheSameEstimates) {
    const Rows rows = small_dataset();
    // The edit parameter is held in a variable because the Fortran form takes it by address.
    const int p = 3, n = 12, storage = VSL_SS_MATRIX_STORAGE_ROWS, max_parameter = VSL_SS_ED_MAX;
    const std::vector<double> x = lay_out(rows, storage);
    std::vector<double> mean(p), c2m(p), mx(p);
    // A raw handle rather than Task, because the Fortran delete frees it here and the handle is
    // then checked for null.
    VSLSSTaskPtr task = nullptr;
    ASSERT_EQ(vsldssnewtask_(&task, &p, &n, &storage, x.data(), nullptr, nullptr), VSL_STATUS_OK);
    ASSERT_EQ(vsldsseditmoments_(&task, mean.data(), nullptr, nullptr, nullptr, c2m.data(), nullptr, nullptr),
              VSL_STATUS_OK);
    ASSERT_EQ(VSLDSSEDITTASK_(&task, &max_parameter, mx.data()), VSL_STATUS_OK);
    const unsigned long long estimates = VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_MAX;
    const int method = VSL_SS_METHOD_FAST;
    ASSERT_EQ(VSLDSSCOMPUTE_(&task, &estimates, &method), VSL_STATUS_OK);
    ASSERT_EQ(vslssdeletetask_(&task), VSL_STATUS_OK);
    // The delete resets the caller's handle to nullptr.
    EXPECT_EQ(task, nullptr);
    const Reference ref(rows, std::vector<double>(n, 1.0));
    for (int c = 0; c < p; ++c) {
        expect_close(mean[c], ref.mean[c], 1e-13, "mean");
        expect_close(c2m[c], ref.variance(c), 1e-13, "variance");
        EXPECT_EQ(mx[c], static_cast<double>(ref.max[c]));
    }
}

}  // namespace
