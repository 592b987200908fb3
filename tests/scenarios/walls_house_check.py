#!/usr/bin/env python3
"""Checks the walls of a saved 2D plan: the number of baselines, that every baseline and wall line
is on its layer, that each wall line has a role and names an existing baseline which lists it, that
every entity a baseline lists exists, and that no LINE, ARC or CIRCLE was left unconverted.
With a dimension count, the DIMENSIONs are counted and their layer checked, and every string of
closed dimensions (one direction, one dimension line) must add up to the overall dimension of
its direction.

    walls_house_check.py DRAWING.dxf BASELINES BASELINE_LAYER WALL_LAYER [DIMENSIONS DIMENSION_LAYER]
"""
import math
import sys

import ezdxf


def tags(e, app):
    return list(e.get_xdata(app)) if e.has_xdata(app) else []


def value_after(chain, code):
    for i, t in enumerate(chain[:-1]):
        if t[0] == 1070 and t[1] == code:
            return chain[i + 1][1]
    return None


def listed(chain):
    out, inside = [], False
    for i, t in enumerate(chain):
        if t[0] == 1070 and t[1] == 13001:
            inside = True
        elif inside and t[0] == 1005:
            out.append(t[1])
        elif inside and t[0] == 1002 and t[1] == "}":
            break
    return out


def dimension_faults(doc, want, layer):
    faults = []
    dims = list(doc.modelspace().query("DIMENSION"))
    if len(dims) != want:
        faults.append(f"{len(dims)} dimensions, expected {want}")
    strings = {}
    for d in dims:
        if d.dxf.layer != layer:
            faults.append(f"dimension {d.dxf.handle} on {d.dxf.layer}")
        a = math.radians(d.dxf.angle)
        along = (math.cos(a), math.sin(a))
        p, q, at = d.dxf.defpoint2, d.dxf.defpoint3, d.dxf.defpoint
        span = abs((q[0] - p[0]) * along[0] + (q[1] - p[1]) * along[1])
        across = round(-at[0] * along[1] + at[1] * along[0], 6)
        strings.setdefault((round(d.dxf.angle, 6), across), []).append(span)
    for (angle, across), spans in strings.items():
        overall = max(max(s) for (a, _), s in strings.items() if a == angle)
        if abs(sum(spans) - overall) > 1e-6:
            faults.append(f"the string at {across} along {angle} degrees adds up to {sum(spans)}, not {overall}")
    return faults


def main():
    path, want, baseline_layer, wall_layer = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    doc = ezdxf.readfile(path)
    faults = []
    by_handle = {e.dxf.handle: e for e in doc.modelspace()}
    baselines = {}
    walls = []
    for e in doc.modelspace():
        own = tags(e, "_NRV_PLANX_BASELINE")
        if value_after(own, 12000) == "BASELINE":
            baselines[e.dxf.handle] = own
            if e.dxf.layer != baseline_layer:
                faults.append(f"baseline {e.dxf.handle} on {e.dxf.layer}")
            if value_after(own, 13000) != e.dxf.handle:
                faults.append(f"baseline {e.dxf.handle} names {value_after(own, 13000)}")
        elif value_after(tags(e, "_NRV_PLANX"), 12000) == "WALL":
            walls.append(e)
        elif e.dxftype() in ("LINE", "ARC", "CIRCLE"):
            faults.append(f"{e.dxftype()} {e.dxf.handle} left over")
    if len(baselines) != want:
        faults.append(f"{len(baselines)} baselines, expected {want}")
    for e in walls:
        chain = tags(e, "_NRV_PLANX")
        owner = value_after(chain, 13000)
        if e.dxftype() != "LINE" or e.dxf.layer != wall_layer or value_after(chain, 13009) is None:
            faults.append(f"wall entity {e.dxf.handle}: {e.dxftype()} on {e.dxf.layer}")
        if owner not in baselines or e.dxf.handle not in listed(baselines[owner]):
            faults.append(f"wall entity {e.dxf.handle} not listed by its baseline {owner}")
    for h, chain in baselines.items():
        for made in listed(chain):
            if made not in by_handle:
                faults.append(f"baseline {h} lists the missing {made}")
    if len(sys.argv) > 6:
        faults += dimension_faults(doc, int(sys.argv[5]), sys.argv[6])
    print(f"{path}: {len(baselines)} baselines, {len(walls)} wall lines, {len(faults)} fault(s)")
    for f in faults:
        print("  " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
