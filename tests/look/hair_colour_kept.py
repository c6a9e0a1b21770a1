#!/usr/bin/env python3
"""Her hair colour from washing to the end scene, read off the host's
screenshots: for each princess, the hair at a known point of each scene is
her washing colour until a colour is picked, and the picked colour after.
Usage: hair_colour_kept.py HOST"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# Her washing hair colour; a picked colour (catalogue colour 2) is its tint.
OWN = {1: (245, 193, 78), 2: (59, 37, 25), 3: (196, 83, 45)}
PICKED = (2, (255, 168, 0))
# A design-screen point (768 x 1024, y up) on plain hair in each scene, on
# all three princesses: her side hair in washing and drying (below the water
# drops), the crown of her head in combing and cutting, the side of the
# hairdo from styling on.
POINTS = {"washing": (224, 320), "drying": (272, 320), "combing": (352, 464), "cutting": (352, 464),
          "styling": (256, 240), "decoration": (256, 240), "end": (256, 240)}
TOLERANCE = 8
SIZE = (384, 512)


def read_png(path):
    """(width, rows of RGB triples) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, w, h, bpp = 8, b"", 0, 0, 3
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError("%s: not 8-bit RGB(A)" % path)
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
    raw, stride, prev, rows, i = zlib.decompress(idat), w * bpp, bytearray(w * bpp), [], 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[k:k + 3]) for k in range(0, stride, bpp)])
        prev = line
    return w, rows


def hair_at(path, design):
    """The median colour of a 5 x 5 patch at a design point (a strand line
    through the patch does not move it)."""
    w, rows = read_png(path)
    s = w / 768.0
    x, y = int(design[0] * s), int((1024 - design[1]) * s)
    patch = [rows[yy][xx] for yy in range(y - 2, y + 3) for xx in range(x - 2, x + 3)]
    return tuple(sorted(p[k] for p in patch)[len(patch) // 2] for k in range(3))


def main():
    host = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        cases = [(n, scene, None) for n in OWN for scene in POINTS]
        # A picked colour is drawn from decoration on (styling starts each
        # visit with no colour).
        cases += [(n, scene, PICKED[0]) for n in OWN for scene in ("decoration", "end")]
        for n, scene, colour in cases:
            shot = os.path.join(tmp, "%s-%d-%s.png" % (scene, n, colour))
            look = "style=1" + (",colour=%d" % colour if colour else "")
            cmd = [host, "--headless", "--no-jvm", "--writable-dir", tmp, "--size", "%dx%d" % SIZE,
                   "--seed", "1", "--start-scene", scene, "--princess", str(n), "--look", look, "--seconds", "0.3",
                   "--screenshot", shot]
            run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            if run.returncode != 0:
                failures.append("%s: exit %d: %s" % (" ".join(cmd), run.returncode, run.stderr.decode()[-300:]))
                continue
            want = PICKED[1] if colour else OWN[n]
            got = hair_at(shot, POINTS[scene])
            if max(abs(a - b) for a, b in zip(got, want)) > TOLERANCE:
                failures.append("princess %d, %s, %s: hair %s, expected %s" %
                                (n, scene, "colour %d" % colour if colour else "no colour", got, want))
    for f in failures:
        print("FAIL:", f)
    print("%d cases, %d failures" % (len(cases), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
