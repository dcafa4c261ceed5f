// Vector kernels through OpenBLAS and the diagnostics of the family.
#include "common.h"

#include <cstdio>
#include <cstring>

namespace zrv_ref {
namespace iterative {
namespace {

using Dot = double(const int *, const double *, const int *, const double *, const int *);
using Nrm2 = double(const int *, const double *, const int *);
using Axpy = void(const int *, const double *, const double *, const int *, double *, const int *);
using Copy = void(const int *, const double *, const int *, double *, const int *);
using Scal = void(const int *, const double *, double *, const int *);

// Each slot caches its function's address on first use, so the library lookup happens once per
// kernel.
void *dot_slot, *nrm2_slot, *axpy_slot, *copy_slot, *scal_slot;
// Every kernel uses unit stride. The Fortran BLAS entry points take all arguments by address,
// hence &n and &alpha.
const int kOne = 1;

// One line of the catalogue with its placeholders filled from ARGS (consumed in order).
void print_line(const char *format, const double *args, int nargs, int *used) {
    // "%s" prints the next argument truncated to an integer, "%e" prints it in exponent form and
    // "%%" prints one percent sign. For example, "%s of %e" with {3, 0.5} prints "3 of
    // 5.000000e-01".
    for (const char *p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'e')) {
            // Missing arguments print as 0 but still advance USED, so later placeholders stay
            // aligned.
            double value = *used < nargs ? args[*used] : 0.0;
            ++*used;
            if (p[1] == 's')
                std::printf("%lld", static_cast<long long>(value));
            else
                std::printf("%e", value);
            // Skips the conversion letter. A lone "%" at the end of the line is printed as it
            // stands.
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            std::putchar('%');
            ++p;
        } else {
            std::putchar(*p);
        }
    }
    std::putchar('\n');
}

}  // namespace

double dot(int n, const double *x, const double *y) {
    return cached_function<Dot>(dot_slot, OPENBLAS, "ddot_")(&n, x, &kOne, y, &kOne);
}

double norm2(int n, const double *x) { return cached_function<Nrm2>(nrm2_slot, OPENBLAS, "dnrm2_")(&n, x, &kOne); }

void axpy(int n, double alpha, const double *x, double *y) {
    cached_function<Axpy>(axpy_slot, OPENBLAS, "daxpy_")(&n, &alpha, x, &kOne, y, &kOne);
}

void copy(int n, const double *x, double *y) {
    cached_function<Copy>(copy_slot, OPENBLAS, "dcopy_")(&n, x, &kOne, y, &kOne);
}

void scal(int n, double alpha, double *x) {
    cached_function<Scal>(scal_slot, OPENBLAS, "dscal_")(&n, &alpha, x, &kOne);
}

// Prints the header line, then COUNT consecutive catalogue lines starting at FIRST. All of them
// draw from one shared ARGS cursor, so arguments are consumed across lines in order.
void report(int header, int first, int count, const double *args, int nargs) {
    std::fputs(message_text(header), stdout);
    std::putchar('\n');
    int used = 0;
    for (int i = 0; i < count; ++i) print_line(message_text(first + i), args, nargs, &used);
    std::fflush(stdout);
}

}  // namespace iterative
}  // namespace zrv_ref
