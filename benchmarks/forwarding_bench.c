/* Cost of a call through libzrv.so against a direct call of the same back-end function, for a
 * service entry (no arguments), a pass-through entry (DDOT, five words) and a length-appending
 * entry (DGEMM, thirteen words and two hidden lengths).
 *
 *   forwarding_bench time [N]    wall time per call, direct and through the library, and ratio
 *   forwarding_bench loops N     only runs the loops (for callgrind, which counts instructions)
 *
 * The back-end is the trivial one built beside this program; run with
 * LD_LIBRARY_PATH=<that directory> ZRV_THREADING_LAYER=seq. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef int (*service_fn)(void);
typedef double (*dot_fn)(const int *, const double *, const int *, const double *, const int *);
typedef void (*gemm_fn)(const char *, const char *, const int *, const int *, const int *, const double *,
                        const double *, const int *, const double *, const int *, const double *, double *, const int *,
                        size_t, size_t);

static volatile double sink;
static const int one = 1;
static double x[1], y[1];

/* Each loop is its own function so that callgrind reports its inclusive cost. */
#define LOOPS(kind)                                                                                        \
    __attribute__((noinline)) void loop_##kind##_service(service_fn f, long n) {                           \
        for (long i = 0; i < n; ++i) sink = f();                                                           \
    }                                                                                                      \
    __attribute__((noinline)) void loop_##kind##_dot(dot_fn f, long n) {                                   \
        for (long i = 0; i < n; ++i) sink = f(&one, x, &one, y, &one);                                     \
    }                                                                                                      \
    __attribute__((noinline)) void loop_##kind##_gemm(gemm_fn f, long n) {                                 \
        for (long i = 0; i < n; ++i) f("N", "N", &one, &one, &one, x, x, &one, y, &one, y, y, &one, 1, 1); \
    }
LOOPS(direct)
LOOPS(entry)

static void *must(void *p, const char *what) {
    if (p == NULL) {
        fprintf(stderr, "forwarding_bench: %s: %s\n", what, dlerror());
        exit(2);
    }
    return p;
}

static double seconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
    const char *mode = argc > 1 ? argv[1] : "time";
    const long n = argc > 2 ? atol(argv[2]) : 20000000L;
    void *zrv = must(dlopen("libzrv.so.0", RTLD_NOW | RTLD_GLOBAL), "libzrv.so.0");
    void *core = must(dlopen("libzrv_core.so", RTLD_NOW | RTLD_GLOBAL), "libzrv_core.so");

    service_fn service_direct = (service_fn)must(dlsym(core, "ZRV_GET_MAX_THREADS"), "core service");
    dot_fn dot_direct = (dot_fn)must(dlsym(core, "DDOT"), "core DDOT");
    gemm_fn gemm_direct = (gemm_fn)must(dlsym(core, "DGEMM"), "core DGEMM");
    service_fn service_entry = (service_fn)must(dlsym(zrv, "zrv_get_max_threads"), "entry service");
    dot_fn dot_entry = (dot_fn)must(dlsym(zrv, "ddot_"), "entry ddot_");
    gemm_fn gemm_entry = (gemm_fn)must(dlsym(zrv, "dgemm_"), "entry dgemm_");

    /* First calls resolve the entries; they are not measured. */
    loop_entry_service(service_entry, 1);
    loop_entry_dot(dot_entry, 1);
    loop_entry_gemm(gemm_entry, 1);

    if (strcmp(mode, "loops") == 0) {
        loop_direct_service(service_direct, n);
        loop_entry_service(service_entry, n);
        loop_direct_dot(dot_direct, n);
        loop_entry_dot(dot_entry, n);
        loop_direct_gemm(gemm_direct, n);
        loop_entry_gemm(gemm_entry, n);
        return 0;
    }

    printf("%-24s %12s %12s %8s\n", "entry", "direct ns", "entry ns", "ratio");
#define TIME(label, kind)                                                                                              \
    do {                                                                                                               \
        double t0 = seconds();                                                                                         \
        loop_direct_##kind(kind##_direct, n);                                                                          \
        double t1 = seconds();                                                                                         \
        loop_entry_##kind(kind##_entry, n);                                                                            \
        double t2 = seconds();                                                                                         \
        printf("%-24s %12.2f %12.2f %8.2f\n", label, (t1 - t0) * 1e9 / n, (t2 - t1) * 1e9 / n, (t2 - t1) / (t1 - t0)); \
    } while (0)
    TIME("zrv_get_max_threads", service);
    TIME("ddot_ (pass-through)", dot);
    TIME("dgemm_ (appends 1, 1)", gemm);
    return 0;
}
