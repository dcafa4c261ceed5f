// Shared pieces of the handle-based sparse BLAS tests: the four precisions' C entries behind one
// typed interface, random and structured matrices, their arrays in every format, the descriptor's
// view of a dense matrix, and dense references through the library's own BLAS and LAPACK.
#pragma once

#include <gtest/gtest.h>
#include <zrv_sparse_blas.h>

#include <algorithm>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

using Z = std::complex<double>;

extern "C" {
// These are Fortran BLAS and LAPACK entries. Each trailing size_t carries the length of one
// character argument, so zgemm_ takes two and zgesv_, which has no character arguments, takes
// none.
void zgemm_(const char *, const char *, const int *, const int *, const int *, const Z *, const Z *, const int *,
            const Z *, const int *, const Z *, Z *, const int *, size_t, size_t);
void zgemv_(const char *, const int *, const int *, const Z *, const Z *, const int *, const Z *, const int *,
            const Z *, Z *, const int *, size_t);
void zgesv_(const int *, const int *, Z *, const int *, int *, Z *, const int *, int *);
void zhemv_(const char *, const int *, const Z *, const Z *, const int *, const Z *, const int *, const Z *, Z *,
            const int *, size_t);
void dgemv_(const char *, const int *, const int *, const double *, const double *, const int *, const double *,
            const int *, const double *, double *, const int *, size_t);
void dtrsv_(const char *, const char *, const char *, const int *, const double *, const int *, double *, const int *,
            size_t, size_t, size_t);
}

// The C entries of one precision with T-typed arguments (complex as std::complex).
template <typename T>
struct Api;
// For precision letter P, test type TT and library scalar ST, the macro writes the wrappers. s
// copies the bits of a TT into an ST, and p reinterprets pointers so arrays pass without copying;
// both require TT and ST to share size and layout. The int op, base and layout arguments are cast
// to the library enums.
#define SPARSE_TEST_API(P, TT, ST)                                                                                    \
    template <>                                                                                                       \
    struct Api<TT> {                                                                                                  \
        static ST s(TT v) {                                                                                           \
            ST r;                                                                                                     \
            std::memcpy(&r, &v, sizeof r);                                                                            \
            return r;                                                                                                 \
        }                                                                                                             \
        static ST *p(TT *v) { return reinterpret_cast<ST *>(v); }                                                     \
        static const ST *p(const TT *v) { return reinterpret_cast<const ST *>(v); }                                   \
        static int csr(sparse_matrix_t *a, int b, int m, int n, int *s_, int *e, int *c, TT *v) {                     \
            return zrv_sparse_##P##_create_csr(a, sparse_index_base_t(b), m, n, s_, e, c, p(v));                      \
        }                                                                                                             \
        static int csc(sparse_matrix_t *a, int b, int m, int n, int *s_, int *e, int *c, TT *v) {                     \
            return zrv_sparse_##P##_create_csc(a, sparse_index_base_t(b), m, n, s_, e, c, p(v));                      \
        }                                                                                                             \
        static int coo(sparse_matrix_t *a, int b, int m, int n, int nnz, int *r, int *c, TT *v) {                     \
            return zrv_sparse_##P##_create_coo(a, sparse_index_base_t(b), m, n, nnz, r, c, p(v));                     \
        }                                                                                                             \
        static int bsr(sparse_matrix_t *a, int b, int l, int m, int n, int bs, int *s_, int *e, int *c, TT *v) {      \
            return zrv_sparse_##P##_create_bsr(a, sparse_index_base_t(b), sparse_layout_t(l), m, n, bs, s_, e, c,     \
                                               p(v));                                                                 \
        }                                                                                                             \
        static int export_csr(sparse_matrix_t a, int *b, int *m, int *n, int **s_, int **e, int **c, TT **v) {        \
            /* the caller's int itself: a failed export must leave it as it was */                                    \
            const int r = zrv_sparse_##P##_export_csr(a, reinterpret_cast<sparse_index_base_t *>(b), m, n, s_, e, c,  \
                                                      reinterpret_cast<ST **>(v));                                    \
            return r;                                                                                                 \
        }                                                                                                             \
        static int export_bsr(sparse_matrix_t a, int *b, int *l, int *m, int *n, int *bs, int **s_, int **e, int **c, \
                              TT **v) {                                                                               \
            const int r = zrv_sparse_##P##_export_bsr(a, reinterpret_cast<sparse_index_base_t *>(b),                  \
                                                      reinterpret_cast<sparse_layout_t *>(l), m, n, bs, s_, e, c,     \
                                                      reinterpret_cast<ST **>(v));                                    \
            return r;                                                                                                 \
        }                                                                                                             \
        static int set_value(sparse_matrix_t a, int r, int c, TT v) {                                                 \
            return zrv_sparse_##P##_set_value(a, r, c, s(v));                                                         \
        }                                                                                                             \
        static int mv(int op, TT al, sparse_matrix_t a, matrix_descr d, const TT *x, TT be, TT *y) {                  \
            return zrv_sparse_##P##_mv(sparse_operation_t(op), s(al), a, d, p(x), s(be), p(y));                       \
        }                                                                                                             \
        static int trsv(int op, TT al, sparse_matrix_t a, matrix_descr d, const TT *x, TT *y) {                       \
            return zrv_sparse_##P##_trsv(sparse_operation_t(op), s(al), a, d, p(x), p(y));                            \
        }                                                                                                             \
        static int mm(int op, TT al, sparse_matrix_t a, matrix_descr d, int l, const TT *x, int k, int ldx, TT be,    \
                      TT *y, int ldy) {                                                                               \
            return zrv_sparse_##P##_mm(sparse_operation_t(op), s(al), a, d, sparse_layout_t(l), p(x), k, ldx, s(be),  \
                                       p(y), ldy);                                                                    \
        }                                                                                                             \
        static int trsm(int op, TT al, sparse_matrix_t a, matrix_descr d, int l, const TT *x, int k, int ldx, TT *y,  \
                        int ldy) {                                                                                    \
            return zrv_sparse_##P##_trsm(sparse_operation_t(op), s(al), a, d, sparse_layout_t(l), p(x), k, ldx, p(y), \
                                         ldy);                                                                        \
        }                                                                                                             \
        static int add(int op, sparse_matrix_t a, TT al, sparse_matrix_t b, sparse_matrix_t *c) {                     \
            return zrv_sparse_##P##_add(sparse_operation_t(op), a, s(al), b, c);                                      \
        }                                                                                                             \
        static int spmmd(int op, sparse_matrix_t a, sparse_matrix_t b, int l, TT *c, int ldc) {                       \
            return zrv_sparse_##P##_spmmd(sparse_operation_t(op), a, b, sparse_layout_t(l), p(c), ldc);               \
        }                                                                                                             \
        static int syrkd(int op, sparse_matrix_t a, TT al, TT be, TT *c, int l, int ldc) {                            \
            return zrv_sparse_##P##_syrkd(sparse_operation_t(op), a, s(al), s(be), p(c), sparse_layout_t(l), ldc);    \
        }                                                                                                             \
        static int dotmv(int op, TT al, sparse_matrix_t a, matrix_descr d, const TT *x, TT be, TT *y, TT *dot) {      \
            return zrv_sparse_##P##_dotmv(sparse_operation_t(op), s(al), a, d, p(x), s(be), p(y), p(dot));            \
        }                                                                                                             \
        static int symgs(int op, sparse_matrix_t a, matrix_descr d, TT al, const TT *b, TT *x) {                      \
            return zrv_sparse_##P##_symgs(sparse_operation_t(op), a, d, s(al), p(b), p(x));                           \
        }                                                                                                             \
        static int symgs_mv(int op, sparse_matrix_t a, matrix_descr d, TT al, const TT *b, TT *x, TT *y) {            \
            return zrv_sparse_##P##_symgs_mv(sparse_operation_t(op), a, d, s(al), p(b), p(x), p(y));                  \
        }                                                                                                             \
    };
// The specializations are s for float, d for double, c for std::complex<float> as ZRV_Complex8,
// and z for std::complex<double> as ZRV_Complex16.
SPARSE_TEST_API(s, float, float)
SPARSE_TEST_API(d, double, double)
SPARSE_TEST_API(c, std::complex<float>, ZRV_Complex8)
SPARSE_TEST_API(z, std::complex<double>, ZRV_Complex16)
#undef SPARSE_TEST_API

template <typename T>
struct Real {
    using type = T;
    // Real gives the component type and whether T is complex. tolerance and the conversions branch
    // on these.
    static constexpr bool complex = false;
};
template <typename R>
struct Real<std::complex<R>> {
    using type = R;
    static constexpr bool complex = true;
};
template <typename T>
double tolerance() {
    // The tolerance is chosen by component size: 4 bytes (float or complex<float>) gives 2e-4,
    // otherwise 1e-11.
    return sizeof(typename Real<T>::type) == 4 ? 2e-4 : 1e-11;
}

template <typename T>
T from_z(Z v) {
    // For a real T the imaginary part of v is dropped.
    if constexpr (Real<T>::complex)
        return T(typename Real<T>::type(v.real()), typename Real<T>::type(v.imag()));
    else
        return T(v.real());
}
template <typename T>
Z to_z(T v) {
    if constexpr (Real<T>::complex)
        return Z(v.real(), v.imag());
    else
        return Z(v, 0);
}

// A dense matrix, column-major (as the BLAS references take it).
struct Dense {
    int m = 0, n = 0;
    std::vector<Z> a;
    Dense(int rows = 0, int cols = 0) : m(rows), n(cols), a(size_t(rows) * cols) {}
    // Column-major storage puts element (i, j) at j*m + i; with m = 12, element (2, 1) sits at 14.
    Z &operator()(int i, int j) { return a[size_t(j) * m + i]; }
    Z operator()(int i, int j) const { return a[size_t(j) * m + i]; }
};

// Random sparse matrix (about FILL of the entries nonzero, values exact in single precision),
// complex only when COMPLEX; the diagonal made dominant when DOMINANT (solves stay well conditioned).
inline Dense random_matrix(int m, int n, double fill, bool complex, unsigned seed, bool dominant = false) {
    // A fixed seed makes each matrix the same on every run.
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(0, 1);
    std::uniform_int_distribution<int> v(-8, 8);
    Dense d(m, n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            if (u(g) < fill) d(i, j) = Z(v(g) / 4.0, complex ? v(g) / 4.0 : 0);
    if (dominant)
        for (int i = 0; i < std::min(m, n); ++i) d(i, i) = Z(6 + i % 3, complex ? 1 : 0);
    return d;
}

inline std::vector<Z> random_vector(int n, bool complex, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> v(-8, 8);
    std::vector<Z> x(static_cast<size_t>(n));
    // Entries are multiples of 1/8 in [-1, 1].
    for (Z &e : x) e = Z(v(g) / 8.0, complex ? v(g) / 8.0 : 0);
    return x;
}

// The order matters: the tests loop from CSR to BSR_COL, compare format >= BSR_ROW and use format
// % 2, and format_name indexes by value.
enum Format { CSR, CSC, COO, BSR_ROW, BSR_COL };
inline const char *format_name(int f) {
    static const char *names[] = {"CSR", "CSC", "COO", "BSR row-major blocks", "BSR column-major blocks"};
    return names[f];
}

// The arrays of a handle and the handle over them (used in place: they live as long as it).
// Entries within a line are stored in reverse order (the operations must not assume sorted ones),
// except BSR, whose blocks are stored in order; the rows_end array is separate from rows_start.
template <typename T>
struct Sparse {
    // For COO, starts holds the row indices and indices the column indices, and ends stays empty.
    // For the other formats these are the line start and end offsets, with the base already added.
    std::vector<int> starts, ends, indices;
    std::vector<T> values;
    sparse_matrix_t h = nullptr;
    // status is -1 until the constructor stores the create call's return code.
    int status = -1;
    Sparse() = default;
    // Copying is deleted because two owners would both destroy h while pointing into the same
    // arrays.
    Sparse(const Sparse &) = delete;
    ~Sparse() {
        if (h) zrv_sparse_destroy(h);
    }

    Sparse(const Dense &d, int format, int base, int bs = 1) {
        const bool by_column = format == CSC, block = format == BSR_ROW || format == BSR_COL;
        if (format == COO) {
            // COO entries are listed from the last row to the first, so rows arrive in reverse
            // order.
            for (int i = d.m - 1; i >= 0; --i)
                for (int j = 0; j < d.n; ++j)
                    if (d(i, j) != Z(0))
                        starts.push_back(i + base), indices.push_back(j + base), values.push_back(from_z<T>(d(i, j)));
            status = Api<T>::coo(&h, base, d.m, d.n, int(values.size()), starts.data(), indices.data(), values.data());
            return;
        }
        // lines are block rows for BSR, columns for CSC and rows for CSR; others is the opposite
        // dimension, counted in blocks for BSR. A 12x9 BSR with bs 3 gives 4 lines of 3 block
        // columns.
        const int lines = block ? d.m / bs : by_column ? d.n : d.m, others = block ? d.n / bs : by_column ? d.m : d.n;
        for (int l = 0; l < lines; ++l) {
            starts.push_back(int(indices.size()) + base);
            for (int o0 = 0; o0 < others; ++o0) {
                // Non-block lines walk from the last index to the first, storing entries in
                // reverse; blocks walk forward.
                const int o = block ? o0 : others - 1 - o0;
                if (!block) {
                    const Z v = by_column ? d(o, l) : d(l, o);
                    if (v != Z(0)) indices.push_back(o + base), values.push_back(from_z<T>(v));
                    continue;
                }
                bool any = false;
                for (int p = 0; p < bs; ++p)
                    for (int q = 0; q < bs; ++q) any |= d(l * bs + p, o * bs + q) != Z(0);
                // A block is stored only if at least one of its bs*bs entries is nonzero, so
                // blocks of all zeros are left out.
                if (!any) continue;
                indices.push_back(o + base);
                for (int x = 0; x < bs; ++x)
                    for (int y = 0; y < bs; ++y)  // row-major: x is the row in the block
                        values.push_back(
                            from_z<T>(format == BSR_ROW ? d(l * bs + x, o * bs + y) : d(l * bs + y, o * bs + x)));
            }
            // Each end equals the next line's start, but it is kept in a separate array.
            ends.push_back(int(indices.size()) + base);
        }
        // For an all-zero matrix the arrays get one element each. This element lies outside every
        // line's start-to-end range.
        if (values.empty()) values.resize(1), indices.resize(1);  // arrays must exist
        if (format == CSR)
            status = Api<T>::csr(&h, base, d.m, d.n, starts.data(), ends.data(), indices.data(), values.data());
        else if (format == CSC)
            status = Api<T>::csc(&h, base, d.m, d.n, starts.data(), ends.data(), indices.data(), values.data());
        else
            status = Api<T>::bsr(&h, base, format == BSR_ROW ? SPARSE_LAYOUT_ROW_MAJOR : SPARSE_LAYOUT_COLUMN_MAJOR,
                                 d.m / bs, d.n / bs, bs, starts.data(), ends.data(), indices.data(), values.data());
    }
};

// The matrix of a CSR or BSR handle (exported), dense.
template <typename T>
Dense dense_of(sparse_matrix_t h) {
    int base = 0, m = 0, n = 0, layout = 0, bs = 1;
    int *s = nullptr, *e = nullptr, *c = nullptr;
    T *v = nullptr;
    // A CSR export is tried first; if it fails, the handle is read as BSR.
    if (Api<T>::export_csr(h, &base, &m, &n, &s, &e, &c, &v) == SPARSE_STATUS_SUCCESS) {
        Dense d(m, n);
        for (int i = 0; i < m; ++i)
            for (int k = s[i] - base; k < e[i] - base; ++k) d(i, c[k] - base) += to_z(v[k]);
        return d;
    }
    EXPECT_EQ(Api<T>::export_bsr(h, &base, &layout, &m, &n, &bs, &s, &e, &c, &v), SPARSE_STATUS_SUCCESS);
    // The BSR export counts blocks, so the dense matrix is (m*bs) x (n*bs).
    Dense d(m * bs, n * bs);
    for (int i = 0; i < m; ++i)
        for (int k = s[i] - base; k < e[i] - base; ++k)
            for (int p = 0; p < bs; ++p)
                for (int q = 0; q < bs; ++q)
                    d(i * bs + p, (c[k] - base) * bs + q) +=
                        to_z(v[size_t(k) * bs * bs + (layout == SPARSE_LAYOUT_ROW_MAJOR ? p * bs + q : q * bs + p)]);
    return d;
}

// What an operation sees of a dense matrix under a descriptor (BS: the block size of the block
// types), then op: the published meaning of each type, fill mode and diagonal.
inline Dense view(const Dense &a, matrix_descr d, int op, int bs = 1) {
    Dense v(a.m, a.n);
    // Any fill mode other than lower reads the upper triangle. The unit flag is set only by
    // SPARSE_DIAG_UNIT.
    const bool lower = d.mode == SPARSE_FILL_MODE_LOWER, unit = d.diag == SPARSE_DIAG_UNIT;
    for (int i = 0; i < a.m; ++i)
        for (int j = 0; j < a.n; ++j) {
            const int bi = i / bs, bj = j / bs;
            const bool in_triangle = lower ? i >= j : i <= j, in_block_triangle = lower ? bi >= bj : bi <= bj;
            switch (d.type) {
            case SPARSE_MATRIX_TYPE_GENERAL: v(i, j) = a(i, j); break;
            // The triangle named by the fill mode is read and mirrored across the diagonal: under
            // lower, (0, 3) takes a(3, 0).
            case SPARSE_MATRIX_TYPE_SYMMETRIC: v(i, j) = in_triangle ? a(i, j) : a(j, i); break;
            case SPARSE_MATRIX_TYPE_HERMITIAN: v(i, j) = in_triangle ? a(i, j) : std::conj(a(j, i)); break;
            case SPARSE_MATRIX_TYPE_TRIANGULAR: v(i, j) = in_triangle ? a(i, j) : 0; break;
            case SPARSE_MATRIX_TYPE_DIAGONAL: v(i, j) = i == j ? a(i, j) : 0; break;
            case SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR: v(i, j) = in_block_triangle ? a(i, j) : 0; break;
            case SPARSE_MATRIX_TYPE_BLOCK_DIAGONAL: v(i, j) = bi == bj ? a(i, j) : 0; break;
            }
            // With a unit diagonal on any non-general type, the diagonal becomes 1. For the block
            // types the whole diagonal blocks become identity blocks, their off-diagonal entries
            // set to zero.
            if (unit && d.type != SPARSE_MATRIX_TYPE_GENERAL) {
                const bool block = d.type >= SPARSE_MATRIX_TYPE_BLOCK_TRIANGULAR;
                if (block ? bi == bj : i == j) v(i, j) = i == j ? 1 : 0;
            }
        }
    if (op == SPARSE_OPERATION_NON_TRANSPOSE) return v;
    // The transposes return an a.n x a.m matrix, conjugated only for
    // SPARSE_OPERATION_CONJUGATE_TRANSPOSE.
    Dense t(a.n, a.m);
    for (int i = 0; i < a.m; ++i)
        for (int j = 0; j < a.n; ++j)
            t(j, i) = op == SPARSE_OPERATION_CONJUGATE_TRANSPOSE ? std::conj(v(i, j)) : v(i, j);
    return t;
}

// C := alpha A B + beta C (zgemm_).
inline Dense gemm(const Dense &a, const Dense &b, Z alpha = 1, const Dense *c0 = nullptr, Z beta = 0) {
    // Without c0 the product starts from a zero a.m x b.n matrix, and beta defaults to 0.
    Dense c = c0 ? *c0 : Dense(a.m, b.n);
    const char n = 'N';
    // Each leading dimension is raised to at least 1, as BLAS requires even for a matrix with no
    // rows.
    const int lda = std::max(1, a.m), ldb = std::max(1, b.m), ldc = std::max(1, c.m);
    zgemm_(&n, &n, &a.m, &b.n, &a.n, &alpha, a.a.data(), &lda, b.a.data(), &ldb, &beta, c.a.data(), &ldc, 1, 1);
    return c;
}

// X := inv(A) X (zgesv_ on a copy of A).
inline Dense solve(Dense a, Dense x) {
    // a is taken by value, so the LU factors overwrite only the copy, and x is overwritten by the
    // solution.
    std::vector<int> pivots(static_cast<size_t>(a.m));
    int info = 0;
    zgesv_(&a.m, &x.n, a.a.data(), &a.m, pivots.data(), x.a.data(), &x.m, &info);
    // A nonzero info (a singular factor or a bad argument) is recorded as a failure, but x is
    // still returned.
    EXPECT_EQ(info, 0);
    return x;
}

inline Dense conj_transpose(const Dense &a) {
    Dense t(a.n, a.m);
    for (int i = 0; i < a.m; ++i)
        for (int j = 0; j < a.n; ++j) t(j, i) = std::conj(a(i, j));
    return t;
}

inline Dense column(const std::vector<Z> &x) {
    Dense d(int(x.size()), 1);
    d.a = x;
    return d;
}

// Largest difference, relative to the largest reference entry (at least 1).
template <typename T>
double difference(const std::vector<T> &got, const std::vector<Z> &want) {
    // largest starts at 1, so small references are compared by absolute error. For example, a
    // largest entry of 4 with a difference of 0.002 gives 0.0005. got must have at least as many
    // entries as want.
    double largest = 1, diff = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        largest = std::max(largest, std::abs(want[i]));
        diff = std::max(diff, std::abs(to_z(got[i]) - want[i]));
    }
    return diff / largest;
}
inline double difference(const Dense &got, const Dense &want) {
    // A shape mismatch returns 1e300, so every EXPECT_LT against a tolerance fails.
    if (got.m != want.m || got.n != want.n) return 1e300;
    return difference<Z>(got.a, want.a);
}

template <typename T>
std::vector<T> cast(const std::vector<Z> &x) {
    std::vector<T> r(x.size());
    for (size_t i = 0; i < x.size(); ++i) r[i] = from_z<T>(x[i]);
    return r;
}

// The defaults are the lower fill mode and a non-unit diagonal.
inline matrix_descr descr(int type, int mode = SPARSE_FILL_MODE_LOWER, int diag = SPARSE_DIAG_NON_UNIT) {
    return matrix_descr{sparse_matrix_type_t(type), sparse_fill_mode_t(mode), sparse_diag_type_t(diag)};
}

using Precisions = ::testing::Types<float, double, std::complex<float>, std::complex<double>>;
