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
const char *interface_cfg_names[3] = {"libzrv_vexlo.so", "", "libzrv_gf.so"};
const char *core_cfg_names = "libzrv_core.so";
}

namespace {
constexpr int kUndecided = -1;
constexpr int kGnuInterface = 2;
constexpr size_t kTokenMax = 32;

int zrv_threading = kUndecided;
int zrv_interface = kUndecided;

const zrv::ThreadingLayer kThreadingLayers[zrv::kThreadingLayers] = {
    {"libzrv_vexlo_thread.so", "libvomp5.so", nullptr},
    {"libzrv_sequential.so", nullptr, nullptr},
    {"libzrv_pgi_thread.so", "libpgmp.so", nullptr},
    {"libzrv_gnu_thread.so", "libgomp.so", "libvomp5.so"},
    {"libzrv_qbx_thread.so", "libqbx.so.2", nullptr},
};

struct Keyword {
    const char *word;
    int index;
};
// Compared exactly and in this order; anything else selects index 0.
const Keyword kThreadingKeywords[] = {
    {"SEQUENTIAL", 1}, {"sequential", 1}, {"SEQ", 1}, {"seq", 1}, {"PGI", 2},
    {"pgi", 2},        {"GNU", 3},        {"gnu", 3}, {"QBX", 4}, {"qbx", 4},
};

int load(const int &cell) { return __atomic_load_n(&cell, __ATOMIC_ACQUIRE); }

// Stores value if the cell is undecided; returns the value that stands afterwards.
int decide(int &cell, int value) {
    int expected = kUndecided;
    if (__atomic_compare_exchange_n(&cell, &expected, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
        return value;
    return expected;
}

bool separator(char c) { return (c & ~2) == 0x20 || c == '\''; }  // space, double or single quote

// The first word of an environment value, looked for within its first 32 characters: leading
// spaces and quotes are skipped, and the word ends at the next space or quote. Returns its length.
size_t read_token(const char *value, char (&token)[kTokenMax + 1]) {
    token[0] = '\0';
    if (value == nullptr) return 0;
    const size_t length = zrv_strnlen_s(value, kTokenMax);  // nothing past the 32nd character is read
    size_t begin = 0;
    while (begin < length && separator(value[begin])) ++begin;
    size_t end = begin;
    while (end < length && !separator(value[end])) ++end;
    std::memcpy(token, value + begin, end - begin);
    token[end - begin] = '\0';
    return end - begin;
}
}  // namespace

ZRV_HIDDEN int zrv_threading_index_of(const char *value) {
    char token[kTokenMax + 1];
    if (read_token(value, token) == 0) return 0;
    for (const Keyword &k : kThreadingKeywords)
        if (std::strcmp(token, k.word) == 0) return k.index;
    return 0;
}

// A comma-separated list; every piece GNU or gnu selects the GNU interface, others are ignored.
ZRV_HIDDEN int zrv_interface_value_of(const char *value) {
    char token[kTokenMax + 1];
    if (read_token(value, token) == 0) return 0;
    int result = 0;
    char *state = nullptr;
    for (char *piece = strtok_r(token, ",", &state); piece != nullptr; piece = strtok_r(nullptr, ",", &state))
        if (std::strcmp(piece, "GNU") == 0 || std::strcmp(piece, "gnu") == 0) result |= kGnuInterface;
    return result;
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
    if ((value & ~kGnuInterface) != 0) return current;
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

ZRV_HIDDEN const zrv::ThreadingLayer *zrv_threading_layer(int index) { return &kThreadingLayers[index]; }
