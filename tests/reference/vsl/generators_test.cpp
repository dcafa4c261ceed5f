// The basic generators through libzrv.so: published reference sequences, seeding, skip-ahead,
// leapfrog and stream copies.
#include "stream_support.h"

using namespace vsl_test;

namespace {

// MCG31 from x0 = 12345, computed offline from the recurrence with exact integers.
const std::vector<unsigned> kMcg31From12345 = {467545230u, 910408393u, 2002913910u, 614477597u, 1622587240u};
// Checks the basic generators in libzrv.so against fixed output sequences, and checks that
// seeding, skip-ahead, leapfrog and stream copies agree with plain generation. Each test builds
// Stream objects and reads raw 32-bit words through bits(), which advances the stream it reads, so
// the position a bits() call leaves behind is part of what later assertions compare. Skip-ahead
// and leapfrog are judged against a second stream with the same generator and seed that generates
// and discards values instead. The registry tests check the count of registered generators and
// which ids are refused.
constexpr unsigned kMcg31Millionth = 2024598023u;

// 3499211612 is the first word from seed 5489; other tests read it to show that a stream has not
// moved since it was seeded.
TEST(Mt19937, MatchesTheReferenceProgramForOneSeedWord) {
    Stream stream(VSL_BRNG_MT19937, {5489u});
    const std::vector<unsigned> r = bits(stream.get(), 10000);
    EXPECT_EQ(r.front(), 3499211612u);
    EXPECT_EQ(r.back(), 4123659995u);
}

TEST(Mt19937, MatchesTheReferenceProgramForASeedArray) {
    Stream stream(VSL_BRNG_MT19937, {0x123u, 0x234u, 0x345u, 0x456u});
    const std::vector<unsigned> published = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
    EXPECT_EQ(bits(stream.get(), 5), published);
}

// 700 words run past the twister's first 624-word block, so the comparison also covers the state
// regenerated after that block.
TEST(Mt19937, WithoutSeedWordsUsesTheDefaultSeed) {
    Stream unseeded(VSL_BRNG_MT19937, {}), seeded(VSL_BRNG_MT19937, {5489u});
    EXPECT_EQ(bits(unseeded.get(), 700), bits(seeded.get(), 700));
}

// Five plus the 999995 in rest makes a million outputs, so rest.back() is the millionth output,
// the same one the skip of 999999 reaches below.
TEST(Mcg31, FollowsTheRecurrence) {
    Stream stream(VSL_BRNG_MCG31, {12345u});
    EXPECT_EQ(bits(stream.get(), 5), kMcg31From12345);
    const std::vector<unsigned> rest = bits(stream.get(), 1000000 - 5);
    EXPECT_EQ(rest.back(), kMcg31Millionth);
}

// Seeds are reduced modulo 2^31 - 1, with 1 in place of 0; further seed words are ignored.
TEST(Mcg31, SeedsReduceModuloTheModulus) {
    struct Case {
        std::initializer_list<unsigned> seeds;
        unsigned first;
    };
    // Seed 0 and kMcg31Modulus both reduce to 0 and so act as 1, giving 1132489760; kMcg31Modulus
    // + 12345 reduces to 12345.
    const Case cases[] = {
        {{}, 1132489760u},
        {{0u}, 1132489760u},
        {{kMcg31Modulus}, 1132489760u},
        {{kMcg31Modulus + 12345u}, kMcg31From12345[0]},
        {{12345u, 99u, 7u}, kMcg31From12345[0]},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MCG31, c.seeds);
        EXPECT_EQ(bits(stream.get(), 1)[0], c.first) << "first seed word " << (c.seeds.size() ? *c.seeds.begin() : 0u);
    }
}

TEST(SkipAhead, ReachesTheMillionthMcg31Output) {
    Stream stream(VSL_BRNG_MCG31, {12345u});
    // After skipping 999999 values, the next output read is output number 1000000.
    ASSERT_EQ(vslSkipAheadStream(stream.get(), 999999), VSL_STATUS_OK);
    EXPECT_EQ(bits(stream.get(), 1)[0], kMcg31Millionth);
}

// Skipping equals generating and discarding, from fresh and partly used streams; the twister's
// 624-word blocks and Philox's 4-word blocks make their boundaries the cases that matter.
TEST(SkipAhead, EqualsGeneratingAndDiscarding) {
    // 623, 624 and 625 straddle one 624-word block and 1248 ends a second; combined with the used
    // counts below, the skip starts at different offsets inside a block.
    const long long skips[] = {0, 1, 2, 3, 4, 5, 623, 624, 625, 1248, 1300, 5000};
    for (int brng : kGenerators) {
        for (int used : {0, 1, 3, 100, 624}) {
            for (long long skip : skips) {
                Stream skipped(brng, {42u}), generated(brng, {42u});
                bits(skipped.get(), used);
                ASSERT_EQ(vslSkipAheadStream(skipped.get(), skip), VSL_STATUS_OK);
                bits(generated.get(), used + static_cast<int>(skip));
                EXPECT_EQ(bits(skipped.get(), 700), bits(generated.get(), 700))
                    << "generator " << brng << ", " << used << " used, skip " << skip;
            }
        }
    }
}

// Stream j of k yields elements j, j + k, j + 2k, ... of the stream it was made from, from
// wherever that stream stood; leapfrogging twice composes; skip-ahead then moves along the
// sub-stream. Both congruential generators leapfrog.
TEST(Leapfrog, InterleavesTheCongruentialSequences) {
    for (int brng : {VSL_BRNG_MCG31, VSL_BRNG_MCG59}) {
        Stream base(brng, {777u});
        bits(base.get(), 3);
        // Three values are discarded first, so sequence[0] is where each part stream stands when
        // it is leapfrogged.
        const std::vector<unsigned> sequence = bits(base.get(), 200);
        for (int nstreams : {1, 3, 7}) {
            for (int k = 0; k < nstreams; ++k) {
                Stream part(brng, {777u});
                bits(part.get(), 3);
                ASSERT_EQ(vslLeapfrogStream(part.get(), k, nstreams), VSL_STATUS_OK);
                const std::vector<unsigned> r = bits(part.get(), 20);
                // Index k + i * nstreams peaks at 6 + 19 * 7 = 139, inside the 200 values read.
                for (int i = 0; i < 20; ++i)
                    ASSERT_EQ(r[i], sequence[k + i * nstreams])
                        << "generator " << brng << ", stream " << k << " of " << nstreams << ", value " << i;
            }
        }
        Stream twice(brng, {777u});
        bits(twice.get(), 3);
        ASSERT_EQ(vslLeapfrogStream(twice.get(), 1, 2), VSL_STATUS_OK);  // elements 1, 3, 5, ...
        ASSERT_EQ(vslLeapfrogStream(twice.get(), 2, 3), VSL_STATUS_OK);  // of those: 2, 5, 8, ...
        const std::vector<unsigned> r = bits(twice.get(), 10);
        // The first split keeps elements 1 + 2m, and the second keeps m = 2 + 3i, so i = 0 gives
        // element 5 and i = 1 gives element 11.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r[i], sequence[1 + 2 * (2 + 3 * i)]) << "generator " << brng;

        Stream skipped(brng, {5u}), generated(brng, {5u});
        for (Stream *s : {&skipped, &generated}) ASSERT_EQ(vslLeapfrogStream(s->get(), 2, 5), VSL_STATUS_OK);
        // On a leapfrogged stream, skipping 9 must equal drawing 9 values from the sub-stream, not
        // 9 values from the full stream.
        ASSERT_EQ(vslSkipAheadStream(skipped.get(), 9), VSL_STATUS_OK);
        bits(generated.get(), 9);
        EXPECT_EQ(bits(skipped.get(), 50), bits(generated.get(), 50)) << "generator " << brng;
    }
}

TEST(Leapfrog, Mt19937RefusesAndKeepsItsState) {
    Stream stream(VSL_BRNG_MT19937, {5489u});
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    // After the refusal, the next word is still the seed's first word, so the stream did not move.
    EXPECT_EQ(bits(stream.get(), 1)[0], 3499211612u);
}

TEST(Copies, ContinueIdentically) {
    for (int brng : kGenerators) {
        Stream original(brng, {2024u}), copy, target(brng, {1u});
        bits(original.get(), 1000);
        ASSERT_EQ(vslCopyStream(copy.out(), original.get()), VSL_STATUS_OK);
        // Both copies are taken after 1000 outputs. target was seeded differently, so matching the
        // original shows that the current state is copied, not the seed.
        ASSERT_EQ(vslCopyStreamState(target.get(), original.get()), VSL_STATUS_OK);
        EXPECT_EQ(vslGetStreamStateBrng(copy.get()), brng);
        const std::vector<unsigned> expected = bits(original.get(), 700);
        EXPECT_EQ(bits(copy.get(), 700), expected) << "generator " << brng;
        EXPECT_EQ(bits(target.get(), 700), expected) << "generator " << brng;
    }
}

TEST(Copies, StateNeedsTheSameGenerator) {
    Stream mcg(VSL_BRNG_MCG31, {3u}), mt(VSL_BRNG_MT19937, {3u});
    EXPECT_EQ(vslCopyStreamState(mcg.get(), mt.get()), VSL_RNG_ERROR_BRNGS_INCOMPATIBLE);
    // After the refused copy, mcg still yields the first output of seed 3, so its state is
    // untouched.
    EXPECT_EQ(bits(mcg.get(), 1)[0], 3u * 1132489760ull % kMcg31Modulus);
}

TEST(Registry, KnowsTheComputedGenerators) {
    // The registry count must equal the total length of the three generator lists.
    EXPECT_EQ(vslGetNumRegBrngs(), static_cast<int>(sizeof kGenerators / sizeof kGenerators[0] +
                                                     sizeof kQuasiRandomGenerators / sizeof kQuasiRandomGenerators[0] +
                                                     sizeof kOtherGenerators / sizeof kOtherGenerators[0]));
    for (int brng : kGenerators) {
        Stream stream(brng, {1u});
        EXPECT_EQ(vslGetStreamStateBrng(stream.get()), brng);
    }
}

// Ids of the published interface that this back-end does not compute, abstract streams' ids and
// a Wichmann-Hill member past the set's 273 make no stream.
TEST(Registry, RefusesGeneratorsItDoesNotCompute) {
    const int ids[] = {VSL_BRNG_IABSTRACT, VSL_BRNG_DABSTRACT, VSL_BRNG_SABSTRACT, VSL_BRNG_WH + 273,
                       VSL_BRNG_MT2203 + 6024};
    const unsigned seed = 1u;
    for (int id : ids) {
        VSLStreamStatePtr made = nullptr;
        EXPECT_EQ(vslNewStreamEx(&made, id, 1, &seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX) << "generator " << id;
        // A refused id leaves the output pointer null.
        EXPECT_EQ(made, nullptr);
    }
}

}  // namespace
