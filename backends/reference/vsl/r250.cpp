// The shift-register generator R250 (Kirkpatrick and Stoll, 1981): x(n) = x(n-103) XOR x(n-250)
// on 32-bit words; raw output x(n), uniform x(n) / 2^32. Each bit position is a separate linear
// recurrence, nonzero as long as that bit is set in one of the last 250 words.
// Seeding, as in Kirkpatrick and Stoll's initialisation: the 250 starting words x(-250) ..
// x(-1) are the first 250 outputs of the congruential generator y(k) = 69069 y(k-1) mod 2^32,
// y(0) = params[0] (1 for 0 or no words; further words are not used); then word 7k + 3,
// k = 0 .. 31, gets bit 31 - k set and every higher bit cleared, which makes those 32 words
// linearly independent, so no bit position starts at zero.
// No leapfrog; skip-ahead generates and discards (cost linear in the skip).
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr uint32_t kLongLag = kR250Words, kShortLag = 103;
constexpr uint32_t kSeedMultiplier = 69069u;

void seed(GeneratorState &state, int n, const unsigned int *params) {
    R250State &s = state.r250;
    uint32_t y = n > 0 && params[0] != 0 ? params[0] : 1;
    for (uint32_t &word : s.word) word = y = kSeedMultiplier * y;
    uint32_t diagonal = 0x80000000u, keep = 0xffffffffu;
    for (int k = 0; k < 32; ++k, diagonal >>= 1, keep >>= 1) {
        uint32_t &word = s.word[7 * k + 3];
        word = (word & keep) | diagonal;
    }
    s.oldest = 0;
}

// word[oldest] is x(n-250); x(n-103) lies 250 - 103 words after it in the ring.
void fill(GeneratorState &state, uint32_t *raw, int count) {
    R250State &s = state.r250;
    uint32_t oldest = s.oldest;
    for (int i = 0; i < count; ++i) {
        uint32_t partner = oldest + (kLongLag - kShortLag);
        if (partner >= kLongLag) partner -= kLongLag;
        raw[i] = s.word[oldest] ^= s.word[partner];
        if (++oldest == kLongLag) oldest = 0;
    }
    s.oldest = oldest;
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    uint32_t discard[256];
    while (nskip > 0) {
        const int count = nskip < 256 ? static_cast<int>(nskip) : 256;
        fill(state, discard, count);
        nskip -= static_cast<uint64_t>(count);
    }
}

// Reachable states: a ring position inside the ring and every bit position set in some word.
bool valid(const GeneratorState &state) {
    const R250State &s = state.r250;
    uint32_t bits = 0;
    for (uint32_t word : s.word) bits |= word;
    return s.oldest < kLongLag && bits == 0xffffffffu;
}

}  // namespace

const Generator kR250 = {VSL_BRNG_R250, uint64_t{1} << 32, sizeof(R250State), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
