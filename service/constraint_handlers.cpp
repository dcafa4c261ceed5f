// Constraint handlers of the bounded functions: one cell for the string functions, one for the
// memory functions. An empty cell behaves as the ignore handler. The cells are plain words: a
// handler installed while another thread reports may or may not be the one called.
#include "service_internal.h"

using Handler = void (*)(const char *msg, void *ptr, int error);

namespace {
Handler str_handler = nullptr;
Handler mem_handler = nullptr;
}  // namespace

ZRV_HIDDEN void zrv_ignore_handler(const char *, void *, int) {}
ZRV_PUBLIC_ALIAS(void, zrv_serv_ignore_handler_s, (const char *, void *, int), zrv_ignore_handler);

namespace {
Handler install(Handler &cell, Handler h) {
    Handler previous = cell;
    cell = h != nullptr ? h : zrv_ignore_handler;
    return previous;
}

void invoke(Handler cell, const char *msg, void *ptr, int error) {
    (cell != nullptr ? cell : zrv_ignore_handler)(msg, ptr, error);
}
}  // namespace

ZRV_EXPORT Handler zrv_serv_set_str_constraint_handler_s(Handler h) { return install(str_handler, h); }
ZRV_EXPORT Handler zrv_serv_set_mem_constraint_handler_s(Handler h) { return install(mem_handler, h); }

ZRV_EXPORT void zrv_serv_invoke_safe_str_constraint_handler(const char *msg, void *ptr, int error) {
    invoke(str_handler, msg, ptr, error);
}
ZRV_EXPORT void zrv_serv_invoke_safe_mem_constraint_handler(const char *msg, void *ptr, int error) {
    invoke(mem_handler, msg, ptr, error);
}

ZRV_HIDDEN void zrv_str_constraint(const char *msg, int error) { invoke(str_handler, msg, nullptr, error); }
ZRV_HIDDEN void zrv_mem_constraint(const char *msg, int error) { invoke(mem_handler, msg, nullptr, error); }
