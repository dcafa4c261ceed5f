/* The library's extended eigensolver: eigenpairs of real symmetric and complex Hermitian
 * problems in an interval by contour integration. Every argument by address. */
#ifndef ZRV_FEAST_H
#define ZRV_FEAST_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Extended eigensolver. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_FEAST_H */
