// The trigonometric transforms as FFTW r2r kinds. With the published definitions (n intervals):
//   sine            f[1..n-1]  forward RODFT00/n   backward RODFT00/2   (DST-I both ways)
//   cosine          f[0..n]    forward REDFT00/n   backward REDFT00/2   (DCT-I)
//   staggered cos   f[0..n-1]  forward REDFT01/n   backward REDFT10/2   (DCT-III, DCT-II)
//   staggered sine  f[1..n]    forward RODFT01/n   backward RODFT10/2   (DST-III, DST-II)
//   staggered2 cos  f[0..n-1]  forward REDFT11/n   backward REDFT11/2   (DCT-IV)
//   staggered2 sine f[0..n-1]  forward RODFT11/n   backward RODFT11/2   (DST-IV)
// FFTW's unnormalised kinds carry the factor 2 of the published sums and the half weights of the
// end points, so only the scaling remains. FFTW is reached through its own handles only.
#include "line_transform.h"

#include <fftw3.h>

#include <cstdlib>

namespace zrv_pde {
namespace {

void *fftw_slots[2][3];  // [precision][plan, execute, destroy]

template <typename T>
struct Fftw;

template <>
struct Fftw<double> {
    static void *plan(int n, double *data, int kind) {
        auto f = zrv_ref::cached_function<fftw_plan(int, double *, double *, fftw_r2r_kind, unsigned)>(
            fftw_slots[0][0], zrv_ref::FFTW3, "fftw_plan_r2r_1d");
        return f(n, data, data, static_cast<fftw_r2r_kind>(kind), FFTW_ESTIMATE);
    }
    static void execute(void *plan) {
        zrv_ref::cached_function<void(fftw_plan)>(fftw_slots[0][1], zrv_ref::FFTW3,
                                                  "fftw_execute")(static_cast<fftw_plan>(plan));
    }
    static void destroy(void *plan) {
        zrv_ref::cached_function<void(fftw_plan)>(fftw_slots[0][2], zrv_ref::FFTW3,
                                                  "fftw_destroy_plan")(static_cast<fftw_plan>(plan));
    }
};

template <>
struct Fftw<float> {
    static void *plan(int n, float *data, int kind) {
        auto f = zrv_ref::cached_function<fftwf_plan(int, float *, float *, fftwf_r2r_kind, unsigned)>(
            fftw_slots[1][0], zrv_ref::FFTW3F, "fftwf_plan_r2r_1d");
        return f(n, data, data, static_cast<fftwf_r2r_kind>(kind), FFTW_ESTIMATE);
    }
    static void execute(void *plan) {
        zrv_ref::cached_function<void(fftwf_plan)>(fftw_slots[1][1], zrv_ref::FFTW3F,
                                                   "fftwf_execute")(static_cast<fftwf_plan>(plan));
    }
    static void destroy(void *plan) {
        zrv_ref::cached_function<void(fftwf_plan)>(fftw_slots[1][2], zrv_ref::FFTW3F,
                                                   "fftwf_destroy_plan")(static_cast<fftwf_plan>(plan));
    }
};

struct Layout {
    int first, count_offset;  // count = n + count_offset
    int forward_kind, backward_kind;
};

constexpr Layout kLayouts[] = {
    {1, -1, FFTW_RODFT00, FFTW_RODFT00},  // sine
    {0, 1, FFTW_REDFT00, FFTW_REDFT00},   // cosine
    {0, 0, FFTW_REDFT01, FFTW_REDFT10},   // staggered cosine
    {1, 0, FFTW_RODFT01, FFTW_RODFT10},   // staggered sine
    {0, 0, FFTW_REDFT11, FFTW_REDFT11},   // staggered2 cosine
    {0, 0, FFTW_RODFT11, FFTW_RODFT11},   // staggered2 sine
    {0, 0, FFTW_R2HC, FFTW_HC2R},         // periodic
};

}  // namespace

template <typename T>
bool LineTransform<T>::create(int transform_type, int size) {
    destroy();
    // Sizes whose buffer could not be addressed are refused before any arithmetic overflows.
    if (transform_type < 0 || transform_type > kPeriodic || size < 1 || size > kMaxPoints) return false;
    const Layout &layout = kLayouts[transform_type];
    n = size;
    type = transform_type;
    first = layout.first;
    count = size + layout.count_offset;
    if (count <= 0) return true;  // nothing to transform (the sine transform of one interval)
    buffer = static_cast<T *>(std::malloc(sizeof(T) * static_cast<size_t>(count)));
    if (buffer == nullptr) return false;
    forward_plan = Fftw<T>::plan(count, buffer, layout.forward_kind);
    backward_plan = Fftw<T>::plan(count, buffer, layout.backward_kind);
    if (forward_plan == nullptr || backward_plan == nullptr) {
        destroy();
        return false;
    }
    return true;
}

template <typename T>
void LineTransform<T>::destroy() {
    if (forward_plan != nullptr) Fftw<T>::destroy(forward_plan);
    if (backward_plan != nullptr) Fftw<T>::destroy(backward_plan);
    std::free(buffer);
    forward_plan = backward_plan = nullptr;
    buffer = nullptr;
    count = 0;
}

template <typename T>
void LineTransform<T>::forward(T *f, bool scaled) const {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) buffer[i] = f[first + i];
    Fftw<T>::execute(forward_plan);
    const T scale = (scaled && type != kPeriodic) ? T(1) / T(n) : T(1);
    for (int i = 0; i < count; ++i) f[first + i] = buffer[i] * scale;
}

template <typename T>
void LineTransform<T>::backward(T *f, bool scaled) const {
    if (count <= 0) return;
    for (int i = 0; i < count; ++i) buffer[i] = f[first + i];
    Fftw<T>::execute(backward_plan);
    const T scale = !scaled ? T(1) : type == kPeriodic ? T(1) / T(n) : T(0.5);
    for (int i = 0; i < count; ++i) f[first + i] = buffer[i] * scale;
}

template struct LineTransform<double>;
template struct LineTransform<float>;

}  // namespace zrv_pde
