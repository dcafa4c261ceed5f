// Numbered messages: output streams and line ends, the 511-character limit, ids outside the
// table, catalog lookup (test catalogs and the built English one) and the LANG fix-up. Run in child processes, since
// the catalog is opened once per process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "message_fixture.h"
#include "probe_helpers.h"

using namespace zrvtest;
using Lines = std::vector<std::string>;

namespace {
// Each test gets a new scenario directory with its own copies of libzrv.so and the probe, so
// catalogs and environment values set by one test cannot reach another.
class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        s.put_library();
        s.put_probe();
    }
    // Puts the probe's commands between opening the copied library and a final done; the probe
    // answers done with the line unknown command done, which closes every expected output.
    RunResult run(std::vector<std::string> commands, const Env &env = {}) {
        commands.insert(commands.begin(), {"open", s.dir() + "/libzrv.so"});
        commands.push_back("done");
        return s.run("", commands, env);
    }
    // Builds a catalog from "id text" lines with the C library's gencat.
    void make_catalog(const std::string &path, const Lines &rows) {
        const std::string source = s.dir() + "/catalog.msg";
        std::ofstream out(source);
        out << "$set 1\n";
        for (const std::string &row : rows) out << row << "\n";
        out.close();
        // gencat is taken from the search path; if it fails, ASSERT_EQ returns from here and the
        // test stops before the probe runs.
        const std::string command = "gencat " + path + " " + source;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    Scenario s;
};

TEST_F(Messages, PrintFormatsTheTextAndEndsTheLine) {
    // The first number after print picks the stream: 0 goes to standard output and 1 to standard
    // error. Id 0 is the line end, so its argument is ignored.
    const RunResult r = run({"print", "0", "3", "dgemm", "print", "1", "1", "libx.so", "print", "0", "0", "ignored"});
    EXPECT_EQ(r.out, "Vexlo ZRV FATAL ERROR: Error on loading function dgemm.\n\nunknown command done\n");
    EXPECT_EQ(r.err, "Vexlo ZRV FATAL ERROR: Cannot load libx.so.\n");
}

TEST_F(Messages, TextsOver511CharactersPrintAsAnEmptyLine) {
    // With 600 characters the formatted text exceeds 511 characters, so an empty line is printed
    // instead of a cut one.
    const RunResult r = run({"print", "0", "1", std::string(600, 'x'), "print", "0", "1", std::string(472, 'y')});
    EXPECT_EQ(r.lines[0], "");
    EXPECT_EQ(r.lines[1], "Vexlo ZRV FATAL ERROR: Cannot load " + std::string(472, 'y') + ".") << "511 fit";
}

TEST_F(Messages, IdsOutsideTheTableHaveNoText) {
    // Id 5000 and negative ids have no table row: print gives an empty line, and msg and msgf
    // report an empty text.
    const RunResult r = run({"print", "0", "5000", "x", "print", "0", "-1", "x", "msg", "5000", "msgf", "-7", "x"});
    EXPECT_EQ(r.lines, Lines({"", "", "msg 5000 []", "msg -7 []", "unknown command done"}));
}

TEST_F(Messages, GetMsgFormatsOnlyWithArguments) {
    // msg returns the raw text with its placeholders and msgf formats it with the given argument;
    // id 0 reports an empty text.
    const RunResult r = run({"msg", "6", "msgf", "3", "zgemm", "msgf", "0", "x"});
    EXPECT_EQ(r.lines_starting("msg"),
              Lines({"msg 6 [Vexlo ZRV ERROR: Parameter %d was incorrect on entry to %s.]",
                     "msg 3 [Vexlo ZRV FATAL ERROR: Error on loading function zgemm.]", "msg 0 []"}));
}

TEST_F(Messages, FormatPrintNeedsAPositiveCount) {
    // Counts of 0 and -1 print nothing. Only count 1 formats <%s> with the probe's argument, and
    // since no line end follows, the reply to done continues the same line.
    const RunResult r = run({"fprint", "0", "plain", "fprint", "-1", "plain", "fprint", "1", "<%s>"});
    EXPECT_EQ(r.out, "<arg>unknown command done\n") << "no line end added";
}

TEST_F(Messages, LangWithACharacterSetSuffixIsCutAfterTheFirstMessage) {
    // The first message lookup cuts .UTF-8 from LANG in the process environment, and the later
    // getenv command sees the change.
    const RunResult r = run({"getenv", "LANG", "msg", "1", "getenv", "LANG"}, {{"LANG", "xx_YY.UTF-8"}});
    EXPECT_EQ(r.lines_starting("getenv"), Lines({"getenv LANG xx_YY.UTF-8", "getenv LANG xx_YY"}));
    // A LANG without a suffix stays as it was.
    const RunResult plain = run({"msg", "1", "getenv", "LANG"}, {{"LANG", "xx_YY"}});
    EXPECT_TRUE(plain.has_line("getenv LANG xx_YY"));
}

TEST_F(Messages, CatalogTextsReplaceTheTableAndMissingOnesFallBack) {
    make_catalog(s.dir() + "/zrv_msg.cat", {"3 Funktion %s fehlt."});
    // %N in NLSPATH stands for the catalog name, so zrv_msg.cat is searched in the scenario root.
    // Id 2 is absent from that catalog and falls back to the table text.
    const RunResult r = run({"msgf", "3", "dgemm", "msg", "2", "print", "0", "3", "x"}, {{"NLSPATH", s.dir() + "/%N"}});
    EXPECT_EQ(r.lines, Lines({"msg 3 [Funktion dgemm fehlt.]", "msg 2 [Vexlo ZRV FATAL ERROR: Cannot load %s or %s.]",
                              "Funktion x fehlt.", "unknown command done"}));
}

TEST_F(Messages, CatalogFoundAfterTheLangFixUp) {
    make_catalog(s.dir("xx_YY") + "/zrv_msg.cat", {"1 Kann %s nicht laden."});
    // %L expands to LANG. The catalog sits under xx_YY, so it can be found only after the suffix
    // is cut.
    const RunResult r = run({"msgf", "1", "a.so"}, {{"NLSPATH", s.dir() + "/%L/%N"}, {"LANG", "xx_YY.UTF-8"}});
    EXPECT_TRUE(r.has_line("msg 1 [Kann a.so nicht laden.]")) << diagnostics(r);
}

// The built catalog gives every id its table text. It opens under its plain name, so LANG keeps
// its character-set suffix: that shows the texts came through the catalog, not the table.
TEST_F(Messages, BuiltCatalogGivesEveryTableText) {
    const MessageFixture f = read_message_fixture(ZRV_MESSAGE_FIXTURE);
    ASSERT_EQ(f.error, "");
    std::vector<std::string> commands;
    std::string expected;
    for (size_t id = 0; id < f.texts.size(); ++id) {
        commands.insert(commands.end(), {"msg", std::to_string(id)});
        // Id 0 is expected empty, as msg reports it.
        expected += "msg " + std::to_string(id) + " [" + (id == 0 ? "" : f.texts[id]) + "]\n";
    }
    commands.insert(commands.end(), {"getenv", "LANG"});
    const std::string catalog_dir = std::filesystem::path(ZRV_MESSAGE_CATALOG).parent_path();
    const RunResult r = run(commands, {{"NLSPATH", catalog_dir + "/%N"}, {"LANG", "en_US.UTF-8"}});
    EXPECT_EQ(r.out, expected + "getenv LANG en_US.UTF-8\nunknown command done\n");
}
}  // namespace
