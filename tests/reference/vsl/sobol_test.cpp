// The Sobol sequence through libzrv.so: the first points worked out by hand, the net property of
// the default direction numbers, the caller's numbers against the Gray-code formula computed here,
// skip-ahead, leapfrog, images and the seed errors.
#include <cstdint>
#include <cstring>
#include <vector>

#include "quasi_support.h"

using namespace vsl_test;

namespace {

TEST(Sobol, FirstPointsOfTheFirstThreeDimensions) {
    // v = 1/2, 1/4, 1/8 | 1/2, 3/4, 5/8 | 1/2, 1/4, 7/8 (m = 1, 1, 7 for x^2 + x + 1).
    const double expected[][3] = {{0.5, 0.5, 0.5},       {0.75, 0.25, 0.75},    {0.25, 0.75, 0.25},
                                  {0.375, 0.375, 0.625}, {0.875, 0.875, 0.125}, {0.625, 0.125, 0.375}};
    Stream stream(VSL_BRNG_SOBOL, {3u});
    std::vector<double> r(18);
    ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream.get(), 18, r.data(), 0.0, 1.0), VSL_STATUS_OK);
    for (int i = 0; i < 6; ++i)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(r[3 * i + d], expected[i][d]) << "point " << i + 1 << ", dimension " << d + 1;
}

// Without a seed word, and for a dimension out of 1 .. 3667, the sequence is van der Corput's.
TEST(Sobol, DefaultsToOneDimension) {
    const std::vector<unsigned> corput = direction_numbers(1u, {});
    std::vector<unsigned> expected;
    for (uint32_t n = 1; n <= 40; ++n) expected.push_back(gray_code_point(corput, n));
    for (std::initializer_list<unsigned> seeds : {std::initializer_list<unsigned>{}, {0u}, {3668u}, {1u}}) {
        Stream stream(VSL_BRNG_SOBOL, seeds);
        EXPECT_EQ(bits(stream.get(), 40), expected);
    }
}

// Each pair of the 40 default dimensions (polynomial degrees e, e') is a (e + e' - 2, 2)-sequence
// in base 2: the first 2^m points are a net whenever that t is below m. Wrong or transposed
// initial numbers break it.
TEST(Sobol, DefaultDimensionsPairwiseFormNets) {
    const int degrees[40] = {1, 1, 2, 3, 3, 4, 4, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7,
                             7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8};
    constexpr int m = 10;
    Stream stream(VSL_BRNG_SOBOL, {40u});
    const std::vector<std::vector<unsigned>> points = first_points(stream.get(), 40, 1 << m);
    for (int a = 0; a < 40; ++a) {
        EXPECT_TRUE(is_net(points, {a}, m, 0)) << "dimension " << a + 1;
        for (int b = a + 1; b < 40; ++b) {
            const int t = degrees[a] + degrees[b] - 2;
            if (t < m) {
                EXPECT_TRUE(is_net(points, {a, b}, m, t)) << "dimensions " << a + 1 << ", " << b + 1;
            }
        }
    }
    EXPECT_TRUE(is_net(points, {0, 1, 2, 3, 4}, m, 5));
}

// Joe and Kuo's first polynomials and initial numbers, given by the caller.
const unsigned kPolynomials[] = {1u, 3u, 7u, 11u, 13u, 19u};
const std::vector<std::vector<uint64_t>> kInitial = {{1}, {1}, {1, 3}, {1, 3, 1}, {1, 1, 1}, {1, 1, 3, 3}};
constexpr unsigned kMaxdeg = 4;

std::vector<unsigned> user_seed(unsigned flags) {
    std::vector<unsigned> seed = {6u, VSL_USER_QRNG_INITIAL_VALUES, flags};
    if (flags & VSL_USER_PRIMITIVE_POLYMS) seed.insert(seed.end(), std::begin(kPolynomials), std::end(kPolynomials));
    seed.push_back(kMaxdeg);
    for (const std::vector<uint64_t> &m : kInitial)
        for (unsigned k = 0; k < kMaxdeg; ++k) seed.push_back(k < m.size() ? static_cast<unsigned>(m[k]) : 0u);
    return seed;
}

TEST(Sobol, CallersPolynomialsAndInitialNumbers) {
    std::vector<std::vector<unsigned>> v;
    for (int d = 0; d < 6; ++d) v.push_back(direction_numbers(kPolynomials[d], kInitial[d]));
    const std::vector<unsigned> seed = user_seed(VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS);
    VSLStreamStatePtr handle = nullptr;
    ASSERT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, static_cast<int>(seed.size()), seed.data()), VSL_STATUS_OK);
    EXPECT_EQ(bits(handle, 6 * 300), expected_sequence(v, 1, 300));
    vslDeleteStream(&handle);
}

// The caller's direction numbers are taken as they are; dimension 1 stays van der Corput's unless
// the override flag is given.
TEST(Sobol, CallersDirectionNumbers) {
    std::vector<std::vector<unsigned>> v(3);
    uint32_t x = 12345u;
    for (auto &dimension : v)
        for (int k = 0; k < 32; ++k) dimension.push_back(x = x * 69069u + 1u);
    for (bool override_first : {false, true}) {
        std::vector<unsigned> seed = {
            3u, VSL_USER_QRNG_INITIAL_VALUES,
            VSL_USER_DIRECTION_NUMBERS | (override_first ? VSL_QRNG_OVERRIDE_1ST_DIM_INIT : 0u)};
        for (const auto &dimension : v) seed.insert(seed.end(), dimension.begin(), dimension.end());
        VSLStreamStatePtr handle = nullptr;
        ASSERT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, static_cast<int>(seed.size()), seed.data()), VSL_STATUS_OK);
        std::vector<std::vector<unsigned>> used = v;
        if (!override_first) used[0] = direction_numbers(1u, {});
        EXPECT_EQ(bits(handle, 3 * 100), expected_sequence(used, 1, 100)) << "override " << override_first;
        vslDeleteStream(&handle);
    }
}

TEST(Sobol, RefusesBadCallersNumbers) {
    const unsigned both = VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS;
    std::vector<unsigned> good = user_seed(both);
    struct Case {
        const char *what;
        std::vector<unsigned> seed;
    };
    std::vector<Case> cases;
    auto changed = [&](const char *what, size_t at, unsigned value) {
        std::vector<unsigned> s = good;
        s[at] = value;
        cases.push_back({what, s});
    };
    changed("dimension 0", 0, 0u);
    changed("dimension 3668", 0, 3668u);
    changed("no flags", 2, 0u);
    changed("even polynomial", 3 + 2, 6u);
    changed("maxdeg 0", 3 + 6, 0u);
    changed("maxdeg below a degree", 3 + 6, 3u);
    changed("even initial number", 3 + 6 + 1 + 4 * 3 + 1, 2u);       // m_2 of dimension 4
    changed("initial number too large", 3 + 6 + 1 + 4 * 5 + 2, 9u);  // m_3 of dimension 6
    cases.push_back({"one word short", std::vector<unsigned>(good.begin(), good.end() - 1)});
    cases.push_back({"no flags word", {6u, VSL_USER_QRNG_INITIAL_VALUES}});
    cases.push_back({"direction numbers short", {2u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_DIRECTION_NUMBERS, 1u}});
    for (const Case &c : cases) {
        VSLStreamStatePtr handle = nullptr;
        EXPECT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, static_cast<int>(c.seed.size()), c.seed.data()),
                  VSL_ERROR_BADARGS)
            << c.what;
        EXPECT_EQ(handle, nullptr) << c.what;
    }
}

// Skipping n coordinates equals generating and discarding them, within a point, across points and
// far along (point 2^20 + 3 against the formula).
TEST(Sobol, SkipAheadEqualsDiscarding) {
    for (int used : {0, 1, 4, 5}) {
        for (long long skip : {0LL, 1LL, 2LL, 5LL, 6LL, 7LL, 100LL, 3001LL}) {
            Stream skipped(VSL_BRNG_SOBOL, {5u}), generated(VSL_BRNG_SOBOL, {5u});
            bits(skipped.get(), used);
            ASSERT_EQ(vslSkipAheadStream(skipped.get(), skip), VSL_STATUS_OK);
            bits(generated.get(), used + static_cast<int>(skip));
            EXPECT_EQ(bits(skipped.get(), 50), bits(generated.get(), 50)) << used << " used, skip " << skip;
        }
    }
    const unsigned seed[] = {2u, VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_PRIMITIVE_POLYMS, 1u, 3u};
    VSLStreamStatePtr handle = nullptr;
    ASSERT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, 5, seed), VSL_STATUS_OK);
    ASSERT_EQ(vslSkipAheadStream(handle, 2LL * ((1 << 20) + 2) + 1), VSL_STATUS_OK);
    const std::vector<std::vector<unsigned>> v = {direction_numbers(1u, {}), direction_numbers(3u, {1})};
    const std::vector<unsigned> expected = expected_sequence(v, (1u << 20) + 3, 2);
    EXPECT_EQ(bits(handle, 3), std::vector<unsigned>(expected.begin() + 1, expected.end()));
    vslDeleteStream(&handle);
}

// Stream k of nstreams == dimension hands out coordinate k of each point, from the first point whose
// coordinate k is still to come; another nstreams is refused and leaves the stream as it was.
TEST(Sobol, LeapfrogSelectsACoordinate) {
    Stream whole(VSL_BRNG_SOBOL, {4u});
    const std::vector<unsigned> sequence = bits(whole.get(), 4 * 30);
    for (int k = 0; k < 4; ++k) {
        Stream part(VSL_BRNG_SOBOL, {4u});
        bits(part.get(), 2);  // coordinates 0 and 1 of point 1
        ASSERT_EQ(vslLeapfrogStream(part.get(), k, 4), VSL_STATUS_OK);
        const std::vector<unsigned> r = bits(part.get(), 20);
        const int first = k < 2 ? 1 : 0;
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(r[i], sequence[4 * (first + i) + k]) << "coordinate " << k << ", value " << i;
        ASSERT_EQ(vslSkipAheadStream(part.get(), 3), VSL_STATUS_OK);
        EXPECT_EQ(bits(part.get(), 1)[0], sequence[4 * (first + 23) + k]);
    }
    Stream refused(VSL_BRNG_SOBOL, {4u});
    EXPECT_EQ(vslLeapfrogStream(refused.get(), 0, 3), VSL_ERROR_BADARGS);
    EXPECT_EQ(vslLeapfrogStream(refused.get(), 1, 2), VSL_ERROR_BADARGS);
    EXPECT_EQ(bits(refused.get(), 8), std::vector<unsigned>(sequence.begin(), sequence.begin() + 8));
}

// An image restores the walk, the caller's numbers and a leapfrog; an image whose point does not
// belong to its index is refused.
TEST(Sobol, ImagesRoundTrip) {
    const std::vector<unsigned> seed = user_seed(VSL_USER_PRIMITIVE_POLYMS | VSL_USER_INIT_DIRECTION_NUMBERS);
    VSLStreamStatePtr handle = nullptr;
    ASSERT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, static_cast<int>(seed.size()), seed.data()), VSL_STATUS_OK);
    bits(handle, 77);
    ASSERT_EQ(vslLeapfrogStream(handle, 2, 6), VSL_STATUS_OK);
    const int size = vslGetStreamSize(handle);
    ASSERT_GT(size, 0);
    std::vector<char> image(static_cast<size_t>(size));
    ASSERT_EQ(vslSaveStreamM(handle, image.data()), VSL_STATUS_OK);
    Stream loaded;
    ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
    EXPECT_EQ(bits(loaded.get(), 100), bits(handle, 100));
    vslDeleteStream(&handle);

    // Header: 24 bytes, the checksum at 20; the walk's 4 words, then the point.
    uint32_t checksum = 2166136261u;
    image[24 + 16] ^= 1;
    for (size_t i = 24; i < image.size(); ++i) checksum = (checksum ^ static_cast<unsigned char>(image[i])) * 16777619u;
    std::memcpy(image.data() + 20, &checksum, 4);
    VSLStreamStatePtr forged = nullptr;
    EXPECT_EQ(vslLoadStreamM(&forged, image.data()), VSL_RNG_ERROR_BAD_IMAGE);
    EXPECT_EQ(forged, nullptr);
}

}  // namespace
