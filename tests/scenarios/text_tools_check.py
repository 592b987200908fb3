#!/usr/bin/env python3
"""Checks the floor's text tools: the room numbers stand in a grid of two rows of three, the stair's
label runs clockwise over the top of its circle one character at a time, the dial's twelve numbers
stand 30 degrees apart facing its centre, the matched label took the height and rotation, the
imported schedule reads top to bottom, the aids' lines are where their lengths put them and the
wing's coordinate system is marked by its icon.

    text_tools_check.py DRAWING.dxf
"""
import math
import sys

import ezdxf


def fail(text):
    print(text)
    sys.exit(1)


def near(a, b, tol=1e-6):
    return all(abs(x - y) <= tol for x, y in zip(a, b))


def main(path):
    msp = ezdxf.readfile(path).modelspace()
    texts = [e for e in msp if e.dxftype() == "TEXT"]
    by_text = {}
    for t in texts:
        by_text.setdefault(t.dxf.text, []).append(t)

    # Rooms 101..106: rows 40 apart going down, columns 60 apart, from (0,100).
    for i, number in enumerate(range(101, 107)):
        row, col = divmod(i, 3)
        got = by_text.get(str(number), [])
        if len(got) != 1 or not near(got[0].dxf.insert, (60 * col, 100 - 40 * row)):
            fail("room %d not at row %d column %d" % (number, row, col))

    # STAIR: centred characters at radius 30 round (200,60), angles falling (clockwise), the
    # middle one at the top, each turned to its tangent (tops away from the centre).
    stair = [t for t in texts if t.dxf.layer == "TEXT" and t.dxf.text in "STAIR" and t.dxf.height == 8
             and t.dxf.halign == 1]
    if "".join(t.dxf.text for t in stair) != "STAIR":
        fail("stair label %s" % [t.dxf.text for t in stair])
    angles = []
    for t in stair:
        x, y = t.dxf.align_point[0] - 200, t.dxf.align_point[1] - 60
        if abs(math.hypot(x, y) - 30) > 1e-6:
            fail("character %s off the arc" % t.dxf.text)
        a = math.degrees(math.atan2(y, x))
        angles.append(a)
        if abs(((t.dxf.rotation - (a - 90)) + 180) % 360 - 180) > 1e-3:
            fail("character %s turned %.3f at %.3f degrees" % (t.dxf.text, t.dxf.rotation, a))
    if any(b >= a for a, b in zip(angles, angles[1:])) or abs(angles[2] - 90) > 0.5:
        fail("stair characters at %s" % angles)

    # Dial: 1..12 clockwise from the top, radius 40 round (200,-150), facing the centre.
    for n in range(1, 13):
        a = math.radians(90 - 30 * (n - 1))
        got = [t for t in by_text.get(str(n), []) if t.dxf.height == 6]
        want = (200 + 40 * math.cos(a), -150 + 40 * math.sin(a))
        if len(got) != 1 or not near(got[0].dxf.insert, want, 1e-3):
            fail("dial number %d not at %s" % (n, want))
        if abs(((got[0].dxf.rotation - (math.degrees(a) - 90)) + 180) % 360 - 180) > 1e-3:
            fail("dial number %d turned %.3f" % (n, got[0].dxf.rotation))

    # KITCHEN matched LIVING's height and rotation; the schedule: KITCHEN above LIVING, 12 apart.
    kitchen = sorted(by_text.get("KITCHEN", []), key=lambda t: t.dxf.insert[0])
    living = sorted(by_text.get("LIVING", []), key=lambda t: t.dxf.insert[0])
    if len(kitchen) != 2 or len(living) != 2:
        fail("labels %d KITCHEN, %d LIVING" % (len(kitchen), len(living)))
    if kitchen[0].dxf.height != 8 or abs(kitchen[0].dxf.rotation) > 1e-9:
        fail("KITCHEN not matched")
    if not near(kitchen[1].dxf.insert, (300, 200)) or not near(living[1].dxf.insert, (300, 188)):
        fail("schedule at %s and %s" % (kitchen[1].dxf.insert, living[1].dxf.insert))

    lines = [(tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2], e.dxf.layer) for e in msp if e.dxftype() == "LINE"]
    want = [((-100, 0), (-70, 0), "XYBOX"), ((-70, 0), (-70, 20), "XYBOX"), ((-70, 20), (-100, 20), "XYBOX"),
            ((-100, 20), (-100, 0), "XYBOX"), ((-100, 50), (-60, 50), "XYLINE"), ((-60, 50), (-60, 70), "XYLINE"),
            ((-60, 70), (-20, 70), "XYLINE"), ((0, -50), (180, -50), "0"), ((0, -100), (90, -50), "0")]
    if len(lines) != len(want) or any(not (near(a[0], b[0]) and near(a[1], b[1]) and a[2] == b[2])
                                      for a, b in zip(lines, want)):
        fail("lines %s" % lines)

    icons = [e for e in msp if e.dxftype() == "INSERT" and e.dxf.name.upper() == "01PUCS01"]
    if len(icons) != 1 or not near(icons[0].dxf.insert, (400, 0, 0)) or icons[0].dxf.layer != "UCS_SYMBOLS":
        fail("UCS icons %s" % [(tuple(i.dxf.insert), i.dxf.layer) for i in icons])
    print("text tools: rooms, stair label, dial, schedule, aids and the icon are in place")


if __name__ == "__main__":
    main(sys.argv[1])
