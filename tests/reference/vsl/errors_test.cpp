// Error statuses through libzrv.so: each bad argument gets its status, the result array keeps
// what it held, and the stream does not advance.
#include <cmath>
#include <functional>

#include "stream_support.h"

using namespace vsl_test;

namespace {

// Values per call; every failing call asks for this many, so a write into any of the first eight
// slots would show.
constexpr int kN = 8;
// Fill value for the result arrays, chosen to be exact as a float and as an int (-777), so an
// untouched array compares equal to a freshly filled one in all three types.
constexpr double kMarker = -777.0;
// A quiet NaN passed as a parameter; it fails every ordered comparison, so a check written only as
// a comparison would let it through.
const double kNaN = std::nan("");

// Memory that is not a stream: its first word is not the live mark.
alignas(16) unsigned char foreign_block[4096];

// One row of the table: a label, the status the call must return, and the call itself.
struct GeneratorCase {
    // Streamed into every failing expectation so the failing row can be found.
    const char *what;
    // The exact status required; any other status, success included, fails the row.
    int expected;
    // Called with a fresh MT19937 stream s and result arrays d, f, i filled with kMarker.
    std::function<int(VSLStreamStatePtr, double *, float *, int *)> call;
};
// Wraps one call in a lambda of the shared signature; [=] copies foreign and accurate into it, and
// the void casts keep the parameters a row does not use from drawing unused-parameter warnings.
#define CALL(expression)                                    \
    [=](VSLStreamStatePtr s, double *d, float *f, int *i) { \
        (void)s, (void)d, (void)f, (void)i;                 \
        return expression;                                  \
    }

// Every row runs on its own fresh stream and fresh arrays, so a row that wrongly writes or draws
// cannot disturb the next.
TEST(Errors, GeneratorsRefuseBadArgumentsAndWriteNothing) {
    // The static block converted to a stream handle, so the calls can be given memory that is not
    // a stream; it is captured by value in each lambda.
    VSLStreamStatePtr foreign = foreign_block;
    // The accuracy flag on its own; it stands as a method number for generators whose rows expect
    // VSL_RNG_ERROR_BAD_METHOD with it.
    const int accurate = VSL_RNG_METHOD_UNIFORM_STD_ACCURATE;
    // Where a row needs an array argument (PoissonV), a temporary vector is built inside the
    // lambda; it lives until the end of the full expression, so its data() stays valid for the
    // whole call.
    const GeneratorCase cases[] = {
        {"null stream", VSL_ERROR_NULL_PTR, CALL(vdRngUniform(0, nullptr, kN, d, 0, 1))},
        {"not a stream", VSL_RNG_ERROR_BAD_STREAM, CALL(vdRngGaussian(0, foreign, kN, d, 0, 1))},
        {"negative count", VSL_ERROR_BADARGS, CALL(vdRngUniform(0, s, -1, d, 0, 1))},
        {"null result", VSL_ERROR_NULL_PTR, CALL(vdRngExponential(0, s, kN, nullptr, 0, 1))},
        {"uniform a == b", VSL_ERROR_BADARGS, CALL(vdRngUniform(0, s, kN, d, 1, 1))},
        {"uniform a > b", VSL_ERROR_BADARGS, CALL(vsRngUniform(0, s, kN, f, 2, 1))},
        {"uniform NaN bound", VSL_ERROR_BADARGS, CALL(vdRngUniform(0, s, kN, d, kNaN, 1))},
        {"uniform infinite bound", VSL_ERROR_BADARGS, CALL(vdRngUniform(0, s, kN, d, 0, HUGE_VAL))},
        {"integer a == b", VSL_ERROR_BADARGS, CALL(viRngUniform(0, s, kN, i, 5, 5))},
        {"sigma zero", VSL_ERROR_BADARGS, CALL(vdRngGaussian(0, s, kN, d, 0, 0))},
        {"sigma negative", VSL_ERROR_BADARGS, CALL(vsRngGaussian(2, s, kN, f, 0, -1))},
        {"beta zero", VSL_ERROR_BADARGS, CALL(vsRngExponential(0, s, kN, f, 0, 0))},
        {"beta NaN", VSL_ERROR_BADARGS, CALL(vdRngExponential(0, s, kN, d, 0, kNaN))},
        {"uniform method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngUniform(7, s, kN, d, 0, 1))},
        {"integer accurate", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngUniform(accurate, s, kN, i, 0, 9))},
        {"Gaussian method", VSL_RNG_ERROR_BAD_METHOD, CALL(vsRngGaussian(3, s, kN, f, 0, 1))},
        {"exponential method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngExponential(1, s, kN, d, 0, 1))},
        {"bits method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngUniformBits(1, s, kN, reinterpret_cast<unsigned *>(i)))},
        {"Cauchy scale zero", VSL_ERROR_BADARGS, CALL(vdRngCauchy(0, s, kN, d, 0, 0))},
        {"Cauchy infinite displacement", VSL_ERROR_BADARGS, CALL(vsRngCauchy(0, s, kN, f, -HUGE_VALF, 1))},
        {"Cauchy method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngCauchy(1, s, kN, d, 0, 1))},
        {"Laplace beta negative", VSL_ERROR_BADARGS, CALL(vsRngLaplace(0, s, kN, f, 0, -1))},
        {"Laplace accurate", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngLaplace(accurate, s, kN, d, 0, 1))},
        {"Gumbel beta NaN", VSL_ERROR_BADARGS, CALL(vdRngGumbel(0, s, kN, d, 0, kNaN))},
        {"Gumbel method", VSL_RNG_ERROR_BAD_METHOD, CALL(vsRngGumbel(2, s, kN, f, 0, 1))},
        {"Rayleigh beta zero", VSL_ERROR_BADARGS, CALL(vdRngRayleigh(0, s, kN, d, 0, 0))},
        {"Rayleigh NaN displacement", VSL_ERROR_BADARGS, CALL(vsRngRayleigh(accurate, s, kN, f, kNaN, 1))},
        {"Rayleigh method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngRayleigh(1, s, kN, d, 0, 1))},
        {"Weibull alpha zero", VSL_ERROR_BADARGS, CALL(vdRngWeibull(0, s, kN, d, 0, 0, 1))},
        {"Weibull alpha negative", VSL_ERROR_BADARGS, CALL(vsRngWeibull(accurate, s, kN, f, -2, 0, 1))},
        {"Weibull beta zero", VSL_ERROR_BADARGS, CALL(vdRngWeibull(0, s, kN, d, 1, 0, 0))},
        {"Weibull infinite alpha", VSL_ERROR_BADARGS, CALL(vdRngWeibull(0, s, kN, d, HUGE_VAL, 0, 1))},
        {"Weibull method", VSL_RNG_ERROR_BAD_METHOD, CALL(vsRngWeibull(1, s, kN, f, 1, 0, 1))},
        {"lognormal sigma zero", VSL_ERROR_BADARGS, CALL(vdRngLognormal(0, s, kN, d, 0, 0, 0, 1))},
        {"lognormal beta negative", VSL_ERROR_BADARGS, CALL(vsRngLognormal(1, s, kN, f, 0, 1, 0, -1))},
        {"lognormal NaN mean", VSL_ERROR_BADARGS, CALL(vdRngLognormal(accurate, s, kN, d, kNaN, 1, 0, 1))},
        {"lognormal infinite displacement", VSL_ERROR_BADARGS, CALL(vdRngLognormal(0, s, kN, d, 0, 1, HUGE_VAL, 1))},
        {"lognormal method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngLognormal(2, s, kN, d, 0, 1, 0, 1))},
        {"lognormal accurate method", VSL_RNG_ERROR_BAD_METHOD,
         CALL(vsRngLognormal(accurate | 2, s, kN, f, 0, 1, 0, 1))},
        {"Bernoulli p negative", VSL_ERROR_BADARGS, CALL(viRngBernoulli(0, s, kN, i, -0.1))},
        {"Bernoulli p above 1", VSL_ERROR_BADARGS, CALL(viRngBernoulli(0, s, kN, i, 1.5))},
        {"Bernoulli p NaN", VSL_ERROR_BADARGS, CALL(viRngBernoulli(0, s, kN, i, kNaN))},
        {"Bernoulli method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngBernoulli(1, s, kN, i, 0.5))},
        {"Bernoulli null result", VSL_ERROR_NULL_PTR, CALL(viRngBernoulli(0, s, kN, nullptr, 0.5))},
        {"geometric p = 0", VSL_ERROR_BADARGS, CALL(viRngGeometric(0, s, kN, i, 0))},
        {"geometric p = 1", VSL_ERROR_BADARGS, CALL(viRngGeometric(0, s, kN, i, 1))},
        {"geometric p NaN", VSL_ERROR_BADARGS, CALL(viRngGeometric(0, s, kN, i, kNaN))},
        {"geometric method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngGeometric(accurate, s, kN, i, 0.5))},
        {"binomial negative trials", VSL_ERROR_BADARGS, CALL(viRngBinomial(0, s, kN, i, -1, 0.5))},
        {"binomial p above 1", VSL_ERROR_BADARGS, CALL(viRngBinomial(0, s, kN, i, 10, 1.0000001))},
        {"binomial p negative", VSL_ERROR_BADARGS, CALL(viRngBinomial(0, s, kN, i, 10, -1e-300))},
        {"binomial p NaN", VSL_ERROR_BADARGS, CALL(viRngBinomial(0, s, kN, i, 10, kNaN))},
        {"binomial method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngBinomial(1, s, kN, i, 10, 0.5))},
        {"Poisson mean zero", VSL_ERROR_BADARGS, CALL(viRngPoisson(0, s, kN, i, 0))},
        {"Poisson mean negative", VSL_ERROR_BADARGS, CALL(viRngPoisson(1, s, kN, i, -2))},
        {"Poisson mean NaN", VSL_ERROR_BADARGS, CALL(viRngPoisson(0, s, kN, i, kNaN))},
        {"Poisson mean infinite", VSL_ERROR_BADARGS, CALL(viRngPoisson(1, s, kN, i, HUGE_VAL))},
        {"Poisson mean above 2^30", VSL_ERROR_BADARGS, CALL(viRngPoisson(0, s, kN, i, 0x1p30 * 1.001))},
        {"Poisson method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngPoisson(2, s, kN, i, 1))},
        {"PoissonV null means", VSL_ERROR_NULL_PTR, CALL(viRngPoissonV(0, s, kN, i, nullptr))},
        {"PoissonV last mean zero", VSL_ERROR_BADARGS,
         CALL(viRngPoissonV(0, s, kN, i, std::vector<double>{1, 2, 3, 4, 5, 6, 7, 0}.data()))},
        {"PoissonV NaN mean", VSL_ERROR_BADARGS,
         CALL(viRngPoissonV(0, s, kN, i, std::vector<double>{kNaN, 2, 3, 4, 5, 6, 7, 8}.data()))},
        {"PoissonV method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngPoissonV(1, s, kN, i, std::vector<double>(kN, 1).data()))},
        {"hypergeometric negative lot", VSL_ERROR_BADARGS, CALL(viRngHypergeometric(0, s, kN, i, -1, 0, 0))},
        {"hypergeometric sample above lot", VSL_ERROR_BADARGS, CALL(viRngHypergeometric(0, s, kN, i, 10, 11, 3))},
        {"hypergeometric marked above lot", VSL_ERROR_BADARGS, CALL(viRngHypergeometric(0, s, kN, i, 10, 5, 11))},
        {"hypergeometric negative sample", VSL_ERROR_BADARGS, CALL(viRngHypergeometric(0, s, kN, i, 10, -1, 3))},
        {"hypergeometric negative marked", VSL_ERROR_BADARGS, CALL(viRngHypergeometric(0, s, kN, i, 10, 5, -3))},
        {"hypergeometric method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngHypergeometric(1, s, kN, i, 10, 5, 3))},
        {"negative binomial a zero", VSL_ERROR_BADARGS, CALL(viRngNegbinomial(0, s, kN, i, 0, 0.5))},
        {"negative binomial a NaN", VSL_ERROR_BADARGS, CALL(viRngNegBinomial(0, s, kN, i, kNaN, 0.5))},
        {"negative binomial p = 0", VSL_ERROR_BADARGS, CALL(viRngNegbinomial(0, s, kN, i, 2, 0))},
        {"negative binomial p = 1", VSL_ERROR_BADARGS, CALL(viRngNegBinomial(0, s, kN, i, 2, 1))},
        {"negative binomial mean above 2^30", VSL_ERROR_BADARGS, CALL(viRngNegbinomial(0, s, kN, i, 2, 1e-9))},
        {"negative binomial method", VSL_RNG_ERROR_BAD_METHOD, CALL(viRngNegbinomial(1, s, kN, i, 2, 0.5))},
    };
#undef CALL
    for (const GeneratorCase &c : cases) {
        Stream stream(VSL_BRNG_MT19937, {5489u});
        // All three arrays are filled even though a row hands the call only one of them, so a
        // write through the wrong pointer also shows.
        std::vector<double> d(kN, kMarker);
        std::vector<float> f(kN, static_cast<float>(kMarker));
        std::vector<int> i(kN, static_cast<int>(kMarker));
        // The call runs exactly once, here; the checks below then look only at what it left
        // behind.
        EXPECT_EQ(c.call(stream.get(), d.data(), f.data(), i.data()), c.expected) << c.what;
        EXPECT_EQ(d, std::vector<double>(kN, kMarker)) << c.what;
        EXPECT_EQ(f, std::vector<float>(kN, static_cast<float>(kMarker))) << c.what;
        EXPECT_EQ(i, std::vector<int>(kN, static_cast<int>(kMarker))) << c.what;
        // One word is drawn after the failed call and compared with a fixed value; if the call had
        // consumed any output, this word would differ.
        EXPECT_EQ(bits(stream.get(), 1)[0], 3499211612u) << c.what;
    }
}

// A zero count with a null result pointer is accepted, so the null result check applies only when
// there is something to write.
TEST(Errors, EmptyRequestsSucceedAndWriteNothing) {
    Stream stream(VSL_BRNG_MCG31, {1u});
    EXPECT_EQ(vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2, stream.get(), 0, nullptr, 0, 1), VSL_STATUS_OK);
    EXPECT_EQ(bits(stream.get(), 1)[0], 1132489760u);
}

TEST(Errors, StreamFunctionsRefuseBadArguments) {
    Stream mt(VSL_BRNG_MT19937, {1u}), mcg(VSL_BRNG_MCG31, {1u});
    VSLStreamStatePtr made = nullptr, foreign = foreign_block, null_stream = nullptr;
    const unsigned seed = 1;
    // status holds the value the call returned when the array was built, so each call runs once
    // and the loop only compares.
    struct Case {
        const char *what;
        int status, expected;
    };
    const Case cases[] = {
        {"generator 0", vslNewStreamEx(&made, 0, 1, &seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX},
        {"generator index 17", vslNewStreamEx(&made, 17 << VSL_BRNG_SHIFT, 1, &seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX},
        {"generator id + 1", vslNewStreamEx(&made, VSL_BRNG_MT19937 + 1, 1, &seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX},
        {"negative seed count", vslNewStreamEx(&made, VSL_BRNG_MCG31, -1, &seed), VSL_ERROR_BADARGS},
        {"null seeds", vslNewStreamEx(&made, VSL_BRNG_MCG31, 2, nullptr), VSL_ERROR_NULL_PTR},
        {"null result", vslNewStreamEx(nullptr, VSL_BRNG_MCG31, 1, &seed), VSL_ERROR_NULL_PTR},
        {"copy of no stream", vslCopyStream(&made, foreign), VSL_RNG_ERROR_BAD_STREAM},
        {"copy into null", vslCopyStream(nullptr, mt.get()), VSL_ERROR_NULL_PTR},
        {"state into null", vslCopyStreamState(nullptr, mt.get()), VSL_ERROR_NULL_PTR},
        {"delete null handle", vslDeleteStream(&null_stream), VSL_ERROR_NULL_PTR},
        {"delete foreign", vslDeleteStream(&foreign), VSL_RNG_ERROR_BAD_STREAM},
        {"leapfrog k == nstreams", vslLeapfrogStream(mcg.get(), 3, 3), VSL_ERROR_BADARGS},
        {"leapfrog k < 0", vslLeapfrogStream(mcg.get(), -1, 3), VSL_ERROR_BADARGS},
        {"leapfrog no streams", vslLeapfrogStream(mcg.get(), 0, 0), VSL_ERROR_BADARGS},
        {"negative skip", vslSkipAheadStream(mt.get(), -1), VSL_ERROR_BADARGS},
        {"generator of null", vslGetStreamStateBrng(nullptr), VSL_ERROR_NULL_PTR},
        {"size of foreign", vslGetStreamSize(foreign), VSL_RNG_ERROR_BAD_STREAM},
    };
    // Each status is compared with its expected value on its own, labelled, so one mismatch does
    // not hide the others.
    for (const Case &c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    // Still null after three bad creates, two null-pointer cases and a copy from foreign memory.
    EXPECT_EQ(made, nullptr);
    // The failed delete of foreign memory did not clear the handle passed by address.
    EXPECT_EQ(foreign, static_cast<VSLStreamStatePtr>(foreign_block));
    // Three rejected leapfrog calls left the MCG31 stream drawing the first word of seed 1.
    EXPECT_EQ(bits(mcg.get(), 1)[0], 1132489760u);
    // A fresh MT19937 stream with the same seed gives the first word mt must still produce after
    // the rejected skip and copies.
    Stream fresh(VSL_BRNG_MT19937, {1u});
    EXPECT_EQ(bits(mt.get(), 1)[0], bits(fresh.get(), 1)[0]);
}

}  // namespace
