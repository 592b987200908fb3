#!/usr/bin/env python3
"""Checks the walk round the house: the drawing holds the walking camera (its data under _NRV_RDX,
moving along the path) and the slide show tour in its SLDSHOWS record naming that camera; the tour's
slide library, drawn by sld_picture, has one picture per frame, each showing the house (vectors
present) and each differing from the one before (the view moves).

    camera_tour_check.py DRAWING.dxf TOUR.SLB SLD_PICTURE OUT_DIR
"""
import os
import re
import subprocess
import sys

import ezdxf


def fail(text):
    print(text)
    sys.exit(1)


def tags(xdata):
    """The tag -> value pairs of the program's extended data (each value follows its 1070 tag)."""
    out, items = {}, list(xdata)
    for i in range(len(items) - 1):
        if items[i][0] == 1070 and items[i][1] >= 10000:
            out[items[i][1]] = items[i + 1][1]
    return out


def main(drawing, library, tool, out_dir):
    msp = ezdxf.readfile(drawing).modelspace()
    cams = [e for e in msp if e.dxftype() == "INSERT" and e.dxf.name.upper() == "_RDXCAM"]
    if len(cams) != 1 or not cams[0].has_xdata("_NRV_RDX"):
        fail("cameras: %d" % len(cams))
    cam = tags(cams[0].get_xdata("_NRV_RDX"))
    if cam.get(12000) != "RDX_CAMERA" or cam.get(21022) != 1 or cam.get(21024) != "polyline" or cam.get(21007) != 6:
        fail("camera data %s" % cam)
    names = [a.dxf.text for a in cams[0].attribs if a.dxf.tag == "NAME"]
    if names != ["walk"]:
        fail("camera name %s" % names)
    shows = []
    for e in msp:
        if e.dxftype() == "POLYLINE" and e.dxf.layer == "_NRV_CONTROL" and e.has_xdata("_NRV_PLANX"):
            if tags(e.get_xdata("_NRV_PLANX")).get(12000) != "SLDSHOWS":
                continue
            for v in e.vertices:
                if v.has_xdata("_NRV_PLANX"):
                    items = list(v.get_xdata("_NRV_PLANX"))
                    t = tags(items)
                    if 17900 in t:
                        shows.append((t[17900], [x[1] for x in items if x[0] == 1005]))
    if shows != [("tour", [cams[0].dxf.handle])]:
        fail("slide shows %s" % shows)

    run = subprocess.run([tool, library, out_dir], capture_output=True, text=True)
    if run.returncode != 0:
        fail("sld_picture: %s" % run.stderr)
    lines = run.stdout.splitlines()
    if len(lines) != 6:
        fail("slides: %s" % lines)
    pictures = []
    for line in lines:
        name, vectors = line.split()[0], int(line.split()[2])
        if vectors < 4:
            fail("slide %s shows %d vectors" % (name, vectors))
        with open(os.path.join(out_dir, name + ".svg")) as f:
            pictures.append(sorted(re.findall(r"<line [^>]*>", f.read())))
    for i in range(1, len(pictures)):
        if pictures[i] == pictures[i - 1]:
            fail("frames %d and %d show the same picture" % (i, i + 1))
    print("camera tour: 1 camera, show tour, %d slides, each showing the house from a new place" % len(lines))


if __name__ == "__main__":
    main(*sys.argv[1:5])
