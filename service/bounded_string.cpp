// Bounded string functions: length, copy and concatenation with a 4,096-character bound.
//
// Every violation goes to the string constraint handler with the function's name in the message
// and returns a code; the destination is left empty wherever a partial result could be mistaken
// for a whole one. Copies run one character at a time and notice overlap when the write pointer
// meets the start of the source (or the read pointer meets the start of the destination).
#include "service_internal.h"

using namespace zrv;

namespace {
int fail(char *dest_start, const char *msg, int code) {
    *dest_start = '\0';
    zrv_str_constraint(msg, code);
    return code;
}

// Copies at most slen characters of src to dest, which has room for dmax characters including the
// terminator. Shared by copy and concatenation, which differ only in their messages. The last
// position is kept for the terminator: a source that does not fit is refused before that
// position is written, so a failed call leaves nothing behind but the emptied first byte.
int copy_bounded(char *dest_start, char *dest, size_t dmax, const char *src, size_t slen, const char *overlap_msg,
                 const char *nospace_msg) {
    // Overlap shows as the moving pointer of the lower object reaching the start of the higher one.
    const bool dest_below = dest < src;
    const char *bumper = dest_below ? src : dest_start;
    for (; dmax > 0; --dmax, --slen, ++dest, ++src) {
        if ((dest_below ? static_cast<const char *>(dest) : src) == bumper)
            return fail(dest_start, overlap_msg, kOverlap);
        if (slen == 0 || *src == '\0') {
            *dest = '\0';
            return kOk;
        }
        if (dmax == 1) break;
        *dest = *src;
    }
    return fail(dest_start, nospace_msg, kNoSpace);
}
}  // namespace

ZRV_HIDDEN size_t zrv_strnlen_s(const char *s, size_t dmax) {
    if (s == nullptr) return 0;
    if (dmax == 0) {
        zrv_str_constraint("strnlen_s: dmax is 0", kZeroSize);
        return 0;
    }
    if (dmax > kStrMax) {
        zrv_str_constraint("strnlen_s: dmax exceeds max", kAboveMax);
        return 0;
    }
    size_t n = 0;
    while (n < dmax && s[n] != '\0') ++n;
    return n;
}
ZRV_PUBLIC_ALIAS(size_t, zrv_serv_strnlen_s, (const char *, size_t), zrv_strnlen_s);

ZRV_HIDDEN int zrv_strncpy_s(char *dest, size_t dmax, const char *src, size_t slen) {
    if (dest == nullptr) {
        zrv_str_constraint("strncpy_s: dest is null", kNullPointer);
        return kNullPointer;
    }
    if (dmax == 0) {
        zrv_str_constraint("strncpy_s: dmax is 0", kZeroSize);
        return kZeroSize;
    }
    if (dmax > kStrMax) {
        zrv_str_constraint("strncpy_s: dmax exceeds max", kAboveMax);
        return kAboveMax;
    }
    if (src == nullptr) return fail(dest, "strncpy_s: src is null", kNullPointer);
    if (slen == 0) return fail(dest, "strncpy_s: slen is zero", kZeroSize);
    if (slen > kStrMax) return fail(dest, "strncpy_s: slen exceeds max", kAboveMax);
    if (dest == src) return fail(dest, "strncpy_s: overlapping objects", kOverlap);
    return copy_bounded(dest, dest, dmax, src, slen, "strncpy_s: overlapping objects",
                        "strncpy_s: not enough space for src");
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_strncpy_s, (char *, size_t, const char *, size_t), zrv_strncpy_s);

ZRV_HIDDEN int zrv_strncat_s(char *dest, size_t dmax, const char *src, size_t slen) {
    const char *msg = nullptr;
    int code = kOk;
    if (dest == nullptr) {
        msg = "strncat_s: dest is null", code = kNullPointer;
    } else if (src == nullptr) {
        msg = "strncat_s: src is null", code = kNullPointer;
    } else if (slen > kStrMax) {
        msg = "strncat_s: slen exceeds max", code = kAboveMax;
    } else if (dmax == 0) {
        msg = "strncat_s: dmax is 0", code = kZeroSize;
    } else if (dmax > kStrMax) {
        msg = "strncat_s: dmax exceeds max", code = kAboveMax;
    }
    if (code != kOk) {
        zrv_str_constraint(msg, code);
        return code;
    }

    // Find the end of dest within dmax; when dest lies below src, walking into src is overlap.
    char *end = dest;
    while (*end != '\0') {
        if (dest < src && end == src) return fail(dest, "strncat_s: overlapping objects", kOverlap);
        ++end;
        if (--dmax == 0) return fail(dest, "strncat_s: dest unterminated", kUnterminated);
    }
    return copy_bounded(dest, end, dmax, src, slen, "strncat_s: overlapping objects",
                        "strncat_s: not enough space for src");
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_strncat_s, (char *, size_t, const char *, size_t), zrv_strncat_s);
