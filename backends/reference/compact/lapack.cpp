// Compact LAPACK: factorisations of every matrix of a compact batch (lanes.h), with the
// published C prototypes (layout, sizes, the compact array and its leading dimension, ..., format,
// nm), which the Fortran-style upper-case names of these routines share:
//
//   ZRV_?GETRFNP_COMPACT(layout, m, n, ap, ldap, info, format, nm)   A = L * U without pivoting.
//   ZRV_?GETRINP_COMPACT(layout, n, ap, ldap, work, lwork, info, format, nm)   inv(A) from it.
//   ZRV_?GEQRF_COMPACT(layout, m, n, ap, ldap, taup, work, lwork, info, format, nm)   A = Q * R,
//       Q's reflectors stored as GEQRF stores them, their scalars in the compact array TAUP
//       (min(m, n) elements per matrix, grouped like AP with leading dimension min(m, n)).
//   ZRV_?POTRF_COMPACT(layout, uplo, n, ap, ldap, info, format, nm)   Cholesky, uplo 121/122.
//
// INFO is one integer: 0, -i for an illegal argument i (also reported through xerbla_), or the
// first (smallest) index i at which some matrix of the batch has a zero pivot (GETRFNP, GETRINP)
// or a leading minor that is not positive definite (POTRF). Unlike LAPACK, the other matrices and
// the rest of that one are still computed, lane by lane; a failing matrix holds what the
// arithmetic gives (infinities, NaN). The computations keep no work space: WORK/LWORK are
// accepted for the published interface, LWORK = -1 returns 1 in WORK(1) and any LWORK >= 1 works.
#include <algorithm>
#include <cmath>

#include "../core.h"
#include "lanes.h"

namespace {
using namespace zrv_compact;

template <typename T>
using Real = typename Scalar<T>::Real;

bool bad(const char *name, int position, int *info) {
    *info = -position;
    zrv_ref::report_illegal_argument(name, position);
    return true;
}

// Arguments common to the four routines.
template <typename T>
struct Batch {
    int layout, m, n;
    Real<T> *ap;
    int ldap, format, nm;
    int *info;
};

// Runs F<B>::group(view, lanes in use, info) over each group of the batch.
template <typename T, template <int> class F, typename... Extra>
void for_groups(const Batch<T> &b, Extra... extra) {
    const auto run = [&](auto width) {
        constexpr int B = decltype(width)::value;
        using L = Lane<T, B>;
        const ptrdiff_t group_reals =
            static_cast<ptrdiff_t>(b.ldap) * (b.layout == kRowMajor ? b.m : b.n) * View<T, B>::kReals;
        const int groups = (b.nm + L::kLanes - 1) / L::kLanes;
        for (int g = 0; g < groups; ++g) {
            View<T, B> a{b.ap + g * group_reals, 0, 0};
            strides(b.layout, b.ldap, &a.rs, &a.cs);
            F<B>::group(a, std::min(L::kLanes, b.nm - g * L::kLanes), b.info, g, extra...);
        }
    };
    switch (format_bytes(b.format)) {
    case 16: run(std::integral_constant<int, 16>()); break;
    case 32: run(std::integral_constant<int, 32>()); break;
    case 64: run(std::integral_constant<int, 64>()); break;
    default: break;
    }
}

// Records index I (1-based) as INFO if some lane in use fails and no smaller index did.
template <typename L>
void note(const L &x, int used, int i, int *info, bool (*fails)(const L &, int)) {
    if (*info != 0 && *info <= i) return;
    for (int l = 0; l < used; ++l)
        if (fails(x, l)) {
            *info = i;
            return;
        }
}
template <typename L>
bool is_zero(const L &x, int l) {
    return x.zero_at(l);
}

// Unblocked right-looking LU of the M x N matrix, a zero pivot's column left unscaled (as GETF2).
template <typename T>
struct Getrfnp {
    template <int B>
    struct At {
        static void group(const View<T, B> &a, int used, int *info, int, int m, int n) {
            using L = Lane<T, B>;
            for (int k = 0; k < std::min(m, n); ++k) {
                const L pivot = a.get(k, k);
                note<L>(pivot, used, k + 1, info, is_zero<L>);
                const L r = pivot.reciprocal_or_one();
                const ptrdiff_t step = a.row_step();
                Real<T> *const column = a.at(k + 1, k);
                Real<T> *p = column;
                for (int i = k + 1; i < m; ++i, p += step) (L::load(p) * r).store(p);
                for (int j = k + 1; j < n; ++j) {  // A(k+1:, j) -= L(k+1:, k) * U(k, j)
                    const L u = a.get(k, j);
                    Real<T> *q = a.at(k + 1, j);
                    p = column;
                    for (int i = k + 1; i < m; ++i, p += step, q += step) (L::load(q) - L::load(p) * u).store(q);
                }
            }
        }
    };
};

// inv(A) = inv(U) * inv(L) in place: both triangles inverted where they are, then the product
// formed row by row, each row from left to right, so that every entry is overwritten only after
// its last use.
template <typename T>
struct Getrinp {
    template <int B>
    struct At {
        static void group(const View<T, B> &a, int used, int *info, int, int n) {
            using L = Lane<T, B>;
            const L one = L::splat(T(1));
            for (int j = 0; j < n; ++j) {  // inv(U), column j from its top
                const L d = a.get(j, j);
                note<L>(d, used, j + 1, info, is_zero<L>);
                const L inverse = one / d;
                a.put(j, j, inverse);
                for (int i = 0; i < j; ++i) {  // inv(U)(0:j, 0:j) * U(0:j, j), then times -inverse
                    L sum = L::zero();
                    for (int p = i; p < j; ++p) sum = sum + a.get(i, p) * a.get(p, j);
                    a.put(i, j, sum);
                }
                const L minus = -inverse;
                for (int i = 0; i < j; ++i) a.put(i, j, a.get(i, j) * minus);
            }
            for (int j = n - 2; j >= 0; --j)  // inv(L), unit diagonal, columns from the last
                for (int i = n - 1; i > j; --i) {
                    L sum = a.get(i, j);
                    for (int p = j + 1; p < i; ++p) sum = sum + a.get(i, p) * a.get(p, j);
                    a.put(i, j, -sum);
                }
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const int first = std::max(i, j);
                    L sum = first == j ? a.get(i, j) : a.get(i, first) * a.get(first, j);  // L(j, j) = 1
                    for (int p = first + 1; p < n; ++p) sum = sum + a.get(i, p) * a.get(p, j);
                    a.put(i, j, sum);
                }
        }
    };
};

// Householder QR as GEQR2: H(k) = I - tau v v^H with v(k) = 1, beta = -sign(Re alpha) * norm.
template <typename T>
struct Geqrf {
    template <int B>
    struct At {
        static void group(const View<T, B> &a, int, int *, int g, int m, int n, Real<T> *taup) {
            using L = Lane<T, B>;
            using R = Real<T>;
            const int kmin = std::min(m, n);
            R *taus = taup + static_cast<ptrdiff_t>(g) * kmin * View<T, B>::kReals;
            for (int k = 0; k < kmin; ++k) {
                L norm2 = L::zero();
                for (int i = k + 1; i < m; ++i) norm2 = norm2 + a.get(i, k).norm2();
                const L alpha = a.get(k, k);
                L tau = L::zero(), scale = L::zero(), beta = alpha;
                for (int l = 0; l < L::kLanes; ++l) {
                    const R ar = alpha.real(l), ai = alpha.imag(l), xnorm2 = norm2.real(l);
                    if (xnorm2 == 0 && ai == 0) continue;  // H = I
                    const R b = -std::copysign(std::sqrt(ar * ar + ai * ai + xnorm2), ar);
                    tau.set(l, (b - ar) / b, -ai / b);
                    const R dr = ar - b, den = dr * dr + ai * ai;  // scale = 1 / (alpha - beta)
                    scale.set(l, dr / den, -ai / den);
                    beta.set(l, b, 0);
                }
                for (int i = k + 1; i < m; ++i) a.put(i, k, a.get(i, k) * scale);
                a.put(k, k, beta);
                tau.store(taus + k * View<T, B>::kReals);
                const L ctau = tau.conj();
                for (int j = k + 1; j < n; ++j) {  // A(k:, j) -= conj(tau) * v * (v^H A(k:, j))
                    L w = a.get(k, j);
                    for (int i = k + 1; i < m; ++i) w = w + a.get(i, k).conj() * a.get(i, j);
                    const L f = ctau * w;
                    a.put(k, j, a.get(k, j) - f);
                    for (int i = k + 1; i < m; ++i) a.put(i, j, a.get(i, j) - a.get(i, k) * f);
                }
            }
        }
    };
};

// Cholesky, lower: L(j, j) = sqrt(A(j, j) - sum |L(j, p)|^2), L(i, j) = (A(i, j) - sum L(i, p)
// conj(L(j, p))) / L(j, j). The upper factor U = L^H is the lower one of the transposed view with
// the values conjugated on the way in and out.
template <typename T>
struct Potrf {
    template <int B>
    struct At {
        static void group(const View<T, B> &stored, int used, int *info, int, int n, bool upper) {
            using L = Lane<T, B>;
            const View<T, B> a = upper ? stored.transposed() : stored;
            const auto get = [&](int i, int j) { return upper ? a.get(i, j).conj() : a.get(i, j); };
            const auto put = [&](int i, int j, const L &x) { a.put(i, j, upper ? x.conj() : x); };
            for (int j = 0; j < n; ++j) {
                L d = get(j, j);
                for (int p = 0; p < j; ++p) d = d - get(j, p).norm2();
                L root = L::zero();
                bool failed = false;
                for (int l = 0; l < L::kLanes; ++l) {
                    const auto x = d.real(l);
                    if (!(x > 0) && l < used) failed = true;
                    root.set(l, std::sqrt(x), 0);
                }
                if (failed && (*info == 0 || *info > j + 1)) *info = j + 1;
                put(j, j, root);
                for (int i = j + 1; i < n; ++i) {
                    L x = get(i, j);
                    for (int p = 0; p < j; ++p) x = x - get(i, p) * get(j, p).conj();
                    put(i, j, x / root);
                }
            }
        }
    };
};

template <typename T>
bool batch_ok(const char *name, const Batch<T> &b, int m_position, int n_position, int ld_position,
              int format_position) {
    return !((b.layout != kRowMajor && b.layout != kColMajor && bad(name, 1, b.info)) ||
             (m_position != 0 && b.m < 0 && bad(name, m_position, b.info)) ||
             (b.n < 0 && bad(name, n_position, b.info)) ||
             (b.ldap < std::max(1, b.layout == kRowMajor ? b.n : b.m) && bad(name, ld_position, b.info)) ||
             (format_bytes(b.format) == 0 && bad(name, format_position, b.info)) ||
             (b.nm < 0 && bad(name, format_position + 1, b.info)));
}

// The work space rule shared by GETRINP and GEQRF: a query answers 1, anything else must be >= 1.
template <typename T>
bool work_ok(const char *name, T *work, int lwork, int position, int *info, bool *query) {
    *query = lwork == -1;
    if (*query) {
        if (work != nullptr) work[0] = T(1);
        *info = 0;
        return true;
    }
    return !(lwork < 1 && bad(name, position, info));
}

template <typename T>
void getrfnp(const char *name, const Batch<T> &b) {
    if (!batch_ok(name, b, 2, 3, 5, 7)) return;
    *b.info = 0;
    if (b.m == 0 || b.n == 0 || b.nm == 0) return;
    for_groups<T, Getrfnp<T>::template At>(b, b.m, b.n);
}

template <typename T>
void getrinp(const char *name, const Batch<T> &b, T *work, int lwork) {
    bool query = false;
    if (!batch_ok(name, b, 0, 2, 4, 8) || !work_ok(name, work, lwork, 6, b.info, &query) || query) return;
    *b.info = 0;
    if (b.n == 0 || b.nm == 0) return;
    for_groups<T, Getrinp<T>::template At>(b, b.n);
}

template <typename T>
void geqrf(const char *name, const Batch<T> &b, Real<T> *taup, T *work, int lwork) {
    bool query = false;
    if (!batch_ok(name, b, 2, 3, 5, 10)) return;
    if (taup == nullptr && std::min(b.m, b.n) > 0 && b.nm > 0 && bad(name, 6, b.info)) return;
    if (!work_ok(name, work, lwork, 8, b.info, &query) || query) return;
    *b.info = 0;
    if (b.m == 0 || b.n == 0 || b.nm == 0) return;
    for_groups<T, Geqrf<T>::template At>(b, b.m, b.n, taup);
}

template <typename T>
void potrf(const char *name, int uplo, const Batch<T> &b) {
    if (b.layout != kRowMajor && b.layout != kColMajor && bad(name, 1, b.info)) return;
    if (uplo != kUpper && uplo != kLower && bad(name, 2, b.info)) return;
    if (!batch_ok(name, b, 0, 3, 5, 7)) return;
    *b.info = 0;
    if (b.n == 0 || b.nm == 0) return;
    for_groups<T, Potrf<T>::template At>(b, b.n, uplo == kUpper);
}
}  // namespace

// Complex work arrays are typed as the published prototypes type them (complex elements).
#define ZRV_COMPACT_LAPACK(P, T, R)                                                                                    \
    ZRV_REF_EXPORT void ZRV_##P##GETRFNP_COMPACT(int layout, int m, int n, R *ap, int ldap, int *info, int format,     \
                                                 int nm) {                                                             \
        getrfnp<T>("ZRV_" #P "GETRFNP_COMPACT", {layout, m, n, ap, ldap, format, nm, info});                           \
    }                                                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##GETRINP_COMPACT(int layout, int n, R *ap, int ldap, T *work, int lwork, int *info,    \
                                                 int format, int nm) {                                                 \
        getrinp<T>("ZRV_" #P "GETRINP_COMPACT", {layout, n, n, ap, ldap, format, nm, info}, work, lwork);              \
    }                                                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##GEQRF_COMPACT(int layout, int m, int n, R *ap, int ldap, R *taup, T *work, int lwork, \
                                               int *info, int format, int nm) {                                        \
        geqrf<T>("ZRV_" #P "GEQRF_COMPACT", {layout, m, n, ap, ldap, format, nm, info}, taup, work, lwork);            \
    }                                                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##POTRF_COMPACT(int layout, int uplo, int n, R *ap, int ldap, int *info, int format,    \
                                               int nm) {                                                               \
        potrf<T>("ZRV_" #P "POTRF_COMPACT", uplo, {layout, n, n, ap, ldap, format, nm, info});                         \
    }

ZRV_COMPACT_LAPACK(S, float, float)
ZRV_COMPACT_LAPACK(D, double, double)
ZRV_COMPACT_LAPACK(C, c8, float)
ZRV_COMPACT_LAPACK(Z, c16, double)
