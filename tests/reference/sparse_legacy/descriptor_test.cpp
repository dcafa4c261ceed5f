// The matdescra routines (?XXXMV, ?XXXMM, ?XXXSV, ?XXXSM) of every format and precision against
// long double products with the matrix each descriptor describes: every matrix type, both
// triangles and diagonal kinds, both index bases (zero-based: row-major B and C), every
// transposition. Products compare with alpha op(A) B + beta C; solves by their residual.
#include "legacy_support.h"

namespace legacy_test {
namespace {

// The three fields give the first three matdescra characters: the matrix type, 'L' or 'U', and 'U'
// or 'N' for the diagonal.
struct Descriptor {
    char type;
    bool lower, unit;
};
// The 13 descriptors: one general, four triangular, two symmetric, two Hermitian, two
// antisymmetric and two diagonal, mixing both triangles and diagonal kinds.
const Descriptor kDescriptors[] = {{'G', true, false},  {'T', true, false}, {'T', false, true},  {'T', true, true},
                                   {'T', false, false}, {'S', true, false}, {'S', false, true},  {'H', true, false},
                                   {'H', false, true},  {'A', true, false}, {'A', false, false}, {'D', true, false},
                                   {'D', true, true}};
const Format kFormats[] = {kCSR, kCSC, kCOO, kDIA, kSKY, kBSR};

// Bundles one case: the stored matrix, its form in the tested format, the matdescra string and the
// dense reference that op reads.
template <typename T>
struct Problem {
    Format format;
    int base;
    Descriptor d;
    char trans;
    Stored<T> s;
    Built<T> a;
    char md[6];
    std::vector<Wide<T>> dense;  // the described matrix
    // Type 'G' gets a 6 x 4 matrix; every other type a square 6 x 6.
    Problem(Format f, int base_, Descriptor d_, char t, unsigned seed)
        : format(f), base(base_), d(d_), trans(t), s(random_stored<T>(6, d_.type == 'G' ? 4 : 6, seed)) {
        // a is built from the full s before the skyline trim below, so only the reference loses
        // the other triangle.
        a = build(s, f, base, d.lower);
        if (f == kSKY)  // the skyline holds one triangle only
            for (int j = 0; j < s.cols; ++j)
                for (int i = 0; i < s.rows; ++i)
                    if (d.lower ? j > i : j < i) s.on[i + static_cast<size_t>(j) * s.rows] = 0;
        // The reference is formed from s after the trim, so it describes exactly what the stored
        // format holds.
        dense = effective(s, d.type, d.lower, d.unit);
        // Base 1 gives 'F' and base 0 'C' in the fourth character; the last two characters are
        // filler.
        const char m[6] = {d.type, d.lower ? 'L' : 'U', d.unit ? 'U' : 'N', base == 1 ? 'F' : 'C', 'x', 'x'};
        for (int i = 0; i < 6; ++i) md[i] = m[i];
    }
    // op(A)(r, c)
    Wide<T> op(int r, int c) const {
        // dense is column-major with s.rows as leading dimension; a transposed read takes element
        // (c, r), and 'C' also conjugates it.
        if (trans == 'N') return dense[r + static_cast<size_t>(c) * s.rows];
        const Wide<T> v = dense[c + static_cast<size_t>(r) * s.rows];
        return trans == 'C' ? conj_of(v) : v;
    }
    int op_rows() const { return trans == 'N' ? s.rows : s.cols; }
    int op_cols() const { return trans == 'N' ? s.cols : s.rows; }
    std::string trace() const {
        return std::string(format_name(format)) + " matdescra " + std::string(md, 4) + " trans " + trans;
    }
};

// C := alpha op(A) B + beta C (n columns; vectors when matrix is false).
template <typename T>
void product(Problem<T> &p, bool matrix, T alpha, const T *b, int ldb, T beta, T *c, int ldc, int n) {
    using A = Api<T>;
    // mb and kb are the BSR dimensions in blocks of kBlock; the other formats take m and k
    // directly.
    Built<T> &a = p.a;
    const int m = p.s.rows, k = p.s.cols, mb = m / kBlock, kb = k / kBlock, lb = kBlock;
    const char *tr = &p.trans, *md = p.md;
    const auto val = e(a.val.data());
    // Formats use the three index arrays differently: COO passes two with NNZ, DIA one as the
    // distances with LVAL and NDIAG, SKY only the second.
    const int *i1 = a.a.data(), *i2 = a.b.data(), *i3 = a.c.data();
    // The vector routines take no n, LDB or LDC; those matter only for the matrix routines.
    if (!matrix) {
        switch (p.format) {
        case kCSR: return A::csrmv(tr, &m, &k, e(&alpha), md, val, i1, i2, i3, e(b), e(&beta), e(c));
        case kCSC: return A::cscmv(tr, &m, &k, e(&alpha), md, val, i1, i2, i3, e(b), e(&beta), e(c));
        case kCOO: return A::coomv(tr, &m, &k, e(&alpha), md, val, i1, i2, &a.nnz, e(b), e(&beta), e(c));
        case kDIA: return A::diamv(tr, &m, &k, e(&alpha), md, val, &a.lval, i1, &a.ndiag, e(b), e(&beta), e(c));
        case kSKY: return A::skymv(tr, &m, &k, e(&alpha), md, val, i2, e(b), e(&beta), e(c));
        case kBSR: return A::bsrmv(tr, &mb, &kb, &lb, e(&alpha), md, val, i1, i2, i3, e(b), e(&beta), e(c));
        }
    }
    switch (p.format) {
    case kCSR: return A::csrmm(tr, &m, &n, &k, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(&beta), e(c), &ldc);
    case kCSC: return A::cscmm(tr, &m, &n, &k, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(&beta), e(c), &ldc);
    case kCOO: return A::coomm(tr, &m, &n, &k, e(&alpha), md, val, i1, i2, &a.nnz, e(b), &ldb, e(&beta), e(c), &ldc);
    case kDIA:
        return A::diamm(tr, &m, &n, &k, e(&alpha), md, val, &a.lval, i1, &a.ndiag, e(b), &ldb, e(&beta), e(c), &ldc);
    case kSKY: return A::skymm(tr, &m, &n, &k, e(&alpha), md, val, i2, e(b), &ldb, e(&beta), e(c), &ldc);
    case kBSR: return A::bsrmm(tr, &mb, &n, &kb, &lb, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(&beta), e(c), &ldc);
    }
}

// C := alpha inv(op(A)) B.
template <typename T>
void solve(Problem<T> &p, bool matrix, T alpha, const T *b, int ldb, T *c, int ldc, int n) {
    using A = Api<T>;
    Built<T> &a = p.a;
    // Solves need a square matrix, so only the row count and its block count are used.
    const int m = p.s.rows, mb = m / kBlock, lb = kBlock;
    const char *tr = &p.trans, *md = p.md;
    const auto val = e(a.val.data());
    const int *i1 = a.a.data(), *i2 = a.b.data(), *i3 = a.c.data();
    if (!matrix) {
        switch (p.format) {
        case kCSR: return A::csrsv(tr, &m, e(&alpha), md, val, i1, i2, i3, e(b), e(c));
        case kCSC: return A::cscsv(tr, &m, e(&alpha), md, val, i1, i2, i3, e(b), e(c));
        case kCOO: return A::coosv(tr, &m, e(&alpha), md, val, i1, i2, &a.nnz, e(b), e(c));
        case kDIA: return A::diasv(tr, &m, e(&alpha), md, val, &a.lval, i1, &a.ndiag, e(b), e(c));
        case kSKY: return A::skysv(tr, &m, e(&alpha), md, val, i2, e(b), e(c));
        case kBSR: return A::bsrsv(tr, &mb, &lb, e(&alpha), md, val, i1, i2, i3, e(b), e(c));
        }
    }
    switch (p.format) {
    case kCSR: return A::csrsm(tr, &m, &n, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(c), &ldc);
    case kCSC: return A::cscsm(tr, &m, &n, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(c), &ldc);
    case kCOO: return A::coosm(tr, &m, &n, e(&alpha), md, val, i1, i2, &a.nnz, e(b), &ldb, e(c), &ldc);
    case kDIA: return A::diasm(tr, &m, &n, e(&alpha), md, val, &a.lval, i1, &a.ndiag, e(b), &ldb, e(c), &ldc);
    case kSKY: return A::skysm(tr, &m, &n, e(&alpha), md, val, i2, e(b), &ldb, e(c), &ldc);
    case kBSR: return A::bsrsm(tr, &mb, &n, &lb, e(&alpha), md, val, i1, i2, i3, e(b), &ldb, e(c), &ldc);
    }
}

// A dense block of `rows` x n in the layout of the index base, with leading-dimension padding
// that holds a sentinel.
template <typename T>
struct Block {
    int rows, n, ld;
    bool row_major;
    std::vector<T> data;
    // Base 0 stores the block row-major and base 1 column-major, matching the operand layout that
    // each base uses.
    Block(int rows_, int n_, int base, Values &g) : rows(rows_), n(n_), row_major(base == 0) {
        // The leading dimension exceeds the used extent by 1 (row-major) or 2 (column-major),
        // leaving padding that keeps the marker.
        ld = row_major ? n + 1 : rows + 2;
        data.assign(static_cast<size_t>(ld) * (row_major ? rows : n), make<T>(-55, 5));
        // Values are drawn column by column in both layouts, so a seed gives the same entries
        // whichever base is tested.
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < rows; ++r) at(r, c) = g.value<T>();
    }
    T &at(int r, int c) { return data[row_major ? r * static_cast<size_t>(ld) + c : r + static_cast<size_t>(c) * ld]; }
    void expect_padding_untouched() {
        for (size_t q = 0; q < data.size(); ++q) {
            // line is the row (row-major) or column (column-major) that slot q belongs to, and
            // offset its place within that line.
            const size_t line = q / ld, offset = q % ld;
            const bool outside =
                static_cast<int>(offset) >= (row_major ? n : rows) || static_cast<int>(line) >= (row_major ? rows : n);
            if (outside) {
                EXPECT_EQ(data[q], make<T>(-55, 5)) << "padding " << q;
            }
        }
    }
};

// Loops over 6 formats x 2 bases x 13 descriptors x 3 transpositions, skipping the skyline with a
// general matrix, which holds only one triangle. The seed changes for every case.
LEGACY_TEST_ALL_PRECISIONS(Descriptors, ProductsMatchTheDescribedMatrix) {
    using W = Wide<T>;
    unsigned seed = 1;
    for (Format f : kFormats)
        for (int base : {1, 0})
            for (const Descriptor &d : kDescriptors)
                for (char trans : {'N', 'T', 'C'}) {
                    if (f == kSKY && d.type == 'G') continue;
                    Problem<T> p(f, base, d, trans, ++seed);
                    SCOPED_TRACE(p.trace());
                    Values g(seed);
                    const T alpha = make<T>(1.5, -0.5), beta = make<T>(-0.75, 0.25);
                    for (bool matrix : {false, true}) {
                        const int n = matrix ? 3 : 1;
                        Block<T> b(p.op_cols(), n, base, g), c(p.op_rows(), n, base, g);
                        // With LD = 1, at(r, 0) is index r in either layout, so a vector occupies
                        // the first op_rows or op_cols slots.
                        if (!matrix) c.ld = b.ld = 1;  // vectors: the first column only
                        // A copy of C before the product supplies the beta C term of the
                        // reference.
                        Block<T> c0 = c;
                        product(p, matrix, alpha, b.data.data(), b.ld, beta, c.data.data(), c.ld, n);
                        for (int col = 0; col < n; ++col)
                            for (int r = 0; r < p.op_rows(); ++r) {
                                W sum = 0;
                                // The tolerance given to expect_near is 4 times the row's absolute
                                // sum of op(A) entries.
                                long double scale = 0;
                                for (int q = 0; q < p.op_cols(); ++q) {
                                    sum += p.op(r, q) * wide(b.at(q, col));
                                    scale += std::abs(p.op(r, q));
                                }
                                const W want = wide(alpha) * sum + wide(beta) * wide(c0.at(r, col));
                                expect_near(c.at(r, col), want, 4 * scale, matrix ? "C" : "y", r);
                            }
                        // Padding is checked only for matrix operands, since vectors leave LD at
                        // 1.
                        if (matrix) c.expect_padding_untouched();
                    }
                }
}

// Beta = 0 must overwrite y rather than scale it, so a NaN already in y must not reach the result
// (0 * NaN is NaN).
LEGACY_TEST_ALL_PRECISIONS(Descriptors, ZeroBetaOverwritesNaN) {
    Problem<T> p(kCSR, 1, {'G', true, false}, 'N', 7);
    Values g(3);
    Block<T> x(p.op_cols(), 1, 1, g), y(p.op_rows(), 1, 1, g);
    x.ld = y.ld = 1;
    for (int r = 0; r < p.op_rows(); ++r) y.at(r, 0) = make<T>(std::nan(""), 0);
    product(p, false, T(1), x.data.data(), 1, T(0), y.data.data(), 1, 1);
    for (int r = 0; r < p.op_rows(); ++r) {
        Wide<T> want = 0;
        for (int q = 0; q < p.op_cols(); ++q) want += p.op(r, q) * wide(x.at(q, 0));
        expect_near(y.at(r, 0), want, 8, "y", r);
    }
}

// Only triangular and diagonal descriptors can be solved; the others are skipped below.
LEGACY_TEST_ALL_PRECISIONS(Descriptors, SolvesLeaveSmallResiduals) {
    using W = Wide<T>;
    unsigned seed = 100;
    for (Format f : kFormats)
        for (int base : {1, 0})
            for (const Descriptor &d : kDescriptors)
                for (char trans : {'N', 'T', 'C'}) {
                    if (d.type != 'T' && d.type != 'D') continue;
                    Problem<T> p(f, base, d, trans, ++seed);
                    SCOPED_TRACE(p.trace());
                    Values g(seed);
                    const T alpha = make<T>(0.5, 1.25);
                    for (bool matrix : {false, true}) {
                        const int n = matrix ? 3 : 1, m = p.s.rows;
                        Block<T> b(m, n, base, g), c(m, n, base, g);
                        if (!matrix) c.ld = b.ld = 1;
                        solve(p, matrix, alpha, b.data.data(), b.ld, c.data.data(), c.ld, n);
                        for (int col = 0; col < n; ++col)
                            for (int r = 0; r < m; ++r) {
                                W sum = 0;
                                long double scale = 0;
                                for (int q = 0; q < m; ++q) {
                                    sum += p.op(r, q) * wide(c.at(q, col));
                                    // The tolerance scales with the sum of |op(A)(r, q) c(q)| for
                                    // the row, the size of the terms that cancel in the residual
                                    // op(A) c - alpha b.
                                    scale += std::abs(p.op(r, q) * wide(c.at(q, col)));
                                }
                                expect_near(T(0), sum - wide(alpha) * wide(b.at(r, col)), 4 * scale, "residual", r);
                            }
                        if (matrix) c.expect_padding_untouched();
                    }
                }
}

// y and x the same array: the solve works in place.
LEGACY_TEST_ALL_PRECISIONS(Descriptors, SolveInPlace) {
    // An upper, non-unit triangular CSR matrix solved transposed: the in-place result must match a
    // solve into a separate array.
    Problem<T> p(kCSR, 1, {'T', false, false}, 'T', 11);
    Values g(5);
    Block<T> x(6, 1, 1, g);
    x.ld = 1;
    // With LD = 1 the first six entries of x.data are the vector, so y and copy start from the
    // same right-hand side.
    std::vector<T> y(x.data.begin(), x.data.begin() + 6), copy = y;
    solve(p, false, T(1), copy.data(), 1, y.data(), 1, 1);  // separate arrays
    solve(p, false, T(1), x.data.data(), 1, x.data.data(), 1, 1);
    // The two results must be bit-for-bit equal, not merely close.
    for (int r = 0; r < 6; ++r) EXPECT_EQ(x.data[r], y[r]) << r;
}

}  // namespace
}  // namespace legacy_test
