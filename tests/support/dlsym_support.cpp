// Support of the dlsym interposer (dlsym_interposer.S). Built without sanitizers: it may run
// before their runtimes are initialised.
#include <dlfcn.h>

#include <cstring>

#include "dlsym_hook.h"

extern "C" void *zrv_test_real_dlsym() {
    static void *real = dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    return real;
}

namespace zrvtest {
bool in_library_under_test(void *address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return false;
    const char *slash = std::strrchr(info.dli_fname, '/');
    const char *base = slash != nullptr ? slash + 1 : info.dli_fname;
    return std::strncmp(base, "libzrv.so", 9) == 0;
}
}  // namespace zrvtest
