// Broken back-ends and misbehaving exit handlers: each gives its message on its stream and its
// exit status (or handler call), and nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "probe_helpers.h"

using namespace zrvtest;
using Lines = std::vector<std::string>;

namespace {
const std::vector<std::string> kLayers = {"libzrv_core.so", "libzrv_vexlo_thread.so", "libzrv_vexlo.so"};

// A back-end directory in which one layer's file is replaced by something that is no library.
struct BrokenFile {
    const char *name;
    void (*make)(const std::string &path);
};

const BrokenFile kBrokenFiles[] = {
    {"text file", [](const std::string &path) { std::ofstream(path) << "not a shared object\n"; }},
    {"empty file", [](const std::string &path) { std::ofstream(path).close(); }},
    {"directory", [](const std::string &path) { std::filesystem::create_directory(path); }},
    {"64-bit shared object",
     [](const std::string &path) { std::filesystem::copy_file("/lib/x86_64-linux-gnu/libm.so.6", path); }},
    {"dangling symbolic link", [](const std::string &path) { std::filesystem::create_symlink("nowhere.so", path); }},
};

TEST(FaultInjection, ALayerThatIsNoLibraryIsReportedByName) {
    for (const std::string &layer : kLayers) {
        for (const BrokenFile &broken : kBrokenFiles) {
            SCOPED_TRACE(layer + " as " + broken.name);
            Scenario s;
            s.put_all();
            std::filesystem::remove(s.dir() + "/" + layer);
            broken.make(s.dir() + "/" + layer);
            const RunResult r = s.run("", {"open", s.dir() + "/libzrv.so", "resolve", "ZRV_GET_MAX_THREADS"});
            EXPECT_EQ(r.status, 2) << diagnostics(r);
            EXPECT_EQ(r.out, "Vexlo ZRV FATAL ERROR: Cannot load " + layer + ".\n");
            EXPECT_EQ(r.err, "");
        }
    }
}

TEST(FaultInjection, EveryNameOfTheRegistrationReachesTheHandler) {
    for (const char *name :
         {"ZRV_SET_EXIT_HANDLER", "ZRV_Set_Exit_Handler", "zrv_set_exit_handler", "zrv_set_exit_handler_"}) {
        SCOPED_TRACE(name);
        Scenario s;
        s.put_library();
        s.put_probe();
        const RunResult r = s.run("", {"open", s.dir() + "/libzrv.so", "handler_as", name});
        EXPECT_EQ(r.status, 0) << diagnostics(r);
        EXPECT_EQ(r.lines, Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so.", "exit handler 2",
                                  "exit handler 2", "handler set = 00000000", "done"}));
    }
}

// A handler that registers another one while the failed load still holds the loader lock: the
// registration's own slot is empty, so it would wait for that lock for ever. The library reports
// it and ends the process instead.
TEST(FaultInjection, HandlerReplacedDuringTheFailedLoad) {
    Scenario s;
    s.put_library();
    s.put_probe();
    const RunResult r = s.run("", {"open", s.dir() + "/libzrv.so", "replacing_handler"});
    EXPECT_EQ(r.status, 2) << diagnostics(r);
    EXPECT_EQ(r.lines,
              Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so.", "replacing handler 2",
                     "Vexlo ZRV INTERNAL ERROR: Condition 1 detected in function zrv_sdl_lock.", "exit handler 2"}));
}

// Replaced once the back-end is loaded, the last registered handler is the one called.
TEST(FaultInjection, LastRegisteredHandlerIsCalled) {
    Scenario s;
    s.put_all();
    const RunResult r =
        s.run("", {"open", s.dir() + "/libzrv.so", "replacing_handler", "handler", "resolve", "NO_SUCH_FUNCTION"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(r.lines_starting("exit handler"), Lines({"exit handler 2"}));
    EXPECT_TRUE(r.lines_starting("replacing handler").empty());
}
}  // namespace
