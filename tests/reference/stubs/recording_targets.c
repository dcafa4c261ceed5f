/* Stand-ins for the C++ functions that the core's assembly stubs call (the indirect functions'
 * resolver and the complex-valued functions' dispatcher): each notes the stack pointer's offset
 * from a 16-byte boundary on entry, which the i386 ABI fixes at 12 (the return address pushed on
 * a stack aligned at the call), and sends the stub on to a function that does nothing. Built with
 * the frame pointer, whose value on entry tells the stack pointer. */
#include <stdint.h>

__attribute__((visibility("default"))) int zrv_test_forward_entry = -1, zrv_test_complex_entry = -1;

/* In the function itself: its frame pointer sits 4 bytes below its stack pointer on entry. */
#define ENTRY_OFFSET() ((int)(((uintptr_t)__builtin_frame_address(0) + 4) % 16))

static void nothing(void) {}

__attribute__((noinline, visibility("hidden"))) void *zrv_ref_forward_target(int index) {
    (void)index;
    zrv_test_forward_entry = ENTRY_OFFSET();
    return (void *)&nothing;
}

__attribute__((noinline, visibility("hidden"))) uint64_t zrv_ref_complex_target(int index, const void *return_address) {
    (void)index, (void)return_address;
    zrv_test_complex_entry = ENTRY_OFFSET();
    return (uint64_t)(uintptr_t)&nothing | ((uint64_t)1 << 32); /* "a back-end caller": jump on */
}
