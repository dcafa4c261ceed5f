// Running a convolution or correlation task: the checks of the arrays and strides, the copies of
// x and y into packed arrays of the internal precision, the choice of the method, and the
// results written into z. The results are computed into a buffer of their own and written last,
// so that z is untouched on failure and may overlap x or y.
#include <cstdlib>

#include "convolution_task.h"
#include "core.h"

namespace zrv_ref::vsl::cc {
namespace {

// A packed array of `count` elements of `components` W each, freed at the end of its scope.
template <typename W>
class Buffer {
public:
    Buffer(int64_t count, int components) {
        const uint64_t values = static_cast<uint64_t>(count) * static_cast<uint64_t>(components);
        if (values <= SIZE_MAX / sizeof(W)) data_ = static_cast<W *>(std::malloc(values * sizeof(W)));
    }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;
    ~Buffer() { std::free(data_); }
    W *get() const { return data_; }

private:
    W *data_ = nullptr;
};

int64_t element_count(const Layout &layout) {
    int64_t product = 1;
    for (int k = 0; k < layout.dims; ++k) product *= layout.shape[k];
    return product;
}

template <typename R, typename W>
void gather(const Layout &layout, const R *from, int components, W *to) {
    for_each_position(layout, [&](int64_t position) {
        for (int c = 0; c < components; ++c) *to++ = W(from[position * components + c]);
    });
}

template <typename R, typename W>
void scatter(const Layout &layout, const W *from, int components, R *to) {
    for_each_position(layout, [&](int64_t position) {
        for (int c = 0; c < components; ++c) to[position * components + c] = R(*from++);
    });
}

// A layout from a task's shape and a caller's strides, or false for a stride of 0.
bool strided(int dims, const int *shape, const int *stride, Layout *layout) {
    layout->dims = dims;
    for (int k = 0; k < dims; ++k) {
        if (stride[k] == 0) return false;
        layout->shape[k] = shape[k];
        layout->stride[k] = stride[k];
    }
    return true;
}

// The packed layout of a task's fixed x: last dimension contiguous.
Layout packed(int dims, const int *shape) {
    Layout layout{dims, {}, {}};
    int64_t step = 1;
    for (int k = dims - 1; k >= 0; --k) {
        layout.shape[k] = shape[k];
        layout.stride[k] = step;
        step *= shape[k];
    }
    return layout;
}

template <typename R, typename W>
int compute(const Task &task, const Problem &problem, const Layout &xl, const R *x, const Layout &yl, const R *y,
            const Layout &zl, R *z) {
    const int components = task.type.complex ? 2 : 1;
    Buffer<W> xw(element_count(xl), components), yw(element_count(yl), components), out(element_count(zl), components);
    if (xw.get() == nullptr || yw.get() == nullptr || out.get() == nullptr) return VSL_CC_ERROR_ALLOCATION_FAILURE;
    gather(xl, x, components, xw.get());
    gather(yl, y, components, yw.get());
    const bool fft = task.mode == VSL_CONV_MODE_FFT || (task.mode == VSL_CONV_MODE_AUTO && prefers_fft(problem));
    if (fft) {
        const int status = by_fft(problem, xw.get(), yw.get(), out.get());
        if (status != VSL_STATUS_OK) return status;
    } else {
        direct(problem, xw.get(), yw.get(), out.get());
    }
    scatter(zl, out.get(), components, z);
    return VSL_STATUS_OK;
}

template <typename R>
int compute_in_precision(const Task &task, const Problem &problem, const Layout &xl, const void *x, const Layout &yl,
                         const void *y, const Layout &zl, void *z) {
    const auto *xr = static_cast<const R *>(x);
    const auto *yr = static_cast<const R *>(y);
    auto *zr = static_cast<R *>(z);
    if (task.precision == VSL_CONV_PRECISION_DOUBLE) return compute<R, double>(task, problem, xl, xr, yl, yr, zl, zr);
    return compute<R, float>(task, problem, xl, xr, yl, yr, zl, zr);
}

}  // namespace

int execute(Operation operation, DataType type, void *handle, bool one_dimensional, bool fixed_x, const void *x,
            const int *xstride, const void *y, const int *ystride, void *z, const int *zstride) {
    int status;
    Task *live = typed_task(operation, type, handle, &status);
    if (live == nullptr) return status;
    Task &task = *live;
    if (one_dimensional && task.dims != 1) return VSL_CC_ERROR_DIMS;
    if (fixed_x ? task.x == nullptr : x == nullptr) return VSL_CC_ERROR_X;
    if (y == nullptr) return VSL_CC_ERROR_Y;
    if (z == nullptr) return VSL_CC_ERROR_Z;
    Layout xl, yl, zl;
    if (fixed_x) {
        xl = packed(task.dims, task.xshape);
        x = task.x;
    } else if (xstride == nullptr || !strided(task.dims, task.xshape, xstride, &xl)) {
        return VSL_CC_ERROR_XSTRIDE;
    }
    if (ystride == nullptr || !strided(task.dims, task.yshape, ystride, &yl)) return VSL_CC_ERROR_YSTRIDE;
    if (zstride == nullptr || !strided(task.dims, task.zshape, zstride, &zl)) return VSL_CC_ERROR_ZSTRIDE;

    Problem problem{task.operation, task.type.complex, task.dims, {}, {}, {}, {}, {}};
    for (int k = 0; k < task.dims; ++k) {
        problem.xshape[k] = task.xshape[k];
        problem.yshape[k] = task.yshape[k];
        problem.zshape[k] = task.zshape[k];
        problem.start[k] = task.start[k];
        problem.decimation[k] = task.decimation[k];
    }
    if (task.type.double_precision) return compute_in_precision<double>(task, problem, xl, x, yl, y, zl, z);
    return compute_in_precision<float>(task, problem, xl, x, yl, y, zl, z);
}

}  // namespace zrv_ref::vsl::cc
