// Bad input gets the published status and changes nothing: null handles and arrays, unknown
// enumerators, indices outside the matrix, sizes that do not match, a handle of another
// precision, singular solves; and empty matrices work.
#include "sparse_support.h"

namespace {

// Every call below that needs no special structure takes this general descriptor.
const matrix_descr kGeneral = descr(SPARSE_MATRIX_TYPE_GENERAL);
// Kept as an int, so each call casts it back with sparse_operation_t(kN).
const int kN = SPARSE_OPERATION_NON_TRANSPOSE;

// A 3 x 3 double matrix in zero-based CSR: [[2, 1, 0], [0, 0, 3], [4, 0, 5]] (no (1, 1) entry).
struct Small {
    // Passed as starts and starts + 1, so row l covers cols[starts[l]] up to, but not including,
    // cols[starts[l + 1]]. For example, row 1 covers [2, 3) and holds only column 2, with value 3.
    int starts[4] = {0, 2, 3, 5};
    int cols[5] = {0, 1, 2, 0, 2};
    double values[5] = {2, 1, 3, 4, 5};
    // Stays null until the constructor creates the handle. The handle reads starts, cols and
    // values in place, so a test can corrupt or repair the matrix by editing these members.
    sparse_matrix_t h = nullptr;
    Small() {
        // An EXPECT rather than an ASSERT, so a failed creation is reported and construction still
        // finishes. The destructor then receives whatever h holds.
        EXPECT_EQ(zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, starts, starts + 1, cols, values), 0);
    }
    ~Small() { zrv_sparse_destroy(h); }
};

TEST(Errors, CreationRefusesBadArraysAndLeavesTheHandle) {
    int starts[4] = {0, 2, 3, 5}, cols[5] = {0, 1, 2, 0, 2}, rows[5] = {0, 0, 1, 2, 2};
    double values[5] = {1, 2, 3, 4, 5};
    // h starts as a non-null dummy value, not nullptr. A failing creation that wrote any handle,
    // even nullptr, would then show in the final check.
    sparse_matrix_t sentinel = reinterpret_cast<sparse_matrix_t>(0x1234), h = sentinel;
    struct Case {
        const char *what;
        int expected;
        int status;
    };
    // bad_cols[2] is 3, which equals the column count. In reversed, row 1 starts at 2 and ends at
    // 1. one_based_zero[2] is 0, below base one.
    int bad_cols[5] = {0, 1, 3, 0, 2}, reversed[4] = {0, 2, 1, 5}, one_based_zero[5] = {1, 2, 0, 1, 3};
    // One-based row bounds given as separate start and end arrays: rows [1, 3), [3, 4) and [4, 6).
    int ends_one[3] = {3, 4, 6}, starts_one[3] = {1, 3, 4};
    // One block row of 2 x 2 blocks over 2 block columns, so block column 2 lies outside.
    int bsr_cols[2] = {0, 2}, bsr_starts[2] = {0, 2};
    // Every creation runs while the array is initialised, in order, before any status is checked.
    // All of them share h, so the sentinel check below covers them all. The COO case declares 2
    // rows, so the row index 2 in rows falls outside.
    const Case cases[] = {
        {"index base 2", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_csr(&h, sparse_index_base_t(2), 3, 3, starts, starts + 1, cols, values)},
        {"negative rows", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, -1, 3, starts, starts + 1, cols, values)},
        {"column index = cols", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, starts, starts + 1, bad_cols, values)},
        {"row ends before it starts", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, reversed, reversed + 1, cols, values)},
        {"index 0 with one-based indexing", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ONE, 3, 3, starts_one, ends_one, one_based_zero, values)},
        {"null column indices", SPARSE_STATUS_NOT_INITIALIZED,
         zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, starts, starts + 1, nullptr, values)},
        {"null values", SPARSE_STATUS_NOT_INITIALIZED,
         zrv_sparse_d_create_csc(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, starts, starts + 1, cols, nullptr)},
        {"COO row index outside", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_coo(&h, SPARSE_INDEX_BASE_ZERO, 2, 3, 5, rows, cols, values)},
        {"COO negative count", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_coo(&h, SPARSE_INDEX_BASE_ZERO, 3, 3, -1, rows, cols, values)},
        {"BSR block column outside", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_bsr(&h, SPARSE_INDEX_BASE_ZERO, SPARSE_LAYOUT_ROW_MAJOR, 1, 2, 2, bsr_starts,
                                 bsr_starts + 1, bsr_cols, values)},
        {"BSR block size 0", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_bsr(&h, SPARSE_INDEX_BASE_ZERO, SPARSE_LAYOUT_ROW_MAJOR, 1, 2, 0, bsr_starts,
                                 bsr_starts + 1, bsr_cols, values)},
        {"BSR layout 100", SPARSE_STATUS_INVALID_VALUE,
         zrv_sparse_d_create_bsr(&h, SPARSE_INDEX_BASE_ZERO, sparse_layout_t(100), 1, 2, 2, bsr_starts, bsr_starts + 1,
                                 bsr_cols, values)},
        {"null handle address", SPARSE_STATUS_NOT_INITIALIZED,
         zrv_sparse_d_create_csr(nullptr, SPARSE_INDEX_BASE_ZERO, 3, 3, starts, starts + 1, cols, values)},
    };
    for (const Case &c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    // Not one of the failed creations wrote to the handle.
    EXPECT_EQ(h, sentinel);
}

TEST(Errors, OperationsRefuseBadArgumentsAndWriteNothing) {
    Small a;
    // The 7s mark outputs that no call has touched.
    double x[3] = {1, 2, 3}, y[3] = {7, 7, 7}, dot = 7;
    auto unchanged = [&] { return y[0] == 7 && y[1] == 7 && y[2] == 7; };
    const matrix_descr lower = descr(SPARSE_MATRIX_TYPE_TRIANGULAR);
    // Unknown enumerators and descriptors that do not fit the handle.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(13), 1, a.h, kGeneral, x, 0, y), SPARSE_STATUS_INVALID_VALUE);
    // 27 is not a known matrix type.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, descr(27), x, 0, y), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, descr(SPARSE_MATRIX_TYPE_GENERAL, 43), x, 0, y),
              SPARSE_STATUS_INVALID_VALUE);
    // The same type and mode with 51 in the last place succeeds further down, so only the last
    // field is refused here.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, descr(SPARSE_MATRIX_TYPE_TRIANGULAR, 40, 52), x, 0, y),
              SPARSE_STATUS_INVALID_VALUE);
    // A symmetric type with a full fill mode does not fit together.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h,
                              descr(SPARSE_MATRIX_TYPE_SYMMETRIC, SPARSE_FILL_MODE_FULL), x, 0, y),
              SPARSE_STATUS_INVALID_VALUE);
    // The type is known but not implemented, which gives NOT_SUPPORTED rather than INVALID_VALUE.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, descr(SPARSE_MATRIX_TYPE_BLOCK_DIAGONAL), x, 0, y),
              SPARSE_STATUS_NOT_SUPPORTED);
    // Null handle, null vectors, a handle of another precision.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, nullptr, kGeneral, x, 0, y), SPARSE_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, kGeneral, nullptr, 0, y), SPARSE_STATUS_NOT_INITIALIZED);
    float xf[3] = {1, 2, 3}, yf[3] = {7, 7, 7};
    // The handle holds double values, so the single-precision entry refuses it and leaves yf
    // alone.
    EXPECT_EQ(zrv_sparse_s_mv(sparse_operation_t(kN), 1, a.h, kGeneral, xf, 0, yf), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(yf[0], 7);
    // Dense operands whose leading dimension is too small.
    EXPECT_EQ(zrv_sparse_d_mm(sparse_operation_t(kN), 1, a.h, kGeneral, SPARSE_LAYOUT_COLUMN_MAJOR, x, 1, 2, 0, y, 3),
              SPARSE_STATUS_INVALID_VALUE);
    // 103 is not a known layout.
    EXPECT_EQ(zrv_sparse_d_mm(sparse_operation_t(kN), 1, a.h, kGeneral, sparse_layout_t(103), x, 1, 3, 0, y, 3),
              SPARSE_STATUS_INVALID_VALUE);
    // The dot product has no place to go.
    EXPECT_EQ(zrv_sparse_d_dotmv(sparse_operation_t(kN), 1, a.h, kGeneral, x, 0, y, nullptr),
              SPARSE_STATUS_NOT_INITIALIZED);
    // Solves: a general type is not triangular; a missing diagonal entry (1, 1) is singular.
    EXPECT_EQ(zrv_sparse_d_trsv(sparse_operation_t(kN), 1, a.h, kGeneral, x, y), SPARSE_STATUS_NOT_SUPPORTED);
    // Row 1 of the lower triangle stores no (1, 1) entry, so the solve meets a zero pivot.
    EXPECT_EQ(zrv_sparse_d_trsv(sparse_operation_t(kN), 1, a.h, lower, x, y), SPARSE_STATUS_EXECUTION_FAILED);
    EXPECT_EQ(zrv_sparse_d_trsm(sparse_operation_t(kN), 1, a.h, lower, SPARSE_LAYOUT_ROW_MAJOR, x, 1, 1, y, 1),
              SPARSE_STATUS_EXECUTION_FAILED);
    // symgs needs the same diagonal and fails the same way.
    EXPECT_EQ(zrv_sparse_d_symgs(sparse_operation_t(kN), a.h, kGeneral, 1, x, y), SPARSE_STATUS_EXECUTION_FAILED);
    // None of the failed calls wrote y.
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(dot, 7);
    // The unit diagonal replaces the missing entry: then the solve works.
    EXPECT_EQ(zrv_sparse_d_trsv(sparse_operation_t(kN), 1, a.h, descr(SPARSE_MATRIX_TYPE_TRIANGULAR, 40, 51), x, y),
              SPARSE_STATUS_SUCCESS);
    // With a unit diagonal the lower triangle reads [[1,0,0],[0,1,0],[4,0,1]]. So y0 = 1, y1 = 2,
    // and y2 = 3 - 4·1 = -1. The stored 2 and 5 are ignored.
    EXPECT_EQ(y[0], 1);
    EXPECT_EQ(y[2], 3 - 4 * 1);
}

TEST(Errors, ArraysChangedAfterCreationAreCheckedAtEveryUse) {
    // The handle reads the caller's arrays in place: an index made bad afterwards is refused.
    Small a;
    // cols[2] is row 1's only entry. Setting it to 3 puts it outside the three columns, after
    // creation has already checked it.
    a.cols[2] = 3;
    double x[3] = {1, 2, 3}, y[3] = {7, 7, 7};
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, kGeneral, x, 0, y), SPARSE_STATUS_INVALID_VALUE);
    // The transposed path checks the indices too.
    EXPECT_EQ(zrv_sparse_d_mv(SPARSE_OPERATION_TRANSPOSE, 1, a.h, kGeneral, x, 0, y), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_d_trsv(sparse_operation_t(kN), 1, a.h, descr(SPARSE_MATRIX_TYPE_TRIANGULAR, 40, 51), x, y),
              SPARSE_STATUS_INVALID_VALUE);
    a.cols[2] = 2;
    // starts[2] is both the end of the second row and the start of the third. Setting it to 1
    // gives the second row the range [2, 1).
    a.starts[2] = 1;  // row 2 would end before it starts
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, kGeneral, x, 0, y), SPARSE_STATUS_INVALID_VALUE);
    // Row 0 was still valid, yet y[0] keeps 7. The arrays are checked before any output is
    // written.
    EXPECT_EQ(y[0], 7);
    EXPECT_EQ(y[2], 7);
    a.starts[2] = 3;
    // With the arrays restored and beta 0, y = A x. Row 0: 2·1 + 1·2 = 4. Row 1: 3·3 = 9. Row 2:
    // 4·1 + 5·3 = 19.
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, a.h, kGeneral, x, 0, y), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(y[0], 4);
    EXPECT_EQ(y[1], 9);
    EXPECT_EQ(y[2], 19);
}

TEST(Errors, HandleOperationsRefuseMismatchesAndLeaveOutputs) {
    Small a;
    // b is the 2 x 2 identity, so its sizes mismatch a's 3 x 3.
    int starts[3] = {0, 1, 2}, cols[2] = {0, 1};
    double values[2] = {1, 1};
    sparse_matrix_t b = nullptr;  // 2 x 2
    ASSERT_EQ(zrv_sparse_d_create_csr(&b, SPARSE_INDEX_BASE_ZERO, 2, 2, starts, starts + 1, cols, values), 0);
    sparse_matrix_t sentinel = reinterpret_cast<sparse_matrix_t>(0x1234), c = sentinel;
    EXPECT_EQ(zrv_sparse_d_add(sparse_operation_t(kN), a.h, 1, b, &c), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_spmm(sparse_operation_t(kN), a.h, b, &c), SPARSE_STATUS_INVALID_VALUE);
    // 14 is not a known operation.
    EXPECT_EQ(zrv_sparse_spmm(sparse_operation_t(14), a.h, a.h, &c), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_convert_bsr(a.h, 2, SPARSE_LAYOUT_ROW_MAJOR, sparse_operation_t(kN), &c),
              SPARSE_STATUS_INVALID_VALUE);  // 3 is no multiple of 2
    // A block size of 0 is refused.
    EXPECT_EQ(zrv_sparse_convert_bsr(a.h, 0, SPARSE_LAYOUT_ROW_MAJOR, sparse_operation_t(kN), &c),
              SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_convert_csr(nullptr, sparse_operation_t(kN), &c), SPARSE_STATUS_NOT_INITIALIZED);
    // 30 is not a known matrix type.
    EXPECT_EQ(zrv_sparse_copy(a.h, descr(30), &c), SPARSE_STATUS_INVALID_VALUE);
    // None of the failed calls above wrote c.
    EXPECT_EQ(c, sentinel);
    double dense[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(zrv_sparse_d_spmmd(sparse_operation_t(kN), a.h, b, SPARSE_LAYOUT_ROW_MAJOR, dense, 3),
              SPARSE_STATUS_INVALID_VALUE);
    // The 3 x 3 result of A A^H does not fit a leading dimension of 2.
    EXPECT_EQ(zrv_sparse_d_syrkd(sparse_operation_t(kN), a.h, 1, 0, dense, SPARSE_LAYOUT_ROW_MAJOR, 2),
              SPARSE_STATUS_INVALID_VALUE);
    for (double v : dense) EXPECT_EQ(v, 7);
    // Export needs the handle's own format; set_value needs an existing entry.
    int base = 9, rows = 9, ncols = 9, block = 9, layout = 9, *s = nullptr, *e = nullptr, *ci = nullptr;
    double *v = nullptr;
    sparse_index_base_t eb;
    sparse_layout_t el;
    // The handle was created as CSR, so BSR export is refused.
    EXPECT_EQ(zrv_sparse_d_export_bsr(a.h, &eb, &el, &rows, &ncols, &block, &s, &e, &ci, &v),
              SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_d_export_csr(nullptr, &eb, &rows, &ncols, &s, &e, &ci, &v), SPARSE_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(s, nullptr);
    (void)base, (void)layout;
    // Position (1, 1) has no stored entry in a, so it cannot be set.
    EXPECT_EQ(zrv_sparse_d_set_value(a.h, 1, 1, 9), SPARSE_STATUS_INVALID_VALUE);
    // Row 3 is outside the 3 x 3 matrix.
    EXPECT_EQ(zrv_sparse_d_set_value(a.h, 3, 0, 9), SPARSE_STATUS_INVALID_VALUE);
    // The refused calls left the caller's values array as it was.
    EXPECT_EQ(a.values[0], 2);
    // Hints and modes with unknown values.
    EXPECT_EQ(zrv_sparse_set_mv_hint(a.h, sparse_operation_t(9), kGeneral, 1), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_set_sv_hint(nullptr, sparse_operation_t(kN), kGeneral, 1), SPARSE_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(zrv_sparse_set_mm_hint(a.h, sparse_operation_t(kN), kGeneral, sparse_layout_t(7), 1, 1),
              SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_set_memory_hint(a.h, sparse_memory_usage_t(82)), SPARSE_STATUS_INVALID_VALUE);
    // 73 is not a known verbose mode. The call below sets the mode back to off.
    EXPECT_EQ(zrv_sparse_set_verbose_mode(verbose_mode_t(73)), SPARSE_STATUS_INVALID_VALUE);
    EXPECT_EQ(zrv_sparse_set_verbose_mode(SPARSE_VERBOSE_OFF), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(zrv_sparse_optimize(nullptr), SPARSE_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(zrv_sparse_order(nullptr), SPARSE_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(zrv_sparse_destroy(nullptr), SPARSE_STATUS_NOT_INITIALIZED);
    // b is not owned by a Small, so it is destroyed by hand.
    zrv_sparse_destroy(b);
}

TEST(Errors, EmptyMatricesWork) {
    int starts[1] = {0};
    sparse_matrix_t h = nullptr;
    // A 0 x 0 matrix has no entries, so the same one-element array serves as both starts and ends,
    // and null indices and values are accepted.
    ASSERT_EQ(zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ZERO, 0, 0, starts, starts, nullptr, nullptr), 0);
    double x[1] = {1}, y[1] = {7};
    EXPECT_EQ(zrv_sparse_d_mv(sparse_operation_t(kN), 1, h, kGeneral, x, 0, y), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(zrv_sparse_optimize(h), SPARSE_STATUS_SUCCESS);
    sparse_matrix_t t = nullptr;
    // Even an empty result is a real handle and has to be destroyed.
    EXPECT_EQ(zrv_sparse_convert_csr(h, SPARSE_OPERATION_TRANSPOSE, &t), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(zrv_sparse_destroy(t), SPARSE_STATUS_SUCCESS);
    // With zero rows, mv writes nothing to y.
    EXPECT_EQ(y[0], 7);
    EXPECT_EQ(zrv_sparse_destroy(h), SPARSE_STATUS_SUCCESS);
}

}  // namespace
