// The FFT method and AUTO's choice. x and y are placed in zero-padded complex arrays of n(d) >=
// xshape(d) + yshape(d) - 1 points per dimension, so that the cyclic convolution of the padded
// arrays equals the linear one; a correlation places x reversed, which turns it into the
// convolution of reversed x with y shifted by xshape - 1. Both arrays go through a forward
// transform, their product through a backward one, scaled by 1/N. Real data is transformed as
// complex data with zero imaginary parts (one code path; the imaginary parts of the result are
// dropped). FFTW3 computes in the working type W, reached through addresses from its own
// handles; plans are made with FFTW_ESTIMATE (planning never reads the data) under one mutex, as
// the DFTI functions make theirs.
#include <fftw3.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "convolution_task.h"
#include "core.h"

namespace zrv_ref::vsl::cc {
namespace {

pthread_mutex_t planner_lock = PTHREAD_MUTEX_INITIALIZER;

// The FFTW3 functions of one precision, looked up at their first use.
template <typename W>
struct Fftw;
#define ZRV_CC_FFTW(W, prefix, LIBRARY)                                                                           \
    template <>                                                                                                   \
    struct Fftw<W> {                                                                                              \
        using Complex = prefix##complex;                                                                          \
        using Plan = prefix##plan;                                                                                \
        decltype(&prefix##plan_dft) plan_dft = function<decltype(prefix##plan_dft)>(LIBRARY, #prefix "plan_dft"); \
        decltype(&prefix##execute_dft) execute_dft =                                                              \
            function<decltype(prefix##execute_dft)>(LIBRARY, #prefix "execute_dft");                              \
        decltype(&prefix##destroy_plan) destroy =                                                                 \
            function<decltype(prefix##destroy_plan)>(LIBRARY, #prefix "destroy_plan");                            \
        static const Fftw &get() {                                                                                \
            static const Fftw functions;                                                                          \
            return functions;                                                                                     \
        }                                                                                                         \
    };
ZRV_CC_FFTW(double, fftw_, zrv_ref::FFTW3)
ZRV_CC_FFTW(float, fftwf_, zrv_ref::FFTW3F)
#undef ZRV_CC_FFTW

// The largest padded array, in complex elements: beyond it the two arrays do not fit the
// address space.
constexpr int64_t kMaxPadded = int64_t{1} << 27;

// Packed strides of the padded arrays.
void padded_steps(int dims, const int64_t *n, int64_t *step) {
    int64_t s = 1;
    for (int d = dims - 1; d >= 0; --d) {
        step[d] = s;
        s *= n[d];
    }
}

// Places the packed array of `shape` (components W each) into the padded complex array,
// reversed in every dimension when `reverse`.
template <typename W>
void place(int dims, const int64_t *shape, const int64_t *step, bool reverse, const W *from, int components, W *to) {
    int64_t index[kMaxDims] = {};
    for (bool more = true; more;) {
        int64_t position = 0;
        for (int d = 0; d < dims; ++d) position += (reverse ? shape[d] - 1 - index[d] : index[d]) * step[d];
        for (int c = 0; c < components; ++c) to[2 * position + c] = *from++;
        more = false;
        for (int d = dims - 1; d >= 0 && !more; --d) {
            if (++index[d] < shape[d])
                more = true;
            else
                index[d] = 0;
        }
    }
}

// The padded length of one dimension: the smallest 2^a 3^b 5^c 7^d >= n.
int64_t fft_length(int64_t n) {
    for (int64_t m = n;; ++m) {
        int64_t r = m;
        for (int64_t f : {2, 3, 5, 7})
            while (r % f == 0) r /= f;
        if (r == 1) return m;
    }
}

}  // namespace

bool prefers_fft(const Problem &problem) {
    double padded = 1, terms = 1;
    for (int d = 0; d < problem.dims; ++d) {
        padded *= static_cast<double>(fft_length(problem.xshape[d] + problem.yshape[d] - 1));
        terms *= static_cast<double>(problem.zshape[d]) *
                 static_cast<double>(std::min(problem.xshape[d], problem.yshape[d]));
    }
    return 15 * padded * std::log2(padded) < terms;
}

template <typename W>
int by_fft(const Problem &problem, const W *x, const W *y, W *out) {
    using F = Fftw<W>;
    const F &fftw = F::get();
    int64_t n[kMaxDims], step[kMaxDims], total = 1;
    int lengths[kMaxDims];
    for (int d = 0; d < problem.dims; ++d) {
        n[d] = fft_length(problem.xshape[d] + problem.yshape[d] - 1);
        total *= n[d];
        if (total > kMaxPadded) return VSL_CC_ERROR_ALLOCATION_FAILURE;
        lengths[d] = static_cast<int>(n[d]);
    }
    padded_steps(problem.dims, n, step);
    auto *a = static_cast<W *>(std::calloc(static_cast<size_t>(total), 2 * sizeof(W)));
    auto *b = static_cast<W *>(std::calloc(static_cast<size_t>(total), 2 * sizeof(W)));
    if (a == nullptr || b == nullptr) {
        std::free(a);
        std::free(b);
        return VSL_CC_ERROR_ALLOCATION_FAILURE;
    }
    const int components = problem.complex ? 2 : 1;
    const bool correlation = problem.operation == kCorrelation;
    place(problem.dims, problem.xshape, step, correlation, x, components, a);
    place(problem.dims, problem.yshape, step, false, y, components, b);

    auto *ca = reinterpret_cast<typename F::Complex *>(a);
    auto *cb = reinterpret_cast<typename F::Complex *>(b);
    const unsigned flags = FFTW_ESTIMATE | FFTW_UNALIGNED;
    pthread_mutex_lock(&planner_lock);
    typename F::Plan forward = fftw.plan_dft(problem.dims, lengths, ca, ca, FFTW_FORWARD, flags);
    typename F::Plan backward = fftw.plan_dft(problem.dims, lengths, ca, ca, FFTW_BACKWARD, flags);
    pthread_mutex_unlock(&planner_lock);
    int status = VSL_CC_ERROR_COMMIT_FAILURE;
    if (forward != nullptr && backward != nullptr) {
        fftw.execute_dft(forward, ca, ca);
        fftw.execute_dft(forward, cb, cb);
        for (int64_t e = 0; e < total; ++e) {
            const W re = a[2 * e] * b[2 * e] - a[2 * e + 1] * b[2 * e + 1];
            const W im = a[2 * e] * b[2 * e + 1] + a[2 * e + 1] * b[2 * e];
            a[2 * e] = re;
            a[2 * e + 1] = im;
        }
        fftw.execute_dft(backward, ca, ca);

        // Output k holds index i = start + decimation k: convolution index i, or i + xshape - 1
        // for a correlation, within the full result of xshape + yshape - 1 points.
        const W scale = W(1) / W(total);
        int64_t k[kMaxDims] = {};
        for (bool more = true; more;) {
            int64_t position = 0;
            bool inside = true;
            for (int d = 0; d < problem.dims && inside; ++d) {
                int64_t c = problem.start[d] + problem.decimation[d] * k[d];
                if (correlation) c += problem.xshape[d] - 1;
                inside = c >= 0 && c <= problem.xshape[d] + problem.yshape[d] - 2;
                if (inside) position += c * step[d];
            }
            for (int c = 0; c < components; ++c) *out++ = inside ? a[2 * position + c] * scale : W(0);
            more = false;
            for (int d = problem.dims - 1; d >= 0 && !more; --d) {
                if (++k[d] < problem.zshape[d])
                    more = true;
                else
                    k[d] = 0;
            }
        }
        status = VSL_STATUS_OK;
    }
    pthread_mutex_lock(&planner_lock);
    if (forward != nullptr) fftw.destroy(forward);
    if (backward != nullptr) fftw.destroy(backward);
    pthread_mutex_unlock(&planner_lock);
    std::free(a);
    std::free(b);
    return status;
}

template int by_fft<float>(const Problem &, const float *, const float *, float *);
template int by_fft<double>(const Problem &, const double *, const double *, double *);

}  // namespace zrv_ref::vsl::cc
