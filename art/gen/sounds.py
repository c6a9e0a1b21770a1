"""The game's sounds: synthesised here, shaped with sox, then brought to one
loudness. Effects fade in and out; the two loops (music, dryer) are built
to join end to start without a seam."""
import array
import math
import os
import random
import subprocess
import wave

RATE = 22050
TARGET_RMS_DB = -20.0
PEAK_DB = -1.0


def write(path, samples, rate=RATE):
    a = array.array("h", (max(-32767, min(32767, int(s * 32767))) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(a.tobytes())


def read(path):
    with wave.open(path, "rb") as w:
        a = array.array("h")
        a.frombytes(w.readframes(w.getnframes()))
        return [v / 32767.0 for v in a], w.getframerate()


def sox(src, dst, *effects):
    # "-0" stands for the end of the input (this sox wants the position).
    with wave.open(src, "rb") as w:
        length = w.getnframes() / float(w.getframerate())
    effects = [("%.4f" % (math.floor(length * 10000) / 10000.0)) if e == "-0" else e for e in effects]
    # Head-room first so filters and reverb never clip; loudness is set after.
    subprocess.run(["sox", "-R", "-D", src, "-b", "16", "-c", "1", "-e", "signed-integer", dst, "gain", "-8"] +
                   [str(e) for e in effects], check=True)


def effect(path, samples, *effects, quieter=0.0):
    """Writes a one-shot effect, runs it through sox's effects, normalises it
    (`quieter` dB under the common loudness: answers to every touch sit
    under the shower and the music's own level)."""
    write(path, samples)
    sox(path, path + ".tmp.wav", *effects)
    os.replace(path + ".tmp.wav", path)
    normalise(path, quieter=quieter)


def normalise(path, loop=False, quieter=0.0):
    s, rate = read(path)
    if not loop:
        # Fade the first and last 4 ms so no effect starts or stops on a click.
        n = int(rate * 0.004)
        for i in range(n):
            s[i] *= i / n
            s[-1 - i] *= i / n
    rms = math.sqrt(sum(v * v for v in s) / max(1, len(s))) or 1e-9
    peak = max(abs(v) for v in s) or 1e-9
    target, ceiling = 10 ** ((TARGET_RMS_DB - quieter) / 20), 10 ** (PEAK_DB / 20)
    if target / rms * peak > ceiling:
        # Short, spiky sounds (snip, shutter) cannot reach the common loudness
        # under the peak ceiling: round their peaks off softly until they do.
        drive = 1.0
        while drive < 40:
            y = [math.tanh(drive * v / peak) for v in s]
            yp = max(abs(v) for v in y)
            yr = math.sqrt(sum(v * v for v in y) / len(y))
            if yr / yp * ceiling >= target:
                break
            drive *= 1.25
        s, rms, peak = y, yr, yp
    gain = min(target / rms, ceiling / peak)
    s = [v * gain for v in s]
    write(path, s, rate)


def env(i, n, a, r):
    t = i
    if t < a:
        return t / a
    if t > n - r:
        return max(0.0, (n - t) / r)
    return 1.0


def tone(freq, dur, amp=0.3, harm=(1.0, 0.3, 0.12), decay=4.0, attack=0.005, rate=RATE):
    n = int(dur * rate)
    a = max(1, int(attack * rate))
    r = max(1, int(0.03 * rate))
    out = [0.0] * n
    for i in range(n):
        t = i / rate
        v = sum(h * math.sin(2 * math.pi * freq * (k + 1) * t) for k, h in enumerate(harm))
        out[i] = v * amp * math.exp(-decay * t) * env(i, n, a, r)
    return out


def add(buf, src, at):
    for i, v in enumerate(src):
        j = at + i
        if j < len(buf):
            buf[j] += v


NOTE = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def hz(name):
    n, o = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((NOTE[n] + (o - 4) * 12) / 12.0)


def music(path):
    """Eight bars at 120 beats a minute: exactly 16 s, every note ending
    inside its bar, so the file loops back to its start seamlessly."""
    beat = RATE // 2
    bars = ["C", "G", "A", "F", "C", "G", "F", "G"]
    chords = {"C": ["C4", "E4", "G4"], "G": ["B3", "D4", "G4"], "A": ["C4", "E4", "A4"], "F": ["C4", "F4", "A4"]}
    bass = {"C": "C3", "G": "G2", "A": "A2", "F": "F2"}
    melody = [
        ["E5", "G5", "C6", "G5", "E5", "D5", "E5", "G5"], ["D5", "G5", "B5", "G5", "D5", "B4", "D5", None],
        ["C5", "E5", "A5", "E5", "C6", "B5", "A5", "E5"], ["F5", "A5", "C6", "A5", "G5", "F5", "E5", None],
        ["E5", "G5", "C6", "D6", "E6", "D6", "C6", "G5"], ["D5", "G5", "B5", "D6", "B5", "A5", "G5", None],
        ["A5", "C6", "A5", "F5", "G5", "A5", "C6", "A5"], ["G5", "B5", "D6", "B5", "G5", "F5", "D5", None],
    ]
    total = beat * 4 * len(bars)
    buf = [0.0] * total
    rng = random.Random(11)
    for b, ch in enumerate(bars):
        t0 = b * beat * 4
        for k in (0, 2):
            add(buf, tone(hz(bass[ch]), 0.95, 0.34, (1.0, 0.25), decay=3.0), t0 + k * beat)
        for k in (1, 3):
            for j, nn in enumerate(chords[ch]):
                add(buf, tone(hz(nn), 0.45, 0.09, (1.0, 0.4, 0.2), decay=6.0), t0 + k * beat + j * 200)
        for k, nn in enumerate(melody[b]):
            if nn:
                add(buf, tone(hz(nn), 0.24, 0.16, (1.0, 0.5, 0.1, 0.05), decay=7.0), t0 + k * beat // 2)
        for k in range(8):
            # A soft shaker on the off-beats: a smooth rise, a quick decay,
            # and a one-pole low-pass so it rustles rather than ticks.
            n = int(0.04 * RATE)
            amp = 0.035 if k % 2 else 0.025
            rise = int(0.004 * RATE)
            y, sh = 0.0, []
            for i in range(n):
                y += 0.35 * (rng.uniform(-1, 1) - y)
                e = (i / rise) if i < rise else math.exp(-(i - rise) / (0.008 * RATE))
                sh.append(y * amp * e * (1 - i / n))
            add(buf, sh, t0 + k * beat // 2 + beat // 4)
    # Every note has ended before the bar line, so both ends are silent.
    for i in range(64):
        buf[-1 - i] *= i / 64.0
    buf[0] = 0.0
    write(path, buf)
    normalise(path, loop=True)
    s, _ = read(path)
    s[0] = 0.0
    s[-1] = 0.0
    write(path, s)


def noise(n, rng, lp=None, hp=None):
    out, y = [], 0.0
    for _ in range(n):
        x = rng.uniform(-1, 1)
        if lp:
            y += lp * (x - y)
            x = y
        out.append(x)
    return out


def click(path):
    n = int(0.07 * RATE)
    s = [math.sin(2 * math.pi * (900 + 700 * math.exp(-i / 200.0)) * i / RATE) * math.exp(-i / 260.0) * 0.6
         for i in range(n)]
    effect(path, s, "lowpass", 4000)


def shimmer(path):
    buf = [0.0] * int(1.3 * RATE)
    for k, nn in enumerate(["C6", "E6", "G6", "B6", "C7", "E7", "G7"]):
        add(buf, tone(hz(nn), 0.7, 0.12, (1.0, 0.2), decay=4.0), int(k * 0.07 * RATE))
    effect(path, buf, "reverb", 40, "fade", "t", 0.005, "-0", 0.4)


def sparkle(path):
    rng = random.Random(3)
    buf = [0.0] * int(0.6 * RATE)
    for k in range(6):
        add(buf, tone(rng.uniform(2400, 4200), 0.25, 0.12, (1.0,), decay=14.0), int(k * 0.05 * RATE))
    effect(path, buf, "reverb", 25, "fade", "t", 0.003, "-0", 0.2)


def shutter(path):
    rng = random.Random(5)
    buf = [0.0] * int(0.32 * RATE)
    for at, ln, amp in ((0, 0.025, 0.9), (0.11, 0.04, 0.7)):
        n = int(ln * RATE)
        add(buf, [rng.uniform(-1, 1) * amp * math.exp(-i / (n / 4.0)) for i in range(n)], int(at * RATE))
        add(buf, tone(1800, ln * 2, 0.25, (1.0,), decay=60), int(at * RATE))
    effect(path, buf, "bandpass", 2500, "1.2q", "fade", "t", 0.002, "-0", 0.05)


def dryer_hum(path):
    """Whirring fan noise plus motor hum; the tail is cross-faded over the
    head so the two-second file loops without a seam."""
    rng = random.Random(8)
    loop, xf = int(2.0 * RATE), int(0.4 * RATE)
    n = loop + xf
    nz = noise(n, rng, lp=0.18)
    # The motor tones complete whole cycles within the loop (50 and 100 Hz
    # over 2 s), so they join cleanly too.
    s = [nz[i] * 0.5 + 0.18 * math.sin(2 * math.pi * 100 * i / RATE) + 0.1 * math.sin(2 * math.pi * 200 * i / RATE)
         for i in range(n)]
    out = s[:loop]
    for i in range(xf):
        t = i / xf
        out[i] = s[loop + i] * (1 - t) + s[i] * t
    write(path, out)
    normalise(path, loop=True)


def snip(path):
    rng = random.Random(9)
    buf = [0.0] * int(0.28 * RATE)
    for at in (0.0, 0.09):
        n = int(0.02 * RATE)
        add(buf, [rng.uniform(-1, 1) * math.exp(-i / 60.0) for i in range(n)], int(at * RATE))
        add(buf, tone(3300, 0.12, 0.25, (1.0, 0.3), decay=40), int(at * RATE))
    effect(path, buf, "highpass", 1500, "fade", "t", 0.002, "-0", 0.08)


def swish(path):
    rng = random.Random(10)
    n = int(0.45 * RATE)
    s = [rng.uniform(-1, 1) * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    effect(path, s, "bandpass", 3000, "0.8q", "fade", "t", 0.01, "-0", 0.1)


def shower(path):
    rng = random.Random(12)
    n = int(2.6 * RATE)
    s = noise(n, rng, lp=0.6)
    for _ in range(90):
        at = rng.randrange(n - 800)
        f0 = rng.uniform(900, 2200)
        for i in range(400):
            s[at + i] += 0.3 * math.sin(2 * math.pi * (f0 + i * 3) * i / RATE) * math.exp(-i / 80.0)
    effect(path, s, "highpass", 400, "lowpass", 7000, "fade", "t", 0.3, "-0", 0.6)


def pour(path):
    """A bottle poured: glugs (falling bubbles of air) over a soft trickle."""
    rng = random.Random(21)
    n = int(1.1 * RATE)
    buf = [v * 0.25 for v in noise(n, rng, lp=0.08)]
    for k in range(7):
        at, f0 = int((0.05 + k * 0.14 + rng.uniform(0, 0.03)) * RATE), rng.uniform(260, 420)
        m = int(0.09 * RATE)
        add(buf, [0.6 * math.sin(2 * math.pi * (f0 + 900 * i / m) * i / RATE) * math.sin(math.pi * i / m)
                  for i in range(m)], at)
    effect(path, buf, "lowpass", 2500, "fade", "t", 0.02, "-0", 0.3, quieter=3)


def foam(path):
    """Foam worked into hair: a soft, wet squish of tiny bubble pops."""
    rng = random.Random(22)
    n = int(0.35 * RATE)
    buf = [v * 0.3 * math.sin(math.pi * i / n) for i, v in enumerate(noise(n, rng, lp=0.3))]
    for _ in range(14):
        at, f0 = rng.randrange(n - 300), rng.uniform(1800, 3800)
        add(buf, tone(f0, 0.012, 0.5, (1.0,), decay=300, attack=0.001), at)
    effect(path, buf, "bandpass", 2200, "1.0q", "fade", "t", 0.02, "-0", 0.1, quieter=5)


def towel(path):
    """Terry cloth rubbed over hair: a muffled double swish."""
    rng = random.Random(23)
    n = int(0.5 * RATE)
    nz = noise(n, rng, lp=0.2)
    buf = [v * (math.sin(2 * math.pi * i / n) ** 2) for i, v in enumerate(nz)]
    effect(path, buf, "lowpass", 1800, "highpass", 200, "fade", "t", 0.03, "-0", 0.1, quieter=5)


def pick(notes, bell=False):
    """An item chosen: a short rising two- or three-note pop, bright for
    jewellery, round for hair."""
    def make(path):
        buf = [0.0] * int(0.5 * RATE)
        harm = (1.0, 0.0, 0.3, 0.0, 0.12) if bell else (1.0, 0.35, 0.1)
        for k, nn in enumerate(notes):
            add(buf, tone(hz(nn), 0.3, 0.25, harm, decay=9.0), int(k * 0.07 * RATE))
        effect(path, buf, "reverb", 20, "fade", "t", 0.003, "-0", 0.15, quieter=3)
    return make


def locked(path):
    """A locked item: not a buzzer but a soft, low 'not yet' of two falling notes."""
    buf = [0.0] * int(0.45 * RATE)
    for k, nn in enumerate(["E4", "C4"]):
        add(buf, tone(hz(nn), 0.25, 0.3, (1.0, 0.15), decay=7.0, attack=0.015), int(k * 0.14 * RATE))
    effect(path, buf, "lowpass", 1500, "fade", "t", 0.01, "-0", 0.1, quieter=6)


def board_close(path):
    """A board folding away: a short falling whoosh and a soft tap."""
    rng = random.Random(24)
    n = int(0.35 * RATE)
    nz = noise(n, rng, lp=0.5)
    buf = [v * math.exp(-((i / n - 0.35) ** 2) / 0.03) * 0.6 for i, v in enumerate(nz)]
    add(buf, tone(hz("G4"), 0.12, 0.4, (1.0, 0.2), decay=30), int(0.24 * RATE))
    effect(path, buf, "lowpass", 3000, "fade", "t", 0.005, "-0", 0.08, quieter=4)


def step_done(path):
    """A step finished: a happy rising arpeggio ending on a held chord."""
    buf = [0.0] * int(1.0 * RATE)
    for k, nn in enumerate(["C5", "E5", "G5", "C6"]):
        add(buf, tone(hz(nn), 0.5 if k < 3 else 0.8, 0.16, (1.0, 0.3, 0.1), decay=4.0), int(k * 0.09 * RATE))
    effect(path, buf, "reverb", 30, "fade", "t", 0.003, "-0", 0.3, quieter=2)


def splash(path):
    """A few water drops: where foam cannot go yet, the touch still answers."""
    rng = random.Random(25)
    buf = [0.0] * int(0.4 * RATE)
    for k in range(4):
        f0 = rng.uniform(700, 1300)
        m = int(0.05 * RATE)
        add(buf, [0.5 * math.sin(2 * math.pi * (f0 + 2500 * i / m) * i / RATE) * math.exp(-i / (m / 4.0))
                  for i in range(m)], int((k * 0.08 + rng.uniform(0, 0.02)) * RATE))
    effect(path, buf, "highpass", 300, "fade", "t", 0.003, "-0", 0.08, quieter=5)


def giggle(path):
    """A princess's giggle: three quick "hee" syllables, a voiced pulse
    through two vowel formants, each a little lower than the one before."""
    buf = [0.0] * int(0.7 * RATE)
    for k in range(3):
        m = int(0.12 * RATE)
        f0 = 620 - k * 50
        syl = []
        ph = 0.0
        for i in range(m):
            t = i / m
            ph += 2 * math.pi * f0 * (1 + 0.08 * math.sin(math.pi * t)) / RATE
            # A band-limited pulse: the voice's harmonics, brighter on the attack.
            v = sum(math.sin(h * ph) / h ** (1.2 - 0.3 * (1 - t)) for h in range(1, 9))
            syl.append(v * math.sin(math.pi * t) ** 0.7)
        add(buf, syl, int(k * 0.17 * RATE))
    effect(path, buf, "bandpass", 2400, "1.4q", "equalizer", 500, "1q", 6, "fade", "t", 0.01, "-0", 0.08,
           quieter=4)


SOUNDS = {
    "Sounds/background_loop.wav": music,
    "Sounds/btn_click.wav": click,
    "Sounds/shimmer2.wav": shimmer,
    "Sounds/sparkle_short.wav": sparkle,
    "Sounds/camera_shutter.wav": shutter,
    "Sounds/hair_dryer.wav": dryer_hum,
    "Sounds/scissor.wav": snip,
    "Sounds/brush.wav": swish,
    "Sounds/shower.wav": shower,
    "Sounds/pour.wav": pour,
    "Sounds/foam.wav": foam,
    "Sounds/towel.wav": towel,
    "Sounds/pick_style.wav": pick(["C5", "G5"]),
    "Sounds/pick_color.wav": pick(["E5", "A5"]),
    "Sounds/pick_crown.wav": pick(["G5", "C6", "E6"], bell=True),
    "Sounds/pick_necklace.wav": pick(["A5", "E6"], bell=True),
    "Sounds/locked.wav": locked,
    "Sounds/board_close.wav": board_close,
    "Sounds/step_done.wav": step_done,
    "Sounds/splash.wav": splash,
    "Sounds/giggle.wav": giggle,
}
