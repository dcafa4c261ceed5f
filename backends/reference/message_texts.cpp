// The texts of the library's message table, for the core's families that print the published
// diagnostics (PDE support, the iterative solvers). They are compiled in from the same rows
// libzrv.so's own service prints; the core has no catalog lookup, so a translated catalog does not
// apply to them.
#include "core.h"

namespace zrv_ref {

const char *message_text(int id) {
    switch (id) {
#define ZRV_MSG(id, kind, text) \
    case id:                    \
        return text;
#include "../../tables/messages.def"
#undef ZRV_MSG
    default: return "";
    }
}

}  // namespace zrv_ref
