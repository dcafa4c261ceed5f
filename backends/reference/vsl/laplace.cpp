// Laplace (double exponential) distribution with mean a and scale beta > 0, density
// exp(-|x - a| / beta) / (2 beta): ICDF gives a + beta ln(2p) for p < 1/2 and a - beta ln(2q)
// otherwise, p = (raw + 1/2) / denominator the midpoint of the raw output's cell and q = 1 - p
// formed from the integers (both in (0, 1): results are finite, each tail from its own small
// probability). Computed in double, rounded once to the result's precision.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

template <typename T>
int laplace(int method, VSLStreamStatePtr stream, int n, T *r, T a, T beta) {
    return location_scale(stream, method == VSL_RNG_METHOD_LAPLACE_ICDF, n, r, a, beta,
                          [](uint64_t raw, uint64_t whole, double d) {
                              const double p = midpoint(raw, d);
                              return p < 0.5 ? std::log(2 * p) : -std::log(2 * upper_midpoint(raw, whole));
                          });
}

}  // namespace

ZRV_REF_EXPORT int vsRngLaplace(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta) {
    return laplace(method, stream, n, r, a, beta);
}

ZRV_REF_EXPORT int vdRngLaplace(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta) {
    return laplace(method, stream, n, r, a, beta);
}
