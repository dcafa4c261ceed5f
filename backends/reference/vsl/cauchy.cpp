// Cauchy distribution with displacement a and scale b > 0, density 1 / (pi b (1 + ((x - a) / b)^2)):
// ICDF gives a + b tan(pi (p - 1/2)), p = (raw + 1/2) / denominator the midpoint of the raw
// output's cell (never 0 or 1: results are finite). The tangent is computed in double where it
// is accurate: tan(pi (p - 1/2)) for p in [1/4, 3/4] (p - 1/2 exact), -1 / tan(pi p) below and
// 1 / tan(pi q) above, q = 1 - p formed from the integers, so that both tails keep their
// relative accuracy; the result is rounded once to the result's precision.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

// tan(pi (p - 1/2)) for the cell of a raw output.
double standard_cauchy(uint64_t raw, uint64_t whole, double d) {
    const double p = midpoint(raw, d);
    if (p < 0.25) return -1 / std::tan(M_PI * p);
    if (p > 0.75) return 1 / std::tan(M_PI * upper_midpoint(raw, whole));
    return std::tan(M_PI * (p - 0.5));
}

template <typename T>
int cauchy(int method, VSLStreamStatePtr stream, int n, T *r, T a, T b) {
    return location_scale(stream, method == VSL_RNG_METHOD_CAUCHY_ICDF, n, r, a, b, standard_cauchy);
}

}  // namespace

ZRV_REF_EXPORT int vsRngCauchy(int method, VSLStreamStatePtr stream, int n, float *r, float a, float b) {
    return cauchy(method, stream, n, r, a, b);
}

ZRV_REF_EXPORT int vdRngCauchy(int method, VSLStreamStatePtr stream, int n, double *r, double a, double b) {
    return cauchy(method, stream, n, r, a, b);
}
