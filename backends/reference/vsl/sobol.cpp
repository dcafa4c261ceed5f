// The Sobol quasi-random sequence (Sobol 1967) in Gray-code order (Antonov and Saleev 1979), 32-bit
// coordinates: raw output = the integer coordinate, u = raw / 2^32. Coordinates are handed out
// dimension by dimension, point after point, from x_1 on (the zero point x_0 is skipped, as in
// Bratley and Fox's algorithm 659).
//
// Seed words:
//   params[0]  the dimension, 1 .. 3667; any other value (and no seed word) gives dimension 1.
//   Default direction numbers: for a dimension of 1 .. 40, Bratley and Fox's (ACM TOMS 14, 1988)
//   primitive polynomials and initial numbers m_k, so that these streams are the ones they always
//   were; for a dimension of 41 .. 3667, Joe and Kuo's (SIAM J. Sci. Comput. 30, 2008, set
//   new-joe-kuo-6, table sobol_joe_kuo.inc) in all its dimensions, whose two-dimensional
//   projections are better. Dimension 1 is van der Corput's (v_k = 2^-k) in both. Both sets are
//   shared read-only tables, built once on first use, that no stream copies.
//   Joe and Kuo's numbers in fewer dimensions: pass their polynomials and initial numbers as the
//   caller's (below); no flag of its own asks for them.
//   params[1] == VSL_USER_QRNG_INITIAL_VALUES: the caller's numbers, params[2] the flags,
//   dimension 1 .. 3667 (else VSL_ERROR_BADARGS), then from params[3] on:
//     VSL_USER_DIRECTION_NUMBERS: dimension rows of 32 direction numbers v_1 .. v_32 as 32-bit
//       integers (v_1 weighs 1/2 at its top bit); taken as they are.
//     otherwise VSL_USER_PRIMITIVE_POLYMS and/or VSL_USER_INIT_DIRECTION_NUMBERS:
//       [if PRIMITIVE_POLYMS] dimension polynomials (bit i = coefficient of x^i, constant term 1,
//       degree <= 31; 1 means van der Corput), otherwise the default ones of that dimension
//       (Bratley and Fox's up to 40 dimensions, Joe and Kuo's beyond);
//       [if INIT_DIRECTION_NUMBERS] maxdeg (1 .. 32), then dimension rows of maxdeg initial
//       numbers m_1 .. m_maxdeg, of which the first deg(p) count, each odd and below 2^k; without
//       them m_k = 1 for user polynomials.
//   Dimension 1 keeps van der Corput's numbers unless the flags hold
//   VSL_QRNG_OVERRIDE_1ST_DIM_INIT; its row is still read (and checked) with the others.
//   Too few seed words or a number that breaks these rules: VSL_ERROR_BADARGS. Up to 40
//   dimensions the stream holds the caller's direction numbers; beyond, they are a table kept for
//   the rest of the process and shared by the streams made from the same numbers (quasi_tables.h:
//   their images load only in the process that made them); VSL_ERROR_MEM_FAILURE when memory is
//   short to keep it.
// Skip-ahead by n coordinates computes the new point from its index directly. Leapfrog: stream k of
// nstreams == dimension hands out coordinate k of each point (VSL_ERROR_BADARGS for another
// nstreams). After 2^32 - 1 points the sequence starts again at the zero point.
#include <cstdlib>

#include "quasi_random.h"
#include "quasi_tables.h"

namespace zrv_ref::vsl {
namespace {

struct Initial {
    uint32_t polynomial;  // bit i: coefficient of x^i
    uint32_t m[8];        // m_1 .. m_deg
};

// Bratley and Fox (1988), Table 1: the primitive polynomials in their order and initial numbers.
const Initial kBratleyFox[kSobolCallerDimensions] = {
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

// Joe and Kuo's rows for dimensions 2 .. kSobolMaxDimension: polynomial, then m_1 .. m_deg.
const uint16_t kJoeKuo[] = {
#include "sobol_joe_kuo.inc"
};

struct BratleyFoxTable {
    DirectionNumbers direction[kSobolCallerDimensions];
    BratleyFoxTable() {
        for (int d = 0; d < kSobolCallerDimensions; ++d)
            direction_numbers(kBratleyFox[d].polynomial, kBratleyFox[d].m, direction[d]);
    }
};

struct JoeKuoTable {
    DirectionNumbers direction[kSobolMaxDimension];
    uint32_t polynomial[kSobolMaxDimension];
    JoeKuoTable() {
        polynomial[0] = 1u;
        direction_numbers(1u, nullptr, direction[0]);
        size_t at = 0;
        for (int d = 1; d < kSobolMaxDimension; ++d) {
            polynomial[d] = kJoeKuo[at];
            uint32_t m[kQuasiBits];
            for (int k = 0; k < degree(polynomial[d]); ++k) m[k] = kJoeKuo[at + 1 + k];
            direction_numbers(polynomial[d], m, direction[d]);
            at += 1 + degree(polynomial[d]);
        }
    }
};

// The shared tables, made once on first use (thread-safe initialisation of a local static).
const BratleyFoxTable &bratley_fox() {
    static const BratleyFoxTable table;
    return table;
}
const JoeKuoTable &joe_kuo() {
    static const JoeKuoTable table;
    return table;
}

// The default polynomial of dimension d in a stream of `dimension` dimensions.
uint32_t default_polynomial(uint32_t dimension, uint32_t d) {
    return dimension <= kSobolCallerDimensions ? kBratleyFox[d].polynomial : joe_kuo().polynomial[d];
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
        const uint32_t p = l.polynomials ? params[l.polynomials_at + d] : default_polynomial(dimension, d);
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
void user_direction_numbers(const UserLayout &l, uint32_t dimension, uint32_t d, const unsigned int *params,
                            uint32_t *v) {
    if (l.direction_numbers) {
        for (int k = 0; k < kQuasiBits; ++k) v[k] = params[l.directions_at + d * kQuasiBits + k];
        return;
    }
    const uint32_t polynomial = l.polynomials ? params[l.polynomials_at + d] : default_polynomial(dimension, d);
    uint32_t m[kQuasiBits];
    for (int k = 0; k < degree(polynomial); ++k)
        m[k] = l.initial_numbers ? params[l.initial_at + d * params[l.maxdeg_at] + k] : 1u;
    direction_numbers(polynomial, m, v);
}

// Where a stream's direction numbers come from (SobolState::numbers): its own rows (the caller's,
// up to kSobolCallerDimensions), a shared default table, or a kept table of the caller's
// (quasi_tables.h; kNoNumbers when memory was short to keep it).
enum SobolNumbers : uint32_t {
    kCallersNumbers = 0,
    kBratleyFoxNumbers = 1,
    kJoeKuoNumbers = 2,
    kKeptNumbers = 3,
    kNoNumbers = 4
};

// The direction numbers of a state, or null for a source no stream has.
const DirectionNumbers *directions(const SobolState &s) {
    switch (s.numbers) {
    case kCallersNumbers: return s.direction;
    case kBratleyFoxNumbers: return bratley_fox().direction;
    case kJoeKuoNumbers: return joe_kuo().direction;
    case kKeptNumbers: return kept_directions(KeptTable{s.kept_id, s.kept_check}, s.walk.dimension);
    default: return nullptr;
    }
}

// The caller's numbers of more than kSobolCallerDimensions dimensions, made in a scratch block and
// kept (kNoNumbers when memory is short).
void seed_kept(SobolState &s, const UserLayout &l, uint32_t dimension, const unsigned int *params) {
    auto *rows = static_cast<DirectionNumbers *>(std::malloc(sizeof(DirectionNumbers) * dimension));
    s.numbers = kNoNumbers;
    if (rows == nullptr) return;
    for (uint32_t d = 0; d < dimension; ++d) user_direction_numbers(l, dimension, d, params, rows[d]);
    if (!l.override_first) direction_numbers(1u, nullptr, rows[0]);
    const KeptTable kept = keep_directions(rows, dimension);
    std::free(rows);
    if (kept.id == 0) return;
    s.numbers = kKeptNumbers;
    s.kept_id = kept.id;
    s.kept_check = kept.check;
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    SobolState &s = state.sobol;
    s = SobolState{};  // rows past the dimension too: images and copies carry no stale bytes
    if (user_defined(n, params)) {
        const uint32_t dimension = params[0];
        const UserLayout l = user_layout(dimension, params[2], n, params);
        if (dimension > kSobolCallerDimensions) {
            seed_kept(s, l, dimension, params);
        } else {
            for (uint32_t d = 0; d < dimension; ++d) user_direction_numbers(l, dimension, d, params, s.direction[d]);
            if (!l.override_first) direction_numbers(1u, nullptr, s.direction[0]);
            s.numbers = kCallersNumbers;
        }
        s.walk.dimension = dimension;  // a kept table is looked up with its dimension
        if (s.numbers != kNoNumbers) start_walk(s.walk, dimension, s.point, directions(s));
        return;
    }
    const uint32_t dimension = n >= 1 && params[0] >= 1 && params[0] <= kSobolMaxDimension ? params[0] : 1;
    s.numbers = dimension <= kSobolCallerDimensions ? kBratleyFoxNumbers : kJoeKuoNumbers;
    start_walk(s.walk, dimension, s.point, directions(s));
}

int seeding_status(const GeneratorState &state) {
    return state.sobol.numbers == kNoNumbers ? VSL_ERROR_MEM_FAILURE : VSL_STATUS_OK;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    walk_fill(state.sobol.walk, state.sobol.point, directions(state.sobol), raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    walk_skip(state.sobol.walk, state.sobol.point, directions(state.sobol), nskip);
}

int leapfrog_status(const GeneratorState &state, int k, int nstreams) {
    return walk_leapfrog_status(state.sobol.walk, k, nstreams);
}

void leapfrog(GeneratorState &state, int k, int) {
    walk_leapfrog(state.sobol.walk, state.sobol.point, directions(state.sobol), k);
}

// An image's source of numbers must be one its dimension can have (and a kept table one of this
// process, of this dimension).
bool valid(const GeneratorState &state) {
    const SobolState &s = state.sobol;
    const bool small = s.walk.dimension <= kSobolCallerDimensions;
    const bool source_fits = ((s.numbers == kCallersNumbers || s.numbers == kBratleyFoxNumbers) && small) ||
                             ((s.numbers == kJoeKuoNumbers || s.numbers == kKeptNumbers) && !small);
    const DirectionNumbers *direction = source_fits ? directions(s) : nullptr;
    return direction != nullptr && walk_valid(s.walk, kSobolMaxDimension, s.point, direction);
}

}  // namespace

const Generator kSobol = {
    VSL_BRNG_SOBOL, uint64_t{1} << 32, sizeof(SobolState), seed, fill,    leapfrog, skip_ahead,    valid,
    nullptr,        seed_status,       leapfrog_status,    1,    nullptr, nullptr,  seeding_status};

}  // namespace zrv_ref::vsl
