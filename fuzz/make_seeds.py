#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz/corpus/<harness>/ (valid inputs and
broken ones near them). Crash inputs found by fuzzing are added next to
these under crash-* names and are never rewritten here."""
import os
import sqlite3
import struct
import tempfile
import zlib

ROOT = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(ROOT, "corpus")
ASSETS = os.path.join(ROOT, "..", "assets")


def put(harness, name, data):
    d = os.path.join(CORPUS, harness)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


# -- property lists -----------------------------------------------------------
HEAD = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" ' \
       '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n'


def plist(body):
    return HEAD + body + "\n</plist>\n"


with open(os.path.join(ASSETS, "Particles", "ShampooSpill.plist"), encoding="utf-8") as f:
    shipped = f.read()

plists = {
    "shipped.plist": shipped,
    "truncated.plist": shipped[: len(shipped) // 2],
    "every-type.plist": plist("<dict><key>s</key><string>a &amp; b &lt;c&gt; &#233;&#x1F600;</string>"
                              "<key>r</key><real>-1.5e3</real><key>i</key><integer>-42</integer>"
                              "<key>t</key><true/><key>f</key><false/><key>d</key><date>2020-01-01T00:00:00Z</date>"
                              "<key>b</key><data>AAEC</data><key>a</key><array><string/><array/><dict/></array>"
                              "<!-- a comment --><key>dup</key><integer>1</integer><key>dup</key><integer>2</integer></dict>"),
    "deep.plist": plist("<array>" * 70 + "</array>" * 70),
    "at-bound.plist": plist("<array>" * 63 + "</array>" * 63),
    "unclosed.plist": plist("<dict><key>a</key><array><string>x</array></dict>"),
    "key-without-value.plist": plist("<dict><key>a</key></dict>"),
    "bad-numbers.plist": plist("<dict><key>a</key><real>nan</real><key>b</key><real>1e999</real>"
                               "<key>c</key><integer>99999999999999999999999</integer><key>d</key><real>0x10</real>"
                               "<key>e</key><real></real><key>f</key><integer>1.5</integer></dict>"),
    "bad-entities.plist": plist("<string>&bogus; &#xFFFFFFFF; &#0; &#55296; &</string>"),
    "cdata.plist": plist("<string><![CDATA[<not a tag>]]></string>"),
    "open-comment.plist": HEAD + "<!-- never closed",
    "two-roots.plist": plist("<true/><false/>"),
    "no-plist.plist": "<dict></dict>",
    "empty.plist": "",
    "nul-bytes.plist": plist("<string>a\x00b</string>"),
    "attributes.plist": plist('<dict a="1" b=\'2\'><key  >k</key  ><string x="&quot;">v</string></dict>'),
}
for name, text in plists.items():
    put("plist", name, text)

# -- particle files -------------------------------------------------------------
put("particles", "shipped.plist", shipped)


def particle(pairs):
    body = "<dict>"
    for k, v in pairs:
        body += "<key>%s</key>%s" % (k, v)
    return plist(body + "</dict>")


particles = {
    "many-fast.plist": particle([("maxParticles", "<integer>100000</integer>"), ("emissionRate", "<real>1e30</real>"),
                                 ("life", "<real>0.5</real>"), ("startSize", "<real>4000</real>"),
                                 ("speed", "<real>1e20</real>"), ("duration", "<real>0.2</real>")]),
    "not-a-number.plist": particle([("emissionRate", "<real>nan</real>"), ("life", "<real>nan</real>"),
                                    ("maxParticles", "<real>nan</real>"), ("angle", "<real>inf</real>"),
                                    ("startColorRed", "<real>nan</real>"), ("startSize", "<real>-inf</real>")]),
    "negatives.plist": particle([("maxParticles", "<integer>-5</integer>"), ("life", "<real>-1</real>"),
                                 ("lifeVariance", "<real>-3</real>"), ("startSize", "<real>-10</real>"),
                                 ("endSize", "<real>-1</real>"), ("emissionRate", "<real>-100</real>")]),
    "zero-life.plist": particle([("life", "<real>0</real>"), ("lifeVariance", "<real>0</real>")]),
    "tiny-life.plist": particle([("life", "<real>1e-30</real>"), ("lifeVariance", "<real>1e-30</real>"),
                                 ("endSize", "<real>1e30</real>"), ("endSpin", "<real>1e38</real>")]),
    "wrong-types.plist": particle([("maxParticles", "<string>lots</string>"), ("life", "<array/>"),
                                   ("textureFileName", "<integer>3</integer>"), ("positionType", "<true/>")]),
    "relative-additive.plist": particle([("positionType", "<string>relative</string>"),
                                         ("blendAdditive", "<true/>"), ("radialAccel", "<real>-200</real>"),
                                         ("tangentialAccel", "<real>300</real>")]),
    "missing-texture.plist": particle([("textureFileName", "<string>no/such/picture.png</string>")]),
    "texture-not-image.plist": particle([("textureFileName", "<string>fuzz.plist</string>")]),
    "root-array.plist": plist("<array><dict/></array>"),
    "broken.plist": plist("<dict><key>life</key>"),
}
for name, text in particles.items():
    put("particles", name, text)

# -- play scripts -------------------------------------------------------------
scripts = {
    "readme-example.script": "# a day's return\nclock +86400\nwait 2s\ntap 576 563          # the play button\n"
                             "wait 1s\nscreenshot selection.png\nexpect-log Velto Ad Services\nquit\n",
    "every-command.script": "wait 30f\nwait 1.5s\ntap 50% 40%\ndrag 10 10 20 20 30 30\ndrag 0 0 768 1024 over 12 frames\n"
                            "press 1 2\nmove 3 4\nrelease 5 6\nback\nmenu\nbackground\nforeground\nclock -3600\n"
                            "screenshot  a file # with hash.png\nexpect-log   spaced # text\nquit\n",
    "unknown.script": "wait 1s\nhop\n",
    "bad-numbers.script": "tap 1e999 nan\nwait -1s\nwait 99999999999999999999f\nclock +inf\n",
    "short-drag.script": "drag 1 2\n",
    "drag-over-zero.script": "drag 1 2 3 4 over 0 frames\n",
    "missing-args.script": "tap\npress 1\nscreenshot\nexpect-log\n",
    "percent-edge.script": "tap 100% 0%\ntap -50% 250%\ntap %\ntap 5%% 1\n",
    "crlf-tabs.script": "wait\t2s\r\ntap 1 2\r\n\r\n  # only a comment\r\nquit",
    "empty.script": "",
    "nul-and-high-bytes.script": b"tap 1 2\x00\nexpect-log \xff\xfe\nscreenshot \xc3\x28\n",
}
for name, text in scripts.items():
    put("script", name, text)

# -- images -------------------------------------------------------------------


def png(w, h, color_type=6, depth=8, rows=None, interlace=0, ihdr_crc=True):
    bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type] * max(depth // 8, 1)
    if rows is None:
        rows = b"".join(b"\x00" + bytes((x * 37 + y * 11) & 0xFF for x in range(w * bpp)) for y in range(h))

    def chunk(kind, data, good=True):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc if good else crc ^ 1)

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, color_type, 0, 0, interlace), ihdr_crc)
    if color_type == 3:
        out += chunk(b"PLTE", bytes(range(48)))
    out += chunk(b"IDAT", zlib.compress(rows))
    out += chunk(b"IEND", b"")
    return out


good_png = png(4, 3)
put("image", "rgba.png", good_png)
put("image", "gray.png", png(5, 2, color_type=0))
put("image", "palette.png", png(3, 3, color_type=3))
put("image", "truncated.png", good_png[:40])
put("image", "huge-dimensions.png", png(100000, 1, rows=b"\x00" * 10))
put("image", "over-limit.png", png(8193, 1, rows=b"\x00" * 10))
put("image", "short-rows.png", png(64, 64, rows=b"\x00\x01\x02"))
put("image", "bad-crc.png", png(2, 2, ihdr_crc=False))
put("image", "signature-only.png", good_png[:8])
put("image", "empty.bin", b"")


def tiff(w, h, bits=8, samples=3, strip=None, offset_fix=0):
    # Little-endian baseline RGB TIFF, one uncompressed strip.
    pixels = strip if strip is not None else bytes((i * 7) & 0xFF for i in range(w * h * samples))
    entries = [
        (256, 3, 1, w), (257, 3, 1, h), (258, 3, 1, bits), (259, 3, 1, 1),
        (262, 3, 1, 2 if samples >= 3 else 1), (273, 4, 1, 0), (277, 3, 1, samples),
        (278, 3, 1, h), (279, 4, 1, len(pixels)),
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    data_offset = ifd_offset + ifd_size
    out = b"II*\x00" + struct.pack("<I", ifd_offset) + struct.pack("<H", len(entries))
    for tag, typ, count, value in entries:
        if tag == 273:
            value = data_offset + offset_fix
        if typ == 3:
            out += struct.pack("<HHIHH", tag, typ, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, typ, count, value)
    out += struct.pack("<I", 0)
    return out + pixels


good_tiff = tiff(3, 2)
put("image", "rgb.tiff", good_tiff)
put("image", "truncated.tiff", good_tiff[:30])
put("image", "strip-past-end.tiff", tiff(3, 2, offset_fix=1000))
put("image", "huge.tiff", tiff(60000, 60000, strip=b"\x00" * 16))
put("image", "many-samples.tiff", tiff(64, 64, samples=65526, strip=b"\x00" * 16))

# corpus/image/small.jpg (8 x 6, quality 80) was saved through SDL_image's
# JPEG writer, there being no JPEG among the assets; it is kept, not remade.
with open(os.path.join(CORPUS, "image", "small.jpg"), "rb") as f:
    jpg = f.read()
put("image", "truncated.jpg", jpg[: len(jpg) // 3])
put("image", "progressive-marker.jpg", jpg.replace(b"\xff\xc0", b"\xff\xc2", 1))
# A JPEG start with nothing behind it, and one with a frame header claiming
# a 65535 x 65535 picture.
put("image", "soi-only.jpg", b"\xff\xd8\xff")
put("image", "huge-frame.jpg", b"\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9")

# -- settings store files -----------------------------------------------------


def store_file(wal=False):
    d = tempfile.mkdtemp()
    path = os.path.join(d, "settings.db")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA page_size=512")  # small seeds
    if wal:
        db.execute("PRAGMA journal_mode=WAL")
        db.execute("PRAGMA wal_autocheckpoint=0")
    db.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    db.execute("CREATE TABLE IF NOT EXISTS store_meta (k TEXT PRIMARY KEY NOT NULL, v) WITHOUT ROWID")
    db.execute("BEGIN")
    for k, v in [("soundOn", 1), ("coins", 250), ("lastBonusDay", "2026-12-01"), ("tutorialShown", 0),
                 ("blob", b"\x00\x01"), ("real", 2.5), ("null", None)]:
        db.execute("INSERT INTO settings VALUES (?, ?)", (k, v))
    db.execute("COMMIT")
    main = open(path, "rb").read()
    log = open(path + "-wal", "rb").read() if wal else b""
    db.close()
    return main, log


main, _ = store_file()
put("settings", "store.db", b"\x00" + main)
put("settings", "truncated-store.db", b"\x00" + main[: len(main) // 2])
put("settings", "header-only.db", b"\x00" + main[:100])
damaged = bytearray(main)
damaged[len(damaged) - 200: len(damaged) - 100] = b"\xa5" * 100
put("settings", "damaged-page.db", b"\x00" + bytes(damaged))
put("settings", "not-a-database.db", b"\x00" + b"hello, this is not SQLite\n" * 40)
put("settings", "empty.db", b"\x00")
# A write version of 0x26 at byte 18: SQLite opens the file read-only though
# it can be written (found by fuzzing; such a store once stayed read-only).
newer_writer = bytearray(main)
newer_writer[18] = 0x26
put("settings", "newer-write-version.db", b"\x00" + bytes(newer_writer))
wmain, wlog = store_file(wal=True)
put("settings", "with-log.db", b"\x01" + struct.pack(">I", len(wmain)) + wmain + wlog)
put("settings", "with-torn-log.db", b"\x01" + struct.pack(">I", len(wmain)) + wmain + wlog[: len(wlog) // 2 + 7])
# A store whose table holds something other than what the game writes there.
d = tempfile.mkdtemp()
p = os.path.join(d, "settings.db")
db = sqlite3.connect(p)
db.execute("PRAGMA page_size=512")
db.execute("CREATE TABLE settings (a, b, c)")
db.execute("CREATE VIEW store_meta AS SELECT 1")
db.commit()
db.close()
put("settings", "foreign-schema.db", b"\x00" + open(p, "rb").read())

# -- ad callbacks ---------------------------------------------------------------


def jstr(text=None, units=None):
    if text is None and units is None:
        return b"\xff"
    if units is None:
        b = text.encode("utf-16-be")
        units = [int.from_bytes(b[i:i + 2], "big") for i in range(0, len(b), 2)]
    return bytes([len(units)]) + b"".join(struct.pack(">H", u) for u in units)


def report(op, number=0, *strings):
    return bytes([op]) + struct.pack(">i", number) + b"".join(strings)


put("adscallbacks", "ready-and-banners.bin",
    report(0, 6, jstr("Default")) + report(0, 5, jstr("Default")) + report(1, 8, jstr("LevelComplete")) +
    report(2, 8) + report(3, 2) + report(3, 4) + report(2, 2))
put("adscallbacks", "sign-in-and-reward.bin",
    report(4, 0) + report(4, 1) + report(4, 2) + report(4, 77) + report(5, 1) + report(5, 0) + report(6))
put("adscallbacks", "message-boxes.bin",
    report(7, 0, jstr("Titel \u00e9\u4e2d"), jstr("Nachricht \U0001F600")) + report(7, 0, jstr(None), jstr("m")) +
    report(7, 0, jstr("t"), jstr(None)) + report(7, 0, jstr(""), jstr("")))
put("adscallbacks", "bad-surrogates.bin",
    report(0, 6, jstr(units=[0xD800, 0x41, 0xDC00, 0xDBFF])) + report(7, 0, jstr(units=[0xDFFF]), jstr(units=[0xD83D])) +
    report(8, 0, jstr(units=[0xD83D, 0xDE00, 0x0000, 0xFFFF])))
put("adscallbacks", "odd-ids.bin",
    report(0, -2147483648, jstr("Default")) + report(2, 2147483647) + report(3, -1) + report(0, -1, jstr(None)))
put("adscallbacks", "long-text.bin", report(7, 0, jstr("T" * 254), jstr("\u00e9" * 254)) + report(0, 6, jstr("p" * 254)))
put("adscallbacks", "cut-short.bin", report(7, 0, b"\x10\x00\x41"))

# -- configuration server answers ----------------------------------------------
# Flag byte 0: the rest is the body (no cache). Flag byte 1: four bytes split
# the rest into the cache file and the body.
DOCS = os.path.join(ROOT, "..", "tests", "server", "docs")


def server_doc(name):
    with open(os.path.join(DOCS, name + ".json"), "rb") as f:
        return f.read().replace(b"{server}", b"http://127.0.0.1:9")


def with_cache(cache, body):
    return b"\x01" + struct.pack(">I", len(cache)) + cache + body


with open(os.path.join(ASSETS, "SampleJson.txt"), "rb") as f:
    sample = f.read()
for name in sorted(os.listdir(DOCS)):
    if name.endswith(".json"):
        put("serverresponse", "body-" + name[:-5] + ".json", b"\x00" + server_doc(name[:-5]))
put("serverresponse", "body-default-document.json", b"\x00" + sample)
put("serverresponse", "empty-body.bin", b"\x00")
put("serverresponse", "html-404.bin", b"\x00<!DOCTYPE html><html><body><h1>Not Found</h1></body></html>\n")
put("serverresponse", "deep-nesting.json", b"\x00{\"adPlacementPriorities\": " + b"[" * 3000 + b"]" * 3000 + b"}")
put("serverresponse", "cache-good-body-bad-promo.bin", with_cache(server_doc("cached"), server_doc("bad-promo")))
put("serverresponse", "cache-good-body-third-number.bin", with_cache(server_doc("cached"), server_doc("third-number")))
put("serverresponse", "cache-malformed-body-html.bin", with_cache(server_doc("malformed"), b"<html></html>"))
put("serverresponse", "cache-empty-details-body-no-sections.bin",
    with_cache(server_doc("empty-details"), server_doc("no-sections")))
put("serverresponse", "cache-with-nul.bin", with_cache(b"{\"crossPromo\": {\"a\": \"\x00\"}}", b"{}"))
