// Exponential distribution with displacement a and scale beta: a - beta ln(1 - u), where
// 1 - u = (denominator - raw) / denominator lies in (0, 1] (its numerator an exact integer), so
// the logarithm is finite and the result is at least a. ICDF computes in the result's precision; ICDF_ACCURATE in the
// next wider one (the x87 extended type for doubles) and keeps results finite: one that would round past the type's
// largest value becomes that value.
#include <limits>

#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

template <typename T>
int exponential(int method, VSLStreamStatePtr stream, int n, T *r, T a, T beta) {
    const bool accurate = method == VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE;
    Source source;
    const int status = check_call(stream, accurate || method == VSL_RNG_METHOD_EXPONENTIAL_ICDF, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !finite(beta) || !(beta > 0)) return VSL_ERROR_BADARGS;
    const double d = source.denominator;
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, T *out, int count) {
            if (accurate) {
                using C = typename Wider<T>::type;
                for (int i = 0; i < count; ++i) {
                    const T t = stored(static_cast<T>(C(a) - C(beta) * std::log(C(whole - raw[i]) / C(d))));
                    out[i] = t > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : t;
                }
            } else {
                for (int i = 0; i < count; ++i) out[i] = a - beta * std::log(T(double(whole - raw[i]) / d));
            }
        });
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngExponential(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta) {
    return exponential(method, stream, n, r, a, beta);
}

ZRV_REF_EXPORT int vdRngExponential(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta) {
    return exponential(method, stream, n, r, a, beta);
}
