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
 * refuses streams of the others with VSL_RNG_ERROR_INVALID_BRNG_INDEX. */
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
/* Codes of this library. */
#define VSL_RNG_ERROR_BAD_METHOD (-1100) /* the method is not one of the distribution's */
#define VSL_RNG_ERROR_FILE_OPEN (-1101)  /* the stream file cannot be opened */
#define VSL_RNG_ERROR_FILE_WRITE (-1102) /* the stream file cannot be written whole */
#define VSL_RNG_ERROR_FILE_READ (-1103)  /* the stream file is shorter than a stream image */
#define VSL_RNG_ERROR_BAD_IMAGE                            \
    (-1104) /* file or memory holds no valid stream image: \
               wrong mark, version, generator, size or checksum */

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
 * Leapfrog: MCG31 and MCG59. Skip-ahead: MCG31, MCG59 and MRG32K3A in O(log nskip),
 * PHILOX4X32X10 in O(1); MT19937, SFMT19937 and R250 by generating and discarding, in time
 * linear in nskip (a few nanoseconds per skipped element). */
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

/* Stream images: a file (named by a NUL-terminated string) or a caller's buffer of
 * vslGetStreamSize bytes. The Load forms make a new stream. The back-end's file forms take the
 * name's length as a third argument (-1 for a NUL-terminated name, which the library's C entries
 * pass; the Fortran entries pass their CHARACTER length); the back-end defines ZRV_VSL_BACKEND. */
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
