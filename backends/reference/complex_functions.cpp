// The gfortran-convention side of the complex-valued functions (complex_functions.S): where each
// one's implementation lives, and the sparse dot products that OpenBLAS does not have.
#include <cstdint>
#include <cstring>

#include "core.h"

namespace {
using c8 = __complex__ float;
using c16 = __complex__ double;

// Sum over the nonzeros of x(i) * y(indx(i)) or conj(x(i)) * y(indx(i)); indices count from 1.
template <typename T, bool conjugate>
T sparse_dot(const int *nz, const T *x, const int *indx, const T *y) {
    T sum = 0;
    for (int i = 0; i < *nz; ++i) sum += (conjugate ? ~x[i] : x[i]) * y[indx[i] - 1];
    return sum;
}

// The CBLAS forms: N by value, the result through its address, and the indices counting from 0
// as C arrays do.
template <typename T, bool conjugate>
void cblas_sparse_dot(int n, const void *x, const int *indx, const void *y, void *dot) {
    const T *xs = static_cast<const T *>(x), *ys = static_cast<const T *>(y);
    T sum = 0;
    for (int i = 0; i < n; ++i) sum += (conjugate ? ~xs[i] : xs[i]) * ys[indx[i]];
    std::memcpy(dot, &sum, sizeof sum);
}
}  // namespace

ZRV_REF_EXPORT void cblas_cdotci_sub(int n, const void *x, const int *indx, const void *y, void *dot) {
    cblas_sparse_dot<c8, true>(n, x, indx, y, dot);
}
ZRV_REF_EXPORT void cblas_cdotui_sub(int n, const void *x, const int *indx, const void *y, void *dot) {
    cblas_sparse_dot<c8, false>(n, x, indx, y, dot);
}
ZRV_REF_EXPORT void cblas_zdotci_sub(int n, const void *x, const int *indx, const void *y, void *dot) {
    cblas_sparse_dot<c16, true>(n, x, indx, y, dot);
}
ZRV_REF_EXPORT void cblas_zdotui_sub(int n, const void *x, const int *indx, const void *y, void *dot) {
    cblas_sparse_dot<c16, false>(n, x, indx, y, dot);
}

extern "C" {
ZRV_REF_HIDDEN c8 zrv_ref_cdotci(const int *nz, const c8 *x, const int *indx, const c8 *y) {
    return sparse_dot<c8, true>(nz, x, indx, y);
}
ZRV_REF_HIDDEN c8 zrv_ref_cdotui(const int *nz, const c8 *x, const int *indx, const c8 *y) {
    return sparse_dot<c8, false>(nz, x, indx, y);
}
ZRV_REF_HIDDEN c16 zrv_ref_zdotci(const int *nz, const c16 *x, const int *indx, const c16 *y) {
    return sparse_dot<c16, true>(nz, x, indx, y);
}
ZRV_REF_HIDDEN c16 zrv_ref_zdotui(const int *nz, const c16 *x, const int *indx, const c16 *y) {
    return sparse_dot<c16, false>(nz, x, indx, y);
}
}

namespace {
struct ComplexFunction {
    const char *name;
    zrv_ref::Library library;  // kLibraries: implemented here
    const char *symbol;
    void *own;
};

#define ZRV_COMPLEX_WRAPPED(name, precision, arguments, library, symbol) {#name, zrv_ref::library, #symbol, nullptr},
#define ZRV_COMPLEX_OWN(name, precision, arguments, function) \
    {#name, zrv_ref::kLibraries, nullptr, reinterpret_cast<void *>(function)},
const ComplexFunction kComplexFunctions[] = {
#include "complex_functions.def"
};
#undef ZRV_COMPLEX_WRAPPED
#undef ZRV_COMPLEX_OWN

void *gnu_convention(const ComplexFunction &f) {
    return f.library == zrv_ref::kLibraries ? f.own : zrv_ref::required_symbol(f.library, f.symbol);
}
}  // namespace

// For complex_functions.S: the function in gfortran's convention (low word) and whether the
// caller is one of the wrapped libraries (high word).
extern "C" ZRV_REF_HIDDEN uint64_t zrv_ref_complex_target(int index, const void *return_address) {
    const auto address = reinterpret_cast<uintptr_t>(gnu_convention(kComplexFunctions[index]));
    return static_cast<uint64_t>(address) | (static_cast<uint64_t>(zrv_ref::called_from_backend(return_address)) << 32);
}

// For the interface layer libzrv_gf.so: NAME's function in gfortran's convention, or null.
ZRV_REF_EXPORT void *zrv_reference_gnu_complex(const char *name) {
    for (const ComplexFunction &f : kComplexFunctions)
        if (std::strcmp(f.name, name) == 0) return gnu_convention(f);
    return nullptr;
}
