// The extra-precise iterative refinement loop, written once for every matrix kind, and the
// refiners' (?xxRFSX) common part around it: parameters, condition estimates, error bounds.
#pragma once

#include "system.h"

namespace zrv_refine {

// Precisions of LAPACK's ILAPREC: 'S', 'D', 'I' (indigenous), 'X' (extra).
constexpr int kPrecSingle = 211, kPrecDouble = 212, kPrecIndigenous = 213, kPrecExtra = 214;
// Columns of ERR_BNDS_NORM and ERR_BNDS_COMP, and entries of PARAMS (one-based, as published).
constexpr int kTrust = 1, kBound = 2, kRcond = 3;
constexpr int kItref = 1, kIthresh = 2, kCwise = 3;

// What the loop needs besides the system: where the solution's norm is measured (SCALE: the
// solution of the unscaled system is diag(SCALE) * Y) and its stopping rules.
template <typename R>
struct RefineControls {
    int prec_type = kPrecExtra;
    bool scaled = false;
    const R *scale = nullptr;
    int n_norms = 2;
    R rcond = 0;
    int ithresh = 10;
    R rthresh = R(0.5);
    R dz_ub = R(0.25);
    bool ignore_cwise = false;
};

// ?LA_xxRFSX_EXTENDED: refines each column j of Y and writes its normwise and componentwise error
// estimates BOUND_NORM[j], BOUND_COMP[j] (as far as N_NORMS asks) and its componentwise backward
// error BERR[j]. RES, DY, Y_TAIL: N elements of T; AYB: N reals.
template <typename T>
void refine_extended(const System<T> &s, int nrhs, const T *b, int ldb, T *y, int ldy, Real<T> *berr,
                     Real<T> *bound_norm, Real<T> *bound_comp, T *res, Real<T> *ayb, T *dy, T *y_tail,
                     const RefineControls<Real<T>> &k) {
    using R = Real<T>;
    using Wide = typename WideOf<R>::Type;
    enum { kUnstable, kWorking, kConverged, kNoProgress };
    enum { kBaseResidual, kExtraResidual, kExtraY };
    const int n = s.n;
    const R eps = epsilon<R>(), huge = std::numeric_limits<R>::max();
    const R incr_thresh = static_cast<R>(n) * eps;
    // The extra-precise residual needs a precision type above the working one.
    const int working = Traits<T>::kIndex % 2 == 0 ? kPrecSingle : kPrecDouble;
    const bool extra_available = k.prec_type > working;
    for (int j = 0; j < nrhs; ++j) {
        const T *bj = b + static_cast<ptrdiff_t>(j) * ldb;
        T *yj = y + static_cast<ptrdiff_t>(j) * ldy;
        int y_prec_state = extra_available ? kExtraResidual : kBaseResidual;
        for (int i = 0; i < n; ++i) y_tail[i] = T(0);
        R dxrat = 0, dxratmax = 0, dzrat = 0, dzratmax = 0;
        R final_dx_x = huge, final_dz_z = huge, prevnormdx = huge, prev_dz_z = huge;
        R dz_z = huge, dx_x = huge;
        int x_state = kWorking, z_state = kUnstable;
        bool incr_prec = false;
        for (int count = 1; count <= k.ithresh; ++count) {
            // Residual of the current solution, in extra precision when the state asks.
            if (y_prec_state == kBaseResidual)
                residual<PlainSum<R>, T>(s, bj, yj, nullptr, res);
            else
                residual<Wide, T>(s, bj, yj, y_prec_state == kExtraY ? y_tail : nullptr, res);
            for (int i = 0; i < n; ++i) dy[i] = res[i];
            s.solve(dy, false);
            // Normwise and componentwise relative changes.
            R normx = 0, normy = 0, normdx = 0, ymin = huge;
            dz_z = 0;
            for (int i = 0; i < n; ++i) {
                const R yk = abs1(yj[i]), dyk = abs1(dy[i]);
                if (yk != 0)
                    dz_z = std::fmax(dz_z, dyk / yk);
                else if (dyk != 0)
                    dz_z = huge;
                ymin = std::fmin(ymin, yk);
                normy = std::fmax(normy, yk);
                if (k.scaled) {
                    normx = std::fmax(normx, yk * k.scale[i]);
                    normdx = std::fmax(normdx, dyk * k.scale[i]);
                } else {
                    normx = normy;
                    normdx = std::fmax(normdx, dyk);
                }
            }
            dx_x = normx != 0 ? normdx / normx : normdx == 0 ? 0 : huge;
            dxrat = normdx / prevnormdx;
            dzrat = dz_z / prev_dz_z;
            // Whether to carry the solution in extra precision too, and the stopping rules.
            if (!k.ignore_cwise && ymin * k.rcond < incr_thresh * normy && y_prec_state < kExtraY &&
                extra_available)
                incr_prec = true;
            if (x_state == kNoProgress && dxrat <= k.rthresh) x_state = kWorking;
            if (x_state == kWorking) {
                if (dx_x <= eps) {
                    x_state = kConverged;
                } else if (dxrat > k.rthresh) {
                    if (y_prec_state != kExtraY && extra_available)
                        incr_prec = true;
                    else
                        x_state = kNoProgress;
                } else if (dxrat > dxratmax) {
                    dxratmax = dxrat;
                }
                if (x_state > kWorking) final_dx_x = dx_x;
            }
            if (z_state == kUnstable && dz_z <= k.dz_ub) z_state = kWorking;
            if (z_state == kNoProgress && dzrat <= k.rthresh) z_state = kWorking;
            if (z_state == kWorking) {
                if (dz_z <= eps) {
                    z_state = kConverged;
                } else if (dz_z > k.dz_ub) {
                    z_state = kUnstable;
                    dzratmax = 0;
                    final_dz_z = huge;
                } else if (dzrat > k.rthresh) {
                    if (y_prec_state != kExtraY && extra_available)
                        incr_prec = true;
                    else
                        z_state = kNoProgress;
                } else if (dzrat > dzratmax) {
                    dzratmax = dzrat;
                }
                if (z_state > kWorking) final_dz_z = dz_z;
            }
            // Stop once the normwise measure stopped working and the componentwise one converged,
            // stalled, or stayed unstable past the first step (or is not wanted).
            if (x_state != kWorking &&
                (k.ignore_cwise || z_state == kNoProgress || z_state == kConverged ||
                 (z_state == kUnstable && count > 1)))
                break;
            if (incr_prec) {
                incr_prec = false;
                ++y_prec_state;
                for (int i = 0; i < n; ++i) y_tail[i] = T(0);
            }
            prevnormdx = normdx;
            prev_dz_z = dz_z;
            // Y := Y + DY, the sum kept as head Y and tail Y_TAIL once in the extra-Y state.
            if (y_prec_state < kExtraY) {
                for (int i = 0; i < n; ++i) yj[i] += dy[i];
            } else {
                for (int i = 0; i < n; ++i) {
                    T head = yj[i], tail = y_tail[i];
                    T s_ = head + dy[i];
                    s_ = (s_ + s_) - s_;
                    tail = ((head - s_) + dy[i]) + tail;
                    head = s_ + tail;
                    tail = (s_ - head) + tail;
                    yj[i] = head;
                    y_tail[i] = tail;
                }
            }
        }
        if (x_state == kWorking) final_dx_x = dx_x;
        if (z_state == kWorking) final_dz_z = dz_z;
        if (k.n_norms >= 1) bound_norm[j] = final_dx_x / (1 - dxratmax);
        if (k.n_norms >= 2) bound_comp[j] = final_dz_z / (1 - dzratmax);
        // Componentwise backward error of the final solution, from the working-precision residual.
        residual<PlainSum<R>, T>(s, bj, yj, nullptr, res);
        abs_residual_scale(s, bj, yj, ayb);
        lin_berr(n, n, 1, res, ayb, &berr[j]);
    }
}

// The refiners' interpretation of PARAMS (negative entries take their defaults, which are written
// back) and of N_ERR_BNDS.
template <typename R>
struct RefineParameters {
    int ref_type = 1;
    RefineControls<R> controls;
};

template <typename R>
RefineParameters<R> read_parameters(int nparams, R *params, int n_err_bnds) {
    RefineParameters<R> p;
    if (nparams >= kItref) {
        if (params[kItref - 1] < 0)
            params[kItref - 1] = 1;
        else
            p.ref_type = static_cast<int>(params[kItref - 1]);
    }
    if (nparams >= kIthresh) {
        if (params[kIthresh - 1] < 0)
            params[kIthresh - 1] = static_cast<R>(p.controls.ithresh);
        else
            p.controls.ithresh = static_cast<int>(params[kIthresh - 1]);
    }
    if (nparams >= kCwise) {
        if (params[kCwise - 1] < 0)
            params[kCwise - 1] = 1;
        else
            p.controls.ignore_cwise = params[kCwise - 1] == 0;
    }
    p.controls.n_norms = p.ref_type == 0 || n_err_bnds == 0 ? 0 : p.controls.ignore_cwise ? 1 : 2;
    return p;
}

// Sets the error bounds' columns that N_ERR_BNDS has, for NRHS solutions.
template <typename R>
void set_bounds(R *err_norm, R *err_comp, int nrhs, int n_err_bnds, R trust, R bound, R rcond) {
    const R values[3] = {trust, bound, rcond};
    for (int column = 1; column <= 3 && column <= n_err_bnds; ++column)
        for (int j = 0; j < nrhs; ++j) {
            err_norm[j + static_cast<ptrdiff_t>(column - 1) * nrhs] = values[column - 1];
            err_comp[j + static_cast<ptrdiff_t>(column - 1) * nrhs] = values[column - 1];
        }
}

// What ?xxRFSX produce from checked arguments: RCOND, BERR, the error bounds and INFO (0, or
// N + j when solution j's bound is not to be trusted). SCALED / SCALE: the equilibration that maps
// the system's solution to the unscaled one (C for op(A) = A, R for its transpose, S).
template <typename T>
int refine_solution(const System<T> &s, bool scaled, const Real<T> *scale, int nrhs, const T *b, int ldb, T *x,
                    int ldx, Real<T> *rcond, Real<T> *berr, int n_err_bnds, Real<T> *err_norm, Real<T> *err_comp,
                    int nparams, Real<T> *params) {
    using R = Real<T>;
    const int n = s.n;
    RefineParameters<R> p = read_parameters(nparams, params, n_err_bnds);
    if (n == 0 || nrhs == 0) {
        *rcond = 1;
        for (int j = 0; j < nrhs; ++j) berr[j] = 0;
        set_bounds<R>(err_norm, err_comp, nrhs, n_err_bnds, 1, 0, 1);
        return 0;
    }
    // Until shown otherwise, nothing is known.
    *rcond = 0;
    for (int j = 0; j < nrhs; ++j) berr[j] = 1;
    set_bounds<R>(err_norm, err_comp, nrhs, n_err_bnds, 1, 1, 0);
    *rcond = normwise_rcond(s);
    // The loop's bounds, kept here whatever columns the caller's arrays have.
    const size_t count = static_cast<size_t>(n), bounds = static_cast<size_t>(nrhs);
    void *block = std::malloc(count * (3 * sizeof(T) + sizeof(R)) + 2 * bounds * sizeof(R));
    if (block == nullptr) return 0;
    T *res = static_cast<T *>(block), *dy = res + count, *y_tail = dy + count;
    R *ayb = reinterpret_cast<R *>(y_tail + count), *bound_norm = ayb + count, *bound_comp = bound_norm + bounds;
    for (size_t j = 0; j < 2 * bounds; ++j) bound_norm[j] = 1;
    if (p.ref_type != 0) {
        p.controls.scaled = scaled;
        p.controls.scale = scale;
        p.controls.rcond = *rcond;
        p.controls.prec_type = kPrecExtra;
        refine_extended(s, nrhs, b, ldb, x, ldx, berr, bound_norm, bound_comp, res, ayb, dy, y_tail, p.controls);
    }
    const R eps = epsilon<R>();
    const R illrcond_thresh = static_cast<R>(n) * eps;
    const R err_lbnd = std::fmax(R(10), std::sqrt(static_cast<R>(n))) * eps;
    auto at = [nrhs](R *bounds_of, int j, int column) -> R & {
        return bounds_of[j + static_cast<ptrdiff_t>(column - 1) * nrhs];
    };
    // INFO names the first solution whose bound is not to be trusted.
    int info = 0;
    auto untrusted = [&](int j) {
        if (info == 0 || info > n + j + 1) info = n + j + 1;
    };
    // Caps the bound at 1, replaces it by 1 (untrusted) for an ill-conditioned system, raises it
    // to the smallest attainable error, and stores it with its condition number.
    auto finish = [&](R *err, int j, R bound, R rcond_tmp) {
        if (bound > 1) bound = 1;
        R trust = at(err, j, kTrust);
        if (!(rcond_tmp >= illrcond_thresh)) {
            bound = 1;
            trust = 0;
            untrusted(j);
        } else if (bound < err_lbnd) {
            bound = err_lbnd;
            trust = 1;
        }
        at(err, j, kTrust) = trust;
        if (n_err_bnds >= kBound) at(err, j, kBound) = bound;
        if (n_err_bnds >= kRcond) at(err, j, kRcond) = rcond_tmp;
    };
    if (n_err_bnds >= 1 && p.controls.n_norms >= 1) {
        // Normwise: the condition number of the unscaled system's matrix.
        const R rcond_tmp = skeel_rcond<T, R>(s, scaled ? scale : nullptr, true);
        for (int j = 0; j < nrhs; ++j) finish(err_norm, j, bound_norm[j], rcond_tmp);
    }
    if (n_err_bnds >= 1 && p.controls.n_norms >= 2) {
        // Componentwise: the condition number of op(A) * diag(x), meaningful only while the
        // solution is an estimate of some accuracy.
        const R cwise_wrong = std::sqrt(eps);
        for (int j = 0; j < nrhs; ++j) {
            const T *xj = x + static_cast<ptrdiff_t>(j) * ldx;
            const R rcond_tmp = bound_comp[j] < cwise_wrong ? skeel_rcond<T, T>(s, xj, false) : R(0);
            finish(err_comp, j, bound_comp[j], rcond_tmp);
        }
    }
    std::free(block);
    return info;
}

}  // namespace zrv_refine
