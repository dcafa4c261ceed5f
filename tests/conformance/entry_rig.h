// The conformance rig: calls entries of libzrv.so by name with distinct argument words, and reads
// what the recording back-end received (its log) and what the resolver looked up (the program
// interposes dlsym and counts the library's lookups of each name: lookup_counter.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rig {

constexpr int kMaxWords = 32;

// One row of the entry tables, as the generator lists them.
struct EntryRow {
    const char *table;
    const char *backend;
    int words;          // declared argument words forwarded
    const char *types;  // one letter per word: w passed as is, b/h a char/16-bit value sign-extended
    int hidden;         // values 1 appended
    char result;
    bool checked;
    std::vector<const char *> names;
};
const std::vector<EntryRow> &entry_rows();

// A call's outcome: the result as the recording back-end prints it ("%08x", "%.17g", ...), and
// whether the x87 register stack was balanced afterwards.
struct CallResult {
    std::string text;
    bool x87_balanced = true;
};

// Calls the exported function `name` with the given words and reads its result by kind.
CallResult call(const char *name, char kind, const std::vector<uint32_t> &words);

// The calls the back-end recorded since the last clear, one line each.
void clear_log();
std::vector<std::string> log_lines();

// How often the resolver looked `name` up since the last reset.
void reset_lookups();
int lookups(const std::string &name);

// Words distinct per call: tag in the upper half, position in the lower. Each word's low byte
// and low half are negative as a char and a 16-bit value, so that a sign-extended word differs
// from the word as passed and from its zero extension.
std::vector<uint32_t> distinct_words(uint32_t tag);

// A word as the back-end receives it for its type letter (see EntryRow::types).
uint32_t as_received(uint32_t word, char type);

// The record the back-end is expected to write for one call, without its result: the words
// converted by their types (one letter each), then `hidden` values 1.
std::string expected_record(const std::string &library, const std::string &backend,
                            const std::vector<uint32_t> &words, const std::string &types, int hidden);

}  // namespace rig
