/* A back-end whose functions do nothing: the cost of a call through the library is then the cost
 * of the forwarding itself. Built as the core library of the benchmark's back-end. */
#include <stddef.h>

#define EXPORT __attribute__((visibility("default")))

EXPORT int ZRV_GET_MAX_THREADS(void) { return 1; }

EXPORT double DDOT(const int *n, const double *x, const int *incx, const double *y, const int *incy) {
    (void)n, (void)x, (void)incx, (void)y, (void)incy;
    return 0.0;
}

EXPORT void DGEMM(const char *transa, const char *transb, const int *m, const int *n, const int *k, const double *alpha,
                  const double *a, const int *lda, const double *b, const int *ldb, const double *beta, double *c,
                  const int *ldc, size_t transa_len, size_t transb_len) {
    (void)transa, (void)transb, (void)m, (void)n, (void)k, (void)alpha, (void)a, (void)lda, (void)b;
    (void)ldb, (void)beta, (void)c, (void)ldc, (void)transa_len, (void)transb_len;
}
