"""The three buggies, their wheels, the landing dust and the vehicle badges.

Every body is 300 x 140 (3 x 1.4 world units) and shares the same mounting points, so the wheel
and gun set-up of one vehicle template serves all three:
  wheel hubs at (50, 133), (150, 133), (250, 133)   -> body-relative (-1.0, -0.63), (0, -0.63), (1.0, -0.63)
  front muzzle at (300, 78)                          -> (+1.5, -0.08)
  top muzzle at (95, 2)                              -> (-0.55, +0.68)
"""

import math

from svglib import Svg, seeded, smooth_path, poly_path, blob, fmt, rounded_rect_path

OUTLINE = "#1b1d2a"
STEEL_DARK = "#3a4050"
STEEL = "#6b7487"
STEEL_LIGHT = "#b9c1cf"
GLASS = [(0, "#e9fbff"), (0.35, "#7fd8f5"), (1, "#1d5f8a")]

WHEEL_X = (50, 150, 250)
HUB_Y = 133


def top_gun(svg, x, ring):
    """Upward turret: a dome with a barrel whose muzzle is at (x, 2)."""
    barrel = svg.linear(x - 5, 0, x + 5, 0, [(0, STEEL_LIGHT), (0.5, "#e8ecf2"), (1, STEEL)], name="tb")
    svg.rect(x - 4.5, 2, 9, 46, fill=barrel, stroke=OUTLINE, sw=2.5, rx=2)
    svg.rect(x - 6.5, 2, 13, 8, fill=ring, stroke=OUTLINE, sw=2.5, rx=2)
    svg.rect(x - 6, 26, 12, 6, fill=STEEL_DARK, stroke=OUTLINE, sw=2)


def front_gun(svg, y, x0=262):
    barrel = svg.linear(0, y - 5, 0, y + 5, [(0, "#e8ecf2"), (0.5, STEEL_LIGHT), (1, STEEL)], name="fb")
    svg.rect(x0, y - 4.5, 300 - x0 - 1.5, 9, fill=barrel, stroke=OUTLINE, sw=2.5, rx=2)
    svg.rect(288, y - 6.5, 10.5, 13, fill=STEEL_DARK, stroke=OUTLINE, sw=2.5, rx=2)


def turret_dome(svg, x, y, r, col_light, col_dark):
    g = svg.radial(x - r * 0.4, y - r * 0.6, r * 1.6, [(0, col_light), (1, col_dark)], name="dome")
    svg.path(f"M{fmt(x - r)},{fmt(y)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z", fill=g, stroke=OUTLINE, sw=3)


def struts(svg):
    for x in WHEEL_X:
        svg.rect(x - 5, 96, 10, 28, fill=STEEL, stroke=OUTLINE, sw=2.5, rx=3)
        svg.rect(x - 3, 100, 6, 8, fill=STEEL_LIGHT, opacity=0.8)


def chassis_frame(svg, x0=16, x1=290, y=94, h=14):
    g = svg.linear(0, y, 0, y + h, [(0, "#5a6274"), (1, "#2b303c")], name="frame")
    svg.rect(x0, y, x1 - x0, h, fill=g, stroke=OUTLINE, sw=3, rx=6)
    for x in range(x0 + 20, x1 - 10, 34):
        svg.circle(x, y + h / 2, 2.2, fill="#8d96a8")


def canopy(svg, d, highlight, pilot=None):
    g = svg.linear(0, 20, 0, 60, GLASS, name="glass")
    svg.path(d, fill=g, stroke=OUTLINE, sw=3.5)
    if pilot:
        px, py = pilot
        svg.circle(px, py, 11, fill="#f4f6fa", stroke=OUTLINE, sw=2)
        svg.path(f"M{px - 2},{py - 6} A8,8 0 0 1 {px + 9},{py + 2} L{px + 2},{py + 3} Z", fill="#203a58")
    svg.path(highlight, stroke="#ffffff", sw=4, opacity=0.75)


def antenna(svg, x, y_base, y_top, light="#ff4b4b"):
    svg.line(x, y_base, x, y_top + 4, stroke=OUTLINE, sw=4)
    svg.line(x, y_base, x, y_top + 4, stroke=STEEL_LIGHT, sw=1.8)
    glow = svg.radial(x, y_top, 9, [(0, light, 0.8), (1, light, 0.0)], name="alight")
    svg.circle(x, y_top, 9, fill=glow)
    svg.circle(x, y_top, 3.6, fill=light, stroke=OUTLINE, sw=1.5)


def headlight(svg, x, y):
    glow = svg.radial(x, y, 10, [(0, "#fffbe0"), (0.5, "#ffe680"), (1, "#ffb800")], name="lamp")
    svg.ellipse(x, y, 5, 6.5, fill=glow, stroke=OUTLINE, sw=2)


HULL_BOTTOM = 112
ARCH_R = 38


def arch_dx():
    return math.sqrt(ARCH_R ** 2 - (HUB_Y - HULL_BOTTOM) ** 2)


def hull_path(top, front_x, rear_x):
    """Closed hull outline: `top` is path data from (rear_x, HULL_BOTTOM) over the top to
    (front_x, HULL_BOTTOM); the bottom edge is added with an arch over each wheel."""
    dx = arch_dx()
    d = [f"M{fmt(rear_x)},{HULL_BOTTOM}", top]
    for x in reversed(WHEEL_X):
        d.append(f"L{fmt(x + dx)},{HULL_BOTTOM} A{ARCH_R},{ARCH_R} 0 0 0 {fmt(x - dx)},{HULL_BOTTOM}")
    d.append("Z")
    return " ".join(d)


def wheel_wells(svg):
    dx = arch_dx()
    for x in WHEEL_X:
        svg.path(f"M{fmt(x - dx)},{HULL_BOTTOM} A{ARCH_R},{ARCH_R} 0 0 1 {fmt(x + dx)},{HULL_BOTTOM} Z",
                 fill="#12141b")
        svg.rect(x - 5, 100, 10, 14, fill=STEEL, stroke=OUTLINE, sw=2, rx=2)


def fender_trim(svg, colour):
    dx = arch_dx()
    for x in WHEEL_X:
        svg.path(f"M{fmt(x - dx - 4)},{HULL_BOTTOM - 1} A{ARCH_R + 3},{ARCH_R + 3} 0 0 1 {fmt(x + dx + 4)},"
                 f"{HULL_BOTTOM - 1}", stroke=OUTLINE, sw=9)
        svg.path(f"M{fmt(x - dx - 4)},{HULL_BOTTOM - 1} A{ARCH_R + 3},{ARCH_R + 3} 0 0 1 {fmt(x + dx + 4)},"
                 f"{HULL_BOTTOM - 1}", stroke=colour, sw=4.5)


def body_shine(svg, d, colour="#ffffff", opacity=0.55, sw=3):
    svg.path(d, stroke=colour, sw=sw, opacity=opacity)


def buggy_1():
    """Classic moon buggy: yellow hull, white stripe, bubble canopy."""
    svg = Svg(300, 140, prefix="b1")
    hull = svg.linear(0, 48, 0, 112, [(0, "#ffe27a"), (0.35, "#ffc928"), (1, "#cf8412")], name="hull")
    wheel_wells(svg)
    antenna(svg, 28, 52, 10)
    top_gun(svg, 95, "#ffc928")
    canopy(svg, "M126,54 C128,26 150,16 174,16 C200,16 216,30 220,54 Z",
           "M138,40 C142,28 154,23 166,23", pilot=(178, 38))
    front_gun(svg, 78)
    top = "L10,66 C10,56 18,50 30,50 L246,50 C268,50 286,62 293,84 L294,106 C294,110 291,112 287,112"
    svg.path(hull_path(top, 287, 14), fill=hull, stroke=OUTLINE, sw=3.5)
    # White stripe, panel lines, grille, bolts.
    svg.path("M11,64 L287,64 L291,76 L11,76 Z", fill="#f4f6fa")
    svg.path("M11,76 L291,76", stroke="#c9ced8", sw=2)
    svg.line(120, 52, 120, 98, stroke="#a86a10", sw=2, opacity=0.8)
    svg.line(226, 52, 226, 98, stroke="#a86a10", sw=2, opacity=0.8)
    body_shine(svg, "M18,55 L246,55 C262,55 276,62 284,72", "#fff6cc", 0.9)
    turret_dome(svg, 95, 51, 17, "#fff0b0", "#d8901a")
    svg.rect(16, 82, 32, 10, fill=STEEL_DARK, stroke=OUTLINE, sw=2, rx=2)
    for x in (22, 28, 34, 40):
        svg.line(x, 84, x, 90, stroke="#8d96a8", sw=1.6)
    for x in (100, 200):
        svg.circle(x, 86, 2.4, fill="#a86a10")
    fender_trim(svg, "#e8ecf2")
    headlight(svg, 289, 70)
    return svg


def buggy_2():
    """Red sporty buggy: low wedge, swept canopy, rear wing."""
    svg = Svg(300, 140, prefix="b2")
    hull = svg.linear(0, 52, 0, 112, [(0, "#ff8a78"), (0.35, "#ec3b3b"), (1, "#8c121b")], name="hull")
    wheel_wells(svg)
    svg.path("M24,62 L36,34 L46,34 L42,62 Z", fill=STEEL_DARK, stroke=OUTLINE, sw=2.5)
    wing = svg.linear(0, 22, 0, 40, [(0, "#ff8a78"), (1, "#b81f2a")], name="wing")
    svg.path("M4,26 L60,20 L62,31 L8,38 Z", fill=wing, stroke=OUTLINE, sw=3)
    top_gun(svg, 95, "#ec3b3b")
    canopy(svg, "M124,60 C138,32 166,26 194,30 C214,34 230,46 240,60 Z",
           "M144,44 C154,36 168,33 182,34", pilot=(186, 47))
    top = "L8,72 C8,64 16,60 28,60 L200,58 C238,58 268,68 294,88 L296,106 C296,110 293,112 289,112"
    svg.path(hull_path(top, 289, 12), fill=hull, stroke=OUTLINE, sw=3.5)
    front_gun(svg, 78, x0=250)
    svg.path("M240,84 L246,72 L262,72 L266,84 Z", fill=STEEL_DARK, stroke=OUTLINE, sw=2.5)
    svg.path("M9,78 L292,90 L293,95 L9,84 Z", fill="#f4f6fa")
    svg.path("M9,88 L293,100 L293,103 L9,92 Z", fill="#f4f6fa", opacity=0.85)
    body_shine(svg, "M16,64 L200,62 C232,62 258,70 280,82", "#ffc2b8", 0.85)
    svg.path("M56,66 L106,65 L100,73 L58,74 Z", fill="#3a1015", stroke=OUTLINE, sw=2)
    turret_dome(svg, 95, 60, 15, "#ffd0c8", "#a01a24")
    svg.rect(0, 92, 14, 7, fill=STEEL_LIGHT, stroke=OUTLINE, sw=2, rx=3)
    fender_trim(svg, "#2b303c")
    headlight(svg, 284, 96)
    return svg


def buggy_3():
    """Heavy armoured buggy: angular olive hull, armour plates, slit windows."""
    svg = Svg(300, 140, prefix="b3")
    hull = svg.linear(0, 34, 0, 112, [(0, "#a6bd6a"), (0.4, "#6f8a3c"), (1, "#3a4f21")], name="hull")
    wheel_wells(svg)
    antenna(svg, 24, 40, 6, light="#ffb02e")
    top_gun(svg, 95, "#8aa653")
    cab = svg.linear(0, 18, 0, 40, [(0, "#95ad5c"), (1, "#56702e")], name="cab")
    svg.path("M150,38 L160,16 L222,16 L238,38 Z", fill=cab, stroke=OUTLINE, sw=3)
    glass = svg.linear(0, 22, 0, 32, GLASS, name="slit")
    svg.path("M164,22 L218,22 L225,32 L160,32 Z", fill=glass, stroke=OUTLINE, sw=2)
    svg.line(192, 22, 192, 32, stroke=OUTLINE, sw=2)
    top = "L8,56 L24,38 L232,38 L262,52 L292,58 L294,108 L290,112"
    svg.path(hull_path(top, 290, 10), fill=hull, stroke=OUTLINE, sw=3.5)
    svg.path("M26,44 L228,44 L254,56 L28,56 Z", fill="#c3d68c", opacity=0.35)
    for x0 in (20, 90, 160):
        svg.rect(x0 + 6, 62, 58, 24, fill="#5d7732", stroke=OUTLINE, sw=2, rx=3)
        for cx in (x0 + 12, x0 + 58):
            for cy in (67, 81):
                svg.circle(cx, cy, 2.2, fill="#c3d68c")
    svg.path("M236,62 L288,66 L288,86 L236,86 Z", fill="#5d7732", stroke=OUTLINE, sw=2)
    for i in range(2):
        x = 240 + i * 12
        svg.path(f"M{x},86 L{x + 6},86 L{x + 12},78 L{x + 6},78 Z", fill="#ffcc33", opacity=0.9)
    front_gun(svg, 78, x0=262)
    svg.path("M266,88 L268,70 L284,70 L284,88 Z", fill="#3f5524", stroke=OUTLINE, sw=2.5)
    turret_dome(svg, 95, 39, 21, "#c3d68c", "#3f5524")
    svg.rect(84, 30, 22, 6, fill="#3f5524", stroke=OUTLINE, sw=1.5, rx=2)
    fender_trim(svg, "#2f3f19")
    headlight(svg, 287, 66)
    return svg


def wheel(frame):
    svg = Svg(60, 60, prefix=f"w{frame}")
    c = 30
    tyre = svg.radial(24, 22, 36, [(0, "#4a4e5a"), (0.7, "#2a2d35"), (1, "#15161b")], name="tyre")
    svg.circle(c, c, 28, fill=tyre, stroke=OUTLINE, sw=2.5)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(8):
        a = i * 45
        svg.group(f"rotate({a} {c} {c})")
        svg.rect(c - 4.5, 1.2, 9, 6, fill="#4d525e", stroke=OUTLINE, sw=1.5, rx=1.5)
        svg.end()
    svg.end()
    rim = svg.radial(25, 23, 22, [(0, "#f3f5f9"), (0.6, "#b9c1cf"), (1, "#6b7487")], name="rim")
    svg.circle(c, c, 19, fill=rim, stroke=OUTLINE, sw=2)
    svg.circle(c, c, 15, fill="#4a5160", stroke="#2b303c", sw=1.5)
    svg.group(f"rotate({fmt(22.5 * frame)} {c} {c})")
    for i in range(4):
        svg.group(f"rotate({i * 90} {c} {c})")
        svg.path(f"M{c - 3.2},{c} L{c - 2.2},{c - 15.5} L{c + 2.2},{c - 15.5} L{c + 3.2},{c} Z", fill="#d7dde7",
                 stroke=OUTLINE, sw=1.2)
        svg.end()
    svg.circle(c + 8, c, 1.6, fill="#ffcc33")
    svg.end()
    hub = svg.radial(27, 27, 9, [(0, "#ffffff"), (1, "#8d96a8")], name="hub")
    svg.circle(c, c, 6.5, fill=hub, stroke=OUTLINE, sw=1.8)
    svg.circle(c, c, 2.2, fill=STEEL_DARK)
    # Sheen on the tyre's upper left (does not turn with the wheel).
    svg.path(f"M{c - 22},{c - 10} A24,24 0 0 1 {c - 8},{c - 23}", stroke="#ffffff", sw=2.5, opacity=0.25)
    return svg


def dust(frame):
    svg = Svg(100, 100, prefix=f"d{frame}")
    rng = seeded("dust")
    t = frame / 3.0
    scale = 0.45 + 0.55 * t
    alpha = 0.95 - 0.6 * t
    puff = svg.bbox_radial([(0, "#f2ede3"), (0.6, "#cfc8bc"), (1, "#9d978c")], cx=38, cy=32, r=70)
    shade = svg.bbox_radial([(0, "#b3ada2"), (1, "#7e786f")], cx=45, cy=35, r=70)
    svg.group(opacity=alpha)
    parts = [(-22, 12, 18), (20, 12, 17), (0, 4, 24), (-10, -10, 17), (14, -8, 15), (-30, 20, 10), (32, 20, 9)]
    for dx, dy, r in parts:
        svg.circle(50 + dx * scale * 1.1, 62 + dy * scale - 8 * t, (r * 0.8 + 4) * scale, fill=shade)
    for dx, dy, r in parts:
        svg.circle(50 + dx * scale * 1.1 - 2, 60 + dy * scale - 8 * t - 2, r * 0.8 * scale, fill=puff)
    for i in range(6):
        a = rng.uniform(0, math.tau)
        d = (28 + rng.uniform(0, 14)) * scale
        svg.circle(50 + math.cos(a) * d, 58 + math.sin(a) * d * 0.6 - 6 * t, rng.uniform(1.5, 3) * scale,
                   fill="#8d877d", opacity=0.8)
    svg.end()
    return svg


BODIES = {1: buggy_1, 2: buggy_2, 3: buggy_3}
BADGE = {1: ("#ffc928", "#8a5a00"), 2: ("#ff5a4e", "#7a1018"), 3: ("#9bb55c", "#34461c")}


def buggy_with_wheels(index, frame=0):
    """The body with its three wheels, in the body's 300 x 140 frame (wheels reach to y = 163)."""
    combo = Svg(300, 170, prefix=f"c{index}")
    combo.embed(BODIES[index](), "translate(0 0)")
    for x in WHEEL_X:
        combo.embed(wheel(frame), f"translate({x - 30} {HUB_Y - 30})")
    return combo


def vehicle_icon(index):
    svg = Svg(256, 256, prefix=f"i{index}")
    accent, deep = BADGE[index]
    bg = svg.radial(128, 90, 190, [(0, "#2a3564"), (0.7, "#141a3a"), (1, "#0b0f2a")], name="bg")
    svg.path(rounded_rect_path(8, 8, 240, 240, 44), fill=bg, stroke=accent, sw=8)
    svg.path(rounded_rect_path(18, 18, 220, 220, 36), stroke="#ffffff", sw=2, opacity=0.18)
    # Stars, a ground strip and the buggy.
    for x, y, r in ((52, 56, 2), (92, 40, 1.5), (198, 62, 2.2), (170, 36, 1.4), (214, 100, 1.5), (40, 110, 1.4)):
        svg.circle(x, y, r, fill="#ffffff", opacity=0.85)
    ground = svg.linear(0, 178, 0, 240, [(0, "#cfc9be"), (1, "#6b675f")], name="gr")
    svg.path("M14,186 C70,176 190,176 242,186 L242,206 C242,226 226,242 206,242 L50,242 C30,242 14,226 14,206 Z",
             fill=ground)
    svg.path("M14,186 C70,176 190,176 242,186", stroke="#f0ebe1", sw=3)
    svg.embed(buggy_with_wheels(index), "translate(22 68) scale(0.707)")
    return svg


def build(out):
    for i, make in BODIES.items():
        make().save(f"{out}/vehicle/buggy_body_{i}.svg")
        vehicle_icon(i).save(f"{out}/vehicle/icon_vehicle_{i}.svg")
    for f in range(4):
        wheel(f).save(f"{out}/vehicle/wheel_{f}.svg")
        dust(f).save(f"{out}/vehicle/dust_{f}.svg")
