// Prints the tuning answers of LAPACK (ILAENV, IPARMQ, IPARAM2STAGE) and the workspace that
// blocked and 2-stage drivers ask for, one line per query, from one library:
//
//   lapack_answers direct  OPENBLAS_FILE   OpenBLAS alone, opened by its path
//   lapack_answers library LIBZRV_FILE     libzrv.so, as an application linked with it sees it
//   lapack_answers lapacke LIBZRV_FILE     a small system solved by LAPACKE_dgesv through libzrv.so,
//                                          whose LAPACKE calls its own _work function
//
// Every call passes the CHARACTER lengths a Fortran caller passes. The workspace queries run
// inside the wrapped library, whose own ILAENV calls then travel through whatever the process
// binds them to: the two runs must print the same lines.
//
// Built a second time with ZRV_OWN_ILAENV, the program defines ilaenv_ itself, as an application
// that tunes its block sizes does: a block size of 7 for every routine, the library's answer
// otherwise. The wrapped library's blocked drivers must then use 7 in both runs.
#include <dlfcn.h>

#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void *library = nullptr;

template <typename F>
F function(const char *name) {
    void *address = dlsym(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "lapack_answers: no %s: %s\n", name, dlerror());
        std::exit(3);
    }
    return reinterpret_cast<F>(address);
}

using Inquiry = int (*)(const int *, const char *, const char *, const int *, const int *, const int *, const int *,
                        size_t, size_t);

struct TuningQuery {
    const char *function;  // ilaenv_, iparmq_ or iparam2stage_
    int ispec;
    const char *name, *opts;
    int n1, n2, n3, n4;
};

// Block sizes, minimum block sizes and crossovers of blocked routines; the Hessenberg QR's
// parameters (ILAENV 12-16, which asks IPARMQ); the 2-stage reduction's (17-21, IPARAM2STAGE).
const TuningQuery kTuning[] = {
    {"ilaenv_", 1, "DGEQRF", " ", 1000, 1000, -1, -1},
    {"ilaenv_", 2, "DGEQRF", " ", 1000, 1000, -1, -1},
    {"ilaenv_", 3, "DGEQRF", " ", 1000, 1000, -1, -1},
    {"ilaenv_", 1, "DSYTRD", "U", 1000, -1, -1, -1},
    {"ilaenv_", 1, "ZHETRD", "L", 1000, -1, -1, -1},
    {"ilaenv_", 1, "SGETRF", " ", 1000, 1000, -1, -1},
    {"ilaenv_", 1, "DORMQR", "LT", 1000, 1000, 1000, -1},
    {"ilaenv_", 12, "DHSEQR", "SV", 1000, 1, 1000, -1},
    {"ilaenv_", 17, "DSYTRD_2STAGE", "VN", 1000, -1, -1, -1},
    {"iparmq_", 13, "DHSEQR", "SV", 1000, 1, 1000, -1},
    {"iparmq_", 15, "ZHSEQR", "EN", 1000, 1, 1000, -1},
    {"iparam2stage_", 17, "DSYTRD_2STAGE", "VN", 1000, -1, -1, -1},
    {"iparam2stage_", 18, "DSYTRD_2STAGE", "VN", 1000, 64, -1, -1},
    {"iparam2stage_", 20, "ZHETRD_2STAGE", "NN", 1000, 64, 32, 4},
};

void print_tuning() {
    for (const TuningQuery &q : kTuning) {
        const int answer = function<Inquiry>(q.function)(&q.ispec, q.name, q.opts, &q.n1, &q.n2, &q.n3, &q.n4,
                                                         std::strlen(q.name), std::strlen(q.opts));
        std::printf("%s(%d, '%s', '%s', %d, %d, %d, %d) = %d\n", q.function, q.ispec, q.name, q.opts, q.n1, q.n2, q.n3,
                    q.n4, answer);
    }
}

// Workspace queries (LWORK = -1) at n = 1000: what the driver asks for in WORK(1) (and IWORK(1)).
constexpr int kN = 1000;
const int n = kN, minus_one = -1, one = 1;
double d[4], iwd[1];
std::complex<double> z[4];
int iw[4], info;

void report(const char *name, double work) { std::printf("%s lwork %.0f info %d\n", name, work, info); }
void report(const char *name, double work, int iwork) {
    std::printf("%s lwork %.0f liwork %d info %d\n", name, work, iwork, info);
}

void print_workspaces() {
    using geqrf_t = void (*)(const int *, const int *, double *, const int *, double *, double *, const int *, int *);
    function<geqrf_t>("dgeqrf_")(&n, &n, d, &n, d, d, &minus_one, &info);
    report("DGEQRF", d[0]);
    function<geqrf_t>("dgelqf_")(&n, &n, d, &n, d, d, &minus_one, &info);
    report("DGELQF", d[0]);

    using sytrd_t = void (*)(const char *, const int *, double *, const int *, double *, double *, double *, double *,
                             const int *, int *, size_t);
    function<sytrd_t>("dsytrd_")("U", &n, d, &n, d, d, d, d, &minus_one, &info, 1);
    report("DSYTRD", d[0]);

    using gesvd_t =
        void (*)(const char *, const char *, const int *, const int *, double *, const int *, double *, double *,
                 const int *, double *, const int *, double *, const int *, int *, size_t, size_t);
    function<gesvd_t>("dgesvd_")("A", "A", &n, &n, d, &n, d, d, &n, d, &n, d, &minus_one, &info, 1, 1);
    report("DGESVD", d[0]);

    using syevd_t = void (*)(const char *, const char *, const int *, double *, const int *, double *, double *,
                             const int *, int *, const int *, int *, size_t, size_t);
    function<syevd_t>("dsyevd_")("V", "U", &n, d, &n, d, d, &minus_one, iw, &minus_one, &info, 1, 1);
    report("DSYEVD", d[0], iw[0]);
    function<syevd_t>("dsyevd_2stage_")("N", "U", &n, d, &n, d, d, &minus_one, iw, &minus_one, &info, 1, 1);
    report("DSYEVD_2STAGE", d[0], iw[0]);

    using sygv_t = void (*)(const int *, const char *, const char *, const int *, double *, const int *, double *,
                            const int *, double *, double *, const int *, int *, size_t, size_t);
    function<sygv_t>("dsygv_2stage_")(&one, "N", "U", &n, d, &n, d, &n, d, d, &minus_one, &info, 1, 1);
    report("DSYGV_2STAGE", d[0]);

    using geev_t = void (*)(const char *, const char *, const int *, double *, const int *, double *, double *,
                            double *, const int *, double *, const int *, double *, const int *, int *, size_t, size_t);
    function<geev_t>("dgeev_")("V", "V", &n, d, &n, d, d, d, &n, d, &n, d, &minus_one, &info, 1, 1);
    report("DGEEV", d[0]);

    using zgeqrf_t = void (*)(const int *, const int *, std::complex<double> *, const int *, std::complex<double> *,
                              std::complex<double> *, const int *, int *);
    function<zgeqrf_t>("zgeqrf_")(&n, &n, z, &n, z, z, &minus_one, &info);
    report("ZGEQRF", z[0].real());

    using zheevd_t =
        void (*)(const char *, const char *, const int *, std::complex<double> *, const int *, double *,
                 std::complex<double> *, const int *, double *, const int *, int *, const int *, int *, size_t, size_t);
    function<zheevd_t>("zheevd_2stage_")("N", "L", &n, z, &n, d, z, &minus_one, iwd, &minus_one, iw, &minus_one, &info,
                                         1, 1);
    report("ZHEEVD_2STAGE", z[0].real(), iw[0]);

    using sgeqrf_t = void (*)(const int *, const int *, float *, const int *, float *, float *, const int *, int *);
    float s[4];
    function<sgeqrf_t>("sgeqrf_")(&n, &n, s, &n, s, s, &minus_one, &info);
    report("SGEQRF", s[0]);
}

}  // namespace

#ifdef ZRV_OWN_ILAENV
// The application's block sizes: 7 for every blocked routine, and the library's answer for the
// rest of the questions (looked up in the library this run uses).
int own_ilaenv_calls = 0;
extern "C" __attribute__((visibility("default"))) int ilaenv_(const int *ispec, const char *name, const char *opts,
                                                              const int *n1, const int *n2, const int *n3,
                                                              const int *n4, size_t name_length, size_t opts_length) {
    ++own_ilaenv_calls;
    if (*ispec == 1) return 7;
    static Inquiry library_ilaenv = reinterpret_cast<Inquiry>(dlsym(library, "ilaenv_"));
    return library_ilaenv(ispec, name, opts, n1, n2, n3, n4, name_length, opts_length);
}
#endif

void solve_with_lapacke() {
    using gesv_t = int (*)(int, int, int, double *, int, int *, double *, int);
    double a[9] = {4, 1, 0, 1, 3, 1, 0, 1, 2}, b[3] = {6, 10, 8};  // row-major; x = (1, 2, 3)
    int pivots[3];
    const int status = function<gesv_t>("LAPACKE_dgesv")(101, 3, 1, a, 3, pivots, b, 1);
    std::printf("LAPACKE_dgesv info %d x %.12f %.12f %.12f\n", status, b[0], b[1], b[2]);
}

int main(int argc, char **argv) {
    const bool lapacke = argc == 3 && std::strcmp(argv[1], "lapacke") == 0;
    if (argc != 3 || (std::strcmp(argv[1], "direct") != 0 && std::strcmp(argv[1], "library") != 0 && !lapacke)) {
        std::fprintf(stderr, "usage: lapack_answers direct OPENBLAS_FILE | library|lapacke LIBZRV_FILE\n");
        return 2;
    }
    // The library is global, as for a program linked with it: the wrapped library's calls by name
    // bind to it. OpenBLAS alone stays local, as nothing else defines its names.
    library = dlopen(argv[2], RTLD_NOW | (std::strcmp(argv[1], "direct") != 0 ? RTLD_GLOBAL : RTLD_LOCAL));
    if (library == nullptr) {
        std::fprintf(stderr, "lapack_answers: %s\n", dlerror());
        return 3;
    }
    if (lapacke) {
        solve_with_lapacke();
        return 0;
    }
    print_tuning();
    print_workspaces();
#ifdef ZRV_OWN_ILAENV
    std::printf("own ilaenv_ called: %s\n", own_ilaenv_calls > 0 ? "yes" : "no");
#endif
    return 0;
}
