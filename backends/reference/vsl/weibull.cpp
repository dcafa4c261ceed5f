// Weibull distribution with shape alpha > 0, displacement a and scale beta > 0, density
// (alpha / beta) ((x - a) / beta)^(alpha - 1) exp(-((x - a) / beta)^alpha) for x >= a:
// a + beta (-ln(1 - u))^(1 / alpha), u = raw / denominator. -ln(1 - u) is -log1p(-u) below 1/2
// and the logarithm of the complement (denominator - raw) / denominator above: finite, >= 0,
// accurate also for tiny u, and results are at least a. ICDF computes in double and rounds once
// to the result's precision; ICDF_ACCURATE computes in the next wider type (the x87 extended type
// for doubles) and keeps results finite: one that would round past the type's largest value
// becomes that value.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

template <typename T>
int weibull(int method, VSLStreamStatePtr stream, int n, T *r, T alpha, T a, T beta) {
    const bool accurate = method == VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE;
    Source source;
    const int status = check_call(stream, accurate || method == VSL_RNG_METHOD_WEIBULL_ICDF, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(alpha) || !finite(a) || !finite(beta) || !(alpha > 0) || !(beta > 0)) return VSL_ERROR_BADARGS;
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, T *out, int count) {
            if (accurate) {
                using C = typename Wider<T>::type;
                const C power = 1 / C(alpha);
                for (int i = 0; i < count; ++i)
                    out[i] = capped<T>(C(a) + C(beta) * std::pow(exponential_value<C>(raw[i], whole), power));
            } else {
                const double power = 1 / double(alpha);
                for (int i = 0; i < count; ++i)
                    out[i] = T(double(a) + double(beta) * std::pow(exponential_value<double>(raw[i], whole), power));
            }
        });
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngWeibull(int method, VSLStreamStatePtr stream, int n, float *r, float alpha, float a,
                                float beta) {
    return weibull(method, stream, n, r, alpha, a, beta);
}

ZRV_REF_EXPORT int vdRngWeibull(int method, VSLStreamStatePtr stream, int n, double *r, double alpha, double a,
                                double beta) {
    return weibull(method, stream, n, r, alpha, a, beta);
}
