"""Small helpers for writing the game's SVG art.

Only what SDL2_image's SVG renderer draws is produced: paths and basic shapes, strokes, opacity,
and linear/radial gradients whose coordinates are either in user space (gradientUnits=
"userSpaceOnUse") or percentages of the shape's bounding box. No text, <use>, clip paths, masks,
filters or patterns.
"""

import math
import os
import random


def fmt(v):
    """Short number for path data."""
    if abs(v - round(v)) < 0.005:
        return str(int(round(v)))
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def poly_path(points, close=True):
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return d + (" Z" if close else "")


def smooth_path(points, close=True, tension=1.0):
    """Catmull-Rom spline through the points, as cubic Bezier path data."""
    n = len(points)
    if n < 3:
        return poly_path(points, close)
    d = [f"M{fmt(points[0][0])},{fmt(points[0][1])}"]
    count = n if close else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if (close or i > 0) else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else points[n - 1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d.append(f"C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])} {fmt(p2[0])},{fmt(p2[1])}")
    if close:
        d.append("Z")
    return " ".join(d)


def blob(cx, cy, rx, ry, rng, wobble=0.15, count=9, phase=None):
    """Irregular rounded outline (rocks, puffs) as a closed smooth path."""
    phase = rng.uniform(0, math.tau) if phase is None else phase
    p = []
    for i in range(count):
        a = phase + math.tau * i / count
        k = 1 + rng.uniform(-wobble, wobble)
        p.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_path(p)


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    p = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        p.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return p


def rounded_rect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} H{fmt(x + w - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} V{fmt(y + r)} "
            f"A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{int(round(a[i] + (b[i] - a[i]) * t)):02x}" for i in range(3))


class Svg:
    """One SVG document; width/height equal to the viewBox (100 units = 1 world unit)."""

    def __init__(self, w, h, prefix=""):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.prefix = prefix
        self._ids = 0

    def uid(self, base):
        self._ids += 1
        return f"{self.prefix}{base}{self._ids}"

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1.0
            extra = f' stop-opacity="{fmt(op)}"' if op < 1.0 else ""
            out.append(f'<stop offset="{fmt(off * 100)}%" stop-color="{col}"{extra}/>')
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops, transform=None, name="lg"):
        """User-space linear gradient; returns the url() reference."""
        gid = self.uid(name)
        tr = f' gradientTransform="{transform}"' if transform else ""
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" '
                         f'y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}"{tr}>{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None, name="rg", transform=None):
        gid = self.uid(name)
        f = ""
        if fx is not None:
            f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        tr = f' gradientTransform="{transform}"' if transform else ""
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" '
                         f'cy="{fmt(cy)}" r="{fmt(r)}"{f}{tr}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def bbox_linear(self, stops, vertical=True, name="bl", x1=0, y1=0, x2=None, y2=None):
        """Gradient in percentages of each shape's box: one definition serves many shapes."""
        gid = self.uid(name)
        if x2 is None:
            x2, y2 = (0, 100) if vertical else (100, 0)
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}%" y1="{fmt(y1)}%" x2="{fmt(x2)}%" '
                         f'y2="{fmt(y2)}%">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def bbox_radial(self, stops, cx=50, cy=50, r=50, name="br"):
        gid = self.uid(name)
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}%" cy="{fmt(cy)}%" r="{fmt(r)}%">'
                         f'{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def add(self, s):
        self.body.append(s)

    # Shapes -----------------------------------------------------------------------------------
    @staticmethod
    def _attrs(fill=None, stroke=None, sw=None, opacity=None, extra=""):
        a = []
        a.append(f'fill="{fill}"' if fill is not None else 'fill="none"')
        if stroke:
            a.append(f'stroke="{stroke}"')
            if sw is not None:
                a.append(f'stroke-width="{fmt(sw)}"')
            a.append('stroke-linejoin="round" stroke-linecap="round"')
        if opacity is not None and opacity < 1.0:
            a.append(f'opacity="{fmt(opacity)}"')
        if extra:
            a.append(extra)
        return " ".join(a)

    def path(self, d, fill=None, stroke=None, sw=None, opacity=None, extra=""):
        self.add(f'<path d="{d}" {self._attrs(fill, stroke, sw, opacity, extra)}/>')

    def poly(self, points, fill=None, stroke=None, sw=None, opacity=None, extra=""):
        self.add(f'<polygon points="{pts(points)}" {self._attrs(fill, stroke, sw, opacity, extra)}/>')

    def polyline(self, points, stroke, sw, opacity=None, extra=""):
        self.add(f'<polyline points="{pts(points)}" {self._attrs(None, stroke, sw, opacity, extra)}/>')

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, opacity=None, extra=""):
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {self._attrs(fill, stroke, sw, opacity, extra)}/>')

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, extra=""):
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                 f'{self._attrs(fill, stroke, sw, opacity, extra)}/>')

    def rect(self, x, y, w, h, fill=None, stroke=None, sw=None, rx=0, opacity=None, extra=""):
        r = f' rx="{fmt(rx)}" ry="{fmt(rx)}"' if rx else ""
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r} '
                 f'{self._attrs(fill, stroke, sw, opacity, extra)}/>')

    def line(self, x1, y1, x2, y2, stroke, sw, opacity=None, extra=""):
        self.add(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" '
                 f'{self._attrs(None, stroke, sw, opacity, extra)}/>')

    def group(self, transform=None, opacity=None):
        a = []
        if transform:
            a.append(f'transform="{transform}"')
        if opacity is not None and opacity < 1.0:
            a.append(f'opacity="{fmt(opacity)}"')
        self.add(f'<g {" ".join(a)}>')

    def end(self):
        self.add("</g>")

    def embed(self, other, transform):
        """Copies another drawing (with its gradients) into this one under a transform."""
        self.defs.extend(other.defs)
        self.add(f'<g transform="{transform}">')
        self.body.extend(other.body)
        self.add("</g>")

    def text(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(self.w)}" height="{fmt(self.h)}" '
                f'viewBox="0 0 {fmt(self.w)} {fmt(self.h)}">\n')
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text())


def seeded(name):
    """A random generator that gives the same art for the same sprite name."""
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))
