// The back-end's file names and the words of the layer variables, with the reading of a
// variable's value into its one significant word. Header-only, so that the loader and zrv-info
// (which must tell a user exactly what the loader will do) read values the same way.
#pragma once

#include <cstddef>
#include <cstring>

namespace zrv {
constexpr int kThreadingLayers = 5;
constexpr int kGnuInterface = 2;  // the interface value that selects libzrv_gf.so
constexpr size_t kTokenMax = 32;  // only this many characters of a value are read

struct ThreadingLayer {
    const char *keyword;           // the layer's name in reports (the default has no keyword)
    const char *layer;             // layer library
    const char *runtime;           // runtime loaded before it, or null
    const char *fallback_runtime;  // tried only if the runtime search found nothing
};

inline constexpr ThreadingLayer kThreadingLayerFiles[kThreadingLayers] = {
    {"default", "libzrv_vexlo_thread.so", "libvomp5.so", nullptr},
    {"sequential", "libzrv_sequential.so", nullptr, nullptr},
    {"pgi", "libzrv_pgi_thread.so", "libpgmp.so", nullptr},
    {"gnu", "libzrv_gnu_thread.so", "libgomp.so", "libvomp5.so"},
    {"qbx", "libzrv_qbx_thread.so", "libqbx.so.2", nullptr},
};
inline constexpr const char *kCoreFile = "libzrv_core.so";
// Where threading runtimes are also looked for, relative to libzrv.so's directory.
inline constexpr const char *kRuntimeDirectory = "../../../compiler/lib/ia32/";
// Indexed by the interface value (0 or 2).
inline constexpr const char *kInterfaceFiles[3] = {"libzrv_vexlo.so", "", "libzrv_gf.so"};

struct LayerKeyword {
    const char *word;
    int index;
};
// Compared exactly and in this order.
inline constexpr LayerKeyword kThreadingKeywords[] = {
    {"SEQUENTIAL", 1}, {"sequential", 1}, {"SEQ", 1}, {"seq", 1}, {"PGI", 2},
    {"pgi", 2},        {"GNU", 3},        {"gnu", 3}, {"QBX", 4}, {"qbx", 4},
};

// Space, double quote or single quote: what surrounds the word of a layer variable.
inline bool layer_separator(char c) { return (c & ~2) == 0x20 || c == '\''; }

// The first word of value[0, length), where length is at most kTokenMax: leading separators are
// skipped and the word ends at the next one. Returns its length.
inline size_t layer_token(const char *value, size_t length, char (&token)[kTokenMax + 1]) {
    size_t begin = 0;
    while (begin < length && layer_separator(value[begin])) ++begin;
    size_t end = begin;
    while (end < length && !layer_separator(value[end])) ++end;
    std::memcpy(token, value + begin, end - begin);
    token[end - begin] = '\0';
    return end - begin;
}

// The threading index a word names, or -1 for a word that is no keyword.
inline int threading_keyword_index(const char *token) {
    for (const LayerKeyword &k : kThreadingKeywords)
        if (std::strcmp(token, k.word) == 0) return k.index;
    return -1;
}

inline bool gnu_interface_piece(const char *piece) {
    return std::strcmp(piece, "GNU") == 0 || std::strcmp(piece, "gnu") == 0;
}

// The interface value of a word: a comma-separated list in which every piece GNU or gnu selects
// the GNU interface. Pieces that are not are passed to other_piece (the loader ignores them).
// The word is cut into its pieces.
template <typename OtherPiece>
int interface_value_of_token(char *token, OtherPiece &&other_piece) {
    int result = 0;
    char *state = nullptr;
    for (char *piece = strtok_r(token, ",", &state); piece != nullptr; piece = strtok_r(nullptr, ",", &state)) {
        if (gnu_interface_piece(piece))
            result |= kGnuInterface;
        else
            other_piece(piece);
    }
    return result;
}
}  // namespace zrv
