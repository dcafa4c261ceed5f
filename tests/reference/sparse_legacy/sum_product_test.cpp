// ?CSRADD, ?CSRMULTCSR and ?CSRMULTD of every precision against long double dense sums and
// products, every transposition: request 1 (IC and INFO = -1) then request 2, request 0 with
// exactly enough room, too little room (INFO = the row that did not fit, nothing written past
// NZMAX), the SORT option on unsorted operands, and C's structure (the operands' structural
// sum or product, sorted rows).
#include "legacy_support.h"

namespace legacy_test {
namespace {

// One-based CSR listing each row's columns backwards (unsorted).
template <typename T>
struct Csr {
    // Shape of the stored matrix. a, ja and ia are the one-based arrays passed to the routines,
    // and the SORT test reads them back after a call.
    int rows, cols;
    std::vector<T> a;
    std::vector<int> ja, ia;
    // ia starts at 1 and each row appends its end, so row i occupies one-based positions ia[i] to
    // ia[i+1]-1. A row with no stored entry repeats the previous pointer.
    explicit Csr(const Stored<T> &s) : rows(s.rows), cols(s.cols), ia(1, 1) {
        for (int i = 0; i < rows; ++i) {
            // Columns run from last to first, so each row with two or more entries lists them in
            // descending order, which is the unsorted input the SORT test expects.
            for (int j = cols - 1; j >= 0; --j)
                if (s.has(i, j)) a.push_back(s.at(i, j)), ja.push_back(j + 1);
            ia.push_back(static_cast<int>(a.size()) + 1);
        }
    }
};

// op(S)(r, c) of a stored matrix, and whether it is a stored position.
template <typename T>
Wide<T> op_value(const Stored<T> &s, char trans, int r, int c) {
    // With 'N' the element is read in place; with 'T' or 'C' it is read at the mirrored position,
    // and 'C' also applies conj_of. An unstored position counts as zero.
    if (trans == 'N') return s.has(r, c) ? wide(s.at(r, c)) : Wide<T>(0);
    const Wide<T> v = s.has(c, r) ? wide(s.at(c, r)) : Wide<T>(0);
    return trans == 'C' ? conj_of(v) : v;
}
template <typename T>
bool op_has(const Stored<T> &s, char trans, int r, int c) {
    return trans == 'N' ? s.has(r, c) : s.has(c, r);
}

// The expected C: values (dense) and structure.
template <typename T>
struct Expected {
    // value and on are column-major (element (i, j) at i + j * rows), and row_counts[i] is how
    // many structural entries row i of C must hold.
    int rows, cols;
    std::vector<Wide<T>> value;
    std::vector<char> on;
    std::vector<int> row_counts;
};

template <typename T>
Expected<T> expected_sum(const Stored<T> &a, const Stored<T> &b, char trans, T beta) {
    // C takes A's shape and B is read through the selector, so op(B) must be rows x cols too;
    // looping j outside i yields column-major order.
    Expected<T> x{a.rows, a.cols, {}, {}, std::vector<int>(a.rows, 0)};
    for (int j = 0; j < a.cols; ++j)
        for (int i = 0; i < a.rows; ++i) {
            // A position is structural when either operand stores it, even if A + beta * op(B)
            // cancels to zero there.
            const bool on = a.has(i, j) || op_has(b, trans, i, j);
            x.on.push_back(on);
            x.row_counts[i] += on;
            x.value.push_back((a.has(i, j) ? wide(a.at(i, j)) : Wide<T>(0)) + wide(beta) * op_value(b, trans, i, j));
        }
    return x;
}

template <typename T>
Expected<T> expected_product(const Stored<T> &a, const Stored<T> &b, char trans) {
    // op(A) is rows x inner: A is 5 x 6 in these tests, so 'N' gives 5 x 6 and 'T' or 'C' give 6 x
    // 5.
    const int rows = trans == 'N' ? a.rows : a.cols, inner = trans == 'N' ? a.cols : a.rows;
    Expected<T> x{rows, b.cols, {}, {}, std::vector<int>(rows, 0)};
    for (int j = 0; j < b.cols; ++j)
        for (int i = 0; i < rows; ++i) {
            Wide<T> sum = 0;
            bool on = false;
            for (int q = 0; q < inner; ++q) {
                // (i, j) is structural when some q pairs a stored op(A)(i, q) with a stored B(q,
                // j), whatever the products sum to.
                on = on || (op_has(a, trans, i, q) && b.has(q, j));
                sum += op_value(a, trans, i, q) * (b.has(q, j) ? wide(b.at(q, j)) : Wide<T>(0));
            }
            x.on.push_back(on);
            x.row_counts[i] += on;
            x.value.push_back(sum);
        }
    return x;
}

template <typename T>
void expect_result(const Expected<T> &x, const std::vector<T> &c, const std::vector<int> &jc,
                   const std::vector<int> &ic, long double scale) {
    for (int i = 0; i < x.rows; ++i) {
        // ASSERT stops at the first row of the wrong length, so the loop below never indexes past
        // what IC promises.
        ASSERT_EQ(ic[i + 1] - ic[i], x.row_counts[i]) << "row " << i;
        for (int p = ic[i] - 1; p < ic[i + 1] - 1; ++p) {
            const int j = jc[p] - 1;
            ASSERT_TRUE(j >= 0 && j < x.cols) << "row " << i;
            // Each column must exceed the previous one in its row, which rules out both unsorted
            // rows and repeated columns.
            if (p > ic[i] - 1) {
                EXPECT_LT(jc[p - 1], jc[p]) << "row " << i << " unsorted";
            }
            // Every written entry must be a structural position of the expected C and match its
            // value within the given scale.
            EXPECT_TRUE(x.on[i + static_cast<size_t>(j) * x.rows]) << i << "," << j;
            expect_near(c[p], x.value[i + static_cast<size_t>(j) * x.rows], scale, "C", p);
        }
    }
}

enum Routine { kAdd, kMult };

template <typename T>
struct Operands {
    Stored<T> sa, sb;
    Csr<T> a, b;
    char trans;
    // A is always 5 x 6. For the sum B is 5 x 6 with 'N' and 6 x 5 otherwise, so op(B) matches A.
    // For the product B has op(A)'s column count as rows and 4 columns. B's seed is offset by 1000
    // so the operands differ.
    Operands(Routine r, char t, unsigned seed)
        : sa(random_stored<T>(5, 6, seed)),
          sb(r == kAdd ? random_stored<T>(t == 'N' ? 5 : 6, t == 'N' ? 6 : 5, seed + 1000)
                       : random_stored<T>(t == 'N' ? 6 : 5, 4, seed + 1000)),
          a(sa),
          b(sb),
          trans(t) {}
    // A's rows for the sum and for an untransposed product; A's columns when the product
    // transposes A.
    int c_rows(Routine r) const { return r == kAdd || trans == 'N' ? sa.rows : sa.cols; }
};

template <typename T>
void call(Routine r, Operands<T> &o, int request, int sort, T beta, T *c, int *jc, int *ic, int nzmax, int *info) {
    // M and N are A's stored dimensions whatever the selector; K is passed only to the product.
    const int m = o.sa.rows, n = o.sa.cols, k = o.sb.cols;
    if (r == kAdd)
        Api<T>::csradd(&o.trans, &request, &sort, &m, &n, e(o.a.a.data()), o.a.ja.data(), o.a.ia.data(), e(&beta),
                       e(o.b.a.data()), o.b.ja.data(), o.b.ia.data(), e(c), jc, ic, &nzmax, info);
    else
        Api<T>::csrmultcsr(&o.trans, &request, &sort, &m, &n, &k, e(o.a.a.data()), o.a.ja.data(), o.a.ia.data(),
                           e(o.b.a.data()), o.b.ja.data(), o.b.ia.data(), e(c), jc, ic, &nzmax, info);
}

LEGACY_TEST_ALL_PRECISIONS(SumProduct, RequestsAndRoom) {
    const T beta = make<T>(-1.5, 0.5);
    unsigned seed = 200;
    for (Routine r : {kAdd, kMult})
        for (char trans : {'N', 'T', 'C'}) {
            SCOPED_TRACE(std::string(r == kAdd ? "CSRADD" : "CSRMULTCSR") + " trans " + trans);
            Operands<T> o(r, trans, ++seed);
            const Expected<T> x =
                r == kAdd ? expected_sum(o.sa, o.sb, trans, beta) : expected_product(o.sa, o.sb, trans);
            const int rows = o.c_rows(r), scale = 64;
            // Request 1: IC only; request 2 into that IC.
            std::vector<int> ic(rows + 1, -7), jc;
            std::vector<T> c;
            int info = 99;
            // Request 1 gets no C or JC and NZMAX 0. IC was pre-filled with -7, so the total read
            // below must come from the routine.
            call<T>(r, o, 1, 0, beta, nullptr, nullptr, ic.data(), 0, &info);
            EXPECT_EQ(info, -1);
            // IC is one-based, so its last entry minus one is the number of entries in C.
            const int total = ic[rows] - 1;
            c.assign(total, T(0)), jc.assign(total, 0);
            // Request 2 fills C and JC from the IC that request 1 produced.
            call<T>(r, o, 2, 0, beta, c.data(), jc.data(), ic.data(), 0, &info);
            EXPECT_EQ(info, 0);
            expect_result(x, c, jc, ic, scale);
            // Request 0 with exactly the room needed.
            std::vector<int> ic0(rows + 1);
            // Request 0 builds a fresh IC and fills C in one call, with NZMAX exactly the total.
            call<T>(r, o, 0, 0, beta, c.data(), jc.data(), ic0.data(), total, &info);
            EXPECT_EQ(info, 0);
            expect_result(x, c, jc, ic0, scale);
            // One place less: INFO is the row that no longer fits, nothing written past NZMAX.
            int stop = 0, sum = 0;
            while (sum + x.row_counts[stop] <= total - 1) sum += x.row_counts[stop++];
            // Four spare places past total, filled with markers, expose any write beyond NZMAX.
            std::vector<T> c1(total + 4, make<T>(-3, 3));
            std::vector<int> jc1(total + 4, -3);
            call<T>(r, o, 0, 0, beta, c1.data(), jc1.data(), ic0.data(), total - 1, &info);
            // stop is the first zero-based row whose entries would take the count past NZMAX =
            // total - 1, and INFO gives it one-based. Example: row counts 2, 3, 1 make total 6 and
            // NZMAX 5; rows 0 and 1 fit (5), row 2 would make 6, so INFO must be 3.
            EXPECT_EQ(info, stop + 1);
            // Only the first NZMAX places, indices 0 to total - 2, may be written.
            for (int p = total - 1; p < total + 4; ++p) {
                EXPECT_EQ(c1[p], make<T>(-3, 3)) << p;
                EXPECT_EQ(jc1[p], -3) << p;
            }
        }
}

LEGACY_TEST_ALL_PRECISIONS(SumProduct, SortPutsTheOperandsInOrder) {
    for (Routine r : {kAdd, kMult})
        for (int sort : {1, 2, 3}) {
            Operands<T> o(r, 'N', 300 + sort);
            std::vector<int> ic(o.c_rows(r) + 1);
            int info = 0;
            // Request 1 is enough here: the check is on the operands' own arrays after the call,
            // not on C.
            call<T>(r, o, 1, sort, T(1), nullptr, nullptr, ic.data(), 0, &info);
            for (int which = 1; which <= 2; ++which) {
                const Csr<T> &m = which == 1 ? o.a : o.b;
                const Stored<T> &s = which == 1 ? o.sa : o.sb;
                // Bit 1 of SORT selects A and bit 2 selects B, so 3 sorts both; an operand whose
                // bit is clear must keep its descending order.
                const bool sorted = (sort & which) != 0;
                for (int i = 0; i < m.rows; ++i)
                    for (int p = m.ia[i]; p < m.ia[i + 1] - 1; ++p) {
                        // p is one-based, so ja[p - 1] and ja[p] are the pair at positions p and p
                        // + 1; each pair must ascend exactly when that operand was sorted.
                        EXPECT_EQ(m.ja[p - 1] < m.ja[p], sorted) << "sort " << sort << " operand " << which;
                        EXPECT_EQ(m.a[p - 1], s.at(i, m.ja[p - 1] - 1));  // values moved with their columns
                    }
            }
        }
}

LEGACY_TEST_ALL_PRECISIONS(SumProduct, DenseProduct) {
    for (char trans : {'N', 'T', 'C'}) {
        SCOPED_TRACE(trans);
        Operands<T> o(kMult, trans, 400);
        const Expected<T> x = expected_product(o.sa, o.sb, trans);
        // C is dense column-major with two marker-filled spare rows per column, which must stay
        // untouched.
        const int m = o.sa.rows, n = o.sa.cols, k = o.sb.cols, ldc = x.rows + 2;
        std::vector<T> c(static_cast<size_t>(ldc) * k, make<T>(8, 8));
        Api<T>::csrmultd(&trans, &m, &n, &k, e(o.a.a.data()), o.a.ja.data(), o.a.ia.data(), e(o.b.a.data()),
                         o.b.ja.data(), o.b.ia.data(), e(c.data()), &ldc);
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < ldc; ++i) {
                if (i < x.rows)
                    expect_near(c[i + j * ldc], x.value[i + j * x.rows], 64, "C", i + j * ldc);
                else
                    EXPECT_EQ(c[i + j * ldc], make<T>(8, 8)) << "padding";
            }
    }
}

}  // namespace
}  // namespace legacy_test
