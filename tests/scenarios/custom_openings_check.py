#!/usr/bin/env python3
"""Checks a saved drawing after custom openings were placed in a wall and between two parallel
LINEs and removed again: no custom-opening insert and no opening marker is left, and the two
lines are whole (one LINE each, from the given start X to the given end X at each given Y).

    custom_openings_check.py DRAWING.dxf LAYER X0 X1 Y1 Y2
"""
import sys

import ezdxf


def main():
    path, layer = sys.argv[1], sys.argv[2]
    x0, x1, y1, y2 = (float(v) for v in sys.argv[3:7])
    doc = ezdxf.readfile(path)
    faults = []
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            continue
        if e.dxf.name.upper() == "_NRV_PX_OPEN":
            faults.append(f"marker {e.dxf.handle} left behind")
        if e.has_xdata("_NRV_PLANX"):
            chain = [t[1] for t in e.get_xdata("_NRV_PLANX")]
            if "CUSTOM_OPENING" in chain:
                faults.append(f"custom opening {e.dxf.handle} left behind")
    lines = sorted(
        (round(min(e.dxf.start.x, e.dxf.end.x), 6), round(max(e.dxf.start.x, e.dxf.end.x), 6),
         round(e.dxf.start.y, 6), round(e.dxf.end.y, 6))
        for e in doc.modelspace().query("LINE") if e.dxf.layer == layer)
    want = sorted([(x0, x1, y1, y1), (x0, x1, y2, y2)])
    if lines != want:
        faults.append(f"lines on {layer}: {lines}, expected {want}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
