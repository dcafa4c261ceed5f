// Incomplete factorisations: ILU0 against a dense incomplete factorisation on the same pattern,
// ILUT without dropping against the exact LU, ILUT's fill limit, the small-diagonal handling and
// the error codes of both.
#include <cstring>

#include "iterative_support.h"

namespace iterative_test {
namespace {

// A nonsymmetric matrix whose pattern leaves gaps (so that ILU0 differs from LU): the five-point
// grid plus a far coupling in some rows.
Csr gapped(int side) {
    const int n = side * side;
    return build(
        n,
        [side, n](int i) {
            std::vector<int> c = five_point_columns(side, i);
            if (i % 5 == 0 && i + 2 * side < n) c.push_back(i + 2 * side);
            return c;
        },
        [](int i, int j) { return i == j ? 6.0 + 0.1 * (i % 4) : -1.0 - 0.05 * ((i + 2 * j) % 7); });
}

// Dense incomplete factorisation restricted to A's pattern (IKJ order, long double).
std::vector<long double> dense_ilu0(const Csr &m) {
    const int n = m.n;
    std::vector<long double> d(static_cast<size_t>(n) * n, 0.0L);
    std::vector<char> in(static_cast<size_t>(n) * n, 0);
    for (int i = 0; i < n; ++i)
        for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p) {
            d[static_cast<size_t>(i) * n + m.ja[p] - 1] = m.a[p];
            in[static_cast<size_t>(i) * n + m.ja[p] - 1] = 1;
        }
    for (int i = 1; i < n; ++i)
        for (int k = 0; k < i; ++k) {
            if (!in[static_cast<size_t>(i) * n + k]) continue;
            long double &lik = d[static_cast<size_t>(i) * n + k];
            lik /= d[static_cast<size_t>(k) * n + k];
            for (int j = k + 1; j < n; ++j)
                if (in[static_cast<size_t>(i) * n + j])
                    d[static_cast<size_t>(i) * n + j] -= lik * d[static_cast<size_t>(k) * n + j];
        }
    return d;
}

TEST(Ilu0, MatchesDenseIncompleteFactorisation) {
    const Csr m = gapped(6);
    const int n = m.n;
    std::vector<double> factor(m.a.size());
    int ipar[128] = {}, ierr = 99;
    double dpar[128] = {};
    dcsrilu0(&n, m.a.data(), m.ia.data(), m.ja.data(), factor.data(), ipar, dpar, &ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<long double> d = dense_ilu0(m);
    for (int i = 0; i < n; ++i)
        for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p)
            EXPECT_NEAR(factor[p], static_cast<double>(d[static_cast<size_t>(i) * n + m.ja[p] - 1]), 1e-13)
                << "row " << i << " column " << m.ja[p] - 1;
}

// Exact LU without pivoting (diagonally dominant matrices need none), dense, long double.
std::vector<long double> dense_lu(const Csr &m) {
    const int n = m.n;
    std::vector<long double> d(static_cast<size_t>(n) * n, 0.0L);
    for (int i = 0; i < n; ++i)
        for (int p = m.ia[i] - 1; p < m.ia[i + 1] - 1; ++p) d[static_cast<size_t>(i) * n + m.ja[p] - 1] = m.a[p];
    for (int k = 0; k < n; ++k)
        for (int i = k + 1; i < n; ++i) {
            long double &lik = d[static_cast<size_t>(i) * n + k];
            lik /= d[static_cast<size_t>(k) * n + k];
            for (int j = k + 1; j < n; ++j)
                d[static_cast<size_t>(i) * n + j] -= lik * d[static_cast<size_t>(k) * n + j];
        }
    return d;
}

TEST(Ilut, NoDroppingAndFullFillIsTheExactLu) {
    const Csr m = gapped(5);
    const int n = m.n, maxfil = n - 1;
    const double tol = 0.0;
    const size_t size = static_cast<size_t>((2 * maxfil + 1) * n - maxfil * (maxfil + 1) + 1);
    std::vector<double> lu(size);
    std::vector<int> ia(n + 1), ja(size);
    int ipar[128] = {}, ierr = 99;
    double dpar[128] = {};
    ipar[6] = 0;  // no warning about tol exceeding DPAR(31) = 0
    dcsrilut(&n, m.a.data(), m.ia.data(), m.ja.data(), lu.data(), ia.data(), ja.data(), &tol, &maxfil, ipar, dpar,
             &ierr);
    ASSERT_TRUE(ierr == 0 || ierr > 100) << ierr;
    const std::vector<long double> d = dense_lu(m);
    std::vector<long double> seen(static_cast<size_t>(n) * n, 0.0L);
    ASSERT_EQ(ia[0], 1);
    for (int i = 0; i < n; ++i) {
        bool diagonal = false;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            ASSERT_GE(ja[p], 1);
            ASSERT_LE(ja[p], n);
            if (p > ia[i] - 1) {
                EXPECT_LT(ja[p - 1], ja[p]);
            }
            diagonal = diagonal || ja[p] == i + 1;
            seen[static_cast<size_t>(i) * n + ja[p] - 1] = lu[p];
        }
        EXPECT_TRUE(diagonal) << i;
    }
    // Every entry of the exact factors appears (entries absent from the output are exact zeros).
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(static_cast<double>(seen[static_cast<size_t>(i) * n + j]),
                        static_cast<double>(d[static_cast<size_t>(i) * n + j]), 1e-12)
                << i << "," << j;
}

TEST(Ilut, FillLimitKeepsTheLargestPerSide) {
    const Csr m = convection_diffusion(6, 2.0);
    const int n = m.n, maxfil = 2;
    const double tol = 1e-4;
    const size_t size = static_cast<size_t>((2 * maxfil + 1) * n - maxfil * (maxfil + 1) + 1);
    std::vector<double> lu(size);
    std::vector<int> ia(n + 1), ja(size);
    int ipar[128] = {}, ierr = 99;
    double dpar[128] = {};
    dpar[30] = tol;
    dcsrilut(&n, m.a.data(), m.ia.data(), m.ja.data(), lu.data(), ia.data(), ja.data(), &tol, &maxfil, ipar, dpar,
             &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LE(static_cast<size_t>(ia[n] - 1), size);
    for (int i = 0; i < n; ++i) {
        int lower = 0, upper = 0;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            if (ja[p] - 1 < i) ++lower;
            if (ja[p] - 1 > i) ++upper;
        }
        EXPECT_LE(lower, maxfil);
        EXPECT_LE(upper, maxfil);
        // Rows of the grid's interior keep their two stencil neighbours on each side.
        if (i >= 6 && i < n - 6 && i % 6 != 0 && i % 6 != 5) {
            EXPECT_EQ(lower, maxfil);
            EXPECT_EQ(upper, maxfil);
        }
    }
    // The first row is A's (nothing to eliminate): diagonal, then its two upper neighbours.
    EXPECT_EQ(ia[1] - ia[0], 3);
    EXPECT_DOUBLE_EQ(lu[0], 8.0);
}

TEST(IncompleteFactorisations, SmallDiagonalHandling) {
    // [[0 1] [1 1]]: the first pivot is zero.
    const Csr m = build(
        2,
        [](int) {
            return std::vector<int>{0, 1};
        },
        [](int i, int j) { return i == 0 && j == 0 ? 0.0 : 1.0; });
    const int n = 2, maxfil = 1;
    const double tol = 1e-8;
    std::vector<double> f(4), lu(8);
    std::vector<int> ia(3), ja(8);
    int ipar[128] = {}, ierr = 99;
    double dpar[128] = {};
    dcsrilu0(&n, m.a.data(), m.ia.data(), m.ja.data(), f.data(), ipar, dpar, &ierr);
    EXPECT_EQ(ierr, -102);
    dcsrilut(&n, m.a.data(), m.ia.data(), m.ja.data(), lu.data(), ia.data(), ja.data(), &tol, &maxfil, ipar, dpar,
             &ierr);
    EXPECT_EQ(ierr, -102);
    // Replacement on: ILU0 puts DPAR(32) when below |DPAR(31)|; ILUT puts DPAR(31) times the row norm.
    ipar[30] = 1;
    dpar[30] = 1e-6;
    dpar[31] = 0.5;
    dcsrilu0(&n, m.a.data(), m.ia.data(), m.ja.data(), f.data(), ipar, dpar, &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(f[0], 0.5);
    EXPECT_EQ(f[2], 2.0);        // l21 = 1 / 0.5
    EXPECT_EQ(f[3], 1.0 - 2.0);  // u22 = 1 - l21 * u12
    dcsrilut(&n, m.a.data(), m.ia.data(), m.ja.data(), lu.data(), ia.data(), ja.data(), &tol, &maxfil, ipar, dpar,
             &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(lu[0], 1e-6 * 1.0);  // row norm of [0 1] is 1
    // A tiny but non-zero pivot without replacement: ILU0 reports it separately from an exact zero.
    const Csr tiny = build(
        2,
        [](int) {
            return std::vector<int>{0, 1};
        },
        [](int i, int j) { return i == 0 && j == 0 ? 1e-20 : 1.0; });
    ipar[30] = 0;
    dpar[30] = 1e-16;
    dcsrilu0(&n, tiny.a.data(), tiny.ia.data(), tiny.ja.data(), f.data(), ipar, dpar, &ierr);
    EXPECT_EQ(ierr, -103);
}

TEST(IncompleteFactorisations, ErrorCodes) {
    struct Case {
        const char *name;
        int n;
        std::vector<int> ia, ja;
        int ilu0, ilut;
        int maxfil;
    } cases[] = {
        {"size zero", 0, {1}, {}, -105, -106, 1},
        {"negative fill", 2, {1, 3, 5}, {1, 2, 1, 2}, 0, -105, -1},
        {"diagonal missing", 2, {1, 2, 4}, {2, 1, 2}, -101, -102, 1},
        {"columns unsorted", 2, {1, 3, 5}, {1, 2, 2, 1}, -106, 0, 1},
        {"column out of range", 2, {1, 3, 5}, {1, 3, 1, 2}, -106, -107, 1},
        {"empty row", 2, {1, 3, 3}, {1, 2}, -101, -101, 1},
        {"row pointers decreasing", 2, {1, 3, 2}, {1, 2, 1, 2}, -106, -103, 1},
        {"base not one", 2, {0, 2, 4}, {1, 2, 1, 2}, -106, -103, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double a[4] = {4, 1, 2, 4}, tol = 1e-6;
        double out[8] = {}, lu[8] = {};
        int lia[3] = {}, lja[8] = {};
        int ipar[128] = {}, ierr = 99;
        double dpar[128] = {};
        dpar[30] = 1e-6;
        dcsrilu0(&c.n, a, c.ia.data(), c.ja.data(), out, ipar, dpar, &ierr);
        EXPECT_EQ(ierr, c.ilu0);
        dcsrilut(&c.n, a, c.ia.data(), c.ja.data(), lu, lia, lja, &tol, &c.maxfil, ipar, dpar, &ierr);
        EXPECT_EQ(ierr, c.ilut);
    }
    // Questionable ILUT parameters: corrected with warnings on, refused with warnings off.
    const int n = 2, big = 5;
    const int ia[3] = {1, 3, 5}, ja[4] = {1, 2, 1, 2};
    const double a[4] = {4, 1, 1, 4}, negative = -1e-6;
    double lu[8] = {};
    int lia[3] = {}, lja[8] = {}, ierr = 99;
    int ipar[128] = {};
    double dpar[128] = {};
    dpar[30] = 1e-6;
    ipar[6] = 1;
    dcsrilut(&n, a, ia, ja, lu, lia, lja, &negative, &big, ipar, dpar, &ierr);
    EXPECT_EQ(ierr, 102);
    EXPECT_EQ(lia[2], 5);  // computed with maxfil n-1: the full 2x2 pattern
    ipar[6] = 0;
    lia[2] = 0;
    dcsrilut(&n, a, ia, ja, lu, lia, lja, &negative, &big, ipar, dpar, &ierr);
    EXPECT_EQ(ierr, 101);
    EXPECT_EQ(lia[2], 0);
}

}  // namespace
}  // namespace iterative_test
