// The GNU Fortran interface layer (libzrv_gf.so). The loader looks names up here before the
// core, so this layer gives the complex-valued functions gfortran's own convention (a
// single-precision result in edx:eax, a double-precision one through a hidden address that the
// callee pops), which programs compiled by gfortran expect when they call them as functions.
// Each name is an indirect function whose resolver returns the core's gfortran-convention
// implementation. Everything else is the core's.
extern "C" void *zrv_reference_gnu_complex(const char *name);
using gnu_function = void (*)();

#define ZRV_COMPLEX_WRAPPED(name, precision, arguments, library, symbol) ZRV_GNU_COMPLEX(name)
#define ZRV_COMPLEX_OWN(name, precision, arguments, function) ZRV_GNU_COMPLEX(name)
#define ZRV_GNU_COMPLEX(name)                                                        \
    extern "C" __attribute__((visibility("hidden"))) gnu_function resolve_##name() { \
        return reinterpret_cast<gnu_function>(zrv_reference_gnu_complex(#name));     \
    }                                                                                \
    extern "C" __attribute__((visibility("default"), ifunc("resolve_" #name))) void name();
#include "complex_functions.def"
