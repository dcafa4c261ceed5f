// The reference back-end's DFTI descriptor and the hidden functions that work on it. The C and
// Fortran entry points (dfti_c_functions.cpp, dfti_fortran_forms.cpp) are thin layers on these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core.h"
#include "descriptor_words.h"
// The back-end defines the functions: it takes the header's declarations without its routing.
#define ZRV_DFTI_PLAIN_CALLS
#include "zrv_dfti.h"

namespace zrv_dfti {

constexpr int kMaxDimension = 7;
// What the library's entries look for in a descriptor (entries/dfti/descriptor_words.h).
using zrv_dfti_words::kDestroyInputAllowed;  // in Descriptor::flags
using zrv_dfti_words::kHookIndex;            // the scale hook's word in the function table
using zrv_dfti_words::kValidMark;            // Descriptor::mark while the descriptor lives

// The library's entries read five words of a descriptor at fixed byte offsets (array_count, mark,
// functions, workspace, flags); the static_asserts below keep them there. Every other field is
// this back-end's own. The struct is plain data: it is created with calloc and copied whole.
struct Descriptor {
    int32_t precision;  // DFTI_SINGLE or DFTI_DOUBLE
    int32_t domain;     // DFTI_COMPLEX or DFTI_REAL
    int32_t dimension;
    int32_t commit_status;  // DFTI_COMMITTED or DFTI_UNCOMMITTED
    int32_t placement;      // DFTI_INPLACE or DFTI_NOT_INPLACE
    int32_t array_count;    // data addresses a compute call takes: 1 in place, 2 out of place
    int32_t complex_storage;
    uint32_t mark;  // kValidMark while the descriptor lives
    int32_t real_storage;
    int32_t conjugate_even_storage;
    int32_t packed_format;
    int32_t ordering;
    int32_t transpose;
    int32_t user_threads;
    int32_t thread_limit;
    int32_t number_of_transforms;
    int32_t input_distance;     // 0: not set
    int32_t output_distance;    // 0: not set
    int32_t input_strides_set;  // whether input_strides holds the caller's strides
    int32_t output_strides_set;
    int32_t reserved0;
    void *const *functions;  // the function table; word kHookIndex is the scale hook
    double forward_scale;
    double backward_scale;
    void *forward_plan;  // FFTW plans of the descriptor's precision, made at commit
    void *backward_plan;
    int32_t lengths[kMaxDimension];
    int32_t reserved1[3];
    int32_t workspace;                         // DFTI_ALLOW or DFTI_AVOID
    int32_t input_strides[kMaxDimension + 1];  // offset, then one stride per dimension
    int32_t output_strides[kMaxDimension + 1];
    char name[DFTI_MAX_NAME_LENGTH];
    char reserved2[196];
    uint32_t flags;  // kDestroyInputAllowed
};
static_assert(sizeof(void *) == 4, "the descriptor's layout is that of a 32-bit target");
static_assert(offsetof(Descriptor, array_count) == zrv_dfti_words::kArrayCount,
              "array count read by the compute entries");
static_assert(offsetof(Descriptor, mark) == zrv_dfti_words::kMark, "validity mark read by the value entries");
static_assert(offsetof(Descriptor, functions) == zrv_dfti_words::kFunctions, "function table read by the value entry");
static_assert(offsetof(Descriptor, workspace) == zrv_dfti_words::kWorkspace,
              "answer for WORKSPACE read by the library");
static_assert(offsetof(Descriptor, flags) == zrv_dfti_words::kFlags, "DESTROY_INPUT flag read by the library");

// The descriptor behind a handle, or null when the handle is null or not a live descriptor.
ZRV_REF_HIDDEN Descriptor *live(void *handle);

// Creation, copy and release. `lengths` holds `dimension` values (64-bit: the 1-D forms take
// one 64-bit length).
ZRV_REF_HIDDEN int32_t create(void **handle, int32_t precision, int32_t domain, int32_t dimension,
                              const int64_t *lengths);
ZRV_REF_HIDDEN int32_t copy(void *original, void **handle);
ZRV_REF_HIDDEN int32_t release(void **handle);

// The strides, offset first, of the layout a compute call assumes when the caller sets none: of
// the real array of a real-domain transform (its rows padded to 2 * (n / 2 + 1) in place) or of
// a complex array (n / 2 + 1 elements in the last dimension in the real domain).
ZRV_REF_HIDDEN void default_strides(const Descriptor *d, bool real_array, int64_t strides[kMaxDimension + 1]);

// Planning and computing (fftw_transforms.cpp).
ZRV_REF_HIDDEN int32_t commit(Descriptor *d);
ZRV_REF_HIDDEN void destroy_plans(Descriptor *d);
// `out` is ignored in place.
ZRV_REF_HIDDEN int32_t compute(void *handle, bool forward, void *in, void *out);

// A parameter value as a caller gives it, tagged with its kind.
enum class Kind { kInteger, kReal, kVector, kText };
struct Value {
    Kind kind;
    int64_t integer;
    double real;
    const int32_t *vector;
    const char *text;
    size_t text_length;  // the most chars of `text` to read; it may end earlier at a NUL
};
// A parameter's current value: an integer, a real, up to kMaxDimension + 1 integers, or a text.
struct Answer {
    Kind kind;
    int32_t integer;
    double real;
    int32_t vector[kMaxDimension + 1];
    int count;
    char text[DFTI_VERSION_LENGTH];
};

// The kind of value a parameter takes, or false for an unknown parameter code.
ZRV_REF_HIDDEN bool parameter_kind(int32_t code, Kind *kind);
ZRV_REF_HIDDEN int32_t set_parameter(Descriptor *d, int32_t code, const Value &value);
// `d` may be null for DFTI_VERSION only.
ZRV_REF_HIDDEN int32_t get_parameter(const Descriptor *d, int32_t code, Answer *answer);

// The library's text for a status, copied into this back-end's storage on first use.
ZRV_REF_HIDDEN const char *status_message(int32_t status);

}  // namespace zrv_dfti
