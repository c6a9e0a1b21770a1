"""Particle files in the engine's property-list format, and their textures.
Sizes and speeds are design points (a 1024-high screen)."""
from svg import *
import face

BASE = dict(positionType="free", blendAdditive=False)


def spill(start, end):
    """A bottle pouring bubbles straight down onto the hair."""
    return dict(
        textureFileName="bubble.png", maxParticles=120, emissionRate=70, duration=-1,
        life=0.8, lifeVariance=0.2, angle=-90, angleVariance=12, speed=110, speedVariance=40,
        gravityX=0, gravityY=-520, sourcePositionVarianceX=8, sourcePositionVarianceY=4,
        startSize=30, startSizeVariance=10, endSize=18, endSizeVariance=6,
        startColor=start, endColor=end)


SYSTEMS = {
    # The shower nozzle sprays down and to the right onto the hair.
    "Particles/shower_particle.plist": dict(
        textureFileName="drop.png", maxParticles=300, emissionRate=220, duration=-1,
        life=0.85, lifeVariance=0.2, angle=-66, angleVariance=16, speed=330, speedVariance=70,
        gravityX=0, gravityY=-420, sourcePositionVarianceX=14, sourcePositionVarianceY=10,
        startSize=34, startSizeVariance=10, endSize=18, endSizeVariance=6,
        startColor=(0.55, 0.82, 1.0, 1.0), endColor=(0.75, 0.9, 1.0, 0.1)),
    "Particles/ShampooSpill.plist": spill((1.0, 0.62, 0.85, 1.0), (1.0, 0.8, 0.92, 0.2)),
    "Particles/ConditionerSpill.plist": spill((0.62, 0.8, 1.0, 1.0), (0.85, 0.9, 1.0, 0.2)),
    # A burst of stars in every colour; the game runs it for 0.3 s.
    "Particles/ColoredStars.plist": dict(
        textureFileName="star.png", maxParticles=140, emissionRate=450, duration=-1,
        life=1.1, lifeVariance=0.3, angle=90, angleVariance=180, speed=360, speedVariance=140,
        gravityX=0, gravityY=-220, sourcePositionVarianceX=20, sourcePositionVarianceY=20,
        startSize=44, startSizeVariance=16, endSize=12, endSizeVariance=6,
        startSpin=0, startSpinVariance=90, endSpin=360, endSpinVariance=180,
        startColor=(1.0, 0.75, 0.6, 1.0), startColorVariance=(0.4, 0.4, 0.4, 0.0),
        endColor=(1.0, 1.0, 1.0, 0.0)),
    # Snipped hair falls from the cut region.
    "Particles/particle_hair_cutting.plist": dict(
        textureFileName="hair_clip.png", maxParticles=60, emissionRate=45, duration=-1,
        life=1.0, lifeVariance=0.25, angle=-90, angleVariance=55, speed=140, speedVariance=60,
        gravityX=0, gravityY=-620, sourcePositionVarianceX=30, sourcePositionVarianceY=20,
        startSize=34, startSizeVariance=10, endSize=30, endSizeVariance=8,
        startSpin=0, startSpinVariance=180, endSpin=180, endSpinVariance=180,
        startColor=(1.0, 1.0, 1.0, 1.0), endColor=(1.0, 1.0, 1.0, 0.0)),
    # Twinkles at the left end of the house icons strip.
    "Images/CrossPromoX/stars.plist": dict(
        textureFileName="star.png", maxParticles=30, emissionRate=8, duration=-1,
        life=1.4, lifeVariance=0.4, angle=90, angleVariance=180, speed=24, speedVariance=10,
        gravityX=0, gravityY=0, sourcePositionVarianceX=28, sourcePositionVarianceY=30,
        startSize=26, startSizeVariance=8, endSize=4, endSizeVariance=2,
        startSpin=0, startSpinVariance=45, endSpin=120, endSpinVariance=60,
        startColor=(1.0, 0.95, 0.6, 1.0), startColorVariance=(0.0, 0.05, 0.3, 0.0),
        endColor=(1.0, 1.0, 1.0, 0.0)),
}


def plist(cfg):
    cfg = dict(BASE, **cfg)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>']

    def put(k, v):
        lines.append("    <key>%s</key>" % k)
        if isinstance(v, bool):
            lines.append("    <true/>" if v else "    <false/>")
        elif isinstance(v, int):
            lines.append("    <integer>%d</integer>" % v)
        elif isinstance(v, float):
            lines.append("    <real>%s</real>" % repr(v))
        else:
            lines.append("    <string>%s</string>" % v)
    for k in sorted(cfg):
        v = cfg[k]
        if k in ("startColor", "endColor", "startColorVariance", "endColorVariance"):
            base = k.replace("Variance", "")
            suffix = "Variance" if "Variance" in k else ""
            for comp, val in zip(("Red", "Green", "Blue", "Alpha"), v):
                put("%s%s%s" % (base, suffix, comp), float(val))
        else:
            put(k, float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) and k != "maxParticles" else v)
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def tex_drop():
    d = Doc(32, 32)
    return d.render(circle(16, 16, 14, fill=d.rad([(0, "#ffffff"), (0.55, "#ffffff", 0.95), (1, "#ffffff", 0)])) +
                    circle(12, 11, 4, fill="#ffffff"))


def tex_bubble():
    d = Doc(48, 48)
    return d.render(circle(24, 24, 21, fill=d.rad([(0, "#ffffff", 0.6), (0.75, "#ffffff", 0.85), (1, "#ffffff", 0.2)]),
                           stroke="#ffffff", stroke_width=2) + circle(17, 16, 5, fill="#ffffff"))


def tex_star(size=48):
    d = Doc(size, size)
    c = size / 2
    return d.render(path(rounded_star(c, c * 1.05, c * 0.95, c * 0.42), fill=d.rad([(0, "#ffffff"), (1, "#fff2b0")]),
                         stroke="#ffffff", stroke_width=1))


def tex_hair_clip():
    d = Doc(48, 48)
    c = face.SALON_HAIR
    out = ""
    for dx, a in ((0, 0), (8, 1), (-7, 2)):
        out += path("M%d,%d q%d,%d %d,%d" % (12 + dx, 8 + a * 2, 18, 14, 6, 32), fill="none", stroke=c, stroke_width=5,
                    stroke_linecap="round")
    return d.render(out)


TEXTURES = {
    "Particles/drop.png": (32, 32, tex_drop),
    "Particles/bubble.png": (48, 48, tex_bubble),
    "Particles/star.png": (48, 48, tex_star),
    "Particles/hair_clip.png": (48, 48, tex_hair_clip),
}
