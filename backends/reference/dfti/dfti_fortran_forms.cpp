// The DFTI functions for Fortran callers: every argument by reference, the first being the
// address of the caller's handle variable (an INTEGER of pointer size); CHARACTER arguments
// are followed by gfortran's hidden lengths after all the others. They are thin adapters on the
// functions of the C interface and return the same statuses. Argument order per group:
//
//   DFTI_CREATE_DESCRIPTOR_1D / _HIGHD / _S_1D / _D_1D / _S_MD / _D_MD
//       (handle, precision, domain, dimension, lengths): lengths is one length (the 1D forms) or
//       `dimension` of them; the forms with S or D in their name refuse another precision (2)
//   DFTI_COMMIT_DESCRIPTOR_EXTERNAL (handle), DFTI_FREE_DESCRIPTOR_EXTERNAL (handle),
//   DFTI_COPY_DESCRIPTOR_EXTERNAL (original handle, new handle)
//   DFTI_SET_VALUE_INTVAL / _SGLVAL / _DBLVAL / _INTVEC (handle, parameter, value): a 4-byte
//       integer, a REAL, a DOUBLE PRECISION, an array of 4-byte integers
//   DFTI_SET_VALUE_CHARS (handle, parameter, text, hidden text length): trailing blanks dropped
//   DFTI_GET_VALUE_INTVAL / _SGLVAL / _DBLVAL / _INTVEC (handle, parameter, result): the form's
//       type must be the parameter's (else 2); SGLVAL and DBLVAL work in either precision
//   DFTI_GET_VALUE_CHARS (handle, parameter, buffer, hidden buffer length): blank-padded, cut to
//       the buffer's length
//   DFTI_COMPUTE_FORWARD_x / DFTI_COMPUTE_BACKWARD_x (handle, data...): one array in place (S, D,
//       C, Z), input and output out of place (SS, DD, CC, ZZ, SC, DZ, CS, ZD); the letters give
//       the precision (S and C single, D and Z double), which must be the descriptor's, and the
//       array count must be its placement's (else 3). The four-array forms (SSSS, DDDD) take
//       real and imaginary parts apart, a storage this back-end does not compute (6).
//   DFTI_ERROR_CLASS_EXTERNAL (status, class): 1 or 0, as a LOGICAL
//   DFTI_ERROR_MESSAGE_EXTERNAL (result buffer, result length, status, text length): a CHARACTER
//       function result; writes the status's text blank-padded into the buffer, stores the
//       text's length through the last argument unless it is null, and returns that length.
#include <algorithm>
#include <cstring>

#include "descriptor.h"

using namespace zrv_dfti;

namespace {

void *handle_of(void *const *handle_address) { return handle_address != nullptr ? *handle_address : nullptr; }

int32_t create_form(void **handle, const long *precision, const long *domain, const long *dimension,
                    const long *lengths, long required_precision) {
    if (precision == nullptr || domain == nullptr || dimension == nullptr || lengths == nullptr)
        return DFTI_INCONSISTENT_CONFIGURATION;
    if (required_precision != 0 && *precision != required_precision) return DFTI_INVALID_CONFIGURATION;
    if (*dimension < 1 || *dimension > kMaxDimension) return DFTI_INVALID_CONFIGURATION;
    int64_t wide[kMaxDimension];
    for (long i = 0; i < *dimension; ++i) wide[i] = lengths[i];
    return create(handle, *precision, *domain, *dimension, wide);
}

int32_t compute_form(void *const *handle_address, bool forward, long precision, int arrays, void *in, void *out) {
    const Descriptor *d = live(handle_of(handle_address));
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    if (arrays > 2) return DFTI_UNIMPLEMENTED;
    if (d->precision != precision || d->array_count != arrays) return DFTI_INCONSISTENT_CONFIGURATION;
    return compute(handle_of(handle_address), forward, in, out);
}

int32_t set_form(void *const *handle_address, const long *code, const Value &value) {
    Descriptor *d = live(handle_of(handle_address));
    if (d == nullptr) return DFTI_BAD_DESCRIPTOR;
    if (code == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    return set_parameter(d, *code, value);
}

// The answer of a parameter of the given kind, or a status.
int32_t get_form(void *const *handle_address, const long *code, Kind kind, Answer *answer) {
    if (code == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    const Descriptor *d = *code == DFTI_VERSION ? nullptr : live(handle_of(handle_address));
    if (d == nullptr && *code != DFTI_VERSION) return DFTI_BAD_DESCRIPTOR;
    const int32_t status = get_parameter(d, *code, answer);
    if (status != DFTI_NO_ERROR) return status;
    return answer->kind == kind ? DFTI_NO_ERROR : DFTI_INVALID_CONFIGURATION;
}

// A Fortran CHARACTER value: the text, then blanks to the buffer's length.
void blank_padded(char *buffer, size_t length, const char *text) {
    const size_t n = std::min(length, std::strlen(text));
    std::memcpy(buffer, text, n);
    std::memset(buffer + n, ' ', length - n);
}

}  // namespace

#define ZRV_DFTI_FORTRAN ZRV_REF_EXPORT int32_t

// The creation forms; 0 accepts either precision.
/* clang-format off */
#define ZRV_DFTI_CREATE_FORMS(X) \
    X(DFTI_CREATE_DESCRIPTOR_1D, 0) X(DFTI_CREATE_DESCRIPTOR_HIGHD, 0) \
    X(DFTI_CREATE_DESCRIPTOR_S_1D, DFTI_SINGLE) X(DFTI_CREATE_DESCRIPTOR_D_1D, DFTI_DOUBLE) \
    X(DFTI_CREATE_DESCRIPTOR_S_MD, DFTI_SINGLE) X(DFTI_CREATE_DESCRIPTOR_D_MD, DFTI_DOUBLE)
/* clang-format on */
#define ZRV_DFTI_CREATE(name, required)                                                                    \
    ZRV_DFTI_FORTRAN name(void **handle, const long *precision, const long *domain, const long *dimension, \
                          const long *lengths) {                                                           \
        return create_form(handle, precision, domain, dimension, lengths, required);                       \
    }
ZRV_DFTI_CREATE_FORMS(ZRV_DFTI_CREATE)

ZRV_DFTI_FORTRAN DFTI_COMMIT_DESCRIPTOR_EXTERNAL(void **handle) {
    Descriptor *d = live(handle_of(handle));
    return d != nullptr ? commit(d) : DFTI_BAD_DESCRIPTOR;
}
ZRV_DFTI_FORTRAN DFTI_FREE_DESCRIPTOR_EXTERNAL(void **handle) { return release(handle); }
ZRV_DFTI_FORTRAN DFTI_COPY_DESCRIPTOR_EXTERNAL(void **original, void **handle) {
    return copy(handle_of(original), handle);
}

// The compute forms: name, direction, precision, number of arrays.
/* clang-format off */
#define ZRV_DFTI_COMPUTE_FORMS(X)                                                                              \
    X(FORWARD_S, true, DFTI_SINGLE, 1) X(FORWARD_D, true, DFTI_DOUBLE, 1)                                      \
    X(FORWARD_C, true, DFTI_SINGLE, 1) X(FORWARD_Z, true, DFTI_DOUBLE, 1)                                      \
    X(BACKWARD_S, false, DFTI_SINGLE, 1) X(BACKWARD_D, false, DFTI_DOUBLE, 1)                                  \
    X(BACKWARD_C, false, DFTI_SINGLE, 1) X(BACKWARD_Z, false, DFTI_DOUBLE, 1)                                  \
    X(FORWARD_SS, true, DFTI_SINGLE, 2) X(FORWARD_DD, true, DFTI_DOUBLE, 2)                                    \
    X(FORWARD_CC, true, DFTI_SINGLE, 2) X(FORWARD_ZZ, true, DFTI_DOUBLE, 2)                                    \
    X(FORWARD_SC, true, DFTI_SINGLE, 2) X(FORWARD_DZ, true, DFTI_DOUBLE, 2)                                    \
    X(BACKWARD_SS, false, DFTI_SINGLE, 2) X(BACKWARD_DD, false, DFTI_DOUBLE, 2)                                \
    X(BACKWARD_CC, false, DFTI_SINGLE, 2) X(BACKWARD_ZZ, false, DFTI_DOUBLE, 2)                                \
    X(BACKWARD_CS, false, DFTI_SINGLE, 2) X(BACKWARD_ZD, false, DFTI_DOUBLE, 2)                                \
    X(FORWARD_SSSS, true, DFTI_SINGLE, 4) X(FORWARD_DDDD, true, DFTI_DOUBLE, 4)                                \
    X(BACKWARD_SSSS, false, DFTI_SINGLE, 4) X(BACKWARD_DDDD, false, DFTI_DOUBLE, 4)
/* clang-format on */
// Each form takes exactly its own number of data addresses.
#define ZRV_DFTI_DATA_1 void *in
#define ZRV_DFTI_DATA_2 void *in, void *out
#define ZRV_DFTI_DATA_4 void *in, void *, void *out, void *
#define ZRV_DFTI_OUT_1 nullptr
#define ZRV_DFTI_OUT_2 out
#define ZRV_DFTI_OUT_4 out
#define ZRV_DFTI_COMPUTE(suffix, forward, precision, arrays)                                \
    ZRV_DFTI_FORTRAN DFTI_COMPUTE_##suffix(void **handle, ZRV_DFTI_DATA_##arrays) {         \
        return compute_form(handle, forward, precision, arrays, in, ZRV_DFTI_OUT_##arrays); \
    }
ZRV_DFTI_COMPUTE_FORMS(ZRV_DFTI_COMPUTE)

// The typed value forms: suffix, the caller's type, the parameter kind, and how a value becomes
// a Value and an Answer is written.
/* clang-format off */
#define ZRV_DFTI_VALUE_FORMS(X)                                                                                \
    X(INTVAL, long, Kind::kInteger, v.integer = *value, *result = a.integer)                                  \
    X(SGLVAL, float, Kind::kReal, v.real = *value, *result = static_cast<float>(a.real))                      \
    X(DBLVAL, double, Kind::kReal, v.real = *value, *result = a.real)                                         \
    X(INTVEC, long, Kind::kVector, v.vector = reinterpret_cast<const int32_t *>(value),                       \
      std::copy(a.vector, a.vector + a.count, result))
/* clang-format on */
#define ZRV_DFTI_VALUE(suffix, T, value_kind, take, give)                                       \
    ZRV_DFTI_FORTRAN DFTI_SET_VALUE_##suffix(void **handle, const long *code, const T *value) { \
        if (value == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;                           \
        Value v = {};                                                                           \
        v.kind = value_kind;                                                                    \
        take;                                                                                   \
        return set_form(handle, code, v);                                                       \
    }                                                                                           \
    ZRV_DFTI_FORTRAN DFTI_GET_VALUE_##suffix(void **handle, const long *code, T *result) {      \
        if (result == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;                          \
        Answer a;                                                                               \
        const int32_t status = get_form(handle, code, value_kind, &a);                          \
        if (status == DFTI_NO_ERROR) give;                                                      \
        return status;                                                                          \
    }
ZRV_DFTI_VALUE_FORMS(ZRV_DFTI_VALUE)

ZRV_DFTI_FORTRAN DFTI_SET_VALUE_CHARS(void **handle, const long *code, const char *text, size_t length) {
    if (text == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    while (length > 0 && text[length - 1] == ' ') --length;
    char name[DFTI_MAX_NAME_LENGTH + 1] = {};
    if (length > DFTI_MAX_NAME_LENGTH) length = DFTI_MAX_NAME_LENGTH;  // still too long: refused
    std::memcpy(name, text, length);
    Value v = {};
    v.kind = Kind::kText;
    v.text = name;
    v.text_length = sizeof name;
    return set_form(handle, code, v);
}

ZRV_DFTI_FORTRAN DFTI_GET_VALUE_CHARS(void **handle, const long *code, char *buffer, size_t length) {
    if (buffer == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    Answer a;
    const int32_t status = get_form(handle, code, Kind::kText, &a);
    if (status == DFTI_NO_ERROR) blank_padded(buffer, length, a.text);
    return status;
}

ZRV_DFTI_FORTRAN DFTI_ERROR_CLASS_EXTERNAL(const long *status, const long *error_class) {
    return status != nullptr && error_class != nullptr && *status == *error_class ? 1 : 0;
}

ZRV_DFTI_FORTRAN DFTI_ERROR_MESSAGE_EXTERNAL(char *buffer, size_t length, const long *status, long *text_length) {
    const char *text = status_message(status != nullptr ? *status : -1);
    if (buffer != nullptr) blank_padded(buffer, length, text);
    const auto n = static_cast<int32_t>(std::strlen(text));
    if (text_length != nullptr) *text_length = n;
    return n;
}
