// The counter-based generator Philox4x32-10 (Salmon, Moraes, Dror and Shaw, 2011): ten rounds of
// the Philox bijection turn a 128-bit counter and a 64-bit key into four 32-bit words, which are
// the raw outputs in order (word 0 first); the counter then grows by one, modulo 2^128. Uniform:
// word / 2^32. Skip-ahead is counter arithmetic (O(1)); there is no leapfrog.
#include "counter_based.h"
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

// Seed words: key = params[0] + 2^32 params[1], counter = params[2] + 2^32 params[3] +
// 2^64 params[4] + 2^96 params[5]; a missing word is 0; further words are not used.
void seed(GeneratorState &state, int n, const unsigned int *params) {
    Philox4x32x10State &s = state.philox;
    for (int i = 0; i < 2; ++i) s.key[i] = i < n ? params[i] : 0;
    for (int i = 0; i < 4; ++i) s.counter[i] = i + 2 < n ? params[i + 2] : 0;
    for (uint32_t &word : s.block) word = 0;
    s.next = 4;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Philox4x32x10State &s = state.philox;
    counter_based::fill(
        s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block(c, s.key, out); }, raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Philox4x32x10State &s = state.philox;
    counter_based::skip_ahead(
        s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block(c, s.key, out); }, nskip);
}

bool valid(const GeneratorState &state) {
    const Philox4x32x10State &s = state.philox;
    return counter_based::valid(s, [&](const uint32_t(&c)[4], uint32_t(&out)[4]) { block(c, s.key, out); });
}

}  // namespace

const Generator kPhilox4x32x10 = {
    VSL_BRNG_PHILOX4X32X10, uint64_t{1} << 32, sizeof(Philox4x32x10State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
