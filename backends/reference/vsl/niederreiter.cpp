// The base-2 Niederreiter sequence of Bratley, Fox and Niederreiter (ACM TOMS 18, 1992, algorithm
// 738) in Gray-code order, 32-bit coordinates: raw output = the integer coordinate,
// u = raw / 2^32. Dimension i uses the i-th irreducible polynomial over GF(2), in order of degree
// and then of value (x, x + 1, x^2 + x + 1, x^3 + x + 1, ...); its generating matrix is made as in
// their program (the values left free by the construction set to 1). Coordinates are handed out
// dimension by dimension, point after point, from x_1 on (the zero point x_0 is skipped).
// Seed words: params[0] the dimension, 1 .. 318; any other value (and no seed word) gives
// dimension 1. params[1] == VSL_USER_QRNG_INITIAL_VALUES: the caller's numbers, params[2] the
// flags, dimension 1 .. 318 (else VSL_ERROR_BADARGS), then from params[3] on:
//   VSL_USER_DIRECTION_NUMBERS: dimension rows of 32 generating-matrix columns as 32-bit integers
//     (column j, for bit j of the index's Gray code, has row 1 at its top bit); taken as they are.
//   otherwise VSL_USER_IRRED_POLYMS: dimension polynomials over GF(2) (bit i = coefficient of
//     x^i, degree 1 .. 31), irreducible and pairwise distinct; their matrices are made as the
//     default ones.
//   No flag, too few seed words or a polynomial that breaks these rules: VSL_ERROR_BADARGS.
// The caller's matrices are a table kept for the rest of the process and shared by the streams
// made from the same numbers (quasi_tables.h: their images load only in the process that made
// them); VSL_ERROR_MEM_FAILURE when memory is short to keep it. Skip-ahead and leapfrog as for
// Sobol (quasi_random.h): leapfrog needs nstreams == dimension and hands out coordinate k.
#include <cstdlib>

#include "quasi_random.h"
#include "quasi_tables.h"

namespace zrv_ref::vsl {
namespace {

int degree(uint64_t polynomial) { return 63 - __builtin_clzll(polynomial); }

// The carry-less product of two polynomials over GF(2) (bit i: coefficient of x^i).
uint64_t product(uint64_t a, uint64_t b) {
    uint64_t r = 0;
    for (int i = 0; b >> i != 0; ++i)
        if ((b >> i) & 1) r ^= a << i;
    return r;
}

uint64_t remainder(uint64_t a, uint64_t b) {
    const int db = degree(b);
    for (int d = degree(a); a != 0 && d >= db; d = a == 0 ? 0 : degree(a)) a ^= b << (d - db);
    return a;
}

// Whether p (degree >= 1) has no factor of degree 1 .. deg(p) / 2.
bool irreducible(uint64_t p) {
    for (uint64_t q = 2; 2 * degree(q) <= degree(p); ++q)
        if (remainder(p, q) == 0) return false;
    return true;
}

// Coefficients of one Laurent series the matrix rows come from (algorithm 738's CALCV): b becomes
// b p, and v follows the recurrence of characteristic polynomial b, from v_0 .. v_(m-1) = 0 below
// the old degree of b, then 1.
constexpr int kSeries = 64;
void series(uint64_t p, uint64_t &b, int *v) {
    const int kj = degree(b);
    b = product(b, p);
    const int m = degree(b);
    for (int r = 0; r < m; ++r) v[r] = r < kj ? 0 : 1;
    for (int r = 0; r + m < kSeries; ++r) {
        int term = 0;
        for (int i = 0; i < m; ++i) term ^= static_cast<int>((b >> i) & 1) & v[r + i];
        v[r + m] = term;
    }
}

// The columns of the generating matrix of irreducible polynomial p: row j (bit 31 - j of each
// column) is series number j / deg(p) shifted by j mod deg(p).
void columns(uint64_t p, uint32_t *direction) {
    const int e = degree(p);
    uint64_t b = 1;
    int v[kSeries];
    for (int r = 0; r < kQuasiBits; ++r) direction[r] = 0;
    for (int j = 0, u = 0; j < kQuasiBits; ++j) {
        if (u == 0) series(p, b, v);
        for (int r = 0; r < kQuasiBits; ++r)
            if (v[r + u]) direction[r] |= 1u << (31 - j);
        if (++u == e) u = 0;
    }
}

struct Table {
    DirectionNumbers direction[kNiederreiterMaxDimension];
    Table() {
        uint64_t p = 2;
        for (auto &dimension : direction) {
            while (!irreducible(p)) ++p;
            columns(p++, dimension);
        }
    }
};

// Made once, on first use (thread-safe initialisation of a local static).
const DirectionNumbers *directions() {
    static const Table table;
    return table.direction;
}

// The default table: kept_id 0. kNoTable: memory was short to keep the caller's.
constexpr uint32_t kNoTable = 0xffffffffu;

// The matrices of a state, or null for a table that is not (or no longer) known here.
const DirectionNumbers *directions(const NiederreiterState &s) {
    if (s.kept_id == 0) return directions();
    return kept_directions(KeptTable{s.kept_id, s.kept_check}, s.walk.dimension);
}

// x^(2^i) mod p for i = 1, 2, ...: gcd(x^(2^i) - x, p) = 1 for i <= deg(p) / 2 tells that p has no
// factor of degree up to deg(p) / 2 (Ben-Or's test), in deg(p) / 2 squarings instead of trial
// division by every polynomial of half its degree.
uint64_t gcd(uint64_t a, uint64_t b) {
    while (b != 0) {
        const uint64_t r = remainder(a, b);
        a = b;
        b = r;
    }
    return a;
}

bool irreducible_by_squaring(uint64_t p) {
    uint64_t power = 2;  // x
    for (int i = 1; 2 * i <= degree(p); ++i) {
        power = remainder(product(power, power), p);
        if (gcd(p, power ^ 2) != 1) return false;
    }
    return true;
}

bool user_defined(int n, const unsigned int *params) { return n >= 2 && params[1] == VSL_USER_QRNG_INITIAL_VALUES; }

int seed_status(int n, const unsigned int *params) {
    if (!user_defined(n, params)) return VSL_STATUS_OK;
    if (n < 3) return VSL_ERROR_BADARGS;
    const uint32_t dimension = params[0], flags = params[2];
    if (dimension < 1 || dimension > kNiederreiterMaxDimension) return VSL_ERROR_BADARGS;
    if (flags & VSL_USER_DIRECTION_NUMBERS)
        return 3 + static_cast<long long>(kQuasiBits) * dimension <= n ? VSL_STATUS_OK : VSL_ERROR_BADARGS;
    if ((flags & VSL_USER_IRRED_POLYMS) == 0 || 3 + static_cast<long long>(dimension) > n) return VSL_ERROR_BADARGS;
    const unsigned int *polynomials = params + 3;
    for (uint32_t d = 0; d < dimension; ++d) {
        if (polynomials[d] < 2 || !irreducible_by_squaring(polynomials[d])) return VSL_ERROR_BADARGS;
        for (uint32_t e = 0; e < d; ++e)
            if (polynomials[e] == polynomials[d]) return VSL_ERROR_BADARGS;
    }
    return VSL_STATUS_OK;
}

// The caller's matrices (seed words checked by seed_status), made in a scratch block and kept.
KeptTable keep_user_table(uint32_t dimension, const unsigned int *params) {
    auto *rows = static_cast<DirectionNumbers *>(std::malloc(sizeof(DirectionNumbers) * dimension));
    if (rows == nullptr) return KeptTable{kNoTable, 0};
    for (uint32_t d = 0; d < dimension; ++d) {
        if (params[2] & VSL_USER_DIRECTION_NUMBERS)
            for (int k = 0; k < kQuasiBits; ++k) rows[d][k] = params[3 + d * kQuasiBits + k];
        else
            columns(params[3 + d], rows[d]);
    }
    const KeptTable kept = keep_directions(rows, dimension);
    std::free(rows);
    return kept.id == 0 ? KeptTable{kNoTable, 0} : kept;
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    NiederreiterState &s = state.niederreiter;
    s = NiederreiterState{};  // points past the dimension too
    uint32_t dimension = n >= 1 && params[0] >= 1 && params[0] <= kNiederreiterMaxDimension ? params[0] : 1;
    if (user_defined(n, params)) {
        dimension = params[0];
        const KeptTable kept = keep_user_table(dimension, params);
        s.kept_id = kept.id;
        s.kept_check = kept.check;
        if (kept.id == kNoTable) return;
    }
    s.walk.dimension = dimension;  // a kept table is looked up with its dimension
    start_walk(s.walk, dimension, s.point, directions(s));
}

int seeding_status(const GeneratorState &state) {
    return state.niederreiter.kept_id == kNoTable ? VSL_ERROR_MEM_FAILURE : VSL_STATUS_OK;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    walk_fill(state.niederreiter.walk, state.niederreiter.point, directions(state.niederreiter), raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    walk_skip(state.niederreiter.walk, state.niederreiter.point, directions(state.niederreiter), nskip);
}

int leapfrog_status(const GeneratorState &state, int k, int nstreams) {
    return walk_leapfrog_status(state.niederreiter.walk, k, nstreams);
}

void leapfrog(GeneratorState &state, int k, int) {
    walk_leapfrog(state.niederreiter.walk, state.niederreiter.point, directions(state.niederreiter), k);
}

bool valid(const GeneratorState &state) {
    const DirectionNumbers *direction = directions(state.niederreiter);
    return direction != nullptr &&
           walk_valid(state.niederreiter.walk, kNiederreiterMaxDimension, state.niederreiter.point, direction);
}

}  // namespace

const Generator kNiederreiter = {
    VSL_BRNG_NIEDERR, uint64_t{1} << 32, sizeof(NiederreiterState), seed, fill,    leapfrog, skip_ahead,    valid,
    nullptr,          seed_status,       leapfrog_status,           1,    nullptr, nullptr,  seeding_status};

}  // namespace zrv_ref::vsl
