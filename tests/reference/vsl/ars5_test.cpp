// ARS-5 through libzrv.so against the generator written out from the paper in the test: an AES
// round built from the field arithmetic (the S-box as inversion in GF(2^8) and the affine map,
// MixColumns as the matrix product), checked against the intermediate states of FIPS-197 (round
// 1 of Appendix B, the last round of the AES-128 example of Appendix C.1), then five rounds under the Weyl key
// schedule. Both the AES-instruction path and the portable one (forced by ZRV_VSL_NO_AESNI) must give these words.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "stream_support.h"

using namespace vsl_test;

namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::vector<unsigned>;

uint8_t gf_multiply(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1) product ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
    }
    return product;
}

uint8_t sbox(uint8_t x) {
    uint8_t inverse = 1;  // x^254 = x^-1 (0 for 0)
    for (int i = 0; i < 254; ++i) inverse = gf_multiply(inverse, x);
    if (x == 0) inverse = 0;
    uint8_t out = 0x63;
    for (int shift = 0; shift < 5; ++shift)
        out ^= static_cast<uint8_t>((inverse << shift) | (inverse >> ((8 - shift) % 8)));
    return out;
}

// A round on the state bytes s[row + 4 column].
Bytes aes_round(const Bytes &in, const Bytes &key, bool last) {
    Bytes s(16), out(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) s[r + 4 * c] = sbox(in[r + 4 * ((c + r) % 4)]);
    const uint8_t mix[4][4] = {{2, 3, 1, 1}, {1, 2, 3, 1}, {1, 1, 2, 3}, {3, 1, 1, 2}};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            uint8_t v = s[r + 4 * c];
            if (!last) {
                v = 0;
                for (int k = 0; k < 4; ++k) v ^= gf_multiply(mix[r][k], s[k + 4 * c]);
            }
            out[r + 4 * c] = v ^ key[r + 4 * c];
        }
    return out;
}

Bytes hex(const char *text) {
    Bytes b;
    for (const char *p = text; *p != '\0'; p += (p[2] == ' ' ? 3 : 2))
        b.push_back(static_cast<uint8_t>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16)));
    return b;
}

// A full round, then the last round (no MixColumns).
TEST(Ars5, AesRoundOfTheTestMatchesFips197) {
    EXPECT_EQ(aes_round(hex("19 3d e3 be a0 f4 e2 2b 9a c6 8d 2a e9 f8 48 08"),
                        hex("a0 fa fe 17 88 54 2c b1 23 a3 39 39 2a 6c 76 05"), false),
              hex("a4 9c 7f f2 68 9f 35 2b 6b 5b ea 43 02 6a 50 49"));
    EXPECT_EQ(aes_round(hex("bd 6e 7c 3d f2 b5 77 9e 0b 61 21 6e 8b 10 b6 89"),
                        hex("13 11 1d 7f e3 94 4a 17 f3 07 a7 8b 4d 2b 30 c5"), true),
              hex("69 c4 e0 d8 6a 7b 04 30 d8 cd b7 80 70 b4 c5 5a"));
}

// ARS-5 of one counter: v = c ^ k, then four AESENC and one AESENCLAST, the key growing by the
// Weyl constants in two 64-bit lanes before each.
Words ars5(const Words &counter, const Words &key) {
    uint64_t lanes[2] = {key[0] | uint64_t{key[1]} << 32, key[2] | uint64_t{key[3]} << 32};
    Bytes v(16), k(16);
    std::memcpy(v.data(), counter.data(), 16);
    std::memcpy(k.data(), lanes, 16);
    for (int i = 0; i < 16; ++i) v[i] ^= k[i];
    for (int round = 1; round <= 5; ++round) {
        lanes[0] += 0x9E3779B97F4A7C15ull;
        lanes[1] += 0xBB67AE8584CAA73Bull;
        std::memcpy(k.data(), lanes, 16);
        v = aes_round(v, k, round == 5);
    }
    Words out(4);
    std::memcpy(out.data(), v.data(), 16);
    return out;
}

Words next_counter(Words c) {
    for (unsigned &word : c)
        if (++word != 0) break;
    return c;
}

// Seed words: key, then counter; the words of consecutive counters in order, across a carry
// through all four counter words and the wrap at 2^128.
void check_sequence(const Words &key, Words counter, int blocks) {
    Words seeds = key;
    seeds.insert(seeds.end(), counter.begin(), counter.end());
    VSLStreamStatePtr stream = nullptr;
    ASSERT_EQ(vslNewStreamEx(&stream, VSL_BRNG_ARS5, 8, seeds.data()), VSL_STATUS_OK);
    const Words got = bits(stream, 4 * blocks);
    for (int b = 0; b < blocks; ++b, counter = next_counter(counter)) {
        const Words expected = ars5(counter, key);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[4 * b + i], expected[i]) << "block " << b << " word " << i;
    }
    vslDeleteStream(&stream);
}

class Ars5Paths : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) setenv("ZRV_VSL_NO_AESNI", "1", 1);
    }
    void TearDown() override { unsetenv("ZRV_VSL_NO_AESNI"); }
};

TEST_P(Ars5Paths, WordsAreTheEncryptedCounters) {
    check_sequence({0, 0, 0, 0}, {0, 0, 0, 0}, 3);
    check_sequence({0x01234567u, 0x89abcdefu, 0xdeadbeefu, 0xfeedfaceu},
                   {0xfffffffeu, 0xffffffffu, 0xffffffffu, 0xffffffffu}, 4);
    check_sequence({0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu, 7u, 0}, 3);
}

INSTANTIATE_TEST_SUITE_P(HardwareWhereAvailableAndPortable, Ars5Paths, ::testing::Values(false, true));

TEST(Ars5, OneSeedWordIsTheKeyAndTheCounterStartsAtZero) {
    Stream stream(VSL_BRNG_ARS5, {2024u});
    Words expected = ars5({0, 0, 0, 0}, {2024u, 0, 0, 0});
    const Words second = ars5({1, 0, 0, 0}, {2024u, 0, 0, 0});
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(bits(stream.get(), 8), expected);
}

// A skip of 2^40 + 3 elements lands in the block of counter 2^38, after its third word.
TEST(Ars5, SkipAheadIsCounterArithmeticAndThereIsNoLeapfrog) {
    Stream stream(VSL_BRNG_ARS5, {5u, 6u, 7u, 8u});
    ASSERT_EQ(vslSkipAheadStream(stream.get(), (1ll << 40) + 3), VSL_STATUS_OK);
    const Words key = {5u, 6u, 7u, 8u};
    const Words block = ars5({0, 1u << 6, 0, 0}, key), following = ars5({1, 1u << 6, 0, 0}, key);
    EXPECT_EQ(bits(stream.get(), 2), (Words{block[3], following[0]}));
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
}

}  // namespace
