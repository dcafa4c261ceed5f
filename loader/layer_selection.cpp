// Which threading layer and which interface layer the process uses, decided once: by the first
// setter call, or from ZRV_THREADING_LAYER / ZRV_INTERFACE_LAYER at the first back-end load (or
// the first data-fitting call, for the interface). Later setter calls only report the decision.
//
// The decisions are single words changed by compare-and-swap from "undecided" (-1), so that of
// two threads deciding at once exactly one decision stands and both report it.
#include <cstdlib>
#include <cstring>

#include "../service/service_internal.h"
#include "loader_internal.h"

extern "C" {
const char *interface_cfg_names[3] = {zrv::kInterfaceFiles[0], zrv::kInterfaceFiles[1], zrv::kInterfaceFiles[2]};
const char *core_cfg_names = zrv::kCoreFile;
}

namespace {
constexpr int kUndecided = -1;
using zrv::kTokenMax;

int zrv_threading = kUndecided;
int zrv_interface = kUndecided;

int load(const int &cell) { return __atomic_load_n(&cell, __ATOMIC_ACQUIRE); }

// Stores value if the cell is undecided; returns the value that stands afterwards.
int decide(int &cell, int value) {
    int expected = kUndecided;
    if (__atomic_compare_exchange_n(&cell, &expected, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) return value;
    return expected;
}

// The first word of an environment value, looked for within its first 32 characters: leading
// spaces and quotes are skipped, and the word ends at the next space or quote. Returns its length.
size_t read_token(const char *value, char (&token)[kTokenMax + 1]) {
    token[0] = '\0';
    if (value == nullptr) return 0;
    // nothing past the 32nd character is read
    return zrv::layer_token(value, zrv_strnlen_s(value, kTokenMax), token);
}
}  // namespace

ZRV_HIDDEN int zrv_threading_index_of(const char *value) {
    char token[kTokenMax + 1];
    if (read_token(value, token) == 0) return 0;
    const int index = zrv::threading_keyword_index(token);  // anything else selects index 0
    return index < 0 ? 0 : index;
}

// A comma-separated list; every piece GNU or gnu selects the GNU interface, others are ignored.
ZRV_HIDDEN int zrv_interface_value_of(const char *value) {
    char token[kTokenMax + 1];
    if (read_token(value, token) == 0) return 0;
    return zrv::interface_value_of_token(token, [](const char *) {});
}

// Any value is stored while undecided; values outside 0..4 become 0 at the back-end load.
ZRV_EXPORT int ZRV_Set_Threading_Layer(int layer) {
    const int current = load(zrv_threading);
    if (current != kUndecided) return current;
    return decide(zrv_threading, layer);
}

ZRV_EXPORT int zrv_set_threading_layer(const int *layer) { return ZRV_Set_Threading_Layer(*layer); }

// Only 0 and 2 are accepted; anything else is refused with the current (undecided) value -1.
ZRV_EXPORT int ZRV_Set_Interface_Layer(int value) {
    const int current = load(zrv_interface);
    if (current != kUndecided) return current;
    if ((value & ~zrv::kGnuInterface) != 0) return current;
    return decide(zrv_interface, value);
}

ZRV_EXPORT int zrv_set_interface_layer(const int *value) { return ZRV_Set_Interface_Layer(*value); }

ZRV_HIDDEN int zrv_determine_interface(void) {
    const int current = load(zrv_interface);
    if (current != kUndecided) return current;
    // The layer variables are read with the process's getenv: the environment mode never hides them.
    return decide(zrv_interface, zrv_interface_value_of(std::getenv("ZRV_INTERFACE_LAYER")));
}
ZRV_PUBLIC_ALIAS(int, zrv_determine_interface_layer, (void), zrv_determine_interface);

ZRV_HIDDEN int zrv_decide_threading_layer(void) {
    int index = load(zrv_threading);
    if (index == kUndecided) index = decide(zrv_threading, zrv_threading_index_of(std::getenv("ZRV_THREADING_LAYER")));
    if (static_cast<unsigned>(index) >= zrv::kThreadingLayers) {
        __atomic_store_n(&zrv_threading, 0, __ATOMIC_RELEASE);
        index = 0;
    }
    return index;
}

ZRV_HIDDEN const zrv::ThreadingLayer *zrv_threading_layer(int index) { return &zrv::kThreadingLayerFiles[index]; }
