// Numbered messages: text lookup in the message catalog zrv_msg.cat (set 1, message number = id)
// with the built-in table as default, and console output.
//
// Ids outside the table have no text: zrv_serv_get_msg returns an empty string for them and
// zrv_serv_print prints only the line end. Nothing outside the table is ever read.
//
// The catalog is opened once per process, guarded by pthread_once so that two threads printing
// their first messages cannot both open it. The two 512-byte buffers are shared, as the returned
// pointer of zrv_serv_get_msg implies: callers outside the loader lock serialise themselves.
#include <nl_types.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "message_table.h"
#include "service_internal.h"

namespace {
constexpr int kBufferSize = 512;
constexpr int kLangSize = 64;
const nl_catd kNoCatalog = reinterpret_cast<nl_catd>(-1);

int use_internal_msg = 1;
nl_catd message_catalog = kNoCatalog;
pthread_once_t first_msg = PTHREAD_ONCE_INIT;
char print_buf[kBufferSize];
char get_msg_buf[kBufferSize];

// No catalog under the plain name: a LANG with a character-set suffix (de_DE.UTF-8) is cut to
// language and territory, stored back into the environment, and the catalog tried once more.
void open_catalog() {
    message_catalog = catopen("zrv_msg.cat", 0);
    if (message_catalog == kNoCatalog) {
        char lang[kLangSize];
        if (zrv_getenv_filtered("LANG", lang, kLangSize) > 0) {
            char cut[kLangSize] = {};
            std::memcpy(cut, lang, kLangSize - 1);
            cut[kLangSize - 1] = '\0';
            if (char *dot = std::strchr(cut, '.')) {
                *dot = '\0';
                setenv("LANG", cut, 1);
                message_catalog = catopen("zrv_msg.cat", 0);
            }
        }
    }
    if (message_catalog != kNoCatalog) use_internal_msg = 0;
}

const char *lookup(int id) {
    const char *text = zrv_message_text(id);
    if (text == nullptr) return "";
    pthread_once(&first_msg, open_catalog);
    if (use_internal_msg) return text;
    return catgets(message_catalog, 1, id, text);
}

void write_text(int stream, const char *text) {
    if (stream == zrv::kStderr && stderr != nullptr)
        std::fprintf(stderr, "%s", text);
    else
        std::fprintf(stdout, "%s", text);
    std::fflush(nullptr);
}

void print_formatted(int stream, const char *format, va_list ap) {
    print_buf[0] = '\0';  // a refused format prints an empty text, never a previous one
    zrv_vsprintf_s(print_buf, kBufferSize, format, ap);
    write_text(stream, print_buf);
}
}  // namespace

// The argument count is not used: the text is always formatted with the arguments that follow.
ZRV_HIDDEN void zrv_print(int stream, int id, int count, ...) {
    if (id != zrv::kMsgLineEnd) {
        va_list ap;
        va_start(ap, count);
        print_formatted(stream, lookup(id), ap);
        va_end(ap);
    }
    write_text(stream, zrv_message_text(zrv::kMsgLineEnd));
}
ZRV_PUBLIC_ALIAS(void, zrv_serv_print, (int, int, int, ...), zrv_print);

ZRV_EXPORT void zrv_serv_format_print(int stream, const char *format, int count, ...) {
    if (count <= 0) return;
    va_list ap;
    va_start(ap, count);
    print_formatted(stream, format, ap);
    va_end(ap);
}

ZRV_EXPORT const char *zrv_serv_get_msg(int id, int count, ...) {
    if (id == 0) return "";
    const char *text = lookup(id);
    if (count <= 0) return text;
    va_list ap;
    va_start(ap, count);
    get_msg_buf[0] = '\0';
    zrv_vsprintf_s(get_msg_buf, kBufferSize, text, ap);
    va_end(ap);
    return get_msg_buf;
}
