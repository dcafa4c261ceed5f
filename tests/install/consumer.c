/* An application of the installed library: the system's cblas.h, lapacke.h and fftw3.h, the
 * library's zrv_service.h, zrv_dfti.h, zrv_vml.h, zrv_vsl.h, the two extension headers (beside
 * cblas.h and lapacke.h: their declarations must not clash) and the headers of the sparse, fitting,
 * PDE, eigensolver and nonlinear families, all in one unit, and -lzrv. It checks one result of each family and
 * prints where libzrv.so was found. With the argument "catalog" it only opens the message catalog as the library does,
 * and prints message 1 from it. */
#define _GNU_SOURCE
#include <cblas.h>
#include <complex.h>
#include <dlfcn.h>
#include <fftw3.h> /* after complex.h: fftw_complex is double complex */
#include <lapacke.h>
#include <math.h>
#include <nl_types.h>
#include <stdio.h>
#include <string.h>

#include <zrv_blas_extensions.h>
#include <zrv_data_fitting.h>
#include <zrv_dfti.h>
#include <zrv_feast.h>
#include <zrv_lapack_extensions.h>
#include <zrv_nonlinear.h>
#include <zrv_pde.h>
#include <zrv_service.h>
#include <zrv_sparse_blas.h>
#include <zrv_sparse_solvers.h>
#include <zrv_vml.h>
#include <zrv_vsl.h>

static int failures = 0;

static void expect(const char *what, int ok) {
    printf("%-36s %s\n", what, ok ? "ok" : "WRONG");
    failures += !ok;
}

/* f(x) = (x0 x1, x0 + 2 x1) for the Jacobian by central differences. */
static void two_functions(int *m, int *n, double *x, double *f) {
    (void)m, (void)n;
    f[0] = x[0] * x[1];
    f[1] = x[0] + 2 * x[1];
}

static int show_catalog_message(void) {
    nl_catd catalog = catopen("zrv_msg.cat", 0);
    if (catalog == (nl_catd)-1) {
        printf("no catalog\n");
        return 1;
    }
    printf("%s\n", catgets(catalog, 1, 1, "(no message 1)"));
    catclose(catalog);
    return 0;
}

int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "catalog") == 0) return show_catalog_message();

    const double a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8}; /* column major */
    double c[4] = {0};
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0, a, 2, b, 2, 0.0, c, 2);
    expect("cblas_dgemm", c[0] == 23 && c[1] == 34 && c[2] == 31 && c[3] == 46);

    double m[4] = {4, 1, 1, 3}, x[2] = {1, 2};
    lapack_int ipiv[2];
    lapack_int info = LAPACKE_dgesv(LAPACK_COL_MAJOR, 2, 1, m, 2, ipiv, x, 2);
    expect("LAPACKE_dgesv", info == 0 && fabs(x[0] - 1.0 / 11) < 1e-14 && fabs(x[1] - 7.0 / 11) < 1e-14);

    const double sparse[2] = {2, 3}, full[4] = {1, 10, 100, 1000};
    const int index[2] = {1, 3}; /* zero-based in the C form */
    expect("cblas_ddoti", cblas_ddoti(2, sparse, index, full) == 3020);

    double lu[4] = {4, 2, 2, 3}; /* no pivoting: L = [1 0; 0.5 1], U = [4 2; 0 2] */
    info = LAPACKE_zrv_dgetrfnp(LAPACK_COL_MAJOR, 2, 2, lu, 2);
    expect("LAPACKE_zrv_dgetrfnp", info == 0 && lu[0] == 4 && lu[1] == 0.5 && lu[2] == 2 && lu[3] == 2);

    fftw_complex in[4] = {1, 2, 3, 4}, out[4];
    fftw_plan plan = fftw_plan_dft_1d(4, in, out, FFTW_FORWARD, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    expect("fftw_plan_dft_1d", cabs(out[0] - 10) < 1e-14 && cabs(out[1] - (-2 + 2 * I)) < 1e-14);

    double tdata[8] = {1, 0, 2, 0, 3, 0, 4, 0}; /* four complex values, in place */
    DFTI_DESCRIPTOR_HANDLE dfti = NULL;
    long status = DftiCreateDescriptor(&dfti, DFTI_DOUBLE, DFTI_COMPLEX, 1, (long long)4);
    if (status == 0) status = DftiCommitDescriptor(dfti);
    if (status == 0) status = DftiComputeForward(dfti, tdata);
    DftiFreeDescriptor(&dfti);
    expect("DftiComputeForward", status == 0 && tdata[0] == 10 && tdata[2] == -2 && tdata[3] == 2);

    const double squares[3] = {1, 4, 9};
    double roots[3] = {0};
    vdSqrt(3, squares, roots);
    expect("vdSqrt", roots[0] == 1 && roots[1] == 2 && roots[2] == 3);

    VSLStreamStatePtr stream = NULL;
    unsigned int bits = 0;
    int vsl_status = vslNewStream(&stream, VSL_BRNG_MT19937, 5489);
    if (vsl_status == 0) vsl_status = viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, stream, 1, &bits);
    vslDeleteStream(&stream);
    expect("vslNewStream, viRngUniformBits", vsl_status == 0 && bits == 3499211612u);

    /* The 2x2 matrix [2 1; 1 3] in one-based CSR, by the sparse BLAS, the legacy routine and the
     * direct solver. */
    double values[4] = {2, 1, 1, 3}, v[2] = {1, 1}, y[2] = {0}, y2[2] = {0}, solution[2] = {0};
    int rows[3] = {1, 3, 5}, columns[4] = {1, 2, 1, 2}, two = 2;
    sparse_matrix_t handle = NULL;
    struct matrix_descr general = {SPARSE_MATRIX_TYPE_GENERAL, SPARSE_FILL_MODE_FULL, SPARSE_DIAG_NON_UNIT};
    sparse_status_t sp = zrv_sparse_d_create_csr(&handle, SPARSE_INDEX_BASE_ONE, 2, 2, rows, rows + 1, columns, values);
    if (sp == SPARSE_STATUS_SUCCESS)
        sp = zrv_sparse_d_mv(SPARSE_OPERATION_NON_TRANSPOSE, 1.0, handle, general, v, 0.0, y);
    zrv_sparse_destroy(handle);
    expect("zrv_sparse_d_mv", sp == SPARSE_STATUS_SUCCESS && y[0] == 3 && y[1] == 4);
    zrv_dcsrgemv("N", &two, values, rows, columns, v, y2);
    expect("zrv_dcsrgemv", y2[0] == 3 && y2[1] == 4);
    void *pt[64] = {0};
    int iparm[64] = {0}, mtype = 11, one = 1, phase = 13, zero = 0, error = 9;
    duraduvinit(pt, &mtype, iparm);
    duraduv(pt, &one, &one, &mtype, &phase, &two, values, rows, columns, NULL, &one, iparm, &zero, y, solution, &error);
    phase = -1;
    duraduv(pt, &one, &one, &mtype, &phase, &two, values, rows, columns, NULL, &one, iparm, &zero, y, solution, &error);
    expect("duraduv", error == 0 && fabs(solution[0] - 1) < 1e-14 && fabs(solution[1] - 1) < 1e-14);

    /* A linear spline through (0, 1), (1, 3) at 0.5. */
    double knots[2] = {0, 1}, heights[2] = {1, 3}, spline[2] = {0}, middle = 0.5, halfway = 0;
    DFTaskPtr task = NULL;
    int df = dfdNewTask1D(&task, 2, knots, DF_NON_UNIFORM_PARTITION, 1, heights, DF_NO_HINT);
    if (df == DF_STATUS_OK)
        df = dfdEditPPSpline1D(task, DF_PP_LINEAR, DF_PP_DEFAULT, DF_NO_BC, NULL, DF_NO_IC, NULL, spline, DF_NO_HINT);
    if (df == DF_STATUS_OK) df = dfdConstruct1D(task, DF_PP_SPLINE, DF_METHOD_STD);
    if (df == DF_STATUS_OK)
        df = dfdInterpolate1D(task, DF_INTERP, DF_METHOD_PP, 1, &middle, DF_NO_HINT, 1, &one, NULL, &halfway,
                              DF_NO_HINT, NULL);
    dfDeleteTask(&task);
    expect("dfdInterpolate1D", df == DF_STATUS_OK && fabs(halfway - 2) < 1e-15);

    int trig_n = 8, trig_type = ZRV_SINE_TRANSFORM, ipar[128] = {0}, stat = -1;
    double dpar[5 * 8 / 2 + 2];
    d_init_trig_transform(&trig_n, &trig_type, ipar, dpar, &stat);
    expect("d_init_trig_transform", stat == 0 && ipar[0] == 8);

    int fpm[128] = {0};
    feastinit(fpm);
    expect("feastinit", fpm[1] == 8);

    double point[2] = {2, 3}, jacobian[4] = {0}, step = 1e-6;
    int jac = djacobi(two_functions, &two, &two, jacobian, point, &step);
    expect("djacobi", jac == TR_SUCCESS && fabs(jacobian[0] - 3) < 1e-8 && fabs(jacobian[2] - 2) < 1e-8 &&
                          fabs(jacobian[1] - 1) < 1e-8 && fabs(jacobian[3] - 2) < 1e-8);

    char version[256] = "";
    ZRV_Get_Version_String(version, (int)sizeof version);
    expect("ZRV_Get_Version_String", version[0] != '\0');
    expect("ZRV_Get_Max_Threads", ZRV_Get_Max_Threads() >= 1);

    Dl_info where;
    if (dladdr((void *)&cblas_dgemm, &where) != 0) printf("libzrv: %s\n", where.dli_fname);
    printf("version: %s\n", version);
    return failures == 0 ? 0 : 1;
}
