"""Procedural hair: locks grown along a centre line (bend, gravity, wind,
waves) and outlined with a tapering width, assembled into hairdos. One
hairdo renders three ways: in a colour with its shading, plain white (the
game tints it), or the shading alone (drawn untinted over the tint)."""
import math
import random
from svg import *
import rig
import face

U = rig.U


class Shape:
    def __init__(self, d, layer="front", strands=(), lights=(), extra=None):
        self.d, self.layer = d, layer
        self.strands, self.lights = list(strands), list(lights)
        self.extra = extra   # untinted decoration (bows, ties) drawn with the shading


def grow(root, direction, length, n=14, bend=0.0, grav=0.35, wind=(0.0, 0.0), wave=0.0, freq=1.0,
         phase=0.0, jitter=0.0, rng=None):
    x, y = root
    a = math.radians(direction)
    dx, dy = math.cos(a), math.sin(a)
    seg = length / n
    pts = [(x, y)]
    for i in range(1, n + 1):
        t = i / n
        ca, sa = math.cos(math.radians(bend / n)), math.sin(math.radians(bend / n))
        dx, dy = dx * ca - dy * sa, dx * sa + dy * ca
        dx += wind[0] * t / n * 6
        dy += grav / n * 3 + wind[1] * t / n * 6
        if jitter and rng:
            dx += rng.uniform(-jitter, jitter) / n * 4
            dy += rng.uniform(-jitter, jitter) / n * 4
        m = math.hypot(dx, dy) or 1
        dx, dy = dx / m, dy / m
        x, y = x + dx * seg, y + dy * seg
        pts.append((x, y))
    if wave:
        out = []
        for i, (px, py) in enumerate(pts):
            t = i / n
            if 0 < i < n:
                tx, ty = pts[i + 1][0] - pts[i - 1][0], pts[i + 1][1] - pts[i - 1][1]
            elif i == 0:
                tx, ty = pts[1][0] - px, pts[1][1] - py
            else:
                tx, ty = px - pts[i - 1][0], py - pts[i - 1][1]
            m = math.hypot(tx, ty) or 1
            nx, ny = -ty / m, tx / m
            o = wave * math.sin(2 * math.pi * freq * t + phase) * min(1.0, t * 3)
            out.append((px + nx * o, py + ny * o))
        pts = out
    return pts


def outline(pts, w0, w1=3.0, bulge=0.25, root_round=True, taper_root=False):
    return smooth_closed(outline_ring(pts, w0, w1, bulge, root_round, taper_root), 0.9)


def outline_ring(pts, w0, w1=3.0, bulge=0.25, root_round=True, taper_root=False):
    """The points the outline's curve passes through."""
    n = len(pts) - 1
    left, right = [], []
    for i, (px, py) in enumerate(pts):
        t = i / n
        a = pts[min(i + 1, n)]
        b = pts[max(i - 1, 0)]
        tx, ty = a[0] - b[0], a[1] - b[1]
        m = math.hypot(tx, ty) or 1
        nx, ny = -ty / m, tx / m
        w = w0 * (1 - t ** 1.7) * (1 + bulge * math.sin(math.pi * t)) + w1 * t
        if taper_root:
            w *= min(1.0, 0.3 + 0.7 * t / 0.22)
        left.append((px + nx * w / 2, py + ny * w / 2))
        right.append((px - nx * w / 2, py - ny * w / 2))
    tip = pts[-1]
    (rx, ry), (qx, qy) = pts[0], pts[1]
    m = math.hypot(qx - rx, qy - ry) or 1
    back = (rx - (qx - rx) / m * w0 * 0.42, ry - (qy - ry) / m * w0 * 0.42) if root_round else None
    return left[:-1] + [tip] + list(reversed(right[:-1])) + ([back] if back else [])


def inside(ring, box):
    x0, y0, x1, y1 = box
    return all(x0 <= x <= x1 and y0 <= y <= y1 for x, y in ring)


def inset(box, m):
    """box made m smaller on every side (None stays None)."""
    return box and (box[0] + m, box[1] + m, box[2] - m, box[3] - m)


def lock(root, direction, length, w0, layer="front", w1=3.0, taper_root=False, box=None, curl=0.0, **kw):
    """One lock. With a box (x0, y0, x1, y1), a lock that would leave it is
    shortened until it ends inside, its tip flicking up by as much as `curl`
    degrees as it shortens: a tip, never a cut at the picture's edge."""
    pts = grow(root, direction, length, **kw)
    if box:
        bend, full = kw.pop("bend", 0.0), length
        curl = curl if pts[-1][0] < pts[-2][0] else -curl
        while not inside(outline_ring(pts, w0, w1, taper_root=taper_root), box) and length > 0.3 * full:
            length *= 0.96
            pts = grow(root, direction, length, bend=bend + curl * (1 - length / full), **kw)
    n = len(pts) - 1
    strands = []
    for off in (-0.22, 0.2):
        s = []
        for i in range(1, n):
            t = i / n
            if t > 0.92:
                break
            a, b = pts[i + 1], pts[i - 1]
            tx, ty = a[0] - b[0], a[1] - b[1]
            m = math.hypot(tx, ty) or 1
            w = w0 * (1 - t ** 1.7)
            s.append((pts[i][0] - ty / m * w * off, pts[i][1] + tx / m * w * off))
        if len(s) > 2:
            strands.append(s)
    k = max(2, int(n * 0.45))
    lights = [pts[1:k]] if k > 2 else []
    return Shape(outline(pts, w0, w1, taper_root=taper_root), layer, strands, lights)


def skull_point(angle_deg, r_scale=1.0, cy=None):
    cy = rig.FACE["skull_cy"] * U if cy is None else cy
    r = rig.FACE["skull_r"] * U * r_scale
    a = math.radians(angle_deg)
    return (r * math.cos(a), cy + r * math.sin(a))


def cap(volume=1.0, part=0.0, hairline=-0.92, low=0.2, peak=0.0):
    """The hair covering the skull, from temple to temple over the top."""
    R = rig.FACE["skull_r"] * U * (1.06 + 0.1 * volume)
    cy = rig.FACE["skull_cy"] * U - 0.04 * U * volume
    pts = [(-1.3 * U, low * U), (-1.34 * U, -0.2 * U)]
    for a in range(190, 351, 16):
        r = R * (1 + peak * max(0, math.sin(math.radians(a - 180))) ** 6)
        pts.append((r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))))
    pts += [(1.34 * U, -0.2 * U), (1.3 * U, low * U), (1.12 * U, low * U - 6),
            (1.08 * U, -0.45 * U), (0.7 * U, (hairline - 0.02) * U), (part * U, (hairline - 0.1) * U),
            (-0.7 * U, (hairline - 0.02) * U), (-1.08 * U, -0.45 * U), (-1.12 * U, low * U - 6)]
    d = smooth_closed(pts, 0.75)
    strands = []
    top = (part * U, cy - R * 0.92)
    for k in range(-3, 4):
        if k == 0:
            continue
        end = (k * 0.38 * U, (hairline + 0.05) * U + abs(k) * 0.1 * U)
        mid = ((top[0] + end[0]) / 2 + k * 12, (top[1] + end[1]) / 2)
        strands.append([top, mid, end])
    lights = [[(-0.75 * U, cy - R * 0.55), (-0.2 * U, cy - R * 0.82), (0.45 * U, cy - R * 0.78)]]
    return Shape(d, "front", strands, lights)


def bangs(style="side", length=0.45, rng=None, jitter=0.0, scale=1.0):
    """Fringe locks from the crown of the forehead; tips stay above the eyes."""
    out = []
    if style == "none":
        return out
    xs = [-0.8, -0.42, -0.05, 0.32, 0.7]
    for i, x in enumerate(xs):
        if style == "side":
            root = (x * U - 0.25 * U, -1.3 * U)
            ang, bend = 70, 25 + 5 * i
            ln = (0.55 + length * (1 - abs(x - 0.4)) * 0.8) * U
        elif style == "blunt":
            root = (x * U, -1.35 * U)
            ang, bend, ln = 90 - x * 8, 0, (0.72 + length * 0.3) * U
        else:  # centre part
            root = (x * U * 0.6, -1.35 * U)
            ang, bend = 90 + (22 if x < 0 else -22), (-25 if x < 0 else 25)
            ln = (0.6 + length * 0.5) * U
        pts = grow(root, ang, ln * scale, n=8, bend=bend, grav=0.0, jitter=jitter, rng=rng)
        # Keep the tips clear of the eyes.
        pts = [(px, min(py, -0.5 * U)) for px, py in pts]
        sh = Shape(outline(pts, 0.5 * U, 2, 0.15), "front", [], [pts[1:4]])
        out.append(sh)
    return out


def side_locks(length, side=(-1, 1), wave=0.0, freq=1.2, wind=(0, 0), phase=0.0, width=0.5,
               rng=None, jitter=0.0, spread=0.0, layer="front", box=None, curl=0.0):
    out = []
    for s in side:
        # Wind that would blow this side's locks across the face lifts them
        # outwards instead, so the eyes and mouth stay clear.
        wx, wy = wind
        if wx * s < 0:
            wx, wy = -wx * 0.25, wy - abs(wx) * 0.55
        for k, (dx, w, lf) in enumerate([(0.0, 1.0, 1.0), (0.16, 0.8, 0.86), (-0.12, 0.75, 0.92)]):
            root = (s * (1.12 + dx) * U, -0.62 * U + k * 0.08 * U)
            ang = 90 - s * (4 + spread * 20) + s * k * 3
            out.append(lock(root, ang, length * lf * U, width * w * U, layer, n=14, bend=-s * 6,
                            grav=0.2, wind=(wx, wy), wave=wave, freq=freq, phase=phase + k + (s > 0),
                            jitter=jitter * 0.4, rng=rng, taper_root=True, box=inset(box, 12 * k), curl=curl))
    return out


def back_hair(length, width=1.5, wave=0.0, freq=1.0, wind=(0, 0), phase=0.0, rng=None, jitter=0.0,
              count=9, wfac=0.62, box=None, curl=0.0):
    out = []
    for i in range(count):
        t = i / (count - 1)
        ang = 205 + t * 130
        root = skull_point(ang, 0.9)
        spread = (t - 0.5) * 2
        direction = 90 - spread * 30 * width / 1.5
        ln = length * U - root[1] + (1 - abs(spread)) * 0.0
        ln = max(0.4 * U, ln)
        out.append(lock(root, direction, ln, wfac * U * width / 1.5 + 26, "back", n=16,
                        bend=-spread * 12, grav=0.25, wind=wind, wave=wave, freq=freq,
                        phase=phase + i * 0.9, jitter=jitter, rng=rng, box=inset(box, 14 * (i % 3)),
                        curl=curl))
    return out


def bun(cx, cy, r, layer="front"):
    d = smooth_closed([(cx + r * math.cos(math.radians(a)) * (1 + 0.04 * math.sin(a)),
                        cy + r * math.sin(math.radians(a)) * 0.92) for a in range(0, 360, 30)], 1.0)
    strands = []
    for k in range(3):
        rr = r * (0.35 + 0.2 * k)
        strands.append([(cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a)) * 0.9)
                        for a in range(200 + k * 40, 480 + k * 40, 30)])
    sh = Shape(d, layer, strands, [[(cx - r * 0.6, cy - r * 0.3), (cx - r * 0.2, cy - r * 0.7),
                                    (cx + r * 0.3, cy - r * 0.65)]])
    sh.light_back = True   # a bun is on top of her head, not in the shadow behind it
    return sh


def braid(start, direction, length, w, segs=7, bend=0.0):
    pts = grow(start, direction, length, n=segs, bend=bend, grav=0.2)
    shapes = []
    for i in range(segs):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        ang = math.degrees(math.atan2(y1 - y0, x1 - x0)) + (28 if i % 2 else -28)
        ww = w * (1 - 0.45 * i / segs)
        seg = math.hypot(x1 - x0, y1 - y0)
        ring = [(cx + math.cos(math.radians(ang)) * seg * 0.75 * math.cos(math.radians(a)) -
                 math.sin(math.radians(ang)) * ww * 0.5 * math.sin(math.radians(a)),
                 cy + math.sin(math.radians(ang)) * seg * 0.75 * math.cos(math.radians(a)) +
                 math.cos(math.radians(ang)) * ww * 0.5 * math.sin(math.radians(a))) for a in range(0, 360, 45)]
        shapes.append(Shape(smooth_closed(ring, 1.0), "front", [], [ring[5:7]]))
    tip = lock(pts[-1], direction + bend, 0.5 * U, w * 0.5, "front", n=6, grav=0.1)
    return shapes + [tip], pts[-1]


def bow(cx, cy, s, color="#ff5fa2"):
    ol = outline_of(color)
    out = ""
    for sgn in (-1, 1):
        out += path(smooth_closed([(cx, cy), (cx + sgn * s, cy - s * 0.7), (cx + sgn * s * 1.15, cy),
                                   (cx + sgn * s, cy + s * 0.7)], 0.8), fill=color, stroke=ol, stroke_width=3)
    out += circle(cx, cy, s * 0.3, fill=lighten(color, 0.2), stroke=ol, stroke_width=3)
    out += ellipse(cx - s * 0.55, cy - s * 0.2, s * 0.22, s * 0.12, fill="#fff", opacity=0.6)
    return out


def flower(cx, cy, s, color="#ffffff", centre="#ffd23f"):
    out = ""
    for k in range(5):
        a = math.radians(k * 72 - 90)
        out += circle(cx + math.cos(a) * s * 0.55, cy + math.sin(a) * s * 0.55, s * 0.45, fill=color,
                      stroke=darken(color, 0.3), stroke_width=2.5)
    return out + circle(cx, cy, s * 0.35, fill=centre, stroke=darken(centre, 0.3), stroke_width=2.5)


# ---- rendering -------------------------------------------------------------

def render(d, shapes, mode, color="#ffffff", extras=True, back_mask=True, hide=()):
    """mode: 'color' (fill + shading), 'white' (fill only), 'shade' (shading
    only), 'neutral' (like 'color' with grey shading, for pictures the game
    tints: no hue of their own)."""
    back = [s for s in shapes if s.layer == "back"]
    front = [s for s in shapes if s.layer != "back"]
    # `hide`: outlines (of pieces drawn over this one) that hide its back hair.
    m = d.mask(rect(-5000, -5000, 10000, 10000, fill="#fff") + face.silhouette().replace("#000", "#000") +
               "".join(path(h, fill="#000") for h in hide)) if back_mask else None
    out = ""
    # The shading alone has no fills to hide what lies under a lock, so each
    # shape's shading is masked by the shapes drawn after it: the picture
    # then darkens each spot once, as the coloured hairdo does, instead of
    # piling up into near-black where locks overlap.
    order = back + front
    covers = {}
    if mode == "shade":
        for k, s in enumerate(order):
            later = "".join(path(o.d, fill="#000") for o in order[k + 1:])
            covers[id(s)] = d.mask(rect(-5000, -5000, 10000, 10000, fill="#fff") + later) if later else None
    for group, is_back in ((back, True), (front, False)):
        body = ""
        for s in group:
            piece = _shape(d, s, mode, color, is_back)
            body += g(piece, mask=covers[id(s)]) if covers.get(id(s)) else piece
        if is_back and m:
            out += g(body, mask=m)
        else:
            out += body
    if extras and mode != "white":
        for s in shapes:
            if s.extra:
                out += s.extra
    return out


def _shape(d, s, mode, color, is_back):
    out = ""
    fill = color if mode in ("color", "neutral") else "#ffffff"
    # Pictures drawn over a tint only darken or lighten: a hue of their own
    # would turn every chosen colour two-tone.
    deep, strand = ("#202020", "#262626") if mode in ("neutral", "shade") else ("#2a1020", "#3a1a10")
    if mode in ("color", "white", "neutral"):
        out += path(s.d, fill=fill)
    if mode in ("color", "shade", "neutral"):
        clip = d.clip(path(s.d))
        inner = ""
        if is_back:
            # Tinted pictures darken less: the tint darkens them again.
            depth = 0.28 if mode == "color" else (0.1 if getattr(s, "light_back", False) else 0.18)
            inner += path(s.d, fill=deep, opacity=depth)
        for st in s.strands:
            inner += path(smooth_open(st), fill="none", stroke=strand, stroke_width=3.2,
                          stroke_linecap="round", opacity=0.3)
        for li in s.lights:
            if len(li) >= 2:
                inner += path(smooth_open(li), fill="none", stroke="#ffffff", stroke_width=7,
                              stroke_linecap="round", opacity=0.42)
        out += g(inner, clip_path=clip)
        out += path(s.d, fill="none", stroke=deep, stroke_width=3.2, opacity=0.5, stroke_linejoin="round")
    return out


# ---- hairdos ---------------------------------------------------------------

def rng_for(key):
    return random.Random(hash(key) & 0xffffffff if not isinstance(key, str) else sum(map(ord, key)) * 7919)


def puff(wind=(0.0, 0.0)):
    """The towel-damp volume round her head, behind the face: a rounded mass
    wide and high enough that the drying scene's drop area (head-space x -1.4
    to 1.47, y -1.82 to -0.54) lies on hair at its corners too. The dryer's
    wind pushes it a little."""
    wx, wy = wind
    cx, cy = 0.12 * wx * U, (-1.1 + 0.1 * wy) * U
    rx, ry = (1.8 + 0.1 * abs(wx)) * U, (1.1 + 0.06 * abs(wy)) * U
    e = 2.0 / 2.5   # a superellipse of exponent 2.5: round, but full at the corners

    def ring(scale, k0=0, k1=48):
        pts = []
        for k in range(k0, k1):
            a = 2 * math.pi * k / 48
            c, s_ = math.cos(a), math.sin(a)
            wob = 1 + 0.03 * math.sin(11 * a)
            pts.append((cx + scale * rx * math.copysign(abs(c) ** e, c) * wob,
                        cy + scale * ry * math.copysign(abs(s_) ** e, s_) * wob))
        return pts
    # Strands follow the outline over the top, as in a fluffed-up mop.
    strands = [ring(f, 26, 47) for f in (0.88, 0.74, 0.6)]
    lights = [ring(0.8, 29, 36)]
    sh = Shape(smooth_closed(ring(1.0), 0.8), "back", strands, lights)
    sh.light_back = True
    return sh


def fringe_band():
    """A damp fringe lying flat over the forehead down to the brows, so the
    lower edge of the drop area is hair, not skin; the bang locks lie on it."""
    pts = [(-1.2 * U, -0.55 * U), (-1.16 * U, -1.05 * U), (0.0, -1.32 * U), (1.16 * U, -1.05 * U),
           (1.2 * U, -0.55 * U)]
    for k in range(8, -1, -1):
        x = (-1.06 + k * 2.12 / 8) * U
        pts.append((x, (-0.52 if k % 2 else -0.6) * U))
    return Shape(smooth_closed(pts, 0.7), "front", [], [])


# Each princess's own hair, as washing shows it (lengths in head units from
# her eye line): the salon pieces of drying, combing and cutting grow the same
# locks, so her hair keeps its length, fullness and curl from scene to scene.
KINDS = {
    "straight": dict(length=2.5, width=1.5, wave=0.0, freq=1.0, count=9, wfac=0.62, side=2.55, side_wave=0.0,
                     side_freq=1.2, side_width=0.5, spread=0.0, cap=1.0, part=0.35, bangs=("side", 0.5)),
    "curly": dict(length=1.6, width=2.15, wave=20.0, freq=3.2, count=13, wfac=0.78, side=1.45, side_wave=14.0,
                  side_freq=3.0, side_width=0.55, spread=0.9, cap=1.6, part=0.0, bangs=("centre", 0.2)),
    "wavy": dict(length=2.3, width=1.6, wave=13.0, freq=1.6, count=9, wfac=0.62, side=2.35, side_wave=13.0,
                 side_freq=1.6, side_width=0.5, spread=0.0, cap=1.1, part=-0.3, bangs=("side", 0.45)),
}


def salon_hair(kind="straight", wind=(0, 0), phase=0.0, messy=0.0, wave=0.0, seed="salon", volume=True, box=None,
               curl=0.0, scale=1.0):
    """The damp, neutral hair of drying, combing and cutting, in her own cut.
    `wave` adds flutter to hair that has no curl of its own; `scale` shortens
    every lock (tousled hair is pushed up a little)."""
    k = KINDS[kind]
    r = rng_for(seed)
    shapes = [puff(wind)] if volume else []
    shapes += back_hair(k["length"] * scale, k["width"], wave=k["wave"] or wave, freq=k["freq"], wind=wind,
                        phase=phase, rng=r, jitter=messy * 0.4, count=k["count"], wfac=k["wfac"], box=box, curl=curl)
    shapes += side_locks(k["side"] * scale, wind=wind, phase=phase, wave=k["side_wave"] or wave, freq=k["side_freq"],
                         width=k["side_width"], spread=k["spread"], rng=r, jitter=messy, box=box, curl=curl)
    shapes += [cap(max(k["cap"], 1.3) if volume else k["cap"], part=k["part"])]
    if volume:
        shapes.append(fringe_band())
    shapes += bangs(k["bangs"][0], k["bangs"][1], rng=r, jitter=messy * 0.5)
    return shapes


def tousled(kind="straight"):
    r = rng_for("tousled")
    shapes = salon_hair(kind, messy=1.2, wave=9, seed="t1", volume=False, scale=0.96)
    # Fly-away wisps all over the head: thin, curling, rooted under the cap.
    for k in range(22):
        a = 188 + k * 7.5 + r.uniform(-3, 3)
        root = skull_point(a, 0.98)
        direction = a + r.uniform(-35, 35)
        shapes.append(lock(root, direction, r.uniform(0.3, 0.6) * U, 0.12 * U, "front", n=8,
                           grav=0.0, bend=r.choice((-1, 1)) * r.uniform(60, 140), taper_root=True))
        shapes[-1].lights = []
    for s in (-1, 1):
        for k in range(5):
            root = (s * 1.25 * U, (0.0 + k * 0.4) * U)
            shapes.append(lock(root, 90 - s * r.uniform(40, 80), r.uniform(0.3, 0.5) * U, 0.11 * U, "front",
                               n=8, grav=0.0, bend=s * r.uniform(60, 130), taper_root=True))
            shapes[-1].lights = []
    return shapes


def straight(kind="straight"):
    """Combed hair: the same cut, smooth tips and a sleek shine band."""
    shapes = salon_hair(kind, seed="straight", volume=False)
    for s in shapes:
        if s.layer == "front" and s.strands and len(s.strands[0]) > 6:
            s.lights.append(s.strands[0][2:6])
    capshape = next(s for s in shapes if s.d and s.lights and s.layer == "front" and len(s.strands) == 6)
    capshape.lights.append([(-1.05 * U, -0.75 * U), (-0.4 * U, -1.18 * U), (0.4 * U, -1.2 * U), (1.05 * U, -0.78 * U)])
    return shapes


WIND = {"down": (0.0, 0.55), "up": (0.0, -1.1), "left": (-0.95, -0.1), "right": (0.95, -0.1)}


def dryer_frame(direction, frame, kind="straight"):
    """Hair blowing away from the dryer: frame 1 the least blown (the hair
    before the dryer starts, and the loop's reset), then 2, 3 and 4 (the
    hair the dryer leaves when let go) ever more blown, fluttering."""
    wx, wy = WIND[direction]
    ph = frame * math.pi / 2
    k = 0.8 + 0.135 * (frame - 1)
    wave = 10 + 6 * math.sin(ph + 1)
    x, y, w, h = rig.window("dryer_hair")
    # Every lock ends in a tip well inside the picture.
    return salon_hair(kind, wind=(wx * k, wy * k), phase=ph, wave=wave, seed="dry",
                      box=inset((x, y, x + w, y + h), 16), curl=45.0)


def cut_piece(region, length_name, kind="straight"):
    """One of the three pieces cutting shows, at length "1" her combed hair
    (the three together are the whole of it), then shorter twice: the top
    (cap and fringe) and the two sides (side locks in front, and the back
    hair of that side behind them, see cut_back)."""
    step = {"1": 0, "2": 1, "3": 2}[length_name]
    k = KINDS[kind]
    frac = [1.0, 0.64, 0.36][step]
    if region == "up":
        shapes = [cap(k["cap"] if kind == "curly" else 0.9, part=k["part"])]
        shapes += bangs(k["bangs"][0], k["bangs"][1] * [1.0, 0.55, 0.0][step], scale=[1.0, 0.78, 0.55][step])
        return shapes
    s = -1 if region == "left" else 1
    return side_locks(k["side"] * frac, side=(s,), wave=k["side_wave"] or 5, freq=k["side_freq"],
                      width=k["side_width"], spread=k["spread"])


# The side pieces' windows are narrower than her back hair spreads: it is
# drawn squeezed this much towards her centre line, as the washing picture's.
CUT_BACK_SQUEEZE = 0.72


def cut_back(region, length_name, kind="straight"):
    """The back hair on one side of her head, at the piece's length."""
    step = {"1": 0, "2": 1, "3": 2}[length_name]
    k = KINDS[kind]
    frac = [1.0, 0.64, 0.36][step]
    back = back_hair(max(0.45, k["length"] * frac), k["width"], wave=k["wave"], freq=k["freq"], rng=rng_for("cut"),
                     count=k["count"], wfac=k["wfac"])
    # A lock belongs to the side its root is on.
    n = len(back)
    return back[:n // 2] if region == "left" else back[(n + 1) // 2:]


# The nine styles: (name, natural colour, builder).
def style_shapes(n):
    n = int(n)
    if n == 1:   # long and straight with a side fringe
        sh = back_hair(2.5, 1.5) + side_locks(2.6) + [cap(1.0, part=0.35)] + bangs("side", 0.5)
    elif n == 2:  # high ponytail
        sh = [cap(0.9, hairline=-0.95)]
        sh += bangs("side", 0.1)[:4]
        tie = (0.95 * U, -1.55 * U)
        for k, (a, ln) in enumerate([(10, 2.3), (25, 2.6), (40, 2.2), (0, 2.0)]):
            sh.append(lock(tie, a, ln * U, 0.55 * U, "back", n=14, bend=95 - k * 5, grav=0.3, wave=6, phase=k))
        sh[-1].extra = g(circle(tie[0], tie[1], 0.2 * U, fill="#ff5fa2", stroke=outline_of("#ff5fa2"), stroke_width=4) +
                         circle(tie[0] - 7, tie[1] - 7, 0.07 * U, fill="#fff", opacity=0.7))
    elif n == 3:  # two pigtails with bows
        sh = [cap(0.9, part=0.0)] + bangs("centre", 0.3)
        for s in (-1, 1):
            base = (s * 1.35 * U, -0.55 * U)
            for k, a in enumerate((80, 95, 110)):
                sh.append(lock(base, 90 - s * (40 - k * 15), 1.9 * U, 0.5 * U, "back", n=12, bend=s * 30,
                               grav=0.4, wave=7, phase=k))
        sh[-1].extra = bow(-1.35 * U, -0.6 * U, 0.36 * U) + bow(1.35 * U, -0.6 * U, 0.36 * U)
    elif n == 4:  # ballerina top bun
        sh = [bun(0, -1.72 * U, 0.62 * U, "back"), cap(0.8, hairline=-0.95)] + bangs("side", 0.05)[2:6]
        for s in (-1, 1):
            sh.append(lock((s * 1.1 * U, -0.55 * U), 90 - s * 5, 1.1 * U, 0.18 * U, "front", n=8, wave=6, freq=1.5))
        sh[-1].extra = path(smooth_open([(-0.55 * U, -1.42 * U), (0, -1.3 * U), (0.55 * U, -1.42 * U)]), fill="none",
                            stroke="#ffd23f", stroke_width=10, stroke_linecap="round")
    elif n == 5:  # big bouncy curls
        sh = back_hair(2.0, 1.85, wave=18, freq=2.6, count=11, wfac=0.7)
        sh += side_locks(2.0, wave=16, freq=2.6, width=0.6, spread=0.6) + [cap(1.3, part=0.2)] + bangs("centre", 0.35)
    elif n == 6:  # side braid over the shoulder
        sh = back_hair(1.0, 1.2) + [cap(1.0, part=-0.35)] + bangs("side", 0.45)
        b, end = braid((-1.05 * U, -0.2 * U), 100, 2.4 * U, 0.62 * U, 7, bend=-10)
        sh += b
        sh[-1].extra = bow(end[0], end[1] - 8, 0.22 * U, "#7fd3ff")
    elif n == 7:  # chin-length bob
        sh = back_hair(1.25, 1.55, count=9, wfac=0.7) + side_locks(1.55, width=0.6, spread=0.3)
        sh += [cap(1.05)] + bangs("blunt", 0.3)
    elif n == 8:  # long waves with a flower
        sh = back_hair(2.6, 1.7, wave=14, freq=1.4) + side_locks(2.55, wave=14, freq=1.4) + [cap(1.1, part=0.3)]
        sh += bangs("side", 0.55)
        sh[-1].extra = flower(-1.05 * U, -1.05 * U, 0.3 * U, "#fff4fb", "#ffcf3f") + \
            flower(-0.72 * U, -1.32 * U, 0.2 * U, "#ffc2e0", "#ffcf3f")
    else:  # two space buns
        sh = [bun(-1.05 * U, -1.52 * U, 0.48 * U, "back"), bun(1.05 * U, -1.52 * U, 0.48 * U, "back"),
              ] + side_locks(1.2, width=0.3, wave=6, freq=2) + [cap(0.9, part=0.0)] + bangs("centre", 0.25)
        sh[-1].extra = (circle(-1.05 * U, -1.52 * U, 0.5 * U, fill="none", stroke="#b07cff", stroke_width=7,
                               stroke_dasharray="6 10") +
                        circle(1.05 * U, -1.52 * U, 0.5 * U, fill="none", stroke="#b07cff", stroke_width=7,
                               stroke_dasharray="6 10"))
    return sh


STYLE_COLORS = {1: "#f2c14e", 2: "#6b3b22", 3: "#e88a3a", 4: "#3b2519", 5: "#a8552c",
                6: "#f5d27a", 7: "#2c1c16", 8: "#c4532d", 9: "#8a5233"}


# ---- each princess's own hair ----------------------------------------------

def own_shapes(kind, hairline=-0.92):
    if kind == "straight":
        return back_hair(2.5, 1.5) + side_locks(2.55) + [cap(1.0, part=0.35, hairline=hairline)] + \
            bangs("side", 0.5)
    if kind == "curly":
        sh = back_hair(1.6, 2.15, wave=20, freq=3.2, count=13, wfac=0.78)
        sh += side_locks(1.45, wave=14, freq=3.0, width=0.55, spread=0.9)
        sh += [cap(1.6, part=0.0, peak=0.1, hairline=hairline)] + bangs("centre", 0.2)
        return sh
    return back_hair(2.3, 1.6, wave=13, freq=1.6) + side_locks(2.35, wave=13, freq=1.6) + \
        [cap(1.1, part=-0.3, hairline=hairline)] + bangs("side", 0.45)


def piled_top(kind):
    """The hair gathered up on her crown for the wash: three soft rolls over
    the cap (the middle one highest), so the whole foam band above her
    forehead lies on hair. Drawn before the cap, whose hairline and part then
    lead up into them."""
    top = rig.WASH_PILE_TOP * U
    curly = kind == "curly"
    out = []
    # (centre x, centre y below the top, rx, ry), side rolls first.
    rolls = [(-0.78, 0.56, 0.7, 0.52), (0.78, 0.56, 0.7, 0.52), (0.0, 0.52, 0.9, 0.52)]
    for i, (cx, dy, rx, ry) in enumerate(rolls):
        cx, rx, ry = cx * U, rx * U, ry * U
        cy = top + dy * U
        lobes, depth = (9, 0.08) if curly else (4, 0.04)
        pts = []
        for k in range(40):
            a = math.pi + math.pi * k / 39          # upper half, left to right
            bump = 1 + depth * abs(math.sin(lobes * (a - math.pi)))
            pts.append((cx + rx * bump * math.cos(a), cy + ry * bump * math.sin(a)))
        # The lower edge tucks in under the cap.
        pts += [(cx + rx * 0.9, cy + 0.4 * U), (cx - rx * 0.9, cy + 0.4 * U)]
        d = smooth_closed(pts, 0.8)
        # Strands wind along the roll.
        strands = []
        for f_ in (0.45, 0.75):
            arc = [(cx + rx * f_ * math.cos(math.radians(t)), cy + 0.06 * U + ry * f_ * math.sin(math.radians(t)))
                   for t in range(200, 345, 18)]
            strands.append(arc)
        if curly:
            for k in range(-2, 3):
                x0 = cx + k * rx * 0.36
                strands.append([(x0 - 0.09 * U, cy - 0.1 * U), (x0, cy - 0.24 * U), (x0 + 0.1 * U, cy - 0.12 * U)])
        lights = [[(cx - rx * 0.7, cy - ry * 0.35), (cx - rx * 0.3, cy - ry * 0.78), (cx + rx * 0.15, cy - ry * 0.86)]]
        out.append(Shape(d, "front", strands, lights))
    return out


def own_hair(d, p, back_only=False, front_only=False, piled=False, mode="color"):
    # For the wash her hair also comes a little further down her forehead
    # (still clear of the brows), where the lowest foam goes.
    sh = own_shapes(p["hair_kind"], -0.82 if piled else -0.92)
    if piled:
        i = next(k for k, s in enumerate(sh) if s.layer != "back")
        sh = sh[:i] + piled_top(p["hair_kind"]) + sh[i:]
    if back_only:
        sh = [s for s in sh if s.layer == "back"]
        return render(d, sh, mode, p["hair"], back_mask=False)
    if front_only:
        sh = [s for s in sh if s.layer != "back"]
    return render(d, sh, mode, p["hair"], back_mask=False)
