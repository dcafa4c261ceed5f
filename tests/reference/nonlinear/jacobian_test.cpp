// Jacobian matrices by central differences against analytic Jacobians, in the three forms
// (reverse communication, callback, callback with user data) and both precisions: the
// central-difference accuracy (second order: a cubic's error is the step squared), the request
// sequence and the caller's x put back, the user data reaching the function, and bad input.
#include "nonlinear_support.h"

namespace nonlinear_test {
namespace {

template <typename T>
class Jacobian : public ::testing::Test {};
using Precisions = ::testing::Types<double, float>;
TYPED_TEST_SUITE(Jacobian, Precisions);

// F: R^3 -> R^4 with every kind of dependence, scaled by a parameter the tests pass as user data.
struct Scaled {
    double scale;
    int calls;
};

void smooth(const double *x, double *f, double scale) {
    f[0] = scale * x[0] * x[0] * x[1];
    f[1] = scale * (std::sin(x[1]) + x[2]);
    f[2] = scale * std::exp(0.5 * x[0] * x[2]);
    f[3] = scale * (x[0] + 2 * x[1] - x[2] * x[2] * x[2]);
}

std::vector<double> smooth_jacobian(const double *x, double scale) {
    const double e = std::exp(0.5 * x[0] * x[2]);
    std::vector<double> j = {2 * x[0] * x[1],
                             0,
                             0.5 * x[2] * e,
                             1,  // column 0
                             x[0] * x[0],
                             std::cos(x[1]),
                             0,
                             2,  // column 1
                             0,
                             1,
                             0.5 * x[0] * e,
                             -3 * x[2] * x[2]};  // column 2
    for (double &v : j) v *= scale;
    return j;
}

template <typename T>
void plain_function(int *m, int *n, T *x, T *f) {
    ASSERT_EQ(*m, 4);
    ASSERT_EQ(*n, 3);
    const double xd[3] = {x[0], x[1], x[2]};
    double fd[4];
    smooth(xd, fd, 1);
    for (int i = 0; i < 4; ++i) f[i] = static_cast<T>(fd[i]);
}

template <typename T>
void function_with_data(int *m, int *n, T *x, T *f, void *data) {
    auto *s = static_cast<Scaled *>(data);
    ++s->calls;
    ASSERT_EQ(*m, 4);
    ASSERT_EQ(*n, 3);
    const double xd[3] = {x[0], x[1], x[2]};
    double fd[4];
    smooth(xd, fd, s->scale);
    for (int i = 0; i < 4; ++i) f[i] = static_cast<T>(fd[i]);
}

enum Form { kReverse, kCallback, kCallbackWithData };

// fjac of smooth (times SCALE) at x by FORM; REQUESTS gets the reverse-communication codes.
template <typename T>
std::vector<T> differentiate(Form form, const std::vector<T> &x0, double scale, std::vector<int> *requests = nullptr,
                             int *calls = nullptr) {
    using A = Api<T>;
    const int n = 3, m = 4;
    std::vector<T> x = x0, fjac(12, T(-7)), f1(4), f2(4);
    const T eps = static_cast<T>(A::kStepEps);
    Scaled data{scale, 0};
    if (form == kCallback) {
        EXPECT_EQ(A::jacobi(plain_function<T>, &n, &m, fjac.data(), x.data(), &eps), TR_SUCCESS);
    } else if (form == kCallbackWithData) {
        EXPECT_EQ(A::jacobix(function_with_data<T>, &n, &m, fjac.data(), x.data(), &eps, &data), TR_SUCCESS);
        if (calls) *calls = data.calls;
    } else {
        void *handle = nullptr;
        EXPECT_EQ(A::jacobi_init(&handle, &n, &m, x.data(), fjac.data(), &eps), TR_SUCCESS);
        int request = 0;
        for (int k = 0; k < 100; ++k) {
            EXPECT_EQ(A::jacobi_solve(&handle, f1.data(), f2.data(), &request), TR_SUCCESS);
            if (requests) requests->push_back(request);
            if (request == 0) break;
            double xd[3] = {x[0], x[1], x[2]}, fd[4];
            smooth(xd, fd, scale);
            for (int i = 0; i < 4; ++i) (request == 1 ? f1 : f2)[i] = static_cast<T>(fd[i]);
        }
        EXPECT_EQ(A::jacobi_remove(&handle), TR_SUCCESS);
    }
    EXPECT_EQ(x, x0);  // every form leaves x as it was
    return fjac;
}

TYPED_TEST(Jacobian, MatchesAnalyticJacobianInEveryForm) {
    using T = TypeParam;
    // Points with zero, small, moderate and large coordinates (the step is relative to |x_j| > 1).
    const std::vector<std::vector<double>> points = {{0.5, -1.2, 0.8}, {0, 0, 0}, {1e-3, 2.5, -0.3}, {30, -40, 0.02}};
    for (const auto &point : points)
        for (Form form : {kReverse, kCallback, kCallbackWithData}) {
            SCOPED_TRACE(::testing::Message()
                         << "form " << form << " at " << point[0] << "," << point[1] << "," << point[2]);
            const double scale = form == kCallbackWithData ? -2.5 : 1;
            const std::vector<T> x(point.begin(), point.end());
            const double xd[3] = {x[0], x[1], x[2]};
            const std::vector<double> exact = smooth_jacobian(xd, scale);
            const std::vector<T> fjac = differentiate<T>(form, x, scale);
            double largest = 0;
            for (double v : exact) largest = std::max(largest, std::fabs(v));
            // Truncation (step^2 times the third derivative) and the rounding of F over the step.
            const double tol = sizeof(T) == 8 ? 1e-7 : 2e-2;
            for (int k = 0; k < 12; ++k)
                EXPECT_NEAR(fjac[k], exact[k], tol * std::max(1.0, largest)) << "element " << k;
        }
}

// The difference is central: for a cubic the error is exactly the step squared times the third
// derivative / 6, which a one-sided difference (error ~ step) would miss by orders of magnitude.
TYPED_TEST(Jacobian, CentralDifferenceHasSecondOrderError) {
    using T = TypeParam;
    const T x0 = 2;  // f = x^3: f' = 12, central error h^2 with h = eps * |x|
    const std::vector<T> x = {x0, 0, 0};
    std::vector<T> fjac = differentiate<T>(kCallback, x, 1);
    // Row 3 of smooth is x0 + 2 x1 - x2^3: column 2 at x2 = 0 is 0 exactly only for a symmetric
    // difference; row 0's column 1 is x0^2 = 4 (linear in x1: exact).
    EXPECT_EQ(fjac[3 + 2 * 4], 0);
    EXPECT_NEAR(fjac[0 + 1 * 4], 4, sizeof(T) == 8 ? 1e-9 : 1e-3);
    const int n = 1, m = 1;
    const T eps = sizeof(T) == 8 ? T(1e-3) : T(1e-2);
    T cube_x = x0, d = 0;
    auto cube = [](int *, int *, T *v, T *f) { f[0] = v[0] * v[0] * v[0]; };
    ASSERT_EQ(Api<T>::jacobi(cube, &n, &m, &d, &cube_x, &eps), TR_SUCCESS);
    const double h = static_cast<double>(eps) * 2;
    EXPECT_NEAR(d, 12 + h * h, sizeof(T) == 8 ? 1e-8 : 2e-3);
    EXPECT_GT(std::fabs(12 + 6 * h - d), 50 * std::fabs(12 + h * h - d));  // not one-sided
}

// Reverse communication: requests 1, 2 per column and 0 at the end; a second solve after the end
// recomputes at the caller's (new) x.
TYPED_TEST(Jacobian, ReverseCommunicationProtocol) {
    using T = TypeParam;
    using A = Api<T>;
    std::vector<int> requests;
    differentiate<T>(kReverse, {0.5, -1.2, 0.8}, 1, &requests);
    EXPECT_EQ(requests, (std::vector<int>{1, 2, 1, 2, 1, 2, 0}));
    int calls = 0;
    differentiate<T>(kCallbackWithData, {0.5, -1.2, 0.8}, 1, nullptr, &calls);
    EXPECT_EQ(calls, 6);

    const int n = 3, m = 4;
    std::vector<T> x = {0.5, -1.2, 0.8}, fjac(12), f1(4), f2(4);
    const T eps = static_cast<T>(A::kStepEps);
    void *handle = nullptr;
    ASSERT_EQ(A::jacobi_init(&handle, &n, &m, x.data(), fjac.data(), &eps), TR_SUCCESS);
    for (int round = 0; round < 2; ++round) {
        int request = 0;
        do {
            ASSERT_EQ(A::jacobi_solve(&handle, f1.data(), f2.data(), &request), TR_SUCCESS);
            double xd[3] = {x[0], x[1], x[2]}, fd[4];
            smooth(xd, fd, 1);
            for (int i = 0; i < 4; ++i) (request == 1 ? f1 : f2)[i] = static_cast<T>(fd[i]);
        } while (request != 0);
        const double xd[3] = {x[0], x[1], x[2]};
        const std::vector<double> exact = smooth_jacobian(xd, 1);
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(fjac[k], exact[k], sizeof(T) == 8 ? 1e-7 : 2e-2) << k;
        x[1] = 1.5;  // the next round differentiates here
    }
    EXPECT_EQ(A::jacobi_remove(&handle), TR_SUCCESS);
}

TYPED_TEST(Jacobian, BadInputGetsInvalidOption) {
    using T = TypeParam;
    using A = Api<T>;
    int n = 3, m = 4, dummy = 0;
    T x[3] = {1, 2, 3}, fjac[12], f1[4], f2[4], eps = static_cast<T>(A::kStepEps), zero = 0, negative = -1;
    T nan = std::numeric_limits<T>::quiet_NaN();
    void *handle = &dummy;
    const int bad_n = 0, bad_m = -1;
    EXPECT_EQ(A::jacobi_init(&handle, &bad_n, &m, x, fjac, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(A::jacobi_init(&handle, &n, &bad_m, x, fjac, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_init(&handle, &n, &m, nullptr, fjac, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_init(&handle, &n, &m, x, nullptr, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_init(&handle, &n, &m, x, fjac, &zero), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_init(&handle, &n, &m, x, fjac, &nan), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_init(nullptr, &n, &m, x, fjac, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(handle, nullptr);
    int request = 5;
    EXPECT_EQ(A::jacobi_solve(&handle, f1, f2, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_solve(nullptr, f1, f2, &request), TR_INVALID_OPTION);
    EXPECT_EQ(request, 5);
    EXPECT_EQ(A::jacobi_remove(&handle), TR_INVALID_OPTION);
    // A least-squares handle is not a Jacobian handle, and a deleted one is gone.
    void *solver = nullptr;
    const int iter = 5;
    T e6[6] = {1, 1, 1, 1, 1, 1}, rs = 0;
    ASSERT_EQ(A::init(&solver, &n, &m, x, e6, &iter, &iter, &rs), TR_SUCCESS);
    EXPECT_EQ(A::jacobi_solve(&solver, f1, f2, &request), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi_remove(&solver), TR_INVALID_OPTION);
    EXPECT_EQ(A::remove(&solver), TR_SUCCESS);
    ASSERT_EQ(A::jacobi_init(&handle, &n, &m, x, fjac, &eps), TR_SUCCESS);
    EXPECT_EQ(A::jacobi_solve(&handle, f1, nullptr, &request), TR_INVALID_OPTION);
    EXPECT_EQ(x[0], 1);
    EXPECT_EQ(A::jacobi_remove(&handle), TR_SUCCESS);
    EXPECT_EQ(A::jacobi_remove(&handle), TR_INVALID_OPTION);
    // The callback forms.
    EXPECT_EQ(A::jacobi(nullptr, &n, &m, fjac, x, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobix(nullptr, &n, &m, fjac, x, &eps, nullptr), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi(plain_function<T>, &bad_n, &m, fjac, x, &eps), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobi(plain_function<T>, &n, &m, fjac, x, &negative), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobix(function_with_data<T>, &n, &m, nullptr, x, &eps, nullptr), TR_INVALID_OPTION);
    EXPECT_EQ(A::jacobix(function_with_data<T>, &n, &m, fjac, nullptr, &eps, nullptr), TR_INVALID_OPTION);
}

}  // namespace
}  // namespace nonlinear_test
