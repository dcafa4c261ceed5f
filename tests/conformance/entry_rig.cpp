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

unsigned x87_top() {
    uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    return (status >> 11) & 7u;
}

using W = uint32_t;
#define RIG_PARAMS W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W, W
#define RIG_ARGS(w)                                                                                                 \
    w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14], w[15], w[16], \
        w[17], w[18], w[19], w[20], w[21], w[22], w[23], w[24], w[25], w[26], w[27], w[28], w[29], w[30], w[31]

struct Pair {
    uint32_t first, second;
};

std::string format(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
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
struct RawRow {
    const char *table, *backend, *types;
    int hidden;
    char result;
    int checked;
    const char *names[kMaxNames];
};
#define ZRV_NAME_LIST(...) __VA_ARGS__
const RawRow kRawRows[] = {
#define ZRV_ENTRY(table, backend, types, hidden, result, checked, names) \
    {table, backend, types, hidden, result, checked, ZRV_NAME_LIST names},
#include "entry_table.inc"
#undef ZRV_ENTRY
};
}  // namespace

const std::vector<EntryRow> &entry_rows() {
    static const std::vector<EntryRow> rows = [] {
        std::vector<EntryRow> made;
        for (const RawRow &raw : kRawRows) {
            EntryRow row{raw.table, raw.backend, static_cast<int>(std::strlen(raw.types)), raw.types, raw.hidden,
                         raw.result, raw.checked != 0, {}};
            for (const char *name : raw.names)
                if (name != nullptr) row.names.push_back(name);
            made.push_back(row);
        }
        return made;
    }();
    return rows;
}

CallResult call(const char *name, char kind, const std::vector<uint32_t> &words) {
    static void *library = dlopen(ZRV_LIBRARY_FILE, RTLD_NOW | RTLD_GLOBAL);
    void *fn = real_dlsym()(library, name);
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
    case 'p':
        r.text = format("%08" PRIx32, reinterpret_cast<uint32_t (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w)));
        break;
    case 'l':
        r.text = format("%016" PRIx64, reinterpret_cast<uint64_t (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w)));
        break;
    case 'f':
        r.text = format("%.9g", static_cast<double>(reinterpret_cast<float (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w))));
        break;
    case 'd':
        r.text = format("%.17g", reinterpret_cast<double (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w)));
        break;
    case 's': {
        const Pair p = reinterpret_cast<Pair (*)(RIG_PARAMS)>(fn)(RIG_ARGS(w));
        r.text = format("%08" PRIx32 ":%08" PRIx32, p.first, p.second);
        break;
    }
    default:
        r.text = "unknown result kind";
    }
    r.x87_balanced = x87_top() == top;
    return r;
}

void clear_log() { std::ofstream(log_path(), std::ios::trunc).close(); }

std::vector<std::string> log_lines() {
    std::ifstream in(log_path());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 5, "load ") != 0) lines.push_back(line);  // calls only, not library loads
    return lines;
}

std::vector<uint32_t> distinct_words(uint32_t tag) {
    std::vector<uint32_t> w(kMaxWords);
    for (int i = 0; i < kMaxWords; ++i) w[i] = (tag << 16) | 0x8080u | static_cast<uint32_t>(i);
    return w;
}

uint32_t as_received(uint32_t word, char type) {
    switch (type) {
    case 'b': return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(word & 0xFFu)));
    case 'h': return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(word & 0xFFFFu)));
    default: return word;
    }
}

std::string expected_record(const std::string &library, const std::string &backend,
                            const std::vector<uint32_t> &words, const std::string &types, int hidden) {
    std::string line = library + " " + backend;
    for (size_t i = 0; i < types.size(); ++i) line += format(" %08" PRIx32, as_received(words[i], types[i]));
    for (int i = 0; i < hidden; ++i) line += " 00000001";
    return line;
}

}  // namespace rig
