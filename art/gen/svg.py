"""Small SVG toolkit shared by every asset generator: documents with their own
defs and ids, colour arithmetic, smooth paths and the studio's soft look
(rounded shapes, same-hue outlines, a glossy top light)."""
import math

FONT = "Comfortaa"          # rounded display face, the same file as Fonts/GROBOLD.ttf
FONT_WEIGHT = "bold"


def hex2rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb2hex(r, g, b):
    def cl(v):
        return max(0, min(255, int(round(v))))

    return "#%02x%02x%02x" % (cl(r), cl(g), cl(b))


def mix(a, b, t):
    ra, rb = hex2rgb(a), hex2rgb(b)
    return rgb2hex(*[ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


class Doc:
    """One SVG document: width, height, a defs list and unique ids."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.n = 0

    def uid(self, p="i"):
        self.n += 1
        return "%s%d" % (p, self.n)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units=None, transform=None):
        i = self.uid("g")
        u = ' gradientUnits="userSpaceOnUse"' if units else ""
        if transform:
            u += ' gradientTransform="%s"' % transform
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' %
                    (o, c, a) for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (i, x1, y1, x2, y2, u, s))
        return "url(#%s)" % i

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        i = self.uid("g")
        u = ' gradientUnits="userSpaceOnUse"' if units else ""
        f = ' fx="%s" fy="%s"' % (fx, fy) if fx is not None else ""
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' %
                    (o, c, a) for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>'
                         % (i, cx, cy, r, f, u, s))
        return "url(#%s)" % i

    def blur(self, sd):
        i = self.uid("f")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, sd))
        return "url(#%s)" % i

    def mask(self, body):
        i = self.uid("m")
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="-5000" y="-5000" '
                         'width="10000" height="10000">%s</mask>' % (i, body))
        return "url(#%s)" % i

    def clip(self, body):
        i = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, body))
        return "url(#%s)" % i

    def render_stretched(self, body, vw, vh):
        """Drawn on a vw x vh canvas, stored at the document's size: for
        pictures the game shows squashed, so they look right on screen."""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s" '
                'preserveAspectRatio="none"><defs>%s</defs>%s</svg>'
                % (self.w, self.h, f(vw), f(vh), "".join(self.defs), body))

    def render_box(self, body, x, y, vw, vh):
        """The drawing's region (x, y, vw, vh) of its own coordinates: for
        canvases that reach beyond the picture's design part."""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">'
                '<defs>%s</defs>%s</svg>' % (vw, vh, f(x), f(y), f(vw), f(vh), "".join(self.defs), body))

    def render(self, body):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>'
                % (self.w, self.h, self.w, self.h, "".join(self.defs), body))


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        parts.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(parts)


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), attrs(**kw))


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(r), attrs(**kw))


def g(body, **kw):
    return "<g %s>%s</g>" % (attrs(**kw), body)


def text(x, y, s, size, fill="#ffffff", stroke=None, sw=0, anchor="middle", font=FONT,
         weight=FONT_WEIGHT, extra=""):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (stroke, sw) if stroke else ""
    return ('<text x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" fill="%s" '
            'text-anchor="%s"%s %s>%s</text>' % (f(x), f(y), font, weight, f(size), fill, anchor, st, extra, s))


def smooth_closed(pts, tension=1.0):
    """Closed Catmull-Rom spline through pts as a cubic Bezier path."""
    n = len(pts)
    d = "M%s,%s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += "C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + "Z"


def smooth_open(pts, tension=1.0):
    n = len(pts)
    d = "M%s,%s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        d += "C%s,%s %s,%s %s,%s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def poly(pts):
    return "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in pts) + "Z"


def rounded_star(cx, cy, r1, r2, n=5, rot=-90):
    return smooth_closed(star_pts(cx, cy, r1, r2, n, rot), 0.35)


def heart(cx, cy, s):
    return ("M{0},{1} C{2},{3} {4},{5} {0},{6} C{7},{5} {8},{3} {0},{1}Z"
            .format(f(cx), f(cy + 0.9 * s), f(cx - 1.3 * s), f(cy + 0.1 * s), f(cx - 0.9 * s),
                    f(cy - 0.9 * s), f(cy - 0.3 * s), f(cx + 0.9 * s), f(cx + 1.3 * s)))


# ---- the studio look -------------------------------------------------------

def outline_of(c):
    return darken(c, 0.38)


def gloss(d, x, y, w, h, r):
    """The soft top light every button and board carries."""
    fill = d.lin([(0, "#ffffff", 0.75), (1, "#ffffff", 0.0)], 0, 0, 0, 1)
    return rect(x, y, w, h, r, fill=fill)


def soft_shadow(d, shape_svg, dy=6, sd=5, op=0.28):
    return g(shape_svg, transform="translate(0,%s)" % dy, filter=d.blur(sd), opacity=op)


def sparkle(cx, cy, r, fill="#ffffff", op=1.0):
    s = r * 0.28
    dd = ("M{0},{1} Q{2},{3} {4},{3} Q{2},{3} {0},{5} Q{6},{3} {7},{3} Q{6},{3} {0},{1}Z"
          .format(f(cx), f(cy - r), f(cx + s * 0.3), f(cy), f(cx + r), f(cy + r), f(cx - s * 0.3), f(cx - r)))
    return path(dd, fill=fill, opacity=op)


def rrect_button(d, x, y, w, h, color, r=None, sw=6):
    """Rounded candy panel: shadow, gradient body, outline, gloss."""
    r = h * 0.42 if r is None else r
    body = d.lin([(0, lighten(color, 0.25)), (1, darken(color, 0.12))], 0, 0, 0, 1)
    out = soft_shadow(d, rect(x, y, w, h, r, fill="#000"), dy=h * 0.06, sd=h * 0.04)
    out += rect(x, y, w, h, r, fill=body, stroke=outline_of(color), stroke_width=sw)
    out += gloss(d, x + w * 0.06, y + h * 0.08, w * 0.88, h * 0.42, min(r, h * 0.2))
    return out


def round_button(d, cx, cy, rad, color, sw=6):
    body = d.rad([(0, lighten(color, 0.35)), (0.7, color), (1, darken(color, 0.15))], 0.4, 0.3, 0.8)
    out = soft_shadow(d, circle(cx, cy, rad, fill="#000"), dy=rad * 0.08, sd=rad * 0.06)
    out += circle(cx, cy, rad, fill=body, stroke=outline_of(color), stroke_width=sw)
    out += ellipse(cx, cy - rad * 0.45, rad * 0.62, rad * 0.32,
                   fill=d.lin([(0, "#ffffff", 0.8), (1, "#ffffff", 0.05)], 0, 0, 0, 1))
    return out


def label(x, y, s, size, fill="#ffffff", outline="#7a3a66", sw=None):
    return text(x, y + size * 0.35, s, size, fill=fill, stroke=outline, sw=sw if sw else size * 0.16)
