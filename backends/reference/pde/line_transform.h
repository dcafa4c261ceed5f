// One-dimensional real transforms on FFTW3's r2r plans: the six published trigonometric transforms
// with their published index ranges and scaling, and the real DFT the solvers use along periodic
// directions. Shared by the trigonometric-transform routines and the Helmholtz solvers.
#pragma once

#include "../core.h"

namespace zrv_pde {

// The most grid points a transform or a solver accepts (their arrays stay far below 2 GiB).
constexpr long long kMaxPoints = 1LL << 26;

enum TransformType {
    kSine = 0,
    kCosine = 1,
    kStaggeredCosine = 2,
    kStaggeredSine = 3,
    kStaggered2Cosine = 4,
    kStaggered2Sine = 5,
    kPeriodic = 6,  // internal: FFTW's halfcomplex real DFT of f[0 .. n-1]
};

// A transform of size N of one TYPE, computed in place on the caller's array through an internal
// buffer (so that FFTW's plans never depend on the caller's alignment). Not for concurrent use.
template <typename T>
struct LineTransform {
    int n = 0, type = -1;
    int first = 0, count = 0;  // the entries f[first .. first+count-1] the transform reads and writes
    T *buffer = nullptr;
    void *forward_plan = nullptr, *backward_plan = nullptr;

    // False when memory or an FFTW plan is unavailable (nothing is then held).
    bool create(int transform_type, int size);
    void destroy();
    // The published forward and backward transforms of F; SCALED false leaves out the factors
    // (forward 1/n, backward 1/2; the periodic DFT's backward 1/n).
    void forward(T *f, bool scaled = true) const;
    void backward(T *f, bool scaled = true) const;
};

extern template struct LineTransform<double>;
extern template struct LineTransform<float>;

}  // namespace zrv_pde
