/* The library's sparse BLAS: the handle-based interface (matrix handles made from CSR, CSC, COO and
 * BSR arrays and the operations on them) and the legacy routines on CSR, CSC, COO, DIA, SKY and BSR
 * arrays. Integers are 32 bits; complex scalars are real/imaginary pairs of the precision. */
#ifndef ZRV_SPARSE_BLAS_H
#define ZRV_SPARSE_BLAS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Handle-based sparse BLAS. */

/* Legacy sparse BLAS. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_SPARSE_BLAS_H */
