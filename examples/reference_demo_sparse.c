/* The sparse and fitting families on the reference back-end: a sparse symmetric positive definite
 * system (the 2-D Laplacian) solved by the direct sparse solver and checked with the sparse BLAS,
 * a cubic spline through samples of sin(x), and a Poisson problem on the unit square solved by
 * the fast Helmholtz solver, against the exact solution. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "reference_demo.h"
#include "zrv_data_fitting.h"
#include "zrv_pde.h"
#include "zrv_sparse_blas.h"
#include "zrv_sparse_solvers.h"

/* The 5-point Laplacian of a g x g grid, upper triangle, one-based CSR. Returns the number of
 * nonzeros stored. */
static int laplacian_upper(int g, int *ia, int *ja, double *a) {
    int k = 0;
    for (int row = 0; row < g * g; ++row) {
        int i = row % g, j = row / g;
        ia[row] = k + 1;
        a[k] = 4, ja[k++] = row + 1;
        if (i + 1 < g) a[k] = -1, ja[k++] = row + 2;
        if (j + 1 < g) a[k] = -1, ja[k++] = row + g + 1;
    }
    ia[g * g] = k + 1;
    return k;
}

void demo_sparse_system(void) {
    enum { G = 20, N = G * G };
    int *ia = malloc((N + 1) * sizeof *ia), *ja = malloc(3 * N * sizeof *ja);
    double *a = malloc(3 * N * sizeof *a), *b = malloc(N * sizeof *b), *x = malloc(N * sizeof *x),
           *r = malloc(N * sizeof *r);
    printf(
        "\n8. Sparse: the 2-D Laplacian of a %dx%d grid (%d unknowns) solved by duraduv, checked with "
        "zrv_sparse_d_mv\n",
        G, G, N);
    if (!ia || !ja || !a || !b || !x || !r) {
        verdict("memory for the system", 1.0, 0.0);
        goto done;
    }
    laplacian_upper(G, ia, ja, a);
    for (int i = 0; i < N; ++i) b[i] = 1.0 + (i % 7);

    /* Symmetric positive definite (mtype 2): analysis, factorisation and solve in one call, then
     * the solver's memory released. */
    void *pt[64] = {0};
    int iparm[64] = {0}, mtype = 2, maxfct = 1, mnum = 1, phase = 13, n = N, nrhs = 1, msglvl = 0, error = 0;
    duraduvinit(pt, &mtype, iparm);
    duraduv(pt, &maxfct, &mnum, &mtype, &phase, &n, a, ia, ja, NULL, &nrhs, iparm, &msglvl, b, x, &error);
    printf("  duraduv: error = %d, nonzeros in the factor = %d\n", error, iparm[17]);
    phase = -1;
    duraduv(pt, &maxfct, &mnum, &mtype, &phase, &n, a, ia, ja, NULL, &nrhs, iparm, &msglvl, b, x, &error);

    /* r = A x - b with the handle-based sparse BLAS on the same arrays (upper triangle of a
     * symmetric matrix). */
    sparse_matrix_t matrix = NULL;
    struct matrix_descr symmetric = {SPARSE_MATRIX_TYPE_SYMMETRIC, SPARSE_FILL_MODE_UPPER, SPARSE_DIAG_NON_UNIT};
    for (int i = 0; i < N; ++i) r[i] = b[i];
    sparse_status_t status = zrv_sparse_d_create_csr(&matrix, SPARSE_INDEX_BASE_ONE, N, N, ia, ia + 1, ja, a);
    if (status == SPARSE_STATUS_SUCCESS)
        status = zrv_sparse_d_mv(SPARSE_OPERATION_NON_TRANSPOSE, 1.0, matrix, symmetric, x, -1.0, r);
    zrv_sparse_destroy(matrix);
    double residual = 0, scale = 0;
    for (int i = 0; i < N; ++i) residual = fmax(residual, fabs(r[i])), scale = fmax(scale, fabs(b[i]));
    verdict("largest |A x - b| / largest |b|", status == SPARSE_STATUS_SUCCESS ? residual / scale : 1.0, 1e-12);
done:
    free(ia), free(ja), free(a), free(b), free(x), free(r);
}

void demo_spline(void) {
    enum { NX = 12, NSITE = 50 };
    double x[NX], y[NX], coefficients[4 * (NX - 1)], sites[NSITE], values[2 * NSITE];
    const double pi = 3.14159265358979323846;
    printf("\n9. Data fitting: a natural cubic spline through %d samples of sin(x) on [0, pi], at %d sites\n", NX,
           NSITE);
    for (int i = 0; i < NX; ++i) x[i] = pi * i / (NX - 1), y[i] = sin(x[i]);
    for (int i = 0; i < NSITE; ++i) sites[i] = pi * (i + 0.5) / NSITE;

    DFTaskPtr task = NULL;
    int dorder[2] = {1, 1}; /* values and first derivatives */
    int status = dfdNewTask1D(&task, NX, x, DF_NON_UNIFORM_PARTITION, 1, y, DF_NO_HINT);
    if (status == DF_STATUS_OK)
        status = dfdEditPPSpline1D(task, DF_PP_CUBIC, DF_PP_NATURAL, DF_BC_FREE_END, NULL, DF_NO_IC, NULL, coefficients,
                                   DF_NO_HINT);
    if (status == DF_STATUS_OK) status = dfdConstruct1D(task, DF_PP_SPLINE, DF_METHOD_STD);
    if (status == DF_STATUS_OK)
        status = dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, NSITE, sites, DF_SORTED_DATA, 2, dorder, NULL, values,
                                  DF_MATRIX_STORAGE_ROWS, NULL);
    dfDeleteTask(&task);
    double value_error = 0, slope_error = 0;
    for (int i = 0; i < NSITE; ++i) {
        value_error = fmax(value_error, fabs(values[2 * i] - sin(sites[i])));
        slope_error = fmax(slope_error, fabs(values[2 * i + 1] - cos(sites[i])));
    }
    printf("  status = %d, s(pi/2) ~ %.6f\n", status, values[NSITE]);
    /* The free ends (s'' = 0) match sin'' at 0 and pi: the error is O(h^4) in values. */
    verdict("largest |s(x) - sin(x)|", status == DF_STATUS_OK ? value_error : 1.0, 1e-4);
    verdict("largest |s'(x) - cos(x)|", status == DF_STATUS_OK ? slope_error : 1.0, 1e-3);
}

void demo_poisson(void) {
    enum { NX = 32, NY = 32 };
    const double pi = 3.14159265358979323846;
    double ax = 0, bx = 1, ay = 0, by = 1, q = 0;
    int nx = NX, ny = NY, ipar[128] = {0}, stat = 0;
    double dpar[5 * NX / 2 + 7], f[(NX + 1) * (NY + 1)], bd_ax[NY + 1], bd_bx[NY + 1], bd_ay[NX + 1], bd_by[NX + 1];
    DFTI_DESCRIPTOR_HANDLE xhandle = NULL;
    char boundaries[] = "DDDD"; /* Dirichlet on all four sides */
    printf(
        "\n10. PDE: -Laplace(u) = f on the unit square, %dx%d cells, Dirichlet boundaries, exact u = sin(pi x) sin(pi "
        "y) + x y\n",
        NX, NY);
    /* f = 2 pi^2 sin(pi x) sin(pi y); the boundary values are those of u, here x y on the sides. */
    for (int j = 0; j <= NY; ++j)
        for (int i = 0; i <= NX; ++i) {
            double xi = (double)i / NX, yj = (double)j / NY;
            f[i + j * (NX + 1)] = 2 * pi * pi * sin(pi * xi) * sin(pi * yj);
        }
    for (int j = 0; j <= NY; ++j) bd_ax[j] = 0, bd_bx[j] = (double)j / NY;
    for (int i = 0; i <= NX; ++i) bd_ay[i] = 0, bd_by[i] = (double)i / NX;

    d_init_helmholtz_2d(&ax, &bx, &ay, &by, &nx, &ny, boundaries, &q, ipar, dpar, &stat);
    if (stat == 0) d_commit_helmholtz_2d(f, bd_ax, bd_bx, bd_ay, bd_by, &xhandle, ipar, dpar, &stat);
    if (stat == 0) d_helmholtz_2d(f, bd_ax, bd_bx, bd_ay, bd_by, &xhandle, ipar, dpar, &stat);
    int free_stat = 0;
    free_helmholtz_2d(&xhandle, ipar, &free_stat);
    double error = 0;
    for (int j = 0; j <= NY; ++j)
        for (int i = 0; i <= NX; ++i) {
            double xi = (double)i / NX, yj = (double)j / NY;
            error = fmax(error, fabs(f[i + j * (NX + 1)] - (sin(pi * xi) * sin(pi * yj) + xi * yj)));
        }
    printf("  stat = %d\n", stat);
    /* The 5-point scheme is second order: pi^2 h^2 / 12 ~ 8e-4 at h = 1/32. */
    verdict("largest |u_h - u| at the grid points", stat == 0 ? error : 1.0, 2e-3);
}
