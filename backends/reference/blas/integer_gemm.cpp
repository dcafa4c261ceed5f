// Integer GEMM: C := alpha * (op(A) + ao) * (op(B) + bo) + beta * C + co, with 32-bit integer C.
//
//   GEMM_S8U8S32     A signed 8-bit, B unsigned 8-bit, ao and bo signed 8-bit
//   GEMM_S16S16S32   A and B signed 16-bit, ao and bo signed 16-bit
//
// OFFSETC chooses co: 'F' (CblasFixOffset) one value for every element, 'C' (CblasColOffset) m
// values, co(i) added to row i of every column, 'R' (CblasRowOffset) n values, co(j) added to
// column j of every row. alpha and beta are floats; TRANS 'C' is 'T' for the real operands.
//
// The products of the offset operands are summed exactly (64-bit integers, so no sum can wrap);
// the result alpha * sum + beta * c + co is formed in double, exact whenever the result fits in
// 32 bits and alpha and beta are 0 or 1, and rounded to the nearest integer (ties to even), a
// result outside the 32-bit range saturating to its end. With alpha = 0 the operands are not
// read, with beta = 0 C is not read (as GEMM).
//
// The CBLAS forms take ao and bo by value, one argument word each, of which the low 8 (16) bits
// count. Errors are reported through xerbla_ with the argument's position: the Fortran name and
// list, or the cblas_ name and the C list (the layout first).
#include <cmath>
#include <cstdint>

#include "blas_common.h"

namespace {
using namespace zrv_blas;

struct Call {
    const char *name;
    int shift;  // 1 for the CBLAS forms, whose layout comes first
    bool row_major;
};

int32_t to_int32(double r) {
    if (!(r == r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(std::nearbyint(r));
}

template <typename TA, typename TB>
void integer_gemm(const Call &call, char transa, char transb, char offsetc, int m, int n, int k, float alpha,
                  const TA *a, int lda, int ao, const TB *b, int ldb, int bo, float beta, int32_t *c, int ldc,
                  const int32_t *co) {
    const char ta = upper(transa), tb = upper(transb), oc = upper(offsetc);
    const bool row = call.row_major;
    // Rows of A and B as stored (row-major stores the transposes' columns).
    const int a_rows = row ? (ta == 'N' ? k : m) : (ta == 'N' ? m : k);
    const int b_rows = row ? (tb == 'N' ? n : k) : (tb == 'N' ? k : n);
    int info = 0;
    if (!is_trans_code(ta))
        info = 1;
    else if (!is_trans_code(tb))
        info = 2;
    else if (oc != 'F' && oc != 'C' && oc != 'R')
        info = 3;
    else if (m < 0)
        info = 4;
    else if (n < 0)
        info = 5;
    else if (k < 0)
        info = 6;
    else if (lda < max1(a_rows))
        info = 9;
    else if (ldb < max1(b_rows))
        info = 12;
    else if (ldc < max1(row ? n : m))
        info = 16;
    if (info != 0) return zrv_ref::report_illegal_argument(call.name, info + call.shift);
    // op(A)(i, l) = a[i * ars + l * acs], op(B)(l, j) = b[l * brs + j * bcs], C(i, j) likewise.
    const bool a_plain = (ta == 'N') != row, b_plain = (tb == 'N') != row;
    const ptrdiff_t ars = a_plain ? 1 : lda, acs = a_plain ? lda : 1;
    const ptrdiff_t brs = b_plain ? 1 : ldb, bcs = b_plain ? ldb : 1;
    const ptrdiff_t crs = row ? ldc : 1, ccs = row ? 1 : ldc;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            int64_t sum = 0;
            if (alpha != 0)
                for (int l = 0; l < k; ++l)
                    sum += (int64_t{a[i * ars + l * acs]} + ao) * (int64_t{b[l * brs + j * bcs]} + bo);
            int32_t &cij = c[i * crs + j * ccs];
            const int32_t offset = oc == 'F' ? co[0] : oc == 'C' ? co[i] : co[j];
            cij = to_int32(double(alpha) * double(sum) + (beta == 0 ? 0.0 : double(beta) * cij) + offset);
        }
}

char offset_code(int o) { return o == kFixOffset ? 'F' : o == kColOffset ? 'C' : o == kRowOffset ? 'R' : 0; }
}  // namespace

#define ZRV_INTEGER_GEMM(NAME, cblas_name, TA, TB, TO)                                                                 \
    ZRV_REF_EXPORT void NAME(const char *transa, const char *transb, const char *offsetc, const int *m, const int *n,  \
                             const int *k, const float *alpha, const TA *a, const int *lda, const TO *ao, const TB *b, \
                             const int *ldb, const TO *bo, const float *beta, int32_t *c, const int *ldc,              \
                             const int32_t *co, size_t, size_t, size_t) {                                              \
        integer_gemm<TA, TB>({#NAME, 0, false}, *transa, *transb, *offsetc, *m, *n, *k, *alpha, a, *lda, *ao, b, *ldb, \
                             *bo, *beta, c, *ldc, co);                                                                 \
    }                                                                                                                  \
    ZRV_REF_EXPORT void cblas_name(int layout, int transa, int transb, int offsetc, int m, int n, int k, float alpha,  \
                                   const void *a, int lda, int ao, const void *b, int ldb, int bo, float beta,         \
                                   int32_t *c, int ldc, const int32_t *co) {                                           \
        if (layout != kRowMajor && layout != kColMajor) return zrv_ref::report_illegal_argument(#cblas_name, 1);       \
        integer_gemm<TA, TB>({#cblas_name, 1, layout == kRowMajor}, trans_code(transa), trans_code(transb),            \
                             offset_code(offsetc), m, n, k, alpha, static_cast<const TA *>(a), lda,                    \
                             static_cast<TO>(ao), static_cast<const TB *>(b), ldb, static_cast<TO>(bo), beta, c, ldc,  \
                             co);                                                                                      \
    }

ZRV_INTEGER_GEMM(GEMM_S8U8S32, cblas_gemm_s8u8s32, int8_t, uint8_t, int8_t)
ZRV_INTEGER_GEMM(GEMM_S16S16S32, cblas_gemm_s16s16s32, int16_t, int16_t, int16_t)
