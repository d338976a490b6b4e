#!/usr/bin/env python3
"""Fails when a folder includes one above it, or folders include each other in a circle.

Three trees are checked:
- The engine, src/platform/: its subsystem folders lie in the fixed layers of PLATFORM_LAYERS,
  lowest first. A file may include its own folder and the folders below it. A folder's detail/
  holds what no game code may see: it is included only from platform folders at or above its
  owner, and a detail file keeps its owner's place (it includes nothing above its owner).
- The game, every other folder of src/: each may include the engine and other game folders, as
  long as the folders form layers (no circle); game code never includes an engine detail/.
- The tools, each folder of tools/ with C++ sources: self-contained, never including src/.

The folder graph is printed as text, one folder a line with the folders it includes.

Usage: tools/checks/include_cycles.py [ROOT]   (exit 0 clean, 1 on an upward arrow or a circle)
"""
import os
import re
import sys

# The engine's layers, lowest first.
PLATFORM_LAYERS = ["io", "input", "core", "text", "physics", "audio", "ui", "render", "services", "app"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def sources(top):
    for dirpath, _, names in os.walk(top):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(dirpath, name)


def includes(path):
    with open(path, encoding="utf-8") as f:
        return INCLUDE.findall(f.read())


def find_circles(graph, edges):
    """Depth-first search over GRAPH; every back edge closes a circle, printed with its files."""
    state, stack, found = {}, [], []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == "open":
                circle = stack[stack.index(nxt):] + [nxt]
                found.append(circle)
                print("include cycle between folders: " + " -> ".join(circle))
                for a, b in zip(circle, circle[1:]):
                    print(f"  {a} -> {b}: {edges[(a, b)]}")
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return found


def print_graph(title, graph):
    print(title)
    for node in graph:
        print(f"  {node:<18} -> {', '.join(graph[node]) if graph[node] else '(nothing)'}")


def check_platform(src):
    """The engine's folders; returns the number of faults."""
    faults = 0
    platform = os.path.join(src, "platform")
    rank = {name: i for i, name in enumerate(PLATFORM_LAYERS)}
    for entry in sorted(os.listdir(platform)):
        full = os.path.join(platform, entry)
        if os.path.isfile(full):
            print(f"platform/{entry}: every engine file belongs to a subsystem folder")
            faults += 1
        elif entry not in rank:
            print(f"platform/{entry}/: not one of the engine's layers {PLATFORM_LAYERS}")
            faults += 1
    graph = {name: set() for name in PLATFORM_LAYERS}
    for path in sources(platform):
        rel = os.path.relpath(path, src)
        parts = rel.split(os.sep)
        if len(parts) < 3 or parts[1] not in rank:
            continue
        owner = parts[1]
        for included in includes(path):
            target = included.split("/")
            if target[0] != "platform" or len(target) < 3:
                continue
            layer = target[1]
            if layer not in rank:
                print(f"{rel}: includes {included}, which is in no engine layer")
                faults += 1
                continue
            if layer != owner:
                graph[owner].add(layer)
            if rank[layer] > rank[owner]:
                print(f"{rel}: includes {included}: {owner}/ may not reach {layer}/ above it")
                faults += 1
    print_graph("engine layers (lowest first) and what each includes:",
                {name: sorted(graph[name], key=rank.get) for name in PLATFORM_LAYERS})
    return faults


def check_game(src):
    """The game's folders over the engine; returns the number of faults."""
    faults = 0
    folders = sorted(f for f in os.listdir(src) if os.path.isdir(os.path.join(src, f)) and f != "platform")
    edges = {}
    for folder in folders:
        for path in sources(os.path.join(src, folder)):
            rel = os.path.relpath(path, src)
            for included in includes(path):
                parts = included.split("/")
                if parts[0] == "platform" and "detail" in parts:
                    print(f"{rel}: includes {included}: the engine's detail/ is not for the game")
                    faults += 1
                if parts[0] in folders and parts[0] != folder:
                    edges.setdefault((folder, parts[0]), f"{rel} includes {included}")
    graph = {f: sorted(t for (a, t) in edges if a == f) for f in folders}
    faults += len(find_circles(graph, edges))
    print_graph("game folders and the game folders each includes (all may include platform/):", graph)
    return faults


def check_tools(root):
    """Each tools/ folder with C++ sources stays inside itself; returns the number of faults."""
    faults = 0
    tools = os.path.join(root, "tools")
    if not os.path.isdir(tools):
        return 0
    for folder in sorted(os.listdir(tools)):
        top = os.path.join(tools, folder)
        if not os.path.isdir(top):
            continue
        for path in sources(top):
            rel = os.path.relpath(path, root)
            here = os.path.dirname(path)
            for included in includes(path):
                resolved = os.path.normpath(os.path.join(here, included))
                if not os.path.exists(resolved) or not resolved.startswith(top + os.sep):
                    print(f"{rel}: includes {included}, which is not in tools/{folder}/")
                    faults += 1
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    root = os.path.abspath(root)
    src = os.path.join(root, "src")
    faults = check_platform(src) + check_game(src) + check_tools(root)
    if faults:
        print(f"{faults} include fault(s)")
        return 1
    print("no upward include and no circle in src/ and tools/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
