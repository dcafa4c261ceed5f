// The trust-region iteration of both least-squares solvers. Each Jacobian is factored once by a
// thin SVD (OpenBLAS's DGESVD); every trial step is then the exact minimiser of the linear model
// ||F + J s|| within the region ||s|| <= radius, a Levenberg-Marquardt step whose parameter is
// found by safeguarded Newton iterations on 1/||s(lambda)|| - 1/radius. With bounds, the
// variables held at a bound by the gradient are fixed, the others take that step, the result is
// projected onto the box and compared with a projected gradient (Cauchy) step; the better model
// decrease wins.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "trust_region.h"

namespace zrv_nls {
namespace {

enum Stage {
    kStart,       // reads x, asks for F(x)
    kNeedF0,      // reads F(x0), asks for J
    kNeedJ,       // reads J(x), asks for F at a trial point
    kNeedTrialF,  // reads F at the trial point, answers 0 (one iteration done)
    kAccepted,    // asks for J at the new point
    kRejected,    // asks for F at a shorter trial step
    kStopped,
};

constexpr double kDefaultRadius = 100;
constexpr double kDefaultStepPrecision = 1e-10;
constexpr double kAcceptRatio = 1e-4;

using Gesvd = void(const char *, const char *, const int *, const int *, double *, const int *, double *, double *,
                   const int *, double *, const int *, double *, const int *, int *, size_t, size_t);

Gesvd *gesvd() {
    static void *slot;
    return zrv_ref::cached_function<Gesvd>(slot, zrv_ref::OPENBLAS, "dgesvd_");
}

// Sums of squares in the x87 extended range, so no intermediate overflows or underflows.
double norm(const double *v, int count) {
    long double sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<long double>(v[i]) * v[i];
    return static_cast<double>(std::sqrt(sum));
}

double dot(const double *a, const double *b, int count) {
    long double sum = 0;
    for (int i = 0; i < count; ++i) sum += static_cast<long double>(a[i]) * b[i];
    return static_cast<double>(sum);
}

double clamp(const Solver &s, int j, double v) {
    if (!s.bounded) return v;
    return v < s.lower[j] ? s.lower[j] : (v > s.upper[j] ? s.upper[j] : v);
}

// js = J step; returns the model's decrease ||F||^2/2 - ||F + J step||^2/2 = -(g.step + ||J step||^2/2),
// written without the cancellation of the difference of squares.
double model_decrease(Solver &s, const double *step) {
    for (int i = 0; i < s.m; ++i) s.js[i] = 0;
    for (int j = 0; j < s.n; ++j) {
        const double sj = step[j];
        if (sj == 0) continue;
        const double *column = s.jac + static_cast<size_t>(j) * s.m;
        for (int i = 0; i < s.m; ++i) s.js[i] += column[i] * sj;
    }
    const double jn = norm(s.js, s.m);
    return -(dot(s.g, step, s.n) + 0.5 * jn * jn);
}

// The columns the step may move: with bounds, a variable at a bound whose gradient points out of
// the box stays there (a fixed variable always does).
void choose_free_columns(Solver &s) {
    s.free_count = 0;
    for (int j = 0; j < s.n; ++j) {
        if (s.bounded) {
            const bool at_lower = s.x[j] <= s.lower[j], at_upper = s.x[j] >= s.upper[j];
            if (s.lower[j] == s.upper[j] || (at_lower && s.g[j] > 0) || (at_upper && s.g[j] < 0)) continue;
        }
        s.free_columns[s.free_count++] = j;
    }
}

// The thin SVD of J's free columns, and c = U^T F. Returns DGESVD's info.
int factor(Solver &s) {
    const int m = s.m, nf = s.free_count, k = m < nf ? m : nf;
    if (nf == 0) return 0;
    for (int jf = 0; jf < nf; ++jf)
        std::memcpy(s.a + static_cast<size_t>(jf) * m, s.jac + static_cast<size_t>(s.free_columns[jf]) * m,
                    sizeof(double) * m);
    int info = 0;
    gesvd()("S", "S", &m, &nf, s.a, &m, s.sv, s.u, &m, s.vt, &k, s.work, &s.lwork, &info, 1, 1);
    if (info != 0) return info;
    for (int i = 0; i < k; ++i) s.c[i] = dot(s.u + static_cast<size_t>(i) * m, s.f, m);
    return 0;
}

// w(lambda)_i = sigma_i c_i / (sigma_i^2 + lambda); returns ||w|| and stores
// sum w_i^2 / (sigma_i^2 + lambda) (= -||w|| d||w||/dlambda) in *q.
double lm_coefficients(Solver &s, int k, double lambda, double *q) {
    long double sum = 0, qsum = 0;
    for (int i = 0; i < k; ++i) {
        const double d = s.sv[i] * s.sv[i] + lambda;
        s.w[i] = d > 0 ? s.sv[i] * s.c[i] / d : 0;
        sum += static_cast<long double>(s.w[i]) * s.w[i];
        if (d > 0) qsum += static_cast<long double>(s.w[i]) * s.w[i] / d;
    }
    *q = static_cast<double>(qsum);
    return static_cast<double>(std::sqrt(sum));
}

// The exact minimiser of ||F + J s|| over the free columns within the radius, into step (n).
void levenberg_marquardt_step(Solver &s, double *step) {
    const int m = s.m, nf = s.free_count, k = m < nf ? m : nf;
    for (int j = 0; j < s.n; ++j) step[j] = 0;
    if (nf == 0) return;
    // Gauss-Newton: the minimum-norm solution, singular values below the rank tolerance dropped.
    const double rank_tolerance = s.sv[0] * (m > nf ? m : nf) * DBL_EPSILON;
    long double sum = 0, qsum = 0;
    for (int i = 0; i < k; ++i) {
        s.w[i] = s.sv[i] > rank_tolerance ? s.c[i] / s.sv[i] : 0;
        sum += static_cast<long double>(s.w[i]) * s.w[i];
        if (s.w[i] != 0) qsum += static_cast<long double>(s.w[i]) * s.w[i] / (s.sv[i] * s.sv[i]);
    }
    double p = static_cast<double>(std::sqrt(sum)), q = static_cast<double>(qsum);
    if (p > s.radius) {
        // ||w(lambda)|| falls from p to 0 as lambda grows; at ||J^T F|| / radius it is below the
        // radius. Newton's method on 1/||w|| - 1/radius (concave in lambda) approaches the root
        // from the left; the bracket catches what rounding throws out of it.
        const double tolerance = s.eps[5] > 0 ? (s.eps[5] < 0.5 ? s.eps[5] : 0.5) : kDefaultStepPrecision;
        long double gsum = 0;
        for (int i = 0; i < k; ++i) gsum += static_cast<long double>(s.sv[i] * s.c[i]) * (s.sv[i] * s.c[i]);
        double lo = 0, hi = static_cast<double>(std::sqrt(gsum)) / s.radius, lambda = 0;
        bool converged = false;
        for (int it = 0; it < s.iter2 && !converged; ++it) {
            double next = lambda + (p - s.radius) / s.radius * (p / q) * p;
            if (!(next > lo && next < hi)) {
                next = std::sqrt(lo * hi);
                if (!(next > 1e-3 * hi)) next = 1e-3 * hi;
            }
            lambda = next;
            p = lm_coefficients(s, k, lambda, &q);
            converged = std::fabs(p - s.radius) <= tolerance * s.radius;
            if (p > s.radius)
                lo = lambda;
            else
                hi = lambda;
        }
        // Out of iterations: the bracket's right end keeps the step inside the region.
        if (!converged) lm_coefficients(s, k, hi, &q);
    }
    for (int jf = 0; jf < nf; ++jf) {
        const double *v = s.vt + static_cast<size_t>(jf) * k;
        step[s.free_columns[jf]] = -dot(v, s.w, k);
    }
}

// The projected gradient step along -g over the free columns, to the model's minimiser along
// -g or the region's edge, halved until the projected step decreases the model. Returns its
// model decrease (0 when there is none).
double cauchy_step(Solver &s, double *step) {
    for (int j = 0; j < s.n; ++j) step[j] = 0;
    for (int jf = 0; jf < s.free_count; ++jf) step[s.free_columns[jf]] = -s.g[s.free_columns[jf]];
    const double dn = norm(step, s.n);
    if (dn == 0) return 0;
    model_decrease(s, step);
    const double jdn = norm(s.js, s.m);
    double t = s.radius / dn;
    if (jdn > 0 && (dn / jdn) * (dn / jdn) < t) t = (dn / jdn) * (dn / jdn);
    for (int j = 0; j < s.n; ++j) s.trial[j] = step[j];  // the direction
    for (int halving = 0; halving < 60; ++halving, t *= 0.5) {
        for (int j = 0; j < s.n; ++j) step[j] = clamp(s, j, s.x[j] + t * s.trial[j]) - s.x[j];
        const double decrease = model_decrease(s, step);
        if (decrease > 0) return decrease;
    }
    for (int j = 0; j < s.n; ++j) step[j] = 0;
    return 0;
}

void finish(Solver &s, Stop code, int *request) {
    s.stop = code;
    s.stage = kStopped;
    *request = -code;
}

// The next trial point into io_x, or a stop. Rounds the point as the caller stores it (float for
// the single-precision forms), so that the model and the tests see the step actually taken.
void propose(Solver &s, int *request, unsigned *outputs) {
    if (s.iterations >= s.iter1) return finish(s, kIterationLimit, request);
    if (s.radius < s.eps[0]) return finish(s, kSmallRegion, request);
    levenberg_marquardt_step(s, s.s);
    if (s.bounded) {
        for (int j = 0; j < s.n; ++j) s.s[j] = clamp(s, j, s.x[j] + s.s[j]) - s.x[j];
        // cauchy_step uses s.trial for its direction and leaves the step in s.io_x meanwhile.
        const double projected = model_decrease(s, s.s);
        const double gradient = cauchy_step(s, s.io_x);
        if (gradient > projected) std::memcpy(s.s, s.io_x, sizeof(double) * s.n);
    }
    for (int j = 0; j < s.n; ++j) {
        double v = clamp(s, j, s.x[j] + s.s[j]);
        if (s.single) v = clamp(s, j, static_cast<float>(v));
        s.io_x[j] = v;
        s.s[j] = v - s.x[j];
    }
    s.step_norm = norm(s.s, s.n);
    if (s.step_norm == 0 || s.step_norm < s.eps[3]) return finish(s, kSmallStep, request);
    s.predicted = model_decrease(s, s.s);
    for (int i = 0; i < s.m; ++i) s.js[i] += s.f[i];
    const double model_norm = norm(s.js, s.m);
    const double decrease = s.fnorm + model_norm > 0 ? 2 * s.predicted / (s.fnorm + model_norm) : 0;
    if (decrease < s.eps[4]) return finish(s, kSmallDecrease, request);
    s.stage = kNeedTrialF;
    *request = 1;
    *outputs |= kX;
}

// F at the trial point: accept or reject it, adapt the radius.
void judge_trial(Solver &s, int *request, unsigned *outputs) {
    ++s.iterations;
    const bool finite = all_finite(s.io_f, s.m);
    const double trial_norm = finite ? norm(s.io_f, s.m) : HUGE_VAL;
    const double actual = finite ? 0.5 * (s.fnorm - trial_norm) * (s.fnorm + trial_norm) : -HUGE_VAL;
    const double ratio = s.predicted > 0 ? actual / s.predicted : -1;
    if (ratio < 0.25)
        s.radius = 0.25 * s.step_norm;
    else if (ratio > 0.75 && s.step_norm >= 0.99 * s.radius)
        s.radius *= 2;
    if (ratio > kAcceptRatio) {
        std::memcpy(s.x, s.io_x, sizeof(double) * s.n);
        std::memcpy(s.f, s.io_f, sizeof(double) * s.m);
        s.fnorm = s.r2 = trial_norm;
        s.stage = kAccepted;
    } else {
        // The caller's x and fvec return to the current point.
        std::memcpy(s.io_x, s.x, sizeof(double) * s.n);
        std::memcpy(s.io_f, s.f, sizeof(double) * s.m);
        *outputs |= kX | kF;
        s.stage = kRejected;
    }
    *request = 0;
}

// The Jacobian at the current point: the singularity test, the gradient and the factorisation.
void take_jacobian(Solver &s, int *request, unsigned *outputs) {
    for (int j = 0; j < s.n; ++j)
        if (norm(s.jac + static_cast<size_t>(j) * s.m, s.m) < s.eps[2]) return finish(s, kSingularJacobian, request);
    for (int j = 0; j < s.n; ++j) s.g[j] = dot(s.jac + static_cast<size_t>(j) * s.m, s.f, s.m);
    choose_free_columns(s);
    // DGESVD fails only when its QR iteration does not converge: no usable step then.
    if (factor(s) != 0) return finish(s, kSingularJacobian, request);
    propose(s, request, outputs);
}

bool start(Solver &s, unsigned *outputs) {
    if (!all_finite(s.io_x, s.n)) return false;
    if (s.bounded) {
        for (int j = 0; j < s.n; ++j)
            if (std::isnan(s.lower[j]) || std::isnan(s.upper[j]) || s.lower[j] > s.upper[j]) return false;
        // The solver works inside the box: a start outside is moved onto it.
        for (int j = 0; j < s.n; ++j) {
            const double v = clamp(s, j, s.io_x[j]);
            if (v != s.io_x[j]) *outputs |= kX;
            s.io_x[j] = v;
        }
    }
    std::memcpy(s.x, s.io_x, sizeof(double) * s.n);
    return true;
}

size_t align16(size_t bytes) { return (bytes + 15) & ~static_cast<size_t>(15); }

}  // namespace

int create_solver(Solver **out, uint32_t mark, bool bounded, bool single, int n, int m, void *x, const double *eps,
                  int iter1, int iter2, double rs) {
    *out = nullptr;
    if (n <= 0 || m <= 0 || x == nullptr || eps == nullptr || iter1 < 0 || iter2 < 0) return kInvalidOption;
    const int k = m < n ? m : n;
    // DGESVD's work space for all n columns is enough for any subset of them.
    int lwork = -1, info = 0;
    double query = 0, dummy = 0;
    gesvd()("S", "S", &m, &n, &dummy, &m, &dummy, &dummy, &m, &dummy, &k, &query, &lwork, &info, 1, 1);
    lwork = static_cast<int>(query);
    const int minimum = 5 * k > 3 * k + (m > n ? m : n) ? 5 * k : 3 * k + (m > n ? m : n);
    if (info != 0 || lwork < minimum) lwork = minimum;
    const long long nn = n, mm = m, kk = k;
    const long long doubles = 8 * nn + 4 * mm + 2 * mm * nn + mm * kk + kk * nn + 3 * kk + lwork;
    const size_t head = align16(sizeof(Solver)), data = bytes_of(doubles, sizeof(double)),
                 ints = bytes_of(nn, sizeof(int));
    if (data == 0 || ints == 0 || head + data + ints < data) return kOutOfMemory;
    void *block = std::calloc(1, head + data + ints);
    if (block == nullptr) return kOutOfMemory;
    auto *s = static_cast<Solver *>(block);
    double *p = reinterpret_cast<double *>(static_cast<char *>(block) + head);
    auto take = [&p](long long count) {
        double *a = p;
        p += count;
        return a;
    };
    s->x = take(n);
    s->f = take(m);
    s->io_x = take(n);
    s->io_f = take(m);
    s->jac = take(mm * nn);
    s->a = take(mm * nn);
    s->u = take(mm * kk);
    s->vt = take(kk * nn);
    s->sv = take(k);
    s->c = take(k);
    s->w = take(k);
    s->g = take(n);
    s->s = take(n);
    s->trial = take(n);
    s->js = take(m);
    s->lower = take(n);
    s->upper = take(n);
    s->work = take(lwork);
    s->free_columns = reinterpret_cast<int *>(p);
    s->mark = mark;
    s->n = n;
    s->m = m;
    s->bounded = bounded;
    s->single = single;
    s->x_caller = x;
    for (int i = 0; i < 6; ++i) s->eps[i] = eps[i];
    s->iter1 = iter1;
    s->iter2 = iter2;
    s->radius = rs > 0 && std::isfinite(rs) ? rs : kDefaultRadius;
    s->stage = kStart;
    s->lwork = lwork;
    *out = s;
    return kSuccess;
}

unsigned solver_inputs(const Solver &s) {
    switch (s.stage) {
    case kStart: return kX;
    case kNeedF0:
    case kNeedTrialF: return kF;
    case kNeedJ: return kJ;
    default: return 0;
    }
}

int solver_step(Solver &s, int *request, unsigned *outputs) {
    *outputs = 0;
    switch (s.stage) {
    case kStart:
        if (!start(s, outputs)) return kInvalidOption;
        s.stage = kNeedF0;
        *request = 1;
        break;
    case kNeedF0:
        // A start where F is not finite gives nothing to compare with: the caller must fix it.
        if (!all_finite(s.io_f, s.m)) return kInvalidOption;
        std::memcpy(s.f, s.io_f, sizeof(double) * s.m);
        s.fnorm = s.r1 = s.r2 = norm(s.f, s.m);
        if (s.fnorm < s.eps[1]) {
            finish(s, kSmallResidual, request);
            break;
        }
        s.stage = kNeedJ;
        *request = 2;
        break;
    case kNeedJ:
        if (!all_finite(s.jac, static_cast<size_t>(s.m) * s.n)) return kInvalidOption;
        take_jacobian(s, request, outputs);
        break;
    case kNeedTrialF: judge_trial(s, request, outputs); break;
    case kAccepted:
        if (s.fnorm < s.eps[1]) {
            finish(s, kSmallResidual, request);
            break;
        }
        s.stage = kNeedJ;
        *request = 2;
        break;
    case kRejected: propose(s, request, outputs); break;
    default: *request = -s.stop; break;
    }
    return kSuccess;
}

void destroy_solver(Solver *s) {
    s->mark = 0;
    std::free(s);
}

}  // namespace zrv_nls
