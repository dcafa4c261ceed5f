/* Random streams of libzrv.so: basic generators, streams and the uniform, Gaussian, exponential,
 * Cauchy, Laplace, Gumbel, Rayleigh, Weibull and lognormal distributions, in their C forms
 * (arguments by value). Every function returns a status: 0 on success, a negative code below on
 * failure, in which case nothing is written.
 *
 * The Fortran forms (lower case with a trailing underscore and upper case with one, as
 * vslnewstream_ and VDRNGGAUSSIAN_) take every argument by reference; they are not declared here.
 * Link with -lzrv. */
#ifndef ZRV_VSL_H
#define ZRV_VSL_H

#ifdef __cplusplus
extern "C" {
#endif

/* A stream: an opaque object made by vslNewStream/vslNewStreamEx/vslCopyStream/vslLoadStream*,
 * freed by vslDeleteStream. */
typedef void *VSLStreamStatePtr;

/* Basic generators. A generator id is its index shifted left by VSL_BRNG_SHIFT. The reference
 * back-end computes MCG31, R250, MRG32K3A, MCG59, MT19937, SFMT19937 and PHILOX4X32X10; it
 * refuses streams of the others with VSL_RNG_ERROR_INVALID_BRNG_INDEX.
 * It also computes SOBOL, NIEDERR, the MT2203 set (ids VSL_BRNG_MT2203 + k, k = 0 .. 6023), WH
 * (member k: VSL_BRNG_WH + k, k < 273), ARS5 and NONDETERM. */
#define VSL_BRNG_SHIFT 20
#define VSL_BRNG_MCG31 (1 << VSL_BRNG_SHIFT)          /* x = 1132489760 x mod (2^31 - 1), u = x / (2^31 - 1) */
#define VSL_BRNG_R250 (2 << VSL_BRNG_SHIFT)           /* shift register x(n) = x(n-103) ^ x(n-250) */
#define VSL_BRNG_MRG32K3A (3 << VSL_BRNG_SHIFT)       /* L'Ecuyer's combined recursive generator, u = z / (m1 + 1) */
#define VSL_BRNG_MCG59 (4 << VSL_BRNG_SHIFT)          /* x = 13^13 x mod 2^59, u = x / 2^59 */
#define VSL_BRNG_WH (5 << VSL_BRNG_SHIFT)             /* Wichmann-Hill set of 273 generators */
#define VSL_BRNG_SOBOL (6 << VSL_BRNG_SHIFT)          /* Sobol quasi-random sequence */
#define VSL_BRNG_NIEDERR (7 << VSL_BRNG_SHIFT)        /* Niederreiter quasi-random sequence */
#define VSL_BRNG_MT19937 (8 << VSL_BRNG_SHIFT)        /* Mersenne twister, u = output / 2^32 */
#define VSL_BRNG_MT2203 (9 << VSL_BRNG_SHIFT)         /* set of 6024 Mersenne twisters MT2203 */
#define VSL_BRNG_IABSTRACT (10 << VSL_BRNG_SHIFT)     /* abstract stream over a buffer of integers */
#define VSL_BRNG_DABSTRACT (11 << VSL_BRNG_SHIFT)     /* abstract stream over a buffer of doubles */
#define VSL_BRNG_SABSTRACT (12 << VSL_BRNG_SHIFT)     /* abstract stream over a buffer of floats */
#define VSL_BRNG_SFMT19937 (13 << VSL_BRNG_SHIFT)     /* SIMD-oriented fast Mersenne twister, u = word / 2^32 */
#define VSL_BRNG_NONDETERM (14 << VSL_BRNG_SHIFT)     /* the processor's hardware random source */
#define VSL_BRNG_ARS5 (15 << VSL_BRNG_SHIFT)          /* counter-based AES-round generator ARS-5 */
#define VSL_BRNG_PHILOX4X32X10 (16 << VSL_BRNG_SHIFT) /* counter-based Philox4x32-10, u = word / 2^32 */

/* Seed words of the quasi-random generators (values as published, to our knowledge):
 * params[0] = dimension; params[1] == VSL_USER_QRNG_INITIAL_VALUES asks for the caller's numbers,
 * params[2] says which (layout: backends/reference/vsl/sobol.cpp). */
#define VSL_USER_QRNG_INITIAL_VALUES 0x1
#define VSL_USER_PRIMITIVE_POLYMS 0x2
#define VSL_USER_INIT_DIRECTION_NUMBERS 0x4
#define VSL_USER_DIRECTION_NUMBERS 0x8
#define VSL_QRNG_OVERRIDE_1ST_DIM_INIT 0x10
/* The caller's irreducible polynomials of NIEDERR (layout: backends/reference/vsl/niederreiter.cpp);
 * the value is ours (the bit the Sobol flags leave free): we do not know the published one. */
#define VSL_USER_IRRED_POLYMS 0x1

/* Methods. The accuracy flag keeps every result inside the distribution's interval even where
 * the plain computation would round onto or past a bound, at some cost in speed. */
#define VSL_RNG_METHOD_ACCURACY_FLAG (1 << 30)
#define VSL_RNG_METHOD_UNIFORM_STD 0
#define VSL_RNG_METHOD_UNIFORM_STD_ACCURATE (VSL_RNG_METHOD_UNIFORM_STD | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_UNIFORMBITS_STD 0
#define VSL_RNG_METHOD_GAUSSIAN_BOXMULLER 0  /* one value from each pair of uniforms */
#define VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2 1 /* two values from each pair of uniforms */
#define VSL_RNG_METHOD_GAUSSIAN_ICDF 2       /* the inverse normal distribution function */
#define VSL_RNG_METHOD_EXPONENTIAL_ICDF 0
#define VSL_RNG_METHOD_EXPONENTIAL_ICDF_ACCURATE (VSL_RNG_METHOD_EXPONENTIAL_ICDF | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_CAUCHY_ICDF 0   /* a + b tan(pi (p - 1/2)), p the midpoint of the raw output's cell */
#define VSL_RNG_METHOD_LAPLACE_ICDF 0  /* a + beta ln(2p) below 1/2, a - beta ln(2 (1 - p)) above */
#define VSL_RNG_METHOD_GUMBEL_ICDF 0   /* a + beta ln(-ln(1 - p)): the minimum form */
#define VSL_RNG_METHOD_RAYLEIGH_ICDF 0 /* a + beta sqrt(-ln(1 - u)) */
#define VSL_RNG_METHOD_RAYLEIGH_ICDF_ACCURATE (VSL_RNG_METHOD_RAYLEIGH_ICDF | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_WEIBULL_ICDF 0 /* a + beta (-ln(1 - u))^(1 / alpha) */
#define VSL_RNG_METHOD_WEIBULL_ICDF_ACCURATE (VSL_RNG_METHOD_WEIBULL_ICDF | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2 0 /* b + beta exp(a + sigma z), z by the paired Box-Muller transform */
#define VSL_RNG_METHOD_LOGNORMAL_ICDF 1       /* z by the inverse normal distribution function */
#define VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2_ACCURATE \
    (VSL_RNG_METHOD_LOGNORMAL_BOXMULLER2 | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_LOGNORMAL_ICDF_ACCURATE (VSL_RNG_METHOD_LOGNORMAL_ICDF | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_BERNOULLI_ICDF 0       /* 1 when u >= 1 - p, else 0 */
#define VSL_RNG_METHOD_GEOMETRIC_ICDF 0       /* floor(ln(1 - u) / ln(1 - p)) */
#define VSL_RNG_METHOD_BINOMIAL_BTPE 0        /* exact Binomial(ntrial, p) variates, by inversion */
#define VSL_RNG_METHOD_HYPERGEOMETRIC_H2PE 0  /* exact hypergeometric variates, by inversion */
#define VSL_RNG_METHOD_POISSON_PTPE 0         /* exact Poisson(lambda) variates, by inversion */
#define VSL_RNG_METHOD_POISSON_POISNORM 1     /* floor(lambda + sqrt(lambda) z + 1/2), >= 0; exact below lambda = 1 */
#define VSL_RNG_METHOD_POISSONV_POISNORM 0    /* POISNORM with one mean per value */
#define VSL_RNG_METHOD_NEGBINOMIAL_NBAR 0     /* exact negative binomial variates, by inversion */
#define VSL_RNG_METHOD_GAMMA_GNORM 0 /* Marsaglia-Tsang from a Gaussian and a uniform; alpha < 1 through alpha + 1 */
#define VSL_RNG_METHOD_GAMMA_GNORM_ACCURATE (VSL_RNG_METHOD_GAMMA_GNORM | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_BETA_CJA 0 /* Johnk for p, q < 1, Cheng's BB for p, q > 1, Cheng's BC otherwise */
#define VSL_RNG_METHOD_BETA_CJA_ACCURATE (VSL_RNG_METHOD_BETA_CJA | VSL_RNG_METHOD_ACCURACY_FLAG)
#define VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER 0  /* z as the Gaussian BOXMULLER */
#define VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER2 1 /* z as the Gaussian BOXMULLER2 */
#define VSL_RNG_METHOD_GAUSSIANMV_ICDF 2       /* z as the Gaussian ICDF */

/* Storage of GaussianMV's lower-triangular factor T (element (i, j), j <= i, of a dimen x dimen
 * factor): FULL t[i dimen + j] (row-major; from Fortran the column-major array's upper triangle,
 * T transposed), PACKED t[i (i + 1) / 2 + j] (the lower triangle by rows), DIAGONAL t[i], the
 * factor being diagonal. The other elements are not read. */
#define VSL_MATRIX_STORAGE_FULL 0
#define VSL_MATRIX_STORAGE_PACKED 1
#define VSL_MATRIX_STORAGE_DIAGONAL 2
#define VSL_RNG_METHOD_UNIFORMBITS32_STD 0   /* 32 uniform bits per word */
#define VSL_RNG_METHOD_UNIFORMBITS64_STD 0   /* 64 uniform bits per word */

/* Statuses. */
#define VSL_ERROR_OK 0
#define VSL_STATUS_OK 0
#define VSL_ERROR_FEATURE_NOT_IMPLEMENTED (-1)
#define VSL_ERROR_UNKNOWN (-2)
#define VSL_ERROR_BADARGS (-3)                     /* a count, bound or scale out of range */
#define VSL_ERROR_MEM_FAILURE (-4)                 /* no memory for a stream */
#define VSL_ERROR_NULL_PTR (-5)                    /* a required pointer is null */
#define VSL_RNG_ERROR_INVALID_BRNG_INDEX (-1000)   /* not a generator id of this library */
#define VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED (-1002) /* the stream's generator has no leapfrog */
#define VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED (-1003)
#define VSL_RNG_ERROR_BRNGS_INCOMPATIBLE (-1005) /* the two streams use different generators */
#define VSL_RNG_ERROR_BAD_STREAM (-1006)         /* not a live stream of this library */
#define VSL_RNG_ERROR_BRNG_TABLE_FULL (-1007)    /* no room to register another generator */
#define VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE (-1008)
#define VSL_RNG_ERROR_BAD_WORD_SIZE (-1009)
#define VSL_RNG_ERROR_BAD_NSEEDS (-1010)
#define VSL_RNG_ERROR_BAD_NBITS (-1011)
#define VSL_RNG_ERROR_BRNG_NOT_SUPPORTED (-1014)      /* the stream's generator cannot do this */
#define VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED (-1130) /* no non-deterministic source works */
#define VSL_RNG_ERROR_BAD_UPDATE (-1120) /* an abstract stream's update gave a negative or too large count */
#define VSL_RNG_ERROR_NO_NUMBERS (-1121) /* an abstract stream's update gave no values */
#define VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM (-1122) /* this function cannot read that abstract stream */
/* Codes of this library. */
#define VSL_RNG_ERROR_BAD_METHOD (-1100) /* the method is not one of the distribution's */
#define VSL_RNG_ERROR_FILE_OPEN (-1101)  /* the stream file cannot be opened */
#define VSL_RNG_ERROR_FILE_WRITE (-1102) /* the stream file cannot be written whole */
#define VSL_RNG_ERROR_FILE_READ (-1103)  /* the stream file is shorter than a stream image */
#define VSL_RNG_ERROR_BAD_IMAGE                            \
    (-1104) /* file or memory holds no valid stream image: \
               wrong mark, version, generator, size or checksum */

/* The non-deterministic source: seed word 0 selects the source (VSL_BRNG_RDRAND: the processor's
 * RDRAND, or the kernel's getrandom() where it has none), seed word 1 the number of retries of a
 * failed RDRAND read (VSL_BRNG_NONDETERM_NRETRIES when missing). */
#define VSL_BRNG_RDRAND 0
#define VSL_BRNG_NONDETERM_NRETRIES 10

/* Streams. Seeding from n words params[0..n):
 *   MCG31     x0 = params[0] mod (2^31 - 1), 1 in place of 0 (and for n == 0); other words unused.
 *   R250      x(-250) .. x(-1): the first 250 outputs of y = 69069 y mod 2^32 from y = params[0]
 *             (1 for 0 and for n == 0; other words unused), then word 7k + 3 (k = 0 .. 31) with
 *             bit 31 - k set and the bits above it cleared. u = x / 2^32.
 *   MRG32K3A  x(-3), x(-2), x(-1) = params[0..2] mod m1, y(-3), y(-2), y(-1) = params[3..5] mod
 *             m2; a missing word is 1; a component whose words are all 0 gets x(-3) (y(-3)) = 1.
 *   MT19937   n == 1: the reference program's init_genrand(params[0]); n > 1: its
 *             init_by_array(params, n); n == 0: init_genrand(5489).
 *   PHILOX4X32X10  key = params[0] + 2^32 params[1], counter = params[2] + 2^32 params[3] +
 *             2^64 params[4] + 2^96 params[5]; a missing word is 0. Raw outputs: the four words
 *             of each counter value in order, then the counter grows by 1 (mod 2^128).
 *   MCG59     x0 = (params[1] 2^32 + params[0]) mod 2^59 (n == 1: params[0]), 1 in place of 0
 *             (and for n == 0); other words unused. Its outputs have 59 bits: viRngUniformBits
 *             gives their low 32 bits; the double uniform is x / 2^59 rounded once.
 *   SFMT19937 the authors' reference seeding: n == 1: init_gen_rand(params[0]); n > 1:
 *             init_by_array(params, n); n == 0: init_gen_rand(5489); then the period
 *             certification. Raw outputs: the 32-bit words of the state in order.
 *   WH        x_i = params[i] mod m_i (i = 0..3), 1 for a missing word or 0; u is the top 53 bits
 *             of (sum of x_i / m_i) mod 1; viRngUniformBits gives floor(2^32 u).
 *   ARS5      key = params[0..3], counter = params[4..7] (least significant word first); a missing
 *             word is 0. Raw outputs: the four words of each encrypted counter in order.
 * Leapfrog: MCG31 and MCG59. Skip-ahead: MCG31, MCG59 and MRG32K3A in O(log nskip),
 * PHILOX4X32X10 in O(1); WH leapfrogs and skips in O(log n), ARS5 skips in O(1); MT19937,
 * SFMT19937 and R250 by generating and discarding, in time linear in nskip (a few nanoseconds per
 * skipped element).
 *   SOBOL, NIEDERR  params[0] = dimension (1 .. 3667, 1 .. 318; otherwise 1). Sobol's numbers:
 *             Bratley and Fox's up to 40 dimensions, Joe and Kuo's (new-joe-kuo-6) in all the
 *             dimensions of a stream of 41 .. 3667. Sobol also takes the caller's polynomials,
 *             initial or direction numbers, Niederreiter the caller's irreducible polynomials or
 *             generating matrices (see VSL_USER_QRNG_INITIAL_VALUES, VSL_USER_IRRED_POLYMS).
 *             Raw outputs: the 32-bit coordinates of points x_1, x_2, ... (Gray-code order),
 *             dimension by dimension. Skip-ahead in O(dimension); leapfrog with nstreams equal to
 *             the dimension: stream k hands out coordinate k of each point.
 *   MT2203    member k: one twister of period 2^2203 - 1 seeded as MT19937 (69 words), then k * 2^1000
 *             steps ahead: the members are disjoint blocks of one sequence. Skip-ahead in
 *             O(log nskip) polynomial products; no leapfrog. */
int vslNewStream(VSLStreamStatePtr *stream, int brng, unsigned int seed);
int vslNewStreamEx(VSLStreamStatePtr *stream, int brng, int n, const unsigned int *params);
int vslDeleteStream(VSLStreamStatePtr *stream);
int vslCopyStream(VSLStreamStatePtr *copy, VSLStreamStatePtr src);
int vslCopyStreamState(VSLStreamStatePtr dest, VSLStreamStatePtr src);
/* Make the stream the k-th of nstreams interleaved ones: elements k, k + nstreams, ... */
int vslLeapfrogStream(VSLStreamStatePtr stream, int k, int nstreams);
/* Advance the stream by nskip elements, as if they had been generated. */
int vslSkipAheadStream(VSLStreamStatePtr stream, long long nskip);
int vslGetStreamStateBrng(VSLStreamStatePtr stream); /* the generator id, or a status < 0 */
int vslGetNumRegBrngs(void);
int vslGetStreamSize(VSLStreamStatePtr stream); /* bytes of its image, or a status < 0 */

/* Abstract streams over the caller's buffer of n values, read cyclically; when all are read the
 * stream calls the update function, which writes new values from buf[*idx] on (cyclically), at
 * least *nmin and at most *nmax of them, and returns how many. Real values lie in [a, b). Integer
 * streams feed viRngUniformBits(32/64), real ones vsRngUniform and vdRngUniform. */
typedef int (*iUpdateFuncPtr)(VSLStreamStatePtr stream, int *n, unsigned int ibuf[], int *nmin, int *nmax, int *idx);
typedef int (*dUpdateFuncPtr)(VSLStreamStatePtr stream, int *n, double dbuf[], int *nmin, int *nmax, int *idx);
typedef int (*sUpdateFuncPtr)(VSLStreamStatePtr stream, int *n, float sbuf[], int *nmin, int *nmax, int *idx);
int vsliNewAbstractStream(VSLStreamStatePtr *stream, int n, const unsigned int ibuf[], iUpdateFuncPtr ifunc);
int vsldNewAbstractStream(VSLStreamStatePtr *stream, int n, const double dbuf[], double a, double b,
                          dUpdateFuncPtr dfunc);
int vslsNewAbstractStream(VSLStreamStatePtr *stream, int n, const float sbuf[], float a, float b, sUpdateFuncPtr sfunc);

/* The generator registry. A generator's properties: the bytes of a stream state, the number of
 * seed words it reads, whether its uniform values include 0, the bytes and bits of its integer
 * outputs, and functions: InitStream(method, stream, n, params) seeds a stream state (method
 * VSL_INIT_METHOD_STANDARD), sBRng/dBRng fill r[0..n) with uniform values on [a, b), iBRng with
 * integer outputs; each returns a status. */
#define VSL_INIT_METHOD_STANDARD 0
#define VSL_INIT_METHOD_LEAPFROG 1
#define VSL_INIT_METHOD_SKIPAHEAD 2
typedef int (*InitStreamPtr)(int method, VSLStreamStatePtr stream, int n, const unsigned int params[]);
typedef int (*sBRngPtr)(VSLStreamStatePtr stream, int n, float r[], float a, float b);
typedef int (*dBRngPtr)(VSLStreamStatePtr stream, int n, double r[], double a, double b);
typedef int (*iBRngPtr)(VSLStreamStatePtr stream, int n, unsigned int r[]);
typedef struct _VSLBRngProperties {
    int StreamStateSize;
    int NSeeds;
    int IncludesZero;
    int WordSize;
    int NBits;
    InitStreamPtr InitStream;
    sBRngPtr sBRng;
    dBRngPtr dBRng;
    iBRngPtr iBRng;
} VSLBRngProperties;
int vslGetBrngProperties(int brng, VSLBRngProperties *properties);
/* Registers a generator and returns its id (> 0), or a status < 0. */
int vslRegisterBrng(const VSLBRngProperties *properties);

/* Stream images: a file (named by a NUL-terminated string) or a caller's buffer of
 * vslGetStreamSize bytes. The Load forms make a new stream. The back-end's file forms take the
 * name's length as a third argument (-1 for a NUL-terminated name, which the library's C entries
 * pass; the Fortran entries pass their CHARACTER length); the back-end defines ZRV_VSL_BACKEND.
 * Streams of NONDETERM, abstract streams and streams of registered generators have no images:
 * vslGetStreamSize and the Save forms give VSL_RNG_ERROR_BRNG_NOT_SUPPORTED. */
#ifdef ZRV_VSL_BACKEND
int vslSaveStreamF(VSLStreamStatePtr stream, const char *fname, int length);
int vslLoadStreamF(VSLStreamStatePtr *stream, const char *fname, int length);
#else
int vslSaveStreamF(VSLStreamStatePtr stream, const char *fname);
int vslLoadStreamF(VSLStreamStatePtr *stream, const char *fname);
#endif
int vslSaveStreamM(VSLStreamStatePtr stream, char *memory);
int vslLoadStreamM(VSLStreamStatePtr *stream, const char *memory);

/* Generators: n values into r. */
int vsRngUniform(int method, VSLStreamStatePtr stream, int n, float *r, float a, float b);    /* [a, b) */
int vdRngUniform(int method, VSLStreamStatePtr stream, int n, double *r, double a, double b); /* [a, b) */
int viRngUniform(int method, VSLStreamStatePtr stream, int n, int *r, int a, int b);          /* [a, b) */
int viRngUniformBits(int method, VSLStreamStatePtr stream, int n, unsigned int *r);           /* raw output
                                                                         (MCG59: its low 32 bits) */
/* Words of 32 and 64 uniform bits: the top 32 bits of each raw output of a generator whose raw
 * outputs cover a power of two (2^32 or more), two for each 64-bit word (the first is its low
 * half); VSL_RNG_ERROR_BRNG_NOT_SUPPORTED for MCG31 and MRG32K3A, whose raw outputs do not. */
int viRngUniformBits32(int method, VSLStreamStatePtr stream, int n, unsigned int *r);
int viRngUniformBits64(int method, VSLStreamStatePtr stream, int n, unsigned long long *r);
int vsRngGaussian(int method, VSLStreamStatePtr stream, int n, float *r, float mean, float sigma);
int vdRngGaussian(int method, VSLStreamStatePtr stream, int n, double *r, double mean, double sigma);
int vsRngExponential(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta);
int vdRngExponential(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta);
int vsRngCauchy(int method, VSLStreamStatePtr stream, int n, float *r, float a, float b);
int vdRngCauchy(int method, VSLStreamStatePtr stream, int n, double *r, double a, double b);
int vsRngLaplace(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta);
int vdRngLaplace(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta);
int vsRngGumbel(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta);
int vdRngGumbel(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta);
int vsRngRayleigh(int method, VSLStreamStatePtr stream, int n, float *r, float a, float beta);
int vdRngRayleigh(int method, VSLStreamStatePtr stream, int n, double *r, double a, double beta);
int vsRngWeibull(int method, VSLStreamStatePtr stream, int n, float *r, float alpha, float a, float beta);
int vdRngWeibull(int method, VSLStreamStatePtr stream, int n, double *r, double alpha, double a, double beta);
/* Lognormal: a and sigma are the mean and standard deviation of the underlying normal
 * distribution, b the displacement, beta the scale. */
int vsRngLognormal(int method, VSLStreamStatePtr stream, int n, float *r, float a, float sigma, float b, float beta);
int vdRngLognormal(int method, VSLStreamStatePtr stream, int n, double *r, double a, double sigma, double b,
                   double beta);
/* Integer distributions: one raw output per value. Poisson and negative binomial refuse means
 * above 2^30. */
int viRngBernoulli(int method, VSLStreamStatePtr stream, int n, int *r, double p);               /* p in [0, 1] */
int viRngGeometric(int method, VSLStreamStatePtr stream, int n, int *r, double p);               /* p in (0, 1) */
int viRngBinomial(int method, VSLStreamStatePtr stream, int n, int *r, int ntrial, double p);    /* p in [0, 1] */
/* l elements, s drawn, m marked: 0 <= s <= l, 0 <= m <= l. */
int viRngHypergeometric(int method, VSLStreamStatePtr stream, int n, int *r, int l, int s, int m);
int viRngPoisson(int method, VSLStreamStatePtr stream, int n, int *r, double lambda);           /* lambda > 0 */
int viRngPoissonV(int method, VSLStreamStatePtr stream, int n, int *r, const double *lambda);   /* lambda[i] for r[i] */
int viRngNegbinomial(int method, VSLStreamStatePtr stream, int n, int *r, double a, double p);   /* a > 0, p in (0, 1) */
int viRngNegBinomial(int method, VSLStreamStatePtr stream, int n, int *r, double a, double p);   /* the same function */
/* Gamma: shape alpha > 0, displacement a, scale beta > 0; density
 * (x - a)^(alpha - 1) exp(-(x - a) / beta) / (Gamma(alpha) beta^alpha) for x > a. */
int vsRngGamma(int method, VSLStreamStatePtr stream, int n, float *r, float alpha, float a, float beta);
int vdRngGamma(int method, VSLStreamStatePtr stream, int n, double *r, double alpha, double a, double beta);
/* Beta: shapes p, q > 0, displacement a, scale beta > 0; values in [a, a + beta]. */
int vsRngBeta(int method, VSLStreamStatePtr stream, int n, float *r, float p, float q, float a, float beta);
int vdRngBeta(int method, VSLStreamStatePtr stream, int n, double *r, double p, double q, double a, double beta);
/* Multivariate normal: n vectors of dimen values into r (vector k at r[k dimen]), a + T z with the
 * mean a[0..dimen), T the lower-triangular factor of the covariance T T^T in storage mstorage. */
int vsRngGaussianMV(int method, VSLStreamStatePtr stream, int n, float *r, int dimen, int mstorage, const float *a,
                    const float *t);
int vdRngGaussianMV(int method, VSLStreamStatePtr stream, int n, double *r, int dimen, int mstorage, const double *a,
                    const double *t);

/* Convolution and correlation tasks. A task fixes the operation, the data type (s float, d
 * double, c and z their complex pairs {re, im}), the mode, the rank dims (1 to 7) and the
 * shapes; Exec computes, for every output index i (a multi-index in dims > 1),
 *   convolution  z(i) = sum_j x(j) y(i - j)
 *   correlation  z(i) = sum_j x(j) y(i + j)    (no conjugation of complex data)
 * over the j where x(j) and y(i -+ j) exist (0 <= j < xshape, 0 <= i -+ j < yshape per
 * dimension; an empty sum is 0). Output element k of z holds index start + decimation * k,
 * k = 0 .. zshape - 1 in each dimension; the default start is 0 for a convolution and
 * -(xshape - 1) for a correlation, the default decimation 1.
 * Element (i1, .., idims) of an array with shape n and strides s (in elements, one per dimension)
 * is at offset sum_k i_k s_k from the lowest address the layout reaches, which the array
 * argument points to: a negative stride reads that dimension backwards from the far end, as
 * BLAS increments do. A stride of 0 is refused. The 1D forms take the shapes and strides as
 * scalars.
 * Modes: DIRECT sums the products, accumulating in the internal precision (default: the data's;
 * vsl?SetInternalPrecision may ask for the other); FFT transforms zero-padded copies (to
 * a 2^a 3^b 5^c 7^d size >= xshape + yshape - 1 per dimension) with FFTW3 in the internal
 * precision; AUTO takes FFT when 15 N log2(N) < (product of zshape) (product of min(xshape,
 * yshape)), N the padded element count, and DIRECT otherwise.
 * The X forms fix x at creation: the task keeps a copy of it, so the caller's array may change or
 * go once NewTaskX returns; CopyTask copies it too. Exec and Exec1D take x from the call on any
 * task; ExecX and ExecX1D need a task with a fixed x (VSL_CC_ERROR_X otherwise); the 1D forms
 * need a one-dimensional task (VSL_CC_ERROR_DIMS otherwise).
 * Every function returns 0 or a negative VSL_CC_ERROR status and writes nothing on failure. A
 * task used with a function of the other operation gets VSL_CC_ERROR_JOB, of the other domain
 * (real or complex) VSL_CC_ERROR_KIND, of the other precision VSL_CC_ERROR_TYPE. DeleteTask sets
 * the caller's handle to NULL.
 * The Fortran forms (vslsconvnewtask, VSLSCONVNEWTASK_, ...) take every argument by reference,
 * the task as the address of the caller's task variable; they are not declared here. */
typedef void *VSLConvTaskPtr;
typedef void *VSLCorrTaskPtr;
typedef struct {
    float re, im;
} VSLComplex8;
typedef struct {
    double re, im;
} VSLComplex16;

#define VSL_CONV_MODE_AUTO 0
#define VSL_CORR_MODE_AUTO 0
#define VSL_CONV_MODE_DIRECT 1
#define VSL_CORR_MODE_DIRECT 1
#define VSL_CONV_MODE_FFT 2
#define VSL_CORR_MODE_FFT 2
#define VSL_CONV_PRECISION_SINGLE 1
#define VSL_CORR_PRECISION_SINGLE 1
#define VSL_CONV_PRECISION_DOUBLE 2
#define VSL_CORR_PRECISION_DOUBLE 2

#define VSL_CC_ERROR_NOT_IMPLEMENTED (-2000)
#define VSL_CC_ERROR_ALLOCATION_FAILURE (-2001) /* no memory for a task or a computation */
#define VSL_CC_ERROR_BAD_DESCRIPTOR (-2200)     /* a null task, or memory that is not a live task */
#define VSL_CC_ERROR_SERVICE_FAILURE (-2210)
#define VSL_CC_ERROR_EDIT_FAILURE (-2211)
#define VSL_CC_ERROR_EDIT_PROHIBITED (-2212)
#define VSL_CC_ERROR_COMMIT_FAILURE (-2220) /* FFTW3 could not plan a transform */
#define VSL_CC_ERROR_COPY_FAILURE (-2230)
#define VSL_CC_ERROR_DELETE_FAILURE (-2240)
#define VSL_CC_ERROR_BAD_ARGUMENT (-2300)
#define VSL_CC_ERROR_DIMS (-2301)       /* dims outside 1 .. 7, or a 1D form on a multi-dimensional task */
#define VSL_CC_ERROR_START (-2302)      /* a null start array */
#define VSL_CC_ERROR_DECIMATION (-2303) /* a null decimation array, or a decimation below 1 */
#define VSL_CC_ERROR_XSHAPE (-2311)     /* a null shape array, a shape below 1, a product above 2^31 - 1 */
#define VSL_CC_ERROR_YSHAPE (-2312)
#define VSL_CC_ERROR_ZSHAPE (-2313)
#define VSL_CC_ERROR_XSTRIDE (-2321) /* a null stride array, or a stride of 0 */
#define VSL_CC_ERROR_YSTRIDE (-2322)
#define VSL_CC_ERROR_ZSTRIDE (-2323)
#define VSL_CC_ERROR_X (-2331) /* a null x, or ExecX on a task without a fixed x */
#define VSL_CC_ERROR_Y (-2332)
#define VSL_CC_ERROR_Z (-2333)
#define VSL_CC_ERROR_JOB (-2100)  /* a convolution task given to a correlation function, or back */
#define VSL_CC_ERROR_KIND (-2110) /* a real task given to a complex function, or back */
#define VSL_CC_ERROR_MODE (-2120)
#define VSL_CC_ERROR_TYPE (-2130)      /* a single-precision task given to a double function, or back */
#define VSL_CC_ERROR_PRECISION (-2140) /* an internal precision other than SINGLE or DOUBLE (value
                                          chosen by this library) */
#define VSL_CC_ERROR_EXTERNAL_PRECISION (-2141)
#define VSL_CC_ERROR_INTERNAL_PRECISION (-2142)
#define VSL_CC_ERROR_OTHER (-2800)

#define ZRV_VSL_CC_TASKS(Op, Task)                                                                                   \
    int vsl##Op##SetMode(Task task, int newmode);                                                                    \
    int vsl##Op##SetInternalPrecision(Task task, int precision);                                                     \
    int vsl##Op##SetStart(Task task, const int *start);                                                              \
    int vsl##Op##SetDecimation(Task task, const int *decimation);                                                    \
    int vsl##Op##CopyTask(Task *newtask, const Task srctask);                                                        \
    int vsl##Op##DeleteTask(Task *task);
#define ZRV_VSL_CC_FUNCTIONS(p, Op, Task, T)                                                                         \
    int vsl##p##Op##NewTask(Task *task, int mode, int dims, const int *xshape, const int *yshape,                    \
                            const int *zshape);                                                                      \
    int vsl##p##Op##NewTask1D(Task *task, int mode, int xshape, int yshape, int zshape);                             \
    int vsl##p##Op##NewTaskX(Task *task, int mode, int dims, const int *xshape, const int *yshape,                   \
                             const int *zshape, const T *x, const int *xstride);                                     \
    int vsl##p##Op##NewTaskX1D(Task *task, int mode, int xshape, int yshape, int zshape, const T *x, int xstride);   \
    int vsl##p##Op##Exec(Task task, const T *x, const int *xstride, const T *y, const int *ystride, T *z,            \
                         const int *zstride);                                                                        \
    int vsl##p##Op##Exec1D(Task task, const T *x, int xstride, const T *y, int ystride, T *z, int zstride);          \
    int vsl##p##Op##ExecX(Task task, const T *y, const int *ystride, T *z, const int *zstride);                      \
    int vsl##p##Op##ExecX1D(Task task, const T *y, int ystride, T *z, int zstride);
ZRV_VSL_CC_TASKS(Conv, VSLConvTaskPtr)
ZRV_VSL_CC_TASKS(Corr, VSLCorrTaskPtr)
ZRV_VSL_CC_FUNCTIONS(s, Conv, VSLConvTaskPtr, float)
ZRV_VSL_CC_FUNCTIONS(d, Conv, VSLConvTaskPtr, double)
ZRV_VSL_CC_FUNCTIONS(c, Conv, VSLConvTaskPtr, VSLComplex8)
ZRV_VSL_CC_FUNCTIONS(z, Conv, VSLConvTaskPtr, VSLComplex16)
ZRV_VSL_CC_FUNCTIONS(s, Corr, VSLCorrTaskPtr, float)
ZRV_VSL_CC_FUNCTIONS(d, Corr, VSLCorrTaskPtr, double)
ZRV_VSL_CC_FUNCTIONS(c, Corr, VSLCorrTaskPtr, VSLComplex8)
ZRV_VSL_CC_FUNCTIONS(z, Corr, VSLCorrTaskPtr, VSLComplex16)
#undef ZRV_VSL_CC_TASKS
#undef ZRV_VSL_CC_FUNCTIONS

/* Summary statistics. A task holds the addresses it is given (dimension p, observation count n,
 * storage, observations, weights, component indices and the result arrays), not copies: a Compute
 * reads the values behind them when it runs, so a caller can change n or the observations between
 * calls. Integer parameters are int. Values marked "chosen" are this library's own, where no
 * published value was known; the others are the published ones as far as known here (the later
 * parameter codes, 24 on, the robust, outlier and imputation method codes and the statuses below
 * -4030 are the least certain). */
typedef void *VSLSSTaskPtr;

/* Observation and matrix storage. ROWS: component i's n observations are x[i * n .. i * n + n);
 * COLS: observation j is x[j * p .. j * p + p). FULL: a k x k matrix, row by row; L_PACKED: the
 * lower triangle row by row (c00, c10, c11, c20, ...); U_PACKED: the upper triangle row by row
 * (c00, c01, ..., c0k, c11, ...). */
#define VSL_SS_MATRIX_STORAGE_ROWS 0x00010000
#define VSL_SS_MATRIX_STORAGE_COLS 0x00020000
#define VSL_SS_MATRIX_STORAGE_FULL 0x00000000
#define VSL_SS_MATRIX_STORAGE_L_PACKED 0x00000001
#define VSL_SS_MATRIX_STORAGE_U_PACKED 0x00000002

/* Task parameters (vsl?SSEditTask: double or float arrays; vsliSSEditTask: int values). */
#define VSL_SS_ED_DIMEN 1
#define VSL_SS_ED_OBSERV_N 2
#define VSL_SS_ED_OBSERV 3
#define VSL_SS_ED_OBSERV_STORAGE 4
#define VSL_SS_ED_INDC 5
#define VSL_SS_ED_WEIGHTS 6
#define VSL_SS_ED_MEAN 7
#define VSL_SS_ED_2R_MOM 8
#define VSL_SS_ED_3R_MOM 9
#define VSL_SS_ED_4R_MOM 10
#define VSL_SS_ED_2C_MOM 11
#define VSL_SS_ED_3C_MOM 12
#define VSL_SS_ED_4C_MOM 13
#define VSL_SS_ED_KURTOSIS 14
#define VSL_SS_ED_SKEWNESS 15
#define VSL_SS_ED_MIN 16
#define VSL_SS_ED_MAX 17
#define VSL_SS_ED_VARIATION 18
#define VSL_SS_ED_COV 19
#define VSL_SS_ED_COV_STORAGE 20
#define VSL_SS_ED_COR 21
#define VSL_SS_ED_COR_STORAGE 22
#define VSL_SS_ED_ACCUM_WEIGHT 23 /* two values: the accumulated weights and squared weights */
#define VSL_SS_ED_QUANT_ORDER_N 24
#define VSL_SS_ED_QUANT_ORDER 25
#define VSL_SS_ED_QUANT_QUANTILES 26
#define VSL_SS_ED_ORDER_STATS 27
#define VSL_SS_ED_GROUP_INDC 28
#define VSL_SS_ED_POOLED_COV_STORAGE 29
#define VSL_SS_ED_POOLED_MEAN 30
#define VSL_SS_ED_POOLED_COV 31
#define VSL_SS_ED_GROUP_COV_INDC 32
#define VSL_SS_ED_REQ_GROUP_INDC 32
#define VSL_SS_ED_GROUP_MEAN 33
#define VSL_SS_ED_GROUP_COV_STORAGE 34
#define VSL_SS_ED_GROUP_COV 35
#define VSL_SS_ED_ROBUST_COV_STORAGE 36
#define VSL_SS_ED_ROBUST_COV_PARAMS_N 37
#define VSL_SS_ED_ROBUST_COV_PARAMS 38
#define VSL_SS_ED_ROBUST_MEAN 39
#define VSL_SS_ED_ROBUST_COV 40
#define VSL_SS_ED_OUTLIERS_PARAMS_N 41
#define VSL_SS_ED_OUTLIERS_PARAMS 42
#define VSL_SS_ED_OUTLIERS_WEIGHT 43
#define VSL_SS_ED_ORDER_STATS_STORAGE 44
#define VSL_SS_ED_PARTIAL_COV_IDX 45
#define VSL_SS_ED_PARTIAL_COV 46
#define VSL_SS_ED_PARTIAL_COV_STORAGE 47
#define VSL_SS_ED_PARTIAL_COR 48
#define VSL_SS_ED_PARTIAL_COR_STORAGE 49
#define VSL_SS_ED_MI_PARAMS_N 50
#define VSL_SS_ED_MI_PARAMS 51
#define VSL_SS_ED_MI_INIT_ESTIMATES_N 52
#define VSL_SS_ED_MI_INIT_ESTIMATES 53
#define VSL_SS_ED_MI_SIMUL_VALS_N 54
#define VSL_SS_ED_MI_SIMUL_VALS 55
#define VSL_SS_ED_MI_ESTIMATES_N 56
#define VSL_SS_ED_MI_ESTIMATES 57
#define VSL_SS_ED_MI_PRIOR_N 58
#define VSL_SS_ED_MI_PRIOR 59
#define VSL_SS_ED_PARAMTR_COR 60
#define VSL_SS_ED_PARAMTR_COR_STORAGE 61
#define VSL_SS_ED_STREAM_QUANT_PARAMS_N 62
#define VSL_SS_ED_STREAM_QUANT_PARAMS 63
#define VSL_SS_ED_STREAM_QUANT_ORDER_N 64
#define VSL_SS_ED_STREAM_QUANT_ORDER 65
#define VSL_SS_ED_STREAM_QUANT_QUANTILES 66
/* chosen: */
#define VSL_SS_ED_SUM 67
#define VSL_SS_ED_2R_SUM 68
#define VSL_SS_ED_3R_SUM 69
#define VSL_SS_ED_4R_SUM 70
#define VSL_SS_ED_2C_SUM 71
#define VSL_SS_ED_3C_SUM 72
#define VSL_SS_ED_4C_SUM 73
#define VSL_SS_ED_CP 74
#define VSL_SS_ED_CP_STORAGE 75

/* Estimates: bits of vsl?SSCompute's 64-bit mask. */
#define VSL_SS_MEAN 0x0000000000000001ULL
#define VSL_SS_2R_MOM 0x0000000000000002ULL
#define VSL_SS_3R_MOM 0x0000000000000004ULL
#define VSL_SS_4R_MOM 0x0000000000000008ULL
#define VSL_SS_2C_MOM 0x0000000000000010ULL
#define VSL_SS_3C_MOM 0x0000000000000020ULL
#define VSL_SS_4C_MOM 0x0000000000000040ULL
#define VSL_SS_KURTOSIS 0x0000000000000080ULL
#define VSL_SS_SKEWNESS 0x0000000000000100ULL
#define VSL_SS_MIN 0x0000000000000200ULL
#define VSL_SS_MAX 0x0000000000000400ULL
#define VSL_SS_VARIATION 0x0000000000000800ULL
#define VSL_SS_COV 0x0000000000001000ULL
#define VSL_SS_COR 0x0000000000002000ULL
#define VSL_SS_QUANTS 0x0000000000004000ULL
#define VSL_SS_ORDER_STATS 0x0000000000008000ULL
#define VSL_SS_GROUP_COV 0x0000000000010000ULL
#define VSL_SS_POOLED_COV 0x0000000000020000ULL
#define VSL_SS_ROBUST_COV 0x0000000000040000ULL
#define VSL_SS_OUTLIERS 0x0000000000080000ULL
#define VSL_SS_PARTIAL_COV 0x0000000000100000ULL
#define VSL_SS_PARTIAL_COR 0x0000000000200000ULL
#define VSL_SS_MISSING_VALS 0x0000000000400000ULL
#define VSL_SS_PARAMTR_COR 0x0000000000800000ULL
#define VSL_SS_STREAM_QUANTS 0x0000000001000000ULL
/* chosen: */
#define VSL_SS_SUM 0x0000000002000000ULL
#define VSL_SS_2R_SUM 0x0000000004000000ULL
#define VSL_SS_3R_SUM 0x0000000008000000ULL
#define VSL_SS_4R_SUM 0x0000000010000000ULL
#define VSL_SS_2C_SUM 0x0000000020000000ULL
#define VSL_SS_3C_SUM 0x0000000040000000ULL
#define VSL_SS_4C_SUM 0x0000000080000000ULL
#define VSL_SS_CP 0x0000000100000000ULL

/* Methods. FAST: two passes over each block (the mean, then the central sums); 1PASS: one pass
 * with running central sums (Welford's update and its higher-order forms); FAST_USER_MEAN: the
 * central estimates around the mean already in the mean array. */
#define VSL_SS_METHOD_FAST 0x00000001
#define VSL_SS_METHOD_1PASS 0x00000002
#define VSL_SS_METHOD_FAST_USER_MEAN 0x00000100
#define VSL_SS_METHOD_TBS 0x00000008
#define VSL_SS_METHOD_BACON 0x00000020
#define VSL_SS_METHOD_MI 0x00000010
#define VSL_SS_METHOD_SD 0x00000040 /* chosen */
#define VSL_SS_METHOD_SQUANTS_ZW 0x00000080 /* chosen */
#define VSL_SS_METHOD_SQUANTS_ZW_FAST 0x00000200 /* chosen */
#define VSL_SS_METHOD_SQUANTS VSL_SS_METHOD_SQUANTS_ZW
#define VSL_SS_METHOD_BACONS VSL_SS_METHOD_BACON
#define VSL_SS_METHOD_RADIUS 0x00000400 /* chosen */
/* BACON (Billor, Hadi and Velleman, 2000): params = {start, alpha, beta}. start: the initial basic
 * subset is the 4k observations (k the selected components) nearest the mean by Mahalanobis
 * distance, or nearest the coordinate-wise median by Euclidean distance; alpha: the significance
 * level of the chi-square cut-off; beta: unused (the iteration stops when the subset is stable). */
/* TBS (Rocke's translated biweight S-estimator): params = {eps, alpha, delta, max_iterations}: the
 * breakdown point in (0, 0.5], the asymptotic rejection probability in (0, 1), the relative change
 * that stops the iteration (>= 0) and its limit (>= 1). */
/* MI (Schafer's multiple imputation for multivariate normal data, 1997), over the k selected
 * components; weights are not used. The layout of the arrays is this library's (chosen):
 * params = {em_iter_num, da_iter_num, em_accuracy, copy_num, missing_vals_num, brng, seed,
 * gaussian_method[, missing_value]}: EM iterations at most (>= 0) and the tolerance on the largest
 * change of a mean or covariance that stops them (>= 0); data-augmentation iterations per copy
 * (>= 0); imputed copies (>= 1); the number of missing values in the selected components; the
 * stream (a pseudo-random BRNG, a seed in [0, 2^32) and a VSL_RNG_METHOD_GAUSSIAN_* method) made
 * for the draws; the value that marks a missing observation (NaN, the default, always does).
 * init_estimates: 0 values (start EM at the available-case means and variances, covariances 0) or
 * the start: k means then the covariance U_PACKED (k + k (k + 1) / 2 values). prior: 0 values
 * (the noninformative prior, tau = 0, m = -1, inverse scale 0) or {tau, m, mu0 (k values), the
 * inverse scale U_PACKED}: mu | Sigma ~ N(mu0, Sigma / tau), Sigma ~ W^-1(m, scale).
 * estimates: per copy, per data-augmentation iteration, the drawn mean and covariance (U_PACKED);
 * simul_missing_vals: per copy, the imputed values in the order of the observation array. With
 * da_iter_num = 0 each copy gets the EM estimate and the conditional means under it. */
#define VSL_SS_METHOD_BACON_MAHALANOBIS_INIT 0x00000001 /* chosen */
#define VSL_SS_METHOD_BACON_MEDIAN_INIT 0x00000002      /* chosen */

/* Statuses of the summary-statistics functions. */
#define VSL_SS_ERROR_ALLOCATION_FAILURE (-4000)
#define VSL_SS_ERROR_BAD_DIMEN (-4001)          /* p null or p <= 0 */
#define VSL_SS_ERROR_BAD_OBSERV_N (-4002)       /* n null or n <= 0 */
#define VSL_SS_ERROR_STORAGE_NOT_SUPPORTED (-4003)
#define VSL_SS_ERROR_BAD_INDC_ADDR (-4004)
#define VSL_SS_ERROR_BAD_WEIGHTS (-4005)        /* a negative or NaN weight, or no weight at all */
#define VSL_SS_ERROR_BAD_MEAN_ADDR (-4006)
#define VSL_SS_ERROR_BAD_2R_MOM_ADDR (-4007)
#define VSL_SS_ERROR_BAD_3R_MOM_ADDR (-4008)
#define VSL_SS_ERROR_BAD_4R_MOM_ADDR (-4009)
#define VSL_SS_ERROR_BAD_2C_MOM_ADDR (-4010)
#define VSL_SS_ERROR_BAD_3C_MOM_ADDR (-4011)
#define VSL_SS_ERROR_BAD_4C_MOM_ADDR (-4012)
#define VSL_SS_ERROR_BAD_KURTOSIS_ADDR (-4013)
#define VSL_SS_ERROR_BAD_SKEWNESS_ADDR (-4014)
#define VSL_SS_ERROR_BAD_MIN_ADDR (-4015)
#define VSL_SS_ERROR_BAD_MAX_ADDR (-4016)
#define VSL_SS_ERROR_BAD_VARIATION_ADDR (-4017)
#define VSL_SS_ERROR_BAD_COV_ADDR (-4018)
#define VSL_SS_ERROR_BAD_COR_ADDR (-4019)
#define VSL_SS_ERROR_BAD_ACCUM_WEIGHT_ADDR (-4020) /* also: accumulated weights this task did not make */
#define VSL_SS_ERROR_BAD_QUANT_ORDER_ADDR (-4021)
#define VSL_SS_ERROR_BAD_QUANT_ORDER (-4022)
#define VSL_SS_ERROR_BAD_QUANT_ADDR (-4023)
#define VSL_SS_ERROR_BAD_ORDER_STATS_ADDR (-4024)
#define VSL_SS_ERROR_MOMORDER_NOT_SUPPORTED (-4025)
#define VSL_SS_ERROR_ALL_OBSERVS_OUTLIERS (-4026)
#define VSL_SS_ERROR_BAD_ROBUST_COV_ADDR (-4027)
#define VSL_SS_ERROR_BAD_ROBUST_MEAN_ADDR (-4028)
#define VSL_SS_ERROR_METHOD_NOT_SUPPORTED (-4029) /* the method is not one of the estimate's */
#define VSL_SS_ERROR_BAD_GROUP_INDC_ADDR (-4030)
#define VSL_SS_ERROR_NULL_TASK_DESCRIPTOR (-4031)
#define VSL_SS_ERROR_BAD_OBSERV_ADDR (-4032)
#define VSL_SS_ERROR_SINGULAR_COV (-4033)
#define VSL_SS_ERROR_BAD_POOLED_COV_ADDR (-4034)
#define VSL_SS_ERROR_BAD_POOLED_MEAN_ADDR (-4035)
#define VSL_SS_ERROR_BAD_GROUP_COV_ADDR (-4036)
#define VSL_SS_ERROR_BAD_GROUP_MEAN_ADDR (-4037)
#define VSL_SS_ERROR_BAD_GROUP_INDC (-4038)
#define VSL_SS_ERROR_BAD_OUTLIERS_PARAMS_ADDR (-4039)
#define VSL_SS_ERROR_BAD_OUTLIERS_PARAMS_N_ADDR (-4040) /* also: a count other than 3 */
#define VSL_SS_ERROR_BAD_OUTLIERS_WEIGHTS_ADDR (-4041)
#define VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS_ADDR (-4042)
#define VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS_N_ADDR (-4043) /* also: a count other than 4 */
#define VSL_SS_ERROR_BAD_PARTIAL_COV_IDX_ADDR (-4045)
#define VSL_SS_ERROR_BAD_PARTIAL_COV_IDX (-4046)
#define VSL_SS_ERROR_BAD_PARTIAL_COV_ADDR (-4047)
#define VSL_SS_ERROR_BAD_PARTIAL_COR_ADDR (-4048)
#define VSL_SS_ERROR_BAD_MI_PARAMS_ADDR (-4049)
#define VSL_SS_ERROR_BAD_MI_PARAMS_N_ADDR (-4050)
#define VSL_SS_ERROR_BAD_MI_BAD_PARAMS_N (-4051) /* a count other than 8 or 9 */
#define VSL_SS_ERROR_BAD_MI_PARAMS (-4052)       /* a parameter out of range, or a stream that cannot be made */
#define VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_N_ADDR (-4053) /* also: a count other than 0 or k + k (k + 1) / 2 */
#define VSL_SS_ERROR_BAD_MI_INIT_ESTIMATES_ADDR (-4054)
#define VSL_SS_ERROR_BAD_MI_SIMUL_VALS_ADDR (-4055)
#define VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N_ADDR (-4056)
#define VSL_SS_ERROR_BAD_MI_ESTIMATES_N_ADDR (-4057)
#define VSL_SS_ERROR_BAD_MI_ESTIMATES_ADDR (-4058)
#define VSL_SS_ERROR_BAD_MI_SIMUL_VALS_N (-4059)   /* fewer places than copies x missing values */
#define VSL_SS_ERROR_BAD_MI_ESTIMATES_N (-4060)    /* fewer places than the estimates take */
#define VSL_SS_ERROR_BAD_MI_OUTPUT_PARAMS (-4061)  /* neither the imputed values nor the estimates asked for */
#define VSL_SS_ERROR_BAD_MI_PRIOR_N_ADDR (-4062)   /* also: a count other than 0 or 2 + k + k (k + 1) / 2 */
#define VSL_SS_ERROR_BAD_MI_PRIOR_ADDR (-4063)     /* also: a prior out of range */
#define VSL_SS_ERROR_BAD_MI_MISSING_VALS_N (-4064) /* the count in the parameters is not the data's */
#define VSL_SS_ERROR_BAD_PARAMTR_COR_ADDR (-4066)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS_N_ADDR (-4068)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS_ADDR (-4069)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_PARAMS (-4070)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_ORDER_ADDR (-4071)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_ORDER (-4072)
#define VSL_SS_ERROR_BAD_STREAM_QUANT_ADDR (-4073)
/* chosen: */
#define VSL_SS_ERROR_BAD_SUM_ADDR (-4100)
#define VSL_SS_ERROR_BAD_CP_ADDR (-4101)
#define VSL_SS_ERROR_BAD_ESTIMATES (-4102)  /* a bit of the mask that names no estimate */
#define VSL_SS_ERROR_BAD_PARAMETER (-4103)  /* EditTask: no such parameter, or one of another type */
#define VSL_SS_ERROR_BAD_OUTLIERS_PARAMS (-4104) /* BACON: unknown start, alpha outside (0, 1), or too few observations */
#define VSL_SS_ERROR_BAD_ROBUST_COV_PARAMS (-4105) /* TBS: eps, alpha, delta or the iteration limit out of range */
#define VSL_SS_ERROR_MI_COMPONENT_ALL_MISSING (-4106) /* chosen: MI on a component with no observed value */

/* Tasks. p, n and xstorage are read through their addresses; w (weights, n values, null: all 1)
 * and indices (p values, 1: compute the component, 0: skip it; null: all) may be null. */
int vsldSSNewTask(VSLSSTaskPtr *task, const int *p, const int *n, const int *xstorage, const double *x,
                  const double *w, const int *indices);
int vslsSSNewTask(VSLSSTaskPtr *task, const int *p, const int *n, const int *xstorage, const float *x,
                  const float *w, const int *indices);
int vsldSSEditTask(VSLSSTaskPtr task, int parameter, const double *address);
int vslsSSEditTask(VSLSSTaskPtr task, int parameter, const float *address);
int vsliSSEditTask(VSLSSTaskPtr task, int parameter, const int *address);
int vsldSSEditMoments(VSLSSTaskPtr task, double *mean, double *r2m, double *r3m, double *r4m, double *c2m,
                      double *c3m, double *c4m);
int vslsSSEditMoments(VSLSSTaskPtr task, float *mean, float *r2m, float *r3m, float *r4m, float *c2m, float *c3m,
                      float *c4m);
int vsldSSEditSums(VSLSSTaskPtr task, double *sum, double *r2s, double *r3s, double *r4s, double *c2s,
                   double *c3s, double *c4s);
int vslsSSEditSums(VSLSSTaskPtr task, float *sum, float *r2s, float *r3s, float *r4s, float *c2s, float *c3s,
                   float *c4s);
int vsldSSEditCovCor(VSLSSTaskPtr task, double *mean, double *cov, const int *cov_storage, double *cor,
                     const int *cor_storage);
int vslsSSEditCovCor(VSLSSTaskPtr task, float *mean, float *cov, const int *cov_storage, float *cor,
                     const int *cor_storage);
int vsldSSEditCP(VSLSSTaskPtr task, double *mean, double *sum, double *cp, const int *cp_storage);
int vslsSSEditCP(VSLSSTaskPtr task, float *mean, float *sum, float *cp, const int *cp_storage);
int vsldSSEditPartialCovCor(VSLSSTaskPtr task, const int *p_idx_array, double *cov, const int *cov_storage,
                            double *cor, const int *cor_storage, double *p_cov, const int *p_cov_storage,
                            double *p_cor, const int *p_cor_storage);
int vslsSSEditPartialCovCor(VSLSSTaskPtr task, const int *p_idx_array, float *cov, const int *cov_storage,
                            float *cor, const int *cor_storage, float *p_cov, const int *p_cov_storage,
                            float *p_cor, const int *p_cor_storage);
int vsldSSEditQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const double *quant_order, double *quants,
                        double *order_stats, const int *order_stats_storage);
int vslsSSEditQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const float *quant_order, float *quants,
                        float *order_stats, const int *order_stats_storage);
int vsldSSEditStreamQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const double *quant_order,
                              double *quants, const int *nparams, const double *params);
int vslsSSEditStreamQuantiles(VSLSSTaskPtr task, const int *quant_order_n, const float *quant_order, float *quants,
                              const int *nparams, const float *params);
int vsldSSEditPooledCovariance(VSLSSTaskPtr task, const int *grp_indices, double *pld_mean, double *pld_cov,
                               const int *grp_cov_indices, double *grp_means, double *grp_cov);
int vslsSSEditPooledCovariance(VSLSSTaskPtr task, const int *grp_indices, float *pld_mean, float *pld_cov,
                               const int *grp_cov_indices, float *grp_means, float *grp_cov);
int vsldSSEditRobustCovariance(VSLSSTaskPtr task, const int *rcov_storage, const int *nparams,
                               const double *params, double *rmean, double *rcov);
int vslsSSEditRobustCovariance(VSLSSTaskPtr task, const int *rcov_storage, const int *nparams, const float *params,
                               float *rmean, float *rcov);
int vsldSSEditOutliersDetection(VSLSSTaskPtr task, const int *nparams, const double *params, double *w);
int vslsSSEditOutliersDetection(VSLSSTaskPtr task, const int *nparams, const float *params, float *w);
int vsldSSEditMissingValues(VSLSSTaskPtr task, const int *nparams, const double *params,
                            const int *init_estimates_n, const double *init_estimates, const int *prior_n,
                            const double *prior, const int *simul_missing_vals_n, double *simul_missing_vals,
                            const int *estimates_n, double *estimates);
int vslsSSEditMissingValues(VSLSSTaskPtr task, const int *nparams, const float *params, const int *init_estimates_n,
                            const float *init_estimates, const int *prior_n, const float *prior,
                            const int *simul_missing_vals_n, float *simul_missing_vals, const int *estimates_n,
                            float *estimates);
int vsldSSEditCorParameterization(VSLSSTaskPtr task, const double *cor, const int *cor_storage, double *pcor,
                                  const int *pcor_storage);
int vslsSSEditCorParameterization(VSLSSTaskPtr task, const float *cor, const int *cor_storage, float *pcor,
                                  const int *pcor_storage);
int vsldSSCompute(VSLSSTaskPtr task, unsigned long long estimates, int method);
int vslsSSCompute(VSLSSTaskPtr task, unsigned long long estimates, int method);
int vslSSDeleteTask(VSLSSTaskPtr *task); /* sets the handle to NULL */

#ifdef __cplusplus
}
#endif

#endif
