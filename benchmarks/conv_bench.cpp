// Convolution through the library (the reference back-end): the FFT mode against the direct mode
// of vsldConvExec1D for x and y of n points each (the full 2n - 1 outputs), n around the sizes
// where the two cross, and what the automatic mode does there. Times are the fastest of ROUNDS
// interleaved rounds in one run; their ratio is what the report is for.
//
//   conv_bench [ROUNDS]     a Markdown table on standard output
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "zrv_vsl.h"

namespace {

// Seconds for one execution of a task, fastest over `rounds`, each round long enough to time.
double fastest(VSLConvTaskPtr task, const std::vector<double> &x, std::vector<double> &z, int repeats) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r)
        if (vsldConvExec1D(task, x.data(), 1, x.data(), 1, z.data(), 1) != VSL_STATUS_OK) return -1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / repeats;
}

}  // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const int sizes[] = {4, 8, 16, 32, 64, 128, 256, 1024};
    const int modes[] = {VSL_CONV_MODE_DIRECT, VSL_CONV_MODE_FFT, VSL_CONV_MODE_AUTO};
    std::printf("| n | direct (us) | FFT (us) | FFT / direct | automatic (us) |\n|---|---|---|---|---|\n");
    for (int n : sizes) {
        std::vector<double> x(static_cast<size_t>(n)), z(static_cast<size_t>(2 * n - 1));
        for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = 1.0 / (i + 1);
        VSLConvTaskPtr task[3] = {nullptr, nullptr, nullptr};
        double best[3] = {1e300, 1e300, 1e300};
        for (int m = 0; m < 3; ++m)
            if (vsldConvNewTask1D(&task[m], modes[m], n, n, 2 * n - 1) != VSL_STATUS_OK) {
                std::fprintf(stderr, "n = %d: no task\n", n);
                return 1;
            }
        // Work of about 2^22 multiply-adds per round for the direct mode, at least one execution.
        const int repeats = std::max(1, (1 << 22) / (n * n));
        for (int round = 0; round < rounds; ++round)
            for (int m = 0; m < 3; ++m) best[m] = std::min(best[m], fastest(task[m], x, z, repeats));
        if (best[0] < 0 || best[1] < 0 || best[2] < 0) {
            std::fprintf(stderr, "n = %d: execution failed\n", n);
            return 1;
        }
        std::printf("| %d | %.2f | %.2f | %.2f | %.2f |\n", n, best[0] * 1e6, best[1] * 1e6, best[1] / best[0],
                    best[2] * 1e6);
        for (VSLConvTaskPtr &t : task) vslConvDeleteTask(&t);
    }
    return 0;
}
