#!/usr/bin/env python3
"""Checks the program's libraries, and the headers their sources include, against their layers.

Usage: link_graph.py GRAPH [ROOT]

GRAPH: lines "layer target folder files link-library...", bottom layer first (written by
tests/CMakeLists.txt). folder is the target's source folder under ROOT ("-" for none); files are
the target's archives, joined by commas ("-" for none; an interface library stands for the
archives that implement it). The layer "tools" holds the tools, which stand side by side.

The rules:
- a library links only libraries of its own layer or below, and no tool links another tool;
- the declared links form no cycle;
- every symbol a library leaves undefined that another of the program's libraries defines
  comes from a library it links (directly or through them);
- a source of a folder includes headers only of its own folder and of the folders of the layers
  below it, and a tool's source no header of another tool (ROOT given).
Exit status 0 when all holds; each breach is one line on standard output otherwise.
"""
import os
import re
import subprocess
import sys

TOOLS = "tools"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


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


def read_graph(graph_file):
    layer, folder, file, links, order = {}, {}, {}, {}, []
    for line in open(graph_file):
        parts = line.split()
        if len(parts) < 4:
            continue
        lay, target, dir_, path = parts[0], parts[1], parts[2], parts[3]
        if lay not in order:
            order.append(lay)
        layer[target], links[target] = lay, [l for l in parts[4:] if l]
        if dir_ != "-":
            folder[target] = dir_
        if path != "-":
            file[target] = path
    return layer, folder, file, links, order


def link_problems(layer, file, links, order):
    rank = {t: order.index(l) for t, l in layer.items()}
    problems = []

    # Declared edges: never up, never from one tool to another.
    for t, deps in links.items():
        for d in deps:
            if d not in rank:
                continue
            if rank[d] > rank[t]:
                problems.append(f"{t} ({layer[t]}) links {d} of the layer above ({layer[d]})")
            elif layer[t] == TOOLS and layer[d] == TOOLS and d != t:
                problems.append(f"the tool {t} links the tool {d}")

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
        # A symbol one of its own links defines is theirs (two programs may share a part).
        needed = symbols(f, False) - defs[t]
        for d in reach:
            needed -= defs.get(d, set())
        for other, theirs in defs.items():
            if other == t or other in reach:
                continue
            used = sorted(needed & theirs)
            if used:
                problems.append(f"{t} uses {len(used)} symbol(s) of {other}, which it does not link: {used[0]}")
    return problems


def header_problems(root, layer, folder, order):
    rank = {folder[t]: order.index(layer[t]) for t in folder}
    kind = {folder[t]: layer[t] for t in folder}
    problems = []
    for own in sorted(rank):
        base = os.path.join(root, own)
        for dirpath, _, names in sorted(os.walk(base)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                with open(path, errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        header = m.group(1)
                        other = header.split("/", 1)[0]
                        if other == own or other not in rank:
                            continue
                        if kind[own] == TOOLS and kind[other] == TOOLS:
                            problems.append(f"{rel}:{number} includes {header}: the tool {own} includes the tool {other}")
                        elif rank[other] > rank[own]:
                            problems.append(f"{rel}:{number} includes {header}: {own} is below {other}")
    return problems


def main(argv):
    layer, folder, file, links, order = read_graph(argv[1])
    problems = link_problems(layer, file, links, order)
    if len(argv) > 2:
        problems += header_problems(argv[2], layer, folder, order)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
