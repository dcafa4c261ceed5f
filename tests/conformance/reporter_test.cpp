// The CBLAS reporters call cdecl_xerbla through the dynamic binding. This program defines (and
// exports) its own cdecl_xerbla, as an application may: the reports must reach it, not the
// library's entry, with the name, the address of the error number and the name's length measured
// up to 4,096 characters. (conformance_test.cpp shows the library's entry reached otherwise.)
#include <gtest/gtest.h>

#include <string>

extern "C" void cblas_xerbla(const char *name, int error);
extern "C" void cblas_xerbla_malloc_error(const char *name);

namespace {
struct Report {
    const char *name = nullptr;
    int error = 0;
    int length = -1;
    int calls = 0;
};
Report received;
}  // namespace

extern "C" __attribute__((visibility("default"))) void cdecl_xerbla(const char *name, const int *info, int length) {
    received = {name, *info, length, received.calls + 1};
}

namespace {
TEST(CblasReporters, ReachTheApplicationsCdeclXerbla) {
    const std::string long_name(5000, 'N');
    const struct {
        bool allocation_failure;  // cblas_xerbla_malloc_error(name), else cblas_xerbla(name, error)
        const char *name;
        int error;
        int expected_length;
    } cases[] = {
        {false, long_name.c_str(), 7, 4096},
        {false, "DGEMM", -3, 5},
        {false, "", 2, 0},
        {true, "cblas_dgemm", 1000, 11},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        received = {};
        if (c.allocation_failure) {
            cblas_xerbla_malloc_error(c.name);
        } else {
            cblas_xerbla(c.name, c.error);
        }
        EXPECT_EQ(received.calls, 1);
        EXPECT_EQ(received.name, c.name);
        EXPECT_EQ(received.error, c.error);
        EXPECT_EQ(received.length, c.expected_length);
    }
}
}  // namespace
