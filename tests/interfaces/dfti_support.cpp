/*
 * Builds DFTI test cases and runs them against the recording back-end's log. refused and forwarded
 * fill a Case, with a null back-end marking a call that must not be forwarded. check clears the
 * log, makes the call and parses the log through records. It then expects either no record and the
 * given status, or a last record from the named function whose leading words match and whose
 * result text is the call's status.
 */
#include "dfti_support.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "entry_rig.h"

namespace dfti {
Case refused(std::string what, std::function<int32_t()> call, int32_t status) {
    return {std::move(what), std::move(call), nullptr, {}, status};
}

Case forwarded(std::string what, std::function<int32_t()> call, const char *backend, std::vector<uint32_t> words) {
    // The status stays 0 and is not compared; check takes the expected status from the recorded
    // result instead.
    return {std::move(what), std::move(call), backend, std::move(words), 0};
}

std::vector<Record> records() {
    std::vector<Record> out;
    // Each line is a library token (discarded), the function, hex words up to "=", then the result
    // text, so "lib f 0000002a = 00000007" gives function f, words {42} and result "00000007".
    for (const std::string &line : rig::log_lines()) {
        std::istringstream in(line);
        Record r;
        std::string library, token;
        in >> library >> r.function;
        while (in >> token && token != "=") r.words.push_back(static_cast<uint32_t>(std::stoul(token, nullptr, 16)));
        in >> r.result;
        out.push_back(r);
    }
    return out;
}

std::vector<Record> check(const Case &c) {
    SCOPED_TRACE(c.what);
    rig::clear_log();
    const int32_t status = c.call();
    const std::vector<Record> log = records();
    if (c.backend == nullptr) {
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(log.empty()) << "reached " << log.front().function;
        return log;
    }
    // Uses the last record, because a call may log other functions first, such as the descriptor
    // hook before DftiGetValue.
    if (log.empty() || log.back().function != c.backend) {
        ADD_FAILURE() << "did not reach " << c.backend << " (status " << status << ")";
        return log;
    }
    const Record &r = log.back();
    // Only the leading words are compared, since the back-end may log more words than the case
    // lists.
    EXPECT_GE(r.words.size(), c.words.size());
    EXPECT_EQ(std::vector<uint32_t>(r.words.begin(), r.words.begin() + std::min(r.words.size(), c.words.size())),
              c.words);
    char text[12];
    // Formats the status as eight lowercase hex digits, so a status of -1 must appear as ffffffff
    // in the record.
    std::snprintf(text, sizeof text, "%08" PRIx32, static_cast<uint32_t>(status));
    EXPECT_EQ(r.result, text) << "the back-end's status comes back";
    return log;
}
}  // namespace dfti
