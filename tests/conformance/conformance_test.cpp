// Every entry of the entry tables, called by each of its names through libzrv.so against the
// recording back-end: the back-end name it resolves, the words the back-end receives (the
// caller's words in order, then a 1 per hidden length whatever the caller passed there), the
// result it returns, and one resolution per alias set.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "entry_rig.h"

using namespace rig;

namespace {
// The record's result part, after " = ".
std::string result_of(const std::string &record) { return record.substr(record.find(" = ") + 3); }
std::string without_result(const std::string &record) { return record.substr(0, record.find(" = ")); }

// Calling the exit-handler registration stores its first word as the handler; put back none.
void forget_handler() { call("ZRV_Set_Exit_Handler", 'p', std::vector<uint32_t>(kMaxWords, 0)); }

TEST(Conformance, EveryNameForwardsItsWordsAndResult) {
    uint32_t tag = 1;
    for (const EntryRow &row : entry_rows()) {
        for (size_t n = 0; n < row.names.size(); ++n) {
            const char *name = row.names[n];
            SCOPED_TRACE(std::string(row.table) + ": " + name);
            const std::vector<uint32_t> words = distinct_words(tag++);
            clear_log();
            reset_lookups();
            const CallResult r = call(name, row.result, words);
            const std::vector<std::string> log = log_lines();
            ASSERT_EQ(log.size(), 1u) << "one call reaches the back-end";
            EXPECT_EQ(without_result(log[0]), expected_record("vexlo", row.backend, words, row.words, row.hidden));
            EXPECT_EQ(r.text, result_of(log[0]));
            EXPECT_TRUE(r.x87_balanced);
            // one slot per alias set: only the first name called makes the resolver look
            EXPECT_EQ(lookups(row.backend), n == 0 ? 1 : 0);
        }
        if (std::string(row.backend) == "ZRV_SET_EXIT_HANDLER") forget_handler();
    }
}

TEST(Conformance, BackEndNamesAreNamesOfTheirOwnSet) {
    // Outside the documented exceptions, an entry resolves one of its own names.
    const std::set<std::string> elsewhere = {"zrv_serv_get_mpi_wrappers"};
    for (const EntryRow &row : entry_rows()) {
        bool own = elsewhere.count(row.backend) > 0;
        for (const char *name : row.names) own = own || row.backend == std::string(name);
        EXPECT_TRUE(own) << row.backend;
    }
}

// Rows written out by hand, independent of the tables: entries that must resolve separately or
// together, and routines that pass their callers' CHARACTER lengths through.
struct SlotCase {
    std::vector<const char *> calls;     // called in this order
    std::vector<std::string> received;   // the back-end function each call reaches
    std::vector<std::string> lookups;    // names the resolver looks up, once each
};

TEST(Conformance, SeparateAndSharedSlots) {
    const SlotCase cases[] = {
        {{"ZRV_calloc", "ZRV_CALLOC", "zrv_calloc_"},
         {"ZRV_calloc", "ZRV_CALLOC", "ZRV_CALLOC"},
         {"ZRV_calloc", "ZRV_CALLOC"}},
        {{"xerbla_", "XERBLA", "xerbla", "XERBLA_"},
         {"xerbla_", "XERBLA", "xerbla", "XERBLA_"},
         {"xerbla_", "XERBLA", "xerbla", "XERBLA_"}},
        {{"F_NAME_L_", "zrv_serv_get_mpi_wrappers", "F_NAME_U", "F_NAME_MIXED"},
         {"zrv_serv_get_mpi_wrappers", "zrv_serv_get_mpi_wrappers", "zrv_serv_get_mpi_wrappers", "F_NAME_MIXED"},
         {"zrv_serv_get_mpi_wrappers", "F_NAME_MIXED"}},
        {{"ZRV_Set_Num_Threads", "zrv_set_num_threads_", "ZRV_SET_NUM_THREADS"},
         {"ZRV_Set_Num_Threads", "ZRV_SET_NUM_THREADS", "ZRV_SET_NUM_THREADS"},
         {"ZRV_Set_Num_Threads", "ZRV_SET_NUM_THREADS"}},
        {{"ZRV_Get_Version_String", "zrv_get_version_string"},
         {"ZRV_Get_Version_String", "ZRV_GET_VERSION_STRING"},
         {"ZRV_Get_Version_String", "ZRV_GET_VERSION_STRING"}},
    };
    for (const SlotCase &c : cases) {
        SCOPED_TRACE(c.calls[0]);
        reset_lookups();
        clear_log();
        for (const char *name : c.calls) call(name, 'i', distinct_words(7));
        std::vector<std::string> received;
        for (const std::string &record : log_lines()) received.push_back(record.substr(6, record.find(' ', 6) - 6));
        EXPECT_EQ(received, c.received);
        for (const std::string &name : c.lookups) EXPECT_EQ(lookups(name), 1) << name;
    }
}

TEST(Conformance, LsamePassesTheCallersLengthsThrough) {
    clear_log();
    const char a = 'a', b = 'B';
    const std::vector<uint32_t> words = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&a)),
                                         static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&b)), 5, 7};
    call("lsame_", 'i', words);
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_EQ(without_result(log_lines()[0]), expected_record("vexlo", "LSAME", words, 4, 0));
}

TEST(Conformance, DoubleAndFloatResultsComeBackUnchanged) {
    for (const char *name : {"DSECND", "dsecnd_", "zrv_serv_iface_dsecnd", "ZRV_Get_Cpu_Frequency"}) {
        clear_log();
        const CallResult r = call(name, 'd', distinct_words(9));
        ASSERT_EQ(log_lines().size(), 1u) << name;
        EXPECT_EQ(r.text, result_of(log_lines()[0])) << name;
        EXPECT_NE(r.text, "0") << name;
        EXPECT_TRUE(r.x87_balanced) << name;
    }
    clear_log();
    const CallResult r = call("second_", 'f', distinct_words(9));
    EXPECT_EQ(r.text, result_of(log_lines().at(0)));
}
}  // namespace

namespace {
// Eight threads make first calls at the same moment: the same entries in different orders, and
// entries of their own. Every call reaches its back-end function with its own words and returns
// its result; afterwards every slot is resolved (a further call looks nothing up).
TEST(Concurrency, EightThreadsRacingOnUnresolvedEntries) {
    const std::vector<std::string> shared = {"DSECND", "SECOND", "ZRV_MEM_STAT", "ZRV_CALLOC", "XERBLA", "LSAME"};
    std::vector<const EntryRow *> rows;
    for (const EntryRow &row : entry_rows())
        if (std::string(row.backend) != "ZRV_SET_EXIT_HANDLER") rows.push_back(&row);
    auto row_of = [&](const std::string &backend) -> const EntryRow * {
        for (const EntryRow *row : rows)
            if (backend == row->backend) return row;
        return nullptr;
    };

    constexpr int kThreads = 8;
    struct Call {
        const EntryRow *row;
        const char *name;
        std::vector<uint32_t> words;
        CallResult result;
    };
    std::vector<std::vector<Call>> plans(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (size_t k = 0; k < shared.size(); ++k) {
            const EntryRow *row = row_of(shared[(k + t) % shared.size()]);
            ASSERT_NE(row, nullptr);
            plans[t].push_back({row, row->names[t % row->names.size()], {}, {}});
        }
        for (size_t k = 0; k < 2; ++k) {  // two entries that only this thread calls
            const EntryRow *row = rows[rows.size() - 1 - (2 * t + k)];
            plans[t].push_back({row, row->names[0], {}, {}});
        }
        for (size_t k = 0; k < plans[t].size(); ++k) plans[t][k].words = distinct_words(0x100 * (t + 1) + k);
    }

    clear_log();
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (--waiting; waiting > 0;) {
            }
            for (Call &c : plans[t]) c.result = call(c.name, c.row->result, c.words);
        });
    }
    for (std::thread &th : threads) th.join();

    // Calls without argument words look alike; every expected record must be there as often as
    // it was expected.
    std::map<std::string, int> expected;
    for (const std::vector<Call> &plan : plans) {
        for (const Call &c : plan) {
            ++expected[expected_record("vexlo", c.row->backend, c.words, c.row->words, c.row->hidden) + " = " +
                       c.result.text];
            EXPECT_TRUE(c.result.x87_balanced);
        }
    }
    std::map<std::string, int> received;
    for (const std::string &line : log_lines()) ++received[line];
    EXPECT_EQ(received, expected);

    reset_lookups();
    for (const std::vector<Call> &plan : plans)
        for (const Call &c : plan) call(c.name, c.row->result, c.words);
    for (const std::vector<Call> &plan : plans)
        for (const Call &c : plan) EXPECT_EQ(lookups(c.row->backend), 0) << c.name << " resolved for good";
}
}  // namespace
