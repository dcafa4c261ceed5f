// ?SYRDB (S, D) and ?HERDB (C, Z): reduction of a symmetric (Hermitian) matrix to real
// symmetric tridiagonal form T = Q^H A Q through band form, composed of LAPACK's two stages:
// ?SYTRD_SY2SB / ?HETRD_HE2HB reduce A to the band matrix B = Q1^H A Q1 with KD off-diagonals,
// ?SBTRD / ?HBTRD reduce B to T = Q2^H B Q2, and Q = Q1 Q2.
//
//   ?SYRDB(JOBZ, UPLO, N, KD, A, LDA, D, E, TAU, Z, LDZ, WORK, LWORK, INFO)
//   JOBZ = 'N': A is reduced to T only; on exit A's UPLO triangle holds B in its band (diagonal and
//        KD off-diagonals) and, outside the band, the reflectors of Q1 (with TAU(1:N-KD)), as
//        ?SYTRD_SY2SB leaves them.
//   JOBZ = 'V': the same, and A is overwritten by the N x N matrix Q.
//   JOBZ = 'U': as 'N', and Z (N x N, LDZ >= N) is overwritten by Z * Q.
//   D(1:N), E(1:N-1): the diagonal and off-diagonal of T. KD >= 1 (KD >= N leaves A as B).
//   LWORK = -1 is a workspace query (WORK(1) := the size the composition uses). Any LWORK >= 1 is
//   accepted: a workspace shorter than that size is made up by an allocation of the core (INFO =
//   -13 only if that allocation fails), since the two stages' needs are LAPACK's, not a formula
//   this routine could promise.
// Illegal arguments: JOBZ 1, UPLO 2, N 3, KD 4, LDA 6, LDZ 11, LWORK 13, through xerbla_.
#include <cstdlib>

#include "common.h"

namespace {
using namespace zrv_extras;

template <typename T>
using Real = typename Precision<T>::Real;

template <typename T>
using ToBand = void(const char *, const int *, const int *, T *, const int *, T *, const int *, T *, T *, const int *,
                    int *, size_t);
template <typename T>
using BandToTridiagonal = void(const char *, const char *, const int *, const int *, T *, const int *, Real<T> *,
                               Real<T> *, T *, const int *, T *, int *, size_t, size_t);
template <typename T>
using GenerateQ = void(const int *, const int *, const int *, T *, const int *, const T *, T *, const int *, int *);
template <typename T>
using ApplyQ = void(const char *, const char *, const int *, const int *, const int *, const T *, const int *,
                    const T *, T *, const int *, T *, const int *, int *, size_t, size_t);

void *to_band_slots[4], *band_slots[4], *generate_slots[4], *apply_qr_slots[4], *apply_lq_slots[4];
const char *const kToBand[4] = {"ssytrd_sy2sb_", "dsytrd_sy2sb_", "chetrd_he2hb_", "zhetrd_he2hb_"};
const char *const kBand[4] = {"ssbtrd_", "dsbtrd_", "chbtrd_", "zhbtrd_"};
const char *const kGenerate[4] = {"sorgqr_", "dorgqr_", "cungqr_", "zungqr_"};
const char *const kApplyQR[4] = {"sormqr_", "dormqr_", "cunmqr_", "zunmqr_"};
const char *const kApplyLQ[4] = {"sormlq_", "dormlq_", "cunmlq_", "zunmlq_"};

constexpr bool is_complex(int index) { return index >= 2; }

template <typename T>
int size_of(const T &query) {
    return static_cast<int>(std::real(query));
}

// The workspace the composition uses beyond the band: the largest of the stages' queries.
template <typename T>
int stage_workspace(char jobz, bool upper, int n, int kd, T *a, int lda, T *z, int ldz) {
    const char uplo = upper ? 'U' : 'L';
    const int ldab = kd + 1, query = -1, m = n - kd;
    T size{};
    int info = 0, most = n;
    wrapped<ToBand<T>, T>(to_band_slots, kToBand)(&uplo, &n, &kd, a, &lda, a, &ldab, a, &size, &query, &info, 1);
    if (size_of(size) > most) most = size_of(size);
    if (m > 0 && jobz == 'V') {
        wrapped<GenerateQ<T>, T>(generate_slots, kGenerate)(&m, &m, &m, a, &lda, a, &size, &query, &info);
        if (size_of(size) > most) most = size_of(size);
    }
    if (m > 0 && jobz == 'U') {
        const char side = 'R', trans = upper ? (is_complex(Precision<T>::index) ? 'C' : 'T') : 'N';
        auto *apply = upper ? wrapped<ApplyQ<T>, T>(apply_lq_slots, kApplyLQ)
                            : wrapped<ApplyQ<T>, T>(apply_qr_slots, kApplyQR);
        apply(&side, &trans, &n, &m, &m, a, &lda, a, z, &ldz, &size, &query, &info, 1, 1);
        if (size_of(size) > most) most = size_of(size);
    }
    return most;
}

// Q1 explicitly in A: its reflectors moved to the columns where ?ORGQR/?UNGQR expects them (the
// reflector of step j has its unit element at row j + KD), then generated in the trailing block.
template <typename T>
void form_q1(bool upper, int n, int kd, T *a, int lda, const T *tau, T *work, int lwork) {
    auto at = [a, lda](int r, int c) -> T & { return a[r + static_cast<ptrdiff_t>(c) * lda]; };
    const int m = n - kd;
    for (int j = m - 1; j >= 0; --j)
        for (int r = j + kd + 1; r < n; ++r) at(r, j + kd) = upper ? conjugate(at(j, r)) : at(r, j);
    int info = 0;
    wrapped<GenerateQ<T>, T>(generate_slots, kGenerate)(&m, &m, &m, &at(kd, kd), &lda, tau, work, &lwork, &info);
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            if (r < kd || c < kd) at(r, c) = T(r == c ? 1 : 0);
}

template <typename T>
void reduce(const char *name, const char *jobz_p, const char *uplo_p, const int *n_p, const int *kd_p, T *a,
            const int *lda_p, Real<T> *d, Real<T> *e, T *tau, T *z, const int *ldz_p, T *work, const int *lwork_p,
            int *info) {
    const char jobz = same_letter(jobz_p, 'V') ? 'V' : same_letter(jobz_p, 'U') ? 'U' : same_letter(jobz_p, 'N') ? 'N' : 0;
    const bool upper = same_letter(uplo_p, 'U');
    const int n = *n_p, kd_given = *kd_p, lda = *lda_p, ldz = *ldz_p, lwork = *lwork_p;
    const int least_n = n > 1 ? n : 1;
    *info = jobz == 0                                 ? -1
            : !upper && !same_letter(uplo_p, 'L')     ? -2
            : n < 0                                   ? -3
            : kd_given < 1                            ? -4
            : lda < least_n                           ? -6
            : ldz < (jobz == 'U' ? least_n : 1)       ? -11
            : lwork < 1 && lwork != -1                ? -13
                                                      : 0;
    if (*info != 0) {
        zrv_ref::report_illegal_argument(name, -*info);
        return;
    }
    // N - KD reflectors (none when KD >= N - 1); a KD beyond N - 1 changes nothing but the band's
    // size, so the stages get at most N - 1.
    const int m = n - kd_given, kd = kd_given < n - 1 ? kd_given : (n > 2 ? n - 1 : 1);
    const int band = (kd + 1) * n;
    const int needed = band + (n > 0 ? stage_workspace(jobz, upper, n, kd, a, lda, z, ldz) : 1);
    if (lwork == -1) {
        work[0] = T(static_cast<Real<T>>(needed));
        return;
    }
    if (n == 0) return;
    T *space = work;
    if (lwork < needed) {
        space = static_cast<T *>(std::malloc(sizeof(T) * static_cast<size_t>(needed)));
        if (space == nullptr) {
            *info = -13;
            return;
        }
    }
    T *ab = space, *rest = space + band;
    const int ldab = kd + 1, rest_size = needed - band;
    const char uplo = upper ? 'U' : 'L';
    int stage_info = 0;
    // With N <= KD + 1 the first stage has nothing to reduce and sets no TAU: Q1 = I.
    for (int j = 0; n <= kd + 1 && j < m; ++j) tau[j] = T(0);
    wrapped<ToBand<T>, T>(to_band_slots, kToBand)(&uplo, &n, &kd, a, &lda, ab, &ldab, tau, rest, &rest_size,
                                                  &stage_info, 1);
    // B into A's band, as the documented output (the two stages keep it in AB).
    for (int c = 0; c < n; ++c) {
        const int first = upper ? (c - kd > 0 ? c - kd : 0) : c, last = upper ? c : (c + kd < n - 1 ? c + kd : n - 1);
        for (int r = first; r <= last; ++r)
            a[r + static_cast<ptrdiff_t>(c) * lda] = ab[(upper ? kd + r - c : r - c) + static_cast<ptrdiff_t>(c) * ldab];
    }
    char vect = 'N';
    T *q = rest;
    int ldq = 1;
    if (jobz == 'V') {
        if (m > 0) form_q1(upper, n, kd, a, lda, tau, rest, rest_size);
        else
            for (int c = 0; c < n; ++c)
                for (int r = 0; r < n; ++r) a[r + static_cast<ptrdiff_t>(c) * lda] = T(r == c ? 1 : 0);
        vect = 'U', q = a, ldq = lda;
    } else if (jobz == 'U') {
        if (m > 0) {
            const char side = 'R', trans = upper ? (is_complex(Precision<T>::index) ? 'C' : 'T') : 'N';
            auto *apply = upper ? wrapped<ApplyQ<T>, T>(apply_lq_slots, kApplyLQ)
                                : wrapped<ApplyQ<T>, T>(apply_qr_slots, kApplyQR);
            const T *reflectors = upper ? a + static_cast<ptrdiff_t>(kd) * lda : a + kd;
            apply(&side, &trans, &n, &m, &m, reflectors, &lda, tau, z + static_cast<ptrdiff_t>(kd) * ldz, &ldz, rest,
                  &rest_size, &stage_info, 1, 1);
        }
        vect = 'U', q = z, ldq = ldz;
    }
    wrapped<BandToTridiagonal<T>, T>(band_slots, kBand)(&vect, &uplo, &n, &kd, ab, &ldab, d, e, q, &ldq, rest,
                                                        &stage_info, 1, 1);
    if (space != work) std::free(space);
}
}  // namespace

#define ZRV_RDB(NAME, T)                                                                                              \
    ZRV_REF_EXPORT void NAME(const char *jobz, const char *uplo, const int *n, const int *kd, T *a, const int *lda,   \
                             Real<T> *d, Real<T> *e, T *tau, T *z, const int *ldz, T *work, const int *lwork,         \
                             int *info, size_t, size_t) {                                                             \
        reduce<T>(#NAME, jobz, uplo, n, kd, a, lda, d, e, tau, z, ldz, work, lwork, info);                            \
    }

ZRV_RDB(SSYRDB, float)
ZRV_RDB(DSYRDB, double)
ZRV_RDB(CHERDB, c8)
ZRV_RDB(ZHERDB, c16)
