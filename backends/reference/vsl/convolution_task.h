// Convolution and correlation tasks, shared by the units of the family (all hidden).
#pragma once

#include <cstddef>
#include <cstdint>

#define ZRV_VSL_BACKEND 1
#include "zrv_vsl.h"

namespace zrv_ref::vsl::cc {

constexpr int kMaxDims = 7;

enum Operation { kConvolution, kCorrelation };

// The data of a task: a real or complex element of float or double.
struct DataType {
    bool complex;
    bool double_precision;
};
constexpr DataType kReal32{false, false}, kReal64{false, true}, kComplex32{true, false}, kComplex64{true, true};

// Element counts per dimension and strides in elements, for one array of a computation. The
// array's pointer is the lowest address the layout reaches (see origin()).
struct Layout {
    int dims;
    int64_t shape[kMaxDims];
    int64_t stride[kMaxDims];
};

// The offset from the lowest address of the layout to element (0, .., 0): a negative stride
// puts element 0 of its dimension at the far end.
int64_t origin(const Layout &layout);

// A task. The mark tells a live task (of which operation) from freed or foreign memory. A task
// made by NewTaskX holds a copy of x, packed with the last dimension contiguous.
constexpr uint32_t kLiveConvolution = 0x5a52434fu, kLiveCorrelation = 0x5a524352u;
struct Task {
    uint32_t mark;
    Operation operation;
    DataType type;
    int mode;
    int precision;  // VSL_CONV_PRECISION_SINGLE or _DOUBLE: the internal precision
    int dims;
    int xshape[kMaxDims], yshape[kMaxDims], zshape[kMaxDims];
    int start[kMaxDims], decimation[kMaxDims];
    void *x;  // the fixed x, or null
};

// Task creation: checks every argument, then makes the task (copying x from its layout for the
// X forms) and stores it in *task. Returns a status; writes nothing on failure.
int new_task(Operation operation, DataType type, void **task, int mode, int dims, const int *xshape, const int *yshape,
             const int *zshape, bool fixed_x, const void *x, const int *xstride);

// The live task of `operation` behind a handle, or null with *status set.
Task *live_task(Operation operation, void *handle, int *status);

// The same, also checking the data type a typed function works on.
Task *typed_task(Operation operation, DataType type, void *handle, int *status);

// The operations on a task that do not depend on its data type.
int set_mode(Operation operation, void *task, int mode);
int set_internal_precision(Operation operation, void *task, int precision);
int set_start(Operation operation, void *task, const int *start);
int set_decimation(Operation operation, void *task, const int *decimation);
int copy_task(Operation operation, void **newtask, void *source);
int delete_task(Operation operation, void **task);

// Exec and its forms for a task handle: computes z from x (the task's fixed x for the X forms),
// y and z with their strides (one per dimension of the task). The 1D forms need a
// one-dimensional task. Checks everything; writes z only on success.
int execute(Operation operation, DataType type, void *handle, bool one_dimensional, bool fixed_x, const void *x,
            const int *xstride, const void *y, const int *ystride, void *z, const int *zstride);

// One computation, its arguments checked: the operation, the domain, the shapes, start and
// decimation.
struct Problem {
    Operation operation;
    bool complex;
    int dims;
    int64_t xshape[kMaxDims], yshape[kMaxDims], zshape[kMaxDims];
    int64_t start[kMaxDims], decimation[kMaxDims];
};

// The two methods, in the working type W (the internal precision): x and y packed with the last
// dimension contiguous, one W per real element and two per complex one; the outputs go to `out`
// packed alike, in z's order. by_fft returns a status: memory or FFTW3's planner may fail.
template <typename W>
void direct(const Problem &problem, const W *x, const W *y, W *out);
template <typename W>
int by_fft(const Problem &problem, const W *x, const W *y, W *out);

// Whether AUTO computes a problem by FFT.
bool prefers_fft(const Problem &problem);

// Calls visit(position) for the elements of a layout in packed order (last dimension fastest),
// the position counted in elements from the layout's lowest address.
template <typename Visit>
void for_each_position(const Layout &layout, Visit visit) {
    int64_t index[kMaxDims] = {};
    const int64_t base = origin(layout);
    for (bool more = true; more;) {
        int64_t position = base;
        for (int k = 0; k < layout.dims; ++k) position += index[k] * layout.stride[k];
        visit(position);
        more = false;
        for (int k = layout.dims - 1; k >= 0 && !more; --k) {
            if (++index[k] < layout.shape[k])
                more = true;
            else
                index[k] = 0;
        }
    }
}

}  // namespace zrv_ref::vsl::cc
