// The replaceable routines: the error handler (XERBLA and its forms), the progress routine and the
// pivot routine, and their registration. (LSAME is OpenBLAS's: a forward like the others, so that
// OpenBLAS's own many calls of it are bound straight to it.)
//
// OpenBLAS and LAPACKE report an illegal argument by calling xerbla_ by name. That call goes
// through the process's global scope: to the application's own xerbla_ if it defines one,
// otherwise through the library's entry to the function here.
#include <atomic>
#include <cstdio>

#include "core.h"
#include "zrv_service.h"

namespace {
std::atomic<zrv_xerbla_t> registered_xerbla{nullptr};
}

// The standard LAPACK message: " ** On entry to NAME parameter number  N had an illegal value",
// with the name's trailing blanks removed and the number in a field of two. Unlike LAPACK's
// reference routine it returns instead of stopping the program, as OpenBLAS does.
ZRV_REF_EXPORT void xerbla_(const char *name, const int *info, int length) {
    if (zrv_xerbla_t handler = registered_xerbla.load()) {
        handler(name, info, length);
        return;
    }
    int n = 0;
    while (n < length && name[n] != '\0') ++n;
    while (n > 0 && name[n - 1] == ' ') --n;
    char number[8] = "**";
    if (*info >= -9 && *info <= 99) std::snprintf(number, sizeof number, "%2d", *info);
    std::printf(" ** On entry to %.*s parameter number %s had an illegal value\n", n, name, number);
    std::fflush(stdout);
}
ZRV_REF_EXPORT void XERBLA(const char *, const int *, int) ZRV_REF_ALIAS(xerbla_);
ZRV_REF_EXPORT void xerbla(const char *, const int *, int) ZRV_REF_ALIAS(xerbla_);
ZRV_REF_EXPORT void XERBLA_(const char *, const int *, int) ZRV_REF_ALIAS(xerbla_);
ZRV_REF_EXPORT void cdecl_xerbla(const char *, const int *, int) ZRV_REF_ALIAS(xerbla_);

// xerbla_ has default visibility in position-independent code, so even this call goes through
// the PLT and the global scope: an application's own xerbla_ receives it.
void zrv_ref::report_illegal_argument(const char *name, int position) {
    int length = 0;
    while (name[length] != '\0') ++length;
    xerbla_(name, &position, length);
}

ZRV_REF_EXPORT zrv_xerbla_t ZRV_SET_XERBLA(zrv_xerbla_t handler) { return registered_xerbla.exchange(handler); }

// Progress: the default routine asks to go on (0); a registered one decides instead.
using progress_t = zrv_progress_t;
namespace {
std::atomic<progress_t> registered_progress{nullptr};
}
ZRV_REF_EXPORT int zrv_progress_(int *thread, int *step, char *stage, int length) {
    progress_t handler = registered_progress.load();
    return handler != nullptr ? handler(thread, step, stage, length) : 0;
}
ZRV_REF_EXPORT int ZRV_PROGRESS(int *, int *, char *, int) ZRV_REF_ALIAS(zrv_progress_);
ZRV_REF_EXPORT int zrv_progress(int *, int *, char *, int) ZRV_REF_ALIAS(zrv_progress_);
ZRV_REF_EXPORT int ZRV_PROGRESS_(int *, int *, char *, int) ZRV_REF_ALIAS(zrv_progress_);
ZRV_REF_EXPORT int cdecl_progress(int *, int *, char *, int) ZRV_REF_ALIAS(zrv_progress_);
ZRV_REF_EXPORT progress_t ZRV_SET_PROGRESS(progress_t handler) { return registered_progress.exchange(handler); }

// Pivot: the default routine leaves the pivot unchanged (0); a registered one decides instead.
using pivot_t = zrv_pivot_t;
namespace {
std::atomic<pivot_t> registered_pivot{nullptr};
}
ZRV_REF_EXPORT int zrv_duraduv_pivot_(const double *aii, double *bii, const double *eps) {
    pivot_t handler = registered_pivot.load();
    return handler != nullptr ? handler(aii, bii, eps) : 0;
}
ZRV_REF_EXPORT int ZRV_DURADUV_PIVOT(const double *, double *, const double *) ZRV_REF_ALIAS(zrv_duraduv_pivot_);
ZRV_REF_EXPORT int zrv_duraduv_pivot(const double *, double *, const double *) ZRV_REF_ALIAS(zrv_duraduv_pivot_);
ZRV_REF_EXPORT int ZRV_DURADUV_PIVOT_(const double *, double *, const double *) ZRV_REF_ALIAS(zrv_duraduv_pivot_);
ZRV_REF_EXPORT int cdecl_duraduv_pivot(const double *, double *, const double *) ZRV_REF_ALIAS(zrv_duraduv_pivot_);
ZRV_REF_EXPORT pivot_t ZRV_SET_DURADUV_PIVOT(pivot_t handler) { return registered_pivot.exchange(handler); }
