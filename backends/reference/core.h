// Shared declarations of the reference back-end's core (libzrv_core.so).
#pragma once

#define ZRV_REF_EXPORT extern "C" __attribute__((visibility("default")))
#define ZRV_REF_HIDDEN __attribute__((visibility("hidden")))
// Another exported name of an extern "C" function of the same unit.
#define ZRV_REF_ALIAS(target) __attribute__((alias(#target)))

namespace zrv_ref {

// The wrapped libraries, opened by absolute path with RTLD_LOCAL when the core is loaded.
enum Library { OPENBLAS, LAPACKE, TMGLIB, FFTW3, FFTW3F, FFTW3_THREADS, FFTW3F_THREADS, kLibraries };

// The address of NAME in the wrapped library's own handle, or null.
ZRV_REF_HIDDEN void *symbol(Library library, const char *name);

// The same, ending the process with a message when the symbol is missing: for functions the
// core cannot work without.
ZRV_REF_HIDDEN void *required_symbol(Library library, const char *name);

// Whether a return address lies in the code of the wrapped libraries or of what they loaded.
// Their calls into the library's entries use gfortran's conventions.
ZRV_REF_HIDDEN bool called_from_backend(const void *return_address);

// Typed lookup of a wrapped function that must exist.
template <typename F>
F *function(Library library, const char *name) {
    return reinterpret_cast<F *>(required_symbol(library, name));
}

}  // namespace zrv_ref
