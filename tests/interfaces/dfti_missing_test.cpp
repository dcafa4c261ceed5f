// The DFTI entries with logic of their own against a back-end that lacks their functions, with
// an exit handler that returns: the resolver reports the missing function (the handler runs
// once) and the entry returns 7 instead of calling anything. A null handle is refused before
// the resolution in the compute entries and DftiSetValue, after it in DftiGetValue.
#include <gtest/gtest.h>

#include "dfti_support.h"

extern "C" void *ZRV_Set_Exit_Handler(void (*handler)(int));

using namespace dfti;

namespace {
int handler_calls = 0;
void counting_handler(int status) {
    EXPECT_EQ(status, 2);
    ++handler_calls;
}

TEST(DftiWithoutBackEnd, MissingFunctionsGiveSevenAndNullHandlesFive) {
    ZRV_Set_Exit_Handler(&counting_handler);
    void *h = nullptr;
    int32_t lengths[2] = {4, 4};
    int32_t out = 0;
    int data = 0;
    uint32_t descriptor[113] = {};
    descriptor[kMark] = kValidMark;
    const struct {
        Case c;
        int reports;
    } cases[] = {
        {refused(
             "create", [&] { return DftiCreateDescriptor(&h, 35, 32, 2, lengths); }, 7),
         1},
        {refused(
             "create, no handle address", [&] { return DftiCreateDescriptor(nullptr, 35, 32, 0, lengths); }, 7),
         1},
        {refused(
             "create s 1d", [&] { return DftiCreateDescriptor_s_1d(&h, 32, int64_t{8}); }, 7),
         1},
        {refused(
             "create d 1d", [&] { return DftiCreateDescriptor_d_1d(&h, 32, int64_t{8}); }, 7),
         1},
        {refused(
             "create s md", [&] { return DftiCreateDescriptor_s_md(&h, 32, 2, lengths); }, 7),
         1},
        {refused(
             "create d md", [&] { return DftiCreateDescriptor_d_md(&h, 32, 2, lengths); }, 7),
         1},
        {refused(
             "forward", [&] { return DftiComputeForward(descriptor, &data); }, 7),
         1},
        {refused(
             "backward", [&] { return DftiComputeBackward(descriptor, &data); }, 7),
         1},
        {refused(
             "forward, null handle", [&] { return DftiComputeForward(nullptr, &data); }, 5),
         0},
        {refused(
             "set", [&] { return DftiSetValue(descriptor, 0, 1); }, 7),
         1},
        {refused(
             "set, null handle", [&] { return DftiSetValue(nullptr, 0, 1); }, 5),
         0},
        {refused(
             "get", [&] { return DftiGetValue(descriptor, 3, &out); }, 7),
         1},
        {refused(
             "get, null handle", [&] { return DftiGetValue(nullptr, 3, &out); }, 7),
         1},
        {refused(
             "get version, null handle", [&] { return DftiGetValue(nullptr, 23, &out); }, 7),
         1},
    };
    for (const auto &k : cases) {
        handler_calls = 0;
        check(k.c);
        EXPECT_EQ(handler_calls, k.reports) << k.c.what;
    }
}
}  // namespace
