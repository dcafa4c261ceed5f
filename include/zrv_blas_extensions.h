/* The library's BLAS and CBLAS extensions beyond the standard interfaces: their prototypes and
 * the enumerators they take. The standard routines themselves are declared by any CBLAS header
 * (cblas.h); the enumerators here extend its CBLAS_LAYOUT/CBLAS_TRANSPOSE/... values. */
#ifndef ZRV_BLAS_EXTENSIONS_H
#define ZRV_BLAS_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sparse level 1, mixed-precision and two-vector products, packed and integer GEMM. */

/* Compact BLAS: batches of small matrices in an interleaved layout. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_BLAS_EXTENSIONS_H */
