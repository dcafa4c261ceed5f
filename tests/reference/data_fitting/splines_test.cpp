// Spline construction against closed forms: every spline type reproduces the polynomials of the
// degree it must (values, derivatives and integrals, also beyond the ends), smooth functions
// converge at the expected order, periodic splines join up, the local types' slopes follow their
// definitions, Hyman's keeps monotone data monotone, and a uniform partition equals the same
// knots given one by one.
#include "df_support.h"

namespace df_test {
namespace {

// One row of kCases: the options passed to the spline editor and the polynomial degree the result
// is checked against.
struct Case {
    const char *name;
    int order, type, bc_type;
    int degree;  // of the polynomial the spline must reproduce
};

// Boundary values in the order the conditions' bits go (left first), from the polynomial.
std::vector<double> boundary_values(const Case &c, const Poly &p, const std::vector<double> &x) {
    const double a = x.front(), b = x.back();
    std::vector<double> bc;
    if (c.bc_type & DF_BC_1ST_LEFT_DER) bc.push_back(static_cast<double>(p.derivative(1, a)));
    if (c.bc_type & DF_BC_2ND_LEFT_DER) bc.push_back(static_cast<double>(p.derivative(2, a)));
    if (c.bc_type & DF_BC_1ST_RIGHT_DER) bc.push_back(static_cast<double>(p.derivative(1, b)));
    if (c.bc_type & DF_BC_2ND_RIGHT_DER) bc.push_back(static_cast<double>(p.derivative(2, b)));
    if (c.bc_type & DF_BC_Q_VAL) bc.push_back(static_cast<double>(p((x[0] + x[1]) / 2)));
    bc.resize(2, 0.0);
    return bc;
}

// Builds the case's spline from exact samples of p. It then compares every derivative at the
// sites, and the integrals over five intervals, with p's closed forms at a tolerance scaled to T.
template <typename T>
void reproduce(const Case &c) {
    const int nx = 9, ny = 1, order = c.order;
    Poly p{{0.7L, -1.3L, 0.45L, 0.8L}};
    // Keeps degree + 1 of the four coefficients, so p has at most the case's degree.
    p.a.resize(c.degree + 1);
    const std::vector<double> xd = knots(nx);
    // scoeff has room for nx pieces, one more than the nx - 1 cells. ic holds one slope for each
    // of the nx - 2 interior knots.
    std::vector<T> x = cast<T>(xd), y(nx), ic(nx - 2), scoeff(static_cast<size_t>(nx) * order);
    std::vector<double> xs(nx);
    // In float the knots round. Evaluating p at the rounded knots keeps that rounding out of the
    // measured error.
    for (int i = 0; i < nx; ++i) xs[i] = static_cast<double>(x[i]);  // the knots the task sees
    for (int i = 0; i < nx; ++i) y[i] = static_cast<T>(p(xs[i]));
    // Slopes at the interior knots are passed as conditions only for Hermite (DF_IC_1ST_DER); the
    // other types get DF_NO_IC.
    for (int i = 1; i < nx - 1; ++i) ic[i - 1] = static_cast<T>(p.derivative(1, xs[i]));
    const std::vector<T> bc = cast<T>(boundary_values(c, p, xs));
    Task task;
    ASSERT_EQ(Df<T>::new_task(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, ny, y.data(), DF_NO_HINT),
              DF_STATUS_OK);
    ASSERT_EQ(Df<T>::edit_pp(task.handle, order, c.type, c.bc_type, bc.data(),
                             c.type == DF_PP_HERMITE ? DF_IC_1ST_DER : DF_NO_IC, ic.data(), scoeff.data(), DF_NO_HINT),
              DF_STATUS_OK);
    ASSERT_EQ(Df<T>::construct(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);

    // Knots, cell interiors and points beyond both ends; all derivatives the order has.
    std::vector<double> sites_d = {-1.6, -1.0, 2.0, 2.4};
    // Each cell adds its left knot and the point 70% of the way across it, 0.3*x_i + 0.7*x_{i+1}.
    for (int i = 0; i + 1 < nx; ++i) sites_d.insert(sites_d.end(), {xs[i], 0.3 * xs[i] + 0.7 * xs[i + 1]});
    const std::vector<T> sites = cast<T>(sites_d);
    const int nsite = static_cast<int>(sites.size());
    // order ones request the value and all order - 1 derivatives. r then holds order consecutive
    // entries per site.
    std::vector<int> dorder(order, 1);
    std::vector<T> r(static_cast<size_t>(nsite) * order);
    ASSERT_EQ(Df<T>::interpolate(task.handle, DF_INTERP, DF_METHOD_PP, nsite, sites.data(), DF_NO_HINT, order,
                                 dorder.data(), nullptr, r.data(), DF_NO_HINT, nullptr),
              DF_STATUS_OK);
    for (int s = 0; s < nsite; ++s)
        for (int d = 0; d < order; ++d) {
            const long double expected = p.derivative(d, static_cast<double>(sites[s]));
            // The tolerance is relative, 50 times the precision's tolerance, with a floor of 1 so
            // near-zero values don't demand exactness.
            EXPECT_NEAR(r[static_cast<size_t>(s) * order + d], expected,
                        50 * Df<T>::tolerance * (1 + std::fabs(expected)))
                << "site " << sites[s] << " derivative " << d;
        }

    // Integrals inside, across the ends, reversed.
    const std::vector<T> llim = cast<T>({-1.0, -0.3, -2.0, 1.9, 0.4}), rlim = cast<T>({2.0, 0.35, 3.0, -0.5, 0.4});
    // Besides the interval (1.9, -0.5), which is reversed, the interval (0.4, 0.4) has zero width
    // and must integrate to 0.
    std::vector<T> integrals(llim.size());
    ASSERT_EQ(Df<T>::integrate(task.handle, DF_METHOD_PP, static_cast<int>(llim.size()), llim.data(), DF_NO_HINT,
                               rlim.data(), DF_NO_HINT, nullptr, nullptr, integrals.data(), DF_NO_HINT),
              DF_STATUS_OK);
    for (size_t i = 0; i < llim.size(); ++i) {
        const long double expected = p.integral(static_cast<double>(llim[i]), static_cast<double>(rlim[i]));
        // Integrals get twice the interpolation tolerance.
        EXPECT_NEAR(integrals[i], expected, 100 * Df<T>::tolerance * (1 + std::fabs(expected))) << "limits " << i;
    }
}

// In the degree column, the free-end, Akima and Hyman cases are held only to lines, and Bessel to
// parabolas.
const Case kCases[] = {
    {"linear", DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, 1},
    {"quadratic_first_left", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER, 2},
    {"quadratic_first_right", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_1ST_RIGHT_DER, 2},
    {"quadratic_second_left", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_2ND_LEFT_DER, 2},
    {"quadratic_second_right", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_2ND_RIGHT_DER, 2},
    {"quadratic_midpoint_value", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_Q_VAL, 2},
    {"quadratic_free_end", DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_FREE_END, 1},
    {"subbotin_first_derivatives", DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, 2},
    {"subbotin_second_derivatives", DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, 2},
    {"subbotin_mixed", DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER, 2},
    {"subbotin_free_end", DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_FREE_END, 1},
    {"cubic_not_a_knot", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_NOT_A_KNOT, 3},
    {"cubic_first_derivatives", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, 3},
    {"cubic_second_derivatives", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, 3},
    {"cubic_mixed_derivatives", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER, 3},
    {"cubic_mixed_derivatives_2", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_2ND_LEFT_DER | DF_BC_1ST_RIGHT_DER, 3},
    {"cubic_free_end", DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_FREE_END, 1},
    {"natural_second_derivatives", DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, 3},
    {"natural_free_end", DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, 1},
    {"hermite", DF_PP_CUBIC, DF_PP_HERMITE, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, 3},
    {"hermite_second_derivatives", DF_PP_CUBIC, DF_PP_HERMITE, DF_BC_2ND_LEFT_DER | DF_BC_2ND_RIGHT_DER, 3},
    {"bessel", DF_PP_CUBIC, DF_PP_BESSEL, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, 2},
    {"bessel_not_a_knot", DF_PP_CUBIC, DF_PP_BESSEL, DF_BC_NOT_A_KNOT, 2},
    {"akima", DF_PP_CUBIC, DF_PP_AKIMA, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, 1},
    {"akima_free_end", DF_PP_CUBIC, DF_PP_AKIMA, DF_BC_FREE_END, 1},
    {"hyman", DF_PP_CUBIC, DF_PP_HYMAN, DF_BC_NOT_A_KNOT, 1},
};
template <typename T>
class Reproduction : public testing::Test {};
using Precisions = testing::Types<double, float>;
TYPED_TEST_SUITE(Reproduction, Precisions);

// All cases run inside one test per precision, and SCOPED_TRACE names the case that fails.
TYPED_TEST(Reproduction, PolynomialsOfTheSplinesDegreeExactly) {
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        reproduce<TypeParam>(c);
    }
}

// Maximum error of the spline of sin over [0, 3] with NX uniform knots (exact end slopes).
double sine_error(int nx, int order) {
    // The knots are x_i = 3i/(nx-1); for example, nx = 11 gives a step of 0.3.
    std::vector<double> x(nx), y(nx), scoeff(static_cast<size_t>(nx - 1) * order);
    for (int i = 0; i < nx; ++i) y[i] = std::sin(x[i] = 3.0 * i / (nx - 1));
    // The exact end slopes cos 0 and cos 3 are used only for the cubic; the linear spline gets
    // DF_NO_BC.
    const double bc[2] = {std::cos(0.0), std::cos(3.0)};
    Task task;
    EXPECT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
              DF_STATUS_OK);
    EXPECT_EQ(dfdEditPPSpline1D(task.handle, order, DF_PP_DEFAULT,
                                order == DF_PP_CUBIC ? DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER : DF_NO_BC, bc,
                                DF_NO_IC, nullptr, scoeff.data(), DF_NO_HINT),
              DF_STATUS_OK);
    EXPECT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
    const int nsite = 301;
    const double ends[2] = {0, 3};
    std::vector<double> r(nsite);
    // With DF_UNIFORM_PARTITION, ends gives 301 sites from 0 to 3 with step 0.01, matching
    // sin(3s/300) in the error loop.
    EXPECT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, nsite, ends, DF_UNIFORM_PARTITION, 0, nullptr,
                               nullptr, r.data(), DF_NO_HINT, nullptr),
              DF_STATUS_OK);
    double error = 0;
    for (int s = 0; s < nsite; ++s) error = std::fmax(error, std::fabs(r[s] - std::sin(3.0 * s / (nsite - 1))));
    return error;
}

TEST(Convergence, SmoothFunctionsAtTheExpectedOrder) {
    // Halving the step divides the error by 2^order (linear: 4, cubic: 16).
    EXPECT_GT(std::log2(sine_error(11, DF_PP_LINEAR) / sine_error(21, DF_PP_LINEAR)), 1.8);
    EXPECT_GT(std::log2(sine_error(11, DF_PP_CUBIC) / sine_error(21, DF_PP_CUBIC)), 3.7);
    // This absolute bound checks the cubic error itself, not just its rate.
    EXPECT_LT(sine_error(21, DF_PP_CUBIC), 2e-5);
}

// Piece J of a cubic at offset T from its knot: value, first and second derivative.
void cubic_at(const double *c, double t, double out[3]) {
    // The coefficients are in ascending powers of t and are evaluated by Horner's rule. out[1] and
    // out[2] are the first and second derivatives with respect to t.
    out[0] = c[0] + t * (c[1] + t * (c[2] + t * c[3]));
    out[1] = c[1] + t * (2 * c[2] + 3 * t * c[3]);
    out[2] = 2 * c[2] + 6 * t * c[3];
}

TEST(Periodic, SplineJoinsUpWithContinuousDerivatives) {
    // nx = 3 gives just two pieces, the smallest wrap-around.
    for (int nx : {3, 4, 12}) {
        SCOPED_TRACE(nx);
        std::vector<double> x(nx), y(nx), scoeff(static_cast<size_t>(nx - 1) * 4);
        for (int i = 0; i < nx; ++i) {
            const double u = static_cast<double>(i) / (nx - 1);
            // The sine term vanishes at u = 0 and u = 1, so the ends stay at 0 and 1 while the
            // interior knots are uneven.
            x[i] = u + 0.05 * std::sin(2 * M_PI * u);
            y[i] = std::sin(2 * M_PI * x[i]) + 0.3 * std::cos(4 * M_PI * x[i]);
        }
        // The end values are forced equal because the samples at 0 and 1 agree only up to
        // rounding.
        y[nx - 1] = y[0];
        Task task;
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_PERIODIC, nullptr, DF_NO_IC, nullptr,
                                    scoeff.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        for (int j = 0; j + 1 < nx; ++j) {
            // The end of piece j meets the start of piece j+1 (the last piece meets the first).
            double left[3], right[3];
            cubic_at(&scoeff[4 * j], x[j + 1] - x[j], left);
            // The modulo makes the last piece's successor piece 0, which checks the periodic join.
            cubic_at(&scoeff[4 * ((j + 1) % (nx - 1))], 0, right);
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(left[d], right[d], 1e-9 * (1 + std::fabs(right[d]))) << j << " " << d;
            // c_0 of piece j is the data value at its left knot.
            EXPECT_NEAR(scoeff[4 * j], y[j], 1e-14);
        }
    }
}

// Irregular data for the local spline types.
const std::vector<double> kLocalX = {0, 0.4, 1.1, 1.5, 2.6, 3.0, 3.3, 4.5};
// The values are not monotone and the steps are uneven.
const std::vector<double> kLocalY = {1.0, 1.3, 0.2, 0.25, 2.0, 2.1, 1.7, 0.9};

// Builds a cubic of the given type with end slopes bc and returns its (nx-1)*4 coefficients. It
// uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function.
std::vector<double> local_coefficients(int type, const double bc[2]) {
    const int nx = static_cast<int>(kLocalX.size());
    std::vector<double> scoeff(static_cast<size_t>(nx - 1) * 4);
    Task task;
    EXPECT_EQ(dfdNewTask1D(&task.handle, nx, kLocalX.data(), DF_NON_UNIFORM_PARTITION, 1, kLocalY.data(), DF_NO_HINT),
              DF_STATUS_OK);
    EXPECT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_CUBIC, type, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, bc, DF_NO_IC,
                                nullptr, scoeff.data(), DF_NO_HINT),
              DF_STATUS_OK);
    EXPECT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
    return scoeff;
}

TEST(LocalSlopes, BesselAndAkimaFollowTheirDefinitions) {
    const int nx = static_cast<int>(kLocalX.size());
    // h holds the cell widths and d the divided differences of the data.
    std::vector<double> h(nx - 1), d(nx - 1);
    for (int i = 0; i + 1 < nx; ++i) {
        h[i] = kLocalX[i + 1] - kLocalX[i];
        d[i] = (kLocalY[i + 1] - kLocalY[i]) / h[i];
    }
    // These are the first derivatives imposed at the left and right ends.
    const double bc[2] = {0.5, -0.75};
    const std::vector<double> bessel = local_coefficients(DF_PP_BESSEL, bc),
                              akima = local_coefficients(DF_PP_AKIMA, bc);
    // The slope at knot i is c_1 of piece i; the slope at the right end that of the last piece.
    for (const auto *c : {&bessel, &akima}) {
        EXPECT_NEAR((*c)[1], bc[0], 1e-14);
        double last[3];
        // Evaluates the last piece at its far end, x_{nx-1}, to get the value and slope there.
        cubic_at(&(*c)[4 * (nx - 2)], h[nx - 2], last);
        EXPECT_NEAR(last[0], kLocalY[nx - 1], 1e-12);
        EXPECT_NEAR(last[1], bc[1], 1e-12);
    }
    // Checks Bessel slopes at the interior knots only; the ends are fixed by bc.
    for (int i = 1; i + 1 < nx; ++i) {
        // Bessel: the slope at x_i of the parabola through x_{i-1}, x_i, x_{i+1}.
        EXPECT_NEAR(bessel[4 * i + 1], (h[i] * d[i - 1] + h[i - 1] * d[i]) / (h[i - 1] + h[i]), 1e-12) << i;
    }
    // i runs from 2 to nx - 3, where both d[i-2] and d[i+1] exist.
    for (int i = 2; i + 2 < nx; ++i) {
        // Akima: the differences' weighted mean, weights |d_{i+1} - d_i| and |d_{i-1} - d_{i-2}|.
        const double w1 = std::fabs(d[i + 1] - d[i]), w2 = std::fabs(d[i - 1] - d[i - 2]);
        EXPECT_NEAR(akima[4 * i + 1], (w1 * d[i - 1] + w2 * d[i]) / (w1 + w2), 1e-12) << i;
    }
}

// Subbotin's quadratic spline has nx cells on its own knots (the caller's or the midpoints of
// the data's cells): it passes through the data, is C1 at its knots, and its integral is that
// of its pieces.
TEST(Subbotin, InterpolatesOnItsOwnKnotsWithContinuousSlopes) {
    const int nx = static_cast<int>(kLocalX.size()) - 1;  // the local types' data but the last point
    const std::vector<double> x(kLocalX.begin(), kLocalX.begin() + nx), y(kLocalY.begin(), kLocalY.begin() + nx);
    // The caller's interior knots sit 30% of the way across each data cell; the first is 0 +
    // 0.3*0.4 = 0.12.
    std::vector<double> own(nx - 1);
    for (int j = 1; j < nx; ++j) own[j - 1] = x[j - 1] + 0.3 * (x[j] - x[j - 1]);
    const double bc[2] = {0.2, -0.1};
    for (int ic_type : {DF_NO_IC, DF_IC_Q_KNOT}) {
        SCOPED_TRACE(ic_type);
        std::vector<double> t(nx + 1);
        t[0] = x[0];
        t[nx] = x[nx - 1];
        // t mirrors the knots the spline should use: the two data ends plus either `own` or the
        // cell midpoints, nx + 1 knots bounding nx pieces.
        for (int j = 1; j < nx; ++j) t[j] = ic_type == DF_IC_Q_KNOT ? own[j - 1] : (x[j - 1] + x[j]) / 2;
        // Three coefficients for each of the nx pieces.
        std::vector<double> scoeff(static_cast<size_t>(nx) * 3);
        Task task;
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(
            dfdEditPPSpline1D(task.handle, DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER,
                              bc, ic_type, own.data(), scoeff.data(), DF_NO_HINT),
            DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        // Returns the value (d = 0) or slope of piece j at `at`, measured from that piece's knot
        // t[j].
        auto piece = [&](int j, double at, int d) {
            const double *c = &scoeff[3 * j], h = at - t[j];
            return d == 0 ? c[0] + h * (c[1] + h * c[2]) : c[1] + 2 * h * c[2];
        };
        // The slope at the start of the first piece must equal the left first-derivative
        // condition.
        EXPECT_NEAR(piece(0, t[0], 1), bc[0], 1e-12);
        // A quadratic's second derivative is 2 c_2, constant over the last piece.
        EXPECT_NEAR(2 * scoeff[3 * (nx - 1) + 2], bc[1], 1e-12);
        // The spline is C1: the value and slope agree at each interior knot.
        for (int j = 0; j + 1 < nx; ++j)
            for (int d = 0; d < 2; ++d) EXPECT_NEAR(piece(j, t[j + 1], d), piece(j + 1, t[j + 1], d), 1e-12) << j;
        // Through the data, and each site evaluated on the piece of its own knots' cell.
        std::vector<double> sites(x);
        // Probes 1e-3 either side of each interior spline knot. r holds the nx data sites first,
        // then one pair per knot.
        for (int j = 1; j < nx; ++j) sites.insert(sites.end(), {t[j] - 1e-3, t[j] + 1e-3});
        std::vector<double> r(sites.size());
        ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, static_cast<int>(sites.size()), sites.data(),
                                   DF_NO_HINT, 0, nullptr, nullptr, r.data(), DF_NO_HINT, nullptr),
                  DF_STATUS_OK);
        for (int i = 0; i < nx; ++i) EXPECT_NEAR(r[i], y[i], 1e-12) << i;
        for (int j = 1; j < nx; ++j) {
            // The left probe must use piece j - 1 and the right probe piece j, so cells follow t
            // and not the data knots.
            EXPECT_NEAR(r[nx + 2 * (j - 1)], piece(j - 1, t[j] - 1e-3, 0), 1e-13) << j;
            EXPECT_NEAR(r[nx + 2 * (j - 1) + 1], piece(j, t[j] + 1e-3, 0), 1e-13) << j;
        }
        long double expected = 0;
        // Each piece integrates exactly to h(c0 + h c1/2 + h^2 c2/3). t runs from x_0 to x_{nx-1},
        // so the sum is the integral over the data range.
        for (int j = 0; j < nx; ++j) {
            const double *c = &scoeff[3 * j], h = t[j + 1] - t[j];
            expected += h * (c[0] + h * (c[1] / 2 + h * c[2] / 3));
        }
        double integral = 0;
        ASSERT_EQ(dfdIntegrate1D(task.handle, DF_METHOD_PP, 1, &x[0], DF_NO_HINT, &x[nx - 1], DF_NO_HINT, nullptr,
                                 nullptr, &integral, DF_NO_HINT),
                  DF_STATUS_OK);
        EXPECT_NEAR(integral, static_cast<double>(expected), 1e-12);
    }
}

TEST(Hyman, MonotoneDataGiveAMonotoneSpline) {
    // A step in otherwise flat, increasing data: the C2 spline overshoots, Hyman's must not.
    const std::vector<double> x = {0, 1, 2, 3, 3.5, 4, 5, 6, 7};
    // Steps of 0.01 are flat, with a jump from 0.03 through 1.0 to 1.97 across the half-width
    // cells.
    const std::vector<double> y = {0, 0.01, 0.02, 0.03, 1.0, 1.97, 1.98, 1.99, 2.0};
    // 241 sites give a step of 7/240.
    const int nx = static_cast<int>(x.size()), nsite = 241;
    const double ends[2] = {0, 7};
    // Builds a not-a-knot cubic of the given type and samples it. ASSERT is usable inside because
    // the lambda returns void.
    auto sample = [&](int type, std::vector<double> &values) {
        std::vector<double> scoeff(static_cast<size_t>(nx - 1) * 4);
        Task task;
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_CUBIC, type, DF_BC_NOT_A_KNOT, nullptr, DF_NO_IC, nullptr,
                                    scoeff.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        values.assign(nsite, 0);
        ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, nsite, ends, DF_UNIFORM_PARTITION, 0, nullptr,
                                   nullptr, values.data(), DF_NO_HINT, nullptr),
                  DF_STATUS_OK);
        // Equality is exact: each piece starts at its data value.
        for (int j = 0; j + 1 < nx; ++j) EXPECT_EQ(scoeff[4 * j], y[j]);
    };
    std::vector<double> c2, hyman;
    sample(DF_PP_DEFAULT, c2);
    sample(DF_PP_HYMAN, hyman);
    // The worst values start at 0, so only decreases register.
    double c2_worst = 0, hyman_worst = 0;
    for (int s = 1; s < nsite; ++s) {
        c2_worst = std::fmin(c2_worst, c2[s] - c2[s - 1]);
        hyman_worst = std::fmin(hyman_worst, hyman[s] - hyman[s - 1]);
    }
    EXPECT_LT(c2_worst, -1e-3);  // the data do provoke an overshoot
    // A -1e-14 allowance absorbs rounding in flat stretches.
    EXPECT_GE(hyman_worst, -1e-14);
}

TEST(UniformPartition, EqualsTheSameKnotsGivenOneByOne) {
    // 13 knots run from -1 to 2 with a step of 3/12 = 0.25.
    const int nx = 13, order = 4;
    const double ends[2] = {-1, 2};
    std::vector<double> x(nx), y(nx);
    // x[i] is assigned inside the exp argument, so y is exp(0.5 x).
    for (int i = 0; i < nx; ++i) y[i] = std::exp(0.5 * (x[i] = -1 + i * (3.0 / (nx - 1))));
    std::vector<double> c_uniform(static_cast<size_t>(nx - 1) * order), c_listed(c_uniform.size());
    // The sites lie beyond both ends, at both end knots and in the interior, and they ascend,
    // which suits DF_SORTED_DATA.
    const std::vector<double> sites = {-1.5, -1, -0.75, 0.0, 0.3, 1.25, 2, 2.5};
    std::vector<double> r_uniform(sites.size() * 2), r_listed(r_uniform.size());
    std::vector<int> cells_uniform(sites.size()), cells_listed(sites.size());
    const int dorder[2] = {1, 1};
    // Pass 0 lists the knots one by one, and pass 1 gives only the ends.
    for (int uniform = 0; uniform < 2; ++uniform) {
        Task task;
        std::vector<double> &c = uniform ? c_uniform : c_listed;
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, uniform ? ends : x.data(),
                               uniform ? DF_UNIFORM_PARTITION : DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, order, DF_PP_DEFAULT, DF_BC_NOT_A_KNOT, nullptr, DF_NO_IC, nullptr,
                                    c.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        // DF_INTERP | DF_CELL returns the values, first derivatives and cells in one call.
        ASSERT_EQ(
            dfdInterpolate1D(task.handle, DF_INTERP | DF_CELL, DF_METHOD_PP, static_cast<int>(sites.size()),
                             sites.data(), DF_SORTED_DATA, 2, dorder, nullptr, (uniform ? r_uniform : r_listed).data(),
                             DF_NO_HINT, (uniform ? cells_uniform : cells_listed).data()),
            DF_STATUS_OK);
    }
    // Coefficients and results are compared within 1e-12; the cells must match exactly.
    for (size_t k = 0; k < c_uniform.size(); ++k) EXPECT_NEAR(c_uniform[k], c_listed[k], 1e-12) << k;
    for (size_t k = 0; k < r_uniform.size(); ++k) EXPECT_NEAR(r_uniform[k], r_listed[k], 1e-12) << k;
    EXPECT_EQ(cells_uniform, cells_listed);
}

}  // namespace
}  // namespace df_test
