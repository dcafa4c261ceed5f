// One round of the concurrency stress: 16 threads call entries drawn from every entry table in a
// random order, starting together so that first calls race on the same unresolved entries and on
// the first back-end load. Checked afterwards: every call reached its back-end function with its
// own words and returned that function's result, and every slot is resolved for good (calling
// again looks nothing up). Exits 0 when all holds, 1 with a report otherwise.
//
//   stress_round SEED [CALLS_PER_THREAD]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "entry_rig.h"

using namespace rig;

namespace {
constexpr int kThreads = 16;

struct Call {
    const EntryRow *row;
    const char *name;
    std::vector<uint32_t> words;
    CallResult result;
};

bool registers_handler(const EntryRow &row) { return std::string(row.backend) == "ZRV_SET_EXIT_HANDLER"; }
}  // namespace

int main(int argc, char **argv) {
    const unsigned seed = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 0)) : 1u;
    const int per_thread = argc > 2 ? std::atoi(argv[2]) : 40;
    std::mt19937 random(seed);

    // A pool of entries from every table; a quarter of it is called by every thread.
    std::map<std::string, std::vector<const EntryRow *>> by_table;
    for (const EntryRow &row : entry_rows())
        if (!registers_handler(row)) by_table[row.table].push_back(&row);
    std::vector<const EntryRow *> pool;
    for (auto &[table, rows] : by_table) {
        std::shuffle(rows.begin(), rows.end(), random);
        for (size_t i = 0; i < rows.size() && i < 12; ++i) pool.push_back(rows[i]);
    }
    std::shuffle(pool.begin(), pool.end(), random);
    const size_t shared = pool.size() / 4;

    std::vector<std::vector<Call>> plans(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < per_thread; ++k) {
            const bool from_shared = k < static_cast<int>(shared) || random() % 2 == 0;
            const EntryRow *row = pool[from_shared ? random() % shared : random() % pool.size()];
            const char *name = row->names[random() % row->names.size()];
            plans[t].push_back({row, name, distinct_words(static_cast<uint32_t>(0x40 * t + k)), {}});
        }
        std::shuffle(plans[t].begin(), plans[t].end(), random);
    }

    // The rig's own one-time set-up (opening the library) happens here, not in the race: calling
    // one of the library's own functions resolves nothing.
    call("zrv_serv_get_envmode_variable", 'i', {});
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

    std::map<std::string, int> expected, received;
    int problems = 0;
    for (const std::vector<Call> &plan : plans) {
        for (const Call &c : plan) {
            ++expected[expected_record("vexlo", c.row->backend, c.words, c.row->types, c.row->hidden) + " = " +
                       c.result.text];
            if (!c.result.x87_balanced) {
                std::printf("x87 stack unbalanced after %s\n", c.name);
                ++problems;
            }
        }
    }
    for (const std::string &line : log_lines()) ++received[line];
    for (const auto &[record, count] : expected) {
        if (received[record] != count) {
            std::printf("expected %d x [%s], received %d\n", count, record.c_str(), received[record]);
            ++problems;
        }
    }
    for (const auto &[record, count] : received) {
        if (expected.count(record) == 0) {
            std::printf("unexpected [%s] x %d\n", record.c_str(), count);
            ++problems;
        }
    }

    reset_lookups();
    for (const std::vector<Call> &plan : plans)
        for (const Call &c : plan) call(c.name, c.row->result, c.words);
    for (const std::vector<Call> &plan : plans) {
        for (const Call &c : plan) {
            if (lookups(c.row->backend) != 0) {
                std::printf("%s resolved again after the race\n", c.name);
                ++problems;
            }
        }
    }
    std::printf("stress round %u: %d threads, %d calls, %d problems\n", seed, kThreads, kThreads * per_thread,
                problems);
    return problems == 0 ? 0 : 1;
}
