#!/usr/bin/env python3
"""Checks the link graph of the program's libraries against their layers.

Input: a file of lines "layer target files link-library...", bottom layer first (written by
tests/CMakeLists.txt); files are the target's archives, joined by commas (an interface library
stands for the archives that implement it). A library may declare and use only libraries of its own layer or below,
the declared graph has no cycle, and every symbol a library leaves undefined that another of
the program's libraries defines comes from a library it declares (directly or through them).
Exit status 0 when all holds; each violation is one line on standard output otherwise.
"""
import subprocess
import sys


def symbols(paths, defined):
    args = ["nm", "-g", "--defined-only" if defined else "-u"] + paths.split(",")
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if not parts or line.endswith(":"):
            continue
        names.add(parts[-1])
    return names


def main(graph_file):
    layer, file, links, order = {}, {}, {}, []
    for line in open(graph_file):
        parts = line.split()
        if len(parts) < 3:
            continue
        lay, target, path = parts[0], parts[1], parts[2]
        if lay not in order:
            order.append(lay)
        layer[target], file[target], links[target] = lay, path, [l for l in parts[3:] if l]
    rank = {t: order.index(l) for t, l in layer.items()}
    problems = []

    # Declared edges: never up, only between the program's libraries and what they stand on.
    for t, deps in links.items():
        for d in deps:
            if d in rank and rank[d] > rank[t]:
                problems.append(f"{t} ({layer[t]}) links {d} of the layer above ({layer[d]})")

    # No cycle among the declared edges.
    state = {}

    def visit(t, path):
        if state.get(t) == 1:
            problems.append("cycle: " + " -> ".join(path[path.index(t):] + [t]))
            return
        if state.get(t) == 2:
            return
        state[t] = 1
        for d in links.get(t, []):
            if d in rank:
                visit(d, path + [t])
        state[t] = 2

    for t in links:
        visit(t, [])

    def closure(t):
        seen, todo = set(), list(links.get(t, []))
        while todo:
            d = todo.pop()
            if d in seen or d not in rank:
                continue
            seen.add(d)
            todo.extend(links.get(d, []))
        return seen

    # What each library really uses of the others.
    defs = {t: symbols(f, True) for t, f in file.items()}
    for t, f in file.items():
        if layer[t] == order[0]:
            continue
        reach = closure(t)
        needed = symbols(f, False) - defs[t]
        for other, theirs in defs.items():
            if other == t or other in reach:
                continue
            used = sorted(needed & theirs)
            if used:
                problems.append(f"{t} uses {len(used)} symbol(s) of {other}, which it does not link: {used[0]}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
