"""Jungle: an overgrown crater world. Dark soil under moss and roots, a canopy of round crowns
behind it, misty ranges with giant trees far off, and trees that rise and sink by the track."""

import math

import hazards as hz
import maps_common as mc
from svglib import Svg, seeded, poly_path, smooth_path, blob, fmt, mix

NAME = "jungle"
LEAF = "#3fa34d"
LEAF_DARK = "#1d5a2c"


def ground_detail(svg, kind, rng):
    surf = mc.surface_of(svg, kind)
    # Moss over the crust, with a waving lower edge (flat at the seams), and a root layer.
    mc.band_along(svg, kind, -2, 14, "#3c8c3a", 0.85, wobble=mc.wave(rng, 8))
    mc.band_along(svg, kind, -2, 4, "#8fd86a", 0.6)
    mc.band_along(svg, kind, 200, 214, "#2e1d12", 0.5)
    for x in mc.spots(rng, kind, 9, margin=30, gap=40):
        y = surf(x)
        for k in range(3):
            a = -0.5 + k * 0.5
            svg.path(f"M{fmt(x)},{fmt(y)} q {fmt(a * 8)},-10 {fmt(a * 18)},-{fmt(16 + k * 3)}", stroke="#5cc14e",
                     sw=3)
    for x in mc.spots(rng, kind, 3, margin=90, gap=150):
        # Roots running down into the soil.
        y = surf(x) + 14
        pts = [(x, y)]
        for _ in range(4):
            x += rng.uniform(-20, 20)
            y += rng.uniform(25, 45)
            pts.append((x, y))
        svg.path(smooth_path(pts, close=False), stroke="#4a3020", sw=6, opacity=0.8)
        svg.path(smooth_path(pts, close=False), stroke="#7a5634", sw=2, opacity=0.7)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#0b0a06"), (0.4, "#2c2113"), (0.7, "#4e3b22"), (0.9, "#7d6a3e"), (1, "#c9e39a")],
    "ground_detail": ground_detail,
}


def hill(index):
    rng = seeded(f"jungle_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H, prefix="jh")
    base = mc.HILL_BASE
    xs = {0: [130, 220, 330, 420, 490], 1: [125, 200, 300, 400, 495], 2: [140, 250, 360, 480]}[index]
    for x in xs:
        h = rng.uniform(120, 190)
        mc.canopy_tree(svg, rng, mc.clear_of_edges(x, mc.canopy_reach(h), mc.HILL_W), base, h, LEAF, LEAF_DARK)
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#1f4a2a", "#10281a", lines=[(30, 10, "#2f6a37", 0.6)])
    for i in range(14):
        x = 32 + i * 42 + rng.uniform(-6, 6)
        svg.path(f"M{fmt(x)},{fmt(base + 4)} q -8,-26 -22,-34 M{fmt(x)},{fmt(base + 4)} q 8,-26 22,-34",
                 stroke="#3f8f45", sw=4)
    return svg


def far(index):
    rng = seeded(f"jungle_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H, prefix="jf")
    base = mc.FAR_BASE
    layouts = {0: [(300, 260, 260), (850, 320, 300)], 1: [(560, 300, 340), (1040, 170, 180), (200, 140, 150)],
               2: [(380, 330, 280), (930, 250, 240)]}
    for c, half, h in sorted(layouts[index], key=lambda m: -m[2]):
        mc.mound(svg, c, half, h, base, "#2f6a58", "#245446", "#173b32", rng, jag=0.5, rim="#5fa88a")
    for x in range(90, 1200, 150):
        h = rng.uniform(170, 290)
        x = mc.clear_of_edges(x + rng.uniform(-30, 30), mc.canopy_reach(h), mc.FAR_W)
        mc.canopy_tree(svg, rng, x, base, h, "#1f5a40", "#113626", trunk="#1a2e22")
    mc.haze(svg, mc.FAR_W, base, "#5fa88a", 170, 0.55)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#173b32", "#0e241f")
    return svg


def tree(variant):
    """A jungle tree, 2.4 x 4.4, that rises out of the ground and sinks back (JungleTree)."""
    rng = seeded(f"jungle_tree_{variant}")
    svg = Svg(240, 440, prefix=f"jt{variant}")
    svg.path(poly_path([(104, 440), (110, 150), (130, 150), (138, 440)]), fill="#4a3020")
    svg.path("M120,300 q -40,-20 -60,-70", stroke="#4a3020", sw=10)
    svg.path("M124,240 q 40,-20 58,-60", stroke="#4a3020", sw=8)
    leaf = ["#3fa34d", "#5dbb3f"][variant]
    for i in range(7):
        cx = 120 + rng.uniform(-80, 80)
        cy = rng.uniform(40, 190)
        r = rng.uniform(34, 56)
        g = svg.radial(cx - r * 0.3, cy - r * 0.4, r * 1.5, [(0, mix(leaf, "#ffffff", 0.3)), (0.6, leaf),
                                                              (1, LEAF_DARK)], name="tl")
        svg.path(blob(cx, cy, r, r * 0.8, rng, wobble=0.2), fill=g)
    for _ in range(3):
        x = rng.uniform(50, 190)
        svg.path(f"M{fmt(x)},{fmt(150)} q 6,60 -4,120", stroke="#2f7a2a", sw=3, opacity=0.9)
    # Fruit, or a virus egg: red dots in the leaves.
    for _ in range(4):
        svg.circle(rng.uniform(60, 180), rng.uniform(70, 170), 6, fill="#e8503a")
    return svg


def fern():
    svg = Svg(200, 120, prefix="jn")
    for k in range(7):
        a = math.pi * (0.1 + 0.8 * k / 6)
        x2, y2 = 100 - math.cos(a) * 90, 120 - math.sin(a) * 100
        svg.path(f"M100,120 Q{fmt((100 + x2) / 2)},{fmt(y2 - 10)} {fmt(x2)},{fmt(y2)}", stroke="#3f9f45", sw=7)
        svg.path(f"M100,120 Q{fmt((100 + x2) / 2)},{fmt(y2 - 10)} {fmt(x2)},{fmt(y2)}", stroke="#8fd86a", sw=2)
    return svg


# ---------------------------------------------------------------------------------------------
# Hazards: mossy stone, a rolling log and a mine under the leaf litter

MOSS, MOSS_LIT = "#3c8c3a", "#8fd86a"


def grass_tuft(svg, x, y, h=10, colour="#5cc14e"):
    for k in range(3):
        a = -0.5 + k * 0.5
        svg.path(f"M{fmt(x)},{fmt(y)} q {fmt(a * h * 0.5)},-{fmt(h * 0.6)} {fmt(a * h)},-{fmt(h + k * 2)}",
                 stroke=colour, sw=2.2)


def mossy_rock(svg, rng):
    hz.crust_on_rock(svg, MOSS, MOSS_LIT, depth=14)
    for x, y, r in ((30, 70, 5), (88, 66, 4), (60, 78, 3.5)):
        svg.path(blob(x, y, r * 1.4, r, rng, wobble=0.3), fill=MOSS, opacity=0.8)
    for x in (34, 58, 80):
        grass_tuft(svg, x, hz.rock_top(x) + 1, 8)


def log_end(svg, rng, outline):
    """The boulder of the jungle: a log seen end on, its bark round its rings."""
    bark = svg.radial(80, 70, 150, [(0, "#7a5634"), (0.6, "#4a3020"), (1, "#24160c")], name="bark")
    svg.path(outline, fill=bark)
    for i in range(26):
        a = math.tau * i / 26 + rng.uniform(-0.05, 0.05)
        r0, r1 = hz.BOULDER_R * 0.8, hz.BOULDER_R - 5
        svg.line(100 + math.cos(a) * r0, 100 + math.sin(a) * r0, 100 + math.cos(a) * r1, 100 + math.sin(a) * r1,
                 stroke="#1a100a", sw=2.2, opacity=0.6)
    wood = svg.radial(86, 84, 90, [(0, "#f2d8a4"), (0.6, "#d2a468"), (1, "#9a6a38")], name="wood")
    svg.circle(100, 100, hz.BOULDER_R * 0.78, fill=wood, stroke="#5a3a20", sw=3)
    for k in (0.16, 0.3, 0.44, 0.58, 0.7):
        svg.path(blob(100, 100, hz.BOULDER_R * k, hz.BOULDER_R * k * 0.96, rng, wobble=0.04, count=10),
                 stroke="#9a6a38", sw=2, opacity=0.7)
    svg.circle(100, 100, 4, fill="#7a4a24")
    svg.path("M100,100 L118,86 L126,62 L142,48", stroke="#5a3a20", sw=3, opacity=0.8)


def mossy_log(svg, rng):
    hz.crust_on_boulder(svg, MOSS, MOSS_LIT, rng, depth=0.12, wave=4)
    for x in (70, 96, 124):
        grass_tuft(svg, x, 100 - math.sqrt(max((hz.BOULDER_R - 6) ** 2 - (x - 100) ** 2, 0)) + 6, 10)


def leafy_mine(svg, rng):
    for x, y, a, col in ((12, 53, -30, "#3fa34d"), (28, 46, 20, "#7a5634"), (58, 48, -15, "#5dbb3f"),
                         (68, 54, 35, "#8a6a30"), (44, 55, 5, "#3fa34d")):
        svg.ellipse(x, y, 5, 2.2, fill=col, extra=f'transform="rotate({a} {x} {y})"')
    grass_tuft(svg, 18, 47, 7)
    grass_tuft(svg, 63, 46, 7)


HAZARDS = hz.Material(
    rock=("#c7ccb8", "#858c78", "#3f4538"), rock_detail=mossy_rock,
    boulder_fill=log_end, boulder_outline="#1a100a", boulder_detail=mossy_log,
    mound=("#5e4a2e", "#2c2113"), mound_rim=MOSS_LIT, mound_pebble="#1d1509", mine_detail=leafy_mine,
)


def ground(name):
    return mc.themed_ground(NAME, name, THEME["ground_ramp"], ground_detail)


def icon():
    svg = mc.icon_sky("ji", "#031510", "#1a4a3a")
    svg.embed(far(1), "translate(0 90) scale(0.4)")
    mc.icon_hills(svg, hill)
    svg.embed(tree(0), "translate(330 120) scale(0.3)")
    svg.embed(ground("ground_flat2"), "translate(0 200) scale(0.52)")
    mc.virus_blob(svg, 390, 150, 16, rng=seeded("jungle_icon"))
    mc.icon_frame(svg, "#8fd86a")
    return svg


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    for v in range(2):
        mc.simplify(tree(v)).save(f"{out}/maps/{NAME}/tree_{v}.svg")
    mc.simplify(fern()).save(f"{out}/maps/{NAME}/fern.svg")
    mc.simplify(hz.rock(f"{NAME}_r", HAZARDS)).save(f"{out}/maps/{NAME}/rock.svg")
    mc.simplify(hz.boulder(f"{NAME}_b", HAZARDS)).save(f"{out}/maps/{NAME}/boulder.svg")
    mc.simplify(hz.mine(f"{NAME}_m", HAZARDS)).save(f"{out}/maps/{NAME}/mine.svg")
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
