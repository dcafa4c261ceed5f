// The recording back-end's functions for the DFTI entries that the library writes by hand
// (tables/dfti.tbl, code=local); the generated list leaves them out. Like the generated functions
// they log the argument words they receive and return a status derived from their name; how many
// words they take depends on their arguments, as it does for a real back-end: the dimension, the
// descriptor's array count, the parameter code.
//
// The creation functions also store a fake descriptor through the handle address: the words the
// library reads are set, the rest is zero, and tests may change any word in place. Descriptors
// come from a static pool, reused after kPoolSize creations; they are never freed.
//   offset  20  the number of data arrays of a compute call: 1
//   offset  28  the validity mark "DFT" and a zero byte
//   offset  84  the address of a function table whose word 9 is a hook that logs its call
//   offset 152  the value reported for parameter 17: kWorkspaceValue
//   offset 448  flag word: 0
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "recorder.h"

#define REC_DFTI_ARGS() reinterpret_cast<const uint32_t *>(static_cast<char *>(__builtin_frame_address(0)) + 8)
#define REC_DFTI_EXPORT extern "C" __attribute__((visibility("default"), noinline)) int32_t

namespace {
constexpr int kDescriptorWords = 113;  // through the flag word at offset 448
constexpr unsigned kPoolSize = 64;
uint32_t pool[kPoolSize][kDescriptorWords];
unsigned created = 0;
constexpr uint32_t kWorkspaceValue = 0x15215200u;

int32_t record_status(const char *name, const uint32_t *words, int count) {
    const uint32_t status = rec::name_hash(name);
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, status);
    rec::record(name, words, count, text);
    return static_cast<int32_t>(status);
}

// Called by the library for the scale parameters: (handle, scratch area, code). It fills the
// 8 bytes of scratch area that the library must provide.
__attribute__((noinline)) int32_t descriptor_hook(void *, void *scratch, int32_t) {
    const int32_t status = record_status("descriptor_hook", REC_DFTI_ARGS(), 3);
    std::memset(scratch, 0xA5, 8);
    return status;
}

void *const hook_table[10] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, reinterpret_cast<void *>(&descriptor_hook)};

void make_descriptor(void **handle_address) {
    if (handle_address == nullptr) return;
    uint32_t *words = pool[__atomic_fetch_add(&created, 1, __ATOMIC_RELAXED) % kPoolSize];
    std::memset(words, 0, sizeof pool[0]);
    words[20 / 4] = 1;
    std::memcpy(&words[28 / 4], "DFT", 4);
    words[84 / 4] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hook_table));
    words[152 / 4] = kWorkspaceValue;
    *handle_address = words;
}
}  // namespace

// (handle address, precision, domain, dimension, then one 8-byte length for dimension 1 or the
// lengths' address)
REC_DFTI_EXPORT DftiCreateDescriptor(void **handle_address, int32_t, int32_t, int32_t dimension) {
    make_descriptor(handle_address);
    return record_status("DftiCreateDescriptor", REC_DFTI_ARGS(), dimension == 1 ? 6 : 5);
}

// (handle address, domain, length as two words) and (handle address, domain, dimension, lengths)
#define REC_DFTI_CREATE(name)                            \
    REC_DFTI_EXPORT name(void **handle_address) {        \
        make_descriptor(handle_address);                 \
        return record_status(#name, REC_DFTI_ARGS(), 4); \
    }
REC_DFTI_CREATE(DftiCreateDescriptor_s_1d)
REC_DFTI_CREATE(DftiCreateDescriptor_d_1d)
REC_DFTI_CREATE(DftiCreateDescriptor_s_md)
REC_DFTI_CREATE(DftiCreateDescriptor_d_md)

// (handle, as many data addresses as the descriptor's array count says: one to four)
#define REC_DFTI_COMPUTE(name)                                          \
    REC_DFTI_EXPORT name(const int32_t *descriptor) {                   \
        const int32_t arrays = descriptor[20 / 4];                      \
        const int addresses = arrays < 1 ? 1 : arrays > 4 ? 4 : arrays; \
        return record_status(#name, REC_DFTI_ARGS(), 1 + addresses);    \
    }
REC_DFTI_COMPUTE(DftiComputeForward)
REC_DFTI_COMPUTE(DftiComputeBackward)

// (handle, code, the value: two words for the 8-byte integers and the scale factors)
REC_DFTI_EXPORT DftiSetValue(void *, int32_t code) {
    const bool wide =
        code == 1 || code == 4 || code == 5 || code == 7 || code == 14 || code == 15 || code == 26 || code == 27;
    return record_status("DftiSetValue", REC_DFTI_ARGS(), wide ? 4 : 3);
}

// (handle, code, the address for the value)
REC_DFTI_EXPORT DftiGetValue() { return record_status("DftiGetValue", REC_DFTI_ARGS(), 3); }
