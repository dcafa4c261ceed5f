// Multivariate normal distribution: n vectors of dimension dimen, vector k at r[k dimen], each
// a + T z with the mean a[0..dimen), T the lower-triangular factor of the covariance T T^T (its
// Cholesky factor) and z dimen standard normal values. The n dimen values of z are those of the
// Gaussian distribution of the same method number (BOXMULLER, BOXMULLER2, ICDF) for n dimen values
// at once: the stream advances as for that call, and BOXMULLER2's pairs run across vectors.
// T's element (i, j), j <= i, is read from
//   FULL      t[i dimen + j]: the lower triangle of a row-major array, which is the upper
//             triangle of a column-major (Fortran) array holding T^T;
//   PACKED    t[i (i + 1) / 2 + j]: the lower triangle packed by rows (the upper triangle of T^T
//             packed by columns);
//   DIAGONAL  t[i], T diagonal;
// and no other element is. z is written to r first (in the result's precision, by the Gaussian
// function) and each vector is then transformed in place from its last value down, in the next
// wider type. Refused with VSL_ERROR_BADARGS: dimen < 1, an unknown storage, n dimen values or a
// factor that could not be addressed, and a mean or read element of T that is not finite.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

// The number of elements of T that a storage holds.
uint64_t factor_elements(int storage, uint64_t dimen) {
    switch (storage) {
    case VSL_MATRIX_STORAGE_FULL: return dimen * dimen;
    case VSL_MATRIX_STORAGE_PACKED: return dimen * (dimen + 1) / 2;
    default: return dimen;
    }
}

template <typename T>
class Factor {
public:
    Factor(const T *t, int dimen, int storage) : t_(t), dimen_(dimen), storage_(storage) {}

    // Element (i, j) of T, j <= i.
    T operator()(int i, int j) const {
        switch (storage_) {
        case VSL_MATRIX_STORAGE_FULL: return t_[size_t(i) * size_t(dimen_) + size_t(j)];
        case VSL_MATRIX_STORAGE_PACKED: return t_[size_t(i) * size_t(i + 1) / 2 + size_t(j)];
        default: return i == j ? t_[i] : T(0);
        }
    }

    bool finite_elements() const {
        for (int i = 0; i < dimen_; ++i)
            for (int j = storage_ == VSL_MATRIX_STORAGE_DIAGONAL ? i : 0; j <= i; ++j)
                if (!finite((*this)(i, j))) return false;
        return true;
    }

private:
    const T *t_;
    int dimen_, storage_;
};

int standard_normals(int method, VSLStreamStatePtr stream, int n, float *r) {
    return vsRngGaussian(method, stream, n, r, 0.0f, 1.0f);
}
int standard_normals(int method, VSLStreamStatePtr stream, int n, double *r) {
    return vdRngGaussian(method, stream, n, r, 0.0, 1.0);
}

template <typename T>
int gaussian_mv(int method, VSLStreamStatePtr stream, int n, T *r, int dimen, int storage, const T *a, const T *t) {
    const bool known = method == VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER ||
                       method == VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER2 || method == VSL_RNG_METHOD_GAUSSIANMV_ICDF;
    Source source;
    const int status = check_call(stream, known, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    const bool known_storage = storage == VSL_MATRIX_STORAGE_FULL || storage == VSL_MATRIX_STORAGE_PACKED ||
                               storage == VSL_MATRIX_STORAGE_DIAGONAL;
    if (dimen < 1 || !known_storage) return VSL_ERROR_BADARGS;
    const uint64_t values = uint64_t(n) * uint64_t(dimen);
    if (values > uint64_t(std::numeric_limits<int>::max()) ||
        factor_elements(storage, uint64_t(dimen)) > std::numeric_limits<size_t>::max() / sizeof(T))
        return VSL_ERROR_BADARGS;
    if (n == 0) return VSL_STATUS_OK;
    if (a == nullptr || t == nullptr) return VSL_ERROR_NULL_PTR;
    const Factor<T> factor(t, dimen, storage);
    for (int i = 0; i < dimen; ++i)
        if (!finite(a[i])) return VSL_ERROR_BADARGS;
    if (!factor.finite_elements()) return VSL_ERROR_BADARGS;

    const int normals = standard_normals(method, stream, static_cast<int>(values), r);
    if (normals != VSL_STATUS_OK) return normals;
    using C = typename Wider<T>::type;
    for (int k = 0; k < n; ++k) {
        T *x = r + size_t(k) * size_t(dimen);
        // Row i reads z[0..i], so going down from the last row leaves every z it needs in place.
        for (int i = dimen - 1; i >= 0; --i) {
            C sum = C(a[i]);
            if (storage == VSL_MATRIX_STORAGE_DIAGONAL) {
                sum += C(factor(i, i)) * C(x[i]);
            } else {
                for (int j = 0; j <= i; ++j) sum += C(factor(i, j)) * C(x[j]);
            }
            x[i] = stored(static_cast<T>(sum));
        }
    }
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngGaussianMV(int method, VSLStreamStatePtr stream, int n, float *r, int dimen, int mstorage,
                                   const float *a, const float *t) {
    return gaussian_mv(method, stream, n, r, dimen, mstorage, a, t);
}

ZRV_REF_EXPORT int vdRngGaussianMV(int method, VSLStreamStatePtr stream, int n, double *r, int dimen, int mstorage,
                                   const double *a, const double *t) {
    return gaussian_mv(method, stream, n, r, dimen, mstorage, a, t);
}
