// The vector functions through the library, in each accuracy mode, against a loop over the C
// library's function and against SLEEF's SSE2 functions (a peer only: loaded at run time when
// present, from ZRV_SLEEF_LIBRARY or the system's libsleef.so.3).
//
//   vml_bench list [ONLY]    the cases, one per line ("name<TAB>C library peer<TAB>SLEEF peer")
//   vml_bench step N [ONLY]  one call of every case on N elements, in list order, after
//                            vml_bench_ready (for exact instruction counts, vml_cost.py)
//   vml_bench time [ONLY]    elements per second of every case for n = 1,000 and 100,000, fastest
//                            of interleaved rounds, as a Markdown table with the ratios to the peers
// ONLY, a comma-separated list of function names (Exp,Ln), keeps their cases and drops the rest.
//
// SLEEF's peers at matching accuracy: HA against its 1.0-ulp functions (u10), LA and EP against
// its 3.5-ulp ones (u35) where it has them, else the nearest it has (u10, u05, u15); it has no
// coarser functions.
#include <dlfcn.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zrv_vml.h"

namespace {

constexpr int kLargest = 100000;
std::vector<double> g_double_args(kLargest), g_double_out(kLargest);
std::vector<float> g_float_args(kLargest), g_float_out(kLargest);

using SleefD = __m128d (*)(__m128d);
using SleefF = __m128 (*)(__m128);

struct Case {
    std::string name, libc_peer, sleef_peer;
    void (*run)(const Case &, int n);
    unsigned int mode;
    void (*vd)(int, const double *, double *);
    void (*vs)(int, const float *, float *);
    double (*libc_d)(double);
    float (*libc_f)(float);
    SleefD sleef_d;
    SleefF sleef_f;
};

void run_library(const Case &c, int n) {
    vmlSetMode(c.mode | VML_ERRMODE_IGNORE);
    if (c.vd)
        c.vd(n, g_double_args.data(), g_double_out.data());
    else
        c.vs(n, g_float_args.data(), g_float_out.data());
}
void run_libc(const Case &c, int n) {
    if (c.libc_d)
        for (int i = 0; i < n; ++i) g_double_out[i] = c.libc_d(g_double_args[i]);
    else
        for (int i = 0; i < n; ++i) g_float_out[i] = c.libc_f(g_float_args[i]);
}
void run_sleef(const Case &c, int n) {
    if (c.sleef_d)
        for (int i = 0; i + 2 <= n; i += 2) _mm_storeu_pd(&g_double_out[i], c.sleef_d(_mm_loadu_pd(&g_double_args[i])));
    else
        for (int i = 0; i + 4 <= n; i += 4) _mm_storeu_ps(&g_float_out[i], c.sleef_f(_mm_loadu_ps(&g_float_args[i])));
}

void *sleef_library() {
    const char *path = std::getenv("ZRV_SLEEF_LIBRARY");
    return dlopen(path && *path ? path : "libsleef.so.3", RTLD_NOW | RTLD_LOCAL);
}

// Ordinary arguments of each function (the ones a program calls it with).
struct Function {
    const char *name;
    void (*vd)(int, const double *, double *);
    void (*vs)(int, const float *, float *);
    double (*libc_d)(double);
    float (*libc_f)(float);
    const char *sleef;  // SLEEF's name stem: Sleef_<stem>d2_u10sse2 ...
    double lo, hi;
};
const Function kFunctions[] = {
    {"Exp", vdExp, vsExp, ::exp, ::expf, "exp", -50, 50},
    {"Expm1", vdExpm1, vsExpm1, ::expm1, ::expm1f, "expm1", -5, 5},
    {"Ln", vdLn, vsLn, ::log, ::logf, "log", 1e-3, 1e3},
    {"Log10", vdLog10, vsLog10, ::log10, ::log10f, "log10", 1e-3, 1e3},
    {"Log1p", vdLog1p, vsLog1p, ::log1p, ::log1pf, "log1p", -0.5, 10},
    {"Sin", vdSin, vsSin, ::sin, ::sinf, "sin", -10, 10},
    {"Cos", vdCos, vsCos, ::cos, ::cosf, "cos", -10, 10},
    {"Tan", vdTan, vsTan, ::tan, ::tanf, "tan", -10, 10},
};

// Whether FUNCTION is in the comma-separated list ONLY (every function when ONLY is empty).
bool selected(const char *function, const std::string &only) {
    if (only.empty()) return true;
    return ("," + only + ",").find("," + std::string(function) + ",") != std::string::npos;
}

std::vector<Case> make_cases(const std::string &only) {
    void *sleef = sleef_library();
    std::vector<Case> cases;
    const struct {
        unsigned int bits;
        const char *name, *sleef_accuracy;
    } modes[] = {{VML_HA, "HA", "u10"}, {VML_LA, "LA", "u35"}, {VML_EP, "EP", "u35"}};
    for (const Function &f : kFunctions) {
        if (!selected(f.name, only)) continue;
        for (int precision = 0; precision < 2; ++precision) {
            const bool d = precision == 1;
            const std::string stem = std::string(f.name) + (d ? " d" : " s");
            const std::string libc = stem + " C library loop";
            for (const auto &m : modes) {
                std::string sleef_name;
                void *symbol = nullptr;
                for (const char *accuracy : {m.sleef_accuracy, "u10", "u05", "u15"}) {
                    const std::string s = std::string("Sleef_") + f.sleef + (d ? "d2_" : "f4_") + accuracy + "sse2";
                    if (sleef && (symbol = dlsym(sleef, s.c_str()))) {
                        sleef_name = stem + " SLEEF " + accuracy;
                        break;
                    }
                }
                Case c{stem + " " + m.name, libc,    sleef_name, run_library, m.bits, d ? f.vd : nullptr,
                       d ? nullptr : f.vs,  nullptr, nullptr,    nullptr,     nullptr};
                cases.push_back(c);
                bool known = false;
                for (const Case &k : cases) known = known || k.name == sleef_name;
                if (symbol && !known)
                    cases.push_back({sleef_name, "", "", run_sleef, 0, nullptr, nullptr, nullptr, nullptr,
                                     d ? reinterpret_cast<SleefD>(symbol) : nullptr,
                                     d ? nullptr : reinterpret_cast<SleefF>(symbol)});
            }
            cases.push_back({libc, "", "", run_libc, 0, nullptr, nullptr, d ? f.libc_d : nullptr,
                             d ? nullptr : f.libc_f, nullptr, nullptr});
        }
    }
    return cases;
}

// Arguments for the case's function: spread over its ordinary range by a fixed sequence.
void fill_arguments(const char *function) {
    for (const Function &f : kFunctions) {
        if (std::strncmp(function, f.name, std::strlen(f.name)) != 0 || function[std::strlen(f.name)] != ' ') continue;
        for (int i = 0; i < kLargest; ++i) {
            const double t = std::fmod(i * 0.6180339887498949, 1.0);
            g_double_args[i] = f.lo + (f.hi - f.lo) * t;
            g_float_args[i] = static_cast<float>(g_double_args[i]);
        }
    }
}

}  // namespace

extern "C" __attribute__((noinline)) void run_case(const Case *c, int n) { c->run(*c, n); }

// Reached once every case has run once (tables built, libraries bound): counting starts here.
extern "C" __attribute__((noinline)) void vml_bench_ready() { __asm__ volatile(""); }

int main(int argc, char **argv) {
    const char *mode = argc > 1 ? argv[1] : "time";
    const int only_at = std::strcmp(mode, "step") == 0 ? 3 : 2;
    const std::vector<Case> cases = make_cases(argc > only_at ? argv[only_at] : "");
    if (std::strcmp(mode, "list") == 0) {
        for (const Case &c : cases)
            std::printf("%s\t%s\t%s\n", c.name.c_str(), c.libc_peer.c_str(), c.sleef_peer.c_str());
        return 0;
    }
    for (const Case &c : cases) {
        fill_arguments(c.name.c_str());
        run_case(&c, 8);
    }
    vml_bench_ready();
    if (std::strcmp(mode, "step") == 0) {
        const int n = argc > 2 ? std::atoi(argv[2]) : 1000;
        for (const Case &c : cases) {
            fill_arguments(c.name.c_str());
            run_case(&c, n);
        }
        return 0;
    }
    std::printf("| case | n | million elements per second | time / C library loop's | time / SLEEF's |\n");
    std::printf("|---|---|---|---|---|\n");
    for (int n : {1000, kLargest}) {
        std::vector<double> best(cases.size(), 1e300);
        const int calls = 400000 / n, rounds = 3;
        for (int round = 0; round < rounds; ++round) {
            for (size_t i = 0; i < cases.size(); ++i) {
                fill_arguments(cases[i].name.c_str());
                const auto start = std::chrono::steady_clock::now();
                for (int k = 0; k < calls; ++k) run_case(&cases[i], n);
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                best[i] = std::min(best[i], took.count() / (double(calls) * n));
            }
        }
        auto find = [&](const std::string &name) {
            for (size_t j = 0; j < cases.size(); ++j)
                if (cases[j].name == name) return best[j];
            return 0.0;
        };
        for (size_t i = 0; i < cases.size(); ++i) {
            const double libc = find(cases[i].libc_peer), sleef = find(cases[i].sleef_peer);
            char libc_ratio[32] = "(peer)", sleef_ratio[32] = "";
            if (libc > 0) std::snprintf(libc_ratio, sizeof libc_ratio, "%.2f", best[i] / libc);
            if (sleef > 0) std::snprintf(sleef_ratio, sizeof sleef_ratio, "%.2f", best[i] / sleef);
            std::printf("| %s | %d | %.1f | %s | %s |\n", cases[i].name.c_str(), n, 1e-6 / best[i], libc_ratio,
                        sleef_ratio);
        }
    }
    return 0;
}
