// Counts the library's dlsym lookups by name (the rig's view of how often an entry resolved).
// Built without sanitizers, as the dlsym hook must be.
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "dlsym_hook.h"
#include "entry_rig.h"

namespace {
std::mutex lookup_mutex;
std::map<std::string, int> *lookup_counts = nullptr;  // made on first use, never destroyed
}  // namespace

extern "C" void *zrv_test_dlsym_hook(void *handle, const char *name, void *caller) {
    if (handle == RTLD_DEFAULT || !zrvtest::in_library_under_test(caller)) return nullptr;
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (lookup_counts == nullptr) lookup_counts = new std::map<std::string, int>;
    ++(*lookup_counts)[name];
    return nullptr;
}

namespace rig {
void reset_lookups() {
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (lookup_counts != nullptr) lookup_counts->clear();
}

int lookups(const std::string &name) {
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (lookup_counts == nullptr) return 0;
    auto it = lookup_counts->find(name);
    return it == lookup_counts->end() ? 0 : it->second;
}
}  // namespace rig
