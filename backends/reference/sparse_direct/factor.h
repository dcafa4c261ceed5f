// The factorisations behind the direct solver: UMFPACK's LU (real or complex) for general,
// indefinite and complex symmetric matrices, CHOLMOD's Cholesky for positive definite ones.
// One Analysis (ordering and symbolic factorisation) serves every numeric Factor of a handle.
#pragma once

#include "array.h"
#include "pattern.h"
#include "suitesparse.h"

namespace zrv_sd {

enum class Method { kLU, kCholesky };

// Error codes of the direct solver's convention.
enum Error {
    kOk = 0,
    kInconsistent = -1,
    kNoMemory = -2,
    kReordering = -3,
    kNumerical = -4,
    kInternal = -5,
    kOverflow = -8,
    kWrongInterface = -12,
};

// The operation a solve applies: A, its conjugate transpose or its transpose (iparm[11] 0, 1, 2).
enum Op { kNormal = 0, kConjTrans = 1, kTrans = 2 };
// A whole solve, or the forward, diagonal or backward substitution alone (phases 331-333).
enum Stage { kAll = 0, kForward = 1, kDiagonal = 2, kBackward = 3 };

struct Settings {
    Method method = Method::kLU;
    bool complex = false;
    bool symmetric_structure = false;  // the LU may use a symmetric ordering strategy
    bool nested_dissection = false;    // METIS instead of AMD
    bool scaling = true;               // UMFPACK's row scaling
};

// One CHOLMOD workspace per handle (CHOLMOD is thread-safe across workspaces).
class Workspace {
public:
    Workspace() = default;
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;
    ~Workspace();
    cholmod_common *cholmod();  // started on first use; null when that fails

private:
    cholmod_common common_{};
    bool started_ = false;
};

struct Statistics {
    double peak_kb = 0, factor_kb = 0, factor_nnz = 0, mflops = 0;
};

struct Analysis {
    Analysis() = default;
    Analysis(const Analysis &) = delete;
    Analysis &operator=(const Analysis &) = delete;
    void *umfpack = nullptr;
    cholmod_factor *cholesky = nullptr;
    Array<int> order;  // order[k]: the original row and column that comes k-th
    Statistics estimate;
};

struct Factor {
    Factor() = default;
    Factor(const Factor &) = delete;
    Factor &operator=(const Factor &) = delete;
    void *umfpack = nullptr;
    cholmod_factor *cholesky = nullptr;
    Array<double> values;  // the factored matrix (the pattern's slots), for residuals
    Statistics actual;
    int bad_pivot = -1;  // the original row of a zero or negative pivot
};

// Orders and analyses. USER_ORDER (or null) is order[k] as above, given by the caller. VALUES
// (or null) let UMFPACK see which diagonal entries are nonzero when it picks its strategy.
int analyse(Workspace &work, const Pattern &pattern, const Settings &settings, const int *user_order,
            const double *values, Analysis &analysis);
// Factors VALUES (the pattern's slots; FACTOR.values holds the matrix itself for residuals).
int factorize(Workspace &work, const Pattern &pattern, const Settings &settings, const Analysis &analysis,
              const double *values, Factor &factor);
// Pivot perturbation of an LU: for each pivot U(k,k) of the scaled matrix R A below EPSILON
// max|R A|, adds EPSILON max|R A| (in the scaled matrix) to the diagonal entries of the pivot's
// row and column in VALUES; *COUNT receives the number of such pivots.
int perturb_small_pivots(const Pattern &pattern, const Settings &settings, const Factor &factor, double epsilon,
                         double *values, int *count);
// Solves one right-hand side: B in, X out (both n values, interleaved complex). B is left as is.
int solve(Workspace &work, const Pattern &pattern, const Settings &settings, const Factor &factor, Op op, Stage stage,
          const double *b, double *x);
void release(Workspace &work, Analysis &analysis, const Settings &settings);
void release(Workspace &work, Factor &factor, const Settings &settings);

// The pivots of the factorisation (U's diagonal of the unscaled matrix, or the squared diagonal of
// the Cholesky factor), each at the original row it belongs to.
int pivots(Workspace &work, const Settings &settings, const Factor &factor, int n, double *out);
// det(A) = mantissa * 10^exponent; the mantissa is complex for complex matrices.
int determinant(Workspace &work, const Settings &settings, const Factor &factor, int n, double mantissa[2],
                double *exponent);

// y = op(A) x over the pattern's values (SPAN: real or complex).
void multiply(const Pattern &pattern, const double *values, bool complex, Op op, const double *x, double *y);

}  // namespace zrv_sd
