// The FFTW3 interface's own part: the settings structure that the back-end's FFTW3 functions
// read, the plan objects they get from its constructor, and the identifying texts.
//
// Plans are allocated and released through this library's exported fftw_malloc, fftw_free and
// DftiFreeDescriptor, called by name through the dynamic binding (PLT calls), so that the
// back-end's allocator serves them, or an application's own definition of one of these names.
#include <cstddef>
#include <cstdint>

#include "../service/visibility.h"

extern "C" {
__attribute__((visibility("default"))) void *fftw_malloc(size_t size);
__attribute__((visibility("default"))) void fftw_free(void *block);
__attribute__((visibility("default"))) int32_t DftiFreeDescriptor(void **handle);
}

namespace {
// A plan: eleven words, zero when made but for its destructor. The back-end fills the rest; the
// plan owns the DFTI descriptor in word 0 and the buffers in words 5, 6 and 7.
constexpr int kPlanWords = 11;
constexpr int kDescriptor = 0;
constexpr int kBuffers[] = {7, 6, 5};  // released in this order
constexpr int kDestructor = 9;

// Releases a plan and what it owns: its buffers, its descriptor, then the plan itself.
void delete_plan(void *object) {
    if (object == nullptr) return;
    auto *plan = static_cast<uintptr_t *>(object);
    for (int buffer : kBuffers) {
        if (plan[buffer] != 0) fftw_free(reinterpret_cast<void *>(plan[buffer]));
    }
    if (plan[kDescriptor] != 0) DftiFreeDescriptor(reinterpret_cast<void **>(&plan[kDescriptor]));
    fftw_free(plan);
}

// A new plan, or null when the allocator has nothing.
void *new_plan() {
    auto *plan = static_cast<uintptr_t *>(fftw_malloc(kPlanWords * sizeof(uintptr_t)));
    if (plan == nullptr) return nullptr;
    for (int word = 0; word < kPlanWords; ++word) plan[word] = 0;
    plan[kDestructor] = reinterpret_cast<uintptr_t>(&delete_plan);
    return plan;
}
}  // namespace

// The settings, laid out as the back-end reads them (28 bytes, no padding).
struct Fftw3Settings {
    int32_t setting0;
    int32_t setting4;
    uint32_t setting8[2];
    int32_t setting16;
    void *(*plan_constructor)();
    int32_t setting24;
};
static_assert(sizeof(Fftw3Settings) == 28, "the back-end reads fftw3_zrv at fixed offsets");

extern "C" {
__attribute__((visibility("default"))) Fftw3Settings fftw3_zrv = {0, 1, {0, 0}, 1, new_plan, 64};
}

// Identifying texts, with the exact sizes that applications copy.
ZRV_EXPORT const char fftw_version[36] = "FFTW 3.3.4 wrappers to Vexlo(R) ZRV";
ZRV_EXPORT const char fftwf_version[36] = "FFTW 3.3.4 wrappers to Vexlo(R) ZRV";
ZRV_EXPORT const char fftw_cc[1] = "";
ZRV_EXPORT const char fftwf_cc[1] = "";
ZRV_EXPORT const char fftw_codelet_optim[1] = "";
ZRV_EXPORT const char fftwf_codelet_optim[1] = "";
