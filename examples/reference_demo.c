/* The library on its bundled reference back-end, as an application uses it: linked with -lzrv
 * only, it solves a linear system, runs an FFT, and asks the service functions about threads,
 * timers and the version; reference_demo_math.c adds a DFTI transform, vector math and random
 * streams, reference_demo_monte_carlo.c a Monte Carlo estimate, and reference_demo_sparse.c a sparse
 * system, a spline and a Poisson problem. At the end it lists the back-end libraries that were loaded. */
#define _GNU_SOURCE
#include <cblas.h>
#include <complex.h>
#include <fftw3.h> /* after complex.h: fftw_complex is double complex */
#include <lapacke.h>
#include <link.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "reference_demo.h"
#include "zrv_service.h"

static int failures = 0;

void verdict(const char *what, double error, double tolerance) {
    int ok = error <= tolerance;
    failures += !ok;
    printf("  %-44s %.1e  %s\n", what, error, ok ? "ok" : "WRONG");
}

static void solve_linear_system(void) {
    enum { N = 4 };
    /* A, column by column, and b */
    double a[N * N] = {4, 1, 0, 2, 1, 5, 1, 0, 0, 1, 6, 1, 2, 0, 1, 7};
    double b[N] = {1, 2, 3, 4};
    double lu[N * N], x[N], r[N];
    lapack_int ipiv[N];
    memcpy(lu, a, sizeof a);
    memcpy(x, b, sizeof b);
    printf("\n1. Solve A x = b with LAPACKE_dgesv, check r = A x - b with cblas_dgemv\n");
    lapack_int info = LAPACKE_dgesv(LAPACK_COL_MAJOR, N, 1, lu, N, ipiv, x, N);
    printf("  info = %d, x = [%.6f %.6f %.6f %.6f]\n", (int)info, x[0], x[1], x[2], x[3]);
    memcpy(r, b, sizeof b);
    cblas_dgemv(CblasColMajor, CblasNoTrans, N, N, 1.0, a, N, x, 1, -1.0, r, 1);
    double norm = 0;
    for (int i = 0; i < N; ++i) norm = fmax(norm, fabs(r[i]));
    verdict("largest |r(i)|", norm, 1e-12);
}

static void fourier_transform(void) {
    enum { N = 16 };
    fftw_complex *in = fftw_malloc(sizeof(fftw_complex) * N), *out = fftw_malloc(sizeof(fftw_complex) * N);
    printf("\n2. FFT of %d points with fftw_plan_dft_1d, against a direct DFT\n", N);
    for (int j = 0; j < N; ++j) {
        in[j] = cos(0.3 * j) + 0.5 * j / N + I * sin(0.7 * j);
    }
    double complex direct[N];
    for (int k = 0; k < N; ++k) {
        direct[k] = 0;
        for (int j = 0; j < N; ++j) direct[k] += in[j] * cexp(-2 * I * M_PI * j * k / N);
    }
    fftw_plan plan = fftw_plan_dft_1d(N, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    double error = 0;
    for (int k = 0; k < N; ++k) error = fmax(error, cabs(out[k] - direct[k]));
    printf("  X(0) = %.6f%+.6fi, X(1) = %.6f%+.6fi\n", creal(out[0]), cimag(out[0]), creal(out[1]), cimag(out[1]));
    verdict("largest |FFT - DFT|", error, 1e-12);
    fftw_free(in);
    fftw_free(out);
}

static void services(void) {
    char version[256];
    ZRV_Get_Version_String(version, sizeof version);
    printf("\n3. Service functions\n  version: %s\n", version);
    printf("  threads available: %d", ZRV_Get_Max_Threads());
    ZRV_Set_Num_Threads(1);
    printf(", after ZRV_Set_Num_Threads(1): %d\n", ZRV_Get_Max_Threads());
    double t0 = dsecnd();
    enum { M = 400 };
    static double a[M * M], c[M * M];
    for (int i = 0; i < M * M; ++i) a[i] = (i % 7) * 0.25;
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, M, M, M, 1.0, a, M, a, M, 0.0, c, M);
    double seconds = dsecnd() - t0;
    printf("  dsecnd: a %dx%d dgemm took %.4f s (%.2f GFLOP/s on one thread)\n", M, M, seconds,
           2.0 * M * M * M / seconds * 1e-9);
    printf("  time-stamp counter: %.2f GHz\n", ZRV_Get_Clocks_Frequency());
}

/* Every loaded object whose file name says it belongs to the library or the back-end. */
static int show_object(struct dl_phdr_info *info, size_t size, void *data) {
    static const char *const interesting[] = {"libzrv", "openblas", "liblapack", "libblas", "tmglib",
                                              "fftw3",  "umfpack",  "cholmod",   "gomp",    "vomp"};
    (void)size;
    (void)data;
    for (size_t i = 0; i < sizeof interesting / sizeof *interesting; ++i)
        if (strstr(info->dlpi_name, interesting[i]) != NULL) {
            printf("  %s\n", info->dlpi_name);
            break;
        }
    return 0;
}

int main(void) {
    printf("libzrv.so with the reference back-end: a C program linked with -lzrv only\n");
    solve_linear_system();
    fourier_transform();
    services();
    demo_dfti();
    demo_vml();
    demo_vsl();
    demo_monte_carlo();
    demo_sparse_system();
    demo_spline();
    demo_poisson();
    printf("\n11. Loaded back-end libraries (the library and its back-end, then what the back-end wraps)\n");
    dl_iterate_phdr(show_object, NULL);
    printf("\n%s\n", failures == 0 ? "C demo: all results correct" : "C demo: SOME RESULTS ARE WRONG");
    return failures == 0 ? 0 : 1;
}
