// The Sobol and Niederreiter sequences against an independent implementation: GSL's quasi-random
// generators (Bratley and Fox's Sobol numbers in all 40 dimensions, the base-2 Niederreiter
// sequence in its 12), loaded at run time. GSL hands out the point x_0 = 0 first, which these
// streams skip, so its point k + 1 is the streams' point k.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zrv_vsl.h"

namespace {

// Loads GSL on construction and unloads it on destruction; `library` stays null when the library
// cannot be loaded, and the test then skips. RTLD_NOW resolves every symbol at load, and
// RTLD_LOCAL keeps GSL's symbols out of later lookups.
struct Gsl {
    void *library = dlopen("libgsl.so.27", RTLD_NOW | RTLD_LOCAL);
    ~Gsl() {
        if (library != nullptr) dlclose(library);
    }
};

// `gsl_type` names GSL's exported generator-type variable, `dimensions` is the highest dimension
// tried, and `gsl_gives_x0` makes the test draw and drop one GSL point before comparing.
struct Case {
    const char *gsl_type;
    int brng;
    int dimensions;
    bool gsl_gives_x0;
};

class QuasiRandomAgainstGsl : public testing::TestWithParam<Case> {};

TEST_P(QuasiRandomAgainstGsl, PointsAreGsls) {
    const Gsl gsl;
    if (gsl.library == nullptr) GTEST_SKIP() << "GSL (libgsl.so.27, i386) is not installed";
    using Alloc = void *(*)(const void *, unsigned);
    using Get = int (*)(const void *, double *);
    using Free = void (*)(void *);
    // The GSL type symbols are pointer variables, so dlsym returns the address of the pointer, and
    // `*type` is what goes to gsl_qrng_alloc.
    const auto *type = static_cast<const void *const *>(dlsym(gsl.library, GetParam().gsl_type));
    const auto alloc = reinterpret_cast<Alloc>(dlsym(gsl.library, "gsl_qrng_alloc"));
    const auto get = reinterpret_cast<Get>(dlsym(gsl.library, "gsl_qrng_get"));
    const auto release = reinterpret_cast<Free>(dlsym(gsl.library, "gsl_qrng_free"));
    ASSERT_TRUE(type != nullptr && alloc != nullptr && get != nullptr && release != nullptr);
    constexpr int kPoints = 200;
    // Each dimension count from 1 upward gets a fresh GSL generator and a fresh stream, whose
    // single seed word is the dimension.
    for (int d = 1; d <= GetParam().dimensions; ++d) {
        void *reference = alloc(*type, static_cast<unsigned>(d));
        ASSERT_NE(reference, nullptr);
        VSLStreamStatePtr stream = nullptr;
        const unsigned dimension = static_cast<unsigned>(d);
        ASSERT_EQ(vslNewStreamEx(&stream, GetParam().brng, 1, &dimension), VSL_STATUS_OK);
        std::vector<double> expected(static_cast<size_t>(d)), got(static_cast<size_t>(d) * kPoints);
        // All points are drawn in one call, so point k's coordinates are got[k*d .. k*d + d - 1];
        // for example, with d = 3, point 2 sits at indices 6 to 8.
        ASSERT_EQ(vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream, d * kPoints, got.data(), 0.0, 1.0), VSL_STATUS_OK);
        if (GetParam().gsl_gives_x0) get(reference, expected.data());
        // Every mismatch counts, but the short-circuit `&&` reports only the first five.
        int wrong = 0;
        for (int k = 0; k < kPoints; ++k) {
            get(reference, expected.data());
            for (int j = 0; j < d; ++j)  // GSL's resolution is 30 bits: equal to within 2^-30
                if (std::abs(expected[static_cast<size_t>(j)] - got[static_cast<size_t>(k * d + j)]) > 0x1p-30 &&
                    wrong++ < 5)
                    ADD_FAILURE() << "dimension " << j + 1 << " of " << d << ", point " << k + 1 << ": GSL "
                                  << expected[static_cast<size_t>(j)] << ", stream "
                                  << got[static_cast<size_t>(k * d + j)];
        }
        vslDeleteStream(&stream);
        release(reference);
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, QuasiRandomAgainstGsl,
                         testing::Values(Case{"gsl_qrng_sobol", VSL_BRNG_SOBOL, 40, false},
                                         Case{"gsl_qrng_niederreiter_2", VSL_BRNG_NIEDERR, 12, true}),
                         [](const testing::TestParamInfo<Case> &param) {
                             // Parameter names must be unique identifiers, so the name comes from
                             // the generator rather than from the Case.
                             return param.param.brng == VSL_BRNG_SOBOL ? "Sobol" : "Niederreiter";
                         });

}  // namespace
