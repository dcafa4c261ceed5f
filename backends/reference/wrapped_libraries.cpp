// Opens the wrapped libraries and looks their functions up in their own handles.
//
// The library (libzrv.so) exports the very names that OpenBLAS, LAPACKE and FFTW3 export, and it
// is loaded first, so a call by name from here would reach the library's entry again and loop.
// The wrapped libraries are therefore opened by absolute path with RTLD_LOCAL and only ever
// called through addresses from dlsym on their own handles. Their internal calls by name still
// go through the process's global scope: to the application's own xerbla_ or ilaenv_ if it has
// one, otherwise to the library's entries, which the core then binds past wherever the entry
// would only have forwarded to a wrapped function (internal_calls.cpp).
//
// Each library's file was found when the back-end was configured; a variable can name another
// copy at run time (kWrapped below), and zrv-info reports what was opened and why one did not
// load (zrv_reference_wrapped_library).
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core.h"

namespace {

// Each library's name, the variable that replaces its file at run time, and the file found when
// the back-end was configured. The variables are read with secure_getenv: a set-user-ID program
// ignores them, as the dynamic linker ignores LD_LIBRARY_PATH there.
struct Wrapped {
    const char *name;
    const char *variable;
    const char *configured;
};
const Wrapped kWrapped[zrv_ref::kLibraries] = {
    {"OpenBLAS", "ZRV_REFERENCE_OPENBLAS", ZRV_REF_PATH_OPENBLAS},
    {"LAPACKE", "ZRV_REFERENCE_LAPACKE", ZRV_REF_PATH_LAPACKE},
    {"TMGLIB", "ZRV_REFERENCE_TMGLIB", ZRV_REF_PATH_TMGLIB},
    {"FFTW3", "ZRV_REFERENCE_FFTW3", ZRV_REF_PATH_FFTW3},
    {"FFTW3f", "ZRV_REFERENCE_FFTW3F", ZRV_REF_PATH_FFTW3F},
    {"FFTW3-threads", "ZRV_REFERENCE_FFTW3_THREADS", ZRV_REF_PATH_FFTW3_THREADS},
    {"FFTW3f-threads", "ZRV_REFERENCE_FFTW3F_THREADS", ZRV_REF_PATH_FFTW3F_THREADS},
    {"UMFPACK", "ZRV_REFERENCE_UMFPACK", ZRV_REF_PATH_UMFPACK},
    {"CHOLMOD", "ZRV_REFERENCE_CHOLMOD", ZRV_REF_PATH_CHOLMOD},
};
const char *paths[zrv_ref::kLibraries];   // the file opened
bool from_variable[zrv_ref::kLibraries];  // named by its variable rather than configured
char errors[zrv_ref::kLibraries][512];    // why it did not load; empty if it did
void *handles[zrv_ref::kLibraries];

// Executable segments of the objects that the wrapped libraries brought into the process.
struct Range {
    uintptr_t begin, end;
};
constexpr int kMaxRanges = 64;
Range ranges[kMaxRanges];
int range_count = 0;

constexpr int kMaxObjects = 256;
uintptr_t objects_before[kMaxObjects];
int objects_before_count = 0;

int remember_object(dl_phdr_info *info, size_t, void *) {
    if (objects_before_count < kMaxObjects) objects_before[objects_before_count++] = info->dlpi_addr;
    return 0;
}

bool was_loaded_before(uintptr_t base) {
    for (int i = 0; i < objects_before_count; ++i)
        if (objects_before[i] == base) return true;
    return false;
}

bool is_wrapped_handle(uintptr_t base) {
    for (void *handle : handles) {
        link_map *map = nullptr;
        if (handle != nullptr && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map->l_addr == base) return true;
    }
    return false;
}

// For each object the wrapped libraries consist of or brought in: its code's address ranges, and
// its own calls bound past the library's entries (internal_calls.cpp).
int record_new_object(dl_phdr_info *info, size_t, void *bindings) {
    if (was_loaded_before(info->dlpi_addr) && !is_wrapped_handle(info->dlpi_addr)) return 0;
    zrv_ref::bind_internal_calls(info, *static_cast<const zrv_ref::BindingScope *>(bindings));
    for (int i = 0; i < info->dlpi_phnum && range_count < kMaxRanges; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0) {
            const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
            ranges[range_count++] = {begin, begin + segment.p_memsz};
        }
    }
    return 0;
}

// FFTW's planner may serve one thread at a time. The application plans through the library's FFTW3
// entries, the DFTI functions plan for their descriptors: FFTW's own planner lock (3.3.5 and
// later, in its threads library) makes the two safe together, whoever plans.
void make_fftw_planners_thread_safe() {
    const std::pair<zrv_ref::Library, const char *> kPlanners[] = {
        {zrv_ref::FFTW3_THREADS, "fftw_make_planner_thread_safe"},
        {zrv_ref::FFTW3F_THREADS, "fftwf_make_planner_thread_safe"}};
    for (const auto &[library, name] : kPlanners)
        if (auto *make_safe = reinterpret_cast<void (*)()>(zrv_ref::symbol(library, name))) make_safe();
}

__attribute__((constructor(101))) void open_wrapped_libraries() {
    dl_iterate_phdr(remember_object, nullptr);
    for (int i = 0; i < zrv_ref::kLibraries; ++i) {
        const char *chosen = secure_getenv(kWrapped[i].variable);
        from_variable[i] = chosen != nullptr && chosen[0] != '\0';
        paths[i] = from_variable[i] ? chosen : kWrapped[i].configured;
        handles[i] = dlopen(paths[i], RTLD_LAZY | RTLD_LOCAL);
        if (handles[i] == nullptr) {
            const char *error = dlerror();
            std::snprintf(errors[i], sizeof errors[i], "%s", error != nullptr ? error : "cannot be loaded");
            std::fprintf(stderr, "libzrv_core.so: %s: %s\n", kWrapped[i].name, errors[i]);
        }
    }
    static zrv_ref::BindingScope scope;
    zrv_ref::find_binding_scope(&scope);
    for (int i = 0; i < zrv_ref::kLibraries; ++i) {
        link_map *map = nullptr;
        if (handles[i] != nullptr && dlinfo(handles[i], RTLD_DI_LINKMAP, &map) == 0)
            scope.wrapped_bases[i] = map->l_addr;
    }
    dl_iterate_phdr(record_new_object, &scope);
    make_fftw_planners_thread_safe();
}

}  // namespace

namespace zrv_ref {

void *symbol(Library library, const char *name) {
    return handles[library] != nullptr ? dlsym(handles[library], name) : nullptr;
}

void *required_symbol(Library library, const char *name) {
    void *address = symbol(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "libzrv_core.so: %s has no function %s\n", paths[library], name);
        std::exit(2);
    }
    return address;
}

bool called_from_backend(const void *return_address) {
    const auto address = reinterpret_cast<uintptr_t>(return_address);
    for (int i = 0; i < range_count; ++i)
        if (address >= ranges[i].begin && address < ranges[i].end) return true;
    return false;
}

}  // namespace zrv_ref

// For zrv-info: the wrapped library INDEX (0 up), its name, the variable that can replace it, the
// file opened, whether that came from the variable, and why it did not load (null if it did).
// Returns 0 past the last one.
ZRV_REF_EXPORT int zrv_reference_wrapped_library(int index, const char **name, const char **variable, const char **path,
                                                 int *from_the_variable, const char **error) {
    if (index < 0 || index >= zrv_ref::kLibraries) return 0;
    *name = kWrapped[index].name;
    *variable = kWrapped[index].variable;
    *path = paths[index];
    *from_the_variable = from_variable[index] ? 1 : 0;
    *error = handles[index] != nullptr ? nullptr : errors[index];
    return 1;
}
