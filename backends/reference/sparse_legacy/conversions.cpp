// Conversions between CSR (one IA row-pointer array) and the other storages, per precision:
//   ?DNSCSR  dense <-> CSR    ?CSRCOO  CSR <-> COO    ?CSRCSC  CSR <-> CSC
//   ?CSRBSR  CSR <-> BSR      ?CSRDIA  CSR <-> DIA    ?CSRSKY  CSR <-> SKY
// JOB(1) chooses the direction (0: from CSR, or to CSR for DNSCSR), JOB(2) and JOB(3) the index
// bases (0 or 1) of the CSR and of the other arrays, JOB(4) to JOB(6) what each routine's
// published table gives them (triangle, NZMAX, which arrays to fill).
// An illegal argument is reported through xerbla_ with INFO = -position and nothing written;
// INFO = -1000 means a working array could not be allocated (nothing written either).
#include "legacy.h"

namespace {
using namespace zrv_legacy;

constexpr int kNoMemory = -1000;

// Whether the one-pointer CSR arrays of an m x n matrix are well formed (values not read).
bool structure_ok(const int *ja, const int *ia, int rows, int cols, int base) {
    if (rows == 0) return true;
    if (ja == nullptr || ia == nullptr) return false;
    for (int i = 0; i < rows; ++i) {
        if (ia[i] - base < 0 || ia[i + 1] < ia[i]) return false;
        for (int p = ia[i] - base; p < ia[i + 1] - base; ++p)
            if (ja[p] - base < 0 || ja[p] - base >= cols) return false;
    }
    return true;
}

bool base_ok(int b) { return b == 0 || b == 1; }

// Validates JOB(1..3) and the dimension; reports and returns false on a bad one.
bool common_ok(const char *name, const int *job, const int *m, int *info, int directions = 2) {
    int position = 0;
    if (job == nullptr || job[0] < 0 || job[0] >= directions || !base_ok(job[1]) || !base_ok(job[2]))
        position = 1;
    else if (m == nullptr || *m < 0)
        position = 2;
    if (position == 0) return true;
    if (info != nullptr) *info = -position;
    report(name, position);
    return false;
}

bool fail(const char *name, int position, int *info) {
    *info = -position;
    report(name, position);
    return false;
}

// Transposes one-pointer arrays (rows x cols, base `from`) into (cols x rows, base `to`):
// counts in the output pointers, used as insertion cursors and shifted back. Rows stay in
// increasing order inside each output line. Values are copied when both arrays are given.
template <typename T>
void transpose(int rows, int cols, const T *a, const int *ja, const int *ia, int from, T *at, int *jat, int *iat,
               int to, bool conjugate = false) {
    for (int j = 0; j <= cols; ++j) iat[j] = 0;
    for (int p = 0; p < ia[rows] - from; ++p) ++iat[ja[p] - from + 1];
    for (int j = 0; j < cols; ++j) iat[j + 1] += iat[j];
    for (int i = 0; i < rows; ++i)
        for (int p = ia[i] - from; p < ia[i + 1] - from; ++p) {
            const int q = iat[ja[p] - from]++;
            jat[q] = i + to;
            if (at != nullptr && a != nullptr) at[q] = conjugate ? conj(a[p]) : a[p];
        }
    for (int j = cols; j > 0; --j) iat[j] = iat[j - 1] + to;
    iat[0] = to;
}

// ---- dense <-> CSR -----------------------------------------------------------------------
// JOB(2): the dense array's layout (0 row-major, LDA >= N; 1 column-major, LDA >= M); JOB(4):
// 0 lower triangle, 1 upper, 2 whole; JOB(5) NZMAX; JOB(6) 0 only IA, else all arrays.
// To CSR, the non-zero elements of the region are stored row by row; INFO = i when row i does
// not fit in NZMAX (the rows before it are complete). To dense, the region is zeroed and the
// CSR elements inside it are added; the rest of the dense array is left alone.
template <typename T>
void dnscsr(const char *name, const int *job, const int *m, const int *n, T *adns, const int *lda, T *acsr, int *ja,
            int *ia, int *info) {
    if (info == nullptr) return report(name, 9);
    if (!common_ok(name, job, m, info)) return;
    if (n == nullptr || *n < 0) return (void)fail(name, 3, info);
    const int rows = *m, cols = *n, region = job[3];
    if (region < 0 || region > 2) return (void)fail(name, 1, info);
    const bool row_major = job[1] == 0;
    const int need = row_major ? cols : rows;
    if (lda == nullptr || *lda < (need > 1 ? need : 1)) return (void)fail(name, 5, info);
    const ptrdiff_t rs = row_major ? *lda : 1, cs = row_major ? 1 : *lda;
    auto inside = [&](int i, int j) { return region == 2 || (region == 0 ? j <= i : j >= i); };
    const int base = job[2];
    *info = 0;
    if (rows == 0 || cols == 0) {
        if (job[0] == 0 && ia != nullptr)
            for (int i = 0; i <= rows; ++i) ia[i] = base;
        return;
    }
    if (adns == nullptr) return (void)fail(name, 4, info);
    if (job[0] == 1) {
        if (!structure_ok(ja, ia, rows, cols, base) || acsr == nullptr) return (void)fail(name, 8, info);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                if (inside(i, j)) adns[i * rs + j * cs] = T(0);
        for (int i = 0; i < rows; ++i)
            for (int p = ia[i] - base; p < ia[i + 1] - base; ++p)
                if (inside(i, ja[p] - base)) adns[i * rs + (ja[p] - base) * cs] += acsr[p];
        return;
    }
    const bool all = job[5] != 0;
    if (ia == nullptr || (all && (ja == nullptr || acsr == nullptr))) return (void)fail(name, all ? 6 : 8, info);
    const int nzmax = job[4];
    int count = 0;
    ia[0] = base;
    for (int i = 0; i < rows; ++i) {
        int row = 0;
        for (int j = 0; j < cols; ++j) row += inside(i, j) && adns[i * rs + j * cs] != T(0);
        if (all && count + row > nzmax) {
            *info = i + 1;
            return;
        }
        if (all)
            for (int j = 0; j < cols; ++j) {
                const T v = adns[i * rs + j * cs];
                if (!inside(i, j) || v == T(0)) continue;
                acsr[count] = v, ja[count] = j + base, ++count;
            }
        else
            count += row;
        ia[i + 1] = count + base;
    }
}

// ---- CSR <-> COO -------------------------------------------------------------------------
// N rows. To COO (JOB(1) = 0): NNZ returns the count; JOB(5) is NZMAX; JOB(6) = 1 fills ROWIND
// only, 2 ROWIND and COLIND, anything else all three; INFO = 1 when the elements exceed NZMAX
// (whole rows are converted up to there, NNZ tells how many elements). To CSR (JOB(1) = 1, or 2
// to sort each row by column): NNZ is the input count; JOB(6) = 0 fills all arrays, 1 IA only,
// 2 ACSR and JA into the IA of an earlier JOB(6) = 1 call. Rows keep the COO order otherwise.
template <typename T>
void csrcoo(const char *name, const int *job, const int *n, T *acsr, int *ja, int *ia, int *nnz, T *acoo, int *rowind,
            int *colind, int *info) {
    if (info == nullptr) return report(name, 10);
    if (!common_ok(name, job, n, info, 3)) return;
    const int rows = *n, cb = job[1], ob = job[2];
    if (nnz == nullptr) return (void)fail(name, 6, info);
    *info = 0;
    if (job[0] == 0) {
        if (!structure_ok(ja, ia, rows, rows, cb)) return (void)fail(name, 5, info);
        const int fill = job[5], nzmax = job[4];
        const bool cols = fill != 1, values = fill != 1 && fill != 2;
        const int total = rows > 0 ? ia[rows] - ia[0] : 0;
        if (total > 0 &&
            (rowind == nullptr || (cols && colind == nullptr) || (values && (acoo == nullptr || acsr == nullptr))))
            return (void)fail(name, rowind == nullptr ? 8 : cols && colind == nullptr ? 9 : 7, info);
        int count = 0;
        for (int i = 0; i < rows; ++i) {
            const int first = ia[i] - cb, end = ia[i + 1] - cb;
            if (count + (end - first) > nzmax) {
                *info = 1;
                break;
            }
            for (int p = first; p < end; ++p, ++count) {
                rowind[count] = i + ob;
                if (cols) colind[count] = ja[p] - cb + ob;
                if (values) acoo[count] = acsr[p];
            }
        }
        *nnz = count;
        return;
    }
    const int count = *nnz, fill = job[5];
    if (count < 0) return (void)fail(name, 6, info);
    if (fill < 0 || fill > 2) return (void)fail(name, 1, info);
    if (count > 0 && (rowind == nullptr || colind == nullptr)) return (void)fail(name, 8, info);
    for (int p = 0; p < count; ++p)
        if (rowind[p] - ob < 0 || rowind[p] - ob >= rows || colind[p] - ob < 0 || colind[p] - ob >= rows)
            return (void)fail(name, 8, info);
    if (ia == nullptr) return (void)fail(name, 5, info);
    if (fill != 2) {  // IA from the row counts
        for (int i = 0; i <= rows; ++i) ia[i] = 0;
        for (int p = 0; p < count; ++p) ++ia[rowind[p] - ob + 1];
        ia[0] = cb;
        for (int i = 0; i < rows; ++i) ia[i + 1] += ia[i];
        if (fill == 1) return;
    } else {  // the given IA must describe exactly these rows
        Buffer<int> counts(static_cast<size_t>(rows));
        if (counts.empty()) return (void)(*info = kNoMemory);
        for (int i = 0; i < rows; ++i) counts[i] = 0;
        for (int p = 0; p < count; ++p) ++counts[rowind[p] - ob];
        bool ok = rows == 0 || ia[0] == cb;
        for (int i = 0; ok && i < rows; ++i) ok = ia[i + 1] - ia[i] == counts[i];
        if (!ok) return (void)fail(name, 5, info);
    }
    if (count > 0 && (ja == nullptr || acsr == nullptr || acoo == nullptr)) return (void)fail(name, 3, info);
    Buffer<int> next(static_cast<size_t>(rows));
    if (next.empty()) return (void)(*info = kNoMemory);
    for (int i = 0; i < rows; ++i) next[i] = ia[i] - cb;
    for (int p = 0; p < count; ++p) {
        const int q = next[rowind[p] - ob]++;
        ja[q] = colind[p] - ob + cb, acsr[q] = acoo[p];
    }
    if (job[0] == 2)
        for (int i = 0; i < rows; ++i) sort_pairs(ja + ia[i] - cb, acsr + ia[i] - cb, ia[i + 1] - ia[i]);
}

// ---- CSR <-> CSC -------------------------------------------------------------------------
// Square M x M. JOB(6) = 0 fills the index arrays only, otherwise the values too. The output
// lines list their positions in increasing order. INFO is 0.
template <typename T>
void csrcsc(const char *name, const int *job, const int *m, T *acsr, int *ja, int *ia, T *acsc, int *ja1, int *ia1,
            int *info) {
    if (info == nullptr) return report(name, 9);
    if (!common_ok(name, job, m, info)) return;
    const int n = *m;
    const bool values = job[5] != 0;
    const bool to_csc = job[0] == 0;
    const int from = to_csc ? job[1] : job[2], to = to_csc ? job[2] : job[1];
    const T *in_a = to_csc ? acsr : acsc;
    const int *in_j = to_csc ? ja : ja1, *in_i = to_csc ? ia : ia1;
    T *out_a = to_csc ? acsc : acsr;
    int *out_j = to_csc ? ja1 : ja, *out_i = to_csc ? ia1 : ia;
    if (n == 0) {  // nothing to read; the empty pointer array
        if (out_i == nullptr) return (void)fail(name, to_csc ? 8 : 5, info);
        out_i[0] = to;
        return (void)(*info = 0);
    }
    if (!structure_ok(in_j, in_i, n, n, from)) return (void)fail(name, to_csc ? 5 : 8, info);
    const bool any = n > 0 && in_i[n] > in_i[0];
    if (out_i == nullptr || (any && out_j == nullptr)) return (void)fail(name, to_csc ? 8 : 5, info);
    if (values && any && (in_a == nullptr || out_a == nullptr)) return (void)fail(name, to_csc ? 6 : 3, info);
    *info = 0;
    transpose<T>(n, n, in_a, in_j, in_i, from, values ? out_a : nullptr, out_j, out_i, to);
}

// ---- CSR <-> BSR -------------------------------------------------------------------------
// To BSR: M rows of elements, MBLK-square blocks (the last block row and column padded when
// MBLK does not divide M), block columns in increasing order in each block row, every block
// LDABSR apart in ABSR; JOB(6) = 0 fills JAB and IAB, > 0 all three, -1 returns the number of
// blocks in IAB(1). To CSR: M block rows; every element of every block becomes a CSR element,
// JOB(6) = 0 fills JA and IA only. Inside a block the elements are column-major for one-based
// BSR arrays and row-major for zero-based ones. INFO = 1: MBLK is not positive; 2: LDABSR is
// below MBLK * MBLK.
template <typename T>
void csrbsr(const char *name, const int *job, const int *m, const int *mblk, const int *ldabsr, T *acsr, int *ja,
            int *ia, T *absr, int *jab, int *iab, int *info) {
    if (info == nullptr) return report(name, 11);
    if (!common_ok(name, job, m, info)) return;
    if (mblk == nullptr || *mblk <= 0) return (void)(*info = 1);
    const int lb = *mblk, size = lb * lb, fill = job[5], cb = job[1], bb = job[2];
    const bool values = fill > 0;
    if (values && (ldabsr == nullptr || *ldabsr < size)) return (void)(*info = 2);
    const ptrdiff_t ld = values ? *ldabsr : 0;
    auto at = [&](int r, int c) { return bb == 0 ? r * lb + c : c * lb + r; };
    if (job[0] == 1) {
        const int blocks = *m, n = blocks * lb;
        if (!structure_ok(jab, iab, blocks, blocks, bb)) return (void)fail(name, 10, info);
        if (ia == nullptr ||
            (n > 0 && iab[blocks] > iab[0] && (ja == nullptr || (values && (acsr == nullptr || absr == nullptr)))))
            return (void)fail(name, 7, info);
        *info = 0;
        int count = 0;
        ia[0] = cb;
        for (int r = 0; r < n; ++r) {
            const int bi = r / lb, rr = r % lb;
            for (int p = iab[bi] - bb; p < iab[bi + 1] - bb; ++p)
                for (int c = 0; c < lb; ++c, ++count) {
                    ja[count] = (jab[p] - bb) * lb + c + cb;
                    if (values) acsr[count] = absr[p * ld + at(rr, c)];
                }
            ia[r + 1] = count + cb;
        }
        return;
    }
    const int n = *m, blocks = (n + lb - 1) / lb;
    if (!structure_ok(ja, ia, n, n, cb)) return (void)fail(name, 7, info);
    const bool any = n > 0 && ia[n] > ia[0];
    if (iab == nullptr || (fill >= 0 && any && jab == nullptr)) return (void)fail(name, iab == nullptr ? 10 : 9, info);
    if (values && any && (absr == nullptr || acsr == nullptr)) return (void)fail(name, absr == nullptr ? 8 : 5, info);
    // slot[J]: where block column J sits in the current block row, or -1.
    Buffer<int> slot(static_cast<size_t>(blocks));
    if (slot.empty()) return (void)(*info = kNoMemory);
    for (int j = 0; j < blocks; ++j) slot[j] = -1;
    *info = 0;
    int count = 0;
    if (fill >= 0) iab[0] = bb;
    for (int bi = 0; bi < blocks; ++bi) {
        const int first = count, row_end = n < (bi + 1) * lb ? n : (bi + 1) * lb;
        for (int i = bi * lb; i < row_end; ++i)
            for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) {
                const int bj = (ja[p] - cb) / lb;
                if (slot[bj] >= 0) continue;
                slot[bj] = count;
                if (fill >= 0) jab[count] = bj;
                ++count;
            }
        if (fill >= 0) {
            sort_pairs<int>(jab + first, nullptr, count - first);
            for (int q = first; q < count; ++q) {
                slot[jab[q]] = q;
                if (values)
                    for (int e = 0; e < size; ++e) absr[q * ld + e] = T(0);
            }
            if (values)
                for (int i = bi * lb; i < row_end; ++i)
                    for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) {
                        const int j = ja[p] - cb;
                        absr[slot[j / lb] * ld + at(i - bi * lb, j % lb)] += acsr[p];
                    }
            for (int q = first; q < count; ++q) {
                slot[jab[q]] = -1;
                jab[q] += bb;
            }
            iab[bi + 1] = count + bb;
        } else {
            for (int i = bi * lb; i < row_end; ++i)
                for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) slot[(ja[p] - cb) / lb] = -1;
        }
    }
    if (fill < 0) iab[0] = count;
}

// ---- CSR <-> DIA -------------------------------------------------------------------------
// Square N x N. ADIA holds IDIAG diagonals of length N, NDIAG apart (NDIAG >= N); diagonal d
// keeps row i's element at ADIA(i, d), i.e. A(i, i + DISTANCE(d)), zero where the diagonal
// leaves the matrix. To DIA, JOB(6) = 0 or 1 uses the caller's DISTANCE, 10 or 11 chooses the
// diagonals: the (at most IDIAG) diagonals with the most elements, in increasing distance,
// IDIAG returning how many; a final 1 also stores the elements of no chosen diagonal in the
// remainder CSR (ACSR_REM, JA_REM, IA_REM, the CSR's base). To CSR, JOB(6) = 0 leaves out the
// zero elements and anything else keeps them; each row lists its columns in increasing order.
// JOB(3) is not used (DIA has no index array). INFO is 0.
template <typename T>
void csrdia(const char *name, const int *job, const int *n, T *acsr, int *ja, int *ia, T *adia, const int *ndiag,
            int *distance, int *idiag, T *acsr_rem, int *ja_rem, int *ia_rem, int *info) {
    if (info == nullptr) return report(name, 13);
    if (!common_ok(name, job, n, info)) return;
    const int size = *n, cb = job[1], fill = job[5];
    if (ndiag == nullptr || *ndiag < (size > 1 ? size : 1)) return (void)fail(name, 7, info);
    if (idiag == nullptr || *idiag < 0) return (void)fail(name, 9, info);
    const ptrdiff_t ld = *ndiag;
    const int span = 2 * size - 1 > 0 ? 2 * size - 1 : 1;  // distances -(n-1) .. n-1
    if (job[0] == 1) {
        const int count = *idiag;
        if (count > 0 && (distance == nullptr || adia == nullptr)) return (void)fail(name, 8, info);
        if (ia == nullptr || (size > 0 && count > 0 && (ja == nullptr || acsr == nullptr)))
            return (void)fail(name, 6, info);
        // Diagonal order by distance (repeated distances: the first one only).
        Buffer<int> order(static_cast<size_t>(span));
        if (order.empty()) return (void)(*info = kNoMemory);
        for (int s = 0; s < span; ++s) order[s] = -1;
        for (int d = 0; d < count; ++d) {
            const int dist = distance[d];
            if (dist > -size && dist < size && order[dist + size - 1] < 0) order[dist + size - 1] = d;
        }
        *info = 0;
        int nz = 0;
        ia[0] = cb;
        for (int i = 0; i < size; ++i) {
            for (int s = 0; s < span; ++s) {
                const int d = order[s], j = i + s - (size - 1);
                if (d < 0 || j < 0 || j >= size) continue;
                const T v = adia[i + d * ld];
                if (fill == 0 && v == T(0)) continue;
                ja[nz] = j + cb, acsr[nz] = v, ++nz;
            }
            ia[i + 1] = nz + cb;
        }
        return;
    }
    if (fill != 0 && fill != 1 && fill != 10 && fill != 11) return (void)fail(name, 1, info);
    if (!structure_ok(ja, ia, size, size, cb) || (size > 0 && ia[size] > ia[0] && acsr == nullptr))
        return (void)fail(name, 3, info);
    const bool choose = fill >= 10, remainder = fill % 10 == 1;
    // which[s]: the diagonal at distance s - (n - 1), or -1.
    Buffer<int> which(static_cast<size_t>(span));
    if (which.empty()) return (void)(*info = kNoMemory);
    for (int s = 0; s < span; ++s) which[s] = -1;
    int count = *idiag;
    if (choose) {
        Buffer<int> tally(static_cast<size_t>(span));
        if (tally.empty()) return (void)(*info = kNoMemory);
        for (int s = 0; s < span; ++s) tally[s] = 0;
        for (int i = 0; i < size; ++i)
            for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) ++tally[ja[p] - cb - i + size - 1];
        int chosen = 0;
        while (chosen < count) {  // the fullest diagonal left, the nearest to the main one on ties
            int best = -1;
            for (int s = 0; s < span; ++s) {
                if (tally[s] == 0 || which[s] >= 0) continue;
                const int dist = s - (size - 1), bd = best - (size - 1);
                if (best < 0 || tally[s] > tally[best] ||
                    (tally[s] == tally[best] && (dist < 0 ? -dist : dist) < (bd < 0 ? -bd : bd)))
                    best = s;
            }
            if (best < 0) break;
            which[best] = chosen++;
        }
        count = chosen;
        if (count > 0 && distance == nullptr) return (void)fail(name, 8, info);
        int d = 0;
        for (int s = 0; s < span; ++s)
            if (which[s] >= 0) which[s] = d, distance[d++] = s - (size - 1);
        *idiag = count;
    } else {
        if (count > 0 && distance == nullptr) return (void)fail(name, 8, info);
        for (int d = 0; d < count; ++d) {
            const int dist = distance[d];
            if (dist > -size && dist < size && which[dist + size - 1] < 0) which[dist + size - 1] = d;
        }
    }
    if (size > 0 && count > 0 && adia == nullptr) return (void)fail(name, 6, info);
    if (remainder && (ia_rem == nullptr || (size > 0 && (ja_rem == nullptr || acsr_rem == nullptr))))
        return (void)fail(name, 12, info);
    *info = 0;
    for (int d = 0; d < count; ++d)
        for (int i = 0; i < size; ++i) adia[i + d * ld] = T(0);
    int rest = 0;
    if (remainder) ia_rem[0] = cb;
    for (int i = 0; i < size; ++i) {
        for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) {
            const int j = ja[p] - cb, d = which[j - i + size - 1];
            if (d >= 0)
                adia[i + d * ld] += acsr[p];
            else if (remainder)
                ja_rem[rest] = j + cb, acsr_rem[rest] = acsr[p], ++rest;
        }
        if (remainder) ia_rem[i + 1] = rest + cb;
    }
}

// ---- CSR <-> SKY -------------------------------------------------------------------------
// Square M x M. JOB(4) = 0: the lower triangle, stored by rows from each row's first element
// to the diagonal; 1: the upper triangle, by columns from each column's first element to the
// diagonal. POINTERS has M + 1 entries in the skyline's base. To SKY, JOB(5) is NZMAX (INFO = 1
// when the profile does not fit, POINTERS then being complete and ASKY untouched) and JOB(6)
// = 0 fills POINTERS only. To CSR, the profile's zeros are left out (the diagonal is kept) and
// JOB(6) = 0 fills JA and IA only; rows list their columns in increasing order.
template <typename T>
void csrsky(const char *name, const int *job, const int *m, T *acsr, int *ja, int *ia, T *asky, int *pointers,
            int *info) {
    if (info == nullptr) return report(name, 8);
    if (!common_ok(name, job, m, info)) return;
    const int n = *m, cb = job[1], sb = job[2], fill = job[5];
    if (job[3] != 0 && job[3] != 1) return (void)fail(name, 1, info);
    const bool lower = job[3] == 0, values = fill != 0;
    if (job[0] == 0) {
        if (!structure_ok(ja, ia, n, n, cb)) return (void)fail(name, 4, info);
        if (pointers == nullptr) return (void)fail(name, 7, info);
        // Each line's first position in pointers[line + 1], then the lengths summed up.
        for (int i = 0; i < n; ++i) pointers[i + 1] = i;
        for (int i = 0; i < n; ++i)
            for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) {
                const int j = ja[p] - cb, line = lower ? i : j, other = lower ? j : i;
                if (other <= line && other < pointers[line + 1]) pointers[line + 1] = other;
            }
        pointers[0] = sb;
        for (int i = 0; i < n; ++i) pointers[i + 1] = pointers[i] + (i - pointers[i + 1] + 1);
        *info = 0;
        if (!values) return;
        if (pointers[n] - sb > job[4]) return (void)(*info = 1);
        if (n > 0 && (asky == nullptr || (ia[n] > ia[0] && acsr == nullptr))) return (void)fail(name, 6, info);
        for (int q = 0; q < pointers[n] - sb; ++q) asky[q] = T(0);
        for (int i = 0; i < n; ++i)
            for (int p = ia[i] - cb; p < ia[i + 1] - cb; ++p) {
                const int j = ja[p] - cb, line = lower ? i : j, other = lower ? j : i;
                if (other > line) continue;
                // The line ends at the diagonal: position line sits last.
                asky[pointers[line + 1] - sb - 1 - (line - other)] += acsr[p];
            }
        return;
    }
    if (n > 0 && (pointers == nullptr || asky == nullptr)) return (void)fail(name, 7, info);
    for (int i = 0; i < n; ++i) {
        const int length = pointers[i + 1] - pointers[i];
        if (pointers[i] - sb < 0 || length < 0 || length > i + 1) return (void)fail(name, 7, info);
    }
    if (ia == nullptr || (n > 0 && (ja == nullptr || (values && acsr == nullptr)))) return (void)fail(name, 5, info);
    *info = 0;
    auto kept = [&](int line, int t) {  // element t of a line: stored unless a zero off the diagonal
        const int last = pointers[line + 1] - pointers[line] - 1;
        return t == last || asky[pointers[line] - sb + t] != T(0);
    };
    if (lower) {
        int nz = 0;
        ia[0] = cb;
        for (int i = 0; i < n; ++i) {
            const int length = pointers[i + 1] - pointers[i];
            for (int t = 0; t < length; ++t) {
                if (!kept(i, t)) continue;
                ja[nz] = i - length + 1 + t + cb;
                if (values) acsr[nz] = asky[pointers[i] - sb + t];
                ++nz;
            }
            ia[i + 1] = nz + cb;
        }
        return;
    }
    // Columns to rows: count per row in ia, use as cursors, shift back (as transpose does).
    for (int i = 0; i <= n; ++i) ia[i] = 0;
    for (int j = 0; j < n; ++j) {
        const int length = pointers[j + 1] - pointers[j];
        for (int t = 0; t < length; ++t)
            if (kept(j, t)) ++ia[j - length + 1 + t + 1];
    }
    for (int i = 0; i < n; ++i) ia[i + 1] += ia[i];
    for (int j = 0; j < n; ++j) {
        const int length = pointers[j + 1] - pointers[j];
        for (int t = 0; t < length; ++t) {
            if (!kept(j, t)) continue;
            const int q = ia[j - length + 1 + t]++;
            ja[q] = j + cb;
            if (values) acsr[q] = asky[pointers[j] - sb + t];
        }
    }
    for (int i = n; i > 0; --i) ia[i] = ia[i - 1] + cb;
    ia[0] = cb;
}
}  // namespace

#define ZRV_LEGACY_CONVERSIONS(P, T)                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##DNSCSR(const int *job, const int *m, const int *n, T *adns, const int *lda, T *acsr, \
                                        int *ja, int *ia, int *info) {                                                \
        dnscsr<T>("ZRV_" #P "DNSCSR", job, m, n, adns, lda, acsr, ja, ia, info);                                      \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##CSRCOO(const int *job, const int *n, T *acsr, int *ja, int *ia, int *nnz, T *acoo,   \
                                        int *rowind, int *colind, int *info) {                                        \
        csrcoo<T>("ZRV_" #P "CSRCOO", job, n, acsr, ja, ia, nnz, acoo, rowind, colind, info);                         \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##CSRCSC(const int *job, const int *m, T *acsr, int *ja, int *ia, T *acsc, int *ja1,   \
                                        int *ia1, int *info) {                                                        \
        csrcsc<T>("ZRV_" #P "CSRCSC", job, m, acsr, ja, ia, acsc, ja1, ia1, info);                                    \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##CSRBSR(const int *job, const int *m, const int *mblk, const int *ldabsr, T *acsr,    \
                                        int *ja, int *ia, T *absr, int *jab, int *iab, int *info) {                   \
        csrbsr<T>("ZRV_" #P "CSRBSR", job, m, mblk, ldabsr, acsr, ja, ia, absr, jab, iab, info);                      \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##CSRDIA(const int *job, const int *n, T *acsr, int *ja, int *ia, T *adia,             \
                                        const int *ndiag, int *distance, int *idiag, T *acsr_rem, int *ja_rem,        \
                                        int *ia_rem, int *info) {                                                     \
        csrdia<T>("ZRV_" #P "CSRDIA", job, n, acsr, ja, ia, adia, ndiag, distance, idiag, acsr_rem, ja_rem, ia_rem,   \
                  info);                                                                                              \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##CSRSKY(const int *job, const int *m, T *acsr, int *ja, int *ia, T *asky,             \
                                        int *pointers, int *info) {                                                   \
        csrsky<T>("ZRV_" #P "CSRSKY", job, m, acsr, ja, ia, asky, pointers, info);                                    \
    }

ZRV_LEGACY_CONVERSIONS(S, float)
ZRV_LEGACY_CONVERSIONS(D, double)
ZRV_LEGACY_CONVERSIONS(C, c8)
ZRV_LEGACY_CONVERSIONS(Z, c16)
