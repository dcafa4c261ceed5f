// The hook a test program provides to the dlsym interposer (dlsym_interposer.S): return an
// address to answer the lookup with, or null to let the C library answer it. `caller` is the
// return address of the dlsym call. Define it in a file built without sanitizers.
#pragma once

extern "C" void *zrv_test_dlsym_hook(void *handle, const char *name, void *caller);

// The C library's dlsym, for the program's own lookups.
extern "C" void *zrv_test_real_dlsym();

namespace zrvtest {
// Whether an address lies in libzrv.so (the library under test, whatever its directory).
bool in_library_under_test(void *address);
}  // namespace zrvtest
