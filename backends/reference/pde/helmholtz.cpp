// The fast Helmholtz/Poisson solvers on the rectangle and the box: -Δu + q·u = f with the 5-point
// (7-point) difference operator on a uniform grid of nx+1 (× ny+1 × nz+1) points, x fastest in f
// and in the boundary arrays.
//
// The discrete operator is a sum of one-dimensional second differences, each diagonalised by one of
// the trigonometric transforms according to its boundary conditions (sine for D-D, cosine for
// N-N, staggered sine for D-N, staggered cosine for N-D, the real DFT for P-P; Neumann rows by
// reflection through a ghost point, ∂u/∂n = g along the outward normal). Every direction is
// transformed, the coefficients divided by the sum of the eigenvalues and q, and transformed back: the
// same discrete solution as transforms plus tridiagonal solves along the last direction, with one
// code path for every boundary class (periodic last directions included).
//
// ipar (128 entries): [0] status of the last call (0 to proceed), [1] errors and [2] warnings
// (1 screen, -1 log file, 0 none), [3] the Neumann sides as bits (bit k: character k is 'N'),
// [4..7] (2D) or [4..9] (3D) each side's condition (0 D, 1 N, 2 P), [10] nx, [11] ny, [12] nz;
// [21] and [22] are this implementation's marks of a completed initialisation and of the committed
// solver. dpar: [0] bx-ax, [1] by-ay, [2] bz-az (3D), [3] q; the rest is not used. The handles
// (published DFTI_DESCRIPTOR_HANDLE) hold the solver object's pointer: in 3D both the same one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include "line_transform.h"
#include "solver_common.h"

namespace zrv_pde {
namespace {

enum Condition { kDirichlet = 0, kNeumann = 1, kPeriodicBc = 2 };

// Lines of the message table (the zero-based parameter notation).
constexpr int kMsgIntervals[3] = {13, 18, 33};                               // 5 lines each, the count
constexpr int kMsgEven = 38;                                                 // 4 lines, nx
constexpr int kMsgLength[3] = {54, 59, 74};                                  // 5 lines each, the length
constexpr int kMsgCode2D = 79, kMsgCode3D = 83;                              // 4 lines, ipar[3]
constexpr int kMsgSide[6] = {87, 91, 95, 99, 107, 111};                      // 4 lines, the side's code
constexpr int kMsgNotReady = 121;                                            // 3 lines
constexpr int kMsgNoCommit = 127;                                            // 2 lines, ipar[3]
constexpr int kMsgDivision = 156, kMsgMemory = 158, kMsgTransform = 141;     // 2 lines each
constexpr int kMsgDegenerate = 167, kMsgAltered = 169, kMsgNegativeQ = 171;  // 2, 2, 3 lines

template <typename T>
struct Precision;
template <>
struct Precision<double> {
    static constexpr int kMark = 0x48440000;
    static constexpr unsigned kMagic = 0x48454c44u;
};
template <>
struct Precision<float> {
    static constexpr int kMark = 0x48530000;
    static constexpr unsigned kMagic = 0x48454c53u;
};

template <typename T>
struct Axis {
    int n = 0, lo = 0, hi = -1;  // intervals; the unknowns' grid indices lo..hi
    int low = kDirichlet, high = kDirichlet;
    T h = 0;
    T *eigenvalue = nullptr;  // per grid index, divided by h²
    LineTransform<T> line;
};

template <typename T>
struct Solver : SolverBase {
    int dims = 2;
    int n[3] = {0, 0, 0}, side[6] = {0, 0, 0, 0, 0, 0};
    T length[3] = {0, 0, 0}, q = 0;
    Axis<T> axis[3];
    T *work = nullptr, *line = nullptr;
};

template <typename T>
void destroy_solver(SolverBase *base) {
    auto *solver = static_cast<Solver<T> *>(base);
    for (Axis<T> &a : solver->axis) {
        a.line.destroy();
        std::free(a.eigenvalue);
    }
    std::free(solver->work);
    std::free(solver->line);
    solver->magic = 0;
    delete solver;
}

int mark_of(int dims, int mark) { return mark | dims; }

void error(const int *ipar, int first, int count, std::initializer_list<const char *> texts = {},
           std::initializer_list<double> values = {}) {
    solver_error(ipar, first, count, texts, values);
}
void warning(const int *ipar, int first, int count, std::initializer_list<const char *> texts = {},
             std::initializer_list<double> values = {}) {
    solver_warning(ipar, first, count, texts, values);
}

// Checks ipar's counts and conditions and dpar's lengths (as init wrote them; commit and solve
// check them again since the caller owns the arrays). Reports the first fault.
template <typename T>
bool check_parameters(const int *ipar, const T *dpar, int dims) {
    for (int d = 0; d < dims; ++d)
        if (ipar[10 + d] < 1) {
            error(ipar, kMsgIntervals[d], 5, {Number(ipar[10 + d]).text});
            return false;
        }
    for (int d = 0; d < dims; ++d)
        if (!(dpar[d] > 0)) {
            error(ipar, kMsgLength[d], 5, {}, {double(dpar[d])});
            return false;
        }
    int code = 0;
    for (int s = 0; s < 2 * dims; ++s) {
        const int c = ipar[4 + s];
        if (c < kDirichlet || c > kPeriodicBc) {
            error(ipar, kMsgSide[s], 4, {Number(c).text});
            return false;
        }
        if (c == kNeumann) code |= 1 << s;
    }
    bool paired = true;  // periodic conditions come in pairs
    for (int d = 0; d < dims; ++d)
        paired = paired && (ipar[4 + 2 * d] == kPeriodicBc) == (ipar[5 + 2 * d] == kPeriodicBc);
    if (!paired || code != ipar[3]) {
        error(ipar, dims == 2 ? kMsgCode2D : kMsgCode3D, 4, {Number(ipar[3]).text});
        return false;
    }
    if (ipar[4] == kPeriodicBc && ipar[10] % 2 != 0) {
        error(ipar, kMsgEven, 4, {Number(ipar[10]).text});
        return false;
    }
    return true;
}

template <typename T>
void init(int dims, const T *lower, const T *upper, const int *const *count, const char *bctype, const T *q, int *ipar,
          T *dpar, int *stat) {
    if (stat == nullptr) return;
    bool missing = bctype == nullptr || q == nullptr || ipar == nullptr || dpar == nullptr;
    for (int d = 0; d < dims; ++d) missing = missing || count[d] == nullptr;
    if (missing) {
        *stat = kBadInput;
        return;
    }
    for (int i = 0; i < 128; ++i) ipar[i] = 0;
    ipar[1] = ipar[2] = 1;
    for (int d = 0; d < 3; ++d) {
        ipar[10 + d] = d < dims ? *count[d] : 0;
        dpar[d] = d < dims ? upper[d] - lower[d] : T(0);
    }
    dpar[3] = *q;
    int code = 0;
    bool ended = false;  // a shorter C string: no reading past its end
    for (int s = 0; s < 2 * dims; ++s) {
        ended = ended || bctype[s] == '\0';
        const char c = ended ? '\0' : bctype[s];
        const int condition = c == 'D' ? kDirichlet : c == 'N' ? kNeumann : c == 'P' ? kPeriodicBc : -1;
        ipar[4 + s] = condition;
        if (condition == kNeumann) code |= 1 << s;
    }
    ipar[3] = code;
    if (!check_parameters(ipar, dpar, dims)) return finish(ipar, stat, kBadInput);
    int result = kOk;
    if (*q < 0) {
        warning(ipar, kMsgNegativeQ, 3, {}, {double(*q)});
        result = kWarning;
    }
    ipar[kInitMark] = mark_of(dims, Precision<T>::kMark);
    finish(ipar, stat, result);
}

// The committed solver behind HANDLE when ipar marks it as this precision's, or null.
template <typename T>
Solver<T> *committed(void *const *handle, const int *ipar, int dims) {
    auto *solver = static_cast<Solver<T> *>(
        committed_base(handle, ipar, mark_of(dims, Precision<T>::kMark), Precision<T>::kMagic));
    return solver != nullptr && solver->dims == dims ? solver : nullptr;
}

// One direction's transform and eigenvalues from its pair of conditions.
template <typename T>
bool make_axis(Axis<T> &a, int n, int low, int high, T length) {
    a.n = n;
    a.low = low;
    a.high = high;
    a.h = length / T(n);
    a.eigenvalue = static_cast<T *>(std::calloc(static_cast<size_t>(n) + 1, sizeof(T)));
    if (a.eigenvalue == nullptr) return false;
    int type;
    double shift = 0, step = 0.5;  // eigenvalue(p) = 4/h² sin²(π (p·step + shift) / n)
    if (low == kPeriodicBc) {
        type = kPeriodic, step = 1;
    } else if (low == kDirichlet && high == kDirichlet) {
        type = kSine;
    } else if (low == kNeumann && high == kNeumann) {
        type = kCosine;
    } else if (low == kDirichlet) {
        type = kStaggeredSine, shift = -0.25;
    } else {
        type = kStaggeredCosine, shift = 0.25;
    }
    const double pi = 3.14159265358979323846, h = double(a.h);
    for (int p = 0; p <= n; ++p) {
        const double s = std::sin(pi * (p * step + shift) / n);
        a.eigenvalue[p] = T(4 * s * s / (h * h));
    }
    a.lo = low == kDirichlet ? 1 : 0;
    a.hi = high == kNeumann ? n : n - 1;
    return a.line.create(type, n);
}

// 2D as a box of one z plane: a trivial third axis with one unknown and eigenvalue 0.
template <typename T>
int build(Solver<T> &s, const int *ipar, const T *dpar, int dims) {
    s.dims = dims;
    s.q = dpar[3];
    long long points = 1;  // refused before the sizes' arithmetic can overflow
    for (int d = 0; d < dims; ++d) {
        points *= ipar[10 + d] + 1LL;
        if (points > kMaxPoints) return kNoMemory;
    }
    size_t total = 1, longest = 1;
    for (int d = 0; d < 3; ++d) {
        s.n[d] = d < dims ? ipar[10 + d] : 0;
        s.length[d] = d < dims ? dpar[d] : T(0);
        total *= static_cast<size_t>(s.n[d]) + 1;
        if (static_cast<size_t>(s.n[d]) + 1 > longest) longest = static_cast<size_t>(s.n[d]) + 1;
    }
    for (int k = 0; k < 2 * dims; ++k) s.side[k] = ipar[4 + k];
    s.work = static_cast<T *>(std::malloc(total * sizeof(T)));
    s.line = static_cast<T *>(std::malloc(longest * sizeof(T)));
    if (s.work == nullptr || s.line == nullptr) return kNoMemory;
    for (int d = 0; d < dims; ++d)
        if (!make_axis(s.axis[d], s.n[d], s.side[2 * d], s.side[2 * d + 1], s.length[d]))
            return s.axis[d].eigenvalue == nullptr ? kNoMemory : kTransformFailed;
    if (dims == 2) {
        Axis<T> &z = s.axis[2];
        z.eigenvalue = static_cast<T *>(std::calloc(1, sizeof(T)));
        if (z.eigenvalue == nullptr) return kNoMemory;
        z.n = 0, z.lo = 0, z.hi = 0, z.low = z.high = kNeumann;
    }
    return kOk;
}

template <typename T>
void commit(int dims, const T *f, void **xhandle, void **yhandle, int *ipar, T *dpar, int *stat) {
    if (stat == nullptr) return;
    if (f == nullptr || xhandle == nullptr || (dims == 3 && yhandle == nullptr) || ipar == nullptr || dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (ipar[kInitMark] != mark_of(dims, Precision<T>::kMark) || ipar[0] != 0) {
        error(ipar, kMsgNotReady, 3);
        return finish(ipar, stat, kNotReady);
    }
    if (!check_parameters(ipar, dpar, dims)) return finish(ipar, stat, kBadInput);
    // A new commit with the same parameters replaces the solver it made before.
    if (Solver<T> *old = committed<T>(xhandle, ipar, dims)) {
        destroy_solver<T>(old);
        *xhandle = nullptr;
        if (dims == 3) *yhandle = nullptr;
        ipar[kSolverMark] = 0;
    }
    auto *solver = new (std::nothrow) Solver<T>;
    int result = solver == nullptr ? kNoMemory : kOk;
    if (solver != nullptr) {
        solver->magic = Precision<T>::kMagic;
        solver->destroy = destroy_solver<T>;
        result = build(*solver, ipar, dpar, dims);
        if (result != kOk) destroy_solver<T>(solver);
    }
    if (result != kOk) {
        error(ipar, result == kNoMemory ? kMsgMemory : kMsgTransform, 2, {Number(result).text});
        return finish(ipar, stat, result);
    }
    *xhandle = solver;
    if (dims == 3) *yhandle = solver;
    ipar[kSolverMark] = cookie(solver);
    finish(ipar, stat, kOk);
}

// Strides of the grid and the boundary arrays.
struct Grid {
    size_t stride[3];
    int n[3];
    size_t at(int i, int j, int k) const { return i * stride[0] + j * stride[1] + k * stride[2]; }
};

// Visits every point (c[0], c[1], c[2]) with c[d] fixed to INDEX and the other coordinates over
// [from[e], to[e]]; the boundary array's index counts the other two coordinates, lower one fastest.
template <typename F>
void for_plane(const Grid &g, int d, int index, const int *from, const int *to, F visit) {
    const int a = d == 0 ? 1 : 0, b = d == 2 ? 1 : 2;
    int c[3];
    c[d] = index;
    for (c[b] = from[b]; c[b] <= to[b]; ++c[b])
        for (c[a] = from[a]; c[a] <= to[a]; ++c[a])
            visit(g.at(c[0], c[1], c[2]), static_cast<size_t>(c[a]) + static_cast<size_t>(g.n[a] + 1) * c[b]);
}

template <typename T>
void solve(int dims, T *f, const T *const *boundary, void **xhandle, void **yhandle, int *ipar, const T *dpar,
           int *stat) {
    if (stat == nullptr) return;
    if (f == nullptr || xhandle == nullptr || (dims == 3 && yhandle == nullptr) || ipar == nullptr || dpar == nullptr) {
        *stat = kBadInput;
        return;
    }
    if (ipar[kInitMark] != mark_of(dims, Precision<T>::kMark) || ipar[0] != 0) {
        error(ipar, kMsgNotReady, 3);
        return finish(ipar, stat, kNotReady);
    }
    Solver<T> *s = committed<T>(xhandle, ipar, dims);
    if (s == nullptr || (dims == 3 && *yhandle != *xhandle)) {
        error(ipar, kMsgNoCommit, 2, {Number(ipar[3]).text});
        return finish(ipar, stat, kNotReady);
    }
    bool same = dpar[3] == s->q;
    for (int d = 0; d < dims; ++d) same = same && ipar[10 + d] == s->n[d] && dpar[d] == s->length[d];
    for (int k = 0; k < 2 * dims; ++k) same = same && ipar[4 + k] == s->side[k];
    if (!same) {
        error(ipar, kMsgAltered, 2);
        return finish(ipar, stat, kBadInput);
    }
    for (int k = 0; k < 2 * dims; ++k)
        if (s->side[k] != kPeriodicBc && boundary[k] == nullptr) return finish(ipar, stat, kBadInput);

    Grid g;
    g.stride[0] = 1;
    g.stride[1] = static_cast<size_t>(s->n[0]) + 1;
    g.stride[2] = g.stride[1] * (static_cast<size_t>(s->n[1]) + 1);
    const size_t total = g.stride[2] * (static_cast<size_t>(s->n[2]) + 1);
    int full_from[3] = {0, 0, 0}, full_to[3], lo[3], hi[3];
    for (int d = 0; d < 3; ++d) {
        g.n[d] = s->n[d];
        full_to[d] = s->n[d];
        lo[d] = s->axis[d].lo;
        hi[d] = s->axis[d].hi;
    }
    T *w = s->work;
    for (size_t p = 0; p < total; ++p) w[p] = f[p];

    // Boundary values into the right-hand side: a Dirichlet value moves to the neighbouring row
    // (g/h²), a Neumann derivative enters its own row twice (2g/h, the ghost point's reflection).
    for (int d = 0; d < dims; ++d) {
        const Axis<T> &a = s->axis[d];
        for (int end = 0; end < 2; ++end) {
            const int condition = s->side[2 * d + end];
            const T *values = boundary[2 * d + end];
            const int edge = end == 0 ? 0 : a.n, inner = end == 0 ? 1 : a.n - 1;
            if (condition == kDirichlet && inner >= a.lo && inner <= a.hi) {
                const T scale = T(1) / (a.h * a.h);
                for_plane(g, d, edge, full_from, full_to, [&](size_t point, size_t b) {
                    w[point + (inner - edge) * static_cast<ptrdiff_t>(g.stride[d])] += values[b] * scale;
                });
            } else if (condition == kNeumann) {
                const T scale = T(2) / a.h;
                for_plane(g, d, edge, full_from, full_to,
                          [&](size_t point, size_t b) { w[point] += values[b] * scale; });
            }
        }
    }

    // Forward transforms along each direction over the unknowns.
    T *line = s->line;
    auto transform = [&](bool forward) {
        for (int d = 0; d < dims; ++d) {
            const Axis<T> &a = s->axis[d];
            const ptrdiff_t step = static_cast<ptrdiff_t>(g.stride[d]);
            for_plane(g, d, 0, lo, hi, [&](size_t start, size_t) {
                for (int i = a.lo; i <= a.hi; ++i) line[i] = w[start + i * step];
                if (forward)
                    a.line.forward(line);
                else
                    a.line.backward(line);
                for (int i = a.lo; i <= a.hi; ++i) w[start + i * step] = line[i];
            });
        }
    };
    transform(true);

    // The coefficients divided by the operator's eigenvalues (one that vanishes within rounding is a
    // division by zero: a negative q at an eigenvalue). With q = 0 and only Neumann and periodic
    // directions the constant mode has eigenvalue 0: the solution is fixed up to a constant and the
    // one of least Euclidean norm (zero mean over the unknowns) is returned with a warning.
    bool singular = s->q == 0;
    for (int d = 0; d < dims; ++d)
        singular = singular && s->axis[d].lo == 0 && s->axis[d].low != kDirichlet && s->axis[d].high != kDirichlet;
    const T *ex = s->axis[0].eigenvalue, *ey = s->axis[1].eigenvalue, *ez = s->axis[2].eigenvalue;
    for (int k = lo[2]; k <= hi[2]; ++k)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int i = lo[0]; i <= hi[0]; ++i) {
                const size_t p = g.at(i, j, k);
                const T denominator = ex[i] + ey[j] + ez[k] + s->q;
                if (singular && i == 0 && j == 0 && k == 0) {
                    w[p] = 0;
                } else if (std::fabs(denominator) <=
                           16 * std::numeric_limits<T>::epsilon() * (ex[i] + ey[j] + ez[k] + std::fabs(s->q))) {
                    error(ipar, kMsgDivision, 2);
                    return finish(ipar, stat, kDivisionByZero);
                } else {
                    w[p] /= denominator;
                }
            }
    transform(false);
    int result = kOk;
    if (singular) {
        double sum = 0;
        size_t count = 0;
        for (int k = lo[2]; k <= hi[2]; ++k)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int i = lo[0]; i <= hi[0]; ++i, ++count) sum += w[g.at(i, j, k)];
        const T mean = T(sum / double(count));
        for (int k = lo[2]; k <= hi[2]; ++k)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int i = lo[0]; i <= hi[0]; ++i) w[g.at(i, j, k)] -= mean;
        warning(ipar, kMsgDegenerate, 2);
        result = kWarning;
    }

    // The points that are not unknowns: periodic copies first, then the Dirichlet values (z, y,
    // then x, so that x's boundary arrays give the shared edges and corners).
    for (int d = 0; d < dims; ++d)
        if (s->side[2 * d] == kPeriodicBc) {
            const ptrdiff_t shift = static_cast<ptrdiff_t>(g.stride[d]) * s->n[d];
            for_plane(g, d, 0, full_from, full_to, [&](size_t point, size_t) { w[point + shift] = w[point]; });
        }
    for (int d = dims - 1; d >= 0; --d)
        for (int end = 0; end < 2; ++end)
            if (s->side[2 * d + end] == kDirichlet) {
                const T *values = boundary[2 * d + end];
                for_plane(g, d, end == 0 ? 0 : s->n[d], full_from, full_to,
                          [&](size_t point, size_t b) { w[point] = values[b]; });
            }
    for (size_t p = 0; p < total; ++p) f[p] = w[p];
    finish(ipar, stat, result);
}

void release(int dims, void **xhandle, void **yhandle, int *ipar, int *stat) {
    if (stat == nullptr) return;
    if (xhandle == nullptr || (dims == 3 && yhandle == nullptr) || ipar == nullptr) {
        *stat = kBadInput;
        return;
    }
    SolverBase *solver = nullptr;
    if (Solver<double> *d = committed<double>(xhandle, ipar, dims))
        solver = d;
    else if (Solver<float> *s = committed<float>(xhandle, ipar, dims))
        solver = s;
    if (solver == nullptr && *xhandle != nullptr) {
        // Not a solver this ipar committed: leave it alone.
        *stat = kBadInput;
        ipar[0] = kBadInput;
        return;
    }
    if (solver != nullptr) solver->destroy(solver);
    *xhandle = nullptr;
    if (dims == 3) *yhandle = nullptr;
    ipar[kSolverMark] = 0;
    *stat = kOk;
}

}  // namespace
}  // namespace zrv_pde

using zrv_pde::commit;
using zrv_pde::init;
using zrv_pde::solve;

#define ZRV_HELMHOLTZ_2D(P, p, T)                                                                                   \
    ZRV_REF_EXPORT void P##_INIT_HELMHOLTZ_2D(const T *ax, const T *bx, const T *ay, const T *by, const int *nx,    \
                                              const int *ny, const char *bctype, const T *q, int *ipar, T *p##par,  \
                                              int *stat, size_t) {                                                  \
        const T lower[2] = {ax ? *ax : T(0), ay ? *ay : T(0)}, upper[2] = {bx ? *bx : T(-1), by ? *by : T(-1)};     \
        const int *count[2] = {nx, ny};                                                                             \
        init<T>(2, lower, upper, count, bctype, q, ipar, p##par, stat);                                             \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_COMMIT_HELMHOLTZ_2D(T *f, const T *, const T *, const T *, const T *, void **xhandle,   \
                                                int *ipar, T *p##par, int *stat) {                                  \
        commit<T>(2, f, xhandle, nullptr, ipar, p##par, stat);                                                      \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_HELMHOLTZ_2D(T *f, const T *bd_ax, const T *bd_bx, const T *bd_ay, const T *bd_by,      \
                                         void **xhandle, int *ipar, const T *p##par, int *stat) {                   \
        const T *boundary[4] = {bd_ax, bd_bx, bd_ay, bd_by};                                                        \
        solve<T>(2, f, boundary, xhandle, nullptr, ipar, p##par, stat);                                             \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_INIT_HELMHOLTZ_3D(                                                                      \
        const T *ax, const T *bx, const T *ay, const T *by, const T *az, const T *bz, const int *nx, const int *ny, \
        const int *nz, const char *bctype, const T *q, int *ipar, T *p##par, int *stat, size_t) {                   \
        const T lower[3] = {ax ? *ax : T(0), ay ? *ay : T(0), az ? *az : T(0)};                                     \
        const T upper[3] = {bx ? *bx : T(-1), by ? *by : T(-1), bz ? *bz : T(-1)};                                  \
        const int *count[3] = {nx, ny, nz};                                                                         \
        init<T>(3, lower, upper, count, bctype, q, ipar, p##par, stat);                                             \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_COMMIT_HELMHOLTZ_3D(T *f, const T *, const T *, const T *, const T *, const T *,        \
                                                const T *, void **xhandle, void **yhandle, int *ipar, T *p##par,    \
                                                int *stat) {                                                        \
        commit<T>(3, f, xhandle, yhandle, ipar, p##par, stat);                                                      \
    }                                                                                                               \
    ZRV_REF_EXPORT void P##_HELMHOLTZ_3D(T *f, const T *bd_ax, const T *bd_bx, const T *bd_ay, const T *bd_by,      \
                                         const T *bd_az, const T *bd_bz, void **xhandle, void **yhandle, int *ipar, \
                                         const T *p##par, int *stat) {                                              \
        const T *boundary[6] = {bd_ax, bd_bx, bd_ay, bd_by, bd_az, bd_bz};                                          \
        solve<T>(3, f, boundary, xhandle, yhandle, ipar, p##par, stat);                                             \
    }

ZRV_HELMHOLTZ_2D(D, d, double)
ZRV_HELMHOLTZ_2D(S, s, float)

ZRV_REF_EXPORT void FREE_HELMHOLTZ_2D(void **xhandle, int *ipar, int *stat) {
    zrv_pde::release(2, xhandle, nullptr, ipar, stat);
}
ZRV_REF_EXPORT void FREE_HELMHOLTZ_3D(void **xhandle, void **yhandle, int *ipar, int *stat) {
    zrv_pde::release(3, xhandle, yhandle, ipar, stat);
}
