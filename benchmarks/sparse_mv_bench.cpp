// zrv_sparse_d_mv (the reference back-end's, through the library) against a plain C loop over the
// same CSR arrays, on the 5-point Laplacian of a G x G grid: y := A x.
//
//   sparse_mv_bench step [G]    one call each of run_plain, run_optimized (the handle after
//                               zrv_sparse_optimize) and run_unoptimized after sparse_mv_bench_ready
//                               (exact instruction counts: sparse_mv_cost.py)
//   sparse_mv_bench time [ROUNDS]  for G = 16, 32, 64: 1000 products each way, fastest of ROUNDS
//                               rounds, as a Markdown table
#include <zrv_sparse_blas.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kProducts = 1000;

struct Problem {
    int n;
    std::vector<int> starts, cols;
    std::vector<double> values, x, y;
    sparse_matrix_t optimized = nullptr, plain_handle = nullptr;
    explicit Problem(int g) : n(g * g), x(size_t(g) * g), y(size_t(g) * g) {
        for (int i = 0; i < g; ++i)
            for (int j = 0; j < g; ++j) {
                const int row = i * g + j;
                starts.push_back(int(cols.size()));
                auto put = [&](int c, double v) { cols.push_back(c), values.push_back(v); };
                if (i > 0) put(row - g, -1);
                if (j > 0) put(row - 1, -1);
                put(row, 4);
                if (j + 1 < g) put(row + 1, -1);
                if (i + 1 < g) put(row + g, -1);
            }
        starts.push_back(int(cols.size()));
        for (int i = 0; i < n; ++i) x[size_t(i)] = std::sin(i + 1.0);
        const matrix_descr general = {SPARSE_MATRIX_TYPE_GENERAL, SPARSE_FILL_MODE_FULL, SPARSE_DIAG_NON_UNIT};
        for (sparse_matrix_t *h : {&optimized, &plain_handle})
            zrv_sparse_d_create_csr(h, SPARSE_INDEX_BASE_ZERO, n, n, starts.data(), starts.data() + 1, cols.data(),
                                    values.data());
        zrv_sparse_set_mv_hint(optimized, SPARSE_OPERATION_NON_TRANSPOSE, general, kProducts);
        zrv_sparse_optimize(optimized);
    }
    ~Problem() {
        zrv_sparse_destroy(optimized);
        zrv_sparse_destroy(plain_handle);
    }
};

const matrix_descr kGeneral = {SPARSE_MATRIX_TYPE_GENERAL, SPARSE_FILL_MODE_FULL, SPARSE_DIAG_NON_UNIT};

}  // namespace

// Not inlined: sparse_mv_cost.py counts the instructions of each call.
extern "C" __attribute__((noinline)) void run_plain(Problem *p) {
    const int *s = p->starts.data(), *c = p->cols.data();
    const double *v = p->values.data(), *x = p->x.data();
    double *y = p->y.data();
    for (int i = 0; i < p->n; ++i) {
        double sum = 0;
        for (int k = s[i]; k < s[i + 1]; ++k) sum += v[k] * x[c[k]];
        y[i] = sum;
    }
}
extern "C" __attribute__((noinline)) int run_optimized(Problem *p) {
    return zrv_sparse_d_mv(SPARSE_OPERATION_NON_TRANSPOSE, 1, p->optimized, kGeneral, p->x.data(), 0, p->y.data());
}
extern "C" __attribute__((noinline)) int run_unoptimized(Problem *p) {
    return zrv_sparse_d_mv(SPARSE_OPERATION_NON_TRANSPOSE, 1, p->plain_handle, kGeneral, p->x.data(), 0, p->y.data());
}
// Reached once the problems are set up and each routine has run once: counting starts here.
extern "C" __attribute__((noinline)) void sparse_mv_bench_ready() { __asm__ volatile(""); }

int main(int argc, char **argv) {
    const bool step = argc > 1 && std::strcmp(argv[1], "step") == 0;
    std::vector<int> grids;
    if (step)
        grids.push_back(argc > 2 ? std::atoi(argv[2]) : 32);
    else
        grids = {16, 32, 64};
    std::vector<Problem *> problems;
    for (int g : grids) {
        Problem *p = new Problem(g);
        // Warm-up (resolves the entries), and the three must agree.
        run_plain(p);
        const std::vector<double> want = p->y;
        for (int (*run)(Problem *) : {run_optimized, run_unoptimized}) {
            std::fill(p->y.begin(), p->y.end(), 0.0);
            if (run(p) != SPARSE_STATUS_SUCCESS || p->y != want) {
                std::fprintf(stderr, "G = %d: the library's product differs from the plain loop's\n", g);
                return 1;
            }
        }
        problems.push_back(p);
    }
    sparse_mv_bench_ready();
    if (step) {
        run_plain(problems[0]);
        run_optimized(problems[0]);
        run_unoptimized(problems[0]);
        return 0;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf(
        "| grid | rows | plain loop, us per product | zrv_sparse_d_mv optimized, us | time / loop's |"
        " not optimized, us | time / loop's |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (Problem *p : problems) {
        double best[3] = {1e300, 1e300, 1e300};
        for (int round = 0; round < rounds; ++round)
            for (int way = 0; way < 3; ++way) {
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < kProducts; ++i) {
                    if (way == 0)
                        run_plain(p);
                    else if (way == 1)
                        run_optimized(p);
                    else
                        run_unoptimized(p);
                }
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                best[way] = std::min(best[way], took.count() / kProducts);
            }
        const int g = int(std::lround(std::sqrt(double(p->n))));
        std::printf("| %dx%d | %d | %.2f | %.2f | %.2f | %.2f | %.2f |\n", g, g, p->n, best[0] * 1e6, best[1] * 1e6,
                    best[1] / best[0], best[2] * 1e6, best[2] / best[0]);
    }
    for (Problem *p : problems) delete p;
    return 0;
}
