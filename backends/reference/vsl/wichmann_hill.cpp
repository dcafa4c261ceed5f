// The Wichmann-Hill set of 273 combined generators. Member k combines four multiplicative
// congruential generators x_i = a_i x_i mod m_i (i = 1..4) into
//     u = (x_1 / m_1 + x_2 / m_2 + x_3 / m_3 + x_4 / m_4) mod 1.
// The moduli, and member 0's multipliers, are Wichmann and Hill's four-component generator
// (2006): m = 2147483579, 2147483543, 2147483423, 2147483123 (all prime), a = 11600, 47003,
// 23000, 33000. Member k uses the multipliers a_i^e_k mod m_i, where e_k is the k-th odd number
// (e_0 = 1) coprime to every m_i - 1: such a power has the same multiplicative order as a_i, so
// every member keeps the period of member 0.
// The uniform value is computed in 64-bit fixed point: each fraction x_i / m_i is truncated to a
// multiple of 2^-64 and the sum wraps modulo 2^64, which is the "mod 1"; the raw output is the
// top 53 bits of that sum (denominator 2^53, so a double holds u exactly), and viRngUniformBits
// hands out its top 32 bits, floor(2^32 u).
// Seeds: x_i = params[i - 1] mod m_i for i = 1..4, a missing word or a zero replaced by 1.
// Leapfrog and skip-ahead raise the multipliers to powers modulo m_i, O(log n).
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr int kMembers = 273;
constexpr uint32_t kModulus[4] = {2147483579u, 2147483543u, 2147483423u, 2147483123u};
constexpr uint32_t kMultiplier[4] = {11600u, 47003u, 23000u, 33000u};
constexpr int kRawBits = 53;

// (high 2^32 + low) / m and its remainder, for high < m: the quotient fits 32 bits, so i386's
// one divide instruction does it; a 64-bit division in C++ becomes a library call there, and
// this generator needs a dozen of them per number.
inline uint32_t divide(uint32_t high, uint32_t low, uint32_t m, uint32_t &rest) {
#if defined(__i386__)
    uint32_t quotient;
    __asm__("divl %4" : "=a"(quotient), "=d"(rest) : "a"(low), "d"(high), "rm"(m));
    return quotient;
#else
    const uint64_t dividend = (uint64_t{high} << 32) | low;
    rest = static_cast<uint32_t>(dividend % m);
    return static_cast<uint32_t>(dividend / m);
#endif
}

// x y mod m for x, y < m: the product's high word is below m.
uint32_t multiply(uint32_t x, uint32_t y, uint32_t m) {
    const uint64_t product = uint64_t{x} * y;
    uint32_t rest;
    divide(static_cast<uint32_t>(product >> 32), static_cast<uint32_t>(product), m, rest);
    return rest;
}

uint32_t power(uint32_t base, uint64_t exponent, uint32_t m) {
    uint32_t result = 1;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1) result = multiply(result, base, m);
        base = multiply(base, base, m);
    }
    return result;
}

uint32_t gcd(uint32_t a, uint32_t b) {
    while (b != 0) {
        const uint32_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// e_k: the k-th odd number coprime to every m_i - 1.
uint32_t member_exponent(int member) {
    uint32_t e = 1;
    for (int found = 0;; e += 2) {
        bool coprime = true;
        for (uint32_t m : kModulus) coprime = coprime && gcd(e, m - 1) == 1;
        if (coprime && found++ == member) return e;
    }
}

// floor(2^64 x / m) for x < m < 2^32, as two digits of base 2^32 long division.
uint64_t fraction(uint32_t x, uint32_t m) {
    uint32_t rest, unused;
    const uint32_t high = divide(x, 0, m, rest);
    return (uint64_t{high} << 32) | divide(rest, 0, m, unused);
}

void seed_member(GeneratorState &state, int member, int n, const unsigned int *params) {
    WichmannHillState &s = state.wh;
    const uint32_t e = member_exponent(member);
    for (int i = 0; i < 4; ++i) {
        const uint32_t x = i < n ? params[i] % kModulus[i] : 1;
        s.x[i] = x == 0 ? 1 : x;
        s.multiplier[i] = power(kMultiplier[i], e, kModulus[i]);
    }
    s.member = static_cast<uint32_t>(member);
}

void seed(GeneratorState &state, int n, const unsigned int *params) { seed_member(state, 0, n, params); }

int member_of(const GeneratorState &state) { return static_cast<int>(state.wh.member); }

// The next value of u in 64-bit fixed point.
uint64_t next_sum(WichmannHillState &s) {
    uint64_t sum = 0;
    for (int i = 0; i < 4; ++i) {
        s.x[i] = multiply(s.x[i], s.multiplier[i], kModulus[i]);
        sum += fraction(s.x[i], kModulus[i]);
    }
    return sum;
}

void fill_wide(GeneratorState &state, uint64_t *raw, int count) {
    for (int i = 0; i < count; ++i) raw[i] = next_sum(state.wh) >> (64 - kRawBits);
}

void fill_bits(GeneratorState &state, uint32_t *bits, int count) {
    for (int i = 0; i < count; ++i) bits[i] = static_cast<uint32_t>(next_sum(state.wh) >> 32);
}

// As for MCG31, per component: the state steps back once with the new multiplier, so that the
// first output is element k; a^-e = a^(m - 1 - e) as m is prime.
void leapfrog(GeneratorState &state, int k, int nstreams) {
    WichmannHillState &s = state.wh;
    const uint64_t back = static_cast<uint64_t>(nstreams) - static_cast<uint64_t>(k) - 1;
    for (int i = 0; i < 4; ++i) {
        const uint64_t order = kModulus[i] - 1;
        s.x[i] = multiply(s.x[i], power(s.multiplier[i], (order - back % order) % order, kModulus[i]), kModulus[i]);
        s.multiplier[i] = power(s.multiplier[i], static_cast<uint64_t>(nstreams), kModulus[i]);
    }
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    WichmannHillState &s = state.wh;
    for (int i = 0; i < 4; ++i)
        s.x[i] = multiply(s.x[i], power(s.multiplier[i], nskip % (kModulus[i] - 1), kModulus[i]), kModulus[i]);
}

bool valid(const GeneratorState &state) {
    const WichmannHillState &s = state.wh;
    if (s.member >= kMembers) return false;
    for (int i = 0; i < 4; ++i)
        if (s.x[i] == 0 || s.x[i] >= kModulus[i] || s.multiplier[i] == 0 || s.multiplier[i] >= kModulus[i])
            return false;
    return true;
}

Generator make_generator() {
    Generator g = {
        VSL_BRNG_WH, uint64_t{1} << kRawBits, sizeof(WichmannHillState), seed, nullptr, leapfrog, skip_ahead, valid,
        fill_wide};
    g.members = kMembers;
    g.seed_member = seed_member;
    g.member_of = member_of;
    g.fill_bits = fill_bits;
    return g;
}

}  // namespace

const Generator kWichmannHill = make_generator();

}  // namespace zrv_ref::vsl
