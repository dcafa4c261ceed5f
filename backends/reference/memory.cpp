// Aligned allocation with statistics, peak usage and a limit.
//
// Every block carries a small header just below the address handed out: the size asked for and
// the address malloc returned. The counters are updated atomically; the peak is tracked only
// while enabled.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core.h"
#include "zrv_service.h"

namespace {
// Used when the requested alignment is not a positive power of two, and always by ZRV_realloc.
constexpr size_t kDefaultAlignment = 64;

// Stored just below each returned block: raw is what std::free needs, size is what the counters
// subtract and ZRV_realloc copies.
struct Header {
    void *raw;
    size_t size;
};

// Byte and block totals of live allocations, counting requested sizes only, without the header or
// alignment padding.
std::atomic<long long> allocated_bytes{0};
std::atomic<int> allocated_blocks{0};
std::atomic<long long> peak_bytes{0};
std::atomic<bool> peak_enabled{false};
std::atomic<size_t> limit_bytes{SIZE_MAX};

// For example, 48 is not a power of two and gives 64, while 4 is raised to sizeof(void *). The
// block is therefore pointer-aligned, so the Header written just below it is aligned too.
size_t usable_alignment(int alignment) {
    if (alignment <= 0 || (alignment & (alignment - 1)) != 0) return kDefaultAlignment;
    return static_cast<size_t>(alignment) < sizeof(void *) ? sizeof(void *) : static_cast<size_t>(alignment);
}

Header *header_of(void *block) { return static_cast<Header *>(block) - 1; }

// BYTES is negative when a block is freed. On failure, compare_exchange_weak reloads peak, so the
// loop ends once the stored peak is at least NOW.
void count(long long bytes, int blocks) {
    const long long now = allocated_bytes += bytes;
    allocated_blocks += blocks;
    if (!peak_enabled) return;
    long long peak = peak_bytes.load();
    while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
    }
}

// SIZE_MAX means no limit. The test compares live requested bytes plus MORE against the limit.
bool within_limit(size_t more) {
    const size_t limit = limit_bytes.load();
    return limit == SIZE_MAX || static_cast<unsigned long long>(allocated_bytes.load()) + more <= limit;
}
}  // namespace

ZRV_REF_EXPORT void *ZRV_malloc(size_t size, int alignment) {
    const size_t align = usable_alignment(alignment);
    // Rejects any size for which size + align + sizeof(Header) would wrap around.
    if (size > SIZE_MAX - align - sizeof(Header) || !within_limit(size)) return nullptr;
    void *raw = std::malloc(size + align + sizeof(Header));
    if (raw == nullptr) return nullptr;
    // Rounds up past room for the header. For example, raw 0x1008 with a 16-byte header and align
    // 64 gives first 0x1018 and block 0x1040. The extra align bytes keep block + size inside the
    // malloc'd area.
    const uintptr_t first = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
    void *block = reinterpret_cast<void *>((first + align - 1) & ~(align - 1));
    *header_of(block) = {raw, size};
    count(static_cast<long long>(size), 1);
    return block;
}
ZRV_REF_EXPORT void *ZRV_MALLOC(const size_t *size, const int *alignment) { return ZRV_malloc(*size, *alignment); }

ZRV_REF_EXPORT void *ZRV_calloc(size_t count_of, size_t size, int alignment) {
    // Guards count_of * size against wrapping.
    if (size != 0 && count_of > SIZE_MAX / size) return nullptr;
    void *block = ZRV_malloc(count_of * size, alignment);
    if (block != nullptr) std::memset(block, 0, count_of * size);
    return block;
}
ZRV_REF_EXPORT void *ZRV_CALLOC(const size_t *count_of, const size_t *size, const int *alignment) {
    return ZRV_calloc(*count_of, *size, *alignment);
}

// A null block is ignored; any other block must come from ZRV_malloc, because its header is read.
ZRV_REF_EXPORT void ZRV_free(void *block) {
    if (block == nullptr) return;
    const Header header = *header_of(block);
    count(-static_cast<long long>(header.size), -1);
    std::free(header.raw);
}
// The Fortran form receives the address of the variable that holds the block's address.
ZRV_REF_EXPORT void ZRV_FREE(void *const *block) { ZRV_free(*block); }

ZRV_REF_EXPORT void *ZRV_realloc(void *block, size_t size) {
    // Always takes a new default-aligned block, so the original alignment is not kept. If that
    // allocation fails, nullptr is returned and the old block stays valid.
    if (block == nullptr) return ZRV_malloc(size, static_cast<int>(kDefaultAlignment));
    const size_t old_size = header_of(block)->size;
    void *moved = ZRV_malloc(size, static_cast<int>(kDefaultAlignment));
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, old_size < size ? old_size : size);
    ZRV_free(block);
    return moved;
}
ZRV_REF_EXPORT void *ZRV_REALLOC(void *const *block, const size_t *size) { return ZRV_realloc(*block, *size); }

// Returns live bytes and stores the live block count through BUFFERS.
ZRV_REF_EXPORT long long ZRV_MEM_STAT(int *buffers) {
    *buffers = allocated_blocks.load();
    return allocated_bytes.load();
}

// ENABLE and RESET restart the peak at the current total. Reading returns -1 while disabled.
// RESET_AFTER returns the old peak and restarts it.
ZRV_REF_EXPORT long long ZRV_Peak_Mem_Usage(int mode) {
    switch (mode) {
    case ZRV_PEAK_MEM_DISABLE: peak_enabled = false; return 0;
    case ZRV_PEAK_MEM_ENABLE:
        peak_bytes = allocated_bytes.load();
        peak_enabled = true;
        return 0;
    case ZRV_PEAK_MEM_RESET: peak_bytes = allocated_bytes.load(); return 0;
    case ZRV_PEAK_MEM: return peak_enabled ? peak_bytes.load() : -1;
    case ZRV_PEAK_MEM_RESET_AFTER:
        if (!peak_enabled) return -1;
        return peak_bytes.exchange(allocated_bytes.load());
    default: return -1;
    }
}
ZRV_REF_EXPORT long long ZRV_PEAK_MEM_USAGE(const int *mode) { return ZRV_Peak_Mem_Usage(*mode); }

// Only ZRV_MEM_ZRV is honoured, returning 1. A limit of 0 removes the limit.
ZRV_REF_EXPORT int ZRV_Set_Memory_Limit(int kind, size_t limit) {
    if (kind != ZRV_MEM_ZRV) return 0;
    limit_bytes = limit == 0 ? SIZE_MAX : limit;
    return 1;
}
ZRV_REF_EXPORT int ZRV_SET_MEMORY_LIMIT(const int *kind, const size_t *limit) {
    return ZRV_Set_Memory_Limit(*kind, *limit);
}

// Nothing is cached between calls, so there is nothing to release or to disable.
ZRV_REF_EXPORT void ZRV_FREE_BUFFERS() {}
ZRV_REF_EXPORT void ZRV_THREAD_FREE_BUFFERS() {}
ZRV_REF_EXPORT int ZRV_DISABLE_FAST_MM() { return 1; }

// There is no coprocessor to register memory with.
ZRV_REF_EXPORT int ZRV_QCA_register_memory(const void *) { return 0; }
ZRV_REF_EXPORT int ZRV_QCA_REGISTER_MEMORY(const void *) ZRV_REF_ALIAS(ZRV_QCA_register_memory);

// The service interface's allocation helpers use the same blocks.
ZRV_REF_EXPORT void *zrv_serv_iface_allocate(size_t, int) ZRV_REF_ALIAS(ZRV_malloc);
// Blocks from these helpers share the header and counters with ZRV_malloc and ZRV_free.
ZRV_REF_EXPORT void *zrv_serv_iface_malloc(size_t, int) ZRV_REF_ALIAS(ZRV_malloc);
ZRV_REF_EXPORT void zrv_serv_iface_deallocate(void *) ZRV_REF_ALIAS(ZRV_free);
ZRV_REF_EXPORT void zrv_serv_iface_free(void *) ZRV_REF_ALIAS(ZRV_free);
