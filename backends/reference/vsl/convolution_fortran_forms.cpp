// The Fortran forms of convolution and correlation: the lower-case names, every argument by
// reference, the task as the address of the caller's task variable (also for Exec and the
// settings). The library's Fortran entries hand the caller's arguments on untouched. A null
// reference gets the status of the argument it stands for.
#include "convolution_task.h"
#include "core.h"

namespace {
using namespace zrv_ref::vsl::cc;

// The caller's task, or null for a null reference.
void *task_of(void *const *reference) { return reference == nullptr ? nullptr : *reference; }

}  // namespace

// Defines the six task-level Fortran entries of one operation, which take no data type. A null
// mode or precision reference returns VSL_CC_ERROR_MODE or VSL_CC_ERROR_PRECISION before anything
// is read, since the value must be dereferenced first. The start and decimation arrays are passed
// on as given, so null handling for them is left to set_start and set_decimation. copytask and
// deletetask take the caller's task variable itself (void **), because they write a new handle
// into it or clear it. Every other entry reads the handle through task_of, so a null reference
// reaches the callee as a null task.
#define ZRV_CC_TASK_FORMS(op, OPERATION)                                                        \
    ZRV_REF_EXPORT int vsl##op##setmode(void *const *task, const int *newmode) {                \
        if (newmode == nullptr) return VSL_CC_ERROR_MODE;                                       \
        return set_mode(OPERATION, task_of(task), *newmode);                                    \
    }                                                                                           \
    ZRV_REF_EXPORT int vsl##op##setinternalprecision(void *const *task, const int *precision) { \
        if (precision == nullptr) return VSL_CC_ERROR_PRECISION;                                \
        return set_internal_precision(OPERATION, task_of(task), *precision);                    \
    }                                                                                           \
    ZRV_REF_EXPORT int vsl##op##setstart(void *const *task, const int *start) {                 \
        return set_start(OPERATION, task_of(task), start);                                      \
    }                                                                                           \
    ZRV_REF_EXPORT int vsl##op##setdecimation(void *const *task, const int *decimation) {       \
        return set_decimation(OPERATION, task_of(task), decimation);                            \
    }                                                                                           \
    ZRV_REF_EXPORT int vsl##op##copytask(void **newtask, void *const *srctask) {                \
        return copy_task(OPERATION, newtask, task_of(srctask));                                 \
    }                                                                                           \
    ZRV_REF_EXPORT int vsl##op##deletetask(void **task) { return delete_task(OPERATION, task); }

// Expands the task-level forms once per operation, giving names such as vslconvsetmode and
// vslcorrdeletetask. Each entry passes its own operation constant, so a correlation task handed to
// a conv entry is judged by the callee against kConvolution.
ZRV_CC_TASK_FORMS(conv, kConvolution)
ZRV_CC_TASK_FORMS(corr, kCorrelation)

#define ZRV_CC_FORMS(p, op, TYPE, OPERATION)                                                                           \
    ZRV_REF_EXPORT int vsl##p##op##newtask(void **task, const int *mode, const int *dims, const int *xshape,           \
                                           const int *yshape, const int *zshape) {                                     \
        if (mode == nullptr) return VSL_CC_ERROR_MODE;                                                                 \
        if (dims == nullptr) return VSL_CC_ERROR_DIMS;                                                                 \
        return new_task(OPERATION, TYPE, task, *mode, *dims, xshape, yshape, zshape, false, nullptr, nullptr);         \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##newtask1d(void **task, const int *mode, const int *xshape, const int *yshape,       \
                                             const int *zshape) {                                                      \
        if (mode == nullptr) return VSL_CC_ERROR_MODE;                                                                 \
        return new_task(OPERATION, TYPE, task, *mode, 1, xshape, yshape, zshape, false, nullptr, nullptr);             \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##newtaskx(void **task, const int *mode, const int *dims, const int *xshape,          \
                                            const int *yshape, const int *zshape, const void *x, const int *xstride) { \
        if (mode == nullptr) return VSL_CC_ERROR_MODE;                                                                 \
        if (dims == nullptr) return VSL_CC_ERROR_DIMS;                                                                 \
        return new_task(OPERATION, TYPE, task, *mode, *dims, xshape, yshape, zshape, true, x, xstride);                \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##newtaskx1d(void **task, const int *mode, const int *xshape, const int *yshape,      \
                                              const int *zshape, const void *x, const int *xstride) {                  \
        if (mode == nullptr) return VSL_CC_ERROR_MODE;                                                                 \
        return new_task(OPERATION, TYPE, task, *mode, 1, xshape, yshape, zshape, true, x, xstride);                    \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##exec(void *const *task, const void *x, const int *xstride, const void *y,           \
                                        const int *ystride, void *z, const int *zstride) {                             \
        return execute(OPERATION, TYPE, task_of(task), false, false, x, xstride, y, ystride, z, zstride);              \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##exec1d(void *const *task, const void *x, const int *xstride, const void *y,         \
                                          const int *ystride, void *z, const int *zstride) {                           \
        return execute(OPERATION, TYPE, task_of(task), true, false, x, xstride, y, ystride, z, zstride);               \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##execx(void *const *task, const void *y, const int *ystride, void *z,                \
                                         const int *zstride) {                                                         \
        return execute(OPERATION, TYPE, task_of(task), false, true, nullptr, nullptr, y, ystride, z, zstride);         \
    }                                                                                                                  \
    ZRV_REF_EXPORT int vsl##p##op##execx1d(void *const *task, const void *y, const int *ystride, void *z,              \
                                           const int *zstride) {                                                       \
        return execute(OPERATION, TYPE, task_of(task), true, true, nullptr, nullptr, y, ystride, z, zstride);          \
    }

ZRV_CC_FORMS(s, conv, kReal32, kConvolution)
ZRV_CC_FORMS(d, conv, kReal64, kConvolution)
ZRV_CC_FORMS(c, conv, kComplex32, kConvolution)
ZRV_CC_FORMS(z, conv, kComplex64, kConvolution)
ZRV_CC_FORMS(s, corr, kReal32, kCorrelation)
ZRV_CC_FORMS(d, corr, kReal64, kCorrelation)
ZRV_CC_FORMS(c, corr, kComplex32, kCorrelation)
ZRV_CC_FORMS(z, corr, kComplex64, kCorrelation)
