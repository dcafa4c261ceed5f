// The resolver behind every forwarding symbol of the core (forwards.S, generated from the entry
// tables): the address of the wrapped function for the symbol's index.
#include "core.h"

namespace {
struct Forward {
    zrv_ref::Library library;
    const char *name;
};
#define ZRV_FORWARD(library, name) {zrv_ref::library, name},
const Forward kForwards[] = {
#include "forwards.inc"
    {zrv_ref::OPENBLAS, nullptr},  // keeps the array non-empty while no table names a wrapped function
};
#undef ZRV_FORWARD
}  // namespace

extern "C" ZRV_REF_HIDDEN void *zrv_ref_forward_target(int index) {
    return zrv_ref::symbol(kForwards[index].library, kForwards[index].name);
}

namespace zrv_ref {
const char *forward_symbol(int index, Library *library) {
    *library = kForwards[index].library;
    return kForwards[index].name;
}
}  // namespace zrv_ref
