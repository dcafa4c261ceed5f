// Abstract streams: values come from the caller's buffer of n unsigned ints, doubles or floats,
// read cyclically from index 0. The buffer is full when the stream is made; when every value has
// been read and more are needed, the stream calls the caller's update function
//     int update(VSLStreamStatePtr stream, int *n, T buf[], int *nmin, int *nmax, int *idx)
// with the buffer size n, nmin = the values still needed by the call (at most n), nmax = n and
// idx = the index at which the new values start (they continue cyclically). It returns how many
// values it wrote: 0 fails the call with VSL_RNG_ERROR_NO_NUMBERS, a negative count or one above
// nmax with VSL_RNG_ERROR_BAD_UPDATE. The values read before a failure stay consumed; the
// result array is written only when the call succeeds.
// Real buffers hold values of [a, b): their uniform value is (x - a) / (b - a).
// Which functions accept them: integer streams viRngUniformBits and viRngUniformBits32/64 (the
// words as they are, two per 64-bit word, the first its low half); double and float streams
// vsRngUniform and vdRngUniform (c + (d - c) u on the call's [c, d)); every other generating
// function refuses them with VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM. They have no leapfrog,
// skip-ahead or images; copies share the caller's buffer and update function.
#include <cmath>

#include "core.h"
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

bool no_image_state(const GeneratorState &) { return false; }

template <typename T, typename Update>
int take(Stream &stream, int count, T *out) {
    AbstractState &s = stream.state.abstract;
    T *buffer = static_cast<T *>(s.buffer);
    for (int done = 0; done < count;) {
        if (s.available == 0) {
            int n = s.size, nmin = count - done < s.size ? count - done : s.size, nmax = s.size, idx = s.position;
            const int got = reinterpret_cast<Update>(s.update)(&stream, &n, buffer, &nmin, &nmax, &idx);
            if (got == 0) return VSL_RNG_ERROR_NO_NUMBERS;
            if (got < 0 || got > s.size) return VSL_RNG_ERROR_BAD_UPDATE;
            s.available = got;
        }
        for (; s.available > 0 && done < count; --s.available) {
            out[done++] = buffer[s.position];
            if (++s.position == s.size) s.position = 0;
        }
    }
    return VSL_STATUS_OK;
}

template <typename T, typename Update>
int make(VSLStreamStatePtr *stream, const Generator &generator, int n, const T *buffer, double a, double b,
         Update update) {
    if (stream == nullptr || buffer == nullptr || update == nullptr) return VSL_ERROR_NULL_PTR;
    if (n < 1 || !std::isfinite(a) || !std::isfinite(b) || !(a < b)) return VSL_ERROR_BADARGS;
    GeneratorState state;
    state.abstract = {const_cast<T *>(buffer), reinterpret_cast<void (*)()>(update), a, b, n, 0, n};
    Stream *made = new_stream(generator, state);
    if (made == nullptr) return VSL_ERROR_MEM_FAILURE;
    *stream = made;
    return VSL_STATUS_OK;
}

}  // namespace

const Generator kIntegerAbstract = {VSL_BRNG_IABSTRACT, uint64_t{1} << 32, 0, nullptr, nullptr, nullptr, nullptr,
                                    no_image_state};
const Generator kDoubleAbstract = {VSL_BRNG_DABSTRACT, uint64_t{1} << 32, 0, nullptr, nullptr, nullptr, nullptr,
                                   no_image_state};
const Generator kFloatAbstract = {VSL_BRNG_SABSTRACT, uint64_t{1} << 32, 0, nullptr, nullptr, nullptr, nullptr,
                                  no_image_state};

int abstract_values(Stream &stream, int count, void *out) {
    switch (stream.brng) {
    case VSL_BRNG_IABSTRACT: return take<unsigned int, iUpdateFuncPtr>(stream, count, static_cast<unsigned int *>(out));
    case VSL_BRNG_DABSTRACT: return take<double, dUpdateFuncPtr>(stream, count, static_cast<double *>(out));
    default: return take<float, sUpdateFuncPtr>(stream, count, static_cast<float *>(out));
    }
}

int abstract_uniforms(Stream &stream, int count, double *u) {
    const AbstractState &s = stream.state.abstract;
    int status;
    if (stream.brng == VSL_BRNG_DABSTRACT) {
        status = abstract_values(stream, count, u);
    } else {
        float values[256];
        status = VSL_STATUS_OK;
        for (int done = 0; done < count && status == VSL_STATUS_OK; done += 256) {
            const int part = count - done < 256 ? count - done : 256;
            status = abstract_values(stream, part, values);
            for (int i = 0; i < part; ++i) u[done + i] = values[i];
        }
    }
    if (status != VSL_STATUS_OK) return status;
    for (int i = 0; i < count; ++i) u[i] = (u[i] - s.a) / (s.b - s.a);
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int vsliNewAbstractStream(VSLStreamStatePtr *stream, int n, const unsigned int *ibuf,
                                         iUpdateFuncPtr ifunc) {
    return make(stream, kIntegerAbstract, n, ibuf, 0.0, 1.0, ifunc);
}

ZRV_REF_EXPORT int vsldNewAbstractStream(VSLStreamStatePtr *stream, int n, const double *dbuf, double a, double b,
                                         dUpdateFuncPtr dfunc) {
    return make(stream, kDoubleAbstract, n, dbuf, a, b, dfunc);
}

ZRV_REF_EXPORT int vslsNewAbstractStream(VSLStreamStatePtr *stream, int n, const float *sbuf, float a, float b,
                                         sUpdateFuncPtr sfunc) {
    return make(stream, kFloatAbstract, n, sbuf, double{a}, double{b}, sfunc);
}
