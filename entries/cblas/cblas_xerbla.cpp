// The CBLAS error reporters. They pass the routine's name, the address of a copy of the error
// number and the name's length (at most 4,096 characters are measured) to cdecl_xerbla.
//
// cdecl_xerbla is called by its exported name through the dynamic binding (a PLT call), not by a
// direct call to the library's own entry: an application that defines cdecl_xerbla receives the
// report, and otherwise the library's entry forwards it to the back-end.
#include <cstddef>

#include "../../service/service_internal.h"

extern "C" __attribute__((visibility("default"))) void cdecl_xerbla(const char *name, const int *info, int length);

namespace {
void report(const char *name, int error) {
    const int info = error;
    cdecl_xerbla(name, &info, static_cast<int>(zrv_strnlen_s(name, zrv::kStrMax)));
}
}  // namespace

ZRV_EXPORT void cblas_xerbla(const char *name, int error) { report(name, error); }

// An allocation failure, reported with the error number 1000.
ZRV_EXPORT void cblas_xerbla_malloc_error(const char *name) { report(name, 1000); }
