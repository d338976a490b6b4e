#!/usr/bin/env python3
"""Prints the sources clang-tidy must look at: the .cpp files of src/ (the game) and server/src/
(the services server) in the compile database that changed against BASE, or that include
(directly or through other headers) a header of their tree that changed. With BASE "all", every
.cpp of those trees in the database.

Usage: tools/checks/tidy_targets.py BUILD_DIR BASE
"""
import json
import os
import re
import subprocess
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main():
    build, base = sys.argv[1], sys.argv[2]
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True).stdout.strip()
    # Each tree includes by paths from its own top ("platform/Engine.h", "Api.h").
    trees = [os.path.join(root, "src"), os.path.join(root, "server", "src")]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        units = sorted({os.path.realpath(e["file"]) for e in json.load(f)
                        if any(os.path.realpath(e["file"]).startswith(t + os.sep) for t in trees)})
    if base == "all":
        for u in units:
            print(u)
        return 0
    paths = ["src", os.path.join("server", "src")]
    changed_out = subprocess.run(["git", "diff", "--name-only", base, "--", *paths], cwd=root, capture_output=True,
                                 text=True, check=True).stdout
    untracked = subprocess.run(["git", "ls-files", "--others", "--exclude-standard", "--", *paths], cwd=root,
                               capture_output=True, text=True, check=True).stdout
    changed = {os.path.realpath(os.path.join(root, p)) for p in (changed_out + untracked).split()}

    # Who includes whom, by path under the file's tree.
    includes = {}
    for tree in trees:
        for dirpath, _, names in os.walk(tree):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.realpath(os.path.join(dirpath, name))
                    with open(path, encoding="utf-8") as f:
                        includes[path] = {os.path.realpath(os.path.join(tree, i)) for i in INCLUDE.findall(f.read())}

    def reaches_changed(path, seen):
        if path in changed:
            return True
        for header in includes.get(path, ()):
            if header not in seen:
                seen.add(header)
                if reaches_changed(header, seen):
                    return True
        return False

    for u in units:
        if reaches_changed(u, set()):
            print(u)
    return 0


if __name__ == "__main__":
    sys.exit(main())
