// Helpers of the extension tests: scalars of the four precisions, random matrices and the
// matrix element of either storage order, for the plain loops the results are compared with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

namespace extension_test {

template <typename T>
struct Real {
    using type = T;
};
template <typename R>
struct Real<std::complex<R>> {
    using type = R;
};

template <typename T>
T scalar(double re, double) {
    return static_cast<T>(re);
}
template <>
inline std::complex<float> scalar(double re, double im) {
    return {float(re), float(im)};
}
template <>
inline std::complex<double> scalar(double re, double im) {
    return {re, im};
}

template <typename T>
T conj_if(T x, bool) {
    return x;
}
template <typename R>
std::complex<R> conj_if(std::complex<R> x, bool c) {
    return c ? std::conj(x) : x;
}

template <typename T>
std::vector<T> random_values(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<T> v(n);
    for (T &x : v) {
        const double re = uniform(generator);
        x = scalar<T>(re, uniform(generator));
    }
    return v;
}

template <typename T>
double tolerance() {
    return sizeof(typename Real<T>::type) == 4 ? 2e-5 : 1e-13;
}

// Element (i, j) of a matrix stored row-major or column-major with leading dimension LD and
// element stride S.
inline size_t at(bool row_major, size_t i, size_t j, size_t ld, size_t s = 1) {
    return row_major ? i * ld + j * s : i * s + j * ld;
}

template <typename T>
void expect_near_all(const std::vector<T> &actual, const std::vector<T> &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_LE(std::abs(actual[i] - expected[i]), tolerance<T>() * (1 + std::abs(expected[i]))) << "element " << i;
}

using Precisions = testing::Types<float, double, std::complex<float>, std::complex<double>>;

}  // namespace extension_test
