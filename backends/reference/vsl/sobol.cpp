// The Sobol quasi-random sequence (Sobol 1967) in Gray-code order (Antonov and Saleev 1979), 32-bit
// coordinates: raw output = the integer coordinate, u = raw / 2^32. Coordinates are handed out
// dimension by dimension, point after point, from x_1 on (the zero point x_0 is skipped, as in
// Bratley and Fox's algorithm 659).
//
// Seed words:
//   params[0]  the dimension, 1 .. 40; any other value (and no seed word) gives dimension 1.
//   Default direction numbers: Bratley and Fox's (ACM TOMS 14, 1988) primitive polynomials and
//   initial numbers m_k for the first 40 dimensions; dimension 1 is van der Corput's (v_k = 2^-k).
//   params[1] == VSL_USER_QRNG_INITIAL_VALUES: the caller's numbers, params[2] the flags,
//   dimension 1 .. 40 (else VSL_ERROR_BADARGS), then from params[3] on:
//     VSL_USER_DIRECTION_NUMBERS: dimension rows of 32 direction numbers v_1 .. v_32 as 32-bit
//       integers (v_1 weighs 1/2 at its top bit); taken as they are.
//     otherwise VSL_USER_PRIMITIVE_POLYMS and/or VSL_USER_INIT_DIRECTION_NUMBERS:
//       [if PRIMITIVE_POLYMS] dimension polynomials (bit i = coefficient of x^i, constant term 1,
//       degree <= 31; 1 means van der Corput), default ones otherwise (dimension <= 40);
//       [if INIT_DIRECTION_NUMBERS] maxdeg (1 .. 32), then dimension rows of maxdeg initial
//       numbers m_1 .. m_maxdeg, of which the first deg(p) count, each odd and below 2^k; without
//       them m_k = 1 for user polynomials.
//   Dimension 1 keeps van der Corput's numbers unless the flags hold
//   VSL_QRNG_OVERRIDE_1ST_DIM_INIT; its row is still read (and checked) with the others.
//   Too few seed words or a number that breaks these rules: VSL_ERROR_BADARGS.
// Skip-ahead by n coordinates computes the new point from its index directly. Leapfrog: stream k of
// nstreams == dimension hands out coordinate k of each point (VSL_ERROR_BADARGS for another
// nstreams). After 2^32 - 1 points the sequence starts again at the zero point.
#include "quasi_random.h"

namespace zrv_ref::vsl {
namespace {

struct Initial {
    uint32_t polynomial;  // bit i: coefficient of x^i
    uint32_t m[8];        // m_1 .. m_deg
};

// Bratley and Fox (1988), Table 1: the primitive polynomials in their order and initial numbers.
const Initial kBratleyFox[kSobolMaxDimension] = {
    {1, {}},
    {3, {1}},
    {7, {1, 1}},
    {11, {1, 3, 7}},
    {13, {1, 1, 5}},
    {19, {1, 3, 1, 1}},
    {25, {1, 1, 3, 7}},
    {37, {1, 3, 3, 9, 9}},
    {59, {1, 3, 7, 13, 3}},
    {47, {1, 1, 5, 11, 27}},
    {61, {1, 3, 5, 1, 15}},
    {55, {1, 1, 7, 3, 29}},
    {41, {1, 3, 7, 7, 21}},
    {67, {1, 1, 1, 9, 23, 37}},
    {97, {1, 3, 3, 5, 19, 33}},
    {91, {1, 1, 3, 13, 11, 7}},
    {109, {1, 1, 7, 13, 25, 5}},
    {103, {1, 3, 5, 11, 7, 11}},
    {115, {1, 1, 1, 3, 13, 39}},
    {131, {1, 3, 1, 15, 17, 63, 13}},
    {193, {1, 1, 5, 5, 1, 27, 33}},
    {137, {1, 3, 3, 3, 25, 17, 115}},
    {145, {1, 1, 3, 15, 29, 15, 41}},
    {143, {1, 3, 1, 7, 3, 23, 79}},
    {241, {1, 3, 7, 9, 31, 29, 17}},
    {157, {1, 1, 5, 13, 11, 3, 29}},
    {185, {1, 3, 1, 9, 5, 21, 119}},
    {167, {1, 1, 3, 1, 23, 13, 75}},
    {229, {1, 3, 3, 11, 27, 31, 73}},
    {171, {1, 1, 7, 7, 19, 25, 105}},
    {213, {1, 3, 5, 5, 21, 9, 7}},
    {191, {1, 1, 1, 15, 5, 49, 59}},
    {253, {1, 1, 1, 1, 1, 33, 65}},
    {203, {1, 3, 5, 15, 17, 19, 21}},
    {211, {1, 1, 7, 11, 13, 29, 3}},
    {239, {1, 3, 7, 5, 7, 11, 113}},
    {247, {1, 1, 5, 3, 15, 19, 61}},
    {285, {1, 3, 1, 1, 9, 27, 89, 7}},
    {369, {1, 1, 3, 7, 31, 15, 45, 23}},
    {299, {1, 3, 3, 9, 9, 25, 107, 39}},
};

int degree(uint32_t polynomial) { return 31 - __builtin_clz(polynomial); }

// v_1 .. v_32 of a primitive polynomial of degree s >= 1 and m_1 .. m_s: v_k = m_k 2^(32-k) for
// k <= s, then v_k = v_(k-s) ^ (v_(k-s) >> s) ^ XOR over i < s of a_i v_(k-i), a_i the
// coefficient of x^(s-i). Degree 0: van der Corput's v_k = 2^(32-k).
void direction_numbers(uint32_t polynomial, const uint32_t *m, uint32_t *v) {
    const int s = degree(polynomial);
    if (s == 0) {
        for (int k = 0; k < kQuasiBits; ++k) v[k] = 1u << (31 - k);
        return;
    }
    for (int k = 0; k < kQuasiBits; ++k) {
        if (k < s) {
            v[k] = m[k] << (31 - k);
            continue;
        }
        uint32_t x = v[k - s] ^ (v[k - s] >> s);
        for (int i = 1; i < s; ++i)
            if ((polynomial >> (s - i)) & 1) x ^= v[k - i];
        v[k] = x;
    }
}

// Where the caller's numbers lie in the seed words, and how many words they need.
struct UserLayout {
    bool direction_numbers, polynomials, initial_numbers, override_first;
    int polynomials_at, maxdeg_at, initial_at, directions_at;
    long long words;  // seed words needed
};

UserLayout user_layout(uint32_t dimension, uint32_t flags, int n, const unsigned int *params) {
    UserLayout l{};
    l.direction_numbers = (flags & VSL_USER_DIRECTION_NUMBERS) != 0;
    l.polynomials = (flags & VSL_USER_PRIMITIVE_POLYMS) != 0;
    l.initial_numbers = (flags & VSL_USER_INIT_DIRECTION_NUMBERS) != 0;
    l.override_first = (flags & VSL_QRNG_OVERRIDE_1ST_DIM_INIT) != 0;
    long long at = 3;
    if (l.direction_numbers) {
        l.directions_at = static_cast<int>(at);
        l.words = at + kQuasiBits * static_cast<long long>(dimension);
        return l;
    }
    if (l.polynomials) {
        l.polynomials_at = static_cast<int>(at);
        at += dimension;
    }
    if (l.initial_numbers) {
        l.maxdeg_at = static_cast<int>(at);
        at += 1;
        l.initial_at = static_cast<int>(at);
        if (at <= n) at += static_cast<long long>(dimension) * params[l.maxdeg_at];
    }
    l.words = at;
    return l;
}

bool user_defined(int n, const unsigned int *params) { return n >= 2 && params[1] == VSL_USER_QRNG_INITIAL_VALUES; }

int seed_status(int n, const unsigned int *params) {
    if (!user_defined(n, params)) return VSL_STATUS_OK;
    if (n < 3) return VSL_ERROR_BADARGS;
    const uint32_t dimension = params[0];
    if (dimension < 1 || dimension > kSobolMaxDimension) return VSL_ERROR_BADARGS;
    const UserLayout l = user_layout(dimension, params[2], n, params);
    if (!l.direction_numbers && !l.polynomials && !l.initial_numbers) return VSL_ERROR_BADARGS;
    if (l.words > n) return VSL_ERROR_BADARGS;
    if (l.direction_numbers) return VSL_STATUS_OK;
    const uint32_t maxdeg = l.initial_numbers ? params[l.maxdeg_at] : 0;
    if (l.initial_numbers && (maxdeg < 1 || maxdeg > kQuasiBits)) return VSL_ERROR_BADARGS;
    for (uint32_t d = 0; d < dimension; ++d) {
        const uint32_t p = l.polynomials ? params[l.polynomials_at + d] : kBratleyFox[d].polynomial;
        if ((p & 1) == 0) return VSL_ERROR_BADARGS;
        if (!l.initial_numbers) continue;
        if (static_cast<uint32_t>(degree(p)) > maxdeg) return VSL_ERROR_BADARGS;
        for (int k = 1; k <= degree(p); ++k) {
            const uint32_t m = params[l.initial_at + d * maxdeg + (k - 1)];
            if ((m & 1) == 0 || (k < 32 && m >> k != 0)) return VSL_ERROR_BADARGS;
        }
    }
    return VSL_STATUS_OK;
}

// The caller's direction numbers of dimension d (seed words checked by seed_status).
void user_direction_numbers(const UserLayout &l, uint32_t d, const unsigned int *params, uint32_t *v) {
    if (l.direction_numbers) {
        for (int k = 0; k < kQuasiBits; ++k) v[k] = params[l.directions_at + d * kQuasiBits + k];
        return;
    }
    const uint32_t polynomial = l.polynomials ? params[l.polynomials_at + d] : kBratleyFox[d].polynomial;
    uint32_t m[kQuasiBits];
    for (int k = 0; k < degree(polynomial); ++k)
        m[k] = l.initial_numbers ? params[l.initial_at + d * params[l.maxdeg_at] + k] : 1u;
    direction_numbers(polynomial, m, v);
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    SobolState &s = state.sobol;
    s = SobolState{};  // rows past the dimension too: images and copies carry no stale bytes
    if (user_defined(n, params)) {
        const uint32_t dimension = params[0];
        const UserLayout l = user_layout(dimension, params[2], n, params);
        for (uint32_t d = 0; d < dimension; ++d) user_direction_numbers(l, d, params, s.direction[d]);
        if (!l.override_first) direction_numbers(1u, nullptr, s.direction[0]);
        start_walk(s.walk, dimension, s.point, s.direction);
        return;
    }
    const uint32_t dimension = n >= 1 && params[0] >= 1 && params[0] <= kSobolMaxDimension ? params[0] : 1;
    for (uint32_t d = 0; d < dimension; ++d)
        direction_numbers(kBratleyFox[d].polynomial, kBratleyFox[d].m, s.direction[d]);
    start_walk(s.walk, dimension, s.point, s.direction);
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    walk_fill(state.sobol.walk, state.sobol.point, state.sobol.direction, raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    walk_skip(state.sobol.walk, state.sobol.point, state.sobol.direction, nskip);
}

int leapfrog_status(const GeneratorState &state, int k, int nstreams) {
    return walk_leapfrog_status(state.sobol.walk, k, nstreams);
}

void leapfrog(GeneratorState &state, int k, int) {
    walk_leapfrog(state.sobol.walk, state.sobol.point, state.sobol.direction, k);
}

bool valid(const GeneratorState &state) {
    return walk_valid(state.sobol.walk, kSobolMaxDimension, state.sobol.point, state.sobol.direction);
}

}  // namespace

const Generator kSobol = {VSL_BRNG_SOBOL, uint64_t{1} << 32, sizeof(SobolState), seed,
                          fill,           leapfrog,          skip_ahead,         valid,
                          nullptr,        seed_status,       leapfrog_status};

}  // namespace zrv_ref::vsl
