#!/usr/bin/env python3
"""Checks the walls of the levels run as another program reads them: each level's walls stand on
that level's layer between its elevation and its elevation plus its ceiling height, the baselines
lie at the elevation, and the layer states are those of the overlay applied last.

    levels_check.py DRAWING.dxf
"""
import sys

import ezdxf

TOL = 1e-6
# layer prefix: (elevation, ceiling height, off)
LEVELS = {"L1_": (0.0, 120.0, False), "L2_": (168.0, 108.0, True)}


def main(argv):
    doc = ezdxf.readfile(argv[1])
    failed = []
    seen = {p: 0 for p in LEVELS}
    for e in doc.modelspace():
        layer = e.dxf.layer
        prefix = layer[:3]
        if prefix not in LEVELS:
            continue
        low, height, _ = LEVELS[prefix]
        if layer.endswith("_BLINE") and e.dxftype() == "LINE":
            for z in (e.dxf.start.z, e.dxf.end.z):
                if abs(z - low) > TOL:
                    failed.append(f"baseline on {layer} at z {z}, expected {low}")
        elif e.dxftype() == "POLYLINE" and e.is_poly_face_mesh:
            seen[prefix] += 1
            zs = [v.dxf.location.z for v in e.vertices if v.is_poly_face_mesh_vertex]
            if abs(min(zs) - low) > TOL or abs(max(zs) - (low + height)) > TOL:
                failed.append(f"wall on {layer} from {min(zs)} to {max(zs)}, expected {low} to {low + height}")
    for prefix, n in seen.items():
        if n == 0:
            failed.append(f"no walls on level {prefix}")
    for prefix, (_, _, off) in LEVELS.items():
        for name in (prefix + "WALLS", prefix + "WALLS_BLINE"):
            layer = doc.layers.get(name)
            if layer.is_off() != off:
                failed.append(f"layer {name} is {'off' if layer.is_off() else 'on'}")
    for f in failed:
        print(f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
