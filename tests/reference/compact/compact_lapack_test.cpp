// Compact LAPACK through libzrv.so: each matrix of a batch against LAPACK's own routine through
// the library (GETRF on diagonally dominant matrices, whose partial pivoting makes no
// interchange, GETRI, GEQRF, POTRF), zero pivots and indefinite matrices in INFO, the work space
// query and the illegal arguments.
#include <cstring>
#include <functional>

#include "compact_api.h"

namespace {
using namespace compact_test;
using extension_test::scalar;

// Empty fixture so that each typed test runs once for every precision.
template <typename T>
class CompactLapack : public testing::Test {};
TYPED_TEST_SUITE(CompactLapack, extension_test::Precisions);

const int kLayouts[] = {CblasRowMajor, CblasColMajor};

// Columns dominated by their diagonal: LU with partial pivoting keeps every row in place.
template <typename T>
void make_dominant(Batch<T> &b) {
    for (int p = 0; p < b.nm; ++p)
        for (int j = 0; j < std::min(b.rows, b.cols); ++j) b.at(p, j, j) += T(2 * b.rows + 2);
}

// LAPACK pivots are 1-based, so "no interchange" means ipiv[i] == i + 1 for every i.
template <typename T>
void expect_no_interchange(const std::vector<int> &ipiv) {
    for (size_t i = 0; i < ipiv.size(); ++i) ASSERT_EQ(ipiv[i], int(i) + 1);
}

TYPED_TEST(CompactLapack, GetrfnpMatchesGetrfWithoutInterchanges) {
    using T = TypeParam;
    for (int format : {ZRV_COMPACT_SSE, ZRV_COMPACT_AVX})
        for (int layout : kLayouts)
            for (auto shape : {std::pair<int, int>{4, 4}, {5, 3}, {3, 5}}) {
                // Square shapes fill whole groups; tall and wide shapes add one matrix to a partly
                // filled group.
                const int m = shape.first, n = shape.second, nm = 2 * lanes<T>(format) + (m == n ? 0 : 1);
                Batch<T> b(layout, m, n, format, nm, 21);
                make_dominant(b);
                // Copied before packing, so the reference factors the same matrices.
                Batch<T> expected = b;
                b.pack();
                // -99 shows whether the routine wrote INFO at all.
                int info = -99;
                Api<T>::getrfnp(layout, m, n, b.packed.data(), b.ld, &info, format, nm);
                EXPECT_EQ(info, 0);
                b.unpack();
                for (int p = 0; p < nm; ++p) {
                    std::vector<int> ipiv(std::min(m, n));
                    // LAPACK's pivoted factors equal the no-pivot factors only when no row moved,
                    // which expect_no_interchange then checks.
                    ASSERT_EQ(Api<T>::ref_getrf(layout, m, n, expected.matrices[p].data(), expected.ld, ipiv.data()),
                              0);
                    expect_no_interchange<T>(ipiv);
                }
                SCOPED_TRACE(testing::Message() << "format " << format << " layout " << layout << " " << m << "x" << n);
                expect_matrices_near(b, expected, "getrfnp");
            }
}

TYPED_TEST(CompactLapack, GetrinpMatchesGetri) {
    using T = TypeParam;
    const int n = 4, format = ZRV_COMPACT_SSE;
    for (int layout : kLayouts) {
        const int nm = 2 * lanes<T>(format) + 1;
        Batch<T> b(layout, n, n, format, nm, 31);
        make_dominant(b);
        Batch<T> expected = b;
        b.pack();
        int info = -99;
        T size_word(0);
        // LWORK = -1 is a work space query: the needed size comes back in the real part of
        // size_word.
        Api<T>::getrinp(layout, n, b.packed.data(), b.ld, &size_word, -1, &info, format, nm);
        ASSERT_EQ(info, 0);
        // At least one element, even if the query reports 0.
        std::vector<T> work(std::max(1, int(std::real(size_word))));
        // The inverse is built from the no-pivot LU factors, in place in the packed array.
        Api<T>::getrfnp(layout, n, n, b.packed.data(), b.ld, &info, format, nm);
        ASSERT_EQ(info, 0);
        Api<T>::getrinp(layout, n, b.packed.data(), b.ld, work.data(), int(work.size()), &info, format, nm);
        EXPECT_EQ(info, 0);
        b.unpack();
        for (int p = 0; p < nm; ++p) {
            std::vector<int> ipiv(n);
            // The reference needs an identity ipiv from GETRF so that GETRI inverts the same
            // factors.
            ASSERT_EQ(Api<T>::ref_getrf(layout, n, n, expected.matrices[p].data(), expected.ld, ipiv.data()), 0);
            expect_no_interchange<T>(ipiv);
            ASSERT_EQ(Api<T>::ref_getri(layout, n, expected.matrices[p].data(), expected.ld, ipiv.data()), 0);
        }
        SCOPED_TRACE(testing::Message() << "layout " << layout);
        expect_matrices_near(b, expected, "getrinp");
    }
}

// The reflectors below the diagonal, R above it and the scalars TAU, as GEQRF leaves them.
TYPED_TEST(CompactLapack, GeqrfMatchesGeqrf) {
    using T = TypeParam;
    using R = typename Api<T>::Real;
    for (int format : {ZRV_COMPACT_SSE, ZRV_COMPACT_AVX512})
        for (int layout : kLayouts)
            for (auto shape : {std::pair<int, int>{5, 3}, {4, 4}, {3, 5}}) {
                // lanes + 1 matrices for rectangular shapes put one lane in a second group; square
                // shapes make exactly one group.
                const int m = shape.first, n = shape.second, kmin = std::min(m, n),
                          nm = lanes<T>(format) + (m == n ? 0 : 1);
                Batch<T> b(layout, m, n, format, nm, 41);
                Batch<T> expected = b;
                b.pack();
                // Api<T>::size gives bytes for a packed kmin x 1 batch, which this converts into a
                // count of reals.
                std::vector<R> taup(Api<T>::size(kmin, 1, format, nm) / sizeof(R));
                T work(0);
                int info = -99;
                // A single work element with LWORK = 1.
                Api<T>::geqrf(layout, m, n, b.packed.data(), b.ld, taup.data(), &work, 1, &info, format, nm);
                EXPECT_EQ(info, 0);
                b.unpack();
                // TAUP is grouped like a column of min(m, n) elements per matrix.
                Batch<T> tau(CblasColMajor, kmin, 1, format, nm, 0, 0), expected_tau = tau;
                // The unpacked TAU values land in tau's matrices, with kmin as the leading
                // dimension on both sides.
                Api<T>::unpack(CblasColMajor, kmin, 1, tau.targets().data(), kmin, taup.data(), kmin, format, nm);
                // The reference writes its TAU into expected_tau, one column per matrix.
                for (int p = 0; p < nm; ++p)
                    ASSERT_EQ(Api<T>::ref_geqrf(layout, m, n, expected.matrices[p].data(), expected.ld,
                                                expected_tau.matrices[p].data()),
                              0);
                SCOPED_TRACE(testing::Message() << "format " << format << " layout " << layout << " " << m << "x" << n);
                expect_matrices_near(b, expected, "geqrf");
                expect_matrices_near(tau, expected_tau, "tau");
            }
}

// A = B * B^H + n I, positive definite; each triangle in both layouts.
TYPED_TEST(CompactLapack, PotrfMatchesPotrf) {
    using T = TypeParam;
    const int n = 4, format = ZRV_COMPACT_SSE;
    for (int layout : kLayouts)
        for (int uplo : {CblasUpper, CblasLower}) {
            const int nm = 2 * lanes<T>(format) + 1;
            Batch<T> b(layout, n, n, format, nm, 51), factor(layout, n, n, format, nm, 52);
            for (int p = 0; p < nm; ++p)
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        // Starting the diagonal at n adds n I. The loop then adds row i of factor
                        // times the conjugate of row j, which is the (i, j) entry of factor *
                        // factor^H.
                        T sum = i == j ? T(n) : T(0);
                        for (int q = 0; q < n; ++q)
                            sum += factor.at(p, i, q) * extension_test::conj_if(factor.at(p, j, q), true);
                        b.at(p, i, j) = sum;
                    }
            Batch<T> expected = b;
            b.pack();
            int info = -99;
            Api<T>::potrf(layout, uplo, n, b.packed.data(), b.ld, &info, format, nm);
            EXPECT_EQ(info, 0);
            b.unpack();
            for (int p = 0; p < nm; ++p)
                ASSERT_EQ(Api<T>::ref_potrf(layout, uplo == CblasUpper ? 'U' : 'L', n, expected.matrices[p].data(),
                                            expected.ld),
                          0);
            SCOPED_TRACE(testing::Message() << "layout " << layout << " uplo " << uplo);
            expect_matrices_near(b, expected, "potrf");
        }
}

// INFO is the smallest failing index over the batch; a failure in the last, partial group counts.
TYPED_TEST(CompactLapack, InfoNamesTheFirstFailingIndexOfTheBatch) {
    using T = TypeParam;
    // nm = 2 * lanes + 1, so matrix nm - 1 sits alone in the last, partial group.
    const int n = 3, format = ZRV_COMPACT_AVX, nm = 2 * lanes<T>(format) + 1;
    Batch<T> b(CblasColMajor, n, n, format, nm, 61);
    make_dominant(b);
    // The last matrix's leading 2 x 2 block [1 2; 1 2]: U(2,2) is exactly zero.
    b.at(nm - 1, 0, 0) = T(1), b.at(nm - 1, 0, 1) = T(2), b.at(nm - 1, 1, 0) = T(1), b.at(nm - 1, 1, 1) = T(2);
    b.pack();
    int info = -99;
    Api<T>::getrfnp(CblasColMajor, n, n, b.packed.data(), b.ld, &info, format, nm);
    EXPECT_EQ(info, 2);
    T work(0);
    // Inverting factors whose U(2,2) is zero reports that same index.
    Api<T>::getrinp(CblasColMajor, n, b.packed.data(), b.ld, &work, 1, &info, format, nm);
    EXPECT_EQ(info, 2);

    // Positive definite but for the third leading minor of matrix 1.
    Batch<T> s(CblasRowMajor, n, n, format, nm, 62);
    for (int p = 0; p < nm; ++p)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) s.at(p, i, j) = i == j ? T(p == 1 && i == 2 ? -1 : 2) : T(0.25);
    s.pack();
    Api<T>::potrf(CblasRowMajor, CblasLower, n, s.packed.data(), s.ld, &info, format, nm);
    EXPECT_EQ(info, 3);
}

TYPED_TEST(CompactLapack, WorkSpaceQueryAndIllegalArguments) {
    using T = TypeParam;
    using R = typename Api<T>::Real;
    const int n = 3, format = ZRV_COMPACT_SSE, nm = 3;
    Batch<T> b(CblasColMajor, n, n, format, nm, 71);
    make_dominant(b);
    b.pack();
    const auto before = b.packed;
    R *ap = b.packed.data();
    std::vector<R> taup(Api<T>::size(n, 1, format, nm) / sizeof(R));
    T work(0);
    int info = -99;
    // The query with LWORK = -1 must report a size of at least 1 and leave A as it was.
    Api<T>::geqrf(CblasColMajor, n, n, ap, b.ld, taup.data(), &work, -1, &info, format, nm);
    EXPECT_EQ(info, 0);
    EXPECT_GE(std::real(work), 1);
    EXPECT_EQ(b.packed, before);

    struct Case {
        const char *routine;
        int position;
        std::function<void()> call;
    };
    // GETRFNP positions run layout 1, m 2, n 3, A 4, lda 5, info 6, format 7, nm 8. Row-major with
    // n + 1 = 4 columns needs lda >= 4.
    const std::vector<Case> cases = {
        {"GETRFNP_COMPACT", 1, [&] { Api<T>::getrfnp(0, n, n, ap, n, &info, format, nm); }},
        {"GETRFNP_COMPACT", 2, [&] { Api<T>::getrfnp(CblasColMajor, -1, n, ap, n, &info, format, nm); }},
        {"GETRFNP_COMPACT", 5, [&] { Api<T>::getrfnp(CblasRowMajor, n, n + 1, ap, n, &info, format, nm); }},
        {"GETRFNP_COMPACT", 7, [&] { Api<T>::getrfnp(CblasColMajor, n, n, ap, n, &info, 17, nm); }},
        {"GETRFNP_COMPACT", 8, [&] { Api<T>::getrfnp(CblasColMajor, n, n, ap, n, &info, format, -2); }},
        {"GETRINP_COMPACT", 4, [&] { Api<T>::getrinp(CblasColMajor, n, ap, n - 1, &work, 1, &info, format, nm); }},
        {"GETRINP_COMPACT", 6, [&] { Api<T>::getrinp(CblasColMajor, n, ap, n, &work, 0, &info, format, nm); }},
        {"GEQRF_COMPACT", 3,
         [&] { Api<T>::geqrf(CblasColMajor, n, -1, ap, n, taup.data(), &work, 1, &info, format, nm); }},
        {"GEQRF_COMPACT", 6, [&] { Api<T>::geqrf(CblasColMajor, n, n, ap, n, nullptr, &work, 1, &info, format, nm); }},
        {"GEQRF_COMPACT", 8,
         [&] { Api<T>::geqrf(CblasColMajor, n, n, ap, n, taup.data(), &work, -2, &info, format, nm); }},
        {"GEQRF_COMPACT", 10, [&] { Api<T>::geqrf(CblasColMajor, n, n, ap, n, taup.data(), &work, 1, &info, 0, nm); }},
        {"POTRF_COMPACT", 2, [&] { Api<T>::potrf(CblasColMajor, 0, n, ap, n, &info, format, nm); }},
        {"POTRF_COMPACT", 3, [&] { Api<T>::potrf(CblasColMajor, CblasUpper, -3, ap, n, &info, format, nm); }},
    };
    for (const Case &c : cases) {
        xerbla_log = {};
        // INFO is cleared so that -position can only come from the call itself; the handler
        // separately receives the positive position.
        info = 0;
        c.call();
        EXPECT_EQ(info, -c.position) << c.routine;
        EXPECT_EQ(xerbla_log.calls, 1) << c.routine << " " << c.position;
        EXPECT_EQ(xerbla_log.info, c.position) << c.routine;
        EXPECT_NE(std::strstr(xerbla_log.name, c.routine), nullptr) << xerbla_log.name;
        ASSERT_EQ(b.packed, before) << c.routine << " " << c.position;
    }
}

}  // namespace
