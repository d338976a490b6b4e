"""House promotion art: the two other games of the studio (Dunvary, the airship game among
floating isles, and Quillfen, the hedgehog hopping across a marsh), their store icons, the wide
picture the advert video drifts across, and the glyphs of the video and consent panels."""

import math

from svglib import Svg, seeded, smooth_path, rounded_rect_path, star_points, pts, fmt, blob

OUTLINE = "#1b1d2a"
GLYPH = "#ffffff"


# ---------------------------------------------------------------------------------------------
# Dunvary: an airship among floating isles at sunset

def dunvary_scene(svg, x0, w, h, name):
    rng = seeded(name)
    sky = svg.linear(0, 0, 0, h, [(0, "#2a1f5c"), (0.45, "#c2508a"), (0.78, "#ff9a52"), (1, "#ffd27a")], name="dsk")
    svg.rect(x0, 0, w, h, fill=sky)
    svg.circle(x0 + w * 0.72, h * 0.74, h * 0.16, fill="#fff1b8", opacity=0.9)
    svg.circle(x0 + w * 0.72, h * 0.74, h * 0.24, fill="#ffe08a", opacity=0.25)
    for _ in range(int(w / 40)):
        svg.circle(x0 + rng.uniform(0, w), rng.uniform(0, h * 0.35), rng.uniform(1.2, 3.0), fill="#ffffff",
                   opacity=rng.uniform(0.4, 0.9))
    # clouds far and near
    for layer, (col, op, y) in enumerate((("#ffd0e0", 0.35, 0.62), ("#ffffff", 0.5, 0.86))):
        for i in range(int(w / 260) + 2):
            cx = x0 + i * 260 + rng.uniform(-60, 60)
            svg.path(blob(cx, h * y, rng.uniform(90, 150), rng.uniform(26, 40), rng, wobble=0.25), fill=col,
                     opacity=op)
    # floating isles: a grassy top and a rocky hanging underside
    isles = [(0.18, 0.58, 0.16), (0.52, 0.40, 0.11), (0.86, 0.66, 0.14), (0.36, 0.80, 0.08)]
    for fx, fy, fr in isles:
        cx, cy, r = x0 + w * fx, h * fy, w * fr if w < 1600 else 1000 * fr
        rock = svg.linear(0, cy, 0, cy + r * 1.1, [(0, "#7a5a78"), (1, "#3a2a48")], name="drk")
        svg.path(f"M{fmt(cx - r)},{fmt(cy)} Q{fmt(cx - r * 0.6)},{fmt(cy + r * 0.7)} {fmt(cx)},{fmt(cy + r * 1.1)} "
                 f"Q{fmt(cx + r * 0.5)},{fmt(cy + r * 0.6)} {fmt(cx + r)},{fmt(cy)} Z", fill=rock, stroke=OUTLINE, sw=4)
        grass = svg.linear(0, cy - r * 0.22, 0, cy + 6, [(0, "#8fe88a"), (1, "#3f9a5a")], name="dgr")
        svg.path(rounded_rect_path(cx - r * 1.04, cy - r * 0.2, r * 2.08, r * 0.3, r * 0.14), fill=grass,
                 stroke=OUTLINE, sw=4)
        # a little tower on the bigger isles
        if fr > 0.1:
            tx = cx - r * 0.3
            svg.rect(tx, cy - r * 0.75, r * 0.22, r * 0.56, fill="#f4e6d0", stroke=OUTLINE, sw=3)
            svg.path(f"M{fmt(tx - r * 0.05)},{fmt(cy - r * 0.75)} L{fmt(tx + r * 0.11)},{fmt(cy - r * 1.0)} "
                     f"L{fmt(tx + r * 0.27)},{fmt(cy - r * 0.75)} Z", fill="#e0506a", stroke=OUTLINE, sw=3)
            svg.rect(tx + r * 0.07, cy - r * 0.6, r * 0.08, r * 0.1, fill="#ffd45a")
        # a waterfall spilling off the edge
        svg.path(f"M{fmt(cx + r * 0.55)},{fmt(cy)} L{fmt(cx + r * 0.62)},{fmt(cy + r * 0.9)}", stroke="#bfefff",
                 sw=max(3.0, r * 0.05), opacity=0.7)


def airship(svg, cx, cy, s):
    env = svg.linear(0, cy - 60 * s, 0, cy + 60 * s, [(0, "#ffe27a"), (0.5, "#ffb627"), (1, "#e07000")], name="aen")
    svg.ellipse(cx, cy, 150 * s, 58 * s, fill=env, stroke=OUTLINE, sw=6 * s)
    for k in (-0.5, 0, 0.5):
        svg.path(f"M{fmt(cx - 150 * s * math.sqrt(1 - k * k) * 0.98)},{fmt(cy + k * 58 * s)} "
                 f"Q{fmt(cx)},{fmt(cy + k * 58 * s + 8 * s)} {fmt(cx + 150 * s * math.sqrt(1 - k * k) * 0.98)},"
                 f"{fmt(cy + k * 58 * s)}", stroke="#9a4a00", sw=3 * s, opacity=0.6)
    svg.path(f"M{fmt(cx + 130 * s)},{fmt(cy)} L{fmt(cx + 190 * s)},{fmt(cy - 40 * s)} L{fmt(cx + 190 * s)},"
             f"{fmt(cy + 40 * s)} Z", fill="#3fd0ff", stroke=OUTLINE, sw=5 * s)
    for dx in (-60, 60):
        svg.line(cx + dx * s, cy + 50 * s, cx + dx * 0.6 * s, cy + 92 * s, OUTLINE, 4 * s)
    gondola = svg.linear(0, cy + 86 * s, 0, cy + 120 * s, [(0, "#a0683a"), (1, "#5a3418")], name="ago")
    svg.path(rounded_rect_path(cx - 60 * s, cy + 86 * s, 120 * s, 34 * s, 12 * s), fill=gondola, stroke=OUTLINE,
             sw=5 * s)
    for i in range(3):
        svg.circle(cx - 30 * s + i * 30 * s, cy + 102 * s, 7 * s, fill="#8fe6ff", stroke=OUTLINE, sw=3 * s)
    svg.circle(cx - 170 * s, cy + 10 * s, 14 * s, fill="#e8ecf2", stroke=OUTLINE, sw=4 * s)
    for a in range(0, 360, 90):
        r = math.radians(a + 30)
        svg.line(cx - 170 * s, cy + 10 * s, cx - 170 * s + math.cos(r) * 26 * s, cy + 10 * s + math.sin(r) * 26 * s,
                 OUTLINE, 5 * s)


def promo_dunvary():
    svg = Svg(1000, 560, prefix="pd")
    dunvary_scene(svg, 0, 1000, 560, "promo_dunvary")
    airship(svg, 470, 250, 1.15)
    return svg


# ---------------------------------------------------------------------------------------------
# Quillfen: a hedgehog hopping across the lily pads of a marsh at dawn

def quillfen_scene(svg, x0, w, h, name):
    rng = seeded(name)
    sky = svg.linear(0, 0, 0, h, [(0, "#8fd8ff"), (0.55, "#d8f4e0"), (1, "#fff4c8")], name="qsk")
    svg.rect(x0, 0, w, h, fill=sky)
    svg.circle(x0 + w * 0.2, h * 0.3, h * 0.1, fill="#fff8d8", opacity=0.95)
    # far willows
    for i in range(int(w / 140) + 2):
        cx = x0 + i * 140 + rng.uniform(-30, 30)
        svg.path(blob(cx, h * 0.5, rng.uniform(70, 110), rng.uniform(60, 90), rng, wobble=0.2), fill="#7fc49a",
                 opacity=0.55)
    water = svg.linear(0, h * 0.55, 0, h, [(0, "#4fb8c8"), (1, "#1f6a8a")], name="qwa")
    svg.rect(x0, h * 0.55, w, h * 0.45, fill=water)
    for _ in range(int(w / 60)):
        y = rng.uniform(h * 0.6, h * 0.98)
        x = x0 + rng.uniform(0, w)
        svg.line(x, y, x + rng.uniform(20, 60), y, "#ffffff", 3, opacity=0.35)
    # reeds with bulrush heads
    for _ in range(int(w / 45)):
        x = x0 + rng.uniform(0, w)
        top = h * rng.uniform(0.36, 0.5)
        svg.path(f"M{fmt(x)},{fmt(h * 0.62)} Q{fmt(x + rng.uniform(-12, 12))},{fmt((top + h * 0.62) / 2)} "
                 f"{fmt(x + rng.uniform(-6, 6))},{fmt(top)}", stroke="#3f7a3a", sw=5)
        if rng.random() < 0.5:
            svg.path(rounded_rect_path(x - 6, top - 8, 12, 34, 6), fill="#7a4a28", stroke=OUTLINE, sw=2)


def lily_pad(svg, cx, cy, r, flower=False):
    pad = svg.linear(0, cy - r * 0.4, 0, cy + r * 0.4, [(0, "#8fe070"), (1, "#3f9a3a")], name="qlp")
    svg.ellipse(cx, cy, r, r * 0.38, fill=pad, stroke=OUTLINE, sw=4)
    # the notch of the pad
    svg.poly([(cx, cy), (cx + r * 0.96, cy - r * 0.16), (cx + r * 0.98, cy + r * 0.06)], fill="#3a9ab0",
             stroke=OUTLINE, sw=3)
    svg.path(f"M{fmt(cx - r * 0.6)},{fmt(cy)} L{fmt(cx - r * 0.1)},{fmt(cy)}", stroke="#2f7a2a", sw=3, opacity=0.6)
    if flower:
        svg.poly(star_points(cx - r * 0.3, cy - r * 0.12, r * 0.26, r * 0.1, 6), fill="#ffc0d8", stroke=OUTLINE, sw=3)
        svg.circle(cx - r * 0.3, cy - r * 0.12, r * 0.07, fill="#ffd45a")


def hedgehog(svg, cx, cy, s):
    spikes = []
    for i in range(15):
        a = math.radians(200 + i * 10)
        spikes.append((cx + math.cos(a) * 92 * s, cy + math.sin(a) * 74 * s))
        a2 = math.radians(205 + i * 10)
        spikes.append((cx + math.cos(a2) * 60 * s, cy + math.sin(a2) * 48 * s))
    spikes.append((cx + 60 * s, cy + 10 * s))
    spikes.append((cx - 80 * s, cy + 20 * s))
    quill = svg.linear(0, cy - 80 * s, 0, cy + 20 * s, [(0, "#8a5a3a"), (1, "#4a2a18")], name="qqu")
    svg.poly(spikes, fill=quill, stroke=OUTLINE, sw=5 * s)
    body = svg.linear(0, cy - 20 * s, 0, cy + 50 * s, [(0, "#f4d8a8"), (1, "#c89a6a")], name="qbo")
    svg.ellipse(cx + 20 * s, cy + 14 * s, 70 * s, 42 * s, fill=body, stroke=OUTLINE, sw=5 * s)
    svg.ellipse(cx + 86 * s, cy + 18 * s, 12 * s, 9 * s, fill=OUTLINE)
    svg.circle(cx + 52 * s, cy - 2 * s, 9 * s, fill=OUTLINE)
    svg.circle(cx + 55 * s, cy - 5 * s, 3 * s, fill="#ffffff")
    svg.ellipse(cx + 40 * s, cy + 22 * s, 10 * s, 6 * s, fill="#ff9aa8", opacity=0.7)
    for dx in (-10, 40):
        svg.ellipse(cx + dx * s, cy + 54 * s, 14 * s, 8 * s, fill="#c89a6a", stroke=OUTLINE, sw=4 * s)


def promo_quillfen():
    svg = Svg(1000, 560, prefix="pq")
    quillfen_scene(svg, 0, 1000, 560, "promo_quillfen")
    lily_pad(svg, 230, 420, 120, flower=True)
    lily_pad(svg, 560, 470, 140)
    lily_pad(svg, 850, 400, 100, flower=True)
    hedgehog(svg, 560, 330, 1.2)
    # a dragonfly
    svg.line(760, 170, 830, 170, OUTLINE, 6)
    for dy in (-1, 1):
        svg.ellipse(790, 170 + dy * 16, 26, 10, fill="#cfffff", stroke=OUTLINE, sw=3, opacity=0.85)
    return svg


# ---------------------------------------------------------------------------------------------
# Store icons and the advert video's picture

def store_icon(kind):
    svg = Svg(256, 256, prefix=f"si{kind[0]}")
    svg.path(rounded_rect_path(8, 14, 240, 240, 48), fill=OUTLINE, opacity=0.5)
    if kind == "dunvary":
        sky = svg.linear(0, 8, 0, 248, [(0, "#2a1f5c"), (0.5, "#c2508a"), (1, "#ffb060")], name="isk")
        svg.path(rounded_rect_path(8, 8, 240, 240, 48), fill=sky)
        svg.circle(176, 176, 40, fill="#fff1b8", opacity=0.85)
        rng = seeded("icon_dunvary")
        for _ in range(10):
            svg.circle(rng.uniform(40, 216), rng.uniform(30, 90), rng.uniform(1.5, 3), fill="#ffffff", opacity=0.8)
        svg.path(blob(90, 214, 70, 18, rng, wobble=0.2), fill="#ffffff", opacity=0.5)
        airship(svg, 118, 110, 0.56)
    else:
        sky = svg.linear(0, 8, 0, 248, [(0, "#8fd8ff"), (0.55, "#d8f4e0"), (1, "#4fb8c8")], name="isk")
        svg.path(rounded_rect_path(8, 8, 240, 240, 48), fill=sky)
        water = svg.linear(0, 150, 0, 248, [(0, "#4fb8c8"), (1, "#1f6a8a")], name="iwa")
        svg.path(f"M8,150 L248,150 L248,200 Q248,248 200,248 L56,248 Q8,248 8,200 Z", fill=water)
        lily_pad(svg, 128, 200, 92)
        hedgehog(svg, 122, 140, 0.82)
    svg.path(rounded_rect_path(8, 8, 240, 240, 48), stroke="#3fd0ff", sw=6)
    return svg


def video_reel():
    """The advert video: a wide picture of both isles and the marsh that the video drifts across."""
    svg = Svg(2400, 700, prefix="vr")
    dunvary_scene(svg, 0, 1200, 700, "reel_dunvary")
    airship(svg, 560, 300, 1.2)
    quillfen_scene(svg, 1200, 1200, 700, "reel_quillfen")
    lily_pad(svg, 1450, 560, 130, flower=True)
    lily_pad(svg, 1800, 600, 150)
    lily_pad(svg, 2150, 540, 120, flower=True)
    hedgehog(svg, 1800, 460, 1.2)
    # a soft seam between the two games
    seam = svg.linear(1100, 0, 1300, 0, [(0, "#ffffff", 0.0), (0.5, "#ffffff", 0.55), (1, "#ffffff", 0.0)], name="sm")
    svg.rect(1100, 0, 200, 700, fill=seam)
    return svg


def icon_skip():
    svg = Svg(128, 128, prefix="isk")
    d = "M20,28 L62,64 L20,100 Z M60,28 L102,64 L60,100 Z M102,28 L116,28 L116,100 L102,100 Z"
    svg.path(d, fill=OUTLINE, stroke=OUTLINE, sw=10, extra='transform="translate(0 4)"', opacity=0.5)
    svg.path(d, fill=GLYPH, stroke=OUTLINE, sw=6)
    return svg


def icon_shield():
    svg = Svg(128, 128, prefix="ish")
    d = "M64,10 L110,28 C110,70 94,100 64,118 C34,100 18,70 18,28 Z"
    svg.path(d, fill=OUTLINE, opacity=0.5, extra='transform="translate(0 4)"')
    face = svg.linear(0, 10, 0, 118, [(0, "#8fe6ff"), (1, "#2a7aa8")], name="sh")
    svg.path(d, fill=face, stroke=GLYPH, sw=7)
    svg.path("M42,64 L58,80 L88,46", stroke=GLYPH, sw=12)
    return svg


def icon_close():
    svg = Svg(128, 128, prefix="icl")
    d = "M30,30 L98,98 M98,30 L30,98"
    svg.path(d, stroke=OUTLINE, sw=30, extra='transform="translate(0 4)"', opacity=0.5)
    svg.path(d, stroke=OUTLINE, sw=28)
    svg.path(d, stroke=GLYPH, sw=16)
    return svg


def icon_store():
    svg = Svg(128, 128, prefix="ist")
    d = ("M24,46 L104,46 L96,112 L32,112 Z")
    svg.path(d, fill=OUTLINE, opacity=0.5, extra='transform="translate(0 4)"')
    bag = svg.linear(0, 46, 0, 112, [(0, "#ffe27a"), (1, "#ff8a00")], name="bg")
    svg.path(d, fill=bag, stroke=OUTLINE, sw=6)
    svg.path("M46,54 L46,36 C46,14 82,14 82,36 L82,54", stroke=OUTLINE, sw=8)
    svg.path("M54,84 L64,94 L80,70", stroke=GLYPH, sw=9)
    return svg


def build(out):
    promo_dunvary().save(f"{out}/ads/promo_dunvary.svg")
    promo_quillfen().save(f"{out}/ads/promo_quillfen.svg")
    store_icon("dunvary").save(f"{out}/ads/icon_dunvary.svg")
    store_icon("quillfen").save(f"{out}/ads/icon_quillfen.svg")
    video_reel().save(f"{out}/ads/video_reel.svg")
    icon_skip().save(f"{out}/ads/icon_skip.svg")
    icon_shield().save(f"{out}/ads/icon_shield.svg")
    icon_store().save(f"{out}/ads/icon_store.svg")
    icon_close().save(f"{out}/ads/icon_close.svg")
