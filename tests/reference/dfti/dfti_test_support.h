// What the DFTI tests share: the reference results (a naive DFT accumulated in long double, and
// FFTW3 itself, opened by absolute path so that libzrv.so's entries are not in the way), array
// layouts as the tests compute them, and element access for both precisions.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "zrv_dfti.h"

namespace dfti_test {

using Spectrum = std::vector<std::complex<long double>>;

// Positions of an array's elements: offset, one stride per dimension and the distance between
// the transforms of a batch, in elements; n holds the array's own counts per dimension.
struct Layout {
    std::vector<long> n;
    long offset;
    std::vector<long> strides;
    long distance;
    long howmany;

    long position(long transform, long flat) const {
        long p = offset + transform * distance;
        for (size_t k = n.size(); k-- > 0;) {
            p += (flat % n[k]) * strides[k];
            flat /= n[k];
        }
        return p;
    }
    long count() const {
        long c = 1;
        for (long v : n) c *= v;
        return c;
    }
    // One past the highest position reached (strides and distances are not negative here).
    long span() const { return position(howmany - 1, count() - 1) + 1; }
};

// The row-major layout of an array of the given counts, rows padded to `row` elements.
inline Layout dense(std::vector<long> n, long row, long howmany, long distance) {
    Layout l{n, 0, std::vector<long>(n.size()), distance, howmany};
    long s = 1;
    for (size_t k = n.size(); k-- > 0;) {
        l.strides[k] = s;
        s *= k + 1 == n.size() ? row : n[k];
    }
    return l;
}

// The multi-dimensional DFT of a dense row-major array, with the sign of the exponent given.
inline Spectrum naive_dft(const Spectrum &x, const std::vector<long> &n, int sign) {
    const long total = static_cast<long>(x.size());
    Spectrum y(x.size());
    const long double two_pi = 2 * std::acos(-1.0L);
    for (long out = 0; out < total; ++out) {
        std::complex<long double> sum = 0;
        for (long in = 0; in < total; ++in) {
            long double phase = 0;
            long a = out, b = in;
            for (size_t k = n.size(); k-- > 0;) {
                phase += static_cast<long double>((a % n[k]) * (b % n[k]) % n[k]) / n[k];
                a /= n[k];
                b /= n[k];
            }
            sum += x[in] * std::polar(1.0L, sign * two_pi * phase);
        }
        y[out] = sum;
    }
    return y;
}

inline std::vector<long double> random_values(size_t count, unsigned seed) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<long double> v(count);
    for (auto &x : v) x = uniform(engine);
    return v;
}

// FFTW3 itself, for comparison.
class DirectFftw {
public:
    DirectFftw() : library_(dlopen(FFTW3_PATH, RTLD_NOW | RTLD_LOCAL)) {}
    ~DirectFftw() {
        if (library_ != nullptr) dlclose(library_);
    }
    template <typename F>
    F *function(const char *name) const {
        return library_ != nullptr ? reinterpret_cast<F *>(dlsym(library_, name)) : nullptr;
    }

private:
    void *library_;
};

template <typename R>
constexpr long precision_of();
template <>
constexpr long precision_of<float>() {
    return DFTI_SINGLE;
}
template <>
constexpr long precision_of<double>() {
    return DFTI_DOUBLE;
}
template <typename R>
double tolerance() {
    return sizeof(R) == 4 ? 2e-5 : 1e-12;
}

}  // namespace dfti_test
