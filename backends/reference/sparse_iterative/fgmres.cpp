// Flexible GMRES with restarts by reverse communication (DFGMRES_*). With m = IPAR(15), tmp holds
// the Krylov basis V (m+1 vectors), the preconditioned basis Z (m vectors), then the rotated
// Hessenberg matrix R (packed upper triangle by columns), the Givens cosines and sines, the rotated
// right-hand side g (m+1) and the small solution y (m): (2m+1)n + m(m+9)/2 + 1 elements in all.
// IPAR(16..21) give those positions (one-based) and IPAR(22)/IPAR(23) the input and output vector
// of each product the caller makes. x changes only at restarts; DFGMRES_GET adds Z y for the
// current cycle (IPAR(14) columns).
#include <cmath>

#include "rci.h"

namespace zrv_ref {
namespace iterative {
namespace {

// Codes that step hands back through *request: 1 asks for the product with A, 3 for the
// preconditioner, and 2 and 4 for the caller's own stopping and zero-norm tests, each from
// IPAR(22) into IPAR(23); 0 ends the run.
enum Request { kDone = 0, kMultiply = 1, kUserTest = 2, kPrecondition = 3, kZeroNormTest = 4 };
// Stored in IPAR(128), each value names where step picks up on the next call; kFinished has no
// case of its own, so any call after the run ended lands in the default branch and fails.
enum Stage { kStart = 0, kResidualProduct, kPreconditioned, kProduct, kAfterUserTest, kAfterZeroTest, kFinished };
enum FgmresIndex {
    kZeroNormAutomatic = 11,  // IPAR(12)
    kSolutionTarget = 12,     // IPAR(13): 0 x, > 0 b, < 0 none
    kCycleStep = 13,          // IPAR(14): basis vectors of the current cycle
    kRestart = 14,            // IPAR(15)
    kPositions = 15,          // IPAR(16..21)
    kInput = 21,              // IPAR(22)
    kOutput = 22              // IPAR(23)
};
// DPAR(7) holds the norm of the newest basis vector before it is scaled; both zero-norm tests and
// the scaling itself read it.
constexpr int kNewVectorNorm = 6, kZeroNormTolerance = 7;  // DPAR(7), DPAR(8)
constexpr double kDefaultZeroNorm = 1.0e-12;
constexpr int kFailed = -10000;

// Zero-based offsets of the work areas for size N and restart M.
struct Layout {
    // Example n = 3, m = 2: v 0, z 9, r 15, c 18, s 20, g 22, y 25, end 27, which matches (2m+1)n
    // + m(m+9)/2 + 1 = 15 + 11 + 1.
    size_t v, z, r, c, s, g, y, end;
    Layout(int n, int m) {
        const size_t nn = static_cast<size_t>(n), mm = static_cast<size_t>(m);
        v = 0;
        z = (mm + 1) * nn;
        r = (2 * mm + 1) * nn;
        c = r + mm * (mm + 1) / 2;
        s = c + mm;
        g = s + mm;
        y = g + mm + 1;
        end = y + mm;
    }
    size_t basis(int j, int n) const { return v + static_cast<size_t>(j) * static_cast<size_t>(n); }
    size_t preconditioned(int j, int n) const { return z + static_cast<size_t>(j) * static_cast<size_t>(n); }
    // Columns 0..j-1 of the packed upper triangle hold 1 + 2 + ... + j entries, so column 2 starts
    // at 3 and entry (i, k) sits at column(k) + i.
    static size_t column(int j) { return static_cast<size_t>(j) * (static_cast<size_t>(j) + 1) / 2; }
};

// Only six positions are published; the sines have no slot because they always follow the cosines
// by m. With n = 3, m = 2 this writes 1, 10, 16, 19, 23, 26.
void set_positions(int n, int *ipar) {
    const Layout l(n, ipar[kRestart]);
    const size_t at[6] = {l.v, l.z, l.r, l.c, l.g, l.y};
    for (int i = 0; i < 6; ++i) ipar[kPositions + i] = static_cast<int>(at[i] + 1);
}

// If IPAR(15) changes after the positions were written, this fails and every later step or
// DFGMRES_GET stops with -12 until DFGMRES_CHECK writes them again.
bool positions_hold(int n, const int *ipar) {
    const Layout l(n, ipar[kRestart]);
    const size_t at[6] = {l.v, l.z, l.r, l.c, l.g, l.y};
    for (int i = 0; i < 6; ++i)
        if (ipar[kPositions + i] != static_cast<int>(at[i] + 1)) return false;
    return true;
}

// Marking the run finished makes every later call fail too, so the caller cannot continue from a
// broken state.
int fail(int *ipar, int code, int first, int count, const double *args = nullptr, int nargs = 0) {
    if (ipar[kErrorMessages] != 0) report(kFgmresError, first, count, args, nargs);
    ipar[kResume] = kFinished;
    return code;
}

// Parameters the method cannot run without (what DFGMRES_CHECK establishes): a failure code or 0.
int method_parameters(int n, int *ipar, const double *dpar) {
    if (ipar[kN] != n || n <= 0) {
        const double arg = ipar[kN];
        return fail(ipar, -12, 597, 3, &arg, 1);
    }
    const int m = ipar[kRestart];
    // A NaN tolerance also fails this test, because the comparison is false.
    if (m <= 0 || static_cast<long long>(m) > 46340) {  // m(m+9)/2 must stay an int
        const double arg = m;
        return fail(ipar, -12, 570, 3, &arg, 1);
    }
    if (ipar[kCycleStep] < 0 || ipar[kCycleStep] > m) {
        const double args[2] = {static_cast<double>(ipar[kCycleStep]), static_cast<double>(m)};
        return fail(ipar, -12, 573, 3, args, 2);
    }
    if (!positions_hold(n, ipar)) return fail(ipar, -12, 587, 2);
    // The tolerance matters only when the automatic zero-norm test is on; a NaN fails here as
    // well.
    if (ipar[kZeroNormAutomatic] != 0 && !(dpar[kZeroNormTolerance] >= 0.0)) {
        const double arg = dpar[kZeroNormTolerance];
        return fail(ipar, -12, 578, 3, &arg, 1);
    }
    return 0;
}

// The stopping tests after the residual norm changed: a request that ends the method, or -1000.
constexpr int kContinue = -1000;
// The residual test comes first, so when both limits are reached together the run counts as
// converged (0). Hitting the iteration limit returns -1 only while the residual test is on, and 0
// otherwise.
int automatic_tests(int *ipar, const double *dpar) {
    if (ipar[kStopOnResidual] != 0 && dpar[kResidual] <= dpar[kThreshold]) return kDone;
    if (ipar[kStopOnMax] != 0 && ipar[kIterations] >= ipar[kMaxIterations])
        return ipar[kStopOnResidual] != 0 ? -1 : kDone;
    return kContinue;
}

int finish(int *ipar, int request) {
    ipar[kResume] = kFinished;
    return request;
}

// Asks the caller for a product: input and output positions (one-based) in tmp.
int ask(int *ipar, int request, size_t input, size_t output, int resume) {
    ipar[kInput] = static_cast<int>(input + 1);
    ipar[kOutput] = static_cast<int>(output + 1);
    ipar[kResume] = resume;
    return request;
}

// Solves R y = g over the first J columns into the y area; false when R is singular.
bool small_solution(const Layout &l, int j, double *tmp) {
    // Back substitution from row j-1 upward. When j is 0 nothing is solved and y is left as it
    // was, so the correction adds nothing.
    const double *r = tmp + l.r, *g = tmp + l.g;
    double *y = tmp + l.y;
    for (int i = j - 1; i >= 0; --i) {
        double sum = g[i];
        for (int k = i + 1; k < j; ++k) sum -= r[Layout::column(k) + static_cast<size_t>(i)] * y[k];
        const double diagonal = r[Layout::column(i) + static_cast<size_t>(i)];
        if (diagonal == 0.0) return false;
        y[i] = sum / diagonal;
    }
    return true;
}

// TARGET += Z y for the current cycle.
void add_correction(int n, const Layout &l, int j, const double *tmp, double *target) {
    for (int k = 0; k < j; ++k) axpy(n, tmp[l.y + static_cast<size_t>(k)], tmp + l.preconditioned(k, n), target);
}

// Every call checks the parameters again, so edits to IPAR/DPAR between calls are caught. j is
// read from IPAR(14) because the cases after a product rely on it.
int step(int n, double *x, const double *b, int *ipar, double *dpar, double *tmp) {
    if (ipar[kStopOnMax] == 0 && ipar[kStopOnResidual] == 0 && ipar[kUserStop] == 0) return fail(ipar, -11, 586, 3);
    if (const int code = method_parameters(n, ipar, dpar)) return code;
    const int m = ipar[kRestart];
    const Layout l(n, m);
    const bool preconditioned = ipar[kPreconditioner] != 0;
    int j = ipar[kCycleStep];
    switch (ipar[kResume]) {
    case kStart:
        // x is copied into V0 so that the first product returns A x in V1.
        copy(n, x, tmp + l.basis(0, n));
        return ask(ipar, kMultiply, l.basis(0, n), l.basis(1, n), kResidualProduct);
    case kResidualProduct: {
        double *v0 = tmp + l.basis(0, n);
        const double *ax = tmp + l.basis(1, n);
        // V0 becomes the residual b - A x, reused as the start of the new cycle.
        for (int i = 0; i < n; ++i) v0[i] = b[i] - ax[i];
        const double beta = norm2(n, v0);
        // The threshold is set once, from the first residual only, because IPAR(4) is never reset.
        // Example: tolerance 1e-6, beta 100, absolute 0 gives 1e-4.
        if (ipar[kIterations] == 0) {
            dpar[kInitialResidual] = beta;
            dpar[kThreshold] = dpar[kRelativeTolerance] * beta + dpar[kAbsoluteTolerance];
        }
        dpar[kPreviousResidual] = dpar[kResidual];
        dpar[kResidual] = beta;
        ipar[kCycleStep] = 0;
        if (!std::isfinite(beta)) return fail(ipar, -10, 565, 1, &beta, 1);
        // A zero residual cannot be normalised, so the run ends successfully here before the
        // tests.
        if (beta == 0.0) return finish(ipar, kDone);  // x solves the system already
        const int test = automatic_tests(ipar, dpar);
        if (test != kContinue) return finish(ipar, test);
        // Normalising V0 and setting g = beta e1 (m + 1 entries) sets up the small least-squares
        // problem of the cycle.
        scal(n, 1.0 / beta, v0);
        double *g = tmp + l.g;
        g[0] = beta;
        for (int i = 1; i <= m; ++i) g[i] = 0.0;
        j = 0;
    }
        // fall through: the first vector of the cycle
    next_vector:
        // Reached with j = 0 from the restart above, or by goto with the index of the newly
        // normalised vector.
        if (preconditioned) return ask(ipar, kPrecondition, l.basis(j, n), l.preconditioned(j, n), kPreconditioned);
        // fall through
    case kPreconditioned:
        // In this case j comes from IPAR(14) set on an earlier call; j = m would write V(m+1),
        // which is past the basis.
        if (j >= m) return fail(ipar, -12, 587, 2);
        // Without a preconditioner Z_j is a copy of V_j, so the product and the correction use the
        // same code either way.
        if (!preconditioned) copy(n, tmp + l.basis(j, n), tmp + l.preconditioned(j, n));
        return ask(ipar, kMultiply, l.preconditioned(j, n), l.basis(j + 1, n), kProduct);
    case kProduct: {
        if (j >= m) return fail(ipar, -12, 573, 3);
        double *w = tmp + l.basis(j + 1, n);
        // h[j+1] would fall into column j+1 of the packed triangle, so the subdiagonal value lives
        // only in `next` and DPAR(7).
        double *h = tmp + l.r + Layout::column(j);  // column j: h[0..j]; h[j+1] kept in DPAR(7)
        for (int i = 0; i <= j; ++i) h[i] = 0.0;
        // Gram-Schmidt twice (modified, then a second pass) keeps the basis orthogonal.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i <= j; ++i) {
                // The second pass adds its small corrections to h, so h ends up holding the total
                // projection onto each V_i.
                const double coefficient = dot(n, tmp + l.basis(i, n), w);
                axpy(n, -coefficient, tmp + l.basis(i, n), w);
                h[i] += coefficient;
            }
        double next = norm2(n, w);
        dpar[kNewVectorNorm] = next;
        double *c = tmp + l.c, *s = tmp + l.s, *g = tmp + l.g;
        // The earlier rotations are applied to the new column in order, which keeps R upper
        // triangular.
        for (int i = 0; i < j; ++i) {
            const double top = c[i] * h[i] + s[i] * h[i + 1];
            h[i + 1] = -s[i] * h[i] + c[i] * h[i + 1];
            h[i] = top;
        }
        // The new rotation removes `next`. Example h[j] = 3, next = 4: radius 5, c 0.6, s 0.8,
        // then g[j+1] = -0.8 g[j] and g[j] = 0.6 g[j].
        const double radius = std::hypot(h[j], next);
        if (radius == 0.0 || !std::isfinite(radius)) return fail(ipar, -10, 589, 4);
        c[j] = h[j] / radius;
        s[j] = next / radius;
        h[j] = radius;
        // g[j+1] must be computed before g[j] is overwritten.
        g[j + 1] = -s[j] * g[j];
        g[j] = c[j] * g[j];
        ++ipar[kIterations];
        // IPAR(14) now counts the columns of R that are ready, which DFGMRES_GET solves over.
        ipar[kCycleStep] = j + 1;
        dpar[kPreviousResidual] = dpar[kResidual];
        // |g[j+1]| is the residual norm of the cycle's best solution, obtained without forming x.
        dpar[kResidual] = std::fabs(g[j + 1]);
        const int test = automatic_tests(ipar, dpar);
        if (test != kContinue) return finish(ipar, test);
        // The resume point is stored before returning, so when the user test is off the code
        // simply falls through.
        ipar[kResume] = kAfterUserTest;
        if (ipar[kUserStop] != 0) return kUserTest;
    }
        // fall through
    case kAfterUserTest:
        j = ipar[kCycleStep];
        // If the new vector's norm is at or below DPAR(8), the automatic test ends the run with 0.
        // Otherwise the caller sees DPAR(7) and decides whether to call again.
        if (ipar[kZeroNormAutomatic] != 0) {
            if (dpar[kNewVectorNorm] <= dpar[kZeroNormTolerance]) return finish(ipar, kDone);
        } else {
            ipar[kResume] = kAfterZeroTest;
            return kZeroNormTest;
        }
        // fall through
    case kAfterZeroTest: {
        // j = 0 would mean no product was made in this cycle, so there is no new vector to scale.
        if (j == 0) return fail(ipar, -12, 587, 2);
        if (dpar[kNewVectorNorm] == 0.0) {
            const double arg = dpar[kNewVectorNorm];
            return fail(ipar, -10, 582, 4, &arg, 1);
        }
        scal(n, 1.0 / dpar[kNewVectorNorm], tmp + l.basis(j, n));
        // While the cycle has room, V_j goes to the preconditioner next; only a full cycle of m
        // vectors restarts.
        if (j < m) goto next_vector;
        // Restart: fold this cycle into x and start again from its residual.
        if (!small_solution(l, m, tmp)) {
            const double arg = ipar[kIterations];
            return fail(ipar, -10, 621, 3, &arg, 1);
        }
        // x changes only here. The threshold set on the first cycle stays in force because the
        // iteration count is not cleared.
        add_correction(n, l, m, tmp, x);
        ipar[kCycleStep] = 0;
        j = 0;
        copy(n, x, tmp + l.basis(0, n));
        return ask(ipar, kMultiply, l.basis(0, n), l.basis(1, n), kResidualProduct);
    }
    // Catches finished runs and any IPAR(128) value the caller may have corrupted.
    default: return fail(ipar, -12, 587, 2);
    }
}

bool valid(const int *n, const void *x, const void *b, const int *ipar, const double *dpar, const double *tmp) {
    return n != nullptr && x != nullptr && b != nullptr && ipar != nullptr && dpar != nullptr && tmp != nullptr &&
           *n > 0;
}

int check(int n, int *ipar, double *dpar) {
    CheckOutcome out;
    const bool errors = ipar[kErrorMessages] != 0, warnings = ipar[kWarningMessages] != 0;
    if (ipar[kN] <= 0) {
        out.error = true;
        const double arg = ipar[kN];
        if (errors) report(kFgmresError, 581, 1, &arg, 1);
    } else if (ipar[kN] != n) {
        out.warning = true;
        const double args[2] = {static_cast<double>(ipar[kN]), static_cast<double>(n)};
        if (warnings) report(kFgmresWarning, 639, 2, args, 2);
    }
    if (ipar[kRestart] <= 0 || ipar[kRestart] > 46340) {
        out.error = true;
        const double args[2] = {static_cast<double>(ipar[kRestart]),
                                static_cast<double>(ipar[kMaxIterations]) - ipar[kIterations]};
        if (errors) report(kFgmresError, 593, 4, args, 2);
    }
    // IPAR(3) other than 1 means the parameters did not come straight from DFGMRES_INIT.
    if (ipar[kStage] != 1) {
        out.warning = true;
        const double arg = ipar[kStage];
        if (warnings) report(kFgmresWarning, 641, 2, &arg, 1);
    }
    const double span = static_cast<double>(ipar[kMaxIterations]) - ipar[kIterations];
    if (ipar[kMaxIterations] < 0) {
        out.warning = true;
        const double args[2] = {static_cast<double>(ipar[kMaxIterations]), span};
        if (warnings) report(kFgmresWarning, 643, 3, args, 2);
    }
    if (ipar[kIterations] != 0) {
        out.warning = true;
        const double args[2] = {static_cast<double>(ipar[kIterations]), span};
        if (warnings) report(kFgmresWarning, 646, 3, args, 2);
    }
    if (ipar[kStopOnMax] != 0 && ipar[kMaxIterations] <= ipar[kIterations]) {
        out.warning = true;
        const double args[2] = {static_cast<double>(ipar[kMaxIterations]), static_cast<double>(ipar[kIterations])};
        if (warnings) report(kFgmresWarning, 649, 3, args, 2);
    }
    if (ipar[kCycleStep] != 0) {
        out.warning = true;
        const double arg = ipar[kCycleStep];
        if (warnings) report(kFgmresWarning, 652, 2, &arg, 1);
    }
    // With every stopping test off the run could not end, so the iteration-limit and residual
    // tests are switched on.
    if (ipar[kStopOnMax] == 0 && ipar[kStopOnResidual] == 0 && ipar[kUserStop] == 0) {
        ipar[kStopOnMax] = ipar[kStopOnResidual] = 1;
        out.changed = true;
        if (warnings) report(kFgmresWarning, 624, 4);
    }
    if (!(dpar[kRelativeTolerance] >= 0.0 && dpar[kRelativeTolerance] <= 1.0)) {
        const double args[2] = {dpar[kRelativeTolerance], kDefaultRelativeTolerance};
        dpar[kRelativeTolerance] = kDefaultRelativeTolerance;
        out.changed = true;
        if (warnings) report(kFgmresWarning, 628, 2, args, 2);
    }
    if (!(dpar[kAbsoluteTolerance] >= 0.0)) {
        const double args[2] = {dpar[kAbsoluteTolerance], 0.0};
        dpar[kAbsoluteTolerance] = 0.0;
        out.changed = true;
        if (warnings) report(kFgmresWarning, 630, 2, args, 2);
    }
    if (dpar[kRelativeTolerance] == 0.0 && dpar[kAbsoluteTolerance] == 0.0) {
        out.warning = true;
        const double args[2] = {0.0, 0.0};
        if (warnings) report(kFgmresWarning, 632, 3, args, 2);
    }
    if (!(dpar[kZeroNormTolerance] >= 0.0)) {
        const double args[2] = {dpar[kZeroNormTolerance], kDefaultZeroNorm};
        dpar[kZeroNormTolerance] = kDefaultZeroNorm;
        out.changed = true;
        if (warnings) report(kFgmresWarning, 635, 2, args, 2);
    } else if (dpar[kZeroNormTolerance] == 0.0) {
        out.warning = true;
        const double arg = 0.0;
        if (warnings) report(kFgmresWarning, 637, 2, &arg, 1);
    }
    // The positions are rewritten from the current IPAR(15), which is why a new restart length
    // needs this check before DFGMRES.
    if (!out.error) set_positions(n, ipar);
    return out.code();
}

}  // namespace

ZRV_REF_EXPORT void DFGMRES_INIT(const int *n, const double *x, const double *b, int *request, int *ipar, double *dpar,
                                 double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, ipar, dpar, tmp)) {
        *request = kFailed;
        return;
    }
    // tmp is left alone: its size depends on the restart length the caller may still choose.
    for (int i = 0; i < 128; ++i) {
        ipar[i] = 0;
        dpar[i] = 0.0;
    }
    // The iteration limit and restart length both default to min(n, 150): n = 1000 gives 150, n =
    // 40 gives 40.
    const int size = *n < 150 ? *n : 150;
    ipar[kN] = *n;
    ipar[kOutputUnit] = 6;
    ipar[kStage] = 1;
    ipar[kMaxIterations] = size;
    ipar[kErrorMessages] = ipar[kWarningMessages] = 1;
    ipar[kStopOnMax] = 1;
    ipar[kUserStop] = 1;
    ipar[kRestart] = size;
    set_positions(*n, ipar);
    dpar[kRelativeTolerance] = kDefaultRelativeTolerance;
    dpar[kZeroNormTolerance] = kDefaultZeroNorm;
    // The incomplete factorisations read their small-diagonal limit and replacement from here.
    dpar[30] = 1.0e-16;
    dpar[31] = 1.0e-10;
    *request = 0;
}

ZRV_REF_EXPORT void DFGMRES_CHECK(const int *n, const double *x, const double *b, int *request, int *ipar, double *dpar,
                                  double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, ipar, dpar, tmp)) {
        *request = kFailed;
        return;
    }
    *request = check(*n, ipar, dpar);
}

ZRV_REF_EXPORT void DFGMRES(const int *n, double *x, double *b, int *request, int *ipar, double *dpar, double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, ipar, dpar, tmp)) {
        *request = kFailed;
        return;
    }
    *request = step(*n, x, b, ipar, dpar, tmp);
}

ZRV_REF_EXPORT void DFGMRES_GET(const int *n, double *x, double *b, int *request, const int *ipar, const double *dpar,
                                double *tmp, int *itercount) {
    if (request == nullptr) return;
    if (!valid(n, x, b, ipar, dpar, tmp) || itercount == nullptr) {
        *request = kFailed;
        return;
    }
    *itercount = ipar[kIterations];
    const int m = ipar[kRestart], j = ipar[kCycleStep];
    const bool errors = ipar[kErrorMessages] != 0;
    // IPAR is const here, so faults are reported through the return code only and nothing is
    // marked finished.
    if (ipar[kN] != *n || m <= 0 || m > 46340 || j < 0 || j > m || !positions_hold(*n, ipar)) {
        if (errors) report(kFgmresError, 587, 2);
        *request = -12;
        return;
    }
    const Layout l(*n, m);
    // This can run in the middle of a cycle; it overwrites the y area, which is rebuilt before the
    // next restart anyway.
    if (!small_solution(l, j, tmp)) {
        const double arg = ipar[kIterations];
        if (errors) report(kFgmresError, 621, 3, &arg, 1);
        *request = -10;
        return;
    }
    // IPAR(13) = 0 adds the correction into x; a positive value writes x + Z y into b and leaves x
    // unchanged; a negative value changes neither.
    if (ipar[kSolutionTarget] == 0) {
        add_correction(*n, l, j, tmp, x);
    } else if (ipar[kSolutionTarget] > 0) {
        copy(*n, x, b);
        add_correction(*n, l, j, tmp, b);
    }
    *request = 0;
}

}  // namespace iterative
}  // namespace zrv_ref
