// Setting and reading a descriptor's configuration parameters, one table row per parameter.
#include <cstdio>
#include <cstring>

#include "descriptor.h"

namespace zrv_dfti {
namespace {

// kFixed: chosen at creation; setting the same value again is accepted, another one is not.
// kReadOnly: never set. kSettable: set and read.
enum class Access { kFixed, kReadOnly, kSettable };
// One row per parameter: its code, the kind of value it takes and answers with, and whether a
// caller may change it. set_parameter rejects a value whose kind differs from the row's kind
// before any other check.
struct Parameter {
    int32_t code;
    Kind kind;
    Access access;
};
// find returns null for any code without a row here, and parameter_kind and set_parameter then
// refuse it. get_parameter also needs a matching case in its switch for each row.
constexpr Parameter kParameters[] = {
    {DFTI_FORWARD_DOMAIN, Kind::kInteger, Access::kFixed},
    {DFTI_DIMENSION, Kind::kInteger, Access::kFixed},
    {DFTI_LENGTHS, Kind::kVector, Access::kFixed},
    {DFTI_PRECISION, Kind::kInteger, Access::kFixed},
    {DFTI_FORWARD_SCALE, Kind::kReal, Access::kSettable},
    {DFTI_BACKWARD_SCALE, Kind::kReal, Access::kSettable},
    {DFTI_NUMBER_OF_TRANSFORMS, Kind::kInteger, Access::kSettable},
    {DFTI_COMPLEX_STORAGE, Kind::kInteger, Access::kSettable},
    {DFTI_REAL_STORAGE, Kind::kInteger, Access::kSettable},
    {DFTI_CONJUGATE_EVEN_STORAGE, Kind::kInteger, Access::kSettable},
    {DFTI_PLACEMENT, Kind::kInteger, Access::kSettable},
    {DFTI_INPUT_STRIDES, Kind::kVector, Access::kSettable},
    {DFTI_OUTPUT_STRIDES, Kind::kVector, Access::kSettable},
    {DFTI_INPUT_DISTANCE, Kind::kInteger, Access::kSettable},
    {DFTI_OUTPUT_DISTANCE, Kind::kInteger, Access::kSettable},
    {DFTI_WORKSPACE, Kind::kInteger, Access::kSettable},
    {DFTI_ORDERING, Kind::kInteger, Access::kSettable},
    {DFTI_TRANSPOSE, Kind::kInteger, Access::kSettable},
    {DFTI_DESCRIPTOR_NAME, Kind::kText, Access::kSettable},
    {DFTI_PACKED_FORMAT, Kind::kInteger, Access::kSettable},
    {DFTI_COMMIT_STATUS, Kind::kInteger, Access::kReadOnly},
    {DFTI_VERSION, Kind::kText, Access::kReadOnly},
    {DFTI_NUMBER_OF_USER_THREADS, Kind::kInteger, Access::kSettable},
    {DFTI_THREAD_LIMIT, Kind::kInteger, Access::kSettable},
    {DFTI_DESTROY_INPUT, Kind::kInteger, Access::kSettable},
};

// A linear search in table order that returns null for an unlisted code.
const Parameter *find(int32_t code) {
    for (const Parameter &p : kParameters)
        if (p.code == code) return &p;
    return nullptr;
}

// For a choice among values: the status for `value` given the accepted one and the published
// values this back-end does not compute (the range [unsupported_first, unsupported_last]).
int32_t choice(int64_t value, int32_t accepted, int32_t unsupported_first, int32_t unsupported_last) {
    // The accepted value is tested first, so it succeeds even if it lies inside the unsupported
    // range. For the ordering, DFTI_ORDERED gives no error, DFTI_BACKWARD_SCRAMBLED gives
    // DFTI_UNIMPLEMENTED, and anything else gives DFTI_INVALID_CONFIGURATION.
    if (value == accepted) return DFTI_NO_ERROR;
    if (value >= unsupported_first && value <= unsupported_last) return DFTI_UNIMPLEMENTED;
    return DFTI_INVALID_CONFIGURATION;
}
bool allow_or_avoid(int64_t value) { return value == DFTI_ALLOW || value == DFTI_AVOID; }
// Accepts low through INT32_MAX inclusive, so the later narrowing to int32_t loses nothing.
// fits(v, 1) rejects 0 and 2^31, while fits(v, -INT32_MAX) accepts -2147483647 but not INT32_MIN.
bool fits(int64_t value, int64_t low) { return value >= low && value <= INT32_MAX; }

// Any code other than DFTI_INPUT_STRIDES maps to the output strides. set_parameter calls this only
// for the two stride codes, the only vector parameters left after the fixed check.
int32_t *strides_of(Descriptor *d, int32_t code) {
    return code == DFTI_INPUT_STRIDES ? d->input_strides : d->output_strides;
}

// The value of a fixed parameter, to compare with what a caller sets.
bool same_as_fixed(const Descriptor *d, int32_t code, const Value &v) {
    // Only the four kFixed codes reach here, so the default branch is DFTI_LENGTHS, and it
    // compares the first dimension entries of the caller's vector.
    switch (code) {
    case DFTI_FORWARD_DOMAIN: return v.integer == d->domain;
    case DFTI_DIMENSION: return v.integer == d->dimension;
    case DFTI_PRECISION: return v.integer == d->precision;
    default:  // the lengths
        for (int i = 0; i < d->dimension; ++i)
            if (v.vector[i] != d->lengths[i]) return false;
        return true;
    }
}

// Checks and stores an integer parameter's value.
int32_t set_integer(Descriptor *d, int32_t code, int64_t v) {
    // Starts as invalid, so an unlisted code or a value that no case accepts returns
    // DFTI_INVALID_CONFIGURATION and leaves the descriptor unchanged.
    int32_t status = DFTI_INVALID_CONFIGURATION;
    switch (code) {
    case DFTI_NUMBER_OF_TRANSFORMS:
        if (fits(v, 1)) d->number_of_transforms = static_cast<int32_t>(v), status = DFTI_NO_ERROR;
        break;
    case DFTI_COMPLEX_STORAGE:
        // The field is written only when choice reports success. A value in the unsupported range
        // returns DFTI_UNIMPLEMENTED and keeps the previous storage.
        if ((status = choice(v, DFTI_COMPLEX_COMPLEX, 40, DFTI_REAL_REAL)) == 0) d->complex_storage = int32_t(v);
        break;
    case DFTI_REAL_STORAGE:
        if ((status = choice(v, DFTI_REAL_REAL, DFTI_COMPLEX_COMPLEX, 41)) == 0) d->real_storage = int32_t(v);
        break;
    case DFTI_CONJUGATE_EVEN_STORAGE:
        if ((status = choice(v, DFTI_COMPLEX_COMPLEX, 40, DFTI_REAL_REAL)) == 0) d->conjugate_even_storage = int32_t(v);
        break;
    case DFTI_PLACEMENT:
        if (v == DFTI_INPLACE || v == DFTI_NOT_INPLACE) {
            d->placement = static_cast<int32_t>(v);
            // array_count follows the placement: 1 for DFTI_INPLACE and 2 for DFTI_NOT_INPLACE.
            // Setting the placement is the only place in this code that changes it.
            d->array_count = v == DFTI_INPLACE ? 1 : 2;
            status = DFTI_NO_ERROR;
        }
        break;
    case DFTI_INPUT_DISTANCE:
    case DFTI_OUTPUT_DISTANCE:
        // Distances may be negative. The bound -INT32_MAX leaves out INT32_MIN, so the accepted
        // range is symmetric about zero.
        if (fits(v, -INT32_MAX)) {
            (code == DFTI_INPUT_DISTANCE ? d->input_distance : d->output_distance) = static_cast<int32_t>(v);
            status = DFTI_NO_ERROR;
        }
        break;
    case DFTI_WORKSPACE:
        if (allow_or_avoid(v)) d->workspace = static_cast<int32_t>(v), status = DFTI_NO_ERROR;
        break;
    case DFTI_ORDERING:
        if ((status = choice(v, DFTI_ORDERED, DFTI_BACKWARD_SCRAMBLED, DFTI_BACKWARD_SCRAMBLED)) == 0)
            d->ordering = int32_t(v);
        break;
    case DFTI_TRANSPOSE:
        // Only DFTI_NONE is stored; DFTI_ALLOW is reported as unimplemented.
        if ((status = choice(v, DFTI_NONE, DFTI_ALLOW, DFTI_ALLOW)) == 0) d->transpose = int32_t(v);
        break;
    case DFTI_PACKED_FORMAT:
        // DFTI_CCE_FORMAT is stored, and values from DFTI_CCS_FORMAT through DFTI_PERM_FORMAT are
        // reported as unimplemented.
        if ((status = choice(v, DFTI_CCE_FORMAT, DFTI_CCS_FORMAT, DFTI_PERM_FORMAT)) == 0)
            d->packed_format = int32_t(v);
        break;
    case DFTI_NUMBER_OF_USER_THREADS:
        if (fits(v, 1)) d->user_threads = static_cast<int32_t>(v), status = DFTI_NO_ERROR;
        break;
    case DFTI_THREAD_LIMIT:
        // Zero is accepted here, unlike the user thread count, whose lowest accepted value is 1.
        if (fits(v, 0)) d->thread_limit = static_cast<int32_t>(v), status = DFTI_NO_ERROR;
        break;
    case DFTI_DESTROY_INPUT:
        if (allow_or_avoid(v)) {
            // Kept as one bit of flags rather than as its own field; get_parameter turns the bit
            // back into DFTI_ALLOW or DFTI_AVOID.
            d->flags = v == DFTI_ALLOW ? d->flags | kDestroyInputAllowed : d->flags & ~kDestroyInputAllowed;
            status = DFTI_NO_ERROR;
        }
        break;
    default: break;
    }
    return status;
}

// The version text: this back-end's version and the FFTW3 it computes with.
void version_text(char *text) {
    // Looked up at run time; when the symbol is not found, the text names FFTW3 without its
    // version.
    const char *fftw = static_cast<const char *>(zrv_ref::symbol(zrv_ref::FFTW3, "fftw_version"));
    // snprintf writes at most DFTI_VERSION_LENGTH chars including the terminator, so the text
    // buffer must hold that many.
    std::snprintf(text, DFTI_VERSION_LENGTH, "ZRV reference back-end %d.%d.%d, DFTI on %s", ZRV_REF_VERSION_MAJOR,
                  ZRV_REF_VERSION_MINOR, ZRV_REF_VERSION_PATCH, fftw != nullptr ? fftw : "FFTW3");
}

// The input or output strides a compute call uses when the caller has set none: those of the
// forward transform (for the real domain, the real array is read and the complex one written).
void current_strides(const Descriptor *d, int32_t code, Answer *a) {
    const bool input = code == DFTI_INPUT_STRIDES;
    const int32_t *set = input ? d->input_strides : d->output_strides;
    a->kind = Kind::kVector;
    // A stride vector has dimension + 1 entries, so for dimension 2 the answer carries 3 values.
    a->count = d->dimension + 1;
    if (input ? d->input_strides_set : d->output_strides_set) {
        std::memcpy(a->vector, set, sizeof(int32_t) * static_cast<size_t>(a->count));
        return;
    }
    int64_t strides[kMaxDimension + 1];
    // The flag is true only for the input strides of a real-domain descriptor, so the input
    // defaults follow the real array and the output defaults follow the complex one.
    default_strides(d, d->domain == DFTI_REAL && input, strides);
    // A default stride too large for int32_t is reported as 0 rather than truncated.
    for (int i = 0; i < a->count; ++i) a->vector[i] = strides[i] > INT32_MAX ? 0 : static_cast<int32_t>(strides[i]);
}

}  // namespace

// Leaves *kind untouched and returns false for an unlisted code.
bool parameter_kind(int32_t code, Kind *kind) {
    const Parameter *p = find(code);
    if (p != nullptr) *kind = p->kind;
    return p != nullptr;
}

// Any accepted change but the name leaves the descriptor uncommitted.
int32_t set_parameter(Descriptor *d, int32_t code, const Value &v) {
    // The checks run in this order: an unknown, read-only or wrong-kind value is invalid; a null
    // vector or text is inconsistent; a fixed parameter succeeds only when it repeats its creation
    // value.
    const Parameter *p = find(code);
    if (p == nullptr || p->access == Access::kReadOnly || p->kind != v.kind) return DFTI_INVALID_CONFIGURATION;
    if (v.kind == Kind::kVector && v.vector == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    if (v.kind == Kind::kText && v.text == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    // A fixed parameter is never written, and a matching value leaves the commit status as it was.
    if (p->access == Access::kFixed) return same_as_fixed(d, code, v) ? DFTI_NO_ERROR : DFTI_INVALID_CONFIGURATION;
    int32_t status = DFTI_NO_ERROR;
    switch (v.kind) {
    case Kind::kReal: (code == DFTI_FORWARD_SCALE ? d->forward_scale : d->backward_scale) = v.real; break;
    case Kind::kVector:
        // Copies dimension + 1 entries, so v.vector must hold that many. The set flag makes
        // current_strides report these values instead of the defaults.
        std::memcpy(strides_of(d, code), v.vector, sizeof(int32_t) * static_cast<size_t>(d->dimension + 1));
        (code == DFTI_INPUT_STRIDES ? d->input_strides_set : d->output_strides_set) = 1;
        break;
    case Kind::kText: {
        // strnlen stops at text_length, so text without a terminator is read only that far. For
        // example, a 3-char name with text_length 10 copies 3 chars and then a terminator.
        const size_t length = strnlen(v.text, v.text_length);
        // The name needs room for its terminator, so a length equal to DFTI_MAX_NAME_LENGTH is
        // already too long.
        if (length >= DFTI_MAX_NAME_LENGTH) return DFTI_INVALID_CONFIGURATION;
        std::memcpy(d->name, v.text, length);
        d->name[length] = '\0';
        // Returns before the commit-status update, so renaming keeps a committed descriptor
        // committed.
        return DFTI_NO_ERROR;
    }
    case Kind::kInteger: status = set_integer(d, code, v.integer); break;
    }
    // Only a successful change marks the descriptor uncommitted. A rejected value leaves both the
    // field and the commit status as they were.
    if (status == DFTI_NO_ERROR) d->commit_status = DFTI_UNCOMMITTED;
    return status;
}

int32_t get_parameter(const Descriptor *d, int32_t code, Answer *a) {
    // Clearing first means every answer has zeroed unused fields and a terminated text.
    std::memset(a, 0, sizeof *a);
    // The version is answered before the null check, so it can be read with no descriptor.
    if (code == DFTI_VERSION) {
        a->kind = Kind::kText;
        version_text(a->text);
        return DFTI_NO_ERROR;
    }
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    const Parameter *p = find(code);
    if (p == nullptr) return DFTI_INVALID_CONFIGURATION;
    a->kind = p->kind;
    switch (code) {
    case DFTI_FORWARD_DOMAIN: a->integer = d->domain; break;
    case DFTI_DIMENSION: a->integer = d->dimension; break;
    case DFTI_PRECISION: a->integer = d->precision; break;
    case DFTI_NUMBER_OF_TRANSFORMS: a->integer = d->number_of_transforms; break;
    case DFTI_COMPLEX_STORAGE: a->integer = d->complex_storage; break;
    case DFTI_REAL_STORAGE: a->integer = d->real_storage; break;
    case DFTI_CONJUGATE_EVEN_STORAGE: a->integer = d->conjugate_even_storage; break;
    case DFTI_PLACEMENT: a->integer = d->placement; break;
    case DFTI_INPUT_DISTANCE: a->integer = d->input_distance; break;
    case DFTI_OUTPUT_DISTANCE: a->integer = d->output_distance; break;
    case DFTI_WORKSPACE: a->integer = d->workspace; break;
    case DFTI_ORDERING: a->integer = d->ordering; break;
    case DFTI_TRANSPOSE: a->integer = d->transpose; break;
    case DFTI_PACKED_FORMAT: a->integer = d->packed_format; break;
    // The commit status has no setter: set_parameter rejects it as read-only and sets it to
    // uncommitted on each accepted change.
    case DFTI_COMMIT_STATUS: a->integer = d->commit_status; break;
    case DFTI_NUMBER_OF_USER_THREADS: a->integer = d->user_threads; break;
    case DFTI_THREAD_LIMIT: a->integer = d->thread_limit; break;
    case DFTI_DESTROY_INPUT: a->integer = (d->flags & kDestroyInputAllowed) != 0 ? DFTI_ALLOW : DFTI_AVOID; break;
    case DFTI_FORWARD_SCALE: a->real = d->forward_scale; break;
    case DFTI_BACKWARD_SCALE: a->real = d->backward_scale; break;
    case DFTI_LENGTHS:
        a->count = d->dimension;
        // Lengths have dimension entries, one fewer than the stride vectors.
        std::memcpy(a->vector, d->lengths, sizeof(int32_t) * static_cast<size_t>(d->dimension));
        break;
    case DFTI_INPUT_STRIDES:
    case DFTI_OUTPUT_STRIDES: current_strides(d, code, a); break;
    // Copies the whole name array, including bytes after the terminator, so a->text must be at
    // least as large as d->name.
    case DFTI_DESCRIPTOR_NAME: std::memcpy(a->text, d->name, sizeof d->name); break;
    // Every listed code other than DFTI_VERSION has a case above, so this is reached only if a
    // table row lacks one.
    default: return DFTI_INVALID_CONFIGURATION;
    }
    return DFTI_NO_ERROR;
}

}  // namespace zrv_dfti
