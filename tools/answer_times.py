#!/usr/bin/env python3
"""How fast every touch of a visit answers, in a real window with the sound
recorded: runs the host under Xvfb with SDL's disk audio driver, once per
scene with a short script of that scene's actions (started at the scene, so
no music plays under the effects but the main menu's), and prints two
tables. The first: for each action the time from the touch (its start, its
end, or the stroke's last move, whichever answers) to its sound (the game
starting the effect; the mixer putting its first samples into the output,
which the disk driver writes at once and a phone plays after its own
latency; the effect found by its loudness curve in the recording) and to
the next frame drawn after it (the frame that carries the visible answer). The
second: in each scene, left alone from its first frame, when the coach's
hand comes, how long it shows and when it comes again.

    tools/answer_times.py build/desktop/salon [out-dir]

(ANSWER_TIMES_REUSE=1 measures the recordings already in out-dir again.)

Needs xvfb-run. The host's --answer-log gives the touches, effects, frames,
scene changes and the hand's comings and goings on one clock with the
moment the sound device opened; the disk driver writes the device's output
as raw 16-bit stereo at 44.1 kHz, paced in real time, so a sample's place in
the file is its time since the device opened (to about one 23 ms buffer);
an effect is found in it by its own loudness curve (assets/Sounds/).
"""
import array
import math
import os
import subprocess
import sys
import tempfile
import wave

RATE, CHANNELS = 44100, 2

# Design-screen points (768 x 1024, y up), from the scenes' layout. Each
# action: (what the child does, its script, the sound that answers, what
# answers: "touch" its start, "release" the end of a touch begun before,
# "tap-release" the end of its own touch, "move" a stroke's last move before
# the sound).
RUNS = [
    ("main-menu", [
        ("tap Play (click)", "wait 2s\ntap 576 563\n", "Sounds/btn_click.wav", "touch"),
    ]),
    ("character-selection", [
        ("tap a princess (click)", "wait 2s\ntap 546 369\n", "Sounds/btn_click.wav", "touch"),
    ]),
    ("washing", [
        ("rub her hair before the pour (splash)", "wait 6s\ndrag 388 504 398 504 388 504 398 504 388 504\n",
         "Sounds/splash.wav", "move"),
        ("tap the shampoo bottle (pour)", "wait 1.5s\ntap 540 840\n", "Sounds/pour.wav", "touch"),
        ("rub the foam in (foam)", "wait 4.5s\ndrag 388 594 420 594 388 594 420 594\n", "Sounds/foam.wav", "move"),
        ("tap her face (giggle)", "wait 1s\ntap 384 260\n", "Sounds/giggle.wav", "tap-release"),
    ]),
    ("drying", [
        ("tap her face (giggle)", "wait 2s\ntap 384 260\n", "Sounds/giggle.wav", "tap-release"),
        ("drag the towel over her hair (towel)", "wait 1.5s\ndrag 648 514 600 490 500 470 400 466 380 466\n",
         "Sounds/towel.wav", "move"),
        ("dry the hair with the towel to the end (step done)",
         "wait 0.5s\ndrag 380 466 280 466 480 466 280 466 480 466 280 466 over 140 frames\n",
         "Sounds/step_done.wav", "move"),
        ("press the dryer (dryer)", "wait 3s\npress 384 512\nwait 0.5s\n", "Sounds/hair_dryer.wav", "touch"),
        ("move it round her head and let go (step done)",
         "move 520 512\nwait 0.4s\nmove 384 380\nwait 0.4s\nmove 384 650\nwait 0.4s\nmove 250 512\nwait 0.4s\n"
         "release 250 512\n", "Sounds/step_done.wav", "release"),
        ("next (shimmer)", "wait 1.5s\ntap 576 102\n", "Sounds/shimmer2.wav", "touch"),
    ]),
    ("combing", [
        ("tap the comb bubble (click)", "wait 2s\ntap 168 768\n", "Sounds/btn_click.wav", "touch"),
        ("stroke the comb down her hair (brush)", "wait 1.5s\ndrag 390 484 390 520 390 560 390 600\n",
         "Sounds/brush.wav", "move"),
        ("comb to the end (step done)",
         "wait 0.5s\ndrag 390 600 390 380 390 460 390 380 390 460 390 380 390 460 390 380 over 420 frames\n",
         "Sounds/step_done.wav", "move"),
    ]),
    ("cutting", [
        ("snip beside her (snip)", "wait 2.5s\ntap 100 900\n", "Sounds/scissor.wav", "touch"),
        ("cut the top of her hair (snip, then a sparkle)", "wait 1.5s\ntap 380 476\n", "Sounds/scissor.wav",
         "touch"),
        ("next (shimmer)", "wait 1.5s\ntap 576 102\n", "Sounds/shimmer2.wav", "touch"),
    ]),
    ("styling", [
        ("open the styles (click)", "wait 2s\ntap 269 850\n", "Sounds/btn_click.wav", "touch"),
        ("pick a style", "wait 1.5s\ntap 404 774\n", "Sounds/pick_style.wav", "touch"),
        ("open the colours (click)", "wait 1.5s\ntap 499 850\n", "Sounds/btn_click.wav", "touch"),
        ("pick a colour", "wait 1.5s\ntap 404 774\n", "Sounds/pick_color.wav", "touch"),
        ("open the styles again (click)", "wait 1.5s\ntap 269 850\n", "Sounds/btn_click.wav", "touch"),
        ("close the picker (board close)", "wait 1.5s\ntap 656 872\n", "Sounds/board_close.wav", "touch"),
        ("open the styles a third time (click)", "wait 1.5s\ntap 269 850\n", "Sounds/btn_click.wav", "touch"),
        ("tap a locked style", "wait 1.5s\ntap 404 554\n", "Sounds/locked.wav", "touch"),
    ]),
    ("decoration", [
        ("open the crowns (click)", "wait 2s\ntap 499 850\n", "Sounds/btn_click.wav", "touch"),
        ("pick a crown", "wait 1.5s\ntap 404 774\n", "Sounds/pick_crown.wav", "touch"),
        ("open the necklaces (click)", "wait 1.5s\ntap 269 850\n", "Sounds/btn_click.wav", "touch"),
        ("pick a necklace", "wait 1.5s\ntap 404 774\n", "Sounds/pick_necklace.wav", "touch"),
    ]),
    ("end", [
        ("take a photo (shutter)", "wait 4s\ntap 169 676\n", "Sounds/camera_shutter.wav", "touch"),
    ]),
]
HINT_SCENES = ["main-menu", "character-selection", "washing", "drying", "combing", "cutting", "styling",
               "decoration", "end"]
HINT_WAIT = "wait 16s\n"


def parse_log(path):
    ev = []
    if not os.path.exists(path):
        return ev
    with open(path) as fh:
        for line in fh:
            p = line.split()
            if len(p) >= 2:
                ev.append((float(p[0]), p[1], p[2:]))
    return ev


def read_raw(path):
    a = array.array("h")
    if os.path.exists(path):
        with open(path, "rb") as fh:
            data = fh.read()
        a.frombytes(data[:len(data) // 2 * 2])
    return a


def envelope(mono, step):
    """Root mean square of each `step` samples."""
    out = []
    for i in range(0, len(mono) - step + 1, step):
        blk = mono[i:i + step]
        out.append(math.sqrt(sum(v * v for v in blk) / step))
    return out


def effect_envelope(path):
    with wave.open(path) as w:
        ch, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        a = array.array("h")
        a.frombytes(w.readframes(w.getnframes()))
    if width != 2:
        return None
    mono = [sum(a[i:i + ch]) / ch for i in range(0, len(a) - ch + 1, ch)]
    return envelope(mono[:int(0.25 * rate)], rate // 1000)


def pearson(x, y):
    n = len(x)
    mx, my = sum(x) / n, sum(y) / n
    sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
    sxx = sum((a - mx) ** 2 for a in x)
    syy = sum((b - my) ** 2 for b in y)
    return sxy / math.sqrt(sxx * syy) if sxx > 0 and syy > 0 else 0.0


def onset(samples, at_ms, effect):
    """Where the effect's own loudness curve (its first 250 ms, in 1 ms steps)
    matches the recording best, from 20 ms before `at_ms` to 600 ms after:
    robust to the music, the dryer's hum or another effect sounding at the
    same time. None when nothing matches (correlation under 0.6)."""
    if not effect:
        return None
    step = RATE // 1000  # a block of 44 samples: 0.998 ms
    lo = max(0, int(at_ms) - 20)
    hi = int(at_ms) + 600 + len(effect)
    seg = samples[int(lo * RATE / 1000) * CHANNELS:int(hi * RATE / 1000) * CHANNELS]
    mono = [(seg[i] + seg[i + 1]) / 2 for i in range(0, len(seg) - 1, 2)]
    rec = envelope(mono, step)
    best, where = 0.6, None
    for lag in range(0, len(rec) - len(effect)):
        c = pearson(effect, rec[lag:lag + len(effect)])
        if c > best:
            best, where = c, lo + lag * step * 1000.0 / RATE
    return where


def host_run(host, scene, script, out, name):
    sp, logp, raw = (os.path.join(out, name + x) for x in (".script", ".answers", ".raw"))
    with open(sp, "w") as fh:
        fh.write(script)
    if os.environ.get("ANSWER_TIMES_REUSE") and os.path.exists(logp) and os.path.exists(raw):
        return parse_log(logp), read_raw(raw)  # the recordings of an earlier run, measured again
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1024x1100x24", host, "--size", "768x1024", "--no-jvm",
           "--writable-dir", tempfile.mkdtemp(prefix="answers-"), "--start-scene", scene, "--princess", "2",
           "--script", sp, "--answer-log", logp]
    subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    return parse_log(logp), read_raw(raw)


def run(host, scene, actions, out, assets):
    ev, samples = host_run(host, scene, "".join(a[1] for a in actions) + "wait 1s\nquit\n", out, scene)
    opened = next((t for t, k, _ in ev if k == "audio-open"), None)
    frames = [t for t, k, _ in ev if k == "frame"]
    rows, cursor = [], 0.0
    for name, _, sound, trigger in actions:
        eff = trig = None
        if trigger == "move":
            eff = next((t for t, k, a in ev if k == "effect" and a and a[0] == sound and t > cursor), None)
            if eff is not None:
                trig = max((t for t, k, _ in ev if k == "move" and cursor < t <= eff + 0.5), default=None)
        else:
            since = cursor
            if trigger == "tap-release":
                since = next((t for t, k, _ in ev if k == "touch" and t > cursor), float("inf"))
            trig = next((t for t, k, _ in ev if k == trigger.replace("tap-", "") and t > since), None)
            if trig is not None:
                eff = next((t for t, k, a in ev if k == "effect" and a and a[0] == sound and t >= trig - 1), None)
        if trig is None:
            rows.append((scene, name, None, None, None, None))
            continue
        cursor = trig
        frame = next((t for t in frames if t > trig), None)
        mixed = None
        if eff is not None:
            mixed = next((t for t, k, a in ev if k == "mixed" and a and a[0].endswith("/" + sound) and t >= eff), None)
        heard = None
        if eff is not None and opened is not None and samples:
            on = onset(samples, eff - opened, effect_envelope(os.path.join(assets, sound)))
            if on is not None:
                heard = on + opened - trig
        rows.append((scene, name, None if eff is None else eff - trig, None if mixed is None else mixed - trig, heard,
                     None if frame is None else frame - trig))
    return rows


def hint_run(host, scene, out):
    ev, _ = host_run(host, scene, HINT_WAIT + "quit\n", out, "hint-" + scene)
    entered = [t for t, k, _ in ev if k == "scene"]
    start = entered[-1] if entered else None
    shown = [t for t, k, _ in ev if k == "hand-shown" and start is not None and t >= start]
    gone = [t for t, k, _ in ev if k == "hand-gone" and shown and t > shown[0]]
    first = (shown[0] - start) / 1000 if shown else None
    length = (gone[0] - shown[0]) / 1000 if shown and gone else None
    again = (shown[1] - start) / 1000 if len(shown) > 1 else None
    return scene, first, length, again


def ms(v):
    return "-" if v is None else "%.0f ms" % v


def secs(v):
    return "-" if v is None else "%.2f s" % v


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    host = os.path.abspath(sys.argv[1])
    out = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="answer-times-")
    os.makedirs(out, exist_ok=True)
    assets = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    table = []
    for scene, actions in RUNS:
        table += run(host, scene, actions, out, assets)
    print("| scene | action | effect started | mixed into the output | found in the recording | next frame (visible) |")
    print("|---|---|---|---|---|---|")
    for scene, name, eff, mixed, heard, frame in table:
        print("| %s | %s | %s | %s | %s | %s |" % (scene, name, ms(eff), ms(mixed), ms(heard), ms(frame)))

    def worst(i):
        return ms(max((r[i] for r in table if r[i] is not None), default=None))
    print("\nslowest: effect start %s, mixed %s (goal: 150 ms), found in the recording %s, next frame %s"
          % (worst(2), worst(3), worst(4), worst(5)))
    for i, what in ((3, "not mixed"), (4, "not found in the recording")):
        missing = [r[1] for r in table if r[i] is None]
        if missing:
            print("%s: %s" % (what, ", ".join(missing)))
    print("\n| scene (left alone) | hand first shown | shown for | shown again (from the scene's start) |")
    print("|---|---|---|---|")
    for scene in HINT_SCENES:
        _, first, length, again = hint_run(host, scene, out)
        print("| %s | %s | %s | %s |" % (scene, secs(first), secs(length), secs(again)))
    print("\nrecordings and logs in %s" % out)


if __name__ == "__main__":
    main()
