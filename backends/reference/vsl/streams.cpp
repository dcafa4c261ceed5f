// Stream objects: the generator registry, creation, copies, deletion, leapfrog and skip-ahead.
// A stream is one heap block holding its generator id and state; its mark is cleared when it
// is deleted, so that a handle used again is refused rather than read as a stream.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core.h"
#include "stream.h"

namespace zrv_ref::vsl {
namespace {
// Lookup order for generators with a single id, and the first part of the index that
// builtin_generator uses: index 0 here is kMcg31 and index 6 is kPhilox4x32x10.
const Generator *const kRegistered[] = {&kMcg31, &kR250, &kMrg32k3a, &kMcg59, &kMt19937, &kSfmt19937, &kPhilox4x32x10};
// Generators added after the first seven; vslGetNumRegBrngs counts both lists and the caller's.
const Generator *const kAlsoRegistered[] = {&kWichmannHill, &kSobol, &kNiederreiter, mt2203_member(VSL_BRNG_MT2203), &kArs5, &kNondeterministic};
// Abstract streams: live streams, but not generators that vslNewStream makes or the registry counts.
const Generator *const kAbstract[] = {&kIntegerAbstract, &kDoubleAbstract, &kFloatAbstract};
}  // namespace

const Generator *generator_of(int brng) {
    // Checked before the lists: mt2203_member returns a generator for any id in that family. Its
    // base member also sits in kAlsoRegistered, so that it is counted once.
    if (const Generator *member = mt2203_member(brng)) return member;
    for (const Generator *g : kRegistered)
        if (g->brng == brng) return g;
    // A family matches any id in [g->brng, g->brng + members). The subtraction runs only after
    // brng >= g->brng has held, so it is never negative.
    for (const Generator *g : kAlsoRegistered)
        if (brng >= g->brng && brng - g->brng < g->members) return g;
    // Resolved here so that live_stream accepts abstract streams, though vslNewStreamEx refuses to
    // create one.
    for (const Generator *g : kAbstract)
        if (g->brng == brng) return g;
    // The last resort is the caller's registry. A null result means the id is unknown to every
    // caller of this function.
    return user_generator(brng);
}

// Only the two built-in lists are counted, not kAbstract: 7 + 6 gives 13.
int builtin_generator_count() {
    return static_cast<int>(sizeof kRegistered / sizeof kRegistered[0] +
                            sizeof kAlsoRegistered / sizeof kAlsoRegistered[0]);
}

// Expects index in [0, builtin_generator_count()). Index 7 maps to kAlsoRegistered[0].
const Generator *builtin_generator(int index) {
    const int first = static_cast<int>(sizeof kRegistered / sizeof kRegistered[0]);
    return index < first ? kRegistered[index] : kAlsoRegistered[index - first];
}

// Turns an opaque handle into a stream. It always writes *status, so status must be non-null, and
// it returns null with the reason on any refusal.
Stream *live_stream(VSLStreamStatePtr handle, int *status) {
    auto *stream = static_cast<Stream *>(handle);
    if (stream == nullptr) {
        *status = VSL_ERROR_NULL_PTR;
        return nullptr;
    }
    // Both the mark and the id must pass. A deleted stream has mark 0 and is refused here, as is a
    // stream whose id no longer resolves through generator_of.
    if ((stream->mark != kLiveStream && stream->mark != kCallerStream) || generator_of(stream->brng) == nullptr) {
        *status = VSL_RNG_ERROR_BAD_STREAM;
        return nullptr;
    }
    *status = VSL_STATUS_OK;
    return stream;
}

// Family generators are seeded with their member offset brng - generator.brng. seed_status, when
// present, reports whether the state it just seeded can be used.
int seed_state(const Generator &generator, int brng, int n, const unsigned int *params, GeneratorState &state) {
    if (generator.seed_member != nullptr)
        generator.seed_member(state, brng - generator.brng, n, params);
    else
        generator.seed(state, n, params);
    return generator.seed_status != nullptr ? generator.seed_status(state) : VSL_STATUS_OK;
}

// The number of state bytes a stream holds and copies. An explicit size wins, then a size for each
// kind, and the full GeneratorState union only as the last case.
size_t live_state_size(const Generator &generator) {
    if (generator.state_size != 0) return generator.state_size;
    if (is_abstract(generator.brng)) return sizeof(AbstractState);
    if (generator.brng == VSL_BRNG_NONDETERM) return sizeof(NondeterministicState);
    if (user_generator(generator.brng) == &generator) return sizeof(UserGeneratorState);
    return sizeof(GeneratorState);
}

Stream *new_stream(const Generator &generator, const GeneratorState &state) {
    // Only the bytes of this generator's state: a Sobol point of 3667 coordinates makes the union
    // far larger than the other states.
    const size_t state_bytes = live_state_size(generator);
    // The block ends after state_bytes, so no code may touch the state past live_state_size of
    // this stream's generator.
    auto *stream = static_cast<Stream *>(std::malloc(offsetof(Stream, state) + state_bytes));
    if (stream == nullptr) return nullptr;
    stream->mark = kLiveStream;
    // The stored id adds the member index from member_of. A family stream therefore records its
    // own member, and generator_of still maps that id back to the family.
    stream->brng = generator.brng + (generator.member_of != nullptr ? generator.member_of(state) : 0);
    std::memcpy(&stream->state, &state, state_bytes);
    return stream;
}

}  // namespace zrv_ref::vsl

using namespace zrv_ref::vsl;

// Every check runs before seeding or allocating, and *stream is written only on success.
ZRV_REF_EXPORT int vslNewStreamEx(VSLStreamStatePtr *stream, int brng, int n, const unsigned int *params) {
    if (stream == nullptr) return VSL_ERROR_NULL_PTR;
    const Generator *generator = generator_of(brng);
    if (generator == nullptr || is_abstract(brng)) return VSL_RNG_ERROR_INVALID_BRNG_INDEX;
    if (n < 0) return VSL_ERROR_BADARGS;
    if (n > 0 && params == nullptr) return VSL_ERROR_NULL_PTR;
    // Lets a generator refuse the seed words themselves before any state is touched.
    if (generator->seed_words_status != nullptr) {
        const int seed_status = generator->seed_words_status(n, params);
        if (seed_status != VSL_STATUS_OK) return seed_status;
    }
    // The full union sits on the stack; new_stream keeps only its live bytes.
    GeneratorState state;
    const int status = seed_state(*generator, brng, n, params, state);
    if (status != VSL_STATUS_OK) return status;
    Stream *made = new_stream(*generator, state);
    if (made == nullptr) return VSL_ERROR_MEM_FAILURE;
    *stream = made;
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslDeleteStream(VSLStreamStatePtr *stream) {
    if (stream == nullptr) return VSL_ERROR_NULL_PTR;
    int status;
    Stream *s = live_stream(*stream, &status);
    if (s == nullptr) return status;
    // A caller stream passes live_stream but is refused here, so it is never freed.
    if (s->mark == kCallerStream) return VSL_RNG_ERROR_BAD_STREAM;  // not ours to free
    // The mark is cleared before the free, so that a later use of this handle can be refused by
    // live_stream. The caller's handle is also set to null.
    s->mark = 0;
    std::free(s);
    *stream = nullptr;
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslCopyStream(VSLStreamStatePtr *copy, VSLStreamStatePtr src) {
    if (copy == nullptr) return VSL_ERROR_NULL_PTR;
    int status;
    const Stream *s = live_stream(src, &status);
    if (s == nullptr) return status;
    // live_stream has already checked that generator_of resolves. The copy always gets
    // kLiveStream, even from a caller stream, so the copy can be deleted.
    Stream *made = new_stream(*generator_of(s->brng), s->state);
    if (made == nullptr) return VSL_ERROR_MEM_FAILURE;
    *copy = made;
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslCopyStreamState(VSLStreamStatePtr dest, VSLStreamStatePtr src) {
    int status;
    Stream *d = live_stream(dest, &status);
    if (d == nullptr) return status;
    const Stream *s = live_stream(src, &status);
    if (s == nullptr) return status;
    // Equal ids mean the same generator and so the same state size. Only the state is copied; the
    // destination keeps its own mark.
    if (d->brng != s->brng) return VSL_RNG_ERROR_BRNGS_INCOMPATIBLE;
    std::memcpy(&d->state, &s->state, live_state_size(*generator_of(s->brng)));
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslLeapfrogStream(VSLStreamStatePtr stream, int k, int nstreams) {
    int status;
    Stream *s = live_stream(stream, &status);
    if (s == nullptr) return status;
    const Generator &generator = *generator_of(s->brng);
    // Support is checked before the arguments, so an unsupported generator reports that status
    // even with bad k or nstreams.
    if (generator.leapfrog == nullptr) return VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED;
    // k must lie in [0, nstreams): nstreams 4 allows k from 0 to 3.
    if (nstreams < 1 || k < 0 || k >= nstreams) return VSL_ERROR_BADARGS;
    // A generator's own refusal comes before the state changes, so a refused call leaves the
    // stream untouched.
    if (generator.leapfrog_status != nullptr) {
        const int leapfrog_status = generator.leapfrog_status(s->state, k, nstreams);
        if (leapfrog_status != VSL_STATUS_OK) return leapfrog_status;
    }
    generator.leapfrog(s->state, k, nstreams);
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslSkipAheadStream(VSLStreamStatePtr stream, long long nskip) {
    int status;
    Stream *s = live_stream(stream, &status);
    if (s == nullptr) return status;
    const Generator &generator = *generator_of(s->brng);
    if (generator.skip_ahead == nullptr) return VSL_RNG_ERROR_SKIPAHEAD_UNSUPPORTED;
    // Only non-negative counts reach the conversion, so the cast keeps the value.
    if (nskip < 0) return VSL_ERROR_BADARGS;
    generator.skip_ahead(s->state, static_cast<uint64_t>(nskip));
    return VSL_STATUS_OK;
}

ZRV_REF_EXPORT int vslGetStreamStateBrng(VSLStreamStatePtr stream) {
    int status;
    const Stream *s = live_stream(stream, &status);
    // An error status and the id share one return value.
    return s == nullptr ? status : s->brng;
}

// The built-in count, 13, plus however many generators the caller has registered.
ZRV_REF_EXPORT int vslGetNumRegBrngs(void) { return builtin_generator_count() + user_generator_count(); }
