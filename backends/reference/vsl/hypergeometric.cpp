// Hypergeometric distribution: the number of marked elements in a sample of s drawn without
// replacement from a lot of l elements of which m are marked, 0 <= s <= l, 0 <= m <= l:
// P(k) = C(m, k) C(l - m, s - k) / C(l, s) for max(0, s + m - l) <= k <= min(s, m). The method
// H2PE yields exactly these variates, by inversion rather than by the rejection method its name
// refers to: the smallest k with F(k) > u, u = raw / denominator, one raw output per value,
// walking from the mode floor((s + 1) (m + 1) / (l + 2)) with the ratios
// P(k + 1) / P(k) = (s - k) (m - k) / ((k + 1) (l - s - m + k + 1)) (see discrete.h).
#include <algorithm>

#include "core.h"
#include "discrete.h"

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int viRngHypergeometric(int method, VSLStreamStatePtr stream, int n, int *r, int l, int s, int m) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (l < 0 || s < 0 || s > l || m < 0 || m > l) return VSL_ERROR_BADARGS;
    const int lo = std::max(0, s - (l - m)), hi = std::min(s, m);
    const double dl = l, ds = s, dm = m;
    const int mode = std::clamp(static_cast<int>(std::floor((ds + 1) * (dm + 1) / (dl + 2))), lo, hi);
    const auto inverse = inversion(
        lo, hi, mode, [=](int k) { return (ds - k) * (dm - k) / ((k + 1.0) * (dl - ds - dm + k + 1)); },
        [=](int k) { return k * (dl - ds - dm + k) / ((ds - k + 1) * (dm - k + 1)); });
    generate_by_inversion(source, n, r, inverse);
    return VSL_STATUS_OK;
}
