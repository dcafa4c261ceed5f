// The real functions in single and double precision against long double references: ordinary
// arguments over each function's range and a common set of special ones (signed zeros,
// infinities, NaN, subnormals, huge values, domain edges). Numbers must be within the function's
// bound in ulps; infinities, NaNs and zeros must be of the reference's class.
#include <algorithm>
#include <vector>

#include "inverse_references.h"
#include "vml_test_support.h"

using namespace vml_test;

namespace {

// Pi to long double precision; periodic_ref uses it to turn period units into radians, and Acospi,
// Asinpi and Atanpi divide by it.
constexpr LD kPi = 3.141592653589793238462643383279502884L;
const LD kNaN = std::numeric_limits<LD>::quiet_NaN();
const LD kInf = std::numeric_limits<LD>::infinity();

// A closed interval that points() samples. Its ends themselves are never produced.
struct Range {
    LD lo, hi;
};

// Evenly spread points of each range (off the ends, which the special values cover).
std::vector<LD> points(std::initializer_list<Range> ranges, int per_range = 24) {
    // Each range gives per_range points at (k + 0.37) / per_range of its width, so neither end nor
    // the midpoint is hit. For example, {-10, 10} with 40 points gives -9.815, -9.315, … and
    // 9.685: steps of 0.5, offset 0.185 from the half-integers. The 0.37 offset keeps every point
    // off the integers and halves there.
    std::vector<LD> v;
    for (const Range &r : ranges)
        for (int k = 0; k < per_range; ++k) v.push_back(r.lo + (r.hi - r.lo) * (k + 0.37L) / per_range);
    return v;
}

// One list is used for every function. 0.5, 2 and -3 are quarter-period points for the period-2
// functions, and 360, 90 and -180 for the degree ones. 1e6 + 0.5 is exact in float as well,
// because 1e6 < 2^20 leaves a bit for the half.
template <typename T>
std::vector<T> specials() {
    using L = std::numeric_limits<T>;
    return {0,
            -T(0),
            L::infinity(),
            -L::infinity(),
            L::quiet_NaN(),
            1,
            -1,
            T(0.5),
            -T(0.5),
            2,
            -3,
            T(1e-30),
            T(1e30),
            L::max(),
            -L::max(),
            L::denorm_min(),
            -L::denorm_min(),
            L::min(),
            T(1e6) + T(0.5),
            360,
            90,
            -180};
}

// E1(x) for x > 40 by its asymptotic series, whose smallest term is below long double's
// precision there (the C++ library's std::expint loses digits for large arguments).
LD e1_asymptotic(LD x) {
    // Sums (-1)^k k!/x^k: each step multiplies the last term by -k/x. For x = 50 the terms are 1,
    // -0.02, 0.0008, … They stop shrinking only once k passes x. The loop ends when a term's size
    // falls to 1e-22 or after 199 terms.
    LD sum = 1, term = 1;
    for (int k = 1; k < 200 && std::fabs(term) > 1e-22L; ++k) sum += term *= -k / x;
    return std::exp(-x) / x * sum;
}

// f(x) for f of period PERIOD in units of X, exact at the quarter periods: SIN (odd) gives
// 0, +-1; COS (even) 1, 0, -1; TAN (odd) 0 and the poles' infinities.
enum Trig { SIN, COS, TAN };
LD periodic_ref(Trig f, LD x, LD period) {
    // Infinities and NaN have no period to reduce, so every variant returns NaN for them.
    if (!std::isfinite(x)) return kNaN;
    // Reduces |x|, not x, so r lies in [0, period). The odd functions put the sign back through
    // sign; COS ignores it. fmod is exact, so a whole multiple of the period gives r == 0 exactly.
    const LD r = std::fmod(std::fabs(x), period), quarter = period / 4, sign = std::signbit(x) ? -1 : 1;
    const LD radians = r * (2 * kPi / period);
    // At the half periods, COS gives 1 or -1. SIN gives a zero carrying x's sign. TAN gives the
    // same at 0, but the opposite-signed zero at the half period: Tand(180) returns -0.0 and
    // Tand(-180) returns +0.0.
    if (r == 0 || r == 2 * quarter) {
        if (f == COS) return r == 0 ? 1 : -1;
        return sign * (f == TAN && r != 0 ? -0.0L : 0.0L);
    }
    // At a quarter period, SIN gives sign·1 and TAN gives sign·∞; at three quarters they give the
    // negatives. So Tand(90) is +∞, Tand(270) is -∞ and Tand(-90) is -∞. COS is 0 at both.
    if (r == quarter || r == 3 * quarter) {
        if (f == COS) return 0;
        return sign * (r == quarter ? (f == TAN ? kInf : 1) : (f == TAN ? -kInf : -1));
    }
    // Away from the exact points, r is scaled to radians; for example, Sind(30) uses 30 · 2π/360 =
    // π/6. Only COS skips the sign because it is even.
    return f == SIN ? sign * sinl(radians) : f == COS ? cosl(radians) : sign * tanl(radians);
}

// One function under test: its float and double entry points, a long double reference, the largest
// allowed ulp error, and arguments that are added to specials().
struct UnaryCase {
    const char *name;
    void (*s)(int, const float *, float *);
    void (*d)(int, const double *, double *);
    LD (*reference)(LD);
    double bound;  // ulps
    std::vector<LD> ordinary;
};

// Fills name, s and d from one token. For example, FN(Exp) gives "Exp", vsExp and vdExp.
#define FN(f) #f, vs##f, vd##f
const std::vector<UnaryCase> &unary_cases() {
    // Built once, on first use. The lambdas capture nothing, so each converts to the reference
    // function pointer.
    static const std::vector<UnaryCase> cases = {
        {FN(Abs), [](LD x) { return std::fabs(x); }, 0, points({{-5, 5}})},
        {FN(Sqrt), [](LD x) { return std::sqrt(x); }, 0.5, points({{0, 100}})},
        {FN(Exp), [](LD x) { return std::exp(x); }, 1, points({{-80, 80}, {-700, 700}})},
        {FN(Ln), [](LD x) { return std::log(x); }, 1, points({{0, 3}, {0.9, 1.1}, {1, 1e30}})},
        {FN(Log10), [](LD x) { return std::log10(x); }, 1, points({{0, 3}, {1, 1e30}})},
        {FN(Log2), [](LD x) { return std::log2(x); }, 1, points({{0, 3}, {1, 1e30}})},
        {FN(Log1p), [](LD x) { return std::log1p(x); }, 1, points({{-1, 1}, {-1e-5, 1e-5}})},
        {FN(Logb), [](LD x) { return std::logb(x); }, 0, points({{-1e10, 1e10}})},
        {FN(Expm1), [](LD x) { return std::expm1(x); }, 1, points({{-1, 1}, {-1e-5, 1e-5}, {-50, 80}})},
        {FN(Exp2), [](LD x) { return std::exp2(x); }, 1, points({{-100, 100}})},
        {FN(Exp10), [](LD x) { return std::pow(10.0L, x); }, 1, points({{-30, 30}})},
        {FN(Cos), [](LD x) { return std::cos(x); }, 1, points({{-10, 10}, {-1e5, 1e5}})},
        {FN(Sin), [](LD x) { return std::sin(x); }, 1, points({{-10, 10}, {-1e5, 1e5}})},
        {FN(Tan), [](LD x) { return std::tan(x); }, 1, points({{-1.5, 1.5}, {-1e5, 1e5}})},
        {FN(Acos), [](LD x) { return std::acos(x); }, 1, points({{-1, 1}})},
        {FN(Asin), [](LD x) { return std::asin(x); }, 1, points({{-1, 1}})},
        {FN(Atan), [](LD x) { return std::atan(x); }, 1, points({{-5, 5}, {-1e6, 1e6}})},
        {FN(Acosh), [](LD x) { return std::acosh(x); }, 1, points({{1, 3}, {1, 1e10}})},
        {FN(Asinh), [](LD x) { return std::asinh(x); }, 1, points({{-3, 3}, {-1e10, 1e10}})},
        {FN(Atanh), [](LD x) { return std::atanh(x); }, 1, points({{-1, 1}})},
        {FN(Cosh), [](LD x) { return std::cosh(x); }, 1, points({{-5, 5}, {-700, 700}})},
        {FN(Sinh), [](LD x) { return std::sinh(x); }, 1, points({{-5, 5}, {-700, 700}})},
        {FN(Tanh), [](LD x) { return std::tanh(x); }, 1, points({{-5, 5}, {-1e-3, 1e-3}})},
        {FN(Ceil), [](LD x) { return std::ceil(x); }, 0, points({{-10, 10}})},
        {FN(Floor), [](LD x) { return std::floor(x); }, 0, points({{-10, 10}})},
        {FN(Trunc), [](LD x) { return std::trunc(x); }, 0, points({{-10, 10}})},
        {FN(Round), [](LD x) { return std::round(x); }, 0, points({{-10, 10}}, 40)},
        {FN(NearbyInt), [](LD x) { return std::nearbyint(x); }, 0, points({{-10, 10}}, 40)},
        {FN(Rint), [](LD x) { return std::rint(x); }, 0, points({{-10, 10}}, 40)},
        {FN(Frac), [](LD x) { return std::isinf(x) ? std::copysign(0.0L, x) : x - std::trunc(x); }, 0,
         points({{-10, 10}})},
        {FN(Inv), [](LD x) { return 1 / x; }, 0.5, points({{-10, 10}})},
        {FN(InvSqrt), [](LD x) { return 1 / std::sqrt(x); }, 1, points({{0, 10}, {0, 1e30}})},
        {FN(Cbrt), [](LD x) { return std::cbrt(x); }, 1, points({{-10, 10}, {-1e30, 1e30}})},
        {FN(InvCbrt), [](LD x) { return 1 / std::cbrt(x); }, 1, points({{-10, 10}, {-1e30, 1e30}})},
        {FN(Pow2o3), [](LD x) { return std::cbrt(x * x); }, 1, points({{-10, 10}, {0, 1e30}})},
        {FN(Pow3o2), [](LD x) { return x < 0 ? kNaN : std::pow(x, 1.5L); }, 1, points({{0, 10}, {0, 1e30}})},
        {FN(Sqr), [](LD x) { return x * x; }, 0.5, points({{-10, 10}})},
        {FN(Erf), [](LD x) { return std::erf(x); }, 1, points({{-3, 3}, {-1e-3, 1e-3}})},
        {FN(Erfc), [](LD x) { return std::erfc(x); }, 1, points({{-3, 3}, {0, 26}})},
        {FN(ErfInv), erfinv_ref, 1, points({{-1, 1}, {0.999, 1}, {-1e-4, 1e-4}})},
        {FN(ErfcInv), erfcinv_ref, 1, points({{0, 2}, {0, 1e-10}, {1e-300, 1e-250}, {1.999, 2}})},
        {FN(CdfNorm), [](LD x) { return std::erfc(-x / std::sqrt(2.0L)) / 2; }, 1, points({{-8, 8}, {-37, -8}})},
        {FN(CdfNormInv), [](LD p) { return p == 0.5L ? 0 : -std::sqrt(2.0L) * erfcinv_ref(2 * p); }, 1,
         points({{0, 1}, {0, 1e-10}, {0.99, 1}})},
        {FN(LGamma),
         [](LD x) {
             // lgammal_r reports Γ's sign separately, and that sign is dropped, so the reference
             // is log|Γ(x)|.
             int sign;
             return lgammal_r(x, &sign);
         },
         1, points({{-10, 10}, {0, 1e3}})},
        {FN(TGamma), [](LD x) { return std::tgamma(x); }, 1, points({{-10, 10}, {0, 171}})},
        {FN(ExpInt1),
         [](LD x) {
             // E1 is real only for x ≥ 0. It has a pole at 0, tends to 0 at +∞, and for finite x >
             // 0 equals -Ei(-x). Above 40 the asymptotic series replaces std::expint.
             if (std::isnan(x) || x < 0) return kNaN;
             if (x == 0) return kInf;
             if (std::isinf(x)) return 0.0L;
             return x <= 40 ? -std::expint(-x) : e1_asymptotic(x);
         },
         1, points({{0, 1}, {1, 10}, {10, 40}})},
        {FN(Sinpi), [](LD x) { return periodic_ref(SIN, x, 2); }, 1, points({{-4, 4}, {-1e6, 1e6}}, 40)},
        {FN(Cospi), [](LD x) { return periodic_ref(COS, x, 2); }, 1, points({{-4, 4}, {-1e6, 1e6}}, 40)},
        {FN(Tanpi), [](LD x) { return periodic_ref(TAN, x, 2); }, 1, points({{-4, 4}, {-1e6, 1e6}}, 40)},
        {FN(Sind), [](LD x) { return periodic_ref(SIN, x, 360); }, 1, points({{-720, 720}, {-1e8, 1e8}}, 40)},
        {FN(Cosd), [](LD x) { return periodic_ref(COS, x, 360); }, 1, points({{-720, 720}, {-1e8, 1e8}}, 40)},
        {FN(Tand), [](LD x) { return periodic_ref(TAN, x, 360); }, 1, points({{-720, 720}, {-1e8, 1e8}}, 40)},
        {FN(Acospi), [](LD x) { return std::acos(x) / kPi; }, 1, points({{-1, 1}})},
        {FN(Asinpi), [](LD x) { return std::asin(x) / kPi; }, 1, points({{-1, 1}})},
        {FN(Atanpi), [](LD x) { return std::atan(x) / kPi; }, 1, points({{-5, 5}, {-1e6, 1e6}})},
    };
    return cases;
}
#undef FN

// The largest error of FUNCTION (n elements at once) over the arguments, failing on any element
// beyond the bound or of the wrong class.
template <typename T>
void check_unary(const UnaryCase &c, void (*function)(int, const T *, T *), int precision) {
    // Specials come first, then the ordinary points converted to T. The reference is later
    // evaluated on these converted values, so input rounding adds no error.
    std::vector<T> args = specials<T>();
    for (LD x : c.ordinary) args.push_back(rounded<T>(x));
    std::vector<T> results(args.size());
    // All arguments go in one call, so each element is computed inside the same vector.
    function(static_cast<int>(args.size()), args.data(), results.data());
    // The call above still runs without extended_precision(), but no element is compared.
    if (!extended_precision()) return;
    double largest = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const LD reference = c.reference(args[i]);
        const LD error = ulp_error(results[i], reference);
        // A negative error counts as a failure, and so does a NaN error, since both comparisons
        // are then false. The message gives 0 as float and 1 as double.
        EXPECT_TRUE(error >= 0 && error <= c.bound)
            << c.name << (precision ? " double" : " float") << "(" << args[i] << ") = " << results[i] << ", expected "
            << reference << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    // Reports one figure per function and precision: the worst element seen, whether or not it
    // passed.
    record_error(c.name, precision, largest);
}

// Test names show the function, not the bytes of the case.
void PrintTo(const UnaryCase &c, std::ostream *os) { *os << c.name; }

// Parameterized over unary_cases(). PrintTo and the name generator below label each instance by
// its function name.
class RealUnaryAccuracy : public testing::TestWithParam<UnaryCase> {};

TEST_P(RealUnaryAccuracy, WithinBoundInBothPrecisions) {
    // With errors ignored, the special arguments that fall outside a domain produce no callback,
    // errno or printed line during the check. The same mode covers both precisions.
    vmlSetMode(VML_HA | VML_ERRMODE_IGNORE);
    check_unary<float>(GetParam(), GetParam().s, 0);
    check_unary<double>(GetParam(), GetParam().d, 1);
}
// The test names come from c.name, which must therefore be unique and valid as an identifier; FN's
// tokens are.
INSTANTIATE_TEST_SUITE_P(Functions, RealUnaryAccuracy, testing::ValuesIn(unary_cases()),
                         [](const testing::TestParamInfo<UnaryCase> &param) { return std::string(param.param.name); });

}  // namespace

namespace {
// E1 where the C++ library's series loses accuracy, against values computed to 25 digits with
// arbitrary-precision arithmetic.
TEST(ExpInt1Tail, MatchesTabulatedValues) {
    // Arguments above 40 use e1_asymptotic's range, 1e-300 sits close to the pole and 0.1 is
    // small. As a check, E1(1e-300) ≈ -ln(1e-300) − 0.5772 ≈ 690.198, matching the table.
    const double x[] = {50, 100, 360, 700, 1e-300, 0.1};
    const LD expected[] = {3.783264029550459018698968e-24L,  3.683597761682032180235193e-46L,
                           1.248770489760752698359944e-159L, 1.406518766234032922774411e-307L,
                           690.1983122333121723197318L,      1.822923958419390615852347L};
    double r[6];
    // The count 6 must match the sizes of x, expected and r.
    vdExpInt1(6, x, r);
    if (!extended_precision()) return;
    double largest = 0;
    for (int i = 0; i < 6; ++i) {
        const LD error = ulp_error(r[i], expected[i]);
        // The same test as check_unary, with a fixed bound of 1 ulp.
        EXPECT_TRUE(error >= 0 && error <= 1) << "E1(" << x[i] << ") = " << r[i] << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    // Recorded under the double precision, 1, alongside the parameterized ExpInt1 result.
    record_error("ExpInt1", 1, largest);
}
}  // namespace
