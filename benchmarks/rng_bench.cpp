// Random numbers through the library (the reference back-end's streams) against plain
// implementations of the same recurrences and the C++ standard library's engines and
// distributions, in blocks of numbers.
//
//   rng_bench list [TEXT]   the cases, one per line ("name<TAB>peer"), those whose stream opens
//                           (and whose name or peer's name contains TEXT)
//   rng_bench step [TEXT]   one untimed block of each of those cases, in list order, after
//                           rng_bench_ready (for exact instruction counts, rng_cost.py)
//   rng_bench time [ROUNDS] numbers per second of every case, fastest of ROUNDS rounds of
//                           interleaved cases, as a Markdown table with the ratio to its peer
//
// A peer is what a program would otherwise write: the recurrence coded plainly (the standard
// library's engine where it has one), the uniform value formed as the library forms it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "zrv_vsl.h"

namespace {

// Numbers per block: 1000 when timing; stepping instruction by instruction is slow, so `step`
// counts blocks of 200 (the call's own cost, some hundred instructions, then adds about half an
// instruction per number).
constexpr int kBlock = 1000, kStepBlock = 200;
int block = kBlock;
double out_double[kBlock];
unsigned out_bits[kBlock];
int out_int[kBlock];

// ---- plain implementations of the recurrences, as a program would write them
std::linear_congruential_engine<uint32_t, 1132489760u, 0u, 2147483647u> plain_mcg31(1u);
std::mt19937 plain_mt(5489u);
std::mt19937 user_mt(5489u);  // the engine under the standard library's distributions
std::uniform_real_distribution<double> unit(0.0, 1.0);
std::normal_distribution<double> std_normal(0.0, 1.0);
std::poisson_distribution<int> std_poisson(20.0);

struct PlainMcg59 {
    uint64_t x = 1;
    double next() {
        x = x * 302875106592253ull & ((uint64_t{1} << 59) - 1);  // 13^13
        return double(x) * 0x1p-59;
    }
} plain_mcg59;

struct PlainR250 {
    uint32_t w[250];
    int i = 0;
    PlainR250() {
        std::mt19937 seed(1u);
        for (uint32_t &x : w) x = static_cast<uint32_t>(seed());
    }
    double next() {
        const uint32_t x = w[i] ^ w[(i + 147) % 250];  // x(n) = x(n-250) ^ x(n-103)
        w[i] = x;
        i = (i + 1) % 250;
        return x * 0x1p-32;
    }
} plain_r250;

// L'Ecuyer's MRG32k3a in integer arithmetic.
struct PlainMrg32k3a {
    int64_t x[3] = {1, 1, 1}, y[3] = {1, 1, 1};
    double next() {
        const int64_t m1 = 4294967087, m2 = 4294944443;
        int64_t xn = (1403580 * x[1] - 810728 * x[0]) % m1, yn = (527612 * y[2] - 1370589 * y[0]) % m2;
        if (xn < 0) xn += m1;
        if (yn < 0) yn += m2;
        x[0] = x[1], x[1] = x[2], x[2] = xn, y[0] = y[1], y[1] = y[2], y[2] = yn;
        const int64_t z = xn > yn ? xn - yn : xn - yn + m1;
        return double(z) / double(m1 + 1);
    }
} plain_mrg;

struct PlainPhilox {
    uint32_t counter[4] = {0, 0, 0, 0}, key[2] = {1, 0}, out[4];
    int next_word = 4;
    double next() {
        if (next_word == 4) {
            uint32_t x0 = counter[0], x1 = counter[1], x2 = counter[2], x3 = counter[3], k0 = key[0], k1 = key[1];
            for (int round = 0; round < 10; ++round) {
                const uint64_t p0 = uint64_t{0xD2511F53u} * x0, p1 = uint64_t{0xCD9E8D57u} * x2;
                x0 = uint32_t(p1 >> 32) ^ x1 ^ k0, x1 = uint32_t(p1), x2 = uint32_t(p0 >> 32) ^ x3 ^ k1;
                x3 = uint32_t(p0), k0 += 0x9E3779B9u, k1 += 0xBB67AE85u;
            }
            out[0] = x0, out[1] = x1, out[2] = x2, out[3] = x3, next_word = 0;
            if (++counter[0] == 0) ++counter[1];
        }
        return out[next_word++] * 0x1p-32;
    }
} plain_philox;

// ---- the cases
struct Case;
using Fill = int (*)(Case &);

struct Case {
    const char *name;
    const char *peer;  // the case it is compared with; "" for a peer itself
    Fill fill;
    int brng = 0;  // the library's generator, 0 for a plain case
    int method = 0;
    VSLStreamStatePtr stream = nullptr;
};

template <typename Next>
int fill_double(Next next) {
    for (int i = 0; i < block; ++i) out_double[i] = next();
    return 0;
}

int lib_uniform(Case &c) { return vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, c.stream, block, out_double, 0.0, 1.0); }
int lib_bits(Case &c) { return viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, c.stream, block, out_bits); }
int lib_gaussian(Case &c) { return vdRngGaussian(c.method, c.stream, block, out_double, 0.0, 1.0); }
int lib_poisson(Case &c) { return viRngPoisson(c.method, c.stream, block, out_int, 20.0); }

const char *const kMt = "std::mt19937, u = x / 2^32";
const char *const kOther = kMt;  // generators with no plain peer here are set against MT19937's
const char *const kMtBits = "std::mt19937 (32-bit words)";
const char *const kNormal = "std::normal_distribution<double> on std::mt19937";
const char *const kPoisson = "std::poisson_distribution<int>(20) on std::mt19937";

std::vector<Case> all_cases() {
    return {
        {"std::minstd (MCG31's multiplier), u = x / m", "",
         [](Case &) { return fill_double([] { return plain_mcg31() / 2147483647.0; }); }},
        {"vdRngUniform MCG31", "std::minstd (MCG31's multiplier), u = x / m", lib_uniform, VSL_BRNG_MCG31},
        {"plain R250", "", [](Case &) { return fill_double([] { return plain_r250.next(); }); }},
        {"vdRngUniform R250", "plain R250", lib_uniform, VSL_BRNG_R250},
        {"plain MRG32k3a (64-bit integers)", "", [](Case &) { return fill_double([] { return plain_mrg.next(); }); }},
        {"vdRngUniform MRG32K3A", "plain MRG32k3a (64-bit integers)", lib_uniform, VSL_BRNG_MRG32K3A},
        {"plain MCG59", "", [](Case &) { return fill_double([] { return plain_mcg59.next(); }); }},
        {"vdRngUniform MCG59", "plain MCG59", lib_uniform, VSL_BRNG_MCG59},
        {kMt, "", [](Case &) { return fill_double([] { return plain_mt() * 0x1p-32; }); }},
        {"std::mt19937 + uniform_real_distribution<double>", "",
         [](Case &) { return fill_double([] { return unit(user_mt); }); }},
        {"vdRngUniform MT19937", kMt, lib_uniform, VSL_BRNG_MT19937},
        {"plain Philox4x32-10", "", [](Case &) { return fill_double([] { return plain_philox.next(); }); }},
        {"vdRngUniform PHILOX4X32X10", "plain Philox4x32-10", lib_uniform, VSL_BRNG_PHILOX4X32X10},
        {"vdRngUniform SFMT19937", kOther, lib_uniform, VSL_BRNG_SFMT19937},
        {"vdRngUniform WH", kOther, lib_uniform, VSL_BRNG_WH},
        {"vdRngUniform MT2203", kOther, lib_uniform, VSL_BRNG_MT2203},
        {"vdRngUniform ARS5", kOther, lib_uniform, VSL_BRNG_ARS5},
        {"vdRngUniform SOBOL (1 dimension)", kOther, lib_uniform, VSL_BRNG_SOBOL},
        {"vdRngUniform NIEDERR (1 dimension)", kOther, lib_uniform, VSL_BRNG_NIEDERR},
        {kMtBits, "",
         [](Case &) {
             for (int i = 0; i < block; ++i) out_bits[i] = static_cast<unsigned>(plain_mt());
             return 0;
         }},
        {"viRngUniformBits MT19937", kMtBits, lib_bits, VSL_BRNG_MT19937},
        {"viRngUniformBits SFMT19937", kMtBits, lib_bits, VSL_BRNG_SFMT19937},
        {kNormal, "", [](Case &) { return fill_double([] { return std_normal(user_mt); }); }},
        {"vdRngGaussian BOXMULLER on MT19937", kNormal, lib_gaussian, VSL_BRNG_MT19937,
         VSL_RNG_METHOD_GAUSSIAN_BOXMULLER},
        {"vdRngGaussian BOXMULLER2 on MT19937", kNormal, lib_gaussian, VSL_BRNG_MT19937,
         VSL_RNG_METHOD_GAUSSIAN_BOXMULLER2},
        {"vdRngGaussian ICDF on MT19937", kNormal, lib_gaussian, VSL_BRNG_MT19937, VSL_RNG_METHOD_GAUSSIAN_ICDF},
        {kPoisson, "",
         [](Case &) {
             for (int i = 0; i < block; ++i) out_int[i] = std_poisson(user_mt);
             return 0;
         }},
        {"viRngPoisson PTPE(20) on MT19937", kPoisson, lib_poisson, VSL_BRNG_MT19937, VSL_RNG_METHOD_POISSON_PTPE},
        {"viRngPoisson POISNORM(20) on MT19937", kPoisson, lib_poisson, VSL_BRNG_MT19937,
         VSL_RNG_METHOD_POISSON_POISNORM},
    };
}

bool selected(const Case &c, const char *filter) {
    return filter == nullptr || std::strstr(c.name, filter) != nullptr || std::strstr(c.peer, filter) != nullptr;
}

// The cases whose streams open on this back-end (a generator it lacks is left out), of those
// the filter selects and the peers of those.
std::vector<Case> open_cases(const char *filter) {
    std::vector<Case> cases;
    const std::vector<Case> all = all_cases();
    for (Case c : all) {
        bool wanted = selected(c, filter);
        for (const Case &other : all)
            wanted = wanted || (selected(other, filter) && std::strcmp(other.peer, c.name) == 0);
        if (!wanted) continue;
        if (c.brng != 0) {
            const unsigned seed[1] = {1};
            if (vslNewStreamEx(&c.stream, c.brng, 1, seed) != VSL_STATUS_OK) continue;
        }
        cases.push_back(c);
    }
    return cases;
}

}  // namespace

// One block of one case. Not inlined: rng_cost.py counts the instructions of each call.
extern "C" __attribute__((noinline)) int run_block(Case *c) { return c->fill(*c); }

// Reached once every stream is open and has made its first block: counting starts here.
extern "C" __attribute__((noinline)) void rng_bench_ready() { __asm__ volatile(""); }

int main(int argc, char **argv) {
    const char *mode = argc > 1 ? argv[1] : "time";
    const bool listed = std::strcmp(mode, "list") == 0 || std::strcmp(mode, "step") == 0;
    std::vector<Case> cases = open_cases(listed && argc > 2 ? argv[2] : nullptr);
    if (std::strcmp(mode, "list") == 0) {
        for (const Case &c : cases) std::printf("%s\t%s\n", c.name, c.peer);
        return 0;
    }
    for (Case &c : cases) {
        const int status = run_block(&c);
        if (status != 0) {
            std::fprintf(stderr, "%s: status %d\n", c.name, status);
            return 1;
        }
    }
    rng_bench_ready();
    if (std::strcmp(mode, "step") == 0) {
        block = kStepBlock;
        for (Case &c : cases) run_block(&c);
        return 0;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20, blocks = 200;
    std::vector<double> best(cases.size(), 1e300);
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            for (int b = 0; b < blocks; ++b) run_block(&cases[i]);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count() / (double(blocks) * kBlock));
        }
    }
    std::printf("| case | ns per number | millions per second | time / peer's |\n|---|---|---|---|\n");
    for (size_t i = 0; i < cases.size(); ++i) {
        double peer = 0;
        for (size_t j = 0; j < cases.size(); ++j)
            if (std::strcmp(cases[j].name, cases[i].peer) == 0) peer = best[j];
        std::printf("| %s | %.2f | %.1f | ", cases[i].name, best[i] * 1e9, 1e-6 / best[i]);
        if (peer > 0)
            std::printf("%.2f |\n", best[i] / peer);
        else
            std::printf("(peer) |\n");
    }
    for (Case &c : cases)
        if (c.stream != nullptr) vslDeleteStream(&c.stream);
    return 0;
}
