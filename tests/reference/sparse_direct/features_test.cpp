// The Schur complement against a dense one, the inertia against closed-form and dense eigenvalue
// counts, the diagonals of A and of the factors, store and restore through a directory, and the
// handle's environment.
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "support.h"

extern "C" void zheev_(const char *, const char *, const int *, void *, const int *, double *, void *, const int *,
                       double *, int *, size_t, size_t);
extern "C" void zgetrf_(const int *, const int *, void *, const int *, int *, int *);
// The Fortran forms: a CHARACTER argument and its hidden length.
extern "C" int duraduv_setenv_f(void *const *, const int *, const char *, size_t);
extern "C" int duraduv_getenv_f(void *const *, const int *, char *, size_t);

namespace sparse_direct_test {
namespace {

// S = A22 - A21 A11^-1 A12 by dense solves, row-major s x s.
std::vector<Z> dense_schur(const Dense &d, const std::vector<bool> &marked) {
    std::vector<int> one, two;
    for (int i = 0; i < d.n; ++i) (marked[i] ? two : one).push_back(i);
    const int n1 = static_cast<int>(one.size()), s = static_cast<int>(two.size());
    Dense a11 = zeros(n1);
    for (int i = 0; i < n1; ++i)
        for (int j = 0; j < n1; ++j) a11(i, j) = d(one[i], one[j]);
    std::vector<Z> a12(static_cast<size_t>(n1) * s);
    for (int j = 0; j < s; ++j)
        for (int i = 0; i < n1; ++i) a12[static_cast<size_t>(j) * n1 + i] = d(one[i], two[j]);
    const std::vector<Z> y = dense_solve(a11, 0, a12, s);
    std::vector<Z> out(static_cast<size_t>(s) * s);
    for (int i = 0; i < s; ++i)
        for (int j = 0; j < s; ++j) {
            Z v = d(two[i], two[j]);
            for (int k = 0; k < n1; ++k) v -= d(two[i], one[k]) * y[static_cast<size_t>(j) * n1 + k];
            out[static_cast<size_t>(i) * s + j] = v;
        }
    return out;
}

// Dense Schur complement (iparm[35] = 1) in x for real, complex and symmetric types; the sparse
// export (iparm[35] = -1) of a symmetric one as the CSR of its upper triangle.
TEST(Schur, MatchesTheDenseComplement) {
    for (int mtype : {11, 2, -2, 13, 4}) {
        const bool complex = is_complex_type(mtype);
        const Dense d = matrix_for(mtype, 5);
        const Csr c = to_csr(d, mtype);
        const int s = 4;
        std::vector<bool> marked(d.n, false);
        Handle h(mtype);
        h.perm.assign(d.n, 0);
        for (int i : {3, 10, 17, 24}) {
            marked[i] = true;
            h.perm[i] = 1;
        }
        h.iparm[35] = 1;
        std::vector<double> schur(static_cast<size_t>(s) * s * (complex ? 2 : 1));
        ASSERT_EQ(h.call(12, c, nullptr, schur.data()), 0) << mtype;
        const std::vector<Z> reference = dense_schur(d, marked);
        EXPECT_LT(relative_error(unpack(schur, complex), reference), 1e-12) << mtype;
        if (mtype != 2) continue;
        // Sparse: all upper entries of S, row by row.
        Handle sparse(mtype);
        sparse.perm = h.perm;
        sparse.iparm[35] = -1;
        ASSERT_EQ(sparse.call(11, c), 0);
        std::vector<double> values(s * (s + 1) / 2);
        std::vector<int> rows(s + 1), columns(values.size());
        int step = 1, error = 9;
        duraduv_export_schur(sparse.pt, values.data(), rows.data(), columns.data(), &step, sparse.iparm, &error);
        ASSERT_EQ(error, 0);
        ASSERT_EQ(sparse.call(22, c), 0);
        int k = 0;
        for (int i = 0; i < s; ++i) {
            EXPECT_EQ(rows[i], k + 1);
            for (int j = i; j < s; ++j, ++k) {
                EXPECT_EQ(columns[k], j + 1);
                EXPECT_NEAR(values[k], reference[i * s + j].real(), 1e-12);
            }
        }
        EXPECT_EQ(rows[s], k + 1);
    }
}

// Real symmetric indefinite: the shifted Laplacian's eigenvalues are known in closed form.
// Hermitian indefinite: counted from dense eigenvalues (zheev_ through the library).
TEST(Inertia, CountsPositiveAndNegativeEigenvalues) {
    const int g = 7;
    const double shift = -3.3;
    int positive = 0;
    for (int k = 1; k <= g; ++k)
        for (int l = 1; l <= g; ++l)
            positive += 4 - 2 * std::cos(k * M_PI / (g + 1)) - 2 * std::cos(l * M_PI / (g + 1)) + shift > 0;
    {
        Handle h(-2);
        const Csr c = to_csr(grid(g, shift), -2);
        ASSERT_EQ(h.call(12, c), 0);
        EXPECT_EQ(h.iparm[21], positive);
        EXPECT_EQ(h.iparm[22], g * g - positive);
    }
    {
        // [0 B; B^T 0] has eigenvalues +-sigma(B) and zero diagonal pivots everywhere: counted
        // however the factorisation must pivot.
        const Dense b = grid(3, 0.5, 0.2);
        Dense k = zeros(2 * b.n);
        for (int i = 0; i < b.n; ++i)
            for (int j = 0; j < b.n; ++j) k(i, b.n + j) = k(b.n + j, i) = b(i, j);
        Handle h(-2);
        std::vector<Z> rhs = real_only(right_hand_sides(k.n, 1));
        std::vector<double> bb = pack(rhs, false), x(k.n);
        ASSERT_EQ(h.call(13, to_csr(k, -2), bb.data(), x.data()), 0);
        EXPECT_EQ(h.iparm[21], b.n);
        EXPECT_EQ(h.iparm[22], b.n);
        EXPECT_LT(relative_error(unpack(x, false), dense_solve(k, 0, rhs, 1)), 1e-12);
    }
    Dense d = matrix_for(-4, g);
    Dense copy = d;
    std::vector<double> w(d.n), rwork(3 * d.n);
    std::vector<Z> work(4 * d.n);
    int lwork = 4 * d.n, info = 0;
    zheev_("N", "U", &copy.n, copy.a.data(), &copy.n, w.data(), work.data(), &lwork, rwork.data(), &info, 1, 1);
    ASSERT_EQ(info, 0);
    int hermitian_positive = 0;
    for (double v : w) hermitian_positive += v > 0;
    ASSERT_GT(hermitian_positive, 0);
    ASSERT_LT(hermitian_positive, d.n);
    Handle h(-4);
    ASSERT_EQ(h.call(12, to_csr(d, -4)), 0);
    EXPECT_EQ(h.iparm[21], hermitian_positive);
    EXPECT_EQ(h.iparm[22], d.n - hermitian_positive);
}

// getdiag: da is A's diagonal; the pivots multiply to |det A| (dense LU through the library).
TEST(Diagonals, GiveTheDiagonalOfAAndPivotsWhoseProductIsTheDeterminant) {
    for (int mtype : {2, 11, 13}) {
        const bool complex = is_complex_type(mtype);
        const Dense d = matrix_for(mtype, 5);
        const Csr c = to_csr(d, mtype);
        Handle h(mtype);
        ASSERT_EQ(h.call(12, c), 0);
        std::vector<double> df(d.n * (complex ? 2 : 1)), da(df.size());
        int mnum = 1, error = 9;
        duraduv_getdiag(h.pt, df.data(), da.data(), &mnum, &error);
        ASSERT_EQ(error, 0);
        const std::vector<Z> pivots = unpack(df, complex), diagonal = unpack(da, complex);
        Dense lu = d;
        std::vector<int> ipiv(d.n);
        int info = 0;
        zgetrf_(&lu.n, &lu.n, lu.a.data(), &lu.n, ipiv.data(), &info);
        ASSERT_EQ(info, 0);
        double log_det = 0, log_pivots = 0;
        for (int i = 0; i < d.n; ++i) {
            EXPECT_EQ(diagonal[i], d(i, i)) << mtype << " row " << i;
            log_det += std::log(std::abs(lu(i, i)));
            log_pivots += std::log(std::abs(pivots[i]));
        }
        EXPECT_NEAR(log_pivots, log_det, 1e-10) << mtype;
        if (mtype == 2) {
            for (const Z &p : pivots) EXPECT_GT(p.real(), 0);
        }
    }
}

// A stored handle restored into a fresh pt solves as the original did; delete removes the file.
TEST(StoreRestore, RestoredHandleSolvesTheSameSystem) {
    char directory[] = "/tmp/zrv_sparse_direct_XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    for (int mtype : {2, 13}) {
        const bool complex = is_complex_type(mtype);
        const Dense d = matrix_for(mtype, 5);
        const Csr c = to_csr(d, mtype);
        std::vector<Z> b = right_hand_sides(d.n, 1);
        if (!complex) b = real_only(b);
        int error = 9;
        {
            Handle h(mtype);
            ASSERT_EQ(h.call(12, c), 0);
            duraduv_handle_store(h.pt, directory, &error);
            ASSERT_EQ(error, 0);
        }
        Handle restored(mtype);
        duraduv_handle_restore(restored.pt, directory, &error);
        ASSERT_EQ(error, 0);
        ASSERT_NE(restored.pt[0], nullptr);
        std::vector<double> bb = pack(b, complex), x(bb.size());
        ASSERT_EQ(restored.call(33, c, bb.data(), x.data()), 0);
        EXPECT_LT(relative_error(unpack(x, complex), dense_solve(d, 0, b, 1)), 1e-12);
        duraduv_handle_delete(directory, &error);
        EXPECT_EQ(error, 0);
        duraduv_handle_delete(directory, &error);
        EXPECT_EQ(error, -10) << "nothing left to delete";
        void *empty[64] = {};
        duraduv_handle_restore(empty, directory, &error);
        EXPECT_EQ(error, -10);
        EXPECT_EQ(empty[0], nullptr);
    }
    rmdir(directory);
}

// The out-of-core file name is kept per handle.
TEST(Environment, KeepsTheFileNameSetting) {
    Handle h(11);
    ASSERT_EQ(h.call(11, to_csr(matrix_for(11, 3), 11)), 0);
    const DURADUV_ENV_PARAM param = DURADUV_OOC_FILE_NAME;
    EXPECT_EQ(duraduv_setenv(h.pt, &param, "/tmp/factors"), 0);
    char name[64] = {};
    EXPECT_EQ(duraduv_getenv(h.pt, &param, name), 0);
    EXPECT_STREQ(name, "/tmp/factors");
    const DURADUV_ENV_PARAM unknown = static_cast<DURADUV_ENV_PARAM>(7);
    EXPECT_NE(duraduv_getenv(h.pt, &unknown, name), 0);
    void *empty[64] = {};
    EXPECT_NE(duraduv_setenv(empty, &param, "x"), 0) << "no handle";
    // Fortran: trailing blanks are padding, the value comes back blank-padded to the length.
    const int one = 1;
    const char padded[12] = {'f', 'a', 'c', 't', 'o', 'r', 's', '2', ' ', ' ', ' ', ' '};
    EXPECT_EQ(duraduv_setenv_f(h.pt, &one, padded, sizeof padded), 0);
    EXPECT_EQ(duraduv_getenv(h.pt, &param, name), 0);
    EXPECT_STREQ(name, "factors2");
    char field[10];
    EXPECT_EQ(duraduv_getenv_f(h.pt, &one, field, sizeof field), 0);
    EXPECT_EQ(std::string(field, sizeof field), "factors2  ");
}

}  // namespace
}  // namespace sparse_direct_test
