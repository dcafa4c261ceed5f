// How zrv-info learns what it reports, without adding anything to the library:
//  - the layer decisions come from the library's own setters, asked in a way that decides
//    nothing (ZRV_Set_Threading_Layer(-1) and ZRV_Set_Interface_Layer(1) only report); where they
//    came from is read from the options and the variables, by the library's own rules
//    (layer_names.h);
//  - the back-end is loaded by the library itself, through the first forwarded call, which is the
//    registration of an exit handler: a failure then reaches the handler instead of ending the
//    process. What the library prints meanwhile is captured from standard output;
//  - the files loaded are the process's link map (dl_iterate_phdr) before and after, in its order,
//    which is the order of loading;
//  - for a file that did not load, the candidates are those of the library's search, each tried
//    again here with dlopen for the dynamic linker's reason;
//  - names are resolved with the library's resolver (zrv_sdl_load_function under its lock), the
//    very lookup an entry makes, which calls nothing.
#include "probe.h"

#include <dlfcn.h>
#include <glob.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "layer_names.h"
#include "search_order.h"
#include "zrv_service.h"

namespace zrvinfo {
namespace {

// Every entry of the tables with its family and back-end name; an adapter resolves nothing of its
// own (it calls another entry) and is not counted.
struct EntryName {
    const char *family;
    const char *backend;
    const char *role;
};
const EntryName kEntries[] = {
#define ZRV_ROW(table, code, role, backend, ...) {table, backend, role},
#include "entry_list.inc"
#undef ZRV_ROW
};

// Control characters would break a one-line report.
std::string printable(const char *text) {
    std::string out;
    for (const char *p = text; *p != '\0'; ++p) out += static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f ? '?' : *p;
    return out;
}

struct LayerVariable {
    bool set = false;
    std::string value;  // printable
    std::string token;  // the word the library reads
};

LayerVariable read_layer_variable(const char *name) {
    LayerVariable v;
    const char *value = std::getenv(name);
    if (value == nullptr) return v;
    char token[zrv::kTokenMax + 1];
    zrv::layer_token(value, strnlen(value, zrv::kTokenMax), token);
    v.set = true;
    v.value = printable(value);
    v.token = printable(token);
    return v;
}

std::string base_name(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directory_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Made absolute, and without "." and ".." steps (a program's $ORIGIN/../lib, for example).
std::string absolute(const std::string &path) {
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : full).lexically_normal().string();
}

// The process's objects in link-map order: the program, then everything in the order loaded.
std::vector<std::string> link_map() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            static_cast<std::vector<std::string> *>(data)->push_back(info->dlpi_name != nullptr ? info->dlpi_name : "");
            return 0;
        },
        &names);
    return names;
}

// Standard output goes to a temporary file until lines() is called.
class StdoutCapture {
public:
    StdoutCapture() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        saved_ = dup(STDOUT_FILENO);
        if (file_ != nullptr && saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
    }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;
    ~StdoutCapture() { lines(); }

    std::vector<std::string> lines() {
        std::vector<std::string> result;
        if (saved_ < 0) return result;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
        if (file_ == nullptr) return result;
        std::rewind(file_);
        char line[1024];
        while (std::fgets(line, sizeof line, file_) != nullptr) {
            line[std::strcspn(line, "\n")] = '\0';
            result.push_back(printable(line));
        }
        std::fclose(file_);
        file_ = nullptr;
        return result;
    }

private:
    FILE *file_ = nullptr;
    int saved_ = -1;
};

int exit_handler_calls = 0;
void count_exit(int) { ++exit_handler_calls; }

// The address an entry of this back-end name would receive, or null (the library then reports the
// name and calls the exit handler, which returns).
void *resolve(const char *backend_name) {
    zrv_sdl_lock();
    void *address = zrv_sdl_load_function(backend_name);
    zrv_sdl_unlock();
    return address;
}

std::string library_file() {
    Dl_info info{};
    void *own = dlsym(RTLD_DEFAULT, "ZRV_Set_Threading_Layer");
    if (own == nullptr || dladdr(own, &info) == 0 || info.dli_fname == nullptr) return "libzrv.so";
    return absolute(info.dli_fname);
}

std::string program_directory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    path[n] = '\0';
    return directory_of(path);
}

Decision decision(int value, bool decided, const char *layer, const char *file, const std::optional<int> &setter,
                  const std::string &option, const char *variable) {
    Decision d;
    d.value = value;
    if (decided) {
        d.layer = layer;
        d.file = file;
    }
    if (setter) {
        d.source = Source::Setter;
        d.setting = option;
        return d;
    }
    const LayerVariable v = read_layer_variable(variable);
    if (!v.token.empty()) {
        d.source = Source::Environment;
        d.setting = std::string(variable) + "=" + v.value;
    }
    return d;
}

// The library's decisions, asked without deciding anything.
void take_decisions(const Options &options, Report &report) {
    const int threading = ZRV_Set_Threading_Layer(-1);
    const bool threading_decided = threading >= 0 && threading < zrv::kThreadingLayers;
    const zrv::ThreadingLayer &t = zrv::kThreadingLayerFiles[threading_decided ? threading : 0];
    report.threading = decision(threading, threading_decided, t.keyword, t.layer, options.threading,
                                "--threading " + options.threading_option, "ZRV_THREADING_LAYER");

    const int interface = ZRV_Set_Interface_Layer(1);  // refused: bit 0 is never accepted
    const bool interface_decided = interface == 0 || interface == zrv::kGnuInterface;
    report.interface = decision(interface, interface_decided, interface == zrv::kGnuInterface ? "gnu" : "default",
                                interface_decided ? zrv::kInterfaceFiles[interface] : "", options.interface,
                                "--interface " + options.interface_option, "ZRV_INTERFACE_LAYER");
}

const char *role_of(const std::string &name, const Report &report) {
    if (name == zrv::kCoreFile) return "core";
    if (!report.threading.layer.empty()) {
        const zrv::ThreadingLayer &t = zrv::kThreadingLayerFiles[report.threading.value];
        if (name == t.layer) return "threading layer";
        if ((t.runtime != nullptr && name == t.runtime) ||
            (t.fallback_runtime != nullptr && name == t.fallback_runtime))
            return "threading runtime";
    }
    if (!report.interface.file.empty() && name == report.interface.file) return "interface layer";
    return nullptr;
}

// The back-end's files, and whatever else came into the process with them, in load order.
void list_files(const std::vector<std::string> &before, const std::vector<std::string> &after, Report &report) {
    for (const std::string &name : after) {
        const char *role = role_of(base_name(name), report);
        const bool loaded_now = std::find(before.begin(), before.end(), name) == before.end();
        if (role != nullptr || (loaded_now && !name.empty()))
            report.files.push_back({role != nullptr ? role : "dependency", absolute(name)});
    }
}

bool has_role(const Report &report, const std::string &role) {
    for (const LoadedFile &f : report.files)
        if (f.role == role) return true;
    return false;
}

std::string try_open(const std::string &path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::string("not there: ") + std::strerror(errno);
    void *handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *error = dlerror();
        return error != nullptr ? printable(error) : "cannot be loaded";
    }
    dlclose(handle);
    return "loads when opened on its own";
}

void read_linker_configuration(const std::string &path, std::vector<std::string> &directories, int depth) {
    FILE *file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        line[std::strcspn(line, "#\n")] = '\0';
        std::string text(line);
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t") + 1);
        if (text.rfind("include", 0) == 0 && text.size() > 7 && (text[7] == ' ' || text[7] == '\t')) {
            std::string pattern = text.substr(text.find_first_not_of(" \t", 7));
            if (pattern[0] != '/') pattern = directory_of(path) + pattern;
            glob_t found{};
            if (depth < 4 && glob(pattern.c_str(), 0, nullptr, &found) == 0)
                for (size_t i = 0; i < found.gl_pathc; ++i)
                    read_linker_configuration(found.gl_pathv[i], directories, depth + 1);
            globfree(&found);
        } else if (!text.empty()) {
            directories.push_back(text);
        }
    }
    std::fclose(file);
}

// What the dynamic linker's search makes of a bare name dlopen'ed by libzrv.so, which has no run
// path of its own: LD_LIBRARY_PATH, the directories of its cache, the default directories. It is
// worked out here rather than asked of dlopen, whose search from zrv-info would add zrv-info's run
// path.
std::string linker_search(const std::string &file) {
    std::vector<std::string> directories;
    if (const char *path = std::getenv("LD_LIBRARY_PATH")) {
        std::string list = path;
        for (size_t start = 0, end; start <= list.size(); start = end + 1) {
            end = list.find_first_of(":;", start);
            if (end == std::string::npos) end = list.size();
            directories.push_back(end > start ? list.substr(start, end - start) : ".");
        }
    }
    read_linker_configuration("/etc/ld.so.conf", directories, 0);
    for (const char *d : {"/lib/i386-linux-gnu", "/usr/lib/i386-linux-gnu", "/lib", "/usr/lib"})
        directories.push_back(d);
    for (const std::string &directory : directories) {
        const std::string path = absolute(directory + "/" + file);
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) return "found " + path + ": " + try_open(path);
    }
    return "not found there";
}

// The candidates of the library's search for a core or layer file, as this process sees them, in
// the loader's order. The offload runtime is left out: only a program that carries one has it.
std::vector<Candidate> candidates_for(const std::string &file, const std::string &library) {
    const std::string own = directory_of(library);
    const std::string program = program_directory();
    const bool bare = file.find('/') == std::string::npos;
    std::vector<Candidate> candidates;
    for (const zrv::SearchStep &step : zrv::kSearchOrder) {
        if (!zrv::search_step_applies(step.place, bare, !program.empty() && program != own, false)) continue;
        switch (step.place) {
        case zrv::SearchPlace::BesideLibrary:
            candidates.push_back({step.description, own + file, try_open(own + file)});
            break;
        case zrv::SearchPlace::BesideProgram:
            candidates.push_back({step.description, program + file, try_open(program + file)});
            break;
        case zrv::SearchPlace::LinkerSearch: {
            const char *path = std::getenv("LD_LIBRARY_PATH");
            candidates.push_back(
                {std::string(step.description) + " (" +
                     (path != nullptr ? "LD_LIBRARY_PATH=" + printable(path) : "LD_LIBRARY_PATH not set") +
                     ", its cache, the default directories)",
                 file, linker_search(file)});
            break;
        }
        case zrv::SearchPlace::RuntimeDirectory:
        case zrv::SearchPlace::Offload: break;
        }
    }
    return candidates;
}

// The first of the core, the threading layer and the interface layer that is not in the process:
// the library loads them in this order and stops at the first it cannot load.
void find_failure(Report &report) {
    const std::pair<const char *, std::string> required[] = {
        {"core", zrv::kCoreFile},
        {"threading layer", report.threading.file},
        {"interface layer", report.interface.file},
    };
    for (const auto &[role, file] : required) {
        if (has_role(report, role)) continue;
        if (!file.empty()) report.failure = Failure{role, file, candidates_for(file, report.library)};
        return;
    }
    report.loaded = true;
}

void find_missing_runtimes(Report &report) {
    if (report.threading.layer.empty() || has_role(report, "threading runtime")) return;
    const zrv::ThreadingLayer &t = zrv::kThreadingLayerFiles[report.threading.value];
    for (const char *runtime : {t.runtime, t.fallback_runtime})
        if (runtime != nullptr) report.missing_runtimes.push_back(runtime);
}

void ask_backend(Report &report) {
    using VersionString = void (*)(char *, int);
    using MaxThreads = int (*)();
    if (auto version = reinterpret_cast<VersionString>(resolve("ZRV_Get_Version_String"))) {
        char text[512] = {};
        version(text, static_cast<int>(sizeof text));
        text[sizeof text - 1] = '\0';
        report.version = printable(text);
    }
    if (auto threads = reinterpret_cast<MaxThreads>(resolve("ZRV_GET_MAX_THREADS"))) report.threads = threads();
}

void check_entries(Report &report) {
    StdoutCapture quiet;  // one message per missing name: the summary says it all
    report.checked = true;
    for (const EntryName &e : kEntries) {
        if (std::strcmp(e.role, "adapter") == 0) continue;
        if (report.families.empty() || report.families.back().family != e.family)
            report.families.push_back({e.family, 0, 0, {}});
        FamilyCount &family = report.families.back();
        ++family.entries;
        if (report.loaded && resolve(e.backend) != nullptr)
            ++family.resolved;
        else if (std::find(family.missing.begin(), family.missing.end(), e.backend) == family.missing.end())
            family.missing.push_back(e.backend);
    }
}

// The reference back-end tells which libraries it wraps and what became of each; another
// back-end may not.
void ask_wrapped_libraries(Report &report) {
    using Query = int (*)(int, const char **, const char **, const char **, int *, const char **);
    auto query = reinterpret_cast<Query>(dlsym(RTLD_DEFAULT, "zrv_reference_wrapped_library"));
    if (query == nullptr) return;
    const char *name, *variable, *path, *error;
    int from_variable;
    for (int i = 0; query(i, &name, &variable, &path, &from_variable, &error) != 0; ++i)
        report.wrapped.push_back({printable(name), printable(variable), printable(path), from_variable != 0,
                                  error != nullptr ? printable(error) : std::string()});
}
}  // namespace

EnvironmentCheck check_environment(const Options &options) {
    EnvironmentCheck result;
    const LayerVariable threading = read_layer_variable("ZRV_THREADING_LAYER");
    if (!options.threading && !threading.token.empty() && zrv::threading_keyword_index(threading.token.c_str()) < 0) {
        result.error = "ZRV_THREADING_LAYER: '" + threading.token +
                       "' is not a threading layer (sequential, seq, pgi, gnu or qbx, in lower or upper case); "
                       "the library would use the default layer";
        return result;
    }
    if (options.interface) return result;
    const LayerVariable interface = read_layer_variable("ZRV_INTERFACE_LAYER");
    std::vector<std::string> others;
    char token[zrv::kTokenMax + 1];
    std::snprintf(token, sizeof token, "%s", interface.token.c_str());
    const int value = zrv::interface_value_of_token(token, [&others](const char *piece) { others.push_back(piece); });
    if (others.empty()) return result;
    if (value == 0) {
        result.error = "ZRV_INTERFACE_LAYER: '" + others.front() +
                       "' is not an interface layer (gnu or GNU selects libzrv_gf.so); the library would ignore it";
        return result;
    }
    for (const std::string &other : others)
        result.warnings.push_back("ZRV_INTERFACE_LAYER: '" + other +
                                  "' means nothing to the library, which ignores it "
                                  "(gnu in the list selects libzrv_gf.so)");
    return result;
}

Report probe(const Options &options) {
    Report report;
    report.library = library_file();
    const std::vector<std::string> before = link_map();
    if (options.threading) ZRV_Set_Threading_Layer(*options.threading);
    if (options.interface) ZRV_Set_Interface_Layer(*options.interface);
    {
        StdoutCapture capture;
        ZRV_Set_Exit_Handler(count_exit);  // the first forwarded call: it loads the back-end
        take_decisions(options, report);
        list_files(before, link_map(), report);
        find_failure(report);
        find_missing_runtimes(report);
        if (report.loaded && !options.check) ask_backend(report);
        if (report.loaded) ask_wrapped_libraries(report);
        report.library_output = capture.lines();
    }
    if (options.check) check_entries(report);
    return report;
}

}  // namespace zrvinfo
