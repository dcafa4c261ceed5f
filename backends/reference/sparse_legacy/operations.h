// The two operations behind every product and solve routine of the legacy sparse BLAS, on
// the element stream of legacy.h:
//   apply:  C := alpha op(A) B + beta C
//   solve:  C := alpha inv(op(A)) B       (A triangular or diagonal)
// with A's matrix type applied to the stored elements. Vectors are one-column matrices.
#pragma once

#include "legacy.h"

namespace zrv_legacy {

// Calls emit(row, column, value) for every element of the matrix the descriptor describes:
//   G  every stored element;
//   T  the stored elements of the triangle (the diagonal replaced by ones when unit);
//   S  the triangle and its mirror; H the same with the mirror conjugated;
//   A  the strict triangle and its mirror negated (the diagonal is zero);
//   D  the stored diagonal (ones when unit).
// Elements outside the triangle a type reads are ignored; repeated positions add up.
template <typename T, typename Emit>
void effective(const Descr &d, const Sparse<T> &a, Emit &&emit) {
    const bool diag_ones = d.unit && (d.type == 'T' || d.type == 'S' || d.type == 'H' || d.type == 'D');
    for_each(a, [&](int i, int j, T v) {
        if (d.type == 'G') {
            emit(i, j, v);
        } else if (i == j) {
            if (!diag_ones && d.type != 'A') emit(i, i, v);
        } else if (d.type != 'D' && (j < i) == d.lower) {
            emit(i, j, v);
            if (d.type == 'S') emit(j, i, v);
            if (d.type == 'H') emit(j, i, conj(v));
            if (d.type == 'A') emit(j, i, -v);
        }
    });
    if (diag_ones)
        for (int i = 0; i < a.rows && i < a.cols; ++i) emit(i, i, T(1));
}

// C (op(A)'s rows x n) := alpha op(A) B + beta C. C is set, not scaled, when beta is 0.
template <typename T>
void apply(const Descr &d, Op op, const Sparse<T> &a, T alpha, Dense<const T> b, T beta, Dense<T> c, int n) {
    const int out_rows = op == kNoTrans ? a.rows : a.cols;
    for (int col = 0; col < n; ++col)
        for (int r = 0; r < out_rows; ++r) c.at(r, col) = beta == T(0) ? T(0) : beta * c.at(r, col);
    if (alpha == T(0)) return;
    effective(d, a, [&](int i, int j, T v) {
        if (op != kNoTrans) {
            const int t = i;
            i = j, j = t;
            if (op == kConjTrans) v = conj(v);
        }
        const T av = alpha * v;
        for (int col = 0; col < n; ++col) c.at(i, col) += av * b.at(j, col);
    });
}

// The triangle of a T or D matrix as zero-based CSR without its diagonal, and the diagonal.
template <typename T>
struct Triangle {
    Buffer<int> start, column;
    Buffer<T> value, diag;
    Triangle(int m, int count) : start(static_cast<size_t>(m) + 1), column(count), value(count), diag(m) {}
    bool empty() const { return start.empty() || column.empty() || value.empty() || diag.empty(); }
};

// C (m x n) := alpha inv(op(A)) B for a triangular (T) or diagonal (D) A. B and C may be
// the same array. Returns false, touching nothing, when the working copy cannot be made.
template <typename T>
bool solve(const Descr &d, Op op, const Sparse<T> &a, T alpha, Dense<const T> b, Dense<T> c, int n) {
    const int m = a.rows;
    auto strict = [&](int i, int j) { return d.type == 'T' && i != j && (j < i) == d.lower; };
    int count = 0;
    for_each(a, [&](int i, int j, T) { count += strict(i, j); });
    Triangle<T> t(m, count);
    if (t.empty()) return false;
    for (int i = 0; i <= m; ++i) t.start[i] = 0;
    for (int i = 0; i < m; ++i) t.diag[i] = d.unit ? T(1) : T(0);
    for_each(a, [&](int i, int j, T v) {
        if (strict(i, j)) ++t.start[i + 1];
        if (i == j && !d.unit) t.diag[i] += v;
    });
    for (int i = 0; i < m; ++i) t.start[i + 1] += t.start[i];
    for_each(a, [&](int i, int j, T v) {
        if (!strict(i, j)) return;
        const int p = t.start[i]++;
        t.column[p] = j, t.value[p] = v;
    });
    for (int i = m; i > 0; --i) t.start[i] = t.start[i - 1];
    t.start[0] = 0;

    for (int col = 0; col < n; ++col)
        for (int r = 0; r < m; ++r) c.at(r, col) = alpha * b.at(r, col);
    const bool conjugate = op == kConjTrans;
    auto value = [&](int p) { return conjugate ? conj(t.value[p]) : t.value[p]; };
    auto pivot = [&](int i) { return conjugate ? conj(t.diag[i]) : t.diag[i]; };
    // Without transposition each row is an equation (substitution by rows, forward for L);
    // transposed, row i of A is column i of op(A), whose solved unknown updates the others.
    const bool by_rows = op == kNoTrans;
    const bool forward = by_rows == d.lower;
    for (int step = 0; step < m; ++step) {
        const int i = forward ? step : m - 1 - step;
        for (int col = 0; col < n; ++col) {
            if (by_rows) {
                T s = c.at(i, col);
                for (int p = t.start[i]; p < t.start[i + 1]; ++p) s -= value(p) * c.at(t.column[p], col);
                c.at(i, col) = s / pivot(i);
            } else {
                const T x = c.at(i, col) / pivot(i);
                c.at(i, col) = x;
                for (int p = t.start[i]; p < t.start[i + 1]; ++p) c.at(t.column[p], col) -= value(p) * x;
            }
        }
    }
    return true;
}

}  // namespace zrv_legacy
