// The base-2 Niederreiter sequence of Bratley, Fox and Niederreiter (ACM TOMS 18, 1992, algorithm
// 738) in Gray-code order, 32-bit coordinates: raw output = the integer coordinate,
// u = raw / 2^32. Dimension i uses the i-th irreducible polynomial over GF(2), in order of degree
// and then of value (x, x + 1, x^2 + x + 1, x^3 + x + 1, ...); its generating matrix is made as in
// their program (the values left free by the construction set to 1). Coordinates are handed out
// dimension by dimension, point after point, from x_1 on (the zero point x_0 is skipped).
// Seed words: params[0] the dimension, 1 .. 318; any other value (and no seed word) gives
// dimension 1. Caller-supplied polynomials or matrices (params[1] == VSL_USER_QRNG_INITIAL_VALUES)
// are not supported: VSL_ERROR_FEATURE_NOT_IMPLEMENTED. Skip-ahead and leapfrog as for Sobol
// (quasi_random.h): leapfrog needs nstreams == dimension and hands out coordinate k.
#include "quasi_random.h"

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

int seed_status(int n, const unsigned int *params) {
    return n >= 2 && params[1] == VSL_USER_QRNG_INITIAL_VALUES ? VSL_ERROR_FEATURE_NOT_IMPLEMENTED : VSL_STATUS_OK;
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    const uint32_t dimension = n >= 1 && params[0] >= 1 && params[0] <= kNiederreiterMaxDimension ? params[0] : 1;
    state.niederreiter = NiederreiterState{};  // points past the dimension too
    start_walk(state.niederreiter.walk, dimension, state.niederreiter.point, directions());
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    walk_fill(state.niederreiter.walk, state.niederreiter.point, directions(), raw, count);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    walk_skip(state.niederreiter.walk, state.niederreiter.point, directions(), nskip);
}

int leapfrog_status(const GeneratorState &state, int k, int nstreams) {
    return walk_leapfrog_status(state.niederreiter.walk, k, nstreams);
}

void leapfrog(GeneratorState &state, int k, int) {
    walk_leapfrog(state.niederreiter.walk, state.niederreiter.point, directions(), k);
}

bool valid(const GeneratorState &state) {
    return walk_valid(state.niederreiter.walk, kNiederreiterMaxDimension, state.niederreiter.point, directions());
}

}  // namespace

const Generator kNiederreiter = {
    VSL_BRNG_NIEDERR, uint64_t{1} << 32, sizeof(NiederreiterState), seed, fill, leapfrog, skip_ahead, valid, nullptr,
    seed_status,      leapfrog_status};

}  // namespace zrv_ref::vsl
