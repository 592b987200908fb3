#!/usr/bin/env python3
"""Checks the boundary polylines of a saved drawing, in the order they were made, against what
each must be: its area (the shoelace sum of its chords plus the circular segment of each bulge)
and vertex count, or an area below a bound with a segment that is an arc of a given radius.

    boundary_walls_check.py DRAWING.dxf LAYER WANT [WANT ...]

A WANT is "=AREA/VERTICES" or "<AREA/rRADIUS".
"""
import math
import sys

import ezdxf

TOL = 1e-6


def rings(path, layer):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        if e.dxftype() not in ("POLYLINE", "LWPOLYLINE") or e.dxf.layer != layer:
            continue
        if e.dxftype() == "LWPOLYLINE":
            pts = [(x, y, b) for x, y, _, _, b in e.get_points()]
            closed = e.closed
        else:
            pts = [(v.dxf.location.x, v.dxf.location.y, v.dxf.bulge) for v in e.vertices]
            closed = e.is_closed
        out.append((pts, closed))
    return out


def area_and_radii(pts):
    area, radii = 0.0, []
    for i, (x0, y0, bulge) in enumerate(pts):
        x1, y1, _ = pts[(i + 1) % len(pts)]
        area += (x0 * y1 - x1 * y0) / 2
        chord = math.hypot(x1 - x0, y1 - y0)
        if bulge == 0 or chord == 0:
            continue
        included = 4 * math.atan(bulge)
        radius = chord / (2 * math.sin(abs(included) / 2))
        area += radius * radius / 2 * (included - math.sin(included))
        radii.append(radius)
    return abs(area), radii


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    found = rings(argv[1], argv[2])
    wants = argv[3:]
    failed = []
    if len(found) != len(wants):
        failed.append(f"{len(found)} polylines on layer {argv[2]}, expected {len(wants)}")
    for n, ((pts, closed), want_text) in enumerate(zip(found, wants)):
        area, radii = area_and_radii(pts)
        want, other = want_text[1:].split("/")
        if not closed:
            failed.append(f"polyline {n} is not closed")
        if want_text[0] == "=":
            if abs(area - float(want)) > TOL * max(1.0, float(want)):
                failed.append(f"polyline {n}: area {area}, expected {want}")
            if len(pts) != int(other):
                failed.append(f"polyline {n}: {len(pts)} vertices, expected {other}")
        else:
            if not area < float(want):
                failed.append(f"polyline {n}: area {area}, expected below {want}")
            radius = float(other[1:])
            if not any(abs(r - radius) <= 1e-6 for r in radii):
                failed.append(f"polyline {n}: no arc of radius {radius} among {radii}")
    for f in failed:
        print(f)
    print(f"{argv[1]}: {len(found)} boundaries, " + ("ok" if not failed else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
