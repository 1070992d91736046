"""Scenery of the game pack: bubbles, stars and the heart, the ground and
brick tiles, prizes, bonuses, corals and grasses, and the background."""
import math
import random

import cairo

import artkit as K


# ---------------------------------------------------------------- small sprites

def draw_ballon(ctx, k, w, h):
    K.bubble(ctx, w / 2, h / 2, w / 2 - 1, alpha=0.9)


def draw_treeballon(ctx, k, w, h):
    K.bubble(ctx, w / 2, h / 2, w / 2 - 1, alpha=0.85)
    ctx.arc(w / 2, h / 2, w / 2 - 2.5, 0, 2 * math.pi)
    ctx.set_source_rgba(0.6, 1.0, 0.7, 0.25)
    ctx.fill()


def draw_heart(ctx, k, w, h):
    K.heart(ctx, w / 2, h / 2 + 2, h * 0.62)


def star_path(ctx, cx, cy, r_out, r_in, points=5, turn=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        (ctx.move_to if i == 0 else ctx.line_to)(cx + math.cos(a) * r, cy + math.sin(a) * r)
    ctx.close_path()


def draw_bonusstar(ctx, k, w, h):
    star_path(ctx, w / 2, h / 2, w / 2 - 0.5, w / 5)
    g = cairo.RadialGradient(w / 2, h / 2, 1, w / 2, h / 2, w / 2)
    g.add_color_stop_rgb(0, 1, 1, 0.85)
    g.add_color_stop_rgb(1, *K.GOLD)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(0.55, 0.35, 0.02, 0.9)
    ctx.set_line_width(1)
    ctx.stroke()


def draw_ring(ctx, k, w, h):
    """A soft halo; the game turns it, so it carries a few sparkles."""
    cx, cy = w / 2, h / 2
    g = cairo.RadialGradient(cx, cy, w * 0.22, cx, cy, w / 2)
    g.add_color_stop_rgba(0, 1, 1, 0.8, 0)
    g.add_color_stop_rgba(0.55, 1, 0.95, 0.6, 0.9)
    g.add_color_stop_rgba(1, 1, 0.9, 0.5, 0)
    ctx.arc(cx, cy, w / 2, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    for i in range(4):
        a = i * math.pi / 2 + 0.4
        star_path(ctx, cx + math.cos(a) * w * 0.38, cy + math.sin(a) * w * 0.38, 4.5, 1.2, 4, a)
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.fill()


# ---------------------------------------------------------------- tiles

def speckle(ctx, rng, w, h, count, colours, rmin=0.6, rmax=1.6):
    for _ in range(count):
        ctx.arc(rng.uniform(1, w - 1), rng.uniform(1, h - 1), rng.uniform(rmin, rmax), 0, 2 * math.pi)
        ctx.set_source_rgba(*rng.choice(colours))
        ctx.fill()


def draw_ground(ctx, k, w, h):
    """Sand, rock and shell sand; seamless, as they stack into floors and walls."""
    rng = random.Random(200 + k)
    if k == 0:
        ctx.set_source(K.vgradient(0, h, [(0, K.SAND_LIGHT), (1, K.mix(K.SAND_LIGHT, K.SAND_DARK, 0.5))]))
        ctx.paint()
        speckle(ctx, rng, w, h, 40, [(*K.SAND_DARK, 0.7), (1, 1, 0.9, 0.7)])
        for _ in range(3):
            y = rng.uniform(6, h - 6)
            ctx.move_to(0, y)
            ctx.curve_to(w * 0.3, y - 3, w * 0.7, y + 3, w, y)
            ctx.set_source_rgba(*K.SAND_DARK, 0.35)
            ctx.set_line_width(1.2)
            ctx.stroke()
    elif k == 1:
        ctx.set_source_rgb(0.45, 0.42, 0.40)
        ctx.paint()
        for cx, cy, r in ((10, 10, 11), (30, 8, 10), (20, 27, 12), (4, 34, 8), (36, 32, 9)):
            ctx.arc(cx, cy, r, 0, 2 * math.pi)
            g = cairo.RadialGradient(cx - r * 0.4, cy - r * 0.4, 1, cx, cy, r)
            g.add_color_stop_rgb(0, 0.72, 0.68, 0.62)
            g.add_color_stop_rgb(1, 0.50, 0.46, 0.43)
            ctx.set_source(g)
            ctx.fill_preserve()
            ctx.set_source_rgba(0.2, 0.18, 0.18, 0.6)
            ctx.set_line_width(1)
            ctx.stroke()
        speckle(ctx, rng, w, h, 10, [(0.3, 0.5, 0.3, 0.5)], 1, 2)
    else:
        ctx.set_source(K.vgradient(0, h, [(0, K.mix(K.SAND_LIGHT, (1, 0.8, 0.7), 0.3)),
                                          (1, K.mix(K.SAND_LIGHT, K.SAND_DARK, 0.5))]))
        ctx.paint()
        speckle(ctx, rng, w, h, 25, [(*K.SAND_DARK, 0.6)])
        for sx, sy, a in ((11, 13, 0.3), (28, 28, -0.5)):
            ctx.save()
            ctx.translate(sx, sy)
            ctx.rotate(a)
            ctx.move_to(-6, 3)
            ctx.curve_to(-6, -7, 6, -7, 6, 3)
            ctx.close_path()
            ctx.set_source_rgb(1.0, 0.75, 0.70)
            ctx.fill_preserve()
            ctx.set_source_rgba(0.55, 0.25, 0.2, 0.9)
            ctx.set_line_width(1)
            ctx.stroke()
            for i in (-3, 0, 3):
                ctx.move_to(0, 2.5)
                ctx.line_to(i * 1.3, -4)
                ctx.stroke()
            ctx.restore()
        ctx.arc(30, 10, 2.5, 0, 2 * math.pi)
        ctx.set_source_rgb(0.95, 0.95, 1.0)
        ctx.fill()


BRICKS = [(0.72, 0.30, 0.22), (0.55, 0.57, 0.62), (0.40, 0.55, 0.35),
          (0.25, 0.45, 0.70), (0.85, 0.70, 0.45), (0.30, 0.28, 0.34)]


def draw_kirpichi(ctx, k, w, h):
    """Six brick walls of the sunken town, two brick rows a tile."""
    base = BRICKS[k]
    ctx.set_source_rgb(*K.mix(base, (0, 0, 0), 0.45))
    ctx.paint()
    rng = random.Random(300 + k)
    for row in range(2):
        y = row * 20
        off = 0 if row == 0 else -10
        for i in range(3):
            x = off + i * 20
            shade = rng.uniform(-0.08, 0.08)
            col = tuple(min(1, max(0, c + shade)) for c in base)
            K.rounded_rect(ctx, x + 1, y + 1, 18, 18, 3)
            ctx.set_source(K.vgradient(y, y + 20, [(0, K.mix(col, (1, 1, 1), 0.25)), (1, col)]))
            ctx.fill()
    if k == 2:  # moss
        speckle(ctx, rng, w, h, 18, [(0.3, 0.75, 0.3, 0.8)], 1.2, 2.5)


def draw_prizi(ctx, k, w, h):
    """A treasure chest and an old amphora."""
    if k == 0:
        K.rounded_rect(ctx, 4, 14, 32, 22, 3)
        ctx.set_source(K.vgradient(14, 36, [(0, (0.65, 0.38, 0.15)), (1, (0.42, 0.22, 0.08))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.OUTLINE, 0.95)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.move_to(4, 16)
        ctx.curve_to(6, 4, 34, 4, 36, 16)
        ctx.close_path()
        ctx.set_source(K.vgradient(5, 16, [(0, (0.80, 0.50, 0.20)), (1, (0.55, 0.30, 0.10))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.OUTLINE, 0.95)
        ctx.stroke()
        for x in (10, 28):
            ctx.rectangle(x, 7, 3, 29)
            ctx.set_source_rgb(*K.GOLD)
            ctx.fill()
        K.rounded_rect(ctx, 17, 15, 6, 7, 1.5)
        ctx.set_source_rgb(*K.GOLD)
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.OUTLINE, 0.9)
        ctx.set_line_width(1)
        ctx.stroke()
        K.coin(ctx, 32, 35, 3.5)
    else:
        ctx.move_to(16, 6)
        ctx.line_to(24, 6)
        ctx.curve_to(24, 10, 32, 14, 31, 24)
        ctx.curve_to(30, 32, 24, 37, 20, 38)
        ctx.curve_to(16, 37, 10, 32, 9, 24)
        ctx.curve_to(8, 14, 16, 10, 16, 6)
        ctx.close_path()
        ctx.set_source(K.vgradient(6, 38, [(0, (0.90, 0.55, 0.35)), (1, (0.62, 0.32, 0.18))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(*K.OUTLINE, 0.95)
        ctx.set_line_width(1.4)
        ctx.stroke()
        for side in (-1, 1):
            ctx.move_to(20 + side * 4, 9)
            ctx.curve_to(20 + side * 12, 8, 20 + side * 12, 16, 20 + side * 9, 18)
            ctx.set_line_width(2)
            ctx.stroke()
        ctx.move_to(10, 22)
        ctx.curve_to(16, 25, 24, 25, 30, 22)
        ctx.set_source_rgba(0.3, 0.12, 0.05, 0.8)
        ctx.set_line_width(2)
        ctx.stroke()


# ---------------------------------------------------------------- bonuses

CRYSTALS = [(0.62, 0.35, 1.0), (0.20, 0.60, 1.0), (0.20, 0.85, 0.45),
            (1.0, 0.30, 0.40), (1.0, 0.85, 0.20), (0.25, 0.95, 0.95)]


def sparkle(ctx, x, y, r, alpha=0.95):
    star_path(ctx, x, y, r, r * 0.25, 4, 0)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.fill()


def crystal(colour):
    """A crystal turning on its axis, with a sparkle running round it."""
    def draw(ctx, k, w, h):
        turn = abs(math.cos(k * math.pi / 6))
        ctx.save()
        ctx.translate(w / 2, h / 2 + 2)
        ctx.scale(0.45 + 0.55 * turn, 1)
        K.crystal(ctx, 0, 0, 14, colour)
        ctx.restore()
        a = k * math.pi / 3
        sparkle(ctx, w / 2 + math.cos(a) * 11, h / 2 + math.sin(a) * 13, 4 + 2 * (k % 2))
    return draw


def money(face, rim, mark):
    """A coin turning edge-on and back."""
    def draw(ctx, k, w, h):
        turn = math.cos(k * math.pi / 6)
        r = 14
        ctx.save()
        ctx.translate(w / 2, h / 2)
        ctx.scale(max(0.18, abs(turn)), 1)
        ctx.arc(0, 0, r + 1.5, 0, 2 * math.pi)
        ctx.set_source_rgb(*rim)
        ctx.fill()
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        g = cairo.RadialGradient(-r * 0.3, -r * 0.3, r * 0.1, 0, 0, r)
        g.add_color_stop_rgb(0, *K.mix(face, (1, 1, 1), 0.6))
        g.add_color_stop_rgb(1, *face)
        ctx.set_source(g)
        ctx.fill_preserve()
        ctx.set_source_rgba(*rim, 1)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.arc(0, 0, r * 0.68, 0, 2 * math.pi)
        ctx.set_source_rgba(*rim, 0.7)
        ctx.set_line_width(1)
        ctx.stroke()
        if abs(turn) > 0.4:
            mark(ctx, rim)
        ctx.restore()
        if k in (0, 3):
            sparkle(ctx, w / 2 + 7, h / 2 - 8, 5)
    return draw


def star_mark(ctx, rim):
    star_path(ctx, 0, 0, 6.5, 2.8)
    ctx.set_source_rgba(*rim, 0.9)
    ctx.fill()


def pearl_mark(ctx, rim):
    ctx.arc(0, 0, 5, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill_preserve()
    ctx.set_source_rgba(*rim, 0.9)
    ctx.set_line_width(1)
    ctx.stroke()


# ---------------------------------------------------------------- decoration

def draw_koral1(ctx, k, w, h):
    """Branching pink coral, its foot at the bottom of the picture."""
    rng = random.Random(401)

    def branch(x, y, angle, length, width, depth):
        x2 = x + math.cos(angle) * length
        y2 = y + math.sin(angle) * length
        ctx.move_to(x, y)
        ctx.line_to(x2, y2)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgb(0.55, 0.15, 0.30)
        ctx.set_line_width(width + 2.5)
        ctx.stroke_preserve()
        ctx.set_source_rgb(1.0, 0.45, 0.60)
        ctx.set_line_width(width)
        ctx.stroke()
        if depth:
            for da in (-0.45, 0.4):
                branch(x2, y2, angle + da + rng.uniform(-0.12, 0.12), length * 0.72, width * 0.72,
                       depth - 1)
        else:
            ctx.arc(x2, y2, width * 0.7, 0, 2 * math.pi)
            ctx.set_source_rgb(1.0, 0.75, 0.80)
            ctx.fill()

    branch(40, 80, -math.pi / 2, 24, 9, 3)


def draw_koral2(ctx, k, w, h):
    """Tall orange tube coral."""
    for x, top, r in ((12, 18, 6), (26, 6, 7), (34, 34, 5)):
        K.rounded_rect(ctx, x - r, top, 2 * r, 80 - top, r)
        ctx.set_source(K.vgradient(top, 80, [(0, (1.0, 0.70, 0.25)), (1, (0.85, 0.38, 0.10))]))
        ctx.fill_preserve()
        ctx.set_source_rgba(0.45, 0.18, 0.05, 0.9)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.save()
        ctx.translate(x, top + 2)
        ctx.scale(r - 1, 2.4)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgb(0.50, 0.18, 0.05)
        ctx.fill()


GRASSES = [((0.16, 0.62, 0.30), 4, 9), ((0.50, 0.55, 0.15), 3, 11), ((0.10, 0.55, 0.55), 5, 7)]


def grass(index):
    colour, blades, width = GRASSES[index]

    def draw(ctx, k, w, h):
        rng = random.Random(500 + index)
        sway = (0, 1, -1)[k] * 5
        for b in range(blades):
            x = 6 + b * (w - 12) / max(1, blades - 1)
            top = rng.uniform(6, 22)
            bend = rng.uniform(-5, 5) + sway
            ctx.move_to(x - width / 2, h)
            ctx.curve_to(x - width / 2 - 4, h * 0.6, x + bend - 3, top + 18, x + bend, top)
            ctx.curve_to(x + bend + 3, top + 18, x + width / 2 - 2, h * 0.6, x + width / 2, h)
            ctx.close_path()
            ctx.set_source(K.vgradient(top, h, [(0, K.mix(colour, (1, 1, 0.7), 0.35)),
                                               (1, K.mix(colour, (0, 0.1, 0), 0.35))]))
            ctx.fill_preserve()
            ctx.set_source_rgba(*K.mix(colour, (0, 0, 0), 0.55), 0.9)
            ctx.set_line_width(1.2)
            ctx.stroke()
    return draw


# ---------------------------------------------------------------- background and HUD

def draw_background(ctx, k, w, h):
    rng = random.Random(600)
    K.water(ctx, w, h)
    K.light_rays(ctx, w, h, rng, 8, 0.06)
    K.caustics(ctx, w, h, rng)
    # far reef silhouettes, pale so the play field stays readable
    for layer, (alpha, base) in enumerate(((0.10, 380), (0.16, 440))):
        ctx.move_to(0, h)
        x = 0
        ctx.line_to(0, base)
        while x < w:
            x += rng.uniform(40, 90)
            ctx.line_to(x, base - rng.uniform(0, 70 - layer * 25))
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgba(0.01, 0.08, 0.20, alpha * 2)
        ctx.fill()
    K.bubbles(ctx, rng, (0, 0, w, 500), 30, 1.2, 4, 0.25)
    K.sand(ctx, w, h, 505, rng, amp=6)
