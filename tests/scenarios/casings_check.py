#!/usr/bin/env python3
"""Checks the casings of a saved drawing: every CASING insert names an opening that names it
back, no opening has more than one casing, the openings named are cased and the others not,
each casing's block holds its two plan sections, and the wall beside a cased opening is cut
wider on each side by the casing's extra width.

    casings_check.py DRAWING.dxf CASED_KINDS UNCASED_KINDS
(kinds comma-separated, e.g. DOOR WINDOW)
"""
import sys

import ezdxf


def value_after(chain, code):
    for i, t in enumerate(chain[:-1]):
        if t[0] == 1070 and t[1] == code:
            return chain[i + 1][1]
    return None


def data(e):
    return list(e.get_xdata("_NRV_PLANX")) if e.has_xdata("_NRV_PLANX") else []


def main():
    path, cased, uncased = sys.argv[1], sys.argv[2].split(","), sys.argv[3].split(",")
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    inserts = {e.dxf.handle: e for e in msp.query("INSERT")}
    kinds = {h: value_after(data(e), 12000) for h, e in inserts.items()}
    errors = []
    casings = [h for h, k in kinds.items() if k == "CASING"]
    named = {}
    for h in casings:
        opening = value_after(data(inserts[h]), 18807)
        if opening not in inserts or kinds[opening] not in ("DOOR", "WINDOW", "CUSTOM_OPENING"):
            errors.append(f"casing {h} names no opening")
            continue
        if value_after(data(inserts[opening]), 18818) != h:
            errors.append(f"opening {opening} does not name its casing {h}")
        named.setdefault(opening, []).append(h)
        block = doc.blocks.get(inserts[h].dxf.name)
        sections = [e for e in block if e.dxftype() == "POLYLINE"] if block else []
        if len(sections) != 2:
            errors.append(f"casing {h}: {len(sections)} plan sections in its block")
    for opening, hs in named.items():
        if len(hs) > 1:
            errors.append(f"opening {opening} has {len(hs)} casings")
    # The jambs of each opening: wall lines across the wall where the cut ends.
    jambs = sorted(round(e.dxf.start.x, 6) for e in msp.query("LINE[layer=='WALLS']")
                   if abs(e.dxf.start.x - e.dxf.end.x) < 1e-9)
    for h, k in kinds.items():
        if k not in ("DOOR", "WINDOW"):
            continue
        casing = named.get(h, [None])[0]
        if (k in cased) != (casing is not None):
            errors.append(f"{k} {h} is {'not ' if casing is None else ''}cased")
        x = inserts[h].dxf.insert.x
        x_data = data(inserts[h])
        width, frame = value_after(x_data, 18801), value_after(x_data, 18812)
        extra = value_after(data(inserts[casing]), 18817) if casing else 0.0
        for edge in (x - frame - extra, x + width + frame + extra):
            if round(edge, 6) not in jambs:
                errors.append(f"{k} {h}: no jamb at x {edge} (jambs {jambs})")
    for e in errors:
        print(e)
    sys.exit(1 if errors else 0)


main()
