// The routines that take a matrix descriptor (matdescra), per format and precision:
//   ?XXXMV  y := alpha op(A) x + beta y        ?XXXSV  y := alpha inv(op(A)) x
//   ?XXXMM  C := alpha op(A) B + beta C        ?XXXSM  C := alpha inv(op(A)) B
// for XXX = CSR, CSC, COO, DIA, SKY, BSR. The argument lists differ only in which sizes they
// carry (N for the matrix forms, K for the products, LB for BSR) and in the format's arrays, so
// one runner serves them all and works out each argument's position for the error report.
// With one-based indices (matdescra(4) = 'F') B and C are column-major with leading dimensions
// LDB and LDC; with zero-based indices ('C') they are row-major and LDB, LDC count columns.
#include "operations.h"

namespace {
using namespace zrv_legacy;

enum Kind { kMV, kSV, kMM, kSM };

template <typename T>
struct Call {
    const char *name;
    Kind kind;
    const char *transa;
    const int *m, *n, *k, *lb;  // null where the routine has no such argument
    const T *alpha;
    const char *matdescra;
    Sparse<T> a;
    int array_count;  // how many arguments the format's arrays take
    const T *b;
    const int *ldb;
    const T *beta;
    T *c;
    const int *ldc;
};

template <typename T>
void run(Call<T> call) {
    const bool product = call.kind == kMV || call.kind == kMM, matrix = call.kind == kMM || call.kind == kSM;
    const bool bsr = call.a.format == kBSR;
    // Positions, in argument order: transa m [n] [k] [lb] alpha matdescra arrays b [ldb] [beta] c [ldc].
    int p = 3;
    const int pos_n = matrix ? p++ : 0, pos_k = product ? p++ : 0, pos_lb = bsr ? p++ : 0;
    const int pos_alpha = p++, pos_descr = p++, pos_arrays = p;
    p += call.array_count;
    const int pos_b = p++, pos_ldb = matrix ? p++ : 0, pos_beta = product ? p++ : 0, pos_c = p++;
    const int pos_ldc = matrix ? p : 0;

    Op op;
    Descr d;
    if (!parse_op(call.transa, &op)) return report(call.name, 1);
    if (call.m == nullptr || *call.m < 0) return report(call.name, 2);
    if (matrix && (call.n == nullptr || *call.n < 0)) return report(call.name, pos_n);
    if (product && (call.k == nullptr || *call.k < 0)) return report(call.name, pos_k);
    if (bsr && (call.lb == nullptr || *call.lb <= 0)) return report(call.name, pos_lb);
    if (call.alpha == nullptr) return report(call.name, pos_alpha);
    if (!parse_descr(call.matdescra, call.a.format == kSKY, &d)) return report(call.name, pos_descr);
    const int m = *call.m, k = product ? *call.k : m, n = matrix ? *call.n : 1, lb = bsr ? *call.lb : 1;
    // The mirrored types need a square matrix; a solve needs a triangle or a diagonal.
    if ((d.type == 'S' || d.type == 'H' || d.type == 'A') && m != k) return report(call.name, pos_descr);
    if (!product && d.type != 'T' && d.type != 'D') return report(call.name, pos_descr);
    if (call.a.format == kSKY && m != k) return report(call.name, pos_k);  // a skyline is square
    if (product && call.beta == nullptr) return report(call.name, pos_beta);

    Sparse<T> &a = call.a;
    a.rows = m * lb, a.cols = k * lb, a.lb = lb, a.base = d.base;
    a.sky_lower = d.lower, a.block_rows = d.base == 0;
    if (const int bad = read_sizes(a)) return report(call.name, pos_arrays + bad);
    // Rows of B and C: op(A)'s columns and rows.
    const int b_rows = op == kNoTrans ? a.cols : a.rows, c_rows = op == kNoTrans ? a.rows : a.cols;
    const bool row_major = d.base == 0;
    ptrdiff_t ldb = 0, ldc = 0;
    if (matrix) {
        const int b_need = row_major ? n : b_rows, c_need = row_major ? n : c_rows;
        if (call.ldb == nullptr || *call.ldb < (b_need > 1 ? b_need : 1)) return report(call.name, pos_ldb);
        if (call.ldc == nullptr || *call.ldc < (c_need > 1 ? c_need : 1)) return report(call.name, pos_ldc);
        ldb = *call.ldb, ldc = *call.ldc;
    }
    if (n == 0 || c_rows == 0) return;
    if (call.c == nullptr) return report(call.name, pos_c);
    if (b_rows > 0 && call.b == nullptr) return report(call.name, pos_b);
    if (!well_formed(a)) return report(call.name, pos_arrays + 1);

    // Vectors are one column of unit stride in either layout.
    const bool rows_apart = matrix && row_major;
    const Dense<const T> b{call.b, rows_apart ? ldb : 1, rows_apart ? 1 : ldb};
    const Dense<T> c{call.c, rows_apart ? ldc : 1, rows_apart ? 1 : ldc};
    if (product)
        apply(d, op, a, *call.alpha, b, *call.beta, c, n);
    else
        solve(d, op, a, *call.alpha, b, c, n);  // no status to report a failed allocation in
}
}  // namespace

// Hidden CHARACTER lengths (transa, matdescra) close every argument list; they are ignored.
#define ZRV_LEGACY_FORMAT(P, T, F, FORMAT, A_PARAMS, A_ARRAYS, COUNT, LB_PARAM, LB_ARG)                               \
    ZRV_REF_EXPORT void ZRV_##P##F##MV(const char *transa, const int *m, const int *k, LB_PARAM const T *alpha,       \
                                       const char *matdescra, A_PARAMS, const T *x, const T *beta, T *y, int, int) {  \
        run<T>({"ZRV_" #P #F "MV", kMV, transa, m, nullptr, k, LB_ARG, alpha, matdescra, A_ARRAYS, COUNT, x, nullptr, \
                beta, y, nullptr});                                                                                   \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##F##SV(const char *transa, const int *m, LB_PARAM const T *alpha,                     \
                                       const char *matdescra, A_PARAMS, const T *x, T *y, int, int) {                 \
        run<T>({"ZRV_" #P #F "SV", kSV, transa, m, nullptr, nullptr, LB_ARG, alpha, matdescra, A_ARRAYS, COUNT, x,    \
                nullptr, nullptr, y, nullptr});                                                                       \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##F##MM(const char *transa, const int *m, const int *n, const int *k,                  \
                                       LB_PARAM const T *alpha, const char *matdescra, A_PARAMS, const T *b,          \
                                       const int *ldb, const T *beta, T *c, const int *ldc, int, int) {               \
        run<T>({"ZRV_" #P #F "MM", kMM, transa, m, n, k, LB_ARG, alpha, matdescra, A_ARRAYS, COUNT, b, ldb, beta, c,  \
                ldc});                                                                                                \
    }                                                                                                                 \
    ZRV_REF_EXPORT void ZRV_##P##F##SM(const char *transa, const int *m, const int *n, LB_PARAM const T *alpha,       \
                                       const char *matdescra, A_PARAMS, const T *b, const int *ldb, T *c,             \
                                       const int *ldc, int, int) {                                                    \
        run<T>({"ZRV_" #P #F "SM", kSM, transa, m, n, nullptr, LB_ARG, alpha, matdescra, A_ARRAYS, COUNT, b, ldb,     \
                nullptr, c, ldc});                                                                                    \
    }

#define ZRV_NO_LB
#define ZRV_LB_PARAM const int *lb,
#define ZRV_CSR_PARAMS(T) const T *val, const int *indx, const int *pntrb, const int *pntre
#define ZRV_COO_PARAMS(T) const T *val, const int *rowind, const int *colind, const int *nnz
#define ZRV_DIA_PARAMS(T) const T *val, const int *lval, const int *idiag, const int *ndiag
#define ZRV_SKY_PARAMS(T) const T *val, const int *pntr

#define ZRV_LEGACY_PRECISION(P, T)                                                                                    \
    ZRV_LEGACY_FORMAT(P, T, CSR, kCSR, ZRV_CSR_PARAMS(T), csr_arrays<T>(val, indx, pntrb, pntre), 4, ZRV_NO_LB,       \
                      nullptr)                                                                                        \
    ZRV_LEGACY_FORMAT(P, T, CSC, kCSC, ZRV_CSR_PARAMS(T), csr_arrays<T>(val, indx, pntrb, pntre, kCSC), 4, ZRV_NO_LB, \
                      nullptr)                                                                                        \
    ZRV_LEGACY_FORMAT(P, T, BSR, kBSR, ZRV_CSR_PARAMS(T), csr_arrays<T>(val, indx, pntrb, pntre, kBSR), 4,            \
                      ZRV_LB_PARAM, lb)                                                                               \
    ZRV_LEGACY_FORMAT(P, T, COO, kCOO, ZRV_COO_PARAMS(T), coo_arrays<T>(val, rowind, colind, nnz), 4, ZRV_NO_LB,      \
                      nullptr)                                                                                        \
    ZRV_LEGACY_FORMAT(P, T, DIA, kDIA, ZRV_DIA_PARAMS(T), dia_arrays<T>(val, lval, idiag, ndiag), 4, ZRV_NO_LB,       \
                      nullptr)                                                                                        \
    ZRV_LEGACY_FORMAT(P, T, SKY, kSKY, ZRV_SKY_PARAMS(T), sky_arrays<T>(val, pntr), 2, ZRV_NO_LB, nullptr)

ZRV_LEGACY_PRECISION(S, float)
ZRV_LEGACY_PRECISION(D, double)
ZRV_LEGACY_PRECISION(C, c8)
ZRV_LEGACY_PRECISION(Z, c16)
