// The recorded functions: one per back-end name of the entry tables (entry_list.inc, generated)
// and a few test-only ones (extra_functions.def). Each reads its argument words straight
// from its stack frame (the i386 argument area starts 8 bytes above the frame pointer), so it
// sees exactly what the caller pushed, including appended hidden lengths and any struct-return
// pointer, whatever its declared signature. The work is done by one helper per result kind, so
// that the thousands of functions stay small and quick to compile.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <type_traits>

#include "recorder.h"

#define REC_ARGS() reinterpret_cast<const uint32_t *>(static_cast<char *>(__builtin_frame_address(0)) + 8)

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

// The C type of each result kind.
template <char Kind>
struct Result;
template <>
struct Result<'v'> {
    using type = void;
};
template <>
struct Result<'i'> {
    using type = int32_t;
};
template <>
struct Result<'p'> {
    using type = uintptr_t;
};
template <>
struct Result<'l'> {
    using type = uint64_t;
};
template <>
struct Result<'f'> {
    using type = float;
};
template <>
struct Result<'d'> {
    using type = double;
};
template <>
struct Result<'s'> {
    using type = RecPair;
};

namespace {
template <char Kind>
typename Result<Kind>::type record_call(const char *name, const uint32_t *args, int words) {
    if constexpr (Kind == 'v') {
        rec::record(name, args, words, "void");
    } else {
        return record_result<typename Result<Kind>::type>(name, args, words);
    }
}
}  // namespace

// One recorded function: the symbol `name` (a string), of result kind `kind` (a character),
// receiving `words` argument words; `id` is its name in C++, any identifier of its own.
#define REC_FUNCTION(id, kind, name, words)                                                            \
    extern "C" __attribute__((visibility("default"), noinline)) Result<kind>::type id() __asm__(name); \
    extern "C" Result<kind>::type id() { return record_call<kind>(name, REC_ARGS(), words); }
#define REC_JOIN(a, b) a##b
#define REC_ID(n) REC_JOIN(rec_function_, n)

#define REC(kind, name, words) REC_FUNCTION(REC_ID(__COUNTER__), kind, name, words)
#ifdef REC_WITH_CORE_ONLY
#define REC_CORE(kind, name, words) REC(kind, name, words)
#else
#define REC_CORE(kind, name, words)
#endif

// One function per back-end name of the entry tables, from the row that resolves it first.
#define REC_ROW_0(kind, name, words)
#define REC_ROW_1(kind, name, words) REC(kind, name, words)
#define ZRV_ROW(table, code, role, backend, types, hidden, words, result, checked, slot, calls, around, interface, \
                first, names)                                                                                      \
    REC_ROW_##first(result, backend, words)

#include "extra_functions.def"
#include "entry_list.inc"
