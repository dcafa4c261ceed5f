// The words of a DFTI descriptor that the library's entries read, at fixed byte offsets, and the
// values they look for. A descriptor belongs to the back-end; the reference back-end lays its own
// out to match (backends/reference/dfti/descriptor.h checks each offset).
#pragma once

#include <cstdint>

namespace zrv_dfti_words {
constexpr int kArrayCount = 20;  // how many data arrays a compute call takes (signed)
constexpr int kMark = 28;        // the validity mark
constexpr int kFunctions = 84;   // the descriptor's function table
constexpr int kWorkspace = 152;  // the answer for DFTI_WORKSPACE
constexpr int kFlags = 448;      // flag bits, kDestroyInputAllowed among them

constexpr uint32_t kValidMark = 0x00544644;      // "DFT" and a zero byte, while the descriptor lives
constexpr int kHookIndex = 9;                    // the scale hook's word in the function table
constexpr uint32_t kDestroyInputAllowed = 0x10;  // DFTI_DESTROY_INPUT is DFTI_ALLOW
}  // namespace zrv_dfti_words
