/* The library's trust-region nonlinear least-squares solvers (with and without bounds) by reverse
 * communication and its Jacobian matrices by central differences. Every argument by address. */
#ifndef ZRV_NONLINEAR_H
#define ZRV_NONLINEAR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Nonlinear least squares. */

/* Jacobian matrices. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_NONLINEAR_H */
