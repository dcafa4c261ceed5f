// What the nonlinear least-squares solvers and the Jacobian routines share: the published status
// codes, the marks that tell a live handle of each kind and precision, and the caller's arrays
// converted to and from the double precision the computations use.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "../core.h"

namespace zrv_nls {

// The published return codes of every routine of both families.
constexpr int kSuccess = 1501;
constexpr int kInvalidOption = 1502;
constexpr int kOutOfMemory = 1503;

// A handle's first word while it lives: the kind in the upper bytes, the precision's letter in the
// lowest, so that a handle of another kind or precision is refused rather than misread. Deleting
// clears it.
enum Kind : uint32_t {
    kPlainSolver = 0x5a4e5400,    // "ZNT": trust region without bounds
    kBoundedSolver = 0x5a4e4200,  // "ZNB": trust region with bounds
    kJacobian = 0x5a4e4a00,       // "ZNJ": central differences by reverse communication
};

template <typename T>
constexpr uint32_t mark(Kind kind) {
    return kind | (sizeof(T) == 4 ? 'S' : 'D');
}

// The object behind a handle when it is a live one of KIND for precision T, else null. A handle
// the caller never initialised cannot be told from a live one unless it is null: the published
// interfaces pass it by address, so an application declares it null before init.
template <typename Object, typename T>
Object *live(void *const *handle, Kind kind) {
    if (handle == nullptr || *handle == nullptr) return nullptr;
    auto *object = static_cast<Object *>(*handle);
    return object->mark == mark<T>(kind) ? object : nullptr;
}

template <typename T>
bool all_finite(const T *a, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

template <typename From, typename To>
void convert(const From *from, size_t count, To *to) {
    for (size_t i = 0; i < count; ++i) to[i] = static_cast<To>(from[i]);
}

// Bytes of COUNT elements of SIZE bytes, or 0 when that does not fit the address space.
inline size_t bytes_of(long long count, size_t size) {
    const long long limit = static_cast<long long>(SIZE_MAX / 4);
    if (count < 0 || count > limit / static_cast<long long>(size)) return 0;
    return static_cast<size_t>(count) * size;
}

}  // namespace zrv_nls
