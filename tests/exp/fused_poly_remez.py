#!/usr/bin/env python3
"""The polynomials of the paths with fused steps: exp(r) ~ 1 + r + r^2 (c2 +
c3 r + ... + cn r^(n-2)) for |r| <= ln2/(2 rows) (with room), the c_k doubles
of least absolute error, found by Remez exchanges with mpmath: all of them
first, then c2 rounded to a double and the others found again for it, and
so on. Run by hand; exp_constants_gen.cpp holds its output and bounds the
error of those doubles with MPFR, so nothing here needs to be trusted.
  python3 tests/exp/fused_poly_remez.py 256 5    (the fused fast path: c2..c5)
  python3 tests/exp/fused_poly_remez.py 1024 4   (the quick path: c2..c4)
"""
import sys

import mpmath as mp

mp.mp.dps = 50
ROWS, HIGHEST = int(sys.argv[1]), int(sys.argv[2])
H = mp.log(2) / (2 * ROWS) * (1 + mp.mpf(2) ** -30)
GRID = 1600


def exchange(f, powers, points):
    """One Remez step for f - sum c_k r^k over powers. With powers from p,
    the error is r^p times a polynomial of the Haar system 1, r, ...: its
    reference alternates in sign(r)^p times the error."""
    m = len(powers) + 1
    sign = lambda x: (1 if x > 0 else -1) ** min(powers)
    a, b = mp.matrix(m, m), mp.matrix(m, 1)
    for i, x in enumerate(points):
        for j, k in enumerate(powers):
            a[i, j] = x ** k
        a[i, m - 1] = (-1) ** i * sign(x)
        b[i] = f(x)
    solution = mp.lu_solve(a, b)
    coefficients = [solution[j] for j in range(m - 1)]
    runs, largest = [], mp.mpf(0)
    for i in range(GRID + 1):
        x = -H + 2 * H * i / GRID
        if x == 0:
            continue
        e = f(x) - sum(c * x ** k for c, k in zip(coefficients, powers))
        largest = max(largest, abs(e))
        e *= sign(x)
        if runs and runs[-1][0] == (e > 0):
            if abs(e) > abs(runs[-1][2]):
                runs[-1] = (e > 0, x, e)
        else:
            runs.append((e > 0, x, e))
    while len(runs) > m:
        runs.pop(0 if abs(runs[0][2]) < abs(runs[-1][2]) else -1)
    return coefficients, largest, abs(solution[m - 1]), [x for _, x, _ in runs]


def best(fixed, powers):
    f = lambda x: mp.exp(x) - sum(c * x ** k for k, c in fixed)
    m = len(powers) + 1
    points = sorted(H * mp.cos(mp.pi * (m - 1 - i) / (m - 1)) for i in range(m))
    points = [x if abs(x) > H / 20 else 0.3 * H for x in points]
    for _ in range(25):
        coefficients, largest, level, found = exchange(f, powers, points)
        if len(found) == m:
            points = found
        if largest <= level * (1 + mp.mpf(10) ** -8):
            break
    return coefficients


fixed = [(0, mp.mpf(1)), (1, mp.mpf(1))]
powers = list(range(2, HIGHEST + 1))
while powers:
    fixed.append((powers[0], mp.mpf(float(best(fixed, powers)[0]))))
    powers = powers[1:]
for k, c in fixed[2:]:
    print("c%d = %s" % (k, float(c).hex()))
