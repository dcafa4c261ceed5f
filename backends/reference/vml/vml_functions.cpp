// The exported vector functions: the header's list of functions, each row expanded in its
// precisions into a call of its shape's loop with its kernel.
#include "fast_arithmetic.h"
#include "fast_atan.h"
#include "fast_erf.h"
#include "fast_erfinv.h"
#include "fast_exp.h"
#include "fast_hyperbolic.h"
#include "fast_ln.h"
#include "fast_pow.h"
#include "fast_roots.h"
#include "fast_rounding.h"
#include "fast_trig.h"
#include "vml_complex_kernels.h"
#include "vml_fast_binary_loop.h"
#include "vml_fast_loop.h"
#include "vml_loops.h"
#include "vml_pack.h"
#include "vml_real_kernels.h"

using namespace zrv_vml;

// The kernels of each precision.
#define ZRV_VML_KERNELS_s real_kernels
#define ZRV_VML_KERNELS_d real_kernels
#define ZRV_VML_KERNELS_c complex_kernels
#define ZRV_VML_KERNELS_z complex_kernels
// Pastes the precision letter onto ZRV_VML_KERNELS_ to pick the namespace: ZRV_VML_KERNEL(z, f)
// becomes complex_kernels::f, and s or d give real_kernels::f.
#define ZRV_VML_KERNEL(p, f) ZRV_VML_KERNELS_##p::f
// Adjacent string literals join, so ZRV_VML_NAME(d, Pow) is "vdPow", the name passed to the error
// reports.
#define ZRV_VML_NAME(p, f) "v" #p #f

// map1_best takes the vector kernel only when FastKernel of the kernel is specialised and T is
// floating point; complex precisions fall back to map1.
#define ZRV_VML_DEFINE_unary(p, T, R, f)                                \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T *r) {              \
        map1_best(ZRV_VML_NAME(p, f), n, a, r, ZRV_VML_KERNEL(p, f){}); \
    }
// The argument and result types differ here, so these go straight to map1 with no fast path.
#define ZRV_VML_DEFINE_to_real(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, R *r) { map1(ZRV_VML_NAME(p, f), n, a, r, ZRV_VML_KERNEL(p, f){}); }
#define ZRV_VML_DEFINE_from_real(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const R *a, T *r) { map1(ZRV_VML_NAME(p, f), n, a, r, ZRV_VML_KERNEL(p, f){}); }
// Complex element types, or kernels without a fast kernel, take map2's element loop.
#define ZRV_VML_DEFINE_binary(p, T, R, f)                              \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, const T *b, T *r) { \
        map2_best(ZRV_VML_NAME(p, f), n, a, b, r, ZRV_VML_KERNEL(p, f){}); \
    }
#define ZRV_VML_DEFINE_two_results(p, T, R, f)                               \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T *r1, T *r2) {           \
        map1_pair_best(ZRV_VML_NAME(p, f), n, a, r1, r2, ZRV_VML_KERNEL(p, f){}); \
    }
// The element kernel is always the precision's Pow, with b fixed, whatever f is; f gives only the
// reported name.
#define ZRV_VML_DEFINE_powx(p, T, R, f)                                              \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T b, T *r) {                      \
        map_scalar_best(ZRV_VML_NAME(p, f), n, a, r, WithScalar<ZRV_VML_KERNEL(p, Pow), T>{b}); \
    }
// Every precision uses real_kernels::LinearFrac with the four coefficients, and it always takes
// the element loop.
#define ZRV_VML_DEFINE_linear_frac(p, T, R, f)                                                                 \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, const T *b, T scalea, T shifta, T scaleb, T shiftb, T *r) { \
        map2(ZRV_VML_NAME(p, f), n, a, b, r, real_kernels::LinearFrac<T>{scalea, shifta, scaleb, shiftb});     \
    }
// The pack and unpack forms have no kernel and report no elements; only the count, pointer, stride
// and index checks set a status.
#define ZRV_VML_DEFINE_pack_i(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, int incra, T *y) { pack_i(n, a, incra, y); }
#define ZRV_VML_DEFINE_pack_m(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, const int *ma, T *y) { pack_m(n, a, ma, y); }
#define ZRV_VML_DEFINE_pack_v(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, const int *ia, T *y) { pack_v(n, a, ia, y); }
#define ZRV_VML_DEFINE_unpack_i(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T *y, int incry) { unpack_i(n, a, y, incry); }
#define ZRV_VML_DEFINE_unpack_m(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T *y, const int *my) { unpack_m(n, a, y, my); }
#define ZRV_VML_DEFINE_unpack_v(p, T, R, f) \
    ZRV_REF_EXPORT void v##p##f(int n, const T *a, T *y, const int *iy) { unpack_v(n, a, y, iy); }

// Passes the shape, the function and the ZRV_VML_DEFINE prefix to the row's precisions macro.
#define ZRV_VML_DEFINE_ROW(shape, precisions, f) ZRV_VML_PRECISIONS_##precisions(shape, f, ZRV_VML_DEFINE)

ZRV_VML_FUNCTIONS(ZRV_VML_DEFINE_ROW)
