"""The hazards that lie on the ground: the rock, the boulder and the mine.

Every map draws them in its own materials (Classic's grey moon rock, Vulcano's lava rock, Winter's
ice under a snow crust, ...), on one silhouette and size each, so that they read at a glance as
the same hazard on every map (and their colliders, which are the same, fit them all). A map gives
a Material: the colours of each and a function that draws the map's own details over them.

Every picture keeps clear of its edges (the game draws a picture a pixel larger and cuts it to
size, which takes the last pixel or so off its right and bottom sides), except the rock's and the
mine's feet, which stand on the bottom edge.
"""

import math
from dataclasses import dataclass, field
from typing import Callable, Optional

from svglib import Svg, seeded, poly_path, blob, fmt, mix

OUTLINE = "#1b1d2a"

# ---------------------------------------------------------------------------------------------
# Shapes shared by every map


ROCK_W, ROCK_H = 120, 90
ROCK_OUTLINE = [(8, 88), (12, 58), (30, 30), (56, 14), (84, 20), (104, 42), (114, 70), (112, 88)]
ROCK_LIT = [(30, 30), (56, 14), (84, 20), (66, 36), (40, 40)]
ROCK_SHADE = [(84, 20), (104, 42), (114, 70), (112, 88), (80, 88), (76, 56), (66, 36)]
ROCK_RIDGES = ([(40, 40), (66, 36), (76, 56), (80, 88)], [(12, 58), (40, 40), (36, 68), (44, 88)])


def rock_top(x):
    """The height of the rock's outline above X (its upper edge), for details that lie on it."""
    pts = ROCK_OUTLINE[1:7]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return ROCK_OUTLINE[1][1] if x < pts[0][0] else pts[-1][1]


BOULDER_SIZE = 200
BOULDER_C, BOULDER_R = 100, 92


def boulder_outline():
    """The boulder's round outline, the same on every map."""
    return blob(BOULDER_C, BOULDER_C, BOULDER_R, BOULDER_R - 2, seeded("boulder"), wobble=0.03, count=11)


MINE_W, MINE_H = 80, 60
MOUND = "M4,60 C8,48 16,42 27,42 C35,40 45,40 53,42 C64,42 72,48 76,60 Z"


@dataclass
class Material:
    """How a map draws its hazards."""
    # The rock: its lit, middle and shaded colours, the outline, and the map's details.
    rock: tuple = ("#e2dccf", "#9f998e", "#4f4b44")
    rock_outline: str = OUTLINE
    rock_detail: Optional[Callable] = None          # (svg, rng)
    # The boulder: lit, middle, shaded and deepest colours.
    boulder: tuple = ("#ece6da", "#aaa398", "#5d5850", "#3a3732")
    boulder_outline: str = OUTLINE
    boulder_detail: Optional[Callable] = None       # (svg, rng); the outline is BOULDER_C, BOULDER_R
    boulder_fill: Optional[Callable] = None          # (svg, rng, outline path) draws the body itself
    # The mine's mound: top and foot colours, its lit rim, the pebbles in it, and the details.
    mound: tuple = ("#d6d0c4", "#8e897f")
    mound_rim: str = "#f0ebe1"
    mound_pebble: str = "#7d786f"
    mine_detail: Optional[Callable] = None           # (svg, rng), drawn over the mound and shell
    shadow: str = "#1e1c1a"


# ---------------------------------------------------------------------------------------------
# Pictures


def rock(prefix, m):
    """A rock on the ground (1.2 x 0.9), its foot on the bottom edge."""
    svg = Svg(ROCK_W, ROCK_H, prefix=prefix)
    rng = seeded(prefix + "_rock")
    light, mid, dark = m.rock
    svg.ellipse(64, 86, 48, 4.5, fill=m.shadow, opacity=0.4)
    g = svg.radial(44, 24, 90, [(0, light), (0.45, mid), (1, dark)], name="rk")
    svg.path(poly_path(ROCK_OUTLINE), fill=g, stroke=m.rock_outline, sw=3.5)
    svg.poly(ROCK_LIT, fill=mix(light, "#ffffff", 0.5), opacity=0.35)
    svg.poly(ROCK_SHADE, fill=m.shadow, opacity=0.3)
    svg.polyline(ROCK_RIDGES[0], stroke=m.rock_outline, sw=2.5, opacity=0.6)
    svg.polyline(ROCK_RIDGES[1], stroke=m.rock_outline, sw=2, opacity=0.45)
    if m.rock_detail:
        m.rock_detail(svg, rng)
    return svg


def boulder(prefix, m):
    """A boulder (2 x 2) that rolls about its centre."""
    svg = Svg(BOULDER_SIZE, BOULDER_SIZE, prefix=prefix)
    rng = seeded(prefix + "_boulder")
    outline = boulder_outline()
    if m.boulder_fill:
        m.boulder_fill(svg, rng, outline)
    else:
        lit, mid, shade, deep = m.boulder
        g = svg.radial(70, 60, 170, [(0, lit), (0.35, mid), (0.8, shade), (1, deep)], name="bd")
        svg.path(outline, fill=g)
    if m.boulder_detail:
        m.boulder_detail(svg, rng)
    svg.path(outline, stroke=m.boulder_outline, sw=4)
    return svg


def mine(prefix, m):
    """A half-buried mine (0.8 x 0.6): its lower half is hidden in a mound of the map's ground."""
    svg = Svg(MINE_W, MINE_H, prefix=prefix)
    rng = seeded(prefix + "_mine")
    for i in range(5):
        a = math.radians(-160 + i * 35)
        x1, y1 = 40 + math.cos(a) * 22, 40 + math.sin(a) * 22
        x2, y2 = 40 + math.cos(a) * 30, 40 + math.sin(a) * 30
        svg.line(x1, y1, x2, y2, stroke=OUTLINE, sw=5)
        svg.line(x1, y1, x2, y2, stroke="#a7afbd", sw=2.5)
    shell = svg.radial(32, 26, 34, [(0, "#a7afbd"), (0.5, "#5a6274"), (1, "#23272f")], name="sh")
    svg.path("M14,44 C14,28 26,18 40,18 C54,18 66,28 66,44 Z", fill=shell, stroke=OUTLINE, sw=3)
    svg.path("M22,32 C26,26 32,23 38,22", stroke="#ffffff", sw=2.5, opacity=0.6)
    glow = svg.radial(40, 16, 14, [(0, "#ffffff", 1.0), (0.3, "#ff3b3b", 0.85), (1, "#ff3b3b", 0.0)], name="lt")
    svg.circle(40, 16, 14, fill=glow)
    svg.circle(40, 16, 5.5, fill="#ff3b3b", stroke=OUTLINE, sw=2)
    svg.circle(38.5, 14.5, 1.8, fill="#ffffff")
    top, foot = m.mound
    soil = svg.linear(0, 38, 0, 60, [(0, top), (1, foot)], name="so")
    svg.path(MOUND, fill=soil)
    svg.path("M8,54 C12,46 19,43 29,43", stroke=m.mound_rim, sw=2.5)
    for x, y, r in ((20, 50, 3), (58, 48, 3.5), (44, 54, 2.5)):
        svg.ellipse(x, y, r * 1.3, r, fill=m.mound_pebble)
    if m.mine_detail:
        m.mine_detail(svg, rng)
    return svg


# ---------------------------------------------------------------------------------------------
# Classic: grey cratered moon rock and regolith


def _classic_rock(svg, rng):
    svg.ellipse(92, 60, 6, 4, fill="#4f4b44", opacity=0.7)


def _classic_boulder(svg, rng):
    for x, y, r in ((64, 120, 16), (128, 70, 12), (120, 140, 10), (60, 66, 7), (150, 112, 8)):
        svg.ellipse(x, y, r, r * 0.8, fill="#4e4a43", opacity=0.6)
        svg.path(f"M{x - r},{y} A{r},{r * 0.8} 0 0 0 {x + r},{y}", stroke="#f4efe4", sw=2.2, opacity=0.55)
    for d in ("M96,14 L104,40 L92,58", "M168,140 L150,150 L146,170"):
        svg.path(d, stroke=OUTLINE, sw=3, opacity=0.7)
    svg.path("M36,76 C44,50 62,32 88,24", stroke="#ffffff", sw=5, opacity=0.5)


CLASSIC = Material(rock_detail=_classic_rock, boulder_detail=_classic_boulder)


# ---------------------------------------------------------------------------------------------
# Helpers the maps draw their details with


def glowing_crack(svg, points, warm, hot, width=4.0):
    """A crack with something glowing in it (lava, a neon seam)."""
    d = poly_path(points, close=False)
    svg.path(d, stroke=warm, sw=width * 2.2, opacity=0.35)
    svg.path(d, stroke=warm, sw=width)
    svg.path(d, stroke=hot, sw=width * 0.4)


def crust_on_rock(svg, colour, edge, depth=12, wave=3.0, opacity=1.0):
    """A crust (snow, moss) lying on the rock's upper edge, its lower edge waving."""
    xs = [12 + i * 4 for i in range(24)] + [106]
    top = [(x, rock_top(x) - 1.5) for x in xs]
    under = [(x, rock_top(x) + depth * (0.55 + 0.45 * math.sin(math.pi * (x - 12) / 94)) +
              wave * math.sin(x * 0.35)) for x in reversed(xs)]
    svg.path(poly_path(top + under), fill=colour, opacity=opacity)
    svg.path(poly_path(top, close=False), stroke=edge, sw=2, opacity=0.9)


def crust_on_boulder(svg, colour, edge, rng, depth=0.34, wave=8.0, opacity=1.0):
    """A cap (snow, moss, slime) over the boulder's top, inside its outline: the part of the
    ball above a waving line DEPTH of its height down."""
    r = BOULDER_R - 4
    line = BOULDER_C - BOULDER_R + 2 * BOULDER_R * depth
    phase = rng.uniform(0, math.tau)
    top, under = [], []
    for i in range(61):
        x = BOULDER_C - r + 2 * r * i / 60
        half = math.sqrt(max(r * r - (x - BOULDER_C) ** 2, 0.0))
        y_top = BOULDER_C - half
        y_low = min(line + wave * math.sin(x * 0.09 + phase), BOULDER_C + half)
        if y_low > y_top + 1:
            top.append((x, y_top))
            under.append((x, y_low))
    if len(top) > 2:
        svg.path(poly_path(top + list(reversed(under))), fill=colour, opacity=opacity)
        svg.path(poly_path(top, close=False), stroke=edge, sw=2.5, opacity=0.8)


def build(out):
    rock("r", CLASSIC).save(f"{out}/enemies/rock.svg")
    boulder("bo", CLASSIC).save(f"{out}/enemies/boulder.svg")
    mine("m", CLASSIC).save(f"{out}/enemies/mine.svg")
