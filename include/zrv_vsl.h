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
 *   SOBOL, NIEDERR  params[0] = dimension (1 .. 40, 1 .. 318; otherwise 1); Sobol also takes the
 *             caller's polynomials, initial or direction numbers (see VSL_USER_QRNG_INITIAL_VALUES).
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

#ifdef __cplusplus
}
#endif

#endif
