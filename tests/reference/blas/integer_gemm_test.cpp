// The integer GEMMs through libzrv.so against exact 64-bit loops: every transposition and
// offset form, the Fortran form and the CBLAS form in both layouts, values over the types'
// whole ranges, the longest sums of extreme values that still fit 32 bits, saturation past them,
// rounding of scaled results, and the CBLAS offsets as one argument word whose upper bits do not
// count.
#include <cmath>
#include <cstdint>
#include <random>

#include "blas_test_support.h"

using namespace blas_test;

namespace {

struct S8U8 {
    using A = int8_t;
    using B = uint8_t;
    using Offset = int8_t;
    static void fortran(const char *ta, const char *tb, const char *oc, const int *m, const int *n, const int *k,
                        const float *alpha, const A *a, const int *lda, const Offset *ao, const B *b, const int *ldb,
                        const Offset *bo, const float *beta, int *c, const int *ldc, const int *co) {
        gemm_s8u8s32(ta, tb, oc, m, n, k, alpha, reinterpret_cast<const signed char *>(a), lda,
                     reinterpret_cast<const signed char *>(ao), b, ldb, reinterpret_cast<const signed char *>(bo), beta,
                     c, ldc, co, 1, 1, 1);
    }
    static constexpr auto cblas = cblas_gemm_s8u8s32;
};
struct S16S16 {
    using A = int16_t;
    using B = int16_t;
    using Offset = int16_t;
    static void fortran(const char *ta, const char *tb, const char *oc, const int *m, const int *n, const int *k,
                        const float *alpha, const A *a, const int *lda, const Offset *ao, const B *b, const int *ldb,
                        const Offset *bo, const float *beta, int *c, const int *ldc, const int *co) {
        gemm_s16s16s32(ta, tb, oc, m, n, k, alpha, a, lda, ao, b, ldb, bo, beta, c, ldc, co, 1, 1, 1);
    }
    static constexpr auto cblas = cblas_gemm_s16s16s32;
};

constexpr int kGuard = 0x5a5a5a5a;

// op(X) as stored: logical (i, j) of a ROWS x COLS matrix, transposed when TRANS, either
// layout, leading dimension 1 past the minimum.
template <typename T>
struct Stored {
    std::vector<T> data;
    int ld;
    Stored(const std::vector<T> &logical, int rows, int cols, bool trans, bool row_major) {
        const int srows = trans ? cols : rows, scols = trans ? rows : cols;
        ld = (row_major ? scols : srows) + 1;
        data.assign(size_t(ld) * (row_major ? srows : scols), T(0));
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const int r = trans ? j : i, c = trans ? i : j;
                data[row_major ? size_t(r) * ld + c : size_t(c) * ld + r] = logical[size_t(i) * cols + j];
            }
    }
};

struct Problem {
    int m, n, k;
    float alpha, beta;
    std::vector<int64_t> a, b;  // logical op(A) (m x k) and op(B) (k x n), row by row
    int64_t ao, bo;
    std::vector<int32_t> c;  // logical C (m x n), row by row
    char offset;             // 'F', 'C' or 'R'
    std::vector<int32_t> co;
};

// alpha (op(A) + ao)(op(B) + bo) + beta C + co, exact, rounded to nearest (ties to even) and
// saturated as the library documents.
int32_t expected_element(const Problem &p, int i, int j) {
    int64_t sum = 0;
    for (int l = 0; l < p.k; ++l) sum += (p.a[size_t(i) * p.k + l] + p.ao) * (p.b[size_t(l) * p.n + j] + p.bo);
    const int32_t offset = p.offset == 'F' ? p.co[0] : p.offset == 'C' ? p.co[size_t(i)] : p.co[size_t(j)];
    const long double r =
        std::nearbyint(static_cast<long double>(p.alpha) * sum +
                       (p.beta == 0 ? 0 : static_cast<long double>(p.beta) * p.c[size_t(i) * p.n + j]) + offset);
    return r >= INT32_MAX ? INT32_MAX : r <= INT32_MIN ? INT32_MIN : static_cast<int32_t>(r);
}

struct Form {
    bool cblas, row_major;
};
const Form kForms[] = {{false, false}, {true, false}, {true, true}};

int cblas_trans(char t) { return t == 'N' ? CblasNoTrans : t == 'T' ? CblasTrans : CblasConjTrans; }
int cblas_offset(char o) { return o == 'F' ? CblasFixOffset : o == 'C' ? CblasColOffset : CblasRowOffset; }

template <typename G>
void check(const Problem &p, const Form &form, char ta, char tb) {
    using A = typename G::A;
    using B = typename G::B;
    const Stored<A> a(std::vector<A>(p.a.begin(), p.a.end()), p.m, p.k, ta != 'N', form.row_major);
    const Stored<B> b(std::vector<B>(p.b.begin(), p.b.end()), p.k, p.n, tb != 'N', form.row_major);
    const int ldc = (form.row_major ? p.n : p.m) + 2, outer = form.row_major ? p.m : p.n;
    std::vector<int32_t> c(size_t(ldc) * outer, kGuard);
    for (int i = 0; i < p.m; ++i)
        for (int j = 0; j < p.n; ++j)
            c[form.row_major ? size_t(i) * ldc + j : size_t(j) * ldc + i] =
                p.beta == 0 ? kGuard : p.c[size_t(i) * p.n + j];
    const typename G::Offset ao = static_cast<typename G::Offset>(p.ao), bo = static_cast<typename G::Offset>(p.bo);
    if (form.cblas)
        G::cblas(form.row_major ? CblasRowMajor : CblasColMajor, cblas_trans(ta), cblas_trans(tb),
                 cblas_offset(p.offset), p.m, p.n, p.k, p.alpha, a.data.data(), a.ld, ao, b.data.data(), b.ld, bo,
                 p.beta, c.data(), ldc, p.co.data());
    else
        G::fortran(&ta, &tb, &p.offset, &p.m, &p.n, &p.k, &p.alpha, a.data.data(), &a.ld, &ao, b.data.data(), &b.ld,
                   &bo, &p.beta, c.data(), &ldc, p.co.data());
    for (int o = 0; o < outer; ++o)
        for (int q = 0; q < ldc; ++q) {
            const int32_t got = c[size_t(o) * ldc + q];
            const int inner = form.row_major ? p.n : p.m;
            if (q >= inner) {
                ASSERT_EQ(got, kGuard) << "between the columns (rows)";
                continue;
            }
            const int i = form.row_major ? o : q, j = form.row_major ? q : o;
            ASSERT_EQ(got, expected_element(p, i, j))
                << (form.cblas ? (form.row_major ? "row-major " : "column-major ") : "Fortran ") << ta << tb << " "
                << p.offset << " (" << i << ", " << j << ")";
        }
}

std::vector<int64_t> uniform(size_t n, int64_t low, int64_t high, std::mt19937 &g) {
    std::uniform_int_distribution<int64_t> d(low, high);
    std::vector<int64_t> v(n);
    for (int64_t &x : v) x = d(g);
    return v;
}

template <typename G>
Problem random_problem(int m, int n, int k, int64_t b_low, int64_t b_high, unsigned seed) {
    using A = typename G::A;
    using O = typename G::Offset;
    std::mt19937 g(seed);
    Problem p{m, n, k, 1, 1, {}, {}, 0, 0, {}, 'F', {}};
    p.a = uniform(size_t(m) * k, std::numeric_limits<A>::min(), std::numeric_limits<A>::max(), g);
    p.b = uniform(size_t(k) * n, b_low, b_high, g);
    p.ao = uniform(1, std::numeric_limits<O>::min(), std::numeric_limits<O>::max(), g)[0];
    p.bo = uniform(1, b_low < 0 ? b_low : -b_high / 2, b_low < 0 ? -b_low : b_high / 2, g)[0];
    for (int64_t x : uniform(size_t(m) * n, -1000000, 1000000, g)) p.c.push_back(int32_t(x));
    for (int64_t x : uniform(size_t(m > n ? m : n), -1000000, 1000000, g)) p.co.push_back(int32_t(x));
    return p;
}

template <typename G>
class IntegerGemm : public testing::Test {};
using Kinds = testing::Types<S8U8, S16S16>;
TYPED_TEST_SUITE(IntegerGemm, Kinds);

// Random values: A and the offsets over their types' ranges, B over its range for the 8-bit
// kind and small for the 16-bit one, where full-range products of 5 terms would not fit 32 bits.
TYPED_TEST(IntegerGemm, EveryFormTranspositionAndOffsetExactly) {
    const bool bytes = std::is_same<TypeParam, S8U8>::value;
    Problem p = random_problem<TypeParam>(4, 3, 5, bytes ? 0 : -64, bytes ? 255 : 64, 71);
    for (const Form &form : kForms)
        for (char ta : {'N', 'T', 'C'})
            for (char tb : {'N', 'T', 'C'})
                for (char offset : {'F', 'C', 'R'})
                    for (float beta : {1.0f, 0.0f}) {
                        p.offset = offset;
                        p.beta = beta;
                        check<TypeParam>(p, form, ta, tb);
                    }
}

// The extreme sums: every term at the types' ends. 8 bits: (-128 - 128)(255 + 127) = -97792,
// 20000 of them -1955840000, inside 32 bits. 16 bits: (-32768)(-32768) = 2^30 once fits; twice
// is 2^31, one past INT32_MAX, which saturates (the library's documented choice).
TYPED_TEST(IntegerGemm, ExtremeSumsExactAndSaturatedBeyond) {
    const bool bytes = std::is_same<TypeParam, S8U8>::value;
    const int k = bytes ? 20000 : 1;
    Problem p{1, 2, k, 1, 0, {}, {}, bytes ? -128 : 0, bytes ? 127 : 0, {0, 0}, 'F', {0, 0}};
    using A = typename TypeParam::A;
    using B = typename TypeParam::B;
    p.a.assign(size_t(k), std::numeric_limits<A>::min());
    p.b.assign(size_t(k) * 2, bytes ? int64_t{255} : int64_t{std::numeric_limits<B>::min()});
    for (const Form &form : kForms) {
        check<TypeParam>(p, form, 'N', 'N');
        EXPECT_EQ(expected_element(p, 0, 0), bytes ? -1955840000 : 1 << 30);
    }
    if (!bytes) {
        p.k = 2;
        p.a.assign(2, -32768);
        p.b.assign(4, -32768);
        for (const Form &form : kForms) check<TypeParam>(p, form, 'T', 'N');
        EXPECT_EQ(expected_element(p, 0, 0), INT32_MAX);
    }
}

// alpha and beta that are not 0 or 1: the result rounds to the nearest integer, ties to even.
TYPED_TEST(IntegerGemm, ScaledResultsRoundToNearestEven) {
    Problem p{2, 2, 1, 0.5f, -1.5f, {1, 3}, {1, 2}, 0, 0, {1, 3, 5, -7}, 'R', {0, 0}};
    // 0.5 * {1, 2; 3, 6} - 1.5 * {1, 3; 5, -7} = {-1, -3.5; -6, 13.5}: -3.5 -> -4, 13.5 -> 14.
    for (const Form &form : kForms) check<TypeParam>(p, form, 'N', 'T');
    EXPECT_EQ(expected_element(p, 0, 1), -4);
    EXPECT_EQ(expected_element(p, 1, 1), 14);
}

// The CBLAS offsets occupy one argument word each; only their low 8 (16) bits count.
TEST(IntegerGemmWords, OffsetWordsUpperBitsDoNotCount) {
    using S8 = void (*)(int, int, int, int, int, int, int, float, const void *, int, int, const void *, int, int, float,
                        int *, int, const int *);
    const int8_t a[2] = {3, -4};
    const uint8_t b[2] = {5, 250};
    int c[1] = {0};
    const int co[1] = {7};
    // ao = -3 (0xfd), bo = 2 with unrelated upper bits.
    reinterpret_cast<S8>(reinterpret_cast<void (*)()>(cblas_gemm_s8u8s32))(CblasColMajor, CblasNoTrans, CblasNoTrans,
                                                                           CblasFixOffset, 1, 1, 2, 1.0f, a, 1,
                                                                           0x1234fd, b, 2, 0x7a0002, 0.0f, c, 1, co);
    EXPECT_EQ(c[0], (3 - 3) * (5 + 2) + (-4 - 3) * (250 + 2) + 7);
    const int16_t a16[2] = {300, -400}, b16[2] = {500, -600};
    reinterpret_cast<S8>(reinterpret_cast<void (*)()>(cblas_gemm_s16s16s32))(
        CblasRowMajor, CblasNoTrans, CblasNoTrans, CblasFixOffset, 1, 1, 2, 1.0f, a16, 2, 0x5a5afffe, b16, 1,
        0x00010003, 0.0f, c, 1, co);
    EXPECT_EQ(c[0], (300 - 2) * (500 + 3) + (-400 - 2) * (-600 + 3) + 7);
}

}  // namespace
