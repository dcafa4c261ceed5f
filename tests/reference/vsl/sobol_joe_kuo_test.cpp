// Sobol streams of 41 .. 3667 dimensions, which use Joe and Kuo's numbers: their points against
// the Gray-code formula with direction numbers derived here by the integer recurrence from the
// committed table's polynomials and initial numbers, values worked out once from Boost's copy of
// the numbers by a separate script, the net property, images and the room a stream takes.
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "quasi_support.h"

using namespace vsl_test;

namespace {

// Dimensions 2 .. 3667: polynomial, then m_1 .. m_deg.
const uint16_t kJoeKuoRows[] = {
#include "../../../backends/reference/vsl/sobol_joe_kuo.inc"
};

int degree_of(unsigned polynomial) { return 31 - __builtin_clz(polynomial); }

// Direction numbers of dimensions 1 .. dimension (van der Corput's first) and their degrees (1 for
// van der Corput's, a (0, 1)-sequence as the dimension of a degree-1 polynomial is).
struct JoeKuo {
    std::vector<std::vector<unsigned>> v;
    std::vector<int> degree;
    std::vector<std::vector<uint64_t>> m;  // m_1 .. m_deg (none for van der Corput's)
    explicit JoeKuo(int dimension) : v{direction_numbers(1u, {})}, degree{1}, m(1) {
        size_t at = 0;
        for (int d = 1; d < dimension; ++d) {
            const unsigned polynomial = kJoeKuoRows[at];
            const int s = degree_of(polynomial);
            const std::vector<uint64_t> initial(kJoeKuoRows + at + 1, kJoeKuoRows + at + 1 + s);
            v.push_back(direction_numbers(polynomial, initial));
            degree.push_back(s);
            m.push_back(initial);
            at += 1 + s;
        }
    }
};

TEST(SobolJoeKuo, TableHoldsAllDimensions) {
    size_t at = 0;
    int rows = 0;
    while (at < sizeof kJoeKuoRows / sizeof kJoeKuoRows[0]) at += 1 + degree_of(kJoeKuoRows[at]), ++rows;
    EXPECT_EQ(at, sizeof kJoeKuoRows / sizeof kJoeKuoRows[0]);
    EXPECT_EQ(rows, 3666);
}

// The first points in all dimensions; a dimension of 41 already takes Joe and Kuo's numbers in
// its first 40 dimensions (Bratley and Fox's differ from dimension 3 on).
TEST(SobolJoeKuo, FirstPointsFollowTheRecurrence) {
    for (int dimension : {41, 100, 3667}) {
        const int points = dimension == 3667 ? 4 : 64;
        Stream stream(VSL_BRNG_SOBOL, {static_cast<unsigned>(dimension)});
        EXPECT_EQ(bits(stream.get(), dimension * points), expected_sequence(JoeKuo(dimension).v, 1, points))
            << "dimension " << dimension;
    }
}

// Coordinates of far points, reached by skip-ahead; the values come from Boost's copy of the
// numbers (boost/random/detail/sobol_table.hpp of Debian's libboost1.74-dev), not from our table.
TEST(SobolJoeKuo, KnownFarCoordinates) {
    struct Case {
        unsigned dimension, coordinate;  // coordinate 1 .. dimension
        uint32_t point;
        uint32_t expected;
    };
    const Case cases[] = {
        {41, 41, 1000003u, 0xe96ab000u},     {41, 41, 0x9e3779b9u, 0xc70e8d2bu},
        {100, 100, 1000003u, 0x0cb2d000u},   {100, 100, 0x9e3779b9u, 0xd5286e03u},
        {3667, 3666, 1000003u, 0x8ef81000u}, {3667, 3666, 0x9e3779b9u, 0xe85c6777u},
        {3667, 3667, 1000003u, 0xc8b8f000u}, {3667, 3667, 0x9e3779b9u, 0xe7f0466du},
    };
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_SOBOL, {c.dimension});
        const long long skip = (static_cast<long long>(c.point) - 1) * c.dimension + (c.coordinate - 1);
        ASSERT_EQ(vslSkipAheadStream(stream.get(), skip), VSL_STATUS_OK);
        EXPECT_EQ(bits(stream.get(), 1)[0], c.expected)
            << "dimension " << c.dimension << ", coordinate " << c.coordinate << ", point " << c.point;
    }
}

// Each dimension alone is a (0, m, 1)-net, each pair of degrees e, e' a (e + e' - 2, m, 2)-net:
// every dimension, and random pairs of those for which that t is below m.
TEST(SobolJoeKuo, DimensionsAndPairsFormNets) {
    constexpr int dimension = 100, m = 10;
    const JoeKuo numbers(dimension);
    Stream stream(VSL_BRNG_SOBOL, {static_cast<unsigned>(dimension)});
    const std::vector<std::vector<unsigned>> points = first_points(stream.get(), dimension, 1 << m);
    for (int a = 0; a < dimension; ++a) EXPECT_TRUE(is_net(points, {a}, m, 0)) << "dimension " << a + 1;
    std::mt19937 pick(2008);
    for (int checked = 0; checked < 60;) {
        const int a = static_cast<int>(pick() % dimension), b = static_cast<int>(pick() % dimension);
        const int t = numbers.degree[a] + numbers.degree[b] - 2;
        if (a == b || t >= m) continue;
        EXPECT_TRUE(is_net(points, {a, b}, m, t)) << "dimensions " << a + 1 << ", " << b + 1;
        ++checked;
    }
}

// Byte offsets in a Sobol state: the walk's 4 words, the 3667-word point, the source of the
// numbers (1: Bratley and Fox's table), 40 x 32 words of the caller's numbers, the kept table's id.
constexpr size_t kPointAt = 16, kSourceAt = 16 + 3667 * 4, kKeptIdAt = kSourceAt + 4 + 40 * 32 * 4;

// An image of a 3667-dimension stream restores it; forged ones are refused: a point that is not
// the one of its index, or the table of the first 40 dimensions for this dimension.
TEST(SobolJoeKuo, ImagesRoundTrip) {
    Stream stream(VSL_BRNG_SOBOL, {3667u});
    bits(stream.get(), 3667 * 2 + 5);
    const std::vector<char> image = image_of(stream.get());
    Stream loaded;
    ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
    EXPECT_EQ(bits(loaded.get(), 3667 + 10), bits(stream.get(), 3667 + 10));

    const size_t last = kPointAt + 3666 * 4;
    for (const std::vector<char> &forged :
         {with_state_word(image, last, state_word(image, last) ^ 1u), with_state_word(image, kSourceAt, 1u)}) {
        VSLStreamStatePtr handle = nullptr;
        EXPECT_EQ(vslLoadStreamM(&handle, forged.data()), VSL_RNG_ERROR_BAD_IMAGE);
        EXPECT_EQ(handle, nullptr);
    }
}

// The caller's numbers beyond 40 dimensions: direction numbers taken as they are (dimension 1's
// too, with the override flag), and Joe and Kuo's initial numbers with the default polynomials of
// such a dimension, which are Joe and Kuo's. Images of such streams load in this process; one
// naming a table that was never kept is refused.
TEST(SobolJoeKuo, CallersNumbersBeyondFortyDimensions) {
    constexpr unsigned directions_dimension = 45;
    std::vector<std::vector<unsigned>> v(directions_dimension);
    uint32_t x = 2024u;
    for (auto &row : v)
        for (int k = 0; k < 32; ++k) row.push_back(x = x * 69069u + 1u);
    std::vector<unsigned> by_directions = {directions_dimension, VSL_USER_QRNG_INITIAL_VALUES,
                                           VSL_USER_DIRECTION_NUMBERS | VSL_QRNG_OVERRIDE_1ST_DIM_INIT};
    for (const auto &row : v) by_directions.insert(by_directions.end(), row.begin(), row.end());

    constexpr unsigned initial_dimension = 60;
    const JoeKuo numbers(initial_dimension);
    unsigned maxdeg = 0;
    for (int e : numbers.degree) maxdeg = e > static_cast<int>(maxdeg) ? e : maxdeg;
    std::vector<unsigned> by_initial = {initial_dimension, VSL_USER_QRNG_INITIAL_VALUES,
                                        VSL_USER_INIT_DIRECTION_NUMBERS, maxdeg};
    for (const std::vector<uint64_t> &m : numbers.m)
        for (unsigned k = 0; k < maxdeg; ++k) by_initial.push_back(k < m.size() ? static_cast<unsigned>(m[k]) : 0u);

    struct Case {
        const std::vector<unsigned> &seed;
        const std::vector<std::vector<unsigned>> &v;
    };
    for (const Case &c : {Case{by_directions, v}, Case{by_initial, numbers.v}}) {
        const int dimension = static_cast<int>(c.v.size());
        Stream stream;
        ASSERT_EQ(vslNewStreamEx(stream.out(), VSL_BRNG_SOBOL, static_cast<int>(c.seed.size()), c.seed.data()),
                  VSL_STATUS_OK);
        EXPECT_EQ(bits(stream.get(), dimension * 40), expected_sequence(c.v, 1, 40)) << "dimension " << dimension;
        const std::vector<char> image = image_of(stream.get());
        Stream loaded;
        ASSERT_EQ(vslLoadStreamM(loaded.out(), image.data()), VSL_STATUS_OK);
        EXPECT_EQ(bits(loaded.get(), dimension * 3 + 1), bits(stream.get(), dimension * 3 + 1));
        VSLStreamStatePtr handle = nullptr;
        EXPECT_EQ(vslLoadStreamM(&handle, with_state_word(image, kKeptIdAt, 100000u).data()), VSL_RNG_ERROR_BAD_IMAGE);
        EXPECT_EQ(handle, nullptr);
    }

    std::vector<unsigned> too_many = by_directions, even = by_initial;
    too_many[0] = 3668u;
    even[4 + 50 * maxdeg + 1] = 2u;  // m_2 of dimension 51
    for (const std::vector<unsigned> *seed : {&too_many, &even}) {
        VSLStreamStatePtr handle = nullptr;
        EXPECT_EQ(vslNewStreamEx(&handle, VSL_BRNG_SOBOL, static_cast<int>(seed->size()), seed->data()),
                  VSL_ERROR_BADARGS);
        EXPECT_EQ(handle, nullptr);
    }
}

// A stream holds its point, not the 3667 x 32 direction numbers; other generators' stream objects
// keep the size of their own state (not that of Sobol's), and a state set up in the caller's
// memory of that size stays inside it.
TEST(SobolJoeKuo, StreamsStaySmall) {
    Stream stream(VSL_BRNG_SOBOL, {3667u});
    EXPECT_LT(vslGetStreamSize(stream.get()), 3667 * 4 + 40 * 32 * 4 + 1024);
    for (const auto &[brng, most] : {std::pair{VSL_BRNG_MCG31, 64}, std::pair{VSL_BRNG_MT19937, 4096}}) {
        VSLBRngProperties p{};
        ASSERT_EQ(vslGetBrngProperties(brng, &p), VSL_STATUS_OK);
        EXPECT_LT(p.StreamStateSize, most) << brng;
        std::vector<unsigned char> memory(static_cast<size_t>(p.StreamStateSize) + 256, 0xab);
        const unsigned seed = 7u;
        ASSERT_EQ(p.InitStream(VSL_INIT_METHOD_STANDARD, memory.data(), 1, &seed), VSL_STATUS_OK);
        EXPECT_EQ(std::vector<unsigned char>(memory.begin() + p.StreamStateSize, memory.end()),
                  std::vector<unsigned char>(256, 0xab))
            << brng;
    }
}

}  // namespace
