// The packed GEMM's panel format and the kernel that consumes it.
//
// A packed operand is alpha * op(A) (m x k) in row panels of kMr rows, or alpha * op(B) (k x n)
// in column panels of kNr columns: panel after panel, and in a panel the kMr (kNr) values of
// each l = 0 .. k-1 in turn, the rows (columns) past the matrix's edge zero. The kernel walks
// the panels straight through: kMr values of A (two SSE2 vectors) and kNr of B per step of l,
// kMr x kNr sums in registers. An operand that is not packed is read in place through its
// strides, so a product with one packed operand allocates nothing and copies nothing.
#pragma once

#include <cstddef>
#include <cstring>

namespace zrv_blas {

template <typename T>
struct Lanes {
    typedef T vector __attribute__((vector_size(16)));
    static constexpr int kWidth = 16 / sizeof(T);
};

template <typename T>
struct Panel {
    static constexpr int kMr = 2 * Lanes<T>::kWidth;  // rows of an A panel: two vectors
    static constexpr int kNr = 2;                     // columns of a B panel
};

// The elements of a packed operand whose panels have WIDTH rows (columns): OUTER rows
// (columns) of DEPTH values each, padded to whole panels. 64-bit, for the overflow check.
inline unsigned long long packed_elements(int outer, int depth, int width) {
    return (static_cast<unsigned long long>(outer) + width - 1) / width * width *
           static_cast<unsigned long long>(depth);
}

// Packs alpha * M, M being OUTER x DEPTH with element (p, l) at m[p * ps + l * ls], into panels
// of WIDTH along p. alpha = 0 stores zeros without reading M, as GEMM does not read its operands
// then.
template <typename T>
void pack_panels(T alpha, const T *m, ptrdiff_t ps, ptrdiff_t ls, int outer, int depth, int width, T *dest) {
    for (int p0 = 0; p0 < outer; p0 += width) {
        const int valid = outer - p0 < width ? outer - p0 : width;
        for (int l = 0; l < depth; ++l, dest += width) {
            for (int p = 0; p < valid; ++p) dest[p] = alpha == T(0) ? T(0) : alpha * m[(p0 + p) * ps + l * ls];
            for (int p = valid; p < width; ++p) dest[p] = 0;
        }
    }
}

// op(A)'s kMr rows from I0 (ROWS of them inside the matrix) at depth l, as two vectors.
template <typename T>
struct PackedA {
    using V = typename Lanes<T>::vector;
    const T *data;
    int depth;
    const T *panel(int i0) const { return data + static_cast<ptrdiff_t>(i0) * depth; }
    static void load(const T *panel, int l, int, V &a0, V &a1) {
        const V *p = reinterpret_cast<const V *>(panel + static_cast<ptrdiff_t>(l) * Panel<T>::kMr);
        a0 = p[0];
        a1 = p[1];
    }
};
template <typename T>
struct StridedA {
    using V = typename Lanes<T>::vector;
    const T *data;
    ptrdiff_t rs, cs;  // op(A)(i, l) = data[i * rs + l * cs]
    const T *panel(int i0) const { return data + i0 * rs; }
    void load(const T *panel, int l, int rows, V &a0, V &a1) const {
        T v[Panel<T>::kMr] = {};
        const T *column = panel + l * cs;
        for (int i = 0; i < rows; ++i) v[i] = column[i * rs];
        std::memcpy(&a0, v, sizeof a0);
        std::memcpy(&a1, v + Lanes<T>::kWidth, sizeof a1);
    }
};

// op(B)'s kNr columns from J0 (COLS of them inside the matrix) at depth l.
template <typename T>
struct PackedB {
    const T *data;
    int depth;
    const T *panel(int j0) const { return data + static_cast<ptrdiff_t>(j0) * depth; }
    static void load(const T *panel, int l, int, T &b0, T &b1) {
        b0 = panel[2 * l];
        b1 = panel[2 * l + 1];
    }
};
template <typename T>
struct StridedB {
    const T *data;
    ptrdiff_t rs, cs;  // op(B)(l, j) = data[l * rs + j * cs]
    const T *panel(int j0) const { return data + j0 * cs; }
    void load(const T *panel, int l, int cols, T &b0, T &b1) const {
        b0 = panel[l * rs];
        b1 = cols > 1 ? panel[l * rs + cs] : T(0);
    }
};

// A block's column of sums (two vectors) into ROWS elements of C at increment CRS: whole
// vectors where C's column is contiguous and the block full.
template <typename T>
void store_column(typename Lanes<T>::vector lo, typename Lanes<T>::vector hi, T *column, ptrdiff_t crs, int rows,
                  T beta) {
    using V = typename Lanes<T>::vector;
    constexpr int kW = Lanes<T>::kWidth;
    if (crs == 1 && rows == Panel<T>::kMr) {
        if (beta != T(0)) {
            V old_lo, old_hi;
            std::memcpy(&old_lo, column, sizeof old_lo);
            std::memcpy(&old_hi, column + kW, sizeof old_hi);
            lo += beta * old_lo;
            hi += beta * old_hi;
        }
        std::memcpy(column, &lo, sizeof lo);
        std::memcpy(column + kW, &hi, sizeof hi);
        return;
    }
    T sums[Panel<T>::kMr];
    std::memcpy(sums, &lo, sizeof lo);
    std::memcpy(sums + kW, &hi, sizeof hi);
    for (int i = 0; i < rows; ++i) column[i * crs] = beta == T(0) ? sums[i] : sums[i] + beta * column[i * crs];
}

// C := op(A) op(B) + beta C (C not read when beta = 0), C(i, j) = c[i * crs + j * ccs].
template <typename T, typename A, typename B>
__attribute__((always_inline)) inline void packed_product_body(const A &a, const B &b, int m, int n, int k, T beta,
                                                               T *c, ptrdiff_t crs, ptrdiff_t ccs) {
    using V = typename Lanes<T>::vector;
    constexpr int kMr = Panel<T>::kMr, kNr = Panel<T>::kNr;
    for (int j0 = 0; j0 < n; j0 += kNr) {
        const int cols = n - j0 < kNr ? n - j0 : kNr;
        const T *b_panel = b.panel(j0);
        for (int i0 = 0; i0 < m; i0 += kMr) {
            const int rows = m - i0 < kMr ? m - i0 : kMr;
            const T *a_panel = a.panel(i0);
            V c00 = {}, c10 = {}, c01 = {}, c11 = {};  // rows half 0/1, column 0/1
            for (int l = 0; l < k; ++l) {
                V a0, a1;
                T b0, b1;
                a.load(a_panel, l, rows, a0, a1);
                b.load(b_panel, l, cols, b0, b1);
                c00 += a0 * b0;
                c10 += a1 * b0;
                c01 += a0 * b1;
                c11 += a1 * b1;
            }
            store_column<T>(c00, c10, c + j0 * ccs + i0 * crs, crs, rows, beta);
            if (cols > 1) store_column<T>(c01, c11, c + (j0 + 1) * ccs + i0 * crs, crs, rows, beta);
        }
    }
}

// The same compiled for SSE3 too, whose movddup loads B's value into both lanes in one
// instruction; chosen by the processor at run time.
template <typename T, typename A, typename B>
__attribute__((target("sse3"))) void packed_product_sse3(const A &a, const B &b, int m, int n, int k, T beta, T *c,
                                                         ptrdiff_t crs, ptrdiff_t ccs) {
    packed_product_body<T>(a, b, m, n, k, beta, c, crs, ccs);
}
template <typename T, typename A, typename B>
void packed_product(const A &a, const B &b, int m, int n, int k, T beta, T *c, ptrdiff_t crs, ptrdiff_t ccs) {
    if (__builtin_cpu_supports("sse3"))
        packed_product_sse3<T>(a, b, m, n, k, beta, c, crs, ccs);
    else
        packed_product_body<T>(a, b, m, n, k, beta, c, crs, ccs);
}

}  // namespace zrv_blas
