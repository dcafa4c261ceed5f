// The MT2203 set through libzrv.so: the recurrence, tempering and seeding recomputed here in
// long form from the parameters, the characteristic polynomial against the outputs, polynomial
// skip-ahead against stepping, and the members' jumps recomputed here.
#include <cstdint>
#include <vector>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// The parameters (tools/mt2203_search): w = 32, n = 69, m = 34, r = 5, a, b, c.
constexpr int kN = 69, kM = 34;
constexpr uint32_t kA = 0x956e96a7u, kB = 0x4f28e400u, kC = 0xf2600000u;

// The characteristic polynomial f of the recurrence that the search printed (bit i of word i / 32:
// the coefficient of x^i, degree 2203).
const uint32_t kCharacteristic[] = {
    0x00000001u, 0x00000000u, 0x00000000u, 0x00000040u, 0x00000200u, 0x00001400u, 0x0000a000u, 0x00004000u, 0x00020000u,
    0x00540000u, 0x02b00000u, 0x04000000u, 0x25000000u, 0x04000000u, 0x30000001u, 0x00000008u, 0x00000000u, 0x00000015u,
    0x00000440u, 0x00003300u, 0x00000040u, 0x00054200u, 0x00041400u, 0x0030b000u, 0x00000000u, 0x14050000u, 0x40400000u,
    0x03100000u, 0x00000003u, 0x44000000u, 0x01000040u, 0x0a000000u, 0x04000000u, 0xa8000000u, 0x00010100u, 0x00000011u,
    0x000010a8u, 0x00400040u, 0x02040a00u, 0x14011000u, 0xb00a8000u, 0x00040000u, 0x00a00000u, 0x11000005u, 0xa8000040u,
    0x40000310u, 0x00000000u, 0x0000440au, 0x00000110u, 0x00000a80u, 0x00000400u, 0x0100a000u, 0x00110000u, 0x10a80000u,
    0x00400000u, 0x0a000000u, 0x10000004u, 0x80000001u, 0x0000000au, 0x00000004u, 0x000000a0u, 0x00001100u, 0x0000a800u,
    0x00004000u, 0x000a0000u, 0x00100000u, 0x00800000u, 0x00000000u, 0x08000000u};

// x(0) .. x(68) by MT19937's init_genrand with 69 words, or its init_by_array.
std::vector<uint32_t> seeded(const std::vector<unsigned> &key) {
    std::vector<uint32_t> x(kN);
    x[0] = key.size() <= 1 ? (key.empty() ? 5489u : key[0]) : 19650218u;
    for (uint32_t i = 1; i < kN; ++i) x[i] = 1812433253u * (x[i - 1] ^ (x[i - 1] >> 30)) + i;
    if (key.size() <= 1) return x;
    const int length = static_cast<int>(key.size());
    int i = 1, j = 0;
    for (int k = length > kN ? length : kN; k > 0; --k) {
        x[i] = (x[i] ^ ((x[i - 1] ^ (x[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
        if (++i >= kN) x[0] = x[kN - 1], i = 1;
        if (++j >= length) j = 0;
    }
    for (int k = kN - 1; k > 0; --k) {
        x[i] = (x[i] ^ ((x[i - 1] ^ (x[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        if (++i >= kN) x[0] = x[kN - 1], i = 1;
    }
    x[0] = 0x80000000u;
    return x;
}

// The first count outputs after the window x(0) .. x(68): x(k + 69) = x(k + 34) ^ (upper 27 bits of x(k) | lower 5 of
// x(k + 1)) A, on a growing array, each tempered.
std::vector<unsigned> outputs_after(std::vector<uint32_t> x, int count) {
    std::vector<unsigned> r;
    for (int k = 0; k < count; ++k) {
        const uint32_t y = (x[k] & 0xffffffe0u) | (x[k + 1] & 0x1fu);
        x.push_back(x[k + kM] ^ (y >> 1) ^ ((y & 1) ? kA : 0u));
        uint32_t t = x.back();
        t ^= t >> 12;
        t ^= (t << 7) & kB;
        t ^= (t << 15) & kC;
        r.push_back(t ^ (t >> 18));
    }
    return r;
}

std::vector<unsigned> expected_outputs(const std::vector<unsigned> &key, int count) {
    return outputs_after(seeded(key), count);
}

TEST(Mt2203, FollowsTheRecurrenceAndTheSeeding) {
    for (std::vector<unsigned> key : {std::vector<unsigned>{}, {0u}, {1u}, {4357u}, {0x123u, 0x234u, 0x345u, 0x456u}}) {
        VSLStreamStatePtr stream = nullptr;
        ASSERT_EQ(vslNewStreamEx(&stream, VSL_BRNG_MT2203, static_cast<int>(key.size()), key.data()), VSL_STATUS_OK);
        EXPECT_EQ(bits(stream, 1000), expected_outputs(key, 1000)) << "key of " << key.size() << " words";
        vslDeleteStream(&stream);
    }
}

// sum f_i y(t + i) = 0 for the outputs y: f is the recurrence's characteristic polynomial (the
// search proved it irreducible, so that the period is 2^2203 - 1).
TEST(Mt2203, OutputsSatisfyTheCharacteristicPolynomial) {
    Stream stream(VSL_BRNG_MT2203, {77u});
    const std::vector<unsigned> y = bits(stream.get(), 2204 + 50);
    for (int t = 0; t < 50; ++t) {
        uint32_t sum = 0;
        for (int i = 0; i <= 2203; ++i)
            if ((kCharacteristic[i / 32] >> (i % 32)) & 1) sum ^= y[t + i];
        EXPECT_EQ(sum, 0u) << "from output " << t;
    }
}

// Skip-ahead multiplies the state by x^n mod f for long skips: the same as stepping.
TEST(Mt2203, SkipAheadEqualsDiscarding) {
    for (long long skip : {0LL, 1LL, 68LL, 69LL, 8811LL, 8812LL, 10000LL, 23456LL}) {
        Stream skipped(VSL_BRNG_MT2203 + 17, {5u}), generated(VSL_BRNG_MT2203 + 17, {5u});
        bits(skipped.get(), 3);
        ASSERT_EQ(vslSkipAheadStream(skipped.get(), skip), VSL_STATUS_OK);
        bits(generated.get(), 3 + static_cast<int>(skip));
        EXPECT_EQ(bits(skipped.get(), 100), bits(generated.get(), 100)) << "skip " << skip;
    }
}

// Members are the same recurrence 2^1000 steps apart: each satisfies f, none repeats another's
// first outputs, and the ids outside the set make no stream.
TEST(Mt2203, Members) {
    std::vector<std::vector<unsigned>> firsts;
    for (int k : {0, 1, 2, 6023}) {
        Stream stream(VSL_BRNG_MT2203 + k, {77u});
        EXPECT_EQ(vslGetStreamStateBrng(stream.get()), VSL_BRNG_MT2203 + k);
        const std::vector<unsigned> y = bits(stream.get(), 2204 + 5);
        for (int t = 0; t < 5; ++t) {
            uint32_t sum = 0;
            for (int i = 0; i <= 2203; ++i)
                if ((kCharacteristic[i / 32] >> (i % 32)) & 1) sum ^= y[t + i];
            EXPECT_EQ(sum, 0u) << "member " << k;
        }
        for (const std::vector<unsigned> &other : firsts)
            EXPECT_NE(std::vector<unsigned>(y.begin(), y.begin() + 20), other);
        firsts.emplace_back(y.begin(), y.begin() + 20);
    }
    const unsigned seed = 1u;
    for (int id : {VSL_BRNG_MT2203 - 1, VSL_BRNG_MT2203 + 6024}) {
        VSLStreamStatePtr made = nullptr;
        EXPECT_NE(vslNewStreamEx(&made, id, 1, &seed), VSL_STATUS_OK);
        EXPECT_EQ(made, nullptr);
    }
}

// Polynomials over GF(2) on 64-bit words, bit i the coefficient of x^i.
using Poly = std::vector<uint64_t>;
constexpr int kDegree = 2203, kPolyWords = 2 * kDegree / 64 + 2;

bool coefficient(const Poly &p, int i) { return (p[i / 64] >> (i % 64)) & 1; }

// x^(2^1000) mod f by 1000 squarings, each spreading the bits and reducing from the top.
Poly jump_polynomial() {
    Poly f(kPolyWords, 0);
    for (int i = 0; i <= kDegree; ++i)
        if ((kCharacteristic[i / 32] >> (i % 32)) & 1) f[i / 64] |= uint64_t{1} << (i % 64);
    const int f_words = kDegree / 64 + 1;
    Poly h(kPolyWords, 0);
    h[0] = 2;  // x
    for (int k = 0; k < 1000; ++k) {
        Poly sq(kPolyWords, 0);
        for (int i = 0; i < kDegree; ++i)
            if (coefficient(h, i)) sq[2 * i / 64] |= uint64_t{1} << (2 * i % 64);
        for (int d = 2 * kDegree - 2; d >= kDegree; --d) {
            if (!coefficient(sq, d)) continue;
            const int words = (d - kDegree) / 64, shift = (d - kDegree) % 64;
            for (int i = 0; i < f_words; ++i) {
                sq[i + words] ^= f[i] << shift;
                if (shift != 0) sq[i + words + 1] ^= f[i] >> (64 - shift);
            }
        }
        h = sq;
    }
    return h;
}

// g(T) applied to the window x(0) .. x(68), T one step of the recurrence, by Horner's rule.
std::vector<uint32_t> jumped(const std::vector<uint32_t> &window, const Poly &g) {
    std::vector<uint32_t> acc(kN, 0u);
    for (int i = kDegree - 1; i >= 0; --i) {
        const uint32_t y = (acc[0] & 0xffffffe0u) | (acc[1] & 0x1fu);
        acc.push_back(acc[kM] ^ (y >> 1) ^ ((y & 1) ? kA : 0u));
        acc.erase(acc.begin());
        if (coefficient(g, i))
            for (int k = 0; k < kN; ++k) acc[k] ^= window[k];
    }
    return acc;
}

// Member k starts k * 2^1000 steps after member 0 from the same seed: members 1 and 2 against
// the jump computed here, from the characteristic polynomial.
TEST(Mt2203, MembersStartTwoToThe1000StepsApart) {
    const Poly g = jump_polynomial();
    std::vector<uint32_t> window = seeded({2024u});
    for (int k = 1; k <= 2; ++k) {
        window = jumped(window, g);
        Stream member(VSL_BRNG_MT2203 + k, {2024u});
        EXPECT_EQ(bits(member.get(), 500), outputs_after(window, 500)) << "member " << k;
    }
}

TEST(Mt2203, RefusesLeapfrogAndSavesImages) {
    Stream stream(VSL_BRNG_MT2203 + 5, {9u});
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    bits(stream.get(), 100);
    std::vector<char> image(static_cast<size_t>(vslGetStreamSize(stream.get())));
    ASSERT_EQ(vslSaveStreamM(stream.get(), image.data()), VSL_STATUS_OK);
    Stream loaded;
    ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
    EXPECT_EQ(vslGetStreamStateBrng(loaded.get()), VSL_BRNG_MT2203 + 5);
    EXPECT_EQ(bits(loaded.get(), 200), bits(stream.get(), 200));
}

}  // namespace
