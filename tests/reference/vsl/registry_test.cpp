// The generator registry through libzrv.so: the properties of the built-in generators and their
// functions against streams made by vslNewStream, a generator registered by the caller driving
// the library's functions, the refusal of bad properties and of a full table; and the words of
// viRngUniformBits32/64.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// Each row gives the NSeeds, IncludesZero, WordSize and NBits expected from vslGetBrngProperties
// for one generator.
TEST(Registry, BuiltinPropertiesAndFunctionsMatchTheirStreams) {
    struct Expected {
        int brng, seeds, includes_zero, word_size, bits;
    };
    const Expected table[] = {
        {VSL_BRNG_MCG31, 1, 0, 4, 31},         {VSL_BRNG_R250, 1, 1, 4, 32},      {VSL_BRNG_MRG32K3A, 6, 0, 4, 32},
        {VSL_BRNG_MCG59, 2, 0, 8, 59},         {VSL_BRNG_MT19937, 624, 1, 4, 32}, {VSL_BRNG_SFMT19937, 624, 1, 4, 32},
        {VSL_BRNG_PHILOX4X32X10, 6, 1, 4, 32}, {VSL_BRNG_WH, 4, 1, 4, 32},        {VSL_BRNG_WH + 9, 4, 1, 4, 32},
        {VSL_BRNG_ARS5, 8, 1, 4, 32},
    };
    for (const Expected &e : table) {
        VSLBRngProperties p;
        ASSERT_EQ(vslGetBrngProperties(e.brng, &p), VSL_STATUS_OK) << e.brng;
        EXPECT_EQ(p.NSeeds, e.seeds);
        EXPECT_EQ(p.IncludesZero, e.includes_zero);
        EXPECT_EQ(p.WordSize, e.word_size);
        EXPECT_EQ(p.NBits, e.bits);
        ASSERT_GT(p.StreamStateSize, 0);
        // A state in the caller's memory behaves as a stream of the set's first member.
        std::vector<uint64_t> memory(static_cast<size_t>(p.StreamStateSize) / 8 + 1);
        const unsigned seed = 31337u;
        ASSERT_EQ(p.InitStream(VSL_INIT_METHOD_STANDARD, memory.data(), 1, &seed), VSL_STATUS_OK);
        // Clearing the low VSL_BRNG_SHIFT bits drops the member's index within its set, so
        // VSL_BRNG_WH + 9 is compared with the set's first member.
        const int first = e.brng & ~((1 << VSL_BRNG_SHIFT) - 1);
        // There are three separate reference streams because each comparison must start at the
        // position the caller's state has reached by then.
        Stream reference(first, {seed}), doubles(first, {seed}), floats(first, {seed});
        std::vector<unsigned> words(8);
        ASSERT_EQ(p.iBRng(memory.data(), 8, words.data()), VSL_STATUS_OK);
        EXPECT_EQ(words, bits(reference.get(), 8)) << e.brng;
        std::vector<double> d(8), expected_d(8);
        ASSERT_EQ(p.dBRng(memory.data(), 8, d.data(), -1.0, 1.0), VSL_STATUS_OK);
        // The caller's state has already given 8 words through iBRng, so the reference skips 8
        // words before its doubles.
        bits(doubles.get(), 8);
        vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, doubles.get(), 8, expected_d.data(), -1.0, 1.0);
        EXPECT_EQ(d, expected_d) << e.brng;
        std::vector<float> f(8), expected_f(8);
        ASSERT_EQ(p.sBRng(memory.data(), 8, f.data(), 0.0f, 2.0f), VSL_STATUS_OK);
        // Here 16 words are skipped: 8 went to iBRng and 8 to dBRng, since the test expects one
        // word per double.
        bits(floats.get(), 16);
        vsRngUniform(VSL_RNG_METHOD_UNIFORM_STD, floats.get(), 8, expected_f.data(), 0.0f, 2.0f);
        EXPECT_EQ(f, expected_f) << e.brng;
        VSLStreamStatePtr handle = memory.data();
        // A state in the caller's memory was not made by vslNewStream, so deleting it is refused;
        // the vector keeps ownership.
        EXPECT_EQ(vslDeleteStream(&handle), VSL_RNG_ERROR_BAD_STREAM);  // the caller's memory
        // InitStream taken from the properties accepts only the standard method here.
        EXPECT_EQ(p.InitStream(VSL_INIT_METHOD_LEAPFROG, memory.data(), 1, &seed), VSL_RNG_ERROR_BAD_METHOD);
    }
    VSLBRngProperties p;
    // SOBOL has no properties entry, and a null output pointer is refused before any lookup result
    // is written.
    EXPECT_EQ(vslGetBrngProperties(VSL_BRNG_SOBOL, &p), VSL_RNG_ERROR_INVALID_BRNG_INDEX);
    EXPECT_EQ(vslGetBrngProperties(VSL_BRNG_MCG31, nullptr), VSL_ERROR_NULL_PTR);
}

// A caller's generator: x = 69069 x + 1 mod 2^32, u = x / 2^32, in its own block; InitStream
// refuses a seed of 13 with a status of the caller's choice.
struct CallerState {
    // This is the whole state; `good` sets StreamStateSize to sizeof(CallerState).
    uint32_t x;
};
constexpr int kCallerStatus = -77;

// With no seed words the seed is 1, any method but the standard one is refused, and seed 13 fails
// with kCallerStatus.
int caller_init(int method, VSLStreamStatePtr stream, int n, const unsigned int params[]) {
    if (method != VSL_INIT_METHOD_STANDARD) return VSL_ERROR_BADARGS;
    const uint32_t seed = n > 0 ? params[0] : 1;
    if (seed == 13) return kCallerStatus;
    static_cast<CallerState *>(stream)->x = seed;
    return VSL_STATUS_OK;
}
// It advances the state and then returns the new value, with unsigned arithmetic wrapping mod
// 2^32; x = 1 gives 69070.
uint32_t caller_next(VSLStreamStatePtr stream) {
    uint32_t &x = static_cast<CallerState *>(stream)->x;
    return x = 69069u * x + 1u;
}
// ldexp(x, -32) is x / 2^32; x = 2^31 gives 0.5, which on [a, b] = [0, 1] stays 0.5.
int caller_d(VSLStreamStatePtr stream, int n, double r[], double a, double b) {
    for (int i = 0; i < n; ++i) r[i] = a + (b - a) * std::ldexp(caller_next(stream), -32);
    return VSL_STATUS_OK;
}
int caller_s(VSLStreamStatePtr stream, int n, float r[], float a, float b) {
    for (int i = 0; i < n; ++i) r[i] = a + (b - a) * std::ldexp(static_cast<float>(caller_next(stream)), -32);
    return VSL_STATUS_OK;
}
int caller_i(VSLStreamStatePtr stream, int n, unsigned int r[]) {
    for (int i = 0; i < n; ++i) r[i] = caller_next(stream);
    return VSL_STATUS_OK;
}

// Registration lasts for the process and fills its table: the suite of its own is registered, and
// so run, after those that expect the built-in registry alone when the whole program runs at once.
TEST(CallerGenerators, DriveTheLibraryAndFillTheTable) {
    // In field order: state size, 1 seed, includes zero, 4-byte words, 32 bits, then InitStream,
    // sBRng, dBRng and iBRng.
    const VSLBRngProperties good = {sizeof(CallerState), 1, 1, 4, 32, caller_init, caller_s, caller_d, caller_i};
    struct Bad {
        VSLBRngProperties p;
        int status;
    };
    VSLBRngProperties p = good;
    std::vector<Bad> bad;
    // Each comma expression changes one field of `good`, records that copy with the status it must
    // draw, and restores `p`, so each bad entry differs from `good` in one field only.
    p.StreamStateSize = -1, bad.push_back({p, VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE}), p = good;
    p.StreamStateSize = 1 << 20, bad.push_back({p, VSL_RNG_ERROR_BAD_STREAM_STATE_SIZE}), p = good;
    p.WordSize = 3, bad.push_back({p, VSL_RNG_ERROR_BAD_WORD_SIZE}), p = good;
    p.NSeeds = -1, bad.push_back({p, VSL_RNG_ERROR_BAD_NSEEDS}), p = good;
    p.NBits = 33, bad.push_back({p, VSL_RNG_ERROR_BAD_NBITS}), p = good;
    p.dBRng = nullptr, bad.push_back({p, VSL_ERROR_NULL_PTR}), p = good;
    const int before = vslGetNumRegBrngs();
    for (const Bad &b : bad) EXPECT_EQ(vslRegisterBrng(&b.p), b.status);
    EXPECT_EQ(vslRegisterBrng(nullptr), VSL_ERROR_NULL_PTR);
    EXPECT_EQ(vslGetNumRegBrngs(), before);

    // A successful registration returns the new index, which must lie past the built-ins and start
    // a set, with its low VSL_BRNG_SHIFT bits zero.
    const int brng = vslRegisterBrng(&good);
    ASSERT_GT(brng, VSL_BRNG_PHILOX4X32X10);
    EXPECT_EQ(brng % (1 << VSL_BRNG_SHIFT), 0);
    EXPECT_EQ(vslGetNumRegBrngs(), before + 1);
    VSLBRngProperties back;
    ASSERT_EQ(vslGetBrngProperties(brng, &back), VSL_STATUS_OK);
    // The properties come back byte for byte as registered.
    EXPECT_EQ(std::memcmp(&back, &good, sizeof good), 0);

    // The mirror runs the same generator outside the library from the same seed, so it yields the
    // expected values in step with the stream.
    CallerState mirror{2024u};
    // The copy is taken after 5 words are drawn, and the mirror has also advanced 5, so the
    // exponential draws and caller_d line up.
    Stream stream(brng, {2024u}), copy;
    EXPECT_EQ(vslGetStreamStateBrng(stream.get()), brng);
    std::vector<unsigned> expected(5);
    caller_i(&mirror, 5, expected.data());
    EXPECT_EQ(bits(stream.get(), 5), expected);  // viRngUniformBits: its iBRng
    ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
    std::vector<double> e(5), u(5);
    // The exponential ICDF with displacement 0 and scale 1 turns u into -log(1 - u), so the test
    // expects the library to take its uniforms from the caller's dBRng.
    ASSERT_EQ(vdRngExponential(VSL_RNG_METHOD_EXPONENTIAL_ICDF, copy.get(), 5, e.data(), 0.0, 1.0), VSL_STATUS_OK);
    caller_d(&mirror, 5, u.data(), 0.0, 1.0);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(e[i], -std::log1p(-u[i]), 1e-14 * (1 + e[i])) << i;
    // The caller's generator gives the library neither leapfrog nor a state size for images.
    EXPECT_EQ(vslLeapfrogStream(stream.get(), 0, 2), VSL_RNG_ERROR_LEAPFROG_UNSUPPORTED);
    EXPECT_EQ(vslGetStreamSize(stream.get()), VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);

    VSLStreamStatePtr refused = nullptr;
    EXPECT_EQ(vslNewStream(&refused, brng, 13u), kCallerStatus);
    EXPECT_EQ(refused, nullptr);

    // The table fills up; registering more then fails and counts nothing.
    int last = brng, status;
    // Each new index must be exactly one set step above the last: brng, then brng +
    // 2^VSL_BRNG_SHIFT, and so on, until a non-positive status ends the loop.
    while ((status = vslRegisterBrng(&good)) > 0) {
        EXPECT_EQ(status, last + (1 << VSL_BRNG_SHIFT));
        last = status;
    }
    EXPECT_EQ(status, VSL_RNG_ERROR_BRNG_TABLE_FULL);
    const int full = vslGetNumRegBrngs();
    // A further attempt after the table is full gives the same status and leaves the count alone.
    EXPECT_EQ(vslRegisterBrng(&good), VSL_RNG_ERROR_BRNG_TABLE_FULL);
    EXPECT_EQ(vslGetNumRegBrngs(), full);
}

// 32-bit words: the raw outputs of 32-bit generators, the top 32 of MCG59's 59 bits and WH's
// floor(2^32 u); 64-bit words: two of them, the first the low half. MCG31 and MRG32k3a have no
// 32 uniform bits and refuse, writing nothing.
TEST(UniformBits, ThirtyTwoAndSixtyFourBitWords) {
    for (int brng : {VSL_BRNG_MT19937, VSL_BRNG_R250, VSL_BRNG_SFMT19937, VSL_BRNG_PHILOX4X32X10, VSL_BRNG_ARS5,
                     VSL_BRNG_WH + 4, VSL_BRNG_MCG59}) {
        // There are three streams with one seed, so the raw words and the 32-bit and 64-bit
        // results all start at the same position.
        Stream a(brng, {77u}), b(brng, {77u}), c(brng, {77u});
        std::vector<unsigned> expected = bits(a.get(), 600);
        // For MCG59 the expected words are the 59-bit values shifted right by 27 (59 - 32), which
        // keeps their top 32 bits.
        if (brng == VSL_BRNG_MCG59) {
            const std::vector<uint64_t> x = mcg59_sequence(77u, 600);
            for (int i = 0; i < 600; ++i) expected[i] = static_cast<unsigned>(x[i] >> 27);
        }
        std::vector<unsigned> w32(600);
        ASSERT_EQ(viRngUniformBits32(VSL_RNG_METHOD_UNIFORMBITS32_STD, b.get(), 600, w32.data()), VSL_STATUS_OK);
        EXPECT_EQ(w32, expected) << brng;
        std::vector<unsigned long long> w64(300);
        ASSERT_EQ(viRngUniformBits64(VSL_RNG_METHOD_UNIFORMBITS64_STD, c.get(), 300, w64.data()), VSL_STATUS_OK);
        // 64-bit word i is expected[2i] in the low half and expected[2i + 1] in the high half;
        // words 0x1 and 0x2 give 0x0000000200000001.
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(w64[i], expected[2 * i] | static_cast<unsigned long long>(expected[2 * i + 1]) << 32) << brng;
    }
    for (int brng : {VSL_BRNG_MCG31, VSL_BRNG_MRG32K3A}) {
        Stream s(brng, {1u});
        unsigned w[2] = {5, 5};
        unsigned long long q[2] = {5, 5};
        EXPECT_EQ(viRngUniformBits32(VSL_RNG_METHOD_UNIFORMBITS32_STD, s.get(), 2, w),
                  VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
        EXPECT_EQ(viRngUniformBits64(VSL_RNG_METHOD_UNIFORMBITS64_STD, s.get(), 2, q),
                  VSL_RNG_ERROR_BRNG_NOT_SUPPORTED);
        EXPECT_EQ(w[0], 5u);
        EXPECT_EQ(q[0], 5u);
    }
    Stream s(VSL_BRNG_MT19937, {1u});
    unsigned w[1];
    // Method 1 is refused for 32-bit words, and null outputs or null streams give
    // VSL_ERROR_NULL_PTR.
    EXPECT_EQ(viRngUniformBits32(1, s.get(), 1, w), VSL_RNG_ERROR_BAD_METHOD);
    EXPECT_EQ(viRngUniformBits64(VSL_RNG_METHOD_UNIFORMBITS64_STD, s.get(), 1, nullptr), VSL_ERROR_NULL_PTR);
    EXPECT_EQ(viRngUniformBits32(VSL_RNG_METHOD_UNIFORMBITS32_STD, nullptr, 1, w), VSL_ERROR_NULL_PTR);
}

}  // namespace

// The Fortran forms take every argument by reference (the update function and the properties'
// address as they are).
extern "C" {
// The Fortran forms take each scalar and the stream handle through pointers, under lower-case
// names with a trailing underscore and under upper-case names.
int vslgetbrngproperties_(const int *brng, VSLBRngProperties *properties);
int VSLGETNUMREGBRNGS_();
int virnguniformbits64_(const int *method, VSLStreamStatePtr *stream, const int *n, unsigned long long *r);
int VSLDNEWABSTRACTSTREAM_(VSLStreamStatePtr *stream, const int *n, const double *dbuf, const double *a,
                           const double *b, dUpdateFuncPtr update);
}

namespace {

int no_update(VSLStreamStatePtr, int *, double *, int *, int *, int *) { return 0; }

TEST(Registry, FortranFormsMatchTheCForms) {
    // `method` and `n` are named constants because the Fortran forms need their addresses.
    const int brng = VSL_BRNG_ARS5, method = VSL_RNG_METHOD_UNIFORMBITS64_STD, n = 4;
    VSLBRngProperties by_c, by_fortran;
    ASSERT_EQ(vslGetBrngProperties(brng, &by_c), VSL_STATUS_OK);
    ASSERT_EQ(vslgetbrngproperties_(&brng, &by_fortran), VSL_STATUS_OK);
    EXPECT_EQ(std::memcmp(&by_c, &by_fortran, sizeof by_c), 0);
    EXPECT_EQ(VSLGETNUMREGBRNGS_(), vslGetNumRegBrngs());

    Stream c(brng, {9u}), f(brng, {9u});
    unsigned long long from_c[4], from_fortran[4];
    // The Fortran form takes the address of the stream handle, so the handle is held in a
    // variable.
    VSLStreamStatePtr handle = f.get();
    ASSERT_EQ(viRngUniformBits64(method, c.get(), n, from_c), VSL_STATUS_OK);
    ASSERT_EQ(virnguniformbits64_(&method, &handle, &n, from_fortran), VSL_STATUS_OK);
    EXPECT_EQ(std::vector<unsigned long long>(from_c, from_c + 4),
              std::vector<unsigned long long>(from_fortran, from_fortran + 4));

    // The buffer values lie on [a, b] = [1, 2], and drawing onto [0, 4] rescales them: 1.5 becomes
    // (1.5 - 1) / (2 - 1) * 4 = 2.0, and 1.25 becomes 1.0.
    const double dbuf[2] = {1.5, 1.25}, a = 1.0, b = 2.0;
    const int size = 2;
    Stream abstract;
    ASSERT_EQ(VSLDNEWABSTRACTSTREAM_(abstract.out(), &size, dbuf, &a, &b, no_update), VSL_STATUS_OK);
    double r[3] = {7, 7, 7};
    ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, abstract.get(), 2, r, 0.0, 4.0), VSL_STATUS_OK);
    EXPECT_EQ(r[0], 2.0);
    EXPECT_EQ(r[1], 1.0);
    // A third number is past the buffer, so the call fails and r[2] keeps its 7.
    EXPECT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, abstract.get(), 1, r + 2, 0.0, 4.0), VSL_RNG_ERROR_NO_NUMBERS);
    EXPECT_EQ(r[2], 7.0);
}

}  // namespace
