"""Pictures built from the rig: princess sprites, eyes, lips, every hair
piece, the selection cards and the style thumbnails."""
from svg import *
import rig
import face
import hair

U = rig.U


def head_doc(w, h, vb):
    """A document whose viewBox is a window of head space."""
    d = Doc(w, h)
    return d, vb


def wrap(d, vb, body):
    x, y, w, h = vb
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">'
            '<defs>%s</defs>%s</svg>' % (d.w, d.h, f(x), f(y), f(w), f(h), "".join(d.defs), body))


def frame_vb(frame):
    ex, ey = rig.eye_point(frame)
    return (-ex, -(frame["h"] - ey), frame["w"], frame["h"])


def princess_salon(n):
    fr = rig.SALON
    d = Doc(fr["w"], fr["h"])
    p = face.PRINCESSES[n]
    body = face.body(d, p, rig.sprite_bottom(fr))
    return wrap(d, frame_vb(fr), body)


def wash_back_hair(d, p, ws, mode="color"):
    """Her own back hair, drawn narrower about her centre line so that every
    lock ends inside the sprite in its own rounded tip instead of being cut
    off straight by the sprite's side edges."""
    half = rig.WASH["w"] / 2.0 / ws          # the sprite's half width in head space
    reach = {"straight": 2.95, "curly": 2.75, "wavy": 2.85}[p["hair_kind"]] * U
    sx = min(1.0, (half - 10) / reach)
    return g(hair.own_hair(d, p, back_only=True, mode=mode), transform="scale(%s,1)" % f(sx))


def wash_fringe(d, p, mode="color"):
    """A full fringe under the cap and the locks, down to her brows, so that
    the whole foam band (rig.WASH_FOAM) lies on hair and not on her forehead.
    Its lower edge is a row of rounded lock tips."""
    x0, x1 = rig.WASH_FOAM["x"]
    y_top, y_low = -1.05 * U, rig.WASH_FOAM["y_low"] * U
    left, right = x0 * U - 0.12 * U, x1 * U + 0.12 * U
    tips = 8
    pts = [(left, y_top), (right, y_top), (right + 0.04 * U, y_low - 0.22 * U)]
    for k in range(tips, -1, -1):
        x = left + (right - left) * k / tips
        pts.append((x, y_low + (0.05 * U if k % 2 else -0.05 * U) - (0.12 * U if k in (0, tips) else 0)))
    pts.append((left - 0.04 * U, y_low - 0.22 * U))
    outline_d = smooth_closed(pts, 0.7)
    strands = [[(left + (right - left) * (k + 0.5) / tips, y_top + 0.2 * U),
                (left + (right - left) * (k + 0.5) / tips + 4, y_low - 0.02 * U)] for k in range(tips)]
    return hair.render(d, [hair.Shape(outline_d, "front", strands)], mode, p["hair"], back_mask=False)


def wash_brows(p):
    """Her brows again over the fringe, as drawn hair shows them."""
    out = ""
    F = rig.FACE
    for s in (-1, 1):
        out += path(smooth_open([face.P(s * 0.36, F["brow_y"] + 0.03), face.P(s * 0.58, F["brow_y"] - 0.05),
                                 face.P(s * 0.8, F["brow_y"] + 0.02)]), fill="none", stroke=p["brow"],
                    stroke_width=0.085 * U, stroke_linecap="round", opacity=0.85)
    return out


def princess_wash(n):
    fr = rig.WASH
    d = Doc(fr["w"], fr["h"])
    p = face.PRINCESSES[n]
    ws = rig.WASH_SCALE
    bottom = rig.sprite_bottom(fr) / ws
    out = wash_back_hair(d, p, ws)
    out += face.body(d, p, bottom)
    # A salon towel around her shoulders keeps the dress dry.
    tw = "#7fd8e8"
    towel = WASH_TOWEL(bottom)
    out += path(towel, fill=d.lin([(0, lighten(tw, 0.35)), (1, tw)], 0, 0, 0, 1), stroke=outline_of(tw), stroke_width=4)
    for k in range(-5, 6):
        out += path(smooth_open([(k * 0.42 * U, 2.3 * U + abs(k) * -4), (k * 0.44 * U, bottom)]), fill="none",
                    stroke="#ffffff", stroke_width=5, opacity=0.45, stroke_linecap="round")
    out += wash_fringe(d, p)
    out += hair.own_hair(d, p, front_only=True, piled=True)
    out += wash_brows(p)
    return wrap(d, frame_vb(fr), g(out, transform="scale(%s)" % f(ws)))


def wash_hair_mask(n):
    """Where the washing princess's hair is: white on black, at a quarter of
    her sprite's size. The game foams only on it and keeps each bubble
    inside its outline."""
    fr = rig.WASH
    w, h = WASH_MASK
    d = Doc(w, h)
    p = face.PRINCESSES[n]
    ws = rig.WASH_SCALE
    bottom = rig.sprite_bottom(fr) / ws
    out = wash_back_hair(d, p, ws, "white")
    out += face.silhouette(bottom)
    out += path(WASH_TOWEL(bottom), fill="#000")
    out += wash_fringe(d, p, "white")
    out += hair.own_hair(d, p, front_only=True, piled=True, mode="white")
    x, y, vw, vh = frame_vb(fr)
    return wrap(d, frame_vb(fr), rect(x, y, vw, vh, fill="#000") + g(out, transform="scale(%s)" % f(ws)))


WASH_MASK = (rig.WASH["w"] // 4, rig.WASH["h"] // 4)


def WASH_TOWEL(bottom):
    return smooth_closed([(-2.4 * U, 2.3 * U), (-1.2 * U, 1.95 * U), (-0.45 * U, 2.05 * U), (0, 2.25 * U),
                          (0.45 * U, 2.05 * U), (1.2 * U, 1.95 * U), (2.4 * U, 2.3 * U), (2.4 * U, bottom + 20),
                          (-2.4 * U, bottom + 20)], 0.6)


def eyes(n, closed=False):
    w, h = rig.SIZES["eyes"]
    d = Doc(w, h)
    p = face.PRINCESSES[n]
    body = face.eyes_closed(d, p) if closed else face.eyes_open(d, p)
    return wrap(d, (-w / 2, -h / 2, w, h), g(body, transform="scale(%s)" % f(rig.FEATURE_SCALE)))


def lips(kind):
    w, h = rig.SIZES["lips"]
    d = Doc(w, h)
    return wrap(d, (-w / 2, -h / 2, w, h), g(face.lips(kind), transform="scale(%s)" % f(rig.FEATURE_SCALE)))


def piece(anchor, shapes, mode="neutral", color=face.SALON_HAIR, hide=()):
    vb = rig.window(anchor)
    d = Doc(int(vb[2]), int(vb[3]))
    return wrap(d, vb, hair.render(d, shapes, mode, color, hide=hide))


def dryer(direction, frame, kind="straight"):
    return piece("dryer_hair", hair.dryer_frame(direction, frame, kind))


def comb(which, kind="straight"):
    return piece("comb_hair", hair.tousled(kind) if which == "rough" else hair.straight(kind))


def cut(region, length, kind="straight"):
    anchor = {"left": "cut_left", "up": "cut_up", "right": "cut_right"}[region]
    vb = rig.window(anchor)
    d = Doc(int(vb[2]), int(vb[3]))
    body = ""
    if region != "up":
        # Behind the side locks, her back hair on this side, tucked under the
        # top piece's cap as it grows from under it.
        top = [s.d for s in hair.cut_piece("up", "1", kind)][:1]
        back = hair.render(d, hair.cut_back(region, length, kind), "neutral", face.SALON_HAIR, hide=top)
        body += g(back, transform="scale(%s,1)" % f(hair.CUT_BACK_SQUEEZE))
    body += hair.render(d, hair.cut_piece(region, length, kind), "neutral", face.SALON_HAIR)
    return wrap(d, vb, body)


def style(n, mode):
    sh = hair.style_shapes(n)
    if mode == "image":
        return piece("style_hair", sh, "color", hair.STYLE_COLORS[int(n)])
    if mode == "white":
        return piece("style_hair", sh, "white")
    return piece("style_hair", sh, "shade")


def mini_head(d, p, shapes, color, scale):
    """A small princess head wearing `shapes`, used by thumbnails and cards."""
    out = hair.render(d, [s for s in shapes if s.layer == "back"], "color", color, back_mask=False)
    out += path(face.neck_path(), fill=p["skin"], stroke=darken(p["shade"], 0.3), stroke_width=4)
    out += path(face.shoulders_path(420), fill=p["dress"], stroke=outline_of(p["dress"]), stroke_width=4)
    out += path(face.face_outline(), fill=p["skin"], stroke=darken(p["shade"], 0.3), stroke_width=4)
    for s in (-1, 1):
        out += ellipse(s * 0.56 * U, 0.05 * U, 0.2 * U, 0.28 * U, fill="#3a2233")
        out += circle(s * 0.56 * U - 8, -0.06 * U, 0.08 * U, fill="#fff")
        out += ellipse(s * 0.74 * U, 0.62 * U, 0.22 * U, 0.13 * U, fill=p["blush"], opacity=0.45)
    out += path("M%s,%s Q0,%s %s,%s" % (f(-0.3 * U), f(0.95 * U), f(1.25 * U), f(0.3 * U), f(0.95 * U)),
                fill="none", stroke="#a3224a", stroke_width=8, stroke_linecap="round")
    out += hair.render(d, [s for s in shapes if s.layer != "back"], "color", color)
    return out


def style_thumb(n):
    w, h = rig.PICKER["thumb"]
    d = Doc(w, h)
    p = dict(face.PRINCESSES[1])
    p["dress"] = "#ffb3d9"
    sc = w / (6.2 * U)
    bg = circle(w / 2, h / 2, w / 2 - 4, fill=d.rad([(0, "#fff6fb"), (1, "#ffd9ec")]), stroke="#f59ac8", stroke_width=4)
    clip = d.clip(circle(w / 2, h / 2, w / 2 - 6))
    head = g(mini_head(d, p, hair.style_shapes(n), hair.STYLE_COLORS[int(n)], sc),
             transform="translate(%s,%s) scale(%s)" % (f(w / 2), f(h * 0.52), f(sc)))
    return d.render(bg + g(head, clip_path=clip) + circle(w / 2, h / 2, w / 2 - 4, fill="none", stroke="#f59ac8",
                                                          stroke_width=5))


def card(n):
    """Selection card: the princess in her own hair under a royal arch."""
    w, h = rig.CARD
    d = Doc(w, h)
    p = face.PRINCESSES[n]
    c = p["dress"]
    arch = ("M20,%s L20,140 Q20,20 %s,20 Q%s,20 %s,140 L%s,%s Q%s,%s %s,%s Z"
            % (h - 40, w / 2, w - 20, w - 20, w - 20, h - 40, w - 20, h - 14, w / 2, h - 14))
    out = soft_shadow(d, path(arch, fill="#000"), dy=8, sd=7, op=0.3)
    out += path(arch, fill=d.lin([(0, lighten(c, 0.75)), (1, lighten(c, 0.35))], 0, 0, 0, 1),
                stroke=outline_of(c), stroke_width=8)
    clip = d.clip(path(arch))
    sc = 0.55
    inner = hair.own_hair(d, p, back_only=True)
    inner += face.body(d, p, 560)
    inner += g(face.eyes_open(d, p))
    inner += g(face.lips("smile"), transform="translate(%s,%s)" % (f(-rig.MOUTH_DX), f(U)))
    inner += hair.own_hair(d, p, front_only=True)
    out += g(g(inner, transform="translate(%s,%s) scale(%s)" % (f(w / 2), f(h * 0.5), f(sc))), clip_path=clip)
    out += path(arch, fill="none", stroke="#fff", stroke_width=4, opacity=0.6, transform="translate(0,0)")
    # Her own little crown on the top of the arch, and a name plate.
    import items
    import ui
    out += ui.embed(items.crown(n), w / 2 - 62, -4, 124, 84, "cc%d" % n)
    out += rrect_button(d, w * 0.18, h - 78, w * 0.64, 58, c, r=26, sw=5)
    out += label(w / 2, h - 49, p["name"], 30, outline=outline_of(c))
    for x, y, r in ((46, 60, 14), (w - 50, 90, 10), (w - 40, 190, 8)):
        out += sparkle(x, y, r, "#ffffff")
    return d.render(out)
