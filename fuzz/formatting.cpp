// The bounded formatters with arbitrary destination sizes, counts and texts: a result is either a
// whole text with its length or -1, never a write outside the destination.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "zrv_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    const size_t dmax = in.take_up_to(700);
    const size_t count = in.take<uint8_t>() == 255 ? static_cast<size_t>(-1) : in.take_up_to(700);
    const int number = in.take<int32_t>();
    std::string text = in.rest();
    text = text.substr(0, text.find('\0'));

    std::vector<char> dest(dmax + 1, 'x');  // one guard byte after the dmax the callee is given
    const int r = zrv_serv_sprintf_s(dest.data(), dmax, "%d:%s", number, text.c_str());
    const std::string whole = std::to_string(number) + ":" + text;
    if (r >= 0) {
        if (static_cast<size_t>(r) != whole.size() || whole != dest.data()) std::abort();
    } else if (dmax > 0 && dest[0] != '\0') {
        std::abort();
    }
    if (dest[dmax] != 'x') std::abort();

    std::fill(dest.begin(), dest.end(), 'x');
    const int n = zrv_serv_snprintf_s(dest.data(), dmax, count, "%s", text.c_str());
    if (n >= 0 && (static_cast<size_t>(n) != text.size() || text != dest.data())) std::abort();
    if (dmax > 0 && std::memchr(dest.data(), '\0', dmax) == nullptr) std::abort();  // always terminated
    if (dest[dmax] != 'x') std::abort();
    return 0;
}
