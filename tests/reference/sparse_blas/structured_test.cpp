// Structured problems against the library's real and complex BLAS: the 2-D Laplacian (mv with and
// without optimize against dgemv_, its lower triangle solved against dtrsv_), a complex Hermitian
// matrix stored by one triangle against zhemv_; and calls through the upper-case adapters.
#include "sparse_support.h"

extern "C" {
int ZRV_SPARSE_D_MV(const int *, const double *, const sparse_matrix_t *, const matrix_descr *, const double *,
                    const double *, double *);
int ZRV_SPARSE_Z_MV(const int *, const Z *, const sparse_matrix_t *, const matrix_descr *, const Z *, const Z *, Z *);
int ZRV_SPARSE_D_TRSV(const int *, const double *, const sparse_matrix_t *, const matrix_descr *, const double *,
                      double *);
}

namespace {

// The 5-point Laplacian on a G x G grid: CSR arrays in BASE and the dense matrix, column-major.
struct Laplacian {
    // One unknown per grid point, so a G x G grid gives n = G * G; the CSR arrays and the n x n
    // dense copy both describe the same matrix.
    int n;
    std::vector<int> starts, cols;
    std::vector<double> values, dense;
    // The dense matrix starts as n * n zeros, and put fills only the stencil entries.
    Laplacian(int g, int base) : n(g * g), dense(size_t(n) * n) {
        for (int i = 0; i < g; ++i)
            for (int j = 0; j < g; ++j) {
                // Grid point (i, j) becomes row i * g + j. Neighbours are added in ascending
                // column order (row - g, row - 1, row, row + 1, row + g), so each CSR row is
                // sorted; for g = 6, point (1, 1) is row 7 with columns 1, 6, 7, 8, 13.
                const int row = i * g + j;
                // The offset is pushed before the row's entries, so starts[r] is where row r
                // begins. The push after the loops closes the last row, which lets starts and
                // starts + 1 serve as the row-start and row-end arrays.
                starts.push_back(int(cols.size()) + base);
                auto put = [&](int c, double v) {
                    cols.push_back(c + base), values.push_back(v);
                    // Column-major layout puts element (row, c) at c * n + row.
                    dense[size_t(c) * n + row] = v;
                };
                // Boundary tests drop neighbours outside the grid: a corner row has 3 entries, an
                // edge row 4 and an interior row 5.
                if (i > 0) put(row - g, -1);
                if (j > 0) put(row - 1, -1);
                put(row, 4);
                if (j + 1 < g) put(row + 1, -1);
                if (i + 1 < g) put(row + g, -1);
            }
        starts.push_back(int(cols.size()) + base);
    }
};

TEST(Structured, LaplacianMvAndTriangularSolve) {
    for (int base = 0; base <= 1; ++base)
        for (bool optimized : {false, true}) {
            // A 6 x 6 grid, n = 36, is rebuilt for every base and optimize combination; the handle
            // is destroyed at the end of each pass.
            Laplacian l(6, base);
            sparse_matrix_t h = nullptr;
            ASSERT_EQ(zrv_sparse_d_create_csr(&h, sparse_index_base_t(base), l.n, l.n, l.starts.data(),
                                              l.starts.data() + 1, l.cols.data(), l.values.data()),
                      SPARSE_STATUS_SUCCESS);
            const matrix_descr general = descr(SPARSE_MATRIX_TYPE_GENERAL),
                               lower = descr(SPARSE_MATRIX_TYPE_TRIANGULAR);
            // Both the plain and the hinted-and-optimized paths must reach the same dense results
            // within 1e-12.
            if (optimized) {
                ASSERT_EQ(zrv_sparse_set_mv_hint(h, SPARSE_OPERATION_NON_TRANSPOSE, general, 100),
                          SPARSE_STATUS_SUCCESS);
                ASSERT_EQ(zrv_sparse_set_sv_hint(h, SPARSE_OPERATION_NON_TRANSPOSE, lower, 100), SPARSE_STATUS_SUCCESS);
                ASSERT_EQ(zrv_sparse_optimize(h), SPARSE_STATUS_SUCCESS);
            }
            // y and want both start at 1, so the beta term is exercised: each result is 2 * A * x
            // - 3.
            std::vector<double> x(size_t(l.n)), y(size_t(l.n), 1), want(size_t(l.n), 1);
            for (int i = 0; i < l.n; ++i) x[size_t(i)] = std::sin(i + 1.0);
            const double alpha = 2, beta = -3;
            const int one = 1;
            const char n = 'N', lo = 'L';
            // The trailing 1 is the hidden Fortran length of the CHARACTER argument.
            dgemv_(&n, &l.n, &l.n, &alpha, l.dense.data(), &l.n, x.data(), &one, &beta, want.data(), &one, 1);
            ASSERT_EQ(zrv_sparse_d_mv(SPARSE_OPERATION_NON_TRANSPOSE, alpha, h, general, x.data(), beta, y.data()),
                      SPARSE_STATUS_SUCCESS);
            for (int i = 0; i < l.n; ++i) EXPECT_NEAR(y[size_t(i)], want[size_t(i)], 1e-12) << "base " << base;
            // The lower triangle, solved by dtrsv_ on the dense matrix.
            want = x;
            dtrsv_(&lo, &n, &n, &l.n, l.dense.data(), &l.n, want.data(), &one, 1, 1, 1);
            // y still holds the mv result here; trsv must overwrite it rather than accumulate into
            // it.
            ASSERT_EQ(zrv_sparse_d_trsv(SPARSE_OPERATION_NON_TRANSPOSE, 1, h, lower, x.data(), y.data()),
                      SPARSE_STATUS_SUCCESS);
            for (int i = 0; i < l.n; ++i) EXPECT_NEAR(y[size_t(i)], want[size_t(i)], 1e-12);
            zrv_sparse_destroy(h);
        }
}

TEST(Structured, ComplexHermitianByOneTriangle) {
    const int n = 20;
    const Dense a = random_matrix(n, n, 0.3, true, 81);
    Dense herm(n, n), upper(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            // A Hermitian diagonal must be real: its imaginary part is dropped and 4 is added to
            // the real part.
            const Z v = i == j ? Z(a(i, j).real() + 4, 0) : a(i, j);
            // herm holds both triangles for zhemv_, while upper holds only the upper triangle and
            // diagonal, and its lower part stays zero.
            herm(i, j) = v, herm(j, i) = std::conj(v), upper(i, j) = v;
        }
    for (int format : {CSR, CSC, COO}) {
        // CSC is built one-based and the other formats zero-based, so both index bases are
        // covered.
        Sparse<std::complex<double>> s(upper, format, format == CSC ? 1 : 0);
        ASSERT_EQ(s.status, SPARSE_STATUS_SUCCESS);
        const std::vector<Z> x = random_vector(n, true, 82);
        std::vector<Z> want(size_t(n), Z(1, 1)), y(size_t(n), Z(1, 1));
        const Z alpha(1, -2), beta(0.5, 0.5);
        const int one = 1;
        const char u = 'U';
        zhemv_(&u, &n, &alpha, herm.a.data(), &n, x.data(), &one, &beta, want.data(), &one, 1);
        // For a Hermitian A, A^H = A, so both operations must match the single reference computed
        // by zhemv_.
        for (int op : {SPARSE_OPERATION_NON_TRANSPOSE, SPARSE_OPERATION_CONJUGATE_TRANSPOSE}) {
            // mv scales and adds beta * y, so y is reset to its starting value before each
            // operation.
            y.assign(size_t(n), Z(1, 1));
            ASSERT_EQ(Api<Z>::mv(op, alpha, s.h, descr(SPARSE_MATRIX_TYPE_HERMITIAN, SPARSE_FILL_MODE_UPPER), x.data(),
                                 beta, y.data()),
                      SPARSE_STATUS_SUCCESS);
            EXPECT_LT(difference(y, want), 1e-12) << format_name(format) << " op " << op;
        }
    }
}

TEST(Structured, UpperCaseAdaptersTakeEveryArgumentByReference) {
    // A 3 x 3 grid, n = 9, with one-based indices.
    Laplacian l(3, 1);
    sparse_matrix_t h = nullptr;
    ASSERT_EQ(zrv_sparse_d_create_csr(&h, SPARSE_INDEX_BASE_ONE, l.n, l.n, l.starts.data(), l.starts.data() + 1,
                                      l.cols.data(), l.values.data()),
              SPARSE_STATUS_SUCCESS);
    // The operation is held as an int so that its address can be passed to the adapter.
    const int op = SPARSE_OPERATION_TRANSPOSE;
    const matrix_descr lower = descr(SPARSE_MATRIX_TYPE_TRIANGULAR), general = descr(SPARSE_MATRIX_TYPE_GENERAL);
    std::vector<double> x(size_t(l.n)), y(size_t(l.n), 2), want(size_t(l.n), 2), z(size_t(l.n));
    // x runs from -4 to 4.
    for (int i = 0; i < l.n; ++i) x[size_t(i)] = i - 4;
    const double alpha = 0.5, beta = 2;
    // want starts at 2 like y, so both calls compute 0.5 * A^T * x + 2 * 2 and can be compared
    // exactly.
    ASSERT_EQ(zrv_sparse_d_mv(sparse_operation_t(op), alpha, h, general, x.data(), beta, want.data()), 0);
    ASSERT_EQ(ZRV_SPARSE_D_MV(&op, &alpha, &h, &general, x.data(), &beta, y.data()), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(y, want);
    // want is overwritten by the lower-case trsv result, and the adapter writes into the
    // zero-filled z.
    ASSERT_EQ(zrv_sparse_d_trsv(sparse_operation_t(op), alpha, h, lower, x.data(), want.data()), 0);
    ASSERT_EQ(ZRV_SPARSE_D_TRSV(&op, &alpha, &h, &lower, x.data(), z.data()), SPARSE_STATUS_SUCCESS);
    EXPECT_EQ(z, want);
    // 15 is not a valid operation value, and the adapter returns SPARSE_STATUS_INVALID_VALUE.
    const int bad = 15;
    EXPECT_EQ(ZRV_SPARSE_D_MV(&bad, &alpha, &h, &general, x.data(), &beta, y.data()), SPARSE_STATUS_INVALID_VALUE);
    zrv_sparse_destroy(h);
    // Complex scalars of 16 bytes copied whole.
    const Dense a = random_matrix(5, 4, 0.5, true, 91);
    Sparse<Z> s(a, CSR, 0);
    const std::vector<Z> xc = random_vector(4, true, 92);
    std::vector<Z> yc(5, Z(1, -1)), wc(5, Z(1, -1));
    const Z ac(0.5, 2), bc(-1, 0.25);
    const int n = SPARSE_OPERATION_NON_TRANSPOSE;
    ASSERT_EQ(ZRV_SPARSE_Z_MV(&n, &ac, &s.h, &general, xc.data(), &bc, yc.data()), SPARSE_STATUS_SUCCESS);
    // The reference starts from the same initial y as yc (Z(1, -1)), so gemm gives ac * a * xc +
    // bc * w.
    Dense w = column(wc);
    w = gemm(a, column(xc), ac, &w, bc);
    EXPECT_LT(difference(yc, w.a), 1e-13);
}

}  // namespace
