/* Times blocked LAPACK drivers on one library, for a side-by-side comparison (lapack_ratio.py):
 *
 *   lapack_bench direct  OPENBLAS_FILE DRIVER N REPEATS   OpenBLAS alone, opened by its path
 *   lapack_bench library LIBZRV_FILE   DRIVER N REPEATS   libzrv.so, global as for a program linked
 *                                                         with it (the back-end on LD_LIBRARY_PATH)
 *
 * DRIVER is one of DGETRF DPOTRF DGEQRF DSYTRD DGESVD DSYEVD DSYEVD_2STAGE. Each repeat factors a
 * fresh copy of the same random matrix (symmetric positive definite where the driver needs it)
 * with the workspace the driver asked for; only the driver's call is timed. Prints the median
 * time in seconds. Run single-threaded (OPENBLAS_NUM_THREADS=1, ZRV_THREADING_LAYER=sequential). */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*getrf_t)(const int *, const int *, double *, const int *, int *, int *);
typedef void (*potrf_t)(const char *, const int *, double *, const int *, int *, size_t);
typedef void (*geqrf_t)(const int *, const int *, double *, const int *, double *, double *, const int *, int *);
typedef void (*sytrd_t)(const char *, const int *, double *, const int *, double *, double *, double *, double *,
                        const int *, int *, size_t);
typedef void (*gesvd_t)(const char *, const char *, const int *, const int *, double *, const int *, double *, double *,
                        const int *, double *, const int *, double *, const int *, int *, size_t, size_t);
typedef void (*syevd_t)(const char *, const char *, const int *, double *, const int *, double *, double *, const int *,
                        int *, const int *, int *, size_t, size_t);

static void *library;

static void *function(const char *name) {
    void *f = dlsym(library, name);
    if (f == NULL) {
        fprintf(stderr, "lapack_bench: no %s\n", name);
        exit(3);
    }
    return f;
}

static double seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Every array starts on a page of its own: the two sides allocate before the call in different
 * amounts (the library loads its back-end), and arrays placed differently within pages share
 * cache sets differently, which alone moves a memory-bound driver's time by several percent. */
static void *page_aligned(size_t bytes) {
    void *p = NULL;
    if (posix_memalign(&p, 4096, bytes) != 0) {
        fprintf(stderr, "lapack_bench: out of memory\n");
        exit(3);
    }
    return p;
}

static int compare(const void *a, const void *b) {
    const double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv) {
    if (argc != 6) {
        fprintf(stderr, "usage: lapack_bench direct|library FILE DRIVER N REPEATS\n");
        return 2;
    }
    const int global = strcmp(argv[1], "library") == 0;
    library = dlopen(argv[2], RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
    if (library == NULL) {
        fprintf(stderr, "lapack_bench: %s\n", dlerror());
        return 3;
    }
    const char *driver = argv[3];
    const int n = atoi(argv[4]), repeats = atoi(argv[5]);
    const size_t nn = (size_t)n * n;
    double *original = page_aligned(nn * sizeof *original), *a = page_aligned(nn * sizeof *a);
    double *d = page_aligned(3 * (size_t)n * sizeof *d), *u = page_aligned(nn * sizeof *u);
    double *times = malloc(repeats * sizeof *times);
    int *ipiv = page_aligned(5 * (size_t)n * sizeof *ipiv + 64 * sizeof *ipiv), info = 0;
    srand(12345);
    for (size_t i = 0; i < nn; ++i) original[i] = (double)rand() / RAND_MAX - 0.5;
    const int symmetric =
        strcmp(driver, "DGETRF") != 0 && strcmp(driver, "DGEQRF") != 0 && strcmp(driver, "DGESVD") != 0;
    if (symmetric) /* A + A^T + n I: symmetric positive definite */
        for (int j = 0; j < n; ++j)
            for (int i = 0; i <= j; ++i) {
                const double v = original[i + (size_t)j * n] + original[j + (size_t)i * n] + (i == j ? n : 0);
                original[i + (size_t)j * n] = original[j + (size_t)i * n] = v;
            }

    /* The first call through the library loads the back-end: an untimed call on a 2 x 2 matrix. */
    {
        double small[4] = {4, 1, 1, 3}, tau[2], w[64];
        int two = 2, sixty_four = 64, ip[2];
        if (strcmp(driver, "DGETRF") == 0)
            ((getrf_t)function("dgetrf_"))(&two, &two, small, &two, ip, &info);
        else if (strcmp(driver, "DPOTRF") == 0)
            ((potrf_t)function("dpotrf_"))("U", &two, small, &two, &info, 1);
        else
            ((geqrf_t)function("dgeqrf_"))(&two, &two, small, &two, tau, w, &sixty_four, &info);
    }

    /* The workspace each driver asks for. */
    double query[2];
    int iquery = 0, minus_one = -1, lwork = 1, liwork = 1;
    if (strcmp(driver, "DGEQRF") == 0) {
        ((geqrf_t)function("dgeqrf_"))(&n, &n, a, &n, d, query, &minus_one, &info);
    } else if (strcmp(driver, "DSYTRD") == 0) {
        ((sytrd_t)function("dsytrd_"))("U", &n, a, &n, d, d, d, query, &minus_one, &info, 1);
    } else if (strcmp(driver, "DGESVD") == 0) {
        ((gesvd_t)function("dgesvd_"))("N", "N", &n, &n, a, &n, d, u, &n, u, &n, query, &minus_one, &info, 1, 1);
    } else if (strcmp(driver, "DSYEVD") == 0 || strcmp(driver, "DSYEVD_2STAGE") == 0) {
        const char *jobz = strcmp(driver, "DSYEVD") == 0 ? "V" : "N";
        ((syevd_t)function(strcmp(driver, "DSYEVD") == 0 ? "dsyevd_" : "dsyevd_2stage_"))(
            jobz, "U", &n, a, &n, d, query, &minus_one, &iquery, &minus_one, &info, 1, 1);
        liwork = iquery;
    } else {
        query[0] = 1;
    }
    lwork = (int)query[0];
    double *work = page_aligned((size_t)(lwork > 1 ? lwork : 1) * sizeof *work);
    int *iwork = page_aligned((size_t)(liwork > 1 ? liwork : 1) * sizeof *iwork);

    for (int r = 0; r < repeats; ++r) {
        memcpy(a, original, nn * sizeof *a);
        const double t0 = seconds();
        if (strcmp(driver, "DGETRF") == 0) {
            ((getrf_t)function("dgetrf_"))(&n, &n, a, &n, ipiv, &info);
        } else if (strcmp(driver, "DPOTRF") == 0) {
            ((potrf_t)function("dpotrf_"))("U", &n, a, &n, &info, 1);
        } else if (strcmp(driver, "DGEQRF") == 0) {
            ((geqrf_t)function("dgeqrf_"))(&n, &n, a, &n, d, work, &lwork, &info);
        } else if (strcmp(driver, "DSYTRD") == 0) {
            ((sytrd_t)function("dsytrd_"))("U", &n, a, &n, d, d + n, d + 2 * n, work, &lwork, &info, 1);
        } else if (strcmp(driver, "DGESVD") == 0) {
            ((gesvd_t)function("dgesvd_"))("N", "N", &n, &n, a, &n, d, u, &n, u, &n, work, &lwork, &info, 1, 1);
        } else if (strcmp(driver, "DSYEVD") == 0 || strcmp(driver, "DSYEVD_2STAGE") == 0) {
            const char *jobz = strcmp(driver, "DSYEVD") == 0 ? "V" : "N";
            ((syevd_t)function(strcmp(driver, "DSYEVD") == 0 ? "dsyevd_" : "dsyevd_2stage_"))(
                jobz, "U", &n, a, &n, d, work, &lwork, iwork, &liwork, &info, 1, 1);
        } else {
            fprintf(stderr, "lapack_bench: unknown driver %s\n", driver);
            return 2;
        }
        times[r] = seconds() - t0;
        if (info != 0) {
            fprintf(stderr, "lapack_bench: %s returned info %d\n", driver, info);
            return 4;
        }
    }
    qsort(times, (size_t)repeats, sizeof *times, compare);
    printf("%.6f\n", times[repeats / 2]);
    return 0;
}
