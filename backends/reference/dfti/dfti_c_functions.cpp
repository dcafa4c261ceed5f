// The DFTI C functions that the library's entries call. The entries have already rebuilt the
// variable arguments into fixed words: DftiSetValue receives one word, a 64-bit integer or a
// double by the parameter code; the compute functions receive as many data addresses as the
// descriptor's array count; DftiCreateDescriptor receives a 64-bit length for one dimension and
// the address of the lengths (longs) for more.
#include <cstdarg>
#include <cstring>

#include "descriptor.h"

using namespace zrv_dfti;

namespace {

// Up to kMaxDimension lengths given as longs, widened for create().
int32_t create_md(void **handle, int32_t precision, int32_t domain, int32_t dimension, const long *lengths) {
    // A null lengths address is refused before the dimension is looked at. The dimension must be 1
    // to kMaxDimension, so the fixed array of seven below is never overrun.
    if (lengths == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    if (dimension < 1 || dimension > kMaxDimension) return DFTI_INVALID_CONFIGURATION;
    int64_t wide[kMaxDimension];
    // Only the first `dimension` longs are read and widened. For example, dimension 3 with {8, 16,
    // 32} gives wide {8, 16, 32}, and create() reads just those three.
    for (int i = 0; i < dimension; ++i) wide[i] = lengths[i];
    return create(handle, precision, domain, dimension, wide);
}

// What DftiSetValue's single variable argument is for each parameter code.
bool takes_64_bits(int32_t code) {
    // The answer decides how many bytes va_arg takes from the single variable argument. These six
    // codes take a 64-bit integer; every other integer code takes a 32-bit one.
    switch (code) {
    case DFTI_DIMENSION:
    case DFTI_NUMBER_OF_TRANSFORMS:
    case DFTI_INPUT_DISTANCE:
    case DFTI_OUTPUT_DISTANCE:
    case DFTI_NUMBER_OF_USER_THREADS:
    case DFTI_THREAD_LIMIT: return true;
    default: return false;
    }
}

// Writes an answer as the C interface's callers declare it: a long, a float or a double by the
// descriptor's precision, an array of longs, or a NUL-terminated text.
void write_answer(const Answer &a, int32_t precision, void *out) {
    // Each case writes exactly the bytes of its kind and nothing else, so the caller's object must
    // be at least that large.
    switch (a.kind) {
    case Kind::kInteger: std::memcpy(out, &a.integer, sizeof(int32_t)); break;
    case Kind::kReal:
        // A single-precision descriptor receives 4 bytes and any other receives 8. For example, a
        // scale of 0.5 reaches a single-precision caller as 0.5f.
        if (precision == DFTI_SINGLE) {
            const float single = static_cast<float>(a.real);
            std::memcpy(out, &single, sizeof single);
        } else {
            std::memcpy(out, &a.real, sizeof a.real);
        }
        break;
    // Copies `count` 32-bit words, as get_parameter filled them.
    case Kind::kVector: std::memcpy(out, a.vector, sizeof(int32_t) * static_cast<size_t>(a.count)); break;
    // The text is copied with its terminating NUL, so strlen + 1 bytes are written.
    case Kind::kText: std::memcpy(out, a.text, std::strlen(a.text) + 1); break;
    }
}

// The handle is checked before the va_list is touched, so a bad handle never reads an argument.
int32_t compute_call(DFTI_DESCRIPTOR_HANDLE handle, bool forward, void *data, va_list more) {
    const Descriptor *d = live(handle);
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    // The second address is read only when the array count is 2 or more, as commit sets it for
    // out-of-place data. In place, nothing past `data` is read, and compute() ignores `out`.
    void *out = d->array_count >= 2 ? va_arg(more, void *) : nullptr;
    return compute(handle, forward, data, out);
}

}  // namespace

// For a dimension of 1 the variable argument is the 64-bit length itself. For any other dimension
// it is the address of the lengths. Zero or a negative dimension goes to create_md, which refuses
// it.
ZRV_REF_EXPORT long DftiCreateDescriptor(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE precision,
                                         DFTI_CONFIG_VALUE domain, long dimension, ...) {
    va_list more;
    va_start(more, dimension);
    int32_t status;
    void **target = reinterpret_cast<void **>(handle);
    if (dimension == 1) {
        const int64_t length = va_arg(more, int64_t);
        status = create(target, precision, domain, 1, &length);
    } else {
        status = create_md(target, precision, domain, dimension, va_arg(more, const long *));
    }
    va_end(more);
    return status;
}

// The precision comes from the function's name; the variable argument is one 64-bit length.
#define ZRV_DFTI_CREATE_1D(name, precision)                                                   \
    ZRV_REF_EXPORT long name(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE domain, ...) { \
        va_list more;                                                                         \
        va_start(more, domain);                                                               \
        const int64_t length = va_arg(more, int64_t);                                         \
        va_end(more);                                                                         \
        return create(reinterpret_cast<void **>(handle), precision, domain, 1, &length);      \
    }
// The lengths address is passed on unchecked; create_md refuses null and out-of-range dimensions.
#define ZRV_DFTI_CREATE_MD(name, precision)                                                                   \
    ZRV_REF_EXPORT long name(DFTI_DESCRIPTOR_HANDLE *handle, DFTI_CONFIG_VALUE domain, long dimension, ...) { \
        va_list more;                                                                                         \
        va_start(more, dimension);                                                                            \
        const long *lengths = va_arg(more, const long *);                                                     \
        va_end(more);                                                                                         \
        return create_md(reinterpret_cast<void **>(handle), precision, domain, dimension, lengths);           \
    }
ZRV_DFTI_CREATE_1D(DftiCreateDescriptor_s_1d, DFTI_SINGLE)
ZRV_DFTI_CREATE_1D(DftiCreateDescriptor_d_1d, DFTI_DOUBLE)
ZRV_DFTI_CREATE_MD(DftiCreateDescriptor_s_md, DFTI_SINGLE)
ZRV_DFTI_CREATE_MD(DftiCreateDescriptor_d_md, DFTI_DOUBLE)

ZRV_REF_EXPORT long DftiCommitDescriptor(DFTI_DESCRIPTOR_HANDLE handle) {
    // Only a live descriptor is committed; anything else is DFTI_BAD_DESCRIPTOR.
    Descriptor *d = live(handle);
    return d != nullptr ? commit(d) : DFTI_BAD_DESCRIPTOR;
}

ZRV_REF_EXPORT long DftiCopyDescriptor(DFTI_DESCRIPTOR_HANDLE original, DFTI_DESCRIPTOR_HANDLE *handle) {
    // The original handle goes to copy() as given, and copy() is left to check it.
    return copy(original, reinterpret_cast<void **>(handle));
}

ZRV_REF_EXPORT long DftiFreeDescriptor(DFTI_DESCRIPTOR_HANDLE *handle) {
    // release() receives the address of the caller's handle variable, not the handle itself.
    return release(reinterpret_cast<void **>(handle));
}

ZRV_REF_EXPORT long DftiSetValue(DFTI_DESCRIPTOR_HANDLE handle, DFTI_CONFIG_PARAM parameter, ...) {
    // The order is: check the handle, then map the code to a kind, then read the argument. An
    // unknown code therefore returns before any variable argument is read.
    Descriptor *d = live(handle);
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    const int32_t code = parameter;
    // Zeroed so that the fields of the other kinds hold 0 or null.
    Value value = {};
    if (!parameter_kind(code, &value.kind)) return DFTI_INVALID_CONFIGURATION;
    va_list more;
    va_start(more, parameter);
    switch (value.kind) {
    case Kind::kReal: value.real = va_arg(more, double); break;
    case Kind::kVector: value.vector = reinterpret_cast<const int32_t *>(va_arg(more, const long *)); break;
    case Kind::kText:
        value.text = va_arg(more, const char *);
        // At most DFTI_MAX_NAME_LENGTH chars are read from the caller's text, fewer if a NUL comes
        // first.
        value.text_length = DFTI_MAX_NAME_LENGTH;
        break;
    case Kind::kInteger: value.integer = takes_64_bits(code) ? va_arg(more, int64_t) : va_arg(more, int32_t); break;
    }
    va_end(more);
    return set_parameter(d, code, value);
}

// DFTI_VERSION is answered whatever the handle.
ZRV_REF_EXPORT long DftiGetValue(DFTI_DESCRIPTOR_HANDLE handle, DFTI_CONFIG_PARAM parameter, ...) {
    va_list more;
    va_start(more, parameter);
    void *out = va_arg(more, void *);
    va_end(more);
    // For DFTI_VERSION, `d` stays null and the handle is never examined; write_answer then formats
    // reals as doubles.
    const Descriptor *d = parameter == DFTI_VERSION ? nullptr : live(handle);
    if (d == nullptr && parameter != DFTI_VERSION) return DFTI_BAD_DESCRIPTOR;
    // The handle is checked before the output address, so a bad handle reports DFTI_BAD_DESCRIPTOR
    // even when `out` is null.
    if (out == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    Answer answer;
    const int32_t status = get_parameter(d, parameter, &answer);
    // The caller's memory is written only on success; on a failed status it is left untouched.
    if (status == DFTI_NO_ERROR) write_answer(answer, d != nullptr ? d->precision : DFTI_DOUBLE, out);
    return status;
}

ZRV_REF_EXPORT long DftiComputeForward(DFTI_DESCRIPTOR_HANDLE handle, void *data, ...) {
    va_list more;
    va_start(more, data);
    // The va_list is still open here, so compute_call can take the output address from it.
    const int32_t status = compute_call(handle, true, data, more);
    va_end(more);
    return status;
}

ZRV_REF_EXPORT long DftiComputeBackward(DFTI_DESCRIPTOR_HANDLE handle, void *data, ...) {
    va_list more;
    va_start(more, data);
    const int32_t status = compute_call(handle, false, data, more);
    va_end(more);
    return status;
}

// Returns the back-end's copy of the text, not storage owned by the caller.
ZRV_REF_EXPORT const char *DftiErrorMessage(long status) { return status_message(status); }

// Returns 1 only on an exact match. For example, status DFTI_BAD_DESCRIPTOR with class
// DFTI_BAD_DESCRIPTOR gives 1, and any other pair gives 0.
ZRV_REF_EXPORT long DftiErrorClass(long status, long error_class) { return status == error_class ? 1 : 0; }
