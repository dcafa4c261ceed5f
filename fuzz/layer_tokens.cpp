// The layer variables' values: any text gives a threading index 0..4 and an interface value
// 0 or 2, reading no byte past the value's end or its first 32 characters.
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "loader_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A heap copy without a terminator beyond 32 characters: reading further would be caught.
    std::vector<char> value(data, data + size);
    if (size < 33) value.push_back('\0');
    const int index = zrv_threading_index_of(value.data());
    if (index < 0 || index > 4) std::abort();
    const int interface = zrv_interface_value_of(value.data());
    if (interface != 0 && interface != 2) std::abort();
    return 0;
}
