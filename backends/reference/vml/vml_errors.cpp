// The mode, status and callback of the vector functions (each thread has its own), and what a
// bad element does with them.
#include "vml_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Each thread starts from this word; vmlSetMode replaces it whole, accuracy and error bits
// together.
thread_local unsigned int t_mode = VML_HA | VML_ERRMODE_DEFAULT;
// A report overwrites it, so after a call it holds the code of the last unhandled bad element, not
// the first.
thread_local int t_status = VML_STATUS_OK;
thread_local VMLErrorCallBack t_callback = nullptr;
thread_local int t_reported_errno = 0;  // errno as the current call's reports set it, or 0

const char *error_name(int code) {
    switch (code) {
    case VML_STATUS_ERRDOM: return "argument outside the domain";
    case VML_STATUS_SING: return "singularity";
    case VML_STATUS_OVERFLOW: return "overflow";
    default: return "error";
    }
}

// "x" or "x+yi", as the function's elements are real or complex.
int format_value(char *out, size_t size, double re, double im, bool complex) {
    // snprintf returns the length it would write; %+g forces the imaginary sign, so 1 and -2 print
    // as "1-2i".
    return complex ? std::snprintf(out, size, "%g%+gi", re, im) : std::snprintf(out, size, "%g", re);
}

// The standard-error line of a bad element: its function, index, error, arguments and results.
void print_element(const char *function, const zrv_vml::BadElement &e) {
    char arguments[96], results[96];
    int n = format_value(arguments, sizeof arguments, e.a1, e.a1im, e.complex_arguments);
    if (e.arguments == 2) {
        // n counts what is written, so the second argument lands after ", ".
        n += std::snprintf(arguments + n, sizeof arguments - n, ", ");
        format_value(arguments + n, sizeof arguments - n, e.a2, e.a2im, e.complex_arguments);
    }
    n = format_value(results, sizeof results, e.r1, e.r1im, e.complex_result);
    // The second result is printed as a real number only.
    if (e.results == 2) std::snprintf(results + n, sizeof results - n, ", %g", e.r2);
    std::fprintf(stderr, "%s: element %d: %s (argument%s %s; result%s %s)\n", function, e.index, error_name(e.code),
                 e.arguments == 2 ? "s" : "", arguments, e.results == 2 ? "s" : "", results);
}

// The error-handling bits in force: none set means the default.
unsigned int error_mode() {
    // Example: a mode of VML_HA alone, with no error bits, handles errors as VML_ERRMODE_DEFAULT.
    const unsigned int bits = t_mode & VML_ERRMODE_MASK;
    return bits ? bits : VML_ERRMODE_DEFAULT;
}
}  // namespace

namespace zrv_vml {

// Ignore records the code and returns before any printing, callback or errno; otherwise stderr,
// then the callback, and a callback returning 0 leaves status and errno untouched.
void report(const char *function, BadElement &element) {
    const unsigned int handling = error_mode();
    if (handling & VML_ERRMODE_IGNORE) {
        t_status = element.code;
        return;
    }
    if (handling & VML_ERRMODE_STDERR) print_element(function, element);
    bool handled = false;
    if ((handling & VML_ERRMODE_CALLBACK) && t_callback) {
        DefVmlErrorContext context;
        // Zeroing first leaves cFuncName's last byte 0, so the strncpy of size - 1 always ends in
        // a terminator.
        std::memset(&context, 0, sizeof context);
        context.iCode = element.code;
        context.iIndex = element.index;
        context.dbA1 = element.a1;
        context.dbA1Im = element.a1im;
        context.dbA2 = element.a2;
        context.dbA2Im = element.a2im;
        context.dbR1 = element.r1;
        context.dbR1Im = element.r1im;
        context.dbR2 = element.r2;
        context.dbR2Im = element.r2im;
        std::strncpy(context.cFuncName, function, sizeof context.cFuncName - 1);
        context.iFuncNameLen = static_cast<int>(std::strlen(context.cFuncName));
        handled = t_callback(&context) == 0;
        // The callback may rewrite the results; they are copied back whatever it returns, for the
        // caller to store.
        element.r1 = context.dbR1;
        element.r1im = context.dbR1Im;
        element.r2 = context.dbR2;
        element.r2im = context.dbR2Im;
    }
    if (handled) return;
    t_status = element.code;
    // errno itself is set later by ErrnoKeeper: EDOM for a domain error, ERANGE for any other
    // code.
    if (handling & VML_ERRMODE_ERRNO) t_reported_errno = element.code == VML_STATUS_ERRDOM ? EDOM : ERANGE;
}

// True only when there is work: n < 0 sets BADSIZE, n == 0 returns false with the status
// untouched, and absent arrays with n > 0 set BADMEM.
bool check_arrays(int n, bool arrays_present) {
    if (n < 0) {
        t_status = VML_STATUS_BADSIZE;
        return false;
    }
    if (n == 0) return false;
    if (!arrays_present) {
        t_status = VML_STATUS_BADMEM;
        return false;
    }
    return true;
}

// Must be built before the call's reports: it saves errno and clears the reported value; the
// destructor restores the saved errno unless a report set one.
ErrnoKeeper::ErrnoKeeper() : saved_(errno), reported_(&t_reported_errno) { *reported_ = 0; }
ErrnoKeeper::~ErrnoKeeper() { errno = *reported_ ? *reported_ : saved_; }

void bad_size() { t_status = VML_STATUS_BADSIZE; }

unsigned int accuracy_mode() {
    const unsigned int bits = t_mode & VML_ACCURACY_MASK;
    return bits ? bits : VML_HA;
}

}  // namespace zrv_vml

// Stores the mode unchecked and returns the previous one, as the other setters here do.
ZRV_REF_EXPORT unsigned int vmlSetMode(unsigned int mode) {
    const unsigned int previous = t_mode;
    t_mode = mode;
    return previous;
}
ZRV_REF_EXPORT unsigned int vmlGetMode(void) { return t_mode; }
ZRV_REF_EXPORT int vmlSetErrStatus(int status) {
    const int previous = t_status;
    t_status = status;
    return previous;
}
ZRV_REF_EXPORT int vmlGetErrStatus(void) { return t_status; }
ZRV_REF_EXPORT int vmlClearErrStatus(void) {
    const int previous = t_status;
    t_status = VML_STATUS_OK;
    return previous;
}
ZRV_REF_EXPORT VMLErrorCallBack vmlSetErrorCallBack(VMLErrorCallBack callback) {
    const VMLErrorCallBack previous = t_callback;
    t_callback = callback;
    return previous;
}
ZRV_REF_EXPORT VMLErrorCallBack vmlGetErrorCallBack(void) { return t_callback; }
ZRV_REF_EXPORT VMLErrorCallBack vmlClearErrorCallBack(void) {
    const VMLErrorCallBack previous = t_callback;
    t_callback = nullptr;
    return previous;
}
