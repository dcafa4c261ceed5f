// LU without pivoting through libzrv.so: ZRV_?GETRFNP, the incomplete ZRV_?GETRFNPI/ZRV_?GETF2NPI,
// the inverse ZRV_?GETRINP and their LAPACKE forms, against LAPACK's GETRF and GETRI through the
// library on matrices whose columns are dominated by their diagonal (partial pivoting then makes
// no interchange, so GETRF computes the same factors), zero pivots and illegal arguments.
#include <complex>
// Defined before lapacke.h so that its complex types are std::complex, which lets the Api wrappers
// pass T pointers straight to the LAPACKE functions.
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

#include <zrv_lapack_extensions.h>

#include <cstring>
#include <functional>
#include <string>

#include "../extension_support.h"

namespace {
// Holds what the latest xerbla_ call reported. IllegalArguments resets the count before each case.
// The name buffer keeps at most 31 characters plus the terminator.
int xerbla_calls = 0, xerbla_info = 0;
char xerbla_name[32];
}  // namespace

// The trailing size_t is the hidden Fortran string length, so NAME need not be null-terminated and
// is read only up to that length.
extern "C" void xerbla_(const char *name, const int *info, size_t length) {
    ++xerbla_calls;
    xerbla_info = *info;
    // Clamping to the buffer keeps a long name from overrunning it. Stripping the Fortran blank
    // padding afterwards makes a padded name compare equal to the bare expected name.
    size_t n = std::min(length, sizeof xerbla_name - 1);
    while (n > 0 && name[n - 1] == ' ') --n;
    std::memcpy(xerbla_name, name, n);
    xerbla_name[n] = 0;
}

namespace {
using extension_test::scalar;
using c8 = std::complex<float>;
using c16 = std::complex<double>;

// Maps each precision to its entry points. The macro pastes the type letter into the routine
// names, so Api<float> calls the s routines and Api<c16> the z ones.
template <typename T>
struct Api;
// getrfnpi chooses between the blocked and unblocked incomplete routine through a conditional on
// two function pointers with identical signatures. getrf and getri are the LAPACKE reference
// routines that reference_lu and the inverse test compare against.
#define NOPIVOT_TEST_API(p, T)                                                                                    \
    template <>                                                                                                   \
    struct Api<T> {                                                                                               \
        static void getrfnp(int m, int n, T *a, int lda, int *info) { zrv_##p##getrfnp_(&m, &n, a, &lda, info); } \
        static void getrfnpi(bool blocked, int m, int n, int nfact, T *a, int lda, int *info) {                   \
            (blocked ? zrv_##p##getrfnpi_ : zrv_##p##getf2npi_)(&m, &n, &nfact, a, &lda, info);                   \
        }                                                                                                         \
        static void getrinp(int n, T *a, int lda, T *work, int lwork, int *info) {                                \
            zrv_##p##getrinp_(&n, a, &lda, work, &lwork, info);                                                   \
        }                                                                                                         \
        static constexpr auto lapacke_getrfnp = LAPACKE_zrv_##p##getrfnp;                                         \
        static constexpr auto lapacke_getrfnp_work = LAPACKE_zrv_##p##getrfnp_work;                               \
        static constexpr auto lapacke_getrfnpi = LAPACKE_zrv_##p##getrfnpi;                                       \
        static constexpr auto lapacke_getrfnpi_work = LAPACKE_zrv_##p##getrfnpi_work;                             \
        static constexpr auto lapacke_getrinp = LAPACKE_zrv_##p##getrinp;                                         \
        static constexpr auto lapacke_getrinp_work = LAPACKE_zrv_##p##getrinp_work;                               \
        static int getrf(int layout, int m, int n, T *a, int lda, int *ipiv) {                                    \
            return LAPACKE_##p##getrf(layout, m, n, reinterpret_cast<T *>(a), lda, ipiv);                         \
        }                                                                                                         \
        static int getri(int layout, int n, T *a, int lda, const int *ipiv) {                                     \
            return LAPACKE_##p##getri(layout, n, a, lda, ipiv);                                                   \
        }                                                                                                         \
    };
NOPIVOT_TEST_API(s, float)
NOPIVOT_TEST_API(d, double)
NOPIVOT_TEST_API(c, c8)
NOPIVOT_TEST_API(z, c16)

template <typename T>
constexpr char kLetter = 'S';
// This is the letter xerbla_ must report in place of '?' in the names used by IllegalArguments.
// The primary template supplies 'S' for float.
template <>
constexpr char kLetter<double> = 'D';
template <>
constexpr char kLetter<c8> = 'C';
template <>
constexpr char kLetter<c16> = 'Z';

template <typename T>
double tolerance() {
    // An absolute tolerance that expect_near multiplies by the largest expected element. It is
    // 5e-4 when the real type is 4 bytes (float and complex float) and 1e-11 otherwise.
    return sizeof(typename extension_test::Real<T>::type) == 4 ? 5e-4 : 1e-11;
}

// An M x N matrix (leading dimension LD >= the stored inner size) with diagonal-dominated columns.
template <typename T>
struct Matrix {
    // row selects row-major storage. ld is the leading dimension, so v holds ld * m elements when
    // row-major and ld * n when column-major.
    bool row;
    int m, n, ld;
    std::vector<T> v;
    // extra pads ld past the stored inner size, so the padding also gets random values;
    // expect_near then requires every routine to leave them unchanged. Adding 2m + 2 to each
    // diagonal element (12 for m = 5) lets it dominate its column, so GETRF's partial pivoting
    // keeps every row in place.
    Matrix(bool row_, int m_, int n_, unsigned seed, int extra = 2) : row(row_), m(m_), n(n_) {
        ld = (row ? n : m) + extra;
        v = extension_test::random_values<T>(size_t(ld) * (row ? m : n), seed);
        for (int j = 0; j < std::min(m, n); ++j) (*this)(j, j) += T(2 * m + 2);
    }
    // Goes through extension_test::at, which applies the layout and ld, so tests can index by
    // (row, column) in either storage order.
    T &operator()(int i, int j) { return v[extension_test::at(row, i, j, ld)]; }
    int layout() const { return row ? LAPACK_ROW_MAJOR : LAPACK_COL_MAJOR; }
};

// All elements, the leading-dimension padding included, relative to the largest expected value.
template <typename T>
void expect_near(Matrix<T> &actual, Matrix<T> &expected, const char *what) {
    // scale starts at 1, so the tolerance is absolute for small values and grows with the data. If
    // the largest expected magnitude is 90, elements may differ by 90 * tolerance<T>().
    double scale = 1;
    for (const T &x : expected.v) scale = std::max(scale, double(std::abs(x)));
    // Runs over the whole vector, padding included. ASSERT stops at the first bad element rather
    // than reporting thousands.
    for (size_t e = 0; e < actual.v.size(); ++e)
        ASSERT_LE(std::abs(actual.v[e] - expected.v[e]), tolerance<T>() * scale) << what << ": element " << e;
}

// GETRF's factors, checked to have made no interchange.
template <typename T>
void reference_lu(Matrix<T> &a) {
    // There is one pivot per elimination step, which gives min(m, n) entries.
    std::vector<int> ipiv(std::min(a.m, a.n));
    ASSERT_EQ(Api<T>::getrf(a.layout(), a.m, a.n, a.v.data(), a.ld, ipiv.data()), 0);
    // The 1-based identity pivots show GETRF swapped no rows, so its factors are exactly the
    // no-pivot factors the tested routines must produce.
    for (size_t i = 0; i < ipiv.size(); ++i) ASSERT_EQ(ipiv[i], int(i) + 1);
}

// A typed suite over extension_test::Precisions. Each test reaches the precision's routines
// through Api<TypeParam>.
template <typename T>
class NoPivot : public testing::Test {};
TYPED_TEST_SUITE(NoPivot, extension_test::Precisions);

// Square, tall (45x37) and wide (37x45) shapes. The zero-pivot test treats 40x40 as reaching the
// blocked path.
const std::pair<int, int> kShapes[] = {{5, 5}, {40, 40}, {45, 37}, {37, 45}};

TYPED_TEST(NoPivot, GetrfnpMatchesGetrf) {
    using T = TypeParam;
    for (auto [m, n] : kShapes) {
        // expected is copied before factoring, so both start from the same seed-1 column-major
        // matrix.
        Matrix<T> a(false, m, n, 1), expected = a;
        int info = -99;
        Api<T>::getrfnp(m, n, a.v.data(), a.ld, &info);
        EXPECT_EQ(info, 0);
        reference_lu(expected);
        SCOPED_TRACE(testing::Message() << m << "x" << n);
        expect_near(a, expected, "getrfnp");
        for (bool row : {true, false}) {  // the LAPACKE forms in both layouts
            // Each layout gets a fresh seed-2 matrix. Its ld is n + 2 when row-major and m + 2
            // when column-major.
            Matrix<T> b(row, m, n, 2), expected_b = b;
            EXPECT_EQ(Api<T>::lapacke_getrfnp(b.layout(), m, n, b.v.data(), b.ld), 0);
            reference_lu(expected_b);
            expect_near(b, expected_b, row ? "LAPACKE row-major" : "LAPACKE column-major");
        }
    }
}

// The first NFACT columns and rows are those of the complete factorisation; the trailing block is
// the Schur complement A22 - L21 * U12 = L22 * U22, formed from GETRF's factors.
TYPED_TEST(NoPivot, IncompleteFormsLeaveTheSchurComplement) {
    using T = TypeParam;
    // nfact 0 leaves the whole matrix as the Schur complement, and 35 of 40 leaves a 5x5 trailing
    // block. In the wide 30x44 case nfact equals m, so no trailing rows remain and expected is
    // simply the full factorisation.
    const struct { int m, n, nfact; } cases[] = {{40, 40, 0}, {40, 40, 3}, {40, 40, 35}, {45, 38, 34}, {30, 44, 30}};
    for (const auto &c : cases)
        for (int form = 0; form < 4; ++form) {  // GETRFNPI, GETF2NPI, LAPACKE row- and column-major
            // Only form 2 is row-major. Forms 0, 1 and 3 all store the matrix column-major.
            const bool row = form == 2;
            // full is factored completely. expected keeps its first nfact rows and columns and
            // overwrites only the trailing block.
            Matrix<T> a(row, c.m, c.n, 3), full = a;
            reference_lu(full);
            Matrix<T> expected = full;
            for (int i = c.nfact; i < c.m; ++i)
                for (int j = c.nfact; j < c.n; ++j) {
                    T sum(0);
                    // (L22 U22)(i,j) sums L(i,p) U(p,j) for p from nfact to min(i,j). The unit
                    // diagonal of L is supplied as 1 at p == i, because GETRF stores U there. For
                    // nfact 3, i = 4 and j = 3, p takes only 3, giving L(4,3) * U(3,3).
                    for (int p = c.nfact; p <= std::min(i, j); ++p) sum += (p == i ? T(1) : full(i, p)) * full(p, j);
                    expected(i, j) = sum;
                }
            int info = -99;
            // Forms 0 and 1 use the Fortran interfaces and write INFO through the pointer. Forms 2
            // and 3 use LAPACKE, which returns it.
            if (form < 2)
                Api<T>::getrfnpi(form == 0, c.m, c.n, c.nfact, a.v.data(), a.ld, &info);
            else
                info = Api<T>::lapacke_getrfnpi(a.layout(), c.m, c.n, c.nfact, a.v.data(), a.ld);
            EXPECT_EQ(info, 0);
            SCOPED_TRACE(testing::Message() << c.m << "x" << c.n << " nfact " << c.nfact << " form " << form);
            expect_near(a, expected, "getrfnpi");
        }
}

// INFO is the first exact zero pivot; the factorisation goes on past it.
TYPED_TEST(NoPivot, ZeroPivotsAreReportedInInfo) {
    using T = TypeParam;
    // Column-major [1 2; 1 2] gives L(2,1) = 1 and U(2,2) = 2 - 1*2 = 0. INFO is therefore 2, and
    // the stored result is 1, 1, 2, 0.
    std::vector<T> a = {T(1), T(1), T(2), T(2)};  // [1 2; 1 2]: U(2,2) = 0
    int info = -99;
    Api<T>::getrfnp(2, 2, a.data(), 2, &info);
    EXPECT_EQ(info, 2);
    EXPECT_EQ(a, (std::vector<T>{T(1), T(1), T(2), T(0)}));
    a = {T(1), T(1), T(2), T(2)};
    // With NFACT = 1 only column 1 is eliminated. The trailing 1x1 block 2 - 1*2 = 0 is stored but
    // is not a pivot, so INFO stays 0.
    Api<T>::getrfnpi(true, 2, 2, 1, a.data(), 2, &info);  // the zero lies beyond the factored column
    EXPECT_EQ(info, 0);
    EXPECT_EQ(a[3], T(0));
    Matrix<T> big(false, 40, 40, 4);
    // A zero at (1,1) is the very first pivot, so INFO must be 1 even though every later column is
    // still dominated.
    big(0, 0) = T(0);
    Api<T>::getrfnp(40, 40, big.v.data(), big.ld, &info);  // the blocked path
    EXPECT_EQ(info, 1);
    T work[2];
    // These are the factors of the first call, with U(2,2) = 0. Inverting them reports INFO 2, the
    // position of the zero diagonal element of U. LWORK 2 equals N.
    a = {T(1), T(1), T(2), T(0)};
    Api<T>::getrinp(2, a.data(), 2, work, 2, &info);
    EXPECT_EQ(info, 2);
}

// Unblocked (LWORK = N) and blocked (the queried size) inverses, and the LAPACKE forms.
TYPED_TEST(NoPivot, GetrinpMatchesGetri) {
    using T = TypeParam;
    // Each size's reference inverse comes from GETRF followed by GETRI on the same seed-5 matrix.
    for (int n : {5, 70}) {
        Matrix<T> expected(false, n, n, 5);
        reference_lu(expected);
        // Identity pivots are valid here because reference_lu asserted that GETRF made no
        // interchange. GETRI therefore inverts the same LU the no-pivot routines compute.
        std::vector<int> ipiv(n);
        for (int i = 0; i < n; ++i) ipiv[i] = i + 1;
        ASSERT_EQ(Api<T>::getri(expected.layout(), n, expected.v.data(), expected.ld, ipiv.data()), 0);
        T size_word(0);
        int info = -99;
        // A workspace query with LWORK = -1 and no matrix. The optimal size comes back in the real
        // part of the single work element.
        Api<T>::getrinp(n, nullptr, n, &size_word, -1, &info);
        EXPECT_EQ(info, 0);
        EXPECT_GE(std::real(size_word), n);
        // Each pass refactors a fresh seed-5 matrix, because getrinp overwrites a with the
        // inverse. Both LWORK values must reproduce the same reference.
        for (int lwork : {n, int(std::real(size_word))}) {
            Matrix<T> a(false, n, n, 5);
            Api<T>::getrfnp(n, n, a.v.data(), a.ld, &info);
            std::vector<T> work(lwork);
            Api<T>::getrinp(n, a.v.data(), a.ld, work.data(), lwork, &info);
            EXPECT_EQ(info, 0);
            SCOPED_TRACE(testing::Message() << "n " << n << " lwork " << lwork);
            expect_near(a, expected, "getrinp");
        }
        for (bool row : {true, false}) {
            Matrix<T> a(row, n, n, 6), ref = a;
            reference_lu(ref);
            ASSERT_EQ(Api<T>::getri(ref.layout(), n, ref.v.data(), ref.ld, ipiv.data()), 0);
            ASSERT_EQ(Api<T>::lapacke_getrfnp(a.layout(), n, n, a.v.data(), a.ld), 0);
            // Row-major runs the allocating LAPACKE form and column-major the _work form with
            // LWORK = n, so each layout and each form is run once.
            if (row) {
                EXPECT_EQ(Api<T>::lapacke_getrinp(a.layout(), n, a.v.data(), a.ld), 0);
            } else {
                std::vector<T> work(n);
                EXPECT_EQ(Api<T>::lapacke_getrinp_work(a.layout(), n, a.v.data(), a.ld, work.data(), n), 0);
            }
            expect_near(a, ref, row ? "LAPACKE row-major" : "LAPACKE_work column-major");
        }
    }
}

TYPED_TEST(NoPivot, IllegalArguments) {
    using T = TypeParam;
    // Sixteen ones cover every 2x3 or 3x3 view the cases take. Every refused call must leave a
    // equal to before.
    std::vector<T> a(16, T(1)), work(16);
    const std::vector<T> before = a;
    struct Case {
        const char *name;
        int position;  // reported to xerbla_ (0: LAPACKE's own check, no xerbla_ report)
        int info;      // INFO or the LAPACKE return value
        std::function<int()> call;
    };
    int info = 0;
    // Makes a Fortran-style call return the INFO it wrote, like a LAPACKE function returns its
    // value. info is captured by reference and reset before each case.
    const auto fortran = [&](std::function<void()> f) {
        return [&info, f] {
            f();
            return info;
        };
    };
    // Fortran positions count M, N, (NFACT,) A, LDA, WORK, LWORK. LAPACKE return values count the
    // layout argument first. That is why the bad LDA of a 3x2 column-major matrix is position 4
    // for xerbla_ but -5 from LAPACKE_zrv_?getrfnp_work. Row-major LDA must be at least the column
    // count, so 2x3 with LDA 2 is rejected.
    const std::vector<Case> cases = {
        {"ZRV_?GETRFNP", 1, -1, fortran([&] { Api<T>::getrfnp(-1, 2, a.data(), 2, &info); })},
        {"ZRV_?GETRFNP", 2, -2, fortran([&] { Api<T>::getrfnp(2, -1, a.data(), 2, &info); })},
        {"ZRV_?GETRFNP", 4, -4, fortran([&] { Api<T>::getrfnp(3, 2, a.data(), 2, &info); })},
        {"ZRV_?GETRFNPI", 3, -3, fortran([&] { Api<T>::getrfnpi(true, 3, 2, 3, a.data(), 3, &info); })},
        {"ZRV_?GETF2NPI", 3, -3, fortran([&] { Api<T>::getrfnpi(false, 3, 2, -1, a.data(), 3, &info); })},
        {"ZRV_?GETRFNPI", 5, -5, fortran([&] { Api<T>::getrfnpi(true, 3, 2, 1, a.data(), 2, &info); })},
        {"ZRV_?GETRINP", 3, -3, fortran([&] { Api<T>::getrinp(3, a.data(), 2, work.data(), 16, &info); })},
        {"ZRV_?GETRINP", 5, -5, fortran([&] { Api<T>::getrinp(3, a.data(), 3, work.data(), 2, &info); })},
        {"", 0, -1, [&] { return Api<T>::lapacke_getrfnp(0, 2, 2, a.data(), 2); }},
        {"", 0, -5, [&] { return Api<T>::lapacke_getrfnp(LAPACK_ROW_MAJOR, 2, 3, a.data(), 2); }},
        {"ZRV_?GETRFNP", 4, -5, [&] { return Api<T>::lapacke_getrfnp_work(LAPACK_COL_MAJOR, 3, 2, a.data(), 2); }},
        {"", 0, -6, [&] { return Api<T>::lapacke_getrfnpi(LAPACK_ROW_MAJOR, 2, 3, 1, a.data(), 2); }},
        {"ZRV_?GETRFNPI", 3, -4, [&] { return Api<T>::lapacke_getrfnpi_work(LAPACK_COL_MAJOR, 2, 2, 3, a.data(), 2); }},
        {"", 0, -1, [&] { return Api<T>::lapacke_getrinp(7, 2, a.data(), 2); }},
        {"", 0, -4, [&] { return Api<T>::lapacke_getrinp_work(LAPACK_ROW_MAJOR, 3, a.data(), 2, work.data(), 9); }},
        {"ZRV_?GETRINP", 5, -6,
         [&] { return Api<T>::lapacke_getrinp_work(LAPACK_COL_MAJOR, 3, a.data(), 3, work.data(), 1); }},
    };
    // Counters are cleared per case. Cases with position 0 expect LAPACKE to reject the argument
    // itself, without reaching xerbla_.
    for (const Case &c : cases) {
        xerbla_calls = 0;
        info = 0;
        EXPECT_EQ(c.call(), c.info) << c.name << " " << c.position;
        EXPECT_EQ(xerbla_calls, c.position != 0 ? 1 : 0) << c.name;
        if (c.position != 0) {
            EXPECT_EQ(xerbla_info, c.position) << c.name;
            std::string expected = c.name;
            // Puts the precision letter in place of '?', so ZRV_?GETRINP becomes ZRV_DGETRINP for
            // double.
            expected[expected.find('?')] = kLetter<T>;
            EXPECT_STREQ(xerbla_name, expected.c_str());
        }
        // ASSERT stops at the first call that wrote into a, because every later case compares
        // against the same before.
        ASSERT_EQ(a, before) << c.name << " " << c.position;
    }
}

}  // namespace
