// The BLAS and CBLAS extensions of the reference back-end through libzrv.so: batch forms with two
// groups of different sizes, GEMMT on either triangle, the _DIRECT forms against the plain
// routines, in the Fortran forms and (both layouts) the CBLAS forms.
#include <cstring>
#include <type_traits>

#include "extension_support.h"

using namespace extension_test;
using cf = std::complex<float>;
using cz = std::complex<double>;

// Prototypes of the Fortran-style entry points for one precision. P is the upper-case routine
// prefix, p the lower-case CBLAS prefix and T the element type. S is how cblas_?gemmt takes alpha
// and beta: the element itself for real types, a const void pointer for complex ones. Every scalar
// and dimension of the Fortran forms goes by pointer, and every call in this file passes the
// trailing size_t arguments as 1.
#define DECLARE_BLAS(P, p, T, S)                                                                                       \
    void P##GEMM(const char *, const char *, const int *, const int *, const int *, const T *, const T *, const int *, \
                 const T *, const int *, const T *, T *, const int *, size_t, size_t);                                 \
    void P##GEMM_DIRECT(const char *, const char *, const int *, const int *, const int *, const T *, const T *,       \
                        const int *, const T *, const int *, const T *, T *, const int *, const int *, size_t,         \
                        size_t);                                                                                       \
    void P##GEMM_BATCH(const char *, const char *, const int *, const int *, const int *, const T *, const T **,       \
                       const int *, const T **, const int *, const T *, T **, const int *, const int *, const int *,   \
                       size_t, size_t, size_t);                                                                        \
    void P##TRSM(const char *, const char *, const char *, const char *, const int *, const int *, const T *,          \
                 const T *, const int *, T *, const int *, size_t, size_t, size_t, size_t);                            \
    void P##TRSM_DIRECT(const char *, const char *, const char *, const char *, const int *, const int *, const T *,   \
                        const T *, const int *, T *, const int *, const int *, size_t, size_t, size_t, size_t);        \
    void P##TRSM_BATCH(const char *, const char *, const char *, const char *, const int *, const int *, const T *,    \
                       const T **, const int *, T **, const int *, const int *, const int *, size_t, size_t, size_t,   \
                       size_t, size_t);                                                                                \
    void P##SYRK(const char *, const char *, const int *, const int *, const T *, const T *, const int *, const T *,   \
                 T *, const int *, size_t, size_t);                                                                    \
    void P##SYRK_DIRECT(const char *, const char *, const int *, const int *, const T *, const T *, const int *,       \
                        const T *, T *, const int *, const int *, size_t, size_t);                                     \
    void P##AXPY(const int *, const T *, const T *, const int *, T *, const int *);                                    \
    void P##AXPY_DIRECT(const int *, const T *, const T *, const int *, T *, const int *, const int *);                \
    void P##GEMMT(const char *, const char *, const char *, const int *, const int *, const T *, const T *,            \
                  const int *, const T *, const int *, const T *, T *, const int *, size_t, size_t, size_t);           \
    void cblas_##p##gemm_batch(int, const int *, const int *, const int *, const int *, const int *, const T *,        \
                               const T **, const int *, const T **, const int *, const T *, T **, const int *, int,    \
                               const int *);                                                                           \
    void cblas_##p##trsm_batch(int, const int *, const int *, const int *, const int *, const int *, const int *,      \
                               const T *, const T **, const int *, T **, const int *, int, const int *);               \
    void cblas_##p##gemmt(int, int, int, int, int, int, S, const T *, int, const T *, int, S, T *, int);

extern "C" {
DECLARE_BLAS(S, s, float, float)
DECLARE_BLAS(D, d, double, double)
DECLARE_BLAS(C, c, cf, const void *)
DECLARE_BLAS(Z, z, cz, const void *)
#define DECLARE_GEMM3M(P, p, T)                                                                                        \
    void P##GEMM3M(const char *, const char *, const int *, const int *, const int *, const T *, const T *,            \
                   const int *, const T *, const int *, const T *, T *, const int *, size_t, size_t);                  \
    void P##GEMM3M_DIRECT(const char *, const char *, const int *, const int *, const int *, const T *, const T *,     \
                          const int *, const T *, const int *, const T *, T *, const int *, const int *, size_t,       \
                          size_t);                                                                                     \
    void P##GEMM3M_BATCH(const char *, const char *, const int *, const int *, const int *, const T *, const T **,     \
                         const int *, const T **, const int *, const T *, T **, const int *, const int *, const int *, \
                         size_t, size_t, size_t);                                                                      \
    void cblas_##p##gemm3m_batch(int, const int *, const int *, const int *, const int *, const int *, const T *,      \
                                 const T **, const int *, const T **, const int *, const T *, T **, const int *, int,  \
                                 const int *);
DECLARE_GEMM3M(C, c, cf)
DECLARE_GEMM3M(Z, z, cz)
float SDOT(const int *, const float *, const int *, const float *, const int *);
// SDOT_DIRECT has the same signature as SDOT, with no extra flag argument, unlike the other
// _DIRECT forms declared above.
float SDOT_DIRECT(const int *, const float *, const int *, const float *, const int *);
double DDOT(const int *, const double *, const int *, const double *, const int *);
double DDOT_DIRECT(const int *, const double *, const int *, const double *, const int *);
}

namespace {
// Integer codes of the CBLAS layout enumeration; the cblas_ prototypes above take plain int, so
// these are passed as they are.
constexpr int kRowMajor = 101, kColMajor = 102;
// Maps a Fortran transpose character to its CBLAS code: 'N' gives 111, 'T' gives 112, and any
// other character, including 'C', gives 113.
int cblas_trans(char t) { return t == 'N' ? 111 : t == 'T' ? 112 : 113; }
// 'U' gives 121 and any other character gives 122.
int cblas_uplo(char u) { return u == 'U' ? 121 : 122; }

// Per-precision table of routines, so the typed tests can call Blas<T>::gemm and the rest without
// naming the prefix; it is specialized only for the four types below.
template <typename T>
struct Blas;
// Each member is a function pointer to the matching extern "C" routine. cblas_gemmt is the one
// wrapper rather than a pointer, because it converts the character selectors to CBLAS codes and
// passes alpha and beta through BY_VALUE.
#define BLAS_FORMS(P, p, T, BY_VALUE)                                                                              \
    template <>                                                                                                    \
    struct Blas<T> {                                                                                               \
        static constexpr auto gemm = P##GEMM, gemm_direct = P##GEMM_DIRECT;                                        \
        static constexpr auto gemm_batch = P##GEMM_BATCH;                                                          \
        static constexpr auto trsm = P##TRSM, trsm_direct = P##TRSM_DIRECT;                                        \
        static constexpr auto trsm_batch = P##TRSM_BATCH;                                                          \
        static constexpr auto syrk = P##SYRK, syrk_direct = P##SYRK_DIRECT;                                        \
        static constexpr auto axpy = P##AXPY, axpy_direct = P##AXPY_DIRECT;                                        \
        static constexpr auto gemmt = P##GEMMT;                                                                    \
        static constexpr auto cblas_gemm_batch = cblas_##p##gemm_batch;                                            \
        static constexpr auto cblas_trsm_batch = cblas_##p##trsm_batch;                                            \
        static void cblas_gemmt(int layout, char uplo, char ta, char tb, int n, int k, const T &alpha, const T *a, \
                                int lda, const T *b, int ldb, const T &beta, T *c, int ldc) {                      \
            cblas_##p##gemmt(layout, cblas_uplo(uplo), cblas_trans(ta), cblas_trans(tb), n, k, BY_VALUE(alpha), a, \
                             lda, b, ldb, BY_VALUE(beta), c, ldc);                                                 \
        }                                                                                                          \
    };
// Chosen per precision in the expansions below: VALUE for float and double, ADDRESS for the
// complex types, whose cblas_?gemmt takes the scalars as const void pointers.
#define VALUE(x) (x)
#define ADDRESS(x) (&(x))
BLAS_FORMS(S, s, float, VALUE)
BLAS_FORMS(D, d, double, VALUE)
BLAS_FORMS(C, c, cf, ADDRESS)
BLAS_FORMS(Z, z, cz, ADDRESS)

template <typename T>
struct Gemm3m {};
// Only the complex types have 3M forms; the empty primary template makes any use with a real type
// a compile error, which is why callers guard it with if constexpr.
template <>
struct Gemm3m<cf> {
    static constexpr auto plain = CGEMM3M, direct = CGEMM3M_DIRECT, batch = CGEMM3M_BATCH;
    static constexpr auto cblas_batch = cblas_cgemm3m_batch;
};
template <>
struct Gemm3m<cz> {
    static constexpr auto plain = ZGEMM3M, direct = ZGEMM3M_DIRECT, batch = ZGEMM3M_BATCH;
    static constexpr auto cblas_batch = cblas_zgemm3m_batch;
};

// DOT forms are wired up only for the real precisions; the test reaches Dot<T> solely under a
// floating-point check.
template <typename T>
struct Dot {};
template <>
struct Dot<float> {
    static constexpr auto plain = SDOT, direct = SDOT_DIRECT;
};
template <>
struct Dot<double> {
    static constexpr auto plain = DDOT, direct = DDOT_DIRECT;
};

// op(M)(i, j) of a stored matrix.
template <typename T>
T op_element(const std::vector<T> &m, char t, bool rm, int i, int j, int ld) {
    // For t == 'N' the element is read at (i, j); for 'T' or 'C' the stored indices swap, so
    // op(M)(i, j) = M(j, i), and the value goes through conj_if with the flag set only for 'C'.
    return t == 'N' ? m[at(rm, i, j, ld)] : conj_if(m[at(rm, j, i, ld)], t == 'C');
}

// One GEMM problem with its own data; C := alpha op(A) op(B) + beta C by plain loops.
template <typename T>
struct Problem {
    // expected starts as a copy of c and is updated by plain_gemm, while c is handed to the
    // routine under test; the vectors stay owned here and the batch gets only their data()
    // pointers.
    std::vector<T> a, b, c, expected;
};

// Reference GEMM with the same selectors and strides as the routines under test: each C(i, j)
// becomes alpha times the sum over p of op(A)(i, p) op(B)(p, j), plus beta times its old value.
// When in is given, positions it rejects are skipped and keep their old contents, which models
// GEMMT's triangle. Padding beyond m x n is never touched.
template <typename T>
void plain_gemm(char ta, char tb, bool rm, int m, int n, int k, T alpha, const std::vector<T> &a, int lda,
                const std::vector<T> &b, int ldb, T beta, std::vector<T> &c, int ldc, bool (*in)(int, int) = nullptr) {
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j) {
            if (in != nullptr && !in(i, j)) continue;
            T s = 0;
            for (int p = 0; p < k; ++p) s += op_element(a, ta, rm, i, p, lda) * op_element(b, tb, rm, p, j, ldb);
            c[at(rm, i, j, ldc)] = alpha * s + beta * c[at(rm, i, j, ldc)];
        }
}

// Two groups: two problems of one shape and selectors, three of another.
struct GemmGroup {
    // size is the number of problems in the group; the selectors and m, n, k are shared by all of
    // them.
    char ta, tb;
    int m, n, k, size;
};
// Group 0 is N/T with m=3, n=4, k=2 and two problems; group 1 is C/N with m=2, n=3, k=4 and three
// problems. Shapes, selectors and counts therefore all differ between the groups.
const GemmGroup kGemmGroups[] = {{'N', 'T', 3, 4, 2, 2}, {'C', 'N', 2, 3, 4, 3}};

// Which entry point check_gemm_batch calls: the Fortran batch, the Fortran 3M batch, or the CBLAS
// batch in column-major, row-major or (3M) row-major layout.
enum class Form { fortran, fortran_3m, cblas_col, cblas_row, cblas_3m_row };

template <typename T>
void check_gemm_batch(Form form) {
    // Only the row-major CBLAS forms use row-major storage; both Fortran forms and cblas_col build
    // column-major data.
    const bool rm = form == Form::cblas_row || form == Form::cblas_3m_row;
    char ta[2], tb[2];
    int m[2], n[2], k[2], lda[2], ldb[2], ldc[2], cta[2], ctb[2], sizes[2];
    // One alpha and one beta per group; group 1 runs with beta zero.
    T alpha[2] = {scalar<T>(1.5, -1), scalar<T>(-0.5, 2)}, beta[2] = {scalar<T>(0.5, 0.25), T(0)};
    std::vector<Problem<T>> problems;
    std::vector<const T *> a, b;
    std::vector<T *> c;
    for (int g = 0; g < 2; ++g) {
        const GemmGroup &group = kGemmGroups[g];
        ta[g] = group.ta, tb[g] = group.tb, m[g] = group.m, n[g] = group.n, k[g] = group.k, sizes[g] = group.size;
        // The CBLAS codes are kept in separate arrays so the Fortran and CBLAS calls can share
        // every other array.
        cta[g] = cblas_trans(ta[g]), ctb[g] = cblas_trans(tb[g]);
        // Stored dimensions of A (m x k or k x m) and B, one spare element per leading dimension.
        const int ar = ta[g] == 'N' ? m[g] : k[g], ac = ta[g] == 'N' ? k[g] : m[g];
        const int br = tb[g] == 'N' ? k[g] : n[g], bc = tb[g] == 'N' ? n[g] : k[g];
        // Worked case, group 0 column-major: A is 3 x 2, so lda = 4; B is 'T', so it is stored 4 x
        // 2 and ldb = 5; ldc = 3 + 1 = 4. Row-major gives lda = 3, ldb = 3 and ldc = 5.
        lda[g] = (rm ? ac : ar) + 1, ldb[g] = (rm ? bc : br) + 1, ldc[g] = (rm ? n[g] : m[g]) + 1;
        for (int i = 0; i < group.size; ++i) {
            // Seeds are 0 and 1 for group 0 and 10, 11, 12 for group 1, with B and C offset by 100
            // and 200, so every matrix of the batch gets its own values.
            const unsigned seed = 10 * g + i;
            // Each buffer holds ld times the number of stored lines: columns when column-major,
            // rows when row-major. For example, group 0's column-major A has 4 x 2 = 8 elements.
            Problem<T> p{random_values<T>(size_t(lda[g]) * (rm ? ar : ac), seed),
                         random_values<T>(size_t(ldb[g]) * (rm ? br : bc), seed + 100),
                         random_values<T>(size_t(ldc[g]) * (rm ? m[g] : n[g]), seed + 200),
                         {}};
            // The reference result is computed before the call, from the same initial C that the
            // routine will update.
            p.expected = p.c;
            plain_gemm(ta[g], tb[g], rm, m[g], n[g], k[g], alpha[g], p.a, lda[g], p.b, ldb[g], beta[g], p.expected,
                       ldc[g]);
            problems.push_back(std::move(p));
        }
    }
    // Pointer arrays are built once problems is complete, in group order. The first sizes[0]
    // entries belong to group 0 and the rest to group 1, which is how the batch routines assign
    // problems to groups.
    for (auto &p : problems) a.push_back(p.a.data()), b.push_back(p.b.data()), c.push_back(p.c.data());
    const int groups = 2;
    switch (form) {
    case Form::fortran:
        // Every per-group argument is an array indexed by group; the group count goes by pointer
        // in this Fortran form and by value in the CBLAS form.
        Blas<T>::gemm_batch(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta, c.data(), ldc, &groups, sizes,
                            1, 1, 1);
        break;
    case Form::cblas_col:
    case Form::cblas_row:
        Blas<T>::cblas_gemm_batch(rm ? kRowMajor : kColMajor, cta, ctb, m, n, k, alpha, a.data(), lda, b.data(), ldb,
                                  beta, c.data(), ldc, groups, sizes);
        break;
    case Form::fortran_3m:
    case Form::cblas_3m_row:
        // The guard keeps Gemm3m<T>, which has no members for float and double, from being
        // instantiated for real types; the test never selects these forms for them, so this case
        // does nothing there.
        if constexpr (!std::is_floating_point_v<T>) {
            if (form == Form::fortran_3m)
                Gemm3m<T>::batch(ta, tb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta, c.data(), ldc, &groups,
                                 sizes, 1, 1, 1);
            else
                Gemm3m<T>::cblas_batch(kRowMajor, cta, ctb, m, n, k, alpha, a.data(), lda, b.data(), ldb, beta,
                                       c.data(), ldc, groups, sizes);
        }
        break;
    }
    // Each problem's whole C buffer is passed with its reference, whose padding still holds the
    // initial values.
    for (size_t i = 0; i < problems.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "problem " << i);
        expect_near_all(problems[i].c, problems[i].expected);
    }
}
// Fixture with no state; TYPED_TEST_SUITE runs each test once per type in Precisions.
template <typename T>
class BlasExtensions : public testing::Test {};
TYPED_TEST_SUITE(BlasExtensions, Precisions);

TYPED_TEST(BlasExtensions, GemmBatchSolvesEveryProblemOfEveryGroup) {
    using T = TypeParam;
    std::vector<Form> forms = {Form::fortran, Form::cblas_col, Form::cblas_row};
    // The 3M forms are added only for complex types.
    if (!std::is_floating_point_v<T>) forms.insert(forms.end(), {Form::fortran_3m, Form::cblas_3m_row});
    for (Form form : forms) {
        SCOPED_TRACE(testing::Message() << "form " << static_cast<int>(form));
        check_gemm_batch<T>(form);
    }
}

// Triangular solves in two groups (left upper, then right lower unit); the solution X must
// satisfy op(A) X = alpha B or X op(A) = alpha B, with A's other triangle (and, for a unit
// diagonal, its diagonal) filled with values that must not be used.
struct TrsmGroup {
    // diag 'U' marks a unit diagonal; size is the number of problems in the group.
    char side, uplo, trans, diag;
    int m, n, size;
};
// Group 0 is left, upper, no transpose, non-unit, with m=3, n=2 and two problems. Group 1 is
// right, lower, conjugate transpose, unit, with m=2, n=4 and one problem.
const TrsmGroup kTrsmGroups[] = {{'L', 'U', 'N', 'N', 3, 2, 2}, {'R', 'L', 'C', 'U', 2, 4, 1}};

template <typename T>
T triangle_element(const std::vector<T> &a, const TrsmGroup &g, bool rm, int i, int j, int lda) {
    // op(A)(i, j) with the triangle and diagonal rules applied.
    const int r = g.trans == 'N' ? i : j, c = g.trans == 'N' ? j : i;
    // A unit diagonal reads as 1, whatever is stored there.
    if (r == c && g.diag == 'U') return T(1);
    // Positions outside the stored triangle read as 0. For example, uplo 'U', trans 'N' and (i, j)
    // = (2, 0) give r = 2 > c = 0. Because of the swap above, the test applies to A's own indices,
    // not op(A)'s.
    if (g.uplo == 'U' ? r > c : r < c) return T(0);
    // The stored value is conjugated through conj_if only for trans 'C'.
    return conj_if(a[at(rm, r, c, lda)], g.trans == 'C');
}

TYPED_TEST(BlasExtensions, TrsmBatchSolvesEveryProblemOfEveryGroup) {
    using T = TypeParam;
    // Layout 0 selects the Fortran batch form, which is column-major, so rm is true only for
    // kRowMajor.
    for (int layout : {0, kColMajor, kRowMajor}) {
        SCOPED_TRACE(testing::Message() << "layout " << layout << " (0: Fortran)");
        const bool rm = layout == kRowMajor;
        char side[2], uplo[2], trans[2], diag[2];
        int cside[2], cuplo[2], ctrans[2], cdiag[2], m[2], n[2], lda[2], ldb[2], sizes[2];
        const T alpha[2] = {scalar<T>(2, 1), scalar<T>(-0.5, 0)};
        std::vector<std::vector<T>> as, bs;
        for (int g = 0; g < 2; ++g) {
            const TrsmGroup &group = kTrsmGroups[g];
            side[g] = group.side, uplo[g] = group.uplo, trans[g] = group.trans, diag[g] = group.diag;
            // The CBLAS forms take integer codes: side 'L' becomes 141 and 'R' 142; diag 'N'
            // becomes 131 and 'U' 132.
            cside[g] = group.side == 'L' ? 141 : 142, cuplo[g] = cblas_uplo(group.uplo);
            ctrans[g] = cblas_trans(group.trans), cdiag[g] = group.diag == 'N' ? 131 : 132;
            m[g] = group.m, n[g] = group.n, sizes[g] = group.size;
            // A is square, with order m for a left solve and n for a right one: 3 for group 0 and
            // 4 for group 1.
            const int order = group.side == 'L' ? group.m : group.n;
            // lda exceeds the order by one and ldb exceeds the stored line length by two; for
            // example, group 0 column-major gives lda = 4 and ldb = 5.
            lda[g] = order + 1, ldb[g] = (rm ? group.n : group.m) + 2;
            for (int i = 0; i < group.size; ++i) {
                // A's buffer is lda x order in either layout, since A is square.
                auto a = random_values<T>(size_t(lda[g]) * order, 30 + 2 * g + i);
                for (int d = 0; d < order; ++d) a[at(rm, d, d, lda[g])] += T(4);  // well conditioned
                as.push_back(a);
                bs.push_back(random_values<T>(size_t(ldb[g]) * (rm ? group.m : group.n), 40 + 2 * g + i));
            }
        }
        // The right-hand sides are kept before the solve overwrites bs in place.
        const auto bs0 = bs;
        std::vector<const T *> a_ptrs;
        std::vector<T *> b_ptrs;
        // As with GEMM, problems are laid out group by group: indices 0 and 1 belong to group 0
        // and index 2 to group 1.
        for (size_t i = 0; i < as.size(); ++i) a_ptrs.push_back(as[i].data()), b_ptrs.push_back(bs[i].data());
        const int groups = 2;
        if (layout == 0)
            Blas<T>::trsm_batch(side, uplo, trans, diag, m, n, alpha, a_ptrs.data(), lda, b_ptrs.data(), ldb, &groups,
                                sizes, 1, 1, 1, 1, 1);
        else
            Blas<T>::cblas_trsm_batch(layout, cside, cuplo, ctrans, cdiag, m, n, alpha, a_ptrs.data(), lda,
                                      b_ptrs.data(), ldb, groups, sizes);
        // p counts problems across groups in the same order as the pointer arrays.
        for (int g = 0, p = 0; g < 2; ++g)
            for (int q = 0; q < sizes[g]; ++q, ++p) {
                SCOPED_TRACE(testing::Message() << "problem " << p);
                const TrsmGroup &group = kTrsmGroups[g];
                // product and expected both start as copies of bs0, so their padding elements
                // agree and only the m x n block decides the comparison.
                std::vector<T> product = bs0[p];
                // Multiplies the computed X back: op(A) X for a left solve, X op(A) for a right
                // one. op(A) is read through triangle_element, so elements the solve must ignore
                // cannot contribute.
                for (int i = 0; i < m[g]; ++i)
                    for (int j = 0; j < n[g]; ++j) {
                        T s = 0;
                        if (group.side == 'L')
                            for (int l = 0; l < m[g]; ++l)
                                s += triangle_element(as[p], group, rm, i, l, lda[g]) * bs[p][at(rm, l, j, ldb[g])];
                        else
                            for (int l = 0; l < n[g]; ++l)
                                s += bs[p][at(rm, i, l, ldb[g])] * triangle_element(as[p], group, rm, l, j, lda[g]);
                        product[at(rm, i, j, ldb[g])] = s;
                    }
                // The right side of the equation: alpha times the original B.
                std::vector<T> expected = bs0[p];
                for (int i = 0; i < m[g]; ++i)
                    for (int j = 0; j < n[g]; ++j) expected[at(rm, i, j, ldb[g])] *= alpha[g];
                expect_near_all(product, expected);
            }
    }
}

// Predicates for plain_gemm's in argument, in C's indices; both include the diagonal.
bool upper_triangle(int i, int j) { return i <= j; }
bool lower_triangle(int i, int j) { return i >= j; }

// Both triangles, both layouts: the triangle is the product's, the other keeps its marker.
TYPED_TEST(BlasExtensions, GemmtUpdatesOnlyItsTriangle) {
    using T = TypeParam;
    const int n = 5, k = 3;
    // marker fills C outside the chosen triangle before the call.
    const T alpha = scalar<T>(1.25, -0.5), beta = scalar<T>(-0.75, 0.5), marker = scalar<T>(99, -99);
    // The three selector pairs cover N, T and C for A, and also for B.
    const char selectors[][2] = {{'N', 'T'}, {'C', 'N'}, {'T', 'C'}};
    for (int layout : {0, kColMajor, kRowMajor})
        for (char uplo : {'U', 'L'})
            for (const auto &sel : selectors) {
                const char ta = sel[0], tb = sel[1];
                SCOPED_TRACE(testing::Message()
                             << "layout " << layout << " uplo " << uplo << " transa " << ta << " transb " << tb);
                const bool rm = layout == kRowMajor;
                // A is n x k (or k x n), B k x n (or n x k), one spare element per leading dimension.
                const int ar = ta == 'N' ? n : k, ac = ta == 'N' ? k : n, br = tb == 'N' ? k : n,
                          bc = tb == 'N' ? n : k;
                // C is 5 x 5 in both layouts, so ldc = 7 either way. For ta 'N' column-major, A is
                // 5 x 3 with lda = 6 and 18 stored elements.
                const int lda = (rm ? ac : ar) + 1, ldb = (rm ? bc : br) + 1, ldc = n + 2;
                const auto a = random_values<T>(size_t(lda) * (rm ? ar : ac), 50);
                const auto b = random_values<T>(size_t(ldb) * (rm ? br : bc), 51);
                auto c = random_values<T>(size_t(ldc) * n, 52);
                // plain_gemm below skips these marker positions, so expected keeps marker there,
                // and the comparison fails if the routine writes outside its triangle.
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j)
                        if (!(uplo == 'U' ? upper_triangle(i, j) : lower_triangle(i, j))) c[at(rm, i, j, ldc)] = marker;
                auto expected = c;
                plain_gemm(ta, tb, rm, n, n, k, alpha, a, lda, b, ldb, beta, expected, ldc,
                           uplo == 'U' ? upper_triangle : lower_triangle);
                // The Fortran form takes every argument by address, including the loop's uplo and
                // the selector characters.
                if (layout == 0)
                    Blas<T>::gemmt(&uplo, &ta, &tb, &n, &k, &alpha, a.data(), &lda, b.data(), &ldb, &beta, c.data(),
                                   &ldc, 1, 1, 1);
                else
                    Blas<T>::cblas_gemmt(layout, uplo, ta, tb, n, k, alpha, a.data(), lda, b.data(), ldb, beta,
                                         c.data(), ldc);
                expect_near_all(c, expected);
            }
}

// Each _DIRECT form gives exactly what the plain routine gives.
template <typename T>
void expect_identical(const std::vector<T> &x, const std::vector<T> &y) {
    // ASSERT stops here on a size mismatch, so memcmp never reads past the shorter buffer.
    ASSERT_EQ(x.size(), y.size());
    // Bitwise comparison: the _DIRECT form must produce exactly the same bits as the plain
    // routine, not merely close values.
    EXPECT_EQ(std::memcmp(x.data(), y.data(), x.size() * sizeof(T)), 0);
}

TYPED_TEST(BlasExtensions, DirectFormsEqualThePlainRoutines) {
    using T = TypeParam;
    // flag is the extra argument passed to every _DIRECT form that takes one; one is the unit
    // stride.
    const int n = 4, k = 3, one = 1, flag = 0;
    const T alpha = scalar<T>(0.75, 0.5), beta = scalar<T>(-1.5, 0.25);
    auto a = random_values<T>(n * n, 60);
    // Column-major diagonal with leading dimension n, raised by 4 as in the TRSM test.
    for (int d = 0; d < n; ++d) a[d + d * n] += T(4);
    const auto b = random_values<T>(n * n, 61), c0 = random_values<T>(n * n, 62);
    {
        SCOPED_TRACE("GEMM");
        auto c1 = c0, c2 = c0;
        // transa 'T' with m = n = 4 and k = 3: op(A) is 4 x 3, read from the first three rows of
        // each column of the 4 x 4 buffer.
        Blas<T>::gemm("T", "N", &n, &n, &k, &alpha, a.data(), &n, b.data(), &n, &beta, c1.data(), &n, 1, 1);
        Blas<T>::gemm_direct("T", "N", &n, &n, &k, &alpha, a.data(), &n, b.data(), &n, &beta, c2.data(), &n, &flag, 1,
                             1);
        expect_identical(c1, c2);
        // The 3M calls continue from c1 and c2 as GEMM left them, which are already equal, so any
        // mismatch here comes from the 3M pair.
        if constexpr (!std::is_floating_point_v<T>) {
            SCOPED_TRACE("GEMM3M");
            Gemm3m<T>::plain("C", "N", &n, &n, &k, &alpha, a.data(), &n, b.data(), &n, &beta, c1.data(), &n, 1, 1);
            Gemm3m<T>::direct("C", "N", &n, &n, &k, &alpha, a.data(), &n, b.data(), &n, &beta, c2.data(), &n, &flag, 1,
                              1);
            expect_identical(c1, c2);
        }
    }
    {
        SCOPED_TRACE("TRSM");
        auto b1 = b, b2 = b;
        Blas<T>::trsm("R", "U", "T", "N", &n, &n, &alpha, a.data(), &n, b1.data(), &n, 1, 1, 1, 1);
        Blas<T>::trsm_direct("R", "U", "T", "N", &n, &n, &alpha, a.data(), &n, b2.data(), &n, &flag, 1, 1, 1, 1);
        expect_identical(b1, b2);
        // Checks that the solve changed B, so the equality above cannot come from both calls
        // leaving B as it was.
        EXPECT_NE(b1, b);
    }
    {
        SCOPED_TRACE("SYRK");
        auto c1 = c0, c2 = c0;
        Blas<T>::syrk("L", "N", &n, &k, &alpha, a.data(), &n, &beta, c1.data(), &n, 1, 1);
        Blas<T>::syrk_direct("L", "N", &n, &k, &alpha, a.data(), &n, &beta, c2.data(), &n, &flag, 1, 1);
        expect_identical(c1, c2);
        // Same check for SYRK: the update must have changed C.
        EXPECT_NE(c1, c0);
    }
    {
        SCOPED_TRACE("AXPY");
        auto y1 = c0, y2 = c0;
        const int count = 6, two = 2;
        // count 6 with incx 2 reads a[0], a[2], ..., a[10], all within a's 16 elements; incy 1
        // updates the first six elements of y.
        Blas<T>::axpy(&count, &alpha, a.data(), &two, y1.data(), &one);
        Blas<T>::axpy_direct(&count, &alpha, a.data(), &two, y2.data(), &one, &flag);
        expect_identical(y1, y2);
        EXPECT_NE(y1, c0);
    }
    if constexpr (std::is_floating_point_v<T>) {
        SCOPED_TRACE("DOT");
        const int count = 7;
        // Function pointers to SDOT or DDOT and their _DIRECT forms, called on 7 contiguous
        // elements.
        const auto dot = Dot<T>::plain, dot_direct = Dot<T>::direct;
        // Through memory, so that both results are rounded to T (the x87 register may hold more).
        volatile T expected = dot(&count, a.data(), &one, b.data(), &one);
        volatile T direct = dot_direct(&count, a.data(), &one, b.data(), &one);
        // The DOT pair must agree exactly.
        EXPECT_EQ(direct, expected);
        T plain = 0;
        for (int i = 0; i < count; ++i) plain += a[i] * b[i];
        // The library result is only required to be near a straightforward sum, within ten times
        // tolerance<T>().
        EXPECT_NEAR(expected, plain, tolerance<T>() * 10);
    }
}

}  // namespace
