// Helpers of the convolution and correlation tests: the typed functions of each data type and
// operation, strided arrays with guard values around their layout, and the defining sums
// computed in long double.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <vector>

#include "zrv_vsl.h"

namespace conv_test {

using Complex = std::complex<long double>;

// The element types: scalar R, components per element.
template <typename T>
struct Element {
    using R = T;
    static constexpr int components = 1;
    static constexpr bool is_complex = false;
};
template <>
struct Element<VSLComplex8> {
    using R = float;
    static constexpr int components = 2;
    static constexpr bool is_complex = true;
};
template <>
struct Element<VSLComplex16> {
    using R = double;
    static constexpr int components = 2;
    static constexpr bool is_complex = true;
};

// The functions of one data type and operation (conv and corr tasks have the same handle type).
template <typename T>
struct Functions {
    int (*new_task)(void **, int, int, const int *, const int *, const int *);
    int (*new_task_1d)(void **, int, int, int, int);
    int (*new_task_x)(void **, int, int, const int *, const int *, const int *, const T *, const int *);
    int (*new_task_x_1d)(void **, int, int, int, int, const T *, int);
    int (*exec)(void *, const T *, const int *, const T *, const int *, T *, const int *);
    int (*exec_1d)(void *, const T *, int, const T *, int, T *, int);
    int (*exec_x)(void *, const T *, const int *, T *, const int *);
    int (*exec_x_1d)(void *, const T *, int, T *, int);
    int (*set_mode)(void *, int);
    int (*set_precision)(void *, int);
    int (*set_start)(void *, const int *);
    int (*set_decimation)(void *, const int *);
    int (*copy)(void **, void *);
    int (*remove)(void **);
};

#define CONV_TEST_FUNCTIONS(p, Op)                                                                                  \
    {                                                                                                               \
        vsl##p##Op##NewTask, vsl##p##Op##NewTask1D, vsl##p##Op##NewTaskX, vsl##p##Op##NewTaskX1D, vsl##p##Op##Exec, \
            vsl##p##Op##Exec1D, vsl##p##Op##ExecX, vsl##p##Op##ExecX1D, vsl##Op##SetMode,                           \
            vsl##Op##SetInternalPrecision, vsl##Op##SetStart, vsl##Op##SetDecimation, vsl##Op##CopyTask,            \
            vsl##Op##DeleteTask                                                                                     \
    }
template <typename T>
Functions<T> functions(bool correlation);
template <>
inline Functions<float> functions<float>(bool correlation) {
    return correlation ? Functions<float> CONV_TEST_FUNCTIONS(s, Corr) : Functions<float> CONV_TEST_FUNCTIONS(s, Conv);
}
template <>
inline Functions<double> functions<double>(bool correlation) {
    return correlation                                    ? Functions<double>
                             CONV_TEST_FUNCTIONS(d, Corr) : Functions<double> CONV_TEST_FUNCTIONS(d, Conv);
}
template <>
inline Functions<VSLComplex8> functions<VSLComplex8>(bool correlation) {
    return correlation                                    ? Functions<VSLComplex8>
                             CONV_TEST_FUNCTIONS(c, Corr) : Functions<VSLComplex8> CONV_TEST_FUNCTIONS(c, Conv);
}
template <>
inline Functions<VSLComplex16> functions<VSLComplex16>(bool correlation) {
    return correlation                                    ? Functions<VSLComplex16>
                             CONV_TEST_FUNCTIONS(z, Corr) : Functions<VSLComplex16> CONV_TEST_FUNCTIONS(z, Conv);
}
#undef CONV_TEST_FUNCTIONS

// A task deleted at the end of its scope.
struct Task {
    void *handle = nullptr;
    int (*remove)(void **) = nullptr;
    ~Task() {
        if (handle != nullptr) {
            EXPECT_EQ(remove(&handle), VSL_STATUS_OK);
        }
    }
};

inline int64_t product(const std::vector<int> &shape) {
    int64_t p = 1;
    for (int n : shape) p *= n;
    return p;
}

// Packed strides, last dimension contiguous.
inline std::vector<int> dense(const std::vector<int> &shape) {
    std::vector<int> stride(shape.size());
    int step = 1;
    for (size_t k = shape.size(); k-- > 0;) {
        stride[k] = step;
        step *= shape[k];
    }
    return stride;
}

// The element offsets of a strided layout from its lowest address, in packed order (last index
// fastest): a negative stride starts its dimension at the far end.
inline std::vector<int64_t> offsets(const std::vector<int> &shape, const std::vector<int> &stride) {
    int64_t base = 0;
    for (size_t k = 0; k < shape.size(); ++k)
        if (stride[k] < 0) base -= int64_t{shape[k] - 1} * stride[k];
    std::vector<int64_t> result;
    std::vector<int> index(shape.size(), 0);
    for (bool more = true; more;) {
        int64_t position = base;
        for (size_t k = 0; k < shape.size(); ++k) position += int64_t{index[k]} * stride[k];
        result.push_back(position);
        more = false;
        for (size_t k = shape.size(); k-- > 0 && !more;) {
            if (++index[k] < shape[k])
                more = true;
            else
                index[k] = 0;
        }
    }
    return result;
}

constexpr int kGuard = 3;           // guard elements before and after a layout
constexpr double kMarker = -777.0;  // what guard and unused elements hold

// A strided array of T: kGuard marker elements, the layout's span (unused elements hold the
// marker too), kGuard markers. data() points at the layout's lowest address.
template <typename T>
class Strided {
public:
    using R = typename Element<T>::R;
    static constexpr int kC = Element<T>::components;
    Strided(const std::vector<int> &shape, const std::vector<int> &stride)
        : where_(offsets(shape, stride)),
          values_((static_cast<size_t>(*std::max_element(where_.begin(), where_.end())) + 1 + 2 * kGuard) * kC,
                  R(kMarker)) {}
    T *data() { return reinterpret_cast<T *>(values_.data()) + kGuard; }
    // Element e (packed order), component c.
    R &at(size_t e, int c) { return values_[(kGuard + where_[e]) * kC + c]; }
    size_t size() const { return where_.size(); }
    Complex value(size_t e) const {
        const R *v = &values_[(kGuard + where_[e]) * kC];
        return kC == 1 ? Complex(v[0]) : Complex(v[0], v[1]);
    }
    // Whether every element outside the layout still holds the marker.
    bool guards_intact() const {
        std::vector<bool> used(values_.size() / kC, false);
        for (int64_t w : where_) used[kGuard + w] = true;
        for (size_t i = 0; i < used.size(); ++i)
            for (int c = 0; c < kC; ++c)
                if (!used[i] && values_[i * kC + c] != R(kMarker)) return false;
        return true;
    }
    std::vector<R> raw() const { return values_; }

private:
    std::vector<int64_t> where_;
    std::vector<R> values_;
};

// Deterministic values in [-1, 1) with a few bits, from a counter.
inline double sample(uint32_t &state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 20) / 2048.0 - 1.0;
}

template <typename T>
void fill(Strided<T> &array, uint32_t seed) {
    for (size_t e = 0; e < array.size(); ++e)
        for (int c = 0; c < Strided<T>::kC; ++c) array.at(e, c) = typename Element<T>::R(sample(seed));
}

// A problem: shapes, and the start and decimation (empty: the defaults).
struct Problem {
    bool correlation;
    std::vector<int> xshape, yshape, zshape, start, decimation;
};

// The defining sums in long double, in z's packed order: z(i) = sum_j x(j) y(i -+ j), i = start
// + decimation k, over every j of x with the y index inside y.
inline std::vector<Complex> reference(const Problem &p, const std::vector<Complex> &x, const std::vector<Complex> &y) {
    const size_t dims = p.xshape.size();
    std::vector<int> start = p.start, decimation = p.decimation;
    if (start.empty())
        for (size_t d = 0; d < dims; ++d) start.push_back(p.correlation ? 1 - p.xshape[d] : 0);
    if (decimation.empty()) decimation.assign(dims, 1);
    const std::vector<int> xs = dense(p.xshape), ys = dense(p.yshape);
    std::vector<Complex> z;
    std::vector<int> k(dims, 0);
    for (bool more = true; more;) {
        Complex sum = 0;
        for (int64_t jx = 0; jx < product(p.xshape); ++jx) {
            int64_t yi = 0;
            bool inside = true;
            for (size_t d = 0; d < dims; ++d) {
                const int64_t j = jx / xs[d] % p.xshape[d];
                const int64_t i = start[d] + int64_t{decimation[d]} * k[d];
                const int64_t at = p.correlation ? i + j : i - j;
                inside = inside && at >= 0 && at < p.yshape[d];
                yi += at * ys[d];
            }
            if (inside) sum += x[jx] * y[yi];
        }
        z.push_back(sum);
        more = false;
        for (size_t d = dims; d-- > 0 && !more;) {
            if (++k[d] < p.zshape[d])
                more = true;
            else
                k[d] = 0;
        }
    }
    return z;
}

template <typename T>
std::vector<Complex> values(const Strided<T> &array) {
    std::vector<Complex> v;
    for (size_t e = 0; e < array.size(); ++e) v.push_back(array.value(e));
    return v;
}

// The error bound of a computed z: the working precision's epsilon times a generous multiple of
// the largest sum of |x(j) y(i -+ j)| (at most min(#x, #y) products of values below 1), which
// also covers the FFT's error of order epsilon log N |x| |y|.
template <typename T>
long double tolerance(const Problem &p) {
    const long double eps = std::numeric_limits<typename Element<T>::R>::epsilon();
    return eps * 16 * static_cast<long double>(std::min(product(p.xshape), product(p.yshape)) + 8);
}

}  // namespace conv_test
