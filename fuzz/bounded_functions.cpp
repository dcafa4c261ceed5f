// The bounded string and memory functions with arbitrary sizes, offsets and overlaps inside one
// heap block (so that any access outside it is caught), the caller's side of each contract kept:
// a destination really has dmax bytes, a source is readable up to its bound or its terminator.
// Checked: results agree with plain reference code; failures leave the specified traces only.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "zrv_service.h"

namespace {
void check(bool ok) {
    if (!ok) std::abort();
}

size_t bounded_strlen(const char *s, size_t limit) {
    size_t n = 0;
    while (n < limit && s[n] != '\0') ++n;
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in(data, size);
    const int op = in.take<uint8_t>() % 6;
    const size_t block_size = 1 + in.take_up_to(5000);
    const size_t dest_at = in.take_up_to(block_size - 1);
    const size_t src_at = in.take_up_to(block_size - 1);
    const size_t room = block_size - dest_at;  // bytes from dest to the block's end
    const size_t dmax = in.take_up_to(room + 2) <= room ? in.take_up_to(room) : 0;
    const size_t bound = in.take_up_to(5000);  // slen / smax / n

    std::vector<char> block(block_size);
    const std::string fill = in.rest();
    for (size_t i = 0; i < block_size; ++i) block[i] = fill.empty() ? 'a' : fill[i % fill.size()];
    block[block_size - 1] = '\0';  // every string in the block ends inside it
    const std::vector<char> before = block;
    char *dest = block.data() + dest_at;
    const char *src = block.data() + src_at;

    switch (op) {
    case 0: {
        const size_t n = zrv_serv_strnlen_s(dest, dmax);
        check(dmax == 0 || dmax > 4096 ? n == 0 : n == bounded_strlen(dest, dmax));
        break;
    }
    case 1: {
        const size_t want = bounded_strlen(before.data() + src_at, bound);
        const int r = zrv_serv_strncpy_s(dest, dmax, src, bound);
        if (r == 0) {
            check(want < dmax && std::memcmp(dest, before.data() + src_at, want) == 0 && dest[want] == '\0');
        } else if (dmax > 0 && dmax <= 4096) {
            check(dest[0] == '\0');
        }
        break;
    }
    case 2: {
        const size_t have = bounded_strlen(before.data() + dest_at, dmax);
        const size_t want = bounded_strlen(before.data() + src_at, bound);
        const int r = zrv_serv_strncat_s(dest, dmax, src, bound);
        if (r == 0) {
            check(have + want < dmax && std::memcmp(dest + have, before.data() + src_at, want) == 0 &&
                  dest[have + want] == '\0');
        }
        break;
    }
    case 3: {
        const size_t smax = bound <= block_size - src_at ? bound : block_size - src_at;
        const int r = zrv_serv_memcpy_s(dest, dmax, src, smax);
        if (r == 0) check(std::memcmp(dest, before.data() + src_at, smax) == 0);
        if (r != 0 && dmax > 0 && dmax <= 0x10000000u && (smax == 0 || smax > dmax || r == 404))
            for (size_t i = 0; i < dmax; ++i) check(dest[i] == 0);
        break;
    }
    case 4: {
        zrv_serv_mem_prim_set(dest, dmax, static_cast<unsigned char>(bound));
        for (size_t i = 0; i < dmax; ++i) check(static_cast<unsigned char>(dest[i]) == (bound & 0xFFu));
        break;
    }
    default: {
        const size_t n = dmax <= block_size - src_at ? dmax : block_size - src_at;
        std::vector<char> expect = before;
        std::memmove(expect.data() + dest_at, expect.data() + src_at, n);
        zrv_serv_mem_prim_move(dest, src, n);
        check(block == expect);
        break;
    }
    }
    // Nothing outside [dest, dest + dmax) changed, whatever the function.
    for (size_t i = 0; i < block_size; ++i)
        if (i < dest_at || i >= dest_at + dmax) check(block[i] == before[i]);
    return 0;
}
