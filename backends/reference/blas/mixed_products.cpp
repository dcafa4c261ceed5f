// Products of a real matrix with complex data, and two matrix-vector products with one matrix:
//
//   SCGEMM, DZGEMM   C := alpha * op(A) * op(B) + beta * C, A real, B and C complex, alpha and
//       beta complex; TRANSA 'C' is 'T' for the real A, TRANSB 'C' conjugates B.
//   SCGEMV, DZGEMV   y := alpha * op(A) * x + beta * y, A real, x and y complex.
//   ?GEM2VU   y1 := alpha * A * x1 + beta * y1 and y2 := alpha * A^T * x2 + beta * y2
//   ?GEM2VC   the same with A^H in the second product.
//
// A real matrix times complex data is two real products, one for the real parts and one for the
// imaginary parts, half the work of the complex product of a complex copy of A. They run on
// OpenBLAS's real routines: the complex operand, times alpha, is split into real and imaginary
// columns in blocks that fit a bounded workspace (allocated, or on the stack when allocation
// fails), so any size runs. Arguments are checked in the order and with the positions of the
// standard routines (GEMM's and GEMV's, ?GEM2V*'s own list for those) and an illegal one is
// reported through xerbla_ under the routine's own name.
#include <cstdlib>

#include "blas_common.h"

namespace {
using namespace zrv_blas;

template <typename R>
struct ComplexOf;
template <>
struct ComplexOf<float> {
    using type = c8;
};
template <>
struct ComplexOf<double> {
    using type = c16;
};

// A real workspace of up to kWorkspace elements, or of kFallback on the stack: enough for one
// column of the largest blocks (2 (512 + 512) elements), so every size makes progress.
constexpr size_t kWorkspace = size_t{1} << 16, kFallback = 2048;
template <typename R>
struct Workspace {
    R fallback[kFallback];
    R *data;
    size_t size;
    explicit Workspace(size_t wanted) {
        if (wanted > kWorkspace) wanted = kWorkspace;
        data = wanted > kFallback ? static_cast<R *>(std::malloc(wanted * sizeof(R))) : nullptr;
        size = data != nullptr ? wanted : kFallback;
        if (data == nullptr) data = fallback;
    }
    ~Workspace() {
        if (data != fallback) std::free(data);
    }
};

// Y's element P counting in storage order (whatever the increment's sign).
template <typename T>
T &element(T *y, int p, int inc) {
    return y[static_cast<ptrdiff_t>(p) * (inc < 0 ? -inc : inc)];
}
// X's element L in the logical order BLAS gives a negative increment.
template <typename T>
const T &logical(const T *x, int l, int length, int inc) {
    return x[static_cast<ptrdiff_t>(inc > 0 ? l : l - (length - 1)) * inc];
}

template <typename C>
void scale(C beta, C *y, int n, int inc) {
    for (int p = 0; p < n; ++p) element(y, p, inc) = beta == C(0) ? C(0) : beta * element(y, p, inc);
}

template <typename R>
void real_complex_gemm(const char *name, const char *transa, const char *transb, const int *m_, const int *n_,
                       const int *k_, const typename ComplexOf<R>::type *alpha, const R *a, const int *lda_,
                       const typename ComplexOf<R>::type *b, const int *ldb_, const typename ComplexOf<R>::type *beta,
                       typename ComplexOf<R>::type *c, const int *ldc_) {
    using C = typename ComplexOf<R>::type;
    const char ta = upper(*transa), tb = upper(*transb);
    const int m = *m_, n = *n_, k = *k_, lda = *lda_, ldb = *ldb_, ldc = *ldc_;
    const bool a_plain = ta == 'N', b_plain = tb == 'N', b_conj = tb == 'C';
    int info = 0;
    if (!is_trans_code(ta))
        info = 1;
    else if (!is_trans_code(tb))
        info = 2;
    else if (m < 0)
        info = 3;
    else if (n < 0)
        info = 4;
    else if (k < 0)
        info = 5;
    else if (lda < max1(a_plain ? m : k))
        info = 8;
    else if (ldb < max1(b_plain ? k : n))
        info = 10;
    else if (ldc < max1(m))
        info = 13;
    if (info != 0) return zrv_ref::report_illegal_argument(name, info);
    const C al = *alpha, be = *beta;
    if (m == 0 || n == 0 || ((al == C(0) || k == 0) && be == C(1))) return;
    if (al == C(0) || k == 0) {
        for (int j = 0; j < n; ++j) scale(be, c + static_cast<ptrdiff_t>(j) * ldc, m, 1);
        return;
    }
    // Blocks of op(A) (mb x kb) and of C (mb x nb): the split columns of alpha * op(B)
    // (kb x 2 nb) and their product with op(A) (mb x 2 nb) fill the workspace.
    constexpr int kBlock = 512;
    const int mb0 = m < kBlock ? m : kBlock, kb0 = k < kBlock ? k : kBlock;
    Workspace<R> work(2 * size_t(mb0 + kb0) * n);
    const int nb = static_cast<int>(work.size / (2 * size_t(mb0 + kb0))) < n
                       ? static_cast<int>(work.size / (2 * size_t(mb0 + kb0)))
                       : n;
    const R one = 1, zero = 0;
    const char plain = 'N';
    for (int j0 = 0; j0 < n; j0 += nb) {
        const int w = n - j0 < nb ? n - j0 : nb, w2 = 2 * w;
        for (int i0 = 0; i0 < m; i0 += mb0) {
            const int h = m - i0 < mb0 ? m - i0 : mb0;
            R *split = work.data, *product = work.data + 2 * size_t(kb0) * w;
            for (int l0 = 0; l0 < k; l0 += kb0) {
                const int d = k - l0 < kb0 ? k - l0 : kb0;
                for (int jj = 0; jj < w; ++jj)
                    for (int l = 0; l < d; ++l) {
                        const ptrdiff_t row = l0 + l, column = j0 + jj;
                        C v = b[b_plain ? row + column * ldb : column + row * ldb];
                        if (b_conj) v = ~v;
                        v *= al;
                        split[l + ptrdiff_t(jj) * d] = __real__ v;
                        split[l + ptrdiff_t(w + jj) * d] = __imag__ v;
                    }
                const R *a_block = a + (a_plain ? i0 + ptrdiff_t(l0) * lda : l0 + ptrdiff_t(i0) * lda);
                gemm<R>()(&ta, &plain, &h, &w2, &d, &one, a_block, &lda, split, &d, l0 == 0 ? &zero : &one, product, &h,
                          1, 1);
            }
            for (int jj = 0; jj < w; ++jj)
                for (int i = 0; i < h; ++i) {
                    C &cij = c[i0 + i + ptrdiff_t(j0 + jj) * ldc];
                    C p;
                    __real__ p = product[i + ptrdiff_t(jj) * h];
                    __imag__ p = product[i + ptrdiff_t(w + jj) * h];
                    cij = be == C(0) ? p : be * cij + p;
                }
        }
    }
}

template <typename R>
void real_complex_gemv(const char *name, const char *trans, const int *m_, const int *n_,
                       const typename ComplexOf<R>::type *alpha, const R *a, const int *lda_,
                       const typename ComplexOf<R>::type *x, const int *incx_, const typename ComplexOf<R>::type *beta,
                       typename ComplexOf<R>::type *y, const int *incy_) {
    using C = typename ComplexOf<R>::type;
    const char t = upper(*trans);
    const int m = *m_, n = *n_, lda = *lda_, incx = *incx_, incy = *incy_;
    int info = 0;
    if (!is_trans_code(t))
        info = 1;
    else if (m < 0)
        info = 2;
    else if (n < 0)
        info = 3;
    else if (lda < max1(m))
        info = 6;
    else if (incx == 0)
        info = 8;
    else if (incy == 0)
        info = 11;
    if (info != 0) return zrv_ref::report_illegal_argument(name, info);
    const C al = *alpha, be = *beta;
    if (m == 0 || n == 0 || (al == C(0) && be == C(1))) return;
    const bool plain = t == 'N';
    const int lenx = plain ? n : m, leny = plain ? m : n;
    if (be != C(1)) scale(be, y, leny, incy);
    if (al == C(0)) return;
    // y's real and imaginary parts are real vectors of increment 2 incy; alpha * x is split
    // into the two halves of the workspace, a block of columns of op(A) at a time.
    Workspace<R> work(2 * size_t(lenx));
    const int block = static_cast<int>(work.size / 2) < lenx ? static_cast<int>(work.size / 2) : lenx;
    R *re = work.data, *im = work.data + block;
    R *y_re = reinterpret_cast<R *>(y), *y_im = y_re + 1;
    const int one_inc = 1, incy2 = 2 * incy;
    const R one = 1;
    for (int l0 = 0; l0 < lenx; l0 += block) {
        const int d = lenx - l0 < block ? lenx - l0 : block;
        for (int l = 0; l < d; ++l) {
            const C v = al * logical(x, l0 + l, lenx, incx);
            re[l] = __real__ v;
            im[l] = __imag__ v;
        }
        const R *a_block = a + (plain ? ptrdiff_t(l0) * lda : l0);
        const int rows = plain ? m : d, cols = plain ? d : n;
        gemv<R>()(&t, &rows, &cols, &one, a_block, &lda, re, &one_inc, &one, y_re, &incy2, 1);
        gemv<R>()(&t, &rows, &cols, &one, a_block, &lda, im, &one_inc, &one, y_im, &incy2, 1);
    }
}

// Two products with one matrix: GEMV with A, then GEMV with A^T (A^H when CONJUGATE).
template <typename T>
void gem2v(const char *name, bool conjugate, const int *m, const int *n, const T *alpha, const T *a, const int *lda,
           const T *x1, const int *incx1, const T *x2, const int *incx2, const T *beta, T *y1, const int *incy1, T *y2,
           const int *incy2) {
    int info = 0;
    if (*m < 0)
        info = 1;
    else if (*n < 0)
        info = 2;
    else if (*lda < max1(*m))
        info = 5;
    else if (*incx1 == 0)
        info = 7;
    else if (*incx2 == 0)
        info = 9;
    else if (*incy1 == 0)
        info = 12;
    else if (*incy2 == 0)
        info = 14;
    if (info != 0) return zrv_ref::report_illegal_argument(name, info);
    const char plain = 'N', transposed = conjugate ? 'C' : 'T';
    gemv<T>()(&plain, m, n, alpha, a, lda, x1, incx1, beta, y1, incy1, 1);
    gemv<T>()(&transposed, m, n, alpha, a, lda, x2, incx2, beta, y2, incy2, 1);
}
}  // namespace

#define ZRV_REAL_COMPLEX(NAME_GEMM, NAME_GEMV, R, C)                                                                 \
    ZRV_REF_EXPORT void NAME_GEMM(const char *transa, const char *transb, const int *m, const int *n, const int *k,  \
                                  const C *alpha, const R *a, const int *lda, const C *b, const int *ldb,            \
                                  const C *beta, C *c, const int *ldc, size_t, size_t) {                             \
        real_complex_gemm<R>(#NAME_GEMM, transa, transb, m, n, k, alpha, a, lda, b, ldb, beta, c, ldc);              \
    }                                                                                                                \
    ZRV_REF_EXPORT void NAME_GEMV(const char *trans, const int *m, const int *n, const C *alpha, const R *a,         \
                                  const int *lda, const C *x, const int *incx, const C *beta, C *y, const int *incy, \
                                  size_t) {                                                                          \
        real_complex_gemv<R>(#NAME_GEMV, trans, m, n, alpha, a, lda, x, incx, beta, y, incy);                        \
    }
ZRV_REAL_COMPLEX(SCGEMM, SCGEMV, float, c8)
ZRV_REAL_COMPLEX(DZGEMM, DZGEMV, double, c16)

#define ZRV_GEM2V(NAME, conjugate, T)                                                                                 \
    ZRV_REF_EXPORT void NAME(const int *m, const int *n, const T *alpha, const T *a, const int *lda, const T *x1,     \
                             const int *incx1, const T *x2, const int *incx2, const T *beta, T *y1, const int *incy1, \
                             T *y2, const int *incy2) {                                                               \
        gem2v<T>(#NAME, conjugate, m, n, alpha, a, lda, x1, incx1, x2, incx2, beta, y1, incy1, y2, incy2);            \
    }
ZRV_GEM2V(SGEM2VU, false, float)
ZRV_GEM2V(DGEM2VU, false, double)
ZRV_GEM2V(CGEM2VC, true, c8)
ZRV_GEM2V(ZGEM2VC, true, c16)
