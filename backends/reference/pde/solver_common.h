// What the Cartesian and the spherical solvers share: the published status codes, this
// implementation's marks in ipar, the diagnostics through ipar[1]/ipar[2], and the handle's object.
#pragma once

#include <cstdint>

#include "messages.h"

namespace zrv_pde {

constexpr int kOk = 0, kWarning = 1, kDivisionByZero = -2, kNoMemory = -3, kBadInput = -100, kTransformFailed = -1000,
              kNotReady = -10000;
// ipar[21]: a completed initialisation (precision and problem kind); ipar[22]: the committed solver.
constexpr int kInitMark = 21, kSolverMark = 22;

// The object behind a solver's handle, destroyed without knowing its precision or kind.
struct SolverBase {
    unsigned magic;
    void (*destroy)(SolverBase *);
};

inline int cookie(const void *p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }

inline void solver_error(const int *ipar, int first, int count, std::initializer_list<const char *> texts = {},
                         std::initializer_list<double> values = {}) {
    report(ipar[1], Family::kPoisson, true, first, count, texts, values);
}
inline void solver_warning(const int *ipar, int first, int count, std::initializer_list<const char *> texts = {},
                           std::initializer_list<double> values = {}) {
    report(ipar[2], Family::kPoisson, false, first, count, texts, values);
}

// The status, also kept in ipar[0] when it is a failure (the next call then does not proceed).
inline void finish(int *ipar, int *stat, int value) {
    ipar[0] = value < 0 ? value : 0;
    *stat = value;
}

// The solver committed with this ipar (mark MARK) behind HANDLE, or null: a handle is trusted only
// when ipar records it and its object carries MAGIC.
inline SolverBase *committed_base(void *const *handle, const int *ipar, int mark, unsigned magic) {
    if (ipar[kInitMark] != mark || ipar[kSolverMark] == 0 || *handle == nullptr || cookie(*handle) != ipar[kSolverMark])
        return nullptr;
    auto *solver = static_cast<SolverBase *>(*handle);
    return solver->magic == magic ? solver : nullptr;
}

}  // namespace zrv_pde
