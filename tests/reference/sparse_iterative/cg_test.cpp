// Conjugate gradients by reverse communication: the 2-D Laplacian without and with preconditioners
// against dense solves, several right-hand sides, the user's stopping test, the iteration limit,
// the parameter check and the failures of the running method.
#include <cstring>

#include "iterative_support.h"

namespace iterative_test {
namespace {

enum class Preconditioner { kNone, kJacobi, kIlu0 };

struct CgOutcome {
    int request = 99, iterations = -1, products = 0, preconditionings = 0;
    std::vector<double> x;
};

// Runs one reverse-communication solve: dcg_init, parameter setup, dcg_check, an ILU0 factor if
// asked for, then repeated dcg calls. Each call either asks for a product (request 1) or a
// preconditioning (request 3), which the loop serves and calls again, or ends the loop. x starts
// at zero, so the first residual is b itself.
CgOutcome solve_laplacian(const Csr &m, const std::vector<double> &b, Preconditioner kind, double tolerance) {
    const int n = m.n;
    CgOutcome out;
    out.x.assign(n, 0.0);
    // tmp is four columns of n values that dcg and this loop exchange; factor has as many entries
    // as m.a because ILU0 keeps the sparsity pattern of A.
    std::vector<double> tmp(4 * static_cast<size_t>(n)), factor(m.a.size());
    int ipar[128], request = 99;
    double dpar[128];
    // dcg receives a copy, so the check at the end can prove that b was only read.
    std::vector<double> rhs = b;
    dcg_init(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, 0);
    // Allows up to 2n iterations.
    ipar[4] = 2 * n;
    ipar[8] = 1;  // residual test
    ipar[9] = 0;  // no user test
    // The preconditioner flag is on for both Jacobi and ILU0; with kNone no request 3 should
    // arrive, which the test below counts.
    ipar[10] = kind == Preconditioner::kNone ? 0 : 1;
    dpar[0] = tolerance;
    dcg_check(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, 0);
    // The factor is built once, before the loop, and every request 3 reuses it.
    if (kind == Preconditioner::kIlu0) {
        int ierr = 1;
        dcsrilu0(&n, m.a.data(), m.ia.data(), m.ja.data(), factor.data(), ipar, dpar, &ierr);
        EXPECT_EQ(ierr, 0);
    }
    // The guard of 10n calls turns a solver that never stops into a failed test instead of a hang.
    for (int guard = 0; guard < 10 * n; ++guard) {
        dcg(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
        if (request == 1) {
            ++out.products;
            // Product request: A times column 0, written into column 1.
            multiply(m, tmp.data(), tmp.data() + n);
        } else if (request == 3) {
            ++out.preconditionings;
            // Preconditioning request: the input is column 2 and the output goes to column 3.
            const double *r = tmp.data() + 2 * n;
            double *z = tmp.data() + 3 * n;
            // Jacobi here divides by a fixed 4, a constant diagonal scaling.
            if (kind == Preconditioner::kJacobi)
                for (int i = 0; i < n; ++i) z[i] = r[i] / 4.0;
            else
                lu_solve(n, m.ia.data(), m.ja.data(), factor.data(), r, z);
        } else {
            // Any other code ends the loop: 0 for convergence or a negative failure. Request 2
            // would also land here, but the user test is off.
            break;
        }
    }
    // The final code is saved before dcg_get is called, because dcg_get is also handed &request.
    out.request = request;
    dcg_get(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data(), &out.iterations);
    // The reported squared residual norm is that of the returned x (up to the recurrence's drift).
    EXPECT_NEAR(std::sqrt(dpar[4]), residual_norm(m, out.x.data(), b.data()), 1e-13 * norm(b));
    EXPECT_EQ(rhs, b);  // b is read only
    return out;
}

TEST(Cg, LaplacianMatchesDenseSolveWithEachPreconditioner) {
    const Csr m = laplacian(10);
    std::vector<double> b(m.n);
    // b is A times a known vector, so the system has an exact solution; the comparison still uses
    // the dense solve.
    multiply(m, known_solution(m.n).data(), b.data());
    const std::vector<double> reference = dense_solve(m, b, 1);
    int iterations[3];
    const Preconditioner kinds[3] = {Preconditioner::kNone, Preconditioner::kJacobi, Preconditioner::kIlu0};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // With a tolerance of 1e-20 on the squared relative residual, all three runs must reach
        // about 1e-10 in norm.
        const CgOutcome out = solve_laplacian(m, b, kinds[k], 1e-20);
        EXPECT_EQ(out.request, 0);
        // ||r||^2 <= 1e-20 ||b||^2, so ||r|| <= 1e-10 ||b||.
        EXPECT_LE(residual_norm(m, out.x.data(), b.data()), 1.0001e-10 * norm(b));
        for (int i = 0; i < m.n; ++i) EXPECT_NEAR(out.x[i], reference[i], 1e-8);
        // One product for the initial residual, then one per iteration; one preconditioning per
        // iteration besides the first residual's.
        EXPECT_EQ(out.products, out.iterations + 1);
        EXPECT_EQ(out.preconditionings, kinds[k] == Preconditioner::kNone ? 0 : out.iterations);
        iterations[k] = out.iterations;
    }
    // A constant diagonal scales every iterate alike; ILU0 pays off on the Laplacian.
    EXPECT_NEAR(iterations[1], iterations[0], 1);
    // The integer arithmetic sets the bar: 40 iterations without a preconditioner means ILU0 must
    // need fewer than 30.
    EXPECT_LT(iterations[2], iterations[0] * 3 / 4);
}

// With the default user test on, dcg returns request 2 after each iteration. The loop checks that
// column 2 is the true residual and decides by itself when to stop, here at 1e-9 relative.
TEST(Cg, UserStoppingTestSeesTheCurrentResidual) {
    const Csr m = laplacian(8);
    const int n = m.n;
    std::vector<double> b(n), x(n, 0.0), tmp(4 * n);
    multiply(m, known_solution(n).data(), b.data());
    int ipar[128], request = 99, requests_of_2 = 0;
    double dpar[128];
    dcg_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    // The defaults: the user's test on, the residual test off, no preconditioner.
    EXPECT_EQ(ipar[0], n);
    // The default iteration limit is n, capped at 150.
    EXPECT_EQ(ipar[4], n < 150 ? n : 150);
    EXPECT_EQ(ipar[7], 1);
    EXPECT_EQ(ipar[8], 0);
    EXPECT_EQ(ipar[9], 1);
    EXPECT_EQ(ipar[10], 0);
    EXPECT_EQ(dpar[0], 1e-6);
    EXPECT_EQ(dpar[1], 0.0);
    dcg_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    ASSERT_EQ(request, 0);
    for (;;) {
        dcg(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        if (request == 1) {
            multiply(m, tmp.data(), tmp.data() + n);
            // Products are served silently and are not counted as iterations.
            continue;
        }
        ASSERT_EQ(request, 2);
        ++requests_of_2;
        // Column 3 holds b - A x for the x in hand.
        std::vector<double> ax(n);
        multiply(m, x.data(), ax.data());
        for (int i = 0; i < n; ++i) ASSERT_NEAR(tmp[2 * n + i], b[i] - ax[i], 1e-10);
        if (residual_norm(m, x.data(), b.data()) <= 1e-9 * norm(b)) break;
    }
    int iterations = -1;
    dcg_get(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data(), &iterations);
    // Each iteration ends in exactly one request 2, so the counts must agree.
    EXPECT_EQ(iterations, requests_of_2);
    EXPECT_GT(iterations, 1);
}

TEST(Cg, IterationLimitWithResidualTestFails) {
    const Csr m = laplacian(8);
    const int n = m.n;
    std::vector<double> b(n, 1.0), x(n, 0.0), tmp(4 * n);
    int ipar[128], request = 99;
    double dpar[128];
    dcg_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    // Three iterations cannot reach a tolerance of 1e-20, so with the residual test on the run
    // must end with -1 at the limit.
    ipar[4] = 3;
    ipar[8] = 1;
    ipar[9] = 0;
    dpar[0] = 1e-20;
    for (;;) {
        dcg(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        if (request != 1) break;
        multiply(m, tmp.data(), tmp.data() + n);
    }
    EXPECT_EQ(request, -1);
    int iterations = -1;
    dcg_get(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data(), &iterations);
    EXPECT_EQ(iterations, 3);
}

// Each case spoils parameters after dcg_init; the check gives the published code and the repairs.
struct CheckCase {
    // Label that SCOPED_TRACE shows for each case.
    const char *name;
    // Changes made after dcg_init; n is passed so a case can create a size mismatch.
    void (*spoil)(int *ipar, double *dpar, int n);
    // Request code that dcg_check is expected to return.
    int code;
    // Checks the values dcg_check repaired, if any.
    void (*verify)(const int *ipar, const double *dpar);
};

// The last case mixes a size error with a negative tolerance. It expects warning code -1011, with
// the tolerance reset to its default of 1e-6.
const CheckCase kCheckCases[] = {
    {"fresh", [](int *, double *, int) {}, 0, [](const int *, const double *) {}},
    {"size not positive", [](int *ipar, double *, int) { ipar[0] = 0; }, -1100, [](const int *, const double *) {}},
    {"size differs", [](int *ipar, double *, int n) { ipar[0] = n + 1; }, -1001, [](const int *, const double *) {}},
    {"iterations already counted", [](int *ipar, double *, int) { ipar[3] = 2; }, -1001,
     [](const int *, const double *) {}},
    {"relative tolerance above 1", [](int *, double *dpar, int) { dpar[0] = 2; }, -1010,
     [](const int *, const double *dpar) { EXPECT_EQ(dpar[0], 1e-6); }},
    {"negative absolute tolerance", [](int *, double *dpar, int) { dpar[1] = -1; }, -1010,
     [](const int *, const double *dpar) { EXPECT_EQ(dpar[1], 0.0); }},
    {"no stopping test", [](int *ipar, double *, int) { ipar[7] = ipar[8] = ipar[9] = 0; }, -1010,
     [](const int *ipar, const double *) { EXPECT_TRUE(ipar[7] != 0 || ipar[8] != 0 || ipar[9] != 0); }},
    {"both tolerances zero", [](int *, double *dpar, int) { dpar[0] = 0; }, -1001, [](const int *, const double *) {}},
    {"warning and repair", [](int *ipar, double *dpar, int n) { ipar[0] = n + 1, dpar[0] = -3; }, -1011,
     [](const int *, const double *dpar) { EXPECT_EQ(dpar[0], 1e-6); }},
};

TEST(Cg, CheckCodesAndRepairs) {
    const int n = 5;
    std::vector<double> x(n), b(n), tmp(4 * n);
    for (const CheckCase &c : kCheckCases) {
        SCOPED_TRACE(c.name);
        int ipar[128], request = 99;
        double dpar[128];
        dcg_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        // Warnings are printed only for the -1011 case.
        ipar[6] = c.code == -1011;  // print one case's warnings, keep the rest quiet
        ipar[5] = 0;
        c.spoil(ipar, dpar, n);
        dcg_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        EXPECT_EQ(request, c.code);
        c.verify(ipar, dpar);
        // The same through the several-right-hand-side check.
        int ipar2[130], nrhs = 1, method = 1;
        double dpar2[130];
        std::vector<double> tmp2(4 * n);
        dcgmrhs_init(&n, x.data(), &nrhs, b.data(), &method, &request, ipar2, dpar2, tmp2.data());
        ipar2[5] = ipar2[6] = 0;
        c.spoil(ipar2, dpar2, n);
        dcgmrhs_check(&n, x.data(), &nrhs, b.data(), &request, ipar2, dpar2, tmp2.data());
        EXPECT_EQ(request, c.code);
    }
    // A zero size is refused by dcg_init itself with -10000, before any check.
    int ipar[128], request = 99, zero = 0;
    double dpar[128];
    dcg_init(&zero, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, -10000);
}

// Failures while running: an indefinite diagonal matrix, or every stopping test off.
TEST(Cg, RunningFailures) {
    // A 2x2 diagonal matrix, whether all stopping tests are switched off, and the code dcg must
    // return.
    struct Case {
        const char *name;
        double diagonal[2];
        bool tests_off;
        int code;
    } cases[] = {
        {"curvature zero", {1.0, -1.0}, false, -2},
        {"curvature negative", {1.0, -2.0}, false, -10},
        {"no stopping test", {1.0, 2.0}, true, -11},
    };
    const int n = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x(n, 0.0), b(n, 1.0), tmp(4 * n);
        int ipar[128], request = 99;
        double dpar[128];
        dcg_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        ipar[5] = 0;
        ipar[8] = 1;
        // Turning off all three stopping flags, including the residual test set just above, leaves
        // dcg no way to stop.
        if (c.tests_off) ipar[7] = ipar[8] = ipar[9] = 0;
        for (int guard = 0; guard < 10; ++guard) {
            dcg(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
            if (request != 1) break;
            // The product is done by hand. With b = (1,1) and x = 0, the first direction is (1,1)
            // and its curvature is d0 + d1. That gives 0 for {1,-1} (code -2), -1 for {1,-2} (code
            // -10) and 3 for {1,2}, which runs until -11.
            for (int i = 0; i < n; ++i) tmp[n + i] = c.diagonal[i] * tmp[i];
        }
        EXPECT_EQ(request, c.code);
    }
}

TEST(CgSeveralRightHandSides, MatchDenseSolve) {
    const Csr m = laplacian(7);
    const int n = m.n, nrhs = 3, method = 1;
    // The multi-right-hand-side method needs a workspace of 3 + nrhs columns.
    std::vector<double> b(n * nrhs), x(n * nrhs, 0.0), tmp((3 + nrhs) * n);
    for (int k = 0; k < nrhs; ++k)
        for (int i = 0; i < n; ++i) b[k * n + i] = std::sin(0.3 * (i + 1) * (k + 1)) + (k == 2 ? 1.0 : 0.0);
    // The parameter arrays grow by two entries per right-hand side.
    std::vector<int> ipar(128 + 2 * nrhs);
    std::vector<double> dpar(128 + 2 * nrhs);
    int request = 99, products[nrhs] = {};
    dcgmrhs_init(&n, x.data(), &nrhs, b.data(), &method, &request, ipar.data(), dpar.data(), tmp.data());
    ASSERT_EQ(request, 0);
    ipar[8] = 1;
    ipar[9] = 0;
    dpar[0] = 1e-20;
    dcgmrhs_check(&n, x.data(), &nrhs, b.data(), &request, ipar.data(), dpar.data(), tmp.data());
    ASSERT_EQ(request, 0);
    for (int guard = 0; guard < 100 * n; ++guard) {
        dcgmrhs(&n, x.data(), &nrhs, b.data(), &request, ipar.data(), dpar.data(), tmp.data());
        if (request != 1) break;
        ASSERT_GE(ipar[2], 1);
        ASSERT_LE(ipar[2], nrhs);
        // ipar[2] tells, counting from 1, which right-hand side a product request belongs to.
        ++products[ipar[2] - 1];
        multiply(m, tmp.data(), tmp.data() + n);
    }
    EXPECT_EQ(request, 0);
    int iterations[nrhs] = {-1, -1, -1};
    dcgmrhs_get(&n, x.data(), &nrhs, b.data(), &request, ipar.data(), dpar.data(), tmp.data(), iterations);
    const std::vector<double> reference = dense_solve(m, b, nrhs);
    for (int k = 0; k < nrhs; ++k) {
        SCOPED_TRACE(k);
        // Each right-hand side takes one product for its initial residual and one per iteration.
        EXPECT_EQ(iterations[k], products[k] - 1);
        // The bound is relative to the norm of all stacked right-hand sides, so it is looser for
        // each single column.
        EXPECT_LE(residual_norm(m, x.data() + k * n, b.data() + k * n), 1.0001e-10 * norm(b));
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[k * n + i], reference[k * n + i], 1e-8);
    }
}

}  // namespace
}  // namespace iterative_test
