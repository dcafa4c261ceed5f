// Helpers of the random-stream tests: streams that delete themselves and raw outputs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "zrv_vsl.h"

namespace vsl_test {

constexpr unsigned kMcg31Modulus = 2147483647u;

// A stream deleted at the end of its scope.
class Stream {
public:
    Stream() = default;
    Stream(int brng, std::initializer_list<unsigned> seeds) {
        const std::vector<unsigned> words(seeds);
        EXPECT_EQ(vslNewStreamEx(&handle_, brng, static_cast<int>(words.size()), words.data()), VSL_STATUS_OK);
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    ~Stream() {
        if (handle_ != nullptr) {
            EXPECT_EQ(vslDeleteStream(&handle_), VSL_STATUS_OK);
        }
    }
    VSLStreamStatePtr get() const { return handle_; }
    VSLStreamStatePtr *out() { return &handle_; }

private:
    VSLStreamStatePtr handle_ = nullptr;
};

// The next n raw outputs of a stream.
inline std::vector<unsigned> bits(VSLStreamStatePtr stream, int n) {
    std::vector<unsigned> r(static_cast<size_t>(n));
    EXPECT_EQ(viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, stream, n, r.data()), VSL_STATUS_OK);
    return r;
}

constexpr unsigned kMrg32k3aM1 = 4294967087u, kMrg32k3aM2 = 4294944443u;

// The generators that streams compute.
const int kGenerators[] = {VSL_BRNG_MCG31,   VSL_BRNG_R250,      VSL_BRNG_MRG32K3A,      VSL_BRNG_MCG59,
                           VSL_BRNG_MT19937, VSL_BRNG_SFMT19937, VSL_BRNG_PHILOX4X32X10, VSL_BRNG_ARS5,
                           VSL_BRNG_MT2203 + 1};
// The quasi-random sequences: uniform but not random, so not in kGenerators.
const int kQuasiRandomGenerators[] = {VSL_BRNG_SOBOL, VSL_BRNG_NIEDERR};

// The other built-in generators: Wichmann-Hill (whose viRngUniformBits words are not its raw
// outputs) and the non-deterministic source (which cannot be repeated).
const int kOtherGenerators[] = {VSL_BRNG_WH, VSL_BRNG_NONDETERM};

constexpr uint64_t kMcg59Modulus = uint64_t{1} << 59, kMcg59Multiplier = 302875106592253u;  // 13^13

// x(1) .. x(n) of MCG59 from x(0): x(k) = 13^13 x(k-1) mod 2^59.
inline std::vector<uint64_t> mcg59_sequence(uint64_t x, int n) {
    std::vector<uint64_t> r;
    for (int i = 0; i < n; ++i) r.push_back(x = x * kMcg59Multiplier % kMcg59Modulus);
    return r;
}

// The full raw outputs behind the next n values of a stream seeded with one word s, checked
// against its viRngUniformBits words (MCG59's are only the low 32 bits of its outputs); the
// stream advances by n.
inline std::vector<uint64_t> raw_outputs(int brng, unsigned s, VSLStreamStatePtr stream, int n) {
    const std::vector<unsigned> low = bits(stream, n);
    std::vector<uint64_t> r(low.begin(), low.end());
    if (brng == VSL_BRNG_MCG59) {
        r = mcg59_sequence(s == 0 ? 1 : s, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(static_cast<unsigned>(r[i] & 0xffffffffu), low[i]) << i;
    }
    return r;
}

// The denominator of a generator's uniform values.
inline double denominator(int brng) {
    if (brng == VSL_BRNG_MCG31) return kMcg31Modulus;
    if (brng == VSL_BRNG_MCG59) return static_cast<double>(kMcg59Modulus);
    if (brng == VSL_BRNG_MRG32K3A) return kMrg32k3aM1 + 1.0;
    return 4294967296.0;
}

}  // namespace vsl_test
