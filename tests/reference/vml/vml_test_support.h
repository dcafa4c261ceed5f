// Helpers of the vector-math tests: errors in ulps against long double references, the class of
// special results, and the recording of the largest errors for the README's table.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

#include "zrv_vml.h"

namespace vml_test {

using LD = long double;
using CLD = std::complex<long double>;

// Rounds to T through memory: the x87 registers would keep excess range and precision.
template <typename T>
T rounded(LD x) {
    volatile T t = static_cast<T>(x);
    return t;
}

// Whether long double arithmetic has its 64-bit significand. Under valgrind it has only
// double's, so the accuracy tests then make their calls (for the memory checks) and compare
// nothing.
inline bool extended_precision() {
    volatile LD one = 1;
    return one + std::ldexp(1.0L, -63) != one;
}

// One unit in the last place of T at the magnitude of X.
template <typename T>
LD ulp(LD x) {
    x = std::fabs(x);
    if (x < std::numeric_limits<T>::min()) return std::numeric_limits<T>::denorm_min();
    int exponent;
    std::frexp(x, &exponent);
    return std::ldexp(1.0L, exponent - std::numeric_limits<T>::digits);
}

// The class of a value: NaN, +inf, -inf, +0, -0, or a finite nonzero number.
inline std::string value_class(LD x) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "+inf" : "-inf";
    if (x == 0) return std::signbit(x) ? "-0" : "+0";
    return "finite";
}

// The error of a result in ulps of T, or -1 when its class differs from the reference's
// (rounded to T). Nonzero numbers and zeros compare by value: a result that underflows to zero
// next to a tiny reference is an error of less than an ulp, not a wrong class.
template <typename T>
LD ulp_error(T result, LD reference) {
    const LD expected = rounded<T>(reference);
    const bool numbers = std::isfinite(expected) && std::isfinite(result);
    if (numbers && !(expected == 0 && result == 0)) return std::fabs(result - reference) / ulp<T>(reference);
    return value_class(result) == value_class(expected) ? 0 : -1;
}

// Complex results: the error in ulps of the larger component of the reference, or -1 for a
// component of the wrong class.
template <typename T>
LD ulp_error(T re, T im, CLD reference) {
    const LD scale = std::max(std::fabs(reference.real()), std::fabs(reference.imag()));
    const T expected_re = rounded<T>(reference.real()), expected_im = rounded<T>(reference.imag());
    const bool numbers =
        std::isfinite(expected_re) && std::isfinite(expected_im) && std::isfinite(re) && std::isfinite(im);
    if (numbers && scale != 0)
        return std::max(std::fabs(re - reference.real()), std::fabs(im - reference.imag())) / ulp<T>(scale);
    return value_class(re) == value_class(expected_re) && value_class(im) == value_class(expected_im) ? 0 : -1;
}

// The largest error of one function in one precision (0 s, 1 d, 2 c, 3 z), kept for the table
// that the accuracy tests print when ZRV_VML_ULP_TABLE is set.
void record_error(const std::string &function, int precision, double ulps);

}  // namespace vml_test
