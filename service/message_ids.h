// Names of the messages the library's own code prints (the ZRV_NAMED_MSG rows of
// tables/messages.def), and of the streams zrv_print writes to.
#pragma once

namespace zrv {
enum MessageId : int {
#define ZRV_MSG(id, kind, text)
#define ZRV_NAMED_MSG(name, id, kind, text) kMsg##name = id,
#include "messages.def"
#undef ZRV_NAMED_MSG
#undef ZRV_MSG
};

enum Stream : int {
    kStdout = 0,
    kStderr = 1,
};
}  // namespace zrv
