// The DFTI C entries that cannot hand their argument block on: they take variable arguments, or
// the number of their arguments comes from the descriptor. Each reads what it needs, checks what
// it can, and calls the back-end function of its own name with an argument list built to match.
// They return a status instead of ever calling through an empty slot:
//   2 (DFTI_INVALID_CONFIGURATION)       a dimension outside 1..7 (the create entries that take one)
//   3 (DFTI_INCONSISTENT_CONFIGURATION)  no address for the new handle (create entries), or a
//                                        parameter code not accepted
//   5 (DFTI_BAD_DESCRIPTOR)              a null descriptor handle, or (DftiSetValue, DftiGetValue) a
//                                        wrong validity mark
//   7 (DFTI_INTERNAL_ERROR)              the back-end lacks the function (the resolver has reported
//                                        it and the application's exit handler returned)
// Any other status is the back-end's.
//
// A descriptor belongs to the back-end; these entries only read five of its words (descriptor_words.h), and
// only those that the call at hand needs.
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "../../service/visibility.h"
#include "../entry_slot.h"
#include "descriptor_words.h"
#define ZRV_DFTI_CODES_ONLY  // the codes, without the functions these entries define
#include "zrv_dfti.h"

namespace {
using namespace zrv_dfti_words;

// The statuses these entries return themselves (see above).
constexpr int32_t kNoFunction = DFTI_INTERNAL_ERROR;  // the back-end lacks the function
constexpr int32_t kMaxDimension = 7;
constexpr uint32_t kLastCode = DFTI_DESTROY_INPUT;  // the highest parameter code

uint32_t descriptor_word(const void *handle, int offset) {
    uint32_t word;
    std::memcpy(&word, static_cast<const char *>(handle) + offset, sizeof word);
    return word;
}

bool valid(const void *handle) { return handle != nullptr && descriptor_word(handle, kMark) == kValidMark; }

// Calls a back-end function with exactly these arguments (8-byte values as two words, low first).
template <typename... Args>
int32_t call(void *function, Args... args) {
    return reinterpret_cast<int32_t (*)(Args...)>(function)(args...);
}

// What DftiSetValue takes from its variable arguments for a code up to kLastCode; the others are
// not accepted.
enum class Value { kNone, kWord, kLong, kDouble };
Value set_value_takes(uint32_t code) {
    switch (code) {
    case DFTI_DIMENSION:
    case DFTI_NUMBER_OF_TRANSFORMS:
    case DFTI_INPUT_DISTANCE:
    case DFTI_OUTPUT_DISTANCE:
    case DFTI_NUMBER_OF_USER_THREADS:
    case DFTI_THREAD_LIMIT: return Value::kLong;
    case DFTI_FORWARD_SCALE:
    case DFTI_BACKWARD_SCALE: return Value::kDouble;
    case DFTI_LENGTHS:
    case DFTI_VERSION:
    case 6:
    case 16:
    case 24:
    case 25: return Value::kNone;  // 6, 16, 24, 25: unused codes
    default: return code <= kLastCode ? Value::kWord : Value::kNone;
    }
}

// Codes that DftiGetValue does not accept.
bool get_value_rejects(uint32_t code) {
    return code > kLastCode || code == 6 || code == 16 || code == 24 || code == 25;  // unused codes
}

// The descriptor's hook for the scale parameters, called before they are read. Its result and
// what it leaves in the scratch area are not used. A descriptor without a function table or
// without that hook is not called through.
void run_value_hook(void *handle, int32_t code) {
    const auto *table = reinterpret_cast<void *const *>(static_cast<uintptr_t>(descriptor_word(handle, kFunctions)));
    if (table == nullptr || table[kHookIndex] == nullptr) return;
    int64_t scratch = 0;
    call(table[kHookIndex], handle, static_cast<void *>(&scratch), code);
}

// The create entries' checks, in their order: the status that refuses the call, or 0.
int32_t create_refusal(const void *function, const void *handle_address, int32_t dimension) {
    if (function == nullptr) return kNoFunction;
    if (handle_address == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    if (dimension < 1 || dimension > kMaxDimension) return DFTI_INVALID_CONFIGURATION;
    return 0;
}

// One dimension, without a dimension argument: only the length follows.
int32_t create_1d(void **slot, const char *backend, void *handle_address, int32_t domain, va_list lengths) {
    void *function = zrv_slot_function(slot, backend);
    if (int32_t refusal = create_refusal(function, handle_address, 1)) return refusal;
    return call(function, handle_address, domain, va_arg(lengths, int64_t));
}

int32_t create_md(void **slot, const char *backend, void *handle_address, int32_t domain, int32_t dimension,
                  va_list lengths) {
    void *function = zrv_slot_function(slot, backend);
    if (int32_t refusal = create_refusal(function, handle_address, dimension)) return refusal;
    return call(function, handle_address, domain, dimension, va_arg(lengths, void *));
}

int32_t compute(void **slot, const char *backend, void *handle, void *data, va_list more) {
    if (handle == nullptr) return DFTI_BAD_DESCRIPTOR;
    void *function = zrv_slot_function(slot, backend);
    if (function == nullptr) return kNoFunction;
    const auto arrays = static_cast<int32_t>(descriptor_word(handle, kArrayCount));
    if (arrays <= 1) return call(function, handle, data);
    void *second = va_arg(more, void *);
    if (arrays == 2) return call(function, handle, data, second);
    void *third = va_arg(more, void *);
    if (arrays == 3) return call(function, handle, data, second, third);
    return call(function, handle, data, second, third, va_arg(more, void *));
}

void *create_slot, *create_s_1d_slot, *create_d_1d_slot, *create_s_md_slot, *create_d_md_slot;
void *forward_slot, *backward_slot, *set_value_slot, *get_value_slot;
}  // namespace

// The stack is realigned on entry, so that the back-end gets an aligned stack from any caller.
#define DFTI_ENTRY ZRV_EXPORT __attribute__((force_align_arg_pointer)) int32_t

// A dimension of 1 is followed by one 8-byte length, any other by the address of the lengths.
DFTI_ENTRY DftiCreateDescriptor(void *handle_address, int32_t precision, int32_t domain, int32_t dimension, ...) {
    void *function = zrv_slot_function(&create_slot, "DftiCreateDescriptor");
    if (int32_t refusal = create_refusal(function, handle_address, dimension)) return refusal;
    va_list lengths;
    va_start(lengths, dimension);
    int32_t status;
    if (dimension == 1) {
        status = call(function, handle_address, precision, domain, dimension, va_arg(lengths, int64_t));
    } else {
        status = call(function, handle_address, precision, domain, dimension, va_arg(lengths, void *));
    }
    va_end(lengths);
    return status;
}

// The other variadic entries hand their variable arguments, after the named ones, to a helper.
#define DFTI_VARIADIC(name, slot, helper, parameters, last, ...)        \
    DFTI_ENTRY name parameters {                                        \
        va_list more;                                                   \
        va_start(more, last);                                           \
        const int32_t status = helper(&slot, #name, __VA_ARGS__, more); \
        va_end(more);                                                   \
        return status;                                                  \
    }
#define DFTI_CREATE_1D(name, slot) \
    DFTI_VARIADIC(name, slot, create_1d, (void *handle_address, int32_t domain, ...), domain, handle_address, domain)
#define DFTI_CREATE_MD(name, slot)                                                                                  \
    DFTI_VARIADIC(name, slot, create_md, (void *handle_address, int32_t domain, int32_t dimension, ...), dimension, \
                  handle_address, domain, dimension)
DFTI_CREATE_1D(DftiCreateDescriptor_s_1d, create_s_1d_slot)
DFTI_CREATE_1D(DftiCreateDescriptor_d_1d, create_d_1d_slot)
DFTI_CREATE_MD(DftiCreateDescriptor_s_md, create_s_md_slot)
DFTI_CREATE_MD(DftiCreateDescriptor_d_md, create_d_md_slot)

// The handle is checked before the function is resolved; the descriptor's array count decides
// how many data addresses follow (one for a count up to 1, at most four).
#define DFTI_COMPUTE(name, slot) DFTI_VARIADIC(name, slot, compute, (void *handle, void *data, ...), data, handle, data)
DFTI_COMPUTE(DftiComputeForward, forward_slot)
DFTI_COMPUTE(DftiComputeBackward, backward_slot)

// Checks the descriptor, then resolves, then the code; the value is read by the code's type.
DFTI_ENTRY DftiSetValue(void *handle, int32_t code, ...) {
    if (!valid(handle)) return DFTI_BAD_DESCRIPTOR;
    void *function = zrv_slot_function(&set_value_slot, "DftiSetValue");
    if (function == nullptr) return kNoFunction;
    va_list value;
    va_start(value, code);
    int32_t status = DFTI_INCONSISTENT_CONFIGURATION;
    switch (set_value_takes(static_cast<uint32_t>(code))) {
    case Value::kWord: status = call(function, handle, code, va_arg(value, int32_t)); break;
    case Value::kLong: status = call(function, handle, code, va_arg(value, int64_t)); break;
    case Value::kDouble: status = call(function, handle, code, va_arg(value, double)); break;
    case Value::kNone: break;
    }
    va_end(value);
    return status;
}

// Resolves first; the version (code 23) is asked of the back-end whatever the handle holds; only
// then the descriptor and the code are checked. DFTI_WORKSPACE and DFTI_DESTROY_INPUT are answered
// from the descriptor.
DFTI_ENTRY DftiGetValue(void *handle, int32_t code, ...) {
    void *function = zrv_slot_function(&get_value_slot, "DftiGetValue");
    if (function == nullptr) return kNoFunction;
    va_list value;
    va_start(value, code);
    auto *result = va_arg(value, int32_t *);
    va_end(value);
    const auto parameter = static_cast<uint32_t>(code);
    if (parameter == DFTI_VERSION) return call(function, handle, code, result);
    if (!valid(handle)) return DFTI_BAD_DESCRIPTOR;
    if (get_value_rejects(parameter)) return DFTI_INCONSISTENT_CONFIGURATION;
    if (parameter == DFTI_WORKSPACE || parameter == DFTI_DESTROY_INPUT) {
        if (result == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;  // nowhere to put the answer
        *result = parameter == DFTI_WORKSPACE ? static_cast<int32_t>(descriptor_word(handle, kWorkspace))
                  : (descriptor_word(handle, kFlags) & kDestroyInputAllowed) != 0 ? DFTI_ALLOW
                                                                                  : DFTI_AVOID;
        return 0;
    }
    if (parameter == DFTI_FORWARD_SCALE || parameter == DFTI_BACKWARD_SCALE) run_value_hook(handle, code);
    return call(function, handle, code, result);
}
