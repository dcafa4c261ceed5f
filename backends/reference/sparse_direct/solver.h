// The direct solver's handle and its phases (analysis, numerical factorisation, solve, release),
// shared by the 32- and 64-bit interfaces and by DSS.
#pragma once

#include <cstdint>

#include "factor.h"

namespace zrv_sd {

constexpr int kParams = 64;

// One call of the direct solver, integers already widened or narrowed to int. IA, JA and PERM
// point to int or long long (WIDE); IPARM is a copy the caller's array receives back.
struct Call {
    void **pt;
    int maxfct, mnum, mtype, phase, n;
    const void *a;
    const void *ia, *ja;
    void *perm;
    int nrhs;
    int *iparm;
    int msglvl;
    void *b, *x;
    bool wide;
};

// The Schur complement's CSR arrays registered by export_schur (sparse Schur, iparm[35] < 0).
struct SchurExport {
    void *values = nullptr;
    void *rows = nullptr, *columns = nullptr;
    bool wide = false;
    int precision = 0;  // 0: as iparm[27] says; 1: float; 2: double
};

struct Solver;

// Runs the phase; returns the error code (also what the caller's error argument receives).
int run(const Call &call);

// The handle in pt[0], or null when PT holds none (or something that is not a handle).
Solver *handle_of(void *const *pt);

// Fills iparm[0..63] with the defaults of MTYPE.
void default_parameters(int mtype, int *iparm);

// What DSS and the support routines read from a handle.
struct Summary {
    int n = 0, mtype = 0;
    bool complex = false, single = false;
    double reorder_seconds = 0, factor_seconds = 0, solve_seconds = 0;
    Statistics statistics;
    int positive = -1, negative = -1, zero = -1;
};
bool summary(Solver *solver, int mnum, Summary *out);
int solver_determinant(Solver *solver, int mnum, double mantissa[2], double *exponent);
// The pivots (DF) and A's diagonal (DA), in float when PRECISION is 1, double when 2, and as the
// handle's iparm[27] said when 0; 0 or an error code.
int solver_diagonals(Solver *solver, int mnum, void *df, void *da, int precision);
// The file-name setting of the out-of-core mode (kept, not used: everything stays in memory).
char *solver_file_name(Solver *solver);
constexpr int kFileNameLength = 1024;
SchurExport *solver_schur_export(Solver *solver);
bool solver_is_wide(Solver *solver);

// Writes the handle's state to DIRECTORY or rebuilds a handle from it (store/restore).
int store(Solver *solver, const char *directory);
int restore(void **pt, const char *directory, bool wide);
int delete_stored(const char *directory);

}  // namespace zrv_sd
