// Tells whether the C library was linked into the executable itself. A process with a static libc
// cannot load shared back-end libraries safely, so the library search refuses to try.
#include <dlfcn.h>

#include <cstdio>

#include "service_internal.h"

ZRV_HIDDEN int zrv_libc_is_static(void) {
    Dl_info info{};
    // printf as this process resolves it: inside libc.so when libc is shared, else in no object.
    return dladdr(reinterpret_cast<void *>(&printf), &info) == 0 ? 1 : 0;
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_libc_is_static, (void), zrv_libc_is_static);
