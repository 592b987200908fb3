#!/usr/bin/env python3
"""Checks the wall lines of a saved plan: every end of a wall line lies on another wall line, no
two wall lines overlap, and the lines close into the outlines the plan must have (their plan areas
given on the command line, in any order).

    walls_joints_check.py DRAWING.dxf AREA [AREA ...]
"""
import math
import sys

import ezdxf

TOL = 1e-6


def wall_lines(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        if e.dxftype() != "LINE" or not e.has_xdata("_NRV_PLANX"):
            continue
        if (1000, "WALL") not in [tuple(t) for t in e.get_xdata("_NRV_PLANX")]:
            continue
        out.append(((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)))
    return out


def distance_to_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def overlap(l1, l2):
    """Length over which two collinear segments overlap (0 when not collinear)."""
    (a, b), (c, d) = l1, l2
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    if length == 0:
        return 0.0
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    for p in (c, d):
        if abs((p[0] - a[0]) * uy - (p[1] - a[1]) * ux) > TOL:
            return 0.0
    s, t = sorted(((c[0] - a[0]) * ux + (c[1] - a[1]) * uy, (d[0] - a[0]) * ux + (d[1] - a[1]) * uy))
    return min(length, t) - max(0.0, s)


def outlines(lines):
    """Plan areas of the closed chains the lines form; None when an end is not shared by exactly two lines."""
    key = lambda p: (round(p[0] / TOL), round(p[1] / TOL))
    at = {}
    for i, (a, b) in enumerate(lines):
        at.setdefault(key(a), []).append(i)
        at.setdefault(key(b), []).append(i)
    if any(len(v) != 2 for v in at.values()):
        return None
    used, areas = set(), []
    for first in range(len(lines)):
        if first in used:
            continue
        ring, seg, here = [], first, lines[first][0]
        while seg not in used:
            used.add(seg)
            ring.append(here)
            a, b = lines[seg]
            here = b if key(a) == key(here) else a
            nxt = at[key(here)]
            seg = nxt[1] if nxt[0] == seg else nxt[0]
        areas.append(abs(sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(ring, ring[1:] + ring[:1]))) / 2)
    return sorted(areas)


def main():
    path, wanted = sys.argv[1], sorted(float(a) for a in sys.argv[2:])
    lines = wall_lines(path)
    faults = []
    for i, line in enumerate(lines):
        for p in line:
            if not any(j != i and distance_to_segment(p, *other) <= TOL for j, other in enumerate(lines)):
                faults.append(f"wall line {line} ends at {p} on no other wall line")
        for j in range(i + 1, len(lines)):
            if overlap(line, lines[j]) > TOL:
                faults.append(f"wall lines {line} and {lines[j]} overlap")
    areas = outlines(lines)
    if areas is None:
        faults.append("the wall lines do not close into outlines")
    elif len(areas) != len(wanted) or any(abs(a - w) > 1e-6 for a, w in zip(areas, wanted)):
        faults.append(f"outlines of areas {areas}, expected {wanted}")
    for f in faults:
        print(f)
    print(f"{path}: {len(lines)} wall lines, {len(faults)} fault(s)")
    return 1 if faults or not lines else 0


if __name__ == "__main__":
    sys.exit(main())
