// Dense drivers ?FEAST_SYEV, ?FEAST_SYGV, ?FEAST_HEEV, ?FEAST_HEGV: full copies of A (and B) in
// the wide precision, LU of z B - A per contour point (zgetrf/zgetrs; the conjugate-transposed
// solve reuses it), products by GEMM.
#include "driver.h"
#include "lapack.h"

namespace zrv_feast {
namespace {

// Keeps A, and B for generalised problems, as full column-major n x n copies in the wide
// precision, with a complex LU workspace and pivots. load must run first; drive then calls factor
// at each contour point before the solves that reuse it.
template <typename W>
class Dense {
public:
    template <typename T>
    bool load(int n, char uplo, const T *a, int lda, const T *b, int ldb) {
        n_ = n;
        const size_t nn = static_cast<size_t>(n) * n;
        // An allocation failure makes load return false, which dense reports as kAllocation. When
        // b is null, b_ stays unallocated, and factor and multiply read that as B = I.
        if (!a_.allocate(nn) || !lu_.allocate(nn) || !ipiv_.allocate(n)) return false;
        if (b != nullptr && !b_.allocate(nn)) return false;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Column-major index: with n = 3, i = 1 and j = 2, p = 7.
                const size_t p = i + static_cast<size_t>(j) * n;
                a_[p] =
                    hermitian_entry<W>(uplo, i, j, [&](int r, int c) { return a[r + static_cast<size_t>(c) * lda]; });
                if (b != nullptr)
                    b_[p] = hermitian_entry<W>(uplo, i, j,
                                               [&](int r, int c) { return b[r + static_cast<size_t>(c) * ldb]; });
            }
        return true;
    }
    bool b_definite() {
        Buffer<W> copy(static_cast<size_t>(n_) * n_);
        if (!copy) return false;
        std::memcpy(copy.get(), b_.get(), sizeof(W) * n_ * n_);
        // potrf works on a copy so that b_ keeps B for the later products. The result is true only
        // when the Cholesky factorisation succeeds.
        return potrf<W>(n_, copy);
    }
    int factor(c16 ze) {
        for (size_t p = 0; p < static_cast<size_t>(n_) * n_; ++p) {
            const c16 bp = b_ ? widen<c16>(b_[p]) : c16(p % (n_ + 1) == 0 ? 1 : 0);
            lu_[p] = ze * bp - widen<c16>(a_[p]);
        }
        // A nonzero getrf info becomes kInnerSolver, which drive stores as info before leaving its
        // loop.
        return getrf(n_, lu_, ipiv_) == 0 ? 0 : kInnerSolver;
    }
    int solve(bool adjoint, c16 *x, int columns) {
        // getrs' info is not read, so solve always returns 0.
        getrs(adjoint ? 'C' : 'N', n_, columns, lu_, ipiv_, x);
        return 0;
    }
    void multiply(bool b, const W *in, W *out, int columns) {
        // A standard problem has B = I, so B times the block is a copy of it.
        if (b && !b_) {
            std::memcpy(out, in, sizeof(W) * n_ * columns);
            return;
        }
        // All leading dimensions are n_. drive passes in and out already offset to the first
        // requested column.
        gemm<W>('N', n_, columns, n_, b ? b_.get() : a_.get(), n_, in, n_, out, n_);
    }

private:
    int n_ = 0;
    Buffer<W> a_, b_;
    Buffer<c16> lu_;
    Buffer<int> ipiv_;
};

// B may be null (standard problem); positions are the routine's argument numbers.
template <typename T>
void dense(const char *uplo, const int *n, const T *a, const int *lda, const T *b, const int *ldb, const Call<T> &c) {
    if (c.info == nullptr) return;
    // fpm is argument 7 after b and ldb, and argument 5 without them, as the macros below pass.
    const bool generalised = c.first == 7;
    const void *matrices[] = {uplo, n, a, lda, b, ldb};
    // Only the first 4 arguments are null-checked for a standard problem, so b and ldb may be null
    // there.
    int status = check_call(c, matrices, generalised ? 6 : 4, n ? *n : 0, false, generalised);
    const char tri = status == 0 ? triangle(uplo) : 0;
    if (status == 0 && tri == 0) status = bad_argument(1);
    if (status == 0 && *lda < *n) status = bad_argument(4);
    if (status == 0 && generalised && *ldb < *n) status = bad_argument(6);
    if (status != 0) {
        *c.info = status;
        return;
    }
    Dense<Wide<T>> op;
    // For a standard problem ldb is passed as 0, and load never reads it.
    if (!op.load(*n, tri, a, *lda, generalised ? b : nullptr, generalised ? *ldb : 0)) {
        *c.info = kAllocation;
        return;
    }
    // B's definiteness is checked only when fpm[27] is 1.
    if (generalised && c.fpm[kCheckDefinite] == 1 && !op.b_definite()) {
        *c.info = kNotDefinite;
        return;
    }
    drive<T>(op, *n, c);
}

}  // namespace
}  // namespace zrv_feast

using zrv_feast::c16;
using zrv_feast::c8;

#define ZRV_FEAST_EV(NAME, T)                                                                                 \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const T *a, const int *lda, ZRV_FEAST_TAIL(T)) { \
        zrv_feast::dense<T>(uplo, n, a, lda, nullptr, nullptr, ZRV_FEAST_CALL(T, 5));                         \
    }
#define ZRV_FEAST_GV(NAME, T)                                                                                        \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const T *a, const int *lda, const T *b, const int *ldb, \
                             ZRV_FEAST_TAIL(T)) {                                                                    \
        zrv_feast::dense<T>(uplo, n, a, lda, b, ldb, ZRV_FEAST_CALL(T, 7));                                          \
    }
ZRV_FEAST_EV(SFEAST_SYEV, float)
ZRV_FEAST_EV(DFEAST_SYEV, double)
ZRV_FEAST_EV(CFEAST_HEEV, c8)
ZRV_FEAST_EV(ZFEAST_HEEV, c16)
ZRV_FEAST_GV(SFEAST_SYGV, float)
ZRV_FEAST_GV(DFEAST_SYGV, double)
ZRV_FEAST_GV(CFEAST_HEGV, c8)
ZRV_FEAST_GV(ZFEAST_HEGV, c16)
