// The slot protocol of entry_protocol.inc for entries written in C++: the same private,
// aligned 32-bit slot, filled under the loader lock by the same slow path as the assembly
// entries' (zrv_resolve_slot), and never called through while empty.
#pragma once

#include "../loader/loader_internal.h"

// The function in `slot`, resolving `backend` into it first if it is empty; null if it stays
// empty (the resolver reported the failure and the application's exit handler returned).
inline void *zrv_slot_function(void **slot, const char *backend) {
    void *function = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    return function != nullptr ? function : zrv_resolve_slot(slot, backend);
}
