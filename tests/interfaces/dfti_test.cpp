// The DFTI entries with logic of their own, through libzrv.so against the recording back-end,
// whose creation functions make fake descriptors (dfti_functions.cpp) that the tests then change
// word by word: the checks and their order, the argument lists rebuilt from variable arguments
// (8-byte values as two words, low word first), and the answers given without the back-end.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "dfti_support.h"

using namespace dfti;

namespace {
// An entry returns 2 for a dimension outside 1 to 7, 3 for a null handle address or a refused
// code, and 5 for a null or unmarked descriptor.
constexpr int32_t kBadDimension = 2, kInvalidConfiguration = 3, kBadDescriptor = 5;
constexpr int32_t kSingle = 35, kComplex = 32;
// The two halves differ, so the logged words show their order.
constexpr int64_t kLength = 0x0000000500000007;  // arrives as 00000007 00000005
constexpr uint32_t kLengthLow = 7, kLengthHigh = 5;

// A fake descriptor from the back-end, made through the library.
uint32_t *new_descriptor() {
    // The recording back-end stores a fake descriptor through this address; the tests then
    // overwrite its words directly.
    void *handle = nullptr;
    int32_t lengths[2] = {8, 8};
    DftiCreateDescriptor(&handle, kSingle, kComplex, 2, lengths);
    return static_cast<uint32_t *>(handle);
}

TEST(DftiCreate, ChecksTheHandleAddressThenTheDimension) {
    void *h = nullptr;
    int32_t lengths[7] = {};
    const uint32_t at = address(&h), lengths_at = address(lengths);
    // With a null handle address, dimension 0 gives 3 rather than 2, so the handle address is
    // checked before the dimension. Dimension 1 of the general entry takes its length as an 8-byte
    // value split into two words, while the md entries pass the lengths' address even for
    // dimension 1.
    const Case cases[] = {
        refused(
            "dimension 0", [&] { return DftiCreateDescriptor(&h, kSingle, kComplex, 0, lengths); }, kBadDimension),
        refused(
            "dimension 8", [&] { return DftiCreateDescriptor(&h, kSingle, kComplex, 8, lengths); }, kBadDimension),
        refused(
            "dimension -1", [&] { return DftiCreateDescriptor(&h, kSingle, kComplex, -1, lengths); }, kBadDimension),
        refused(
            "no handle address, dimension 0",
            [&] { return DftiCreateDescriptor(nullptr, kSingle, kComplex, 0, lengths); }, kInvalidConfiguration),
        refused(
            "no handle address, dimension 1",
            [&] { return DftiCreateDescriptor(nullptr, kSingle, kComplex, 1, kLength); }, kInvalidConfiguration),
        forwarded("dimension 7: the lengths' address",
                  [&] { return DftiCreateDescriptor(&h, kSingle, kComplex, 7, lengths); }, "DftiCreateDescriptor",
                  {at, 35, 32, 7, lengths_at}),
        forwarded("dimension 1: one 8-byte length",
                  [&] { return DftiCreateDescriptor(&h, kSingle, kComplex, 1, kLength); }, "DftiCreateDescriptor",
                  {at, 35, 32, 1, kLengthLow, kLengthHigh}),
        refused(
            "1d, no handle address", [&] { return DftiCreateDescriptor_s_1d(nullptr, kComplex, kLength); },
            kInvalidConfiguration),
        forwarded("1d: no dimension, one 8-byte length",
                  [&] { return DftiCreateDescriptor_d_1d(&h, kComplex, kLength); }, "DftiCreateDescriptor_d_1d",
                  {at, 32, kLengthLow, kLengthHigh}),
        refused(
            "md, dimension 8", [&] { return DftiCreateDescriptor_s_md(&h, kComplex, 8, lengths); }, kBadDimension),
        refused(
            "md, no handle address, dimension 0",
            [&] { return DftiCreateDescriptor_d_md(nullptr, kComplex, 0, lengths); }, kInvalidConfiguration),
        forwarded("md, dimension 1: still the lengths' address",
                  [&] { return DftiCreateDescriptor_s_md(&h, kComplex, 1, lengths); }, "DftiCreateDescriptor_s_md",
                  {at, 32, 1, lengths_at}),
    };
    // The forwarded cases leave a stored descriptor in h, which the check below relies on.
    for (const Case &c : cases) check(c);
    EXPECT_NE(h, nullptr) << "the back-end stored a descriptor";
}

// The back-end logs one word past the addresses it takes: none of the addresses left out.
TEST(DftiCompute, TakesAsManyDataAddressesAsTheDescriptorSays) {
    uint32_t *d = new_descriptor();
    // Makes the back-end log one word past the arguments it takes; it is removed again at the end
    // of the test.
    setenv("ZRV_RECORD_EXTRA_WORDS", "1", 1);
    const struct {
        int32_t count;
        int passed;
    } counts[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 4}};
    uint32_t tag = 0;
    for (const auto &k : counts) {
        d[kArrayCount] = static_cast<uint32_t>(k.count);
        for (auto compute : {&DftiComputeForward, &DftiComputeBackward}) {
            void *data[4];
            // tag keeps every fake address distinct across iterations, so the extra logged word
            // cannot equal a left-out address by chance.
            for (int i = 0; i < 4; ++i) data[i] = reinterpret_cast<void *>(0xDA7A0000u + (++tag));
            std::vector<uint32_t> words = {address(d)};
            for (int i = 0; i < k.passed; ++i) words.push_back(address(data[i]));
            const std::string what = "count " + std::to_string(k.count);
            const std::vector<Record> log = check(forwarded(
                what, [&] { return compute(d, data[0], data[1], data[2], data[3]); },
                compute == &DftiComputeForward ? "DftiComputeForward" : "DftiComputeBackward", words));
            ASSERT_EQ(log.size(), 1u);
            // Exactly the handle, the passed addresses and one extra word; one word more would
            // mean an address beyond the count was taken.
            ASSERT_EQ(log[0].words.size(), words.size() + 1);
            for (int i = k.passed; i < 4; ++i) EXPECT_NE(log[0].words.back(), address(data[i])) << what;
        }
    }
    unsetenv("ZRV_RECORD_EXTRA_WORDS");
}

TEST(DftiCompute, NullHandleIsRefused) {
    int data = 0;
    check(refused(
        "forward", [&] { return DftiComputeForward(nullptr, &data); }, kBadDescriptor));
    check(refused(
        "backward", [&] { return DftiComputeBackward(nullptr, &data); }, kBadDescriptor));
}

// The zero mark with code 2 gives 5 rather than 3, so the mark is checked before the code. Codes 7
// and 27 read an 8-byte integer, low word first, so -2 arrives as FFFFFFFE FFFFFFFF. Codes 4 and 5
// read a double as two words.
TEST(DftiSetValue, ChecksTheDescriptorThenTheCodeAndReadsTheValueByItsType) {
    uint32_t *d = new_descriptor();
    uint32_t *unmarked = new_descriptor();
    unmarked[kMark] = 0x58544644;  // "DFTX"
    uint32_t *zeroed = new_descriptor();
    zeroed[kMark] = 0;
    const uint32_t h = address(d);
    std::vector<Case> cases = {
        refused(
            "null handle", [&] { return DftiSetValue(nullptr, 0, 1); }, kBadDescriptor),
        refused(
            "wrong mark", [&] { return DftiSetValue(unmarked, 0, 1); }, kBadDescriptor),
        refused(
            "zero mark, rejected code", [&] { return DftiSetValue(zeroed, 2, 1); }, kBadDescriptor),
        forwarded("code 0: one word", [&] { return DftiSetValue(d, 0, 0x12345678); }, "DftiSetValue",
                  {h, 0, 0x12345678}),
        forwarded("code 17: one word", [&] { return DftiSetValue(d, 17, 17); }, "DftiSetValue", {h, 17, 17}),
        forwarded("code 28: one word", [&] { return DftiSetValue(d, 28, 43); }, "DftiSetValue", {h, 28, 43}),
        forwarded("code 7: an 8-byte integer", [&] { return DftiSetValue(d, 7, kLength); }, "DftiSetValue",
                  {h, 7, kLengthLow, kLengthHigh}),
        forwarded("code 27: an 8-byte integer", [&] { return DftiSetValue(d, 27, int64_t{-2}); }, "DftiSetValue",
                  {h, 27, 0xFFFFFFFE, 0xFFFFFFFF}),
        forwarded("code 4: a double", [&] { return DftiSetValue(d, 4, 1.5); }, "DftiSetValue",
                  {h, 4, 0x00000000, 0x3FF80000}),
        forwarded("code 5: a double", [&] { return DftiSetValue(d, 5, -2.0); }, "DftiSetValue",
                  {h, 5, 0x00000000, 0xC0000000}),
    };
    // Codes the set entry refuses with 3 before reaching the back-end.
    for (int32_t code : {2, 23, 6, 16, 24, 25, 29, -1}) {
        cases.push_back(refused(
            "code " + std::to_string(code), [=] { return DftiSetValue(d, code, 1); }, kInvalidConfiguration));
    }
    for (const Case &c : cases) check(c);
}

// Code 23 is forwarded even with a null handle or a wrong mark, so it is tested before the
// descriptor. Code 2 is forwarded here although DftiSetValue refuses it. The codes refused below
// omit 2 and 23 from the set entry's list.
TEST(DftiGetValue, AsksForTheVersionFirstThenChecksTheDescriptorAndTheCode) {
    uint32_t *d = new_descriptor();
    uint32_t *unmarked = new_descriptor();
    unmarked[kMark] = 0x00544645;
    const uint32_t h = address(d);
    int32_t out = 0;
    const uint32_t at = address(&out);
    std::vector<Case> cases = {
        forwarded("version, null handle", [&] { return DftiGetValue(nullptr, 23, &out); }, "DftiGetValue", {0, 23, at}),
        forwarded("version, wrong mark", [&] { return DftiGetValue(unmarked, 23, &out); }, "DftiGetValue",
                  {address(unmarked), 23, at}),
        refused(
            "null handle", [&] { return DftiGetValue(nullptr, 0, &out); }, kBadDescriptor),
        refused(
            "wrong mark", [&] { return DftiGetValue(unmarked, 0, &out); }, kBadDescriptor),
        refused(
            "wrong mark, scale: no hook either", [&] { return DftiGetValue(unmarked, 4, &out); }, kBadDescriptor),
        forwarded("code 2, refused by DftiSetValue", [&] { return DftiGetValue(d, 2, &out); }, "DftiGetValue",
                  {h, 2, at}),
        forwarded("code 7", [&] { return DftiGetValue(d, 7, &out); }, "DftiGetValue", {h, 7, at}),
    };
    for (int32_t code : {6, 16, 24, 25, 29, -1}) {
        cases.push_back(refused(
            "code " + std::to_string(code), [=, &out] { return DftiGetValue(d, code, &out); }, kInvalidConfiguration));
    }
    for (const Case &c : cases) check(c);
}

TEST(DftiGetValue, AnswersWorkspaceAndPlacementFromTheDescriptor) {
    uint32_t *d = new_descriptor();
    d[kWorkspace] = 0x17171717;
    const struct {
        int32_t code;
        uint32_t flags;
        int32_t answer;
    } cases[] = {{17, 0, 0x17171717}, {28, 0x10, 51}, {28, 0xFFFFFFFF, 51}, {28, 0, 52}, {28, 0xFFFFFFEF, 52}};
    for (const auto &k : cases) {
        d[kFlags] = k.flags;
        int32_t out = -1;
        check(refused(
            "code " + std::to_string(k.code), [&] { return DftiGetValue(d, k.code, &out); }, 0));
        EXPECT_EQ(out, k.answer) << k.code << " with flags " << k.flags;
    }
    // nowhere to store the answer: refused rather than written through a null address
    check(refused(
        "code 17 without address", [&] { return DftiGetValue(d, 17, nullptr); }, kInvalidConfiguration));
}

TEST(DftiGetValue, ScaleParametersRunTheDescriptorsHookFirst) {
    uint32_t *d = new_descriptor();
    for (int32_t code : {4, 5}) {
        double out = 0;
        const std::vector<Record> log =
            check(forwarded("code " + std::to_string(code), [&] { return DftiGetValue(d, code, &out); }, "DftiGetValue",
                            {address(d), static_cast<uint32_t>(code), address(&out)}));
        // Two records, the hook's and then DftiGetValue's, show the hook ran first, with the
        // descriptor, a nonzero scratch address and the code.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].function, "descriptor_hook");
        ASSERT_EQ(log[0].words.size(), 3u);
        EXPECT_EQ(log[0].words[0], address(d));
        EXPECT_NE(log[0].words[1], 0u) << "a scratch area";
        EXPECT_EQ(log[0].words[2], static_cast<uint32_t>(code));
    }
}

// Descriptors that end where the words a call may read end: the next page is inaccessible, so a
// read beyond them ends the test. Each call must get by with the words it is entitled to.
class Guarded {
public:
    Guarded() : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
        // Two pages, the second made inaccessible, so a read of any address after the first page
        // faults.
        region_ =
            static_cast<char *>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(region_ + page_, page_, PROT_NONE);
    }
    ~Guarded() { munmap(region_, 2 * page_); }
    // The last `bytes` readable bytes, zeroed.
    uint32_t *last(size_t bytes) {
        // Zeroes the whole page on every call, so words from an earlier layout, such as a mark, do
        // not stay behind.
        std::memset(region_, 0, page_);
        return reinterpret_cast<uint32_t *>(region_ + page_ - bytes);
    }

private:
    size_t page_;
    char *region_;
};

TEST(DftiBadInput, CallsReadNoDescriptorWordBeyondTheirOwn) {
    Guarded guard, table_guard;
    int32_t out = 0;
    int data = 0;
    const uint32_t at = address(&out);
    // The word at kFunctions holds the function table's address, and that table's kHookIndex entry
    // is the hook; it is copied into the guarded table later.
    void *hook = reinterpret_cast<void **>(new_descriptor()[kFunctions])[kHookIndex];

    // 24 bytes are words 0 to 5. A count of 7 allows four addresses, but the case expects only the
    // handle and the first data address among the leading words.
    uint32_t *d = guard.last(24);  // through the array count
    d[kArrayCount] = 7;
    check(forwarded("compute", [&] { return DftiComputeForward(d, &data, &data, &data, &data); }, "DftiComputeForward",
                    {address(d), address(&data)}));

    // 32 bytes are words 0 to 7. The mark reads as 0, so set and get refuse with 5; get code 17
    // would otherwise read the workspace word, which lies beyond the guard.
    d = guard.last(32);  // through the mark
    check(refused(
        "set, no mark", [&] { return DftiSetValue(d, 0, 1); }, kBadDescriptor));
    check(refused(
        "get, no mark", [&] { return DftiGetValue(d, 17, &out); }, kBadDescriptor));
    d[kMark] = kValidMark;
    // Code 3 is forwarded by both entries after the mark check, without reading words past the
    // mark.
    check(forwarded("set", [&] { return DftiSetValue(d, 3, 1); }, "DftiSetValue", {address(d), 3, 1}));
    check(forwarded("get", [&] { return DftiGetValue(d, 3, &out); }, "DftiGetValue", {address(d), 3, at}));

    // 88 bytes are words 0 to 21. The table address is zero, and get scale is still forwarded
    // without calling a hook.
    d = guard.last(88);  // through the function table's address: no table
    d[kMark] = kValidMark;
    check(forwarded("get scale, no function table", [&] { return DftiGetValue(d, 5, &out); }, "DftiGetValue",
                    {address(d), 5, at}));
    // The table ends at its own guard page, with the kHookIndex entry as its last readable slot,
    // zeroed at first so no hook is called.
    auto *table = reinterpret_cast<void **>(table_guard.last(4 * (kHookIndex + 1)));
    d[kFunctions] = address(table);
    check(forwarded("get scale, no hook in the table", [&] { return DftiGetValue(d, 5, &out); }, "DftiGetValue",
                    {address(d), 5, at}));
    table[kHookIndex] = hook;
    // With the hook in place, a scale code logs the hook and then DftiGetValue.
    EXPECT_EQ(
        check(forwarded("get scale", [&] { return DftiGetValue(d, 4, &out); }, "DftiGetValue", {address(d), 4, at}))
            .size(),
        2u);

    // 156 bytes end with the workspace word, so code 17 answers 9 without reading further.
    d = guard.last(4 * kWorkspace + 4);
    d[kMark] = kValidMark;
    d[kWorkspace] = 9;
    check(refused(
        "get workspace", [&] { return DftiGetValue(d, 17, &out); }, 0));
    EXPECT_EQ(out, 9);

    // 452 bytes end with the flags word, which is zero, so code 28 answers 52.
    d = guard.last(4 * kFlags + 4);
    d[kMark] = kValidMark;
    check(refused(
        "get placement", [&] { return DftiGetValue(d, 28, &out); }, 0));
    EXPECT_EQ(out, 52);
}
}  // namespace
