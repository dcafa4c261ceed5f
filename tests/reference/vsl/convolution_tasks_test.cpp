// Convolution and correlation tasks: the X forms against the plain ones, copies, deletion, the
// Fortran forms against the C forms, and the statuses of bad arguments, which write nothing.
#include <functional>

#include "convolution_support.h"

extern "C" {
// The Fortran entry points take every scalar through a pointer and the task as a pointer to the
// caller's handle variable; the spellings mix lower and upper case, with and without a trailing
// underscore, and the tests below call each name as written here.
int vsldconvnewtask_(void **task, const int *mode, const int *dims, const int *xshape, const int *yshape,
                     const int *zshape);
int VSLDCONVEXEC_(void *const *task, const double *x, const int *xstride, const double *y, const int *ystride,
                  double *z, const int *zstride);
int vslconvsetstart_(void *const *task, const int *start);
int VSLCONVSETDECIMATION_(void *const *task, const int *decimation);
// This delete takes the address of the handle, like the C form, so a successful call can null the
// caller's variable; the test at the end of the 2D Fortran block checks that.
int vslconvdeletetask(void **task);
int vslsconvnewtask1d_(void **task, const int *mode, const int *xshape, const int *yshape, const int *zshape);
int vslsconvexec1d(void *const *task, const float *x, const int *xstride, const float *y, const int *ystride, float *z,
                   const int *zstride);
int vslzcorrnewtaskx1d_(void **task, const int *mode, const int *xshape, const int *yshape, const int *zshape,
                        const VSLComplex16 *x, const int *xstride);
int VSLZCORREXECX1D_(void *const *task, const VSLComplex16 *y, const int *ystride, VSLComplex16 *z, const int *zstride);
int vslcorrsetmode_(void *const *task, const int *mode);
int vslcorrsetinternalprecision_(void *const *task, const int *precision);
int vslcorrcopytask_(void **newtask, void *const *srctask);
int VSLCORRDELETETASK_(void **task);
}

using namespace conv_test;

namespace {

// x is fixed at creation and copied: the X forms compute what the plain ones compute with the
// x of the creation, even when the caller's x has changed since. Exec on an X task uses the x of
// the call.
template <typename T>
void check_x_forms(bool correlation) {
    // The same body runs four times from the test below, so the trace names the operation in every
    // failure message.
    SCOPED_TRACE(correlation ? "correlation" : "convolution");
    // f gathers the entry points for data type T and the chosen operation, so one body checks
    // convolution and correlation alike.
    const Functions<T> f = functions<T>(correlation);
    {  // one dimension, x with stride 2
        // x holds 6 values read at stride 2, and z has length 14 = 6 + 9 - 1, the full result, so
        // every output depends on x.
        Strided<T> x({6}, {2}), y({9}, {1}), plain({14}, {1}), fixed({14}, {1});
        fill(x, 1);
        fill(y, 2);
        // p is a plain task and t an X task, each paired with f.remove for deletion.
        Task p{nullptr, f.remove}, t{nullptr, f.remove};
        ASSERT_EQ(f.new_task_1d(&p.handle, VSL_CONV_MODE_AUTO, 6, 9, 14), VSL_STATUS_OK);
        // plain is computed while x still holds the values of seed 1, the values t receives at its
        // creation.
        ASSERT_EQ(f.exec_1d(p.handle, x.data(), 2, y.data(), 1, plain.data(), 1), VSL_STATUS_OK);
        ASSERT_EQ(f.new_task_x_1d(&t.handle, VSL_CONV_MODE_AUTO, 6, 9, 14, x.data(), 2), VSL_STATUS_OK);
        // Refilling x after creation tells a stored copy from a kept pointer: if t read the
        // caller's memory, fixed would follow the seed 3 values and differ from plain.
        fill(x, 3);  // the task kept its own copy
        ASSERT_EQ(f.exec_x_1d(t.handle, y.data(), 1, fixed.data(), 1), VSL_STATUS_OK);
        // The results are compared bit for bit, not within a tolerance, so the X form must run the
        // same arithmetic on the same x as the plain exec.
        EXPECT_EQ(fixed.raw(), plain.raw());
    }
    {  // two dimensions, x stored by columns
        // x is 3 by 2 stored by columns (element i, j at i + 3j), y is 4 by 5 stored by rows, and
        // z is 6 by 6 = (3 + 4 - 1) by (2 + 5 - 1), the full 2D result.
        const std::vector<int> xshape{3, 2}, yshape{4, 5}, zshape{6, 6}, xs{1, 3}, ys{5, 1}, zs{6, 1};
        Strided<T> x(xshape, xs), other(xshape, xs), y(yshape, ys), plain(zshape, zs), fixed(zshape, zs),
            other_plain(zshape, zs), other_given(zshape, zs);
        fill(x, 4);
        fill(other, 5);
        fill(y, 6);
        Task p{nullptr, f.remove}, t{nullptr, f.remove};
        ASSERT_EQ(f.new_task(&p.handle, VSL_CONV_MODE_DIRECT, 2, xshape.data(), yshape.data(), zshape.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(f.exec(p.handle, x.data(), xs.data(), y.data(), ys.data(), plain.data(), zs.data()), VSL_STATUS_OK);
        // other_plain is the plain result for a second x; it is compared later with the plain exec
        // run on the X task.
        ASSERT_EQ(f.exec(p.handle, other.data(), xs.data(), y.data(), ys.data(), other_plain.data(), zs.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(f.new_task_x(&t.handle, VSL_CONV_MODE_DIRECT, 2, xshape.data(), yshape.data(), zshape.data(),
                               x.data(), xs.data()),
                  VSL_STATUS_OK);
        fill(x, 7);
        ASSERT_EQ(f.exec_x(t.handle, y.data(), ys.data(), fixed.data(), zs.data()), VSL_STATUS_OK);
        EXPECT_EQ(fixed.raw(), plain.raw());
        // The plain exec on an X task must use the x passed in this call (other), not the x stored
        // at creation.
        ASSERT_EQ(f.exec(t.handle, other.data(), xs.data(), y.data(), ys.data(), other_given.data(), zs.data()),
                  VSL_STATUS_OK);
        EXPECT_EQ(other_given.raw(), other_plain.raw());
    }
}

// float covers the real path and VSLComplex16 the complex one, each with both operations.
TEST(ConvolutionTasks, XFormsComputeWithTheXOfTheirCreation) {
    check_x_forms<float>(false);
    check_x_forms<float>(true);
    check_x_forms<VSLComplex16>(false);
    check_x_forms<VSLComplex16>(true);
}

// A copy keeps every setting and its own x; deleting the original, or changing it, leaves the
// copy alone. Deletion nulls the handle, and a deleted handle is refused.
TEST(ConvolutionTasks, CopiesAreIndependent) {
    // The argument true selects the correlation functions.
    const Functions<double> f = functions<double>(true);
    Strided<double> x({5}, {1}), y({8}, {1});
    fill(x, 8);
    fill(y, 9);
    // start and decimation are set on the original before copying, so the copy is checked to carry
    // them; other_start is then set on the original alone.
    const int start = -2, decimation = 3, other_start = 0;
    Task original{nullptr, f.remove}, copy{nullptr, f.remove}, x_copy{nullptr, f.remove};
    // A correlation of 5 and 8 points is 12 long in full; z takes only 4 outputs, chosen by start
    // -2 and decimation 3.
    ASSERT_EQ(f.new_task_x_1d(&original.handle, VSL_CONV_MODE_FFT, 5, 8, 4, x.data(), 1), VSL_STATUS_OK);
    ASSERT_EQ(f.set_start(original.handle, &start), VSL_STATUS_OK);
    ASSERT_EQ(f.set_decimation(original.handle, &decimation), VSL_STATUS_OK);
    Strided<double> before({4}, {1}), after({4}, {1}), changed({4}, {1});
    ASSERT_EQ(f.exec_x_1d(original.handle, y.data(), 1, before.data(), 1), VSL_STATUS_OK);
    ASSERT_EQ(f.copy(&copy.handle, original.handle), VSL_STATUS_OK);
    // The original changes after the copy; the following EXPECT_NE shows the change reaches its
    // output, otherwise the copy's equality with before would prove nothing about independence.
    ASSERT_EQ(f.set_start(original.handle, &other_start), VSL_STATUS_OK);
    ASSERT_EQ(f.exec_x_1d(original.handle, y.data(), 1, changed.data(), 1), VSL_STATUS_OK);
    EXPECT_NE(changed.raw(), before.raw());
    // Deletion nulls original.handle, so a second delete sees a null handle and is refused.
    ASSERT_EQ(f.remove(&original.handle), VSL_STATUS_OK);
    EXPECT_EQ(original.handle, nullptr);
    EXPECT_EQ(f.remove(&original.handle), VSL_CC_ERROR_BAD_DESCRIPTOR);
    // The copy runs after the original is gone and still gives before, so it owns its x and
    // settings.
    ASSERT_EQ(f.exec_x_1d(copy.handle, y.data(), 1, after.data(), 1), VSL_STATUS_OK);
    EXPECT_EQ(after.raw(), before.raw());
    // A copy of the copy, used after the copy is gone.
    ASSERT_EQ(f.copy(&x_copy.handle, copy.handle), VSL_STATUS_OK);
    ASSERT_EQ(f.remove(&copy.handle), VSL_STATUS_OK);
    Strided<double> again({4}, {1});
    ASSERT_EQ(f.exec_x_1d(x_copy.handle, y.data(), 1, again.data(), 1), VSL_STATUS_OK);
    EXPECT_EQ(again.raw(), before.raw());
}

// The Fortran forms (every argument by reference, the task as the address of the caller's
// variable) give the C forms' results bit for bit.
TEST(ConvolutionTasks, FortranFormsMatchTheCForms) {
    {  // double convolution in 2D with start and decimation
        const Functions<double> f = functions<double>(false);
        // The full result would be 4 by 5; z is 3 by 4, starting at (1, -1) and taking every
        // second column.
        const std::vector<int> xshape{2, 3}, yshape{3, 3}, zshape{3, 4}, start{1, -1}, decimation{1, 2};
        const std::vector<int> xs = dense(xshape), ys = dense(yshape), zs = dense(zshape);
        Strided<double> x(xshape, xs), y(yshape, ys), by_c(zshape, zs), by_fortran(zshape, zs);
        fill(x, 10);
        fill(y, 11);
        Task c{nullptr, f.remove};
        ASSERT_EQ(f.new_task(&c.handle, VSL_CONV_MODE_DIRECT, 2, xshape.data(), yshape.data(), zshape.data()),
                  VSL_STATUS_OK);
        ASSERT_EQ(f.set_start(c.handle, start.data()), VSL_STATUS_OK);
        ASSERT_EQ(f.set_decimation(c.handle, decimation.data()), VSL_STATUS_OK);
        ASSERT_EQ(f.exec(c.handle, x.data(), xs.data(), y.data(), ys.data(), by_c.data(), zs.data()), VSL_STATUS_OK);
        // The handle is a bare variable, not a Task, so it is deleted explicitly at the end of
        // this block.
        void *task = nullptr;
        const int mode = VSL_CONV_MODE_DIRECT, dims = 2;
        ASSERT_EQ(vsldconvnewtask_(&task, &mode, &dims, xshape.data(), yshape.data(), zshape.data()), VSL_STATUS_OK);
        ASSERT_EQ(vslconvsetstart_(&task, start.data()), VSL_STATUS_OK);
        ASSERT_EQ(VSLCONVSETDECIMATION_(&task, decimation.data()), VSL_STATUS_OK);
        ASSERT_EQ(VSLDCONVEXEC_(&task, x.data(), xs.data(), y.data(), ys.data(), by_fortran.data(), zs.data()),
                  VSL_STATUS_OK);
        EXPECT_EQ(by_fortran.raw(), by_c.raw());
        // The delete receives &task, which lets it null the caller's variable.
        ASSERT_EQ(vslconvdeletetask(&task), VSL_STATUS_OK);
        EXPECT_EQ(task, nullptr);
    }
    {  // float convolution in 1D, by reference
        const Functions<float> f = functions<float>(false);
        // y is read with stride -2, walking its layout backwards; the same stride goes to both
        // forms.
        Strided<float> x({4}, {1}), y({6}, {-2}), by_c({9}, {1}), by_fortran({9}, {1});
        fill(x, 12);
        fill(y, 13);
        Task c{nullptr, f.remove}, t{nullptr, f.remove};
        // 9 = 4 + 6 - 1, the full result.
        ASSERT_EQ(f.new_task_1d(&c.handle, VSL_CONV_MODE_FFT, 4, 6, 9), VSL_STATUS_OK);
        ASSERT_EQ(f.exec_1d(c.handle, x.data(), 1, y.data(), -2, by_c.data(), 1), VSL_STATUS_OK);
        const int mode = VSL_CONV_MODE_FFT, xn = 4, yn = 6, zn = 9, one = 1, minus_two = -2;
        // The Fortran creation writes the new handle into t.handle through its address.
        ASSERT_EQ(vslsconvnewtask1d_(&t.handle, &mode, &xn, &yn, &zn), VSL_STATUS_OK);
        ASSERT_EQ(vslsconvexec1d(&t.handle, x.data(), &one, y.data(), &minus_two, by_fortran.data(), &one),
                  VSL_STATUS_OK);
        EXPECT_EQ(by_fortran.raw(), by_c.raw());
    }
    {  // complex double correlation with a fixed x, a copy, a mode and an internal precision
        const Functions<VSLComplex16> f = functions<VSLComplex16>(true);
        // 7 = 3 + 5 - 1, the full correlation.
        Strided<VSLComplex16> x({3}, {1}), y({5}, {1}), by_c({7}, {1}), by_fortran({7}, {1});
        fill(x, 14);
        fill(y, 15);
        Task c{nullptr, f.remove};
        // Both sides create in DIRECT mode and then switch to FFT with single internal precision,
        // so both reach the same settings by the same steps.
        ASSERT_EQ(f.new_task_x_1d(&c.handle, VSL_CONV_MODE_DIRECT, 3, 5, 7, x.data(), 1), VSL_STATUS_OK);
        ASSERT_EQ(f.set_mode(c.handle, VSL_CONV_MODE_FFT), VSL_STATUS_OK);
        ASSERT_EQ(f.set_precision(c.handle, VSL_CONV_PRECISION_SINGLE), VSL_STATUS_OK);
        ASSERT_EQ(f.exec_x_1d(c.handle, y.data(), 1, by_c.data(), 1), VSL_STATUS_OK);
        void *task = nullptr, *copy = nullptr;
        const int mode = VSL_CONV_MODE_DIRECT, fft = VSL_CONV_MODE_FFT, single = VSL_CONV_PRECISION_SINGLE, xn = 3,
                  yn = 5, zn = 7, one = 1;
        ASSERT_EQ(vslzcorrnewtaskx1d_(&task, &mode, &xn, &yn, &zn, x.data(), &one), VSL_STATUS_OK);
        ASSERT_EQ(vslcorrsetmode_(&task, &fft), VSL_STATUS_OK);
        ASSERT_EQ(vslcorrsetinternalprecision_(&task, &single), VSL_STATUS_OK);
        // The Fortran copy is taken and its source deleted before exec, so only the copy can
        // supply the fixed x, mode and precision.
        ASSERT_EQ(vslcorrcopytask_(&copy, &task), VSL_STATUS_OK);
        ASSERT_EQ(VSLCORRDELETETASK_(&task), VSL_STATUS_OK);
        EXPECT_EQ(task, nullptr);
        ASSERT_EQ(VSLZCORREXECX1D_(&copy, y.data(), &one, by_fortran.data(), &one), VSL_STATUS_OK);
        EXPECT_EQ(by_fortran.raw(), by_c.raw());
        // copy is a bare handle and needs its own delete.
        ASSERT_EQ(VSLCORRDELETETASK_(&copy), VSL_STATUS_OK);
    }
}

// z may be the memory of x or y: the results replace the input only once they are complete.
TEST(ConvolutionTasks, ResultsMayOverwriteAnInput) {
    const Functions<double> f = functions<double>(false);
    for (int mode : {VSL_CONV_MODE_DIRECT, VSL_CONV_MODE_FFT}) {
        // y has six slots: the first four are its data (yshape 4) and the last two leave room for
        // the 3 + 4 - 1 = 6 outputs written over it.
        std::vector<double> x{1, 2, 3}, y{4, 5, 6, 7, 0, 0}, separate(6);
        Task task{nullptr, f.remove};
        ASSERT_EQ(f.new_task_1d(&task.handle, mode, 3, 4, 6), VSL_STATUS_OK);
        ASSERT_EQ(f.exec_1d(task.handle, x.data(), 1, y.data(), 1, separate.data(), 1), VSL_STATUS_OK);
        // z aliases y here; if z[1] = 13 replaced y[1] before z[2] was summed, z[2] would be 1*6 +
        // 2*13 + 3*4 = 44 instead of 28.
        ASSERT_EQ(f.exec_1d(task.handle, x.data(), 1, y.data(), 1, y.data(), 1), VSL_STATUS_OK);
        // With x = {1, 2, 3} and y = {4, 5, 6, 7}: z[2] = 1*6 + 2*5 + 3*4 = 28, z[3] = 1*7 + 2*6 +
        // 3*5 = 34, z[4] = 2*7 + 3*6 = 32.
        const std::vector<double> expected{4, 13, 28, 34, 32, 21};
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(y[i], expected[i], 1e-12) << "mode " << mode << " element " << i;
            // Equality with the separate run shows aliasing changes no bit of the result.
            EXPECT_EQ(y[i], separate[i]) << "mode " << mode << " element " << i;
        }
    }
}

// Memory that is not a task: its first word is not a live mark.
alignas(16) unsigned char foreign_block[256];

// A case pairs a label and its expected status with a deferred call; std::function lets each
// lambda capture different arguments.
struct StatusCase {
    const char *what;
    int expected;
    std::function<int()> call;
};

// Every bad argument gets its status; z keeps what it held and no handle is written.
TEST(ConvolutionTasks, BadArgumentsGetTheirStatusAndWriteNothing) {
    const Functions<double> d = functions<double>(false);
    // The correlation, single and complex tasks exist only to provoke the job, type and kind
    // statuses when passed to the double convolution functions.
    Task conv1{nullptr, d.remove}, conv2{nullptr, d.remove}, corr{nullptr, vslCorrDeleteTask},
        single{nullptr, vslConvDeleteTask}, complex{nullptr, vslConvDeleteTask};
    // big describes 65536 by 65536 points, 2^32 in all, beyond int range; ones8 gives eight
    // dimensions; zero2 carries a zero second entry for the 2D stride and decimation cases.
    const std::vector<int> shape2{2, 2}, zshape2{3, 3}, stride2{2, 1}, big{65536, 65536}, zero2{2, 0}, ones8(8, 1);
    ASSERT_EQ(d.new_task_1d(&conv1.handle, VSL_CONV_MODE_AUTO, 3, 4, 6), VSL_STATUS_OK);
    ASSERT_EQ(d.new_task(&conv2.handle, VSL_CONV_MODE_AUTO, 2, shape2.data(), shape2.data(), zshape2.data()),
              VSL_STATUS_OK);
    ASSERT_EQ(vsldCorrNewTask1D(&corr.handle, VSL_CORR_MODE_AUTO, 3, 4, 6), VSL_STATUS_OK);
    ASSERT_EQ(vslsConvNewTask1D(&single.handle, VSL_CONV_MODE_AUTO, 3, 4, 6), VSL_STATUS_OK);
    ASSERT_EQ(vslzConvNewTask1D(&complex.handle, VSL_CONV_MODE_AUTO, 3, 4, 6), VSL_STATUS_OK);
    // foreign points at memory that no creation call produced.
    void *const t1 = conv1.handle, *const t2 = conv2.handle, *const foreign = foreign_block;
    const double x[4] = {1, 2, 3, 4}, y[4] = {4, 3, 2, 1};
    // Every slot of z starts as kMarker, so any write by a failing call shows as a changed value.
    std::vector<double> z(64, kMarker);
    double *const zp = z.data();
    // made starts at a non-null address, so a failed creation or copy that wrote null or a new
    // handle into it would be caught.
    void *made = &foreign_block[8];  // what a failed creation must leave alone
    const int one = 1, zero = 0, minus = -1, two = 2;
    // Cases that pass &made rely on it being unchanged from the previous cases; the loop checks it
    // after each call.
    const StatusCase cases[] = {
        {"null task", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.new_task_1d(nullptr, 0, 3, 4, 6); }},
        {"mode 3", VSL_CC_ERROR_MODE, [&] { return d.new_task_1d(&made, 3, 3, 4, 6); }},
        {"dims 0", VSL_CC_ERROR_DIMS, [&] { return d.new_task(&made, 0, 0, &one, &one, &one); }},
        {"dims 8", VSL_CC_ERROR_DIMS,
         [&] { return d.new_task(&made, 0, 8, ones8.data(), ones8.data(), ones8.data()); }},
        {"xshape 0", VSL_CC_ERROR_XSHAPE, [&] { return d.new_task_1d(&made, 0, 0, 4, 6); }},
        {"null xshape", VSL_CC_ERROR_XSHAPE, [&] { return d.new_task(&made, 0, 1, nullptr, &one, &one); }},
        {"x too large", VSL_CC_ERROR_XSHAPE,
         [&] { return d.new_task(&made, 0, 2, big.data(), shape2.data(), shape2.data()); }},
        {"yshape -1", VSL_CC_ERROR_YSHAPE, [&] { return d.new_task_1d(&made, 0, 3, -1, 6); }},
        {"zshape 0", VSL_CC_ERROR_ZSHAPE, [&] { return d.new_task_1d(&made, 0, 3, 4, 0); }},
        {"null fixed x", VSL_CC_ERROR_X, [&] { return d.new_task_x_1d(&made, 0, 3, 4, 6, nullptr, 1); }},
        {"fixed x stride 0", VSL_CC_ERROR_XSTRIDE, [&] { return d.new_task_x_1d(&made, 0, 3, 4, 6, x, 0); }},
        {"null fixed x strides", VSL_CC_ERROR_XSTRIDE,
         [&] { return d.new_task_x(&made, 0, 1, &one, &one, &one, x, nullptr); }},
        {"exec null task", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.exec_1d(nullptr, x, 1, y, 1, zp, 1); }},
        {"exec foreign memory", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.exec_1d(foreign, x, 1, y, 1, zp, 1); }},
        {"correlation task", VSL_CC_ERROR_JOB, [&] { return d.exec_1d(corr.handle, x, 1, y, 1, zp, 1); }},
        {"single task", VSL_CC_ERROR_TYPE, [&] { return d.exec_1d(single.handle, x, 1, y, 1, zp, 1); }},
        {"complex task", VSL_CC_ERROR_KIND, [&] { return d.exec_1d(complex.handle, x, 1, y, 1, zp, 1); }},
        {"null x", VSL_CC_ERROR_X, [&] { return d.exec_1d(t1, nullptr, 1, y, 1, zp, 1); }},
        {"null y", VSL_CC_ERROR_Y, [&] { return d.exec_1d(t1, x, 1, nullptr, 1, zp, 1); }},
        {"null z", VSL_CC_ERROR_Z, [&] { return d.exec_1d(t1, x, 1, y, 1, nullptr, 1); }},
        {"x stride 0", VSL_CC_ERROR_XSTRIDE, [&] { return d.exec_1d(t1, x, 0, y, 1, zp, 1); }},
        {"y stride 0", VSL_CC_ERROR_YSTRIDE, [&] { return d.exec_1d(t1, x, 1, y, 0, zp, 1); }},
        {"z stride 0", VSL_CC_ERROR_ZSTRIDE, [&] { return d.exec_1d(t1, x, 1, y, 1, zp, 0); }},
        {"null x strides", VSL_CC_ERROR_XSTRIDE, [&] { return d.exec(t1, x, nullptr, y, &one, zp, &one); }},
        {"2D z stride 0", VSL_CC_ERROR_ZSTRIDE,
         [&] { return d.exec(t2, x, stride2.data(), y, stride2.data(), zp, zero2.data()); }},
        {"1D form on a 2D task", VSL_CC_ERROR_DIMS, [&] { return d.exec_1d(t2, x, 1, y, 1, zp, 1); }},
        {"no fixed x", VSL_CC_ERROR_X, [&] { return d.exec_x_1d(t1, y, 1, zp, 1); }},
        {"set mode 3", VSL_CC_ERROR_MODE, [&] { return d.set_mode(t1, 3); }},
        {"set mode on foreign memory", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.set_mode(foreign, 1); }},
        {"decimation 0", VSL_CC_ERROR_DECIMATION, [&] { return d.set_decimation(t1, &zero); }},
        {"decimation -1", VSL_CC_ERROR_DECIMATION, [&] { return d.set_decimation(t1, &minus); }},
        {"decimation 2, 0", VSL_CC_ERROR_DECIMATION, [&] { return d.set_decimation(t2, zero2.data()); }},
        {"null decimation", VSL_CC_ERROR_DECIMATION, [&] { return d.set_decimation(t1, nullptr); }},
        {"null start", VSL_CC_ERROR_START, [&] { return d.set_start(t1, nullptr); }},
        {"precision 0", VSL_CC_ERROR_PRECISION, [&] { return d.set_precision(t1, 0); }},
        {"precision 3", VSL_CC_ERROR_PRECISION, [&] { return d.set_precision(t1, 3); }},
        {"copy into null", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.copy(nullptr, t1); }},
        {"copy of null", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.copy(&made, nullptr); }},
        {"copy of a correlation", VSL_CC_ERROR_JOB, [&] { return vslConvCopyTask(&made, corr.handle); }},
        {"delete null", VSL_CC_ERROR_BAD_DESCRIPTOR, [&] { return d.remove(nullptr); }},
        {"delete a correlation", VSL_CC_ERROR_JOB, [&] { return vslConvDeleteTask(&corr.handle); }},
        {"set start of a convolution", VSL_CC_ERROR_JOB, [&] { return vslCorrSetStart(t1, &two); }},
        {"Fortran null mode", VSL_CC_ERROR_MODE,
         [&] { return vsldconvnewtask_(&made, nullptr, &one, &one, &one, &one); }},
        {"Fortran null dims", VSL_CC_ERROR_DIMS,
         [&] { return vsldconvnewtask_(&made, &zero, nullptr, &one, &one, &one); }},
        {"Fortran null task reference", VSL_CC_ERROR_BAD_DESCRIPTOR,
         [&] { return VSLDCONVEXEC_(nullptr, x, &one, y, &one, zp, &one); }},
    };
    for (const StatusCase &c : cases) {
        // Each call runs once, and its status is compared with the expected one.
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(made, &foreign_block[8]) << c.what;
        // ASSERT stops the test at the first overwritten slot of z, naming the case that wrote it.
        for (double v : z) ASSERT_EQ(v, kMarker) << c.what;
    }
    // The refused settings changed nothing: the tasks compute what fresh ones compute.
    Task fresh{nullptr, d.remove};
    ASSERT_EQ(d.new_task(&fresh.handle, VSL_CONV_MODE_AUTO, 2, shape2.data(), shape2.data(), zshape2.data()),
              VSL_STATUS_OK);
    std::vector<double> expected(9), got(9);
    const std::vector<int> zs = dense(zshape2);
    // The four values of x and y are read as 2 by 2 arrays with strides {2, 1}.
    ASSERT_EQ(d.exec(fresh.handle, x, stride2.data(), y, stride2.data(), expected.data(), zs.data()), VSL_STATUS_OK);
    ASSERT_EQ(d.exec(t2, x, stride2.data(), y, stride2.data(), got.data(), zs.data()), VSL_STATUS_OK);
    EXPECT_EQ(got, expected);
    // The refused vslConvDeleteTask on the correlation task must have left its handle non-null.
    EXPECT_NE(corr.handle, nullptr);
}

}  // namespace
