/*
 * Builds the entry tables from the generated list, opens the library under test, and calls its
 * entries by name with 32 words through a function type chosen by the result kind, noting the x87
 * stack top before and after. Tests clear the recording log, make a call, then compare the log's
 * lines with records built from the same words or Arguments. Argument blocks live inside
 * Arguments, so it must outlive the call that receives their addresses.
 */
#include "entry_rig.h"

#include <dlfcn.h>

#include <unistd.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "dlsym_hook.h"

namespace rig {
namespace {
using DlsymFn = void *(*)(void *, const char *);
DlsymFn real_dlsym() { return reinterpret_cast<DlsymFn>(zrv_test_real_dlsym()); }

// Computed once: ZRV_RECORD_LOG if set, or else a per-process file in /tmp that is also written
// back into the environment, so any later reader of the variable in this process gets the same
// path.
const std::string &log_path() {
    static const std::string path = [] {
        const char *set = std::getenv("ZRV_RECORD_LOG");
        if (set != nullptr) return std::string(set);
        std::string p = "/tmp/zrv-conformance-" + std::to_string(getpid()) + ".log";
        setenv("ZRV_RECORD_LOG", p.c_str(), 1);
        return p;
    }();
    return path;
}

// fnstsw stores the FPU status word, whose bits 11 to 13 hold the stack top; for a status of
// 0x3800, (0x3800 >> 11) & 7 gives 7.
unsigned x87_top() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    return (status >> 11) & 7u;
}

using W = uint32_t;
// Every entry is called with all 32 words (kMaxWords), so one cast fits every entry whatever its
// declared count; the entry reads only the words it declares.
#define RIG_PARAMS W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W
#define RIG_ARGS(w)                                                                                              \
    w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14], w[15], w[16], \
        w[17], w[18], w[19], w[20], w[21], w[22], w[23], w[24], w[25], w[26], w[27], w[28], w[29], w[30], w[31]

// The two-word result read for kind 's'.
struct Pair {
    uint32_t first, second;
};

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Output longer than 95 characters is cut off; the hex and %.17g texts made here are far shorter.
std::string format(const char *fmt, ...) {
    char text[96];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    return text;
}
}  // namespace

namespace {
// The generated rows as plain data: a constant array compiles quickly even with many thousands of
// rows, where building the vectors in the initializer would not.
constexpr int kMaxNames = 6;
// One ZRV_ROW of entry_list.inc; the words, interface and first columns are dropped, and unused
// names entries are zero-filled, that is null.
struct RawRow {
    const char *table, *code, *role, *calls, *backend, *types;
    int hidden;
    char result;
    int checked, slot;
    const char *around;
    const char *names[kMaxNames];
};
// Strips the parentheses around the names column so that its names expand into the names array's
// initializer.
#define ZRV_NAME_LIST(...) __VA_ARGS__
const RawRow kRawRows[] = {
#define ZRV_ROW(table, code, role, backend, types, hidden, words, result, checked, slot, calls, around, interface, \
                first, names)                                                                                      \
    {table, code, role, calls, backend, types, hidden, result, checked, slot, around, ZRV_NAME_LIST names},
#include "entry_list.inc"
#undef ZRV_ROW
};

std::vector<const char *> names_of(const RawRow &raw) {
    std::vector<const char *> names;
    for (const char *name : raw.names)
        if (name != nullptr) names.push_back(name);
    return names;
}

// The types column, one type each, the rest of the caller's area ("*N") as the N words tested.
std::vector<std::string> types_of(const RawRow &raw) {
    // Example: "b *2" gives b, w, w. A token read by >> is never empty, so t[0] always exists.
    std::istringstream in(raw.types);
    std::vector<std::string> out;
    for (std::string t; in >> t;) {
        if (t[0] == '*')
            out.insert(out.end(), std::stoul(t.substr(1)), "w");
        else
            out.push_back(t);
    }
    return out;
}

// The rows that the tests call: all but the entries with logic of their own, which have their own.
bool tested(const RawRow &raw) { return std::strcmp(raw.code, "local") != 0; }
// Forwarding rows go to entry_rows, all others to converting_rows; rows whose code is "local" go
// to neither.
bool forwards(const RawRow &raw) { return std::strcmp(raw.role, "forward") == 0; }
}  // namespace

// Built once. The types are joined into letters, so each must be a single letter; "b *2" gives
// "bww" and a words count of 3.
const std::vector<EntryRow> &entry_rows() {
    static const std::vector<EntryRow> rows = [] {
        std::vector<EntryRow> made;
        for (const RawRow &raw : kRawRows) {
            if (!tested(raw) || !forwards(raw)) continue;
            std::string letters;
            for (const std::string &t : types_of(raw)) letters += t;
            made.push_back({raw.table, raw.backend, static_cast<int>(letters.size()), letters, raw.hidden, raw.result,
                            raw.checked != 0, raw.slot, names_of(raw)});
        }
        return made;
    }();
    return rows;
}

// Types stay strings here, because r16, @a and k<N> take more than one character.
const std::vector<ConvertingRow> &converting_rows() {
    static const std::vector<ConvertingRow> rows = [] {
        std::vector<ConvertingRow> made;
        for (const RawRow &raw : kRawRows)
            if (tested(raw) && !forwards(raw))
                made.push_back({raw.table, raw.calls, raw.backend, types_of(raw), raw.hidden, raw.result,
                                raw.checked != 0, raw.slot, raw.around, names_of(raw)});
        return made;
    }();
    return rows;
}

void *library_function(const char *name) {
    static void *library = dlopen(ZRV_LIBRARY_FILE, RTLD_NOW | RTLD_GLOBAL);
    return real_dlsym()(library, name);
}

// Copies at most 32 words and pads with zeros, so a shorter vector sends zeros in the rest. An
// unknown name or result kind makes no call and reports a balanced stack.
CallResult call(const char *name, char kind, const std::vector<uint32_t> &words) {
    void *fn = library_function(name);
    if (fn == nullptr) return {"no such name", true};
    uint32_t w[kMaxWords] = {};
    for (size_t i = 0; i < words.size() && i < kMaxWords; ++i) w[i] = words[i];
    const unsigned top = x87_top();
    CallResult r;
    switch (kind) {
    case 'v':
        reinterpret_cast<void (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w));
        r.text = "void";
        break;
    case 'i':
    // Kinds 'i' and 'p' are both read as one 32-bit word.
    case 'p': r.text = format("%08" PRIx32, reinterpret_cast<uint32_t (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w))); break;
    case 'l': r.text = format("%016" PRIx64, reinterpret_cast<uint64_t (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w))); break;
    case 'f':
        // A float is widened to double and printed with 9 significant digits, a double with 17.
        r.text = format("%.9g", static_cast<double>(reinterpret_cast<float (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w))));
        break;
    case 'd': r.text = format("%.17g", reinterpret_cast<double (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w))); break;
    case 's': {
        const Pair p = reinterpret_cast<Pair (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w));
        r.text = format("%08" PRIx32 ":%08" PRIx32, p.first, p.second);
        break;
    }
    default: r.text = "unknown result kind";
    }
    // Equal tops mean the call left the x87 stack as deep as it found it.
    r.x87_balanced = x87_top() == top;
    return r;
}

// Opening with trunc empties the file.
void clear_log() { std::ofstream(log_path(), std::ios::trunc).close(); }

std::vector<std::string> log_lines() {
    std::ifstream in(log_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 5, "load ") != 0) lines.push_back(line);  // calls only, not library loads
    return lines;
}

// For tag 3 and position 5 the word is 0x00038085: the byte 0x85 is negative as a char, and 0x8085
// is negative as a 16-bit value.
std::vector<uint32_t> distinct_words(uint32_t tag) {
    std::vector<uint32_t> w(kMaxWords);
    for (int i = 0; i < kMaxWords; ++i) w[i] = (tag << 16) | 0x8080u | static_cast<uint32_t>(i);
    return w;
}

// For 0x00038085, 'b' gives 0xFFFFFF85 and 'h' gives 0xFFFF8085.
uint32_t as_received(uint32_t word, char type) {
    switch (type) {
    case 'b': return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(word & 0xFFu)));
    case 'h': return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word & 0xFFFFu)));
    default: return word;
    }
}

// A block is indexed by the argument's position among the words, so a constant uses none. For tag
// 1, position 2 and k 3, the block word is 0x0001808B.
void prepare(Arguments &a, const std::vector<std::string> &types, uint32_t tag, bool null_optionals) {
    a.words.clear();
    a.received.clear();
    auto received = [&](uint32_t word) { a.received.push_back(format("%08" PRIx32, word)); };
    for (const std::string &t : types) {
        if (t[0] == 'k') {  // a constant: no argument
            received(static_cast<uint32_t>(std::stol(t.substr(1))));
            continue;
        }
        const size_t i = a.words.size();
        uint32_t *block = a.pointed[i];
        for (uint32_t k = 0; k < 4; ++k) block[k] = (tag << 16) | 0x8080u | static_cast<uint32_t>(i << 2 | k);
        if (t == "w" || t == "b" || t == "h") {
            a.words.push_back(block[0]);
            received(as_received(block[0], t[0]));
        } else if (t == "a") {  // the value, whose address the back-end receives
            a.words.push_back(block[0]);
            a.received.push_back("????????");
        } else if (t == "@a" || t == "@w") {  // the around argument: by value, or its address
            // Nothing is added to received, as the back-end gets no word for the around argument.
            a.words.push_back(t == "@a" ? block[0] : address(block));
            a.around_value = block[0];
        } else if (t == "ro" && null_optionals) {
            a.words.push_back(0);
            received(0);
        } else {
            a.words.push_back(address(block));
            if (t == "rb" || t == "rh" || t == "ro") {
                received(t == "ro" ? block[0] : as_received(block[0], t[1]));
            } else {  // r, r8, r12, r16: the block in memory order
                // r8, r12 and r16 read 2, 3 and 4 words of the four-word block, and r reads 1.
                const int count = t == "r" ? 1 : std::stoi(t.substr(1)) / 4;
                for (int k = 0; k < count; ++k) received(block[k]);
            }
        }
    }
}

// Each hidden value adds " 00000001" after the received words.
std::string expected_record(const std::string &library, const std::string &backend, const Arguments &a, int hidden) {
    std::string line = library + " " + backend;
    for (const std::string &word : a.received) line += " " + word;
    for (int i = 0; i < hidden; ++i) line += " 00000001";
    return line;
}

// Lengths must match, and only the expected side may hold '?' wildcards.
bool matches(const std::string &record, const std::string &expected) {
    if (record.size() != expected.size()) return false;
    for (size_t i = 0; i < record.size(); ++i)
        if (expected[i] != '?' && expected[i] != record[i]) return false;
    return true;
}

// Words are indexed by type position, so words needs at least as many entries as types has
// letters.
std::string expected_record(const std::string &library, const std::string &backend, const std::vector<uint32_t> &words,
                            const std::string &types, int hidden) {
    std::string line = library + " " + backend;
    for (size_t i = 0; i < types.size(); ++i) line += format(" %08" PRIx32, as_received(words[i], types[i]));
    for (int i = 0; i < hidden; ++i) line += " 00000001";
    return line;
}

}  // namespace rig
