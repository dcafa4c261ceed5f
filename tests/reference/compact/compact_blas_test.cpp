// Compact BLAS through libzrv.so: the published layout of the packed array, pack/unpack round
// trips, GEMM and TRSM on every matrix of a batch against OpenBLAS's routines one matrix at a
// time, the Fortran forms and the illegal arguments.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "compact_api.h"

namespace compact_test {
// Shared record of the library's error reports; each illegal-argument test resets it and then
// reads the call count, the INFO value and the routine name.
XerblaLog xerbla_log;
}

// Stands in for the BLAS error handler. It counts each report, keeps the argument position from
// INFO, and copies the routine name, cut to fit the buffer with room for its terminator.
extern "C" void xerbla_(const char *name, const int *info, size_t length) {
    using compact_test::xerbla_log;
    ++xerbla_log.calls;
    xerbla_log.info = *info;
    const size_t n = std::min(length, sizeof xerbla_log.name - 1);
    std::memcpy(xerbla_log.name, name, n);
    xerbla_log.name[n] = 0;
    // Fortran passes names padded with blanks to the given length. Stripping trailing blanks lets
    // the checks match with strstr; for example, "DGEMM_COMPACT  " becomes "DGEMM_COMPACT".
    while (n > 0 && xerbla_log.name[std::strlen(xerbla_log.name) - 1] == ' ')
        xerbla_log.name[std::strlen(xerbla_log.name) - 1] = 0;
}

namespace {
using namespace compact_test;
using extension_test::scalar;

// Empty fixture so that each typed test below runs once for every precision in
// extension_test::Precisions.
template <typename T>
class CompactBlas : public testing::Test {};
TYPED_TEST_SUITE(CompactBlas, extension_test::Precisions);

// The three packed formats, whose registers are 16, 32 and 64 bytes wide; most tests loop over all
// of them.
const int kFormats[] = {ZRV_COMPACT_SSE, ZRV_COMPACT_AVX, ZRV_COMPACT_AVX512};
const int kLayouts[] = {CblasRowMajor, CblasColMajor};

// Checks the format codes and the byte counts. Groups are rounded up: 3 doubles at 2 per SSE
// register need 2 groups, 9 doubles at 8 per AVX-512 register need 2, and 5 single-precision
// complex values at 4 per AVX register need 2.
TEST(CompactFormat, TheLibraryPrefersTheSseFormatAndSizesCountWholeGroups) {
    EXPECT_EQ(zrv_get_format_compact(), ZRV_COMPACT_SSE);
    EXPECT_EQ(ZRV_COMPACT_SSE, 181);
    EXPECT_EQ(ZRV_COMPACT_AVX, 182);
    EXPECT_EQ(ZRV_COMPACT_AVX512, 183);
    // ld * sd elements of the format's width (16, 32, 64 bytes) per group of V matrices.
    EXPECT_EQ(zrv_dget_size_compact(5, 3, ZRV_COMPACT_SSE, 3), 5 * 3 * 2 * 16);
    // Single precision fills an SSE register with 4 lanes, so 4 matrices make exactly 1 group.
    EXPECT_EQ(zrv_sget_size_compact(4, 4, ZRV_COMPACT_SSE, 4), 4 * 4 * 1 * 16);
    // A double complex value takes a whole SSE register, so each of the 3 matrices is its own
    // group.
    EXPECT_EQ(zrv_zget_size_compact(2, 3, ZRV_COMPACT_SSE, 3), 2 * 3 * 3 * 16);
    EXPECT_EQ(zrv_cget_size_compact(2, 3, ZRV_COMPACT_AVX, 5), 2 * 3 * 2 * 32);
    EXPECT_EQ(zrv_dget_size_compact(8, 8, ZRV_COMPACT_AVX512, 9), 8 * 8 * 2 * 64);
    // An empty batch and an unknown format both give a size of 0.
    EXPECT_EQ(zrv_dget_size_compact(8, 8, ZRV_COMPACT_SSE, 0), 0);
    EXPECT_EQ(zrv_dget_size_compact(8, 8, 0, 4), 0);
    // 100000 * 100000 * 2 * 16 bytes is far past INT_MAX, so the function reports 0 rather than a
    // wrapped value.
    EXPECT_EQ(zrv_dget_size_compact(100000, 100000, ZRV_COMPACT_SSE, 4), 0);  // beyond the int result
}

// Element (i, j) of matrix p: group p / V, at register (i + j * ld) of the group (column-major),
// lane p % V; complex values' imaginary parts V reals after the real parts.
TYPED_TEST(CompactBlas, PackingPutsEachValueInItsPublishedPlace) {
    using T = TypeParam;
    using R = typename Api<T>::Real;
    for (int format : kFormats) {
        // v is the number of matrices per group; reals is how many real numbers one register
        // holds. For complex types reals is 2 * v, because each lane needs a real and an imaginary
        // part.
        const int v = lanes<T>(format), reals = (format == ZRV_COMPACT_SSE   ? 16
                                                 : format == ZRV_COMPACT_AVX ? 32
                                                                             : 64) /
                                                int(sizeof(R));
        // 2 * v + 1 matrices give two full groups and a third group with one lane in use, so the
        // partly filled last group is checked too.
        Batch<T> b(CblasColMajor, 3, 2, format, 2 * v + 1, 11);
        b.pack();
        for (int p = 0; p < b.nm; ++p)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 3; ++i) {
                    // Each group spans ld * 2 registers, since this is a column-major matrix with
                    // 2 columns. The group base plus register i + j * ld, times reals, gives the
                    // offset of that register in reals.
                    const size_t element = (size_t(p / v) * b.ld * 2 + i + size_t(j) * b.ld) * reals;
                    // Reads T as an array of reals: parts[0] is the real part, and parts[1] is the
                    // imaginary part for complex T.
                    const R *parts = reinterpret_cast<const R *>(&b.at(p, i, j));
                    ASSERT_EQ(b.packed[element + p % v], parts[0]) << "format " << format << " matrix " << p;
                    // Only complex types have a second part, stored v reals after the real part in
                    // the same register.
                    if (reals == 2 * v) {
                        ASSERT_EQ(b.packed[element + v + p % v], parts[1]);
                    }
                }
    }
}

TYPED_TEST(CompactBlas, UnpackingRestoresTheMatricesAndLeavesTheRestOfTheArraysAlone) {
    using T = TypeParam;
    for (int format : kFormats)
        for (int layout : kLayouts)
            for (int nm : {1, lanes<T>(format) + 1, 2 * lanes<T>(format), 3 * lanes<T>(format) - 1}) {
                Batch<T> b(layout, 4, 3, format, nm, 5, 2);
                // Kept to compare against after the round trip.
                const auto original = b.matrices;
                b.pack();
                const T sentinel = scalar<T>(77, -77);
                // Overwriting every element, padding included, shows that unpack rewrites each
                // in-range element and nothing else.
                for (auto &m : b.matrices) std::fill(m.begin(), m.end(), sentinel);
                b.unpack();
                for (int p = 0; p < nm; ++p)
                    for (size_t e = 0; e < original[p].size(); ++e) {
                        // e % ld is the column (row-major) or the row (column-major) of element e.
                        const size_t limit = layout == CblasRowMajor ? 3 : 4;
                        // Elements whose index within the leading dimension falls past the matrix
                        // are padding and must keep the sentinel; every other element must be
                        // restored exactly.
                        ASSERT_EQ(b.matrices[p][e], e % b.ld < limit ? original[p][e] : sentinel)
                            << "format " << format << " layout " << layout << " nm " << nm << " matrix " << p
                            << " element " << e;
                    }
            }
}

// The three transposition options of each operand, both layouts, batches that fill and that do
// not fill their last group.
TYPED_TEST(CompactBlas, GemmMatchesGemmOnEveryMatrix) {
    using T = TypeParam;
    // Distinct m, n and k make a swapped dimension or leading dimension show up as a mismatch.
    const int m = 3, n = 4, k = 5;
    const T alpha = scalar<T>(0.7, -0.3), beta = scalar<T>(-1.3, 0.4);
    for (int format : kFormats)
        for (int layout : kLayouts)
            for (int ta : {CblasNoTrans, CblasTrans, CblasConjTrans})
                for (int tb : {CblasNoTrans, CblasTrans, CblasConjTrans}) {
                    // SSE runs all nine pairs of transposition options; the wider formats run only
                    // the ConjTrans/Trans pair.
                    if (format != ZRV_COMPACT_SSE && (ta != CblasConjTrans || tb != CblasTrans)) continue;
                    // Equal options give 2 full groups; unequal options add a matrix that
                    // half-fills or partly fills a third group.
                    const int nm = 2 * lanes<T>(format) + (ta == tb ? 0 : 1);  // whole groups or not
                    const bool a_t = ta != CblasNoTrans, b_t = tb != CblasNoTrans;
                    // op(A) must be m x k and op(B) k x n, so a transposed operand is stored with
                    // its dimensions swapped. c and expected are built with the same arguments, so
                    // the reference starts from the same C that beta scales.
                    Batch<T> a(layout, a_t ? k : m, a_t ? m : k, format, nm, 1),
                        b(layout, b_t ? n : k, b_t ? k : n, format, nm, 2), c(layout, m, n, format, nm, 3),
                        expected(layout, m, n, format, nm, 3);
                    a.pack();
                    b.pack();
                    c.pack();
                    // One call updates all nm packed matrices, using the same leading dimensions
                    // as the unpacked matrices.
                    Api<T>::gemm(layout, ta, tb, m, n, k, alpha, a.packed.data(), a.ld, b.packed.data(), b.ld, beta,
                                 c.packed.data(), c.ld, format, nm);
                    c.unpack();
                    // The reference computes each matrix on its own, from the unpacked operands,
                    // in place in expected.
                    for (int p = 0; p < nm; ++p)
                        Api<T>::ref_gemm(layout, ta, tb, m, n, k, alpha, a.matrices[p].data(), a.ld,
                                         b.matrices[p].data(), b.ld, beta, expected.matrices[p].data(), expected.ld);
                    SCOPED_TRACE(testing::Message() << "format " << format << " layout " << layout << " transa " << ta
                                                    << " transb " << tb);
                    expect_matrices_near(c, expected, "gemm");
                }
}

// BETA = 0 does not read C (NaN there stays out of the result), ALPHA = 0 does not read A and B.
TYPED_TEST(CompactBlas, GemmReadsOnlyTheOperandsItsScalarsNeed) {
    using T = TypeParam;
    const int m = 2, n = 2, k = 2, nm = 3;
    // A NaN poisons any product it enters, so if C or A were read the result would show it.
    const T nan = scalar<T>(std::numeric_limits<double>::quiet_NaN(), 0);
    Batch<T> a(CblasColMajor, m, k, ZRV_COMPACT_SSE, nm, 1), b(CblasColMajor, k, n, ZRV_COMPACT_SSE, nm, 2),
        c(CblasColMajor, m, n, ZRV_COMPACT_SSE, nm, 3), expected(CblasColMajor, m, n, ZRV_COMPACT_SSE, nm, 3);
    // C is filled with NaN before packing, so with beta = 0 any read of C would turn the result
    // into NaN.
    for (auto &x : c.matrices) std::fill(x.begin(), x.end(), nan);
    a.pack(), b.pack(), c.pack();
    Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m, n, k, T(1), a.packed.data(), a.ld, b.packed.data(), b.ld,
                 T(0), c.packed.data(), c.ld, ZRV_COMPACT_SSE, nm);
    c.unpack();
    for (int p = 0; p < nm; ++p)
        Api<T>::ref_gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m, n, k, T(1), a.matrices[p].data(), a.ld,
                         b.matrices[p].data(), b.ld, T(0), expected.matrices[p].data(), expected.ld);
    // expected's C holds ordinary values, so a match also shows that the packed result did not
    // depend on C.
    expect_matrices_near(c, expected, "beta = 0");

    // Now A is NaN. With alpha = 0 and beta = 2, C must become twice the product from the first
    // call, which c.packed still holds.
    for (auto &x : a.matrices) std::fill(x.begin(), x.end(), nan);
    a.pack();
    Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m, n, k, T(0), a.packed.data(), a.ld, b.packed.data(), b.ld,
                 T(2), c.packed.data(), c.ld, ZRV_COMPACT_SSE, nm);
    c.unpack();
    // Doubling the first reference result gives the expected 2 * C.
    for (auto &x : expected.matrices)
        for (auto &e : x) e *= T(2);
    expect_matrices_near(c, expected, "alpha = 0");
}

// Every side, triangle, transposition and diagonal in both layouts; the other triangle holds
// values that must not be read.
TYPED_TEST(CompactBlas, TrsmMatchesTrsmOnEveryMatrix) {
    using T = TypeParam;
    const int m = 4, n = 3;
    const T alpha = scalar<T>(1.5, 0.5);
    for (int format : kFormats)
        for (int layout : kLayouts)
            for (int side : {CblasLeft, CblasRight})
                for (int uplo : {CblasUpper, CblasLower})
                    for (int ta : {CblasNoTrans, CblasTrans, CblasConjTrans})
                        for (int diag : {CblasNonUnit, CblasUnit}) {
                            // SSE runs every transposition and diagonal; the wider formats run
                            // only ConjTrans with a non-unit diagonal.
                            if (format != ZRV_COMPACT_SSE && (ta != CblasConjTrans || diag != CblasNonUnit)) continue;
                            // The triangular matrix is m x m when it multiplies from the left and
                            // n x n from the right.
                            const int nm = 2 * lanes<T>(format) + (diag == CblasUnit ? 0 : 1),
                                      order = side == CblasLeft ? m : n;
                            Batch<T> a(layout, order, order, format, nm, 4), b(layout, m, n, format, nm, 5),
                                expected(layout, m, n, format, nm, 5);
                            for (int p = 0; p < nm; ++p)
                                for (int i = 0; i < order; ++i) a.at(p, i, i) += T(order + 1);
                            a.pack();
                            b.pack();
                            // The solution overwrites b.packed. expected starts from the same
                            // right-hand sides and is solved by the reference.
                            Api<T>::trsm(layout, side, uplo, ta, diag, m, n, alpha, a.packed.data(), a.ld,
                                         b.packed.data(), b.ld, format, nm);
                            b.unpack();
                            for (int p = 0; p < nm; ++p)
                                Api<T>::ref_trsm(layout, side, uplo, ta, diag, m, n, alpha, a.matrices[p].data(), a.ld,
                                                 expected.matrices[p].data(), expected.ld);
                            SCOPED_TRACE(testing::Message()
                                         << "format " << format << " layout " << layout << " side " << side << " uplo "
                                         << uplo << " trans " << ta << " diag " << diag);
                            expect_matrices_near(b, expected, "trsm");
                        }
}

// The Fortran forms: letters (either case) for the options, every argument by address, the same
// results as the C forms.
TYPED_TEST(CompactBlas, FortranFormsMatchTheCForms) {
    using T = TypeParam;
    // A single SSE batch of 3 matrices is enough here: these checks are about how arguments are
    // passed, not about layouts.
    const int m = 3, n = 2, nm = 3, format = ZRV_COMPACT_SSE;
    const T alpha = scalar<T>(0.5, 1), beta = scalar<T>(2, -1);
    Batch<T> a(CblasRowMajor, m, m, format, nm, 7), b(CblasRowMajor, m, n, format, nm, 8);
    for (int p = 0; p < nm; ++p)
        for (int i = 0; i < m; ++i) a.at(p, i, i) += T(4);
    Batch<T> c(CblasRowMajor, m, n, format, nm, 9);
    // The copies are taken before any packing, so the Fortran path packs the same matrices from
    // the start.
    Batch<T> fa = a, fb = b, fc = c;
    a.pack(), b.pack(), c.pack(), fc.pack();
    // Lowercase "r" here and uppercase "R" next; both must select row-major.
    Api<T>::fortran_pack("r", m, m, fa.sources().data(), fa.ld, fa.packed.data(), fa.ld, format, nm);
    Api<T>::fortran_pack("R", m, n, fb.sources().data(), fb.ld, fb.packed.data(), fb.ld, format, nm);
    // Exact equality: the Fortran and C pack routines must put every value in the same place.
    EXPECT_EQ(fa.packed, a.packed);
    EXPECT_EQ(fb.packed, b.packed);

    // The C form with A conjugate-transposed. k equals m because A is m x m.
    Api<T>::gemm(CblasRowMajor, CblasConjTrans, CblasNoTrans, m, n, m, alpha, a.packed.data(), a.ld, b.packed.data(),
                 b.ld, beta, c.packed.data(), c.ld, format, nm);
    // "R", "c", "n" stand for row-major, conjugate transpose of A and no transpose of B.
    Api<T>::fortran_gemm("R", "c", "n", m, n, m, alpha, fa.packed.data(), fa.ld, fb.packed.data(), fb.ld, beta,
                         fc.packed.data(), fc.ld, format, nm);
    // The two forms must give identical bits, not merely close results.
    EXPECT_EQ(fc.packed, c.packed);

    // The solve works in place on B, which is still unchanged in both paths, with the same A used
    // by the GEMM.
    Api<T>::trsm(CblasRowMajor, CblasLeft, CblasLower, CblasTrans, CblasNonUnit, m, n, alpha, a.packed.data(), a.ld,
                 b.packed.data(), b.ld, format, nm);
    // "r", "l", "L", "t", "n" stand for row-major, left side, lower triangle, transpose and
    // non-unit diagonal.
    Api<T>::fortran_trsm("r", "l", "L", "t", "n", m, n, alpha, fa.packed.data(), fa.ld, fb.packed.data(), fb.ld, format,
                         nm);
    EXPECT_EQ(fb.packed, b.packed);

    b.unpack();
    // Unpacks through the Fortran form into fb's matrices, so it must match the C unpack of b.
    Api<T>::fortran_unpack("R", m, n, fb.targets().data(), fb.ld, fb.packed.data(), fb.ld, format, nm);
    EXPECT_EQ(fb.matrices, b.matrices);
}

// An illegal argument is reported with its position under the routine's name, and nothing is
// written.
TYPED_TEST(CompactBlas, IllegalArgumentsAreReportedAndChangeNothing) {
    using T = TypeParam;
    const int format = ZRV_COMPACT_SSE, nm = 3;
    Batch<T> a(CblasColMajor, 3, 3, format, nm, 1), c(CblasColMajor, 3, 3, format, nm, 2);
    a.pack(), c.pack();
    // Snapshot of C's packed array; no rejected call may change it.
    const auto before = c.packed;
    const T one(1);
    // Each case pairs a routine name, looked up as a substring, with the 1-based position of the
    // bad argument that the handler must receive.
    struct Case {
        const char *routine;
        int position;
        std::function<void()> call;
    };
    auto *ap = a.packed.data();
    auto *cp = c.packed.data();
    // GEMM positions run layout 1, transa 2, transb 3, m 4, n 5, k 6, alpha 7, A 8, lda 9, B 10,
    // ldb 11, beta 12, C 13, ldc 14, format 15, nm 16. A leading dimension of 4 is legal for these
    // 3 x 3 operands.
    const std::vector<Case> cases = {
        {"GEMM_COMPACT", 1,
         [&] { Api<T>::gemm(0, CblasNoTrans, CblasNoTrans, 3, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format, nm); }},
        {"GEMM_COMPACT", 2,
         [&] { Api<T>::gemm(CblasColMajor, 0, CblasNoTrans, 3, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format, nm); }},
        {"GEMM_COMPACT", 4,
         [&] {
             Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, -1, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format,
                          nm);
         }},
        {"GEMM_COMPACT", 9,
         [&] {
             // Column-major A with m = 3 needs lda >= 3, so 2 is rejected.
             Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 3, 3, 3, one, ap, 2, ap, 4, one, cp, 4, format,
                          nm);
         }},
        {"GEMM_COMPACT", 14,
         [&] {
             // Row-major C with n = 5 needs ldc >= 5. ldb is 5 and passes, so the 4 for ldc is the
             // argument reported.
             Api<T>::gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 3, 5, 3, one, ap, 4, ap, 5, one, cp, 4, format,
                          nm);
         }},
        {"GEMM_COMPACT", 15,
         [&] {
             // 180 is one below the smallest format code.
             Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 3, 3, 3, one, ap, 4, ap, 4, one, cp, 4, 180, nm);
         }},
        {"GEMM_COMPACT", 16,
         [&] {
             Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 3, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format,
                          -1);
         }},
        {"TRSM_COMPACT", 2,
         [&] {
             // TRSM positions run layout 1, side 2, uplo 3, trans 4, diag 5, m 6, n 7, alpha 8, A
             // 9, lda 10, B 11, ldb 12, format 13, nm 14.
             Api<T>::trsm(CblasColMajor, 0, CblasUpper, CblasNoTrans, CblasUnit, 3, 3, one, ap, 4, cp, 4, format, nm);
         }},
        {"TRSM_COMPACT", 3,
         [&] {
             Api<T>::trsm(CblasColMajor, CblasLeft, 0, CblasNoTrans, CblasUnit, 3, 3, one, ap, 4, cp, 4, format, nm);
         }},
        {"TRSM_COMPACT", 5,
         [&] {
             Api<T>::trsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, 0, 3, 3, one, ap, 4, cp, 4, format, nm);
         }},
        {"TRSM_COMPACT", 7,
         [&] {
             Api<T>::trsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasUnit, 3, -2, one, ap, 4, cp, 4,
                          format, nm);
         }},
        {"TRSM_COMPACT", 10,
         [&] {
             // On the right the triangle is n x n = 5 x 5, so lda = 4 is too small.
             Api<T>::trsm(CblasColMajor, CblasRight, CblasUpper, CblasNoTrans, CblasUnit, 2, 5, one, ap, 4, cp, 4,
                          format, nm);
         }},
        {"TRSM_COMPACT", 12,
         [&] {
             // Row-major B with n = 5 needs ldb >= 5.
             Api<T>::trsm(CblasRowMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasUnit, 3, 5, one, ap, 4, cp, 4,
                          format, nm);
         }},
        {"GEPACK_COMPACT", 7, [&] { Api<T>::pack(CblasColMajor, 3, 3, a.sources().data(), 4, cp, 2, format, nm); }},
        {"GEPACK_COMPACT", 8, [&] { Api<T>::pack(CblasColMajor, 3, 3, a.sources().data(), 4, cp, 4, 0, nm); }},
        {"GEPACK_COMPACT", 5, [&] { Api<T>::fortran_pack("C", 3, 3, a.sources().data(), 2, cp, 4, format, nm); }},
        {"GEPACK_COMPACT", 1, [&] { Api<T>::fortran_pack("X", 3, 3, a.sources().data(), 4, cp, 4, format, nm); }},
        {"GEMM_COMPACT", 3,
         [&] { Api<T>::fortran_gemm("C", "N", "Q", 3, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format, nm); }},
        {"TRSM_COMPACT", 4,
         [&] { Api<T>::fortran_trsm("C", "L", "U", "?", "N", 3, 3, one, ap, 4, cp, 4, format, nm); }},
    };
    // For each case: clear the log, make the call, and require exactly one report, with the
    // expected position and a name containing the routine.
    for (const Case &c_ : cases) {
        xerbla_log = {};
        c_.call();
        EXPECT_EQ(xerbla_log.calls, 1) << c_.routine << " " << c_.position;
        EXPECT_EQ(xerbla_log.info, c_.position) << c_.routine;
        EXPECT_NE(std::strstr(xerbla_log.name, c_.routine), nullptr) << xerbla_log.name;
        ASSERT_EQ(c.packed, before) << c_.routine << " " << c_.position;
    }
    // Quick returns: empty sizes and empty batches are legal and touch nothing.
    xerbla_log = {};
    Api<T>::gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 0, 3, 3, one, ap, 4, ap, 4, one, cp, 4, format, nm);
    Api<T>::trsm(CblasColMajor, CblasLeft, CblasUpper, CblasNoTrans, CblasUnit, 3, 3, one, ap, 4, cp, 4, format, 0);
    EXPECT_EQ(xerbla_log.calls, 0);
    EXPECT_EQ(c.packed, before);
}

}  // namespace
