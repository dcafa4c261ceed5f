#!/usr/bin/env python3
"""Coefficients of the SSE2 trigonometric kernels (backends/reference/vml/fast_trig.h), by a
weighted Remez exchange in mpmath over the reduced interval |r| <= pi/4 (z = r^2):
  sin r = r + r^3 S(z)               S a polynomial, weight: relative error of sin
  cos r = 1 - z/2 + z^2 C(z)         C a polynomial, weight: relative error of cos
  tan r = r + r^3 P(z)/Q(z)          Q(0) = 1, weight: relative error of tan
Usage: trig_coefficients.py [sin|cos|tan] DEGREE [QDEGREE]; prints the coefficients (lowest
first) and the largest weighted error of the exact and of the double-rounded coefficients."""
import sys

import mpmath as mp

mp.mp.dps = 80
B = (mp.pi / 4 + mp.mpf(2) ** -20) ** 2


def series(z, sign, first):
    # sum_k sign^k z^k / (2k + first)!, the exact S (sign -1, first 3, negated) and C.
    total, term, k = mp.mpf(0), mp.mpf(1) / mp.factorial(first), 0
    while abs(term) > mp.mpf(10) ** -75:
        total += term
        k += 1
        term = term * sign * z / ((2 * k + first - 1) * (2 * k + first))
    return total


def S(z):
    return -series(z, -1, 3)


def C(z):
    return series(z, -1, 4)


def R(z):
    if z == 0:
        return mp.mpf(1) / 3
    r = mp.sqrt(z)
    return (mp.tan(r) - r) / r ** 3


WEIGHTS = {
    "sin": lambda z: z * mp.sqrt(z) / mp.sin(mp.sqrt(z)),
    "cos": lambda z: z * z / mp.cos(mp.sqrt(z)),
    "tan": lambda z: z * mp.sqrt(z) / mp.tan(mp.sqrt(z)),
}
FUNCTIONS = {"sin": S, "cos": C, "tan": R}


def evaluate(p, q, z):
    num = mp.mpf(0)
    for c in reversed(p):
        num = num * z + c
    den = mp.mpf(0)
    for c in reversed(q):
        den = den * z + c
    return num / den


def extrema(err, a, b, m):
    n = 3000
    zs = [a + (b - a) * (1 - mp.cos(mp.pi * i / n)) / 2 for i in range(n + 1)]
    es = [err(z) for z in zs]
    segments, start = [], 0
    for i in range(1, n + 1):
        if (es[i] > 0) != (es[start] > 0):
            segments.append((start, i))
            start = i
    segments.append((start, n + 1))
    points = [max(range(s, e), key=lambda i: abs(es[i])) for s, e in segments]
    while len(points) > m:  # drop the smaller end
        if abs(es[points[0]]) < abs(es[points[-1]]):
            points.pop(0)
        else:
            points.pop()
    return [zs[i] for i in points], max(abs(e) for e in es)


def remez(name, dp, dq=0, iterations=12):
    f, w = FUNCTIONS[name], WEIGHTS[name]
    a, b = B * mp.mpf(10) ** -6, B
    m = dp + dq + 2
    pts = [a + (b - a) * (1 - mp.cos(mp.pi * i / (m - 1))) / 2 for i in range(m)]
    q = [mp.mpf(1)] + [mp.mpf(0)] * dq
    E = 0
    for _ in range(iterations):
        for _ in range(4 if dq else 1):
            A, rhs = mp.matrix(m, m), mp.matrix(m, 1)
            for i, z in enumerate(pts):
                qprev = evaluate(q, [1], z)
                for j in range(dp + 1):
                    A[i, j] = z ** j
                for j in range(1, dq + 1):
                    A[i, dp + j] = -f(z) * z ** j
                A[i, m - 1] = (-1) ** i * qprev / w(z)
                rhs[i] = f(z)
            sol = mp.lu_solve(A, rhs)
            p = [sol[j] for j in range(dp + 1)]
            q = [mp.mpf(1)] + [sol[dp + j] for j in range(1, dq + 1)]
            E = sol[m - 1]
        pts2, largest = extrema(lambda z: w(z) * (f(z) - evaluate(p, q, z)), a, b, m)
        if len(pts2) == m:
            pts = pts2
    return p, q, largest


def main():
    name, dp = sys.argv[1], int(sys.argv[2])
    dq = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    p, q, largest = remez(name, dp, dq)
    f, w = FUNCTIONS[name], WEIGHTS[name]
    rounded_p = [mp.mpf(float(c)) for c in p]
    rounded_q = [mp.mpf(float(c)) for c in q]
    zs = [B * i / 2000 for i in range(1, 2001)]
    after = max(abs(w(z) * (f(z) - evaluate(rounded_p, rounded_q, z))) for z in zs)
    print(f"{name} P degree {dp} Q degree {dq}: error {mp.nstr(largest, 5)} (2^{mp.nstr(mp.log(largest, 2), 4)}), "
          f"rounded {mp.nstr(after, 5)} (2^{mp.nstr(mp.log(after, 2), 4)})")
    print("P:", ", ".join(repr(float(c)) for c in p))
    if dq:
        print("Q:", ", ".join(repr(float(c)) for c in q))
    print("float P:", ", ".join(f"{float(mp.mpf(c)):.9g}f" for c in p))


if __name__ == "__main__":
    main()
