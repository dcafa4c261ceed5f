// Convolution and correlation task objects: creation (with the argument checks), copies,
// deletion and the settings. A task is one heap block, plus a packed copy of x for the X forms;
// its mark is cleared when it is deleted, so that a handle used again is refused rather than read
// as a task.
#include <cstdlib>
#include <cstring>

#include "convolution_task.h"
#include "core.h"

namespace zrv_ref::vsl::cc {
namespace {

// Upper bound on the element count of any shape, enforced by valid_shape, so every count() result
// fits in an int.
constexpr int64_t kMaxElements = INT32_MAX;

// The live mark stored in a task; the two distinct values let live_task tell a convolution handle
// from a correlation one.
uint32_t mark_of(Operation operation) { return operation == kConvolution ? kLiveConvolution : kLiveCorrelation; }

// Bytes per element: 4 or 8 for real data, doubled for complex; kComplex64 gives 2 * 8 = 16.
size_t element_size(DataType type) { return (type.complex ? 2 : 1) * (type.double_precision ? 8 : 4); }

// Whether a shape array holds dims counts >= 1 whose product stays within kMaxElements.
bool valid_shape(int dims, const int *shape) {
    // A null shape fails before any read; new_task has already limited dims to 1..kMaxDims.
    if (shape == nullptr) return false;
    int64_t product = 1;
    for (int k = 0; k < dims; ++k) {
        if (shape[k] < 1) return false;
        product *= shape[k];
        // Tested after each multiply: product was at most INT32_MAX and shape[k] is an int, so the
        // int64 product cannot overflow before the test. Shapes {65536, 65536} reach 2^32 and are
        // refused.
        if (product > kMaxElements) return false;
    }
    return true;
}

// Unchecked product of the first dims entries; it is called here only on shapes valid_shape has
// accepted, so the result is at most kMaxElements.
int64_t count(int dims, const int *shape) {
    int64_t product = 1;
    for (int k = 0; k < dims; ++k) product *= shape[k];
    return product;
}

// Copies the elements of a strided layout into a packed array, last dimension contiguous.
void pack(const Layout &layout, const unsigned char *from, unsigned char *to, size_t size) {
    // Visits come in packed order, so the destination advances one element per visit while the
    // source offset follows the strides.
    for_each_position(layout, [&](int64_t position) {
        // position counts elements from the lowest address; it is converted to bytes by
        // multiplying by the element size in int64.
        std::memcpy(to, from + position * static_cast<int64_t>(size), size);
        to += size;
    });
}

}  // namespace

// Adds (shape - 1) * |stride| for each negative stride. Shape {3, 4} with stride {-4, 1} gives 8:
// element (0, 0) lies 8 elements above the lowest address, and (2, 0) lies at it.
int64_t origin(const Layout &layout) {
    int64_t offset = 0;
    for (int k = 0; k < layout.dims; ++k)
        if (layout.stride[k] < 0) offset -= (layout.shape[k] - 1) * layout.stride[k];
    return offset;
}

// Every argument is checked before any allocation. The order fixes which code a call with several
// bad arguments gets: handle pointer, mode, dims, the x, y and z shapes, then x and its strides
// for the X forms.
int new_task(Operation operation, DataType type, void **task, int mode, int dims, const int *xshape, const int *yshape,
             const int *zshape, bool fixed_x, const void *x, const int *xstride) {
    if (task == nullptr) return VSL_CC_ERROR_BAD_DESCRIPTOR;
    if (mode != VSL_CONV_MODE_AUTO && mode != VSL_CONV_MODE_DIRECT && mode != VSL_CONV_MODE_FFT)
        return VSL_CC_ERROR_MODE;
    if (dims < 1 || dims > kMaxDims) return VSL_CC_ERROR_DIMS;
    if (!valid_shape(dims, xshape)) return VSL_CC_ERROR_XSHAPE;
    if (!valid_shape(dims, yshape)) return VSL_CC_ERROR_YSHAPE;
    if (!valid_shape(dims, zshape)) return VSL_CC_ERROR_ZSHAPE;
    if (fixed_x) {
        if (x == nullptr) return VSL_CC_ERROR_X;
        if (xstride == nullptr) return VSL_CC_ERROR_XSTRIDE;
        // Only zero strides are refused. Negative strides are accepted, and x must then point at
        // the lowest address the layout reaches.
        for (int k = 0; k < dims; ++k)
            if (xstride[k] == 0) return VSL_CC_ERROR_XSTRIDE;
    }
    // calloc zeroes the block, so x stays null for the non-X forms and the slots past dims are
    // zero.
    auto *made = static_cast<Task *>(std::calloc(1, sizeof(Task)));
    if (made == nullptr) return VSL_CC_ERROR_ALLOCATION_FAILURE;
    made->operation = operation;
    made->type = type;
    made->mode = mode;
    // The internal precision defaults to that of the elements; set_internal_precision may change
    // it later.
    made->precision = type.double_precision ? VSL_CONV_PRECISION_DOUBLE : VSL_CONV_PRECISION_SINGLE;
    made->dims = dims;
    for (int k = 0; k < dims; ++k) {
        made->xshape[k] = xshape[k];
        made->yshape[k] = yshape[k];
        made->zshape[k] = zshape[k];
        // The default start is 0 for convolution and 1 - xshape for correlation; xshape 5 gives
        // start -4. Decimation 1 keeps every output.
        made->start[k] = operation == kConvolution ? 0 : 1 - xshape[k];
        made->decimation[k] = 1;
    }
    if (fixed_x) {
        const size_t size = element_size(type);
        made->x = std::malloc(static_cast<size_t>(count(dims, xshape)) * size);
        if (made->x == nullptr) {
            // The half-built task is freed, so *task is left unwritten on failure.
            std::free(made);
            return VSL_CC_ERROR_ALLOCATION_FAILURE;
        }
        Layout layout{dims, {}, {}};
        for (int k = 0; k < dims; ++k) {
            layout.shape[k] = xshape[k];
            layout.stride[k] = xstride[k];
        }
        pack(layout, static_cast<const unsigned char *>(x), static_cast<unsigned char *>(made->x), size);
    }
    // The mark is set only once the task is complete, just before the handle is published.
    made->mark = mark_of(operation);
    *task = made;
    return VSL_STATUS_OK;
}

// A null handle, or one without either live mark, gives BAD_DESCRIPTOR; a live task of the other
// operation gives JOB. status is OK only when a task is returned.
Task *live_task(Operation operation, void *handle, int *status) {
    auto *task = static_cast<Task *>(handle);
    if (task == nullptr || (task->mark != kLiveConvolution && task->mark != kLiveCorrelation)) {
        *status = VSL_CC_ERROR_BAD_DESCRIPTOR;
        return nullptr;
    }
    if (task->mark != mark_of(operation)) {
        *status = VSL_CC_ERROR_JOB;
        return nullptr;
    }
    *status = VSL_STATUS_OK;
    return task;
}

Task *typed_task(Operation operation, DataType type, void *handle, int *status) {
    Task *task = live_task(operation, handle, status);
    if (task == nullptr) return nullptr;
    // Kind is compared before precision. A real double task passed to a complex call yields
    // VSL_CC_ERROR_KIND, not TYPE.
    if (task->type.complex != type.complex)
        *status = VSL_CC_ERROR_KIND;
    else if (task->type.double_precision != type.double_precision)
        *status = VSL_CC_ERROR_TYPE;
    return *status == VSL_STATUS_OK ? task : nullptr;
}

int set_mode(Operation operation, void *handle, int mode) {
    int status;
    Task *task = live_task(operation, handle, &status);
    if (task == nullptr) return status;
    // The handle is checked before the mode, so a bad handle with a bad mode reports the handle
    // error.
    if (mode != VSL_CONV_MODE_AUTO && mode != VSL_CONV_MODE_DIRECT && mode != VSL_CONV_MODE_FFT)
        return VSL_CC_ERROR_MODE;
    task->mode = mode;
    return VSL_STATUS_OK;
}

int set_internal_precision(Operation operation, void *handle, int precision) {
    int status;
    Task *task = live_task(operation, handle, &status);
    if (task == nullptr) return status;
    if (precision != VSL_CONV_PRECISION_SINGLE && precision != VSL_CONV_PRECISION_DOUBLE) return VSL_CC_ERROR_PRECISION;
    task->precision = precision;
    return VSL_STATUS_OK;
}

// Any start is valid: outputs whose index lies outside the full result are 0.
int set_start(Operation operation, void *handle, const int *start) {
    int status;
    Task *task = live_task(operation, handle, &status);
    if (task == nullptr) return status;
    if (start == nullptr) return VSL_CC_ERROR_START;
    // Only the first dims entries are read.
    for (int k = 0; k < task->dims; ++k) task->start[k] = start[k];
    return VSL_STATUS_OK;
}

int set_decimation(Operation operation, void *handle, const int *decimation) {
    int status;
    Task *task = live_task(operation, handle, &status);
    if (task == nullptr) return status;
    if (decimation == nullptr) return VSL_CC_ERROR_DECIMATION;
    // All entries are checked before any is stored, so a rejected array leaves the task's
    // decimation unchanged.
    for (int k = 0; k < task->dims; ++k)
        if (decimation[k] < 1) return VSL_CC_ERROR_DECIMATION;
    for (int k = 0; k < task->dims; ++k) task->decimation[k] = decimation[k];
    return VSL_STATUS_OK;
}

int copy_task(Operation operation, void **newtask, void *source) {
    if (newtask == nullptr) return VSL_CC_ERROR_BAD_DESCRIPTOR;
    int status;
    const Task *task = live_task(operation, source, &status);
    if (task == nullptr) return status;
    // malloc suffices because the struct copy below writes every field, the live mark included.
    auto *made = static_cast<Task *>(std::malloc(sizeof(Task)));
    if (made == nullptr) return VSL_CC_ERROR_ALLOCATION_FAILURE;
    *made = *task;
    // The copy gets its own packed x, so deleting either task frees only its own buffer.
    if (task->x != nullptr) {
        const size_t bytes = static_cast<size_t>(count(task->dims, task->xshape)) * element_size(task->type);
        made->x = std::malloc(bytes);
        if (made->x == nullptr) {
            std::free(made);
            return VSL_CC_ERROR_ALLOCATION_FAILURE;
        }
        std::memcpy(made->x, task->x, bytes);
    }
    *newtask = made;
    return VSL_STATUS_OK;
}

int delete_task(Operation operation, void **handle) {
    if (handle == nullptr) return VSL_CC_ERROR_BAD_DESCRIPTOR;
    int status;
    Task *task = live_task(operation, *handle, &status);
    if (task == nullptr) return status;
    // The mark is cleared before the block is freed. *handle is then nulled, so the caller's
    // variable is refused as null if it is used again.
    task->mark = 0;
    std::free(task->x);
    std::free(task);
    *handle = nullptr;
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl::cc
