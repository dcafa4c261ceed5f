// The direct solver on every matrix type against dense LU solves of the same systems: all phases at
// once and one by one, several right-hand sides, transposed and conjugate-transposed solves, the
// substitution phases, zero-based indexing, single precision, refinement and the orderings.
#include <algorithm>
#include <numeric>

#include "support.h"

namespace sparse_direct_test {
namespace {

const int kTypes[] = {1, 2, -2, 3, 4, -4, 6, 11, 13};
constexpr int kGrid = 6;  // 36 equations

// Phase 13 with three right-hand sides, for A, A^H and A^T: forward error against the dense solve.
void SolvesEachOperationLikeDenseLu(int mtype) {
    const bool complex = is_complex_type(mtype);
    const Dense d = matrix_for(mtype, kGrid);
    const Csr c = to_csr(d, mtype);
    const int nrhs = 3;
    for (int op = 0; op <= 2; ++op) {
        Handle h(mtype);
        h.iparm[11] = op;
        std::vector<Z> b = right_hand_sides(d.n, nrhs);
        if (!complex) b = real_only(b);
        std::vector<double> bb = pack(b, complex), x(bb.size(), -7);
        ASSERT_EQ(h.call(13, c, bb.data(), x.data(), nrhs), 0) << "mtype " << mtype << " op " << op;
        EXPECT_LT(relative_error(unpack(x, complex), dense_solve(d, op, b, nrhs)), 1e-12)
            << "mtype " << mtype << " op " << op;
        EXPECT_EQ(bb, pack(b, complex)) << "b is input only";
        EXPECT_GT(h.iparm[17], d.n - 1) << "nonzeros in the factors";
        EXPECT_GT(h.iparm[14], 0) << "peak memory";
    }
}

// Phases 11, 22, 33 one by one, then new values (same pattern) refactored with 22 and solved with
// the solution on b (iparm[5]); then 331, 332, 333 in turn give the same solution.
void RunsPhasesSeparatelyAndRefactorsNewValues(int mtype) {
    const bool complex = is_complex_type(mtype);
    Dense d = matrix_for(mtype, kGrid);
    Csr c = to_csr(d, mtype);
    Handle h(mtype);
    std::vector<Z> b = right_hand_sides(d.n, 1);
    if (!complex) b = real_only(b);
    std::vector<double> bb = pack(b, complex), x(bb.size());
    ASSERT_EQ(h.call(11, c), 0);
    ASSERT_EQ(h.call(22, c), 0);
    ASSERT_EQ(h.call(33, c, bb.data(), x.data()), 0);
    EXPECT_LT(relative_error(unpack(x, complex), dense_solve(d, 0, b, 1)), 1e-12);

    // Twice the matrix: half the solution, written on b.
    for (double &v : c.a) v *= 2;
    for (Z &z : d.a) z *= 2.0;
    ASSERT_EQ(h.call(22, c), 0);
    h.iparm[5] = 1;
    std::vector<double> untouched(x.size(), 5.0);
    ASSERT_EQ(h.call(33, c, bb.data(), untouched.data()), 0);
    EXPECT_LT(relative_error(unpack(bb, complex), dense_solve(d, 0, b, 1)), 1e-12);
    h.iparm[5] = 0;

    // Forward, diagonal and backward substitution in turn.
    std::vector<double> y1(x.size()), y2(x.size()), y3(x.size());
    bb = pack(b, complex);
    h.iparm[7] = 0;
    ASSERT_EQ(h.call(331, c, bb.data(), y1.data()), 0);
    ASSERT_EQ(h.call(332, c, y1.data(), y2.data()), 0);
    ASSERT_EQ(h.call(333, c, y2.data(), y3.data()), 0);
    EXPECT_LT(relative_error(unpack(y3, complex), dense_solve(d, 0, b, 1)), 1e-12);
    EXPECT_EQ(h.call(0, c), 0) << "release of matrix 1";
    EXPECT_EQ(h.call(33, c, bb.data(), x.data()), -1) << "no factorisation left to solve with";
}

// Zero-based indices (iparm[34]) and, separately, float values (iparm[27]).
void TakesZeroBasedIndicesAndSinglePrecision(int mtype) {
    const bool complex = is_complex_type(mtype);
    const Dense d = matrix_for(mtype, kGrid);
    std::vector<Z> b = right_hand_sides(d.n, 1);
    if (!complex) b = real_only(b);
    const std::vector<Z> reference = dense_solve(d, 0, b, 1);
    {
        Handle h(mtype);
        h.iparm[34] = 1;
        const Csr c = to_csr(d, mtype, 0);
        std::vector<double> bb = pack(b, complex), x(bb.size());
        ASSERT_EQ(h.call(13, c, bb.data(), x.data()), 0);
        EXPECT_LT(relative_error(unpack(x, complex), reference), 1e-12);
    }
    Handle h(mtype);
    h.iparm[27] = 1;
    const Csr c = to_csr(d, mtype);
    std::vector<float> a(c.a.begin(), c.a.end());
    const std::vector<double> bd = pack(b, complex);
    std::vector<float> bb(bd.begin(), bd.end()), x(bb.size());
    ASSERT_EQ(h.call(13, c, a.data(), bb.data(), x.data()), 0);
    const std::vector<Z> xs = unpack(std::vector<double>(x.begin(), x.end()), complex);
    EXPECT_LT(relative_error(xs, reference), 1e-5);
    EXPECT_GT(relative_error(xs, reference), 0) << "rounded to float";
}

// One process per behaviour, every matrix type in it.
TEST(EveryType, SolvesEachOperationLikeDenseLu) {
    for (int mtype : kTypes) {
        SCOPED_TRACE(testing::Message() << "mtype " << mtype);
        SolvesEachOperationLikeDenseLu(mtype);
    }
}

TEST(EveryType, RunsPhasesSeparatelyAndRefactorsNewValues) {
    for (int mtype : kTypes) {
        SCOPED_TRACE(testing::Message() << "mtype " << mtype);
        RunsPhasesSeparatelyAndRefactorsNewValues(mtype);
    }
}

TEST(EveryType, TakesZeroBasedIndicesAndSinglePrecision) {
    for (int mtype : kTypes) {
        SCOPED_TRACE(testing::Message() << "mtype " << mtype);
        TakesZeroBasedIndicesAndSinglePrecision(mtype);
    }
}

// Iterative refinement: steps made are reported in iparm[6] and stop at working accuracy; a
// pivot-free problem needs at most a couple.
TEST(Refinement, ReportsStepsAndReachesWorkingAccuracy) {
    const Dense d = matrix_for(11, 8);
    const Csr c = to_csr(d, 11);
    for (int steps : {0, 3, -3}) {
        Handle h(11);
        h.iparm[7] = steps;
        h.iparm[10] = 0;  // no scaling: refinement has something to do
        std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
        std::vector<double> bb = pack(b, false), x(bb.size());
        ASSERT_EQ(h.call(13, c, bb.data(), x.data()), 0);
        EXPECT_GE(h.iparm[6], 0);
        EXPECT_LE(h.iparm[6], std::abs(steps));
        EXPECT_LT(relative_error(unpack(x, false), dense_solve(d, 0, b, 1)), 1e-12);
    }
}

// The orderings: minimum degree, nested dissection, the caller's permutation (perm[i]: the
// position of row i) and the computed one returned (iparm[4] = 2) is a permutation that, given
// back, reproduces the same factor size.
TEST(Ordering, EveryChoiceSolvesAndTheReturnedPermutationIsReusable) {
    for (int mtype : {2, 11}) {
        const Dense d = matrix_for(mtype, kGrid);
        const Csr c = to_csr(d, mtype);
        std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
        const std::vector<Z> reference = dense_solve(d, 0, b, 1);
        std::vector<int> computed;
        int factor_size = 0;
        for (int variant = 0; variant < 4; ++variant) {
            Handle h(mtype);
            h.iparm[1] = variant == 0 ? 0 : 2;
            if (variant == 2) h.iparm[4] = 2;
            if (variant == 3) {
                h.iparm[4] = 1;
                h.perm = computed;
            }
            if (variant == 1) {  // reversed natural order
                h.iparm[4] = 1;
                h.perm.resize(d.n);
                for (int i = 0; i < d.n; ++i) h.perm[i] = d.n - i;
            }
            std::vector<double> bb = pack(b, false), x(bb.size());
            ASSERT_EQ(h.call(13, c, bb.data(), x.data()), 0) << mtype << " " << variant;
            EXPECT_LT(relative_error(unpack(x, false), reference), 1e-12) << mtype << " " << variant;
            if (variant == 2) {
                computed = h.perm;
                std::vector<int> sorted = computed;
                std::sort(sorted.begin(), sorted.end());
                std::vector<int> expected(d.n);
                std::iota(expected.begin(), expected.end(), 1);
                EXPECT_EQ(sorted, expected);
                factor_size = h.iparm[17];
            }
            if (variant == 3 && mtype == 2) {
                EXPECT_EQ(h.iparm[17], factor_size);
            }
        }
    }
}

// Two factorisations in one handle (maxfct 2): each matrix number solves with its own values.
TEST(SeveralFactors, KeepsOneFactorPerMatrixNumber) {
    const Dense d = matrix_for(11, kGrid);
    const Csr c = to_csr(d, 11);
    Csr doubled = c;
    for (double &v : doubled.a) v *= 2;
    Handle h(11);
    h.maxfct = 2;
    ASSERT_EQ(h.call(11, c), 0);
    h.mnum = 1;
    ASSERT_EQ(h.call(22, c), 0);
    h.mnum = 2;
    ASSERT_EQ(h.call(22, doubled), 0);
    std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
    const std::vector<Z> reference = dense_solve(d, 0, b, 1);
    for (int m = 1; m <= 2; ++m) {
        h.mnum = m;
        std::vector<double> bb = pack(b, false), x(bb.size());
        ASSERT_EQ(h.call(33, c, bb.data(), x.data()), 0);
        std::vector<Z> expected = reference;
        for (Z &z : expected) z /= static_cast<double>(m);
        EXPECT_LT(relative_error(unpack(x, false), expected), 1e-12) << "matrix " << m;
    }
}

// The 64-bit interface on the same problem; a 32-bit call on its handle is refused (-12).
TEST(Interface64, SolvesAndRefusesMixedCalls) {
    const Dense d = matrix_for(2, kGrid);
    const Csr c = to_csr(d, 2);
    std::vector<long long> ia(c.ia.begin(), c.ia.end()), ja(c.ja.begin(), c.ja.end()), perm(d.n);
    long long iparm[64] = {}, maxfct = 1, mnum = 1, mtype = 2, phase = 13, n = d.n, nrhs = 1, msglvl = 0, error = 9;
    void *pt[64] = {};
    std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
    std::vector<double> bb = pack(b, false), x(bb.size());
    duraduv_64(pt, &maxfct, &mnum, &mtype, &phase, &n, c.a.data(), ia.data(), ja.data(), perm.data(), &nrhs, iparm,
               &msglvl, bb.data(), x.data(), &error);
    ASSERT_EQ(error, 0);
    EXPECT_LT(relative_error(unpack(x, false), dense_solve(d, 0, b, 1)), 1e-12);
    EXPECT_EQ(iparm[0], 1) << "defaults filled in";
    int iparm32[64] = {}, small_error = 0, phase33 = 33, m32 = 1, t32 = 2, n32 = d.n, r32 = 1, l32 = 0;
    duraduv(pt, &m32, &m32, &t32, &phase33, &n32, c.a.data(), c.ia.data(), c.ja.data(), nullptr, &r32, iparm32, &l32,
            bb.data(), x.data(), &small_error);
    EXPECT_EQ(small_error, -12);
    phase = -1;
    duraduv_64(pt, &maxfct, &mnum, &mtype, &phase, &n, nullptr, nullptr, nullptr, nullptr, &nrhs, iparm, &msglvl,
               nullptr, nullptr, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(pt[0], nullptr);
}

// The typed forms solve as the plain solver does for arrays of their type (two right-hand sides,
// B and X as n x 2 arrays for _2d), and refuse (-1, arrays untouched) a matrix type or precision
// that names another type of array.
TEST(TypedForms, SolveForTheirTypeAndRefuseAnother) {
    using Form = int (*)(void **, const int *, const int *, const int *, const int *, const int *, const void *,
                         const int *, const int *, int *, const int *, int *, const int *, void *, void *, int *);
    struct Case {
        Form form;
        int mtype;
        bool single;
    };
    const Case cases[] = {{duraduv_d, 11, false},  {duraduv_d_2d, 2, false}, {duraduv_s, -2, true},
                          {duraduv_s_2d, 1, true}, {duraduv_dc, 13, false},  {duraduv_dc_2d, 4, false},
                          {duraduv_sc, 6, true},   {duraduv_sc_2d, -4, true}};
    for (const Case &k : cases) {
        const bool complex = is_complex_type(k.mtype);
        const Dense d = matrix_for(k.mtype, 4);
        const Csr c = to_csr(d, k.mtype);
        std::vector<Z> b = right_hand_sides(d.n, 2);
        if (!complex) b = real_only(b);
        const std::vector<Z> reference = dense_solve(d, 0, b, 2);
        void *pt[64] = {};
        int iparm[64] = {}, maxfct = 1, mnum = 1, phase = 13, nrhs = 2, msglvl = 0, error = 9;
        int mtype = k.mtype;
        duraduvinit(pt, &mtype, iparm);
        iparm[27] = k.single;
        const std::vector<double> bd = pack(b, complex);
        std::vector<double> x(bd.size());
        std::vector<float> af(c.a.begin(), c.a.end()), bf(bd.begin(), bd.end()), xf(bd.size());
        const void *a = k.single ? static_cast<const void *>(af.data()) : c.a.data();
        void *bb = k.single ? static_cast<void *>(bf.data()) : const_cast<double *>(bd.data());
        void *xx = k.single ? static_cast<void *>(xf.data()) : x.data();
        k.form(pt, &maxfct, &mnum, &mtype, &phase, &d.n, a, c.ia.data(), c.ja.data(), nullptr, &nrhs, iparm, &msglvl,
               bb, xx, &error);
        ASSERT_EQ(error, 0) << "mtype " << k.mtype;
        if (k.single) x.assign(xf.begin(), xf.end());
        EXPECT_LT(relative_error(unpack(x, complex), reference), k.single ? 1e-5 : 1e-12) << "mtype " << k.mtype;
        phase = -1;
        k.form(pt, &maxfct, &mnum, &mtype, &phase, &d.n, nullptr, nullptr, nullptr, nullptr, &nrhs, iparm, &msglvl,
               nullptr, nullptr, &error);
        EXPECT_EQ(error, 0);

        // The other precision, and the other field, are refused before anything is read.
        for (int change = 0; change < 2; ++change) {
            void *fresh[64] = {};
            int other_iparm[64] = {}, other_type = change == 0 ? k.mtype : (complex ? 11 : 13), other_error = 9;
            duraduvinit(fresh, &other_type, other_iparm);
            other_iparm[27] = change == 0 ? !k.single : k.single;
            phase = 13;
            std::vector<double> untouched(bd.size(), 5.0);
            k.form(fresh, &maxfct, &mnum, &other_type, &phase, &d.n, a, c.ia.data(), c.ja.data(), nullptr, &nrhs,
                   other_iparm, &msglvl, bb, untouched.data(), &other_error);
            EXPECT_EQ(other_error, -1) << "mtype " << k.mtype << " change " << change;
            EXPECT_EQ(fresh[0], nullptr);
            EXPECT_EQ(untouched, std::vector<double>(bd.size(), 5.0));
        }
    }
    // The 64-bit typed form.
    const Dense d = matrix_for(2, 4);
    const Csr c = to_csr(d, 2);
    std::vector<long long> ia(c.ia.begin(), c.ia.end()), ja(c.ja.begin(), c.ja.end());
    long long iparm[64] = {}, maxfct = 1, mnum = 1, mtype = 2, phase = 13, n = d.n, nrhs = 1, msglvl = 0, error = 9;
    void *pt[64] = {};
    std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
    std::vector<double> bb = pack(b, false), x(bb.size());
    duraduv_d_64_2d(pt, &maxfct, &mnum, &mtype, &phase, &n, c.a.data(), ia.data(), ja.data(), nullptr, &nrhs, iparm,
                    &msglvl, bb.data(), x.data(), &error);
    ASSERT_EQ(error, 0);
    EXPECT_LT(relative_error(unpack(x, false), dense_solve(d, 0, b, 1)), 1e-12);
    phase = -1;
    duraduv_d_64_2d(pt, &maxfct, &mnum, &mtype, &phase, &n, nullptr, nullptr, nullptr, nullptr, &nrhs, iparm, &msglvl,
                    nullptr, nullptr, &error);
    EXPECT_EQ(pt[0], nullptr);
}

// msglvl 1 prints the statistics of the phase.
TEST(Messages, PrintsStatisticsWhenAsked) {
    const Csr c = to_csr(matrix_for(2, 4), 2);
    Handle h(2);
    h.msglvl = 1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(h.call(12, c), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("nonzeros in the factors"), std::string::npos) << out;
    h.msglvl = 0;
}

}  // namespace
}  // namespace sparse_direct_test
