/* The DFTI Fourier-transform functions of libzrv.so: descriptors that describe a batch of
 * multi-dimensional transforms, their configuration parameters, and the compute calls. The
 * reference back-end computes them with FFTW3 (single and double precision).
 *
 * Types on this 32-bit target: a status, an integer parameter value and a length are `long`
 * (4 bytes). Three calls take variable arguments whose width the functions read as follows;
 * from C (C11, or GCC in any mode) and C++ this header routes DftiCreateDescriptor, the 1-D
 * creation forms and DftiSetValue so that ordinary arguments arrive in those widths (an `int`
 * or `long` length becomes a long long, an `int` scale a double, and so on: see the end of the
 * header). Define ZRV_DFTI_PLAIN_CALLS before including it to call the functions as declared.
 *   DftiCreateDescriptor with dimension 1 takes the length as a 64-bit integer (long long);
 *     with a dimension of 2 to 7 it takes the address of `dimension` lengths (long).
 *   DftiSetValue takes, by parameter:
 *     a 64-bit integer (long long) for DIMENSION, NUMBER_OF_TRANSFORMS, INPUT_DISTANCE,
 *       OUTPUT_DISTANCE, NUMBER_OF_USER_THREADS and THREAD_LIMIT;
 *     a double for FORWARD_SCALE and BACKWARD_SCALE (in both precisions);
 *     the address of `dimension + 1` longs for INPUT_STRIDES and OUTPUT_STRIDES (first the
 *       offset of the first element, then one stride per dimension, in elements);
 *     the address of a NUL-terminated text for DESCRIPTOR_NAME;
 *     an int (one of the values below) for every other parameter.
 *   DftiGetValue takes the address of the answer: a long (one for an integer parameter,
 *     `dimension` for LENGTHS, `dimension + 1` for the strides); a float for the scales of a
 *     single-precision descriptor and a double for a double-precision one; a buffer of
 *     DFTI_MAX_NAME_LENGTH chars for DESCRIPTOR_NAME and DFTI_VERSION_LENGTH for VERSION.
 *
 * Statuses of the reference back-end: 2 (DFTI_INVALID_CONFIGURATION) for a value the parameter
 * cannot take or a parameter that cannot be set; 3 (DFTI_INCONSISTENT_CONFIGURATION) for
 * settings that do not fit together (batches without distances, one array given to an
 * out-of-place transform) and for a null address where one is needed; 5 (DFTI_BAD_DESCRIPTOR)
 * for a null or freed descriptor and for computing with an uncommitted one; 6
 * (DFTI_UNIMPLEMENTED) for published choices it does not compute (REAL_REAL storage, the CCS,
 * PACK and PERM formats, scrambled ordering, transposed output). */
#ifndef ZRV_DFTI_H
#define ZRV_DFTI_H
/* With ZRV_DFTI_CODES_ONLY defined, the header gives the codes alone: the parameters, their values
 * and the statuses, without the functions. */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zrv_dfti_descriptor *DFTI_DESCRIPTOR_HANDLE;

/* Configuration parameters. */
enum DFTI_CONFIG_PARAM {
    DFTI_FORWARD_DOMAIN = 0,          /* DFTI_COMPLEX or DFTI_REAL, fixed at creation */
    DFTI_DIMENSION = 1,               /* 1 to 7, fixed at creation */
    DFTI_LENGTHS = 2,                 /* fixed at creation */
    DFTI_PRECISION = 3,               /* DFTI_SINGLE or DFTI_DOUBLE, fixed at creation */
    DFTI_FORWARD_SCALE = 4,           /* default 1 */
    DFTI_BACKWARD_SCALE = 5,          /* default 1 */
    DFTI_NUMBER_OF_TRANSFORMS = 7,    /* default 1; more need the distances */
    DFTI_COMPLEX_STORAGE = 8,         /* DFTI_COMPLEX_COMPLEX */
    DFTI_REAL_STORAGE = 9,            /* DFTI_REAL_REAL */
    DFTI_CONJUGATE_EVEN_STORAGE = 10, /* DFTI_COMPLEX_COMPLEX */
    DFTI_PLACEMENT = 11,              /* DFTI_INPLACE (default) or DFTI_NOT_INPLACE */
    DFTI_INPUT_STRIDES = 12,          /* of the array a compute call reads */
    DFTI_OUTPUT_STRIDES = 13,         /* of the array a compute call writes */
    DFTI_INPUT_DISTANCE = 14,         /* between the transforms of a batch, in elements */
    DFTI_OUTPUT_DISTANCE = 15,
    DFTI_WORKSPACE = 17,              /* DFTI_ALLOW (default) or DFTI_AVOID */
    DFTI_ORDERING = 18,               /* DFTI_ORDERED */
    DFTI_TRANSPOSE = 19,              /* DFTI_NONE */
    DFTI_DESCRIPTOR_NAME = 20,        /* a text of up to DFTI_MAX_NAME_LENGTH - 1 chars */
    DFTI_PACKED_FORMAT = 21,          /* DFTI_CCE_FORMAT */
    DFTI_COMMIT_STATUS = 22,          /* DFTI_COMMITTED or DFTI_UNCOMMITTED, read only */
    DFTI_VERSION = 23,                /* read only, any handle */
    DFTI_NUMBER_OF_USER_THREADS = 26, /* accepted (1 or more) and kept */
    DFTI_THREAD_LIMIT = 27,           /* accepted (0 or more) and kept */
    DFTI_DESTROY_INPUT = 28           /* DFTI_AVOID (default) or DFTI_ALLOW */
};

/* Values of the parameters. */
enum DFTI_CONFIG_VALUE {
    DFTI_COMMITTED = 30,
    DFTI_UNCOMMITTED = 31,
    DFTI_COMPLEX = 32,
    DFTI_REAL = 33,
    DFTI_SINGLE = 35,
    DFTI_DOUBLE = 36,
    DFTI_COMPLEX_COMPLEX = 39,
    DFTI_REAL_REAL = 42,
    DFTI_INPLACE = 43,
    DFTI_NOT_INPLACE = 44,
    DFTI_ORDERED = 48,
    DFTI_BACKWARD_SCRAMBLED = 49,
    DFTI_ALLOW = 51,
    DFTI_AVOID = 52,
    DFTI_NONE = 53,
    DFTI_CCS_FORMAT = 54,
    DFTI_PACK_FORMAT = 55,
    DFTI_PERM_FORMAT = 56,
    DFTI_CCE_FORMAT = 57
};

/* Statuses; DftiErrorClass(status, class) tells whether a status is of a class. */
enum {
    DFTI_NO_ERROR = 0,
    DFTI_MEMORY_ERROR = 1,
    DFTI_INVALID_CONFIGURATION = 2,
    DFTI_INCONSISTENT_CONFIGURATION = 3,
    DFTI_MULTITHREADED_ERROR = 4,
    DFTI_BAD_DESCRIPTOR = 5,
    DFTI_UNIMPLEMENTED = 6,
    DFTI_INTERNAL_ERROR = 7,
    DFTI_NUMBER_OF_THREADS_ERROR = 8,
    DFTI_1D_LENGTH_EXCEEDS_INT32 = 9
};

/* Buffer sizes, terminating NUL included. */
#define DFTI_MAX_NAME_LENGTH 32
#define DFTI_VERSION_LENGTH 128
#define DFTI_MAX_MESSAGE_LENGTH 256

#ifndef ZRV_DFTI_CODES_ONLY

long DftiCreateDescriptor(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE precision,
                          enum DFTI_CONFIG_VALUE domain, long dimension, ...);
/* Shorter forms: the 1-D ones take the length as a long long, the others the lengths' address. */
long DftiCreateDescriptor_s_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, ...);
long DftiCreateDescriptor_d_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, ...);
long DftiCreateDescriptor_s_md(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, long dimension, ...);
long DftiCreateDescriptor_d_md(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain, long dimension, ...);
long DftiCommitDescriptor(DFTI_DESCRIPTOR_HANDLE handle);
/* The copy is committed when the original is, and independent of it. */
long DftiCopyDescriptor(DFTI_DESCRIPTOR_HANDLE original, DFTI_DESCRIPTOR_HANDLE *copy);
/* Releases the descriptor and sets *handle to null. */
long DftiFreeDescriptor(DFTI_DESCRIPTOR_HANDLE *handle);
long DftiSetValue(DFTI_DESCRIPTOR_HANDLE handle, enum DFTI_CONFIG_PARAM parameter, ...);
long DftiGetValue(DFTI_DESCRIPTOR_HANDLE handle, enum DFTI_CONFIG_PARAM parameter, ...);
/* In place: the data array. Out of place: the input array, then the output array. */
long DftiComputeForward(DFTI_DESCRIPTOR_HANDLE handle, void *data, ...);
long DftiComputeBackward(DFTI_DESCRIPTOR_HANDLE handle, void *data, ...);
/* The library's message text for a status; it stays valid for the life of the process. */
const char *DftiErrorMessage(long status);
/* 1 when the status is of the class (the class being one of the statuses), else 0. */
long DftiErrorClass(long status, long error_class);
#endif /* !ZRV_DFTI_CODES_ONLY */

#ifdef __cplusplus
}
#endif

/* Routing of the calls whose variable arguments have fixed widths. Each route ends in the
 * function as declared above; nothing here is exported by the library. */
#if !defined(ZRV_DFTI_PLAIN_CALLS) && !defined(ZRV_DFTI_CODES_ONLY)

#define ZRV_DFTI_IS_SCALE(parameter) ((parameter) == DFTI_FORWARD_SCALE || (parameter) == DFTI_BACKWARD_SCALE)
#define ZRV_DFTI_IS_WIDE(parameter)                                               \
    ((parameter) == DFTI_DIMENSION || (parameter) == DFTI_NUMBER_OF_TRANSFORMS || \
     (parameter) == DFTI_INPUT_DISTANCE || (parameter) == DFTI_OUTPUT_DISTANCE || \
     (parameter) == DFTI_NUMBER_OF_USER_THREADS || (parameter) == DFTI_THREAD_LIMIT)

#if defined(__cplusplus)
#include <type_traits>

/* C++: overloads, chosen over the variadic declarations for arithmetic arguments. An enumerator
 * (DFTI_INPLACE, ...) and an address go to the declarations as they are. */
template <typename T, typename = typename std::enable_if<std::is_arithmetic<T>::value>::type>
inline long DftiSetValue(DFTI_DESCRIPTOR_HANDLE handle, DFTI_CONFIG_PARAM parameter, T value) {
    long (*set)(DFTI_DESCRIPTOR_HANDLE, DFTI_CONFIG_PARAM, ...) = DftiSetValue;
    if (ZRV_DFTI_IS_SCALE(parameter)) return set(handle, parameter, static_cast<double>(value));
    if (ZRV_DFTI_IS_WIDE(parameter)) return set(handle, parameter, static_cast<long long>(value));
    return set(handle, parameter, static_cast<int>(value));
}
template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
inline long DftiCreateDescriptor(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE precision, DFTI_CONFIG_VALUE domain,
                                 long dimension, T length) {
    long (*create)(DFTI_DESCRIPTOR_HANDLE *, DFTI_CONFIG_VALUE, DFTI_CONFIG_VALUE, long, ...) = DftiCreateDescriptor;
    return create(handle, precision, domain, dimension, static_cast<long long>(length));
}
template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
inline long DftiCreateDescriptor_s_1d(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE domain, T length) {
    long (*create)(DFTI_DESCRIPTOR_HANDLE *, DFTI_CONFIG_VALUE, ...) = DftiCreateDescriptor_s_1d;
    return create(handle, domain, static_cast<long long>(length));
}
template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
inline long DftiCreateDescriptor_d_1d(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE domain, T length) {
    long (*create)(DFTI_DESCRIPTOR_HANDLE *, DFTI_CONFIG_VALUE, ...) = DftiCreateDescriptor_d_1d;
    return create(handle, domain, static_cast<long long>(length));
}

#elif (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L) || defined(__GNUC__)

/* C: macros of the functions' own names, which choose a helper by the argument's type (C11
 * _Generic). Call the functions as `(DftiSetValue)(...)` to pass arguments as they are. */
static inline long zrv_dfti_set_integer(DFTI_DESCRIPTOR_HANDLE handle, enum DFTI_CONFIG_PARAM parameter,
                                        long long value) {
    if (ZRV_DFTI_IS_SCALE(parameter)) return (DftiSetValue)(handle, parameter, (double)value);
    if (ZRV_DFTI_IS_WIDE(parameter)) return (DftiSetValue)(handle, parameter, value);
    return (DftiSetValue)(handle, parameter, (int)value);
}
static inline long zrv_dfti_set_real(DFTI_DESCRIPTOR_HANDLE handle, enum DFTI_CONFIG_PARAM parameter, double value) {
    if (ZRV_DFTI_IS_SCALE(parameter)) return (DftiSetValue)(handle, parameter, value);
    return zrv_dfti_set_integer(handle, parameter, (long long)value);
}
static inline long zrv_dfti_set_address(DFTI_DESCRIPTOR_HANDLE handle, enum DFTI_CONFIG_PARAM parameter,
                                        const void *value) {
    return (DftiSetValue)(handle, parameter, value);
}
#define DftiSetValue(handle, parameter, value)          \
    _Generic((value), float                             \
             : zrv_dfti_set_real, double                \
             : zrv_dfti_set_real, long double           \
             : zrv_dfti_set_real, _Bool                 \
             : zrv_dfti_set_integer, char               \
             : zrv_dfti_set_integer, signed char        \
             : zrv_dfti_set_integer, unsigned char      \
             : zrv_dfti_set_integer, short              \
             : zrv_dfti_set_integer, unsigned short     \
             : zrv_dfti_set_integer, int                \
             : zrv_dfti_set_integer, unsigned           \
             : zrv_dfti_set_integer, long               \
             : zrv_dfti_set_integer, unsigned long      \
             : zrv_dfti_set_integer, long long          \
             : zrv_dfti_set_integer, unsigned long long \
             : zrv_dfti_set_integer, default            \
             : zrv_dfti_set_address)(handle, parameter, value)

static inline long zrv_dfti_create_length(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE precision,
                                          enum DFTI_CONFIG_VALUE domain, long dimension, long long length) {
    return (DftiCreateDescriptor)(handle, precision, domain, dimension, length);
}
static inline long zrv_dfti_create_lengths(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE precision,
                                           enum DFTI_CONFIG_VALUE domain, long dimension, const void *lengths) {
    return (DftiCreateDescriptor)(handle, precision, domain, dimension, lengths);
}
/* The fifth argument: an array of lengths (long or int, as wide on this target) or, for
 * dimension 1, one length of any integer type. */
#define DftiCreateDescriptor(handle, precision, domain, dimension, lengths) \
    _Generic((lengths), long *: zrv_dfti_create_lengths, const long *: zrv_dfti_create_lengths,            \
        int *: zrv_dfti_create_lengths, const int *: zrv_dfti_create_lengths,                            \
        default: zrv_dfti_create_length)(handle, precision, domain, dimension, lengths)

static inline long zrv_dfti_create_s_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain,
                                        long long length) {
    return (DftiCreateDescriptor_s_1d)(handle, domain, length);
}
static inline long zrv_dfti_create_d_1d(DFTI_DESCRIPTOR_HANDLE *handle, enum DFTI_CONFIG_VALUE domain,
                                        long long length) {
    return (DftiCreateDescriptor_d_1d)(handle, domain, length);
}
#define DftiCreateDescriptor_s_1d(handle, domain, length) zrv_dfti_create_s_1d(handle, domain, length)
#define DftiCreateDescriptor_d_1d(handle, domain, length) zrv_dfti_create_d_1d(handle, domain, length)

#endif /* C++ or C11 */
#endif /* !ZRV_DFTI_PLAIN_CALLS && !ZRV_DFTI_CODES_ONLY */

#endif /* ZRV_DFTI_H */
