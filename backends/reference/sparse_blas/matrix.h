// The handle-based sparse BLAS: the matrix handle, the working CSR form every operation computes
// on, and the published enumerator values the exported functions receive.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdlib>

namespace zrv_sparse {

// Published enumerator values (the installed header zrv_sparse_blas.h gives the same).
enum Status {
    kSuccess = 0,
    kNotInitialized = 1,
    kAllocFailed = 2,
    kInvalidValue = 3,
    kExecutionFailed = 4,
    kInternalError = 5,
    kNotSupported = 6
};
enum Operation { kNoTrans = 10, kTrans = 11, kConjTrans = 12 };
enum MatrixType {
    kGeneral = 20,
    kSymmetric = 21,
    kHermitian = 22,
    kTriangular = 23,
    kDiagonal = 24,
    kBlockTriangular = 25,
    kBlockDiagonal = 26
};
enum IndexBase { kZeroBased = 0, kOneBased = 1 };
enum FillMode { kLower = 40, kUpper = 41, kFull = 42 };
enum DiagType { kNonUnit = 50, kUnit = 51 };
enum Layout { kRowMajor = 101, kColumnMajor = 102 };

// The matrix descriptor, passed by value as three 32-bit words in this order.
struct Descr {
    int type, mode, diag;
};

enum Precision { kS, kD, kC, kZ };
enum Format { kCsr, kCsc, kCoo, kBsr };

template <typename T>
struct Traits;
template <>
struct Traits<float> {
    static constexpr Precision precision = kS;
};
template <>
struct Traits<double> {
    static constexpr Precision precision = kD;
};
template <>
struct Traits<std::complex<float>> {
    static constexpr Precision precision = kC;
};
template <>
struct Traits<std::complex<double>> {
    static constexpr Precision precision = kZ;
};

inline float conj_of(float x) { return x; }
inline double conj_of(double x) { return x; }
template <typename R>
std::complex<R> conj_of(const std::complex<R> &x) {
    return std::conj(x);
}

// malloc'ed storage of N elements (at least one byte, so that empty arrays are not null).
template <typename U>
U *allocate(size_t n) {
    return static_cast<U *>(std::malloc(n ? n * sizeof(U) : 1));
}

// A matrix in 0-based CSR with sorted, unique column indices in each row: the form that the
// operations compute on. It owns its arrays.
template <typename T>
struct Csr {
    int m = 0, n = 0;
    int *ptr = nullptr, *col = nullptr;
    T *val = nullptr;
    Csr() = default;
    Csr(const Csr &) = delete;
    Csr &operator=(const Csr &) = delete;
    ~Csr() { clear(); }
    void clear() {
        std::free(ptr);
        std::free(col);
        std::free(val);
        ptr = col = nullptr;
        val = nullptr;
    }
    void take(Csr &other) {
        clear();
        m = other.m, n = other.n, ptr = other.ptr, col = other.col, val = other.val;
        other.ptr = other.col = nullptr;
        other.val = nullptr;
    }
    int nnz() const { return ptr ? ptr[m] : 0; }
};

// Where a handle keeps the form it computes on when optimize has built it: the stored matrix, and
// the effective matrix of the last hinted operation and descriptor.
struct Prepared {
    void *stored = nullptr;     // Csr<T> *
    void *effective = nullptr;  // Csr<T> *, op(descr(A)) for the key below
    int op = 0;
    Descr descr = {0, 0, 0};
};

}  // namespace zrv_sparse

// The handle (sparse_matrix_t is a pointer to it). Created from the caller's arrays it uses them in
// place; results of conversions, products, sums and copies own theirs (OWNED).
struct sparse_matrix {
    zrv_sparse::Precision precision;
    zrv_sparse::Format format;
    int base;                      // 0 or 1
    int rows, cols;                // CSR, CSC, COO: the matrix's; BSR: in blocks
    int block_size;                // BSR
    int block_layout;              // BSR: kRowMajor or kColumnMajor
    int nnz;                       // COO
    int *starts, *ends, *indices;  // CSR/BSR: rows_start, rows_end, col_indx; CSC: cols_start, cols_end,
                                   // row_indx; COO: row_indx (starts), col_indx (indices)
    void *values;
    bool owned;
    int memory_hint;
    int hint_op;  // 0: no operation hinted
    zrv_sparse::Descr hint_descr;
    zrv_sparse::Prepared prepared;
};

namespace zrv_sparse {

// The handle's matrix in the working form (0-based, sorted, duplicates summed; BSR blocks
// expanded): what optimize prepared, or built into SCRATCH. RESULT points to it. kSuccess,
// kInvalidValue (an index outside the matrix, a row ending before it starts) or kAllocFailed.
template <typename T>
int stored_matrix(const sparse_matrix &a, Csr<T> &scratch, const Csr<T> *&result);

// op(descr(A)) in the working form: the triangle, diagonal or blocks the descriptor selects (the
// mirrored triangle for symmetric and Hermitian types, ones for a unit diagonal), then transposed
// or conjugate-transposed; what optimize prepared when it matches, or built into SCRATCH. Checks
// the operation and the descriptor.
template <typename T>
int effective_matrix(const sparse_matrix &a, int op, const Descr &descr, Csr<T> &scratch, const Csr<T> *&result);

// op(A) of the stored matrix as a general one.
template <typename T>
int operated_matrix(const sparse_matrix &a, int op, Csr<T> &scratch, const Csr<T> *&result);

// The transpose (conjugated if CONJUGATE) of a working matrix.
template <typename T>
int transposed(const Csr<T> &a, bool conjugate, Csr<T> &out);

// C = A * B of working matrices (sizes checked by the caller).
template <typename T>
int product(const Csr<T> &a, const Csr<T> &b, Csr<T> &out);

// A new handle owning CSR arrays of the working matrix with index base BASE (the matrix is taken).
template <typename T>
int new_csr_handle(Csr<T> &a, int base, sparse_matrix **out);

// Whether every index of the handle's arrays lies inside the matrix and every row (column, block
// row) range is in order: kSuccess or kInvalidValue.
int check_indices(const sparse_matrix &a);

// Builds what optimize prepares (the stored matrix, and the effective one of the hinted
// operation); frees what it prepared.
int prepare(sparse_matrix &a);
void drop_prepared(sparse_matrix &a);

bool valid_operation(int op);
// The descriptor's fields are known values and fit the handle (block types need BSR, symmetric
// and triangular types a lower or upper fill mode and a square matrix).
int check_descr(const sparse_matrix &a, const Descr &descr);
// Scalar rows and columns of the handle's matrix.
inline int scalar_rows(const sparse_matrix &a) { return a.format == kBsr ? a.rows * a.block_size : a.rows; }
inline int scalar_cols(const sparse_matrix &a) { return a.format == kBsr ? a.cols * a.block_size : a.cols; }

// kNotInitialized for a null handle, kInvalidValue for a handle of another precision.
template <typename T>
int check_handle(const sparse_matrix *a) {
    if (a == nullptr) return kNotInitialized;
    return a->precision == Traits<T>::precision ? kSuccess : kInvalidValue;
}

}  // namespace zrv_sparse

// Scalars passed by value in the exported functions' argument words: complex ones as {re, im}.
struct zrv_sparse_c8 {
    float re, im;
};
struct zrv_sparse_c16 {
    double re, im;
};
inline float zrv_sparse_value(float x) { return x; }
inline double zrv_sparse_value(double x) { return x; }
inline std::complex<float> zrv_sparse_value(zrv_sparse_c8 x) { return {x.re, x.im}; }
inline std::complex<double> zrv_sparse_value(zrv_sparse_c16 x) { return {x.re, x.im}; }

// The four precisions' rows: X(letter, working type, argument type).
#define ZRV_SPARSE_PRECISIONS(X)             \
    X(s, float, float)                       \
    X(d, double, double)                     \
    X(c, std::complex<float>, zrv_sparse_c8) \
    X(z, std::complex<double>, zrv_sparse_c16)
