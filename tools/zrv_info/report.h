// zrv-info's output: the report as text for people, or as JSON for scripts.
#pragma once

#include <cstdio>

#include "probe.h"

namespace zrvinfo {

void print_text(const Report &report, const Options &options, FILE *out);
void print_json(const Report &report, const Options &options, FILE *out);

// 0 when the back-end loaded (and, when checked, every entry resolves), 1 otherwise.
int exit_status(const Report &report);

}  // namespace zrvinfo
