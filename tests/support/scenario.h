// Scenario directories for tests that run libzrv.so in a child process: a fresh directory tree
// holding copies of the library, the probe program and chosen recording back-end libraries, and
// a way to run the probe there and collect its exit status, its output and the back-end's log.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zrvtest {

struct RunResult {
    int status = -1;                 // exit status, or 128 + signal number
    std::string out;                 // standard output
    std::string err;                 // standard error
    std::vector<std::string> log;    // lines of the recording back-end's log
    std::vector<std::string> lines;  // standard output split into lines

    bool has_line(const std::string &line) const;
    // Lines of standard output that start with prefix, in order.
    std::vector<std::string> lines_starting(const std::string &prefix) const;
};

using Env = std::vector<std::pair<std::string, std::string>>;

// Every back-end file the recording back-end builds, runtimes included.
extern const std::vector<std::string> kFullBackend;

class Scenario {
public:
    Scenario();
    ~Scenario();
    Scenario(const Scenario &) = delete;
    Scenario &operator=(const Scenario &) = delete;

    // Absolute path of a subdirectory (created on demand); "" is the scenario root.
    std::string dir(const std::string &sub = "") const;
    void put_library(const std::string &sub = "") const;
    void put_probe(const std::string &sub = "") const;
    void put_backend(const std::string &sub, const std::vector<std::string> &files) const;
    void put_full_backend(const std::string &sub = "") const { put_backend(sub, kFullBackend); }
    // All of the above in one directory.
    void put_all(const std::string &sub = "") const;

    // Runs the probe found at probe_sub/zrv_probe with the given arguments in a clean environment
    // (only ZRV_RECORD_LOG and env), from directory cwd_sub.
    RunResult run(const std::string &probe_sub, const std::vector<std::string> &args, const Env &env = {},
                  const std::string &cwd_sub = "") const;

private:
    std::string root_;
};

}  // namespace zrvtest
