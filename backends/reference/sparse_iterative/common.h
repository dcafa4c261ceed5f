// Internals shared by the iterative solvers, the incomplete factorisations and the checker: the
// vector kernels (OpenBLAS, unit strides) and the diagnostics printed when the caller's switches ask.
#pragma once

#include "../core.h"

namespace zrv_ref {
namespace iterative {

// Vector kernels of OpenBLAS over N contiguous doubles.
ZRV_REF_HIDDEN double dot(int n, const double *x, const double *y);
ZRV_REF_HIDDEN double norm2(int n, const double *x);
ZRV_REF_HIDDEN void axpy(int n, double alpha, const double *x, double *y);  // y += alpha x
ZRV_REF_HIDDEN void copy(int n, const double *x, double *y);
ZRV_REF_HIDDEN void scal(int n, double alpha, double *x);

// Message headers of tables/messages.def.
enum Header {
    kFgmresError = 399,
    kFgmresWarning = 400,
    kCgError = 401,
    kCgWarning = 402,
    kIlu0Error = 403,
    kIlu0Warning = 404,
    kIlutError = 405,
    kIlutWarning = 406
};

// Prints header HEADER followed by the COUNT consecutive message lines from FIRST (each line's
// "%s"/"%e" takes the next value of ARGS, integers printed as text), to standard output: the
// family's output unit 6 and every other unit alike (no log files).
ZRV_REF_HIDDEN void report(int header, int first, int count, const double *args = nullptr, int nargs = 0);

}  // namespace iterative
}  // namespace zrv_ref
