// Compiles tables/messages.def into a string pool and a row array, both read-only.
#include "message_table.h"

#include <cstddef>

namespace {
// One member per text: the members' offsets are the texts' positions in the pool.
struct Pool {
#define ZRV_MSG(id, kind, text) char m##id[sizeof(text)];
#include "messages.def"
#undef ZRV_MSG
};

constexpr Pool kPool = {
#define ZRV_MSG(id, kind, text) text,
#include "messages.def"
#undef ZRV_MSG
};

constexpr zrv::MessageRow zrv_msgtab[] = {
#define ZRV_MSG(id, kind, text) {id, kind, offsetof(Pool, m##id)},
#include "messages.def"
#undef ZRV_MSG
};

constexpr uint32_t kCount = sizeof(zrv_msgtab) / sizeof(zrv_msgtab[0]);

constexpr bool ids_match_rows() {
    for (uint32_t i = 0; i < kCount; ++i)
        if (zrv_msgtab[i].id != i) return false;
    return true;
}
static_assert(ids_match_rows(), "message rows must be listed in id order without gaps");
}  // namespace

ZRV_HIDDEN uint32_t zrv_message_count(void) { return kCount; }

namespace {
bool in_table(int id) { return id >= 0 && static_cast<uint32_t>(id) < kCount; }
}  // namespace

ZRV_HIDDEN const char *zrv_message_text(int id) {
    if (!in_table(id)) return nullptr;
    return reinterpret_cast<const char *>(&kPool) + zrv_msgtab[id].offset;
}

ZRV_HIDDEN uint32_t zrv_message_kind(int id) { return in_table(id) ? zrv_msgtab[id].kind : 0; }
