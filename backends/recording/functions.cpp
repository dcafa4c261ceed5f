// The recorded functions: one per back-end name of the entry tables (recording_functions.def,
// generated) and a few test-only ones (extra_functions.def). Each reads its argument words straight
// from its stack frame (the i386 argument area starts 8 bytes above the frame pointer), so it
// sees exactly what the caller pushed, including appended hidden lengths and any struct-return
// pointer, whatever its declared signature. The work is done by one helper per result kind, so
// that the thousands of functions stay small and quick to compile.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "recorder.h"

#define REC_ARGS() \
    reinterpret_cast<const uint32_t *>(static_cast<char *>(__builtin_frame_address(0)) + 8)

// A structure returned through a hidden pointer, which is the first recorded word; the function
// fills it and pops the pointer on return, as the i386 convention has it.
struct RecPair {
    uint32_t first, second;
};

namespace {
// Records the call with the function's distinctive result (derived from its name) and returns it.
template <typename T>
__attribute__((noinline)) T record_result(const char *name, const uint32_t *args, int words) {
    const uint32_t h = rec::name_hash(name);
    T result;
    char text[64];
    if constexpr (std::is_same_v<T, float>) {
        result = static_cast<float>(h % 100000u) + 0.25f;
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(result));
    } else if constexpr (std::is_same_v<T, double>) {
        result = static_cast<double>(h) + 0.5;
        std::snprintf(text, sizeof text, "%.17g", result);
    } else if constexpr (std::is_same_v<T, uint64_t>) {
        result = (static_cast<uint64_t>(h) << 32) | (h ^ 0xFFFFFFFFu);
        std::snprintf(text, sizeof text, "%016" PRIx64, result);
    } else if constexpr (std::is_same_v<T, RecPair>) {
        result = RecPair{h, ~h};
        std::snprintf(text, sizeof text, "%08" PRIx32 ":%08" PRIx32, h, ~h);
    } else {  // int32_t and uintptr_t
        result = static_cast<T>(h);
        std::snprintf(text, sizeof text, "%08" PRIx32, h);
    }
    rec::record(name, args, words, text);
    return result;
}
}  // namespace

#define REC_FN(type, name, words)                                             \
    extern "C" __attribute__((visibility("default"), noinline)) type name() { \
        return record_result<type>(#name, REC_ARGS(), words);                 \
    }

#define REC_v(name, words)                                                  \
    extern "C" __attribute__((visibility("default"), noinline)) void name() { \
        rec::record(#name, REC_ARGS(), words, "void");                      \
    }
#define REC_i(name, words) REC_FN(int32_t, name, words)
#define REC_p(name, words) REC_FN(uintptr_t, name, words)
#define REC_l(name, words) REC_FN(uint64_t, name, words)
#define REC_f(name, words) REC_FN(float, name, words)
#define REC_d(name, words) REC_FN(double, name, words)
#define REC_s(name, words) REC_FN(RecPair, name, words)

#define REC(kind, name, words) REC_##kind(name, words)
#ifdef REC_WITH_CORE_ONLY
#define REC_CORE(kind, name, words) REC_##kind(name, words)
#else
#define REC_CORE(kind, name, words)
#endif

#include "extra_functions.def"
#include "recording_functions.def"
