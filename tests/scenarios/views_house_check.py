#!/usr/bin/env python3
"""Checks the elevations and the section of the small house as another CAD program reads them:
paper space holds the four elevation viewports and the section viewport, each labelled or placed
where the script put it, and each shows the house: every corner of its 3D faces, seen along the
viewport's view and drawn at the viewport's scale, falls inside the viewport's border (the
section's only the part in front of its cutting plane), filling a good part of it.

    views_house_check.py DRAWING.dxf
"""
import math
import sys

import ezdxf


def fail(text):
    print(text)
    sys.exit(1)


def unit(v):
    n = math.sqrt(sum(c * c for c in v))
    return [c / n for c in v]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def view_axes(direction):
    z = unit(direction)
    if abs(z[0]) < 1e-12 and abs(z[1]) < 1e-12:
        x = [1.0, 0.0, 0.0]
    else:
        x = unit(cross([0.0, 0.0, 1.0], z))
    return x, cross(z, x), z


# Elevations by the direction they are seen from, and the section's.
WANTED = {"South": (0, -1, 0), "East": (1, 0, 0), "North": (0, 1, 0), "West": (-1, 0, 0)}


def main(path):
    doc = ezdxf.readfile(path)
    corners = []
    for face in doc.modelspace().query("3DFACE"):
        for name in ("vtx0", "vtx1", "vtx2", "vtx3"):
            corners.append(list(face.dxf.get(name)))
    if len(corners) < 16:
        fail(f"the house has {len(corners) // 4} faces")
    ridge = [f for f in doc.modelspace().query("3DFACE") if f.dxf.invisible]
    if len(ridge) != 2:
        fail(f"{len(ridge)} faces have hidden edges, the two roof faces should")
    viewports = [v for v in doc.entitydb.query("VIEWPORT") if v.dxf.id > 1]
    if len(viewports) != 5:
        fail(f"{len(viewports)} viewports in paper space, 5 wanted")
    texts = [t.dxf.text for t in doc.entitydb.query("TEXT") if t.dxf.paperspace == 1]
    for side in WANTED:
        if side + " Elevation" not in texts:
            fail(f"no label for the {side} elevation")
    seen = []
    for vp in viewports:
        d = vp.dxf
        x, y, z = view_axes(list(d.view_direction_vector))
        target = list(d.view_target_point)
        front = d.front_clip_plane_z_value if d.flags & 2 else None
        shown = []
        for c in corners:
            rel = [a - b for a, b in zip(c, target)]
            if front is not None and dot(rel, z) > front + 1e-6:
                continue  # in front of the cutting plane
            shown.append((dot(rel, x), dot(rel, y)))
        if not shown:
            fail(f"viewport {d.id} shows nothing of the house")
        k = d.height / d.view_height
        cx, cy = d.view_center_point[0], d.view_center_point[1]
        half_w, half_h = d.width / 2, d.height / 2
        xs = [(u - cx) * k for u, _ in shown]
        ys = [(v - cy) * k for _, v in shown]
        if min(xs) < -half_w - 1e-6 or max(xs) > half_w + 1e-6 or min(ys) < -half_h - 1e-6 or max(ys) > half_h + 1e-6:
            fail(f"viewport {d.id} cuts the house off")
        if (max(ys) - min(ys)) < 0.5 * d.height:
            fail(f"viewport {d.id} shows the house too small")
        seen.append(tuple(round(c) for c in unit(list(d.view_direction_vector))))
    for side, want in WANTED.items():
        if want not in seen:
            fail(f"no viewport looks at the {side} side")
    print(f"{len(viewports)} viewports show the house")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
