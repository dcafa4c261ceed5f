// Banded drivers ?FEAST_SBEV, ?FEAST_SBGV, ?FEAST_HBEV, ?FEAST_HBGV. A (KLA) and B (KLB) arrive in
// LAPACK's band layout by columns: uplo 'U' keeps A(i, j) at row kla + i - j, 'L' at row i - j,
// 'F' (both halves) at row kla + i - j of 2 kla + 1. Both are held as full bands in the wide
// precision; z B - A is factored as a complex band of half-width max(kla, klb) (zgbtrf/zgbtrs).
#include "driver.h"
#include "lapack.h"

namespace zrv_feast {
namespace {

// A Hermitian band matrix held as a full band of half-width K (2K + 1 rows per column).
template <typename W>
struct Band {
    // The half-width: entries with |i - j| > k are zero and are not stored.
    int k = 0;
    Buffer<W> v;
    // Column j holds rows j - k through j + k at offsets 0 through 2k. With k = 1, at(2, 3) reads
    // v[(1 + 2 - 3) + 3 * 3] = v[9]. It is valid only for |i - j| <= k.
    W at(int i, int j) const { return v[(k + i - j) + static_cast<size_t>(j) * (2 * k + 1)]; }
    template <typename T>
    bool load(int n, char uplo, int kl, const T *a, int lda) {
        k = kl;
        if (!v.allocate(static_cast<size_t>(2 * k + 1) * n)) return false;
        // 'L' keeps A(i, j) at row i - j of a, while 'U' and 'F' keep it at row kl + i - j, hence
        // the offset.
        const int shift = uplo == 'L' ? 0 : k;
        // Rows are clipped to 0..n-1, so band positions outside the matrix are never written, and
        // no reader here touches them.
        for (int j = 0; j < n; ++j)
            for (int i = j - k < 0 ? 0 : j - k; i <= j + k && i < n; ++i)
                v[(k + i - j) + static_cast<size_t>(j) * (2 * k + 1)] = hermitian_entry<W>(
                    uplo, i, j, [&](int r, int c) { return a[(shift + r - c) + static_cast<size_t>(c) * lda]; });
        return true;
    }
    // Y := this X for COLUMNS columns of length n.
    void multiply(int n, const W *x, W *y, int columns) const {
        for (int c = 0; c < columns; ++c) {
            const W *xc = x + static_cast<size_t>(c) * n;
            W *yc = y + static_cast<size_t>(c) * n;
            for (int i = 0; i < n; ++i) {
                W s(0);
                // Sums only over the band of row i, clipped to the matrix.
                for (int j = i - k < 0 ? 0 : i - k; j <= i + k && j < n; ++j) s += at(i, j) * xc[j];
                yc[i] = s;
            }
        }
    }
};

template <typename W>
class Banded {
public:
    template <typename T>
    bool load(int n, char uplo, int kla, const T *a, int lda, int klb, const T *b, int ldb) {
        n_ = n;
        // A null b selects the standard problem, in which B is the identity.
        standard_ = b == nullptr;
        if (!a_.load(n, uplo, kla, a, lda) || (!standard_ && !b_.load(n, uplo, klb, b, ldb))) return false;
        k_ = standard_ || kla >= klb ? kla : klb;
        // LAPACK's gbtrf with kl = ku = k_ needs 2k_ + 1 band rows plus k_ rows for pivoting
        // fill-in, so 3k_ + 1 rows; with k_ = 2 that is 7.
        ldlu_ = 3 * k_ + 1;
        return lu_.allocate(static_cast<size_t>(ldlu_) * n) && ipiv_.allocate(n);
    }
    bool b_definite() {
        const int k = b_.k;
        // pbtrf takes the upper band in k + 1 rows with the diagonal in the last row, so B(i, j)
        // goes to row k + i - j.
        Buffer<W> upper(static_cast<size_t>(k + 1) * n_);
        if (!upper) return false;
        for (int j = 0; j < n_; ++j)
            for (int i = j - k < 0 ? 0 : j - k; i <= j; ++i)
                upper[(k + i - j) + static_cast<size_t>(j) * (k + 1)] = b_.at(i, j);
        // The Cholesky factorisation succeeds only for a positive definite B.
        return pbtrf<W>(n_, k, upper);
    }
    int factor(c16 ze) {
        // Cleared on every call because gbtrf overwrites lu_, and the fill-in rows must start at
        // zero for each new ze.
        for (size_t p = 0; p < static_cast<size_t>(ldlu_) * n_; ++p) lu_[p] = 0;
        for (int j = 0; j < n_; ++j)
            for (int i = j - k_ < 0 ? 0 : j - k_; i <= j + k_ && i < n_; ++i) {
                const int d = i - j < 0 ? j - i : i - j;
                // Entries beyond the narrower matrix's width are zero, and the standard problem
                // uses the identity for B.
                const c16 bij = standard_ ? c16(i == j ? 1 : 0) : (d <= b_.k ? widen<c16>(b_.at(i, j)) : c16(0));
                const c16 aij = d <= a_.k ? widen<c16>(a_.at(i, j)) : c16(0);
                // Stored at row 2k_ + i - j, the place gbtrf expects it below its k_ fill-in rows.
                lu_[(2 * k_ + i - j) + static_cast<size_t>(j) * ldlu_] = ze * bij - aij;
            }
        // Any nonzero gbtrf info, including a singular z B - A, is reported as kInnerSolver.
        return gbtrf(n_, k_, lu_, ldlu_, ipiv_) == 0 ? 0 : kInnerSolver;
    }
    int solve(bool adjoint, c16 *x, int columns) {
        // 'C' solves with the conjugate transpose of z B - A, reusing the same factors.
        gbtrs(adjoint ? 'C' : 'N', n_, k_, columns, lu_, ldlu_, ipiv_, x);
        return 0;
    }
    void multiply(bool b, const W *in, W *out, int columns) {
        // In the standard problem B is the identity, so B X is a copy of X.
        if (b && standard_)
            std::memcpy(out, in, sizeof(W) * n_ * columns);
        else
            (b ? b_ : a_).multiply(n_, in, out, columns);
    }

private:
    int n_ = 0, k_ = 0, ldlu_ = 1;
    bool standard_ = true;
    Band<W> a_, b_;
    Buffer<c16> lu_;
    Buffer<int> ipiv_;
};

// Whether KL and LD describe a valid band layout for uplo and n.
bool band_ok(char uplo, int n, int kl, int ld) {
    // Example: n = 5 and kl = 2 need ld >= 3 for 'U' or 'L' and ld >= 5 for 'F'; kl must also be
    // below n.
    return kl >= 0 && kl < n && ld >= (uplo == 'F' ? 2 * kl + 1 : kl + 1);
}

template <typename T>
void banded(const char *uplo, const int *n, const int *kla, const T *a, const int *lda, const int *klb, const T *b,
            const int *ldb, const Call<T> &c) {
    if (c.info == nullptr) return;
    // The generalised macro passes 9 and the standard one 6, so this value tells the two forms
    // apart.
    const bool generalised = c.first == 9;
    const void *matrices[] = {uplo, n, kla, a, lda, klb, b, ldb};
    int status = check_call(c, matrices, generalised ? 8 : 5, n ? *n : 0, false, generalised);
    const char tri = status == 0 ? triangle(uplo) : 0;
    // The checks stop at the first failure, so the reported position is the first failing one in
    // the order uplo, kla, lda, klb, ldb.
    if (status == 0 && tri == 0) status = bad_argument(1);
    if (status == 0 && (*kla < 0 || *kla >= *n)) status = bad_argument(3);
    if (status == 0 && !band_ok(tri, *n, *kla, *lda)) status = bad_argument(5);
    if (status == 0 && generalised && (*klb < 0 || *klb >= *n)) status = bad_argument(6);
    if (status == 0 && generalised && !band_ok(tri, *n, *klb, *ldb)) status = bad_argument(8);
    if (status != 0) {
        *c.info = status;
        return;
    }
    Banded<Wide<T>> op;
    // The standard form passes klb 0, no b and ldb 1, which load treats as B = I.
    if (!op.load(*n, tri, *kla, a, *lda, generalised ? *klb : 0, generalised ? b : nullptr, generalised ? *ldb : 1)) {
        *c.info = kAllocation;
        return;
    }
    // The definiteness of B is checked only when fpm[kCheckDefinite] is 1.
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

#define ZRV_FEAST_BEV(NAME, T)                                                                           \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const int *kla, const T *a, const int *lda, \
                             ZRV_FEAST_TAIL(T)) {                                                        \
        zrv_feast::banded<T>(uplo, n, kla, a, lda, nullptr, nullptr, nullptr, ZRV_FEAST_CALL(T, 6));     \
    }
#define ZRV_FEAST_BGV(NAME, T)                                                                           \
    ZRV_REF_EXPORT void NAME(const char *uplo, const int *n, const int *kla, const T *a, const int *lda, \
                             const int *klb, const T *b, const int *ldb, ZRV_FEAST_TAIL(T)) {            \
        zrv_feast::banded<T>(uplo, n, kla, a, lda, klb, b, ldb, ZRV_FEAST_CALL(T, 9));                   \
    }
// Real types give the symmetric drivers and complex types the Hermitian ones, each in a standard
// and a generalised form.
ZRV_FEAST_BEV(SFEAST_SBEV, float)
ZRV_FEAST_BEV(DFEAST_SBEV, double)
ZRV_FEAST_BEV(CFEAST_HBEV, c8)
ZRV_FEAST_BEV(ZFEAST_HBEV, c16)
ZRV_FEAST_BGV(SFEAST_SBGV, float)
ZRV_FEAST_BGV(DFEAST_SBGV, double)
ZRV_FEAST_BGV(CFEAST_HBGV, c8)
ZRV_FEAST_BGV(ZFEAST_HBGV, c16)
