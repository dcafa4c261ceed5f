/* An application of the installed library: the system's cblas.h, lapacke.h and fftw3.h, the
 * library's zrv_service.h, zrv_dfti.h, zrv_vml.h, zrv_vsl.h and the two extension headers (beside
 * cblas.h and lapacke.h: their declarations must not clash), and -lzrv. It checks one result of each family and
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
#include <zrv_dfti.h>
#include <zrv_lapack_extensions.h>
#include <zrv_service.h>
#include <zrv_vml.h>
#include <zrv_vsl.h>

static int failures = 0;

static void expect(const char *what, int ok) {
    printf("%-36s %s\n", what, ok ? "ok" : "WRONG");
    failures += !ok;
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

    char version[256] = "";
    ZRV_Get_Version_String(version, (int)sizeof version);
    expect("ZRV_Get_Version_String", version[0] != '\0');
    expect("ZRV_Get_Max_Threads", ZRV_Get_Max_Threads() >= 1);

    Dl_info where;
    if (dladdr((void *)&cblas_dgemm, &where) != 0) printf("libzrv: %s\n", where.dli_fname);
    printf("version: %s\n", version);
    return failures == 0 ? 0 : 1;
}
