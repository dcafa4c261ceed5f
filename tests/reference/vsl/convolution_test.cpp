// Convolution and correlation results against the defining sums computed in long double: every
// data type, both operations, the three modes, in 1, 2, 3 and 7 dimensions, with start,
// decimation, outputs beyond the ends of the full result, and positive, negative and padded
// strides; nothing is written outside z's layout.
#include "convolution_support.h"

using namespace conv_test;

namespace {

struct Case {
    const char *what;
    std::vector<int> xshape, yshape, zshape, start, decimation;
    std::vector<int> xstride, ystride, zstride;  // empty: packed
};

const Case kCases[] = {
    {"1D full", {5}, {7}, {11}, {}, {}, {}, {}, {}},
    {"1D x longer than y", {9}, {4}, {12}, {}, {}, {}, {}, {}},
    {"1D start and decimation", {6}, {8}, {6}, {2}, {2}, {}, {}, {}},
    {"1D beyond both ends", {4}, {5}, {14}, {-5}, {1}, {}, {}, {}},
    {"1D strides 2, -1, 3", {5}, {7}, {11}, {}, {}, {2}, {-1}, {3}},
    {"1D single points", {1}, {1}, {3}, {-1}, {}, {}, {}, {}},
    {"1D extreme start and decimation", {3}, {4}, {3}, {-2147483647}, {2147483647}, {}, {}, {}},
    {"1D longer", {23}, {17}, {40}, {}, {}, {}, {}, {}},
    {"2D full", {3, 4}, {5, 2}, {7, 5}, {}, {}, {}, {}, {}},
    {"2D strided, start, decimation", {3, 4}, {4, 3}, {4, 6}, {1, -2}, {2, 1}, {1, 3}, {-3, 1}, {8, 1}},
    {"3D", {2, 3, 2}, {3, 2, 2}, {4, 4, 3}, {}, {1, 2, 1}, {}, {}, {}},
    {"7D", {2, 1, 2, 1, 2, 1, 1}, {1, 2, 1, 2, 1, 1, 2}, {2, 2, 3, 2, 2, 1, 2}, {}, {}, {}, {}, {}},
};

std::vector<int> or_packed(const std::vector<int> &stride, const std::vector<int> &shape) {
    return stride.empty() ? dense(shape) : stride;
}

template <typename T>
void check(const Case &c, bool correlation) {
    const Problem problem{correlation, c.xshape, c.yshape, c.zshape, c.start, c.decimation};
    const Functions<T> f = functions<T>(correlation);
    const int dims = static_cast<int>(c.xshape.size());
    const std::vector<int> xs = or_packed(c.xstride, c.xshape), ys = or_packed(c.ystride, c.yshape),
                           zs = or_packed(c.zstride, c.zshape);
    Strided<T> x(c.xshape, xs), y(c.yshape, ys);
    fill(x, 11);
    fill(y, 23);
    const std::vector<Complex> expected = reference(problem, values(x), values(y));
    const long double bound = tolerance<T>(problem);
    for (int mode : {VSL_CONV_MODE_DIRECT, VSL_CONV_MODE_FFT, VSL_CONV_MODE_AUTO}) {
        SCOPED_TRACE(testing::Message() << c.what << (correlation ? ", correlation" : ", convolution") << ", mode "
                                        << mode);
        Task task{nullptr, f.remove};
        ASSERT_EQ(f.new_task(&task.handle, mode, dims, c.xshape.data(), c.yshape.data(), c.zshape.data()),
                  VSL_STATUS_OK);
        if (!c.start.empty()) {
            ASSERT_EQ(f.set_start(task.handle, c.start.data()), VSL_STATUS_OK);
        }
        if (!c.decimation.empty()) {
            ASSERT_EQ(f.set_decimation(task.handle, c.decimation.data()), VSL_STATUS_OK);
        }
        Strided<T> z(c.zshape, zs);
        ASSERT_EQ(f.exec(task.handle, x.data(), xs.data(), y.data(), ys.data(), z.data(), zs.data()), VSL_STATUS_OK);
        for (size_t e = 0; e < expected.size(); ++e)
            EXPECT_LE(std::abs(z.value(e) - expected[e]), bound) << "element " << e << " expected " << expected[e];
        EXPECT_TRUE(z.guards_intact());
        if (dims == 1) {  // the 1D form computes the same
            Strided<T> z1(c.zshape, zs);
            ASSERT_EQ(f.exec_1d(task.handle, x.data(), xs[0], y.data(), ys[0], z1.data(), zs[0]), VSL_STATUS_OK);
            EXPECT_EQ(z1.raw(), z.raw());
        }
    }
}

template <typename T>
class ConvolutionResults : public testing::Test {};
using DataTypes = testing::Types<float, double, VSLComplex8, VSLComplex16>;
TYPED_TEST_SUITE(ConvolutionResults, DataTypes);

TYPED_TEST(ConvolutionResults, ConvolutionMatchesTheDefiningSums) {
    for (const Case &c : kCases) check<TypeParam>(c, false);
}

TYPED_TEST(ConvolutionResults, CorrelationMatchesTheDefiningSums) {
    for (const Case &c : kCases) check<TypeParam>(c, true);
}

// AUTO's rule: FFT when 15 N log2 N < (zshape product) (min(xshape, yshape) product), N the padded
// size. 200 by 200 points (N = 400: 51,900 < 79,800) go by FFT, 20 by 20 (N = 40: 3,200 > 780)
// directly: AUTO's results are those of the chosen mode, bit for bit.
TEST(ConvolutionModes, AutoChoosesByTheSizeRule) {
    const Functions<double> f = functions<double>(false);
    for (int n : {20, 200}) {
        const int full = 2 * n - 1, one = 1;
        Strided<double> x({n}, {1}), y({n}, {1});
        fill(x, 5);
        fill(y, 6);
        std::vector<double> by_mode[3];
        for (int mode : {VSL_CONV_MODE_AUTO, VSL_CONV_MODE_DIRECT, VSL_CONV_MODE_FFT}) {
            Task task{nullptr, f.remove};
            ASSERT_EQ(f.new_task_1d(&task.handle, mode, n, n, full), VSL_STATUS_OK);
            Strided<double> z({full}, {1});
            ASSERT_EQ(f.exec_1d(task.handle, x.data(), one, y.data(), one, z.data(), one), VSL_STATUS_OK);
            by_mode[mode] = z.raw();
        }
        EXPECT_NE(by_mode[VSL_CONV_MODE_DIRECT], by_mode[VSL_CONV_MODE_FFT]) << n;  // the choice shows
        EXPECT_EQ(by_mode[VSL_CONV_MODE_AUTO], by_mode[n == 200 ? VSL_CONV_MODE_FFT : VSL_CONV_MODE_DIRECT]) << n;
    }
}

// Single data accumulated in double: 2^25 + 1 - 2^25 is 1 in double and 0 in float (2^25 + 1
// rounds to 2^25, whatever the order of the terms). The FFT in single precision is off by about
// 2^25 epsilon, in double it gives 1 after rounding.
TEST(ConvolutionModes, InternalPrecisionDecidesTheAccumulation) {
    const float x[] = {1, 1, 1}, y[] = {-33554432.0f, 1, 33554432.0f};
    for (bool correlation : {false, true}) {
        const Functions<float> f = functions<float>(correlation);
        const int start = correlation ? 0 : 2;  // the output summing all three products
        const float *xs = x;
        const float reversed[] = {33554432.0f, 1, -33554432.0f};
        const float *ys = correlation ? reversed : y;
        for (int mode : {VSL_CONV_MODE_DIRECT, VSL_CONV_MODE_FFT}) {
            float single = -1, twice = -1;
            Task task{nullptr, f.remove};
            ASSERT_EQ(f.new_task_1d(&task.handle, mode, 3, 3, 1), VSL_STATUS_OK);
            ASSERT_EQ(f.set_start(task.handle, &start), VSL_STATUS_OK);
            ASSERT_EQ(f.exec_1d(task.handle, xs, 1, ys, 1, &single, 1), VSL_STATUS_OK);
            ASSERT_EQ(f.set_precision(task.handle, VSL_CONV_PRECISION_DOUBLE), VSL_STATUS_OK);
            ASSERT_EQ(f.exec_1d(task.handle, xs, 1, ys, 1, &twice, 1), VSL_STATUS_OK);
            EXPECT_EQ(twice, 1.0f) << correlation << " mode " << mode;
            EXPECT_NE(single, 1.0f) << correlation << " mode " << mode;
        }
    }
    // Double data in single precision: 1 + 2^-40 becomes 1.
    const Functions<double> f = functions<double>(false);
    const double one = 1, y1 = 1 + std::ldexp(1.0, -40);
    double z = 0;
    Task task{nullptr, f.remove};
    ASSERT_EQ(f.new_task_1d(&task.handle, VSL_CONV_MODE_DIRECT, 1, 1, 1), VSL_STATUS_OK);
    ASSERT_EQ(f.exec_1d(task.handle, &one, 1, &y1, 1, &z, 1), VSL_STATUS_OK);
    EXPECT_EQ(z, y1);
    ASSERT_EQ(f.set_precision(task.handle, VSL_CONV_PRECISION_SINGLE), VSL_STATUS_OK);
    ASSERT_EQ(f.exec_1d(task.handle, &one, 1, &y1, 1, &z, 1), VSL_STATUS_OK);
    EXPECT_EQ(z, 1.0);
}

}  // namespace
