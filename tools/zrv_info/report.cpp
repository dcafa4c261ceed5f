/*
 * Renders a probe Report in two forms: print_text writes aligned, labelled lines for people, and
 * print_json builds one JSON object as a string and writes it in a single call. Both forms use the
 * same helpers for decisions, failures and family counts. total sums every family into an "all"
 * row, and verdict and json_family classify a family by comparing resolved with entries.
 * exit_status reads the same report and returns 1 without a loaded back-end, 3 when some family
 * has unresolved entries, and 0 otherwise.
 */
#include "report.h"

#include <string>

namespace zrvinfo {
namespace {

// Default breaks out of the switch, so the final return also covers any value outside the three
// enumerators.
const char *source_name(Source source) {
    switch (source) {
    case Source::Setter: return "setter";
    case Source::Environment: return "environment";
    case Source::Default: break;
    }
    return "default";
}

// Adds up entries and resolved over every family and leaves missing names empty, so the "all" row
// never lists names. For example, families of 10/10 and 5/2 give an "all" row of 15/12.
FamilyCount total(const Report &report) {
    FamilyCount all{"all", 0, 0, {}};
    for (const FamilyCount &f : report.families) {
        all.entries += f.entries;
        all.resolved += f.resolved;
    }
    return all;
}

// ---- text

void text_decision(FILE *out, const char *title, const Decision &d) {
    // Pads the title to 18 columns so that values line up under the other labels in the report.
    std::fprintf(out, "%-18s", title);
    // An empty layer marks an undecided layer. Only an environment source names its setting here;
    // every other source prints the default wording.
    if (d.layer.empty()) {
        if (d.source == Source::Environment)
            std::fprintf(out, "not decided: the load stopped before it (%s would decide it)\n", d.setting.c_str());
        else
            std::fprintf(out, "not decided: the load stopped before it (the default would apply)\n");
        return;
    }
    std::fprintf(out, "%s (%s)", d.layer.c_str(), d.file.c_str());
    switch (d.source) {
    case Source::Setter: std::fprintf(out, ", set by %s\n", d.setting.c_str()); break;
    case Source::Environment: std::fprintf(out, ", from %s\n", d.setting.c_str()); break;
    case Source::Default: std::fprintf(out, ", by default\n"); break;
    }
}

void text_failure(FILE *out, const Report &report) {
    // Without a Failure there are no candidates to show, so the line only says the back-end is
    // absent.
    if (!report.failure) {
        std::fprintf(out, "%-18sNOT LOADED\n", "Back-end:");
        return;
    }
    const Failure &f = *report.failure;
    std::fprintf(out, "%-18sNOT LOADED: the %s %s could not be loaded\n", "Back-end:", f.role.c_str(), f.file.c_str());
    std::fprintf(out, "  Candidates tried, in order:\n");
    // Candidates print in their stored order, which the heading presents as the order they were
    // tried.
    for (const Candidate &c : f.candidates)
        std::fprintf(out, "    %s: %s\n      %s\n", c.where.c_str(), c.path.c_str(), c.result.c_str());
}

// Names in lines of at most about 100 characters.
void text_names(FILE *out, const std::vector<std::string> &names) {
    // column counts the characters on the current line, using fprintf's return value. A break
    // comes before any name that would pass column 96, but never before a line's first name, so an
    // overlong name still prints. For example, at column 90 an 8-character name gives 98, so a
    // newline comes first.
    size_t column = 0;
    for (const std::string &name : names) {
        if (column > 0 && column + name.size() > 96) {
            std::fprintf(out, "\n");
            column = 0;
        }
        column += static_cast<size_t>(std::fprintf(out, "%s%s", column == 0 ? "    " : " ", name.c_str()));
    }
    if (column > 0) std::fprintf(out, "\n");
}

// A family with equal counts is complete, including one with zero entries. Otherwise, zero
// resolved means not provided.
const char *verdict(const FamilyCount &f) {
    if (f.resolved == f.entries) return "complete";
    return f.resolved == 0 ? "not provided" : "partly provided";
}

// The families this back-end does not provide at all, and those it provides in part.
std::string families_with(const Report &report, bool none) {
    // With none set, this collects families that have nothing resolved; without it, families that
    // are only partly resolved. Complete families fail the first test either way. The result is
    // comma-separated and empty when nothing matches.
    std::string names;
    for (const FamilyCount &f : report.families)
        if (f.resolved != f.entries && (f.resolved == 0) == none) names += (names.empty() ? "" : ", ") + f.family;
    return names;
}

void text_check(FILE *out, const Report &report, const Options &options) {
    std::fprintf(out, "\nEntries whose back-end function resolves, by family%s:\n",
                 report.loaded ? "" : " (none: the back-end did not load)");
    std::fprintf(out, "  %-16s %8s %9s %8s\n", "family", "entries", "resolved", "missing");
    // The verdict and its two-space gap appear only when what is non-empty.
    auto row = [out](const FamilyCount &f, const char *what) {
        std::fprintf(out, "  %-16s %8d %9d %8d%s%s\n", f.family.c_str(), f.entries, f.resolved, f.entries - f.resolved,
                     *what ? "  " : "", what);
    };
    // When the back-end did not load, the verdict column is left blank and only the counts print.
    for (const FamilyCount &f : report.families) row(f, report.loaded ? verdict(f) : "");
    row(total(report), "");
    // This is the same condition under which exit_status returns 3: the back-end loaded and some
    // family is incomplete.
    if (report.loaded && total(report).resolved != total(report).entries) {
        // A back-end that loads but lacks families works for everything else; say which.
        std::fprintf(out, "The back-end loads and works; it does not provide every function (exit status 3).\n");
        const std::string none = families_with(report, true), some = families_with(report, false);
        if (!none.empty()) std::fprintf(out, "  Not provided: %s\n", none.c_str());
        if (!some.empty())
            std::fprintf(out, "  Partly provided: %s%s\n", some.c_str(),
                         options.verbose ? " (missing names below)" : " (--verbose lists the names)");
    }
    // The name lists appear only with --verbose, and only for families that have at least one
    // missing name.
    if (!options.verbose) return;
    for (const FamilyCount &f : report.families) {
        if (f.missing.empty()) continue;
        std::fprintf(out, "  Missing in %s (%zu functions):\n", f.family.c_str(), f.missing.size());
        text_names(out, f.missing);
    }
}

void text_wrapped(FILE *out, const Report &report) {
    if (report.wrapped.empty()) return;
    std::fprintf(out, "Wrapped libraries:\n");
    for (const WrappedLibrary &w : report.wrapped) {
        // The "(from ...)" suffix is a temporary std::string. Its c_str() stays valid until the
        // end of the full expression, so it lasts through this fprintf call.
        std::fprintf(out, "  %-18s %s%s%s", w.name.c_str(), w.error.empty() ? "" : "NOT LOADED: ", w.path.c_str(),
                     w.from_variable ? (" (from " + w.variable + ")").c_str() : "");
        if (!w.error.empty()) std::fprintf(out, "\n    %s", w.error.c_str());
        std::fprintf(out, "\n");
    }
}

// ---- JSON

std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            // The cast to unsigned char keeps high bytes, which are negative where char is signed,
            // from being taken as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// An empty string becomes JSON null, so an undecided layer, file or setting shows as null rather
// than "".
std::string nullable(const std::string &text) { return text.empty() ? "null" : quoted(text); }

// Joins item(x) for each element with ", " inside brackets; an empty vector gives "[]". item must
// return std::string, and quoted itself can be passed.
template <typename T, typename F>
std::string array(const std::vector<T> &items, F &&item) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? ", " : "") + item(items[i]);
    return out + "]";
}

// source is always written, even when layer and file are null.
std::string json_decision(const Decision &d) {
    return "{\"layer\": " + nullable(d.layer) + ", \"file\": " + nullable(d.file) +
           ", \"source\": " + quoted(source_name(d.source)) + ", \"setting\": " + nullable(d.setting) + "}";
}

std::string json_failure(const Report &report) {
    if (!report.failure) return "null";
    const Failure &f = *report.failure;
    return "{\"role\": " + quoted(f.role) + ", \"file\": " + quoted(f.file) + ", \"candidates\": " +
           array(f.candidates,
                 [](const Candidate &c) {
                     return "{\"where\": " + quoted(c.where) + ", \"path\": " + quoted(c.path) +
                            ", \"result\": " + quoted(c.result) + "}";
                 }) +
           "}";
}

std::string json_family(const FamilyCount &f, bool names) {
    // "missing" is computed as entries minus resolved rather than taken from the name list,
    // because entries may share a back-end name and so the name list can be shorter.
    std::string out = "{\"family\": " + quoted(f.family) + ", \"entries\": " + std::to_string(f.entries) +
                      ", \"resolved\": " + std::to_string(f.resolved) +
                      ", \"missing\": " + std::to_string(f.entries - f.resolved) + ", \"provided\": " +
                      quoted(f.resolved == f.entries ? "all"
                             : f.resolved == 0       ? "none"
                                                     : "part");
    // The name list is added only on request; print_json passes options.verbose for each family
    // and false for the "all" row.
    if (names) out += ", \"missing_names\": " + array(f.missing, quoted);
    return out + "}";
}
}  // namespace

// When the back-end did not load, the failure lines come straight after the library path. The
// version and thread lines appear only without --check.
void print_text(const Report &report, const Options &options, FILE *out) {
    std::fprintf(out, "%-18s%s\n", "libzrv.so:", report.library.c_str());
    if (!report.loaded) text_failure(out, report);
    if (!options.check) {
        std::fprintf(out, "%-18s", "Back-end version:");
        if (report.version)
            std::fprintf(out, "%s\n",
                         report.version->empty() ? "(empty: the back-end wrote no text)" : report.version->c_str());
        else
            std::fprintf(out, "unavailable (%s)\n",
                         report.loaded ? "ZRV_Get_Version_String does not resolve" : "no back-end");
    }
    text_decision(out, "Threading layer:", report.threading);
    text_decision(out, "Interface layer:", report.interface);
    if (!options.check) {
        std::fprintf(out, "%-18s", "Threads:");
        if (report.threads)
            std::fprintf(out, "%d\n", *report.threads);
        else
            std::fprintf(out, "unavailable (%s)\n",
                         report.loaded ? "ZRV_Get_Max_Threads does not resolve" : "no back-end");
    }
    std::fprintf(out, "Back-end files, in load order:%s\n", report.files.empty() ? " none" : "");
    for (const LoadedFile &f : report.files) std::fprintf(out, "  %-18s %s\n", f.role.c_str(), f.path.c_str());
    // A missing runtime matters only where the threading layer did not load without it.
    if (report.failure && report.failure->role == "threading layer")
        for (const std::string &runtime : report.missing_runtimes)
            std::fprintf(out, "  (threading runtime %s not found either: the layer may need it)\n", runtime.c_str());
    text_wrapped(out, report);
    if (!report.library_output.empty()) {
        std::fprintf(out, "The library printed:\n");
        for (const std::string &line : report.library_output) std::fprintf(out, "  %s\n", line.c_str());
    }
    if (report.checked) text_check(out, report, options);
}

void print_json(const Report &report, const Options &options, FILE *out) {
    // The whole object is built in one string and printed once, with the closing brace added at
    // the end, so the "check" member appended below still lands inside the object.
    std::string json =
        "{\n  \"zrv_info\": " + quoted(ZRV_VERSION) + ",\n  \"library\": " + quoted(report.library) +
        ",\n  \"backend_loaded\": " + (report.loaded ? "true" : "false") +
        ",\n  \"threading\": " + json_decision(report.threading) +
        ",\n  \"interface\": " + json_decision(report.interface) + ",\n  \"files\": " +
        array(report.files,
              [](const LoadedFile &f) {
                  return "{\"role\": " + quoted(f.role) + ", \"path\": " + quoted(f.path) + "}";
              }) +
        ",\n  \"missing_runtimes\": " + array(report.missing_runtimes, quoted) + ",\n  \"wrapped_libraries\": " +
        array(report.wrapped,
              [](const WrappedLibrary &w) {
                  return "{\"name\": " + quoted(w.name) + ", \"path\": " + quoted(w.path) +
                         ", \"variable\": " + quoted(w.variable) +
                         ", \"from_variable\": " + (w.from_variable ? "true" : "false") +
                         ", \"error\": " + nullable(w.error) + "}";
              }) +
        ",\n  \"warnings\": " + array(report.warnings, quoted) + ",\n  \"failure\": " + json_failure(report) +
        ",\n  \"library_output\": " + array(report.library_output, quoted) +
        ",\n  \"version\": " + (report.version ? quoted(*report.version) : "null") +
        ",\n  \"threads\": " + (report.threads ? std::to_string(*report.threads) : "null");
    // The "check" member appears only for a checked report, and the "all" entry never carries
    // names.
    if (report.checked) {
        json += ",\n  \"check\": {\"families\": [";
        for (size_t i = 0; i < report.families.size(); ++i)
            json += std::string(i > 0 ? "," : "") + "\n    " + json_family(report.families[i], options.verbose);
        json += "],\n    \"all\": " + json_family(total(report), false) + "}";
    }
    std::fprintf(out, "%s\n}\n", json.c_str());
}

// Makes the file-local quoted escaping available to code outside this file.
std::string json_quoted(const std::string &text) { return quoted(text); }

// Only a loaded report reaches the family loop. Any family with fewer resolved than entries gives
// 3, and an empty family list gives 0.
int exit_status(const Report &report) {
    if (!report.loaded) return 1;
    for (const FamilyCount &f : report.families)
        if (f.resolved != f.entries) return 3;  // loads and works, without some functions
    return 0;
}

}  // namespace zrvinfo
