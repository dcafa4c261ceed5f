// The filtered environment reader and the environment mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "zrv_service.h"

namespace {
// Each test starts with the environment mode at 0, ZRV_TEST_VALUE set to the six characters abcdef
// and ZRV_TEST_UNSET absent, so tests may change either variable freely.
class Environment : public ::testing::Test {
protected:
    void SetUp() override {
        zrv_serv_set_envmode_variable(0);
        setenv("ZRV_TEST_VALUE", "abcdef", 1);
        unsetenv("ZRV_TEST_UNSET");
    }
    // The mode stays set between tests in this process, so it is put back to 0 after every test;
    // otherwise a failing test could hide variables from later ones.
    void TearDown() override { zrv_serv_set_envmode_variable(0); }
};

TEST_F(Environment, CopiesValuesThatFit) {
    char buf[8];
    // A size of 7 leaves room for the six characters plus the terminating null, and the result is
    // the value's length.
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 7), 6) << "size - 1 characters fit";
    EXPECT_STREQ(buf, "abcdef");
}

TEST_F(Environment, EmptiesTheBufferWhenTheValueDoesNotFit) {
    char buf[8] = "xxxxxxx";
    // Size 6 is one short for abcdef plus its null, so the call returns the negated length, -6,
    // and writes a single null into buf[0].
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 6), -6);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(buf[1], 'x') << "only the first byte is written";
}

TEST_F(Environment, UnsetAndEmptyReadAsZero) {
    char buf[8] = "xxxxxxx";
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_UNSET", buf, 8), 0);
    EXPECT_STREQ(buf, "");
    setenv("ZRV_TEST_VALUE", "", 1);
    std::strcpy(buf, "xxxxxxx");
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 8), 0);
    EXPECT_STREQ(buf, "");
    // A null name reads like an unset variable.
    EXPECT_EQ(zrv_serv_getenv(nullptr, buf, 8), 0);
}

TEST_F(Environment, SizeZeroNeverTouchesTheBuffer) {
    char buf[2] = "x";
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_UNSET", buf, 0), 0);
    // With a size of 0 or below nothing is written, yet a set value still reports its negated
    // length.
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 0), -6);
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, -3), -6);
    EXPECT_STREQ(buf, "x");
}

TEST_F(Environment, LongValuesAreMeasuredUpTo4096) {
    const std::string long_value(5000, 'v');
    setenv("ZRV_TEST_VALUE", long_value.c_str(), 1);
    std::string buf(4096, 'x');
    // The 5000-character value is measured only up to 4096, so the result is -4096 rather than
    // -5000.
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf.data(), 4096), -4096);
    EXPECT_EQ(buf[0], '\0');
    // a size above the bound is served as the bound: the value still does not fit
    std::string big(8192, 'x');
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", big.data(), 8192), -4096);
    EXPECT_EQ(big[0], '\0');
    setenv("ZRV_TEST_VALUE", std::string(4095, 'w').c_str(), 1);
    // 4095 characters plus the null fit within the 4096 bound, so the whole value is copied.
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", big.data(), 8192), 4095);
    EXPECT_EQ(std::string(big.c_str()), std::string(4095, 'w'));
}

TEST_F(Environment, ModeHidesAllButThePassList) {
    setenv("LANG", "C", 1);
    char buf[64];
    for (int mode : {0, -5}) {
        zrv_serv_set_envmode_variable(mode);
        EXPECT_EQ(zrv_serv_get_envmode_variable(), mode);
        // Mode 0 and negative modes both leave every variable readable.
        EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 64), 6) << "mode " << mode;
    }
    zrv_serv_set_envmode_variable(1);
    std::strcpy(buf, "stale");
    // Under mode 1, a variable not on the pass list reads as 0 with an empty buffer, just like an
    // unset one.
    EXPECT_EQ(zrv_serv_getenv("ZRV_TEST_VALUE", buf, 64), 0);
    EXPECT_STREQ(buf, "");
    // LANG is on the pass list, so its one-character value comes through.
    EXPECT_EQ(zrv_serv_getenv("LANG", buf, 64), 1);
    EXPECT_STREQ(buf, "C");
    EXPECT_EQ(zrv_serv_getenv("lang", buf, 64), 0) << "names compare case-sensitively";
}

// Expects the tested build to use the C library as a shared library.
TEST(LibcProbe, SharedLibcIsNotStatic) { EXPECT_EQ(zrv_serv_libc_is_static(), 0); }
}  // namespace
