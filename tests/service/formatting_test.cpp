// Bounded formatters: a text that does not fit is never delivered cut short without a -1.
#include <gtest/gtest.h>

#include <string>

#include "zrv_service.h"

namespace {
TEST(Formatting, SprintfDeliversWholeTextsOnly) {
    char buf[16];
    // The result counts the characters written without the null: 42-ok is five.
    EXPECT_EQ(zrv_serv_sprintf_s(buf, sizeof buf, "%d-%s", 42, "ok"), 5);
    EXPECT_STREQ(buf, "42-ok");
    // Fifteen characters plus the null fill the 16-byte buffer exactly; sixteen would need 17
    // bytes, so the next call fails.
    EXPECT_EQ(zrv_serv_sprintf_s(buf, sizeof buf, "%s", "exactly 15 char"), 15);
    EXPECT_EQ(zrv_serv_sprintf_s(buf, sizeof buf, "%s", "sixteen chars!!!"), -1);
    EXPECT_STREQ(buf, "") << "a text that does not fit leaves an empty destination";
}

TEST(Formatting, SprintfOf600CharactersInto512Bytes) {
    char buf[512];
    const std::string text(600, 'x');
    EXPECT_EQ(zrv_serv_sprintf_s(buf, sizeof buf, "%s", text.c_str()), -1);
    EXPECT_STREQ(buf, "");
}

TEST(Formatting, SprintfRefusesMissingArgumentsWithoutTouchingDest) {
    char buf[8] = "keep";
    // A null format, a zero size or a null destination each return -1 before anything is written,
    // so buf keeps its earlier text.
    EXPECT_EQ(zrv_serv_sprintf_s(buf, sizeof buf, nullptr), -1);
    EXPECT_EQ(zrv_serv_sprintf_s(buf, 0, "x"), -1);
    EXPECT_EQ(zrv_serv_sprintf_s(nullptr, 8, "x"), -1);
    EXPECT_STREQ(buf, "keep");
}

TEST(Formatting, SnprintfKeepsCountCharactersOfALongerText) {
    char buf[16] = {};
    // count limits the characters kept: the ten-character text is cut to four and still reported
    // as -1.
    EXPECT_EQ(zrv_serv_snprintf_s(buf, 16, 4, "%s", "0123456789"), -1);
    EXPECT_STREQ(buf, "0123") << "cut at count, and reported with -1";
    EXPECT_EQ(zrv_serv_snprintf_s(buf, 16, 10, "%s", "0123456789"), 10);
    EXPECT_STREQ(buf, "0123456789");
    // Here count plus the null needs more than the 4 bytes available, so the result is -1 with an
    // empty destination rather than a cut text.
    EXPECT_EQ(zrv_serv_snprintf_s(buf, 4, 10, "%s", "0123456789"), -1);
    EXPECT_STREQ(buf, "") << "count beyond the destination: nothing delivered";
}

TEST(Formatting, PassThroughWrappersReturnCharacterCounts) {
    int a = 0, b = 0;
    // sscanf_s reports the number of fields converted, here two.
    EXPECT_EQ(zrv_serv_sscanf_s("12 34", "%d %d", &a, &b), 2);
    EXPECT_EQ(a + b, 46);
    FILE *null_out = std::fopen("/dev/null", "w");
    ASSERT_NE(null_out, nullptr);
    // fprintf_s reports the characters written: ab and 7 make three.
    EXPECT_EQ(zrv_serv_fprintf_s(null_out, "%s%d", "ab", 7), 3);
    std::fclose(null_out);
}
}  // namespace
