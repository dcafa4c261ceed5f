/* A small Monte Carlo estimate with two generators, summarised by the summary-statistics tasks:
 * the mean of f(x, y) = exp(x + y) over the unit square, whose exact value is (e - 1)^2.
 * A pseudo-random generator (MT19937) errs by about sigma / sqrt(N); the quasi-random Sobol
 * points of dimension 2 fill the square evenly and err by far less. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "reference_demo.h"
#include "zrv_vsl.h"

enum { kPoints = 4096 };

/* f at kPoints points of a stream: pairs of consecutive uniforms (Sobol hands out a point's two
 * coordinates one after the other). */
static int sample(VSLStreamStatePtr stream, double *f) {
    double *u = malloc(2 * kPoints * sizeof *u);
    int status =
        u == NULL ? VSL_ERROR_MEM_FAILURE : vdRngUniform(VSL_RNG_METHOD_UNIFORM_STD, stream, 2 * kPoints, u, 0.0, 1.0);
    for (int i = 0; status == VSL_STATUS_OK && i < kPoints; ++i) f[i] = exp(u[2 * i] + u[2 * i + 1]);
    free(u);
    return status;
}

void demo_monte_carlo(void) {
    const double exact = (M_E - 1) * (M_E - 1);
    double *f = malloc(2 * kPoints * sizeof *f); /* row 0: MT19937, row 1: Sobol */
    double mean[2], variance[2], minimum[2], maximum[2];
    VSLStreamStatePtr mt = NULL, sobol = NULL;
    VSLSSTaskPtr task = NULL;
    int p = 2, n = kPoints, storage = VSL_SS_MATRIX_STORAGE_ROWS, status;

    printf("\n7. Monte Carlo: the mean of exp(x + y) over the unit square, %d points, MT19937 and Sobol\n", kPoints);
    if (f == NULL) {
        verdict("memory for the samples", 1.0, 0.0);
        return;
    }
    status = vslNewStream(&mt, VSL_BRNG_MT19937, 2026);
    if (status == VSL_STATUS_OK) status = vslNewStream(&sobol, VSL_BRNG_SOBOL, 2); /* the seed is the dimension */
    if (status == VSL_STATUS_OK) status = sample(mt, f);
    if (status == VSL_STATUS_OK) status = sample(sobol, f + kPoints);

    /* One task over both rows: mean, variance, minimum and maximum of each. */
    if (status == VSL_STATUS_OK) status = vsldSSNewTask(&task, &p, &n, &storage, f, NULL, NULL);
    if (status == VSL_STATUS_OK) status = vsldSSEditTask(task, VSL_SS_ED_MEAN, mean);
    if (status == VSL_STATUS_OK) status = vsldSSEditTask(task, VSL_SS_ED_2C_MOM, variance);
    if (status == VSL_STATUS_OK) status = vsldSSEditTask(task, VSL_SS_ED_MIN, minimum);
    if (status == VSL_STATUS_OK) status = vsldSSEditTask(task, VSL_SS_ED_MAX, maximum);
    if (status == VSL_STATUS_OK) {
        minimum[0] = minimum[1] = INFINITY; /* the extremes start from the values in the arrays */
        maximum[0] = maximum[1] = -INFINITY;
        status = vsldSSCompute(task, VSL_SS_MEAN | VSL_SS_2C_MOM | VSL_SS_MIN | VSL_SS_MAX, VSL_SS_METHOD_FAST);
    }
    printf("  status %d; exact value (e - 1)^2 = %.6f\n", status, exact);
    if (status == VSL_STATUS_OK) {
        const char *name[2] = {"MT19937", "Sobol  "};
        for (int i = 0; i < 2; ++i)
            printf("  %s mean %.6f (error %.1e), variance %.4f, range [%.4f, %.4f]\n", name[i], mean[i],
                   fabs(mean[i] - exact), variance[i], minimum[i], maximum[i]);
        const double standard_error = sqrt(variance[0] / kPoints);
        printf("  MT19937's standard error sigma / sqrt(N) = %.1e\n", standard_error);
        verdict("MT19937: |mean - exact| (4 standard errors)", fabs(mean[0] - exact), 4 * standard_error);
        verdict("Sobol: |mean - exact| (a tenth of MT19937's)", fabs(mean[1] - exact), standard_error / 10);
        verdict("range inside [1, e^2]", minimum[0] < 1 || minimum[1] < 1 || maximum[0] > M_E * M_E, 0.0);
    } else {
        verdict("status of the streams and the task", 1.0, 0.0);
    }
    vslSSDeleteTask(&task);
    vslDeleteStream(&sobol);
    vslDeleteStream(&mt);
    free(f);
}
