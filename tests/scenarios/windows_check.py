#!/usr/bin/env python3
"""Checks the windows of a saved drawing: each window insert carries exactly the keys of a window in
a wall or between parallel lines, in their order; each window in a wall and its marker on the
baseline name each other and the same baseline; the counts of both kinds; and, for a drawing in
2D, that no side line of a wall runs through a window standing in it, which has its jamb lines.

    windows_check.py DRAWING.dxf IN_WALLS BETWEEN_LINES [2d]
"""
import math
import sys

import ezdxf

WALL_KEYS = [12000, 10001, 18802, 18801, 13000, 18808, 18803, 18809, 18813, 18804, 18805, 18812, 12022]
LINE_KEYS = [12000, 10001, 18802, 18801, 18803, 18809, 18813, 18804, 18805, 18812, 18814, 18815, 12022]
MARKER_KEYS = [12000, 13000, 18806, 12015, 18807]


def tagged(e, app):
    """The (tag, value) pairs of one application's data; a brace group's value is its items."""
    if not e.has_xdata(app):
        return []
    items, out, i = list(e.get_xdata(app)), [], 0
    while i < len(items):
        code, tag = items[i]
        if code != 1070 or i + 1 >= len(items):
            raise ValueError(f"{e.dxf.handle}: item {i} of {app} is not a tag")
        if items[i + 1] == (1002, "{"):
            j = i + 2
            while items[j] != (1002, "}"):
                j += 1
            out.append((tag, [v for _, v in items[i + 2:j]]))
            i = j + 1
        else:
            out.append((tag, items[i + 1][1]))
            i += 2
    return out


def main():
    path, in_walls, between, plan = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:] == ["2d"]
    doc = ezdxf.readfile(path)
    faults = []
    by_handle = {e.dxf.handle: e for e in doc.modelspace()}
    walls, lines = [], []
    for e in doc.modelspace().query("INSERT"):
        data = dict(tagged(e, "_NRV_PLANX"))
        if data.get(12000) != "WINDOW":
            continue
        keys = [t for t, _ in tagged(e, "_NRV_PLANX")]
        if 13000 in data:
            walls.append((e, data))
            if keys != WALL_KEYS:
                faults.append(f"window {e.dxf.handle}: keys {keys}")
        else:
            lines.append((e, data))
            if keys != LINE_KEYS:
                faults.append(f"window {e.dxf.handle}: keys {keys}")
    if len(walls) != in_walls or len(lines) != between:
        faults.append(f"{len(walls)} windows in walls and {len(lines)} between lines")
    for e, data in walls:
        marker = by_handle.get(data[18808])
        mdata = dict(tagged(marker, "_NRV_PLANX_BASELINE")) if marker is not None else {}
        mkeys = [t for t, _ in tagged(marker, "_NRV_PLANX_BASELINE")] if marker is not None else []
        if marker is None or marker.dxf.name != "_NRV_PX_OPEN":
            faults.append(f"window {e.dxf.handle}: no marker {data[18808]}")
            continue
        if mkeys != MARKER_KEYS or mdata[12000] != "S_WINDOW" or len(mdata[12015]) != 3:
            faults.append(f"marker {marker.dxf.handle}: keys {mkeys}")
        if mdata.get(18807) != e.dxf.handle or mdata.get(13000) != data[13000]:
            faults.append(f"marker {marker.dxf.handle}: links {mdata.get(18807)} {mdata.get(13000)}")
        baseline = by_handle.get(data[13000])
        if baseline is None or dict(tagged(baseline, "_NRV_PLANX_BASELINE")).get(12000) != "BASELINE":
            faults.append(f"window {e.dxf.handle}: {data[13000]} is no baseline")
            continue
        if plan:
            faults += cut_faults(doc, marker, data, baseline)
    for fault in faults:
        print(fault)
    print(f"{path}: {len(walls)} in walls, {len(lines)} between lines, {len(faults)} fault(s)")
    return 1 if faults else 0


def cut_faults(doc, marker, data, baseline):
    """No side line of the window's wall passes its middle; its wall has jamb lines."""
    mx, my = marker.dxf.insert.x, marker.dxf.insert.y
    a = math.radians(marker.dxf.rotation)
    ux, uy = math.cos(a), math.sin(a)
    faults, jambs = [], 0
    for l in doc.modelspace().query("LINE"):
        ldata = dict(tagged(l, "_NRV_PLANX"))
        if ldata.get(13000) != baseline.dxf.handle:
            continue
        role = ldata.get(13009)
        if role == 3:
            jambs += 1
        if role != 0:
            continue
        s, t = l.dxf.start, l.dxf.end
        along = sorted([(s.x - mx) * ux + (s.y - my) * uy, (t.x - mx) * ux + (t.y - my) * uy])
        if along[0] < -1e-6 and along[1] > 1e-6:
            faults.append(f"window {data[18808]}: side line {l.dxf.handle} runs through it")
    if jambs < 2:
        faults.append(f"window at {mx:g},{my:g}: {jambs} jamb line(s)")
    return faults


if __name__ == "__main__":
    sys.exit(main())
