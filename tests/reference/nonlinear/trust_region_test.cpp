// The trust-region solver without bounds: published test problems reach their minima, a nonzero
// residual problem stops at the least-squares solution (LAPACK's DGELS and the gradient as
// references), every stopping criterion reports its code, and the reverse-communication
// protocol keeps x and fvec at the current point between requests.
#include <cstddef>

#include "nonlinear_support.h"

extern "C" void dgels_(const char *, const int *, const int *, const int *, double *, const int *, double *,
                       const int *, double *, const int *, int *, size_t);

namespace nonlinear_test {
namespace {

template <typename T>
class TrustRegion : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(TrustRegion, Precisions);

template <typename T>
constexpr double tolerance(double for_double, double for_float) {
    return sizeof(T) == 8 ? for_double : for_float;
}

// Zero-residual problems: the solver stops on ||F|| < eps[1] at the known minimiser, with the
// analytic Jacobian and with ?jacobix's differences.
TYPED_TEST(TrustRegion, ReachesKnownMinima) {
    using T = TypeParam;
    struct Case {
        Problem p;
        std::vector<double> minimum;
        double tol;
    };
    const Case cases[] = {
        {rosenbrock(), {1, 1}, 1e-4},
        {extended_powell(4), std::vector<double>(4, 0), 2e-2},
        {extended_powell(8), std::vector<double>(8, 0), 2e-2},
        {exponential_fit(decay_samples(5, 0.7, 20), {1, 0.1}), {5, 0.7}, tolerance<T>(1e-5, 1e-3)},
    };
    for (const Case &c : cases)
        for (bool differences : {false, true}) {
            SCOPED_TRACE(c.p.name + (differences ? " (differences)" : " (analytic)"));
            Options o;
            o.differences = differences;
            const Outcome out = run<T>(c.p, o);
            EXPECT_EQ(out.st_cr, 3);
            EXPECT_EQ(out.request, -3);
            EXPECT_GT(out.iter, 0);
            EXPECT_EQ(out.inconsistent, 0);
            for (int j = 0; j < c.p.n; ++j) EXPECT_NEAR(out.x[j], c.minimum[j], c.tol) << j;
            // r1 and r2: ||F|| at the start and at the end.
            EXPECT_NEAR(out.r1, norm(evaluate(c.p, c.p.x0)), 1e-6 * out.r1);
            EXPECT_NEAR(out.r2, norm(evaluate(c.p, out.x)), tolerance<T>(1e-12, 1e-6));
            EXPECT_LT(out.r2, 1e-5);
        }
}

// A linear problem with a nonzero residual, F(x) = A x - b: the solver must end at DGELS's
// solution, by a small step or a small model decrease.
TYPED_TEST(TrustRegion, NonzeroResidualLinearProblemMatchesLapack) {
    using T = TypeParam;
    const int m = 30, n = 5;
    std::vector<double> a(m * n), b(m);
    for (int k = 0; k < m * n; ++k) a[k] = std::sin(1.7 * k + 0.3) + (k % (m + 1) == 0 ? 2 : 0);
    for (int i = 0; i < m; ++i) b[i] = std::cos(0.9 * i);
    Problem p{"linear",
              n,
              m,
              std::vector<double>(n, 0),
              [&](const double *x, double *f) {
                  for (int i = 0; i < m; ++i) {
                      f[i] = -b[i];
                      for (int j = 0; j < n; ++j) f[i] += a[i + j * m] * x[j];
                  }
              },
              [&](const double *, double *j) {
                  for (int k = 0; k < m * n; ++k) j[k] = a[k];
              }};
    std::vector<double> af = a, bf = b, work(1000);
    const int one = 1, lwork = 1000;
    int info = -1;
    dgels_("N", &m, &n, &one, af.data(), &m, bf.data(), &m, work.data(), &lwork, &info, 1);
    ASSERT_EQ(info, 0);
    const Outcome out = run<T>(p, Options());
    EXPECT_TRUE(out.st_cr == 5 || out.st_cr == 6) << out.st_cr;
    for (int j = 0; j < n; ++j) EXPECT_NEAR(out.x[j], bf[j], tolerance<T>(1e-9, 1e-4)) << j;
    EXPECT_EQ(out.inconsistent, 0);
}

// A nonlinear fit to perturbed data: at the end J^T F vanishes (first-order optimality).
TYPED_TEST(TrustRegion, NonzeroResidualFitEndsAtStationaryPoint) {
    using T = TypeParam;
    std::vector<double> y = decay_samples(3, 1.3, 25);
    for (size_t i = 0; i < y.size(); ++i) y[i] += (i % 2 ? 0.02 : -0.02);
    const Problem p = exponential_fit(y, {1, 0.2});
    Options o;
    o.eps[3] = o.eps[4] = tolerance<T>(1e-12, 1e-7);
    const Outcome out = run<T>(p, o);
    EXPECT_TRUE(out.st_cr == 5 || out.st_cr == 6) << out.st_cr;
    EXPECT_NEAR(out.x[0], 3, 0.05);
    EXPECT_NEAR(out.x[1], 1.3, 0.05);
    for (double g : gradient(p, out.x)) EXPECT_NEAR(g, 0, tolerance<T>(1e-6, 1e-3));
    EXPECT_GT(out.r2, 0.05);
    EXPECT_LT(out.r2, out.r1);
}

// One problem whose second variable F ignores: J has a zero column.
Problem ignores_second_variable() {
    return {"zero column",
            2,
            2,
            {3, 1},
            [](const double *x, double *f) { f[0] = x[0] - 1, f[1] = x[0] + 1; },
            [](const double *, double *j) { j[0] = j[1] = 1, j[2] = j[3] = 0; }};
}

// Each stopping criterion, made to hold first: st_cr from get, -st_cr as the last request.
TYPED_TEST(TrustRegion, EachStoppingCriterionReportsItsCode) {
    using T = TypeParam;
    struct Case {
        const char *what;
        Problem p;
        std::function<void(Options &)> set;
        int st_cr;
        int iter;  // -1: any
    };
    const Case cases[] = {
        {"iteration limit", rosenbrock(), [](Options &o) { o.iter1 = 3; }, 1, 3},
        {"no iterations allowed", rosenbrock(), [](Options &o) { o.iter1 = 0; }, 1, 0},
        {"region below eps[0]", rosenbrock(), [](Options &o) { o.rs = 1e-3, o.eps[0] = 1e-2; }, 2, 0},
        {"residual below eps[1]", rosenbrock(), [](Options &) {}, 3, -1},
        {"residual small at the start", exponential_fit(decay_samples(2, 1, 10), {2, 1}), [](Options &) {}, 3, 0},
        {"zero column", ignores_second_variable(), [](Options &) {}, 4, 0},
        {"step below eps[3]", rosenbrock(), [](Options &o) { o.eps[3] = 1e3; }, 5, 0},
        {"decrease below eps[4]", rosenbrock(), [](Options &o) { o.eps[3] = 1e-30, o.eps[4] = 1e3; }, 6, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Options o;
        c.set(o);
        const Outcome out = run<T>(c.p, o);
        EXPECT_EQ(out.st_cr, c.st_cr);
        EXPECT_EQ(out.request, -c.st_cr);
        if (c.iter >= 0) {
            EXPECT_EQ(out.iter, c.iter);
        }
        if (out.iter == 0) {
            for (int j = 0; j < c.p.n; ++j) EXPECT_EQ(out.x[j], static_cast<double>(static_cast<T>(c.p.x0[j])));
        }
        EXPECT_EQ(out.inconsistent, 0);
    }
}

// Steps the solver must reject: from far away with a small region, and a first step where F is
// not finite (log of a negative number). Rejected steps show as more iterations than Jacobians;
// each must put x and fvec back, and the region recovers.
TYPED_TEST(TrustRegion, RejectedStepsRestoreThePoint) {
    using T = TypeParam;
    Problem far = rosenbrock();
    far.x0 = {-3, -2};
    Problem log{"log",
                1,
                1,
                {10},
                [](const double *x, double *f) { f[0] = std::log(x[0]) - 1; },
                [](const double *x, double *j) { j[0] = 1 / x[0]; }};
    struct Case {
        Problem p;
        double rs, solution;
    };
    for (const Case &c : {Case{far, 0.5, 1}, Case{log, 0, std::exp(1.0)}}) {
        SCOPED_TRACE(c.p.name);
        Options o;
        o.rs = c.rs;
        const Outcome out = run<T>(c.p, o);
        EXPECT_EQ(out.st_cr, 3);
        EXPECT_GT(out.iter, out.j_requests - 1);
        EXPECT_EQ(out.inconsistent, 0);
        EXPECT_NEAR(out.x[0], c.solution, 1e-4);
    }
}

// Fewer residuals than variables: a zero-residual point is still found.
TYPED_TEST(TrustRegion, FewerResidualsThanVariables) {
    using T = TypeParam;
    Problem p{"underdetermined",
              3,
              1,
              {0, 0, 0},
              [](const double *x, double *f) { f[0] = x[0] + 2 * x[1] + 3 * x[2] - 14 + 0.1 * x[0] * x[0]; },
              [](const double *x, double *j) { j[0] = 1 + 0.2 * x[0], j[1] = 2, j[2] = 3; }};
    const Outcome out = run<T>(p, Options());
    EXPECT_EQ(out.st_cr, 3);
    EXPECT_LT(norm(evaluate(p, out.x)), 1e-5);
}

// After a stop the solver answers the same code and leaves the caller's arrays alone; get tells
// a solver that has not run yet.
TYPED_TEST(TrustRegion, StopIsFinal) {
    using T = TypeParam;
    using A = Api<T>;
    const int n = 2, m = 2, iter1 = 100, iter2 = 100;
    T x[2] = {-1.2f, 1}, eps[6] = {1e-5f, 1e-5f, 1e-5f, 1e3f, 1e-5f, 1e-5f}, rs = 0, fvec[2] = {}, fjac[4] = {};
    void *handle = nullptr;
    ASSERT_EQ(A::init(&handle, &n, &m, x, eps, &iter1, &iter2, &rs), TR_SUCCESS);
    int iter = -1, st_cr = -1;
    T r1 = -1, r2 = -1;
    EXPECT_EQ(A::get(&handle, &iter, &st_cr, &r1, &r2), TR_SUCCESS);
    EXPECT_EQ(iter, 0);
    EXPECT_EQ(st_cr, 0);
    const Problem p = rosenbrock();
    int request = 0, requests[3] = {};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(A::solve(&handle, fvec, fjac, &request), TR_SUCCESS);
        requests[k] = request;
        if (request != 1 && request != 2) break;
        const double xd[2] = {x[0], x[1]};
        double v[4];
        (request == 2 ? p.jac : p.f)(xd, v);
        for (int i = 0; i < (request == 2 ? 4 : 2); ++i) (request == 2 ? fjac : fvec)[i] = static_cast<T>(v[i]);
    }
    EXPECT_EQ(requests[0], 1);   // F at x0
    EXPECT_EQ(requests[1], 2);   // J at x0
    EXPECT_EQ(requests[2], -5);  // the first step is below eps[3]
    const T before[2] = {x[0], x[1]}, fbefore[2] = {fvec[0], fvec[1]};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(A::solve(&handle, fvec, fjac, &request), TR_SUCCESS);
        EXPECT_EQ(request, -5);
    }
    EXPECT_EQ(x[0], before[0]);
    EXPECT_EQ(x[1], before[1]);
    EXPECT_EQ(fvec[0], fbefore[0]);
    EXPECT_EQ(fvec[1], fbefore[1]);
    EXPECT_EQ(A::remove(&handle), TR_SUCCESS);
    EXPECT_EQ(handle, nullptr);
}

}  // namespace
}  // namespace nonlinear_test
