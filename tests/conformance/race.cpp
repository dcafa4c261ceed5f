/*
 * Runs planned entry calls at once, one thread per plan, then checks what the shared log and the
 * resolver show. race must come first, because it clears the log and fills each PlannedCall's
 * result. race_mismatches compares the records those results predict with the log lines.
 * resolved_again resets the lookup counts, replays every call once and names the calls whose
 * back-end was looked up again.
 */
#include "race.h"

#include <atomic>
#include <map>
#include <thread>

namespace rig {

void race(RacePlans &plans) {
    clear_log();
    // Starts at the thread count. Each thread decrements it and spins until it reaches zero, so no
    // call starts before every thread is running; with three plans, the third decrement releases
    // all three.
    std::atomic<int> waiting{static_cast<int>(plans.size())};
    std::vector<std::thread> threads;
    for (std::vector<PlannedCall> &plan : plans) {
        threads.emplace_back([&waiting, &plan] {
            for (--waiting; waiting > 0;) {
            }
            // Each thread writes only its own plan's results, and the joins below make them
            // complete before race returns.
            for (PlannedCall &c : plan) c.result = call(c.name, c.row->result, c.words);
        });
    }
    for (std::thread &thread : threads) thread.join();
}

std::vector<std::string> race_mismatches(const RacePlans &plans) {
    // Calls without argument words look alike: every record must be there as often as expected.
    std::vector<std::string> problems;
    // Counts per record, because calls without argument words produce identical lines that only
    // their counts tell apart.
    std::map<std::string, int> expected, received;
    for (const std::vector<PlannedCall> &plan : plans) {
        for (const PlannedCall &c : plan) {
            // The key joins the expected record, " = " and the result text, so it must match a
            // whole log line to be counted.
            ++expected[expected_record("vexlo", c.row->backend, c.words, c.row->types, c.row->hidden) + " = " +
                       c.result.text];
            if (!c.result.x87_balanced) problems.push_back(std::string("x87 stack unbalanced after ") + c.name);
        }
    }
    for (const std::string &line : log_lines()) ++received[line];
    // received[record] inserts zero for a missing record, but that key is also in expected, so the
    // loop below never reports it as unexpected.
    for (const auto &[record, count] : expected)
        if (received[record] != count)
            problems.push_back("expected " + std::to_string(count) + " x [" + record + "], received " +
                               std::to_string(received[record]));
    for (const auto &[record, count] : received)
        if (expected.count(record) == 0) problems.push_back("unexpected [" + record + "] x " + std::to_string(count));
    return problems;
}

std::vector<std::string> resolved_again(const RacePlans &plans) {
    // Counts start from zero here, so any nonzero count after one sequential replay means the
    // entry resolved again.
    reset_lookups();
    for (const std::vector<PlannedCall> &plan : plans)
        for (const PlannedCall &c : plan) call(c.name, c.row->result, c.words);
    std::vector<std::string> again;
    for (const std::vector<PlannedCall> &plan : plans)
        for (const PlannedCall &c : plan)
            if (lookups(c.row->backend) != 0) again.push_back(c.name);
    return again;
}

}  // namespace rig
