#!/usr/bin/python3
"""Draws the exit screen's pictures and writes its description config.ini.

usage: make_share_art.py OUT_DIR

OUT_DIR becomes the run folder's wdata/: the game reads "wdata\\config.ini"
and the pictures it names relative to the run folder.
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean when the build runs us
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

import artkit as K  # noqa: E402

W, H = 800, 600
BUTTON_W, BUTTON_H = 260, 50
LINK_X, LINK_Y = 270, 392
EXIT_X, EXIT_Y = 270, 462
# The countdown stands in the round slot at the right end of the waiting exit button.
SLOT_R = 19
COUNT_X, COUNT_Y = EXIT_X + BUTTON_W - 32, EXIT_Y + BUTTON_H // 2
COUNT_SECONDS = 3
COUNT_RGB = (255, 222, 96)
PAGE = "kvarundia.html"


def draw_background(ctx):
    rng = random.Random(2201)
    K.water(ctx, W, H)
    K.light_rays(ctx, W, H, rng, 8, 0.08)
    K.caustics(ctx, W, H, rng)
    K.bubbles(ctx, rng, (0, 0, W, 520), 46, 1.5, 7, 0.45)
    K.sand(ctx, W, H, 540, rng)
    for x in (26, 92, 700, 768):
        K.seaweed(ctx, x, 552, rng.uniform(120, 190), rng)
    K.coral(ctx, 160, 560, 90, random.Random(5))
    K.coral(ctx, 640, 560, 110, random.Random(6), colour=(1.0, 0.62, 0.35))
    K.fish(ctx, 118, 150, 58, (1.0, 0.62, 0.15), facing=1, tail_phase=0.3)
    K.fish(ctx, 690, 110, 44, (0.98, 0.45, 0.55), facing=-1, tail_phase=0.7)
    K.fish(ctx, 700, 300, 36, (0.55, 0.8, 0.35), facing=-1)

    # the plate behind the buttons
    px, py, pw, ph = 160, 60, 480, 480
    ctx.save()
    ctx.translate(px, py)
    K.panel(ctx, pw, ph, "Спасибо за игру!", seed=2202)
    K.diver(ctx, pw / 2 - 60, 130, 34, kick=0.4)
    K.crystal(ctx, pw / 2 + 90, 130, 16)
    K.coin(ctx, pw / 2 + 125, 150, 12)
    K.bubble(ctx, pw / 2 - 10, 80, 6)
    K.bubble(ctx, pw / 2 + 2, 64, 4)
    K.set_font(ctx, 19)
    K.centred_text(ctx, "До новых встреч в Кварундии!", pw / 2, 250, width=3)
    K.set_font(ctx, 15, bold=False, title=False)
    K.centred_text(ctx, "Рыбки ждут тебя, а кристаллы", pw / 2, 284, fill=K.TEXT_SOFT, width=3)
    K.centred_text(ctx, "никуда не денутся.", pw / 2, 306, fill=K.TEXT_SOFT, width=3)
    ctx.restore()


def button_picture(label, state, slot=False):
    surf, ctx = K.surface(BUTTON_W, BUTTON_H)
    K.glossy_pill(ctx, 1.5, 1.5, BUTTON_W - 3, BUTTON_H - 3, state)
    rim = K.BUTTON_STYLES[state][2]
    alpha = K.BUTTON_STYLES[state][3]
    cx = BUTTON_W / 2
    if slot:
        # a dark round window where the game writes the seconds left
        sx = COUNT_X - EXIT_X
        ctx.arc(sx, BUTTON_H / 2, SLOT_R, 0, 2 * math.pi)
        ctx.set_source_rgba(0.02, 0.10, 0.20, 0.85)
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.PANEL_EDGE, 0.6)
        ctx.set_line_width(2)
        ctx.stroke()
        cx = (sx - SLOT_R) / 2 + 6
    K.fit_font(ctx, label, 24, BUTTON_W - 60)
    K.centred_text(ctx, label, cx, BUTTON_H / 2 + 0.5,
                   fill=K.TEXT_LIGHT if state != 2 else (0.85, 0.88, 0.9),
                   outline=rim if state != 0 else K.OUTLINE, width=3, alpha=alpha,
                   shadow=state != 2)
    return surf


def rect(x, y):
    return "%d %d %d %d" % (x, y, BUTTON_W, BUTTON_H)


def description():
    """The lines of config.ini: one link button, then the exit button."""
    return [
        "2",
        "wdata\\back.png",
        # link button: hover, normal, normal picture, hover picture, target
        rect(LINK_X, LINK_Y),
        rect(LINK_X, LINK_Y),
        "wdata\\b_about.png",
        "wdata\\b_about_h.png",
        "wdata\\" + PAGE,
        # exit button: hover, normal, disabled, and their pictures
        rect(EXIT_X, EXIT_Y),
        rect(EXIT_X, EXIT_Y),
        rect(EXIT_X, EXIT_Y),
        "wdata\\b_exit.png",
        "wdata\\b_exit_h.png",
        "wdata\\b_exit_d.png",
        "%d %d" % (COUNT_X, COUNT_Y),
        "%d" % COUNT_SECONDS,
        "%d %d %d" % COUNT_RGB,
        # automatic size: 0.6 of the exit button's height
        "AUTO",
    ]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    surf, ctx = K.surface(W, H)
    draw_background(ctx)
    surf.write_to_png(os.path.join(out, "back.png"))
    pictures = {
        "b_about.png": button_picture("Об игре", 0),
        "b_about_h.png": button_picture("Об игре", 1),
        "b_exit.png": button_picture("Выход", 0),
        "b_exit_h.png": button_picture("Выход", 1),
        "b_exit_d.png": button_picture("Выход", 2, slot=True),
    }
    for name, picture in pictures.items():
        picture.write_to_png(os.path.join(out, name))
    # A Windows text file, as the game has always read it.
    with open(os.path.join(out, "config.ini"), "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(description()) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
