// Creating, copying and releasing DFTI descriptors, and the scale hook the library calls.
#include "descriptor.h"

#include <cstdlib>
#include <cstring>

namespace zrv_dfti {
namespace {

// Called by the library before it reads a scale: reports the scale in the 8-byte scratch area,
// as a float for a single-precision descriptor and as a double otherwise.
int32_t scale_hook(void *handle, void *scratch, int32_t code) {
    const Descriptor *d = live(handle);
    if (d == nullptr || scratch == nullptr) return DFTI_BAD_DESCRIPTOR;
    const double scale = code == DFTI_FORWARD_SCALE ? d->forward_scale : d->backward_scale;
    if (d->precision == DFTI_SINGLE) {
        const float single = static_cast<float>(scale);
        std::memcpy(scratch, &single, sizeof single);
    } else {
        std::memcpy(scratch, &scale, sizeof scale);
    }
    return DFTI_NO_ERROR;
}

// Only the hook's word is used; the others stay null.
void *const function_table[kHookIndex + 1] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, reinterpret_cast<void *>(&scale_hook)};

bool valid_precision(int32_t p) { return p == DFTI_SINGLE || p == DFTI_DOUBLE; }
bool valid_domain(int32_t d) { return d == DFTI_COMPLEX || d == DFTI_REAL; }

}  // namespace

Descriptor *live(void *handle) {
    auto *d = static_cast<Descriptor *>(handle);
    return d != nullptr && d->mark == kValidMark ? d : nullptr;
}

// The defaults: one in-place transform, unit scales, ordered CCE output, default strides.
int32_t create(void **handle, int32_t precision, int32_t domain, int32_t dimension, const int64_t *lengths) {
    if (handle == nullptr || lengths == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    if (!valid_precision(precision) || !valid_domain(domain)) return DFTI_INVALID_CONFIGURATION;
    if (dimension < 1 || dimension > kMaxDimension) return DFTI_INVALID_CONFIGURATION;
    for (int i = 0; i < dimension; ++i) {
        if (lengths[i] < 1) return DFTI_INVALID_CONFIGURATION;
        if (lengths[i] > INT32_MAX) return DFTI_1D_LENGTH_EXCEEDS_INT32;
    }
    auto *d = static_cast<Descriptor *>(std::calloc(1, sizeof(Descriptor)));
    if (d == nullptr) return DFTI_MEMORY_ERROR;
    d->precision = precision;
    d->domain = domain;
    d->dimension = dimension;
    for (int i = 0; i < dimension; ++i) d->lengths[i] = static_cast<int32_t>(lengths[i]);
    d->commit_status = DFTI_UNCOMMITTED;
    d->placement = DFTI_INPLACE;
    d->array_count = 1;
    d->complex_storage = DFTI_COMPLEX_COMPLEX;
    d->real_storage = DFTI_REAL_REAL;
    d->conjugate_even_storage = DFTI_COMPLEX_COMPLEX;
    d->packed_format = DFTI_CCE_FORMAT;
    d->ordering = DFTI_ORDERED;
    d->transpose = DFTI_NONE;
    d->user_threads = 1;
    d->number_of_transforms = 1;
    d->functions = function_table;
    d->forward_scale = 1.0;
    d->backward_scale = 1.0;
    d->workspace = DFTI_ALLOW;
    d->mark = kValidMark;
    *handle = d;
    return DFTI_NO_ERROR;
}

// The copy shares nothing with the original: it gets plans of its own when it is committed.
int32_t copy(void *original, void **handle) {
    const Descriptor *source = live(original);
    if (source == nullptr) return DFTI_BAD_DESCRIPTOR;
    if (handle == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    auto *d = static_cast<Descriptor *>(std::malloc(sizeof(Descriptor)));
    if (d == nullptr) return DFTI_MEMORY_ERROR;
    std::memcpy(d, source, sizeof(Descriptor));
    d->forward_plan = d->backward_plan = nullptr;
    d->commit_status = DFTI_UNCOMMITTED;
    if (source->commit_status == DFTI_COMMITTED) {
        if (const int32_t status = commit(d)) {
            destroy_plans(d);
            std::free(d);
            return status;
        }
    }
    *handle = d;
    return DFTI_NO_ERROR;
}

// The mark is cleared before the memory goes, so that a stale handle is refused while the
// memory is not reused.
int32_t release(void **handle) {
    if (handle == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    Descriptor *d = live(*handle);
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    destroy_plans(d);
    d->mark = 0;
    std::free(d);
    *handle = nullptr;
    return DFTI_NO_ERROR;
}

}  // namespace zrv_dfti
