"""Shared drawing kit of the menu and game art: water, light, bubbles, sand, seaweed,
creatures, panels, glossy buttons and outlined text, all in one palette."""
import math
import random

import cairo

TITLE_FONT = "Comfortaa"
BODY_FONT = "DejaVu Sans"

# Palette (r, g, b in 0..1).
WATER_TOP = (0.16, 0.62, 0.74)
WATER_MID = (0.05, 0.36, 0.56)
WATER_DEEP = (0.02, 0.13, 0.30)
SAND_LIGHT = (0.96, 0.84, 0.58)
SAND_DARK = (0.78, 0.60, 0.36)
PANEL_FILL_TOP = (0.05, 0.27, 0.42)
PANEL_FILL_BOTTOM = (0.03, 0.15, 0.28)
PANEL_EDGE = (0.62, 0.92, 1.00)
OUTLINE = (0.02, 0.16, 0.27)
TEXT_LIGHT = (0.96, 0.99, 1.00)
TEXT_SOFT = (0.78, 0.92, 0.98)
GOLD = (1.00, 0.86, 0.35)

# Button states: (top colour, bottom colour, rim colour, text alpha).
BUTTON_STYLES = {
    0: ((0.33, 0.85, 0.82), (0.04, 0.50, 0.62), (0.02, 0.26, 0.36), 1.0),
    1: ((1.00, 0.90, 0.45), (0.96, 0.55, 0.10), (0.50, 0.24, 0.02), 1.0),
    2: ((0.62, 0.67, 0.70), (0.38, 0.43, 0.47), (0.24, 0.27, 0.30), 0.6),
}


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return s, cairo.Context(s)


def strip(tw, th, n, draw_tile):
    """A picture of n tiles side by side; draw_tile(ctx, k) draws tile k at (0, 0)."""
    surf, ctx = surface(tw * n, th)
    for k in range(n):
        ctx.save()
        ctx.rectangle(k * tw, 0, tw, th)
        ctx.clip()
        ctx.translate(k * tw, 0)
        draw_tile(ctx, k)
        ctx.restore()
    return surf


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def vgradient(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, col in stops:
        if len(col) == 3:
            g.add_color_stop_rgb(off, *col)
        else:
            g.add_color_stop_rgba(off, *col)
    return g


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---------------------------------------------------------------- text

def set_font(ctx, size, bold=True, title=True):
    ctx.select_font_face(TITLE_FONT if title else BODY_FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def text_width(ctx, text):
    return ctx.text_extents(text).x_advance


def fit_font(ctx, text, size, max_w, bold=True, title=True, min_size=8):
    """Largest size up to `size` at which the text fits max_w."""
    while size > min_size:
        set_font(ctx, size, bold, title)
        if text_width(ctx, text) <= max_w:
            break
        size -= 0.5
    set_font(ctx, size, bold, title)
    return size


def outlined_text(ctx, text, x, y, fill=TEXT_LIGHT, outline=OUTLINE, width=3.0, alpha=1.0,
                  shadow=True):
    """Text with its baseline at y, left edge at x: dark outline, light fill."""
    if shadow:
        ctx.save()
        ctx.move_to(x + 1, y + 2)
        ctx.text_path(text)
        ctx.set_source_rgba(0, 0, 0, 0.35 * alpha)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    ctx.save()
    ctx.move_to(x, y)
    ctx.text_path(text)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(width)
    ctx.set_source_rgba(*outline, alpha)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*fill, alpha)
    ctx.fill()
    ctx.restore()


def centred_text(ctx, text, cx, cy, **kw):
    """Outlined text centred on (cx, cy) by its ink box."""
    e = ctx.text_extents(text)
    x = cx - e.x_advance / 2
    fe = ctx.font_extents()
    y = cy + (fe[0] - fe[1]) / 2
    outlined_text(ctx, text, x, y, **kw)


def plain_text(ctx, text, x, y, colour=TEXT_LIGHT, alpha=1.0):
    ctx.move_to(x, y)
    ctx.set_source_rgba(*colour, alpha)
    ctx.show_text(text)


def wrap(ctx, text, max_w):
    words, lines, line = text.split(), [], ""
    for w in words:
        cand = (line + " " + w).strip()
        if text_width(ctx, cand) <= max_w or not line:
            line = cand
        else:
            lines.append(line)
            line = w
    if line:
        lines.append(line)
    return lines


def paragraph(ctx, text, x, y, max_w, size=15, colour=TEXT_LIGHT, leading=1.35):
    """Body text wrapped into max_w from the top y; returns the y below it."""
    set_font(ctx, size, bold=False, title=False)
    fe = ctx.font_extents()
    for line in wrap(ctx, text, max_w):
        plain_text(ctx, line, x, y + fe[0], colour)
        y += size * leading
    return y


# ---------------------------------------------------------------- water

def water(ctx, w, h, top=WATER_TOP, mid=WATER_MID, deep=WATER_DEEP):
    ctx.set_source(vgradient(0, h, [(0, top), (0.45, mid), (1, deep)]))
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def light_rays(ctx, w, h, rng, count=6, alpha=0.10, origin=None):
    ox, oy = origin if origin else (w * 0.35, -h * 0.25)
    for _ in range(count):
        a = rng.uniform(0.25, 2.6)
        spread = rng.uniform(0.04, 0.10)
        length = h * 1.6
        g = cairo.RadialGradient(ox, oy, 0, ox, oy, length)
        g.add_color_stop_rgba(0, 1, 1, 0.92, alpha * 1.6)
        g.add_color_stop_rgba(0.55, 0.85, 1, 1, alpha)
        g.add_color_stop_rgba(1, 0.8, 1, 1, 0)
        ctx.move_to(ox, oy)
        ctx.line_to(ox + math.cos(a - spread) * length, oy + math.sin(a - spread) * length)
        ctx.line_to(ox + math.cos(a + spread) * length, oy + math.sin(a + spread) * length)
        ctx.close_path()
        ctx.set_source(g)
        ctx.fill()


def caustics(ctx, w, h, rng, alpha=0.07):
    """Wavy bright threads near the surface."""
    ctx.save()
    ctx.set_line_width(2)
    for _ in range(14):
        y = rng.uniform(0, h * 0.25)
        x = rng.uniform(-50, w)
        ctx.move_to(x, y)
        for k in range(4):
            ctx.rel_curve_to(15, -6, 30, 6, 45, 0)
        ctx.set_source_rgba(1, 1, 1, alpha)
        ctx.stroke()
    ctx.restore()


def bubble(ctx, x, y, r, alpha=0.8):
    g = cairo.RadialGradient(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.55 * alpha)
    g.add_color_stop_rgba(0.7, 0.75, 0.95, 1, 0.18 * alpha)
    g.add_color_stop_rgba(1, 0.9, 1, 1, 0.65 * alpha)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_line_width(max(0.8, r * 0.12))
    ctx.set_source_rgba(0.92, 1, 1, 0.75 * alpha)
    ctx.stroke()
    ctx.arc(x - r * 0.4, y - r * 0.4, r * 0.22, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.9 * alpha)
    ctx.fill()


def bubbles(ctx, rng, box, count, rmin=2, rmax=9, alpha=0.7):
    x0, y0, x1, y1 = box
    for _ in range(count):
        bubble(ctx, rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(rmin, rmax), alpha)


def sand(ctx, w, h, y, rng, amp=14):
    ctx.move_to(0, h)
    ctx.line_to(0, y)
    x = 0
    while x < w:
        step = rng.uniform(60, 140)
        ctx.curve_to(x + step / 3, y - amp * rng.uniform(0.2, 1), x + 2 * step / 3,
                     y + amp * rng.uniform(0.0, 0.8), x + step, y + rng.uniform(-amp, amp) * 0.5)
        x += step
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(vgradient(y - amp, h, [(0, SAND_LIGHT), (1, SAND_DARK)]))
    ctx.fill()
    # grains and pebbles
    for _ in range(int(w / 6)):
        gx, gy = rng.uniform(0, w), rng.uniform(y + 6, h)
        ctx.arc(gx, gy, rng.uniform(0.6, 1.8), 0, 2 * math.pi)
        ctx.set_source_rgba(0.55, 0.40, 0.22, rng.uniform(0.2, 0.5))
        ctx.fill()
    for _ in range(int(w / 90)):
        gx, gy = rng.uniform(0, w), rng.uniform(y + 10, h - 4)
        ctx.save()
        ctx.translate(gx, gy)
        ctx.scale(rng.uniform(6, 12), rng.uniform(3, 6))
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*mix(SAND_DARK, (0.45, 0.45, 0.5), 0.6), 0.8)
        ctx.fill()


def seaweed(ctx, x, base, height, rng, colour=(0.16, 0.62, 0.30), width=9):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for strand in range(rng.randint(2, 4)):
        sx = x + rng.uniform(-10, 10)
        hgt = height * rng.uniform(0.6, 1.0)
        ctx.move_to(sx, base)
        segs = 4
        for k in range(1, segs + 1):
            yy = base - hgt * k / segs
            sway = rng.uniform(10, 22) * (1 if k % 2 else -1)
            ctx.curve_to(sx + sway, base - hgt * (k - 0.7) / segs, sx + sway,
                         base - hgt * (k - 0.3) / segs, sx + rng.uniform(-4, 4), yy)
        c = mix(colour, (0.1, 0.35, 0.2), rng.uniform(0, 0.5))
        ctx.set_line_width(width * rng.uniform(0.7, 1.2))
        ctx.set_source_rgb(*mix(c, (0, 0.1, 0.05), 0.5))
        ctx.stroke_preserve()
        ctx.set_line_width(width * 0.6)
        ctx.set_source_rgb(*c)
        ctx.stroke()
    ctx.restore()


def coral(ctx, x, base, size, rng, colour=(0.98, 0.45, 0.45)):
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def branch(px, py, ang, length, width, depth):
        nx, ny = px + math.cos(ang) * length, py + math.sin(ang) * length
        ctx.move_to(px, py)
        ctx.line_to(nx, ny)
        ctx.set_line_width(width)
        ctx.set_source_rgb(*colour)
        ctx.stroke()
        if depth > 0:
            for d in (-0.5, 0.45):
                branch(nx, ny, ang + d + rng.uniform(-0.15, 0.15), length * 0.72, width * 0.72,
                       depth - 1)
        else:
            ctx.arc(nx, ny, width * 0.7, 0, 2 * math.pi)
            ctx.set_source_rgb(*mix(colour, (1, 1, 1), 0.4))
            ctx.fill()

    branch(x, base, -math.pi / 2, size * 0.35, size * 0.12, 3)
    ctx.restore()


def rock(ctx, x, base, w, h):
    ctx.save()
    ctx.move_to(x, base)
    ctx.curve_to(x, base - h * 0.8, x + w * 0.2, base - h, x + w * 0.5, base - h)
    ctx.curve_to(x + w * 0.85, base - h, x + w, base - h * 0.6, x + w, base)
    ctx.close_path()
    ctx.set_source(vgradient(base - h, base, [(0, (0.42, 0.50, 0.56)), (1, (0.20, 0.26, 0.32))]))
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- creatures

def fish(ctx, x, y, size, colour=(1.0, 0.62, 0.15), facing=1, tail_phase=0.0, stripe=True):
    """A round friendly fish centred on (x, y); size is its body length."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(facing, 1)
    L, H = size, size * 0.62
    wag = math.sin(tail_phase) * 0.25
    # tail
    ctx.save()
    ctx.translate(-L * 0.42, 0)
    ctx.rotate(wag)
    ctx.move_to(0, 0)
    ctx.curve_to(-L * 0.2, -H * 0.2, -L * 0.35, -H * 0.55, -L * 0.38, -H * 0.45)
    ctx.curve_to(-L * 0.3, -H * 0.1, -L * 0.3, H * 0.1, -L * 0.38, H * 0.45)
    ctx.curve_to(-L * 0.35, H * 0.55, -L * 0.2, H * 0.2, 0, 0)
    ctx.set_source_rgb(*mix(colour, (0.8, 0.2, 0.1), 0.35))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.8)
    ctx.set_line_width(max(1, size * 0.03))
    ctx.stroke()
    ctx.restore()
    # body
    ctx.save()
    ctx.scale(L / 2, H / 2)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    g = cairo.LinearGradient(0, -H / 2, 0, H / 2)
    g.add_color_stop_rgb(0, *mix(colour, (1, 1, 0.8), 0.35))
    g.add_color_stop_rgb(1, *mix(colour, (0.6, 0.15, 0.05), 0.3))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.85)
    ctx.set_line_width(max(1, size * 0.035))
    ctx.stroke()
    if stripe:
        ctx.save()
        ctx.save()
        ctx.scale(L / 2, H / 2)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.clip()
        ctx.rectangle(-L * 0.08, -H, L * 0.12, 2 * H)
        ctx.set_source_rgba(1, 1, 1, 0.75)
        ctx.fill()
        ctx.restore()
    # fin
    ctx.move_to(-L * 0.05, -H * 0.45)
    ctx.curve_to(L * 0.0, -H * 0.85, L * 0.2, -H * 0.75, L * 0.18, -H * 0.42)
    ctx.set_source_rgb(*mix(colour, (0.8, 0.2, 0.1), 0.35))
    ctx.fill()
    # eye
    ex, ey, er = L * 0.24, -H * 0.1, size * 0.11
    ctx.arc(ex, ey, er, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.8)
    ctx.set_line_width(max(0.8, size * 0.02))
    ctx.stroke()
    ctx.arc(ex + er * 0.25, ey, er * 0.55, 0, 2 * math.pi)
    ctx.set_source_rgb(0.05, 0.08, 0.15)
    ctx.fill()
    ctx.arc(ex + er * 0.05, ey - er * 0.3, er * 0.2, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()
    # smile
    ctx.arc(L * 0.34, H * 0.08, size * 0.07, 0.2, 1.6)
    ctx.set_source_rgba(*OUTLINE, 0.9)
    ctx.set_line_width(max(0.8, size * 0.025))
    ctx.stroke()
    ctx.restore()


def crystal(ctx, x, y, s, colour=(0.55, 0.35, 1.0)):
    pts = [(0, -s), (s * 0.62, -s * 0.25), (s * 0.4, s * 0.9), (-s * 0.4, s * 0.9),
           (-s * 0.62, -s * 0.25)]
    ctx.save()
    ctx.translate(x, y)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    g = cairo.LinearGradient(-s, -s, s, s)
    g.add_color_stop_rgb(0, *mix(colour, (1, 1, 1), 0.55))
    g.add_color_stop_rgb(1, *mix(colour, (0, 0, 0.2), 0.3))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.9)
    ctx.set_line_width(max(1, s * 0.1))
    ctx.stroke()
    ctx.move_to(0, -s)
    ctx.line_to(0, s * 0.9)
    ctx.move_to(-s * 0.62, -s * 0.25)
    ctx.line_to(s * 0.62, -s * 0.25)
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(max(0.6, s * 0.06))
    ctx.stroke()
    ctx.restore()


def coin(ctx, x, y, r):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r)
    g.add_color_stop_rgb(0, 1, 0.97, 0.7)
    g.add_color_stop_rgb(1, 0.93, 0.66, 0.1)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.55, 0.35, 0.02)
    ctx.set_line_width(max(1, r * 0.12))
    ctx.stroke()
    ctx.arc(x, y, r * 0.62, 0, 2 * math.pi)
    ctx.set_source_rgba(0.7, 0.45, 0.05, 0.7)
    ctx.set_line_width(max(0.8, r * 0.08))
    ctx.stroke()


def heart(ctx, x, y, s, colour=(0.95, 0.22, 0.35)):
    ctx.save()
    ctx.translate(x, y)
    ctx.move_to(0, s * 0.35)
    ctx.curve_to(-s * 1.1, -s * 0.35, -s * 0.45, -s * 1.05, 0, -s * 0.45)
    ctx.curve_to(s * 0.45, -s * 1.05, s * 1.1, -s * 0.35, 0, s * 0.35)
    ctx.close_path()
    g = cairo.RadialGradient(-s * 0.3, -s * 0.5, s * 0.05, 0, -s * 0.2, s)
    g.add_color_stop_rgb(0, 1, 0.7, 0.75)
    g.add_color_stop_rgb(1, *colour)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.45, 0.05, 0.12)
    ctx.set_line_width(max(1, s * 0.1))
    ctx.stroke()
    ctx.restore()


def diver(ctx, x, y, s, kick=0.0):
    """A small round diver centred near (x, y), facing right; s ~ helmet radius."""
    ctx.save()
    ctx.translate(x, y)
    suit = (1.0, 0.78, 0.15)
    dark = (0.45, 0.30, 0.05)
    # air tank
    rounded_rect(ctx, -s * 1.9, -s * 0.2, s * 0.7, s * 1.9, s * 0.3)
    ctx.set_source_rgb(0.55, 0.6, 0.66)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.9)
    ctx.set_line_width(s * 0.1)
    ctx.stroke()
    # legs
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for k, dy in ((1, 0.25), (-1, -0.05)):
        ctx.move_to(-s * 1.0, s * 1.4 + dy * s)
        ctx.line_to(-s * 2.3, s * 1.7 + (dy + kick * k) * s)
        ctx.set_line_width(s * 0.55)
        ctx.set_source_rgb(*dark)
        ctx.stroke_preserve()
        ctx.set_line_width(s * 0.4)
        ctx.set_source_rgb(*suit)
        ctx.stroke()
        # flipper
        fx, fy = -s * 2.3, s * 1.7 + (dy + kick * k) * s
        ctx.move_to(fx, fy)
        ctx.line_to(fx - s * 0.9, fy - s * 0.35)
        ctx.line_to(fx - s * 0.9, fy + s * 0.45)
        ctx.close_path()
        ctx.set_source_rgb(0.15, 0.55, 0.85)
        ctx.fill()
    # body
    ctx.save()
    ctx.translate(-s * 0.5, s * 1.0)
    ctx.scale(s * 1.15, s * 0.85)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*suit)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.9)
    ctx.set_line_width(s * 0.1)
    ctx.stroke()
    # arm
    ctx.move_to(0, s * 1.0)
    ctx.line_to(s * 1.1, s * 0.75)
    ctx.set_line_width(s * 0.4)
    ctx.set_source_rgb(*dark)
    ctx.stroke_preserve()
    ctx.set_line_width(s * 0.28)
    ctx.set_source_rgb(*suit)
    ctx.stroke()
    # helmet
    ctx.arc(0, 0, s, 0, 2 * math.pi)
    g = cairo.RadialGradient(-s * 0.4, -s * 0.4, s * 0.1, 0, 0, s)
    g.add_color_stop_rgb(0, 1, 0.93, 0.6)
    g.add_color_stop_rgb(1, 0.80, 0.52, 0.12)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUTLINE, 0.9)
    ctx.set_line_width(s * 0.1)
    ctx.stroke()
    # window with a face
    ctx.arc(s * 0.2, 0, s * 0.62, 0, 2 * math.pi)
    ctx.set_source_rgb(0.55, 0.85, 0.95)
    ctx.fill_preserve()
    ctx.set_source_rgb(0.45, 0.30, 0.05)
    ctx.set_line_width(s * 0.12)
    ctx.stroke()
    ctx.arc(s * 0.2, s * 0.05, s * 0.42, 0, 2 * math.pi)
    ctx.set_source_rgb(1.0, 0.82, 0.68)
    ctx.fill()
    for ex in (0.05, 0.38):
        ctx.arc(s * ex, -s * 0.05, s * 0.07, 0, 2 * math.pi)
        ctx.set_source_rgb(0.1, 0.1, 0.15)
        ctx.fill()
    ctx.arc(s * 0.22, s * 0.1, s * 0.18, 0.3, 2.8)
    ctx.set_line_width(s * 0.06)
    ctx.stroke()
    ctx.arc(-s * 0.05, -s * 0.35, s * 0.12, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.fill()
    ctx.restore()


# ---------------------------------------------------------------- frames

def panel(ctx, w, h, title=None, seed=1):
    """A rounded, glassy, dark-teal plate with a title ribbon."""
    rng = random.Random(seed)
    m = 4
    # drop shadow
    rounded_rect(ctx, m + 3, m + 5, w - 2 * m - 3, h - 2 * m - 5, 26)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m, 26)
    ctx.set_source(vgradient(0, h, [(0, (*PANEL_FILL_TOP, 0.96)), (1, (*PANEL_FILL_BOTTOM, 0.96))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    # faint bubbles inside
    bubbles(ctx, rng, (m, m, w - m, h - m), 18, 2, 7, 0.18)
    # glossy top sheen
    rounded_rect(ctx, m + 8, m + 6, w - 2 * m - 16, 54, 20)
    ctx.set_source(vgradient(m, m + 60, [(0, (1, 1, 1, 0.16)), (1, (1, 1, 1, 0.0))]))
    ctx.fill()
    ctx.restore()
    ctx.set_line_width(4)
    ctx.set_source_rgba(*PANEL_EDGE, 0.95)
    ctx.stroke()
    rounded_rect(ctx, m + 5, m + 5, w - 2 * m - 10, h - 2 * m - 10, 21)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*PANEL_EDGE, 0.35)
    ctx.stroke()
    if title:
        fit_font(ctx, title, 30, w - 80)
        centred_text(ctx, title, w / 2, 38, fill=GOLD, outline=OUTLINE, width=4)


def inset_box(ctx, x, y, w, h, r=8, alpha=0.55):
    """A recessed darker field: room for text the game draws itself."""
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgba(0.0, 0.06, 0.14, alpha)
    ctx.fill_preserve()
    ctx.set_source_rgba(*PANEL_EDGE, 0.45)
    ctx.set_line_width(1.5)
    ctx.stroke()


def glossy_pill(ctx, x, y, w, h, state, radius=None):
    top, bottom, rim, _ = BUTTON_STYLES[state]
    r = radius if radius is not None else h / 2
    if state == 1:
        # warm glow around the hovered button
        for k in range(3, 0, -1):
            rounded_rect(ctx, x - k * 0.5, y - k * 0.5, w + k, h + k, r + k * 0.5)
            ctx.set_source_rgba(1, 0.95, 0.6, 0.18)
            ctx.fill()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(vgradient(y, y + h, [(0, top), (0.55, mix(top, bottom, 0.6)), (1, bottom)]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*rim)
    ctx.set_line_width(2)
    ctx.stroke()
    # gloss
    rounded_rect(ctx, x + 4, y + 2.5, w - 8, h * 0.45, max(1, r - 3))
    ctx.set_source(vgradient(y, y + h * 0.5, [(0, (1, 1, 1, 0.55 if state != 2 else 0.25)),
                                              (1, (1, 1, 1, 0.05))]))
    ctx.fill()
    # inner light rim at the bottom
    rounded_rect(ctx, x + 2, y + 2, w - 4, h - 4, max(1, r - 2))
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.set_line_width(1)
    ctx.stroke()


def button_tile(ctx, w, h, state, label=None, icon=None, size=None, radius=None):
    """One tile of a glossy button with an outlined caption or an icon."""
    pad = 1.5
    glossy_pill(ctx, pad, pad, w - 2 * pad, h - 2 * pad, state, radius)
    alpha = BUTTON_STYLES[state][3]
    rim = BUTTON_STYLES[state][2]
    if icon and hasattr(icon, "side"):
        icon(ctx, w, h, state)
    elif icon:
        icon(ctx, w / 2, h / 2, min(w, h), state)
    if label:
        room = w - h * 0.6 - 8
        cx = w / 2
        if icon:
            room -= h * 0.5
            cx += h * 0.22 if getattr(icon, "side", "") == "left" else -h * 0.22
        fit_font(ctx, label, size or h * 0.5, room)
        centred_text(ctx, label, cx, h / 2 + 0.5, fill=TEXT_LIGHT if state != 2 else (0.85, 0.88, 0.9),
                     outline=rim if state != 0 else OUTLINE, width=3, alpha=alpha,
                     shadow=state != 2)


def triangle_icon(direction):
    def draw(ctx, cx, cy, s, state):
        k = s * 0.24
        ang = {"left": math.pi, "right": 0, "up": -math.pi / 2, "down": math.pi / 2}[direction]
        pts = [(cx + math.cos(ang) * k * 1.1, cy + math.sin(ang) * k * 1.1),
               (cx + math.cos(ang + 2.2) * k, cy + math.sin(ang + 2.2) * k),
               (cx + math.cos(ang - 2.2) * k, cy + math.sin(ang - 2.2) * k)]
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_width(max(2, s * 0.08))
        ctx.set_source_rgba(*BUTTON_STYLES[state][2], 1)
        ctx.stroke_preserve()
        ctx.set_source_rgba(1, 1, 1, BUTTON_STYLES[state][3])
        ctx.fill()
    return draw


def side_arrow(direction):
    """A small arrow at the button's left or right end, beside the caption."""
    def draw(ctx, w, h, state):
        x = h * 0.5 if direction == "left" else w - h * 0.5
        triangle_icon(direction)(ctx, x, h / 2, h * 0.6, state)
    draw.side = direction
    return draw


def keycap(ctx, x, y, w, h, label, pressed=0.0, lit=False, size=None):
    """A keyboard key seen from the front; pressed 0..1 sinks it."""
    depth = 5
    sink = depth * pressed
    rounded_rect(ctx, x, y + depth, w, h - depth, 7)
    ctx.set_source_rgb(0.30, 0.38, 0.46)
    ctx.fill()
    top = (1.0, 0.93, 0.55) if lit else (0.96, 0.98, 1.0)
    bottom = (0.98, 0.72, 0.25) if lit else (0.76, 0.84, 0.90)
    rounded_rect(ctx, x, y + sink, w, h - depth, 7)
    ctx.set_source(vgradient(y + sink, y + sink + h - depth, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    ctx.set_source_rgb(0.18, 0.24, 0.32)
    ctx.set_line_width(1.5)
    ctx.stroke()
    cx, cy = x + w / 2, y + sink + (h - depth) / 2
    if label in ("up", "down", "left", "right"):
        triangle_dark(ctx, cx, cy, min(w, h) * 0.34, label)
    else:
        set_font(ctx, size or (h - depth) * 0.55, bold=True, title=False)
        e = ctx.text_extents(label)
        ctx.move_to(cx - e.x_advance / 2, cy - e.y_bearing - e.height / 2)
        ctx.set_source_rgb(0.10, 0.18, 0.28)
        ctx.show_text(label)


def triangle_dark(ctx, cx, cy, k, direction):
    ang = {"left": math.pi, "right": 0, "up": -math.pi / 2, "down": math.pi / 2}[direction]
    ctx.move_to(cx + math.cos(ang) * k, cy + math.sin(ang) * k)
    ctx.line_to(cx + math.cos(ang + 2.3) * k, cy + math.sin(ang + 2.3) * k)
    ctx.line_to(cx + math.cos(ang - 2.3) * k, cy + math.sin(ang - 2.3) * k)
    ctx.close_path()
    ctx.set_source_rgb(0.10, 0.18, 0.28)
    ctx.fill()


def grey_out(surf, x, y, w, h, amount=1.0):
    """Desaturates a region in place (used for locked stage cards)."""
    surf.flush()
    data = surf.get_data()
    stride = surf.get_stride()
    for yy in range(y, y + h):
        row = yy * stride
        for xx in range(x, x + w):
            i = row + xx * 4
            b, g, r = data[i], data[i + 1], data[i + 2]
            lum = int(0.3 * r + 0.59 * g + 0.11 * b)
            lum = min(int(lum * 0.8 + 20 * data[i + 3] / 255), data[i + 3])
            data[i] = int(b + (lum - b) * amount)
            data[i + 1] = int(g + (lum - g) * amount)
            data[i + 2] = int(r + (lum - r) * amount)
    surf.mark_dirty()
