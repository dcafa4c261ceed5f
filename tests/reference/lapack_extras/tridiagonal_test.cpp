// ?DTTRFB, ?DTTRSB, ?DTSVB on diagonally dominant tridiagonal systems: solutions against ?GTSV
// (partial pivoting, which these matrices do not need) and residuals in long double, the factors'
// documented layout (A = L1 U L2, k = n/2 multipliers from the top), zero pivots and illegal
// arguments reaching the program's xerbla_.
#include <string>

#include "api.h"
#include "extension_support.h"
#include "xerbla_capture.h"

using namespace extension_test;
using namespace lapack_extras_test;

namespace {
using cl = std::complex<long double>;

template <typename T>
cl wide(T x) {
    return cl(std::real(x), std::imag(x));
}

template <typename T>
struct Tridiagonal {
    std::vector<T> dl, d, du;
};

// Off-diagonals of modulus below sqrt 2, diagonals of modulus at least 4: strictly diagonally
// dominant.
template <typename T>
Tridiagonal<T> dominant(int n, unsigned seed) {
    const size_t off = n > 0 ? static_cast<size_t>(n - 1) : 0;
    Tridiagonal<T> a{random_values<T>(off, seed), random_values<T>(static_cast<size_t>(n), seed + 1),
                     random_values<T>(off, seed + 2)};
    for (T &x : a.d) x = x * T(2) + (std::real(x) < 0 ? T(-4) : T(4));
    return a;
}

// Largest |op(A) x - b| over the columns, relative to |A| |x| + |b|, in long double.
template <typename T>
long double residual(char trans, const Tridiagonal<T> &a, const std::vector<T> &x, const std::vector<T> &b, int n,
                     int nrhs, int ldb) {
    long double worst = 0;
    auto op = [trans](T v) { return trans == 'C' ? std::conj(wide(v)) : wide(v); };
    for (int j = 0; j < nrhs; ++j) {
        for (int i = 0; i < n; ++i) {
            // Row i of op(A): for A, A(i,i-1) = dl[i-1] and A(i,i+1) = du[i]; transposed, they swap.
            cl sum = op(a.d[i]) * wide(x[i + j * ldb]);
            long double size = std::abs(sum);
            if (i > 0) {
                const cl t = (trans == 'N' ? op(a.dl[i - 1]) : op(a.du[i - 1])) * wide(x[i - 1 + j * ldb]);
                sum += t, size += std::abs(t);
            }
            if (i < n - 1) {
                const cl t = (trans == 'N' ? op(a.du[i]) : op(a.dl[i])) * wide(x[i + 1 + j * ldb]);
                sum += t, size += std::abs(t);
            }
            const cl r = sum - wide(b[i + j * ldb]);
            size += std::abs(wide(b[i + j * ldb]));
            if (size > 0) worst = std::max(worst, std::abs(r) / size);
        }
    }
    return worst;
}

template <typename T>
long double epsilon() {
    return std::numeric_limits<typename Real<T>::type>::epsilon();
}

template <typename T>
class BothEnds : public testing::Test {};
TYPED_TEST_SUITE(BothEnds, Precisions);

const int kSizes[] = {1, 2, 3, 4, 5, 8, 17, 64};

// ?DTSVB agrees with ?GTSV, solves to a small residual, and leaves the rows past N of B alone.
TYPED_TEST(BothEnds, SolvesAsGtsvDoes) {
    using T = TypeParam;
    using A = Api<T>;
    for (int n : kSizes) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const int nrhs = 3, ldb = n + 2;
        const Tridiagonal<T> a = dominant<T>(n, 10 + n);
        const std::vector<T> b = random_values<T>(static_cast<size_t>(ldb) * nrhs, 20 + n);
        Tridiagonal<T> f = a, g = a;
        std::vector<T> x = b, y = b;
        int info = -99, info_gtsv = -99;
        A::dtsvb(&n, &nrhs, f.dl.data(), f.d.data(), f.du.data(), x.data(), &ldb, &info);
        A::gtsv(&n, &nrhs, g.dl.data(), g.d.data(), g.du.data(), y.data(), &ldb, &info_gtsv);
        ASSERT_EQ(info, 0);
        ASSERT_EQ(info_gtsv, 0);
        EXPECT_LE(residual('N', a, x, b, n, nrhs, ldb), 8 * epsilon<T>());
        for (int j = 0; j < nrhs; ++j)
            for (int i = 0; i < ldb; ++i) {
                const size_t at = static_cast<size_t>(i + j * ldb);
                if (i >= n)
                    EXPECT_EQ(x[at], b[at]) << "guard row " << i;
                else
                    EXPECT_LE(std::abs(x[at] - y[at]), 50 * epsilon<T>() * (1 + std::abs(y[at])));
            }
    }
}

// ?DTTRFB's factors are those documented: with k = n/2, L1 (multipliers DL(1..k)), U (D, DU) and
// L2 (multipliers DL(k+1..n-1)) multiply back to A; ?DTTRSB solves op(A) x = b for N, T and C.
TYPED_TEST(BothEnds, FactorsMultiplyBackAndSolveEveryTranspose) {
    using T = TypeParam;
    using A = Api<T>;
    for (int n : kSizes) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const Tridiagonal<T> a = dominant<T>(n, 30 + n);
        Tridiagonal<T> f = a;
        int info = -99;
        A::dttrfb(&n, f.dl.data(), f.d.data(), f.du.data(), &info);
        ASSERT_EQ(info, 0);
        // Dense L1 * U * L2 in long double against A.
        const int k = n / 2;
        std::vector<cl> l1(static_cast<size_t>(n * n)), u(l1.size()), l2(l1.size()), l1u(l1.size());
        auto at = [n](int i, int j) { return static_cast<size_t>(i + j * n); };
        for (int i = 0; i < n; ++i) {
            l1[at(i, i)] = l2[at(i, i)] = 1;
            u[at(i, i)] = wide(f.d[i]);
            if (i < n - 1) {
                u[at(i, i + 1)] = wide(f.du[i]);
                (i < k ? l1 : l2)[at(i + 1, i)] = wide(f.dl[i]);
            }
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int p = 0; p < n; ++p) l1u[at(i, j)] += l1[at(i, p)] * u[at(p, j)];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                cl product = 0;
                for (int p = 0; p < n; ++p) product += l1u[at(i, p)] * l2[at(p, j)];
                const cl expected = i == j ? wide(a.d[i]) : i == j + 1 ? wide(a.dl[j]) : j == i + 1 ? wide(a.du[i]) : 0;
                EXPECT_LE(std::abs(product - expected), 16 * epsilon<T>()) << "element " << i << ", " << j;
            }
        EXPECT_EQ(f.du, a.du);
        for (char trans : {'N', 'T', 'C'}) {
            SCOPED_TRACE(std::string("trans ") + trans);
            const int nrhs = 2, ldb = n + 1;
            const std::vector<T> b = random_values<T>(static_cast<size_t>(ldb) * nrhs, 40 + n);
            std::vector<T> x = b;
            A::dttrsb(&trans, &n, &nrhs, f.dl.data(), f.d.data(), f.du.data(), x.data(), &ldb, &info, 1);
            ASSERT_EQ(info, 0);
            EXPECT_LE(residual(trans, a, x, b, n, nrhs, ldb), 8 * epsilon<T>());
            for (int j = 0; j < nrhs; ++j) EXPECT_EQ(x[n + j * ldb], b[n + j * ldb]);
        }
    }
}

// A zero pivot is reported as the first zero U(i,i) without dividing by it; ?DTSVB then solves
// nothing. A zero only at the meeting point U(k+1,k+1) leaves complete factors.
TYPED_TEST(BothEnds, ZeroPivots) {
    using T = TypeParam;
    using A = Api<T>;
    const int n = 5, nrhs = 1, ldb = 5;
    // The first pivot of the top elimination, then of the bottom one (k = 2).
    for (int zero : {0, n - 1}) {
        Tridiagonal<T> a = dominant<T>(n, 50);
        a.d[zero] = T(0);
        const std::vector<T> b = random_values<T>(n, 51);
        std::vector<T> x = b;
        int info = -99;
        A::dtsvb(&n, &nrhs, a.dl.data(), a.d.data(), a.du.data(), x.data(), &ldb, &info);
        EXPECT_EQ(info, zero + 1);
        EXPECT_EQ(x, b);
        for (const T &v : a.dl) EXPECT_TRUE(std::isfinite(std::abs(v)));
        for (const T &v : a.d) EXPECT_TRUE(std::isfinite(std::abs(v)));
    }
    {
        // [[1 1 0 ...]; [1 1 ...]]: the top elimination makes U(2,2) = 1 - 1 = 0, then k = 1 for
        // n = 3 and U(2,2) is the meeting point, never a pivot.
        const int m = 3;
        Tridiagonal<T> a{{T(1), T(0)}, {T(1), T(1), T(2)}, {T(1), T(0)}};
        int info = -99;
        A::dttrfb(&m, a.dl.data(), a.d.data(), a.du.data(), &info);
        EXPECT_EQ(info, 2);
        EXPECT_EQ(a.dl[0], T(1));
        EXPECT_EQ(a.d[1], T(0));
        EXPECT_EQ(a.d[2], T(2));
    }
}

TYPED_TEST(BothEnds, IllegalArgumentsReachXerbla) {
    using T = TypeParam;
    using A = Api<T>;
    const std::string p = A::prefix;
    Tridiagonal<T> a = dominant<T>(4, 60);
    const Tridiagonal<T> original = a;
    std::vector<T> b(8, T(7));
    const int four = 4, minus = -1, one = 1, three = 3;
    int info = 0;
    reset_xerbla();
    A::dttrfb(&minus, a.dl.data(), a.d.data(), a.du.data(), &info);
    EXPECT_EQ(info, -1);
    EXPECT_XERBLA(p + "DTTRFB", 1);
    A::dttrsb("X", &four, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info, 1);
    EXPECT_EQ(info, -1);
    EXPECT_XERBLA(p + "DTTRSB", 1);
    A::dttrsb("N", &minus, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info, 1);
    EXPECT_XERBLA(p + "DTTRSB", 2);
    A::dttrsb("T", &four, &minus, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info, 1);
    EXPECT_XERBLA(p + "DTTRSB", 3);
    A::dttrsb("C", &four, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &three, &info, 1);
    EXPECT_EQ(info, -8);
    EXPECT_XERBLA(p + "DTTRSB", 8);
    A::dtsvb(&minus, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info);
    EXPECT_XERBLA(p + "DTSVB", 1);
    A::dtsvb(&four, &minus, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info);
    EXPECT_XERBLA(p + "DTSVB", 2);
    A::dtsvb(&four, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &three, &info);
    EXPECT_EQ(info, -7);
    EXPECT_XERBLA(p + "DTSVB", 7);
    EXPECT_EQ(a.dl, original.dl);
    EXPECT_EQ(a.d, original.d);
    EXPECT_EQ(b, std::vector<T>(8, T(7)));
    // N = 0 and NRHS = 0 are legal and touch nothing.
    const int zero = 0;
    A::dtsvb(&zero, &one, a.dl.data(), a.d.data(), a.du.data(), b.data(), &one, &info);
    EXPECT_EQ(info, 0);
    A::dtsvb(&four, &zero, a.dl.data(), a.d.data(), a.du.data(), b.data(), &four, &info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(b, std::vector<T>(8, T(7)));
    EXPECT_EQ(xerbla_record.calls, 0);
}
}  // namespace
