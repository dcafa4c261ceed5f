// Negative binomial distribution with real a > 0 and p in (0, 1):
// P(k) = Gamma(a + k) / (Gamma(a) k!) p^a (1 - p)^k for k >= 0. The method NBAR yields exactly
// these variates, by inversion: the smallest k with F(k) > u, u = raw / denominator, one raw
// output per value, walking from the mode floor((a - 1) (1 - p) / p) (0 for a <= 1) with the
// ratios P(k + 1) / P(k) = (k + a) (1 - p) / (k + 1) (see discrete.h). Parameters whose mean
// a (1 - p) / p exceeds 2^30 are refused: their values would leave the int range. (The library's
// viRngNegBinomial resolves to this function.)
#include "core.h"
#include "discrete.h"

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int viRngNegbinomial(int method, VSLStreamStatePtr stream, int n, int *r, double a, double p) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_NEGBINOMIAL_NBAR, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !(a > 0) || !(p > 0 && p < 1)) return VSL_ERROR_BADARGS;
    const double q = 1 - p;
    if (!(a * q / p <= kLargestMean)) return VSL_ERROR_BADARGS;
    const int mode = a > 1 ? static_cast<int>(std::floor((a - 1) * q / p)) : 0;
    const auto inverse = inversion(
        0, INT_MAX, mode, [=](int k) { return (k + a) / (k + 1.0) * q; },
        [=](int k) { return k / ((k - 1 + a) * q); });
    generate_by_inversion(source, n, r, inverse);
    return VSL_STATUS_OK;
}
