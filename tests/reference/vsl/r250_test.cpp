// R250 through libzrv.so: the seeding and the recurrence recomputed here on a plain growing
// array, with no ring.
#include <cstdint>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// The first n outputs from seed word s: 250 words from y = 69069 y mod 2^32, the 32 words
// 7k + 3 made triangular (bit 31 - k set, higher bits cleared), then x(n) = x(n-103) ^ x(n-250).
std::vector<unsigned> expected_outputs(unsigned s, int n) {
    std::vector<unsigned> x;
    uint64_t y = s;
    for (int i = 0; i < 250; ++i) {
        y = y * 69069u % 4294967296u;
        x.push_back(static_cast<unsigned>(y));
    }
    for (int k = 0; k < 32; ++k) {
        const unsigned bit = 1u << (31 - k);
        x[7 * k + 3] = (x[7 * k + 3] & (bit - 1)) | bit;
    }
    for (int i = 0; i < n; ++i) x.push_back(x[x.size() - 103] ^ x[x.size() - 250]);
    return std::vector<unsigned>(x.end() - n, x.end());
}

TEST(R250, FollowsTheSeedingAndTheRecurrence) {
    struct Case {
        std::initializer_list<unsigned> seeds;
        unsigned effective;  // the congruential generator's seed
    };
    const Case cases[] = {
        {{}, 1u}, {{0u}, 1u}, {{1u}, 1u}, {{12345u}, 12345u}, {{4294967295u, 7u, 8u}, 4294967295u},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_R250, c.seeds);
        EXPECT_EQ(bits(stream.get(), 3000), expected_outputs(c.effective, 3000)) << "seed " << c.effective;
    }
}

TEST(R250, RefusesLeapfrogAndKeepsItsState) {
    Stream stream(VSL_BRNG_R250, {5u});
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(bits(stream.get(), 1)[0], expected_outputs(5u, 1)[0]);
}

}  // namespace
