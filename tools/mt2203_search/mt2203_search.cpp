// Finds the parameters of the reference back-end's MT2203 twister, in the manner of Matsumoto and
// Nishimura's dynamic creator: w = 32, n = 69, m = 34, r = 5 (n w - r = 2203), matrix vector a
// drawn at random (top bit set) until the recurrence's characteristic polynomial f is irreducible.
// 2^2203 - 1 being a Mersenne prime, irreducible means primitive: the period is 2^2203 - 1.
//
// f is the minimal polynomial (Berlekamp-Massey) of one output bit over 2 * 2203 steps; it is
// accepted when its degree is 2203, it has no factor of degree <= 16 (a sieve:
// gcd(prod (x^(2^k) - x), f) == 1) and x^(2^2203) == x mod f, which proves irreducibility.
// The program also prints x^(2^1000) mod f, the jump polynomial that separates the members, and
// tempering masks b, c drawn from the same generator (they do not affect the period).
// Built and run natively, once:  g++ -O2 -std=c++17 mt2203_search.cpp -o s && ./s
// Its output is kept in backends/reference/vsl/mt2203_parameters.h.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kN = 69, kM = 34, kDegree = 2203;
constexpr uint32_t kUpper = 0xffffffe0u, kLower = 0x1fu;
constexpr int kWords = (2 * kDegree + 64) / 64 + 1;  // a product of two residues fits

using Poly = std::vector<uint64_t>;  // bit i: coefficient of x^i

uint64_t rng_state = 0x2203c0ffee123457ull;
uint32_t draw() {  // xorshift64*, a fixed seed: the search is repeatable
    rng_state ^= rng_state >> 12;
    rng_state ^= rng_state << 25;
    rng_state ^= rng_state >> 27;
    return static_cast<uint32_t>((rng_state * 2685821657736338717ull) >> 32);
}

bool bit(const Poly &p, int i) { return (p[i >> 6] >> (i & 63)) & 1; }
void flip(Poly &p, int i) { p[i >> 6] ^= uint64_t{1} << (i & 63); }
int degree(const Poly &p) {
    for (int w = kWords - 1; w >= 0; --w)
        if (p[w]) return w * 64 + 63 - __builtin_clzll(p[w]);
    return -1;
}
Poly zero() { return Poly(kWords, 0); }

// p ^= q << s
void add_shifted(Poly &p, const Poly &q, int s) {
    const int words = s >> 6, bits = s & 63;
    for (int w = kWords - 1; w >= words; --w) {
        uint64_t v = q[w - words] << bits;
        if (bits && w - words - 1 >= 0) v |= q[w - words - 1] >> (64 - bits);
        p[w] ^= v;
    }
}

Poly reduce(Poly p, const Poly &f) {
    const int df = degree(f);
    for (int d = degree(p); d >= df; --d)
        if (bit(p, d)) add_shifted(p, f, d - df);
    return p;
}

Poly mulmod(const Poly &a, const Poly &b, const Poly &f) {
    Poly r = zero();
    for (int i = 0, d = degree(b); i <= d; ++i)
        if (bit(b, i)) add_shifted(r, a, i);
    return reduce(r, f);
}

Poly gcd(Poly a, Poly b) {
    while (degree(b) >= 0) {
        a = reduce(a, b);
        std::swap(a, b);
    }
    return a;
}

// One step of the recurrence on a ring of n words; returns the new word.
uint32_t step(std::vector<uint32_t> &x, int &i, uint32_t a) {
    const uint32_t y = (x[i] & kUpper) | (x[(i + 1) % kN] & kLower);
    x[i] = x[(i + kM) % kN] ^ (y >> 1) ^ ((y & 1) ? a : 0u);
    const uint32_t out = x[i];
    i = (i + 1) % kN;
    return out;
}

// The characteristic polynomial of the top output bit's sequence (Berlekamp-Massey).
Poly minimal_polynomial(uint32_t a) {
    std::vector<uint32_t> x(kN);
    for (uint32_t &w : x) w = draw();
    int at = 0;
    const int length = 2 * kDegree;
    std::vector<int> s(length);
    for (int k = 0; k < length; ++k) s[k] = static_cast<int>(step(x, at, a) >> 31);
    Poly c = zero(), b = zero();
    c[0] = b[0] = 1;
    int l = 0, m = 1;
    for (int n = 0; n < length; ++n) {
        int d = s[n];
        for (int i = 1; i <= l; ++i) d ^= bit(c, i) & s[n - i];
        if (d == 0) {
            ++m;
        } else if (2 * l <= n) {
            const Poly t = c;
            add_shifted(c, b, m);
            l = n + 1 - l;
            b = t;
            m = 1;
        } else {
            add_shifted(c, b, m);
            ++m;
        }
    }
    Poly f = zero();  // x^l c(1/x)
    for (int i = 0; i <= l; ++i)
        if (bit(c, i)) flip(f, l - i);
    return f;
}

Poly x_poly() {
    Poly p = zero();
    flip(p, 1);
    return p;
}

bool irreducible(const Poly &f) {
    Poly h = x_poly(), product = zero();
    product[0] = 1;
    for (int k = 1; k <= 16; ++k) {
        h = mulmod(h, h, f);
        Poly t = h;
        flip(t, 1);
        product = mulmod(product, t, f);
    }
    const Poly g = gcd(f, product);
    if (degree(g) != 0) return false;
    for (int k = 17; k <= kDegree; ++k) h = mulmod(h, h, f);
    return h == x_poly();
}

void print_words(const char *name, const Poly &p, int bits) {
    std::printf("%s", name);
    for (int w = 0; w * 32 < bits; ++w)
        std::printf("%s0x%08xu", w % 6 ? ", " : ",\n    ", static_cast<uint32_t>(p[w / 2] >> (32 * (w % 2))));
    std::printf("\n");
}

}  // namespace

int main() {
    for (int tries = 1;; ++tries) {
        const uint32_t a = draw() | 0x80000000u;
        const Poly f = minimal_polynomial(a);
        if (degree(f) != kDegree || !irreducible(f)) continue;
        Poly jump = x_poly();
        for (int k = 0; k < 1000; ++k) jump = mulmod(jump, jump, f);
        std::printf("tries %d\na 0x%08xu\nb 0x%08xu\nc 0x%08xu\n", tries, a, draw() & 0xfffffff0u,
                    draw() & 0xfffe0000u);
        print_words("f", f, kDegree + 1);
        print_words("x^(2^1000) mod f", jump, kDegree);
        return 0;
    }
}
