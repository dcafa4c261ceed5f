// The trust-region solver of both nonlinear least-squares families (with and without bounds) as
// one state machine working in double precision. The entries of each precision (trnlsp.cpp)
// copy the caller's arrays in and out around each step; the solver itself never sees them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "nonlinear.h"

namespace zrv_nls {

// The published stopping criteria: the solve routine answers -code, the get routine code.
enum Stop {
    kRunning = 0,
    kIterationLimit = 1,    // iter1 iterations done
    kSmallRegion = 2,       // trust region radius < eps[0]
    kSmallResidual = 3,     // ||F(x)|| < eps[1]
    kSingularJacobian = 4,  // some column of J(x) has norm < eps[2]
    kSmallStep = 5,         // ||s|| < eps[3]
    kSmallDecrease = 6,     // ||F(x)|| - ||F(x) + J(x) s|| < eps[4]
};

// The caller's arrays a step reads before it runs, and those it rewrote for the caller after.
enum Io : unsigned { kX = 1, kF = 2, kJ = 4 };

struct Solver {
    uint32_t mark;
    int n, m;
    bool bounded;
    bool single;     // the caller's arrays are float: every trial point is rounded to float
    void *x_caller;  // the caller's x, which the solver moves as published
    double eps[6];
    int iter1, iter2;
    double radius;
    int stage;
    int iterations;
    int stop;
    double r1, r2;     // ||F|| at the initial and at the current point
    double fnorm;      // ||F(x)|| at the current point
    double predicted;  // the model's decrease ||F||^2/2 - ||F + J s||^2/2 for the trial step
    double step_norm;
    int free_count;  // columns of the last SVD (bounds fix the others)
    int lwork;
    // Arrays, all inside the same heap block as the struct.
    double *x, *f;                    // the current point and F there (n, m)
    double *io_x, *io_f;              // the caller's x and fvec as read before and written after a step
    double *jac;                      // J at the current point (m x n, column-major; the caller's fjac read in)
    double *a, *u, *vt, *sv, *c, *w;  // SVD of J's free columns: scratch, U, V^T, sigma, U^T F
    double *g;                        // J^T F
    double *s, *trial, *js;           // step, its alternative, J s
    double *lower, *upper;            // bounds (bounded solver only)
    int *free_columns;
    double *work;
};

// A new solver for x (n values, the caller's array, float when SINGLE), eps[6], the iteration
// limits and the initial radius; a bounded one leaves its bounds for the caller to fill in.
// Returns kSuccess, kInvalidOption or kOutOfMemory; *out is null unless kSuccess.
ZRV_REF_HIDDEN int create_solver(Solver **out, uint32_t mark, bool bounded, bool single, int n, int m, void *x,
                                 const double *eps, int iter1, int iter2, double rs);

// Which of the caller's arrays (Io bits) the next step reads.
ZRV_REF_HIDDEN unsigned solver_inputs(const Solver &s);

// One reverse-communication step: io_x / io_f / jac hold what solver_inputs asked for. Stores
// the request code in *request and the Io bits of what the caller must get back in *outputs.
ZRV_REF_HIDDEN int solver_step(Solver &s, int *request, unsigned *outputs);

ZRV_REF_HIDDEN void destroy_solver(Solver *s);

// The published check code of one array: 0 valid, 1 missing, 2 NaN, 3 infinite, 4 (POSITIVE
// only) some value <= 0.
template <typename T>
int check_array(const T *a, long long count, bool positive = false) {
    if (a == nullptr) return 1;
    for (long long i = 0; i < count; ++i)
        if (std::isnan(a[i])) return 2;
    for (long long i = 0; i < count; ++i)
        if (std::isinf(a[i])) return 3;
    if (positive)
        for (long long i = 0; i < count; ++i)
            if (!(a[i] > 0)) return 4;
    return 0;
}

}  // namespace zrv_nls
