#!/usr/bin/python3
"""Compares two DXF files as ezdxf reads them: the original and our resave of it.

Usage: dxfcompare.py ORIGINAL SAVED

Every entity of ORIGINAL must be in SAVED under the same handle, of the same kind (an LWPOLYLINE
stays one, with the same vertices), with the same attributes (true colours, lineweights and
transparency among them) and extended data; every table entry must be there with its extended
data, every block with its members in their order, and every object with its kind. What SAVED
holds beyond that (a program's own records) is no difference.
Exit status 1 with a list of differences.
"""
import math
import sys

import ezdxf
from ezdxf import recover

SKIP_ATTRIBS = {"owner", "handle"}


def same(a, b):
    if isinstance(a, float) or isinstance(b, float):
        try:
            return math.isclose(float(a), float(b), rel_tol=1e-9, abs_tol=1e-9)
        except (TypeError, ValueError):
            return False
    if hasattr(a, "isclose") and hasattr(b, "__iter__"):
        return a.isclose(b, abs_tol=1e-9)
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, str) and isinstance(b, str):
        return a == b
    return a == b


def xdata_of(e):
    if not e.xdata:
        return {}
    return {app.upper(): [(t.code, t.value) for t in tags] for app, tags in e.xdata.data.items()}


def same_tags(a, b):
    return a.keys() == b.keys() and all(
        len(a[k]) == len(b[k]) and all(ca == cb and same(va, vb) for (ca, va), (cb, vb) in zip(a[k], b[k]))
        for k in a)


def lw_vertices(e):
    return [tuple(round(v, 9) for v in p) for p in e.get_points("xyseb")]


def compare_entity(a, b, out):
    ta, tb = a.dxftype(), b.dxftype()
    where = f"{ta} #{a.dxf.handle}"
    if ta != tb:
        out.append(f"{where}: became {tb}")
        return
    if ta == "LWPOLYLINE" and lw_vertices(a) != lw_vertices(b):
        out.append(f"{where}: vertices {lw_vertices(a)} became {lw_vertices(b)}")
    attribs_a = a.dxf.all_existing_dxf_attribs()
    attribs_b = b.dxf.all_existing_dxf_attribs()
    for key, va in attribs_a.items():
        if key in SKIP_ATTRIBS:
            continue
        # an R12 linear dimension may carry points that R2000 gives only to other kinds
        if ta == "DIMENSION" and a.dimtype in (0, 1) and key in ("defpoint4", "defpoint5"):
            continue
        if key not in attribs_b:
            out.append(f"{where}: attribute {key} lost")
        elif not same(va, attribs_b[key]):
            out.append(f"{where}: {key} {va!r} became {attribs_b[key]!r}")
    if not same_tags(xdata_of(a), xdata_of(b)):
        out.append(f"{where}: extended data {xdata_of(a)} became {xdata_of(b)}")


def graphic_entities(doc):
    for e in doc.entitydb.values():
        if e.is_alive and isinstance(e, ezdxf.entities.DXFGraphic):
            yield e


def handles_in_file(path):
    """Handles written in the file; ezdxf makes up others (SEQENDs, R12 objects) while loading."""
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252", errors="replace").splitlines()
    found = set()
    for i in range(0, len(lines) - 3, 2):
        if lines[i].strip() == "0" and lines[i + 2].strip() in ("5", "105"):
            found.add(lines[i + 3].strip().upper())
    return found


def compare(path_a, path_b):
    in_a = handles_in_file(path_a)
    a, _ = recover.readfile(path_a)
    b, _ = recover.readfile(path_b)
    out = []
    converted = set()
    for e in graphic_entities(a):
        h = e.dxf.handle
        if h.upper() not in in_a:
            continue
        other = b.entitydb.get(h)
        if other is None:
            # vertices of a LWPOLYLINE and ezdxf's own virtual SEQENDs have no place in the original
            out.append(f"{e.dxftype()} #{h} lost")
            continue
        if e.dxftype() == "LWPOLYLINE":
            converted.add(h)
        compare_entity(e, other, out)
    for name in ("layers", "linetypes", "styles", "dimstyles", "views", "ucs", "appids", "viewports"):
        ta, tb = getattr(a, name), getattr(b, name)
        names_b = {}
        for entry in tb:
            names_b.setdefault(entry.dxf.name.upper(), entry)
        for entry in ta:
            other = names_b.get(entry.dxf.name.upper())
            if other is None:
                out.append(f"{name} entry {entry.dxf.name!r} lost")
            elif not same_tags(xdata_of(entry), xdata_of(other)):
                out.append(f"{name} entry {entry.dxf.name!r}: extended data differs")
    for blk in a.blocks:
        other = b.blocks.get(blk.name)
        if other is None:
            out.append(f"block {blk.name!r} lost")
            continue
        if not same_tags(xdata_of(blk.block_record), xdata_of(other.block_record)):
            out.append(f"block record {blk.name!r}: extended data differs")
        # in their order; a program may have added its own
        saved = iter(e.dxf.handle for e in other)
        if not all(h in saved for h in (e.dxf.handle for e in blk)):
            out.append(f"block {blk.name!r}: members differ")
    for obj in a.objects:
        if obj.dxf.handle.upper() not in in_a:
            continue
        other = b.entitydb.get(obj.dxf.handle)
        if other is None or other.dxftype() != obj.dxftype():
            out.append(f"object {obj.dxftype()} #{obj.dxf.handle} lost")
    return out


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    diffs = compare(argv[1], argv[2])
    for d in diffs[:100]:
        print(d)
    if diffs:
        print(f"{argv[1]} / {argv[2]}: {len(diffs)} difference(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
