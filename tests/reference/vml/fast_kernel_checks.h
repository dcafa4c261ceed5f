// What the tests of the vector kernels share: the bounds of each accuracy mode, a function's case
// (its arguments in each precision and its long double reference), the largest error of a call,
// and the check of blocks that mix ordinary and special arguments. Each file of kernels
// instantiates FastKernelAccuracy with its own table of cases.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "vml_test_support.h"

namespace vml_test {

// Bounds in ulps of the element type. EP promises about half the significand's bits: at most
// 2^11 ulps in float and 2^26 in double, that is at least 12 and 26 correct bits.
struct Mode {
    unsigned int bits;
    const char *name;
    double float_ulps, double_ulps;
};
const Mode kModes[] = {{VML_HA, "HA", 1, 1}, {VML_LA, "LA", 4, 4}, {VML_EP, "EP", 0x1p11, 0x1p26}};

template <typename T>
using Function = void (*)(int, const T *, T *);

struct Case {
    const char *name;
    Function<float> s;
    Function<double> d;
    LD (*reference)(LD);
    // Arguments in precision T: random ones over the whole range and the reduction's worst cases.
    std::vector<float> (*float_arguments)();
    std::vector<double> (*double_arguments)();
};

// The neighbours of X, K steps either way.
template <typename T>
void around(std::vector<T> &v, T x, int k = 3) {
    T lo = x, hi = x;
    v.push_back(x);
    for (int i = 0; i < k; ++i) {
        lo = std::nextafter(lo, -INFINITY), hi = std::nextafter(hi, INFINITY);
        v.push_back(lo), v.push_back(hi);
    }
}

// The largest error of FUNCTION over ARGS in the thread's mode, failing beyond BOUND.
template <typename T>
double largest_error(const Case &c, const Mode &mode, Function<T> function, const std::vector<T> &args, double bound) {
    std::vector<T> results(args.size());
    function(static_cast<int>(args.size()), args.data(), results.data());
    double largest = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const LD reference = c.reference(args[i]);
        const LD error = ulp_error(results[i], reference);
        EXPECT_TRUE(error >= 0 && error <= bound)
            << c.name << " " << mode.name << (sizeof(T) == 4 ? " float(" : " double(") << args[i]
            << ") = " << results[i] << ", expected " << reference << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    return largest;
}

class FastKernelAccuracy : public testing::TestWithParam<Case> {};

inline void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }
inline std::string case_name(const testing::TestParamInfo<Case> &param) { return param.param.name; }

inline std::vector<int> g_indices;
inline int replacing_callback(DefVmlErrorContext *c) {
    g_indices.push_back(c->iIndex);
    c->dbR1 = 42;
    return 0;  // handled: no status
}

// Eleven elements (five blocks of two doubles and a tail of one; two blocks of four floats and a
// tail of three) with special arguments in first, middle, last and tail lanes: in every mode,
// computed in place or not, the callback sees exactly the bad elements, in order, and the result
// it sets is stored; the other special arguments keep the element path's results, and the
// ordinary neighbours are within the mode's bound.
inline constexpr double kSubnormal = -12345;
struct SpecialCase {
    const char *name;
    Function<float> s;
    Function<double> d;
    LD (*reference)(LD);
    std::vector<std::pair<int, double>> specials;  // index, argument (kSubnormal: the smallest subnormal)
    std::vector<int> bad;                          // the indices the callback must see
};

template <typename T>
void check_specials(const SpecialCase &c, Function<T> function) {
    const int n = 11;
    std::vector<T> a(n);
    for (int i = 0; i < n; ++i) a[i] = static_cast<T>(0.75 + 0.5 * i);
    for (const auto &s : c.specials)
        a[s.first] = s.second == kSubnormal ? std::numeric_limits<T>::denorm_min() : static_cast<T>(s.second);
    vmlSetErrorCallBack(replacing_callback);
    for (const Mode &mode : kModes) {
        for (bool in_place : {false, true}) {
            vmlSetMode(mode.bits | VML_ERRMODE_CALLBACK);
            vmlClearErrStatus();
            g_indices.clear();
            std::vector<T> r(n, T(-7));
            if (in_place) {
                r = a;
                function(n, r.data(), r.data());
            } else {
                function(n, a.data(), r.data());
            }
            const std::string what = std::string(c.name) + (sizeof(T) == 4 ? " float " : " double ") + mode.name +
                                     (in_place ? " in place" : "");
            EXPECT_EQ(g_indices, c.bad) << what;
            EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK) << what;
            for (int i = 0; i < n; ++i) {
                if (std::find(c.bad.begin(), c.bad.end(), i) != c.bad.end()) {
                    EXPECT_EQ(r[i], 42) << what << ", element " << i;
                    continue;
                }
                const LD error = ulp_error(r[i], c.reference(a[i]));
                const double bound = sizeof(T) == 4 ? mode.float_ulps : mode.double_ulps;
                EXPECT_TRUE(error >= 0 && error <= bound)
                    << what << ", element " << i << ": f(" << a[i] << ") = " << r[i];
            }
        }
    }
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrorCallBack();
}

}  // namespace vml_test
