// The non-deterministic source: the processor's RDRAND instruction where CPUID reports it,
// otherwise the kernel's getrandom(). Seed words: params[0] selects the source (VSL_BRNG_RDRAND,
// the only one; a missing word selects it), params[1] is how many times a failed RDRAND read is
// retried (VSL_BRNG_NONDETERM_NRETRIES when missing), as the x86 documentation recommends for its
// occasional underflow. Creation reads one word as a probe: when no source gives it, or the source
// word names no source, it fails with VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED. A word that RDRAND
// does not give within the retries comes from getrandom() instead, so that generation does not fail
// once the stream exists. Raw outputs: 32-bit words, u = word / 2^32. No leapfrog, skip-ahead or
// stream images: a non-deterministic sequence cannot be reproduced.
// The environment variables ZRV_VSL_NO_RDRAND and ZRV_VSL_NO_GETRANDOM (set to anything) make the
// library behave as if that source were missing: tests use them to reach the fallback and the
// unsupported status on any machine.
#include <cpuid.h>
#include <immintrin.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "stream.h"

namespace zrv_ref::vsl {
namespace {

bool processor_has_rdrand() {
    unsigned a, b, c, d;
    return __get_cpuid(1, &a, &b, &c, &d) && (c & bit_RDRND) != 0;
}

bool rdrand_usable() {
    static const bool has_rdrand = processor_has_rdrand();
    return has_rdrand && std::getenv("ZRV_VSL_NO_RDRAND") == nullptr;
}

__attribute__((target("rdrnd"))) bool rdrand_word(uint32_t retries, uint32_t &word) {
    for (uint64_t attempt = 0; attempt <= retries; ++attempt) {
        unsigned value;
        if (_rdrand32_step(&value)) {
            word = value;
            return true;
        }
    }
    return false;
}

// count words from the kernel, or false.
bool kernel_words(uint32_t *words, int count) {
    if (std::getenv("ZRV_VSL_NO_GETRANDOM") != nullptr) return false;
    auto *bytes = reinterpret_cast<unsigned char *>(words);
    size_t done = 0, size = static_cast<size_t>(count) * sizeof(uint32_t);
    while (done < size) {
        const ssize_t got = getrandom(bytes + done, size - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

uint32_t retries_of(int n, const unsigned int *params) { return n > 1 ? params[1] : VSL_BRNG_NONDETERM_NRETRIES; }

int probe_status(int n, const unsigned int *params) {
    if (n > 0 && params[0] != VSL_BRNG_RDRAND) return VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED;
    uint32_t word;
    if (rdrand_usable() && rdrand_word(retries_of(n, params), word)) return VSL_STATUS_OK;
    return kernel_words(&word, 1) ? VSL_STATUS_OK : VSL_RNG_ERROR_NONDETERM_NOT_SUPPORTED;
}

void seed(GeneratorState &state, int n, const unsigned int *params) {
    state.nondeterministic = {retries_of(n, params), probe_status(n, params)};
}

int seed_status(const GeneratorState &state) { return state.nondeterministic.status; }

// After a successful probe the kernel's pool is initialised and getrandom() completes; words
// are cleared first so that even a failure leaves defined values.
void fill(GeneratorState &state, uint32_t *raw, int count) {
    const bool hardware = rdrand_usable();
    for (int i = 0; i < count; ++i) raw[i] = 0;
    if (!hardware) {
        kernel_words(raw, count);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!rdrand_word(state.nondeterministic.retries, raw[i])) kernel_words(raw + i, 1);
}

bool valid(const GeneratorState &) { return true; }

Generator make_generator() {
    Generator g = {VSL_BRNG_NONDETERM, uint64_t{1} << 32, 0, seed, fill, nullptr, nullptr, valid};
    g.seed_status = seed_status;
    return g;
}

}  // namespace

const Generator kNondeterministic = make_generator();

}  // namespace zrv_ref::vsl
