// Thread-count controls, carried out through OpenBLAS's own (and FFTW's for the FFT domain).
//
// The loaded threading layer sets the policy: the sequential layer one thread, whatever the
// setters ask; the threaded layers a default of the machine's cores (or what OpenBLAS read from
// OPENBLAS_NUM_THREADS/OMP_NUM_THREADS), which the setters override. A count is looked up from
// the most specific setting: the calling thread's local count, then the domain's, then the
// process-wide one, then the policy's default. OpenBLAS has one process-wide count, so a local
// count is applied while it is set and affects other threads' calls in the meantime.
#include <atomic>
#include <climits>

#include "zrv_service.h"
#include "core.h"

namespace {
constexpr int kDomains = 5;

std::atomic<int> policy_default{1};
std::atomic<int> policy_max{1};
std::atomic<int> global_threads{0};  // 0: not set
std::atomic<int> domain_threads[kDomains];
std::atomic<int> dynamic_adjustment{1};
thread_local int local_threads = 0;

int clamp(int threads) {
    const int max = policy_max.load();
    return threads > max ? max : threads;
}

int threads_for(int domain) {
    if (local_threads > 0) return clamp(local_threads);
    if (domain != ZRV_DOMAIN_ALL && domain_threads[domain].load() > 0) return clamp(domain_threads[domain].load());
    if (global_threads.load() > 0) return clamp(global_threads.load());
    return clamp(policy_default.load());
}

void apply() {
    using SetThreads = void(int);
    static SetThreads *const openblas_set =
        zrv_ref::function<SetThreads>(zrv_ref::OPENBLAS, "openblas_set_num_threads");
    openblas_set(threads_for(ZRV_DOMAIN_BLAS));
    // FFTW uses the count for the plans made afterwards.
    struct FftwThreads {
        zrv_ref::Library library;
        const char *init, *plan_with;
    };
    static const FftwThreads kFftw[] = {{zrv_ref::FFTW3_THREADS, "fftw_init_threads", "fftw_plan_with_nthreads"},
                                        {zrv_ref::FFTW3F_THREADS, "fftwf_init_threads", "fftwf_plan_with_nthreads"}};
    for (const FftwThreads &fftw : kFftw) {
        auto *init_threads = reinterpret_cast<int (*)()>(zrv_ref::symbol(fftw.library, fftw.init));
        auto *plan_with = reinterpret_cast<void (*)(int)>(zrv_ref::symbol(fftw.library, fftw.plan_with));
        if (init_threads != nullptr && plan_with != nullptr && init_threads() != 0)
            plan_with(threads_for(ZRV_DOMAIN_FFT));
    }
}

bool valid_domain(int domain) { return domain >= 0 && domain < kDomains; }
}  // namespace

// Called by the threading layer's constructor.
ZRV_REF_EXPORT void zrv_reference_threading_policy(int default_threads, int max_threads) {
    using GetThreads = int();
    if (default_threads <= 0)
        default_threads = zrv_ref::function<GetThreads>(zrv_ref::OPENBLAS, "openblas_get_num_threads")();
    policy_max = max_threads > 0 ? max_threads : INT_MAX;
    policy_default = default_threads > 0 ? default_threads : 1;
    apply();
}

ZRV_REF_EXPORT int ZRV_GET_MAX_THREADS() { return threads_for(ZRV_DOMAIN_ALL); }

ZRV_REF_EXPORT void ZRV_Set_Num_Threads(int threads) {
    if (threads <= 0) return;
    global_threads = threads;
    apply();
}
ZRV_REF_EXPORT void ZRV_SET_NUM_THREADS(const int *threads) { ZRV_Set_Num_Threads(*threads); }

ZRV_REF_EXPORT int ZRV_Set_Num_Threads_Local(int threads) {
    const int previous = local_threads;
    if (threads < 0) return previous;
    local_threads = threads;
    apply();
    return previous;
}
ZRV_REF_EXPORT int ZRV_SET_NUM_THREADS_LOCAL(const int *threads) { return ZRV_Set_Num_Threads_Local(*threads); }

ZRV_REF_EXPORT int ZRV_Domain_Set_Num_Threads(int threads, int domain) {
    if (threads < 0 || !valid_domain(domain)) return 0;
    if (domain == ZRV_DOMAIN_ALL)
        global_threads = threads;
    else
        domain_threads[domain] = threads;
    apply();
    return 1;
}
ZRV_REF_EXPORT int ZRV_DOMAIN_SET_NUM_THREADS(const int *threads, const int *domain) {
    return ZRV_Domain_Set_Num_Threads(*threads, *domain);
}

ZRV_REF_EXPORT int ZRV_Domain_Get_Max_Threads(int domain) { return valid_domain(domain) ? threads_for(domain) : 0; }
ZRV_REF_EXPORT int ZRV_DOMAIN_GET_MAX_THREADS(const int *domain) { return ZRV_Domain_Get_Max_Threads(*domain); }

ZRV_REF_EXPORT void ZRV_Set_Dynamic(int flag) { dynamic_adjustment = flag != 0; }
ZRV_REF_EXPORT void ZRV_SET_DYNAMIC(const int *flag) { ZRV_Set_Dynamic(*flag); }
ZRV_REF_EXPORT int ZRV_GET_DYNAMIC() { return dynamic_adjustment.load(); }
