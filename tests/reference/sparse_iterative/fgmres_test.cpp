// Flexible GMRES by reverse communication: convection-diffusion without and with ILUT, with and
// without restarts, against dense solves; the user's stopping test with the solution written
// aside; the zero-norm request and its automatic form; the parameter check; and the refusal to run
// on parameters the check has not seen.
#include "iterative_support.h"

namespace iterative_test {
namespace {

// Work array length for n unknowns and restart length m: (2m+1)n + m(m+9)/2 + 1, e.g. n = 12, m =
// 12 gives 300 + 126 + 1 = 427.
size_t fgmres_size(int n, int m) { return static_cast<size_t>((2 * m + 1) * n + m * (m + 9) / 2 + 1); }

struct Variant {
    const char *name;
    bool ilut;
    int restart;
};

// Lets googletest print a Variant by its name in failure messages.
void PrintTo(const Variant &v, std::ostream *os) { *os << v.name; }

class FgmresConvectionDiffusion : public ::testing::TestWithParam<Variant> {};

// Outcome of one solve; request and iterations start at 99 and -1 so values never written stand
// out.
struct FgmresRun {
    int request = 99, iterations = -1, products = 0, preconditionings = 0;
    std::vector<double> x;
};

// Runs init, sets the parameters, runs the check, optionally builds ILUT, then loops answering
// request 1 with a product and request 3 with an LU solve until any other request, and ends with
// dfgmres_get.
FgmresRun run(const Csr &m, const std::vector<double> &b, bool ilut, int restart) {
    const int n = m.n;
    FgmresRun out;
    out.x.assign(n, 0.0);
    // The solver works on a copy of b so that the final comparison shows it leaves the right-hand
    // side unchanged.
    std::vector<double> rhs = b, tmp(fgmres_size(n, restart));
    int ipar[128], request = 99;
    double dpar[128];
    dfgmres_init(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, 0);
    ipar[4] = 1000;
    // Residual test on, user test off, preconditioning only with ILUT, and the zero-norm test left
    // to the solver.
    ipar[8] = 1;
    ipar[9] = 0;
    ipar[10] = ilut ? 1 : 0;
    ipar[11] = 1;
    ipar[14] = restart;
    dpar[0] = 1e-10;
    dfgmres_check(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, 0);
    // ILUT(1e-3, 4) preconditioner, sized as published.
    const int maxfil = 4;
    const double tol = 1e-3;
    // For n = 100 and maxfil 4 this is 9*100 - 20 + 1 = 881 entries.
    std::vector<double> lu((2 * maxfil + 1) * n - maxfil * (maxfil + 1) + 1);
    std::vector<int> ilu_ia(n + 1), ilu_ja(lu.size());
    if (ilut) {
        int ierr = 1;
        // Small pivots are replaced, and DPAR(31) equals tol so that no tolerance warning arises.
        ipar[30] = 1;
        dpar[30] = tol;
        dcsrilut(&n, m.a.data(), m.ia.data(), m.ja.data(), lu.data(), ilu_ia.data(), ilu_ja.data(), &tol, &maxfil, ipar,
                 dpar, &ierr);
        EXPECT_EQ(ierr, 0);
    }
    // The guard ends a solver that never stops instead of hanging the test.
    for (int guard = 0; guard < 5000; ++guard) {
        dfgmres(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data());
        // ipar[21] and ipar[22] are one-based offsets into tmp of the input and output vectors,
        // hence the -1.
        const double *in = tmp.data() + ipar[21] - 1;
        double *result = tmp.data() + ipar[22] - 1;
        if (request == 1) {
            ++out.products;
            multiply(m, in, result);
        } else if (request == 3) {
            ++out.preconditionings;
            lu_solve(n, ilu_ia.data(), ilu_ja.data(), lu.data(), in, result);
        } else {
            break;
        }
    }
    // Saved before dfgmres_get, which overwrites request with its own code.
    out.request = request;
    dfgmres_get(&n, out.x.data(), rhs.data(), &request, ipar, dpar, tmp.data(), &out.iterations);
    EXPECT_EQ(request, 0);
    EXPECT_EQ(rhs, b);
    return out;
}

TEST_P(FgmresConvectionDiffusion, MatchesDenseSolve) {
    const Variant v = GetParam();
    const Csr m = convection_diffusion(10, 1.0);
    std::vector<double> b(m.n);
    multiply(m, known_solution(m.n).data(), b.data());
    const FgmresRun out = run(m, b, v.ilut, v.restart);
    EXPECT_EQ(out.request, 0);
    EXPECT_LE(residual_norm(m, out.x.data(), b.data()), 1e-9 * norm(b));
    const std::vector<double> reference = dense_solve(m, b, 1);
    for (int i = 0; i < m.n; ++i) EXPECT_NEAR(out.x[i], reference[i], 1e-7);
    // One product per iteration, plus one for the residual of each cycle's start.
    const int restarts = (out.iterations - 1) / v.restart;
    EXPECT_EQ(out.products, out.iterations + 1 + restarts);
    EXPECT_EQ(out.preconditionings, v.ilut ? out.iterations : 0);
    // Only a run longer than one cycle must have restarted.
    if (v.restart < out.iterations) {
        EXPECT_GT(restarts, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, FgmresConvectionDiffusion,
                         ::testing::Values(Variant{"plain", false, 100}, Variant{"ilut", true, 100},
                                           Variant{"ilut_restart5", true, 5}, Variant{"plain_restart10", false, 10}),
                         [](const ::testing::TestParamInfo<Variant> &i) { return std::string(i.param.name); });

// ILUT must more than halve the iteration count on the same system.
TEST(Fgmres, IlutCutsTheIterations) {
    const Csr m = convection_diffusion(10, 1.0);
    std::vector<double> b(m.n, 1.0);
    EXPECT_LT(run(m, b, true, 100).iterations * 2, run(m, b, false, 100).iterations);
}

TEST(Fgmres, UserStoppingTestWithSolutionWrittenAside) {
    const Csr m = convection_diffusion(8, 0.5);
    const int n = m.n, restart = 6;
    std::vector<double> b(n), x(n, 0.0), trial(n), tmp(fgmres_size(n, restart));
    multiply(m, known_solution(n).data(), b.data());
    int ipar[128], request = 99, tests = 0;
    double dpar[128];
    dfgmres_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    // Defaults: user test on, residual test off, zero-norm request by the caller, solution into x.
    EXPECT_EQ(ipar[8], 0);
    EXPECT_EQ(ipar[9], 1);
    EXPECT_EQ(ipar[11], 0);
    EXPECT_EQ(ipar[12], 0);
    EXPECT_EQ(ipar[14], n < 150 ? n : 150);
    EXPECT_EQ(dpar[7], 1e-12);
    ipar[14] = restart;
    ipar[11] = 1;
    ipar[12] = 1;  // dfgmres_get writes into its b argument
    dfgmres_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    ASSERT_EQ(request, 0);
    for (;;) {
        dfgmres(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        if (request == 1) {
            multiply(m, tmp.data() + ipar[21] - 1, tmp.data() + ipar[22] - 1);
            continue;
        }
        ASSERT_EQ(request, 2);
        ++tests;
        const std::vector<double> before = x;
        int iterations = -1;
        // The solution built so far goes into trial; iterations must equal the number of tests,
        // one test per iteration.
        dfgmres_get(&n, x.data(), trial.data(), &request, ipar, dpar, tmp.data(), &iterations);
        ASSERT_EQ(request, 0);
        EXPECT_EQ(iterations, tests);
        EXPECT_EQ(x, before);  // x untouched when the solution goes aside
        // The reported residual norm is that of the solution built.
        EXPECT_NEAR(dpar[4], residual_norm(m, trial.data(), b.data()), 1e-8 * norm(b));
        if (residual_norm(m, trial.data(), b.data()) <= 1e-9 * norm(b)) break;
    }
    // With restart 6, more than 6 tests means the solve crossed at least one restart.
    EXPECT_GT(tests, restart);  // restarts happened on the way
    // Switching IPAR(13) back sends the final solution into x, which must equal the last trial.
    ipar[12] = 0;
    int iterations = -1;
    dfgmres_get(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data(), &iterations);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], trial[i], 1e-14);
}

// A diagonal matrix with three distinct values: the Krylov space is exhausted after three steps,
// when the next basis vector has (almost) zero norm and the solution is exact.
TEST(Fgmres, ZeroNormRequestAndAutomaticTest) {
    const int n = 12;
    for (int automatic = 0; automatic < 2; ++automatic) {
        SCOPED_TRACE(automatic);
        std::vector<double> x(n, 0.0), b(n, 1.0), tmp(fgmres_size(n, n));
        int ipar[128], request = 99, zero_norm_requests = 0;
        double dpar[128];
        dfgmres_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        // Both the residual and user tests are off, so only the zero-norm test can end the run.
        ipar[8] = 0;
        ipar[9] = 0;
        // With 0 each request 4 comes back to the caller, who stops once dpar[6] drops below
        // 1e-12; with 1 the solver stops itself and returns 0.
        ipar[11] = automatic;
        dfgmres_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        ASSERT_EQ(request, 0);
        for (int guard = 0; guard < 100; ++guard) {
            dfgmres(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
            if (request == 1) {
                const double *in = tmp.data() + ipar[21] - 1;
                double *out = tmp.data() + ipar[22] - 1;
                for (int i = 0; i < n; ++i) out[i] = (1 + i % 3) * in[i];
            } else if (request == 4) {
                ++zero_norm_requests;
                if (dpar[6] < 1e-12) break;
            } else {
                break;
            }
        }
        EXPECT_EQ(request, automatic ? 0 : 4);
        EXPECT_EQ(zero_norm_requests, automatic ? 0 : 3);
        int iterations = -1;
        dfgmres_get(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data(), &iterations);
        EXPECT_EQ(iterations, 3);
        // Each unknown is 1 over its diagonal, e.g. i = 4 gives 1/2.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], 1.0 / (1 + i % 3), 1e-12);
    }
}

TEST(Fgmres, CheckCodesAndUncheckedParameters) {
    const int n = 6;
    std::vector<double> x(n, 0.0), b(n, 1.0), tmp(fgmres_size(n, n));
    struct Case {
        const char *name;
        void (*spoil)(int *, double *);
        int code;
    } cases[] = {
        {"fresh", [](int *, double *) {}, 0},
        {"restart not positive", [](int *ipar, double *) { ipar[14] = 0; }, -1100},
        {"size not positive", [](int *ipar, double *) { ipar[0] = -1; }, -1100},
        {"cycle step set", [](int *ipar, double *) { ipar[13] = 2; }, -1001},
        {"negative zero-norm tolerance", [](int *, double *dpar) { dpar[7] = -1; }, -1010},
        {"relative tolerance above 1", [](int *, double *dpar) { dpar[0] = 5; }, -1010},
        {"no stopping test and stage", [](int *ipar, double *) { ipar[7] = ipar[8] = ipar[9] = 0, ipar[2] = 3; },
         -1011},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int ipar[128], request = 99;
        double dpar[128];
        dfgmres_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        // Printing is off so the faulty cases stay quiet.
        ipar[5] = ipar[6] = 0;
        c.spoil(ipar, dpar);
        dfgmres_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
        EXPECT_EQ(request, c.code);
        // A tolerance or stopping code means the check repaired the parameters: tolerances back in
        // range and at least one stopping test on.
        if (c.code == -1010 || c.code == -1011) {
            EXPECT_GE(dpar[0], 0.0);
            EXPECT_LE(dpar[0], 1.0);
            EXPECT_GE(dpar[7], 0.0);
            EXPECT_TRUE(ipar[7] != 0 || ipar[8] != 0 || ipar[9] != 0);
        }
    }
    // A restart length changed after the check leaves the work areas unknown: refused.
    int ipar[128], request = 99;
    double dpar[128];
    dfgmres_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    ipar[5] = 0;
    ipar[14] = 4;
    dfgmres_check(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    // The restart length checked was 4; changing it to 3 afterwards must give -12.
    ipar[14] = 3;
    dfgmres(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, -12);
    // Every stopping test off (no check to repair it): an endless method is refused.
    dfgmres_init(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    ipar[5] = 0;
    // No check runs here to restore a stopping test, so dfgmres must refuse with -11.
    ipar[7] = ipar[8] = ipar[9] = 0;
    dfgmres(&n, x.data(), b.data(), &request, ipar, dpar, tmp.data());
    EXPECT_EQ(request, -11);
}

}  // namespace
}  // namespace iterative_test
