// Shared declarations of the reference back-end's core (libzrv_core.so).
#pragma once

#include <cstdint>

#define ZRV_REF_EXPORT extern "C" __attribute__((visibility("default")))
#define ZRV_REF_HIDDEN __attribute__((visibility("hidden")))
// Another exported name of an extern "C" function of the same unit.
#define ZRV_REF_ALIAS(target) __attribute__((alias(#target)))

namespace zrv_ref {

// The wrapped libraries, opened by absolute path with RTLD_LOCAL when the core is loaded.
enum Library {
    OPENBLAS,
    LAPACKE,
    TMGLIB,
    FFTW3,
    FFTW3F,
    FFTW3_THREADS,
    FFTW3F_THREADS,
    UMFPACK,  // SuiteSparse's sparse LU (with AMD/COLAMD orderings): the sparse direct solvers
    CHOLMOD,  // SuiteSparse's sparse Cholesky
    kLibraries
};

// The address of NAME in the wrapped library's own handle, or null.
ZRV_REF_HIDDEN void *symbol(Library library, const char *name);

// The same, ending the process with a message when the symbol is missing: for functions the
// core cannot work without.
ZRV_REF_HIDDEN void *required_symbol(Library library, const char *name);

// Whether a return address lies in the code of the wrapped libraries or of what they loaded.
// Their calls into the library's entries use gfortran's conventions.
ZRV_REF_HIDDEN bool called_from_backend(const void *return_address);

// The wrapped symbol behind entry INDEX of the core's forward table (forwards.inc), and its library.
ZRV_REF_HIDDEN const char *forward_symbol(int index, Library *library);

// What binding the wrapped libraries' own calls past the library's entries needs to know
// (internal_calls.cpp): libzrv.so's load address (0 when it is not in the global scope), the
// objects of the global scope before it, whose definitions come first (the program, preloaded
// libraries), and the load address of each wrapped library.
constexpr int kMaxScopeObjects = 32;
struct BindingScope {
    uintptr_t library_base;
    int count;
    struct Object {
        const void *symbols, *strings, *gnu_hash, *sysv_hash;
    } objects[kMaxScopeObjects];
    uintptr_t wrapped_bases[kLibraries];
};
ZRV_REF_HIDDEN void find_binding_scope(BindingScope *scope);

// Binds the PLT slots by which a wrapped library calls its own functions through entries of
// libzrv.so that only forward to them, straight to those functions. Returns how many it bound.
ZRV_REF_HIDDEN int bind_internal_calls(struct dl_phdr_info *object, const BindingScope &scope);

// Reports an illegal argument of the core's own LAPACK-style routine NAME (upper case, no
// trailing blanks) as the wrapped libraries do: xerbla_ by name through the process's global
// scope, so that an application's own error handler receives it. POSITION is the argument's
// number (LAPACKE-style callers pass their negative codes as they are).
ZRV_REF_HIDDEN void report_illegal_argument(const char *name, int position);

// The text of message ID of the library's message table ("" for an unknown id).
ZRV_REF_HIDDEN const char *message_text(int id);

// A wrapped function that must exist, looked up once into SLOT: concurrent first calls store the
// same address (the core is built without thread-safe statics, so no guarded initialisation).
template <typename F>
F *cached_function(void *&slot, Library library, const char *name) {
    void *address = __atomic_load_n(&slot, __ATOMIC_ACQUIRE);
    if (address == nullptr) {
        address = required_symbol(library, name);
        __atomic_store_n(&slot, address, __ATOMIC_RELEASE);
    }
    return reinterpret_cast<F *>(address);
}

// Typed lookup of a wrapped function that must exist.
template <typename F>
F *function(Library library, const char *name) {
    return reinterpret_cast<F *>(required_symbol(library, name));
}

}  // namespace zrv_ref

// The wrapped function behind entry INDEX of the core's forward table (forwards.inc), or null.
extern "C" ZRV_REF_HIDDEN void *zrv_ref_forward_target(int index);
