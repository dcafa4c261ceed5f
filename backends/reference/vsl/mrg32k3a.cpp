// The combined multiple recursive generator MRG32k3a (L'Ecuyer, 1999):
//   x(n) = (1403580 x(n-2) - 810728 x(n-3)) mod m1,   m1 = 2^32 - 209
//   y(n) = (527612 y(n-1) - 1370589 y(n-3)) mod m2,   m2 = 2^32 - 22853
//   z(n) = (x(n) - y(n)) mod m1, with m1 in place of 0, so 1 <= z(n) <= m1.
// Raw output z(n); uniform z(n) / (m1 + 1), as in L'Ecuyer's reference program. Skip-ahead
// raises the two 3x3 transition matrices to the power nskip (O(log nskip) products); there is
// no leapfrog.
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

constexpr uint64_t kM1 = 4294967087u, kM2 = 4294944443u;
constexpr uint64_t kA12 = 1403580u, kA13n = 810728u, kA21 = 527612u, kA23n = 1370589u;

// v mod m for m = 2^32 - c (c < 2^15) and v < 2^54, without a 64-bit division (a library call
// on i386): v = h 2^32 + l = h c + l (mod m). The first fold leaves less than 2^37 + 2^32, the
// second less than 33 c + 2^32 < 2m, so one subtraction finishes.
constexpr uint64_t kC1 = (uint64_t{1} << 32) - kM1, kC2 = (uint64_t{1} << 32) - kM2;
inline uint64_t reduce(uint64_t v, uint64_t c, uint64_t m) {
    v = (v >> 32) * c + (v & 0xffffffffu);
    v = (v >> 32) * c + (v & 0xffffffffu);
    return v >= m ? v - m : v;
}

// (a * b) mod m for a, b < m < 2^32: the product fits 64 bits.
uint64_t mul_mod(uint64_t a, uint64_t b, uint64_t m) { return a * b % m; }

// The state is (x(n-3), x(n-2), x(n-1)) and (y(n-3), y(n-2), y(n-1)).
// Seed words: x(-3), x(-2), x(-1) = params[0..2] mod m1, y(-3), y(-2), y(-1) = params[3..5] mod
// m2; a missing word is 1; a component whose three words are all 0 gets 1 as its first word
// (the all-zero state would stay zero). Further words are not used.
void seed(GeneratorState &state, int n, const unsigned int *params) {
    Mrg32k3aState &s = state.mrg32k3a;
    for (int i = 0; i < 3; ++i) {
        s.x[i] = static_cast<uint32_t>(i < n ? params[i] % kM1 : 1);
        s.y[i] = static_cast<uint32_t>(i + 3 < n ? params[i + 3] % kM2 : 1);
    }
    if ((s.x[0] | s.x[1] | s.x[2]) == 0) s.x[0] = 1;
    if ((s.y[0] | s.y[1] | s.y[2]) == 0) s.y[0] = 1;
}

void fill(GeneratorState &state, uint32_t *raw, int count) {
    Mrg32k3aState &s = state.mrg32k3a;
    uint64_t x0 = s.x[0], x1 = s.x[1], x2 = s.x[2], y0 = s.y[0], y1 = s.y[1], y2 = s.y[2];
    for (int i = 0; i < count; ++i) {
        // Both sums are below 2^54; the negated terms are added as m - value.
        const uint64_t x = reduce(kA12 * x1 + kA13n * (kM1 - x0), kC1, kM1);
        const uint64_t y = reduce(kA21 * y2 + kA23n * (kM2 - y0), kC2, kM2);
        x0 = x1, x1 = x2, x2 = x;
        y0 = y1, y1 = y2, y2 = y;
        raw[i] = static_cast<uint32_t>(x > y ? x - y : x + kM1 - y);
    }
    s.x[0] = static_cast<uint32_t>(x0), s.x[1] = static_cast<uint32_t>(x1), s.x[2] = static_cast<uint32_t>(x2);
    s.y[0] = static_cast<uint32_t>(y0), s.y[1] = static_cast<uint32_t>(y1), s.y[2] = static_cast<uint32_t>(y2);
}

using Matrix = uint64_t[3][3];

void multiply(const Matrix &a, const Matrix &b, Matrix &out, uint64_t m) {
    Matrix product;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            uint64_t sum = 0;
            for (int k = 0; k < 3; ++k) sum = (sum + mul_mod(a[i][k], b[k][j], m)) % m;
            product[i][j] = sum;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = product[i][j];
}

// v = A^e v (mod m), where A maps (v(n-3), v(n-2), v(n-1)) to (v(n-2), v(n-1), v(n)).
void advance(const Matrix &a, uint64_t e, uint32_t (&v)[3], uint64_t m) {
    Matrix power = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, base;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) base[i][j] = a[i][j];
    for (; e != 0; e >>= 1) {
        if (e & 1) multiply(base, power, power, m);
        multiply(base, base, base, m);
    }
    uint64_t out[3];
    for (int i = 0; i < 3; ++i) {
        uint64_t sum = 0;
        for (int k = 0; k < 3; ++k) sum = (sum + mul_mod(power[i][k], v[k], m)) % m;
        out[i] = sum;
    }
    for (int i = 0; i < 3; ++i) v[i] = static_cast<uint32_t>(out[i]);
}

void skip_ahead(GeneratorState &state, uint64_t nskip) {
    static const Matrix a1 = {{0, 1, 0}, {0, 0, 1}, {kM1 - kA13n, kA12, 0}};
    static const Matrix a2 = {{0, 1, 0}, {0, 0, 1}, {kM2 - kA23n, 0, kA21}};
    advance(a1, nskip, state.mrg32k3a.x, kM1);
    advance(a2, nskip, state.mrg32k3a.y, kM2);
}

// Reachable states: words below their moduli, neither component all zero.
bool valid(const GeneratorState &state) {
    const Mrg32k3aState &s = state.mrg32k3a;
    for (int i = 0; i < 3; ++i)
        if (s.x[i] >= kM1 || s.y[i] >= kM2) return false;
    return (s.x[0] | s.x[1] | s.x[2]) != 0 && (s.y[0] | s.y[1] | s.y[2]) != 0;
}

}  // namespace

const Generator kMrg32k3a = {VSL_BRNG_MRG32K3A, kM1 + 1, sizeof(Mrg32k3aState), seed, fill, nullptr, skip_ahead, valid};

}  // namespace zrv_ref::vsl
