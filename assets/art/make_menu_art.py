#!/usr/bin/python3
"""Draws every menu picture of menu_pictures.tsv as PNG and writes the oilpack manifest.

usage: make_menu_art.py OUT_DIR [TABLE]   (TABLE: menu_pictures.tsv beside the script)
"""
import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the source folder clean when the build runs us

import cairo  # noqa: E402

import artkit as K  # noqa: E402
import picture_table  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_pictures.tsv")

PANEL_W, PANEL_H = 514, 350
PANEL_X, PANEL_Y = 143, 130


def on_panel(x, y):
    """Screen position to panel position (panels stand at (143, 130))."""
    return x - PANEL_X, y - PANEL_Y


# ---------------------------------------------------------------- scenery

def seabed(ctx, w, h, rng, sand_y, weeds=True, left=None, right=None):
    K.sand(ctx, w, h, sand_y, rng)
    if weeds:
        for x in (left or [30, 95]):
            K.seaweed(ctx, x, sand_y + 12, rng.uniform(110, 170), rng)
        for x in (right or [w - 40, w - 110]):
            K.seaweed(ctx, x, sand_y + 12, rng.uniform(110, 170), rng)


def underwater(ctx, w, h, seed, sand_y=520, rays=7, weeds=True, left=None, right=None,
               top=K.WATER_TOP, mid=K.WATER_MID, deep=K.WATER_DEEP):
    rng = random.Random(seed)
    K.water(ctx, w, h, top, mid, deep)
    K.light_rays(ctx, w, h, rng, rays, 0.07)
    K.caustics(ctx, w, h, rng)
    K.bubbles(ctx, rng, (0, 0, w, sand_y), 40, 1.5, 6, 0.45)
    seabed(ctx, w, h, rng, sand_y, weeds, left, right)
    return rng


def title_text(ctx, text, cx, cy, size, width=6, fill=K.GOLD):
    K.set_font(ctx, size)
    K.centred_text(ctx, text, cx, cy, fill=fill, outline=K.OUTLINE, width=width)


def draw_mainback(ctx, k):
    if k == 1:
        underwater(ctx, 800, 600, 11, sand_y=485, left=[20, 360], right=[790])
        rng = random.Random(12)
        K.coral(ctx, 400, 500, 120, rng)
        K.rock(ctx, 430, 505, 90, 40)
        K.coral(ctx, 470, 505, 90, rng, (1.0, 0.62, 0.3))
        # the title and its underline of bubbles
        title_text(ctx, "Кварундия", 262, 88, 74, width=8)
        K.set_font(ctx, 20)
        K.centred_text(ctx, "подводное приключение", 262, 140, fill=K.TEXT_SOFT, width=3)
        # the hero with friends and treasures
        K.diver(ctx, 250, 280, 40, kick=0.2)
        K.fish(ctx, 410, 230, 60, (1.0, 0.55, 0.2), facing=-1, tail_phase=0.8)
        K.fish(ctx, 120, 380, 44, (0.35, 0.85, 1.0), facing=1, tail_phase=2.0)
        K.crystal(ctx, 390, 355, 16)
        K.crystal(ctx, 95, 250, 12, (0.3, 0.9, 0.6))
        K.coin(ctx, 430, 400, 12)
        K.coin(ctx, 330, 420, 9)
        K.bubbles(ctx, rng, (300, 180, 360, 260), 6, 3, 8, 0.8)
        # a soft plate behind the button column (x 530, y 151..406)
        K.rounded_rect(ctx, 516, 136, 258, 286, 22)
        ctx.set_source_rgba(0.0, 0.10, 0.22, 0.38)
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.PANEL_EDGE, 0.4)
        ctx.set_line_width(2)
        ctx.stroke()
        # plaque for the greeting the game writes centred on x 190 at y 511
        K.inset_box(ctx, 40, 500, 300, 46, r=14, alpha=0.62)
    else:
        underwater(ctx, 800, 600, 21, sand_y=505, left=[30, 90], right=[700, 770])
        rng = random.Random(22)
        K.coral(ctx, 110, 515, 100, rng)
        K.fish(ctx, 70, 300, 46, (1.0, 0.6, 0.2), facing=1, tail_phase=1.2)
        K.fish(ctx, 725, 220, 40, (0.4, 0.9, 1.0), facing=-1, tail_phase=0.3)
        title_text(ctx, "Кварундия", 400, 72, 52, width=6)


def draw_scr_select(ctx, k):
    underwater(ctx, 800, 600, 31, sand_y=545, left=[30], right=[775],
               mid=(0.04, 0.30, 0.50))
    title_text(ctx, "Выбери этап", 400, 50, 44, width=6)
    rng = random.Random(32)
    # little friends between the cards
    K.fish(ctx, 40, 200, 30, (1.0, 0.7, 0.2), facing=1, tail_phase=0.5)
    K.fish(ctx, 770, 360, 30, (0.5, 0.9, 1.0), facing=-1, tail_phase=1.5)
    K.bubbles(ctx, rng, (0, 100, 80, 540), 8, 2, 6, 0.6)
    K.bubbles(ctx, rng, (720, 100, 800, 540), 8, 2, 6, 0.6)
    for cx in (86, 317, 545):
        for cy in (101, 249, 403):
            # soft shadow where each card lies
            K.rounded_rect(ctx, cx + 4, cy + 6, 170, 130, 18)
            ctx.set_source_rgba(0, 0, 0, 0.25)
            ctx.fill()


def draw_loading(ctx, k):
    underwater(ctx, 800, 600, 41, sand_y=500)
    if k == 1:
        title_text(ctx, "Кварундия", 400, 200, 80, width=8)
        K.diver(ctx, 400, 330, 44, kick=-0.2)
        K.set_font(ctx, 32)
        K.centred_text(ctx, "Загрузка…", 400, 440, width=4)
        K.set_font(ctx, 18, bold=False, title=False)
        K.centred_text(ctx, "ныряем на глубину", 400, 475, fill=K.TEXT_SOFT, width=3)


def draw_logo(ctx, k):
    w, h = 520, 300
    rng = random.Random(51)
    K.rounded_rect(ctx, 6, 6, w - 12, h - 12, 60)
    ctx.save()
    ctx.clip_preserve()
    K.water(ctx, w, h)
    K.light_rays(ctx, w, h, rng, 6, 0.09, origin=(w * 0.3, -h * 0.4))
    K.bubbles(ctx, rng, (0, 0, w, h), 30, 2, 9, 0.55)
    K.sand(ctx, w, h, 250, rng, amp=10)
    K.seaweed(ctx, 50, 265, 110, rng)
    K.seaweed(ctx, 470, 265, 100, rng)
    ctx.restore()
    ctx.set_line_width(6)
    ctx.set_source_rgba(*K.PANEL_EDGE, 1)
    ctx.stroke()
    title_text(ctx, "Кварундия", w / 2, 110, 78, width=8)
    K.set_font(ctx, 22)
    K.centred_text(ctx, "подводное приключение", w / 2, 165, fill=K.TEXT_LIGHT, width=4)
    K.fish(ctx, 130, 222, 48, (1.0, 0.6, 0.2), facing=1, tail_phase=0.7)
    K.fish(ctx, 395, 215, 40, (0.4, 0.9, 1.0), facing=-1, tail_phase=2.1)
    K.crystal(ctx, 262, 222, 16)
    K.coin(ctx, 300, 232, 10)
    K.coin(ctx, 226, 236, 8)


# ---------------------------------------------------------------- panels

def text_rows(ctx, rows, x_icon, x_text, y, max_w, size=15, gap=14):
    """Rows of an icon and a wrapped paragraph; returns the y below them."""
    for icon, text in rows:
        top = y
        y = K.paragraph(ctx, text, x_text, y, max_w, size)
        if icon:
            icon(ctx, x_icon, (top + y) / 2 - 2)
        y += gap
    return y


def draw_help1(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Как играть", seed=61)

    def treasures(c, x, y):
        K.crystal(c, x - 10, y, 13)
        K.coin(c, x + 14, y + 4, 10)

    def a_fish(c, x, y):
        K.fish(c, x, y, 44, (1.0, 0.55, 0.2))

    def a_heart(c, x, y):
        K.heart(c, x, y + 10, 30)

    y = text_rows(ctx, [
        (treasures, "Ты — маленький водолаз. Собери на уровне все кристаллы и монетки, "
                    "и уровень пройден. Каждая находка — 30 очков."),
        (a_fish, "Рыбы плавают по своим дорожкам и больно кусаются. Держись от них подальше!"),
        (a_heart, "Сердечко спасает от одного укуса. Без сердечка укус отнимает жизнь, "
                  "а жизней в начале игры три."),
    ], 58, 104, 72, 380)


def draw_help2(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Управление", seed=62)
    # keys drawn on the page itself
    K.keycap(ctx, 34, 62, 32, 32, "G")
    K.set_font(ctx, 15, bold=False, title=False)
    K.plain_text(ctx, "— пузыри газа", 74, 84)
    K.keycap(ctx, 260, 62, 32, 32, "P")
    K.set_font(ctx, 15, bold=False, title=False)
    K.plain_text(ctx, "или", 299, 84)
    K.keycap(ctx, 330, 62, 38, 32, "F1", size=14)
    K.set_font(ctx, 15, bold=False, title=False)
    K.plain_text(ctx, "— пауза", 376, 84)
    # the animated pictograms stand over these places (centres in screen pixels)
    ax, ay = on_panel(241, 265)
    wx, wy = on_panel(353, 265)
    ex, ey = on_panel(301, 325)
    sx, sy = on_panel(301, 363)
    K.set_font(ctx, 13, bold=False, title=False)
    K.plain_text(ctx, "или", (ax + wx) / 2 - K.text_width(ctx, "или") / 2, ay + 5)
    K.set_font(ctx, 16, bold=False, title=False)
    K.plain_text(ctx, "— плыть", wx + 50, wy + 6)
    K.set_font(ctx, 15, bold=False, title=False)
    K.plain_text(ctx, "— выбрать в меню", ex + 44, ey + 5)
    K.plain_text(ctx, "— меню игры, назад", sx + 44, sy + 5)
    K.set_font(ctx, 15, bold=False, title=False)
    K.plain_text(ctx, "В меню:", 30, ey + 5, K.TEXT_SOFT)


def draw_help3(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Этапы и рекорды", seed=63)

    def stages(c, x, y):
        for i in range(3):
            K.rounded_rect(c, x - 24 + i * 17, y - 8, 14, 16, 4)
            c.set_source_rgb(*[(0.3, 0.85, 0.8), (1.0, 0.8, 0.3), (0.6, 0.65, 0.7)][i])
            c.fill()

    def star(c, x, y):
        c.save()
        c.translate(x, y)
        for i in range(10):
            r = 16 if i % 2 == 0 else 7
            a = -math.pi / 2 + i * math.pi / 5
            (c.move_to if i == 0 else c.line_to)(r * math.cos(a), r * math.sin(a))
        c.close_path()
        c.set_source_rgb(1, 0.85, 0.3)
        c.fill_preserve()
        c.set_source_rgb(0.5, 0.3, 0.02)
        c.set_line_width(1.5)
        c.stroke()
        c.restore()

    def pause(c, x, y):
        K.keycap(c, x - 15, y - 15, 30, 30, "P")

    text_rows(ctx, [
        (stages, "27 уровней собраны в 9 этапов по 3 уровня. Пройди этап, и откроется "
                 "следующий."),
        (None, "Каждый игрок помнит свои этапы. Сменить игрока можно в главном меню."),
        (star, "Лучшие результаты попадают в таблицу рекордов."),
        (pause, "Пауза — клавиша P или F1. Esc открывает меню игры."),
    ], 58, 104, 70, 380, gap=10)


def question_panel(ctx, title, lines, seed, icon=None):
    K.panel(ctx, PANEL_W, PANEL_H, title, seed=seed)
    y = 100
    for i, line in enumerate(lines):
        K.set_font(ctx, 19 if i == 0 else 16, bold=i == 0, title=i == 0)
        K.centred_text(ctx, line, PANEL_W / 2, y, fill=K.TEXT_LIGHT if i == 0 else K.TEXT_SOFT,
                       width=3)
        y += 34
    if icon:
        icon(ctx)


def draw_exit(ctx, k):
    def sad_fish(c):
        K.fish(c, 257, 200, 56, (1.0, 0.6, 0.25), facing=1, tail_phase=0.4)
        K.bubble(c, 300, 175, 5)
        K.bubble(c, 310, 160, 3)
    question_panel(ctx, "Выход из игры", ["Ты правда хочешь уйти?", "Рыбки будут скучать!"], 71,
                   sad_fish)


def draw_clear(ctx, k):
    question_panel(ctx, "Очистить рекорды?",
                   ["Начать таблицу заново?", "Все результаты заменятся начальными.",
                    "Вернуть их будет нельзя."], 72)


def draw_delete(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Удалить игрока?", seed=73)
    # the game writes the player's name centred on x 391 at y 200 (size 28)
    x0, y0 = on_panel(180, 194)
    K.inset_box(ctx, x0, y0, 420, 48, r=14, alpha=0.6)
    K.set_font(ctx, 16, bold=False, title=False)
    K.centred_text(ctx, "Его имя и открытые этапы", PANEL_W / 2, 150, fill=K.TEXT_SOFT, width=3)
    K.centred_text(ctx, "пропадут навсегда.", PANEL_W / 2, 174, fill=K.TEXT_SOFT, width=3)
    K.set_font(ctx, 19)
    K.centred_text(ctx, "Удалить?", PANEL_W / 2, 210, width=3)


def draw_options(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Настройки", seed=74)
    right = 250

    def label(text, screen_y_centre):
        K.set_font(ctx, 18)
        w = K.text_width(ctx, text)
        fe = ctx.font_extents()
        y = screen_y_centre - PANEL_Y + (fe[0] - fe[1]) / 2
        K.outlined_text(ctx, text, right - w, y, width=3)

    label("Полный экран", 225)
    label("Музыка", 276)
    label("Громкость", 315)
    label("Подпись", 353)
    # volume steps under the bar (x 438..578, y 300..330)
    bx, by = on_panel(438, 300)
    for i in range(7):
        hh = 6 + i * 3
        K.rounded_rect(ctx, bx + i * 20 + 5, by + 28 - hh, 10, hh, 2)
        ctx.set_source_rgba(0.6, 0.92, 1.0, 0.30)
        ctx.fill()
    K.set_font(ctx, 12, bold=False, title=False)
    hint = "видна в рекордах в сети"
    ex, ey = on_panel(427, 370)
    K.plain_text(ctx, hint, ex + (179 - K.text_width(ctx, hint)) / 2, ey + 13, K.TEXT_SOFT)


def draw_hiscores(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Рекорды", seed=75)
    x0, _ = on_panel(175, 0)
    _, y0 = on_panel(0, 210)
    K.inset_box(ctx, x0, y0, 450, 166, r=10, alpha=0.5)
    for i in range(1, 11):
        _, top = on_panel(0, 198 + 16 * i - 1)
        if i % 2 == 1:
            ctx.rectangle(x0 + 4, top, 442, 16)
            ctx.set_source_rgba(0.6, 0.92, 1.0, 0.08)
            ctx.fill()
    K.set_font(ctx, 14)
    for text, sx in (("Место", 231), ("Игрок", 364), ("Очки", 524)):
        px, _ = on_panel(sx, 0)
        K.centred_text(ctx, text, px, on_panel(0, 199)[1], fill=K.GOLD, width=2.5)
    K.coin(ctx, 40, 52, 11)
    K.coin(ctx, 474, 52, 11)


def name_panel(ctx, title, lines, hint, seed):
    K.panel(ctx, PANEL_W, PANEL_H, title, seed=seed)
    y = 84
    for line in lines:
        K.set_font(ctx, 17, bold=False, title=False)
        K.centred_text(ctx, line, PANEL_W / 2, y, width=3)
        y += 26
    # a soft glow around the name box at (271, 290), 258 x 40
    bx, by = on_panel(271, 290)
    K.rounded_rect(ctx, bx - 6, by - 6, 258 + 12, 40 + 12, 14)
    ctx.set_source_rgba(0.6, 0.92, 1.0, 0.18)
    ctx.fill()
    K.set_font(ctx, 13, bold=False, title=False)
    K.centred_text(ctx, hint, PANEL_W / 2, 226, fill=K.TEXT_SOFT, width=2.5)


def draw_entername(ctx, k):
    name_panel(ctx, "Привет!", ["Как тебя зовут?", "Напиши своё имя и нажми «Готово»."],
               "Имя — до 12 букв, оно запомнит твои успехи.", 76)
    K.fish(ctx, 60, 140, 40, (1.0, 0.6, 0.2), facing=1, tail_phase=0.5)
    K.fish(ctx, 455, 140, 40, (0.4, 0.9, 1.0), facing=-1, tail_phase=1.9)


def draw_add(ctx, k):
    name_panel(ctx, "Новый игрок", ["Напиши имя нового игрока", "и нажми «Добавить»."],
               "Esc — вернуться к списку игроков.", 77)


def draw_change(ctx, k):
    K.panel(ctx, PANEL_W, PANEL_H, "Игроки", seed=78)
    x0, y0 = on_panel(232, 196)
    K.inset_box(ctx, x0, y0, 292, 188, r=10, alpha=0.55)
    K.fish(ctx, 48, 150, 42, (1.0, 0.6, 0.2), facing=1, tail_phase=0.9)
    K.bubble(ctx, 74, 118, 5)
    K.bubble(ctx, 66, 100, 3)
    # between the up and down arrows
    ux, uy = on_panel(555, 308)
    K.set_font(ctx, 12, bold=False, title=False)
    for i, t in enumerate(("выбери", "игрока")):
        K.plain_text(ctx, t, ux - K.text_width(ctx, t) / 2, uy - 6 + i * 14, K.TEXT_SOFT)


# ---------------------------------------------------------------- buttons

def button(label=None, icon=None, size=None, radius=None, tiles=3):
    def draw(ctx, k, w, h):
        K.button_tile(ctx, w, h, k, label, icon, size, radius)
    draw.tiles = tiles
    return draw


def toggle(label, on):
    def draw(ctx, k, w, h):
        colours = ((0.45, 0.92, 0.45), (0.10, 0.55, 0.20), (0.03, 0.30, 0.08)) if on else \
                  ((0.98, 0.55, 0.50), (0.72, 0.16, 0.18), (0.40, 0.05, 0.07))
        top, bottom, rim = colours
        x, y, ww, hh = 1.5, 1.5, w - 3, h - 3
        K.rounded_rect(ctx, x, y, ww, hh, hh / 2)
        ctx.set_source(K.vgradient(y, y + hh, [(0, top), (1, bottom)]))
        ctx.fill_preserve()
        ctx.set_source_rgb(*rim)
        ctx.set_line_width(2)
        ctx.stroke()
        K.rounded_rect(ctx, x + 4, y + 2.5, ww - 8, hh * 0.45, hh / 2 - 3)
        ctx.set_source(K.vgradient(y, y + hh / 2, [(0, (1, 1, 1, 0.5)), (1, (1, 1, 1, 0.05))]))
        ctx.fill()
        # the knob sits right when on, left when off
        kx = x + ww - hh / 2 - 1 if on else x + hh / 2 + 1
        ctx.arc(kx, y + hh / 2, hh / 2 - 4, 0, 2 * math.pi)
        ctx.set_source(K.vgradient(y, y + hh, [(0, (1, 1, 1)), (1, (0.8, 0.86, 0.9))]))
        ctx.fill_preserve()
        ctx.set_source_rgb(*rim)
        ctx.set_line_width(1.5)
        ctx.stroke()
        K.set_font(ctx, 17)
        cx = (x + hh + 2 + x + ww) / 2 - 6 if not on else (x + x + ww - hh - 2) / 2 + 6
        K.centred_text(ctx, label, cx, h / 2, outline=rim, width=3)
    draw.tiles = 2
    return draw


def draw_b_logo(ctx, k, w, h):
    x, y, ww, hh = 3, 3, w - 6, h - 6
    if k == 1:
        K.rounded_rect(ctx, 0, 0, w, h, 22)
        ctx.set_source_rgba(1, 0.95, 0.6, 0.35)
        ctx.fill()
    K.rounded_rect(ctx, x, y, ww, hh, 20)
    ctx.set_source(K.vgradient(y, y + hh, [(0, (0.10, 0.50, 0.66)), (1, (0.03, 0.20, 0.36))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*(K.GOLD if k == 1 else K.PANEL_EDGE))
    ctx.set_line_width(3)
    ctx.stroke()
    K.fish(ctx, 42, 40, 42, (1.0, 0.6, 0.2), facing=1, tail_phase=0.6)
    K.bubble(ctx, 68, 22, 4)
    K.set_font(ctx, 24)
    K.outlined_text(ctx, "Кварундия", 74, 40, fill=K.GOLD, width=4)
    K.set_font(ctx, 15)
    K.outlined_text(ctx, "наш сайт", 110, 62, fill=K.TEXT_LIGHT if k == 0 else (1, 1, 0.8), width=3)


draw_b_logo.tiles = 2

STAGE_WATER = [
    ((0.30, 0.80, 0.85), (0.10, 0.55, 0.70)),
    ((0.25, 0.72, 0.82), (0.08, 0.48, 0.66)),
    ((0.20, 0.65, 0.78), (0.06, 0.42, 0.62)),
    ((0.16, 0.56, 0.74), (0.05, 0.34, 0.56)),
    ((0.14, 0.48, 0.70), (0.04, 0.28, 0.50)),
    ((0.12, 0.40, 0.66), (0.04, 0.22, 0.46)),
    ((0.12, 0.32, 0.60), (0.05, 0.16, 0.40)),
    ((0.14, 0.26, 0.56), (0.06, 0.12, 0.34)),
    ((0.18, 0.20, 0.50), (0.08, 0.08, 0.28)),
]


def stage_card(n):
    def draw(ctx, k, w, h):
        rng = random.Random(100 + n)
        top, bottom = STAGE_WATER[n - 1]
        if k == 1:
            top, bottom = K.mix(top, (1, 1, 1), 0.18), K.mix(bottom, (1, 1, 1), 0.12)
        x, y, ww, hh = 3, 3, w - 6, h - 6
        K.rounded_rect(ctx, x, y, ww, hh, 16)
        ctx.save()
        ctx.clip_preserve()
        ctx.set_source(K.vgradient(y, y + hh, [(0, top), (1, bottom)]))
        ctx.fill()
        K.light_rays(ctx, w, h, rng, 3, 0.08, origin=(w * 0.3, -40))
        K.sand(ctx, w, h, 108, rng, amp=5)
        K.seaweed(ctx, 18, 118, 45, rng, width=5)
        K.seaweed(ctx, w - 18, 118, 40, rng, width=5)
        # something to find on every stage, more fish deeper down
        K.crystal(ctx, 62, 88, 9, [(0.55, 0.35, 1.0), (0.3, 0.9, 0.6), (1.0, 0.4, 0.6)][n % 3])
        K.coin(ctx, 108, 94, 7)
        for i in range(1 + (n - 1) // 3):
            K.fish(ctx, 120 - i * 34, 76 - (i % 2) * 6, 24, (1.0, 0.6 - 0.1 * i, 0.2),
                   facing=-1 if i % 2 else 1, tail_phase=n + i)
        K.bubbles(ctx, rng, (10, 50, w - 10, 100), 4, 1.5, 4, 0.6)
        ctx.restore()
        ctx.set_line_width(4 if k == 1 else 3)
        ctx.set_source_rgb(*(K.GOLD if k == 1 else K.PANEL_EDGE))
        ctx.stroke()
        K.set_font(ctx, 24)
        K.centred_text(ctx, "Этап %d" % n, w / 2, 24, fill=K.GOLD if k != 2 else (0.9, 0.9, 0.9),
                       width=4)
        K.set_font(ctx, 13, bold=False, title=False)
        K.centred_text(ctx, "уровни %d–%d" % (3 * n - 2, 3 * n), w / 2, 48, width=3)
        if k == 2:
            surf = ctx.get_target()
            ctx.get_target().flush()
            K.grey_out(surf, int(ctx.user_to_device(0, 0)[0]), 0, w, h)
            K.rounded_rect(ctx, x, y, ww, hh, 16)
            ctx.set_source_rgba(0.05, 0.08, 0.12, 0.35)
            ctx.fill()
            padlock(ctx, w / 2, 84)
    draw.tiles = 3
    return draw


def padlock(ctx, cx, cy):
    ctx.arc(cx, cy - 8, 11, math.pi, 0)
    ctx.set_line_width(5)
    ctx.set_source_rgb(0.25, 0.28, 0.32)
    ctx.stroke()
    ctx.arc(cx, cy - 8, 11, math.pi, 0)
    ctx.set_line_width(2.5)
    ctx.set_source_rgb(0.85, 0.88, 0.9)
    ctx.stroke()
    K.rounded_rect(ctx, cx - 16, cy - 8, 32, 26, 5)
    ctx.set_source(K.vgradient(cy - 8, cy + 18, [(0, (1.0, 0.85, 0.4)), (1, (0.75, 0.52, 0.1))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.35, 0.22, 0.02)
    ctx.set_line_width(2)
    ctx.stroke()
    ctx.arc(cx, cy + 3, 4, 0, 2 * math.pi)
    ctx.set_source_rgb(0.3, 0.2, 0.02)
    ctx.fill()


def text_field(ctx, k, w, h):
    K.rounded_rect(ctx, 1.5, 1.5, w - 3, h - 3, 8)
    ctx.set_source(K.vgradient(0, h, [(0, (0.00, 0.05, 0.12)), (1, (0.02, 0.12, 0.22))]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*K.PANEL_EDGE)
    ctx.set_line_width(2)
    ctx.stroke()
    K.rounded_rect(ctx, 4, 4, w - 8, h * 0.3, 5)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.fill()


text_field.tiles = 1


def draw_bar(ctx, k, w, h):
    if k == 0:
        # thumb: a golden pebble
        K.rounded_rect(ctx, 2, 1, w - 4, h - 2, 7)
        ctx.set_source(K.vgradient(0, h, [(0, (1.0, 0.93, 0.55)), (1, (0.92, 0.55, 0.08))]))
        ctx.fill_preserve()
        ctx.set_source_rgb(0.45, 0.25, 0.02)
        ctx.set_line_width(2)
        ctx.stroke()
        for gx in (7, 10, 13):
            ctx.move_to(gx, 9)
            ctx.line_to(gx, h - 9)
        ctx.set_source_rgba(0.45, 0.25, 0.02, 0.6)
        ctx.set_line_width(1)
        ctx.stroke()
    else:
        # track: every column the same, so it stretches over the whole box
        ctx.rectangle(0, 11, w, 8)
        ctx.set_source(K.vgradient(11, 19, [(0, (0.0, 0.04, 0.10, 0.9)), (1, (0.1, 0.3, 0.45, 0.9))]))
        ctx.fill()
        ctx.rectangle(0, 19, w, 1)
        ctx.set_source_rgba(*K.PANEL_EDGE, 0.7)
        ctx.fill()


draw_bar.tiles = 2


# ---------------------------------------------------------------- sprites

def draw_cursor(ctx, k):
    """A fish nosing up-left: its nose is pixel (0, 0), the pointer's tip."""
    phase = 2 * math.pi * k / 8
    ctx.save()
    ctx.rotate(math.pi / 4)   # local +x runs down-right along the diagonal
    wag = math.sin(phase) * 0.45
    # tail
    ctx.save()
    ctx.translate(25, 0)
    ctx.rotate(wag)
    ctx.move_to(0, 0)
    ctx.line_to(9, -7)
    ctx.curve_to(7, -2, 7, 2, 9, 7)
    ctx.close_path()
    ctx.set_source_rgb(0.95, 0.38, 0.10)
    ctx.fill_preserve()
    ctx.set_source_rgb(*K.OUTLINE)
    ctx.set_line_width(1.4)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.restore()
    # body: pointed at the nose, round behind
    ctx.move_to(0, 0)
    ctx.curve_to(4, -6, 12, -9, 19, -7)
    ctx.curve_to(25, -5, 27, -2, 26, 0)
    ctx.curve_to(27, 2, 25, 5, 19, 7)
    ctx.curve_to(12, 9, 4, 6, 0, 0)
    ctx.close_path()
    g = cairo.LinearGradient(0, -9, 0, 9)
    g.add_color_stop_rgb(0, 1.0, 0.88, 0.35)
    g.add_color_stop_rgb(1, 0.98, 0.50, 0.10)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*K.OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    # white stripe and fins that flutter
    ctx.move_to(15, -8)
    ctx.curve_to(13, -3, 13, 3, 15, 8)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.set_line_width(2.2)
    ctx.stroke()
    fin = 3 + 2 * math.sin(phase + 1)
    ctx.move_to(12, 6)
    ctx.line_to(16, 6 + fin)
    ctx.line_to(18, 6)
    ctx.set_source_rgb(0.95, 0.38, 0.10)
    ctx.fill()
    # eye, blinking in one tile
    if k == 5:
        ctx.move_to(6, -3)
        ctx.line_to(10, -3)
        ctx.set_source_rgb(0.05, 0.08, 0.15)
        ctx.set_line_width(1.3)
        ctx.stroke()
    else:
        ctx.arc(8, -2.5, 2.6, 0, 2 * math.pi)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
        ctx.arc(7.6, -2.5, 1.4, 0, 2 * math.pi)
        ctx.set_source_rgb(0.05, 0.08, 0.15)
        ctx.fill()
    ctx.restore()
    # the tip itself, solid
    ctx.rectangle(0, 0, 2, 2)
    ctx.set_source_rgb(*K.OUTLINE)
    ctx.fill()


def draw_ballon(ctx, k):
    K.bubble(ctx, 6, 6, 5, 1.0)


def draw_light1(ctx, k):
    g = cairo.RadialGradient(140, 140, 0, 140, 140, 140)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.42)
    g.add_color_stop_rgba(0.4, 0.75, 0.97, 1, 0.20)
    g.add_color_stop_rgba(1, 0.6, 0.9, 1, 0)
    ctx.set_source(g)
    ctx.paint()


def draw_light2(ctx, k):
    rng = random.Random(81)
    for i in range(7):
        a = 0.18 + i * 0.19 + rng.uniform(-0.04, 0.04)
        spread = rng.uniform(0.03, 0.06)
        length = 470
        g = cairo.RadialGradient(0, 0, 0, 0, 0, length)
        g.add_color_stop_rgba(0, 1, 1, 0.9, 0.40)
        g.add_color_stop_rgba(0.5, 0.8, 1, 1, 0.14)
        g.add_color_stop_rgba(1, 0.8, 1, 1, 0)
        ctx.move_to(0, 0)
        ctx.line_to(math.cos(a - spread) * length, math.sin(a - spread) * length)
        ctx.line_to(math.cos(a + spread) * length, math.sin(a + spread) * length)
        ctx.close_path()
        ctx.set_source(g)
        ctx.fill()
    g = cairo.RadialGradient(0, 0, 0, 0, 0, 90)
    g.add_color_stop_rgba(0, 1, 1, 0.9, 0.45)
    g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
    ctx.set_source(g)
    ctx.paint()


def draw_chooseline(ctx, k):
    w, h = 284, 18
    K.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 8)
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgba(0, 0.35, 0.85, 1.0, 0.15)
    g.add_color_stop_rgba(0.5, 0.35, 0.85, 1.0, 0.55)
    g.add_color_stop_rgba(1, 0.35, 0.85, 1.0, 0.15)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.75, 0.97, 1.0, 0.8)
    ctx.set_line_width(1)
    ctx.stroke()


def key_cluster(labels):
    """Inverted T of four keys; tile k presses key k div 2 (up, right, down, left)."""
    def draw(ctx, k):
        order = ["up", "right", "down", "left"]
        active = order[k // 2]
        press = 1.0 if k % 2 == 0 else 0.4
        places = {"up": (29, 1), "left": (1, 30), "down": (29, 30), "right": (57, 30)}
        for key, (x, y) in places.items():
            on = key == active
            K.keycap(ctx, x, y, 26, 29, labels[key], pressed=press if on else 0.0, lit=on, size=14)
    return draw


def single_key(label, size):
    def draw(ctx, k, w, h):
        press = [0.0, 0.3, 0.7, 1.0, 1.0, 0.7, 0.3, 0.0][k]
        K.keycap(ctx, 1, 1, w - 2, 30, label, pressed=press, lit=press > 0.5, size=size)
    return draw


# ---------------------------------------------------------------- the list

def tiles_of(fn, default=1):
    return getattr(fn, "tiles", default)


# The drawing of every picture of menu_pictures.tsv, by name: draw(ctx, k) or
# draw(ctx, k, w, h) for tile k. Sizes, tiles and flags come from the table.
DRAWINGS = {
    "logo_loading": draw_logo,
    "loading": draw_loading,
    "mainback": draw_mainback,
    "scr_select": draw_scr_select,
    "scr_help": draw_help1,
    "scr_help2": draw_help2,
    "scr_help3": draw_help3,
    "scr_ExitTheGame": draw_exit,
    "scr_opt": draw_options,
    "scr_hiscr": draw_hiscores,
    "scr_clearhiscr": draw_clear,
    "scr_entername": draw_entername,
    "scr_change": draw_change,
    "scr_add": draw_add,
    "scr_delete": draw_delete,
    # main menu
    "b_stgame": button("Начать игру"),
    "b_opt": button("Настройки"),
    "b_help": button("Помощь"),
    "b_hiscr": button("Рекорды"),
    "b_visit": button("Наш сайт"),
    "b_exit": button("Выход"),
    "b_logo": draw_b_logo,
    "b_presshere": button("Сменить игрока", size=17),
    # help
    "b_prev": button("Назад", icon=K.side_arrow("left"), size=17),
    "b_back1": button("В меню", size=18),
    "b_next": button("Дальше", icon=K.side_arrow("right"), size=17),
    # questions
    "b_yes": button("Да", size=20),
    "b_no": button("Нет", size=20),
    # options
    "b_apply": button("Принять", size=18),
    "b_cancel": button("Отмена", size=18),
    "b_on": toggle("Вкл", True),
    "b_off": toggle("Выкл", False),
    "b_menuleft": button(icon=K.triangle_icon("left"), radius=9),
    "b_menuright": button(icon=K.triangle_icon("right"), radius=9),
    "Edit": text_field,
    "bar": draw_bar,
    # high scores
    "b_viewwhiscr": button("Рекорды в сети", size=13),
    "b_back": button("Назад", size=19),
    "b_clrhiscr": button("Очистить", size=19),
    # profiles and names
    "b_ok": button("Готово", size=18),
    "e_name": text_field,
    "b_up": button(icon=K.triangle_icon("up"), radius=14),
    "b_down": button(icon=K.triangle_icon("down"), radius=14),
    "b_back2": button("Назад", size=18),
    "b_add": button("Добавить", size=17),
    "b_delete": button("Удалить", size=17),
    "b_select": button("Выбрать", size=17),
    **{"b%d" % n: stage_card(n) for n in range(1, 10)},
    # sprites
    "mousecursor": draw_cursor,
    "ballon": draw_ballon,
    "light1": draw_light1,
    "light2": draw_light2,
    "chooseline": draw_chooseline,
    "bm_arrows": key_cluster({"up": "up", "down": "down", "left": "left", "right": "right"}),
    "bm_words": key_cluster({"up": "W", "left": "A", "down": "S", "right": "D"}),
    "bm_esc": single_key("Esc", 13),
    "bm_enter": single_key("Enter", 13),
}


def render(name, tw, th, n, fn):
    try:
        fn.__code__.co_argcount
        takes_size = fn.__code__.co_argcount == 4
    except AttributeError:
        takes_size = False
    if takes_size:
        return K.strip(tw, th, n, lambda ctx, k: fn(ctx, k, tw, th))
    return K.strip(tw, th, n, fn)


def draw_icon(out):
    """The window's 32 x 32 icon: the game's fish in a round window of water."""
    surf, ctx = K.surface(32, 32)
    ctx.arc(16, 16, 15, 0, 2 * math.pi)
    ctx.set_source(K.vgradient(1, 31, [(0, K.WATER_TOP), (1, K.WATER_DEEP)]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    K.fish(ctx, 17, 17, 17)
    K.bubble(ctx, 25, 8, 2.5)
    ctx.restore()
    ctx.arc(16, 16, 15, 0, 2 * math.pi)
    ctx.set_source_rgb(*K.OUTLINE)
    ctx.set_line_width(1.5)
    ctx.stroke()
    surf.write_to_png(os.path.join(out, "icon.png"))


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    table = argv[2] if len(argv) == 3 else TABLE
    try:
        pictures = picture_table.read(table)
    except (OSError, picture_table.TableError) as e:
        raise SystemExit(str(e))
    listed = [p[0] for p in pictures]
    unlisted = sorted(set(DRAWINGS) - set(listed))
    undrawn = [name for name in listed if name not in DRAWINGS]
    if unlisted or undrawn:
        raise SystemExit("%s and the drawings disagree: no drawing for %s; not in the table: %s"
                         % (table, ", ".join(undrawn) or "-", ", ".join(unlisted) or "-"))
    os.makedirs(out, exist_ok=True)
    lines = ["# name\tpng\ttile width\ttile height\ttransparent"]
    for name, tw, th, n, transparent in pictures:
        fn = DRAWINGS[name]
        if tiles_of(fn, n) < n:
            raise SystemExit("%s: drawing gives fewer tiles than listed" % name)
        surf = render(name, tw, th, n, fn)
        png = name + ".png"
        surf.write_to_png(os.path.join(out, png))
        lines.append("%s\t%s\t%d\t%d\t%d" % (name, png, tw, th, transparent))
    with open(os.path.join(out, "menu.manifest"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    draw_icon(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
