// Operations whose result is a matrix, in every precision: conversions to CSR and BSR with each
// operation, copies, export of the caller's own arrays, the sum and the products (spmm, spmmd,
// syrk, syrkd) against zgemm_; ordering, changing a value and optimize with hints.
#include "sparse_support.h"

namespace {

// BSR block size used throughout. Every matrix built in a BSR format here has dimensions divisible
// by 2.
constexpr int kBlock = 2;
// Kept as ints for the range loops, and cast at each call.
const int kOperations[] = {SPARSE_OPERATION_NON_TRANSPOSE, SPARSE_OPERATION_TRANSPOSE,
                           SPARSE_OPERATION_CONJUGATE_TRANSPOSE};
const matrix_descr kGeneral = descr(SPARSE_MATRIX_TYPE_GENERAL);

template <typename T>
class Matrices : public ::testing::Test {};
// Each typed test runs once for every type in Precisions.
TYPED_TEST_SUITE(Matrices, Precisions);

// Owns a result handle.
struct Result {
    // Null unless a call filled it in. The destructor skips a null handle.
    sparse_matrix_t h = nullptr;
    ~Result() {
        if (h) zrv_sparse_destroy(h);
    }
};

TYPED_TEST(Matrices, ConversionsCopiesAndExport) {
    using T = TypeParam;
    // Complex precisions get complex test data, so conjugation is actually tested.
    const bool complex = Real<T>::complex;
    const Dense a = random_matrix(8, 6, 0.3, complex, 51);
    // Covers every format value from CSR through BSR_COL, each with index base 0 and 1.
    for (int format = CSR; format <= BSR_COL; ++format)
        for (int base = 0; base <= 1; ++base) {
            Sparse<T> s(a, format, base, kBlock);
            ASSERT_EQ(s.status, SPARSE_STATUS_SUCCESS);
            for (int op : kOperations) {
                // want is op(A) as a dense matrix: 8 x 6 for the non-transpose, 6 x 8 otherwise.
                const Dense want = view(a, kGeneral, op);
                Result csr, bsr;
                // The conversion applies op, so the result should equal want.
                ASSERT_EQ(zrv_sparse_convert_csr(s.h, sparse_operation_t(op), &csr.h), SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(dense_of<T>(csr.h), want), tolerance<T>()) << format_name(format) << " op " << op;
                for (int layout : {SPARSE_LAYOUT_ROW_MAJOR, SPARSE_LAYOUT_COLUMN_MAJOR}) {
                    Result b;
                    // 8 x 6 and 6 x 8 both split into 2 x 2 blocks.
                    ASSERT_EQ(zrv_sparse_convert_bsr(s.h, 2, sparse_layout_t(layout), sparse_operation_t(op), &b.h),
                              SPARSE_STATUS_SUCCESS);
                    EXPECT_LT(difference(dense_of<T>(b.h), want), tolerance<T>()) << "to BSR, layout " << layout;
                    // Operations on the converted handle see the same matrix.
                    const std::vector<Z> x = random_vector(want.n, complex, 52);
                    std::vector<T> xs = cast<T>(x), y(static_cast<size_t>(want.m));
                    ASSERT_EQ(Api<T>::mv(SPARSE_OPERATION_NON_TRANSPOSE, from_z<T>(1), b.h, kGeneral, xs.data(),
                                         from_z<T>(0), y.data()),
                              SPARSE_STATUS_SUCCESS);
                    EXPECT_LT(difference(y, gemm(want, column(x)).a), tolerance<T>());
                }
            }
            // A copy owns its arrays: the original's may change afterwards.
            Result copy, back;
            ASSERT_EQ(zrv_sparse_copy(s.h, kGeneral, &copy.h), SPARSE_STATUS_SUCCESS);
            // Overwrites the arrays that s.h reads in place. Only the copy is still expected to
            // equal a.
            std::fill(s.values.begin(), s.values.end(), from_z<T>(9));
            ASSERT_EQ(zrv_sparse_convert_csr(copy.h, SPARSE_OPERATION_NON_TRANSPOSE, &back.h), SPARSE_STATUS_SUCCESS);
            EXPECT_LT(difference(dense_of<T>(back.h), a), tolerance<T>()) << "copy of " << format_name(format);
        }
    // Export of a created CSR handle gives back the caller's own arrays.
    Sparse<T> s(a, CSR, 1);
    int base = -1, m = 0, n = 0, *starts = nullptr, *ends = nullptr, *indices = nullptr;
    T *values = nullptr;
    ASSERT_EQ(Api<T>::export_csr(s.h, &base, &m, &n, &starts, &ends, &indices, &values), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(base, 1);
    EXPECT_EQ(m, 8);
    EXPECT_EQ(n, 6);
    // Pointer equality shows that export returns the caller's arrays, not copies.
    EXPECT_EQ(starts, s.starts.data());
    EXPECT_EQ(ends, s.ends.data());
    EXPECT_EQ(indices, s.indices.data());
    EXPECT_EQ(values, s.values.data());
}

TYPED_TEST(Matrices, SumAndProducts) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    // a and b are 6 x 8, c is 8 x 4, and ct is 6 x 4, matching op(A) when it is 8 x 6.
    const Dense a = random_matrix(6, 8, 0.35, complex, 61), b = random_matrix(6, 8, 0.35, complex, 62),
                c = random_matrix(8, 4, 0.35, complex, 63), ct = random_matrix(6, 4, 0.35, complex, 64);
    // For complex types, alpha and beta have imaginary parts, so missing conjugations change the
    // result.
    const Z alpha = complex ? Z(-1, 2) : Z(-2), beta = complex ? Z(0.5, -1) : Z(0.5);
    for (int format : {CSR, COO, BSR_ROW}) {
        // The operands use different index bases, so mixed bases meet in one call.
        Sparse<T> sa(a, format, 0, kBlock), sb(b, format, 1, kBlock), sc(c, format, 1, kBlock), sct(ct, CSR, 0);
        Sparse<T> sat(view(a, kGeneral, SPARSE_OPERATION_TRANSPOSE), format, 0, kBlock);  // 8 x 6: added to op(A^T)
        for (int op : kOperations) {
            // add: C = alpha op(X) + B, with X = A or its transpose so that op(X) is 6 x 8.
            const bool flip = op != SPARSE_OPERATION_NON_TRANSPOSE;
            // For the transpose, op(A^T) = A. For the conjugate transpose, it is conj(A). Either
            // way it is 6 x 8, like b.
            const Dense opx = view(flip ? view(a, kGeneral, SPARSE_OPERATION_TRANSPOSE) : a, kGeneral, op);
            Result sum;
            ASSERT_EQ(Api<T>::add(op, flip ? sat.h : sa.h, from_z<T>(alpha), sb.h, &sum.h), SPARSE_STATUS_SUCCESS);
            Dense want = b;
            // Elementwise B + alpha·op(X). Both dense matrices have the same shape and storage.
            for (size_t i = 0; i < want.a.size(); ++i) want.a[i] += alpha * opx.a[i];
            EXPECT_LT(difference(dense_of<T>(sum.h), want), tolerance<T>()) << format_name(format) << " add op " << op;
            // spmm and spmmd: op(A) times C (8 x 4) or CT (6 x 4).
            const Dense opa = view(a, kGeneral, op), product = gemm(opa, flip ? ct : c);
            Result p;
            ASSERT_EQ(zrv_sparse_spmm(sparse_operation_t(op), sa.h, flip ? sct.h : sc.h, &p.h), SPARSE_STATUS_SUCCESS);
            EXPECT_LT(difference(dense_of<T>(p.h), product), tolerance<T>()) << "spmm op " << op;
            for (int layout : {SPARSE_LAYOUT_ROW_MAJOR, SPARSE_LAYOUT_COLUMN_MAJOR}) {
                const bool rows = layout == SPARSE_LAYOUT_ROW_MAJOR;
                // The leading dimension is one more than the minimum, so the padding must be
                // skipped: 5 for row major, opa.m + 1 for column major.
                const int ld = (rows ? 4 : opa.m) + 1;
                std::vector<T> dense(size_t(ld) * (rows ? opa.m : 4), from_z<T>(5));
                ASSERT_EQ(Api<T>::spmmd(op, sa.h, flip ? sct.h : sc.h, layout, dense.data(), ld),
                          SPARSE_STATUS_SUCCESS);
                Dense got(opa.m, 4);
                for (int i = 0; i < opa.m; ++i)
                    for (int j = 0; j < 4; ++j) got(i, j) = to_z(dense[rows ? i * ld + j : j * ld + i]);
                EXPECT_LT(difference(got, product), tolerance<T>()) << "spmmd layout " << layout << " op " << op;
            }
            // syrk and syrkd: A A^H (N), A^T A (T, real only), A^H A (C); upper triangle only.
            if (complex && op == SPARSE_OPERATION_TRANSPOSE) {
                Result r;
                EXPECT_EQ(zrv_sparse_syrk(sparse_operation_t(op), sa.h, &r.h), SPARSE_STATUS_NOT_SUPPORTED);
                continue;
            }
            // Non-transpose gives the 6 x 6 A A^H. The other operations give the 8 x 8 A^H A,
            // which for real data equals A^T A.
            const Dense full =
                op == SPARSE_OPERATION_NON_TRANSPOSE ? gemm(a, conj_transpose(a)) : gemm(conj_transpose(a), a);
            Dense upper = full;
            // syrk returns only the upper triangle, so the reference zeroes everything below the
            // diagonal.
            for (int i = 0; i < full.m; ++i)
                for (int j = 0; j < i; ++j) upper(i, j) = 0;
            Result r;
            ASSERT_EQ(zrv_sparse_syrk(sparse_operation_t(op), sa.h, &r.h), SPARSE_STATUS_SUCCESS);
            EXPECT_LT(difference(dense_of<T>(r.h), upper), tolerance<T>()) << "syrk op " << op;
            const Dense c0 = random_matrix(full.m, full.m, 1, complex, 65);
            for (int layout : {SPARSE_LAYOUT_ROW_MAJOR, SPARSE_LAYOUT_COLUMN_MAJOR}) {
                const bool rows = layout == SPARSE_LAYOUT_ROW_MAJOR;
                // No padding here: the leading dimension equals full.m.
                std::vector<T> dense(size_t(full.m) * full.m);
                for (int i = 0; i < full.m; ++i)
                    for (int j = 0; j < full.m; ++j)
                        dense[rows ? i * full.m + j : j * full.m + i] = from_z<T>(c0(i, j));
                ASSERT_EQ(Api<T>::syrkd(op, sa.h, from_z<T>(alpha), from_z<T>(beta), dense.data(), layout, full.m),
                          SPARSE_STATUS_SUCCESS);
                Dense got(full.m, full.m), want2 = c0;  // below the diagonal: unchanged
                for (int i = 0; i < full.m; ++i)
                    for (int j = 0; j < full.m; ++j) {
                        got(i, j) = to_z(dense[rows ? i * full.m + j : j * full.m + i]);
                        // Only i <= j becomes alpha·full + beta·c0. The strict lower part must
                        // stay c0.
                        if (i <= j) want2(i, j) = alpha * full(i, j) + beta * c0(i, j);
                    }
                EXPECT_LT(difference(got, want2), tolerance<T>()) << "syrkd layout " << layout << " op " << op;
            }
        }
    }
}

TYPED_TEST(Matrices, OrderSetValueAndOptimizeWithHints) {
    using T = TypeParam;
    const bool complex = Real<T>::complex;
    Dense a = random_matrix(6, 6, 0.4, complex, 71, true);
    // With 2 x 2 blocks, this zeroes block (2, 0) entirely. A BSR handle then stores no block
    // there, so every format has some position without an entry.
    for (int i = 4; i < 6; ++i)
        for (int j = 0; j < 2; ++j) a(i, j) = 0;  // a 2 x 2 block without entries
    for (int format = CSR; format <= BSR_COL; ++format) {
        Sparse<T> s(a, format, 1, kBlock);
        const matrix_descr lower = descr(SPARSE_MATRIX_TYPE_TRIANGULAR, SPARSE_FILL_MODE_LOWER);
        // Hints are given before optimize, which must accept them.
        ASSERT_EQ(zrv_sparse_set_mv_hint(s.h, SPARSE_OPERATION_TRANSPOSE, lower, 10), SPARSE_STATUS_SUCCESS);
        ASSERT_EQ(zrv_sparse_set_memory_hint(s.h, SPARSE_MEMORY_AGGRESSIVE), SPARSE_STATUS_SUCCESS);
        ASSERT_EQ(zrv_sparse_optimize(s.h), SPARSE_STATUS_SUCCESS);
        // order sorts the indices in place; the matrix stays the same.
        ASSERT_EQ(zrv_sparse_order(s.h), SPARSE_STATUS_SUCCESS);
        if (format == CSR || format == CSC) {
            // Indices are one-based, hence the -1. Each row (CSR) or column (CSC) slice must be
            // sorted after order.
            for (size_t l = 0; l < s.starts.size(); ++l)
                EXPECT_TRUE(std::is_sorted(s.indices.begin() + (s.starts[l] - 1), s.indices.begin() + (s.ends[l] - 1)));
        }
        if (format == COO) {
            // For COO, starts holds each entry's row index. Entries must be ordered by row, then
            // strictly by column.
            for (size_t k = 1; k < s.starts.size(); ++k)
                EXPECT_TRUE(s.starts[k - 1] < s.starts[k] ||
                            (s.starts[k - 1] == s.starts[k] && s.indices[k - 1] < s.indices[k]));
        }
        // set_value changes the caller's array and what optimize prepared; a missing entry is refused.
        const Z value = complex ? Z(3, -3) : Z(3);
        // One-based (2, 2) is zero-based (1, 1), which the reference matrix copies.
        ASSERT_EQ(Api<T>::set_value(s.h, 2, 2, from_z<T>(value)), SPARSE_STATUS_SUCCESS);  // one-based (1, 1)
        Dense changed = a;
        changed(1, 1) = value;
        // A position without an entry (BSR: in a block that is not stored).
        int missing_i = -1, missing_j = -1;
        // A non-block format acts as 1 x 1 blocks.
        const int bs = format >= BSR_ROW ? kBlock : 1;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                bool stored = false;
                for (int p = 0; p < bs; ++p)
                    for (int q = 0; q < bs; ++q) stored |= a(i / bs * bs + p, j / bs * bs + q) != Z(0);
                if (!stored) missing_i = i, missing_j = j;
            }
        ASSERT_GE(missing_i, 0);
        // The +1 converts to the handle's one-based indices.
        EXPECT_EQ(Api<T>::set_value(s.h, missing_i + 1, missing_j + 1, from_z<T>(1)), SPARSE_STATUS_INVALID_VALUE);
        for (int op : kOperations)
            for (const matrix_descr &d : {lower, kGeneral}) {
                // mv must see the new value through both descriptors and all three operations, so
                // set_value reached whatever optimize prepared.
                const Dense v = view(changed, d, op);
                const std::vector<Z> x = random_vector(6, complex, 72);
                std::vector<T> xs = cast<T>(x), y(static_cast<size_t>(6));
                ASSERT_EQ(Api<T>::mv(op, from_z<T>(1), s.h, d, xs.data(), from_z<T>(0), y.data()),
                          SPARSE_STATUS_SUCCESS);
                EXPECT_LT(difference(y, gemm(v, column(x)).a), tolerance<T>())
                    << format_name(format) << " op " << op << " type " << d.type;
            }
    }
}

}  // namespace
