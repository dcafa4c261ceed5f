// Bounded block copy and the fill/move primitives.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "zrv_service.h"

namespace {
// Every call the installed handler receives, message and code in order; SetUp and each loop case
// clear it so a size of 1 means exactly one report per call.
std::vector<std::pair<std::string, int>> reports;

void recording_handler(const char *msg, void *, int code) { reports.emplace_back(msg, code); }

class BoundedMemory : public ::testing::Test {
protected:
    // Installing the recording handler makes each constraint violation visible in reports;
    // TearDown sets it back to null so later tests in the binary do not append to this list.
    void SetUp() override {
        reports.clear();
        zrv_serv_set_mem_constraint_handler_s(recording_handler);
    }
    void TearDown() override { zrv_serv_set_mem_constraint_handler_s(nullptr); }
};

TEST_F(BoundedMemory, CopiesSmaxBytes) {
    unsigned char dst[16] = {};
    const unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Only smax (8) bytes are written: the check on the ninth byte shows dst[8] keeps its zero
    // although dmax is 16.
    EXPECT_EQ(zrv_serv_memcpy_s(dst, sizeof dst, src, sizeof src), 0);
    EXPECT_EQ(std::vector<unsigned char>(dst, dst + 9), std::vector<unsigned char>({1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(zrv_serv_memcpy_s(dst, 8, dst, 8), 0) << "a block copied onto itself is not an overlap";
    EXPECT_TRUE(reports.empty());
}

// block holds 1..32, so dest (block + 8) starts with 9 and the bytes either side of its 8-byte
// window are the sentinels 8 at block[7] and 17 at block[16].
TEST_F(BoundedMemory, ViolationsZeroTheDestination) {
    struct Case {
        const char *name;
        size_t dmax;
        bool null_src;
        size_t smax;
        int src_offset;  // relative to the destination, for overlap cases; 100 means a separate block
        int code;
        const char *message;
        bool zeroed;
    } cases[] = {
        {"zero dmax", 0, false, 4, 100, 401, "memcpy_s: dmax is 0", false},
        {"dmax above max", 268435457u, false, 4, 100, 403, "memcpy_s: dmax exceeds max", false},
        {"zero smax", 8, false, 0, 100, 401, "memcpy_s: smax is 0", true},
        {"smax above dmax", 8, false, 9, 100, 403, "memcpy_s: smax exceeds dmax", true},
        {"null src", 8, true, 4, 100, 400, "memcpy_s: src is NULL", true},
        {"src inside dest", 8, false, 4, 4, 404, "memcpy_s: overlap undefined", true},
        {"dest inside src", 8, false, 8, -4, 404, "memcpy_s: overlap undefined", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        unsigned char block[32];
        std::iota(block, block + 32, 1);
        unsigned char other[16] = {9};
        unsigned char *dest = block + 8;
        // An offset of 4 with smax 4 puts the source inside dest's 8 bytes; -4 with smax 8 makes
        // the source span dest[0..3] from below.
        const unsigned char *src = c.null_src ? nullptr : (c.src_offset == 100 ? other : dest + c.src_offset);
        EXPECT_EQ(zrv_serv_memcpy_s(dest, c.dmax, src, c.smax), c.code);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].first, c.message);
        EXPECT_EQ(reports[0].second, c.code);
        // Cases whose dmax itself is rejected (0 or above the maximum) leave dest alone, so its
        // first byte keeps the iota value 9; every other violation clears all dmax bytes.
        if (c.zeroed) {
            for (size_t i = 0; i < c.dmax; ++i) EXPECT_EQ(dest[i], 0) << i;
        } else {
            EXPECT_EQ(dest[0], 9);
        }
        EXPECT_EQ(block[7], 8) << "nothing written before the destination";
        EXPECT_EQ(block[8 + 8], 17) << "nothing written past dmax";
    }

    reports.clear();
    // A null destination is reported even with a valid one-byte source.
    EXPECT_EQ(zrv_serv_memcpy_s(nullptr, 8, "x", 1), 400);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "memcpy_s: dest is NULL");
}

// The primitives switch between byte and word stores by alignment and length: cover the phases.
TEST(MemPrimitives, SetFillsExactlyNBytesAtEveryAlignment) {
    // Four start offsets past buf + 4, with lengths on both sides of 4 and 16, so each store phase
    // starts and ends at different points; n = 0 must write nothing.
    for (size_t offset = 0; offset < 4; ++offset) {
        for (size_t n : {0u, 1u, 3u, 4u, 5u, 15u, 16u, 17u, 63u}) {
            std::vector<unsigned char> buf(80, 0xEE);
            zrv_serv_mem_prim_set(buf.data() + 4 + offset, n, 0x5A);
            for (size_t i = 0; i < buf.size(); ++i) {
                const bool inside = i >= 4 + offset && i < 4 + offset + n;
                ASSERT_EQ(buf[i], inside ? 0x5A : 0xEE) << "offset " << offset << " n " << n << " at " << i;
            }
        }
    }
}

TEST(MemPrimitives, MoveHandlesOverlapBothWays) {
    for (int shift : {-9, -5, -4, -1, 1, 3, 4, 8, 13}) {
        for (size_t n : {1u, 4u, 7u, 16u, 33u}) {
            std::vector<unsigned char> buf(96);
            std::iota(buf.begin(), buf.end(), 0);
            std::vector<unsigned char> expect = buf;
            // A negative shift puts dst below src, a positive one above; expect is built from a
            // copy of the block taken before any write, which is the memmove result.
            const size_t src = 30, dst = static_cast<size_t>(30 + shift);
            std::vector<unsigned char> block(expect.begin() + src, expect.begin() + src + n);
            std::copy(block.begin(), block.end(), expect.begin() + dst);
            zrv_serv_mem_prim_move(buf.data() + dst, buf.data() + src, n);
            ASSERT_EQ(buf, expect) << "shift " << shift << " n " << n;
        }
    }
}
}  // namespace
