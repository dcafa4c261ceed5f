// Which threading and interface layers the first back-end load picks, from the environment and
// from the setters. Each case runs in a fresh process: decisions are made once per process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_helpers.h"

using namespace zrvtest;
using Loads = std::vector<std::string>;

namespace {
// One value of the variable, and the libraries the first load must pick, in load order.
struct EnvCase {
    const char *value;  // null: variable unset
    Loads expected;
};

// Before each test the scenario's libraries are put in place. run puts an "open" of libzrv.so from
// the scenario directory ahead of every command list, so each run is a fresh process with the
// library opened first.
class LayerSelection : public ::testing::Test {
protected:
    void SetUp() override { s.put_all(); }

    RunResult run(std::vector<std::string> commands, const Env &env = {}) {
        commands.insert(commands.begin(), {"open", s.dir() + "/libzrv.so"});
        return s.run("", commands, env);
    }
    // One fresh process per value of the variable: the libraries the first load picks.
    void expect_loads_for(const char *variable, const std::vector<EnvCase> &cases);
    Scenario s;
};

// Each case sets only this variable, or nothing when the value is null. It then resolves
// ZRV_GET_MAX_THREADS, and the loads that run reports are compared.
void LayerSelection::expect_loads_for(const char *variable, const std::vector<EnvCase> &cases) {
    for (const EnvCase &c : cases) {
        SCOPED_TRACE(c.value != nullptr ? std::string("[") + c.value + "]" : "unset");
        Env env;
        if (c.value != nullptr) env.push_back({variable, c.value});
        const RunResult r = run({"resolve", "ZRV_GET_MAX_THREADS"}, env);
        EXPECT_EQ(r.status, 0) << diagnostics(r);
        EXPECT_EQ(loads(r), c.expected);
    }
}

// Surrounding spaces and quotes are ignored, and a value that is blank after that gives the
// default. Names match in all lower or all upper case, never mixed. Unknown values, longer words
// and comma lists fall back to the default. With 31 spaces before "seq", the first 32 characters
// end in a lone "s", so no name matches.
TEST_F(LayerSelection, ThreadingLayerFromTheEnvironment) {
    const Loads vexlo = {"core", "vomp5", "vexlo_thread", "vexlo"};
    const Loads sequential = {"core", "sequential", "vexlo"};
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

// Only the last library changes. "gnu" in lower or upper case, bare or quoted, picks gf, and so do
// "lp64,gnu" and "gnu lp64". "lp64, gnu", "gf" and mixed-case "Gnu" keep the default.
TEST_F(LayerSelection, InterfaceLayerFromTheEnvironment) {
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

// The setter's 1 wins over the environment's "gnu". After the load, a call with 3 still reports 1,
// so the choice no longer changes.
TEST_F(LayerSelection, ThreadingSetterOverridesTheEnvironmentUntilTheFirstLoad) {
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "1", "resolve", "ZRV_GET_MAX_THREADS", "call",
                             "ZRV_Set_Threading_Layer", "3"},
                            {{"ZRV_THREADING_LAYER", "gnu"}});
    EXPECT_EQ(r.lines_starting("call"),
              std::vector<std::string>({"call ZRV_Set_Threading_Layer = 00000001",
                                        "call ZRV_Set_Threading_Layer = 00000001"}));
    EXPECT_EQ(loads(r), Loads({"core", "sequential", "vexlo"}));
}

// Both spellings accept and report 7, the lower-case one taking its value by reference. The load
// treats 7 as the default, and afterwards the setter reports 0 instead of taking 1.
TEST_F(LayerSelection, OutOfRangeThreadingValueBecomesTheDefaultAtLoad) {
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "7", "ref", "zrv_set_threading_layer", "1",
                             "resolve", "ZRV_GET_MAX_THREADS", "call", "ZRV_Set_Threading_Layer", "1"});
    EXPECT_EQ(r.lines_starting("call"),
              std::vector<std::string>({"call ZRV_Set_Threading_Layer = 00000007",
                                        "call zrv_set_threading_layer = 00000007",
                                        "call ZRV_Set_Threading_Layer = 00000000"}));
    EXPECT_EQ(loads(r), Loads({"core", "vomp5", "vexlo_thread", "vexlo"}));
}

// The setter reports -1 as ffffffff, and the environment's "seq" then decides the load.
TEST_F(LayerSelection, ThreadingSetterWithMinusOneLeavesTheChoiceToTheEnvironment) {
    const RunResult r = run({"call", "ZRV_Set_Threading_Layer", "-1", "resolve", "ZRV_GET_MAX_THREADS"},
                            {{"ZRV_THREADING_LAYER", "seq"}});
    EXPECT_TRUE(r.has_line("call ZRV_Set_Threading_Layer = ffffffff")) << diagnostics(r);
    EXPECT_EQ(loads(r), Loads({"core", "sequential", "vexlo"}));
}

// 1 and -4 are refused with ffffffff. The reference form's 2 is accepted, and the later 0 reports
// 2 while the load still ends with gf.
TEST_F(LayerSelection, InterfaceSetterAcceptsOnlyZeroAndTwo) {
    const RunResult r = run({"call", "ZRV_Set_Interface_Layer", "1", "call", "ZRV_Set_Interface_Layer", "-4",
                             "ref", "zrv_set_interface_layer", "2", "call", "ZRV_Set_Interface_Layer", "0",
                             "resolve", "ZRV_GET_MAX_THREADS"});
    EXPECT_EQ(r.lines_starting("call"),
              std::vector<std::string>({"call ZRV_Set_Interface_Layer = ffffffff",
                                        "call ZRV_Set_Interface_Layer = ffffffff",
                                        "call zrv_set_interface_layer = 00000002",
                                        "call ZRV_Set_Interface_Layer = 00000002"}));
    EXPECT_EQ(loads(r).back(), "gf");
}

// Asking the interface layer to be determined fixes it from the environment's "gnu" as 2. The
// later setter and the second determination both report 2.
TEST_F(LayerSelection, InterfaceDecisionIsFixedByItsFirstDetermination) {
    // determined from the environment before any load; a later setter only reports it
    const RunResult r = run({"call", "zrv_determine_interface_layer", "call", "ZRV_Set_Interface_Layer", "0",
                             "resolve", "ZRV_GET_MAX_THREADS", "call", "zrv_determine_interface_layer"},
                            {{"ZRV_INTERFACE_LAYER", "gnu"}});
    EXPECT_EQ(r.lines_starting("call"),
              std::vector<std::string>({"call zrv_determine_interface_layer = 00000002",
                                        "call ZRV_Set_Interface_Layer = 00000002",
                                        "call zrv_determine_interface_layer = 00000002"}));
    EXPECT_EQ(loads(r).back(), "gf");

    // Without an earlier determination, the setter's 0 wins over the environment's "gnu".
    const RunResult set_first = run({"call", "ZRV_Set_Interface_Layer", "0", "resolve", "ZRV_GET_MAX_THREADS"},
                                    {{"ZRV_INTERFACE_LAYER", "gnu"}});
    EXPECT_EQ(loads(set_first).back(), "vexlo");
}
}  // namespace
