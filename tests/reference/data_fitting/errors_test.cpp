// Bad input: each call gets its published status and writes nothing (the results, cells and
// coefficient arrays keep their sentinels, including the guard words past their ends).
#include <climits>
#include <functional>

#include "df_support.h"

namespace df_test {
namespace {

// Feeds the data-fitting entry points invalid arguments and checks the exact status each call
// returns. Each case gets a fresh Scene whose cubic task was already built successfully. After the
// call, its coefficients, the spare coefficient array, the results and the cells must all still
// hold their sentinels. Many cases chain steps with the GNU `a ?: b` operator, which yields the
// first nonzero status, so the failing step's status is what gets compared. A final test reads the
// recorded parameters back through the query functions. kSentinel is the value every double output
// array starts with.
constexpr double kSentinel = -12345.5;
constexpr int kCellSentinel = -777;
// The coefficient arrays hold (kNx-1)*4 = 20 cubic coefficients plus kGuard = 8 guard entries, 28
// in all. A write past the end therefore also changes a sentinel.
constexpr int kNx = 6, kGuard = 8;

// A constructed cubic task of six knots, and sentinel-filled arrays for results, cells and the
// coefficients of a construction that must fail.
struct Scene {
    std::vector<double> x = {0, 0.5, 1.5, 2, 3, 3.5}, y = {1, 2, 0, 1, 3, 2};
    // Receives the coefficients of the construction done in the constructor. After each case it
    // must equal the copy taken before the call.
    std::vector<double> scoeff = std::vector<double>((kNx - 1) * 4 + kGuard, kSentinel);
    // This is where respline points the spline, so a construction that writes anything despite
    // failing shows up here.
    std::vector<double> fresh = std::vector<double>((kNx - 1) * 4 + kGuard, kSentinel);
    std::vector<double> r = std::vector<double>(64, kSentinel);
    std::vector<int> cells = std::vector<int>(16, kCellSentinel);
    // The sites lie inside [0, 3.5], and 1.5 falls exactly on a knot.
    const double sites[3] = {0.2, 1.5, 3.1}, bc[2] = {0, 0};
    const int dorder[2] = {1, 1};
    Task task;
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a
    // constructor. The order matters: the task must exist before the spline is edited, and the
    // edit must come before construction.
    Scene() {
        EXPECT_EQ(dfdNewTask1D(&task.handle, kNx, x.data(), DF_NON_UNIFORM_PARTITION, 1, y.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        EXPECT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_NOT_A_KNOT, nullptr, DF_NO_IC,
                                    nullptr, scoeff.data(), DF_NO_HINT),
                  DF_STATUS_OK);
        EXPECT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
    }
    // Points the task's spline at the sentinel array with the given parameters.
    int respline(int order, int type, int bc_type, const double *b, int ic_type = DF_NO_IC,
                 const double *ic = nullptr) {
        // Replaces all spline parameters at once, so any boundary or internal conditions the case
        // does not pass revert to none.
        return dfdEditPPSpline1D(task.handle, order, type, bc_type, b, ic_type, ic, fresh.data(), DF_NO_HINT);
    }
    int construct() { return dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD); }
    // The derivative flags are always dorder, and no data hint is given. Only the arguments the
    // cases vary are exposed.
    int interpolate(int type, int method, int nsite, const double *s, int sitehint, int ndorder, double *res, int rhint,
                    int *cell) {
        return dfdInterpolate1D(task.handle, type, method, nsite, s, sitehint, ndorder, dorder, nullptr, res, rhint,
                                cell);
    }
    int integrate(int nlim, const double *l, const double *rr, double *res, int rhint) {
        // Uses piecewise-polynomial integration, no hints on the limits, and no callback arrays.
        return dfdIntegrate1D(task.handle, DF_METHOD_PP, nlim, l, DF_NO_HINT, rr, DF_NO_HINT, nullptr, nullptr, res,
                              rhint);
    }
};

struct Case {
    const char *name;
    int expected;
    std::function<int(Scene &)> call;
};

// Each case on a scene of its own.
template <size_t N>
void expect_statuses(const Case (&cases)[N]) {
    // A new Scene per case keeps the edits of one case from reaching the next, and each scene's
    // Task deletes its own handle.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // The copy is taken after construction, so any later change to the coefficients counts as
        // a write by the failing call.
        const std::vector<double> constructed = s.scoeff;
        EXPECT_EQ(c.call(s), c.expected);
        EXPECT_EQ(s.scoeff, constructed);
        for (double v : s.fresh) EXPECT_EQ(v, kSentinel);
        for (double v : s.r) EXPECT_EQ(v, kSentinel);
        for (int cell : s.cells) EXPECT_EQ(cell, kCellSentinel);
    }
}

// 1 before 0.5 breaks the ascending order.
const double kUnsorted[kNx] = {0, 1, 0.5, 2, 3, 4};
// 0.5 is a knot, but 1.0 lies between the knots 0.5 and 1.5, which the lookup case relies on.
const double kSites[2] = {0.5, 1.0};

// Task creation: the handle stays null.
const Case kCreation[] = {
    {"new_null_handle", DF_ERROR_NULL_TASK_DESCRIPTOR,
     [](Scene &s) { return dfdNewTask1D(nullptr, kNx, s.x.data(), DF_NO_HINT, 1, s.y.data(), DF_NO_HINT); }},
    {"new_one_knot", DF_ERROR_BAD_NX,
     [](Scene &s) {
         // The handle starts non-null (the scene's address), so finding it null afterwards proves
         // the failed call cleared it. If it was not cleared, the case returns 0 and fails.
         DFTaskPtr t = &s;
         const int status = dfdNewTask1D(&t, 1, s.x.data(), DF_NO_HINT, 1, s.y.data(), DF_NO_HINT);
         return t == nullptr ? status : 0;
     }},
    {"new_null_x", DF_ERROR_BAD_X,
     [](Scene &s) {
         Task t;
         return dfdNewTask1D(&t.handle, kNx, nullptr, DF_NO_HINT, 1, s.y.data(), DF_NO_HINT);
     }},
    {"new_unsorted_x", DF_ERROR_BAD_X,
     [](Scene &s) {
         Task t;
         const int status = dfdNewTask1D(&t.handle, kNx, kUnsorted, DF_NO_HINT, 1, s.y.data(), DF_NO_HINT);
         return t.handle == nullptr ? status : 0;
     }},
    {"new_empty_uniform", DF_ERROR_BAD_X,
     [](Scene &s) {
         Task t;
         // The two ends of a uniform partition are equal, so the interval is empty.
         const double ends[2] = {1, 1};
         return dfdNewTask1D(&t.handle, kNx, ends, DF_UNIFORM_PARTITION, 1, s.y.data(), DF_NO_HINT);
     }},
    {"new_bad_xhint", DF_ERROR_BAD_X_HINT,
     [](Scene &s) {
         Task t;
         return dfdNewTask1D(&t.handle, kNx, s.x.data(), 3, 1, s.y.data(), DF_NO_HINT);
     }},
    {"new_no_functions", DF_ERROR_BAD_NY,
     [](Scene &s) {
         Task t;
         return dfdNewTask1D(&t.handle, kNx, s.x.data(), DF_NO_HINT, 0, s.y.data(), DF_NO_HINT);
     }},
    {"new_too_many_functions", DF_ERROR_MEM_FAILURE,
     [](Scene &s) {
         Task t;
         // Asking for INT_MAX functions must fail on allocation and leave no handle behind.
         const int status = dfdNewTask1D(&t.handle, kNx, s.x.data(), DF_NO_HINT, INT_MAX, s.y.data(), DF_NO_HINT);
         return t.handle == nullptr ? status : 0;
     }},
    {"new_bad_yhint", DF_ERROR_BAD_Y_HINT,
     [](Scene &s) {
         Task t;
         return dfdNewTask1D(&t.handle, kNx, s.x.data(), DF_NO_HINT, 1, s.y.data(), 5);
     }},
};
// Editing and queries.
const Case kEditing[] = {
    {"edit_order", DF_ERROR_BAD_SPLINE_ORDER,
     [](Scene &s) { return s.respline(5, DF_PP_DEFAULT, DF_BC_FREE_END, nullptr); }},
    {"edit_type", DF_ERROR_BAD_SPLINE_TYPE,
     [](Scene &s) { return s.respline(DF_PP_CUBIC, 42, DF_BC_FREE_END, nullptr); }},
    {"edit_coeff_hint", DF_ERROR_BAD_PP_COEFF_HINT,
     [](Scene &s) {
         // The last argument is a coefficient hint value the function must reject.
         return dfdEditPPSpline1D(s.task.handle, DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                                  s.fresh.data(), 3);
     }},
    {"edit_ptr_attribute", DF_ERROR_BAD_DATA_ATTR, [](Scene &s) { return dfdEditPtr(s.task.handle, 99, s.x.data()); }},
    {"edit_ptr_null_x", DF_ERROR_BAD_X, [](Scene &s) { return dfdEditPtr(s.task.handle, DF_X, nullptr); }},
    {"edit_ptr_null_y", DF_ERROR_BAD_Y, [](Scene &s) { return dfdEditPtr(s.task.handle, DF_Y, nullptr); }},
    {"edit_idx_past_functions", DF_ERROR_BAD_DATA_IDX,
     [](Scene &s) { return dfdEditIdxPtr(s.task.handle, DF_Y, 1, s.y.data()); }},
    {"edit_idx_negative", DF_ERROR_BAD_DATA_IDX,
     [](Scene &s) { return dfdEditIdxPtr(s.task.handle, DF_Y, -1, s.y.data()); }},
    {"edit_val_nx", DF_ERROR_BAD_NX, [](Scene &s) { return dfiEditVal(s.task.handle, DF_NX, 1); }},
    {"edit_val_check_flag", DF_ERROR_BAD_CHECK_FLAG,
     [](Scene &s) { return dfiEditVal(s.task.handle, DF_CHECK_FLAG, 7); }},
    {"edit_val_attribute", DF_ERROR_BAD_DATA_ATTR, [](Scene &s) { return dfiEditVal(s.task.handle, 99, 1); }},
    {"edit_val_null_task", DF_ERROR_NULL_TASK_DESCRIPTOR, [](Scene &) { return dfiEditVal(nullptr, DF_NX, 4); }},
    {"query_attribute", DF_ERROR_BAD_DATA_ATTR,
     [](Scene &s) {
         double *p = nullptr;
         return dfdQueryPtr(s.task.handle, 99, &p);
     }},
    {"single_call_on_double_task", DF_ERROR_NULL_TASK_DESCRIPTOR,
     [](Scene &s) { return dfsConstruct1D(s.task.handle, DF_PP_SPLINE, DF_METHOD_STD); }},
};
// Construction: the coefficient array stays untouched.
const Case kConstruction[] = {
    {"construct_null_task", DF_ERROR_NULL_TASK_DESCRIPTOR,
     [](Scene &) { return dfdConstruct1D(nullptr, DF_PP_SPLINE, DF_METHOD_STD); }},
    {"construct_format", DF_ERROR_METHOD_NOT_SUPPORTED,
     [](Scene &s) { return dfdConstruct1D(s.task.handle, 1, DF_METHOD_STD); }},
    {"construct_method", DF_ERROR_METHOD_NOT_SUPPORTED,
     [](Scene &s) { return dfdConstruct1D(s.task.handle, DF_PP_SPLINE, 1); }},
    {"cubic_without_bc", DF_ERROR_BAD_BC_TYPE,
     [](Scene &s) { return s.respline(DF_PP_CUBIC, DF_PP_DEFAULT, DF_NO_BC, nullptr) ?: s.construct(); }},
    {"cubic_left_bc_only", DF_ERROR_BAD_BC_TYPE,
     [](Scene &s) { return s.respline(DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER, s.bc) ?: s.construct(); }},
    {"cubic_null_bc", DF_ERROR_BAD_BC,
     [](Scene &s) {
         // The edit must succeed for the construction to run. If the edit itself failed, its own
         // status would be compared instead. Here both derivative conditions are requested, but no
         // values are given.
         return s.respline(DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_1ST_LEFT_DER | DF_BC_2ND_RIGHT_DER, nullptr)
                    ?: s.construct();
     }},
    {"quadratic_not_a_knot", DF_ERROR_BAD_BC_TYPE,
     [](Scene &s) { return s.respline(DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_NOT_A_KNOT, s.bc) ?: s.construct(); }},
    {"quadratic_null_bc", DF_ERROR_BAD_BC,
     [](Scene &s) {
         // A quadratic spline with a right-end derivative condition needs the value in bc.
         return s.respline(DF_PP_QUADRATIC, DF_PP_DEFAULT, DF_BC_1ST_RIGHT_DER, nullptr) ?: s.construct();
     }},
    {"periodic_unequal_ends", DF_ERROR_BAD_PERIODIC_VAL,
     [](Scene &s) { return s.respline(DF_PP_CUBIC, DF_PP_DEFAULT, DF_BC_PERIODIC, nullptr) ?: s.construct(); }},
    {"hermite_without_ic", DF_ERROR_BAD_IC_TYPE,
     [](Scene &s) {
         // Hermite splines need internal conditions, and respline's default gives none.
         return s.respline(DF_PP_CUBIC, DF_PP_HERMITE, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, s.bc) ?: s.construct();
     }},
    {"hermite_null_ic", DF_ERROR_BAD_IC,
     [](Scene &s) {
         // The internal condition type is set, but its values are left null.
         return s.respline(DF_PP_CUBIC, DF_PP_HERMITE, DF_BC_1ST_LEFT_DER | DF_BC_1ST_RIGHT_DER, s.bc, DF_IC_1ST_DER)
                    ?: s.construct();
     }},
    {"subbotin_knot_outside_its_cell", DF_ERROR_BAD_IC,
     [](Scene &s) {
         // The cells are [0,0.5], [0.5,1.5], [1.5,2], [2,3] and [3,3.5]. The first four knots lie
         // inside their cells, but 3.6 exceeds 3.5.
         const double knots[kNx - 1] = {0.25, 1.0, 1.75, 2.5, 3.6};  // the last one past x_5
         return s.respline(DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_FREE_END, nullptr, DF_IC_Q_KNOT, knots)
                    ?: s.construct();
     }},
    {"subbotin_null_knots", DF_ERROR_BAD_IC,
     [](Scene &s) {
         return s.respline(DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_FREE_END, nullptr, DF_IC_Q_KNOT) ?: s.construct();
     }},
    {"subbotin_not_a_knot", DF_ERROR_BAD_BC_TYPE,
     [](Scene &s) { return s.respline(DF_PP_QUADRATIC, DF_PP_SUBBOTIN, DF_BC_NOT_A_KNOT, nullptr) ?: s.construct(); }},
    {"linear_akima", DF_ERROR_BAD_SPLINE_TYPE,
     [](Scene &s) { return s.respline(DF_PP_LINEAR, DF_PP_AKIMA, DF_NO_BC, nullptr) ?: s.construct(); }},
    {"null_coefficients", DF_ERROR_BAD_PP_COEFF,
     [](Scene &s) {
         // The coefficient pointer is null. Whichever of the edit or the construction reports it,
         // the status must be the same.
         return dfdEditPPSpline1D(s.task.handle, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr, DF_NO_IC, nullptr,
                                  nullptr, DF_NO_HINT)
                    ?: s.construct();
     }},
    {"unsorted_x_edited", DF_ERROR_BAD_X,
     [](Scene &s) {
         // With the check flag left as the task was created, construction checks the order of the
         // replaced partition.
         return dfdEditPtr(s.task.handle, DF_X, kUnsorted) ?: s.respline(DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr) ?:
                s.construct();
     }},
    {"no_function_values", DF_ERROR_BAD_Y,
     [](Scene &s) {
         Task t;
         // Creating the task with null function values succeeds, and the error surfaces only at
         // construction. Task t deletes the handle afterwards.
         return dfdNewTask1D(&t.handle, kNx, s.x.data(), DF_NO_HINT, 1, nullptr, DF_NO_HINT) ?:
                dfdEditPPSpline1D(t.handle, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, nullptr, DF_NO_IC, nullptr,
                                  s.fresh.data(), DF_NO_HINT) ?:
                dfdConstruct1D(t.handle, DF_PP_SPLINE, DF_METHOD_STD);
     }},
};
// Interpolation and cell search: results and cells untouched.
const Case kInterpolation[] = {
    {"interpolate_no_type", DF_ERROR_COMP_TYPE_NOT_SUPPORTED,
     [](Scene &s) {
         // A computation type of 0 asks for nothing, which is itself rejected.
         return s.interpolate(0, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT, s.cells.data());
     }},
    {"interpolate_unknown_type", DF_ERROR_COMP_TYPE_NOT_SUPPORTED,
     [](Scene &s) {
         return s.interpolate(8, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT, s.cells.data());
     }},
    {"interpolate_method", DF_ERROR_METHOD_NOT_SUPPORTED,
     [](Scene &s) { return s.interpolate(DF_INTERP, 7, 3, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT, nullptr); }},
    {"interpolate_no_sites", DF_ERROR_BAD_NSITE,
     [](Scene &s) {
         return s.interpolate(DF_INTERP, DF_METHOD_PP, 0, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT, nullptr);
     }},
    {"interpolate_null_sites", DF_ERROR_BAD_SITE,
     [](Scene &s) {
         return s.interpolate(DF_INTERP, DF_METHOD_PP, 3, nullptr, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT, nullptr);
     }},
    {"interpolate_site_hint", DF_ERROR_BAD_SITE_HINT,
     [](Scene &s) {
         return s.interpolate(DF_INTERP, DF_METHOD_PP, 3, s.sites, 3, 2, s.r.data(), DF_NO_HINT, nullptr);
     }},
    {"interpolate_ndorder", DF_ERROR_BAD_NDORDER,
     [](Scene &s) {
         return s.interpolate(DF_INTERP, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, -1, s.r.data(), DF_NO_HINT, nullptr);
     }},
    {"interpolate_null_results", DF_ERROR_BAD_INTERP,
     [](Scene &s) {
         // Cells are requested alongside values, so only the null results pointer is wrong.
         return s.interpolate(DF_INTERP | DF_CELL, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, nullptr, DF_NO_HINT,
                              s.cells.data());
     }},
    {"interpolate_results_hint", DF_ERROR_BAD_INTERP_HINT,
     [](Scene &s) {
         return s.interpolate(DF_INTERP, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, s.r.data(), 3, nullptr);
     }},
    {"interpolate_null_cells", DF_ERROR_BAD_CELL_IDX,
     [](Scene &s) {
         // DF_CELL asks for cell indices but gives nowhere to put them.
         return s.interpolate(DF_INTERP | DF_CELL, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT,
                              nullptr);
     }},
    {"interpolate_user_cell_out_of_range", DF_ERROR_BAD_CELL_IDX,
     [](Scene &s) {
         // The middle cell index, kNx + 1 = 7, lies past the cells of a six-knot partition.
         int user[3] = {1, kNx + 1, 2};
         return s.interpolate(DF_INTERP_USER_CELL, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 2, s.r.data(), DF_NO_HINT,
                              user);
     }},
    {"interpolate_without_coefficients", DF_ERROR_BAD_PP_COEFF,
     [](Scene &s) {
         Task t;
         // The new task never had a spline edited, so it has no coefficients to interpolate with.
         return dfdNewTask1D(&t.handle, kNx, s.x.data(), DF_NO_HINT, 1, s.y.data(), DF_NO_HINT)
                    ?: dfdInterpolate1D(t.handle, DF_INTERP, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, 0, nullptr, nullptr,
                                        s.r.data(), DF_NO_HINT, nullptr);
     }},
    {"lookup_site_between_knots", DF_ERROR_BAD_LOOKUP_INTERP_SITE,
     [](Scene &s) {
         // Site 0.5 is valid but 1.0 is not. The status must come before anything is written, so
         // even the valid site's result stays at its sentinel.
         return s.respline(DF_PP_STD, DF_LOOKUP_INTERPOLANT, DF_NO_BC, nullptr)
                    ?: s.interpolate(DF_INTERP, DF_METHOD_PP, 2, kSites, DF_NO_HINT, 0, s.r.data(), DF_NO_HINT,
                                     nullptr);
     }},
    {"search_method", DF_ERROR_METHOD_NOT_SUPPORTED,
     [](Scene &s) {
         // DF_METHOD_PP is not a search method.
         return dfdSearchCells1D(s.task.handle, DF_METHOD_PP, 3, s.sites, DF_NO_HINT, nullptr, s.cells.data());
     }},
    {"search_no_sites", DF_ERROR_BAD_NSITE,
     [](Scene &s) {
         return dfdSearchCells1D(s.task.handle, DF_METHOD_STD, 0, s.sites, DF_NO_HINT, nullptr, s.cells.data());
     }},
    {"search_null_cells", DF_ERROR_BAD_CELL_IDX,
     [](Scene &s) { return dfdSearchCells1D(s.task.handle, DF_METHOD_STD, 3, s.sites, DF_NO_HINT, nullptr, nullptr); }},
    {"search_null_task", DF_ERROR_NULL_TASK_DESCRIPTOR,
     [](Scene &s) {
         return dfdSearchCells1D(nullptr, DF_METHOD_STD, 3, s.sites, DF_NO_HINT, nullptr, s.cells.data());
     }},
};
// Integration: results untouched.
const Case kIntegration[] = {
    {"integrate_no_limits", DF_ERROR_BAD_NLIM,
     [](Scene &s) { return s.integrate(0, s.sites, s.sites, s.r.data(), DF_NO_HINT); }},
    {"integrate_null_left", DF_ERROR_BAD_LLIM,
     [](Scene &s) { return s.integrate(2, nullptr, s.sites, s.r.data(), DF_NO_HINT); }},
    {"integrate_null_right", DF_ERROR_BAD_RLIM,
     [](Scene &s) { return s.integrate(2, s.sites, nullptr, s.r.data(), DF_NO_HINT); }},
    {"integrate_null_results", DF_ERROR_BAD_INTEGR,
     [](Scene &s) { return s.integrate(2, s.sites, s.sites, nullptr, DF_NO_HINT); }},
    {"integrate_results_hint", DF_ERROR_BAD_INTEGR_HINT,
     [](Scene &s) { return s.integrate(2, s.sites, s.sites, s.r.data(), DF_MATRIX_STORAGE_SITES_FUNCS_DERS); }},
    {"integrate_lookup", DF_ERROR_METHOD_NOT_SUPPORTED,
     [](Scene &s) {
         // A lookup interpolant cannot be integrated.
         return s.respline(DF_PP_STD, DF_LOOKUP_INTERPOLANT, DF_NO_BC, nullptr)
                    ?: s.integrate(2, s.sites, s.sites, s.r.data(), DF_NO_HINT);
     }},
    {"delete_null", DF_ERROR_NULL_TASK_DESCRIPTOR, [](Scene &) { return dfDeleteTask(nullptr); }},
    {"delete_null_handle", DF_ERROR_NULL_TASK_DESCRIPTOR,
     [](Scene &) {
         // The handle's address is valid, but the handle it holds is null.
         DFTaskPtr t = nullptr;
         return dfDeleteTask(&t);
     }},
};

TEST(BadInput, TaskCreation) { expect_statuses(kCreation); }
TEST(BadInput, EditingAndQueries) { expect_statuses(kEditing); }
TEST(BadInput, Construction) { expect_statuses(kConstruction); }
TEST(BadInput, InterpolationAndCellSearch) { expect_statuses(kInterpolation); }
TEST(BadInput, IntegrationAndDeletion) { expect_statuses(kIntegration); }

// What the edits record comes back from the queries; a deleted task's handle is cleared.
TEST(Parameters, QueriesReturnWhatTheEditsRecorded) {
    // y holds two functions of four values each in row storage, and other replaces the second one.
    const double x[4] = {0, 1, 2, 3}, y[8] = {0, 1, 2, 3, 4, 5, 6, 7}, other[4] = {9, 9, 9, 9};
    // Two functions times 3 cells times 4 cubic coefficients gives 24.
    double scoeff[24];
    Task task;
    ASSERT_EQ(dfdNewTask1D(&task.handle, 4, x, DF_NON_UNIFORM_PARTITION, 2, y, DF_MATRIX_STORAGE_ROWS), DF_STATUS_OK);
    ASSERT_EQ(dfdEditPPSpline1D(task.handle, DF_PP_CUBIC, DF_PP_AKIMA, DF_BC_FREE_END, nullptr, DF_NO_IC, nullptr,
                                scoeff, DF_NO_HINT),
              DF_STATUS_OK);
    // Disabling the check is what lets the unsorted partition below be accepted.
    ASSERT_EQ(dfiEditVal(task.handle, DF_CHECK_FLAG, DF_DISABLE_CHECK_FLAG), DF_STATUS_OK);
    const struct {
        int attr, value;
    } expected[] = {{DF_NX, 4},
                    {DF_XHINT, DF_NON_UNIFORM_PARTITION},
                    {DF_NY, 2},
                    {DF_YHINT, DF_MATRIX_STORAGE_ROWS},
                    {DF_SPLINE_ORDER, DF_PP_CUBIC},
                    {DF_SPLINE_TYPE, DF_PP_AKIMA},
                    {DF_BC_TYPE, DF_BC_FREE_END},
                    {DF_IC_TYPE, DF_NO_IC},
                    {DF_PP_COEFF_HINT, DF_NO_HINT},
                    {DF_CHECK_FLAG, DF_DISABLE_CHECK_FLAG}};
    for (const auto &e : expected) {
        int value = -1;
        EXPECT_EQ(dfiQueryVal(task.handle, e.attr, &value), DF_STATUS_OK);
        EXPECT_EQ(value, e.value) << e.attr;
    }
    double *p = nullptr;
    EXPECT_EQ(dfdQueryPtr(task.handle, DF_X, &p), DF_STATUS_OK);
    EXPECT_EQ(p, x);
    EXPECT_EQ(dfdQueryPtr(task.handle, DF_PP_SCOEFF, &p), DF_STATUS_OK);
    EXPECT_EQ(p, scoeff);
    // Function 1 starts nx values into row storage; its coefficients (nx-1)*order in.
    EXPECT_EQ(dfdQueryIdxPtr(task.handle, DF_Y, 1, &p), DF_STATUS_OK);
    // In row storage, function 1 starts nx = 4 values in.
    EXPECT_EQ(p, y + 4);
    EXPECT_EQ(dfdQueryIdxPtr(task.handle, DF_PP_SCOEFF, 1, &p), DF_STATUS_OK);
    // (4-1)*4 = 12 coefficients past the start, one full function's worth.
    EXPECT_EQ(p, scoeff + 12);
    EXPECT_EQ(dfdEditIdxPtr(task.handle, DF_Y, 1, other), DF_STATUS_OK);
    EXPECT_EQ(dfdQueryIdxPtr(task.handle, DF_Y, 1, &p), DF_STATUS_OK);
    EXPECT_EQ(p, other);
    // Without the check an unsorted partition is taken as it is (the caller vouches for it).
    const double unsorted[4] = {0, 2, 1, 3};
    EXPECT_EQ(dfdEditPtr(task.handle, DF_X, unsorted), DF_STATUS_OK);
    // Construction runs on the unsorted partition without complaint because the check is off.
    EXPECT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_STATUS_OK);
    EXPECT_EQ(dfiEditVal(task.handle, DF_CHECK_FLAG, DF_ENABLE_CHECK_FLAG), DF_STATUS_OK);
    // Turning the check back on makes the same construction fail on the unsorted partition.
    EXPECT_EQ(dfdConstruct1D(task.handle, DF_PP_SPLINE, DF_METHOD_STD), DF_ERROR_BAD_X);
    // The float functions refuse a double task.
    float *q = nullptr;
    EXPECT_EQ(dfsQueryPtr(task.handle, DF_X, &q), DF_ERROR_NULL_TASK_DESCRIPTOR);
    EXPECT_EQ(dfDeleteTask(&task.handle), DF_STATUS_OK);
    // Deletion clears the handle, so Task's destructor then skips the second delete.
    EXPECT_EQ(task.handle, nullptr);
}

}  // namespace
}  // namespace df_test
