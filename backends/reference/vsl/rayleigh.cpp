// Rayleigh distribution with displacement a and scale beta > 0, density
// 2 (x - a) / beta^2 exp(-((x - a) / beta)^2) for x >= a (the Weibull distribution of shape 2):
// a + beta sqrt(-ln(1 - u)), u = raw / denominator. -ln(1 - u) is -log1p(-u) below 1/2 and the
// logarithm of the complement (denominator - raw) / denominator above: finite, >= 0, accurate
// also for tiny u, and results are at least a. ICDF computes in double and rounds once to the
// result's precision; ICDF_ACCURATE computes in the next wider type (the x87 extended type for
// doubles) and keeps results finite: one that would round past the type's largest value becomes
// that value.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

template <typename T>
int rayleigh(int method, VSLStreamStatePtr stream, int n, T *r, T a, T beta) {
    const bool accurate = method == VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE;
    Source source;
    const int status = check_call(stream, accurate || method == VSL_RNG_METHOD_RAYLEIGH_ICDF, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !finite(beta) || !(beta > 0)) return VSL_ERROR_BADARGS;
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, T *out, int count) {
            if (accurate) {
                using C = typename Wider<T>::type;
                for (int i = 0; i < count; ++i)
                    out[i] = capped<T>(C(a) + C(beta) * std::sqrt(exponential_value<C>(raw[i], whole)));
            } else {
                for (int i = 0; i < count; ++i)
                    out[i] = T(double(a) + double(beta) * std::sqrt(exponential_value<double>(raw[i], whole)));
            }
        });
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngRayleigh(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta) {
    return rayleigh(method, stream, n, r, a, beta);
}

ZRV_REF_EXPORT int vdRngRayleigh(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta) {
    return rayleigh(method, stream, n, r, a, beta);
}
