"""The eight vehicles after the three buggies: bodies, their wheels, tracks and reindeer, the
ambulance's beacon and every vehicle's badge.

Each body is drawn around its own mounting points, kept in MOUNTS (SVG units, y down, 100 units to
the world unit) so that tools/vehicles/make_vehicles.py places wheels, muzzles and colliders where
the picture has them:
  origin   the vehicle's root point, 0.93 above the ground line (which is at origin y + 93)
  wheels   (hub x, radius, wheel set); hub y is the ground line minus the radius
  front    the forward muzzle, at 0.85 above the ground so that the shot meets rocks and viruses
  top      the upward muzzle
  box      the body's collider (x0, y0, x1, y1)
"""

import math

from svglib import Svg, fmt, rounded_rect_path, seeded
from vehicles import OUTLINE, STEEL, STEEL_DARK, STEEL_LIGHT, GLASS, headlight, antenna, turret_dome
import vehicles as buggies

GROUND = 93  # the ground line below the origin

MOUNTS = {
    "BubbleCar": dict(size=(180, 130), origin=(90, 70), wheels=[(48, 20, "small"), (132, 20, "small")],
                      front=(178, 78), top=(66, 8), box=(10, 36, 170, 136)),
    "Saloon": dict(size=(320, 150), origin=(160, 80), wheels=[(72, 30, "wheel"), (248, 30, "wheel")],
                   front=(319, 88), top=(118, 4), box=(6, 46, 314, 140)),
    "Ambulance": dict(size=(360, 190), origin=(180, 110), wheels=[(72, 32, "truck"), (282, 32, "truck")],
                      front=(359, 118), top=(110, 10), box=(6, 30, 354, 168), beacon=(252, 18)),
    "ArmyTruck": dict(size=(400, 200), origin=(200, 120), wheels=[(62, 34, "truck"), (140, 34, "truck"),
                                                                  (322, 34, "truck")],
                      front=(399, 128), top=(96, 4), box=(6, 28, 394, 182)),
    "BigRig": dict(size=(460, 230), origin=(230, 140), wheels=[(52, 34, "truck"), (122, 34, "truck"),
                                                               (296, 34, "truck"), (404, 34, "truck")],
                   front=(459, 148), top=(150, 6), box=(6, 28, 454, 200)),
    "MonsterTruck": dict(size=(380, 230), origin=(190, 137), wheels=[(78, 60, "monster"), (302, 60, "monster")],
                         front=(379, 145), top=(140, 8), box=(24, 28, 366, 128)),
    "Sleigh": dict(size=(262, 198), origin=(110, 100), wheels=[], runners=[(14, 15), (110, 15), (206, 15)],
                   front=(258, 108), top=(75, 12), box=(16, 40, 232, 166),
                   reindeer=[(300, 53), (420, 47)]),
    "Tank": dict(size=(400, 204), origin=(200, 107), wheels=[], runners=[(45, 19), (190, 19), (320, 19)],
                 road=[(48, 15), (102, 15), (156, 15), (210, 15), (264, 15), (316, 15)],
                 front=(399, 115), top=(160, 58), box=(14, 98, 356, 164)),
}

# The three buggies share one set of mounting points (see vehicles.py).
for _i in (1, 2, 3):
    MOUNTS[f"buggy_{_i}"] = dict(size=(300, 140), origin=(150, 70),
                                 wheels=[(x, 30, "wheel") for x in buggies.WHEEL_X],
                                 front=(300, 78), top=(95, 2), box=(10, 30, 290, 100))

WHEEL_SETS = {"wheel": 60, "small": 40, "truck": 68, "monster": 120, "road": 30}


def ground_y(name):
    return MOUNTS[name]["origin"][1] + GROUND


# Wheels -------------------------------------------------------------------------------------------

def small_wheel(frame):
    """The bubble car's little white-walled wheel."""
    svg = Svg(40, 40, prefix=f"sw{frame}")
    c = 20
    svg.circle(c, c, 19, fill="#23252c", stroke=OUTLINE, sw=2)
    svg.circle(c, c, 12, fill="#f1f1ec", stroke=OUTLINE, sw=1.5)
    svg.circle(c, c, 8, fill="#c9cdd6", stroke=OUTLINE, sw=1.2)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(4):
        svg.group(f"rotate({i * 90} {c} {c})")
        svg.rect(c - 1.4, c - 8, 2.8, 6, fill="#6b7487")
        svg.end()
    svg.circle(c + 15, c, 1.8, fill="#8a8f99")
    svg.end()
    svg.circle(c, c, 2.5, fill=STEEL_DARK)
    return svg


def truck_wheel(frame):
    """A heavy road wheel with a deep hub, for the ambulance and the trucks."""
    svg = Svg(68, 68, prefix=f"tw{frame}")
    c = 34
    tyre = svg.radial(28, 26, 40, [(0, "#3e424c"), (0.75, "#1f2127"), (1, "#101115")], name="tt")
    svg.circle(c, c, 32.5, fill=tyre, stroke=OUTLINE, sw=2.5)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(10):
        svg.group(f"rotate({i * 36} {c} {c})")
        svg.rect(c - 3, 2, 6, 5, fill="#3a3e48")
        svg.end()
    svg.end()
    rim = svg.radial(30, 28, 22, [(0, "#e9edf3"), (0.7, "#9aa3b3"), (1, "#5a6272")], name="tr")
    svg.circle(c, c, 19, fill=rim, stroke=OUTLINE, sw=2)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(8):
        a = math.radians(i * 45)
        svg.circle(c + math.cos(a) * 12, c + math.sin(a) * 12, 2.4, fill="#3a4050")
    svg.end()
    svg.circle(c, c, 7, fill="#c9cfd9", stroke=OUTLINE, sw=1.8)
    svg.circle(c, c, 2.6, fill=STEEL_DARK)
    svg.path(f"M{c - 25},{c - 12} A28,28 0 0 1 {c - 10},{c - 27}", stroke="#ffffff", sw=2.5, opacity=0.2)
    return svg


def monster_wheel(frame):
    """The monster truck's huge knobbly tyre."""
    svg = Svg(120, 120, prefix=f"mw{frame}")
    c = 60
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(16):
        svg.group(f"rotate({i * 22.5} {c} {c})")
        svg.rect(c - 7, 0.8, 14, 12, fill="#1c1d22", stroke=OUTLINE, sw=1.8, rx=2)
        svg.end()
    svg.end()
    tyre = svg.radial(50, 46, 66, [(0, "#44474f"), (0.7, "#24262c"), (1, "#131418")], name="mt")
    svg.circle(c, c, 52, fill=tyre, stroke=OUTLINE, sw=3)
    svg.circle(c, c, 44, stroke="#3b3e46", sw=2)
    rim = svg.radial(54, 52, 36, [(0, "#fff3b0"), (0.6, "#f2b518"), (1, "#a06a00")], name="mr")
    svg.circle(c, c, 30, fill=rim, stroke=OUTLINE, sw=2.5)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(5):
        svg.group(f"rotate({i * 72} {c} {c})")
        svg.path(f"M{c - 5},{c - 6} L{c - 4},{c - 27} L{c + 4},{c - 27} L{c + 5},{c - 6} Z", fill="#7a5200",
                 stroke=OUTLINE, sw=1.5)
        svg.end()
    svg.end()
    svg.circle(c, c, 9, fill="#d8dde6", stroke=OUTLINE, sw=2)
    svg.circle(c, c, 3.5, fill=STEEL_DARK)
    svg.path(f"M{c - 44},{c - 22} A50,50 0 0 1 {c - 20},{c - 46}", stroke="#ffffff", sw=3.5, opacity=0.2)
    return svg


def road_wheel(frame):
    """A tank's road wheel, turning inside its track."""
    svg = Svg(30, 30, prefix=f"rw{frame}")
    c = 15
    svg.circle(c, c, 14, fill="#4b5440", stroke=OUTLINE, sw=2)
    svg.circle(c, c, 9, fill="#7d8a66", stroke=OUTLINE, sw=1.2)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(4):
        a = math.radians(i * 90)
        svg.circle(c + math.cos(a) * 5.5, c + math.sin(a) * 5.5, 1.6, fill="#2f3528")
    svg.end()
    svg.circle(c, c, 2.5, fill="#c3cba9")
    return svg


def wheel_of(kind, frame):
    return {"wheel": buggies.wheel, "small": small_wheel, "truck": truck_wheel, "monster": monster_wheel,
            "road": road_wheel}[kind](frame)


def wheel_sprite(kind, frame):
    """The sprite path of a wheel set's frame."""
    if kind == "wheel":
        return f"vehicle/wheel_{frame}.svg"
    return f"vehicle/wheel_{kind}_{frame}.svg"


# Reindeer and beacon ------------------------------------------------------------------------------

def reindeer(frame):
    """A flying reindeer, 110 x 100, facing right, its body's centre at the middle. Frames 0, 1 and
    3 gallop; frame 2 is the leap (legs stretched out), shown in the air."""
    svg = Svg(110, 100, prefix=f"rd{frame}")
    fur = svg.linear(0, 30, 0, 70, [(0, "#c68a52"), (0.6, "#8f5a2e"), (1, "#5e3818")], name="fur")
    leg_sets = {
        0: [(30, 62, 22, 90), (40, 62, 46, 92), (72, 60, 64, 90), (82, 60, 90, 88)],
        1: [(30, 62, 30, 92), (40, 62, 38, 92), (72, 60, 74, 92), (82, 60, 80, 90)],
        2: [(30, 60, 6, 74), (40, 62, 14, 80), (72, 58, 100, 68), (82, 58, 104, 62)],
        3: [(30, 62, 40, 90), (40, 62, 30, 90), (72, 60, 82, 88), (82, 60, 68, 90)],
    }[frame]
    bob = {0: 0, 1: 2, 2: -3, 3: 1}[frame]
    svg.group(f"translate(0 {bob})")
    # Far legs darker, then the body, then near legs.
    for i, (x0, y0, x1, y1) in enumerate(leg_sets):
        if i % 2 == 0:
            svg.line(x0, y0, x1, y1, stroke="#4a2c14", sw=6)
            svg.circle(x1, y1, 3.2, fill="#2a1a0c")
    svg.path("M22,56 C18,40 34,32 52,34 C70,35 82,34 90,44 C94,52 88,64 74,66 L36,66 C28,66 23,62 22,56 Z",
             fill=fur, stroke=OUTLINE, sw=2.5)
    svg.path("M28,60 C40,66 64,66 78,60", stroke="#f0dcc0", sw=3, opacity=0.7)
    svg.ellipse(22, 48, 6, 5, fill="#f4efe6", stroke=OUTLINE, sw=1.5)  # tail
    for i, (x0, y0, x1, y1) in enumerate(leg_sets):
        if i % 2 == 1:
            svg.line(x0, y0, x1, y1, stroke="#6e4320", sw=6)
            svg.circle(x1, y1, 3.2, fill="#2a1a0c")
    # Neck and head, harness collar with a bell.
    svg.path("M80,44 C84,32 88,24 94,22 L102,30 C98,36 92,42 90,50 Z", fill=fur, stroke=OUTLINE, sw=2.5)
    svg.ellipse(98, 26, 10, 7, fill="#9a6336", stroke=OUTLINE, sw=2.2)
    svg.circle(107, 29, 3.6, fill="#ff3030", stroke=OUTLINE, sw=1.2)
    svg.circle(96, 23, 1.6, fill=OUTLINE)
    svg.path("M92,20 C88,8 80,6 74,2 M86,12 L80,14 M94,19 C96,8 102,4 108,2 M99,10 L104,12",
             stroke="#e8d5b0", sw=2.6)
    svg.path("M80,46 C84,50 88,50 92,46", stroke="#c0202a", sw=5)
    svg.circle(86, 52, 3, fill="#ffd34a", stroke=OUTLINE, sw=1)
    # Reins back to the sleigh.
    svg.path("M62,44 C48,46 20,52 0,60", stroke="#7a1a14", sw=2.4)
    svg.end()
    return svg


def beacon(frame):
    """The ambulance's roof light: blue and red lamps taking turns."""
    svg = Svg(60, 40, prefix=f"bc{frame}")
    on = ("#5cc8ff", "#ff4b4b")[frame]
    left, right = (on, "#33405a") if frame == 0 else ("#4a2a33", on)
    glow = svg.radial(30, 20, 30, [(0, on, 0.7), (1, on, 0.0)], name="bg")
    svg.circle(30, 20, 30, fill=glow)
    svg.rect(8, 30, 44, 8, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    svg.path("M12,31 C12,18 20,12 29,12 L29,31 Z", fill=left, stroke=OUTLINE, sw=2)
    svg.path("M31,12 C40,12 48,18 48,31 L31,31 Z", fill=right, stroke=OUTLINE, sw=2)
    svg.path("M16,24 C17,19 21,16 25,15", stroke="#ffffff", sw=2, opacity=0.7)
    return svg


# Bodies -------------------------------------------------------------------------------------------

def shade(svg, y0, y1, top, mid, bottom, name):
    return svg.linear(0, y0, 0, y1, [(0, top), (0.4, mid), (1, bottom)], name=name)


def wheel_arch(svg, x, r, y_hub, gap=6, fill="#12141b"):
    svg.circle(x, y_hub, r + gap, fill=fill)


def gun_barrel(svg, x0, x1, y, thick=8):
    g = svg.linear(0, y - thick / 2, 0, y + thick / 2, [(0, "#e8ecf2"), (0.5, STEEL_LIGHT), (1, STEEL)], name="gb")
    svg.rect(x0, y - thick / 2, x1 - x0, thick, fill=g, stroke=OUTLINE, sw=2.2, rx=2)
    svg.rect(x1 - 8, y - thick / 2 - 2, 8, thick + 4, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=1.5)


def roof_gun(svg, x, y_tip, y_base, ring="#6b7487"):
    g = svg.linear(x - 4, 0, x + 4, 0, [(0, STEEL_LIGHT), (0.5, "#e8ecf2"), (1, STEEL)], name="rg")
    svg.rect(x - 4, y_tip, 8, y_base - y_tip, fill=g, stroke=OUTLINE, sw=2.2, rx=2)
    svg.rect(x - 6, y_tip, 12, 6, fill=ring, stroke=OUTLINE, sw=2, rx=1.5)
    svg.rect(x - 10, y_base - 6, 20, 8, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=3)


def bubble_car():
    """A tiny egg-shaped bubble car with a big glass dome and a front door."""
    m = MOUNTS["BubbleCar"]
    svg = Svg(*m["size"], prefix="bub")
    gy = ground_y("BubbleCar")
    for x, r, _ in m["wheels"]:
        wheel_arch(svg, x, r, gy - r, gap=4)
    roof_gun(svg, m["top"][0], m["top"][1], 40, ring="#ff9f1c")
    hull = shade(svg, 40, 140, "#ffd089", "#ff8a1c", "#b44f00", "bh")
    svg.path("M12,112 C8,74 34,42 84,40 C132,38 168,62 174,96 C176,110 170,128 158,134 L22,134 C14,130 12,122 "
             "12,112 Z", fill=hull, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 20, 0, 90, GLASS, name="bg")
    svg.path("M34,86 C34,58 56,44 88,44 C120,44 148,60 152,88 Z", fill=glass, stroke=OUTLINE, sw=3)
    svg.circle(84, 72, 10, fill="#f4f6fa", stroke=OUTLINE, sw=2)
    svg.path("M80,66 A7,7 0 0 1 92,72 L84,74 Z", fill="#203a58")
    svg.path("M46,74 C50,60 62,52 78,50", stroke="#ffffff", sw=4, opacity=0.7)
    svg.path("M14,100 L174,100", stroke="#fff2dc", sw=5, opacity=0.9)
    svg.path("M150,96 C158,100 166,108 168,118", stroke=OUTLINE, sw=2)  # front door seam
    svg.rect(160, 72, 14, 12, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=3)  # gun port
    gun_barrel(svg, 164, 178, 78, thick=7)
    svg.rect(4, 112, 14, 8, fill=STEEL_LIGHT, stroke=OUTLINE, sw=2, rx=3)
    headlight(svg, 170, 104)
    svg.circle(14, 104, 4, fill="#ff4040", stroke=OUTLINE, sw=1.5)
    return svg


def saloon():
    """A boxy old saloon: pale blue three-box body, chrome bumpers, round lamps, roof rack."""
    m = MOUNTS["Saloon"]
    svg = Svg(*m["size"], prefix="sal")
    gy = ground_y("Saloon")
    for x, r, _ in m["wheels"]:
        wheel_arch(svg, x, r, gy - r)
    roof_gun(svg, m["top"][0], m["top"][1], 34, ring="#8fb8c8")
    svg.rect(96, 32, 120, 6, fill=STEEL, stroke=OUTLINE, sw=2, rx=2)  # roof rack
    for x in (104, 150, 196):
        svg.rect(x, 30, 6, 14, fill=STEEL_DARK, stroke=OUTLINE, sw=1.5)
    paint = shade(svg, 40, 140, "#d7f0f4", "#8ec6d2", "#4c7f8e", "sp")
    body = ("M10,138 L10,92 C10,86 14,84 20,84 L84,80 L104,44 C106,40 110,38 116,38 L214,38 C220,38 224,40 226,44 "
            "L246,80 L302,84 C310,85 314,90 314,98 L314,138 Z")
    svg.path(body, fill=paint, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 42, 0, 80, GLASS, name="sg")
    svg.path("M92,80 L110,46 L160,46 L160,80 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.path("M168,80 L168,46 L214,46 L236,80 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.line(164, 44, 164, 136, stroke="#3f6b78", sw=2.2)
    svg.line(100, 84, 100, 136, stroke="#3f6b78", sw=2)
    svg.line(232, 84, 232, 136, stroke="#3f6b78", sw=2)
    svg.rect(146, 96, 12, 4, fill=STEEL_LIGHT, stroke=OUTLINE, sw=1.2, rx=1)
    svg.rect(206, 96, 12, 4, fill=STEEL_LIGHT, stroke=OUTLINE, sw=1.2, rx=1)
    svg.path("M14,94 L310,98", stroke="#f2fbfd", sw=3, opacity=0.8)
    svg.path("M118,50 L128,50", stroke="#ffffff", sw=3, opacity=0.7)
    # Side vents of the rear engine, chrome bumpers, lamps.
    for i in range(4):
        svg.line(30 + i * 9, 96, 30 + i * 9, 116, stroke="#3f6b78", sw=3)
    for x0, x1 in ((2, 26), (294, 318)):
        g = svg.linear(0, 120, 0, 132, [(0, "#ffffff"), (0.5, "#b9c1cf"), (1, "#6b7487")], name="cb")
        svg.rect(x0, 120, x1 - x0, 12, fill=g, stroke=OUTLINE, sw=2, rx=4)
    svg.circle(302, 100, 9, fill="#fff3c4", stroke=OUTLINE, sw=2.2)
    svg.circle(302, 100, 4.5, fill="#ffe680")
    svg.rect(8, 98, 8, 12, fill="#e8383a", stroke=OUTLINE, sw=1.5, rx=2)
    svg.rect(296, 82, 18, 12, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 300, 319, 88, thick=7)
    return svg


def ambulance():
    """A white box ambulance: red stripe and crosses, cab in front; the beacon is its own part."""
    m = MOUNTS["Ambulance"]
    svg = Svg(*m["size"], prefix="amb")
    gy = ground_y("Ambulance")
    for x, r, _ in m["wheels"]:
        wheel_arch(svg, x, r, gy - r)
    roof_gun(svg, m["top"][0], m["top"][1], 34, ring="#e03a3a")
    paint = shade(svg, 30, 170, "#ffffff", "#eef1f6", "#a9b1bf", "ap")
    svg.path("M8,168 L8,38 C8,32 12,30 18,30 L236,30 C242,30 246,34 246,40 L246,60 L300,62 C318,64 330,80 340,104 "
             "L352,120 C354,124 354,128 354,132 L354,168 Z", fill=paint, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 66, 0, 108, GLASS, name="ag")
    svg.path("M258,70 L298,70 C310,72 320,86 328,104 L258,104 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.line(250, 62, 250, 166, stroke="#8a93a3", sw=2.2)
    svg.path("M10,116 L352,116 L352,132 L10,132 Z", fill="#e42c33")
    svg.path("M10,136 L352,136", stroke="#e42c33", sw=3)
    for cx, cy, s in ((128, 72, 15), (286, 144, 8)):
        svg.rect(cx - s / 3, cy - s, s * 2 / 3, s * 2, fill="#e42c33")
        svg.rect(cx - s, cy - s / 3, s * 2, s * 2 / 3, fill="#e42c33")
    svg.rect(22, 44, 44, 36, fill=glass, stroke=OUTLINE, sw=2.2, rx=4)
    svg.line(176, 36, 176, 166, stroke="#b7bfcc", sw=2)
    svg.path("M14,38 L240,38", stroke="#ffffff", sw=4, opacity=0.8)
    svg.rect(0, 148, 14, 10, fill=STEEL_LIGHT, stroke=OUTLINE, sw=2, rx=3)
    svg.rect(344, 126, 14, 18, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 340, 359, 118, thick=8)
    headlight(svg, 348, 108)
    return svg


def army_truck():
    """An olive army truck: canvas-covered bed over two rear axles, square cab, spare wheel."""
    m = MOUNTS["ArmyTruck"]
    svg = Svg(*m["size"], prefix="arm")
    gy = ground_y("ArmyTruck")
    for x, r, _ in m["wheels"]:
        wheel_arch(svg, x, r, gy - r)
    roof_gun(svg, m["top"][0], m["top"][1], 34, ring="#6f8a3c")
    canvas = shade(svg, 28, 130, "#b9b27a", "#8e8650", "#5f5a31", "ac")
    svg.path("M8,132 L8,50 C8,36 20,30 36,30 L218,30 C234,30 244,36 244,50 L244,132 Z", fill=canvas,
             stroke=OUTLINE, sw=3.5)
    for x in (66, 126, 186):
        svg.path(f"M{x},32 C{x - 4},70 {x - 4},100 {x},130", stroke="#5f5a31", sw=3)
    svg.path("M14,42 L238,42", stroke="#dcd6a2", sw=3, opacity=0.6)
    olive = shade(svg, 60, 180, "#a6bd6a", "#6f8a3c", "#3a4f21", "ao")
    svg.rect(4, 130, 250, 28, fill=olive, stroke=OUTLINE, sw=3, rx=3)
    svg.path("M256,158 L256,70 C256,62 262,58 270,58 L334,58 C346,58 352,66 356,76 L368,106 L388,110 "
             "C394,112 396,116 396,122 L396,158 Z", fill=olive, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 66, 0, 100, GLASS, name="awg")
    svg.path("M306,68 L338,68 C344,68 348,72 350,78 L358,100 L306,100 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.line(300, 62, 300, 156, stroke="#3a4f21", sw=2.2)
    svg.rect(264, 70, 28, 22, fill="#4e6a2a", stroke=OUTLINE, sw=2, rx=2)
    svg.circle(278, 81, 9, fill="#1f2127", stroke=OUTLINE, sw=1.5)  # spare wheel
    svg.circle(278, 81, 4, fill="#6f8a3c")
    # White star and stencil bars on the door.
    star = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 11 if i % 2 == 0 else 4.5
        star.append(f"{fmt(330 + math.cos(a) * r)},{fmt(124 + math.sin(a) * r)}")
    svg.path("M" + " L".join(star) + " Z", fill="#f4f1e0", opacity=0.9)
    for x in range(24, 240, 36):
        svg.rect(x, 138, 18, 5, fill="#2f3f19", opacity=0.8)
    svg.rect(384, 140, 14, 10, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    svg.rect(380, 120, 18, 16, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 378, 399, 128, thick=8)
    headlight(svg, 390, 114)
    return svg


def big_rig():
    """A big-rig truck: red cab with chrome stacks pulling a silver box trailer."""
    m = MOUNTS["BigRig"]
    svg = Svg(*m["size"], prefix="rig")
    gy = ground_y("BigRig")
    for x, r, _ in m["wheels"]:
        wheel_arch(svg, x, r, gy - r)
    roof_gun(svg, m["top"][0], m["top"][1], 34, ring="#c9ced8")
    trailer = shade(svg, 28, 170, "#f2f4f8", "#c3c9d4", "#7c8494", "rt")
    svg.rect(6, 30, 264, 140, fill=trailer, stroke=OUTLINE, sw=3.5, rx=6)
    for x in range(30, 262, 30):
        svg.line(x, 34, x, 166, stroke="#9aa2b1", sw=2)
    svg.path("M12,42 L264,42", stroke="#ffffff", sw=4, opacity=0.8)
    svg.rect(24, 92, 226, 22, fill="#2d5fd0", opacity=0.9)
    svg.rect(24, 118, 226, 6, fill="#f2b518", opacity=0.9)
    svg.rect(6, 168, 280, 14, fill=STEEL_DARK, stroke=OUTLINE, sw=2.5, rx=3)  # chassis
    red = shade(svg, 40, 200, "#ff8a78", "#d8232b", "#7a0c14", "rc")
    svg.path("M282,196 L282,64 C282,50 292,42 306,42 L364,42 C376,42 384,48 388,58 L404,108 L440,112 "
             "C450,114 454,120 454,130 L454,196 Z", fill=red, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 52, 0, 104, GLASS, name="rg")
    svg.path("M340,52 L366,52 C374,52 378,56 380,62 L394,104 L340,104 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.rect(296, 58, 34, 44, fill="#a8141c", stroke=OUTLINE, sw=2, rx=3)
    for y in (66, 76, 86, 96):
        svg.line(300, y, 326, y, stroke="#ff8a78", sw=2, opacity=0.7)
    for x in (290, 302):  # exhaust stacks
        g = svg.linear(x - 4, 0, x + 4, 0, [(0, "#8d96a8"), (0.5, "#ffffff"), (1, "#6b7487")], name="st")
        svg.rect(x - 4, 8, 8, 40, fill=g, stroke=OUTLINE, sw=2, rx=2)
    g = svg.linear(0, 150, 0, 186, [(0, "#ffffff"), (0.5, "#b9c1cf"), (1, "#6b7487")], name="gr")
    svg.rect(420, 134, 34, 30, fill=g, stroke=OUTLINE, sw=2.2, rx=3)  # grille
    for y in range(138, 162, 5):
        svg.line(424, y, 450, y, stroke="#6b7487", sw=1.5)
    svg.path("M288,120 L450,124", stroke="#ffd0c8", sw=3, opacity=0.8)
    svg.rect(432, 142, 26, 12, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 436, 459, 148, thick=8)
    headlight(svg, 448, 124)
    return svg


def monster_truck():
    """A monster truck: a purple pickup high on springs over huge wheels, a low bull-bar gun."""
    m = MOUNTS["MonsterTruck"]
    svg = Svg(*m["size"], prefix="mon")
    gy = ground_y("MonsterTruck")
    # Springs and axles down to the hubs.
    for x, r, _ in m["wheels"]:
        hub = gy - r
        svg.rect(x - 6, 110, 12, hub - 110, fill=STEEL, stroke=OUTLINE, sw=2.5, rx=3)
        for y in range(116, int(hub) - 6, 9):
            svg.line(x - 12, y, x + 12, y + 5, stroke="#ffcc33", sw=4)
    svg.rect(60, 124, 260, 12, fill=STEEL_DARK, stroke=OUTLINE, sw=2.5, rx=4)
    roof_gun(svg, m["top"][0], m["top"][1], 36, ring="#a24bd8")
    paint = shade(svg, 30, 130, "#e5b8ff", "#9b3fd6", "#4e1577", "mp")
    svg.path("M24,124 L24,78 C24,72 28,70 34,70 L170,70 L186,36 C188,32 192,30 198,30 L262,30 C270,30 276,34 280,40 "
             "L300,72 L352,76 C362,78 366,84 366,92 L366,124 Z", fill=paint, stroke=OUTLINE, sw=3.5)
    glass = svg.linear(0, 36, 0, 70, GLASS, name="mg")
    svg.path("M194,68 L204,40 L258,40 C264,40 268,44 270,48 L284,68 Z", fill=glass, stroke=OUTLINE, sw=2.5)
    svg.line(232, 40, 232, 68, stroke=OUTLINE, sw=2.2)
    # Flames along the side.
    svg.path("M30,104 C60,96 80,112 110,98 C130,90 150,108 176,96 C150,116 110,104 90,116 C70,124 48,110 30,118 Z",
             fill="#ffb21e", opacity=0.95)
    svg.path("M34,108 C60,102 76,114 100,106 C116,100 130,110 150,104 C126,116 100,108 80,116 C66,120 50,112 34,114 Z",
             fill="#ff4d1c", opacity=0.9)
    svg.path("M30,78 L364,84", stroke="#f4dcff", sw=3, opacity=0.7)
    for x in (196, 222, 248):  # roof lamps
        svg.rect(x, 22, 16, 8, fill="#fff3c4", stroke=OUTLINE, sw=1.5, rx=2)
    # Bull-bar hanging down at the front, the gun on its low crossbar.
    svg.path("M356,96 L372,96 L372,152 L356,152", stroke=OUTLINE, sw=7)
    svg.path("M356,96 L372,96 L372,152 L356,152", stroke=STEEL_LIGHT, sw=3.5)
    svg.rect(344, 138, 22, 14, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 350, 379, 145, thick=8)
    headlight(svg, 360, 86)
    return svg


def sleigh():
    """A red sleigh on curled runners with a sack of presents; its reindeer are their own parts."""
    m = MOUNTS["Sleigh"]
    svg = Svg(*m["size"], prefix="slh")
    gy = ground_y("Sleigh")
    # Runners: a long blade curling up at the front, on posts.
    for x in (40, 110, 180):
        svg.rect(x - 4, 150, 8, gy - 8 - 150, fill="#c9a227", stroke=OUTLINE, sw=2)
    svg.path(f"M4,{gy - 10} C4,{gy - 2} 10,{gy} 18,{gy} L214,{gy} C236,{gy} 250,{gy - 10} 252,{gy - 26} "
             f"C253,{gy - 38} 242,{gy - 42} 236,{gy - 34}", stroke=OUTLINE, sw=9)
    svg.path(f"M4,{gy - 10} C4,{gy - 2} 10,{gy} 18,{gy} L214,{gy} C236,{gy} 250,{gy - 10} 252,{gy - 26} "
             f"C253,{gy - 38} 242,{gy - 42} 236,{gy - 34}", stroke="#ffd34a", sw=4.5)
    # The sack of presents behind the seat.
    sack = svg.radial(60, 56, 60, [(0, "#c49a6c"), (1, "#6e4a26")], name="sk")
    svg.path("M22,112 C14,80 26,50 52,44 C60,36 72,36 80,44 C104,50 114,80 106,112 Z", fill=sack,
             stroke=OUTLINE, sw=3)
    svg.path("M54,46 C62,52 72,52 78,46", stroke="#c0202a", sw=4)
    svg.rect(70, 12, 10, 36, fill=STEEL_LIGHT, stroke=OUTLINE, sw=2, rx=2)  # the gift launcher (upward gun)
    svg.rect(66, 12, 18, 6, fill="#2e9e4a", stroke=OUTLINE, sw=2, rx=2)
    for x, y, w, h, c in ((28, 62, 22, 20, "#2e9e4a"), (84, 58, 20, 24, "#2d5fd0")):
        svg.rect(x, y, w, h, fill=c, stroke=OUTLINE, sw=2, rx=2)
        svg.line(x + w / 2, y, x + w / 2, y + h, stroke="#ffd34a", sw=3)
    # The sleigh's body: a curled scroll at the back, a swept front.
    red = shade(svg, 70, 160, "#ff7a6a", "#d8232b", "#7a0c14", "sr")
    svg.path("M16,96 C8,92 6,80 16,76 C26,72 34,82 28,90 L36,150 L196,150 C214,150 228,140 234,120 "
             "C238,108 236,96 226,92 L180,100 L120,100 L110,120 L40,120 Z", fill=red, stroke=OUTLINE, sw=3.5)
    svg.path("M40,128 L190,128 C204,128 214,122 222,110", stroke="#ffd34a", sw=4)
    svg.path("M44,140 L196,140", stroke="#ffd34a", sw=2.5, opacity=0.8)
    for x in (70, 130):
        svg.circle(x, 134, 4, fill="#ffd34a", stroke=OUTLINE, sw=1)
    svg.path("M120,100 L180,100", stroke="#ffb0a6", sw=3, opacity=0.8)
    svg.rect(118, 84, 64, 18, fill="#8b1018", stroke=OUTLINE, sw=2.5, rx=6)  # seat
    svg.rect(222, 100, 16, 16, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    gun_barrel(svg, 228, 258, 108, thick=7)
    return svg


def tank():
    """A low moon tank: olive hull over tracks, a turret with its gun level at shot height and a
    small gun on the turret roof."""
    m = MOUNTS["Tank"]
    svg = Svg(*m["size"], prefix="tnk")
    gy = ground_y("Tank")
    # Track: a belt round the wheels, with links; the road wheels are their own parts.
    svg.path(rounded_rect_path(20, gy - 40, 320, 40, 20), fill="#2a2d33", stroke=OUTLINE, sw=3)
    svg.path(rounded_rect_path(28, gy - 33, 304, 26, 13), fill="#16181c")
    for x in range(30, 332, 12):
        svg.rect(x, gy - 42, 6, 5, fill="#4a4e58", stroke=OUTLINE, sw=1)
        svg.rect(x, gy - 4, 6, 5, fill="#4a4e58", stroke=OUTLINE, sw=1)
    svg.circle(30, gy - 20, 14, fill="#3a3f30", stroke=OUTLINE, sw=2)  # idler
    svg.circle(330, gy - 20, 14, fill="#3a3f30", stroke=OUTLINE, sw=2)  # drive sprocket
    for i in range(8):
        a = math.radians(i * 45)
        svg.circle(330 + math.cos(a) * 10, gy - 20 + math.sin(a) * 10, 2.5, fill="#7d8a66")
    olive = shade(svg, 96, 166, "#b7c97c", "#728c3e", "#3a4f21", "to")
    svg.path("M10,164 L14,126 L60,112 L300,112 L356,134 L352,164 Z", fill=olive, stroke=OUTLINE, sw=3.5)
    svg.path("M18,128 L60,118 L298,118 L344,136", stroke="#d6e4a4", sw=3, opacity=0.6)
    for x in range(34, 336, 38):
        svg.circle(x, 150, 3, fill="#3a4f21")
    svg.rect(24, 138, 54, 14, fill="#56702e", stroke=OUTLINE, sw=2, rx=2)  # stowage box
    # Turret with the main gun level at shot height, and the roof gun.
    roof_gun(svg, m["top"][0], m["top"][1], 86, ring="#8aa653")
    gun_barrel(svg, 236, 399, m["front"][1], thick=10)
    svg.rect(374, m["front"][1] - 8, 14, 16, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)  # muzzle brake
    turret = shade(svg, 80, 122, "#c3d68c", "#7d9a46", "#3f5524", "tt")
    svg.path("M110,122 L118,92 C122,84 130,80 140,80 L218,80 C234,80 246,90 250,104 L254,122 Z", fill=turret,
             stroke=OUTLINE, sw=3.5)
    svg.rect(150, 90, 46, 10, fill="#2a3a1a", stroke=OUTLINE, sw=1.5, rx=3)  # vision slit
    svg.path("M126,92 L232,92", stroke="#e2ecbc", sw=2.5, opacity=0.6)
    antenna(svg, 124, 84, 40, light="#ffb02e")
    return svg


BODIES = {"BubbleCar": bubble_car, "Saloon": saloon, "Ambulance": ambulance, "ArmyTruck": army_truck,
          "BigRig": big_rig, "MonsterTruck": monster_truck, "Sleigh": sleigh, "Tank": tank}

BODY_FILES = {"BubbleCar": "body_bubble", "Saloon": "body_saloon", "Ambulance": "body_ambulance",
              "ArmyTruck": "body_army_truck", "BigRig": "body_big_rig", "MonsterTruck": "body_monster_truck",
              "Sleigh": "body_sleigh", "Tank": "body_tank"}


def body_sprite(name):
    return f"vehicle/{BODY_FILES[name]}.svg"


# Whole vehicles and badges -------------------------------------------------------------------------

def assembled(name, body, frame=0):
    """The body with its wheels, road wheels, reindeer and beacon, in a frame that reaches from the
    leftmost to the rightmost part (returns the drawing and its width and height)."""
    m = MOUNTS[name]
    w, h = m["size"]
    ox, oy = m["origin"]
    gy = oy + GROUND
    right = max([w] + [x + 60 for x, _ in m.get("reindeer", [])])
    combo = Svg(right, gy + 2, prefix=f"as{name}")
    parts_behind = m.get("reindeer", [])
    for x, y in parts_behind[::-1]:
        combo.embed(reindeer(frame), f"translate({x - 55} {y - 50})")
    combo.embed(body, "translate(0 0)")
    for x, r, kind in m["wheels"]:
        combo.embed(wheel_of(kind, frame), f"translate({x - r} {gy - r - r})")
    for x, r in m.get("road", []):
        combo.embed(road_wheel(frame), f"translate({x - r} {gy - 4 - r - r})")
    if "beacon" in m:
        bx, by = m["beacon"]
        combo.embed(beacon(0), f"translate({bx - 30} {by - 20})")
    return combo, right, gy + 2


BADGES = {"BubbleCar": ("#ff9f1c", "#7a3c00"), "Saloon": ("#8ec6d2", "#2c5260"),
          "Ambulance": ("#ff4b4b", "#7a1018"), "ArmyTruck": ("#a6bd6a", "#34461c"),
          "BigRig": ("#5c8cff", "#1c2f7a"), "MonsterTruck": ("#c27cff", "#4e1577"),
          "Sleigh": ("#ffd34a", "#8a5a00"), "Tank": ("#7d9a46", "#2a3a1a")}


def vehicle_icon(name, index):
    svg = Svg(256, 256, prefix=f"ic{index}")
    accent, _deep = BADGES[name]
    bg = svg.radial(128, 90, 190, [(0, "#2a3564"), (0.7, "#141a3a"), (1, "#0b0f2a")], name="bg")
    svg.path(rounded_rect_path(8, 8, 240, 240, 44), fill=bg, stroke=accent, sw=8)
    svg.path(rounded_rect_path(18, 18, 220, 220, 36), stroke="#ffffff", sw=2, opacity=0.18)
    rng = seeded(name)
    for _ in range(7):
        svg.circle(rng.uniform(30, 226), rng.uniform(30, 120), rng.uniform(1.2, 2.2), fill="#ffffff", opacity=0.85)
    ground = svg.linear(0, 178, 0, 240, [(0, "#cfc9be"), (1, "#6b675f")], name="gr")
    svg.path("M14,186 C70,176 190,176 242,186 L242,206 C242,226 226,242 206,242 L50,242 C30,242 14,226 14,206 Z",
             fill=ground)
    svg.path("M14,186 C70,176 190,176 242,186", stroke="#f0ebe1", sw=3)
    picture, w, h = assembled(name, BODIES[name]())
    scale = min(212.0 / w, 150.0 / h)
    x = 128 - w * scale / 2
    y = 188 - h * scale
    svg.embed(picture, f"translate({fmt(x)} {fmt(y)}) scale({fmt(scale)})")
    return svg


def build(out):
    for index, (name, make) in enumerate(BODIES.items(), start=4):
        make().save(f"{out}/{body_sprite(name)}")
        vehicle_icon(name, index).save(f"{out}/vehicle/icon_vehicle_{index}.svg")
    for f in range(4):
        for kind in ("small", "truck", "monster", "road"):
            wheel_of(kind, f).save(f"{out}/{wheel_sprite(kind, f)}")
        reindeer(f).save(f"{out}/vehicle/reindeer_{f}.svg")
    for f in range(2):
        beacon(f).save(f"{out}/vehicle/beacon_{f}.svg")
