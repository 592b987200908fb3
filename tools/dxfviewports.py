#!/usr/bin/python3
"""Prints the paper-space viewports of a DXF file as another CAD program reads them.

Usage: dxfviewports.py FILE

One line per VIEWPORT in file order: its id, centre x y, width, height, view direction x y z,
view height, view centre x y, and its frozen layers (comma-separated, "-" for none).
"""
import sys

import ezdxf


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip())
        return 2
    doc = ezdxf.readfile(argv[1])
    for vp in doc.entitydb.query("VIEWPORT"):
        d = vp.dxf
        frozen = ",".join(n.upper() for n in vp.frozen_layers) or "-"
        c, v, vc = d.center, d.view_direction_vector, d.view_center_point
        fields = [d.id, c.x, c.y, d.width, d.height, v.x, v.y, v.z, d.view_height, vc.x, vc.y]
        print(" ".join(f"{x:.9g}" if isinstance(x, float) else str(x) for x in fields), frozen)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
