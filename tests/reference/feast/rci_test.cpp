// The reverse-communication forms driven by the test with its own dense products and solves
// (zgesv_ through the library for z B - A and its conjugate transpose): the same eigenvalues as
// LAPACK, the published requests and column ranges, and a run that was never started.
#include "feast_support.h"

namespace feast_test {
namespace {

// Complex type at T's real precision; workc and ze use it even when T is real.
template <typename T>
using Cx = std::complex<Real<T>>;

// What a driven run leaves behind: the driver's outputs, plus every nonzero ijob it asked for, in
// the order asked.
template <typename T>
struct Driven {
    int info = -999, m = -1, loop = -1;
    std::vector<Real<T>> e;
    std::vector<T> q;
    std::vector<int> requests;
};

// Runs one reverse-communication solve to the end, answering each request in double from the
// rounded matrices. Without B, br is the identity, so standard and generalised problems take the
// same path. Requests 11/21 factor the z left by the latest 10/20, so z must be built first. The
// loop stops when ijob returns 0, or after 10000 calls so that a driver that never finishes cannot
// hang the test.
template <typename T>
Driven<T> drive(const Matrix<T> &a, const Matrix<T> *b, double emin, double emax, int m0) {
    using W = typename Matrix<T>::W;
    const int n = a.n;
    const std::vector<W> ar = a.rounded();
    std::vector<W> br(static_cast<size_t>(n) * n, 0.0);
    if (b)
        br = b->rounded();
    else
        for (int i = 0; i < n; ++i) br[i + static_cast<size_t>(i) * n] = 1.0;
    Driven<T> d;
    d.e.assign(m0, 0);
    d.q.assign(static_cast<size_t>(n) * m0, T(0));
    std::vector<T> work(static_cast<size_t>(n) * m0), aq(static_cast<size_t>(m0) * m0), sq(aq.size());
    std::vector<Cx<T>> workc(static_cast<size_t>(n) * m0);
    std::vector<Real<T>> res(m0);
    std::vector<c16> z;
    Cx<T> ze;
    // ijob -1 starts a new run; fpm holds the driver's state between calls.
    int fpm[128], ijob = -1;
    feastinit(fpm);
    fpm[5] = 1;  // the residual criterion: the vectors converge to the tolerance
    Real<T> epsout, lo = static_cast<Real<T>>(emin), hi = static_cast<Real<T>>(emax);
    for (int calls = 0; calls < 10000; ++calls) {
        Api<T>::rci(&ijob, &n, &ze, work.data(), workc.data(), aq.data(), sq.data(), fpm, &epsout, &d.loop, &lo, &hi,
                    &m0, d.e.data(), d.q.data(), &d.m, res.data(), &d.info);
        if (ijob == 0) break;
        d.requests.push_back(ijob);
        // With A and B Hermitian, conj(z) B - A is the conjugate transpose of z B - A, so request
        // 20 rebuilds z with the conjugated shift.
        if (ijob == 10 || ijob == 20) {
            // z B - A, or its conjugate transpose conj(z) B - A.
            const c16 zz = ijob == 10 ? c16(ze.real(), ze.imag()) : c16(ze.real(), -ze.imag());
            z.assign(static_cast<size_t>(n) * n, 0);
            for (size_t p = 0; p < z.size(); ++p) z[p] = zz * c16(br[p]) - c16(ar[p]);
        } else if (ijob == 11 || ijob == 21) {
            // zgesv overwrites its matrix with LU factors, so it works on a copy and z stays
            // intact. All m0 columns of workc are solved in one call.
            std::vector<c16> lu = z, rhs(workc.size());
            std::vector<int> ipiv(n);
            for (size_t p = 0; p < rhs.size(); ++p) rhs[p] = c16(workc[p].real(), workc[p].imag());
            int info = 0;
            zgesv_(&n, &m0, lu.data(), &n, ipiv.data(), rhs.data(), &n, &info);
            EXPECT_EQ(info, 0);
            for (size_t p = 0; p < rhs.size(); ++p)
                workc[p] = Cx<T>(static_cast<Real<T>>(rhs[p].real()), static_cast<Real<T>>(rhs[p].imag()));
        } else if (ijob == 30 || ijob == 40) {
            const std::vector<W> &mat = ijob == 30 ? ar : br;
            // fpm[23] is the one-based first column and fpm[24] the count; e.g. 3 and 2 give
            // zero-based columns 2 and 3 (from 2, to 4). The range must lie within the m0 columns
            // of q.
            const int from = fpm[23] - 1, to = fpm[23] + fpm[24] - 1;
            EXPECT_GE(from, 0);
            EXPECT_LE(to, m0);
            for (int c = from; c < to; ++c)
                for (int i = 0; i < n; ++i) {
                    W s = 0;
                    for (int l = 0; l < n; ++l)
                        s += mat[i + static_cast<size_t>(l) * n] * W(d.q[l + static_cast<size_t>(c) * n]);
                    if constexpr (kComplex<T>)
                        work[i + static_cast<size_t>(c) * n] =
                            T(static_cast<Real<T>>(s.real()), static_cast<Real<T>>(s.imag()));
                    else
                        work[i + static_cast<size_t>(c) * n] = static_cast<T>(s);
                }
        } else {
            ADD_FAILURE() << "unexpected ijob " << ijob;
            break;
        }
    }
    return d;
}

template <typename T>
void DrivenByTheCallerMatchesLapack() {
    // The midpoint interval from w[7] to w[12] holds exactly eigenvalues 8 through 11, so m must
    // be 4; m0 = 8 leaves the search space room.
    const int n = 26, first = 8, count = 4, m0 = 8;
    const Matrix<T> a = random_matrix<T>(n, 4, 0.6, 17u), b = metric<T>(n, 2);
    for (bool generalised : {false, true}) {
        SCOPED_TRACE(generalised ? "generalised" : "standard");
        const Matrix<T> *bp = generalised ? &b : nullptr;
        const std::vector<double> w = reference_eigenvalues(a, bp);
        double emin, emax;
        interval(w, first, count, &emin, &emax);
        Driven<T> d = drive(a, bp, emin, emax, m0);
        ASSERT_EQ(d.info, 0);
        ASSERT_EQ(d.m, count);
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(d.e[i], w[first + i], value_tolerance<T>() * std::max(std::fabs(emin), std::fabs(emax)));
        check_pairs(a, bp, d.m, d.e, d.q, kSingle<T> ? 1e-4 : 1e-10);
        // Real symmetric problems never ask for the conjugate-transposed systems; Hermitian ones
        // pair each factorisation with one.
        const auto has = [&](int code) { return std::count(d.requests.begin(), d.requests.end(), code); };
        EXPECT_EQ(has(20), kComplex<T> ? has(10) : 0);
        // The test expects eight shifted systems per pass and loop + 1 passes, counting the first.
        EXPECT_EQ(has(10), 8 * (d.loop + 1));
        EXPECT_GT(has(30), 0);
    }
}

// Answers request 30 without the -1 start; the driver must refuse with info -101 and return ijob
// 0.
template <typename T>
void ARequestAnsweredWithoutAStartIsRejected() {
    const int n = 6, m0 = 2;
    std::vector<T> work(n * m0), aq(m0 * m0), sq(m0 * m0), q(n * m0);
    std::vector<Cx<T>> workc(n * m0);
    std::vector<Real<T>> e(m0), res(m0);
    Cx<T> ze;
    int fpm[128], ijob = 30, info = 0, loop = 0, m = 0;
    feastinit(fpm);
    Real<T> epsout = 0, lo = 0, hi = 1;
    Api<T>::rci(&ijob, &n, &ze, work.data(), workc.data(), aq.data(), sq.data(), fpm, &epsout, &loop, &lo, &hi, &m0,
                e.data(), q.data(), &m, res.data(), &info);
    EXPECT_EQ(info, -101);
    EXPECT_EQ(ijob, 0);
}

// The test body runs once for each of float, double, c8 and c16.
TEST(FeastRci, DrivenByTheCallerMatchesLapack) { FEAST_EACH_PRECISION(DrivenByTheCallerMatchesLapack); }
TEST(FeastRci, ARequestAnsweredWithoutAStartIsRejected) {
    FEAST_EACH_PRECISION(ARequestAnsweredWithoutAStartIsRejected);
}

}  // namespace
}  // namespace feast_test
