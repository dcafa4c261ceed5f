// The recorded functions: one per back-end name of the entry tables (recording_functions.def,
// generated) and a few test-only ones (extra_functions.def). Each reads its argument words straight
// from its stack frame (the i386 argument area starts 8 bytes above the frame pointer), so it
// sees exactly what the caller pushed, including appended hidden lengths and any struct-return
// pointer, whatever its declared signature.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "recorder.h"

#define REC_ARGS() \
    reinterpret_cast<const uint32_t *>(static_cast<char *>(__builtin_frame_address(0)) + 8)

#define REC_FN(type, name, words, fmt, value)                               \
    extern "C" __attribute__((visibility("default"), noinline)) type name() { \
        const uint32_t h = rec::name_hash(#name);                           \
        const type result = value;                                          \
        char text[64];                                                      \
        std::snprintf(text, sizeof text, fmt, result);                      \
        rec::record(#name, REC_ARGS(), words, text);                        \
        return result;                                                      \
    }

#define REC_v(name, words)                                                  \
    extern "C" __attribute__((visibility("default"), noinline)) void name() { \
        rec::record(#name, REC_ARGS(), words, "void");                      \
    }
#define REC_i(name, words) REC_FN(int32_t, name, words, "%08" PRIx32, static_cast<int32_t>(h))
#define REC_p(name, words) REC_FN(uintptr_t, name, words, "%08" PRIxPTR, static_cast<uintptr_t>(h))
#define REC_l(name, words) \
    REC_FN(uint64_t, name, words, "%016" PRIx64, (static_cast<uint64_t>(h) << 32) | (h ^ 0xFFFFFFFFu))
#define REC_f(name, words) REC_FN(float, name, words, "%.9g", static_cast<float>(h % 100000u) + 0.25f)
#define REC_d(name, words) REC_FN(double, name, words, "%.17g", static_cast<double>(h) + 0.5)

// A structure returned through a hidden pointer, which is the first recorded word; the function
// fills it and pops the pointer on return, as the i386 convention has it.
struct RecPair {
    uint32_t first, second;
};
#define REC_s(name, words)                                                     \
    extern "C" __attribute__((visibility("default"), noinline)) RecPair name() { \
        const uint32_t h = rec::name_hash(#name);                              \
        char text[64];                                                         \
        std::snprintf(text, sizeof text, "%08" PRIx32 ":%08" PRIx32, h, ~h);   \
        rec::record(#name, REC_ARGS(), words, text);                           \
        return RecPair{h, ~h};                                                 \
    }

#define REC(kind, name, words) REC_##kind(name, words)
#ifdef REC_WITH_CORE_ONLY
#define REC_CORE(kind, name, words) REC_##kind(name, words)
#else
#define REC_CORE(kind, name, words)
#endif

#include "extra_functions.def"
#include "recording_functions.def"
