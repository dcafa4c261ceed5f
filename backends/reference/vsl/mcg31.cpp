// The multiplicative congruential generator MCG31m1: x(k) = a * x(k-1) mod m, a = 1132489760,
// m = 2^31 - 1, raw output x(k), uniform x(k) / m. Leapfrog and skip-ahead are powers of the
// multiplier, so both cost O(log) multiplications.
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr uint32_t kModulus = 2147483647u;
constexpr uint32_t kMultiplier = 1132489760u;

// x * y mod m for x, y < m. Since 2^31 = 1 mod m, the product h 2^31 + l reduces to h + l < 2m
// (h, l < 2^31): one subtraction at most, and no 64-bit division (a library call on i386).
uint32_t multiply(uint32_t x, uint32_t y) {
    const uint64_t product = uint64_t{x} * y;
    const uint32_t r = static_cast<uint32_t>(product >> 31) + (static_cast<uint32_t>(product) & kModulus);
    return r >= kModulus ? r - kModulus : r;
}

uint32_t power(uint32_t base, uint64_t exponent) {
    uint32_t result = 1;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = multiply(result, base);
        base = multiply(base, base);
    }
    return result;
}

// x(0) = params[0] mod m, with 1 in place of 0 (no seed words: 1); further words are not used.
void seed(GeneratorState &state, int n, const unsigned int *params) {
    const uint32_t x = n > 0 ? params[0] % kModulus : 1;
    state.mcg31 = {x == 0 ? 1 : x, kMultiplier};
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Mcg31State &s = state.mcg31;
    for (int i = 0; i < count; ++i) raw[i] = s.x = multiply(s.x, s.multiplier);
}

// Sub-stream k of nstreams: its first output is element k of the original sequence (the
// (k + 1)-th power of the multiplier applied to x), each next one nstreams elements later. The
// starting state is that output stepped back once with the new multiplier: the group of nonzero
// residues has order m - 1, so a^-e = a^(m - 1 - e).
void leapfrog(GeneratorState &state, int k, int nstreams) {
    Mcg31State &s = state.mcg31;
    const uint64_t order = kModulus - 1;
    const uint64_t back = static_cast<uint64_t>(nstreams) - static_cast<uint64_t>(k) - 1;  // < order
    s.x = multiply(s.x, power(s.multiplier, (order - back) % order));
    s.multiplier = power(s.multiplier, static_cast<uint64_t>(nstreams));
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    Mcg31State &s = state.mcg31;
    s.x = multiply(s.x, power(s.multiplier, nskip % (kModulus - 1)));
}

bool valid(const GeneratorState &state) {
    const Mcg31State &s = state.mcg31;
    return s.x >= 1 && s.x < kModulus && s.multiplier >= 1 && s.multiplier < kModulus;
}

}  // namespace

const Generator kMcg31 = {VSL_BRNG_MCG31, kModulus, sizeof(Mcg31State), seed, fill, leapfrog, skip_ahead, valid};

}  // namespace zrv_ref::vsl
