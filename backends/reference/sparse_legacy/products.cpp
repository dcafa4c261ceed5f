// Sums and products of CSR matrices (one-based, one IA row-pointer array), per precision:
//   ?CSRADD      C := A + beta op(B)      A, C m x n; B m x n (N) or n x m (T, C)
//   ?CSRMULTCSR  C := op(A) B             A m x n; B n x k (N) or m x k (T, C); C op(A)'s rows x k
//   ?CSRMULTD    the same product into a dense column-major C (LDC), overwritten
// REQUEST 0 computes C into NZMAX places (INFO = i > 0: row i did not fit; the rows before it
// are complete and nothing is written past NZMAX); 1 computes IC only (INFO = -1, IC(rows + 1) - 1
// being the element count); 2 fills C and JC into the IC of a request-1 call (a row whose count
// differs from IC stops the routine with INFO = its number). SORT = 1, 2, 3 first puts the
// columns of A, B or both in increasing order inside each row, in the caller's arrays; C's
// rows always come sorted. Positions that cancel stay in C as zeros: C's structure depends
// on the operands' structure only.
// Illegal arguments: xerbla_ and INFO = -position, nothing written; a working array that
// cannot be allocated: INFO = -1000, nothing written (?CSRMULTD: C untouched).
#include "legacy.h"

namespace {
using namespace zrv_legacy;

constexpr int kNoMemory = -1000;

bool structure_ok(const int *ja, const int *ia, int rows, int cols) {
    if (ia == nullptr || ia[0] != 1) return false;
    if (rows == 0) return true;
    if (ja == nullptr) return false;
    for (int i = 0; i < rows; ++i) {
        if (ia[i + 1] < ia[i]) return false;
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p)
            if (ja[p] < 1 || ja[p] > cols) return false;
    }
    return true;
}

template <typename T>
void sort_rows(T *a, int *ja, const int *ia, int rows) {
    for (int i = 0; i < rows; ++i) sort_pairs(ja + ia[i] - 1, a + ia[i] - 1, ia[i + 1] - ia[i]);
}

// A zero-based CSR copy of op(X) for X (rows x cols, one-based): the transpose, conjugated
// for 'C'.
template <typename T>
struct Transposed {
    Buffer<int> start, column;
    Buffer<T> value;
    Transposed(const T *a, const int *ja, const int *ia, int rows, int cols, bool conjugate)
        : start(static_cast<size_t>(cols) + 1),
          column(static_cast<size_t>(ia[rows] - 1)),
          value(static_cast<size_t>(ia[rows] - 1)) {
        if (empty()) return;
        for (int j = 0; j <= cols; ++j) start[j] = 0;
        for (int p = 0; p < ia[rows] - 1; ++p) ++start[ja[p]];
        for (int j = 0; j < cols; ++j) start[j + 1] += start[j];
        for (int i = 0; i < rows; ++i)
            for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
                const int q = start[ja[p] - 1]++;
                column[q] = i, value[q] = conjugate ? conj(a[p]) : a[p];
            }
        for (int j = cols; j > 0; --j) start[j] = start[j - 1];
        start[0] = 0;
    }
    bool empty() const { return start.empty() || column.empty() || value.empty(); }
};

// A row view: zero-based positions and values of one row of a one-based or a transposed CSR.
template <typename T>
struct Rows {
    const T *a;
    const int *ja, *ia;
    int base;  // 1 for the caller's arrays, 0 for a Transposed copy
    template <typename F>
    void each(int i, T scale, F &&f) const {
        for (int p = ia[i] - base; p < ia[i + 1] - base; ++p) f(ja[p] - base, scale * a[p]);
    }
};

// Accumulates rows of C with a dense work row of `cols` entries and the list of its columns.
template <typename T>
struct Accumulator {
    Buffer<T> sum;
    Buffer<int> mark, list;
    int count = 0;
    explicit Accumulator(int cols)
        : sum(static_cast<size_t>(cols)), mark(static_cast<size_t>(cols)), list(static_cast<size_t>(cols)) {
        if (!empty())
            for (int j = 0; j < cols; ++j) mark[j] = 0;
    }
    bool empty() const { return sum.empty() || mark.empty() || list.empty(); }
    void add(int j, T v) {
        if (!mark[j]) mark[j] = 1, sum[j] = T(0), list[count++] = j;
        sum[j] += v;
    }
    // Writes the row (sorted) at c/jc when given, and clears the work row.
    int flush(T *c, int *jc) {
        const int n = count;
        sort_pairs<int>(list.get(), nullptr, n);
        for (int t = 0; t < n; ++t) {
            const int j = list[t];
            if (jc != nullptr) jc[t] = j + 1;
            if (c != nullptr) c[t] = sum[j];
            mark[j] = 0;
        }
        count = 0;
        return n;
    }
};

// The request protocol shared by CSRADD and CSRMULTCSR: row(i, acc) adds row i of the result.
template <typename T, typename Row>
void assemble(int request, int rows, int cols, int nzmax, T *c, int *jc, int *ic, int *info, Row &&row) {
    Accumulator<T> acc(cols);
    if (acc.empty()) return (void)(*info = kNoMemory);
    *info = 0;
    if (request == 1) {
        ic[0] = 1;
        for (int i = 0; i < rows; ++i) {
            row(i, acc);
            ic[i + 1] = ic[i] + acc.flush(nullptr, nullptr);
        }
        *info = -1;
        return;
    }
    int pos = 0;
    if (request == 0) ic[0] = 1;
    for (int i = 0; i < rows; ++i) {
        row(i, acc);
        const int room = request == 0 ? nzmax - pos : ic[i + 1] - ic[i];
        if (acc.count > room || (request == 2 && acc.count != room)) {
            for (int t = 0; t < acc.count; ++t) acc.mark[acc.list[t]] = 0;
            acc.count = 0;
            *info = i + 1;
            return;
        }
        pos += acc.flush(c + pos, jc + pos);
        if (request == 0) ic[i + 1] = pos + 1;
    }
}

bool fail(const char *name, int position, int *info) {
    *info = -position;
    report(name, position);
    return false;
}

// Checks trans, request, sort and the output arrays common to both routines.
bool request_ok(const char *name, const char *trans, const int *request, const int *sort, Op *op, int *info) {
    if (!parse_op(trans, op)) return fail(name, 1, info);
    if (request == nullptr || *request < 0 || *request > 2) return fail(name, 2, info);
    if (sort == nullptr) return fail(name, 3, info);
    return true;
}

// Output checks: IC always, C and JC unless only IC is computed, NZMAX for request 0, a
// request-2 IC that starts at 1 and does not decrease.
template <typename T>
bool output_ok(const char *name, int request, int rows, T *c, int *jc, int *ic, const int *nzmax, int pos_c,
               int *info) {
    if (ic == nullptr) return fail(name, pos_c + 2, info);
    if (request != 1 && (c == nullptr || jc == nullptr)) return fail(name, c == nullptr ? pos_c : pos_c + 1, info);
    if (request == 0 && (nzmax == nullptr || *nzmax < 0)) return fail(name, pos_c + 3, info);
    if (request == 2) {
        if (ic[0] != 1) return fail(name, pos_c + 2, info);
        for (int i = 0; i < rows; ++i)
            if (ic[i + 1] < ic[i]) return fail(name, pos_c + 2, info);
    }
    return true;
}

template <typename T>
void csradd(const char *name, const char *trans, const int *request, const int *sort, const int *m, const int *n, T *a,
            int *ja, int *ia, const T *beta, T *b, int *jb, int *ib, T *c, int *jc, int *ic, const int *nzmax,
            int *info) {
    if (info == nullptr) return report(name, 17);
    Op op;
    if (!request_ok(name, trans, request, sort, &op, info)) return;
    if (m == nullptr || *m < 0) return (void)fail(name, 4, info);
    if (n == nullptr || *n < 0) return (void)fail(name, 5, info);
    const int rows = *m, cols = *n, b_rows = op == kNoTrans ? rows : cols, b_cols = op == kNoTrans ? cols : rows;
    if (!structure_ok(ja, ia, rows, cols) || (rows > 0 && ia[rows] > 1 && a == nullptr))
        return (void)fail(name, 7, info);
    if (beta == nullptr) return (void)fail(name, 9, info);
    if (!structure_ok(jb, ib, b_rows, b_cols) || (b_rows > 0 && ib[b_rows] > 1 && b == nullptr))
        return (void)fail(name, 11, info);
    if (!output_ok(name, *request, rows, c, jc, ic, nzmax, 13, info)) return;
    if (*sort == 1 || *sort == 3) sort_rows(a, ja, ia, rows);
    if (*sort == 2 || *sort == 3) sort_rows(b, jb, ib, b_rows);
    const Rows<T> ra{a, ja, ia, 1};
    const T scale = *beta;
    const int limit = *request == 0 ? *nzmax : 0;
    if (op == kNoTrans) {
        const Rows<T> rb{b, jb, ib, 1};
        assemble<T>(*request, rows, cols, limit, c, jc, ic, info, [&](int i, Accumulator<T> &acc) {
            auto add = [&](int j, T v) { acc.add(j, v); };
            ra.each(i, T(1), add), rb.each(i, scale, add);
        });
        return;
    }
    Transposed<T> bt(b, jb, ib, b_rows, b_cols, op == kConjTrans);
    if (bt.empty()) return (void)(*info = kNoMemory);
    const Rows<T> rb{bt.value.get(), bt.column.get(), bt.start.get(), 0};
    assemble<T>(*request, rows, cols, limit, c, jc, ic, info, [&](int i, Accumulator<T> &acc) {
        auto add = [&](int j, T v) { acc.add(j, v); };
        ra.each(i, T(1), add), rb.each(i, scale, add);
    });
}

template <typename T>
void csrmultcsr(const char *name, const char *trans, const int *request, const int *sort, const int *m, const int *n,
                const int *k, T *a, int *ja, int *ia, T *b, int *jb, int *ib, T *c, int *jc, int *ic, const int *nzmax,
                int *info) {
    if (info == nullptr) return report(name, 17);
    Op op;
    if (!request_ok(name, trans, request, sort, &op, info)) return;
    if (m == nullptr || *m < 0) return (void)fail(name, 4, info);
    if (n == nullptr || *n < 0) return (void)fail(name, 5, info);
    if (k == nullptr || *k < 0) return (void)fail(name, 6, info);
    const int rows = *m, cols = *n, b_rows = op == kNoTrans ? cols : rows, c_rows = op == kNoTrans ? rows : cols;
    if (!structure_ok(ja, ia, rows, cols) || (rows > 0 && ia[rows] > 1 && a == nullptr))
        return (void)fail(name, 8, info);
    if (!structure_ok(jb, ib, b_rows, *k) || (b_rows > 0 && ib[b_rows] > 1 && b == nullptr))
        return (void)fail(name, 11, info);
    if (!output_ok(name, *request, c_rows, c, jc, ic, nzmax, 13, info)) return;
    if (*sort == 1 || *sort == 3) sort_rows(a, ja, ia, rows);
    if (*sort == 2 || *sort == 3) sort_rows(b, jb, ib, b_rows);
    const Rows<T> rb{b, jb, ib, 1};
    const int limit = *request == 0 ? *nzmax : 0;
    auto product = [&](const Rows<T> &left) {
        assemble<T>(*request, c_rows, *k, limit, c, jc, ic, info, [&](int i, Accumulator<T> &acc) {
            left.each(i, T(1), [&](int j, T v) { rb.each(j, v, [&](int l, T w) { acc.add(l, w); }); });
        });
    };
    if (op == kNoTrans) return product(Rows<T>{a, ja, ia, 1});
    Transposed<T> at(a, ja, ia, rows, cols, op == kConjTrans);
    if (at.empty()) return (void)(*info = kNoMemory);
    product(Rows<T>{at.value.get(), at.column.get(), at.start.get(), 0});
}

template <typename T>
void csrmultd(const char *name, const char *trans, const int *m, const int *n, const int *k, const T *a, const int *ja,
              const int *ia, const T *b, const int *jb, const int *ib, T *c, const int *ldc) {
    Op op;
    if (!parse_op(trans, &op)) return report(name, 1);
    if (m == nullptr || *m < 0) return report(name, 2);
    if (n == nullptr || *n < 0) return report(name, 3);
    if (k == nullptr || *k < 0) return report(name, 4);
    const int rows = *m, cols = *n, b_rows = op == kNoTrans ? cols : rows, c_rows = op == kNoTrans ? rows : cols;
    if (!structure_ok(ja, ia, rows, cols) || (rows > 0 && ia[rows] > 1 && a == nullptr)) return report(name, 6);
    if (!structure_ok(jb, ib, b_rows, *k) || (b_rows > 0 && ib[b_rows] > 1 && b == nullptr)) return report(name, 9);
    if (ldc == nullptr || *ldc < (c_rows > 1 ? c_rows : 1)) return report(name, 12);
    if (c_rows == 0 || *k == 0) return;
    if (c == nullptr) return report(name, 11);
    const ptrdiff_t ld = *ldc;
    for (int l = 0; l < *k; ++l)
        for (int i = 0; i < c_rows; ++i) c[i + l * ld] = T(0);
    // Row i of A meets row j of B (N) or row i of B (T, C): no transposed copy needed.
    for (int i = 0; i < rows; ++i)
        for (int p = ia[i] - 1; p < ia[i + 1] - 1; ++p) {
            const int j = ja[p] - 1;
            const T v = op == kConjTrans ? conj(a[p]) : a[p];
            const int r = op == kNoTrans ? i : j, source = op == kNoTrans ? j : i;
            for (int q = ib[source] - 1; q < ib[source + 1] - 1; ++q) c[r + (jb[q] - 1) * ld] += v * b[q];
        }
}
}  // namespace

// The hidden length of TRANS closes each list; it is ignored.
#define ZRV_LEGACY_PRODUCTS(P, T)                                                                                      \
    ZRV_REF_EXPORT void ZRV_##P##CSRADD(const char *trans, const int *request, const int *sort, const int *m,          \
                                        const int *n, T *a, int *ja, int *ia, const T *beta, T *b, int *jb, int *ib,   \
                                        T *c, int *jc, int *ic, const int *nzmax, int *info, int) {                    \
        csradd<T>("ZRV_" #P "CSRADD", trans, request, sort, m, n, a, ja, ia, beta, b, jb, ib, c, jc, ic, nzmax, info); \
    }                                                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##CSRMULTCSR(const char *trans, const int *request, const int *sort, const int *m,      \
                                            const int *n, const int *k, T *a, int *ja, int *ia, T *b, int *jb,         \
                                            int *ib, T *c, int *jc, int *ic, const int *nzmax, int *info, int) {       \
        csrmultcsr<T>("ZRV_" #P "CSRMULTCSR", trans, request, sort, m, n, k, a, ja, ia, b, jb, ib, c, jc, ic, nzmax,   \
                      info);                                                                                           \
    }                                                                                                                  \
    ZRV_REF_EXPORT void ZRV_##P##CSRMULTD(const char *trans, const int *m, const int *n, const int *k, const T *a,     \
                                          const int *ja, const int *ia, const T *b, const int *jb, const int *ib,      \
                                          T *c, const int *ldc, int) {                                                 \
        csrmultd<T>("ZRV_" #P "CSRMULTD", trans, m, n, k, a, ja, ia, b, jb, ib, c, ldc);                               \
    }

ZRV_LEGACY_PRODUCTS(S, float)
ZRV_LEGACY_PRODUCTS(D, double)
ZRV_LEGACY_PRODUCTS(C, c8)
ZRV_LEGACY_PRODUCTS(Z, c16)
