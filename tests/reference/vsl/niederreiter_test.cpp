// The Niederreiter sequence through libzrv.so: van der Corput's and Pascal's matrices for the first
// two dimensions, the generating matrices by long division, the net property that the construction guarantees (t = sum
// of deg p_i - 1), skip-ahead, leapfrog, images, the seed words and the caller's polynomials or matrices.
#include <cstdint>
#include <vector>

#include "quasi_support.h"

using namespace vsl_test;

namespace {

// Degrees of the irreducible polynomials over GF(2) in order: 2 of degree 1, 1 of degree 2, then
// 2, 3, 6, 9, 18, 30, 56, 99, 186 of degrees 3 .. 11.
std::vector<int> degrees(int dimensions) {
    const int count[] = {2, 1, 2, 3, 6, 9, 18, 30, 56, 99, 186};
    std::vector<int> r;
    for (int e = 1; e <= 11; ++e)
        for (int i = 0; i < count[e - 1]; ++i) r.push_back(e);
    r.resize(static_cast<size_t>(dimensions));
    return r;
}

// Dimension 1 (polynomial x) is van der Corput's sequence; dimension 2 (x + 1) has Pascal's
// matrix mod 2: column r holds bit j (weight 2^-(j+1)) when j is a binomial sub-pattern of r.
TEST(Niederreiter, FirstTwoDimensions) {
    std::vector<unsigned> corput(32), pascal(32, 0u);
    for (int r = 0; r < 32; ++r) {
        corput[r] = 1u << (31 - r);
        for (int j = 0; j < 32; ++j)
            if ((r & j) == j) pascal[r] |= 1u << (31 - j);
    }
    Stream stream(VSL_BRNG_NIEDERR, {2u});
    const std::vector<unsigned> r = bits(stream.get(), 2 * 2000);
    for (uint32_t n = 1; n <= 2000; ++n) {
        ASSERT_EQ(r[2 * (n - 1)], gray_code_point(corput, n)) << "point " << n;
        ASSERT_EQ(r[2 * (n - 1) + 1], gray_code_point(pascal, n)) << "point " << n;
    }
}

int degree(uint64_t p) { return 63 - __builtin_clzll(p); }

uint64_t times(uint64_t a, uint64_t b) {
    uint64_t r = 0;
    for (; b != 0; b >>= 1, a <<= 1)
        if (b & 1) r ^= a;
    return r;
}

uint64_t modulo(uint64_t a, uint64_t b) {
    while (a != 0 && degree(a) >= degree(b)) a ^= b << (degree(a) - degree(b));
    return a;
}

// Whether p has no factor of degree 1 .. deg(p) / 2, by trial division.
bool is_irreducible(uint64_t p) {
    for (uint64_t q = 2; 2 * degree(q) <= degree(p); ++q)
        if (modulo(p, q) == 0) return false;
    return true;
}

// The i-th irreducible polynomial over GF(2) (i from 0), by trial division.
uint64_t irreducible(int i) {
    for (uint64_t p = 2;; ++p) {
        bool prime = true;
        for (uint64_t q = 2; prime && 2 * degree(q) <= degree(p); ++q) prime = modulo(p, q) != 0;
        if (prime && i-- == 0) return p;
    }
}

// The direction numbers of irreducible polynomial p (degree e) by long division: row j = q e + u
// of the generating matrix holds the coefficients of x^-1, x^-2, ... of x^u g / p^(q+1), where
// g = floor(p^(q+1) (1 + x + ... + x^(e-1)) / x^((q+1) e)) is the numerator whose expansion
// starts with the e ones that Bratley, Fox and Niederreiter's program puts after the zeros.
std::vector<unsigned> long_division_directions(uint64_t p) {
    const int e = degree(p);
    std::vector<unsigned> v(32, 0u);
    for (int j = 0; j < 32; ++j) {
        const int q = j / e, u = j % e;
        uint64_t power = 1;
        for (int k = 0; k <= q; ++k) power = times(power, p);
        const uint64_t g = times(power, (uint64_t{1} << e) - 1) >> ((q + 1) * e);
        uint64_t remainder = modulo(g << u, power);
        for (int r = 0; r < 32; ++r) {
            remainder <<= 1;
            if ((remainder >> degree(power)) & 1) {
                v[r] |= 1u << (31 - j);
                remainder ^= power;
            }
        }
    }
    return v;
}

TEST(Niederreiter, GeneratingMatricesByLongDivision) {
    Stream stream(VSL_BRNG_NIEDERR, {318u});
    const std::vector<unsigned> r = bits(stream.get(), 318 * 64);
    for (int d : {2, 3, 4, 5, 6, 7, 8, 13, 40, 100, 226, 227, 317}) {
        const std::vector<unsigned> v = long_division_directions(irreducible(d));
        for (uint32_t n = 1; n <= 64; ++n)
            ASSERT_EQ(r[318 * (n - 1) + d], gray_code_point(v, n)) << "dimension " << d + 1 << ", point " << n;
    }
}

TEST(Niederreiter, FirstDimensionsFormNets) {
    constexpr int m = 11;
    Stream stream(VSL_BRNG_NIEDERR, {41u});
    const std::vector<std::vector<unsigned>> points = first_points(stream.get(), 41, 1 << m);
    EXPECT_TRUE(is_net(points, {0, 1, 2, 3, 4}, m, 5));
    const std::vector<int> pair_degrees = degrees(41);
    for (int a = 0; a < 41; ++a)
        for (int b = a + 1; b < 41; ++b) {
            const int t = pair_degrees[a] + pair_degrees[b] - 2;
            if (t < m) {
                EXPECT_TRUE(is_net(points, {a, b}, m, t)) << "dimensions " << a + 1 << ", " << b + 1;
            }
        }
}

// All 318 dimensions, up to degree 11: each alone is a (deg p - 1, 1)-sequence.
TEST(Niederreiter, AllDimensionsAloneFormNets) {
    constexpr int m = 12;
    const std::vector<int> e = degrees(318);
    Stream stream(VSL_BRNG_NIEDERR, {318u});
    const std::vector<std::vector<unsigned>> points = first_points(stream.get(), 318, 1 << m);
    for (int d = 0; d < 318; ++d) EXPECT_TRUE(is_net(points, {d}, m, e[d] - 1)) << "dimension " << d + 1;
}

// No seed word, 0 or 319 give dimension 1.
TEST(Niederreiter, SeedWords) {
    Stream one(VSL_BRNG_NIEDERR, {1u});
    const std::vector<unsigned> expected = bits(one.get(), 30);
    for (std::initializer_list<unsigned> seeds : {std::initializer_list<unsigned>{}, {0u}, {319u}}) {
        Stream stream(VSL_BRNG_NIEDERR, seeds);
        EXPECT_EQ(bits(stream.get(), 30), expected);
    }
}

std::vector<unsigned> user_polynomials(const std::vector<unsigned> &polynomials) {
    std::vector<unsigned> seed = {static_cast<unsigned>(polynomials.size()), VSL_USER_QRNG_INITIAL_VALUES,
                                  VSL_USER_IRRED_POLYMS};
    seed.insert(seed.end(), polynomials.begin(), polynomials.end());
    return seed;
}

// The caller's polynomials make the same matrices as the default construction: the first eight
// irreducible polynomials, in another order, give the default stream's coordinates in that order.
TEST(Niederreiter, CallersPolynomialsInAnotherOrder) {
    const int order[] = {7, 2, 0, 5, 1, 6, 3, 4};
    std::vector<unsigned> polynomials;
    for (int d : order) polynomials.push_back(static_cast<unsigned>(irreducible(d)));
    const std::vector<unsigned> seed = user_polynomials(polynomials);
    Stream stream, default_order(VSL_BRNG_NIEDERR, {8u});
    ASSERT_EQ(vslNewStreamEx(stream.out(), VSL_BRNG_NIEDERR, static_cast<int>(seed.size()), seed.data()),
              VSL_STATUS_OK);
    const std::vector<unsigned> r = bits(stream.get(), 8 * 300), expected = bits(default_order.get(), 8 * 300);
    for (int n = 0; n < 300; ++n)
        for (int d = 0; d < 8; ++d)
            ASSERT_EQ(r[8 * n + d], expected[8 * n + order[d]]) << "point " << n + 1 << ", dimension " << d + 1;
}

// Polynomials of the caller's, up to degree 16, against the generating matrices by long division;
// the caller's matrices taken as they are. Images of both load in this process; one naming a
// table that was never kept is refused.
TEST(Niederreiter, CallersPolynomialsAndMatrices) {
    const std::vector<unsigned> polynomials = {0x1002du, 0x201bu, 0x83u, 3u, 0x805u, 0x25u};
    std::vector<std::vector<unsigned>> by_division;
    for (unsigned p : polynomials) {
        ASSERT_TRUE(is_irreducible(p)) << p;
        by_division.push_back(long_division_directions(p));
    }
    std::vector<std::vector<unsigned>> columns(3);
    uint32_t x = 318u;
    for (auto &row : columns)
        for (int k = 0; k < 32; ++k) row.push_back(x = x * 69069u + 1u);
    std::vector<unsigned> by_matrices = {3u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_DIRECTION_NUMBERS};
    for (const auto &row : columns) by_matrices.insert(by_matrices.end(), row.begin(), row.end());

    struct Case {
        std::vector<unsigned> seed;
        const std::vector<std::vector<unsigned>> &v;
    };
    for (const Case &c : {Case{user_polynomials(polynomials), by_division}, Case{by_matrices, columns}}) {
        const int dimension = static_cast<int>(c.v.size());
        Stream stream;
        ASSERT_EQ(vslNewStreamEx(stream.out(), VSL_BRNG_NIEDERR, static_cast<int>(c.seed.size()), c.seed.data()),
                  VSL_STATUS_OK);
        EXPECT_EQ(bits(stream.get(), dimension * 64), expected_sequence(c.v, 1, 64)) << "dimension " << dimension;
        const std::vector<char> image = image_of(stream.get());
        Stream loaded;
        ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
        EXPECT_EQ(bits(loaded.get(), 7), bits(stream.get(), 7));
        VSLStreamStatePtr handle = nullptr;
        // State: the walk's 4 words, the 318-word point, the kept table's id.
        EXPECT_EQ(vslLoadStreamM(&handle, with_state_word(image, 16 + 318 * 4, 100000u).data()),
                  VSL_RNG_ERROR_BAD_IMAGE);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST(Niederreiter, RefusesBadCallersNumbers) {
    struct Case {
        const char *what;
        std::vector<unsigned> seed;
    };
    const Case cases[] = {
        {"reducible, x^2 + 1", user_polynomials({2u, 5u})},
        {"reducible, x^31 + 1", user_polynomials({0x80000001u})},
        {"constant", user_polynomials({1u, 2u})},
        {"zero", user_polynomials({0u})},
        {"twice the same", user_polynomials({3u, 7u, 3u})},
        {"no flag", {1u, VSL_USER_QRNG_INITIAL_VALUES, 0u, 2u}},
        {"dimension 0", {0u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS}},
        {"dimension 319", {319u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS, 2u}},
        {"polynomials short", {2u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS, 2u}},
        {"matrices short", {1u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_DIRECTION_NUMBERS, 1u}},
        {"no flags word", {1u, VSL_USER_QRNG_INITIAL_VALUES}},
    };
    for (const Case &c : cases) {
        VSLStreamStatePtr handle = nullptr;
        EXPECT_EQ(vslNewStreamEx(&handle, VSL_BRNG_NIEDERR, static_cast<int>(c.seed.size()), c.seed.data()),
                  VSL_ERROR_BADARGS)
            << c.what;
        EXPECT_EQ(handle, nullptr) << c.what;
    }
    // x^31 + x^3 + 1 is irreducible (a primitive trinomial).
    const std::vector<unsigned> high = user_polynomials({0x80000009u, 2u});
    Stream accepted;
    EXPECT_EQ(vslNewStreamEx(accepted.out(), VSL_BRNG_NIEDERR, static_cast<int>(high.size()), high.data()),
              VSL_STATUS_OK);
}

TEST(Niederreiter, SkipAheadEqualsDiscarding) {
    for (int used : {0, 2, 7}) {
        for (long long skip : {0LL, 1LL, 6LL, 7LL, 8LL, 701LL, 5000LL}) {
            Stream skipped(VSL_BRNG_NIEDERR, {7u}), generated(VSL_BRNG_NIEDERR, {7u});
            bits(skipped.get(), used);
            ASSERT_EQ(vslSkipAheadStream(skipped.get(), skip), VSL_STATUS_OK);
            bits(generated.get(), used + static_cast<int>(skip));
            EXPECT_EQ(bits(skipped.get(), 30), bits(generated.get(), 30)) << used << " used, skip " << skip;
        }
    }
}

TEST(Niederreiter, LeapfrogAndImages) {
    Stream whole(VSL_BRNG_NIEDERR, {3u});
    const std::vector<unsigned> sequence = bits(whole.get(), 3 * 40);
    Stream part(VSL_BRNG_NIEDERR, {3u});
    EXPECT_EQ(vslLeapfrogStream(part.get(), 1, 2), VSL_ERROR_BADARGS);
    ASSERT_EQ(vslLeapfrogStream(part.get(), 1, 3), VSL_STATUS_OK);
    const std::vector<unsigned> r = bits(part.get(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r[i], sequence[3 * i + 1]) << i;

    std::vector<char> image(static_cast<size_t>(vslGetStreamSize(part.get())));
    ASSERT_EQ(vslSaveStreamM(part.get(), image.data()), VSL_STATUS_OK);
    Stream loaded;
    ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
    EXPECT_EQ(bits(loaded.get(), 20), bits(part.get(), 20));
}

}  // namespace
