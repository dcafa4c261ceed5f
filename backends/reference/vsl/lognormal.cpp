// Lognormal distribution: b + beta exp(a + sigma z), z standard normal, where a and sigma > 0 are
// the mean and standard deviation of the underlying normal distribution, b the displacement and
// beta > 0 the scale (parameters in the order a, sigma, b, beta); density
// exp(-(ln((x - b) / beta) - a)^2 / (2 sigma^2)) / (sigma (x - b) sqrt(2 pi)) for x > b.
//   BOXMULLER2  z from the paired Box-Muller transform, as the Gaussian BOXMULLER2: each pair of
//               raw words gives sqrt(-2 ln(1 - u1)) sin(2 pi u2) and then the cosine; an odd
//               count drops the last cosine (the stream still advances by the whole pair).
//   ICDF        z = inverse normal of (raw + 1/2) / denominator, one raw word per value.
// z is computed in double. The plain methods compute the rest in double and round once to the
// result's precision; the _ACCURATE ones in the next wider type (the x87 extended type for
// doubles), and keep results finite: one that would round past the type's largest value becomes
// that value. Results are at least b (exp underflowing to 0 gives b itself).
#include "core.h"
#include "generation.h"
#include "inverse_normal.h"

namespace {
using namespace zrv_ref::vsl;

constexpr double kTwoPi = 2 * M_PI;
constexpr int kAccuracyFlag = VSL_RNG_METHOD_ACCURACY_FLAG;

template <typename T>
int lognormal(int method, VSLStreamStatePtr stream, int n, T *r, T a, T sigma, T b, T beta) {
    const bool accurate = (method & kAccuracyFlag) != 0;
    const int base = method & ~kAccuracyFlag;
    const bool known = base == VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2 || base == VSL_RNG_METHOD_LOGNORMAL_ICDF;
    Source source;
    const int status = check_call(stream, known, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !finite(sigma) || !finite(b) || !finite(beta) || !(sigma > 0) || !(beta > 0))
        return VSL_ERROR_BADARGS;
    const double d = source.denominator;
    const uint64_t whole = source.generator->denominator;
    // The value of a standard normal z.
    auto value = [&](double z) -> T {
        if (accurate) {
            using C = typename Wider<T>::type;
            return capped<T>(C(b) + C(beta) * std::exp(C(a) + C(sigma) * C(z)));
        }
        return T(double(b) + double(beta) * std::exp(double(a) + double(sigma) * z));
    };
    if (base == VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2) {
        generate(
            source, n, r, [](int count) { return count + (count & 1); },
            [&](const uint64_t *raw, T *out, int count) {
                for (int i = 0; i < count; i += 2) {
                    const double rho = box_muller_radius(raw[i], whole), angle = kTwoPi * raw[i + 1] / d;
                    out[i] = value(rho * std::sin(angle));
                    if (i + 1 < count) out[i + 1] = value(rho * std::cos(angle));
                }
            });
    } else {
        generate(
            source, n, r, [](int count) { return count; },
            [&](const uint64_t *raw, T *out, int count) {
                for (int i = 0; i < count; ++i) out[i] = value(inverse_normal(midpoint(raw[i], d)));
            });
    }
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngLognormal(int method, VSLStreamStatePtr stream, int n, float *r, float a, float sigma, float b,
                                  float beta) {
    return lognormal(method, stream, n, r, a, sigma, b, beta);
}

ZRV_REF_EXPORT int vdRngLognormal(int method, VSLStreamStatePtr stream, int n, double *r, double a, double sigma,
                                  double b, double beta) {
    return lognormal(method, stream, n, r, a, sigma, b, beta);
}
