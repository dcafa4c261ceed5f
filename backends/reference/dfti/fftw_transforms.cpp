// Committing a descriptor to FFTW3 plans and computing with them.
//
// A commit makes one plan per direction with FFTW's guru64 interface (a batch is FFTW's
// "howmany" dimension), for in-place or out-of-place data as configured, FFTW_ESTIMATE so that
// planning never touches data, and FFTW_UNALIGNED so that a plan may run on any caller's arrays
// (new-array execute). FFTW's planner serves one thread at a time: the core has FFTW lock it for
// every planner in the process, the application's included (wrapped_libraries.cpp), and DFTI's
// own plans are also made and destroyed under one mutex here. FFTW is reached only through
// addresses from its own handles (libzrv.so exports the same names).
//
// Strides follow the array a compute call reads (INPUT_*) and the one it writes (OUTPUT_*), in
// both directions: in the real domain the forward transform reads the real array and the
// backward one the conjugate-even (complex) array.
#include <fftw3.h>
#include <pthread.h>

#include <cstdlib>
#include <initializer_list>
#include <cstring>

#include "descriptor.h"

namespace zrv_dfti {
namespace {

pthread_mutex_t planner_lock = PTHREAD_MUTEX_INITIALIZER;

// The FFTW3 functions of one precision, looked up once.
template <typename R>
struct Fftw;
#define ZRV_DFTI_FFTW(R, prefix, LIBRARY)                                                                              \
    template <>                                                                                                        \
    struct Fftw<R> {                                                                                                   \
        using Complex = prefix##complex;                                                                               \
        using Plan = prefix##plan;                                                                                     \
        decltype(&prefix##plan_guru64_dft) plan_dft;                                                                   \
        decltype(&prefix##plan_guru64_dft_r2c) plan_r2c;                                                               \
        decltype(&prefix##plan_guru64_dft_c2r) plan_c2r;                                                               \
        decltype(&prefix##execute_dft) execute_dft;                                                                    \
        decltype(&prefix##execute_dft_r2c) execute_r2c;                                                                \
        decltype(&prefix##execute_dft_c2r) execute_c2r;                                                                \
        decltype(&prefix##destroy_plan) destroy;                                                                       \
        void load() {                                                                                                  \
            plan_dft = zrv_ref::function<prefix##plan(int, const fftw_iodim64 *, int, const fftw_iodim64 *, Complex *, \
                                                      Complex *, int, unsigned)>(LIBRARY, #prefix "plan_guru64_dft");  \
            plan_r2c = zrv_ref::function<prefix##plan(int, const fftw_iodim64 *, int, const fftw_iodim64 *, R *,       \
                                                      Complex *, unsigned)>(LIBRARY, #prefix "plan_guru64_dft_r2c");   \
            plan_c2r = zrv_ref::function<prefix##plan(int, const fftw_iodim64 *, int, const fftw_iodim64 *, Complex *, \
                                                      R *, unsigned)>(LIBRARY, #prefix "plan_guru64_dft_c2r");         \
            execute_dft =                                                                                              \
                zrv_ref::function<void(const prefix##plan, Complex *, Complex *)>(LIBRARY, #prefix "execute_dft");     \
            execute_r2c =                                                                                              \
                zrv_ref::function<void(const prefix##plan, R *, Complex *)>(LIBRARY, #prefix "execute_dft_r2c");       \
            execute_c2r =                                                                                              \
                zrv_ref::function<void(const prefix##plan, Complex *, R *)>(LIBRARY, #prefix "execute_dft_c2r");       \
            destroy = zrv_ref::function<void(prefix##plan)>(LIBRARY, #prefix "destroy_plan");                          \
        }                                                                                                              \
    };
ZRV_DFTI_FFTW(double, fftw_, zrv_ref::FFTW3)
ZRV_DFTI_FFTW(float, fftwf_, zrv_ref::FFTW3F)
#undef ZRV_DFTI_FFTW

Fftw<double> fftw_double;
Fftw<float> fftw_single;
pthread_once_t double_loaded = PTHREAD_ONCE_INIT, single_loaded = PTHREAD_ONCE_INIT;
void load_double() { fftw_double.load(); }
void load_single() { fftw_single.load(); }
template <typename R>
const Fftw<R> &fftw();
template <>
const Fftw<double> &fftw<double>() {
    pthread_once(&double_loaded, load_double);
    return fftw_double;
}
template <>
const Fftw<float> &fftw<float>() {
    pthread_once(&single_loaded, load_single);
    return fftw_single;
}

// One array of a batch of transforms: element counts per dimension, strides and distance in
// elements of the array (reals or complex numbers), and the offset of the first element.
struct Layout {
    bool complex;
    int rank;
    int64_t n[kMaxDimension];
    int64_t stride[kMaxDimension];
    int64_t offset;
    int64_t howmany;
    int64_t distance;
};

// The lowest and highest element position a layout reaches, from the array's start.
void extent(const Layout &l, int64_t *low, int64_t *high) {
    *low = *high = l.offset;
    for (int k = 0; k <= l.rank; ++k) {
        const int64_t reach = k < l.rank ? (l.n[k] - 1) * l.stride[k] : (l.howmany - 1) * l.distance;
        (reach < 0 ? *low : *high) += reach;
    }
}

bool fits_fftw(int64_t value) { return value >= -INT32_MAX && value <= INT32_MAX; }

// The layout of the array read (input) or written by a compute call in one direction, or a
// status: batches need an input distance, and an output distance unless the data is complex and
// transformed in place.
int32_t layout(const Descriptor *d, bool forward, bool input, Layout *l) {
    const bool real_domain = d->domain == DFTI_REAL;
    const bool real_array = real_domain && input == forward;
    const bool in_place = d->placement == DFTI_INPLACE;
    int64_t strides[kMaxDimension + 1];
    const int32_t *given = input ? d->input_strides : d->output_strides;
    bool set = input ? d->input_strides_set != 0 : d->output_strides_set != 0;
    if (!set && !input && in_place && !real_domain && d->input_strides_set) {
        given = d->input_strides;  // the complex data is rewritten where it was read
        set = true;
    }
    if (set) {
        for (int i = 0; i <= d->dimension; ++i) strides[i] = given[i];
    } else {
        default_strides(d, real_array, strides);
    }
    l->complex = !real_array;
    l->rank = d->dimension;
    l->offset = strides[0];
    for (int k = 0; k < d->dimension; ++k) {
        l->n[k] = d->lengths[k];
        l->stride[k] = strides[k + 1];
        if (!fits_fftw(l->stride[k])) return DFTI_INCONSISTENT_CONFIGURATION;
    }
    if (real_domain && !real_array) l->n[l->rank - 1] = l->n[l->rank - 1] / 2 + 1;
    l->howmany = d->number_of_transforms;
    l->distance = input ? d->input_distance : d->output_distance;
    if (l->distance == 0 && !input && in_place && !real_domain) l->distance = d->input_distance;
    if (l->howmany > 1 && l->distance == 0) return DFTI_INCONSISTENT_CONFIGURATION;
    return DFTI_NO_ERROR;
}

// Multiplies every element of a layout by `factor`.
template <typename R>
void scale(R *base, const Layout &l, R factor) {
    const int components = l.complex ? 2 : 1;
    int64_t index[kMaxDimension] = {};
    for (int64_t b = 0; b < l.howmany; ++b) {
        for (bool more = true; more;) {
            int64_t position = l.offset + b * l.distance;
            for (int k = 0; k < l.rank; ++k) position += index[k] * l.stride[k];
            for (int c = 0; c < components; ++c) base[position * components + c] *= factor;
            more = false;
            for (int k = l.rank - 1; k >= 0 && !more; --k) {
                more = ++index[k] < l.n[k];
                if (!more) index[k] = 0;
            }
        }
    }
}

// Scratch arrays for planning: FFTW_ESTIMATE never reads or writes them; only whether input
// and output are the same address matters.
alignas(16) double planning_area[16];

template <typename R>
void *make_plan(const Descriptor *d, bool forward, const Layout &in, const Layout &out) {
    const Fftw<R> &api = fftw<R>();
    using C = typename Fftw<R>::Complex;
    // layout() and commit_with() have checked that every value fits FFTW's ptrdiff_t.
    auto dim = [](int64_t n, int64_t is, int64_t os) {
        return fftw_iodim64{static_cast<ptrdiff_t>(n), static_cast<ptrdiff_t>(is), static_cast<ptrdiff_t>(os)};
    };
    fftw_iodim64 dims[kMaxDimension], batch = dim(in.howmany, in.distance, out.distance);
    for (int k = 0; k < in.rank; ++k) dims[k] = dim(d->lengths[k], in.stride[k], out.stride[k]);
    const int batch_rank = in.howmany > 1 ? 1 : 0;
    R *area = reinterpret_cast<R *>(planning_area);
    R *target = d->placement == DFTI_INPLACE ? area : area + 8;
    const unsigned flags = FFTW_ESTIMATE | FFTW_UNALIGNED;
    void *plan;
    pthread_mutex_lock(&planner_lock);
    if (d->domain == DFTI_COMPLEX) {
        plan = api.plan_dft(in.rank, dims, batch_rank, &batch, reinterpret_cast<C *>(area),
                            reinterpret_cast<C *>(target), forward ? FFTW_FORWARD : FFTW_BACKWARD, flags);
    } else if (forward) {
        plan = api.plan_r2c(in.rank, dims, batch_rank, &batch, area, reinterpret_cast<C *>(target), flags);
    } else {
        plan = api.plan_c2r(in.rank, dims, batch_rank, &batch, reinterpret_cast<C *>(area), target,
                            flags | FFTW_DESTROY_INPUT);
    }
    pthread_mutex_unlock(&planner_lock);
    return plan;
}

template <typename R>
void destroy_plan(void *plan) {
    if (plan == nullptr) return;
    pthread_mutex_lock(&planner_lock);
    fftw<R>().destroy(static_cast<typename Fftw<R>::Plan>(plan));
    pthread_mutex_unlock(&planner_lock);
}

// Plans both directions; the caller destroys what was made when this fails.
template <typename R>
int32_t commit_with(Descriptor *d) {
    for (bool forward : {true, false}) {
        Layout in, out;
        if (int32_t status = layout(d, forward, true, &in)) return status;
        if (int32_t status = layout(d, forward, false, &out)) return status;
        if (!fits_fftw(in.distance) || !fits_fftw(out.distance)) return DFTI_INCONSISTENT_CONFIGURATION;
        void *plan = make_plan<R>(d, forward, in, out);
        (forward ? d->forward_plan : d->backward_plan) = plan;
        if (plan == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    }
    return DFTI_NO_ERROR;
}

// Runs a committed plan on the caller's arrays. FFTW's complex-to-real transforms may overwrite
// their input; out of place, the input is copied to a scratch array first unless the caller
// allows its destruction.
template <typename R>
int32_t compute_with(const Descriptor *d, bool forward, void *in_data, void *out_data) {
    const Fftw<R> &api = fftw<R>();
    using C = typename Fftw<R>::Complex;
    Layout in, out;
    if (int32_t status = layout(d, forward, true, &in)) return status;
    if (int32_t status = layout(d, forward, false, &out)) return status;
    R *in_base = static_cast<R *>(in_data);
    R *out_base = static_cast<R *>(d->placement == DFTI_INPLACE ? in_data : out_data);
    R *input = in_base + in.offset * (in.complex ? 2 : 1);
    R *output = out_base + out.offset * (out.complex ? 2 : 1);
    R *scratch = nullptr;
    const bool c2r = d->domain == DFTI_REAL && !forward;
    if (c2r && d->placement == DFTI_NOT_INPLACE && (d->flags & kDestroyInputAllowed) == 0) {
        int64_t low, high;
        extent(in, &low, &high);
        const int64_t reals = (high - low + 1) * 2;
        if (reals > static_cast<int64_t>(SIZE_MAX / sizeof(R))) return DFTI_MEMORY_ERROR;
        scratch = static_cast<R *>(std::malloc(static_cast<size_t>(reals) * sizeof(R)));
        if (scratch == nullptr) return DFTI_MEMORY_ERROR;
        std::memcpy(scratch, in_base + low * 2, static_cast<size_t>(reals) * sizeof(R));
        input = scratch + (in.offset - low) * 2;
    }
    const auto plan = static_cast<typename Fftw<R>::Plan>(forward ? d->forward_plan : d->backward_plan);
    if (d->domain == DFTI_COMPLEX) {
        api.execute_dft(plan, reinterpret_cast<C *>(input), reinterpret_cast<C *>(output));
    } else if (forward) {
        api.execute_r2c(plan, input, reinterpret_cast<C *>(output));
    } else {
        api.execute_c2r(plan, reinterpret_cast<C *>(input), output);
    }
    std::free(scratch);
    const double factor = forward ? d->forward_scale : d->backward_scale;
    if (factor != 1.0) scale(out_base, out, static_cast<R>(factor));
    return DFTI_NO_ERROR;
}

}  // namespace

void default_strides(const Descriptor *d, bool real_array, int64_t strides[kMaxDimension + 1]) {
    const int last = d->dimension - 1;
    int64_t row = d->lengths[last];
    if (d->domain == DFTI_REAL && !real_array)
        row = row / 2 + 1;
    else if (d->domain == DFTI_REAL && d->placement == DFTI_INPLACE)
        row = 2 * (row / 2 + 1);
    strides[0] = 0;
    strides[last + 1] = 1;
    for (int k = last - 1; k >= 0; --k) strides[k + 1] = strides[k + 2] * (k == last - 1 ? row : d->lengths[k + 1]);
}

int32_t commit(Descriptor *d) {
    destroy_plans(d);
    d->commit_status = DFTI_UNCOMMITTED;
    d->array_count = d->placement == DFTI_INPLACE ? 1 : 2;
    const int32_t status = d->precision == DFTI_SINGLE ? commit_with<float>(d) : commit_with<double>(d);
    if (status != DFTI_NO_ERROR) {
        destroy_plans(d);
        return status;
    }
    d->commit_status = DFTI_COMMITTED;
    return DFTI_NO_ERROR;
}

void destroy_plans(Descriptor *d) {
    for (void **plan : {&d->forward_plan, &d->backward_plan}) {
        if (d->precision == DFTI_SINGLE)
            destroy_plan<float>(*plan);
        else
            destroy_plan<double>(*plan);
        *plan = nullptr;
    }
}

// Null data, or one array for both sides of an out-of-place transform, is refused.
int32_t compute(void *handle, bool forward, void *in, void *out) {
    const Descriptor *d = live(handle);
    if (d == nullptr || d->commit_status != DFTI_COMMITTED) return DFTI_BAD_DESCRIPTOR;
    if (in == nullptr) return DFTI_INCONSISTENT_CONFIGURATION;
    if (d->placement == DFTI_NOT_INPLACE && (out == nullptr || out == in)) return DFTI_INCONSISTENT_CONFIGURATION;
    return d->precision == DFTI_SINGLE ? compute_with<float>(d, forward, in, out)
                                       : compute_with<double>(d, forward, in, out);
}

}  // namespace zrv_dfti
