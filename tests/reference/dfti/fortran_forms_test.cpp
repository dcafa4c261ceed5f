// The DFTI Fortran forms through libzrv.so's lower-case entries, as gfortran calls them: every
// argument by reference, the handle variable's address first, CHARACTER lengths after all the
// other arguments, a CHARACTER result first as buffer and length.
#include <cstring>
#include <string>

#include "dfti_test_support.h"

extern "C" {
int dfti_create_descriptor_1d_(void **, const long *, const long *, const long *, const long *);
int dfti_create_descriptor_highd_(void **, const long *, const long *, const long *, const long *);
int dfti_create_descriptor_s_md_(void **, const long *, const long *, const long *, const long *);
int dfti_commit_descriptor_external_(void **);
int dfti_free_descriptor_external_(void **);
int dfti_copy_descriptor_external_(void **, void **);
int dfti_set_value_intval_(void **, const long *, const long *);
int dfti_set_value_dblval_(void **, const long *, const double *);
int dfti_set_value_intvec_(void **, const long *, const long *);
int dfti_set_value_chars_(void **, const long *, const char *, size_t);
int dfti_get_value_intval_(void **, const long *, long *);
int dfti_get_value_sglval_(void **, const long *, float *);
int dfti_get_value_intvec_(void **, const long *, long *);
int dfti_get_value_chars_(void **, const long *, char *, size_t);
int dfti_compute_forward_zz_(void **, void *, void *);
int dfti_compute_backward_zz_(void **, void *, void *);
int dfti_compute_forward_cc_(void **, void *, void *);
int dfti_compute_forward_z_(void **, void *);
int dfti_compute_forward_dddd_(void **, void *, void *, void *, void *);
int dfti_error_class_external_(const long *, const long *);
int dfti_error_message_external_(char *, size_t, const long *, long *);
}

using namespace dfti_test;

namespace {

const long kDouble = DFTI_DOUBLE, kSingle = DFTI_SINGLE, kComplex = DFTI_COMPLEX, kOne = 1, kTwo = 2;
const long kPlacement = DFTI_PLACEMENT, kNotInPlace = DFTI_NOT_INPLACE, kScale = DFTI_BACKWARD_SCALE;
const long kName = DFTI_DESCRIPTOR_NAME, kLengths = DFTI_LENGTHS, kCommit = DFTI_COMMIT_STATUS;

// A whole round trip: create, configure, commit, forward and backward out of place, free.
TEST(DftiFortranForms, ComputeOutOfPlaceByReference) {
    // The handle variable: every form gets its address, so creation can store into it and freeing
    // can set it back to null.
    void *h = nullptr;
    const long n = 5;
    ASSERT_EQ(dfti_create_descriptor_1d_(&h, &kDouble, &kComplex, &kOne, &n), 0);
    ASSERT_EQ(dfti_set_value_intval_(&h, &kPlacement, &kNotInPlace), 0);
    // A backward scale of 1/5 undoes the unscaled forward sum. Read back as a single, the double
    // 0.2 rounds to exactly 0.2f.
    const double scale = 1.0 / n;
    ASSERT_EQ(dfti_set_value_dblval_(&h, &kScale, &scale), 0);
    ASSERT_EQ(dfti_commit_descriptor_external_(&h), 0);
    long status = 0;
    ASSERT_EQ(dfti_get_value_intval_(&h, &kCommit, &status), 0);
    EXPECT_EQ(status, DFTI_COMMITTED);
    float single_scale = 0;
    ASSERT_EQ(dfti_get_value_sglval_(&h, &kScale, &single_scale), 0);
    EXPECT_EQ(single_scale, 0.2f);

    // Five complex numbers, interleaved real and imaginary. x[i] = i * 0.5 - 1 puts the real parts
    // -1, 0, 1, 2, 3 at the even indices. A forward DFT's first term sums the inputs, so y[0] is
    // 5.
    double x[10], y[10], z[10];
    for (int i = 0; i < 10; ++i) x[i] = i * 0.5 - 1;
    ASSERT_EQ(dfti_compute_forward_zz_(&h, x, y), 0);
    EXPECT_NEAR(y[0], -1 + 0 + 1 + 2 + 3, 1e-14);  // the sum of the real parts
    ASSERT_EQ(dfti_compute_backward_zz_(&h, y, z), 0);
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(z[i], x[i], 1e-14);

    // Forms of the other precision or placement, and the split-storage forms, are refused.
    EXPECT_EQ(dfti_compute_forward_cc_(&h, x, y), DFTI_INCONSISTENT_CONFIGURATION);
    // The handle was set to not in place, so the one-array form is refused along with the
    // single-precision pair.
    EXPECT_EQ(dfti_compute_forward_z_(&h, x), DFTI_INCONSISTENT_CONFIGURATION);
    // The four-array form would take real and imaginary halves apart: x and x + 5 as input, y and
    // y + 5 as output.
    EXPECT_EQ(dfti_compute_forward_dddd_(&h, x, x + 5, y, y + 5), DFTI_UNIMPLEMENTED);

    ASSERT_EQ(dfti_free_descriptor_external_(&h), 0);
    EXPECT_EQ(h, nullptr);
}

TEST(DftiFortranForms, VectorsTextsAndCopies) {
    void *h = nullptr, *copy = nullptr;
    // Two counts, 3 by 4. The s_md form refuses a double-precision request, so only the highd form
    // creates h.
    const long lengths[2] = {3, 4};
    EXPECT_EQ(dfti_create_descriptor_s_md_(&h, &kDouble, &kComplex, &kTwo, lengths), DFTI_INVALID_CONFIGURATION);
    ASSERT_EQ(dfti_create_descriptor_highd_(&h, &kSingle, &kComplex, &kTwo, lengths), 0);
    // The -9 in the third word shows that exactly two lengths are written.
    long read[3] = {0, 0, -9};
    ASSERT_EQ(dfti_get_value_intvec_(&h, &kLengths, read), 0);
    EXPECT_EQ(std::vector<long>(read, read + 3), (std::vector<long>{3, 4, -9}));
    // Offset first, then one stride per dimension: start at element 1, rows 5 elements apart (4
    // padded to 5), columns 1 apart.
    const long strides[3] = {1, 5, 1}, strides_code = DFTI_INPUT_STRIDES;
    ASSERT_EQ(dfti_set_value_intvec_(&h, &strides_code, strides), 0);
    // A vector parameter given through the scalar form is refused.
    EXPECT_EQ(dfti_set_value_intval_(&h, &strides_code, strides), DFTI_INVALID_CONFIGURATION);

    // A CHARACTER*12 name: trailing blanks are not part of it, and it reads back blank-padded.
    ASSERT_EQ(dfti_set_value_chars_(&h, &kName, "grid        ", 12), 0);
    // The copy is made after the name and strides are set, and both are read from the copy, not
    // the original.
    ASSERT_EQ(dfti_copy_descriptor_external_(&h, &copy), 0);
    // The buffer holds 8 characters. "grid" is followed by four blanks to fill it, with no
    // terminator.
    char name[8];
    ASSERT_EQ(dfti_get_value_chars_(&copy, &kName, name, sizeof name), 0);
    EXPECT_EQ(std::string(name, sizeof name), "grid    ");
    long copied[3] = {};
    const long strides_read = DFTI_INPUT_STRIDES;
    ASSERT_EQ(dfti_get_value_intvec_(&copy, &strides_read, copied), 0);
    EXPECT_EQ(std::vector<long>(copied, copied + 3), (std::vector<long>{1, 5, 1}));
    EXPECT_EQ(dfti_free_descriptor_external_(&copy), 0);
    EXPECT_EQ(dfti_free_descriptor_external_(&h), 0);
}

TEST(DftiFortranForms, ErrorMessageAndClass) {
    const long unimplemented = DFTI_UNIMPLEMENTED, bad = DFTI_BAD_DESCRIPTOR;
    // The result is 1 when the status falls in the class named by the second argument, and 0
    // otherwise.
    EXPECT_EQ(dfti_error_class_external_(&unimplemented, &unimplemented), 1);
    EXPECT_EQ(dfti_error_class_external_(&unimplemented, &bad), 0);
    const std::string text = DftiErrorMessage(DFTI_UNIMPLEMENTED);
    char buffer[120];
    long length = -1;
    // The message form returns the text's length and also stores it through its last argument. The
    // rest of the 120-character buffer is filled with blanks, not a terminator, so all 120
    // characters are compared.
    EXPECT_EQ(dfti_error_message_external_(buffer, sizeof buffer, &unimplemented, &length),
              static_cast<int>(text.size()));
    EXPECT_EQ(length, static_cast<long>(text.size()));
    EXPECT_EQ(std::string(buffer, sizeof buffer), text + std::string(sizeof buffer - text.size(), ' '));
}

}  // namespace
