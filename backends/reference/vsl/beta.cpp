// Beta distribution with shapes p, q > 0, displacement a and scale beta > 0, density
// ((x - a) / beta)^(p - 1) (1 - (x - a) / beta)^(q - 1) / (B(p, q) beta) for a < x < a + beta:
// a + beta x, x a standard beta variate in [0, 1] computed in double by CJA:
//   q = 1      inversion: x = u^(1 / p), one raw output (p = q = 1: x = u);
//   p = 1      inversion: x = 1 - (1 - u)^(1 / q), one raw output;
//   p, q < 1   Johnk's method: x = U^(1/p) / (U^(1/p) + V^(1/q)), accepted when the sum is at
//              most 1, computed from logarithms so that tiny shapes neither underflow nor divide
//              0 by 0; two raw outputs per trial;
//   p, q > 1   Cheng's algorithm BB (1978), two raw outputs per trial;
//   otherwise  (one shape below 1, the other above) Cheng's algorithm BC, which holds for any
//              smaller shape up to 1, in place of Atkinson's switching method.
// Uniforms are midpoints of the raw outputs' cells with their complements formed from the integers
// (never 0 or 1). The stream advances by exactly the raw outputs used. CJA computes a + beta x in
// double and rounds once; CJA_ACCURATE computes it in the next wider type and keeps every result
// inside [a, a + beta]: above, the largest value of the type not beyond a + beta.
#include <algorithm>

#include "core.h"
#include "draws.h"

namespace {
using namespace zrv_ref::vsl;

constexpr int kAccuracyFlag = VSL_RNG_METHOD_ACCURACY_FLAG;

// W / (b + W) or b / (b + W) of Cheng's algorithms, W = a e^v possibly infinite.
double cheng_value(bool w_side, double w, double b) {
    if (w_side) return std::isinf(w) ? 1.0 : w / (b + w);
    return b / (b + w);
}

class StandardBeta {
public:
    StandardBeta(double p, double q) : p_(p), q_(q) {
        if (p > 1 && q > 1) {
            // BB: a the smaller shape, b the larger.
            a_ = std::min(p, q);
            b_ = std::max(p, q);
            alpha_ = a_ + b_;
            beta_ = std::sqrt((alpha_ - 2) / (2 * a_ * b_ - alpha_));
            gamma_ = a_ + 1 / beta_;
        } else {
            // BC: a the larger shape, b the smaller.
            a_ = std::max(p, q);
            b_ = std::min(p, q);
            alpha_ = a_ + b_;
            beta_ = 1 / b_;
            const double delta = 1 + a_ - b_;
            k1_ = delta * (0.0138889 + 0.0416667 * b_) / (a_ * beta_ - 0.777778);
            k2_ = 0.25 + (0.5 + 0.25 / delta) * b_;
        }
        w_side_ = a_ == p;
    }

    double operator()(Draws &draws) const {
        if (q_ == 1) return std::exp(std::log(draws.open().p) / p_);
        if (p_ == 1) return -std::expm1(std::log(draws.open().q) / q_);
        if (p_ < 1 && q_ < 1) return johnk(draws);
        if (p_ > 1 && q_ > 1) return cheng_bb(draws);
        return cheng_bc(draws);
    }

private:
    double johnk(Draws &draws) const {
        for (;;) {
            const double x = std::log(draws.open().p) / p_, y = std::log(draws.open().p) / q_;
            const double high = std::max(x, y), low = std::min(x, y);
            const double log_sum = high + std::log1p(std::exp(low - high));  // ln(e^x + e^y)
            if (log_sum <= 0) return std::exp(x - log_sum);
        }
    }

    double cheng_bb(Draws &draws) const {
        const double kLog4 = std::log(4.0), kOnePlusLog5 = 1 + std::log(5.0);
        for (;;) {
            const OpenUniform u1 = draws.open();
            const double u2 = draws.open().p;
            const double v = beta_ * (std::log(u1.p) - std::log(u1.q)), w = a_ * std::exp(v);
            const double z = u1.p * u1.p * u2, r = gamma_ * v - kLog4, s = a_ + r - w;
            if (s + kOnePlusLog5 >= 5 * z) return cheng_value(w_side_, w, b_);
            const double t = std::log(z);
            if (s > t) return cheng_value(w_side_, w, b_);
            if (r + alpha_ * std::log(alpha_ / (b_ + w)) >= t) return cheng_value(w_side_, w, b_);
        }
    }

    double cheng_bc(Draws &draws) const {
        const double kLog4 = std::log(4.0);
        for (;;) {
            const OpenUniform u1 = draws.open();
            const double u2 = draws.open().p;
            double z;
            if (u1.p < 0.5) {
                const double y = u1.p * u2;
                z = u1.p * y;
                if (0.25 * u2 + z - y >= k1_) continue;
            } else {
                z = u1.p * u1.p * u2;
                if (z <= 0.25) return cheng_value(w_side_, a_ * std::exp(v_of(u1)), b_);
                if (z >= k2_) continue;
            }
            const double v = v_of(u1);
            // alpha (ln(alpha / (b + W)) + v) with W = a e^v, finite also where W overflows.
            if (alpha_ * std::log(alpha_ / (a_ + b_ * std::exp(-v))) - kLog4 >= std::log(z))
                return cheng_value(w_side_, a_ * std::exp(v), b_);
        }
    }

    double v_of(const OpenUniform &u) const { return beta_ * (std::log(u.p) - std::log(u.q)); }

    double p_, q_;
    double a_, b_, alpha_, beta_, gamma_ = 0, k1_ = 0, k2_ = 0;
    bool w_side_;  // whether the result is W / (b + W) (a is the shape p) or b / (b + W)
};

// The largest T not above a + beta.
template <typename T>
T upper_bound(T a, T beta) {
    using C = typename Wider<T>::type;
    const C top = C(a) + C(beta);
    const T high = capped<T>(top);
    return C(high) > top ? std::nextafter(high, a) : high;
}

template <typename T>
int beta_distribution(int method, VSLStreamStatePtr stream, int n, T *r, T p, T q, T a, T beta) {
    const bool accurate = (method & kAccuracyFlag) != 0;
    Source source;
    const int status = check_call(stream, (method & ~kAccuracyFlag) == VSL_RNG_METHOD_BETA_CJA, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(p) || !finite(q) || !finite(a) || !finite(beta) || !(p > 0) || !(q > 0) || !(beta > 0))
        return VSL_ERROR_BADARGS;
    Draws draws(source);
    const StandardBeta variate(p, q);
    const Scaled<T> scaled{a, beta, accurate};
    if (accurate) {
        const T high = upper_bound(a, beta);
        for (int i = 0; i < n; ++i) r[i] = std::min(scaled(variate(draws)), high);
    } else {
        for (int i = 0; i < n; ++i) r[i] = scaled(variate(draws));
    }
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngBeta(int method, VSLStreamStatePtr stream, int n, float *r, float p, float q, float a,
                             float beta) {
    return beta_distribution(method, stream, n, r, p, q, a, beta);
}

ZRV_REF_EXPORT int vdRngBeta(int method, VSLStreamStatePtr stream, int n, double *r, double p, double q, double a,
                             double beta) {
    return beta_distribution(method, stream, n, r, p, q, a, beta);
}
