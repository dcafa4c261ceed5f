/* Vector mathematics: one elementary function applied to every element of an array.
 *
 * Naming: v + precision + function, the precision being s (float), d (double), c (complex
 * float) or z (complex double), as vsSqrt, vdLn, vzPow. Every function takes the element count
 * first (an int), then the argument arrays, then the result arrays; the arrays may coincide
 * (in-place calls). Complex elements are pairs {re, im} (VMLComplex8, VMLComplex16).
 *
 * The library also exports, for each function, a mode form (vm + precision + function, the
 * mode as an extra last argument: it applies for that call only) and Fortran forms (upper case
 * and lower case with a trailing underscore, every argument by reference). They are not
 * declared here.
 *
 * Accuracy: the reference back-end computes every mode (VML_LA, VML_HA, VML_EP) the same way:
 * with the C library's functions (and its own for what the C library lacks) evaluated in long
 * double and rounded once to the element type, so results are within about half an ulp.
 *
 * Errors, per element: an argument outside the function's domain (vdLn of -1, vsAcos of 2)
 * gives NaN and VML_STATUS_ERRDOM; a pole (vdLn of 0, vdInv of 0) gives an infinity and
 * VML_STATUS_SING; a finite argument with an infinite result gives VML_STATUS_OVERFLOW. NaN
 * arguments, and infinite arguments with infinite results, are no error. Underflow to zero or
 * to a subnormal is not reported. For each bad element, in this order:
 *   - VML_ERRMODE_STDERR prints one line on stderr (function, element, arguments, result);
 *   - VML_ERRMODE_CALLBACK calls the registered callback (if any) with the context filled. It
 *     may replace the element's result: whatever it leaves in dbR1 (dbR1Im, and dbR2 for the
 *     cosine of SinCos) is stored. Returning 0 marks the error as handled: the
 *     status and errno are then left alone for that element;
 *   - the thread's status takes the error's code (the last bad element's code stays), and
 *     VML_ERRMODE_ERRNO sets errno (EDOM for ERRDOM, ERANGE for SING and OVERFLOW). Otherwise a
 *     call leaves errno as it found it, whatever the C library set on the way.
 * VML_ERRMODE_IGNORE suppresses everything but the status. A mode whose error bits are all 0
 * behaves as VML_ERRMODE_DEFAULT. The status is sticky: a call without errors leaves it as it
 * was; vmlClearErrStatus resets it.
 * Calls with n < 0, or with a negative increment or index (Pack/Unpack), set
 * VML_STATUS_BADSIZE; calls with a null array and n > 0 set VML_STATUS_BADMEM; neither writes
 * anything. n == 0 does nothing.
 *
 * Mode, status and callback belong to the calling thread. The denormal bits (VML_FTZDAZ_ON,
 * VML_FTZDAZ_OFF) are recorded in the mode and reported back, but not applied: subnormal
 * arguments and results are kept. */
#ifndef ZRV_VML_H
#define ZRV_VML_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    float re, im;
} VMLComplex8;
typedef struct {
    double re, im;
} VMLComplex16;

/* Mode bits: accuracy (one of three), error handling (any combination), denormals. */
#define VML_LA 0x1u
#define VML_HA 0x2u
#define VML_EP 0x3u
#define VML_ACCURACY_MASK 0x3u
#define VML_ERRMODE_IGNORE 0x100u
#define VML_ERRMODE_ERRNO 0x200u
#define VML_ERRMODE_STDERR 0x400u
#define VML_ERRMODE_EXCEPT 0x800u /* accepted; floating-point exceptions are left as computed */
#define VML_ERRMODE_CALLBACK 0x1000u
#define VML_ERRMODE_DEFAULT (VML_ERRMODE_ERRNO | VML_ERRMODE_EXCEPT | VML_ERRMODE_CALLBACK)
#define VML_ERRMODE_MASK 0xff00u
#define VML_FTZDAZ_ON 0x280000u
#define VML_FTZDAZ_OFF 0x140000u
#define VML_FTZDAZ_MASK 0x3c0000u

/* Status values. */
#define VML_STATUS_OK 0
#define VML_STATUS_BADSIZE (-1)
#define VML_STATUS_BADMEM (-2)
#define VML_STATUS_ERRDOM 1
#define VML_STATUS_SING 2
#define VML_STATUS_OVERFLOW 3
#define VML_STATUS_UNDERFLOW 4 /* defined for callers; never set by this back-end */
#define VML_STATUS_ACCURACYWARNING 1000

/* What the callback receives for a bad element: its code and index, its arguments (A1, A2) and
 * results (R1, R2) as doubles, imaginary parts apart, and the function's C name ("vdLn"). */
typedef struct {
    int iCode;
    int iIndex;
    double dbA1, dbA2, dbR1, dbR2;
    char cFuncName[64];
    int iFuncNameLen;
    double dbA1Im, dbA2Im, dbR1Im, dbR2Im;
} DefVmlErrorContext;
typedef int (*VMLErrorCallBack)(DefVmlErrorContext *context);

/* Each setter and clearer returns the previous value. */
unsigned int vmlSetMode(unsigned int mode);
unsigned int vmlGetMode(void);
int vmlSetErrStatus(int status);
int vmlGetErrStatus(void);
int vmlClearErrStatus(void);
VMLErrorCallBack vmlSetErrorCallBack(VMLErrorCallBack callback);
VMLErrorCallBack vmlGetErrorCallBack(void);
VMLErrorCallBack vmlClearErrorCallBack(void);

/* The functions, by shape: ZRV_VML_FUNCTIONS(X) calls X(shape, precisions, name) once per row.
 * Shapes (T the element type, R its real type):
 *   unary        r[i] = f(a[i])                     (n, const T *a, T *r)
 *   to_real      r[i] = f(a[i]), real result        (n, const T *a, R *r)          Abs, Arg
 *   from_real    r[i] = cos a[i] + i sin a[i]       (n, const R *a, T *r)          CIS
 *   binary       r[i] = f(a[i], b[i])               (n, const T *a, const T *b, T *r)
 *   two_results  r1[i], r2[i] = f(a[i])             (n, const T *a, T *r1, T *r2)  SinCos, Modf
 *   powx         r[i] = a[i] ^ b, b by value        (n, const T *a, T b, T *r)
 *   linear_frac  r[i] = (sa a[i] + ha) / (sb b[i] + hb)
 *                                  (n, const T *a, const T *b, T sa, T ha, T sb, T hb, T *r)
 *   pack_i       y[i] = a[i * incra]                (n, const T *a, int incra, T *y)
 *   pack_m       the a[i] with ma[i] != 0, in order (n, const T *a, const int *ma, T *y)
 *   pack_v       y[i] = a[ia[i]]                    (n, const T *a, const int *ia, T *y)
 *   unpack_i     y[i * incry] = a[i]                (n, const T *a, T *y, int incry)
 *   unpack_m     y[i] = next a, where my[i] != 0    (n, const T *a, T *y, const int *my)
 *   unpack_v     y[iy[i]] = a[i]                    (n, const T *a, T *y, const int *iy)
 * Meanings beyond the C library's names: Inv 1/x, InvSqrt, InvCbrt, Pow2o3 x^(2/3), Pow3o2
 * x^(3/2), Frac x - trunc(x), Sqr x^2, CdfNorm the standard normal distribution function and
 * CdfNormInv its inverse, ExpInt1 the exponential integral E1, Sinpi... f(pi x) and
 * Acospi... f(x)/pi, Sind... in degrees, Round halves away from zero, MaxMag/MinMag the argument
 * of larger/smaller magnitude, Powr x^y for x >= 0 only, MulByConj a * conj(b). */
/* clang-format off */
#define ZRV_VML_FUNCTIONS(X)                                                                        \
    X(unary, sdcz, Sqrt) X(unary, sdcz, Exp) X(unary, sdcz, Ln) X(unary, sdcz, Log10)              \
    X(unary, sdcz, Cos) X(unary, sdcz, Sin) X(unary, sdcz, Tan) X(unary, sdcz, Acos)               \
    X(unary, sdcz, Acosh) X(unary, sdcz, Asin) X(unary, sdcz, Asinh) X(unary, sdcz, Atan)          \
    X(unary, sdcz, Atanh) X(unary, sdcz, Cosh) X(unary, sdcz, Sinh) X(unary, sdcz, Tanh)           \
    X(unary, sd, Abs) X(to_real, cz, Abs) X(to_real, cz, Arg) X(unary, cz, Conj)                   \
    X(from_real, cz, CIS)                                                                           \
    X(unary, sd, Ceil) X(unary, sd, Floor) X(unary, sd, Frac) X(unary, sd, NearbyInt)              \
    X(unary, sd, Rint) X(unary, sd, Round) X(unary, sd, Trunc) X(unary, sd, Inv)                   \
    X(unary, sd, InvSqrt) X(unary, sd, Cbrt) X(unary, sd, InvCbrt) X(unary, sd, Erf)               \
    X(unary, sd, Erfc) X(unary, sd, ErfInv) X(unary, sd, ErfcInv) X(unary, sd, Sqr)                \
    X(unary, sd, Expm1) X(unary, sd, Log1p) X(unary, sd, Pow3o2) X(unary, sd, Pow2o3)              \
    X(unary, sd, CdfNorm) X(unary, sd, CdfNormInv) X(unary, sd, LGamma) X(unary, sd, TGamma)       \
    X(unary, sd, ExpInt1) X(unary, sd, Sinpi) X(unary, sd, Cospi) X(unary, sd, Tanpi)              \
    X(unary, sd, Acospi) X(unary, sd, Asinpi) X(unary, sd, Atanpi) X(unary, sd, Exp2)              \
    X(unary, sd, Exp10) X(unary, sd, Log2) X(unary, sd, Sind) X(unary, sd, Cosd)                   \
    X(unary, sd, Tand) X(unary, sd, Logb)                                                           \
    X(binary, sdcz, Div) X(binary, sdcz, Pow) X(binary, sdcz, Add) X(binary, sdcz, Sub)            \
    X(binary, sdcz, Mul) X(binary, cz, MulByConj)                                                   \
    X(binary, sd, Atan2) X(binary, sd, Atan2pi) X(binary, sd, Hypot) X(binary, sd, CopySign)       \
    X(binary, sd, NextAfter) X(binary, sd, Fdim) X(binary, sd, Fmax) X(binary, sd, Fmin)           \
    X(binary, sd, MaxMag) X(binary, sd, MinMag) X(binary, sd, Powr) X(binary, sd, Remainder)       \
    X(binary, sd, Fmod)                                                                             \
    X(two_results, sd, SinCos) X(two_results, sd, Modf) X(powx, sdcz, Powx)                        \
    X(linear_frac, sd, LinearFrac)                                                                  \
    X(pack_i, sdcz, PackI) X(pack_m, sdcz, PackM) X(pack_v, sdcz, PackV)                           \
    X(unpack_i, sdcz, UnpackI) X(unpack_m, sdcz, UnpackM) X(unpack_v, sdcz, UnpackV)
/* clang-format on */

/* Declarations: ZRV_VML_DECLARE_<shape>(prefix, T, R, name) for one precision. */
#define ZRV_VML_DECLARE_unary(p, T, R, f) void v##p##f(int n, const T *a, T *r);
#define ZRV_VML_DECLARE_to_real(p, T, R, f) void v##p##f(int n, const T *a, R *r);
#define ZRV_VML_DECLARE_from_real(p, T, R, f) void v##p##f(int n, const R *a, T *r);
#define ZRV_VML_DECLARE_binary(p, T, R, f) void v##p##f(int n, const T *a, const T *b, T *r);
#define ZRV_VML_DECLARE_two_results(p, T, R, f) void v##p##f(int n, const T *a, T *r1, T *r2);
#define ZRV_VML_DECLARE_powx(p, T, R, f) void v##p##f(int n, const T *a, T b, T *r);
#define ZRV_VML_DECLARE_linear_frac(p, T, R, f) \
    void v##p##f(int n, const T *a, const T *b, T scalea, T shifta, T scaleb, T shiftb, T *r);
#define ZRV_VML_DECLARE_pack_i(p, T, R, f) void v##p##f(int n, const T *a, int incra, T *y);
#define ZRV_VML_DECLARE_pack_m(p, T, R, f) void v##p##f(int n, const T *a, const int *ma, T *y);
#define ZRV_VML_DECLARE_pack_v(p, T, R, f) void v##p##f(int n, const T *a, const int *ia, T *y);
#define ZRV_VML_DECLARE_unpack_i(p, T, R, f) void v##p##f(int n, const T *a, T *y, int incry);
#define ZRV_VML_DECLARE_unpack_m(p, T, R, f) void v##p##f(int n, const T *a, T *y, const int *my);
#define ZRV_VML_DECLARE_unpack_v(p, T, R, f) void v##p##f(int n, const T *a, T *y, const int *iy);

/* One row in each of its precisions. */
#define ZRV_VML_IN_s(shape, f, X) X##_##shape(s, float, float, f)
#define ZRV_VML_IN_d(shape, f, X) X##_##shape(d, double, double, f)
#define ZRV_VML_IN_c(shape, f, X) X##_##shape(c, VMLComplex8, float, f)
#define ZRV_VML_IN_z(shape, f, X) X##_##shape(z, VMLComplex16, double, f)
#define ZRV_VML_PRECISIONS_sd(shape, f, X) ZRV_VML_IN_s(shape, f, X) ZRV_VML_IN_d(shape, f, X)
#define ZRV_VML_PRECISIONS_cz(shape, f, X) ZRV_VML_IN_c(shape, f, X) ZRV_VML_IN_z(shape, f, X)
#define ZRV_VML_PRECISIONS_sdcz(shape, f, X) ZRV_VML_PRECISIONS_sd(shape, f, X) ZRV_VML_PRECISIONS_cz(shape, f, X)
#define ZRV_VML_DECLARE_ROW(shape, precisions, f) ZRV_VML_PRECISIONS_##precisions(shape, f, ZRV_VML_DECLARE)

ZRV_VML_FUNCTIONS(ZRV_VML_DECLARE_ROW)

#ifdef __cplusplus
}
#endif

#endif
