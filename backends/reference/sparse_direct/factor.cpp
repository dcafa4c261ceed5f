/*
 * Puts two sparse libraries behind one set of calls: UMFPACK LU when settings.method is kLU, and
 * CHOLMOD Cholesky on an upper-triangle pattern otherwise. analyse fills an Analysis with the
 * ordering and cost estimates. factorize turns it into a Factor. solve, pivots, determinant and
 * perturb_small_pivots then read that Factor, and multiply forms products with A directly. Every
 * CHOLMOD call goes through the one cholmod_common that the Workspace starts lazily and finishes
 * in its destructor. Library objects are freed by the arithmetic named in settings.complex, so
 * release must get the same Settings they were built with. Library statuses are translated into
 * the solver's k-codes.
 */
#include "factor.h"

#include <climits>
#include <cmath>
#include <complex>
#include <cstring>

namespace zrv_sd {

// CHOLMOD is finished only if cholmod() ever started it, so a Workspace used only for LU never
// touches CHOLMOD.
Workspace::~Workspace() {
    if (started_) ZRV_SD_CALL(CHOLMOD, cholmod_finish)(&common_);
}

// The first call starts CHOLMOD and later calls return the same block, so settings written into it
// (print level, ordering method) carry over to later calls. If cholmod_start fails, nullptr comes
// back, and callers report that as kNoMemory.
cholmod_common *Workspace::cholmod() {
    if (!started_) {
        if (!ZRV_SD_CALL(CHOLMOD, cholmod_start)(&common_)) return nullptr;
        common_.print = 0;  // errors come back as the solver's codes, not as printed text
        started_ = true;
    }
    return &common_;
}

namespace {

constexpr double kKilobyte = 1024.0;

// Only the three named statuses are told apart: a singular matrix is a numerical failure, and
// every other warning or error becomes kInternal.
int from_umfpack(int status) {
    switch (status) {
    case UMFPACK_OK: return kOk;
    case UMFPACK_WARNING_singular_matrix: return kNumerical;
    case UMFPACK_ERROR_out_of_memory: return kNoMemory;
    default: return kInternal;
    }
}

// Not positive definite is tested before the sign test because CHOLMOD gives it as a positive
// warning status, which the sign test alone would pass as kOk; other warnings do pass as kOk.
int from_cholmod(const cholmod_common &common) {
    if (common.status == CHOLMOD_OUT_OF_MEMORY) return kNoMemory;
    if (common.status == CHOLMOD_NOT_POSDEF) return kNumerical;
    return common.status < 0 ? kInternal : kOk;
}

// Starts from the library defaults for the right arithmetic, then overrides. given_order is true
// only for symbolic analysis with a caller's permutation; factorize and solve pass false because
// the ordering matters only to the symbolic step.
void umfpack_control(const Settings &settings, bool given_order, double *control) {
    if (settings.complex)
        ZRV_SD_CALL(UMFPACK, umfpack_zi_defaults)(control);
    else
        ZRV_SD_CALL(UMFPACK, umfpack_di_defaults)(control);
    control[UMFPACK_PRL] = 0;
    control[UMFPACK_IRSTEP] = 0;  // the solver's own refinement (iparm[7]) decides
    control[UMFPACK_SCALE] = settings.scaling ? UMFPACK_SCALE_SUM : UMFPACK_SCALE_NONE;
    control[UMFPACK_STRATEGY] = settings.symmetric_structure ? UMFPACK_STRATEGY_SYMMETRIC : UMFPACK_STRATEGY_AUTO;
    // A caller's permutation wins over everything; otherwise nested dissection selects METIS and
    // the default is AMD.
    control[UMFPACK_ORDERING] = given_order                  ? UMFPACK_ORDERING_GIVEN
                                : settings.nested_dissection ? UMFPACK_ORDERING_METIS
                                                             : UMFPACK_ORDERING_AMD;
}

// The pattern as a CHOLMOD matrix (no copy): the upper triangle, symmetric or Hermitian.
cholmod_sparse cholmod_view(const Pattern &pattern, const double *values, bool complex) {
    // No data is copied: the view borrows the pattern's arrays and the values, so it is valid only
    // while they live. The const_casts exist because cholmod_sparse holds non-const pointers.
    cholmod_sparse a{};
    a.nrow = a.ncol = static_cast<size_t>(pattern.n);
    a.nzmax = static_cast<size_t>(pattern.nnz());
    a.p = const_cast<int *>(pattern.colptr.data());
    a.i = const_cast<int *>(pattern.rowind.data());
    a.x = const_cast<double *>(values);
    a.stype = 1;
    a.itype = CHOLMOD_INT;
    // Null values make a pattern-only matrix, which is what analyse_cholesky passes for symbolic
    // analysis.
    a.xtype = values == nullptr ? CHOLMOD_PATTERN : complex ? CHOLMOD_COMPLEX : CHOLMOD_REAL;
    a.dtype = CHOLMOD_DOUBLE;
    a.sorted = 1;
    a.packed = 1;
    return a;
}

// Wraps a caller's vector as an n x 1 dense matrix with leading dimension n, without copying.
// Complex vectors are interleaved real and imaginary doubles.
cholmod_dense cholmod_column(int n, const double *x, bool complex) {
    cholmod_dense d{};
    d.nrow = d.nzmax = d.d = static_cast<size_t>(n);
    d.ncol = 1;
    d.x = const_cast<double *>(x);
    d.xtype = complex ? CHOLMOD_COMPLEX : CHOLMOD_REAL;
    d.dtype = CHOLMOD_DOUBLE;
    return d;
}

// With a single method, CHOLMOD uses exactly that ordering instead of trying several and keeping
// the best.
void set_cholmod_ordering(cholmod_common &common, const Settings &settings, bool given) {
    common.nmethods = 1;
    common.method[0].ordering = given ? CHOLMOD_GIVEN : settings.nested_dissection ? CHOLMOD_METIS : CHOLMOD_AMD;
    common.postorder = 1;
}

// Symbolic LU analysis. It then reads UMFPACK's initial column permutation into analysis.order and
// converts UMFPACK's size estimates from its units into kilobytes.
int analyse_lu(const Pattern &pattern, const Settings &settings, const int *user_order, const double *values,
               Analysis &analysis) {
    double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
    umfpack_control(settings, user_order != nullptr, control);
    const int n = pattern.n;
    int status;
    if (settings.complex)
        status = ZRV_SD_CALL(UMFPACK, umfpack_zi_qsymbolic)(n, n, pattern.colptr.data(), pattern.rowind.data(), values,
                                                            nullptr, user_order, &analysis.umfpack, control, info);
    else
        status = ZRV_SD_CALL(UMFPACK, umfpack_di_qsymbolic)(n, n, pattern.colptr.data(), pattern.rowind.data(), values,
                                                            user_order, &analysis.umfpack, control, info);
    // Only out of memory is kept apart; any other symbolic failure is reported as a reordering
    // error.
    if (status == UMFPACK_ERROR_out_of_memory) return kNoMemory;
    if (status != UMFPACK_OK) return kReordering;
    if (!analysis.order.allocate(static_cast<size_t>(n))) return kNoMemory;
    int rows, cols, singletons, entries, fronts, chains;
    // Only the column-ordering output is requested, into analysis.order, which must already hold n
    // ints.
    if (settings.complex) ZRV_SD_CALL(UMFPACK, umfpack_zi_get_symbolic)
    (&rows, &cols, &singletons, &entries, &fronts, &chains, nullptr, analysis.order.data(), nullptr, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, analysis.umfpack);
    else ZRV_SD_CALL(UMFPACK, umfpack_di_get_symbolic)(&rows, &cols, &singletons, &entries, &fronts, &chains, nullptr,
                                                       analysis.order.data(), nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr, nullptr, analysis.umfpack);
    // Sizes come in units of UMFPACK_SIZE_OF_UNIT bytes. For example, 1000 units of 8 bytes gives
    // 8000 / 1024 = 7.8125 KB.
    const double unit = info[UMFPACK_SIZE_OF_UNIT];
    analysis.estimate.peak_kb = info[UMFPACK_PEAK_MEMORY_ESTIMATE] * unit / kKilobyte;
    analysis.estimate.factor_kb = info[UMFPACK_NUMERIC_SIZE_ESTIMATE] * unit / kKilobyte;
    // Nonzeros of the factor are those of L plus those of U.
    analysis.estimate.factor_nnz = info[UMFPACK_LNZ_ESTIMATE] + info[UMFPACK_UNZ_ESTIMATE];
    analysis.estimate.mflops = info[UMFPACK_FLOPS_ESTIMATE] / 1e6;
    return kOk;
}

// Symbolic Cholesky works on the pattern alone, with no values. The ordering settings it writes
// stay in the shared cholmod_common.
int analyse_cholesky(Workspace &work, const Pattern &pattern, const Settings &settings, const int *user_order,
                     Analysis &analysis) {
    cholmod_common *common = work.cholmod();
    if (common == nullptr) return kNoMemory;
    cholmod_sparse a = cholmod_view(pattern, nullptr, settings.complex);
    set_cholmod_ordering(*common, settings, user_order != nullptr);
    analysis.cholesky = ZRV_SD_CALL(CHOLMOD, cholmod_analyze_p)(&a, const_cast<int *>(user_order), nullptr, 0, common);
    // The retry happens only when nested dissection was asked for, no caller order was given, and
    // the failure was not memory. Any other failure is final.
    if (analysis.cholesky == nullptr && settings.nested_dissection && user_order == nullptr &&
        common->status != CHOLMOD_OUT_OF_MEMORY) {
        // A CHOLMOD built without METIS: minimum degree instead.
        common->method[0].ordering = CHOLMOD_AMD;
        analysis.cholesky = ZRV_SD_CALL(CHOLMOD, cholmod_analyze_p)(&a, nullptr, nullptr, 0, common);
    }
    if (analysis.cholesky == nullptr) return common->status == CHOLMOD_OUT_OF_MEMORY ? kNoMemory : kReordering;
    // The permutation is copied into analysis.order so that it stays available for bad_pivot and
    // pivots independently of CHOLMOD's factor object.
    if (!analysis.order.assign(static_cast<const int *>(analysis.cholesky->Perm), static_cast<size_t>(pattern.n)))
        return kNoMemory;
    // Bytes per stored value are 8 real or 16 complex, and each entry also counts one int index.
    // For example, lnz = 1024 real entries with 4-byte ints gives 1024 * 12 / 1024 = 12 KB.
    const double width = settings.complex ? 16.0 : 8.0;
    analysis.estimate.factor_nnz = common->lnz;
    analysis.estimate.factor_kb = common->lnz * (width + sizeof(int)) / kKilobyte;
    // The peak is CHOLMOD's memory in use after analysis plus the estimated factor.
    analysis.estimate.peak_kb = static_cast<double>(common->memory_usage) / kKilobyte + analysis.estimate.factor_kb;
    analysis.estimate.mflops = common->fl / 1e6;
    return kOk;
}

}  // namespace

// LU may use the values during analysis; Cholesky analysis reads only the pattern.
int analyse(Workspace &work, const Pattern &pattern, const Settings &settings, const int *user_order,
            const double *values, Analysis &analysis) {
    return settings.method == Method::kLU ? analyse_lu(pattern, settings, user_order, values, analysis)
                                          : analyse_cholesky(work, pattern, settings, user_order, analysis);
}

namespace {

// The diagonal of a CHOLMOD factor in factor order: L(k,k) of LL^T or D(k,k) of LDL^T (real
// component; the diagonal of a Hermitian factor is real).
double cholmod_diagonal(const cholmod_factor &l, int k, bool complex) {
    // Returns the k-th diagonal of the factor in factor order. In a simplicial factor the diagonal
    // is the first stored entry of column k. In a supernodal factor, each supernode s holds
    // columns super[s] to super[s+1]-1 as a column-major dense block of pi[s+1]-pi[s] rows, and
    // the diagonal sits at offset*rows+offset. Example: super = {0, 3, 5} and k = 4 give s = 1 and
    // offset 1.
    const double *x = static_cast<const double *>(l.x);
    const size_t width = complex ? 2 : 1;
    if (!l.is_super) return x[static_cast<size_t>(static_cast<const int *>(l.p)[k]) * width];
    const int *super = static_cast<const int *>(l.super), *pi = static_cast<const int *>(l.pi),
              *px = static_cast<const int *>(l.px);
    int s = 0;
    while (super[s + 1] <= k) ++s;
    const int rows = pi[s + 1] - pi[s], offset = k - super[s];
    return x[(static_cast<size_t>(px[s]) + static_cast<size_t>(offset) * rows + offset) * width];
}

}  // namespace

// Any earlier factor is freed first, so refactorising the same Factor does not leak. bad_pivot
// stays -1 unless a non-positive Cholesky pivot is located.
int factorize(Workspace &work, const Pattern &pattern, const Settings &settings, const Analysis &analysis,
              const double *values, Factor &factor) {
    release(work, factor, settings);
    factor.bad_pivot = -1;
    if (settings.method == Method::kLU) {
        double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
        umfpack_control(settings, false, control);
        int status;
        if (settings.complex)
            status =
                ZRV_SD_CALL(UMFPACK, umfpack_zi_numeric)(pattern.colptr.data(), pattern.rowind.data(), values, nullptr,
                                                         analysis.umfpack, &factor.umfpack, control, info);
        else
            status = ZRV_SD_CALL(UMFPACK, umfpack_di_numeric)(pattern.colptr.data(), pattern.rowind.data(), values,
                                                              analysis.umfpack, &factor.umfpack, control, info);
        const double unit = info[UMFPACK_SIZE_OF_UNIT];
        factor.actual.peak_kb = info[UMFPACK_PEAK_MEMORY] * unit / kKilobyte;
        factor.actual.factor_kb = info[UMFPACK_NUMERIC_SIZE] * unit / kKilobyte;
        factor.actual.factor_nnz = info[UMFPACK_LNZ] + info[UMFPACK_UNZ];
        factor.actual.mflops = info[UMFPACK_FLOPS] / 1e6;
        // A factor whose L plus U count exceeds INT_MAX is refused as kOverflow even though
        // UMFPACK succeeded.
        if (status == UMFPACK_OK && factor.actual.factor_nnz > INT_MAX) return kOverflow;
        return from_umfpack(status);
    }
    cholmod_common *common = work.cholmod();
    if (common == nullptr) return kNoMemory;
    // The symbolic factor is copied and the copy is factorised, so analysis.cholesky stays
    // unchanged and can serve the next factorisation of the same pattern.
    factor.cholesky = ZRV_SD_CALL(CHOLMOD, cholmod_copy_factor)(analysis.cholesky, common);
    if (factor.cholesky == nullptr) return kNoMemory;
    cholmod_sparse a = cholmod_view(pattern, values, settings.complex);
    ZRV_SD_CALL(CHOLMOD, cholmod_factorize)(&a, factor.cholesky, common);
    // The estimates are carried over; only the peak is replaced by CHOLMOD's actual memory use.
    factor.actual = analysis.estimate;
    factor.actual.peak_kb = static_cast<double>(common->memory_usage) / kKilobyte;
    // A simplicial LDL^T goes on past negative pivots: positive definiteness is checked here.
    size_t minor = factor.cholesky->minor;
    // Only LDL^T factors are scanned. An LL^T failure shows up as CHOLMOD_NOT_POSDEF in the
    // status.
    if (common->status == CHOLMOD_OK && !factor.cholesky->is_ll)
        for (size_t k = 0; k < static_cast<size_t>(pattern.n) && minor >= static_cast<size_t>(pattern.n); ++k)
            if (!(cholmod_diagonal(*factor.cholesky, static_cast<int>(k), settings.complex) > 0)) minor = k;
    if (common->status == CHOLMOD_NOT_POSDEF || minor < static_cast<size_t>(pattern.n)) {
        // minor is a factor-order index, so analysis.order maps it back to the original row. It
        // stays -1 when only the status reported the failure.
        factor.bad_pivot = minor < static_cast<size_t>(pattern.n) ? analysis.order[minor] : -1;
        return kNumerical;
    }
    return from_cholmod(*common);
}

namespace {

int umfpack_solve(int sys, const Pattern &pattern, const Settings &settings, const Factor &factor, const double *b,
                  double *x) {
    double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
    umfpack_control(settings, false, control);
    const int *p = pattern.colptr.data(), *i = pattern.rowind.data();
    const double *v = factor.values.data();
    const int status = settings.complex
                           ? ZRV_SD_CALL(UMFPACK, umfpack_zi_solve)(sys, p, i, v, nullptr, x, nullptr, b, nullptr,
                                                                    factor.umfpack, control, info)
                           : ZRV_SD_CALL(UMFPACK, umfpack_di_solve)(sys, p, i, v, x, b, factor.umfpack, control, info);
    return status == UMFPACK_OK || status == UMFPACK_WARNING_singular_matrix ? kOk : from_umfpack(status);
}

// The row scaling of UMFPACK's factorisation: the factored matrix is diag(scale) A.
int umfpack_scale(const Settings &settings, const Factor &factor, int n, Array<double> &scale) {
    // Returns multipliers either way. When UMFPACK stores divisors (recip 0), each is inverted;
    // for example, a stored 4 becomes 0.25.
    if (!scale.allocate(static_cast<size_t>(n))) return kNoMemory;
    int recip = 0;
    const int status = settings.complex ? ZRV_SD_CALL(UMFPACK, umfpack_zi_get_numeric)(
                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr, &recip, scale.data(), factor.umfpack)
                                        : ZRV_SD_CALL(UMFPACK, umfpack_di_get_numeric)(
                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                              nullptr, &recip, scale.data(), factor.umfpack);
    if (status != UMFPACK_OK) return from_umfpack(status);
    if (!recip)
        for (int r = 0; r < n; ++r) scale[r] = 1.0 / scale[r];
    return kOk;
}

// CHOLMOD allocates the solution; it is copied into x (n doubles, or 2n if complex) and freed. A
// null result whose status still reads OK is reported as kInternal.
int cholmod_solve_step(int sys, cholmod_common *common, const Factor &factor, int n, bool complex, const double *b,
                       double *x) {
    cholmod_dense rhs = cholmod_column(n, b, complex);
    cholmod_dense *solution = ZRV_SD_CALL(CHOLMOD, cholmod_solve)(sys, factor.cholesky, &rhs, common);
    if (solution == nullptr) return from_cholmod(*common) != kOk ? from_cholmod(*common) : kInternal;
    std::memcpy(x, solution->x, static_cast<size_t>(n) * (complex ? 2 : 1) * sizeof(double));
    ZRV_SD_CALL(CHOLMOD, cholmod_free_dense)(&solution, common);
    return kOk;
}

// Negates the imaginary part of each interleaved complex entry.
void conjugate(double *x, int n) {
    for (int k = 0; k < n; ++k) x[2 * k + 1] = -x[2 * k + 1];
}

}  // namespace

// kAll does the whole solve. The forward, diagonal and backward stages, applied in that order,
// reproduce it. For LU the diagonal lives inside U, so the diagonal stage is a copy, forward
// applies scaling, P and L, and backward applies U and Q^T.
int solve(Workspace &work, const Pattern &pattern, const Settings &settings, const Factor &factor, Op op, Stage stage,
          const double *b, double *x) {
    const int n = pattern.n;
    const size_t width = settings.complex ? 2 : 1;
    if (settings.method == Method::kLU) {
        if (stage == kAll) {
            // The pattern is A itself: UMFPACK_At solves with A^H, UMFPACK_Aat with A^T.
            const int sys = op == kNormal ? UMFPACK_A : op == kConjTrans ? UMFPACK_At : UMFPACK_Aat;
            return umfpack_solve(sys, pattern, settings, factor, b, x);
        }
        if (stage == kDiagonal) {
            // The copy covers n values of width doubles each, so complex vectors move whole.
            std::memcpy(x, b, n * width * sizeof(double));
            return kOk;
        }
        if (stage == kBackward) return umfpack_solve(UMFPACK_U_Qt, pattern, settings, factor, b, x);
        // Forward: L y = P R b, with the row scaling R that UMFPACK_A would apply.
        Array<double> scale, scaled;
        int status = umfpack_scale(settings, factor, n, scale);
        if (status != kOk) return status;
        if (!scaled.allocate(n * width)) return kNoMemory;
        // Both real and imaginary parts of row r are multiplied by that row's scale factor.
        for (int r = 0; r < n; ++r)
            for (size_t c = 0; c < width; ++c) scaled[r * width + c] = b[r * width + c] * scale[r];
        return umfpack_solve(UMFPACK_Pt_L, pattern, settings, factor, scaled.data(), x);
    }
    cholmod_common *common = work.cholmod();
    if (common == nullptr) return kNoMemory;
    const bool complex = settings.complex;
    if (stage == kAll) {
        // A is Hermitian: A^H = A and A^T = conj(A), solved as A conj(x) = conj(b).
        if (op != kTrans || !complex) return cholmod_solve_step(CHOLMOD_A, common, factor, n, complex, b, x);
        Array<double> conj_b;
        if (!conj_b.assign(b, n * width)) return kNoMemory;
        conjugate(conj_b.data(), n);
        const int status = cholmod_solve_step(CHOLMOD_A, common, factor, n, complex, conj_b.data(), x);
        conjugate(x, n);
        return status;
    }
    if (stage == kDiagonal) return cholmod_solve_step(CHOLMOD_D, common, factor, n, complex, b, x);
    Array<double> middle;
    if (!middle.allocate(n * width)) return kNoMemory;
    // Forward applies P and then solves with L; backward solves with L^T and then applies P^T. For
    // LDL^T, the D between them comes from the kDiagonal stage. middle holds the intermediate
    // vector because each step writes a separate output.
    const int first = stage == kForward ? CHOLMOD_P : CHOLMOD_Lt;
    const int second = stage == kForward ? CHOLMOD_L : CHOLMOD_Pt;
    const int status = cholmod_solve_step(first, common, factor, n, complex, b, middle.data());
    return status != kOk ? status : cholmod_solve_step(second, common, factor, n, complex, middle.data(), x);
}

// Frees by the arithmetic in settings.complex and nulls every pointer, so a second call does
// nothing. work.cholmod() is reached only when a CHOLMOD factor exists, which means CHOLMOD was
// already started.
void release(Workspace &work, Analysis &analysis, const Settings &settings) {
    if (analysis.umfpack != nullptr) {
        if (settings.complex)
            ZRV_SD_CALL(UMFPACK, umfpack_zi_free_symbolic)(&analysis.umfpack);
        else
            ZRV_SD_CALL(UMFPACK, umfpack_di_free_symbolic)(&analysis.umfpack);
    }
    if (analysis.cholesky != nullptr) ZRV_SD_CALL(CHOLMOD, cholmod_free_factor)(&analysis.cholesky, work.cholmod());
    analysis.umfpack = nullptr;
    analysis.cholesky = nullptr;
    analysis.order.release();
}

// Frees only the library objects; factor.values, actual and bad_pivot are left as they are.
void release(Workspace &work, Factor &factor, const Settings &settings) {
    if (factor.umfpack != nullptr) {
        if (settings.complex)
            ZRV_SD_CALL(UMFPACK, umfpack_zi_free_numeric)(&factor.umfpack);
        else
            ZRV_SD_CALL(UMFPACK, umfpack_di_free_numeric)(&factor.umfpack);
    }
    if (factor.cholesky != nullptr) ZRV_SD_CALL(CHOLMOD, cholmod_free_factor)(&factor.cholesky, work.cholmod());
    factor.umfpack = nullptr;
    factor.cholesky = nullptr;
}

// Writes each pivot at its original row. For Cholesky, factor position k goes to perm[k]. For LU,
// U(k,k) goes to column q[k] after the row scaling is undone.
int pivots(Workspace &work, const Settings &settings, const Factor &factor, int n, double *out) {
    const size_t width = settings.complex ? 2 : 1;
    if (settings.method == Method::kCholesky) {
        (void)work;
        const cholmod_factor &l = *factor.cholesky;
        const int *perm = static_cast<const int *>(l.Perm);
        for (int k = 0; k < n; ++k) {
            const double d = cholmod_diagonal(l, k, settings.complex);
            // An LL^T diagonal is squared so that the result is the D-type pivot, matching LDL^T.
            out[perm[k] * width] = l.is_ll ? d * d : d;
            if (width == 2) out[perm[k] * width + 1] = 0;
        }
        return kOk;
    }
    Array<int> p, q;
    Array<double> diagonal, scale;
    if (!p.allocate(n) || !q.allocate(n) || !diagonal.allocate(n * width) || !scale.allocate(n)) return kNoMemory;
    int recip = 0;
    const int status = settings.complex
                           ? ZRV_SD_CALL(UMFPACK, umfpack_zi_get_numeric)(
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, p.data(),
                                 q.data(), diagonal.data(), nullptr, &recip, scale.data(), factor.umfpack)
                           : ZRV_SD_CALL(UMFPACK, umfpack_di_get_numeric)(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                          nullptr, p.data(), q.data(), diagonal.data(),
                                                                          &recip, scale.data(), factor.umfpack);
    if (status != UMFPACK_OK) return from_umfpack(status);
    // Row P[k] of A was multiplied by its scale factor before U(k,k) came out of it.
    for (int k = 0; k < n; ++k) {
        // Dividing by the multiplier that scaled row p[k] undoes the scaling. Example: recip 0 and
        // a stored 2 give a multiplier of 0.5, so U(k,k) = 3 reports 6.
        const double factor_of_row = recip ? scale[p[k]] : 1.0 / scale[p[k]];
        for (size_t c = 0; c < width; ++c) out[q[k] * width + c] = diagonal[k * width + c] / factor_of_row;
    }
    return kOk;
}

// LU only. It measures each pivot against epsilon times the largest scaled entry of A and moves
// the matching diagonal entries of values away from zero. Only values change; the factor is not
// updated, and count is the number of small pivots, not of changed entries.
int perturb_small_pivots(const Pattern &pattern, const Settings &settings, const Factor &factor, double epsilon,
                         double *values, int *count) {
    *count = 0;
    const int n = pattern.n;
    const size_t width = settings.complex ? 2 : 1;
    Array<int> p, q;
    Array<double> diagonal, scale;
    if (!p.allocate(n) || !q.allocate(n) || !diagonal.allocate(n * width)) return kNoMemory;
    int status = umfpack_scale(settings, factor, n, scale);
    if (status != kOk) return status;
    int recip = 0;
    status = settings.complex
                 ? ZRV_SD_CALL(UMFPACK, umfpack_zi_get_numeric)(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                nullptr, nullptr, p.data(), q.data(), diagonal.data(),
                                                                nullptr, &recip, nullptr, factor.umfpack)
                 : ZRV_SD_CALL(UMFPACK, umfpack_di_get_numeric)(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                                p.data(), q.data(), diagonal.data(), &recip, nullptr,
                                                                factor.umfpack);
    if (status != UMFPACK_OK) return from_umfpack(status);
    double largest = 0;
    for (int j = 0; j < n; ++j)
        for (int k = pattern.colptr[j]; k < pattern.colptr[j + 1]; ++k) {
            const double *v = values + k * width;
            const double magnitude = width == 2 ? std::hypot(v[0], v[1]) : std::fabs(v[0]);
            // Magnitudes are compared after row scaling, the same scale in which the pivots were
            // produced.
            largest = std::fmax(largest, magnitude * scale[pattern.rowind[k]]);
        }
    // Example: epsilon 1e-8 and largest 200 give a threshold of 2e-6. An all-zero matrix falls
    // back to epsilon itself.
    const double threshold = epsilon * (largest > 0 ? largest : 1.0);
    auto add_to_diagonal = [&](int r) {
        for (int k = pattern.colptr[r]; k < pattern.colptr[r + 1]; ++k)
            if (pattern.rowind[k] == r) {
                double &d = values[k * width];
                // Only the real part moves, by threshold in scaled terms, hence the division by
                // scale[r]. Negative entries go further negative, and zero gets +threshold.
                d += (d < 0 ? -threshold : threshold) / scale[r];
            }
    };
    for (int k = 0; k < n; ++k) {
        const double *u = &diagonal[k * width];
        const double magnitude = width == 2 ? std::hypot(u[0], u[1]) : std::fabs(u[0]);
        if (magnitude >= threshold) continue;  // NaN pivots are perturbed too
        ++*count;
        add_to_diagonal(p[k]);
        if (q[k] != p[k]) add_to_diagonal(q[k]);
    }
    return kOk;
}

// Starts from mantissa 1 and exponent 0. LU asks UMFPACK; Cholesky sums the base-10 logarithms of
// the pivots, so only the magnitude and a real mantissa come back.
int determinant(Workspace &work, const Settings &settings, const Factor &factor, int n, double mantissa[2],
                double *exponent) {
    mantissa[0] = 1;
    mantissa[1] = 0;
    *exponent = 0;
    if (settings.method == Method::kLU) {
        double info[UMFPACK_INFO];
        const int status =
            settings.complex
                ? ZRV_SD_CALL(UMFPACK, umfpack_zi_get_determinant)(mantissa, nullptr, exponent, factor.umfpack, info)
                : ZRV_SD_CALL(UMFPACK, umfpack_di_get_determinant)(mantissa, exponent, factor.umfpack, info);
        return status == UMFPACK_OK || status == UMFPACK_WARNING_singular_matrix ? kOk : from_umfpack(status);
    }
    // A positive definite determinant: the product of the pivots, summed as logarithms.
    (void)work;
    double log10_det = 0;
    for (int k = 0; k < n; ++k) {
        const double d = cholmod_diagonal(*factor.cholesky, k, settings.complex);
        // Squaring an LL^T diagonal gives the pivot. Example: pivots 4 and 25 sum to log10 = 2, so
        // exponent 2 and mantissa 1.
        log10_det += std::log10(factor.cholesky->is_ll ? d * d : std::fabs(d));
    }
    *exponent = std::floor(log10_det);
    mantissa[0] = std::pow(10.0, log10_det - *exponent);
    return kOk;
}

namespace {

// Computes y = op(A) x by walking the compressed columns. In an upper-triangle pattern each
// off-diagonal entry also stands for its mirror, which is conjugated when the pattern is
// Hermitian.
template <typename C>
void multiply_as(const Pattern &p, const C *v, Op op, const C *x, C *y) {
    auto conj = [](const C &a) {
        if constexpr (std::is_same<C, double>::value)
            return a;
        else
            return std::conj(a);
    };
    // y is zeroed first because every entry only adds into it.
    for (int i = 0; i < p.n; ++i) y[i] = C(0);
    for (int j = 0; j < p.n; ++j)
        for (int k = p.colptr[j]; k < p.colptr[j + 1]; ++k) {
            const int i = p.rowind[k];
            // Entry (i, j) and, in an upper-triangle pattern, (j, i) = its (conjugate) mirror.
            const C a = v[k];
            const C mirror = p.hermitian ? conj(a) : a;
            if (op == kNormal) {
                y[i] += a * x[j];
                if (p.upper && i != j) y[j] += mirror * x[i];
            } else {
                // For the transposed forms, entry (i, j) moves x[i] into y[j], conjugated for
                // kConjTrans.
                y[j] += (op == kConjTrans ? conj(a) : a) * x[i];
                if (p.upper && i != j) y[i] += (op == kConjTrans ? conj(mirror) : mirror) * x[j];
            }
        }
}

}  // namespace

// Complex data is interleaved doubles, which std::complex<double> lays out as real then imaginary,
// so the reinterpretation reads the same memory.
void multiply(const Pattern &pattern, const double *values, bool complex, Op op, const double *x, double *y) {
    using Z = std::complex<double>;
    if (complex)
        multiply_as(pattern, reinterpret_cast<const Z *>(values), op, reinterpret_cast<const Z *>(x),
                    reinterpret_cast<Z *>(y));
    else
        multiply_as(pattern, values, op, x, y);
}

}  // namespace zrv_sd
