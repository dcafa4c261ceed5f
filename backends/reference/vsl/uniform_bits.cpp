// Words of 32 and 64 uniform bits. A generator whose raw outputs are uniform on [0, 2^s),
// s >= 32 (its denominator a power of two), gives the top 32 bits of each raw output as a
// 32-bit word; a 64-bit word is two such words, the first its low half. MCG31 (outputs in
// [1, 2^31 - 1]) and MRG32k3a (in [1, m1]) have no such bits: VSL_RNG_ERROR_BRNG_NOT_SUPPORTED.
#include "core.h"
#include "generation.h"

namespace {
using namespace zrv_ref::vsl;

// The shift from a raw output to its top 32 bits, or -1 when the outputs are not uniform bits.
int top_shift(uint64_t denominator) {
    if (denominator < (uint64_t{1} << 32) || (denominator & (denominator - 1)) != 0) return -1;
    int s = 0;
    while ((uint64_t{1} << s) != denominator) ++s;
    return s - 32;
}

// The checks of every generating function, then the generator's.
int check_bits_call(bool known_method, VSLStreamStatePtr stream, int n, const void *r, Source &source, int &shift) {
    const int status = check_call(stream, known_method, n, r, source, true);
    if (status != VSL_STATUS_OK) return status;
    if (is_abstract(source.stream->brng)) return VSL_STATUS_OK;  // the caller reads it
    shift = top_shift(source.generator->denominator);
    return shift < 0 ? VSL_RNG_ERROR_BRNG_NOT_SUPPORTED : VSL_STATUS_OK;
}

}  // namespace

ZRV_REF_EXPORT int viRngUniformBits32(int method, VSLStreamStatePtr stream, int n, unsigned int *r) {
    Source source{};
    int shift = 0;
    const int status = check_bits_call(method == VSL_RNG_METHOD_UNIFORMBITS32_STD, stream, n, r, source, shift);
    if (status != VSL_STATUS_OK) return status;
    if (is_abstract(source.stream->brng)) return abstract_words(*source.stream, n, r);
    generate(
        source, n, r, [](int count) { return count; },
        [shift](const uint64_t *raw, unsigned int *out, int count) {
            for (int i = 0; i < count; ++i) out[i] = static_cast<uint32_t>(raw[i] >> shift);
        });
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int viRngUniformBits64(int method, VSLStreamStatePtr stream, int n, unsigned long long *r) {
    Source source{};
    int shift = 0;
    const int status = check_bits_call(method == VSL_RNG_METHOD_UNIFORMBITS64_STD, stream, n, r, source, shift);
    if (status != VSL_STATUS_OK) return status;
    // Two words each, the first the low half: on this little-endian machine, 2n words in a row.
    if (is_abstract(source.stream->brng)) {
        if (n > (1 << 30)) return VSL_ERROR_MEM_FAILURE;
        return abstract_words(*source.stream, 2 * n, reinterpret_cast<unsigned int *>(r));
    }
    generate(
        source, n, r, [](int count) { return 2 * count; },
        [shift](const uint64_t *raw, unsigned long long *out, int count) {
            for (int i = 0; i < count; ++i)
                out[i] = (raw[2 * i] >> shift & 0xffffffffu) | (raw[2 * i + 1] >> shift << 32);
        });
    return VSL_STATUS_OK;
}
