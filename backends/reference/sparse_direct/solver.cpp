/*
 * Drives the direct solver through its phases for one call at a time. run checks the call, keeps
 * or rebuilds the handle in pt[0], and routes the work by phase number. Phases 11 to 13 read the
 * CSR input, build the pattern and compute an ordering with estimates. Phases 12, 13, 22 and 23
 * gather values and factor them, or form a Schur complement. Phases 13, 23 and 33x solve with
 * optional refinement. The Solver holds the pattern, analysis and settings shared by all matrices,
 * plus one Matrix per mnum (matrices[mnum - 1]). Analysis must succeed before factoring, and
 * factoring before solving, with the same mtype, n and precision. Caller values pass through
 * double via load and save, and results return through iparm.
 */
#include <cfloat>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "solver_state.h"

namespace zrv_sd {

namespace {

// The parameters this implementation reads or writes (zero-based positions of iparm).
enum Param {
    // When iparm[0] is 0, run overwrites the whole array with the defaults of the matrix type
    // before reading any other entry.
    kUserDefaults = 0,
    kOrdering = 1,
    // 1: perm is read as the caller's ordering; 2: the computed ordering is written back into
    // perm. Both are ignored while iparm[35] is nonzero, because perm then marks the Schur rows.
    kPermutation = 4,
    // Nonzero: solutions overwrite b and x may be null.
    kSolutionOnB = 5,
    kRefinementDone = 6,
    kRefinementSteps = 7,
    // An exponent: pivots below 10^-value are perturbed, e.g. 13 gives 1e-13; 0 or less turns
    // perturbation off.
    kPerturbation = 9,
    kScaling = 10,
    // 0 solves with A, 1 with its conjugate transpose, 2 with its transpose; any other value is
    // rejected.
    kTransposed = 11,
    kMatching = 12,
    kPerturbedPivots = 13,
    kPeakKb = 14,
    kPermanentKb = 15,
    kFactorKb = 16,
    kFactorNnz = 17,
    kMflops = 18,
    kPivoting = 20,
    kPositive = 21,
    kNegative = 22,
    kChecker = 26,
    // 0 for double, 1 for float; fixed by the analysis, and every later call must repeat it.
    kSingle = 27,
    kBadPivot = 29,
    // Nonzero means indices in ia, ja, perm and the outputs are zero-based; otherwise they are
    // one-based.
    kZeroBased = 34,
    // Positive: S is returned dense in x; negative: S goes to the arrays registered in
    // schur_export; 0: no Schur complement.
    kSchur = 35,
    // Only 0 is accepted.
    kFormat = 36,
};

// A monotonic clock, so the phase timings do not jump when the wall clock is set.
double seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Saturates large statistics for iparm, e.g. 3e9 KB becomes INT_MAX.
int clamp_int(double value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

}  // namespace

// The accepted matrix types; is_complex and is_symmetric_storage below classify the same set.
bool is_valid_mtype(int mtype) {
    switch (mtype) {
    case 1:
    case 2:
    case -2:
    case 3:
    case 4:
    case -4:
    case 6:
    case 11:
    case 13: return true;
    default: return false;
    }
}

// Complex types; their value arrays hold two doubles (or floats) per entry.
bool is_complex(int mtype) { return mtype == 3 || mtype == 4 || mtype == -4 || mtype == 6 || mtype == 13; }

// Types whose caller input holds only the upper triangle; also decides the upper-triangle export
// of a sparse Schur complement.
bool is_symmetric_storage(int mtype) { return mtype == 2 || mtype == -2 || mtype == 4 || mtype == -4 || mtype == 6; }

Settings settings_for(int mtype, const int *iparm) {
    Settings s;
    // Only types 2 and 4 use Cholesky; every other type, including the indefinite symmetric ones,
    // uses LU.
    s.method = mtype == 2 || mtype == 4 ? Method::kCholesky : Method::kLU;
    s.complex = is_complex(mtype);
    s.symmetric_structure = mtype != 11 && mtype != 13;
    // Ordering 2 or 3 selects nested dissection; any other value selects minimum degree.
    s.nested_dissection = iparm[kOrdering] == 2 || iparm[kOrdering] == 3;
    s.scaling = iparm[kScaling] != 0;
    return s;
}

// Zeroes all kParams entries, then sets the nonzero defaults. iparm[0] becomes 1, so a later call
// with the same array keeps them. Example: mtype 11 gets perturbation 13, scaling and matching on;
// mtype 2 gets perturbation 8 and no scaling. The -1 entries mark statistics not yet reported.
void default_parameters(int mtype, int *iparm) {
    for (int k = 0; k < kParams; ++k) iparm[k] = 0;
    const bool unsymmetric = mtype == 11 || mtype == 13;
    iparm[kUserDefaults] = 1;
    iparm[kOrdering] = 2;
    iparm[kRefinementSteps] = 2;
    iparm[kPerturbation] = unsymmetric || mtype == 1 || mtype == 3 ? 13 : 8;
    iparm[kScaling] = unsymmetric ? 1 : 0;
    iparm[kMatching] = unsymmetric ? 1 : 0;
    iparm[kFactorNnz] = -1;
    iparm[kMflops] = -1;
    iparm[kPivoting] = mtype == -2 || mtype == -4 || mtype == 6 ? 1 : 0;
}

// Factors are released while matrices still exists, because release_factors walks that array. The
// analysis goes with the settings it was made with. magic is cleared last so handle_of's check no
// longer matches this object.
Solver::~Solver() {
    release_factors();
    delete[] matrices;
    release(work, analysis, settings);
    magic = 0;
}

// Frees the factor and gathered values of every matrix slot and marks each unfactored. Does
// nothing before the slots exist.
void Solver::release_factors() {
    if (matrices == nullptr) return;
    for (int m = 0; m < maxfct; ++m) {
        release(work, matrices[m].factor, settings);
        matrices[m].factor.values.release();
        matrices[m].factored = matrices[m].schur = false;
    }
}

// Null pt, null pt[0], or a pointer whose magic differs all yield null, so callers treat them as
// "no handle".
Solver *handle_of(void *const *pt) {
    if (pt == nullptr || pt[0] == nullptr) return nullptr;
    Solver *solver = static_cast<Solver *>(pt[0]);
    return solver->magic == kMagic ? solver : nullptr;
}

int build_pattern(Solver &solver) {
    // Upper-triangle input is expanded to the full pattern when LU will factor it (types -2, -4
    // and 6), while Cholesky keeps the upper triangle. The last flag is true only for types 4 and
    // -4.
    const bool expand = is_symmetric_storage(solver.mtype) && solver.settings.method == Method::kLU;
    const bool upper = solver.settings.method == Method::kCholesky;
    return solver.pattern.build(solver.csr, expand, upper, solver.mtype == 4 || solver.mtype == -4);
}

// Releases the previous analysis first, and leaves analysed false until the new one succeeds.
// Non-null slots means the pattern already exists and values are in pattern order, so it is not
// rebuilt. Non-null input is first gathered into pattern order.
int analyse_stored(Solver &solver, const int *order, const void *input, const double *slots) {
    release(solver.work, solver.analysis, solver.settings);
    solver.analysed = false;
    int status = slots != nullptr ? kOk : build_pattern(solver);
    if (status != kOk) return status;
    Array<double> gathered;
    if (input != nullptr) {
        if (!gathered.allocate(static_cast<size_t>(solver.pattern.nnz()) * (solver.settings.complex ? 2 : 1)))
            return kNoMemory;
        solver.pattern.gather(input, solver.single, solver.settings.complex, gathered.data());
        slots = gathered.data();
    }
    status = analyse(solver.work, solver.pattern, solver.settings, order, slots, solver.analysis);
    solver.analysed = status == kOk;
    solver.user_order = order != nullptr;
    return status;
}

// Factors the values already gathered into matrices[mnum - 1]. Both flags are cleared first, so a
// failure leaves the slot unusable rather than stale.
int factor_stored(Solver &solver, int mnum) {
    Matrix &m = solver.matrices[mnum - 1];
    m.factored = false;
    m.schur = false;
    const double start = seconds();
    const double *values = m.factor.values.data();
    int status = factorize(solver.work, solver.pattern, solver.settings, solver.analysis, values, m.factor);
    // Pivot perturbation: pivots below the threshold get the diagonal of their row and column
    // raised and the matrix is factored again (a few rounds: the new pivot order may meet others).
    m.perturbed = 0;
    // A copy of the gathered values, made once, so perturbations accumulate over the rounds while
    // m.factor.values keeps the unperturbed matrix. The refinement residual later uses those
    // unperturbed values.
    Array<double> perturbed;
    // At most three rounds, only for LU with a positive threshold. A kNumerical failure also
    // enters, so a zero pivot can be lifted and factored again.
    for (int round = 0; round < 3 && solver.settings.method == Method::kLU && solver.perturbation > 0 &&
                        (status == kOk || status == kNumerical);
         ++round) {
        if (perturbed.empty() && !perturbed.assign(values, m.factor.values.size())) return kNoMemory;
        int count = 0;
        const int found = perturb_small_pivots(solver.pattern, solver.settings, m.factor, solver.perturbation,
                                               perturbed.data(), &count);
        if (found != kOk) return found;
        // No pivot under the threshold: the last factorisation stands.
        if (count == 0) break;
        m.perturbed += count;
        status = factorize(solver.work, solver.pattern, solver.settings, solver.analysis, perturbed.data(), m.factor);
    }
    m.factor_seconds = seconds() - start;
    // -1 marks the inertia as unknown. Types -2 and -4 count it from the factor; a successful
    // Cholesky implies all n pivots are positive.
    m.positive = m.negative = m.zero = -1;
    if (status == kOk && (solver.mtype == -2 || solver.mtype == -4))
        status = inertia(solver.work, solver.pattern, m.factor.values.data(), solver.settings.complex, &m.positive,
                         &m.negative, &m.zero);
    else if (status == kOk && solver.settings.method == Method::kCholesky) {
        m.positive = solver.n;
        m.negative = m.zero = 0;
    }
    m.factored = status == kOk;
    return status;
}

namespace {

// Values in the caller's precision (float or double, real or complex) read into and written from
// double.
void load(const void *from, bool single, size_t count, double *to) {
    // COUNT is in scalars, so a complex vector of n entries passes 2n.
    for (size_t k = 0; k < count; ++k)
        to[k] = single ? static_cast<const float *>(from)[k] : static_cast<const double *>(from)[k];
}

void save(const double *from, bool single, size_t count, void *to) {
    for (size_t k = 0; k < count; ++k) {
        if (single)
            static_cast<float *>(to)[k] = static_cast<float>(from[k]);
        else
            static_cast<double *>(to)[k] = from[k];
    }
}

// Reads int or long long as the call says and saturates to the int range, so huge entries still
// fail the later range checks.
int perm_entry(const Call &call, int k) {
    const long long v =
        call.wide ? static_cast<const long long *>(call.perm)[k] : static_cast<const int *>(call.perm)[k];
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

void set_perm_entry(const Call &call, int k, int value) {
    if (call.wide)
        static_cast<long long *>(call.perm)[k] = value;
    else
        static_cast<int *>(call.perm)[k] = value;
}

// The caller's permutation (perm[i]: the position of row i) as an order (order[k]: the row at k).
int user_order(const Call &call, int base, Array<int> &order) {
    // Duplicates and out-of-range positions are rejected. Example, base 1, perm {2, 3, 1}: i=0
    // goes to position 1, i=1 to 2, i=2 to 0, giving order {2, 0, 1}.
    if (call.perm == nullptr || !order.allocate(call.n)) return call.perm == nullptr ? kInconsistent : kNoMemory;
    for (int k = 0; k < call.n; ++k) order[k] = -1;
    for (int i = 0; i < call.n; ++i) {
        const int position = perm_entry(call, i) - base;
        if (position < 0 || position >= call.n || order[position] >= 0) return kInconsistent;
        order[position] = i;
    }
    return kOk;
}

// Reports the matrix's actual statistics once it is factored, otherwise the analysis estimates.
// Times and inertia appear only for a given matrix, and inertia only when known.
void print_statistics(const Solver &solver, const Call &call, const Matrix *m) {
    std::printf("=== Direct sparse solver: phase %d, matrix type %d, matrix number %d ===\n", call.phase, solver.mtype,
                call.mnum);
    std::printf("  equations                 : %d\n", solver.n);
    std::printf("  nonzeros in A (stored)    : %d\n", solver.csr.nnz());
    std::printf("  factorisation             : %s\n",
                solver.settings.method == Method::kCholesky ? "Cholesky (CHOLMOD)" : "LU (UMFPACK)");
    std::printf("  fill-reducing ordering    : %s\n", solver.user_order                   ? "the caller's"
                                                      : solver.settings.nested_dissection ? "nested dissection"
                                                                                          : "minimum degree");
    const Statistics &s = m != nullptr && m->factored ? m->factor.actual : solver.analysis.estimate;
    std::printf("  nonzeros in the factors   : %.0f\n", s.factor_nnz);
    std::printf("  factor memory (KB)        : %.0f\n", s.factor_kb);
    std::printf("  peak memory (KB)          : %.0f\n", s.peak_kb);
    std::printf("  factorisation MFLOP       : %.3f\n", s.mflops);
    std::printf("  reordering time (s)       : %.6f\n", solver.reorder_seconds);
    if (m != nullptr) {
        std::printf("  factorisation time (s)    : %.6f\n", m->factor_seconds);
        std::printf("  solve time (s)            : %.6f\n", m->solve_seconds);
        if (m->positive >= 0)
            std::printf("  inertia (+, -, 0)         : %d, %d, %d\n", m->positive, m->negative, m->zero);
    }
}

// Componentwise backward error max_i |r_i| / (|op(A)| |x| + |b|)_i.
double backward_error(const Pattern &p, const double *values, bool complex, Op op, const double *x, const double *b,
                      const double *r, double *work) {
    // work receives |op(A)||x|, computed by the ordinary product over magnitudes. A conjugate
    // transpose maps to a plain transpose because real magnitudes are unaffected by conjugation.
    const size_t n = static_cast<size_t>(p.n), width = complex ? 2 : 1;
    // |op(A)| |x| by the same product over absolute values.
    Array<double> absolute_values, absolute_x;
    const size_t count = static_cast<size_t>(p.nnz());
    // Allocation failure reports 0, which ends the refinement loop at once.
    if (!absolute_values.allocate(count) || !absolute_x.allocate(n)) return 0;
    for (size_t k = 0; k < count; ++k)
        absolute_values[k] = complex ? std::hypot(values[2 * k], values[2 * k + 1]) : std::fabs(values[k]);
    for (size_t i = 0; i < n; ++i) absolute_x[i] = complex ? std::hypot(x[2 * i], x[2 * i + 1]) : std::fabs(x[i]);
    multiply(p, absolute_values.data(), false, op == kConjTrans ? kTrans : op, absolute_x.data(), work);
    double worst = 0;
    for (size_t i = 0; i < n; ++i) {
        const double residual = width == 2 ? std::hypot(r[2 * i], r[2 * i + 1]) : std::fabs(r[i]);
        const double scale = work[i] + (width == 2 ? std::hypot(b[2 * i], b[2 * i + 1]) : std::fabs(b[i]));
        // Zero scale with a nonzero residual counts as infinite error, and zero over zero as
        // exact. Example: residual 1e-10 over scale 1e-2 gives 1e-8.
        const double e = scale > 0 ? residual / scale : (residual > 0 ? INFINITY : 0);
        if (e > worst) worst = e;
    }
    return worst;
}

// One right-hand side: x = op(A)^-1 b and up to STEPS refinement steps on the residual; returns
// the steps made in *DONE.
int solve_refined(Solver &solver, const Matrix &m, Op op, Stage stage, int steps, const double *b, double *x,
                  int *done) {
    const Pattern &p = solver.pattern;
    const bool complex = solver.settings.complex;
    const size_t length = static_cast<size_t>(p.n) * (complex ? 2 : 1);
    // Refinement runs only for a full solve. The residual is taken against m.factor.values, the
    // gathered unperturbed matrix.
    int status = solve(solver.work, p, solver.settings, m.factor, op, stage, b, x);
    if (status != kOk || stage != kAll || steps == 0) return status;
    Array<double> r, d, work;
    if (!r.allocate(length) || !d.allocate(length) || !work.allocate(length)) return kNoMemory;
    double previous = INFINITY;
    for (int step = 0; step < steps; ++step) {
        multiply(p, m.factor.values.data(), complex, op, x, r.data());
        for (size_t k = 0; k < length; ++k) r[k] = b[k] - r[k];
        const double error = backward_error(p, m.factor.values.data(), complex, op, x, b, r.data(), work.data());
        // Stop at working accuracy, or when a step no longer halves the error.
        if (error <= DBL_EPSILON || error > previous / 2) break;
        previous = error;
        status = solve(solver.work, p, solver.settings, m.factor, op, stage, r.data(), d.data());
        if (status != kOk) return status;
        for (size_t k = 0; k < length; ++k) x[k] += d[k];
        // done is shared by all right-hand sides, so the caller gets the total number of steps
        // over every column.
        ++*done;
    }
    return kOk;
}

int solve_phase(Solver &solver, const Call &call, Matrix &m) {
    const int *iparm = call.iparm;
    // A slot holding a Schur complement instead of a factor cannot solve.
    if (!m.factored || m.schur) return kInconsistent;
    if (call.nrhs < 1 || call.b == nullptr || (iparm[kSolutionOnB] == 0 && call.x == nullptr)) return kInconsistent;
    // Phases 331 to 333 run one part of the solve; every other solving phase runs it all.
    const Stage stage = call.phase == 331   ? kForward
                        : call.phase == 332 ? kDiagonal
                        : call.phase == 333 ? kBackward
                                            : kAll;
    const Op op = iparm[kTransposed] == 1 ? kConjTrans : iparm[kTransposed] == 2 ? kTrans : kNormal;
    // Checked after op is chosen, so values outside 0..2 still return before any use.
    if (iparm[kTransposed] < 0 || iparm[kTransposed] > 2) return kInconsistent;
    // No steps asked for: two when pivots were perturbed.
    int steps = stage == kAll ? std::abs(iparm[kRefinementSteps]) : 0;
    if (stage == kAll && steps == 0 && m.perturbed > 0) steps = 2;
    const bool single = solver.single;
    const size_t length = static_cast<size_t>(solver.n) * (solver.settings.complex ? 2 : 1);
    Array<double> b, x;
    if (!b.allocate(length) || !x.allocate(length)) return kNoMemory;
    const double start = seconds();
    int done = 0;
    for (int column = 0; column < call.nrhs; ++column) {
        // Columns are contiguous with length scalars each. Example: n=100 complex double, column 2
        // starts 400 scalars in, which is byte 3200.
        const size_t offset = length * static_cast<size_t>(column);
        const size_t scalar = single ? sizeof(float) : sizeof(double);
        load(static_cast<const char *>(call.b) + offset * scalar, single, length, b.data());
        const int status = solve_refined(solver, m, op, stage, steps, b.data(), x.data(), &done);
        if (status != kOk) return status;
        void *target = iparm[kSolutionOnB] != 0 ? call.b : call.x;
        save(x.data(), single, length, static_cast<char *>(target) + offset * scalar);
    }
    m.solve_seconds = seconds() - start;
    call.iparm[kRefinementDone] = done;
    return kOk;
}

// perm entries equal to 1 mark the rows and columns of S. S must be nonempty and smaller than the
// matrix, leaving an A11 to factor.
int schur_phase(Solver &solver, const Call &call, Matrix &m) {
    if (call.perm == nullptr) return kInconsistent;
    const int n = solver.n;
    Array<bool> marked;
    if (!marked.allocate(n)) return kNoMemory;
    int s = 0;
    for (int i = 0; i < n; ++i) {
        marked[i] = perm_entry(call, i) == 1;
        s += marked[i];
    }
    if (s == 0 || s == n) return kInconsistent;
    const size_t width = solver.settings.complex ? 2 : 1;
    Array<double> dense;
    if (!dense.allocate(static_cast<size_t>(s) * s * width)) return kNoMemory;
    const double start = seconds();
    const int status = schur_complement(solver, m.factor.values.data(), marked.data(), s, dense.data());
    // The Schur computation is timed as the factorisation.
    m.factor_seconds = seconds() - start;
    if (status != kOk) return status;
    // factored with schur set lets phase 0 and release treat the slot as used, while solve,
    // determinant and diagonals reject it.
    m.schur = true;
    m.factored = true;
    if (call.iparm[kSchur] > 0) {
        // Dense, row by row, in the solution array.
        if (call.x == nullptr) return kInconsistent;
        save(dense.data(), solver.single, dense.size(), call.x);
        return kOk;
    }
    // Sparse: CSR of S (the upper triangle for symmetric types) in the registered arrays.
    SchurExport &e = solver.schur_export;
    if (e.values == nullptr || e.rows == nullptr || e.columns == nullptr) return kInconsistent;
    // Symmetric-storage types export only j >= i. Example: s=3 with base 0 gives row starts 0, 3,
    // 5 and end 6.
    const bool upper = is_symmetric_storage(solver.mtype);
    const int base = solver.layout.base;
    const bool single = e.precision == 1 || (e.precision == 0 && solver.single);
    int count = 0;
    for (int i = 0; i < s; ++i) {
        if (e.wide)
            static_cast<long long *>(e.rows)[i] = count + base;
        else
            static_cast<int *>(e.rows)[i] = count + base;
        for (int j = upper ? i : 0; j < s; ++j, ++count) {
            if (e.wide)
                static_cast<long long *>(e.columns)[count] = j + base;
            else
                static_cast<int *>(e.columns)[count] = j + base;
            // Each scalar is 4 bytes in float and 8 in double; complex entries take two.
            save(dense.data() + (static_cast<size_t>(i) * s + j) * width, single, width,
                 static_cast<char *>(e.values) + static_cast<size_t>(count) * width * (single ? 4 : 8));
        }
    }
    if (e.wide)
        static_cast<long long *>(e.rows)[s] = count + base;
    else
        static_cast<int *>(e.rows)[s] = count + base;
    return kOk;
}

// Gathers the caller's values into pattern order, then either forms the Schur complement or
// factors with perturbation and copies the statistics into iparm.
int factor_phase(Solver &solver, const Call &call, Matrix &m) {
    m.factored = false;  // until this factorisation succeeds: the old values go now
    if (call.a == nullptr) return kInconsistent;
    const size_t width = solver.settings.complex ? 2 : 1;
    if (!m.factor.values.allocate(static_cast<size_t>(solver.pattern.nnz()) * width)) return kNoMemory;
    solver.pattern.gather(call.a, solver.single, solver.settings.complex, m.factor.values.data());
    int *iparm = call.iparm;
    iparm[kPerturbedPivots] = 0;
    if (iparm[kSchur] != 0) return schur_phase(solver, call, m);
    // Example: iparm[9]=8 gives a threshold of 1e-8.
    solver.perturbation = iparm[kPerturbation] > 0 ? std::pow(10.0, -iparm[kPerturbation]) : 0;
    const int status = factor_stored(solver, call.mnum);
    iparm[kPerturbedPivots] = m.perturbed;
    const Statistics &s = m.factor.actual;
    // Peak memory is the larger of the measured and estimated values.
    iparm[kPeakKb] =
        clamp_int(s.peak_kb > solver.analysis.estimate.peak_kb ? s.peak_kb : solver.analysis.estimate.peak_kb);
    iparm[kFactorKb] = clamp_int(s.factor_kb);
    iparm[kFactorNnz] = clamp_int(s.factor_nnz);
    iparm[kMflops] = clamp_int(s.mflops);
    // Written only when the factor names a bad pivot, converted to the caller's index base.
    if (m.factor.bad_pivot >= 0) iparm[kBadPivot] = m.factor.bad_pivot + solver.layout.base;
    // Inertia is reported only for the indefinite symmetric types.
    if (solver.mtype == -2 || solver.mtype == -4) {
        iparm[kPositive] = m.positive;
        iparm[kNegative] = m.negative;
    }
    return status;
}

int analysis_phase(Solver &solver, const Call &call) {
    int *iparm = call.iparm;
    // Released with the settings they were made with (the matrix type may change here).
    solver.release_factors();
    release(solver.work, solver.analysis, solver.settings);
    solver.settings = settings_for(call.mtype, iparm);
    // Precision and index base are fixed here; later phases must match them.
    solver.single = iparm[kSingle] == 1;
    solver.layout.base = iparm[kZeroBased] != 0 ? 0 : 1;
    solver.layout.upper_only = is_symmetric_storage(call.mtype);
    solver.layout.check = iparm[kChecker] != 0;
    // The integer width of ia and ja follows the interface of the call.
    int status = call.wide ? read_csr(call.n, static_cast<const long long *>(call.ia),
                                      static_cast<const long long *>(call.ja), solver.layout, solver.csr)
                           : read_csr(call.n, static_cast<const int *>(call.ia), static_cast<const int *>(call.ja),
                                      solver.layout, solver.csr);
    if (status != kOk) return status;
    Array<int> order;
    // With a Schur request perm marks rows, so it is not read as an ordering.
    if (iparm[kPermutation] == 1 && iparm[kSchur] == 0) {
        status = user_order(call, solver.layout.base, order);
        if (status != kOk) return status;
    }
    const double start = seconds();
    // A null call.a passes no values to the analysis.
    status = analyse_stored(solver, order.empty() ? nullptr : order.data(), call.a, nullptr);
    solver.reorder_seconds = seconds() - start;
    if (status != kOk) return status;
    if (iparm[kPermutation] == 2 && iparm[kSchur] == 0) {
        if (call.perm == nullptr) return kInconsistent;
        // The inverse of user_order: perm[order[k]] = k + base.
        for (int k = 0; k < call.n; ++k) set_perm_entry(call, solver.analysis.order[k], k + solver.layout.base);
    }
    const Statistics &e = solver.analysis.estimate;
    iparm[kPeakKb] = clamp_int(e.peak_kb);
    // Counts the handle, three ints per stored CSR nonzero and two per pattern nonzero, converted
    // to KB.
    iparm[kPermanentKb] = clamp_int(
        (sizeof(Solver) + solver.csr.nnz() * 3.0 * sizeof(int) + solver.pattern.nnz() * 2.0 * sizeof(int)) / 1024.0);
    iparm[kFactorKb] = clamp_int(e.factor_kb);
    iparm[kFactorNnz] = clamp_int(e.factor_nnz);
    iparm[kMflops] = clamp_int(e.mflops);
    return kOk;
}

bool is_valid_phase(int phase) {
    switch (phase) {
    case 11:
    case 12:
    case 13:
    case 22:
    case 23:
    case 33:
    case 331:
    case 332:
    case 333: return true;
    default: return false;
    }
}

// pt[0] is cleared so the next handle_of sees no handle.
void destroy(void **pt) {
    delete handle_of(pt);
    pt[0] = nullptr;
}

int run_phase(const Call &call) {
    if (call.pt == nullptr) return kInconsistent;
    Solver *solver = handle_of(call.pt);
    // A handle made through one integer width cannot be used through the other.
    if (solver != nullptr && solver->wide != call.wide) return kWrongInterface;
    // Phase -1 releases the whole handle; with no handle it still succeeds.
    if (call.phase == -1) {
        if (solver != nullptr) destroy(call.pt);
        call.pt[0] = nullptr;
        return kOk;
    }
    // Phase 0 frees one matrix slot and keeps the analysis.
    if (call.phase == 0) {
        if (solver == nullptr) return kOk;
        if (call.mnum < 1 || call.mnum > solver->maxfct) return kInconsistent;
        Matrix &m = solver->matrices[call.mnum - 1];
        release(solver->work, m.factor, solver->settings);
        m.factor.values.release();
        m.factored = m.schur = false;
        return kOk;
    }
    if (call.iparm == nullptr || !is_valid_mtype(call.mtype) || !is_valid_phase(call.phase) || call.n <= 0 ||
        call.maxfct < 1 || call.mnum < 1 || call.mnum > call.maxfct)
        return kInconsistent;
    // Defaults are applied before the format and precision checks, so those checks see the default
    // values.
    if (call.iparm[kUserDefaults] == 0) default_parameters(call.mtype, call.iparm);
    if (call.iparm[kFormat] != 0 || call.iparm[kSingle] < 0 || call.iparm[kSingle] > 1) return kInconsistent;
    // Phases 11, 12 and 13 begin with an analysis.
    const bool analyses = call.phase / 10 == 1;
    if (analyses) {
        // The slot array is sized by maxfct, so a different maxfct needs a new handle; wide is
        // fixed when the handle is created.
        if (solver == nullptr || solver->maxfct != call.maxfct) {
            // A new handle (or a new number of factors): start afresh.
            if (solver != nullptr) destroy(call.pt);
            solver = new (std::nothrow) Solver;
            if (solver == nullptr) return kNoMemory;
            solver->matrices = new (std::nothrow) Matrix[call.maxfct];
            if (solver->matrices == nullptr) {
                delete solver;
                return kNoMemory;
            }
            solver->maxfct = call.maxfct;
            solver->wide = call.wide;
            call.pt[0] = solver;
        }
        solver->mtype = call.mtype;
        solver->n = call.n;
        solver->analysed = false;
        const int status = analysis_phase(*solver, call);
        if (status != kOk) return status;
    } else if (solver == nullptr || !solver->analysed || solver->mtype != call.mtype || solver->n != call.n ||
               call.mnum > solver->maxfct) {
        // Phases 22 to 33x need a successful analysis with the same mtype and n, and a slot that
        // exists.
        return kInconsistent;
    }
    if (call.iparm[kSingle] != static_cast<int>(solver->single)) return kInconsistent;
    Matrix &m = solver->matrices[call.mnum - 1];
    // These phases factor first; 13 and 23 then continue to the solve.
    if (call.phase == 12 || call.phase == 13 || call.phase == 22 || call.phase == 23) {
        const int status = factor_phase(*solver, call, m);
        if (status != kOk) return status;
    }
    // Covers 13, 23, 33 and 331 to 333.
    if (call.phase == 13 || call.phase == 23 || call.phase >= 33) return solve_phase(*solver, call, m);
    return kOk;
}

}  // namespace

int run(const Call &call) {
    // Messages follow any positive phase, even a failed one. Statistics appear only once the
    // handle holds a successful analysis.
    const int status = run_phase(call);
    if (call.msglvl != 0 && call.pt != nullptr && call.phase > 0) {
        Solver *solver = handle_of(call.pt);
        if (solver != nullptr && solver->analysed)
            print_statistics(
                *solver, call,
                call.mnum >= 1 && call.mnum <= solver->maxfct ? &solver->matrices[call.mnum - 1] : nullptr);
        if (status != kOk) std::printf("*** Direct sparse solver: phase %d ended with error %d\n", call.phase, status);
    }
    return status;
}

// Fills OUT whenever the handle and mnum are valid. Returns whether the analysis succeeded, so the
// numbers may be stale when it is false.
bool summary(Solver *solver, int mnum, Summary *out) {
    if (solver == nullptr || mnum < 1 || mnum > solver->maxfct) return false;
    const Matrix &m = solver->matrices[mnum - 1];
    out->n = solver->n;
    out->mtype = solver->mtype;
    out->complex = solver->settings.complex;
    out->single = solver->single;
    out->reorder_seconds = solver->reorder_seconds;
    out->factor_seconds = m.factor_seconds;
    out->solve_seconds = m.solve_seconds;
    out->statistics = m.factored ? m.factor.actual : solver->analysis.estimate;
    out->positive = m.positive;
    out->negative = m.negative;
    out->zero = m.zero;
    return solver->analysed;
}

// Needs a real factor in the slot, not a Schur complement.
int solver_determinant(Solver *solver, int mnum, double mantissa[2], double *exponent) {
    if (solver == nullptr || mnum < 1 || mnum > solver->maxfct) return kInconsistent;
    const Matrix &m = solver->matrices[mnum - 1];
    if (!m.factored || m.schur) return kInconsistent;
    return determinant(solver->work, solver->settings, m.factor, solver->n, mantissa, exponent);
}

int solver_diagonals(Solver *solver, int mnum, void *df, void *da, int precision) {
    if (solver == nullptr || mnum < 1 || mnum > solver->maxfct || df == nullptr || da == nullptr) return kInconsistent;
    const Matrix &m = solver->matrices[mnum - 1];
    if (!m.factored || m.schur) return kInconsistent;
    const size_t width = solver->settings.complex ? 2 : 1;
    const size_t length = static_cast<size_t>(solver->n) * width;
    Array<double> pivot, diagonal;
    if (!pivot.allocate(length) || !diagonal.allocate(length)) return kNoMemory;
    const int status = pivots(solver->work, solver->settings, m.factor, solver->n, pivot.data());
    if (status != kOk) return status;
    const Pattern &p = solver->pattern;
    // DA takes A's diagonal from the gathered values by searching each column of the pattern for
    // row j.
    for (int j = 0; j < p.n; ++j)
        for (int k = p.colptr[j]; k < p.colptr[j + 1]; ++k)
            if (p.rowind[k] == j)
                for (size_t c = 0; c < width; ++c) diagonal[j * width + c] = m.factor.values[k * width + c];
    const bool single = precision == 1 || (precision == 0 && solver->single);
    save(pivot.data(), single, length, df);
    save(diagonal.data(), single, length, da);
    return kOk;
}

char *solver_file_name(Solver *solver) { return solver->file_name; }

SchurExport *solver_schur_export(Solver *solver) { return &solver->schur_export; }

bool solver_is_wide(Solver *solver) { return solver->wide; }

}  // namespace zrv_sd
