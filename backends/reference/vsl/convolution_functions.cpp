// The C functions of convolution and correlation (arguments by value), for both operations and
// the four data types, and the precision-free settings, copies and deletion.
#include "convolution_task.h"
#include "core.h"

using namespace zrv_ref::vsl::cc;

// Stamps out, for one operation, the six exported calls that do not depend on the element type.
// Each call only fixes OPERATION and forwards its arguments, so all checking happens in the shared
// routines. There live_task refuses a handle whose mark belongs to the other operation
// (VSL_CC_ERROR_JOB) or to no live task (VSL_CC_ERROR_BAD_DESCRIPTOR).
#define ZRV_CC_TASKS(Op, Task, OPERATION)                                                                           \
    ZRV_REF_EXPORT int vsl##Op##SetMode(Task task, int newmode) { return set_mode(OPERATION, task, newmode); }      \
    ZRV_REF_EXPORT int vsl##Op##SetInternalPrecision(Task task, int precision) {                                    \
        return set_internal_precision(OPERATION, task, precision);                                                  \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##Op##SetStart(Task task, const int *start) { return set_start(OPERATION, task, start); } \
    ZRV_REF_EXPORT int vsl##Op##SetDecimation(Task task, const int *decimation) {                                   \
        return set_decimation(OPERATION, task, decimation);                                                         \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##Op##CopyTask(Task *newtask, const Task srctask) {                                       \
        return copy_task(OPERATION, newtask, srctask);                                                              \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##Op##DeleteTask(Task *task) { return delete_task(OPERATION, task); }

// Conv and Corr each get that set. ZRV_CC_FUNCTIONS below then adds, per operation and per prefix
// s, d, c, z (float, double, VSLComplex8, VSLComplex16), the creation and execution forms. The 1D
// forms take shape and stride by value and pass their addresses with dims 1; new_task copies the
// shape values into the task. NewTask forms pass fixed_x false with a null x. ExecX forms pass a
// null x and xstride with fixed_x true, so the computation reads the packed x stored when the task
// was made.
ZRV_CC_TASKS(Conv, VSLConvTaskPtr, kConvolution)
ZRV_CC_TASKS(Corr, VSLCorrTaskPtr, kCorrelation)

#define ZRV_CC_FUNCTIONS(p, Op, Task, T, TYPE, OPERATION)                                                           \
    ZRV_REF_EXPORT int vsl##p##Op##NewTask(Task *task, int mode, int dims, const int *xshape, const int *yshape,    \
                                           const int *zshape) {                                                     \
        return new_task(OPERATION, TYPE, task, mode, dims, xshape, yshape, zshape, false, nullptr, nullptr);        \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##NewTask1D(Task *task, int mode, int xshape, int yshape, int zshape) {            \
        return new_task(OPERATION, TYPE, task, mode, 1, &xshape, &yshape, &zshape, false, nullptr, nullptr);        \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##NewTaskX(Task *task, int mode, int dims, const int *xshape, const int *yshape,   \
                                            const int *zshape, const T *x, const int *xstride) {                    \
        return new_task(OPERATION, TYPE, task, mode, dims, xshape, yshape, zshape, true, x, xstride);               \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##NewTaskX1D(Task *task, int mode, int xshape, int yshape, int zshape, const T *x, \
                                              int xstride) {                                                        \
        return new_task(OPERATION, TYPE, task, mode, 1, &xshape, &yshape, &zshape, true, x, &xstride);              \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##Exec(Task task, const T *x, const int *xstride, const T *y, const int *ystride,  \
                                        T *z, const int *zstride) {                                                 \
        return execute(OPERATION, TYPE, task, false, false, x, xstride, y, ystride, z, zstride);                    \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##Exec1D(Task task, const T *x, int xstride, const T *y, int ystride, T *z,        \
                                          int zstride) {                                                            \
        return execute(OPERATION, TYPE, task, true, false, x, &xstride, y, &ystride, z, &zstride);                  \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##ExecX(Task task, const T *y, const int *ystride, T *z, const int *zstride) {     \
        return execute(OPERATION, TYPE, task, false, true, nullptr, nullptr, y, ystride, z, zstride);               \
    }                                                                                                               \
    ZRV_REF_EXPORT int vsl##p##Op##ExecX1D(Task task, const T *y, int ystride, T *z, int zstride) {                 \
        return execute(OPERATION, TYPE, task, true, true, nullptr, nullptr, y, &ystride, z, &zstride);              \
    }

ZRV_CC_FUNCTIONS(s, Conv, VSLConvTaskPtr, float, kReal32, kConvolution)
ZRV_CC_FUNCTIONS(d, Conv, VSLConvTaskPtr, double, kReal64, kConvolution)
ZRV_CC_FUNCTIONS(c, Conv, VSLConvTaskPtr, VSLComplex8, kComplex32, kConvolution)
ZRV_CC_FUNCTIONS(z, Conv, VSLConvTaskPtr, VSLComplex16, kComplex64, kConvolution)
ZRV_CC_FUNCTIONS(s, Corr, VSLCorrTaskPtr, float, kReal32, kCorrelation)
ZRV_CC_FUNCTIONS(d, Corr, VSLCorrTaskPtr, double, kReal64, kCorrelation)
ZRV_CC_FUNCTIONS(c, Corr, VSLCorrTaskPtr, VSLComplex8, kComplex32, kCorrelation)
ZRV_CC_FUNCTIONS(z, Corr, VSLCorrTaskPtr, VSLComplex16, kComplex64, kCorrelation)
