// Hidden names of the service functions that the library calls itself.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "message_ids.h"
#include "visibility.h"

ZRV_HIDDEN size_t zrv_strnlen_s(const char *s, size_t dmax);
ZRV_HIDDEN int zrv_strncpy_s(char *dest, size_t dmax, const char *src, size_t slen);
ZRV_HIDDEN int zrv_strncat_s(char *dest, size_t dmax, const char *src, size_t slen);
ZRV_HIDDEN void zrv_mem_prim_set(void *dest, size_t n, unsigned char value);
ZRV_HIDDEN void zrv_mem_prim_move(void *dest, const void *src, size_t n);
ZRV_HIDDEN void zrv_str_constraint(const char *msg, int error);
ZRV_HIDDEN void zrv_mem_constraint(const char *msg, int error);
ZRV_HIDDEN int zrv_vsprintf_s(char *dest, size_t dmax, const char *format, va_list ap);
ZRV_HIDDEN int zrv_getenv_filtered(const char *name, char *buffer, int size);
ZRV_HIDDEN int zrv_libc_is_static(void);
ZRV_HIDDEN void zrv_print(int stream, int id, int count, ...);

namespace zrv {
constexpr size_t kStrMax = 4096;        // bound of every string function
constexpr size_t kMemMax = 0x10000000;  // bound of every memory function (256 MiB)

enum ResultCode : int {
    kOk = 0,
    kNullPointer = 400,
    kZeroSize = 401,
    kAboveMax = 403,
    kOverlap = 404,
    kNoSpace = 406,
    kUnterminated = 407,
};
}  // namespace zrv
