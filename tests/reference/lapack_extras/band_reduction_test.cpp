// ?SYRDB / ?HERDB: Q^H A Q = T with Q unitary (JOBZ = 'V'), T's eigenvalues (?STERF) against A's
// (?SYEV / ?HEEV), JOBZ = 'N' giving the same T without touching the other triangle, JOBZ = 'U'
// giving Z Q, the workspace query and a short workspace, and illegal arguments.
#include <algorithm>
#include <string>

#include "api.h"
#include "extension_support.h"
#include "xerbla_capture.h"

using namespace extension_test;
using namespace lapack_extras_test;

namespace {
using cl = std::complex<long double>;

// Widens to complex long double so that residual sums accumulate above T's precision; for a real
// T, std::imag gives 0.
template <typename T>
cl wide(T x) {
    return cl(std::real(x), std::imag(x));
}

// Eigenvalues of the Hermitian matrix A (lower triangle used) and of the tridiagonal (d, e).
void eigenvalues(std::vector<float> a, int n, std::vector<float> &w) {
    // 8n exceeds the minimum workspace of both drivers. JOBZ "N" asks for eigenvalues only, and a
    // is taken by value because the driver destroys it.
    int lwork = 8 * n, info = 0;
    std::vector<float> work(static_cast<size_t>(lwork));
    ssyev_("N", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
}
void eigenvalues(std::vector<double> a, int n, std::vector<double> &w) {
    int lwork = 8 * n, info = 0;
    std::vector<double> work(static_cast<size_t>(lwork));
    dsyev_("N", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
}
void eigenvalues(std::vector<std::complex<float>> a, int n, std::vector<float> &w) {
    int lwork = 8 * n, info = 0;
    std::vector<std::complex<float>> work(static_cast<size_t>(lwork));
    std::vector<float> rwork(static_cast<size_t>(3 * n));
    cheev_("N", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
}
void eigenvalues(std::vector<std::complex<double>> a, int n, std::vector<double> &w) {
    int lwork = 8 * n, info = 0;
    std::vector<std::complex<double>> work(static_cast<size_t>(lwork));
    std::vector<double> rwork(static_cast<size_t>(3 * n));
    zheev_("N", "L", &n, a.data(), &n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
}
// d and e are taken by value because ?STERF overwrites them; the ascending eigenvalues left in d
// become w.
void tridiagonal_eigenvalues(std::vector<float> d, std::vector<float> e, int n, std::vector<float> &w) {
    int info = 0;
    ssterf_(&n, d.data(), e.data(), &info);
    w = d;
}
void tridiagonal_eigenvalues(std::vector<double> d, std::vector<double> e, int n, std::vector<double> &w) {
    int info = 0;
    dsterf_(&n, d.data(), e.data(), &info);
    w = d;
}

template <typename T>
class BandReduction : public testing::Test {};
TYPED_TEST_SUITE(BandReduction, Precisions);

TYPED_TEST(BandReduction, ReducesToTridiagonalForm) {
    using T = TypeParam;
    using R = typename Real<T>::type;
    using A = Api<T>;
    // The epsilon of R, so complex types use their real component's epsilon.
    const long double eps = std::numeric_limits<R>::epsilon();
    // kd = 2^28, far beyond n, checks that any bandwidth at least n is accepted; tau then has
    // max(1, n - kd) = 1 element.
    for (int n : {1, 2, 5, 9, 16})
        for (int kd : {1, 2, 3, 8, 1 << 28})
            for (char uplo : {'U', 'L'}) {
                SCOPED_TRACE(testing::Message() << "n " << n << " kd " << kd << " uplo " << uplo);
                // lda = n + 1 leaves row n of every column as a guard row; ldz = n + 2 gives Z two
                // padding rows that JOBZ 'U' must keep.
                const int lda = n + 1, ldz = n + 2;
                auto at = [](int i, int j, int ld) { return static_cast<size_t>(i + j * ld); };
                // A Hermitian, stored in full with a guard row.
                std::vector<T> a0 = random_values<T>(static_cast<size_t>(lda * n), 100 + n + kd);
                // Makes the diagonal real and the strict upper triangle the conjugate of the
                // lower, so that either UPLO reads the same Hermitian matrix.
                for (int j = 0; j < n; ++j) {
                    a0[at(j, j, lda)] = T(std::real(a0[at(j, j, lda)]));
                    for (int i = j + 1; i < n; ++i) a0[at(j, i, lda)] = conj_if(a0[at(i, j, lda)], true);
                }
                const int tau_size = std::max(1, n - kd);
                // max(1, ...) keeps e one element long for n = 1.
                std::vector<R> d(static_cast<size_t>(n)), e(static_cast<size_t>(std::max(1, n - 1)));
                std::vector<T> tau(static_cast<size_t>(tau_size)), z(1);
                // A workspace query (lwork = -1), whose answer arrives in size. info starts at -99
                // so an unwritten INFO fails. Z is one element with LDZ 1, which JOBZ 'V' accepts;
                // only 'U' is rejected for a short LDZ in the illegal cases.
                int lwork = -1, info = -99, one = 1;
                T size{};
                A::rdb("V", &uplo, &n, &kd, a0.data(), &lda, d.data(), e.data(), tau.data(), z.data(), &one, &size,
                       &lwork, &info, 1, 1);
                ASSERT_EQ(info, 0);
                // The optimal length comes back in size's real part.
                lwork = static_cast<int>(std::real(size));
                ASSERT_GE(lwork, 1);
                std::vector<T> work(static_cast<size_t>(lwork));

                // JOBZ = 'V': Q^H Q = I and Q^H A Q = T.
                std::vector<T> q = a0;
                // With JOBZ 'V', q's leading n x n block is overwritten with Q.
                A::rdb("V", &uplo, &n, &kd, q.data(), &lda, d.data(), e.data(), tau.data(), z.data(), &one,
                       work.data(), &lwork, &info, 1, 1);
                ASSERT_EQ(info, 0);
                // The largest entry magnitude, at least 1, scales the tolerances; the guard row is
                // included.
                long double norm = 1;
                for (const T &x : a0) norm = std::max<long double>(norm, std::abs(wide(x)));
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        // Q^H Q and Q^H A Q are formed entry by entry against the full a0, both
                        // triangles, so the expected result does not depend on UPLO.
                        cl qq = 0, qaq = 0;
                        for (int p = 0; p < n; ++p) {
                            qq += std::conj(wide(q[at(p, i, lda)])) * wide(q[at(p, j, lda)]);
                            cl aq = 0;
                            for (int s = 0; s < n; ++s) aq += wide(a0[at(p, s, lda)]) * wide(q[at(s, j, lda)]);
                            qaq += std::conj(wide(q[at(p, i, lda)])) * aq;
                        }
                        // The tridiagonal T: d on the diagonal and the real e on both
                        // off-diagonals. For example, (i, j) = (2, 1) reads e[1].
                        const cl t = i == j ? cl(d[i]) : i == j + 1 ? cl(e[j]) : j == i + 1 ? cl(e[i]) : cl(0);
                        EXPECT_LE(std::abs(qq - cl(i == j ? 1 : 0)), 8 * n * eps) << "Q^H Q at " << i << "," << j;
                        EXPECT_LE(std::abs(qaq - t), 8 * n * eps * norm * n) << "Q^H A Q at " << i << "," << j;
                    }
                // Row n of every column lies outside the matrix and must be left as it was.
                for (int j = 0; j < n; ++j) EXPECT_EQ(q[at(n, j, lda)], a0[at(n, j, lda)]) << "guard row";

                // T's eigenvalues are A's.
                std::vector<T> dense(static_cast<size_t>(n * n));
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < n; ++i) dense[at(i, j, n)] = a0[at(i, j, lda)];
                std::vector<R> wa(static_cast<size_t>(n)), wt;
                eigenvalues(dense, n, wa);
                tridiagonal_eigenvalues(d, e, n, wt);
                // Both results are in ascending order, so they are matched by index.
                for (int i = 0; i < n; ++i) EXPECT_LE(std::abs(wa[i] - wt[i]), 16 * n * eps * norm) << "eigenvalue " << i;

                // JOBZ = 'N' with a one-element workspace: the same T; the other triangle and the
                // guard row untouched.
                std::vector<T> b = a0;
                std::vector<R> dn(d.size()), en(e.size());
                // A one-element workspace with JOBZ 'N', reusing tau, must still give the same d
                // and e.
                A::rdb("N", &uplo, &n, &kd, b.data(), &lda, dn.data(), en.data(), tau.data(), z.data(), &one,
                       work.data(), &one, &info, 1, 1);
                ASSERT_EQ(info, 0);
                for (int i = 0; i < n; ++i) EXPECT_LE(std::abs(dn[i] - d[i]), 16 * n * eps * norm);
                for (int i = 0; i + 1 < n; ++i) EXPECT_LE(std::abs(en[i] - e[i]), 16 * n * eps * norm);
                // Checks the guard row (i == n) and the triangle UPLO does not name: the strict
                // lower triangle for 'U', the strict upper for 'L'. The diagonal is not checked.
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i <= n; ++i)
                        if (i == n || (uplo == 'U' ? i > j : i < j)) {
                            EXPECT_EQ(b[at(i, j, lda)], a0[at(i, j, lda)]);
                        }

                // JOBZ = 'U': Z := Z Q.
                const std::vector<T> z0 = random_values<T>(static_cast<size_t>(ldz * n), 7);
                std::vector<T> zq = z0;
                // b is reset because the 'N' call overwrote its triangle.
                b = a0;
                A::rdb("U", &uplo, &n, &kd, b.data(), &lda, dn.data(), en.data(), tau.data(), zq.data(), &ldz,
                       work.data(), &lwork, &info, 1, 1);
                ASSERT_EQ(info, 0);
                // The expected value is Z0 times the Q from the 'V' run. Padding rows i >= n must
                // keep z0's value, so there the product is replaced.
                for (int i = 0; i < ldz; ++i)
                    for (int j = 0; j < n; ++j) {
                        cl expected = 0;
                        for (int p = 0; p < n; ++p) expected += wide(z0[at(i, p, ldz)]) * wide(q[at(p, j, lda)]);
                        if (i >= n) expected = wide(z0[at(i, j, ldz)]);
                        EXPECT_LE(std::abs(wide(zq[at(i, j, ldz)]) - expected), 8 * n * eps * n) << i << "," << j;
                    }
            }
}

TYPED_TEST(BandReduction, IllegalArguments) {
    using T = TypeParam;
    using R = typename Real<T>::type;
    using A = Api<T>;
    // sizeof(T) == sizeof(R) only for real T, which gives ?SYRDB; complex T gives ?HERDB, the name
    // XERBLA should receive.
    const std::string name = std::string(A::prefix) + (sizeof(T) == sizeof(R) ? "SYRDB" : "HERDB");
    std::vector<T> a(16, T(1)), tau(4), z(16), work(64);
    const std::vector<T> a0 = a;
    std::vector<R> d(4), e(4);
    // Each case breaks one argument, and position is that argument's 1-based index: JOBZ 1, UPLO
    // 2, N 3, KD 4, LDA 6, LDZ 11, LWORK 13. KD 0, LDA 3 < N 4, LDZ 3 with 'U', and LWORK 0 are
    // all rejected.
    struct Bad {
        const char *jobz, *uplo;
        int n, kd, lda, ldz, lwork, position;
    };
    const Bad cases[] = {
        {"X", "U", 4, 1, 4, 1, 64, 1},  {"N", "X", 4, 1, 4, 1, 64, 2}, {"N", "U", -1, 1, 4, 1, 64, 3},
        {"V", "L", 4, 0, 4, 1, 64, 4},  {"V", "L", 4, 1, 3, 1, 64, 6}, {"U", "L", 4, 1, 4, 3, 64, 11},
        {"N", "U", 4, 1, 4, 1, 0, 13},
    };
    for (const Bad &b : cases) {
        int info = 0;
        reset_xerbla();
        A::rdb(b.jobz, b.uplo, &b.n, &b.kd, a.data(), &b.lda, d.data(), e.data(), tau.data(), z.data(), &b.ldz,
               work.data(), &b.lwork, &info, 1, 1);
        EXPECT_EQ(info, -b.position);
        EXPECT_XERBLA(name, b.position);
    }
    // No illegal call wrote to a.
    EXPECT_EQ(a, a0);
}
}  // namespace
