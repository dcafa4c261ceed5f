// Diagnostics of the PDE support: the published texts of the library's message table, printed as
// the caller's switches ask (ipar[1] for errors, ipar[2] for warnings).
#pragma once

#include <initializer_list>

#include "../core.h"

namespace zrv_pde {

enum class Family { kPoisson, kTrig };

// An integer as the text of a message's "%s".
struct Number {
    char text[16];
    explicit Number(int value);
    explicit Number(double value);  // "%e"-style, for the lines that show a value through "%s"
};

// Prints the message lines FIRST .. FIRST+COUNT-1 under the family's error or warning header.
// SWITCH 1 prints to the standard output, -1 appends to the family's log file in the current
// directory, anything else prints nothing. The lines' "%s" take TEXTS in order, their "%e" VALUES.
ZRV_REF_HIDDEN void report(int switch_value, Family family, bool error, int first, int count,
                           std::initializer_list<const char *> texts = {}, std::initializer_list<double> values = {});

}  // namespace zrv_pde
