#!/usr/bin/python3
"""Checks DXF files as another CAD program would read them.

Usage: dxfcheck.py FILE_OR_FOLDER...

Each file is loaded with ezdxf's recovering reader and audited: any error or fix fails it.
Then the checks ezdxf does not make: every 1001 application is in the APPID table, 1002 braces
balance, handles are unique and below $HANDSEED, and every VIEWPORT's "ACAD" MVIEW data shows
the view its R2000 groups give (target, direction, twist, height, centre, lens, clipping, frozen
layers). Exit status 1 when any file fails.
"""
import os
import sys

import ezdxf
from ezdxf import recover


def raw_tags(path):
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252", errors="replace").splitlines()
    if len(lines) % 2:
        lines = lines[:-1]
    for i in range(0, len(lines), 2):
        yield i + 1, int(lines[i].strip()), lines[i + 1]


def own_checks(path, doc):
    problems = []
    apps = {e.dxf.name.upper() for e in doc.appids}
    seed_text = doc.header.get("$HANDSEED", "0")
    seed = int(seed_text, 16)
    seen = {}
    depth = 0
    app_line = 0
    section = None
    prev_code0 = None
    expect_name = False
    for line, code, value in raw_tags(path):
        if code == 0:
            if depth:
                problems.append(f"line {app_line}: 1002 braces not balanced")
            depth = 0
            prev_code0 = value.strip()
            if expect_name:
                expect_name = False
            if prev_code0 == "SECTION":
                expect_name = True
            continue
        if code == 2 and expect_name:
            section = value.strip()
            expect_name = False
            continue
        handle_code = 105 if (prev_code0 or "").startswith("DIMSTYLE") else 5
        if code == handle_code and section != "HEADER" and prev_code0 not in (None, "SECTION"):
            try:
                h = int(value.strip(), 16)
            except ValueError:
                problems.append(f"line {line}: bad handle {value!r}")
                continue
            if h in seen:
                problems.append(f"line {line}: handle {value.strip()} also at line {seen[h]}")
            seen[h] = line
            if h >= seed:
                problems.append(f"line {line}: handle {value.strip()} not below $HANDSEED {seed_text}")
            prev_code0 = prev_code0 + "#"  # one handle per record
        elif code == 1001:
            if depth:
                problems.append(f"line {app_line}: 1002 braces not balanced")
            depth = 0
            app_line = line
            if value.strip().upper() not in apps:
                problems.append(f"line {line}: application {value.strip()!r} not registered in APPID")
        elif code == 1002:
            if value.strip() == "{":
                depth += 1
            elif value.strip() == "}":
                depth -= 1
                if depth < 0:
                    problems.append(f"line {line}: 1002 '}}' without '{{'")
                    depth = 0
    return problems


def close(a, b):
    return abs(a - b) <= 1e-6 * max(1.0, abs(a), abs(b))


def viewport_checks(doc):
    """The two forms of each viewport's view agree."""
    problems = []
    for vp in doc.entitydb.query("VIEWPORT"):
        if not vp.has_xdata("ACAD"):
            continue
        tags = [t for t in vp.get_xdata("ACAD")]
        values = [t.value for t in tags]
        if not values or values[0] != "MVIEW":
            continue
        where = f"VIEWPORT #{vp.dxf.handle}"
        v = values[3:]
        if len(v) < 27:
            problems.append(f"{where}: MVIEW data too short")
            continue
        d = vp.dxf
        pairs = [
            ("target", v[0], d.view_target_point), ("direction", v[1], d.view_direction_vector),
        ]
        for name, a, b in pairs:
            if not all(close(x, y) for x, y in zip(a, b)):
                problems.append(f"{where}: {name} {tuple(a)} in MVIEW, {tuple(b)} in the groups")
        scalars = [("twist", v[2], d.view_twist_angle), ("height", v[3], d.view_height),
                   ("centre x", v[4], d.view_center_point.x), ("centre y", v[5], d.view_center_point.y),
                   ("lens", v[6], d.perspective_lens_length), ("front clip", v[7], d.front_clip_plane_z_value),
                   ("back clip", v[8], d.back_clip_plane_z_value)]
        for name, a, b in scalars:
            if not close(a, b):
                problems.append(f"{where}: {name} {a} in MVIEW, {b} in the groups")
        if v[9] != (d.flags & 31):
            problems.append(f"{where}: view mode {v[9]} in MVIEW, flags {d.flags} in the groups")
        frozen_xdata = [str(x).upper() for x in v[26:] if isinstance(x, str) and x not in ("{", "}")]
        frozen_groups = [n.upper() for n in vp.frozen_layers]
        existing = {l.dxf.name.upper() for l in doc.layers}
        if [n for n in frozen_xdata if n in existing] != frozen_groups:
            problems.append(f"{where}: frozen layers {frozen_xdata} in MVIEW, {frozen_groups} in the groups")
    return problems


def check(path):
    try:
        doc, auditor = recover.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as e:
        return [f"cannot load: {e}"]
    problems = []
    for a in (auditor, doc.audit()):
        for e in a.errors:
            problems.append(f"audit error: {e.message}")
        for f in a.fixes:
            problems.append(f"audit fix: {f.message}")
    problems += own_checks(path, doc)
    problems += viewport_checks(doc)
    return problems


def files(args):
    for a in args:
        if os.path.isdir(a):
            for root, _, names in os.walk(a):
                for n in sorted(names):
                    if n.lower().endswith(".dxf"):
                        yield os.path.join(root, n)
        else:
            yield a


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip())
        return 2
    bad = 0
    count = 0
    for path in files(argv[1:]):
        count += 1
        problems = check(path)
        if problems:
            bad += 1
            print(f"{path}: FAILED")
            for p in problems[:50]:
                print(f"  {p}")
        else:
            print(f"{path}: ok")
    print(f"{count} file(s) checked, {bad} failed")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
