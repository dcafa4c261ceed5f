// The inertia of a real symmetric or Hermitian indefinite matrix (iparm[21], iparm[22]). The LU
// that solves such systems says nothing about eigenvalue signs, so the signs come from CHOLMOD's
// simplicial LDL^T (Sylvester's law of inertia: D has the eigenvalue signs of A). That
// factorisation does not pivot; where it meets a zero pivot a dense eigenvalue computation takes
// over for n <= kDenseLimit, otherwise the counts are reported unknown (-1).
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "solver_state.h"

namespace zrv_sd {

namespace {

// The dense path holds n * n values, e.g. 1000 * 1000 * 2 doubles (16 MB) for a complex matrix at
// the limit.
constexpr int kDenseLimit = 1000;

using dsyev_t = void(const char *, const char *, const int *, double *, const int *, double *, double *, const int *,
                     int *, size_t, size_t);
using zheev_t = void(const char *, const char *, const int *, double *, const int *, double *, double *, const int *,
                     double *, int *, size_t, size_t);
// One slot per LAPACK routine, handed to cached_function on each dense call.
void *dsyev_slot, *zheev_slot;

// Values within ±tolerance count as zero. For example, tolerance 1e-10 and values {3, -1e-12, -2}
// give one positive, one zero and one negative.
void count_signs(const double *values, int n, double tolerance, int *positive, int *negative, int *zero) {
    *positive = *negative = *zero = 0;
    for (int k = 0; k < n; ++k) {
        if (values[k] > tolerance)
            ++*positive;
        else if (values[k] < -tolerance)
            ++*negative;
        else
            ++*zero;
    }
}

// Scatters the full pattern into a dense column-major n by n array with leading dimension n.
// LAPACK then returns only the eigenvalues (job "N"), reading the upper triangle ("U").
int dense_inertia(const Pattern &full, const double *values, bool complex, int *positive, int *negative, int *zero) {
    const int n = full.n;
    const size_t width = complex ? 2 : 1;
    Array<double> a, w, work, rwork;
    if (!a.allocate(static_cast<size_t>(n) * n * width) || !w.allocate(n)) return kNoMemory;
    for (int j = 0; j < n; ++j)
        for (int k = full.colptr[j]; k < full.colptr[j + 1]; ++k)
            for (size_t c = 0; c < width; ++c)
                a[(static_cast<size_t>(j) * n + full.rowind[k]) * width + c] = values[k * width + c];
    // 4n meets LAPACK's minimum workspace for both routines (3n - 1 for dsyev, 2n - 1 for zheev);
    // rwork needs 3n - 2.
    const int lwork = 4 * n;
    if (!work.allocate(static_cast<size_t>(lwork) * width) || !rwork.allocate(3 * static_cast<size_t>(n)))
        return kNoMemory;
    int info = 0;
    if (complex)
        zrv_ref::cached_function<zheev_t>(zheev_slot, zrv_ref::OPENBLAS, "zheev_")(
            "N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
    else
        zrv_ref::cached_function<dsyev_t>(dsyev_slot, zrv_ref::OPENBLAS, "dsyev_")("N", "U", &n, a.data(), &n, w.data(),
                                                                                   work.data(), &lwork, &info, 1, 1);
    if (info != 0) return kInternal;
    // LAPACK returns the eigenvalues in ascending order, so the largest magnitude is at one of the
    // two ends.
    const double largest = std::fmax(std::fabs(w[0]), std::fabs(w[n - 1]));
    count_signs(w.data(), n, n * DBL_EPSILON * largest, positive, negative, zero);
    return kOk;
}

}  // namespace

// All three counts start at -1, which is the result left when neither method succeeds.
int inertia(Workspace &work, const Pattern &full, const double *values, bool complex, int *positive, int *negative,
            int *zero) {
    *positive = *negative = *zero = -1;
    const int n = full.n;
    const size_t width = complex ? 2 : 1;
    // The upper triangle of the full pattern, as CHOLMOD reads a symmetric matrix.
    Array<int> colptr, rowind;
    Array<double> upper_values, d;
    if (!colptr.allocate(n + 1) || !rowind.allocate(full.nnz()) || !upper_values.allocate(full.nnz() * width) ||
        !d.allocate(n))
        return kNoMemory;
    int count = 0;
    for (int j = 0; j < n; ++j) {
        colptr[j] = count;
        // Stops at the first row below the diagonal. This relies on build's strictly increasing
        // rows in each column.
        for (int k = full.colptr[j]; k < full.colptr[j + 1] && full.rowind[k] <= j; ++k, ++count) {
            rowind[count] = full.rowind[k];
            for (size_t c = 0; c < width; ++c) upper_values[count * width + c] = values[k * width + c];
        }
    }
    colptr[n] = count;
    cholmod_common *common = work.cholmod();
    if (common == nullptr) return kNoMemory;
    cholmod_sparse a{};
    a.nrow = a.ncol = static_cast<size_t>(n);
    // nzmax is kept at least 1 for a matrix with no stored entries.
    a.nzmax = static_cast<size_t>(count > 0 ? count : 1);
    a.p = colptr.data();
    a.i = rowind.data();
    a.x = upper_values.data();
    // stype 1 makes CHOLMOD read only the upper triangle as the symmetric matrix.
    a.stype = 1;
    a.itype = CHOLMOD_INT;
    a.xtype = complex ? CHOLMOD_COMPLEX : CHOLMOD_REAL;
    a.dtype = CHOLMOD_DOUBLE;
    a.sorted = a.packed = 1;
    // Simplicial with final_ll 0 keeps the LDL^T form, so D holds the pivots, and only AMD is
    // tried. Only supernodal is set back on this shared workspace afterwards.
    common->supernodal = CHOLMOD_SIMPLICIAL;
    common->final_ll = 0;
    common->nmethods = 1;
    common->method[0].ordering = CHOLMOD_AMD;
    cholmod_factor *l = ZRV_SD_CALL(CHOLMOD, cholmod_analyze)(&a, common);
    bool factored = false;
    if (l != nullptr) {
        // Requiring CHOLMOD_OK sends any factorisation that reports a problem, such as a zero
        // pivot, to the fallback.
        factored = ZRV_SD_CALL(CHOLMOD, cholmod_factorize)(&a, l, common) && common->status == CHOLMOD_OK;
        if (factored) {
            const int *p = static_cast<const int *>(l->p);
            const double *x = static_cast<const double *>(l->x);
            double largest = 0;
            for (int k = 0; k < n; ++k) {
                // In simplicial LDL^T the first stored entry of column k is D(k,k); for complex
                // matrices its real part is read.
                d[k] = x[static_cast<size_t>(p[k]) * width];
                largest = std::fmax(largest, std::fabs(d[k]));
            }
            count_signs(d.data(), n, n * DBL_EPSILON * largest, positive, negative, zero);
        }
        ZRV_SD_CALL(CHOLMOD, cholmod_free_factor)(&l, common);
    }
    common->supernodal = CHOLMOD_AUTO;
    const bool short_of_memory = common->status == CHOLMOD_OUT_OF_MEMORY;
    // Clears the status so the workspace's next user does not see this call's error.
    common->status = CHOLMOD_OK;
    if (factored) return kOk;
    if (short_of_memory) return kNoMemory;
    if (n <= kDenseLimit) return dense_inertia(full, values, complex, positive, negative, zero);
    return kOk;  // unknown: -1 counts
}

}  // namespace zrv_sd
