#!/usr/bin/env python3
"""Checks a plan drawn in parallel lines: every end of every LINE lies on another LINE (the bands
are closed, capped or cleaned: no loose ends), no two collinear LINEs overlap, and the pouches are
there (at least one SOLID and one hatch).

    parallel_plan_check.py DRAWING.dxf LINES
"""
import math
import sys

import ezdxf

TOL = 1e-6


def off_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / n))
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy))


def main():
    doc = ezdxf.readfile(sys.argv[1])
    msp = doc.modelspace()
    lines = [(tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]) for e in msp.query("LINE")]
    faults = []
    if len(lines) != int(sys.argv[2]):
        faults.append("%d lines, expected %s" % (len(lines), sys.argv[2]))
    for i, (a, b) in enumerate(lines):
        for end in (a, b):
            if not any(j != i and off_segment(end, *lines[j]) < TOL for j in range(len(lines))):
                faults.append("loose end at %.6f,%.6f" % end)
    for i, (a, b) in enumerate(lines):
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        for c, d in lines[i + 1:]:
            if off_segment(c, a, b) > TOL or off_segment(d, a, b) > TOL or length == 0:
                continue
            ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
            s = sorted(((p[0] - a[0]) * ux + (p[1] - a[1]) * uy) for p in (c, d))
            if min(length, s[1]) - max(0.0, s[0]) > TOL:
                faults.append("overlap of %s-%s and %s-%s" % (a, b, c, d))
    if not msp.query("SOLID"):
        faults.append("no solid pouche")
    # The host's hatch is an insert of an anonymous block that its ACAD data names a hatch.
    hatches = [e for e in msp.query("INSERT")
               if e.has_xdata("ACAD") and any(v == "HATCH" for _, v in e.get_xdata("ACAD"))]
    if not hatches and not msp.query("HATCH"):
        faults.append("no hatched pouche")
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
