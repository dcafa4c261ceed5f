// The complex functions in single and double precision against std::complex<long double>:
// a grid of ordinary arguments in all four quadrants and a few special ones (zero, the units,
// infinite and NaN parts, huge values).
#include <algorithm>
#include <vector>

#include "vml_test_support.h"

using namespace vml_test;

namespace {

const LD kInf = std::numeric_limits<LD>::infinity();
const LD kNaN = std::numeric_limits<LD>::quiet_NaN();

// Widens a library complex value, read through its re and im fields, to the long double reference
// type.
template <typename C>
CLD wide(const C &z) {
    return {z.re, z.im};
}

// Arguments: the grid of re, im in {-2.7, ..., 2.7} and the special values, rounded to R.
template <typename R>
std::vector<std::complex<R>> complex_arguments() {
    // 36 grid points come first, then 11 special values, each rounded to R; check_binary keeps
    // only the first 36.
    std::vector<std::complex<R>> v;
    // Six parts on each axis, signs included, so all four quadrants are covered.
    const LD parts[] = {-2.7L, -1.3L, -0.4L, 0.3L, 1.1L, 2.7L};
    for (LD re : parts)
        for (LD im : parts) v.emplace_back(rounded<R>(re), rounded<R>(im));
    // Zero, the four units, infinite parts, a NaN part, huge parts, a tiny imaginary part and a
    // point where exp grows large.
    const LD specials[][2] = {{0, 0},    {1, 0},    {-1, 0},         {0, 1},       {0, -1}, {kInf, 0},
                              {0, kInf}, {kNaN, 1}, {1e30L, -1e30L}, {-3, 1e-30L}, {40, 20}};
    for (const auto &s : specials) v.emplace_back(rounded<R>(s[0]), rounded<R>(s[1]));
    return v;
}

struct UnaryCase {
    const char *name;
    void (*c)(int, const VMLComplex8 *, VMLComplex8 *);
    void (*z)(int, const VMLComplex16 *, VMLComplex16 *);
    CLD (*reference)(CLD);
    // Largest error accepted, in ulps.
    double bound;
};

// Expands to the name and the single and double precision complex functions.
#define FN(f) #f, vc##f, vz##f
// Conj must be exact; every other function is allowed 1 ulp.
const UnaryCase kUnaryCases[] = {
    {FN(Sqrt), [](CLD x) { return std::sqrt(x); }, 1},   {FN(Exp), [](CLD x) { return std::exp(x); }, 1},
    {FN(Ln), [](CLD x) { return std::log(x); }, 1},      {FN(Log10), [](CLD x) { return std::log10(x); }, 1},
    {FN(Cos), [](CLD x) { return std::cos(x); }, 1},     {FN(Sin), [](CLD x) { return std::sin(x); }, 1},
    {FN(Tan), [](CLD x) { return std::tan(x); }, 1},     {FN(Acos), [](CLD x) { return std::acos(x); }, 1},
    {FN(Acosh), [](CLD x) { return std::acosh(x); }, 1}, {FN(Asin), [](CLD x) { return std::asin(x); }, 1},
    {FN(Asinh), [](CLD x) { return std::asinh(x); }, 1}, {FN(Atan), [](CLD x) { return std::atan(x); }, 1},
    {FN(Atanh), [](CLD x) { return std::atanh(x); }, 1}, {FN(Cosh), [](CLD x) { return std::cosh(x); }, 1},
    {FN(Sinh), [](CLD x) { return std::sinh(x); }, 1},   {FN(Tanh), [](CLD x) { return std::tanh(x); }, 1},
    {FN(Conj), [](CLD x) { return std::conj(x); }, 0},
};

template <typename C, typename R>
void check_unary(const UnaryCase &c, void (*function)(int, const C *, C *), int precision) {
    // Arguments are rounded to R first; the reference later reads the stored inputs, so that
    // rounding is not charged to the function.
    std::vector<std::complex<R>> args = complex_arguments<R>();
    std::vector<C> in(args.size()), out(args.size());
    for (size_t i = 0; i < args.size(); ++i) in[i] = {args[i].real(), args[i].imag()};
    function(static_cast<int>(in.size()), in.data(), out.data());
    // Without extended precision the calls are made but not checked.
    if (!extended_precision()) return;
    double largest = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const CLD reference = c.reference(wide(in[i]));
        // ulp_error takes both result parts against the complex reference.
        const LD error = ulp_error(out[i].re, out[i].im, reference);
        // A NaN error fails, since both comparisons are then false.
        EXPECT_TRUE(error >= 0 && error <= c.bound)
            << c.name << (precision == 2 ? " complex float" : " complex double") << wide(in[i]) << " = " << wide(out[i])
            << ", expected " << reference << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    // Precision 2 is complex float and 3 is complex double.
    record_error(c.name, precision, largest);
}

// Test names show the function, not the bytes of the case.
void PrintTo(const UnaryCase &c, std::ostream *os) { *os << c.name; }

class ComplexUnaryAccuracy : public testing::TestWithParam<UnaryCase> {};

TEST_P(ComplexUnaryAccuracy, WithinBoundInBothPrecisions) {
    vmlSetMode(VML_HA | VML_ERRMODE_IGNORE);
    // Single precision first, then double, with the same case.
    check_unary<VMLComplex8, float>(GetParam(), GetParam().c, 2);
    check_unary<VMLComplex16, double>(GetParam(), GetParam().z, 3);
}
INSTANTIATE_TEST_SUITE_P(Functions, ComplexUnaryAccuracy, testing::ValuesIn(kUnaryCases),
                         [](const testing::TestParamInfo<UnaryCase> &param) { return std::string(param.param.name); });

struct BinaryCase {
    const char *name;
    void (*c)(int, const VMLComplex8 *, const VMLComplex8 *, VMLComplex8 *);
    void (*z)(int, const VMLComplex16 *, const VMLComplex16 *, VMLComplex16 *);
    CLD (*reference)(CLD, CLD);
    double bound;
};

// x^y as exp(y log x), with 0^y = 0 for Re y > 0 and 0^0 = 1.
CLD power(CLD x, CLD y) {
    // At x = 0: 0^0 is 1, a y with positive real part gives 0, and any other nonzero y gives
    // (infinity, 0). Example: y = (0, 1) gives (infinity, 0).
    if (x == CLD(0)) return y == CLD(0) ? CLD(1) : y.real() > 0 ? CLD(0) : CLD(kInf, 0);
    // Other x take the principal logarithm, so negative real x gives a complex result.
    return std::exp(y * std::log(x));
}

// Add and Sub must be within half an ulp, the others within 1 ulp.
const BinaryCase kBinaryCases[] = {
    {FN(Add), [](CLD x, CLD y) { return x + y; }, 0.5},
    {FN(Sub), [](CLD x, CLD y) { return x - y; }, 0.5},
    {FN(Mul), [](CLD x, CLD y) { return x * y; }, 1},
    {FN(MulByConj), [](CLD x, CLD y) { return x * std::conj(y); }, 1},
    {FN(Div), [](CLD x, CLD y) { return x / y; }, 1},
    {FN(Pow), power, 1},
};
#undef FN

// Every ordinary argument against a few second arguments (the special pairs are in the
// error-handling tests).
template <typename C, typename R>
void check_binary(const BinaryCase &c, void (*function)(int, const C *, const C *, C *), int precision) {
    std::vector<std::complex<R>> args = complex_arguments<R>();
    // Keeps only the 36 grid points, which complex_arguments puts first.
    args.resize(36);
    // Four second arguments: a general one, one with a larger imaginary part, a pure imaginary one
    // and a real one.
    const std::complex<R> seconds[] = {{R(1.5), R(-0.5)}, {R(-0.25), R(2)}, {0, R(0.75)}, {R(3), 0}};
    std::vector<C> a, b, r;
    // Every grid point meets each second argument: 144 pairs.
    for (const auto &x : args)
        for (const auto &y : seconds) a.push_back({x.real(), x.imag()}), b.push_back({y.real(), y.imag()});
    r.resize(a.size());
    // This test sets no mode, so the calls run in whichever mode is current.
    function(static_cast<int>(a.size()), a.data(), b.data(), r.data());
    if (!extended_precision()) return;
    double largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const CLD reference = c.reference(wide(a[i]), wide(b[i]));
        const LD error = ulp_error(r[i].re, r[i].im, reference);
        EXPECT_TRUE(error >= 0 && error <= c.bound)
            << c.name << (precision == 2 ? " complex float" : " complex double") << wide(a[i]) << wide(b[i]) << " = "
            << wide(r[i]) << ", expected " << reference << " (" << error << " ulp)";
        largest = std::max(largest, static_cast<double>(error));
    }
    record_error(c.name, precision, largest);
}

// Test names show the function, not the bytes of the case.
void PrintTo(const BinaryCase &c, std::ostream *os) { *os << c.name; }

class ComplexBinaryAccuracy : public testing::TestWithParam<BinaryCase> {};

TEST_P(ComplexBinaryAccuracy, WithinBoundInBothPrecisions) {
    check_binary<VMLComplex8, float>(GetParam(), GetParam().c, 2);
    check_binary<VMLComplex16, double>(GetParam(), GetParam().z, 3);
}
INSTANTIATE_TEST_SUITE_P(Functions, ComplexBinaryAccuracy, testing::ValuesIn(kBinaryCases),
                         [](const testing::TestParamInfo<BinaryCase> &param) { return std::string(param.param.name); });

// The functions with real results or arguments: Abs, Arg and CIS.
TEST(ComplexRealAccuracy, AbsArgAndCis) {
    // The same arguments as the unary tests, grid and special values, in double precision.
    const std::vector<std::complex<double>> args = complex_arguments<double>();
    std::vector<VMLComplex16> z;
    for (const auto &x : args) z.push_back({x.real(), x.imag()});
    const int n = static_cast<int>(z.size());
    std::vector<double> abs_z(n), arg_z(n), re(n);
    std::vector<VMLComplex16> cis(n);
    vzAbs(n, z.data(), abs_z.data());
    vzArg(n, z.data(), arg_z.data());
    // CIS takes a real argument, so it gets each argument's real part.
    for (int i = 0; i < n; ++i) re[i] = z[i].re;
    vzCIS(n, re.data(), cis.data());
    if (!extended_precision()) return;
    double largest[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const CLD w = wide(z[i]);
        const LD errors[3] = {ulp_error(abs_z[i], std::abs(w)), ulp_error(arg_z[i], std::arg(w)),
                              ulp_error(cis[i].re, cis[i].im, std::polar(1.0L, w.real()))};
        for (int k = 0; k < 3; ++k) {
            // Abs, Arg and CIS (k = 0, 1, 2) each get a 1 ulp bound.
            EXPECT_TRUE(errors[k] >= 0 && errors[k] <= 1) << "function " << k << " at " << w;
            largest[k] = std::max(largest[k], static_cast<double>(errors[k]));
        }
    }
    std::vector<VMLComplex8> zs(n);
    std::vector<float> abs_s(n), arg_s(n), res(n);
    std::vector<VMLComplex8> cis_s(n);
    // The single-precision inputs are the double ones rounded to float, and CIS again gets their
    // real parts.
    for (int i = 0; i < n; ++i) zs[i] = {rounded<float>(z[i].re), rounded<float>(z[i].im)}, res[i] = zs[i].re;
    vcAbs(n, zs.data(), abs_s.data());
    vcArg(n, zs.data(), arg_s.data());
    vcCIS(n, res.data(), cis_s.data());
    if (!extended_precision()) return;
    double largest_s[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
        // The reference reads the float inputs widened, not the double originals, so rounding to
        // float costs no error.
        const CLD w = wide(zs[i]);
        const LD errors[3] = {ulp_error(abs_s[i], std::abs(w)), ulp_error(arg_s[i], std::arg(w)),
                              ulp_error(cis_s[i].re, cis_s[i].im, std::polar(1.0L, w.real()))};
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(errors[k] >= 0 && errors[k] <= 1) << "function " << k << " at " << w;
            largest_s[k] = std::max(largest_s[k], static_cast<double>(errors[k]));
        }
    }
    // Double results are recorded under precision 3 and single under 2, the codes the other
    // complex tests use.
    record_error("Abs", 3, largest[0]);
    record_error("Arg", 3, largest[1]);
    record_error("CIS", 3, largest[2]);
    record_error("Abs", 2, largest_s[0]);
    record_error("Arg", 2, largest_s[1]);
    record_error("CIS", 2, largest_s[2]);
}

}  // namespace
