"""Backgrounds, the title, the brand artwork and the icons."""
import math
import random
from svg import *
import ui
from ui import PINK, BERRY, MINT, SUN

W, H = 768, 1024


def sky(d, w, h, top="#ffd6ec", bottom="#c9e9ff"):
    return rect(0, 0, w, h, fill=d.lin([(0, top), (1, bottom)], 0, 0, 0, 1))


def cloud(cx, cy, s, op=0.9):
    return g("".join(circle(cx + dx * s, cy + dy * s, r * s, fill="#ffffff") for dx, dy, r in
                     ((-0.9, 0.1, 0.5), (-0.3, -0.25, 0.65), (0.45, -0.1, 0.55), (1.0, 0.15, 0.42), (0.1, 0.2, 0.55))),
             opacity=op)


def sparkles(rng, w, h, n, color="#ffffff", rmin=6, rmax=16, ymax=None):
    out = ""
    for _ in range(n):
        out += sparkle(rng.uniform(10, w - 10), rng.uniform(10, ymax or h - 10), rng.uniform(rmin, rmax), color,
                       rng.uniform(0.5, 0.95))
    return out


def castle(d, cx, base, s):
    wall = "#ffe3f1"
    ol = "#c77aa6"
    roof = d.lin([(0, "#c49cff"), (1, "#8f6ae6")], 0, 0, 0, 1)
    out = ""

    def tower(x, w, h, rh):
        t = rect(x - w / 2, base - h, w, h, 6, fill=wall, stroke=ol, stroke_width=5)
        t += path("M%s,%s L%s,%s L%s,%s Z" % (f(x - w * 0.62), f(base - h + 4), f(x), f(base - h - rh),
                                              f(x + w * 0.62), f(base - h + 4)), fill=roof, stroke="#6d4fb8", stroke_width=5,
                  stroke_linejoin="round")
        t += path("M%s,%s v-34 l24,9 l-24,9" % (f(x), f(base - h - rh)), fill=PINK, stroke=BERRY, stroke_width=3)
        t += rect(x - w * 0.16, base - h * 0.7, w * 0.32, h * 0.2, w * 0.16, fill="#8fd6ff", stroke=ol, stroke_width=4)
        return t
    out += tower(cx - 150 * s, 70 * s, 260 * s, 110 * s)
    out += tower(cx + 150 * s, 70 * s, 260 * s, 110 * s)
    out += rect(cx - 150 * s, base - 190 * s, 300 * s, 190 * s, 8, fill=wall, stroke=ol, stroke_width=5)
    for i in range(7):
        out += rect(cx - 150 * s + i * 45 * s, base - 212 * s, 28 * s, 26 * s, 4, fill=wall, stroke=ol, stroke_width=4)
    out += tower(cx, 110 * s, 360 * s, 160 * s)
    out += path("M%s,%s v-70 a%s,%s 0 0,1 %s,0 v70 Z" % (f(cx - 40 * s), f(base), f(40 * s), f(40 * s), f(80 * s)),
                fill="#ff9fcf", stroke=BERRY, stroke_width=5)
    for x in (-95, 95):
        out += path(heart(cx + x * s, base - 120 * s, 14 * s), fill=PINK, stroke=BERRY, stroke_width=3)
    return out


def hills(d, w, h, y, color, amp=40, seed=1):
    rng = random.Random(seed)
    pts = [(0, h), (0, y)]
    for i in range(1, 7):
        pts.append((i * w / 6, y + rng.uniform(-amp, amp)))
    pts += [(w, h)]
    return path(smooth_open(pts) + " L%d,%d L0,%d Z" % (w, h, h), fill=color)


def flowers(rng, w, y0, y1, n):
    out = ""
    for _ in range(n):
        x, y = rng.uniform(10, w - 10), rng.uniform(y0, y1)
        c = rng.choice(["#ff8fc6", "#ffffff", "#ffd23f", "#b89cff"])
        for k in range(5):
            a = math.radians(k * 72)
            out += circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, fill=c)
        out += circle(x, y, 4.5, fill="#ffb020")
    return out


def main_menu_bg(bleed=False):
    d = Doc(W, H)
    rng = random.Random(3)
    out = sky(d, W, H, "#ffc7e6", "#d9ecff")
    out += circle(620, 180, 90, fill="#fff4c2", opacity=0.7, filter=d.blur(20))
    for cx, cy, s in ((120, 330, 60), (640, 380, 48), (300, 250, 36), (560, 560, 40)):
        out += cloud(cx, cy, s)
    out += sparkles(rng, W, H, 26, ymax=600)
    out += hills(d, W, H, 760, "#c3f0d2", 30, 2)
    out += castle(d, 272, 880, 1.05)
    out += hills(d, W, H, 860, "#9fe3b8", 25, 5)
    out += path("M180,1024 C230,960 260,920 250,880 L300,880 C320,930 360,980 420,1024 Z", fill="#ffe9c7", opacity=0.9)
    out += flowers(rng, W, 880, 1010, 40)
    if bleed:
        return with_bleed(d, W, H, main_menu_margin(d), out)
    return d.render(out)


def title(frame):
    d = Doc(660, 290)
    out = ""
    # A crown over the words.
    out += path(smooth_closed([(250, 70), (285, 20), (310, 55), (330, 8), (350, 55), (375, 20), (410, 70)], 0.2),
                fill=d.lin([(0, "#fff3a8"), (1, "#ffbf2f")], 0, 0, 0, 1), stroke="#b77a00", stroke_width=5,
                stroke_linejoin="round")
    for x in (285, 330, 375):
        out += circle(x, 24 if x != 330 else 12, 9, fill=PINK, stroke=BERRY, stroke_width=3)
    out += text(330, 150, "Princess", 92, fill=d.lin([(0, "#ffffff"), (1, "#ffd1ea")], 0, 0, 0, 1), stroke=BERRY, sw=18)
    out += text(330, 150, "Princess", 92, fill="none", stroke="#ffffff", sw=3, extra='opacity="0.6"')
    out += text(330, 250, "Hair Salon", 78, fill=d.lin([(0, "#fff7c9"), (1, "#ffc93c")], 0, 0, 0, 1), stroke="#9c5ad6", sw=16)
    spots = [(60, 90), (600, 80), (40, 230), (620, 240), (150, 40), (520, 30), (330, 275)]
    for i, (x, y) in enumerate(spots):
        on = (i + frame) % 2 == 0
        out += sparkle(x, y, 22 if on else 11, "#ffffff" if on else SUN, 1.0 if on else 0.7)
    return d.render(out)


def char_select_bg(bleed=False):
    d = Doc(W, H)
    rng = random.Random(5)
    out = rect(0, 0, W, H, fill=d.lin([(0, "#f3e4ff"), (1, "#ffe1ef")], 0, 0, 0, 1))
    for i in range(0, W + 60, 64):
        for j in range(0, H, 64):
            out += path(rounded_star(i + (32 if (j // 64) % 2 else 0), j, 7, 3, 4, -45), fill="#ffffff", opacity=0.5)
    # Curtains.
    for s in (-1, 1):
        x0 = 0 if s < 0 else W
        pts = [(x0, 0), (x0 - s * 190, 0), (x0 - s * 120, 200), (x0 - s * 60, 420), (x0 - s * 95, 560), (x0, 560)]
        out += path(smooth_open(pts) + " Z", fill=d.lin([(0, "#ff8fc6"), (1, "#e0559e")], 0, 0, 1, 0), stroke=BERRY,
                    stroke_width=6)
        for k in range(3):
            out += path(smooth_open([(x0 - s * (40 + 45 * k), 0), (x0 - s * (30 + 35 * k), 300), (x0 - s * (20 + 30 * k), 550)]),
                        fill="none", stroke="#ffffff", stroke_width=5, opacity=0.35)
        out += circle(x0 - s * 70, 450, 22, fill=SUN, stroke="#b77a00", stroke_width=4)
    out += path("M0,0 H768 V70 C600,110 500,80 384,110 C268,80 168,110 0,70 Z", fill="#d94f9c", stroke="#9c2f6f",
                stroke_width=5)
    out += path("M0,60 C168,100 268,70 384,100 C500,70 600,100 768,60", fill="none", stroke=SUN, stroke_width=6)
    # Pedestals under the three cards (positions of the game's buttons).
    for x, y in ((0.32 * W, 0.54 * H), (0.71 * W, 0.36 * H), (0.32 * W, 0.21 * H)):
        # A soft spotlight under each card (cards pulse between 0.68 and 0.8).
        yy = H - y + 168
        out += ellipse(x, yy, 150, 30, fill=d.rad([(0, "#ffffff", 0.9), (1, "#ffffff", 0)]))
        out += ellipse(x, yy, 110, 18, fill="#d94f9c", opacity=0.18)
    out += ui.ribbon(d, W / 2, 185, 560, 96, BERRY, "Choose a Princess", 44)
    out += sparkles(rng, W, H, 20, SUN, 6, 14)
    if bleed:
        return with_bleed(d, W, H, char_select_margin(d), out)
    return d.render(out)


def tiles(d, w, h, y0, y1, c1="#dff6fb", c2="#c8eef6", size=64):
    out = rect(0, y0, w, y1 - y0, fill=c1)
    for i in range(0, w, size):
        for j in range(int(y0), int(y1), size):
            if (i // size + j // size) % 2:
                out += rect(i, j, size, size, fill=c2)
    for i in range(0, w + 1, size):
        out += rect(i - 1.5, y0, 3, y1 - y0, fill="#ffffff", opacity=0.9)
    for j in range(int(y0), int(y1) + 1, size):
        out += rect(0, j - 1.5, w, 3, fill="#ffffff", opacity=0.9)
    return out


def washing_bg(bleed=False):
    d = Doc(W, H)
    rng = random.Random(7)
    out = tiles(d, W, H, 0, 820)
    out += rect(0, 800, W, 224, fill=d.lin([(0, "#ffd9ec"), (1, "#ffb7d9")], 0, 0, 0, 1))
    out += rect(0, 796, W, 14, fill="#ffffff")
    # Shelf, upper right, and rolled towels, upper left. The shampoo and
    # conditioner bottles the game brings in stand on the shelf's left part,
    # so no painted pink or blue bottle stays behind once they have tipped
    # over and gone: only the two bottles at its right end are painted.
    out += rect(470, 250, 270, 18, 9, fill="#ffffff", stroke="#7fb8c8", stroke_width=4)
    for i, c in ((2, "#b89cff"), (3, "#ffd23f")):
        x = 490 + i * 62
        out += rect(x, 170, 40, 82, 14, fill=c, stroke=outline_of(c), stroke_width=4)
        out += rect(x + 12, 150, 16, 24, 5, fill="#ffffff", stroke=outline_of(c), stroke_width=3)
    out += rect(28, 300, 160, 18, 9, fill="#ffffff", stroke="#7fb8c8", stroke_width=4)
    for i, c in enumerate(["#ffc6e0", "#bfeaf5", "#fff0a8"]):
        out += circle(60 + i * 48, 276, 24, fill=c, stroke=outline_of(c), stroke_width=4)
        out += circle(60 + i * 48, 276, 9, fill="none", stroke=outline_of(c), stroke_width=3)
    # The washbasin behind the chair.
    out += path("M80,640 C80,760 688,760 688,640 Z", fill=d.lin([(0, "#ffffff"), (1, "#d4e6f0")], 0, 0, 0, 1),
                stroke="#8fb1c4", stroke_width=6)
    out += rect(70, 620, 628, 34, 17, fill="#ffffff", stroke="#8fb1c4", stroke_width=6)
    out += rect(360, 740, 48, 80, 10, fill="#d4e6f0", stroke="#8fb1c4", stroke_width=5)
    for _ in range(14):
        x, y, r = rng.uniform(20, W - 20), rng.uniform(20, 560), rng.uniform(8, 26)
        out += circle(x, y, r, fill="#ffffff", opacity=0.35, stroke="#ffffff", stroke_width=2)
        out += circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", opacity=0.8)
    out += path(heart(700, 420, 22), fill=PINK, opacity=0.5)
    if bleed:
        return with_bleed(d, W, H, washing_margin(d), out)
    return d.render(out)


def salon_bg(bleed=False):
    d = Doc(W, H)
    rng = random.Random(9)
    out = rect(0, 0, W, H, fill="#ffe6f2")
    for i in range(0, W, 48):
        out += rect(i, 0, 24, 820, fill="#ffd3e8")
    out += rect(0, 800, W, 224, fill=d.lin([(0, "#c9a6ff"), (1, "#a884f0")], 0, 0, 0, 1))
    out += rect(0, 796, W, 16, fill="#ffffff")
    for i in range(0, W, 96):
        out += rect(i, 812, 48, 212, fill="#ffffff", opacity=0.12)
    # Big mirror with bulbs behind the princess.
    out += rect(104, 130, 560, 660, 280, fill=d.lin([(0, "#e6f7ff"), (1, "#bfe3f5")], 0, 0, 1, 1),
                stroke="#f0b43a", stroke_width=22)
    out += rect(104, 130, 560, 660, 280, fill="none", stroke="#b77a00", stroke_width=4)
    out += path("M200,300 L300,200 M230,360 L360,230", stroke="#ffffff", stroke_width=18, opacity=0.55,
                stroke_linecap="round")
    for k in range(11):
        a = math.radians(180 + k * 18)
        out += circle(384 + 300 * math.cos(a), 410 + 300 * math.sin(a), 15, fill="#fff7c2", stroke="#e6a800",
                      stroke_width=3)
    # Side shelves with products and a plant.
    for x0 in (8, 668):
        out += rect(x0, 470, 92, 14, 7, fill="#ffffff", stroke="#d08fb4", stroke_width=3)
        out += rect(x0, 640, 92, 14, 7, fill="#ffffff", stroke="#d08fb4", stroke_width=3)
        for k, c in enumerate(["#ff8fc6", "#7fc9ff"]):
            out += rect(x0 + 10 + k * 42, 410, 32, 62, 12, fill=c, stroke=outline_of(c), stroke_width=3)
        out += rect(x0 + 22, 590, 48, 52, 10, fill="#ffd23f", stroke=outline_of("#ffd23f"), stroke_width=3)
        for k in range(5):
            out += ellipse(x0 + 46 + (k - 2) * 12, 570 - abs(k - 2) * 8, 9, 22, fill="#6fd39a",
                           transform="rotate(%d %s %s)" % ((k - 2) * 20, f(x0 + 46 + (k - 2) * 12), f(570 - abs(k - 2) * 8)))
    out += sparkles(rng, W, H, 14, "#ffffff", 6, 14, ymax=120)
    if bleed:
        return with_bleed(d, W, H, salon_margin(d), out)
    return d.render(out)


# ---- bleed: the margins round the design part ------------------------------
#
# The game fits the design part whole into any window and fills the rest
# with the background's bleed picture: a larger canvas centred on the design
# part, stored at half resolution under Bleed/ and drawn under the design
# part. A portrait design (768 x 1024) sits in 2400 x 1800, which covers a
# 9:21 phone held upright and a 21:9 one held sideways; a landscape one
# (1820 x 1024) in 2400 x 1400, which covers 4:3 to 21:9.
BLEED_PORTRAIT = (2400, 1800)
BLEED_LANDSCAPE = (2400, 1400)
BLEED_SCALE = 0.5


def bleed_canvas(w, h):
    """(x, y, width, height) of the bleed canvas in the design part's pixels."""
    cw, ch = BLEED_PORTRAIT if h > w else BLEED_LANDSCAPE
    return (w - cw) / 2.0, (h - ch) / 2.0, cw, ch


def bleed_size(w, h):
    _, _, cw, ch = bleed_canvas(w, h)
    return int(cw * BLEED_SCALE), int(ch * BLEED_SCALE)


def with_bleed(d, w, h, margin, body):
    """The bleed picture: the margin drawing, with the design part drawn over
    it exactly as in its own picture and clipped to its edges. The margin
    carries on whatever the design part cuts at its edges."""
    x, y, cw, ch = bleed_canvas(w, h)
    return d.render_box(margin + g(body, clip_path=d.clip(rect(0, 0, w, h))), x, y, cw, ch)


def margin_spots(rng, w, h, n, clear, y0=None, y1=None):
    """Up to n random points of the canvas outside the design part, at least
    `clear` from it (so nothing of the margin is cut at its edge), ever
    sparser further out, so the margins stay calm."""
    cx, cy, cw, ch = bleed_canvas(w, h)
    y0 = cy if y0 is None else y0
    y1 = cy + ch if y1 is None else y1
    out = []
    for _ in range(n):
        x, y, keep = rng.uniform(cx, cx + cw), rng.uniform(y0, y1), rng.random()
        dist = math.hypot(max(-x, x - w, 0), max(-y, y - h, 0))
        if dist >= clear and keep < 1 - 0.7 * min(1.0, (dist - clear) / 900.0):
            out.append((x, y))
    return out


def through(pts, first=None, last=None):
    """Cubic segments through pts (the path already stands at pts[0]),
    Catmull-Rom inside; first and last are the end handles, so a curve can
    leave or meet another one without a corner."""
    n = len(pts)

    def handle(i):
        if i == 0 and first is not None:
            return first
        if i == n - 1 and last is not None:
            return last
        a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
        return ((b[0] - a[0]) / 6.0, (b[1] - a[1]) / 6.0)

    d = ""
    for i in range(n - 1):
        (x1, y1), (x2, y2) = pts[i], pts[i + 1]
        h1, h2 = handle(i), handle(i + 1)
        d += " C%s,%s %s,%s %s,%s" % (f(x1 + h1[0]), f(y1 + h1[1]), f(x2 - h2[0]), f(y2 - h2[1]), f(x2), f(y2))
    return d


def hills_margin(w, h, y, color, amp, seed, step=230):
    """A row of hills() carried on to the canvas's sides: each side leaves
    the design's curve where it meets the edge, in the same direction, and
    rolls on in wider, gentler hills; the row's ground fills the canvas down
    to its bottom."""
    rng = random.Random(seed)
    pts = [(0, h), (0, y)]
    for i in range(1, 7):
        pts.append((i * w / 6, y + rng.uniform(-amp, amp)))
    pts += [(w, h)]
    cx, cy, cw, ch = bleed_canvas(w, h)
    bottom = cy + ch + 10
    more = random.Random(seed * 31 + 7)
    left = [pts[1]]
    while left[-1][0] > cx:
        left.append((left[-1][0] - step, y + more.uniform(-amp, amp) * 1.2))
    right = [pts[-2]]
    while right[-1][0] < cx + cw:
        right.append((right[-1][0] + step, y + more.uniform(-amp, amp) * 1.2))
    # The design's curve at its two edge points (Catmull-Rom handles).
    lh = ((pts[2][0] - pts[0][0]) / 6.0, (pts[2][1] - pts[0][1]) / 6.0)
    rh = ((pts[-1][0] - pts[-3][0]) / 6.0, (pts[-1][1] - pts[-3][1]) / 6.0)
    left.reverse()
    dd = "M%s,%s L%s,%s" % (f(left[0][0]), f(bottom), f(left[0][0]), f(left[0][1]))
    dd += through(left, last=lh)
    dd += " L%s,%s" % (f(right[0][0]), f(right[0][1]))
    dd += through(right, first=rh)
    dd += " L%s,%s Z" % (f(right[-1][0]), f(bottom))
    return path(dd, fill=color)


def replay(seed, *calls):
    """What the design part's random scatter drew, drawn again in the margin
    so that a sparkle or a bubble cut at the design's edge goes on past it."""
    rng = random.Random(seed)
    return "".join(c(rng) for c in calls)


def main_menu_margin(d):
    rng = random.Random(33)
    cx, cy, cw, ch = bleed_canvas(W, H)
    out = rect(cx, cy, cw, ch, fill=d.lin([(0, "#ffc7e6"), (1, "#d9ecff")], 0, 0, 0, H, units=True))
    for x, y in margin_spots(rng, W, H, 26, 90, cy + 60, 600):
        out += cloud(x, y, rng.uniform(30, 55), 0.85)
    out += replay(3, lambda r: sparkles(r, W, H, 26, ymax=600))
    for x, y in margin_spots(rng, W, H, 120, 24, cy + 20, 660):
        out += sparkle(x, y, rng.uniform(5, 13), "#ffffff", rng.uniform(0.4, 0.85))
    out += hills_margin(W, H, 760, "#c3f0d2", 30, 2)
    out += hills_margin(W, H, 860, "#9fe3b8", 25, 5)
    # The path to the castle comes on down towards the player.
    out += path("M180,1024 C130,1088 100,1250 90,%d L590,%d C570,1250 480,1068 420,1024 Z" % (cy + ch + 10, cy + ch + 10),
                fill="#ffe9c7", opacity=0.9)

    def on_path(x, y):
        t = (y - 1024) / (cy + ch - 1024)
        return y > 1010 and 180 - 90 * t - 20 < x < 420 + 170 * t + 20

    spots = [p for p in margin_spots(rng, W, H, 420, 16, 925, cy + ch - 10) if not on_path(*p)]
    out += replay(3, lambda r: sparkles(r, W, H, 26, ymax=600) and "", lambda r: flowers(r, W, 880, 1010, 40))
    for x, y in spots:
        c = rng.choice(["#ff8fc6", "#ffffff", "#ffd23f", "#b89cff"])
        for k in range(5):
            a = math.radians(k * 72)
            out += circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, fill=c)
        out += circle(x, y, 4.5, fill="#ffb020")
    return out


def char_select_margin(d):
    rng = random.Random(55)
    cx, cy, cw, ch = bleed_canvas(W, H)
    x1, y1 = cx + cw, cy + ch
    out = rect(cx, cy, cw, ch, fill=d.lin([(0, "#f3e4ff"), (1, "#ffe1ef")], 0, 0, 0, H, units=True))
    for i in range(int(cx // 64) * 64 - 64, int(x1) + 64, 64):
        for j in range(int(cy // 64) * 64, int(y1) + 64, 64):
            out += path(rounded_star(i + (32 if (j // 64) % 2 else 0), j, 7, 3, 4, -45), fill="#ffffff", opacity=0.5)
    # The tied-back curtains' outer folds, just past the design's edges: the
    # design cuts each curtain at the edge above its tie, where its hem runs
    # level into the edge; the hem turns up into the curtain's outer edge.
    top = -80
    for s in (-1, 1):
        e = 0 if s < 0 else W
        body = "M%s,%s L%s,560 C%s,560 %s,560 %s,540 C%s,500 %s,300 %s,%s Z" % (
            e, top, e, e + s * 28, e + s * 50, e + s * 58, e + s * 66, e + s * 62, e + s * 70, top)
        out += path(body, fill="#ff8fc6" if s < 0 else "#e0559e", stroke=BERRY, stroke_width=6)
        out += path(smooth_open([(e + s * 34, top), (e + s * 30, 300), (e + s * 26, 530)]), fill="none",
                    stroke="#ffffff", stroke_width=5, opacity=0.35)
    # The pelmet goes on in its scallops, hung from a rod over more wall.
    out += rect(cx, -74, cw, 74, fill="#d94f9c")
    for k in (-2, -1, 1, 2):
        out += g(path("M0,0 H768 V70 C600,110 500,80 384,110 C268,80 168,110 0,70 Z", fill="#d94f9c",
                      stroke="#9c2f6f", stroke_width=5) +
                 path("M0,60 C168,100 268,70 384,100 C500,70 600,100 768,60", fill="none", stroke=SUN, stroke_width=6),
                 transform="translate(%d,0)" % (k * W))
    out += rect(cx, -2.5, cw, 5, fill="#9c2f6f")
    out += rect(cx - 20, -86, cw + 40, 18, 9, fill=SUN, stroke="#b77a00", stroke_width=4)
    out += replay(5, lambda r: sparkles(r, W, H, 20, SUN, 6, 14))
    for x, y in margin_spots(rng, W, H, 60, 20, 130, y1):
        out += sparkle(x, y, rng.uniform(5, 12), SUN, rng.uniform(0.4, 0.85))
    return out


def tiles_box(x0, x1, y0, y1, c1="#dff6fb", c2="#c8eef6", size=64):
    """tiles() over any span, on the same grid (lines on multiples of size)."""
    i0, j0 = int(x0 // size) * size, int(y0 // size) * size
    out = rect(x0, y0, x1 - x0, y1 - y0, fill=c1)
    for i in range(i0, int(x1) + size, size):
        for j in range(j0, int(y1), size):
            if (i // size + j // size) % 2:
                out += rect(i, max(j, y0), size, min(j + size, y1) - max(j, y0), fill=c2)
    for i in range(i0, int(x1) + size, size):
        out += rect(i - 1.5, y0, 3, y1 - y0, fill="#ffffff", opacity=0.9)
    for j in range(j0, int(y1) + 1, size):
        if j >= y0:
            out += rect(x0, j - 1.5, x1 - x0, 3, fill="#ffffff", opacity=0.9)
    return out


def washing_margin(d):
    rng = random.Random(77)
    cx, cy, cw, ch = bleed_canvas(W, H)
    out = tiles_box(cx, cx + cw, cy, 820)
    out += rect(cx, 800, cw, cy + ch - 800, fill=d.lin([(0, "#ffd9ec"), (1, "#ffb7d9")], 0, 800, 0, 1024, units=True))
    out += rect(cx, 1024, cw, cy + ch - 1024, fill=d.lin([(0, "#ffb7d9", 0), (1, "#ffa8d1")], 0, 1024, 0, cy + ch,
                                                         units=True))
    out += rect(cx, 796, cw, 14, fill="#ffffff")
    out += replay(7, lambda r: "".join(
        circle(x, y, rr, fill="#ffffff", opacity=0.35, stroke="#ffffff", stroke_width=2) +
        circle(x - rr * 0.35, y - rr * 0.35, rr * 0.25, fill="#ffffff", opacity=0.8)
        for x, y, rr in [(r.uniform(20, W - 20), r.uniform(20, 560), r.uniform(8, 26)) for _ in range(14)]))
    for x, y in margin_spots(rng, W, H, 60, 30, cy, 740):
        rr = rng.uniform(8, 24)
        out += circle(x, y, rr, fill="#ffffff", opacity=0.3, stroke="#ffffff", stroke_width=2)
        out += circle(x - rr * 0.35, y - rr * 0.35, rr * 0.25, fill="#ffffff", opacity=0.7)
    # The princess's picture ends at the design part's bottom edge: on a tall
    # phone the side of the wash chair in front of her hides the rest of her.
    out += counter(d, cx, cw, cy + ch, "#ffffff", "#8fb1c4", "#eef6fa", "#d4e6f0")
    return out


def salon_margin(d):
    rng = random.Random(99)
    cx, cy, cw, ch = bleed_canvas(W, H)
    x0, x1, y1 = int(cx // 48) * 48 - 48, cx + cw, cy + ch
    out = rect(cx, cy, cw, ch, fill="#ffe6f2")
    for i in range(x0, int(x1) + 48, 48):
        out += rect(i, cy, 24, 820 - cy, fill="#ffd3e8")
    out += rect(cx, 800, cw, y1 - 800, fill=d.lin([(0, "#c9a6ff"), (1, "#a884f0")], 0, 800, 0, 1024, units=True))
    out += rect(cx, 1024, cw, y1 - 1024, fill=d.lin([(0, "#a884f0", 0), (1, "#9a76e6")], 0, 1024, 0, y1, units=True))
    out += rect(cx, 796, cw, 16, fill="#ffffff")
    for i in range(int(cx // 96) * 96 - 96, int(x1) + 96, 96):
        out += rect(i, 812, 48, y1 - 812, fill="#ffffff", opacity=0.12)
    out += replay(9, lambda r: sparkles(r, W, H, 14, "#ffffff", 6, 14, ymax=120))
    for x, y in margin_spots(rng, W, H, 70, 20, cy, 760):
        out += sparkle(x, y, rng.uniform(5, 12), "#ffffff", rng.uniform(0.45, 0.9))
    # The princess's picture ends at the design part's bottom edge: on a tall
    # phone the dressing table in front of her hides the rest of her.
    out += counter(d, cx, cw, y1, "#ffffff", "#d08fb4", "#ffd3e8", "#ffc2df")
    return out


def counter(d, x0, width, bottom, top, edge, front1, front2):
    """A counter across the canvas in front of the princess, its top edge on
    the design part's bottom edge: a lipped top and a plain fluted front,
    nothing on it to tap."""
    out = rect(x0, H, width, bottom - H, fill=d.lin([(0, front1), (1, front2)], 0, H, 0, bottom, units=True))
    for i in range(int(x0 // 64) * 64, int(x0 + width) + 64, 64):
        out += rect(i + 8, H + 70, 30, bottom - H - 70, 15, fill="#ffffff", opacity=0.18)
    out += rect(x0, H + 44, width, 10, fill=edge, opacity=0.35)
    out += rect(x0, H, width, 46, fill=top)
    out += rect(x0, H + 1.5, width, 3, fill=edge)
    out += rect(x0, H + 44, width, 3, fill=edge)
    out += rect(x0, H + 10, width, 8, fill="#ffffff", opacity=0.7)
    return out


def splash_margin(d, brand, landscape):
    w, h = BRAND_LANDSCAPE if landscape else (768, 1024)
    b = BRANDS[brand]
    cx, cy, cw, ch = bleed_canvas(w, h)
    # The design's diagonal runs corner to corner of the design part: the
    # same gradient in its own coordinates, held at its end colours beyond.
    grad = d.lin([(0, b["c1"]), (1, b["c2"])], 0, 0, 1, 1, units=True, transform="matrix(%d 0 0 %d 0 0)" % (w, h))
    out = rect(cx, cy, cw, ch, fill=grad)

    def design_scatter(rng):
        s = ""
        for _ in range(18):
            s += circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(20, 90), fill="#ffffff", opacity=0.08)
        return s + sparkles(rng, w, h, 24, "#ffffff", 5, 14)

    out += replay(len(brand) + landscape, design_scatter)
    rng = random.Random(len(brand) * 13 + landscape)
    for x, y in margin_spots(rng, w, h, 50, 95):
        out += circle(x, y, rng.uniform(20, 90), fill="#ffffff", opacity=0.07)
    for x, y in margin_spots(rng, w, h, 70, 16):
        out += sparkle(x, y, rng.uniform(5, 13), "#ffffff", rng.uniform(0.45, 0.9))
    return out


# ---- brand artwork ---------------------------------------------------------

BRANDS = {
    "veltoapps": dict(name="Velto Apps", c1="#6a5cff", c2="#2fd1c5", accent="#ffd23f"),
    "quillaby": dict(name="Quillaby Games", c1="#ff8a3d", c2="#ffcf3f", accent="#ff4f9a"),
}


def brand_logo(d, cx, cy, s, brand):
    b = BRANDS[brand]
    out = circle(cx, cy, 120 * s, fill="#ffffff", stroke=b["accent"], stroke_width=10 * s)
    if brand == "veltoapps":
        out += path(rounded_star(cx, cy - 6 * s, 80 * s, 38 * s), fill=b["c1"], stroke="#ffffff", stroke_width=6 * s)
        out += text(cx, cy + 22 * s, "V", 80 * s, fill="#ffffff")
    else:
        out += path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
            f(cx - 50 * s), f(cy + 70 * s), f(cx - 40 * s), f(cy - 40 * s), f(cx + 30 * s), f(cy - 80 * s),
            f(cx + 70 * s), f(cy - 80 * s), f(cx + 60 * s), f(cy - 20 * s), f(cx + 10 * s), f(cy + 40 * s),
            f(cx - 50 * s), f(cy + 70 * s)), fill=b["c1"], stroke="#ffffff", stroke_width=6 * s)
        out += path("M%s,%s L%s,%s" % (f(cx - 50 * s), f(cy + 70 * s), f(cx + 40 * s), f(cy - 50 * s)), stroke="#ffffff",
                    stroke_width=5 * s)
    return out


# The landscape backgrounds' design part is a 16:9 screen, 1024 high like
# the portrait ones; windows of other shapes show their bleed round it. The
# publisher strip is 0.1 of the height and as wide as a 4:3 screen.
BRAND_LANDSCAPE = (1820, 1024)
BANNER_LANDSCAPE = (1366, 102)


def splash(brand, landscape, kind="splash", bleed=False):
    w, h = BRAND_LANDSCAPE if landscape else (768, 1024)
    d = Doc(w, h)
    b = BRANDS[brand]
    rng = random.Random(len(brand) + landscape)
    out = rect(0, 0, w, h, fill=d.lin([(0, b["c1"]), (1, b["c2"])], 0, 0, 1, 1))
    for _ in range(18):
        out += circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(20, 90), fill="#ffffff", opacity=0.08)
    out += sparkles(rng, w, h, 24, "#ffffff", 5, 14)
    if kind == "splash":
        out += brand_logo(d, w / 2, h * 0.42, 1.3, brand)
        out += text(w / 2, h * 0.42 + 230, b["name"], 64, fill="#ffffff", stroke=darken(b["c1"], 0.3), sw=10)
    else:
        # Above the game's card (0.535 H to 0.735 H from the bottom).
        out += brand_logo(d, w / 2, h * 0.085, 0.42, brand)
        out += text(w / 2, h * 0.215, "More Fun Games!", 54, fill="#ffffff",
                    stroke=darken(b["c1"], 0.3), sw=10)
        # Card (0.2..0.8 W, 0.535..0.735 H from the bottom) and row band.
        out += rect(w * 0.17, h * (1 - 0.755), w * 0.66, h * 0.24, 36, fill="#ffffff", opacity=0.92,
                    stroke=b["accent"], stroke_width=8)
        out += rect(w * 0.17, h * (1 - 0.425), w * 0.66, h * 0.22, 36, fill="#ffffff", opacity=0.6,
                    stroke="#ffffff", stroke_width=6)
        out += text(w / 2, h * 0.86, "Tap a game to find it in the store", 30,
                    fill="#ffffff", stroke=darken(b["c1"], 0.3), sw=6)
        for x, y, r in ((0.1, 0.9, 30), (0.9, 0.88, 26), (0.12, 0.12, 22), (0.88, 0.14, 24)):
            out += path(rounded_star(w * x, h * y, r, r * 0.45), fill=b["accent"], opacity=0.85)
    if bleed:
        return with_bleed(d, w, h, splash_margin(d, brand, landscape), out)
    return d.render(out)


def loading_circle():
    d = Doc(200, 200)
    out = ""
    for k in range(12):
        a = math.radians(k * 30 - 90)
        out += circle(100 + 72 * math.cos(a), 100 + 72 * math.sin(a), 8 + k * 0.9, fill="#ffffff",
                      opacity=0.25 + 0.06 * k)
    return d.render(out)


def promo_banner(brand, landscape):
    w, h = BANNER_LANDSCAPE if landscape else (768, 102)
    d = Doc(w, h)
    b = BRANDS[brand]
    out = rect(0, 0, w, h, fill=d.lin([(0, b["c1"]), (1, b["c2"])], 0, 0, 1, 0))
    out += g(brand_logo(d, 0, 0, h / 280.0, brand), transform="translate(%s,%s)" % (f(h * 0.6), f(h / 2)))
    out += text(h * 1.2, h * 0.45, b["name"], h * 0.34, fill="#ffffff", anchor="start", stroke=darken(b["c1"], 0.3), sw=4)
    out += text(h * 1.2, h * 0.82, "Tap to see all our games!", h * 0.22, fill="#ffffff", anchor="start")
    out += play_btn_small(w - h * 0.9, h / 2, h * 0.36)
    return d.render(out)


def play_btn_small(cx, cy, r):
    return circle(cx, cy, r, fill="#ffffff") + ui.play_triangle(cx + r * 0.08, cy, r * 0.8, fill=MINT, ol=outline_of(MINT))


def house_banner():
    w, h = 768, 110
    d = Doc(w, h)
    out = rect(0, 0, w, h, fill=d.lin([(0, "#ff8fc6"), (1, "#b89cff")], 0, 0, 1, 0))
    out += g(brand_logo(d, 0, 0, 0.36, "veltoapps"), transform="translate(64,55)")
    out += text(130, 50, "New games for little stars!", 30, fill="#ffffff", anchor="start", stroke=BERRY, sw=5)
    out += text(130, 86, "Free from Velto Apps", 20, fill="#ffffff", anchor="start")
    out += play_btn_small(700, 55, 36)
    return d.render(out)


# The house interstitial is shown at 0.8 of its height (and its close button
# and badge with it, as its children): these pictures are drawn on the
# on-screen proportions and stored stretched by 1 / 0.8.
HOUSE_SQUASH = 0.8


def house_interstitial():
    w, h = 580, 900
    vh = h * HOUSE_SQUASH
    d = Doc(w, h)
    rng = random.Random(4)
    out = rect(4, 4, w - 8, vh - 8, 40, fill=d.lin([(0, "#ffc7e6"), (1, "#b89cff")], 0, 0, 0, 1), stroke="#ffffff",
               stroke_width=8)
    out += sparkles(rng, w, vh, 20)
    out += text(w / 2, 92, "Play more with", 44, fill="#ffffff", stroke=BERRY, sw=8)
    out += g(brand_logo(d, 0, 0, 0.85, "veltoapps"), transform="translate(%s,230)" % f(w / 2))
    out += text(w / 2, 385, "Velto Apps", 60, fill="#ffffff", stroke="#5a3fb0", sw=10)
    out += text(w / 2, 428, "Cupcakes, ponies, mermaids and more!", 20, fill="#5a2f6b")
    # The store badge sits at 0.32 of the height (the game places it).
    for i, code in enumerate(["CB", "UD", "MP", "FG"]):
        out += embed_icon(code, 60 + i * 118, 570, 100)
    return d.render_stretched(out, w, vh)


# ---- icons -----------------------------------------------------------------

def embed_icon(code, x, y, size):
    return ui.embed(icon(code, 80), x, y, size, size, "e%s" % code)


GAMES = [
    # code, name, colours, motif
    ("HS", "Princess Hair Salon", ("#ff8fc6", "#b89cff"), "princess"),
    ("CB", "Cupcake Bakery", ("#ffb36b", "#ff7fbf"), "cupcake"),
    ("PD", "Pet Doctor", ("#7fd3ff", "#4fd6a5"), "paw"),
    ("NS", "Nail Studio", ("#ff7fbf", "#ffc93c"), "polish"),
    ("UD", "Unicorn Dress Up", ("#c9a6ff", "#7fd3ff"), "unicorn"),
    ("FG", "Fairy Garden", ("#6fd39a", "#ffe066"), "flower"),
    ("ICT", "Ice Cream Truck", ("#7fd3ff", "#ffb3d9"), "icecream"),
    ("MP", "Mermaid Party", ("#30d5c8", "#6a5cff"), "shell"),
    ("DK", "Dino Kindergarten", ("#9be36b", "#3fb5ff"), "dino"),
    ("SP", "Space Puppies", ("#4a3a9c", "#ff7fbf"), "star"),
]


def motif(kind, s):
    """Icon motifs drawn around (0, 0) at scale s (about 100 px across)."""
    if kind == "princess":
        crown = path(smooth_closed([(-40, 0), (-30, -42), (-12, -14), (0, -50), (12, -14), (30, -42), (40, 0)], 0.2),
                     fill=SUN, stroke="#b77a00", stroke_width=5)
        return g(crown + rect(-42, -4, 84, 22, 8, fill=SUN, stroke="#b77a00", stroke_width=5) +
                 circle(0, 7, 7, fill=PINK) + circle(0, -50, 7, fill=PINK), transform="scale(%s) translate(0,14)" % f(s))
    if kind == "cupcake":
        return g(path("M-34,0 L-24,44 L24,44 L34,0 Z", fill="#ffd6a5", stroke="#b06a2a", stroke_width=5) +
                 path(smooth_closed([(-40, 2), (-36, -24), (-10, -36), (0, -56), (10, -36), (36, -24), (40, 2)], 0.8),
                      fill="#ff9fcf", stroke=BERRY, stroke_width=5) + circle(0, -58, 9, fill="#ff3b5c"),
                 transform="scale(%s)" % f(s))
    if kind == "paw":
        return g(ellipse(0, 14, 30, 26, fill="#ffffff", stroke="#2f7fb8", stroke_width=5) +
                 "".join(circle(x, y, 12, fill="#ffffff", stroke="#2f7fb8", stroke_width=5)
                         for x, y in ((-34, -16), (-12, -36), (12, -36), (34, -16))), transform="scale(%s)" % f(s))
    if kind == "polish":
        return g(rect(-22, -10, 44, 56, 12, fill="#ff4f9a", stroke="#9c1f5c", stroke_width=5) +
                 rect(-10, -50, 20, 42, 6, fill="#3a2233") + rect(-14, 0, 8, 34, 4, fill="#fff", opacity=0.6),
                 transform="scale(%s)" % f(s))
    if kind == "unicorn":
        return g(ellipse(0, 10, 34, 32, fill="#ffffff", stroke="#8f6ae6", stroke_width=5) +
                 path("M-6,-20 L6,-60 L14,-18 Z", fill=SUN, stroke="#b77a00", stroke_width=4) +
                 path(smooth_open([(-30, -14), (-40, 10), (-32, 36)]), fill="none", stroke=PINK, stroke_width=12,
                      stroke_linecap="round") + circle(10, 6, 5, fill="#3a2233"), transform="scale(%s)" % f(s))
    if kind == "flower":
        return g("".join(circle(26 * math.cos(math.radians(a)), 26 * math.sin(math.radians(a)), 18, fill="#ff9fcf",
                                stroke=BERRY, stroke_width=4) for a in range(0, 360, 60)) +
                 circle(0, 0, 16, fill=SUN, stroke="#b77a00", stroke_width=4), transform="scale(%s)" % f(s))
    if kind == "icecream":
        return g(path("M-22,0 L0,56 L22,0 Z", fill="#f3c27a", stroke="#b06a2a", stroke_width=5) +
                 circle(0, -14, 24, fill="#ffb3d9", stroke=BERRY, stroke_width=5) +
                 circle(-14, -36, 16, fill="#bfeaf5", stroke="#2f7fb8", stroke_width=4) +
                 circle(14, -36, 16, fill="#fff3a8", stroke="#b77a00", stroke_width=4), transform="scale(%s)" % f(s))
    if kind == "shell":
        return g(path("M-44,24 Q0,-70 44,24 Z", fill="#ffc6e0", stroke=BERRY, stroke_width=5) +
                 "".join(path("M0,24 L%s,%s" % (x, -20 + abs(x) * 0.5), stroke=BERRY, stroke_width=4)
                         for x in (-30, -15, 0, 15, 30)) + circle(0, 10, 9, fill="#ffffff"), transform="scale(%s)" % f(s))
    if kind == "dino":
        body = "#ffb36b"
        ol = "#b0602a"
        dd = path(smooth_closed([(-44, 30), (-30, 4), (-4, -2), (14, -24), (18, -46), (36, -52), (50, -40), (44, -28),
                                 (30, -24), (28, 0), (36, 26), (20, 40), (-20, 40)], 0.7), fill=body, stroke=ol,
                  stroke_width=5)
        dd += path(smooth_open([(-44, 30), (-58, 20), (-62, 6)]), fill="none", stroke=ol, stroke_width=5,
                   stroke_linecap="round")
        for x, y in ((-26, 2), (-10, -4), (6, -14)):
            dd += path("M%d,%d l6,-12 l6,12 Z" % (x, y), fill=SUN, stroke="#b77a00", stroke_width=3)
        dd += circle(38, -42, 4.5, fill="#3a2233") + ellipse(-6, 22, 14, 9, fill="#ffe2c4")
        return g(dd, transform="scale(%s) translate(4,8)" % f(s * 0.85))
    return g(path(rounded_star(0, 0, 46, 20), fill=SUN, stroke="#b77a00", stroke_width=5) +
             circle(-8, -4, 5, fill="#3a2233") + circle(10, -4, 5, fill="#3a2233"), transform="scale(%s)" % f(s))


def icon(code, size):
    game = next(gm for gm in GAMES if gm[0] == code)
    d = Doc(size, size)
    c1, c2 = game[2]
    r = size * 0.2
    out = rect(0, 0, size, size, r, fill=d.lin([(0, c1), (1, c2)], 0, 0, 1, 1))
    out += circle(size * 0.5, size * 0.52, size * 0.36, fill="#ffffff", opacity=0.35)
    out += g(motif(game[3], size / 120.0), transform="translate(%s,%s)" % (f(size / 2), f(size * 0.52)))
    out += rect(size * 0.06, size * 0.05, size * 0.88, size * 0.34, r * 0.8,
                fill=d.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0)], 0, 0, 0, 1))
    out += sparkle(size * 0.8, size * 0.2, size * 0.08)
    return d.render(out)


def app_icon(size):
    """This game's icon: a princess face with a crown."""
    import princess
    d = Doc(size, size)
    r = size * 0.2
    out = rect(0, 0, size, size, r, fill=d.lin([(0, "#ff9fcf"), (1, "#b89cff")], 0, 0, 1, 1))
    out += ui.embed(princess.style_thumb(1), size * 0.08, size * 0.1, size * 0.84, size * 0.84, "ic")
    out += g(motif("princess", size / 300.0), transform="translate(%s,%s)" % (f(size / 2), f(size * 0.16)))
    return d.render(out)
