// DSS, the simpler interface to the direct solver: create, define the structure, reorder,
// factor, solve, read statistics, delete. Each step checks its options and the handle's state
// and runs the matching phase of the direct solver on the handle's own pt and iparm. DSS keeps
// its own copy of the structure, and works in double: float values (the _s routines, or a handle
// created with ZRV_DSS_SINGLE_PRECISION) are widened on the way in and rounded on the way out.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "array.h"
#include "solver.h"

namespace {

// Return codes and option fields of the published interface.
enum Code {
    // Failures are negative, and describe gives each of these codes a message for report.
    kSuccess = 0,
    kZeroPivot = -1,
    kOutOfMemory = -2,
    kFailure = -3,
    kRowErr = -4,
    kColErr = -5,
    kTooFewValues = -6,
    kTooManyValues = -7,
    kNotSquare = -8,
    kStateErr = -9,
    kInvalidOption = -10,
    kOptionConflict = -11,
    kMsgLvlErr = -12,
    kTermLvlErr = -13,
    kStatisticsInvalidMatrix = -17,
    kStatisticsInvalidState = -18,
    kStatisticsInvalidString = -19,
};

// Each class bit says its field is present in the option. The message level sits in bits 0-2 and
// the termination level in bits 3-5; the structure, order and factor fields all use bits 6-8.
constexpr unsigned kMsgClass = 0x80000000u, kTermClass = 0x40000000u, kStructureClass = 0x20000000u,
                   kOrderClass = 0x10000000u, kFactorClass = 0x08000000u;
// Flags are the bits left once the fields are removed. kBackward is kForward plus kDiagonal, so
// the solve stage is a two-bit field read by masking with kBackward.
constexpr unsigned kOocVariable = 1024, kOocStrong = 2048, kRefinementOff = 4096, kRefinementOn = 8192,
                   kForward = 16384, kDiagonal = 32768, kBackward = 49152, kSinglePrecision = 65536,
                   kZeroBased = 131072, kTranspose = 262144, kConjugate = 524288;
// Severity levels (the low field of ZRV_DSS_MSG_LVL_* and ZRV_DSS_TERM_LVL_*).
enum Level { kLevelSuccess = 1, kLevelDebug, kLevelInfo, kLevelWarning, kLevelError, kLevelFatal };
// Fields of the structure, order and factor-type classes.
enum Structure {
    kSymmetric = 1,
    kSymmetricStructure,
    kNonSymmetric,
    kSymmetricComplex,
    kStructureComplex,
    kNonSymmetricComplex
};
// Values 1 to 6 all fit the three-bit field that parse reads.
enum Order { kAutoOrder = 1, kMyOrder, kOption1Order, kGetOrder, kMetisOrder, kMetisOpenmpOrder };
enum FactorType { kPositiveDefinite = 1, kIndefinite, kHermitianPositiveDefinite, kHermitianIndefinite };
// Steps check progress by comparing states, so this declaration order is the call order the
// interface requires.
enum State { kCreated, kStructured, kReordered, kFactored, kSolved };

// Stored in every handle that dss_create makes. dss_of rejects any handle whose magic differs.
constexpr uint32_t kDssMagic = 0x7a647373;

struct Dss {
    uint32_t magic = kDssMagic;
    // report compares levels numerically. With these defaults errors are printed, because Warning
    // is below Error, but the program does not exit, because Fatal is above Error.
    int message_level = kLevelWarning, termination_level = kLevelFatal;
    bool single = false, zero_based = false;
    State state = kCreated;
    int structure = 0, n = 0, mtype = 0;
    // Copies of the caller's row_index (n+1 entries) and columns (nonzeros entries), plus the
    // n-entry ordering shared with the solver phases.
    zrv_sd::Array<int> row_index, columns, order;
    // pt and iparm go to every solver phase. pt starts zeroed and is passed unchanged from one
    // phase to the next.
    void *pt[zrv_sd::kParams] = {};
    int iparm[zrv_sd::kParams] = {};
};

// An option split into its fields; false when a field value does not exist.
struct Options {
    int message = 0, termination = 0, structure = 0, order = 0, factor = 0;
    unsigned flags = 0;
};

// Example: kMsgClass | 3 gives message 3 (kLevelInfo) and no flags. Structure, order and factor
// all read bits 6-8, so when several of those class bits are set they share one value.
Code parse(int option, Options *out) {
    unsigned u = static_cast<unsigned>(option);
    if (u & kMsgClass) {
        out->message = static_cast<int>(u & 7u);
        // Consumed bits are cleared so that only flags remain in u.
        u &= ~(kMsgClass | 7u);
        if (out->message < kLevelSuccess || out->message > kLevelFatal) return kMsgLvlErr;
    }
    if (u & kTermClass) {
        out->termination = static_cast<int>((u >> 3) & 7u);
        u &= ~(kTermClass | (7u << 3));
        if (out->termination < kLevelSuccess || out->termination > kLevelFatal) return kTermLvlErr;
    }
    for (auto [bit, field] : {std::pair<unsigned, int *>{kStructureClass, &out->structure},
                              {kOrderClass, &out->order},
                              {kFactorClass, &out->factor}}) {
        if (u & bit) {
            *field = static_cast<int>((u >> 6) & 7u);
            u &= ~(bit | (7u << 6));
            // Field values 0 and 7 are refused for all three classes.
            if (*field == 0 || *field == 7) return kInvalidOption;
        }
    }
    // Any bit not consumed above becomes a flag, which take_options checks against the routine's
    // allowed set.
    out->flags = u;
    return kSuccess;
}

const char *describe(int code) {
    switch (code) {
    case kZeroPivot: return "zero pivot";
    case kOutOfMemory: return "out of memory";
    case kFailure: return "failure";
    case kRowErr: return "invalid row index array";
    case kColErr: return "invalid column indices";
    case kTooFewValues: return "too few values";
    case kTooManyValues: return "too many values";
    case kNotSquare: return "the matrix is not square";
    case kStateErr: return "called out of order";
    case kInvalidOption: return "invalid option";
    case kOptionConflict: return "conflicting options";
    case kMsgLvlErr: return "invalid message level";
    case kTermLvlErr: return "invalid termination level";
    case kStatisticsInvalidMatrix: return "statistics not available for this matrix";
    case kStatisticsInvalidState: return "statistics not available in this state";
    case kStatisticsInvalidString: return "invalid statistics name";
    default: return "error";
    }
}

// Reports a failed call as the handle's levels say: printed when errors are at or above the
// message level, and the program ends when they are at or above the termination level.
int report(const Dss *dss, const char *routine, int code) {
    // Success is returned without printing anything.
    if (code == kSuccess) return code;
    // Without a handle the default levels apply: the error is printed and the program does not
    // exit.
    const int message = dss != nullptr ? dss->message_level : kLevelWarning;
    const int termination = dss != nullptr ? dss->termination_level : kLevelFatal;
    // Printing happens for message levels Success through Error; kLevelFatal silences it.
    if (message <= kLevelError) std::printf("*** DSS error in %s: %s (%d)\n", routine, describe(code), code);
    // A termination level at or below Error ends the process, after flushing what was printed.
    if (termination <= kLevelError) {
        std::fflush(stdout);
        std::exit(EXIT_FAILURE);
    }
    return code;
}

// Returns nullptr for a null handle pointer, a null handle or a wrong magic; callers then report
// kStateErr.
Dss *dss_of(void *const *handle) {
    if (handle == nullptr || *handle == nullptr) return nullptr;
    Dss *dss = static_cast<Dss *>(*handle);
    return dss->magic == kDssMagic ? dss : nullptr;
}

// Options common to every routine: levels, plus FLAGS that the routine allows.
int take_options(Dss *dss, const int *option, unsigned allowed, Options *out) {
    // A null option is an invalid option, even for routines that accept no flags.
    if (option == nullptr) return kInvalidOption;
    const int code = parse(*option, out);
    if (code != kSuccess) return code;
    // Any flag the routine does not allow rejects the whole call.
    if ((out->flags & ~allowed) != 0) return kInvalidOption;
    // Levels given in the option are stored before the caller's own checks. They therefore already
    // govern the report of this call's failure, and of later calls.
    if (dss != nullptr) {
        if (out->message != 0) dss->message_level = out->message;
        if (out->termination != 0) dss->termination_level = out->termination;
    }
    return kSuccess;
}

// Solver codes other than the three named here, kInconsistent among them, become kFailure.
int from_solver(int error) {
    switch (error) {
    case zrv_sd::kOk: return kSuccess;
    case zrv_sd::kNumerical: return kZeroPivot;
    case zrv_sd::kNoMemory: return kOutOfMemory;
    default: return kFailure;
    }
}

int run_phase(Dss &dss, int phase, const void *values, void *b, void *x, int nrhs) {
    // Each handle holds one matrix, numbered 1.
    const int maxfct = 1, mnum = 1;
    // Every phase gets the handle's pt, iparm, mtype and n, and its stored row_index, columns and
    // order; values, b and x are supplied per call.
    const zrv_sd::Call call{
        dss.pt,           maxfct, mnum,      dss.mtype, phase, dss.n, values, dss.row_index.data(), dss.columns.data(),
        dss.order.data(), nrhs,   dss.iparm, 0,         b,     x,     false};
    return zrv_sd::run(call);
}

// Relies on the three complex structures being declared last.
bool is_complex_structure(int structure) { return structure >= kSymmetricComplex; }

// Example: kSymmetric gives -2 with kIndefinite or kHermitianIndefinite and 2 with any other
// factor type. kSymmetricComplex gives 4, -4 or 6 depending on the factor type, and structures
// after kStructureComplex give 13.
int mtype_of(int structure, int factor) {
    switch (structure) {
    case kSymmetric: return factor == kIndefinite || factor == kHermitianIndefinite ? -2 : 2;
    case kSymmetricStructure: return 1;
    case kNonSymmetric: return 11;
    case kSymmetricComplex: return factor == kHermitianPositiveDefinite ? 4 : factor == kHermitianIndefinite ? -4 : 6;
    case kStructureComplex: return 3;
    default: return 13;
    }
}

// Orders and analyses for MTYPE; PHASE_PERM: 0 compute, 1 use dss.order, 2 compute and return.
int analyse(Dss &dss, int mtype, int use_perm) {
    // Phase -1, also run on redefinition and on delete, comes first; its result is ignored.
    run_phase(dss, -1, nullptr, nullptr, nullptr, 1);
    dss.mtype = mtype;
    // default_parameters resets iparm, so the three settings below must follow it.
    zrv_sd::default_parameters(mtype, dss.iparm);
    dss.iparm[34] = dss.zero_based ? 1 : 0;
    dss.iparm[4] = use_perm;
    dss.iparm[26] = 1;  // DSS checked the structure already; keep it checked
    // The result of phase 11 is a solver code, which callers translate themselves.
    return run_phase(dss, 11, nullptr, nullptr, nullptr, 1);
}

}  // namespace

ZRV_REF_EXPORT int dss_create(void **handle, const int *option) {
    Options o;
    // Besides levels, creation accepts only the precision, base and two Ooc flags.
    int code = take_options(nullptr, option, kSinglePrecision | kZeroBased | kOocVariable | kOocStrong, &o);
    // Failures here are reported with the default levels, since no handle exists yet to hold the
    // option's levels.
    if (code != kSuccess || handle == nullptr) return report(nullptr, "dss_create", code != kSuccess ? code : kFailure);
    Dss *dss = new (std::nothrow) Dss;
    if (dss == nullptr) return report(nullptr, "dss_create", kOutOfMemory);
    if (o.message != 0) dss->message_level = o.message;
    if (o.termination != 0) dss->termination_level = o.termination;
    // single picks the precision used by the suffix-less factor and solve routines.
    dss->single = (o.flags & kSinglePrecision) != 0;
    dss->zero_based = (o.flags & kZeroBased) != 0;
    *handle = dss;
    return kSuccess;
}

ZRV_REF_EXPORT int dss_define_structure(void **handle, const int *option, const int *row_index, const int *rows,
                                        const int *cols, const int *columns, const int *nonzeros) {
    Dss *dss = dss_of(handle);
    // An unknown handle counts as a state error.
    if (dss == nullptr) return report(nullptr, "dss_define_structure", kStateErr);
    Options o;
    int code = take_options(dss, option, 0, &o);
    // The option must name a structure.
    if (code == kSuccess && o.structure == 0) code = kInvalidOption;
    if (code == kSuccess && (rows == nullptr || cols == nullptr || nonzeros == nullptr)) code = kFailure;
    if (code == kSuccess && *rows != *cols) code = kNotSquare;
    // rows must be positive; that *rows equals *cols was checked just before.
    if (code == kSuccess && (*rows <= 0 || row_index == nullptr)) code = kRowErr;
    // base follows the zero-based flag given at creation.
    const int base = dss->zero_based ? 0 : 1;
    if (code != kSuccess) return report(dss, "dss_define_structure", code);
    const int n = *rows;
    // row_index is read only after the checks above. Its first entry must equal base, for example
    // 1 for one-based input.
    if (row_index[0] != base) return report(dss, "dss_define_structure", kRowErr);
    for (int i = 0; i < n; ++i)
        if (row_index[i + 1] < row_index[i]) return report(dss, "dss_define_structure", kRowErr);
    // count is computed in long long and must equal *nonzeros exactly. Example: one-based n 2 with
    // row_index {1,3,4} gives 3 entries.
    const long long count = static_cast<long long>(row_index[n]) - base;
    if (count > *nonzeros) return report(dss, "dss_define_structure", kTooManyValues);
    if (count < *nonzeros) return report(dss, "dss_define_structure", kTooFewValues);
    if (count > 0 && columns == nullptr) return report(dss, "dss_define_structure", kColErr);
    // Symmetric and symmetric complex structures give only the upper triangle, so a column below
    // the diagonal is an error.
    const bool upper = o.structure == kSymmetric || o.structure == kSymmetricComplex;
    for (int i = 0; i < n; ++i)
        for (int k = row_index[i] - base; k < row_index[i + 1] - base; ++k) {
            const int j = columns[k] - base;
            // Columns must rise strictly within a row, which also rejects duplicates, and each
            // must lie in 0..n-1 once base is removed.
            const bool sorted = k == row_index[i] - base || columns[k] > columns[k - 1];
            if (j < 0 || j >= n || !sorted || (upper && j < i)) return report(dss, "dss_define_structure", kColErr);
        }
    // The arrays are copied, so the caller may change its own afterwards. order starts zeroed with
    // n entries.
    if (!dss->row_index.assign(row_index, n + 1) || !dss->columns.assign(columns, count) || !dss->order.allocate(n))
        return report(dss, "dss_define_structure", kOutOfMemory);
    // Any earlier analysis is dropped and the state returns to kStructured, so reorder and factor
    // must run again after a redefinition.
    run_phase(*dss, -1, nullptr, nullptr, nullptr, 1);
    dss->n = n;
    dss->structure = o.structure;
    dss->state = kStructured;
    return kSuccess;
}

ZRV_REF_EXPORT int dss_reorder(void **handle, const int *option, int *perm) {
    Dss *dss = dss_of(handle);
    if (dss == nullptr) return report(nullptr, "dss_reorder", kStateErr);
    Options o;
    int code = take_options(dss, option, 0, &o);
    // Reordering needs a defined structure and may be repeated.
    if (code == kSuccess && dss->state < kStructured) code = kStateErr;
    // kMyOrder reads perm and kGetOrder writes it, so both need it.
    if (code == kSuccess && (o.order == kMyOrder || o.order == kGetOrder) && perm == nullptr) code = kFailure;
    if (code != kSuccess) return report(dss, "dss_reorder", code);
    // The caller's permutation is copied into order as given, without shifting by base.
    if (o.order == kMyOrder)
        for (int i = 0; i < dss->n; ++i) dss->order[i] = perm[i];
    // Symmetric structures are analysed for the positive definite factorisation first; a factor
    // call that asks for another type analyses again with this ordering.
    code = analyse(*dss, mtype_of(dss->structure, kPositiveDefinite), o.order == kMyOrder ? 1 : 2);
    // Only kGetOrder copies the computed ordering back to perm, and only when the analysis
    // succeeded.
    if (code == zrv_sd::kOk && o.order == kGetOrder)
        for (int i = 0; i < dss->n; ++i) perm[i] = dss->order[i];
    if (code != zrv_sd::kOk)
        return report(dss, "dss_reorder", code == zrv_sd::kInconsistent ? kFailure : from_solver(code));
    dss->state = kReordered;
    return kSuccess;
}

namespace {

// VALUES: real or complex, float or double as the routine's suffix says (PRECISION 0: the
// handle's choice).
int factor(void **handle, const int *option, const void *values, bool complex, int precision, const char *routine) {
    Dss *dss = dss_of(handle);
    if (dss == nullptr) return report(nullptr, routine, kStateErr);
    Options o;
    int code = take_options(dss, option, 0, &o);
    // Factoring needs at least a reordered handle and may be repeated to refactor.
    if (code == kSuccess && dss->state < kReordered) code = kStateErr;
    if (code == kSuccess && (values == nullptr)) code = kFailure;
    // The real routines need a real structure and the complex routines a complex structure.
    if (code == kSuccess && complex != is_complex_structure(dss->structure)) code = kOptionConflict;
    // Real values cannot take the Hermitian factor types.
    if (code == kSuccess && !complex && o.factor >= kHermitianPositiveDefinite) code = kOptionConflict;
    if (code != kSuccess) return report(dss, routine, code);
    // A missing factor field means positive definite, the type that reorder analysed for.
    const int mtype = mtype_of(dss->structure, o.factor == 0 ? kPositiveDefinite : o.factor);
    // Example: reorder analysed kSymmetric as mtype 2. A factor call with kIndefinite asks for -2,
    // so the analysis reruns with use_perm 1, keeping the ordering already stored in order.
    if (mtype != dss->mtype) {
        code = analyse(*dss, mtype, 1);
        if (code != zrv_sd::kOk) return report(dss, routine, from_solver(code));
    }
    // Precision 1 (_s) means float, 2 (_d) double, and 0 the handle's choice from creation.
    const bool single = precision == 1 || (precision == 0 && dss->single);
    // There is one value per stored column entry, and a complex value counts as two numbers.
    const size_t count = dss->columns.size() * (complex ? 2 : 1);
    zrv_sd::Array<double> widened;
    if (single) {
        if (!widened.allocate(count)) return report(dss, routine, kOutOfMemory);
        // widened lives until the function returns, past the factor phase that reads it.
        for (size_t k = 0; k < count; ++k) widened[k] = static_cast<const float *>(values)[k];
        values = widened.data();
    }
    // Phase 22 factors using the analysis already on the handle.
    code = run_phase(*dss, 22, values, nullptr, nullptr, 1);
    if (code != zrv_sd::kOk) {
        // A failed factorisation leaves the state at reordered, so solve refuses until a
        // factorisation succeeds.
        dss->state = kReordered;
        return report(dss, routine, from_solver(code));
    }
    dss->state = kFactored;
    return kSuccess;
}

int solve(void **handle, const int *option, const void *rhs, const int *nrhs, void *solution, bool complex,
          int precision, const char *routine) {
    Dss *dss = dss_of(handle);
    if (dss == nullptr) return report(nullptr, routine, kStateErr);
    Options o;
    // Solve accepts the refinement, stage and transpose flags.
    int code = take_options(dss, option, kRefinementOff | kRefinementOn | kBackward | kTranspose | kConjugate, &o);
    if (code == kSuccess && dss->state < kFactored) code = kStateErr;
    // At least one right-hand side is needed.
    if (code == kSuccess && (rhs == nullptr || solution == nullptr || nrhs == nullptr || *nrhs < 1)) code = kFailure;
    if (code == kSuccess && complex != is_complex_structure(dss->structure)) code = kOptionConflict;
    // Refinement on and off together conflict, as do transpose and conjugate together.
    if (code == kSuccess && (o.flags & kRefinementOff) && (o.flags & kRefinementOn)) code = kOptionConflict;
    if (code == kSuccess && (o.flags & kTranspose) && (o.flags & kConjugate)) code = kOptionConflict;
    if (code != kSuccess) return report(dss, routine, code);
    const unsigned stage = o.flags & kBackward;
    // Stage field: kForward gives 331, kDiagonal 332, both bits (kBackward) 333, and neither 33.
    const int phase = stage == kForward ? 331 : stage == kDiagonal ? 332 : stage == kBackward ? 333 : 33;
    // Refinement is set to 2 unless it is turned off, so kRefinementOn gives the same setting as
    // no refinement flag.
    dss->iparm[7] = (o.flags & kRefinementOff) ? 0 : 2;
    // kTranspose sets 2, kConjugate 1 and neither 0; both together were refused above.
    dss->iparm[11] = (o.flags & kTranspose) ? 2 : (o.flags & kConjugate) ? 1 : 0;
    dss->iparm[5] = 0;
    const bool single = precision == 1 || (precision == 0 && dss->single);
    // n numbers per column, doubled for complex, times nrhs columns. Example: n 100, complex, 3
    // right-hand sides gives 600 numbers.
    const size_t count = static_cast<size_t>(dss->n) * (complex ? 2 : 1) * static_cast<size_t>(*nrhs);
    zrv_sd::Array<double> b, x;
    const void *in = rhs;
    void *out = solution;
    if (single) {
        // Input and output both get double copies, and the caller's float solution is written only
        // after a successful solve.
        if (!b.allocate(count) || !x.allocate(count)) return report(dss, routine, kOutOfMemory);
        for (size_t k = 0; k < count; ++k) b[k] = static_cast<const float *>(rhs)[k];
        in = b.data();
        out = x.data();
    }
    // The const of rhs is cast away because the call takes b as non-const.
    code = run_phase(*dss, phase, nullptr, const_cast<void *>(in), out, *nrhs);
    if (code != zrv_sd::kOk) return report(dss, routine, from_solver(code));
    if (single)
        for (size_t k = 0; k < count; ++k) static_cast<float *>(solution)[k] = static_cast<float>(x[k]);
    dss->state = kSolved;
    return kSuccess;
}

}  // namespace

// Six entry points per kind: no suffix uses the handle's precision, _d double and _s float.
#define ZRV_DSS_TYPED(kind, complex)                                                                             \
    ZRV_REF_EXPORT int dss_factor_##kind(void **h, const int *opt, const void *v) {                              \
        return factor(h, opt, v, complex, 0, "dss_factor_" #kind);                                               \
    }                                                                                                            \
    ZRV_REF_EXPORT int dss_factor_##kind##_d(void **h, const int *opt, const void *v) {                          \
        return factor(h, opt, v, complex, 2, "dss_factor_" #kind "_d");                                          \
    }                                                                                                            \
    ZRV_REF_EXPORT int dss_factor_##kind##_s(void **h, const int *opt, const void *v) {                          \
        return factor(h, opt, v, complex, 1, "dss_factor_" #kind "_s");                                          \
    }                                                                                                            \
    ZRV_REF_EXPORT int dss_solve_##kind(void **h, const int *opt, const void *b, const int *nrhs, void *x) {     \
        return solve(h, opt, b, nrhs, x, complex, 0, "dss_solve_" #kind);                                        \
    }                                                                                                            \
    ZRV_REF_EXPORT int dss_solve_##kind##_d(void **h, const int *opt, const void *b, const int *nrhs, void *x) { \
        return solve(h, opt, b, nrhs, x, complex, 2, "dss_solve_" #kind "_d");                                   \
    }                                                                                                            \
    ZRV_REF_EXPORT int dss_solve_##kind##_s(void **h, const int *opt, const void *b, const int *nrhs, void *x) { \
        return solve(h, opt, b, nrhs, x, complex, 1, "dss_solve_" #kind "_s");                                   \
    }
ZRV_DSS_TYPED(real, false)
ZRV_DSS_TYPED(complex, true)
#undef ZRV_DSS_TYPED

namespace {

// Case-insensitive whole-token match. Lengths are compared first, so a prefix such as Factor does
// not match FactorTime.
bool same_name(const char *a, size_t length, const char *b) {
    if (std::strlen(b) != length) return false;
    for (size_t k = 0; k < length; ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

}  // namespace

// Statistics named in a comma-separated list, their values one after another in OUT (a
// determinant takes two: the power of ten and the mantissa, three for complex matrices; the
// inertia three: positive, negative and zero counts).
ZRV_REF_EXPORT int dss_statistics(void **handle, const int *option, const char *names, double *out) {
    Dss *dss = dss_of(handle);
    if (dss == nullptr) return report(nullptr, "dss_statistics", kStateErr);
    Options o;
    int code = take_options(dss, option, 0, &o);
    // A null names or out is reported as an invalid statistics string.
    if (code == kSuccess && (names == nullptr || out == nullptr)) code = kStatisticsInvalidString;
    if (code != kSuccess) return report(dss, "dss_statistics", code);
    zrv_sd::Summary s;
    // The summary is read once, before any name is parsed.
    zrv_sd::summary(zrv_sd::handle_of(dss->pt), 1, &s);
    const char *p = names;
    // Tokens are separated by any run of spaces and commas.
    while (*p != '\0') {
        while (*p == ' ' || *p == ',') ++p;
        if (*p == '\0') break;
        const char *start = p;
        while (*p != '\0' && *p != ',' && *p != ' ') ++p;
        const size_t length = static_cast<size_t>(p - start);
        const bool reordered = dss->state >= kReordered, factored = dss->state >= kFactored;
        // need records a state error and tells the branch whether to write.
        auto need = [&](bool ok) {
            if (!ok) code = kStatisticsInvalidState;
            return ok;
        };
        if (same_name(start, length, "ReorderTime")) {
            // out moves on by one per value written, so values follow the order of the names.
            if (need(reordered)) *out++ = s.reorder_seconds;
        } else if (same_name(start, length, "FactorTime")) {
            if (need(factored)) *out++ = s.factor_seconds;
        } else if (same_name(start, length, "SolveTime")) {
            if (need(dss->state == kSolved)) *out++ = s.solve_seconds;
        } else if (same_name(start, length, "Peakmem")) {
            if (need(reordered)) *out++ = s.statistics.peak_kb;
        } else if (same_name(start, length, "Factormem")) {
            if (need(reordered)) *out++ = s.statistics.factor_kb;
        } else if (same_name(start, length, "Solvemem")) {
            // Factor memory plus two vectors of n values, 16 bytes each for complex and 8 for
            // real, in kilobytes; e.g. n 1024 real adds 16.
            if (need(factored)) *out++ = s.statistics.factor_kb + 2.0 * dss->n * (s.complex ? 16 : 8) / 1024.0;
        } else if (same_name(start, length, "Flops")) {
            if (need(factored)) *out++ = s.statistics.mflops * 1e6;
        } else if (same_name(start, length, "Determinant")) {
            double mantissa[2], exponent;
            if (need(factored) && zrv_sd::solver_determinant(zrv_sd::handle_of(dss->pt), 1, mantissa, &exponent) == 0) {
                *out++ = exponent;
                *out++ = mantissa[0];
                if (s.complex) *out++ = mantissa[1];
            }
        } else if (same_name(start, length, "Inertia")) {
            // Inertia exists only for mtypes -2 and -4, and this is checked before the state.
            if (dss->mtype != -2 && dss->mtype != -4) {
                code = kStatisticsInvalidMatrix;
            } else if (need(factored)) {
                *out++ = s.positive;
                *out++ = s.negative;
                *out++ = s.zero;
            }
        } else {
            code = kStatisticsInvalidString;
        }
        // The first failing name stops parsing; values already written for earlier names stay in
        // out.
        if (code != kSuccess) return report(dss, "dss_statistics", code);
    }
    return kSuccess;
}

ZRV_REF_EXPORT int dss_delete(void **handle, const int *option) {
    Dss *dss = dss_of(handle);
    if (dss == nullptr) return report(nullptr, "dss_delete", kStateErr);
    Options o;
    const int code = take_options(dss, option, 0, &o);
    if (code != kSuccess) return report(dss, "dss_delete", code);
    // Runs phase -1 before freeing, as on redefinition.
    run_phase(*dss, -1, nullptr, nullptr, nullptr, 1);
    // The magic is cleared before the free and the caller's handle is then set to null, so later
    // calls with it report a state error.
    dss->magic = 0;
    delete dss;
    *handle = nullptr;
    return kSuccess;
}
