"""Shared drawing for the maps after the first: each map's ground set is the Regolith ground of
landscape.py drawn again under the map's own name (so its pebbles and strata differ), recoloured
through the map's palette ramp and finished with the map's own surface details; hills and far
ranges keep the same seam rules (a full-width flat band, features clear of the edges), so any
piece of a layer joins any other in any order.

A map module calls ground_set, background and far pieces with its theme and writes them under
sprites/maps/<map>/.
"""

import math

import landscape
from landscape import W, H, SURFACE, smoothstep, edge_env, wave, bell
from svglib import Svg, seeded, poly_path, smooth_path, blob, star_points, fmt, mix

# ---------------------------------------------------------------------------------------------
# Colour: every colour of a drawing is moved onto the map's ramp by its brightness, so light and
# shade stay where the original drawing put them.


def _rgb(c):
    return [int(c[i:i + 2], 16) for i in (1, 3, 5)]


def luma(c):
    r, g, b = _rgb(c)
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0


def ramp_colour(ramp, t):
    t = min(1.0, max(0.0, t))
    for (t0, c0), (t1, c1) in zip(ramp, ramp[1:]):
        if t0 <= t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0) if t1 > t0 else 0)
    return ramp[-1][1]


def recolour(svg, ramp, lo=0.12, hi=1.0):
    """Maps every #rrggbb colour of SVG (shapes and gradients) through RAMP by brightness."""
    import re

    def sub(m):
        t = (luma(m.group(0)) - lo) / (hi - lo)
        return ramp_colour(ramp, t)
    pattern = re.compile(r"#[0-9a-fA-F]{6}\b")
    svg.defs = [pattern.sub(sub, d) for d in svg.defs]
    svg.body = [pattern.sub(sub, b) for b in svg.body]
    return svg


# ---------------------------------------------------------------------------------------------
# Size: straight-line paths are drawn with a point every few units; points that lie within a
# unit of the line through their neighbours are dropped (Ramer-Douglas-Peucker), which keeps the
# end points (and so the seams) and changes nothing a player can see.

_NUM = r"-?[0-9]+(?:\.[0-9]+)?"


def _rdp(points, tolerance):
    if len(points) < 3:
        return points
    (x0, y0), (x1, y1) = points[0], points[-1]
    dx, dy = x1 - x0, y1 - y0
    norm = math.hypot(dx, dy) or 1e-9
    worst, index = -1.0, 0
    for i in range(1, len(points) - 1):
        x, y = points[i]
        d = abs(dy * (x - x0) - dx * (y - y0)) / norm if (dx or dy) else math.hypot(x - x0, y - y0)
        if d > worst:
            worst, index = d, i
    if worst <= tolerance:
        return [points[0], points[-1]]
    return _rdp(points[:index + 1], tolerance)[:-1] + _rdp(points[index:], tolerance)


def simplify(svg, tolerance=1.5):
    """Drops needless points of the straight-line paths and polygons of SVG."""
    import re
    from svglib import fmt as f
    line_path = re.compile(r'd="M(' + _NUM + ',' + _NUM + r'(?: L' + _NUM + ',' + _NUM + r')+)( Z)?"')
    point_list = re.compile(r'points="([-0-9., ]+)"')

    def pairs(text, sep):
        out = []
        for item in text.split(sep):
            item = item.strip()
            if item:
                a, b = item.split(",")
                out.append((float(a), float(b)))
        return out

    def path(m):
        pts = _rdp(pairs(m.group(1), " L"), tolerance)
        return 'd="M' + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + (m.group(2) or "") + '"'

    def poly(m):
        pts = _rdp(pairs(m.group(1), " "), tolerance)
        return 'points="' + " ".join(f"{f(x)},{f(y)}" for x, y in pts) + '"'
    svg.body = [point_list.sub(poly, line_path.sub(path, b)) for b in svg.body]
    return svg


# ---------------------------------------------------------------------------------------------
# Pieces every map draws the same way

def themed_ground(map_name, name, ramp, detail):
    """Ground piece NAME of the map MAP_NAME: Classic's piece of that kind recoloured to RAMP,
    with DETAIL(svg, kind, rng) drawn over it from a generator seeded by the piece's name."""
    kind = dict(landscape.GROUND)[name]
    s = landscape.ground_piece(f"{map_name}_{name}", kind)
    recolour(s, ramp)
    detail(s, kind, seeded(f"{map_name}_{name}_detail"))
    return s


def icon_sky(prefix, top, bottom):
    """A map browser icon (512 x 288) with its sky drawn: a gradient from TOP to BOTTOM."""
    svg = Svg(512, 288, prefix=prefix)
    sky = svg.linear(0, 0, 0, 288, [(0, top), (1, bottom)], name="sky")
    svg.rect(0, 0, 512, 288, fill=sky)
    return svg


def icon_hills(svg, hill):
    """The three hill pieces HILL(i) across an icon's middle."""
    for i in range(3):
        svg.embed(hill(i), f"translate({i * 186} 140) scale(0.3)")


# ---------------------------------------------------------------------------------------------
# Ground

GROUND_KINDS = landscape.GROUND  # (file name, kind)


def reference(kind):
    """Where the strata run under the surface of a piece of KIND (slopes, not pits)."""
    return landscape.reference(kind)


def clear_of_hole(kind):
    """The stretch of a piece that holds its pit, mine or outcrop: no detail is drawn there."""
    return {"crater": (240, 770), "mine": (420, 580), "rocks": (410, 600)}.get(kind, (-1, -1))


def surface_of(svg, kind):
    """The walking line of the piece drawn in SVG (bumps, pits and hollows included)."""
    return getattr(svg, "surface", None) or reference(kind)


def ground_set(theme, out):
    """Writes the map's eight ground pictures: landscape's shapes, the theme's ramp and details."""
    for name, kind in GROUND_KINDS:
        svg = landscape.ground_piece(f"{theme['name']}_{name}", kind)
        recolour(svg, theme["ground_ramp"])
        rng = seeded(f"{theme['name']}_{name}_detail")
        theme["ground_detail"](svg, kind, rng)
        simplify(svg).save(f"{out}/maps/{theme['name']}/{name}.svg")


# Bands that start this close under the walking line are a crust on it (snow, moss, plating, a
# glowing edge): they follow the surface into every dip and pit. Deeper ones are strata: they
# follow the slopes and bend down under a pit, as the strata of the ground do.
CRUST_DEPTH = 50
STRATA_UNDER_SURFACE = 30


def band_along(svg, kind, top_depth, bottom_depth, fill, opacity=1.0, wobble=None):
    """A band across the piece's whole width (so it continues over every seam), TOP_DEPTH to
    BOTTOM_DEPTH under the walking line (a crust) or under the reference level (strata);
    WOBBLE, a function that is 0 at both edges, waves its lower edge."""
    surf = surface_of(svg, kind)
    ref = reference(kind)
    xs = [i * 5 for i in range(W // 5 + 1)]
    thickness = bottom_depth - top_depth
    if top_depth < CRUST_DEPTH:
        top = [(x, surf(x) + top_depth) for x in xs]
        bottom = [(x, surf(x) + bottom_depth + (wobble(x) if wobble else 0)) for x in reversed(xs)]
    else:
        def upper(x):
            return max(ref(x) + top_depth, surf(x) + STRATA_UNDER_SURFACE)
        top = [(x, upper(x)) for x in xs]
        bottom = [(x, upper(x) + thickness + (wobble(x) if wobble else 0)) for x in reversed(xs)]
    svg.path(poly_path(top + bottom), fill=fill, opacity=opacity)


def spots(rng, kind, count, margin=60, gap=70):
    """COUNT places along the piece, clear of its seams and its pit."""
    lo, hi = clear_of_hole(kind)
    found = []
    for _ in range(count * 8):
        if len(found) == count:
            break
        x = rng.uniform(margin, W - margin)
        if lo - 20 < x < hi + 20 or any(abs(x - f) < gap for f in found):
            continue
        found.append(x)
    return sorted(found)


# ---------------------------------------------------------------------------------------------
# Hills (6.2 x 4, band from y 250) and far ranges (12.8 x 5, band from y 390)

HILL_W, HILL_H, HILL_BASE = 620, 400, 250
FAR_W, FAR_H, FAR_BASE = 1280, 500, 390


def flat_band(svg, w, h, base_y, top, bottom, lines=()):
    band = svg.linear(0, base_y, 0, h, [(0, top), (1, bottom)], name="band")
    svg.rect(0, base_y - 1, w, h - base_y + 1, fill=band)
    for y, th, col, op in lines:
        svg.rect(0, base_y + y, w, th, fill=col, opacity=op)


def mound(svg, c, half, height, base_y, lit, mid, shade, rng, jag=0.0, rim=None, cap=None, cap_depth=0.25):
    """A mound centred at C with flanks that meet the band with zero slope; CAP whitens its top."""
    n = 40 if jag == 0 else 16
    jags = [rng.uniform(-1, 1) for _ in range(n + 1)]
    p = []
    for i in range(n + 1):
        t = -1 + 2 * i / n
        p.append((c + t * half, base_y - height * (bell(t) ** 0.9) + jag * height * jags[i] * (1 - abs(t)) * 0.1))
    g = svg.linear(c - half, 0, c + half, 0, [(0, lit), (0.5, mid), (1, shade)], name="mound")
    svg.path(poly_path(p + [(c + half, base_y + 3), (c - half, base_y + 3)]), fill=g)
    if cap:
        top_y = base_y - height
        cut = top_y + height * cap_depth
        cap_pts = [(x, y) for x, y in p if y < cut]
        if len(cap_pts) > 2:
            wav = [(x, cut - abs(math.sin(x * 0.09)) * height * 0.06) for x, _ in reversed(cap_pts)]
            svg.path(poly_path(cap_pts + wav), fill=cap, opacity=0.95)
    if rim:
        left = [pt for pt in p if pt[0] <= c and pt[1] < base_y - 3]
        if len(left) > 2:
            svg.path(poly_path(left, close=False), stroke=rim, sw=3, opacity=0.7)
    return p


def haze(svg, w, base_y, colour, height, alpha=0.8):
    g = svg.linear(0, base_y - height, 0, base_y + 3, [(0, colour, 0.0), (1, colour, alpha)], name="haze")
    svg.rect(0, base_y - height, w, height + 3, fill=g)


def windows(svg, rng, x, y, w, h, lit, dark, cols=3, rows=6, chance=0.55):
    cw, rh = w / (cols * 2 + 1), h / (rows * 2 + 1)
    for r in range(rows):
        for k in range(cols):
            on = rng.random() < chance
            svg.rect(x + cw * (1 + 2 * k), y + rh * (1 + 2 * r), cw, rh, fill=lit if on else dark,
                     opacity=0.95 if on else 0.7)


def tower(svg, rng, x, base_y, w, h, body, edge, lit, dark, broken=False, antenna=True):
    """A tower standing on the band; BROKEN gives it a jagged, fallen top."""
    top = base_y - h
    if broken:
        k = rng.randint(3, 5)
        pts_top = [(x + w * i / k, top + rng.uniform(0, h * 0.25)) for i in range(k + 1)]
        shape = [(x, base_y + 2)] + pts_top + [(x + w, base_y + 2)]
        svg.poly(shape, fill=body)
        svg.polyline(pts_top, stroke=edge, sw=2, opacity=0.8)
        windows(svg, rng, x, top + h * 0.28, w, h * 0.65, lit, dark, cols=max(1, int(w // 22)),
                rows=max(2, int(h // 30)), chance=0.2)
    else:
        g = svg.linear(x, 0, x + w, 0, [(0, edge), (0.35, body), (1, mix(body, "#000000", 0.35))], name="tw")
        svg.rect(x, top, w, h + 2, fill=g)
        svg.rect(x - 3, top - 6, w + 6, 8, fill=edge)
        windows(svg, rng, x, top + 6, w, h - 10, lit, dark, cols=max(1, int(w // 22)), rows=max(2, int(h // 26)))
        if antenna:
            svg.line(x + w / 2, top - 6, x + w / 2, top - 40, stroke=edge, sw=3)
            svg.circle(x + w / 2, top - 42, 4, fill=lit)


def dome(svg, cx, base_y, r, glass, frame, glow=None, ribs=5):
    if glow:
        g = svg.radial(cx, base_y, r * 1.6, [(0, glow, 0.35), (1, glow, 0.0)], name="dglow")
        svg.circle(cx, base_y, r * 1.6, fill=g)
    g = svg.radial(cx - r * 0.35, base_y - r * 0.6, r * 1.3, [(0, mix(glass, "#ffffff", 0.55)), (0.5, glass),
                                                               (1, mix(glass, "#000000", 0.45))], name="dome")
    svg.path(f"M{fmt(cx - r)},{fmt(base_y + 2)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(cx + r)},{fmt(base_y + 2)} Z", fill=g)
    for i in range(1, ribs):
        a = math.pi * i / ribs
        svg.path(f"M{fmt(cx)},{fmt(base_y - r)} Q{fmt(cx - math.cos(a) * r * 1.1)},{fmt(base_y - r * 0.55)} "
                 f"{fmt(cx - math.cos(a) * r)},{fmt(base_y)}", stroke=frame, sw=2, opacity=0.7)
    svg.path(f"M{fmt(cx - r)},{fmt(base_y + 2)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(cx + r)},{fmt(base_y + 2)}",
             stroke=frame, sw=3)
    svg.rect(cx - r - 4, base_y - 4, 2 * r + 8, 8, fill=frame)


def virus_blob(svg, x, y, r, body="#7be05a", dark="#2f7a2a", spikes=9, rng=None):
    """A virus: a spiked ball with a lit face."""
    for i in range(spikes):
        a = math.tau * i / spikes + (rng.uniform(0, 0.3) if rng else 0)
        x1, y1 = x + math.cos(a) * r, y + math.sin(a) * r
        x2, y2 = x + math.cos(a) * r * 1.45, y + math.sin(a) * r * 1.45
        svg.line(x1, y1, x2, y2, stroke=dark, sw=max(1.5, r * 0.18))
        svg.circle(x2, y2, max(1.5, r * 0.17), fill=body)
    g = svg.radial(x - r * 0.35, y - r * 0.35, r * 1.4, [(0, mix(body, "#ffffff", 0.45)), (0.6, body), (1, dark)],
                   name="vir")
    svg.circle(x, y, r, fill=g)
    svg.circle(x + r * 0.25, y + r * 0.1, r * 0.22, fill=dark, opacity=0.6)
    svg.circle(x - r * 0.3, y + r * 0.3, r * 0.14, fill=dark, opacity=0.5)


def pine(svg, x, base_y, h, green, dark, snow=None):
    svg.rect(x - h * 0.04, base_y - h * 0.18, h * 0.08, h * 0.2, fill="#4a3526")
    for k in range(3):
        top = base_y - h + k * h * 0.22
        half = h * (0.16 + 0.1 * k)
        bottom = top + h * 0.42
        svg.poly([(x, top), (x + half, bottom), (x - half, bottom)], fill=green if k % 2 == 0 else dark)
        if snow:
            svg.poly([(x, top), (x + half * 0.45, top + h * 0.19), (x + half * 0.1, top + h * 0.16),
                      (x - half * 0.2, top + h * 0.2), (x - half * 0.45, top + h * 0.19)], fill=snow, opacity=0.95)


def canopy_reach(h):
    """How far the crowns of a canopy tree H tall spread to either side of its trunk."""
    return h * 0.62


def clear_of_edges(x, reach, w, margin=6):
    """X moved so that a shape spreading REACH to either side stays inside a picture W wide."""
    return min(max(x, reach + margin), w - reach - margin)


def canopy_tree(svg, rng, x, base_y, h, leaf, dark, trunk="#3b2a1c"):
    svg.path(poly_path([(x - h * 0.05, base_y + 2), (x - h * 0.03, base_y - h * 0.6), (x + h * 0.03, base_y - h * 0.6),
                        (x + h * 0.06, base_y + 2)]), fill=trunk)
    for i in range(5):
        cx = x + rng.uniform(-0.3, 0.3) * h
        cy = base_y - h * rng.uniform(0.62, 0.95)
        r = h * rng.uniform(0.16, 0.26)
        g = svg.radial(cx - r * 0.3, cy - r * 0.4, r * 1.5, [(0, mix(leaf, "#ffffff", 0.25)), (0.6, leaf),
                                                              (1, dark)], name="leaf")
        svg.path(blob(cx, cy, r, r * 0.8, rng, wobble=0.2), fill=g)


def crystal(svg, x, base_y, h, w, light, dark, edge):
    tip = (x + w * 0.1, base_y - h)
    left = [(x - w / 2, base_y + 2), (x - w * 0.4, base_y - h * 0.7), tip]
    right = [tip, (x + w * 0.45, base_y - h * 0.65), (x + w / 2, base_y + 2)]
    svg.poly(left + [(x + w * 0.05, base_y + 2)], fill=light)
    svg.poly(right + [(x + w * 0.05, base_y + 2)], fill=dark)
    svg.polyline(left + right[1:], stroke=edge, sw=2.5, opacity=0.9)


def icon_frame(svg, colour):
    svg.rect(3, 3, 506, 282, stroke=colour, sw=6)


# ---------------------------------------------------------------------------------------------
# Animated props: a looping sprite sequence for LampAnimator


def snowfall_frames(name, frames, w, h, flakes, colour="#ffffff"):
    """FRAMES pictures of snow falling over W x H: frame k moves every flake down by a third
    (a quarter, ...) of the lattice's period, so the sequence loops."""
    rng = seeded(name)
    period = 120
    base = [(rng.uniform(8, w - 8), rng.uniform(0, period), rng.uniform(1.6, 4.2), rng.uniform(0.5, 1.0))
            for _ in range(flakes)]
    out = []
    for k in range(frames):
        svg = Svg(w, h, prefix=f"sn{k}")
        for x, y0, r, op in base:
            y = y0 + period * k / frames
            while y < h:
                dx = 6 * math.sin((y + x) * 0.05)
                # A flake leaves the picture whole (one the edge would cut is not drawn).
                if r + 2 < x + dx < w - r - 2 and r + 2 < y < h - r - 2:
                    svg.circle(x + dx, y, r, fill=colour, opacity=op)
                y += period
        out.append(svg)
    return out
