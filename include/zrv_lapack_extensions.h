/* The library's LAPACK and LAPACKE extensions beyond the standard interfaces: their prototypes.
 * Fortran routines take every argument by address, CHARACTER arguments followed by their lengths
 * (size_t) at the end, as gfortran passes them. The standard routines are declared by lapacke.h. */
#ifndef ZRV_LAPACK_EXTENSIONS_H
#define ZRV_LAPACK_EXTENSIONS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* LU without pivoting and its relatives. */

/* Compact LAPACK: batches of small matrices in an interleaved layout. */

/* Other LAPACK additions. */

/* Extra-precise iterative refinement. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_LAPACK_EXTENSIONS_H */
