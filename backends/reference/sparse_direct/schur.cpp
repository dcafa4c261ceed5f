// The Schur complement S = A22 - A21 A11^-1 A12 of the rows and columns marked in perm
// (iparm[35]): A11 is factored with the handle's method and ordering choice, and each column of
// S comes from one solve with a column of A12.
#include "solver_state.h"

namespace zrv_sd {

int schur_complement(Solver &solver, const double *values, const bool *schur, int s, double *out) {
    const Pattern &p = solver.pattern;
    const int n = p.n, n1 = n - s;
    const bool complex = solver.settings.complex;
    const size_t width = complex ? 2 : 1;
    Array<int> local;
    if (!local.allocate(n)) return kNoMemory;
    int count1 = 0, count2 = 0;
    for (int i = 0; i < n; ++i) local[i] = schur[i] ? count2++ : count1++;
    // A11 keeps the pattern's layout (full or upper triangle); A12, A21 and A22 are dense.
    Pattern a11;
    a11.n = n1;
    a11.upper = p.upper;
    a11.hermitian = p.hermitian;
    Factor f11;
    Array<double> a12, a21;
    if (!a11.colptr.allocate(n1 + 1) || !a11.rowind.allocate(p.nnz()) || !f11.values.allocate(p.nnz() * width) ||
        !a12.allocate(static_cast<size_t>(n1) * s * width) || !a21.allocate(static_cast<size_t>(s) * n1 * width))
        return kNoMemory;
    for (size_t k = 0; k < static_cast<size_t>(s) * s * width; ++k) out[k] = 0;
    auto add = [&](double *to, const double *v, bool conjugate) {
        to[0] += v[0];
        if (complex) to[1] += conjugate ? -v[1] : v[1];
    };
    int kept = 0;
    for (int c = 0; c < n; ++c) {
        if (!schur[c]) a11.colptr[local[c]] = kept;
        for (int k = p.colptr[c]; k < p.colptr[c + 1]; ++k) {
            const int r = p.rowind[k];
            const double *v = values + k * width;
            // Entry (r, c) and, for an upper-triangle pattern, its mirror (c, r).
            for (int mirror = 0; mirror < (p.upper && r != c ? 2 : 1); ++mirror) {
                const int row = mirror ? c : r, col = mirror ? r : c;
                const bool conj = mirror && p.hermitian;
                if (!schur[row] && !schur[col]) {
                    if (mirror) continue;  // A11 keeps the same triangle
                    a11.rowind[kept] = local[row];
                    for (size_t w = 0; w < width; ++w) f11.values[kept * width + w] = v[w];
                    ++kept;
                } else if (!schur[row]) {
                    add(&a12[(static_cast<size_t>(local[col]) * n1 + local[row]) * width], v, conj);
                } else if (!schur[col]) {
                    add(&a21[(static_cast<size_t>(local[col]) * s + local[row]) * width], v, conj);
                } else {
                    add(&out[(static_cast<size_t>(local[row]) * s + local[col]) * width], v, conj);
                }
            }
        }
    }
    a11.colptr[n1] = kept;
    Analysis analysis;
    int status = analyse(solver.work, a11, solver.settings, nullptr, f11.values.data(), analysis);
    if (status == kOk) status = factorize(solver.work, a11, solver.settings, analysis, f11.values.data(), f11);
    Array<double> y;
    if (status == kOk && !y.allocate(static_cast<size_t>(n1) * width)) status = kNoMemory;
    for (int j = 0; status == kOk && j < s; ++j) {
        status = solve(solver.work, a11, solver.settings, f11, kNormal, kAll, &a12[static_cast<size_t>(j) * n1 * width],
                       y.data());
        // S(:, j) -= A21 y
        for (int k = 0; status == kOk && k < n1; ++k) {
            const double *yk = &y[k * width];
            for (int i = 0; i < s; ++i) {
                const double *aik = &a21[(static_cast<size_t>(k) * s + i) * width];
                double *sij = &out[(static_cast<size_t>(i) * s + j) * width];
                if (complex) {
                    sij[0] -= aik[0] * yk[0] - aik[1] * yk[1];
                    sij[1] -= aik[0] * yk[1] + aik[1] * yk[0];
                } else {
                    sij[0] -= aik[0] * yk[0];
                }
            }
        }
    }
    release(solver.work, f11, solver.settings);
    release(solver.work, analysis, solver.settings);
    return status;
}

}  // namespace zrv_sd
