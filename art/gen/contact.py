"""Contact sheets in out/contact/: every asset on labelled overview pages,
and the stacked pieces composed the way the game places them (positions
from the rig, sizes read from the rendered files)."""
import base64
import os
import subprocess
import sys
import concurrent.futures as cf

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import rig  # noqa: E402
import items  # noqa: E402
import face  # noqa: E402
import scenes  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ROOT, "out", "contact")
W, H = rig.SCREEN


def manifest():
    out = {}
    for line in open(os.path.join(ASSETS, "manifest.txt")):
        p = line.split()
        if p and p[0] == "image":
            out[p[1]] = (int(p[2]), int(p[3]))
    return out


MAN = None


def img(rel):
    global MAN
    MAN = MAN or manifest()
    rel = rel if rel.startswith("Images/") else "Images/" + rel
    with open(os.path.join(ASSETS, rel), "rb") as fh:
        data = base64.b64encode(fh.read()).decode()
    return "data:image/png;base64," + data, MAN[rel]


class Node:
    """A sprite placed like the engine does: centre anchor, y up."""

    def __init__(self, rel, x=0.0, y=0.0, tint=None, scale=1.0, children=None, opacity=1.0):
        self.rel, self.x, self.y, self.tint, self.scale = rel, x, y, tint, scale
        self.children = children or []
        self.opacity = opacity

    def size(self):
        return img(self.rel)[1]


def svg_node(n, parent_h, defs):
    href, (w, h) = img(n.rel)
    # Place the node's lower-left corner (parent space, y up) in SVG space.
    x0 = n.x - w * n.scale / 2
    y0 = parent_h - (n.y + h * n.scale / 2)
    flt = ""
    if n.tint:
        fid = "t%d" % len(defs)
        r, g, b = [c / 255.0 for c in n.tint]
        defs.append('<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                    'values="%s 0 0 0 0  0 %s 0 0 0  0 0 %s 0 0  0 0 0 1 0"/></filter>' % (fid, r, g, b))
        flt = ' filter="url(#%s)"' % fid
    body = '<image href="%s" x="0" y="0" width="%d" height="%d"%s/>' % (href, w, h, flt)
    for c in n.children:
        body += svg_node(c, h, defs)
    sy = getattr(n, "scale_y", 1.0)
    if sy != 1.0:
        y0 = parent_h - (n.y + h * n.scale * sy / 2)
    return '<g transform="translate(%s,%s) scale(%s,%s)" opacity="%s">%s</g>' % (
        x0, y0, n.scale, n.scale * sy, n.opacity, body)


def scene(nodes, path, out_w=384):
    defs = []
    body = "".join(svg_node(n, H, defs) for n in nodes)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs>%s</defs>%s</svg>'
           % (W, H, "".join(defs), body))
    src = path + ".svg"
    with open(src, "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(out_w), "-o", path, src], check=True)
    os.remove(src)
    return path


def salon_princess(n, hair_nodes, extra=()):
    fr = rig.SALON
    pw, ph = fr["w"], fr["h"]
    kids = [Node("HairWashingScene/character_%d/open.png" % n, 0.5 * pw, 0.674 * ph),
            Node("HairWashingScene/Lips/smile.png", 0.505 * pw, 0.423 * ph)]
    kids += hair_nodes + list(extra)
    return Node("HairDryingScene/character_%d/princess.png" % n, W / 2, ph / 2, children=kids)


def at(anchor, rel, **kw):
    fx, fy = rig.ANCHORS[anchor]
    return Node(rel, fx * rig.SALON["w"], fy * rig.SALON["h"], **kw)


def own_colour(n):
    h = face.PRINCESSES[n]["hair"].lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def styled(style, tint=None):
    if tint is None:
        return [at("style_hair", "GridItems/Hair/%d/image.png" % style)]
    w, h = rig.SIZES["style_hair"]
    return [at("style_hair", "GridItems/Hair/%d/white.png" % style, tint=tint,
               children=[Node("GridItems/Hair/%d/alpha.png" % style, w / 2, h / 2)])]


def compositions():
    jobs = []
    bg = Node("HairDryingScene/bg.png", W / 2, H / 2)
    for n in (1, 2, 3):
        fr = rig.WASH
        wash = Node("HairWashingScene/character_%d/princess.png" % n, W / 2, fr["h"] / 2, children=[
            Node("HairWashingScene/character_%d/close.png" % n, 0.5 * fr["w"], 0.56 * fr["h"]),
            Node("HairWashingScene/Lips/surprised.png", 0.51 * fr["w"], 0.36 * fr["h"])])
        jobs.append(("p%d-1wash" % n, [Node("HairWashingScene/bg.png", W / 2, H / 2), wash,
                                       Node("HairWashingScene/Washing/shower.png", 0.51 * 320, 0.78 * H)]))
        jobs.append(("p%d-2dry" % n, [bg, salon_princess(n, [at("dryer_hair", "HairDryingScene/Dryer/down/1.png")]),
                                      Node("HairDryingScene/Dryer/dryer.png", W / 2, H / 2)]))
        jobs.append(("p%d-3rough" % n, [bg, salon_princess(n, [at("comb_hair", "CuttingScene/straight.png", opacity=0.0),
                                                               at("comb_hair", "CuttingScene/rough.png")])]))
        jobs.append(("p%d-4straight" % n, [bg, salon_princess(n, [at("comb_hair", "CuttingScene/straight.png")])]))
        for ln in ("1", "2", "3"):
            cut = [at("cut_up", "CuttingScene/Cutting/up/%s.png" % ln), at("cut_left", "CuttingScene/Cutting/left/%s.png" % ln),
                   at("cut_right", "CuttingScene/Cutting/right/%s.png" % ln)]
            jobs.append(("p%d-5cut%s" % (n, ln), [bg, salon_princess(n, cut)]))
        jobs.append(("p%d-6deco" % n, [bg, salon_princess(n, styled(n + 3, items.COLORS[n + 2]), [
            at("crown", "GridItems/Crown/%d.png" % n), at("necklace", "GridItems/Necklace/5.png")])]))
    for s in range(1, 10):
        jobs.append(("s%d-image" % s, [bg, salon_princess(1 + s % 3, styled(s, own_colour(1 + s % 3)), [
            at("crown", "GridItems/Crown/%d.png" % s), at("necklace", "GridItems/Necklace/%d.png" % s)])]))
        # Every colour on every princess; column 0 is her own colour, the
        # look before the child picks one.
        for n in (1, 2, 3):
            for c in range(0, 10):
                tint = items.COLORS[c - 1] if c else own_colour(n)
                jobs.append(("t%d-%d-%d" % (n, s, c), [bg, salon_princess(n, styled(s, tint))]))
    for dr in ("up", "down", "left", "right"):
        for fr_ in (1, 2, 3, 4):
            jobs.append(("d-%s%d" % (dr, fr_), [bg, salon_princess(2, [at("dryer_hair", "HairDryingScene/Dryer/%s/%d.png" % (dr, fr_))])]))
    return jobs


def run_job(job):
    name, nodes = job
    return scene(nodes, os.path.join(OUT, "c", name + ".png"), 300 if name.startswith("t") else 384)


def montage(files, out, tile, label=True):
    args = ["/usr/bin/montage"]
    for fpath in files:
        args += ["-label", os.path.basename(fpath)[:-4] if label else "", fpath]
    args += ["-tile", tile, "-geometry", "+6+6", "-background", "#eeeeee", "-pointsize", "16", out]
    subprocess.run(args, check=True)


def rows(files, per_row, out):
    """Labelled tiles, each at its own size, per_row to a row."""
    labelled = []
    for fpath in files:
        dst = fpath[:-4] + ".l.png"
        subprocess.run(["/usr/bin/montage", "-label", os.path.basename(fpath)[:-4], fpath, "-geometry", "+6+6",
                        "-background", "#eeeeee", "-pointsize", "16", dst], check=True)
        labelled.append(dst)
    lines = []
    for i in range(0, len(labelled), per_row):
        line = out[:-4] + ".row%d.png" % (i // per_row)
        subprocess.run(["convert"] + labelled[i:i + per_row] + ["-background", "#eeeeee", "-gravity", "south",
                                                                "+append", line], check=True)
        lines.append(line)
    subprocess.run(["convert"] + lines + ["-background", "#eeeeee", "-append", "+repage", out], check=True)
    for fpath in labelled + lines:
        os.remove(fpath)


def overview():
    """Every picture, grouped by folder, on a checkerboard."""
    groups = {}
    for rel in sorted(manifest()):
        parts = rel.split("/")
        key = parts[1] if len(parts) > 2 else "root"
        if key in ("GridItems",):
            key = "GridItems-" + parts[2]
        groups.setdefault(key, []).append(rel)
    outs = []
    for key, rels in groups.items():
        args = ["/usr/bin/montage", "-background", "#cfd8dc", "-texture", "pattern:checkerboard", "-pointsize", "13"]
        for rel in rels:
            args += ["-label", rel.replace("Images/", ""), os.path.join(ASSETS, rel)]
        dst = os.path.join(OUT, "all-%s.png" % key)
        args += ["-tile", "6x", "-geometry", "220x220+6+6>", dst]
        subprocess.run(args, check=True)
        outs.append(dst)
    return outs


def main():
    os.makedirs(os.path.join(OUT, "c"), exist_ok=True)
    jobs = compositions() + mock_screens()
    with cf.ProcessPoolExecutor(os.cpu_count() or 4) as ex:
        list(ex.map(run_job, jobs)) + list(ex.map(run_bleed, bleed_jobs()))
        ov = ex.submit(overview)
        c = os.path.join(OUT, "c")
        for n in (1, 2, 3):
            montage(sorted(os.path.join(c, f_) for f_ in os.listdir(c) if f_.startswith("p%d-" % n)),
                    os.path.join(OUT, "stack-princess%d.png" % n), "7x")
        montage([os.path.join(c, "s%d-image.png" % s) for s in range(1, 10)], os.path.join(OUT, "stack-styles.png"), "5x")
        for n in (1, 2, 3):
            montage([os.path.join(c, "t%d-%d-%d.png" % (n, s, k)) for s in range(1, 10) for k in range(0, 10)],
                    os.path.join(OUT, "stack-tints-princess%d.png" % n), "10x")
        montage(sorted(os.path.join(c, f_) for f_ in os.listdir(c) if f_.startswith("d-")),
                os.path.join(OUT, "stack-dryer.png"), "8x")
        montage(sorted(os.path.join(c, f_) for f_ in os.listdir(c) if f_.startswith("m")),
                os.path.join(OUT, "screens.png"), "6x")
        for kind in ("portrait", "landscape"):
            files = [os.path.join(c, "%s.png" % name) for name, _ in bleed_jobs() if name.startswith("b" + kind[0])]
            rows(files, len(BLEED_SHAPES[kind]), os.path.join(OUT, "bleed-%s.png" % kind))
        ov.result()
    print("contact sheets in", OUT)


# ---- screens mocked up as the game lays them out ---------------------------

def mock_screens():
    """Menus, picker and pop-ups placed by the game's own fractions, so
    overlaps and sizes show at a glance."""
    jobs = []
    mm = [Node("MainMenu/bg.png", W / 2, H / 2), Node("MainMenu/title_1.png", 0.5 * W, 0.8 * H),
          Node("MainMenu/play.png", 0.75 * W, 0.55 * H), Node("MainMenu/more_fun.png", 0.75 * W, 0.29 * H),
          Node("MainMenu/button_daily_dailybonus.png", 0.75 * W, 0.16 * H)]
    pw = img("VeltoParentalControls/ppx_showBtn.png")[1][0]
    mm.append(Node("VeltoParentalControls/ppx_showBtn.png", 3.5 * pw, 0.05 * H, scale=0.7))
    jobs.append(("m1-mainmenu", mm))
    cs = [Node("1_CharacterSelectionScene/bg.png", W / 2, H / 2)]
    for n, (x, y) in enumerate(((0.32, 0.54), (0.71, 0.36), (0.32, 0.21)), 1):
        cs.append(Node("1_CharacterSelectionScene/char_%d.png" % n, x * W, y * H, scale=0.8))
    jobs.append(("m2-characters", cs))
    # Washing with the tools where the scene puts them.
    ww, wh = rig.WASH["w"], rig.WASH["h"]
    wash = [Node("HairWashingScene/bg.png", W / 2, H / 2),
            Node("HairWashingScene/character_1/princess.png", W / 2, wh / 2, children=[
                Node("HairWashingScene/character_1/close.png", 0.5 * ww, 0.56 * wh),
                Node("HairWashingScene/Lips/tilt.png", 0.51 * ww, 0.36 * wh)])]
    for i in range(40):
        wash.append(Node("HairWashingScene/Foam/shampo_bubble.png", 0.28 * W + (i * 37) % int(0.45 * W),
                         0.48 * H + (i * 53) % int(0.2 * H)))
    bw, bh = img("HairWashingScene/ProgressBar/bar_base.png")[1]
    wash.append(Node("HairWashingScene/ProgressBar/bar_base.png", 0.2 * W, 0.5 * H, children=[
        Node("HairWashingScene/ProgressBar/bar.png", 0.5 * bw, img("HairWashingScene/ProgressBar/bar.png")[1][1] * 0.6 / 2,
             scale=1.0)]))
    wash[-1].children[0].scale = 1.0
    wash += [Node("HairWashingScene/Washing/shampo.png", 0.65 * W, 0.83 * H),
             Node("HairWashingScene/Washing/shower.png", 0.51 * 320, 0.78 * H),
             Node("CuttingScene/arrow_queu.png", 0.6 * W, 0.5 * H)]
    jobs.append(("m3-washing", wash))
    # Drying: towel stand and towel at home, dryer in the middle.
    sw_, sh_ = img("HairDryingScene/Towel/towel_stand.png")[1]
    dry = [Node("HairDryingScene/bg.png", W / 2, H / 2),
           salon_princess(1, [at("dryer_hair", "HairDryingScene/Dryer/left/2.png")]),
           Node("HairDryingScene/Towel/towel_stand.png", W - 0.5 * sw_, 0.5 * H),
           Node("HairDryingScene/Towel/towel.png", W - 0.5 * sw_, 0.5 * H),
           Node("HairDryingScene/Dryer/dryer.png", 0.78 * W, 0.5 * H),
           Node("Navigation/back.png", 0.25 * W, 0.1 * H), Node("Navigation/next.png", 0.75 * W, 0.1 * H)]
    for i in range(10):
        dry.append(Node("HairDryingScene/Towel/water_drops.png", 0.28 * W + (i * 61) % int(0.45 * W),
                        0.38 * H + (i * 37) % int(0.15 * H)))
    jobs.append(("m4-drying", dry))
    # Styling with its two buttons and an open picker.
    gw, gh = rig.PICKER["board"]
    cw, ch = int(0.26 * gw), int(0.27 * gh)
    cells = []
    bx, by = rig.PICKER["item_base"]
    ox, oy = 0.1 * gw, 0.1 * gh
    content_h = ch * (9 // 3 + 1)
    y0 = content_h - 200
    view_h = 0.85 * gh
    for i in range(9):
        cx = (i % 3) * cw + 20 + cw // 2
        cy = y0 - (i // 3) * ch + ch // 2 - (content_h - view_h)
        kids = [Node("GridItems/HairGrid/%d.png" % (i + 1), bx / 2, by / 2)]
        if i in (3, 4, 5):
            lw, lh = rig.PICKER["lock"]
            kids.append(Node("Grid/lock.png", bx / 2, lh / 2))
        cells.append(Node("Grid/item_base.png", ox + cx, oy + cy, children=kids))
    board = Node("Grid/bg.png", W / 2, H / 2, children=cells + [Node("Grid/cross.png", 0.95 * gw, 0.95 * gh)])
    st = [Node("HairDryingScene/bg.png", W / 2, H / 2), salon_princess(2, styled(1)),
          Node("Buttons/hair_styles.png", 0.35 * W, 0.83 * H), Node("Buttons/hair_color.png", 0.65 * W, 0.83 * H)]
    jobs.append(("m5-styling", st))
    jobs.append(("m6-picker", st + [board]))
    # Crown picker: pictures at half size.
    cells2 = []
    for i in range(10):
        cx = (i % 3) * cw + 20 + cw // 2
        cy = y0 - (i // 3) * ch + ch // 2 - (content_h - view_h)
        cells2.append(Node("Grid/item_base.png", ox + cx, oy + cy, children=[
            Node("GridItems/Crown/%d.png" % (i + 1), bx / 2, by / 2, scale=0.5)]))
    jobs.append(("m7-crowns", [Node("HairDryingScene/bg.png", W / 2, H / 2),
                               Node("Grid/bg.png", W / 2, H / 2, children=cells2)]))
    # End scene with the frame shown.
    fr = Node("EndScene/snapshoot_frame.png", W / 2, H / 2, children=[
        Node("EndScene/menu_icon_main.png", 0.5 * W, 0.8 * H), Node("EndScene/menu_icon_gallery.png", 0.22 * W, 0.66 * H),
        Node("EndScene/button_feedback.png", 0.8 * W, 0.53 * H)])
    jobs.append(("m8-end", [Node("HairDryingScene/bg.png", W / 2, H / 2),
                            salon_princess(3, styled(8), [at("crown", "GridItems/Crown/2.png"),
                                                          at("necklace", "GridItems/Necklace/5.png")]),
                            fr, Node("EndScene/next-character.png", 0.75 * W, 0.18 * H, scale=1.15)]))
    # Daily bonus board (days 1..3 ticked), pop-up and exit question.
    sbw, sbh = img("DailyBonus/StatusBoard/background.png")[1]
    dw, dh = img("DailyBonus/StatusBoard/day_box.png")[1]
    order = ["GridItems/HairGrid/%d.png", "GridItems/HairColorGrid/%d.png", "GridItems/Crown/%d.png",
             "GridItems/Necklace/%d.png"]
    day_nodes = []
    x = int(0.35 * sbw + dw * 12)
    y = int(0.45 * sbh)
    strip_x, strip_y = 160, -10
    for i in range(10, -1, -1):
        pic = order[i % 4] % (4 + i // 4)
        pw_, ph_ = img(pic)[1]
        kids = [Node(pic, 0.5 * dw, 0.32 * dh, scale=0.45,
                     children=[Node("DailyBonus/StatusBoard/tick.png", pw_ / 2, ph_ / 2)] if i < 3 else [])]
        if strip_x + x < strip_x + 0.69 * sbw + dw:
            day_nodes.append(Node("DailyBonus/StatusBoard/day_box.png", strip_x + x, strip_y + y, children=kids))
        x = int(x - 1.35 * dw)
    # The strip opens at offset 0 with its leftmost days showing; its content
    # (0.85 of the board's height) is shorter than its view, so the scroll
    # view keeps it top-aligned, 0.15 of the board's height up.
    day_nodes = []
    strip_y = -10 + int(0.15 * sbh)
    x_first = int(0.35 * sbw + dw * 12) - 10 * int(1.35 * dw)
    for k in range(4):
        i = k
        if x_first + k * int(1.35 * dw) + dw / 2 > 0.69 * sbw:
            break   # clipped by the strip's view
        pic = order[i % 4] % (4 + i // 4)
        pw_, ph_ = img(pic)[1]
        kids = [Node(pic, 0.5 * dw, 0.32 * dh, scale=0.45,
                     children=[Node("DailyBonus/StatusBoard/tick.png", pw_ / 2, ph_ / 2)] if i < 3 else [])]
        day_nodes.append(Node("DailyBonus/StatusBoard/day_box.png", strip_x + x_first + k * int(1.35 * dw), strip_y + y,
                              children=kids))
    lw, lh = img("DailyBonus/StatusBoard/box_last.png")[1]
    lastk = [Node("GridItems/Necklace/6.png", 0.5 * lw, 0.32 * lh, scale=0.45)]
    sb = Node("DailyBonus/StatusBoard/background.png", W / 2, H / 2, children=[
        Node("DailyBonus/StatusBoard/box_last.png", 0.5 * sbw, 0.42 * sbh, children=lastk)] + day_nodes +
        [Node("DailyBonus/StatusBoard/cross.png", 0.84 * sbw, 0.76 * sbh)])
    jobs.append(("m9-dailyboard", [Node("MainMenu/bg.png", W / 2, H / 2), sb]))
    mw, mh = img("DailyBonus/Popup/background.png")[1]
    jobs.append(("ma-popup", [Node("MainMenu/bg.png", W / 2, H / 2), Node("DailyBonus/Popup/background.png", W / 2, H / 2,
                 children=[Node("DailyBonus/Popup/okay.png", 0.5 * mw, 0.394 * mh)])]))
    pw2, ph2 = 0.7 * W, 0.4 * W
    jobs.append(("mb-exit", [Node("MainMenu/bg.png", W / 2, H / 2), Node("Popup/background.png", W / 2, H / 2, children=[
        Node("Popup/yes.png", 0.6 * pw2 + (540 - pw2) / 2, 0.25 * ph2 + (310 - ph2) / 2),
        Node("Popup/no.png", 0.4 * pw2 + (540 - pw2) / 2, 0.25 * ph2 + (310 - ph2) / 2)])]))
    gbw, gbh = img("VeltoParentalControls/pgx_background.png")[1]
    kbw, kbh = img("VeltoParentalControls/pgx_keypad_base.png")[1]
    kw, kh = img("VeltoParentalControls/pgx_btn_default.png")[1]
    keys = [Node("VeltoParentalControls/pgx_btn_default.png", 0.5 * kbw, 0.8 * kh),
            Node("VeltoParentalControls/pgx_btn_default.png", 0.9 * kw, 0.8 * kh),
            Node("VeltoParentalControls/pgx_btn_pressed.png", kbw - 0.91 * kw, 0.8 * kh)]
    for n in range(1, 10):
        c, r = (n - 1) % 3, 3 - (n - 1) // 3
        keys.append(Node("VeltoParentalControls/pgx_btn_default.png", 0.9 * kw + 1.225 * kw * c, 0.75 * kh + 1.3 * kh * r))
    iw, ih = img("Icon@2x.png")[1]
    gate = Node("VeltoParentalControls/pgx_background.png", W / 2, H / 2, children=[
        Node("VeltoParentalControls/pgx_keypad_base.png", 0.5 * gbw, 0.5 * kbh, children=keys),
        Node("VeltoParentalControls/pgx_edit_box.png", 0.7 * gbw, 0.62 * gbh),
        Node("Icon@2x.png", 0.6 * iw, 0.9 * gbh, scale=0.65)])
    jobs.append(("mc-gate", [Node("MainMenu/bg.png", W / 2, H / 2), gate]))
    ppw, pph = img("VeltoParentalControls/ppx_background.png")[1]
    hw_, hh_ = img("VeltoParentalControls/ppx_header.png")[1]
    aw, ah = img("VeltoParentalControls/ppx_accept.png")[1]
    ppx = Node("VeltoParentalControls/ppx_background.png", W / 2, H / 2, children=[
        Node("VeltoParentalControls/ppx_header.png", 0.5 * ppw, pph - 0.5 * hh_, children=[
            Node("Icon@2x.png", 0.9 * iw, 0.5 * hh_)]),
        Node("VeltoParentalControls/ppx_accept.png", 0.5 * ppw, 0.5 * ah + 10)])
    jobs.append(("md-privacy", [Node("MainMenu/bg.png", W / 2, H / 2), ppx]))
    jobs.append(("me-splash", [Node("CrossPromoX/splash-veltoapps-portrait.png", W / 2, H / 2),
                               Node("CrossPromoX/loading_circle.png", 0.5 * W, 0.225 * H, scale=0.45)]))
    card_x, card_y, cwid, chei = 0.2 * W, 0.535 * H, 0.6 * W, 0.2 * H
    promo = [Node("CrossPromoX/cpx_scene_velto_portrait.png", W / 2, H / 2),
             Node("Icon-144.png", card_x + 0.2 * cwid, card_y + 0.5 * chei),
             Node("CrossPromoX/cpx_scene_play_button.png", card_x + 0.68 * cwid, card_y + 0.25 * chei)]
    for i, code in enumerate(["CB", "PD", "NS", "UD"]):
        promo.append(Node("CrossPromoX/Icon-%s.png" % code, 0.2 * W + i * 1.4 * 80 + 40, 0.225 * H + 0.35 * 0.18 * H + 40))
    promo.append(Node("VeltoHouseAds/Velto_House_Banner_Portrait.png", W / 2, H - 55))
    jobs.append(("mf-promo", promo))
    hi = Node("VeltoHouseAds/Velto_House_Interstitial_Portrait.png", W / 2, H / 2, scale=1.0, children=[
        Node("VeltoHouseAds/Velto_House_interstitial_close.png", 580 - 0.6 * 80, 900 - 0.6 * 100),
        Node("VeltoHouseAds/Googleplay.png", 1.85 * 200, 0.32 * 900)])
    hi.scale_y = 0.8
    jobs.append(("mg-houseads", [Node("MainMenu/bg.png", W / 2, H / 2), hi]))
    banner = [Node("HairDryingScene/bg.png", W / 2, H / 2),
              Node("CrossPromoX/cpx_banner_veltoapps_portrait.png", W / 2, 51)]
    for i, code in enumerate(["CB", "PD", "NS", "FG"]):
        banner.append(Node("CrossPromoX/Icon-%s.png" % code, (0.1 + 0.22 * i) * W + 40, H - 102 + 10 + 40))
    jobs.append(("mh-banner", banner))
    return jobs


# ---- backgrounds with their bleed, at the extreme window shapes -------------

# Window shapes (width : height). Portrait designs also show in landscape
# windows (a tablet held sideways), with wide margins at their sides.
BLEED_SHAPES = {
    "portrait": [("9x21", 9, 21), ("9x19.5", 9, 19.5), ("3x4", 3, 4), ("4x3", 4, 3), ("21x9", 21, 9)],
    "landscape": [("4x3", 4, 3), ("16x9", 16, 9), ("21x9", 21, 9)],
}


def window_box(w, h, aw, ah):
    """The window, in the design part's pixels, when the design part is
    fitted whole into a window of shape aw : ah and centred."""
    if aw / ah < w / h:
        ww, wh = w, w * ah / aw
    else:
        ww, wh = h * aw / ah, h
    return (w - ww) / 2, (h - wh) / 2, ww, wh


def bleed_jobs():
    jobs = []
    for rel in sorted(manifest()):
        if not rel.startswith("Images/Bleed/"):
            continue
        design = "Images/" + rel[len("Images/Bleed/"):]
        w, h = manifest()[design]
        kind = "portrait" if h > w else "landscape"
        stem = design[len("Images/"):-4].replace("/", "_").replace("CrossPromoX_", "").replace("CharacterSelection", "Char")
        for shape, aw, ah in BLEED_SHAPES[kind]:
            jobs.append(("b%s-%s-%s" % (kind[0], stem, shape), (rel, design, w, h, aw, ah)))
    return jobs


def run_bleed(job):
    """The window as the game fills it: the bleed picture scaled up to the
    design part's pixels under the design part."""
    name, (rel, design, w, h, aw, ah) = job
    bx, by, cw, ch = scenes.bleed_canvas(w, h)
    x, y, ww, wh = window_box(w, h, aw, ah)
    out_h = 420
    out_w = int(round(out_h * ww / wh))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s %s %s %s">'
           '<image href="%s" x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="none"/>'
           '<image href="%s" x="0" y="0" width="%d" height="%d"/></svg>'
           % (out_w, out_h, x, y, ww, wh, img(rel)[0], bx, by, cw, ch, img(design)[0], w, h))
    path = os.path.join(OUT, "c", name + ".png")
    with open(path + ".svg", "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(out_w), "-h", str(out_h), "-o", path, path + ".svg"], check=True)
    os.remove(path + ".svg")
    return path


if __name__ == "__main__":
    main()
