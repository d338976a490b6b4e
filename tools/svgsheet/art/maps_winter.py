"""Winter: ice and snow. A snow cap over blue ice with a glassy shine (the ground looks as
slippery as it is cold), snowy hills with pines, white peaks far off, and snow falling over them."""

import math

import hazards as hz
import maps_common as mc
from svglib import Svg, seeded, poly_path, blob, fmt, mix

NAME = "winter"
SNOW = "#f4f8ff"


def ground_detail(svg, kind, rng):
    ref = mc.reference(kind)
    surf = mc.surface_of(svg, kind)
    # The snow cap over the walking line, into pits and hollows too, its lower edge waving (flat
    # at the seams).
    mc.band_along(svg, kind, -4, 30, SNOW, 0.95, wobble=mc.wave(rng, 8))
    mc.band_along(svg, kind, 30, 34, "#9cc4ec", 0.6)
    # Glassy ice under it: long light streaks that say "slippery".
    mc.band_along(svg, kind, 40, 44, "#e8f6ff", 0.45)
    mc.band_along(svg, kind, 120, 123, "#e8f6ff", 0.25)
    for x in mc.spots(rng, kind, 3, margin=80, gap=160):
        y = ref(x) + rng.uniform(55, 150)
        svg.line(x - 60, y + 12, x + 60, y - 12, stroke="#ffffff", sw=5, opacity=0.35)
        svg.line(x - 30, y + 22, x + 30, y + 10, stroke="#ffffff", sw=2.5, opacity=0.3)
    for x in mc.spots(rng, kind, 4, margin=60, gap=90):
        # Icicles under the cap.
        y = surf(x) + 32
        for k in range(3):
            svg.poly([(x + k * 12 - 5, y), (x + k * 12 + 5, y), (x + k * 12, y + rng.uniform(14, 30))], fill="#dff1ff",
                     opacity=0.9)


THEME = {
    "name": NAME,
    "ground_ramp": [(0, "#0d1a33"), (0.35, "#2c4f7e"), (0.65, "#5f8fc2"), (0.88, "#a9cdef"), (1, "#ffffff")],
    "ground_detail": ground_detail,
}


def hill(index):
    rng = seeded(f"winter_hill_{index}")
    svg = Svg(mc.HILL_W, mc.HILL_H, prefix="wh")
    base = mc.HILL_BASE
    layouts = {0: [(300, 250, 150), (120, 120, 90)], 1: [(220, 200, 130), (460, 150, 110)],
               2: [(330, 260, 170), (520, 90, 70)]}
    for c, half, h in sorted(layouts[index], key=lambda m: -m[2]):
        mc.mound(svg, c, half, h, base, "#dce9f8", "#aac3e0", "#7d9cc4", rng, cap=SNOW, cap_depth=0.45)
    for x in {0: (80, 420, 470, 540), 1: (60, 110, 340, 560), 2: (90, 150, 470)}[index]:
        mc.pine(svg, x, base, rng.uniform(80, 130), "#2f6a5a", "#1f4e44", snow=SNOW)
    mc.flat_band(svg, mc.HILL_W, mc.HILL_H, base, "#c9dcf2", "#8eaed6", lines=[(40, 8, "#ffffff", 0.5)])
    return svg


def far(index):
    rng = seeded(f"winter_far_{index}")
    svg = Svg(mc.FAR_W, mc.FAR_H, prefix="wf")
    base = mc.FAR_BASE
    layouts = {0: [(320, 280, 330), (860, 300, 280), (1120, 130, 150)],
               1: [(250, 220, 260), (640, 320, 340), (1030, 230, 250)],
               2: [(400, 340, 300), (900, 250, 340), (150, 120, 140)]}
    for c, half, h in sorted(layouts[index], key=lambda m: -m[2]):
        mc.mound(svg, c, half, h, base, "#8fa9d6", "#6d88ba", "#4d6596", rng, jag=1.0, cap=SNOW, cap_depth=0.35)
    mc.haze(svg, mc.FAR_W, base, "#c9dcf2", 170, 0.6)
    mc.flat_band(svg, mc.FAR_W, mc.FAR_H, base, "#9db6dc", "#7b96c4")
    return svg


def snowfall():
    """Four frames of snow, 12.8 x 7 over the far layer (LampAnimator plays them in a loop)."""
    return mc.snowfall_frames("winter_snow", 4, 1280, 700, 48)


def snowman():
    svg = Svg(120, 170, prefix="ws")
    for cx, cy, r in ((60, 130, 38), (60, 74, 28), (60, 32, 20)):
        g = svg.radial(cx - r * 0.4, cy - r * 0.4, r * 1.5, [(0, "#ffffff"), (1, "#a9c4e4")], name="sb")
        svg.circle(cx, cy, r, fill=g)
    svg.poly([(60, 32), (84, 36), (60, 38)], fill="#ff8a2a")
    svg.circle(53, 27, 2.5, fill="#1c2230")
    svg.circle(67, 27, 2.5, fill="#1c2230")
    svg.rect(40, 6, 40, 8, fill="#c8323a")
    return svg


def ice_crystals():
    svg = Svg(160, 130, prefix="wc")
    for x, h, w in ((40, 90, 36), (80, 122, 44), (120, 80, 32)):
        mc.crystal(svg, x, 130, h, w, "#e6f6ff", "#8fc4ec", "#ffffff")
    return svg


# ---------------------------------------------------------------------------------------------
# Hazards: ice under a crust of snow, a ball of packed snow, a mine in a drift


def icy_rock(svg, rng):
    svg.line(34, 70, 58, 52, stroke="#ffffff", sw=3, opacity=0.55)
    svg.line(70, 74, 92, 58, stroke="#ffffff", sw=2, opacity=0.45)
    hz.crust_on_rock(svg, SNOW, "#ffffff", depth=13)
    for x in (44, 66, 90):
        y = hz.rock_top(x) + 11
        svg.poly([(x - 3, y), (x + 3, y), (x, y + rng.uniform(8, 13))], fill="#dff1ff", opacity=0.95)


def snowball(svg, rng):
    for _ in range(22):
        a, d = rng.uniform(0, math.tau), rng.uniform(10, 80)
        svg.circle(100 + math.cos(a) * d, 100 + math.sin(a) * d, rng.uniform(2, 4.5), fill="#9ab8d8", opacity=0.45)
    svg.path(blob(128, 128, 24, 16, rng, wobble=0.2), fill="#8fc4ec", opacity=0.7)
    svg.line(118, 132, 136, 120, stroke="#ffffff", sw=3, opacity=0.8)
    hz.crust_on_boulder(svg, "#ffffff", "#ffffff", rng, depth=0.2, wave=5, opacity=0.9)
    svg.path("M36,76 C44,50 62,32 88,24", stroke="#ffffff", sw=6, opacity=0.7)


def snowy_mine(svg, rng):
    svg.path("M18,33 C22,24 30,20 40,20 C50,20 58,24 62,33 C54,29 46,28 40,28 C32,28 24,30 18,33 Z",
             fill=SNOW, opacity=0.95)
    for x, y in ((14, 52), (36, 47), (62, 50), (50, 56)):
        svg.circle(x, y, 1.2, fill="#ffffff")


HAZARDS = hz.Material(
    rock=("#f2fbff", "#a8cdea", "#4a78a8"), rock_outline="#1b2a44", rock_detail=icy_rock,
    boulder=("#ffffff", "#e4f0fb", "#a8c4e2", "#6a8cb4"), boulder_outline="#1b2a44", boulder_detail=snowball,
    mound=(SNOW, "#b8d4ee"), mound_rim="#ffffff", mound_pebble="#9cc4ec", mine_detail=snowy_mine,
    shadow="#1b2a44",
)


def ground(name):
    return mc.themed_ground(NAME, name, THEME["ground_ramp"], ground_detail)


def icon():
    svg = mc.icon_sky("wi", "#1a2a52", "#5f7fb8")
    svg.embed(far(1), "translate(0 90) scale(0.4)")
    svg.embed(snowfall()[0], "scale(0.4)")
    mc.icon_hills(svg, hill)
    svg.embed(ground("ground_flat2"), "translate(0 200) scale(0.52)")
    svg.embed(snowman(), "translate(380 176) scale(0.4)")
    mc.icon_frame(svg, "#bfe3ff")
    return svg


def build(out):
    mc.ground_set(THEME, out)
    for i in range(3):
        mc.simplify(hill(i)).save(f"{out}/maps/{NAME}/hills_{i}.svg")
        mc.simplify(far(i)).save(f"{out}/maps/{NAME}/far_{i}.svg")
    for k, s in enumerate(snowfall()):
        mc.simplify(s).save(f"{out}/maps/{NAME}/snow_{k}.svg")
    mc.simplify(snowman()).save(f"{out}/maps/{NAME}/snowman.svg")
    mc.simplify(ice_crystals()).save(f"{out}/maps/{NAME}/ice_crystals.svg")
    mc.simplify(hz.rock(f"{NAME}_r", HAZARDS)).save(f"{out}/maps/{NAME}/rock.svg")
    mc.simplify(hz.boulder(f"{NAME}_b", HAZARDS)).save(f"{out}/maps/{NAME}/boulder.svg")
    mc.simplify(hz.mine(f"{NAME}_m", HAZARDS)).save(f"{out}/maps/{NAME}/mine.svg")
    mc.simplify(icon()).save(f"{out}/ui/map_icon_{NAME}.svg")
