// The trigonometric transforms against their published sums evaluated in long double, the round
// trip forward then backward, the entries outside each type's range left alone, and the status
// codes and messages of misuse.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "pde_support.h"

extern "C" {
// The second name form of the transforms, the same functions.
void _d_forward_trig_transform(double *, DFTI_DESCRIPTOR_HANDLE *, int *, double *, int *);
}

namespace pde_test {
namespace {

using Real = long double;
// Pi in long double, so the reference sums below carry much less rounding than either precision
// under test.
const Real kPi = 3.141592653589793238462643383279502884L;

// The published definitions. Entries of f are indexed as the C arrays (staggered2: f[i-1] is f(i)).
std::vector<Real> forward_sum(int type, const std::vector<Real> &f, int n) {
    // The output starts as a copy of the input, so every entry a type does not define keeps its
    // input value. For type 0 that means out[0] = f[0] and out[n] = f[n]. The transforms are
    // expected to leave those entries alone too, and the comparisons below cover them.
    std::vector<Real> out(f);
    for (int k = 0; k <= n; ++k) {
        Real s = 0;
        switch (type) {
        case 0:
            // The sine transform defines only k = 1..n-1; both ends keep their input.
            if (k < 1 || k > n - 1) continue;
            for (int i = 1; i < n; ++i) s += 2 * f[i] * std::sin(kPi * k * i / n);
            break;
        case 1:
            // The two end terms enter once, with f[n] alternating in sign. The interior terms
            // enter twice. For k = 1 the end part is f[0] - f[n]; for k = 2 it is f[0] + f[n].
            s = f[0] + (k % 2 ? -f[n] : f[n]);
            for (int i = 1; i < n; ++i) s += 2 * f[i] * std::cos(kPi * k * i / n);
            break;
        case 2:
            // The staggered cosine transform defines k = 0..n-1, so out[n] keeps f[n].
            if (k > n - 1) continue;
            s = f[0];
            for (int i = 1; i < n; ++i) s += 2 * f[i] * std::cos(kPi * (2 * k + 1) * i / (2 * n));
            break;
        case 3:
            if (k < 1) continue;
            // sin(pi (2k-1)/2) alternates as +1, -1, ...: k = 1 gives 1 and k = 2 gives -1.
            s = f[n] * std::sin(kPi * (2 * k - 1) / 2);
            for (int i = 1; i < n; ++i) s += 2 * f[i] * std::sin(kPi * (2 * k - 1) * i / (2 * n));
            break;
        case 4:
        case 5:
            // The staggered2 types are 1-based in k and i but stored at k-1 and i-1. The continue
            // below skips the shared store, and k = 0 is skipped entirely. The caller passes n+1
            // entries, of which only the first n are read or written.
            if (k < 1) continue;
            for (int i = 1; i <= n; ++i) {
                const Real angle = kPi * (2 * k - 1) * (2 * i - 1) / (4 * n);
                s += 2 * f[i - 1] * (type == 4 ? std::cos(angle) : std::sin(angle));
            }
            // Like the shared store below, the sum of doubled terms is scaled by 1/n, so the
            // forward transform carries the full 2/n factor.
            out[k - 1] = s / n;
            continue;
        }
        // The shared store for types 0 to 3.
        out[k] = s / n;
    }
    return out;
}

// The backward sums carry no 1/n scale, because forward_sum already applied it. The round trip at
// the end of check_type then returns the input, for example type 0: (2/n)(n/2) f = f.
std::vector<Real> backward_sum(int type, const std::vector<Real> &c, int n) {
    std::vector<Real> out(c);
    for (int i = 0; i <= n; ++i) {
        Real s = 0;
        switch (type) {
        case 0:
            if (i < 1 || i > n - 1) continue;
            for (int k = 1; k < n; ++k) s += c[k] * std::sin(kPi * k * i / n);
            break;
        case 1:
            // The end coefficients are halved here, mirroring their single weight in the forward
            // sum.
            s = (c[0] + (i % 2 ? -c[n] : c[n])) / 2;
            for (int k = 1; k < n; ++k) s += c[k] * std::cos(kPi * k * i / n);
            break;
        case 2:
            if (i > n - 1) continue;
            // k runs from 0 with no halving, and c[n] is never read, so out[n] keeps it.
            for (int k = 0; k < n; ++k) s += c[k] * std::cos(kPi * (2 * k + 1) * i / (2 * n));
            break;
        case 3:
            if (i < 1) continue;
            // k runs to n, with c[n] at full weight, and c[0] is never read.
            for (int k = 1; k <= n; ++k) s += c[k] * std::sin(kPi * (2 * k - 1) * i / (2 * n));
            break;
        case 4:
        case 5:
            if (i < 1) continue;
            for (int k = 1; k <= n; ++k) {
                const Real angle = kPi * (2 * k - 1) * (2 * i - 1) / (4 * n);
                s += c[k - 1] * (type == 4 ? std::cos(angle) : std::sin(angle));
            }
            // Stored at i-1, as in forward_sum.
            out[i - 1] = s;
            continue;
        }
        out[i] = s;
    }
    return out;
}

// Array length of each type: n for the staggered2 transforms, n+1 for the others; a guard of
// sentinels follows.
int length(int type, int n) { return type >= 4 ? n : n + 1; }
// Four slots past each array hold the sentinel. The checks after forward and after the round trip
// prove that nothing is written beyond the type's length.
constexpr int kGuard = 4;
constexpr double kSentinel = -777;

// One type, size and precision goes through init, commit, forward, backward and free. The results
// are checked against the long-double sums, the guard and the original input.
template <typename T>
void check_type(int type, int n) {
    SCOPED_TRACE(testing::Message() << "type " << type << " n " << n << " precision " << sizeof(T));
    // The seed depends only on n and type, so both precisions of a case see the same values. For
    // example, type 2 with n 8 gives seed 138.
    std::mt19937 random(17 * n + type);
    std::uniform_real_distribution<double> value(-1, 1);
    const int len = length(type, n);
    std::vector<T> f(len + kGuard, T(kSentinel));
    for (int i = 0; i < len; ++i) f[i] = T(value(random));
    // Entries the type treats as zero are zeroed, so the commit finds nothing to warn about (see
    // CommitWarnsAboutDataTheTypeAssumesZero).
    if (type == 0) f[0] = f[n] = 0;  // the sine transform's zero ends
    if (type == 2) f[n] = 0;         // staggered cosine: f[n] unused, zero
    if (type == 3) f[0] = 0;         // staggered sine: f[0] unused, zero
    // Every reference vector has n+1 entries. For types 4 and 5 the extra entry is zero and is
    // never read by their sums.
    std::vector<Real> exact(f.begin(), f.begin() + len + (type >= 4 ? 1 : 0));
    if (type >= 4) exact[len] = 0;
    // The input is kept with its guard, for the round-trip comparison.
    const std::vector<T> input(f);

    // stat starts at -1, so passing the assertion shows that init wrote it.
    int ipar[128], stat = -1, nn = n, tt = type;
    // The parameter array holds 5n/2+2 entries: 22 for n = 8, and 39 for n = 15 by integer
    // division.
    std::vector<T> par(5 * n / 2 + 2);
    DFTI_DESCRIPTOR_HANDLE handle = nullptr;
    Trig<T>::init(&nn, &tt, ipar, par.data(), &stat);
    ASSERT_EQ(stat, 0);
    // Init records the size in ipar[0] and the type in ipar[5].
    EXPECT_EQ(ipar[0], n);
    EXPECT_EQ(ipar[5], type);
    Trig<T>::commit(f.data(), &handle, ipar, par.data(), &stat);
    ASSERT_EQ(stat, 0);
    ASSERT_NE(handle, nullptr);

    Trig<T>::forward(f.data(), &handle, ipar, par.data(), &stat);
    ASSERT_EQ(stat, 0);
    const std::vector<Real> transformed = forward_sum(type, exact, n);
    // All len entries are compared, including those the type leaves alone, because forward_sum
    // copied them from the input.
    for (int i = 0; i < len; ++i) EXPECT_NEAR(f[i], transformed[i], Trig<T>::kTolerance) << i;
    for (int i = len; i < len + kGuard; ++i) EXPECT_EQ(f[i], T(kSentinel));

    // Backward of arbitrary coefficients, then the round trip.
    std::vector<T> c(f);
    // The coefficients are transformed in a copy, so f keeps them for the reference below.
    Trig<T>::backward(c.data(), &handle, ipar, par.data(), &stat);
    ASSERT_EQ(stat, 0);
    // The reference for backward is built from the computed coefficients, not the exact ones, so
    // this check does not depend on the forward error.
    std::vector<Real> coefficients(f.begin(), f.begin() + len + (type >= 4 ? 1 : 0));
    if (type >= 4) coefficients[len] = 0;
    const std::vector<Real> synthesised = backward_sum(type, coefficients, n);
    for (int i = 0; i < len; ++i) EXPECT_NEAR(c[i], synthesised[i], Trig<T>::kTolerance) << i;
    // The round trip must give back the input over the whole array, guard included.
    for (int i = 0; i < len + kGuard; ++i) EXPECT_NEAR(c[i], input[i], Trig<T>::kTolerance) << i;

    // Free clears the handle to null.
    free_trig_transform(&handle, ipar, &stat);
    EXPECT_EQ(stat, 0);
    EXPECT_EQ(handle, nullptr);
}

// Every type from 0 to 5 runs in both precisions, with sizes that include the smallest, 2, and odd
// ones.
TEST(TrigTransforms, EveryTypeAgainstPublishedSumsAndRoundTrip) {
    for (int type = 0; type <= 5; ++type)
        for (int n : {2, 3, 8, 15, 32}) {
            check_type<double>(type, n);
            check_type<float>(type, n);
        }
}

TEST(TrigTransforms, UnderscoreFormIsTheSameFunction) {
    // 22 parameters is 5n/2+2 for n = 8. f and g start equal and go through the same plan, so the
    // two name forms must agree bit for bit.
    int n = 8, type = ZRV_COSINE_TRANSFORM, ipar[128], stat;
    double dpar[22], f[9], g[9];
    for (int i = 0; i <= n; ++i) f[i] = g[i] = std::cos(0.3 * i * i);
    DFTI_DESCRIPTOR_HANDLE handle = nullptr;
    d_init_trig_transform(&n, &type, ipar, dpar, &stat);
    d_commit_trig_transform(f, &handle, ipar, dpar, &stat);
    d_forward_trig_transform(f, &handle, ipar, dpar, &stat);
    _d_forward_trig_transform(g, &handle, ipar, dpar, &stat);
    EXPECT_EQ(stat, 0);
    for (int i = 0; i <= n; ++i) EXPECT_EQ(f[i], g[i]);
    free_trig_transform(&handle, ipar, &stat);
}

// A fresh initialised and committed double transform for the misuse cases.
struct Committed {
    // An n = 8 sine transform over 9 entries plus the guard. stat starts at 99, which no call here
    // returns.
    int n = 8, type = ZRV_SINE_TRANSFORM, ipar[128], stat = 99;
    double dpar[22] = {}, f[9 + kGuard];
    DFTI_DESCRIPTOR_HANDLE handle = nullptr;
    Committed() {
        for (double &v : f) v = 0.5;
        // The ends are zeroed because the sine transform assumes them zero; the interior holds
        // 0.5.
        f[0] = f[n] = 0;
        d_init_trig_transform(&n, &type, ipar, dpar, &stat);
        d_commit_trig_transform(f, &handle, ipar, dpar, &stat);
    }
    // Freeing is harmless even when a case already freed: free on a null handle returns 0, as the
    // warning test shows.
    ~Committed() { free_trig_transform(&handle, ipar, &stat); }
    // Only the interior entries 1..n-1 are checked, because those are the only ones the sine
    // transform computes.
    bool untouched() const {
        for (int i = 1; i < n; ++i)
            if (f[i] != 0.5) return false;
        return true;
    }
};

TEST(TrigTransforms, InitRejectsBadSizeAndType) {
    struct Case {
        int n, type;
        const char *text;
    } cases[] = {{1, 0, "should be"},
                 {0, 1, "should be"},
                 {-4, 2, "should be"},
                 {8, 6, "admissible range {0,...,5}"},
                 {8, -1, "admissible range {0,...,5}"}};
    for (const Case &c : cases) {
        int n = c.n, type = c.type, ipar[128], stat = 0;
        double dpar[32];
        // printed captures what the call writes, so the message can be matched.
        const std::string out = printed([&] { d_init_trig_transform(&n, &type, ipar, dpar, &stat); });
        // Every rejected size or type gives status -100.
        EXPECT_EQ(stat, -100) << c.n << " " << c.type;
        EXPECT_NE(out.find("TRIG TRANSFORMS ERROR"), std::string::npos) << out;
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
        // A commit after the failed initialisation does not proceed.
        double f[16] = {};
        DFTI_DESCRIPTOR_HANDLE handle = nullptr;
        // ipar[1] is the error switch (-1 sends messages to the log file, as the last test shows).
        // It is set to 0 before the commit.
        ipar[1] = 0;
        d_commit_trig_transform(f, &handle, ipar, dpar, &stat);
        // The failed init left the parameters in a state the commit refuses.
        EXPECT_NE(stat, 0);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST(TrigTransforms, SizeBeyondAddressableMemoryIsRefusedAtCommit) {
    // The largest int passes init, which does not check an upper bound. The commit then refuses it
    // with -1000 and creates no handle.
    int n = 2147483647, type = ZRV_COSINE_TRANSFORM, ipar[128], stat = 99;
    double dpar[8] = {}, f[4] = {};
    DFTI_DESCRIPTOR_HANDLE handle = nullptr;
    d_init_trig_transform(&n, &type, ipar, dpar, &stat);
    EXPECT_EQ(stat, 0);
    ipar[1] = 0;
    d_commit_trig_transform(f, &handle, ipar, dpar, &stat);
    EXPECT_EQ(stat, -1000);
    EXPECT_EQ(handle, nullptr);
}

TEST(TrigTransforms, ComputeWithoutCommitOrAfterMisuseChangesNothing) {
    {
        // Initialised, never committed: the handle is not trusted whatever it holds.
        Committed t;
        // Freeing and then re-initialising leaves ipar in the initialised-but-uncommitted state.
        free_trig_transform(&t.handle, t.ipar, &t.stat);
        d_init_trig_transform(&t.n, &t.type, t.ipar, t.dpar, &t.stat);
        t.ipar[1] = 0;
        // A non-null handle pointing at unrelated memory. The uncommitted state in ipar alone
        // makes the call fail with -10000.
        DFTI_DESCRIPTOR_HANDLE stray = reinterpret_cast<DFTI_DESCRIPTOR_HANDLE>(t.dpar);
        d_forward_trig_transform(t.f, &stray, t.ipar, t.dpar, &t.stat);
        EXPECT_EQ(t.stat, -10000);
        EXPECT_TRUE(t.untouched());
    }
    {
        // The size in ipar[0] altered after the commit.
        Committed t;
        t.ipar[1] = 0;
        // The plan was committed for 8; the changed size makes backward fail with -100 before
        // touching f.
        t.ipar[0] = 16;
        d_backward_trig_transform(t.f, &t.handle, t.ipar, t.dpar, &t.stat);
        EXPECT_EQ(t.stat, -100);
        EXPECT_TRUE(t.untouched());
        // The failed status is also stored in ipar[6], and later calls fail while it stays set,
        // even after the size is restored.
        EXPECT_EQ(t.ipar[6], -100);  // the failure is remembered ...
        t.ipar[0] = 8;
        d_backward_trig_transform(t.f, &t.handle, t.ipar, t.dpar, &t.stat);
        EXPECT_EQ(t.stat, -100);  // ... until the caller clears it
        t.ipar[6] = 0;
        d_backward_trig_transform(t.f, &t.handle, t.ipar, t.dpar, &t.stat);
        EXPECT_EQ(t.stat, 0);
    }
    {
        // A single-precision call on a double-precision plan.
        Committed t;
        t.ipar[1] = 0;
        float g[9] = {};
        float spar[22] = {};
        // A plan committed for double, used with the single-precision entry.
        s_forward_trig_transform(g, &t.handle, t.ipar, spar, &t.stat);
        EXPECT_EQ(t.stat, -10000);
    }
}

TEST(TrigTransforms, CommitWarnsAboutDataTheTypeAssumesZero) {
    struct Case {
        int type, index;
        const char *text;
    } cases[] = {{0, 0, "The sine transform may be"},
                 {0, 8, "The sine transform may be"},
                 {2, 8, "staggered cosine transform may be"},
                 {3, 0, "staggered sine transform may be"}};
    for (const Case &c : cases) {
        int n = 8, type = c.type, ipar[128], stat = 99;
        double dpar[22], f[9] = {};
        // One nonzero value at an index the type assumes zero: both ends for the sine transform (n
        // = 8), f[n] for staggered cosine, f[0] for staggered sine.
        f[c.index] = 0.25;
        DFTI_DESCRIPTOR_HANDLE handle = nullptr;
        d_init_trig_transform(&n, &type, ipar, dpar, &stat);
        std::string out = printed([&] { d_commit_trig_transform(f, &handle, ipar, dpar, &stat); });
        // A warning is not a failure: the status stays 0.
        EXPECT_EQ(stat, 0);
        EXPECT_NE(out.find("TRIG TRANSFORMS WARNING"), std::string::npos) << out;
        EXPECT_NE(out.find(c.text), std::string::npos) << out;
        // Warnings switched off: silence, same result.
        ipar[2] = 0;
        // Committing again on the same handle with warnings switched off prints nothing.
        out = printed([&] { d_commit_trig_transform(f, &handle, ipar, dpar, &stat); });
        EXPECT_EQ(stat, 0);
        EXPECT_EQ(out, "");
        free_trig_transform(&handle, ipar, &stat);
        EXPECT_EQ(handle, nullptr);
        // The handle is already null, so this second free has nothing to release and still returns
        // 0.
        free_trig_transform(&handle, ipar, &stat);  // nothing left to free
        EXPECT_EQ(stat, 0);
    }
}

TEST(TrigTransforms, ErrorSwitchMinusOneAppendsToTheLogFile) {
    const char *log = "ZRV_Trig_Transforms_Log.txt";
    // Removing the log first ensures any file found afterwards was written by this call.
    std::remove(log);
    int n = 8, type = ZRV_COSINE_TRANSFORM, ipar[128], stat;
    double dpar[22], f[9] = {};
    DFTI_DESCRIPTOR_HANDLE handle = nullptr;
    // Init without commit, so the forward call below must fail with -10000.
    d_init_trig_transform(&n, &type, ipar, dpar, &stat);
    // -1 sends the error message to the log file instead of the standard output.
    ipar[1] = -1;
    const std::string out = printed([&] { d_forward_trig_transform(f, &handle, ipar, dpar, &stat); });
    EXPECT_EQ(stat, -10000);
    EXPECT_EQ(out, "");
    std::FILE *file = std::fopen(log, "r");
    ASSERT_NE(file, nullptr);
    char text[512] = {};
    // At most 511 bytes are read into a zeroed buffer, so text stays terminated for the streamed
    // message below.
    const size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The log is removed afterwards so later runs start without it.
    std::remove(log);
    EXPECT_NE(std::string(text, size).find("TRIG TRANSFORMS ERROR: Division by zero occurred"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace pde_test
