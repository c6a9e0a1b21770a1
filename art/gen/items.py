"""Catalogue pictures: crowns, necklaces and hair-colour swatches. Crowns
and necklaces are drawn so their placement point (the picture centre) lands
where the rig says: the crown's band sits above the fringe on top of her
head, the chain hangs around the neck."""
import math
from svg import *
import rig
import hair

GOLD = "#ffcc33"
SILVER = "#d9e4f2"
ROSE = "#f7b7c8"

GEMS = ["#ff4f9a", "#3fb5ff", "#7a5cff", "#42d17a", "#ff7a2f", "#ff3b5c", "#30d5c8", "#ffd23f", "#c86bff", "#ffffff"]

# Ten crowns: (metal, gem, shape, points)
CROWNS = [
    (GOLD, "#ff4f9a", "classic", 5), (SILVER, "#3fb5ff", "tiara", 7), (ROSE, "#ff3b8d", "hearts", 5),
    (GOLD, "#42d17a", "tall", 3), (SILVER, "#c86bff", "stars", 5), (GOLD, "#3fb5ff", "tiara", 9),
    ("#b8f0ff", "#ffffff", "ice", 7), (GOLD, "#ff3b5c", "hearts", 3), (ROSE, "#7a5cff", "classic", 7),
    (GOLD, "#ffd23f", "stars", 3),
]


def gem(cx, cy, r, c, shape="round"):
    ol = darken(c, 0.45) if c != "#ffffff" else "#8fb3d9"
    if shape == "heart":
        s = path(heart(cx, cy, r * 0.8), fill=c, stroke=ol, stroke_width=3)
    elif shape == "star":
        s = path(rounded_star(cx, cy, r * 1.1, r * 0.5), fill=c, stroke=ol, stroke_width=3)
    elif shape == "drop":
        s = path("M%s,%s Q%s,%s %s,%s A%s,%s 0 1,1 %s,%s Q%s,%s %s,%s Z" % (
            f(cx), f(cy - r * 1.4), f(cx + r * 0.2), f(cy - r * 0.6), f(cx + r * 0.8), f(cy),
            f(r * 0.8), f(r * 0.8), f(cx - r * 0.8), f(cy), f(cx - r * 0.2), f(cy - r * 0.6), f(cx), f(cy - r * 1.4)),
            fill=c, stroke=ol, stroke_width=3)
    else:
        s = circle(cx, cy, r, fill=c, stroke=ol, stroke_width=3)
    return s + circle(cx - r * 0.35, cy - r * 0.35, r * 0.3, fill="#fff", opacity=0.85)


# Crowns are drawn at this scale, from this height of their picture down.
CROWN_SCALE = 0.8
CROWN_TOP = 1.0


def crown(n):
    w, h = rig.SIZES["crown"]
    d = Doc(w, h)
    metal, g_c, shape, pts = CROWNS[n - 1]
    ol = darken(metal, 0.45)
    body = d.lin([(0, lighten(metal, 0.55)), (0.5, metal), (1, darken(metal, 0.2))], 0, 0, 0, 1)
    cx = w / 2
    band_y = h * 0.78          # sits on the hairline, below the picture centre
    bw = w * 0.42
    top = h * 0.12 if shape != "tall" else h * 0.04
    peaks = []
    for i in range(pts):
        t = i / (pts - 1) if pts > 1 else 0.5
        x = cx - bw + 2 * bw * t
        c = 1 - abs(t - 0.5) * 2
        y = band_y - (band_y - top) * (0.45 + 0.55 * c ** 1.3) if shape != "ice" else \
            band_y - (band_y - top) * (0.5 + 0.5 * c) * (1 if i % 2 == 0 else 0.65)
        peaks.append((x, y))
    # Outline of the crown: along the band bottom, up and over the peaks.
    outline_pts = [(cx - bw * 1.05, band_y + h * 0.1)]
    for i, (x, y) in enumerate(peaks):
        if i > 0:
            px = (peaks[i - 1][0] + x) / 2
            outline_pts.append((px, band_y - h * 0.18 - (0 if shape != "tiara" else h * 0.08)))
        outline_pts.append((x, y))
    outline_pts += [(cx + bw * 1.05, band_y + h * 0.1)]
    dd = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in outline_pts)
    dd += " Q%s,%s %s,%s Z" % (f(cx), f(band_y + h * 0.28), f(outline_pts[0][0]), f(outline_pts[0][1]))
    out = soft_shadow(d, path(dd, fill="#000"), dy=4, sd=3, op=0.25)
    out += path(dd, fill=body, stroke=ol, stroke_width=5, stroke_linejoin="round")
    # Band.
    band = "M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        f(cx - bw * 1.05), f(band_y - h * 0.02), f(cx), f(band_y + h * 0.12), f(cx + bw * 1.05), f(band_y - h * 0.02),
        f(cx + bw * 1.05), f(band_y + h * 0.1), f(cx), f(band_y + h * 0.26), f(cx - bw * 1.05), f(band_y + h * 0.1))
    out += path(band, fill=darken(metal, 0.08), stroke=ol, stroke_width=4)
    for k in range(-3, 4):
        x = cx + k * bw * 0.28
        y = band_y + h * 0.1 - abs(k) * 2 + (1 - (k / 3.0) ** 2) * h * 0.05
        out += gem(x, y, 6 if k % 2 else 8, lighten(g_c, 0.2) if k % 2 else g_c)
    gshape = {"hearts": "heart", "stars": "star", "tall": "drop"}.get(shape, "round")
    for i, (x, y) in enumerate(peaks):
        big = i == len(peaks) // 2
        out += gem(x, y + (4 if gshape != "round" else 0), 15 if big else 9, g_c, gshape)
    out += path(smooth_open([(cx - bw * 0.7, band_y - h * 0.22), (cx, band_y - h * 0.32), (cx + bw * 0.7, band_y - h * 0.22)]),
                fill="none", stroke="#fff", stroke_width=4, opacity=0.55, stroke_linecap="round")
    out += sparkle(cx + bw * 0.8, top + 14, 12)
    # Drawn at full size the band came down onto the fringe, at her brows.
    # Smaller and raised in its picture, it sits on top of her head while
    # the game still places the picture's centre on the sprite's top edge.
    s = CROWN_SCALE
    out = g(out, transform="translate(%s,%s) scale(%s) translate(%s,0)" % (f(cx), f(CROWN_TOP), f(s), f(-cx)))
    return d.render(out)


NECKLACES = [
    ("pearls", "#fff7fb", None), ("chain", GOLD, "#ff4f9a"), ("beads", "#ff8cc6", "#ffffff"),
    ("chain", SILVER, "#3fb5ff"), ("hearts", ROSE, "#ff3b5c"), ("pearls", "#ffe9a8", "#42d17a"),
    ("beads", "#7fd3ff", "#c86bff"), ("chain", GOLD, "#7a5cff"), ("stars", "#ffd23f", "#ffffff"),
]


def necklace(n):
    w, h = rig.SIZES["necklace"]
    d = Doc(w, h)
    kind, c, pendant = NECKLACES[n - 1]
    # The neck's centre line is 9 px right of the picture centre (anchor at 0.485 w).
    fx, fy = rig.ANCHORS["necklace"]
    cx = w / 2 + (0.5 - fx) * rig.SALON["w"]
    top, bottom = h * 0.12, h * 0.62
    half = w * 0.4

    def pt(t):
        # A smooth U around the base of the neck.
        x = cx + half * math.sin(t)
        y = top + (bottom - top) * math.cos(t * 0.5) ** 0  # placeholder replaced below
        return x, y
    pts = []
    for i in range(31):
        t = -1 + 2 * i / 30
        x = cx + half * t
        y = top + (bottom - top) * (1 - t * t) ** 0.9
        pts.append((x, y))
    ol = darken(c, 0.45)
    out = ""
    if kind == "chain":
        out += path(smooth_open(pts), fill="none", stroke=ol, stroke_width=11, stroke_linecap="round")
        out += path(smooth_open(pts), fill="none", stroke=c, stroke_width=7, stroke_dasharray="8 3",
                    stroke_linecap="round")
    else:
        out += path(smooth_open(pts), fill="none", stroke=ol, stroke_width=2, opacity=0.6)
        step = 2 if kind in ("pearls", "beads") else 3
        out += path(smooth_open(pts), fill="none", stroke=ol, stroke_width=3, opacity=0.8)
        for i in range(0, 31, step):
            x, y = pts[i]
            if kind == "pearls":
                out += circle(x, y, 10.5, fill=d.rad([(0, "#ffffff"), (1, c)], 0.35, 0.35, 0.7), stroke=darken(c, 0.35),
                              stroke_width=2.5)
            elif kind == "beads":
                out += circle(x, y, 10 if i % 4 else 12.5, fill=c if i % 4 else pendant, stroke=ol, stroke_width=3)
                out += circle(x - 3.5, y - 3.5, 3, fill="#fff", opacity=0.8)
            elif kind == "hearts":
                out += path(heart(x, y, 11), fill=c, stroke=ol, stroke_width=3)
            else:
                out += path(rounded_star(x, y, 13, 6.5), fill=c, stroke=ol, stroke_width=3)
    px, py = cx, bottom + 6
    if pendant:
        out += circle(px, py - 4, 5, fill="none", stroke=ol, stroke_width=3)
        shape = {"hearts": "heart", "stars": "star"}.get(kind, "drop" if n % 2 else "round")
        out += gem(px, py + 20, 17, pendant, shape)
    return d.render(out)


COLORS = [(0, 228, 255), (255, 168, 0), (192, 255, 0), (226, 0, 48), (171, 28, 0), (255, 42, 147),
          (240, 0, 255), (255, 0, 0), (211, 161, 10)]


def color_swatch(n):
    """A glossy lock of hair in the tint the item applies, on a soft tile."""
    w, h = 130, 130
    d = Doc(w, h)
    c = rgb2hex(*COLORS[n - 1])
    out = circle(w / 2, h / 2, 58, fill="#ffffff", stroke=lighten(c, 0.3), stroke_width=5)
    lk = hair.lock((w * 0.4, h * 0.2), 75, h * 0.68, 44, n=12, bend=-50, grav=0.0, wave=8, freq=1.2)
    lk2 = hair.lock((w * 0.58, h * 0.22), 100, h * 0.62, 34, n=12, bend=40, grav=0.0, wave=6, freq=1.4, phase=1)
    out += hair.render(d, [lk2, lk], "color", c, back_mask=False)
    out += sparkle(w * 0.78, h * 0.25, 10)
    return d.render(out)
