// ?LARFP against the reflector's definition, ?LAMC1/2/4/5 against <float.h> and ?LAMCH, the
// conjugating LAPACKE transposition against a plain loop, and the offload inquiry's answer.
#include <cfloat>
#include <cstdint>

#include "api.h"
#include "extension_support.h"

using namespace extension_test;
using namespace lapack_extras_test;

namespace {
using cl = std::complex<long double>;

template <typename T>
cl wide(T x) {
    return cl(std::real(x), std::imag(x));
}

template <typename T>
class Reflector : public testing::Test {};
TYPED_TEST_SUITE(Reflector, Precisions);

// H^H (alpha, x) = (beta, 0) with beta real and >= 0, H = I - tau v v^H, v = (1, x out).
TYPED_TEST(Reflector, AnnihilatesWithNonNegativeBeta) {
    using T = TypeParam;
    using A = Api<T>;
    const long double eps = std::numeric_limits<typename Real<T>::type>::epsilon();
    struct Case {
        int n, incx;
        double alpha_sign;
    };
    for (const Case &c : {Case{1, 1, -1}, Case{2, 1, 1}, Case{5, 2, -1}, Case{9, 1, 1}, Case{4, 3, -1}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " incx " << c.incx);
        const size_t length = static_cast<size_t>(1 + (c.n - 2 > 0 ? c.n - 2 : 0) * c.incx);
        const std::vector<T> x0 = random_values<T>(length, 3 + c.n);
        const T alpha0 = scalar<T>(2.0 * c.alpha_sign, 0.5);
        T alpha = alpha0, tau{};
        std::vector<T> x = x0;
        A::larfp(&c.n, &alpha, x.data(), &c.incx, &tau);
        EXPECT_EQ(std::imag(alpha), 0);
        EXPECT_GE(std::real(alpha), 0);
        const int m = c.n - 1;
        auto offset = [&](int k) { return static_cast<size_t>(k * c.incx); };
        std::vector<cl> u(static_cast<size_t>(c.n)), v(u.size());
        u[0] = wide(alpha0), v[0] = 1;
        for (int k = 0; k < m; ++k) u[k + 1] = wide(x0[offset(k)]), v[k + 1] = wide(x[offset(k)]);
        cl vhu = 0;
        for (int k = 0; k < c.n; ++k) vhu += std::conj(v[k]) * u[k];
        for (int k = 0; k < c.n; ++k) {
            // H^H u = u - conj(tau) v (v^H u).
            const cl result = u[k] - std::conj(wide(tau)) * v[k] * vhu;
            const cl expected = k == 0 ? wide(alpha) : cl(0);
            EXPECT_LE(std::abs(result - expected), 16 * eps * (2 + c.n)) << "element " << k;
        }
    }
}

TEST(MachineParameters, AgreeWithFloatHAndLamch) {
    int beta = 0, t = 0, rnd = 0, ieee = 0, emin = 0, emax = 0;
    double eps = 0, rmin = 0, rmax = 0;
    DLAMC1(&beta, &t, &rnd, &ieee);
    EXPECT_EQ(beta, FLT_RADIX);
    EXPECT_EQ(t, DBL_MANT_DIG);
    EXPECT_EQ(rnd, 1);
    EXPECT_EQ(ieee, 1);
    DLAMC2(&beta, &t, &rnd, &eps, &emin, &rmin, &emax, &rmax);
    EXPECT_EQ(beta, 2);
    EXPECT_EQ(t, 53);
    EXPECT_EQ(rnd, 1);
    EXPECT_EQ(eps, dlamch_("E", 1));
    EXPECT_EQ(eps, DBL_EPSILON / 2);
    EXPECT_EQ(static_cast<double>(emin), dlamch_("M", 1));
    EXPECT_EQ(rmin, DBL_MIN);
    EXPECT_EQ(rmin, dlamch_("U", 1));
    EXPECT_EQ(static_cast<double>(emax), dlamch_("L", 1));
    EXPECT_EQ(rmax, DBL_MAX);
    EXPECT_EQ(rmax, dlamch_("O", 1));

    float epsf = 0, rminf = 0, rmaxf = 0;
    SLAMC1(&beta, &t, &rnd, &ieee);
    EXPECT_EQ(t, FLT_MANT_DIG);
    SLAMC2(&beta, &t, &rnd, &epsf, &emin, &rminf, &emax, &rmaxf);
    EXPECT_EQ(epsf, slamch_("E", 1));
    EXPECT_EQ(static_cast<float>(emin), slamch_("M", 1));
    EXPECT_EQ(static_cast<float>(emax), slamch_("L", 1));
    EXPECT_EQ(rminf, FLT_MIN);
    EXPECT_EQ(rmaxf, FLT_MAX);

    // ?LAMC4 from 1 by halving: 2^-k can be halved and doubled back while 2^-(k+1) is still a
    // (subnormal) number, so EMIN = 1 - (digits - min_exp + 1), the exponent of the smallest
    // subnormal plus one; a START of 0 or BASE 1 never underflows.
    const double one = 1, zero = 0;
    const float onef = 1;
    const int two = 2, base_one = 1;
    DLAMC4(&emin, &one, &two);
    EXPECT_EQ(emin, DBL_MIN_EXP - DBL_MANT_DIG + 1);
    SLAMC4(&emin, &onef, &two);
    EXPECT_EQ(emin, FLT_MIN_EXP - FLT_MANT_DIG + 1);
    DLAMC4(&emin, &zero, &two);
    EXPECT_EQ(emin, 1);
    DLAMC4(&emin, &one, &base_one);
    EXPECT_EQ(emin, 1);

    // ?LAMC5 with the IEEE parameters gives the largest exponent and number.
    const int p53 = 53, p24 = 24, emin_d = DBL_MIN_EXP, emin_s = FLT_MIN_EXP, yes = 1, no = 0;
    DLAMC5(&two, &p53, &emin_d, &yes, &emax, &rmax);
    EXPECT_EQ(emax, DBL_MAX_EXP);
    EXPECT_EQ(rmax, DBL_MAX);
    SLAMC5(&two, &p24, &emin_s, &yes, &emax, &rmaxf);
    EXPECT_EQ(emax, FLT_MAX_EXP);
    EXPECT_EQ(rmaxf, FLT_MAX);
    // Without IEEE's reserved exponent the range is one exponent wider: 2^1025 (1 - 2^-53)
    // overflows to infinity.
    DLAMC5(&two, &p53, &emin_d, &no, &emax, &rmax);
    EXPECT_EQ(emax, DBL_MAX_EXP + 1);
    EXPECT_TRUE(std::isinf(rmax));
}

// LAPACKE_?ge_transc: OUT = conj(IN) in the other layout, within OUT's leading dimension.
TEST(ConjugatingTransposition, BothLayouts) {
    const int m = 3, n = 5;
    for (int layout : {101, 102}) {
        const bool row = layout == 101;
        const int ldin = (row ? n : m) + 1, ldout = (row ? m : n) + 2;
        const std::vector<std::complex<double>> in = random_values<std::complex<double>>(ldin * (row ? m : n), 9);
        std::vector<std::complex<double>> out(static_cast<size_t>(ldout * (row ? n : m)), {-5, -5});
        LAPACKE_zge_transc(layout, m, n, in.data(), ldin, out.data(), ldout);
        std::vector<std::complex<float>> inf(in.begin(), in.end()), outf(out.size(), {-5, -5});
        LAPACKE_cge_transc(layout, m, n, inf.data(), ldin, outf.data(), ldout);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) {
                const size_t from = at(row, i, j, ldin), to = at(!row, i, j, ldout);
                EXPECT_EQ(out[to], std::conj(in[from]));
                EXPECT_EQ(outf[to], std::conj(inf[from]));
            }
        // The padding of OUT's leading dimension is untouched.
        for (int outer = 0; outer < (row ? n : m); ++outer)
            for (int pad = row ? m : n; pad < ldout; ++pad)
                EXPECT_EQ(out[static_cast<size_t>(outer * ldout + pad)], std::complex<double>(-5, -5));
    }
    // An unknown layout does nothing.
    std::complex<double> one{1, 1}, untouched{2, 2};
    LAPACKE_zge_transc(0, 1, 1, &one, 1, &untouched, 1);
    EXPECT_EQ(untouched, std::complex<double>(2, 2));
}

// The reference back-end has no offload devices: 0, and no argument written.
TEST(OffloadInquiry, AnswersNoneAndWritesNothing) {
    int32_t cells[6] = {11, 12, 13, 14, 15, 16};
    EXPECT_EQ(ZRV_AO_INQUIRY(&cells[0], &cells[1], &cells[2], &cells[3], &cells[4], &cells[5]), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(cells[k], 11 + k);
}
}  // namespace
