// Conjugate gradients by reverse communication: DCG_* for one right-hand side and DCGMRHS_* for
// several, solved one after the other with the same engine. tmp(n,4) holds the search direction
// p (column 1), A p (column 2), the residual r (column 3) and the preconditioned residual z
// (column 4): the caller multiplies column 1 into column 2 (request 1) and applies its
// preconditioner to column 3 into column 4 (request 3). The residual test is the published one on
// squared norms: ||r||^2 <= DPAR(1) ||r0||^2 + DPAR(2).
#include <cmath>

#include "rci.h"

namespace zrv_ref {
namespace iterative {
namespace {

enum Request { kDone = 0, kMultiply = 1, kUserTest = 2, kPrecondition = 3 };
enum Stage {
    kStart = 0,
    kInitialProduct,
    kInitialPreconditioned,
    kProduct,
    kAfterUserTest,
    kPreconditioned,
    kFinished
};
constexpr int kFailed = -10000;

void cg_defaults(int n, int *ipar, double *dpar, int params) {
    for (int i = 0; i < params; ++i) {
        ipar[i] = 0;
        dpar[i] = 0.0;
    }
    ipar[kN] = n;
    ipar[kOutputUnit] = 6;
    ipar[kStage] = 1;
    ipar[kMaxIterations] = n < 150 ? n : 150;
    ipar[kErrorMessages] = 1;
    ipar[kWarningMessages] = 1;
    ipar[kStopOnMax] = 1;
    ipar[kUserStop] = 1;
    dpar[kRelativeTolerance] = kDefaultRelativeTolerance;
}

int cg_check(int n, int *ipar, double *dpar) {
    CheckOutcome out;
    const bool errors = ipar[kErrorMessages] != 0, warnings = ipar[kWarningMessages] != 0;
    if (ipar[kN] <= 0) {
        out.error = true;
        if (errors) report(kCgError, 680, 1);
    } else if (ipar[kN] != n) {
        out.warning = true;
        if (warnings) report(kCgWarning, 677, 3);
    }
    if (ipar[kStage] != 1) {
        out.warning = true;
        if (warnings) report(kCgWarning, 681, 2);
    }
    if (ipar[kMaxIterations] < 0) {
        out.warning = true;
        if (warnings) report(kCgWarning, 683, 3);
    }
    if (ipar[kIterations] != 0) {
        out.warning = true;
        if (warnings) report(kCgWarning, 686, 3);
    }
    if (ipar[kStopOnMax] != 0 && ipar[kIterations] >= ipar[kMaxIterations]) {
        out.warning = true;
        if (warnings) report(kCgWarning, 689, 2);
    }
    if (ipar[kStopOnMax] == 0 && ipar[kStopOnResidual] == 0 && ipar[kUserStop] == 0) {
        // Without any stopping test the method would never end: test the residual and the count.
        ipar[kStopOnMax] = ipar[kStopOnResidual] = 1;
        out.changed = true;
        if (warnings) report(kCgWarning, 666, 2);
    }
    if (!(dpar[kRelativeTolerance] >= 0.0 && dpar[kRelativeTolerance] <= 1.0)) {
        dpar[kRelativeTolerance] = kDefaultRelativeTolerance;
        out.changed = true;
        if (warnings) report(kCgWarning, 668, 3);
    }
    if (!(dpar[kAbsoluteTolerance] >= 0.0)) {
        dpar[kAbsoluteTolerance] = 0.0;
        out.changed = true;
        if (warnings) report(kCgWarning, 671, 3);
    }
    if (dpar[kRelativeTolerance] == 0.0 && dpar[kAbsoluteTolerance] == 0.0) {
        out.warning = true;
        if (warnings) report(kCgWarning, 674, 3);
    }
    return out.code();
}

// An error of the running method: message (when switched on) and the request code.
int cg_fail(int *ipar, int code, int first, int count) {
    if (ipar[kErrorMessages] != 0) report(kCgError, first, count);
    ipar[kResume] = kFinished;
    return code;
}

// The stopping tests after the residual changed. Returns the request to give back, or 1 (as a
// marker that no test ended the method: the caller continues).
constexpr int kContinue = 1;
int automatic_tests(int *ipar, const double *dpar) {
    if (ipar[kStopOnResidual] != 0 && dpar[kResidual] <= dpar[kThreshold]) return kDone;
    if (ipar[kStopOnMax] != 0 && ipar[kIterations] >= ipar[kMaxIterations])
        return ipar[kStopOnResidual] != 0 ? -1 : kDone;
    return kContinue;
}

// One step of the engine on columns TMP for solution X and right-hand side B.
int cg_step(int n, double *x, const double *b, int *ipar, double *dpar, double *tmp) {
    double *p = tmp, *ap = tmp + n, *r = tmp + 2 * static_cast<size_t>(n), *z = tmp + 3 * static_cast<size_t>(n);
    const bool preconditioned = ipar[kPreconditioner] != 0;
    if (ipar[kStopOnMax] == 0 && ipar[kStopOnResidual] == 0 && ipar[kUserStop] == 0) return cg_fail(ipar, -11, 654, 4);
    double &rho = dpar[kScratch];
    switch (ipar[kResume]) {
    case kStart:
        copy(n, x, p);
        ipar[kResume] = kInitialProduct;
        return kMultiply;
    case kInitialProduct: {
        for (int i = 0; i < n; ++i) r[i] = b[i] - ap[i];
        dpar[kInitialResidual] = dpar[kResidual] = dot(n, r, r);
        dpar[kPreviousResidual] = 0.0;
        dpar[kThreshold] = dpar[kRelativeTolerance] * dpar[kInitialResidual] + dpar[kAbsoluteTolerance];
        if (!std::isfinite(dpar[kResidual])) return cg_fail(ipar, -10, 661, 2);
        int test = automatic_tests(ipar, dpar);
        if (dpar[kResidual] == 0.0) test = kDone;  // x solves the system already
        if (test != kContinue) {
            ipar[kResume] = kFinished;
            return test;
        }
        ipar[kResume] = kInitialPreconditioned;
        if (preconditioned) return kPrecondition;
    }
        // fall through
    case kInitialPreconditioned:
        if (!preconditioned) copy(n, r, z);
        rho = dot(n, r, z);
        copy(n, z, p);
        ipar[kResume] = kProduct;
        return kMultiply;
    case kProduct: {
        const double pap = dot(n, p, ap);
        if (pap == 0.0 || rho == 0.0) return cg_fail(ipar, -2, 655, 1);
        if (!(pap > 0.0) || !std::isfinite(rho)) return cg_fail(ipar, -10, 658, 3);
        const double alpha = rho / pap;
        axpy(n, alpha, p, x);
        axpy(n, -alpha, ap, r);
        ++ipar[kIterations];
        dpar[kPreviousResidual] = dpar[kResidual];
        dpar[kResidual] = dot(n, r, r);
        dpar[6] = alpha;
        if (!std::isfinite(dpar[kResidual])) return cg_fail(ipar, -10, 661, 2);
        const int test = automatic_tests(ipar, dpar);
        if (test != kContinue) {
            ipar[kResume] = kFinished;
            return test;
        }
        ipar[kResume] = kAfterUserTest;
        if (ipar[kUserStop] != 0) return kUserTest;
    }
        // fall through
    case kAfterUserTest:
        ipar[kResume] = kPreconditioned;
        if (preconditioned) return kPrecondition;
        // fall through
    case kPreconditioned: {
        if (!preconditioned) copy(n, r, z);
        const double next = dot(n, r, z);
        if (rho == 0.0) return cg_fail(ipar, -2, 655, 1);
        const double beta = next / rho;
        rho = next;
        dpar[7] = beta;
        scal(n, beta, p);
        axpy(n, 1.0, z, p);
        ipar[kResume] = kProduct;
        return kMultiply;
    }
    default:  // finished, or the resume point was overwritten
        return cg_fail(ipar, -10, 661, 2);
    }
}

bool valid(const int *n, const void *a, const void *b, const int *request, const int *ipar, const double *dpar,
           const double *tmp) {
    return n != nullptr && a != nullptr && b != nullptr && request != nullptr && ipar != nullptr && dpar != nullptr &&
           tmp != nullptr && *n > 0;
}

// Per right-hand side of dcgmrhs: the iteration counts after the 128 parameters, then the status.
constexpr int kParams = 128;

}  // namespace

ZRV_REF_EXPORT void DCG_INIT(const int *n, const double *x, const double *b, int *request, int *ipar, double *dpar,
                             double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp)) {
        *request = kFailed;
        return;
    }
    cg_defaults(*n, ipar, dpar, kParams);
    for (size_t i = 0; i < 4 * static_cast<size_t>(*n); ++i) tmp[i] = 0.0;
    *request = 0;
}

ZRV_REF_EXPORT void DCG_CHECK(const int *n, const double *x, const double *b, int *request, int *ipar, double *dpar,
                              double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp)) {
        *request = kFailed;
        return;
    }
    *request = cg_check(*n, ipar, dpar);
}

ZRV_REF_EXPORT void DCG(const int *n, double *x, double *b, int *request, int *ipar, double *dpar, double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp) || ipar[kN] != *n) {
        *request = kFailed;
        return;
    }
    *request = cg_step(*n, x, b, ipar, dpar, tmp);
}

ZRV_REF_EXPORT void DCG_GET(const int *n, const double *x, const double *b, const int *request, const int *ipar,
                            const double *dpar, const double *tmp, int *itercount) {
    (void)n, (void)x, (void)b, (void)request, (void)dpar, (void)tmp;
    if (ipar != nullptr && itercount != nullptr) *itercount = ipar[kIterations];
}

// Several right-hand sides: x(n,nrhs) and b(n,nrhs) by columns; IPAR(3) is the one in work.
// IPAR(129:128+nrhs) keep the iteration count of each finished one and
// IPAR(129+nrhs:128+2*nrhs) its outcome; DPAR(129:128+nrhs) its final squared residual norm.
ZRV_REF_EXPORT void DCGMRHS_INIT(const int *n, const double *x, const int *nrhs, const double *b, const int *method,
                                 int *request, int *ipar, double *dpar, double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp) || nrhs == nullptr || *nrhs <= 0 || method == nullptr ||
        *method != 1) {
        *request = kFailed;
        return;
    }
    cg_defaults(*n, ipar, dpar, kParams + 2 * *nrhs);
    ipar[25] = *method;
    for (size_t i = 0; i < (3 + static_cast<size_t>(*nrhs)) * static_cast<size_t>(*n); ++i) tmp[i] = 0.0;
    *request = 0;
}

ZRV_REF_EXPORT void DCGMRHS_CHECK(const int *n, const double *x, const int *nrhs, const double *b, int *request,
                                  int *ipar, double *dpar, double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp) || nrhs == nullptr || *nrhs <= 0) {
        *request = kFailed;
        return;
    }
    int code = cg_check(*n, ipar, dpar);
    if (ipar[25] != 1) {  // the only method: conjugate gradients per right-hand side
        ipar[25] = 1;
        if (code == 0) code = -1010;
        if (code == -1001) code = -1011;
    }
    *request = code;
}

ZRV_REF_EXPORT void DCGMRHS(const int *n, double *x, const int *nrhs, double *b, int *request, int *ipar, double *dpar,
                            double *tmp) {
    if (request == nullptr) return;
    if (!valid(n, x, b, request, ipar, dpar, tmp) || nrhs == nullptr || *nrhs <= 0 || ipar[kN] != *n) {
        *request = kFailed;
        return;
    }
    const int count = *nrhs;
    const size_t size = static_cast<size_t>(*n);
    for (;;) {
        const int k = ipar[kStage];
        if (k < 1 || k > count) {
            *request = cg_fail(ipar, -10, 661, 2);
            return;
        }
        const int result = cg_step(*n, x + (k - 1) * size, b + (k - 1) * size, ipar, dpar, tmp);
        if (result != kDone && result != -1) {
            *request = result;
            return;
        }
        ipar[kParams + k - 1] = ipar[kIterations];
        ipar[kParams + count + k - 1] = result;
        dpar[kParams + k - 1] = dpar[kResidual];
        if (k == count) {
            int outcome = kDone;
            for (int i = 0; i < count; ++i)
                if (ipar[kParams + count + i] != kDone) outcome = ipar[kParams + count + i];
            *request = outcome;
            return;
        }
        // The next right-hand side starts from its own initial guess.
        ipar[kStage] = k + 1;
        ipar[kIterations] = 0;
        ipar[kResume] = kStart;
    }
}

ZRV_REF_EXPORT void DCGMRHS_GET(const int *n, const double *x, const int *nrhs, const double *b, const int *request,
                                const int *ipar, const double *dpar, const double *tmp, int *itercount) {
    (void)n, (void)x, (void)b, (void)request, (void)dpar, (void)tmp;
    if (nrhs == nullptr || ipar == nullptr || itercount == nullptr) return;
    const int current = ipar[kStage];
    for (int k = 1; k <= *nrhs; ++k)
        itercount[k - 1] = k < current ? ipar[kParams + k - 1] : k == current ? ipar[kIterations] : 0;
}

}  // namespace iterative
}  // namespace zrv_ref
