// Formatting functions. The bounded formatters never deliver a text cut short without saying so:
// a result that does not fit leaves an empty destination and returns -1. The pass-through
// wrappers only route to the C library and check nothing.
#include <cstdio>

#include "service_internal.h"

namespace {
constexpr size_t kIntMax = 0x7FFFFFFF;
}

ZRV_HIDDEN int zrv_vsprintf_s(char *dest, size_t dmax, const char *format, va_list ap) {
    if (format == nullptr || dest == nullptr || dmax == 0) return -1;
    const size_t n = dmax - 1 < kIntMax ? dmax : kIntMax + 1;
    const int r = vsnprintf(dest, n, format, ap);
    if (r < 0) {
        dest[0] = '\0';
        return -1;
    }
    dest[n - 1] = '\0';
    if (dmax > kIntMax && static_cast<size_t>(r) > kIntMax) return -1;
    if (static_cast<size_t>(r) < dmax) return r;
    dest[0] = '\0';
    return -1;
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_vsprintf_s, (char *, size_t, const char *, va_list), zrv_vsprintf_s);

ZRV_EXPORT int zrv_serv_sprintf_s(char *dest, size_t dmax, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = zrv_vsprintf_s(dest, dmax, format, ap);
    va_end(ap);
    return r;
}

// Formats at most `count` characters. When the text is longer than count but the destination
// has room for count, the text is kept cut at count and -1 tells the caller it was cut.
ZRV_HIDDEN int zrv_vsnprintf_s(char *dest, size_t dmax, size_t count, const char *format, va_list ap) {
    if (format == nullptr || dest == nullptr || dmax == 0) return -1;
    const size_t n = dmax - 1 >= count ? count + 1 : dmax;
    const int r = vsnprintf(dest, n, format, ap);
    if (r < 0) {
        dest[0] = '\0';
        return -1;
    }
    dest[n - 1] = '\0';
    if (dmax > count && static_cast<size_t>(r) > count) return -1;
    if (static_cast<size_t>(r) < dmax) return r;
    if (count != static_cast<size_t>(-1)) dest[0] = '\0';
    return -1;
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_vsnprintf_s, (char *, size_t, size_t, const char *, va_list), zrv_vsnprintf_s);

ZRV_EXPORT int zrv_serv_snprintf_s(char *dest, size_t dmax, size_t count, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = zrv_vsnprintf_s(dest, dmax, count, format, ap);
    va_end(ap);
    return r;
}

ZRV_EXPORT int zrv_serv_vfprintf_s(FILE *stream, const char *format, va_list ap) {
    return vfprintf(stream, format, ap);
}
ZRV_EXPORT int zrv_serv_vfprintf_stdout_s(const char *format, va_list ap) { return vfprintf(stdout, format, ap); }
ZRV_EXPORT int zrv_serv_vfprintf_stderr_s(const char *format, va_list ap) { return vfprintf(stderr, format, ap); }

#define ZRV_VARIADIC_TO(stream_expr, first)          \
    va_list ap;                                      \
    va_start(ap, first);                             \
    const int r = vfprintf(stream_expr, format, ap); \
    va_end(ap);                                      \
    return r

// Each wrapper is a function of its own (no shared addresses): callers may tell them apart.
ZRV_EXPORT int zrv_serv_printf_s(const char *format, ...) { ZRV_VARIADIC_TO(stdout, format); }
ZRV_EXPORT int zrv_serv_fprintf_stdout_s(const char *format, ...) { ZRV_VARIADIC_TO(stdout, format); }
ZRV_EXPORT int zrv_serv_fprintf_stderr_s(const char *format, ...) { ZRV_VARIADIC_TO(stderr, format); }
ZRV_EXPORT int zrv_serv_fprintf_s(FILE *stream, const char *format, ...) { ZRV_VARIADIC_TO(stream, format); }

ZRV_EXPORT int zrv_serv_sscanf_s(const char *str, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = vsscanf(str, format, ap);
    va_end(ap);
    return r;
}

ZRV_EXPORT int zrv_serv_fscanf_s(FILE *stream, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    const int r = vfscanf(stream, format, ap);
    va_end(ap);
    return r;
}
