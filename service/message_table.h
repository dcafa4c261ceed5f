// The built-in message table, kept as rows of (id, kind, offset) into one constant string pool so
// that the table needs no relocations at all.
#pragma once

#include <cstdint>

#include "visibility.h"

namespace zrv {
struct MessageRow {
    uint32_t id;
    uint32_t kind;
    uint32_t offset;  // into the string pool
};
}  // namespace zrv

// Number of rows; ids run from 0 to this value minus one.
ZRV_HIDDEN uint32_t zrv_message_count(void);
// Built-in text of a message id, or null for an id outside the table.
ZRV_HIDDEN const char *zrv_message_text(int id);
// Kind of a message id (see tables/messages.def), or 0 for an id outside the table. The library
// itself reads only the texts; the kinds are data for the modules that print these messages.
ZRV_HIDDEN uint32_t zrv_message_kind(int id);
