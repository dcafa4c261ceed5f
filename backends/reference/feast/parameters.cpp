// FEASTINIT (the published fpm defaults), the checks of the arguments every routine shares, and
// the Gauss-Legendre points of the contour.
#include <cmath>

#include "feast.h"

namespace zrv_feast {

namespace {

// Contour point counts the published interface accepts.
bool valid_point_count(int n) {
    static const int counts[] = {3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32, 40, 48};
    for (int c : counts)
        if (c == n) return true;
    return false;
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int check_common(int n, int m0, double emin, double emax, const int *fpm, bool single, bool sparse, bool generalised) {
    if (n < 1) return kBadSize;
    if (m0 < 1 || m0 > n) return kBadSubspaceSize;
    if (!(emin < emax)) return kBadInterval;
    // Only the entries the routine uses are checked; info names the one-based index.
    struct Rule {
        int index, low, high;
        bool used;
    } const rules[] = {
        {kPrint, 0, 1, true},          {kPoints, 3, 48, true},
        {kTolDouble, 0, 16, !single},  {kMaxLoops, 0, 1 << 30, true},
        {kUserSubspace, 0, 1, true},   {kCriterion, 0, 1, true},
        {kTolSingle, 0, 7, single},    {kMode, 0, 2, true},
        {kCheckMatrix, 0, 1, sparse},  {kCheckDefinite, 0, 1, generalised},
        {kSolverParams, 0, 1, sparse},
    };
    for (const Rule &r : rules) {
        if (!r.used) continue;
        const int v = fpm[r.index];
        if (!in_range(v, r.low, r.high) || (r.index == kPoints && !valid_point_count(v))) return kBadFpm + r.index + 1;
    }
    return 0;
}

void gauss_legendre(int n, int e, double *node, double *weight) {
    // Root E of P_n by Newton's method from the classical estimate, in extended precision.
    const long double pi = 3.141592653589793238462643383279502884L;
    long double x = std::cos(pi * (e + 0.75L) / (n + 0.5L)), dp = 1;
    for (int it = 0; it < 100; ++it) {
        long double p0 = 1, p1 = x;
        for (int k = 2; k <= n; ++k) {
            long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
            p0 = p1;
            p1 = p2;
        }
        dp = n * (x * p1 - p0) / (x * x - 1);
        long double dx = p1 / dp;
        x -= dx;
        if (std::fabs(static_cast<double>(dx)) < 1e-18) break;
    }
    *node = static_cast<double>(x);
    *weight = static_cast<double>(2 / ((1 - x * x) * dp * dp));
}

}  // namespace zrv_feast

// The published defaults: everything else (reserved entries, the solver-parameter block) zero.
ZRV_REF_EXPORT void FEASTINIT(int *fpm) {
    if (fpm == nullptr) return;
    for (int i = 0; i < zrv_feast::kFpmSize; ++i) fpm[i] = 0;
    fpm[zrv_feast::kPoints] = 8;
    fpm[zrv_feast::kTolDouble] = 12;
    fpm[zrv_feast::kMaxLoops] = 20;
    fpm[zrv_feast::kTolSingle] = 5;
}
