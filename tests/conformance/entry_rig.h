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
    std::string types;  // one letter per word: w passed as is, b/h a char/16-bit value sign-extended
    int hidden;         // values 1 appended
    char result;
    bool checked;
    int slot;  // the entry's slot: entries with the same number share it
    std::vector<const char *> names;
};
const std::vector<EntryRow> &entry_rows();

// One of the entries that convert: they read arguments through the caller's pointers, push words
// the caller did not pass, or call an exported name of the library.
struct ConvertingRow {
    const char *table;
    const char *calls;               // an adapter: the exported name it calls ("" for an entry with a slot)
    const char *backend;             // the back-end function that finally receives the words
    std::vector<std::string> types;  // one per argument (and per constant pushed): w b h a k<N>
                                     // r r8 r12 r16 rb rh ro; @a or @w the around argument
    int hidden;
    char result;
    bool checked;
    int slot;            // the slot that a call resolves (an adapter has none: its target's)
    const char *around;  // the exported name called before and after the call ("" for none)
    std::vector<const char *> names;
};
const std::vector<ConvertingRow> &converting_rows();

// The arguments of one call of a converting entry, made from its types. Argument i owns the
// four distinct words pointed[i], whose low byte and low half are negative as a char and a 16-bit
// value: passed by value it is its first word, by reference the address of its words (null for an
// optional value, ro, when null_optionals is set). The around argument holds around_value.
struct Arguments {
    uint32_t pointed[kMaxWords][4];
    std::vector<uint32_t> words;        // what the entry receives
    std::vector<std::string> received;  // each word the back-end must receive, "%08x", or
                                        // "????????" where it cannot be known (an address)
    uint32_t around_value = 0;
};
void prepare(Arguments &a, const std::vector<std::string> &types, uint32_t tag, bool null_optionals = false);

// The record the back-end is expected to write for a converting call, without its result; "?"
// stands for any character (see matches).
std::string expected_record(const std::string &library, const std::string &backend, const Arguments &a, int hidden);
// Whether a record equals an expected one, where the expected one may have "?" for any character.
bool matches(const std::string &record, const std::string &expected);

// A call's outcome: the result as the recording back-end prints it ("%08x", "%.17g", ...), and
// whether the x87 register stack was balanced afterwards.
struct CallResult {
    std::string text;
    bool x87_balanced = true;
};

// Calls the exported function `name` with the given words and reads its result by kind.
CallResult call(const char *name, char kind, const std::vector<uint32_t> &words);
// The library's own function of that name (null if it exports none).
void *library_function(const char *name);

// The calls the back-end recorded since the last clear, one line each: "<library> <name>
// <word>... = <result>".
void clear_log();
std::vector<std::string> log_lines();
inline std::string without_result(const std::string &record) { return record.substr(0, record.find(" = ")); }
inline std::string result_of(const std::string &record) { return record.substr(record.find(" = ") + 3); }

// A pointer as the 32-bit word that passes it.
inline uint32_t address(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// How often the resolver looked `name` up since the last reset.
void reset_lookups();
int lookups(const std::string &name);
// How far the stack was from a 16-byte boundary when the library last looked a name up (at its
// call of dlsym): 0 where the i386 ABI has it.
int last_lookup_misalignment();
// From now on the resolver receives, for `name`, what `wrap` returns for the back-end's function:
// a test's own function that watches the calls and hands them on.
void answer_lookup(const std::string &name, void *(*wrap)(void *function));

// Words distinct per call: tag in the upper half, position in the lower. Each word's low byte
// and low half are negative as a char and a 16-bit value, so that a sign-extended word differs
// from the word as passed and from its zero extension.
std::vector<uint32_t> distinct_words(uint32_t tag);

// A word as the back-end receives it for its type letter (see EntryRow::types).
uint32_t as_received(uint32_t word, char type);

// The record the back-end is expected to write for one call, without its result: the words
// converted by their types (one letter each), then `hidden` values 1.
std::string expected_record(const std::string &library, const std::string &backend, const std::vector<uint32_t> &words,
                            const std::string &types, int hidden);

}  // namespace rig
