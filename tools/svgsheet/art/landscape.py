"""Ground pieces, background hills, far mountains, the planet and the star field."""

import math

from svglib import Svg, seeded, smooth_path, poly_path, blob, star_points, fmt, mix

W, H = 1000, 600      # ground piece: 10 x 6 world units
SURFACE = 100         # flat ground's walking surface
STEP = 5              # sampling of the surface line
# How much a rise climbs and a fall drops across its piece: the ground scroller raises or lowers
# the pieces after a slope by 0.4 (the first ten pieces of a stage, which hold no slopes, by 0.5).
SLOPE = 40

# Regolith palette (lit from the upper left).
REG_TOP = "#b7b1a6"
REG_MID = "#8e897f"
REG_LOW = "#6b675f"
REG_DEEP = "#45423e"
CRUST = "#c9c3b8"
RIM = "#f0ebe1"
PEBBLE_LINE = "#4b4742"


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def edge_env(x, w=W):
    """0 with zero slope at both edges, 1 in the middle: keeps details off the seams."""
    return math.sin(math.pi * x / w) ** 2


def wave(rng, amp, w=W, terms=3):
    parts = [(rng.uniform(0.3, 1.0) * amp / terms, rng.randint(2, 9), rng.uniform(0, math.tau)) for _ in range(terms)]
    return lambda x: edge_env(x, w) * sum(a * math.sin(math.tau * k * x / w + p) for a, k, p in parts)


def monotone(points):
    """Piecewise smooth interpolation through control points (x sorted), with flat tangents."""
    def f(x):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0) if x1 > x0 else 0
                return y0 + (y1 - y0) * smoothstep(t)
        return points[-1][1]
    return f


def catmull(points):
    """Catmull-Rom through control points, evaluated as a function of x."""
    n = len(points)

    def f(x):
        for i in range(n - 1):
            x0, x1 = points[i][0], points[i + 1][0]
            if x0 <= x <= x1:
                t = (x - x0) / (x1 - x0)
                p0 = points[max(i - 1, 0)][1]
                p1 = points[i][1]
                p2 = points[i + 1][1]
                p3 = points[min(i + 2, n - 1)][1]
                # flat tangents at the first and last point keep the seams level
                m1 = 0 if i == 0 else (p2 - p0) / 2
                m2 = 0 if i + 1 == n - 1 else (p3 - p1) / 2
                t2, t3 = t * t, t * t * t
                return ((2 * t3 - 3 * t2 + 1) * p1 + (t3 - 2 * t2 + t) * m1 + (-2 * t3 + 3 * t2) * p2
                        + (t3 - t2) * m2)
        return points[-1][1]
    return f


# ---------------------------------------------------------------------------------------------
# Ground pieces

def reference(kind):
    """Where the strata of a piece of KIND run under its surface (they follow slopes, not pits)."""
    if kind == "rise":
        return lambda x: SURFACE - SLOPE * smoothstep(x / W)
    if kind == "fall":
        return lambda x: SURFACE + SLOPE * smoothstep(x / W)
    return lambda x: SURFACE


def band_polygon(xs, top, bottom):
    up = [(x, top(x)) for x in xs]
    down = [(x, bottom(x)) for x in reversed(xs)]
    return poly_path(up + down)


def pebble(svg, grad, x, y, rx, ry, rng, shadow=True, line=PEBBLE_LINE):
    if shadow:
        svg.ellipse(x + rx * 0.35, y + ry * 0.55, rx * 1.05, ry * 0.45, fill="#2c2a27", opacity=0.35)
    svg.path(blob(x, y, rx, ry, rng, wobble=0.12, count=8), fill=grad, stroke=line, sw=max(1.2, rx * 0.12))


def craterlet(svg, x, y, rx):
    ry = rx * 0.28
    svg.ellipse(x, y, rx, ry, fill="#8d877d", opacity=0.9)
    svg.path(f"M{fmt(x - rx)},{fmt(y)} A{fmt(rx)},{fmt(ry)} 0 0 1 {fmt(x + rx)},{fmt(y)} "
             f"A{fmt(rx)},{fmt(ry * 0.55)} 0 0 0 {fmt(x - rx)},{fmt(y)} Z", fill="#5d5952", opacity=0.75)
    svg.path(f"M{fmt(x - rx * 0.8)},{fmt(y + ry * 0.75)} A{fmt(rx)},{fmt(ry)} 0 0 0 {fmt(x + rx * 0.9)},{fmt(y + ry * 0.5)}",
             stroke="#ece6db", sw=2.2, opacity=0.8)


def ground_piece(name, kind):
    rng = seeded(name)
    svg = Svg(W, H, prefix="g")
    xs = [i * STEP for i in range(W // STEP + 1)]

    ref = reference(kind)

    bump = wave(rng, 3.0, terms=3)
    if kind == "bumpy":
        big = wave(rng, 14.0, terms=2)
        base = lambda x: ref(x) + bump(x) + big(x) - 4 * edge_env(x) * (math.sin(math.tau * 6 * x / W) ** 2)
    elif kind == "crater":
        pit = catmull([(0, 100), (220, 100), (270, 92), (312, 76), (342, 84), (372, 140), (405, 230), (440, 284),
                       (480, 300), (530, 301), (575, 292), (612, 258), (640, 185), (668, 104), (695, 78),
                       (735, 86), (790, 99), (1000, 100)])
        base = lambda x: pit(x) + bump(x) * 0.5
    elif kind == "mine":
        dent = catmull([(0, 100), (400, 100), (440, 97), (462, 95), (482, 99), (500, 101), (518, 99), (538, 95),
                        (560, 97), (600, 100), (1000, 100)])
        base = lambda x: dent(x) + bump(x)
    else:
        base = lambda x: ref(x) + bump(x)
    surf = base

    shear = {"rise": f"matrix(1 {fmt(-SLOPE / W)} 0 1 0 0)", "fall": f"matrix(1 {fmt(SLOPE / W)} 0 1 0 0)"}.get(kind)
    body = svg.linear(0, SURFACE, 0, H, [(0, REG_TOP), (0.08, "#a39d92"), (0.32, REG_MID), (0.62, REG_LOW),
                                         (1, REG_DEEP)], transform=shear, name="body")
    pebble_grad = svg.bbox_radial([(0, "#d8d2c7"), (0.45, "#9c968b"), (1, "#625e57")], cx=32, cy=28, r=75)
    dark_pebble = svg.bbox_radial([(0, "#8f897f"), (0.5, "#6a665f"), (1, "#4a4743")], cx=32, cy=28, r=75)

    surface_pts = [(x, surf(x)) for x in xs]
    if kind == "crater":
        # The far inner wall of the bowl, seen above the pit floor.
        back = svg.linear(0, 80, 0, 300, [(0, "#8f897e"), (0.5, "#6d685f"), (1, "#57534c")], name="back")
        rim_pts = [(312, 78), (360, 66), (430, 60), (510, 58), (590, 60), (650, 66), (695, 80)]
        svg.path(smooth_path(rim_pts + [(690, 200), (640, 290), (500, 310), (350, 220)]), fill=back)
        svg.path(smooth_path(rim_pts, close=False), stroke="#cfc8bc", sw=4, opacity=0.9)
        svg.path(smooth_path([(560, 66), (620, 72), (668, 90), (650, 130)], close=False), stroke="#e9e3d8",
                 sw=3, opacity=0.35)
        for bx, by, br in ((420, 96, 9), (520, 86, 6), (600, 110, 8)):
            svg.ellipse(bx, by, br * 1.8, br * 0.5, fill="#4d4943", opacity=0.6)
    svg.path(poly_path(surface_pts + [(W, H), (0, H)]), fill=body)

    # Strata: bands at fixed depths under the reference level, pushed down where a pit cuts them.
    crust_th = 24
    strata = [(62, 86, "#5b5750", 0.35), (138, 147, "#cfc9be", 0.16), (190, 236, "#4d4a45", 0.32),
              (296, 312, "#b8b2a7", 0.13), (368, 430, "#3c3a36", 0.33), (492, 508, "#9a958c", 0.12)]
    for top_d, bot_d, col, op in strata:
        wt, wb = wave(rng, 9), wave(rng, 9)
        top = lambda x, td=top_d, w1=wt: max(ref(x) + td + w1(x), surf(x) + crust_th)
        bot = lambda x, bd=bot_d, w2=wb, tf=None, td=top_d, w1=wt: max(ref(x) + bd + w2(x),
                                                                       max(ref(x) + td + w1(x), surf(x) + crust_th))
        svg.path(band_polygon(xs, top, bot), fill=col, opacity=op)

    # Rocks embedded in the strata, kept clear of the seams.
    for _ in range(rng.randint(9, 13)):
        x = rng.uniform(60, W - 60)
        d = rng.uniform(55, 470)
        y = ref(x) + d
        if y < surf(x) + crust_th + 14:
            continue
        r = rng.uniform(5, 16) * (1 + d / 600)
        svg.path(blob(x, y, r * 1.3, r * 0.8, rng, wobble=0.18), fill=dark_pebble, stroke="#3a3834", sw=1.5,
                 opacity=0.9)
    # Fine grit
    for _ in range(60):
        x = rng.uniform(20, W - 20)
        y = ref(x) + rng.uniform(30, 480)
        if y < surf(x) + crust_th:
            continue
        svg.circle(x, y, rng.uniform(1.2, 2.8), fill=rng.choice(["#d2ccc1", "#3d3a36"]), opacity=0.35)

    # Crater interior: shadowed left wall, lit right wall.
    if kind == "crater":
        shade = svg.linear(330, 0, 505, 0, [(0, "#1e1c1a", 0.0), (0.3, "#1e1c1a", 0.5), (0.75, "#1e1c1a", 0.3),
                                            (1, "#1e1c1a", 0.0)], name="pitshade")
        for depth, op in ((28, 1.0), (55, 0.5)):
            wall_l = [(x, surf(x)) for x in xs if 330 <= x <= 505]
            svg.path(poly_path(wall_l + [(x, y + depth) for x, y in reversed(wall_l)]), fill=shade, opacity=op)
        lit = svg.linear(560, 0, 700, 0, [(0, "#fff8ea", 0.0), (0.6, "#fff8ea", 0.25), (1, "#fff8ea", 0.0)],
                         name="pitlit")
        wall_r = [(x, surf(x)) for x in xs if 560 <= x <= 700]
        svg.path(poly_path(wall_r + [(x, y + 30) for x, y in reversed(wall_r)]), fill=lit)

    # Top soil: a lighter crust with a sunlit rim.
    cw = wave(rng, 5)
    svg.path(band_polygon(xs, surf, lambda x: surf(x) + crust_th + cw(x)), fill=CRUST, opacity=0.55)
    svg.path(band_polygon(xs, lambda x: surf(x) + crust_th * 0.45 + cw(x) * 0.5,
                          lambda x: surf(x) + crust_th + 6 + cw(x)), fill="#7c776f", opacity=0.25)

    # Surface craterlets and pebbles.
    avoid = (250, 760) if kind == "crater" else (430, 570) if kind in ("mine", "rocks") else (-1, -1)
    spots = []
    for _ in range(rng.randint(3, 5)):
        x = rng.uniform(80, W - 80)
        if avoid[0] < x < avoid[1] or any(abs(x - s) < 90 for s in spots):
            continue
        spots.append(x)
        craterlet(svg, x, surf(x) + 11, rng.uniform(14, 30))

    # Sunlit rim along the walking surface.
    svg.path(poly_path(surface_pts, close=False), stroke=RIM, sw=5, extra='stroke-linecap="butt"')
    svg.path(poly_path([(x, y + 6) for x, y in surface_pts], close=False), stroke="#ffffff", sw=2, opacity=0.2,
             extra='stroke-linecap="butt"')
    n_pebbles = {"flat2": 14, "rocks": 9, "bumpy": 10, "crater": 8}.get(kind, 5)
    for _ in range(n_pebbles):
        x = rng.uniform(40, W - 40)
        if avoid[0] < x < avoid[1]:
            continue
        r = rng.uniform(4, 9) if kind != "flat2" else rng.uniform(5, 13)
        pebble(svg, pebble_grad, x, surf(x) - r * 0.35, r * 1.25, r * 0.8, rng)

    if kind == "crater":
        # Floor dust and rubble on the rims.
        for x in (455, 520, 585):
            pebble(svg, pebble_grad, x + rng.uniform(-10, 10), surf(x) - 4, rng.uniform(7, 12), 6, rng)
        for x in (285, 300, 705, 725):
            pebble(svg, pebble_grad, x, surf(x) - 3, rng.uniform(5, 9), 5, rng)
    if kind == "mine":
        # Disturbed soil around the buried mine.
        for dx in (-58, -40, 42, 60):
            x = 500 + dx
            pebble(svg, pebble_grad, x, surf(x) - 2, rng.uniform(4, 6), 3.5, rng)
        svg.ellipse(500, 104, 48, 7, fill="#5e5a53", opacity=0.45)
    if kind == "rocks":
        # A rock outcrop to jump over, sitting on the surface at the piece's middle.
        svg.ellipse(520, 101, 70, 9, fill="#2c2a27", opacity=0.4)
        rock_grad = svg.radial(470, 40, 120, [(0, "#d9d3c7"), (0.45, "#9d978c"), (1, "#5a564d")], name="rock")
        outline = [(428, 106), (434, 78), (452, 52), (482, 36), (512, 40), (540, 54), (560, 78), (572, 106)]
        svg.path(poly_path(outline), fill=rock_grad, stroke="#3b3834", sw=4)
        svg.poly([(482, 36), (512, 40), (540, 54), (508, 62), (470, 56)], fill="#f4efe5", opacity=0.35)
        svg.poly([(540, 54), (560, 78), (572, 106), (530, 106), (522, 76), (508, 62)], fill="#2d2b27", opacity=0.35)
        svg.polyline([(470, 56), (508, 62), (522, 76), (530, 106)], stroke="#3b3834", sw=2.5, opacity=0.7)
        svg.polyline([(452, 52), (470, 56), (462, 84), (470, 106)], stroke="#3b3834", sw=2, opacity=0.5)
        pebble(svg, pebble_grad, 585, 99, 14, 9, rng)
        pebble(svg, pebble_grad, 418, 100, 10, 7, rng)

    # The walking line, for the details the maps draw along it.
    svg.surface = surf
    svg.reference = ref
    return svg


GROUND = [
    ("ground_flat", "flat"), ("ground_flat2", "flat2"), ("ground_rise", "rise"), ("ground_fall", "fall"),
    ("ground_crater", "crater"), ("ground_mine_base", "mine"), ("ground_rocks", "rocks"),
    ("ground_bumpy", "bumpy"),
]


# ---------------------------------------------------------------------------------------------
# Hills and far mountains: a full-width base band with mounds that never touch the edges, so the
# pieces join in any order (and still look right where they overlap).

def bell(t):
    """1 at t = 0, 0 with zero slope at |t| >= 1."""
    return 0.0 if abs(t) >= 1 else math.cos(math.pi * t / 2) ** 2


def ridge_layer(svg, width, base_y, mounds, lit, mid, shade, rim, rim_w, rng, jag=0.0, bottom=None, soft=False):
    for c, half, height in mounds:
        n = 60 if jag == 0 else 14
        p = []
        jags = [rng.uniform(-1, 1) for _ in range(n + 1)]
        for i in range(n + 1):
            t = -1 + 2 * i / n
            j = jag * height * jags[i] * (1 - abs(t)) * 0.10
            p.append((c + t * half, base_y - height * (bell(t) ** 0.9) + j))
        stops = [(0, lit), (0.5, mid), (1, shade)] if soft else [(0, lit), (0.45, mid), (0.55, shade), (1, shade)]
        g = svg.linear(c - half, 0, c + half, 0, stops, name="mound")
        lower = bottom if bottom is not None else base_y + 28
        svg.path(poly_path(p + [(c + half, lower), (c - half, lower)]), fill=g)
        # Light catches the left flank's ridge line.
        top_left = [pt for pt in p if pt[0] <= c + half * 0.05 and pt[1] < base_y - 3]
        if len(top_left) > 2:
            svg.path(poly_path(top_left, close=False), stroke=rim, sw=rim_w, opacity=0.75)


def hill_piece(index):
    w, h = 620, 400
    rng = seeded(f"hills_{index}")
    svg = Svg(w, h, prefix="h")
    base_y = 250
    layouts = {
        0: [(330, 250, 170), (170, 140, 95), (480, 120, 70)],
        1: [(210, 190, 135), (430, 170, 110), (320, 110, 60)],
        2: [(300, 280, 120), (150, 120, 150), (470, 130, 85)],
    }
    band = svg.linear(0, base_y, 0, h, [(0, "#4a5573"), (0.5, "#424c69"), (1, "#363f5a")], name="band")
    svg.rect(0, base_y - 1, w, h - base_y + 1, fill=band)
    mounds = sorted(layouts[index], key=lambda m: -m[2])
    for c, half, height in mounds:
        ridge_layer(svg, w, base_y, [(c, half, height)], "#6e7a9a", "#5f6a89", "#4b5573", "#8e9abb", 3, rng,
                    jag=0.35, bottom=base_y + 2, soft=True)
        # Craters on the slopes, drawn with their own mound so nearer mounds cover them.
        for _ in range(3):
            x = c + rng.uniform(-0.5, 0.45) * half
            top = base_y - height * bell((x - c) / half)
            rx = half * rng.uniform(0.06, 0.14)
            y = top + (base_y - top) * rng.uniform(0.3, 0.7)
            if y - rx * 0.3 < top + 8:
                continue
            svg.ellipse(x, y, rx, rx * 0.3, fill="#3d4661", opacity=0.55)
            svg.path(f"M{fmt(x - rx)},{fmt(y)} A{fmt(rx)},{fmt(rx * 0.3)} 0 0 0 {fmt(x + rx)},{fmt(y)}",
                     stroke="#8591b0", sw=2, opacity=0.6)
        for _ in range(2):
            x = c + rng.uniform(-0.6, 0.6) * half
            y = base_y - height * bell((x - c) / half) * rng.uniform(0.05, 0.25)
            svg.ellipse(x, y, rng.uniform(4, 8), rng.uniform(2.5, 4), fill="#7b87a6", opacity=0.7)
    haze = svg.linear(0, base_y - 80, 0, base_y + 3, [(0, "#4a5573", 0.0), (1, "#4a5573", 1.0)], name="haze")
    svg.rect(0, base_y - 80, w, 83, fill=haze)
    # Strata lines and grit in the band (full width, so they continue across the seams).
    svg.rect(0, base_y + 45, w, 10, fill="#3a4360", opacity=0.6)
    svg.rect(0, base_y + 95, w, 18, fill="#313953", opacity=0.6)
    for _ in range(26):
        x = rng.uniform(15, w - 15)
        y = rng.uniform(base_y + 15, h - 10)
        svg.ellipse(x, y, rng.uniform(3, 9), rng.uniform(2, 4), fill="#2d3550", opacity=0.6)
    return svg


def far_piece(index):
    w, h = 1280, 500
    rng = seeded(f"far_{index}")
    svg = Svg(w, h, prefix="f")
    base_y = 390
    layouts = {
        0: [(300, 260, 300), (640, 200, 220), (930, 300, 330), (470, 140, 150), (1100, 140, 130)],
        1: [(260, 220, 240), (560, 280, 340), (880, 230, 260), (1080, 150, 150), (400, 120, 120)],
        2: [(350, 330, 290), (760, 240, 360), (1020, 200, 200), (170, 130, 140), (560, 120, 130)],
    }
    mounds = sorted(layouts[index], key=lambda m: -m[2])
    ridge_layer(svg, w, base_y, mounds, "#414a7a", "#343c68", "#282f55", "#6a75a8", 3, rng, jag=1.0)
    band = svg.linear(0, base_y - 5, 0, h, [(0, "#2c335a"), (1, "#252b4d")], name="band")
    svg.rect(0, base_y - 1, w, h - base_y + 1, fill=band)
    haze = svg.linear(0, base_y - 170, 0, base_y + 20, [(0, "#5a66a0", 0.0), (0.8, "#46508a", 0.55),
                                                        (1, "#2c335a", 1.0)], name="haze")
    svg.rect(0, base_y - 170, w, 190, fill=haze)
    return svg


# ---------------------------------------------------------------------------------------------
# Sky

def far_planet():
    w, h = 680, 420
    svg = Svg(w, h, prefix="p")
    cx, cy, R = 340, 210, 140
    ro_x, ro_y, ri_x, ri_y = 310, 72, 200, 44
    tilt = -14

    ring = svg.linear(-ro_x, 0, ro_x, 0, [(0, "#8a7a64", 0.5), (0.2, "#d9c7a2"), (0.5, "#f1e2bf"), (0.8, "#cdb690"),
                                          (1, "#8a7a64", 0.5)], name="ring")
    gap_col = "#6f6250"

    # Back half of the ring (upper in the planet's frame).
    svg.group(f"translate({cx} {cy}) rotate({tilt})")
    svg.path(f"M{-ro_x},0 A{ro_x},{ro_y} 0 0 1 {ro_x},0 L{ri_x},0 A{ri_x},{ri_y} 0 0 0 {-ri_x},0 Z", fill=ring,
             opacity=0.85)
    mid_x, mid_y = 250, 58
    svg.path(f"M{-mid_x},0 A{mid_x},{mid_y} 0 0 1 {mid_x},0", stroke=gap_col, sw=6, opacity=0.7)
    svg.end()

    # The planet: banded disc, lit from the upper left.
    svg.group(f"translate({cx} {cy}) rotate({tilt})")
    disc = svg.radial(-50, -55, 230, [(0, "#f6d9a3"), (0.45, "#d99a5b"), (1, "#8a4c2c")], name="disc")
    svg.circle(0, 0, R, fill=disc)
    bands = [(-95, -70, "#b56a3c", 0.55), (-40, -22, "#f3d3a0", 0.45), (5, 30, "#a95a33", 0.5),
             (55, 66, "#f0c894", 0.4), (88, 112, "#9c5230", 0.5)]
    xs = [-R + i * 4 for i in range(int(2 * R / 4) + 1)]
    for a, b, col, op in bands:
        top = [(x, max(a + 10 * (1 - (x / R) ** 2), -math.sqrt(max(R * R - x * x, 0)))) for x in xs]
        bot = [(x, min(b + 10 * (1 - (x / R) ** 2), math.sqrt(max(R * R - x * x, 0)))) for x in xs]
        keep = [i for i in range(len(xs)) if top[i][1] < bot[i][1]]
        if len(keep) > 2:
            svg.path(poly_path([top[i] for i in keep] + [bot[i] for i in reversed(keep)]), fill=col, opacity=op)
    night = svg.radial(-60, -60, 300, [(0, "#000000", 0.0), (0.55, "#000000", 0.0), (0.8, "#10081a", 0.55),
                                       (1, "#10081a", 0.85)], name="night")
    svg.circle(0, 0, R, fill=night)
    svg.circle(0, 0, R - 1.5, stroke="#ffe9c4", sw=3, opacity=0.35)
    # Ring shadow on the disc.
    svg.path(f"M{-R},-6 A{R},{ro_y * 0.55} 0 0 0 {R},-6", stroke="#3a1f14", sw=10, opacity=0.35)
    svg.end()

    # Front half of the ring.
    svg.group(f"translate({cx} {cy}) rotate({tilt})")
    svg.path(f"M{-ro_x},0 A{ro_x},{ro_y} 0 0 0 {ro_x},0 L{ri_x},0 A{ri_x},{ri_y} 0 0 1 {-ri_x},0 Z", fill=ring)
    svg.path(f"M{-mid_x},0 A{mid_x},{mid_y} 0 0 0 {mid_x},0", stroke=gap_col, sw=6, opacity=0.8)
    svg.end()
    # A faint glow around it.
    glow = svg.radial(cx, cy, 230, [(0, "#ffb070", 0.0), (0.6, "#ffb070", 0.0), (0.64, "#ffb070", 0.14),
                                    (1, "#ffb070", 0.0)], name="glow")
    svg.circle(cx, cy, 230, fill=glow)
    return svg


def stars():
    w, h = 1280, 720
    rng = seeded("stars")
    svg = Svg(w, h, prefix="s")
    # A faint band of the galaxy across the sky.
    for i in range(7):
        t = i / 6
        x, y = 80 + t * 1120, 120 + t * 260 + rng.uniform(-30, 30)
        g = svg.radial(x, y, 260, [(0, "#6a6fc8", 0.16), (1, "#6a6fc8", 0.0)], name="neb")
        svg.circle(x, y, 260, fill=g)
    cols = ["#ffffff", "#dfe8ff", "#fff3d6", "#cfe0ff"]
    for _ in range(260):
        x, y = rng.uniform(3, w - 3), rng.uniform(3, h - 3) ** 1.0
        y = h * (rng.random() ** 1.35)
        r = rng.choice([0.9, 1.1, 1.3, 1.6, 2.0])
        svg.circle(x, y, r, fill=rng.choice(cols), opacity=rng.uniform(0.45, 1.0))
    for _ in range(14):
        x, y = rng.uniform(20, w - 20), h * (rng.random() ** 1.6)
        size = rng.uniform(6, 11)
        g = svg.radial(x, y, size * 1.6, [(0, "#ffffff", 0.6), (1, "#aabbff", 0.0)], name="glint")
        svg.circle(x, y, size * 1.6, fill=g)
        svg.poly(star_points(x, y, size, size * 0.16, 4), fill="#ffffff", opacity=0.9)
        svg.circle(x, y, 1.8, fill="#ffffff")
    return svg


def _thin(svg):
    """Drops the points of straight-line paths that lie within half a unit of the line through
    their neighbours (a hundredth of a pixel row at 1080 lines): the files shrink by half and look
    the same; the end points, and so the seams, stay."""
    import maps_common
    return maps_common.simplify(svg, tolerance=0.5)


def build(out):
    for name, kind in GROUND:
        _thin(ground_piece(name, kind)).save(f"{out}/ground/{name}.svg")
    for i in range(3):
        _thin(hill_piece(i)).save(f"{out}/background/hills_{i}.svg")
        _thin(far_piece(i)).save(f"{out}/farbackground/far_mountains_{i}.svg")
    far_planet().save(f"{out}/farbackground/far_planet.svg")
    stars().save(f"{out}/farbackground/stars.svg")
