// DFTI descriptors' parameters through libzrv.so on the reference back-end: what DftiGetValue
// writes (and that it writes no more than the caller's type), the answers the library gives
// itself from the descriptor's words (WORKSPACE, DESTROY_INPUT) and through its scale hook,
// commit status, copies, release, the statuses of bad configurations, and the status texts.
#include <cstring>
#include <string>

#include "dfti_test_support.h"
#include "zrv_service.h"

using namespace dfti_test;

namespace {

// Written into the words after an answer; a write past the caller's storage would change it.
constexpr long kMarker = 0x5a5a5a5a;

// Parameters whose values DftiSetValue takes as 64-bit integers.
bool takes_64_bits(DFTI_CONFIG_PARAM p) {
    // For these parameters the variadic value is read as a 64-bit integer, so the caller has to
    // pass one of that width.
    return p == DFTI_DIMENSION || p == DFTI_NUMBER_OF_TRANSFORMS || p == DFTI_INPUT_DISTANCE ||
           p == DFTI_OUTPUT_DISTANCE || p == DFTI_NUMBER_OF_USER_THREADS || p == DFTI_THREAD_LIMIT;
}
// Picks the argument width from takes_64_bits: long long for those parameters, plain long for the
// rest.
long set_integer(DFTI_DESCRIPTOR_HANDLE h, DFTI_CONFIG_PARAM p, long value) {
    return takes_64_bits(p) ? DftiSetValue(h, p, static_cast<long long>(value)) : DftiSetValue(h, p, value);
}
// An integer answer, checking that the word after it is left alone.
long get_integer(DFTI_DESCRIPTOR_HANDLE h, DFTI_CONFIG_PARAM p) {
    long out[2] = {kMarker, kMarker};
    EXPECT_EQ(DftiGetValue(h, p, out), 0) << "parameter " << p;
    EXPECT_EQ(out[1], kMarker) << "parameter " << p << " wrote past its long";
    return out[0];
}

// Creates through the 1-D form, with one long long length, when there is a single count. Otherwise
// it passes the dimension and the length array. It frees the descriptor only if creation left a
// handle.
struct Descriptor {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    Descriptor(DFTI_CONFIG_VALUE precision, DFTI_CONFIG_VALUE domain, std::vector<long> n) {
        const long status = n.size() == 1
                                ? DftiCreateDescriptor(&h, precision, domain, 1, static_cast<long long>(n[0]))
                                : DftiCreateDescriptor(&h, precision, domain, static_cast<long>(n.size()), n.data());
        EXPECT_EQ(status, 0);
    }
    ~Descriptor() {
        if (h != nullptr) DftiFreeDescriptor(&h);
    }
};

TEST(DftiParameters, DefaultsAndFixedValues) {
    // Single-precision real, 3 by 6, in place by default.
    Descriptor d(DFTI_SINGLE, DFTI_REAL, {3, 6});
    const struct {
        DFTI_CONFIG_PARAM parameter;
        long value;
    } defaults[] = {
        {DFTI_FORWARD_DOMAIN, DFTI_REAL},
        {DFTI_PRECISION, DFTI_SINGLE},
        {DFTI_DIMENSION, 2},
        {DFTI_NUMBER_OF_TRANSFORMS, 1},
        {DFTI_PLACEMENT, DFTI_INPLACE},
        {DFTI_COMPLEX_STORAGE, DFTI_COMPLEX_COMPLEX},
        {DFTI_CONJUGATE_EVEN_STORAGE, DFTI_COMPLEX_COMPLEX},
        {DFTI_PACKED_FORMAT, DFTI_CCE_FORMAT},
        {DFTI_ORDERING, DFTI_ORDERED},
        {DFTI_TRANSPOSE, DFTI_NONE},
        {DFTI_WORKSPACE, DFTI_ALLOW},
        {DFTI_DESTROY_INPUT, DFTI_AVOID},
        {DFTI_COMMIT_STATUS, DFTI_UNCOMMITTED},
    };
    for (const auto &p : defaults) EXPECT_EQ(get_integer(d.h, p.parameter), p.value) << "parameter " << p.parameter;

    // Two lengths for two dimensions; the marker in the third word must survive.
    long lengths[3] = {0, 0, kMarker};
    ASSERT_EQ(DftiGetValue(d.h, DFTI_LENGTHS, lengths), 0);
    EXPECT_EQ(lengths[0], 3);
    EXPECT_EQ(lengths[1], 6);
    EXPECT_EQ(lengths[2], kMarker);
    // In place, the real rows are padded to hold 6 / 2 + 1 complex numbers.
    long strides[4] = {-1, -1, -1, kMarker};
    ASSERT_EQ(DftiGetValue(d.h, DFTI_INPUT_STRIDES, strides), 0);
    EXPECT_EQ(std::vector<long>(strides, strides + 4), (std::vector<long>{0, 8, 1, kMarker}));
    ASSERT_EQ(DftiGetValue(d.h, DFTI_OUTPUT_STRIDES, strides), 0);
    EXPECT_EQ(std::vector<long>(strides, strides + 4), (std::vector<long>{0, 4, 1, kMarker}));

    // Fixed at creation: the same value is accepted, another is not.
    EXPECT_EQ(DftiSetValue(d.h, DFTI_DIMENSION, 2LL), 0);
    EXPECT_EQ(DftiSetValue(d.h, DFTI_DIMENSION, 3LL), DFTI_INVALID_CONFIGURATION);
    EXPECT_EQ(DftiSetValue(d.h, DFTI_PRECISION, DFTI_DOUBLE), DFTI_INVALID_CONFIGURATION);
    EXPECT_EQ(DftiSetValue(d.h, DFTI_FORWARD_DOMAIN, DFTI_COMPLEX), DFTI_INVALID_CONFIGURATION);
    EXPECT_EQ(DftiSetValue(d.h, DFTI_COMMIT_STATUS, DFTI_COMMITTED), DFTI_INVALID_CONFIGURATION);
}

// Each value set is read back; WORKSPACE and DESTROY_INPUT are answered by the library from the
// descriptor's words.
TEST(DftiParameters, SetValuesReadBack) {
    // Every entry is set and then read back at once, so later entries overwrite earlier ones.
    // WORKSPACE goes AVOID then ALLOW, and placement ends in place.
    Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {8});
    const struct {
        DFTI_CONFIG_PARAM parameter;
        long value;
    } values[] = {
        {DFTI_NUMBER_OF_TRANSFORMS, 4},   {DFTI_PLACEMENT, DFTI_NOT_INPLACE}, {DFTI_INPUT_DISTANCE, 100},
        {DFTI_OUTPUT_DISTANCE, 50},       {DFTI_WORKSPACE, DFTI_AVOID},       {DFTI_DESTROY_INPUT, DFTI_ALLOW},
        {DFTI_THREAD_LIMIT, 3},           {DFTI_NUMBER_OF_USER_THREADS, 2},   {DFTI_WORKSPACE, DFTI_ALLOW},
        {DFTI_DESTROY_INPUT, DFTI_AVOID}, {DFTI_PLACEMENT, DFTI_INPLACE},
    };
    for (const auto &p : values) {
        ASSERT_EQ(set_integer(d.h, p.parameter, p.value), 0) << "parameter " << p.parameter;
        EXPECT_EQ(get_integer(d.h, p.parameter), p.value) << "parameter " << p.parameter;
    }
    // Offset 2 and stride 3 for this 1-D descriptor; reading back must write only those two words.
    long strides[3] = {2, 3, kMarker};
    ASSERT_EQ(DftiSetValue(d.h, DFTI_OUTPUT_STRIDES, strides), 0);
    long read[3] = {0, 0, kMarker};
    ASSERT_EQ(DftiGetValue(d.h, DFTI_OUTPUT_STRIDES, read), 0);
    EXPECT_EQ(std::vector<long>(read, read + 3), (std::vector<long>{2, 3, kMarker}));
}

// A scale reads as a float from a single-precision descriptor and as a double otherwise.
TEST(DftiParameters, ScalesHaveTheDescriptorsPrecision) {
    Descriptor single(DFTI_SINGLE, DFTI_COMPLEX, {4}), twice(DFTI_DOUBLE, DFTI_REAL, {4});
    ASSERT_EQ(DftiSetValue(single.h, DFTI_FORWARD_SCALE, 0.25), 0);
    ASSERT_EQ(DftiSetValue(twice.h, DFTI_BACKWARD_SCALE, 1.0 / 3), 0);
    // f[1] must stay -7, which shows that a float and not a double is written.
    float f[2] = {0, -7};
    ASSERT_EQ(DftiGetValue(single.h, DFTI_FORWARD_SCALE, f), 0);
    EXPECT_EQ(f[0], 0.25f);
    EXPECT_EQ(f[1], -7.0f);
    // A scale that was never set reads back as 1.
    ASSERT_EQ(DftiGetValue(single.h, DFTI_BACKWARD_SCALE, f), 0);
    EXPECT_EQ(f[0], 1.0f);
    double g = 0;
    ASSERT_EQ(DftiGetValue(twice.h, DFTI_BACKWARD_SCALE, &g), 0);
    EXPECT_EQ(g, 1.0 / 3);
}

TEST(DftiParameters, NameAndVersion) {
    Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {4});
    char name[DFTI_MAX_NAME_LENGTH];
    ASSERT_EQ(DftiGetValue(d.h, DFTI_DESCRIPTOR_NAME, name), 0);
    EXPECT_STREQ(name, "");
    ASSERT_EQ(DftiSetValue(d.h, DFTI_DESCRIPTOR_NAME, "spectrum"), 0);
    // A name of DFTI_MAX_NAME_LENGTH characters is refused, and the name set before it is still
    // read back.
    const std::string too_long(DFTI_MAX_NAME_LENGTH, 'x');
    EXPECT_EQ(DftiSetValue(d.h, DFTI_DESCRIPTOR_NAME, too_long.c_str()), DFTI_INVALID_CONFIGURATION);
    ASSERT_EQ(DftiGetValue(d.h, DFTI_DESCRIPTOR_NAME, name), 0);
    EXPECT_STREQ(name, "spectrum");

    char version[DFTI_VERSION_LENGTH];
    // The version is asked without a handle, and its text must contain "fftw-3".
    ASSERT_EQ(DftiGetValue(nullptr, DFTI_VERSION, version), 0);
    EXPECT_NE(std::string(version).find("fftw-3"), std::string::npos) << version;
}

TEST(DftiParameters, ChangesUncommitButTheNameDoesNot) {
    Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {4});
    // A descriptor name change leaves it committed. A scale change uncommits it, and computing
    // with it then returns DFTI_BAD_DESCRIPTOR.
    ASSERT_EQ(DftiCommitDescriptor(d.h), 0);
    EXPECT_EQ(get_integer(d.h, DFTI_COMMIT_STATUS), DFTI_COMMITTED);
    ASSERT_EQ(DftiSetValue(d.h, DFTI_DESCRIPTOR_NAME, "a"), 0);
    EXPECT_EQ(get_integer(d.h, DFTI_COMMIT_STATUS), DFTI_COMMITTED);
    ASSERT_EQ(DftiSetValue(d.h, DFTI_FORWARD_SCALE, 2.0), 0);
    EXPECT_EQ(get_integer(d.h, DFTI_COMMIT_STATUS), DFTI_UNCOMMITTED);
    double data[8] = {};
    EXPECT_EQ(DftiComputeForward(d.h, data), DFTI_BAD_DESCRIPTOR);
}

// The copy computes with the original's configuration after the original changed and is gone.
TEST(DftiDescriptors, CopiesAreIndependentAndFreeNullsTheHandle) {
    DFTI_DESCRIPTOR_HANDLE original = nullptr, copy = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&original, DFTI_DOUBLE, DFTI_COMPLEX, 1, 4LL), 0);
    ASSERT_EQ(DftiSetValue(original, DFTI_FORWARD_SCALE, 0.5), 0);
    ASSERT_EQ(DftiCommitDescriptor(original), 0);
    ASSERT_EQ(DftiCopyDescriptor(original, &copy), 0);
    ASSERT_NE(copy, original);
    // The original is changed and freed after copying; the copy must keep scale 0.5 and its
    // commit.
    ASSERT_EQ(DftiSetValue(original, DFTI_FORWARD_SCALE, 4.0), 0);
    ASSERT_EQ(DftiFreeDescriptor(&original), 0);
    EXPECT_EQ(original, nullptr);
    EXPECT_EQ(get_integer(copy, DFTI_COMMIT_STATUS), DFTI_COMMITTED);
    // Four complex ones: the forward sum at index 0 is 4, and with scale 0.5 it is 2.
    double data[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    ASSERT_EQ(DftiComputeForward(copy, data), 0);
    EXPECT_NEAR(data[0], 2.0, 1e-15);  // 4 ones, scaled by one half
    ASSERT_EQ(DftiFreeDescriptor(&copy), 0);
    EXPECT_EQ(copy, nullptr);
    // The handle is already null, so a second free reports DFTI_BAD_DESCRIPTOR.
    EXPECT_EQ(DftiFreeDescriptor(&copy), DFTI_BAD_DESCRIPTOR);
}

// One refusal case: a label for the failure message, a call taking no arguments that returns a
// status, and the status it must return.
struct StatusCase {
    std::string what;
    long (*call)();
    long status;
};

// A fresh double-precision real descriptor of length 8, with P set to V through set_integer. As a
// template it becomes a plain function that fits StatusCase::call.
template <DFTI_CONFIG_PARAM P, long V>
long set_on_fresh() {
    Descriptor d(DFTI_DOUBLE, DFTI_REAL, {8});
    return set_integer(d.h, P, V);
}

// A distance of 0 means that distance is not set at all. The test cases show that out of place, a
// batch needs both distances to commit, while in place the input distance alone is enough.
long commit_with(long howmany, long input_distance, long output_distance, DFTI_CONFIG_VALUE placement) {
    Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {8});
    DftiSetValue(d.h, DFTI_PLACEMENT, placement);
    DftiSetValue(d.h, DFTI_NUMBER_OF_TRANSFORMS, static_cast<long long>(howmany));
    if (input_distance != 0) DftiSetValue(d.h, DFTI_INPUT_DISTANCE, static_cast<long long>(input_distance));
    if (output_distance != 0) DftiSetValue(d.h, DFTI_OUTPUT_DISTANCE, static_cast<long long>(output_distance));
    return DftiCommitDescriptor(d.h);
}

// In place runs the one-array forward form, and out of place the two-array backward form. The
// descriptor is committed only when commit is true.
long compute_with(bool commit, bool in_place, double *in, double *out) {
    Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {4});
    DftiSetValue(d.h, DFTI_PLACEMENT, in_place ? DFTI_INPLACE : DFTI_NOT_INPLACE);
    if (commit) DftiCommitDescriptor(d.h);
    return in_place ? DftiComputeForward(d.h, in) : DftiComputeBackward(d.h, in, out);
}
// Large enough for the length-4 complex transforms that compute_with runs on it.
double area[16];

// Frees any handle that creation produced, so only the status is returned.
long create_lengths(long a, long b) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const long lengths[2] = {a, b};
    const long status = DftiCreateDescriptor(&h, DFTI_SINGLE, DFTI_COMPLEX, 2, lengths);
    if (h != nullptr) DftiFreeDescriptor(&h);
    return status;
}
long create_1d(long long length, DFTI_CONFIG_VALUE precision, DFTI_CONFIG_VALUE domain) {
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    const long status = DftiCreateDescriptor(&h, precision, domain, 1, length);
    if (h != nullptr) DftiFreeDescriptor(&h);
    return status;
}

const StatusCase kStatusCases[] = {
    {"length 0", [] { return create_lengths(4, 0); }, DFTI_INVALID_CONFIGURATION},
    {"negative length", [] { return create_lengths(-2, 4); }, DFTI_INVALID_CONFIGURATION},
    {"1-D length 0", [] { return create_1d(0, DFTI_DOUBLE, DFTI_REAL); }, DFTI_INVALID_CONFIGURATION},
    {"1-D length beyond 32 bits", [] { return create_1d(1LL << 32, DFTI_DOUBLE, DFTI_REAL); },
     DFTI_1D_LENGTH_EXCEEDS_INT32},
    {"unknown precision", [] { return create_1d(8, DFTI_COMPLEX, DFTI_REAL); }, DFTI_INVALID_CONFIGURATION},
    {"unknown domain", [] { return create_1d(8, DFTI_DOUBLE, DFTI_DOUBLE); }, DFTI_INVALID_CONFIGURATION},
    {"no lengths",
     [] {
         // Dimension 2 with a null lengths array.
         DFTI_DESCRIPTOR_HANDLE h = nullptr;
         return DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, static_cast<long *>(nullptr));
     },
     DFTI_INCONSISTENT_CONFIGURATION},
    {"batch without distances", [] { return commit_with(3, 0, 0, DFTI_NOT_INPLACE); }, DFTI_INCONSISTENT_CONFIGURATION},
    {"batch without output distance", [] { return commit_with(3, 16, 0, DFTI_NOT_INPLACE); },
     DFTI_INCONSISTENT_CONFIGURATION},
    {"batch in place, input distance only", [] { return commit_with(3, 16, 0, DFTI_INPLACE); }, DFTI_NO_ERROR},
    {"CCS format", set_on_fresh<DFTI_PACKED_FORMAT, DFTI_CCS_FORMAT>, DFTI_UNIMPLEMENTED},
    {"PACK format", set_on_fresh<DFTI_PACKED_FORMAT, DFTI_PACK_FORMAT>, DFTI_UNIMPLEMENTED},
    {"PERM format", set_on_fresh<DFTI_PACKED_FORMAT, DFTI_PERM_FORMAT>, DFTI_UNIMPLEMENTED},
    {"unknown format", set_on_fresh<DFTI_PACKED_FORMAT, 60>, DFTI_INVALID_CONFIGURATION},
    {"REAL_REAL complex storage", set_on_fresh<DFTI_COMPLEX_STORAGE, DFTI_REAL_REAL>, DFTI_UNIMPLEMENTED},
    {"REAL_REAL conjugate-even storage", set_on_fresh<DFTI_CONJUGATE_EVEN_STORAGE, DFTI_REAL_REAL>, DFTI_UNIMPLEMENTED},
    {"scrambled ordering", set_on_fresh<DFTI_ORDERING, DFTI_BACKWARD_SCRAMBLED>, DFTI_UNIMPLEMENTED},
    {"transposed output", set_on_fresh<DFTI_TRANSPOSE, DFTI_ALLOW>, DFTI_UNIMPLEMENTED},
    {"unknown placement", set_on_fresh<DFTI_PLACEMENT, 45>, DFTI_INVALID_CONFIGURATION},
    {"no transforms", set_on_fresh<DFTI_NUMBER_OF_TRANSFORMS, 0>, DFTI_INVALID_CONFIGURATION},
    {"compute before commit", [] { return compute_with(false, true, area, nullptr); }, DFTI_BAD_DESCRIPTOR},
    {"null data in place", [] { return compute_with(true, true, nullptr, nullptr); }, DFTI_INCONSISTENT_CONFIGURATION},
    {"null output", [] { return compute_with(true, false, area, nullptr); }, DFTI_INCONSISTENT_CONFIGURATION},
    {"one array out of place", [] { return compute_with(true, false, area, area); }, DFTI_INCONSISTENT_CONFIGURATION},
    {"null handle", [] { return DftiComputeForward(nullptr, area); }, DFTI_BAD_DESCRIPTOR},
    {"null answer address",
     [] {
         // A null address for the answer.
         Descriptor d(DFTI_DOUBLE, DFTI_COMPLEX, {4});
         return DftiGetValue(d.h, DFTI_PLACEMENT, static_cast<long *>(nullptr));
     },
     DFTI_INCONSISTENT_CONFIGURATION},
};

TEST(DftiStatuses, BadConfigurationsAreRefused) {
    // Runs every case in turn; a mismatch reports the case's label.
    for (const StatusCase &c : kStatusCases) EXPECT_EQ(c.call(), c.status) << c.what;
}

// The texts are the library's messages, and they stay put when the library's buffer is reused.
TEST(DftiStatuses, MessagesAreTheLibrarysAndClassesMatch) {
    // Statuses 0 to 9 map to message 761 + status, for example 3 to 764. Any other status, such as
    // 10, -1 or 1000, maps to 771.
    for (long status : {0L, 1L, 2L, 3L, 5L, 6L, 9L, 10L, -1L, 1000L}) {
        const char *text = DftiErrorMessage(status);
        const long id = status >= 0 && status <= 9 ? 761 + status : 771;
        const std::string expected = zrv_serv_get_msg(static_cast<int>(id), 0);
        // A further message request between fetching text and comparing it: text must not change.
        zrv_serv_get_msg(760, 1, 0);
        EXPECT_EQ(std::string(text), expected) << "status " << status;
        EXPECT_FALSE(expected.empty());
    }
    // DFTI_NO_ERROR is also in its own class.
    EXPECT_EQ(DftiErrorClass(DFTI_UNIMPLEMENTED, DFTI_UNIMPLEMENTED), 1);
    EXPECT_EQ(DftiErrorClass(DFTI_UNIMPLEMENTED, DFTI_INVALID_CONFIGURATION), 0);
    EXPECT_EQ(DftiErrorClass(DFTI_NO_ERROR, DFTI_NO_ERROR), 1);
}

}  // namespace
