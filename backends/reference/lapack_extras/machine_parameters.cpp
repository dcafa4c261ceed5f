// ?LAMC1, ?LAMC2, ?LAMC4, ?LAMC5: LAPACK 3.0's machine-parameter routines. The ones without input
// (?LAMC1, ?LAMC2) answer from <float.h>, the values ?LAMCH gives: radix 2, 24 or 53 digits,
// rounding in IEEE round-to-nearest style, eps = 2^-t (the relative rounding error, ?LAMCH('E')),
// emin and emax the <float.h> exponents (?LAMCH('M'), ?LAMCH('L')), rmin and rmax the smallest
// normalized and the largest finite numbers. (LAPACK 3.0 measured them at run time, which on an
// x87 machine could report the 64-bit register format instead of the stored one.)
//
// ?LAMC4 and ?LAMC5 compute from their inputs, in the routine's precision:
//   ?LAMC4(EMIN, START, BASE): EMIN = 1 - the number of successive divisions of START by BASE
//       that can each be undone (a / BASE * BASE, a * (1/BASE) / (1/BASE) and BASE copies of
//       either quotient added up all give a back), i.e. the exponent where gradual underflow
//       starts losing START's digits. Where division never fails (START zero, infinite or NaN,
//       BASE below 2) EMIN is 1.
//   ?LAMC5(BETA, P, EMIN, IEEE, EMAX, RMAX): EMAX from the assumption that the exponent range
//       EMAX - EMIN + 1 is a power of two (the smaller one around 2 |EMIN|), less one for an
//       implicit leading bit (an odd number of bits with BETA = 2) and one more for IEEE's
//       reserved exponent; RMAX = (1 - BETA^-P) * BETA^EMAX, built without overflow.
// LOGICAL arguments are 4-byte integers, .TRUE. = 1.
//
// This file computes in SSE2 arithmetic, so that every operation rounds to its type as the
// routines' definitions assume (x87 registers would keep excess precision).
#include <cfloat>
#include <cmath>

#include "common.h"

namespace {
template <typename R>
struct Limits;
template <>
struct Limits<float> {
    static constexpr int digits = FLT_MANT_DIG, min_exp = FLT_MIN_EXP, max_exp = FLT_MAX_EXP;
    static constexpr float eps = FLT_EPSILON / 2, min = FLT_MIN, max = FLT_MAX;
};
template <>
struct Limits<double> {
    static constexpr int digits = DBL_MANT_DIG, min_exp = DBL_MIN_EXP, max_exp = DBL_MAX_EXP;
    static constexpr double eps = DBL_EPSILON / 2, min = DBL_MIN, max = DBL_MAX;
};

template <typename R>
void lamc1(int *beta, int *t, int *rnd, int *ieee1) {
    *beta = FLT_RADIX;
    *t = Limits<R>::digits;
    *rnd = 1;
    *ieee1 = 1;
}

template <typename R>
void lamc2(int *beta, int *t, int *rnd, R *eps, int *emin, R *rmin, int *emax, R *rmax) {
    int ieee1;
    lamc1<R>(beta, t, rnd, &ieee1);
    *eps = Limits<R>::eps;
    *emin = Limits<R>::min_exp;
    *rmin = Limits<R>::min;
    *emax = Limits<R>::max_exp;
    *rmax = Limits<R>::max;
}

template <typename R>
R repeated_sum(R x, int count) {
    R sum = 0;
    for (int i = 0; i < count; ++i) sum += x;
    return sum;
}

template <typename R>
int lamc4(R start, int base) {
    if (base < 2 || !std::isfinite(start) || start == 0) return 1;
    const R rbase = R(1) / base;
    int emin = 1;
    R a = start, b1 = a / base;
    bool recovered = true;
    while (recovered) {
        --emin;
        a = b1;
        b1 = a / base;
        const R b2 = a * rbase;
        recovered = b1 * base == a && repeated_sum(b1, base) == a && b2 / rbase == a && repeated_sum(b2, base) == a;
    }
    return emin;
}

template <typename R>
void lamc5(int beta, int p, int emin, bool ieee, int *emax, R *rmax) {
    // The powers of two below and above -EMIN, and the bits the exponent needs.
    long long lower = 1, upper, bits = 1;
    while (lower * 2 <= -static_cast<long long>(emin)) {
        lower *= 2;
        ++bits;
    }
    if (lower == -static_cast<long long>(emin)) {
        upper = lower;
    } else {
        upper = lower * 2;
        ++bits;
    }
    const long long range = upper + emin > -lower - emin ? 2 * lower : 2 * upper;
    long long e = range + emin - 1;
    if ((1 + bits + p) % 2 != 0 && beta == 2) --e;  // an implicit leading bit
    if (ieee) --e;                                  // IEEE reserves the top exponent
    *emax = static_cast<int>(e);
    // 1 - BETA^-P as the sum of the digits BETA - 1 (kept below 1), then scaled up by BETA^EMAX.
    R y = 0;
    if (beta >= 2) {
        R z = R(beta - 1), previous = 0;
        for (int i = 0; i < p && z != 0; ++i) {
            z /= beta;
            if (y < 1) previous = y;
            y += z;
        }
        if (y >= 1) y = previous;
        for (long long i = 0; i < e && y != 0 && std::isfinite(y); ++i) y *= beta;
    }
    *rmax = y;
}
}  // namespace

#define ZRV_LAMC(P, R)                                                                                              \
    ZRV_REF_EXPORT void P##LAMC1(int *beta, int *t, int *rnd, int *ieee1) { lamc1<R>(beta, t, rnd, ieee1); }        \
    ZRV_REF_EXPORT void P##LAMC2(int *beta, int *t, int *rnd, R *eps, int *emin, R *rmin, int *emax, R *rmax) {     \
        lamc2<R>(beta, t, rnd, eps, emin, rmin, emax, rmax);                                                        \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##LAMC4(int *emin, const R *start, const int *base) { *emin = lamc4<R>(*start, *base); } \
    ZRV_REF_EXPORT void P##LAMC5(const int *beta, const int *p, const int *emin, const int *ieee, int *emax,        \
                                 R *rmax) {                                                                         \
        lamc5<R>(*beta, *p, *emin, *ieee != 0, emax, rmax);                                                         \
    }

ZRV_LAMC(S, float)
ZRV_LAMC(D, double)
