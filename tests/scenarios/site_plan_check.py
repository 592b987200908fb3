#!/usr/bin/env python3
"""Checks the annotated site plan: the lot is one closed property polyline of one acre whose every
side carries its bearing above and its length below, the house's area bubble is as large as its
area says, the revision cloud bulges outward round it, and the graphic scale is labelled for the
drawing scale.

    site_plan_check.py DRAWING.dxf
"""
import math
import sys

import ezdxf


def fail(text):
    print(text)
    sys.exit(1)


def area(points):
    return abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(points, points[1:] + points[:1]))) / 2


def main(path):
    msp = ezdxf.readfile(path).modelspace()
    lots = [e for e in msp if e.dxftype() == "POLYLINE" and e.dxf.layer == "PROPLINE"]
    if len(lots) != 1 or not lots[0].is_closed:
        fail("the lot is not one closed polyline")
    corners = [tuple(v.dxf.location)[:2] for v in lots[0].vertices]
    acres = area(corners) / 144 / 43560
    if len(corners) != 4 or abs(acres - 1) > 1e-9:
        fail("the lot has %d corners and %.9f acres" % (len(corners), acres))
    texts = [e for e in msp if e.dxftype() == "TEXT"]
    # Each side: the bearing and the length in feet, 1.5 text heights each side of its middle.
    sides = {"N30%%d0'0\"E": "300.00'", "S60%%d0'0\"E": "145.20'", "S30%%d0'0\"W": "300.00'",
             "N60%%d0'0\"W": "145.20'"}
    pairs = [(texts[i].dxf.text, texts[i + 1].dxf.text) for i in range(0, len(texts) - 1, 2)]
    if sorted(pairs) != sorted(sides.items()):
        fail("side labels %s" % pairs)
    for i in range(0, len(texts), 2):
        a, b = texts[i].dxf.align_point, texts[i + 1].dxf.align_point
        gap = math.dist(tuple(a)[:2], tuple(b)[:2])
        if abs(gap - 3 * texts[i].dxf.height) > 1e-6:
            fail("labels %d apart, not 3 heights" % gap)
    bubbles = [e for e in msp if e.dxftype() == "INSERT" and e.dxf.name == "01PSPC01"]
    if len(bubbles) != 1:
        fail("%d area bubbles" % len(bubbles))
    b = bubbles[0]
    att = {a.dxf.tag: a.dxf.text for a in b.attribs}
    if att.get("NAME") != "House" or att.get("FOOTAGE") != "1800'-0\"":
        fail("bubble attributes %s" % att)
    if abs(abs(b.dxf.xscale * b.dxf.yscale) - 1800 * 144) > 1e-6:
        fail("the bubble covers %g square inches" % (b.dxf.xscale * b.dxf.yscale))
    clouds = [e for e in msp if e.dxftype() == "POLYLINE" and e.dxf.layer == "REVISIONS"]
    if len(clouds) != 1 or not clouds[0].is_closed or any(v.dxf.bulge != -0.5 for v in clouds[0].vertices):
        fail("the revision cloud is not closed with bulges of -0.5")
    scales = [e for e in msp if e.dxftype() == "INSERT" and e.dxf.name == "01PGSC01"]
    labels = [{a.dxf.tag: a.dxf.text for a in s.attribs} for s in scales]
    if len(scales) != 1 or scales[0].dxf.xscale != 24 or labels[0] != {
            "NUMBER1": "2'-0\"", "NUMBER2": "10'-0\"", "NUMBER3": "20'-0\"", "NUMBER4": "40'-0\""}:
        fail("graphic scale %s" % labels)
    print("site plan: ok")


if __name__ == "__main__":
    main(sys.argv[1])
