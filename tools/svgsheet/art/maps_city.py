"""City: a ruined moon-base city. Concrete and steel ground with plating and conduits, domes and
towers behind it, a skyline with the Earth over it, and street lamps that blink."""

import math

import hazards as hz
import maps_common as mc
from svglib import Svg, seeded, poly_path, fmt, mix

NAME = "city"
LIT = "#ffd77a"
DARK_WINDOW = "#1d2236"


def ground_detail(svg, kind, rng):
    # Steel plating just under the walking line, and two conduits deeper down, all the way across.
    mc.band_along(svg, kind, 6, 24, "#5d6a80", 0.55)
    mc.band_along(svg, kind, 24, 27, "#2a3142", 0.6)
    mc.band_along(svg, kind, 150, 160, "#39465e", 0.8)
    mc.band_along(svg, kind, 152, 155, "#8fa3c4", 0.35)
    mc.band_along(svg, kind, 330, 346, "#2e384c", 0.8)
    ref = mc.reference(kind)
    surf = mc.surface_of(svg, kind)
    for x in mc.spots(rng, kind, 6, margin=40, gap=60):
        svg.circle(x, surf(x) + 15, 3.2, fill="#c7d2e6", opacity=0.8)  # rivets
    for x in mc.spots(rng, kind, 2, margin=120, gap=200):
        # A hatch in the plating, and a cable hanging from it.
        y = ref(x) + 60
        svg.rect(x - 28, y, 56, 40, fill="#252c3b", stroke="#6f809f", sw=2.5, rx=4)
        svg.line(x - 20, y + 12, x + 20, y + 12, stroke="#6f809f", sw=2)
        svg.line(x - 20, y + 26, x + 20, y + 26, stroke="#6f809f", sw=2)
        svg.path(f"M{fmt(x + 10)},{fmt(y + 40)} q 10,40 -18,70", stroke="#ffb347", sw=3, opacity=0.7)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#141821"), (0.35, "#3a4356"), (0.65, "#6f7a8e"), (0.9, "#b9c2d1"), (1, "#eef3ff")],
    "ground_detail": ground_detail,
}


def hill(index):
    rng = seeded(f"city_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H, prefix="ch")
    base = mc.HILL_BASE
    layouts = {
        0: [("dome", 170, 95), ("tower", 330, 40, 150), ("tower", 390, 30, 105), ("dome", 500, 60)],
        1: [("tower", 120, 46, 175), ("dome", 300, 120), ("tower", 470, 38, 125)],
        2: [("dome", 140, 70), ("tower", 260, 34, 130), ("tower", 312, 52, 190), ("dome", 480, 85)],
    }
    for item in layouts[index]:
        if item[0] == "dome":
            mc.dome(svg, item[1], base, item[2], "#6b86b8", "#c9d4ea", glow="#9fc4ff")
        else:
            _, x, w, h = item
            mc.tower(svg, rng, x - w / 2, base, w, h, "#47546e", "#8d9bb8", LIT, DARK_WINDOW)
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#3c465c", "#262d3d",
                 lines=[(30, 8, "#55627d", 0.7), (80, 14, "#1e2432", 0.6)])
    for i in range(12):
        svg.rect(15 + i * 50, base + 44, 22, 6, fill=LIT, opacity=0.35)
    return svg


def far(index):
    rng = seeded(f"city_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H, prefix="cf")
    base = mc.FAR_BASE
    xs = {0: (80, 1180, 11), 1: (70, 1190, 13), 2: (90, 1170, 10)}[index]
    x = xs[0]
    while x < xs[1] - 40:
        w = rng.uniform(40, 90)
        h = rng.uniform(90, 260)
        mc.tower(svg, rng, x, base, w, h, "#2b3452", "#465278", "#e7c26a", "#1a2038",
                 antenna=rng.random() < 0.4)
        x += w + rng.uniform(10, 60)
    if index == 1:
        mc.dome(svg, 640, base, 170, "#3c5385", "#7f91bd", glow="#8fb0ff", ribs=7)
    mc.haze(svg, mc.FAR_W, base, "#2c3660", 160, 0.7)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#252c4a", "#1b2038")
    return svg


def earth():
    svg = Svg(420, 420, prefix="ce")
    g = svg.radial(170, 160, 230, [(0, "#9fd3ff"), (0.5, "#2f6fc0"), (1, "#0b2248")], name="sea")
    svg.circle(210, 210, 170, fill=g)
    rng = seeded("city_earth")
    for _ in range(7):
        x, y = rng.uniform(110, 300), rng.uniform(100, 320)
        svg.path(mc.blob(x, y, rng.uniform(25, 55), rng.uniform(18, 40), rng, wobble=0.35), fill="#4f9a52",
                 opacity=0.85)
    for _ in range(6):
        x, y = rng.uniform(90, 330), rng.uniform(80, 340)
        svg.path(mc.blob(x, y, rng.uniform(30, 60), rng.uniform(8, 16), rng, wobble=0.3), fill="#ffffff",
                 opacity=0.55)
    night = svg.radial(150, 150, 300, [(0, "#000000", 0.0), (0.55, "#000000", 0.0), (0.85, "#020616", 0.8),
                                       (1, "#020616", 0.95)], name="night")
    svg.circle(210, 210, 170, fill=night)
    glow = svg.radial(210, 210, 200, [(0, "#7fc0ff", 0.0), (0.84, "#7fc0ff", 0.0), (0.88, "#7fc0ff", 0.35),
                                      (1, "#7fc0ff", 0.0)], name="atm")
    svg.circle(210, 210, 200, fill=glow)
    return svg


def lamp(frame):
    """A base street lamp, 1.2 x 2.8, its pole in the middle with room round its light: frame 0
    dim, 1 lit, 2 bright (LampAnimator loops them)."""
    svg = Svg(120, 280, prefix=f"cl{frame}")
    svg.group("translate(30 20)")
    svg.rect(26, 40, 8, 220, fill="#5b6782")
    svg.rect(22, 250, 16, 10, fill="#3a4358")
    svg.path("M30,44 Q30,18 52,16", stroke="#5b6782", sw=6)
    colour = ["#6d5a2c", "#ffd77a", "#fff4c8"][frame]
    if frame:
        g = svg.radial(50, 20, 36, [(0, colour, 0.7 if frame == 2 else 0.45), (1, colour, 0.0)], name="lg")
        svg.circle(50, 20, 36, fill=g)
    svg.rect(40, 14, 20, 12, fill=colour, rx=4)
    svg.end()
    return svg


def sign():
    """A broken sign on two posts (scenery), 2 x 1.6."""
    svg = Svg(200, 160, prefix="cs")
    svg.rect(30, 60, 8, 100, fill="#4a5570")
    svg.rect(160, 70, 8, 90, fill="#4a5570")
    svg.path(poly_path([(14, 22), (186, 38), (182, 92), (18, 78)]), fill="#26304a", stroke="#8d9bb8", sw=4)
    for i, x in enumerate((40, 70, 100, 130)):
        svg.rect(x, 44 + i * 2, 18, 26, fill=LIT if i != 2 else "#3a3f55", opacity=0.85)
    return svg


def icon():
    svg = mc.icon_sky("ci", "#050816", "#1d2748")
    import landscape
    svg.embed(landscape.stars(), "scale(0.4)")
    svg.embed(earth(), "translate(360 16) scale(0.28)")
    svg.embed(far(0), "translate(0 110) scale(0.4)")
    mc.icon_hills(svg, hill)
    svg.embed(mc_ground("ground_flat2"), "translate(0 200) scale(0.52)")
    svg.embed(lamp(2), "translate(288 142) scale(0.4)")
    mc.icon_frame(svg, "#ffb627")
    return svg


def mc_ground(name):
    import landscape
    kind = dict(landscape.GROUND)[name]
    s = landscape.ground_piece(f"{NAME}_{name}", kind)
    mc.recolour(s, THEME["ground_ramp"])
    ground_detail(s, kind, seeded(f"{NAME}_{name}_detail"))
    return s


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    mc.simplify(earth()).save(f"{out}/maps/{NAME}/earth.svg")
    for f in range(3):
        mc.simplify(lamp(f)).save(f"{out}/maps/{NAME}/lamp_{f}.svg")
    mc.simplify(sign()).save(f"{out}/maps/{NAME}/sign.svg")
    build_hazards(out)
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")


# ---------------------------------------------------------------------------------------------
# Hazards: rubble of the base's concrete and steel


CONCRETE_DOT = "#6f6a60"
REBAR, REBAR_DARK = "#b0623a", "#2a1c14"


def rebar(svg, points):
    svg.polyline(points, stroke=REBAR_DARK, sw=4.5)
    svg.polyline(points, stroke=REBAR, sw=2.2)


def rubble_rock(svg, rng):
    """A broken slab of concrete: rebar out of its broken top, gravel in it, a painted stripe."""
    for x, y in ((28, 62), (48, 72), (72, 50), (92, 74), (40, 50), (62, 80), (100, 62)):
        svg.circle(x + rng.uniform(-3, 3), y + rng.uniform(-3, 3), rng.uniform(1.5, 2.8), fill=CONCRETE_DOT,
                   opacity=0.75)
    rebar(svg, [(52, 52), (50, 30), (58, 22)])
    rebar(svg, [(70, 46), (73, 26)])
    svg.poly([(84, 60), (104, 56), (108, 66), (86, 70)], fill="#ffcc33", opacity=0.85)
    for k in range(3):
        x = 88 + k * 7
        svg.poly([(x, 69.5 - k * 0.9), (x + 4, 68.7 - k * 0.9), (x + 7, 58.5 - k * 0.9), (x + 3, 59.3 - k * 0.9)],
                 fill="#2a2a2a", opacity=0.8)
    svg.polyline([(14, 72), (34, 66), (40, 88)], stroke=hz.OUTLINE, sw=1.8, opacity=0.5)


def rubble_boulder(svg, rng):
    """A ball of broken concrete: flat broken faces, rebar stubs, gravel, cracks."""
    for pts, op in (([(48, 40), (92, 26), (112, 58), (66, 72)], 0.3), ([(120, 120), (160, 104), (170, 140),
                                                                      (132, 158)], 0.18)):
        svg.poly(pts, fill="#ffffff", opacity=op)
        svg.polyline(pts + [pts[0]], stroke=hz.OUTLINE, sw=2, opacity=0.45)
    for _ in range(16):
        a, d = rng.uniform(0, math.tau), rng.uniform(10, 78)
        svg.circle(100 + math.cos(a) * d, 100 + math.sin(a) * d, rng.uniform(2, 4), fill=CONCRETE_DOT, opacity=0.7)
    rebar(svg, [(70, 110), (52, 122), (46, 140)])
    rebar(svg, [(118, 80), (138, 70)])
    rebar(svg, [(96, 150), (104, 172)])
    for d in ("M100,14 L106,40 L94,58", "M166,144 L148,152 L144,172", "M30,90 L52,98 L58,120"):
        svg.path(d, stroke=hz.OUTLINE, sw=3, opacity=0.65)
    svg.path("M36,76 C44,50 62,32 88,24", stroke="#ffffff", sw=5, opacity=0.45)


def rubble_mine(svg, rng):
    """Concrete chips and a bolt in the mine's mound of dust."""
    for x, y, w, h, a in ((12, 52, 7, 4, -20), (30, 47, 6, 4, 15), (52, 50, 8, 5, -10), (66, 53, 6, 4, 25)):
        svg.rect(x, y, w, h, fill="#d8dde6", stroke="#4f5a6e", sw=1, extra=f'transform="rotate({a} {x} {y})"')
    svg.circle(42, 47, 2.2, fill="#8d96a8", stroke=hz.OUTLINE, sw=1)


HAZARDS = hz.Material(
    rock=("#e4e0d6", "#a39f95", "#55524c"), rock_detail=rubble_rock,
    boulder=("#e8e4da", "#a8a398", "#5c5850", "#393630"), boulder_detail=rubble_boulder,
    mound=("#c2c9d6", "#6f7a8e"), mound_rim="#eef3ff", mound_pebble="#4f5a6e", mine_detail=rubble_mine,
)


def build_hazards(out, name=NAME, material=HAZARDS):
    mc.simplify(hz.rock(f"{name}_r", material)).save(f"{out}/maps/{name}/rock.svg")
    mc.simplify(hz.boulder(f"{name}_b", material)).save(f"{out}/maps/{name}/boulder.svg")
    mc.simplify(hz.mine(f"{name}_m", material)).save(f"{out}/maps/{name}/mine.svg")
