// Uniform distributions on [a, b) from the uniform value u = raw / denominator of the stream's
// generator, and the generator's raw outputs themselves.
//   real:    a + (b - a) * u, in the result's precision (STD) or the next wider one (the x87
//            extended type for doubles: _ACCURATE, where b - a cannot overflow); a result that
//            rounds onto b becomes the largest value below b, one below a becomes a.
//   integer: a + floor((b - a) * raw / denominator), in exact integer arithmetic (also for the
//            59-bit outputs of MCG59).
// For MCG59, whose raw outputs have 59 bits, the double uniform x / 2^59 is x rounded once to
// double precision (exact in the extended type of _ACCURATE), the float one rounded from it.
// viRngUniformBits gives the raw outputs; of MCG59's, the low 32 bits; a generator's own words
// where it has them (fill_bits: Wichmann-Hill, registered generators).
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

// v rounded to T and kept inside [a, b).
template <typename T, typename C>
T inside(C v, T a, T b) {
    T t = stored(static_cast<T>(v));
    if (!(t < b)) t = std::nextafter(b, a);
    if (t < a) t = a;
    return t;
}

// a + (b - a) u of a real abstract stream's uniform values u (abstract_streams.cpp).
template <typename T>
int abstract_uniform(Stream &stream, bool accurate, int n, T *r, T a, T b) {
    if (stream.brng == VSL_BRNG_IABSTRACT) return VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM;
    return all_or_nothing(n, r, [&](T *out) {
        double u[kBlock];
        for (int done = 0; done < n; done += kBlock) {
            const int count = n - done < kBlock ? n - done : kBlock;
            const int status = abstract_uniforms(stream, count, u);
            if (status != VSL_STATUS_OK) return status;
            using C = typename Wider<T>::type;
            for (int i = 0; i < count; ++i)
                out[done + i] =
                    accurate ? inside(C(a) + (C(b) - C(a)) * C(u[i]), a, b) : inside(a + (b - a) * T(u[i]), a, b);
        }
        return VSL_STATUS_OK;
    });
}

template <typename T>
int uniform(int method, VSLStreamStatePtr stream, int n, T *r, T a, T b) {
    const bool accurate = method == VSL_RNG_METHOD_UNIFORM_STD_ACCURATE;
    Source source;
    const int status = check_call(stream, accurate || method == VSL_RNG_METHOD_UNIFORM_STD, n, r, source, true);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !finite(b) || !(a < b)) return VSL_ERROR_BADARGS;
    if (is_abstract(source.stream->brng)) return abstract_uniform(*source.stream, accurate, n, r, a, b);
    const double denominator = source.denominator;
    if (!accurate && source.generator->fill != nullptr) {
        // Outputs of 32 bits straight from the generator, without widening them first.
        const T width = b - a;
        uint32_t raw[kBlock];
        for (int done = 0; done < n; done += kBlock) {
            const int count = n - done < kBlock ? n - done : kBlock;
            source.generator->fill(source.stream->state, raw, count);
            for (int i = 0; i < count; ++i) r[done + i] = inside(a + width * T(raw[i] / denominator), a, b);
        }
        return VSL_STATUS_OK;
    }
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, T *out, int count) {
            if (accurate) {
                using C = typename Wider<T>::type;
                for (int i = 0; i < count; ++i)
                    out[i] = inside(C(a) + (C(b) - C(a)) * (C(raw[i]) / C(denominator)), a, b);
            } else {
                for (int i = 0; i < count; ++i) out[i] = inside(a + (b - a) * T(raw[i] / denominator), a, b);
            }
        });
    return VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int vsRngUniform(int method, VSLStreamStatePtr stream, int n, float *r, float a, float b) {
    return uniform(method, stream, n, r, a, b);
}

ZRV_REF_EXPORT int vdRngUniform(int method, VSLStreamStatePtr stream, int n, double *r, double a, double b) {
    return uniform(method, stream, n, r, a, b);
}

ZRV_REF_EXPORT int viRngUniform(int method, VSLStreamStatePtr stream, int n, int *r, int a, int b) {
    Source source;
    const int status = check_call(stream, method == VSL_RNG_METHOD_UNIFORM_STD, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (a >= b) return VSL_ERROR_BADARGS;
    const uint64_t range = static_cast<uint64_t>(int64_t{b} - a), denominator = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, int *out, int count) {
            for (int i = 0; i < count; ++i)
                out[i] = static_cast<int>(a + static_cast<int64_t>(scaled(range, raw[i], denominator)));
        });
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int viRngUniformBits(int method, VSLStreamStatePtr stream, int n, unsigned int *r) {
    Source source{};
    const int status = check_call(stream, method == VSL_RNG_METHOD_UNIFORMBITS_STD, n, r, source, true);
    if (status != VSL_STATUS_OK) return status;
    if (is_abstract(source.stream->brng)) return abstract_words(*source.stream, n, r);
    if (source.generator->fill_bits != nullptr) {  // generators whose raw outputs are not their bits
        for (int done = 0; done < n; done += kBlock)
            source.generator->fill_bits(source.stream->state, r + done, n - done < kBlock ? n - done : kBlock);
        return VSL_STATUS_OK;
    }
    if (source.generator->fill != nullptr) {  // 32-bit raw outputs are the words: straight into r
        for (int done = 0; done < n; done += kBlock)
            source.generator->fill(source.stream->state, r + done, n - done < kBlock ? n - done : kBlock);
        return VSL_STATUS_OK;
    }
    generate(
        source, n, r, [](int count) { return count; },
        [](const uint64_t *raw, unsigned int *out, int count) {
            for (int i = 0; i < count; ++i) out[i] = static_cast<uint32_t>(raw[i]);
        });
    return VSL_STATUS_OK;
}
