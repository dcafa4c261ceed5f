// ZRV_?TPPACK and ZRV_?TPUNPACK and their LAPACKE forms: copy the submatrix of rows I..I+ROWS-1 and
// columns J..J+COLS-1 of an N x N triangular (or symmetric) matrix in packed storage from or to a
// full-storage array A:  AP(I:I+ROWS-1, J:J+COLS-1) := op(A)  (pack),  op(A) := that submatrix
// (unpack), op(A) = A, A^T or A^H as TRANS is N, T or C; so A holds ROWS x COLS elements for N and
// COLS x ROWS for T and C. Only the submatrix's elements inside the packed UPLO triangle are
// copied: the packed array has no others, and the matching elements of A are neither read nor
// written.
//
// The Fortran forms (column-major A and packed AP) report an illegal argument through xerbla_ with
// its position and INFO = -position. The LAPACKE forms take MATRIX_LAYOUT first; in row-major
// layout both A and AP are row-major (AP row by row, as LAPACKE's packed row-major format), and an
// illegal argument is reported through LAPACKE_xerbla with its LAPACKE position, which is also
// the return value (-1 for the layout).
#include "common.h"

namespace {
using namespace zrv_extras;

// Offset of element (r, c) (zero-based) of the packed N x N triangle.
size_t packed_offset(bool row_major, bool upper, size_t n, size_t r, size_t c) {
    // A row-major upper triangle is laid out as the column-major lower triangle of the transpose.
    if (row_major) {
        const size_t t = r;
        r = c;
        c = t;
        upper = !upper;
    }
    return upper ? r + c * (c + 1) / 2 : (r - c) + c * n - c * (c - 1) / 2;
}

// Validates the arguments (returning the position of the first illegal one, counted from UPLO = 1)
// and copies.
template <typename T, bool kPack>
int copy(bool row_major, char uplo_c, char trans_c, int n, T *ap, int i, int j, int rows, int cols, T *a, int lda) {
    const bool upper = same_letter(&uplo_c, 'U'), lower = same_letter(&uplo_c, 'L');
    const bool plain = same_letter(&trans_c, 'N'), conj = same_letter(&trans_c, 'C');
    const bool transpose = conj || same_letter(&trans_c, 'T');
    // Rows and columns of the array A as stored, and the least leading dimension of its layout.
    const int a_rows = plain ? rows : cols, a_cols = plain ? cols : rows;
    const int least_lda = row_major ? a_cols : a_rows;
    if (!upper && !lower) return 1;
    if (!plain && !transpose) return 2;
    if (n < 0) return 3;
    if (i < 1) return 5;
    if (j < 1) return 6;
    if (rows < 0 || rows > n - i + 1) return 7;
    if (cols < 0 || cols > n - j + 1) return 8;
    if (lda < (least_lda > 1 ? least_lda : 1)) return 10;
    for (int q = 0; q < cols; ++q) {
        for (int p = 0; p < rows; ++p) {
            const size_t r = static_cast<size_t>(i - 1 + p), c = static_cast<size_t>(j - 1 + q);
            if (upper ? r > c : r < c) continue;
            T &packed = ap[packed_offset(row_major, upper, n, r, c)];
            // Element (x, y) of A as stored: (p, q) of the submatrix is A(p, q) or A(q, p).
            const size_t x = static_cast<size_t>(plain ? p : q), y = static_cast<size_t>(plain ? q : p);
            T &full = a[row_major ? x * lda + y : x + y * lda];
            if (kPack)
                packed = conj ? conjugate(full) : full;
            else
                full = conj ? conjugate(packed) : packed;
        }
    }
    return 0;
}

template <typename T, bool kPack>
void fortran_form(const char *name, const char *uplo, const char *trans, const int *n, T *ap, const int *i,
                  const int *j, const int *rows, const int *cols, T *a, const int *lda, int *info) {
    const int position = copy<T, kPack>(false, *uplo, *trans, *n, ap, *i, *j, *rows, *cols, a, *lda);
    *info = -position;
    if (position != 0) zrv_ref::report_illegal_argument(name, position);
}

template <typename T, bool kPack>
int lapacke_form(const char *name, int layout, char uplo, char trans, int n, T *ap, int i, int j, int rows, int cols,
                 T *a, int lda) {
    int info = -1;
    if (layout == kRowMajor || layout == kColMajor) {
        const int position = copy<T, kPack>(layout == kRowMajor, uplo, trans, n, ap, i, j, rows, cols, a, lda);
        info = position == 0 ? 0 : -(position + 1);
    }
    if (info != 0) lapacke_illegal_argument(name, info);
    return info;
}
}  // namespace

#define ZRV_TP_FORTRAN(NAME, T, AP_CONST, A_CONST, PACK)                                                            \
    ZRV_REF_EXPORT void ZRV_##NAME(const char *uplo, const char *trans, const int *n, AP_CONST T *ap, const int *i, \
                                   const int *j, const int *rows, const int *cols, A_CONST T *a, const int *lda,   \
                                   int *info, size_t, size_t) {                                                    \
        fortran_form<T, PACK>("ZRV_" #NAME, uplo, trans, n, const_cast<T *>(ap), i, j, rows, cols,                 \
                              const_cast<T *>(a), lda, info);                                                      \
    }
#define ZRV_TP_LAPACKE(NAME, T, AP_CONST, A_CONST, PACK)                                                             \
    ZRV_REF_EXPORT int LAPACKE_zrv_##NAME##_work(int layout, char uplo, char trans, int n, AP_CONST T *ap, int i,    \
                                                 int j, int rows, int cols, A_CONST T *a, int lda) {                 \
        return lapacke_form<T, PACK>("LAPACKE_zrv_" #NAME "_work", layout, uplo, trans, n, const_cast<T *>(ap), i, \
                                     j, rows, cols, const_cast<T *>(a), lda);                                        \
    }                                                                                                                \
    ZRV_REF_EXPORT int LAPACKE_zrv_##NAME(int layout, char uplo, char trans, int n, AP_CONST T *ap, int i, int j,    \
                                          int rows, int cols, A_CONST T *a, int lda) {                               \
        if (layout != kRowMajor && layout != kColMajor) {                                                            \
            lapacke_illegal_argument("LAPACKE_zrv_" #NAME, -1);                                                      \
            return -1;                                                                                               \
        }                                                                                                            \
        return LAPACKE_zrv_##NAME##_work(layout, uplo, trans, n, ap, i, j, rows, cols, a, lda);                      \
    }
#define ZRV_TP_ALL(p, P, T)                                  \
    ZRV_TP_FORTRAN(P##TPPACK, T, , const, true)              \
    ZRV_TP_FORTRAN(P##TPUNPACK, T, const, , false)           \
    ZRV_TP_LAPACKE(p##tppack, T, , const, true)              \
    ZRV_TP_LAPACKE(p##tpunpack, T, const, , false)

ZRV_TP_ALL(s, S, float)
ZRV_TP_ALL(d, D, double)
ZRV_TP_ALL(c, C, c8)
ZRV_TP_ALL(z, Z, c16)
