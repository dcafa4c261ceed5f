// What zrv-info finds out: the library's layer decisions and their sources, the back-end files
// that its first forwarded call loads, the candidates tried for a file that did not load, and
// which entries' back-end names resolve.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zrvinfo {

// What the user asked for.
struct Options {
    bool check = false;
    bool verbose = false;
    bool json = false;
    std::optional<int> threading;  // a setter value, from --threading
    std::optional<int> interface;  // a setter value, from --interface
    std::string threading_option;  // the option's text, for the report
    std::string interface_option;
};

enum class Source { Setter, Environment, Default };

struct Decision {
    int value = -1;     // the library's decision; -1 while undecided
    std::string layer;  // its name (default, sequential, ..., gnu), empty while undecided
    std::string file;   // its library file, empty while undecided
    Source source = Source::Default;
    std::string setting;  // the option or the variable with its value; empty for the default
};

struct LoadedFile {
    std::string role;  // core, threading runtime, threading layer, interface layer, dependency
    std::string path;
};

struct Candidate {
    std::string where;   // which rule of the search gives it
    std::string path;    // the name handed to dlopen
    std::string result;  // why it did not do
};

struct Failure {
    std::string role;
    std::string file;
    std::vector<Candidate> candidates;
};

struct FamilyCount {
    std::string family;
    int entries = 0;
    int resolved = 0;
    std::vector<std::string> missing;  // back-end names, each once (entries may share one)
};

// A library the back-end wraps, where the back-end tells (the reference back-end does).
struct WrappedLibrary {
    std::string name;
    std::string variable;  // the variable that can name another file
    std::string path;      // the file opened
    bool from_variable = false;
    std::string error;  // why it did not load; empty if it did
};

struct Report {
    std::vector<std::string> warnings;  // about the layer variables
    std::string library;                // libzrv.so as loaded
    bool loaded = false;                // core, threading layer and interface layer all in the process
    Decision threading;
    Decision interface;
    std::vector<LoadedFile> files;              // in load order
    std::vector<std::string> missing_runtimes;  // the decided layer's runtimes, none found
    std::optional<Failure> failure;
    std::vector<std::string> library_output;  // what the library printed during the load
    std::vector<WrappedLibrary> wrapped;
    // Without --check: what the back-end reports.
    std::optional<std::string> version;
    std::optional<int> threads;
    // With --check.
    bool checked = false;
    std::vector<FamilyCount> families;
};

// The layer variables read as the library reads them: an error for a value that the library would
// silently ignore altogether, warnings for parts of a value that it ignores. A variable that an
// option overrides (as a setter overrides it in a program) is not looked at.
struct EnvironmentCheck {
    std::string error;
    std::vector<std::string> warnings;
};
EnvironmentCheck check_environment(const Options &options);

// Loads the back-end through the library, without ever ending the process, and reports.
Report probe(const Options &options);

}  // namespace zrvinfo
