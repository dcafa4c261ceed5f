// The single resolver behind every entry, the loader lock and the fatal exit.
//
// The first resolution loads the whole back-end in a fixed order: core, threading runtime,
// threading layer, interface layer. Symbols are then looked up in the interface layer first and
// in the core second. Any failure prints a numbered message and ends the process with status 2,
// or calls the application's exit handler; if that handler returns, the resolver returns null.
#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>

#include "../service/service_internal.h"
#include "loader_internal.h"

// Race-detector annotations (valgrind's helgrind): a few instructions on the slow path only, and
// nothing at all when the header is absent.
#if __has_include(<valgrind/helgrind.h>)
#include <valgrind/helgrind.h>
#else
#define VALGRIND_HG_MUTEX_INIT_POST(mutex, recursive)
#define VALGRIND_HG_MUTEX_LOCK_PRE(mutex, try_lock)
#define VALGRIND_HG_MUTEX_LOCK_POST(mutex)
#define VALGRIND_HG_MUTEX_UNLOCK_PRE(mutex)
#define VALGRIND_HG_MUTEX_UNLOCK_POST(mutex)
#define VALGRIND_HG_DISABLE_CHECKING(start, length)
#endif

// Every entry's slot, in the section the entries put them in (entries/entry_protocol.inc), and
// the data-fitting entries' interface caches in theirs (weak: a build without them has none).
extern "C" char __start_zrv_slots[] __attribute__((visibility("hidden")));
extern "C" char __stop_zrv_slots[] __attribute__((visibility("hidden")));
extern "C" char __start_zrv_caches[] __attribute__((weak, visibility("hidden")));
extern "C" char __stop_zrv_caches[] __attribute__((weak, visibility("hidden")));

extern "C" {
// Registered exit handler; stored by the exit-handler registration entry, read by the fatal exit.
__attribute__((visibility("hidden"))) void (*custom_exit)(int) = nullptr;
}

namespace {

void *zrv_core_dll_handle = nullptr;
void *zrv_threading_dll_handle = nullptr;
void *zrv_omp_dll_handle = nullptr;
void *zrv_interface_dll_handle = nullptr;  // non-null once the whole back-end is loaded
int zrv_sdl_locker = 0;
pthread_t lock_owner = 0;  // the holder while zrv_sdl_locker is 1, else 0
constexpr int kSelfDeadlock = 1;

void *load_or_report(const char *file) {
    void *handle = ZRV_Load_Lib(file);
    if (handle == nullptr) {
        zrv_print(zrv::kStdout, zrv::kMsgCannotLoad, 1, file);
        zrv_iface_exit(zrv::kFatalStatus);
    }
    return handle;
}

// Returns false after a failure whose exit handler returned. Handles loaded so far stay; the next
// resolution starts again and gets the same handles back from the dynamic linker.
bool load_backend() {
    if (!zrv_paths_discovered()) zrv_discover_paths();

    zrv_core_dll_handle = load_or_report(core_cfg_names);
    if (zrv_core_dll_handle == nullptr) return false;

    const zrv::ThreadingLayer *threading = zrv_threading_layer(zrv_decide_threading_layer());
    if (threading->runtime != nullptr) {
        // A missing runtime is not reported: the layer's own load fails if it needs one.
        zrv_omp_dll_handle = ZRV_Load_OMP_Lib(threading->runtime);
        if (zrv_omp_dll_handle == nullptr && threading->fallback_runtime != nullptr)
            zrv_omp_dll_handle = ZRV_Load_OMP_Lib(threading->fallback_runtime);
    }

    zrv_threading_dll_handle = load_or_report(threading->layer);
    if (zrv_threading_dll_handle == nullptr) return false;

    void *interface = load_or_report(interface_cfg_names[zrv_determine_interface()]);
    if (interface == nullptr) return false;
    __atomic_store_n(&zrv_interface_dll_handle, interface, __ATOMIC_RELEASE);
    return true;
}
}  // namespace

ZRV_HIDDEN void zrv_iface_exit(int status) {
    void (*handler)(int) = __atomic_load_n(&custom_exit, __ATOMIC_ACQUIRE);
    if (handler != nullptr) {
        handler(status);
        return;
    }
    std::exit(status);
}
ZRV_PUBLIC_ALIAS(void, zrv_serv_iface_exit, (int), zrv_iface_exit);

// Called with the loader lock held.
ZRV_HIDDEN void *zrv_load_function(const char *name) {
    if (zrv_interface_dll_handle == nullptr && !load_backend()) return nullptr;
    void *address = name != nullptr ? dlsym(zrv_interface_dll_handle, name) : nullptr;
    if (address == nullptr && name != nullptr) address = dlsym(zrv_core_dll_handle, name);
    if (address == nullptr) {
        zrv_print(zrv::kStdout, zrv::kMsgNoFunction, 1, name != nullptr ? name : "(null)");
        zrv_iface_exit(zrv::kFatalStatus);
    }
    return address;
}
ZRV_PUBLIC_ALIAS(void *, zrv_sdl_load_function, (const char *), zrv_load_function);

// Every entry's slot is a private, aligned 32-bit word, written only here and only under the lock,
// and read by the entry's fast path without it: an aligned word's store and load are atomic on
// i386, and the release store pairs with the fast path's acquire load (entry_slot.h), which for
// the assembly entries is their plain load (an i386 load has acquire order). The name is resolved
// again even when another thread filled the slot meanwhile: it gets the same address. As a
// regparm(2) function that realigns its own stack, it preserves %ebx, %esi, %edi and %ebp, and
// calls the lock and the resolver on a 16-byte aligned stack.
ZRV_HIDDEN __attribute__((regparm(2), force_align_arg_pointer)) void *zrv_resolve_slot(void **slot, const char *name) {
    zrv_lock();
    __atomic_store_n(slot, zrv_load_function(name), __ATOMIC_RELEASE);
    zrv_unlock();
    return __atomic_load_n(slot, __ATOMIC_ACQUIRE);
}

// Tells a race detector what the lock is, and which unlocked accesses are intended: the lock word
// and its holder are only touched atomically, and an entry's fast path reads its slot without the
// lock (an aligned word, written once under the lock), and the interface caches are read and
// written without it (aligned words that only ever receive the value already decided). Nothing
// happens outside valgrind.
ZRV_HIDDEN void zrv_lock_setup(void) {
    VALGRIND_HG_MUTEX_INIT_POST(&zrv_sdl_locker, 0);
    VALGRIND_HG_DISABLE_CHECKING(__start_zrv_slots, __stop_zrv_slots - __start_zrv_slots);
    VALGRIND_HG_DISABLE_CHECKING(__start_zrv_caches, __stop_zrv_caches - __start_zrv_caches);
    VALGRIND_HG_DISABLE_CHECKING(&zrv_sdl_locker, sizeof zrv_sdl_locker);
    VALGRIND_HG_DISABLE_CHECKING(&lock_owner, sizeof lock_owner);
}

// A plain spin lock: one word, not recursive, held only while a resolution runs.
//
// The holder is recorded so that one case that would otherwise spin for ever is reported: a
// back-end library whose constructor calls an unresolved entry while the loader is loading it,
// on the same thread. That load cannot complete, so the process ends with message 7 and status 2
// (through the exit handler if one is registered; if it returns, the process exits anyway).
ZRV_HIDDEN void zrv_lock(void) {
    VALGRIND_HG_MUTEX_LOCK_PRE(&zrv_sdl_locker, 0);
    int expected = 0;
    if (!__atomic_compare_exchange_n(&zrv_sdl_locker, &expected, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED)) {
        const pthread_t self = pthread_self();
        if (__atomic_load_n(&lock_owner, __ATOMIC_RELAXED) == self) {
            zrv_print(zrv::kStdout, zrv::kMsgInternal, 2, kSelfDeadlock, "zrv_sdl_lock");
            zrv_iface_exit(zrv::kFatalStatus);
            std::exit(zrv::kFatalStatus);
        }
        do {
            expected = 0;
            __builtin_ia32_pause();
        } while (
            !__atomic_compare_exchange_n(&zrv_sdl_locker, &expected, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_RELAXED));
    }
    __atomic_store_n(&lock_owner, pthread_self(), __ATOMIC_RELAXED);
    VALGRIND_HG_MUTEX_LOCK_POST(&zrv_sdl_locker);
}
ZRV_PUBLIC_ALIAS(void, zrv_sdl_lock, (void), zrv_lock);

ZRV_HIDDEN void zrv_unlock(void) {
    VALGRIND_HG_MUTEX_UNLOCK_PRE(&zrv_sdl_locker);
    __atomic_store_n(&lock_owner, pthread_t{0}, __ATOMIC_RELAXED);
    __atomic_store_n(&zrv_sdl_locker, 0, __ATOMIC_RELEASE);
    VALGRIND_HG_MUTEX_UNLOCK_POST(&zrv_sdl_locker);
}
ZRV_PUBLIC_ALIAS(void, zrv_sdl_unlock, (void), zrv_unlock);
