// Filtered environment reader. While the environment mode is on (a value above 0), only the four
// variables the loader and the message code need are visible; every other name reads as unset.
#include <cstdlib>
#include <cstring>

#include "service_internal.h"

namespace {
int zrv_disable_env_variables = 0;

const char *const kPassList[] = {"QCA_LD_LIBRARY_PATH", "LD_LIBRARY_PATH", "ZRVROOT", "LANG"};

bool on_pass_list(const char *name) {
    for (const char *allowed : kPassList)
        if (std::strcmp(name, allowed) == 0) return true;
    return false;
}

// Emptying writes only the first byte, and never into a buffer of size 0 or less.
void empty(char *buffer, int size) {
    if (size > 0) buffer[0] = '\0';
}
}  // namespace

ZRV_EXPORT void zrv_serv_set_envmode_variable(int mode) { zrv_disable_env_variables = mode; }
ZRV_EXPORT int zrv_serv_get_envmode_variable(void) { return zrv_disable_env_variables; }

// Returns the value's length when it was copied, 0 (empty buffer) when the variable is unset,
// empty or hidden, and minus the length (empty buffer) when the value does not fit in `size`.
// A null name reads as unset. Sizes above 4,096 are served as 4,096: the copy is bounded there,
// so a value of 4,096 characters or more never fits (rather than reporting a copy that was
// refused).
ZRV_HIDDEN int zrv_getenv_filtered(const char *name, char *buffer, int size) {
    if (name == nullptr || (zrv_disable_env_variables > 0 && !on_pass_list(name))) {
        empty(buffer, size);
        return 0;
    }
    const char *value = std::getenv(name);
    if (value == nullptr) {
        empty(buffer, size);
        return 0;
    }
    const int length = static_cast<int>(zrv_strnlen_s(value, zrv::kStrMax));
    if (length < size && static_cast<size_t>(length) < zrv::kStrMax) {
        const size_t room = size < static_cast<int>(zrv::kStrMax) ? static_cast<size_t>(size) : zrv::kStrMax;
        zrv_strncpy_s(buffer, room, value, room);
        return length;
    }
    empty(buffer, size);
    return -length;
}
ZRV_PUBLIC_ALIAS(int, zrv_serv_getenv, (const char *, char *, int), zrv_getenv_filtered);
