// The direct solver through libzrv.so (duraduv, phase 13: ordering, factorisation and solve of
// one right-hand side) against CHOLMOD and UMFPACK called directly on the same 2-D Laplacian of
// about 10^5 unknowns: mtype 2 against CHOLMOD, mtype 11 against UMFPACK, both with minimum
// degree ordering and without refinement, so that both sides do the same work. Repetitions
// alternate between the two sides; the report gives each side's median processor time and the
// median of the per-repetition ratios.
//
//   sparse_direct_bench [REPORT.md]
#include <dlfcn.h>
#include <suitesparse/cholmod.h>
#include <suitesparse/umfpack.h>
#include <zrv_sparse_solvers.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kGrid = 316;  // 99856 unknowns
constexpr int kRepetitions = 3;

// The 5-point Laplacian in CSR, one-based as the solver takes it: full (mtype 11) or its upper
// triangle (mtype 2); zero-based copies for the direct calls (CSR of a symmetric matrix is also
// its CSC, and the upper triangle's CSR is the lower triangle's CSC).
struct Matrix {
    int n = 0;
    std::vector<int> ia, ja, p, i;
    std::vector<double> a;
};

Matrix laplacian(bool upper) {
    Matrix m;
    m.n = kGrid * kGrid;
    m.ia.push_back(1);
    for (int r = 0; r < m.n; ++r) {
        const int x = r / kGrid, y = r % kGrid;
        const int neighbours[5] = {x > 0 ? r - kGrid : -1, y > 0 ? r - 1 : -1, r, y + 1 < kGrid ? r + 1 : -1,
                                   x + 1 < kGrid ? r + kGrid : -1};
        for (int c : neighbours) {
            if (c < 0 || (upper && c < r)) continue;
            m.ja.push_back(c + 1);
            m.a.push_back(c == r ? 4.0 : -1.0);
        }
        m.ia.push_back(static_cast<int>(m.ja.size()) + 1);
    }
    for (int v : m.ia) m.p.push_back(v - 1);
    for (int v : m.ja) m.i.push_back(v - 1);
    return m;
}

// Processor time of the process (all threads): the machine is shared, and wall-clock time would
// mostly measure the other processes.
double now() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double through_library(const Matrix &m, int mtype, std::vector<double> &b, std::vector<double> &x) {
    void *pt[64] = {};
    int iparm[64], maxfct = 1, mnum = 1, phase = 13, nrhs = 1, msglvl = 0, error = 0;
    duraduvinit(pt, &mtype, iparm);
    iparm[1] = 0;  // minimum degree, as the direct calls use
    iparm[7] = 0;  // no refinement: the direct calls make none
    const double start = now();
    duraduv(pt, &maxfct, &mnum, &mtype, &phase, &m.n, m.a.data(), m.ia.data(), m.ja.data(), nullptr, &nrhs, iparm,
            &msglvl, b.data(), x.data(), &error);
    phase = -1;
    duraduv(pt, &maxfct, &mnum, &mtype, &phase, &m.n, nullptr, nullptr, nullptr, nullptr, &nrhs, iparm, &msglvl,
            nullptr, nullptr, &error);
    const double elapsed = now() - start;
    if (error != 0) {
        std::fprintf(stderr, "duraduv failed: %d\n", error);
        std::exit(1);
    }
    return elapsed;
}

template <typename F>
F *lookup(void *library, const char *name) {
    void *f = dlsym(library, name);
    if (f == nullptr) {
        std::fprintf(stderr, "missing %s\n", name);
        std::exit(1);
    }
    return reinterpret_cast<F *>(f);
}

double with_cholmod(void *library, const Matrix &m, std::vector<double> &b, std::vector<double> &x) {
    cholmod_common common;
    const double start = now();
    lookup<decltype(cholmod_start)>(library, "cholmod_start")(&common);
    common.nmethods = 1;
    common.method[0].ordering = CHOLMOD_AMD;
    common.postorder = 1;
    cholmod_sparse a{};
    a.nrow = a.ncol = m.n;
    a.nzmax = m.i.size();
    a.p = const_cast<int *>(m.p.data());
    a.i = const_cast<int *>(m.i.data());
    a.x = const_cast<double *>(m.a.data());
    a.stype = -1;
    a.itype = CHOLMOD_INT;
    a.xtype = CHOLMOD_REAL;
    a.dtype = CHOLMOD_DOUBLE;
    a.sorted = a.packed = 1;
    cholmod_factor *l = lookup<decltype(cholmod_analyze)>(library, "cholmod_analyze")(&a, &common);
    lookup<decltype(cholmod_factorize)>(library, "cholmod_factorize")(&a, l, &common);
    cholmod_dense rhs{};
    rhs.nrow = rhs.nzmax = rhs.d = m.n;
    rhs.ncol = 1;
    rhs.x = b.data();
    rhs.xtype = CHOLMOD_REAL;
    rhs.dtype = CHOLMOD_DOUBLE;
    cholmod_dense *solution = lookup<decltype(cholmod_solve)>(library, "cholmod_solve")(CHOLMOD_A, l, &rhs, &common);
    std::copy_n(static_cast<double *>(solution->x), m.n, x.data());
    lookup<decltype(cholmod_free_dense)>(library, "cholmod_free_dense")(&solution, &common);
    lookup<decltype(cholmod_free_factor)>(library, "cholmod_free_factor")(&l, &common);
    lookup<decltype(cholmod_finish)>(library, "cholmod_finish")(&common);
    return now() - start;
}

double with_umfpack(void *library, const Matrix &m, std::vector<double> &b, std::vector<double> &x) {
    double control[UMFPACK_CONTROL], info[UMFPACK_INFO];
    void *symbolic = nullptr, *numeric = nullptr;
    const double start = now();
    lookup<decltype(umfpack_di_defaults)>(library, "umfpack_di_defaults")(control);
    control[UMFPACK_ORDERING] = UMFPACK_ORDERING_AMD;
    control[UMFPACK_IRSTEP] = 0;
    lookup<decltype(umfpack_di_symbolic)>(library, "umfpack_di_symbolic")(m.n, m.n, m.p.data(), m.i.data(), m.a.data(),
                                                                          &symbolic, control, info);
    lookup<decltype(umfpack_di_numeric)>(library, "umfpack_di_numeric")(m.p.data(), m.i.data(), m.a.data(), symbolic,
                                                                        &numeric, control, info);
    lookup<decltype(umfpack_di_solve)>(library, "umfpack_di_solve")(UMFPACK_A, m.p.data(), m.i.data(), m.a.data(),
                                                                    x.data(), b.data(), numeric, control, info);
    lookup<decltype(umfpack_di_free_numeric)>(library, "umfpack_di_free_numeric")(&numeric);
    lookup<decltype(umfpack_di_free_symbolic)>(library, "umfpack_di_free_symbolic")(&symbolic);
    return now() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double residual(const Matrix &full, const std::vector<double> &x, const std::vector<double> &b) {
    double worst = 0;
    for (int r = 0; r < full.n; ++r) {
        double s = b[r];
        for (int k = full.p[r]; k < full.p[r + 1]; ++k) s -= full.a[k] * x[full.i[k]];
        worst = std::max(worst, std::fabs(s));
    }
    return worst;
}

}  // namespace

int main(int argc, char **argv) {
    void *cholmod = dlopen(ZRV_BENCH_CHOLMOD, RTLD_NOW | RTLD_LOCAL);
    void *umfpack = dlopen(ZRV_BENCH_UMFPACK, RTLD_NOW | RTLD_LOCAL);
    if (cholmod == nullptr || umfpack == nullptr) {
        std::fprintf(stderr, "cannot open SuiteSparse: %s\n", dlerror());
        return 1;
    }
    const Matrix upper = laplacian(true), full = laplacian(false);
    std::vector<double> b(full.n, 1.0), x(full.n), y(full.n);
    std::string report =
        "| problem | through the library (CPU s) | direct (CPU s) | median ratio | max residual |\n"
        "|---|---|---|---|---|\n";
    struct Row {
        const char *name;
        int mtype;
        const Matrix *matrix;
        void *library;
        double (*direct)(void *, const Matrix &, std::vector<double> &, std::vector<double> &);
    } rows[] = {{"2-D Laplacian, 99856 unknowns: mtype 2 / CHOLMOD", 2, &upper, cholmod, with_cholmod},
                {"2-D Laplacian, 99856 unknowns: mtype 11 / UMFPACK", 11, &full, umfpack, with_umfpack}};
    for (const Row &row : rows) {
        std::vector<double> ours, theirs, ratios;
        for (int r = 0; r < kRepetitions; ++r) {
            ours.push_back(through_library(*row.matrix, row.mtype, b, x));
            theirs.push_back(row.direct(row.library, *row.matrix, b, y));
            ratios.push_back(ours.back() / theirs.back());
        }
        char line[512];
        std::snprintf(line, sizeof line, "| %s | %.3f | %.3f | %.3f | %.1e / %.1e |\n", row.name, median(ours),
                      median(theirs), median(ratios), residual(full, x, b), residual(full, y, b));
        report += line;
        std::fputs(line, stdout);
        std::fflush(stdout);
    }
    if (argc > 1) {
        if (std::FILE *f = std::fopen(argv[1], "w")) {
            std::fputs(report.c_str(), f);
            std::fclose(f);
        }
    }
    std::fputs(report.c_str(), stdout);
    return 0;
}
