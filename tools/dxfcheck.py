#!/usr/bin/python3
"""Checks DXF files as another CAD program would read them.

Usage: dxfcheck.py FILE_OR_FOLDER...

Each file is loaded with ezdxf's recovering reader and audited: any error or fix fails it.
Then the checks ezdxf does not make: every 1001 application is in the APPID table, 1002 braces
balance, handles are unique and below $HANDSEED. Exit status 1 when any file fails.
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
