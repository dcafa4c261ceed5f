// Coefficients of the erf/erfc vector kernels: Chebyshev interpolation in long double of
//   erf:  h(s) = erf(sqrt s)/sqrt s - 1 on s in [0, 1] (erf(x) = x + x h(x^2));
//   erfc: R(a) = erfc(a) exp(a^2) on intervals of a (erfc(a) = exp(-a^2) R(a)),
// as polynomials in (a - centre), printed highest degree first with the largest relative error
// of the double-rounded polynomial. Build: g++ -O2 fit.cpp -o fit; run: ./fit
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using L = long double;
const L kPi = 3.141592653589793238462643383279502884L;

// erfc(a) exp(a^2), with a^2 kept exact as ah^2 + (2 ah al + al^2) (ah: a's upper 32 bits).
L erfc_scaled(L a) {
    const L ah = ldexpl(truncl(ldexpl(a, 27)), -27), al = a - ah;
    return erfcl(a) * expl(ah * ah) * expl(2 * ah * al + al * al);
}

// Monomial coefficients in u = (t - c)/h of the degree-n interpolant at Chebyshev nodes, then in t - c.
std::vector<L> fit(const std::function<L(L)> &f, L lo, L hi, int n) {
    const L c = (lo + hi) / 2, h = (hi - lo) / 2;
    std::vector<L> cheb(n + 1, 0);
    const int m = n + 1;
    for (int j = 0; j < m; ++j) {
        const L theta = kPi * (j + 0.5L) / m;
        const L fx = f(c + h * cosl(theta));
        for (int k = 0; k <= n; ++k) cheb[k] += 2 * fx * cosl(k * theta) / m;
    }
    cheb[0] /= 2;
    // T_k in monomials of u.
    std::vector<std::vector<L>> T(n + 1, std::vector<L>(n + 1, 0));
    T[0][0] = 1;
    if (n >= 1) T[1][1] = 1;
    for (int k = 2; k <= n; ++k)
        for (int i = 0; i <= n; ++i) T[k][i] = (i > 0 ? 2 * T[k - 1][i - 1] : 0) - T[k - 2][i];
    std::vector<L> mono(n + 1, 0);
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i) mono[i] += cheb[k] * T[k][i];
    for (int i = 0; i <= n; ++i) mono[i] /= powl(h, i);
    return mono;
}

L emit(const char *name, const std::function<L(L)> &f, L lo, L hi, int n, bool relative) {
    const std::vector<L> p = fit(f, lo, hi, n);
    const L c = (lo + hi) / 2;
    std::vector<double> d(p.begin(), p.end());
    L worst = 0;
    for (int i = 0; i <= 20000; ++i) {
        const L t = lo + (hi - lo) * i / 20000;
        L y = 0;
        for (int k = n; k >= 1; --k) y = y * (t - c) + d[k];
        y = y * (t - c) + p[0];  // the constant term is kept as a pair {hi, lo}
        const L e = fabsl(y - f(t)) / (relative ? fabsl(f(t)) : 1);
        if (e > worst) worst = e;
    }
    std::printf("    {%a, ", (double)c);
    for (int k = n; k >= 0; --k) std::printf("%a, ", d[k]);
    std::printf("%a},  // %s on [%Lg, %Lg]: error 2^%.1f\n", (double)(p[0] - d[0]), name, lo, hi, (double)log2l(worst));
    return worst;
}

// erfinv(x)/x as a function of w = -ln(1 - x^2) (x = sqrt(1 - e^-w)), by Newton's iteration on
// erf(t) = x, or on erfc(t) = 1 - x (kept as m/(1 + sqrt(1 - m)), m = e^-w) once x > 1/2.
L inverse_scaled(L w) {
    if (w == 0) return sqrtl(kPi) / 2;
    const L m = expl(-w), x = sqrtl(-expm1l(-w)), y = m / (1 + sqrtl(1 - m));
    L t = x < 0.5L ? x * sqrtl(kPi) / 2 : sqrtl(w);
    for (int i = 0; i < 200; ++i) {
        const L slope = 2 / sqrtl(kPi) * expl(-t * t);
        const L step = x < 0.5L ? (erfl(t) - x) / slope : (y - erfcl(t)) / slope;
        t -= step;
        if (fabsl(step) < 1e-21L * t) break;
    }
    return t / x;
}

// Usage: fit inverse NAME DEGREE PARTS: erfinv(x)/x in w on [0, 1/2] and on PARTS equal parts of
// each binade [2^e, 2^(e+1)], e = -1..9 (w up to 1024, past 745 = -ln of the smallest m).
int inverse(const char *name, int degree, int parts) {
    const int intervals = 1 + 11 * parts;
    std::printf("inline constexpr double kErfInv%s[%d][%d] = {\n", name, intervals, degree + 3);
    L worst = emit("h", inverse_scaled, 0, 0.5L, degree, true);
    for (int e = -1; e <= 9; ++e)
        for (int k = 0; k < parts; ++k) {
            const L lo = ldexpl(1 + (L)k / parts, e), hi = ldexpl(1 + (L)(k + 1) / parts, e);
            worst = fmaxl(worst, emit("h", inverse_scaled, lo, hi, degree, true));
        }
    std::printf("};  // h error 2^%.1f\n", (double)log2l(worst));
    return 0;
}

// Usage: fit NAME R_DEGREE: R on [15/32 + k/2, 31/32 + k/2], k = 0..52, for erf and erfc;
// fit NAME H_DEGREE small: h on s in [0, (27/32)^2], erf's central range.
int main(int argc, char **argv) {
    if (argc == 5 && std::string(argv[1]) == "inverse") return inverse(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc == 3) {  // fit NAME R_DEGREE: R on [15/32 + k/2, 31/32 + k/2], k = 0..52, for erfc
        const auto R = erfc_scaled;
        const int rd = atoi(argv[2]);
        std::printf("inline constexpr double kErfcScaled%s[53][%d] = {\n", argv[1], rd + 3);
        L worst = 0;
        for (int k = 0; k < 53; ++k) worst = fmaxl(worst, emit("R", R, 0.46875L + k / 2.0L, 0.96875L + k / 2.0L, rd, true));
        std::printf("};  // R error 2^%.1f\n", (double)log2l(worst));
        return 0;
    }
    if (argc < 4) return 1;
    const auto h = [](L s) { return s == 0 ? 2 / sqrtl(kPi) - 1 : erfl(sqrtl(s)) / sqrtl(s) - 1; };
    const int hd = atoi(argv[2]);
    std::printf("inline constexpr double kErfSmall%s[%d] =\n", argv[1], hd + 3);
    emit("h", h, 0, 0.7119140625L, hd, false);
}
