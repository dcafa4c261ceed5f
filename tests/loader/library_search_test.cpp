// Where the back-end libraries are looked for, in which order, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "probe_helpers.h"

using namespace zrvtest;
using Lines = std::vector<std::string>;

namespace {
// The core's file name, used as the suffix that selects the core's dlopen attempts.
const char kAll[] = "libzrv_core.so";

// The dlopen attempts the library made for one file name, as "path result".
Lines attempts(const RunResult &r, const std::string &file) {
    Lines found;
    // A traced line reads "dlopen <path> ... <result>": the text after the 7-character prefix
    // starts with the path and ends with the result, e.g. "dlopen libzrv_core.so 0x5 ok" gives
    // "libzrv_core.so ok".
    for (const std::string &line : r.lines_starting("dlopen ")) {
        const std::string rest = line.substr(7);
        const std::string path = rest.substr(0, rest.find(' '));
        // A suffix match, so a bare name and a full path to the same file both count; the size
        // check keeps compare from being given a start position before the beginning of the path.
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
            found.push_back(path + " " + rest.substr(rest.rfind(' ') + 1));
    }
    return found;
}

// Library and probe share "app" and no back-end exists: two candidates, the library's own
// directory by full path and then the bare name left to the dynamic linker, both fail; status 2
// and the message on standard output with nothing on standard error.
TEST(LibrarySearch, SameDirectoryTriesOwnDirectoryThenTheDynamicLinker) {
    Scenario s;
    s.put_library("app");
    s.put_probe("app");
    const std::string app = s.dir("app");
    const RunResult r = s.run("app", {"open", app + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(attempts(r, kAll), Lines({app + "/libzrv_core.so fail", "libzrv_core.so fail"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.lines_starting("Vexlo"), Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so."}));
    EXPECT_EQ(r.err, "");
}

// With the executable in another directory its directory is tried between the library's directory
// and the bare name, making three candidates.
TEST(LibrarySearch, ExecutableElsewhereAddsItsDirectory) {
    Scenario s;
    s.put_library("lib");
    s.put_probe("bin");
    const std::string lib = s.dir("lib"), bin = s.dir("bin");
    const RunResult r = s.run("bin", {"open", lib + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(attempts(r, kAll),
              Lines({lib + "/libzrv_core.so fail", bin + "/libzrv_core.so fail", "libzrv_core.so fail"}));
    EXPECT_EQ(r.status, 2);
}

TEST(LibrarySearch, BackEndBesideTheExecutableIsFound) {
    Scenario s;
    s.put_library("lib");
    s.put_probe("bin");
    s.put_full_backend("bin");
    const std::string lib = s.dir("lib"), bin = s.dir("bin");
    const RunResult r = s.run("bin", {"open", lib + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    // The search stops at the first success, so the bare name is never tried.
    EXPECT_EQ(attempts(r, kAll), Lines({lib + "/libzrv_core.so fail", bin + "/libzrv_core.so ok"}));
    EXPECT_TRUE(r.has_line("resolve ZRV_GET_MAX_THREADS in libzrv_vexlo.so"));
}

// lib is <root>/x/y/lib, so "../../.." climbs back to <root> and the runtime is found in
// <root>/compiler/lib/ia32; that candidate comes right after the library's own directory because
// the executable shares that directory.
TEST(LibrarySearch, RuntimesAreAlsoLookedForInTheCompilerDirectory) {
    Scenario s;
    s.put_library("x/y/lib");
    s.put_probe("x/y/lib");
    s.put_backend("x/y/lib", {"libzrv_core.so", "libzrv_vexlo_thread.so", "libzrv_vexlo.so"});
    s.put_backend("compiler/lib/ia32", {"libvomp5.so"});
    const std::string lib = s.dir("x/y/lib");
    const RunResult r = s.run("x/y/lib", {"open", lib + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(attempts(r, "libvomp5.so"),
              Lines({lib + "/libvomp5.so fail", lib + "/../../../compiler/lib/ia32/libvomp5.so ok"}));
    EXPECT_EQ(loads(r), Lines({"core", "vomp5", "vexlo_thread", "vexlo"}));
}

TEST(LibrarySearch, LayerWhoseRuntimeIsMissingCannotBeLoaded) {
    Scenario s;
    s.put_library("lib");
    s.put_probe("bin");
    s.put_backend("lib", {"libzrv_core.so", "libzrv_vexlo_thread.so", "libzrv_vexlo.so"});
    const std::string lib = s.dir("lib"), bin = s.dir("bin");
    const RunResult r = s.run("bin", {"open", lib + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    // All four candidates fail, in the order library directory, executable directory, compiler
    // directory, bare name; the fatal message names the threading layer that needs the runtime,
    // not the runtime, and only the core got loaded.
    EXPECT_EQ(attempts(r, "libvomp5.so"),
              Lines({lib + "/libvomp5.so fail", bin + "/libvomp5.so fail",
                     lib + "/../../../compiler/lib/ia32/libvomp5.so fail", "libvomp5.so fail"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.lines_starting("Vexlo"), Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_vexlo_thread.so."}));
    EXPECT_EQ(loads(r), Lines({"core"}));
}

// The gnu choice loads gnu_thread, but with no gomp runtime present the vomp5 runtime is loaded in
// its place.
TEST(LibrarySearch, GnuThreadingFallsBackToTheDefaultRuntime) {
    Scenario s;
    s.put_library();
    s.put_probe();
    s.put_backend("", {"libzrv_core.so", "libzrv_gnu_thread.so", "libzrv_vexlo.so", "libvomp5.so"});
    const RunResult r =
        s.run("", {"open", s.dir() + "/libzrv.so", "resolve", "ZRV_GET_MAX_THREADS"}, {{"ZRV_THREADING_LAYER", "gnu"}});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(loads(r), Lines({"core", "vomp5", "gnu_thread", "vexlo"}));
}

// A library opened by a relative path is found from the working directory it was loaded in, even
// after the program has moved elsewhere.
TEST(LibrarySearch, LibraryOpenedByARelativePath) {
    Scenario s;
    s.put_probe("bin");
    s.put_library("app/lib");
    s.put_full_backend("app/lib");
    // The fourth run argument is the working directory "app" used for the open; after "cd /" the
    // candidate is still that directory joined with the relative path as written, "/./lib/"
    // included.
    const RunResult r =
        s.run("bin", {"open", "./lib/libzrv.so", "cd", "/", "trace", "resolve", "ZRV_GET_MAX_THREADS"}, {}, "app");
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(attempts(r, kAll), Lines({s.dir("app") + "/./lib/libzrv_core.so ok"}));
}

TEST(LibrarySearch, NoOffloadLookupWithoutTheVariables) {
    Scenario s;
    s.put_all();
    // Neither QCA_LD_LIBRARY_PATH nor LD_LIBRARY_PATH is given to this run, and no dlsym of the
    // offload loader appears.
    const RunResult r = s.run("", {"open", s.dir() + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_TRUE(r.lines_starting("dlsym VRTProcessLoadSinkLibraryFromFile").empty());
}

TEST(LibrarySearch, OffloadLoaderIsLookedUpOnceEvenWhenAbsent) {
    Scenario s;
    s.put_library();
    s.put_probe();
    // The returning handler lets the registration's failed load return, so the registration and
    // the resolve each search, two candidates apiece; the offload loader is looked up only in the
    // first search.
    const RunResult r =
        s.run("", {"open", s.dir() + "/libzrv.so", "trace", "handler", "resolve", "ZRV_GET_MAX_THREADS"},
              {{"QCA_LD_LIBRARY_PATH", "/nowhere"}});
    EXPECT_EQ(r.lines_starting("dlsym VRTProcessLoadSinkLibraryFromFile").size(), 1u) << diagnostics(r);
    EXPECT_EQ(attempts(r, kAll).size(), 4u) << "two searches of two candidates each";
    EXPECT_EQ(r.status, 0);
}

TEST(LibrarySearch, OffloadRuntimeLoadsTheBackEnd) {
    Scenario s;
    s.put_library("lib");
    s.put_probe("lib");
    s.put_full_backend("sink");
    const std::string sink = s.dir("sink");
    // Either variable alone turns on the offload path; its value is passed through to the offload
    // loader, as the expected "offload ..." line shows.
    for (const char *variable : {"QCA_LD_LIBRARY_PATH", "LD_LIBRARY_PATH"}) {
        SCOPED_TRACE(variable);
        const RunResult r = s.run(
            "lib",
            {"open", s.dir("lib") + "/libzrv.so", "offload", sink, "0", "trace", "resolve", "ZRV_GET_MAX_THREADS"},
            {{variable, "/search/path"}});
        EXPECT_EQ(r.status, 0) << diagnostics(r);
        EXPECT_TRUE(r.has_line("offload libzrv_core.so libzrv_core.so /search/path 0x101 cell")) << diagnostics(r);
        EXPECT_EQ(attempts(r, kAll).back(), "libzrv_core.so ok") << "picked up without loading (RTLD_NOLOAD)";
        // picked up with RTLD_NOLOAD, and the error state cleared although the open succeeded
        const auto picked = std::find(r.lines.begin(), r.lines.end(), "dlopen libzrv_core.so 0x5 ok");
        ASSERT_NE(picked, r.lines.end()) << diagnostics(r);
        ASSERT_NE(picked + 1, r.lines.end());
        EXPECT_EQ(picked[1], "dlerror");
        EXPECT_TRUE(r.has_line("resolve ZRV_GET_MAX_THREADS in libzrv_vexlo.so"));
    }
}

TEST(LibrarySearch, OffloadFailureEndsTheSearch) {
    Scenario s;
    s.put_library();
    s.put_probe();
    const RunResult r = s.run(
        "", {"open", s.dir() + "/libzrv.so", "offload", "/nowhere", "1", "trace", "resolve", "ZRV_GET_MAX_THREADS"},
        {{"LD_LIBRARY_PATH", "/search/path"}});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(attempts(r, kAll), Lines({s.dir() + "/libzrv_core.so fail", "libzrv_core.so fail"}));
    EXPECT_EQ(r.lines_starting("Vexlo"), Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so."}));
}

// A directory so deep that its name and a back-end file name exceed the 4,096-byte path buffers:
// that candidate is dropped without a dlopen attempt, and the search goes on.
TEST(LibrarySearch, CandidatesBeyondThePathLimitAreSkipped) {
    Scenario s;
    // The length of the scenario directory plus its separating slash.
    const size_t root = s.dir().size() + 1;
    std::string deep;
    while (root + deep.size() < 4096 - 12) deep += (deep.empty() ? "" : "/") + std::string(100, 'd');
    // Cut to exactly 4084 - root, so lib is 4084 bytes long: "/libzrv.so" brings it to 4094, and
    // "/libzrv_core.so" to 4099.
    deep.resize(4096 - 12 - root);  // the library's own path still fits
    // A cut that ends on a separator would leave a trailing slash; turning it into 'd' keeps the
    // directory name ordinary.
    if (deep.back() == '/') deep.back() = 'd';
    const std::string lib = s.dir(deep);
    ASSERT_LT(lib.size() + std::string("/libzrv.so").size(), 4096u);
    ASSERT_GT(lib.size() + std::string("/libzrv_core.so").size(), 4095u);
    s.put_library(deep);
    s.put_probe("bin");
    s.put_full_backend("bin");
    const RunResult r = s.run("bin", {"open", lib + "/libzrv.so", "trace", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    // The library-directory candidate is skipped without a dlopen, so the only attempt is the
    // executable directory's one, which succeeds.
    EXPECT_EQ(attempts(r, kAll), Lines({s.dir("bin") + "/libzrv_core.so ok"}));
}

TEST(LibrarySearch, UnreadableWorkingDirectoryAtLoadIsFatal) {
    Scenario s;
    s.put_library();
    s.put_probe();
    const std::string lib = s.dir() + "/libzrv.so";
    // The working directory is removed while the probe stands in it, so it is gone when the
    // library is opened.
    const RunResult r = s.run("", {"mkdir", "gone", "cd", "gone", "rmdir", "../gone", "open", lib});
    EXPECT_EQ(r.status, 2);
    // Unlike the back-end failures, this message goes to standard error and names the library's
    // own full path.
    EXPECT_EQ(r.err, "Vexlo ZRV FATAL ERROR: Cannot load " + lib + ".\n");
}
}  // namespace
