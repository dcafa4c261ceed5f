/* DGEMM and cblas_dgemm through libzrv.so and the reference back-end against the same OpenBLAS
 * functions called directly (looked up in OpenBLAS's own handle), for square matrices of
 * n = 4, 16, 64, 256 and 1024, on one thread.
 *
 *   gemm_bench OPENBLAS_PATH [REPORT.md]
 *
 * Each measurement is the fastest of 15 rounds (the work is the same on both sides, so the
 * fastest round is the one least disturbed); in each round both sides run the same number of
 * calls, one after the other, so that drifts of the clock rate hit them alike. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <cblas.h>

#include "zrv_service.h"

typedef void (*fortran_gemm)(const char *, const char *, const int *, const int *, const int *, const double *,
                             const double *, const int *, const double *, const int *, const double *, double *,
                             const int *, size_t, size_t);
typedef void (*c_gemm)(enum CBLAS_ORDER, enum CBLAS_TRANSPOSE, enum CBLAS_TRANSPOSE, int, int, int, double,
                       const double *, int, const double *, int, double, double *, int);
void dgemm_(const char *, const char *, const int *, const int *, const int *, const double *, const double *,
            const int *, const double *, const int *, const double *, double *, const int *, size_t, size_t);

enum { ROUNDS = 15 };

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + 1e-9 * t.tv_nsec;
}

static double *a, *b, *c;

static double run(int fortran, void *f, int n, long calls) {
    const double one = 1, zero = 0;
    double t0 = now();
    for (long i = 0; i < calls; ++i) {
        if (fortran)
            ((fortran_gemm)f)("N", "N", &n, &n, &n, &one, a, &n, b, &n, &zero, c, &n, 1, 1);
        else
            ((c_gemm)f)(CblasColMajor, CblasNoTrans, CblasNoTrans, n, n, n, 1.0, a, n, b, n, 0.0, c, n);
    }
    return (now() - t0) / calls;
}

static int compare(const void *x, const void *y) {
    double d = *(const double *)x - *(const double *)y;
    return (d > 0) - (d < 0);
}

int main(int argc, char **argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: gemm_bench OPENBLAS_PATH [REPORT.md]\n");
        return 2;
    }
    void *openblas = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (openblas == NULL) {
        fprintf(stderr, "gemm_bench: %s\n", dlerror());
        return 2;
    }
    void *direct[2] = {dlsym(openblas, "dgemm_"), dlsym(openblas, "cblas_dgemm")};
    void *library[2] = {(void *)dgemm_, (void *)cblas_dgemm};
    ZRV_Set_Num_Threads(1);
    /* OpenBLAS's own count as well, in case the library's setter did not reach it. */
    void (*set_threads)(int) = (void (*)(int))dlsym(openblas, "openblas_set_num_threads");
    if (set_threads != NULL) set_threads(1);

    static const int sizes[] = {4, 16, 64, 256, 1024};
    FILE *report = argc > 2 ? fopen(argv[2], "w") : NULL;
    const char *head =
        "| n | DGEMM direct | DGEMM via libzrv | ratio | cblas_dgemm direct | cblas_dgemm via libzrv | ratio |\n"
        "|---|---|---|---|---|---|---|\n";
    printf("%s", head);
    if (report) fputs(head, report);
    for (size_t s = 0; s < sizeof sizes / sizeof *sizes; ++s) {
        const int n = sizes[s];
        a = malloc(sizeof(double) * n * n);
        b = malloc(sizeof(double) * n * n);
        c = malloc(sizeof(double) * n * n);
        for (long i = 0; i < (long)n * n; ++i) a[i] = b[i] = (i % 13) * 0.1;
        /* About 0.05 s per side and round. */
        double one_call = run(1, direct[0], n, 3);
        long calls = (long)(0.05 / (one_call > 1e-9 ? one_call : 1e-9));
        if (calls < 1) calls = 1;
        char line[256];
        int len = snprintf(line, sizeof line, "| %d |", n);
        for (int k = 0; k < 2; ++k) {
            double t_direct[ROUNDS], t_library[ROUNDS];
            run(k == 0, library[k], n, calls); /* resolves the entry and warms the caches */
            for (int r = 0; r < ROUNDS; ++r) {
                t_direct[r] = run(k == 0, direct[k], n, calls);
                t_library[r] = run(k == 0, library[k], n, calls);
            }
            qsort(t_direct, ROUNDS, sizeof(double), compare);
            qsort(t_library, ROUNDS, sizeof(double), compare);
            double d = t_direct[0], l = t_library[0];
            len += snprintf(line + len, sizeof line - len, " %.3g us | %.3g us | %.3f |", d * 1e6, l * 1e6, l / d);
        }
        printf("%s\n", line);
        if (report) fprintf(report, "%s\n", line);
        free(a);
        free(b);
        free(c);
    }
    if (report) fclose(report);
    return 0;
}
