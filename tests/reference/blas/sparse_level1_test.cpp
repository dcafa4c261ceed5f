// Sparse level 1 through libzrv.so: each routine in its Fortran form (positions from 1) and its
// CBLAS form (positions from 0), every precision, unsorted positions into a longer vector whose
// other elements must stay as they were, and nz = 0 and nz < 0 doing nothing.
#include "blas_test_support.h"

using namespace blas_test;
using extension_test::random_values;

namespace {

// The routines of one precision, the CBLAS scalar passed as the published form wants it.
template <typename T>
struct Sparse;
// VALUE is how the CBLAS axpyi takes its scalar: by value for the real types and by address for
// the complex ones. The Fortran forms take nz and every scalar by address.
#define SPARSE_FORMS(p, T, VALUE)                                                   \
    template <>                                                                     \
    struct Sparse<T> {                                                              \
        static void axpyi(int nz, T a, const T *x, const int *indx, T *y, bool c) { \
            if (c) return cblas_##p##axpyi(nz, VALUE, x, indx, y);                  \
            p##axpyi(&nz, &a, x, indx, y);                                          \
        }                                                                           \
        static void gthr(int nz, const T *y, T *x, const int *indx, bool c) {       \
            c ? cblas_##p##gthr(nz, y, x, indx) : p##gthr(&nz, y, x, indx);         \
        }                                                                           \
        static void gthrz(int nz, T *y, T *x, const int *indx, bool c) {            \
            c ? cblas_##p##gthrz(nz, y, x, indx) : p##gthrz(&nz, y, x, indx);       \
        }                                                                           \
        static void sctr(int nz, const T *x, const int *indx, T *y, bool c) {       \
            c ? cblas_##p##sctr(nz, x, indx, y) : p##sctr(&nz, x, indx, y);         \
        }                                                                           \
    };
SPARSE_FORMS(s, float, a)
SPARSE_FORMS(d, double, a)
SPARSE_FORMS(c, cf, &a)
SPARSE_FORMS(z, cz, &a)

constexpr int kFull = 12, kNz = 5;
// There are five distinct positions in a 12-element vector, and every routine must touch these
// positions only.
const int kPositions[kNz] = {7, 0, 3, 11, 5};  // unsorted, first and last included

// The positions as the form counts them.
std::vector<int> positions(bool cblas) {
    // Each call returns a fresh copy, and the CBLAS form uses the positions as they are.
    std::vector<int> indx(kPositions, kPositions + kNz);
    // Fortran positions count from 1, so 7, 0, 3, 11, 5 become 8, 1, 4, 12, 6.
    if (!cblas)
        for (int &i : indx) ++i;
    return indx;
}

template <typename T>
class SparseLevel1 : public testing::Test {};
TYPED_TEST_SUITE(SparseLevel1, extension_test::Precisions);

TYPED_TEST(SparseLevel1, AxpyiAddsToTheIndexedElementsOnly) {
    using T = TypeParam;
    const T a = extension_test::scalar<T>(0.75, -1.25);
    for (bool cblas : {false, true}) {
        const std::vector<T> x = random_values<T>(kNz, 1), y0 = random_values<T>(kFull, 2);
        std::vector<T> y = y0;
        // The vector from positions() lives until the end of the full expression, so its data
        // pointer is valid for the whole call.
        Sparse<T>::axpyi(kNz, a, x.data(), positions(cblas).data(), y.data(), cblas);
        std::vector<T> expected = y0;
        for (int i = 0; i < kNz; ++i)
            expected[kPositions[i]] = narrow<T>(wide(a) * wide(x[i]) + wide(y0[kPositions[i]]));
        for (int i = 0; i < kFull; ++i)
            EXPECT_TRUE(close(y[i], wide(expected[i]), std::abs(a) * 2 + 1)) << "cblas " << cblas << " element " << i;
        // nz = 0 and a negative nz must leave y exactly as it was.
        for (int nz : {0, -1}) {
            y = y0;
            Sparse<T>::axpyi(nz, a, x.data(), positions(cblas).data(), y.data(), cblas);
            EXPECT_EQ(y, y0) << "nz " << nz;
        }
    }
}

TYPED_TEST(SparseLevel1, GatherScatterMoveExactlyTheIndexedElements) {
    using T = TypeParam;
    for (bool cblas : {false, true}) {
        const std::vector<int> indx = positions(cblas);
        const std::vector<T> full = random_values<T>(kFull, 3);
        // x one longer than nz: its last element is a guard.
        std::vector<T> x(kNz + 1, guard_value<T>()), y = full;
        // Gather copies y at each position into consecutive elements of x, and y itself must not
        // change.
        Sparse<T>::gthr(kNz, y.data(), x.data(), indx.data(), cblas);
        for (int i = 0; i < kNz; ++i) EXPECT_EQ(x[i], full[kPositions[i]]);
        EXPECT_EQ(x[kNz], guard_value<T>());
        EXPECT_EQ(y, full);

        x.assign(kNz + 1, guard_value<T>());
        // gthrz gathers the same way and then sets each gathered position of y to zero.
        Sparse<T>::gthrz(kNz, y.data(), x.data(), indx.data(), cblas);
        std::vector<T> zeroed = full;
        for (int i = 0; i < kNz; ++i) {
            EXPECT_EQ(x[i], full[kPositions[i]]);
            zeroed[kPositions[i]] = T(0);
        }
        EXPECT_EQ(x[kNz], guard_value<T>());
        EXPECT_EQ(y, zeroed);

        const std::vector<T> values = random_values<T>(kNz, 4);
        y = full;
        // Scatter writes values[i] to y at position i, and all other elements keep full's values.
        Sparse<T>::sctr(kNz, values.data(), indx.data(), y.data(), cblas);
        std::vector<T> scattered = full;
        for (int i = 0; i < kNz; ++i) scattered[kPositions[i]] = values[i];
        EXPECT_EQ(y, scattered);

        // With nz 0 or -3, none of the three routines may write to x or y.
        for (int nz : {0, -3}) {
            x.assign(kNz + 1, guard_value<T>());
            y = full;
            Sparse<T>::gthr(nz, y.data(), x.data(), indx.data(), cblas);
            Sparse<T>::gthrz(nz, y.data(), x.data(), indx.data(), cblas);
            Sparse<T>::sctr(nz, values.data(), indx.data(), y.data(), cblas);
            EXPECT_EQ(y, full);
            EXPECT_EQ(x, std::vector<T>(kNz + 1, guard_value<T>()));
        }
    }
}

// The real forms only: ?DOTI and ?ROTI.
template <typename T>
struct RealSparse;
#define REAL_SPARSE_FORMS(p, T)                                                               \
    template <>                                                                               \
    struct RealSparse<T> {                                                                    \
        static T doti(int nz, const T *x, const int *indx, const T *y, bool c) {              \
            return c ? cblas_##p##doti(nz, x, indx, y) : p##doti(&nz, x, indx, y);            \
        }                                                                                     \
        static void roti(int nz, T *x, const int *indx, T *y, T cs, T sn, bool c) {           \
            c ? cblas_##p##roti(nz, x, indx, y, cs, sn) : p##roti(&nz, x, indx, y, &cs, &sn); \
        }                                                                                     \
    };
REAL_SPARSE_FORMS(s, float)
REAL_SPARSE_FORMS(d, double)

template <typename T>
class RealSparseLevel1 : public testing::Test {};
TYPED_TEST_SUITE(RealSparseLevel1, RealTypes);

TYPED_TEST(RealSparseLevel1, DotiSumsTheIndexedProducts) {
    using T = TypeParam;
    for (bool cblas : {false, true}) {
        const std::vector<T> x = random_values<T>(kNz, 5), y = random_values<T>(kFull, 6);
        long double expected = 0, scale = 0;
        for (int i = 0; i < kNz; ++i) {
            expected += wide(x[i]) * y[kPositions[i]];
            scale += std::abs(wide(x[i]) * y[kPositions[i]]);
        }
        EXPECT_TRUE(
            close(RealSparse<T>::doti(kNz, x.data(), positions(cblas).data(), y.data(), cblas), expected, scale));
        // doti must return exactly 0 for nz 0 and -2.
        for (int nz : {0, -2})
            EXPECT_EQ(RealSparse<T>::doti(nz, x.data(), positions(cblas).data(), y.data(), cblas), 0);
    }
}

TYPED_TEST(RealSparseLevel1, RotiRotatesThePairs) {
    using T = TypeParam;
    // 0.6 and 0.8 satisfy c^2 + s^2 = 1, so this is a true rotation.
    const T c = T(0.6), s = T(0.8);
    for (bool cblas : {false, true}) {
        const std::vector<T> x0 = random_values<T>(kNz, 7), y0 = random_values<T>(kFull, 8);
        std::vector<T> x = x0, y = y0;
        RealSparse<T>::roti(kNz, x.data(), positions(cblas).data(), y.data(), c, s, cblas);
        std::vector<T> expected_y = y0;
        for (int i = 0; i < kNz; ++i) {
            // Each pair (x[i], y at its position) becomes (c x + s y, c y - s x).
            const long double xi = x0[i], yi = y0[kPositions[i]];
            EXPECT_TRUE(close(x[i], wide(c) * xi + wide(s) * yi, 2)) << i;
            expected_y[kPositions[i]] = narrow<T>(wide(c) * yi - wide(s) * xi);
        }
        // Elements of y outside the positions must match y0, which expected_y still holds there.
        for (int i = 0; i < kFull; ++i) EXPECT_TRUE(close(y[i], wide(expected_y[i]), 2)) << i;
        for (int nz : {0, -1}) {
            x = x0;
            y = y0;
            RealSparse<T>::roti(nz, x.data(), positions(cblas).data(), y.data(), c, s, cblas);
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
        }
    }
}

// The complex dot products' CBLAS forms (the result through its address, positions from 0).
template <typename T>
void expect_complex_doti(void (*dotci)(int, const void *, const int *, const void *, void *),
                         void (*dotui)(int, const void *, const int *, const void *, void *)) {
    // Only the CBLAS forms are called here, so kPositions is passed as it is, counting from 0.
    const std::vector<T> x = random_values<T>(kNz, 9), y = random_values<T>(kFull, 10);
    std::complex<long double> conjugated = 0, plain = 0;
    for (int i = 0; i < kNz; ++i) {
        conjugated += std::conj(wide(x[i])) * wide(y[kPositions[i]]);
        plain += wide(x[i]) * wide(y[kPositions[i]]);
    }
    // result starts as a guard value, so a call that wrote nothing would fail.
    T result = guard_value<T>();
    dotci(kNz, x.data(), kPositions, y.data(), &result);
    // The tolerance 2 * kNz allows for five complex products.
    EXPECT_TRUE(close(result, conjugated, 2 * kNz));
    dotui(kNz, x.data(), kPositions, y.data(), &result);
    EXPECT_TRUE(close(result, plain, 2 * kNz));
    // nz = 0 must write zero through the result address.
    dotui(0, x.data(), kPositions, y.data(), &result);
    EXPECT_EQ(result, T(0));
}

TEST(SparseComplexDot, CblasFormsCountPositionsFromZero) {
    expect_complex_doti<cf>(cblas_cdotci_sub, cblas_cdotui_sub);
    expect_complex_doti<cz>(cblas_zdotci_sub, cblas_zdotui_sub);
}

TEST(Cabs1, SumsTheAbsoluteValuesOfBothParts) {
    // Each expected value is |re| + |im|: 3 + 4 = 7, 1.5 + 2.25 = 3.75, 0 for the negative zero,
    // and 1e300 + 1e300 = 2e300, which still fits in a double.
    const cz values[] = {{3, -4}, {-1.5, 2.25}, {0, -0.0}, {-1e300, -1e300}};
    const double expected[] = {7, 3.75, 0, 2e300};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cblas_dcabs1(&values[i]), expected[i]);
        // For float, the last case is divided by 1e270, giving -1e30 per part and an expected 2e30
        // that stays within float range.
        const cf single(float(values[i].real() / (i == 3 ? 1e270 : 1)), float(values[i].imag() / (i == 3 ? 1e270 : 1)));
        EXPECT_EQ(cblas_scabs1(&single), float(expected[i] / (i == 3 ? 1e270 : 1)));
    }
}

}  // namespace
