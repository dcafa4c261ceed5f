// Binomial distribution with ntrial >= 0 trials of success probability p in [0, 1]. The method
// BTPE yields exactly Binomial(ntrial, p) variates, by inversion rather than by the
// triangle-parallelogram-exponential rejection its name refers to: the smallest k with
// F(k) > u, u = raw / denominator, one raw output per value, walking from the mode
// floor((ntrial + 1) p) with the ratios P(k + 1) / P(k) = (ntrial - k) p / ((k + 1) (1 - p))
// (see discrete.h). ntrial = 0 or p = 0 give only 0, p = 1 only ntrial; the stream still
// advances by one raw output per value.
#include "core.h"
#include "discrete.h"

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int viRngBinomial(int method, VSLStreamStatePtr stream, int n, int *r, int ntrial, double p) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_BINOMIAL_BTPE, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (ntrial < 0 || !(p >= 0 && p <= 1)) return VSL_ERROR_BADARGS;
    if (ntrial == 0 || p == 0 || p == 1) {
        const int value = p == 1 ? ntrial : 0;
        generate_by_inversion(source, n, r, [value](uint64_t, uint64_t) { return value; });
        return VSL_STATUS_OK;
    }
    const double odds = p / (1 - p), nt = ntrial;
    const double mode = std::floor((nt + 1) * p);
    const auto inverse = inversion(
        0, ntrial, mode < nt ? static_cast<int>(mode) : ntrial,
        [=](int k) { return (nt - k) / (k + 1.0) * odds; }, [=](int k) { return k / ((nt - k + 1) * odds); });
    generate_by_inversion(source, n, r, inverse);
    return VSL_STATUS_OK;
}
