#!/usr/bin/python3
"""The damage run: single-line changes of DXF drawings, each opened and saved by planx; counts the
loads without a warning whose saved drawing ezdxf cannot read.

Usage: dxf_mutate.py PLANX SUPPORT_DIR [-n COUNT] [--seed N] DRAWING...

Each case changes one line of one of the drawings (a digit, a letter, a line cut short or
emptied, a group code changed). planx opens the changed drawing (recovering) and saves it; a run
that refuses the file or warns is fine, and so is one whose saved file ezdxf reads. The others are
printed with the change that caused them. Exit status 1 when there is any.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

import ezdxf


def mutate(lines, rnd):
    i = rnd.randrange(len(lines))
    line = lines[i]
    kind = rnd.randrange(6)
    if kind == 0 and line:
        at = rnd.randrange(len(line))
        new = line[:at] + rnd.choice("0123456789") + line[at + 1:]
    elif kind == 1 and line:
        at = rnd.randrange(len(line))
        new = line[:at] + rnd.choice("xZ.-+ ") + line[at + 1:]
    elif kind == 2 and len(line) > 1:
        new = line[: rnd.randrange(1, len(line))]
    elif kind == 3:
        new = ""
    elif kind == 4:
        new = rnd.choice(["  0", " 10", "  5", "330", "100", "102", "1001", "  2", " 70"])
    else:
        new = line + rnd.choice(["0", "x", " "])
    out = list(lines)
    out[i] = new
    return out, i + 1, line, new


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("planx")
    ap.add_argument("support")
    ap.add_argument("-n", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=45)
    ap.add_argument("drawings", nargs="+")
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    texts = []
    for d in a.drawings:
        with open(d, "rb") as f:
            texts.append((d, f.read().decode("latin-1").split("\n")))
    bad = quiet = refused = 0
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "end.scr")
        with open(script, "w") as f:
            f.write("END\n")
        src, out = os.path.join(tmp, "in.dxf"), os.path.join(tmp, "out.dxf")
        for n in range(a.n):
            name, lines = texts[rnd.randrange(len(texts))]
            changed, line_no, was, now = mutate(lines, rnd)
            with open(src, "wb") as f:
                f.write("\n".join(changed).encode("latin-1"))
            if os.path.exists(out):
                os.remove(out)
            r = subprocess.run([a.planx, src, "-o", out, "--support", a.support, "-s", script],
                               capture_output=True, timeout=120)
            if r.returncode != 0 or not os.path.exists(out):
                refused += 1
                continue
            if b"Warning:" in r.stdout:
                continue
            quiet += 1
            try:
                ezdxf.readfile(out)
            except Exception as e:
                bad += 1
                print(f"{os.path.basename(name)} line {line_no}: {was!r} -> {now!r}: {type(e).__name__}: {e}")
    print(f"{a.n} cases: {refused} refused, {quiet} warning-free loads, {bad} of them unreadable by ezdxf")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
