#!/usr/bin/env python3
"""Fails when the game's folders include each other in a cycle.

Every game folder under src/ (all but platform/, the engine below them) is a node; a file of
folder A that includes a header of folder B is an edge A -> B. The folders must form layers, so
that a subsystem can be read, built and tested with only what lies below it. A folder reaches one
above it only through that folder's seam headers: headers that include engine and standard
headers only (so they cannot close a cycle), listed in SEAMS below.

Usage: tools/checks/include_cycles.py [SRC_DIR]   (exit 0 clean, 1 on a cycle or a bad seam)
"""
import os
import re
import sys

# Headers through which lower folders reach an upper one. Each must include no game header.
SEAMS = {
    "flow/GameFlow.h",  # the flow's events and the calls world and vehicle make on it
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def game_files(src):
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path) or folder == "platform":
            continue
        for dirpath, _, names in os.walk(path):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    full = os.path.join(dirpath, name)
                    yield folder, os.path.relpath(full, src), full


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    folders = {f for f in os.listdir(src) if os.path.isdir(os.path.join(src, f)) and f != "platform"}
    edges = {}  # (from, to) -> first file that makes the edge, and what it includes
    failed = False
    for folder, rel, full in game_files(src):
        with open(full, encoding="utf-8") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            target = included.split("/", 1)[0]
            if rel in SEAMS and target in folders:
                print(f"{rel}: a seam header includes the game header {included}")
                failed = True
            if target not in folders or target == folder or included in SEAMS:
                continue
            edges.setdefault((folder, target), f"{rel} includes {included}")

    graph = {f: sorted(t for (a, t) in edges if a == f) for f in folders}
    # Depth-first search; a back edge closes a cycle.
    state = {}
    stack = []

    def visit(node):
        nonlocal failed
        state[node] = "open"
        stack.append(node)
        for nxt in graph[node]:
            if state.get(nxt) == "open":
                cycle = stack[stack.index(nxt):] + [nxt]
                print("include cycle between game folders: " + " -> ".join(cycle))
                for a, b in zip(cycle, cycle[1:]):
                    print(f"  {a} -> {b}: {edges[(a, b)]}")
                failed = True
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(folders):
        if node not in state:
            visit(node)
    if not failed:
        print(f"no include cycle between the {len(folders)} game folders")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
