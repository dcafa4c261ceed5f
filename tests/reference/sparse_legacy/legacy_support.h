// What the legacy sparse BLAS tests share: the routines of each precision behind one table,
// stored test matrices as dense arrays with their sparsity, the formats built from them by
// the tests' own code (straight from the storage definitions), and long double references.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "zrv_sparse_blas.h"
#include "../precision_types.h"

namespace legacy_test {

using zrv_precision::c16;
using zrv_precision::c8;
using zrv_precision::kComplex;
using zrv_precision::Real;
using zrv_precision::RealOf;
// Long double arithmetic of the same kind.
template <typename T>
using Wide = std::conditional_t<kComplex<T>, std::complex<long double>, long double>;

// Converts an element to the long double type of the same kind, keeping both components of a
// complex value.
template <typename T>
Wide<T> wide(T v) {
    if constexpr (kComplex<T>)
        return Wide<T>(v.real(), v.imag());
    else
        return v;
}
// The conjugate is the identity for real long double, so the same reference code serves real and
// complex types.
template <typename W>
W conj_of(W v) {
    if constexpr (std::is_same<W, long double>::value)
        return v;
    else
        return std::conj(v);
}
// Builds an element from two components; real types drop im, so make<float>(4, 0.5) is 4, while
// make<c8>(4, 0.5) is 4 + 0.5i.
template <typename T>
T make(double re, double im) {
    if constexpr (kComplex<T>)
        return T(Real<T>(re), Real<T>(im));
    else
        return T(re);
}

// Deterministic values in [-1, 1] (real and imaginary components alike).
class Values {
public:
    // The seed is multiplied by an odd constant with wraparound and then offset by one, so
    // different seeds start in different states and seed 0 starts at state 1.
    explicit Values(unsigned seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        // Multiply-and-add on unsigned, so the state wraps within unsigned's range and the same
        // seed always yields the same sequence.
        state_ = state_ * 1103515245u + 12345u;
        // Takes the 16 bits above the lowest 8 (0 to 65535) and maps them to [-1, 1): 0 gives -1,
        // 32768 gives 0 and 65535 gives about 0.99997.
        return static_cast<double>((state_ >> 8) & 0xffff) / 32768.0 - 1.0;
    }
    template <typename T>
    T value() {
        // Drawn into a named value first because the order of argument evaluation is unspecified;
        // the imaginary part is always drawn, so real and complex types use the same two draws per
        // value.
        const double re = next();
        return make<T>(re, next());
    }

private:
    unsigned state_;
};

// The routines of one precision with the header's element type E.
template <typename T>
struct Api;
// Specializes Api for one precision: p is the routine prefix, T the test element and E_ the
// header's element type; members ending in 0 are the zero-based CSPBLAS_ forms.
#define LEGACY_TEST_API(p, T, E_)                                                                                 \
    template <>                                                                                                   \
    struct Api<T> {                                                                                               \
        using E = E_;                                                                                             \
        static constexpr auto csrmv = zrv_##p##csrmv, cscmv = zrv_##p##cscmv, coomv = zrv_##p##coomv,             \
                              diamv = zrv_##p##diamv, skymv = zrv_##p##skymv;                                     \
        static constexpr auto bsrmv = zrv_##p##bsrmv;                                                             \
        static constexpr auto csrsv = zrv_##p##csrsv, cscsv = zrv_##p##cscsv, coosv = zrv_##p##coosv,             \
                              diasv = zrv_##p##diasv, skysv = zrv_##p##skysv;                                     \
        static constexpr auto bsrsv = zrv_##p##bsrsv;                                                             \
        static constexpr auto csrmm = zrv_##p##csrmm, cscmm = zrv_##p##cscmm, coomm = zrv_##p##coomm,             \
                              diamm = zrv_##p##diamm, skymm = zrv_##p##skymm;                                     \
        static constexpr auto bsrmm = zrv_##p##bsrmm;                                                             \
        static constexpr auto csrsm = zrv_##p##csrsm, cscsm = zrv_##p##cscsm, coosm = zrv_##p##coosm,             \
                              diasm = zrv_##p##diasm, skysm = zrv_##p##skysm;                                     \
        static constexpr auto bsrsm = zrv_##p##bsrsm;                                                             \
        static constexpr auto csrgemv = zrv_##p##csrgemv, csrsymv = zrv_##p##csrsymv, csrtrsv = zrv_##p##csrtrsv; \
        static constexpr auto coogemv = zrv_##p##coogemv, coosymv = zrv_##p##coosymv, cootrsv = zrv_##p##cootrsv; \
        static constexpr auto diagemv = zrv_##p##diagemv, diasymv = zrv_##p##diasymv, diatrsv = zrv_##p##diatrsv; \
        static constexpr auto bsrgemv = zrv_##p##bsrgemv, bsrsymv = zrv_##p##bsrsymv, bsrtrsv = zrv_##p##bsrtrsv; \
        static constexpr auto csrgemv0 = zrv_cspblas_##p##csrgemv, csrsymv0 = zrv_cspblas_##p##csrsymv,           \
                              csrtrsv0 = zrv_cspblas_##p##csrtrsv;                                                \
        static constexpr auto coogemv0 = zrv_cspblas_##p##coogemv, coosymv0 = zrv_cspblas_##p##coosymv,           \
                              cootrsv0 = zrv_cspblas_##p##cootrsv;                                                \
        static constexpr auto bsrgemv0 = zrv_cspblas_##p##bsrgemv, bsrsymv0 = zrv_cspblas_##p##bsrsymv,           \
                              bsrtrsv0 = zrv_cspblas_##p##bsrtrsv;                                                \
        static constexpr auto dnscsr = zrv_##p##dnscsr, csrcoo = zrv_##p##csrcoo, csrcsc = zrv_##p##csrcsc,       \
                              csrbsr = zrv_##p##csrbsr, csrdia = zrv_##p##csrdia, csrsky = zrv_##p##csrsky;       \
        static constexpr auto csradd = zrv_##p##csradd, csrmultcsr = zrv_##p##csrmultcsr,                         \
                              csrmultd = zrv_##p##csrmultd;                                                       \
    };
// The four precisions; complex tests use c8 and c16, while the routines see ZRV_Complex8 and
// ZRV_Complex16 through e().
LEGACY_TEST_API(s, float, float)
LEGACY_TEST_API(d, double, double)
LEGACY_TEST_API(c, c8, ZRV_Complex8)
LEGACY_TEST_API(z, c16, ZRV_Complex16)
#undef LEGACY_TEST_API

// The header's element pointer for a test array.
template <typename T>
typename Api<T>::E *e(T *p) {
    // Passes the test array to a routine as the header's element type, without copying.
    return reinterpret_cast<typename Api<T>::E *>(p);
}
template <typename T>
const typename Api<T>::E *e(const T *p) {
    return reinterpret_cast<const typename Api<T>::E *>(p);
}

// A stored matrix: rows x cols values (column-major) and which positions are stored.
template <typename T>
struct Stored {
    int rows, cols;
    std::vector<T> v;
    // Flags for the stored positions, kept apart from v because a stored value may be zero.
    std::vector<char> on;
    // Column-major index i + j * rows, computed in size_t so the product cannot overflow int.
    T at(int i, int j) const { return v[i + static_cast<size_t>(j) * rows]; }
    bool has(int i, int j) const { return on[i + static_cast<size_t>(j) * rows] != 0; }
};

// About 40% of the positions, the whole diagonal (made dominant so that triangular solves are
// well conditioned), one row holding only its diagonal.
template <typename T>
Stored<T> random_stored(int rows, int cols, unsigned seed) {
    Values g(seed);
    // Starts with every value zero and nothing stored; unstored positions stay zero, and skyline
    // building relies on that.
    Stored<T> s{rows, cols, std::vector<T>(static_cast<size_t>(rows) * cols, T(0)),
                std::vector<char>(static_cast<size_t>(rows) * cols, 0)};
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i) {
            // The diagonal is always stored. Other positions are stored about 40% of the time,
            // since next() lies below -0.2 for about 0.4 of its range. Row 2 keeps only its
            // diagonal, and short-circuiting means no draw is made for the diagonal or for row 2.
            const bool stored = i == j || (i != 2 && g.next() < -0.2);
            const size_t p = i + static_cast<size_t>(j) * rows;
            if (!stored) continue;
            s.on[p] = 1;
            s.v[p] = g.value<T>();
            // Adds 4 (plus 0.5i for complex), so a diagonal real part lies in [3, 5), while
            // off-diagonal components lie in [-1, 1).
            if (i == j) s.v[p] += make<T>(4, 0.5);
        }
    return s;
}

// The matrix a descriptor describes, from the stored one (read from the published matrix
// type definitions): rows x cols column-major, long double.
template <typename T>
std::vector<Wide<T>> effective(const Stored<T> &s, char type, bool lower, bool unit) {
    using W = Wide<T>;
    std::vector<W> a(static_cast<size_t>(s.rows) * s.cols, W(0));
    // Each position receives at most one put: a mirrored position comes only from the triangle
    // being read, and the unit diagonal is added only where the stored diagonal was skipped.
    auto put = [&](int i, int j, W v) { a[i + static_cast<size_t>(j) * s.rows] += v; };
    for (int j = 0; j < s.cols; ++j)
        for (int i = 0; i < s.rows; ++i) {
            if (!s.has(i, j)) continue;
            const W v = wide(s.at(i, j));
            // The strict triangle chosen by lower; the diagonal is never in it.
            const bool in_triangle = lower ? j < i : j > i;
            switch (type) {
            case 'G': put(i, j, v); break;
            case 'T':
                // Only the chosen triangle and, unless unit, the diagonal; stored entries of the
                // other triangle are ignored.
                if (in_triangle || (i == j && !unit)) put(i, j, v);
                break;
            case 'D':
                if (i == j && !unit) put(i, j, v);
                break;
            // Symmetric and Hermitian types read one triangle and mirror it, Hermitian with
            // conjugation; the diagonal is taken as stored.
            case 'S':
            case 'H':
                if (i == j && !unit) put(i, j, v);
                if (in_triangle) put(i, j, v), put(j, i, type == 'H' ? conj_of(v) : v);
                break;
            // Antisymmetric: the triangle is mirrored with a sign change, and the diagonal is
            // never read.
            case 'A':
                if (in_triangle) put(i, j, v), put(j, i, -v);
                break;
            }
        }
    // A unit diagonal puts 1 in place of the stored diagonal for T, D, S and H; G and A ignore the
    // flag. For example, a lower unit T with a stored value of 4.3 at (1, 1) gets 1 there.
    if (unit && type != 'G' && type != 'A')
        for (int i = 0; i < s.rows && i < s.cols; ++i) put(i, i, W(1));
    return a;
}

// The storage arrays of one format built from a stored matrix. CSR and CSC keep a gap (a
// slot with an out-of-range index) between lines, so that only pntrb/pntre delimit them, and
// list each line backwards; COO lists the elements backwards; DIA pads its columns with
// values that lie outside the matrix; BSR uses 2 x 2 blocks.
enum Format { kCSR, kCSC, kCOO, kDIA, kSKY, kBSR };
// Indexed by Format, so the names must follow the enum's order.
inline const char *format_name(Format f) {
    static const char *const names[] = {"CSR", "CSC", "COO", "DIA", "SKY", "BSR"};
    return names[f];
}
// Block size of every BSR matrix; when a size is not divisible by it, the last rows and columns
// are dropped.
constexpr int kBlock = 2;

template <typename T>
struct Built {
    std::vector<T> val;
    std::vector<int> a, b, c;  // CSR/CSC/BSR: indx, pntrb, pntre; COO: rowind, colind; DIA: distance; SKY: pntr
    // nnz is set only for COO, and lval and ndiag only for DIA.
    int nnz = 0, lval = 0, ndiag = 0;
};

template <typename T>
Built<T> build(const Stored<T> &s, Format f, int base, bool sky_lower = true) {
    Built<T> out;
    // Column index of each gap slot; it is beyond every test size, so a routine that reads a gap
    // indexes outside the matrix.
    const int gap_index = 12345;
    switch (f) {
    case kCSR:
    case kCSC: {
        const bool by_rows = f == kCSR;
        const int lines = by_rows ? s.rows : s.cols, other = by_rows ? s.cols : s.rows;
        // Each line gets a gap slot, then pntrb, then its stored entries from the last one down,
        // then pntre. With base 1 and rows of 2 and 1 entries, pntrb is {2, 5} and pntre is {4,
        // 6}, so the pntre of one line never equals the pntrb of the next.
        for (int l = 0; l < lines; ++l) {
            out.val.push_back(make<T>(99, 99));  // the gap
            out.a.push_back(gap_index);
            out.b.push_back(static_cast<int>(out.val.size()) + base);
            // Backward order, so a routine cannot rely on sorted indices.
            for (int o = other - 1; o >= 0; --o) {
                const int i = by_rows ? l : o, j = by_rows ? o : l;
                if (!s.has(i, j)) continue;
                out.val.push_back(s.at(i, j));
                out.a.push_back(o + base);
            }
            out.c.push_back(static_cast<int>(out.val.size()) + base);
        }
        break;
    }
    case kCOO:
        // Last column first, and within it the last row first.
        for (int j = s.cols - 1; j >= 0; --j)
            for (int i = s.rows - 1; i >= 0; --i)
                if (s.has(i, j)) out.val.push_back(s.at(i, j)), out.a.push_back(i + base), out.b.push_back(j + base);
        out.nnz = static_cast<int>(out.val.size());
        break;
    case kDIA: {
        // The distance d = j - i runs from cols - 1 down to -(rows - 1), so dist lists, largest
        // first, only the distances that have a stored entry.
        for (int d = s.cols - 1; d > -s.rows; --d) {  // distances present, largest first
            bool any = false;
            for (int i = 0; i < s.rows; ++i)
                if (i + d >= 0 && i + d < s.cols && s.has(i, i + d)) any = true;
            if (any) out.a.push_back(d);
        }
        out.ndiag = static_cast<int>(out.a.size());
        // One more row than the matrix, so each column has a padding slot past its end.
        out.lval = s.rows + 1;
        // Every slot starts as padding, and slots of a diagonal that fall outside the matrix keep
        // it, so they affect a result only if a routine reads them.
        out.val.assign(static_cast<size_t>(out.lval) * out.ndiag, make<T>(77, 77));
        for (int d = 0; d < out.ndiag; ++d)
            for (int i = 0; i < s.rows; ++i) {
                const int j = i + out.a[d];
                if (j >= 0 && j < s.cols) out.val[i + static_cast<size_t>(d) * out.lval] = s.at(i, j);
            }
        break;
    }
    case kSKY: {
        // Lower: row i from its first stored column to the diagonal; upper: column j likewise.
        const int n = s.rows;
        // pntr holds n + 1 entries starting at base; line l spans pntr[l] to pntr[l + 1].
        out.b.push_back(base);
        for (int l = 0; l < n; ++l) {
            // Starts at the diagonal when nothing is stored before it, so every line holds at
            // least its diagonal.
            int first = l;
            for (int o = 0; o < l; ++o)
                if (sky_lower ? s.has(l, o) : s.has(o, l)) {
                    first = o;
                    break;
                }
            // Takes every position from first to the diagonal, including unstored ones as the
            // zeros that Stored keeps there.
            for (int o = first; o <= l; ++o) out.val.push_back(sky_lower ? s.at(l, o) : s.at(o, l));
            out.b.push_back(static_cast<int>(out.val.size()) + base);
        }
        // Copies the pointers into a as well, where the Built comment lists SKY's pntr.
        out.a = out.b;
        break;
    }
    case kBSR: {
        // Zero-based blocks store their values row-major, one-based blocks column-major.
        const bool row_major = base == 0;
        for (int bi = 0; bi < s.rows / kBlock; ++bi) {
            // The pntrb of a block row is the count of blocks so far plus base, so the pntre of
            // one block row equals the pntrb of the next.
            out.b.push_back(static_cast<int>(out.a.size()) + base);
            for (int bj = 0; bj < s.cols / kBlock; ++bj) {
                bool any = false;
                for (int r = 0; r < kBlock; ++r)
                    for (int c = 0; c < kBlock; ++c) any = any || s.has(bi * kBlock + r, bj * kBlock + c);
                // Skips blocks with no stored position; a kept block fills its unstored positions
                // with zero.
                if (!any) continue;
                out.a.push_back(bj + base);
                for (int t = 0; t < kBlock * kBlock; ++t) {
                    // t walks the block in storage order: t = 1 is (0, 1) for row-major and (1, 0)
                    // for column-major.
                    const int r = row_major ? t / kBlock : t % kBlock, c = row_major ? t % kBlock : t / kBlock;
                    out.val.push_back(s.has(bi * kBlock + r, bj * kBlock + c) ? s.at(bi * kBlock + r, bj * kBlock + c)
                                                                              : T(0));
                }
            }
            out.c.push_back(static_cast<int>(out.a.size()) + base);
        }
        break;
    }
    }
    return out;
}

// One-pointer CSR (IA with rows + 1 entries, sorted columns) of a stored matrix.
template <typename T>
void plain_csr(const Stored<T> &s, int base, std::vector<T> *val, std::vector<int> *ja, std::vector<int> *ia) {
    // ia starts at base, and each row appends the running count plus base; rows of 2 and 1 entries
    // with base 1 give ia {1, 3, 4}, with columns ascending.
    val->clear(), ja->clear(), ia->assign(1, base);
    for (int i = 0; i < s.rows; ++i) {
        for (int j = 0; j < s.cols; ++j)
            if (s.has(i, j)) val->push_back(s.at(i, j)), ja->push_back(j + base);
        ia->push_back(static_cast<int>(val->size()) + base);
    }
}

// Dense rows x cols (column-major) of one-pointer CSR arrays, long double.
template <typename T>
std::vector<Wide<T>> dense_of_csr(int rows, int cols, const T *val, const int *ja, const int *ia, int base) {
    std::vector<Wide<T>> a(static_cast<size_t>(rows) * cols, Wide<T>(0));
    for (int i = 0; i < rows; ++i)
        for (int p = ia[i] - base; p < ia[i + 1] - base; ++p) {
            // Checks each column index and skips bad ones, so wrong output fails the test instead
            // of writing outside a; repeated columns add up.
            EXPECT_GE(ja[p] - base, 0);
            EXPECT_LT(ja[p] - base, cols);
            if (ja[p] - base >= 0 && ja[p] - base < cols)
                a[i + static_cast<size_t>(ja[p] - base) * rows] += wide(val[p]);
        }
    return a;
}

template <typename T>
Real<T> tolerance(long double scale) {
    // 64 epsilons of the component type, times (1 + scale); for double with scale 0.5 that is
    // about 2.1e-14.
    return static_cast<Real<T>>(64 * std::numeric_limits<Real<T>>::epsilon() * (1 + scale));
}

template <typename T>
void expect_near(T actual, Wide<T> expected, long double scale, const char *what, int index) {
    // Absolute difference in long double; for complex values std::abs gives the modulus.
    const long double error = std::abs(wide(actual) - expected);
    EXPECT_LE(error, tolerance<T>(scale)) << what << " element " << index;
}

// TEST(suite, name) running its body once per precision (T: float, double, c8, c16): one
// process per behaviour rather than per precision, which matters under emulation.
#define LEGACY_TEST_ALL_PRECISIONS(suite, name) \
    template <typename T>                       \
    void suite##_##name();                      \
    TEST(suite, name) {                         \
        {                                       \
            SCOPED_TRACE("float");              \
            suite##_##name<float>();            \
        }                                       \
        {                                       \
            SCOPED_TRACE("double");             \
            suite##_##name<double>();           \
        }                                       \
        {                                       \
            SCOPED_TRACE("complex float");      \
            suite##_##name<c8>();               \
        }                                       \
        {                                       \
            SCOPED_TRACE("complex double");     \
            suite##_##name<c16>();              \
        }                                       \
    }                                           \
    template <typename T>                       \
    void suite##_##name()

}  // namespace legacy_test
