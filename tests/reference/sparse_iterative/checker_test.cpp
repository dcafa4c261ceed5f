// The sparse matrix checker on good matrices and on each fault with its place, and the conversion
// of a Fortran string.
#include <cstring>
#include <vector>

#include "iterative_support.h"

namespace iterative_test {
namespace {

// One table row: a 3x3 matrix given by row pointers ia and column indices ja, its indexing and
// declared structure, the code the checker must return and the three values it must leave in
// check_result.
struct CheckerCase {
    const char *name;
    sparse_matrix_indexing indexing;
    sparse_matrix_structures structure;
    std::vector<int> ia, ja;
    sparse_checker_error_values result;
    int where[3];  // check_result: row, position in ia/ja, value (row and position in the base)
};

// 3x3 matrices; the good upper triangle is {0,1,2 | 1 | 2}.
const CheckerCase kCases[] = {
    {"general zero-based",
     ZRV_ZERO_BASED,
     ZRV_GENERAL_STRUCTURE,
     {0, 2, 3, 5},
     {0, 2, 1, 0, 2},
     ZRV_SPARSE_CHECKER_SUCCESS,
     {0, 0, 0}},
    {"general one-based",
     ZRV_ONE_BASED,
     ZRV_GENERAL_STRUCTURE,
     {1, 3, 4, 6},
     {1, 3, 2, 1, 3},
     ZRV_SPARSE_CHECKER_SUCCESS,
     {0, 0, 0}},
    {"upper",
     ZRV_ZERO_BASED,
     ZRV_UPPER_TRIANGULAR,
     {0, 3, 4, 5},
     {0, 1, 2, 1, 2},
     ZRV_SPARSE_CHECKER_SUCCESS,
     {0, 0, 0}},
    {"lower", ZRV_ONE_BASED, ZRV_LOWER_TRIANGULAR, {1, 2, 4, 5}, {1, 1, 2, 3}, ZRV_SPARSE_CHECKER_SUCCESS, {0, 0, 0}},
    {"empty rows", ZRV_ZERO_BASED, ZRV_STRUCTURAL_SYMMETRIC, {0, 0, 1, 1}, {1}, ZRV_SPARSE_CHECKER_SUCCESS, {0, 0, 0}},
    {"first pointer not the base",
     ZRV_ONE_BASED,
     ZRV_GENERAL_STRUCTURE,
     {0, 2, 3, 5},
     {1, 3, 2, 1, 3},
     ZRV_SPARSE_CHECKER_NON_MONOTONIC,
     {1, 1, 0}},
    {"pointers decrease",
     ZRV_ZERO_BASED,
     ZRV_GENERAL_STRUCTURE,
     {0, 3, 2, 5},
     {0, 1, 2, 0, 2},
     ZRV_SPARSE_CHECKER_NON_MONOTONIC,
     {1, 2, 2}},
    {"column too large",
     ZRV_ZERO_BASED,
     ZRV_GENERAL_STRUCTURE,
     {0, 2, 3, 5},
     {0, 2, 3, 0, 2},
     ZRV_SPARSE_CHECKER_OUT_OF_RANGE,
     {1, 2, 3}},
    {"column below the base",
     ZRV_ONE_BASED,
     ZRV_GENERAL_STRUCTURE,
     {1, 3, 4, 6},
     {1, 3, 2, 0, 3},
     ZRV_SPARSE_CHECKER_OUT_OF_RANGE,
     {3, 4, 0}},
    {"below the diagonal of an upper matrix",
     ZRV_ZERO_BASED,
     ZRV_UPPER_TRIANGULAR,
     {0, 3, 4, 5},
     {0, 1, 2, 0, 2},
     ZRV_SPARSE_CHECKER_NONTRIANGULAR,
     {1, 3, 0}},
    {"above the diagonal of a lower matrix",
     ZRV_ONE_BASED,
     ZRV_LOWER_TRIANGULAR,
     {1, 2, 4, 5},
     {1, 1, 3, 3},
     ZRV_SPARSE_CHECKER_NONTRIANGULAR,
     {2, 3, 3}},
    {"columns decrease",
     ZRV_ZERO_BASED,
     ZRV_GENERAL_STRUCTURE,
     {0, 2, 3, 5},
     {0, 2, 1, 2, 0},
     ZRV_SPARSE_CHECKER_NONORDERED,
     {2, 4, 0}},
    {"column repeated",
     ZRV_ONE_BASED,
     ZRV_STRUCTURAL_SYMMETRIC,
     {1, 3, 4, 6},
     {2, 2, 2, 1, 3},
     ZRV_SPARSE_CHECKER_NONORDERED,
     {1, 2, 2}},
};

// Each case gets its own sparse_struct, checks the defaults set by sparse_matrix_checker_init,
// points the struct at copies of the case's arrays and compares the result code, the fault's place
// and the untouched arrays.
TEST(MatrixChecker, FaultsAndTheirPlaces) {
    for (const CheckerCase &c : kCases) {
        SCOPED_TRACE(c.name);
        sparse_struct h;
        // Filling the struct with 0x5a bytes makes any field left unset show as garbage, so the
        // four defaults below and the zero check_result of the good cases must be written by the
        // library.
        std::memset(&h, 0x5a, sizeof h);
        sparse_matrix_checker_init(&h);
        EXPECT_EQ(h.indexing, ZRV_ZERO_BASED);
        EXPECT_EQ(h.matrix_structure, ZRV_GENERAL_STRUCTURE);
        EXPECT_EQ(h.matrix_format, ZRV_CSR);
        EXPECT_EQ(h.message_level, ZRV_NO_PRINT);
        // Copies go to the checker so that the comparisons at the end can show it never writes
        // into ia or ja.
        std::vector<int> ia = c.ia, ja = c.ja;
        // n is 3 for every case, so each ia holds n+1 = 4 row pointers.
        h.n = 3;
        h.csr_ia = ia.data();
        h.csr_ja = ja.data();
        h.indexing = c.indexing;
        h.matrix_structure = c.structure;
        // The report's printing must not disturb the result: print the faults, Fortran style for one base.
        h.message_level = c.result == ZRV_SPARSE_CHECKER_SUCCESS ? ZRV_NO_PRINT : ZRV_PRINT;
        h.print_style = c.indexing == ZRV_ONE_BASED ? ZRV_FORTRAN_STYLE : ZRV_C_STYLE;
        EXPECT_EQ(sparse_matrix_checker(&h), c.result);
        // In "column too large", row 1 spans ja[2] to ja[2] (ia[1]=2, ia[2]=3), and ja[2]=3 is
        // past the last column 2, giving {1, 2, 3}.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(h.check_result[k], c.where[k]) << k;
        EXPECT_EQ(ia, c.ia);
        EXPECT_EQ(ja, c.ja);
    }
}

TEST(FortranString, CopiedWithoutTrailingBlanksAndTerminated) {
    // The source has no null terminator: five letters padded with three blanks to its fixed length
    // of 8.
    const char source[8] = {'h', 'e', 'l', 'l', 'o', ' ', ' ', ' '};
    char dest[8];
    // length is the room in dest counted with the null, so 8 fits "hello" and its terminator.
    int length = 8;
    std::memset(dest, '#', sizeof dest);
    zrv_cvt_to_null_terminated_str(dest, &length, source, 12345, sizeof source);
    EXPECT_STREQ(dest, "hello");
    length = 3;  // room for two characters and the null
    std::memset(dest, '#', sizeof dest);
    zrv_cvt_to_null_terminated_str(dest, &length, source, 0, sizeof source);
    EXPECT_STREQ(dest, "he");
    // With length 3 the null goes to dest[2], and dest[3] keeps the '#' fill, so nothing is
    // written past the room given.
    EXPECT_EQ(dest[3], '#');
    length = 0;  // no room at all: nothing written
    zrv_cvt_to_null_terminated_str(dest, &length, source, 0, sizeof source);
    // dest still holds "he" from the previous call: with length 0 not even the null is written.
    EXPECT_EQ(dest[0], 'h');
}

}  // namespace
}  // namespace iterative_test
