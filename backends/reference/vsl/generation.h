// What the distributions share: argument checks and the loop that turns blocks of raw outputs
// into results (hidden).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "stream.h"

namespace zrv_ref::vsl {

// Outputs made from one block of raw words; a block of raw words lives on the stack.
constexpr int kBlock = 256;

// A checked call: the stream and its generator.
struct Source {
    Stream *stream = nullptr;
    const Generator *generator = nullptr;
    double denominator = 0;  // of the uniform value raw / denominator
};

// The checks every generating function makes, in this order: the stream, the method, the count,
// the result array, then that the stream is not an abstract one unless the function reads those.
// VSL_STATUS_OK fills `source`.
inline int check_call(VSLStreamStatePtr handle, bool known_method, int n, const void *r, Source &source,
                      bool accepts_abstract = false) {
    int status;
    Stream *stream = live_stream(handle, &status);
    if (stream == nullptr) return status;
    if (!known_method) return VSL_RNG_ERROR_BAD_METHOD;
    if (n < 0) return VSL_ERROR_BADARGS;
    if (n > 0 && r == nullptr) return VSL_ERROR_NULL_PTR;
    if (!accepts_abstract && is_abstract(stream->brng)) return VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM;
    source.stream = stream;
    source.generator = generator_of(stream->brng);
    source.denominator = static_cast<double>(source.generator->denominator);
    return VSL_STATUS_OK;
}

// Runs fill(temporary) on a heap array of count T and copies it to r only when fill succeeds:
// abstract streams can fail part-way, and a failed call writes nothing.
template <typename T, typename Fill>
int all_or_nothing(int count, T *r, Fill fill) {
    if (count == 0) return VSL_STATUS_OK;
    if (static_cast<size_t>(count) > static_cast<size_t>(-1) / sizeof(T)) return VSL_ERROR_MEM_FAILURE;
    T *temporary = static_cast<T *>(std::malloc(static_cast<size_t>(count) * sizeof(T)));
    if (temporary == nullptr) return VSL_ERROR_MEM_FAILURE;
    const int status = fill(temporary);
    if (status == VSL_STATUS_OK) std::memcpy(r, temporary, static_cast<size_t>(count) * sizeof(T));
    std::free(temporary);
    return status;
}

// The next n words of an integer abstract stream into r, all or nothing.
inline int abstract_words(Stream &stream, int n, unsigned int *r) {
    if (stream.brng != VSL_BRNG_IABSTRACT) return VSL_RNG_ERROR_INVALID_ABSTRACT_STREAM;
    return all_or_nothing(n, r, [&](unsigned int *out) { return abstract_values(stream, n, out); });
}

// words raw outputs of the stream's generator into raw[0..words), words <= 2 * kBlock; the
// outputs of 32-bit generators widened.
inline void fill_raw(const Source &source, uint64_t *raw, int words) {
    const Generator &generator = *source.generator;
    if (generator.fill_wide != nullptr) {
        generator.fill_wide(source.stream->state, raw, words);
        return;
    }
    uint32_t narrow[2 * kBlock];
    generator.fill(source.stream->state, narrow, words);
    for (int i = 0; i < words; ++i) raw[i] = narrow[i];
}

// Fills r[0..n) block by block: words(count) raw outputs make count outputs, which
// transform(raw, out, count) writes.
template <typename T, typename Words, typename Transform>
void generate(const Source &source, int n, T *r, Words words, Transform transform) {
    uint64_t raw[2 * kBlock];
    for (int done = 0; done < n; done += kBlock) {
        const int count = n - done < kBlock ? n - done : kBlock;
        fill_raw(source, raw, words(count));
        transform(static_cast<const uint64_t *>(raw), r + done, count);
    }
}

// floor(range * raw / denominator), exactly, for range <= 2^32 and raw < denominator. Up to
// 2^32 the product fits 64 bits. Wider denominators are powers of two 2^s (32 < s < 64): with
// raw = h 2^32 + l, range * raw / 2^s = (range h + range l / 2^32) / 2^(s - 32), and the part of
// range l below 2^32 cannot change the floor; range h < 2^63, so the sum fits.
inline uint64_t scaled(uint64_t range, uint64_t raw, uint64_t denominator) {
    if (denominator <= uint64_t{1} << 32) return range * raw / denominator;
    int shift = 0;
    while ((uint64_t{1} << shift) != denominator) ++shift;
    const uint64_t high = (raw >> 32) * range, low = (raw & 0xffffffffu) * range;
    return (high + (low >> 32)) >> (shift - 32);
}

// The type that accurate methods compute in.
template <typename T>
struct Wider;
template <>
struct Wider<float> {
    using type = double;
};
template <>
struct Wider<double> {
    using type = long double;
};

template <typename T>
bool finite(T x) {
    return std::isfinite(x);
}

// x rounded to T. The x87 unit keeps intermediate values in extended precision, even through a
// cast, and rounds them only when they are stored: a bound checked before that rounding can be
// crossed by it. The family is compiled for SSE2 arithmetic, where every float and double
// operation rounds already; the store remains for a build with x87 arithmetic.
template <typename T>
T stored(T x) {
#if defined(__SSE2_MATH__)
    return x;
#else
    volatile T memory = x;
    return memory;
#endif
}

// The uniform values the distributions transform. u = raw / denominator lies in [0, 1); its
// complement 1 - u = (denominator - raw) / denominator in (0, 1] is formed from the integers.

// -ln(1 - u), a standard exponential value >= 0, finite, in the precision C: through log1p of
// -u below 1/2 (relative accuracy also for tiny u), through the logarithm of the complement above.
template <typename C>
C exponential_value(uint64_t raw, uint64_t denominator) {
    const C u = C(raw) / C(denominator);
    return u < C(0.5) ? -std::log1p(-u) : -std::log(C(denominator - raw) / C(denominator));
}

// The midpoint p = (raw + 1/2) / denominator of the raw output's cell and its complement
// q = 1 - p = (denominator - raw - 1/2) / denominator, each from the integers, both in (0, 1):
// inverse functions with two unbounded tails work from the smaller of the two, so that neither
// tail is rounded away. For 59-bit raw outputs p or q can round to 1 in double; it is then the
// largest double below 1.
inline double below_one(double x) { return x < 1 ? x : std::nextafter(1.0, 0.0); }
inline double midpoint(uint64_t raw, double denominator) {
    return below_one(stored<double>((raw + 0.5) / denominator));
}
inline double upper_midpoint(uint64_t raw, uint64_t denominator) {
    return below_one(stored<double>((double(denominator - raw) - 0.5) / double(denominator)));
}

// The Box-Muller radius sqrt(-2 ln(1 - u)) of a raw output, finite.
inline double box_muller_radius(uint64_t raw, uint64_t denominator) {
    return std::sqrt(-2 * std::log(double(denominator - raw) / double(denominator)));
}

// An accurate method's value v rounded to T, the type's largest value in place of one that would
// round past it.
template <typename T, typename C>
T capped(C v) {
    const T t = stored(static_cast<T>(v));
    return t > std::numeric_limits<T>::max() ? std::numeric_limits<T>::max() : t;
}

// The location-scale families drawn by inversion: r = T(a + scale * standard(raw, whole, d)) for
// each raw output, standard the family's standard inverse function of the raw output's cell
// (whole: the generator's denominator as an integer, d: as a double). The checks: the call's,
// then a and scale finite and scale > 0.
template <typename T, typename Standard>
int location_scale(VSLStreamStatePtr stream, bool known_method, int n, T *r, T a, T scale, Standard standard) {
    Source source;
    const int status = check_call(stream, known_method, n, r, source);
    if (status != VSL_STATUS_OK) return status;
    if (!finite(a) || !finite(scale) || !(scale > 0)) return VSL_ERROR_BADARGS;
    const double d = source.denominator, location = a, factor = scale;
    const uint64_t whole = source.generator->denominator;
    generate(
        source, n, r, [](int count) { return count; },
        [&](const uint64_t *raw, T *out, int count) {
            for (int i = 0; i < count; ++i) out[i] = T(location + factor * standard(raw[i], whole, d));
        });
    return VSL_STATUS_OK;
}

}  // namespace zrv_ref::vsl
