// Bernoulli distribution with success probability p in [0, 1], by the inverse of its distribution
// function at u = raw / denominator (ICDF, one raw output per value): 1 when u >= 1 - p, else 0,
// compared as (denominator - raw) / denominator <= p, the complement formed from the integers.
// p = 0 gives only 0, p = 1 only 1.
#include "core.h"
#include "discrete.h"

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int viRngBernoulli(int method, VSLStreamStatePtr stream, int n, int *r, double p) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_BERNOULLI_ICDF, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!(p >= 0 && p <= 1)) return VSL_ERROR_BADARGS;
    const uint64_t whole = source.generator->denominator;
    const double d = source.denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, int *out, int count) {
            for (int i = 0; i < count; ++i) out[i] = double(whole - raw[i]) / d <= p ? 1 : 0;
        });
    return VSL_STATUS_OK;
}
