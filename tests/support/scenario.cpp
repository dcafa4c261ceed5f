/*
 * Gives each Scenario its own new directory under ZRV_TEST_SCRATCH, copies the library, the probe
 * and recording back-end files into it or its subdirectories, and runs the probe there as a child
 * process. run sends the child's standard output and error to files in the root and names a fresh
 * record log through ZRV_RECORD_LOG. It then waits for the child and reads all three files back
 * into a RunResult. These file paths are fixed per Scenario, so each run overwrites the files of
 * the previous one. The destructor removes the whole tree.
 */
#include "scenario.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace zrvtest {
namespace {
// Gives an empty string when the file cannot be opened, so a missing log reads as no lines.
std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A last line without a line end is still kept, and a trailing line end adds no empty line.
std::vector<std::string> split_lines(const std::string &text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) lines.push_back(line);
    return lines;
}

void copy_into(const std::string &from, const std::string &to_dir) {
    // Keeps the source file name, and overwriting lets the same file be placed again.
    fs::copy_file(from, fs::path(to_dir) / fs::path(from).filename(), fs::copy_options::overwrite_existing);
}
}  // namespace

const std::vector<std::string> kFullBackend = {
    "libzrv_core.so",       "libzrv_vexlo_thread.so",
    "libzrv_sequential.so", "libzrv_pgi_thread.so",
    "libzrv_gnu_thread.so", "libzrv_qbx_thread.so",
    "libzrv_vexlo.so",      "libzrv_gf.so",
    "libvomp5.so",          "libgomp.so",
    "libpgmp.so",           "libqbx.so.2",
};

bool RunResult::has_line(const std::string &line) const {
    for (const std::string &l : lines)
        if (l == line) return true;
    return false;
}

// compare gives 0 only when the first prefix.size() characters equal prefix; a line shorter than
// the prefix never matches.
std::vector<std::string> RunResult::lines_starting(const std::string &prefix) const {
    std::vector<std::string> found;
    for (const std::string &l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) found.push_back(l);
    return found;
}

Scenario::Scenario() {
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the created directory's path.
    // Failure aborts, since no scenario can work without it.
    std::string pattern = (fs::path(ZRV_TEST_SCRATCH) / "scenario-XXXXXX").string();
    fs::create_directories(ZRV_TEST_SCRATCH);
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    root_ = pattern;
}

Scenario::~Scenario() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

std::string Scenario::dir(const std::string &sub) const {
    fs::path p = sub.empty() ? fs::path(root_) : fs::path(root_) / sub;
    // Created on every call, so put_* and run may name subdirectories that do not exist yet.
    fs::create_directories(p);
    return p.string();
}

void Scenario::put_library(const std::string &sub) const { copy_into(ZRV_LIBRARY_FILE, dir(sub)); }
void Scenario::put_probe(const std::string &sub) const { copy_into(ZRV_PROBE_FILE, dir(sub)); }

void Scenario::put_backend(const std::string &sub, const std::vector<std::string> &files) const {
    for (const std::string &f : files) copy_into((fs::path(ZRV_RECORDING_DIR) / f).string(), dir(sub));
}

void Scenario::put_all(const std::string &sub) const {
    put_library(sub);
    put_probe(sub);
    put_full_backend(sub);
}

RunResult Scenario::run(const std::string &probe_sub, const std::vector<std::string> &args, const Env &env,
                        const std::string &cwd_sub) const {
    const std::string probe = (fs::path(dir(probe_sub)) / "zrv_probe").string();
    const std::string out_file = root_ + "/.stdout", err_file = root_ + "/.stderr";
    const std::string log_file = root_ + "/.record.log";
    // Removed first, so a run whose back-end logs nothing yields no log lines instead of the
    // previous run's.
    fs::remove(log_file);

    std::vector<std::string> argv_s{probe};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // The child's environment holds only these entries, plus the sanitizer settings added below.
    std::vector<std::string> env_s{"ZRV_RECORD_LOG=" + log_file};
    for (const auto &[name, value] : env) env_s.push_back(name + "=" + value);
    // The sanitizers' settings belong to the test run, not to the scenario (leak detection is off
    // where i386 programs run under user-mode emulation).
    for (const char *name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char *value = getenv(name)) env_s.push_back(std::string(name) + "=" + value);
    // These pointers point into the strings of argv_s and env_s, so those vectors must not change
    // after this point.
    std::vector<char *> argv_p, env_p;
    for (std::string &s : argv_s) argv_p.push_back(s.data());
    for (std::string &s : env_s) env_p.push_back(s.data());
    argv_p.push_back(nullptr);
    env_p.push_back(nullptr);
    const std::string cwd = dir(cwd_sub);

    // Everything is built before fork, so the child only redirects, changes directory and calls
    // execve.
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit code 120 marks a failed redirect or chdir and 121 a failed execve, which sets these
        // failures apart from the probe's own exit codes.
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(120);
        execve(probe.c_str(), argv_p.data(), env_p.data());
        _exit(121);
    }
    RunResult r;
    int wstatus = 0;
    // If fork or waitpid fails, the result keeps status -1 and empty output.
    if (pid < 0 || waitpid(pid, &wstatus, 0) != pid) return r;
    // A child killed by a signal reports 128 plus the signal number; for example, signal 11 gives
    // 139.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.out = read_file(out_file);
    r.err = read_file(err_file);
    r.lines = split_lines(r.out);
    r.log = split_lines(read_file(log_file));
    return r;
}

}  // namespace zrvtest
