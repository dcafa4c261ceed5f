// Geometric distribution, P(X = k) = p (1 - p)^k for k >= 0, p in (0, 1): the inverse of its
// distribution function F(k) = 1 - (1 - p)^(k + 1) at u = raw / denominator (ICDF, one raw
// output per value), floor(ln(1 - u) / ln(1 - p)): ln(1 - u) through log1p below u = 1/2 and the
// integer complement above, ln(1 - p) through log1p. A value above 2^31 - 1 (possible only for
// tiny p) becomes 2^31 - 1.
#include "core.h"
#include "discrete.h"

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int viRngGeometric(int method, VSLStreamStatePtr stream, int n, int *r, double p) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_GEOMETRIC_ICDF, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!(p > 0 && p < 1)) return VSL_ERROR_BADARGS;
    const double rate = -std::log1p(-p);  // > 0
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, int *out, int count) {
            for (int i = 0; i < count; ++i) {
                const double k = std::floor(stored(exponential_value<double>(raw[i], whole) / rate));
                out[i] = k < double(INT_MAX) ? static_cast<int>(k) : INT_MAX;
            }
        });
    return VSL_STATUS_OK;
}
