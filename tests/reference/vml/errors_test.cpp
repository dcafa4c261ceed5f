// Mode, status and callback of the vector functions through libzrv.so: their set/get values,
// their belonging to the calling thread, the mode forms, and what each bad element does (status,
// errno, stderr line, callback with its context) under each error-handling mode.
#include <cerrno>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "vml_test_support.h"

extern "C" {
// The C mode form of vdLn: the mode applies to this call only.
void vmdLn(int n, const double *a, double *r, unsigned int mode);
}

namespace {

// What the callback saw, one entry per call.
struct Seen {
    // The fields are copied out during the callback, so later checks need nothing from the
    // context.
    int code, index;
    std::string name;
    double a1, a1im, a2, r1;
};
// Filled by recording_callback and emptied by SetUp. The tests read it after each call.
std::vector<Seen> g_seen;
int g_callback_return = 1;
// NaN means the function's own result is kept; any other value overwrites it.
double g_replacement = NAN;  // stored in dbR1 when not NaN

// The name is built from cFuncName using iFuncNameLen, so no terminator is needed. The replacement
// is written after recording, so Seen.r1 always holds the function's own result.
int recording_callback(DefVmlErrorContext *c) {
    g_seen.push_back(
        {c->iCode, c->iIndex, std::string(c->cFuncName, c->iFuncNameLen), c->dbA1, c->dbA1Im, c->dbA2, c->dbR1});
    if (!std::isnan(g_replacement)) c->dbR1 = g_replacement;
    return g_callback_return;
}

// Each test starts from the default mode, a clear status, the recording callback and errno 0.
class VmlErrors : public testing::Test {
protected:
    // Loop tests call this again between cases, so every case starts from the same mode, status,
    // callback, errno and g_seen.
    void SetUp() override {
        vmlSetMode(VML_HA | VML_ERRMODE_DEFAULT);
        vmlClearErrStatus();
        vmlSetErrorCallBack(recording_callback);
        g_seen.clear();
        g_callback_return = 1;
        g_replacement = NAN;
        errno = 0;
    }
    // Clears the callback so that the next test's SetUp starts without it.
    void TearDown() override { vmlClearErrorCallBack(); }
};

TEST_F(VmlErrors, SettersReturnThePreviousValues) {
    // The first value returned is the mode SetUp set. Each set returns whatever the call before it
    // set.
    EXPECT_EQ(vmlSetMode(VML_LA | VML_ERRMODE_IGNORE | VML_FTZDAZ_ON), VML_HA | VML_ERRMODE_DEFAULT);
    EXPECT_EQ(vmlGetMode(), VML_LA | VML_ERRMODE_IGNORE | VML_FTZDAZ_ON);
    EXPECT_EQ(vmlSetMode(VML_EP), VML_LA | VML_ERRMODE_IGNORE | VML_FTZDAZ_ON);

    // The status setters follow the same rule: clearing returns the status it cleared.
    EXPECT_EQ(vmlSetErrStatus(VML_STATUS_OVERFLOW), VML_STATUS_OK);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OVERFLOW);
    EXPECT_EQ(vmlClearErrStatus(), VML_STATUS_OVERFLOW);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK);

    // After clearing, getting returns nullptr, and setting again reports that nullptr as the
    // previous callback.
    EXPECT_EQ(vmlGetErrorCallBack(), recording_callback);
    EXPECT_EQ(vmlClearErrorCallBack(), recording_callback);
    EXPECT_EQ(vmlGetErrorCallBack(), nullptr);
    EXPECT_EQ(vmlSetErrorCallBack(recording_callback), nullptr);
}

// A new thread starts from the defaults, and what it sets stays its own.
TEST_F(VmlErrors, ModeStatusAndCallbackBelongToTheThread) {
    // The main thread moves away from the defaults first, so the defaults seen in the new thread
    // can only come from per-thread state.
    vmlSetMode(VML_LA | VML_ERRMODE_IGNORE);
    vmlSetErrStatus(VML_STATUS_SING);
    unsigned int thread_mode = 0;
    // -99 matches no status, so a read that never happened cannot pass as VML_STATUS_OK.
    int thread_status = -99, status_after_error = 0;
    // Starts as the main thread's callback, so nullptr can only come from the thread's own get.
    VMLErrorCallBack thread_callback = recording_callback;
    std::thread([&] {
        thread_mode = vmlGetMode();
        thread_status = vmlGetErrStatus();
        thread_callback = vmlGetErrorCallBack();
        // The thread's mode, and the ERRDOM from ln(-1), must not reach the main thread's state
        // checked below.
        vmlSetMode(VML_EP | VML_ERRMODE_ERRNO);
        const double minus_one = -1;
        double r;
        vdLn(1, &minus_one, &r);
        status_after_error = vmlGetErrStatus();
    }).join();
    EXPECT_EQ(thread_mode, VML_HA | VML_ERRMODE_DEFAULT);
    EXPECT_EQ(thread_status, VML_STATUS_OK);
    EXPECT_EQ(thread_callback, nullptr);
    EXPECT_EQ(status_after_error, VML_STATUS_ERRDOM);
    EXPECT_EQ(vmlGetMode(), VML_LA | VML_ERRMODE_IGNORE);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_SING);
    EXPECT_EQ(vmlGetErrorCallBack(), recording_callback);
}

// vdLn of negative values: one callback per bad element, with its index, argument and the name.
TEST_F(VmlErrors, EachBadElementIsReportedOnce) {
    // The negative arguments sit at indexes 1 and 3, and the reports must come in element order.
    // The default mode both calls back and sets errno.
    const double a[] = {1, -1, 2, -3, 0.5};
    double r[5];
    vdLn(5, a, r);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].index, 1);
    EXPECT_EQ(g_seen[1].index, 3);
    for (const Seen &s : g_seen) {
        EXPECT_EQ(s.code, VML_STATUS_ERRDOM);
        EXPECT_EQ(s.name, "vdLn");
        EXPECT_TRUE(std::isnan(s.r1));
    }
    EXPECT_EQ(g_seen[1].a1, -3);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM);
    EXPECT_EQ(errno, EDOM);
    EXPECT_TRUE(std::isnan(r[1]) && std::isnan(r[3]));
    // Good elements are computed normally even when others in the same call fail.
    EXPECT_DOUBLE_EQ(r[2], std::log(2.0));
}

// Which elements are errors and of what kind, across functions and precisions: domain errors,
// poles, overflows, and NaN or infinite arguments that pass through without error.
struct ErrorCase {
    // One call with at most one bad element. The code is both the callback's code and the final
    // status, and index is that element's position.
    const char *name;
    std::function<void()> call;
    int code;  // 0: no error
    int index;
};
const double kNaN = NAN, kInf = INFINITY;
const std::vector<ErrorCase> &error_cases() {
    static const std::vector<ErrorCase> cases = {
        {"vdLn",
         [] {
             // ln(0) is a pole (SING), while ln(2) at index 0 is fine.
             double a[] = {2, 0}, r[2];
             vdLn(2, a, r);
         },
         VML_STATUS_SING, 1},
        {"vdLn",
         [] {
             // A NaN argument and +∞ pass through: no report and status OK.
             double a[] = {kNaN, kInf}, r[2];
             vdLn(2, a, r);
         },
         0, 0},
        {"vsAcos",
         [] {
             float a[] = {0.5f, 2}, r[2];
             vsAcos(2, a, r);
         },
         VML_STATUS_ERRDOM, 1},
        {"vdExp",
         [] {
             // e^1000 is beyond double's largest value (about e^709.8).
             double a[] = {1000}, r[1];
             vdExp(1, a, r);
         },
         VML_STATUS_OVERFLOW, 0},
        {"vsExp",
         [] {
             // e^100 is beyond float's largest value (about e^88.7), while e^1 at index 0 fits.
             float a[] = {1, 100}, r[2];
             vsExp(2, a, r);
         },
         VML_STATUS_OVERFLOW, 1},
        {"vdExp",
         [] {
             double a[] = {kInf, -kInf}, r[2];
             vdExp(2, a, r);
         },
         0, 0},
        {"vdInv",
         [] {
             // 1/-0 is a pole, whatever the zero's sign.
             double a[] = {-0.0}, r[1];
             vdInv(1, a, r);
         },
         VML_STATUS_SING, 0},
        {"vdSqrt",
         [] {
             double a[] = {-1}, r[1];
             vdSqrt(1, a, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdTGamma",
         [] {
             double a[] = {-2}, r[1];
             vdTGamma(1, a, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdTGamma",
         [] {
             // n is 1, so only Γ(0) is evaluated; the 200 at index 1 is never read.
             double a[] = {0, 200}, r[2];
             vdTGamma(1, a, r);
         },
         VML_STATUS_SING, 0},
        {"vdTGamma",
         [] {
             // Γ(3) = 2 is fine; Γ(200) overflows double, which tops out near Γ(171.6).
             double a[] = {3, 200}, r[2];
             vdTGamma(2, a, r);
         },
         VML_STATUS_OVERFLOW, 1},
        {"vdLGamma",
         [] {
             double a[] = {-3}, r[1];
             vdLGamma(1, a, r);
         },
         VML_STATUS_SING, 0},
        {"vdTand",
         [] {
             // tan 45° = 1; tan 90° is the pole at index 1.
             double a[] = {45, 90}, r[2];
             vdTand(2, a, r);
         },
         VML_STATUS_SING, 1},
        {"vdErfInv",
         [] {
             double a[] = {1}, r[1];
             vdErfInv(1, a, r);
         },
         VML_STATUS_SING, 0},
        {"vdExpInt1",
         [] {
             double a[] = {-1}, r[1];
             vdExpInt1(1, a, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdPow",
         [] {
             double a[] = {0}, b[] = {-1}, r[1];
             vdPow(1, a, b, r);
         },
         VML_STATUS_SING, 0},
        {"vdPow",
         [] {
             double a[] = {-8}, b[] = {0.5}, r[1];
             vdPow(1, a, b, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdPowr",
         [] {
             // Powr rejects a negative base even with the integer exponent 2.
             double a[] = {-1}, b[] = {2}, r[1];
             vdPowr(1, a, b, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdDiv",
         [] {
             // The bad element is 1/0 at index 1; 1/1 passes.
             double a[] = {1, 1}, b[] = {1, 0}, r[2];
             vdDiv(2, a, b, r);
         },
         VML_STATUS_SING, 1},
        {"vdHypot",
         [] {
             // hypot(1.5e308, 1.5e308) ≈ 2.12e308, above double's largest value of about 1.80e308.
             double a[] = {1.5e308}, b[] = {1.5e308}, r[1];
             vdHypot(1, a, b, r);
         },
         VML_STATUS_OVERFLOW, 0},
        {"vdFmod",
         [] {
             double a[] = {1}, b[] = {0}, r[1];
             vdFmod(1, a, b, r);
         },
         VML_STATUS_ERRDOM, 0},
        {"vzLn",
         [] {
             VMLComplex16 a[] = {{1, 1}, {0, 0}}, r[2];
             vzLn(2, a, r);
         },
         VML_STATUS_SING, 1},
        {"vcExp",
         [] {
             // e^200 is far beyond float's range, so the single-precision complex exponential
             // overflows.
             VMLComplex8 a[] = {{200, 1}}, r[1];
             vcExp(1, a, r);
         },
         VML_STATUS_OVERFLOW, 0},
        {"vzDiv",
         [] {
             VMLComplex16 a[] = {{1, 0}}, b[] = {{0, 0}}, r[1];
             vzDiv(1, a, b, r);
         },
         VML_STATUS_SING, 0},
        {"vzAtanh",
         [] {
             VMLComplex16 a[] = {{-1, 0}}, r[1];
             vzAtanh(1, a, r);
         },
         VML_STATUS_SING, 0},
        {"vdSinCos",
         [] {
             double a[] = {kInf}, s[1], c[1];
             vdSinCos(1, a, s, c);
         },
         VML_STATUS_ERRDOM, 0},
        {"vdPowx",
         [] {
             // The scalar exponent applies to every element: 4^-0.5 = 0.5 is fine, while 0^-0.5 is
             // a pole at index 1.
             double a[] = {4, 0}, r[2];
             vdPowx(2, a, -0.5, r);
         },
         VML_STATUS_SING, 1},
        {"vdLinearFrac",
         [] {
             double a[] = {1}, b[] = {2}, r[1];
             // (1·1 + 0) / (1·2 − 2) = 1/0: the scale and shift parameters build a zero
             // denominator.
             vdLinearFrac(1, a, b, 1, 0, 1, -2, r);
         },
         VML_STATUS_SING, 0},
    };
    return cases;
}

TEST_F(VmlErrors, ErrorKindsAcrossFunctions) {
    for (const ErrorCase &c : error_cases()) {
        // Every case shares this one test, so state is reset by hand before each.
        SetUp();
        c.call();
        if (c.code == 0) {
            EXPECT_TRUE(g_seen.empty()) << c.name << ": " << g_seen.size() << " reports";
            EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK) << c.name;
            continue;
        }
        ASSERT_EQ(g_seen.size(), 1u) << c.name;
        EXPECT_EQ(g_seen[0].code, c.code) << c.name;
        EXPECT_EQ(g_seen[0].index, c.index) << c.name;
        EXPECT_EQ(g_seen[0].name, c.name);
        EXPECT_EQ(vmlGetErrStatus(), c.code) << c.name;
        // errno is EDOM only for domain errors; singularities and overflows both give ERANGE.
        EXPECT_EQ(errno, c.code == VML_STATUS_ERRDOM ? EDOM : ERANGE) << c.name;
    }
}

// The context carries the second argument (a scalar too) and imaginary parts.
TEST_F(VmlErrors, ContextHoldsBothArgumentsAndImaginaryParts) {
    const double a[] = {0};
    double r[1];
    // 0^-2.5 is a pole; the scalar exponent must still appear as the context's second argument.
    vdPowx(1, a, -2.5, r);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].a2, -2.5);
    EXPECT_EQ(g_seen[0].name, "vdPowx");

    g_seen.clear();
    // ln(-0 + 0i) has real part -∞. The check reads the imaginary argument and the real result
    // from the context.
    const VMLComplex16 z[] = {{-0.0, 0}};
    VMLComplex16 w[1];
    vzLn(1, z, w);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].a1im, 0);
    EXPECT_EQ(g_seen[0].r1, -INFINITY);
    EXPECT_EQ(g_seen[0].name, "vzLn");
}

// The callback may replace the result; returning 0 marks the error handled (no status, no
// errno), nonzero leaves it recorded.
TEST_F(VmlErrors, CallbackReplacesResultAndDecidesTheStatus) {
    const double a[] = {-1, 4};
    double r[2];
    g_replacement = 42;
    // Return 0 with replacement 42. sqrt(-1) becomes 42, while sqrt(4) = 2 is untouched, and
    // neither status nor errno records the error.
    g_callback_return = 0;
    vdSqrt(2, a, r);
    EXPECT_EQ(r[0], 42);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_OK);
    EXPECT_EQ(errno, 0);

    g_callback_return = 1;
    // Return 1 with replacement -7. The float result also shows -7, but the domain error stays
    // recorded in both status and errno.
    g_replacement = -7;
    const float f[] = {-1};
    float fr[1];
    vsLn(1, f, fr);
    EXPECT_EQ(fr[0], -7);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM);
    EXPECT_EQ(errno, EDOM);
}

// Each error-handling bit alone: IGNORE keeps only the status, ERRNO sets errno without the
// callback, STDERR prints one line, CALLBACK calls without errno; no bit at all is the default.
TEST_F(VmlErrors, ErrorHandlingBitsSelectTheReports) {
    // Each row gives a mode and the reports expected from ln(-2). The status is expected to be
    // ERRDOM in every row. The IGNORE | DEFAULT row must act as IGNORE; the 0 row must act as
    // DEFAULT, with callback and errno.
    struct Mode {
        unsigned int bits;
        bool callback, errno_set, stderr_line;
    } modes[] = {
        {VML_ERRMODE_IGNORE | VML_ERRMODE_DEFAULT, false, false, false},
        {VML_ERRMODE_ERRNO, false, true, false},
        {VML_ERRMODE_STDERR, false, false, true},
        {VML_ERRMODE_CALLBACK, true, false, false},
        {0, true, true, false},
    };
    const double a[] = {-2};
    double r[1];
    for (const Mode &m : modes) {
        SetUp();
        vmlSetMode(VML_HA | m.bits);
        // Capturing covers only the call, so no other output can reach printed.
        testing::internal::CaptureStderr();
        vdLog10(1, a, r);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_seen.size(), m.callback ? 1u : 0u) << std::hex << m.bits;
        EXPECT_EQ(errno, m.errno_set ? EDOM : 0) << std::hex << m.bits;
        EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM) << std::hex << m.bits;
        if (m.stderr_line) {
            EXPECT_NE(printed.find("vdLog10: element 0"), std::string::npos) << printed;
            // Exactly one newline, so the error is printed once.
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        } else {
            EXPECT_EQ(printed, "") << std::hex << m.bits;
        }
        // Whatever the reporting mode, the bad element's result is NaN.
        EXPECT_TRUE(std::isnan(r[0]));
    }
}

// The standard-error line shows the element as the function has it: real or complex, one or two
// arguments, one or two results.
TEST_F(VmlErrors, StandardErrorLineShowsTheElementAsTheFunctionHasIt) {
    // minus_two + 1 points at 0.5, giving vdPow the pair (-2, 0.5). vdSinCos writes one element
    // into each of r and r2.
    const double minus_two[] = {-2, 0.5}, infinite[] = {INFINITY};
    const VMLComplex16 zero[] = {{0, 0}};
    double r[2], r2[1];
    VMLComplex16 w[1];
    const struct {
        std::function<void()> call;
        const char *expected;  // the line, the NaNs' signs aside
    } cases[] = {
        {[&] { vdLog10(1, minus_two, r); },
         "vdLog10: element 0: argument outside the domain (argument -2; result nan)"},
        {[&] { vdPow(1, minus_two, minus_two + 1, r); },
         "vdPow: element 0: argument outside the domain (arguments -2, 0.5; result nan)"},
        {[&] { vzLn(1, zero, w); }, "vzLn: element 0: singularity (argument 0+0i; result -inf+0i)"},
        {[&] { vdSinCos(1, infinite, r, r2); },
         "vdSinCos: element 0: argument outside the domain (argument inf; results nan, nan)"},
    };
    for (const auto &c : cases) {
        SetUp();
        vmlSetMode(VML_HA | VML_ERRMODE_STDERR);
        testing::internal::CaptureStderr();
        c.call();
        std::string printed = testing::internal::GetCapturedStderr();
        // Drops the '-' of each "-nan", so the comparison ignores NaN signs.
        for (size_t at; (at = printed.find("-nan")) != std::string::npos;) printed.erase(at, 1);
        // The trailing "\n" makes the line exact and single.
        EXPECT_EQ(printed, std::string(c.expected) + "\n");
    }
}

// The mode form applies its mode to the call and restores the previous one.
TEST_F(VmlErrors, ModeFormLeavesThePreviousMode) {
    // This is the mode that must be in force again after the call.
    vmlSetMode(VML_LA | VML_ERRMODE_DEFAULT | VML_FTZDAZ_OFF);
    const double a[] = {-1, M_E};
    double r[2];
    // In IGNORE mode ln(-1) neither calls back nor sets errno, but the status below still records
    // ERRDOM.
    vmdLn(2, a, r, VML_EP | VML_ERRMODE_IGNORE);
    EXPECT_EQ(vmlGetMode(), VML_LA | VML_ERRMODE_DEFAULT | VML_FTZDAZ_OFF);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM);
    // ln(e) = 1, checked to 2^-26, which is EP's accuracy.
    EXPECT_NEAR(r[1], 1, 0x1p-26);  // EP's accuracy
}

// n < 0 and null arrays write nothing and set the usage status; n == 0 does nothing at all.
TEST_F(VmlErrors, BadSizeAndNullArraysWriteNothing) {
    // Results are written from r.data() + 1, so a write before or after the expected span would
    // change a guard element. Any write at all makes r or r2 differ from untouched.
    const double guard = -12345;
    const double a[] = {1, 2, 3};
    std::vector<double> r(5, guard), r2(5, guard);
    const std::vector<double> untouched(5, guard);
    struct Call {
        const char *what;
        std::function<void()> call;
        int status;
    } calls[] = {
        {"unary n<0", [&] { vdExp(-1, a, r.data() + 1); }, VML_STATUS_BADSIZE},
        {"unary null argument", [&] { vdExp(3, nullptr, r.data() + 1); }, VML_STATUS_BADMEM},
        {"unary null result", [&] { vdExp(3, a, nullptr); }, VML_STATUS_BADMEM},
        {"unary n=0", [&] { vdExp(0, a, r.data() + 1); }, VML_STATUS_OK},
        {"binary null", [&] { vdAdd(3, a, nullptr, r.data() + 1); }, VML_STATUS_BADMEM},
        {"two results null", [&] { vdSinCos(3, a, r.data() + 1, nullptr); }, VML_STATUS_BADMEM},
        {"two results n<0", [&] { vdModf(-5, a, r.data() + 1, r2.data() + 1); }, VML_STATUS_BADSIZE},
        {"powx n<0", [&] { vdPowx(-2, a, 2.0, r.data() + 1); }, VML_STATUS_BADSIZE},
        {"linear_frac null", [&] { vdLinearFrac(3, a, nullptr, 1, 0, 0, 1, r.data() + 1); }, VML_STATUS_BADMEM},
        {"pack negative stride", [&] { vdPackI(2, a, -1, r.data() + 1); }, VML_STATUS_BADSIZE},
        {"unpack negative index",
         [&] {
             const int iy[] = {0, -1};
             vdUnpackV(2, a, r.data() + 1, iy);
         },
         VML_STATUS_BADSIZE},
        {"pack null mask", [&] { vdPackM(3, a, nullptr, r.data() + 1); }, VML_STATUS_BADMEM},
    };
    // The status is cleared per call, so each status seen comes from that call alone.
    for (const Call &c : calls) {
        vmlClearErrStatus();
        c.call();
        EXPECT_EQ(vmlGetErrStatus(), c.status) << c.what;
        EXPECT_EQ(r, untouched) << c.what;
        EXPECT_EQ(r2, untouched) << c.what;
    }
    // None of these calls may reach the callback.
    EXPECT_TRUE(g_seen.empty());
}

// A clean call leaves an earlier error in the status.
TEST_F(VmlErrors, StatusStaysUntilCleared) {
    // The clean second call must not reset the ERRDOM left by the first.
    const double bad[] = {-1}, good[] = {2};
    double r[1];
    vdLn(1, bad, r);
    vdLn(1, good, r);
    EXPECT_EQ(vmlGetErrStatus(), VML_STATUS_ERRDOM);
}

}  // namespace
