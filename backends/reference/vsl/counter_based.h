// What the counter-based generators (Philox4x32-10, ARS-5) share: a 128-bit counter encrypted
// into a block of four 32-bit words, handed out in order before the counter grows by one. A state
// S has `counter[4]` (least significant word first, the counter of the next block), `block[4]`
// and `next` (block[next..4) are the previous counter's words still to hand out; 4: none); the
// key is the generator's own. `encrypt(counter, block)` computes the block of a counter.
#pragma once

#include <cstdint>

namespace zrv_ref::vsl::counter_based {

// counter += add, modulo 2^128.
inline void add_to_counter(uint32_t (&c)[4], uint64_t add) {
    uint64_t sum = uint64_t{c[0]} + static_cast<uint32_t>(add);
    c[0] = static_cast<uint32_t>(sum);
    sum = (sum >> 32) + c[1] + (add >> 32);
    c[1] = static_cast<uint32_t>(sum);
    for (int i = 2; i < 4; ++i) {
        sum = (sum >> 32) + c[i];
        c[i] = static_cast<uint32_t>(sum);
    }
}

template <typename S, typename Encrypt>
void fill(S &s, Encrypt encrypt, uint32_t *raw, int count) {
    for (int i = 0; i < count; ++i) {
        if (s.next >= 4) {
            encrypt(s.counter, s.block);
            add_to_counter(s.counter, 1);
            s.next = 0;
        }
        raw[i] = s.block[s.next++];
    }
}

// O(1): the buffered words, whole blocks by counter arithmetic, then the rest of one block.
template <typename S, typename Encrypt>
void skip_ahead(S &s, Encrypt encrypt, uint64_t nskip) {
    const uint64_t buffered = 4 - s.next;
    if (nskip <= buffered) {
        s.next += static_cast<uint32_t>(nskip);
        return;
    }
    nskip -= buffered;
    add_to_counter(s.counter, nskip / 4);
    s.next = 4;
    const uint32_t within = static_cast<uint32_t>(nskip % 4);
    if (within != 0) {
        uint32_t discard[4];
        fill(s, encrypt, discard, static_cast<int>(within));
    }
}

// Any key and counter can be met; the buffered words must be those of the previous counter.
template <typename S, typename Encrypt>
bool valid(const S &s, Encrypt encrypt) {
    if (s.next > 4) return false;
    if (s.next == 4) return true;
    uint32_t previous[4] = {s.counter[0], s.counter[1], s.counter[2], s.counter[3]}, words[4];
    for (uint32_t &word : previous)  // counter - 1, modulo 2^128
        if (word-- != 0) break;
    encrypt(previous, words);
    for (uint32_t i = s.next; i < 4; ++i)
        if (words[i] != s.block[i]) return false;
    return true;
}

}  // namespace zrv_ref::vsl::counter_based
