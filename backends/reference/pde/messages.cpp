// Diagnostics of the PDE support, with the texts of the library's message table
// (zrv_ref::message_text).
#include "messages.h"

#include <cstdio>
#include <cstring>

namespace zrv_pde {
namespace {

using zrv_ref::message_text;

// Message-table ids: each family's error and warning headers, and the first of the two lines shown
// when its log file cannot be opened.
constexpr int kPoissonError = 11, kPoissonWarning = 12, kPoissonNoFile = 201;
constexpr int kTrigError = 397, kTrigWarning = 398, kTrigNoFile = 408;

// Cursors over the caller's remaining texts and values; each line formatted advances one of them.
struct Arguments {
    const char *const *text, *const *text_end;
    const double *value, *value_end;
};

void print_line(std::FILE *out, int id, Arguments &arguments) {
    const char *format = message_text(id);
    // A line takes at most one argument: a text if it has "%s" and texts remain, else a value if
    // it has "%e" and values remain; otherwise it is printed verbatim.
    const char *s = std::strstr(format, "%s"), *e = std::strstr(format, "%e");
    if (s != nullptr && arguments.text != arguments.text_end)
        std::fprintf(out, format, *arguments.text++);
    else if (e != nullptr && arguments.value != arguments.value_end)
        std::fprintf(out, format, *arguments.value++);
    else
        std::fputs(format, out);
    std::fputc('\n', out);
}

}  // namespace

// snprintf truncates to the 16-character buffer rather than overflowing it.
Number::Number(int value) { std::snprintf(text, sizeof text, "%d", value); }
Number::Number(double value) { std::snprintf(text, sizeof text, "%e", value); }

void report(int switch_value, Family family, bool error, int first, int count,
            std::initializer_list<const char *> texts, std::initializer_list<double> values) {
    // Any other switch silences the report, fallback lines included.
    if (switch_value != 1 && switch_value != -1) return;
    const bool poisson = family == Family::kPoisson;
    std::FILE *out = stdout;
    if (switch_value == -1) {
        const char *name = poisson ? "ZRV_Poisson_Library_Log.txt" : "ZRV_Trig_Transforms_Log.txt";
        out = std::fopen(name, "a");
        if (out == nullptr) {
            // The published fallback: say so on the screen, then print the message there.
            Arguments none{nullptr, nullptr, nullptr, nullptr};
            const char *file[] = {name};
            Arguments named{file, file + 1, nullptr, nullptr};
            const int id = poisson ? kPoissonNoFile : kTrigNoFile;
            // Only the trig family's line is given the file name.
            print_line(stdout, id, poisson ? none : named);
            print_line(stdout, id + 1, none);
            out = stdout;
        }
    }
    const int header = poisson ? (error ? kPoissonError : kPoissonWarning) : (error ? kTrigError : kTrigWarning);
    // fputs, so the header is not used as a format.
    std::fputs(message_text(header), out);
    Arguments arguments{texts.begin(), texts.end(), values.begin(), values.end()};
    // One cursor spans all lines: two "%s" lines take texts[0], then texts[1].
    for (int id = first; id < first + count; ++id) print_line(out, id, arguments);
    // Only an opened log is closed; stdout is flushed instead.
    if (out != stdout)
        std::fclose(out);
    else
        std::fflush(out);
}

}  // namespace zrv_pde
