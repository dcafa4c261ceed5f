/* DFTI calls from C through zrv_dfti.h with ordinary argument types: int, long, long long and
 * short lengths, int, float and double scales, int counts and distances. Built twice, at -O0 and
 * -O2 (ZRV_WIDTHS_NAME gives each its own name): without the header's routing an int length or
 * scale leaves the upper word of what the functions read to chance, which differs between the two.
 * Returns the number of failed checks and describes the first in REPORT. */
#include <stdio.h>

#include "zrv_dfti.h"

static int failures;
static char *report_buffer;
static size_t report_size;

static void check(int ok, const char *what, double got, double expected) {
    if (ok) return;
    if (failures++ == 0) snprintf(report_buffer, report_size, "%s: got %g, expected %g", what, got, expected);
}

/* The first length of the descriptor that a create call just made in *H (STATUS its status). */
static void check_length(long status, DFTI_DESCRIPTOR_HANDLE *h, long expected, const char *what) {
    long lengths[7] = {0}; /* one per dimension */
    check(status == DFTI_NO_ERROR, what, (double)status, 0);
    if (status != DFTI_NO_ERROR) return;
    (DftiGetValue)(*h, DFTI_LENGTHS, lengths);
    check(lengths[0] == expected, what, (double)lengths[0], (double)expected);
    DftiFreeDescriptor(h);
}

int ZRV_WIDTHS_NAME(char *report, size_t size) {
    DFTI_DESCRIPTOR_HANDLE h = 0;
    const int n_int = 12;
    const long n_long = 12;
    const long long n_long_long = 12;
    const short n_short = 12;
    long lengths[2] = {4, 6};
    int int_lengths[2] = {4, 6};
    failures = 0;
    report_buffer = report;
    report_size = size;
    report[0] = '\0';

    check_length(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n_int), &h, 12, "int length");
    check_length(DftiCreateDescriptor(&h, DFTI_SINGLE, DFTI_REAL, 1, n_long), &h, 12, "long length");
    check_length(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 1, n_long_long), &h, 12, "long long length");
    check_length(DftiCreateDescriptor(&h, DFTI_SINGLE, DFTI_COMPLEX, 1, n_short), &h, 12, "short length");
    check_length(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, 12), &h, 12, "literal length");
    check_length(DftiCreateDescriptor_d_1d(&h, DFTI_COMPLEX, n_int), &h, 12, "int length, _d_1d");
    check_length(DftiCreateDescriptor_s_1d(&h, DFTI_REAL, n_long), &h, 12, "long length, _s_1d");
    check_length(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, lengths), &h, 4, "long lengths");
    check_length(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 2, int_lengths), &h, 4, "int lengths");

    /* Scales from int, float and double, read back in the descriptor's precision. */
    if (DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_COMPLEX, 1, n_int) == DFTI_NO_ERROR) {
        double scale = 0;
        check(DftiSetValue(h, DFTI_FORWARD_SCALE, 2) == DFTI_NO_ERROR, "int scale accepted", 1, 0);
        (DftiGetValue)(h, DFTI_FORWARD_SCALE, &scale);
        check(scale == 2.0, "int scale", scale, 2.0);
        DftiSetValue(h, DFTI_BACKWARD_SCALE, 0.5f);
        (DftiGetValue)(h, DFTI_BACKWARD_SCALE, &scale);
        check(scale == 0.5, "float scale", scale, 0.5);
        DftiSetValue(h, DFTI_FORWARD_SCALE, 0.25);
        (DftiGetValue)(h, DFTI_FORWARD_SCALE, &scale);
        check(scale == 0.25, "double scale", scale, 0.25);

        /* Counts and distances from int and long, a placement from its enumerator. */
        long transforms = 0, distance = 0, placement = 0;
        check(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, 3) == DFTI_NO_ERROR, "int count accepted", 1, 0);
        DftiSetValue(h, DFTI_INPUT_DISTANCE, n_int);
        DftiSetValue(h, DFTI_OUTPUT_DISTANCE, n_long);
        DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE);
        (DftiGetValue)(h, DFTI_NUMBER_OF_TRANSFORMS, &transforms);
        (DftiGetValue)(h, DFTI_OUTPUT_DISTANCE, &distance);
        (DftiGetValue)(h, DFTI_PLACEMENT, &placement);
        check(transforms == 3, "int count", (double)transforms, 3);
        check(distance == 12, "long distance", (double)distance, 12);
        check(placement == DFTI_NOT_INPLACE, "placement", (double)placement, DFTI_NOT_INPLACE);
        check(DftiCommitDescriptor(h) == DFTI_NO_ERROR, "commit", 1, 0);
        DftiFreeDescriptor(&h);
    } else {
        check(0, "create for the scales", 1, 0);
    }
    if (DftiCreateDescriptor(&h, DFTI_SINGLE, DFTI_REAL, 1, n_int) == DFTI_NO_ERROR) {
        float scale = 0;
        DftiSetValue(h, DFTI_BACKWARD_SCALE, 3);
        (DftiGetValue)(h, DFTI_BACKWARD_SCALE, &scale);
        check(scale == 3.0f, "int scale, single precision", scale, 3.0);
        DftiFreeDescriptor(&h);
    }
    return failures;
}
