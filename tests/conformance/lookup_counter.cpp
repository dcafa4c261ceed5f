// Counts the library's dlsym lookups by name (the rig's view of how often an entry resolved), and
// answers the lookups of names a test asked to see in between. Built without sanitizers, as the
// dlsym hook must be.
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "dlsym_hook.h"
#include "entry_rig.h"

namespace {
std::mutex lookup_mutex;
std::map<std::string, int> *lookup_counts = nullptr;  // made on first use, never destroyed
std::map<std::string, void *(*)(void *)> *answers = nullptr;
std::atomic<int> lookup_misalignment{0};
}  // namespace

extern "C" void *zrv_test_dlsym_hook(void *handle, const char *name, void *caller) {
    if (handle == RTLD_DEFAULT || !zrvtest::in_library_under_test(caller)) return nullptr;
    // The arguments lie where the stack pointer was at the call, which the interposer's pushes
    // keep at the alignment of the library's call of dlsym.
    lookup_misalignment = static_cast<int>(reinterpret_cast<uintptr_t>(&handle) % 16);
    void *(*wrap)(void *) = nullptr;
    {
        std::lock_guard<std::mutex> hold(lookup_mutex);
        if (lookup_counts == nullptr) lookup_counts = new std::map<std::string, int>;
        ++(*lookup_counts)[name];
        if (answers != nullptr && answers->count(name) > 0) wrap = (*answers)[name];
    }
    if (wrap == nullptr) return nullptr;
    void *function = reinterpret_cast<void *(*)(void *, const char *)>(zrv_test_real_dlsym())(handle, name);
    return function != nullptr ? wrap(function) : nullptr;
}

namespace rig {
void reset_lookups() {
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (lookup_counts != nullptr) lookup_counts->clear();
}

void answer_lookup(const std::string &name, void *(*wrap)(void *function)) {
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (answers == nullptr) answers = new std::map<std::string, void *(*)(void *)>;
    (*answers)[name] = wrap;
}

int last_lookup_misalignment() { return lookup_misalignment; }

int lookups(const std::string &name) {
    std::lock_guard<std::mutex> hold(lookup_mutex);
    if (lookup_counts == nullptr) return 0;
    auto it = lookup_counts->find(name);
    return it == lookup_counts->end() ? 0 : it->second;
}
}  // namespace rig
