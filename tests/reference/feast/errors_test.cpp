// The published info values: empty interval, subspace too small, wrong sizes, interval and fpm
// entries, B not positive definite, and wrong arguments of each storage; nothing returned is
// touched on a rejected call.
#include <functional>

#include "feast_support.h"

namespace feast_test {
namespace {

// Three published outcomes: info 1 when the interval holds no eigenvalue, 3 when m0 is smaller
// than the count inside it, and 2 when the loop cannot converge.
template <typename T>
void EmptyIntervalSmallSubspaceNoConvergence() {
    const int n = 20;
    const Matrix<T> a = random_matrix<T>(n, 2, 0.7, 3u), b = metric<T>(n, 1);
    int fpm[128];
    feastinit(fpm);
    for (Storage storage : {kDense, kBand, kCsr}) {
        SCOPED_TRACE(storage_name(storage));
        const std::vector<double> w = reference_eigenvalues(a, &b);
        // Strictly between two neighbours: no eigenvalue.
        const double gap_lo = w[9] + (w[10] - w[9]) * 0.3, gap_hi = w[9] + (w[10] - w[9]) * 0.7;
        Result<T> r = run(storage, 'U', a, &b, fpm, gap_lo, gap_hi, 6);
        EXPECT_EQ(r.info, 1);
        EXPECT_EQ(r.m, 0);
        double emin, emax;
        // Nine eigenvalues starting at index 4, more than the m0 of 6 passed next.
        interval(w, 4, 9, &emin, &emax);
        r = run(storage, 'L', a, &b, fpm, emin, emax, 6);
        EXPECT_EQ(r.info, 3);
    }
    // No refinement allowed: the trace change needs two loops, so the first one cannot converge;
    // the eigenpairs found so far are returned.
    const std::vector<double> w = reference_eigenvalues(a, &b);
    double emin, emax;
    interval(w, 6, 3, &emin, &emax);
    fpm[3] = 0;
    Result<T> r = run(kDense, 'F', a, &b, fpm, emin, emax, 6);
    EXPECT_EQ(r.info, 2);
    // Loop count 0 and all 3 eigenvalues of the interval are still returned, alongside info 2.
    EXPECT_EQ(r.loop, 0);
    EXPECT_EQ(r.m, 3);
}

// With the check enabled by fpm[27] = 1, every storage and triangle must report -4 for this B. The
// interval and m0 stay fixed.
template <typename T>
void BNotPositiveDefiniteWhenChecked() {
    const int n = 20;
    const Matrix<T> a = random_matrix<T>(n, 2, 0.7, 3u), b = metric<T>(n, 1, true);
    int fpm[128];
    feastinit(fpm);
    fpm[27] = 1;
    for (Storage storage : {kDense, kBand, kCsr})
        for (char uplo : {'U', 'L', 'F'}) {
            SCOPED_TRACE(std::string(storage_name(storage)) + " " + uplo);
            EXPECT_EQ(run(storage, uplo, a, &b, fpm, 2.0, 6.0, 8).info, -4);
        }
}

// One wrong input per row, with the info expected; e and x must come back untouched.
template <typename T>
void RejectedArgumentsLeaveTheOutputsAlone() {
    using R = Real<T>;
    // ldab is the kla+1 rows of band storage in the 'U' triangle.
    const int n = 12, m0 = 4, kla = 2, ldab = kla + 1;
    const Matrix<T> a = random_matrix<T>(n, kla, 0.7, 3u);
    std::vector<T> dense = a.dense('U', n), band = a.band('U', ldab), csr;
    std::vector<int> ia, ja;
    a.csr('U', csr, ia, ja);
    // One rejected call. `change` alters exactly one argument copy; every other argument keeps the
    // valid defaults set in the loop.
    struct Case {
        const char *what;
        int expected;
        Storage storage;
        std::function<void(int *fpm, int &nn, int &mm0, R &emin, R &emax, char &uplo, int &ld, int &kl,
                           std::vector<int> &ia, std::vector<int> &ja)>
            change;
    };
    const bool single = kSingle<T>;
    const std::vector<Case> cases = {
        {"n = 0", 202, kDense, [](int *, int &nn, int &, R &, R &, char &, int &, int &, auto &, auto &) { nn = 0; }},
        {"m0 = 0", 201, kBand, [](int *, int &, int &mm0, R &, R &, char &, int &, int &, auto &, auto &) { mm0 = 0; }},
        {"m0 > n", 201, kCsr, [](int *, int &, int &mm0, R &, R &, char &, int &, int &, auto &, auto &) { mm0 = 13; }},
        {"emin = emax", 200, kDense,
         [](int *, int &, int &, R &emin, R &emax, char &, int &, int &, auto &, auto &) { emin = emax; }},
        {"fpm[0] = 2", 101, kBand,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[0] = 2; }},
        {"fpm[1] = 7", 102, kCsr,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[1] = 7; }},
        {"tolerance", single ? 107 : 103, kDense,
         [single](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[single ? 6 : 2] = 17; }},
        {"fpm[3] < 0", 104, kDense,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[3] = -1; }},
        {"fpm[4] = 3", 105, kBand,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[4] = 3; }},
        {"fpm[5] = 2", 106, kCsr,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[5] = 2; }},
        {"fpm[13] = 3", 114, kDense,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[13] = 3; }},
        {"fpm[26] = 2", 127, kCsr,
         [](int *f, int &, int &, R &, R &, char &, int &, int &, auto &, auto &) { f[26] = 2; }},
        {"uplo", -101, kDense, [](int *, int &, int &, R &, R &, char &u, int &, int &, auto &, auto &) { u = 'X'; }},
        {"lda < n", -104, kDense,
         [](int *, int &, int &, R &, R &, char &, int &ld, int &, auto &, auto &) { ld = 11; }},
        {"kla = n", -103, kBand,
         [](int *, int &, int &, R &, R &, char &, int &, int &kl, auto &, auto &) { kl = 12; }},
        {"lda < kla + 1", -105, kBand,
         [](int *, int &, int &, R &, R &, char &, int &ld, int &, auto &, auto &) { ld = 2; }},
        {"ia[0] = 0", -104, kCsr,
         [](int *, int &, int &, R &, R &, char &, int &, int &, std::vector<int> &rows, auto &) { rows[0] = 0; }},
        {"ia decreasing", -104, kCsr,
         [](int *, int &, int &, R &, R &, char &, int &, int &, std::vector<int> &rows, auto &) {
             // Row 5 now starts where row 7 did, so ia is no longer nondecreasing.
             rows[5] = rows[7];
         }},
        {"ja beyond n", -105, kCsr,
         [](int *, int &, int &, R &, R &, char &, int &, int &, auto &, std::vector<int> &cols) { cols[3] = 13; }},
        {"ja zero", -105, kCsr,
         [](int *, int &, int &, R &, R &, char &, int &, int &, auto &, std::vector<int> &cols) { cols[0] = 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int fpm[128];
        feastinit(fpm);
        // Dense and CSR use ld = n, band uses ldab. The outputs start as sentinels (-7, -999) so
        // that any write shows up.
        int nn = n, mm0 = m0, ld = c.storage == kBand ? ldab : n, kl = kla, info = -999, loop = -7, m = -7;
        R emin = 1, emax = 5, epsout = -7;
        char uplo = 'U';
        std::vector<int> iav = ia, jav = ja;
        c.change(fpm, nn, mm0, emin, emax, uplo, ld, kl, iav, jav);
        // e, res and x are sized for n+1 columns. Even the m0 > n case, with mm0 = 13, then stays
        // inside the buffers if it were written.
        std::vector<R> e(n + 1, R(-7)), res(n + 1, R(-7));
        std::vector<T> x(static_cast<size_t>(n) * (n + 1), T(-7));
// The trailing arguments shared by the three drivers.
#define FEAST_TAIL fpm, &epsout, &loop, &emin, &emax, &mm0, e.data(), x.data(), &m, res.data(), &info
        if (c.storage == kDense)
            Api<T>::ev(&uplo, &nn, dense.data(), &ld, FEAST_TAIL);
        else if (c.storage == kBand)
            Api<T>::bev(&uplo, &nn, &kl, band.data(), &ld, FEAST_TAIL);
        else
            Api<T>::csrev(&uplo, &nn, csr.data(), iav.data(), jav.data(), FEAST_TAIL);
#undef FEAST_TAIL
        // Only info may change. m, loop, e and x must keep their sentinels. The ASSERTs stop at
        // the first changed element.
        EXPECT_EQ(info, c.expected);
        EXPECT_EQ(m, -7);
        EXPECT_EQ(loop, -7);
        for (R v : e) ASSERT_EQ(v, R(-7));
        for (const T &v : x) ASSERT_EQ(v, T(-7));
    }
}

// The CSR checker (fpm[26] = 1) rejects what the plain path tolerates: unsorted columns and
// entries outside the named triangle.
template <typename T>
void CsrCheckerRejectsWhatThePlainPathAccepts() {
    const int n = 16, m0 = 6;
    const Matrix<T> a = random_matrix<T>(n, 2, 0.8, 21u);
    const std::vector<double> w = reference_eigenvalues(a, static_cast<const Matrix<T> *>(nullptr));
    double emin, emax;
    interval(w, 4, 3, &emin, &emax);
    std::vector<T> v;
    std::vector<int> ia, ja;
    // The CSR arrays are one-based, so row 0 holds ia[1]-1 entries.
    a.csr('U', v, ia, ja);
    // Row 0 reversed (unsorted), and a lower-triangle entry added to row 3 for 'U'.
    std::reverse(v.begin(), v.begin() + (ia[1] - 1));
    std::reverse(ja.begin(), ja.begin() + (ia[1] - 1));
    std::vector<T> v2;
    // The rebuilt row pointers start at 1 to stay one-based.
    std::vector<int> ja2, ia2(1, 1);
    for (int i = 0; i < n; ++i) {
        // Column 1, which is column 0 one-based, lies below the diagonal of row 3, outside the 'U'
        // triangle.
        if (i == 3) {
            v2.push_back(T(1e3));  // would change the matrix if read
            ja2.push_back(1);
        }
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            v2.push_back(v[p]);
            ja2.push_back(ja[p]);
        }
        // Start of the next row, one-based, after row i's entries, including the extra one.
        ia2.push_back(static_cast<int>(v2.size()) + 1);
    }
    for (int check : {0, 1}) {
        SCOPED_TRACE(check);
        int fpm[128];
        feastinit(fpm);
        // 0 takes the plain path, 1 runs the CSR checker on the same arrays.
        fpm[26] = check;
        const char uplo = 'U';
        int info = -999, loop = 0, m = 0;
        Real<T> epsout = 0, lo = static_cast<Real<T>>(emin), hi = static_cast<Real<T>>(emax);
        std::vector<Real<T>> e(m0), res(m0);
        std::vector<T> x(static_cast<size_t>(n) * m0);
        Api<T>::csrev(&uplo, &n, v2.data(), ia2.data(), ja2.data(), fpm, &epsout, &loop, &lo, &hi, &m0, e.data(),
                      x.data(), &m, res.data(), &info);
        if (check) {
            EXPECT_EQ(info, -105);
        } else {
            // The plain path must give the eigenvalues of the unaltered matrix. It tolerates the
            // reversed row and disregards the 1e3 entry outside the triangle.
            ASSERT_EQ(info, 0);
            ASSERT_EQ(m, 3);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], w[4 + i], value_tolerance<T>() * std::fabs(emax));
        }
    }
}

// Each test body runs its template once per precision.
TEST(FeastErrors, EmptyIntervalSmallSubspaceNoConvergence) {
    FEAST_EACH_PRECISION(EmptyIntervalSmallSubspaceNoConvergence);
}
TEST(FeastErrors, BNotPositiveDefiniteWhenChecked) { FEAST_EACH_PRECISION(BNotPositiveDefiniteWhenChecked); }
TEST(FeastErrors, RejectedArgumentsLeaveTheOutputsAlone) {
    FEAST_EACH_PRECISION(RejectedArgumentsLeaveTheOutputsAlone);
}
TEST(FeastErrors, CsrCheckerRejectsWhatThePlainPathAccepts) {
    FEAST_EACH_PRECISION(CsrCheckerRejectsWhatThePlainPathAccepts);
}

}  // namespace
}  // namespace feast_test
