#!/usr/bin/python3
"""What another CAD program draws of a DXF drawing: LibreCAD prints it to PDF (`librecad dxf2pdf`)
and the painting operators of the pages are counted (strokes, and fills such as text and solids).

Usage:
  dxfrender.py count DRAWING.dxf          prints "strokes fills"
  dxfrender.py same A.dxf B.dxf           exit 0 when B draws what A draws, and A draws something
  dxfrender.py inserts DRAWING.dxf...     exit 0 when LibreCAD draws the inserts of each drawing

A drawing whose inserts LibreCAD cannot draw loses their strokes: the same drawing without its
inserts is drawn alike. `inserts` compares each drawing with model space inserts with a copy
that lacks them (made with ezdxf). Exit status 2 when LibreCAD is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

STROKES = {b"S", b"s"}
FILLS = {b"f", b"F", b"f*", b"B", b"B*", b"b", b"b*"}


def pdf_of(dxf, folder):
    out = os.path.join(folder, os.path.splitext(os.path.basename(dxf))[0] + ".pdf")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=folder)
    r = subprocess.run(["librecad", "dxf2pdf", "-a", "-t", folder, dxf], env=env, capture_output=True, timeout=300)
    if r.returncode != 0 or not os.path.exists(out):
        sys.exit(f"librecad could not print {dxf}:\n{r.stdout.decode(errors='replace')}{r.stderr.decode(errors='replace')}")
    with open(out, "rb") as f:
        return f.read()


def painting(pdf):
    strokes = fills = 0
    for m in re.finditer(rb"<<(.*?)>>\s*stream\r?\n(.*?)endstream", pdf, re.S):
        data = m.group(2)
        if b"FlateDecode" in m.group(1):
            try:
                data = zlib.decompress(data)
            except zlib.error:
                continue
        for token in data.split():
            if token in STROKES:
                strokes += 1
            elif token in FILLS:
                fills += 1
    return strokes, fills


def count(dxf):
    with tempfile.TemporaryDirectory(prefix="dxfrender-") as folder:
        return painting(pdf_of(os.path.abspath(dxf), folder))


def without_inserts(dxf, folder):
    import ezdxf
    doc = ezdxf.readfile(dxf)
    msp = doc.modelspace()
    inserts = list(msp.query("INSERT"))
    if not inserts:
        return None
    for e in inserts:
        msp.delete_entity(e)
    out = os.path.join(folder, "without-" + os.path.basename(dxf))
    doc.saveas(out)
    return out


def inserts_drawn(paths):
    failed = 0
    for dxf in paths:
        with tempfile.TemporaryDirectory(prefix="dxfrender-") as folder:
            bare = without_inserts(os.path.abspath(dxf), folder)
            if bare is None:
                continue
            whole = sum(painting(pdf_of(os.path.abspath(dxf), folder)))
            less = sum(painting(pdf_of(bare, folder)))
        if whole <= less:
            print(f"{dxf}: LibreCAD draws none of its inserts ({whole} strokes and fills with them, {less} without)")
            failed += 1
    return 1 if failed else 0


def main(argv):
    if shutil.which("librecad") is None:
        print("librecad is not installed")
        return 2
    if len(argv) == 3 and argv[1] == "count":
        s, f = count(argv[2])
        print(s, f)
        return 0
    if len(argv) == 4 and argv[1] == "same":
        a, b = count(argv[2]), count(argv[3])
        if a[0] == 0:
            print(f"{argv[2]}: LibreCAD draws no stroke of it")
            return 1
        if a != b:
            print(f"LibreCAD draws {a[0]} strokes and {a[1]} fills of {argv[2]}, "
                  f"but {b[0]} strokes and {b[1]} fills of {argv[3]}")
            return 1
        return 0
    if len(argv) >= 3 and argv[1] == "inserts":
        return inserts_drawn(argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
