"""Boards and pop-ups: picker, daily bonus, exit question, parental gate,
privacy card, and the menu buttons."""
import random
from svg import *
import ui
import rig
from ui import PINK, BERRY, MINT, SKY, SUN, LILAC, CORAL, CREAM, INK


def grid_bg():
    w, h = rig.PICKER["board"]
    d = Doc(w, h)
    out = ui.board(d, 10, 10, w - 20, h - 20, PINK, CREAM, r=54, sw=12)
    rng = random.Random(2)
    for _ in range(16):
        out += circle(rng.uniform(50, w - 50), rng.uniform(50, h - 50), rng.uniform(10, 30), fill=PINK, opacity=0.07)
    return d.render(out)


def item_base():
    w, h = rig.PICKER["item_base"]
    d = Doc(w, h)
    out = soft_shadow(d, rect(6, 6, w - 12, h - 12, 28, fill="#000"), dy=4, sd=4, op=0.2)
    out += rect(6, 6, w - 12, h - 12, 28, fill=d.lin([(0, "#ffffff"), (1, "#ffeef7")], 0, 0, 0, 1), stroke="#f59ac8",
                stroke_width=5)
    out += rect(16, 14, w - 32, 30, 14, fill="#ffffff", opacity=0.8)
    return d.render(out)


# The locked-item hint: the game puts the item itself, with its padlock, in
# the round window at HINT_ITEM, and the day it comes ("Day 5") on the badge
# at HINT_DAY (fractions of the picture, y up, as the game places them).
HINT_SIZE = (600, 180)
HINT_ITEM = (92 / 600.0, 1 - 92 / 180.0)
HINT_DAY = (360 / 600.0, 1 - 122 / 180.0)


def hint_board():
    w, h = HINT_SIZE
    d = Doc(w, h)
    out = ui.board(d, 8, 8, w - 16, h - 16, LILAC, "#fbf7ff", r=40, sw=8)
    out += circle(92, 92, 66, fill=d.rad([(0, "#ffffff"), (1, "#efe6ff")]), stroke="#cdb8f7", stroke_width=4)
    out += text(360, 66, "This one is a Daily Bonus!", 29, fill=INK)
    out += rect(360 - 105, 122 - 26, 210, 52, 26, fill=d.lin([(0, "#fff3c4"), (1, SUN)], 0, 0, 0, 1),
                stroke=outline_of(SUN), stroke_width=4)
    for x in (360 - 125, 360 + 125):
        out += sparkle(x, 122, 11, SUN)
    return d.render(out)


def popup_background():
    w, h = 620, 560
    d = Doc(w, h)
    out = ui.board(d, 10, 70, w - 20, h - 80, SUN, CREAM, r=50, sw=12)
    out += ui.gift(w / 2, 150, 46, PINK, SUN)
    out += ui.ribbon(d, w / 2, 62, 440, 88, PINK, "Congratulations!", 40)
    for x, y in ((80, 180), (600, 190), (110, 470), (580, 470)):
        out += sparkle(x, y, 16, SUN)
    return d.render(out)


def okay_button():
    return ui.pill(200, 68, MINT, "OK!", 30)


# The status board places its pieces at fractions of the board picture: the
# strip's day cells end up centred at 0.6 bh - 10 (0.45 bh in a strip that
# the scroll view shows 0.15 bh up, and 10 points down) and the last day's
# box at 0.42 bh. The board is tall enough, and the boxes short enough, for
# the row of days to clear the last box: 0.18 bh - 10 >= (day + last) / 2.
STATUS_BOARD = (640, 820)
# Narrow enough that day 1, which the board's layout puts 1.5 box widths
# right of 0.35 of the board's width in the strip, shows whole at the strip's
# left edge: 2 widths must stay under 0.35 of STATUS_BOARD's width.
DAY_BOX = (104, 120)
LAST_BOX = (150, 140)


# Where the game's strip of days shows on the board picture (x, from the left).
STRIP_X = (160, 160 + 0.69 * 640)


def calendar(d, cx, cy, size):
    """A desk calendar: a page with two rings and a heart for today."""
    w, h = size, size * 1.05
    x, y = cx - w / 2, cy - h / 2
    out = soft_shadow(d, rect(x, y, w, h, 14, fill="#000"), dy=4, sd=4, op=0.2)
    out += rect(x, y, w, h, 14, fill="#ffffff", stroke=SKY, stroke_width=5)
    out += rect(x + 2.5, y + 2.5, w - 5, 0.3 * h, 12, fill=PINK)
    for k in (-1, 1):
        out += rect(cx + k * 0.22 * w - 4, y - 10, 8, 22, 4, fill="#8a9bb0")
    for r in range(2):
        for c in range(4):
            out += circle(x + (c + 0.5) * w / 4, y + 0.5 * h + r * 0.22 * h, 0.05 * w, fill="#cfe6f7")
    out += path(heart(x + 2.5 * w / 4, y + 0.72 * h, 0.09 * w), fill=PINK)
    return out


def status_layout():
    w, h = STATUS_BOARD
    return dict(row_y=h - (0.6 * h - 10), last_y=h - 0.42 * h)   # y down, board picture


def status_board():
    w, h = STATUS_BOARD
    d = Doc(w, h)
    lay = status_layout()
    out = ui.board(d, 10, 100, w - 20, h - 120, SKY, "#f3fbff", r=50, sw=12)
    out += ui.ribbon(d, w / 2, 80, 400, 90, LILAC, "Daily Bonus", 42)
    # The band the strip of days scrolls along: exactly the strip's window
    # (the game's scroll view, from x 160 to 160 + 0.69 w), with a rim at
    # each end where the days slide in and out of sight, so a day cut by
    # the window's edge reads as one passing behind the rim.
    ry = lay["row_y"]
    x0, x1 = STRIP_X
    bh = DAY_BOX[1] + 36
    out += rect(x0, ry - bh / 2, x1 - x0, bh, 0, fill="#dff3ff", opacity=0.8)
    for x in (x0, x1):
        out += rect(x - 5, ry - bh / 2 - 6, 10, bh + 12, 5, fill=SKY, stroke=outline_of(SKY), stroke_width=2)
    # Left of the window, the calendar the days are counted on.
    out += calendar(d, (30 + x0 - 10) / 2, ry, 88)
    # The last day's prize stands in a glow between two gifts.
    ly = lay["last_y"]
    glow = d.rad([(0, "#fff6c2"), (0.6, "#fff6c2"), (1, "#f3fbff")])
    out += ellipse(w / 2, ly, 190, 96, fill=glow, opacity=0.9)
    for s in (-1, 1):
        out += ui.gift(w / 2 + s * 185, ly + 14, 40, PINK if s < 0 else LILAC, SUN)
    for x, y, r in ((w / 2 - 120, ly - 66, 12), (w / 2 + 118, ly - 70, 10), (w / 2 - 104, ly + 70, 9),
                    (w / 2 + 110, ly + 66, 12)):
        out += sparkle(x, y, r, SUN)
    out += text(w / 2, ly + 124, "Day 12 holds the biggest surprise!", 24, fill="#2f6f9c")
    out += text(w / 2, ly + 166, "Come back every day for a new surprise!", 20, fill="#3f6f9c")
    # Soft bubbles fill the foot of the board.
    rng = random.Random(5)
    for _ in range(14):
        out += circle(rng.uniform(60, w - 60), rng.uniform(ly + 200, h - 50), rng.uniform(8, 22), fill=SKY,
                      opacity=0.12)
    for k in range(5):
        out += sparkle(w / 2 + (k - 2) * 110, h - 62 - 10 * (k % 2), 10 + 3 * (k % 2), LILAC, op=0.7)
    return d.render(out)


def day_box(last=False):
    w, h = LAST_BOX if last else DAY_BOX
    d = Doc(w, h)
    c = SUN if last else "#ffffff"
    out = soft_shadow(d, rect(5, 5, w - 10, h - 10, 22, fill="#000"), dy=4, sd=4, op=0.2)
    out += rect(5, 5, w - 10, h - 10, 22, fill=d.lin([(0, lighten(c, 0.4)), (1, c if last else "#e8f6ff")], 0, 0, 0, 1),
                stroke="#f0a800" if last else SKY, stroke_width=5)
    # The header strip carries the "DayN" label, which the game centres at
    # 0.8 of the box's height; the item's picture sits at 0.32 below it.
    hh = 0.27 * h
    out += rect(12, 0.2 * h - hh / 2, w - 24, hh, 14, fill=PINK if not last else BERRY, opacity=0.9)
    if last:
        for x in (20, w - 20):
            out += sparkle(x, h - 22, 9, "#ffffff")
    return d.render(out)


def exit_background():
    w, h = 540, 310
    d = Doc(w, h)
    out = ui.board(d, 6, 6, w - 12, h - 12, LILAC, "#fbf7ff", r=44, sw=10)
    return d.render(out)


def yes_no(yes):
    c = MINT if yes else CORAL
    return ui.pill(100, 74, c, "Yes" if yes else "No", 28)


def main_button(kind):
    # The menu's buttons stand at 0.75 of the width: 210 points wide keeps
    # them whole on 9:16 phones, which show the middle 576 design points.
    if kind == "play":
        d = Doc(210, 150)
        out = ui.rrect_button(d, 8, 10, 194, 122, MINT)
        out += ui.play_triangle(58, 70, 48, ol=outline_of(MINT))
        out += label(136, 70, "Play", 46, outline=outline_of(MINT))
        return d.render(out)
    if kind == "more":
        d = Doc(210, 110)
        out = ui.rrect_button(d, 6, 8, 198, 90, SKY)
        out += path(rounded_star(46, 52, 27, 12), fill=SUN, stroke=outline_of(SUN), stroke_width=4)
        out += label(132, 36, "More", 28, outline=outline_of(SKY))
        out += label(132, 68, "Fun!", 28, outline=outline_of(SKY))
        return d.render(out)
    d = Doc(210, 110)
    out = ui.rrect_button(d, 6, 8, 198, 90, SUN)
    out += ui.gift(46, 58, 23, PINK, "#ffffff")
    out += label(132, 36, "Daily", 27, outline=outline_of(SUN))
    out += label(132, 68, "Bonus", 27, outline=outline_of(SUN))
    return d.render(out)


def privacy_button():
    d = Doc(80, 80)
    out = ui.round_button(d, 40, 38, 32, LILAC, sw=4)
    out += path("M40,20 L56,26 C56,44 50,54 40,60 C30,54 24,44 24,26 Z", fill="#fff", stroke=outline_of(LILAC),
                stroke_width=4, stroke_linejoin="round")
    return d.render(out)


# The gate's keypad tray sits on the card's bottom rim (the game puts its
# lower edge on the card's lower edge), so the rim is thin and the tray
# leaves 14 px clear below itself: the lowest keys reach 23 px above the
# card's edge, the tray's drawn edge ends at 14 and the rim at 10.
GATE_RIM = 10


def thin_card(d, w, h, color, fill, r=18):
    """A card with a thin rim: the game lays text and buttons close to its
    edges, so the light inside starts GATE_RIM px in."""
    out = soft_shadow(d, rect(2, 2, w - 4, h - 4, r, fill="#000"), dy=3, sd=2, op=0.25)
    out += rect(2, 2, w - 4, h - 6, r, fill=d.lin([(0, lighten(color, 0.2)), (1, darken(color, 0.1))], 0, 0, 0, 1),
                stroke=outline_of(color), stroke_width=4)
    rim = GATE_RIM
    out += rect(rim, rim, w - 2 * rim, h - 2 * rim - 2, r * 0.6, fill=fill, stroke=darken(color, 0.15),
                stroke_width=2)
    return out


def gate_background():
    w, h = 560, 780
    d = Doc(w, h)
    out = thin_card(d, w, h, SKY, "#f3fbff")
    out += text(w * 0.62, 92, "Grown-ups only", 34, fill="#2f6f9c")
    out += text(w * 0.62, 128, "Please solve this to go on:", 20, fill="#4f7fa8")
    return d.render(out)


def keypad_base():
    w, h = 470, 420
    d = Doc(w, h)
    out = rect(6, 6, w - 12, h - 20, 30, fill="#dff3ff", stroke=SKY, stroke_width=6)
    return d.render(out)


def edit_box():
    d = Doc(180, 80)
    return d.render(rect(5, 5, 170, 70, 20, fill="#ffffff", stroke=SKY, stroke_width=6) +
                    rect(14, 12, 152, 16, 8, fill="#eef8ff"))


# The notice's card: the header covers the top 140 px, the scrolling text
# starts 24 px from the left edge and its view ends 332 px from the top; the
# link and the accept button sit in the bottom 104 px, on a light footer
# (the blue link reads on it) that meets the thin rim.
def ppx_background():
    w, h = 560, 820
    d = Doc(w, h)
    out = thin_card(d, w, h, LILAC, "#ffffff")
    rim = GATE_RIM
    footer = 716
    out += path(f"M{rim + 1},{footer} H{w - rim - 1} V{h - rim - 14} Q{w - rim - 1},{h - rim - 3} {w - rim - 12},"
                f"{h - rim - 3} H{rim + 12} Q{rim + 1},{h - rim - 3} {rim + 1},{h - rim - 14} Z", fill="#f1eaff")
    out += rect(rim + 1, footer - 1, w - 2 * rim - 2, 3, 0, fill=lighten(LILAC, 0.3))
    # What the notice is about, above the text.
    out += path("M68,186 L96,196 C96,226 86,244 68,254 C50,244 40,226 40,196 Z", fill=lighten(LILAC, 0.55),
                stroke=outline_of(LILAC), stroke_width=4, stroke_linejoin="round")
    out += path("M56,220 L65,230 L82,208", fill="none", stroke=outline_of(LILAC), stroke_width=5,
                stroke_linecap="round", stroke_linejoin="round")
    out += text(w * 0.56, 212, "A note for parents", 32, fill="#5b3fa8")
    out += text(w * 0.56, 250, "Please read it, then tap \u201cI agree\u201d.", 19, fill="#7d63c4")
    out += rect(40, 296, w - 80, 3, 1.5, fill=lighten(LILAC, 0.45))
    return d.render(out)


def ppx_header():
    w, h = 560, 140
    d = Doc(w, h)
    out = rect(6, 6, w - 12, h - 6, 40, fill=d.lin([(0, lighten(LILAC, 0.2)), (1, LILAC)], 0, 0, 0, 1),
               stroke=outline_of(LILAC), stroke_width=8)
    out += rect(6, h - 46, w - 12, 46, 0, fill=LILAC)
    out += label(w * 0.6, h * 0.5, "Hello, grown-ups!", 36, outline=outline_of(LILAC))
    return d.render(out)


def ppx_accept():
    return ui.pill(240, 84, MINT, "I agree", 32)


def play_button_promo():
    d = Doc(210, 84)
    out = ui.rrect_button(d, 6, 6, 198, 66, MINT)
    out += ui.play_triangle(46, 40, 30, ol=outline_of(MINT))
    out += label(124, 38, "PLAY", 32, outline=outline_of(MINT))
    return d.render(out)
