// The built-in message table and the English catalog built from it, checked id by id against the
// separate copy of the rows in tests/fixtures/messages.txt. This program links the table's object
// file directly, since the kinds are not reachable through the library's exported functions.
#include <gtest/gtest.h>
#include <nl_types.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "message_fixture.h"
#include "message_table.h"

using namespace zrvtest;

namespace {
const nl_catd kNoCatalog = reinterpret_cast<nl_catd>(-1);
const char kMissing[] = "<no such message>";

const MessageFixture &fixture() {
    static const MessageFixture f = read_message_fixture(ZRV_MESSAGE_FIXTURE);
    return f;
}

// Compares every message of set 1 of the catalog at path with texts (by id), and checks that the
// catalog holds nothing beyond them. Catalog message numbers start at 1: id 0, the line end, is
// never looked up in a catalog.
void expect_catalog_holds(const std::string &path, const std::vector<std::string> &texts) {
    const nl_catd catalog = catopen(path.c_str(), 0);  // a name with a slash is used as the path
    ASSERT_NE(catalog, kNoCatalog) << path;
    for (size_t id = 1; id < texts.size(); ++id)
        EXPECT_EQ(catgets(catalog, 1, static_cast<int>(id), kMissing), texts[id]) << "id " << id;
    EXPECT_STREQ(catgets(catalog, 1, static_cast<int>(texts.size()), kMissing), kMissing);
    catclose(catalog);
}

TEST(MessageTable, EveryRowHasTheListedKindAndText) {
    const MessageFixture &f = fixture();
    ASSERT_EQ(f.error, "");
    ASSERT_EQ(f.texts.size(), 1414u);
    ASSERT_EQ(zrv_message_count(), f.texts.size());
    for (int id = 0; id < 1414; ++id) {
        EXPECT_EQ(zrv_message_kind(id), f.kinds[id]) << "id " << id;
        EXPECT_EQ(zrv_message_text(id), f.texts[id]) << "id " << id;
    }
}

TEST(MessageCatalog, BuiltCatalogHoldsEveryTextOfTheTable) {
    ASSERT_EQ(fixture().error, "");
    expect_catalog_holds(ZRV_MESSAGE_CATALOG, fixture().texts);
}

// Texts with characters the table does not use today must come through the catalog source writer
// and gencat unchanged as well. Each case is a C string literal: its spelling goes into the table
// file, its value is the text expected back.
#define CASE(literal) \
    { #literal, literal }
TEST(MessageCatalog, SourceWriterKeepsAnyTextExact) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        CASE(""),
        CASE("   "),
        CASE(" leading and trailing "),
        CASE("back\\slash"),
        CASE("ends in a backslash\\"),
        CASE("\\n is not a line end"),
        CASE("two\nlines\n"),
        CASE("\ttab, \rreturn, \v and \f"),
        CASE("\"quoted\" and 'single' \?"),
        CASE("$set 2"),
        CASE("%d %% %-8.4f %lli"),
        CASE("octal \101, bell \a and delete \177"),
    };
    std::string pattern = ::testing::TempDir() + "zrv_catalog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    {
        std::ofstream def(dir + "/messages.def");
        def << "ZRV_MSG(0, 1, \"\\n\")\n";
        for (size_t i = 0; i < cases.size(); ++i) def << "ZRV_MSG(" << i + 1 << ", 4, " << cases[i].first << ")\n";
    }
    const std::string command = std::string(ZRV_PYTHON " " ZRV_CATALOG_SCRIPT " ") + dir + "/messages.def " + dir +
                                "/m.msg && " ZRV_GENCAT " " + dir + "/m.cat " + dir + "/m.msg";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> texts = {"\n"};
    for (const auto &c : cases) texts.push_back(c.second);
    expect_catalog_holds(dir + "/m.cat", texts);
    std::filesystem::remove_all(dir);
}
#undef CASE
}  // namespace
