// Compact BLAS: GEMM and TRSM on every matrix of a compact batch, the packing between ordinary
// matrices and the compact format, its size and the format this library prefers.
//
//   zrv_?gemm_compact(layout, transa, transb, m, n, k, alpha, ap, ldap, bp, ldbp, beta, cp, ldcp,
//                     format, nm)        C := alpha * op(A) * op(B) + beta * C for each matrix.
//   zrv_?trsm_compact(layout, side, uplo, transa, diag, m, n, alpha, ap, ldap, bp, ldbp, format, nm)
//                                         op(A) X = alpha B or X op(A) = alpha B, X over B.
//   zrv_?gepack_compact / zrv_?geunpack_compact(layout, rows, columns, a, lda, ap, ldap, format, nm)
//       between the NM matrices a[0..nm) (an array of addresses) and the compact array AP.
//   zrv_?get_size_compact(ld, sd, format, nm)   bytes of a compact array; zrv_get_format_compact().
//   ?GEMM_COMPACT, ?TRSM_COMPACT, ?GEPACK_COMPACT, ?GEUNPACK_COMPACT   Fortran forms: every argument
//       by address, the layout and the options as CHARACTERs ('R'/'C', 'N'/'T'/'C', 'L'/'R',
//       'U'/'L', 'N'/'U'), followed by their hidden lengths.
//
// The C forms take CBLAS's selectors and the format values 181/182/183; complex scalars are
// passed by address and the compact arrays of complex matrices are arrays of reals. An illegal
// argument is reported through xerbla_ with its position and nothing is computed. Each group of V
// matrices is computed together (all V lanes, including the padding of a last partial group,
// which the packing fills with a copy of the group's first matrix so that it stays finite).
#include <algorithm>

#include "../core.h"
#include "lanes.h"

namespace {
using namespace zrv_compact;

template <typename T>
using Real = typename Scalar<T>::Real;

// Calls F<B>() for the format's register width B.
template <template <int> class F, typename... Args>
void for_format(int format, Args &&...args) {
    switch (format_bytes(format)) {
    case 16: F<16>::run(args...); break;
    case 32: F<32>::run(args...); break;
    case 64: F<64>::run(args...); break;
    default: break;
    }
}

// Elements of one stored matrix of ROWS x COLUMNS with leading dimension LD, and the groups.
inline ptrdiff_t matrix_elements(int layout, int ld, int rows, int columns) {
    return static_cast<ptrdiff_t>(ld) * (layout == kRowMajor ? rows : columns);
}
template <typename T>
int lanes(int format) {
    return format_bytes(format) / static_cast<int>(sizeof(T));
}

bool minimal_ld(int layout, int ld, int rows, int columns) {
    return ld >= std::max(1, layout == kRowMajor ? columns : rows);
}

bool bad(const char *name, int position) {
    zrv_ref::report_illegal_argument(name, position);
    return true;
}

template <typename T>
struct Gemm {
    int layout, transa, transb, m, n, k;
    T alpha;
    const Real<T> *a;
    int lda;
    const Real<T> *b;
    int ldb;
    T beta;
    Real<T> *c;
    int ldc, format, nm;
};

template <typename T>
struct GemmRun {
    template <int B>
    struct At {
        static void run(const Gemm<T> &g) {
            using L = Lane<T, B>;
            const bool ta = g.transa != kNoTrans, tb = g.transb != kNoTrans;
            const bool ca = g.transa == kConjTrans, cb = g.transb == kConjTrans;
            const int ar = ta ? g.k : g.m, ac = ta ? g.m : g.k, br = tb ? g.n : g.k, bc = tb ? g.k : g.n;
            const ptrdiff_t reals = View<T, B>::kReals;
            const ptrdiff_t sa = matrix_elements(g.layout, g.lda, ar, ac) * reals,
                            sb = matrix_elements(g.layout, g.ldb, br, bc) * reals,
                            sc = matrix_elements(g.layout, g.ldc, g.m, g.n) * reals;
            const L alpha = L::splat(g.alpha), beta = L::splat(g.beta);
            const bool use_ab = g.alpha != T(0) && g.k > 0, use_c = g.beta != T(0);
            const int groups = (g.nm + L::kLanes - 1) / L::kLanes;
            for (int group = 0; group < groups; ++group) {
                View<T, B> a{const_cast<Real<T> *>(g.a) + group * sa, 0, 0},
                    b{const_cast<Real<T> *>(g.b) + group * sb, 0, 0}, c{g.c + group * sc, 0, 0};
                strides(g.layout, g.lda, &a.rs, &a.cs);
                strides(g.layout, g.ldb, &b.rs, &b.cs);
                strides(g.layout, g.ldc, &c.rs, &c.cs);
                if (ta) a = a.transposed();  // a(i, p) is now op(A)(i, p) up to conjugation
                if (tb) b = b.transposed();
                const ptrdiff_t da = a.column_step(), db = b.row_step();
                for (int j = 0; j < g.n; ++j)
                    for (int i = 0; i < g.m; ++i) {
                        L sum = L::zero();
                        if (use_ab) {
                            const Real<T> *pa = a.at(i, 0), *pb = b.at(0, j);
                            for (int p = 0; p < g.k; ++p, pa += da, pb += db) {
                                L x = L::load(pa), y = L::load(pb);
                                if (ca) x = x.conj();
                                if (cb) y = y.conj();
                                sum = sum + x * y;
                            }
                            sum = alpha * sum;
                        }
                        if (use_c) sum = sum + beta * c.get(i, j);
                        c.put(i, j, sum);
                    }
            }
        }
    };
};

template <typename T>
void gemm_compact(const char *name, const Gemm<T> &g) {
    const bool ta = g.transa != kNoTrans, tb = g.transb != kNoTrans;
    const auto trans_ok = [](int t) { return t == kNoTrans || t == kTrans || t == kConjTrans; };
    if ((g.layout != kRowMajor && g.layout != kColMajor && bad(name, 1)) || (!trans_ok(g.transa) && bad(name, 2)) ||
        (!trans_ok(g.transb) && bad(name, 3)) || (g.m < 0 && bad(name, 4)) || (g.n < 0 && bad(name, 5)) ||
        (g.k < 0 && bad(name, 6)) || (!minimal_ld(g.layout, g.lda, ta ? g.k : g.m, ta ? g.m : g.k) && bad(name, 9)) ||
        (!minimal_ld(g.layout, g.ldb, tb ? g.n : g.k, tb ? g.k : g.n) && bad(name, 11)) ||
        (!minimal_ld(g.layout, g.ldc, g.m, g.n) && bad(name, 14)) || (format_bytes(g.format) == 0 && bad(name, 15)) ||
        (g.nm < 0 && bad(name, 16)))
        return;
    if (g.m == 0 || g.n == 0 || g.nm == 0) return;
    for_format<GemmRun<T>::template At>(g.format, g);
}

template <typename T>
struct Trsm {
    int layout, side, uplo, transa, diag, m, n;
    T alpha;
    const Real<T> *a;
    int lda;
    Real<T> *b;
    int ldb, format, nm;
};

template <typename T>
struct TrsmRun {
    template <int B>
    struct At {
        static void run(const Trsm<T> &t) {
            if (t.transa == kConjTrans)
                solve<true>(t);
            else
                solve<false>(t);
        }

        // Each unknown from the ones already solved, in the order the triangle of op(A) allows:
        // a dot product walking a row or column of op(A) and a column or row of B, then a product
        // with the diagonal's reciprocal (one division per diagonal element and group, as
        // OpenBLAS's kernels also multiply by inverted diagonals).
        template <bool Conj>
        static void solve(const Trsm<T> &t) {
            using L = Lane<T, B>;
            const bool left = t.side == kLeft, trans = t.transa != kNoTrans, unit = t.diag == kUnit;
            const bool lower = (t.uplo == kLower) != trans;  // the triangle of op(A)
            const int order = left ? t.m : t.n;
            const ptrdiff_t reals = View<T, B>::kReals;
            const ptrdiff_t sa = matrix_elements(t.layout, t.lda, order, order) * reals,
                            sb = matrix_elements(t.layout, t.ldb, t.m, t.n) * reals;
            const L alpha = L::splat(t.alpha), one = L::splat(T(1));
            const bool scale = t.alpha != T(1);
            const int groups = (t.nm + L::kLanes - 1) / L::kLanes;
            for (int group = 0; group < groups; ++group) {
                View<T, B> a{const_cast<Real<T> *>(t.a) + group * sa, 0, 0}, b{t.b + group * sb, 0, 0};
                strides(t.layout, t.lda, &a.rs, &a.cs);
                strides(t.layout, t.ldb, &b.rs, &b.cs);
                if (trans) a = a.transposed();  // a(i, j) is op(A)(i, j) up to conjugation
                if (t.alpha == T(0)) {
                    for (int j = 0; j < t.n; ++j)
                        for (int i = 0; i < t.m; ++i) b.put(i, j, L::zero());
                    continue;
                }
                const auto diagonal = [&](int i) {
                    const L d = a.get(i, i);
                    return Conj ? d.conj() : d;
                };
                if (left) {  // op(A) X = alpha B, row i of X from the rows solved before it
                    const ptrdiff_t da = lower ? a.column_step() : -a.column_step(),
                                    db = lower ? b.row_step() : -b.row_step();
                    const int first = lower ? 0 : t.m - 1;
                    for (int s = 0; s < t.m; ++s) {
                        const int i = lower ? s : t.m - 1 - s;
                        const L inverse = unit ? L::zero() : one / diagonal(i);
                        const Real<T> *row = a.at(i, first);
                        Real<T> *x_at = b.at(i, 0), *solved = b.at(first, 0);
                        for (int c = 0; c < t.n; ++c, x_at += b.column_step(), solved += b.column_step()) {
                            L x = L::load(x_at);
                            if (scale) x = alpha * x;
                            x = subtract_products<Conj>(x, row, da, solved, db, s);
                            (unit ? x : x * inverse).store(x_at);
                        }
                    }
                } else {  // X op(A) = alpha B, column j of X from the columns solved before it
                    const ptrdiff_t da = lower ? -a.row_step() : a.row_step(),
                                    db = lower ? -b.column_step() : b.column_step();
                    const int first = lower ? t.n - 1 : 0;
                    for (int s = 0; s < t.n; ++s) {
                        const int j = lower ? t.n - 1 - s : s;
                        const L inverse = unit ? L::zero() : one / diagonal(j);
                        const Real<T> *column = a.at(first, j);
                        Real<T> *x_at = b.at(0, j), *solved = b.at(0, first);
                        for (int r = 0; r < t.m; ++r, x_at += b.row_step(), solved += b.row_step()) {
                            L x = L::load(x_at);
                            if (scale) x = alpha * x;
                            x = subtract_products<Conj>(x, column, da, solved, db, s);
                            (unit ? x : x * inverse).store(x_at);
                        }
                    }
                }
            }
        }
    };
};

template <typename T>
void trsm_compact(const char *name, const Trsm<T> &t) {
    const int order = t.side == kLeft ? t.m : t.n;
    if ((t.layout != kRowMajor && t.layout != kColMajor && bad(name, 1)) ||
        (t.side != kLeft && t.side != kRight && bad(name, 2)) ||
        (t.uplo != kUpper && t.uplo != kLower && bad(name, 3)) ||
        (t.transa != kNoTrans && t.transa != kTrans && t.transa != kConjTrans && bad(name, 4)) ||
        (t.diag != kUnit && t.diag != kNonUnit && bad(name, 5)) || (t.m < 0 && bad(name, 6)) ||
        (t.n < 0 && bad(name, 7)) || (!minimal_ld(t.layout, t.lda, order, order) && bad(name, 10)) ||
        (!minimal_ld(t.layout, t.ldb, t.m, t.n) && bad(name, 12)) || (format_bytes(t.format) == 0 && bad(name, 13)) ||
        (t.nm < 0 && bad(name, 14)))
        return;
    if (t.m == 0 || t.n == 0 || t.nm == 0) return;
    for_format<TrsmRun<T>::template At>(t.format, t);
}

// Packing: matrix p is lane p % V of group p / V.
template <typename T>
struct Pack {
    int layout, rows, columns;
    T *const *a;  // const-cast for packing: only read then
    int lda;
    Real<T> *ap;
    int ldap, format, nm;
    bool unpack;
};

template <typename T>
bool pack_arguments_ok(const char *name, const Pack<T> &p) {
    return !((p.layout != kRowMajor && p.layout != kColMajor && bad(name, 1)) || (p.rows < 0 && bad(name, 2)) ||
             (p.columns < 0 && bad(name, 3)) || (p.a == nullptr && p.nm > 0 && bad(name, 4)) ||
             (!minimal_ld(p.layout, p.lda, p.rows, p.columns) && bad(name, 5)) ||
             (!minimal_ld(p.layout, p.ldap, p.rows, p.columns) && bad(name, 7)) ||
             (format_bytes(p.format) == 0 && bad(name, 8)) || (p.nm < 0 && bad(name, 9)));
}

template <typename T>
void pack_compact(const char *name, const Pack<T> &p) {
    if (!pack_arguments_ok(name, p) || p.rows == 0 || p.columns == 0 || p.nm == 0) return;
    const int v = lanes<T>(p.format);
    const int reals = format_bytes(p.format) / static_cast<int>(sizeof(Real<T>));
    const ptrdiff_t group_reals = matrix_elements(p.layout, p.ldap, p.rows, p.columns) * reals;
    ptrdiff_t rs, cs, packed_rs, packed_cs;
    strides(p.layout, p.lda, &rs, &cs);
    strides(p.layout, p.ldap, &packed_rs, &packed_cs);
    const int groups = (p.nm + v - 1) / v;
    for (int g = 0; g < groups; ++g) {
        Real<T> *group = p.ap + g * group_reals;
        for (int lane = 0; lane < v; ++lane) {
            const int index = g * v + lane;
            if (index >= p.nm && p.unpack) break;
            // Padding lanes of the last group get a copy of the group's first matrix.
            T *matrix = p.a[index < p.nm ? index : g * v];
            for (int j = 0; j < p.columns; ++j)
                for (int i = 0; i < p.rows; ++i) {
                    T &x = matrix[i * rs + j * cs];
                    Real<T> *element = group + (i * packed_rs + j * packed_cs) * reals;
                    Real<T> *parts = reinterpret_cast<Real<T> *>(&x);
                    if (p.unpack) {
                        parts[0] = element[lane];
                        if (Scalar<T>::kComplex) parts[1] = element[v + lane];
                    } else {
                        element[lane] = parts[0];
                        if (Scalar<T>::kComplex) element[v + lane] = parts[1];
                    }
                }
        }
    }
}

// 0 for an unknown format, negative sizes, or a size the int result cannot hold.
template <typename T>
int get_size_compact(int ld, int sd, int format, int nm) {
    const int v = lanes<T>(format);
    if (v == 0 || ld < 0 || sd < 0 || nm < 0) return 0;
    const long long bytes = static_cast<long long>(ld) * sd * ((nm + v - 1) / v) * format_bytes(format);
    return bytes <= 0x7fffffff ? static_cast<int>(bytes) : 0;
}

// The scalars of the C forms: by value for real types, by address for complex ones.
template <typename T>
T scalar_of(T x) {
    return x;
}
template <typename T>
T scalar_of(const T *x) {
    return *x;
}

// Fortran CHARACTER options to the CBLAS selectors (0 for an unknown letter).
int up(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
int layout_of(const char *c) { return up(*c) == 'R' ? kRowMajor : up(*c) == 'C' ? kColMajor : 0; }
int trans_of(const char *c) {
    return up(*c) == 'N' ? kNoTrans : up(*c) == 'T' ? kTrans : up(*c) == 'C' ? kConjTrans : 0;
}
int side_of(const char *c) { return up(*c) == 'L' ? kLeft : up(*c) == 'R' ? kRight : 0; }
int uplo_of(const char *c) { return up(*c) == 'U' ? kUpper : up(*c) == 'L' ? kLower : 0; }
int diag_of(const char *c) { return up(*c) == 'N' ? kNonUnit : up(*c) == 'U' ? kUnit : 0; }
}  // namespace

// p: precision letter; T: element type; S: the C forms' scalar argument; R: compact array's type.
#define ZRV_COMPACT_BLAS(p, P, T, S, R)                                                                                \
    ZRV_REF_EXPORT void zrv_##p##gemm_compact(int layout, int transa, int transb, int m, int n, int k, S alpha,        \
                                              const R *ap, int ldap, const R *bp, int ldbp, S beta, R *cp, int ldcp,   \
                                              int format, int nm) {                                                    \
        gemm_compact<T>("ZRV_" #P "GEMM_COMPACT", {layout, transa, transb, m, n, k, scalar_of(alpha), ap, ldap, bp,    \
                                                   ldbp, scalar_of(beta), cp, ldcp, format, nm});                      \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##GEMM_COMPACT(const char *layout, const char *transa, const char *transb, const int *m,      \
                                        const int *n, const int *k, const T *alpha, const R *ap, const int *ldap,      \
                                        const R *bp, const int *ldbp, const T *beta, R *cp, const int *ldcp,           \
                                        const int *format, const int *nm, size_t, size_t, size_t) {                    \
        gemm_compact<T>(#P "GEMM_COMPACT", {layout_of(layout), trans_of(transa), trans_of(transb), *m, *n, *k, *alpha, \
                                            ap, *ldap, bp, *ldbp, *beta, cp, *ldcp, *format, *nm});                    \
    }                                                                                                                  \
    ZRV_REF_EXPORT void zrv_##p##trsm_compact(int layout, int side, int uplo, int transa, int diag, int m, int n,      \
                                              S alpha, const R *ap, int ldap, R *bp, int ldbp, int format, int nm) {   \
        trsm_compact<T>("ZRV_" #P "TRSM_COMPACT",                                                                      \
                        {layout, side, uplo, transa, diag, m, n, scalar_of(alpha), ap, ldap, bp, ldbp, format, nm});   \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##TRSM_COMPACT(const char *layout, const char *side, const char *uplo, const char *transa,    \
                                        const char *diag, const int *m, const int *n, const T *alpha, const R *ap,     \
                                        const int *ldap, R *bp, const int *ldbp, const int *format, const int *nm,     \
                                        size_t, size_t, size_t, size_t, size_t) {                                      \
        trsm_compact<T>(#P "TRSM_COMPACT", {layout_of(layout), side_of(side), uplo_of(uplo), trans_of(transa),         \
                                            diag_of(diag), *m, *n, *alpha, ap, *ldap, bp, *ldbp, *format, *nm});       \
    }                                                                                                                  \
    ZRV_REF_EXPORT void zrv_##p##gepack_compact(int layout, int rows, int columns, const T *const *a, int lda, R *ap,  \
                                                int ldap, int format, int nm) {                                        \
        pack_compact<T>("ZRV_" #P "GEPACK_COMPACT",                                                                    \
                        {layout, rows, columns, const_cast<T *const *>(a), lda, ap, ldap, format, nm, false});         \
    }                                                                                                                  \
    ZRV_REF_EXPORT void zrv_##p##geunpack_compact(int layout, int rows, int columns, T *const *a, int lda,             \
                                                  const R *ap, int ldap, int format, int nm) {                         \
        pack_compact<T>("ZRV_" #P "GEUNPACK_COMPACT",                                                                  \
                        {layout, rows, columns, a, lda, const_cast<R *>(ap), ldap, format, nm, true});                 \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##GEPACK_COMPACT(const char *layout, const int *rows, const int *columns, const T *const *a,  \
                                          const int *lda, R *ap, const int *ldap, const int *format, const int *nm,    \
                                          size_t) {                                                                    \
        pack_compact<T>(#P "GEPACK_COMPACT", {layout_of(layout), *rows, *columns, const_cast<T *const *>(a), *lda, ap, \
                                              *ldap, *format, *nm, false});                                            \
    }                                                                                                                  \
    ZRV_REF_EXPORT void P##GEUNPACK_COMPACT(const char *layout, const int *rows, const int *columns, T *const *a,      \
                                            const int *lda, const R *ap, const int *ldap, const int *format,           \
                                            const int *nm, size_t) {                                                   \
        pack_compact<T>(#P "GEUNPACK_COMPACT", {layout_of(layout), *rows, *columns, a, *lda, const_cast<R *>(ap),      \
                                                *ldap, *format, *nm, true});                                           \
    }                                                                                                                  \
    ZRV_REF_EXPORT int zrv_##p##get_size_compact(int ld, int sd, int format, int nm) {                                 \
        return get_size_compact<T>(ld, sd, format, nm);                                                                \
    }

ZRV_COMPACT_BLAS(s, S, float, float, float)
ZRV_COMPACT_BLAS(d, D, double, double, double)
ZRV_COMPACT_BLAS(c, C, c8, const c8 *, float)
ZRV_COMPACT_BLAS(z, Z, c16, const c16 *, double)

// The kernels are SSE2 code: the SSE format is this library's best on any machine it runs on
// (the wider formats work, as two or four SSE2 registers per element, with more padding).
ZRV_REF_EXPORT int zrv_get_format_compact(void) { return kSse; }
