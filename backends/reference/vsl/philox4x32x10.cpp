// The counter-based generator Philox4x32-10 (Salmon, Moraes, Dror and Shaw, 2011): ten rounds of
// the Philox bijection turn a 128-bit counter and a 64-bit key into four 32-bit words, which are
// the raw outputs in order (word 0 first); the counter then grows by one, modulo 2^128. Uniform:
// word / 2^32. Skip-ahead is counter arithmetic (O(1)); there is no leapfrog.
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr uint32_t kMultiplier0 = 0xD2511F53u, kMultiplier1 = 0xCD9E8D57u;
constexpr uint32_t kWeyl0 = 0x9E3779B9u, kWeyl1 = 0xBB67AE85u;

// The four words of the counter c under key k.
void block(const uint32_t (&c)[4], const uint32_t (&k)[2], uint32_t (&out)[4]) {
    uint32_t x0 = c[0], x1 = c[1], x2 = c[2], x3 = c[3], k0 = k[0], k1 = k[1];
    for (int round = 0; round < 10; ++round) {
        if (round > 0) k0 += kWeyl0, k1 += kWeyl1;
        const uint64_t p0 = uint64_t{kMultiplier0} * x0, p1 = uint64_t{kMultiplier1} * x2;
        const uint32_t hi0 = static_cast<uint32_t>(p0 >> 32), lo0 = static_cast<uint32_t>(p0);
        const uint32_t hi1 = static_cast<uint32_t>(p1 >> 32), lo1 = static_cast<uint32_t>(p1);
        x0 = hi1 ^ x1 ^ k0;
        x1 = lo1;
        x2 = hi0 ^ x3 ^ k1;
        x3 = lo0;
    }
    out[0] = x0, out[1] = x1, out[2] = x2, out[3] = x3;
}

// counter += add, modulo 2^128; add < 2^64 is given as two words.
void add_to_counter(uint32_t (&c)[4], uint32_t add_low, uint32_t add_high) {
    uint64_t sum = uint64_t{c[0]} + add_low;
    c[0] = static_cast<uint32_t>(sum);
    sum = (sum >> 32) + c[1] + add_high;
    c[1] = static_cast<uint32_t>(sum);
    for (int i = 2; i < 4; ++i) {
        sum = (sum >> 32) + c[i];
        c[i] = static_cast<uint32_t>(sum);
    }
}

// Seed words: key = params[0] + 2^32 params[1], counter = params[2] + 2^32 params[3] +
// 2^64 params[4] + 2^96 params[5]; a missing word is 0; further words are not used.
void seed(GeneratorState &state, int n, const unsigned int *params) {
    Philox4x32x10State &s = state.philox;
    for (int i = 0; i < 2; ++i) s.key[i] = i < n ? params[i] : 0;
    for (int i = 0; i < 4; ++i) s.counter[i] = i + 2 < n ? params[i + 2] : 0;
    for (uint32_t &word : s.block) word = 0;
    s.next = 4;
}

// The counter is that of the next block to compute; block[next..4) are the words of the
// previous counter not yet handed out.
void fill(GeneratorState &state, uint32_t *raw, int count) {
    Philox4x32x10State &s = state.philox;
    for (int i = 0; i < count; ++i) {
        if (s.next >= 4) {
            block(s.counter, s.key, s.block);
            add_to_counter(s.counter, 1, 0);
            s.next = 0;
        }
        raw[i] = s.block[s.next++];
    }
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Philox4x32x10State &s = state.philox;
    const uint64_t buffered = 4 - s.next;
    if (nskip <= buffered) {
        s.next += static_cast<uint32_t>(nskip);
        return;
    }
    nskip -= buffered;
    const uint64_t blocks = nskip / 4;
    add_to_counter(s.counter, static_cast<uint32_t>(blocks), static_cast<uint32_t>(blocks >> 32));
    s.next = 4;
    const uint32_t within = static_cast<uint32_t>(nskip % 4);
    if (within != 0) {
        uint32_t discard[4];
        fill(state, discard, static_cast<int>(within));
    }
}

// Any key and counter can be met; the buffered words must be those of the previous counter.
bool valid(const GeneratorState &state) {
    const Philox4x32x10State &s = state.philox;
    if (s.next > 4) return false;
    if (s.next == 4) return true;
    uint32_t previous[4] = {s.counter[0], s.counter[1], s.counter[2], s.counter[3]}, words[4];
    for (uint32_t &word : previous)  // counter - 1, modulo 2^128
        if (word-- != 0) break;
    block(previous, s.key, words);
    for (uint32_t i = s.next; i < 4; ++i)
        if (words[i] != s.block[i]) return false;
    return true;
}

}  // namespace

const Generator kPhilox4x32x10 = {
    VSL_BRNG_PHILOX4X32X10, uint64_t{1} << 32, sizeof(Philox4x32x10State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
