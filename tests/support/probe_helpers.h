// Small readers of probe runs shared by the loader tests.
#pragma once

#include <string>
#include <vector>

#include "scenario.h"

namespace zrvtest {
// The back-end libraries in the order they were loaded ("core", "vomp5", ...).
inline std::vector<std::string> loads(const RunResult &r) {
    std::vector<std::string> tags;
    for (const std::string &line : r.log)
        if (line.compare(0, 5, "load ") == 0) tags.push_back(line.substr(5));
    return tags;
}

// Calls the back-end recorded, without their results: "<library> <name> <words...>".
inline std::vector<std::string> calls(const RunResult &r) {
    std::vector<std::string> found;
    for (const std::string &line : r.log)
        if (line.compare(0, 5, "load ") != 0) found.push_back(line.substr(0, line.find(" = ")));
    return found;
}

// The result the back-end reported for its n-th recorded call.
inline std::string recorded_result(const RunResult &r, size_t n) {
    size_t seen = 0;
    for (const std::string &line : r.log) {
        if (line.compare(0, 5, "load ") == 0) continue;
        if (seen++ == n) return line.substr(line.find(" = ") + 3);
    }
    return "";
}

inline std::string diagnostics(const RunResult &r) {
    std::string text =
        "status " + std::to_string(r.status) + "\n--- stdout\n" + r.out + "--- stderr\n" + r.err + "--- log\n";
    for (const std::string &line : r.log) text += line + "\n";
    return text;
}
}  // namespace zrvtest
