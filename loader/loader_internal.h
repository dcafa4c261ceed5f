// Shared state and hidden functions of the back-end loader.
#pragma once

#include "../service/visibility.h"
#include "layer_names.h"

namespace zrv {
constexpr int kPathSize = 4096;  // every path buffer, NUL included
constexpr int kFatalStatus = 2;  // the status of every fatal exit
}  // namespace zrv

// Layer selection. The two parsers take a layer variable's value (or null).
ZRV_HIDDEN int zrv_threading_index_of(const char *value);  // 0..4
ZRV_HIDDEN int zrv_interface_value_of(const char *value);  // 0 or 2
ZRV_HIDDEN int zrv_decide_threading_layer(void);           // final index 0..4
ZRV_HIDDEN const zrv::ThreadingLayer *zrv_threading_layer(int index);
ZRV_HIDDEN int zrv_determine_interface(void);
extern "C" const char *interface_cfg_names[3];
extern "C" const char *core_cfg_names;

// Library location and search.
ZRV_HIDDEN bool zrv_paths_discovered(void);
ZRV_HIDDEN void zrv_discover_paths(void);
ZRV_HIDDEN void *ZRV_Load_Lib(const char *name);
ZRV_HIDDEN void *ZRV_Load_OMP_Lib(const char *name);

// Resolver, lock and fatal exit (also called from the assembly entries).
ZRV_HIDDEN void *zrv_load_function(const char *name);
// The slow path of every entry, with an empty slot: resolves `name` into `slot` under the lock and
// returns what the slot then holds (null if the resolution failed and the exit handler returned).
// The assembly entries (entries/entry_protocol.inc) call it with `slot` in %eax and `name` in %edx
// and the stack as their caller left it, plus the return address: it realigns the stack itself.
ZRV_HIDDEN __attribute__((regparm(2), force_align_arg_pointer)) void *zrv_resolve_slot(void **slot, const char *name);
ZRV_HIDDEN void zrv_lock_setup(void);  // once, at load time
ZRV_HIDDEN void zrv_lock(void);
ZRV_HIDDEN void zrv_unlock(void);
ZRV_HIDDEN void zrv_iface_exit(int status);
