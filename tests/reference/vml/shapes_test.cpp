// The less common shapes through libzrv.so: the Fortran forms (every argument by reference,
// complex scalars included), Pack/Unpack by stride, mask and index, LinearFrac, Powx with its
// scalar by value in every precision, and the two-result SinCos and Modf.
#include <algorithm>
#include <cstring>
#include <vector>

#include "vml_test_support.h"

using namespace vml_test;

extern "C" {
// Each Fortran form takes every argument, n included, by address; the tests below call them side
// by side with the C forms on the same inputs.
void vdln_(const int *n, const double *a, double *r);
void VSADD_(const int *n, const float *a, const float *b, float *r);
void vzpowx_(const int *n, const VMLComplex16 *a, const VMLComplex16 *b, VMLComplex16 *r);
// The trailing mode applies to this one call only: ModeFormRestoresTheMode checks that the global
// mode reads the same afterwards.
void vmdln_(const int *n, const double *a, double *r, const long long *mode);
void vdlinearfrac_(const int *n, const double *a, const double *b, const double *scalea, const double *shifta,
                   const double *scaleb, const double *shiftb, double *r);
void vcpacki_(const int *n, const VMLComplex8 *a, const int *incra, VMLComplex8 *y);
// Returns the global mode in force, so a test can check what vmdln_ left behind.
unsigned int vmlgetmode_();
}

namespace {

// Compares object bytes rather than values, so -0.0 and +0.0 count as different while a NaN
// matches an identical NaN, which == would not give.
template <typename T>
bool same_bits(const T &x, const T &y) {
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

// The C and Fortran entry points must agree bit for bit, the tiny 1e-300 and the huge 1e30f
// included.
TEST(VmlFortranForms, GiveTheCResults) {
    const int n = 4;
    const double a[] = {0.5, 1, 2, 1e-300};
    double c_result[4], f_result[4];
    vdLn(n, a, c_result);
    vdln_(&n, a, f_result);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same_bits(c_result[i], f_result[i])) << i;

    const float x[] = {1.5f, -2, 3, 1e30f}, y[] = {0.25f, 2, -3, 1e30f};
    float c_sum[4], f_sum[4];
    vsAdd(n, x, y, c_sum);
    VSADD_(&n, x, y, f_sum);
    for (int i = 0; i < n; ++i) EXPECT_EQ(c_sum[i], f_sum[i]) << i;

    const double scalea = 2, shifta = 1, scaleb = -1, shiftb = 4;
    double c_frac[4], f_frac[4];
    vdLinearFrac(n, a, a, scalea, shifta, scaleb, shiftb, c_frac);
    // The four LinearFrac scalars go by address here but by value in the C call above.
    vdlinearfrac_(&n, a, a, &scalea, &shifta, &scaleb, &shiftb, f_frac);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(same_bits(c_frac[i], f_frac[i])) << i;

    const VMLComplex8 packed[] = {{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}};
    VMLComplex8 gathered[3];
    const int three = 3, stride = 2;
    // Stride 2 over three elements gathers packed[0], packed[2] and packed[4], so gathered[2] is
    // {5, -5} and gathered[1] is {3, -3}.
    vcpacki_(&three, packed, &stride, gathered);
    EXPECT_EQ(gathered[2].re, 5);
    EXPECT_EQ(gathered[1].im, -3);
}

// The 16-byte complex scalar goes by reference in the Fortran form and by value in the C form.
TEST(VmlFortranForms, ComplexPowxScalarByReference) {
    const int n = 3;
    const VMLComplex16 a[] = {{1, 1}, {-2, 0.5}, {0.25, -3}}, b = {1.5, -0.75};
    VMLComplex16 c_result[3], f_result[3];
    vzPowx(n, a, b, c_result);
    vzpowx_(&n, a, &b, f_result);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(same_bits(c_result[i].re, f_result[i].re)) << i;
        EXPECT_TRUE(same_bits(c_result[i].im, f_result[i].im)) << i;
    }
}

// The global mode (HA, errno) differs from the call's own (EP, ignore), so a leak of the call's
// mode would show in vmlgetmode_.
TEST(VmlFortranForms, ModeFormRestoresTheMode) {
    vmlSetMode(VML_HA | VML_ERRMODE_ERRNO);
    const int n = 2;
    const long long mode = VML_EP | VML_ERRMODE_IGNORE;
    const double a[] = {-1, 1};
    double r[2];
    vmlClearErrStatus();
    vmdln_(&n, a, r, &mode);
    EXPECT_EQ(vmlgetmode_(), VML_HA | VML_ERRMODE_ERRNO);
    // ln(-1) is a domain error; the status is still raised even though the call's mode ignores
    // errors.
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM);
    EXPECT_EQ(r[1], 0);
    // Put back the default mode and a clear status so later tests start from the same state.
    vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
    vmlClearErrStatus();
}

// Pack and Unpack in every element type, with guards past the written elements.
template <typename T>
struct Element {
    static T make(int k) { return static_cast<T>(k); }
    static int key(const T &x) { return static_cast<int>(x); }
};
template <>
struct Element<VMLComplex8> {
    // Complex keys use re = k and im = -k, so a swapped or half-written element cannot pass for a
    // valid key.
    static VMLComplex8 make(int k) { return {float(k), float(-k)}; }
    // Any element off the (k, -k) pattern maps to -999, a key no expected vector holds.
    static int key(const VMLComplex8 &x) { return x.re == -x.im ? int(x.re) : -999; }
};
template <>
struct Element<VMLComplex16> {
    static VMLComplex16 make(int k) { return {double(k), double(-k)}; }
    static int key(const VMLComplex16 &x) { return x.re == -x.im ? int(x.re) : -999; }
};

template <typename T>
struct PackFunctions;
// Token pasting maps each element type to its s, d, c or z functions, so one typed test drives all
// four families.
#define PACK_FUNCTIONS(T, p)                                                                         \
    template <>                                                                                      \
    struct PackFunctions<T> {                                                                        \
        static void pack_i(int n, const T *a, int inc, T *y) { v##p##PackI(n, a, inc, y); }          \
        static void pack_m(int n, const T *a, const int *m, T *y) { v##p##PackM(n, a, m, y); }       \
        static void pack_v(int n, const T *a, const int *ix, T *y) { v##p##PackV(n, a, ix, y); }     \
        static void unpack_i(int n, const T *a, T *y, int inc) { v##p##UnpackI(n, a, y, inc); }      \
        static void unpack_m(int n, const T *a, T *y, const int *m) { v##p##UnpackM(n, a, y, m); }   \
        static void unpack_v(int n, const T *a, T *y, const int *ix) { v##p##UnpackV(n, a, y, ix); } \
    };
PACK_FUNCTIONS(float, s)
PACK_FUNCTIONS(double, d)
PACK_FUNCTIONS(VMLComplex8, c)
PACK_FUNCTIONS(VMLComplex16, z)
#undef PACK_FUNCTIONS

template <typename T>
class VmlPack : public testing::Test {};
using ElementTypes = testing::Types<float, double, VMLComplex8, VMLComplex16>;
TYPED_TEST_SUITE(VmlPack, ElementTypes);

// The keys of a buffer (0 for the guard value's key -1 shows as -1).
template <typename T>
std::vector<int> keys(const std::vector<T> &v) {
    std::vector<int> k;
    for (const T &x : v) k.push_back(Element<T>::key(x));
    return k;
}

TYPED_TEST(VmlPack, GatherAndScatterByStrideMaskAndIndex) {
    using T = TypeParam;
    using F = PackFunctions<T>;
    std::vector<T> a;
    // Element i of a has key i + 1, so an expected key names the source index it came from.
    for (int k = 1; k <= 8; ++k) a.push_back(Element<T>::make(k));
    // Key -1 marks slots the call must leave untouched; y is longer than any result so overruns
    // show.
    const T guard = Element<T>::make(-1);
    const int mask[] = {0, 1, 1, 0, 0, 0, 1, 0}, index[] = {7, 0, 3};

    std::vector<T> y(5, guard);
    // Stride 3 takes a[0], a[3], a[6], keys 1, 4, 7.
    F::pack_i(3, a.data(), 3, y.data());
    EXPECT_EQ(keys(y), (std::vector<int>{1, 4, 7, -1, -1}));
    y.assign(5, guard);
    // Nonzero mask entries at 1, 2 and 6 select keys 2, 3, 7, packed to the front.
    F::pack_m(8, a.data(), mask, y.data());
    EXPECT_EQ(keys(y), (std::vector<int>{2, 3, 7, -1, -1}));
    y.assign(5, guard);
    // y[i] = a[index[i]] for index {7, 0, 3} gives keys 8, 1, 4.
    F::pack_v(3, a.data(), index, y.data());
    EXPECT_EQ(keys(y), (std::vector<int>{8, 1, 4, -1, -1}));

    y.assign(9, guard);
    // Stride 4 scatters the first three elements to y[0], y[4], y[8].
    F::unpack_i(3, a.data(), y.data(), 4);
    EXPECT_EQ(keys(y), (std::vector<int>{1, -1, -1, -1, 2, -1, -1, -1, 3}));
    y.assign(9, guard);
    // Consecutive elements of a fill the masked slots 1, 2 and 6 in order, keys 1, 2, 3.
    F::unpack_m(8, a.data(), y.data(), mask);
    EXPECT_EQ(keys(y), (std::vector<int>{-1, 1, 2, -1, -1, -1, 3, -1, -1}));
    y.assign(9, guard);
    // y[index[i]] = a[i]: y[7] gets key 1, y[0] key 2, y[3] key 3.
    F::unpack_v(3, a.data(), y.data(), index);
    EXPECT_EQ(keys(y), (std::vector<int>{2, -1, -1, 3, -1, -1, -1, 1, -1}));
}

// (scalea a + shifta) / (scaleb b + shiftb), and the plain affine map with scaleb = 0.
TEST(VmlLinearFrac, MatchesTheFormulaInBothPrecisions) {
    const double a[] = {0.5, -3, 7.25, 1e10, -1e-5}, b[] = {2, 0.125, -4, 3e9, 8};
    // Each row is scalea, shifta, scaleb, shiftb; the middle row has scaleb 0, the plain affine
    // map.
    const double params[][4] = {{2, 1, -1, 4}, {1.5, -0.25, 0, 1}, {-3, 2, 0.5, 0.75}};
    // Without the 64-bit long double significand the references could not resolve an ulp, so the
    // test stops here.
    if (!extended_precision()) return;
    double largest_d = 0, largest_s = 0;
    for (const auto &p : params) {
        double r[5];
        vdLinearFrac(5, a, b, p[0], p[1], p[2], p[3], r);
        float fa[5], fb[5], fr[5];
        for (int i = 0; i < 5; ++i) fa[i] = rounded<float>(a[i]), fb[i] = rounded<float>(b[i]);
        vsLinearFrac(5, fa, fb, float(p[0]), float(p[1]), float(p[2]), float(p[3]), fr);
        for (int i = 0; i < 5; ++i) {
            const LD expected = (LD(p[0]) * a[i] + p[1]) / (LD(p[2]) * b[i] + p[3]);
            // The float reference uses the float-rounded inputs and parameters, so the bound
            // measures only vsLinearFrac's own rounding, not the conversion from double.
            const LD expected_s = (LD(float(p[0])) * fa[i] + float(p[1])) / (LD(float(p[2])) * fb[i] + float(p[3]));
            const LD error = ulp_error(r[i], expected), error_s = ulp_error(fr[i], expected_s);
            // An error of -1 marks a result of the wrong class, so the lower bound fails it as
            // well as anything above 1 ulp.
            EXPECT_TRUE(error >= 0 && error <= 1) << i << ": " << r[i] << " vs " << expected;
            EXPECT_TRUE(error_s >= 0 && error_s <= 1) << i << ": " << fr[i] << " vs " << expected_s;
            largest_d = std::max(largest_d, double(error));
            largest_s = std::max(largest_s, double(error_s));
        }
    }
    // Precision slots follow record_error's order: 0 for s, 1 for d.
    record_error("LinearFrac", 0, largest_s);
    record_error("LinearFrac", 1, largest_d);
}

// Powx takes its scalar by value (4, 8, 8 and 16 bytes): each precision against pow.
TEST(VmlPowx, ScalarByValueInEveryPrecision) {
    const double base[] = {0.5, 2, 3.75, 10, 1e-3};
    float fs[5], rs[5];
    double rd[5];
    for (int i = 0; i < 5; ++i) fs[i] = rounded<float>(base[i]);
    vsPowx(5, fs, -1.25f, rs);
    vdPowx(5, base, 2.5, rd);
    VMLComplex8 cz[5], rc[5];
    VMLComplex16 zz[5], rz[5];
    for (int i = 0; i < 5; ++i) {
        cz[i] = {fs[i], rounded<float>(-base[i] / 2)};
        zz[i] = {base[i], -base[i] / 2};
    }
    // The complex scalar goes by value in the C form: 8 bytes here, 16 bytes in vzPowx.
    vcPowx(5, cz, VMLComplex8{0.5f, 1.5f}, rc);
    vzPowx(5, zz, VMLComplex16{-1.25, 0.75}, rz);
    // The calls run before this return, so the memory checks still see them when there is no
    // comparison.
    if (!extended_precision()) return;
    double largest[4] = {0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        // Complex references use exp(b log a) with the principal logarithm; the complex ulp_error
        // scales by the larger reference component.
        const LD errors[4] = {
            ulp_error(rs[i], std::pow(LD(fs[i]), -1.25L)),
            ulp_error(rd[i], std::pow(LD(base[i]), 2.5L)),
            ulp_error(rc[i].re, rc[i].im, std::exp(CLD(0.5L, 1.5L) * std::log(CLD(cz[i].re, cz[i].im)))),
            ulp_error(rz[i].re, rz[i].im, std::exp(CLD(-1.25L, 0.75L) * std::log(CLD(zz[i].re, zz[i].im)))),
        };
        for (int p = 0; p < 4; ++p) {
            EXPECT_TRUE(errors[p] >= 0 && errors[p] <= 1) << "precision " << p << " element " << i;
            largest[p] = std::max(largest[p], double(errors[p]));
        }
    }
    for (int p = 0; p < 4; ++p) record_error("Powx", p, largest[p]);
}

// SinCos writes sine and cosine; Modf the integral part and the fraction (signed zeros and
// infinities included).
TEST(VmlTwoResults, SinCos) {
    const double a[] = {0.5, -2, 100, 1e-300, -0.0, 7.75};
    double s[6], c[6];
    vdSinCos(6, a, s, c);
    float fa[6], fs[6], fc[6];
    for (int i = 0; i < 6; ++i) fa[i] = rounded<float>(a[i]);
    vsSinCos(6, fa, fs, fc);
    if (!extended_precision()) return;
    double largest_d = 0, largest_s = 0;
    for (int i = 0; i < 6; ++i) {
        const LD errors[2] = {ulp_error(s[i], sinl(a[i])), ulp_error(c[i], cosl(a[i]))};
        const LD errors_s[2] = {ulp_error(fs[i], sinl(fa[i])), ulp_error(fc[i], cosl(fa[i]))};
        for (int k = 0; k < 2; ++k) {
            EXPECT_TRUE(errors[k] >= 0 && errors[k] <= 1) << a[i];
            EXPECT_TRUE(errors_s[k] >= 0 && errors_s[k] <= 1) << fa[i];
            largest_d = std::max(largest_d, double(errors[k]));
            largest_s = std::max(largest_s, double(errors_s[k]));
        }
    }
    // sin(-0) must keep the sign, which the ulp comparison treats as a plain zero and would not
    // check.
    EXPECT_TRUE(std::signbit(s[4]));
    record_error("SinCos", 0, largest_s);
    record_error("SinCos", 1, largest_d);
}

TEST(VmlTwoResults, Modf) {
    const double m[] = {2.75, -2.75, -3, INFINITY, -0.0};
    double integral[5], fraction[5];
    vdModf(5, m, integral, fraction);
    // Negative integers and -0 give a fraction of -0, infinity gives +0; same_bits checks those
    // signs exactly.
    const double expected_integral[] = {2, -2, -3, INFINITY, -0.0}, expected_fraction[] = {0.75, -0.75, -0.0, 0, -0.0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(same_bits(integral[i], expected_integral[i])) << m[i];
        EXPECT_TRUE(same_bits(fraction[i], expected_fraction[i])) << m[i];
    }
    const float mf[] = {-1.5f, 8.25f};
    float fi[2], ff[2];
    vsModf(2, mf, fi, ff);
    EXPECT_EQ(fi[0], -1);
    EXPECT_EQ(ff[0], -0.5f);
    EXPECT_EQ(fi[1], 8);
    EXPECT_EQ(ff[1], 0.25f);
    // Modf is exact, so zero is recorded for both precisions measured.
    record_error("Modf", 0, 0);
    record_error("Modf", 1, 0);
}

}  // namespace
