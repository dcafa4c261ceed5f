// What the blas family's tests share: the reports the program's own xerbla_ received, long
// double references, and arrays with guard elements around those a routine may write.
#pragma once

#include <zrv_blas_extensions.h>

#include <complex>
#include <cstddef>
#include <string>
#include <vector>

#include "../extension_support.h"

namespace blas_test {

using cf = std::complex<float>;
using cz = std::complex<double>;

// The standard CBLAS selectors (cblas.h's values), beside the header's own.
enum { CblasRowMajor = 101, CblasColMajor = 102 };
enum { CblasNoTrans = 111, CblasTrans = 112, CblasConjTrans = 113 };

using RealTypes = ::testing::Types<float, double>;

// The last report of xerbla_ (defined by errors_test.cpp) and how many there were.
struct Report {
    std::string name;
    int info = 0;
    int calls = 0;
};
extern Report last_report;
inline void clear_report() { last_report = Report{}; }

// The long double type of a reference: long double or std::complex<long double>.
template <typename T>
struct Wide {
    using type = long double;
};
template <typename R>
struct Wide<std::complex<R>> {
    using type = std::complex<long double>;
};
template <typename T>
typename Wide<T>::type wide(T x) {
    return typename Wide<T>::type(x);
}
template <typename T>
T narrow(long double x) {
    return static_cast<T>(x);
}
template <typename T>
T narrow(std::complex<long double> x) {
    return T(static_cast<typename T::value_type>(x.real()), static_cast<typename T::value_type>(x.imag()));
}

// A value no routine writes, for guard elements and for output that must not be read.
template <typename T>
T guard_value() {
    return extension_test::scalar<T>(-777.25, 555.5);
}

// Whether |actual - expected| <= tolerance * (1 + scale), with scale the sum of the absolute
// values of the terms that made expected (for sums that cancel), the tolerance SLACK times the
// precision's (for long sums).
template <typename T>
::testing::AssertionResult close(T actual, typename Wide<T>::type expected, long double scale, long double slack = 1) {
    const long double error = std::abs(wide(actual) - expected);
    const long double allowed = slack * extension_test::tolerance<T>() * (1 + scale);
    if (error <= allowed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "error " << static_cast<double>(error) << " > "
                                         << static_cast<double>(allowed);
}

// A vector of N elements at increment INC (BLAS order: a negative increment starts at the end),
// random values at its elements and guard values between them and after the last.
template <typename T>
struct StridedVector {
    std::vector<T> data;
    int n, inc;
    StridedVector(int n_, int inc_, unsigned seed)
        : data(static_cast<size_t>(n_ > 0 ? (n_ - 1) * std::abs(inc_) + 2 : 1), guard_value<T>()), n(n_), inc(inc_) {
        const std::vector<T> values = extension_test::random_values<T>(static_cast<size_t>(n_), seed);
        for (int i = 0; i < n; ++i) (*this)[i] = values[static_cast<size_t>(i)];
    }
    T &operator[](int i) { return data[static_cast<size_t>(inc > 0 ? i * inc : (n - 1 - i) * -inc)]; }
    // Whether every element outside the vector still holds the guard value.
    bool guards_intact() {
        std::vector<bool> inside(data.size(), false);
        for (int i = 0; i < n; ++i) inside[static_cast<size_t>(&(*this)[i] - data.data())] = true;
        for (size_t p = 0; p < data.size(); ++p)
            if (!inside[p] && !(data[p] == guard_value<T>())) return false;
        return true;
    }
};

// A column-major ROWS x COLS matrix in LD >= ROWS rows: random values, guard values in the rows
// past ROWS.
template <typename T>
std::vector<T> guarded_matrix(int rows, int cols, int ld, unsigned seed) {
    std::vector<T> m = extension_test::random_values<T>(static_cast<size_t>(ld) * cols, seed);
    for (int j = 0; j < cols; ++j)
        for (int i = rows; i < ld; ++i) m[static_cast<size_t>(j) * ld + i] = guard_value<T>();
    return m;
}

}  // namespace blas_test
