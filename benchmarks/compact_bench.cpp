// Compact LU without pivoting and compact TRSM over a batch of small matrices against a loop of
// LAPACK/BLAS calls, one matrix at a time, all through libzrv.so.
//
//   compact_bench list   the cases, "name<TAB>peer" per line
//   compact_bench step   each case once after warm-up (run_case, for stepcount.py; marker
//                        compact_bench_ready)
//   compact_bench time   a Markdown table of the fastest of interleaved rounds
#include <zrv_blas_extensions.h>
#include <zrv_lapack_extensions.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" {
// Fortran-convention declarations: every argument goes by pointer, and dtrsm_ also takes one
// hidden length per character argument, which the loop passes as 1 each.
void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
void dtrsm_(const char *side, const char *uplo, const char *transa, const char *diag, const int *m, const int *n,
            const double *alpha, const double *a, const int *lda, double *b, const int *ldb, size_t, size_t, size_t,
            size_t);
}

namespace {
constexpr int kN = 8, kBatch = 64, kFormat = ZRV_COMPACT_SSE;

// The originals (a and b one vector per matrix, ap and bp in packed compact form) beside working
// copies that the cases overwrite; ipiv is shared by every DGETRF call, as its pivots are never
// read.
struct Data {
    std::vector<std::vector<double>> a, b, a_work, b_work;
    std::vector<double> ap, bp, ap_work, bp_work;
    std::vector<int> ipiv = std::vector<int>(kN);
};
Data data;

// Copies the originals over the working copies, so each run starts from the same inputs rather
// than refactoring or re-solving an earlier result.
void reset() { data.a_work = data.a, data.b_work = data.b, data.ap_work = data.ap, data.bp_work = data.bp; }

void prepare() {
    // A fixed seed, so every run times the same matrices.
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> uniform(-1, 1);
    for (int p = 0; p < kBatch; ++p) {
        std::vector<double> a(kN * kN), b(kN * kN);
        for (double &x : a) x = uniform(generator);
        for (double &x : b) x = uniform(generator);
        // Each column stays strictly diagonally dominant: the diagonal is at least 15, the other
        // seven entries sum below 7, so the pivoted loop and the unpivoted compact LU do the same
        // work.
        for (int i = 0; i < kN; ++i) a[i * kN + i] += 2 * kN;  // no interchange in DGETRF
        data.a.push_back(a), data.b.push_back(b);
    }
    std::vector<const double *> a, b;
    for (int p = 0; p < kBatch; ++p) a.push_back(data.a[p].data()), b.push_back(data.b[p].data());
    // The size is taken in bytes and turned into doubles; bp has the same shape as ap.
    data.ap.resize(zrv_dget_size_compact(kN, kN, kFormat, kBatch) / sizeof(double));
    data.bp.resize(data.ap.size());
    // Packs the kBatch separate matrices, through the pointer lists above, into the single buffer
    // a compact call takes.
    zrv_dgepack_compact(102, kN, kN, a.data(), kN, data.ap.data(), kN, kFormat, kBatch);
    zrv_dgepack_compact(102, kN, kN, b.data(), kN, data.bp.data(), kN, kFormat, kBatch);
    reset();
}

// Each case's name and its peer's; the time table divides every even case by the one after it.
const char *const kCases[][2] = {
    {"compact GETRFNP, 64 x (8x8)", "DGETRF loop, 64 x (8x8)"},
    {"DGETRF loop, 64 x (8x8)", "DGETRF loop, 64 x (8x8)"},
    {"compact TRSM L/U/N/N, 64 x (8x8)", "DTRSM loop, 64 x (8x8)"},
    {"DTRSM loop, 64 x (8x8)", "DTRSM loop, 64 x (8x8)"},
};
constexpr int kCaseCount = 4;
}  // namespace

extern "C" {
// noinline and the empty asm keep this call as a marker, after which step mode runs each case
// once.
__attribute__((noinline)) void compact_bench_ready() { __asm__ volatile(""); }

// One case on the working copies (reset() restores them).
__attribute__((noinline)) void run_case(int c) {
    const int n = kN;
    int info = 0;
    const double one = 1;
    switch (c) {
    case 0: zrv_dgetrfnp_compact(102, n, n, data.ap_work.data(), n, &info, kFormat, kBatch); break;
    case 1:
        for (int p = 0; p < kBatch; ++p) dgetrf_(&n, &n, data.a_work[p].data(), &n, data.ipiv.data(), &info);
        break;
    case 2:
        // Both TRSM cases read the unfactored a and ap, which nothing overwrites; only b's working
        // copies change.
        zrv_dtrsm_compact(102, 141, 121, 111, 131, n, n, 1.0, data.ap.data(), n, data.bp_work.data(), n, kFormat,
                          kBatch);
        break;
    case 3:
        for (int p = 0; p < kBatch; ++p)
            dtrsm_("L", "U", "N", "N", &n, &n, &one, data.a[p].data(), &n, data.b_work[p].data(), &n, 1, 1, 1, 1);
        break;
    }
}
}

int main(int argc, char **argv) {
    const char *mode = argc > 1 ? argv[1] : "time";
    if (std::strcmp(mode, "list") == 0) {
        for (const auto &c : kCases) std::printf("%s\t%s\n", c[0], c[1]);
        return 0;
    }
    prepare();
    // This untimed pass leaves its results in the working copies, hence the reset.
    for (int c = 0; c < kCaseCount; ++c) run_case(c);  // loads and resolves everything first
    reset();
    if (std::strcmp(mode, "step") == 0) {
        compact_bench_ready();
        for (int c = 0; c < kCaseCount; ++c) run_case(c);
        return 0;
    }
    // Each round times every case in turn as the mean of 50 runs and keeps the lowest mean seen.
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20, repeats = 50;
    std::vector<double> best(kCaseCount, 1e30);
    for (int r = 0; r < rounds; ++r)
        for (int c = 0; c < kCaseCount; ++c) {
            double total = 0;
            for (int k = 0; k < repeats; ++k) {
                // The copy back happens before the clock starts, so it is not timed.
                reset();
                const auto start = std::chrono::steady_clock::now();
                run_case(c);
                total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            }
            best[c] = std::min(best[c], total / repeats);
        }
    std::printf("| case | microseconds per batch | / peer's |\n|---|---|---|\n");
    for (int c = 0; c < kCaseCount; ++c) {
        // Case 2's peer is 3; the ratio prints as its first four characters, 0.250000 as 0.25.
        const int peer = c % 2 == 0 ? c + 1 : c;
        std::printf("| %s | %.1f | %s |\n", kCases[c][0], best[c],
                    peer == c ? "(peer)" : (std::to_string(best[c] / best[peer]).substr(0, 4)).c_str());
    }
    return 0;
}
