// The CSR drivers' matrices: validation of the one-based arrays, the union pattern of A and B in
// compressed columns, products, UMFPACK's complex LU of z B - A, and CHOLMOD's test of B.
#pragma once

#include <suitesparse/cholmod.h>
#include <suitesparse/umfpack.h>

#include <algorithm>
#include <cstdint>

#include "driver.h"

namespace zrv_feast {

// 0, or -(100 + position of IA) / -(100 + position of JA + 1). Always: ia[0] = 1, ia non-
// decreasing, columns in 1..n (what reading the arrays needs). STRICT (fpm[26]): also strictly
// increasing columns per row and no entry outside the triangle named.
inline int check_csr(int n, char uplo, const int *ia, const int *ja, bool strict, int ia_position) {
    // Only ia[0] and the monotonicity of ia are checked before ja is read, so each row's loop
    // below stays within the ia[n] - 1 entries that ia says ja holds.
    if (ia[0] != 1) return bad_argument(ia_position);
    for (int i = 0; i < n; ++i)
        if (ia[i + 1] < ia[i]) return bad_argument(ia_position);
    for (int i = 0; i < n; ++i)
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            const int j = ja[p] - 1;
            if (j < 0 || j >= n) return bad_argument(ia_position + 1);
            if (!strict) continue;
            // A row's first entry has no predecessor, so the ordering test starts at its second
            // position; an equal neighbour counts as a duplicate and fails, as does a decrease.
            if (p > ia[i] - 1 && ja[p] <= ja[p - 1]) return bad_argument(ia_position + 1);
            if ((uplo == 'U' && j < i) || (uplo == 'L' && j > i)) return bad_argument(ia_position + 1);
        }
    return 0;
}

// Holds A and B on one shared compressed-column pattern (colptr_, rows_), with a_ and b_ as
// parallel value arrays over it. load must run first; factor, solve, b_definite and multiply all
// read that pattern. Because the pattern never changes with z, the UMFPACK symbolic analysis from
// the first factor call is reused, and only the numeric factor is replaced on each later call.
template <typename W>
class Sparse {
public:
    // The numeric factor goes before the symbolic one, mirroring the order in which they are
    // created.
    ~Sparse() {
        if (numeric_) free_numeric(&numeric_);
        if (symbolic_) free_symbolic(&symbolic_);
    }

    // Builds the pattern; B null: the standard problem (B = I on the diagonal). 0 or an info.
    template <typename T>
    int load(int n, char uplo, const T *a, const int *ia, const int *ja, const T *b, const int *ib, const int *jb) {
        n_ = n;
        standard_ = b == nullptr;
        // For the standard problem B is the identity, so it contributes exactly n diagonal
        // entries.
        const int na = ia[n] - 1, nb = standard_ ? n : ib[n] - 1;
        // An 'U' or 'L' triangle stores each off-diagonal entry once but expands it to two, so
        // twice each count bounds the total. Example: 'U' with one diagonal and two off-diagonal
        // entries gives 1 + 2·2 = 5, within 6.
        const size_t most = 2 * static_cast<size_t>(na) + 2 * static_cast<size_t>(nb);
        Buffer<Entry> entries(most);
        if (!entries) return kAllocation;
        size_t count = 0;
        add(entries, count, uplo, a, ia, ja, 0);
        if (standard_)
            for (int i = 0; i < n; ++i) entries[count++] = Entry{i, i, c16(1), 1};
        else
            add(entries, count, uplo, b, ib, jb, 1);
        Entry *e = entries.get();
        // Sorting by column, then row, puts the entries in compressed-column order with every
        // repeated (row, column) pair adjacent, whether it comes from A, from B or from both.
        std::sort(e, e + count,
                  [](const Entry &x, const Entry &y) { return x.col != y.col ? x.col < y.col : x.row < y.row; });
        // nnz is the number of distinct positions in the union of both patterns.
        size_t nnz = 0;
        for (size_t t = 0; t < count; ++t)
            if (t == 0 || e[t].col != e[t - 1].col || e[t].row != e[t - 1].row) ++nnz;
        if (!colptr_.allocate(n + 1) || !rows_.allocate(nnz) || !a_.allocate(nnz) || !b_.allocate(nnz) ||
            !values_.allocate(2 * nnz))
            return kAllocation;
        size_t p = 0;
        for (size_t t = 0; t < count; ++t) {
            // p moves to a new slot only when the position changes, so repeats accumulate into one
            // slot, with A's values going to a_[p] and B's to b_[p].
            if (t > 0 && (e[t].col != e[t - 1].col || e[t].row != e[t - 1].row)) ++p;
            rows_[p] = e[t].row;
            ++colptr_[e[t].col + 1];
            W v = from_complex(e[t].value);
            (e[t].matrix == 0 ? a_[p] : b_[p]) += v;
            // Each position is counted once per column: a repeat undoes its own increment.
            // Example: (0,0) in both A and B raises colptr_[1] to 1, then to 2, then back to 1.
            if (t > 0 && e[t].col == e[t - 1].col && e[t].row == e[t - 1].row) --colptr_[e[t].col + 1];
        }
        // The prefix sum turns the per-column counts into zero-based column start offsets, with
        // colptr_[n] = nnz.
        for (int j = 0; j < n; ++j) colptr_[j + 1] += colptr_[j];
        nnz_ = nnz;
        return 0;
    }

    // Tests B by a CHOLMOD Cholesky factorisation: kNotDefinite if the factorisation stops before
    // column n, an allocation or solver status if CHOLMOD fails, and 0 otherwise.
    int b_definite() {
        static void *start_slot, *finish_slot, *allocate_slot, *free_slot, *analyze_slot, *factorize_slot,
            *free_factor_slot;
        auto start = zrv_ref::cached_function<decltype(cholmod_start)>(start_slot, zrv_ref::CHOLMOD, "cholmod_start");
        auto finish =
            zrv_ref::cached_function<decltype(cholmod_finish)>(finish_slot, zrv_ref::CHOLMOD, "cholmod_finish");
        auto allocate = zrv_ref::cached_function<decltype(cholmod_allocate_sparse)>(allocate_slot, zrv_ref::CHOLMOD,
                                                                                    "cholmod_allocate_sparse");
        auto free_sparse =
            zrv_ref::cached_function<decltype(cholmod_free_sparse)>(free_slot, zrv_ref::CHOLMOD, "cholmod_free_sparse");
        auto analyze =
            zrv_ref::cached_function<decltype(cholmod_analyze)>(analyze_slot, zrv_ref::CHOLMOD, "cholmod_analyze");
        auto factorize = zrv_ref::cached_function<decltype(cholmod_factorize)>(factorize_slot, zrv_ref::CHOLMOD,
                                                                               "cholmod_factorize");
        auto free_factor = zrv_ref::cached_function<decltype(cholmod_free_factor)>(free_factor_slot, zrv_ref::CHOLMOD,
                                                                                   "cholmod_free_factor");
        // Once started, the common block is finished and freed on every path below.
        cholmod_common *common = static_cast<cholmod_common *>(std::malloc(sizeof(cholmod_common)));
        if (common == nullptr) return kAllocation;
        start(common);
        common->print = 0;
        common->supernodal = CHOLMOD_SIMPLICIAL;
        common->final_ll = 1;
        // The default covers a failed allocate or analyze, which both report a null result.
        int result = kAllocation;
        const int xtype = std::is_same<W, double>::value ? CHOLMOD_REAL : CHOLMOD_COMPLEX;
        // stype 1: only the upper triangle (row <= column) is read.
        cholmod_sparse *s = allocate(n_, n_, nnz_, 1, 1, 1, xtype, common);
        if (s != nullptr) {
            int *p = static_cast<int *>(s->p), *i = static_cast<int *>(s->i);
            W *x = static_cast<W *>(s->x);
            // The whole union pattern is copied, so positions that occur only in A take whatever
            // b_ holds at that slot.
            for (int j = 0; j <= n_; ++j) p[j] = colptr_[j];
            for (size_t q = 0; q < nnz_; ++q) {
                i[q] = rows_[q];
                x[q] = b_[q];
            }
            cholmod_factor *l = analyze(s, common);
            if (l != nullptr) {
                factorize(s, l, common);
                // l->minor is the column at which the factorisation stopped, and it is below n
                // only when B failed.
                result = common->status == CHOLMOD_NOT_POSDEF || l->minor < static_cast<size_t>(n_) ? kNotDefinite : 0;
                // A negative CHOLMOD status is an error and overrides the definiteness result.
                if (common->status < 0) result = common->status == CHOLMOD_OUT_OF_MEMORY ? kAllocation : kInnerSolver;
                free_factor(&l, common);
            }
            free_sparse(&s, common);
        }
        finish(common);
        std::free(common);
        return result;
    }

    // Writes z B - A on the union pattern as interleaved real and imaginary pairs, then LU-factors
    // it. The symbolic analysis is only done when none is held yet.
    int factor(c16 ze) {
        for (size_t p = 0; p < nnz_; ++p) {
            const c16 v = ze * to_complex(b_[p]) - to_complex(a_[p]);
            values_[2 * p] = v.real();
            values_[2 * p + 1] = v.imag();
        }
        if (numeric_) free_numeric(&numeric_);
        if (!symbolic_) {
            static void *slot;
            auto symbolic =
                zrv_ref::cached_function<decltype(umfpack_zi_symbolic)>(slot, zrv_ref::UMFPACK, "umfpack_zi_symbolic");
            const int status = symbolic(n_, n_, colptr_, rows_, values_, nullptr, &symbolic_, nullptr, nullptr);
            if (status != UMFPACK_OK) return status == UMFPACK_ERROR_out_of_memory ? kAllocation : kInnerSolver;
        }
        static void *slot;
        auto numeric =
            zrv_ref::cached_function<decltype(umfpack_zi_numeric)>(slot, zrv_ref::UMFPACK, "umfpack_zi_numeric");
        const int status = numeric(colptr_, rows_, values_, nullptr, symbolic_, &numeric_, nullptr, nullptr);
        if (status == UMFPACK_OK) return 0;
        return status == UMFPACK_ERROR_out_of_memory ? kAllocation : kInnerSolver;
    }

    // Solves the system in place for each of the columns columns of x. The conjugate-transpose
    // system is used when adjoint is set.
    int solve(bool adjoint, c16 *x, int columns) {
        static void *slot;
        auto umf_solve =
            zrv_ref::cached_function<decltype(umfpack_zi_solve)>(slot, zrv_ref::UMFPACK, "umfpack_zi_solve");
        Buffer<c16> rhs(n_);
        if (!rhs) return kAllocation;
        for (int c = 0; c < columns; ++c) {
            c16 *col = x + static_cast<size_t>(c) * n_;
            // UMFPACK takes separate solution and right-hand-side arrays, so each column is first
            // copied out and then solved back into place.
            std::memcpy(rhs.get(), col, sizeof(c16) * n_);
            // The null imaginary arguments select UMFPACK's packed complex form, in which each
            // array holds interleaved real and imaginary doubles, matching c16's layout.
            const int status = umf_solve(adjoint ? UMFPACK_At : UMFPACK_A, colptr_, rows_, values_, nullptr,
                                         reinterpret_cast<double *>(col), nullptr,
                                         reinterpret_cast<double *>(rhs.get()), nullptr, numeric_, nullptr, nullptr);
            // A positive status is a warning, such as a singular matrix; only negative ones fail.
            if (status < 0) return status == UMFPACK_ERROR_out_of_memory ? kAllocation : kInnerSolver;
        }
        return 0;
    }

    void multiply(bool b, const W *in, W *out, int columns) {
        if (b && standard_) {
            std::memcpy(out, in, sizeof(W) * n_ * columns);
            return;
        }
        const W *v = b ? b_.get() : a_.get();
        for (int c = 0; c < columns; ++c) {
            const W *x = in + static_cast<size_t>(c) * n_;
            W *y = out + static_cast<size_t>(c) * n_;
            for (int i = 0; i < n_; ++i) y[i] = W(0);
            for (int j = 0; j < n_; ++j)
                for (int p = colptr_[j]; p < colptr_[j + 1]; ++p) y[rows_[p]] += v[p] * x[j];
        }
    }

private:
    struct Entry {
        int row, col;
        c16 value;
        int matrix;  // 0 A, 1 B
    };

    // For real W the imaginary part is discarded.
    static W from_complex(c16 v) {
        if constexpr (std::is_same<W, double>::value)
            return v.real();
        else
            return v;
    }
    static c16 to_complex(W v) { return c16(v); }

    // The entries of one matrix as (row, column) pairs of the full matrix.
    template <typename T>
    void add(Entry *e, size_t &count, char uplo, const T *v, const int *ia, const int *ja, int matrix) {
        for (int i = 0; i < n_; ++i)
            for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
                const int j = ja[p] - 1;
                const c16 x = widen<c16>(v[p]);
                if (uplo == 'F') {
                    e[count++] = Entry{i, j, x, matrix};
                } else if ((uplo == 'U' && j < i) || (uplo == 'L' && j > i)) {
                    continue;  // outside the triangle named: not in the matrix
                } else if (i == j) {
                    // A Hermitian matrix has a real diagonal, so any imaginary part given is
                    // dropped.
                    e[count++] = Entry{i, i, c16(x.real()), matrix};
                } else {
                    e[count++] = Entry{i, j, x, matrix};
                    // The mirrored entry is the conjugate, which completes the Hermitian matrix
                    // from the one triangle.
                    e[count++] = Entry{j, i, std::conj(x), matrix};
                }
            }
    }

    static void free_numeric(void **numeric) {
        static void *slot;
        zrv_ref::cached_function<decltype(umfpack_zi_free_numeric)>(slot, zrv_ref::UMFPACK,
                                                                    "umfpack_zi_free_numeric")(numeric);
    }
    static void free_symbolic(void **symbolic) {
        static void *slot;
        zrv_ref::cached_function<decltype(umfpack_zi_free_symbolic)>(slot, zrv_ref::UMFPACK,
                                                                     "umfpack_zi_free_symbolic")(symbolic);
    }

    int n_ = 0;
    size_t nnz_ = 0;
    bool standard_ = true;
    Buffer<int> colptr_, rows_;
    Buffer<W> a_, b_;
    // Holds 2·nnz doubles, the interleaved pairs of z B - A that factor writes and UMFPACK reads.
    Buffer<double> values_;
    // symbolic_ persists across factor calls; numeric_ is replaced on each one, and both are freed
    // by the destructor.
    void *symbolic_ = nullptr, *numeric_ = nullptr;
};

}  // namespace zrv_feast
