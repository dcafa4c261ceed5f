#!/usr/bin/env python3
"""Coefficients of the atan kernels' polynomial: atan(u) = u + u z P(z), z = u^2, on [0, zmax],
by Chebyshev interpolation of P in 60-digit decimal arithmetic (near-minimax), printed with the
largest relative error of u + u z P(z) they leave.  Usage: atan_coefficients.py zmax degree..."""
import sys
from decimal import Decimal, getcontext

getcontext().prec = 60


def atan_over_u(z):
    """(atan(u)/u - 1)/z for u = sqrt(z), by the series sum (-1)^k z^(k-1)/(2k+1), k >= 1."""
    total, term, k = Decimal(0), Decimal(1), 1
    while True:
        t = term / (2 * k + 1)
        if abs(t) < Decimal(10) ** -58:
            return -total if False else total
        total += t if k % 2 == 0 else -t
        term *= z
        k += 1


def cos_pi(x):
    """cos(pi x) by its series, x in [0, 1]."""
    pi = Decimal("3.14159265358979323846264338327950288419716939937510582097494")
    a = pi * x
    s, t, k = Decimal(1), Decimal(1), 1
    while abs(t) > Decimal(10) ** -58:
        t = -t * a * a / ((2 * k - 1) * (2 * k))
        s += t
        k += 1
    return s


def fit(zmax, degree):
    n = degree + 1
    nodes = [cos_pi(Decimal(2 * i + 1) / (2 * n)) for i in range(n)]
    values = [atan_over_u((t + 1) / 2 * zmax) for t in nodes]
    # Chebyshev coefficients, then the monomials of t, then of z = (t + 1) zmax / 2.
    cheb = []
    for j in range(n):
        s = sum(values[i] * cos_pi(Decimal(j * (2 * i + 1)) / (2 * n)) for i in range(n))
        cheb.append(s * 2 / n if j else s / n)
    # T_j as monomial coefficient lists.
    T = [[Decimal(1)], [Decimal(0), Decimal(1)]]
    for j in range(2, n):
        a = [Decimal(0)] + [2 * c for c in T[j - 1]]
        b = T[j - 2] + [Decimal(0)] * (len(a) - len(T[j - 2]))
        T.append([x - y for x, y in zip(a, b)])
    mono_t = [Decimal(0)] * n
    for j in range(n):
        for i, c in enumerate(T[j]):
            mono_t[i] += cheb[j] * c
    # t = 2 z / zmax - 1: expand sum a_i t^i in z.
    from math import comb
    mono_z = [Decimal(0)] * n
    s = 2 / zmax
    for i, a in enumerate(mono_t):
        for m in range(i + 1):
            mono_z[m] += a * comb(i, m) * (s ** m) * ((-1) ** (i - m))
    return mono_z


def main():
    zmax = Decimal(sys.argv[1])
    for degree in map(int, sys.argv[2:]):
        c = fit(zmax, degree)
        coeffs = [float(x) for x in c]
        worst = 0.0
        for i in range(2001):
            z = zmax * i / 2000
            p = Decimal(0)
            for a in reversed(coeffs):
                p = p * z + Decimal(a)
            u = z.sqrt() if z else Decimal(0)
            if not z:
                continue
            exact = u + u * z * atan_over_u(z)
            approx = u + u * z * p
            worst = max(worst, float(abs(approx - exact) / exact))
        print(f"degree {degree}: relative error {worst:.3e}")
        print("  {" + ", ".join(repr(x) for x in reversed(coeffs)) + "}  # highest first")


if __name__ == "__main__":
    main()
