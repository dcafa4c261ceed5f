// MRG32k3a through libzrv.so: L'Ecuyer's published outputs for the seed 12345 in all six words,
// the recurrence recomputed here in signed 64-bit arithmetic, seeding, and skip-ahead by matrix
// powers against generating and against itself.
#include <cstdint>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// The recurrence as L'Ecuyer states it, with signed products and a nonnegative remainder.
class Recurrence {
public:
    Recurrence(const int64_t (&x)[3], const int64_t (&y)[3]) {
        for (int i = 0; i < 3; ++i) x_[i] = x[i], y_[i] = y[i];
    }
    unsigned next() {
        int64_t x = (1403580 * x_[1] - 810728 * x_[0]) % int64_t{kMrg32k3aM1};
        if (x < 0) x += kMrg32k3aM1;
        int64_t y = (527612 * y_[2] - 1370589 * y_[0]) % int64_t{kMrg32k3aM2};
        if (y < 0) y += kMrg32k3aM2;
        x_[0] = x_[1], x_[1] = x_[2], x_[2] = x;
        y_[0] = y_[1], y_[1] = y_[2], y_[2] = y;
        return static_cast<unsigned>(x > y ? x - y : x - y + kMrg32k3aM1);
    }

private:
    int64_t x_[3], y_[3];
};

const std::initializer_list<unsigned> kStandardSeed = {12345u, 12345u, 12345u, 12345u, 12345u, 12345u};

// The first uniform values of the reference program from the standard seed, as published.
TEST(Mrg32k3a, MatchesThePublishedOutputsOfTheStandardSeed) {
    Stream stream(VSL_BRNG_MRG32K3A, kStandardSeed);
    const double published[] = {0.127011122046577, 0.318527565396794, 0.309186015583270, 0.825846862927114,
                                0.221629915782023};
    std::vector<double> u(5);
    ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream.get(), 5, u.data(), 0.0, 1.0), VSL_STATUS_OK);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(u[i], published[i], 1e-14) << "output " << i;
}

TEST(Mrg32k3a, FollowsTheRecurrence) {
    Stream stream(VSL_BRNG_MRG32K3A, kStandardSeed);
    Recurrence recurrence({12345, 12345, 12345}, {12345, 12345, 12345});
    const std::vector<unsigned> r = bits(stream.get(), 20000);
    for (size_t i = 0; i < r.size(); ++i) ASSERT_EQ(r[i], recurrence.next()) << "output " << i;
}

// Words are reduced modulo m1 (first three) and m2 (last three); missing words are 1; a
// component with three zero words starts from (1, 0, 0); words past the sixth are not used.
TEST(Mrg32k3a, SeedsFillTheStateInOrder) {
    struct Case {
        const char *what;
        std::initializer_list<unsigned> seeds;
        Recurrence expected;
    };
    const unsigned m1 = kMrg32k3aM1, m2 = kMrg32k3aM2;
    const Case cases[] = {
        {"no words", {}, Recurrence({1, 1, 1}, {1, 1, 1})},
        {"one word", {7u}, Recurrence({7, 1, 1}, {1, 1, 1})},
        {"four words", {7u, 8u, 9u, 10u}, Recurrence({7, 8, 9}, {10, 1, 1})},
        {"reduced",
         {m1, m1 + 3u, 4294967295u, m2, m2 + 1u, 4294967295u},
         Recurrence({0, 3, 4294967295 - m1}, {0, 1, 4294967295 - m2})},
        {"zero x words", {0u, m1, 0u, 5u, 6u, 7u}, Recurrence({1, 0, 0}, {5, 6, 7})},
        {"zero y words", {5u, 6u, 7u, m2, 0u, 0u}, Recurrence({5, 6, 7}, {1, 0, 0})},
        {"seven words", {1u, 2u, 3u, 4u, 5u, 6u, 99u}, Recurrence({1, 2, 3}, {4, 5, 6})},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MRG32K3A, c.seeds);
        Recurrence expected = c.expected;
        const std::vector<unsigned> r = bits(stream.get(), 10);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r[i], expected.next()) << c.what << ", output " << i;
    }
}

// The millionth output, computed offline from the recurrence with exact integers.
TEST(Mrg32k3a, SkipAheadReachesTheMillionthOutput) {
    Stream stream(VSL_BRNG_MRG32K3A, kStandardSeed);
    ASSERT_EQ(vslSkipAheadStream(stream.get(), 999999), VSL_STATUS_OK);
    EXPECT_EQ(bits(stream.get(), 1)[0], 1613998622u);
}

// Skips too long to generate: skipping a then b equals skipping a + b, which checks the matrix
// powers against each other over every bit of the count.
TEST(Mrg32k3a, LongSkipsCompose) {
    struct Case {
        long long first, second;
    };
    const Case cases[] = {
        {1LL << 40, 1LL << 40},    {(1LL << 61) - 1, (1LL << 61) + 1},           {123456789012345LL, 987654321098765LL},
        {0x7fffffffffffffffLL, 0}, {0x3fffffffffffffffLL, 0x4000000000000000LL},
    };
    for (const Case &c : cases) {
        Stream twice(VSL_BRNG_MRG32K3A, {3u, 1u, 4u, 1u, 5u, 9u}), once(VSL_BRNG_MRG32K3A, {3u, 1u, 4u, 1u, 5u, 9u});
        ASSERT_EQ(vslSkipAheadStream(twice.get(), c.first), VSL_STATUS_OK);
        ASSERT_EQ(vslSkipAheadStream(twice.get(), c.second), VSL_STATUS_OK);
        ASSERT_EQ(vslSkipAheadStream(once.get(), c.first + c.second), VSL_STATUS_OK);
        EXPECT_EQ(bits(twice.get(), 10), bits(once.get(), 10)) << c.first << " + " << c.second;
    }
}

TEST(Mrg32k3a, RefusesLeapfrogAndKeepsItsState) {
    Stream stream(VSL_BRNG_MRG32K3A, kStandardSeed);
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(bits(stream.get(), 1)[0], 545508589u);
}

}  // namespace
