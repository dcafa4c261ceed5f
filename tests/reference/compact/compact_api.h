// The compact functions and the standard routines they are checked against, by precision, called
// through libzrv.so as an application calls them.
#pragma once

#include <complex>
// Defined before lapacke.h is included, so LAPACKE's complex types are std::complex and the Api
// wrappers can pass std::complex data to it without casts.
#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <cblas.h>
#include <lapacke.h>

#include <zrv_blas_extensions.h>
#include <zrv_lapack_extensions.h>

#include "../extension_support.h"

namespace compact_test {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

// The error handler of the test programs (defined in each program's main test file).
struct XerblaLog {
    // calls and info start at zero, and every byte of name is zero.
    int calls = 0, info = 0;
    char name[32] = {};
};
extern XerblaLog xerbla_log;

// Scalars as the C forms take them: by value for real, by address for complex types.
template <typename T>
T arg(const T &x) {
    // Real values pass through unchanged.
    return x;
}
// The complex overloads return x's address, so the pointer is valid only while x lives; the
// wrappers below pass their own parameters, which outlive the call.
inline const void *arg(const c8 &x) { return &x; }
inline const void *arg(const c16 &x) { return &x; }

template <typename T>
struct Api;

// Wraps one precision's compact and reference routines under common names. p is the routine
// prefix, T the element type and R the real type of the packed buffer, which is float or double
// even for complex T. The C forms take ints and values, while the Fortran forms (trailing
// underscore) receive the same values by address. ref_gemm and ref_trsm cast the ints to the CBLAS
// enumerations.
#define COMPACT_TEST_API(p, T, R)                                                                                      \
    template <>                                                                                                        \
    struct Api<T> {                                                                                                    \
        using Real = R;                                                                                                \
        static int size(int ld, int sd, int format, int nm) { return zrv_##p##get_size_compact(ld, sd, format, nm); }  \
        static void pack(int layout, int rows, int cols, const T *const *a, int lda, R *ap, int ldap, int format,      \
                         int nm) {                                                                                     \
            zrv_##p##gepack_compact(layout, rows, cols, (decltype(pack_a_type(&zrv_##p##gepack_compact)))a, lda, ap,   \
                                    ldap, format, nm);                                                                 \
        }                                                                                                              \
        static void unpack(int layout, int rows, int cols, T *const *a, int lda, const R *ap, int ldap, int format,    \
                           int nm) {                                                                                   \
            zrv_##p##geunpack_compact(layout, rows, cols, (decltype(unpack_a_type(&zrv_##p##geunpack_compact)))a, lda, \
                                      ap, ldap, format, nm);                                                           \
        }                                                                                                              \
        static void gemm(int layout, int ta, int tb, int m, int n, int k, T alpha, const R *ap, int ldap, const R *bp, \
                         int ldbp, T beta, R *cp, int ldcp, int format, int nm) {                                      \
            zrv_##p##gemm_compact(layout, ta, tb, m, n, k, arg(alpha), ap, ldap, bp, ldbp, arg(beta), cp, ldcp,        \
                                  format, nm);                                                                         \
        }                                                                                                              \
        static void trsm(int layout, int side, int uplo, int ta, int diag, int m, int n, T alpha, const R *ap,         \
                         int ldap, R *bp, int ldbp, int format, int nm) {                                              \
            zrv_##p##trsm_compact(layout, side, uplo, ta, diag, m, n, arg(alpha), ap, ldap, bp, ldbp, format, nm);     \
        }                                                                                                              \
        static void fortran_pack(const char *layout, int rows, int cols, const T *const *a, int lda, R *ap, int ldap,  \
                                 int format, int nm) {                                                                 \
            p##gepack_compact_(layout, &rows, &cols, (decltype(pack_a_type(&zrv_##p##gepack_compact)))a, &lda, ap,     \
                               &ldap, &format, &nm);                                                                   \
        }                                                                                                              \
        static void fortran_unpack(const char *layout, int rows, int cols, T *const *a, int lda, const R *ap,          \
                                   int ldap, int format, int nm) {                                                     \
            p##geunpack_compact_(layout, &rows, &cols, (decltype(unpack_a_type(&zrv_##p##geunpack_compact)))a, &lda,   \
                                 ap, &ldap, &format, &nm);                                                             \
        }                                                                                                              \
        static void fortran_gemm(const char *layout, const char *ta, const char *tb, int m, int n, int k, T alpha,     \
                                 const R *ap, int ldap, const R *bp, int ldbp, T beta, R *cp, int ldcp, int format,    \
                                 int nm) {                                                                             \
            p##gemm_compact_(layout, ta, tb, &m, &n, &k, &alpha, ap, &ldap, bp, &ldbp, &beta, cp, &ldcp, &format,      \
                             &nm);                                                                                     \
        }                                                                                                              \
        static void fortran_trsm(const char *layout, const char *side, const char *uplo, const char *ta,               \
                                 const char *diag, int m, int n, T alpha, const R *ap, int ldap, R *bp, int ldbp,      \
                                 int format, int nm) {                                                                 \
            p##trsm_compact_(layout, side, uplo, ta, diag, &m, &n, &alpha, ap, &ldap, bp, &ldbp, &format, &nm);        \
        }                                                                                                              \
        static constexpr auto getrfnp = zrv_##p##getrfnp_compact;                                                      \
        static constexpr auto getrinp = zrv_##p##getrinp_compact;                                                      \
        static constexpr auto geqrf = zrv_##p##geqrf_compact;                                                          \
        static constexpr auto potrf = zrv_##p##potrf_compact;                                                          \
        static void ref_gemm(int layout, int ta, int tb, int m, int n, int k, T alpha, const T *a, int lda,            \
                             const T *b, int ldb, T beta, T *c, int ldc) {                                             \
            cblas_##p##gemm(CBLAS_ORDER(layout), CBLAS_TRANSPOSE(ta), CBLAS_TRANSPOSE(tb), m, n, k, arg(alpha), a,     \
                            lda, b, ldb, arg(beta), c, ldc);                                                           \
        }                                                                                                              \
        static void ref_trsm(int layout, int side, int uplo, int ta, int diag, int m, int n, T alpha, const T *a,      \
                             int lda, T *b, int ldb) {                                                                 \
            cblas_##p##trsm(CBLAS_ORDER(layout), CBLAS_SIDE(side), CBLAS_UPLO(uplo), CBLAS_TRANSPOSE(ta),              \
                            CBLAS_DIAG(diag), m, n, arg(alpha), a, lda, b, ldb);                                       \
        }                                                                                                              \
        static constexpr auto ref_getrf = LAPACKE_##p##getrf;                                                          \
        static constexpr auto ref_getri = LAPACKE_##p##getri;                                                          \
        static constexpr auto ref_geqrf = LAPACKE_##p##geqrf;                                                          \
        static constexpr auto ref_potrf = LAPACKE_##p##potrf;                                                          \
    };

// The type of a pack function's matrix-array argument.
template <typename A, typename R>
A pack_a_type(void (*)(int, int, int, A, int, R *, int, int, int));
// pack_a_type and unpack_a_type are declared only and never defined. decltype uses them to recover
// the exact matrix-array parameter type of zrv_?gepack_compact and zrv_?geunpack_compact, so the
// wrappers cast a to whatever those declarations take. They must precede the COMPACT_TEST_API
// expansions below.
template <typename A, typename R>
A unpack_a_type(void (*)(int, int, int, A, int, const R *, int, int, int));

// The complex expansions use float and double as R.
COMPACT_TEST_API(s, float, float)
COMPACT_TEST_API(d, double, double)
COMPACT_TEST_API(c, c8, float)
COMPACT_TEST_API(z, c16, double)

// V, the matrices of a group, for a format's register width.
template <typename T>
int lanes(int format) {
    // Register width in bytes (16 for SSE, 32 for AVX, 64 otherwise) divided by the element size;
    // for example, double with AVX gives 4 and std::complex<double> with SSE gives 1.
    return (format == ZRV_COMPACT_SSE ? 16 : format == ZRV_COMPACT_AVX ? 32 : 64) / int(sizeof(T));
}

// A batch of NM ordinary ROWS x COLS matrices (leading dimension LD, LAYOUT) and its compact copy.
template <typename T>
struct Batch {
    using R = typename Api<T>::Real;
    // ld is computed in the constructor body because it depends on layout, rows and cols.
    int layout, rows, cols, ld, format, nm;
    // nm matrices, each holding ld times the number of stored lines.
    std::vector<std::vector<T>> matrices;
    // The compact copy, sized from Api<T>::size.
    std::vector<R> packed;

    // extra_ld pads each leading dimension beyond the stored line length; with the default of 1, a
    // column-major 3 x 2 batch gets ld = 4 and 8 elements per matrix.
    Batch(int layout_, int rows_, int cols_, int format_, int nm_, unsigned seed, int extra_ld = 1)
        : layout(layout_), rows(rows_), cols(cols_), format(format_), nm(nm_) {
        ld = (layout == CblasRowMajor ? cols : rows) + extra_ld;
        const size_t stored = size_t(ld) * (layout == CblasRowMajor ? rows : cols);
        // Seeds step by 97 per matrix, so each matrix gets its own values.
        for (int p = 0; p < nm; ++p) matrices.push_back(extension_test::random_values<T>(stored, seed + 97 * p));
        // The size result is divided by sizeof(R), so it is treated as a byte count, and the
        // buffer starts zeroed. The second argument is the number of stored lines: rows for
        // row-major, cols otherwise.
        packed.assign(Api<T>::size(ld, layout == CblasRowMajor ? rows : cols, format, nm) / sizeof(R), R(0));
    }
    // Element (i, j) of matrix p under the batch's layout and ld.
    T &at(int p, int i, int j) { return matrices[p][extension_test::at(layout == CblasRowMajor, i, j, ld)]; }
    // Fresh pointer arrays for the pack and unpack calls.
    std::vector<const T *> sources() const {
        std::vector<const T *> a;
        for (const auto &m : matrices) a.push_back(m.data());
        return a;
    }
    std::vector<T *> targets() {
        std::vector<T *> a;
        for (auto &m : matrices) a.push_back(m.data());
        return a;
    }
    // The vector returned by sources() lives until the end of the full expression, so its data()
    // stays valid for the whole call. The packed copy uses ld as its leading dimension too.
    void pack() { Api<T>::pack(layout, rows, cols, sources().data(), ld, packed.data(), ld, format, nm); }
    void unpack() { Api<T>::unpack(layout, rows, cols, targets().data(), ld, packed.data(), ld, format, nm); }
};

template <typename T>
double tolerance() {
    // Single precision, judged by the size of the real type, gets 2e-4 and double gets 1e-11;
    // complex types go by their real part's size.
    return sizeof(typename extension_test::Real<T>::type) == 4 ? 2e-4 : 1e-11;
}

// Every element of the first ROWS x COLS of each matrix against EXPECTED, relative to the largest.
template <typename T>
void expect_matrices_near(Batch<T> &actual, Batch<T> &expected, const char *what) {
    // Both batches are taken by non-const reference because Batch::at is not const.
    for (int p = 0; p < actual.nm; ++p) {
        // scale starts at 1, so when every expected element is at most 1 in magnitude the bound is
        // absolute. Otherwise it is relative to the largest; for example, a largest value of 50 in
        // float allows 2e-4 * 50 = 0.01.
        double scale = 1;
        for (int j = 0; j < actual.cols; ++j)
            for (int i = 0; i < actual.rows; ++i) scale = std::max(scale, double(std::abs(expected.at(p, i, j))));
        // Only the leading rows x cols of each matrix are compared, so padding is ignored;
        // ASSERT_LE returns from this function at the first failure.
        for (int j = 0; j < actual.cols; ++j)
            for (int i = 0; i < actual.rows; ++i)
                ASSERT_LE(std::abs(actual.at(p, i, j) - expected.at(p, i, j)), tolerance<T>() * scale)
                    << what << ": matrix " << p << " element (" << i << ", " << j << ")";
    }
}

}  // namespace compact_test
