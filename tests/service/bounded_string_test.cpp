// Bounded string functions: result codes, handler reports and what is left in the destination.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "zrv_service.h"

namespace {
struct Report {
    std::string message;
    int code;
};
// Shared by the handler and the fixture; expect_report requires exactly one entry, so each case
// clears it first.
std::vector<Report> reports;

void recording_handler(const char *msg, void *ptr, int code) {
    // Every report from these functions is expected to carry a null pointer argument.
    EXPECT_EQ(ptr, nullptr);
    reports.push_back({msg, code});
}

class BoundedString : public ::testing::Test {
protected:
    void SetUp() override {
        reports.clear();
        zrv_serv_set_str_constraint_handler_s(recording_handler);
    }
    void TearDown() override { zrv_serv_set_str_constraint_handler_s(nullptr); }

    static void expect_report(const char *message, int code) {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].message, message);
        EXPECT_EQ(reports[0].code, code);
    }
};

TEST_F(BoundedString, StrnlenCountsUpToTheBound) {
    EXPECT_EQ(zrv_serv_strnlen_s("hello", 16), 5u);
    EXPECT_EQ(zrv_serv_strnlen_s("hello", 3), 3u);
    // A null string yields 0 and, unlike a bad bound, no report.
    EXPECT_EQ(zrv_serv_strnlen_s(nullptr, 16), 0u);
    EXPECT_TRUE(reports.empty()) << "a null string is not a violation";

    const std::string long_text(5000, 'x');
    // 4096 is accepted as a bound (4097 is rejected below), so a longer string counts exactly to
    // it.
    EXPECT_EQ(zrv_serv_strnlen_s(long_text.c_str(), 4096), 4096u);
}

TEST_F(BoundedString, StrnlenReportsBadBounds) {
    EXPECT_EQ(zrv_serv_strnlen_s("abc", 0), 0u);
    expect_report("strnlen_s: dmax is 0", 401);
    reports.clear();
    EXPECT_EQ(zrv_serv_strnlen_s("abc", 4097), 0u);
    expect_report("strnlen_s: dmax exceeds max", 403);
}

TEST_F(BoundedString, StrncpyCopiesWholeOrCutAtSlen) {
    char buf[16];
    EXPECT_EQ(zrv_serv_strncpy_s(buf, sizeof buf, "hello", 16), 0);
    EXPECT_STREQ(buf, "hello");
    EXPECT_EQ(zrv_serv_strncpy_s(buf, sizeof buf, "abcdefgh", 3), 0);
    EXPECT_STREQ(buf, "abc");
    // dmax 6 is the smallest that holds "hello" plus its terminator; slen 100 only caps the copy
    // and is not an error.
    EXPECT_EQ(zrv_serv_strncpy_s(buf, 6, "hello", 100), 0) << "five characters and the terminator fit in six";
    EXPECT_STREQ(buf, "hello");
    EXPECT_TRUE(reports.empty());
}

struct CopyViolation {
    const char *name;
    bool null_dest;
    size_t dmax;
    bool null_src;
    size_t slen;
    int code;
    const char *message;
    // Whether the violation also clears dest[0]; only cases past the dest and dmax checks do.
    bool empties_dest;
};

TEST_F(BoundedString, StrncpyChecksArgumentsInOrder) {
    // Later fields are set to invalid values where possible, e.g. null src with zero dmax, so the
    // reported message shows which check runs first: dest, dmax, src, slen, then space (dmax 5
    // cannot hold "hello" and its terminator).
    const CopyViolation cases[] = {
        {"null dest", true, 8, false, 8, 400, "strncpy_s: dest is null", false},
        {"zero dmax", false, 0, true, 0, 401, "strncpy_s: dmax is 0", false},
        {"dmax above max", false, 4097, true, 8, 403, "strncpy_s: dmax exceeds max", false},
        {"null src", false, 8, true, 0, 400, "strncpy_s: src is null", true},
        {"zero slen", false, 8, false, 0, 401, "strncpy_s: slen is zero", true},
        {"slen above max", false, 8, false, 4097, 403, "strncpy_s: slen exceeds max", true},
        {"no room", false, 5, false, 100, 406, "strncpy_s: not enough space for src", true},
    };
    for (const CopyViolation &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        // A non-empty start value tells an untouched destination from an emptied one.
        char buf[8] = "keepme";
        EXPECT_EQ(zrv_serv_strncpy_s(c.null_dest ? nullptr : buf, c.dmax, c.null_src ? nullptr : "hello", c.slen),
                  c.code);
        expect_report(c.message, c.code);
        EXPECT_STREQ(buf, c.empties_dest ? "" : "keepme");
    }
}

TEST_F(BoundedString, StrncpyRefusesOverlap) {
    char buf[32] = "0123456789";
    // Source and destination are the same pointer; the destination is still emptied.
    EXPECT_EQ(zrv_serv_strncpy_s(buf, 32, buf, 32), 404);
    expect_report("strncpy_s: overlapping objects", 404);
    EXPECT_EQ(buf[0], '\0');

    // destination below the source: the write pointer runs into the source
    std::strcpy(buf, "0123456789");
    reports.clear();
    EXPECT_EQ(zrv_serv_strncpy_s(buf, 32, buf + 3, 32), 404);
    EXPECT_EQ(buf[0], '\0');

    // destination above the source: the read pointer runs into the destination
    std::strcpy(buf, "0123456789");
    reports.clear();
    EXPECT_EQ(zrv_serv_strncpy_s(buf + 3, 20, buf, 32), 404);
    EXPECT_EQ(buf[3], '\0');
}

TEST_F(BoundedString, StrncatAppendsWithinBounds) {
    char buf[16] = "abc";
    // slen 2 takes only "de" from "defgh" and terminates the result.
    EXPECT_EQ(zrv_serv_strncat_s(buf, sizeof buf, "defgh", 2), 0);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(zrv_serv_strncat_s(buf, sizeof buf, "xyz", 0), 0) << "an slen of 0 appends nothing";
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(zrv_serv_strncat_s(buf, sizeof buf, "", 10), 0);
    // dmax 9 holds "abcde", "fgh" and the terminator exactly.
    EXPECT_EQ(zrv_serv_strncat_s(buf, 9, "fgh", 10), 0) << "eight characters and the terminator";
    EXPECT_STREQ(buf, "abcdefgh");
    EXPECT_TRUE(reports.empty());
}

TEST_F(BoundedString, StrncatOntoAFullBufferEmptiesIt) {
    // 4095 characters and a terminator fill dmax 4096, leaving no room for "b".
    std::vector<char> buf(4096, 'a');
    buf[4095] = '\0';
    EXPECT_EQ(zrv_serv_strncat_s(buf.data(), 4096, "b", 1), 406);
    expect_report("strncat_s: not enough space for src", 406);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[4095], '\0') << "nothing written past the buffer";
}

TEST_F(BoundedString, StrncatReportsViolations) {
    struct Case {
        const char *name;
        bool null_dest, null_src;
        size_t dmax, slen;
        int code;
        const char *message;
    } cases[] = {
        {"null dest", true, false, 8, 8, 400, "strncat_s: dest is null"},
        {"null src", false, true, 8, 8, 400, "strncat_s: src is null"},
        {"slen above max", false, false, 8, 4097, 403, "strncat_s: slen exceeds max"},
        {"zero dmax", false, false, 0, 8, 401, "strncat_s: dmax is 0"},
        {"dmax above max", false, false, 4097, 8, 403, "strncat_s: dmax exceeds max"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        char buf[8] = "abc";
        EXPECT_EQ(zrv_serv_strncat_s(c.null_dest ? nullptr : buf, c.dmax, c.null_src ? nullptr : "x", c.slen), c.code);
        expect_report(c.message, c.code);
        // None of these argument failures empties buf, unlike the copy function's violations after
        // its dest and dmax checks.
        EXPECT_STREQ(buf, "abc") << "argument checks leave the destination alone";
    }

    char unterminated[4] = {'a', 'b', 'c', 'd'};
    reports.clear();
    // With no terminator inside dmax 4 the destination is reported unterminated and still emptied.
    EXPECT_EQ(zrv_serv_strncat_s(unterminated, sizeof unterminated, "x", 1), 407);
    expect_report("strncat_s: dest unterminated", 407);
    EXPECT_EQ(unterminated[0], '\0');

    char overlap[16] = "abc";
    reports.clear();
    // The source starts one byte into the destination's own buffer.
    EXPECT_EQ(zrv_serv_strncat_s(overlap, sizeof overlap, overlap + 1, 8), 404);
    expect_report("strncat_s: overlapping objects", 404);
}

TEST_F(BoundedString, HandlerCellsReturnThePreviousHandler) {
    // Returns the handler SetUp installed and leaves the cell empty.
    EXPECT_EQ(zrv_serv_set_str_constraint_handler_s(nullptr), recording_handler);
    // an empty cell behaves as the ignore handler
    zrv_serv_invoke_safe_str_constraint_handler("ignored", nullptr, 400);
    // An emptied cell reads back as zrv_serv_ignore_handler_s rather than null.
    EXPECT_EQ(zrv_serv_set_str_constraint_handler_s(recording_handler), zrv_serv_ignore_handler_s);
    // Invoking passes message and code straight to the installed handler.
    zrv_serv_invoke_safe_str_constraint_handler("direct", nullptr, 406);
    expect_report("direct", 406);
}
}  // namespace
