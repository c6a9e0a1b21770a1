"""Buttons, boards, pop-ups, tools and the service panels, all in the one
candy style of svg.py."""
import math
import re
from svg import *
import rig

PINK = "#ff7fbf"
BERRY = "#d94f9c"
MINT = "#4fd6a5"
SKY = "#5cc3ff"
SUN = "#ffc93c"
LILAC = "#a98af5"
CORAL = "#ff8a6b"
CREAM = "#fff8ee"
INK = "#6b2f5c"


def embed(svgdoc, x, y, w, h, prefix):
    """Nest a whole generated picture, renaming its ids so they cannot clash."""
    s = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (prefix, m.group(1)), svgdoc)
    s = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (prefix, m.group(1)), s)
    s = re.sub(r'^<svg ', '<svg x="%s" y="%s" ' % (f(x), f(y)), s, count=1)
    s = re.sub(r' width="\d+" height="\d+"', ' width="%s" height="%s"' % (f(w), f(h)), s, count=1)
    return s


def board(d, x, y, w, h, color=PINK, fill=CREAM, r=46, sw=10):
    out = soft_shadow(d, rect(x, y, w, h, r, fill="#000"), dy=12, sd=10, op=0.3)
    out += rect(x, y, w, h, r, fill=d.lin([(0, lighten(color, 0.2)), (1, darken(color, 0.1))], 0, 0, 0, 1),
                stroke=outline_of(color), stroke_width=sw)
    inset = sw * 2.2
    out += rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r * 0.7, fill=fill,
                stroke=darken(color, 0.15), stroke_width=4)
    # Polka dots on the rim.
    return out


def ribbon(d, cx, cy, w, h, color, textstr, size):
    ol = outline_of(color)
    out = ""
    for s in (-1, 1):
        tail = poly([(cx + s * w * 0.42, cy - h * 0.25), (cx + s * w * 0.62, cy - h * 0.15), (cx + s * w * 0.55, cy + h * 0.25),
                     (cx + s * w * 0.62, cy + h * 0.62), (cx + s * w * 0.4, cy + h * 0.55)])
        out += path(tail, fill=darken(color, 0.15), stroke=ol, stroke_width=5, stroke_linejoin="round")
    out += rrect_button(d, cx - w / 2, cy - h / 2, w, h, color, r=h * 0.3, sw=6)
    out += label(cx, cy, textstr, size, outline=ol)
    return out


def arrow_icon(cx, cy, s, direction=1, fill="#fff", ol=INK):
    pts = [(-0.55, -0.28), (0.05, -0.28), (0.05, -0.62), (0.65, 0), (0.05, 0.62), (0.05, 0.28), (-0.55, 0.28)]
    pts = [(cx + direction * x * s, cy + y * s) for x, y in pts]
    return path(smooth_closed(pts, 0.12), fill=fill, stroke=ol, stroke_width=s * 0.12, stroke_linejoin="round")


def nav(direction):
    d = Doc(130, 130)
    c = MINT if direction > 0 else CORAL
    return d.render(round_button(d, 65, 62, 56, c) + arrow_icon(65, 62, 44, direction, ol=outline_of(c)))


def icon_button(iconsvg, color, size=170, caption=None):
    d = Doc(size, size)
    r = size * 0.44
    out = round_button(d, size / 2, size / 2 - 3, r, color)
    out += iconsvg
    if caption:
        out += label(size / 2, size * 0.8, caption, size * 0.13, outline=outline_of(color))
    return d.render(out)


def comb_shape(x, y, w, h, color="#ff9fcf", teeth=14):
    ol = outline_of(color)
    out = rect(x, y, w, h * 0.42, h * 0.2, fill=color, stroke=ol, stroke_width=4)
    tw = w / (teeth * 1.6)
    for i in range(teeth):
        tx = x + w * 0.06 + i * (w * 0.88) / (teeth - 1) - tw / 2
        out += rect(tx, y + h * 0.32, tw, h * 0.62, tw / 2, fill=color, stroke=ol, stroke_width=3)
    out += rect(x, y, w, h * 0.42, h * 0.2, fill=color, stroke=ol, stroke_width=4)
    out += rect(x + w * 0.08, y + h * 0.07, w * 0.84, h * 0.1, h * 0.05, fill="#fff", opacity=0.6)
    return out


def comb_tool():
    d = Doc(280, 90)
    return d.render(soft_shadow(d, rect(10, 10, 260, 70, 20, fill="#000"), dy=4, sd=4, op=0.2) +
                    comb_shape(10, 8, 260, 74))


def comb_button():
    d = Doc(150, 150)
    out = round_button(d, 75, 72, 64, SKY)
    out += g(comb_shape(-55, -22, 110, 44), transform="translate(75,74) rotate(90)")
    return d.render(out)


def scissors(open_):
    d = Doc(220, 160)
    a = 22 if open_ else 6
    out = ""
    for s in (-1, 1):
        ang = s * a
        body = (rect(30, -9, 150, 18, 9, fill=d.lin([(0, "#ffffff"), (1, "#aebccf")], 0, 0, 0, 1),
                     stroke="#5d6b80", stroke_width=4) +
                circle(0, 0, 28, fill="none", stroke="#ff6fae", stroke_width=16) +
                circle(0, 0, 28, fill="none", stroke=outline_of("#ff6fae"), stroke_width=3) +
                circle(0, 0, 36, fill="none", stroke=outline_of("#ff6fae"), stroke_width=3))
        out += g(body, transform="translate(110,80) rotate(%s) translate(-95,0)" % f(180 + ang if s < 0 else ang))
    out = ""
    for s in (-1, 1):
        ang = s * a
        out += g(rect(0, -8, 120, 16, 8, fill=d.lin([(0, "#ffffff"), (1, "#aebccf")], 0, 0, 0, 1), stroke="#5d6b80",
                      stroke_width=4) +
                 g(circle(-30, 0, 24, fill="none", stroke="#ff6fae", stroke_width=14) +
                   circle(-30, 0, 31, fill="none", stroke=outline_of("#ff6fae"), stroke_width=3) +
                   circle(-30, 0, 17, fill="none", stroke=outline_of("#ff6fae"), stroke_width=3)),
                 transform="translate(95,80) rotate(%s)" % f(ang))
    out += circle(95, 80, 8, fill="#ffd23f", stroke="#a07a00", stroke_width=3)
    # The game puts the scissors' centre 50 points right of the finger, so
    # the blades point left, over the spot that was tapped.
    return d.render(g(out, transform="translate(220,0) scale(-1,1)"))


def padlock(w=58, h=66):
    d = Doc(w, h)
    out = path("M%s,%s v-8 a%s,%s 0 0,1 %s,0 v8" % (f(w * 0.26), f(h * 0.45), f(w * 0.24), f(w * 0.24), f(w * 0.48)),
               fill="none", stroke="#8a8fa8", stroke_width=8, stroke_linecap="round")
    out += rrect_button(d, w * 0.08, h * 0.4, w * 0.84, h * 0.56, SUN, r=10, sw=4)
    out += circle(w / 2, h * 0.64, 6, fill=INK) + rect(w / 2 - 2.5, h * 0.64, 5, 12, 2, fill=INK)
    return d.render(out)


def cross_button(size=90, color="#ff5f7e"):
    d = Doc(size, size)
    r = size * 0.42
    out = round_button(d, size / 2, size / 2 - 2, r, color, sw=5)
    k = r * 0.42
    for a in (45, -45):
        out += rect(-k, -r * 0.12, 2 * k, r * 0.24, r * 0.12, fill="#fff", stroke=outline_of(color), stroke_width=3,
                    transform="translate(%s,%s) rotate(%s)" % (f(size / 2), f(size / 2 - 2), a))
    return d.render(out)


def tick(size=60):
    d = Doc(size, size)
    out = circle(size / 2, size / 2, size * 0.44, fill=MINT, stroke=outline_of(MINT), stroke_width=4)
    out += path("M%s,%s L%s,%s L%s,%s" % (f(size * 0.28), f(size * 0.52), f(size * 0.44), f(size * 0.68), f(size * 0.74),
                                          f(size * 0.34)), fill="none", stroke="#fff", stroke_width=size * 0.12,
                stroke_linecap="round", stroke_linejoin="round")
    return d.render(out)


def pill(w, h, color, caption, size=None, icon=""):
    d = Doc(w, h)
    pad = 8
    out = rrect_button(d, pad, pad, w - 2 * pad, h - 2 * pad - 6, color)
    out += icon
    out += label(w / 2 + (h * 0.22 if icon else 0), (h - 6) / 2, caption, size or h * 0.36, outline=outline_of(color))
    return d.render(out)


def play_triangle(cx, cy, s, fill="#fff", ol=INK):
    return path(smooth_closed([(cx - s * 0.45, cy - s * 0.6), (cx + s * 0.65, cy), (cx - s * 0.45, cy + s * 0.6)], 0.25),
                fill=fill, stroke=ol, stroke_width=s * 0.12, stroke_linejoin="round")


def gift(cx, cy, s, color=PINK, ribbon_c=SUN):
    ol = outline_of(color)
    out = rect(cx - s, cy - s * 0.35, 2 * s, s * 1.25, s * 0.15, fill=color, stroke=ol, stroke_width=4)
    out += rect(cx - s * 1.12, cy - s * 0.72, 2.24 * s, s * 0.45, s * 0.12, fill=lighten(color, 0.15), stroke=ol, stroke_width=4)
    out += rect(cx - s * 0.18, cy - s * 0.72, s * 0.36, s * 1.62, 3, fill=ribbon_c, stroke=outline_of(ribbon_c), stroke_width=3)
    for sg in (-1, 1):
        out += path(smooth_closed([(cx, cy - s * 0.72), (cx + sg * s * 0.75, cy - s * 1.25), (cx + sg * s * 0.55, cy - s * 0.7)], 0.6),
                    fill=ribbon_c, stroke=outline_of(ribbon_c), stroke_width=3)
    return out


def camera_icon(cx, cy, s):
    out = rect(cx - s, cy - s * 0.55, 2 * s, s * 1.35, s * 0.25, fill="#fff", stroke=INK, stroke_width=5)
    out += rect(cx - s * 0.4, cy - s * 0.8, s * 0.8, s * 0.35, s * 0.1, fill="#fff", stroke=INK, stroke_width=5)
    out += circle(cx, cy + s * 0.1, s * 0.45, fill=SKY, stroke=INK, stroke_width=5)
    out += circle(cx - s * 0.12, cy - s * 0.02, s * 0.13, fill="#fff")
    return out


def home_icon(cx, cy, s):
    pts = [(-1, 0), (0, -0.95), (1, 0), (0.72, 0), (0.72, 0.85), (-0.72, 0.85), (-0.72, 0)]
    out = path(smooth_closed([(cx + x * s, cy + y * s) for x, y in pts], 0.1), fill="#fff", stroke=INK,
               stroke_width=s * 0.13, stroke_linejoin="round")
    return out + rect(cx - s * 0.2, cy + s * 0.3, s * 0.4, s * 0.55, s * 0.1, fill=PINK, stroke=INK, stroke_width=4)


def arrow_hint():
    d = Doc(90, 120)
    c = SUN
    pts = [(30, 8), (60, 8), (60, 62), (82, 62), (45, 112), (8, 62), (30, 62)]
    out = soft_shadow(d, path(smooth_closed(pts, 0.15), fill="#000"), dy=4, sd=3)
    out += path(smooth_closed(pts, 0.15), fill=d.lin([(0, lighten(c, 0.4)), (1, darken(c, 0.1))], 0, 0, 0, 1),
                stroke=outline_of(c), stroke_width=6, stroke_linejoin="round")
    out += rect(37, 16, 9, 40, 4.5, fill="#fff", opacity=0.6)
    return d.render(out)


def foam(tint, size=96, seed=1):
    """A heap of soap bubbles: round, soft-edged, mostly white with a hint of
    the product's colour, a few big ones over many small ones, each with a
    highlight. Heaped under the finger and turned at random they make a
    foam, not a line of stamps."""
    import random
    r = random.Random(seed)
    d = Doc(size, size)
    c = size / 2.0
    # A soft white bed the bubbles sit in, fading to nothing at the edge.
    out = circle(c, c, size * 0.49, fill=d.rad([(0, "#ffffff", 0.85), (0.6, lighten(tint, 0.75), 0.6),
                                               (1, lighten(tint, 0.6), 0)], 0.5, 0.5, 0.5))
    body = d.rad([(0, "#ffffff"), (0.75, lighten(tint, 0.7)), (1, lighten(tint, 0.35))], 0.38, 0.32, 0.7)
    ring = darken(lighten(tint, 0.2), 0.08)
    spots = [(0.5, 0.5, 0.22), (0.3, 0.4, 0.15), (0.68, 0.36, 0.14), (0.66, 0.66, 0.15), (0.34, 0.68, 0.13)]
    for _ in range(9):
        a = r.uniform(0, 6.283)
        rr = r.uniform(0.18, 0.34)
        spots.append((0.5 + rr * math.cos(a), 0.5 + rr * math.sin(a), r.uniform(0.05, 0.09)))
    for x, y, rad in sorted(spots, key=lambda s: -s[2]):
        out += circle(x * size, y * size, rad * size, fill=body, stroke=ring, stroke_width=max(1.2, size / 64.0),
                      opacity=0.95)
        out += circle((x - rad * 0.35) * size, (y - rad * 0.4) * size, rad * size * 0.3, fill="#fff", opacity=0.95)
    return d.render(out)


def bubble(color, size=64, opaque=False):
    d = Doc(size, size)
    out = ""
    for cx, cy, r in ((0.42, 0.55, 0.3), (0.68, 0.4, 0.22), (0.66, 0.72, 0.18), (0.3, 0.3, 0.16)):
        out += circle(cx * size, cy * size, r * size, fill=d.rad([(0, "#ffffff"), (0.7, lighten(color, 0.3)), (1, color)],
                                                                 0.4, 0.35, 0.65),
                      stroke=darken(color, 0.25), stroke_width=2)
        out += circle((cx - r * 0.35) * size, (cy - r * 0.35) * size, r * size * 0.25, fill="#fff", opacity=0.9)
    return d.render(out)


def bottle(kind):
    w, h = 170, 250
    d = Doc(w, h)
    c = "#ff7fbf" if kind == "shampoo" else "#7fc9ff"
    ol = outline_of(c)
    body = smooth_closed([(-38, -70), (38, -70), (55, -40), (58, 70), (45, 92), (-45, 92), (-58, 70), (-55, -40)], 0.7)
    grp = path(body, fill=d.lin([(0, lighten(c, 0.35)), (0.5, c), (1, darken(c, 0.15))], 0, 0, 1, 0),
               stroke=ol, stroke_width=6)
    grp += rect(-22, -100, 44, 34, 8, fill="#ffffff", stroke=ol, stroke_width=5)
    grp += rect(-10, -122, 20, 26, 6, fill=SUN, stroke=outline_of(SUN), stroke_width=4)
    grp += ellipse(0, 14, 38, 40, fill="#ffffff", stroke=ol, stroke_width=4)
    if kind == "shampoo":
        grp += bubble_icon(0, 14)
    else:
        grp += path(heart(0, 14, 20), fill="#ff6fa8", stroke=outline_of("#ff6fa8"), stroke_width=3)
    grp += rect(-44, -40, 12, 90, 6, fill="#fff", opacity=0.55)
    # Tilted toward the hair so it reads as ready to pour.
    return d.render(g(grp, transform="translate(%s,%s) rotate(-28) scale(0.86)" % (f(w / 2 + 4), f(h / 2 + 10))))


def bubble_icon(cx, cy):
    return (circle(cx - 8, cy + 6, 14, fill="#bfe9ff", stroke="#3f8fc4", stroke_width=3) +
            circle(cx + 11, cy - 7, 10, fill="#bfe9ff", stroke="#3f8fc4", stroke_width=3) +
            circle(cx + 10, cy + 13, 6, fill="#bfe9ff", stroke="#3f8fc4", stroke_width=3))


def shower():
    """Shower head on a hose; the spray leaves at (1.0 w, 0.25 h)."""
    w, h = 320, 220
    d = Doc(w, h)
    metal = d.lin([(0, "#ffffff"), (1, "#9fb2c8")], 0, 0, 0, 1)
    out = path("M0,60 C80,40 150,40 200,70", fill="none", stroke="#7d8da3", stroke_width=26, stroke_linecap="round")
    out += path("M0,60 C80,40 150,40 200,70", fill="none", stroke="#dfe8f2", stroke_width=16, stroke_linecap="round")
    out += path("M0,60 C80,40 150,40 200,70", fill="none", stroke="#7d8da3", stroke_width=2, stroke_dasharray="6 8")
    head = g(rect(-30, -18, 70, 36, 16, fill=metal, stroke="#5d6b80", stroke_width=5) +
             ellipse(62, 0, 26, 62, fill=metal, stroke="#5d6b80", stroke_width=5) +
             ellipse(74, 0, 12, 52, fill="#cfe0f2", stroke="#5d6b80", stroke_width=3) +
             "".join(circle(76, k * 14, 3, fill="#5d6b80") for k in range(-3, 4)),
             transform="translate(214,118) rotate(40)")
    out += head
    out += ellipse(205, 88, 10, 5, fill="#fff", opacity=0.7)
    return d.render(out)


def bar_base():
    w, h = 70, 380
    d = Doc(w, h)
    out = soft_shadow(d, rect(5, 4, 60, 372, 30, fill="#000"), dy=4, sd=4)
    out += rect(5, 4, 60, 372, 30, fill="#ffffff", stroke=BERRY, stroke_width=6)
    out += rect(15, 14, 40, 356, 20, fill="#fbe3f0")
    for k in range(1, 4):
        out += rect(44, 14 + k * 89, 11, 4, 2, fill=BERRY, opacity=0.5)
    return d.render(out)


def bar_fill():
    """The fill stands on the base's bottom edge; its lower 10 px are the
    base's rim, left transparent so the colour starts inside the well."""
    w, h = 40, 366
    d = Doc(w, h)
    out = rect(0, 0, 40, h - 10, 20, fill=d.lin([(0, "#ffd23f"), (0.5, "#ff8fc6"), (1, "#ff5fa2")], 0, 0, 0, 1))
    out += rect(6, 8, 10, h - 40, 5, fill="#fff", opacity=0.5)
    return d.render(out)


def dryer():
    """Hair dryer blowing to the left (the game rotates and flips it)."""
    w, h = 270, 200
    d = Doc(w, h)
    c = "#b38cff"
    ol = outline_of(c)
    out = soft_shadow(d, ellipse(150, 70, 95, 58, fill="#000"), dy=5, sd=5)
    out += rect(140, 90, 52, 100, 22, fill=d.lin([(0, lighten(c, 0.3)), (1, darken(c, 0.15))], 0, 0, 1, 0),
                stroke=ol, stroke_width=6, transform="rotate(12 166 140)")
    out += path("M40,40 L130,22 L130,118 L40,100 Z", fill=d.lin([(0, lighten(c, 0.4)), (1, c)], 0, 0, 0, 1),
                stroke=ol, stroke_width=6, stroke_linejoin="round")
    out += ellipse(40, 70, 16, 32, fill=lighten(c, 0.25), stroke=ol, stroke_width=5)
    out += ellipse(40, 70, 8, 22, fill="#4a3a66")
    out += ellipse(170, 70, 70, 60, fill=d.rad([(0, lighten(c, 0.5)), (1, c)], 0.4, 0.35, 0.7), stroke=ol, stroke_width=6)
    out += circle(178, 70, 30, fill=lighten(c, 0.55), stroke=ol, stroke_width=4)
    for k in range(4):
        out += path("M178,70 l%s,%s" % (f(26 * math.cos(k * 1.57 + 0.4)), f(26 * math.sin(k * 1.57 + 0.4))),
                    stroke=ol, stroke_width=4, stroke_linecap="round")
    out += circle(178, 70, 7, fill=SUN, stroke=outline_of(SUN), stroke_width=3)
    out += ellipse(150, 30, 40, 10, fill="#fff", opacity=0.55)
    out += rect(150, 130, 28, 16, 6, fill=PINK, stroke=outline_of(PINK), stroke_width=3, transform="rotate(12 164 138)")
    return d.render(out)


def towel():
    w, h = 230, 170
    d = Doc(w, h)
    c = "#7fd8e8"
    ol = outline_of(c)
    body = smooth_closed([(14, 30), (120, 12), (216, 28), (220, 140), (120, 158), (12, 142)], 0.5)
    out = soft_shadow(d, path(body, fill="#000"), dy=5, sd=5)
    out += path(body, fill=d.lin([(0, lighten(c, 0.4)), (1, c)], 0, 0, 0, 1), stroke=ol, stroke_width=6)
    for y in (48, 124):
        out += path(smooth_open([(18, y), (120, y - 14), (214, y)]), fill="none", stroke="#ffffff", stroke_width=9,
                    opacity=0.8)
        out += path(smooth_open([(18, y + 10), (120, y - 4), (214, y + 10)]), fill="none", stroke=PINK, stroke_width=4)
    out += path(heart(118, 86, 16), fill="#ffffff", opacity=0.8)
    return d.render(out)


def towel_stand():
    w, h = 200, 560
    d = Doc(w, h)
    wood = "#e8b07a"
    ol = outline_of(wood)
    out = ellipse(100, 540, 80, 16, fill="#000", opacity=0.15)
    out += rect(88, 70, 24, 460, 12, fill=d.lin([(0, lighten(wood, 0.3)), (1, wood)], 0, 0, 1, 0), stroke=ol, stroke_width=5)
    out += ellipse(100, 530, 70, 18, fill=wood, stroke=ol, stroke_width=5)
    out += rect(20, 250, 160, 18, 9, fill=wood, stroke=ol, stroke_width=5)
    out += circle(100, 60, 22, fill=PINK, stroke=outline_of(PINK), stroke_width=5)
    # A folded towel hanging on the bar (the one you drag is the loose one).
    t = "#ffc6e0"
    out += path(smooth_closed([(30, 262), (170, 262), (165, 380), (100, 392), (35, 380)], 0.4), fill=t,
                stroke=outline_of(t), stroke_width=5)
    out += path(smooth_open([(36, 350), (100, 362), (164, 350)]), fill="none", stroke="#fff", stroke_width=7)
    return d.render(out)


def water_drop():
    w, h = 40, 56
    d = Doc(w, h)
    dd = "M20,4 C28,18 36,28 36,36 A16,16 0 1,1 4,36 C4,28 12,18 20,4 Z"
    out = path(dd, fill=d.lin([(0, "#d8f4ff"), (1, "#4fb6f0")], 0, 0, 0, 1), stroke="#2f7fb8", stroke_width=3)
    out += ellipse(13, 34, 4, 7, fill="#fff", opacity=0.85)
    return d.render(out)


def snapshot_frame():
    """Photo frame over the whole design screen; the window stays clear."""
    w, h = rig.SCREEN
    d = Doc(w, h)
    c = "#ffb3d9"
    ol = outline_of(c)
    # The window reaches down past her necklace (the princess stands on the
    # screen's bottom edge and the necklace hangs 72 points above it), so
    # the photo shows the whole look; the frame's border closes round it
    # inside the picture on all four sides, the ribbon and its sparkles in
    # the room above (the kept photo is this picture's rectangle).
    top, outer_bottom = 62, h - 16
    wx, wy, ww, bottom = 46, top + 50, w - 92, h - 40
    wh = bottom - wy
    out = soft_shadow(d, path("M18,%s H%s V%s H18 Z" % (top, w - 18, outer_bottom), fill="none", stroke="#000",
                              stroke_width=30), dy=6, sd=8, op=0.25)
    out += path("M18,%s H%s V%s H18 Z M%s,%s V%s H%s V%s Z" % (top, w - 18, outer_bottom, f(wx), f(wy), f(wy + wh),
                                                               f(wx + ww), f(wy)),
                fill=d.lin([(0, "#fffafc"), (1, "#ffe4f1")], 0, 0, 0, 1), fill_rule="evenodd", stroke=ol, stroke_width=8)
    out += rect(wx, wy, ww, wh, 18, fill="none", stroke=BERRY, stroke_width=8)
    for i in range(12):
        x = 40 + i * 62
        out += circle(x, top + 24, 7, fill=PINK, opacity=0.6)
        out += circle(x, (bottom + outer_bottom) / 2, 5, fill=PINK, opacity=0.5)
    out += ribbon(d, w / 2, top, 420, 86, BERRY, "Beautiful!", 46)
    for x, y in ((62, 34), (706, 36), (108, 18), (660, 16)):
        out += sparkle(x, y, 14, SUN)
    return d.render(out)


def next_character():
    d = Doc(250, 120)
    out = rrect_button(d, 8, 8, 234, 98, PINK)
    out += label(112, 55, "Next", 40, outline=outline_of(PINK))
    out += arrow_icon(200, 56, 34, 1, ol=outline_of(PINK))
    return d.render(out)


def store_badge(squash=0.8):
    """Shown as a child of the house interstitial, squashed with it."""
    d = Doc(200, 80)
    out = rect(3, 3, 194, 58, 16, fill="#5a3fb0", stroke="#ffffff", stroke_width=3)
    out += path(heart(36, 30, 17), fill=PINK, stroke="#ffffff", stroke_width=3)
    out += text(118, 27, "GET IT", 14, fill="#d8d0ee")
    out += text(118, 50, "NOW!", 24, fill="#ffffff")
    return d.render_stretched(out, 200, 80 * squash)


def house_close(squash=0.8):
    d = Doc(80, 100)
    return d.render_stretched(embed(cross_button(80), 0, 0, 80, 80, "hc"), 80, 100 * squash)


def keypad_key(pressed):
    d = Doc(110, 76)
    c = SKY if not pressed else "#2f8fd6"
    out = rrect_button(d, 6, 6 + (4 if pressed else 0), 98, 60, c, r=18, sw=4)
    return d.render(out)


# -- the photo album -----------------------------------------------------------

def photo_icon(cx, cy, s, rot=0, fill=SKY):
    """A little framed photo: a white border round a sky with a hill and a sun."""
    w, h = s * 1.5, s * 1.2
    body = rect(-w / 2, -h / 2, w, h, s * 0.12, fill="#fff", stroke=INK, stroke_width=s * 0.1)
    iw, ih = w - s * 0.3, h - s * 0.3
    body += rect(-iw / 2, -ih / 2, iw, ih, s * 0.06, fill=fill)
    body += path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (f(-iw / 2), f(ih / 2), f(-iw * 0.1), f(-ih * 0.15), f(iw / 2),
                                                   f(ih * 0.25), f(iw / 2), f(ih / 2)), fill=MINT)
    body += circle(iw * 0.2, -ih * 0.18, s * 0.14, fill=SUN)
    return g(body, transform="translate(%s,%s) rotate(%s)" % (f(cx), f(cy), f(rot)))


def album_button(size=140):
    """The main menu's album: two photos fanned on a lilac button."""
    d = Doc(size, size)
    r = size * 0.44
    out = round_button(d, size / 2, size / 2 - 3, r, LILAC)
    out += photo_icon(size * 0.42, size * 0.46, size * 0.27, -12, fill=lighten(PINK, 0.35))
    out += photo_icon(size * 0.57, size * 0.54, size * 0.27, 9)
    return d.render(out)


def gallery_button(size=120):
    """Send to the phone's gallery: a photo dropping into a phone."""
    d = Doc(size, size)
    r = size * 0.44
    c = MINT
    out = round_button(d, size / 2, size / 2 - 3, r, c)
    pw, ph = size * 0.34, size * 0.52
    px, py = size * 0.56 - pw / 2, size * 0.5 - ph / 2
    out += rect(px, py, pw, ph, size * 0.06, fill="#fff", stroke=INK, stroke_width=4)
    out += rect(px + size * 0.04, py + size * 0.07, pw - size * 0.08, ph - size * 0.16, 3, fill=lighten(SKY, 0.3))
    out += photo_icon(size * 0.36, size * 0.36, size * 0.13, -14)
    ax, ay = size * 0.56, size * 0.5
    out += path("M%s,%s L%s,%s" % (f(ax), f(ay - size * 0.14), f(ax), f(ay + size * 0.08)), stroke=BERRY,
                stroke_width=size * 0.06, stroke_linecap="round", fill="none")
    out += path("M%s,%s L%s,%s L%s,%s" % (f(ax - size * 0.08), f(ay), f(ax), f(ay + size * 0.09), f(ax + size * 0.08),
                                          f(ay)), stroke=BERRY, stroke_width=size * 0.06, stroke_linecap="round",
                stroke_linejoin="round", fill="none")
    return d.render(out)


def album_cell(w=164, h=212):
    """The card a thumbnail lies on: a white photo border with a soft rim."""
    d = Doc(w, h)
    out = soft_shadow(d, rect(8, 6, w - 16, h - 16, 12, fill="#000"), dy=4, sd=3, op=0.22)
    out += rect(8, 6, w - 16, h - 16, 12, fill="#fff", stroke=lighten(BERRY, 0.35), stroke_width=4)
    out += rect(w / 2 - 72, h / 2 - 96 - 4, 144, 192, 4, fill=lighten(LILAC, 0.6))
    return d.render(out)


def album_placeholder(w=144, h=192):
    """A photo that cannot be shown: a pale card with a faded, torn photo."""
    d = Doc(w, h)
    out = rect(0, 0, w, h, 4, fill="#eee6f2")
    out += g(photo_icon(w / 2, h / 2, w * 0.3, 0, fill="#cfd6dc"), opacity="0.55")
    out += path("M%s,%s L%s,%s L%s,%s L%s,%s" % (f(w * 0.62), f(h * 0.3), f(w * 0.5), f(h * 0.45), f(w * 0.58),
                                                 f(h * 0.55), f(w * 0.45), f(h * 0.7)), stroke="#fff",
                stroke_width=w * 0.045, fill="none", stroke_linejoin="round", stroke_linecap="round")
    return d.render(out)


def coach_hand():
    """The coach's pointing hand: a soft white glove, the index finger up.
    The fingertip sits at (0.33, 0.05) of the picture (the game anchors the
    hand there), so the finger lands where the gesture starts."""
    d = Doc(110, 140)
    ol = "#b3477f"
    glove = d.lin([(0, "#ffffff"), (1, "#f3e6f7")], 0, 0, 0, 1)
    # Palm and the three folded fingers, then the index finger over them.
    palm = [(22, 62), (88, 58), (102, 82), (98, 112), (80, 132), (40, 134), (20, 116), (14, 86)]
    out = soft_shadow(d, path(smooth_closed(palm, 0.3), fill="#000"), dy=4, sd=4, op=0.25)
    out += path(smooth_closed(palm, 0.3), fill=glove, stroke=ol, stroke_width=5, stroke_linejoin="round")
    for x in (50, 66, 82):
        out += path("M%d,64 q9,-4 15,4" % (x - 4), fill="none", stroke=ol, stroke_width=3.5, stroke_linecap="round")
    finger = rect(24, 6, 24, 76, 12, fill=glove, stroke=ol, stroke_width=5)
    out += soft_shadow(d, rect(24, 6, 24, 76, 12, fill="#000"), dy=2, sd=2, op=0.15) + finger
    out += rect(30, 14, 6, 30, 3, fill="#fff", opacity=0.9)
    # The thumb folded across the palm, and a cuff.
    out += path("M20,90 q-14,-4 -10,-22 q6,-6 18,4 z", fill=glove, stroke=ol, stroke_width=4.5, stroke_linejoin="round")
    out += rect(34, 118, 56, 18, 8, fill=PINK, stroke=ol, stroke_width=4)
    return d.render(out)
