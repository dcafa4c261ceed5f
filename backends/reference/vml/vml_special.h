// Functions that the C library lacks, in long double: inverses of the error functions and of
// the normal distribution, the exponential integral, and trigonometry with exact reduction of
// arguments in turns (pi x) and degrees.
#pragma once

#include "core.h"

namespace zrv_vml {

ZRV_REF_HIDDEN long double erf_inverse(long double x);
ZRV_REF_HIDDEN long double erfc_inverse(long double y);
ZRV_REF_HIDDEN long double cdfnorm(long double x);
ZRV_REF_HIDDEN long double cdfnorm_inverse(long double p);
ZRV_REF_HIDDEN long double exponential_integral_e1(long double x);

// sin, cos, tan of pi x and of x degrees. Exact integers and half-integers give exact results
// (zeros, +-1, infinities for the poles of tan).
ZRV_REF_HIDDEN long double sin_pi(long double x);
ZRV_REF_HIDDEN long double cos_pi(long double x);
ZRV_REF_HIDDEN long double tan_pi(long double x);
ZRV_REF_HIDDEN long double sin_degrees(long double x);
ZRV_REF_HIDDEN long double cos_degrees(long double x);
ZRV_REF_HIDDEN long double tan_degrees(long double x);

}  // namespace zrv_vml
