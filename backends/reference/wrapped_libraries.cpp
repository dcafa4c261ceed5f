// Opens the wrapped libraries and looks their functions up in their own handles.
//
// The library (libzrv.so) exports the very names that OpenBLAS, LAPACKE and FFTW3 export, and it
// is loaded first, so a call by name from here would reach the library's entry again and loop.
// The wrapped libraries are therefore opened by absolute path with RTLD_LOCAL and only ever
// called through addresses from dlsym on their own handles. Their internal calls by name still
// go through the process's global scope: to the application's own xerbla_ or ilaenv_ if it has
// one, otherwise to the library's entries, which the core then binds past wherever the entry
// would only have forwarded to a wrapped function (internal_calls.cpp).
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core.h"

namespace {

const char *const kPaths[zrv_ref::kLibraries] = {
    ZRV_REF_PATH_OPENBLAS, ZRV_REF_PATH_LAPACKE, ZRV_REF_PATH_TMGLIB,
    ZRV_REF_PATH_FFTW3, ZRV_REF_PATH_FFTW3F, ZRV_REF_PATH_FFTW3_THREADS, ZRV_REF_PATH_FFTW3F_THREADS,
};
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

__attribute__((constructor(101))) void open_wrapped_libraries() {
    dl_iterate_phdr(remember_object, nullptr);
    for (int i = 0; i < zrv_ref::kLibraries; ++i) {
        handles[i] = dlopen(kPaths[i], RTLD_LAZY | RTLD_LOCAL);
        if (handles[i] == nullptr) std::fprintf(stderr, "libzrv_core.so: %s\n", dlerror());
    }
    static zrv_ref::BindingScope scope;
    zrv_ref::find_binding_scope(&scope);
    for (int i = 0; i < zrv_ref::kLibraries; ++i) {
        link_map *map = nullptr;
        if (handles[i] != nullptr && dlinfo(handles[i], RTLD_DI_LINKMAP, &map) == 0) scope.wrapped_bases[i] = map->l_addr;
    }
    dl_iterate_phdr(record_new_object, &scope);
}

}  // namespace

namespace zrv_ref {

void *symbol(Library library, const char *name) {
    return handles[library] != nullptr ? dlsym(handles[library], name) : nullptr;
}

void *required_symbol(Library library, const char *name) {
    void *address = symbol(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "libzrv_core.so: %s has no function %s\n", kPaths[library], name);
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
