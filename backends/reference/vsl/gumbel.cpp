// Gumbel (extreme value) distribution in its minimum form, with displacement a and scale
// beta > 0: density exp((x - a) / beta) exp(-exp((x - a) / beta)) / beta, distribution function
// 1 - exp(-exp((x - a) / beta)). ICDF gives a + beta ln(-ln(q)), q = 1 - p, p = (raw + 1/2) /
// denominator the midpoint of the raw output's cell (q, formed from the integers, is uniform on
// (0, 1) like p: this is the form a + beta ln(-ln u)). -ln(q) is -log1p(-p) for p < 1/2 and
// -ln(q) above, accurate in both tails; results are finite. Computed in double, rounded once to
// the result's precision.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

template <typename T>
int gumbel(int method, VSLStreamStatePtr stream, int n, T *r, T a, T beta) {
    return location_scale(stream, method == VSL_RNG_METHOD_GUMBEL_ICDF, n, r, a, beta,
                          [](uint64_t raw, uint64_t whole, double d) {
                              const double p = midpoint(raw, d);
                              const double e = p < 0.5 ? -std::log1p(-p) : -std::log(upper_midpoint(raw, whole));
                              return std::log(e);
                          });
}

}  // namespace

ZRV_REF_EXPORT int vsRngGumbel(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta) {
    return gumbel(method, stream, n, r, a, beta);
}

ZRV_REF_EXPORT int vdRngGumbel(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta) {
    return gumbel(method, stream, n, r, a, beta);
}
