// The SIMD-oriented fast Mersenne twister SFMT19937 (Saito and Matsumoto, 2006), computed with
// plain 32-bit words: 156 words of 128 bits w(0..155), regenerated a block at a time by
//   w(i) = a ^ (a << 8 bits) ^ ((b >> 11) & MSK) ^ (c >> 8 bits) ^ (d << 18)
// where a = w(i), b = w(i + 122) (taken from the new block once i + 122 passes its end),
// c = w(i - 2), d = w(i - 1) (the newest words), the shifts of a and c over the whole 128 bits and
// those of b and d within each 32-bit word. Raw outputs: the 624 32-bit words of each block in
// order, uniform word / 2^32. Seeding as in the authors' reference program: init_gen_rand for
// one seed word (5489 with none), init_by_array for several, each followed by the period
// certification. No leapfrog; skip-ahead regenerates whole blocks and discards them (cost
// linear in the skip).
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr int kN = kSfmtWords / 4;  // 128-bit words
constexpr int kPos1 = 122, kSl1 = 18, kSr1 = 11;
constexpr uint32_t kMask[4] = {0xdfffffefu, 0xddfecb7fu, 0xbffaffffu, 0xbffffff6u};
constexpr uint32_t kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};

// The 128-bit word w (four 32-bit words, least significant first) shifted by one byte.
void shift_left_byte(const uint32_t *w, uint32_t *out) {
    out[3] = w[3] << 8 | w[2] >> 24;
    out[2] = w[2] << 8 | w[1] >> 24;
    out[1] = w[1] << 8 | w[0] >> 24;
    out[0] = w[0] << 8;
}

void shift_right_byte(const uint32_t *w, uint32_t *out) {
    out[0] = w[0] >> 8 | w[1] << 24;
    out[1] = w[1] >> 8 | w[2] << 24;
    out[2] = w[2] >> 8 | w[3] << 24;
    out[3] = w[3] >> 8;
}

void regenerate(Sfmt19937State &s) {
    uint32_t *w = s.word;
    const uint32_t *c = w + 4 * (kN - 2), *d = w + 4 * (kN - 1);
    for (int i = 0; i < kN; ++i) {
        uint32_t *a = w + 4 * i;
        const uint32_t *b = w + 4 * ((i + kPos1) % kN);
        uint32_t x[4], y[4];
        shift_left_byte(a, x);
        shift_right_byte(c, y);
        for (int j = 0; j < 4; ++j) a[j] = a[j] ^ x[j] ^ ((b[j] >> kSr1) & kMask[j]) ^ y[j] ^ (d[j] << kSl1);
        c = d;
        d = a;
    }
    s.next = 0;
}

// Makes the period 2^19937 - 1 certain: the parity of (first four words & PARITY) must be odd;
// otherwise the lowest bit set in PARITY is flipped.
void certify_period(Sfmt19937State &s) {
    uint32_t inner = 0;
    for (int i = 0; i < 4; ++i) inner ^= s.word[i] & kParity[i];
    for (int shift = 16; shift > 0; shift >>= 1) inner ^= inner >> shift;
    if (inner & 1) return;
    for (int i = 0; i < 4; ++i)
        for (uint32_t bit = 1; bit != 0; bit <<= 1)
            if (kParity[i] & bit) {
                s.word[i] ^= bit;
                return;
            }
}

void init_gen_rand(Sfmt19937State &s, uint32_t seed) {
    s.word[0] = seed;
    for (uint32_t i = 1; i < kSfmtWords; ++i) s.word[i] = 1812433253u * (s.word[i - 1] ^ (s.word[i - 1] >> 30)) + i;
}

uint32_t mix1(uint32_t x) { return (x ^ (x >> 27)) * 1664525u; }
uint32_t mix2(uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; }

void init_by_array(Sfmt19937State &s, const unsigned int *key, int length) {
    constexpr uint32_t size = kSfmtWords, lag = 11, mid = (size - lag) / 2;
    uint32_t *w = s.word;
    for (uint32_t &word : s.word) word = 0x8b8b8b8bu;
    const uint32_t keys = static_cast<uint32_t>(length);
    uint32_t count = keys + 1 > size ? keys + 1 : size;
    uint32_t r = mix1(w[0] ^ w[mid] ^ w[size - 1]);
    w[mid] += r;
    r += keys;
    w[mid + lag] += r;
    w[0] = r;
    --count;
    uint32_t i = 1;
    for (uint32_t j = 0; j < count; ++j) {
        r = mix1(w[i] ^ w[(i + mid) % size] ^ w[(i + size - 1) % size]);
        w[(i + mid) % size] += r;
        r += (j < keys ? key[j] : 0u) + i;
        w[(i + mid + lag) % size] += r;
        w[i] = r;
        i = (i + 1) % size;
    }
    for (uint32_t j = 0; j < size; ++j) {
        r = mix2(w[i] + w[(i + mid) % size] + w[(i + size - 1) % size]);
        w[(i + mid) % size] ^= r;
        r -= i;
        w[(i + mid + lag) % size] ^= r;
        w[i] = r;
        i = (i + 1) % size;
    }
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    Sfmt19937State &s = state.sfmt19937;
    if (n > 1)
        init_by_array(s, params, n);
    else
        init_gen_rand(s, n == 1 ? params[0] : 5489u);
    certify_period(s);
    s.next = kSfmtWords;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Sfmt19937State &s = state.sfmt19937;
    for (int i = 0; i < count; ++i) {
        if (s.next >= kSfmtWords) regenerate(s);
        raw[i] = s.word[s.next++];
    }
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Sfmt19937State &s = state.sfmt19937;
    const uint64_t left = kSfmtWords - s.next;
    if (nskip <= left) {
        s.next += static_cast<uint32_t>(nskip);
        return;
    }
    nskip -= left;
    for (; nskip > kSfmtWords; nskip -= kSfmtWords) regenerate(s);
    regenerate(s);
    s.next = static_cast<uint32_t>(nskip);
}

// Reachable states: an index within the block and not all state words zero.
bool valid(const GeneratorState &state) {
    const Sfmt19937State &s = state.sfmt19937;
    if (s.next > kSfmtWords) return false;
    uint32_t bits = 0;
    for (uint32_t word : s.word) bits |= word;
    return bits != 0;
}

}  // namespace

const Generator kSfmt19937 = {
    VSL_BRNG_SFMT19937, uint64_t{1} << 32, sizeof(Sfmt19937State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
