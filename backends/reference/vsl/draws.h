// Raw outputs drawn one at a time, for the rejection methods (gamma, beta), whose number of raw
// outputs per value varies: a call advances the stream by exactly the outputs it used (hidden).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "generation.h"
#include "inverse_normal.h"

namespace zrv_ref::vsl {

// One uniform value as the midpoint p = (raw + 1/2) / denominator of a raw output's cell and its
// complement q = 1 - p formed from the integers: both in (0, 1), so their logarithms are finite.
struct OpenUniform {
    double p, q;
};

class Draws {
public:
    explicit Draws(const Source &source) : source_(source) {}

    uint64_t raw() {
        uint64_t word;
        fill_raw(source_, &word, 1);
        return word;
    }
    OpenUniform open() {
        const uint64_t word = raw();
        return {midpoint(word, source_.denominator), upper_midpoint(word, source_.generator->denominator)};
    }
    // A standard exponential value -ln(1 - u), u = raw / denominator: finite, >= 0.
    double exponential() { return exponential_value<double>(raw(), source_.generator->denominator); }
    // A standard normal value: the inverse normal function of the midpoint (the Gaussian ICDF).
    double normal() { return inverse_normal(midpoint(raw(), source_.denominator)); }

private:
    const Source &source_;
};

// The results a + beta x of standard variates x >= 0 in T. The plain methods compute in double and
// round once; the accurate ones in the next wider type, giving the type's largest value for one
// that would round past it. Either way results are at least a (rounding is monotonic and a is a T).
template <typename T>
struct Scaled {
    T a, beta;
    bool accurate;

    T operator()(double x) const {
        if (accurate) {
            using C = typename Wider<T>::type;
            return capped<T>(C(a) + C(beta) * C(x));
        }
        return T(double(a) + double(beta) * x);
    }
};

}  // namespace zrv_ref::vsl
