// The texts of the DFTI statuses. They are the library's numbered messages (761 + status for
// the statuses 0 to 9, 771 for any other), asked of libzrv.so once and kept here: its
// zrv_serv_get_msg may hand out storage that a later call reuses, and callers keep the
// pointer DftiErrorMessage returns.
#include <dlfcn.h>
#include <pthread.h>

#include <cstring>

#include "descriptor.h"

namespace zrv_dfti {
namespace {

constexpr int kStatuses = 10;  // 0 to 9; the last text is for any other status
constexpr int kFirstMessage = 761;
char texts[kStatuses + 1][DFTI_MAX_MESSAGE_LENGTH];
pthread_once_t texts_loaded = PTHREAD_ONCE_INIT;

// Without the library's message function (a program that loaded the core directly) the texts
// stay empty.
void load_texts() {
    using GetMessage = const char *(int, int, ...);
    auto *get_message = reinterpret_cast<GetMessage *>(dlsym(RTLD_DEFAULT, "zrv_serv_get_msg"));
    if (get_message == nullptr) return;
    for (int i = 0; i <= kStatuses; ++i) {
        const char *text = get_message(kFirstMessage + i, 0);
        if (text == nullptr) continue;
        std::strncpy(texts[i], text, DFTI_MAX_MESSAGE_LENGTH - 1);
    }
}

}  // namespace

const char *status_message(int32_t status) {
    pthread_once(&texts_loaded, load_texts);
    return texts[status >= 0 && status < kStatuses ? status : kStatuses];
}

}  // namespace zrv_dfti
