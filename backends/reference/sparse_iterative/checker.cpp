// The sparse matrix checker: structural checks of a CSR matrix described by a sparse_struct, the
// first fault found reported with its place in check_result; and the conversion of a Fortran
// string into a C string.
#include <cstddef>
#include <cstdio>

#include "../core.h"
#include "zrv_sparse_solvers.h"

namespace {

// check_result of a fault: [0] the row, [1] the position in ia or ja, [2] the offending value, the
// row and position counted from the matrix's own base (0 or 1).
sparse_checker_error_values fault(sparse_struct *h, sparse_checker_error_values code, int row, int position,
                                  int value) {
    const int base = h->indexing == ZRV_ONE_BASED ? 1 : 0;
    h->check_result[0] = row + base;
    h->check_result[1] = position + base;
    h->check_result[2] = value;
    if (h->message_level == ZRV_PRINT) {
        // C style prints zero-based a[i], Fortran style one-based a(i).
        const bool fortran = h->print_style == ZRV_FORTRAN_STYLE;
        const char open = fortran ? '(' : '[', close = fortran ? ')' : ']';
        const int shift = fortran ? 1 : 0;
        const char *array = code == ZRV_SPARSE_CHECKER_NON_MONOTONIC ? "ia" : "ja";
        const char *what = code == ZRV_SPARSE_CHECKER_NON_MONOTONIC
                               ? "row pointers are not non-decreasing from the base"
                           : code == ZRV_SPARSE_CHECKER_OUT_OF_RANGE  ? "column index is out of range"
                           : code == ZRV_SPARSE_CHECKER_NONTRIANGULAR ? "element lies outside the stated triangle"
                                                                      : "column indices are not increasing";
        std::printf("Sparse matrix checker: row %d: %s%c%d%c=%d: %s\n", row + shift, array, open, position + shift,
                    close, value, what);
        std::fflush(stdout);
    }
    return code;
}

}  // namespace

ZRV_REF_EXPORT void sparse_matrix_checker_init(sparse_struct *handle) {
    if (handle == nullptr) return;
    handle->n = 0;
    handle->csr_ia = nullptr;
    handle->csr_ja = nullptr;
    handle->check_result[0] = handle->check_result[1] = handle->check_result[2] = 0;
    handle->indexing = ZRV_ZERO_BASED;
    handle->matrix_structure = ZRV_GENERAL_STRUCTURE;
    handle->matrix_format = ZRV_CSR;
    handle->message_level = ZRV_NO_PRINT;
    handle->print_style = ZRV_C_STYLE;
}

// Faults in the order they are looked for: the row pointers (ia[0] equal to the base, never
// decreasing), then row by row each column index: in range, inside the stated triangle, greater
// than the previous one of its row.
ZRV_REF_EXPORT sparse_checker_error_values sparse_matrix_checker(sparse_struct *handle) {
    if (handle == nullptr) return ZRV_SPARSE_CHECKER_NON_MONOTONIC;
    sparse_struct *h = handle;
    h->check_result[0] = h->check_result[1] = h->check_result[2] = 0;
    const int n = h->n, base = h->indexing == ZRV_ONE_BASED ? 1 : 0;
    const int *ia = h->csr_ia, *ja = h->csr_ja;
    if (n < 0 || ia == nullptr) return fault(h, ZRV_SPARSE_CHECKER_NON_MONOTONIC, 0, 0, n);
    if (ia[0] != base) return fault(h, ZRV_SPARSE_CHECKER_NON_MONOTONIC, 0, 0, ia[0]);
    for (int i = 0; i < n; ++i)
        if (ia[i + 1] < ia[i]) return fault(h, ZRV_SPARSE_CHECKER_NON_MONOTONIC, i, i + 1, ia[i + 1]);
    if (ia[n] > ia[0] && ja == nullptr) return fault(h, ZRV_SPARSE_CHECKER_OUT_OF_RANGE, 0, 0, 0);
    for (int i = 0; i < n; ++i) {
        const int row = i + base;
        for (int p = ia[i] - base; p < ia[i + 1] - base; ++p) {
            const int col = ja[p];
            if (col < base || col >= n + base) return fault(h, ZRV_SPARSE_CHECKER_OUT_OF_RANGE, i, p, col);
            if ((h->matrix_structure == ZRV_UPPER_TRIANGULAR && col < row) ||
                (h->matrix_structure == ZRV_LOWER_TRIANGULAR && col > row))
                return fault(h, ZRV_SPARSE_CHECKER_NONTRIANGULAR, i, p, col);
            if (p > ia[i] - base && col <= ja[p - 1]) return fault(h, ZRV_SPARSE_CHECKER_NONORDERED, i, p, col);
        }
    }
    return ZRV_SPARSE_CHECKER_SUCCESS;
}

// Published argument list (char *dest, int *dest_length, char *src) for Fortran callers, who
// pass every argument by address and append the hidden lengths of the two CHARACTER arguments:
// hence 5 words. The source's length is its hidden length; its trailing blanks are not copied.
// The destination receives at most *dest_length - 1 characters and the terminating null.
ZRV_REF_EXPORT void zrv_cvt_to_null_terminated_str(char *dest, const int *dest_length, const char *src,
                                                   size_t dest_hidden_length, size_t src_length) {
    (void)dest_hidden_length;  // a C caller leaves garbage there
    if (dest == nullptr || dest_length == nullptr || *dest_length <= 0) return;
    size_t length = src == nullptr ? 0 : src_length;
    while (length > 0 && src[length - 1] == ' ') --length;
    const size_t room = static_cast<size_t>(*dest_length) - 1;
    if (length > room) length = room;
    for (size_t i = 0; i < length; ++i) dest[i] = src[i];
    dest[length] = '\0';
}
