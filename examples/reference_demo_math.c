/* The C demo's math families beyond dense linear algebra, on the reference back-end: a real DFTI
 * transform computed by FFTW3, vector math with its error reporting, and random streams. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "reference_demo.h"
#include "zrv_dfti.h"
#include "zrv_vml.h"
#include "zrv_vsl.h"

/* Each setup step runs only while the previous one returned 0, so the first failing status is the
   one printed; on failure one failure is counted and the descriptor is freed before returning. */
void demo_dfti(void) {
    enum { N = 16 };
    const double pi = 3.14159265358979323846;
    /* The forward result is N/2 + 1 complex values stored as interleaved real and imaginary
       doubles: 2 * (16/2 + 1) = 18 doubles. */
    double signal[N], spectrum[2 * (N / 2 + 1)], back[N], error = 0;
    DFTI_DESCRIPTOR_HANDLE h = NULL;
    long status;

    printf("\n4. A real DFTI transform of %d points, out of place, and back with scale 1/N\n", N);
    for (int k = 0; k < N; ++k) signal[k] = 1.0 + 3.0 * cos(2 * pi * 2 * k / N) + 0.5 * sin(2 * pi * 5 * k / N);

    /* One-dimensional lengths and integer-valued parameters are passed as long long. */
    status = DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 1, (long long)N);
    if (status == 0) status = DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
    /* Without this scale the backward result would be N times the signal and the round-trip check
       against x would fail. */
    if (status == 0) status = DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / N);
    if (status == 0) status = DftiCommitDescriptor(h);
    if (status == 0) status = DftiComputeForward(h, signal, spectrum);
    if (status == 0) status = DftiComputeBackward(h, spectrum, back);
    if (status != 0) {
        printf("  DFTI status %ld: %s\n", status, DftiErrorMessage(status));
        /* An error of 1.0 against a tolerance of 0.0 always counts as a failure. */
        verdict("real transform round trip", 1.0, 0.0);
        DftiFreeDescriptor(&h);
        return;
    }
    /* N/2 + 1 complex values: bin 2 holds 3 N/2, bin 5 holds -0.5i N/2. */
    printf("  bin 0: %7.3f%+7.3fi   bin 2: %7.3f%+7.3fi   bin 5: %7.3f%+7.3fi\n", spectrum[0], spectrum[1], spectrum[4],
           spectrum[5], spectrum[10], spectrum[11]);
    /* Only three components are checked: the constant gives 1 * N = 16 at spectrum[0], the cosine
       3 * N/2 = 24 at spectrum[4], and the sine -0.5 * N/2 = -4 at spectrum[11], which adding 0.25
       * N brings to zero. */
    error = fabs(spectrum[0] - N) + fabs(spectrum[4] - 1.5 * N) + fabs(spectrum[11] + 0.25 * N);
    verdict("spectrum of 1 + 3 cos(2x) + 0.5 sin(5x)", error, 1e-12);
    error = 0;
    for (int k = 0; k < N; ++k) error = fmax(error, fabs(back[k] - signal[k]));
    verdict("backward(forward(x)) / N - x", error, 1e-14);
    /* The status of this call is only turned into a message and printed; no verdict checks it. */
    printf("  an unsupported format: %s\n", DftiErrorMessage(DftiSetValue(h, DFTI_PACKED_FORMAT, DFTI_PERM_FORMAT)));
    DftiFreeDescriptor(&h);
}

/* Counts callback invocations; reset just before the deliberately bad call. */
static int vml_demo_errors;

static int vml_demo_callback(DefVmlErrorContext *context) {
    printf("  callback: %s element %d, code %d\n", context->cFuncName, context->iIndex, context->iCode);
    ++vml_demo_errors;
    return 1; /* not handled here: the error stays in the status */
}

void demo_vml(void) {
    const double x[4] = {0.25, 1.0, 2.0, 10.0}, p[3] = {-0.9, 0.1, 0.999}, bad[3] = {1.0, -1.0, 0.0};
    double ln_x[4], erfinv_p[3], check[3], ln_bad[3], worst = 0;

    printf("\n5. Vector math: logarithms, the inverse error function, and errors reported per element\n");
    vdLn(4, x, ln_x);
    for (int i = 0; i < 4; ++i) {
        printf("  ln(%g) = %.17g\n", x[i], ln_x[i]);
        /* The 1e-300 keeps the denominator nonzero for x = 1.0, where log(x) is 0 and the error is
           measured absolutely. */
        worst = fmax(worst, fabs(ln_x[i] - log(x[i])) / (fabs(log(x[i])) + 1e-300));
    }
    verdict("vdLn against log (relative error)", worst, 1e-15);

    vdErfInv(3, p, erfinv_p);
    vdErf(3, erfinv_p, check);
    worst = 0;
    for (int i = 0; i < 3; ++i) {
        printf("  erfinv(%g) = %.17g\n", p[i], erfinv_p[i]);
        worst = fmax(worst, fabs(check[i] - p[i]));
    }
    verdict("vdErf(vdErfInv(p)) - p", worst, 1e-15);

    /* Clearing first makes the status printed below reflect only the bad call; the callback is
       installed just around that call. */
    vmlClearErrStatus();
    vml_demo_errors = 0;
    vmlSetErrorCallBack(vml_demo_callback);
    vdLn(3, bad, ln_bad);
    vmlClearErrorCallBack();
    printf("  ln(-1) = %g, ln(0) = %g, status %d\n", ln_bad[1], ln_bad[2], vmlGetErrStatus());
    /* Of bad = {1, -1, 0}, only ln(-1) and ln(0) are errors, so exactly 2 callbacks are expected. */
    verdict("bad elements reported to the callback (of 2)", fabs(vml_demo_errors - 2.0), 0.0);
    vmlClearErrStatus();
}

void demo_vsl(void) {
    enum { N = 10000 };
    VSLStreamStatePtr mt = NULL, mcg = NULL, part = NULL;
    unsigned int first, a, b;
    double *x = malloc(N * sizeof *x), mean = 0, var = 0;

    printf("\n6. Random streams: MT19937 and MCG31, Gaussian values, leapfrog and skip-ahead\n");
    /* Without the buffer no stream has been created yet, so returning here leaves nothing to
       delete. */
    if (x == NULL) {
        verdict("memory for the samples", 1.0, 0.0);
        return;
    }
    vslNewStream(&mt, VSL_BRNG_MT19937, 5489);
    viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, mt, 1, &first);
    printf("  MT19937(5489) first output: %u (published: 3499211612)\n", first);
    verdict("first output - published value", fabs((double)first - 3499211612.0), 0);
    int status = vdRngGaussian(VSL_RNG_METHOD_GAUSSIAN_ICDF, mt, N, x, 2.0, 0.5);
    for (int i = 0; i < N; ++i) mean += x[i];
    mean /= N;
    for (int i = 0; i < N; ++i) var += (x[i] - mean) * (x[i] - mean);
    /* Divides by N - 1 for the sample variance. */
    var /= N - 1;
    printf("  %d Gaussian(2, 0.5^2) values: status %d, mean %.4f, sigma %.4f\n", N, status, mean, sqrt(var));
    /* The standard error of the mean is 0.5 / sqrt(10000) = 0.005, so the tolerance is 0.02. */
    verdict("|mean - 2| (4 standard errors allowed)", fabs(mean - 2.0), 4 * 0.5 / sqrt(N));

    /* Stream 2 of 3 interleaved MCG31 streams, 5 steps on: element 2 + 3 * 5 of the original. */
    vslNewStream(&mcg, VSL_BRNG_MCG31, 1);
    /* The copy is taken before mcg is skipped, so part and mcg start from the same state and must
       reach the same element 17. */
    vslCopyStream(&part, mcg);
    vslLeapfrogStream(part, 2, 3);
    vslSkipAheadStream(part, 5);
    vslSkipAheadStream(mcg, 2 + 3 * 5);
    viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, part, 1, &a);
    viRngUniformBits(VSL_RNG_METHOD_UNIFORMBITS_STD, mcg, 1, &b);
    printf("  MCG31 leapfrog 2 of 3 + skip 5: %u; plain skip 17: %u\n", a, b);
    verdict("leapfrog and skip-ahead - skip-ahead", fabs((double)a - (double)b), 0);
    /* All three streams are deleted, then the sample buffer freed. */
    vslDeleteStream(&part);
    vslDeleteStream(&mcg);
    vslDeleteStream(&mt);
    free(x);
}
