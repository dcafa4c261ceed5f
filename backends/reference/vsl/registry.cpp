// The generator registry: the properties of the built-in generators and generators that the
// caller registers.
//
// Built-in generators: StreamStateSize is the size of a stream object of that generator; InitStream
// (VSL_INIT_METHOD_STANDARD only, other methods VSL_RNG_ERROR_BAD_METHOD) seeds such an object in
// the caller's memory as vslNewStreamEx would (a set's member 0); it can then be used with every
// function except vslDeleteStream, which refuses it since the memory is the caller's. sBRng and
// dBRng are vsRngUniform and vdRngUniform (method STD), iBRng is viRngUniformBits.
//
// Registered generators (vslRegisterBrng): up to kUserSlots, with the ids (17 + slot) << 20, after
// the built-in indices. A stream of one holds a block of StreamStateSize bytes (kUserStateBytes
// at most), zeroed, that InitStream(VSL_INIT_METHOD_STANDARD, block, n, params) seeds: a status
// other than VSL_STATUS_OK fails the stream creation with that status. Its functions receive the
// block as their stream. The distributions read its uniform values through dBRng(block, count,
// r, 0, 1), each mapped to floor(2^53 u) (raw outputs with denominator 2^53, kept in [0, 2^53));
// viRngUniformBits hands out iBRng's words when it has one and WordSize is 4, otherwise
// floor(2^32 u). Statuses that dBRng and iBRng return are not seen: generating functions cannot
// fail half-way. Such streams have no leapfrog, skip-ahead or images.
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <utility>

#include "core.h"
#include "stream.h"

namespace zrv_ref::vsl {
namespace {

struct BuiltinProperties {
    int brng;
    int seeds;
    int includes_zero;
    int word_size;
    int bits;
};
constexpr BuiltinProperties kBuiltinProperties[] = {
    {VSL_BRNG_MCG31, 1, 0, 4, 31},         {VSL_BRNG_R250, 1, 1, 4, 32},      {VSL_BRNG_MRG32K3A, 6, 0, 4, 32},
    {VSL_BRNG_MCG59, 2, 0, 8, 59},         {VSL_BRNG_MT19937, 624, 1, 4, 32}, {VSL_BRNG_SFMT19937, 624, 1, 4, 32},
    {VSL_BRNG_PHILOX4X32X10, 6, 1, 4, 32}, {VSL_BRNG_WH, 4, 1, 4, 32},        {VSL_BRNG_ARS5, 8, 1, 4, 32},
    {VSL_BRNG_NONDETERM, 2, 1, 4, 32}};

constexpr int kMaxBuiltins = 32;  // room for the built-in generators' InitStream functions

template <int index>
int init_builtin(int method, VSLStreamStatePtr stream, int n, const unsigned int params[]) {
    if (method != VSL_INIT_METHOD_STANDARD) return VSL_RNG_ERROR_BAD_METHOD;
    if (stream == nullptr) return VSL_ERROR_NULL_PTR;
    if (n < 0) return VSL_ERROR_BADARGS;
    if (n > 0 && params == nullptr) return VSL_ERROR_NULL_PTR;
    const Generator &generator = *builtin_generator(index);
    GeneratorState state;
    const int status = seed_state(generator, generator.brng, n, params, state);
    if (status != VSL_STATUS_OK) return status;
    auto *s = static_cast<Stream *>(stream);
    s->mark = kCallerStream;
    s->brng = generator.brng;
    std::memcpy(&s->state, &state, live_state_size(generator));  // StreamStateSize bytes in all
    return VSL_STATUS_OK;
}

int s_uniform(VSLStreamStatePtr stream, int n, float r[], float a, float b) {
    return vsRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream, n, r, a, b);
}
int d_uniform(VSLStreamStatePtr stream, int n, double r[], double a, double b) {
    return vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream, n, r, a, b);
}
int i_bits(VSLStreamStatePtr stream, int n, unsigned int r[]) {
    return viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, stream, n, r);
}

template <int... index>
constexpr InitStreamPtr init_of(int i, std::integer_sequence<int, index...>) {
    constexpr InitStreamPtr table[] = {init_builtin<index>...};
    return table[i];
}

// Registered generators.
constexpr int kUserSlots = 16, kFirstUserIndex = 17, kRawBits = 53;
VSLBRngProperties user_properties[kUserSlots];
Generator user_generators[kUserSlots];
std::atomic<int> user_count{0};  // slots in use: a slot is filled before the count covers it
std::mutex registration;         // one registration at a time

int user_count_now() { return user_count.load(std::memory_order_acquire); }

template <int slot>
void user_seed(GeneratorState &state, int n, const unsigned int *params) {
    UserGeneratorState &s = state.user;
    s.slot = slot;
    for (unsigned char &byte : s.memory) byte = 0;
    s.status = user_properties[slot].InitStream(VSL_INIT_METHOD_STANDARD, s.memory, n, params);
}

int user_seed_status(const GeneratorState &state) { return state.user.status; }

void user_uniforms(GeneratorState &state, double *u, int count) {
    UserGeneratorState &s = state.user;
    for (int i = 0; i < count; ++i) u[i] = 0;
    user_properties[s.slot].dBRng(s.memory, count, u, 0.0, 1.0);
}

// count <= 2 * kBlock words, as the distributions ask.
void user_fill_wide(GeneratorState &state, uint64_t *raw, int count) {
    double u[512];
    user_uniforms(state, u, count);
    const double scale = static_cast<double>(uint64_t{1} << kRawBits);
    for (int i = 0; i < count; ++i) {
        const double v = u[i] * scale;
        raw[i] = !(v > 0) ? 0 : v >= scale ? (uint64_t{1} << kRawBits) - 1 : static_cast<uint64_t>(v);
    }
}

void user_fill_bits(GeneratorState &state, uint32_t *bits, int count) {
    UserGeneratorState &s = state.user;
    const VSLBRngProperties &p = user_properties[s.slot];
    if (p.iBRng != nullptr && p.WordSize == 4) {
        for (int i = 0; i < count; ++i) bits[i] = 0;
        p.iBRng(s.memory, count, bits);
        return;
    }
    uint64_t raw[512];
    for (int done = 0; done < count; done += 512) {
        const int part = count - done < 512 ? count - done : 512;
        user_fill_wide(state, raw, part);
        for (int i = 0; i < part; ++i) bits[done + i] = static_cast<uint32_t>(raw[i] >> (kRawBits - 32));
    }
}

bool user_valid(const GeneratorState &) { return false; }

template <int... slot>
constexpr auto user_seed_of(int i, std::integer_sequence<int, slot...>) {
    constexpr void (*table[])(GeneratorState &, int, const unsigned int *) = {user_seed<slot>...};
    return table[i];
}

int check_properties(const VSLBRngProperties &p) {
    if (p.InitStream == nullptr || p.dBRng == nullptr) return VSL_ERROR_NULL_PTR;
    if (p.StreamStateSize < 0 || p.StreamStateSize > static_cast<int>(kUserStateBytes))
        return VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE;
    if (p.WordSize != 4 && p.WordSize != 8) return VSL_RNG_ERROR_BAD_WORD_SIZE;
    if (p.NSeeds < 0) return VSL_RNG_ERROR_BAD_NSEEDS;
    if (p.NBits < 1 || p.NBits > 8 * p.WordSize) return VSL_RNG_ERROR_BAD_NBITS;
    return VSL_STATUS_OK;
}

}  // namespace

const Generator *user_generator(int brng) {
    const int count = user_count_now();
    for (int slot = 0; slot < count; ++slot)
        if (user_generators[slot].brng == brng) return &user_generators[slot];
    return nullptr;
}

int user_generator_count() { return user_count_now(); }

}  // namespace zrv_ref::vsl

using namespace zrv_ref::vsl;

ZRV_REF_EXPORT int vslGetBrngProperties(int brng, VSLBRngProperties *properties) {
    if (properties == nullptr) return VSL_ERROR_NULL_PTR;
    for (int index = 0; index < builtin_generator_count() && index < kMaxBuiltins; ++index) {
        const Generator &generator = *builtin_generator(index);
        if (brng < generator.brng || brng - generator.brng >= generator.members) continue;
        for (const BuiltinProperties &b : kBuiltinProperties) {
            if (b.brng != generator.brng) continue;
            *properties = {static_cast<int>(offsetof(Stream, state) + live_state_size(generator)),
                           b.seeds,
                           b.includes_zero,
                           b.word_size,
                           b.bits,
                           init_of(index, std::make_integer_sequence<int, kMaxBuiltins>{}),
                           s_uniform,
                           d_uniform,
                           i_bits};
            return VSL_STATUS_OK;
        }
    }
    const int count = user_count_now();
    for (int slot = 0; slot < count; ++slot) {
        if (user_generators[slot].brng == brng) {
            *properties = user_properties[slot];
            return VSL_STATUS_OK;
        }
    }
    return VSL_RNG_ERROR_INVALID_BRNG_INDEX;
}

ZRV_REF_EXPORT int vslRegisterBrng(const VSLBRngProperties *properties) {
    if (properties == nullptr) return VSL_ERROR_NULL_PTR;
    const int status = check_properties(*properties);
    if (status != VSL_STATUS_OK) return status;
    std::lock_guard<std::mutex> lock(registration);
    const int slot = user_count.load(std::memory_order_relaxed);
    if (slot == kUserSlots) return VSL_RNG_ERROR_BRNG_TABLE_FULL;
    user_properties[slot] = *properties;
    Generator g = {(kFirstUserIndex + slot) << VSL_BRNG_SHIFT,
                   uint64_t{1} << kRawBits,
                   0,
                   nullptr,
                   nullptr,
                   nullptr,
                   nullptr,
                   user_valid,
                   user_fill_wide};
    g.seed = user_seed_of(slot, std::make_integer_sequence<int, kUserSlots>{});
    g.seed_status = user_seed_status;
    g.fill_bits = user_fill_bits;
    user_generators[slot] = g;
    user_count.store(slot + 1, std::memory_order_release);
    return g.brng;
}
