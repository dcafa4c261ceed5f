// The Mersenne twister MT19937 (Matsumoto and Nishimura, 1998) with the seeding of their 2002
// reference program: one seed word as its init_genrand, several as its init_by_array, none as
// init_genrand(5489), the reference's default. Raw output: the tempered 32-bit word; uniform:
// word / 2^32. No leapfrog; skip-ahead generates and discards (cost linear in the skip: whole
// blocks of 624 words are only twisted, not tempered).
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908b0dfu;
constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu;
constexpr uint32_t kDefaultSeed = 5489u;

void seed_word(Mt19937State &s, uint32_t value) {
    s.word[0] = value;
    for (uint32_t i = 1; i < kMtWords; ++i) s.word[i] = 1812433253u * (s.word[i - 1] ^ (s.word[i - 1] >> 30)) + i;
    s.next = kMtWords;
}

void seed_array(Mt19937State &s, const unsigned int *key, int length) {
    seed_word(s, 19650218u);
    uint32_t *w = s.word;
    int i = 1, j = 0;
    for (int k = length > kMtWords ? length : kMtWords; k > 0; --k) {
        w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
        if (++i >= kMtWords) {
            w[0] = w[kMtWords - 1];
            i = 1;
        }
        if (++j >= length) j = 0;
    }
    for (int k = kMtWords - 1; k > 0; --k) {
        w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        if (++i >= kMtWords) {
            w[0] = w[kMtWords - 1];
            i = 1;
        }
    }
    w[0] = kUpper;  // a nonzero state whatever the key
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    if (n == 0)
        seed_word(state.mt19937, kDefaultSeed);
    else if (n == 1)
        seed_word(state.mt19937, params[0]);
    else
        seed_array(state.mt19937, params, n);
}

// The next 624 words, in place: word k + 397 (mod 624) is already the new one for the last 397
// words, as in the reference's three loops.
inline uint32_t mix(uint32_t upper, uint32_t lower, uint32_t far) {
    const uint32_t y = (upper & kUpper) | (lower & kLower);
    return far ^ (y >> 1) ^ ((0u - (y & 1)) & kMatrix);
}

void twist(Mt19937State &s) {
    uint32_t *w = s.word;
    int k = 0;
    for (; k < kMtWords - kShift; ++k) w[k] = mix(w[k], w[k + 1], w[k + kShift]);
    for (; k < kMtWords - 1; ++k) w[k] = mix(w[k], w[k + 1], w[k + kShift - kMtWords]);
    w[kMtWords - 1] = mix(w[kMtWords - 1], w[0], w[kShift - 1]);
    s.next = 0;
}

uint32_t temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Mt19937State &s = state.mt19937;
    for (int i = 0; i < count; ++i) {
        if (s.next >= kMtWords) twist(s);
        raw[i] = temper(s.word[s.next++]);
    }
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Mt19937State &s = state.mt19937;
    const uint64_t left = kMtWords - s.next;
    if (nskip <= left) {
        s.next += static_cast<uint32_t>(nskip);
        return;
    }
    nskip -= left;
    for (; nskip > kMtWords; nskip -= kMtWords) twist(s);
    twist(s);
    s.next = static_cast<uint32_t>(nskip);
}

// Reachable states: an index within the block and not all of the 19937 state bits zero.
bool valid(const GeneratorState &state) {
    const Mt19937State &s = state.mt19937;
    if (s.next > kMtWords) return false;
    uint32_t bits = s.word[0] & kUpper;
    for (int i = 1; i < kMtWords; ++i) bits |= s.word[i];
    return bits != 0;
}

}  // namespace

const Generator kMt19937 = {
    VSL_BRNG_MT19937, uint64_t{1} << 32, sizeof(Mt19937State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
