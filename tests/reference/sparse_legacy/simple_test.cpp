// The simple forms ?XXXGEMV, ?XXXSYMV, ?XXXTRSV (CSR with IA, COO, DIA, BSR; one-based) and the
// zero-based CSPBLAS_ forms (CSR, COO, BSR) of every precision against long double products
// (symmetric: the UPLO triangle mirrored without conjugation) and by their residuals.
#include "legacy_support.h"

namespace legacy_test {
namespace {

enum Op { kGemv, kSymv, kTrsv };

struct Form {
    Format format;
    int base;
};
// Zero-based forms are tested only for CSR, COO and BSR, so DIA appears once, one-based.
const Form kForms[] = {{kCSR, 1}, {kCOO, 1}, {kDIA, 1}, {kBSR, 1}, {kCSR, 0}, {kCOO, 0}, {kBSR, 0}};

// Builds the arrays of one form from s and calls the matching routine, which writes y.
template <typename T>
void call(Form form, Op op, const char *uplo, const char *trans, const char *diag, const Stored<T> &s, const T *x,
          T *y) {
    using A = Api<T>;
    // Block order and block size for BSR; m = 8 gives 4 block rows of 2.
    const int m = s.rows, mb = m / kBlock, lb = kBlock;
    const bool zero = form.base == 0;
    if (form.format == kCSR || form.format == kBSR) {
        std::vector<T> val;
        std::vector<int> ja, ia;
        if (form.format == kCSR) {
            plain_csr(s, form.base, &val, &ja, &ia);
        } else {
            // BSR's pntrb followed by its last pntre is a one-pointer IA with mb + 1 entries,
            // valid because build leaves no gap between block rows.
            Built<T> b = build(s, kBSR, form.base);
            val = b.val, ja = b.a, ia = b.b;
            ia.push_back(b.c.back());
        }
        const auto a = e(val.data());
        const int *pi = ia.data(), *pj = ja.data();
        if (form.format == kCSR) {
            // zero selects the CSPBLAS_ form, which takes the same arguments.
            if (op == kGemv) (zero ? A::csrgemv0 : A::csrgemv)(trans, &m, a, pi, pj, e(x), e(y));
            if (op == kSymv) (zero ? A::csrsymv0 : A::csrsymv)(uplo, &m, a, pi, pj, e(x), e(y));
            if (op == kTrsv) (zero ? A::csrtrsv0 : A::csrtrsv)(uplo, trans, diag, &m, a, pi, pj, e(x), e(y));
        } else {
            if (op == kGemv) (zero ? A::bsrgemv0 : A::bsrgemv)(trans, &mb, &lb, a, pi, pj, e(x), e(y));
            if (op == kSymv) (zero ? A::bsrsymv0 : A::bsrsymv)(uplo, &mb, &lb, a, pi, pj, e(x), e(y));
            if (op == kTrsv) (zero ? A::bsrtrsv0 : A::bsrtrsv)(uplo, trans, diag, &mb, &lb, a, pi, pj, e(x), e(y));
        }
        return;
    }
    // COO comes in backward order and DIA with padding, both from build.
    Built<T> b = build(s, form.format, form.base);
    const auto v = e(b.val.data());
    if (form.format == kCOO) {
        const int *r = b.a.data(), *c = b.b.data();
        if (op == kGemv) (zero ? A::coogemv0 : A::coogemv)(trans, &m, v, r, c, &b.nnz, e(x), e(y));
        if (op == kSymv) (zero ? A::coosymv0 : A::coosymv)(uplo, &m, v, r, c, &b.nnz, e(x), e(y));
        if (op == kTrsv) (zero ? A::cootrsv0 : A::cootrsv)(uplo, trans, diag, &m, v, r, c, &b.nnz, e(x), e(y));
        return;
    }
    const int *dist = b.a.data();
    if (op == kGemv) A::diagemv(trans, &m, v, &b.lval, dist, &b.ndiag, e(x), e(y));
    if (op == kSymv) A::diasymv(uplo, &m, v, &b.lval, dist, &b.ndiag, e(x), e(y));
    if (op == kTrsv) A::diatrsv(uplo, trans, diag, &m, v, &b.lval, dist, &b.ndiag, e(x), e(y));
}

LEGACY_TEST_ALL_PRECISIONS(Simple, FormsMatchDenseReferences) {
    using W = Wide<T>;
    // Even, so 2 x 2 blocks cover the whole matrix.
    const int m = 8;
    // Incremented before each case, so every case gets its own matrix.
    unsigned seed = 20;
    for (const Form &form : kForms)
        for (Op op : {kGemv, kSymv, kTrsv})
            for (char uplo : {'L', 'U'})
                for (char trans : {'N', 'T', 'C'})
                    for (char diag : {'N', 'U'}) {
                        // Gemv ignores uplo and diag, so it runs only with L and N; symv runs with
                        // trans N and diag N; trsv runs all 12 combinations. That makes 17 cases
                        // per form and 119 per precision.
                        if (op != kTrsv && (diag == 'U' || (op == kGemv ? uplo == 'U' : trans != 'N'))) continue;
                        SCOPED_TRACE(std::string(format_name(form.format)) +
                                     (form.base ? " one-based " : " zero-based ") + "op " + std::to_string(op) + " " +
                                     uplo + trans + diag);
                        const Stored<T> s = random_stored<T>(m, m, ++seed);
                        const char type = op == kGemv ? 'G' : op == kSymv ? 'S' : 'T';
                        const std::vector<W> a = effective(s, type, uplo == 'L', diag == 'U');
                        // Element (r, c) of op(A): the transpose reads a(c, r), and C also
                        // conjugates it.
                        auto opa = [&](int r, int c) {
                            if (trans == 'N') return a[r + static_cast<size_t>(c) * m];
                            const W v = a[c + static_cast<size_t>(r) * m];
                            return trans == 'C' ? conj_of(v) : v;
                        };
                        // Uses the matrix's seed in a fresh generator to draw x.
                        Values g(seed);
                        // y starts at a value no result should equal, so an entry left unwritten
                        // fails.
                        std::vector<T> x(m), y(m, make<T>(-9, 9));
                        for (T &v : x) v = g.value<T>();
                        call(form, op, &uplo, &trans, &diag, s, x.data(), y.data());
                        for (int r = 0; r < m; ++r) {
                            W sum = 0;
                            long double scale = 0;
                            for (int q = 0; q < m; ++q) {
                                // Products check y = op(A) x directly, while solves check the
                                // residual op(A) y - x; scale sums the magnitudes of the terms, so
                                // the tolerance follows the size of the row.
                                const W term = opa(r, q) * wide(op == kTrsv ? y[q] : x[q]);
                                sum += term, scale += std::abs(term);
                            }
                            if (op == kTrsv)
                                expect_near(T(0), sum - wide(x[r]), 4 * scale, "residual", r);
                            else
                                expect_near(y[r], sum, 4 * scale, "y", r);
                        }
                    }
}

// A zero order does nothing and reads no array (null ones here); the conversions return
// empty pointer arrays.
LEGACY_TEST_ALL_PRECISIONS(Simple, EmptyMatrix) {
    const int m = 0, two = 2;
    const T one = T(1);
    T y = make<T>(3, 3);
    // Null arrays with m = 0, so any read of them would dereference null.
    Api<T>::csrgemv("N", &m, nullptr, nullptr, nullptr, nullptr, e(&y));
    Api<T>::cootrsv("L", "N", "N", &m, nullptr, nullptr, nullptr, &m, nullptr, e(&y));
    Api<T>::csrmm("N", &m, &two, &two, e(&one), "GLNF", nullptr, nullptr, nullptr, nullptr, nullptr, &two, e(&one),
                  e(&y), &two);
    EXPECT_EQ(y, make<T>(3, 3));
    // ia1 and info are preset to values the routine must overwrite; after the call, the single
    // pointer entry must be 0 and info must be 0.
    int job[6] = {0, 1, 0, 0, 0, 1}, ia1 = 5, info = 9;
    Api<T>::csrcsc(job, &m, nullptr, nullptr, nullptr, nullptr, nullptr, &ia1, &info);
    EXPECT_EQ(ia1, 0);
    EXPECT_EQ(info, 0);
}

}  // namespace
}  // namespace legacy_test
