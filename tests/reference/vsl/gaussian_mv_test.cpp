// The multivariate normal distribution through libzrv.so: each vector against a + T z with z the
// Gaussian values of the same stream state, in every method and storage (the unread triangle
// holding NaN); the sample mean and covariance against a and T T^T, which tells T from its
// transpose; the Fortran forms reading a column-major array that holds T^T; and the argument
// errors.
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "stream_support.h"

extern "C" {
int vdrnggaussianmv_(const int *method, VSLStreamStatePtr *stream, const int *n, double *r, const int *dimen,
                     const int *mstorage, const double *a, const double *t);
int VSRNGGAUSSIANMV_(const int *method, VSLStreamStatePtr *stream, const int *n, float *r, const int *dimen,
                     const int *mstorage, const float *a, const float *t);
}

using namespace vsl_test;

namespace {

using LD = long double;
using Matrix = std::vector<std::vector<double>>;  // T by rows, zero above the diagonal

const int kMethods[] = {VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER, VSL_RNG_METHOD_GAUSSIANMV_BOXMULLER2,
                        VSL_RNG_METHOD_GAUSSIANMV_ICDF};
const int kStorages[] = {VSL_MATRIX_STORAGE_FULL, VSL_MATRIX_STORAGE_PACKED, VSL_MATRIX_STORAGE_DIAGONAL};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A lower-triangular factor whose T T^T and T^T T differ in every element.
const Matrix kFactor3 = {{2, 0, 0}, {1.5, 1, 0}, {-1, 0.5, 0.5}};
const Matrix kFactor5 = {
    {1, 0, 0, 0, 0}, {0.5, 2, 0, 0, 0}, {-1, 0.25, 1.5, 0, 0}, {3, -2, 1, 0.5, 0}, {0.75, 1, -0.5, 2, 1}};

// T with its off-diagonal part dropped, for the diagonal storage.
Matrix diagonal_part(const Matrix &t) {
    Matrix d(t.size(), std::vector<double>(t.size(), 0));
    for (size_t i = 0; i < t.size(); ++i) d[i][i] = t[i][i];
    return d;
}

// T laid out in a storage, every element that must not be read NaN: FULL row-major (the lower
// triangle at i dimen + j), PACKED the lower triangle by rows, DIAGONAL the diagonal.
std::vector<double> stored_factor(const Matrix &t, int storage) {
    const size_t n = t.size();
    std::vector<double> s;
    for (size_t i = 0; i < n; ++i) {
        if (storage == VSL_MATRIX_STORAGE_DIAGONAL) s.push_back(t[i][i]);
        for (size_t j = 0; j < n && storage != VSL_MATRIX_STORAGE_DIAGONAL; ++j) {
            if (j <= i) s.push_back(t[i][j]);
            if (j > i && storage == VSL_MATRIX_STORAGE_FULL) s.push_back(kNaN);
        }
    }
    return s;
}

std::vector<double> mean_of(size_t dimen) {
    std::vector<double> a;
    for (size_t i = 0; i < dimen; ++i) a.push_back(1.5 - double(i));
    return a;
}

// Every method, storage and generator, double and float, with an odd total of values (BOXMULLER2
// drops the last cosine) and a factor above 3 x 3 (the packed rows' offsets): r = a + T z in long
// double from the Gaussian values z of the same stream state, which leaves the stream where the
// Gaussian call does.
TEST(GaussianMV, VectorsAreTheMeanPlusTheFactorTimesGaussians) {
    constexpr int n = 121;
    for (const Matrix *full : {&kFactor3, &kFactor5}) {
        const int dimen = static_cast<int>(full->size());
        const std::vector<double> a = mean_of(size_t(dimen));
        const std::vector<float> af(a.begin(), a.end());
        for (int storage : kStorages) {
            const Matrix t = storage == VSL_MATRIX_STORAGE_DIAGONAL ? diagonal_part(*full) : *full;
            const std::vector<double> ts = stored_factor(t, storage);
            const std::vector<float> tf(ts.begin(), ts.end());
            for (int method : kMethods) {
                for (int brng : kGenerators) {
                    const std::string where = "dimen " + std::to_string(dimen) + ", storage " +
                                              std::to_string(storage) + ", method " + std::to_string(method) +
                                              ", generator " + std::to_string(brng);
                    Stream stream(brng, {77u}), copy, start;
                    ASSERT_EQ(vslCopyStream(copy.out(), stream.get()), VSL_STATUS_OK);
                    ASSERT_EQ(vslCopyStream(start.out(), stream.get()), VSL_STATUS_OK);
                    std::vector<double> r(size_t(n) * dimen), z(r.size());
                    std::vector<float> rf(r.size()), zf(r.size());
                    ASSERT_EQ(vdRngGaussianMV(method, stream.get(), n, r.data(), dimen, storage, a.data(), ts.data()),
                              VSL_STATUS_OK)
                        << where;
                    ASSERT_EQ(vdRngGaussian(method, copy.get(), n * dimen, z.data(), 0, 1), VSL_STATUS_OK);
                    EXPECT_EQ(bits(stream.get(), 1), bits(copy.get(), 1)) << where;
                    ASSERT_EQ(vslCopyStreamState(stream.get(), start.get()), VSL_STATUS_OK);
                    ASSERT_EQ(vslCopyStreamState(copy.get(), start.get()), VSL_STATUS_OK);
                    ASSERT_EQ(vsRngGaussianMV(method, stream.get(), n, rf.data(), dimen, storage, af.data(), tf.data()),
                              VSL_STATUS_OK)
                        << where;
                    ASSERT_EQ(vsRngGaussian(method, copy.get(), n * dimen, zf.data(), 0, 1), VSL_STATUS_OK);
                    for (int k = 0; k < n; ++k) {
                        for (int i = 0; i < dimen; ++i) {
                            LD expected = a[i], expected_f = a[i], scale = std::fabs(a[i]);
                            for (int j = 0; j < dimen; ++j) {
                                expected += LD(t[i][j]) * z[k * dimen + j];
                                expected_f += LD(t[i][j]) * zf[k * dimen + j];
                                scale += std::fabs(t[i][j] * z[k * dimen + j]);
                            }
                            const size_t at = size_t(k) * dimen + i;
                            ASSERT_NEAR(r[at], double(expected), 1e-15 * double(scale) + DBL_MIN)
                                << where << ", " << at;
                            ASSERT_NEAR(rf[at], double(expected_f), FLT_EPSILON * double(scale)) << where << ", " << at;
                        }
                    }
                }
            }
        }
    }
}

// The sample mean and covariance of 10000 vectors against a and T T^T, within 5 standard errors
// (the covariance's: sqrt((C_ii C_jj + C_ij^2) / n)), for every storage and method: reading T
// transposed would give T^T T, several standard errors off in every element of kFactor3.
TEST(GaussianMV, SampleCovarianceIsTheFactorTimesItsTranspose) {
    constexpr int n = 10000, dimen = 3;
    const std::vector<double> a = mean_of(dimen);
    for (int storage : kStorages) {
        const Matrix t = storage == VSL_MATRIX_STORAGE_DIAGONAL ? diagonal_part(kFactor3) : kFactor3;
        const std::vector<double> ts = stored_factor(t, storage);
        double c[dimen][dimen];
        for (int i = 0; i < dimen; ++i)
            for (int j = 0; j < dimen; ++j) {
                c[i][j] = 0;
                for (int k = 0; k < dimen; ++k) c[i][j] += t[i][k] * t[j][k];
            }
        for (int method : kMethods) {
            const std::string where = "storage " + std::to_string(storage) + ", method " + std::to_string(method);
            Stream stream(VSL_BRNG_MT19937, {2024u});
            std::vector<double> r(size_t(n) * dimen);
            ASSERT_EQ(vdRngGaussianMV(method, stream.get(), n, r.data(), dimen, storage, a.data(), ts.data()),
                      VSL_STATUS_OK);
            LD mean[dimen] = {}, cov[dimen][dimen] = {};
            for (int k = 0; k < n; ++k)
                for (int i = 0; i < dimen; ++i) mean[i] += r[k * dimen + i] / LD(n);
            for (int k = 0; k < n; ++k)
                for (int i = 0; i < dimen; ++i)
                    for (int j = 0; j < dimen; ++j)
                        cov[i][j] += (r[k * dimen + i] - mean[i]) * (r[k * dimen + j] - mean[j]) / LD(n - 1);
            for (int i = 0; i < dimen; ++i) {
                EXPECT_NEAR(double(mean[i]), a[i], 5 * std::sqrt(c[i][i] / n)) << where << ", mean " << i;
                for (int j = 0; j < dimen; ++j)
                    EXPECT_NEAR(double(cov[i][j]), c[i][j], 5 * std::sqrt((c[i][i] * c[j][j] + c[i][j] * c[i][j]) / n))
                        << where << ", covariance " << i << j;
            }
        }
    }
}

// A Fortran caller keeps T^T in its column-major array: FULL, the upper triangle U(i, j) = T(j, i)
// at i + j dimen (the lower triangle NaN); PACKED, U packed by columns at i + j (j + 1) / 2. The
// Fortran forms give the C forms' values from the row-major T.
TEST(GaussianMV, FortranFormsReadTheTransposeInColumnMajorOrder) {
    const int n = 40, dimen = 5;
    const Matrix &t = kFactor5;
    const std::vector<double> a = mean_of(dimen);
    const std::vector<float> af(a.begin(), a.end());
    std::vector<double> full(dimen * dimen, kNaN), packed(dimen * (dimen + 1) / 2, kNaN);
    for (int j = 0; j < dimen; ++j)
        for (int i = 0; i <= j; ++i) {
            full[i + j * dimen] = t[j][i];
            packed[i + j * (j + 1) / 2] = t[j][i];
        }
    for (int storage : {VSL_MATRIX_STORAGE_FULL, VSL_MATRIX_STORAGE_PACKED}) {
        const std::vector<double> &fortran = storage == VSL_MATRIX_STORAGE_FULL ? full : packed;
        const std::vector<double> c = stored_factor(t, storage);
        const std::vector<float> fortran_f(fortran.begin(), fortran.end()), cf(c.begin(), c.end());
        for (int method : kMethods) {
            Stream by_c(VSL_BRNG_MRG32K3A, {9u}), by_fortran(VSL_BRNG_MRG32K3A, {9u});
            std::vector<double> expected(n * dimen), r(n * dimen);
            std::vector<float> expected_f(n * dimen), rf(n * dimen);
            ASSERT_EQ(vdRngGaussianMV(method, by_c.get(), n, expected.data(), dimen, storage, a.data(), c.data()),
                      VSL_STATUS_OK);
            ASSERT_EQ(
                vdrnggaussianmv_(&method, by_fortran.out(), &n, r.data(), &dimen, &storage, a.data(), fortran.data()),
                VSL_STATUS_OK);
            ASSERT_EQ(vsRngGaussianMV(method, by_c.get(), n, expected_f.data(), dimen, storage, af.data(), cf.data()),
                      VSL_STATUS_OK);
            ASSERT_EQ(VSRNGGAUSSIANMV_(&method, by_fortran.out(), &n, rf.data(), &dimen, &storage, af.data(),
                                       fortran_f.data()),
                      VSL_STATUS_OK);
            EXPECT_EQ(r, expected) << "storage " << storage << ", method " << method;
            EXPECT_EQ(rf, expected_f) << "storage " << storage << ", method " << method;
        }
    }
}

// Bad arguments get their status, nothing is written and the stream does not advance; an empty
// request needs neither mean nor factor.
TEST(GaussianMV, BadArgumentsWriteNothing) {
    constexpr int kN = 4, kDimen = 3;
    constexpr double kMarker = -777.0;
    const std::vector<double> a = mean_of(kDimen), t = stored_factor(kFactor3, VSL_MATRIX_STORAGE_FULL);
    std::vector<double> nan_mean = a, nan_factor = t, inf_diagonal = {1, HUGE_VAL, 1};
    nan_mean[2] = kNaN;
    nan_factor[1 * kDimen + 0] = kNaN;  // T(1, 0), read
    const std::vector<float> af(a.begin(), a.end()), tf(t.begin(), t.end());
    alignas(16) static unsigned char foreign_block[4096];
    VSLStreamStatePtr foreign = foreign_block;
    struct Case {
        const char *what;
        int expected;
        std::function<int(VSLStreamStatePtr, double *, float *)> call;
    };
    const int full = VSL_MATRIX_STORAGE_FULL, diagonal = VSL_MATRIX_STORAGE_DIAGONAL;
#define CALL(expression) [&](VSLStreamStatePtr s, double *d, float *f) { return (void)s, (void)d, (void)f, expression; }
    const Case cases[] = {
        {"null stream", VSL_ERROR_NULL_PTR, CALL(vdRngGaussianMV(0, nullptr, kN, d, kDimen, full, a.data(), t.data()))},
        {"foreign stream", VSL_RNG_ERROR_BAD_STREAM,
         CALL(vsRngGaussianMV(0, foreign, kN, f, kDimen, full, af.data(), tf.data()))},
        {"method", VSL_RNG_ERROR_BAD_METHOD, CALL(vdRngGaussianMV(3, s, kN, d, kDimen, full, a.data(), t.data()))},
        {"accurate method", VSL_RNG_ERROR_BAD_METHOD,
         CALL(vdRngGaussianMV(VSL_RNG_METHOD_ACCURACY_FLAG, s, kN, d, kDimen, full, a.data(), t.data()))},
        {"negative count", VSL_ERROR_BADARGS, CALL(vdRngGaussianMV(0, s, -1, d, kDimen, full, a.data(), t.data()))},
        {"null result", VSL_ERROR_NULL_PTR,
         CALL(vsRngGaussianMV(1, s, kN, nullptr, kDimen, full, af.data(), tf.data()))},
        {"dimension zero", VSL_ERROR_BADARGS, CALL(vdRngGaussianMV(0, s, kN, d, 0, full, a.data(), t.data()))},
        {"dimension negative", VSL_ERROR_BADARGS, CALL(vsRngGaussianMV(2, s, kN, f, -3, full, af.data(), tf.data()))},
        {"storage 3", VSL_ERROR_BADARGS, CALL(vdRngGaussianMV(0, s, kN, d, kDimen, 3, a.data(), t.data()))},
        {"storage -1", VSL_ERROR_BADARGS, CALL(vsRngGaussianMV(0, s, kN, f, kDimen, -1, af.data(), tf.data()))},
        {"null mean", VSL_ERROR_NULL_PTR, CALL(vdRngGaussianMV(0, s, kN, d, kDimen, full, nullptr, t.data()))},
        {"null factor", VSL_ERROR_NULL_PTR, CALL(vsRngGaussianMV(0, s, kN, f, kDimen, full, af.data(), nullptr))},
        {"NaN mean", VSL_ERROR_BADARGS, CALL(vdRngGaussianMV(0, s, kN, d, kDimen, full, nan_mean.data(), t.data()))},
        {"NaN factor element", VSL_ERROR_BADARGS,
         CALL(vdRngGaussianMV(1, s, kN, d, kDimen, full, a.data(), nan_factor.data()))},
        {"infinite diagonal", VSL_ERROR_BADARGS,
         CALL(vdRngGaussianMV(2, s, kN, d, kDimen, diagonal, a.data(), inf_diagonal.data()))},
        {"n dimen beyond the int range", VSL_ERROR_BADARGS,
         CALL(vdRngGaussianMV(0, s, 1 << 30, d, 4, diagonal, a.data(), t.data()))},
        {"full factor beyond the address space", VSL_ERROR_BADARGS,
         CALL(vdRngGaussianMV(0, s, 1, d, 1 << 16, full, a.data(), t.data()))},
    };
#undef CALL
    for (const Case &c : cases) {
        Stream stream(VSL_BRNG_MT19937, {5489u});
        std::vector<double> d(kN * kDimen, kMarker);
        std::vector<float> f(kN * kDimen, float(kMarker));
        EXPECT_EQ(c.call(stream.get(), d.data(), f.data()), c.expected) << c.what;
        EXPECT_EQ(d, std::vector<double>(kN * kDimen, kMarker)) << c.what;
        EXPECT_EQ(f, std::vector<float>(kN * kDimen, float(kMarker))) << c.what;
        EXPECT_EQ(bits(stream.get(), 1)[0], 3499211612u) << c.what;
    }
    Stream stream(VSL_BRNG_MT19937, {5489u});
    EXPECT_EQ(vdRngGaussianMV(0, stream.get(), 0, nullptr, kDimen, full, nullptr, nullptr), VSL_STATUS_OK);
    EXPECT_EQ(bits(stream.get(), 1)[0], 3499211612u);
}

}  // namespace
