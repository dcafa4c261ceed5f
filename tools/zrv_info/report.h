// zrv-info's output: the report as text for people, or as JSON for scripts.
#pragma once

#include <cstdio>
#include <string>

#include "probe.h"

namespace zrvinfo {

void print_text(const Report &report, const Options &options, FILE *out);
void print_json(const Report &report, const Options &options, FILE *out);

// 0 when the back-end loaded (and, when checked, every entry resolves); 3 when checked entries
// are missing from a back-end that loads; 1 when it does not load.
int exit_status(const Report &report);

// TEXT as a JSON string, quotes included.
std::string json_quoted(const std::string &text);

}  // namespace zrvinfo
