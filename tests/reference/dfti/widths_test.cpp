// zrv_dfti.h lets C and C++ callers pass ordinary integer and floating arguments where the
// functions read fixed widths (a 64-bit length for a 1-D descriptor, a double scale, 64-bit
// counts and distances): checked from C at -O0 and -O2 (widths_c.c) and here from C++.
#include <gtest/gtest.h>

#include <cstddef>

#include "zrv_dfti.h"

// The two builds of widths_c.c, one per optimisation level, each exported under its own name.
extern "C" int zrv_dfti_widths_c_O0(char *report, size_t size);
extern "C" int zrv_dfti_widths_c_O2(char *report, size_t size);

namespace {

TEST(DftiWidths, FromC) {
    // Each build returns its count of failed checks and writes a description of the first failure
    // into `report`. That report is streamed only when the count is not 0.
    for (auto widths : {zrv_dfti_widths_c_O0, zrv_dfti_widths_c_O2}) {
        char report[256];
        EXPECT_EQ(widths(report, sizeof report), 0) << report;
    }
}

// Returns -1 if creation fails. Otherwise it returns the single length read back from the 1-D
// descriptor. The template keeps the argument's own type at the call.
template <typename Length>
long created_length(DFTI_CONFIG_VALUE precision, DFTI_CONFIG_VALUE domain, Length n) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    long length = 0;
    if (DftiCreateDescriptor(&h, precision, domain, 1, n) != DFTI_NO_ERROR) return -1;
    DftiGetValue(h, DFTI_LENGTHS, &length);
    DftiFreeDescriptor(&h);
    return length;
}

TEST(DftiWidths, LengthsOfEveryIntegerTypeFromCxx) {
    EXPECT_EQ(created_length(DFTI_DOUBLE, DFTI_COMPLEX, 12), 12);
    EXPECT_EQ(created_length(DFTI_SINGLE, DFTI_REAL, 12L), 12);
    EXPECT_EQ(created_length(DFTI_DOUBLE, DFTI_REAL, 12LL), 12);
    EXPECT_EQ(created_length(DFTI_SINGLE, DFTI_COMPLEX, static_cast<short>(12)), 12);
    // An unsigned, possibly wider type than any the C side tries.
    EXPECT_EQ(created_length(DFTI_DOUBLE, DFTI_COMPLEX, std::size_t{12}), 12);
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    // Only the status of the 1-D double-precision shortcut and of the 2-D array form is checked
    // here.
    ASSERT_EQ(DftiCreateDescriptor_d_1d(&h, DFTI_COMPLEX, 16), DFTI_NO_ERROR);
    DftiFreeDescriptor(&h);
    const long lengths[2] = {4, 6};
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths), DFTI_NO_ERROR);
    DftiFreeDescriptor(&h);
}

TEST(DftiWidths, ScalesCountsAndDistancesFromCxx) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, 8), DFTI_NO_ERROR);
    double scale = 0;
    // The forward scale is set from an int, a float and a double in turn. Each read-back must
    // equal the double value exactly; 2, 0.5 and 0.25 are exact in float.
    for (const auto &[set, expected] :
         {std::pair<long (*)(DFTI_DESCRIPTOR_HANDLE), double>{
              [](DFTI_DESCRIPTOR_HANDLE d) { return DftiSetValue(d, DFTI_FORWARD_SCALE, 2); }, 2.0},
          {[](DFTI_DESCRIPTOR_HANDLE d) { return DftiSetValue(d, DFTI_FORWARD_SCALE, 0.5f); }, 0.5},
          {[](DFTI_DESCRIPTOR_HANDLE d) { return DftiSetValue(d, DFTI_FORWARD_SCALE, 0.25); }, 0.25}}) {
        EXPECT_EQ(set(h), DFTI_NO_ERROR);
        DftiGetValue(h, DFTI_FORWARD_SCALE, &scale);
        EXPECT_EQ(scale, expected);
    }
    long transforms = 0, distance = 0;
    EXPECT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, 3), DFTI_NO_ERROR);
    EXPECT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, 8L), DFTI_NO_ERROR);
    // An unsigned distance, alongside the int count and the long input distance.
    EXPECT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, 8u), DFTI_NO_ERROR);
    DftiGetValue(h, DFTI_NUMBER_OF_TRANSFORMS, &transforms);
    DftiGetValue(h, DFTI_OUTPUT_DISTANCE, &distance);
    EXPECT_EQ(transforms, 3);
    EXPECT_EQ(distance, 8);
    // The descriptor must still commit with the batch of 3 and distances of 8 set above.
    EXPECT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), DFTI_NO_ERROR);
    EXPECT_EQ(DftiCommitDescriptor(h), DFTI_NO_ERROR);
    DftiFreeDescriptor(&h);
}

}  // namespace
