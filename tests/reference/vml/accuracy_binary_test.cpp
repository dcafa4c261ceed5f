// The real functions of two arguments in single and double precision against long double
// references, over a grid of ordinary arguments and every pair of special ones.
#include <algorithm>
#include <vector>

#include "vml_test_support.h"

using namespace vml_test;

namespace {

constexpr LD kPi = 3.141592653589793238462643383279502884L;

struct BinaryCase {
    const char *name;
    void (*s)(int, const float *, const float *, float *);
    void (*d)(int, const double *, const double *, double *);
    LD (*reference)(LD, LD);
    // Largest error accepted, in units in the last place; 0 means the result must be exact.
    double bound;  // ulps
    // Range from which the ordinary grid draws both arguments.
    LD lo, hi;     // both arguments' ordinary range
};

// fmax and fmin, with +0 > -0.
LD ordered(LD x, LD y, bool larger) {
    // With two zeros the sign decides: for larger, +0 wins whatever the order, for smaller -0
    // wins. Example: larger with x = -0, y = +0 has signbit(x) equal to larger and returns y, +0.
    if (x == 0 && y == 0) return std::signbit(x) == larger ? y : x;
    // fmax and fmin return the number when the other argument is a NaN.
    return larger ? std::fmax(x, y) : std::fmin(x, y);
}
// The argument of larger or smaller magnitude: a number before a NaN, the ordered one for equal
// magnitudes.
LD magnitude_pick(LD x, LD y, bool larger) {
    // NaNs and equal magnitudes fall back to ordered, so MaxMag(-3, 3) gives 3 and MinMag(-3, 3)
    // gives -3.
    if (std::isnan(x) || std::isnan(y) || std::fabs(x) == std::fabs(y)) return ordered(x, y, larger);
    return (std::fabs(x) > std::fabs(y)) == larger ? x : y;
}

// Expands to the name and both precisions' functions, filling the first three fields of a case.
#define FN(f) #f, vs##f, vd##f
const std::vector<BinaryCase> &binary_cases() {
    // Built once on first use. The Powr reference is NaN for negative x, and x + 0 turns -0 into
    // +0 before pow. Hypot uses a range of ±1e30 to reach large arguments. CopySign, Remainder,
    // Fmod, Fmax, Fmin, MaxMag and MinMag must be exact.
    static const std::vector<BinaryCase> cases = {
        {FN(Add), [](LD x, LD y) { return x + y; }, 0.5, -10, 10},
        {FN(Sub), [](LD x, LD y) { return x - y; }, 0.5, -10, 10},
        {FN(Mul), [](LD x, LD y) { return x * y; }, 0.5, -10, 10},
        {FN(Div), [](LD x, LD y) { return x / y; }, 0.5, -10, 10},
        {FN(Pow), [](LD x, LD y) { return std::pow(x, y); }, 1, -10, 10},
        {FN(Powr), [](LD x, LD y) { return x < 0 ? std::numeric_limits<LD>::quiet_NaN() : std::pow(x + 0, y); }, 1, 0,
         10},
        {FN(Atan2), [](LD y, LD x) { return std::atan2(y, x); }, 1, -10, 10},
        {FN(Atan2pi), [](LD y, LD x) { return std::atan2(y, x) / kPi; }, 1, -10, 10},
        {FN(Hypot), [](LD x, LD y) { return std::hypot(x, y); }, 1, -1e30, 1e30},
        {FN(CopySign), [](LD x, LD y) { return std::copysign(x, y); }, 0, -10, 10},
        {FN(Fdim), [](LD x, LD y) { return std::fdim(x, y); }, 0.5, -10, 10},
        {FN(Fmax), [](LD x, LD y) { return ordered(x, y, true); }, 0, -10, 10},
        {FN(Fmin), [](LD x, LD y) { return ordered(x, y, false); }, 0, -10, 10},
        {FN(MaxMag), [](LD x, LD y) { return magnitude_pick(x, y, true); }, 0, -10, 10},
        {FN(MinMag), [](LD x, LD y) { return magnitude_pick(x, y, false); }, 0, -10, 10},
        {FN(Remainder), [](LD x, LD y) { return std::remainder(x, y); }, 0, -1e6, 1e6},
        {FN(Fmod), [](LD x, LD y) { return std::fmod(x, y); }, 0, -1e6, 1e6},
    };
    return cases;
}
#undef FN

template <typename T>
void check_binary(const BinaryCase &c, void (*function)(int, const T *, const T *, T *), int precision) {
    using L = std::numeric_limits<T>;
    // Ten special values, all 100 ordered pairs of them, including the extremes max and
    // denorm_min.
    const T special[] = {0,        -T(0),          1, -1, T(2.5), L::infinity(), -L::infinity(), L::quiet_NaN(),
                         L::max(), L::denorm_min()};
    std::vector<T> a, b;
    for (T x : special)
        for (T y : special) a.push_back(x), b.push_back(y);
    // 81 grid points. The offsets 0.41 and 0.23 differ, so a and b seldom hold the same value.
    // Example: lo -10, hi 10, i = 0 gives a = -10 + 20 * 0.41 / 9, about -9.089.
    const int grid = 9;
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
            a.push_back(rounded<T>(c.lo + (c.hi - c.lo) * (i + 0.41L) / grid));
            b.push_back(rounded<T>(c.lo + (c.hi - c.lo) * (j + 0.23L) / grid));
        }
    std::vector<T> r(a.size());
    // One call with all 181 pairs.
    function(static_cast<int>(a.size()), a.data(), b.data(), r.data());
    // Without extended precision the functions are still run but their results are not checked or
    // recorded.
    if (!extended_precision()) return;
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const LD reference = c.reference(a[i], b[i]);
        const LD error = ulp_error(r[i], reference);
        // A NaN error fails too, since both comparisons are then false.
        EXPECT_TRUE(error >= 0 && error <= c.bound)
            << c.name << (precision ? " double" : " float") << "(" << a[i] << ", " << b[i] << ") = " << r[i]
            << ", expected " << reference << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    // Precision 0 is single and 1 is double; the largest error over all arguments is recorded.
    record_error(c.name, precision, largest);
}

// Test names show the function, not the bytes of the case.
void PrintTo(const BinaryCase &c, std::ostream *os) { *os << c.name; }

class RealBinaryAccuracy : public testing::TestWithParam<BinaryCase> {};

TEST_P(RealBinaryAccuracy, WithinBoundInBothPrecisions) {
    // The mode is set before both precisions run: high accuracy, with errors ignored so special
    // arguments do not stop the run.
    vmlSetMode(VML_HA | VML_ERRMODE_IGNORE);
    check_binary<float>(GetParam(), GetParam().s, 0);
    check_binary<double>(GetParam(), GetParam().d, 1);
}
// Each instance is named after its function.
INSTANTIATE_TEST_SUITE_P(Functions, RealBinaryAccuracy, testing::ValuesIn(binary_cases()),
                         [](const testing::TestParamInfo<BinaryCase> &param) { return std::string(param.param.name); });

// NextAfter's result depends on the precision: the neighbours of a few values, by their bits.
TEST(RealBinaryExact, NextAfterStepsToTheNeighbourInEachPrecision) {
    // Expected neighbours as exact bit patterns. Moving toward a smaller value from 1 steps 2^-53,
    // half the step toward a larger one, because 1 starts a binade. 0 steps to the smallest
    // subnormal, and equal arguments return the first unchanged.
    const double da[] = {1, 1, 0, 0, -1, 2, 1e300}, db[] = {2, 0, 1, -1, -2, 2, INFINITY};
    const double dexpected[] = {
        1 + 0x1p-52, 1 - 0x1p-53, 0x1p-1074, -0x1p-1074, -1 - 0x1p-52, 2, std::nextafter(1e300, 2e300)};
    double dr[7];
    vdNextAfter(7, da, db, dr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dr[i], dexpected[i]) << i;
    // In single precision the steps from 1 are 2^-23 up and 2^-24 down, and 0 toward -1 gives
    // -2^-149.
    const float fa[] = {1, 1, 0}, fb[] = {2, 0, -1}, fexpected[] = {1 + 0x1p-23f, 1 - 0x1p-24f, -0x1p-149f};
    float fr[3];
    vsNextAfter(3, fa, fb, fr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fr[i], fexpected[i]) << i;
    // Exact results count as zero error in both precisions.
    record_error("NextAfter", 0, 0);
    record_error("NextAfter", 1, 0);
}

}  // namespace
