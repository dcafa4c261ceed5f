// Where the back-end libraries are looked for, in the order of search_order.h.
//
// Candidates are built in fresh 4,096-byte buffers with the bounded functions. A combination that
// does not fit ends up empty, and an empty candidate is skipped rather than opened: dlopen of ""
// would hand back the main program instead of failing.
#include <dlfcn.h>
#include <unistd.h>

#include <cstring>

#include "../service/service_internal.h"
#include "loader_internal.h"
#include "search_order.h"

using zrv::kPathSize;

namespace {
char DispLibCWD[kPathSize];   // working directory at load time, with "/"
char DispLibPath[kPathSize];  // this library's directory, with "/"; empty until discovered
char EXEPath[kPathSize];      // the executable's directory, with "/"; empty if unknown
const char *const OMP_Path = zrv::kRuntimeDirectory;

constexpr int kOffloadFlags = RTLD_LAZY | RTLD_GLOBAL;  // 0x101, as the offload loader expects
using SinkLoader = int (*)(const char *, const char *, const char *, int, void *);
SinkLoader VRTLoader = nullptr;
int VRTLoaderLoaded = 0;

const char *own_file_name() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&zrv_discover_paths), &info) != 0 && info.dli_fname != nullptr)
        return info.dli_fname;
    return "libzrv.so";
}

// Cuts a path after its last "/", leaving its directory with the trailing "/".
void keep_directory(char *path) {
    char *slash = std::strrchr(path, '/');
    if (slash != nullptr && zrv_strnlen_s(path, kPathSize) < kPathSize - 1) slash[1] = '\0';
}

bool has_directory_part(const char *name) { return std::memchr(name, '/', zrv_strnlen_s(name, kPathSize)) != nullptr; }

void *open_candidate(const char *path, int flags) {
    if (path[0] == '\0') return nullptr;
    void *handle = dlopen(path, flags);
    if (handle == nullptr) dlerror();  // clear the error state; the caller reports by name
    return handle;
}

void *open_in(const char *directory, const char *subdirectory, const char *name) {
    char candidate[kPathSize] = {};
    zrv_strncpy_s(candidate, kPathSize, directory, kPathSize);
    if (subdirectory != nullptr) zrv_strncat_s(candidate, kPathSize, subdirectory, kPathSize);
    zrv_strncat_s(candidate, kPathSize, name, kPathSize);
    return open_candidate(candidate, RTLD_LAZY | RTLD_GLOBAL);
}

bool exe_directory_differs() {
    if (EXEPath[0] == '\0') return false;
    return zrv_strnlen_s(DispLibPath, kPathSize) != zrv_strnlen_s(EXEPath, kPathSize) ||
           std::strncmp(DispLibPath, EXEPath, kPathSize) != 0;
}

SinkLoader offload_loader() {
    if (VRTLoaderLoaded == 0) {
        VRTLoader = reinterpret_cast<SinkLoader>(dlsym(RTLD_DEFAULT, "VRTProcessLoadSinkLibraryFromFile"));
        VRTLoaderLoaded = 1;
    }
    return VRTLoader;
}

// Asks the offload runtime to load the library, then picks it up if it is now in the process.
void *open_through_offload(const char *name, const char *search_path) {
    SinkLoader loader = offload_loader();
    if (loader == nullptr) return nullptr;
    int output = 0;
    if (loader(name, name, search_path, kOffloadFlags, &output) != 0) return nullptr;
    // Picked up only if the runtime loaded it; the error state is cleared either way.
    void *handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    dlerror();
    return handle;
}

void *open_at(zrv::SearchPlace place, const char *name) {
    switch (place) {
    case zrv::SearchPlace::BesideLibrary: return open_in(DispLibPath, nullptr, name);
    case zrv::SearchPlace::BesideProgram: return open_in(EXEPath, nullptr, name);
    case zrv::SearchPlace::RuntimeDirectory: return open_in(DispLibPath, OMP_Path, name);
    case zrv::SearchPlace::LinkerSearch: return open_candidate(name, RTLD_LAZY | RTLD_GLOBAL);
    case zrv::SearchPlace::Offload: {
        char value[kPathSize];
        if (zrv_getenv_filtered("QCA_LD_LIBRARY_PATH", value, kPathSize) > 0)
            if (void *h = open_through_offload(name, value)) return h;
        if (zrv_getenv_filtered("LD_LIBRARY_PATH", value, kPathSize) <= 0) return nullptr;
        return open_through_offload(name, value);
    }
    }
    return nullptr;
}

void *search(const char *name, bool runtime) {
    if (name == nullptr) return nullptr;
    const bool bare = !has_directory_part(name);
    for (const zrv::SearchStep &step : zrv::kSearchOrder)
        if (zrv::search_step_applies(step.place, bare, exe_directory_differs(), runtime))
            if (void *h = open_at(step.place, name)) return h;
    return nullptr;
}
}  // namespace

// The working directory is taken at load time: a library opened by a relative path is found
// relative to it later, even if the program changes directory in between.
ZRV_HIDDEN __attribute__((constructor)) void _Init_ZRV_Loader(void) {
    zrv_lock_setup();
    if (getcwd(DispLibCWD, kPathSize) == nullptr) {
        DispLibCWD[0] = '\0';
        zrv_print(zrv::kStderr, zrv::kMsgCannotLoad, 1, own_file_name());
        zrv_iface_exit(zrv::kFatalStatus);
        return;
    }
    if (zrv_strnlen_s(DispLibCWD, kPathSize) < kPathSize - 1) zrv_strncat_s(DispLibCWD, kPathSize - 1, "/", 1);
}

ZRV_HIDDEN bool zrv_paths_discovered(void) { return DispLibPath[0] != '\0'; }

ZRV_HIDDEN void zrv_discover_paths(void) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&zrv_discover_paths), &info) != 0 && info.dli_fname != nullptr) {
        if (info.dli_fname[0] != '/') {
            zrv_strncpy_s(DispLibPath, kPathSize, DispLibCWD, kPathSize);
            zrv_strncat_s(DispLibPath, kPathSize, info.dli_fname, kPathSize);
        } else {
            zrv_strncpy_s(DispLibPath, kPathSize, info.dli_fname, kPathSize);
        }
        keep_directory(DispLibPath);
    }

    const ssize_t n = readlink("/proc/self/exe", EXEPath, kPathSize);
    if (n < 1 || n > kPathSize - 1) {
        EXEPath[0] = '\0';
        zrv_print(zrv::kStderr, zrv::kMsgCannotLoad, 1, "<zrv-loader>");
        zrv_iface_exit(zrv::kFatalStatus);
        return;  // go on without an executable directory
    }
    EXEPath[n] = '\0';
    keep_directory(EXEPath);
}

// Core, threading-layer and interface-layer libraries. A process with a static libc loads none.
ZRV_HIDDEN void *ZRV_Load_Lib(const char *name) {
    if (zrv_libc_is_static()) return nullptr;
    return search(name, false);
}

// Threading runtimes: the same search with the compiler runtime directory as an extra candidate.
ZRV_HIDDEN void *ZRV_Load_OMP_Lib(const char *name) { return search(name, true); }
