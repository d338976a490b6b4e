"""Random: the generated map, a world that is never the same twice. Violet glassy ground with a
neon seam, crystal shards behind it, and geometric ranges under a double moon far off."""

import math

import hazards as hz
import maps_common as mc
from svglib import Svg, seeded, poly_path, fmt, mix

NAME = "random"
NEON = "#39e6ff"
PINK = "#ff4fd8"


def ground_detail(svg, kind, rng):
    ref = mc.reference(kind)
    mc.band_along(svg, kind, 0, 5, NEON, 0.8)
    mc.band_along(svg, kind, 60, 63, PINK, 0.55)
    mc.band_along(svg, kind, 240, 243, NEON, 0.4)
    mc.band_along(svg, kind, 420, 423, PINK, 0.35)
    for x in mc.spots(rng, kind, 3, margin=90, gap=150):
        y = ref(x) + rng.uniform(90, 200)
        s = rng.uniform(14, 26)
        svg.poly([(x, y - s), (x + s * 0.7, y), (x, y + s), (x - s * 0.7, y)], fill=NEON, opacity=0.5)
        svg.poly([(x, y - s), (x + s * 0.7, y), (x, y + s), (x - s * 0.7, y)], stroke="#ffffff", sw=2, opacity=0.6)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#0b0618"), (0.35, "#2a1650"), (0.65, "#4f2f8a"), (0.9, "#9a7ad8"), (1, "#f0e6ff")],
    "ground_detail": ground_detail,
}


def hill(index):
    rng = seeded(f"random_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H, prefix="rh")
    base = mc.HILL_BASE
    xs = {0: (110, 260, 330, 470), 1: (90, 200, 380, 520), 2: (150, 300, 360, 500)}[index]
    for x in xs:
        h = rng.uniform(80, 190)
        mc.crystal(svg, x, base, h, h * 0.4, "#8a5cf0", "#4a2aa0", NEON)
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#2a1a5a", "#160c36", lines=[(24, 4, PINK, 0.6), (70, 3, NEON, 0.4)])
    return svg


def far(index):
    rng = seeded(f"random_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H, prefix="rf")
    base = mc.FAR_BASE
    layouts = {0: [(300, 220, 260), (760, 300, 330), (1100, 140, 150)],
               1: [(240, 200, 220), (620, 260, 300), (1000, 240, 260)],
               2: [(420, 330, 340), (980, 220, 230)]}
    for c, half, h in sorted(layouts[index], key=lambda m: -m[2]):
        g = svg.linear(c - half, 0, c + half, 0, [(0, "#5a3aa8"), (0.5, "#3a2480"), (1, "#1e1050")], name="pyr")
        svg.poly([(c - half, base + 3), (c + rng.uniform(-0.1, 0.1) * half, base - h), (c + half, base + 3)], fill=g)
        svg.polyline([(c - half, base), (c, base - h), (c + half, base)], stroke=PINK, sw=2.5, opacity=0.6)
    if index == 1:
        for cx, cy, r, col in ((300, 120, 60, "#ffb3f0"), (420, 90, 30, "#b3f6ff")):
            g = svg.radial(cx - r * 0.3, cy - r * 0.3, r * 1.4, [(0, "#ffffff"), (0.6, col), (1, mix(col, "#000000", 0.5))],
                           name="moon")
            svg.circle(cx, cy, r, fill=g)
    mc.haze(svg, mc.FAR_W, base, "#6a3ad0", 150, 0.5)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#1e1050", "#120836")
    # A grid running into the distance over the band.
    # (clear of the picture's edges, where the game's drawing would cut a line in half)
    for i in range(40, 1280, 80):
        svg.line(i, base + 4, i, mc.FAR_H, stroke=NEON, sw=1.5, opacity=0.25)
    return svg


def obelisk(frame):
    """A humming obelisk whose runes pulse (frames 0 to 2, LampAnimator)."""
    svg = Svg(80, 240, prefix=f"ro{frame}")
    svg.poly([(15, 240), (28, 24), (40, 5), (52, 24), (65, 240)], fill="#2a1650", stroke="#9a7ad8", sw=3)
    glow = [0.3, 0.65, 1.0][frame]
    for k in range(4):
        y = 60 + k * 42
        svg.poly([(40, y - 12), (48, y), (40, y + 12), (32, y)], fill=NEON, opacity=glow)
    return svg


def shard():
    svg = Svg(140, 130, prefix="rs")
    mc.crystal(svg, 50, 130, 120, 46, "#c8a8ff", "#6a3ad0", "#ffffff")
    mc.crystal(svg, 100, 130, 80, 34, "#ffb3f0", "#a03a90", "#ffffff")
    return svg


# ---------------------------------------------------------------------------------------------
# Hazards: crystal, a crystal geode and a mine in crystal sand


def crystal_rock(svg, rng):
    for pts in hz.ROCK_RIDGES:
        svg.polyline(pts, stroke=NEON, sw=1.8, opacity=0.85)
    svg.polyline([(30, 30), (56, 14), (84, 20), (104, 42)], stroke="#ffffff", sw=1.5, opacity=0.7)
    svg.poly([(52, 44), (60, 38), (64, 50), (56, 56)], fill="#ffffff", opacity=0.55)
    svg.poly([(86, 62), (96, 54), (100, 70), (90, 78)], fill=PINK, opacity=0.6)


def geode(svg, rng):
    core = svg.radial(100, 100, 60, [(0, NEON, 0.45), (1, NEON, 0.0)], name="core")
    svg.circle(100, 100, 60, fill=core)
    ring = [(100 + math.cos(a) * 84, 100 + math.sin(a) * 82)
            for a in (math.tau * i / 9 + rng.uniform(-0.12, 0.12) for i in range(9))]
    inner = [(100 + math.cos(a) * 40, 100 + math.sin(a) * 38)
             for a in (math.tau * (i + 0.5) / 9 + rng.uniform(-0.15, 0.15) for i in range(9))]
    for i in range(9):
        a, b, c = ring[i], ring[(i + 1) % 9], inner[i]
        svg.poly([a, b, c], fill="#ffffff" if i in (5, 6) else "#000000", opacity=0.16 if i in (5, 6) else 0.12)
        svg.polyline([a, c, b], stroke=NEON, sw=1.8, opacity=0.75)
    svg.poly(inner, stroke=PINK, sw=2, opacity=0.8)
    svg.path("M36,76 C44,50 62,32 88,24", stroke="#ffffff", sw=4, opacity=0.5)


def shard_mine(svg, rng):
    for x, y, h, col in ((12, 54, 7, NEON), (30, 46, 6, PINK), (56, 48, 7, NEON), (68, 55, 5, PINK)):
        svg.poly([(x - 2, y), (x, y - h), (x + 2, y)], fill=col, opacity=0.9)


HAZARDS = hz.Material(
    rock=("#f4e8ff", "#a070e8", "#3a1a80"), rock_outline="#1a0c40", rock_detail=crystal_rock,
    boulder=("#e8d8ff", "#8a5cf0", "#4a2aa0", "#24104f"), boulder_outline="#1a0c40", boulder_detail=geode,
    mound=("#9a7ad8", "#3a2070"), mound_rim=NEON, mound_pebble="#f0e6ff", mine_detail=shard_mine,
    shadow="#0b0618",
)


def ground(name):
    return mc.themed_ground(NAME, name, THEME["ground_ramp"], ground_detail)


def icon():
    svg = mc.icon_sky("ri", "#0a0420", "#3a1a6a")
    svg.embed(far(1), "translate(0 90) scale(0.4)")
    mc.icon_hills(svg, hill)
    svg.embed(ground("ground_flat2"), "translate(0 200) scale(0.52)")
    # Dice: the map of chance.
    for x, y, n in ((370, 40, 5), (430, 70, 3)):
        svg.rect(x, y, 50, 50, fill="#ffffff", stroke=PINK, sw=4, rx=9)
        dots = {3: [(0.25, 0.25), (0.5, 0.5), (0.75, 0.75)],
                5: [(0.25, 0.25), (0.75, 0.25), (0.5, 0.5), (0.25, 0.75), (0.75, 0.75)]}[n]
        for dx, dy in dots:
            svg.circle(x + dx * 50, y + dy * 50, 5, fill="#2a1650")
    mc.icon_frame(svg, NEON)
    return svg


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    for f in range(3):
        mc.simplify(obelisk(f)).save(f"{out}/maps/{NAME}/obelisk_{f}.svg")
    mc.simplify(shard()).save(f"{out}/maps/{NAME}/shard.svg")
    mc.simplify(hz.rock(f"{NAME}_r", HAZARDS)).save(f"{out}/maps/{NAME}/rock.svg")
    mc.simplify(hz.boulder(f"{NAME}_b", HAZARDS)).save(f"{out}/maps/{NAME}/boulder.svg")
    mc.simplify(hz.mine(f"{NAME}_m", HAZARDS)).save(f"{out}/maps/{NAME}/mine.svg")
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
