/* The library's data fitting: tasks on one-dimensional partitions, spline construction,
 * interpolation, integration and cell search. Integers are 32 bits. */
#ifndef ZRV_DATA_FITTING_H
#define ZRV_DATA_FITTING_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Data fitting. */

#ifdef __cplusplus
}
#endif

#endif /* ZRV_DATA_FITTING_H */
