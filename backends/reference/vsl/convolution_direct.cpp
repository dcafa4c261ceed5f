// The DIRECT method: each output is the sum of the products of the definition, accumulated in
// the working type W (the task's internal precision), over exactly the j where x(j) and y(i -+ j)
// exist, so that no product with a missing element is formed.
#include <algorithm>

#include "convolution_task.h"

namespace zrv_ref::vsl::cc {
namespace {

template <typename W>
struct DirectSum {
    const Problem &problem;
    const W *x, *y;
    int components;
    int64_t xstep[kMaxDims], ystep[kMaxDims];  // packed strides, in elements
    int64_t i[kMaxDims];                       // the output index being summed
    int64_t low[kMaxDims], high[kMaxDims];     // the range of j in each dimension

    // The index of y paired with x(j) in dimension d.
    int64_t paired(int d, int64_t j) const { return problem.operation == kConvolution ? i[d] - j : i[d] + j; }

    // Adds the products over dimensions d.. to acc, with x and y offsets for the dimensions before.
    void add(int d, int64_t xo, int64_t yo, W *acc) const {
        if (d == problem.dims - 1) {
            for (int64_t j = low[d]; j <= high[d]; ++j) {
                const W *a = x + (xo + j) * components;
                const W *b = y + (yo + paired(d, j)) * components;
                if (components == 1) {
                    acc[0] += a[0] * b[0];
                } else {
                    acc[0] += a[0] * b[0] - a[1] * b[1];
                    acc[1] += a[0] * b[1] + a[1] * b[0];
                }
            }
            return;
        }
        for (int64_t j = low[d]; j <= high[d]; ++j) add(d + 1, xo + j * xstep[d], yo + paired(d, j) * ystep[d], acc);
    }

    // Sets the range of j for output index i; false when it is empty in some dimension.
    bool ranges() {
        for (int d = 0; d < problem.dims; ++d) {
            const int64_t p = problem.xshape[d], q = problem.yshape[d];
            if (problem.operation == kConvolution) {  // 0 <= i - j < q
                low[d] = std::max<int64_t>(0, i[d] - q + 1);
                high[d] = std::min<int64_t>(p - 1, i[d]);
            } else {  // 0 <= i + j < q
                low[d] = std::max<int64_t>(0, -i[d]);
                high[d] = std::min<int64_t>(p - 1, q - 1 - i[d]);
            }
            if (low[d] > high[d]) return false;
        }
        return true;
    }
};

}  // namespace

template <typename W>
void direct(const Problem &problem, const W *x, const W *y, W *out) {
    DirectSum<W> sum{problem, x, y, problem.complex ? 2 : 1, {}, {}, {}, {}, {}};
    int64_t xstep = 1, ystep = 1;
    for (int d = problem.dims - 1; d >= 0; --d) {
        sum.xstep[d] = xstep;
        sum.ystep[d] = ystep;
        xstep *= problem.xshape[d];
        ystep *= problem.yshape[d];
    }
    int64_t k[kMaxDims] = {};
    for (bool more = true; more;) {
        for (int d = 0; d < problem.dims; ++d) sum.i[d] = problem.start[d] + problem.decimation[d] * k[d];
        W acc[2] = {0, 0};
        if (sum.ranges()) sum.add(0, 0, 0, acc);
        for (int c = 0; c < sum.components; ++c) *out++ = acc[c];
        more = false;
        for (int d = problem.dims - 1; d >= 0 && !more; --d) {
            if (++k[d] < problem.zshape[d])
                more = true;
            else
                k[d] = 0;
        }
    }
}

template void direct<float>(const Problem &, const float *, const float *, float *);
template void direct<double>(const Problem &, const double *, const double *, double *);

}  // namespace zrv_ref::vsl::cc
