// What the probe's main program shares with its dlsym hook (probe_hooks.cpp).
#pragma once

extern bool tracing;          // print the library's dlopen attempts and dlsym lookups
extern bool offload_present;  // answer the offload loader lookup with fake_sink_loader

void out(const char *format, ...) __attribute__((format(printf, 1, 2)));
extern "C" int fake_sink_loader(const char *a, const char *b, const char *path, int flags, void *cell);
