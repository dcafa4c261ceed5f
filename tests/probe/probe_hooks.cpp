// The probe's dlsym hook: traces the library's lookups and answers the offload runtime's loader
// lookup. Built without sanitizers, as the dlsym hook must be.
#include <dlfcn.h>

#include <cstring>

#include "dlsym_hook.h"
#include "probe.h"

extern "C" void *zrv_test_dlsym_hook(void *handle, const char *name, void *caller) {
    if (!zrvtest::in_library_under_test(caller)) return nullptr;
    if (tracing) out("dlsym %s\n", name);
    if (handle == RTLD_DEFAULT && offload_present && std::strcmp(name, "VRTProcessLoadSinkLibraryFromFile") == 0)
        return reinterpret_cast<void *>(&fake_sink_loader);
    return nullptr;
}
