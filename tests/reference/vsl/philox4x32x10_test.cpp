// Philox4x32-10 through libzrv.so: the known-answer vectors that its authors publish with
// Random123, the counter and key taken from the seed words, the order of the words, the counter
// carrying across its words and wrapping at 2^128, and skip-ahead as counter arithmetic.
#include <cstdint>
#include <memory>

#include "stream_support.h"

using namespace vsl_test;

namespace {

using Words = std::vector<unsigned>;

// The bijection written out from the paper: ten rounds, the key bumped between rounds.
Words philox(Words c, unsigned k0, unsigned k1) {
    for (int round = 0; round < 10; ++round) {
        const uint64_t p0 = 0xD2511F53ull * c[0], p1 = 0xCD9E8D57ull * c[2];
        c = {static_cast<unsigned>(p1 >> 32) ^ c[1] ^ k0, static_cast<unsigned>(p1),
             static_cast<unsigned>(p0 >> 32) ^ c[3] ^ k1, static_cast<unsigned>(p0)};
        k0 += 0x9E3779B9u;
        k1 += 0xBB67AE85u;
    }
    return c;
}

// The counter as four words, least significant first, plus a 64-bit amount.
Words add(Words c, uint64_t amount) {
    uint64_t carry = amount;
    for (unsigned &word : c) {
        const uint64_t sum = word + (carry & 0xffffffffu);
        word = static_cast<unsigned>(sum);
        carry = (carry >> 32) + (sum >> 32);
    }
    return c;
}

// Seed words: key (2 words), then counter (4 words).
Words seed_words(unsigned k0, unsigned k1, const Words &counter) {
    return {k0, k1, counter[0], counter[1], counter[2], counter[3]};
}

Stream *make(const Words &seeds) {
    auto *stream = new Stream;
    EXPECT_EQ(vslNewStreamEx(stream->out(), VSL_BRNG_PHILOX4X32X10, static_cast<int>(seeds.size()), seeds.data()),
              VSL_STATUS_OK);
    return stream;
}

TEST(Philox4x32x10, MatchesThePublishedKnownAnswers) {
    struct Case {
        Words counter;
        unsigned k0, k1;
        Words published;
    };
    const Case cases[] = {
        {{0u, 0u, 0u, 0u}, 0u, 0u, {0x6627e8d5u, 0xe169c58du, 0xbc57ac4cu, 0x9b00dbd8u}},
        {{0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu},
         0xffffffffu,
         0xffffffffu,
         {0x408f276du, 0x41c83b0eu, 0xa20bc7c6u, 0x6d5451fdu}},
        {{0x243f6a88u, 0x85a308d3u, 0x13198a2eu, 0x03707344u},
         0xa4093822u,
         0x299f31d0u,
         {0xd16cfe09u, 0x94fdccebu, 0x5001e420u, 0x24126ea1u}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(philox(c.counter, c.k0, c.k1), c.published) << "the test's own bijection";
        std::unique_ptr<Stream> stream(make(seed_words(c.k0, c.k1, c.counter)));
        EXPECT_EQ(bits(stream->get(), 4), c.published) << "key " << c.k0 << " " << c.k1;
    }
}

// Missing words are 0: no words is key 0, counter 0; fewer than six leave the high words 0.
TEST(Philox4x32x10, SeedWordsAreKeyThenCounter) {
    struct Case {
        Words seeds;
        unsigned k0, k1;
        Words counter;
    };
    const Case cases[] = {
        {{}, 0u, 0u, {0u, 0u, 0u, 0u}},
        {{7u}, 7u, 0u, {0u, 0u, 0u, 0u}},
        {{7u, 8u}, 7u, 8u, {0u, 0u, 0u, 0u}},
        {{7u, 8u, 9u}, 7u, 8u, {9u, 0u, 0u, 0u}},
        {{7u, 8u, 9u, 10u, 11u}, 7u, 8u, {9u, 10u, 11u, 0u}},
        {{7u, 8u, 9u, 10u, 11u, 12u, 13u}, 7u, 8u, {9u, 10u, 11u, 12u}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<Stream> stream(make(c.seeds));
        EXPECT_EQ(bits(stream->get(), 4), philox(c.counter, c.k0, c.k1)) << c.seeds.size() << " seed words";
    }
}

// Consecutive counters, their words in order, across every carry and the wrap past 2^128 - 1.
TEST(Philox4x32x10, CountsThroughCarriesAndWraps) {
    const Words starts[] = {
        {0xfffffffdu, 0u, 0u, 0u},
        {0xfffffffeu, 0xffffffffu, 0u, 7u},
        {0xfffffffeu, 0xffffffffu, 0xffffffffu, 0u},
        {0xfffffffeu, 0xffffffffu, 0xffffffffu, 0xffffffffu},
    };
    for (const Words &start : starts) {
        std::unique_ptr<Stream> stream(make(seed_words(0x01234567u, 0x89abcdefu, start)));
        const Words r = bits(stream->get(), 4 * 6 + 3);
        for (int block = 0; block < 7; ++block) {
            const Words expected = philox(add(start, block), 0x01234567u, 0x89abcdefu);
            for (int i = 0; i < 4 && 4 * block + i < static_cast<int>(r.size()); ++i)
                ASSERT_EQ(r[4 * block + i], expected[i])
                    << "block " << block << ", word " << i << ", start " << start[3];
        }
    }
}

// A skip of n words moves the counter by n / 4 and the position in the block by n % 4, from any
// position; long skips carry into the high counter words.
TEST(Philox4x32x10, SkipAheadIsCounterArithmetic) {
    const Words start = {0xfffffff0u, 0xffffffffu, 5u, 0u};
    const long long skips[] = {0, 3, 4, 9, 1LL << 34, (1LL << 34) + 2, 0x7fffffffffffffffLL};
    for (int used : {0, 1, 3, 4}) {
        for (long long skip : skips) {
            std::unique_ptr<Stream> stream(make(seed_words(11u, 22u, start)));
            bits(stream->get(), used);
            ASSERT_EQ(vslSkipAheadStream(stream->get(), skip), VSL_STATUS_OK);
            const uint64_t word = static_cast<uint64_t>(used) + static_cast<uint64_t>(skip);
            const Words here = philox(add(start, word / 4), 11u, 22u),
                        after = philox(add(start, word / 4 + 1), 11u, 22u);
            Words expected(here.begin() + static_cast<long>(word % 4), here.end());
            expected.insert(expected.end(), after.begin(), after.end());
            EXPECT_EQ(bits(stream->get(), static_cast<int>(expected.size())), expected)
                << used << " used, skip " << skip;
        }
    }
}

TEST(Philox4x32x10, RefusesLeapfrogAndKeepsItsState) {
    Stream stream(VSL_BRNG_PHILOX4X32X10, {});
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 1, 3), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(bits(stream.get(), 1)[0], 0x6627e8d5u);
}

}  // namespace
