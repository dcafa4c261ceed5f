// The Wichmann-Hill set through libzrv.so: each member's four congruential components and their
// sum of fractions recomputed in the test (long double), the seeding, the members' multipliers,
// leapfrog and skip-ahead against the recurrence, and images that keep the member.
#include <cmath>
#include <cstdint>
#include <numeric>

#include "stream_support.h"

using namespace vsl_test;

namespace {

constexpr uint64_t kModulus[4] = {2147483579u, 2147483543u, 2147483423u, 2147483123u};
constexpr uint64_t kMultiplier[4] = {11600u, 47003u, 23000u, 33000u};  // Wichmann and Hill (2006)

uint64_t power_mod(uint64_t base, uint64_t exponent, uint64_t m) {
    uint64_t result = 1;
    for (base %= m; exponent != 0; exponent >>= 1, base = base * base % m)
        if (exponent & 1) result = result * base % m;
    return result;
}

// The recurrence of one member from its four starting values.
struct Reference {
    uint64_t x[4], a[4];
    Reference(int member, const uint64_t (&start)[4]) {
        uint64_t e = 1;  // the member-th odd number coprime to every m - 1
        for (int found = 0;; e += 2) {
            bool coprime = true;
            for (uint64_t m : kModulus) coprime = coprime && std::gcd(e, m - 1) == 1;
            if (coprime && found++ == member) break;
        }
        for (int i = 0; i < 4; ++i) x[i] = start[i], a[i] = power_mod(kMultiplier[i], e, kModulus[i]);
    }
    long double next() {
        long double sum = 0;
        for (int i = 0; i < 4; ++i) {
            x[i] = x[i] * a[i] % kModulus[i];
            sum += static_cast<long double>(x[i]) / kModulus[i];
        }
        return sum - std::floor(sum);
    }
};

std::vector<double> uniforms(VSLStreamStatePtr stream, int n) {
    std::vector<double> r(static_cast<size_t>(n));
    EXPECT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream, n, r.data(), 0.0, 1.0), VSL_STATUS_OK);
    return r;
}

// u to 2^-50 (the library's value is the sum in 64-bit fixed point cut to 53 bits) and the bits
// floor(2^32 u), for members at both ends of the set and seeds that exercise the reduction.
TEST(WichmannHill, MembersFollowTheirRecurrence) {
    struct Case {
        int member;
        std::vector<unsigned> seeds;
        uint64_t start[4];
    };
    const Case cases[] = {
        {0, {1u, 2u, 3u, 4u}, {1, 2, 3, 4}},
        {0, {}, {1, 1, 1, 1}},                          // no words: all 1
        {0, {0u, 2147483543u + 5u, 7u}, {1, 5, 7, 1}},  // 0 and missing words: 1; mod m
        {1, {123456789u, 987654321u, 55555u, 4294967295u}, {123456789, 987654321, 55555, 4294967295u % 2147483123u}},
        {272, {99u, 98u, 97u, 96u}, {99, 98, 97, 96}},
    };
    for (const Case &c : cases) {
        const int brng = VSL_BRNG_WH + c.member;
        VSLStreamStatePtr made = nullptr;
        ASSERT_EQ(vslNewStreamEx(&made, brng, static_cast<int>(c.seeds.size()), c.seeds.data()), VSL_STATUS_OK);
        EXPECT_EQ(vslGetStreamStateBrng(made), brng);
        VSLStreamStatePtr twin = nullptr;
        ASSERT_EQ(vslCopyStream(&twin, made), VSL_STATUS_OK);
        Reference reference(c.member, c.start), bits_reference(c.member, c.start);
        const std::vector<double> u = uniforms(made, 300);
        const std::vector<unsigned> b = bits(twin, 300);
        for (int i = 0; i < 300; ++i) {
            EXPECT_NEAR(u[i], static_cast<double>(reference.next()), std::ldexp(1.0, -50)) << c.member << " " << i;
            EXPECT_EQ(b[i], static_cast<unsigned>(std::floor(std::ldexp(bits_reference.next(), 32))))
                << c.member << " " << i;
        }
        vslDeleteStream(&made);
        vslDeleteStream(&twin);
    }
}

TEST(WichmannHill, MembersDiffer) {
    Stream a(VSL_BRNG_WH, {7u}), b(VSL_BRNG_WH + 1, {7u});
    EXPECT_NE(bits(a.get(), 10), bits(b.get(), 10));
}

// Stream k of n yields elements k, k + n, ...; skip-ahead moves along the recurrence, also by
// more than a component's period.
TEST(WichmannHill, LeapfrogAndSkipAheadFollowTheRecurrence) {
    const uint64_t start[4] = {11, 22, 33, 44};
    Reference whole(5, start);
    std::vector<long double> sequence;
    for (int i = 0; i < 100; ++i) sequence.push_back(whole.next());
    for (int nstreams : {1, 4}) {
        for (int k = 0; k < nstreams; ++k) {
            Stream part(VSL_BRNG_WH + 5, {11u, 22u, 33u, 44u});
            ASSERT_EQ(vslLeapfrogStream(part.get(), k, nstreams), VSL_STATUS_OK);
            const std::vector<double> u = uniforms(part.get(), 20);
            for (int i = 0; i < 20; ++i)
                EXPECT_NEAR(u[i], static_cast<double>(sequence[k + i * nstreams]), 1e-15) << k << " of " << nstreams;
        }
    }
    for (long long skip : {0ll, 1ll, 99ll, 1000000000000ll, 5000000000000000000ll}) {
        Stream skipped(VSL_BRNG_WH + 5, {11u, 22u, 33u, 44u});
        ASSERT_EQ(vslSkipAheadStream(skipped.get(), skip), VSL_STATUS_OK);
        Reference moved(5, start);
        for (int i = 0; i < 4; ++i)  // skip elements: the multipliers' skip-th power (Fermat: mod m - 1)
            moved.x[i] = moved.x[i] *
                         power_mod(moved.a[i], static_cast<uint64_t>(skip) % (kModulus[i] - 1), kModulus[i]) %
                         kModulus[i];
        const std::vector<double> u = uniforms(skipped.get(), 5);
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(u[i], static_cast<double>(moved.next()), 1e-15) << "skip " << skip;
    }
}

// An image keeps the member and the leapfrog stride.
TEST(WichmannHill, ImagesKeepTheMember) {
    Stream original(VSL_BRNG_WH + 200, {3u, 1u, 4u, 1u}), loaded;
    ASSERT_EQ(vslLeapfrogStream(original.get(), 1, 3), VSL_STATUS_OK);
    bits(original.get(), 7);
    std::vector<char> image(static_cast<size_t>(vslGetStreamSize(original.get())));
    ASSERT_EQ(vslSaveStreamM(original.get(), image.data()), VSL_STATUS_OK);
    ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
    EXPECT_EQ(vslGetStreamStateBrng(loaded.get()), VSL_BRNG_WH + 200);
    EXPECT_EQ(bits(loaded.get(), 50), bits(original.get(), 50));
}

// The distributions read the 53-bit uniform: the integer uniform is floor((b - a) u) exactly
// except where (b - a) u lies within the 2^-50 of u's truncation of an integer.
TEST(WichmannHill, IntegerUniformScalesTheSum) {
    Stream stream(VSL_BRNG_WH + 3, {5u, 6u, 7u, 8u});
    const uint64_t start[4] = {5, 6, 7, 8};
    Reference reference(3, start);
    std::vector<int> r(500);
    ASSERT_EQ(viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream.get(), 500, r.data(), -1000000, 1000000), VSL_STATUS_OK);
    for (int i = 0; i < 500; ++i) {
        const long double v = -1000000 + 2000000 * reference.next();
        EXPECT_LE(std::fabs(r[i] - std::floor(v)), (v - std::floor(v) < 1e-6L ? 1 : 0)) << i;
    }
}

}  // namespace
