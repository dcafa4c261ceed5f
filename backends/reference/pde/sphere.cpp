// The Helmholtz solvers on the sphere: -Δu + q·u = f with
//   Δu = 1/sin²θ · ∂²u/∂φ² + 1/sinθ · ∂/∂θ(sinθ · ∂u/∂θ)
// on the uniform grid φ_i = ap + i·hφ (i = 0..np), θ_j = at + j·hθ (j = 0..nt), φ fastest in f.
//   ?_sph_p:  periodic in φ (the cosine and sine halves of the real DFT); an end of the θ range at a
//             pole (θ = 0 or π) is a pole: one value there, its equation the flux balance of the
//             polar cap of radius hθ/2; any other end of the θ range takes f's values there as
//             Dirichlet values.
//   ?_sph_np: Dirichlet on the whole boundary of [ap,bp]×[at,bt], the values in f's boundary
//             points (sine transform along φ).
// The flux form in θ (sinθ at the half steps) keeps the scheme second order and conservative. After
// the transform along φ each mode is a tridiagonal system in θ, solved by elimination. On the whole
// sphere with q = 0 the constant is free: the solution of least Euclidean norm over the unknowns
// (each pole once) is returned with the published warning.
//
// ipar as the Cartesian solvers ([0] status, [1]/[2] switches, [10] np, [11] nt; [21]/[22] this
// implementation's marks); dpar: [0] bp-ap, [1] bt-at, [2] at, [3] q. The handles hold the solver
// object (for ?_sph_p both the same one).
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>

#include "line_transform.h"
#include "solver_common.h"

namespace zrv_pde {
namespace {

// Message lines (zero-based notation): counts, lengths, parity, and the spherical solvers' set.
constexpr int kMsgPhiIntervals = 23, kMsgThetaIntervals = 28, kMsgPhiEven = 46;  // 5, 5, 4 lines
constexpr int kMsgPhiLength = 64, kMsgThetaLength = 69;                          // 5 lines each
constexpr int kMsgNotReady = 124, kMsgNoCommit = 127;                            // 3, 2 lines
constexpr int kMsgDivision = 179, kMsgMemory = 181, kMsgDegenerate = 190;        // 2 lines each
constexpr int kMsgAltered = 192, kMsgNegativeQ = 194;                            // 2, 3 lines

template <typename T>
struct Precision;
template <>
struct Precision<double> {
    static constexpr int kMark = 0x53440000;
    static constexpr unsigned kMagic = 0x53504844u;
};
template <>
struct Precision<float> {
    static constexpr int kMark = 0x53530000;
    static constexpr unsigned kMagic = 0x53504853u;
};

int mark_of(bool periodic, int mark) { return mark | (periodic ? 1 : 2); }

template <typename T>
struct Sphere : SolverBase {
    bool periodic = true;
    int np = 0, nt = 0;
    T length_phi = 0, length_theta = 0, theta0 = 0, q = 0;
    bool pole[2] = {false, false};  // the θ range's ends at the poles (periodic only)
    LineTransform<T> line;          // along φ
    double *eigenvalue = nullptr;   // per φ position, 4/hφ²·sin²(...)
    double *sine = nullptr;         // sinθ at the half steps j-1/2, j = 0..nt+1 (2·nt+3 entries)
    T *work = nullptr, *row = nullptr;
    double *a = nullptr, *b = nullptr, *c = nullptr, *rhs = nullptr;  // one tridiagonal system in θ
};

template <typename T>
void destroy_sphere(SolverBase *base) {
    auto *s = static_cast<Sphere<T> *>(base);
    s->line.destroy();
    for (double *p : {s->eigenvalue, s->sine, s->a, s->b, s->c, s->rhs}) std::free(p);
    std::free(s->work);
    std::free(s->row);
    s->magic = 0;
    delete s;
}

const double kPi = 3.14159265358979323846;

// Within single precision's rounding of π.
bool at_pole(double theta) { return std::fabs(std::sin(theta)) < 1e-6; }

template <typename T>
bool check_parameters(const int *ipar, const T *dpar, bool periodic) {
    if (ipar[10] < 1) {
        solver_error(ipar, kMsgPhiIntervals, 5, {Number(ipar[10]).text});
        return false;
    }
    if (ipar[11] < 2) {
        solver_error(ipar, kMsgThetaIntervals, 5, {Number(ipar[11]).text});
        return false;
    }
    if (periodic && ipar[10] % 2 != 0) {
        solver_error(ipar, kMsgPhiEven, 4, {Number(ipar[10]).text});
        return false;
    }
    if (!(dpar[0] > 0)) {
        solver_error(ipar, kMsgPhiLength, 5, {}, {double(dpar[0])});
        return false;
    }
    // θ within [0, π] (the poles included).
    const double slack = 1e-6;
    if (!(dpar[1] > 0) || !(dpar[2] >= -slack) || !(double(dpar[2]) + double(dpar[1]) <= kPi + slack)) {
        solver_error(ipar, kMsgThetaLength, 5, {}, {double(dpar[1])});
        return false;
    }
    return true;
}

template <typename T>
void init(bool periodic, const T *ap, const T *bp, const T *at, const T *bt, const int *np, const int *nt, const T *q,
          int *ipar, T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (ap == nullptr || bp == nullptr || at == nullptr || bt == nullptr || np == nullptr || nt == nullptr ||
        q == nullptr || ipar == nullptr || dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    for (int i = 0; i < 128; ++i) ipar[i] = 0;
    ipar[1] = ipar[2] = 1;
    ipar[10] = *np;
    ipar[11] = *nt;
    dpar[0] = *bp - *ap;
    dpar[1] = *bt - *at;
    dpar[2] = *at;
    dpar[3] = *q;
    if (!check_parameters(ipar, dpar, periodic)) return finish(ipar, stat, kBadInput);
    int result = kOk;
    if (*q < 0) {
        solver_warning(ipar, kMsgNegativeQ, 3, {}, {double(*q)});
        result = kWarning;
    }
    ipar[kInitMark] = mark_of(periodic, Precision<T>::kMark);
    finish(ipar, stat, result);
}

template <typename T>
Sphere<T> *committed(void *const *handle, const int *ipar, bool periodic) {
    return static_cast<Sphere<T> *>(
        committed_base(handle, ipar, mark_of(periodic, Precision<T>::kMark), Precision<T>::kMagic));
}

template <typename T>
int build(Sphere<T> &s, const int *ipar, const T *dpar, bool periodic) {
    s.periodic = periodic;
    s.np = ipar[10];
    s.nt = ipar[11];
    s.length_phi = dpar[0];
    s.length_theta = dpar[1];
    s.theta0 = dpar[2];
    s.q = dpar[3];
    const double ht = double(s.length_theta) / s.nt, hp = double(s.length_phi) / s.np;
    s.pole[0] = periodic && at_pole(double(s.theta0));
    s.pole[1] = periodic && at_pole(double(s.theta0) + double(s.length_theta));
    if ((s.np + 1LL) * (s.nt + 1LL) > kMaxPoints) return kNoMemory;
    const size_t points = (static_cast<size_t>(s.np) + 1) * (static_cast<size_t>(s.nt) + 1);
    const size_t rows = static_cast<size_t>(s.nt) + 1;
    s.work = static_cast<T *>(std::malloc(points * sizeof(T)));
    s.row = static_cast<T *>(std::malloc((static_cast<size_t>(s.np) + 1) * sizeof(T)));
    s.eigenvalue = static_cast<double *>(std::malloc((static_cast<size_t>(s.np) + 1) * sizeof(double)));
    s.sine = static_cast<double *>(std::malloc((2 * rows + 1) * sizeof(double)));
    s.a = static_cast<double *>(std::malloc(rows * sizeof(double)));
    s.b = static_cast<double *>(std::malloc(rows * sizeof(double)));
    s.c = static_cast<double *>(std::malloc(rows * sizeof(double)));
    s.rhs = static_cast<double *>(std::malloc(rows * sizeof(double)));
    if (!s.work || !s.row || !s.eigenvalue || !s.sine || !s.a || !s.b || !s.c || !s.rhs) return kNoMemory;
    for (int p = 0; p <= s.np; ++p) {
        const double x = periodic ? std::sin(kPi * p / s.np) : std::sin(kPi * p / (2.0 * s.np));
        s.eigenvalue[p] = 4 * x * x / (hp * hp);
    }
    // sine[2j] = sin θ_j, sine[2j+1] = sin θ_{j+1/2}.
    for (size_t k = 0; k <= 2 * rows; ++k) s.sine[k] = std::sin(double(s.theta0) + 0.5 * double(k) * ht);
    return s.line.create(periodic ? kPeriodic : kSine, s.np) ? kOk : kTransformFailed;
}

template <typename T>
void commit(bool periodic, const T *f, void **handle_s, void **handle_c, int *ipar, T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (f == nullptr || handle_s == nullptr || (periodic && handle_c == nullptr) || ipar == nullptr ||
        dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (ipar[kInitMark] != mark_of(periodic, Precision<T>::kMark) || ipar[0] != 0) {
        solver_error(ipar, kMsgNotReady, 3);
        return finish(ipar, stat, kNotReady);
    }
    if (!check_parameters(ipar, dpar, periodic)) return finish(ipar, stat, kBadInput);
    if (Sphere<T> *old = committed<T>(handle_s, ipar, periodic)) {
        destroy_sphere<T>(old);
        *handle_s = nullptr;
        if (periodic) *handle_c = nullptr;
        ipar[kSolverMark] = 0;
    }
    auto *s = new (std::nothrow) Sphere<T>;
    int result = s == nullptr ? kNoMemory : kOk;
    if (s != nullptr) {
        s->magic = Precision<T>::kMagic;
        s->destroy = destroy_sphere<T>;
        result = build(*s, ipar, dpar, periodic);
        if (result != kOk) destroy_sphere<T>(s);
    }
    if (result != kOk) {
        solver_error(ipar, kMsgMemory, 2);
        return finish(ipar, stat, result);
    }
    *handle_s = s;
    if (periodic) *handle_c = s;
    ipar[kSolverMark] = cookie(s);
    finish(ipar, stat, kOk);
}

// Solves one tridiagonal system a·u[j-1] + b·u[j] + c·u[j+1] = rhs over rows lo..hi in place
// (rhs becomes u); false on a vanishing pivot.
bool eliminate(double *a, double *b, double *c, double *rhs, int lo, int hi) {
    for (int j = lo; j <= hi; ++j) {
        if (j > lo) {
            const double m = a[j] / b[j - 1];
            b[j] -= m * c[j - 1];
            rhs[j] -= m * rhs[j - 1];
        }
        if (std::fabs(b[j]) <= 64 * std::numeric_limits<double>::epsilon() * (std::fabs(a[j]) + std::fabs(c[j])))
            return false;
    }
    rhs[hi] /= b[hi];
    for (int j = hi - 1; j >= lo; --j) rhs[j] = (rhs[j] - c[j] * rhs[j + 1]) / b[j];
    return true;
}

template <typename T>
void solve(bool periodic, T *f, void **handle_s, void **handle_c, int *ipar, const T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (f == nullptr || handle_s == nullptr || (periodic && handle_c == nullptr) || ipar == nullptr ||
        dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (ipar[kInitMark] != mark_of(periodic, Precision<T>::kMark) || ipar[0] != 0) {
        solver_error(ipar, kMsgNotReady, 3);
        return finish(ipar, stat, kNotReady);
    }
    Sphere<T> *s = committed<T>(handle_s, ipar, periodic);
    if (s == nullptr || (periodic && *handle_c != *handle_s)) {
        solver_error(ipar, kMsgNoCommit, 2, {Number(ipar[3]).text});
        return finish(ipar, stat, kNotReady);
    }
    if (ipar[10] != s->np || ipar[11] != s->nt || dpar[0] != s->length_phi || dpar[1] != s->length_theta ||
        dpar[2] != s->theta0 || dpar[3] != s->q) {
        solver_error(ipar, kMsgAltered, 2);
        return finish(ipar, stat, kBadInput);
    }
    const int np = s->np, nt = s->nt;
    const size_t stride = static_cast<size_t>(np) + 1, points = stride * (static_cast<size_t>(nt) + 1);
    const double ht = double(s->length_theta) / nt, hp = double(s->length_phi) / np;
    const double *sine = s->sine;
    T *w = s->work;
    for (size_t p = 0; p < points; ++p) w[p] = f[p];
    // The φ unknowns and the θ rows that are not boundaries.
    const int ilo = periodic ? 0 : 1, ihi = np - 1;
    const int jlo = 1, jhi = nt - 1;

    // Dirichlet values into the neighbouring rows' right-hand sides.
    if (!s->pole[0])
        for (int i = ilo; i <= ihi; ++i) w[i + stride] += T(sine[1] / (sine[2] * ht * ht) * double(f[i]));
    if (!s->pole[1])
        for (int i = ilo; i <= ihi; ++i)
            w[i + stride * (nt - 1)] += T(sine[2 * nt - 1] / (sine[2 * nt - 2] * ht * ht) * double(f[i + stride * nt]));
    if (!periodic)
        for (int j = jlo; j <= jhi; ++j) {
            const double scale = 1 / (sine[2 * j] * sine[2 * j] * hp * hp);
            w[1 + stride * j] += T(scale * double(f[stride * j]));
            w[np - 1 + stride * j] += T(scale * double(f[np + stride * j]));
        }

    T *row = s->row;
    auto along_phi = [&](bool forward) {
        for (int j = jlo; j <= jhi; ++j) {
            T *r = w + stride * j;
            for (int i = 0; i <= np; ++i) row[i] = r[i];
            if (forward)
                s->line.forward(row);
            else
                s->line.backward(row);
            for (int i = ilo; i <= ihi; ++i) r[i] = row[i];
        }
    };
    along_phi(true);

    // Each φ mode: a tridiagonal system in θ. Only the constant mode (position 0 of the real DFT)
    // reaches the poles; its values there are np times the pole's (the DFT's unscaled sum).
    const bool singular = periodic && s->pole[0] && s->pole[1] && s->q == 0;
    const double cap = std::sin(ht / 2) / (ht * (1 - std::cos(ht / 2)));  // the polar cap's flux factor
    double pole_value[2] = {0, 0};
    double *a = s->a, *b = s->b, *c = s->c, *rhs = s->rhs;
    for (int p = ilo; p <= ihi; ++p) {
        const bool constant = periodic && p == 0;
        int lo = jlo, hi = jhi;
        for (int j = jlo; j <= jhi; ++j) {
            const double sj = sine[2 * j], down = sine[2 * j - 1], up = sine[2 * j + 1];
            a[j] = -down / (sj * ht * ht);
            c[j] = -up / (sj * ht * ht);
            b[j] = (down + up) / (sj * ht * ht) + s->eigenvalue[p] / (sj * sj) + double(s->q);
            rhs[j] = double(w[p + stride * j]);
        }
        if (constant && s->pole[0]) {
            double mean = 0;
            for (int i = 0; i < np; ++i) mean += double(f[i]);
            lo = 0;
            a[0] = 0;
            b[0] = cap + double(s->q);
            c[0] = -cap;
            rhs[0] = mean;  // np times the pole's mean of f
            if (singular) {
                // The free constant: the first pole pinned to 0, the least-norm shift afterwards.
                b[0] = 1, c[0] = 0, rhs[0] = 0;
            }
        }
        if (constant && s->pole[1]) {
            double mean = 0;
            for (int i = 0; i < np; ++i) mean += double(f[i + stride * nt]);
            hi = nt;
            a[nt] = -cap;
            b[nt] = cap + double(s->q);
            c[nt] = 0;
            rhs[nt] = mean;
        }
        if (lo > hi) continue;
        if (!eliminate(a, b, c, rhs, lo, hi)) {
            solver_error(ipar, kMsgDivision, 2);
            return finish(ipar, stat, kDivisionByZero);
        }
        for (int j = jlo; j <= jhi; ++j) w[p + stride * j] = T(rhs[j]);
        if (constant) {
            if (s->pole[0]) pole_value[0] = rhs[0] / np;
            if (s->pole[1]) pole_value[1] = rhs[nt] / np;
        }
    }
    along_phi(false);

    int result = kOk;
    if (singular) {
        double sum = pole_value[0] + pole_value[1];
        for (int j = jlo; j <= jhi; ++j)
            for (int i = 0; i < np; ++i) sum += double(w[i + stride * j]);
        const double mean = sum / (double(np) * (nt - 1) + 2);
        for (int j = jlo; j <= jhi; ++j)
            for (int i = 0; i < np; ++i) w[i + stride * j] -= T(mean);
        pole_value[0] -= mean;
        pole_value[1] -= mean;
        solver_warning(ipar, kMsgDegenerate, 2);
        result = kWarning;
    }
    if (periodic)
        for (int j = jlo; j <= jhi; ++j) w[np + stride * j] = w[stride * j];
    for (int end = 0; end < 2; ++end)
        if (s->pole[end]) {
            T *r = w + (end == 0 ? 0 : stride * nt);
            for (int i = 0; i <= np; ++i) r[i] = T(pole_value[end]);
        }
    for (size_t p = 0; p < points; ++p) f[p] = w[p];
    finish(ipar, stat, result);
}

void release(bool periodic, void **handle_s, void **handle_c, int *ipar, int *stat) {
    if (stat == nullptr) return;
    if (handle_s == nullptr || (periodic && handle_c == nullptr) || ipar == nullptr) {
        *stat = kBadInput;
        return;
    }
    SolverBase *solver = committed<double>(handle_s, ipar, periodic);
    if (solver == nullptr) solver = committed<float>(handle_s, ipar, periodic);
    if (solver == nullptr && *handle_s != nullptr) {
        *stat = ipar[0] = kBadInput;  // not a solver this ipar committed: left alone
        return;
    }
    if (solver != nullptr) solver->destroy(solver);
    *handle_s = nullptr;
    if (periodic) *handle_c = nullptr;
    ipar[kSolverMark] = 0;
    *stat = kOk;
}

}  // namespace
}  // namespace zrv_pde

#define ZRV_SPHERE(P, p, T)                                                                                         \
    ZRV_REF_EXPORT void P##_INIT_SPH_P(const T *ap, const T *bp, const T *at, const T *bt, const int *np,           \
                                       const int *nt, const T *q, int *ipar, T *p##par, int *stat) {                \
        zrv_pde::init<T>(true, ap, bp, at, bt, np, nt, q, ipar, p##par, stat);                                      \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_COMMIT_SPH_P(T *f, void **handle_s, void **handle_c, int *ipar, T *p##par, int *stat) { \
        zrv_pde::commit<T>(true, f, handle_s, handle_c, ipar, p##par, stat);                                        \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_SPH_P(T *f, void **handle_s, void **handle_c, int *ipar, T *p##par, int *stat) {        \
        zrv_pde::solve<T>(true, f, handle_s, handle_c, ipar, p##par, stat);                                         \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_INIT_SPH_NP(const T *ap, const T *bp, const T *at, const T *bt, const int *np,          \
                                        const int *nt, const T *q, int *ipar, T *p##par, int *stat) {               \
        zrv_pde::init<T>(false, ap, bp, at, bt, np, nt, q, ipar, p##par, stat);                                     \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_COMMIT_SPH_NP(T *f, void **handle, int *ipar, T *p##par, int *stat) {                   \
        zrv_pde::commit<T>(false, f, handle, nullptr, ipar, p##par, stat);                                          \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_SPH_NP(T *f, void **handle, int *ipar, T *p##par, int *stat) {                          \
        zrv_pde::solve<T>(false, f, handle, nullptr, ipar, p##par, stat);                                           \
    }

ZRV_SPHERE(D, d, double)
ZRV_SPHERE(S, s, float)

ZRV_REF_EXPORT void FREE_SPH_P(void **handle_s, void **handle_c, int *ipar, int *stat) {
    zrv_pde::release(true, handle_s, handle_c, ipar, stat);
}
ZRV_REF_EXPORT void FREE_SPH_NP(void **handle, int *ipar, int *stat) {
    zrv_pde::release(false, handle, nullptr, ipar, stat);
}
