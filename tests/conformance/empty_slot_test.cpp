// Every entry against a back-end that defines none of their functions, with an exit handler that
// returns: the resolver reports and calls the handler, a checked entry calls it once more, and
// the entry returns a zero result of its kind without calling anything, leaving the caller's x87
// register stack balanced.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "entry_rig.h"

using namespace rig;

namespace {
std::atomic<int> handler_calls{0};
void counting_handler(int status) {
    EXPECT_EQ(status, 2);
    ++handler_calls;
}

std::string zero_of(char kind) {
    switch (kind) {
    case 'v': return "void";
    case 'l': return "0000000000000000";
    case 'f':
    case 'd': return "0";
    default: return "00000000";
    }
}

void register_handler() {
    std::vector<uint32_t> words(kMaxWords, 0);
    words[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&counting_handler));
    call("ZRV_Set_Exit_Handler", 'p', words);  // stored before its own resolution fails
}

TEST(EmptySlot, EntriesReturnZeroAndReportAsTheirCheckSays) {
    // Every call passes the handler as its first word, so that the registration entry keeps it.
    std::vector<uint32_t> words(kMaxWords, 0);
    words[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&counting_handler));
    register_handler();
    for (const EntryRow &row : entry_rows()) {
        for (const char *name : row.names) {
            SCOPED_TRACE(name);
            clear_log();
            handler_calls = 0;
            const CallResult r = call(name, row.result, words);
            EXPECT_EQ(handler_calls, row.checked ? 2 : 1);
            EXPECT_TRUE(log_lines().empty()) << "nothing is called through an empty slot";
            if (row.result != 'p' || std::string(row.backend) != "ZRV_SET_EXIT_HANDLER") {
                EXPECT_EQ(r.text, zero_of(row.result));
            }
            EXPECT_TRUE(r.x87_balanced);
        }
    }
}

// The converting entries, with arguments made from their types: nothing is read through an empty
// slot or called around it (the mode forms resolve before calling VMLSETMODE_, which would report
// once more), and an adapter returns what its C entry returned.
TEST(EmptySlot, ConvertingEntriesReturnZeroAndReportAsTheirCheckSays) {
    register_handler();
    uint32_t tag = 1;
    for (const ConvertingRow &row : converting_rows()) {
        for (const char *name : row.names) {
            SCOPED_TRACE(name);
            Arguments a;
            prepare(a, row.types, tag++);
            clear_log();
            handler_calls = 0;
            const CallResult r = call(name, row.result, a.words);
            EXPECT_EQ(handler_calls, row.checked || *row.calls != '\0' ? 2 : 1);
            EXPECT_TRUE(log_lines().empty()) << "nothing is called through an empty slot";
            EXPECT_EQ(r.text, zero_of(row.result));
            EXPECT_TRUE(r.x87_balanced);
        }
    }
}
}  // namespace
