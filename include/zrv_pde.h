/* The library's PDE support: trigonometric transforms and the fast Helmholtz/Poisson solvers on
 * Cartesian grids and on the sphere. Every argument by address, as Fortran passes them. */
#ifndef ZRV_PDE_H
#define ZRV_PDE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Trigonometric transforms. */

/* Fast Helmholtz and Poisson solvers. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_PDE_H */
