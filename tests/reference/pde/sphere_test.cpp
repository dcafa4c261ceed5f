// The spherical solvers against a manufactured solution made of spherical harmonics,
//   u = cosθ + sin²θ·cos(2φ+0.3) + ½·sinθ·cosθ·sinφ,   -Δu = 2·cosθ + 6·(the rest),
// on the whole sphere (periodic in φ, poles at both ends of θ), on a periodic band between two
// latitudes, and on a spherical rectangle with Dirichlet values (non-periodic); second-order
// convergence, the singular q = 0 whole-sphere problem, and misuse.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pde_support.h"

namespace pde_test {
namespace {

const double kPi = 3.14159265358979323846;

double u(double phi, double theta) {
    return std::cos(theta) + std::sin(theta) * std::sin(theta) * std::cos(2 * phi + 0.3) +
           0.5 * std::sin(theta) * std::cos(theta) * std::sin(phi);
}
double minus_laplacian(double phi, double theta) { return 2 * std::cos(theta) + 6 * (u(phi, theta) - std::cos(theta)); }

struct Domain {
    bool periodic;
    double ap, bp, at, bt, q;
    int expected_stat;
};

struct Outcome {
    int stat;
    double error;
};

// Solves on np × nt intervals; the error after removing the difference's mean when the solution
// is fixed only up to a constant. A guard after f shows nothing is written past it.
template <typename T>
Outcome run(const Domain &d, int np, int nt) {
    const size_t stride = np + 1, points = stride * (nt + 1);
    const double hp = (d.bp - d.ap) / np, ht = (d.bt - d.at) / nt;
    std::vector<T> f(points + 4, T(-555));
    for (int j = 0; j <= nt; ++j)
        for (int i = 0; i <= np; ++i) {
            const double phi = d.ap + i * hp, theta = d.at + j * ht;
            const bool boundary = j == 0 || j == nt || (!d.periodic && (i == 0 || i == np));
            const bool pole = std::fabs(std::sin(theta)) < 1e-9;
            f[i + stride * j] =
                T(boundary && !pole ? u(phi, theta) : minus_laplacian(phi, theta) + d.q * u(phi, theta));
        }
    const T ap = T(d.ap), bp = T(d.bp), at = T(d.at), bt = T(d.bt), q = T(d.q);
    int ipar[128], stat = 99, result = 99;
    std::vector<T> par(5 * np / 2 + 7);
    DFTI_DESCRIPTOR_HANDLE hs = nullptr, hc = nullptr;
    if (d.periodic) {
        if constexpr (sizeof(T) == 8) {
            d_init_sph_p(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
            EXPECT_EQ(stat, 0);
            ipar[2] = 0;
            d_commit_sph_p(f.data(), &hs, &hc, ipar, par.data(), &stat);
            d_sph_p(f.data(), &hs, &hc, ipar, par.data(), &result);
        } else {
            s_init_sph_p(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
            EXPECT_EQ(stat, 0);
            ipar[2] = 0;
            s_commit_sph_p(f.data(), &hs, &hc, ipar, par.data(), &stat);
            s_sph_p(f.data(), &hs, &hc, ipar, par.data(), &result);
        }
        EXPECT_EQ(stat, 0);
        free_sph_p(&hs, &hc, ipar, &stat);
        EXPECT_EQ(hc, nullptr);
    } else {
        if constexpr (sizeof(T) == 8) {
            d_init_sph_np(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
            EXPECT_EQ(stat, 0);
            d_commit_sph_np(f.data(), &hs, ipar, par.data(), &stat);
            d_sph_np(f.data(), &hs, ipar, par.data(), &result);
        } else {
            s_init_sph_np(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, par.data(), &stat);
            EXPECT_EQ(stat, 0);
            s_commit_sph_np(f.data(), &hs, ipar, par.data(), &stat);
            s_sph_np(f.data(), &hs, ipar, par.data(), &result);
        }
        EXPECT_EQ(stat, 0);
        free_sph_np(&hs, ipar, &stat);
    }
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(hs, nullptr);
    for (size_t k = points; k < points + 4; ++k) EXPECT_EQ(f[k], T(-555));
    std::vector<double> difference(points);
    double mean = 0;
    for (int j = 0; j <= nt; ++j)
        for (int i = 0; i <= np; ++i) {
            const size_t k = i + stride * j;
            difference[k] = double(f[k]) - u(d.ap + i * hp, d.at + j * ht);
            mean += difference[k] / double(points);
        }
    if (result != 1) mean = 0;
    Outcome o{result, 0};
    for (double v : difference) o.error = std::max(o.error, std::fabs(v - mean));
    return o;
}

const Domain kDomains[] = {
    {true, 0, 2 * kPi, 0, kPi, 1, 0},    // whole sphere
    {true, 0, 2 * kPi, 0, kPi, 0, 1},    // whole sphere, q = 0: singular, warning
    {true, 0, 2 * kPi, 0.5, 2.6, 0, 0},  // band between latitudes, Dirichlet rims
    {true, 0, 2 * kPi, 0, 2.2, 2, 0},    // cap around one pole, Dirichlet rim
    {false, 0.3, 1.9, 0.4, 2.5, 0, 0},   // spherical rectangle
    {false, -0.5, 1.0, 0.2, 1.4, 3, 0},
};

TEST(Sphere, SecondOrderConvergenceBothPrecisions) {
    for (const Domain &d : kDomains) {
        SCOPED_TRACE(testing::Message() << (d.periodic ? "periodic" : "non-periodic") << " θ " << d.at << ".." << d.bt
                                        << " q=" << d.q);
        const Outcome coarse = run<double>(d, 16, 16), fine = run<double>(d, 32, 32);
        EXPECT_EQ(coarse.stat, d.expected_stat);
        EXPECT_EQ(fine.stat, d.expected_stat);
        const double ratio = coarse.error / fine.error;
        EXPECT_GT(ratio, 3.4) << coarse.error << " " << fine.error;
        EXPECT_LT(ratio, 4.6) << coarse.error << " " << fine.error;
        const Outcome single = run<float>(d, 16, 16);
        EXPECT_EQ(single.stat, d.expected_stat);
        EXPECT_LT(single.error, coarse.error * 1.05 + 2e-4);
    }
}

TEST(Sphere, BadParametersAndMisuse) {
    const double ap = 0, bp = 2 * kPi, at = 0, bt = kPi, q = 0;
    struct Case {
        int np, nt;
        double bt;
        const char *text;
    } cases[] = {{0, 8, bt, "phi-direction"},
                 {8, 1, bt, "theta-direction"},
                 {7, 8, bt, "even number"},
                 {8, 8, 4.0, "theta-direction"}};
    for (const Case &c : cases) {
        int ipar[128], stat = 99;
        double dpar[40];
        const std::string out =
            printed([&] { d_init_sph_p(&ap, &bp, &at, &c.bt, &c.np, &c.nt, &q, ipar, dpar, &stat); });
        EXPECT_EQ(stat, -100) << c.np << " " << c.nt;
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
    }
    // Solving without a commit, and with nt altered after it: nothing written.
    int np = 8, nt = 8, ipar[128], stat;
    double dpar[40], f[81];
    std::fill(std::begin(f), std::end(f), 0.5);
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    d_init_sph_np(&ap, &bp, &at, &bt, &np, &nt, &q, ipar, dpar, &stat);
    ipar[1] = 0;
    d_sph_np(f, &h, ipar, dpar, &stat);
    EXPECT_EQ(stat, -10000);
    EXPECT_EQ(ipar[0], -10000);  // remembered: nothing proceeds until the caller clears it
    ipar[0] = 0;
    d_commit_sph_np(f, &h, ipar, dpar, &stat);
    EXPECT_EQ(stat, 0);
    ipar[11] = 4;
    d_sph_np(f, &h, ipar, dpar, &stat);
    EXPECT_EQ(stat, -100);
    EXPECT_TRUE(std::all_of(std::begin(f), std::end(f), [](double v) { return v == 0.5; }));
    free_sph_np(&h, ipar, &stat);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(h, nullptr);
}

}  // namespace
}  // namespace pde_test
