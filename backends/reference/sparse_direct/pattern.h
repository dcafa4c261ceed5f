// The caller's CSR matrix as the factorisations see it: checked, made zero-based, and rebuilt as a
// compressed-column matrix (full, or the upper triangle for the Cholesky factorisations), with the
// place of each of the caller's entries so that new values are gathered without a search.
#pragma once

#include "array.h"

namespace zrv_sd {

// A checked, zero-based CSR pattern; entries the matrix type ignores (the lower triangle of a
// symmetric type) have column -1.
struct Csr {
    int n = 0;
    Array<int> rowptr, col;
    int nnz() const { return n > 0 ? rowptr[n] : 0; }
};

// How the caller's matrix is stored and checked.
struct CsrLayout {
    int base = 1;             // one- or zero-based indices
    bool upper_only = false;  // symmetric types: the upper triangle is the matrix
    bool check = false;       // the matrix checker: sorted, unique, no lower entries
};

// Reads the caller's ia/ja (int or long long) into CSR. Returns 0 or -1 (inconsistent input): a
// bad ia, an index outside the matrix, and with the checker an unsorted or repeated column or a
// lower-triangle entry of a symmetric type. Without the checker, unsorted columns are accepted,
// repeated entries add up, and lower-triangle entries of symmetric types are ignored. -2: memory.
template <typename I>
int read_csr(int n, const I *ia, const I *ja, const CsrLayout &layout, Csr &out);

// The compressed-column matrix the factorisation works on. Each of the caller's entries k lands
// in slot map[k] and, for the expanded symmetric types, also in mirror[k] (conjugated for
// Hermitian types); -1 means nowhere.
struct Pattern {
    int n = 0;
    int input_nnz = 0;
    bool upper = false;      // upper triangle only (symmetric or Hermitian, for CHOLMOD)
    bool hermitian = false;  // the implied lower triangle is the conjugate
    Array<int> colptr, rowind, map, mirror;
    int nnz() const { return n > 0 ? colptr[n] : 0; }

    // Builds it from CSR. EXPAND: the CSR is an upper triangle to be made full (symmetric
    // types on the LU factorisation); UPPER: keep the upper triangle (CHOLMOD). 0 or -2.
    int build(const Csr &csr, bool expand, bool upper, bool hermitian_mirror);

    // Gathers the caller's values (double or float, real or interleaved complex) into the
    // compressed-column values (interleaved complex as double).
    void gather(const void *values, bool single, bool complex, double *out) const;
};

}  // namespace zrv_sd
