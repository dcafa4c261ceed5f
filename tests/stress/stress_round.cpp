// One round of the concurrency stress: 16 threads call entries drawn from every entry table in a
// random order, starting together so that first calls race on the same unresolved entries and on
// the first back-end load. Checked afterwards: every call reached its back-end function with its
// own words and returned that function's result, and every slot is resolved for good (calling
// again looks nothing up). Exits 0 when all holds, 1 with a report otherwise.
//
//   stress_round SEED [CALLS_PER_THREAD]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "race.h"

using namespace rig;

namespace {
constexpr int kThreads = 16;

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

    RacePlans plans(kThreads);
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
    race(plans);
    std::vector<std::string> problems = race_mismatches(plans);
    for (const std::string &name : resolved_again(plans)) problems.push_back(name + " resolved again after the race");
    for (const std::string &problem : problems) std::printf("%s\n", problem.c_str());
    std::printf("stress round %u: %d threads, %d calls, %zu problems\n", seed, kThreads, kThreads * per_thread,
                problems.size());
    return problems.empty() ? 0 : 1;
}
