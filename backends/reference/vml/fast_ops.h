// The element-type-generic vector operations that the kernels of the exact functions share:
// Ops<V> for V = __m128d or __m128.
#pragma once

#include <emmintrin.h>

#include <cfloat>

namespace zrv_vml {
namespace fast {

// The operations of one element type's vectors that the rounding kernels need; Ops<V> picks
// them by the vector type.
template <typename T>
struct ElementOps;
// Packed-double lanes map one to one onto SSE2's _pd intrinsics, two lanes per vector.
template <>
struct ElementOps<double> {
    using V = __m128d;
    static V set(double c) { return _mm_set1_pd(c); }
    // -0.0 has only the sign bit set: and with it keeps the sign, andnot with it gives |x|.
    static V sign_mask() { return _mm_set1_pd(-0.0); }
    // 2^52: adding and then subtracting it rounds any |x| below 2^52 to an integer; larger doubles
    // are already integral.
    static V integral() { return _mm_set1_pd(0x1p52); }
    static V add(V a, V b) { return _mm_add_pd(a, b); }
    static V sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V div(V a, V b) { return _mm_div_pd(a, b); }
    static V and_(V a, V b) { return _mm_and_pd(a, b); }
    static V andnot(V a, V b) { return _mm_andnot_pd(a, b); }
    static V or_(V a, V b) { return _mm_or_pd(a, b); }
    // Comparisons give all-ones lanes where true and zero lanes where false; any NaN operand makes
    // the lane false.
    static V lt(V a, V b) { return _mm_cmplt_pd(a, b); }
    static V le(V a, V b) { return _mm_cmple_pd(a, b); }
    static V ge(V a, V b) { return _mm_cmpge_pd(a, b); }
    static V all() { return _mm_castsi128_pd(_mm_set1_epi32(-1)); }
    // 2^511 squared is 2^1022, still finite and below DBL_MAX.
    static constexpr double kMax = DBL_MAX, kMin = DBL_MIN, kSqrtMax = 0x1p511;
};
template <>
struct ElementOps<float> {
    using V = __m128;
    // The double constant is rounded to the nearest float.
    static V set(double c) { return _mm_set1_ps(static_cast<float>(c)); }
    static V sign_mask() { return _mm_set1_ps(-0.0f); }
    static V integral() { return _mm_set1_ps(0x1p23f); }
    static V add(V a, V b) { return _mm_add_ps(a, b); }
    static V sub(V a, V b) { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V div(V a, V b) { return _mm_div_ps(a, b); }
    static V and_(V a, V b) { return _mm_and_ps(a, b); }
    static V andnot(V a, V b) { return _mm_andnot_ps(a, b); }
    static V or_(V a, V b) { return _mm_or_ps(a, b); }
    static V lt(V a, V b) { return _mm_cmplt_ps(a, b); }
    static V le(V a, V b) { return _mm_cmple_ps(a, b); }
    static V ge(V a, V b) { return _mm_cmpge_ps(a, b); }
    static V all() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
    // Float limits are held as double; 2^63 squared is 2^126, below FLT_MAX.
    static constexpr double kMax = FLT_MAX, kMin = FLT_MIN, kSqrtMax = 0x1p63;
};
// Declared only, for decltype: Ops<__m128d> is ElementOps<double>, Ops<__m128> is
// ElementOps<float>.
double element_of(__m128d);
float element_of(__m128);
template <typename V>
using Ops = ElementOps<decltype(element_of(V()))>;

}  // namespace fast
}  // namespace zrv_vml
