// MCG59 through libzrv.so: the seeding and the recurrence recomputed here, exact skip-ahead over
// long distances, the 59-bit outputs through the distributions (exact integers, no infinite
// value from an output next to 2^59), and the low 32 bits through viRngUniformBits.
#include <climits>
#include <cmath>
#include <cstdint>

#include "stream_support.h"

using namespace vsl_test;

namespace {

constexpr uint64_t kMask = kMcg59Modulus - 1;

// a^e mod 2^59, by the bits of e from the top.
uint64_t power_of_multiplier(uint64_t e) {
    uint64_t result = 1;
    for (int bit = 63; bit >= 0; --bit) {
        result = result * result & kMask;
        if (e >> bit & 1) result = result * kMcg59Multiplier & kMask;
    }
    return result;
}

// The inverse of the multiplier mod 2^59 by Newton's iteration (each step doubles the correct
// low bits).
uint64_t inverse_of_multiplier() {
    uint64_t y = kMcg59Multiplier;  // a * a = 1 mod 8
    for (int i = 0; i < 6; ++i) y = y * (2 - kMcg59Multiplier * y) & kMask;
    return y;
}

std::vector<unsigned> low_words(const std::vector<uint64_t> &x) {
    std::vector<unsigned> r;
    for (uint64_t v : x) r.push_back(static_cast<unsigned>(v));
    return r;
}

// A stream whose next output is x.
void make_next_output(Stream &stream, uint64_t x) {
    const uint64_t x0 = x * inverse_of_multiplier() & kMask;
    const unsigned words[2] = {static_cast<unsigned>(x0), static_cast<unsigned>(x0 >> 32)};
    ASSERT_EQ(vslNewStreamEx(stream.out(), VSL_BRNG_MCG59, 2, words), VSL_STATUS_OK);
}

TEST(Mcg59, FollowsTheSeedingAndTheRecurrence) {
    EXPECT_EQ(mcg59_sequence(1, 2),
              (std::vector<uint64_t>{302875106592253u, 458357793578900489u}));  // 13^13, 13^26 mod 2^59
    struct Case {
        std::initializer_list<unsigned> seeds;
        uint64_t x0;
    };
    const Case cases[] = {
        {{}, 1},
        {{0u}, 1},
        {{12345u}, 12345},
        {{4294967295u}, 4294967295u},
        {{0x89abcdefu, 0x01234567u}, 0x0123456789abcdefu},
        {{0x89abcdefu, 0xf1234567u, 99u}, 0x0123456789abcdefu},  // bits from 59 on and further words dropped
        {{0u, 0x08000000u}, 1},                                  // 2^59 reduces to 0
        {{2u, 0u}, 2},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MCG59, c.seeds);
        const std::vector<uint64_t> expected = mcg59_sequence(c.x0, 1000);
        EXPECT_EQ(bits(stream.get(), 1000), low_words(expected)) << "x0 " << c.x0;
    }
}

// The uniform value is x / 2^59 rounded once to double (x below 2^59 converts to the extended
// type exactly, and the quotient by a power of two is exact there).
TEST(Mcg59, DoubleUniformIsTheOutputOver2To59) {
    for (int method : {VSL_RNG_METHOD_UNIFORM_STD, VSL_RNG_METHOD_UNIFORM_STD_ACCURATE}) {
        Stream stream(VSL_BRNG_MCG59, {0x9e3779b9u, 0x7f4a7c15u});
        std::vector<double> r(600);
        ASSERT_EQ(vdRngUniform(method, stream.get(), 600, r.data(), 0.0, 1.0), VSL_STATUS_OK);
        const std::vector<uint64_t> x = mcg59_sequence((uint64_t{0x7f4a7c15u} << 32 | 0x9e3779b9u) & kMask, 600);
        for (int i = 0; i < 600; ++i) {
            volatile double rounded = static_cast<double>(x[i]);
            const double expected = rounded / 576460752303423488.0;
            ASSERT_EQ(r[i], expected < 1 ? expected : std::nextafter(1.0, 0.0)) << "method " << method << ", " << i;
        }
    }
}

// a + floor((b - a) x / 2^59), recomputed with x split at bit 27: (b - a) x_high 2^27 + (b - a)
// x_low, the second part's bits below 2^27 dropped (they cannot reach the quotient).
TEST(Mcg59, IntegerUniformIsExact) {
    struct Interval {
        int a, b;
    };
    const Interval intervals[] = {{INT_MIN, INT_MAX}, {-3, 7}, {0, 1000000007}, {INT_MAX - 1, INT_MAX}};
    for (const Interval &in : intervals) {
        Stream stream(VSL_BRNG_MCG59, {31337u});
        std::vector<int> r(1000);
        ASSERT_EQ(viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream.get(), 1000, r.data(), in.a, in.b), VSL_STATUS_OK);
        const std::vector<uint64_t> x = mcg59_sequence(31337u, 1000);
        const uint64_t range = static_cast<uint64_t>(int64_t{in.b} - in.a);
        for (int i = 0; i < 1000; ++i) {
            const uint64_t high = range * (x[i] >> 27), low = range * (x[i] & ((1u << 27) - 1));
            const int64_t expected = in.a + static_cast<int64_t>((high + (low >> 27)) >> 32);
            ASSERT_EQ(r[i], expected) << "[" << in.a << ", " << in.b << "), " << i;
        }
    }
}

// The largest output, 2^59 - 1, is where 1 - u and the midpoint (x + 1/2) / 2^59 come closest to
// 0 and 1: every method still gives finite values, the integer uniform its top value but one.
TEST(Mcg59, TheLargestOutputGivesFiniteValues) {
    const uint64_t top = kMcg59Modulus - 1;
    struct Case {
        const char *name;
        int (*draw)(VSLStreamStatePtr, double *);
        double at_least;
    };
    const Case cases[] = {
        {"inverse normal",
         [](VSLStreamStatePtr s, double *r) { return vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, s, 1, r, 0, 1); },
         8.0},
        {"exponential",
         [](VSLStreamStatePtr s, double *r) {
             return vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF, s, 1, r, 0, 1);
         },
         40.0},
        {"accurate exponential",
         [](VSLStreamStatePtr s, double *r) {
             return vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE, s, 1, r, 0, 1);
         },
         40.0},
        {"Box-Muller radius",
         [](VSLStreamStatePtr s, double *r) {
             double pair[2];
             const int status = vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, s, 2, pair, 0, 1);
             *r = std::hypot(pair[0], pair[1]);
             return status;
         },
         8.0},
        {"uniform",
         [](VSLStreamStatePtr s, double *r) {
             const int status = vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, s, 1, r, 0, 1);
             *r = *r < 1 ? 1.0 : -1.0;  // below 1
             return status;
         },
         1.0},
    };
    for (const Case &c : cases) {
        Stream stream;
        make_next_output(stream, top);
        double r = 0;
        ASSERT_EQ(c.draw(stream.get(), &r), VSL_STATUS_OK) << c.name;
        EXPECT_TRUE(std::isfinite(r) && r >= c.at_least) << c.name << ": " << r;
    }
    Stream stream;
    make_next_output(stream, top);
    EXPECT_EQ(bits(stream.get(), 1)[0], 0xffffffffu);
    Stream integers;
    make_next_output(integers, top);
    int r = 0;
    ASSERT_EQ(viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, integers.get(), 1, &r, INT_MIN, INT_MAX), VSL_STATUS_OK);
    EXPECT_EQ(r, INT_MAX - 1);
}

// Skip-ahead is exact at any distance: against the power of the multiplier, composed, and once
// round the multiplier's period 2^57 back to the same outputs.
TEST(Mcg59, SkipsAheadExactly) {
    const long long skips[] = {1000000, 1000000000000000LL, (1LL << 57) - 1, 1LL << 57, LLONG_MAX};
    for (long long skip : skips) {
        Stream stream(VSL_BRNG_MCG59, {4242u});
        ASSERT_EQ(vslSkipAheadStream(stream.get(), skip), VSL_STATUS_OK);
        const uint64_t x = uint64_t{4242u} * power_of_multiplier(static_cast<uint64_t>(skip)) & kMask;
        EXPECT_EQ(bits(stream.get(), 20), low_words(mcg59_sequence(x, 20))) << "skip " << skip;
    }
    Stream once(VSL_BRNG_MCG59, {4242u}), twice(VSL_BRNG_MCG59, {4242u}), round(VSL_BRNG_MCG59, {4242u});
    ASSERT_EQ(vslSkipAheadStream(once.get(), 3000000000000LL), VSL_STATUS_OK);
    ASSERT_EQ(vslSkipAheadStream(twice.get(), 1000000000000LL), VSL_STATUS_OK);
    ASSERT_EQ(vslSkipAheadStream(twice.get(), 2000000000000LL), VSL_STATUS_OK);
    EXPECT_EQ(bits(once.get(), 50), bits(twice.get(), 50));
    ASSERT_EQ(vslSkipAheadStream(round.get(), 1LL << 57), VSL_STATUS_OK);
    EXPECT_EQ(bits(round.get(), 50), low_words(mcg59_sequence(4242u, 50)));
}

// Sub-stream k of nstreams is element k + i * nstreams of the sequence, also for strides
// whose step back reaches far round the multiplier's period.
TEST(Mcg59, LeapfrogFollowsTheSequence) {
    const std::vector<uint64_t> x = mcg59_sequence(2024u, 20000);
    for (int nstreams : {2, 5, 1000}) {
        for (int k : {0, 1, nstreams - 1}) {
            Stream part(VSL_BRNG_MCG59, {2024u});
            ASSERT_EQ(vslLeapfrogStream(part.get(), k, nstreams), VSL_STATUS_OK);
            const std::vector<unsigned> r = bits(part.get(), 19);
            for (int i = 0; i < 19; ++i)
                ASSERT_EQ(r[i], static_cast<unsigned>(x[k + i * nstreams])) << k << " of " << nstreams << ", " << i;
        }
    }
}

}  // namespace
