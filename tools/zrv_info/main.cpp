// zrv-info: which back-end libzrv.so loads in this environment and why, and whether that back-end
// provides the function behind every entry. It never ends through the library's fatal exit: a
// back-end that cannot be loaded, or that lacks functions, is reported.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "layer_names.h"
#include "probe.h"
#include "report.h"

namespace {
// Every usage_error returns this status, including a bad layer variable reported after parsing, so
// option and variable mistakes both give 2.
constexpr int kUsageError = 2;

const char kHelp[] =
    "Usage: zrv-info [OPTION]...\n"
    "Show which back-end libzrv.so loads here and why: the version string the back-end reports,\n"
    "the threading and interface layers with where each decision came from, the back-end files\n"
    "loaded (full paths, in load order) and the thread count.\n"
    "\n"
    "  --check            resolve the back-end function of every entry, without calling any,\n"
    "                     and summarise by family: entries, resolved, missing, and whether the\n"
    "                     back-end provides the family completely, in part or not at all\n"
    "  --verbose          --check, and list the missing names too\n"
    "  --json             print the same report as JSON\n"
    "  --threading LAYER  choose the threading layer as a program does with\n"
    "                     ZRV_Set_Threading_Layer: default, sequential, pgi, gnu or qbx\n"
    "  --interface LAYER  choose the interface layer as with ZRV_Set_Interface_Layer:\n"
    "                     default or gnu\n"
    "  --help             show this help and exit\n"
    "  --version          show zrv-info's version and exit\n"
    "\n"
    "The back-end is looked for as for any program: beside libzrv.so, beside the program (here\n"
    "zrv-info itself), then through the dynamic linker (LD_LIBRARY_PATH, its cache, the default\n"
    "directories). ZRV_THREADING_LAYER and ZRV_INTERFACE_LAYER are read as the library reads them;\n"
    "a value that the library would ignore altogether is an error here (and a part of a list that\n"
    "it ignores, a warning). A variable is not looked at when its option is given: the setter\n"
    "wins, as in a program. Without --check, zrv-info calls two back-end functions,\n"
    "ZRV_Get_Version_String and ZRV_Get_Max_Threads. With --json, errors are JSON objects too.\n"
    "\n"
    "Exit status: 0 if the back-end loads (and, with --check, provides every entry's function);\n"
    "1 if it does not load; 2 for a usage error or a bad layer variable; 3 with --check, if it\n"
    "loads and works but does not provide every function (a health check accepts 0 and 3).\n";

// Set by a scan of all arguments before any is parsed, so an error from an option that comes
// before --json is still printed as JSON.
bool json_requested = false;

// One line on standard error, or with --json a JSON object on standard output.
int usage_error(const std::string &message, const char *hint = " (see zrv-info --help)") {
    // This reads json_requested rather than options.json, because options.json is only set once
    // the loop reaches --json.
    if (json_requested) {
        std::printf("{\n  \"zrv_info\": \"%s\",\n  \"error\": %s\n}\n", ZRV_VERSION,
                    zrvinfo::json_quoted(message).c_str());
    } else {
        // The default hint points to --help; errors about environment variables pass an empty
        // hint.
        std::fprintf(stderr, "zrv-info: %s%s\n", message.c_str(), hint);
    }
    return kUsageError;
}

// A layer name of --threading: "default" or one of the variable's keywords. -1 if neither.
int threading_value(const char *name) {
    // "default" is matched before the keyword lookup, so it gives 0. A negative index from
    // zrv::threading_keyword_index tells layer_option that the name is not a layer.
    if (std::strcmp(name, "default") == 0) return 0;
    return zrv::threading_keyword_index(name);
}

int interface_value(const char *name) {
    // Only "default" (0) and the gnu piece (zrv::kGnuInterface) are accepted; anything else gives
    // -1.
    if (std::strcmp(name, "default") == 0) return 0;
    return zrv::gnu_interface_piece(name) ? zrv::kGnuInterface : -1;
}

// One row per layer option. The two member pointers let a single parser fill the matching Options
// fields for either option.
struct LayerOption {
    const char *name;
    int (*value_of)(const char *);
    const char *choices;
    std::optional<int> zrvinfo::Options::*value;
    std::string zrvinfo::Options::*text;
};
const LayerOption kLayerOptions[] = {
    {"--threading", threading_value, "a threading layer (default, sequential, pgi, gnu or qbx)",
     &zrvinfo::Options::threading, &zrvinfo::Options::threading_option},
    {"--interface", interface_value, "an interface layer (default or gnu)", &zrvinfo::Options::interface,
     &zrvinfo::Options::interface_option},
};

// Whether argv[i] is a layer option, "--name VALUE" or "--name=VALUE". If it is, its value is
// stored in options, or a message in error.
bool layer_option(int argc, char **argv, int &i, zrvinfo::Options &options, std::string &error) {
    // The name must be followed by '=' or the end of the argument, so "--threadingx" does not
    // match here and main reports it as unknown.
    for (const LayerOption &option : kLayerOptions) {
        const size_t length = std::strlen(option.name);
        if (std::strncmp(argv[i], option.name, length) != 0 || (argv[i][length] != '=' && argv[i][length] != '\0'))
            continue;
        // A bare option as the last argument has no value to read; returning true with an error
        // makes main report it.
        if (argv[i][length] == '\0' && i + 1 == argc) {
            error = std::string(option.name) + " needs a layer name";
            return true;
        }
        // The separated form consumes the next argument: for {"zrv-info", "--threading", "gnu"}, i
        // goes from 1 to 2, and main's ++i then ends the loop at 3.
        const std::string value = argv[i][length] == '=' ? argv[i] + length + 1 : argv[++i];
        const int layer = option.value_of(value.c_str());
        // A rejected value is still stored below, but main returns on the error before the options
        // are used.
        if (layer < 0) error = std::string(option.name) + ": '" + value + "' is not " + option.choices;
        options.*option.value = layer;
        // The text is kept as typed, so the report can show the setting as "--threading gnu".
        options.*option.text = value;
        return true;
    }
    return false;
}
}  // namespace

int main(int argc, char **argv) {
    zrvinfo::Options options;
    for (int i = 1; i < argc; ++i) json_requested |= std::strcmp(argv[i], "--json") == 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string error;
        // Arguments are handled in order, so --help and --version only win if no bad option comes
        // before them.
        if (arg == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("zrv-info %s\n", ZRV_VERSION);
            return 0;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--verbose") {
            // --verbose implies --check.
            options.verbose = options.check = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (layer_option(argc, argv, i, options, error)) {
            if (!error.empty()) return usage_error(error);
        } else {
            return usage_error("unknown option '" + arg + "'");
        }
    }
    // This runs after parsing because a variable is skipped when its option was given.
    const zrvinfo::EnvironmentCheck environment = zrvinfo::check_environment(options);
    if (!environment.error.empty()) return usage_error(environment.error, "");
    // With --json, the warnings are not printed here; they reach the output through
    // report.warnings.
    if (!options.json)
        for (const std::string &warning : environment.warnings) std::fprintf(stderr, "zrv-info: %s\n", warning.c_str());

    zrvinfo::Report report = zrvinfo::probe(options);
    report.warnings = environment.warnings;
    if (options.json)
        zrvinfo::print_json(report, options, stdout);
    else
        zrvinfo::print_text(report, options, stdout);
    // The status comes from the report: 0, 1 or 3, as set out in kHelp.
    return zrvinfo::exit_status(report);
}
