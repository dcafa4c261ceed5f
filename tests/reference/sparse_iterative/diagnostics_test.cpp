// The printed diagnostics appear only when the caller's switches ask (IPAR(6) errors, IPAR(7)
// warnings), with their texts and filled-in values; and inputs that cannot be used are refused
// without touching anything.
#include <functional>
#include <string>

#include "iterative_support.h"

namespace iterative_test {
namespace {

// One diagnostic to provoke: call runs the failing routine with its print switch set to on, header
// must begin the printed text and line must appear somewhere in it.
struct DiagnosticCase {
    const char *name;
    std::function<void(bool on)> call;
    const char *header, *line;
};

// Row 1 holds only column 2 (ia 1..2, ja[0] = 2), so it has no diagonal and dcsrilu0 must return
// -101; ipar[5] is IPAR(6), the error switch.
void ilu0_without_diagonal(bool on) {
    const int n = 2, ia[3] = {1, 2, 4}, ja[3] = {2, 1, 2};
    const double a[3] = {1, 1, 1};
    double f[3];
    int ipar[128] = {}, ierr = 0;
    double dpar[128] = {};
    ipar[5] = on;
    dcsrilu0(&n, a, ia, ja, f, ipar, dpar, &ierr);
    EXPECT_EQ(ierr, -101);
}

// The switch is set after dcg_init so its defaults cannot overwrite it; a relative tolerance of 2
// lies outside [0,1], giving -1010 and a warning under IPAR(7).
void cg_check_bad_tolerance(bool on) {
    const int n = 3;
    double x[3] = {}, b[3] = {}, tmp[12], dpar[128];
    int ipar[128], request = 0;
    dcg_init(&n, x, b, &request, ipar, dpar, tmp);
    ipar[6] = on;
    dpar[0] = 2;
    dcg_check(&n, x, b, &request, ipar, dpar, tmp);
    EXPECT_EQ(request, -1010);
}

// A restart length IPAR(15) of 0 gives -1100, and the printed line must carry the value 0 filled
// in.
void fgmres_check_bad_restart(bool on) {
    const int n = 3;
    double x[3] = {}, b[3] = {}, tmp[64], dpar[128];
    int ipar[128], request = 0;
    dfgmres_init(&n, x, b, &request, ipar, dpar, tmp);
    ipar[5] = on;
    ipar[14] = 0;
    dfgmres_check(&n, x, b, &request, ipar, dpar, tmp);
    EXPECT_EQ(request, -1100);
}

// maxfil 7 on a 2x2 matrix draws warning 101; DPAR(31) equals tol so that this is the only warning
// raised.
void ilut_large_fill(bool on) {
    const int n = 2, ia[3] = {1, 3, 5}, ja[4] = {1, 2, 1, 2}, maxfil = 7;
    const double a[4] = {4, 1, 1, 4}, tol = 1e-6;
    double lu[8];
    int lia[3], lja[8], ipar[128] = {}, ierr = 0;
    double dpar[128] = {};
    dpar[30] = 1e-6;
    ipar[6] = on;
    dcsrilut(&n, a, ia, ja, lu, lia, lja, &tol, &maxfil, ipar, dpar, &ierr);
    EXPECT_EQ(ierr, 101);
}

// Each case runs twice: switched off it must print nothing, switched on it must print the header
// first and the line somewhere after it.
TEST(Diagnostics, PrintedOnlyWhenSwitchedOn) {
    const DiagnosticCase cases[] = {
        {"ilu0 error", ilu0_without_diagonal, "Vexlo ZRV DCSRILU0 ERROR: ", "matrix has no diagonal in CSR format.\n"},
        {"cg warning", cg_check_bad_tolerance,
         "Vexlo ZRV RCI CG WARNING: ", "admissible interval [0,1]. Assigning DPAR(1) to\n"},
        {"fgmres error with value", fgmres_check_bad_restart,
         "Vexlo ZRV RCI FGMRES ERROR: ", "Parameter IPAR(15)=0 should be positive. If you wish to run the\n"},
        {"ilut warning", ilut_large_fill, "Vexlo ZRV DCSRILUT WARNING: ", "matrix size. Proceeding with the"},
    };
    for (const DiagnosticCase &c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        c.call(false);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        ::testing::internal::CaptureStdout();
        c.call(true);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // rfind(header, 0) can only match at position 0, so it returning 0 means the output starts
        // with the header.
        EXPECT_EQ(printed.rfind(c.header, 0), 0u) << printed;
        EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    }
}

TEST(BadInput, RefusedWithoutTouchingAnything) {
    const int n = 4, other = 5, two = 2, method = 2;
    double x[4] = {}, b[4] = {1, 1, 1, 1}, tmp[64] = {}, dpar[132] = {};
    int ipar[132] = {}, request = 7, iterations = 9;
    // Size different from the one dcg_init recorded.
    dcg_init(&n, x, b, &request, ipar, dpar, tmp);
    // dcg is given 5 while dcg_init recorded 4, and must answer -10000.
    dcg(&other, x, b, &request, ipar, dpar, tmp);
    EXPECT_EQ(request, -10000);
    // No work array.
    dcg_init(&n, x, b, &request, ipar, dpar, nullptr);
    EXPECT_EQ(request, -10000);
    // An unknown method of several right-hand sides.
    dcgmrhs_init(&n, x, &two, b, &method, &request, ipar, dpar, tmp);
    EXPECT_EQ(request, -10000);
    // Parameters never initialised: the solution is not built.
    int zeros[128] = {};
    // ipar is all zeros, so dfgmres_get must return -12 and leave x at the zeros it started with.
    dfgmres_get(&n, x, b, &request, zeros, dpar, tmp, &iterations);
    EXPECT_EQ(request, -12);
    for (double v : x) EXPECT_EQ(v, 0.0);
    // A checker without row pointers.
    sparse_struct h;
    sparse_matrix_checker_init(&h);
    h.n = 3;
    EXPECT_EQ(sparse_matrix_checker(&h), ZRV_SPARSE_CHECKER_NON_MONOTONIC);
}

}  // namespace
}  // namespace iterative_test
