// SFMT19937 through libzrv.so: the authors' published output for init_gen_rand(1234), and the
// seeding and recurrence recomputed here on 128-bit words held as two 64-bit halves.
#include <cstdint>

#include "stream_support.h"

using namespace vsl_test;

namespace {

struct W128 {
    uint64_t lo, hi;
};

// The generator's 156 words, seeded and certified, then regenerated block by block.
class PlainSfmt {
public:
    explicit PlainSfmt(const std::vector<unsigned> &key) {
        uint32_t v[624];
        if (key.size() <= 1) {
            v[0] = key.empty() ? 5489u : key[0];
            for (uint32_t i = 1; i < 624; ++i) v[i] = 1812433253u * (v[i - 1] ^ (v[i - 1] >> 30)) + i;
        } else {
            by_array(key, v);
        }
        // The period certification: an even parity of the first 128 bits masked by PARITY flips
        // PARITY's lowest set bit, which is bit 0.
        const uint32_t parity[4] = {1u, 0u, 0u, 0x13c9e684u};
        uint32_t inner = 0;
        for (int i = 0; i < 4; ++i) inner ^= v[i] & parity[i];
        int ones = 0;
        for (; inner != 0; inner &= inner - 1) ++ones;
        if (ones % 2 == 0) v[0] ^= 1u;
        for (int i = 0; i < 156; ++i)
            w_[i] = {uint64_t{v[4 * i + 1]} << 32 | v[4 * i], uint64_t{v[4 * i + 3]} << 32 | v[4 * i + 2]};
    }

    std::vector<unsigned> next(int n) {
        std::vector<unsigned> r;
        while (static_cast<int>(r.size()) < n) {
            if (used_ == 624) regenerate();
            const W128 &w = w_[used_ / 4];
            const uint64_t half = used_ % 4 < 2 ? w.lo : w.hi;
            r.push_back(static_cast<unsigned>(used_ % 2 ? half >> 32 : half));
            ++used_;
        }
        return r;
    }

private:
    static void by_array(const std::vector<unsigned> &key, uint32_t *v) {
        const uint32_t n = 624, lag = 11, mid = 306, length = static_cast<uint32_t>(key.size());
        for (uint32_t i = 0; i < n; ++i) v[i] = 0x8b8b8b8bu;
        auto f1 = [](uint32_t x) { return (x ^ (x >> 27)) * 1664525u; };
        auto f2 = [](uint32_t x) { return (x ^ (x >> 27)) * 1566083941u; };
        const uint32_t steps = length + 1 > n ? length + 1 : n;
        // Step 0 adds the key length, step j (1 <= j <= length) key word j - 1; every step
        // from the first adds its index.
        for (uint32_t j = 0; j < steps; ++j) {
            const uint32_t i = j % n;
            uint32_t r = f1(v[i] ^ v[(i + mid) % n] ^ v[(i + n - 1) % n]);
            v[(i + mid) % n] += r;
            r += j == 0 ? length : key.size() >= j ? key[j - 1] + i : i;
            v[(i + mid + lag) % n] += r;
            v[i] = r;
        }
        for (uint32_t j = steps; j < steps + n; ++j) {
            const uint32_t i = j % n;
            uint32_t r = f2(v[i] + v[(i + mid) % n] + v[(i + n - 1) % n]);
            v[(i + mid) % n] ^= r;
            r -= i;
            v[(i + mid + lag) % n] ^= r;
            v[i] = r;
        }
    }

    static W128 shl8(W128 x) { return {x.lo << 8, x.hi << 8 | x.lo >> 56}; }
    static W128 shr8(W128 x) { return {x.lo >> 8 | x.hi << 56, x.hi >> 8}; }
    // Each 32-bit half of each 64-bit half shifted on its own.
    static W128 srl32(W128 x, int s) {
        auto f = [s](uint64_t h) { return (h >> 32 >> s) << 32 | (h & 0xffffffffu) >> s; };
        return {f(x.lo), f(x.hi)};
    }
    static W128 sll32(W128 x, int s) {
        auto f = [s](uint64_t h) {
            return ((h >> 32) << s & 0xffffffffu) << 32 | ((h & 0xffffffffu) << s & 0xffffffffu);
        };
        return {f(x.lo), f(x.hi)};
    }

    void regenerate() {
        const W128 mask = {0xddfecb7fdfffffefull, 0xbffffff6bffaffffull};
        W128 next[156];
        // w(k + 156) from w(k), w(k + 122), w(k + 154), w(k + 155) of the sequence of words.
        auto word = [&](int k) { return k < 156 ? w_[k] : next[k - 156]; };
        for (int i = 0; i < 156; ++i) {
            const W128 a = word(i), b = srl32(word(i + 122), 11), c = shr8(word(i + 154)), d = sll32(word(i + 155), 18),
                       x = shl8(a);
            next[i] = {a.lo ^ x.lo ^ (b.lo & mask.lo) ^ c.lo ^ d.lo, a.hi ^ x.hi ^ (b.hi & mask.hi) ^ c.hi ^ d.hi};
        }
        for (int i = 0; i < 156; ++i) w_[i] = next[i];
        used_ = 0;
    }

    W128 w_[156];
    int used_ = 624;
};

TEST(Sfmt19937, MatchesTheAuthorsOutputForInitGenRand1234) {
    Stream stream(VSL_BRNG_SFMT19937, {1234u});
    const std::vector<unsigned> published = {3440181298u, 1564997079u, 1510669302u, 2930277156u, 1452439940u,
                                             3796268453u, 423124208u,  2143818589u, 3827219408u, 2987036003u};
    EXPECT_EQ(bits(stream.get(), 10), published);
}

// One word seeds with init_gen_rand (5489 without words), several with init_by_array: keys
// shorter and longer than the 624 state words. Seeds 1234 and 2 need the period certification's
// flip, 1 does not.
TEST(Sfmt19937, FollowsTheSeedingAndTheRecurrence) {
    std::vector<unsigned> long_key;
    for (unsigned i = 0; i < 700; ++i) long_key.push_back(i * 2654435761u);
    const std::vector<std::vector<unsigned>> keys = {
        {}, {0u}, {1u}, {2u}, {1234u}, {4294967295u}, {0x1234u, 0x5678u, 0x9abcu, 0xdef0u}, {7u, 8u}, long_key,
    };
    for (const std::vector<unsigned> &key : keys) {
        VSLStreamStatePtr handle = nullptr;
        ASSERT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SFMT19937, static_cast<int>(key.size()), key.data()), VSL_STATUS_OK);
        PlainSfmt plain(key);
        EXPECT_EQ(bits(handle, 2000), plain.next(2000)) << key.size() << " seed words";
        EXPECT_EQ(vslDeleteStream(&handle), VSL_STATUS_OK);
    }
}

TEST(Sfmt19937, RefusesLeapfrogAndKeepsItsState) {
    Stream stream(VSL_BRNG_SFMT19937, {1234u});
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(bits(stream.get(), 1)[0], 3440181298u);
}

}  // namespace
