// Scalar kinds of the refinement family and the wider accumulators of its extra-precise residuals.
//
// The residual b - op(A) * (y + y_tail) of a double system is summed in double-double (a pair of
// doubles whose sum carries about 106 bits), a float system's in double (every product of two floats
// is exact in double). These sources are compiled for SSE2 arithmetic: the error-free transformations
// below need every double operation rounded once to double, which the x87 unit does not do.
#pragma once

#include <cmath>
#include <complex>

namespace zrv_refine {

using c8 = std::complex<float>;
using c16 = std::complex<double>;

template <typename T>
struct Traits;
template <>
struct Traits<float> {
    using Real = float;
    static constexpr bool kComplex = false;
    static constexpr int kIndex = 0;
};
template <>
struct Traits<double> {
    using Real = double;
    static constexpr bool kComplex = false;
    static constexpr int kIndex = 1;
};
template <>
struct Traits<c8> {
    using Real = float;
    static constexpr bool kComplex = true;
    static constexpr int kIndex = 2;
};
template <>
struct Traits<c16> {
    using Real = double;
    static constexpr bool kComplex = true;
    static constexpr int kIndex = 3;
};
template <typename T>
using Real = typename Traits<T>::Real;
template <typename T>
constexpr bool kComplex = Traits<T>::kComplex;

inline float re(float x) { return x; }
inline double re(double x) { return x; }
template <typename R>
R re(std::complex<R> x) { return x.real(); }
inline float im(float) { return 0; }
inline double im(double) { return 0; }
template <typename R>
R im(std::complex<R> x) { return x.imag(); }
inline float conj_of(float x) { return x; }
inline double conj_of(double x) { return x; }
template <typename R>
std::complex<R> conj_of(std::complex<R> x) { return std::conj(x); }
template <typename T>
T make(Real<T> r, Real<T> i);
template <>
inline float make<float>(float r, float) { return r; }
template <>
inline double make<double>(double r, double) { return r; }
template <>
inline c8 make<c8>(float r, float i) { return c8(r, i); }
template <>
inline c16 make<c16>(double r, double i) { return c16(r, i); }

// |re| + |im|: the magnitude the refinement's componentwise measures use for complex entries.
template <typename T>
Real<T> abs1(T x) { return std::fabs(re(x)) + std::fabs(im(x)); }
// The true magnitude (the one of the norms of the condition estimates).
template <typename T>
Real<T> abs2(T x) {
    if constexpr (kComplex<T>) return std::abs(x);
    else return std::fabs(x);
}

// Sum of doubles in double-double.
class DoubleDouble {
  public:
    void add(double x) { add_pair(x, 0.0); }
    // Adds a * b exactly (Dekker's product; no fused multiply-add on this target).
    void add_product(double a, double b) {
        double p = a * b, e = product_error(a, b, p);
        add_pair(p, e);
    }
    double value() const { return hi_ + lo_; }

  private:
    static void two_sum(double a, double b, double &s, double &e) {
        s = a + b;
        double bb = s - a;
        e = (a - (s - bb)) + (b - bb);
    }
    static void split(double a, double &h, double &l) {
        double t = 134217729.0 * a;  // 2^27 + 1
        h = t - (t - a);
        l = a - h;
    }
    static double product_error(double a, double b, double p) {
        // Splitting a factor beyond 2^995 would overflow; such products keep double precision.
        if (!std::isfinite(p) || std::fabs(a) > 0x1p995 || std::fabs(b) > 0x1p995) return 0.0;
        double ah, al, bh, bl;
        split(a, ah, al);
        split(b, bh, bl);
        return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    }
    void add_pair(double bh, double bl) {
        double s1, s2, t1, t2;
        two_sum(hi_, bh, s1, s2);
        two_sum(lo_, bl, t1, t2);
        s2 += t1;
        double h = s1 + s2;
        s2 -= h - s1;
        s2 += t2;
        hi_ = h + s2;
        lo_ = s2 - (hi_ - h);
    }
    double hi_ = 0.0, lo_ = 0.0;
};

// Sum of floats' products in double.
class WideSum {
  public:
    void add(double x) { s_ += x; }
    void add_product(double a, double b) { s_ += a * b; }
    double value() const { return s_; }

  private:
    double s_ = 0.0;
};

// Sum in the working precision (the residual of the base state and of the backward error).
template <typename R>
class PlainSum {
  public:
    void add(R x) { s_ += x; }
    void add_product(R a, R b) { s_ += a * b; }
    R value() const { return s_; }

  private:
    R s_ = 0;
};

template <typename R>
struct WideOf;
template <>
struct WideOf<float> {
    using Type = WideSum;
};
template <>
struct WideOf<double> {
    using Type = DoubleDouble;
};

}  // namespace zrv_refine
