// The compact format and its lane arithmetic.
//
// A batch of NM matrices of one shape is stored in groups of V matrices: group g holds matrices
// g*V .. g*V+V-1, and each matrix element (i, j) of a group occupies one vector register of the
// format's width (16 bytes SSE, 32 AVX, 64 AVX-512) at element offset (i + j*ld) (column-major) or
// (i*ld + j) (row-major): the V matrices' values side by side for real types; for complex types
// the V real parts followed by the V imaginary parts. V = width / sizeof(element type) (SSE: 4
// float, 2 double, 2 float complex, 1 double complex). Groups follow each other at ld * sd
// elements (sd the columns of a column-major, the rows of a row-major matrix); the last group is
// full-sized even when NM is not a multiple of V.
//
// Lane<T, B> is one element of a group: the V values computed together, with GCC vectors that
// the compiler maps to SSE2 registers (wider formats become several of them).
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace zrv_compact {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

// The published format values and the CBLAS selectors the C forms take.
constexpr int kSse = 181, kAvx = 182, kAvx512 = 183;
constexpr int kRowMajor = 101, kColMajor = 102;
constexpr int kNoTrans = 111, kTrans = 112, kConjTrans = 113;
constexpr int kUpper = 121, kLower = 122;
constexpr int kNonUnit = 131, kUnit = 132;
constexpr int kLeft = 141, kRight = 142;

// Register width in bytes of FORMAT, 0 for an unknown format.
inline int format_bytes(int format) { return format == kSse ? 16 : format == kAvx ? 32 : format == kAvx512 ? 64 : 0; }

template <typename T>
struct Scalar {
    using Real = T;
    static constexpr bool kComplex = false;
};
template <typename R>
struct Scalar<std::complex<R>> {
    using Real = R;
    static constexpr bool kComplex = true;
};

template <typename R, int Bytes>
struct VectorOf {
    typedef R type __attribute__((vector_size(Bytes)));
};

template <typename T, int B, bool = Scalar<T>::kComplex>
struct Lane;

// Real lanes: one vector of V values.
template <typename R, int B>
struct Lane<R, B, false> {
    using V = typename VectorOf<R, B>::type;
    static constexpr int kLanes = B / sizeof(R);
    V x;

    static Lane load(const R *p) {
        Lane l;
        std::memcpy(&l.x, p, B);
        return l;
    }
    void store(R *p) const { std::memcpy(p, &x, B); }
    static Lane splat(R s) { return {V{} + s}; }
    static Lane zero() { return {V{}}; }
    Lane conj() const { return *this; }
    R real(int l) const { return x[l]; }
    R imag(int) const { return 0; }
    void set(int l, R re, R) { x[l] = re; }
    // The lanes equal to zero, and the lanes' reciprocals with 1 where a lane is zero.
    bool zero_at(int l) const { return x[l] == 0; }
    Lane reciprocal_or_one() const { return {x == 0 ? V{} + 1 : 1 / x}; }
    Lane norm2() const { return {x * x}; }

    friend Lane operator+(Lane a, Lane b) { return {a.x + b.x}; }
    friend Lane operator-(Lane a, Lane b) { return {a.x - b.x}; }
    friend Lane operator*(Lane a, Lane b) { return {a.x * b.x}; }
    friend Lane operator/(Lane a, Lane b) { return {a.x / b.x}; }
    friend Lane operator-(Lane a) { return {-a.x}; }
};

// Complex lanes: V real parts, then V imaginary parts.
template <typename C, int B>
struct Lane<C, B, true> {
    using R = typename Scalar<C>::Real;
    using V = typename VectorOf<R, B / 2>::type;
    static constexpr int kLanes = B / sizeof(C);
    V re, im;

    static Lane load(const R *p) {
        Lane l;
        std::memcpy(&l.re, p, B / 2);
        std::memcpy(&l.im, p + kLanes, B / 2);
        return l;
    }
    void store(R *p) const {
        std::memcpy(p, &re, B / 2);
        std::memcpy(p + kLanes, &im, B / 2);
    }
    static Lane splat(C s) { return {V{} + s.real(), V{} + s.imag()}; }
    static Lane zero() { return {V{}, V{}}; }
    Lane conj() const { return {re, -im}; }
    R real(int l) const { return re[l]; }
    R imag(int l) const { return im[l]; }
    void set(int l, R r, R i) {
        re[l] = r;
        im[l] = i;
    }
    bool zero_at(int l) const { return re[l] == 0 && im[l] == 0; }
    Lane reciprocal_or_one() const {
        const auto is_zero = (re == 0) & (im == 0);
        const V d = re * re + im * im;
        const V safe = is_zero ? V{} + 1 : d;
        return {is_zero ? V{} + 1 : re / safe, is_zero ? V{} : -im / safe};
    }
    // |x|^2 in the real parts.
    Lane norm2() const { return {re * re + im * im, V{}}; }

    friend Lane operator+(Lane a, Lane b) { return {a.re + b.re, a.im + b.im}; }
    friend Lane operator-(Lane a, Lane b) { return {a.re - b.re, a.im - b.im}; }
    friend Lane operator*(Lane a, Lane b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
    friend Lane operator/(Lane a, Lane b) {
        const V d = b.re * b.re + b.im * b.im;
        return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
    }
    friend Lane operator-(Lane a) { return {-a.re, -a.im}; }
};

// One matrix of a group: element (i, j) at base + (i*rs + j*cs) registers.
template <typename T, int B>
struct View {
    using R = typename Scalar<T>::Real;
    static constexpr int kReals = B / sizeof(R);  // reals per element
    R *base;
    ptrdiff_t rs, cs;

    R *at(int i, int j) const { return base + (i * rs + j * cs) * kReals; }
    // Distances in reals to the next row and to the next column, for loops that walk the matrix.
    ptrdiff_t row_step() const { return rs * kReals; }
    ptrdiff_t column_step() const { return cs * kReals; }
    Lane<T, B> get(int i, int j) const { return Lane<T, B>::load(at(i, j)); }
    void put(int i, int j, const Lane<T, B> &l) const { l.store(at(i, j)); }
    View transposed() const { return {base, cs, rs}; }
};

// X - sum of COUNT products x(pa) * y(pb), PA and PB advancing by DA and DB reals; x conjugated
// when CONJ.
template <bool Conj, typename L, typename R>
L subtract_products(L x, const R *pa, ptrdiff_t da, const R *pb, ptrdiff_t db, int count) {
    for (int q = 0; q < count; ++q, pa += da, pb += db) {
        const L a = L::load(pa);
        x = x - (Conj ? a.conj() : a) * L::load(pb);
    }
    return x;
}

// Strides of a matrix stored with LAYOUT and leading dimension LD.
inline void strides(int layout, int ld, ptrdiff_t *rs, ptrdiff_t *cs) {
    *rs = layout == kRowMajor ? ld : 1;
    *cs = layout == kRowMajor ? 1 : ld;
}

}  // namespace zrv_compact
