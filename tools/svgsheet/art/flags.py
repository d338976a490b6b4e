"""Flags of the language browser: one per offered language, 300 x 200, flat colours in a dark
frame. A flag stands for the language, so each is the one players expect for it, kept simple
(no coats of arms): the Union Flag for English and the pan-Arab colours for Arabic."""

import math

from svglib import Svg, star_points, fmt

W, H = 300, 200
OUTLINE = "#1b1d2a"


def flag(prefix):
    return Svg(W, H, prefix=prefix)


def finish(svg):
    sheen = svg.linear(0, 0, 0, H * 0.55, [(0, "#ffffff", 0.28), (1, "#ffffff", 0.0)], name="sh")
    svg.rect(0, 0, W, H * 0.55, fill=sheen)
    svg.rect(3, 3, W - 6, H - 6, stroke=OUTLINE, sw=6)
    return svg


def stripes(prefix, colours, vertical):
    svg = flag(prefix)
    n = len(colours)
    for i, c in enumerate(colours):
        if vertical:
            svg.rect(W * i / n, 0, W / n + 0.5, H, fill=c)
        else:
            svg.rect(0, H * i / n, W, H / n + 0.5, fill=c)
    return svg


def band(p, q, a, b, sx, sy):
    """The strip beside the line P-Q between perpendicular offsets A and B (flag units of 60 x 30),
    scaled to the picture."""
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    corners = [(p[0] + nx * a, p[1] + ny * a), (q[0] + nx * a, q[1] + ny * a),
               (q[0] + nx * b, q[1] + ny * b), (p[0] + nx * b, p[1] + ny * b)]
    return [(x * sx, y * sy) for x, y in corners]


def english():
    # The Union Flag, drawn on its own 60 x 30 grid stretched to the picture.
    svg = flag("fen")
    sx, sy = W / 60, H / 30
    svg.rect(0, 0, W, H, fill="#012169")
    centre = (30, 15)
    corners = [(0, 0), (60, 0), (60, 30), (0, 30)]
    for c in corners:
        svg.poly(band(c, centre, -3, 3, sx, sy), fill="#ffffff")
    # The red saltire is counterchanged: in each quarter it keeps to one side of the diagonal,
    # turning like a pinwheel (below it in the upper hoist quarter).
    red = "#c8102e"
    svg.poly(band((0, 0), centre, 0, 2, sx, sy), fill=red)
    svg.poly(band((60, 0), centre, 0, 2, sx, sy), fill=red)
    svg.poly(band((60, 30), centre, 0, 2, sx, sy), fill=red)
    svg.poly(band((0, 30), centre, 0, 2, sx, sy), fill=red)
    svg.rect(25 * sx, 0, 10 * sx, H, fill="#ffffff")
    svg.rect(0, 10 * sy, W, 10 * sy, fill="#ffffff")
    svg.rect(27 * sx, 0, 6 * sx, H, fill=red)
    svg.rect(0, 12 * sy, W, 6 * sy, fill=red)
    return finish(svg)


def turkish():
    svg = flag("ftr")
    svg.rect(0, 0, W, H, fill="#e30a17")
    g = H
    svg.circle(0.5 * g, H / 2, 0.25 * g, fill="#ffffff")
    svg.circle(0.5625 * g, H / 2, 0.2 * g, fill="#e30a17")
    star = star_points(0.5625 * g + 0.2 * g + g / 30 + 0.125 * g, H / 2, 0.125 * g, 0.125 * g * 0.382, 5, rot=180)
    svg.poly(star, fill="#ffffff")
    return finish(svg)


def arabic():
    # The pan-Arab colours, shared by the Arabic-speaking countries rather than one of them.
    svg = stripes("far", ["#000000", "#007a3d", "#ffffff"], vertical=False)
    svg.poly([(0, 0), (W * 0.4, H / 2), (0, H)], fill="#ce1126")
    return finish(svg)


FLAGS = {
    "english": english,
    "french": lambda: finish(stripes("ffr", ["#002395", "#ffffff", "#ed2939"], vertical=True)),
    "german": lambda: finish(stripes("fde", ["#000000", "#dd0000", "#ffce00"], vertical=False)),
    "italian": lambda: finish(stripes("fit", ["#009246", "#ffffff", "#ce2b37"], vertical=True)),
    "polish": lambda: finish(stripes("fpl", ["#ffffff", "#dc143c"], vertical=False)),
    "russian": lambda: finish(stripes("fru", ["#ffffff", "#0039a6", "#d52b1e"], vertical=False)),
    "spanish": lambda: finish(stripes("fes", ["#aa151b", "#f1bf00", "#f1bf00", "#aa151b"], vertical=False)),
    "turkish": turkish,
    "arabic": arabic,
}


def build(out):
    for name, draw in FLAGS.items():
        draw().save(f"{out}/ui/flags/{name}.svg")
