// DSS in real and complex arithmetic against dense solves, with its statistics (determinant
// against dense LU, inertia against closed-form eigenvalues), its option and state errors, and the
// termination level (in a child process).
#include "support.h"

extern "C" void zgetrf_(const int *, const int *, void *, const int *, int *, int *);

namespace sparse_direct_test {
namespace {

// Owns one DSS handle, created in the constructor and deleted in the destructor when non-null.
// Creation failure is an EXPECT, not an ASSERT, so the test continues.
struct Dss {
    _ZRV_DSS_HANDLE_t handle = nullptr;
    explicit Dss(int create_option = ZRV_DSS_DEFAULTS) {
        const int o = create_option;
        EXPECT_EQ(dss_create(&handle, &o), ZRV_DSS_SUCCESS);
    }
    ~Dss() {
        if (handle != nullptr) {
            const int o = ZRV_DSS_DEFAULTS;
            EXPECT_EQ(dss_delete(&handle, &o), ZRV_DSS_SUCCESS);
        }
    }
    // Square, with c.n rows and columns; the nonzero count is taken from ja. The status is
    // returned so each caller can expect a particular error.
    int define(int structure, const Csr &c) {
        const int nnz = static_cast<int>(c.ja.size());
        return dss_define_structure(&handle, &structure, c.ia.data(), &c.n, &c.n, c.ja.data(), &nnz);
    }
};

// log10 |det D| by dense LU.
double log10_det(const Dense &d) {
    // zgetrf_ overwrites its input, so it works on a copy. Summing log10 |U_ii| gives log10 |det|,
    // since the permutation has |det| = 1 and L has a unit diagonal. info is not checked, so a
    // zero pivot yields -inf.
    Dense lu = d;
    std::vector<int> ipiv(d.n);
    int info = 0;
    zgetrf_(&lu.n, &lu.n, lu.a.data(), &lu.n, ipiv.data(), &info);
    double sum = 0;
    for (int i = 0; i < d.n; ++i) sum += std::log10(std::abs(lu(i, i)));
    return sum;
}

struct Case {
    int structure, factor, mtype;  // the mtype whose storage and test matrix DSS gets
};

// Each structure and factorisation type, plain and transposed solve with two right-hand sides;
// the statistics afterwards.
TEST(Dss, SolvesEveryStructureAndReportsStatistics) {
    // Each DSS structure and factor option is paired with an mtype; the inertia check below treats
    // -2 as the only case that reports inertia.
    const Case cases[] = {
        {ZRV_DSS_SYMMETRIC, ZRV_DSS_POSITIVE_DEFINITE, 2},
        {ZRV_DSS_SYMMETRIC, ZRV_DSS_INDEFINITE, -2},
        {ZRV_DSS_SYMMETRIC_STRUCTURE, ZRV_DSS_DEFAULTS, 1},
        {ZRV_DSS_NON_SYMMETRIC, ZRV_DSS_DEFAULTS, 11},
        {ZRV_DSS_SYMMETRIC_COMPLEX, ZRV_DSS_HERMITIAN_POSITIVE_DEFINITE, 4},
        {ZRV_DSS_SYMMETRIC_COMPLEX, ZRV_DSS_INDEFINITE, 6},
        {ZRV_DSS_SYMMETRIC_STRUCTURE_COMPLEX, ZRV_DSS_DEFAULTS, 3},
        {ZRV_DSS_NON_SYMMETRIC_COMPLEX, ZRV_DSS_DEFAULTS, 13},
    };
    for (const Case &k : cases) {
        const bool complex = is_complex_type(k.mtype);
        const Dense d = matrix_for(k.mtype, 5);
        const Csr c = to_csr(d, k.mtype);
        Dss dss;
        ASSERT_EQ(dss.define(k.structure, c), ZRV_DSS_SUCCESS) << k.mtype;
        // GET_ORDER writes the computed ordering into perm.
        std::vector<int> perm(d.n);
        const int order = ZRV_DSS_GET_ORDER;
        ASSERT_EQ(dss_reorder(&dss.handle, &order, perm.data()), ZRV_DSS_SUCCESS);
        const int factor = k.factor;
        ASSERT_EQ(complex ? dss_factor_complex(&dss.handle, &factor, c.a.data())
                          : dss_factor_real(&dss.handle, &factor, c.a.data()),
                  ZRV_DSS_SUCCESS)
            << k.mtype;
        const int nrhs = 2;
        for (int transposed : {0, 1}) {
            std::vector<Z> b = right_hand_sides(d.n, nrhs);
            // Real types get real right-hand sides, packed as plain doubles; x is sized the same
            // as the packed b.
            if (!complex) b = real_only(b);
            std::vector<double> bb = pack(b, complex), x(bb.size());
            const int solve = transposed ? ZRV_DSS_TRANSPOSE_SOLVE : ZRV_DSS_DEFAULTS;
            ASSERT_EQ(complex ? dss_solve_complex(&dss.handle, &solve, bb.data(), &nrhs, x.data())
                              : dss_solve_real(&dss.handle, &solve, bb.data(), &nrhs, x.data()),
                      ZRV_DSS_SUCCESS);
            EXPECT_LT(relative_error(unpack(x, complex), dense_solve(d, transposed ? 2 : 0, b, nrhs)), 1e-12)
                << k.mtype << " transposed " << transposed;
        }
        double values[8] = {};
        const int none = ZRV_DSS_DEFAULTS;
        // The reads below treat the determinant as a power of ten in values[0] plus a mantissa:
        // one slot for real types, two (real, imaginary) for complex. FactorTime and Peakmem
        // therefore shift one slot later for complex types. log10 |det| = values[0] + log10
        // |mantissa|.
        ASSERT_EQ(dss_statistics(&dss.handle, &none, "Determinant,FactorTime,Peakmem", values), ZRV_DSS_SUCCESS);
        const double mantissa = complex ? std::hypot(values[1], values[2]) : std::fabs(values[1]);
        EXPECT_NEAR(values[0] + std::log10(mantissa), log10_det(d), 1e-9) << k.mtype;
        // FactorTime may be zero, but Peakmem must be positive.
        EXPECT_GE(values[complex ? 3 : 2], 0);
        EXPECT_GT(values[complex ? 4 : 3], 0);
        // Inertia overwrites values. Only mtype -2 succeeds; every other case must return
        // STATISTICS_INVALID_MATRIX.
        const int inertia_status = dss_statistics(&dss.handle, &none, "Inertia", values);
        if (k.mtype == -2) {
            ASSERT_EQ(inertia_status, ZRV_DSS_SUCCESS);
            // The positive, negative and zero counts add up to n, and the test matrix has both
            // positive and negative eigenvalues.
            EXPECT_EQ(values[0] + values[1] + values[2], d.n);
            EXPECT_GT(values[0], 0);
            EXPECT_GT(values[1], 0);
        } else {
            EXPECT_EQ(inertia_status, ZRV_DSS_STATISTICS_INVALID_MATRIX);
        }
    }
}

// Single precision from the create option, zero-based indices, and the caller's own order.
TEST(Dss, TakesFloatValuesZeroBasedIndicesAndTheCallersOrder) {
    const Dense d = matrix_for(11, 5);
    const Csr c = to_csr(d, 11, 0);
    // Create options are combined by addition.
    Dss dss(ZRV_DSS_SINGLE_PRECISION + ZRV_DSS_ZERO_BASED_INDEXING);
    ASSERT_EQ(dss.define(ZRV_DSS_NON_SYMMETRIC, c), ZRV_DSS_SUCCESS);
    std::vector<int> perm(d.n);
    // Reverses the order in zero-based indices; for n = 4 it gives 3, 2, 1, 0.
    for (int i = 0; i < d.n; ++i) perm[i] = d.n - 1 - i;
    const int order = ZRV_DSS_MY_ORDER;
    ASSERT_EQ(dss_reorder(&dss.handle, &order, perm.data()), ZRV_DSS_SUCCESS);
    // A single-precision handle takes float values, so a float copy is made, and the tolerance
    // below is 1e-5.
    std::vector<float> a(c.a.begin(), c.a.end());
    const int none = ZRV_DSS_DEFAULTS;
    ASSERT_EQ(dss_factor_real(&dss.handle, &none, a.data()), ZRV_DSS_SUCCESS);
    std::vector<Z> b = real_only(right_hand_sides(d.n, 1));
    const std::vector<double> bd = pack(b, false);
    std::vector<float> bb(bd.begin(), bd.end()), x(bb.size());
    const int one = 1;
    ASSERT_EQ(dss_solve_real(&dss.handle, &none, bb.data(), &one, x.data()), ZRV_DSS_SUCCESS);
    EXPECT_LT(relative_error(unpack(std::vector<double>(x.begin(), x.end()), false), dense_solve(d, 0, b, 1)), 1e-5);
    // The typed double routine on the same handle.
    std::vector<double> xd(bd.size());
    // The _d routines take doubles on the same single-precision handle, which refactors it; the
    // result is held to the double tolerance of 1e-12.
    ASSERT_EQ(dss_factor_real_d(&dss.handle, &none, c.a.data()), ZRV_DSS_SUCCESS);
    ASSERT_EQ(dss_solve_real_d(&dss.handle, &none, bd.data(), &one, xd.data()), ZRV_DSS_SUCCESS);
    EXPECT_LT(relative_error(unpack(xd, false), dense_solve(d, 0, b, 1)), 1e-12);
}

TEST(Dss, ReportsOptionStructureAndStateErrors) {
    const Csr c = to_csr(matrix_for(11, 4), 11);
    const int none = ZRV_DSS_DEFAULTS, quiet = ZRV_DSS_MSG_LVL_FATAL;
    // Message level fatal keeps the expected errors below quiet.
    Dss dss(quiet);
    std::vector<double> v(c.n);
    const int one = 1;
    // With no structure defined yet, both factor and solve are state errors.
    EXPECT_EQ(dss_factor_real(&dss.handle, &none, c.a.data()), ZRV_DSS_STATE_ERR);
    EXPECT_EQ(dss_solve_real(&dss.handle, &none, v.data(), &one, v.data()), ZRV_DSS_STATE_ERR);
    // DEFAULTS names no structure, so define rejects it as an invalid option.
    EXPECT_EQ(dss.define(ZRV_DSS_DEFAULTS, c), ZRV_DSS_INVALID_OPTION);
    const int nnz = static_cast<int>(c.ja.size()), rows = c.n, cols = c.n + 1, structure = ZRV_DSS_NON_SYMMETRIC;
    EXPECT_EQ(dss_define_structure(&dss.handle, &structure, c.ia.data(), &rows, &cols, c.ja.data(), &nnz),
              ZRV_DSS_NOT_SQUARE);
    // Declaring one nonzero fewer than ia describes gives TOO_MANY_VALUES, and one more gives
    // TOO_FEW_VALUES.
    const int fewer = nnz - 1, more = nnz + 1;
    EXPECT_EQ(dss_define_structure(&dss.handle, &structure, c.ia.data(), &rows, &rows, c.ja.data(), &fewer),
              ZRV_DSS_TOO_MANY_VALUES);
    EXPECT_EQ(dss_define_structure(&dss.handle, &structure, c.ia.data(), &rows, &rows, c.ja.data(), &more),
              ZRV_DSS_TOO_FEW_VALUES);
    Csr bad = c;
    // With one-based indices, column n + 1 is out of range.
    bad.ja[2] = c.n + 1;
    EXPECT_EQ(dss.define(ZRV_DSS_NON_SYMMETRIC, bad), ZRV_DSS_COL_ERR);
    bad = c;
    // A row start below the one before it gives a row error.
    bad.ia[2] = bad.ia[1] - 1;
    EXPECT_EQ(dss.define(ZRV_DSS_NON_SYMMETRIC, bad), ZRV_DSS_ROW_ERR);
    // The failed defines leave the handle able to accept a valid structure.
    ASSERT_EQ(dss.define(ZRV_DSS_NON_SYMMETRIC, c), ZRV_DSS_SUCCESS);
    const int auto_order = ZRV_DSS_AUTO_ORDER;
    // AUTO_ORDER takes no permutation array.
    ASSERT_EQ(dss_reorder(&dss.handle, &auto_order, nullptr), ZRV_DSS_SUCCESS);
    // A complex factorisation on a real structure is an option conflict.
    EXPECT_EQ(dss_factor_complex(&dss.handle, &none, c.a.data()), ZRV_DSS_OPTION_CONFLICT) << "real structure";
    const int bogus = 1 << 21;
    EXPECT_EQ(dss_factor_real(&dss.handle, &bogus, c.a.data()), ZRV_DSS_INVALID_OPTION);
    double values[4];
    // FactorTime is not available before factorisation, while ReorderTime is available after the
    // reorder; an unknown name gives INVALID_STRING.
    EXPECT_EQ(dss_statistics(&dss.handle, &none, "FactorTime", values), ZRV_DSS_STATISTICS_INVALID_STATE);
    EXPECT_EQ(dss_statistics(&dss.handle, &none, "Fastness", values), ZRV_DSS_STATISTICS_INVALID_STRING);
    EXPECT_EQ(dss_statistics(&dss.handle, &none, "ReorderTime", values), ZRV_DSS_SUCCESS);
    // Refinement on and off together conflict at solve time.
    const int conflict = ZRV_DSS_REFINEMENT_ON + ZRV_DSS_REFINEMENT_OFF;
    ASSERT_EQ(dss_factor_real(&dss.handle, &none, c.a.data()), ZRV_DSS_SUCCESS);
    EXPECT_EQ(dss_solve_real(&dss.handle, &conflict, v.data(), &one, v.data()), ZRV_DSS_OPTION_CONFLICT);
    const int bad_level = static_cast<int>(0x80000007u);
    EXPECT_EQ(dss_solve_real(&dss.handle, &bad_level, v.data(), &one, v.data()), ZRV_DSS_MSG_LVL_ERR);
    // A matrix that is not positive definite.
    Dense d = matrix_for(2, 4);
    // A negative diagonal entry makes the positive definite factorisation fail with ZERO_PIVOT.
    d(3, 3) = -5;
    const Csr s = to_csr(d, 2);
    Dss spd(quiet);
    ASSERT_EQ(spd.define(ZRV_DSS_SYMMETRIC, s), ZRV_DSS_SUCCESS);
    ASSERT_EQ(dss_reorder(&spd.handle, &auto_order, nullptr), ZRV_DSS_SUCCESS);
    const int pd = ZRV_DSS_POSITIVE_DEFINITE;
    EXPECT_EQ(dss_factor_real(&spd.handle, &pd, s.a.data()), ZRV_DSS_ZERO_PIVOT);
}

// A state error on a handle whose termination level is errors.
void fail_with_termination_at_errors() {
    // A raw handle is used rather than Dss, because the process is expected to end before any
    // destructor runs.
    _ZRV_DSS_HANDLE_t handle = nullptr;
    const int create = ZRV_DSS_TERM_LVL_ERROR + ZRV_DSS_MSG_LVL_WARNING, none = ZRV_DSS_DEFAULTS;
    dss_create(&handle, &create);
    double values[1] = {};
    dss_factor_real(&handle, &none, values);  // before the structure: a state error
    // This exit is reached only if the error did not terminate the program; its code 0 then makes
    // EXPECT_EXIT fail.
    std::exit(0);
}

// With the termination level at errors, an error ends the program after its message.
TEST(DssDeathTest, TerminationLevelEndsTheProgramOnError) {
    // The empty pattern accepts any output on stderr.
    EXPECT_EXIT(fail_with_termination_at_errors(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

}  // namespace
}  // namespace sparse_direct_test
