// The FFTW3 interface's own part, through libzrv.so against the recording back-end: the settings
// structure, plans made through its constructor and released through their destructor, and the
// identifying texts. This program defines fftw_malloc itself (the recording back-end's only
// pretends to allocate): the library's plan constructor must call it by name, so it gets this
// definition; fftw_free and DftiFreeDescriptor reach the back-end, which logs the order.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entry_rig.h"

extern "C" {
// Field names give byte offsets: setting16 at 16 and setting24 at 24 line up only if
// plan_constructor takes four bytes, so this layout matches fftw3_zrv only with 32-bit pointers.
struct Fftw3Settings {
    int32_t setting0, setting4;
    uint32_t setting8[2];
    int32_t setting16;
    void *(*plan_constructor)();
    int32_t setting24;
};
extern Fftw3Settings fftw3_zrv;
extern const char fftw_version[], fftwf_version[], fftw_cc[], fftwf_cc[], fftw_codelet_optim[], fftwf_codelet_optim[];
}

namespace {
// When set, fftw_malloc returns null without allocating; the requested size is still recorded in
// allocations.
bool allocation_fails = false;
std::vector<size_t> allocations;
}  // namespace

// Default visibility lets the library's by-name call to fftw_malloc bind to this definition; the
// block comes from std::malloc, which is why the tests release plans with std::free.
extern "C" __attribute__((visibility("default"))) void *fftw_malloc(size_t size) {
    allocations.push_back(size);
    if (allocation_fails) return nullptr;
    void *block = std::malloc(size);
    std::memset(block, 0xEE, size);  // the constructor must set every word
    return block;
}

namespace {
using Plan = uintptr_t *;
using Destructor = void (*)(void *);
// A plan is 11 pointer-sized words, 44 bytes at four bytes each, which is the single request
// new_plan expects. Word 9 holds the destructor, word 0 the descriptor, and words 5 to 7 the
// buffers.
constexpr int kPlanWords = 11, kDestructor = 9;

// Writes the address as at least eight lower-case hex digits, the form in which the back-end logs
// pointer arguments.
std::string hex(const void *p) {
    char text[12];
    std::snprintf(text, sizeof text, "%08" PRIxPTR, reinterpret_cast<uintptr_t>(p));
    return text;
}

// Keeps each logged line up to " = ", dropping the result. A line without it stays whole, because
// find returns npos and substr then keeps everything.
std::vector<std::string> calls_logged() {
    std::vector<std::string> calls;
    for (const std::string &line : rig::log_lines()) calls.push_back(line.substr(0, line.find(" = ")));
    return calls;
}

// Clears allocations, then checks that the constructor made exactly one fftw_malloc request of 44
// bytes. The result may be null while allocation_fails is set.
Plan new_plan() {
    allocations.clear();
    auto plan = static_cast<Plan>(fftw3_zrv.plan_constructor());
    EXPECT_EQ(allocations, std::vector<size_t>{44});
    return plan;
}

TEST(Fftw3, SettingsStartWithTheirInitialValues) {
    EXPECT_EQ(fftw3_zrv.setting0, 0);
    EXPECT_EQ(fftw3_zrv.setting4, 1);
    EXPECT_EQ(fftw3_zrv.setting8[0] | fftw3_zrv.setting8[1], 0u);
    EXPECT_EQ(fftw3_zrv.setting16, 1);
    EXPECT_NE(fftw3_zrv.plan_constructor, nullptr);
    EXPECT_EQ(fftw3_zrv.setting24, 64);
}

TEST(Fftw3, NewPlansAreZeroButForTheirDestructor) {
    Plan plan = new_plan();
    ASSERT_NE(plan, nullptr);
    for (int word = 0; word < kPlanWords; ++word) {
        if (word == kDestructor) continue;
        EXPECT_EQ(plan[word], 0u) << "word " << word;
    }
    EXPECT_NE(plan[kDestructor], 0u);
    EXPECT_NE(plan[kDestructor], reinterpret_cast<uintptr_t>(fftw3_zrv.plan_constructor));
    std::free(plan);
}

TEST(Fftw3, TheDestructorReleasesBuffersSevenSixFiveThenTheDescriptorThenThePlan) {
    // These addresses are never dereferenced: the recording back-end only logs them, so distinct
    // patterns are enough to tell them apart in the log.
    void *const descriptor = reinterpret_cast<void *>(0xD0D0D0D0);
    void *const buffers[3] = {reinterpret_cast<void *>(0xB5B5B5B5), reinterpret_cast<void *>(0xB6B6B6B6),
                              reinterpret_cast<void *>(0xB7B7B7B7)};
    struct Case {
        bool descriptor, buffer5, buffer6, buffer7;
    } cases[] = {
        {false, false, false, false}, {true, true, true, true}, {true, false, true, false}, {false, true, false, true}};
    for (const Case &c : cases) {
        Plan plan = new_plan();
        ASSERT_NE(plan, nullptr);
        const bool owned[3] = {c.buffer5, c.buffer6, c.buffer7};
        // An unowned buffer slot is zero, and the destructor must skip it without logging a call.
        for (int i = 0; i < 3; ++i) plan[5 + i] = owned[i] ? reinterpret_cast<uintptr_t>(buffers[i]) : 0;
        if (c.descriptor) plan[0] = reinterpret_cast<uintptr_t>(descriptor);
        std::vector<std::string> expected;
        for (int i = 2; i >= 0; --i)
            if (owned[i]) expected.push_back("vexlo fftw_free " + hex(buffers[i]));
        // DftiFreeDescriptor is expected to receive the address of word 0, not the handle stored
        // there.
        if (c.descriptor) expected.push_back("vexlo DftiFreeDescriptor " + hex(&plan[0]));
        expected.push_back("vexlo fftw_free " + hex(plan));

        rig::clear_log();
        reinterpret_cast<Destructor>(plan[kDestructor])(plan);
        EXPECT_EQ(calls_logged(), expected);
        std::free(plan);  // the recording back-end's fftw_free only logs
    }
}

TEST(Fftw3, NullPlansAndFailedAllocations) {
    Plan plan = new_plan();
    ASSERT_NE(plan, nullptr);
    const auto destructor = reinterpret_cast<Destructor>(plan[kDestructor]);
    rig::clear_log();
    // With a null plan nothing is logged, not even the fftw_free of the plan itself.
    destructor(nullptr);
    EXPECT_TRUE(rig::log_lines().empty()) << "a null plan releases nothing";

    allocation_fails = true;
    // A failed allocation makes the constructor return null, and it logs no release.
    EXPECT_EQ(new_plan(), nullptr);
    allocation_fails = false;
    EXPECT_TRUE(rig::log_lines().empty());
    std::free(plan);
}

TEST(Fftw3, IdentifyingTexts) {
    EXPECT_STREQ(fftw_version, "FFTW 3.3.4 wrappers to Vexlo(R) ZRV");
    EXPECT_STREQ(fftwf_version, fftw_version);
    for (const char *empty : {fftw_cc, fftwf_cc, fftw_codelet_optim, fftwf_codelet_optim}) EXPECT_STREQ(empty, "");
}
}  // namespace
