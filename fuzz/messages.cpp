// Numbered messages with arbitrary ids and arguments: no crash and no read outside the table,
// whatever the id. Every argument passed is a valid string pointer, so that any conversion a
// message text holds (%s, %d, %e...) reads something harmless.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "zrv_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool quiet = [] {
        // Printing goes to /dev/null: only the formatting path matters here. Standard error stays
        // for the sanitizers' reports.
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    (void)quiet;
    FuzzInput in(data, size);
    const int id = in.take<int32_t>();
    const int count = in.take<int8_t>();
    std::string arg = in.rest();
    arg = arg.substr(0, arg.find('\0'));
    const char *a = arg.c_str();
    const char *text = zrv_serv_get_msg(id, count, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
    if (text == nullptr || std::strlen(text) > 511 + (count <= 0 ? 4096 : 0)) std::abort();
    zrv_serv_print(0, id, count, a, a, a, a, a, a, a, a, a, a, a, a, a, a);
    return 0;
}
