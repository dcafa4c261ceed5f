// The kept tables of the caller's direction numbers (see quasi_tables.h): a list, newest first,
// under a lock; a table, once kept, is never changed or freed, so its rows are read unlocked.
#include "quasi_tables.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace zrv_ref::vsl {
namespace {

// Each entry is one allocation: this header followed directly by its `dimension` rows, which
// rows() reaches just past the struct.
struct Kept {
    const Kept *next;
    KeptTable table;
    uint32_t dimension;
    DirectionNumbers *rows() { return reinterpret_cast<DirectionNumbers *>(this + 1); }
    const DirectionNumbers *rows() const { return reinterpret_cast<const DirectionNumbers *>(this + 1); }
};

// The lock covers the list head and the id counter; entries themselves are never changed once
// linked.
std::mutex kept_lock;
const Kept *kept_list = nullptr;
uint32_t kept_count = 0;

uint32_t hash(const DirectionNumbers *rows, uint32_t dimension) {
    // 32-bit FNV-1a offset basis and prime, applied to every byte of the rows.
    uint32_t h = 2166136261u;
    const auto *bytes = reinterpret_cast<const unsigned char *>(rows);
    for (size_t i = 0; i < sizeof(DirectionNumbers) * dimension; ++i) h = (h ^ bytes[i]) * 16777619u;
    return h;
}

}  // namespace

KeptTable keep_directions(const DirectionNumbers *rows, uint32_t dimension) {
    const uint32_t check = hash(rows, dimension);
    const size_t bytes = sizeof(DirectionNumbers) * dimension;
    std::lock_guard<std::mutex> hold(kept_lock);
    // Check word and dimension filter first; memcmp confirms, so equal rows return the earlier
    // table instead of a new one.
    for (const Kept *k = kept_list; k != nullptr; k = k->next)
        if (k->table.check == check && k->dimension == dimension && std::memcmp(k->rows(), rows, bytes) == 0)
            return k->table;
    auto *made = static_cast<Kept *>(std::malloc(sizeof(Kept) + bytes));
    // Id 0 tells the caller no table was kept.
    if (made == nullptr) return KeptTable{0, 0};
    made->next = kept_list;
    // Ids count from 1 and are never reused, so each id names exactly one entry.
    made->table = KeptTable{++kept_count, check};
    made->dimension = dimension;
    std::memcpy(made->rows(), rows, bytes);
    // The entry is linked only after its rows are copied.
    kept_list = made;
    return made->table;
}

const DirectionNumbers *kept_directions(KeptTable table, uint32_t dimension) {
    std::lock_guard<std::mutex> hold(kept_lock);
    for (const Kept *k = kept_list; k != nullptr; k = k->next)
        if (k->table.id == table.id)
            return k->table.check == table.check && k->dimension == dimension ? k->rows() : nullptr;
    return nullptr;
}

}  // namespace zrv_ref::vsl
