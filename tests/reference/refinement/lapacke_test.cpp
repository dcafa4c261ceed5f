// The LAPACKE forms: row-major calls equal column-major ones on the transposed data (matrices,
// right-hand sides, solutions and the NRHS x N_ERR_BNDS error bounds), and LAPACKE's error codes.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

// Defined before including lapacke.h so that LAPACKE's complex parameters become std::complex
// pointers. The c8 and c16 vectors below can then be passed to them without casts.
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

namespace {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

// Maps a scalar type to the type of its components. A real type maps to itself, and the
// specialization below maps std::complex<R> to R.
template <typename T>
struct RealOf {
    using type = T;
};
template <typename R>
struct RealOf<std::complex<R>> {
    using type = R;
};
template <typename T>
using Real = typename RealOf<T>::type;

// Gives each precision's LAPACKE functions a common name, so one typed test body can call
// Api<T>::gesvxx for float, double, c8 and c16 alike.
template <typename T>
struct Api;
// P is LAPACKE's precision letter, and token pasting joins it to the routine name: d with gesvxx
// becomes LAPACKE_dgesvxx. Each member is a constexpr function pointer with the library's own
// signature.
#define LAPACKE_API(T, p)                                          \
    template <>                                                    \
    struct Api<T> {                                                \
        static constexpr auto gesvxx = LAPACKE_##p##gesvxx;        \
        static constexpr auto gesvxx_work = LAPACKE_##p##gesvxx_work; \
        static constexpr auto gerfsx = LAPACKE_##p##gerfsx;        \
        static constexpr auto gbsvxx = LAPACKE_##p##gbsvxx;        \
        static constexpr auto sysvxx = LAPACKE_##p##sysvxx;        \
        static constexpr auto posvxx = LAPACKE_##p##posvxx;        \
        static constexpr auto getrf = LAPACKE_##p##getrf;          \
        static constexpr auto getrs = LAPACKE_##p##getrs;          \
    };
LAPACKE_API(float, s)
LAPACKE_API(double, d)
LAPACKE_API(c8, c)
LAPACKE_API(c16, z)

template <typename T>
T value(double re, double im) {
    // Real types keep only the real part, and im is dropped.
    if constexpr (std::is_same<T, Real<T>>::value) return T(re);
    else return T(Real<T>(re), Real<T>(im));
}

// A well-conditioned N x N matrix with badly scaled rows (so that equilibration happens),
// symmetric or Hermitian when asked, column-major.
template <typename T>
std::vector<T> matrix(int n, bool symmetric, bool hermitian) {
    // Column-major storage: entry (i, j) lives at i + j * n.
    std::vector<T> a(static_cast<size_t>(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // P and q are the smaller and larger index, so the symmetric formula gives the same
            // value at (i, j) and (j, i). The diagonal gets 5 added to its real part.
            const int p = std::min(i, j), q = std::max(i, j);
            // For a Hermitian request the diagonal's imaginary part is zero, as a Hermitian matrix
            // requires.
            T v = value<T>(std::sin(1.0 + 3 * p + 5 * q) + (i == j ? 5.0 : 0.0), i == j && hermitian ? 0 : std::cos(1.0 * p + q));
            // Below the diagonal the imaginary part works out to -cos(p + q), the negative of the
            // upper entry's, so a(i, j) is the conjugate of a(j, i). Real T ignore imaginary
            // parts, so this changes nothing for them.
            if (hermitian && i > j) v = value<T>(std::real(v), -std::imag(std::complex<double>(std::real(v), 0)) - std::cos(1.0 * p + q));
            // A nonsymmetric matrix replaces the value with one that depends on the ordered pair
            // (i, j).
            if (!symmetric) v = value<T>(std::sin(1.0 + 3 * i + 5 * j) + (i == j ? 5.0 : 0.0), std::cos(2.0 * i + j));
            a[i + static_cast<size_t>(j) * n] = v;
        }
    // Row i is multiplied by 2^(3i - 6): for n = 6 that runs from 1/64 for row 0 to 512 for row 5.
    // Powers of two scale exactly, so only the row sizes change, not the rounding of the entries.
    if (!symmetric)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) a[i + static_cast<size_t>(j) * n] *= Real<T>(std::ldexp(1.0, 3 * i - 6));
    return a;
}

// Takes a rows x cols column-major array and returns the same matrix stored row-major, which read
// column-major is its cols x rows transpose. Example with rows = 2, cols = 3: m(1, 0) moves from
// m[1] to t[0 + 1 * 3] = t[3].
template <typename T>
std::vector<T> transposed(const std::vector<T> &m, int rows, int cols) {
    std::vector<T> t(m.size());
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i) t[j + static_cast<size_t>(i) * cols] = m[i + static_cast<size_t>(j) * rows];
    return t;
}

template <typename T>
class Lapacke : public testing::Test {};
using Precisions = testing::Types<float, double, c8, c16>;
// Every TYPED_TEST below runs once for each of the four precisions.
TYPED_TEST_SUITE(Lapacke, Precisions);

// One driver call's inputs and outputs in either layout (matrices column-major in the test's
// bookkeeping; the row-major call receives and returns their transposes).
template <typename T>
struct DriverRun {
    using R = Real<T>;
    // These hold the column-major bookkeeping once run returns. For GBSVXX, a and af hold band
    // storage rather than full matrices.
    std::vector<T> a, af, b, x;
    std::vector<int> ipiv;
    // Negative params entries ask the driver for its defaults; the first test checks that the call
    // overwrites them with {1, 10, 1}.
    std::vector<R> r, c, berr, err_norm, err_comp, params{-1, -1, -1};
    char equed = 'N';
    R rcond = 0, rpvgrw = 0;
    int info = 0;
};

// Selects which expert driver run calls.
enum Driver { GESVXX, SYSVXX, POSVXX, GBSVXX };

// Builds the driver's inputs in the requested layout from column-major A and B. It then calls the
// driver with FACT = 'E' (equilibrate if needed, then factor) and three parameters. Finally it
// transposes every matrix output back, so both layouts can be compared element by element.
template <typename T>
DriverRun<T> run(Driver driver, int layout, int n, int nrhs, const std::vector<T> &a_col, const std::vector<T> &b_col,
                 int kl, int ku) {
    using R = Real<T>;
    DriverRun<T> o;
    const bool row = layout == LAPACK_ROW_MAJOR;
    // Three error bounds per right-hand side, so err_norm and err_comp each hold nrhs * 3 values.
    const int n_err = 3;
    // AB holds the KL + KU + 1 diagonals of the band, and AFB needs KL more rows for the fill-in
    // of the pivoted LU factor. With kl = 2 and ku = 1 these are 4 and 6 rows.
    const int band_rows = kl + ku + 1, factor_rows = 2 * kl + ku + 1;
    if (driver == GBSVXX) {
        // Column-major band: row KU + i - j of column j; row-major: the transpose of that array.
        std::vector<T> ab(static_cast<size_t>(band_rows) * n, T(0));
        // Only entries with j - ku <= i <= j + kl are copied. The rest of A is dropped, so GBSVXX
        // solves the band part of the matrix in both layouts.
        for (int j = 0; j < n; ++j)
            for (int i = std::max(0, j - ku); i <= std::min(n - 1, j + kl); ++i)
                ab[ku + i - j + static_cast<size_t>(j) * band_rows] = a_col[i + static_cast<size_t>(j) * n];
        // The row-major band is the same band_rows x n array stored by rows, so its leading
        // dimension is n.
        o.a = row ? transposed(ab, band_rows, n) : ab;
        o.af.assign(static_cast<size_t>(factor_rows) * n, T(0));
    } else {
        o.a = row ? transposed(a_col, n, n) : a_col;
        o.af.assign(static_cast<size_t>(n) * n, T(0));
    }
    // B is n x nrhs; stored row-major, its leading dimension is nrhs.
    o.b = row ? transposed(b_col, n, nrhs) : b_col;
    o.x.assign(b_col.size(), T(0));
    o.ipiv.assign(n, 0);
    o.r.assign(n, 0);
    o.c.assign(n, 0);
    o.berr.assign(nrhs, 0);
    // Column-major error bounds are nrhs x n_err with leading dimension nrhs.
    o.err_norm.assign(static_cast<size_t>(nrhs) * n_err, 0);
    o.err_comp = o.err_norm;
    // A row-major leading dimension counts columns, so B and X use nrhs in that layout and n in
    // column-major.
    const int ld = row ? nrhs : n;
    // Full matrices are square, so n serves both layouts. Band arrays have band_rows or
    // factor_rows rows and n columns, so their leading dimension is n only when they are stored by
    // rows.
    const int lda = driver == GBSVXX ? (row ? n : band_rows) : n, ldaf = driver == GBSVXX ? (row ? n : factor_rows) : n;
    switch (driver) {
        case GESVXX:
            // 'N' solves A X = B. Nparams is 3, so all three params entries are read and filled
            // in.
            o.info = Api<T>::gesvxx(layout, 'E', 'N', n, nrhs, o.a.data(), lda, o.af.data(), ldaf, o.ipiv.data(),
                                    &o.equed, o.r.data(), o.c.data(), o.b.data(), ld, o.x.data(), ld, &o.rcond,
                                    &o.rpvgrw, o.berr.data(), n_err, o.err_norm.data(), o.err_comp.data(), 3,
                                    o.params.data());
            break;
        case SYSVXX:
            // 'L' means the lower triangle of A is used.
            o.info = Api<T>::sysvxx(layout, 'E', 'L', n, nrhs, o.a.data(), lda, o.af.data(), ldaf, o.ipiv.data(),
                                    &o.equed, o.r.data(), o.b.data(), ld, o.x.data(), ld, &o.rcond, &o.rpvgrw,
                                    o.berr.data(), n_err, o.err_norm.data(), o.err_comp.data(), 3, o.params.data());
            break;
        case POSVXX:
            // 'U' means the upper triangle of A is used.
            o.info = Api<T>::posvxx(layout, 'E', 'U', n, nrhs, o.a.data(), lda, o.af.data(), ldaf, &o.equed,
                                    o.r.data(), o.b.data(), ld, o.x.data(), ld, &o.rcond, &o.rpvgrw, o.berr.data(),
                                    n_err, o.err_norm.data(), o.err_comp.data(), 3, o.params.data());
            break;
        case GBSVXX:
            // 'T' makes the band driver solve A^T X = B.
            o.info = Api<T>::gbsvxx(layout, 'E', 'T', n, kl, ku, nrhs, o.a.data(), lda, o.af.data(), ldaf,
                                    o.ipiv.data(), &o.equed, o.r.data(), o.c.data(), o.b.data(), ld, o.x.data(), ld,
                                    &o.rcond, &o.rpvgrw, o.berr.data(), n_err, o.err_norm.data(), o.err_comp.data(),
                                    3, o.params.data());
            break;
    }
    // Each output is transposed from its row-major shape: B and X are stored as nrhs x n, and the
    // error bounds as n_err x nrhs.
    if (row) {
        // Back to the column-major bookkeeping.
        o.b = transposed(o.b, nrhs, n);
        o.x = transposed(o.x, nrhs, n);
        o.err_norm = transposed(o.err_norm, n_err, nrhs);
        o.err_comp = transposed(o.err_comp, n_err, nrhs);
        if (driver == GBSVXX) {
            // The row-major band arrays, read column-major, are n x band_rows and n x factor_rows.
            o.a = transposed(o.a, n, band_rows);
            o.af = transposed(o.af, n, factor_rows);
        } else {
            o.a = transposed(o.a, n, n);
            o.af = transposed(o.af, n, n);
        }
    }
    (void)sizeof(R);
    return o;
}

TYPED_TEST(Lapacke, RowMajorDriversEqualColumnMajorOnes) {
    using T = TypeParam;
    constexpr bool complex = !std::is_same<T, Real<T>>::value;
    // Six unknowns and two right-hand sides; the band has two subdiagonals and one superdiagonal.
    const int n = 6, nrhs = 2, kl = 2, ku = 1;
    std::vector<T> b(static_cast<size_t>(n) * nrhs);
    // A fixed, non-random B, the same in every precision up to rounding.
    for (size_t k = 0; k < b.size(); ++k) b[k] = value<T>(std::cos(0.9 * k), std::sin(0.4 * k));
    for (Driver driver : {GESVXX, SYSVXX, POSVXX, GBSVXX}) {
        // The failure message names the driver by its enum value.
        SCOPED_TRACE(driver);
        // PO needs a positive definite matrix: Hermitian (complex) or symmetric.
        const bool symmetric = driver == SYSVXX || driver == POSVXX;
        // Only POSVXX with complex T asks for a Hermitian matrix; real T get a symmetric one.
        const std::vector<T> a = matrix<T>(n, symmetric, driver == POSVXX && complex);
        const DriverRun<T> col = run<T>(driver, LAPACK_COL_MAJOR, n, nrhs, a, b, kl, ku);
        const DriverRun<T> row = run<T>(driver, LAPACK_ROW_MAJOR, n, nrhs, a, b, kl, ku);
        // If the column-major call fails, every comparison below is meaningless, hence ASSERT
        // rather than EXPECT.
        ASSERT_EQ(col.info, 0);
        EXPECT_EQ(row.info, col.info);
        EXPECT_EQ(row.equed, col.equed);
        // The vectors are compared with ==, so the row-major call must give bitwise the same
        // numbers, not merely close ones.
        EXPECT_EQ(row.x, col.x);
        EXPECT_EQ(row.b, col.b);
        EXPECT_EQ(row.r, col.r);
        EXPECT_EQ(row.c, col.c);
        EXPECT_EQ(row.rcond, col.rcond);
        EXPECT_EQ(row.rpvgrw, col.rpvgrw);
        EXPECT_EQ(row.berr, col.berr);
        EXPECT_EQ(row.err_norm, col.err_norm);
        EXPECT_EQ(row.err_comp, col.err_comp);
        EXPECT_EQ(row.ipiv, col.ipiv);
        if (driver != SYSVXX && driver != POSVXX) {  // only one triangle of the symmetric kinds is defined
            EXPECT_EQ(row.a, col.a);
            EXPECT_EQ(row.af, col.af);
        }
        // The call replaced each negative params entry with its default.
        EXPECT_EQ(col.params, (std::vector<Real<T>>{1, 10, 1}));
    }
}

TYPED_TEST(Lapacke, RowMajorDriverReusesAGivenFactorization) {
    using T = TypeParam;
    using R = Real<T>;
    const int n = 5, nrhs = 2;
    std::vector<T> b(static_cast<size_t>(n) * nrhs);
    for (size_t k = 0; k < b.size(); ++k) b[k] = value<T>(std::sin(0.3 * k), 1.0 - 0.1 * k);
    // FACT = 'E' in column-major order gives the scaled A, its factorization and the scalings.
    const DriverRun<T> first = run<T>(GESVXX, LAPACK_COL_MAJOR, n, nrhs, matrix<T>(n, false, false), b, 0, 0);
    ASSERT_EQ(first.info, 0);
    // Nonzero scaling makes the FACT = 'F' calls below depend on r, c and equed being passed
    // through correctly.
    ASSERT_NE(first.equed, 'N');
    // X[0] holds the column-major result and x[1] the row-major one.
    std::vector<T> x[2];
    for (int layout = 0; layout < 2; ++layout) {
        const bool row = layout == 1;
        // The equilibrated A and its LU factors from the first call, transposed for the row-major
        // call.
        std::vector<T> a = row ? transposed(first.a, n, n) : first.a, af = row ? transposed(first.af, n, n) : first.af;
        std::vector<T> rhs = row ? transposed(b, n, nrhs) : b;
        // The pivot indices are passed unchanged in both layouts.
        std::vector<int> ipiv = first.ipiv;
        std::vector<R> r = first.r, c = first.c, berr(nrhs), en(3 * nrhs), ec(3 * nrhs);
        char equed = first.equed;
        R rcond, rpvgrw;
        x[layout].assign(b.size(), T(0));
        const int ld = row ? nrhs : n;
        // 'F' reuses the given af, ipiv, equed, r and c without refactoring, and B is the
        // original, unscaled right-hand side. Nparams 0 with a null params pointer leaves every
        // parameter at its default.
        EXPECT_EQ(Api<T>::gesvxx(row ? LAPACK_ROW_MAJOR : LAPACK_COL_MAJOR, 'F', 'N', n, nrhs, a.data(), n, af.data(),
                                 n, ipiv.data(), &equed, r.data(), c.data(), rhs.data(), ld, x[layout].data(), ld,
                                 &rcond, &rpvgrw, berr.data(), 3, en.data(), ec.data(), 0, nullptr),
                  0);
        // With FACT = 'F', equed is an input and must come back unchanged.
        EXPECT_EQ(equed, first.equed);
        if (row) x[1] = transposed(x[1], nrhs, n);
    }
    // Both layouts must reproduce the FACT = 'E' solution exactly.
    EXPECT_EQ(x[1], x[0]);
    EXPECT_EQ(x[0], first.x);
}

TYPED_TEST(Lapacke, RowMajorRefinerEqualsColumnMajorOne) {
    using T = TypeParam;
    using R = Real<T>;
    // Two error bounds per right-hand side instead of three, so the bound arrays have a different
    // shape from the driver tests.
    const int n = 5, nrhs = 3, n_err = 2;
    const std::vector<T> a = matrix<T>(n, false, false);
    std::vector<T> b(static_cast<size_t>(n) * nrhs);
    for (size_t k = 0; k < b.size(); ++k) b[k] = value<T>(1.0 + k, 0.5 * k);
    // Getrf factors af in place and getrs overwrites x0; both then feed the refiner in either
    // layout.
    std::vector<T> af = a, x0 = b;
    // The pivots from the column-major factorization are passed unchanged to both calls.
    std::vector<int> ipiv(n);
    ASSERT_EQ(Api<T>::getrf(LAPACK_COL_MAJOR, n, n, af.data(), n, ipiv.data()), 0);
    ASSERT_EQ(Api<T>::getrs(LAPACK_COL_MAJOR, 'N', n, nrhs, af.data(), n, ipiv.data(), x0.data(), n), 0);
    // With EQUED = 'N' below, r and c are not applied.
    std::vector<R> r(n, 1), c(n, 1), params;
    R rcond[2];
    std::vector<R> berr[2], en[2], ec[2];
    std::vector<T> x[2];
    for (int layout = 0; layout < 2; ++layout) {
        const bool row = layout == 1;
        std::vector<T> a_l = row ? transposed(a, n, n) : a, af_l = row ? transposed(af, n, n) : af;
        std::vector<T> b_l = row ? transposed(b, n, nrhs) : b;
        // Gerfsx refines X in place, so each layout starts from its own copy of x0.
        x[layout] = row ? transposed(x0, n, nrhs) : x0;
        berr[layout].assign(nrhs, 0);
        en[layout].assign(static_cast<size_t>(nrhs) * n_err, 0);
        ec[layout] = en[layout];
        const int ld = row ? nrhs : n;
        // 'T' refines the solution of A^T X = B.
        EXPECT_EQ(Api<T>::gerfsx(row ? LAPACK_ROW_MAJOR : LAPACK_COL_MAJOR, 'T', 'N', n, nrhs, a_l.data(), n,
                                 af_l.data(), n, ipiv.data(), r.data(), c.data(), b_l.data(), ld, x[layout].data(), ld,
                                 &rcond[layout], berr[layout].data(), n_err, en[layout].data(), ec[layout].data(), 0,
                                 nullptr),
                  0);
        // Row-major X is nrhs x n and the bounds are n_err x nrhs; transposing gives them the
        // column-major shape of layout 0.
        if (row) {
            x[1] = transposed(x[1], nrhs, n);
            en[1] = transposed(en[1], n_err, nrhs);
            ec[1] = transposed(ec[1], n_err, nrhs);
        }
    }
    EXPECT_EQ(x[1], x[0]);
    EXPECT_EQ(rcond[1], rcond[0]);
    EXPECT_EQ(berr[1], berr[0]);
    EXPECT_EQ(en[1], en[0]);
    EXPECT_EQ(ec[1], ec[0]);
}

TYPED_TEST(Lapacke, ErrorCodesFollowLapackesConventions) {
    using T = TypeParam;
    using R = Real<T>;
    const int n = 3, nrhs = 1;
    // B is all ones. Every call below fails its checks, so none of the output arrays are compared.
    std::vector<T> a = matrix<T>(n, false, false), af(a.size()), b(n, value<T>(1, 0)), x(n);
    std::vector<int> ipiv(n);
    std::vector<R> r(n), c(n), berr(1), en(3), ec(3);
    char equed = 'N';
    R rcond, rpvgrw;
    // Calls the high-level form with FACT = 'N', taking the layout, n and the leading dimensions
    // of A, B and X per call; ldaf stays n.
    auto plain = [&](int layout, int nn, int lda, int ldb) {
        return Api<T>::gesvxx(layout, 'N', 'N', nn, nrhs, a.data(), lda, af.data(), n, ipiv.data(), &equed, r.data(),
                              c.data(), b.data(), ldb, x.data(), ldb, &rcond, &rpvgrw, berr.data(), 3, en.data(),
                              ec.data(), 0, nullptr);
    };
    // The _work form takes its workspace from the caller. Real precisions take an int array and
    // complex ones a real array, hence the two branches.
    auto work = [&](int layout, int nn, int lda, int ldb) {
        std::vector<T> w(4 * n);
        std::vector<R> rw(4 * n);
        std::vector<int> iw(n);
        if constexpr (std::is_same<T, R>::value)
            return Api<T>::gesvxx_work(layout, 'N', 'N', nn, nrhs, a.data(), lda, af.data(), n, ipiv.data(), &equed,
                                       r.data(), c.data(), b.data(), ldb, x.data(), ldb, &rcond, &rpvgrw, berr.data(),
                                       3, en.data(), ec.data(), 0, nullptr, w.data(), iw.data());
        else
            return Api<T>::gesvxx_work(layout, 'N', 'N', nn, nrhs, a.data(), lda, af.data(), n, ipiv.data(), &equed,
                                       r.data(), c.data(), b.data(), ldb, x.data(), ldb, &rcond, &rpvgrw, berr.data(),
                                       3, en.data(), ec.data(), 0, nullptr, w.data(), rw.data());
    };
    // LAPACKE_xerbla prints its reports to stdout. Capturing them keeps the test output quiet and
    // lets the check below read them.
    testing::internal::CaptureStdout();  // LAPACKE_xerbla's reports
    // Layout 0 is neither LAPACK_ROW_MAJOR nor LAPACK_COL_MAJOR, so both forms reject argument 1.
    EXPECT_EQ(plain(0, n, n, n), -1);
    EXPECT_EQ(work(0, n, n, n), -1);
    // Lda is argument 7 of the LAPACKE call; in row-major layout it must be at least n.
    EXPECT_EQ(work(LAPACK_ROW_MAJOR, n, n - 1, nrhs), -7);  // lda < n
    // Ldb is argument 15; in row-major layout it must be at least nrhs, so 0 fails.
    EXPECT_EQ(work(LAPACK_ROW_MAJOR, n, n, 0), -15);        // ldb < nrhs
    EXPECT_EQ(plain(LAPACK_COL_MAJOR, -1, n, n), -4);       // the Fortran form's -3, moved by the layout
    const std::string reports = testing::internal::GetCapturedStdout();
    // On failure the captured reports are printed with the message.
    EXPECT_NE(reports.find("LAPACKE_"), std::string::npos) << reports;
    // A NaN in A or B is found before any work (the _work form does not look).
    b[1] = value<T>(std::numeric_limits<double>::quiet_NaN(), 0);
    // B is argument 14, which is reported once its NaN is found.
    EXPECT_EQ(plain(LAPACK_COL_MAJOR, n, n, n), -14);
    a[4] = value<T>(std::numeric_limits<double>::quiet_NaN(), 0);
    // With NaN in both A and B, A (argument 6) is reported first in either layout.
    EXPECT_EQ(plain(LAPACK_ROW_MAJOR, n, n, nrhs), -6);
    EXPECT_EQ(plain(LAPACK_COL_MAJOR, n, n, n), -6);
}

}  // namespace
