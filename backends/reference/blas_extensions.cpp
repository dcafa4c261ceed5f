// The BLAS and CBLAS extensions that are compositions of standard routines, built on OpenBLAS's
// Fortran routines (called through addresses from its own handle, never by name):
//
//   ?GEMM_BATCH, ?GEMM3M_BATCH, ?TRSM_BATCH   groups of like problems: every argument but the
//       last two is an array with one element per group (the matrices: one address per problem,
//       the problems of group 0 first); GROUP_COUNT groups, GROUP_SIZE(g) problems in group g.
//       Problems are solved in order, one standard call each.
//   ?GEMM_DIRECT, ?GEMM3M_DIRECT, ?AXPY_DIRECT, ?SYRK_DIRECT, ?TRSM_DIRECT   the standard
//       routine's arguments and one more, a flag, which is not used: a plain call. ?DOT_DIRECT
//       forwards only the standard routine's five arguments.
//   ?GEMMT   C := alpha * op(A) * op(B) + beta * C on the UPLO triangle of the N x N matrix C
//       (diagonal included); the other triangle is neither read nor written. Computed column by
//       column with GEMM on the column's part in the triangle.
//   cblas_?gemm_batch, cblas_?gemm3m_batch, cblas_?trsm_batch, cblas_?gemmt   the same with a
//       layout: a row-major problem is the column-major one of the transposed matrices.
//
// The Fortran forms receive the hidden CHARACTER lengths that the library's entries append; the
// standard routines are called with lengths 1. Errors in a problem's arguments are reported by
// the standard routine (through xerbla_ by name, like any of its reports); an unknown UPLO of GEMMT
// or an unknown CBLAS layout does nothing.
#include <cstddef>

#include "core.h"

namespace {
using c8 = __complex__ float;
using c16 = __complex__ double;

enum Routine { GEMM, GEMM3M, TRSM, SYRK, AXPY, DOT, kRoutines };
const char *const kNames[kRoutines][4] = {
    {"sgemm_", "dgemm_", "cgemm_", "zgemm_"}, {nullptr, nullptr, "cgemm3m_", "zgemm3m_"},
    {"strsm_", "dtrsm_", "ctrsm_", "ztrsm_"}, {"ssyrk_", "dsyrk_", "csyrk_", "zsyrk_"},
    {"saxpy_", "daxpy_", "caxpy_", "zaxpy_"}, {"sdot_", "ddot_", nullptr, nullptr},
};
void *addresses[kRoutines][4];

template <typename T>
constexpr int kPrecision = -1;
template <>
constexpr int kPrecision<float> = 0;
template <>
constexpr int kPrecision<double> = 1;
template <>
constexpr int kPrecision<c8> = 2;
template <>
constexpr int kPrecision<c16> = 3;

// The wrapped routine, looked up once (concurrent first calls store the same address).
template <typename F, typename T>
F *routine(Routine r) {
    return zrv_ref::cached_function<F>(addresses[r][kPrecision<T>], zrv_ref::OPENBLAS, kNames[r][kPrecision<T>]);
}

template <typename T>
using Gemm = void(const char *, const char *, const int *, const int *, const int *, const T *, const T *, const int *,
                  const T *, const int *, const T *, T *, const int *, size_t, size_t);
template <typename T>
using Trsm = void(const char *, const char *, const char *, const char *, const int *, const int *, const T *,
                  const T *, const int *, T *, const int *, size_t, size_t, size_t, size_t);
template <typename T>
using Syrk = void(const char *, const char *, const int *, const int *, const T *, const T *, const int *, const T *,
                  T *, const int *, size_t, size_t);
template <typename T>
using Axpy = void(const int *, const T *, const T *, const int *, T *, const int *);
template <typename T>
using Dot = T(const int *, const T *, const int *, const T *, const int *);

template <typename T>
void gemm_batch(Routine r, const char *transa, const char *transb, const int *m, const int *n, const int *k,
                const T *alpha, const T *const *a, const int *lda, const T *const *b, const int *ldb, const T *beta,
                T *const *c, const int *ldc, int group_count, const int *group_size) {
    Gemm<T> *gemm = routine<Gemm<T>, T>(r);
    for (int g = 0, p = 0; g < group_count; ++g)
        for (int i = 0; i < group_size[g]; ++i, ++p)
            gemm(&transa[g], &transb[g], &m[g], &n[g], &k[g], &alpha[g], a[p], &lda[g], b[p], &ldb[g], &beta[g], c[p],
                 &ldc[g], 1, 1);
}

template <typename T>
void trsm_batch(const char *side, const char *uplo, const char *transa, const char *diag, const int *m, const int *n,
                const T *alpha, const T *const *a, const int *lda, T *const *b, const int *ldb, int group_count,
                const int *group_size) {
    Trsm<T> *trsm = routine<Trsm<T>, T>(TRSM);
    for (int g = 0, p = 0; g < group_count; ++g)
        for (int i = 0; i < group_size[g]; ++i, ++p)
            trsm(&side[g], &uplo[g], &transa[g], &diag[g], &m[g], &n[g], &alpha[g], a[p], &lda[g], b[p], &ldb[g], 1, 1,
                 1, 1);
}

bool is_upper(char uplo) { return uplo == 'U' || uplo == 'u'; }
bool is_plain(char trans) { return trans == 'N' || trans == 'n'; }

template <typename T>
void gemmt(char uplo, char transa, char transb, int n, int k, const T *alpha, const T *a, int lda, const T *b, int ldb,
           const T *beta, T *c, int ldc) {
    Gemm<T> *gemm = routine<Gemm<T>, T>(GEMM);
    const bool upper = is_upper(uplo);
    if (!upper && uplo != 'L' && uplo != 'l') return;
    const int one = 1;
    for (int j = 0; j < n; ++j) {
        // Rows [first, first + rows) of column j lie in the triangle.
        const int first = upper ? 0 : j, rows = upper ? j + 1 : n - j;
        const T *a_rows = a + (is_plain(transa) ? first : static_cast<ptrdiff_t>(first) * lda);
        const T *b_column = b + (is_plain(transb) ? static_cast<ptrdiff_t>(j) * ldb : j);
        gemm(&transa, &transb, &rows, &one, &k, alpha, a_rows, &lda, b_column, &ldb, beta,
             c + first + static_cast<ptrdiff_t>(j) * ldc, &ldc, 1, 1);
    }
}

// CBLAS selectors.
constexpr int kRowMajor = 101, kColMajor = 102;
char trans_char(int t) { return t == 111 ? 'N' : t == 112 ? 'T' : t == 113 ? 'C' : '?'; }
char uplo_char(int u, bool flip) { return u == 121 ? (flip ? 'L' : 'U') : u == 122 ? (flip ? 'U' : 'L') : '?'; }
char side_char(int s, bool flip) { return s == 141 ? (flip ? 'R' : 'L') : s == 142 ? (flip ? 'L' : 'R') : '?'; }
char diag_char(int d) { return d == 131 ? 'N' : d == 132 ? 'U' : '?'; }

// One group at a time: a row-major C = op(A) op(B) is the column-major C^T = op(B)^T op(A)^T.
template <typename T>
void cblas_gemm_batch(Routine r, int layout, const int *transa, const int *transb, const int *m, const int *n,
                      const int *k, const T *alpha, const T *const *a, const int *lda, const T *const *b,
                      const int *ldb, const T *beta, T *const *c, const int *ldc, int group_count,
                      const int *group_size) {
    if (layout != kRowMajor && layout != kColMajor) return;
    const bool row = layout == kRowMajor;
    for (int g = 0, p = 0; g < group_count; p += group_size[g], ++g) {
        const char ta = trans_char(transa[g]), tb = trans_char(transb[g]);
        if (row)
            gemm_batch<T>(r, &tb, &ta, &n[g], &m[g], &k[g], &alpha[g], b + p, &ldb[g], a + p, &lda[g], &beta[g], c + p,
                          &ldc[g], 1, &group_size[g]);
        else
            gemm_batch<T>(r, &ta, &tb, &m[g], &n[g], &k[g], &alpha[g], a + p, &lda[g], b + p, &ldb[g], &beta[g], c + p,
                          &ldc[g], 1, &group_size[g]);
    }
}

// A row-major triangular problem is the column-major one with the other side and triangle.
template <typename T>
void cblas_trsm_batch(int layout, const int *side, const int *uplo, const int *transa, const int *diag, const int *m,
                      const int *n, const T *alpha, const T *const *a, const int *lda, T *const *b, const int *ldb,
                      int group_count, const int *group_size) {
    if (layout != kRowMajor && layout != kColMajor) return;
    const bool row = layout == kRowMajor;
    for (int g = 0, p = 0; g < group_count; p += group_size[g], ++g) {
        const char s = side_char(side[g], row), u = uplo_char(uplo[g], row), t = trans_char(transa[g]),
                   d = diag_char(diag[g]);
        trsm_batch<T>(&s, &u, &t, &d, row ? &n[g] : &m[g], row ? &m[g] : &n[g], &alpha[g], a + p, &lda[g], b + p,
                      &ldb[g], 1, &group_size[g]);
    }
}

template <typename T>
void cblas_gemmt(int layout, int uplo, int transa, int transb, int n, int k, const T *alpha, const T *a, int lda,
                 const T *b, int ldb, const T *beta, T *c, int ldc) {
    if (layout == kColMajor)
        gemmt<T>(uplo_char(uplo, false), trans_char(transa), trans_char(transb), n, k, alpha, a, lda, b, ldb, beta, c,
                 ldc);
    else if (layout == kRowMajor)
        gemmt<T>(uplo_char(uplo, true), trans_char(transb), trans_char(transa), n, k, alpha, b, ldb, a, lda, beta, c,
                 ldc);
}
}  // namespace

// Fortran forms, every argument by address.
#define ZRV_GEMM_BATCH(NAME, r, T)                                                                                 \
    ZRV_REF_EXPORT void NAME(const char *transa, const char *transb, const int *m, const int *n, const int *k,     \
                             const T *alpha, const T *const *a, const int *lda, const T *const *b, const int *ldb, \
                             const T *beta, T *const *c, const int *ldc, const int *group_count,                   \
                             const int *group_size) {                                                              \
        gemm_batch<T>(r, transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, *group_count, group_size);  \
    }
#define ZRV_GEMM_DIRECT(NAME, r, T)                                                                                 \
    ZRV_REF_EXPORT void NAME(const char *transa, const char *transb, const int *m, const int *n, const int *k,      \
                             const T *alpha, const T *a, const int *lda, const T *b, const int *ldb, const T *beta, \
                             T *c, const int *ldc, const int *) {                                                   \
        routine<Gemm<T>, T>(r)(transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, 1, 1);                 \
    }
#define ZRV_BLAS_EXTENSIONS(P, T)                                                                                      \
    ZRV_GEMM_BATCH(P##GEMM_BATCH, GEMM, T)                                                                             \
    ZRV_GEMM_DIRECT(P##GEMM_DIRECT, GEMM, T)                                                                           \
    ZRV_REF_EXPORT void P##TRSM_BATCH(const char *side, const char *uplo, const char *transa, const char *diag,        \
                                      const int *m, const int *n, const T *alpha, const T *const *a, const int *lda,   \
                                      T *const *b, const int *ldb, const int *group_count, const int *group_size) {    \
        trsm_batch<T>(side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb, *group_count, group_size);                \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##TRSM_DIRECT(const char *side, const char *uplo, const char *transa, const char *diag,       \
                                       const int *m, const int *n, const T *alpha, const T *a, const int *lda, T *b,   \
                                       const int *ldb, const int *) {                                                  \
        routine<Trsm<T>, T>(TRSM)(side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb, 1, 1, 1, 1);                  \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##SYRK_DIRECT(const char *uplo, const char *trans, const int *n, const int *k,                \
                                       const T *alpha, const T *a, const int *lda, const T *beta, T *c,                \
                                       const int *ldc, const int *) {                                                  \
        routine<Syrk<T>, T>(SYRK)(uplo, trans, n, k, alpha, a, lda, beta, c, ldc, 1, 1);                               \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##AXPY_DIRECT(const int *n, const T *alpha, const T *x, const int *incx, T *y,                \
                                       const int *incy, const int *) {                                                 \
        routine<Axpy<T>, T>(AXPY)(n, alpha, x, incx, y, incy);                                                         \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##GEMMT(const char *uplo, const char *transa, const char *transb, const int *n, const int *k, \
                                 const T *alpha, const T *a, const int *lda, const T *b, const int *ldb,               \
                                 const T *beta, T *c, const int *ldc) {                                                \
        gemmt<T>(*uplo, *transa, *transb, *n, *k, alpha, a, *lda, b, *ldb, beta, c, *ldc);                             \
    }

ZRV_BLAS_EXTENSIONS(S, float)
ZRV_BLAS_EXTENSIONS(D, double)
ZRV_BLAS_EXTENSIONS(C, c8)
ZRV_BLAS_EXTENSIONS(Z, c16)
ZRV_GEMM_BATCH(CGEMM3M_BATCH, GEMM3M, c8)
ZRV_GEMM_BATCH(ZGEMM3M_BATCH, GEMM3M, c16)
ZRV_GEMM_DIRECT(CGEMM3M_DIRECT, GEMM3M, c8)
ZRV_GEMM_DIRECT(ZGEMM3M_DIRECT, GEMM3M, c16)

ZRV_REF_EXPORT float SDOT_DIRECT(const int *n, const float *x, const int *incx, const float *y, const int *incy) {
    return routine<Dot<float>, float>(DOT)(n, x, incx, y, incy);
}
ZRV_REF_EXPORT double DDOT_DIRECT(const int *n, const double *x, const int *incx, const double *y, const int *incy) {
    return routine<Dot<double>, double>(DOT)(n, x, incx, y, incy);
}

// CBLAS forms: selectors and sizes by value; the scaling factors of gemmt by value for real data
// and by address for complex data, those of the batch forms by address (one per group).
#define ZRV_CBLAS_BATCH(NAME, r, T)                                                                               \
    ZRV_REF_EXPORT void NAME(int layout, const int *transa, const int *transb, const int *m, const int *n,        \
                             const int *k, const T *alpha, const T *const *a, const int *lda, const T *const *b,  \
                             const int *ldb, const T *beta, T *const *c, const int *ldc, int group_count,         \
                             const int *group_size) {                                                             \
        cblas_gemm_batch<T>(r, layout, transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc, group_count, \
                            group_size);                                                                          \
    }
#define ZRV_CBLAS_EXTENSIONS(p, T, S, ADDRESS)                                                                       \
    ZRV_CBLAS_BATCH(cblas_##p##gemm_batch, GEMM, T)                                                                  \
    ZRV_REF_EXPORT void cblas_##p##trsm_batch(int layout, const int *side, const int *uplo, const int *transa,       \
                                              const int *diag, const int *m, const int *n, const T *alpha,           \
                                              const T *const *a, const int *lda, T *const *b, const int *ldb,        \
                                              int group_count, const int *group_size) {                              \
        cblas_trsm_batch<T>(layout, side, uplo, transa, diag, m, n, alpha, a, lda, b, ldb, group_count, group_size); \
    }                                                                                                                \
    ZRV_REF_EXPORT void cblas_##p##gemmt(int layout, int uplo, int transa, int transb, int n, int k, S alpha,        \
                                         const T *a, int lda, const T *b, int ldb, S beta, T *c, int ldc) {          \
        cblas_gemmt<T>(layout, uplo, transa, transb, n, k, ADDRESS(T, alpha), a, lda, b, ldb, ADDRESS(T, beta), c,   \
                       ldc);                                                                                         \
    }
#define ZRV_BY_VALUE(T, x) (&(x))
#define ZRV_BY_ADDRESS(T, x) static_cast<const T *>(x)

ZRV_CBLAS_EXTENSIONS(s, float, float, ZRV_BY_VALUE)
ZRV_CBLAS_EXTENSIONS(d, double, double, ZRV_BY_VALUE)
ZRV_CBLAS_EXTENSIONS(c, c8, const void *, ZRV_BY_ADDRESS)
ZRV_CBLAS_EXTENSIONS(z, c16, const void *, ZRV_BY_ADDRESS)
ZRV_CBLAS_BATCH(cblas_cgemm3m_batch, GEMM3M, c8)
ZRV_CBLAS_BATCH(cblas_zgemm3m_batch, GEMM3M, c16)
