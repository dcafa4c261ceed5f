// Correlation parameterization: R = Q diag(l) Q^T by LAPACK's DSYEV (OpenBLAS, reached past the
// library's entries), negative eigenvalues replaced by 0, B = Q diag(max(l, 0)) Q^T, and the
// result D^-1/2 B D^-1/2 with D = diag(B), so that the diagonal is 1 again. A positive
// semidefinite R comes back unchanged (up to rounding).
#include <cmath>
#include <cstddef>

#include "core.h"
#include "summary_correlation.h"

namespace zrv_ref::vsl {
namespace {

using Syev = void(const char *, const char *, const int *, double *, const int *, double *, double *, const int *,
                  int *, size_t, size_t);

}  // namespace

int parameterize_correlation(const SummaryTask &task, int k, std::vector<double> *result) {
    const void *cor = task.address[VSL_SS_ED_COR];
    if (cor == nullptr) return VSL_SS_ERROR_BAD_COR_ADDR;
    if (task.address[VSL_SS_ED_PARAMTR_COR] == nullptr) return VSL_SS_ERROR_BAD_PARAMTR_COR_ADDR;
    const int *in_storage = int_parameter(task, VSL_SS_ED_COR_STORAGE);
    const int *out_storage = int_parameter(task, VSL_SS_ED_PARAMTR_COR_STORAGE);
    if ((in_storage != nullptr && !matrix_storage(*in_storage)) ||
        (out_storage != nullptr && !matrix_storage(*out_storage)))
        return VSL_SS_ERROR_STORAGE_NOT_SUPPORTED;
    const int storage = in_storage == nullptr ? VSL_SS_MATRIX_STORAGE_FULL : *in_storage;
    const size_t m = static_cast<size_t>(k);
    std::vector<double> a(m * m), l(m), work(3 * m + 1);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            const double v = task.single ? matrix_at(static_cast<const float *>(cor), k, storage, i, j)
                                         : matrix_at(static_cast<const double *>(cor), k, storage, i, j);
            if (!std::isfinite(v)) return VSL_SS_ERROR_BAD_COR_ADDR;
            a[static_cast<size_t>(j) * m + static_cast<size_t>(i)] = v;
        }
    const int lwork = static_cast<int>(work.size());
    int info = 0;
    function<Syev>(OPENBLAS, "dsyev_")("V", "L", &k, a.data(), &k, l.data(), work.data(), &lwork, &info, 1, 1);
    if (info != 0) return VSL_SS_ERROR_BAD_COR_ADDR;
    std::vector<double> b(m * m, 0);
    for (size_t e = 0; e < m; ++e) {
        if (!(l[e] > 0)) continue;
        const double *q = a.data() + e * m;  // eigenvector e, column-major
        for (size_t i = 0; i < m; ++i)
            for (size_t j = 0; j < m; ++j) b[i * m + j] += l[e] * q[i] * q[j];
    }
    result->assign(m * m, 0);
    for (size_t i = 0; i < m; ++i)
        for (size_t j = 0; j < m; ++j) {
            const double d = std::sqrt(b[i * m + i] * b[j * m + j]);
            (*result)[i * m + j] = i == j ? 1.0 : d > 0 ? b[i * m + j] / d : 0.0;
        }
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
