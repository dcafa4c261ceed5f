// Gamma distribution with shape alpha > 0, displacement a and scale beta > 0, density
// (x - a)^(alpha - 1) exp(-(x - a) / beta) / (Gamma(alpha) beta^alpha) for x > a: a + beta g, g a
// standard gamma variate of shape alpha computed in double by GNORM:
//   alpha > 1  Marsaglia and Tsang's method (2000): d = alpha - 1/3, c = 1 / sqrt(9d); a normal z
//              (the inverse normal function of a raw output's midpoint, one raw output) and, when
//              v = (1 + cz)^3 > 0, a uniform u (one raw output); g = dv is accepted when
//              u < 1 - 0.0331 z^4 or ln u < z^2 / 2 + d (1 - v + ln v), else both are drawn again.
//   alpha = 1  the exponential -ln(1 - u), one raw output.
//   alpha < 1  their reduction: g = g' u^(1 / alpha), g' of shape alpha + 1 as above, then one
//              more raw output for u, computed as exp(ln g' + ln u / alpha) (it underflows to 0
//              only where the value is below the smallest double).
// The stream advances by exactly the raw outputs used. GNORM_ACCURATE forms a + beta g in the
// next wider type (the x87 extended type for doubles) and keeps results finite; both methods give
// results >= a.
#include "core.h"
#include "draws.h"

namespace {
using namespace zrv_ref::vsl;

constexpr int kAccuracyFlag = VSL_RNG_METHOD_ACCURACY_FLAG;

// ln(1 + w) - w, without the cancellation of the difference for small |w|.
double log1p_minus_identity(double w) {
    if (std::fabs(w) > 0.01) return std::log1p(w) - w;
    double sum = 0, power = w;
    for (int k = 2; k <= 10; ++k) {
        power *= -w;
        sum += power / k;  // power = (-1)^(k+1) w^k
    }
    return sum;
}

// Marsaglia and Tsang's standard gamma variate, shape >= 1.
class MarsagliaTsang {
public:
    explicit MarsagliaTsang(double shape) : d_(shape - 1.0 / 3), c_(1 / std::sqrt(9 * d_)) {}

    double operator()(Draws &draws) const {
        for (;;) {
            const double z = draws.normal(), w = c_ * z;
            if (!(w > -1)) continue;
            const double v = (1 + w) * (1 + w) * (1 + w), z2 = z * z;
            const double u = draws.open().p;
            if (u < 1 - 0.0331 * z2 * z2) return d_ * v;
            // 1 - v + ln v = 3 (ln(1 + w) - w) - 3 w^2 - w^3: exact for the tiny w of large shapes.
            if (std::log(u) < z2 / 2 + d_ * (3 * log1p_minus_identity(w) - 3 * w * w - w * w * w)) return d_ * v;
        }
    }

private:
    double d_, c_;
};

// A standard gamma variate of a given shape.
class StandardGamma {
public:
    explicit StandardGamma(double shape) : shape_(shape), boosted_(shape < 1 ? shape + 1 : shape) {}

    double operator()(Draws &draws) const {
        if (shape_ == 1) return draws.exponential();
        const double g = boosted_(draws);
        if (shape_ > 1) return g;
        return std::exp(std::log(g) + std::log(draws.open().p) / shape_);
    }

private:
    double shape_;
    MarsagliaTsang boosted_;
};

template <typename T>
int gamma(int method, VSLStreamStatePtr stream, int n, T *r, T alpha, T a, T beta) {
    const bool accurate = (method & kAccuracyFlag) != 0;
    Source source;
    const int status = check_call(stream, (method & ~kAccuracyFlag) == VSL_RNG_METHOD_GAMMA_GNORM, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(alpha) || !finite(a) || !finite(beta) || !(alpha > 0) || !(beta > 0)) return VSL_ERROR_BADARGS;
    Draws draws(source);
    const StandardGamma variate(alpha);
    const Scaled<T> scaled{a, beta, accurate};
    for (int i = 0; i < n; ++i) r[i] = scaled(variate(draws));
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngGamma(int method, VSLStreamStatePtr stream, int n, float *r, float alpha, float a, float beta) {
    return gamma(method, stream, n, r, alpha, a, beta);
}

ZRV_REF_EXPORT int vdRngGamma(int method, VSLStreamStatePtr stream, int n, double *r, double alpha, double a,
                              double beta) {
    return gamma(method, stream, n, r, alpha, a, beta);
}
