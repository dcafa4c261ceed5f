// The core's assembly stubs call C++ with the stack aligned as the i386 ABI promises at a call
// (code built with SSE spills to the stack with aligned stores): the indirect functions'
// resolver, run by dlsym, and the complex-valued functions' dispatcher, run on every call. A
// library built from the stubs themselves and stand-ins that note the stack on entry
// (recording_targets.c) shows it.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(StubAlignment, TheStubsCallWithAnAlignedStack) {
    void *stubs = dlopen(ZRV_STUB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(stubs, nullptr) << dlerror();
    auto *forward_entry = static_cast<int *>(dlsym(stubs, "zrv_test_forward_entry"));
    auto *complex_entry = static_cast<int *>(dlsym(stubs, "zrv_test_complex_entry"));
    ASSERT_NE(forward_entry, nullptr);
    ASSERT_NE(complex_entry, nullptr);

    // dlsym runs the indirect function's resolver.
    ASSERT_NE(dlsym(stubs, "zrv_test_forward"), nullptr);
    EXPECT_EQ(*forward_entry, 12);

    // Called as C calls it (the dispatcher then hands the call on to a function that returns).
    auto *zdotc = reinterpret_cast<void (*)()>(dlsym(stubs, "ZDOTC"));
    ASSERT_NE(zdotc, nullptr);
    zdotc();
    EXPECT_EQ(*complex_entry, 12);
    dlclose(stubs);
}

}  // namespace
