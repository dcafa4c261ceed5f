// The trigonometric transforms: ?_init_trig_transform, ?_commit_trig_transform,
// ?_forward_trig_transform, ?_backward_trig_transform and free_trig_transform.
//
// ipar (128 entries): [0] n, [1] error messages (1 screen, -1 log file, 0 none), [2] warnings
// (likewise), [5] tt_type, [6] the status of the last call (a call proceeds only from 0), [9] the
// number of threads; [20] and [21] are this implementation's own marks of a completed
// initialisation and of the committed plan. dpar[0] is the tolerance of the data checks; the rest of
// dpar is not used (the plan lives in the handle). The handle (the published
// DFTI_DESCRIPTOR_HANDLE) holds a pointer to this implementation's plan object, opaque to the caller.
#include <cmath>
#include <cstdint>
#include <new>

#include "line_transform.h"
#include "messages.h"

namespace zrv_pde {
namespace {

constexpr int kOk = 0, kBadInput = -100, kTransformFailed = -1000, kNoCommit = -10000;
constexpr int kInitMark = 20, kPlanMark = 21;

template <typename T>
struct Precision;
template <>
struct Precision<double> {
    static constexpr int kMark = 0x54540044;  // this precision's initialisation mark in ipar[20]
    static constexpr unsigned kMagic = 0x54544450u;
    static constexpr int kMessages = 449;  // the d_ lines of the message table
    static constexpr double kTolerance = 1e-10;
};
template <>
struct Precision<float> {
    static constexpr int kMark = 0x54540053;
    static constexpr unsigned kMagic = 0x54545350u;
    static constexpr int kMessages = 527;  // the s_ lines
    static constexpr float kTolerance = 1e-5f;
};

// Offsets of the message groups within one precision's lines.
enum Lines {
    kInitFailed = 0,            // 2 lines, ipar[6]
    kDimension = 2,             // 2 lines, n
    kType = 4,                  // 4 lines, tt_type
    kPrevious = 11,             // 4 lines, ipar[6]
    kNotCommitted = 15,         // 3 lines, ipar[0]
    kToleranceRange = 18,       // 5 lines, dpar[0], default
    kSineFirst = 23,            // 3 lines
    kSineLast = 26,             // 3 lines
    kWarnStaggeredCosine = 29,  // 3 lines
    kThreads = 32,              // 3 lines
    kWarnStaggeredSine = 35,    // 3 lines
    kFatal = 38,                // 1 line
};

template <typename T>
struct TrigPlan {
    unsigned magic = Precision<T>::kMagic;
    LineTransform<T> line;
};

int cookie(const void *plan) { return static_cast<int>(reinterpret_cast<uintptr_t>(plan)); }

template <typename T>
void error(const int *ipar, int line, int count, int number) {
    report(ipar[1], Family::kTrig, true, Precision<T>::kMessages + line, count, {Number(number).text});
}
template <typename T>
void warning(const int *ipar, int line, int count, std::initializer_list<const char *> texts,
             std::initializer_list<double> values) {
    report(ipar[2], Family::kTrig, false, Precision<T>::kMessages + line, count, texts, values);
}

void finish(int *ipar, int *stat, int value) {
    ipar[6] = value;
    *stat = value;
}

// The committed plan behind HANDLE when ipar marks it as this precision's, or null.
template <typename T>
TrigPlan<T> *committed(void *const *handle, const int *ipar) {
    if (ipar[kInitMark] != Precision<T>::kMark || ipar[kPlanMark] == 0 || *handle == nullptr ||
        cookie(*handle) != ipar[kPlanMark])
        return nullptr;
    auto *plan = static_cast<TrigPlan<T> *>(*handle);
    return plan->magic == Precision<T>::kMagic ? plan : nullptr;
}

template <typename T>
void init(const int *n, const int *tt_type, int *ipar, T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (n == nullptr || tt_type == nullptr || ipar == nullptr || dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    for (int i = 0; i < 128; ++i) ipar[i] = 0;
    ipar[0] = *n;
    ipar[1] = ipar[2] = 1;
    ipar[5] = *tt_type;
    ipar[9] = 1;
    if (*n < 2) {
        error<T>(ipar, kDimension, 2, *n);
        return finish(ipar, stat, kBadInput);
    }
    if (*tt_type < kSine || *tt_type > kStaggered2Sine) {
        error<T>(ipar, kType, 4, *tt_type);
        return finish(ipar, stat, kBadInput);
    }
    dpar[0] = Precision<T>::kTolerance;
    ipar[kInitMark] = Precision<T>::kMark;
    finish(ipar, stat, kOk);
}

// The published warning when an entry the transform assumes to be zero is not.
template <typename T>
void check_zero(const int *ipar, T value, T tolerance, int line) {
    if (std::fabs(value) <= tolerance) return;
    warning<T>(ipar, line, 3, {Number(static_cast<double>(std::fabs(value))).text}, {tolerance});
}

template <typename T>
void commit(const T *f, void **handle, int *ipar, T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (f == nullptr || handle == nullptr || ipar == nullptr || dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (ipar[kInitMark] != Precision<T>::kMark || ipar[6] != 0) {
        error<T>(ipar, kInitFailed, 2, ipar[6]);
        return finish(ipar, stat, ipar[kInitMark] != Precision<T>::kMark ? kNoCommit : kBadInput);
    }
    const int n = ipar[0], type = ipar[5];
    if (n < 2) {
        error<T>(ipar, kDimension, 2, n);
        return finish(ipar, stat, kBadInput);
    }
    if (type < kSine || type > kStaggered2Sine) {
        error<T>(ipar, kType, 4, type);
        return finish(ipar, stat, kBadInput);
    }
    if (!(dpar[0] >= 0)) {
        warning<T>(ipar, kToleranceRange, 5, {}, {double(dpar[0]), double(Precision<T>::kTolerance)});
        dpar[0] = Precision<T>::kTolerance;
    }
    if (ipar[9] < 0) {
        warning<T>(ipar, kThreads, 3, {Number(ipar[9]).text, "1"}, {});
        ipar[9] = 1;
    }
    const T tolerance = dpar[0];
    if (type == kSine) {
        check_zero<T>(ipar, f[0], tolerance, kSineFirst);
        check_zero<T>(ipar, f[n], tolerance, kSineLast);
    } else if (type == kStaggeredCosine) {
        check_zero<T>(ipar, f[n], tolerance, kWarnStaggeredCosine);
    } else if (type == kStaggeredSine) {
        check_zero<T>(ipar, f[0], tolerance, kWarnStaggeredSine);
    }
    // A new commit on the same handle replaces the plan it made before.
    if (TrigPlan<T> *old = committed<T>(handle, ipar)) {
        old->line.destroy();
        delete old;
        *handle = nullptr;
        ipar[kPlanMark] = 0;
    }
    auto *plan = new (std::nothrow) TrigPlan<T>;
    if (plan == nullptr || !plan->line.create(type, n)) {
        delete plan;
        report(ipar[1], Family::kTrig, true, Precision<T>::kMessages + kFatal, 1, {"memory or FFT plan unavailable"});
        return finish(ipar, stat, kTransformFailed);
    }
    *handle = plan;
    ipar[kPlanMark] = cookie(plan);
    finish(ipar, stat, kOk);
}

template <typename T>
void compute(T *f, void **handle, int *ipar, int *stat, bool forward) {
    if (stat == nullptr) return;
    if (f == nullptr || handle == nullptr || ipar == nullptr) {
        *stat = kBadInput;
        return;
    }
    TrigPlan<T> *plan = committed<T>(handle, ipar);
    if (plan == nullptr) {
        error<T>(ipar, kNotCommitted, 3, ipar[0]);
        return finish(ipar, stat, kNoCommit);
    }
    if (ipar[6] != 0) {
        error<T>(ipar, kPrevious, 4, ipar[6]);
        return finish(ipar, stat, kBadInput);
    }
    if (ipar[0] != plan->line.n || ipar[5] != plan->line.type) {
        error<T>(ipar, kNotCommitted, 3, ipar[0]);
        return finish(ipar, stat, kBadInput);
    }
    if (forward)
        plan->line.forward(f);
    else
        plan->line.backward(f);
    finish(ipar, stat, kOk);
}

void release(void **handle, int *ipar, int *stat) {
    if (stat == nullptr) return;
    if (handle == nullptr || ipar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (TrigPlan<double> *plan = committed<double>(handle, ipar)) {
        plan->line.destroy();
        delete plan;
    } else if (TrigPlan<float> *single = committed<float>(handle, ipar)) {
        single->line.destroy();
        delete single;
    } else if (*handle != nullptr) {
        // Not a plan this ipar committed: leave it alone.
        *stat = ipar[6] = kBadInput;
        return;
    }
    *handle = nullptr;
    ipar[kPlanMark] = 0;
    *stat = ipar[6] = kOk;
}

}  // namespace
}  // namespace zrv_pde

using zrv_pde::commit;
using zrv_pde::compute;
using zrv_pde::init;

ZRV_REF_EXPORT void D_INIT_TRIG_TRANSFORM(const int *n, const int *tt_type, int *ipar, double *dpar, int *stat) {
    init<double>(n, tt_type, ipar, dpar, stat);
}
ZRV_REF_EXPORT void S_INIT_TRIG_TRANSFORM(const int *n, const int *tt_type, int *ipar, float *spar, int *stat) {
    init<float>(n, tt_type, ipar, spar, stat);
}
ZRV_REF_EXPORT void D_COMMIT_TRIG_TRANSFORM(double *f, void **handle, int *ipar, double *dpar, int *stat) {
    commit<double>(f, handle, ipar, dpar, stat);
}
ZRV_REF_EXPORT void S_COMMIT_TRIG_TRANSFORM(float *f, void **handle, int *ipar, float *spar, int *stat) {
    commit<float>(f, handle, ipar, spar, stat);
}
ZRV_REF_EXPORT void D_FORWARD_TRIG_TRANSFORM(double *f, void **handle, int *ipar, double *, int *stat) {
    compute<double>(f, handle, ipar, stat, true);
}
ZRV_REF_EXPORT void S_FORWARD_TRIG_TRANSFORM(float *f, void **handle, int *ipar, float *, int *stat) {
    compute<float>(f, handle, ipar, stat, true);
}
ZRV_REF_EXPORT void D_BACKWARD_TRIG_TRANSFORM(double *f, void **handle, int *ipar, double *, int *stat) {
    compute<double>(f, handle, ipar, stat, false);
}
ZRV_REF_EXPORT void S_BACKWARD_TRIG_TRANSFORM(float *f, void **handle, int *ipar, float *, int *stat) {
    compute<float>(f, handle, ipar, stat, false);
}
ZRV_REF_EXPORT void FREE_TRIG_TRANSFORM(void **handle, int *ipar, int *stat) { zrv_pde::release(handle, ipar, stat); }

// The second name form (leading underscore) is the same function.
ZRV_REF_EXPORT void _D_INIT_TRIG_TRANSFORM(const int *, const int *, int *, double *, int *)
    ZRV_REF_ALIAS(D_INIT_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _S_INIT_TRIG_TRANSFORM(const int *, const int *, int *, float *, int *)
    ZRV_REF_ALIAS(S_INIT_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _D_COMMIT_TRIG_TRANSFORM(double *, void **, int *, double *, int *)
    ZRV_REF_ALIAS(D_COMMIT_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _S_COMMIT_TRIG_TRANSFORM(float *, void **, int *, float *, int *)
    ZRV_REF_ALIAS(S_COMMIT_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _D_FORWARD_TRIG_TRANSFORM(double *, void **, int *, double *, int *)
    ZRV_REF_ALIAS(D_FORWARD_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _S_FORWARD_TRIG_TRANSFORM(float *, void **, int *, float *, int *)
    ZRV_REF_ALIAS(S_FORWARD_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _D_BACKWARD_TRIG_TRANSFORM(double *, void **, int *, double *, int *)
    ZRV_REF_ALIAS(D_BACKWARD_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _S_BACKWARD_TRIG_TRANSFORM(float *, void **, int *, float *, int *)
    ZRV_REF_ALIAS(S_BACKWARD_TRIG_TRANSFORM);
ZRV_REF_EXPORT void _FREE_TRIG_TRANSFORM(void **, int *, int *) ZRV_REF_ALIAS(FREE_TRIG_TRANSFORM);
