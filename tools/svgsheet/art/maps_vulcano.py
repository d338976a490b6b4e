"""Vulcano: basalt and lava fields under a red sky. Black rock with glowing veins, smoking cones
behind it, great volcanoes far off, and vents that glow and dim."""

import math

import hazards as hz
import maps_common as mc
from svglib import Svg, seeded, poly_path, smooth_path, blob, fmt, mix

NAME = "vulcano"
LAVA = "#ff7a1a"
LAVA_HOT = "#ffd34a"


def lava_vein(svg, rng, x, y, length, hot=LAVA_HOT, warm=LAVA):
    pts = [(x, y)]
    for _ in range(5):
        x += length / 5
        y += rng.uniform(-10, 14)
        pts.append((x, y))
    d = smooth_path(pts, close=False)
    svg.path(d, stroke=warm, sw=9, opacity=0.35)
    svg.path(d, stroke=warm, sw=4.5, opacity=0.9)
    svg.path(d, stroke=hot, sw=1.8)


def ground_detail(svg, kind, rng):
    # A glowing seam of magma deep down, all the way across, and veins feeding up from it.
    mc.band_along(svg, kind, 380, 410, LAVA, 0.55)
    mc.band_along(svg, kind, 390, 398, LAVA_HOT, 0.7)
    mc.band_along(svg, kind, 0, 10, "#2a0e08", 0.5)
    ref = mc.reference(kind)
    surf = mc.surface_of(svg, kind)
    for x in mc.spots(rng, kind, 3, margin=110, gap=180):
        lava_vein(svg, rng, x - 70, ref(x) + rng.uniform(90, 250), 140)
    for x in mc.spots(rng, kind, 4, margin=60, gap=80):
        # Embers glowing in cracks of the crust.
        y = surf(x) + rng.uniform(12, 26)
        svg.path(f"M{fmt(x - 14)},{fmt(y)} L{fmt(x - 3)},{fmt(y + 5)} L{fmt(x + 6)},{fmt(y - 2)} L{fmt(x + 15)},{fmt(y + 4)}",
                 stroke=LAVA, sw=3, opacity=0.85)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#0d0706"), (0.4, "#2b1a17"), (0.7, "#4d3028"), (0.9, "#8a5242"), (1, "#ffb27a")],
    "ground_detail": ground_detail,
}


def cone(svg, rng, c, half, height, base, lit, shade, glow=True, glow_size=0.5):
    top = base - height
    crater_half = half * 0.16
    pts = [(c - half, base + 3)]
    n = 14
    for i in range(1, n):
        t = i / n
        x = c - half + (half - crater_half) * t
        pts.append((x, base - height * (t ** 1.4) + rng.uniform(-3, 3) * (1 - t)))
    pts += [(c - crater_half, top), (c - crater_half * 0.4, top + 8), (c + crater_half * 0.4, top + 8),
            (c + crater_half, top)]
    for i in range(n - 1, 0, -1):
        t = i / n
        x = c + half - (half - crater_half) * t
        pts.append((x, base - height * (t ** 1.4) + rng.uniform(-3, 3) * (1 - t)))
    pts.append((c + half, base + 3))
    g = svg.linear(c - half, 0, c + half, 0, [(0, lit), (0.45, mix(lit, shade, 0.5)), (1, shade)], name="cone")
    svg.path(poly_path(pts), fill=g)
    if glow:
        r = half * glow_size
        gl = svg.radial(c, top, r, [(0, LAVA_HOT, 0.9), (0.3, LAVA, 0.6), (1, LAVA, 0.0)], name="cglow")
        svg.circle(c, top, r, fill=gl)
        # A lava stream down the flank.
        s = [(c + crater_half * 0.3, top + 6)]
        x, y = s[0]
        for _ in range(6):
            x += rng.uniform(-4, 14)
            y += height / 7
            s.append((x, min(y, base - 2)))
        d = smooth_path(s, close=False)
        svg.path(d, stroke=LAVA, sw=7, opacity=0.8)
        svg.path(d, stroke=LAVA_HOT, sw=2.5)


def smoke(svg, rng, x, y, size, colour="#5a4a48"):
    for i in range(5):
        r = size * (0.5 + i * 0.22)
        svg.path(blob(x + i * size * 0.35, y - i * size * 0.6, r, r * 0.75, rng, wobble=0.2), fill=colour,
                 opacity=0.45 - i * 0.07)


# The smoke and the glow of the cones rise above the other maps' pictures: Vulcano's hills and
# far ranges are drawn this much taller, the room above them (the templates place each picture by
# its band, whatever its height).
HILL_SKY = 100
FAR_SKY = 240


def hill(index):
    rng = seeded(f"vulcano_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H + HILL_SKY, prefix="vh")
    svg.group(f"translate(0 {HILL_SKY})")
    base = mc.HILL_BASE
    layouts = {0: [(200, 150, 150), (450, 120, 95)], 1: [(310, 200, 190)], 2: [(160, 110, 110), (420, 170, 165)]}
    for c, half, h in layouts[index]:
        smoke(svg, rng, c, base - h - 10, h * 0.18)
        cone(svg, rng, c, half, h, base, "#6a3a2e", "#2b1511")
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#3a1d16", "#1e0d0a", lines=[(40, 6, LAVA, 0.35)])
    for _ in range(14):
        svg.circle(rng.uniform(15, 605), rng.uniform(base + 60, 390), rng.uniform(2, 4), fill=LAVA, opacity=0.5)
    svg.end()
    return svg


def far(index):
    rng = seeded(f"vulcano_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H + FAR_SKY, prefix="vf")
    svg.group(f"translate(0 {FAR_SKY})")
    base = mc.FAR_BASE
    layouts = {0: [(330, 300, 300), (900, 260, 230)], 1: [(640, 420, 360), (180, 150, 130), (1110, 150, 120)],
               2: [(260, 220, 200), (760, 330, 320), (1130, 120, 100)]}
    for c, half, h in layouts[index]:
        smoke(svg, rng, c, base - h - 10, h * 0.18, "#3a2224")
        cone(svg, rng, c, half, h, base, "#4a2420", "#1d0c0c", glow_size=0.35)
    mc.haze(svg, mc.FAR_W, base, "#7a2412", 150, 0.6)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#2a100c", "#160806")
    svg.end()
    return svg


def vent(frame):
    """A lava vent, 1.2 x 1.0, glowing (frames 0 to 2 for LampAnimator)."""
    # Drawn with room above its glow: 1.2 x 1.12, the vent's foot on the bottom edge.
    svg = Svg(120, 112, prefix=f"vv{frame}")
    svg.group("translate(0 12)")
    rng = seeded("vulcano_vent")
    svg.path(poly_path([(5, 100), (30, 50), (50, 42), (72, 44), (92, 52), (115, 100)]), fill="#2a1713",
             stroke="#5a3328", sw=3)
    glow = [0.35, 0.7, 1.0][frame]
    g = svg.radial(60, 44, 50, [(0, LAVA_HOT, glow), (0.5, LAVA, glow * 0.6), (1, LAVA, 0.0)], name="vg")
    svg.circle(60, 44, 50, fill=g)
    svg.ellipse(60, 46, 18, 6, fill=mix(LAVA, LAVA_HOT, glow))
    for i in range(frame + 1):
        svg.circle(50 + i * 9 + rng.uniform(-3, 3), 30 - i * 8, 3, fill=LAVA_HOT, opacity=0.8)
    svg.end()
    return svg


def spire():
    """An obsidian spire, 1.2 x 2.4 (scenery)."""
    svg = Svg(120, 240, prefix="vs")
    svg.poly([(20, 240), (48, 32), (60, 5), (70, 42), (100, 240)], fill="#1a1012")
    svg.poly([(60, 5), (70, 42), (100, 240), (62, 240)], fill="#3b2228")
    svg.polyline([(48, 32), (60, 5), (70, 42)], stroke="#a45a4a", sw=3)
    svg.path("M58,90 L66,140 L60,200", stroke=LAVA, sw=3, opacity=0.7)
    return svg


# ---------------------------------------------------------------------------------------------
# Hazards: lava rock, a lava bomb and a mine in the cinders


def lava_rock(svg, rng):
    hz.glowing_crack(svg, [(22, 64), (36, 56), (46, 66), (60, 60), (66, 70)], LAVA, LAVA_HOT, 2.4)
    hz.glowing_crack(svg, [(66, 36), (76, 52), (92, 58), (100, 72)], LAVA, LAVA_HOT, 2.0)
    hz.glowing_crack(svg, [(40, 44), (50, 38)], LAVA, LAVA_HOT, 1.6)
    for _ in range(5):
        x = rng.uniform(24, 100)
        svg.circle(x, rng.uniform(hz.rock_top(x) + 10, 82), rng.uniform(1.2, 2.2), fill=LAVA_HOT, opacity=0.9)
    glow = svg.linear(0, 70, 0, 90, [(0, LAVA, 0.0), (1, LAVA, 0.45)], name="foot")
    svg.path(poly_path([(10, 72), (112, 72), (112, 88), (8, 88)]), fill=glow)


def lava_bomb(svg, rng):
    core = svg.radial(104, 104, 70, [(0, LAVA, 0.55), (0.6, LAVA, 0.15), (1, LAVA, 0.0)], name="core")
    svg.circle(104, 104, 70, fill=core)
    nodes = [(100, 100), (60, 70), (140, 66), (130, 140), (62, 136), (100, 36), (166, 104), (34, 104), (100, 166)]
    for a, b in ((0, 1), (0, 2), (0, 3), (0, 4), (1, 5), (2, 5), (2, 6), (3, 6), (4, 7), (1, 7), (3, 8), (4, 8)):
        (x0, y0), (x1, y1) = nodes[a], nodes[b]
        mid = ((x0 + x1) / 2 + rng.uniform(-8, 8), (y0 + y1) / 2 + rng.uniform(-8, 8))
        hz.glowing_crack(svg, [(x0, y0), mid, (x1, y1)], LAVA, LAVA_HOT, 2.6)
    svg.path("M36,76 C44,50 62,32 88,24", stroke="#c08070", sw=4, opacity=0.45)


def cinder_mine(svg, rng):
    for _ in range(7):
        x = rng.uniform(10, 70)
        svg.circle(x, rng.uniform(48, 57), rng.uniform(0.9, 1.7), fill=rng.choice([LAVA, LAVA_HOT]), opacity=0.9)


HAZARDS = hz.Material(
    rock=("#7a5648", "#3e2822", "#160b09"), rock_outline="#0a0504", rock_detail=lava_rock,
    boulder=("#5a3a30", "#2e1a16", "#150a08", "#0a0504"), boulder_outline="#0a0504", boulder_detail=lava_bomb,
    mound=("#4a3028", "#150b08"), mound_rim="#8a5242", mound_pebble="#0d0706", mine_detail=cinder_mine,
    shadow="#000000",
)


def ground(name):
    return mc.themed_ground(NAME, name, THEME["ground_ramp"], ground_detail)


def icon():
    svg = mc.icon_sky("vi", "#1a0504", "#6a1a0c")
    svg.embed(far(1), f"translate(0 {90 - FAR_SKY * 0.4:g}) scale(0.4)")
    for i in range(3):
        svg.embed(hill(i), f"translate({i * 186} {140 - HILL_SKY * 0.3:g}) scale(0.3)")
    svg.embed(ground("ground_flat2"), "translate(0 200) scale(0.52)")
    svg.embed(vent(2), "translate(120 199) scale(0.5)")
    mc.icon_frame(svg, "#ff7a1a")
    return svg


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    for f in range(3):
        mc.simplify(vent(f)).save(f"{out}/maps/{NAME}/vent_{f}.svg")
    mc.simplify(spire()).save(f"{out}/maps/{NAME}/spire.svg")
    mc.simplify(hz.rock(f"{NAME}_r", HAZARDS)).save(f"{out}/maps/{NAME}/rock.svg")
    mc.simplify(hz.boulder(f"{NAME}_b", HAZARDS)).save(f"{out}/maps/{NAME}/boulder.svg")
    mc.simplify(hz.mine(f"{NAME}_m", HAZARDS)).save(f"{out}/maps/{NAME}/mine.svg")
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
