// Bad input gets the documented error and leaves the handle usable or released: wrong matrix type
// or phase, phases out of order, bad indices (with and without the matrix checker), a matrix
// that is not positive definite, a singular one, and release.
#include "support.h"

namespace sparse_direct_test {
namespace {

TEST(Errors, RejectsInconsistentArguments) {
    const Csr c = to_csr(matrix_for(11, 4), 11);
    for (int mtype : {0, 5, -3, 12}) {
        Handle h(11);
        h.mtype = mtype;
        EXPECT_EQ(h.call(11, c), -1) << "mtype " << mtype;
        h.mtype = 11;
    }
    for (int phase : {10, 14, 21, 34, 330, 334, 44}) {
        Handle h(11);
        EXPECT_EQ(h.call(phase, c), -1) << "phase " << phase;
    }
    Handle h(11);
    EXPECT_EQ(h.call(22, c), -1) << "factor before analysis";
    EXPECT_EQ(h.call(33, c), -1) << "solve before analysis";
    ASSERT_EQ(h.call(11, c), 0);
    std::vector<double> b(c.n, 1), x(c.n);
    EXPECT_EQ(h.call(33, c, b.data(), x.data()), -1) << "solve before factorisation";
    h.mnum = 2;
    EXPECT_EQ(h.call(22, c), -1) << "mnum above maxfct";
    h.mnum = 1;
    h.iparm[36] = 1;
    EXPECT_EQ(h.call(22, c), -1) << "only CSR";
    h.iparm[36] = 0;
    Csr bad = c;
    bad.ia[0] = 0;  // one-based arrays must start at 1
    Handle h2(11);
    EXPECT_EQ(h2.call(11, bad), -1);
}

// Indices outside the matrix are refused whatever the checker says; unsorted columns and lower
// entries of a symmetric type only with the checker (without it they are sorted, or ignored).
TEST(Errors, ChecksIndicesAndWithTheCheckerTheirOrder) {
    const Dense d = matrix_for(2, 4);
    const Csr c = to_csr(d, 2);
    Csr out_of_range = c;
    out_of_range.ja[3] = c.n + 1;
    Csr unsorted = c;
    std::swap(unsorted.ja[0], unsorted.ja[1]);
    std::swap(unsorted.a[0], unsorted.a[1]);
    Csr full = to_csr(d, 11);  // the lower triangle too
    for (int checker : {0, 1}) {
        Handle h(2);
        h.iparm[26] = checker;
        EXPECT_EQ(h.call(11, out_of_range), -1);
        for (const Csr *m : {&unsorted, &full}) {
            Handle k(2);
            k.iparm[26] = checker;
            std::vector<Z> b = real_only(right_hand_sides(c.n, 1));
            std::vector<double> bb = pack(b, false), x(c.n);
            const int error = k.call(13, *m, bb.data(), x.data());
            if (checker) {
                EXPECT_EQ(error, -1);
            } else {
                ASSERT_EQ(error, 0);
                EXPECT_LT(relative_error(unpack(x, false), dense_solve(d, 0, b, 1)), 1e-12);
            }
        }
    }
}

// Zero or negative pivots of a positive definite type: -4 and the row in iparm[29]. A singular
// matrix of a general type: its zero pivot perturbed (iparm[13]) and a consistent system solved
// to a small residual; with perturbation off (iparm[9] = 0), -4.
TEST(Errors, ReportsNumericalFailuresAndPerturbsPivots) {
    Dense d = matrix_for(2, 4);
    d(5, 5) = -10;
    Handle h(2);
    EXPECT_EQ(h.call(12, to_csr(d, 2)), -4);
    EXPECT_GE(h.iparm[29], 1);
    EXPECT_LE(h.iparm[29], d.n);

    for (int mtype : {11, -2}) {
        Dense singular = matrix_for(mtype, 4);
        for (int j = 0; j < singular.n; ++j) singular(7, j) = singular(j, 7) = 0;  // row and column 7
        const Csr c = to_csr(singular, mtype);
        std::vector<Z> b = real_only(right_hand_sides(c.n, 1));
        b[7] = 0;
        std::vector<double> bb = pack(b, false), x(c.n);
        Handle g(mtype);
        ASSERT_EQ(g.call(13, c, bb.data(), x.data()), 0) << mtype;
        EXPECT_GE(g.iparm[13], 1) << mtype;
        double worst = 0;
        for (int i = 0; i < c.n; ++i) {
            Z r = b[i];
            for (int j = 0; j < c.n; ++j) r -= singular(i, j) * x[j];
            worst = std::fmax(worst, std::abs(r));
        }
        EXPECT_LT(worst, 1e-12) << mtype;
        Handle off(mtype);
        off.iparm[9] = 0;
        EXPECT_EQ(off.call(12, c), -4) << mtype;
    }
}

// Release: phase -1 zeroes pt[0] and may be repeated; a released handle takes no solve.
TEST(Errors, ReleaseZeroesTheHandle) {
    const Csr c = to_csr(matrix_for(11, 4), 11);
    Handle h(11);
    ASSERT_EQ(h.call(12, c), 0);
    EXPECT_NE(h.pt[0], nullptr);
    EXPECT_EQ(h.release(), 0);
    EXPECT_EQ(h.pt[0], nullptr);
    EXPECT_EQ(h.release(), 0);
    std::vector<double> b(c.n, 1), x(c.n);
    EXPECT_EQ(h.call(33, c, b.data(), x.data()), -1);
}

}  // namespace
}  // namespace sparse_direct_test
