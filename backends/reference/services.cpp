// Timers, version, reproducibility, verbose mode and the remaining service functions.
#include <dlfcn.h>
#include <x86intrin.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core.h"
#include "zrv_service.h"

namespace {
double monotonic_seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Seconds are counted from the first use of a timer, so that single precision keeps its
// resolution in long-running processes.
double elapsed_seconds() {
    static const double start = monotonic_seconds();
    return monotonic_seconds() - start;
}

// A reading of the clock paired with the counter: the counter is read just before and just after
// the clock, and of a few tries the one with the two reads closest together is kept, so that a
// thread preempted between the reads does not pair a clock value with a much later count.
struct PairedReading {
    double seconds;
    unsigned long long counter;
};

PairedReading paired_reading() {
    PairedReading best{};
    unsigned long long best_gap = ~0ull;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const unsigned long long before = __rdtsc();
        const double seconds = monotonic_seconds();
        const unsigned long long after = __rdtsc();
        if (after - before < best_gap) {
            best_gap = after - before;
            best = {seconds, before + (after - before) / 2};
        }
    }
    return best;
}

// The time-stamp counter's rate in GHz, measured once over 20 ms.
double counter_ghz() {
    static double ghz = 0;
    if (ghz == 0) {
        const PairedReading start = paired_reading();
        timespec pause = {0, 20000000};
        nanosleep(&pause, nullptr);
        const PairedReading end = paired_reading();
        ghz = static_cast<double>(end.counter - start.counter) / (end.seconds - start.seconds) * 1e-9;
    }
    return ghz;
}
}  // namespace

ZRV_REF_EXPORT float SECOND() { return static_cast<float>(elapsed_seconds()); }
ZRV_REF_EXPORT double DSECND() { return elapsed_seconds(); }
ZRV_REF_EXPORT double zrv_serv_iface_dsecnd() ZRV_REF_ALIAS(DSECND);

ZRV_REF_EXPORT void ZRV_GET_CPU_CLOCKS(unsigned long long *clocks) { *clocks = __rdtsc(); }
ZRV_REF_EXPORT double ZRV_GET_CLOCKS_FREQUENCY() { return counter_ghz(); }
ZRV_REF_EXPORT double ZRV_GET_CPU_FREQUENCY() ZRV_REF_ALIAS(ZRV_GET_CLOCKS_FREQUENCY);

// The highest frequency the kernel reports for the first processor, else the counter's rate.
ZRV_REF_EXPORT double ZRV_GET_MAX_CPU_FREQUENCY() {
    double ghz = counter_ghz();
    if (FILE *f = std::fopen("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq", "r")) {
        long khz = 0;
        if (std::fscanf(f, "%ld", &khz) == 1 && khz > 0) ghz = static_cast<double>(khz) * 1e-6;
        std::fclose(f);
    }
    return ghz;
}

// Version: this back-end's own number, and a string that names what it runs on.
namespace {
const char *wrapped_string(zrv_ref::Library library, const char *name) {
    if (library == zrv_ref::OPENBLAS) {
        auto *config = reinterpret_cast<const char *(*)()>(zrv_ref::symbol(library, name));
        return config != nullptr ? config() : "unknown";
    }
    auto *text = static_cast<const char *>(zrv_ref::symbol(library, name));
    return text != nullptr ? text : "unknown";
}

const char *version_string() {
    static char text[256];
    if (text[0] == '\0')
        std::snprintf(text, sizeof text, "ZRV reference back-end %d.%d.%d for i386 on %s, LAPACKE, %s",
                      ZRV_REF_VERSION_MAJOR, ZRV_REF_VERSION_MINOR, ZRV_REF_VERSION_PATCH,
                      wrapped_string(zrv_ref::OPENBLAS, "openblas_get_config"),
                      wrapped_string(zrv_ref::FFTW3, "fftw_version"));
    return text;
}
}  // namespace

ZRV_REF_EXPORT void ZRV_GET_VERSION(ZRVVersion *version) {
    static char processor[64];
    if (processor[0] == '\0') {
        auto *core = reinterpret_cast<const char *(*)()>(zrv_ref::symbol(zrv_ref::OPENBLAS, "openblas_get_corename"));
        std::snprintf(processor, sizeof processor, "%s", core != nullptr ? core() : "unknown");
    }
    *version = {ZRV_REF_VERSION_MAJOR, ZRV_REF_VERSION_MINOR, ZRV_REF_VERSION_PATCH, "Product", "reference", processor,
                "i386 Linux"};
}

// C form: at most length-1 characters and a terminating zero.
ZRV_REF_EXPORT void ZRV_Get_Version_String(char *buffer, int length) {
    if (buffer != nullptr && length > 0) std::snprintf(buffer, static_cast<size_t>(length), "%s", version_string());
}

// Fortran form: a CHARACTER variable and its hidden length, filled and padded with blanks.
ZRV_REF_EXPORT void ZRV_GET_VERSION_STRING(char *buffer, size_t length) {
    const char *text = version_string();
    const size_t n = std::strlen(text) < length ? std::strlen(text) : length;
    std::memcpy(buffer, text, n);
    std::memset(buffer + n, ' ', length - n);
}

// Reproducibility: the branch is remembered and reported. OpenBLAS gives the same results for
// the same data, thread count and processor, which is what every accepted branch asks for.
namespace {
std::atomic<int> cbwr_branch{ZRV_CBWR_BRANCH_OFF};
}
ZRV_REF_EXPORT int ZRV_CBWR_Set(int branch) {
    const int plain = branch & ~ZRV_CBWR_STRICT;
    if (plain < ZRV_CBWR_BRANCH_OFF || plain > ZRV_CBWR_COMPATIBLE) return ZRV_CBWR_ERR_UNSUPPORTED_BRANCH;
    cbwr_branch = branch;
    return ZRV_CBWR_SUCCESS;
}
ZRV_REF_EXPORT int ZRV_CBWR_SET(const int *branch) { return ZRV_CBWR_Set(*branch); }
ZRV_REF_EXPORT int ZRV_CBWR_Get(int option) {
    return option == ZRV_CBWR_BRANCH || option == ZRV_CBWR_ALL ? cbwr_branch.load() : ZRV_CBWR_ERR_INVALID_INPUT;
}
ZRV_REF_EXPORT int ZRV_CBWR_GET(const int *option) { return ZRV_CBWR_Get(*option); }
ZRV_REF_EXPORT int ZRV_CBWR_GET_AUTO_BRANCH() { return ZRV_CBWR_COMPATIBLE; }

// OpenBLAS picks its kernels for the processor itself: no instruction set can be requested.
ZRV_REF_EXPORT int ZRV_Enable_Instructions(int) { return 0; }
ZRV_REF_EXPORT int ZRV_ENABLE_INSTRUCTIONS(const int *) { return 0; }

// Verbose mode: switching it on prints the version once; the service helper prints a call's line.
namespace {
std::atomic<int> verbose_mode{0};
}
ZRV_REF_EXPORT int ZRV_Verbose(int mode) {
    if (mode != 0 && mode != 1) return -1;
    const int previous = verbose_mode.exchange(mode);
    if (mode == 1 && previous == 0) std::printf("ZRV_VERBOSE %s\n", version_string());
    return previous;
}
ZRV_REF_EXPORT int ZRV_VERBOSE(const int *mode) { return ZRV_Verbose(*mode); }
ZRV_REF_EXPORT int zrv_serv_iface_verbose_mode() { return verbose_mode.load(); }
ZRV_REF_EXPORT void zrv_serv_iface_print_verbose_info(double seconds, const char *call, int) {
    if (verbose_mode.load() != 0) std::printf("ZRV_VERBOSE %s %.2fus\n", call != nullptr ? call : "", seconds * 1e6);
}

// Environment mode, stripes, message passing: remembered values; nothing else depends on them.
namespace {
std::atomic<int> env_mode{0};
std::atomic<int> stripes{0};
}  // namespace
ZRV_REF_EXPORT int ZRV_Set_Env_Mode(int mode) {
    if (mode < 0) return env_mode.load();
    return env_mode.exchange(mode);
}
ZRV_REF_EXPORT int ZRV_SET_ENV_MODE(const int *mode) { return ZRV_Set_Env_Mode(*mode); }
ZRV_REF_EXPORT void ZRV_Set_Num_Stripes(int count) { stripes = count > 0 ? count : 0; }
ZRV_REF_EXPORT void ZRV_SET_NUM_STRIPES(const int *count) { ZRV_Set_Num_Stripes(*count); }
ZRV_REF_EXPORT int ZRV_GET_NUM_STRIPES() { return stripes.load(); }
ZRV_REF_EXPORT int ZRV_Set_mpi(int, const char *) { return 0; }
ZRV_REF_EXPORT int ZRV_SET_MPI(const int *, const char *) { return 0; }
ZRV_REF_EXPORT void *zrv_serv_get_mpi_wrappers() { return nullptr; }
ZRV_REF_EXPORT void *F_NAME_MIXED() ZRV_REF_ALIAS(zrv_serv_get_mpi_wrappers);
ZRV_REF_EXPORT void ZRV_FINALIZE() {}

// The library keeps the exit handler itself; the back-end has nothing to add.
ZRV_REF_EXPORT void *ZRV_SET_EXIT_HANDLER(void *) { return nullptr; }
