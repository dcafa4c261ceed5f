// Group and pooled covariances; partial covariances and correlations through LAPACK's Cholesky
// factorization (OpenBLAS, reached past the library's entries).
#include <cmath>
#include <cstddef>

#include "core.h"
#include "summary_groups.h"

namespace zrv_ref::vsl {
namespace {

// An absent storage parameter means full storage and passes. A present one passes only when
// matrix_storage accepts it. A nonzero return lets callers stop with `if (int s = ...)`.
int storage_status(const SummaryTask &task, int parameter) {
    const int *s = int_parameter(task, parameter);
    return s == nullptr || matrix_storage(*s) ? VSL_STATUS_OK : VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
}

// The observations of one group: those whose group index is g.
Observations group_of(const Observations &obs, const int *groups, int g) {
    // The part keeps the parent's p and selected list, so component c still names the same
    // selected column and write_groups can map it back through obs.selected.
    Observations part;
    part.p = obs.p, part.selected = obs.selected;
    // Members are collected in their original order. For example, with groups {0,1,0} and g = 0,
    // members is {0,2} and part.n is 2.
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    std::vector<size_t> members;
    for (size_t j = 0; j < n; ++j)
        if (groups[j] == g) members.push_back(j);
    part.n = static_cast<int>(members.size());
    part.x.resize(k * members.size());
    // The part's values are stored component by component, each holding the group's members
    // contiguously, read from obs.row(c) at each member's index.
    for (size_t c = 0; c < k; ++c)
        for (size_t m = 0; m < members.size(); ++m) part.x[c * members.size() + m] = obs.row(c)[members[m]];
    // Long double sums give W_g and W2_g, which compute_groups uses for both the group factor and
    // the pooled degrees.
    long double sum = 0, squares = 0;
    for (size_t j : members) {
        const double w = obs.w[j];
        part.w.push_back(w), sum += w, squares += static_cast<long double>(w) * w;
    }
    part.weight = static_cast<double>(sum), part.squared_weight = static_cast<double>(squares);
    return part;
}

using Potrf = void(const char *, const int *, double *, const int *, int *, size_t);
using Potrs = void(const char *, const int *, const int *, const double *, const int *, double *, const int *, int *,
                   size_t);

}  // namespace

// Group g's covariance is its central cross sums times W_g / (W_g^2 - W2_g), W_g and W2_g the sums
// of its weights and squared weights; the pooled covariance is the sum of the groups' cross sums
// over the sum of their W_g - W2_g / W_g (N - G for unit weights).
int compute_groups(const SummaryTask &task, const Observations &obs, uint64_t estimates, GroupResults *r) {
    const int *groups = int_parameter(task, VSL_SS_ED_GROUP_INDC);
    if (groups == nullptr) return VSL_SS_ERROR_BAD_GROUP_INDC_ADDR;
    // The group count is the largest index plus 1. Every index must lie in [0, n). For example,
    // indices {0,2,2,0,1} give count 3.
    int count = 0;
    for (int j = 0; j < obs.n; ++j) {
        if (groups[j] < 0 || groups[j] >= obs.n) return VSL_SS_ERROR_BAD_GROUP_INDC;
        if (groups[j] + 1 > count) count = groups[j] + 1;
    }
    // The pooled addresses and storage are checked only when the pooled covariance is requested.
    if (estimates & VSL_SS_POOLED_COV) {
        if (task.address[VSL_SS_ED_POOLED_MEAN] == nullptr) return VSL_SS_ERROR_BAD_POOLED_MEAN_ADDR;
        if (task.address[VSL_SS_ED_POOLED_COV] == nullptr) return VSL_SS_ERROR_BAD_POOLED_COV_ADDR;
        if (int s = storage_status(task, VSL_SS_ED_POOLED_COV_STORAGE)) return s;
    }
    r->requested.clear();
    if (estimates & VSL_SS_GROUP_COV) {
        const int *wanted = int_parameter(task, VSL_SS_ED_GROUP_COV_INDC);
        if (wanted == nullptr) return VSL_SS_ERROR_BAD_GROUP_INDC_ADDR;
        if (task.address[VSL_SS_ED_GROUP_MEAN] == nullptr) return VSL_SS_ERROR_BAD_GROUP_MEAN_ADDR;
        if (task.address[VSL_SS_ED_GROUP_COV] == nullptr) return VSL_SS_ERROR_BAD_GROUP_COV_ADDR;
        if (int s = storage_status(task, VSL_SS_ED_GROUP_COV_STORAGE)) return s;
        // Count flags are read, one per group. Nonzero ones keep their groups in ascending order,
        // and write_groups stores the q-th of them in output slot q.
        for (int g = 0; g < count; ++g)
            if (wanted[g] != 0) r->requested.push_back(g);
    }
    const size_t k = obs.selected.size();
    r->groups = count, r->components = static_cast<int>(k);
    r->means.assign(static_cast<size_t>(count) * k, 0);
    r->covariances.assign(static_cast<size_t>(count) * k * k, 0);
    r->pooled.assign(k * k, 0);
    double degrees = 0;
    for (int g = 0; g < count; ++g) {
        const Observations part = group_of(obs, groups, g);
        // Negated so that a NaN total weight also fails. A group with no members, or whose weights
        // sum to 0, is rejected.
        if (!(part.weight > 0)) return VSL_SS_ERROR_BAD_GROUP_INDC;  // a group without observations
        MomentState s;
        block_moments_two_pass(part, true, &s);
        // With unit weights, W = W2 = n_g, so the factor is n_g / (n_g^2 - n_g) = 1 / (n_g - 1). A
        // one-member group divides by 0.
        const double factor = s.weight / (s.weight * s.weight - s.squared_weight);
        for (size_t c = 0; c < k; ++c) r->means[static_cast<size_t>(g) * k + c] = s.mean[c];
        for (size_t e = 0; e < k * k; ++e) {
            r->covariances[static_cast<size_t>(g) * k * k + e] = s.c[e] * factor;
            r->pooled[e] += s.c[e];
        }
        // With unit weights this adds n_g - 1 per group. For example, groups of 3 and 4 give 2 + 3
        // = 5 = N - G.
        degrees += s.weight - s.squared_weight / s.weight;
    }
    for (double &v : r->pooled) v /= degrees;
    return VSL_STATUS_OK;
}

// With Y the components marked 1 and Z those marked -1 (0: neither):
// P = C_YY - C_YZ C_ZZ^-1 C_ZY, and the partial correlation P_ij / sqrt(P_ii P_jj).
int compute_partial(const SummaryTask &task, const Observations &obs, uint64_t estimates,
                    const std::vector<double> *computed, PartialResults *r) {
    const int *idx = int_parameter(task, VSL_SS_ED_PARTIAL_COV_IDX);
    if (idx == nullptr) return VSL_SS_ERROR_BAD_PARTIAL_COV_IDX_ADDR;
    const int k = static_cast<int>(obs.selected.size());
    std::vector<int> y, z;
    for (int c = 0; c < k; ++c) {
        // Marks are indexed by the original component number, so marks of unselected components
        // are never read or checked.
        const int mark = idx[obs.selected[static_cast<size_t>(c)]];
        if (mark == 1)
            y.push_back(c);
        else if (mark == -1)
            z.push_back(c);
        else if (mark != 0)
            return VSL_SS_ERROR_BAD_PARTIAL_COV_IDX;
    }
    // At least one component must be marked 1. Z may be empty.
    if (y.empty()) return VSL_SS_ERROR_BAD_PARTIAL_COV_IDX;
    if ((estimates & VSL_SS_PARTIAL_COV) && task.address[VSL_SS_ED_PARTIAL_COV] == nullptr)
        return VSL_SS_ERROR_BAD_PARTIAL_COV_ADDR;
    if ((estimates & VSL_SS_PARTIAL_COR) && task.address[VSL_SS_ED_PARTIAL_COR] == nullptr)
        return VSL_SS_ERROR_BAD_PARTIAL_COR_ADDR;
    // Both storage parameters are checked whether or not each output is requested.
    if (int s = storage_status(task, VSL_SS_ED_PARTIAL_COV_STORAGE)) return s;
    if (int s = storage_status(task, VSL_SS_ED_PARTIAL_COR_STORAGE)) return s;
    // The covariance of the selected components, full.
    std::vector<double> cov(static_cast<size_t>(k) * k);
    if (computed != nullptr) {
        cov = *computed;
    } else {
        const void *a = task.address[VSL_SS_ED_COV];
        if (a == nullptr) return VSL_SS_ERROR_BAD_COV_ADDR;
        if (int s = storage_status(task, VSL_SS_ED_COV_STORAGE)) return s;
        const int *sp = int_parameter(task, VSL_SS_ED_COV_STORAGE);
        const int storage = sp == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *sp;
        // The caller's array is read in its own storage and precision (task.single) into a full
        // row-major k x k copy.
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                cov[static_cast<size_t>(i * k + j)] = task.single
                                                          ? matrix_at(static_cast<const float *>(a), k, storage, i, j)
                                                          : matrix_at(static_cast<const double *>(a), k, storage, i, j);
    }
    auto at = [&](int i, int j) { return cov[static_cast<size_t>(i * k + j)]; };
    const int ny = static_cast<int>(y.size()), nz = static_cast<int>(z.size());
    std::vector<double> p(static_cast<size_t>(ny) * ny);
    for (int a = 0; a < ny; ++a)
        for (int b = 0; b < ny; ++b) p[static_cast<size_t>(a * ny + b)] = at(y[a], y[b]);
    // Without Z, P is just C_YY.
    if (nz > 0) {
        // X = C_ZZ^-1 C_ZY (column-major, nz x ny), then P -= C_YZ X.
        std::vector<double> czz(static_cast<size_t>(nz) * nz), x(static_cast<size_t>(nz) * ny);
        // C_ZZ and C_ZY are laid out column-major for LAPACK, as LAPACK expects.
        for (int a = 0; a < nz; ++a)
            for (int b = 0; b < nz; ++b) czz[static_cast<size_t>(b * nz + a)] = at(z[a], z[b]);
        for (int col = 0; col < ny; ++col)
            for (int a = 0; a < nz; ++a) x[static_cast<size_t>(col * nz + a)] = at(z[a], y[col]);
        int info = 0;
        // This gives the lower Cholesky factor in place. The trailing 1 is the length of the "L"
        // string argument. A nonzero info means C_ZZ is not positive definite (or an argument is
        // bad), reported as a singular covariance.
        function<Potrf>(OPENBLAS, "dpotrf_")("L", &nz, czz.data(), &nz, &info, 1);
        if (info != 0) return VSL_SS_ERROR_SINGULAR_COV;
        // This solves C_ZZ X = C_ZY with the factor, overwriting x with X.
        function<Potrs>(OPENBLAS, "dpotrs_")("L", &nz, &ny, czz.data(), &nz, x.data(), &nz, &info, 1);
        if (info != 0) return VSL_SS_ERROR_SINGULAR_COV;
        for (int a = 0; a < ny; ++a)
            for (int b = 0; b < ny; ++b) {
                double s = 0;
                // s is (C_YZ X)(a, b), read with at() from the row-major full covariance.
                for (int t = 0; t < nz; ++t) s += at(y[a], z[t]) * x[static_cast<size_t>(b * nz + t)];
                p[static_cast<size_t>(a * ny + b)] -= s;
            }
    }
    r->components = ny;
    r->cov = p;
    r->cor.resize(p.size());
    // The diagonal is set to exactly 1. Off-diagonal entries are P_ab / sqrt(P_aa P_bb). For
    // example, P_aa = 4, P_bb = 9, P_ab = 3 gives 0.5.
    for (int a = 0; a < ny; ++a)
        for (int b = 0; b < ny; ++b)
            r->cor[static_cast<size_t>(a * ny + b)] =
                a == b ? 1.0
                       : p[static_cast<size_t>(a * ny + b)] /
                             std::sqrt(p[static_cast<size_t>(a * ny + a)] * p[static_cast<size_t>(b * ny + b)]);
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
