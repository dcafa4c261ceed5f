// Streams and basic generators of the random-stream family, shared by its units (all hidden).
#pragma once

#include <cstddef>
#include <cstdint>

#define ZRV_VSL_BACKEND 1
#include "zrv_vsl.h"

namespace zrv_ref::vsl {

// x = multiplier * x mod (2^31 - 1); the multiplier is a power of 1132489760 after a leapfrog.
struct Mcg31State {
    uint32_t x;
    uint32_t multiplier;
};

// x = multiplier * x mod 2^59; the multiplier is a power of 13^13 after a leapfrog.
struct Mcg59State {
    uint64_t x;
    uint64_t multiplier;
};

// The twister's 624 words and the index of the next one to temper (624: twist first).
constexpr int kMtWords = 624;
struct Mt19937State {
    uint32_t word[kMtWords];
    uint32_t next;
};

// The last three values of each component: x(n-3), x(n-2), x(n-1) and likewise y.
struct Mrg32k3aState {
    uint32_t x[3];
    uint32_t y[3];
};

// The counter of the next block, the key, and the words of the last block, of which those from
// index `next` on are still to be handed out (4: none).
struct Philox4x32x10State {
    uint32_t counter[4];  // least significant word first
    uint32_t key[2];
    uint32_t block[4];
    uint32_t next;
};

// The last 250 words as a ring; word[oldest] is the earliest of them.
constexpr uint32_t kR250Words = 250;
struct R250State {
    uint32_t word[kR250Words];
    uint32_t oldest;
};

// SFMT19937's 156 words of 128 bits as 624 32-bit words (least significant first within each
// 128-bit word) and the index of the next one to hand out (624: regenerate first).
constexpr int kSfmtWords = 624;
struct Sfmt19937State {
    uint32_t word[kSfmtWords];
    uint32_t next;
};

// A quasi-random sequence handed out coordinate by coordinate: point `index` (x_index in
// Gray-code order) is in the state's point array, `coordinate` of its coordinates are handed out.
// After a leapfrog only coordinate `component` of each point is handed out (kAllComponents: all).
constexpr int kQuasiBits = 32;  // bits of each coordinate and direction numbers per dimension
constexpr uint32_t kAllComponents = 0xffffffffu;
struct QuasiWalk {
    uint32_t dimension;
    uint32_t coordinate;
    uint32_t index;
    uint32_t component;
};

// Sobol: the walk, the current point, where its direction numbers v_1 .. v_32 come from (a
// SobolNumbers value of sobol.cpp) and, for the caller's numbers in up to 40 dimensions, those of
// each dimension. The default numbers are shared read-only tables that no stream copies; the
// caller's in more dimensions are a kept table (quasi_tables.h).
constexpr int kSobolMaxDimension = 3667;
constexpr int kSobolCallerDimensions = 40;  // most dimensions of the caller's numbers in a stream
struct SobolState {
    QuasiWalk walk;
    uint32_t point[kSobolMaxDimension];
    uint32_t numbers;
    uint32_t direction[kSobolCallerDimensions][kQuasiBits];
    uint32_t kept_id, kept_check;  // a kept table of the caller's numbers (quasi_tables.h)
};

// Niederreiter: the walk and the current point; its generating matrices are a fixed table
// (kept_id 0) or a kept table of the caller's (quasi_tables.h).
constexpr int kNiederreiterMaxDimension = 318;
struct NiederreiterState {
    QuasiWalk walk;
    uint32_t point[kNiederreiterMaxDimension];
    uint32_t kept_id, kept_check;
};

// The MT2203 twister's 69 words as a ring; word[next] is the oldest, replaced by the next step.
constexpr uint32_t kMt2203Words = 69;
constexpr int kMt2203Members = 6024;
struct Mt2203State {
    uint32_t word[kMt2203Words];
    uint32_t next;
};

// Wichmann-Hill: the four components' last values and multipliers (powers of the member's
// multipliers after a leapfrog), and the member of the set (0..272).
struct WichmannHillState {
    uint32_t x[4];
    uint32_t multiplier[4];
    uint32_t member;
};

// ARS-5: as Philox, a counter, a key and the words of the last block from index `next` on.
struct Ars5State {
    uint32_t counter[4];  // least significant word first
    uint32_t key[4];
    uint32_t block[4];
    uint32_t next;
};

// The non-deterministic source: how many times a failed hardware read is retried, and the
// status of its seeding.
struct NondeterministicState {
    uint32_t retries;
    int32_t status;
};

// A generator registered by the caller: its slot, the status its InitStream returned, and the
// block its functions receive as their stream (kUserStateBytes at most, 8-byte aligned).
constexpr uint32_t kUserStateBytes = 2048;
struct UserGeneratorState {
    uint32_t slot;
    int32_t status;
    alignas(8) unsigned char memory[kUserStateBytes];
};

// An abstract stream: the caller's cyclic buffer of `size` values (unsigned int, double or float
// by the stream's id), its update function, the interval [a, b) of its real values, the index
// of the next value and how many values from there are still unread.
struct AbstractState {
    void *buffer;
    void (*update)();  // the caller's function, of the type its kind declares
    double a, b;
    int32_t size;
    int32_t position;
    int32_t available;
};

union GeneratorState {
    Mcg31State mcg31;
    Mt19937State mt19937;
    Mrg32k3aState mrg32k3a;
    Philox4x32x10State philox;
    R250State r250;
    Mcg59State mcg59;
    Sfmt19937State sfmt19937;
    SobolState sobol;
    NiederreiterState niederreiter;
    Mt2203State mt2203;
    WichmannHillState wh;
    Ars5State ars5;
    NondeterministicState nondeterministic;
    UserGeneratorState user;
    AbstractState abstract;
};

// A stream object: the mark tells a live stream from freed or foreign memory.
constexpr uint32_t kLiveStream = 0x5a525653u;
// A stream that a generator's InitStream (vslGetBrngProperties) made in the caller's memory: live,
// but vslDeleteStream does not free it.
constexpr uint32_t kCallerStream = 0x5a525643u;
struct Stream {
    uint32_t mark;
    int brng;
    GeneratorState state;
};

// A basic generator. Its raw outputs are integers below `denominator`; the uniform value of a
// raw output r is r / denominator. Generators whose raw outputs fit 32 bits give them through
// `fill`; wider ones (denominator a power of two above 2^32) through `fill_wide`, and `fill` is
// null. viRngUniformBits hands out the low 32 bits of a raw output.
struct Generator {
    int brng;
    uint64_t denominator;
    size_t state_size;  // bytes of its state in a stream image (0: it has no images)
    // Seeds from n words (n >= 0, params valid when n > 0).
    void (*seed)(GeneratorState &state, int n, const unsigned int *params);
    void (*fill)(GeneratorState &state, uint32_t *raw, int count);  // null for a wide generator
    // Null when unsupported. Arguments are checked by the caller (0 <= k < nstreams, nskip >= 0).
    void (*leapfrog)(GeneratorState &state, int k, int nstreams);
    void (*skip_ahead)(GeneratorState &state, uint64_t nskip);
    // Whether a state read from an image is one the generator can reach.
    bool (*valid)(const GeneratorState &state);
    void (*fill_wide)(GeneratorState &state, uint64_t *raw, int count) = nullptr;
    // Null when every seed is accepted; else the status of seed words (checked before `seed`).
    int (*seed_words_status)(int n, const unsigned int *params) = nullptr;
    // Null when every k < nstreams is accepted; else the status of a leapfrog request.
    int (*leapfrog_status)(const GeneratorState &state, int k, int nstreams) = nullptr;
    // A set of `members` generators has the ids brng .. brng + members - 1; seed_member seeds
    // member m (instead of seed) and member_of tells a state's member.
    int members = 1;
    void (*seed_member)(GeneratorState &state, int member, int n, const unsigned int *params) = nullptr;
    int (*member_of)(const GeneratorState &state) = nullptr;
    // When set, the status of a seeding: a stream is made only when it is VSL_STATUS_OK.
    int (*seed_status)(const GeneratorState &state) = nullptr;
    // When set, viRngUniformBits hands out these words instead of the raw outputs' low 32 bits.
    void (*fill_bits)(GeneratorState &state, uint32_t *bits, int count) = nullptr;
};

extern const Generator kMcg31;
extern const Generator kMt19937;
extern const Generator kR250;
extern const Generator kMrg32k3a;
extern const Generator kPhilox4x32x10;
extern const Generator kMcg59;
extern const Generator kSfmt19937;
extern const Generator kSobol;
extern const Generator kNiederreiter;
// Member brng - VSL_BRNG_MT2203 of the MT2203 set, or null for an id outside the set.
const Generator *mt2203_member(int brng);
extern const Generator kWichmannHill;
extern const Generator kArs5;
extern const Generator kNondeterministic;
extern const Generator kIntegerAbstract;
extern const Generator kDoubleAbstract;
extern const Generator kFloatAbstract;

inline bool is_abstract(int brng) {
    return brng == VSL_BRNG_IABSTRACT || brng == VSL_BRNG_DABSTRACT || brng == VSL_BRNG_SABSTRACT;
}

// The next count values of an abstract stream into out (unsigned int, double or float as its
// kind), calling its update function whenever the buffer has no unread value; a status
// (VSL_RNG_ERROR_NO_NUMBERS, VSL_RNG_ERROR_BAD_UPDATE) when it gives none or a wrong count.
int abstract_values(Stream &stream, int count, void *out);

// The next count uniform values on [0, 1) of a real abstract stream, (x - a) / (b - a).
int abstract_uniforms(Stream &stream, int count, double *u);

// The generator of an id, or null for an unknown id.
const Generator *generator_of(int brng);

// The built-in generators with a stream of their own (a set counts once), index 0 .. count - 1.
int builtin_generator_count();
const Generator *builtin_generator(int index);

// A generator registered by vslRegisterBrng, or null for an id that is none; how many there are.
const Generator *user_generator(int brng);
int user_generator_count();

// The live stream behind a handle, or null with *status set (null pointer, not a stream).
Stream *live_stream(VSLStreamStatePtr handle, int *status);

// Seeds a state of generator (id brng, a member of its set) from n words; the status of the
// seeding (VSL_STATUS_OK: the state can make a stream).
int seed_state(const Generator &generator, int brng, int n, const unsigned int *params, GeneratorState &state);

// Bytes of state a live stream of the generator holds (its image state, or its member of
// GeneratorState for a generator without images; the whole union for one not known here).
size_t live_state_size(const Generator &generator);

// A new stream holding the given state (live_state_size bytes of it), or null when memory is short.
Stream *new_stream(const Generator &generator, const GeneratorState &state);

}  // namespace zrv_ref::vsl
