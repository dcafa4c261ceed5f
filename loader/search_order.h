// Where a back-end library is looked for, in order. Header-only, shared by the loader, which
// opens the candidates, and zrv-info, which shows a user the same candidates when a library did
// not load.
#pragma once

namespace zrv {
enum class SearchPlace {
    BesideLibrary,     // the directory of libzrv.so
    BesideProgram,     // the executable's directory, when that is another one
    RuntimeDirectory,  // kRuntimeDirectory below libzrv.so's directory: threading runtimes only
    LinkerSearch,      // dlopen of the bare name: LD_LIBRARY_PATH, the cache, the defaults
    Offload,           // a coprocessor-offload runtime in the process, with the path variables
};

struct SearchStep {
    SearchPlace place;
    const char *description;  // for reports
};

inline constexpr SearchStep kSearchOrder[] = {
    {SearchPlace::BesideLibrary, "beside libzrv.so"},
    {SearchPlace::BesideProgram, "beside the program"},
    {SearchPlace::RuntimeDirectory, "the compiler runtime directory"},
    {SearchPlace::LinkerSearch, "the dynamic linker's search"},
    {SearchPlace::Offload, "the offload runtime"},
};

// Whether a step is tried for a name. The places that are directories of their own are tried only
// for a bare file name (a name with a directory part goes to dlopen as it is), the program's
// directory only when it differs from the library's, and the runtime directory only for threading
// runtimes.
inline bool search_step_applies(SearchPlace place, bool bare_name, bool program_directory_differs, bool runtime) {
    switch (place) {
    case SearchPlace::BesideLibrary: return bare_name;
    case SearchPlace::BesideProgram: return bare_name && program_directory_differs;
    case SearchPlace::RuntimeDirectory: return bare_name && runtime;
    case SearchPlace::LinkerSearch:
    case SearchPlace::Offload: return true;
    }
    return false;
}
}  // namespace zrv
