"""The three princesses: bodies (without eyes and mouth), the eye pictures per
princess, the shared lips, and each princess's own hair for the washing
scene and the selection cards. Everything is drawn in head space (rig.py)."""
import math
from svg import *
import rig

U = rig.U
F = rig.FACE

PRINCESSES = {
    1: dict(name="Rosalie", skin="#ffdcc6", shade="#f2b49a", blush="#ff8fa3", hair="#f5c14e",
            hair_kind="straight", eyes="#3b8de0", dress="#ff8cc6", trim="#fff0f7", brow="#c98d2e"),
    2: dict(name="Amara", skin="#9c6444", shade="#7a4a30", blush="#e2586f", hair="#3b2519",
            hair_kind="curly", eyes="#a8641f", dress="#ffc53d", trim="#fff6d6", brow="#24160e"),
    3: dict(name="Lina", skin="#f0c39a", shade="#d79f74", blush="#ff7f86", hair="#c4532d",
            hair_kind="wavy", eyes="#34ad5c", dress="#a98af5", trim="#f3edff", brow="#8f3a1e"),
}

# The shared hair of drying, combing and cutting is drawn in this light,
# neutral shade; the game tints it with each princess's own hair colour (her
# washing colour divided by this shade's 0.922, so the two match).
SALON_HAIR = "#ebebeb"


def P(x, y):
    return (x * U, y * U)


def face_outline():
    pts = [(0, -1.62), (0.72, -1.5), (1.14, -1.02), (1.26, -0.36), (1.2, 0.32), (1.04, 0.92),
           (0.66, 1.36), (0.0, 1.56)]
    full = pts + [(-x, y) for x, y in reversed(pts[1:-1])]
    return smooth_closed([P(x, y) for x, y in full], 1.0)


def neck_path():
    hw = F["neck_hw"]
    return smooth_closed([P(-hw, 0.9), P(hw, 0.9), P(hw * 1.02, 1.75), P(hw * 1.3, 2.05),
                          P(0, 2.2), P(-hw * 1.3, 2.05), P(-hw * 1.02, 1.75)], 0.6)


def shoulders_path(bottom):
    b = bottom / U + 0.4
    pts = [(-0.34, 1.72), (0.34, 1.72), (0.6, 1.98), (1.6, 2.12), (2.15, 2.45), (2.32, b),
           (-2.32, b), (-2.15, 2.45), (-1.6, 2.12), (-0.6, 1.98)]
    return smooth_closed([P(x, y) for x, y in pts], 0.55)


def ears():
    return [ellipse(s * 1.2 * U, 0.22 * U, 0.17 * U, 0.27 * U) for s in (-1, 1)]


def silhouette(bottom=400):
    """Where the body hides hair that hangs behind it (black in a mask)."""
    return (path(face_outline(), fill="#000") + path(neck_path(), fill="#000") +
            path(shoulders_path(bottom), fill="#000") +
            "".join(e.replace("/>", ' fill="#000"/>') for e in ears()))


def dress(d, p, bottom):
    """Off-shoulder dress with puffed sleeves; only its top shows on the sprite."""
    c = p["dress"]
    body = d.lin([(0, lighten(c, 0.2)), (1, darken(c, 0.1))], 0, 0, 0, 1)
    b = bottom / U + 0.4
    top = [(-1.5, 2.32), (-0.8, 2.38), (-0.25, 2.5), (0, 2.44), (0.25, 2.5), (0.8, 2.38), (1.5, 2.32),
           (2.2, 2.5), (2.34, b), (-2.34, b), (-2.2, 2.5)]
    out = path(smooth_closed([P(x, y) for x, y in top], 0.5), fill=body, stroke=outline_of(c), stroke_width=4)
    # Neckline trim of little scallops.
    for i in range(-6, 7):
        x = i * 0.24
        y = 2.36 + 0.12 * (abs(x) < 0.5) * (0.5 - abs(x)) * 1.2
        out += circle(x * U, y * U + 6, 0.075 * U, fill=p["trim"], stroke=outline_of(c), stroke_width=2)
    for s in (-1, 1):
        sl = [(s * 1.45, 2.2), (s * 1.95, 2.0), (s * 2.35, 2.25), (s * 2.4, 2.7), (s * 1.9, 2.85), (s * 1.5, 2.6)]
        out += path(smooth_closed([P(x, y) for x, y in sl], 0.8), fill=d.rad(
            [(0, lighten(c, 0.45)), (1, c)], 0.4, 0.3, 0.7), stroke=outline_of(c), stroke_width=4)
        out += path(smooth_open([P(s * 1.7, 2.25), P(s * 1.95, 2.45), P(s * 2.0, 2.75)]), fill="none",
                    stroke=lighten(c, 0.5), stroke_width=4, stroke_linecap="round", opacity=0.8)
    return out


def body(d, p, bottom):
    """Skin, ears, neck, shoulders, dress, brows, nose, blush: no eyes, no mouth."""
    skin, shade = p["skin"], p["shade"]
    ol = darken(shade, 0.3)
    out = path(shoulders_path(bottom), fill=skin, stroke=ol, stroke_width=4)
    out += path(neck_path(), fill=skin, stroke=ol, stroke_width=4)
    # Shadow the face throws onto the neck.
    out += path(smooth_closed([P(-0.36, 1.2), P(0.36, 1.2), P(0.36, 1.62), P(0, 1.78), P(-0.36, 1.62)], 0.8),
                fill=shade, opacity=0.7)
    out += dress(d, p, bottom)
    for e in ears():
        out += e.replace("/>", ' fill="%s" stroke="%s" stroke-width="4"/>' % (skin, ol))
    face = d.rad([(0, lighten(skin, 0.12)), (0.75, skin), (1, mix(skin, shade, 0.6))], 0.5, 0.42, 0.62)
    out += path(face_outline(), fill=face, stroke=ol, stroke_width=4.5)
    # Brows, nose, blush.
    for s in (-1, 1):
        out += path(smooth_open([P(s * 0.36, F["brow_y"] + 0.03), P(s * 0.58, F["brow_y"] - 0.05),
                                 P(s * 0.8, F["brow_y"] + 0.02)]), fill="none", stroke=p["brow"],
                    stroke_width=0.085 * U, stroke_linecap="round")
        out += ellipse(s * 0.74 * U, 0.62 * U, 0.24 * U, 0.15 * U, fill=p["blush"], opacity=0.42,
                       filter=d.blur(4))
    out += path(smooth_open([P(-0.07, 0.5), P(0.0, 0.6), P(0.08, 0.5)]), fill="none", stroke=ol,
                stroke_width=4, stroke_linecap="round", opacity=0.55)
    return out


# ---- eyes and lips ---------------------------------------------------------

def eyes_open(d, p):
    out = ""
    ol = "#3a2233"
    for s in (-1, 1):
        cx = s * F["eye_dx"] * U
        rx, ry = F["eye_rx"] * U, F["eye_ry"] * U
        out += ellipse(cx, 4, rx, ry, fill="#ffffff", stroke="#6b4a5c", stroke_width=2.5)
        iris = d.rad([(0, lighten(p["eyes"], 0.55)), (0.55, p["eyes"]), (1, darken(p["eyes"], 0.45))],
                     0.5, 0.62, 0.55)
        clip = d.clip(ellipse(cx, 4, rx, ry))
        out += g(circle(cx + s * 2, 2, rx * 0.96, fill=iris, stroke=darken(p["eyes"], 0.5), stroke_width=2) +
                 circle(cx + s * 2, 4, rx * 0.44, fill="#1d1020") +
                 ellipse(cx, -ry * 0.95, rx * 1.3, ry * 0.35, fill="#3a2233", opacity=0.14), clip_path=clip)
        out += circle(cx - s * 0.05 * U - 6, -12, rx * 0.27, fill="#fff")
        out += circle(cx + s * 0.08 * U, 0.2 * U, rx * 0.12, fill="#fff", opacity=0.9)
        # Upper lid over the top of the eye, ending in a flick at the outer corner.
        out += path(smooth_open([(cx - s * rx * 0.98, -ry * 0.2), (cx - s * rx * 0.5, -ry * 0.9),
                                 (cx + s * rx * 0.3, -ry * 1.0), (cx + s * rx * 0.95, -ry * 0.5),
                                 (cx + s * rx * 1.22, -ry * 0.68)]), fill="none", stroke=ol, stroke_width=8,
                    stroke_linecap="round", stroke_linejoin="round")
        for k in range(3):
            a = math.radians(-70 + k * 25)
            bx, by = cx + s * rx * (0.55 + 0.2 * k), -ry * (0.93 - 0.16 * k)
            out += path("M%s,%s L%s,%s" % (f(bx), f(by), f(bx + s * 17 * math.cos(a)), f(by + 17 * math.sin(a))),
                        stroke=ol, stroke_width=5, stroke_linecap="round")
        # A hint of the lower lid.
        out += path(smooth_open([(cx - s * rx * 0.2, ry * 1.05), (cx + s * rx * 0.5, ry * 0.9)]), fill="none",
                    stroke=ol, stroke_width=3, stroke_linecap="round", opacity=0.6)
    return out


def eyes_closed(d, p):
    out = ""
    ol = "#3a2233"
    for s in (-1, 1):
        cx = s * F["eye_dx"] * U
        rx = F["eye_rx"] * U
        out += path(smooth_open([(cx - rx, 2), (cx, 20), (cx + rx, 2)]), fill="none", stroke=ol,
                    stroke_width=8, stroke_linecap="round")
        for k in range(3):
            bx = cx + s * rx * (0.3 + 0.3 * k)
            by = 16 - 5 * k
            out += path("M%s,%s l%s,%s" % (f(bx), f(by), f(s * 10), f(14)), stroke=ol, stroke_width=5,
                        stroke_linecap="round")
    return out


LIP = "#e2466e"
LIP_OL = "#8c1f3f"


def lips(kind):
    x0 = rig.MOUTH_DX
    if kind == "smile":
        d = ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (f(x0 - 34), f(-6), f(x0), f(0), f(x0 + 34), f(-6),
                                                     f(x0), f(40), f(x0 - 34), f(-6)))
        tongue = ellipse(x0, 18, 14, 8, fill="#ff8fa3")
        return (path(d, fill="#b3264d", stroke=LIP_OL, stroke_width=4, stroke_linejoin="round") + tongue +
                path("M%s,%s Q%s,%s %s,%s" % (f(x0 - 26), f(-3), f(x0), f(3), f(x0 + 26), f(-3)),
                     fill="none", stroke="#fff", stroke_width=5, stroke_linecap="round"))
    if kind == "tilt":
        d = smooth_open([(x0 - 30, 4), (x0 - 12, 12), (x0 + 6, 4), (x0 + 24, -6), (x0 + 32, -2)])
        return path(d, fill="none", stroke=LIP_OL, stroke_width=8, stroke_linecap="round") + \
            path(smooth_open([(x0 - 30, 4), (x0 - 12, 12), (x0 + 6, 4)]), fill="none", stroke=LIP,
                 stroke_width=3, stroke_linecap="round")
    # surprised: a small round "oh"
    return (ellipse(x0, 4, 17, 22, fill="#a3224a", stroke=LIP_OL, stroke_width=4) +
            ellipse(x0, 14, 10, 8, fill="#ff8fa3"))


# ---- each princess's own hair (washing scene, selection cards) -------------

def own_hair(d, p, back_only=False, front_only=False):
    import hair
    return hair.own_hair(d, p, back_only, front_only)
