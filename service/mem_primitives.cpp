// Fill and move primitives behind the bounded memory functions. Both align to a 4-byte boundary
// with byte stores, run an unrolled loop of 32-bit stores, and finish the tail byte by byte.
#include <cstdint>

#include "service_internal.h"

namespace {
using Word = uint32_t __attribute__((may_alias));

bool word_aligned(const void *p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }
}  // namespace

ZRV_HIDDEN void zrv_mem_prim_set(void *dest, size_t n, unsigned char value) {
    auto *p = static_cast<unsigned char *>(dest);
    while (n > 0 && !word_aligned(p)) {
        *p++ = value;
        --n;
    }
    const Word w = 0x01010101u * value;
    auto *wp = reinterpret_cast<Word *>(p);
    for (; n >= 16; n -= 16, wp += 4) {
        wp[0] = w;
        wp[1] = w;
        wp[2] = w;
        wp[3] = w;
    }
    for (; n >= 4; n -= 4) *wp++ = w;
    p = reinterpret_cast<unsigned char *>(wp);
    while (n-- > 0) *p++ = value;
}
ZRV_PUBLIC_ALIAS(void, zrv_serv_mem_prim_set, (void *, size_t, unsigned char), zrv_mem_prim_set);

ZRV_HIDDEN void zrv_mem_prim_move(void *dest, const void *src, size_t n) {
    auto *d = static_cast<unsigned char *>(dest);
    const auto *s = static_cast<const unsigned char *>(src);
    if (n == 0 || d == s) return;
    const bool same_phase = ((reinterpret_cast<uintptr_t>(d) ^ reinterpret_cast<uintptr_t>(s)) & 3u) == 0;

    if (d < s) {  // copy upward: safe when the destination starts below the source
        if (same_phase) {
            while (n > 0 && !word_aligned(d)) {
                *d++ = *s++;
                --n;
            }
            auto *wd = reinterpret_cast<Word *>(d);
            auto *ws = reinterpret_cast<const Word *>(s);
            for (; n >= 16; n -= 16, wd += 4, ws += 4) {
                wd[0] = ws[0];
                wd[1] = ws[1];
                wd[2] = ws[2];
                wd[3] = ws[3];
            }
            for (; n >= 4; n -= 4) *wd++ = *ws++;
            d = reinterpret_cast<unsigned char *>(wd);
            s = reinterpret_cast<const unsigned char *>(ws);
        }
        while (n-- > 0) *d++ = *s++;
        return;
    }

    // copy downward from the end: safe when the destination starts at or above the source
    d += n;
    s += n;
    if (same_phase) {
        while (n > 0 && !word_aligned(d)) {
            *--d = *--s;
            --n;
        }
        auto *wd = reinterpret_cast<Word *>(d);
        auto *ws = reinterpret_cast<const Word *>(s);
        for (; n >= 16; n -= 16) {
            wd -= 4;
            ws -= 4;
            wd[3] = ws[3];
            wd[2] = ws[2];
            wd[1] = ws[1];
            wd[0] = ws[0];
        }
        for (; n >= 4; n -= 4) *--wd = *--ws;
        d = reinterpret_cast<unsigned char *>(wd);
        s = reinterpret_cast<const unsigned char *>(ws);
    }
    while (n-- > 0) *--d = *--s;
}
ZRV_PUBLIC_ALIAS(void, zrv_serv_mem_prim_move, (void *, const void *, size_t), zrv_mem_prim_move);
