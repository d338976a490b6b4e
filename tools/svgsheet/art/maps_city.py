"""City: a ruined moon-base city. Concrete and steel ground with plating and conduits, domes and
towers behind it, a skyline with the Earth over it, and street lamps that blink."""

import math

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
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
