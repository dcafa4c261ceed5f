// Helpers of the summary-statistics tests: tasks that delete themselves, a small fixed dataset and
// the estimates computed directly in long double by two passes over the data.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zrv_vsl.h"

namespace ss_test {

// A task deleted at the end of its scope.
class Task {
public:
    Task() = default;
    Task(const Task &) = delete;
    Task &operator=(const Task &) = delete;
    ~Task() {
        if (handle_ != nullptr) {
            EXPECT_EQ(vslSSDeleteTask(&handle_), VSL_STATUS_OK);
        }
    }
    VSLSSTaskPtr get() const { return handle_; }
    VSLSSTaskPtr *out() { return &handle_; }

private:
    VSLSSTaskPtr handle_ = nullptr;
};

// Observations as rows: rows[c][j] is observation j of component c.
using Rows = std::vector<std::vector<double>>;

// The data laid out in a storage: ROWS (component after component) or COLS (observation after
// observation).
inline std::vector<double> lay_out(const Rows &rows, int storage) {
    const size_t p = rows.size(), n = rows[0].size();
    std::vector<double> x(p * n);
    for (size_t c = 0; c < p; ++c)
        for (size_t j = 0; j < n; ++j) x[storage == VSL_SS_MATRIX_STORAGE_ROWS ? c * n + j : j * p + c] = rows[c][j];
    return x;
}

// The direct long-double computation of the sums behind every estimate: means first, then
// central sums around them.
struct Reference {
    long double w = 0, w2 = 0;
    std::vector<long double> mean, s2, s3, s4, r1, r2, r3, r4, min, max;
    std::vector<std::vector<long double>> cross;

    Reference(const Rows &rows, const std::vector<double> &weights) {
        const size_t p = rows.size(), n = rows[0].size();
        for (size_t j = 0; j < n; ++j) w += weights[j], w2 += static_cast<long double>(weights[j]) * weights[j];
        for (size_t c = 0; c < p; ++c) {
            long double m = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, lo = INFINITY, hi = -INFINITY;
            for (size_t j = 0; j < n; ++j) {
                const long double x = rows[c][j], v = weights[j];
                m += v * x, a1 += v * x, a2 += v * x * x, a3 += v * x * x * x, a4 += v * x * x * x * x;
                if (v > 0) lo = std::fmin(lo, x), hi = std::fmax(hi, x);
            }
            m /= w;
            long double c2 = 0, c3 = 0, c4 = 0;
            for (size_t j = 0; j < n; ++j) {
                const long double d = rows[c][j] - m, v = weights[j];
                c2 += v * d * d, c3 += v * d * d * d, c4 += v * d * d * d * d;
            }
            mean.push_back(m), s2.push_back(c2), s3.push_back(c3), s4.push_back(c4);
            r1.push_back(a1), r2.push_back(a2), r3.push_back(a3), r4.push_back(a4), min.push_back(lo),
                max.push_back(hi);
        }
        cross.assign(p, std::vector<long double>(p, 0));
        for (size_t a = 0; a < p; ++a)
            for (size_t b = 0; b < p; ++b)
                for (size_t j = 0; j < n; ++j)
                    cross[a][b] += weights[j] * (rows[a][j] - mean[a]) * (rows[b][j] - mean[b]);
    }
    // The unbiased variance factor W / (W^2 - W2).
    long double unbiased() const { return w / (w * w - w2); }
    long double variance(size_t c) const { return s2[c] * unbiased(); }
    long double cov(size_t a, size_t b) const { return cross[a][b] * unbiased(); }
    long double cor(size_t a, size_t b) const { return cross[a][b] / std::sqrt(cross[a][a] * cross[b][b]); }
};

// Three components of twelve observations: skewed, with a negative mean, and correlated.
inline Rows small_dataset() {
    return {{1.5, 2.25, -0.75, 4.0, 3.5, 0.5, 9.0, 2.0, 1.0, 6.25, -2.0, 3.0},
            {-10.0, -12.5, -9.0, -11.0, -8.5, -14.0, -10.25, -9.75, -13.0, -7.5, -11.5, -10.5},
            {3.0, 4.5, 1.0, 7.5, 6.0, 2.0, 15.0, 4.0, 2.5, 11.0, -1.0, 5.5}};
}
inline std::vector<double> small_weights() { return {1, 0.5, 2, 1, 0, 3, 1, 1.5, 0.25, 1, 2, 1}; }

// |actual - expected| within rel times max(|expected|, 1).
inline void expect_close(double actual, long double expected, double rel, const char *what) {
    EXPECT_NEAR(actual, static_cast<double>(expected), rel * std::fmax(1.0, std::fabs(static_cast<double>(expected))))
        << what;
}

}  // namespace ss_test
