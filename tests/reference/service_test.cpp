// The service functions as the reference back-end implements them, through the library's
// entries: thread counts, aligned memory with statistics and a limit, timers, version, CBWR and
// verbose mode. The threading tests run once per threading layer (ZRV_THREADING_LAYER).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "zrv_service.h"

namespace {
bool sequential() {
    const char *layer = std::getenv("ZRV_THREADING_LAYER");
    return layer != nullptr && std::strncmp(layer, "seq", 3) == 0;
}

TEST(Threads, SettersChangeTheCountsUnlessTheLayerIsSequential) {
    const int expect3 = sequential() ? 1 : 3;
    ZRV_Set_Num_Threads(3);
    EXPECT_EQ(ZRV_Get_Max_Threads(), expect3);
    ZRV_Set_Num_Threads(0);  // ignored
    EXPECT_EQ(ZRV_Get_Max_Threads(), expect3);

    // A domain's own count beats the process-wide one for that domain only.
    EXPECT_EQ(ZRV_Domain_Set_Num_Threads(2, ZRV_DOMAIN_FFT), 1);
    EXPECT_EQ(ZRV_Domain_Get_Max_Threads(ZRV_DOMAIN_FFT), sequential() ? 1 : 2);
    EXPECT_EQ(ZRV_Domain_Get_Max_Threads(ZRV_DOMAIN_BLAS), expect3);
    EXPECT_EQ(ZRV_Domain_Set_Num_Threads(2, 9), 0);
    EXPECT_EQ(ZRV_Domain_Get_Max_Threads(-1), 0);

    // A thread-local count beats everything on its thread, and only there.
    EXPECT_EQ(ZRV_Set_Num_Threads_Local(2), 0);
    EXPECT_EQ(ZRV_Get_Max_Threads(), sequential() ? 1 : 2);
    int other = -1;
    std::thread([&] { other = ZRV_Get_Max_Threads(); }).join();
    EXPECT_EQ(other, expect3);
    EXPECT_EQ(ZRV_Set_Num_Threads_Local(0), 2);
    EXPECT_EQ(ZRV_Get_Max_Threads(), expect3);

    ZRV_Set_Dynamic(0);
    EXPECT_EQ(ZRV_Get_Dynamic(), 0);
    ZRV_Set_Dynamic(1);
    EXPECT_EQ(ZRV_Get_Dynamic(), 1);
}

TEST(Memory, BlocksAreAlignedCountedAndLimited) {
    int buffers = -1;
    const long long base = ZRV_Mem_Stat(&buffers);
    const int base_buffers = buffers;
    EXPECT_EQ(ZRV_Peak_Mem_Usage(ZRV_PEAK_MEM), -1);  // not tracked until enabled
    EXPECT_EQ(ZRV_Peak_Mem_Usage(ZRV_PEAK_MEM_ENABLE), 0);

    void *a = ZRV_malloc(1000, 128);
    auto *b = static_cast<unsigned char *>(ZRV_calloc(10, 30, 64));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 128, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(b[i], 0);
    EXPECT_EQ(ZRV_Mem_Stat(&buffers), base + 1300);
    EXPECT_EQ(buffers, base_buffers + 2);

    b[299] = 42;
    b = static_cast<unsigned char *>(ZRV_realloc(b, 600));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[299], 42);
    EXPECT_EQ(ZRV_Mem_Stat(&buffers), base + 1600);
    ZRV_free(a);
    ZRV_free(b);
    EXPECT_EQ(ZRV_Mem_Stat(&buffers), base);
    EXPECT_EQ(buffers, base_buffers);
    EXPECT_EQ(ZRV_Peak_Mem_Usage(ZRV_PEAK_MEM_RESET_AFTER), base + 1900);  // a, b and b's new block
    EXPECT_EQ(ZRV_Peak_Mem_Usage(ZRV_PEAK_MEM), base);

    // Over the limit an allocation fails; the limit 0 lifts it again.
    EXPECT_EQ(ZRV_Set_Memory_Limit(ZRV_MEM_ZRV, static_cast<size_t>(base) + 4096), 1);
    EXPECT_EQ(ZRV_malloc(8192, 64), nullptr);
    void *small = ZRV_malloc(1024, 64);
    EXPECT_NE(small, nullptr);
    ZRV_free(small);
    EXPECT_EQ(ZRV_Set_Memory_Limit(7, 1), 0);
    EXPECT_EQ(ZRV_Set_Memory_Limit(ZRV_MEM_ZRV, 0), 1);
    small = ZRV_malloc(8192, 64);
    EXPECT_NE(small, nullptr);
    ZRV_free(small);
}

TEST(Timers, CountElapsedTimeAndClocks) {
    const double d0 = dsecnd();
    const float s0 = second();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double elapsed = dsecnd() - d0;
    EXPECT_GE(elapsed, 0.045);
    EXPECT_LT(elapsed, 5.0);
    EXPECT_NEAR(second() - s0, elapsed, 0.05);

    // Each count is bracketed by two clock readings, so that the time the counter ran is known to
    // lie between the inner and the outer interval however the thread was scheduled; the counter's
    // rate may be off by its own measurement's error (a few percent at most).
    unsigned long long c0 = 0, c1 = 0;
    const double before0 = dsecnd();
    ZRV_Get_Cpu_Clocks(&c0);
    const double after0 = dsecnd();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double before1 = dsecnd();
    ZRV_Get_Cpu_Clocks(&c1);
    const double after1 = dsecnd();
    EXPECT_GT(c1, c0);
    const double ghz = ZRV_Get_Clocks_Frequency();
    EXPECT_GT(ghz, 0.1);
    const double counted = static_cast<double>(c1 - c0) / (ghz * 1e9);
    EXPECT_GE(counted, 0.8 * (before1 - after0));
    EXPECT_LE(counted, 1.25 * (after1 - before0));
    EXPECT_GT(ZRV_Get_Max_Cpu_Frequency(), 0.0);
}

TEST(Version, NumbersAndStringNameTheBackEnd) {
    ZRVVersion version{};
    ZRV_Get_Version(&version);
    EXPECT_EQ(version.MajorVersion, ZRV_TEST_VERSION_MAJOR);
    EXPECT_EQ(version.MinorVersion, ZRV_TEST_VERSION_MINOR);
    ASSERT_NE(version.Processor, nullptr);
    EXPECT_GT(std::strlen(version.Processor), 0u);

    char text[256];
    ZRV_Get_Version_String(text, sizeof text);
    const std::string s = text;
    EXPECT_NE(s.find("OpenBLAS"), std::string::npos) << s;
    EXPECT_NE(s.find("fftw-3"), std::string::npos) << s;
    char short_text[8];
    ZRV_Get_Version_String(short_text, sizeof short_text);
    EXPECT_EQ(std::string(short_text), s.substr(0, 7));
}

TEST(Reproducibility, BranchesAreKeptAndUnknownOnesRefused) {
    EXPECT_EQ(ZRV_CBWR_Get(ZRV_CBWR_BRANCH), ZRV_CBWR_BRANCH_OFF);
    EXPECT_EQ(ZRV_CBWR_Set(ZRV_CBWR_COMPATIBLE | ZRV_CBWR_STRICT), ZRV_CBWR_SUCCESS);
    EXPECT_EQ(ZRV_CBWR_Get(ZRV_CBWR_BRANCH), ZRV_CBWR_COMPATIBLE | ZRV_CBWR_STRICT);
    EXPECT_EQ(ZRV_CBWR_Set(99), ZRV_CBWR_ERR_UNSUPPORTED_BRANCH);
    EXPECT_EQ(ZRV_CBWR_Get(12345), ZRV_CBWR_ERR_INVALID_INPUT);
    EXPECT_EQ(ZRV_CBWR_Get_Auto_Branch(), ZRV_CBWR_COMPATIBLE);
}

TEST(Verbose, SwitchingOnPrintsTheVersionOnce) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZRV_Verbose(1), 0);
    EXPECT_EQ(ZRV_Verbose(1), 1);
    EXPECT_EQ(ZRV_Verbose(7), -1);
    EXPECT_EQ(ZRV_Verbose(0), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("ZRV_VERBOSE ZRV reference back-end", 0), 0u) << out;
    EXPECT_EQ(out.find("ZRV_VERBOSE", 1), std::string::npos) << out;
}

}  // namespace
