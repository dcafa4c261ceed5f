// The counter-based generator ARS-5 (Salmon, Moraes, Dror and Shaw, 2011): a 128-bit counter
// is encrypted with five AES rounds under a key that grows by the Weyl constants before each
// round (added as two 64-bit lanes: 0x9E3779B97F4A7C15 to the low half, 0xBB67AE8584CAA73B to
// the high half):
//     v = counter ^ key; four times: key += weyl, v = AESENC(v, key); key += weyl,
//     v = AESENCLAST(v, key).
// The four 32-bit words of v (least significant first; the AES state bytes are the counter's
// bytes in memory order) are the raw outputs in order, then the counter grows by one, modulo
// 2^128. Uniform: word / 2^32. Skip-ahead is counter arithmetic, O(1); there is no leapfrog.
// The rounds run on the processor's AES instructions when CPUID reports them, on a portable
// table implementation otherwise; both give the same words. Setting the environment variable
// ZRV_VSL_NO_AESNI (to anything) forces the portable one, so that tests can compare the two.
#include <cpuid.h>
#include <wmmintrin.h>

#include <cstdlib>
#include <cstring>

#include "counter_based.h"
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr uint64_t kWeylLow = 0x9E3779B97F4A7C15ull, kWeylHigh = 0xBB67AE8584CAA73Bull;
constexpr int kRounds = 5;

// The AES S-box (FIPS-197, figure 7).
constexpr uint8_t kSbox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76, 0xca, 0x82, 0xc9,
    0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0, 0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f,
    0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15, 0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07,
    0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75, 0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3,
    0x29, 0xe3, 0x2f, 0x84, 0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58,
    0xcf, 0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8, 0x51, 0xa3,
    0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2, 0xcd, 0x0c, 0x13, 0xec, 0x5f,
    0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73, 0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88,
    0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb, 0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac,
    0x62, 0x91, 0x95, 0xe4, 0x79, 0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a,
    0xae, 0x08, 0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a, 0x70,
    0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e, 0xe1, 0xf8, 0x98, 0x11,
    0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf, 0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42,
    0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16};

uint8_t times2(uint8_t b) { return static_cast<uint8_t>((b << 1) ^ ((b & 0x80) ? 0x1b : 0)); }

// One AES round on the 16 state bytes (byte i is row i % 4 of column i / 4): SubBytes,
// ShiftRows, MixColumns unless it is the last round, then the round key.
void aes_round(uint8_t (&state)[16], const uint8_t (&round_key)[16], bool last) {
    uint8_t shifted[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) shifted[4 * column + row] = kSbox[state[4 * ((column + row) % 4) + row]];
    for (int column = 0; column < 4; ++column) {
        const uint8_t *c = shifted + 4 * column;
        uint8_t *out = state + 4 * column;
        if (last) {
            for (int row = 0; row < 4; ++row) out[row] = c[row];
        } else {
            const uint8_t all = c[0] ^ c[1] ^ c[2] ^ c[3];
            for (int row = 0; row < 4; ++row) out[row] = c[row] ^ all ^ times2(c[row] ^ c[(row + 1) % 4]);
        }
        for (int row = 0; row < 4; ++row) out[row] ^= round_key[4 * column + row];
    }
}

// The key grows as two 64-bit lanes (little-endian, this machine's order, as the counter).
void add_weyl(uint64_t (&lanes)[2]) {
    lanes[0] += kWeylLow;
    lanes[1] += kWeylHigh;
}

void block_portable(const uint32_t (&counter)[4], const uint32_t (&key)[4], uint32_t (&out)[4]) {
    uint64_t lanes[2];
    std::memcpy(lanes, key, sizeof lanes);
    uint8_t state[16], round_key[16];
    std::memcpy(state, counter, sizeof state);
    std::memcpy(round_key, lanes, sizeof round_key);
    for (int i = 0; i < 16; ++i) state[i] ^= round_key[i];
    for (int round = 1; round <= kRounds; ++round) {
        add_weyl(lanes);
        std::memcpy(round_key, lanes, sizeof round_key);
        aes_round(state, round_key, round == kRounds);
    }
    std::memcpy(out, state, sizeof state);
}

__attribute__((target("aes,sse2"))) void block_aesni(const uint32_t (&counter)[4], const uint32_t (&key)[4],
                                                     uint32_t (&out)[4]) {
    const __m128i weyl = _mm_set_epi32(static_cast<int>(kWeylHigh >> 32), static_cast<int>(kWeylHigh),
                                       static_cast<int>(kWeylLow >> 32), static_cast<int>(kWeylLow));
    __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i *>(key));
    __m128i v = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(counter)), k);
    for (int round = 1; round < kRounds; ++round) {
        k = _mm_add_epi64(k, weyl);
        v = _mm_aesenc_si128(v, k);
    }
    k = _mm_add_epi64(k, weyl);
    v = _mm_aesenclast_si128(v, k);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), v);
}

bool processor_has_aes() {
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_AES) != 0 && (d & bit_SSE2) != 0;
}

using BlockFunction = void (*)(const uint32_t (&)[4], const uint32_t (&)[4], uint32_t (&)[4]);

// The block function for this call (the environment is read once per call, not per block).
BlockFunction block_function() {
    static const bool has_aes = processor_has_aes();
    return has_aes && std::getenv("ZRV_VSL_NO_AESNI") == nullptr ? block_aesni : block_portable;
}

// key = params[0..3], counter = params[4..7] (least significant word first); a missing word is
// 0, so that one seed word gives the key (seed, 0, 0, 0) and the counter 0.
void seed(GeneratorState &state, int n, const unsigned int *params) {
    Ars5State &s = state.ars5;
    for (int i = 0; i < 4; ++i) s.key[i] = i < n ? params[i] : 0;
    for (int i = 0; i < 4; ++i) s.counter[i] = i + 4 < n ? params[i + 4] : 0;
    for (uint32_t &word : s.block) word = 0;
    s.next = 4;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Ars5State &s = state.ars5;
    const BlockFunction block = block_function();
    counter_based::fill(
        s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block(c, s.key, out); }, raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Ars5State &s = state.ars5;
    const BlockFunction block = block_function();
    counter_based::skip_ahead(
        s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block(c, s.key, out); }, nskip);
}

// Checked with the portable rounds, which give the same words as the AES instructions.
bool valid(const GeneratorState &state) {
    const Ars5State &s = state.ars5;
    return counter_based::valid(s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block_portable(c, s.key, out); });
}

}  // namespace

const Generator kArs5 = {VSL_BRNG_ARS5, uint64_t{1} << 32, sizeof(Ars5State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
