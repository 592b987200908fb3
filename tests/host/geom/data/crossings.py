#!/usr/bin/env python3
"""Writes crossings.txt: pairs of segments whose crossing is known by construction.

Both segments pass through a chosen point P; the second is turned from the first by a chosen
small amount. Coordinates are binary fractions, so every case is exact as the test reads it.
Whether the plan views count as parallel (sine of their angle at most 1e-12) and where the
lines cross are worked out here in exact rational arithmetic, apart from the program.
"""
from fractions import Fraction as F
import math

def f(x):
    assert F(float(x)) == x, "a coordinate that is no double"
    return repr(float(x))

scales = {"tiny": F(1, 2**500), "small": F(1, 2**27), "unit": F(1), "huge": F(2**40), "vast": F(2**500)}
bases = {"x": (1, 0), "t43": (-4, 3), "t512": (5, -12)}
# Turns of the second segment: parallel (exactly, and below the threshold), then crossing.
tilts = {"flat": F(0), "t2e44": F(1, 2**44), "t2e42": F(1, 2**42), "t2e38": F(1, 2**38),
         "t2e30": F(1, 2**30), "t2e10": F(1, 2**10), "half": F(1, 2)}

lines = ["# name  a1 a2 b1 b2 (x y z each)  on-segments  crosses  point (x y z)  tolerance",
         "# Written by crossings.py; every crossing is the chosen point P."]
for sn, s in scales.items():
    P = (F(3, 8) * s, -F(1, 4) * s)
    for bn, (ux, uy) in bases.items():
        u = (F(ux), F(uy))
        p = (-u[1], u[0])
        ulen = math.hypot(ux, uy)
        for tn, e in tilts.items():
            d2 = (u[0] + e * p[0], u[1] + e * p[1])
            cross = u[0] * d2[1] - u[1] * d2[0]
            sine = float(abs(cross)) / (ulen * math.hypot(float(d2[0]), float(d2[1])))
            parallel = sine <= 1e-12
            a1 = (P[0] - s / 2 * u[0], P[1] - s / 2 * u[1], F(0))
            a2 = (P[0] + s * u[0], P[1] + s * u[1], F(0))
            # Crossing inside both segments, in one plane and with the second one above the
            # first; and the second segment stopping short of the crossing, with and without the
            # segment test.
            for zn, z, kind, on in (("flat", F(0), "through", 1), ("above", 3 * s, "through", 1),
                                    ("flat", F(0), "short", 0), ("flat", F(0), "short", 1)):
                lo, hi = (F(-1, 4), F(1)) if kind == "through" else (F(1, 2), F(3, 2))
                b1 = (P[0] + lo * s * d2[0], P[1] + lo * s * d2[1], z)
                b2 = (P[0] + hi * s * d2[0], P[1] + hi * s * d2[1], z)
                crosses = not parallel and not (on and kind == "short")
                # Rounding in t grows as the angle closes.
                tol = 1e-13 * float(s) * ulen / max(sine, 1e-300) if crosses else 0.0
                name = "_".join((sn, bn, tn, zn, kind, "on" if on else "free"))
                vals = [*a1, *a2, *b1, *b2]
                lines.append(" ".join([name, *map(f, vals), str(on), str(int(crosses)), f(P[0]), f(P[1]), f(0),
                                       repr(tol)]))
open("crossings.txt", "w").write("\n".join(lines) + "\n")
