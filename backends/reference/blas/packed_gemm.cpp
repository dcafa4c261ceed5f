// Packed GEMM: C := alpha * op(A) * op(B) + beta * C with an operand packed once and used by
// many products.
//
//   ?GEMM_ALLOC(identifier, m, n, k)   a buffer for the operand IDENTIFIER ('A' / CblasAMatrix:
//       op(A) is m x k; 'B' / CblasBMatrix: op(B) is k x n); null when it cannot be allocated.
//   ?GEMM_PACK(identifier, trans, m, n, k, alpha, src, ld, dest)   dest := alpha * op(src).
//   ?GEMM_COMPUTE(transa, transb, m, n, k, a, lda, b, ldb, beta, c, ldc)
//       C := op(A) * op(B) + beta * C, where an operand whose code is 'P' (CblasPacked) is a
//       packed buffer (its alpha included, its leading dimension ignored) and the others are
//       plain matrices, 'N', 'T' or 'C'. With both packed, the product carries both alphas;
//       with none, it is a plain GEMM with alpha 1 (OpenBLAS's).
//   ?GEMM_FREE(dest)   releases a buffer of ?GEMM_ALLOC (null does nothing).
//
// The buffer is opaque to callers: a header (its precision, operand, the shape it was packed
// with and its capacity) and the panels of packed_kernel.h. The header lets PACK refuse a buffer
// too small for the shape and COMPUTE refuse a buffer of another precision, operand or shape, or
// not packed yet (reported as an illegal DEST, A or B), rather than read or write past it. The
// packed values are those of op(src) whatever the CBLAS layout, so a buffer packed under one
// layout serves the other too.
//
// Errors are reported through xerbla_ with the argument's position: the Fortran name and list,
// or the cblas_ name and the C list (the layout first).
#include <cstdint>
#include <cstdlib>

#include "blas_common.h"
#include "packed_kernel.h"

namespace {
using namespace zrv_blas;

constexpr uint32_t kMagic = 0x5a504b00;  // "ZPK" and the precision's letter
constexpr size_t kHeaderBytes = 64;      // keeps the panels 64-byte aligned

struct Header {
    uint32_t magic;
    int identifier;               // kAMatrix or kBMatrix
    int outer, depth;             // the packed shape: m x k of A, n x k of B; outer -1 until packed
    unsigned long long capacity;  // elements
};

template <typename T>
constexpr uint32_t magic() {
    return kMagic | (sizeof(T) == 4 ? 'S' : 'D');
}
template <typename T>
constexpr int width(int identifier) {
    return identifier == kAMatrix ? Panel<T>::kMr : Panel<T>::kNr;
}
template <typename T>
T *panels(Header *h) {
    return reinterpret_cast<T *>(reinterpret_cast<char *>(h) + kHeaderBytes);
}

// The position of each argument in the two forms' lists.
struct Positions {
    const char *name;
    int shift;  // 1 for the CBLAS forms, whose layout comes first
};

template <typename T>
T *gemm_alloc(const char *name, int identifier, int m, int n, int k) {
    int info = 0;
    if (identifier != kAMatrix && identifier != kBMatrix)
        info = 1;
    else if (m < 0)
        info = 2;
    else if (n < 0)
        info = 3;
    else if (k < 0)
        info = 4;
    if (info != 0) {
        zrv_ref::report_illegal_argument(name, info);
        return nullptr;
    }
    const unsigned long long elements = packed_elements(identifier == kAMatrix ? m : n, k, width<T>(identifier));
    if (elements > (SIZE_MAX - kHeaderBytes) / sizeof(T)) return nullptr;
    void *memory = nullptr;
    if (posix_memalign(&memory, kHeaderBytes, kHeaderBytes + static_cast<size_t>(elements) * sizeof(T)) != 0)
        return nullptr;
    Header *h = static_cast<Header *>(memory);
    *h = Header{magic<T>(), identifier, -1, 0, elements};
    return static_cast<T *>(memory);
}

// Packs alpha * op(src); ROW_MAJOR tells the CBLAS layout (false for the Fortran form).
template <typename T>
void gemm_pack(const Positions &at, bool row_major, int identifier, char trans, int m, int n, int k, T alpha,
               const T *src, int ld, T *dest) {
    const bool is_a = identifier == kAMatrix, plain = upper(trans) == 'N';
    const int outer = is_a ? m : n;
    // src as stored: op(A) = A is m x k, op(B) = B is k x n; transposed, the other way round.
    const int rows = is_a == plain ? outer : k, cols = is_a == plain ? k : outer;
    Header *h = reinterpret_cast<Header *>(dest);
    int info = 0;
    if (!is_a && identifier != kBMatrix)
        info = 1;
    else if (!is_trans_code(trans))
        info = 2;
    else if (m < 0)
        info = 3;
    else if (n < 0)
        info = 4;
    else if (k < 0)
        info = 5;
    else if (ld < max1(row_major ? cols : rows))
        info = 8;
    else if (h == nullptr || h->magic != magic<T>() || h->identifier != identifier ||
             packed_elements(outer, k, width<T>(identifier)) > h->capacity)
        info = 9;
    if (info != 0) return zrv_ref::report_illegal_argument(at.name, info + at.shift);
    // Element (i, j) of src as stored, then (p, l) of the packed operand's view of it.
    const ptrdiff_t srs = row_major ? ld : 1, scs = row_major ? 1 : ld;
    const bool outer_is_row = is_a == plain;
    pack_panels<T>(alpha, src, outer_is_row ? srs : scs, outer_is_row ? scs : srs, outer, k, width<T>(identifier),
                   panels<T>(h));
    h->outer = outer;
    h->depth = k;
}

// Whether H is a buffer of this precision holding operand IDENTIFIER packed as OUTER x DEPTH.
template <typename T>
bool packed_as(const T *buffer, int identifier, int outer, int depth) {
    const Header *h = reinterpret_cast<const Header *>(buffer);
    return h != nullptr && h->magic == magic<T>() && h->identifier == identifier && h->outer == outer &&
           h->depth == depth;
}

template <typename T, typename A, typename B>
void product(const A &a, const B &b, int m, int n, int k, T beta, T *c, int ldc, bool row_major) {
    packed_product<T>(a, b, m, n, k, beta, c, row_major ? ldc : 1, row_major ? 1 : ldc);
}

template <typename T>
void gemm_compute(const Positions &at, bool row_major, char transa, char transb, int m, int n, int k, const T *a,
                  int lda, const T *b, int ldb, T beta, T *c, int ldc) {
    const char ta = upper(transa), tb = upper(transb);
    const bool a_packed = ta == 'P', b_packed = tb == 'P';
    // Rows of A and B as stored (column-major; row-major stores the transposes' columns).
    const bool a_plain = (ta == 'N') != row_major, b_plain = (tb == 'N') != row_major;
    const int a_rows = row_major ? (ta == 'N' ? k : m) : (ta == 'N' ? m : k);
    const int b_rows = row_major ? (tb == 'N' ? n : k) : (tb == 'N' ? k : n);
    int info = 0;
    if (!a_packed && !is_trans_code(ta))
        info = 1;
    else if (!b_packed && !is_trans_code(tb))
        info = 2;
    else if (m < 0)
        info = 3;
    else if (n < 0)
        info = 4;
    else if (k < 0)
        info = 5;
    else if (a_packed && !packed_as(a, kAMatrix, m, k))
        info = 6;
    else if (!a_packed && lda < max1(a_rows))
        info = 7;
    else if (b_packed && !packed_as(b, kBMatrix, n, k))
        info = 8;
    else if (!b_packed && ldb < max1(b_rows))
        info = 9;
    else if (ldc < max1(row_major ? n : m))
        info = 12;
    if (info != 0) return zrv_ref::report_illegal_argument(at.name, info + at.shift);
    if (m == 0 || n == 0) return;
    if (!a_packed && !b_packed) {
        // A plain product: OpenBLAS's, row-major as the column-major product of the transposes.
        const T one = 1;
        if (row_major)
            gemm<T>()(&tb, &ta, &n, &m, &k, &one, b, &ldb, a, &lda, &beta, c, &ldc, 1, 1);
        else
            gemm<T>()(&ta, &tb, &m, &n, &k, &one, a, &lda, b, &ldb, &beta, c, &ldc, 1, 1);
        return;
    }
    // op(A)(i, l) = a[i * rs + l * cs], op(B)(l, j) = b[l * rs + j * cs].
    const StridedA<T> sa{a, a_plain ? 1 : lda, a_plain ? lda : 1};
    const StridedB<T> sb{b, b_plain ? 1 : ldb, b_plain ? ldb : 1};
    const PackedA<T> pa{panels<T>(reinterpret_cast<Header *>(const_cast<T *>(a))), k};
    const PackedB<T> pb{panels<T>(reinterpret_cast<Header *>(const_cast<T *>(b))), k};
    if (a_packed && b_packed)
        product<T>(pa, pb, m, n, k, beta, c, ldc, row_major);
    else if (a_packed)
        product<T>(pa, sb, m, n, k, beta, c, ldc, row_major);
    else
        product<T>(sa, pb, m, n, k, beta, c, ldc, row_major);
}

int identifier_code(char c) { return upper(c) == 'A' ? kAMatrix : upper(c) == 'B' ? kBMatrix : 0; }
// A CBLAS transpose or CblasPacked as its Fortran code (0 for another value).
char compute_code(int t) { return t == kPacked ? 'P' : trans_code(t); }
bool layout_ok(const char *name, int layout) {
    if (layout == kRowMajor || layout == kColMajor) return true;
    zrv_ref::report_illegal_argument(name, 1);
    return false;
}
}  // namespace

// Fortran forms: every argument by address, the CHARACTER lengths last.
#define ZRV_PACKED_GEMM(P, p, T)                                                                                     \
    ZRV_REF_EXPORT T *P##GEMM_ALLOC(const char *identifier, const int *m, const int *n, const int *k, size_t) {      \
        return gemm_alloc<T>(#P "GEMM_ALLOC", identifier_code(*identifier), *m, *n, *k);                             \
    }                                                                                                                \
    ZRV_REF_EXPORT void P##GEMM_PACK(const char *identifier, const char *trans, const int *m, const int *n,          \
                                     const int *k, const T *alpha, const T *src, const int *ld, T *dest, size_t,     \
                                     size_t) {                                                                       \
        gemm_pack<T>({#P "GEMM_PACK", 0}, false, identifier_code(*identifier), *trans, *m, *n, *k, *alpha, src, *ld, \
                     dest);                                                                                          \
    }                                                                                                                \
    ZRV_REF_EXPORT void P##GEMM_COMPUTE(const char *transa, const char *transb, const int *m, const int *n,          \
                                        const int *k, const T *a, const int *lda, const T *b, const int *ldb,        \
                                        const T *beta, T *c, const int *ldc, size_t, size_t) {                       \
        gemm_compute<T>({#P "GEMM_COMPUTE", 0}, false, *transa, *transb, *m, *n, *k, a, *lda, b, *ldb, *beta, c,     \
                        *ldc);                                                                                       \
    }                                                                                                                \
    ZRV_REF_EXPORT void P##GEMM_FREE(T *dest) { std::free(dest); }                                                   \
    /* CBLAS forms: selectors, sizes and scalars by value. */                                                        \
    ZRV_REF_EXPORT T *cblas_##p##gemm_alloc(int identifier, int m, int n, int k) {                                   \
        return gemm_alloc<T>("cblas_" #p "gemm_alloc", identifier, m, n, k);                                         \
    }                                                                                                                \
    ZRV_REF_EXPORT void cblas_##p##gemm_pack(int layout, int identifier, int trans, int m, int n, int k, T alpha,    \
                                             const T *src, int ld, T *dest) {                                        \
        if (layout_ok("cblas_" #p "gemm_pack", layout))                                                              \
            gemm_pack<T>({"cblas_" #p "gemm_pack", 1}, layout == kRowMajor, identifier, trans_code(trans), m, n, k,  \
                         alpha, src, ld, dest);                                                                      \
    }                                                                                                                \
    ZRV_REF_EXPORT void cblas_##p##gemm_compute(int layout, int transa, int transb, int m, int n, int k, const T *a, \
                                                int lda, const T *b, int ldb, T beta, T *c, int ldc) {               \
        if (layout_ok("cblas_" #p "gemm_compute", layout))                                                           \
            gemm_compute<T>({"cblas_" #p "gemm_compute", 1}, layout == kRowMajor, compute_code(transa),              \
                            compute_code(transb), m, n, k, a, lda, b, ldb, beta, c, ldc);                            \
    }                                                                                                                \
    ZRV_REF_EXPORT void cblas_##p##gemm_free(T *dest) { std::free(dest); }

ZRV_PACKED_GEMM(S, s, float)
ZRV_PACKED_GEMM(D, d, double)
