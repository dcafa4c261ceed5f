// Writes the recording back-end's log. Each record is one write() on a file opened for appending,
// so records from several threads and processes never interleave within a line.
#include "recorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if __has_include(<valgrind/memcheck.h>)
#include <valgrind/memcheck.h>
#else
#define VALGRIND_MAKE_MEM_DEFINED(start, length)
#endif

#ifndef REC_LIBRARY
#error "REC_LIBRARY names the library this copy of the recorder is built into"
#endif

namespace rec {
namespace {
void append_line(const char *line, size_t length) {
    const char *path = std::getenv("ZRV_RECORD_LOG");
    if (path == nullptr || *path == '\0') return;
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t written = write(fd, line, length);
    (void)written;
    close(fd);
}
}  // namespace

uint32_t name_hash(const char *name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const char *p = name; *p != '\0'; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

// ZRV_RECORD_EXTRA_WORDS=n logs n more words than a function's own: what lies past its
// arguments, so that a test can see that an entry forwarded nothing more.
void record(const char *name, const uint32_t *words, int count, const char *result) {
    if (const char *extra = std::getenv("ZRV_RECORD_EXTRA_WORDS")) {
        // Words past the ones the function was given are read on purpose, to show what lies
        // there; they may never have been written, which memcheck need not report.
        count += std::atoi(extra);
        VALGRIND_MAKE_MEM_DEFINED(words, count * sizeof *words);
    }
    char line[1024];
    int n = std::snprintf(line, sizeof line, "%s %s", REC_LIBRARY, name);
    for (int i = 0; i < count && n < static_cast<int>(sizeof line) - 64; ++i)
        n += std::snprintf(line + n, sizeof line - n, " %08x", words[i]);
    n += std::snprintf(line + n, sizeof line - n, " = %s\n", result);
    append_line(line, static_cast<size_t>(n));
}

// Every library of the back-end announces its load, so tests see the loading order.
__attribute__((constructor)) void announce_load() {
    char line[128];
    const int n = std::snprintf(line, sizeof line, "load %s\n", REC_LIBRARY);
    append_line(line, static_cast<size_t>(n));
#ifdef REC_REENTER
    // A misbehaving back-end: its constructor calls an entry of the library that is loading it.
    if (auto entry = reinterpret_cast<int (*)(void *)>(dlsym(RTLD_DEFAULT, REC_REENTER))) entry(nullptr);
#endif
}
}  // namespace rec
