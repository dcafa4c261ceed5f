// The Cartesian Helmholtz/Poisson solvers against manufactured solutions: u = Π cos(κ_d x_d + c_d)
// (periodic directions with κ a multiple of 2π/length) solves -Δu + q·u = (Σκ² + q)·u with the
// boundary data taken from u itself (values, or outward normal derivatives), for every class of
// boundary conditions in 2D and 3D. The difference scheme is second order: the error falls by ~4
// when the step halves. Then the singular Neumann/periodic problems, and misuse.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pde_support.h"

extern "C" {
// The Fortran form: every argument by address, BCtype's hidden length last.
void D_INIT_HELMHOLTZ_2D(const double *, const double *, const double *, const double *, const int *, const int *,
                         const char *, const double *, int *, double *, int *, size_t);
}

namespace pde_test {
namespace {

// Helmholtz<T> is only declared; the two specialisations below route each precision to its s_ or
// d_ routines, so the templated solve can call one name for either type.
template <typename T>
struct Helmholtz;
template <>
struct Helmholtz<double> {
    // a and b hold the lower and upper ends per direction, and the library takes them interleaved
    // per direction (lower x, upper x, lower y, upper y), hence &a[0], &b[0], &a[1], &b[1].
    static void init2(const double *a, const double *b, const int *n, const char *bc, const double *q, int *ipar,
                      double *par, int *stat) {
        d_init_helmholtz_2d(&a[0], &b[0], &a[1], &b[1], &n[0], &n[1], bc, q, ipar, par, stat);
    }
    static void init3(const double *a, const double *b, const int *n, const char *bc, const double *q, int *ipar,
                      double *par, int *stat) {
        d_init_helmholtz_3d(&a[0], &b[0], &a[1], &b[1], &a[2], &b[2], &n[0], &n[1], &n[2], bc, q, ipar, par, stat);
    }
    // bd holds the side arrays in the order solve builds them, bd[2*d + end]: lower x, upper x,
    // lower y, upper y, then lower z and upper z in 3D.
    static void commit2(double *f, double *const *bd, DFTI_DESCRIPTOR_HANDLE *x, int *ipar, double *par, int *stat) {
        d_commit_helmholtz_2d(f, bd[0], bd[1], bd[2], bd[3], x, ipar, par, stat);
    }
    static void solve2(double *f, double *const *bd, DFTI_DESCRIPTOR_HANDLE *x, int *ipar, double *par, int *stat) {
        d_helmholtz_2d(f, bd[0], bd[1], bd[2], bd[3], x, ipar, par, stat);
    }
    // The 3D routines keep two transform handles, x and y; both are planned at commit and must be
    // passed unchanged to the solve and the free.
    static void commit3(double *f, double *const *bd, DFTI_DESCRIPTOR_HANDLE *x, DFTI_DESCRIPTOR_HANDLE *y, int *ipar,
                        double *par, int *stat) {
        d_commit_helmholtz_3d(f, bd[0], bd[1], bd[2], bd[3], bd[4], bd[5], x, y, ipar, par, stat);
    }
    static void solve3(double *f, double *const *bd, DFTI_DESCRIPTOR_HANDLE *x, DFTI_DESCRIPTOR_HANDLE *y, int *ipar,
                       double *par, int *stat) {
        d_helmholtz_3d(f, bd[0], bd[1], bd[2], bd[3], bd[4], bd[5], x, y, ipar, par, stat);
    }
};
template <>
struct Helmholtz<float> {
    static void init2(const float *a, const float *b, const int *n, const char *bc, const float *q, int *ipar,
                      float *par, int *stat) {
        s_init_helmholtz_2d(&a[0], &b[0], &a[1], &b[1], &n[0], &n[1], bc, q, ipar, par, stat);
    }
    static void init3(const float *a, const float *b, const int *n, const char *bc, const float *q, int *ipar,
                      float *par, int *stat) {
        s_init_helmholtz_3d(&a[0], &b[0], &a[1], &b[1], &a[2], &b[2], &n[0], &n[1], &n[2], bc, q, ipar, par, stat);
    }
    static void commit2(float *f, float *const *bd, DFTI_DESCRIPTOR_HANDLE *x, int *ipar, float *par, int *stat) {
        s_commit_helmholtz_2d(f, bd[0], bd[1], bd[2], bd[3], x, ipar, par, stat);
    }
    static void solve2(float *f, float *const *bd, DFTI_DESCRIPTOR_HANDLE *x, int *ipar, float *par, int *stat) {
        s_helmholtz_2d(f, bd[0], bd[1], bd[2], bd[3], x, ipar, par, stat);
    }
    static void commit3(float *f, float *const *bd, DFTI_DESCRIPTOR_HANDLE *x, DFTI_DESCRIPTOR_HANDLE *y, int *ipar,
                        float *par, int *stat) {
        s_commit_helmholtz_3d(f, bd[0], bd[1], bd[2], bd[3], bd[4], bd[5], x, y, ipar, par, stat);
    }
    static void solve3(float *f, float *const *bd, DFTI_DESCRIPTOR_HANDLE *x, DFTI_DESCRIPTOR_HANDLE *y, int *ipar,
                       float *par, int *stat) {
        s_helmholtz_3d(f, bd[0], bd[1], bd[2], bd[3], bd[4], bd[5], x, y, ipar, par, stat);
    }
};

// bc has two characters per direction, lower end first: 'D' for values, 'N' for outward
// derivatives, 'P' for periodic; expected_stat is the status the solve should report, 1 for the
// singular warning.
struct Problem {
    const char *bc;  // 4 or 6 characters
    double q;
    int expected_stat;
};

const double kPi = 3.14159265358979323846;
// Domain bounds per direction; 2D problems use only the first two.
const double kLower[3] = {0.2, -0.5, 0.1}, kUpper[3] = {1.2, 0.25, 1.3};

// The manufactured solution's factor along direction d.
struct Factor {
    double kappa, phase;
};
// Only the lower end's character is checked, so periodic directions must come as a 'P' pair. With
// 'P', κ = 2π/length makes u repeat exactly over the period: direction 0 has length 1.0, so κ = 2π
// and the phase is 0.3.
Factor factor(const Problem &p, int d) {
    if (p.bc[2 * d] == 'P') return {2 * kPi / (kUpper[d] - kLower[d]), 0.3 * (d + 1)};
    const double kappa[3] = {1.3, 2.1, 1.7}, phase[3] = {0.4, 0.2, 0.9};
    return {kappa[d], phase[d]};
}

// A solved grid and its distance from u: the largest difference; on singular problems the
// difference's mean is removed first (the solution is fixed only up to a constant).
struct Result {
    // stat is the solve's status; error is the largest pointwise difference from u; solution keeps
    // the grid values without the guard.
    int stat;
    double error;
    std::vector<double> solution;
};

template <typename T>
Result solve(const Problem &p, int dims, int n, size_t guard = 0) {
    // In 2D the y direction has 1.5 times as many intervals, e.g. n = 16 gives 16×24; count[2] = 0
    // makes every z loop run once.
    int count[3] = {n, dims == 2 ? n + n / 2 : n, n};
    if (dims == 2) count[2] = 0;
    Factor fac[3];
    double h[3];
    for (int d = 0; d < 3; ++d) {
        fac[d] = d < dims ? factor(p, d) : Factor{0, 0};
        h[d] = d < dims ? (kUpper[d] - kLower[d]) / count[d] : 0;
    }
    // Row-major strides with x fastest. For 2D with n = 16: sx = 17, sy = 17·25 = 425, total =
    // 425·1 = 425 points.
    const size_t sx = count[0] + 1, sy = sx * (count[1] + 1), total = sy * (count[2] + 1);
    auto coordinate = [&](int d, int i) { return kLower[d] + i * h[d]; };
    auto u = [&](const int *c) {
        double v = 1;
        for (int d = 0; d < dims; ++d) v *= std::cos(fac[d].kappa * coordinate(d, c[d]) + fac[d].phase);
        return v;
    };
    auto du = [&](const int *c, int d) {  // ∂u/∂x_d
        double v = -fac[d].kappa * std::sin(fac[d].kappa * coordinate(d, c[d]) + fac[d].phase);
        for (int e = 0; e < dims; ++e)
            if (e != d) v *= std::cos(fac[e].kappa * coordinate(e, c[e]) + fac[e].phase);
        return v;
    };
    // -Δu = (Σκ²)·u for this product of cosines, so the right side is (Σκ² + q)·u.
    double kappa2 = p.q;
    for (int d = 0; d < dims; ++d) kappa2 += fac[d].kappa * fac[d].kappa;

    // f starts as the right side at every point, boundary included; the solver overwrites it with
    // the solution.
    std::vector<T> f(total + guard, T(-555));
    int c[3];
    for (c[2] = 0; c[2] <= count[2]; ++c[2])
        for (c[1] = 0; c[1] <= count[1]; ++c[1])
            for (c[0] = 0; c[0] <= count[0]; ++c[0]) f[c[0] + sx * c[1] + sy * c[2]] = T(kappa2 * u(c));
    // Boundary arrays: indexed by the other two coordinates, the lower direction fastest.
    std::vector<T> bd[6];
    for (int d = 0; d < dims; ++d) {
        // a and b are the other two directions in increasing order: d = 0 gives (1, 2), d = 1
        // gives (0, 2), d = 2 gives (0, 1). In 2D count[2] = 0, so each side is a single line.
        const int a = d == 0 ? 1 : 0, b = d == 2 ? 1 : 2;
        for (int end = 0; end < 2; ++end) {
            std::vector<T> &v = bd[2 * d + end];
            v.assign((count[a] + 1) * (count[b] + 1) + guard, T(-555));
            c[d] = end == 0 ? 0 : count[d];
            for (c[b] = 0; c[b] <= count[b]; ++c[b])
                for (c[a] = 0; c[a] <= count[a]; ++c[a]) {
                    // The outward normal points toward lower x_d at the lower end, hence the sign
                    // -1 there. Every character other than 'D', 'P' included, receives the outward
                    // derivative.
                    const double value = p.bc[2 * d + end] == 'D' ? u(c) : (end == 0 ? -1 : 1) * du(c, d);
                    v[c[a] + (count[a] + 1) * c[b]] = T(value);
                }
        }
    }
    T *boundary[6];
    // Sides that do not exist (z in 2D) are passed as null pointers.
    for (int k = 0; k < 6; ++k) boundary[k] = bd[k].empty() ? nullptr : bd[k].data();

    T lower[3], upper[3], q = T(p.q);
    for (int d = 0; d < 3; ++d) lower[d] = T(kLower[d]), upper[d] = T(kUpper[d]);
    // stat starts at 99, so a call that never sets it fails the check.
    int ipar[128], stat = 99;
    // The par length follows the grid with integer division: 2D with nx = 16 gives 5·16/2 + 7 =
    // 47; 3D uses 5·(nx + ny)/2 + 9.
    std::vector<T> par(dims == 2 ? 5 * count[0] / 2 + 7 : 5 * (count[0] + count[1]) / 2 + 9);
    DFTI_DESCRIPTOR_HANDLE xhandle = nullptr, yhandle = nullptr;
    Result r;
    if (dims == 2) {
        Helmholtz<T>::init2(lower, upper, count, p.bc, &q, ipar, par.data(), &stat);
        EXPECT_EQ(stat, 0);
        // Cleared between init and commit so the singular problems solve quietly; the
        // singular-problem test leaves it set and captures the printed warning.
        ipar[2] = 0;  // the singular problems' warning, checked elsewhere
        Helmholtz<T>::commit2(f.data(), boundary, &xhandle, ipar, par.data(), &stat);
        EXPECT_EQ(stat, 0);
        // The solve's status goes to r.stat, leaving stat for the commit and free checks.
        Helmholtz<T>::solve2(f.data(), boundary, &xhandle, ipar, par.data(), &r.stat);
        free_helmholtz_2d(&xhandle, ipar, &stat);
    } else {
        Helmholtz<T>::init3(lower, upper, count, p.bc, &q, ipar, par.data(), &stat);
        EXPECT_EQ(stat, 0);
        ipar[2] = 0;
        Helmholtz<T>::commit3(f.data(), boundary, &xhandle, &yhandle, ipar, par.data(), &stat);
        EXPECT_EQ(stat, 0);
        Helmholtz<T>::solve3(f.data(), boundary, &xhandle, &yhandle, ipar, par.data(), &r.stat);
        free_helmholtz_3d(&xhandle, &yhandle, ipar, &stat);
        EXPECT_EQ(yhandle, nullptr);
    }
    EXPECT_EQ(stat, 0);
    // Freeing must reset the handle to null.
    EXPECT_EQ(xhandle, nullptr);
    // Any entry past the grid that lost its -555 was written by the solver.
    for (size_t i = total; i < total + guard; ++i) EXPECT_EQ(f[i], T(-555)) << "written past f";

    std::vector<double> difference(total);
    double mean = 0;
    for (c[2] = 0; c[2] <= count[2]; ++c[2])
        for (c[1] = 0; c[1] <= count[1]; ++c[1])
            for (c[0] = 0; c[0] <= count[0]; ++c[0]) {
                const size_t at = c[0] + sx * c[1] + sy * c[2];
                difference[at] = double(f[at]) - u(c);
                mean += difference[at] / double(total);
            }
    // Only a singular solve (status 1) fixes u up to a constant, so only then is the mean
    // difference removed before taking the maximum.
    if (r.stat != 1) mean = 0;
    r.error = 0;
    for (double v : difference) r.error = std::max(r.error, std::fabs(v - mean));
    r.solution.assign(f.begin(), f.begin() + total);
    return r;
}

// Second order means halving h divides the error by about 4; the window 3.4 to 4.6 allows for
// higher-order terms.
void expect_second_order(const Result &coarse, const Result &fine, int expected_stat) {
    EXPECT_EQ(coarse.stat, expected_stat);
    EXPECT_EQ(fine.stat, expected_stat);
    const double ratio = coarse.error / fine.error;
    EXPECT_GT(ratio, 3.4) << coarse.error << " " << fine.error;
    EXPECT_LT(ratio, 4.6) << coarse.error << " " << fine.error;
}

// Every class: Dirichlet, Neumann (q > 0, and q = 0 where Dirichlet sides fix the constant),
// periodic pairs, mixed; the singular q = 0 Neumann/periodic problems report the warning (stat 1).
const Problem kProblems2D[] = {{"DDDD", 0, 0},   {"NNNN", 2, 0}, {"PPDD", 0, 0}, {"DNND", 1, 0}, {"NDDN", 0, 0},
                               {"NNPP", 0.5, 0}, {"DDPP", 3, 0}, {"NNNN", 0, 1}, {"PPPP", 0, 1}, {"PPNN", 0, 1}};
const Problem kProblems3D[] = {
    {"DDDDDD", 0, 0}, {"NNNNNN", 1, 0}, {"PPDNND", 0, 0}, {"DDPPNN", 2, 0}, {"NNPPNN", 0, 1}};

TEST(Helmholtz2D, SecondOrderConvergence) {
    for (const Problem &p : kProblems2D) {
        SCOPED_TRACE(testing::Message() << p.bc << " q=" << p.q);
        // Only the coarse run carries a guard; the fine grid has twice the intervals per
        // direction.
        const Result coarse = solve<double>(p, 2, 16, 8), fine = solve<double>(p, 2, 32);
        expect_second_order(coarse, fine, p.expected_stat);
        EXPECT_LT(fine.error, 5e-3);
    }
}

TEST(Helmholtz2D, SinglePrecisionAgreesWithDouble) {
    for (const Problem &p : kProblems2D) {
        SCOPED_TRACE(testing::Message() << p.bc << " q=" << p.q);
        // Both precisions solve the same 16-interval grid, so their solutions compare point by
        // point.
        const Result d = solve<double>(p, 2, 16), s = solve<float>(p, 2, 16, 8);
        EXPECT_EQ(s.stat, p.expected_stat);
        double largest = 0;
        for (size_t i = 0; i < d.solution.size(); ++i)
            largest = std::max(largest, std::fabs(d.solution[i] - s.solution[i]));
        EXPECT_LT(largest, 2e-4);
    }
}

TEST(Helmholtz3D, SecondOrderConvergenceBothPrecisions) {
    for (const Problem &p : kProblems3D) {
        SCOPED_TRACE(testing::Message() << p.bc << " q=" << p.q);
        const Result coarse = solve<double>(p, 3, 8, 8), fine = solve<double>(p, 3, 16);
        expect_second_order(coarse, fine, p.expected_stat);
        const Result single = solve<float>(p, 3, 8, 8);
        EXPECT_EQ(single.stat, p.expected_stat);
        // Single precision may exceed the double coarse error by 5% plus 1e-4 for rounding.
        EXPECT_LT(single.error, coarse.error * 1.05 + 1e-4);
    }
}

TEST(Helmholtz, SingularProblemWarnsAndReturnsTheLeastNormSolution) {
    // Pure Neumann, q = 0: the printed warning, stat 1, a solution of zero mean.
    const int n[2] = {8, 8};
    const double a[2] = {0, 0}, b[2] = {1, 1}, q = 0;
    int ipar[128], stat;
    // 8×8 intervals give 9×9 = 81 points.
    double dpar[32], f[81];
    std::vector<double> zero(9, 0.0);
    // All four sides share one array of zeros: zero normal derivative everywhere.
    double *bd[4] = {zero.data(), zero.data(), zero.data(), zero.data()};
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 8; ++i) f[i + 9 * j] = std::cos(kPi * i / 8) + 0.1;  // the 0.1 makes it incompatible
    DFTI_DESCRIPTOR_HANDLE x = nullptr;
    Helmholtz<double>::init2(a, b, n, "NNNN", &q, ipar, dpar, &stat);
    Helmholtz<double>::commit2(f, bd, &x, ipar, dpar, &stat);
    const std::string out = printed([&] { Helmholtz<double>::solve2(f, bd, &x, ipar, dpar, &stat); });
    EXPECT_EQ(stat, 1);
    EXPECT_NE(out.find("POISSON SOLVER WARNING"), std::string::npos) << out;
    EXPECT_NE(out.find("minimal Euclidean norm"), std::string::npos) << out;
    double sum = 0;
    // A least-norm solution has zero mean, so the 81 values must sum to zero.
    for (double v : f) sum += v;
    EXPECT_NEAR(sum, 0, 1e-10);
    // u = c·cos(πx) solves the compatible remainder: (2 - 2cos(π/8))·64 · c = 1 in the discrete scheme.
    const double c = 1 / (64 * (2 - 2 * std::cos(kPi / 8)));
    // f does not depend on j, so the middle row j = 4 stands for every row.
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(f[i + 9 * 4], c * std::cos(kPi * i / 8), 1e-12);
    free_helmholtz_2d(&x, ipar, &stat);
}

TEST(Helmholtz, FortranFormWithHiddenLength) {
    const double ax = 0, bx = 1, ay = 0, by = 2, q = 1;
    const int nx = 4, ny = 6;
    int ipar[128], stat = 99;
    double dpar[32];
    // The trailing 4 is the length of "NDPP", passed as the Fortran hidden length.
    D_INIT_HELMHOLTZ_2D(&ax, &bx, &ay, &by, &nx, &ny, "NDPP", &q, ipar, dpar, &stat, 4);
    EXPECT_EQ(stat, 0);
    // ipar[10] and ipar[11] hold nx and ny; ipar[4] to ipar[6] hold one code per side, with N = 1,
    // D = 0, P = 2.
    EXPECT_EQ(ipar[10], 4);
    EXPECT_EQ(ipar[11], 6);
    EXPECT_EQ(ipar[4], 1);  // N
    EXPECT_EQ(ipar[5], 0);  // D
    EXPECT_EQ(ipar[6], 2);  // P
    // With ax = ay = 0, the lengths and the upper ends coincide, so dpar[0] = 1 and dpar[1] = 2
    // match either; dpar[3] = 1 matches q.
    EXPECT_EQ(dpar[0], 1.0);
    EXPECT_EQ(dpar[1], 2.0);
    EXPECT_EQ(dpar[3], 1.0);
}

// Each case has one bad input and a fragment of the printed error: a zero or negative count, a
// negative bx, a bad or lowercase character, a single 'P', an odd count in a periodic direction,
// or a two-character string whose terminator is read as the third character.
TEST(Helmholtz, InitRejectsBadParameters) {
    struct Case {
        int nx, ny;
        double bx;
        const char *bc;
        const char *text;
    } cases[] = {
        {0, 8, 1, "DDDD", "ipar[10]=0"},
        {8, -1, 1, "DDDD", "ipar[11]=-1"},
        {8, 8, -1, "DDDD", "?par[0]="},
        {8, 8, 1, "DDXD", "third character"},
        {8, 8, 1, "dDDD", "first character"},
        {8, 8, 1, "PDDD", "ipar[3]="},
        {7, 8, 1, "PPDD", "should be an even number"},
        {8, 8, 1, "DD", "third character"},
    };
    for (const Case &c : cases) {
        const int n[2] = {c.nx, c.ny};
        const double a[2] = {0, 0}, b[2] = {c.bx, 1}, q = 0;
        int ipar[128], stat = 99;
        double dpar[64];
        const std::string out = printed([&] { Helmholtz<double>::init2(a, b, n, c.bc, &q, ipar, dpar, &stat); });
        EXPECT_EQ(stat, -100) << c.bc << " " << c.nx;
        EXPECT_NE(out.find("POISSON SOLVER ERROR"), std::string::npos) << out;
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
        // Nothing proceeds after it.
        double f[81] = {}, zero[16] = {};
        double *bd[4] = {zero, zero, zero, zero};
        DFTI_DESCRIPTOR_HANDLE x = nullptr;
        // After a failed init, commit must still refuse with -10000 and leave the handle null,
        // even with ipar[1] cleared.
        ipar[1] = 0;
        Helmholtz<double>::commit2(f, bd, &x, ipar, dpar, &stat);
        EXPECT_EQ(stat, -10000);
        EXPECT_EQ(x, nullptr);
    }
    // A negative q is a warning only.
    const int n[2] = {8, 8};
    const double a[2] = {0, 0}, b[2] = {1, 1}, q = -1;
    int ipar[128], stat = 99;
    double dpar[32];
    const std::string out = printed([&] { Helmholtz<double>::init2(a, b, n, "DDDD", &q, ipar, dpar, &stat); });
    // Unlike the errors above, a negative q yields status 1, not -100.
    EXPECT_EQ(stat, 1);
    EXPECT_NE(out.find("should be non-negative"), std::string::npos) << out;
}

// An initialised 3D problem, committed or not, and its untouched arrays.
struct Box {
    // 4×4×4 intervals give 5³ = 125 points in f, and each face has 5×5 = 25 values, so one zero
    // array serves all six faces.
    int n[3] = {4, 4, 4}, ipar[128], stat = 99;
    double a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, q = 1, dpar[40], f[125];
    std::vector<double> zero = std::vector<double>(25, 0.0);
    double *bd[6];
    DFTI_DESCRIPTOR_HANDLE x = nullptr, y = nullptr;
    explicit Box(bool commit) {
        for (double *&p : bd) p = zero.data();
        for (double &v : f) v = 0.75;
        // "DDNNPP" is Dirichlet in x, Neumann in y and periodic in z; q = 1 keeps the problem
        // nonsingular.
        Helmholtz<double>::init3(a, b, n, "DDNNPP", &q, ipar, dpar, &stat);
        ipar[1] = 0;
        if (commit) Helmholtz<double>::commit3(f, bd, &x, &y, ipar, dpar, &stat);
    }
    // Freed whether or not it was committed; an uncommitted box frees null handles.
    ~Box() { free_helmholtz_3d(&x, &y, ipar, &stat); }
    // True when the solve has left every value of f at 0.75.
    bool untouched() const {
        return std::all_of(std::begin(f), std::end(f), [](double v) { return v == 0.75; });
    }
};

TEST(Helmholtz, SolveWithoutCommitOrAfterAlterationChangesNothing) {
    {
        Box box(false);
        Helmholtz<double>::solve3(box.f, box.bd, &box.x, &box.y, box.ipar, box.dpar, &box.stat);
        EXPECT_EQ(box.stat, -10000);
        EXPECT_TRUE(box.untouched());
    }
    {
        // Never initialised: zeroed parameters and a stray handle.
        Box box(false);
        // Zeroed ipar stands for parameters never initialised; the stray handle points into f, so
        // any use of it would be visible.
        std::memset(box.ipar, 0, sizeof box.ipar);
        DFTI_DESCRIPTOR_HANDLE stray = reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(box.f);
        Helmholtz<double>::solve3(box.f, box.bd, &stray, &stray, box.ipar, box.dpar, &box.stat);
        EXPECT_EQ(box.stat, -10000);
        EXPECT_TRUE(box.untouched());
    }
    {
        Box box(true);
        ASSERT_EQ(box.stat, 0);
        // Changing nx between commit and solve makes the solve report -100 and leaves f as it was.
        box.ipar[10] = 8;  // nx altered after the commit
        Helmholtz<double>::solve3(box.f, box.bd, &box.x, &box.y, box.ipar, box.dpar, &box.stat);
        EXPECT_EQ(box.stat, -100);
        EXPECT_TRUE(box.untouched());
        box.ipar[10] = 4;
        // With nx restored and ipar[0] cleared, the same committed solver runs normally.
        box.ipar[0] = 0;
        Helmholtz<double>::solve3(box.f, box.bd, &box.x, &box.y, box.ipar, box.dpar, &box.stat);
        EXPECT_EQ(box.stat, 0);
    }
    {
        // A single-precision solve on a double-precision solver.
        Box box(true);
        // Float arrays with the double-precision ipar and handles are refused with -10000.
        float g[125] = {}, spar[40] = {}, zero[25] = {};
        float *bd[6] = {zero, zero, zero, zero, zero, zero};
        Helmholtz<float>::solve3(g, bd, &box.x, &box.y, box.ipar, spar, &box.stat);
        EXPECT_EQ(box.stat, -10000);
    }
}

TEST(Helmholtz, GridBeyondAddressableMemoryIsRefusedAtCommit) {
    // 100000³ intervals is about 10^15 points. Init accepts the counts, but commit reports -3 and
    // leaves both handles null; f has only 8 elements.
    const int n[3] = {100000, 100000, 100000};
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, q = 1;
    int ipar[128], stat = 99;
    double dpar[16], f[8] = {};
    double *bd[6] = {f, f, f, f, f, f};
    DFTI_DESCRIPTOR_HANDLE x = nullptr, y = nullptr;
    Helmholtz<double>::init3(a, b, n, "DDDDDD", &q, ipar, dpar, &stat);
    EXPECT_EQ(stat, 0);
    ipar[1] = 0;
    Helmholtz<double>::commit3(f, bd, &x, &y, ipar, dpar, &stat);
    EXPECT_EQ(stat, -3);
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y, nullptr);
}

TEST(Helmholtz, ResonantNegativeQIsADivisionByZero) {
    // -Δ on D-D with one interval pair has eigenvalue 4/h²·sin²(π/4)·2 on a 2×2 grid: q = -that.
    const int n[2] = {2, 2};
    // n = 2 and length 1 give h = 0.5 and one interior point, where -Δ with zero sides is 2·2/h² =
    // 16 times u; q = -16 cancels it, leaving a zero coefficient.
    const double a[2] = {0, 0}, b[2] = {1, 1}, q = -2 * 4 * 4 * 0.5;
    int ipar[128], stat;
    double dpar[16], f[9], zero[3] = {};
    for (double &v : f) v = 1;
    double *bd[4] = {zero, zero, zero, zero};
    DFTI_DESCRIPTOR_HANDLE x = nullptr;
    Helmholtz<double>::init2(a, b, n, "DDDD", &q, ipar, dpar, &stat);
    // Solve reports -2 and leaves every value of f at 1.
    ipar[1] = ipar[2] = 0;
    Helmholtz<double>::commit2(f, bd, &x, ipar, dpar, &stat);
    Helmholtz<double>::solve2(f, bd, &x, ipar, dpar, &stat);
    EXPECT_EQ(stat, -2);
    for (double v : f) EXPECT_EQ(v, 1);
    free_helmholtz_2d(&x, ipar, &stat);
}

TEST(Helmholtz, HandlesOfConcurrentCallersAreIndependent) {
    // Each thread plans and solves its own problems at once; every result matches the serial one.
    const Problem problems[] = {{"DDDD", 0, 0}, {"NNPP", 0.5, 0}, {"PPDN", 1, 0}, {"NNNN", 0, 1}};
    std::vector<Result> serial, concurrent(4);
    for (const Problem &p : problems) serial.push_back(solve<double>(p, 2, 12));
    std::vector<std::thread> threads;
    // concurrent is sized to 4 beforehand, so each thread writes its own element and nothing
    // reallocates while threads run.
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { concurrent[t] = solve<double>(problems[t], 2, 12); });
    for (std::thread &thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(concurrent[t].stat, serial[t].stat);
        // Exact equality: a concurrent solve must match the serial one bit for bit.
        EXPECT_EQ(concurrent[t].solution, serial[t].solution) << problems[t].bc;
    }
}

}  // namespace
}  // namespace pde_test
