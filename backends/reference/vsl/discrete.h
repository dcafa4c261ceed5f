// What the integer distributions share (hidden): inversion of a distribution function given by
// the ratios of neighbouring probabilities.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

#include "generation.h"

namespace zrv_ref::vsl {

// A distribution on the integers lo .. hi with its largest probability at `mode`, described by
// weights w(k) proportional to the probabilities, w(mode) = 1, and the ratios up(k) =
// w(k + 1) / w(k) (lo <= k < hi) and down(k) = w(k - 1) / w(k) (lo < k <= hi). The constructor sums
// the weights outward from the mode, below it and above it, until the terms are negligible
// (below 2^-64 of the sum); the sums normalise the weights, so that no probability is ever
// computed from factorials or their logarithms.
//
// The value of a uniform u = raw / denominator is the smallest k with F(k) > u, F the
// distribution function: below F(mode) the walk goes down from the mode subtracting weights
// from the lower sum, above it up from the mode subtracting weights from the upper sum, which
// compares the upper tail P(X > k) with the complement 1 - u formed from the integers. Both
// tails therefore keep their relative accuracy; a walk takes a number of steps of the order of
// |value - mode|, the standard deviation on average.
template <typename Up, typename Down>
class Inversion {
public:
    Inversion(int lo, int hi, int mode, Up up, Down down) : lo_(lo), hi_(hi), mode_(mode), up_(up), down_(down) {
        constexpr double kNegligible = 0x1p-64;
        double w = 1;
        below_ = 1;
        for (int k = mode; k > lo && w > 0; --k) {
            w *= down(k);
            below_ += w;
            if (w < below_ * kNegligible) break;
        }
        w = 1;
        above_ = 0;
        for (int k = mode; k < hi && w > 0; ++k) {
            w *= up(k);
            above_ += w;
            if (w < (below_ + above_) * kNegligible) break;
        }
        total_ = below_ + above_;
    }

    int operator()(uint64_t raw, uint64_t denominator) const {
        const double u = double(raw) / double(denominator);
        if (u * total_ < below_) {
            // The smallest k <= mode with F(k) > u; c = total F(k).
            const double target = u * total_;
            double c = below_, w = 1;
            int k = mode_;
            while (k > lo_) {
                const double previous = c - w;
                if (!(previous > target)) break;
                c = previous;
                w *= down_(k);
                --k;
            }
            return k;
        }
        // The smallest k > mode with P(X > k) < 1 - u; g = total P(X > k).
        const double target = double(denominator - raw) / double(denominator) * total_;
        double g = above_, w = 1;
        int k = mode_;
        while (g >= target && k < hi_) {
            w *= up_(k);
            ++k;
            g -= w;
            if (w == 0) break;
        }
        return k;
    }

private:
    int lo_, hi_, mode_;
    Up up_;
    Down down_;
    double below_, above_, total_;
};

template <typename Up, typename Down>
Inversion<Up, Down> inversion(int lo, int hi, int mode, Up up, Down down) {
    return Inversion<Up, Down>(lo, hi, mode, up, down);
}

// Fills r[0..n) with inverse(raw, denominator), one raw output per value.
template <typename Inverse>
void generate_by_inversion(const Source &source, int n, int *r, const Inverse &inverse) {
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, int *out, int count) {
            for (int i = 0; i < count; ++i) out[i] = inverse(raw[i], whole);
        });
}

// The largest mean (or mode) an unbounded integer distribution may have: values are ints, and
// the probability of one above INT_MAX stays negligible.
constexpr double kLargestMean = 0x1p30;

// Poisson(lambda) by inversion, 0 < lambda <= kLargestMean.
inline auto poisson_inversion(double lambda) {
    const double mode = std::floor(lambda);
    return inversion(
        0, INT_MAX, static_cast<int>(mode), [lambda](int k) { return lambda / (k + 1.0); },
        [lambda](int k) { return k / lambda; });
}

}  // namespace zrv_ref::vsl
