// The conversions of every precision: each output read by the tests' own code into a dense
// matrix equal to the source, each way back to CSR equal again, both index bases, the JOB
// variants that fill only the structure, and the NZMAX limits (the published INFO, nothing
// written past NZMAX).
#include "legacy_support.h"

namespace legacy_test {
namespace {

// Builds the reference from the flags rather than the values, so a position with s.on zero reads
// as Wide<T>(0) whatever s.v holds there. The result keeps the layout of s.v, which restricted
// indexes as i + j * rows, so it compares directly with the vectors dense_of_csr returns.
template <typename T>
std::vector<Wide<T>> dense_of(const Stored<T> &s) {
    std::vector<Wide<T>> d(s.v.size(), Wide<T>(0));
    for (size_t p = 0; p < d.size(); ++p)
        if (s.on[p]) d[p] = wide(s.v[p]);
    return d;
}

// The stored matrix with only the positions keep(i, j) left.
template <typename T, typename Keep>
Stored<T> restricted(Stored<T> s, Keep keep) {
    // s is taken by value, so the caller's matrix is unchanged. Both the flag and the value are
    // cleared, so dense_of and any direct read of s.v both see zero outside the kept region.
    for (int j = 0; j < s.cols; ++j)
        for (int i = 0; i < s.rows; ++i)
            if (!keep(i, j))
                s.on[i + static_cast<size_t>(j) * s.rows] = 0, s.v[i + static_cast<size_t>(j) * s.rows] = T(0);
    return s;
}

// The size check is an ASSERT so that the element loop never reads past the shorter vector; in a
// void function it ends only this comparison. Elements must be exactly equal, with no tolerance.
template <typename W>
void expect_same(const std::vector<W> &got, const std::vector<W> &want, const char *what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t p = 0; p < got.size(); ++p) EXPECT_EQ(got[p], want[p]) << what << " position " << p;
}

// Output arrays are filled with this value before a call, so any position the routine writes, or
// must leave alone, can be told apart afterwards.
template <typename T>
T sentinel() {
    return make<T>(-123, 321);
}
// The same marker for the integer index arrays.
constexpr int kIntSentinel = -7777;

// Covers 2 layouts x 2 bases x 3 regions = 12 cases, each with a fresh seed so every case draws a
// different matrix.
LEGACY_TEST_ALL_PRECISIONS(Conversions, DenseToCsrAndBack) {
    using A = Api<T>;
    const int m = 5, n = 7;
    unsigned seed = 40;
    for (int layout : {0, 1})
        for (int base : {0, 1})
            for (int region : {0, 1, 2}) {
                SCOPED_TRACE("layout " + std::to_string(layout) + " base " + std::to_string(base) + " region " +
                             std::to_string(region));
                const Stored<T> s = random_stored<T>(m, n, ++seed);
                // Region 0 keeps the lower triangle with its diagonal (j <= i), region 1 the upper
                // (j >= i) and region 2 everything; this is the same value passed as JOB(4).
                auto inside = [&](int i, int j) { return region == 2 || (region == 0 ? j <= i : j >= i); };
                // LDA is one more than the extent it must hold, so each line has a padding slot
                // that keeps the sentinel. Layout 0 is row-major: with n = 7, LDA = 8 and row i
                // starts at 8i.
                const int lda = layout == 0 ? n + 1 : m + 1;
                auto at = [&](int i, int j) {
                    return layout == 0 ? i * static_cast<size_t>(lda) + j : i + static_cast<size_t>(j) * lda;
                };
                // Row-major storage needs LDA * m entries and column-major LDA * n; the sentinel
                // fill survives only in the padding.
                std::vector<T> adns(static_cast<size_t>(lda) * (layout == 0 ? m : n), sentinel<T>());
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < m; ++i) adns[at(i, j)] = s.has(i, j) ? s.at(i, j) : T(0);
                // Room for a full m x n matrix, matching the NZMAX of m * n in JOB(5), so no case
                // can overflow.
                std::vector<T> acsr(m * n, sentinel<T>());
                std::vector<int> ja(m * n, kIntSentinel), ia(m + 1, kIntSentinel);
                // JOB(1) = 0 converts dense to CSR; JOB(6) = 1 asks for the values and indices as
                // well as IA. INFO starts at 99 so that a call which never sets it fails the
                // check.
                int job[6] = {0, layout, base, region, m * n, 1}, info = 99;
                A::dnscsr(job, &m, &n, e(adns.data()), &lda, e(acsr.data()), ja.data(), ia.data(), &info);
                EXPECT_EQ(info, 0);
                // Only the region's positions may appear in the CSR result; entries outside the
                // triangle must be absent, not stored as zeros.
                const Stored<T> want = restricted(s, inside);
                expect_same(dense_of_csr(m, n, acsr.data(), ja.data(), ia.data(), base), dense_of(want), "CSR");

                // Reverse direction (JOB(1) = 1): the dense array is rebuilt from the CSR just
                // produced, into an array full of sentinels.
                std::vector<T> back(adns.size(), sentinel<T>());
                job[0] = 1;
                A::dnscsr(job, &m, &n, e(back.data()), &lda, e(acsr.data()), ja.data(), ia.data(), &info);
                EXPECT_EQ(info, 0);
                // Inside the region every position must be written, zeros included, since adns
                // holds zero where s has no element; outside the region the sentinel must survive.
                // Padding is not checked here.
                for (int j = 0; j < n; ++j)
                    for (int i = 0; i < m; ++i)
                        EXPECT_EQ(back[at(i, j)], inside(i, j) ? adns[at(i, j)] : sentinel<T>()) << i << "," << j;
            }
}

// NZMAX is exactly the number of elements in the first three rows, so the conversion must stop
// with the fourth row and report its one-based number in INFO.
LEGACY_TEST_ALL_PRECISIONS(Conversions, DenseToCsrStopsAtNzmax) {
    using A = Api<T>;
    const int m = 6, n = 6, lda = 6;
    const Stored<T> s = random_stored<T>(m, n, 3);
    std::vector<T> adns(36);
    // LDA = m and JOB(2) = 1 select column-major storage, whose positions match s.v index for
    // index.
    for (int p = 0; p < 36; ++p) adns[p] = s.on[p] ? s.v[p] : T(0);
    int first_rows = 0;  // elements of rows 1 to 3
    for (int j = 0; j < n; ++j) first_rows += s.has(0, j) + s.has(1, j) + s.has(2, j);
    std::vector<T> acsr(40, sentinel<T>());
    std::vector<int> ja(40, kIntSentinel), ia(m + 1, kIntSentinel);
    // One-based output, the whole matrix (JOB(4) = 2), NZMAX = first_rows.
    int job[6] = {0, 1, 1, 2, first_rows, 1}, info = 0;
    A::dnscsr(job, &m, &n, e(adns.data()), &lda, e(acsr.data()), ja.data(), ia.data(), &info);
    EXPECT_EQ(info, 4);  // the fourth row does not fit
    // IA(4) = first_rows + 1 shows that the first three rows were completed before the stop.
    EXPECT_EQ(ia[3], first_rows + 1);
    // Nothing may be written at or past NZMAX, in either output array.
    for (int p = first_rows; p < 40; ++p) EXPECT_EQ(ja[p], kIntSentinel) << p;
    for (int p = first_rows; p < 40; ++p) EXPECT_EQ(acsr[p], sentinel<T>()) << p;
    // JOB(6) = 0: the row pointers only.
    std::vector<T> untouched(40, sentinel<T>());
    // With JOB(6) = 0 only IA is filled: JA is passed as nullptr and the value array must keep its
    // sentinels, while IA(m + 1) still counts every element of the full matrix.
    job[4] = 0, job[5] = 0;
    A::dnscsr(job, &m, &n, e(adns.data()), &lda, e(untouched.data()), nullptr, ia.data(), &info);
    EXPECT_EQ(info, 0);
    int total = 0;
    for (char on : s.on) total += on;
    EXPECT_EQ(ia[m], total + 1);
    for (const T &v : untouched) EXPECT_EQ(v, sentinel<T>());
}

// Covers all four pairs of CSR and COO index bases, each with a fresh matrix.
LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrCooBothWays) {
    using A = Api<T>;
    const int n = 7;
    unsigned seed = 60;
    for (int cb : {0, 1})
        for (int ob : {0, 1}) {
            SCOPED_TRACE("CSR base " + std::to_string(cb) + " COO base " + std::to_string(ob));
            const Stored<T> s = random_stored<T>(n, n, ++seed);
            std::vector<T> acsr;
            std::vector<int> ja, ia;
            plain_csr(s, cb, &acsr, &ja, &ia);
            const int total = static_cast<int>(acsr.size());
            // Three slots beyond the element count catch any write past NZMAX.
            std::vector<T> acoo(total + 3, sentinel<T>());
            std::vector<int> rowind(total + 3, kIntSentinel), colind(total + 3, kIntSentinel);
            // NZMAX equals the exact element count. With JOB(6) = 3 the test expects NNZ, the
            // values and both index arrays to be filled.
            int job[6] = {0, cb, ob, 0, total, 3}, nnz = -1, info = 99;
            A::csrcoo(job, &n, e(acsr.data()), ja.data(), ia.data(), &nnz, e(acoo.data()), rowind.data(), colind.data(),
                      &info);
            EXPECT_EQ(info, 0);
            ASSERT_EQ(nnz, total);
            std::vector<Wide<T>> d(n * n, Wide<T>(0));
            // Entries are summed with +=, so a repeated coordinate would show up as a wrong value.
            // Each index is shifted from base ob to zero-based column-major.
            for (int p = 0; p < nnz; ++p) d[rowind[p] - ob + (colind[p] - ob) * n] += wide(acoo[p]);
            expect_same(d, dense_of(s), "COO");
            EXPECT_EQ(rowind[total], kIntSentinel);

            // Back from the tests' own COO (listed backwards): IA first, then the rest, sorted rows.
            Built<T> coo = build(s, kCOO, ob);
            // The sentinels in oja let the test confirm below that the IA-only call writes nothing
            // but IA.
            std::vector<T> out(total, sentinel<T>());
            std::vector<int> oja(total, kIntSentinel), oia(n + 1, kIntSentinel);
            // JOB(1) = 2 converts COO to CSR with rows sorted; JOB(6) = 1 asks for IA only, and
            // JOB(6) = 2 on the next call fills the rest.
            int back[6] = {2, cb, ob, 0, 0, 1};
            A::csrcoo(back, &n, e(out.data()), oja.data(), oia.data(), &coo.nnz, e(coo.val.data()), coo.a.data(),
                      coo.b.data(), &info);
            // IA(n + 1) minus the base gives the element count in either base.
            EXPECT_EQ(oia[n] - cb, total);
            EXPECT_EQ(oja[0], kIntSentinel);  // IA only
            back[5] = 2;
            A::csrcoo(back, &n, e(out.data()), oja.data(), oia.data(), &coo.nnz, e(coo.val.data()), coo.a.data(),
                      coo.b.data(), &info);
            expect_same(dense_of_csr(n, n, out.data(), oja.data(), oia.data(), cb), dense_of(s), "CSR");
            // p starts one past each row's first zero-based position, so oja[p - 1] < oja[p]
            // checks neighbours. Strict order also rules out repeated columns, and since both
            // entries share the base cb no shift is needed.
            for (int i = 0; i < n; ++i)
                for (int p = oia[i] - cb + 1; p < oia[i + 1] - cb; ++p) EXPECT_LT(oja[p - 1], oja[p]) << "row " << i;
            // All at once, unsorted (JOB(1) = 1).
            back[0] = 1, back[5] = 0;
            // JOB(1) = 1 with JOB(6) = 0 converts in one call without sorting, so only the dense
            // content is compared, not the order within rows.
            A::csrcoo(back, &n, e(out.data()), oja.data(), oia.data(), &coo.nnz, e(coo.val.data()), coo.a.data(),
                      coo.b.data(), &info);
            expect_same(dense_of_csr(n, n, out.data(), oja.data(), oia.data(), cb), dense_of(s), "CSR, unsorted");
        }
}

// IA(4) - 1 is the one-based element count of the first three rows; one more than that makes
// NZMAX. The call must set INFO = 1, report at most NZMAX in NNZ and leave every slot from NZMAX
// on untouched.
LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrToCooStopsAtNzmax) {
    const int n = 6;
    const Stored<T> s = random_stored<T>(n, n, 9);
    std::vector<T> acsr;
    std::vector<int> ja, ia;
    plain_csr(s, 1, &acsr, &ja, &ia);
    const int nzmax = ia[3] - 1 + 1;  // three rows and one more element
    std::vector<T> acoo(40, sentinel<T>());
    std::vector<int> rowind(40, kIntSentinel), colind(40, kIntSentinel);
    int job[6] = {0, 1, 1, 0, nzmax, 3}, nnz = -1, info = 0;
    Api<T>::csrcoo(job, &n, e(acsr.data()), ja.data(), ia.data(), &nnz, e(acoo.data()), rowind.data(), colind.data(),
                   &info);
    EXPECT_EQ(info, 1);
    EXPECT_LE(nnz, nzmax);
    for (int p = nzmax; p < 40; ++p) {
        EXPECT_EQ(acoo[p], sentinel<T>()) << p;
        EXPECT_EQ(rowind[p], kIntSentinel) << p;
        EXPECT_EQ(colind[p], kIntSentinel) << p;
    }
}

LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrCscBothWays) {
    using A = Api<T>;
    const int n = 7;
    unsigned seed = 80;
    for (int cb : {0, 1})
        for (int ob : {0, 1}) {
            SCOPED_TRACE("CSR base " + std::to_string(cb) + " CSC base " + std::to_string(ob));
            const Stored<T> s = random_stored<T>(n, n, ++seed);
            std::vector<T> acsr;
            std::vector<int> ja, ia;
            plain_csr(s, cb, &acsr, &ja, &ia);
            const size_t total = acsr.size();
            std::vector<T> acsc(total, sentinel<T>());
            std::vector<int> ja1(total), ia1(n + 1);
            // JOB(6) = 0 on the first call must fill the structure but no values; the next call,
            // with JOB(6) = 1, fills the values too.
            int job[6] = {0, cb, ob, 0, 0, 0}, info = 99;
            A::csrcsc(job, &n, e(acsr.data()), ja.data(), ia.data(), e(acsc.data()), ja1.data(), ia1.data(), &info);
            for (const T &v : acsc) EXPECT_EQ(v, sentinel<T>());  // JOB(6) = 0: no values
            job[5] = 1;
            A::csrcsc(job, &n, e(acsr.data()), ja.data(), ia.data(), e(acsc.data()), ja1.data(), ia1.data(), &info);
            EXPECT_EQ(info, 0);
            // CSC arrays read as CSR give the transpose.
            const std::vector<Wide<T>> t = dense_of_csr(n, n, acsc.data(), ja1.data(), ia1.data(), ob);
            const std::vector<Wide<T>> d = dense_of(s);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) EXPECT_EQ(t[j + i * n], d[i + j * n]) << i << "," << j;
            std::vector<T> back(total);
            std::vector<int> bja(total), bia(n + 1);
            // JOB(1) = 1 takes the CSC arrays as input and writes CSR into back, which must
            // reproduce the source.
            job[0] = 1;
            A::csrcsc(job, &n, e(back.data()), bja.data(), bia.data(), e(acsc.data()), ja1.data(), ia1.data(), &info);
            expect_same(dense_of_csr(n, n, back.data(), bja.data(), bia.data(), cb), d, "CSR");
        }
}

// n = 7 with 3 x 3 blocks gives 3 block rows and columns covering a padded 9 x 9 matrix. LD = 10
// is at least the 9 entries of a block, and ABSR has room for all 9 blocks.
LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrBsrBothWays) {
    using A = Api<T>;
    const int n = 7, mblk = 3, blocks = 3, padded = 9, ld = 10;
    unsigned seed = 90;
    for (int cb : {0, 1})
        for (int bb : {0, 1}) {
            SCOPED_TRACE("CSR base " + std::to_string(cb) + " BSR base " + std::to_string(bb));
            const Stored<T> s = random_stored<T>(n, n, ++seed);
            std::vector<T> acsr;
            std::vector<int> ja, ia;
            plain_csr(s, cb, &acsr, &ja, &ia);
            // Counts the blocks holding at least one element. The i < n and j < n bounds clip the
            // last block row and column to index 6 alone.
            int expected_blocks = 0;
            for (int bi = 0; bi < blocks; ++bi)
                for (int bj = 0; bj < blocks; ++bj) {
                    bool any = false;
                    for (int i = bi * mblk; i < n && i < (bi + 1) * mblk; ++i)
                        for (int j = bj * mblk; j < n && j < (bj + 1) * mblk; ++j) any = any || s.has(i, j);
                    expected_blocks += any;
                }
            std::vector<T> absr(ld * 9, sentinel<T>());
            std::vector<int> jab(9, kIntSentinel), iab(blocks + 1, kIntSentinel);
            // The test expects the call with JOB(6) = -1 to report the number of blocks in IAB(1)
            // rather than convert.
            int job[6] = {0, cb, bb, 0, 0, -1}, info = 99;
            A::csrbsr(job, &n, &mblk, &ld, e(acsr.data()), ja.data(), ia.data(), e(absr.data()), jab.data(), iab.data(),
                      &info);
            EXPECT_EQ(info, 0);
            EXPECT_EQ(iab[0], expected_blocks);
            job[5] = 1;
            A::csrbsr(job, &n, &mblk, &ld, e(acsr.data()), ja.data(), ia.data(), e(absr.data()), jab.data(), iab.data(),
                      &info);
            EXPECT_EQ(info, 0);
            // ASSERT, because the loops below walk IAB and JAB and must not run on a wrong block
            // count.
            ASSERT_EQ(iab[blocks] - bb, expected_blocks);
            std::vector<Wide<T>> d(padded * padded, Wide<T>(0)), want(padded * padded, Wide<T>(0));
            for (int bi = 0; bi < blocks; ++bi)
                for (int p = iab[bi] - bb; p < iab[bi + 1] - bb; ++p)
                    for (int r = 0; r < mblk; ++r)
                        for (int c = 0; c < mblk; ++c) {
                            // Block p starts at p * LD; within it base 0 is row-major and base 1
                            // column-major. For example, with bb = 1, r = 2, c = 0 the offset is 0
                            // * 3 + 2 = 2.
                            const T v = absr[p * ld + (bb == 0 ? r * mblk + c : c * mblk + r)];
                            // JAB's block column is shifted to zero-based and scaled to element
                            // columns of the padded 9 x 9 matrix; rows and columns 7 and 8 must
                            // come out zero, matching want.
                            d[bi * mblk + r + ((jab[p] - bb) * mblk + c) * padded] += wide(v);
                        }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    if (s.has(i, j)) want[i + j * padded] = wide(s.at(i, j));
            expect_same(d, want, "BSR");
            // Going back from BSR yields the padded 9 x 9 matrix, so the output arrays are sized
            // for 81 elements and 10 row pointers.
            std::vector<T> back(81);
            std::vector<int> bja(81), bia(padded + 1);
            job[0] = 1;
            A::csrbsr(job, &blocks, &mblk, &ld, e(back.data()), bja.data(), bia.data(), e(absr.data()), jab.data(),
                      iab.data(), &info);
            EXPECT_EQ(info, 0);
            expect_same(dense_of_csr(padded, padded, back.data(), bja.data(), bia.data(), cb), want, "CSR");
        }
    // The published INFO codes: a zero block size, and too little room between blocks.
    const Stored<T> s = random_stored<T>(4, 4, 5);
    std::vector<T> acsr, absr(100, sentinel<T>());
    std::vector<int> ja, ia, jab(20), iab(20);
    plain_csr(s, 1, &acsr, &ja, &ia);
    // LD = 3 cannot hold a 2 x 2 block of 4 entries; a block size of zero is also rejected. The
    // test expects INFO 1 and 2 for these, with ABSR left untouched.
    const int four = 4, zero = 0, two = 2, small = 3;
    int job[6] = {0, 1, 1, 0, 0, 1}, info = 99;
    A::csrbsr(job, &four, &zero, &small, e(acsr.data()), ja.data(), ia.data(), e(absr.data()), jab.data(), iab.data(),
              &info);
    EXPECT_EQ(info, 1);
    A::csrbsr(job, &four, &two, &small, e(acsr.data()), ja.data(), ia.data(), e(absr.data()), jab.data(), iab.data(),
              &info);
    EXPECT_EQ(info, 2);
    for (const T &v : absr) EXPECT_EQ(v, sentinel<T>());
}

// Covers both CSR bases, with diagonals either given by the caller or picked by the routine.
LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrDiaBothWays) {
    using A = Api<T>;
    const int n = 7, lda = 8;
    unsigned seed = 120;
    for (int cb : {0, 1})
        for (int choose : {0, 1}) {
            SCOPED_TRACE("CSR base " + std::to_string(cb) + (choose ? " chosen" : " given") + " diagonals");
            const Stored<T> s = random_stored<T>(n, n, ++seed);
            std::vector<T> acsr;
            std::vector<int> ja, ia;
            plain_csr(s, cb, &acsr, &ja, &ia);
            // The given diagonals: two above the main, the main, and one below. IDIAG = 3 is both
            // their count and the room in ADIA.
            std::vector<int> distance = {2, 0, -1};
            int idiag = 3;
            std::vector<T> adia(lda * 3, sentinel<T>()), rem(acsr.size(), sentinel<T>());
            std::vector<int> jrem(acsr.size()), irem(n + 1);
            // JOB(6) = 11 lets the routine choose the diagonals, rewriting DISTANCE and IDIAG;
            // JOB(6) = 1 keeps the given ones. Either way, entries on no diagonal go to the REM,
            // JREM, IREM remainder in CSR.
            int job[6] = {0, cb, 0, 0, 0, choose ? 11 : 1}, info = 99;
            A::csrdia(job, &n, e(acsr.data()), ja.data(), ia.data(), e(adia.data()), &lda, distance.data(), &idiag,
                      e(rem.data()), jrem.data(), irem.data(), &info);
            EXPECT_EQ(info, 0);
            ASSERT_LE(idiag, 3);
            ASSERT_GE(idiag, 1);
            if (choose) {
                // The main diagonal is the fullest one; the choice comes in increasing distance.
                EXPECT_NE(std::find(distance.begin(), distance.begin() + idiag, 0), distance.begin() + idiag);
                for (int d = 1; d < idiag; ++d) EXPECT_LT(distance[d - 1], distance[d]);
            }
            // The diagonals (zero outside the matrix) plus the remainder give the matrix back.
            std::vector<Wide<T>> d = dense_of_csr(n, n, rem.data(), jrem.data(), irem.data(), cb);
            for (int q = 0; q < idiag; ++q)
                for (int i = 0; i < n; ++i) {
                    const int j = i + distance[q];
                    // Diagonal q occupies column q of ADIA (leading dimension 8); row i holds
                    // element (i, i + DISTANCE(q)).
                    const T v = adia[i + q * lda];
                    // Slots whose column falls outside the matrix must hold zero, for example rows
                    // 5 and 6 of the diagonal at distance 2 when n = 7.
                    if (j < 0 || j >= n)
                        EXPECT_EQ(v, T(0)) << "outside, diagonal " << distance[q];
                    else
                        d[i + j * n] += wide(v);
                }
            expect_same(d, dense_of(s), "DIA + remainder");

            // Back to CSR, the zeros left out (JOB(6) = 0): the diagonals' region of the matrix.
            std::vector<T> back(n * n);
            std::vector<int> bja(n * n), bia(n + 1);
            // JOB(6) = 0 leaves zeros out. The remainder arrays are null here, so the result is
            // only the part of the matrix on the diagonals.
            int to_csr[6] = {1, cb, 0, 0, 0, 0};
            A::csrdia(to_csr, &n, e(back.data()), bja.data(), bia.data(), e(adia.data()), &lda, distance.data(), &idiag,
                      nullptr, nullptr, nullptr, &info);
            const Stored<T> region = restricted(s, [&](int i, int j) {
                return std::find(distance.begin(), distance.begin() + idiag, j - i) != distance.begin() + idiag;
            });
            expect_same(dense_of_csr(n, n, back.data(), bja.data(), bia.data(), cb), dense_of(region), "CSR");
            // Every stored value is non-zero, which shows that the zeros held in the diagonals
            // were dropped.
            for (int p = 0; p < bia[n] - cb; ++p) EXPECT_NE(back[p], T(0));
        }
}

// Covers 2 CSR bases x 2 skyline bases x both triangles, each with a fresh matrix.
LEGACY_TEST_ALL_PRECISIONS(Conversions, CsrSkyBothWays) {
    using A = Api<T>;
    const int n = 7;
    unsigned seed = 140;
    for (int cb : {0, 1})
        for (int sb : {0, 1})
            for (int upper : {0, 1}) {
                SCOPED_TRACE("CSR base " + std::to_string(cb) + " SKY base " + std::to_string(sb) +
                             (upper ? " upper" : " lower"));
                const Stored<T> s = random_stored<T>(n, n, ++seed);
                std::vector<T> acsr;
                std::vector<int> ja, ia;
                plain_csr(s, cb, &acsr, &ja, &ia);
                // The skyline holds one triangle, so both the stored result and the round trip are
                // compared with this triangle only.
                const Stored<T> tri = restricted(s, [&](int i, int j) { return upper ? j >= i : j <= i; });
                std::vector<T> asky(n * n, sentinel<T>());
                std::vector<int> pointers(n + 1);
                int job[6] = {0, cb, sb, upper, n * n, 1}, info = 99;
                A::csrsky(job, &n, e(acsr.data()), ja.data(), ia.data(), e(asky.data()), pointers.data(), &info);
                EXPECT_EQ(info, 0);
                // The first line begins at offset zero in the skyline's own base.
                EXPECT_EQ(pointers[0], sb);
                std::vector<Wide<T>> d(n * n, Wide<T>(0));
                // Line l is column l of the upper triangle, or row l of the lower. Its profile
                // runs from the first element off the diagonal through the diagonal, which is
                // stored even when absent, so each line has length at least 1. For example, l = 4
                // with the first element at 1 gives length 4.
                for (int l = 0; l < n; ++l) {
                    const int length = pointers[l + 1] - pointers[l];
                    int first = l;  // the profile starts at the line's first element
                    for (int o = l - 1; o >= 0; --o)
                        if (upper ? s.has(o, l) : s.has(l, o)) first = o;
                    EXPECT_EQ(length, l - first + 1) << "line " << l;
                    for (int t = 0; t < length; ++t) {
                        // The line's stored entries end at the diagonal, so entry t lies at o = l
                        // - length + 1 + t.
                        const int o = l - length + 1 + t;
                        d[upper ? o + l * n : l + o * n] += wide(asky[pointers[l] - sb + t]);
                    }
                }
                expect_same(d, dense_of(tri), "SKY");
                std::vector<T> back(n * n);
                std::vector<int> bja(n * n), bia(n + 1);
                job[0] = 1;
                A::csrsky(job, &n, e(back.data()), bja.data(), bia.data(), e(asky.data()), pointers.data(), &info);
                EXPECT_EQ(info, 0);
                expect_same(dense_of_csr(n, n, back.data(), bja.data(), bia.data(), cb), dense_of(tri), "CSR");
            }
    // A profile larger than NZMAX: INFO = 1 and ASKY untouched.
    const Stored<T> s = random_stored<T>(n, n, 7);
    std::vector<T> acsr, asky(n * n, sentinel<T>());
    std::vector<int> ja, ia, pointers(n + 1);
    plain_csr(s, 1, &acsr, &ja, &ia);
    // Every line stores at least its diagonal, so the profile holds at least n = 7 entries and
    // NZMAX = n - 1 = 6 must overflow.
    int job[6] = {0, 1, 1, 0, n - 1, 1}, info = 0;
    A::csrsky(job, &n, e(acsr.data()), ja.data(), ia.data(), e(asky.data()), pointers.data(), &info);
    EXPECT_EQ(info, 1);
    for (const T &v : asky) EXPECT_EQ(v, sentinel<T>());
}

}  // namespace
}  // namespace legacy_test
