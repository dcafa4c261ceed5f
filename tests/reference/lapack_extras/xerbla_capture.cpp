/*
 * Defines the shared record and the xerbla_ that fills it, counting calls and keeping the
 * blank-stripped name and reported position.
 */
#include "xerbla_capture.h"

#include <cstddef>

namespace lapack_extras_test {
XerblaRecord xerbla_record;
}

extern "C" void xerbla_(const char *name, const int *info, size_t length) {
    auto &record = lapack_extras_test::xerbla_record;
    ++record.calls;
    record.name.assign(name, length);
    while (!record.name.empty() && record.name.back() == ' ') record.name.pop_back();
    record.info = *info;
}
