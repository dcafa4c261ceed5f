// Normal distribution N(mean, sigma^2): mean + sigma * z, z computed in double from uniform
// values u = raw / denominator of the stream's generator.
//   BOXMULLER    z = sqrt(-2 ln(1 - u1)) sin(2 pi u2): one value from each pair of raw words.
//   BOXMULLER2   the same pair also gives sqrt(-2 ln(1 - u1)) cos(2 pi u2), the next value; an odd
//                count drops the last cosine (the stream still advances by the whole pair).
//   ICDF         z = inverse normal of (raw + 1/2) / denominator, the midpoint of the raw
//                output's cell, never 0 or 1: one raw word per value.
// 1 - u1 = (denominator - raw) / denominator lies in (0, 1], its numerator an exact integer: the
// logarithm is finite. For 59-bit raw outputs the ICDF midpoint can round to 1 in double; it is
// then the largest double below 1.
#include "core.h"
#include "generation.h"
#include "inverse_normal.h"

namespace {
using namespace zrv_ref::vsl;

constexpr double kTwoPi = 2 * M_PI;

template <typename T>
int gaussian(int method, VSLStreamStatePtr stream, int n, T *r, T mean, T sigma) {
    const bool known = method == VSL_RNG_METHOD_GAUSSIAN_BOXMULLER || method == VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2 ||
                       method == VSL_RNG_METHOD_GAUSSIAN_ICDF;
    Source source;
    const int status = check_call(stream, known, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(mean) || !finite(sigma) || !(sigma > 0)) return VSL_ERROR_BADARGS;
    const double d = source.denominator, m = mean, s = sigma;
    const uint64_t whole = source.generator->denominator;
    auto radius = [whole](uint64_t raw) { return box_muller_radius(raw, whole); };
    auto pairs = [](int count) { return count + (count & 1); };
    switch (method) {
    case VSL_RNG_METHOD_GAUSSIAN_BOXMULLER:
        generate(
            source, n, r, [](int count) { return 2 * count; },
            [&](const uint64_t *raw, T *out, int count) {
                for (int i = 0; i < count; ++i)
                    out[i] = T(m + s * radius(raw[2 * i]) * std::sin(kTwoPi * raw[2 * i + 1] / d));
            });
        break;
    case VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2:
        generate(source, n, r, pairs, [&](const uint64_t *raw, T *out, int count) {
            for (int i = 0; i < count; i += 2) {
                const double rho = radius(raw[i]), angle = kTwoPi * raw[i + 1] / d;
                out[i] = T(m + s * rho * std::sin(angle));
                if (i + 1 < count) out[i + 1] = T(m + s * rho * std::cos(angle));
            }
        });
        break;
    default:
        generate(
            source, n, r, [](int count) { return count; },
            [&](const uint64_t *raw, T *out, int count) {
                for (int i = 0; i < count; ++i) out[i] = T(m + s * inverse_normal(midpoint(raw[i], d)));
            });
    }
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngGaussian(int method, VSLStreamStatePtr stream, int n, float *r, float mean, float sigma) {
    return gaussian(method, stream, n, r, mean, sigma);
}

ZRV_REF_EXPORT int vdRngGaussian(int method, VSLStreamStatePtr stream, int n, double *r, double mean, double sigma) {
    return gaussian(method, stream, n, r, mean, sigma);
}
