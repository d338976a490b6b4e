"""Menus and in-game display: buttons, panel, bars, icons, touch controls, map thumbnail, logo and
app icon."""

import math

from svglib import Svg, seeded, smooth_path, poly_path, blob, star_points, fmt, rounded_rect_path
import landscape
import vehicles
import enemies

OUTLINE = "#1b1d2a"
AMBER = [(0, "#ffe27a"), (0.5, "#ffb627"), (1, "#ff8a00")]
GLYPH = "#ffffff"


# ---------------------------------------------------------------------------------------------
# Buttons, panel, bars

def button(state):
    svg = Svg(400, 120, prefix=f"bt{state}")
    face_cols = {"normal": [(0, "#ffd45a"), (0.5, "#ffb627"), (1, "#f08a00")],
                 "hover": [(0, "#fff0a8"), (0.5, "#ffcc4a"), (1, "#ffa01a")],
                 "pressed": [(0, "#f0a81f"), (0.5, "#e08a00"), (1, "#c06a00")]}[state]
    top = 12 if state == "pressed" else 4
    svg.path(rounded_rect_path(4, 14, 392, 102, 30), fill="#9a4a00", stroke=OUTLINE, sw=5)
    face = svg.linear(0, top, 0, top + 94, face_cols, name="face")
    svg.path(rounded_rect_path(4, top, 392, 96, 30), fill=face, stroke=OUTLINE, sw=5)
    sheen = svg.linear(0, top + 6, 0, top + 40, [(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)], name="sheen")
    svg.path(rounded_rect_path(22, top + 8, 356, 32, 16), fill=sheen)
    if state == "hover":
        svg.path(rounded_rect_path(10, top + 5, 380, 84, 25), stroke="#ffffff", sw=3, opacity=0.7)
    return svg


def panel():
    svg = Svg(800, 600, prefix="pn")
    body = svg.linear(0, 0, 0, 600, [(0, "#1e2650", 0.92), (1, "#0e1330", 0.92)], name="body")
    svg.path(rounded_rect_path(6, 6, 788, 588, 26), fill=body, stroke="#3fd0ff", sw=4, opacity=1.0)
    svg.path(rounded_rect_path(16, 16, 768, 568, 18), stroke="#ffffff", sw=2, opacity=0.12)
    svg.path("M40,18 L760,18", stroke="#8fe6ff", sw=3, opacity=0.5)
    return svg


def bar_frame():
    svg = Svg(600, 40, prefix="bf")
    body = svg.linear(0, 0, 0, 40, [(0, "#0b0f2a", 0.85), (1, "#1e2650", 0.85)], name="b")
    svg.path(rounded_rect_path(2, 2, 596, 36, 18), fill=body, stroke="#e8ecf2", sw=3)
    return svg


def bar_fill():
    svg = Svg(600, 40, prefix="bl")
    fill = svg.linear(0, 6, 0, 34, [(0, "#b8fff0"), (0.45, "#3fe0b8"), (1, "#0f9a80")], name="f")
    svg.path(rounded_rect_path(6, 6, 588, 28, 14), fill=fill)
    svg.path(rounded_rect_path(14, 9, 572, 8, 4), fill="#ffffff", opacity=0.45)
    return svg


# ---------------------------------------------------------------------------------------------
# Icons: white glyphs with a dark outline, readable on the buttons and on the sky.

def glyph(svg, d, sw=10, fill=GLYPH, evenodd=False):
    rule = 'fill-rule="evenodd"' if evenodd else ""
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, sw=sw, extra=rule + ' transform="translate(0 4)"', opacity=0.5)
    svg.path(d, fill=fill, stroke=OUTLINE, sw=sw * 0.6, extra=rule)


def icon_pause():
    svg = Svg(128, 128, prefix="ip")
    glyph(svg, rounded_rect_path(30, 24, 24, 80, 6) + " " + rounded_rect_path(74, 24, 24, 80, 6))
    return svg


def icon_play():
    svg = Svg(128, 128, prefix="iy")
    glyph(svg, "M38,22 L104,64 L38,106 Z")
    return svg


def icon_restart():
    svg = Svg(128, 128, prefix="ir")
    c, r_out, r_in = (64, 66), 44, 26
    a0, a1 = math.radians(-50), math.radians(228)

    def pt(r, a, along=0.0):
        return (c[0] + r * math.cos(a) - along * math.sin(a), c[1] + r * math.sin(a) + along * math.cos(a))

    mid = (r_out + r_in) / 2
    po0, po1, pi1, pi0 = pt(r_out, a0), pt(r_out, a1), pt(r_in, a1), pt(r_in, a0)
    bo, bi, tip = pt(r_out + 13, a1), pt(r_in - 13, a1), pt(mid, a1, 30)
    d = (f"M{fmt(po0[0])},{fmt(po0[1])} A{r_out},{r_out} 0 1 1 {fmt(po1[0])},{fmt(po1[1])} "
         f"L{fmt(bo[0])},{fmt(bo[1])} L{fmt(tip[0])},{fmt(tip[1])} L{fmt(bi[0])},{fmt(bi[1])} "
         f"L{fmt(pi1[0])},{fmt(pi1[1])} A{r_in},{r_in} 0 1 0 {fmt(pi0[0])},{fmt(pi0[1])} Z")
    glyph(svg, d)
    return svg


def icon_quit():
    # A power sign: a ring open at the top, and a bar through the opening.
    svg = Svg(128, 128, prefix="iq")
    c, r_out, r_in = (64, 70), 44, 28
    a0, a1 = math.radians(-55), math.radians(235)

    def pt(r, a):
        return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))

    po0, po1, pi1, pi0 = pt(r_out, a0), pt(r_out, a1), pt(r_in, a1), pt(r_in, a0)
    ring = (f"M{fmt(po0[0])},{fmt(po0[1])} A{r_out},{r_out} 0 1 1 {fmt(po1[0])},{fmt(po1[1])} "
            f"L{fmt(pi1[0])},{fmt(pi1[1])} A{r_in},{r_in} 0 1 0 {fmt(pi0[0])},{fmt(pi0[1])} Z")
    glyph(svg, ring + " " + rounded_rect_path(55, 12, 18, 58, 9))
    return svg


def icon_menu():
    svg = Svg(128, 128, prefix="im")
    glyph(svg, " ".join(rounded_rect_path(22, y, 84, 18, 8) for y in (26, 55, 84)))
    return svg


def icon_settings():
    svg = Svg(128, 128, prefix="is")
    p = []
    for i in range(8):
        for da, r in ((-0.2, 50), (0.2, 50), (0.38, 38), (0.6, 38)):
            a = math.tau * i / 8 + da * (math.tau / 8) * 1.0
            p.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    gear = poly_path(p)
    hole = f"M64,46 A18,18 0 1 0 64.01,46 Z"
    glyph(svg, gear + " " + hole, evenodd=True)
    return svg


def icon_keys():
    # A keyboard: a rounded body with rows of keys and a space bar cut out of it.
    svg = Svg(128, 128, prefix="ik")
    holes = []
    for row, (x0, n) in enumerate(((24, 6), (30, 5), (24, 6))):
        for i in range(n):
            holes.append(rounded_rect_path(x0 + i * 14, 42 + row * 14, 10, 9, 2))
    holes.append(rounded_rect_path(38, 84, 52, 9, 3))
    glyph(svg, rounded_rect_path(12, 32, 104, 70, 10) + " " + " ".join(holes), sw=5, evenodd=True)
    return svg


def icon_video():
    svg = Svg(128, 128, prefix="iv")
    screen = svg.linear(0, 20, 0, 96, [(0, "#3a4680"), (1, "#141a38")], name="sc")
    svg.path(rounded_rect_path(12, 22, 104, 74, 12), fill=OUTLINE, opacity=0.5, extra='transform="translate(0 4)"')
    svg.path(rounded_rect_path(12, 22, 104, 74, 12), fill=screen, stroke=GLYPH, sw=7)
    svg.path("M50,110 L78,110", stroke=GLYPH, sw=8)
    svg.path("M64,96 L64,108", stroke=GLYPH, sw=7)
    play = svg.linear(0, 38, 0, 82, AMBER, name="pl")
    svg.path("M52,40 L84,59 L52,78 Z", fill=play, stroke=OUTLINE, sw=4)
    return svg


def icon_trophy():
    svg = Svg(128, 128, prefix="it")
    gold = svg.linear(0, 14, 0, 116, [(0, "#fff3b0"), (0.4, "#ffcc33"), (1, "#c87a0a")], name="g")
    cup = "M32,16 L96,16 L96,44 C96,66 82,80 64,80 C46,80 32,66 32,44 Z"
    svg.path("M34,26 C10,24 12,62 42,62", stroke=OUTLINE, sw=14)
    svg.path("M94,26 C118,24 116,62 86,62", stroke=OUTLINE, sw=14)
    svg.path("M34,26 C10,24 12,62 42,62", stroke="#ffcc33", sw=7)
    svg.path("M94,26 C118,24 116,62 86,62", stroke="#ffcc33", sw=7)
    svg.path(cup, fill=gold, stroke=OUTLINE, sw=6)
    svg.rect(56, 78, 16, 20, fill=gold, stroke=OUTLINE, sw=5)
    svg.path(rounded_rect_path(36, 96, 56, 18, 5), fill=gold, stroke=OUTLINE, sw=6)
    svg.poly(star_points(64, 44, 15, 6.5, 5), fill="#fff8d6", stroke="#c87a0a", sw=2)
    svg.path("M42,24 L42,46", stroke="#ffffff", sw=5, opacity=0.6)
    return svg


def icon_lock():
    svg = Svg(128, 128, prefix="il")
    svg.path("M40,58 L40,42 C40,28 50,18 64,18 C78,18 88,28 88,42 L88,58", stroke=OUTLINE, sw=20)
    svg.path("M40,58 L40,42 C40,28 50,18 64,18 C78,18 88,28 88,42 L88,58", stroke="#c9ced8", sw=10)
    body = svg.linear(0, 54, 0, 114, AMBER, name="b")
    svg.path(rounded_rect_path(24, 54, 80, 60, 12), fill=body, stroke=OUTLINE, sw=6)
    svg.path("M64,74 m-8,0 a8,8 0 1 1 16,0 a8,8 0 0 1 -4,7 l2,14 l-12,0 l2,-14 a8,8 0 0 1 -4,-7 Z", fill=OUTLINE)
    svg.path("M32,62 L96,62", stroke="#ffffff", sw=4, opacity=0.5)
    return svg


def icon_life():
    """A small buggy silhouette (96 x 96) for the lives counter."""
    svg = Svg(96, 96, prefix="lf")
    body = svg.linear(0, 30, 0, 64, AMBER, name="b")
    svg.path("M58,30 L58,12", stroke=OUTLINE, sw=8)
    svg.path("M58,30 L58,12", stroke=GLYPH, sw=4)
    svg.path("M38,40 C38,24 48,18 58,18 C68,18 76,26 76,40 Z", fill="#7fd8f5", stroke=OUTLINE, sw=4)
    svg.path("M6,62 L6,48 C6,42 10,40 16,40 L78,40 C84,40 89,46 89,54 L89,62 Z", fill=body, stroke=OUTLINE, sw=5)
    svg.path("M8,50 L90,50", stroke="#ffffff", sw=4, opacity=0.85)
    svg.rect(84, 44, 9, 6, fill="#c9ced8", stroke=OUTLINE, sw=2)
    for x in (20, 49, 78):
        svg.circle(x, 70, 11, fill="#2a2d35", stroke=OUTLINE, sw=4)
        svg.circle(x, 70, 4.5, fill="#c9ced8")
    return svg


def icon_coin():
    svg = Svg(96, 96, prefix="cn")
    edge = svg.linear(0, 6, 0, 92, [(0, "#ffe27a"), (1, "#a85a00")], name="e")
    svg.circle(48, 50, 42, fill="#8a4a00", stroke=OUTLINE, sw=4)
    svg.circle(48, 46, 42, fill=edge, stroke=OUTLINE, sw=4)
    face = svg.radial(38, 32, 46, [(0, "#fff8d0"), (0.5, "#ffcc33"), (1, "#e08a00")], name="f")
    svg.circle(48, 46, 32, fill=face, stroke="#a85a00", sw=3)
    svg.poly(star_points(48, 47, 20, 8.5, 5), fill="#ffb000", stroke="#a85a00", sw=2.5)
    svg.path("M22,34 A30,30 0 0 1 40,17", stroke="#ffffff", sw=4, opacity=0.75)
    return svg


def arrow(direction):
    svg = Svg(128, 128, prefix=f"ar{direction}")
    d = "M84,16 L36,64 L84,112 L100,96 L68,64 L100,32 Z"
    if direction == "right":
        d = "M44,16 L92,64 L44,112 L28,96 L60,64 L28,32 Z"
    glyph(svg, d, sw=10)
    return svg


def touch_button(kind):
    svg = Svg(200, 200, prefix=f"tb{kind}")
    ring = svg.radial(100, 80, 110, [(0, "#ffffff", 0.28), (1, "#ffffff", 0.08)], name="r")
    svg.circle(100, 100, 92, fill=ring, stroke="#ffffff", sw=6, opacity=0.9)
    svg.circle(100, 100, 80, stroke="#ffffff", sw=2, opacity=0.35)
    if kind == "jump":
        # An up chevron over an arc: the buggy's hop.
        svg.path("M52,112 L100,64 L148,112", stroke=OUTLINE, sw=26, opacity=0.35)
        svg.path("M52,108 L100,60 L148,108", stroke="#ffffff", sw=18, opacity=0.9)
        svg.path("M60,146 C80,130 120,130 140,146", stroke="#ffffff", sw=10, opacity=0.7)
    else:
        # A crosshair with a bolt.
        svg.circle(100, 100, 42, stroke="#ffffff", sw=10, opacity=0.9)
        for x1, y1, x2, y2 in ((100, 36, 100, 66), (100, 134, 100, 164), (36, 100, 66, 100), (134, 100, 164, 100)):
            svg.line(x1, y1, x2, y2, stroke="#ffffff", sw=10, opacity=0.9)
        svg.circle(100, 100, 12, fill="#ff6a3c", stroke="#ffffff", sw=4)
    return svg


# ---------------------------------------------------------------------------------------------
# Map thumbnail, logo, app icon

def map_icon_classic():
    svg = Svg(512, 288, prefix="mc")
    sky = svg.linear(0, 0, 0, 288, [(0, "#060920"), (0.6, "#141a48"), (1, "#2a3264")], name="sky")
    svg.rect(0, 0, 512, 288, fill=sky)
    svg.embed(landscape.stars(), "scale(0.4)")
    svg.embed(landscape.far_planet(), "translate(330 20) scale(0.26)")
    svg.embed(landscape.far_piece(0), "translate(0 120) scale(0.3)")
    svg.embed(landscape.far_piece(1), "translate(384 120) scale(0.3)")
    for i in range(3):
        svg.embed(landscape.hill_piece(i), f"translate({i * 186} 150) scale(0.3)")
    svg.embed(landscape.ground_piece("ground_flat2", "flat2"), "translate(-200 190) scale(0.4)")
    svg.embed(landscape.ground_piece("ground_crater", "crater"), "translate(199 190) scale(0.4)")
    svg.embed(vehicles.buggy_with_wheels(1), "translate(70 174) scale(0.4)")
    svg.embed(enemies.ufo(), "translate(250 60) scale(0.45)")
    svg.embed(enemies.ufo_lights(0), "translate(250 60) scale(0.45)")
    svg.rect(3, 3, 506, 282, stroke="#ffb627", sw=6)
    return svg


LOGO_H = 190
LOGO_T = 40


def logo_letters():
    t = LOGO_T
    h = LOGO_H
    L = {}
    w = 130
    L["R"] = (w, [[(0, 0), (w - 26, 0), (w, 26), (w, 86), (w - 24, 106), (w, 130), (w, h), (w - t, h),
                   (w - t, 140), (w - t - 14, 126), (t, 126), (t, h), (0, h)],
                  [(t, 38), (w - t - 6, 38), (w - t, 44), (w - t, 80), (w - t - 8, 88), (t, 88)]])
    w = 112
    L["E"] = (w, [[(0, 0), (w, 0), (w, t), (t, t), (t, 76), (w - 14, 76), (w - 14, 114), (t, 114), (t, h - t),
                   (w, h - t), (w, h), (0, h)]])
    w = 130
    L["G"] = (w, [[(26, 0), (w, 0), (w, t), (t, t), (t, h - t), (w - t, h - t), (w - t, 122), (w - 66, 122),
                   (w - 66, 86), (w, 86), (w, h - 26), (w - 26, h), (26, h), (0, h - 26), (0, 26)]])
    w = 130
    L["O"] = (w, [[(26, 0), (w - 26, 0), (w, 26), (w, h - 26), (w - 26, h), (26, h), (0, h - 26), (0, 26)],
                  [(t, t), (w - t, t), (w - t, h - t), (t, h - t)]])
    w = 108
    L["L"] = (w, [[(0, 0), (t, 0), (t, h - t), (w, h - t), (w, h), (0, h)]])
    w = 44
    L["I"] = (w, [[(0, 0), (w, 0), (w, h), (0, h)]])
    w = 124
    L["T"] = (w, [[(0, 0), (w, 0), (w, t), (w / 2 + 22, t), (w / 2 + 22, h), (w / 2 - 22, h), (w / 2 - 22, t),
                   (0, t)]])
    w = 130
    L["H"] = (w, [[(0, 0), (t, 0), (t, 76), (w - t, 76), (w - t, 0), (w, 0), (w, h), (w - t, h), (w - t, 114),
                   (t, 114), (t, h), (0, h)]])
    return L


def logo_paths(word="REGOLITH", x0=0.0, gap=16):
    letters = logo_letters()
    paths = []
    x = x0
    for ch in word:
        w, loops = letters[ch]
        d = " ".join(poly_path([(x + px, py) for px, py in loop]) for loop in loops)
        paths.append(d)
        x += w + gap
    return paths, x - gap - x0


def logo():
    svg = Svg(1200, 300, prefix="lg")
    paths, width = logo_paths()
    top = 44
    skew = math.tan(math.radians(10))
    x0 = (1200 - width - LOGO_H * skew) / 2 + LOGO_H * skew
    tr = f"translate({fmt(x0)} {top}) skewX(-10)"
    rule = 'fill-rule="evenodd"'
    # A glow behind, the extruded depth, the outline, then the face.
    glow = svg.radial(600, 150, 560, [(0, "#ff8a1f", 0.35), (0.6, "#ff8a1f", 0.08), (1, "#ff8a1f", 0.0)],
                      name="glow", transform="matrix(1 0 0 0.28 0 108)")
    svg.ellipse(600, 150, 590, 150, fill=glow)
    svg.group(tr)
    for k in range(14, 0, -2):
        col = "#5a1a0c" if k > 6 else "#8a2a10"
        for d in paths:
            svg.path(d, fill=col, stroke=OUTLINE if k == 14 else col, sw=14 if k == 14 else 10,
                     extra=f'{rule} transform="translate({k * 0.6} {k})"')
    for d in paths:
        svg.path(d, fill=OUTLINE, stroke=OUTLINE, sw=14, extra=rule)
    face = svg.linear(0, 0, 0, LOGO_H, [(0, "#fff8d0"), (0.3, "#ffd23f"), (0.52, "#ff9a1f"), (0.54, "#ff6a1f"),
                                        (1, "#d8281a")], name="face")
    for d in paths:
        svg.path(d, fill=face, extra=rule)
    # Chrome glint along the top of the letters.
    x = 0.0
    letters = logo_letters()
    for ch in "REGOLITH":
        w, loops = letters[ch]
        outer = loops[0]
        for (x1, y1), (x2, y2) in zip(outer, outer[1:] + outer[:1]):
            if y1 == 0 and y2 == 0:
                svg.line(x + min(x1, x2) + 6, 7, x + max(x1, x2) - 6, 7, stroke="#ffffff", sw=5, opacity=0.8)
        x += w + 16
    svg.end()
    # Small stars around it.
    for x, y, r in ((70, 60, 12), (1140, 70, 10), (1110, 250, 7), (95, 245, 8)):
        svg.poly(star_points(x, y, r, r * 0.25, 4), fill="#ffffff", opacity=0.9)
    return svg


def app_icon():
    svg = Svg(256, 256, prefix="ai")
    bg = svg.radial(128, 60, 240, [(0, "#2a3574"), (0.6, "#121842"), (1, "#070a22")], name="bg")
    svg.path(rounded_rect_path(0, 0, 256, 256, 48), fill=bg)
    for x, y, r in ((40, 40, 2.2), (80, 26, 1.6), (210, 40, 2), (230, 96, 1.6), (26, 100, 1.5), (150, 30, 1.4)):
        svg.circle(x, y, r, fill="#ffffff", opacity=0.9)
    svg.embed(landscape.far_planet(), "translate(120 14) scale(0.19)")
    # The moon: a big curved horizon with craters.
    moon = svg.radial(100, 150, 220, [(0, "#f2ede3"), (0.5, "#b9b3a8"), (1, "#6b675f")], name="moon")
    svg.circle(128, 360, 230, fill=moon, stroke="#f8f4ec", sw=4)
    for x, y, rx in ((60, 196, 20), (150, 214, 26), (214, 186, 14), (100, 236, 14)):
        svg.ellipse(x, y, rx, rx * 0.32, fill="#8d877d")
        svg.path(f"M{x - rx},{y} A{rx},{rx * 0.32} 0 0 1 {x + rx},{y}", stroke="#5d5952", sw=3, opacity=0.7)
    svg.embed(vehicles.buggy_with_wheels(1), "translate(47 45) scale(0.54)")
    svg.path(rounded_rect_path(2, 2, 252, 252, 46), stroke="#ffb627", sw=4, opacity=0.9)
    return svg


def build(out):
    for state, name in (("normal", "button"), ("hover", "button_hover"), ("pressed", "button_pressed")):
        button(state).save(f"{out}/ui/{name}.svg")
    panel().save(f"{out}/ui/panel.svg")
    bar_frame().save(f"{out}/ui/bar_frame.svg")
    bar_fill().save(f"{out}/ui/bar_fill.svg")
    icon_life().save(f"{out}/ui/icon_life.svg")
    icon_coin().save(f"{out}/ui/icon_coin.svg")
    icon_pause().save(f"{out}/ui/icon_pause.svg")
    icon_play().save(f"{out}/ui/icon_play.svg")
    icon_restart().save(f"{out}/ui/icon_restart.svg")
    icon_menu().save(f"{out}/ui/icon_menu.svg")
    icon_quit().save(f"{out}/ui/icon_quit.svg")
    icon_settings().save(f"{out}/ui/icon_settings.svg")
    icon_video().save(f"{out}/ui/icon_video.svg")
    icon_keys().save(f"{out}/ui/icon_keys.svg")
    icon_trophy().save(f"{out}/ui/icon_trophy.svg")
    icon_lock().save(f"{out}/ui/icon_lock.svg")
    arrow("left").save(f"{out}/ui/arrow_left.svg")
    arrow("right").save(f"{out}/ui/arrow_right.svg")
    touch_button("jump").save(f"{out}/ui/button_jump.svg")
    touch_button("fire").save(f"{out}/ui/button_fire.svg")
    import maps_common  # the same point thinning as the other maps' icons
    maps_common.simplify(map_icon_classic(), tolerance=0.5).save(f"{out}/ui/map_icon_classic.svg")
    logo().save(f"{out}/ui/logo.svg")
    app_icon().save(f"{out}/ui/app_icon.svg")
