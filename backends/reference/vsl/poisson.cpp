// Poisson distribution with mean lambda, 0 < lambda <= 2^30 (larger means are refused: their
// values would leave the int range), one raw output per value.
//   PTPE      yields exactly Poisson(lambda) variates, by inversion rather than by the
//             rejection method its name refers to: the smallest k with F(k) > u,
//             u = raw / denominator, walking from the mode floor(lambda) with the ratios
//             P(k + 1) / P(k) = lambda / (k + 1) (see discrete.h).
//   POISNORM  the normal approximation with rounding for lambda >= 1:
//             max(0, floor(lambda + sqrt(lambda) z + 1/2)), z the inverse normal function of the
//             midpoint (raw + 1/2) / denominator; below lambda = 1, where that approximation
//             says little, the exact inversion of PTPE.
// viRngPoissonV takes one mean per value, lambda[i] for r[i] (method POISNORM, as above); every
// mean is checked before anything is written.
#include "core.h"
#include "discrete.h"
#include "inverse_normal.h"

using namespace zrv_ref::vsl;

namespace {

bool valid_mean(double lambda) { return lambda > 0 && lambda <= kLargestMean; }

// The normal approximation of a raw output, lambda >= 1.
int rounded_normal(double lambda, uint64_t raw, double denominator) {
    const double x = std::floor(lambda + std::sqrt(lambda) * inverse_normal(midpoint(raw, denominator)) + 0.5);
    return x > 0 ? static_cast<int>(x) : 0;
}

}  // namespace

ZRV_REF_EXPORT int viRngPoisson(int method, VSLStreamStatePtr stream, int n, int *r, double lambda) {
    const bool normal = method == VSL_RNG_METHOD_POISSON_POISNORM;
    Source source;
    const int status = check_call(stream, normal || method == VSL_RNG_METHOD_POISSON_PTPE, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!valid_mean(lambda)) return VSL_ERROR_BADARGS;
    if (normal && lambda >= 1) {
        const double d = source.denominator;
        generate_by_inversion(source, n, r, [&](uint64_t raw, uint64_t) { return rounded_normal(lambda, raw, d); });
    } else {
        generate_by_inversion(source, n, r, poisson_inversion(lambda));
    }
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int viRngPoissonV(int method, VSLStreamStatePtr stream, int n, int *r, const double *lambda) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_POISSONV_POISNORM, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (n > 0 && lambda == nullptr) return VSL_ERROR_NULL_PTR;
    for (int i = 0; i < n; ++i)
        if (!valid_mean(lambda[i])) return VSL_ERROR_BADARGS;
    const double d = source.denominator;
    const uint64_t whole = source.generator->denominator;
    int done = 0;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, int *out, int count) {
            for (int i = 0; i < count; ++i) {
                const double mean = lambda[done + i];
                out[i] = mean >= 1 ? rounded_normal(mean, raw[i], d) : poisson_inversion(mean)(raw[i], whole);
            }
            done += count;
        });
    return VSL_STATUS_OK;
}
