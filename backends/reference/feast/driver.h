// What every driver shares: argument checks, and the reverse-communication loop answered by a
// matrix storage's own factorisations, solves and products. The loop runs in the wide precision
// (single-precision drivers compute in double and round their results) on the caller's fpm copy.
#pragma once

#include "feast.h"

namespace zrv_feast {

// The arguments every driver has after its matrices.
template <typename T>
struct Call {
    const int *fpm;
    Real<T> *epsout;
    int *loop;
    const Real<T> *emin, *emax;
    const int *m0;
    Real<T> *e;
    T *x;
    int *m;
    Real<T> *res;
    int *info;
    int first;  // one-based position of fpm among the routine's arguments
};

// Null arguments (positions one-based in the routine's list) and the shared checks; 0 or info.
template <typename T>
int check_call(const Call<T> &c, const void *const *matrix_arguments, int count, int n, bool sparse, bool generalised) {
    for (int i = 0; i < count; ++i)
        if (matrix_arguments[i] == nullptr) return bad_argument(i + 1);
    const void *rest[] = {c.fpm, c.epsout, c.loop, c.emin, c.emax, c.m0, c.e, c.x, c.m, c.res};
    for (int i = 0; i < 10; ++i)
        if (rest[i] == nullptr) return bad_argument(c.first + i);
    return check_common(n, *c.m0, *c.emin, *c.emax, c.fpm, Traits<T>::kSingle, sparse, generalised);
}

// Op: int factor(c16 ze); int solve(bool adjoint, c16 *block, int columns);
//     void multiply(bool b, const W *in, W *out, int columns) (B = I when the problem is standard).
template <typename T, typename Op>
void drive(Op &op, int n, const Call<T> &c) {
    using W = Wide<T>;
    const int m0 = *c.m0;
    const size_t block = static_cast<size_t>(n) * m0, small = static_cast<size_t>(m0) * m0;
    Buffer<W> work(block), aq(small), sq(small), q(block);
    Buffer<c16> workc(block);
    Buffer<double> lambda(m0), res(m0);
    if (!work || !aq || !sq || !q || !workc || !lambda || !res) {
        *c.info = kAllocation;
        return;
    }
    int fpm[kFpmSize];
    std::memcpy(fpm, c.fpm, sizeof fpm);
    if (fpm[kUserSubspace] == 1)
        for (size_t i = 0; i < block; ++i) q[i] = widen<W>(c.x[i]);
    const double emin = *c.emin, emax = *c.emax;
    double epsout = 0;
    int ijob = -1, loop = 0, m = 0, info = 0;
    c16 ze;
    for (;;) {
        rci<W>(&ijob, &n, &ze, work, workc, aq, sq, fpm, &epsout, &loop, &emin, &emax, &m0, lambda, q, &m, res, &info,
               Traits<T>::kSingle);
        if (ijob == 0) break;
        const size_t offset = static_cast<size_t>(fpm[kFirstColumn] - 1) * n;
        int status = 0;
        switch (ijob) {
        case 10: status = op.factor(ze); break;
        case 11: status = op.solve(false, workc, m0); break;
        case 20: break;  // the factorisation of 10 serves the conjugate-transposed solves
        case 21: status = op.solve(true, workc, m0); break;
        case 30: op.multiply(false, q + offset, work + offset, fpm[kColumns]); break;
        case 40: op.multiply(true, q + offset, work + offset, fpm[kColumns]); break;
        }
        if (status != 0) {
            info = status;
            break;
        }
    }
    *c.info = info;
    if (info < 0) return;
    *c.epsout = static_cast<Real<T>>(epsout);
    *c.loop = loop;
    *c.m = m;
    const bool pairs =
        info == kSuccess || info == kNoConvergence || info == kSubspaceTooSmall || info == kNotOrthonormal;
    if (pairs)
        for (int j = 0; j < m0; ++j) {
            c.e[j] = static_cast<Real<T>>(lambda[j]);
            c.res[j] = static_cast<Real<T>>(res[j]);
        }
    if (pairs || info == kSubspaceOnly)
        for (size_t i = 0; i < block; ++i) c.x[i] = narrow<T>(q[i]);
}

// Entry (i, j) of a Hermitian (real symmetric) matrix stored by one triangle ('U', 'L') or in
// full ('F'): AT(r, c) reads the stored array; the other triangle mirrors, and a triangle's
// diagonal is taken as real.
template <typename W, typename At>
W hermitian_entry(char uplo, int i, int j, At at) {
    if (uplo == 'F') return widen<W>(at(i, j));
    if (i == j) return W(real(widen<W>(at(i, i))));
    const bool stored = uplo == 'U' ? i < j : i > j;
    return stored ? widen<W>(at(i, j)) : conj(widen<W>(at(j, i)));
}

}  // namespace zrv_feast

// The driver arguments after the matrices, and their Call (FIRST: fpm's position).
#define ZRV_FEAST_TAIL(T)                                                                                            \
    const int *fpm, zrv_feast::Real<T> *epsout, int *loop, const zrv_feast::Real<T> *emin,                           \
        const zrv_feast::Real<T> *emax, const int *m0, zrv_feast::Real<T> *e, T *x, int *m, zrv_feast::Real<T> *res, \
        int *info
#define ZRV_FEAST_CALL(T, first) \
    zrv_feast::Call<T> { fpm, epsout, loop, emin, emax, m0, e, x, m, res, info, first }
