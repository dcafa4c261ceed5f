// A small program that drives libzrv.so from a child process, one command after another, and
// prints what happened, one line per event. Tests run it inside scenario directories.
//
// It defines dlopen itself and hooks dlsym (probe_hooks.cpp); the library's calls reach them
// through the dynamic binding, so that it can trace every dlopen attempt of the library's search
// and its lookups, and stand in for a coprocessor-offload runtime.
//
// Commands:
//   open PATH                load the library (RTLD_NOW | RTLD_GLOBAL)
//   trace                    from now on print "dlopen NAME FLAGS ok|fail" for each dlopen,
//                            "dlerror" for each dlerror and "dlsym NAME" for each dlsym of the
//                            library
//   cd DIR | mkdir DIR | rmdir DIR
//   setenv NAME VALUE | getenv NAME
//   offload DIR RESULT       provide the offload sink loader: it reports RESULT, and when that is
//                            0 it first loads DIR/NAME
//   call NAME [WORD...]      call an exported function with up to 8 integer words (int result)
//   call_d NAME / call_f NAME / call_l NAME   same, for a double, float or 64-bit result
//                            (a NAME written @NAME calls the back-end function the resolver
//                            returns for NAME, bypassing the library's entry)
//   ref NAME VALUE           call a by-reference setter with the address of VALUE
//   fprint COUNT FORMAT      zrv_serv_format_print(0, FORMAT, COUNT, "arg")
//   handler                  register a returning exit handler through ZRV_Set_Exit_Handler
//   handler_as NAME          the same through another name of the registration entry
//   replacing_handler        register a handler that registers another one when called
//   resolve NAME             lock, zrv_sdl_load_function, unlock; prints the defining library
//   race NAME                two threads make the first call of NAME(0) at the same moment
//   print STREAM ID ARG      zrv_serv_print(STREAM, ID, 1, ARG)
//   msg ID                   zrv_serv_get_msg(ID, 0)
//   msgf ID ARG              zrv_serv_get_msg(ID, 1, ARG)
#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dlsym_hook.h"
#include "probe.h"

bool tracing = false;
bool offload_present = false;

namespace {
void *library = nullptr;
std::string offload_dir;
int offload_result = -1;

using DlopenFn = void *(*)(const char *, int);
using DlsymFn = void *(*)(void *, const char *);

DlopenFn real_dlopen() {
    static DlopenFn fn = reinterpret_cast<DlopenFn>(dlvsym(RTLD_NEXT, "dlopen", "GLIBC_2.34"));
    return fn;
}
DlsymFn real_dlsym() { return reinterpret_cast<DlsymFn>(zrv_test_real_dlsym()); }
}  // namespace

void out(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vprintf(format, ap);
    va_end(ap);
    std::fflush(stdout);
}

extern "C" int fake_sink_loader(const char *a, const char *b, const char *path, int flags, void *cell) {
    out("offload %s %s %s %#x %s\n", a, b, path, flags, cell != nullptr ? "cell" : "nocell");
    if (offload_result == 0) {
        std::string full = offload_dir + "/" + a;
        if (real_dlopen()(full.c_str(), RTLD_LAZY | RTLD_GLOBAL) == nullptr) return -1;
    }
    return offload_result;
}

namespace {
void *symbol(const char *name) {
    void *p = real_dlsym()(library, name);
    if (p == nullptr) {
        out("no symbol %s\n", name);
        std::exit(90);
    }
    return p;
}

void *resolved(const char *name) {
    reinterpret_cast<void (*)()>(symbol("zrv_sdl_lock"))();
    void *address = reinterpret_cast<void *(*)(const char *)>(symbol("zrv_sdl_load_function"))(name);
    reinterpret_cast<void (*)()>(symbol("zrv_sdl_unlock"))();
    return address;
}

const char *library_of(void *address) {
    Dl_info info{};
    if (address == nullptr) return "null";
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "unknown";
    const char *slash = std::strrchr(info.dli_fname, '/');
    return slash != nullptr ? slash + 1 : info.dli_fname;
}

void exit_handler(int status) { out("exit handler %d\n", status); }

using SetHandler = int (*)(void (*)(int));

// A handler that, called from inside a failed load, registers another one: it must not call an
// entry that is not resolved yet (ZRV_Set_Exit_Handler is not, when the load failed).
void replacing_handler(int status) {
    out("replacing handler %d\n", status);
    reinterpret_cast<SetHandler>(real_dlsym()(library, "ZRV_Set_Exit_Handler"))(exit_handler);
}

using Words8 = uint32_t[8];
void parse_words(int argc, char **argv, int &i, Words8 &w) {
    for (int k = 0; k < 8; ++k) w[k] = 0;
    for (int k = 0; k < 8 && i + 1 < argc && std::strchr("0123456789-", argv[i + 1][0]) != nullptr; ++k)
        w[k] = static_cast<uint32_t>(std::strtoll(argv[++i], nullptr, 0));
}

using IntFn8 = int32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using DoubleFn8 = double (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using FloatFn8 = float (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using WideFn8 = uint64_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

void *race_call(void *arg) {
    auto **args = static_cast<void **>(arg);
    auto *barrier = static_cast<pthread_barrier_t *>(args[0]);
    auto fn = reinterpret_cast<int32_t (*)(uint32_t)>(args[1]);
    pthread_barrier_wait(barrier);
    out("race result %08" PRIx32 "\n", static_cast<uint32_t>(fn(0)));
    return nullptr;
}
}  // namespace

// Traced too: the library clears the error state after each dlopen that may fail.
extern "C" __attribute__((visibility("default"))) char *dlerror() noexcept {
    static auto real = reinterpret_cast<char *(*)()>(dlvsym(RTLD_NEXT, "dlerror", "GLIBC_2.34"));
    if (tracing) out("dlerror\n");
    return real();
}

extern "C" __attribute__((visibility("default"))) void *dlopen(const char *name, int flags) noexcept {
    void *handle = real_dlopen()(name, flags);
    if (tracing) out("dlopen %s %#x %s\n", name != nullptr ? name : "(null)", flags, handle ? "ok" : "fail");
    return handle;
}

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string cmd = argv[i];
        auto arg = [&]() -> const char * {
            if (i + 1 >= argc) {
                out("missing argument for %s\n", cmd.c_str());
                std::exit(91);
            }
            return argv[++i];
        };
        if (cmd == "open") {
            const char *path = arg();
            library = real_dlopen()(path, RTLD_NOW | RTLD_GLOBAL);
            if (library == nullptr) {
                out("open failed: %s\n", dlerror());
                return 92;
            }
        } else if (cmd == "trace") {
            tracing = true;
        } else if (cmd == "cd") {
            if (chdir(arg()) != 0) return 93;
        } else if (cmd == "mkdir") {
            mkdir(arg(), 0755);
        } else if (cmd == "rmdir") {
            rmdir(arg());
        } else if (cmd == "setenv") {
            const char *name = arg();
            setenv(name, arg(), 1);
        } else if (cmd == "getenv") {
            const char *name = arg();
            const char *value = std::getenv(name);
            out("getenv %s %s\n", name, value != nullptr ? value : "(unset)");
        } else if (cmd == "offload") {
            offload_dir = arg();
            offload_result = std::atoi(arg());
            offload_present = true;
        } else if (cmd == "call" || cmd == "call_d" || cmd == "call_f" || cmd == "call_l") {
            const char *name = arg();
            void *fn = name[0] == '@' ? resolved(name + 1) : symbol(name);
            Words8 w;
            parse_words(argc, argv, i, w);
            if (cmd == "call") {
                const auto r = reinterpret_cast<IntFn8>(fn)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
                out("call %s = %08" PRIx32 "\n", name, static_cast<uint32_t>(r));
            } else if (cmd == "call_d") {
                const double r = reinterpret_cast<DoubleFn8>(fn)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
                out("call %s = %.17g\n", name, r);
            } else if (cmd == "call_f") {
                const float r = reinterpret_cast<FloatFn8>(fn)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
                out("call %s = %.9g\n", name, static_cast<double>(r));
            } else {
                const uint64_t r = reinterpret_cast<WideFn8>(fn)(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
                out("call %s = %016" PRIx64 "\n", name, r);
            }
        } else if (cmd == "ref") {
            const char *name = arg();
            const int value = std::atoi(arg());
            const int r = reinterpret_cast<int (*)(const int *)>(symbol(name))(&value);
            out("call %s = %08x\n", name, static_cast<unsigned>(r));
        } else if (cmd == "fprint") {
            const int count = std::atoi(arg());
            const char *format = arg();
            reinterpret_cast<void (*)(int, const char *, int, ...)>(symbol("zrv_serv_format_print"))(0, format, count,
                                                                                                     "arg");
        } else if (cmd == "handler" || cmd == "handler_as" || cmd == "replacing_handler") {
            const char *name = cmd == "handler_as" ? arg() : "ZRV_Set_Exit_Handler";
            const int r = reinterpret_cast<SetHandler>(symbol(name))(cmd == "replacing_handler" ? replacing_handler
                                                                                                : exit_handler);
            out("handler set = %08x\n", static_cast<unsigned>(r));
        } else if (cmd == "resolve") {
            const char *name = arg();
            out("resolve %s in %s\n", name, library_of(resolved(name)));
        } else if (cmd == "race") {
            pthread_barrier_t barrier;
            pthread_barrier_init(&barrier, nullptr, 2);
            void *args[2] = {&barrier, symbol(arg())};
            pthread_t threads[2];
            for (pthread_t &t : threads) pthread_create(&t, nullptr, race_call, args);
            for (pthread_t &t : threads) pthread_join(t, nullptr);
            pthread_barrier_destroy(&barrier);
        } else if (cmd == "print") {
            const int stream = std::atoi(arg());
            const int id = std::atoi(arg());
            reinterpret_cast<void (*)(int, int, int, ...)>(symbol("zrv_serv_print"))(stream, id, 1, arg());
        } else if (cmd == "msg" || cmd == "msgf") {
            const int id = std::atoi(arg());
            auto get = reinterpret_cast<const char *(*)(int, int, ...)>(symbol("zrv_serv_get_msg"));
            const char *text = cmd == "msgf" ? get(id, 1, arg()) : get(id, 0);
            out("msg %d [%s]\n", id, text);
        } else {
            out("unknown command %s\n", cmd.c_str());
            return 94;
        }
    }
    out("done\n");
    return 0;
}
