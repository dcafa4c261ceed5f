// Inverse error functions, the normal distribution and its inverse, the exponential integral E1,
// and trigonometry in turns and degrees, all in long double so that float and double results
// round once.
#include "vml_special.h"

#include <cmath>
#include <limits>

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoOverSqrtPi = 1.128379167095512573896158903121545172L;
constexpr long double kSqrt2 = 1.414213562373095048801688724209698079L;
constexpr long double kEulerGamma = 0.577215664901532860606512090082402431L;
constexpr long double kTolerance = 4 * std::numeric_limits<long double>::epsilon();
constexpr int kMaxIterations = 60;
const long double kInfinity = std::numeric_limits<long double>::infinity();
const long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// erf(t) = x for 0 <= x <= 1/2: Halley's iteration from the series' first two terms. erf is
// accurate to its last bits there, so the root is too.
long double erf_inverse_small(long double x) {
    long double t = x / kTwoOverSqrtPi * (1 + kPi / 12 * x * x);
    for (int i = 0; i < kMaxIterations; ++i) {
        const long double step = (erfl(t) - x) / (kTwoOverSqrtPi * expl(-t * t));
        t -= step / (1 + t * step);
        if (fabsl(step) <= kTolerance * t) break;
    }
    return t;
}

// erfc(t) = y for 0 < y <= 1/2, by Newton's iteration on log erfc(t) = log y: nearly linear in
// t^2, so it converges from the asymptotic estimate down to the smallest subnormal y.
long double erfc_inverse_small(long double y) {
    const long double u = -logl(y);
    long double t = sqrtl(fmaxl(u - logl(sqrtl(kPi * u)), 0.0625L));
    const long double log_y = logl(y);
    for (int i = 0; i < kMaxIterations; ++i) {
        const long double e = erfcl(t);
        const long double slope = -kTwoOverSqrtPi * expl(-t * t) / e;
        const long double step = (logl(e) - log_y) / slope;
        t -= step;
        if (fabsl(step) <= kTolerance * t) break;
    }
    return t;
}

// x = quadrant * period / 4 + rest, for x >= 0, with the rest (|rest| <= period / 8) exact and
// converted to radians.
struct Reduced {
    int quadrant;
    long double radians;
};
Reduced reduce(long double x, long double period, long double radians_per_unit) {
    const long double quarter = period / 4;
    const long double r = fmodl(x, period);
    const long double q = nearbyintl(r / quarter);
    return {static_cast<int>(q) & 3, (r - q * quarter) * radians_per_unit};
}

long double sin_periodic(long double x, long double period, long double radians_per_unit) {
    const Reduced a = reduce(fabsl(x), period, radians_per_unit);
    long double s;
    switch (a.quadrant) {
    case 0: s = sinl(a.radians); break;
    case 1: s = cosl(a.radians); break;
    case 2: s = -sinl(a.radians); break;
    default: s = -cosl(a.radians); break;
    }
    if (s == 0) s = 0;  // sin of a whole half turn is +0 for x > 0
    return std::signbit(x) ? -s : s;
}

long double cos_periodic(long double x, long double period, long double radians_per_unit) {
    const Reduced a = reduce(fabsl(x), period, radians_per_unit);
    long double c;
    switch (a.quadrant) {
    case 0: c = cosl(a.radians); break;
    case 1: c = -sinl(a.radians); break;
    case 2: c = -cosl(a.radians); break;
    default: c = sinl(a.radians); break;
    }
    return c == 0 ? 0 : c;  // +0 at odd quarter turns
}

long double tan_periodic(long double x, long double period, long double radians_per_unit) {
    const Reduced a = reduce(fabsl(x), period, radians_per_unit);
    long double t;
    if (a.quadrant % 2 == 0) {
        t = tanl(a.radians);
        // Like tan near its zeros: +0 at even half turns, -0 at odd ones (for x > 0).
        if (t == 0) t = a.quadrant == 2 ? -0.0L : 0.0L;
    } else if (a.radians == 0) {
        t = a.quadrant == 1 ? kInfinity : -kInfinity;  // a pole, approached from below
    } else {
        t = -1 / tanl(a.radians);
    }
    return std::signbit(x) ? -t : t;
}
}  // namespace

namespace zrv_vml {

long double erf_inverse(long double x) {
    const long double a = fabsl(x);
    long double t;
    if (std::isnan(x) || a > 1) return kNaN;
    if (a == 1)
        t = kInfinity;
    else if (a <= 0.5L)
        t = erf_inverse_small(a);
    else
        t = erfc_inverse_small(1 - a);  // exact: a has at most 53 significant bits
    return std::signbit(x) ? -t : t;
}

long double erfc_inverse(long double y) {
    if (std::isnan(y) || y < 0 || y > 2) return kNaN;
    if (y == 0) return kInfinity;
    if (y == 2) return -kInfinity;
    if (y <= 0.5L) return erfc_inverse_small(y);
    if (y < 1.5L) return erf_inverse(1 - y);
    return -erfc_inverse_small(2 - y);
}

long double cdfnorm(long double x) { return erfcl(-x / kSqrt2) / 2; }

long double cdfnorm_inverse(long double p) {
    const long double x = -kSqrt2 * erfc_inverse(2 * p);
    return x == 0 ? 0 : x;  // +0 at the median
}

// E1(x) = integral from x to infinity of exp(-t)/t dt, for x >= 0: its power series below 1, its
// continued fraction (evaluated by Lentz's method) above.
long double exponential_integral_e1(long double x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return kInfinity;
    if (std::isinf(x)) return 0;
    if (x <= 1) {
        long double term = x, sum = x;
        for (int k = 2; k < 100; ++k) {
            term *= -x / k;
            sum += term / k;
            if (fabsl(term) < kTolerance * fabsl(sum)) break;
        }
        return -kEulerGamma - logl(x) + sum;
    }
    const long double tiny = 1e-4000L;
    long double b = x + 1, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        const long double a = -static_cast<long double>(i) * i;
        b += 2;
        d = 1 / (a * d + b);
        c = b + a / c;
        const long double delta = c * d;
        h *= delta;
        if (fabsl(delta - 1) < kTolerance) break;
    }
    return h * expl(-x);
}

long double sin_pi(long double x) { return sin_periodic(x, 2, kPi); }
long double cos_pi(long double x) { return cos_periodic(x, 2, kPi); }
long double tan_pi(long double x) { return tan_periodic(x, 2, kPi); }
long double sin_degrees(long double x) { return sin_periodic(x, 360, kPi / 180); }
long double cos_degrees(long double x) { return cos_periodic(x, 360, kPi / 180); }
long double tan_degrees(long double x) { return tan_periodic(x, 360, kPi / 180); }

}  // namespace zrv_vml
