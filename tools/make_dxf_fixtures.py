#!/usr/bin/python3
"""Makes the DXF fixtures of the DXF reader's tests with ezdxf (run once; the files are committed).

Usage: make_dxf_fixtures.py OUTPUT_FOLDER

One drawing per DXF version, with most entity kinds, nested block definitions, attributes,
extended data of several applications with nested lists, an entry with extended data in every
table, and extra dictionaries and records in the objects. And one R2018 drawing with every kind of
entity this library writes, many of them with a true colour, a lineweight and a transparency.
"""
import os
import sys

import ezdxf
from ezdxf.math import Vec2, Vec3

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def xdata(entity, n):
    entity.set_xdata("PLANX", [(1000, f"entity {n}"), (1002, "{"), (1070, n), (1002, "{"), (1040, 2.5),
                                (1010, (1, 2, 3)), (1002, "}"), (1005, "0"), (1002, "}"), (1071, 70000)])
    entity.set_xdata("OTHERAPP", [(1000, "second application"), (1041, 0.75), (1003, "0")])


def tables(doc, r12):
    doc.appids.new("PLANX")
    doc.appids.new("OTHERAPP")
    walls = doc.layers.add("WALLS", color=3, linetype="DASHED" if "DASHED" in doc.linetypes else "CONTINUOUS")
    walls.set_xdata("PLANX", [(1000, "layer data"), (1070, 1)])
    doc.layers.add("Frozen", color=5).freeze()
    lt = doc.linetypes.add("PLANXDASH", pattern=[0.75, 0.5, -0.25], description="Planx dash __ __ __")
    lt.set_xdata("PLANX", [(1000, "ltype data")])
    st = doc.styles.add("PLANXTEXT", font="romans.shx")
    st.set_xdata("PLANX", [(1000, "style data")])
    ds = doc.dimstyles.new("PLANXDIM", dxfattribs={"dimtxt": 0.25, "dimasz": 0.2, "dimexe": 0.1})
    ds.set_xdata("PLANX", [(1000, "dimstyle data")])
    view = doc.views.add("FRONT", dxfattribs={"height": 10.0, "width": 20.0, "center": (5, 5)})
    view.set_xdata("PLANX", [(1000, "view data")])
    ucs = doc.ucs.add("TILTED", dxfattribs={"origin": (1, 2, 0), "xaxis": (1, 0, 0), "yaxis": (0, 1, 0)})
    ucs.set_xdata("PLANX", [(1000, "ucs data")])
    vp = doc.viewports.new("PLANXVP", dxfattribs={"center": (3, 3), "height": 12.0})
    vp.set_xdata("PLANX", [(1000, "vport data")])
    doc.appids.get("OTHERAPP").set_xdata("PLANX", [(1000, "appid data")])


def blocks(doc, r12):
    door = doc.blocks.new("DOOR", base_point=(0, 0))
    door.add_line((0, 0), (0, 1))
    door.add_arc((0, 0), 1, 0, 90)
    door.add_attdef("MARK", (0.2, 0.2), dxfattribs={"height": 0.2, "prompt": "Door mark"})
    door.add_attdef("WIDTH", (0.2, -0.2), dxfattribs={"height": 0.2, "prompt": "Width", "flags": 0})
    frame = doc.blocks.new("FRAME")  # nests DOOR
    frame.add_line((-0.1, 0), (1.1, 0))
    frame.add_blockref("DOOR", (0, 0))
    frame.add_polyline2d([(0, 0), (1, 0), (1, 0.1)], dxfattribs={"layer": "WALLS"})
    if not r12:
        frame.add_lwpolyline([(0, 0, 0, 0, 0.5), (1, 1)], format="xyseb")
    if not r12:
        blk = doc.blocks.get("DOOR").block_record
        blk.set_xdata("PLANX", [(1000, "block record data")])


def model(doc, msp, r12):
    n = 0

    def mark(e):
        nonlocal n
        n += 1
        xdata(e, n)
        return e

    mark(msp.add_line((0, 0, 0), (10, 0, 0), dxfattribs={"layer": "WALLS", "color": 1}))
    msp.add_line((0, 0), (0, 10), dxfattribs={"linetype": "PLANXDASH", "ltscale": 2.0})
    mark(msp.add_circle((5, 5), 2.5, dxfattribs={"thickness": 1.5}))
    msp.add_arc((5, 5), 3, 10, 170, dxfattribs={"extrusion": (0, 0, -1)})
    mark(msp.add_text("Grundriß Ø25 °C", dxfattribs={"height": 0.5, "style": "PLANXTEXT", "rotation": 15}))
    msp.add_text("aligned", dxfattribs={"halign": 1, "valign": 2, "insert": (1, 1), "align_point": (2, 1)})
    ins = msp.add_blockref("DOOR", (2, 3), dxfattribs={"xscale": 1.5, "rotation": 90})
    ins.add_attrib("MARK", "D1", (2.2, 3.2))
    ins.add_attrib("WIDTH", "900", (2.2, 2.8))
    mark(ins)
    msp.add_blockref("FRAME", (8, 8))
    mark(msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], close=True, dxfattribs={"default_start_width": 0.1}))
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    mesh = msp.add_polyface()
    mesh.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    mesh.append_face([(0, 0, 0), (1, 0, 0), (0.5, 0.5, 1)])
    msp.add_polymesh((3, 3)).set_mesh_vertex((1, 1), (1, 1, 1))
    mark(msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)]))
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)])
    mark(msp.add_point((4, 4, 4)))
    dim = msp.add_linear_dim(base=(0, -2), p1=(0, 0), p2=(10, 0), dimstyle="PLANXDIM")
    dim.render()
    if not r12:
        mark(msp.add_lwpolyline([(0, 0, 0.1, 0.2, 0), (5, 0, 0.2, 0.1, 1), (5, 5, 0, 0, 0)], format="xyseb",
                                close=True, dxfattribs={"const_width": 0, "elevation": 1.0}))
        msp.add_lwpolyline([(0, 10), (5, 10)], dxfattribs={"const_width": 0.3})
        mark(msp.add_mtext("Erster Absatz\\PZweiter", dxfattribs={"char_height": 0.4, "width": 6}))
        mark(msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=3.0))
        mark(msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)]))
        msp.add_xline((0, 0), (1, 1))
        msp.add_ray((0, 0), (1, 0))
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (2, 0), (2, 2), (0, 2)], is_closed=True)
        mark(hatch)
        msp.add_leader([(0, 0), (1, 1), (2, 1)])
        msp.new_entity("TOLERANCE", {"content": "{\\Fgdt;j}%%v0.1", "insert": (3, 3)})
        msp.add_mline([(0, 0), (10, 0), (10, 5)])


def paper(doc, r12):
    psp = doc.layout("Layout1") if not r12 else doc.layout()
    psp.add_line((0, 0), (100, 0))
    psp.add_text("paper space title", dxfattribs={"height": 3})
    if not r12:
        vp = psp.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 5), view_height=20)
        xdata(vp, 99)


def objects(doc):
    root = doc.rootdict
    d = root.get_required_dict("PLANX_DATA")
    xr = d.add_xrecord("SETTINGS")
    xr.reset([(1, "wall thickness"), (40, 0.24), (70, 3)])
    sub = d.get_required_dict("NESTED")
    sub.add_xrecord("MORE").reset([(1, "nested record")])


def make(version, folder):
    doc = ezdxf.new(version, setup=True)
    r12 = version == "R12"
    tables(doc, r12)
    blocks(doc, r12)
    model(doc, doc.modelspace(), r12)
    paper(doc, r12)
    if not r12:
        objects(doc)
    path = os.path.join(folder, f"sample_{version.lower()}.dxf")
    doc.saveas(path)
    return path


def every_kind(folder):
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    looks = [
        {"true_color": ezdxf.rgb2int((200, 40, 10)), "lineweight": 35, "transparency": 0x2000080},
        {"true_color": ezdxf.rgb2int((0, 128, 255)), "lineweight": 50, "color": 5},
        {"lineweight": 13, "transparency": 0x20000FF, "linetype": "DASHED", "ltscale": 0.5},
        {},
    ]
    n = 0

    def look():
        nonlocal n
        n += 1
        return dict(looks[n % len(looks)])

    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0, 1))
    door.add_attdef("MARK", (0.2, 0.2), dxfattribs={"height": 0.2})
    msp.add_line((0, 0), (10, 0), dxfattribs=look())
    msp.add_point((1, 1), dxfattribs=look())
    msp.add_circle((5, 5), 2, dxfattribs=look())
    msp.add_arc((5, 5), 3, 10, 170, dxfattribs=look())
    msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, dxfattribs=look())
    msp.add_text("Text", dxfattribs={**look(), "height": 0.5})
    msp.add_mtext("MText\\Pline two", dxfattribs={**look(), "char_height": 0.4})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs=look())
    msp.add_trace([(2, 0), (3, 0), (2, 1), (3, 1)], dxfattribs=look())
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs=look())
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0), (5, 5)], format="xyseb", close=True, dxfattribs=look())
    msp.add_lwpolyline([(0, 10), (5, 10)], dxfattribs={**look(), "const_width": 0.3})
    msp.add_polyline2d([(0, 0), (3, 0), (3, 3)], dxfattribs=look())
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)], dxfattribs=look())
    face = msp.add_polyface(dxfattribs=look())
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    msp.add_polymesh((3, 3), dxfattribs=look()).set_mesh_vertex((1, 1), (1, 1, 1))
    msp.add_spline([(0, 0), (1, 2), (3, 1), (5, 4)], dxfattribs=look())
    ins = msp.add_blockref("DOOR", (2, 3), dxfattribs=look())
    ins.add_attrib("MARK", "D1", (2.2, 3.2), dxfattribs=look())
    hatch = msp.add_hatch(color=2, dxfattribs=look())
    hatch.paths.add_polyline_path([(0, 0), (2, 0), (2, 2), (0, 2)], is_closed=True)
    msp.add_mpolygon(dxfattribs=look()).paths.add_polyline_path([(3, 0), (4, 0), (4, 1)], is_closed=True)
    msp.add_linear_dim(base=(0, -2), p1=(0, 0), p2=(10, 0), dxfattribs=look()).render()
    msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=1, dxfattribs=look()).render()
    msp.add_radius_dim(center=(5, 5), radius=2, angle=45, dxfattribs=look()).render()
    msp.add_diameter_dim(center=(5, 5), radius=2, angle=135, dxfattribs=look()).render()
    msp.add_angular_dim_3p(base=(6, 6), center=(5, 5), p1=(7, 5), p2=(5, 7), dxfattribs=look()).render()
    msp.add_arc_dim_3p(base=(6, 6), center=(5, 5), p1=(7, 5), p2=(5, 7), dxfattribs=look()).render()
    msp.add_ordinate_x_dim(feature_location=(1, 1), offset=(0, 2), dxfattribs=look()).render()
    msp.add_leader([(0, 0), (1, 1), (2, 1)], dxfattribs=look())
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("Note")
    ml.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [Vec2(-2, -2)])
    ml.build(insert=Vec2(0, 0))
    msp.new_entity("TOLERANCE", {**look(), "content": "{\\Fgdt;j}%%v0.1", "insert": (3, 3)})
    msp.add_xline((0, 0), (1, 1), dxfattribs=look())
    msp.add_ray((0, 0), (1, 0), dxfattribs=look())
    msp.add_mline([(0, 0), (10, 0), (10, 5)], dxfattribs=look())
    msp.add_shape("NAME", (1, 1), dxfattribs=look())
    msp.add_helix(radius=1, pitch=0.5, turns=2, dxfattribs=look())
    mesh = msp.add_mesh(dxfattribs=look())
    with mesh.edit_data() as data:
        data.vertices = [(0, 0, 0), (1, 0, 0), (1, 1, 0)]
        data.faces = [(0, 1, 2)]
    msp.add_wipeout([(0, 0), (1, 0), (1, 1)], dxfattribs=look())
    image_def = doc.add_image_def("picture.png", size_in_pixel=(64, 48))
    msp.add_image(image_def, insert=(0, 0), size_in_units=(6.4, 4.8), dxfattribs=look())
    underlay_def = doc.add_underlay_def("sheet.pdf", fmt="pdf", name="1")
    msp.add_underlay(underlay_def, insert=(0, 0), dxfattribs=look())
    for add in (msp.add_3dsolid, msp.add_body, msp.add_region, msp.add_surface):
        add(dxfattribs=look())
    psp = doc.layout("Layout1")
    psp.add_viewport(center=(100, 100), size=(80, 60), view_center_point=(5, 5), view_height=20)
    path = os.path.join(folder, "every_kind_r2018.dxf")
    doc.saveas(path)
    return path


def main(argv):
    folder = argv[1] if len(argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for v in VERSIONS:
        print(make(v, folder))
    print(every_kind(folder))


if __name__ == "__main__":
    main(sys.argv)
