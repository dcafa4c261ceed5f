// Illegal arguments of the family's routines reach the program's own xerbla_ (this program
// exports its symbols) with the routine's name and the argument's position, the CBLAS forms
// counting the layout as the first; the call then changes nothing.
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

#include "blas_test_support.h"

namespace blas_test {
// The one object the header's extern declares. xerbla_ below fills it, and each test empties it
// with clear_report before the call it checks.
Report last_report;
}

// The name arrives with its length as a trailing argument and need not end in a NUL, so it is
// copied by that length. Each report adds to calls, so a routine that reported twice, or not at
// all, shows in the count.
extern "C" void xerbla_(const char *name, const int *info, size_t length) {
    blas_test::last_report.name.assign(name, length);
    blas_test::last_report.info = *info;
    ++blas_test::last_report.calls;
}

using namespace blas_test;

namespace {

// Operands large enough for every call below, their values checked after each failed call.
struct Data {
    // Each element type's routines get their own array of 64 elements, enough for every operand
    // and for outputs placed at offset 32.
    float s[64];
    double d[64];
    cf c[64];
    cz z[64];
    int ints[64];
    int8_t bytes[64];
    int16_t shorts[64];
    Data() {
        for (int i = 0; i < 64; ++i) {
            // Every element holds a value distinct from its neighbours, so a write of almost any
            // value changes the bytes the comparison below sees.
            s[i] = float(i), d[i] = i, c[i] = cf(float(i), 1), z[i] = cz(i, -1), ints[i] = i;
            bytes[i] = int8_t(i), shorts[i] = int16_t(i);
        }
    }
    // A byte-wise comparison: a value rewritten with another bit pattern, such as -0 for 0, counts
    // as a change.
    bool operator==(const Data &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// One illegal call: info is the argument position xerbla_ must receive, and call makes the call on
// a fresh Data.
struct Case {
    const char *name;  // the name xerbla_ must receive
    int info;
    std::function<void(Data &)> call;
};

// The Fortran forms take every scalar by address, so each needs storage. X is a selector the cases
// use where no routine accepts it, and minus is a negative dimension.
const int one = 1, two = 2, three = 3, zero = 0, minus = -1;
const char N = 'N', T = 'T', X = 'X', A = 'A', B = 'B', P = 'P', F = 'F';
const float sone = 1;
const double done = 1;
const cf cone(1, 0);
const cz zone(1, 0);

// Example: in the second SCGEMM case A is transposed, so it is stored k x m with k = 3 and needs
// lda >= 3; lda = 2 is the eighth argument. In DZGEMM 13, m = 3 needs ldc >= 3, and ldc = 2 is the
// thirteenth.
std::vector<Case> cases() {
    return {
        {"SCGEMM", 1,
         [](Data &d) { scgemm(&X, &N, &two, &two, &two, &cone, d.s, &two, d.c, &two, &cone, d.c, &two, 1, 1); }},
        {"SCGEMM", 8,
         [](Data &d) { scgemm(&T, &N, &two, &two, &three, &cone, d.s, &two, d.c, &three, &cone, d.c, &two, 1, 1); }},
        {"DZGEMM", 13,
         [](Data &d) { dzgemm(&N, &N, &three, &two, &two, &zone, d.d, &three, d.z, &two, &zone, d.z, &two, 1, 1); }},
        {"DZGEMM", 5,
         [](Data &d) { dzgemm(&N, &N, &two, &two, &minus, &zone, d.d, &two, d.z, &two, &zone, d.z, &two, 1, 1); }},
        {"SCGEMV", 6, [](Data &d) { scgemv(&N, &three, &two, &cone, d.s, &two, d.c, &one, &cone, d.c, &one, 1); }},
        {"DZGEMV", 8, [](Data &d) { dzgemv(&T, &two, &two, &zone, d.d, &two, d.z, &zero, &zone, d.z, &one, 1); }},
        {"DZGEMV", 11, [](Data &d) { dzgemv(&N, &two, &two, &zone, d.d, &two, d.z, &one, &zone, d.z, &zero, 1); }},
        {"SGEM2VU", 5,
         [](Data &d) { sgem2vu(&three, &two, &sone, d.s, &two, d.s, &one, d.s, &one, &sone, d.s, &one, d.s, &one); }},
        {"DGEM2VU", 9,
         [](Data &d) { dgem2vu(&two, &two, &done, d.d, &two, d.d, &one, d.d, &zero, &done, d.d, &one, d.d, &one); }},
        {"ZGEM2VC", 14,
         [](Data &d) { zgem2vc(&two, &two, &zone, d.z, &two, d.z, &one, d.z, &one, &zone, d.z, &one, d.z, &zero); }},
        {"CGEM2VC", 2,
         [](Data &d) { cgem2vc(&two, &minus, &cone, d.c, &two, d.c, &one, d.c, &one, &cone, d.c, &one, d.c, &one); }},
        {"DGEMM_PACK", 2,
         [](Data &d) {
             // The buffer is allocated and freed around the faulty pack, so only the trans
             // selector X, the second argument, is wrong.
             double *buffer = dgemm_alloc(&A, &two, &two, &two, 1);
             dgemm_pack(&A, &X, &two, &two, &two, &done, d.d, &two, buffer, 1, 1);
             dgemm_free(buffer);
         }},
        {"SGEMM_PACK", 8,
         [](Data &d) {
             // The buffer is sized for this B, so the only fault is that its transposed form needs
             // ld >= 3 and the eighth argument gives 2.
             float *buffer = sgemm_alloc(&B, &two, &three, &two, 1);
             sgemm_pack(&B, &T, &two, &three, &two, &sone, d.s, &two, buffer, 1, 1);  // B^T is 3 x 2
             sgemm_free(buffer);
         }},
        // A buffer allocated for a smaller operand, or for the other one.
        {"DGEMM_PACK", 9,
         [](Data &d) {
             // 2 rows fill one panel of 4; 5 need two.
             double *buffer = dgemm_alloc(&A, &two, &two, &two, 1);
             const int five = 5;
             // lda = 5 is legal for 5 rows, so the only fault is the destination buffer, the ninth
             // argument.
             dgemm_pack(&A, &N, &five, &two, &two, &done, d.d, &five, buffer, 1, 1);
             dgemm_free(buffer);
         }},
        {"DGEMM_PACK", 9,
         [](Data &d) {
             double *buffer = dgemm_alloc(&B, &two, &two, &two, 1);
             // A buffer allocated for B but packed as A is reported at the buffer, argument 9.
             dgemm_pack(&A, &N, &two, &two, &two, &done, d.d, &two, buffer, 1, 1);
             dgemm_free(buffer);
         }},
        {"cblas_dgemm_pack", 1,
         [](Data &d) {
             double *buffer = cblas_dgemm_alloc(CblasAMatrix, 2, 2, 2);
             // Layout 7 is neither CblasRowMajor nor CblasColMajor, so the CBLAS form reports
             // position 1.
             cblas_dgemm_pack(7, CblasAMatrix, CblasNoTrans, 2, 2, 2, 1.0, d.d, 2, buffer);
             cblas_dgemm_free(buffer);
         }},
        // Row-major: A (2 x 3, not transposed) needs ld >= 3.
        {"cblas_sgemm_pack", 9,
         [](Data &d) {
             float *buffer = cblas_sgemm_alloc(CblasAMatrix, 2, 2, 3);
             // Counting the layout first, the source's leading dimension is argument 9.
             cblas_sgemm_pack(CblasRowMajor, CblasAMatrix, CblasNoTrans, 2, 2, 3, 1.0f, d.s, 2, buffer);
             cblas_sgemm_free(buffer);
         }},
        {"cblas_sgemm_pack", 2,
         [](Data &d) {
             float *buffer = cblas_sgemm_alloc(CblasAMatrix, 2, 2, 3);
             // 5 is not a matrix identifier, so the second argument is reported.
             cblas_sgemm_pack(CblasRowMajor, 5, CblasNoTrans, 2, 2, 3, 1.0f, d.s, 3, buffer);
             cblas_sgemm_free(buffer);
         }},
        {"DGEMM_ALLOC", 1, [](Data &) { EXPECT_EQ(dgemm_alloc(&X, &two, &two, &two, 1), nullptr); }},
        {"cblas_sgemm_alloc", 4, [](Data &) { EXPECT_EQ(cblas_sgemm_alloc(CblasBMatrix, 2, 2, -1), nullptr); }},
        {"DGEMM_COMPUTE", 7,
         [](Data &d) {
             const double beta = 0;
             // The compute forms take no alpha, so lda is argument 7: A transposed is stored 3 x 2
             // and needs lda >= 3. C is written from element 32 so it never overlaps the inputs.
             dgemm_compute(&T, &N, &two, &two, &three, d.d, &two, d.d, &three, &beta, d.d + 32, &two, 1, 1);
         }},
        // A packed buffer of another shape, of the other operand, or not packed yet.
        {"DGEMM_COMPUTE", 6,
         [](Data &d) {
             double *buffer = dgemm_alloc(&A, &three, &two, &two, 1);
             dgemm_pack(&A, &N, &three, &two, &two, &done, d.d, &three, buffer, 1, 1);
             const double beta = 0;
             // The buffer holds a 3-row A, but this call asks for m = 2, so argument 6, the packed
             // A, is reported.
             dgemm_compute(&P, &N, &two, &two, &two, buffer, &two, d.d, &two, &beta, d.d + 32, &two, 1, 1);
             dgemm_free(buffer);
         }},
        {"SGEMM_COMPUTE", 8,
         [](Data &d) {
             float *buffer = sgemm_alloc(&A, &two, &two, &two, 1);
             sgemm_pack(&A, &N, &two, &two, &two, &sone, d.s, &two, buffer, 1, 1);
             const float beta = 0;
             // A buffer packed as A and passed in B's place is reported at argument 8.
             sgemm_compute(&N, &P, &two, &two, &two, d.s, &two, buffer, &two, &beta, d.s + 32, &two, 1, 1);
             sgemm_free(buffer);
         }},
        {"SGEMM_COMPUTE", 6,
         [](Data &d) {
             float *buffer = sgemm_alloc(&A, &two, &two, &two, 1);
             const float beta = 0;
             // The buffer is allocated but never packed, which is also reported at argument 6.
             sgemm_compute(&P, &N, &two, &two, &two, buffer, &two, d.s, &two, &beta, d.s + 32, &two, 1, 1);
             sgemm_free(buffer);
         }},
        {"SGEMM_COMPUTE", 2,
         [](Data &d) {
             const float beta = 0;
             sgemm_compute(&N, &X, &two, &two, &two, d.s, &two, d.s, &two, &beta, d.s + 32, &two, 1, 1);
         }},
        {"cblas_dgemm_compute", 13,
         [](Data &d) {
             cblas_dgemm_compute(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 3, 2, d.d, 2, d.d, 3, 0.0, d.d + 32, 2);
         }},
        {"cblas_sgemm_compute", 1,
         [](Data &d) {
             // Layout 0 is no layout selector.
             cblas_sgemm_compute(0, CblasNoTrans, CblasNoTrans, 2, 2, 2, d.s, 2, d.s, 2, 0.0f, d.s + 32, 2);
         }},
        {"GEMM_S8U8S32", 3,
         [](Data &d) {
             const signed char o = 0;
             // The offset selector X, the third argument, is illegal; the B operand reuses the
             // byte array through a cast.
             gemm_s8u8s32(&N, &N, &X, &two, &two, &two, &sone, d.bytes, &two, &o,
                          reinterpret_cast<unsigned char *>(d.bytes), &two, &o, &sone, d.ints, &two, d.ints + 32, 1, 1,
                          1);
         }},
        {"GEMM_S16S16S32", 16,
         [](Data &d) {
             const short o = 0;
             // m = 3 needs ldc >= 3. With ta, tb, oc, m, n, k, alpha, a, lda, ao, b, ldb, bo and
             // beta before it, ldc is argument 16.
             gemm_s16s16s32(&N, &T, &F, &three, &two, &two, &sone, d.shorts, &three, &o, d.shorts, &two, &o, &sone,
                            d.ints, &two, d.ints + 32, 1, 1, 1);
         }},
        {"cblas_gemm_s16s16s32", 13,
         [](Data &d) {
             // Row-major B is k x n = 2 x 3 and needs ldb >= 3; counting the layout, ldb is
             // argument 13.
             cblas_gemm_s16s16s32(CblasRowMajor, CblasNoTrans, CblasNoTrans, CblasFixOffset, 2, 3, 2, 1.0f, d.shorts, 2,
                                  0, d.shorts, 2, 0, 1.0f, d.ints, 3, d.ints + 32);
         }},
        {"cblas_gemm_s8u8s32", 4,
         [](Data &d) {
             // 170 is none of the offset selectors, the fourth argument.
             cblas_gemm_s8u8s32(CblasColMajor, CblasNoTrans, CblasNoTrans, 170, 2, 2, 2, 1.0f, d.bytes, 2, 0, d.bytes,
                                2, 0, 1.0f, d.ints, 2, d.ints + 32);
         }},
        {"cblas_gemm_s8u8s32", 1,
         [](Data &d) {
             cblas_gemm_s8u8s32(100, CblasNoTrans, CblasNoTrans, CblasFixOffset, 2, 2, 2, 1.0f, d.bytes, 2, 0, d.bytes,
                                2, 0, 1.0f, d.ints, 2, d.ints + 32);
         }},
    };
}

TEST(Errors, ReachTheApplicationsXerblaAndChangeNothing) {
    for (const Case &c : cases()) {
        // A fresh Data for each case, so a case that wrote its operands cannot affect the next
        // one's comparison.
        Data data;
        const Data before = data;
        clear_report();
        c.call(data);
        // Exactly one report is required, which catches a routine that checks an argument twice or
        // never calls xerbla_.
        EXPECT_EQ(last_report.calls, 1) << c.name << " " << c.info;
        EXPECT_EQ(last_report.name, c.name);
        EXPECT_EQ(last_report.info, c.info) << c.name;
        EXPECT_TRUE(data == before) << c.name << " " << c.info << " wrote its operands";
    }
}

// Arguments that are legal at their limits report nothing.
TEST(Errors, LegalLimitsReportNothing) {
    Data data;
    clear_report();
    const double beta = 0;
    // All three dimensions are zero and every leading dimension is 1, the smallest legal value.
    dgemm_compute(&N, &N, &zero, &zero, &zero, data.d, &one, data.d, &one, &beta, data.d, &one, 1, 1);
    // A zero-sized allocation must still return a buffer, which the pack and free below then use.
    double *buffer = dgemm_alloc(&B, &zero, &zero, &zero, 1);
    EXPECT_NE(buffer, nullptr);
    dgemm_pack(&B, &N, &zero, &zero, &zero, &done, data.d, &one, buffer, 1, 1);
    dgemm_free(buffer);
    sgem2vu(&zero, &zero, &sone, data.s, &one, data.s, &one, data.s, &one, &sone, data.s, &one, data.s, &one);
    // The name and info are printed only to show which call reported when the count is not 0.
    EXPECT_EQ(last_report.calls, 0) << last_report.name << " " << last_report.info;
}

}  // namespace
