// Resolution of back-end functions, the fatal exit and the exit handler, and the first
// forwarding entry (the exit-handler registration) end to end against the recording back-end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_helpers.h"

using namespace zrvtest;
using Lines = std::vector<std::string>;

namespace {
// There is no SetUp: each test places the files it needs before running.
class Resolver : public ::testing::Test {
protected:
    RunResult run(std::vector<std::string> commands, const Env &env = {}) {
        commands.insert(commands.begin(), {"open", s.dir() + "/libzrv.so"});
        return s.run("", commands, env);
    }
    Scenario s;
};

TEST_F(Resolver, FirstCallLoadsTheBackEndInOrderAndForwards) {
    s.put_all();
    // The "handler" command's registration is the first call into the library, so it triggers the
    // whole load.
    const RunResult r = run({"trace", "handler"});
    ASSERT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(loads(r), Lines({"core", "vomp5", "vexlo_thread", "vexlo"}));
    ASSERT_EQ(calls(r).size(), 1u);
    // The first 27 characters are "vexlo ZRV_SET_EXIT_HANDLER " (6 + 20 + 1); the logged argument
    // after them is not fixed, so only that prefix is compared.
    EXPECT_EQ(calls(r)[0].substr(0, 27), "vexlo ZRV_SET_EXIT_HANDLER ");
    EXPECT_TRUE(r.has_line("handler set = " + recorded_result(r, 0))) << "the back-end's result comes back";
    // The registration is resolved exactly once during the run.
    EXPECT_EQ(r.lines_starting("dlsym ZRV_SET_EXIT_HANDLER"), Lines({"dlsym ZRV_SET_EXIT_HANDLER"}));
}

TEST_F(Resolver, AllNamesOfTheEntryShareOneSlot) {
    s.put_all();
    // Each of the four spellings is called with 0; all of them go through the same resolved
    // back-end function under the upper-case name, and each caller gets that call's own recorded
    // result.
    const RunResult r = run({"trace", "call", "zrv_set_exit_handler_", "0", "call", "ZRV_SET_EXIT_HANDLER", "0", "call",
                             "ZRV_Set_Exit_Handler", "0", "call", "zrv_set_exit_handler", "0"});
    ASSERT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(r.lines_starting("dlsym "), Lines({"dlsym ZRV_SET_EXIT_HANDLER"})) << "resolved once";
    EXPECT_EQ(calls(r), Lines(4, "vexlo ZRV_SET_EXIT_HANDLER 00000000"));
    // i follows the order of the calls, matching the i-th call line against the i-th recorded
    // result.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(r.lines_starting("call ")[i], std::string("call ") +
                                                    (i == 0   ? "zrv_set_exit_handler_"
                                                     : i == 1 ? "ZRV_SET_EXIT_HANDLER"
                                                     : i == 2 ? "ZRV_Set_Exit_Handler"
                                                              : "zrv_set_exit_handler") +
                                                    " = " + recorded_result(r, i));
}

TEST_F(Resolver, SymbolOnlyInTheCoreIsFoundThere) {
    s.put_all();
    // A function that the interface layer does not provide is still resolved, from the core, while
    // a function the interface layer does provide resolves there.
    const RunResult r = run({"resolve", "REC_CORE_ONLY", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(r.lines_starting("resolve"),
              Lines({"resolve REC_CORE_ONLY in libzrv_core.so", "resolve ZRV_GET_MAX_THREADS in libzrv_vexlo.so"}));
}

// The recording back-end itself: every result kind comes back as it logged it, and it records the
// exact words it was given. Later entry tests rely on both.
TEST_F(Resolver, RecordingBackEndReturnsWhatItLogs) {
    s.put_all();
    // call_d, call_f and call_l expect double, float and long results; REC_WIDE_RESULT's arguments
    // 7 and -1 are logged as 00000007 and ffffffff.
    const RunResult r = run({"call_d", "@DSECND", "call_f", "@SECOND", "call_l", "@REC_WIDE_RESULT", "7", "-1", "call",
                             "@ZRV_GET_MAX_THREADS"});
    ASSERT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(calls(r), Lines({"vexlo DSECND", "vexlo SECOND", "vexlo REC_WIDE_RESULT 00000007 ffffffff",
                               "vexlo ZRV_GET_MAX_THREADS"}));
    const Lines results = r.lines_starting("call ");
    ASSERT_EQ(results.size(), 4u);
    // The text after " = " in each call line must equal what the back-end logged for the same
    // call.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(results[i].substr(results[i].find(" = ") + 3), recorded_result(r, i));
    // Distinct results per function are what let the other tests notice a call that went to the
    // wrong function.
    EXPECT_NE(recorded_result(r, 0), recorded_result(r, 3)) << "each function has its own result";
}

// One way the back-end can be unusable: the files placed, the commands after the open, the message
// expected as the last output line, and the layers loaded before the failure.
struct FatalCase {
    const char *name;
    std::vector<std::string> backend;
    std::vector<std::string> commands;
    const char *message;
    Lines loaded;
};

TEST_F(Resolver, UnusableBackEndEndsTheProcessWithStatus2) {
    // The first case places no file at all; the GNU case asks for interface layer 2 by setter and
    // fails on libzrv_gf.so although libzrv_vexlo.so is present; the missing-symbol case loads
    // everything and fails only at the lookup.
    const FatalCase cases[] = {
        {"no core", {}, {"resolve", "ZRV_GET_MAX_THREADS"}, "Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so.", {}},
        {"no threading layer",
         {"libzrv_core.so", "libzrv_vexlo.so", "libvomp5.so"},
         {"resolve", "ZRV_GET_MAX_THREADS"},
         "Vexlo ZRV FATAL ERROR: Cannot load libzrv_vexlo_thread.so.",
         {"core", "vomp5"}},
        {"no interface layer",
         {"libzrv_core.so", "libzrv_vexlo_thread.so", "libvomp5.so"},
         {"resolve", "ZRV_GET_MAX_THREADS"},
         "Vexlo ZRV FATAL ERROR: Cannot load libzrv_vexlo.so.",
         {"core", "vomp5", "vexlo_thread"}},
        {"no GNU interface layer",
         {"libzrv_core.so", "libzrv_vexlo_thread.so", "libvomp5.so", "libzrv_vexlo.so"},
         {"call", "ZRV_Set_Interface_Layer", "2", "resolve", "ZRV_GET_MAX_THREADS"},
         "Vexlo ZRV FATAL ERROR: Cannot load libzrv_gf.so.",
         {"core", "vomp5", "vexlo_thread"}},
        {"missing symbol",
         {"libzrv_core.so", "libzrv_vexlo_thread.so", "libvomp5.so", "libzrv_vexlo.so"},
         {"resolve", "NO_SUCH_FUNCTION"},
         "Vexlo ZRV FATAL ERROR: Error on loading function NO_SUCH_FUNCTION.",
         {"core", "vomp5", "vexlo_thread", "vexlo"}},
    };
    for (const FatalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new Scenario per case, so files placed for one case cannot satisfy the next.
        Scenario fresh;
        fresh.put_library();
        fresh.put_probe();
        fresh.put_backend("", c.backend);
        std::vector<std::string> commands = {"open", fresh.dir() + "/libzrv.so"};
        commands.insert(commands.end(), c.commands.begin(), c.commands.end());
        const RunResult r = fresh.run("", commands);
        EXPECT_EQ(r.status, 2) << diagnostics(r);
        EXPECT_EQ(r.lines.back(), c.message) << "printed last, on standard output";
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(loads(r), c.loaded);
    }
}

TEST_F(Resolver, RegisteredHandlerReceivesStatus2AndTheCallReturnsZero) {
    // Only the library and the probe are placed, so every load fails.
    s.put_library();
    s.put_probe();
    const RunResult r = run({"handler", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    // the registration stores the handler before it resolves itself, so its own failed load
    // reaches it; the checked entry then reports once more and returns 0 without calling
    EXPECT_EQ(r.lines, Lines({"Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so.", "exit handler 2", "exit handler 2",
                              "handler set = 00000000", "Vexlo ZRV FATAL ERROR: Cannot load libzrv_core.so.",
                              "exit handler 2", "resolve ZRV_GET_MAX_THREADS in null", "done"}));
}

TEST_F(Resolver, MissingSymbolWithAHandlerReturnsNull) {
    s.put_all();
    // After the null result for the missing function the back-end is still loaded and the next
    // lookup succeeds, with the handler called only for the missing one.
    const RunResult r = run({"handler", "resolve", "NO_SUCH_FUNCTION", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 0) << diagnostics(r);
    EXPECT_EQ(r.lines_starting("resolve"),
              Lines({"resolve NO_SUCH_FUNCTION in null", "resolve ZRV_GET_MAX_THREADS in libzrv_vexlo.so"}));
    EXPECT_EQ(r.lines_starting("exit handler"), Lines({"exit handler 2"}));
}

// A back-end constructor that calls an unresolved entry during the load would wait for the lock
// its own thread holds: reported and ended instead of hanging.
TEST_F(Resolver, BackEndCallingBackDuringItsLoadIsFatalNotAHang) {
    s.put_library();
    s.put_probe();
    s.put_full_backend();
    // The reentrant/libzrv_core.so entry supplies the core whose constructor calls back during the
    // load.
    s.put_backend("", {"reentrant/libzrv_core.so"});
    const RunResult r = run({"resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.status, 2) << diagnostics(r);
    // The same internal error as the handler that re-registers during a failed load: both calls
    // would otherwise wait on the lock their own thread holds.
    EXPECT_EQ(r.lines.back(), "Vexlo ZRV INTERNAL ERROR: Condition 1 detected in function zrv_sdl_lock.");
}

// Two threads make the first call of the same entry together, in many fresh processes: the
// back-end loads once, both calls arrive, and both callers get the back-end's result.
TEST_F(Resolver, ThreadsRacingOnTheFirstCall) {
    s.put_all();
    // Twenty rounds, each a new process, to give the race many chances to show; a single round
    // would rarely hit the overlap.
    for (int round = 0; round < 20; ++round) {
        const RunResult r = run({"race", "ZRV_Set_Exit_Handler"});
        ASSERT_EQ(r.status, 0) << diagnostics(r);
        EXPECT_EQ(loads(r), Lines({"core", "vomp5", "vexlo_thread", "vexlo"}));
        // Both calls reach the back-end, each with argument 0, and the four layers are loaded
        // once.
        EXPECT_EQ(calls(r), Lines(2, "vexlo ZRV_SET_EXIT_HANDLER 00000000"));
        // Both racing callers must receive the result the back-end recorded for the first call.
        EXPECT_EQ(r.lines_starting("race result"), Lines(2, "race result " + recorded_result(r, 0)));
    }
}
}  // namespace
