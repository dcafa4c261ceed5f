// The trust-region solver with bounds: solutions on a bound where the free optimum lies outside
// the box (closed-form references), with the Karush-Kuhn-Tucker signs of the gradient there;
// inactive bounds change nothing; a start outside the box is moved onto it and no trial point
// leaves it; a variable with LW = UP stays put.
#include "nonlinear_support.h"

namespace nonlinear_test {
namespace {

template <typename T>
class Bounds : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(Bounds, Precisions);

constexpr double kFree = std::numeric_limits<double>::quiet_NaN();

// The best a of a * exp(-b t) for fixed b: sum y e / sum e^2.
double best_amplitude(const std::vector<double> &y, double b) {
    long double num = 0, den = 0;
    for (size_t i = 0; i < y.size(); ++i) {
        const double e = std::exp(-b * 0.2 * i);
        num += y[i] * e, den += static_cast<long double>(e) * e;
    }
    return static_cast<double>(num / den);
}

TYPED_TEST(Bounds, ActiveBoundsHoldTheSolutionWithKktSigns) {
    using T = TypeParam;
    const std::vector<double> y = decay_samples(5, 0.7, 20);
    struct Case {
        const char *what;
        Problem p;
        std::vector<double> lower, upper;
        std::vector<double> solution;  // kFree: not known in closed form
        std::vector<int> side;         // -1 at LW (gradient > 0), 1 at UP (gradient < 0), 0 free (gradient 0)
        std::vector<int> st_cr;        // the acceptable codes
    };
    Problem far_start = rosenbrock();
    far_start.x0 = {3, 4};  // x1 fixed at 4 by its bounds
    const Case cases[] = {
        {"decay rate capped",
         exponential_fit(y, {1, 0.1}),
         {0, 0},
         {10, 0.5},
         {best_amplitude(y, 0.5), 0.5},
         {0, 1},
         {5, 6}},
        {"both parameters capped", exponential_fit(y, {1, 2}), {0, 0.9}, {4, 3}, {4, 0.9}, {1, -1}, {5, 6}},
        {"valley cut off, start outside", rosenbrock(), {1.5, -10}, {10, 10}, {1.5, 2.25}, {-1, 0}, {5, 6}},
        {"inactive bounds", rosenbrock(), {-5, -5}, {5, 5}, {1, 1}, {0, 0}, {3}},
        {"fixed variable", far_start, {-10, 4}, {10, 4}, {kFree, 4}, {0, 2}, {5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        o.bounded = true;
        o.lower = c.lower;
        o.upper = c.upper;
        // Small step and decrease limits: the solver runs until steps vanish in precision T.
        o.eps[3] = o.eps[4] = sizeof(T) == 8 ? 1e-20 : 1e-12;
        const Outcome out = run<T>(c.p, o);
        EXPECT_NE(std::find(c.st_cr.begin(), c.st_cr.end(), out.st_cr), c.st_cr.end()) << out.st_cr;
        EXPECT_EQ(out.request, -out.st_cr);
        EXPECT_EQ(out.outside, 0);
        EXPECT_EQ(out.inconsistent, 0);
        const std::vector<double> g = gradient(c.p, out.x);
        const double scale = sizeof(T) == 8 ? 1e-5 : 1e-2;
        for (int j = 0; j < c.p.n; ++j) {
            SCOPED_TRACE(j);
            const double lower = static_cast<T>(c.lower[j]), upper = static_cast<T>(c.upper[j]);
            EXPECT_GE(out.x[j], lower);
            EXPECT_LE(out.x[j], upper);
            if (!std::isnan(c.solution[j])) {
                EXPECT_NEAR(out.x[j], c.solution[j], sizeof(T) == 8 ? 1e-6 : 1e-3);
            }
            if (c.side[j] == -1) {
                EXPECT_EQ(out.x[j], lower);
                EXPECT_GT(g[j], scale);
            } else if (c.side[j] == 1) {
                EXPECT_EQ(out.x[j], upper);
                EXPECT_LT(g[j], -scale);
            } else if (c.side[j] == 0) {
                EXPECT_NEAR(g[j], 0, scale);
            }
            if (c.side[j] == 2) {
                EXPECT_EQ(out.x[j], lower);  // fixed: any gradient
            }
        }
    }
}

}  // namespace
}  // namespace nonlinear_test
