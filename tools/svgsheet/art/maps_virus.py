"""VirusCity: the city overrun. The City's plating under green slime, broken towers with viruses
growing on them, a sick green haze over the skyline, and flickering broken lamps."""

import hazards as hz
import maps_common as mc
import maps_city
from svglib import Svg, seeded, poly_path, smooth_path, blob, fmt, mix

NAME = "viruscity"
SLIME = "#7be05a"
SLIME_DARK = "#2f7a2a"


def ground_detail(svg, kind, rng):
    maps_city.ground_detail(svg, kind, rng)
    ref = mc.reference(kind)
    surf = mc.surface_of(svg, kind)
    mc.band_along(svg, kind, -3, 9, SLIME, 0.75, wobble=mc.wave(rng, 6))
    for x in mc.spots(rng, kind, 5, margin=50, gap=70):
        # Slime dripping down the plating.
        y = surf(x) + 8
        length = rng.uniform(25, 70)
        svg.path(f"M{fmt(x - 5)},{fmt(y)} L{fmt(x - 3)},{fmt(y + length)} A4,4 0 0 0 {fmt(x + 3)},{fmt(y + length)} "
                 f"L{fmt(x + 5)},{fmt(y)} Z", fill=SLIME, opacity=0.85)
    for x in mc.spots(rng, kind, 2, margin=120, gap=250):
        mc.virus_blob(svg, x, ref(x) + rng.uniform(200, 380), rng.uniform(10, 18), body="#5fbf4a", dark="#1f5a22",
                      rng=rng)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#0c0f12"), (0.35, "#2a3336"), (0.65, "#4f5d58"), (0.9, "#93a596"), (1, "#d8ffd0")],
    "ground_detail": ground_detail,
}


def hill(index):
    rng = seeded(f"virus_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H, prefix="xh")
    base = mc.HILL_BASE
    layouts = {0: [(90, 60, 170), (250, 46, 120), (420, 70, 200)], 1: [(140, 80, 150), (350, 50, 210), (500, 60, 120)],
               2: [(60, 50, 110), (200, 70, 190), (430, 90, 150)]}
    for x, w, h in layouts[index]:
        mc.tower(svg, rng, x, base, w, h, "#3a4442", "#6a7a74", "#b8ff8a", "#18201c", broken=True)
        for _ in range(2):
            mc.virus_blob(svg, x + rng.uniform(0, w), base - rng.uniform(0.2, 0.8) * h, rng.uniform(9, 16), rng=rng)
    mc.dome(svg, 300 if index != 1 else 250, base, 55, "#3f6a4a", "#7a9a80", glow="#7be05a")
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#2c3532", "#161d1a", lines=[(30, 10, SLIME_DARK, 0.7)])
    for _ in range(10):
        svg.ellipse(rng.uniform(20, 600), base + rng.uniform(6, 40), rng.uniform(10, 24), 4, fill=SLIME, opacity=0.5)
    return svg


def far(index):
    rng = seeded(f"virus_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H, prefix="xf")
    base = mc.FAR_BASE
    x = 70 + index * 20
    while x < 1160:
        w = rng.uniform(40, 90)
        h = rng.uniform(90, 250)
        mc.tower(svg, rng, x, base, w, h, "#222b28", "#3d4a45", "#9ee07a", "#121815", broken=rng.random() < 0.7)
        x += w + rng.uniform(15, 70)
    if index == 2:
        mc.virus_blob(svg, 640, base - 150, 80, body="#4f9a3a", dark="#1a4a1f", spikes=12, rng=rng)
    mc.haze(svg, mc.FAR_W, base, "#4fa83a", 200, 0.55)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#1c2a1e", "#101a12")
    return svg


def broken_lamp(frame):
    """The City's lamp, bent and flickering: frames dark, bright, dim (1.2 x 2.8, its pole in the
    middle)."""
    svg = Svg(120, 280, prefix=f"xl{frame}")
    svg.group("translate(30 20)")
    svg.rect(26, 60, 8, 200, fill="#4b5552")
    svg.path("M30,62 L38,30 Q40,20 54,24", stroke="#4b5552", sw=6)
    colour = ["#3a4a32", "#c8ff9a", "#7aa860"][frame]
    if frame == 1:
        g = svg.radial(52, 28, 36, [(0, colour, 0.6), (1, colour, 0.0)], name="lg")
        svg.circle(52, 28, 36, fill=g)
    svg.rect(42, 22, 18, 12, fill=colour, rx=4)
    svg.path("M30,180 q 8,30 -2,60", stroke=SLIME, sw=6, opacity=0.8)
    svg.end()
    return svg


def pod():
    """A virus pod growing out of the ground (scenery), 1.6 x 1.4."""
    svg = Svg(160, 140, prefix="xp")
    rng = seeded("virus_pod")
    svg.path(blob(80, 120, 70, 24, rng, wobble=0.15), fill=SLIME_DARK)
    mc.virus_blob(svg, 60, 82, 26, rng=rng)
    mc.virus_blob(svg, 112, 96, 16, rng=rng)
    return svg


# ---------------------------------------------------------------------------------------------
# Hazards: the City's rubble, overgrown with slime


def slimy_rock(svg, rng):
    maps_city.rubble_rock(svg, rng)
    hz.crust_on_rock(svg, SLIME, "#c8ff9a", depth=9, opacity=0.85)
    for x in (38, 62, 88):
        y = hz.rock_top(x) + 8
        svg.path(f"M{fmt(x - 3)},{fmt(y)} L{fmt(x - 2)},{fmt(y + 14)} A3,3 0 0 0 {fmt(x + 2)},{fmt(y + 14)} "
                 f"L{fmt(x + 3)},{fmt(y)} Z", fill=SLIME, opacity=0.85)


def slimy_boulder(svg, rng):
    maps_city.rubble_boulder(svg, rng)
    hz.crust_on_boulder(svg, SLIME, "#c8ff9a", rng, depth=0.22, opacity=0.85)
    mc.virus_blob(svg, 132, 128, 9, body="#5fbf4a", dark="#1f5a22", spikes=7, rng=rng)


def slimy_mine(svg, rng):
    maps_city.rubble_mine(svg, rng)
    svg.path("M8,50 C16,45 24,44 32,45 C30,48 22,49 8,52 Z", fill=SLIME, opacity=0.85)
    svg.ellipse(60, 46, 7, 2.5, fill=SLIME, opacity=0.8)


HAZARDS = hz.Material(
    rock=maps_city.HAZARDS.rock, rock_detail=slimy_rock,
    boulder=maps_city.HAZARDS.boulder, boulder_detail=slimy_boulder,
    mound=("#a9b4ac", "#4f5d58"), mound_rim="#d8ffd0", mound_pebble="#2a3336", mine_detail=slimy_mine,
)


def ground(name):
    return mc.themed_ground(NAME, name, THEME["ground_ramp"], ground_detail)


def icon():
    svg = mc.icon_sky("xi", "#040a05", "#1f3f1c")
    svg.embed(far(2), "translate(0 90) scale(0.4)")
    mc.icon_hills(svg, hill)
    svg.embed(ground("ground_flat2"), "translate(0 200) scale(0.52)")
    mc.virus_blob(svg, 300, 80, 26, rng=seeded("virus_icon"))
    mc.virus_blob(svg, 380, 120, 16, rng=seeded("virus_icon2"))
    mc.icon_frame(svg, "#7be05a")
    return svg


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    for f in range(3):
        mc.simplify(broken_lamp(f)).save(f"{out}/maps/{NAME}/lamp_{f}.svg")
    mc.simplify(pod()).save(f"{out}/maps/{NAME}/pod.svg")
    maps_city.build_hazards(out, NAME, HAZARDS)
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
