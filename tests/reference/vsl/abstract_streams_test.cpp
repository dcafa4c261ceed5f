// Abstract streams through libzrv.so: the caller's buffer read in order and cyclically, the
// update function called with the buffer size, the values still needed, the room and the index
// where new values start, the real values mapped from [a, b) to the call's interval, the statuses
// of failing updates (nothing written), and the functions and operations that refuse them.
#include <cmath>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// What the update functions saw and what they answer: counting values from `next`, or a fixed
// count when `answer` is not 1.
struct UpdateLog {
    std::vector<std::vector<int>> calls;  // n, nmin, nmax, idx
    unsigned next = 100;
    int answer = 1;  // 1: as many as nmin asks; otherwise this count, unwritten
};
UpdateLog log_of_updates;

template <typename T>
int update(VSLStreamStatePtr, int *n, T buf[], int *nmin, int *nmax, int *idx) {
    UpdateLog &log = log_of_updates;
    log.calls.push_back({*n, *nmin, *nmax, *idx});
    if (log.answer != 1) return log.answer;
    for (int i = 0; i < *nmin; ++i) buf[(*idx + i) % *n] = static_cast<T>(log.next++);
    return *nmin;
}

class AbstractStreams : public ::testing::Test {
protected:
    void SetUp() override { log_of_updates = UpdateLog{}; }
};

TEST_F(AbstractStreams, IntegerBufferIsReadCyclicallyAndUpdated) {
    unsigned buffer[5] = {1, 2, 3, 4, 5};
    Stream stream;
    ASSERT_EQ(vsliNewAbstractStream(stream.out(), 5, buffer, update<unsigned>), VSL_STATUS_OK);
    EXPECT_EQ(vslGetStreamStateBrng(stream.get()), VSL_BRNG_IABSTRACT);
    EXPECT_EQ(bits(stream.get(), 3), (std::vector<unsigned>{1, 2, 3}));
    EXPECT_TRUE(log_of_updates.calls.empty());
    // 2 left, then 5 + 1 more: two updates, from index 0 (all 5) then from index 0 again (1).
    EXPECT_EQ(bits(stream.get(), 8), (std::vector<unsigned>{4, 5, 100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(log_of_updates.calls, (std::vector<std::vector<int>>{{5, 5, 5, 0}, {5, 1, 5, 0}}));
    // Of the last update's one value, none left: the next call updates from index 1.
    unsigned long long wide[1];
    ASSERT_EQ(viRngUniformBits64(VSL_RNG_METHOD_UNIFORMBITS64_STD, stream.get(), 1, wide), VSL_STATUS_OK);
    EXPECT_EQ(wide[0], 106ull | 107ull << 32);
    EXPECT_EQ(log_of_updates.calls.back(), (std::vector<int>{5, 2, 5, 1}));
}

// Values of [a, b) become c + (d - c) (x - a) / (b - a) on the call's [c, d).
TEST_F(AbstractStreams, RealBuffersMapToTheCallsInterval) {
    double dbuf[4] = {2.0, 2.5, 3.0, 3.75};
    float sbuf[3] = {-1.0f, 0.0f, 0.5f};
    Stream d, s;
    ASSERT_EQ(vsldNewAbstractStream(d.out(), 4, dbuf, 2.0, 4.0, update<double>), VSL_STATUS_OK);
    ASSERT_EQ(vslsNewAbstractStream(s.out(), 3, sbuf, -1.0f, 1.0f, update<float>), VSL_STATUS_OK);
    double r[4];
    ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, d.get(), 4, r, 10.0, 20.0), VSL_STATUS_OK);
    EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{10.0, 12.5, 15.0, 18.75}));
    float f[3];
    ASSERT_EQ(vsRngUniform(VSL_RNG_METHOD_UNIFORM_STD_ACCURATE, s.get(), 3, f, 0.0f, 4.0f), VSL_STATUS_OK);
    EXPECT_EQ(std::vector<float>(f, f + 3), (std::vector<float>{0.0f, 2.0f, 3.0f}));
}

// An update that gives nothing, too many or a negative count fails the call, which writes
// nothing, even where values were read before.
TEST_F(AbstractStreams, FailingUpdatesWriteNothing) {
    struct Case {
        int answer, status;
    };
    for (const Case c :
         {Case{0, VSL_RNG_ERROR_NO_NUMBERS}, Case{4, VSL_RNG_ERROR_BAD_UPDATE}, Case{-2, VSL_RNG_ERROR_BAD_UPDATE}}) {
        log_of_updates.answer = c.answer;
        unsigned buffer[3] = {1, 2, 3};
        double dbuf[3] = {0.1, 0.2, 0.3};
        Stream i, d;
        ASSERT_EQ(vsliNewAbstractStream(i.out(), 3, buffer, update<unsigned>), VSL_STATUS_OK);
        ASSERT_EQ(vsldNewAbstractStream(d.out(), 3, dbuf, 0.0, 1.0, update<double>), VSL_STATUS_OK);
        std::vector<unsigned> words(5, 7u);
        EXPECT_EQ(viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, i.get(), 5, words.data()), c.status);
        EXPECT_EQ(words, std::vector<unsigned>(5, 7u));
        std::vector<double> u(5, 7.0);
        EXPECT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, d.get(), 5, u.data(), 0.0, 1.0), c.status);
        EXPECT_EQ(u, std::vector<double>(5, 7.0));
    }
}

TEST_F(AbstractStreams, RefusalsAndOperations) {
    unsigned buffer[4] = {1, 2, 3, 4};
    double dbuf[4] = {0.5, 0.25, 0.125, 0.0};
    Stream i, d, copy;
    VSLStreamStatePtr none = nullptr;
    EXPECT_EQ(vsliNewAbstractStream(&none, 0, buffer, update<unsigned>), VSL_ERROR_BADARGS);
    EXPECT_EQ(vsliNewAbstractStream(&none, 4, nullptr, update<unsigned>), VSL_ERROR_NULL_PTR);
    EXPECT_EQ(vsliNewAbstractStream(&none, 4, buffer, nullptr), VSL_ERROR_NULL_PTR);
    EXPECT_EQ(vsldNewAbstractStream(&none, 4, dbuf, 1.0, 1.0, update<double>), VSL_ERROR_BADARGS);
    EXPECT_EQ(vsldNewAbstractStream(&none, 4, dbuf, 0.0, INFINITY, update<double>), VSL_ERROR_BADARGS);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(vsliNewAbstractStream(i.out(), 4, buffer, update<unsigned>), VSL_STATUS_OK);
    ASSERT_EQ(vsldNewAbstractStream(d.out(), 4, dbuf, 0.0, 1.0, update<double>), VSL_STATUS_OK);

    double r[2] = {7, 7};
    unsigned w[2] = {7, 7};
    int k[2] = {7, 7};
    EXPECT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, i.get(), 2, r, 0.0, 1.0), VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM);
    EXPECT_EQ(viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, d.get(), 2, w), VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM);
    EXPECT_EQ(viRngUniformBits32(VSL_RNG_METHOD_UNIFORMBITS32_STD, d.get(), 2, w),
              VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM);
    EXPECT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, d.get(), 2, r, 0.0, 1.0),
              VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM);
    EXPECT_EQ(viRngUniform(VSL_RNG_METHOD_UNIFORM_STD, i.get(), 2, k, 0, 10), VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM);
    EXPECT_EQ(r[0], 7.0);
    EXPECT_EQ(w[0], 7u);
    EXPECT_EQ(k[0], 7);

    EXPECT_EQ(vslLeapfrogStream(i.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(vslSkipAheadStream(i.get(), 1), VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED);
    EXPECT_EQ(vslGetStreamSize(d.get()), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
    // A copy continues from the same place in the same buffer.
    EXPECT_EQ(bits(i.get(), 1)[0], 1u);
    ASSERT_EQ(vslCopyStream(copy.out(), i.get()), VSL_STATUS_OK);
    EXPECT_EQ(bits(copy.get(), 3), (std::vector<unsigned>{2, 3, 4}));
    EXPECT_EQ(viRngUniformBits32(VSL_RNG_METHOD_UNIFORMBITS32_STD, i.get(), 2, w), VSL_STATUS_OK);
    EXPECT_EQ(std::vector<unsigned>(w, w + 2), (std::vector<unsigned>{2, 3}));
}

}  // namespace
