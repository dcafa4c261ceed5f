// The DFTI C entries as an application declares them, and what the DFTI tests share: calls
// written as cases, each with the status expected or the back-end call expected, checked against
// the recording back-end's log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern "C" {
int32_t DftiCreateDescriptor(void **handle, int32_t precision, int32_t domain, int32_t dimension, ...);
int32_t DftiCreateDescriptor_s_1d(void **handle, int32_t domain, ...);
int32_t DftiCreateDescriptor_d_1d(void **handle, int32_t domain, ...);
int32_t DftiCreateDescriptor_s_md(void **handle, int32_t domain, int32_t dimension, ...);
int32_t DftiCreateDescriptor_d_md(void **handle, int32_t domain, int32_t dimension, ...);
int32_t DftiComputeForward(void *handle, void *data, ...);
int32_t DftiComputeBackward(void *handle, void *data, ...);
int32_t DftiSetValue(void *handle, int32_t code, ...);
int32_t DftiGetValue(void *handle, int32_t code, ...);
}

namespace dfti {
// Words of a descriptor that the library reads, by word index (byte offset / 4).
constexpr int kArrayCount = 5, kMark = 7, kFunctions = 21, kWorkspace = 38, kFlags = 112;
constexpr int kHookIndex = 9;
constexpr uint32_t kValidMark = 0x00544644;  // "DFT" and a zero byte

inline uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// A call and what it must do: return `status` without calling the back-end (backend null), or
// call `backend`, whose recorded words start with `words`, and return its status.
struct Case {
    std::string what;
    std::function<int32_t()> call;
    const char *backend;
    std::vector<uint32_t> words;
    int32_t status;
};
// A call that the back-end must not see.
Case refused(std::string what, std::function<int32_t()> call, int32_t status);
// A call that must reach `backend` with these first words.
Case forwarded(std::string what, std::function<int32_t()> call, const char *backend, std::vector<uint32_t> words);

// One record of the back-end's log: the function, the words and the result text.
struct Record {
    std::string function;
    std::vector<uint32_t> words;
    std::string result;
};
std::vector<Record> records();

// Runs a case against a fresh log; returns the records it left.
std::vector<Record> check(const Case &c);
}  // namespace dfti
