"""Makes every asset of the game into assets/: pictures (SVG rendered with
rsvg-convert, in parallel, and stored by optipng), particle files, sounds and fonts, and writes
assets/manifest.txt listing each file (pictures with their pixel size)."""
import concurrent.futures as cf
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import rig  # noqa: E402
import princess  # noqa: E402
import items  # noqa: E402
import ui  # noqa: E402
import panels  # noqa: E402
import scenes  # noqa: E402
import particles  # noqa: E402
import sounds  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
WORK = os.path.join(ROOT, "out", "art-svg")

FONTS = {
    # name the game loads: (Debian package, file it ships)
    "Fonts/GROBOLD.ttf": ("fonts-comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
    "fonts/Roboto-Bold.ttf": ("fonts-roboto-unhinted", "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"),
    "Images/CrossPromoX/Vani.ttf": ("fonts-lobster", "/usr/share/fonts/opentype/lobster/lobster.otf"),
}


def pictures():
    """(path under assets/, width, height, maker) for every picture."""
    P = []

    def add(p, w, h, fn):
        P.append(("Images/" + p, w, h, fn))

    def background(p, w, h, fn):
        """A full-screen background and its bleed (the margins round it)."""
        add(p, w, h, fn)
        add("Bleed/" + p, *scenes.bleed_size(w, h), lambda: fn(True))

    W, H = rig.SCREEN
    sw, sh = rig.SALON["w"], rig.SALON["h"]
    ww, wh = rig.WASH["w"], rig.WASH["h"]
    # Princesses, faces and hair.
    for n in (1, 2, 3):
        add("HairWashingScene/character_%d/princess.png" % n, ww, wh, lambda n=n: princess.princess_wash(n))
        add("HairWashingScene/character_%d/hair_mask.png" % n, *princess.WASH_MASK, lambda n=n: princess.wash_hair_mask(n))
        add("HairWashingScene/character_%d/open.png" % n, *rig.SIZES["eyes"], lambda n=n: princess.eyes(n))
        add("HairWashingScene/character_%d/close.png" % n, *rig.SIZES["eyes"], lambda n=n: princess.eyes(n, True))
        add("HairDryingScene/character_%d/princess.png" % n, sw, sh, lambda n=n: princess.princess_salon(n))
        add("1_CharacterSelectionScene/char_%d.png" % n, *rig.CARD, lambda n=n: princess.card(n))
    for k in ("smile", "tilt", "surprised"):
        add("HairWashingScene/Lips/%s.png" % k, *rig.SIZES["lips"], lambda k=k: princess.lips(k))
    # The hair of drying, combing and cutting: the shared pictures in the
    # straight cut of princess 1, and beside them under character_N/ the same
    # pictures in the curls and waves of princesses 2 and 3.
    import face
    for n in (1, 2, 3):
        kind = face.PRINCESSES[n]["hair_kind"]
        pre = "" if n == 1 else "character_%d/" % n
        for dr in ("up", "down", "left", "right"):
            for fr in (1, 2, 3, 4):
                add(pre + "HairDryingScene/Dryer/%s/%d.png" % (dr, fr), *rig.SIZES["dryer_hair"],
                    lambda dr=dr, fr=fr, k=kind: princess.dryer(dr, fr, k))
        add(pre + "CuttingScene/rough.png", *rig.SIZES["comb_hair"], lambda k=kind: princess.comb("rough", k))
        add(pre + "CuttingScene/straight.png", *rig.SIZES["comb_hair"], lambda k=kind: princess.comb("straight", k))
        for region, key in (("left", "cut_left"), ("up", "cut_up"), ("right", "cut_right")):
            for ln in ("1", "2", "3"):
                add(pre + "CuttingScene/Cutting/%s/%s.png" % (region, ln), *rig.SIZES[key],
                    lambda r=region, ln=ln, k=kind: princess.cut(r, ln, k))
    for n in range(1, 10):
        for mode in ("image", "white", "alpha"):
            add("GridItems/Hair/%d/%s.png" % (n, mode), *rig.SIZES["style_hair"], lambda n=n, m=mode: princess.style(n, m))
        add("GridItems/HairGrid/%d.png" % n, *rig.PICKER["thumb"], lambda n=n: princess.style_thumb(n))
        add("GridItems/HairColorGrid/%d.png" % n, 130, 130, lambda n=n: items.color_swatch(n))
        add("GridItems/Necklace/%d.png" % n, *rig.SIZES["necklace"], lambda n=n: items.necklace(n))
    for n in range(1, 11):
        add("GridItems/Crown/%d.png" % n, *rig.SIZES["crown"], lambda n=n: items.crown(n))
    # Backgrounds.
    background("MainMenu/bg.png", W, H, scenes.main_menu_bg)
    background("1_CharacterSelectionScene/bg.png", W, H, scenes.char_select_bg)
    background("HairWashingScene/bg.png", W, H, scenes.washing_bg)
    background("HairDryingScene/bg.png", W, H, scenes.salon_bg)
    # Main menu.
    add("MainMenu/title_1.png", 660, 290, lambda: scenes.title(0))
    add("MainMenu/title_2.png", 660, 290, lambda: scenes.title(1))
    add("MainMenu/play.png", 210, 150, lambda: panels.main_button("play"))
    add("MainMenu/more_fun.png", 210, 110, lambda: panels.main_button("more"))
    add("MainMenu/button_daily_dailybonus.png", 210, 110, lambda: panels.main_button("daily"))
    # Salon tools and buttons.
    add("Navigation/next.png", 130, 130, lambda: ui.nav(1))
    add("Navigation/back.png", 130, 130, lambda: ui.nav(-1))
    add("HairWashingScene/Washing/shower.png", 320, 220, ui.shower)
    add("HairWashingScene/Washing/shampo.png", 170, 250, lambda: ui.bottle("shampoo"))
    add("HairWashingScene/Washing/conditioner.png", 170, 250, lambda: ui.bottle("conditioner"))
    add("HairWashingScene/Foam/shampo_bubble.png", 96, 96, lambda: ui.foam("#ff8cc6", 96, 1))
    # Drawn at 50 of 255 by the game: a bigger, creamier heap, so that it
    # still shows pale on dark hair.
    add("HairWashingScene/Foam/con_bubble.png", 112, 112, lambda: ui.foam("#fff0c8", 112, 2))
    add("HairWashingScene/ProgressBar/bar_base.png", 70, 380, ui.bar_base)
    add("HairWashingScene/ProgressBar/bar.png", 40, 366, ui.bar_fill)
    add("CuttingScene/arrow_queu.png", 90, 120, ui.arrow_hint)
    add("Coach/hand.png", 110, 140, ui.coach_hand)
    add("HairDryingScene/Dryer/dryer.png", 270, 200, ui.dryer)
    add("HairDryingScene/Towel/towel.png", 230, 170, ui.towel)
    add("HairDryingScene/Towel/towel_stand.png", 200, 560, ui.towel_stand)
    add("HairDryingScene/Towel/water_drops.png", 40, 56, ui.water_drop)
    add("CuttingScene/comb.png", 280, 90, ui.comb_tool)
    add("CuttingScene/scissors_animation/scissors_1.png", 220, 160, lambda: ui.scissors(True))
    add("CuttingScene/scissors_animation/scissors_2.png", 220, 160, lambda: ui.scissors(False))
    add("Buttons/comb.png", 150, 150, ui.comb_button)
    add("Buttons/hair_styles.png", 170, 170, lambda: ui.icon_button(
        ui.embed(princess.style_thumb(3), 30, 22, 110, 110, "hs"), ui.PINK))
    add("Buttons/hair_color.png", 170, 170, lambda: ui.icon_button(
        ui.embed(items.color_swatch(6), 22, 14, 60, 60, "a") + ui.embed(items.color_swatch(1), 88, 14, 60, 60, "b") +
        ui.embed(items.color_swatch(3), 55, 74, 60, 60, "c"), ui.LILAC))
    add("Buttons/button_crown.png", 170, 170, lambda: ui.icon_button(
        ui.embed(items.crown(1), 15, 45, 140, 95, "cr"), ui.SKY))
    add("Buttons/button_necklace.png", 170, 170, lambda: ui.icon_button(
        ui.embed(items.necklace(2), 18, 40, 134, 64, "nk"), ui.MINT))
    # Picker.
    add("Grid/bg.png", *rig.PICKER["board"], panels.grid_bg)
    add("Grid/cross.png", 90, 90, ui.cross_button)
    add("Grid/item_base.png", *rig.PICKER["item_base"], panels.item_base)
    add("Grid/lock.png", *rig.PICKER["lock"], ui.padlock)
    # Daily bonus.
    add("DailyBonus/background.png", 600, 180, panels.hint_board)
    add("DailyBonus/Popup/background.png", 620, 560, panels.popup_background)
    add("DailyBonus/Popup/okay.png", 200, 68, panels.okay_button)
    add("DailyBonus/StatusBoard/background.png", *panels.STATUS_BOARD, panels.status_board)
    add("DailyBonus/StatusBoard/day_box.png", *panels.DAY_BOX, panels.day_box)
    add("DailyBonus/StatusBoard/box_last.png", *panels.LAST_BOX, lambda: panels.day_box(True))
    add("DailyBonus/StatusBoard/tick.png", 60, 60, ui.tick)
    add("DailyBonus/StatusBoard/cross.png", 80, 80, lambda: ui.cross_button(80))
    # End scene.
    add("EndScene/snapshoot_frame.png", W, H, ui.snapshot_frame)
    add("EndScene/menu_icon_main.png", 120, 120, lambda: ui.icon_button(ui.home_icon(60, 58, 34), ui.SKY, 120))
    add("EndScene/menu_icon_gallery.png", 120, 120, lambda: ui.icon_button(ui.camera_icon(60, 58, 30), ui.SUN, 120))
    add("EndScene/button_feedback.png", 120, 120, lambda: ui.icon_button(
        '<path d="%s" fill="#fff" stroke="#6b2f5c" stroke-width="5"/>' % ui.rounded_star(60, 60, 34, 16), ui.PINK, 120))
    add("EndScene/next-character.png", 250, 120, ui.next_character)
    # Photo album.
    add("MainMenu/button_album.png", 140, 140, ui.album_button)
    add("Album/close.png", 120, 120, lambda: ui.cross_button(120))
    add("Album/gallery.png", 120, 120, ui.gallery_button)
    add("Album/cell.png", 164, 212, ui.album_cell)
    add("Album/placeholder.png", 144, 192, ui.album_placeholder)
    # Exit question.
    add("Popup/background.png", 540, 310, panels.exit_background)
    add("Popup/yes.png", 100, 74, lambda: panels.yes_no(True))
    add("Popup/no.png", 100, 74, lambda: panels.yes_no(False))
    # Parental gate and privacy card.
    add("VeltoParentalControls/pgx_background.png", 560, 780, panels.gate_background)
    add("VeltoParentalControls/pgx_btn_default.png", 110, 76, lambda: ui.keypad_key(False))
    add("VeltoParentalControls/pgx_btn_pressed.png", 110, 76, lambda: ui.keypad_key(True))
    add("VeltoParentalControls/pgx_edit_box.png", 180, 80, panels.edit_box)
    add("VeltoParentalControls/pgx_keypad_base.png", 470, 420, panels.keypad_base)
    add("VeltoParentalControls/ppx_accept.png", 240, 84, panels.ppx_accept)
    add("VeltoParentalControls/ppx_background.png", 560, 820, panels.ppx_background)
    add("VeltoParentalControls/ppx_header.png", 560, 140, panels.ppx_header)
    add("VeltoParentalControls/ppx_showBtn.png", 80, 80, panels.privacy_button)
    # House ads.
    add("VeltoHouseAds/Velto_House_Banner_Portrait.png", 768, 110, scenes.house_banner)
    add("VeltoHouseAds/Velto_House_Interstitial_Portrait.png", 580, 900, scenes.house_interstitial)
    add("VeltoHouseAds/Velto_House_interstitial_close.png", 80, 100, ui.house_close)
    add("VeltoHouseAds/Googleplay.png", 200, 80, ui.store_badge)
    # Cross promotion.
    for brand, short in (("veltoapps", "velto"), ("quillaby", "quillaby")):
        for land in (False, True):
            o = "landscape" if land else "portrait"
            sz = scenes.BRAND_LANDSCAPE if land else (768, 1024)
            background("CrossPromoX/splash-%s-%s.png" % (brand, o), *sz,
                       lambda bleed=False, b=brand, ld=land: scenes.splash(b, ld, bleed=bleed))
            background("CrossPromoX/cpx_scene_%s_%s.png" % (short, o), *sz,
                       lambda bleed=False, b=brand, ld=land: scenes.splash(b, ld, "scene", bleed))
            add("CrossPromoX/cpx_banner_%s_%s.png" % (brand, o), *(scenes.BANNER_LANDSCAPE if land else (768, 102)),
                lambda b=brand, ld=land: scenes.promo_banner(b, ld))
    add("CrossPromoX/loading_circle.png", 200, 200, scenes.loading_circle)
    add("CrossPromoX/cpx_scene_play_button.png", 210, 84, panels.play_button_promo)
    add("CrossPromoX/star.png", 48, 48, particles.tex_star)
    for code, name, _, _ in scenes.GAMES:
        add("CrossPromoX/Icon-%s.png" % code, 80, 80,
            (lambda: scenes.app_icon(80)) if code == "HS" else (lambda c=code: scenes.icon(c, 80)))
    add("Icon-144.png", 144, 144, lambda: scenes.app_icon(144))
    add("Icon@2x.png", 114, 114, lambda: scenes.app_icon(114))
    # Particle textures live next to their plist files.
    for p, (w, h, fn) in particles.TEXTURES.items():
        P.append((p, w, h, fn))
    return P


# The game decodes its pictures as it starts each scene, so they are stored
# for decoding speed: every row unfiltered ("none" undoes in a copy; the
# renderer's adaptive choice, mostly Paeth, cost the most to undo) in one
# IDAT at zlib's best level (our flat vector art makes long matches, which
# inflate quickly). The same pixels, the same colour type and bit depth, no
# metadata; decoding takes about 40 % of the time and the files are a
# quarter smaller.
OPTIPNG = ["optipng", "-quiet", "-force", "-nx", "-f0", "-zc9", "-zm8", "-zs0", "-strip", "all"]

_PICS = None


def render_one(index):
    global _PICS
    if _PICS is None:
        _PICS = pictures()
    rel, w, h, fn = _PICS[index]
    svg = fn()
    src = os.path.join(WORK, rel + ".svg")
    dst = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(src), exist_ok=True)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    with open(src, "w") as fh:
        fh.write(svg)
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", dst, src], check=True)
    subprocess.run(OPTIPNG + [dst], check=True)
    return rel


def make_sound(rel):
    fn = sounds.SOUNDS[rel]
    dst = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    fn(dst)
    return rel


def main():
    t0 = time.time()
    only = sys.argv[1:]
    pics = pictures()
    chosen = [i for i, p in enumerate(pics) if not only or any(o in p[0] for o in only)]
    jobs = os.cpu_count() or 4
    # SVG text is cheap; rendering is the cost, so render in a process pool.
    with cf.ProcessPoolExecutor(jobs) as ex:
        snd = [] if only else [ex.submit(make_sound, s) for s in sounds.SOUNDS]
        futs = [ex.submit(render_one, i) for i in chosen]
        for fu in futs + snd:
            fu.result()
    if only:
        print("rendered %d pictures in %.1fs" % (len(chosen), time.time() - t0))
        return
    manifest = []
    for rel, w, h, _ in pictures():
        manifest.append("image %s %d %d" % (rel, w, h))
    for rel, cfg in particles.SYSTEMS.items():
        dst = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "w") as fh:
            fh.write(particles.plist(cfg))
        manifest.append("particles %s" % rel)
    for rel in sounds.SOUNDS:
        manifest.append("sound %s" % rel)
    for rel, (pkg, src) in FONTS.items():
        dst = os.path.join(ASSETS, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
        manifest.append("font %s" % rel)

    def nums(n):
        return " ".join(str(i) for i in range(1, n + 1))

    values = {
        "GridItems/Hair/": nums(9), "GridItems/HairGrid/": nums(9), "GridItems/HairColorGrid/": nums(9),
        "GridItems/Necklace/": nums(9), "GridItems/Crown/": nums(10),
        "HairDryingScene/Dryer/": "up down left right",
        "CuttingScene/Cutting/left/": nums(3), "CuttingScene/Cutting/up/": nums(3),
        "CuttingScene/Cutting/right/": nums(3),
        "HairWashingScene/character_": nums(3), "HairDryingScene/character_": nums(3),
        "1_CharacterSelectionScene/char_": nums(3),
        "CrossPromoX/Icon-": " ".join(g[0] for g in scenes.GAMES),
    }
    for k, v in values.items():
        manifest.append("values %s %s" % (k, v))
    # The font licences ask for their notices and texts to travel with them.
    with open(os.path.join(ASSETS, "Fonts", "LICENSES.txt"), "w") as fh:
        for rel, (pkg, src) in FONTS.items():
            fh.write("==== %s: from the Debian package %s ====\n\n" % (rel, pkg))
            with open("/usr/share/doc/%s/copyright" % pkg) as cp:
                fh.write(cp.read() + "\n")
        fh.write("==== Apache License 2.0 (Roboto) ====\n\n")
        with open("/usr/share/common-licenses/Apache-2.0") as cp:
            fh.write(cp.read())
    with open(os.path.join(ASSETS, "manifest.txt"), "w") as fh:
        fh.write("# Every file art/build.sh writes under assets/: kind, path, and for\n"
                 "# pictures their size in pixels; \"values\" lines give the values a\n"
                 "# pattern (the text before its %s) takes. Checked by tests/assets.\n")
        fh.write("\n".join(sorted(manifest)) + "\n")
    print("assets: %d pictures, %d particle files, %d sounds, %d fonts in %.1fs" %
          (len(pics), len(particles.SYSTEMS), len(sounds.SOUNDS), len(FONTS), time.time() - t0))


if __name__ == "__main__":
    main()
