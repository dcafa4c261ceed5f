// The recording back-end's functions for the DFTI entries that the library writes by hand
// (tables/dfti.tbl, code=local); the generated list leaves them out. Like the generated functions
// they log the argument words they receive and return a status derived from their name, but they
// log a fixed number of words (as many as the longest argument list the library may pass), so
// that a test sees what the library passed and can tell it passed nothing it should not have.
//
// The creation functions also store a new fake descriptor through the handle address: the words
// the library reads are set, the rest is zero, and tests may change any word in place.
//   offset  20  the number of data arrays of a compute call: 1
//   offset  28  the validity mark "DFT" and a zero byte
//   offset  84  the address of a function table whose word 9 is a hook that logs its call
//   offset 152  the value reported for parameter 17: kWorkspaceValue
//   offset 448  flag word: 0
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recorder.h"

#define REC_DFTI_ARGS() \
    reinterpret_cast<const uint32_t *>(static_cast<char *>(__builtin_frame_address(0)) + 8)
#define REC_DFTI_EXPORT extern "C" __attribute__((visibility("default"), noinline)) int32_t

namespace {
constexpr int kDescriptorWords = 113;  // through the flag word at offset 448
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
    auto *words = static_cast<uint32_t *>(std::calloc(kDescriptorWords, sizeof(uint32_t)));
    words[20 / 4] = 1;
    std::memcpy(&words[28 / 4], "DFT", 4);
    words[84 / 4] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hook_table));
    words[152 / 4] = kWorkspaceValue;
    *handle_address = words;
}
}  // namespace

// (handle address, precision, domain, dimension, length as two words or the lengths' address)
REC_DFTI_EXPORT DftiCreateDescriptor(void **handle_address) {
    make_descriptor(handle_address);
    return record_status("DftiCreateDescriptor", REC_DFTI_ARGS(), 6);
}

// (handle address, domain, length as two words) and (handle address, domain, dimension, lengths)
#define REC_DFTI_CREATE(name)                                 \
    REC_DFTI_EXPORT name(void **handle_address) {             \
        make_descriptor(handle_address);                      \
        return record_status(#name, REC_DFTI_ARGS(), 4);      \
    }
REC_DFTI_CREATE(DftiCreateDescriptor_s_1d)
REC_DFTI_CREATE(DftiCreateDescriptor_d_1d)
REC_DFTI_CREATE(DftiCreateDescriptor_s_md)
REC_DFTI_CREATE(DftiCreateDescriptor_d_md)

// (handle, one to four data addresses), (handle, code, a value of one or two words) and
// (handle, code, the address for the value).
#define REC_DFTI(name, words) \
    REC_DFTI_EXPORT name() { return record_status(#name, REC_DFTI_ARGS(), words); }
REC_DFTI(DftiComputeForward, 5)
REC_DFTI(DftiComputeBackward, 5)
REC_DFTI(DftiSetValue, 4)
REC_DFTI(DftiGetValue, 3)
