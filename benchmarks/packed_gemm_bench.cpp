// Packed GEMM through the library (the reference back-end's dgemm_pack/dgemm_compute) against
// plain dgemm_ (OpenBLAS's, through the library) for many small products with one A: C_i := alpha
// A B_i, column-major, no transposition, N x N x N.
//
//   packed_gemm_bench step SIZE...   one call each of run_plain, run_pack and run_packed per size,
//                                    after packed_gemm_bench_ready (exact instruction counts:
//                                    packed_gemm_cost.py)
//   packed_gemm_bench time [ROUNDS]  for N = 8, 16, 32, 64: 1000 products with different B, A
//                                    packed once (the packing counted), fastest of ROUNDS rounds,
//                                    as a Markdown table
#include <zrv_blas_extensions.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

extern "C" void dgemm_(const char *, const char *, const int *, const int *, const int *, const double *,
                       const double *, const int *, const double *, const int *, const double *, double *, const int *,
                       size_t, size_t);

namespace {

constexpr int kProducts = 1000;
const double kAlpha = 1.5, kBeta = 0;

struct Problem {
    int n;
    std::vector<double> a, b, c;  // b: kProducts matrices (one when stepping)
    double *packed = nullptr;
    Problem(int size, int products) : n(size), a(size_t(size) * size), b(size_t(size) * size * products), c(a.size()) {
        std::mt19937 g(static_cast<unsigned>(size));
        std::uniform_real_distribution<double> u(-1, 1);
        for (double &x : a) x = u(g);
        for (double &x : b) x = u(g);
        const char id = 'A';
        packed = dgemm_alloc(&id, &n, &n, &n, 1);
    }
    ~Problem() { dgemm_free(packed); }
    const double *b_at(int i) const { return b.data() + size_t(i) * n * n; }
};

}  // namespace

// Not inlined: packed_gemm_cost.py counts the instructions of each call.
extern "C" __attribute__((noinline)) void run_plain(Problem *p, int i) {
    const char plain = 'N';
    dgemm_(&plain, &plain, &p->n, &p->n, &p->n, &kAlpha, p->a.data(), &p->n, p->b_at(i), &p->n, &kBeta, p->c.data(),
           &p->n, 1, 1);
}
extern "C" __attribute__((noinline)) void run_pack(Problem *p) {
    const char id = 'A', plain = 'N';
    dgemm_pack(&id, &plain, &p->n, &p->n, &p->n, &kAlpha, p->a.data(), &p->n, p->packed, 1, 1);
}
extern "C" __attribute__((noinline)) void run_packed(Problem *p, int i) {
    const char packed = 'P', plain = 'N';
    dgemm_compute(&packed, &plain, &p->n, &p->n, &p->n, p->packed, &p->n, p->b_at(i), &p->n, &kBeta, p->c.data(),
                  &p->n, 1, 1);
}
// Reached once every problem is set up and each routine has run once: counting starts here.
extern "C" __attribute__((noinline)) void packed_gemm_bench_ready() { __asm__ volatile(""); }

int main(int argc, char **argv) {
    const bool step = argc > 1 && std::strcmp(argv[1], "step") == 0;
    std::vector<int> sizes;
    if (step)
        for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    else
        sizes = {8, 16, 32, 64};
    std::vector<Problem *> problems;
    for (int n : sizes) {
        Problem *p = new Problem(n, step ? 1 : kProducts);
        if (p->packed == nullptr) return 1;
        // Warm-up, and the two ways must agree.
        run_plain(p, 0);
        const std::vector<double> plain = p->c;
        run_pack(p);
        run_packed(p, 0);
        double largest = 0;
        for (size_t i = 0; i < plain.size(); ++i) largest = std::max(largest, std::abs(plain[i] - p->c[i]));
        if (largest > 1e-12 * n) {
            std::fprintf(stderr, "N = %d: packed and plain products differ by %g\n", n, largest);
            return 1;
        }
        problems.push_back(p);
    }
    packed_gemm_bench_ready();
    if (step) {
        for (Problem *p : problems) {
            run_plain(p, 0);
            run_pack(p);
            run_packed(p, 0);
        }
        return 0;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("| N | dgemm_, us per product | pack once + dgemm_compute, us per product | time / dgemm_'s |\n");
    std::printf("|---|---|---|---|\n");
    for (Problem *p : problems) {
        double plain = 1e300, packed = 1e300;
        for (int round = 0; round < rounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kProducts; ++i) run_plain(p, i);
            std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            plain = std::min(plain, took.count() / kProducts);
            start = std::chrono::steady_clock::now();
            run_pack(p);
            for (int i = 0; i < kProducts; ++i) run_packed(p, i);
            took = std::chrono::steady_clock::now() - start;
            packed = std::min(packed, took.count() / kProducts);
        }
        std::printf("| %d | %.2f | %.2f | %.2f |\n", p->n, plain * 1e6, packed * 1e6, packed / plain);
    }
    for (Problem *p : problems) delete p;
    return 0;
}
