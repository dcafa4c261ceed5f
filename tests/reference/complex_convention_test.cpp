// The complex-valued Fortran functions through the library, called word by word so that the
// stack pointer after the call shows who popped what. In the default interface the caller
// passes the result's address first and the function pops nothing; with the GNU interface layer
// (ZRV_INTERFACE_LAYER=gnu) they follow gfortran: single precision in edx:eax, double precision
// through a hidden address that the function pops.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zrv_service.h"

// Checks how each complex-valued Fortran function of the library returns its value and leaves the
// stack. cases() builds a table of symbol names, precisions and argument words, with an expected
// value computed in C++ by dense_dot, sparse_dot or complex division. The first test looks up each
// symbol and puts the result's address in front of the arguments when the layer passes one. It
// then calls through zrv_test_call_words and compares the stack bytes left and the value. The
// second test calls the CBLAS sparse forms directly.
extern "C" uint32_t zrv_test_call_words(void *function, int count, const uint32_t *words, uint32_t result[2]);

namespace {
using cd = std::complex<double>;
using cf = std::complex<float>;

// Keeps only the low 32 bits of the address, which is enough only where every pointer fits in one
// word, as these word-by-word calls require.
uint32_t word(const void *p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Arguments shared by the cases (all Fortran arguments are addresses).
const int kN = 3, kOne = 1, kNz = 2, kIndex[2] = {3, 1}, kTwo = 2, kZero = 0, kUnitCircle = 5;
// Both precisions use the same values, so their references agree. For example, the conjugated
// dense dot of kXf and kYf is -5i + (2+4i) + (0.25+1.75i) = 2.25+0.75i.
const cf kXf[3] = {{1, 2}, {3, -1}, {0.5f, 0.25f}}, kYf[3] = {{2, -1}, {1, 1}, {-1, 3}};
const cd kXd[3] = {{1, 2}, {3, -1}, {0.5, 0.25}}, kYd[3] = {{2, -1}, {1, 1}, {-1, 3}};

template <typename T>
T dense_dot(const T *x, const T *y, bool conjugate) {
    T s = 0;
    // Walks kN elements with stride 1, matching the kOne increments that the dense argument list
    // passes.
    for (int i = 0; i < kN; ++i) s += (conjugate ? std::conj(x[i]) : x[i]) * y[i];
    return s;
}
template <typename T>
T sparse_dot(const T *x, const T *y, bool conjugate) {
    T s = 0;
    // kIndex is 1-based, so with kNz = 2 the sum is x[0]*y[2] + x[1]*y[0]. Conjugated, that is
    // (5+5i) + (7-i) = 12+4i.
    for (int i = 0; i < kNz; ++i) s += (conjugate ? std::conj(x[i]) : x[i]) * y[kIndex[i] - 1];
    return s;
}

struct Case {
    const char *name;
    bool double_precision;
    std::vector<uint32_t> arguments;  // the published arguments, without the result's address
    cd expected;
    bool on_unit_circle = false;  // random results: only their modulus is known
};

std::vector<Case> cases() {
    // All of these are static because only their addresses go into the argument words, and those
    // addresses are used after cases() returns. seed is not const because the random generators it
    // is handed update it in place.
    static int seed[4] = {1, 2, 3, 5};
    // An order-3 matrix whose entry (2,2) is requested, with zero bandwidths, so the entry comes
    // straight from the diagonal array.
    static const int m = 3, i = 2, kl = 0;
    static int isub, jsub, iwork[3];
    static const cf df[3] = {{1, 1}, {2, -3}, {4, 5}};
    static const cd dd[3] = {{1, 1}, {2, -3}, {4, 5}};
    static const float rf[3] = {1, 1, 1};
    static const double rd[3] = {1, 1, 1};
    static const float sparse_f = 0;
    static const double sparse_d = 0;
    // Argument order n, x, incx, y, incy, all passed as addresses.
    auto dense = [](const void *x, const void *y) {
        return std::vector<uint32_t>{word(&kN), word(x), word(&kOne), word(y), word(&kOne)};
    };
    // Argument order nz, x, indices, y. There are no strides in this form.
    auto sparse = [](const void *x, const void *y) {
        return std::vector<uint32_t>{word(&kNz), word(x), word(kIndex), word(y)};
    };
    return {
        {"cdotc_", false, dense(kXf, kYf), cd(dense_dot(kXf, kYf, true))},
        {"cdotu_", false, dense(kXf, kYf), cd(dense_dot(kXf, kYf, false))},
        {"zdotc_", true, dense(kXd, kYd), dense_dot(kXd, kYd, true)},
        {"zdotu_", true, dense(kXd, kYd), dense_dot(kXd, kYd, false)},
        {"cdotci_", false, sparse(kXf, kYf), cd(sparse_dot(kXf, kYf, true))},
        {"cdotui_", false, sparse(kXf, kYf), cd(sparse_dot(kXf, kYf, false))},
        {"zdotci_", true, sparse(kXd, kYd), sparse_dot(kXd, kYd, true)},
        {"zdotui_", true, sparse(kXd, kYd), sparse_dot(kXd, kYd, false)},
        {"cladiv_", false, {word(&kXf[0]), word(&kYf[0])}, cd(kXf[0] / kYf[0])},
        {"zladiv_", true, {word(&kXd[0]), word(&kYd[0])}, kXd[0] / kYd[0]},
        {"clarnd_", false, {word(&kUnitCircle), word(seed)}, 0, true},
        {"zlarnd_", true, {word(&kUnitCircle), word(seed)}, 0, true},
        // Entry (2,2) of a test matrix without grading, pivoting or sparsity: D(2).
        {"clatm2_",
         false,
         {word(&m), word(&m), word(&i), word(&i), word(&kl), word(&kl), word(&kOne), word(seed), word(df), word(&kZero),
          word(rf), word(rf), word(&kZero), word(iwork), word(&sparse_f)},
         cd(df[1])},
        {"zlatm2_",
         true,
         {word(&m), word(&m), word(&i), word(&i), word(&kl), word(&kl), word(&kOne), word(seed), word(dd), word(&kZero),
          word(rd), word(rd), word(&kZero), word(iwork), word(&sparse_d)},
         dd[1]},
        {"clatm3_",
         false,
         {word(&m), word(&m), word(&i), word(&i), word(&isub), word(&jsub), word(&kl), word(&kl), word(&kOne),
          word(seed), word(df), word(&kZero), word(rf), word(rf), word(&kZero), word(iwork), word(&sparse_f)},
         cd(df[1])},
        {"zlatm3_",
         true,
         {word(&m), word(&m), word(&i), word(&i), word(&isub), word(&jsub), word(&kl), word(&kl), word(&kOne),
          word(seed), word(dd), word(&kZero), word(rd), word(rd), word(&kZero), word(iwork), word(&sparse_d)},
         dd[1]},
    };
}

TEST(ComplexFunctions, ReturnTheirValueInTheLayersConventionWithTheStackBalanced) {
    const bool gnu = zrv_determine_interface_layer() == 2;
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        // RTLD_DEFAULT searches the symbols already loaded into the process, so the library must
        // be linked into the test.
        void *function = dlsym(RTLD_DEFAULT, c.name);
        ASSERT_NE(function, nullptr);
        // Both results are preset to -7-7i, so a function that never stores its result fails the
        // value check.
        alignas(16) cd result_d(-7, -7);
        alignas(16) cf result_f(-7, -7);
        void *result = c.double_precision ? static_cast<void *>(&result_d) : static_cast<void *>(&result_f);
        // Only single precision under the GNU layer comes back in registers. Every other case gets
        // a hidden result address as its first word.
        const bool result_word = !gnu || c.double_precision;
        std::vector<uint32_t> words;
        if (result_word) words.push_back(word(result));
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        uint32_t registers[2];
        const uint32_t left = zrv_test_call_words(function, static_cast<int>(words.size()), words.data(), registers);
        const bool callee_pops_result = gnu && c.double_precision;
        // For example, zdotc_ has six words counting the result address. The default layer leaves
        // 24 bytes; under the GNU layer the callee pops the address, leaving 20.
        EXPECT_EQ(left, 4 * (words.size() - (callee_pops_result ? 1 : 0)));
        // The two 32-bit registers hold the float real and imaginary parts in that order.
        if (gnu && !c.double_precision) std::memcpy(&result_f, registers, sizeof result_f);
        const cd value = c.double_precision ? result_d : cd(result_f);
        const double tolerance = c.double_precision ? 1e-14 : 1e-5;
        // The bound is relative: for the expected value 12+4i (modulus about 12.65), the
        // single-precision limit is about 1.4e-4.
        if (c.on_unit_circle)
            EXPECT_NEAR(std::abs(value), 1.0, tolerance);
        else
            EXPECT_LT(std::abs(value - c.expected), tolerance * (1 + std::abs(c.expected)))
                << value << " " << c.expected;
    }
}

// The CBLAS forms of the sparse dot products: N by value, indices from 0, the result through its
// address whatever the interface layer.
TEST(ComplexFunctions, CblasSparseDotsStoreTheirResult) {
    using Sub = void (*)(int, const void *, const int *, const void *, void *);
    // The CBLAS forms count indices from 0, so {3, 1} becomes {2, 0}.
    const int zero_based[2] = {kIndex[0] - 1, kIndex[1] - 1};
    for (const auto &[name, conjugate] : {std::pair{"cblas_cdotci_sub", true}, std::pair{"cblas_cdotui_sub", false}}) {
        cf dot(-7, -7);
        // N is passed by value and the result through its address, unlike the Fortran argument
        // words above.
        reinterpret_cast<Sub>(dlsym(RTLD_DEFAULT, name))(kNz, kXf, zero_based, kYf, &dot);
        EXPECT_LT(std::abs(cd(dot) - cd(sparse_dot(kXf, kYf, conjugate))), 1e-5) << name;
    }
    for (const auto &[name, conjugate] : {std::pair{"cblas_zdotci_sub", true}, std::pair{"cblas_zdotui_sub", false}}) {
        cd dot(-7, -7);
        reinterpret_cast<Sub>(dlsym(RTLD_DEFAULT, name))(kNz, kXd, zero_based, kYd, &dot);
        EXPECT_LT(std::abs(dot - sparse_dot(kXd, kYd, conjugate)), 1e-14) << name;
    }
}

}  // namespace
