// The running sums of the moment-like estimates: one block's sums by two passes, by one pass or
// around given means, and the exact merge of two sets of sums.
#include <cmath>
#include <limits>

#include "summary_task.h"

namespace zrv_ref::vsl {

void MomentState::reset(int k, bool with_cross) {
    const size_t m = static_cast<size_t>(k);
    components = k, weight = 0, squared_weight = 0, cross = with_cross;
    mean.assign(m, 0), s2.assign(m, 0), s3.assign(m, 0), s4.assign(m, 0);
    r1.assign(m, 0), r2.assign(m, 0), r3.assign(m, 0), r4.assign(m, 0);
    min.assign(m, std::numeric_limits<double>::infinity());
    max.assign(m, -std::numeric_limits<double>::infinity());
    c.assign(with_cross ? m * m : 0, 0);
}

// With na, nb the weights of the two parts and d the difference of their means (Pebay, 2008):
//   M2 = M2a + M2b + d^2 na nb / n
//   M3 = M3a + M3b + d^3 na nb (na - nb) / n^2 + 3 d (na M2b - nb M2a) / n
//   M4 = M4a + M4b + d^4 na nb (na^2 - na nb + nb^2) / n^3 + 6 d^2 (na^2 M2b + nb^2 M2a) / n^2
//        + 4 d (na M3b - nb M3a) / n
//   Cij = Cij,a + Cij,b + di dj na nb / n
void MomentState::merge(const MomentState &o) {
    const double na = weight, nb = o.weight, n = na + nb;
    const size_t k = static_cast<size_t>(components);
    if (nb > 0) {
        std::vector<double> d(k);
        for (size_t i = 0; i < k; ++i) d[i] = o.mean[i] - mean[i];
        if (cross)
            for (size_t i = 0; i < k; ++i)
                for (size_t j = 0; j < k; ++j) c[i * k + j] += o.c[i * k + j] + d[i] * d[j] * na * nb / n;
        for (size_t i = 0; i < k; ++i) {
            const double di = d[i], a2 = s2[i], a3 = s3[i];
            s4[i] += o.s4[i] + di * di * di * di * na * nb * (na * na - na * nb + nb * nb) / (n * n * n) +
                     6 * di * di * (na * na * o.s2[i] + nb * nb * a2) / (n * n) + 4 * di * (na * o.s3[i] - nb * a3) / n;
            s3[i] += o.s3[i] + di * di * di * na * nb * (na - nb) / (n * n) + 3 * di * (na * o.s2[i] - nb * a2) / n;
            s2[i] += o.s2[i] + di * di * na * nb / n;
            mean[i] += di * nb / n;
        }
    }
    for (size_t i = 0; i < k; ++i) {
        r1[i] += o.r1[i], r2[i] += o.r2[i], r3[i] += o.r3[i], r4[i] += o.r4[i];
        if (o.min[i] < min[i]) min[i] = o.min[i];
        if (o.max[i] > max[i]) max[i] = o.max[i];
    }
    weight = n, squared_weight += o.squared_weight;
}

namespace {

// Raw sums and extremes of a block (observations of weight 0 count for neither).
void raw_sums(const Observations &obs, MomentState *state) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    for (size_t c = 0; c < k; ++c) {
        const double *x = obs.row(c);
        long double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        for (size_t j = 0; j < n; ++j) {
            const long double v = x[j], w = obs.w[j];
            s1 += w * v, s2 += w * v * v, s3 += w * v * v * v, s4 += w * v * v * v * v;
            if (obs.w[j] > 0) {
                if (x[j] < state->min[c]) state->min[c] = x[j];
                if (x[j] > state->max[c]) state->max[c] = x[j];
            }
        }
        state->r1[c] = s1, state->r2[c] = s2, state->r3[c] = s3, state->r4[c] = s4;
    }
    state->weight = obs.weight, state->squared_weight = obs.squared_weight;
}

// Central sums of a block around the given means.
void central_sums(const Observations &obs, bool cross, MomentState *state) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    for (size_t c = 0; c < k; ++c) {
        const double *x = obs.row(c), m = state->mean[c];
        double a2 = 0, a3 = 0, a4 = 0;
        for (size_t j = 0; j < n; ++j) {
            const double d = x[j] - m, wd2 = obs.w[j] * d * d;
            a2 += wd2, a3 += wd2 * d, a4 += wd2 * d * d;
        }
        state->s2[c] = a2, state->s3[c] = a3, state->s4[c] = a4;
    }
    if (!cross) return;
    for (size_t a = 0; a < k; ++a)
        for (size_t b = a; b < k; ++b) {
            const double *xa = obs.row(a), *xb = obs.row(b), ma = state->mean[a], mb = state->mean[b];
            double s = 0;
            for (size_t j = 0; j < n; ++j) s += obs.w[j] * (xa[j] - ma) * (xb[j] - mb);
            state->c[a * k + b] = state->c[b * k + a] = s;
        }
}

}  // namespace

void block_moments_two_pass(const Observations &obs, bool cross, MomentState *state) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    state->reset(static_cast<int>(k), cross);
    raw_sums(obs, state);
    // The mean, then its correction by the mean of the residuals, which recovers the digits the
    // first sum lost to rounding.
    for (size_t c = 0; c < k; ++c) {
        const double *x = obs.row(c);
        double s = 0;
        for (size_t j = 0; j < n; ++j) s += obs.w[j] * x[j];
        double m = s / obs.weight, r = 0;
        for (size_t j = 0; j < n; ++j) r += obs.w[j] * (x[j] - m);
        state->mean[c] = m + r / obs.weight;
    }
    central_sums(obs, cross, state);
}

// Welford's update, observation by observation: the merge with a one-observation part (whose
// central sums are zero), in the same order of terms. It runs on the observations less the
// block's first one, which makes the running mean small: with a large mean, each update of an
// unshifted running mean would round away digits of the spread (about eps |mean| / sigma).
void block_moments_one_pass(const Observations &obs, bool cross, MomentState *state) {
    const size_t k = obs.selected.size(), n = static_cast<size_t>(obs.n);
    state->reset(static_cast<int>(k), cross);
    raw_sums(obs, state);
    std::vector<double> d(k), shift(k);
    for (size_t c = 0; c < k; ++c) shift[c] = obs.row(c)[0];
    double na = 0;
    for (size_t j = 0; j < n; ++j) {
        const double nb = obs.w[j];
        if (nb == 0) continue;
        const double nn = na + nb;
        for (size_t c = 0; c < k; ++c) d[c] = (obs.row(c)[j] - shift[c]) - state->mean[c];
        if (cross)
            for (size_t a = 0; a < k; ++a)
                for (size_t b = 0; b < k; ++b) state->c[a * k + b] += d[a] * d[b] * na * nb / nn;
        for (size_t c = 0; c < k; ++c) {
            const double di = d[c], a2 = state->s2[c], a3 = state->s3[c];
            state->s4[c] += di * di * di * di * na * nb * (na * na - na * nb + nb * nb) / (nn * nn * nn) +
                            6 * di * di * nb * nb * a2 / (nn * nn) - 4 * di * nb * a3 / nn;
            state->s3[c] += di * di * di * na * nb * (na - nb) / (nn * nn) - 3 * di * nb * a2 / nn;
            state->s2[c] += di * di * na * nb / nn;
            state->mean[c] += di * nb / nn;
        }
        na = nn;
    }
    for (size_t c = 0; c < k; ++c) state->mean[c] += shift[c];
}

void block_moments_around(const Observations &obs, const double *mean, bool cross, MomentState *state) {
    state->reset(static_cast<int>(obs.selected.size()), cross);
    raw_sums(obs, state);
    for (size_t c = 0; c < obs.selected.size(); ++c) state->mean[c] = mean[c];
    central_sums(obs, cross, state);
}

}  // namespace zrv_ref::vsl
