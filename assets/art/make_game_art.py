#!/usr/bin/python3
"""Draws every game picture listed in game_pictures.tsv as PNG and writes the
oilpack manifest of "Data\\data2.oil".

usage: make_game_art.py OUT_DIR
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean when the build runs us

import cairo  # noqa: E402

import artkit as K  # noqa: E402
import game_creatures as C  # noqa: E402
import game_scenery as S  # noqa: E402
import picture_table  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LIST = os.path.join(HERE, "game_pictures.tsv")

# Overlay positions on the screen: the game draws buttons and the score on them.
OVERLAY_X, OVERLAY_Y = 225, 180


def number_box(ctx, x0, x1, y0=12, y1=48):
    K.inset_box(ctx, x0, y0, x1 - x0, y1 - y0, r=10, alpha=0.7)


def caption(ctx, text, right, y=31, size=17):
    K.set_font(ctx, size)
    K.outlined_text(ctx, text, right - K.text_width(ctx, text), y + 6, fill=K.TEXT_SOFT, width=3)


def draw_panel(ctx, k, w, h):
    """The HUD strip at (0, 525): the game writes the level centred on x 163,
    the score centred on x 366 and the lives from x 633, all at y 545; the
    heart stands at (679, 575)."""
    ctx.move_to(0, 8)
    ctx.curve_to(200, 0, 600, 0, w, 8)
    ctx.line_to(w, h)
    ctx.line_to(0, h)
    ctx.close_path()
    ctx.set_source(K.vgradient(0, h, [(0, K.PANEL_FILL_TOP), (1, K.PANEL_FILL_BOTTOM)]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.PANEL_EDGE, 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    rng = random.Random(700)
    K.bubbles(ctx, rng, (10, 12, 790, 70), 12, 1.5, 4, 0.2)
    caption(ctx, "Уровень", 108)
    number_box(ctx, 116, 210)
    caption(ctx, "Очки", 286)
    number_box(ctx, 294, 438)
    caption(ctx, "Жизни", 620)
    number_box(ctx, 626, 672)
    # the heart's place, under the lives
    K.inset_box(ctx, 674, 46, 36, 29, r=8, alpha=0.5)
    # a little diver and a crystal at the ends
    ctx.save()
    ctx.translate(746, 8)
    ctx.scale(0.55, 0.55)
    C.diver_figure(ctx, 0)
    ctx.restore()
    K.crystal(ctx, 476, 36, 12, S.CRYSTALS[0])
    K.coin(ctx, 510, 40, 10)


# ---------------------------------------------------------------- overlays

def overlay(ctx, w, h, title, seed):
    K.panel(ctx, w, h, title, seed=seed)


def lines(ctx, texts, y, w, size=16, step=24):
    K.set_font(ctx, size, bold=False, title=False)
    for t in texts:
        K.centred_text(ctx, t, w / 2, y, fill=K.TEXT_SOFT, width=3)
        y += step


def draw_scr_exitgame(ctx, k, w, h):
    # the game puts "b_yes1" at (276, 335) and "b_no1" at (419, 335)
    overlay(ctx, w, h, "Выйти из игры?", 801)
    lines(ctx, ["Текущая игра", "будет окончена."], 78, w)
    for x, kind, mirror in ((22, 1, -1), (283, 2, 1)):
        ctx.save()
        ctx.translate(x + (45 if mirror < 0 else 0), 118)
        ctx.scale(mirror, 1)
        C.FISH_DRAWINGS[kind](ctx, 2, 45, 30)
        ctx.restore()


def draw_scr_pause(ctx, k, w, h):
    overlay(ctx, w, h, "Пауза", 802)
    lines(ctx, ["P, F1 или Esc — плыть дальше"], 66, w, size=14)


def draw_scr_levcompl(ctx, k, w, h):
    overlay(ctx, w, h, "Уровень пройден!", 803)
    for i, x in enumerate((115, 175, 235)):
        S.star_path(ctx, x, 100 - (8 if i == 1 else 0), 24, 10)
        ctx.set_source(K.vgradient(70, 120, [(0, (1, 1, 0.8)), (1, K.GOLD)]))
        ctx.fill_preserve()
        ctx.set_source_rgba(0.55, 0.35, 0.02, 0.95)
        ctx.set_line_width(2)
        ctx.stroke()
    lines(ctx, ["Все сокровища собраны!"], 150, w, size=17)


def draw_scr_gameover(ctx, k, w, h):
    overlay(ctx, w, h, "Игра окончена", 804)
    ctx.save()
    ctx.translate(w / 2 - 50, 70)
    C.diver_figure(ctx, 0, "dead")
    ctx.restore()
    lines(ctx, ["Ничего, в следующий раз получится!"], 196, w, size=15)


def draw_scr_youlose(ctx, k, w, h):
    # the game writes the score centred on x 397 at y 230 (here 172, 50) and
    # puts "b_yes1" at (278, 360), "b_no1" at (419, 360)
    overlay(ctx, w, h, None, 805)
    K.set_font(ctx, 22)
    K.centred_text(ctx, "Ваш счёт", w / 2, 28, fill=K.GOLD, width=4)
    number_box(ctx, 92, 252, 45, 79)
    lines(ctx, ["Отправить результат", "в таблицу рекордов в сети?"], 112, w, size=16, step=26)


def draw_scr_endgame(ctx, k, w, h):
    """The game won: the treasure of the deep. The score panel comes over the
    middle (225..575 x 180..430) after a while."""
    rng = random.Random(900)
    K.water(ctx, w, h)
    K.light_rays(ctx, w, h, rng, 9, 0.10)
    K.caustics(ctx, w, h, rng, 0.1)
    K.bubbles(ctx, rng, (0, 0, w, 520), 60, 1.5, 7, 0.5)
    K.sand(ctx, w, h, 500, rng)
    for x in (40, 110, 700, 760):
        K.seaweed(ctx, x, 520, rng.uniform(120, 180), rng)
    K.coral(ctx, 200, 520, 60, rng)
    K.coral(ctx, 610, 520, 70, rng, (1.0, 0.6, 0.3))
    # the open treasure chest, glowing, on a heap of coins
    glow = cairo.RadialGradient(400, 440, 10, 400, 440, 170)
    glow.add_color_stop_rgba(0, 1, 0.95, 0.6, 0.75)
    glow.add_color_stop_rgba(1, 1, 0.95, 0.6, 0)
    ctx.arc(400, 440, 170, 0, 2 * math.pi)
    ctx.set_source(glow)
    ctx.fill()
    ctx.save()
    ctx.translate(330, 360)
    ctx.scale(3.5, 3.5)
    S.draw_prizi(ctx, 0, 40, 40)
    ctx.restore()
    for i in range(45):
        K.coin(ctx, rng.uniform(300, 500), rng.uniform(495, 540), rng.uniform(7, 11))
    for i, col in enumerate(S.CRYSTALS):
        K.crystal(ctx, 322 + i * 31, 500 - (i % 2) * 12, 14, col)
    ctx.save()
    ctx.translate(560, 300)
    ctx.scale(1.6, 1.6)
    C.draw_diver("vodolaz_dance", "dance")(ctx, 1, 100, 120)
    ctx.restore()
    for i, (fy, kind) in enumerate(((250, 1), (320, 2), (200, 5))):
        ctx.save()
        ctx.translate(60 + i * 30, fy)
        C.FISH_DRAWINGS[kind](ctx, i * 3, 45, 30)
        ctx.restore()
    K.set_font(ctx, 64)
    K.centred_text(ctx, "Победа!", w / 2, 70, fill=K.GOLD, width=8)
    K.set_font(ctx, 24, bold=False, title=False)
    K.centred_text(ctx, "Все 27 уровней Кварундии пройдены,", w / 2, 130, width=4)
    K.centred_text(ctx, "сокровище глубин найдено!", w / 2, 162, width=4)


def answer_button(label):
    def draw(ctx, k, w, h):
        K.button_tile(ctx, w, h, k, label, size=20)
    return draw


# ---------------------------------------------------------------- the list

DRAWINGS = {
    "vodolaz_str": C.draw_diver("vodolaz_str"),
    "vodolaz_up": C.draw_diver("vodolaz_up"),
    "vodolaz_down": C.draw_diver("vodolaz_down"),
    "vodolaz_dance": C.draw_diver("vodolaz_dance", "dance"),
    "vodolaz_dead": C.draw_diver("vodolaz_dead", "dead"),
    "ballon": S.draw_ballon,
    "treeballon": S.draw_treeballon,
    "heart": S.draw_heart,
    "ground": S.draw_ground,
    "kirpichi": S.draw_kirpichi,
    "prizi": S.draw_prizi,
    "money1": S.money((1.0, 0.80, 0.20), (0.55, 0.35, 0.02), S.star_mark),
    "money2": S.money((0.80, 0.86, 0.92), (0.30, 0.36, 0.45), S.pearl_mark),
    "ring": S.draw_ring,
    "bonusstar": S.draw_bonusstar,
    "koral1": S.draw_koral1,
    "koral2": S.draw_koral2,
    "background": S.draw_background,
    "panel": draw_panel,
    "scr_exitgame": draw_scr_exitgame,
    "scr_pause": draw_scr_pause,
    "scr_levcompl": draw_scr_levcompl,
    "scr_gameover": draw_scr_gameover,
    "scr_youlose": draw_scr_youlose,
    "scr_endgame": draw_scr_endgame,
    "b_yes1": answer_button("Да"),
    "b_no1": answer_button("Нет"),
}
DRAWINGS.update({"fish%d" % n: C.FISH_DRAWINGS[n] for n in range(1, 8)})
DRAWINGS.update({"kristal%d" % (n + 1): S.crystal(c) for n, c in enumerate(S.CRYSTALS)})
DRAWINGS.update({"grass%d" % (n + 1): S.grass(n) for n in range(3)})


def check(name, surf, tw, n):
    if name in C.POSES:
        C.check_diver(name, surf, tw, n)
    elif name.startswith("fish"):
        C.check_fish(int(name[4:]), surf, tw, n)


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    try:
        pictures = picture_table.read(LIST)
    except (OSError, picture_table.TableError) as e:
        raise SystemExit(str(e))
    listed = {p[0] for p in pictures}
    missing = [p[0] for p in pictures if p[0] not in DRAWINGS]
    unlisted = sorted(set(DRAWINGS) - listed)
    if missing or unlisted:
        raise SystemExit("game_pictures.tsv and the drawings differ: no drawing for %s; not listed: %s"
                         % (", ".join(missing) or "-", ", ".join(unlisted) or "-"))
    lines_out = ["# name\tpng\ttile width\ttile height\ttransparent"]
    for name, tw, th, n, transparent in pictures:
        draw = DRAWINGS[name]
        surf = K.strip(tw, th, n, lambda ctx, k: draw(ctx, k, tw, th))
        check(name, surf, tw, n)
        png = name + ".png"
        surf.write_to_png(os.path.join(out, png))
        lines_out.append("%s\t%s\t%d\t%d\t%d" % (name, png, tw, th, transparent))
    with open(os.path.join(out, "game.manifest"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines_out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
