// The Fortran forms (every argument by reference) and vslNewStream, which the library turns into
// vslNewStreamEx with one seed word: the same streams and values as the C forms.
#include <functional>

#include "stream_support.h"

extern "C" {
// Every Fortran form takes every argument, the stream handle included, by address; both the
// lower-case and the upper-case spelling with trailing underscore are declared and called, so each
// is checked.
int vslnewstream_(VSLStreamStatePtr *stream, const int *brng, const unsigned *seed);
int VSLNEWSTREAMEX_(VSLStreamStatePtr *stream, const int *brng, const int *n, const unsigned *params);
int vsldeletestream_(VSLStreamStatePtr *stream);
int vslskipaheadstream_(VSLStreamStatePtr *stream, const long long *nskip);
int VSLLEAPFROGSTREAM_(VSLStreamStatePtr *stream, const int *k, const int *nstreams);
int vdrnggaussian_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *a,
                   const double *sigma);
int VSRNGUNIFORM_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const float *a, const float *b);
int virnguniform_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const int *a, const int *b);
int vsrngexponential_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const float *a,
                      const float *beta);
int virnguniformbits_(const int *method, VSLStreamStatePtr *stream, const int *n, unsigned *r);
int vdrngcauchy_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *a,
                 const double *b);
int VSRNGLAPLACE_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const float *a,
                  const float *beta);
int vdrnggumbel_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *a,
                 const double *beta);
int VDRNGRAYLEIGH_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *a,
                   const double *beta);
int vsrngweibull_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const float *alpha,
                  const float *a, const float *beta);
int VDRNGWEIBULL_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *alpha,
                  const double *a, const double *beta);
int vdrnglognormal_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const double *a,
                    const double *sigma, const double *b, const double *beta);
int VSRNGLOGNORMAL_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const float *a,
                    const float *sigma, const float *b, const float *beta);
int virngbernoulli_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *p);
int VIRNGGEOMETRIC_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *p);
int virngbinomial_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const int *ntrial,
                   const double *p);
int VIRNGHYPERGEOMETRIC_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const int *l,
                         const int *s, const int *m);
int virngpoisson_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *lambda);
// The means array is already a pointer, one mean per value, so it is passed as it stands.
int VIRNGPOISSONV_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *lambda);
// Both spellings of the negative binomial are declared; the integer test compares each with the C
// form.
int virngnegbinomial_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *a,
                      const double *p);
int VIRNGNEGBINOMIAL_(const int *method, VSLStreamStatePtr *stream, const int *n, int *r, const double *a,
                      const double *p);
}

using namespace vsl_test;

namespace {

// For every generator, three creations with one seed word must give the same first 20 words as the
// two-argument Stream built from that seed.
TEST(FortranForms, NewStreamSeedsWithOneWord) {
    for (int brng : kGenerators) {
        const unsigned seed = 5489u;
        // by_c, by_fortran and ex_fortran start empty and are filled through out(); expected is
        // built directly from the seed list.
        Stream by_c, by_fortran, ex_fortran, expected(brng, {seed});
        ASSERT_EQ(vslNewStream(by_c.out(), brng, seed), VSL_STATUS_OK);
        ASSERT_EQ(vslnewstream_(by_fortran.out(), &brng, &seed), VSL_STATUS_OK);
        // The seed count, passed by address like every other Fortran argument.
        const int one = 1;
        ASSERT_EQ(VSLNEWSTREAMEX_(ex_fortran.out(), &brng, &one, &seed), VSL_STATUS_OK);
        const std::vector<unsigned> first = bits(expected.get(), 20);
        EXPECT_EQ(bits(by_c.get(), 20), first) << "generator " << brng;
        EXPECT_EQ(bits(by_fortran.get(), 20), first) << "generator " << brng;
        EXPECT_EQ(bits(ex_fortran.get(), 20), first) << "generator " << brng;
    }
    // The id is valid as a generator kind but names no generator that can be created, so both
    // forms must refuse it.
    const int unknown = VSL_BRNG_IABSTRACT;  // an abstract stream's id: vslNewStream makes none
    const unsigned seed = 1;
    VSLStreamStatePtr stream = nullptr;
    EXPECT_EQ(vslNewStream(&stream, unknown, seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX);
    EXPECT_EQ(vslnewstream_(&stream, &unknown, &seed), VSL_RNG_ERROR_INVALID_BRNG_INDEX);
    // Neither refusal wrote a stream into the handle.
    EXPECT_EQ(stream, nullptr);
}

TEST(FortranForms, GeneratorsMatchTheCForms) {
    // Two MCG31 streams seeded with 77; each step draws the same count from both, so their states
    // stay together through the skip and leapfrog below.
    Stream c_stream(VSL_BRNG_MCG31, {77u}), f_stream(VSL_BRNG_MCG31, {77u});
    // The Fortran forms take the handle by address, so a local copy of the pointer is what they
    // receive.
    VSLStreamStatePtr f = f_stream.get();
    const int n = 100;

    std::vector<double> dc(n), df(n);
    const int icdf = VSL_RNG_METHOD_GAUSSIAN_ICDF;
    const double mean = 3.0, sigma = 0.25;
    ASSERT_EQ(vdRngGaussian(icdf, c_stream.get(), n, dc.data(), mean, sigma), VSL_STATUS_OK);
    ASSERT_EQ(vdrnggaussian_(&icdf, &f, &n, df.data(), &mean, &sigma), VSL_STATUS_OK);
    // Exact equality: the Fortran form must give the same bits, not merely close values.
    EXPECT_EQ(df, dc);

    std::vector<float> sc(n), sf(n);
    const int accurate = VSL_RNG_METHOD_UNIFORM_STD_ACCURATE;
    const float a = -1.5f, b = 2.5f;
    ASSERT_EQ(vsRngUniform(accurate, c_stream.get(), n, sc.data(), a, b), VSL_STATUS_OK);
    ASSERT_EQ(VSRNGUNIFORM_(&accurate, &f, &n, sf.data(), &a, &b), VSL_STATUS_OK);
    EXPECT_EQ(sf, sc);

    const int exponential = VSL_RNG_METHOD_EXPONENTIAL_ICDF;
    const float displacement = 2.0f, beta = 0.5f;
    ASSERT_EQ(vsRngExponential(exponential, c_stream.get(), n, sc.data(), displacement, beta), VSL_STATUS_OK);
    ASSERT_EQ(vsrngexponential_(&exponential, &f, &n, sf.data(), &displacement, &beta), VSL_STATUS_OK);
    EXPECT_EQ(sf, sc);

    std::vector<int> ic(n), ifo(n);
    const int standard = VSL_RNG_METHOD_UNIFORM_STD, lo = -50, hi = 50;
    ASSERT_EQ(viRngUniform(standard, c_stream.get(), n, ic.data(), lo, hi), VSL_STATUS_OK);
    ASSERT_EQ(virnguniform_(&standard, &f, &n, ifo.data(), &lo, &hi), VSL_STATUS_OK);
    EXPECT_EQ(ifo, ic);

    // 64-bit skip count and leapfrog arguments by reference.
    const long long skip = 5000000000LL;
    // 5000000000 does not fit in 32 bits, so a skip count read through a narrower type would give
    // a different stream.
    const int k = 2, nstreams = 3;
    ASSERT_EQ(vslSkipAheadStream(c_stream.get(), skip), VSL_STATUS_OK);
    ASSERT_EQ(vslskipaheadstream_(&f, &skip), VSL_STATUS_OK);
    // k = 2 of 3 streams, applied to both after the same skip, so the C and Fortran streams must
    // yield the same subsequence.
    ASSERT_EQ(vslLeapfrogStream(c_stream.get(), k, nstreams), VSL_STATUS_OK);
    ASSERT_EQ(VSLLEAPFROGSTREAM_(&f, &k, &nstreams), VSL_STATUS_OK);
    std::vector<unsigned> uf(n);
    const int bits_method = VSL_RNG_METHOD_UNIFORMBITS_STD;
    ASSERT_EQ(virnguniformbits_(&bits_method, &f, &n, uf.data()), VSL_STATUS_OK);
    // After skip and leapfrog, the 100 words from the Fortran stream must equal 100 drawn from the
    // C stream by the helper.
    EXPECT_EQ(uf, bits(c_stream.get(), n));
}

// The continuous distributions: each Fortran form against its C form on streams in the same
// state, every parameter distinct so that one read from the wrong reference shows.
TEST(FortranForms, ContinuousDistributionsMatchTheCForms) {
    struct Case {
        const char *name;
        // Fills r[0..n) (as doubles) through the C form on c_stream or a Fortran form on f_stream.
        std::function<int(bool, double *)> draw;
    };
    // Values per case; every case draws this many from each stream, so the two streams stay in the
    // same state from case to case.
    const int n = 50;
    // icdf is method 0; accurate is the accuracy flag alone, used as a method for Rayleigh and
    // Weibull.
    const int icdf = 0, accurate = VSL_RNG_METHOD_ACCURACY_FLAG, lognormal_icdf = VSL_RNG_METHOD_LOGNORMAL_ICDF;
    // The four doubles and the four floats all differ, so a form that read one parameter through
    // the wrong reference would give different values.
    const double da = 0.5, db = 2.0, dc = -3.0, dd = 0.75;
    const float fa = 1.5f, fb = 0.25f, fc = -2.0f, fd = 3.0f;
    // Puts a C call and a Fortran call behind one draw, picked by the flag.
    auto doubles = [](std::function<int(double *)> c, std::function<int(double *)> fortran) {
        return [=](bool use_fortran, double *r) { return use_fortran ? fortran(r) : c(r); };
    };
    // Draws into a float buffer of n and widens each value into r; float to double is exact, so
    // equal doubles mean equal floats and one double vector serves every case.
    auto floats = [n](std::function<int(float *)> c, std::function<int(float *)> fortran) {
        return [=](bool use_fortran, double *r) {
            std::vector<float> v(n);
            const int status = use_fortran ? fortran(v.data()) : c(v.data());
            for (int i = 0; i < n; ++i) r[i] = v[i];
            return status;
        };
    };
    Stream c_stream(VSL_BRNG_MCG31, {77u}), f_stream(VSL_BRNG_MCG31, {77u});
    // cs is passed by value to the C forms and f by address to the Fortran ones; the lambdas
    // capture both by reference.
    VSLStreamStatePtr cs = c_stream.get(), f = f_stream.get();
    const Case cases[] = {
        {"Cauchy", doubles([&](double *r) { return vdRngCauchy(icdf, cs, n, r, dc, db); },
                           [&](double *r) { return vdrngcauchy_(&icdf, &f, &n, r, &dc, &db); })},
        {"Laplace", floats([&](float *r) { return vsRngLaplace(icdf, cs, n, r, fc, fd); },
                           [&](float *r) { return VSRNGLAPLACE_(&icdf, &f, &n, r, &fc, &fd); })},
        {"Gumbel", doubles([&](double *r) { return vdRngGumbel(icdf, cs, n, r, dc, dd); },
                           [&](double *r) { return vdrnggumbel_(&icdf, &f, &n, r, &dc, &dd); })},
        {"Rayleigh", doubles([&](double *r) { return vdRngRayleigh(accurate, cs, n, r, dc, db); },
                             [&](double *r) { return VDRNGRAYLEIGH_(&accurate, &f, &n, r, &dc, &db); })},
        {"float Weibull", floats([&](float *r) { return vsRngWeibull(icdf, cs, n, r, fa, fc, fd); },
                                 [&](float *r) { return vsrngweibull_(&icdf, &f, &n, r, &fa, &fc, &fd); })},
        {"double Weibull", doubles([&](double *r) { return vdRngWeibull(accurate, cs, n, r, dd, dc, db); },
                                   [&](double *r) { return VDRNGWEIBULL_(&accurate, &f, &n, r, &dd, &dc, &db); })},
        {"double lognormal",
         doubles([&](double *r) { return vdRngLognormal(lognormal_icdf, cs, n, r, da, dd, dc, db); },
                 [&](double *r) { return vdrnglognormal_(&lognormal_icdf, &f, &n, r, &da, &dd, &dc, &db); })},
        {"float lognormal", floats([&](float *r) { return vsRngLognormal(icdf, cs, n, r, fb, fa, fc, fd); },
                                   [&](float *r) { return VSRNGLOGNORMAL_(&icdf, &f, &n, r, &fb, &fa, &fc, &fd); })},
    };
    // Each case draws n values from both streams, so the next case still starts from equal states.
    for (const Case &c : cases) {
        std::vector<double> by_c(n), by_fortran(n);
        // Each draw uses its own stream, so the C and Fortran calls may run in either order.
        ASSERT_EQ(c.draw(false, by_c.data()), VSL_STATUS_OK) << c.name;
        ASSERT_EQ(c.draw(true, by_fortran.data()), VSL_STATUS_OK) << c.name;
        EXPECT_EQ(by_fortran, by_c) << c.name;
    }
}

// The integer distributions: each Fortran form (and the second C name of the negative binomial)
// against its C form on streams in the same state, the parameters distinct so that one read from
// the wrong reference shows.
TEST(FortranForms, IntegerDistributionsMatchTheCForms) {
    struct Case {
        const char *name;
        std::function<int(bool, int *)> draw;  // the C form on c_stream or the other on f_stream
    };
    // zero is method 0; hypergeometric uses lot l = 90, sample s = 25 and marked m = 31, both
    // within the lot, so every form succeeds.
    const int n = 60, zero = 0, poisnorm = VSL_RNG_METHOD_POISSON_POISNORM, ntrial = 40, l = 90, s = 25, m = 31;
    const double p = 0.35, lambda = 6.5, a = 3.25;
    std::vector<double> means;
    // Means 0.5, 1.5, ..., 59.5, one for each of the n values, all positive.
    for (int i = 0; i < n; ++i) means.push_back(0.5 + i);
    // MT19937 here, where the continuous test uses MCG31, so the Fortran forms are checked on a
    // second generator.
    Stream c_stream(VSL_BRNG_MT19937, {31u}), f_stream(VSL_BRNG_MT19937, {31u});
    VSLStreamStatePtr cs = c_stream.get(), f = f_stream.get();
    const Case cases[] = {
        {"Bernoulli", [&](bool fortran, int *r) {
             return fortran ? virngbernoulli_(&zero, &f, &n, r, &p) : viRngBernoulli(zero, cs, n, r, p);
         }},
        {"geometric", [&](bool fortran, int *r) {
             return fortran ? VIRNGGEOMETRIC_(&zero, &f, &n, r, &p) : viRngGeometric(zero, cs, n, r, p);
         }},
        {"binomial", [&](bool fortran, int *r) {
             return fortran ? virngbinomial_(&zero, &f, &n, r, &ntrial, &p) : viRngBinomial(zero, cs, n, r, ntrial, p);
         }},
        {"hypergeometric", [&](bool fortran, int *r) {
             return fortran ? VIRNGHYPERGEOMETRIC_(&zero, &f, &n, r, &l, &s, &m)
                            : viRngHypergeometric(zero, cs, n, r, l, s, m);
         }},
        {"Poisson", [&](bool fortran, int *r) {
             return fortran ? virngpoisson_(&poisnorm, &f, &n, r, &lambda) : viRngPoisson(poisnorm, cs, n, r, lambda);
         }},
        {"PoissonV", [&](bool fortran, int *r) {
             return fortran ? VIRNGPOISSONV_(&zero, &f, &n, r, means.data()) : viRngPoissonV(zero, cs, n, r, means.data());
         }},
        {"negative binomial", [&](bool fortran, int *r) {
             return fortran ? virngnegbinomial_(&zero, &f, &n, r, &a, &p) : viRngNegbinomial(zero, cs, n, r, a, p);
         }},
        {"negative binomial, upper case", [&](bool fortran, int *r) {
             return fortran ? VIRNGNEGBINOMIAL_(&zero, &f, &n, r, &a, &p) : viRngNegbinomial(zero, cs, n, r, a, p);
         }},
        {"viRngNegBinomial", [&](bool other, int *r) {
             // The second C spelling takes the stream by value, so f is passed as it is rather
             // than by address.
             return other ? viRngNegBinomial(zero, f, n, r, a, p) : viRngNegbinomial(zero, cs, n, r, a, p);
         }},
    };
    for (const Case &c : cases) {
        // The two arrays start with different fill values, so a form that writes nothing cannot
        // compare equal by accident.
        std::vector<int> by_c(n, -1), by_fortran(n, -2);
        ASSERT_EQ(c.draw(false, by_c.data()), VSL_STATUS_OK) << c.name;
        ASSERT_EQ(c.draw(true, by_fortran.data()), VSL_STATUS_OK) << c.name;
        EXPECT_EQ(by_fortran, by_c) << c.name;
    }
}

TEST(FortranForms, DeleteClearsTheHandle) {
    VSLStreamStatePtr stream = nullptr;
    ASSERT_EQ(vslNewStream(&stream, VSL_BRNG_MT19937, 1u), VSL_STATUS_OK);
    // The Fortran delete frees the stream and sets the handle it received by address to null.
    EXPECT_EQ(vsldeletestream_(&stream), VSL_STATUS_OK);
    EXPECT_EQ(stream, nullptr);
    // Deleting again through the cleared handle is refused with VSL_ERROR_NULL_PTR rather than
    // freeing twice.
    EXPECT_EQ(vsldeletestream_(&stream), VSL_ERROR_NULL_PTR);
}

}  // namespace
