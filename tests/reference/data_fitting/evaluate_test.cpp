// Cell search, the look-up and stepwise constant interpolants, several functions in every
// storage and results layout, the Ex forms' callbacks and the Fortran forms.
#include "df_support.h"

extern "C" {
// Fortran-callable entry points are declared here with C linkage. Every argument goes by address,
// scalars included, and that is what lets the last test pass null for the optional integers.
int dfdnewtask1d_(DFTaskPtr *, const int *, const double *, const int *, const int *, const double *, const int *);
int dfdeditppspline1d_(DFTaskPtr *, const int *, const int *, const int *, const double *, const int *, const double *,
                       const double *, const int *);
int dfdconstruct1d_(DFTaskPtr *, const int *, const int *);
int dfdinterpolate1d_(DFTaskPtr *, const int *, const int *, const int *, const double *, const int *, const int *,
                      const int *, const double *, double *, const int *, int *);
// This is the one entry point declared in upper case. It takes the handle's address, so it can
// reset the caller's handle, and the Fortran test checks that it does.
int DFDELETETASK_(DFTaskPtr *);
int dfsnewtask1d_(DFTaskPtr *, const int *, const float *, const int *, const int *, const float *, const int *);
int dfseditppspline1d_(DFTaskPtr *, const int *, const int *, const int *, const float *, const int *, const float *,
                       const float *, const int *);
int dfsconstruct1d_(DFTaskPtr *, const int *, const int *);
int dfsintegrate1d_(DFTaskPtr *, const int *, const int *, const float *, const int *, const float *, const int *,
                    const float *, const float *, float *, const int *);
}

namespace df_test {
namespace {

// The typed fixture is empty, so each Cells test body runs once for double and once for float,
// calling the library through Df<T>.
template <typename T>
class Cells : public testing::Test {};
using Precisions = testing::Types<double, float>;
TYPED_TEST_SUITE(Cells, Precisions);

// Cell i holds [x_{i-1}, x_i); cell 0 lies left of x_0, cell nx at and right of x_{nx-1}.
TYPED_TEST(Cells, KnotsBelongToTheCellOnTheirRightAndTheEndsGetZeroAndNx) {
    using T = TypeParam;
    // The y values are never read back. A task needs function values, but only the partition
    // matters for the cell search.
    const std::vector<T> x = {0, 1, 2.5, 4}, y = {0, 0, 0, 0};
    const std::vector<T> sites = {-1, 0, 0.5, 1, 2.5, 3.9, 4, 5};
    // Worked cases: site 2.5 equals knot x_2, so it lands in cell 3, which is [2.5, 4). Site 4
    // equals the last knot and gets nx = 4, the same as site 5. Site -1 gets 0.
    const std::vector<int> expected = {0, 1, 1, 2, 3, 3, 4, 4};
    const int nsite = static_cast<int>(sites.size());
    Task task;
    ASSERT_EQ(Df<T>::new_task(&task.handle, 4, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
              DF_STATUS_OK);
    // The buffer is prefilled with -7, a value no cell can take, so any site the search leaves
    // unwritten fails the comparison.
    std::vector<int> cells(nsite, -7);
    ASSERT_EQ(Df<T>::search(task.handle, DF_METHOD_STD, nsite, sites.data(), DF_NO_HINT, nullptr, cells.data()),
              DF_STATUS_OK);
    EXPECT_EQ(cells, expected);
    // The same cells from the interpolation function asked for cells only.
    std::vector<int> from_interpolation(nsite, -7);
    // DF_CELL asks only for cells, so no derivative orders and no result buffer are passed.
    // DF_SORTED_DATA holds because these sites ascend.
    ASSERT_EQ(Df<T>::interpolate(task.handle, DF_CELL, DF_METHOD_PP, nsite, sites.data(), DF_SORTED_DATA, 0, nullptr,
                                 nullptr, nullptr, DF_NO_HINT, from_interpolation.data()),
              DF_STATUS_OK);
    EXPECT_EQ(from_interpolation, expected);

    // A uniform partition {0, 3} of four knots and uniformly spaced sites {-1, ..., 4}.
    const T ends[2] = {0, 3}, site_ends[2] = {-1, 4};
    Task uniform;
    // With DF_UNIFORM_PARTITION the two x values are the ends, and nx = 4 spreads the knots as 0,
    // 1, 2, 3.
    ASSERT_EQ(Df<T>::new_task(&uniform.handle, 4, ends, DF_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT), DF_STATUS_OK);
    std::vector<int> uniform_cells(11, -7);
    // Here the site hint is DF_UNIFORM_PARTITION too, so site_ends gives only the first and last
    // of 11 equally spaced sites: a step of (4 - (-1)) / 10 = 0.5.
    ASSERT_EQ(Df<T>::search(uniform.handle, DF_METHOD_STD, 11, site_ends, DF_UNIFORM_PARTITION, nullptr,
                            uniform_cells.data()),
              DF_STATUS_OK);
    // Sites -1, -0.5, 0, 0.5, ..., 4 against knots 0, 1, 2, 3.
    EXPECT_EQ(uniform_cells, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
}

// The caller's search callback decides the cells it flags; the library searches the others.
template <typename T>
int every_other_site(long long *n, T site[], long long cell[], int flag[], void *params,
                     dfSearchCallBackLibraryParams *) {
    // params carries the test's counter through the library to the callback.
    int *calls = static_cast<int *>(params);
    for (long long i = 0; i < *n; ++i) {
        // Sites above 10 are claimed and forced into cell 2. A zero flag leaves the site to the
        // library's own search.
        flag[i] = site[i] > 10;
        if (flag[i]) cell[i] = 2;
        // This counts sites, not invocations, so a total of 3 shows each site reached the callback
        // exactly once, however the library batches them.
        ++*calls;
    }
    return DF_STATUS_OK;
}

TYPED_TEST(Cells, SearchCallbackDecidesTheCellsItFlags) {
    using T = TypeParam;
    const std::vector<T> x = {0, 1, 2.5, 4}, y = {0, 0, 0, 0}, sites = {0.5, 50, 3};
    Task task;
    ASSERT_EQ(Df<T>::new_task(&task.handle, 4, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
              DF_STATUS_OK);
    std::vector<int> cells(3, -7);
    int calls = 0;
    ASSERT_EQ(Df<T>::search_ex(task.handle, DF_METHOD_STD, 3, sites.data(), DF_NO_HINT, nullptr, cells.data(),
                               every_other_site<T>, &calls),
              DF_STATUS_OK);
    // Site 50 lies right of the partition, where the library would give 4, so the 2 shows the
    // callback's cell wins. Sites 0.5 and 3 keep the library's cells 1 and 3.
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls, 3);
}

// Knots 0, 1, 2, 3 carry the values 10, 20, 30, 40. Each case lists sites, expected values and the
// integral over [0.5, 2.5].
TEST(Stepwise, LookUpAndStepwiseConstantsReadTheDataAndIntegrate) {
    const std::vector<double> x = {0, 1, 2, 3}, y = {10, 20, 30, 40};
    struct Expect {
        int type;
        std::vector<double> sites, values;
        double integral;  // over [0.5, 2.5]
    } cases[] = {
        {DF_CR_STEPWISE_CONST_INTERPOLANT, {-1, 0, 0.5, 1, 2.99, 3, 4}, {10, 10, 10, 20, 30, 40, 40}, 40},
        {DF_CL_STEPWISE_CONST_INTERPOLANT, {-1, 0, 0.5, 1, 1.01, 3, 4}, {10, 10, 20, 20, 30, 40, 40}, 60},
        {DF_LOOKUP_INTERPOLANT, {2, 0, 3, 1}, {30, 10, 40, 20}, 0},
    };
    // The DF_CR case takes the value of the knot at or left of the site: 0.5 gives 10, 1 gives 20,
    // and the integral is 0.5*10 + 20 + 0.5*30 = 40. The DF_CL case takes the value of the knot at
    // or right of the site: 0.5 gives 20, 1.01 gives 30, and the integral is 0.5*20 + 30 + 0.5*40
    // = 60.
    for (const Expect &c : cases) {
        SCOPED_TRACE(c.type);
        Task task;
        ASSERT_EQ(dfdNewTask1D(&task.handle, 4, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        // No boundary or internal conditions and a null coefficient buffer are passed; the test
        // expects these interpolant types to construct without either.
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_STD, c.type, DF_NO_BC, nullptr, DF_NO_IC, nullptr, nullptr,
                                    DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        const int nsite = static_cast<int>(c.sites.size());
        std::vector<double> r(nsite, -1);
        // The look-up case sends its sites unsorted, so the site hint is DF_NO_HINT rather than
        // DF_SORTED_DATA.
        ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, nsite, c.sites.data(), DF_NO_HINT, 0, nullptr,
                                   nullptr, r.data(), DF_NO_HINT, nullptr),
                  DF_STATUS_OK);
        EXPECT_EQ(r, c.values);
        // Only the two stepwise types are integrated; no integral is checked for the look-up case.
        if (c.type == DF_LOOKUP_INTERPOLANT) continue;
        const double l = 0.5, rr = 2.5;
        double integral = 0;
        ASSERT_EQ(dfdIntegrate1D(task.handle, DF_METHOD_PP, 1, &l, DF_NO_HINT, &rr, DF_NO_HINT, nullptr, nullptr,
                                 &integral, DF_NO_HINT),
                  DF_STATUS_OK);
        EXPECT_NEAR(integral, c.integral, 1e-12);
    }
}

// DF_INTERP_USER_CELL evaluates each site on the polynomial of the cell the caller names.
TEST(UserCells, EachSiteOnThePolynomialOfItsGivenCell) {
    // y alternates 0, 1, 0, 1, so neighbouring pieces of the linear spline lie on different lines
    // and the chosen cell shows in the value.
    const double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 0, 1}, sites[3] = {2.5, 2.5, 2.5};
    // Each linear piece needs two coefficients, so three cells need six.
    double scoeff[6], r[3] = {};
    int cells[3] = {3, 1, 0};  // its own cell, the first cell, left of the partition
    Task task;
    ASSERT_EQ(dfdNewTask1D(&task.handle, 4, x, DF_NON_UNIFORM_PARTITION, 1, y, DF_NO_HINT), DF_STATUS_OK);
    ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr, DF_NO_IC, nullptr, scoeff,
                                DF_NO_HINT),
              DF_STATUS_OK);
    ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
    // The last argument, an output of cells elsewhere, here feeds each site's cell in. With the
    // same site 2.5 three times, only the given cell can change the result.
    ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP_USER_CELL, DF_METHOD_PP, 3, sites, DF_NO_HINT, 0, nullptr,
                               nullptr, r, DF_NO_HINT, cells),
              DF_STATUS_OK);
    // Cell 3: the line from (2, 0) to (3, 1); cells 1 and 0: the line y = x continued.
    EXPECT_EQ(r[0], 0.5);
    EXPECT_EQ(r[1], 2.5);
    EXPECT_EQ(r[2], 2.5);
    EXPECT_EQ(cells[0], 3);  // the caller's cells are input only
}

// Two functions of six knots in each storage of y; results in each published layout.
TEST(SeveralFunctions, EveryStorageAndResultsLayoutAgreeWithOneFunctionAtATime) {
    // Two cubic functions (order 4) are evaluated at three sites, with two result slots per site:
    // the value and the first derivative.
    const int nx = 6, ny = 2, order = 4, nsite = 3, nder = 2;
    const std::vector<double> x = {0, 0.5, 1.5, 2, 3, 3.2};
    std::vector<double> f[2] = {std::vector<double>(nx), std::vector<double>(nx)};
    for (int i = 0; i < nx; ++i) {
        f[0][i] = std::sin(x[i]);
        f[1][i] = 1 + x[i] * x[i] * 0.3 - std::cos(2 * x[i]);
    }
    // rows holds f[0] followed by f[1]. cols interleaves them: f0(x_0), f1(x_0), f0(x_1), and so
    // on.
    std::vector<double> rows(f[0]), cols(2 * nx);
    rows.insert(rows.end(), f[1].begin(), f[1].end());
    for (int i = 0; i < nx; ++i) {
        cols[2 * i] = f[0][i];
        cols[2 * i + 1] = f[1][i];
    }
    const std::vector<double> sites = {-0.3, 1.7, 3.1};
    // A 1 at position d requests derivative d, so {1, 1} selects the value and the first
    // derivative.
    const int dorder[2] = {1, 1};
    // Reference: each function on its own task (results: sites, then value and first derivative).
    std::vector<double> single_coeff[2], single_r[2];
    for (int k = 0; k < 2; ++k) {
        Task task;
        // One function's coefficients: (6 - 1) * 4 = 20.
        single_coeff[k].assign((nx - 1) * order, 0);
        single_r[k].assign(nsite * nder, 0);
        // This task gets DF_NO_HINT for x, and the tasks below get DF_NON_UNIFORM_PARTITION. The
        // coefficient comparison expects both to read the same knots.
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NO_HINT, 1, f[k].data(), DF_NO_HINT), DF_STATUS_OK);
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, order, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                                    single_coeff[k].data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, nsite, sites.data(), DF_NO_HINT, nder, dorder,
                                   nullptr, single_r[k].data(), DF_NO_HINT, nullptr),
                  DF_STATUS_OK);
    }
    for (int storage : {DF_MATRIX_STORAGE_ROWS, DF_MATRIX_STORAGE_COLS, DF_1ST_COORDINATE}) {
        SCOPED_TRACE(storage);
        Task task;
        // One buffer holds the coefficients of both functions, with function k's 20 starting at k
        // * 20, as the comparison below indexes them.
        std::vector<double> scoeff(ny * (nx - 1) * order);
        // With DF_1ST_COORDINATE the task first sees only f[0]. The second function is supplied by
        // pointer through dfdEditIdxPtr at index 1.
        const double *y = storage == DF_MATRIX_STORAGE_ROWS   ? rows.data()
                          : storage == DF_MATRIX_STORAGE_COLS ? cols.data()
                                                              : f[0].data();
        ASSERT_EQ(dfdNewTask1D(&task.handle, nx, x.data(), DF_NON_UNIFORM_PARTITION, ny, y, storage), DF_STATUS_OK);
        if (storage == DF_1ST_COORDINATE) {
            ASSERT_EQ(dfdEditIdxPtr(task.handle, DF_Y, 1, f[1].data()), DF_STATUS_OK);
        }
        ASSERT_EQ(dfdEditPPSpline1D(task.handle, order, DF_PP_NATURAL, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                                    scoeff.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < (nx - 1) * order; ++j)
                EXPECT_NEAR(scoeff[k * (nx - 1) * order + j], single_coeff[k][j], 1e-14) << k << " " << j;
        // Each layout hint is paired with the index of function fn, site s, derivative d. For
        // example, fn = 1, s = 0, d = 1 sits at 7 in the functions-sites-derivatives layout, at 9
        // in functions-derivatives-sites, and at 3 in both sites-first layouts.
        struct Layout {
            int hint;
            int (*at)(int fn, int s, int d);
        } layouts[] = {
            {DF_NO_HINT, [](int fn, int s, int d) { return (fn * nsite + s) * nder + d; }},
            {DF_MATRIX_STORAGE_FUNCS_SITES_DERS, [](int fn, int s, int d) { return (fn * nsite + s) * nder + d; }},
            {DF_MATRIX_STORAGE_FUNCS_DERS_SITES, [](int fn, int s, int d) { return (fn * nder + d) * nsite + s; }},
            {DF_MATRIX_STORAGE_SITES_FUNCS_DERS, [](int fn, int s, int d) { return (s * ny + fn) * nder + d; }},
            {DF_MATRIX_STORAGE_SITES_DERS_FUNCS, [](int fn, int s, int d) { return (s * nder + d) * ny + fn; }},
        };
        for (const Layout &layout : layouts) {
            // The -99 fill catches any entry the layout leaves unwritten.
            std::vector<double> r(ny * nsite * nder, -99);
            ASSERT_EQ(dfdInterpolate1D(task.handle, DF_INTERP, DF_METHOD_PP, nsite, sites.data(), DF_NO_HINT, nder,
                                       dorder, nullptr, r.data(), layout.hint, nullptr),
                      DF_STATUS_OK);
            // The reference single_r is site-major, holding the value then the derivative, so its
            // index is s * 2 + d.
            for (int k = 0; k < ny; ++k)
                for (int s = 0; s < nsite; ++s)
                    for (int d = 0; d < nder; ++d)
                        EXPECT_NEAR(r[layout.at(k, s, d)], single_r[k][s * nder + d], 1e-14) << layout.hint;
        }
        // Integrals: functions by rows (the default) or limits by rows.
        const double llim[2] = {0.1, -1}, rlim[2] = {3.2, 0.7};
        // Two intervals for two functions give four integrals in either layout. The interval from
        // -1 to 0.7 starts left of the partition.
        std::vector<double> by_rows(4), by_cols(4);
        ASSERT_EQ(dfdIntegrate1D(task.handle, DF_METHOD_PP, 2, llim, DF_NO_HINT, rlim, DF_NO_HINT, nullptr, nullptr,
                                 by_rows.data(), DF_MATRIX_STORAGE_ROWS),
                  DF_STATUS_OK);
        ASSERT_EQ(dfdIntegrate1D(task.handle, DF_METHOD_PP, 2, llim, DF_NO_HINT, rlim, DF_NO_HINT, nullptr, nullptr,
                                 by_cols.data(), DF_MATRIX_STORAGE_COLS),
                  DF_STATUS_OK);
        // Both layouts hold the same integrals, so equality is exact: function k over interval i
        // sits at k*2+i by rows and at i*2+k by columns.
        for (int k = 0; k < ny; ++k)
            for (int i = 0; i < 2; ++i) EXPECT_EQ(by_rows[k * 2 + i], by_cols[i * ny + k]);
    }
}

// Extrapolation callbacks: 100 + site on the left, 200 + site on the right; they record cells.
struct Recorder {
    // Records the cell numbers the library hands the callback, in call order.
    std::vector<long long> cells;
    // The callback returns this value, so a test can make it fail.
    int status = DF_STATUS_OK;
};
// kOffset tells the left callback (100) from the right one (200): site -1 becomes 99 and site 5
// becomes 205.
template <int kOffset>
int extrapolate(long long *n, long long cell[], double site[], double r[], void *params,
                dfInterpCallBackLibraryParams *) {
    Recorder *recorder = static_cast<Recorder *>(params);
    for (long long i = 0; i < *n; ++i) {
        r[i] = kOffset + site[i];
        recorder->cells.push_back(cell[i]);
    }
    return recorder->status;
}

// Integrates a constant density over each [lp, rp], so r is kDensity times the width, and logs
// both limits into the vector passed as params.
template <int kDensity>
int integrate_constant(long long *n, double lp[], double rp[], double r[], void *params,
                       dfIntegrCallBackLibraryParams *) {
    std::vector<double> *seen = static_cast<std::vector<double> *>(params);
    for (long long i = 0; i < *n; ++i) {
        r[i] = kDensity * (rp[i] - lp[i]);
        seen->insert(seen->end(), {lp[i], rp[i]});
    }
    return DF_STATUS_OK;
}

TEST(ExForms, CallbacksTakeOverOutsideThePartitionAndInside) {
    // These are samples of x^2 at 0 to 4. The linear spline's four pieces need 4 * 2 coefficients.
    const std::vector<double> x = {0, 1, 2, 3, 4}, y = {0, 1, 4, 9, 16};
    std::vector<double> scoeff(4 * 2);
    Task task;
    ASSERT_EQ(dfdNewTask1D(&task.handle, 5, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT), DF_STATUS_OK);
    ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr, DF_NO_IC, nullptr,
                                scoeff.data(), DF_NO_HINT),
              DF_STATUS_OK);
    ASSERT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);

    const std::vector<double> sites = {-1, 0.5, 4, 5};
    std::vector<double> r(4, -1);
    Recorder left, right;
    ASSERT_EQ(dfdInterpolateEx1D(task.handle, DF_INTERP, DF_METHOD_PP, 4, sites.data(), DF_NO_HINT, 0, nullptr, nullptr,
                                 r.data(), DF_NO_HINT, nullptr, extrapolate<100>, &left, extrapolate<200>, &right,
                                 nullptr, nullptr, nullptr, nullptr),
              DF_STATUS_OK);
    // Site 0.5 is on the piece y = x. Site 4, the last knot, gets the spline's 16 rather than a
    // callback's 204, so only site 5 goes to the right callback.
    EXPECT_EQ(r, (std::vector<double>{99, 0.5, 16, 205}));
    EXPECT_EQ(left.cells, (std::vector<long long>{0}));
    // The callbacks saw cells 0 and nx = 5, the two outside cells of the cell search.
    EXPECT_EQ(right.cells, (std::vector<long long>{5}));
    // A callback's negative status stops the call and comes back.
    left.status = -5;
    // Only the left callback is given, and its -5 comes back as the call's status. left.cells
    // keeps growing here but is not checked again.
    EXPECT_EQ(dfdInterpolateEx1D(task.handle, DF_INTERP, DF_METHOD_PP, 4, sites.data(), DF_NO_HINT, 0, nullptr, nullptr,
                                 r.data(), DF_NO_HINT, nullptr, extrapolate<100>, &left, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              -5);

    // Integration over [-2, 5]: left portion [-2, 0] by density 10, inside the trapezoids of x^2
    // (22), right portion [4, 5] by density 20; then the inside by density 1000 too.
    std::vector<double> seen_left, seen_right, seen_inside;
    // The second interval is the first reversed, so its expected integral is the negative: -62.
    const double llim[2] = {-2, 5}, rlim[2] = {5, -2};
    double integrals[2];
    ASSERT_EQ(dfdIntegrateEx1D(task.handle, DF_METHOD_PP, 2, llim, DF_NO_HINT, rlim, DF_NO_HINT, nullptr, nullptr,
                               integrals, DF_NO_HINT, integrate_constant<10>, &seen_left, integrate_constant<20>,
                               &seen_right, nullptr, nullptr, nullptr, nullptr),
              DF_STATUS_OK);
    // Left portion 10 * 2 = 20, right portion 20 * 1 = 20, and the inside trapezoids 0.5 + 2.5 +
    // 6.5 + 12.5 = 22.
    EXPECT_NEAR(integrals[0], 20 + 22 + 20, 1e-12);
    EXPECT_NEAR(integrals[1], -62, 1e-12);
    // Each limit pair is logged once per interval. The reversed interval also arrives as (-2, 0)
    // and (4, 5), in ascending order.
    EXPECT_EQ(seen_left, (std::vector<double>{-2, 0, -2, 0}));
    EXPECT_EQ(seen_right, (std::vector<double>{4, 5, 4, 5}));
    // This call covers one interval with only the inside callback. Its density 1000 over [0, 4]
    // gives 4000.
    ASSERT_EQ(dfdIntegrateEx1D(task.handle, DF_METHOD_PP, 1, llim, DF_NO_HINT, rlim, DF_NO_HINT, nullptr, nullptr,
                               integrals, DF_NO_HINT, nullptr, nullptr, nullptr, nullptr, integrate_constant<1000>,
                               &seen_inside, nullptr, nullptr),
              DF_STATUS_OK);
    // Without extrapolation callbacks the end polynomials continue: on [-2, 0] the line through
    // (0, 0) and (1, 1), integral -2; on [4, 5] the line 16 + 7 (x - 4), integral 19.5.
    EXPECT_NEAR(integrals[0], -2 + 4000 + 19.5, 1e-12);
    // The inside callback receives the whole inside span [0, 4] at once, not one call per cell.
    EXPECT_EQ(seen_inside, (std::vector<double>{0, 4}));
}

TEST(FortranForms, NullOptionalIntegersCountAsZero) {
    // These constants are held in variables because the Fortran forms take every scalar by
    // address.
    const int nx = 5, ny = 1, order = DF_PP_CUBIC, type = DF_PP_DEFAULT, bc_type = DF_BC_NOT_A_KNOT;
    const int format = DF_PP_SPLINE, method = DF_METHOD_STD, interp = DF_INTERP, pp = DF_METHOD_PP, nsite = 3;
    const double x[nx] = {0, 1, 2.5, 3, 4}, y[nx] = {1, 3, 2, 0.5, 1.5}, sites[nsite] = {-0.5, 1.2, 3.7};
    double scoeff[(nx - 1) * 4], fortran[nsite] = {}, c_form[nsite] = {};
    // The Fortran forms write the new handle through this pointer.
    DFTaskPtr task = nullptr;
    // xhint and yhint absent: no hint, rows.
    ASSERT_EQ(dfdnewtask1d_(&task, &nx, x, nullptr, &ny, y, nullptr), DF_STATUS_OK);
    // bc, ic_type, ic and the coefficient hint are absent. The not-a-knot cubic needs no boundary
    // values.
    ASSERT_EQ(dfdeditppspline1d_(&task, &order, &type, &bc_type, nullptr, nullptr, nullptr, scoeff, nullptr),
              DF_STATUS_OK);
    ASSERT_EQ(dfdconstruct1d_(&task, &format, &method), DF_STATUS_OK);
    // sitehint, ndorder and rhint absent: no hint, the values, functions by rows.
    ASSERT_EQ(dfdinterpolate1d_(&task, &interp, &pp, &nsite, sites, nullptr, nullptr, nullptr, nullptr, fortran,
                                nullptr, nullptr),
              DF_STATUS_OK);
    // The C form on the same handle, with explicit DF_NO_HINT and zero derivative orders, gives
    // the reference values.
    ASSERT_EQ(dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, nsite, sites, DF_NO_HINT, 0, nullptr, nullptr, c_form,
                               DF_NO_HINT, nullptr),
              DF_STATUS_OK);
    // Equality is exact: both forms are expected to run the same computation.
    for (int s = 0; s < nsite; ++s) EXPECT_EQ(fortran[s], c_form[s]);
    EXPECT_EQ(DFDELETETASK_(&task), DF_STATUS_OK);
    // Deleting through the handle's address leaves the handle null.
    EXPECT_EQ(task, nullptr);

    // Single precision integration with llimhint, rlimhint and rhint absent.
    const float xf[3] = {0, 1, 2}, yf[3] = {1, 2, 0};
    // `one` serves both as ny and as the number of integration intervals.
    const int three = 3, linear = DF_PP_LINEAR, one = 1;
    float coeff[4], integral = 0;
    const float l = 0.5f, r = 2.0f;
    ASSERT_EQ(dfsnewtask1d_(&task, &three, xf, nullptr, &one, yf, nullptr), DF_STATUS_OK);
    // bc_type is absent as well, so the linear spline gets no boundary conditions.
    ASSERT_EQ(dfseditppspline1d_(&task, &linear, &type, nullptr, nullptr, nullptr, nullptr, coeff, nullptr),
              DF_STATUS_OK);
    ASSERT_EQ(dfsconstruct1d_(&task, &format, &method), DF_STATUS_OK);
    ASSERT_EQ(dfsintegrate1d_(&task, &pp, &one, &l, nullptr, &r, nullptr, nullptr, nullptr, &integral, nullptr),
              DF_STATUS_OK);
    // The line runs through (0, 1), (1, 2) and (2, 0). The trapezoid on [0.5, 1] is 0.5*(1.5+2)/2
    // = 0.875, and on [1, 2] it is (2+0)/2 = 1, for 1.875 in total.
    EXPECT_NEAR(integral, 0.5f * (1.5f + 2) / 2 + (2 + 0) / 2.0f, 1e-6);
    // The C delete accepts the handle the Fortran form created.
    EXPECT_EQ(dfDeleteTask(&task), DF_STATUS_OK);
}

}  // namespace
}  // namespace df_test
