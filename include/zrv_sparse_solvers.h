/* The library's sparse solvers: the direct sparse solver and its simpler DSS interface, the
 * iterative solvers by reverse communication, the incomplete factorisations that precondition them,
 * and the sparse matrix checker. Integers are 32 bits unless a name says _64. */
#ifndef ZRV_SPARSE_SOLVERS_H
#define ZRV_SPARSE_SOLVERS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Direct sparse solver and DSS. */

/* Iterative solvers by reverse communication, incomplete factorisations and the matrix checker. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_SPARSE_SOLVERS_H */
