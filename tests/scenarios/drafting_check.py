#!/usr/bin/env python3
"""Checks the annotation of a saved drawing: every keynote symbol and keynote text carries the id
its attribute or first line shows, the legend in paper space lists each keynote of the plan once in
order with the text the keynote file gives it, each bubble's line ends on its edge, and the arc leader is one
polyline with an arrow at its start.

    drafting_check.py DRAWING.dxf KEYNOTE_FILE
"""
import math
import sys

import ezdxf


def keynote_id(e):
    if not e.has_xdata("_NRV_PLANX"):
        return None
    items = [v for _, v in e.get_xdata("_NRV_PLANX")]
    for i in range(len(items) - 3):
        if items[i] == 12000 and items[i + 1] == "KEYNOTE" and items[i + 2] == 10020:
            return items[i + 3]
    return None


def keynote_texts(path):
    """The text lines of each keynote id of the file, as the grammar reads them."""
    notes, current = {}, None
    with open(path, encoding="cp1252") as f:
        for line in f.read().splitlines():
            if line.startswith("***"):
                current = None
            elif line.startswith("**"):
                current = "".join(line[2:].split())
                notes.setdefault(current, [])
            elif current is not None and line and not (line.startswith("#") and not line.startswith("##")):
                notes[current].append((line[1:] if line.startswith("##") else line).replace("\t", "    ")[:255])
    return notes


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def main():
    doc = ezdxf.readfile(sys.argv[1])
    notes = keynote_texts(sys.argv[2])
    msp = doc.modelspace()
    placed = []
    for e in msp.query("INSERT[name=='01PKYN01']"):
        shown = {a.dxf.tag: a.dxf.text for a in e.attribs}.get("KEYNOTE")
        if keynote_id(e) != shown:
            fail("keynote symbol %s shows %r but carries %r" % (e.dxf.handle, shown, keynote_id(e)))
        placed.append(shown)
    for e in msp.query("TEXT"):
        k = keynote_id(e)
        if k is not None:
            if e.dxf.text != notes[k][0]:
                fail("keynote text %s is not the first line of %s" % (e.dxf.handle, k))
            placed.append(k)
    paper = doc.layouts.active_layout()
    legend = [({a.dxf.tag: a.dxf.text for a in e.attribs}["KEYEXT"], e) for e in paper.query("INSERT[name=='01PKYX01']")]
    ids = [k for k, _ in legend]
    if ids != sorted(set(placed), key=str.lower):
        fail("legend %r is not the sorted keynotes %r" % (ids, placed))
    # The legend texts are middle-left justified on the legend symbols' layer.
    layer = legend[0][1].dxf.layer if legend else None
    texts = [t for t in paper.query("TEXT") if t.dxf.layer == layer and t.dxf.valign == 2]
    wanted = [line for k in ids for line in notes[k]]
    if [t.dxf.text for t in texts] != wanted:
        fail("legend texts %r, expected %r" % ([t.dxf.text for t in texts], wanted))
    lines = list(msp.query("LINE[layer=='LEADERS']"))
    for b in msp.query("INSERT[name=='01PBUB01']"):
        c = b.dxf.insert
        if not any(abs(math.dist(l.dxf.end, c) - 1.75 * b.dxf.xscale) < 1e-6 for l in lines):
            fail("no leader line ends on the edge of bubble %s" % b.dxf.handle)
    arcs = [p for p in msp.query("POLYLINE[layer=='LEADERS']")]
    if len(arcs) != 1 or len(list(arcs[0].vertices)) != 3:
        fail("the arc leader is not one polyline of two arcs")
    ends = [v.dxf.location for v in arcs[0].vertices]
    arrows = [a.dxf.insert for a in msp.query("INSERT[name=='01PARW01']")]
    if not any(math.dist(a, p) < 1e-9 for a in arrows for p in (ends[0], ends[-1])):
        fail("no arrow at an end of the arc leader")
    print("ok: %d keynotes placed, legend %s" % (len(placed), " ".join(ids)))


if __name__ == "__main__":
    main()
