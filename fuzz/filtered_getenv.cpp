// The filtered environment reader with arbitrary names, values, buffer sizes and modes: the
// result agrees with the value, and nothing is written outside the buffer or when it must not be.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "zrv_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    const int mode = static_cast<int>(in.take<int8_t>());
    const int buffer_size = static_cast<int>(in.take_up_to(5000)) - 8;  // -8 .. 4992
    const bool pass_listed = in.take<uint8_t>() & 1;
    std::string value = in.rest();
    value = value.substr(0, value.find('\0'));
    const char *name = pass_listed ? "ZRVROOT" : "ZRV_FUZZ_VALUE";
    setenv(name, value.c_str(), 1);
    zrv_serv_set_envmode_variable(mode);

    // The buffer is exactly `buffer_size` bytes (one byte when the size is 0 or less, to see it
    // left alone).
    std::vector<char> buffer(buffer_size > 0 ? buffer_size : 1, 'x');
    const int r = zrv_serv_getenv(name, buffer.data(), buffer_size);
    const int length = static_cast<int>(value.size() < 4096 ? value.size() : 4096);
    const bool hidden = mode > 0 && !pass_listed;
    if (hidden || length == 0) {
        if (r != 0) std::abort();
    } else if (r >= 0) {
        if (r != length || buffer_size <= length || value.compare(0, std::string::npos, buffer.data()) != 0)
            std::abort();
    } else if (r != -length) {
        std::abort();
    }
    if (buffer_size <= 0 && buffer[0] != 'x') std::abort();
    if (buffer_size > 0 && r <= 0 && buffer[0] != '\0') std::abort();
    return 0;
}
