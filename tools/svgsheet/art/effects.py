"""Explosions, lamps and the scenery props (marker post, flag, antenna)."""

import math

from svglib import Svg, seeded, smooth_path, poly_path, blob, star_points, fmt, rounded_rect_path

OUTLINE = "#1b1d2a"


def explosion(frame, size, name):
    """Four frames: flash, fireball, breaking fireball with smoke, fading smoke."""
    svg = Svg(size, size, prefix=f"x{name}{frame}")
    rng = seeded(f"{name}{frame}")
    c = size / 2
    k = size / 250.0
    fire = svg.bbox_radial([(0, "#ffffff"), (0.25, "#fff3a0"), (0.6, "#ffb020"), (1, "#e8501a")], cx=45, cy=40,
                           r=65, name="fire")
    hot = svg.bbox_radial([(0, "#ff9a2a"), (0.7, "#d93a16"), (1, "#8a1a0e")], cx=45, cy=40, r=70, name="hot")
    smoke = svg.bbox_radial([(0, "#a7a39e"), (0.6, "#6e6a66"), (1, "#3c3a38")], cx=40, cy=35, r=70, name="smk")
    dark = svg.bbox_radial([(0, "#6e6a66"), (1, "#2a2826")], cx=40, cy=35, r=70, name="drk")

    def puffs(n, spread, rmin, rmax, fill, opacity=1.0, lift=0.0):
        for i in range(n):
            a = math.tau * i / n + rng.uniform(-0.3, 0.3)
            d = spread * rng.uniform(0.3, 1.0)
            r = rng.uniform(rmin, rmax)
            svg.path(blob(c + math.cos(a) * d, c + math.sin(a) * d * 0.85 - lift, r, r * 0.92, rng, wobble=0.12),
                     fill=fill, opacity=opacity)

    def sparks(n, r0, r1, width, colour, opacity=1.0):
        for i in range(n):
            a = math.tau * i / n + rng.uniform(-0.2, 0.2)
            rr1 = r1 * rng.uniform(0.75, 1.0)
            svg.line(c + math.cos(a) * r0, c + math.sin(a) * r0, c + math.cos(a) * rr1, c + math.sin(a) * rr1,
                     stroke=colour, sw=width, opacity=opacity)

    if frame == 0:
        halo = svg.radial(c, c, 80 * k, [(0, "#ffffff", 1.0), (0.4, "#fff3a0", 0.8), (1, "#ffb020", 0.0)],
                          name="halo")
        svg.circle(c, c, 80 * k, fill=halo)
        svg.poly(star_points(c, c, 70 * k, 22 * k, 8, rot=rng.uniform(0, 45)), fill="#fff3a0", opacity=0.9)
        svg.poly(star_points(c, c, 44 * k, 16 * k, 8, rot=rng.uniform(0, 45)), fill="#ffffff")
        sparks(10, 40 * k, 100 * k, 4 * k, "#ffe680")
    elif frame == 1:
        glow = svg.radial(c, c, 120 * k, [(0, "#ffb020", 0.5), (1, "#ff5a1a", 0.0)], name="glow")
        svg.circle(c, c, 120 * k, fill=glow)
        puffs(9, 52 * k, 30 * k, 42 * k, hot)
        puffs(7, 34 * k, 28 * k, 38 * k, fire)
        core = svg.radial(c, c, 34 * k, [(0, "#ffffff", 1.0), (0.5, "#fffbe0", 0.8), (1, "#fff3a0", 0.0)], name="core")
        svg.circle(c, c, 34 * k, fill=core)
        sparks(12, 80 * k, 118 * k, 4.5 * k, "#ffd23f")
        for i in range(6):
            a = math.tau * i / 6 + 0.4
            x, y = c + math.cos(a) * 105 * k, c + math.sin(a) * 100 * k
            svg.path(blob(x, y, 6 * k, 4.5 * k, rng, wobble=0.3, count=5), fill="#2a2826")
    elif frame == 2:
        puffs(10, 70 * k, 30 * k, 44 * k, dark, lift=8 * k)
        puffs(8, 55 * k, 26 * k, 36 * k, hot, lift=4 * k)
        puffs(6, 30 * k, 18 * k, 28 * k, fire)
        puffs(5, 80 * k, 16 * k, 26 * k, smoke, opacity=0.9, lift=20 * k)
        sparks(8, 95 * k, 120 * k, 3 * k, "#ffb020", 0.8)
    else:
        puffs(11, 78 * k, 30 * k, 44 * k, smoke, opacity=0.55, lift=18 * k)
        puffs(6, 50 * k, 24 * k, 34 * k, dark, opacity=0.45, lift=22 * k)
        for i in range(7):
            svg.circle(c + rng.uniform(-80, 80) * k, c + rng.uniform(-60, 70) * k, rng.uniform(2.5, 4.5) * k,
                       fill="#ffb020", opacity=0.8)
    return svg


def lamp(frame):
    """Landing lamp (60 x 300) cycling red, amber, green; its base is at the bottom edge."""
    svg = Svg(60, 300, prefix=f"l{frame}")
    colour = ("#ff3b3b", "#ffb627", "#4dff7a")[frame]
    pole = svg.linear(24, 0, 36, 0, [(0, "#d3d9e4"), (0.5, "#8d96a8"), (1, "#3a4050")], name="pole")
    svg.rect(25, 44, 10, 242, fill=pole, stroke=OUTLINE, sw=2.5)
    for y in range(230, 284, 18):
        svg.path(f"M25,{y} L35,{y - 8} L35,{y} L25,{y + 8} Z", fill="#ffcc33", opacity=0.9)
    base = svg.linear(0, 280, 0, 300, [(0, "#8d96a8"), (1, "#3a4050")], name="base")
    svg.path("M10,300 L14,284 L46,284 L50,300 Z", fill=base, stroke=OUTLINE, sw=2.5)
    # Head with lens and halo.
    svg.path("M14,46 L18,14 L42,14 L46,46 Z", fill="#3a4050", stroke=OUTLINE, sw=3)
    halo = svg.radial(30, 30, 30, [(0, "#ffffff", 0.95), (0.25, colour, 0.8), (1, colour, 0.0)], name="halo")
    svg.circle(30, 30, 30, fill=halo)
    lens = svg.radial(26, 25, 14, [(0, "#ffffff"), (0.4, colour), (1, colour)], name="lens")
    svg.circle(30, 30, 10, fill=lens, stroke=OUTLINE, sw=2.5)
    svg.rect(16, 4, 28, 8, fill="#5a6274", stroke=OUTLINE, sw=2.5, rx=3)
    return svg


def milestone_post():
    """Marker post (120 x 600) with a blank plate; the game prints the letter on the plate's centre,
    at (60, 58) of the drawing (0.6 units below the top)."""
    svg = Svg(120, 600, prefix="mp")
    pole = svg.linear(50, 0, 70, 0, [(0, "#e8ecf2"), (0.45, "#a7afbd"), (1, "#4d5566")], name="pole")
    svg.rect(51, 100, 18, 480, fill=pole, stroke=OUTLINE, sw=3)
    for y in range(150, 560, 70):
        svg.rect(51, y, 18, 26, fill="#ff5a3c", stroke=OUTLINE, sw=2)
        svg.rect(53, y + 3, 5, 20, fill="#ffffff", opacity=0.35)
    base = svg.linear(0, 560, 0, 600, [(0, "#8d96a8"), (1, "#3a4050")], name="base")
    svg.path("M24,600 L30,566 L90,566 L96,600 Z", fill=base, stroke=OUTLINE, sw=3)
    for x in (38, 82):
        svg.circle(x, 584, 3, fill="#d3d9e4", stroke=OUTLINE, sw=1.5)
    # Plate: bright frame, dark blank face.
    frame_g = svg.linear(0, 4, 0, 112, [(0, "#ffe27a"), (0.5, "#ffb627"), (1, "#c87a0a")], name="frame")
    svg.path(rounded_rect_path(4, 4, 112, 108, 14), fill=frame_g, stroke=OUTLINE, sw=4)
    face = svg.linear(0, 14, 0, 102, [(0, "#2a3360"), (1, "#141a38")], name="face")
    svg.path(rounded_rect_path(14, 14, 92, 88, 8), fill=face, stroke=OUTLINE, sw=2.5)
    svg.path("M20,22 L100,22", stroke="#ffffff", sw=2.5, opacity=0.18)
    for x, y in ((10, 10), (110, 10), (10, 106), (110, 106)):
        svg.circle(x, y, 2.6, fill="#7a4a00")
    return svg


def flag():
    svg = Svg(100, 150, prefix="fl")
    svg.rect(8, 10, 6, 136, fill="#c9ced8", stroke=OUTLINE, sw=2.5)
    svg.circle(11, 9, 5, fill="#ffcc33", stroke=OUTLINE, sw=2)
    cloth = svg.linear(14, 0, 94, 0, [(0, "#2f6fe0"), (0.5, "#4a8cff"), (1, "#2456b8")], name="cl")
    d = "M14,14 C36,6 58,22 94,12 L94,60 C58,70 36,54 14,62 Z"
    svg.path(d, fill=cloth, stroke=OUTLINE, sw=3)
    svg.path("M14,26 C36,18 58,34 94,24", stroke="#ffffff", sw=2.5, opacity=0.25)
    svg.circle(52, 38, 12, fill="#ffcc33", stroke=OUTLINE, sw=2)
    svg.ellipse(52, 38, 22, 6, stroke="#ffffff", sw=2.5, extra='transform="rotate(-18 52 38)"')
    svg.ellipse(16, 147, 12, 3, fill="#2c2a27", opacity=0.4)
    return svg


def antenna():
    """Relay mast with a dish (150 x 300); stands on its bottom edge."""
    svg = Svg(150, 300, prefix="an")
    steel = "#8d96a8"
    legs = [((28, 298), (66, 110)), ((122, 298), (84, 110))]
    for (x1, y1), (x2, y2) in legs:
        svg.line(x1, y1, x2, y2, stroke=OUTLINE, sw=7)
        svg.line(x1, y1, x2, y2, stroke=steel, sw=3.5)
    for i in range(6):
        t0, t1 = i / 6, (i + 1) / 6
        lx0 = 28 + (66 - 28) * t0
        rx0 = 122 - (122 - 84) * t0
        y0 = 298 - 188 * t0
        lx1 = 28 + (66 - 28) * t1
        rx1 = 122 - (122 - 84) * t1
        y1 = 298 - 188 * t1
        svg.line(lx0, y0, rx1, y1, stroke=steel, sw=2.2)
        svg.line(rx0, y0, lx1, y1, stroke=steel, sw=2.2)
        svg.line(lx1, y1, rx1, y1, stroke="#5a6274", sw=2.5)
    svg.rect(58, 96, 34, 16, fill="#5a6274", stroke=OUTLINE, sw=2.5, rx=3)
    # Dish facing up-left.
    dish = svg.linear(20, 20, 120, 100, [(0, "#ffffff"), (0.5, "#c9ced8"), (1, "#6b7487")], name="dish")
    svg.group("rotate(-28 75 64)")
    svg.path("M20,60 C30,96 120,96 130,60 C116,72 34,72 20,60 Z", fill="#4d5566", stroke=OUTLINE, sw=3)
    svg.path("M20,60 C34,48 116,48 130,60 C116,72 34,72 20,60 Z", fill=dish, stroke=OUTLINE, sw=3)
    svg.line(75, 60, 75, 24, stroke=OUTLINE, sw=4)
    svg.line(75, 60, 75, 24, stroke="#c9ced8", sw=2)
    svg.circle(75, 22, 5, fill="#ffcc33", stroke=OUTLINE, sw=2)
    svg.end()
    svg.line(75, 92, 75, 72, stroke=OUTLINE, sw=6)
    glow = svg.radial(14, 84, 12, [(0, "#ff3b3b", 0.9), (1, "#ff3b3b", 0.0)], name="gl")
    svg.circle(14, 84, 12, fill=glow)
    svg.circle(14, 84, 3.5, fill="#ff3b3b", stroke=OUTLINE, sw=1.5)
    return svg


def build(out):
    for f in range(4):
        explosion(f, 250, "explosion").save(f"{out}/effects/explosion_{f}.svg")
        explosion(f, 120, "explosion_small").save(f"{out}/effects/explosion_small_{f}.svg")
    for f in range(3):
        lamp(f).save(f"{out}/effects/lamp_{f}.svg")
    milestone_post().save(f"{out}/props/milestone_post.svg")
    flag().save(f"{out}/props/flag.svg")
    antenna().save(f"{out}/props/antenna.svg")
