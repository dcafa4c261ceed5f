// The vector functions through the library, in each accuracy mode, against a loop over the C
// library's function (for the arithmetic operators, which have none, a plain C loop) and against
// SLEEF's SSE2 functions (a peer only: loaded at run time when present, from ZRV_SLEEF_LIBRARY or
// the system's libsleef.so.3).
//
//   vml_bench list [ONLY]    the cases, one per line ("name<TAB>C loop peer<TAB>SLEEF peer")
//   vml_bench step N [ONLY]  one call of every case on N elements, in list order, after
//                            vml_bench_ready (for exact instruction counts, vml_cost.py)
//   vml_bench time [ONLY]    elements per second of every case for n = 1,000 and 100,000, fastest
//                            of interleaved rounds, as a Markdown table with the ratios to the peers
// ONLY, a comma-separated list of function names (Exp,Ln), keeps their cases and drops the rest.
//
// SLEEF's peers at matching accuracy: HA against its 1.0-ulp functions (u10), LA and EP against
// its 3.5-ulp ones (u35) where it has them, else the nearest it has (u10, u05, u15, or the exact
// functions' unsuffixed names); it has no coarser functions.
#include <dlfcn.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "zrv_vml.h"

namespace {

constexpr int kLargest = 100000;
std::vector<double> g_double_args(kLargest), g_double_args2(kLargest), g_double_out(kLargest),
    g_double_out2(kLargest);
std::vector<float> g_float_args(kLargest), g_float_args2(kLargest), g_float_out(kLargest), g_float_out2(kLargest);

using SleefD = __m128d (*)(__m128d);
using SleefF = __m128 (*)(__m128);
using SleefD2 = __m128d (*)(__m128d, __m128d);
using SleefF2 = __m128 (*)(__m128, __m128);
// SLEEF's sincos returns both vectors in one structure.
struct SleefPairD {
    __m128d x, y;
};
struct SleefPairF {
    __m128 x, y;
};

// A case: its name, its peers' names, the arguments' ranges (the second argument's for the
// functions of two; a scalar argument is lo2), and the call on the first n elements.
struct Case {
    std::string name, libc_peer, sleef_peer;
    double lo, hi, lo2, hi2;
    std::function<void(int)> run;
};

void *sleef_library() {
    const char *path = std::getenv("ZRV_SLEEF_LIBRARY");
    return dlopen(path && *path ? path : "libsleef.so.3", RTLD_NOW | RTLD_LOCAL);
}

// The C library's side of the functions it lacks (SLEEF lacks them too: no symbol has their stems,
// so their SLEEF column stays empty).
double inv_sqrt(double x) { return 1 / std::sqrt(x); }
float inv_sqrtf(float x) { return 1 / std::sqrt(x); }
double inv_cbrt(double x) { return 1 / std::cbrt(x); }
float inv_cbrtf(float x) { return 1 / std::cbrt(x); }

// The C library lacks the inverse error functions: what a program writes instead is the usual
// closed-form start (relative error below 0.2%) and two Halley steps on erf, or on erfc in the
// tails; Y = 1 - |x|, given exactly by the caller where it can.
double inverse_erf(double x, double y) {
    const double l = std::log(y * (2 - y)), b = 4.330746750799873 + l / 2, a = std::fabs(x);
    double t = std::sqrt(std::sqrt(b * b - l / 0.147) - b);
    for (int i = 0; i < 2; ++i) {
        const double slope = 1.1283791670955126 * std::exp(-t * t);
        const double d = a < 0.5 ? (std::erf(t) - a) / slope : (y - std::erfc(t)) / slope;
        t -= d / (1 + t * d);
    }
    return std::copysign(t, x);
}
double erfinv_d(double x) { return inverse_erf(x, 1 - std::fabs(x)); }
double erfcinv_d(double y) { return y <= 1 ? inverse_erf(1 - y, y) : -inverse_erf(y - 1, 2 - y); }
double cdfnorminv_d(double p) { return -1.4142135623730951 * erfcinv_d(2 * p); }
float erfinv_f(float x) { return static_cast<float>(erfinv_d(x)); }
float erfcinv_f(float y) { return static_cast<float>(erfcinv_d(y)); }
float cdfnorminv_f(float p) { return static_cast<float>(cdfnorminv_d(p)); }

// Ordinary arguments of each function (the ones a program calls it with).
struct Function {
    const char *name;
    void (*vd)(int, const double *, double *);
    void (*vs)(int, const float *, float *);
    double (*libc_d)(double);
    float (*libc_f)(float);
    const char *sleef;  // SLEEF's name stem: Sleef_<stem>d2_u10sse2 ..., "" for none
    double lo, hi;
};
// CdfNorm's C library loop: erfc(-x/sqrt 2)/2.
double cdfnorm_d(double x) { return 0.5 * std::erfc(-x * 0.70710678118654752); }
float cdfnorm_f(float x) { return 0.5f * std::erfc(-x * 0.707106781f); }
const Function kFunctions[] = {
    {"Exp", vdExp, vsExp, ::exp, ::expf, "exp", -50, 50},
    {"Expm1", vdExpm1, vsExpm1, ::expm1, ::expm1f, "expm1", -5, 5},
    {"Ln", vdLn, vsLn, ::log, ::logf, "log", 1e-3, 1e3},
    {"Log10", vdLog10, vsLog10, ::log10, ::log10f, "log10", 1e-3, 1e3},
    {"Log1p", vdLog1p, vsLog1p, ::log1p, ::log1pf, "log1p", -0.5, 10},
    {"Floor", vdFloor, vsFloor, ::floor, ::floorf, "floor", -1e3, 1e3},
    {"Ceil", vdCeil, vsCeil, ::ceil, ::ceilf, "ceil", -1e3, 1e3},
    {"Trunc", vdTrunc, vsTrunc, ::trunc, ::truncf, "trunc", -1e3, 1e3},
    {"Round", vdRound, vsRound, ::round, ::roundf, "round", -1e3, 1e3},
    {"Rint", vdRint, vsRint, ::rint, ::rintf, "rint", -1e3, 1e3},
    {"NearbyInt", vdNearbyInt, vsNearbyInt, ::nearbyint, ::nearbyintf, "rint", -1e3, 1e3},
    {"Frac", vdFrac, vsFrac, [](double x) { return x - ::trunc(x); }, [](float x) { return x - ::truncf(x); }, "",
     -1e3, 1e3},
    {"Abs", vdAbs, vsAbs, ::fabs, ::fabsf, "fabs", -1e3, 1e3},
    {"Inv", vdInv, vsInv, [](double x) { return 1 / x; }, [](float x) { return 1 / x; }, "", 1e-3, 1e3},
    {"Sqr", vdSqr, vsSqr, [](double x) { return x * x; }, [](float x) { return x * x; }, "", -1e3, 1e3},
    {"Atan", vdAtan, vsAtan, ::atan, ::atanf, "atan", -20, 20},
    {"Sqrt", vdSqrt, vsSqrt, ::sqrt, ::sqrtf, "sqrt", 0, 1e4},
    {"InvSqrt", vdInvSqrt, vsInvSqrt, inv_sqrt, inv_sqrtf, "", 1e-3, 1e4},
    {"Cbrt", vdCbrt, vsCbrt, ::cbrt, ::cbrtf, "cbrt", -1e4, 1e4},
    {"InvCbrt", vdInvCbrt, vsInvCbrt, inv_cbrt, inv_cbrtf, "", 1e-3, 1e4},
    {"Sinh", vdSinh, vsSinh, ::sinh, ::sinhf, "sinh", -20, 20},
    {"Cosh", vdCosh, vsCosh, ::cosh, ::coshf, "cosh", -20, 20},
    {"Tanh", vdTanh, vsTanh, ::tanh, ::tanhf, "tanh", -5, 5},
    {"Erf", vdErf, vsErf, ::erf, ::erff, "erf", -5, 5},
    {"Erfc", vdErfc, vsErfc, ::erfc, ::erfcf, "erfc", -3, 9},
    {"CdfNorm", vdCdfNorm, vsCdfNorm, cdfnorm_d, cdfnorm_f, "", -12, 4},
    {"ErfInv", vdErfInv, vsErfInv, erfinv_d, erfinv_f, "", -0.99, 0.99},
    {"ErfcInv", vdErfcInv, vsErfcInv, erfcinv_d, erfcinv_f, "", 1e-3, 1.999},
    {"CdfNormInv", vdCdfNormInv, vsCdfNormInv, cdfnorminv_d, cdfnorminv_f, "", 1e-3, 0.999},
    {"Sin", vdSin, vsSin, ::sin, ::sinf, "sin", -10, 10},
    {"Cos", vdCos, vsCos, ::cos, ::cosf, "cos", -10, 10},
    {"Tan", vdTan, vsTan, ::tan, ::tanf, "tan", -10, 10},
};

// Functions of two arguments: their vector forms, the C library's, SLEEF's stem, and the ranges.
// The arithmetic operators have no C library function: their peer is a plain C loop (LOOP_D,
// LOOP_F) that the compiler sees whole.
struct Function2 {
    const char *name;
    void (*vd)(int, const double *, const double *, double *);
    void (*vs)(int, const float *, const float *, float *);
    double (*libc_d)(double, double);
    float (*libc_f)(float, float);
    const char *sleef;
    double lo, hi, lo2, hi2;
    void (*loop_d)(int), (*loop_f)(int);
};
#define ZRV_BENCH_OPERATOR(name, op, lo2)                                                                        \
    {                                                                                                            \
        #name, vd##name, vs##name, nullptr, nullptr, "", -1e3, 1e3, lo2, 1e3,                                    \
            [](int n) {                                                                                          \
                for (int i = 0; i < n; ++i) g_double_out[i] = g_double_args[i] op g_double_args2[i];             \
            },                                                                                                   \
            [](int n) {                                                                                          \
                for (int i = 0; i < n; ++i) g_float_out[i] = g_float_args[i] op g_float_args2[i];                \
            }                                                                                                    \
    }
const Function2 kTwoArgumentFunctions[] = {
    {"Pow", vdPow, vsPow, ::pow, ::powf, "pow", 0.01, 100, -5, 5, nullptr, nullptr},
    {"Atan2", vdAtan2, vsAtan2, ::atan2, ::atan2f, "atan2", -10, 10, -10, 10, nullptr, nullptr},
    ZRV_BENCH_OPERATOR(Add, +, -1e3),
    ZRV_BENCH_OPERATOR(Sub, -, -1e3),
    ZRV_BENCH_OPERATOR(Mul, *, -1e3),
    ZRV_BENCH_OPERATOR(Div, /, 1e-3),
};

// Whether FUNCTION is in the comma-separated list ONLY (every function when ONLY is empty).
bool selected(const char *function, const std::string &only) {
    if (only.empty()) return true;
    return ("," + only + ",").find("," + std::string(function) + ",") != std::string::npos;
}

const struct Mode {
    unsigned int bits;
    const char *name, *sleef_accuracy;
} kModes[] = {{VML_HA, "HA", "u10"}, {VML_LA, "LA", "u35"}, {VML_EP, "EP", "u35"}};

// SLEEF's function STEM in precision D at the mode's accuracy, or the nearest it has ("": the
// functions whose results are exact have no accuracy in their names); NAME gets its case name.
void *sleef_function(void *sleef, const char *stem, bool d, const Mode &m, const std::string &prefix,
                     std::string &name) {
    if (!sleef || !*stem) return nullptr;
    for (const char *accuracy : {m.sleef_accuracy, "u10", "u05", "u15", ""}) {
        const std::string s = std::string("Sleef_") + stem + (d ? "d2_" : "f4_") + accuracy + "sse2";
        if (void *symbol = dlsym(sleef, s.c_str())) {
            name = prefix + " SLEEF " + (*accuracy ? accuracy : "exact");
            return symbol;
        }
    }
    return nullptr;
}

// The cases of one function in one precision: the library in each mode, SLEEF at each accuracy
// once, and the C library loop last. LIBRARY(mode bits), SLEEF_RUN(symbol) and LIBC make the runs.
template <typename Library, typename SleefRun>
void add_cases(std::vector<Case> &cases, void *sleef, const char *function, const char *stem, bool d,
               const double (&range)[4], Library library, SleefRun sleef_run, std::function<void(int)> libc,
               const char *libc_kind = "C library loop") {
    const std::string prefix = std::string(function) + (d ? " d" : " s");
    const std::string libc_name = prefix + " " + libc_kind;
    for (const Mode &m : kModes) {
        std::string sleef_name;
        void *symbol = sleef_function(sleef, stem, d, m, prefix, sleef_name);
        cases.push_back({prefix + " " + m.name, libc_name, sleef_name, range[0], range[1], range[2], range[3],
                         library(m.bits)});
        bool known = false;
        for (const Case &k : cases) known = known || k.name == sleef_name;
        if (symbol && !known)
            cases.push_back({sleef_name, "", "", range[0], range[1], range[2], range[3], sleef_run(symbol)});
    }
    cases.push_back({libc_name, "", "", range[0], range[1], range[2], range[3], libc});
}

std::vector<Case> make_cases(const std::string &only) {
    void *sleef = sleef_library();
    std::vector<Case> cases;
    const auto set_mode = [](unsigned int bits) { vmlSetMode(bits | VML_ERRMODE_IGNORE); };
    for (const Function &f : kFunctions) {
        if (!selected(f.name, only)) continue;
        const double range[4] = {f.lo, f.hi, 0, 0};
        add_cases(
            cases, sleef, f.name, f.sleef, false, range,
            [&](unsigned int bits) {
                return [=, vs = f.vs](int n) { set_mode(bits), vs(n, g_float_args.data(), g_float_out.data()); };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefF>(symbol)](int n) {
                    for (int i = 0; i + 4 <= n; i += 4) _mm_storeu_ps(&g_float_out[i], s(_mm_loadu_ps(&g_float_args[i])));
                };
            },
            [g = f.libc_f](int n) {
                for (int i = 0; i < n; ++i) g_float_out[i] = g(g_float_args[i]);
            });
        add_cases(
            cases, sleef, f.name, f.sleef, true, range,
            [&](unsigned int bits) {
                return [=, vd = f.vd](int n) { set_mode(bits), vd(n, g_double_args.data(), g_double_out.data()); };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefD>(symbol)](int n) {
                    for (int i = 0; i + 2 <= n; i += 2)
                        _mm_storeu_pd(&g_double_out[i], s(_mm_loadu_pd(&g_double_args[i])));
                };
            },
            [g = f.libc_d](int n) {
                for (int i = 0; i < n; ++i) g_double_out[i] = g(g_double_args[i]);
            });
    }
    for (const Function2 &f : kTwoArgumentFunctions) {
        if (!selected(f.name, only)) continue;
        const double range[4] = {f.lo, f.hi, f.lo2, f.hi2};
        add_cases(
            cases, sleef, f.name, f.sleef, false, range,
            [&](unsigned int bits) {
                return [=, vs = f.vs](int n) {
                    set_mode(bits), vs(n, g_float_args.data(), g_float_args2.data(), g_float_out.data());
                };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefF2>(symbol)](int n) {
                    for (int i = 0; i + 4 <= n; i += 4)
                        _mm_storeu_ps(&g_float_out[i], s(_mm_loadu_ps(&g_float_args[i]), _mm_loadu_ps(&g_float_args2[i])));
                };
            },
            f.loop_f ? std::function<void(int)>(f.loop_f) : [g = f.libc_f](int n) {
                for (int i = 0; i < n; ++i) g_float_out[i] = g(g_float_args[i], g_float_args2[i]);
            },
            f.loop_f ? "C loop" : "C library loop");
        add_cases(
            cases, sleef, f.name, f.sleef, true, range,
            [&](unsigned int bits) {
                return [=, vd = f.vd](int n) {
                    set_mode(bits), vd(n, g_double_args.data(), g_double_args2.data(), g_double_out.data());
                };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefD2>(symbol)](int n) {
                    for (int i = 0; i + 2 <= n; i += 2)
                        _mm_storeu_pd(&g_double_out[i],
                                      s(_mm_loadu_pd(&g_double_args[i]), _mm_loadu_pd(&g_double_args2[i])));
                };
            },
            f.loop_d ? std::function<void(int)>(f.loop_d) : [g = f.libc_d](int n) {
                for (int i = 0; i < n; ++i) g_double_out[i] = g(g_double_args[i], g_double_args2[i]);
            },
            f.loop_d ? "C loop" : "C library loop");
    }
    // Powx: x^b for one b (lo2), against pow(x, b); SinCos: both results, against sincos.
    const double powx_range[4] = {0.01, 100, 2.5, 0}, sincos_range[4] = {-10, 10, 0, 0};
    if (selected("Powx", only)) {
        add_cases(
            cases, sleef, "Powx", "pow", false, powx_range,
            [&](unsigned int bits) {
                return [=](int n) { set_mode(bits), vsPowx(n, g_float_args.data(), 2.5f, g_float_out.data()); };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefF2>(symbol)](int n) {
                    for (int i = 0; i + 4 <= n; i += 4)
                        _mm_storeu_ps(&g_float_out[i], s(_mm_loadu_ps(&g_float_args[i]), _mm_set1_ps(2.5f)));
                };
            },
            [](int n) {
                for (int i = 0; i < n; ++i) g_float_out[i] = ::powf(g_float_args[i], 2.5f);
            });
        add_cases(
            cases, sleef, "Powx", "pow", true, powx_range,
            [&](unsigned int bits) {
                return [=](int n) { set_mode(bits), vdPowx(n, g_double_args.data(), 2.5, g_double_out.data()); };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefD2>(symbol)](int n) {
                    for (int i = 0; i + 2 <= n; i += 2)
                        _mm_storeu_pd(&g_double_out[i], s(_mm_loadu_pd(&g_double_args[i]), _mm_set1_pd(2.5)));
                };
            },
            [](int n) {
                for (int i = 0; i < n; ++i) g_double_out[i] = ::pow(g_double_args[i], 2.5);
            });
    }
    if (selected("SinCos", only)) {
        add_cases(
            cases, sleef, "SinCos", "sincos", false, sincos_range,
            [&](unsigned int bits) {
                return [=](int n) {
                    set_mode(bits), vsSinCos(n, g_float_args.data(), g_float_out.data(), g_float_out2.data());
                };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefPairF (*)(__m128)>(symbol)](int n) {
                    for (int i = 0; i + 4 <= n; i += 4) {
                        const SleefPairF p = s(_mm_loadu_ps(&g_float_args[i]));
                        _mm_storeu_ps(&g_float_out[i], p.x), _mm_storeu_ps(&g_float_out2[i], p.y);
                    }
                };
            },
            [](int n) {
                for (int i = 0; i < n; ++i) ::sincosf(g_float_args[i], &g_float_out[i], &g_float_out2[i]);
            });
        add_cases(
            cases, sleef, "SinCos", "sincos", true, sincos_range,
            [&](unsigned int bits) {
                return [=](int n) {
                    set_mode(bits), vdSinCos(n, g_double_args.data(), g_double_out.data(), g_double_out2.data());
                };
            },
            [](void *symbol) {
                return [s = reinterpret_cast<SleefPairD (*)(__m128d)>(symbol)](int n) {
                    for (int i = 0; i + 2 <= n; i += 2) {
                        const SleefPairD p = s(_mm_loadu_pd(&g_double_args[i]));
                        _mm_storeu_pd(&g_double_out[i], p.x), _mm_storeu_pd(&g_double_out2[i], p.y);
                    }
                };
            },
            [](int n) {
                for (int i = 0; i < n; ++i) ::sincos(g_double_args[i], &g_double_out[i], &g_double_out2[i]);
            });
    }
    return cases;
}

// The case's arguments: spread over its ranges by fixed sequences.
void fill_arguments(const Case &c) {
    for (int i = 0; i < kLargest; ++i) {
        const double t = std::fmod(i * 0.6180339887498949, 1.0), t2 = std::fmod(i * 0.7548776662466927, 1.0);
        g_double_args[i] = c.lo + (c.hi - c.lo) * t;
        g_double_args2[i] = c.lo2 + (c.hi2 - c.lo2) * t2;
        g_float_args[i] = static_cast<float>(g_double_args[i]);
        g_float_args2[i] = static_cast<float>(g_double_args2[i]);
    }
}

}  // namespace

extern "C" __attribute__((noinline)) void run_case(const Case *c, int n) { c->run(n); }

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
        fill_arguments(c);
        run_case(&c, 8);
    }
    vml_bench_ready();
    if (std::strcmp(mode, "step") == 0) {
        const int n = argc > 2 ? std::atoi(argv[2]) : 1000;
        for (const Case &c : cases) {
            fill_arguments(c);
            run_case(&c, n);
        }
        return 0;
    }
    std::printf("| case | n | million elements per second | time / C loop's | time / SLEEF's |\n");
    std::printf("|---|---|---|---|---|\n");
    for (int n : {1000, kLargest}) {
        std::vector<double> best(cases.size(), 1e300);
        const int calls = 400000 / n, rounds = 3;
        for (int round = 0; round < rounds; ++round) {
            for (size_t i = 0; i < cases.size(); ++i) {
                fill_arguments(cases[i]);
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
