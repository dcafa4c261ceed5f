// The inverse of the standard normal distribution function (hidden).
#pragma once

namespace zrv_ref::vsl {

// x with Phi(x) = p, for 0 < p < 1, to a few ulps: a rational first guess refined by one
// Halley step on erfc. p = 0 and p = 1 give -inf and +inf.
double inverse_normal(double p);

}  // namespace zrv_ref::vsl
