// Long double references of the inverse error functions, by bisection on erfl/erfcl: independent
// of the back-end's own iterations and kernels.
#pragma once

#include <cmath>
#include <limits>

#include "vml_test_support.h"

namespace vml_test {

// Inverses by bisection, independent of the back-end's iterations: the t in [lo, hi] where the
// increasing (or decreasing) F reaches Y.
inline LD bisect(LD (*f)(LD), LD y, LD lo, LD hi, bool increasing) {
    for (int i = 0; i < 200 && lo < hi; ++i) {
        const LD mid = (lo + hi) / 2;
        if (mid == lo || mid == hi) break;
        ((f(mid) < y) == increasing ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
inline LD erfinv_ref(LD x) {
    if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<LD>::quiet_NaN();
    if (std::fabs(x) == 1) return std::copysign(std::numeric_limits<LD>::infinity(), x);
    const LD a = std::fabs(x);
    const LD t = a <= 0.5L ? bisect(erfl, a, 0, a, true) : bisect(erfcl, 1 - a, 0, 30, false);
    return std::copysign(t, x);
}
inline LD erfcinv_ref(LD y) {
    if (std::isnan(y) || y < 0 || y > 2) return std::numeric_limits<LD>::quiet_NaN();
    if (y == 0) return std::numeric_limits<LD>::infinity();
    if (y == 2) return -std::numeric_limits<LD>::infinity();
    if (y > 1) return -erfcinv_ref(2 - y);
    return y >= 0.5L ? erfinv_ref(1 - y) : bisect(erfcl, y, 0, 30, false);
}

}  // namespace vml_test
