// The vector-math, statistics and data-fitting entries that convert, through libzrv.so against the
// recording back-end, in cases written out here, independent of the tables: the scalars that the
// Fortran forms read (4, 8 and 16 bytes), the data-fitting forms' optional integers, the stream
// entries that pass words of their own, and the mode forms' calls around their call.
//
// This program defines VMLSETMODE_ itself and exports it: the mode forms must call it through the
// dynamic binding. It notes each call and hands it on to the library's own VMLSETMODE_.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "entry_rig.h"

using namespace rig;

namespace {
using Words = std::vector<uint32_t>;

// A value's words as they lie in memory.
template <typename T>
Words words_of(const T &value) {
    static_assert(sizeof(T) % 4 == 0, "whole words");
    Words w(sizeof(T) / 4);
    std::memcpy(w.data(), &value, sizeof(T));
    return w;
}
Words operator+(Words a, const Words &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the back-end records for a call of `backend` with these words, without the result.
std::string record(const std::string &backend, const Words &words) {
    return expected_record("vexlo", backend, words, std::string(words.size(), 'w'), 0);
}

// One call: the words the entry receives, and those its back-end function must receive.
struct Case {
    const char *name;
    Words sent;
    const char *backend;
    Words received;
};

void expect_forwarded(const Case &c) {
    SCOPED_TRACE(c.name);
    clear_log();
    call(c.name, 'i', c.sent);
    const std::vector<std::string> log = log_lines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(without_result(log[0]), record(c.backend, c.received));
}

// Arrays, output locations and handles' addresses: only their addresses travel.
uint32_t x[4], y[4], z[4];
const uint32_t ax = address(x), ay = address(y), az = address(z);
}  // namespace

// The program's own VMLSETMODE_: notes what each call finds at its address, and around it: for a
// setting call (the first of two) the words_before words below it, when it is the address of a C
// form's argument; for a restoring call the word after it, the saved word's high half.
namespace {
struct ModeCall {
    const uint32_t *at;
    uint32_t value;
    Words around;
};
std::vector<ModeCall> mode_calls;
int words_before = 0;
}  // namespace
extern "C" __attribute__((visibility("default"), noinline)) uint32_t VMLSETMODE_(const uint32_t *mode) {
    const bool restoring = mode_calls.size() % 2 == 1;
    mode_calls.push_back({mode, *mode, restoring ? Words{mode[1]} : Words(mode - words_before, mode)});
    static const auto library_own = reinterpret_cast<uint32_t (*)(const uint32_t *)>(library_function("VMLSETMODE_"));
    return library_own(mode);
}

namespace {
TEST(VmlModeForms, SetTheModeAroundTheCallAndRestoreIt) {
    const uint32_t n = 9, mode = 0x00140003;
    const double b[2] = {1.25, -0.5};  // a double complex scalar
    struct ModeCase {
        const char *name;
        Words sent;
        bool mode_by_value;  // the C form: VMLSETMODE_ gets the address of its own mode argument
        std::string call;    // what the back-end function must receive
    } cases[] = {
        {"vmsCeil", {n, ax, ay, mode}, true, record("vsCeil", {n, ax, ay})},
        {"VMSCEIL_", {address(&n), ax, ay, address(&mode)}, false, record("vsCeil", {n, ax, ay})},
        {"vmzpowx_",
         {address(&n), ax, address(b), ay, address(&mode)},
         false,
         record("vzPowx", Words{n, ax} + words_of(b) + Words{ay})},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.name);
        mode_calls.clear();
        words_before = c.mode_by_value ? 3 : 0;
        clear_log();
        call(c.name, 'v', c.sent);
        const std::vector<std::string> log = log_lines();
        ASSERT_EQ(log.size(), 3u);
        ASSERT_EQ(mode_calls.size(), 2u);
        // 1. the mode: the caller's reference, or the C form's own argument (its other arguments
        //    lie right below it)
        EXPECT_EQ(without_result(log[0]), record("vmlSetMode", {mode}));
        EXPECT_EQ(mode_calls[0].value, mode);
        if (c.mode_by_value) {
            EXPECT_EQ(mode_calls[0].around, Words({n, ax, ay}));
        } else {
            EXPECT_EQ(mode_calls[0].at, &mode);
        }
        // 2. the function, with the plain form's arguments
        EXPECT_EQ(without_result(log[1]), c.call);
        // 3. the previous mode, as the first call returned it, in a 64-bit word
        EXPECT_EQ(without_result(log[2]), "vexlo vmlSetMode " + result_of(log[0]));
        EXPECT_EQ(mode_calls[1].value, std::stoul(result_of(log[0]), nullptr, 16));
        EXPECT_EQ(mode_calls[1].around, Words{0});
    }
}

TEST(FortranForms, ReadEachScalarWholeInItsWidth) {
    const uint32_t n = 5, method = 2, stream = 0x57AE0001, count = 7, task = 0x7A5C0001;
    const float f = 1.5f, f2 = -0.75f, cf[2] = {2.5f, -4.0f};
    const double d = 2.25, d2 = -3.5, zd[2] = {0.125, 1e300};
    const uint64_t mask = 0x0000000300000005;
    const Case cases[] = {
        // Powx: 4, 8, 8 and 16 bytes
        {"VSPOWX_", {address(&n), ax, address(&f), ay}, "vsPowx", Words{n, ax} + words_of(f) + Words{ay}},
        {"VDPOWX_", {address(&n), ax, address(&d), ay}, "vdPowx", Words{n, ax} + words_of(d) + Words{ay}},
        {"vcpowx_", {address(&n), ax, address(cf), ay}, "vcPowx", Words{n, ax} + words_of(cf) + Words{ay}},
        {"vzpowx_", {address(&n), ax, address(zd), ay}, "vzPowx", Words{n, ax} + words_of(zd) + Words{ay}},
        // LinearFrac: four scalars
        {"vdlinearfrac_",
         {address(&n), ax, ay, address(&d), address(&d2), address(&d2), address(&d), az},
         "vdLinearFrac",
         Words{n, ax, ay} + words_of(d) + words_of(d2) + words_of(d2) + words_of(d) + Words{az}},
        {"VSLINEARFRAC_",
         {address(&n), ax, ay, address(&f), address(&f2), address(&f), address(&f2), az},
         "vsLinearFrac",
         Words{n, ax, ay} + words_of(f) + words_of(f2) + words_of(f) + words_of(f2) + Words{az}},
        // the PackI and UnpackI integers, arguments 3 and 4
        {"vzpacki_", {address(&n), ax, address(&count), ay}, "vzPackI", {n, ax, count, ay}},
        {"VCUNPACKI_", {address(&n), ax, ay, address(&count)}, "vcUnpackI", {n, ax, ay, count}},
        // generators: the first three arguments, then each scalar parameter
        {"vdrnggaussian_",
         {address(&method), address(&stream), address(&count), ax, address(&d), address(&d2)},
         "vdRngGaussian",
         Words{method, stream, count, ax} + words_of(d) + words_of(d2)},
        {"VSRNGWEIBULL_",
         {address(&method), address(&stream), address(&count), ax, address(&f), address(&f2), address(&f)},
         "vsRngWeibull",
         Words{method, stream, count, ax} + words_of(f) + words_of(f2) + words_of(f)},
        {"virngbinomial_",
         {address(&method), address(&stream), address(&count), ax, address(&n), address(&d)},
         "viRngBinomial",
         Words{method, stream, count, ax, n} + words_of(d)},
        {"vsrnggaussianmv_",
         {address(&method), address(&stream), address(&count), ax, address(&n), address(&n), ay, az},
         "vsRngGaussianMV",
         {method, stream, count, ax, n, n, ay, az}},
        // streams and summary statistics: 64-bit integers, doubles, handles
        {"VSLSKIPAHEADSTREAM_",
         {address(&stream), address(&mask)},
         "vslSkipAheadStream",
         Words{stream} + words_of(mask)},
        {"vsldnewabstractstream_",
         {ax, address(&n), ay, address(&d), address(&d2), az},
         "vsldNewAbstractStream",
         Words{ax, n, ay} + words_of(d) + words_of(d2) + Words{az}},
        {"vsldsscompute_",
         {address(&task), address(&mask), address(&method)},
         "vsldSSCompute",
         Words{task} + words_of(mask) + Words{method}},
        // the rest of the caller's arguments handed on untouched (the back-end logs eight words)
        {"VSLSSSEDITMOMENTS_", {address(&task), ax, ay, az}, "vslsSSEditMoments", {task, ax, ay, az, 0, 0, 0, 0}},
        {"vsldssedittask_", {address(&task), address(&n), ax}, "vsldSSEditTask", {task, n, ax, 0, 0, 0, 0, 0}},
        // VML service: the mode and the status are read, the callback is not
        {"vmlsetmode_", {address(&n)}, "vmlSetMode", {n}},
        {"VMLSETERRSTATUS_", {address(&n)}, "vmlSetErrStatus", {n}},
        {"vmlseterrorcallback_", {ax}, "vmlSetErrorCallBack", {ax}},
    };
    for (const Case &c : cases) expect_forwarded(c);
}

// vslNewStream is vslNewStreamEx with one 32-bit seed in an array: the library's lookup of
// "vslNewStreamEx" is answered with a function that notes the array before handing the call on.
int32_t (*new_stream_ex)(void *, int32_t, int32_t, const uint32_t *) = nullptr;
const uint32_t *seed_array = nullptr;
uint32_t first_seed = 0;
int32_t noting_new_stream_ex(void *stream, int32_t brng, int32_t n, const uint32_t *seeds) {
    seed_array = seeds;
    first_seed = seeds[0];
    return new_stream_ex(stream, brng, n, seeds);
}
void *note_new_stream_ex(void *function) {
    new_stream_ex = reinterpret_cast<decltype(new_stream_ex)>(function);
    return reinterpret_cast<void *>(&noting_new_stream_ex);
}

TEST(VslStreams, NewStreamCallsNewStreamExWithOneSeed) {
    answer_lookup("vslNewStreamEx", note_new_stream_ex);
    reset_lookups();
    uint32_t stream = 0;
    const uint32_t brng = 0x00100000, seed = 777;
    clear_log();
    call("vslNewStream", 'i', {address(&stream), brng, seed});
    EXPECT_EQ(first_seed, 777u);
    call("vslnewstream_", 'i', {address(&stream), address(&brng), address(&seed)});
    EXPECT_EQ(seed_array, &seed) << "the Fortran forms pass the caller's reference itself";
    call("VSLNEWSTREAM_", 'i', {address(&stream), address(&brng), address(&seed)});
    const std::vector<std::string> log = log_lines();
    ASSERT_EQ(log.size(), 3u);
    const std::string start = record("vslNewStreamEx", {address(&stream), brng, 1});
    EXPECT_EQ(log[0].substr(0, start.size()), start);
    EXPECT_EQ(without_result(log[1]), record("vslNewStreamEx", {address(&stream), brng, 1, address(&seed)}));
    EXPECT_EQ(without_result(log[2]), without_result(log[1]));
    EXPECT_EQ(lookups("vslNewStreamEx"), 1) << "one slot for the three";
    EXPECT_EQ(lookups("vslNewStream"), 0);
}

// The C forms of the file functions, whose name is NUL-terminated, pass -1 as its length; the
// Fortran forms pass the length they receive.
TEST(VslStreams, FileFormsPassTheNamesLength) {
    const uint32_t stream = 0x57AE0002, length = 9;
    uint32_t stream_address = 0;
    const char *file = "stream.bin";
    const uint32_t at = address(&stream_address), name = address(file);
    const Case cases[] = {
        {"vslSaveStreamF", {stream, name}, "vslSaveStreamF", {stream, name, 0xFFFFFFFFu}},
        {"vslsavestreamf_", {address(&stream), name, length}, "vslSaveStreamF", {stream, name, length}},
        {"vslLoadStreamF", {at, name}, "vslLoadStreamF", {at, name, 0xFFFFFFFFu}},
        {"VSLLOADSTREAMF_", {at, name, length}, "vslLoadStreamF", {at, name, length}},
    };
    for (const Case &c : cases) expect_forwarded(c);
}

// The Fortran forms read each integer through its reference; an optional one whose reference is
// null counts as 0. The task handle is read through argument 1, except for NewTask1D.
TEST(DataFitting, NullOptionalIntegersBecomeZero) {
    const uint32_t task = 0x7A5C0002, i2 = 2, i3 = 3, i4 = 4, i5 = 5, i6 = 6, i7 = 7, i11 = 11;
    uint32_t handle = 0;
    const auto t = address(&task);
    const Words extra = {az, az, az, az, az, az, az, az};  // the Ex forms' further pointers
    const Case cases[] = {
        {"dfdinterpolate1d_",
         {t, address(&i2), address(&i3), address(&i4), ax, 0, 0, ax, ay, az, 0, ay},
         "dfdInterpolate1D",
         {task, 2, 3, 4, ax, 0, 0, ax, ay, az, 0, ay}},
        {"DFDINTERPOLATE1D_",
         {t, address(&i2), address(&i3), address(&i4), ax, address(&i6), address(&i7), ax, ay, az, address(&i11), ay},
         "dfdInterpolate1D",
         {task, 2, 3, 4, ax, 6, 7, ax, ay, az, 11, ay}},
        {"dfsintegrate1d_",
         {t, address(&i2), address(&i3), ax, 0, ay, 0, ax, ay, az, 0},
         "dfsIntegrate1D",
         {task, 2, 3, ax, 0, ay, 0, ax, ay, az, 0}},
        {"DFSINTEGRATEEX1D_", Words{t, address(&i2), address(&i3), ax, 0, ay, address(&i7), ax, ay, az, 0} + extra,
         "dfsIntegrateEx1D", Words{task, 2, 3, ax, 0, ay, 7, ax, ay, az, 0} + extra},
        {"dfssearchcells1d_",
         {t, address(&i2), address(&i3), ax, 0, ay, az},
         "dfsSearchCells1D",
         {task, 2, 3, ax, 0, ay, az}},
        {"dfdeditppspline1d_",
         {t, address(&i2), address(&i3), 0, ax, 0, ay, az, address(&i11)},
         "dfdEditPPSpline1D",
         {task, 2, 3, 0, ax, 0, ay, az, 11}},
        // NewTask1D: argument 1 is where the new handle goes
        {"dfdnewtask1d_",
         {address(&handle), address(&i2), ax, 0, address(&i5), ay, 0},
         "dfdNewTask1D",
         {address(&handle), 2, ax, 0, 5, ay, 0}},
        {"DFSNEWTASK1D_",
         {address(&handle), address(&i2), ax, address(&i4), 0, ay, address(&i7)},
         "dfsNewTask1D",
         {address(&handle), 2, ax, 4, 0, ay, 7}},
        {"dfiqueryval_", {t, address(&i2), ax}, "dfiQueryVal", {task, 2, ax}},
        // deletion passes the handle's address unchanged
        {"DFDELETETASK_", {address(&handle)}, "dfDeleteTask", {address(&handle)}},
    };
    for (const Case &c : cases) expect_forwarded(c);
}
}  // namespace
