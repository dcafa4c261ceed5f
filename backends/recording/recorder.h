// Call recording shared by every library of the recording back-end.
#pragma once

#include <cstdint>

namespace rec {
// Appends "<library> <name> <word> ... = <result>" to the file named by ZRV_RECORD_LOG, with
// ZRV_RECORD_EXTRA_WORDS more words than `count` if that variable is set.
void record(const char *name, const uint32_t *words, int count, const char *result);
// The distinctive result of a function: derived from its name, so each function returns its own.
uint32_t name_hash(const char *name);
}  // namespace rec
