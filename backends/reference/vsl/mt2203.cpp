// The MT2203 set: Mersenne twisters with w = 32, n = 69, m = 34, r = 5 (period 2^2203 - 1) and
// tempering shifts 12, 7, 15, 18, in the manner of Matsumoto and Nishimura's dynamic creator.
// The published set's 6024 parameter sets are not available; this library uses one parameter set
// of its own search (tools/mt2203_search, mt2203_parameters.h) and makes member k
// (VSL_BRNG_MT2203 + k, k = 0 .. 6023) the same recurrence started k * 2^1000 steps further on:
// the members are disjoint blocks of one sequence of period 2^2203 - 1, not different recurrences.
// Seeding as MT19937's reference program with n = 69 words: one seed word: init_genrand; several:
// init_by_array; none: init_genrand(5489); then member k jumps ahead by k * 2^1000 steps.
// Raw output: the tempered 32-bit word; u = word / 2^32. No leapfrog; skip-ahead multiplies the
// state by x^nskip mod f (f the characteristic polynomial), O(log nskip) polynomial products.
#include <array>
#include <cstddef>
#include <utility>

#include "mt2203_parameters.h"
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr int kShift = 34;
constexpr uint32_t kUpper = 0xffffffe0u, kLower = 0x1fu;
constexpr uint32_t kDefaultSeed = 5489u;

// Polynomials over GF(2) of degree below 2 * 2203, bit i the coefficient of x^i.
constexpr int kPolyWords = (2 * kMt2203Degree + 31) / 32 + 1;
struct Poly {
    uint32_t w[kPolyWords];
};

bool bit(const Poly &p, int i) { return (p.w[i >> 5] >> (i & 31)) & 1; }

Poly monomial(int i) {
    Poly p{};
    p.w[i >> 5] = 1u << (i & 31);
    return p;
}

// p ^= f << shift, for the characteristic polynomial f (kMt2203Degree + 1 bits).
void add_shifted_f(Poly &p, int shift) {
    const int words = shift >> 5, bits = shift & 31;
    constexpr int kFWords = (kMt2203Degree + 32) / 32;
    for (int i = 0; i < kFWords; ++i) {
        const uint64_t v = uint64_t{kMt2203Characteristic[i]} << bits;
        p.w[i + words] ^= static_cast<uint32_t>(v);
        if (i + words + 1 < kPolyWords) p.w[i + words + 1] ^= static_cast<uint32_t>(v >> 32);
    }
}

// p mod f, for p of degree below 2 * 2203.
void reduce(Poly &p) {
    for (int d = 2 * kMt2203Degree; d >= kMt2203Degree; --d)
        if (bit(p, d)) add_shifted_f(p, d - kMt2203Degree);
}

// a b mod f for residues a and b.
Poly product(const Poly &a, const Poly &b) {
    Poly r{};
    for (int i = 0; i < kMt2203Degree; ++i) {
        if (!bit(b, i)) continue;
        const int words = i >> 5, bits = i & 31;
        for (int j = 0; j + words < kPolyWords && j < (kMt2203Degree + 31) / 32; ++j) {
            const uint64_t v = uint64_t{a.w[j]} << bits;
            r.w[j + words] ^= static_cast<uint32_t>(v);
            if (j + words + 1 < kPolyWords) r.w[j + words + 1] ^= static_cast<uint32_t>(v >> 32);
        }
    }
    reduce(r);
    return r;
}

// x^n mod f, from the top bit of n down: square, and multiply by x (a shift) for each set bit.
// Squares are general products: skip-ahead then exercises the arithmetic of the member jumps.
Poly power_of_x(uint64_t n) {
    Poly r = monomial(0);
    for (int b = 63; b >= 0; --b) {
        r = product(r, r);
        if ((n >> b) & 1) {
            Poly shifted{};
            for (int i = kPolyWords - 1; i >= 0; --i) shifted.w[i] = (r.w[i] << 1) | (i > 0 ? r.w[i - 1] >> 31 : 0u);
            reduce(shifted);
            r = shifted;
        }
    }
    return r;
}

// One step of the recurrence: the new word replaces the oldest, word[next].
// (Indices wrap by a comparison: a modulo by 69 costs more than the rest of the step.)
uint32_t step(Mt2203State &s) {
    const uint32_t i = s.next;
    const uint32_t after = i + 1 == kMt2203Words ? 0 : i + 1;
    const uint32_t far = i + kShift >= kMt2203Words ? i + kShift - kMt2203Words : i + kShift;
    const uint32_t y = (s.word[i] & kUpper) | (s.word[after] & kLower);
    s.word[i] = s.word[far] ^ (y >> 1) ^ ((0u - (y & 1)) & kMt2203Matrix);
    s.next = after;
    return s.word[i];
}

// The state g(T) s, T one step, by Horner's rule: acc = T acc + g_i s from the top coefficient.
void apply(Mt2203State &s, const Poly &g) {
    Mt2203State acc{};
    for (int i = kMt2203Degree - 1; i >= 0; --i) {
        step(acc);
        if (!bit(g, i)) continue;
        for (uint32_t k = 0; k < kMt2203Words; ++k)
            acc.word[(acc.next + k) % kMt2203Words] ^= s.word[(s.next + k) % kMt2203Words];
    }
    s = acc;
}

void seed_word(Mt2203State &s, uint32_t value) {
    s.word[0] = value;
    for (uint32_t i = 1; i < kMt2203Words; ++i) s.word[i] = 1812433253u * (s.word[i - 1] ^ (s.word[i - 1] >> 30)) + i;
    s.next = 0;
}

void seed_array(Mt2203State &s, const unsigned int *key, int length) {
    seed_word(s, 19650218u);
    uint32_t *w = s.word;
    const int n = static_cast<int>(kMt2203Words);
    int i = 1, j = 0;
    for (int k = length > n ? length : n; k > 0; --k) {
        w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1664525u)) + key[j] + static_cast<uint32_t>(j);
        if (++i >= n) {
            w[0] = w[n - 1];
            i = 1;
        }
        if (++j >= length) j = 0;
    }
    for (int k = n - 1; k > 0; --k) {
        w[i] = (w[i] ^ ((w[i - 1] ^ (w[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        if (++i >= n) {
            w[0] = w[n - 1];
            i = 1;
        }
    }
    w[0] = 0x80000000u;  // a nonzero state whatever the key
}

// Member k's offset from member 0: (x^(2^1000))^k mod f.
Poly member_jump(uint32_t k) {
    Poly base{}, r = monomial(0);
    for (int i = 0; i < (kMt2203Degree + 31) / 32; ++i) base.w[i] = kMt2203MemberJump[i];
    for (; k != 0; k >>= 1) {
        if (k & 1) r = product(r, base);
        if (k > 1) base = product(base, base);
    }
    return r;
}

void seed_member(GeneratorState &state, int n, const unsigned int *params, uint32_t member) {
    Mt2203State &s = state.mt2203;
    if (n == 0)
        seed_word(s, kDefaultSeed);
    else if (n == 1)
        seed_word(s, params[0]);
    else
        seed_array(s, params, n);
    if (member != 0) apply(s, member_jump(member));
}

uint32_t temper(uint32_t y) {
    y ^= y >> 12;
    y ^= (y << 7) & kMt2203TemperB;
    y ^= (y << 15) & kMt2203TemperC;
    return y ^ (y >> 18);
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    for (int i = 0; i < count; ++i) raw[i] = temper(step(state.mt2203));
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    if (nskip < 4 * kMt2203Degree) {  // stepping is cheaper
        for (uint64_t i = 0; i < nskip; ++i) step(state.mt2203);
        return;
    }
    apply(state.mt2203, power_of_x(nskip));
}

// Reachable states: a word index in range and not all of the 2203 state bits zero (the oldest
// word's low 5 bits are not part of the state).
bool valid(const GeneratorState &state) {
    const Mt2203State &s = state.mt2203;
    if (s.next >= kMt2203Words) return false;
    uint32_t bits = s.word[s.next] & kUpper;
    for (uint32_t i = 0; i < kMt2203Words; ++i)
        if (i != s.next) bits |= s.word[i];
    return bits != 0;
}

template <size_t Member>
void seed(GeneratorState &state, int n, const unsigned int *params) {
    seed_member(state, n, params, static_cast<uint32_t>(Member));
}

template <size_t... Member>
constexpr std::array<Generator, sizeof...(Member)> members(std::index_sequence<Member...>) {
    return {{Generator{VSL_BRNG_MT2203 + static_cast<int>(Member), uint64_t{1} << 32, sizeof(Mt2203State), seed<Member>,
                       fill, nullptr, skip_ahead, valid}...}};
}

const std::array<Generator, kMt2203Members> kSet = members(std::make_index_sequence<kMt2203Members>());

}  // namespace

const Generator *mt2203_member(int brng) {
    const int k = brng - VSL_BRNG_MT2203;
    return k >= 0 && k < kMt2203Members ? &kSet[static_cast<size_t>(k)] : nullptr;
}

}  // namespace zrv_ref::vsl
