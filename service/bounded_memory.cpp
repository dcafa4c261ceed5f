// Bounded block copy with a 256 MiB bound. Every failure after the destination checks leaves the
// whole destination zero-filled, so a failed copy never leaves stale or partial data behind.
#include <cstdint>

#include "service_internal.h"

using namespace zrv;

namespace {
int fail_zeroed(void *dest, size_t dmax, const char *msg, int code) {
    zrv_mem_prim_set(dest, dmax, 0);
    zrv_mem_constraint(msg, code);
    return code;
}
}  // namespace

ZRV_EXPORT int zrv_serv_memcpy_s(void *dest, size_t dmax, const void *src, size_t smax) {
    if (dest == nullptr) {
        zrv_mem_constraint("memcpy_s: dest is NULL", kNullPointer);
        return kNullPointer;
    }
    if (dmax == 0) {
        zrv_mem_constraint("memcpy_s: dmax is 0", kZeroSize);
        return kZeroSize;
    }
    if (dmax > kMemMax) {
        zrv_mem_constraint("memcpy_s: dmax exceeds max", kAboveMax);
        return kAboveMax;
    }
    if (smax == 0) return fail_zeroed(dest, dmax, "memcpy_s: smax is 0", kZeroSize);
    if (smax > dmax) return fail_zeroed(dest, dmax, "memcpy_s: smax exceeds dmax", kAboveMax);
    if (src == nullptr) return fail_zeroed(dest, dmax, "memcpy_s: src is NULL", kNullPointer);

    const auto d = reinterpret_cast<uintptr_t>(dest);
    const auto s = reinterpret_cast<uintptr_t>(src);
    if ((d > s && d < s + smax) || (s > d && s < d + dmax))
        return fail_zeroed(dest, dmax, "memcpy_s: overlap undefined", kOverlap);

    zrv_mem_prim_move(dest, src, smax);
    return kOk;
}
