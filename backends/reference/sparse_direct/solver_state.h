// The state behind a handle: what the analysis fixed, and one numeric factorisation per matrix
// number (maxfct of them).
#pragma once

#include "solver.h"

namespace zrv_sd {

constexpr uint32_t kMagic = 0x7a736476;  // marks a live handle

struct Matrix {
    Factor factor;
    bool factored = false;
    bool schur = false;  // holds a Schur complement's factorisation of A11 only: no solves
    double factor_seconds = 0, solve_seconds = 0;
    int positive = -1, negative = -1, zero = -1;
    int perturbed = 0;  // pivots perturbed in the last factorisation (iparm[13])
};

struct Solver {
    uint32_t magic = kMagic;
    bool wide = false;  // created by the 64-bit interface
    int mtype = 0, n = 0, maxfct = 0;
    bool single = false;  // iparm[27]: float values, computed in double
    bool analysed = false;
    bool user_order = false;  // the analysis used the caller's permutation
    Settings settings;
    CsrLayout layout;
    Workspace work;
    Csr csr;
    Pattern pattern;
    Analysis analysis;
    Matrix *matrices = nullptr;
    double reorder_seconds = 0;
    double perturbation = 0;  // 10^-iparm[9]: the LU's pivot perturbation (0: none)
    char file_name[kFileNameLength] = {};
    SchurExport schur_export;

    ~Solver();
    void release_factors();
};

// The method and settings an mtype and the caller's parameters choose.
bool is_valid_mtype(int mtype);
bool is_complex(int mtype);
bool is_symmetric_storage(int mtype);  // only the upper triangle is given
Settings settings_for(int mtype, const int *iparm);

// Builds the pattern from the stored CSR and analyses it (ORDER: a permutation to use, or null;
// the values, when known, as the caller gives them (INPUT) or already in the pattern's slots).
// With SLOTS the pattern must already be built (build_pattern).
int analyse_stored(Solver &solver, const int *order, const void *input, const double *slots);
int build_pattern(Solver &solver);
// Factors matrix MNUM (1-based) from the values already gathered into its factor.
int factor_stored(Solver &solver, int mnum);

// Inertia of a real symmetric or Hermitian matrix given as its full pattern.
int inertia(Workspace &work, const Pattern &full, const double *values, bool complex, int *positive, int *negative,
            int *zero);

// S = A22 - A21 A11^-1 A12 for the rows and columns marked in SCHUR (dense, row-major, s x s).
int schur_complement(Solver &solver, const double *values, const bool *schur, int s, double *out);

}  // namespace zrv_sd
