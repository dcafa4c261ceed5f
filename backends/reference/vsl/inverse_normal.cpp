// Inverse normal distribution function: P. J. Acklam's rational approximations (relative error
// below 1.2e-9) on a central interval and the two tails, then one Halley step on
// e = Phi(x) - p, which cubes the error. The step is taken in the lower half, where
// Phi(x) = erfc(-x / sqrt 2) / 2 has full relative accuracy; the upper half is its mirror image
// (1 - p is exact there).
#include "inverse_normal.h"

#include <cmath>
#include <limits>

namespace zrv_ref::vsl {
namespace {

constexpr double kCentral[6] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr double kCentralDenominator[5] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                           6.680131188771972e+01, -1.328068155288572e+01};
constexpr double kTail[6] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                             -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr double kTailDenominator[4] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                        3.754408661907416e+00};
constexpr double kTailStart = 0.02425;

// c[0] x^(N-1) + ... + c[N-1].
template <int N>
double horner(const double (&c)[N], double x) {
    double sum = c[0];
    for (int i = 1; i < N; ++i) sum = sum * x + c[i];
    return sum;
}

// The guess for 0 < p <= 1/2 (the denominators' constant terms are 1).
double first_guess(double p) {
    if (p < kTailStart) {
        const double q = std::sqrt(-2 * std::log(p));
        return horner(kTail, q) / (horner(kTailDenominator, q) * q + 1);
    }
    const double q = p - 0.5, r = q * q;
    return horner(kCentral, r) * q / (horner(kCentralDenominator, r) * r + 1);
}

}  // namespace

double inverse_normal(double p) {
    if (!(p > 0)) return p == 0 ? -std::numeric_limits<double>::infinity() : std::nan("");
    if (!(p < 1)) return p == 1 ? std::numeric_limits<double>::infinity() : std::nan("");
    if (p > 0.5) return -inverse_normal(1 - p);
    const double x = first_guess(p);
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

}  // namespace zrv_ref::vsl
