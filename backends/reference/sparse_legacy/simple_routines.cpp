// The simple forms on square matrices, per format (CSR with one row-pointer array IA, COO, DIA,
// BSR) and precision:
//   ?XXXGEMV  y := op(A) x                 (general A)
//   ?XXXSYMV  y := A x                     (symmetric A from the UPLO triangle, no conjugation)
//   ?XXXTRSV  y := inv(op(A)) x            (triangular A: UPLO triangle, DIAG unit or not)
// with one-based arrays, and their CSPBLAS_ forms (CSR, COO, BSR) with zero-based arrays. BSR
// blocks are column-major in the one-based and row-major in the zero-based forms.
#include "operations.h"

namespace {
using namespace zrv_legacy;

enum Kind { kGemv, kSymv, kTrsv };

template <typename T>
struct Simple {
    const char *name;
    Kind kind;
    const char *uplo, *transa, *diag;  // as the routine has them
    const int *m, *lb;
    Sparse<T> a;
    int base;
    const T *x;
    T *y;
};

template <typename T>
void run(Simple<T> call) {
    // Positions: gemv transa m [lb] arrays x y; symv uplo m [lb] ...; trsv uplo transa diag m [lb] ...
    const bool bsr = call.a.format == kBSR;
    const int pos_m = call.kind == kTrsv ? 4 : 2, pos_lb = bsr ? pos_m + 1 : 0;
    const int pos_arrays = pos_m + (bsr ? 2 : 1);
    const int array_count = call.a.format == kCOO || call.a.format == kDIA ? 4 : 3;
    const int pos_x = pos_arrays + array_count, pos_y = pos_x + 1;

    Descr d;
    d.base = call.base;
    Op op = kNoTrans;
    if (call.kind == kGemv) {
        if (!parse_op(call.transa, &op)) return report(call.name, 1);
    } else {
        if (!parse_uplo(call.uplo, &d.lower)) return report(call.name, 1);
        d.type = 'S';
        if (call.kind == kTrsv) {
            d.type = 'T';
            if (!parse_op(call.transa, &op)) return report(call.name, 2);
            if (!parse_diag(call.diag, &d.unit)) return report(call.name, 3);
        }
    }
    if (call.m == nullptr || *call.m < 0) return report(call.name, pos_m);
    if (bsr && (call.lb == nullptr || *call.lb <= 0)) return report(call.name, pos_lb);
    const int lb = bsr ? *call.lb : 1;
    Sparse<T> &a = call.a;
    a.rows = a.cols = *call.m * lb, a.lb = lb, a.base = call.base, a.block_rows = call.base == 0;
    // The one-pointer CSR arrays (values, IA, JA) read as pntrb = IA, pntre = IA + 1.
    if (a.format == kCSR || a.format == kBSR) a.pntre = a.pntrb != nullptr ? a.pntrb + 1 : nullptr;
    if (const int bad = read_sizes(a)) return report(call.name, pos_arrays + bad);
    if (a.rows == 0) return;
    if (call.x == nullptr) return report(call.name, pos_x);
    if (call.y == nullptr) return report(call.name, pos_y);
    if (!well_formed(a)) return report(call.name, pos_arrays + 1);

    const Dense<const T> x{call.x, 1, 0};
    const Dense<T> y{call.y, 1, 0};
    if (call.kind == kTrsv)
        solve(d, op, a, T(1), x, y, 1);
    else
        apply(d, op, a, T(1), x, T(0), y, 1);
}

template <typename T>
Sparse<T> one_pointer(const T *values, const int *ia, const int *ja, Format f) {
    return csr_arrays<T>(values, ja, ia, nullptr, f);
}
}  // namespace

// Hidden CHARACTER lengths close the lists (one per character argument); they are ignored.
#define ZRV_SIMPLE_FORMAT(NAME, T, F, LB_PARAM, LB_ARG, A_PARAMS, A_ARRAYS, BASE)                                \
    ZRV_REF_EXPORT void NAME##GEMV(const char *transa, const int *m, LB_PARAM A_PARAMS, const T *x, T *y, int) { \
        run<T>({#NAME "GEMV", kGemv, nullptr, transa, nullptr, m, LB_ARG, A_ARRAYS, BASE, x, y});                \
    }                                                                                                            \
    ZRV_REF_EXPORT void NAME##SYMV(const char *uplo, const int *m, LB_PARAM A_PARAMS, const T *x, T *y, int) {   \
        run<T>({#NAME "SYMV", kSymv, uplo, nullptr, nullptr, m, LB_ARG, A_ARRAYS, BASE, x, y});                  \
    }                                                                                                            \
    ZRV_REF_EXPORT void NAME##TRSV(const char *uplo, const char *transa, const char *diag, const int *m,         \
                                   LB_PARAM A_PARAMS, const T *x, T *y, int, int, int) {                         \
        run<T>({#NAME "TRSV", kTrsv, uplo, transa, diag, m, LB_ARG, A_ARRAYS, BASE, x, y});                      \
    }

#define ZRV_NO_LB
#define ZRV_LB_PARAM const int *lb,
#define ZRV_ONE_POINTER_PARAMS(T) const T *a, const int *ia, const int *ja
#define ZRV_COO_PARAMS(T) const T *val, const int *rowind, const int *colind, const int *nnz
#define ZRV_DIA_PARAMS(T) const T *val, const int *lval, const int *idiag, const int *ndiag

// The one-based forms (all four formats) and the zero-based CSPBLAS_ forms (no DIA).
#define ZRV_SIMPLE_BASE(PREFIX, T, BASE)                                                   \
    ZRV_SIMPLE_FORMAT(PREFIX##CSR, T, kCSR, ZRV_NO_LB, nullptr, ZRV_ONE_POINTER_PARAMS(T), \
                      one_pointer<T>(a, ia, ja, kCSR), BASE)                               \
    ZRV_SIMPLE_FORMAT(PREFIX##BSR, T, kBSR, ZRV_LB_PARAM, lb, ZRV_ONE_POINTER_PARAMS(T),   \
                      one_pointer<T>(a, ia, ja, kBSR), BASE)                               \
    ZRV_SIMPLE_FORMAT(PREFIX##COO, T, kCOO, ZRV_NO_LB, nullptr, ZRV_COO_PARAMS(T),         \
                      coo_arrays<T>(val, rowind, colind, nnz), BASE)
#define ZRV_SIMPLE_PRECISION(P, T)                                                  \
    ZRV_SIMPLE_BASE(ZRV_##P, T, 1)                                                  \
    ZRV_SIMPLE_BASE(ZRV_CSPBLAS_##P, T, 0)                                          \
    ZRV_SIMPLE_FORMAT(ZRV_##P##DIA, T, kDIA, ZRV_NO_LB, nullptr, ZRV_DIA_PARAMS(T), \
                      dia_arrays<T>(val, lval, idiag, ndiag), 1)

ZRV_SIMPLE_PRECISION(S, float)
ZRV_SIMPLE_PRECISION(D, double)
ZRV_SIMPLE_PRECISION(C, c8)
ZRV_SIMPLE_PRECISION(Z, c16)
