// DFTI transforms through libzrv.so on the reference back-end, against a naive DFT accumulated
// in long double: complex and real (conjugate-even CCE output) domains, one to three
// dimensions, batches, in and out of place, scales, strides and distances, both precisions.
// Every array is filled with a marker first: elements outside the output layout must keep it,
// and an out-of-place input must come back unchanged.
#include <algorithm>
#include <string>

#include "dfti_test_support.h"

using namespace dfti_test;

namespace {

// Fill value of every buffer before a transform. After the forward pass, each element outside the
// output layout must still equal it, compared exactly. The value is representable in float as well
// as double, so the exact comparison holds in both precisions.
constexpr double kMarker = 1234.5;

// One transform configuration. `n` holds the lengths, outermost first. `real` selects DFTI_REAL,
// which takes real input and gives conjugate-even output. `howmany` is the batch size. In the
// explicit stride vectors, the first entry is the offset and the rest are one stride per
// dimension.
struct Case {
    std::string name;
    bool real;
    std::vector<long> n;
    bool in_place;
    long howmany;
    double forward_scale, backward_scale;
    // Explicit layouts (offset, strides, distance) of the forward input and output; empty: the
    // defaults. The backward transform then uses them swapped.
    std::vector<long> in_strides, out_strides;
    // With empty strides, a distance of 0 means the dense default from forward_layout. With
    // explicit strides, the distance is used exactly as given.
    long in_distance, out_distance;
};

// An empty vector gives 1. That makes the default distance of a 1-D layout equal to just its row
// length.
long product(const std::vector<long> &n) {
    long p = 1;
    for (long v : n) p *= v;
    return p;
}

// The layouts the transform uses: explicit ones as given, defaults as the interface defines them.
Layout forward_layout(const Case &c, bool input) {
    // For the output of a real transform, the last dimension holds n/2+1 complex elements. For a
    // real input placed in place, each row is padded to 2*(n/2+1) reals, so the output can
    // overwrite it. Example {3,6} in place: the input row is 8 reals, the output counts are {3,4}
    // with a row of 4.
    std::vector<long> counts = c.n;
    long row = c.n.back();
    const bool real_array = c.real && input;
    if (c.real && !input) counts.back() = row = c.n.back() / 2 + 1;
    if (real_array && c.in_place) row = 2 * (c.n.back() / 2 + 1);
    const std::vector<long> &given = input ? c.in_strides : c.out_strides;
    long distance = input ? c.in_distance : c.out_distance;
    if (given.empty()) {
        // Default distance: the product of the leading counts times the row length. For {3,6} real
        // in place, the input distance is 3*8 = 24 reals and the output distance is 3*4 = 12
        // complex elements.
        if (distance == 0) distance = product(std::vector<long>(counts.begin(), counts.end() - 1)) * row;
        return dense(counts, row, c.howmany, distance);
    }
    // An explicit layout: given[0] is the offset and the remaining entries are the per-dimension
    // strides.
    return Layout{counts, given[0], std::vector<long>(given.begin() + 1, given.end()), distance, c.howmany};
}

// A 1-D descriptor is created with a scalar long long length. Several dimensions pass the length
// array. The precision follows R.
template <typename R>
long create(DFTI_DESCRIPTOR_HANDLE *h, const Case &c) {
    const auto domain = c.real ? DFTI_REAL : DFTI_COMPLEX;
    const auto precision = static_cast<DFTI_CONFIG_VALUE>(precision_of<R>());
    if (c.n.size() == 1) return DftiCreateDescriptor(h, precision, domain, 1, static_cast<long long>(c.n[0]));
    return DftiCreateDescriptor(h, precision, domain, static_cast<long>(c.n.size()), c.n.data());
}

// Sets the placement, batch, scales, and the strides and distances of one direction.
void configure(DFTI_DESCRIPTOR_HANDLE h, const Case &c, bool forward) {
    // Builds the descriptor for one direction. With forward false, the input and output layouts
    // swap, so the backward transform reads the forward output layout. An ASSERT failure here only
    // returns from this function, which is why run checks HasFatalFailure afterwards.
    ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, c.in_place ? DFTI_INPLACE : DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_NUMBER_OF_TRANSFORMS, static_cast<long long>(c.howmany)), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_FORWARD_SCALE, c.forward_scale), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, c.backward_scale), 0);
    const Layout in = forward_layout(c, forward), out = forward_layout(c, !forward);
    // Distances are set only for batches. Single transforms keep the descriptor's defaults.
    if (c.howmany > 1) {
        ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_DISTANCE, static_cast<long long>(in.distance)), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_DISTANCE, static_cast<long long>(out.distance)), 0);
    }
    // Strides are set only when the case lists input strides. Every case that does also lists
    // output strides. Each stride array is the offset followed by one stride per dimension.
    if (!c.in_strides.empty()) {
        std::vector<long> si{in.offset}, so{out.offset};
        si.insert(si.end(), in.strides.begin(), in.strides.end());
        so.insert(so.end(), out.strides.begin(), out.strides.end());
        ASSERT_EQ(DftiSetValue(h, DFTI_INPUT_STRIDES, si.data()), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_OUTPUT_STRIDES, so.data()), 0);
    }
    // A commit follows every change of configuration, including the reconfiguration before the
    // backward pass.
    ASSERT_EQ(DftiCommitDescriptor(h), 0);
}

// Array contents by position: complex arrays hold two reals per element.
template <typename R>
std::complex<long double> element(const std::vector<R> &a, long position, bool complex) {
    // Real arrays are indexed one real per position. Complex arrays are indexed by interleaved
    // real and imaginary pairs.
    if (!complex) return {a[position], 0};
    return {a[2 * position], a[2 * position + 1]};
}

template <typename R>
void run(const Case &c) {
    // Names the case and precision in every failure message, because both test bodies loop over
    // the same case table.
    SCOPED_TRACE(c.name + (sizeof(R) == 4 ? " single" : " double"));
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(create<R>(&h, c), 0);
    configure(h, c, true);
    if (testing::Test::HasFatalFailure()) return;
    const Layout in = forward_layout(c, true), out = forward_layout(c, false);
    // Input elements are 1 real wide for real cases and 2 otherwise. The output is always complex.
    const int in_width = c.real ? 1 : 2, out_width = 2;
    const long total = product(c.n);

    // The input, and the expected spectra: the naive DFT of each transform of the batch.
    const size_t in_size = static_cast<size_t>(in.span() * in_width);
    const size_t out_size = static_cast<size_t>(out.span() * out_width);
    // In place, a single buffer must hold whichever of the two layouts spans further. Out of
    // place, `result` is separate and `data` holds only the input.
    std::vector<R> data(c.in_place ? std::max(in_size, out_size) : in_size, R(kMarker));
    std::vector<R> result(c.in_place ? 0 : out_size, R(kMarker));
    // One random real per input real, from seed 7. The imaginary draw is skipped for real cases.
    const auto values = random_values(static_cast<size_t>(c.howmany * total * in_width), 7);
    // Each transform's values in logical row-major order. This is independent of strides, so the
    // naive DFT and the backward check can index them directly by i.
    std::vector<Spectrum> originals(static_cast<size_t>(c.howmany));
    for (long b = 0; b < c.howmany; ++b)
        for (long i = 0; i < total; ++i) {
            // Maps batch b and logical index i to the element position in the strided array.
            const long p = in.position(b, i);
            const size_t v = static_cast<size_t>((b * total + i) * in_width);
            std::complex<long double> x{values[v], c.real ? 0 : values[v + 1]};
            data[static_cast<size_t>(p * in_width)] = static_cast<R>(x.real());
            if (!c.real) data[static_cast<size_t>(p * 2 + 1)] = static_cast<R>(x.imag());
            originals[static_cast<size_t>(b)].push_back({static_cast<R>(x.real()), static_cast<R>(x.imag())});
        }
    // Snapshot used to prove that an out-of-place forward pass left its input untouched.
    const std::vector<R> input = data;

    ASSERT_EQ(c.in_place ? DftiComputeForward(h, data.data()) : DftiComputeForward(h, data.data(), result.data()), 0);
    std::vector<R> &spectrum = c.in_place ? data : result;
    // Error grows with the transform length, so the per-element tolerance is multiplied by it.
    // Example: {2,3,4} gives 24 times the base tolerance.
    const long double tol = tolerance<R>() * total;
    for (long b = 0; b < c.howmany; ++b) {
        // Sign -1 gives the forward transform. Each transform of the batch has its own expected
        // spectrum.
        const Spectrum expected = naive_dft(originals[static_cast<size_t>(b)], c.n, -1);
        const long last = c.n.back();
        // For real cases, out.n.back() is n/2+1, so the stored index i is split into row and
        // column and mapped into the full spectrum of row length `last`. Example: {4,5} real, i =
        // 7 gives row 2, column 1, expected index 2*5+1 = 11.
        for (long i = 0; i < out.count(); ++i) {
            const long row = i / out.n.back(), column = i % out.n.back();
            const auto want = expected[static_cast<size_t>(row * last + column)] * (long double)c.forward_scale;
            const auto got = element(spectrum, out.position(b, i), true);
            ASSERT_NEAR(got.real(), want.real(), tol) << "transform " << b << " element " << i;
            ASSERT_NEAR(got.imag(), want.imag(), tol) << "transform " << b << " element " << i;
        }
    }
    if (!c.in_place) {
        EXPECT_EQ(data, input) << "the forward transform changed its input";
        // A copy with every in-layout element reset to the marker. Any non-marker value left in it
        // was written outside the output layout. In place this check is skipped, because the
        // buffer also holds the input.
        std::vector<R> outside = spectrum;
        for (long b = 0; b < c.howmany; ++b)
            for (long i = 0; i < out.count(); ++i) {
                const size_t p = static_cast<size_t>(out.position(b, i) * 2);
                outside[p] = outside[p + 1] = R(kMarker);
            }
        EXPECT_TRUE(std::all_of(outside.begin(), outside.end(), [](R x) { return x == R(kMarker); }))
            << "the forward transform wrote outside its output";
    }

    // Backward from the spectrum: the input again, times the length and both scales.
    if (!c.in_strides.empty() || c.howmany > 1) configure(h, c, false);
    std::vector<R> back(c.in_place ? 0 : in_size, R(kMarker));
    // Kept to check that an out-of-place backward pass did not modify the spectrum it read.
    const std::vector<R> spectrum_copy = spectrum;
    ASSERT_EQ(c.in_place ? DftiComputeBackward(h, data.data()) : DftiComputeBackward(h, result.data(), back.data()), 0);
    const std::vector<R> &restored = c.in_place ? data : back;
    // An unnormalised forward then backward pass multiplies by the total length, and both scales
    // apply on top. Example: length 7 with scales 0.5 and 1/7 gives 0.5.
    const long double factor = total * c.forward_scale * c.backward_scale;
    for (long b = 0; b < c.howmany; ++b)
        for (long i = 0; i < total; ++i) {
            // The backward output uses the forward input layout, read as reals for real cases.
            const auto got = element(restored, in.position(b, i), !c.real);
            const auto want = originals[static_cast<size_t>(b)][static_cast<size_t>(i)] * factor;
            ASSERT_NEAR(got.real(), want.real(), tol) << "backward, transform " << b << " element " << i;
            ASSERT_NEAR(got.imag(), want.imag(), tol) << "backward, transform " << b << " element " << i;
        }
    if (!c.in_place) {
        EXPECT_EQ(result, spectrum_copy) << "the backward transform changed its input";
    }
    EXPECT_EQ(DftiFreeDescriptor(&h), 0);
}

// Fields in order: name, real, n, in_place, howmany, forward scale, backward scale, input layout,
// output layout, input distance, output distance. Example batch row: input offset 2 with strides
// {10,2} and distance 31; output offset 1 with strides {1,3} and distance 13.
const Case kCases[] = {
    {"complex 1-D in place", false, {8}, true, 1, 1, 1, {}, {}, 0, 0},
    {"complex 1-D out of place, prime length, scaled", false, {7}, false, 1, 0.5, 1.0 / 7, {}, {}, 0, 0},
    {"complex 2-D out of place", false, {4, 6}, false, 1, 1, 1, {}, {}, 0, 0},
    {"complex 3-D in place", false, {2, 3, 4}, true, 1, 1, 0.25, {}, {}, 0, 0},
    {"complex 1-D batch in place", false, {5}, true, 3, 1, 1, {}, {}, 7, 7},
    {"complex 2-D batch, strides and offsets", false, {3, 4}, false, 2, 2, 1, {2, 10, 2}, {1, 1, 3}, 31, 13},
    {"real 1-D out of place, even", true, {8}, false, 1, 1, 1, {}, {}, 0, 0},
    {"real 1-D in place, odd, scaled", true, {9}, true, 1, 1, 1.0 / 9, {}, {}, 0, 0},
    {"real 2-D out of place, odd rows", true, {4, 5}, false, 1, 1, 1, {}, {}, 0, 0},
    {"real 2-D in place, padded rows", true, {3, 6}, true, 1, 0.5, 1, {}, {}, 0, 0},
    {"real 3-D out of place", true, {2, 2, 4}, false, 1, 1, 1, {}, {}, 0, 0},
    {"real 1-D batch out of place", true, {6}, false, 3, 1, 1, {}, {}, 8, 5},
    {"real 2-D batch, strides and offsets", true, {3, 4}, false, 2, 1, 1, {1, 6, 1}, {2, 1, 4}, 20, 16},
};

// A fatal failure inside run ends only that case. The loop then moves on to the next case.
TEST(DftiTransforms, MatchTheNaiveDftInDouble) {
    for (const Case &c : kCases) run<double>(c);
}

TEST(DftiTransforms, MatchTheNaiveDftInSingle) {
    for (const Case &c : kCases) run<float>(c);
}

}  // namespace

namespace {

// The same transforms as FFTW3's own basic interface computes them, to the last few bits.
TEST(DftiTransforms, AgreeWithFftwItself) {
    // FFTW's functions are obtained by name with their C signatures, so the comparison uses the
    // library's own basic interface.
    DirectFftw fftw;
    using Plan = void *;
    auto plan_dft = fftw.function<Plan(int, const int *, double *, double *, int, unsigned)>("fftw_plan_dft");
    auto plan_r2c = fftw.function<Plan(int, const int *, double *, double *, unsigned)>("fftw_plan_dft_r2c");
    auto execute = fftw.function<void(Plan)>("fftw_execute");
    auto destroy = fftw.function<void(Plan)>("fftw_destroy_plan");
    // Fails the test if any of the four functions could not be found.
    ASSERT_TRUE(plan_dft && plan_r2c && execute && destroy);
    // FFTW's ESTIMATE planner flag.
    const unsigned estimate = 1U << 6;
    for (bool real : {false, true}) {
        SCOPED_TRACE(real ? "real 2-D" : "complex 2-D");
        // The same lengths in the int form FFTW takes and the long form DFTI takes.
        const int n[2] = {6, 5};
        const long lengths[2] = {6, 5};
        // Real case: 6 rows of 5/2+1 = 3 complex elements, 2 reals each. Complex case: 30 complex
        // elements, so 60 reals.
        const size_t in_count = real ? 30 : 60, out_count = real ? 6 * 3 * 2 : 60;
        const auto values = random_values(in_count, 11);
        std::vector<double> in(values.begin(), values.end()), ours(out_count), theirs(out_count), copy = in;
        DFTI_DESCRIPTOR_HANDLE h = nullptr;
        ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, real ? DFTI_REAL : DFTI_COMPLEX, 2, lengths), 0);
        ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
        ASSERT_EQ(DftiCommitDescriptor(h), 0);
        ASSERT_EQ(DftiComputeForward(h, in.data(), ours.data()), 0);
        DftiFreeDescriptor(&h);
        // FFTW receives `copy` rather than `in`. The r2c plan has no sign argument; the complex
        // plan uses -1 to match the DFTI forward transform.
        Plan p = real ? plan_r2c(2, n, copy.data(), theirs.data(), estimate)
                      : plan_dft(2, n, copy.data(), theirs.data(), -1, estimate);
        ASSERT_NE(p, nullptr);
        execute(p);
        destroy(p);
        // Both results use the same default dense layout, so they are compared element by element.
        for (size_t i = 0; i < out_count; ++i) EXPECT_NEAR(ours[i], theirs[i], 1e-13) << "element " << i;
    }
}

// With DESTROY_INPUT allowed, a multi-dimensional complex-to-real transform may use its input
// as scratch space; the result is the same.
TEST(DftiTransforms, DestroyInputAllowedStillComputes) {
    // The spectrum is 4 rows of 6/2+1 = 4 complex elements, 2 reals each. The backward scale 1/24
    // undoes the 4*6 length, so `back` should equal x.
    const long lengths[2] = {4, 6};
    DFTI_DESCRIPTOR_HANDLE h = nullptr;
    ASSERT_EQ(DftiCreateDescriptor(&h, DFTI_DOUBLE, DFTI_REAL, 2, lengths), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_PLACEMENT, DFTI_NOT_INPLACE), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_DESTROY_INPUT, DFTI_ALLOW), 0);
    ASSERT_EQ(DftiSetValue(h, DFTI_BACKWARD_SCALE, 1.0 / 24), 0);
    ASSERT_EQ(DftiCommitDescriptor(h), 0);
    const auto values = random_values(24, 3);
    std::vector<double> x(values.begin(), values.end()), spectrum(4 * 4 * 2), back(24);
    ASSERT_EQ(DftiComputeForward(h, x.data(), spectrum.data()), 0);
    // With DESTROY_INPUT allowed, `spectrum` may be overwritten here, so only the output is
    // checked.
    ASSERT_EQ(DftiComputeBackward(h, spectrum.data(), back.data()), 0);
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(back[i], x[i], 1e-14) << "element " << i;
    DftiFreeDescriptor(&h);
}

}  // namespace
