// One thread plans with the FFTW3 interface (alone, as FFTW asks of its callers) while three others
// create, commit, compute and free DFTI descriptors: both reach FFTW's planner, which must serve
// one of them at a time. ThreadSanitizer has no i386 port, so many rounds at several sizes stand in
// for it; every transform is also checked.
#include <fftw3.h>
#include <gtest/gtest.h>

#include <atomic>
#include <complex>
#include <thread>
#include <vector>

#include "zrv_dfti.h"

namespace {

constexpr int kRounds = 40;
constexpr int kDftiThreads = 3;

// The forward transform of an impulse at 1 is e^{-2 pi i k / n}: checked at k = 1.
bool impulse_ok(const std::complex<double> *spectrum, int n) {
    return std::abs(spectrum[1] - std::polar(1.0, -2 * M_PI / n)) < 1e-12;
}

TEST(DftiThreads, FftwPlanningAlongsideDescriptorCommits) {
    for (int n : {8, 60, 256, 1000}) {
        std::atomic<int> failures{0};
        std::thread planner([&] {
            std::vector<std::complex<double>> in(n), out(n);
            for (int r = 0; r < kRounds; ++r) {
                auto *x = reinterpret_cast<fftw_complex *>(in.data()),
                     *y = reinterpret_cast<fftw_complex *>(out.data());
                fftw_plan plan = fftw_plan_dft_1d(n, x, y, FFTW_FORWARD, FFTW_ESTIMATE);
                if (plan == nullptr) {
                    ++failures;
                    continue;
                }
                std::fill(in.begin(), in.end(), 0.0);
                in[1] = 1;
                fftw_execute(plan);
                if (!impulse_ok(out.data(), n)) ++failures;
                fftw_destroy_plan(plan);
            }
        });
        std::vector<std::thread> dfti;
        for (int t = 0; t < kDftiThreads; ++t) {
            dfti.emplace_back([&] {
                std::vector<std::complex<double>> data(n);
                for (int r = 0; r < kRounds; ++r) {
                    DFTI_DESCRIPTOR_HANDLE h = nullptr;
                    if (DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n) != DFTI_NO_ERROR ||
                        DftiCommitDescriptor(h) != DFTI_NO_ERROR) {
                        ++failures;
                        DftiFreeDescriptor(&h);
                        continue;
                    }
                    std::fill(data.begin(), data.end(), 0.0);
                    data[1] = 1;
                    if (DftiComputeForward(h, data.data()) != DFTI_NO_ERROR || !impulse_ok(data.data(), n)) ++failures;
                    DftiFreeDescriptor(&h);
                }
            });
        }
        planner.join();
        for (std::thread &t : dfti) t.join();
        EXPECT_EQ(failures.load(), 0) << "n = " << n;
    }
}

}  // namespace
