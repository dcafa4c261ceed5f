// The wrapped libraries' calls of their own routines, bound straight to them.
//
// OpenBLAS's LAPACK calls DGEMM, ILAENV, DLAMCH, DISNAN ... by name through its procedure linkage
// table, and the dynamic linker binds those names in the global scope, where libzrv.so comes
// before the wrapped library. Left alone, every such call would travel through the library's
// entry and back (DGESVD of n = 200 makes about 100,000 of them, most to one-line functions) and
// take the entry's conversions (an entry that appends hidden lengths of 1 replaces the caller's).
//
// So, once the wrapped libraries are loaded, each PLT slot by which a wrapped library calls a
// function it defines itself receives that function's address, where the name binds to an entry
// of libzrv.so and the core forwards that entry's back-end name to this very function: the call
// then costs what it costs in OpenBLAS alone, and reaches what the entry would have reached.
// Everything else stays as the dynamic linker binds it:
//   - a name that something before libzrv.so in the global scope defines (the application's own
//     xerbla_ or ilaenv_, a preloaded library) is still what the wrapped library calls;
//   - a name the core implements itself (XERBLA, the complex-valued functions) still goes
//     through the entry to the core;
//   - an entry that converts its arguments is never bypassed (see gen_core.py, bindings.inc);
//   - a call into another wrapped library (LAPACKE's of DGESV) keeps its entry: one per call.
// The check of the global scope reads the objects' own hash tables rather than asking dlsym:
// there are thousands of slots. Addresses the wrapped libraries take of functions (GOT data
// words) are left alone.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "core.h"

namespace {

struct Binding {
    uint32_t hash;  // the name's GNU hash: the table is sorted by it
    const char *name;
    int forward;  // index into the core's forward table
};
#define ZRV_BINDING(hash, name, index) {hash, name, index},
const Binding kBindings[] = {
#include "bindings.inc"
    {0, nullptr, 0},
};
#undef ZRV_BINDING
constexpr int kBindingCount = sizeof kBindings / sizeof kBindings[0] - 1;

// The forward behind NAME (of GNU hash HASH), or -1.
int find_forward(const char *name, uint32_t hash) {
    int low = 0, high = kBindingCount;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (kBindings[middle].hash < hash)
            low = middle + 1;
        else
            high = middle;
    }
    for (int i = low; i < kBindingCount && kBindings[i].hash == hash; ++i)
        if (std::strcmp(kBindings[i].name, name) == 0) return kBindings[i].forward;
    return -1;
}

// Dynamic-section addresses are relocated in memory by the dynamic linker on i386; a value below
// the load address is still an offset.
const void *dynamic_address(uintptr_t base, Elf32_Addr value) {
    return reinterpret_cast<const void *>(value < base ? base + value : value);
}

struct Dynamic {
    const Elf32_Rel *plt_relocations = nullptr;
    size_t plt_relocation_bytes = 0;
    bool plt_rel = false;
    const Elf32_Sym *symbols = nullptr;
    const char *strings = nullptr;
    const uint32_t *gnu_hash = nullptr, *sysv_hash = nullptr;
    uintptr_t relro_begin = 0, relro_end = 0;
};

Dynamic read_dynamic(const dl_phdr_info *object) {
    Dynamic d;
    const uintptr_t base = object->dlpi_addr;
    const Elf32_Dyn *dynamic = nullptr;
    for (int i = 0; i < object->dlpi_phnum; ++i) {
        const Elf32_Phdr &segment = object->dlpi_phdr[i];
        if (segment.p_type == PT_DYNAMIC) dynamic = reinterpret_cast<const Elf32_Dyn *>(base + segment.p_vaddr);
        if (segment.p_type == PT_GNU_RELRO) {
            d.relro_begin = base + segment.p_vaddr;
            d.relro_end = d.relro_begin + segment.p_memsz;
        }
    }
    for (const Elf32_Dyn *e = dynamic; e != nullptr && e->d_tag != DT_NULL; ++e) {
        const void *address = dynamic_address(base, e->d_un.d_ptr);
        switch (e->d_tag) {
        case DT_JMPREL: d.plt_relocations = static_cast<const Elf32_Rel *>(address); break;
        case DT_PLTRELSZ: d.plt_relocation_bytes = e->d_un.d_val; break;
        case DT_PLTREL: d.plt_rel = e->d_un.d_val == DT_REL; break;
        case DT_SYMTAB: d.symbols = static_cast<const Elf32_Sym *>(address); break;
        case DT_STRTAB: d.strings = static_cast<const char *>(address); break;
        case DT_GNU_HASH: d.gnu_hash = static_cast<const uint32_t *>(address); break;
        case DT_HASH: d.sysv_hash = static_cast<const uint32_t *>(address); break;
        default: break;
        }
    }
    return d;
}

uint32_t gnu_hash(const char *name) {
    uint32_t h = 5381;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c != 0; ++c) h = h * 33 + *c;
    return h;
}

uint32_t sysv_hash(const char *name) {
    uint32_t h = 0;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(name); *c != 0; ++c) {
        h = (h << 4) + *c;
        const uint32_t g = h & 0xf0000000u;
        if (g != 0) h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

bool is_definition(const Elf32_Sym &symbol) {
    const int binding = ELF32_ST_BIND(symbol.st_info);
    return symbol.st_shndx != SHN_UNDEF && (binding == STB_GLOBAL || binding == STB_WEAK);
}

// Whether an object defines NAME, by its own hash table (GNU or System V).
bool defines(const zrv_ref::BindingScope::Object &object, const char *name, uint32_t hash) {
    const auto *symbols = static_cast<const Elf32_Sym *>(object.symbols);
    const char *strings = static_cast<const char *>(object.strings);
    if (const auto *table = static_cast<const uint32_t *>(object.gnu_hash)) {
        const uint32_t buckets = table[0], first = table[1], bloom_words = table[2], shift = table[3];
        const uint32_t *bloom = table + 4, *bucket = bloom + bloom_words, *chain = bucket + buckets;
        const uint32_t word = bloom[(hash / 32) % bloom_words];
        const uint32_t mask = (1u << (hash % 32)) | (1u << ((hash >> shift) % 32));
        if ((word & mask) != mask) return false;
        for (uint32_t i = bucket[hash % buckets]; i >= first && i != 0; ++i) {
            const uint32_t h = chain[i - first];
            if ((h | 1) == (hash | 1) && std::strcmp(strings + symbols[i].st_name, name) == 0)
                return is_definition(symbols[i]);
            if (h & 1) break;
        }
        return false;
    }
    if (const auto *table = static_cast<const uint32_t *>(object.sysv_hash)) {
        const uint32_t buckets = table[0];
        const uint32_t *bucket = table + 2, *chain = bucket + buckets;
        for (uint32_t i = bucket[sysv_hash(name) % buckets]; i != STN_UNDEF; i = chain[i])
            if (std::strcmp(strings + symbols[i].st_name, name) == 0) return is_definition(symbols[i]);
        return false;
    }
    return true;  // no table to ask: assume it does, and leave the call alone
}

// Whether NAME, looked up in the global scope, binds to libzrv.so: nothing before it defines the
// name (and libzrv.so defines every name of the bindings).
bool binds_to_library(const zrv_ref::BindingScope &scope, const char *name, uint32_t hash) {
    for (int i = 0; i < scope.count; ++i)
        if (defines(scope.objects[i], name, hash)) return false;
    return true;
}

struct ScopeSearch {
    zrv_ref::BindingScope scope;
    bool found;
};

int collect_scope_object(dl_phdr_info *object, size_t, void *data) {
    auto *search = static_cast<ScopeSearch *>(data);
    if (object->dlpi_addr == search->scope.library_base) {
        search->found = true;
        return 1;
    }
    const Dynamic d = read_dynamic(object);
    if (d.symbols == nullptr || d.strings == nullptr) return 0;
    if (search->scope.count == zrv_ref::kMaxScopeObjects) return 1;  // too many to be sure: bind nothing
    search->scope.objects[search->scope.count++] = {d.symbols, d.strings, d.gnu_hash, d.sysv_hash};
    return 0;
}

// The read-only-after-relocation segment of an object, opened for stores while slots in it are
// bound (a library linked with -z now keeps its PLT slots there) and closed again after.
class RelroWindow {
public:
    // The pages the dynamic linker made read-only: those from the segment's first to the one its
    // end lies in, that one excluded (it also holds writable data).
    RelroWindow(uintptr_t begin, uintptr_t end) {
        const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        begin_ = begin & ~(page - 1);
        end_ = end & ~(page - 1);
    }
    RelroWindow(const RelroWindow &) = delete;
    RelroWindow &operator=(const RelroWindow &) = delete;
    ~RelroWindow() {
        if (open_) mprotect(reinterpret_cast<void *>(begin_), end_ - begin_, PROT_READ);
    }
    // Stores VALUE in SLOT; false if the slot lies in the segment and it cannot be opened.
    bool store(Elf32_Addr *slot, Elf32_Addr value) {
        const auto address = reinterpret_cast<uintptr_t>(slot);
        if (address >= begin_ && address < end_ && !open_) {
            if (mprotect(reinterpret_cast<void *>(begin_), end_ - begin_, PROT_READ | PROT_WRITE) != 0) return false;
            open_ = true;
        }
        *slot = value;
        return true;
    }

private:
    uintptr_t begin_, end_;
    bool open_ = false;
};

}  // namespace

namespace zrv_ref {

void find_binding_scope(BindingScope *scope) {
    ScopeSearch search{};
    Dl_info info;
    void *loader = dlsym(RTLD_DEFAULT, "zrv_sdl_load_function");
    if (loader != nullptr && dladdr(loader, &info) != 0) {
        search.scope.library_base = reinterpret_cast<uintptr_t>(info.dli_fbase);
        dl_iterate_phdr(collect_scope_object, &search);
    }
    if (!search.found) search.scope.library_base = 0;
    *scope = search.scope;
}

int bind_internal_calls(dl_phdr_info *object, const BindingScope &scope) {
    if (scope.library_base == 0) return 0;
    const Dynamic d = read_dynamic(object);
    if (d.plt_relocations == nullptr || !d.plt_rel || d.symbols == nullptr || d.strings == nullptr) return 0;
    RelroWindow relro(d.relro_begin, d.relro_end);
    int bound = 0;
    for (size_t i = 0; i < d.plt_relocation_bytes / sizeof(Elf32_Rel); ++i) {
        const Elf32_Rel &relocation = d.plt_relocations[i];
        const Elf32_Sym &symbol = d.symbols[ELF32_R_SYM(relocation.r_info)];
        // Only the object's calls of its own functions: the wrapped function is then this
        // definition (a call into another wrapped library, LAPACKE's of DGESV say, keeps its entry).
        if (ELF32_R_TYPE(relocation.r_info) != R_386_JMP_SLOT || !is_definition(symbol) ||
            ELF32_ST_TYPE(symbol.st_info) != STT_FUNC)
            continue;
        const char *name = d.strings + symbol.st_name;
        const uint32_t hash = gnu_hash(name);
        const int forward = find_forward(name, hash);
        if (forward < 0) continue;
        Library library;
        const char *target = forward_symbol(forward, &library);
        if (scope.wrapped_bases[library] == 0 || scope.wrapped_bases[library] != object->dlpi_addr ||
            std::strcmp(target, name) != 0 || !binds_to_library(scope, name, hash))
            continue;
        if (!relro.store(reinterpret_cast<Elf32_Addr *>(object->dlpi_addr + relocation.r_offset),
                         static_cast<Elf32_Addr>(object->dlpi_addr + symbol.st_value)))
            break;
        ++bound;
    }
    return bound;
}

}  // namespace zrv_ref
