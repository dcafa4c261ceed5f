// What the reverse-communication solvers share of the ipar/dpar conventions (zero-based
// positions of the published one-based IPAR(k)/DPAR(k)), and the *_CHECK outcome.
#pragma once

#include "common.h"

namespace zrv_ref {
namespace iterative {

enum IparIndex {
    kN = 0,           // IPAR(1): system size
    kOutputUnit = 1,  // IPAR(2): 6 = standard output
    kStage = 2,       // IPAR(3): 1 before the first call (dcgmrhs: the right-hand side in work)
    kIterations = 3,  // IPAR(4): iterations done
    kMaxIterations = 4,
    kErrorMessages = 5,
    kWarningMessages = 6,
    kStopOnMax = 7,       // IPAR(8)
    kStopOnResidual = 8,  // IPAR(9)
    kUserStop = 9,        // IPAR(10)
    kPreconditioner = 10,
    kResume = 127  // where the solver resumes on the next call (reserved element)
};

enum DparIndex {
    kRelativeTolerance = 0,
    kAbsoluteTolerance = 1,
    kInitialResidual = 2,
    kThreshold = 3,
    kResidual = 4,
    kPreviousResidual = 5,
    kScratch = 127  // the solver's own scalar carried between calls (reserved element)
};

constexpr double kDefaultRelativeTolerance = 1.0e-6;

// Outcome of the *_CHECK routines: collects what was found and gives the published return code.
struct CheckOutcome {
    bool error = false, warning = false, changed = false;
    int code() const {
        if (error) return -1100;
        if (warning && changed) return -1011;
        if (changed) return -1010;
        if (warning) return -1001;
        return 0;
    }
};

}  // namespace iterative
}  // namespace zrv_ref
