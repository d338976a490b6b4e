"""Attackers, the bonus pickup and all shots."""

import math

from svglib import Svg, seeded, smooth_path, poly_path, blob, star_points, fmt

OUTLINE = "#1b1d2a"
METAL = [(0, "#ffffff"), (0.35, "#d3d9e4"), (0.7, "#8d96a8"), (1, "#4d5566")]


# ---------------------------------------------------------------------------------------------
# Flying saucer (240 x 100) and its two light frames drawn on top of it.

UFO_LIGHTS = [(26, 58), (58, 62), (92, 64), (120, 65), (148, 64), (182, 62), (214, 58)]


def ufo():
    svg = Svg(240, 100, prefix="u")
    # Tractor emitter under the hull.
    beam = svg.radial(120, 80, 26, [(0, "#d6fff6"), (0.5, "#5ef2d0"), (1, "#1a8f86")], name="em")
    svg.ellipse(120, 78, 26, 11, fill=beam, stroke=OUTLINE, sw=3)
    glow = svg.radial(120, 86, 40, [(0, "#7dffe0", 0.55), (1, "#7dffe0", 0.0)], name="emg")
    svg.ellipse(120, 88, 40, 12, fill=glow)
    # Dome with a pilot.
    dome = svg.radial(104, 20, 52, [(0, "#f3ecff"), (0.4, "#b9a2ff"), (1, "#4a2f9a")], name="dome")
    svg.path("M78,46 C80,18 98,6 120,6 C142,6 160,18 162,46 Z", fill=dome, stroke=OUTLINE, sw=3.5)
    svg.path("M110,44 C108,34 111,27 120,27 C129,27 132,34 130,44 Z", fill="#7fdc4a", stroke=OUTLINE, sw=2)
    svg.circle(115, 34, 2.6, fill=OUTLINE)
    svg.circle(125, 34, 2.6, fill=OUTLINE)
    svg.path("M92,30 C96,20 104,14 114,12", stroke="#ffffff", sw=4, opacity=0.8)
    # Upper saucer.
    top = svg.linear(0, 38, 0, 62, [(0, "#f4f6fa"), (0.5, "#c0c8d6"), (1, "#7b8498")], name="top")
    svg.path("M8,60 C30,44 74,38 120,38 C166,38 210,44 232,60 Z", fill=top, stroke=OUTLINE, sw=3.5)
    svg.path("M40,50 C70,44 96,42 120,42", stroke="#ffffff", sw=3, opacity=0.8)
    # Rim band with light sockets.
    rim = svg.linear(0, 56, 0, 70, [(0, "#6b5bd6"), (1, "#2c2070")], name="rim")
    svg.path("M4,60 C40,72 200,72 236,60 C236,64 234,67 230,68 C190,80 50,80 10,68 C6,67 4,64 4,60 Z", fill=rim,
             stroke=OUTLINE, sw=3)
    # Underside.
    under = svg.linear(0, 66, 0, 84, [(0, "#59627a"), (1, "#2a2f3f")], name="under")
    svg.path("M22,70 C60,80 180,80 218,70 C196,84 44,84 22,70 Z", fill=under, stroke=OUTLINE, sw=2.5)
    for x, y in UFO_LIGHTS:
        svg.circle(x, y, 5.2, fill="#2a2340", stroke=OUTLINE, sw=2)
    return svg


def ufo_lights(frame):
    svg = Svg(240, 100, prefix=f"ul{frame}")
    colours = ("#ffe14a", "#ff4fd8") if frame == 0 else ("#4ff2ff", "#ffe14a")
    for i, (x, y) in enumerate(UFO_LIGHTS):
        if i % 2 != frame % 2:
            continue
        col = colours[(i // 2) % 2]
        g = svg.radial(x, y, 17, [(0, "#ffffff", 0.95), (0.3, col, 0.75), (1, col, 0.0)], name="halo")
        svg.circle(x, y, 17, fill=g)
        svg.circle(x, y, 4.6, fill=col, stroke="#ffffff", sw=1.2)
    return svg


# ---------------------------------------------------------------------------------------------
# Speeder (200 x 80): a low craft that comes up from behind and charges to the right.

def speeder(attack=False):
    svg = Svg(200, 80, prefix="sp" + ("a" if attack else ""))
    if attack:
        flame = svg.linear(0, 0, 50, 0, [(0, "#ff3b1f", 0.0), (0.4, "#ff8a1f"), (0.8, "#ffe680"), (1, "#ffffff")],
                           name="fl")
        svg.path("M0,42 C12,30 34,30 52,36 L52,54 C34,58 12,56 0,42 Z", fill=flame)
    else:
        flame = svg.linear(20, 0, 50, 0, [(0, "#4ff2ff", 0.0), (1, "#c9fbff")], name="fl")
        svg.path("M22,42 C30,36 42,36 52,38 L52,50 C42,52 30,50 22,42 Z", fill=flame)
    hull = svg.linear(0, 24, 0, 62, [(0, "#c58cff"), (0.45, "#7a3fd1"), (1, "#3a1877")], name="hull")
    svg.path("M44,52 L40,34 L70,26 L128,24 C160,24 184,34 196,46 C184,54 150,60 110,60 L56,60 Z", fill=hull,
             stroke=OUTLINE, sw=3.5)
    # Fin and canopy.
    svg.path("M52,34 L40,10 L54,10 L76,28 Z", fill="#5a2aa8", stroke=OUTLINE, sw=3)
    glass = svg.linear(0, 18, 0, 36, [(0, "#ffe9a8"), (0.5, "#ff9d2e"), (1, "#a84a06")], name="gl")
    svg.path("M104,26 C112,14 136,12 152,22 C158,26 160,30 160,32 L106,32 Z", fill=glass, stroke=OUTLINE, sw=3)
    svg.path("M114,24 C120,18 130,16 140,17", stroke="#ffffff", sw=3, opacity=0.8)
    # Side stripe and engine pod.
    svg.path("M58,44 L180,44 C176,48 170,50 162,50 L60,50 Z", fill="#ff9d2e")
    svg.rect(36, 36, 20, 18, fill="#3a4050", stroke=OUTLINE, sw=2.5, rx=4)
    svg.rect(30, 39, 8, 12, fill="#8d96a8", stroke=OUTLINE, sw=2, rx=2)
    svg.path("M72,30 L124,28", stroke="#e2c8ff", sw=3, opacity=0.7)
    # Hover glow under it.
    hover = svg.radial(110, 66, 60, [(0, "#9b6bff", 0.5), (1, "#9b6bff", 0.0)], name="hv")
    svg.ellipse(112, 68, 64, 10, fill=hover)
    return svg


# ---------------------------------------------------------------------------------------------
# Virus (120 x 120): a spiky sphere; the two frames swap long and short spikes.

def virus(frame):
    svg = Svg(120, 120, prefix=f"v{frame}")
    c, r = 60, 31
    glow = svg.radial(c, c, 58, [(0, "#b6ff3a", 0.35), (1, "#b6ff3a", 0.0)], name="gl")
    svg.circle(c, c, 58, fill=glow)
    knob = svg.bbox_radial([(0, "#ffb3f0"), (1, "#c3168e")], cx=35, cy=30, r=70, name="kn")
    for i in range(12):
        a = math.tau * (i / 12) + (math.pi / 12 if frame else 0)
        long = (i % 2 == 0) != bool(frame)
        L = r + (19 if long else 11)
        x1, y1 = c + math.cos(a) * (r - 4), c + math.sin(a) * (r - 4)
        x2, y2 = c + math.cos(a) * L, c + math.sin(a) * L
        svg.line(x1, y1, x2, y2, stroke=OUTLINE, sw=7)
        svg.line(x1, y1, x2, y2, stroke="#7fc92a", sw=3.5)
        svg.circle(x2, y2, 6 if long else 5, fill=knob, stroke=OUTLINE, sw=2.5)
    body = svg.radial(48, 46, 44, [(0, "#eaff9a"), (0.45, "#8fd62e"), (1, "#2f6e12")], name="bd")
    svg.circle(c, c, r, fill=body, stroke=OUTLINE, sw=3.5)
    for dx, dy, rr in ((-12, 8, 6), (10, 14, 4.5), (14, -10, 5.5), (-4, -16, 3.5), (-16, -6, 3)):
        svg.circle(c + dx, c + dy, rr, fill="#4e9a1c", opacity=0.8)
        svg.circle(c + dx - rr * 0.25, c + dy - rr * 0.25, rr * 0.45, fill="#c8f76a", opacity=0.7)
    svg.path(f"M{c - 22},{c - 14} A26,26 0 0 1 {c - 6},{c - 27}", stroke="#ffffff", sw=4, opacity=0.7)
    return svg


# ---------------------------------------------------------------------------------------------
# Tank (300 x 160), cannon to the left.

def tank():
    svg = Svg(300, 160, prefix="t")
    # Cannon.
    barrel = svg.linear(0, 56, 0, 70, [(0, "#d3d9e4"), (0.5, "#8d96a8"), (1, "#3a4050")], name="br")
    svg.rect(4, 56, 130, 14, fill=barrel, stroke=OUTLINE, sw=3, rx=3)
    svg.rect(0, 52, 22, 22, fill="#4d5566", stroke=OUTLINE, sw=3, rx=3)
    svg.rect(70, 54, 14, 18, fill="#5a3b2e", stroke=OUTLINE, sw=2.5, rx=2)
    # Turret.
    tur = svg.linear(0, 30, 0, 90, [(0, "#e08a5a"), (0.5, "#a8482a"), (1, "#5e2414")], name="tu")
    svg.path("M110,92 L118,50 C122,38 136,32 152,32 L212,32 C228,32 238,42 240,56 L244,92 Z", fill=tur,
             stroke=OUTLINE, sw=3.5)
    svg.path("M126,48 C130,42 140,38 152,38 L210,38", stroke="#ffc7a8", sw=3, opacity=0.8)
    svg.rect(160, 14, 8, 22, fill="#3a4050", stroke=OUTLINE, sw=2)
    svg.rect(150, 60, 60, 10, fill="#3a1810", stroke=OUTLINE, sw=2, rx=3)
    svg.circle(226, 70, 6, fill="#ffdf5a", stroke=OUTLINE, sw=2)
    # Hull.
    hull = svg.linear(0, 86, 0, 126, [(0, "#c96a3c"), (0.5, "#8a3a20"), (1, "#4e1d10")], name="hu")
    svg.path("M24,112 L44,88 L272,88 L296,110 L286,124 L30,124 Z", fill=hull, stroke=OUTLINE, sw=3.5)
    for i in range(7):
        x = 70 + i * 28
        svg.path(f"M{x},92 L{x + 14},92 L{x + 20},100 L{x + 6},100 Z", fill="#ffcc33", opacity=0.85)
    svg.path("M48,92 L268,92", stroke="#ffb38f", sw=2.5, opacity=0.8)
    # Tracks.
    track = svg.linear(0, 118, 0, 158, [(0, "#5a6274"), (1, "#1e222c")], name="tr")
    svg.path("M26,124 L286,124 C300,124 300,156 286,156 L40,156 C16,156 12,124 26,124 Z", fill=track,
             stroke=OUTLINE, sw=3.5)
    for x in (46, 84, 122, 160, 198, 236, 270):
        svg.circle(x, 140, 12, fill="#8d96a8", stroke=OUTLINE, sw=2.5)
        svg.circle(x, 140, 4, fill="#3a4050")
    for i in range(22):
        x = 30 + i * 12
        svg.rect(x, 153, 6, 5, fill="#2b303c")
    return svg


# ---------------------------------------------------------------------------------------------
# Bunker (300 x 200): concrete dome with a gun slit; the damaged one is cracked and scorched.

def bunker(damaged=False):
    svg = Svg(300, 200, prefix="bk" + ("d" if damaged else ""))
    rng = seeded("bunker")
    conc = svg.radial(110, 40, 230, [(0, "#e8e4dc"), (0.45, "#a9a49a"), (1, "#57534c")], name="cc")
    dome = "M10,196 L14,150 C24,70 80,26 150,26 C220,26 276,70 286,150 L290,196 Z"
    svg.path(dome, fill=conc, stroke=OUTLINE, sw=4)
    # Panel seams and a lit rim.
    for d in ("M40,190 C44,120 90,64 150,60", "M150,60 C210,64 256,120 260,190", "M34,150 L266,150"):
        svg.path(d, stroke="#6c675f", sw=3, opacity=0.7)
    svg.path("M40,110 C62,62 104,36 150,34", stroke="#ffffff", sw=5, opacity=0.5)
    # Gun slit with barrel pointing left.
    svg.path("M70,98 C100,86 200,86 230,98 L226,118 C196,108 104,108 74,118 Z", fill="#14161d", stroke=OUTLINE,
             sw=3)
    barrel = svg.linear(0, 100, 0, 112, [(0, "#d3d9e4"), (1, "#4d5566")], name="gb")
    if not damaged:
        svg.rect(22, 100, 80, 12, fill=barrel, stroke=OUTLINE, sw=3, rx=2)
        svg.rect(16, 97, 14, 18, fill="#4d5566", stroke=OUTLINE, sw=3, rx=2)
        svg.circle(186, 104, 4, fill="#ff3b3b")
    # Blast door, hazard band and sandbags at the base.
    svg.rect(124, 140, 52, 56, fill="#6f6a61", stroke=OUTLINE, sw=3, rx=4)
    svg.line(150, 142, 150, 196, stroke=OUTLINE, sw=2)
    for i in range(9):
        x = 14 + i * 31
        svg.path(f"M{x},170 L{x + 15},170 L{x + 24},158 L{x + 9},158 Z", fill="#ffcc33", opacity=0.8)
    bag = svg.bbox_radial([(0, "#e0cfa2"), (1, "#8a7750")], cx=40, cy=30, r=70, name="bag")
    for x in (18, 52, 232, 266):
        svg.path(blob(x, 186, 20, 11, rng, wobble=0.08), fill=bag, stroke=OUTLINE, sw=2.5)
    if damaged:
        svg.path("M74,118 L110,106 L160,118 L226,118 L200,104 L130,100 Z", fill="#000000", opacity=0.5)
        svg.rect(40, 102, 46, 10, fill=barrel, stroke=OUTLINE, sw=3, rx=2,
                 extra='transform="rotate(24 86 107)"')
        scorch = svg.radial(160, 100, 90, [(0, "#120c08", 0.8), (0.6, "#2a1d14", 0.45), (1, "#2a1d14", 0.0)],
                            name="sc")
        svg.circle(160, 100, 90, fill=scorch)
        cracks = ["M150,28 L142,52 L156,70 L146,96", "M212,48 L200,70 L214,84 L206,104",
                  "M60,88 L82,96 L76,120 L96,134", "M250,120 L232,128 L240,148", "M118,40 L126,58 L112,72"]
        for d in cracks:
            svg.path(d, stroke=OUTLINE, sw=4)
            svg.path(d, stroke="#f5f0e6", sw=1.5, opacity=0.35, extra='transform="translate(2 1)"')
        # A broken chunk missing from the crown, debris at the foot.
        svg.path("M178,32 L206,40 L196,58 L176,52 Z", fill="#3e3a34", stroke=OUTLINE, sw=3)
        for x, y, r in ((86, 190, 9), (206, 192, 11), (228, 186, 7), (120, 192, 6)):
            svg.path(blob(x, y, r * 1.3, r, rng, wobble=0.2), fill="#8f8a80", stroke=OUTLINE, sw=2)
        for x, y in ((196, 80), (120, 70)):
            svg.circle(x, y, 10, fill="#ff7a1f", opacity=0.5)
            svg.circle(x, y, 4, fill="#ffe680", opacity=0.9)
    return svg


# ---------------------------------------------------------------------------------------------
# Bonus (the rock, the boulder and the mine are drawn by hazards.py, one set for every map)

def bonus():
    svg = Svg(100, 100, prefix="bn")
    halo = svg.radial(50, 50, 50, [(0, "#fff6b0", 0.9), (0.35, "#ffd23f", 0.45), (1, "#ff9d2e", 0.0)], name="ha")
    svg.circle(50, 50, 50, fill=halo)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        svg.line(50 + math.cos(a) * 30, 50 + math.sin(a) * 30, 50 + math.cos(a) * 46, 50 + math.sin(a) * 46,
                 stroke="#fff6b0", sw=3, opacity=0.7)
    star = svg.radial(42, 36, 40, [(0, "#ffffff"), (0.35, "#ffe45c"), (1, "#ff8a00")], name="st")
    svg.poly(star_points(50, 52, 34, 15, 5), fill=star, stroke="#7a3a00", sw=3.5)
    # Facets
    for i in range(5):
        a = math.radians(-90 + i * 72)
        svg.line(50, 52, 50 + math.cos(a) * 32, 52 + math.sin(a) * 32, stroke="#ffffff", sw=1.5, opacity=0.55)
    svg.circle(42, 40, 4, fill="#ffffff", opacity=0.9)
    return svg


# ---------------------------------------------------------------------------------------------
# Shots

def shot_horizontal():
    svg = Svg(60, 20, prefix="sh")
    glow = svg.linear(0, 0, 60, 0, [(0, "#3fd0ff", 0.0), (0.5, "#3fd0ff", 0.5), (1, "#bff4ff", 0.9)], name="g")
    svg.path("M0,10 C14,2 40,1 54,3 C62,5 62,15 54,17 C40,19 14,18 0,10 Z", fill=glow)
    core = svg.linear(10, 0, 60, 0, [(0, "#ffffff", 0.0), (0.6, "#e9fbff"), (1, "#ffffff")], name="c")
    svg.path("M10,10 C22,6 42,5 52,6 C57,7 57,13 52,14 C42,15 22,14 10,10 Z", fill=core)
    return svg


def shot_vertical():
    svg = Svg(20, 60, prefix="sv")
    glow = svg.linear(0, 60, 0, 0, [(0, "#3fd0ff", 0.0), (0.5, "#3fd0ff", 0.5), (1, "#bff4ff", 0.95)], name="g")
    svg.path("M10,60 C2,46 1,20 3,6 C5,-2 15,-2 17,6 C19,20 18,46 10,60 Z", fill=glow)
    core = svg.linear(0, 50, 0, 0, [(0, "#ffffff", 0.0), (0.6, "#e9fbff"), (1, "#ffffff")], name="c")
    svg.path("M10,50 C6,38 5,18 6,8 C7,3 13,3 14,8 C15,18 14,38 10,50 Z", fill=core)
    return svg


def player_shell(vertical=False):
    """The heavy vehicles' shell: a brass round with a glowing trail, nose forward."""
    w, h = 56, 24
    svg = Svg(h if vertical else w, w if vertical else h, prefix="pv" if vertical else "ph")

    def p(x, y):  # drawn lying nose right; turned nose up for the upward gun
        return (y, w - x) if vertical else (x, y)

    trail = svg.linear(*p(0, 12), *p(30, 12), [(0, "#ff8a00", 0.0), (1, "#ffd45a", 0.8)], name="t")
    svg.poly([p(0, 12), p(30, 5), p(30, 19)], fill=trail)
    brass = svg.linear(*p(20, 4), *p(20, 20), [(0, "#fff1b0"), (0.5, "#d9a43a"), (1, "#7a5414")], name="b")
    svg.poly([p(24, 5), p(42, 5), p(54, 12), p(42, 19), p(24, 19)], fill=brass, stroke=OUTLINE, sw=2)
    svg.line(*p(30, 5), *p(30, 19), stroke="#7a5414", sw=2)
    return svg


def player_snowball():
    """The sleigh's snowball."""
    svg = Svg(36, 36, prefix="sb")
    g = svg.radial(13, 12, 22, [(0, "#ffffff"), (0.6, "#e3f1ff"), (1, "#9cc3e8")], name="s")
    svg.circle(18, 18, 15, fill=g, stroke="#6f93b8", sw=2)
    for x, y, r in ((12, 20, 2.5), (22, 24, 2), (24, 13, 1.8)):
        svg.circle(x, y, r, fill="#c6ddf2")
    svg.circle(13, 12, 3.5, fill="#ffffff", opacity=0.9)
    return svg


def player_bubble():
    """The bubble car's pea-shooter: a shining soap bubble."""
    svg = Svg(30, 30, prefix="bb")
    g = svg.radial(15, 15, 15, [(0, "#7ff0ff", 0.15), (0.75, "#7ff0ff", 0.35), (1, "#d08bff", 0.9)], name="b")
    svg.circle(15, 15, 13, fill=g, stroke="#b7f7ff", sw=2)
    svg.path("M8,11 C9,7 12,6 15,6", stroke="#ffffff", sw=2.5, fill="none")
    svg.circle(20, 20, 2, fill="#ffffff", opacity=0.7)
    return svg


def enemy_shot():
    svg = Svg(30, 30, prefix="es")
    g = svg.radial(15, 15, 15, [(0, "#ffffff"), (0.25, "#ffe680"), (0.55, "#ff6a1f"), (0.8, "#e0201a", 0.6),
                                (1, "#e0201a", 0.0)], name="o")
    svg.circle(15, 15, 15, fill=g)
    svg.circle(12, 12, 2.5, fill="#ffffff", opacity=0.9)
    return svg


def bomb():
    svg = Svg(36, 40, prefix="bm")
    svg.path("M10,4 L26,4 L22,12 L14,12 Z", fill="#8d96a8", stroke=OUTLINE, sw=2)
    svg.line(18, 4, 18, 12, stroke=OUTLINE, sw=1.5)
    g = svg.radial(13, 16, 20, [(0, "#c5a0ff"), (0.45, "#6b3fd1"), (1, "#241050")], name="b")
    svg.path("M18,10 C28,10 32,18 32,24 C32,32 26,38 18,38 C10,38 4,32 4,24 C4,18 8,10 18,10 Z", fill=g,
             stroke=OUTLINE, sw=2.5)
    svg.path("M6,24 L30,24", stroke="#ffcc33", sw=3)
    svg.circle(13, 18, 3, fill="#ffffff", opacity=0.7)
    return svg


def build(out):
    ufo().save(f"{out}/enemies/ufo.svg")
    for f in range(2):
        ufo_lights(f).save(f"{out}/enemies/ufo_lights_{f}.svg")
        virus(f).save(f"{out}/enemies/virus_{f}.svg")
    speeder().save(f"{out}/enemies/speeder.svg")
    speeder(attack=True).save(f"{out}/enemies/speeder_attack.svg")
    tank().save(f"{out}/enemies/tank.svg")
    bunker().save(f"{out}/enemies/bunker.svg")
    bunker(damaged=True).save(f"{out}/enemies/bunker_damaged.svg")
    bonus().save(f"{out}/enemies/bonus.svg")
    shot_horizontal().save(f"{out}/shots/shot_horizontal.svg")
    shot_vertical().save(f"{out}/shots/shot_vertical.svg")
    enemy_shot().save(f"{out}/shots/enemy_shot.svg")
    player_shell().save(f"{out}/shots/shell_horizontal.svg")
    player_shell(vertical=True).save(f"{out}/shots/shell_vertical.svg")
    player_snowball().save(f"{out}/shots/snowball.svg")
    player_bubble().save(f"{out}/shots/bubble.svg")
    bomb().save(f"{out}/shots/bomb.svg")
