#!/usr/bin/env python3
"""Writes every sprite of the game into content/sprites (run from anywhere).

    python3 tools/svgsheet/art/make_sprites.py [output folder]

The art is drawn by code so that seams, sizes and palettes stay consistent; the SVG files it
writes are what the game loads. Each sprite's random details come from a generator seeded by its
name, so a run gives the same files again.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import landscape  # noqa: E402

MODULES = [landscape]
for extra in ("vehicles", "fleet", "enemies", "hazards", "effects", "interface", "flags", "promotions"):
    try:
        MODULES.append(__import__(extra))
    except ModuleNotFoundError as e:
        if e.name != extra:
            raise
MODULES.append(__import__("maps_city"))
MODULES.append(__import__("maps_vulcano"))
MODULES.append(__import__("maps_jungle"))
MODULES.append(__import__("maps_winter"))
MODULES.append(__import__("maps_random"))
MODULES.append(__import__("maps_virus"))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "..", "content", "sprites")
    out = os.path.normpath(out)
    for m in MODULES:
        m.build(out)
    print(f"sprites written to {out}")


if __name__ == "__main__":
    main()
