// The non-deterministic source through libzrv.so: streams from RDRAND where the processor has it
// and from getrandom() (RDRAND disabled through ZRV_VSL_NO_RDRAND), their bits balanced, the
// unsupported status when no source works or the seed names none, and the operations that a
// sequence that cannot be repeated does not have.
#include <cstdlib>

#include "stream_support.h"

using namespace vsl_test;

namespace {

class NondeterministicSources : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) setenv("ZRV_VSL_NO_RDRAND", "1", 1);
    }
    void TearDown() override { unsetenv("ZRV_VSL_NO_RDRAND"); }
};

// 4096 words: each bit position, and all 131072 bits, are ones about half the time. A count of
// ones is Binomial(4096, 1/2), sd 32: 6 sd (1856..2240) is missed by chance with probability
// 2e-9 per position; the total's sd is 181. Two draws of 4096 words do not repeat.
TEST_P(NondeterministicSources, BitsAreBalanced) {
    for (const std::vector<unsigned> &seeds : {std::vector<unsigned>{}, std::vector<unsigned>{VSL_BRNG_RDRAND, 3u}}) {
        VSLStreamStatePtr stream = nullptr;
        ASSERT_EQ(vslNewStreamEx(&stream, VSL_BRNG_NONDETERM, static_cast<int>(seeds.size()), seeds.data()),
                  VSL_STATUS_OK);
        const std::vector<unsigned> words = bits(stream, 4096);
        int ones[32] = {}, total = 0;
        for (unsigned w : words)
            for (int bit = 0; bit < 32; ++bit) ones[bit] += (w >> bit) & 1;
        for (int bit = 0; bit < 32; ++bit) {
            EXPECT_GE(ones[bit], 1856) << "bit " << bit;
            EXPECT_LE(ones[bit], 2240) << "bit " << bit;
            total += ones[bit];
        }
        EXPECT_NEAR(total, 65536, 6 * 181);
        EXPECT_NE(bits(stream, 4096), words);
        ASSERT_EQ(vslDeleteStream(&stream), VSL_STATUS_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(HardwareWhereAvailableAndKernel, NondeterministicSources, ::testing::Values(false, true));

TEST(Nondeterministic, UnsupportedWithoutASource) {
    const unsigned other_source = 1;
    VSLStreamStatePtr stream = nullptr;
    EXPECT_EQ(vslNewStream(&stream, VSL_BRNG_NONDETERM, other_source), VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED);
    setenv("ZRV_VSL_NO_RDRAND", "1", 1);
    setenv("ZRV_VSL_NO_GETRANDOM", "1", 1);
    EXPECT_EQ(vslNewStream(&stream, VSL_BRNG_NONDETERM, VSL_BRNG_RDRAND), VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED);
    unsetenv("ZRV_VSL_NO_RDRAND");
    unsetenv("ZRV_VSL_NO_GETRANDOM");
    EXPECT_EQ(stream, nullptr);
}

// No leapfrog, skip-ahead or image; copies and the distributions work.
TEST(Nondeterministic, HasNoReproducibleOperations) {
    Stream stream(VSL_BRNG_NONDETERM, {VSL_BRNG_RDRAND}), copy;
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(vslSkipAheadStream(stream.get(), 1), VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED);
    EXPECT_EQ(vslGetStreamSize(stream.get()), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
    std::vector<char> image(4096, 'x');
    EXPECT_EQ(vslSaveStreamM(stream.get(), image.data()), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
    EXPECT_EQ(image[0], 'x');
    ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
    EXPECT_EQ(vslGetStreamStateBrng(copy.get()), VSL_BRNG_NONDETERM);
    std::vector<double> u(1000);
    ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, copy.get(), 1000, u.data(), 2.0, 3.0), VSL_STATUS_OK);
    double sum = 0;
    for (double v : u) {
        ASSERT_GE(v, 2.0);
        ASSERT_LT(v, 3.0);
        sum += v;
    }
    EXPECT_NEAR(sum / 1000, 2.5, 6 * 0.2887 / 31.6);  // 6 standard errors of the mean
}

}  // namespace
