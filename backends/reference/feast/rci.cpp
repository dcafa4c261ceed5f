// The reverse-communication core: subspace iteration with the contour-integral filter
//   Q = (1 / 2 pi i) oint (z B - A)^-1 B Y dz
// by Gauss-Legendre points on the upper half of a circle over [emin, emax] (the lower half is the
// conjugate: twice the real component for real symmetric problems, the conjugate-transposed solve for
// Hermitian ones), a Rayleigh-Ritz step, and the residuals of the Ritz pairs. The caller does
// every factorisation, solve and product (ijob 10/11, 20/21, 30, 40); the position in the
// iteration lives in reserved fpm entries between calls, so no state is kept elsewhere.
#include <cmath>
#include <cstdio>
#include <limits>

#include "feast.h"
#include "lapack.h"

namespace zrv_feast {

namespace {

// Reserved fpm entries holding the iteration's position between calls.
enum State { kMagic = 40, kPhase, kPass, kPoint, kRank, kSize, kSubspace, kTraceLow, kTraceHigh };
// What the last request was; the caller returns with the same ijob.
enum Phase { kInitB = 1, kFactor, kSolve, kFactorH, kSolveH, kBasisB, kReduceA, kReduceB, kResidualA, kResidualB };
constexpr int kRequest[] = {0, 40, 10, 11, 20, 21, 40, 30, 40, 30, 40};
constexpr int kMagicBase = 0x5a460000;

// The contour's shape: vertical over horizontal half axis. 1 is the half circle (see the docs).
constexpr double kEllipseRatio = 1.0;

template <typename T>
int magic() {
    return kMagicBase + (std::is_same<Real<T>, float>::value ? 1 : 2) + (kComplex<T> ? 4 : 0);
}

// A +-1 entry of the start block (column J of pass-dependent block SEED), regenerated on demand.
double sign(unsigned seed, int i, int j) {
    uint32_t h =
        seed * 0x9e3779b9u ^ (static_cast<uint32_t>(i) * 0x85ebca6bu) ^ (static_cast<uint32_t>(j) * 0xc2b2ae35u);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return (h & 1u) ? 1.0 : -1.0;
}

// Contour point E and the weight of its (z B - A)^-1 term in the real-component form.
void contour_point(int points, int e, double emin, double emax, c16 *z, c16 *weight) {
    double x, w;
    gauss_legendre(points, e, &x, &w);
    const double pi = 3.14159265358979323846, theta = pi / 2 * (1 + x);
    const double c = (emin + emax) / 2, r = (emax - emin) / 2;
    *z = c16(c + r * std::cos(theta), kEllipseRatio * r * std::sin(theta));
    // (pi/2) w * (1 / (2 pi i)) * z'(theta), doubled for the conjugate half.
    *weight = c16(kEllipseRatio * r * std::cos(theta), r * std::sin(theta)) * (w / 2);
}

template <typename T>
struct Args {
    int n, m0;
    T *work, *aq, *sq, *q;
    Complex<T> *workc;
    Real<T> *lambda, *res;
    int *fpm;
    double emin, emax;
    size_t size() const { return static_cast<size_t>(n) * m0; }
};

void set_range(int *fpm, int first, int count) {
    fpm[kFirstColumn] = first + 1;
    fpm[kColumns] = count;
}

template <typename T>
void copy_work_to_workc(const Args<T> &a) {
    for (size_t i = 0; i < a.size(); ++i) a.workc[i] = Complex<T>(a.work[i]);
}

// Requests the factorisation at the current contour point.
template <typename T>
int request_factor(const Args<T> &a, Complex<T> *ze) {
    c16 z, w;
    contour_point(a.fpm[kPoints], a.fpm[kPoint], a.emin, a.emax, &z, &w);
    *ze = narrow<Complex<T>>(z);
    a.fpm[kPhase] = kFactor;
    return 10;
}

template <typename T>
int begin_sweep(const Args<T> &a, Complex<T> *ze) {
    for (size_t i = 0; i < a.size(); ++i) a.q[i] = T(0);
    a.fpm[kPoint] = 0;
    return request_factor(a, ze);
}

// Adds WEIGHT * workc (its real component for real T) to Q.
template <typename T>
void accumulate(const Args<T> &a, c16 weight) {
    for (size_t i = 0; i < a.size(); ++i) {
        const c16 v = weight * widen<c16>(a.workc[i]);
        if constexpr (kComplex<T>)
            a.q[i] = narrow<T>(widen<c16>(a.q[i]) + v);
        else
            a.q[i] = static_cast<T>(a.q[i] + v.real());
    }
}

// OUT (k x k of leading dimension m0) := Q^H P for the first K columns of Q and P = work.
template <typename T>
bool project(const Args<T> &a, int k, T *out) {
    using W = Wide<T>;
    const size_t size = static_cast<size_t>(a.n) * k;
    Buffer<W> q(size), p(size), r(static_cast<size_t>(k) * k);
    if (!q || !p || !r) return false;
    for (size_t i = 0; i < size; ++i) {
        q[i] = widen<W>(a.q[i]);
        p[i] = widen<W>(a.work[i]);
    }
    gemm<W>(kComplex<T> ? 'C' : 'T', k, k, a.n, q, a.n, p, a.n, r, k);
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i)
            out[i + static_cast<size_t>(j) * a.m0] = narrow<T>(r[i + static_cast<size_t>(j) * k]);
    return true;
}

// The Rayleigh-Ritz step on Q's first K columns (aq and sq hold their projections). BASIS: only
// B-orthonormalise them (Q's first fpm[kRank] columns become the basis). Otherwise: the Ritz
// vectors into Q (inside the interval first, then the others, both ascending), the rest of the
// m0 columns zero. Returns 0 or an info.
template <typename T>
int reduce(const Args<T> &a, int k, bool basis) {
    using W = Wide<T>;
    const size_t kk = static_cast<size_t>(k) * k, size = static_cast<size_t>(a.n) * k;
    Buffer<W> aq(kk), sq(kk), q(size);
    Buffer<double> lambda(k);
    Buffer<int> order(k);
    if (!aq || !sq || !q || !lambda || !order) return kAllocation;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i) {
            aq[i + static_cast<size_t>(j) * k] = widen<W>(a.aq[i + static_cast<size_t>(j) * a.m0]);
            sq[i + static_cast<size_t>(j) * k] = widen<W>(a.sq[i + static_cast<size_t>(j) * a.m0]);
        }
    for (size_t i = 0; i < size; ++i) q[i] = widen<W>(a.q[i]);
    // The basis step drops what the filter has all but removed: those directions' B-inner
    // products are mostly rounding. The second Gram matrix is close to I.
    const double eps = std::numeric_limits<Real<T>>::epsilon();
    int kept = 0;
    const int status = k == 0 ? 0
                              : rayleigh_ritz<W>(a.n, k, basis ? nullptr : aq.get(), sq, q, lambda, &kept,
                                                 std::pow(eps, 0.75), std::sqrt(eps));
    if (status != 0) return status;
    a.fpm[kRank] = kept;
    if (basis) {
        for (size_t i = 0; i < static_cast<size_t>(a.n) * kept; ++i) a.q[i] = narrow<T>(q[i]);
        return 0;
    }
    int count = 0;
    for (int pass_inside = 1; pass_inside >= 0; --pass_inside)
        for (int j = 0; j < kept; ++j) {
            const bool inside = lambda[j] >= a.emin && lambda[j] <= a.emax;
            if (inside == (pass_inside == 1)) order[count++] = j;
        }
    for (int j = 0; j < kept; ++j) {
        const W *from = q + static_cast<size_t>(order[j]) * a.n;
        T *to = a.q + static_cast<size_t>(j) * a.n;
        for (int i = 0; i < a.n; ++i) to[i] = narrow<T>(from[i]);
        a.lambda[j] = static_cast<Real<T>>(lambda[order[j]]);
    }
    // Dropped directions stay dropped: fresh columns would bring back, at the filter's level,
    // the nearest outside eigenvectors that the dropped directions stood for, and cap the
    // accuracy there; a direction is only dropped once its filter value makes it negligible.
    for (size_t i = static_cast<size_t>(a.n) * kept; i < a.size(); ++i) a.q[i] = T(0);
    return 0;
}

double load_trace(const int *fpm) {
    double t;
    std::memcpy(&t, fpm + kTraceLow, sizeof t);
    return t;
}
void store_trace(int *fpm, double t) { std::memcpy(fpm + kTraceLow, &t, sizeof t); }

// With A X in workc (as T) and B X in work: residuals, Rayleigh quotients of the filler columns,
// the count inside, and the decision. Returns the next ijob; sets *info when done.
template <typename T>
int assess(const Args<T> &a, Complex<T> *ze, Real<T> *epsout, int *loop, int *m, int *info, bool single) {
    const T *ax = reinterpret_cast<const T *>(a.workc);
    const int k = a.fpm[kRank], pass = a.fpm[kPass];
    const double alpha = std::fmax(std::fabs(a.emin), std::fabs(a.emax));
    int inside = 0;
    double trace = 0, worst = 0;
    for (int j = 0; j < a.m0; ++j) {
        const size_t c = static_cast<size_t>(j) * a.n;
        double lambda = a.lambda[j];
        if (j >= k) {
            c16 num = 0, den = 0;
            for (int i = 0; i < a.n; ++i) {
                num += std::conj(widen<c16>(a.q[c + i])) * widen<c16>(ax[c + i]);
                den += std::conj(widen<c16>(a.q[c + i])) * widen<c16>(a.work[c + i]);
            }
            lambda = den.real() > 0 ? num.real() / den.real() : 0;
            a.lambda[j] = static_cast<Real<T>>(lambda);
        }
        double r = 0, b = 0;
        for (int i = 0; i < a.n; ++i) {
            r += std::abs(widen<c16>(ax[c + i]) - lambda * widen<c16>(a.work[c + i]));
            b += std::abs(widen<c16>(a.work[c + i]));
        }
        const double residual = b > 0 ? r / (alpha * b) : (r > 0 ? std::numeric_limits<Real<T>>::max() : 0);
        a.res[j] = static_cast<Real<T>>(std::fmin(residual, std::numeric_limits<Real<T>>::max()));
        if (j < k && lambda >= a.emin && lambda <= a.emax) {
            ++inside;
            trace += lambda;
            worst = std::fmax(worst, residual);
        }
    }
    *m = inside;
    *loop = pass;
    const double change = std::fabs(trace - load_trace(a.fpm)) / alpha;
    const double measure = a.fpm[kCriterion] == 0 ? change : worst;
    *epsout = static_cast<Real<T>>(measure);
    if (a.fpm[kPrint] == 1)
        std::printf("Extended eigensolver: loop %d, %d in [%g, %g], %s %.3e\n", pass, inside, a.emin, a.emax,
                    a.fpm[kCriterion] == 0 ? "trace change" : "largest residual", measure);
    const double tol = std::pow(10.0, -a.fpm[single ? kTolSingle : kTolDouble]);
    const bool last = pass >= a.fpm[kMaxLoops];
    auto finish = [&](int code) {
        *info = code;
        a.fpm[kMagic] = 0;
        return 0;
    };
    if (inside == 0 && (pass >= 1 || last)) return finish(kNoEigenvalue);
    if (pass >= 1 && inside == a.m0 && a.m0 < a.n) return finish(kSubspaceTooSmall);
    const bool converged = a.fpm[kCriterion] == 0 ? pass >= 1 && change < tol : worst < tol;
    if (converged) {
        // The eigenvectors returned must be B-orthonormal: a product that is not B's shows here.
        double deviation = 0;
        for (int j = 0; j < inside; ++j)
            for (int l = 0; l < inside; ++l) {
                c16 g = 0;
                for (int i = 0; i < a.n; ++i)
                    g += std::conj(widen<c16>(a.q[static_cast<size_t>(j) * a.n + i])) *
                         widen<c16>(a.work[static_cast<size_t>(l) * a.n + i]);
                deviation = std::fmax(deviation, std::abs(g - (j == l ? 1.0 : 0.0)));
            }
        const double allowed = 10 * std::sqrt(std::numeric_limits<Real<T>>::epsilon());
        return finish(deviation > allowed ? kNotOrthonormal : kSuccess);
    }
    if (last) return finish(kNoConvergence);
    // Next pass: B X (in work) is the right-hand side block.
    store_trace(a.fpm, trace);
    a.fpm[kPass] = pass + 1;
    return begin_sweep(a, ze);
}

// Whether the call continues the run this fpm started (same precision, sizes, and the request
// the caller answers).
template <typename T>
bool continues(int ijob, int n, int m0, const int *fpm) {
    if (fpm[kMagic] != magic<T>() || fpm[kSize] != n || fpm[kSubspace] != m0) return false;
    const int phase = fpm[kPhase];
    return phase >= kInitB && phase <= kResidualB && kRequest[phase] == ijob;
}

}  // namespace

template <typename T>
void rci(int *ijob, const int *n, Complex<T> *ze, T *work, Complex<T> *workc, T *aq, T *sq, int *fpm, Real<T> *epsout,
         int *loop, const Real<T> *emin, const Real<T> *emax, const int *m0, Real<T> *lambda, T *q, int *m,
         Real<T> *res, int *info, bool single) {
    if (ijob == nullptr || info == nullptr) return;
    const void *required[] = {n, ze, work, workc, aq, sq, fpm, epsout, loop, emin, emax, m0, lambda, q, m, res};
    for (int i = 0; i < 16; ++i)
        if (required[i] == nullptr) {
            *info = bad_argument(i + 2);
            *ijob = 0;
            return;
        }
    *info = 0;
    Args<T> a{*n, *m0, work, aq, sq, q, workc, lambda, res, fpm, double(*emin), double(*emax)};
    if (*ijob == -1) {
        const int status = check_common(a.n, a.m0, a.emin, a.emax, fpm, single, false, false);
        if (status != 0) {
            *info = status;
            *ijob = 0;
            return;
        }
        fpm[kMagic] = magic<T>();
        fpm[kSize] = a.n;
        fpm[kSubspace] = a.m0;
        fpm[kPass] = 0;
        fpm[kRank] = 0;
        store_trace(fpm, 0);
        *loop = 0;
        set_range(fpm, 0, a.m0);
        if (fpm[kUserSubspace] == 1 && fpm[kMode] != 2) {
            fpm[kPhase] = kInitB;
            *ijob = 40;
            return;
        }
        // The stochastic estimate needs this block again: sign() regenerates it.
        for (int j = 0; j < a.m0; ++j)
            for (int i = 0; i < a.n; ++i)
                work[static_cast<size_t>(j) * a.n + i] = T(static_cast<Real<T>>(sign(1, i, j)));
        *ijob = begin_sweep(a, ze);
        return;
    }
    if (!continues<T>(*ijob, a.n, a.m0, fpm)) {
        *info = bad_argument(1);
        *ijob = 0;
        return;
    }
    auto fail = [&](int code) {
        *info = code;
        fpm[kMagic] = 0;
        *ijob = 0;
    };
    c16 z, weight;
    contour_point(fpm[kPoints], fpm[kPoint], a.emin, a.emax, &z, &weight);
    switch (fpm[kPhase]) {
    case kInitB:  // B times the caller's subspace is the first right-hand side block.
        *ijob = begin_sweep(a, ze);
        return;
    case kFactor:
        copy_work_to_workc(a);
        fpm[kPhase] = kSolve;
        *ijob = 11;
        return;
    case kSolve:
    case kSolveH:
        if (!kComplex<T>) {
            accumulate(a, weight);
        } else if (fpm[kPhase] == kSolve) {
            accumulate(a, weight / 2.0);
            fpm[kPhase] = kFactorH;
            *ijob = 20;
            return;
        } else {
            accumulate(a, std::conj(weight) / 2.0);
        }
        if (++fpm[kPoint] < fpm[kPoints]) {
            *ijob = request_factor(a, ze);
            return;
        }
        if (fpm[kMode] == 1) {  // only the subspace
            *m = 0;
            fail(kSubspaceOnly);
            return;
        }
        set_range(fpm, 0, a.m0);
        fpm[kPhase] = kBasisB;
        *ijob = 40;
        return;
    case kFactorH:
        copy_work_to_workc(a);
        fpm[kPhase] = kSolveH;
        *ijob = 21;
        return;
    case kBasisB: {
        if (!project(a, a.m0, sq)) return fail(kAllocation);
        if (fpm[kMode] == 2) {
            // E[r^H B Q r] over the +-1 columns r is the trace of the projector onto the eigenspace:
            // the number of eigenvalues inside.
            double sum = 0;
            for (int j = 0; j < a.m0; ++j)
                for (int i = 0; i < a.n; ++i)
                    sum += sign(1, i, j) * real(widen<Wide<T>>(work[static_cast<size_t>(j) * a.n + i]));
            *m = static_cast<int>(std::lround(std::fmax(sum / a.m0, 0.0)));
            return fail(kEstimateOnly);
        }
        const int status = reduce(a, a.m0, true);
        if (status != 0) return fail(status);
        set_range(fpm, 0, fpm[kRank]);
        fpm[kPhase] = kReduceA;
        *ijob = 30;
        if (fpm[kRank] > 0) return;
        // Nothing passed the filter: the residual step sees zero columns.
        const int fresh = reduce(a, 0, false);
        if (fresh != 0) return fail(fresh);
        set_range(fpm, 0, a.m0);
        fpm[kPhase] = kResidualA;
        return;
    }
    case kReduceA:
        if (!project(a, fpm[kRank], aq)) return fail(kAllocation);
        fpm[kPhase] = kReduceB;
        *ijob = 40;
        return;
    case kReduceB: {
        if (!project(a, fpm[kRank], sq)) return fail(kAllocation);
        const int status = reduce(a, fpm[kRank], false);
        if (status != 0) return fail(status);
        set_range(fpm, 0, a.m0);
        fpm[kPhase] = kResidualA;
        *ijob = 30;
        return;
    }
    case kResidualA:
        std::memcpy(reinterpret_cast<T *>(workc), work, a.size() * sizeof(T));
        set_range(fpm, 0, a.m0);
        fpm[kPhase] = kResidualB;
        *ijob = 40;
        return;
    case kResidualB: *ijob = assess(a, ze, epsout, loop, m, info, single); return;
    }
}

template void rci<float>(int *, const int *, c8 *, float *, c8 *, float *, float *, int *, float *, int *,
                         const float *, const float *, const int *, float *, float *, int *, float *, int *, bool);
template void rci<double>(int *, const int *, c16 *, double *, c16 *, double *, double *, int *, double *, int *,
                          const double *, const double *, const int *, double *, double *, int *, double *, int *,
                          bool);
template void rci<c8>(int *, const int *, c8 *, c8 *, c8 *, c8 *, c8 *, int *, float *, int *, const float *,
                      const float *, const int *, float *, c8 *, int *, float *, int *, bool);
template void rci<c16>(int *, const int *, c16 *, c16 *, c16 *, c16 *, c16 *, int *, double *, int *, const double *,
                       const double *, const int *, double *, c16 *, int *, double *, int *, bool);

}  // namespace zrv_feast

using zrv_feast::c16;
using zrv_feast::c8;

// The published RCI forms: the caller's own precision throughout.
#define ZRV_FEAST_RCI(NAME, T, SINGLE)                                                                                 \
    ZRV_REF_EXPORT void NAME(int *ijob, const int *n, zrv_feast::Complex<T> *ze, T *work,                              \
                             zrv_feast::Complex<T> *workc, T *aq, T *sq, int *fpm, zrv_feast::Real<T> *epsout,         \
                             int *loop, const zrv_feast::Real<T> *emin, const zrv_feast::Real<T> *emax, const int *m0, \
                             zrv_feast::Real<T> *lambda, T *q, int *m, zrv_feast::Real<T> *res, int *info) {           \
        zrv_feast::rci<T>(ijob, n, ze, work, workc, aq, sq, fpm, epsout, loop, emin, emax, m0, lambda, q, m, res,      \
                          info, SINGLE);                                                                               \
    }
ZRV_FEAST_RCI(SFEAST_SRCI, float, true)
ZRV_FEAST_RCI(DFEAST_SRCI, double, false)
ZRV_FEAST_RCI(CFEAST_HRCI, c8, true)
ZRV_FEAST_RCI(ZFEAST_HRCI, c16, false)
