// The vector functions' per-thread state and error reporting, shared by their loops.
#pragma once

#include "core.h"
#include "zrv_vml.h"

namespace zrv_vml {

// One bad element: what the error context reports, the results in and out, and what the
// function takes and gives (for the standard-error line): one or two arguments, one or two
// results, real or complex.
struct BadElement {
    int code;
    int index;
    double a1, a1im, a2, a2im;
    double r1, r1im, r2, r2im;
    int arguments = 1, results = 1;
    bool complex_arguments = false, complex_result = false;
};

// Records the bad element as the thread's mode asks (status, errno, stderr line, callback). The
// callback may change the results in ELEMENT, which the caller then stores.
ZRV_REF_HIDDEN void report(const char *function, BadElement &element);

// Checks the element count and the arrays of a call: false (and the status set) when the call
// must write nothing.
ZRV_REF_HIDDEN bool check_arrays(int n, bool arrays_present);
template <typename... Arrays>
bool check_call(int n, const Arrays *...arrays) {
    return check_arrays(n, (... && (arrays != nullptr)));
}

// Keeps the caller's errno across a call, but for what the error reports set: the C library's
// functions set it on their own for arguments the call reports (or not) by its mode.
class ErrnoKeeper {
public:
    ErrnoKeeper();
    ~ErrnoKeeper();
    ErrnoKeeper(const ErrnoKeeper &) = delete;
    ErrnoKeeper &operator=(const ErrnoKeeper &) = delete;

private:
    int saved_;
    int *reported_;  // the thread's reported errno, looked up once per call
};

// The accuracy bits of the thread's mode (VML_LA, VML_HA or VML_EP); none set counts as VML_HA.
ZRV_REF_HIDDEN unsigned int accuracy_mode();

// Sets the thread's status to a usage error (BADSIZE).
ZRV_REF_HIDDEN void bad_size();

}  // namespace zrv_vml
