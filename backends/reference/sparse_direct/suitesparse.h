// UMFPACK and CHOLMOD as the sparse direct solvers call them: every function through the address
// found in the wrapped library's own handle (never by name), looked up once.
#pragma once

#include <suitesparse/cholmod.h>
#include <suitesparse/umfpack.h>

#include "../core.h"

namespace zrv_sd {

// CALL(UMFPACK, umfpack_di_symbolic)(...) calls the wrapped library's function of that name, with
// the type the SuiteSparse header gives it.
#define ZRV_SD_CALL(library, name)                                                      \
    ([]() {                                                                             \
        static void *slot;                                                              \
        return zrv_ref::cached_function<decltype(name)>(slot, zrv_ref::library, #name); \
    }())

}  // namespace zrv_sd
