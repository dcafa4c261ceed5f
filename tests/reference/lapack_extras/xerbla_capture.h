// The test program's own xerbla_, which the back-end's reports of illegal arguments must reach
// (the program exports its symbols), and what it last received.
#pragma once

#include <string>

namespace lapack_extras_test {
struct XerblaRecord {
    int calls = 0;
    std::string name;
    int info = 0;
};
extern XerblaRecord xerbla_record;

// Expects exactly one report, of NAME with argument position POSITION, since the last reset.
inline void reset_xerbla() { xerbla_record = XerblaRecord{}; }
}  // namespace lapack_extras_test

#define EXPECT_XERBLA(NAME, POSITION)                                   \
    do {                                                                \
        EXPECT_EQ(lapack_extras_test::xerbla_record.calls, 1);          \
        EXPECT_EQ(lapack_extras_test::xerbla_record.name, NAME);        \
        EXPECT_EQ(lapack_extras_test::xerbla_record.info, POSITION);    \
        lapack_extras_test::reset_xerbla();                             \
    } while (0)
