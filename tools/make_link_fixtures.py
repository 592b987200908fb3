#!/usr/bin/python3
"""Makes the drawings of the copy, erase and explode tests with ezdxf (run once; the files are committed).

Usage: make_link_fixtures.py OUTPUT_FOLDER

links_r2018.dxf holds entities tied to objects and to each other: a line with an extension
dictionary of two records and an application's own group, in a named group; a circle that is
the boundary of an associative hatch; an image with its definition and reactor object; an MTEXT
whose extended data names another entity by handle (as an R2000 column MTEXT names its
columns); and an LWPOLYLINE with a lineweight, a true colour, a transparency and a linetype
scale.
"""
import os
import sys

import ezdxf


def main(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    doc.appids.new("MYAPP")

    line = msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "EDGES"})
    xdict = line.new_extension_dict()
    rec = xdict.add_xrecord("PLANX_NOTE")
    rec.extend([(1, "first record"), (40, 2.5)])
    rec2 = xdict.add_xrecord("PLANX_MORE")
    rec2.extend([(1, "second record"), (70, 7)])
    line.set_app_data("MYAPP", [(1, "application group"), (70, 3)])
    doc.groups.new("EDGES").extend([line])

    circle = msp.add_circle((20, 0), 2)
    hatch = msp.add_hatch(color=3)
    path = hatch.paths.add_edge_path(flags=1)
    path.add_arc((20, 0), 2, 0, 360)
    hatch.associate(path, [circle])

    imagedef = doc.add_image_def(filename="photo.png", size_in_pixel=(64, 32))
    msp.add_image(imagedef, insert=(30, 0), size_in_units=(8, 4))

    target = msp.add_text("column", dxfattribs={"insert": (40, 5)})
    mtext = msp.add_mtext("main text", dxfattribs={"insert": (40, 0)})
    mtext.set_xdata("MYAPP", [(1000, "column"), (1005, target.dxf.handle)])

    pl = msp.add_lwpolyline([(0, 10), (10, 10), (10, 20)], dxfattribs={
        "lineweight": 50, "true_color": 0x3366CC, "transparency": 0x02000080, "ltscale": 2.5, "color": 5})
    pl[1] = (10, 10, 0, 0, 0.5)  # the second segment an arc

    doc.saveas(os.path.join(folder, "links_r2018.dxf"))


if __name__ == "__main__":
    main(sys.argv[1])
