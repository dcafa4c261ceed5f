// Which threading and interface layers the first back-end load picks, from the environment and
// from the setters. Each case runs in a fresh process: decisions are made once per process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_helpers.h"

using namespace zrvtest;
using Loads = std::vector<std::string>;

namespace {
// One environment value and the exact layer list, in load order and by the short names loads()
// reports, that the first load is expected to pick for it.
struct EnvCase {
    const char *value;  // null: variable unset
    Loads expected;
};

// Every test starts from a directory holding the whole back-end, so a difference in loads comes
// from the selection alone and not from a missing file.
class LayerSelection : public ::testing::Test {
protected:
    void SetUp() override { s.put_all(); }

    // The command list is taken by value and prefixed with "open <dir>/libzrv.so", so every run
    // opens the library from the scenario directory before anything else and the caller's list
    // stays untouched.
    RunResult run(std::vector<std::string> commands, const Env &env = {}) {
        commands.insert(commands.begin(), {"open", s.dir() + "/libzrv.so"});
        return s.run("", commands, env);
    }
    // One fresh process per value of the variable: the libraries the first load picks.
    void expect_loads_for(const char *variable, const std::vector<EnvCase> &cases);
    Scenario s;
};

void LayerSelection::expect_loads_for(const char *variable, const std::vector<EnvCase> &cases) {
    for (const EnvCase &c : cases) {
        // The value is shown in brackets so that leading and trailing spaces stay visible in a
        // failure trace, e.g. "[ 'seq' ]"; a null value is labelled "unset".
        SCOPED_TRACE(c.value != nullptr ? std::string("[") + c.value + "]" : "unset");
        Env env;
        // Only a non-null value sets the variable, which keeps "unset" (nullptr) apart from "set
        // but empty" (""); the table expects the default for both.
        if (c.value != nullptr) env.push_back({variable, c.value});
        // Resolving a function forces the first back-end load, which is when the layers are
        // chosen, so each case needs its own run.
        const RunResult r = run({"resolve", "ZRV_GET_MAX_THREADS"}, env);
        EXPECT_EQ(r.status, 0) << diagnostics(r);
        EXPECT_EQ(loads(r), c.expected);
    }
}

TEST_F(LayerSelection, ThreadingLayerFromTheEnvironment) {
    // The default threading choice brings a runtime (vomp5) before its threading layer, while
    // sequential has no runtime and loads one library fewer.
    const Loads vexlo = {"core", "vomp5", "vexlo_thread", "vexlo"};
    const Loads sequential = {"core", "sequential", "vexlo"};
    // The table shows that quotes and spaces around a word are dropped (" 'seq' ", "\"GNU\""),
    // that "seq" and "SEQUENTIAL" are accepted but mixed case "Seq", a longer word "sequentially",
    // the default's own name "vexlo" and a list "gnu,seq" all fall back to the default, and that
    // only a value made of quotes and spaces is also the default. The last case's word starts so
    // far in that the 32-character limit cuts it.
    expect_loads_for("ZRV_THREADING_LAYER", {
                                                {nullptr, vexlo},
                                                {"", vexlo},
                                                {" \"' '  ", vexlo},
                                                {" 'seq' ", sequential},
                                                {"SEQUENTIAL", sequential},
                                                {"\"GNU\"", {"core", "gomp", "gnu_thread", "vexlo"}},
                                                {"pgi", {"core", "pgmp", "pgi_thread", "vexlo"}},
                                                {"QBX", {"core", "qbx", "qbx_thread", "vexlo"}},
                                                {"Seq", vexlo},
                                                {"sequentially", vexlo},
                                                {"vexlo", vexlo},
                                                {"gnu,seq", vexlo},
                                                // only the first 32 characters are looked at
                                                {"sequential                      xxxxxxxx", sequential},
                                                {"                               seq", vexlo},
                                            });
}

TEST_F(LayerSelection, InterfaceLayerFromTheEnvironment) {
    // "gnu" selects the gf interface layer alone, after "lp64," with no space, before " lp64" or
    // in quotes; a space after the comma, the library's own name "gf" or mixed case "Gnu" keep the
    // default interface layer, and the threading layers never change.
    expect_loads_for("ZRV_INTERFACE_LAYER", {
                                                {nullptr, {"core", "vomp5", "vexlo_thread", "vexlo"}},
                                                {"lp64,gnu", {"core", "vomp5", "vexlo_thread", "gf"}},
                                                {"GNU", {"core", "vomp5", "vexlo_thread", "gf"}},
                                                {"'gnu'", {"core", "vomp5", "vexlo_thread", "gf"}},
                                                {"gnu lp64", {"core", "vomp5", "vexlo_thread", "gf"}},
                                                {"lp64, gnu", {"core", "vomp5", "vexlo_thread", "vexlo"}},
                                                {"gf", {"core", "vomp5", "vexlo_thread", "vexlo"}},
                                                {"Gnu", {"core", "vomp5", "vexlo_thread", "vexlo"}},
                                            });
}

TEST_F(LayerSelection, ThreadingSetterOverridesTheEnvironmentUntilTheFirstLoad) {
    // Setter value 1 picks sequential although the environment asks for gnu; the second setter
    // call, given 3 after the load, changes nothing.
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "1", "resolve", "ZRV_GET_MAX_THREADS", "call",
                             "ZRV_Set_Threading_Layer", "3"},
                            {{"ZRV_THREADING_LAYER", "gnu"}});
    // Both calls report 1: before the load the setter reports what it stored, after the load the
    // fixed choice, so the 3 is ignored.
    EXPECT_EQ(r.lines_starting("call"), std::vector<std::string>({"call ZRV_Set_Threading_Layer = 00000001",
                                                                  "call ZRV_Set_Threading_Layer = 00000001"}));
    EXPECT_EQ(loads(r), Loads({"core", "sequential", "vexlo"}));
}

TEST_F(LayerSelection, OutOfRangeThreadingValueBecomesTheDefaultAtLoad) {
    // The by-reference spelling given 1 after the 7 still reports 7 and the load does not pick
    // sequential, so the first stored value stands until the load.
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "7", "ref", "zrv_set_threading_layer", "1", "resolve",
                             "ZRV_GET_MAX_THREADS", "call", "ZRV_Set_Threading_Layer", "1"});
    // The last call, made after the load, reports 0: the load turned the out-of-range 7 into the
    // default and stored that.
    EXPECT_EQ(r.lines_starting("call"), std::vector<std::string>({"call ZRV_Set_Threading_Layer = 00000007",
                                                                  "call zrv_set_threading_layer = 00000007",
                                                                  "call ZRV_Set_Threading_Layer = 00000000"}));
    EXPECT_EQ(loads(r), Loads({"core", "vomp5", "vexlo_thread", "vexlo"}));
}

TEST_F(LayerSelection, ThreadingSetterWithMinusOneLeavesTheChoiceToTheEnvironment) {
    // -1 is reported back as ffffffff, its 32-bit pattern, and the environment's "seq" then
    // decides the load.
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "-1", "resolve", "ZRV_GET_MAX_THREADS"},
                            {{"ZRV_THREADING_LAYER", "seq"}});
    EXPECT_TRUE(r.has_line("call ZRV_Set_Threading_Layer = ffffffff")) << diagnostics(r);
    EXPECT_EQ(loads(r), Loads({"core", "sequential", "vexlo"}));
}

TEST_F(LayerSelection, InterfaceSetterAcceptsOnlyZeroAndTwo) {
    // 1 and -4 are refused and reported as ffffffff; 2 is taken, and the 0 that follows only
    // reports 2, so the load picks gf.
    const RunResult r =
        run({"call", "ZRV_Set_Interface_Layer", "1", "call", "ZRV_Set_Interface_Layer", "-4", "ref",
             "zrv_set_interface_layer", "2", "call", "ZRV_Set_Interface_Layer", "0", "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.lines_starting("call"),
              std::vector<std::string>(
                  {"call ZRV_Set_Interface_Layer = ffffffff", "call ZRV_Set_Interface_Layer = ffffffff",
                   "call zrv_set_interface_layer = 00000002", "call ZRV_Set_Interface_Layer = 00000002"}));
    EXPECT_EQ(loads(r).back(), "gf");
}

TEST_F(LayerSelection, InterfaceDecisionIsFixedByItsFirstDetermination) {
    // determined from the environment before any load; a later setter only reports it
    const RunResult r = run({"call", "zrv_determine_interface_layer", "call", "ZRV_Set_Interface_Layer", "0", "resolve",
                             "ZRV_GET_MAX_THREADS", "call", "zrv_determine_interface_layer"},
                            {{"ZRV_INTERFACE_LAYER", "gnu"}});
    EXPECT_EQ(r.lines_starting("call"), std::vector<std::string>({"call zrv_determine_interface_layer = 00000002",
                                                                  "call ZRV_Set_Interface_Layer = 00000002",
                                                                  "call zrv_determine_interface_layer = 00000002"}));
    EXPECT_EQ(loads(r).back(), "gf");

    // A second run, so a new process: here the setter's 0 comes before any determination and
    // outranks the environment's "gnu", so the default interface layer loads.
    const RunResult set_first = run({"call", "ZRV_Set_Interface_Layer", "0", "resolve", "ZRV_GET_MAX_THREADS"},
                                    {{"ZRV_INTERFACE_LAYER", "gnu"}});
    EXPECT_EQ(loads(set_first).back(), "vexlo");
}
}  // namespace

namespace {
// The first data-fitting call takes the interface decision itself, before it resolves anything: a
// later setter call only reports it, even where no back-end could be loaded at all (with a
// returning exit handler). The task-deletion entries, plain forwarding entries, take none.
TEST_F(LayerSelection, TheFirstDataFittingCallFixesTheInterfaceDecision) {
    // dfdQueryPtr, given 5 6 7, triggers the load with the environment's gnu choice; the setter
    // after it reports 2 instead of storing 0.
    const RunResult r = run({"call", "dfdQueryPtr", "5", "6", "7", "call", "ZRV_Set_Interface_Layer", "0"},
                            {{"ZRV_INTERFACE_LAYER", "gnu"}});
    EXPECT_EQ(r.lines_starting("call"), std::vector<std::string>({"call dfdQueryPtr = " + recorded_result(r, 0),
                                                                  "call ZRV_Set_Interface_Layer = 00000002"}));
    // The recording back-end logs the layer that received the call and each argument as eight hex
    // digits.
    EXPECT_EQ(calls(r), std::vector<std::string>({"gf dfdQueryPtr 00000005 00000006 00000007"}));

    // No back-end exists here, so every load fails; the "handler" command registers an exit
    // handler that returns, which lets the run continue past each failure to the setter call.
    Scenario bare;  // the library and the probe, no back-end
    bare.put_library();
    bare.put_probe();
    const struct {
        const char *entry;
        const char *setter_result;
    } cases[] = {{"dfsIntegrate1D", "00000002"}, {"dfiEditVal", "00000002"}, {"DFDELETETASK_", "00000000"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // The Scenario is reused across cases, but each run is a new process, so one case's
        // decision does not carry into the next.
        const RunResult b = bare.run(
            "", {"open", bare.dir() + "/libzrv.so", "handler", "call", c.entry, "call", "ZRV_Set_Interface_Layer", "0"},
            {{"ZRV_INTERFACE_LAYER", "gnu"}});
        EXPECT_TRUE(b.has_line(std::string("call ZRV_Set_Interface_Layer = ") + c.setter_result)) << diagnostics(b);
    }
}
}  // namespace
